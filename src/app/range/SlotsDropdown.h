#pragma once

#include "model/range/RangePanelState.h"
#include "records/AdminPage.h"
#include "records/Structure.h"
#include "ui/controls/TolvaPopover.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CalendarModel;
class ClockTimer;

/// The face of the range panel's page chooser: the chosen page's title and
/// length on its structure's colour, or "None"; a click opens the list of
/// pages in a popover below it.
class SlotsDropdown : public QWidget {
    Q_OBJECT

public:
    explicit SlotsDropdown(CalendarModel& model, QWidget* parent = nullptr);
    ~SlotsDropdown() override;

    /// What the face reads: "None", or the page title, a space and the length label.
    QString faceText() const;
    bool isOpen() const { return m_popover != nullptr; }
    /// Opens or closes the list.
    void toggle();
    TolvaPopover* popover() const { return m_popover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<CalendarModel> m_model;
    QPointer<TolvaPopover> m_popover;
};

/// The colour dot a group header of the list paints, if any (tests).
std::optional<QColor> slotsGroupDot(const QWidget* header);

/// The popover's list: the pages grouped by availability, each with its
/// booking lengths; choosing one stores the pick and closes the list.
class SlotsList : public QWidget {
    Q_OBJECT

public:
    SlotsList(CalendarModel& model, std::function<void()> close, QWidget* parent = nullptr);

    static constexpr int listWidth = 300;
    static constexpr int listMaxHeight = 360;
};

/// One page of the list: its title (choosing its default length) and one
/// capsule per offered length, the picked one filled with the structure's tint.
class PageLine : public QWidget {
    Q_OBJECT

public:
    PageLine(const Structure& structure, const AdminPage& page, const std::optional<RangeSlotsPick>& pick,
        std::function<void(const Length&)> choose, QWidget* parent = nullptr);

    /// The page's lengths, or its default length alone when it lists none.
    static QList<Length> offered(const AdminPage& page);
    bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_chosen = false;
    bool m_hover = false;
};

/// An empty field with a caret that blinks with the clock: shown during a
/// half-second whose count since 1 January 2001 UTC is even, hidden during an
/// odd one.
class CaretBox : public QWidget {
    Q_OBJECT

public:
    explicit CaretBox(QWidget* parent = nullptr);
    ~CaretBox() override;

    /// Whether the caret shows at `at`.
    static bool caretShown(const QDateTime& at);
    bool caretShownNow() const { return m_shown; }
    QSize sizeHint() const override { return { 60, 28 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    bool m_shown = true;
    std::unique_ptr<ClockTimer> m_timer;
};
