// MiniMonth: the sidebar's month grid, its band of viewed days and its header.
#include "app/sidebar/MiniMonth.h"
#include "base/Clock.h"
#include "base/SkeletonText.h"

#include "ui/controls/ControlAccessibility.h"

#include <QCoreApplication>
#include <QLocale>

#include "base/MonthYearText.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CalendarModel.h"
#include "ui/list/ListKit.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Field = CalendarModel::Field;

// Draws a small month grid with a band behind the days in view and an optional header, and turns
// clicks into model calls. The observers set up in the constructor run recompute, which derives
// the cells and weekday letters from the model. Painting, hit testing and the accessible items
// then share those cells and the same rectangles, so what is drawn is also what is pressed. A
// browsed month lives in the model, not here; it is dropped when the calendar moves, a day is
// picked or the back button is pressed.
QFont systemFont(double size, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}

/// A rectangle with its leading corners and trailing corners rounded separately.
QPainterPath band(const QRectF& r, double leading, double trailing)
{
    // The outline runs clockwise from the top edge. Qt counts angles counter-clockwise from three
    // o'clock, so each corner is a sweep of -90 that begins where the line before it ended. A
    // radius of zero skips the arc and leaves a square corner.
    QPainterPath path;
    path.moveTo(r.left() + leading, r.top());
    path.lineTo(r.right() - trailing, r.top());
    if (trailing > 0)
        path.arcTo(QRectF(r.right() - 2 * trailing, r.top(), 2 * trailing, 2 * trailing), 90, -90);
    path.lineTo(r.right(), r.bottom() - trailing);
    if (trailing > 0)
        path.arcTo(QRectF(r.right() - 2 * trailing, r.bottom() - 2 * trailing, 2 * trailing, 2 * trailing), 0, -90);
    path.lineTo(r.left() + leading, r.bottom());
    if (leading > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * leading, 2 * leading, 2 * leading), 270, -90);
    path.lineTo(r.left(), r.top() + leading);
    if (leading > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * leading, 2 * leading), 180, -90);
    path.closeSubpath();
    return path;
}

void chevron(QPainter& painter, const QRectF& box, bool up, const QColor& ink)
{
    QPen pen(ink, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF c = box.center();
    const double arm = 4;
    // Since y grows downwards, up gives dy = -2: the ends lie 2 below the centre and the tip 2
    // above it.
    const double dy = up ? -arm / 2 : arm / 2;
    painter.drawPolyline(
        QList<QPointF> { { c.x() - arm, c.y() - dy }, { c.x(), c.y() + dy }, { c.x() + arm, c.y() - dy } });
}

} // namespace

MiniMonth::MiniMonth(
    CalendarModel& model, double rowHeight, double fontSize, std::function<void()> picked, bool header, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
    , m_picked(std::move(picked))
    , m_header(header)
{
    controlaccessibility::ensureInstalled();
    setAccessibleName(QCoreApplication::translate("MiniMonth", "Month"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    // The back button's tip follows the pointer over the header.
    setMouseTracking(header);
    // The calendar moving brings the mini month back to following it.
    model.observe(this, { Field::Anchor, Field::ViewingFirst }, [this] {
        if (m_model && m_model->monthView().miniMonth())
            m_model->monthView().setMiniMonth(std::nullopt);
    });
    model.observe(this,
        { Field::MiniMonth, Field::Anchor, Field::ViewingFirst, Field::Month, Field::DayCount, Field::FirstWeekday,
            Field::TranslucentSidebar },
        [this] {
            recompute();
            // The back button goes with the browsing: so does its tip.
            if (m_model && !m_model->monthView().miniMonth())
                clearBackTip();
            update();
        });
    // Fills the cells once, so that the first paint does not depend on a model change.
    recompute();
}

QSize MiniMonth::sizeHint() const
{
    // Rounded up, so a fractional row height does not cut off the last row.
    return { 240, int(std::ceil(top() + weekdayHeight + MiniMonthGrid::rows * m_rowHeight)) };
}

void MiniMonth::recompute()
{
    if (!m_model)
        return;
    const Calendar calendar = m_model->calendar();
    const QDate month = calendar.dateOf(m_model->monthView().miniMonthShown());
    // Without a first viewed day, the anchor stands in for it.
    const QDate first = calendar.dateOf(m_model->viewingFirst().value_or(m_model->anchor()));
    // The viewed days come from the calendar's own position, not from the browsed month, so
    // browsing far enough away leaves the grid without a band.
    const QSet<QDate> viewed = MiniMonthGrid::viewed(m_model->month(), first, m_model->dayCount());
    m_cells = MiniMonthGrid::cells(
        MiniMonthGrid::days(month, calendar.firstWeekday), month, viewed, calendar.dateOf(Clock::shared().now()));
    m_labels = MiniMonthGrid::labels(calendar.locale, calendar.firstWeekday);
}

double MiniMonth::columnWidth() const
{
    // Seven columns have six gaps between them. The lower bound keeps a very narrow widget from
    // giving negative widths.
    return std::max(0.0, (width() - 6 * columnGap) / 7);
}

QRectF MiniMonth::cellRect(int index) const
{
    // Cells run row by row: index 16 is row 2, column 2, both counted from zero.
    const int row = index / 7;
    const int column = index % 7;
    const double w = columnWidth();
    return { column * (w + columnGap), top() + weekdayHeight + row * m_rowHeight, w, m_rowHeight };
}

QRectF MiniMonth::downButton() const
{
    // The header buttons are laid out from the right edge, 22 wide and 24 apart. At a width of
    // 240, down starts at 212, up at 188 and back at 164. The top of -3 centres them on y = 8, the
    // middle of the 16-high title.
    return { width() - 6 - 22.0, -3, 22, 22 };
}

QRectF MiniMonth::upButton() const
{
    return downButton().translated(-24, 0);
}

QRectF MiniMonth::backButton() const
{
    return upButton().translated(-24, 0);
}

void MiniMonth::paintEvent(QPaintEvent*)
{
    if (!m_model)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    if (m_header) {
        const QColor secondary = listInk(dark, 0.5);
        // The title and the back arrow appear only while a month is browsed; the two chevrons
        // below are drawn either way.
        if (const std::optional<QDateTime> browsed = m_model->monthView().miniMonth()) {
            const Calendar calendar = m_model->calendar();
            painter.setFont(systemFont(12, QFont::DemiBold));
            painter.setPen(listInk(dark, 0.85));
            painter.drawText(QRectF(8, 0, backButton().left() - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
                monthYearText(calendar.dateOf(*browsed), calendar.locale));
            QPen pen(secondary, 1.5);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const QRectF back = backButton();
            // Qt takes arcs in sixteenths of a degree. This one starts at twelve o'clock and runs
            // 250 degrees clockwise, which leaves the upper left open.
            painter.drawArc(back.adjusted(6, 6, -6, -6), 90 * 16, -250 * 16);
        }
        chevron(painter, upButton(), true, secondary);
        chevron(painter, downButton(), false, secondary);
    }
    // The weekday letters are dimmed on purpose; on the light chrome no
    // fainter than a 2:1 contrast with it (a third of the ink).
    const double plain = Theme::lightChrome(dark) ? 0.3 : 0.45;
    painter.setFont(systemFont(m_fontSize - 2, QFont::Medium));
    const QColor letters = listInk(dark, Theme::chromeInk(plain, 0.4, dark));
    painter.setPen(letters);
    {
        // The block limits this object to the weekday letters, so it is gone before the days are
        // drawn.
        const TextInk::Dim dimmed(letters);
        for (int column = 0; column < 7 && column < m_labels.size(); ++column) {
            const QRectF cell = cellRect(column);
            painter.drawText(
                QRectF(cell.left(), top(), cell.width(), weekdayHeight), Qt::AlignCenter, m_labels[column]);
        }
    }
    const QColor bandColour = listInk(dark, Theme::chromeInk(0.07, 0.1, dark));
    const QFont plainDay = systemFont(m_fontSize, QFont::Medium);
    const QFont todayDay = systemFont(m_fontSize, QFont::Bold);
    for (int i = 0; i < m_cells.size(); ++i) {
        const MiniMonthGrid::Cell& cell = m_cells[i];
        const QRectF frame = cellRect(i);
        if (cell.inView) {
            // Two joined cells each reach half a gap towards the other and meet in the middle,
            // with neither a seam nor a strip painted twice. The pixel taken off above and below
            // keeps the bands of neighbouring weeks apart.
            QRectF r = frame.adjusted(0, 1, 0, -1);
            if (cell.joinsLeft)
                r.setLeft(r.left() - columnGap / 2);
            if (cell.joinsRight)
                r.setRight(r.right() + columnGap / 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(bandColour);
            painter.drawPath(band(r, cell.startsRun ? 8 : 0, cell.endsRun ? 8 : 0));
        }
        if (cell.today) {
            // Keeps today's mark 24 high at any row height: a row of 34 gives an inset of 5 above
            // and below. It is painted after the band and so lies on top of it.
            const double inset = (m_rowHeight - 24) / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(ovNow());
            painter.drawRoundedRect(frame.adjusted(2, inset, -2, -inset), 7, 7);
        }
        painter.setFont(cell.today ? todayDay : plainDay);
        // Today is tested first, so it stays white on its mark even when it belongs to a
        // neighbouring month.
        const QColor ink = cell.today ? QColor(Qt::white)
            : cell.inMonth            ? listInk(dark, 0.85)
                                      : listInk(dark, Theme::chromeInk(0.42, 0.5, dark));
        painter.setPen(ink);
        // The days of the months around are dimmed on purpose.
        std::optional<TextInk::Dim> dimmed;
        if (!cell.today && !cell.inMonth)
            dimmed.emplace(ink);
        painter.drawText(frame, Qt::AlignCenter, QString::number(cell.day.day()));
    }
}

void MiniMonth::pick(int index)
{
    if (!m_model || index < 0 || index >= m_cells.size())
        return;
    // The day is copied before the model calls, because these can lead to recompute, which
    // replaces the cells.
    const QDate day = m_cells[index].day;
    // The browsed month is dropped here as well as in the observer, which reacts to a change of
    // Anchor or ViewingFirst and need not run for a day already in view.
    m_model->monthView().setMiniMonth(std::nullopt);
    m_model->go(m_model->calendar().startOfDay(day));
    if (m_picked)
        m_picked();
}

namespace {

// The header's buttons after the 42 days: down, up, and back while browsed.
enum class MiniMonthHeaderButton { Down, Up, Back };

} // namespace

int MiniMonth::accessibleItemCount() const
{
    // With 42 days, the header brings the count to 44, or to 45 while a month is browsed. Back is
    // numbered last, so its coming and going leaves the other indexes as they are.
    const int header = !m_header ? 0 : (m_model && m_model->monthView().miniMonth() ? 3 : 2);
    return int(m_cells.size()) + header;
}

QString MiniMonth::accessibleItemName(int index) const
{
    if (index < m_cells.size()) {
        const QString day = weekdayDayText(m_cells[index].day, true);
        return m_cells[index].today ? QCoreApplication::translate("MiniMonth", "%1, today").arg(day) : day;
    }
    // Subtracting the days gives the button: with 42 cells, 42 is down, 43 is up and 44 is back.
    // Back leaves the switch and takes the return after it.
    switch (MiniMonthHeaderButton(index - m_cells.size())) {
    case MiniMonthHeaderButton::Down:
        return QCoreApplication::translate("MiniMonth", "Next month");
    case MiniMonthHeaderButton::Up:
        return QCoreApplication::translate("MiniMonth", "Previous month");
    case MiniMonthHeaderButton::Back:
        break;
    }
    return backTip();
}

QString MiniMonth::backTip()
{
    return QCoreApplication::translate("MiniMonth", "Back to the calendar's month");
}

void MiniMonth::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // A pointer dragged with the left button down does not count as hovering.
    const bool over = m_header && m_model && m_model->monthView().miniMonth()
        && backButton().contains(event->position()) && !(event->buttons() & Qt::LeftButton);
    if (!over) {
        clearBackTip();
        return;
    }
    // The flag keeps further moves over the button from setting the same tip again.
    if (m_backTipShown || m_model->calendarCovered())
        return;
    m_backTipShown = true;
    const QRectF frame = backButton();
    // The tip's frame is given in window coordinates, hence the mapping from this widget.
    m_model->setTip(Tip { backTip(), QRectF(mapTo(window(), frame.topLeft()), frame.size()) });
}

void MiniMonth::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    clearBackTip();
}

void MiniMonth::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding also ends the hover, so the tip does not stay behind for a button no longer on
    // screen.
    clearBackTip();
}

void MiniMonth::clearBackTip()
{
    // The exchange resets the flag even when the model is gone, and returns early when this widget
    // has no tip up.
    if (!std::exchange(m_backTipShown, false) || !m_model)
        return;
    // Another view's tip (the last writer wins) stays.
    if (m_model->tip() && m_model->tip()->text == backTip())
        m_model->setTip(std::nullopt);
}

QRect MiniMonth::accessibleItemRect(int index) const
{
    // Rounded outwards to whole pixels, so the reported rectangle covers the whole cell.
    if (index < m_cells.size())
        return cellRect(index).toAlignedRect();
    switch (MiniMonthHeaderButton(index - m_cells.size())) {
    case MiniMonthHeaderButton::Down:
        return downButton().toAlignedRect();
    case MiniMonthHeaderButton::Up:
        return upButton().toAlignedRect();
    case MiniMonthHeaderButton::Back:
        break;
    }
    return backButton().toAlignedRect();
}

QAccessible::State MiniMonth::accessibleItemState(int index) const
{
    QAccessible::State state;
    if (index < m_cells.size()) {
        state.selectable = true;
        // Selected means in the calendar's view, so several days can be selected at once; today is
        // told by the item's name instead.
        state.selected = m_cells[index].inView;
    }
    return state;
}

void MiniMonth::accessibleItemPress(int index)
{
    if (!m_model)
        return;
    // A day goes through pick, as a mouse click does, so the picked callback runs for both.
    if (index < m_cells.size()) {
        pick(index);
        return;
    }
    switch (MiniMonthHeaderButton(index - m_cells.size())) {
    case MiniMonthHeaderButton::Down:
        m_model->monthView().shiftMiniMonth(1);
        break;
    case MiniMonthHeaderButton::Up:
        m_model->monthView().shiftMiniMonth(-1);
        break;
    case MiniMonthHeaderButton::Back:
        m_model->monthView().setMiniMonth(std::nullopt);
        break;
    }
}

QAccessible::Role MiniMonth::accessibleItemRole(int index) const
{
    return index < m_cells.size() ? QAccessible::Cell : QAccessible::Button;
}

void MiniMonth::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_model)
        return;
    // A click takes the tip away, as a hover tip's click does.
    clearBackTip();
    const QPointF at = event->position();
    // A click in the header ends here even when it hits no button. Back is tested together with
    // the browsed month, because its place is blank otherwise.
    if (m_header && at.y() < headerHeight) {
        if (downButton().contains(at))
            m_model->monthView().shiftMiniMonth(1);
        else if (upButton().contains(at))
            m_model->monthView().shiftMiniMonth(-1);
        else if (m_model->monthView().miniMonth() && backButton().contains(at))
            m_model->monthView().setMiniMonth(std::nullopt);
        return;
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        // A click in the weekday row or in a gap between columns lies in no cell and does nothing.
        if (cellRect(i).contains(at)) {
            pick(i);
            return;
        }
    }
}
