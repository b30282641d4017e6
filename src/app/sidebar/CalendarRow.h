#pragma once

#include "model/calendars/CalendarEntry.h"
#include "ui/list/ListCheckRow.h"

#include <functional>
#include <optional>

class QMouseEvent;

/// One calendar of the sidebar: an optional coloured checkbox, the name, and
/// a tinted ground when it is the selected calendar.
class CalendarRow : public ListCheckRow {
    Q_OBJECT

public:
    // A screen reader's check box (a list item without a checkbox): the
    // calendar's name, ticked and selected as drawn; a press toggles.
    bool accessiblePress() override;

    CalendarRow(double height, double fontSize, QWidget* parent = nullptr);

    /// Sets what the row shows; repaints only when something changed.
    void setState(const CalendarEntry& entry, std::optional<bool> on, bool selected, bool selectable);
    const CalendarEntry& entry() const { return m_entry; }
    std::optional<bool> on() const { return m_on; }
    bool selected() const { return m_selected; }
    bool selectable() const { return m_selectable; }

    /// The ground's fill opacity now (0 when clear).
    double groundOpacity() const;

    std::function<void()> toggle;
    std::function<void(const QMouseEvent*)> select;
    std::function<void(QPoint)> contextMenu;

protected:
    Face face() const override;
    QColor ground(bool dark) const override;
    void boxClicked(const QMouseEvent* event) override;
    void rowClicked(const QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CalendarEntry m_entry;
    std::optional<bool> m_on;
    bool m_selected = false;
    bool m_selectable = false;
};
