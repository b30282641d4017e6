// MonthCanvas: hit-testing, selecting entries, picking days and opening a day.
#include "app/month/MonthCanvas.h"

#include "base/SkeletonText.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/polls/PollsSection.h"
#include "model/range/RangePanelSection.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMouseEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The week and column of the reader's item `index` among the rows in view.
std::optional<std::pair<qint64, int>> monthCellAt(const std::map<qint64, WeekRow>& rows, int index)
{
    // Items are numbered row by row in the map's week order, seven to a row. Index 9 is not below
    // 7, so `at` becomes 7; it is below 14, which gives the second row and column 2. An index
    // below zero or past the last row gives none.
    if (index < 0)
        return std::nullopt;
    int at = 0;
    for (const auto& [week, row] : rows) {
        if (index < at + 7)
            return std::pair { week, index - at };
        at += 7;
    }
    return std::nullopt;
}

} // namespace

int MonthCanvas::accessibleItemCount() const
{
    // Has to agree with the seven items a row that `monthCellAt` counts.
    return int(m_rows.size()) * 7;
}

QString MonthCanvas::accessibleItemName(int index) const
{
    const std::optional<std::pair<qint64, int>> at = monthCellAt(m_rows, index);
    if (!at)
        return {};
    const QDateTime day = days(at->first)[std::size_t(at->second)];
    const QString date = weekdayDayText(day.toLocalTime().date());
    QStringList titles;
    // The day lists are made on first use; reading them changes nothing shown.
    for (const monthview::Entry& entry : const_cast<MonthCanvas*>(this)->entries(at->first)[std::size_t(at->second)])
        titles << entry.event().title;
    // A day without entries reads as its date alone, otherwise as the date, a colon and the titles
    // separated by commas.
    return titles.isEmpty() ? date : date + u": "_s + titles.join(u", "_s);
}

QRect MonthCanvas::accessibleItemRect(int index) const
{
    const std::optional<std::pair<qint64, int>> at = monthCellAt(m_rows, index);
    // Rounded outwards to whole pixels, so the rectangle covers the full cell.
    return at ? geometry().cellRect(at->first, at->second).toAlignedRect() : QRect();
}

void MonthCanvas::accessibleItemPress(int index)
{
    const std::optional<std::pair<qint64, int>> at = monthCellAt(m_rows, index);
    if (!at)
        return;
    const QRectF cell = geometry().cellRect(at->first, at->second);
    // Near the cell's bottom, below its entries.
    const QPointF point(cell.center().x(), cell.bottom() - 3);
    // Goes through the widget's own mouse handlers, so a press from a reader follows the same
    // rules as one from the mouse. `sendEvent` delivers at once, which keeps the press ahead of
    // the release and lets both events live on the stack.
    QMouseEvent press(
        QEvent::MouseButtonPress, point, mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, point, mapToGlobal(point), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

std::optional<QRectF> MonthCanvas::cellFrame(const QDateTime& day) const
{
    const qint64 w = week(day);
    const qint64 c = m_weeks.calendar().daysBetween(weekStart(w), day);
    // A day that does not fall on columns 0 to 6 of its week's row has no cell.
    if (c < 0 || c > 6)
        return std::nullopt;
    return geometry().cellRect(w, int(c));
}

void MonthCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressAt(event->position(), event->modifiers());
}

void MonthCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that follows a double click then finds neither a press nor a drag, and picks or
    // clears nothing.
    m_press.reset();
    m_dragDays.reset();
    const QPointF p = event->position();
    if (event->button() != Qt::LeftButton || !rect().contains(p.toPoint()) || width() <= 0)
        return;
    const MonthGeometry::Cell at = cell(p);
    const QDateTime day = days(at.week)[std::size_t(at.column)];
    // The calendar leaves the month view for that day.
    m_model.setMonth(false);
    m_model.go(day);
}

void MonthCanvas::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(event->position());
}

void MonthCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        releasePress();
}

void MonthCanvas::pressAt(QPointF p, Qt::KeyboardModifiers modifiers)
{
    m_press.reset();
    if (width() <= 0 || !QRectF(rect()).contains(p))
        return;
    const MonthGeometry g = geometry();
    const MonthGeometry::Cell at = g.cell(p);
    const double colW = g.columnWidth();
    const QDateTime day = days(at.week)[std::size_t(at.column)];
    const std::optional<EditState> edit = m_model.editState().edit();
    // Days can be picked when the grid may be drawn on, or while a page or a poll is being edited.
    const bool picks
        = m_model.gridEdits().canDraw() || (edit && (edit->view == EditView::Page || edit->view == EditView::Poll));
    // Ctrl stands for the other platform's Command: the drag adds to the picked days.
    m_pressAdding = modifiers.testFlag(Qt::ControlModifier);
    // Remembered for `releasePress`: with the range panel open and no draft under way, a click
    // without a drag clears the picked ranges.
    m_pressClears = m_model.rangePanel().rangePanelShown() && !m_model.gridDrafts().drafting();
    // In these two cases entries are not hit at all, so a drag may start on top of one.
    if (picks && (m_pressAdding || m_pressClears)) {
        m_press = Press { p, day, m_model.scope() };
        return;
    }
    const double x0 = g.px(at.column * colW);
    const double x1 = g.px((at.column + 1) * colW);
    const double y = p.y() - g.top(at.week);
    const QList<monthview::Entry>& list = entries(at.week)[std::size_t(at.column)];
    const int shown = monthview::shownCount(int(list.size()), g.rowHeight());
    // Provisional: hitting an entry below takes the press back, so that selecting it does not also
    // begin a pick.
    if (picks)
        m_press = Press { p, day, m_model.scope() };
    // Entries are hit 4 points inside the column and only over their 16 painted points.
    if (x0 + 4 <= p.x() && p.x() < x1 - 4 && y >= monthview::listTop) {
        const double inList = y - monthview::listTop;
        // The slot the point falls in. If `entryHeight` were 18, 40 points down the list would be
        // slot 2 with 4 left over, a hit; 35 would be slot 1 with 17 left over, which falls in the
        // gap. Testing `k` against `shown` keeps entries that are not displayed from being
        // selected.
        const int k = int(std::trunc(inList / monthview::entryHeight));
        if (k < shown && inList - k * monthview::entryHeight < monthview::entryHeight - 2) {
            m_press.reset();
            const monthview::Entry& entry = list[k];
            m_model.editState().setSelection(Selection { entry.key(), Selection::Event { entry.event() }, QRectF() });
        }
    }
}

// True only when a press was really dropped. Days pressed in one scope must not be picked in
// another, so the drag and its bands go too.
bool MonthCanvas::dropPressOfAnotherScope()
{
    if (!m_press || m_press->on == m_model.scope())
        return false;
    m_press.reset();
    m_dragDays.reset();
    placeBands();
    return true;
}

void MonthCanvas::dragTo(QPointF p)
{
    // The pointer may come before the model tells of the change of scope.
    if (!m_press || dropPressOfAnotherScope())
        return;
    // The slop matters only until the drag has begun; after that, coming back to the starting
    // point still updates the range.
    if (!m_dragDays && std::hypot(p.x() - m_press->point.x(), p.y() - m_press->point.y()) < dragSlop)
        return;
    // Past the view's edges the edge cells keep being picked.
    const QPointF q(
        std::clamp(p.x(), 0.0, std::max(0.0, width() - 1.0)), std::clamp(p.y(), 0.0, std::max(0.0, height() - 1.0)));
    const MonthGeometry::Cell at = cell(q);
    const QDateTime day = days(at.week)[std::size_t(at.column)];
    // Moves within one day change nothing, so the bands are not placed again.
    if (m_dragDays && m_dragDays->second == day)
        return;
    // The pressed day stays first and the current one second, so a backward drag is out of order
    // until `releasePress` sorts it.
    m_dragDays = DayRange { m_press->day, day };
    placeBands();
}

void MonthCanvas::releasePress()
{
    if (dropPressOfAnotherScope())
        return;
    // Read before the reset, because the click test below still needs it.
    const bool hadPress = m_press.has_value();
    m_press.reset();
    if (hadPress && m_pressClears && !m_dragDays) {
        m_model.pickedRanges().setEditRanges({});
        return;
    }
    if (!m_dragDays)
        return;
    const DayRange drag = *m_dragDays;
    m_dragDays.reset();
    // Pressing the 12th and dragging back to the 9th gives `lo` 9 and `hi` 12.
    const QDateTime lo = std::min(drag.first, drag.second);
    const QDateTime hi = std::max(drag.first, drag.second);
    // Without Ctrl the new drag replaces the earlier picks.
    if (!m_pressAdding)
        m_pickedDays.clear();
    m_pickedDays.append({ lo, hi });
    placeBands();
    // The rectangle is that of the cell where the drag ended, not of the whole range, in screen
    // coordinates.
    if (const std::optional<QRectF> frame = cellFrame(drag.second); frame && inWindow())
        m_model.pickedRanges().setEditRangeRect(frame->translated(mapToGlobal(QPointF(0, 0))));
    m_model.pickedRanges().setRangeDraftKey(std::nullopt);
    // `m_pickedDays` keeps the last day itself, while `pickDays` is given the day after it: for
    // the 9th to the 12th, the 13th.
    const QDateTime after = m_weeks.calendar().addDays(hi, 1).value_or(hi);
    m_model.pickedRanges().pickDays(lo, after, m_pressAdding);
    const std::optional<Poll> poll = m_model.polls().editPoll();
    // A poll still being drafted takes over the full list of picked ranges, not just the one added
    // now, so this has to follow `pickDays`.
    if (poll && poll->id == EditState::draftPoll()) {
        QList<Span> ranges;
        for (const PickedRange& range : m_model.pickedRanges().editRanges())
            ranges.append(Span { range.start, range.end });
        m_model.polls().setPollDraftWithinRanges(ranges);
    }
}
