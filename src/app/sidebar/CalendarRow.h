#pragma once

#include "model/calendars/CalendarEntry.h"
#include "ui/list/ListKit.h"

#include "ui/controls/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

class ListMover;
class QMouseEvent;

/// One calendar of the sidebar: an optional coloured checkbox, the name, and
/// a tinted ground when it is the selected calendar.
class CalendarRow : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    // A screen reader's check box (a list item without a checkbox): the
    // calendar's name, ticked and selected as drawn; a press toggles.
    QAccessible::Role accessibleRole() const override;
    QString accessibleText() const override { return m_entry.name; }
    QAccessible::State accessibleState() const override;
    bool accessiblePress() override;

    CalendarRow(double height, double fontSize, QWidget* parent = nullptr);

    /// Sets what the row shows; repaints only when something changed.
    void setState(const CalendarEntry& entry, std::optional<bool> on, bool selected, bool selectable);
    const CalendarEntry& entry() const { return m_entry; }
    std::optional<bool> on() const { return m_on; }
    bool selected() const { return m_selected; }
    bool selectable() const { return m_selectable; }
    bool pressed() const { return m_pressed; }
    bool hovered() const { return m_hover; }

    /// The checkbox's frame (its hit area) and the box, and where the name starts.
    QRectF checkboxFrame() const;
    QRectF checkboxBox() const;
    double nameStart() const;
    /// The ground's fill opacity now (0 when clear).
    double groundOpacity() const;

    std::function<void()> toggle;
    std::function<void(const QMouseEvent*)> select;
    std::function<void(QPoint)> contextMenu;
    void setMover(ListMover* mover) { m_mover = mover; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    double m_height;
    double m_fontSize;
    CalendarEntry m_entry;
    std::optional<bool> m_on;
    bool m_selected = false;
    bool m_selectable = false;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_boxDown = false;
    PressSpring m_rowSpring { true };
    PressSpring m_boxSpring { false };
    ListMover* m_mover = nullptr;
    KnownScheme m_scheme;
};
