#pragma once

#include "app/month/MonthGeometry.h"
#include "app/month/MonthItems.h"
#include "app/month/MonthPainter.h"
#include "app/month/WeekRow.h"
#include "canvas/WheelClassifier.h"
#include "model/core/ModelTask.h"
#include "model/core/ServerScope.h"
#include "ui/controls/AccessibleItems.h"
#include "ui/style/FrameClock.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class CalendarModel;

/// The month view: one continuously scrolling column of week rows rather
/// than a fixed page of six weeks.
///
/// - Rows are cached bitmaps (`WeekRow`), painted once per key and pooled:
///   only the rows in sight plus one above and one below exist, and one
///   `paintEvent` draws them at pixel-snapped offsets, with the pick bands over them.
/// - `position` is a fractional week index (0 is the week holding today when
///   the view was made). Touchpad scrolling moves it directly, flings coast,
///   wheel notches animate a third of a week each; every gesture settles on a
///   whole week. Animations run on the `FrameClock`.
/// - The month covering most of the view is the shown month: painted at full
///   strength, written to the model's anchor, and loaded 250 ms after the last change.
/// - Navigation from outside arrives through `follow` (a new anchor or scroll key).
/// - Pressing and dragging across days picks whole days; a click on an entry
///   selects its event; a double click opens that day in the day view.
class MonthCanvas : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    // A screen reader's table: the days of the weeks in view, each named with
    // its date and the titles it lists ("Monday 14 December: Team standup,
    // Design review"); a press clicks the day's empty part.
    int accessibleItemCount() const override;
    QString accessibleItemName(int index) const override;
    QRect accessibleItemRect(int index) const override;
    void accessibleItemPress(int index) override;
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::Cell; }
    QAccessible::Role containerRole() const override { return QAccessible::Table; }

    using DayRange = std::pair<QDateTime, QDateTime>;

    /// `shelved`: made shelved (see `setShelved`), building no items yet.
    MonthCanvas(CalendarModel& model, bool dark, QWidget* parent = nullptr, bool shelved = false);
    ~MonthCanvas() override;

    bool dark() const { return m_dark; }
    /// A different value repaints every row.
    void setDark(bool dark);
    /// Called on every update of the host: scrolls to the anchor's month when it
    /// is not the one shown, or when the scroll key is new.
    void follow(const QDateTime& anchor, int scrollKey);

    /// Set aside by the host while another view is shown: changes of the
    /// events are only noted, and the items are built again once it is back.
    void setShelved(bool shelved);
    bool shelved() const { return m_shelved; }

    /// Whether the window is being resized by hand (set by the host); rows keep
    /// their bitmaps meanwhile, and `endLiveResize` repaints them once.
    std::function<bool()> liveResize;
    void endLiveResize();

    // ---- Geometry (MonthCanvas.cpp) ----
    /// The device pixel ratio; 2 while the view is in no window.
    double scale() const;
    MonthGeometry geometry() const;
    double rowHeight() const { return geometry().rowHeight(); }
    double top(qint64 week) const { return geometry().top(week); }
    double px(double length) const { return geometry().px(length); }
    qint64 week(const QDateTime& date) const { return m_weeks.week(date); }
    double position() const { return m_position; }
    QDateTime shownMonth() const { return m_shownMonth; }
    QDateTime ref() const { return m_weeks.ref(); }
    int version() const { return m_version; }
    bool stretched() const { return m_stretched; }
    std::optional<QString> selectedKey() const { return m_selectedKey; }
    bool greyed() const { return m_greyed; }

    // ---- Items and day lists ----
    monthview::DayBounds days(qint64 week) const { return m_weeks.days(week); }
    QDateTime weekStart(qint64 week) const { return m_weeks.weekStart(week); }
    const monthview::DayLists& entries(qint64 week) { return m_weeks.entries(week); }
    const monthview::MonthWeeks& weeks() const { return m_weeks; }
    MonthTextLines& textLines() { return m_lines; }

    // ---- Rows (MonthCanvas+Rows.cpp) ----
    void place();
    void placeBands();
    void showMonth(const QDateTime& month);
    void redrawAll();
    /// Paints the rows that need it (what a paint does first).
    void displayRows();
    const std::map<qint64, WeekRow>& rows() const { return m_rows; }
    int spareRows() const { return int(m_spare.size()); }
    const QList<QRectF>& bandRects() const { return m_bandRects; }
    /// The month starts of a week's seven days (cached).
    const std::array<QDateTime, 7>& months(qint64 week);

    // ---- Scrolling (MonthCanvas+Scroll.cpp) ----
    void scrollWheel(const WheelInput& input);
    void animate(double target, double duration, bool navigating);
    void stopAnimation();
    bool animating() const { return m_link != 0; }
    bool navigating() const { return m_navigating; }
    double animationTarget() const { return m_animTo; }
    void settle(double velocity);
    void settleSoon(double toward);
    /// The month that covers most of the view; of equal shares the earlier.
    QDateTime monthInView();
    void followView();
    void loadSoon();
    /// How far a fling coasts at most, in weeks.
    static constexpr double maxCoast = 26;

    // ---- Pointer (MonthCanvas+Pointer.cpp) ----
    MonthGeometry::Cell cell(QPointF point) const { return geometry().cell(point); }
    std::optional<QRectF> cellFrame(const QDateTime& day) const;
    const QList<DayRange>& pickedDays() const { return m_pickedDays; }
    std::optional<DayRange> dragDays() const { return m_dragDays; }
    /// Pointer travel that starts a day drag.
    static constexpr double dragSlop = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void trackEvents();
    void trackStyle();
    void trackRange();
    void refresh(WeekRow& row, qint64 week);
    void display(WeekRow& row, const MonthLook& look);
    /// The rows painted from nothing (the paint check).
    void paintFresh();
    /// Tells the contrast check the texts `drawn` into a row's picture of
    /// size `painted`, laid down by `painter` over `frame`.
    void tellInk(const QPainter& painter, const std::vector<MonthPainter::Drawn>& drawn, const QRectF& frame,
        QSizeF painted) const;
    MonthLook look() const;
    void tick(double now);
    void scrolled();
    void slideSettled();
    bool inLiveResize() const { return liveResize && liveResize(); }
    bool inWindow() const;
    void pressAt(QPointF point, Qt::KeyboardModifiers modifiers);
    void dragTo(QPointF point);
    void releasePress();
    /// A press begun on the month of another server or account ends,
    /// picking nothing; whether it did.
    bool dropPressOfAnotherScope();

    CalendarModel& m_model;
    bool m_dark;
    monthview::MonthWeeks m_weeks;
    double m_position = 0;
    QDateTime m_shownMonth;
    int m_scrollKey = 0;
    std::map<qint64, WeekRow> m_rows;
    std::vector<WeekRow> m_spare;
    int m_version = 0;
    std::unordered_map<qint64, std::array<QDateTime, 7>> m_weekMonths;
    std::optional<QString> m_selectedKey;
    bool m_greyed = false;
    bool m_shelved = false;
    // Events changed while shelved: the items are out of date.
    bool m_itemsStale = false;
    QColor m_primary;
    QColor m_secondary;
    /// The start of the day every row was last painted for (`redrawAll`).
    QDateTime m_drawnToday;
    MonthTextLines m_lines;
    QImage m_cellLayer;
    QImage m_fadeLayer;
    bool m_stretched = false;
    std::optional<ModelTask> m_loadTask;
    double m_lastScale = 0;

    enum class Axis { Vertical, Horizontal };
    std::optional<Axis> m_axis;
    double m_velocity = 0;
    double m_movedAt = 0;
    FrameClock::Id m_settleWork = 0;
    FrameClock::Id m_link = 0;
    double m_animFrom = 0;
    double m_animTo = 0;
    double m_animStart = 0;
    double m_animDuration = 0.4;
    bool m_navigating = false;

    struct Press {
        QPointF point;
        QDateTime day;
        /// The scope of the month it was pressed on.
        ServerScope on;
    };
    std::optional<Press> m_press;
    std::optional<DayRange> m_dragDays;
    bool m_pressAdding = false;
    bool m_pressClears = false;
    QList<DayRange> m_pickedDays;
    QList<QRectF> m_bandRects;
};
