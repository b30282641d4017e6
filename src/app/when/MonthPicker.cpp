/*
 * Draws a month as a fixed grid of 42 days and turns clicks into paging or a picked day. The month
 * comes from m_month once the user has paged, and otherwise from the day the owner asked to show.
 * Painting and hit testing share the same rectangles and the same day list, so a click lands on
 * the day drawn there. Days are compared as starts of day in one calendar, which is why the grid,
 * today, the span and the typed day are all normalised first.
 */
#include "app/when/MonthPicker.h"
#include "base/Clock.h"

#include "app/when/WhenLook.h"
#include "model/calendars/MiniMonthGrid.h"
#include "ui/style/TolvaPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int headerHeight = 22;
constexpr int headerBelow = 4;
constexpr int stackGap = 6;
constexpr int labelHeight = 14;

// This is 12 + 22 + 4 + 6 = 44, the top of the weekday labels; the day cells begin below those.
int gridTop()
{
    return MonthPicker::inset + headerHeight + headerBelow + stackGap;
}

} // namespace

MonthPicker::MonthPicker(const QDateTime& shown, std::optional<QDateTime> typed, std::pair<QDateTime, QDateTime> days,
    const Calendar& calendar, Pick pick, QWidget* parent)
    : QWidget(parent)
    , m_shown(shown)
    , m_typed(std::move(typed))
    , m_days(std::move(days))
    , m_calendar(calendar)
    , m_pick(std::move(pick))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

void MonthPicker::update(const QDateTime& shown, std::optional<QDateTime> typed, std::pair<QDateTime, QDateTime> days,
    const Calendar& calendar, Pick pick)
{
    // The owner may send new inputs while the user is browsing, so a paged-to month survives as
    // long as the shown day stays the same.
    if (shown != m_shown)
        m_month.reset();
    m_shown = shown;
    m_typed = std::move(typed);
    m_days = std::move(days);
    m_calendar = calendar;
    m_pick = std::move(pick);
    // Qualified because this class's own update() hides the one that schedules a repaint.
    QWidget::update();
}

// The owner's calendar with the user's first weekday in place of its own. Whatever lays out or
// reads the grid has to use this one, or labels and days would fall in different columns.
Calendar MonthPicker::gridCalendar() const
{
    Calendar calendar = m_calendar;
    calendar.firstWeekday = Calendar::userFirstWeekday();
    return calendar;
}

QDateTime MonthPicker::monthOf(const QDateTime& anchor, const Calendar& calendar)
{
    const QDate date = calendar.dateOf(anchor);
    if (const std::optional<QDateTime> first = calendar.make(date.year(), date.month(), 1))
        return *first;
    return anchor;
}

QList<QDateTime> MonthPicker::grid(const QDateTime& month, const Calendar& calendar, int firstWeekday)
{
    // The number of days shown before the first of the month. Weekday 5 with weeks starting on 2
    // gives 3; weekday 1 gives (1 - 2 + 7) % 7 = 6, where adding 7 keeps the remainder from going
    // negative.
    const int lead = (calendar.weekday(month) - firstWeekday + 7) % 7;
    const QDateTime first = calendar.addDays(month, -lead).value_or(month);
    QList<QDateTime> days;
    days.reserve(42);
    for (int i = 0; i < 42; ++i) {
        // A day the calendar cannot compute is left out, so the list can be shorter than 42 and
        // callers go by its size.
        if (const std::optional<QDateTime> day = calendar.addDays(first, i))
            days.append(calendar.startOfDay(*day));
    }
    return days;
}

QStringList MonthPicker::labels(int firstWeekday, const QLocale& locale)
{
    // The sidebar's mini month heads its columns alike.
    return MiniMonthGrid::labels(locale, firstWeekday);
}

QDateTime MonthPicker::monthStart() const
{
    return monthOf(m_month.value_or(m_shown), gridCalendar());
}

QList<QDateTime> MonthPicker::gridDays() const
{
    const Calendar calendar = gridCalendar();
    return grid(monthStart(), calendar, calendar.firstWeekday);
}

// Counting from the first of the month avoids landing on a day the target month lacks, such as the
// 31st. If the calendar gives no result, m_month becomes empty and the grid returns to the month
// of m_shown.
void MonthPicker::page(int months)
{
    const std::optional<QDateTime> month = gridCalendar().addMonths(monthStart(), months);
    m_month = month;
    QWidget::update();
}

// The size is 7 * 30 + 2 * 12 = 234 wide and 44 + 14 + 2 + 6 * 28 + 5 * 2 + 12 = 250 high. It is
// the same for every month, so paging never resizes the drop-down.
QSize MonthPicker::sizeHint() const
{
    const int width = 7 * cellWidth + 2 * inset;
    const int height = gridTop() + labelHeight + rowGap + 6 * cellHeight + 5 * rowGap + inset;
    return { width, height };
}

// Index 16 is row 2, column 2: left 12 + 2 * 30 = 72, top 44 + 14 + 2 + 2 * 30 = 120. The gap
// between rows belongs to no cell, so a click there picks nothing.
QRect MonthPicker::cellRect(int index) const
{
    const int row = index / 7;
    const int column = index % 7;
    const int top = gridTop() + labelHeight + rowGap + row * (cellHeight + rowGap);
    return { inset + column * cellWidth, top, cellWidth, cellHeight };
}

// The two arrows touch: at a width of 234 the back arrow covers 168 to 192 and the forward arrow
// 192 to 216. The title's rectangle in paintEvent() ends at 168, so a change here has to be
// matched there.
QRect MonthPicker::arrowRect(int direction) const
{
    const int right = width() - inset - 6;
    const int left = direction < 0 ? right - 48 : right - 24;
    return { left, inset, 24, headerHeight };
}

void MonthPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Calendar calendar = gridCalendar();
    const TolvaPalette palette = TolvaPalette::of(this);
    const QColor primary = palette.header1();
    const QColor secondary = WhenLook::secondary(this);
    const QDateTime month = monthStart();

    // The header: the month's title and the arrows.
    QFont title = font();
    title.setPixelSize(15);
    title.setWeight(QFont::Medium);
    painter.setFont(title);
    painter.setPen(primary);
    painter.drawText(QRect(inset + 6, inset, width() - 2 * inset - 60, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
        calendar.monthYear(calendar.dateOf(month)));
    painter.setPen(QPen(secondary, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int direction : { -1, 1 }) {
        const QPointF centre = QRectF(arrowRect(direction)).center();
        // The sign of the direction mirrors the chevron, so one set of points serves both arrows.
        const double d = 3.5 * direction;
        painter.drawPolyline(QList<QPointF> {
            centre + QPointF(-d / 1.5, -5), centre + QPointF(d / 1.5, 0), centre + QPointF(-d / 1.5, 5) });
    }

    // The weekday labels.
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(secondary);
    const QStringList labels = MonthPicker::labels(calendar.firstWeekday, m_calendar.locale);
    for (int c = 0; c < 7; ++c)
        painter.drawText(QRect(inset + c * cellWidth, gridTop(), cellWidth, labelHeight), Qt::AlignCenter, labels[c]);

    // The days.
    const QList<QDateTime> days = grid(month, calendar, calendar.firstWeekday);
    const QDateTime today = calendar.startOfDay(Clock::shared().now());
    const QDateTime spanFirst = calendar.startOfDay(m_days.first);
    const QDateTime spanLast = calendar.startOfDay(m_days.second);
    const QDate monthDate = calendar.dateOf(month);
    const QFont regular = WhenLook::digits(13);
    const QFont bold = WhenLook::digits(13, QFont::Bold);
    QColor accent = palette.primary();
    for (int i = 0; i < days.size(); ++i) {
        const QDateTime& day = days[i];
        const QRectF cell = cellRect(i);
        const QDate date = calendar.dateOf(day);
        const bool inMonth = date.year() == monthDate.year() && date.month() == monthDate.month();
        const bool isToday = day == today;
        // Both ends are included. A span whose end lies before its start shades nothing.
        const bool inSpan = spanFirst <= day && day <= spanLast;
        const bool typed = m_typed && calendar.startOfDay(*m_typed) == day;
        painter.setPen(Qt::NoPen);
        // Today's fill takes the place of the span's shade, while the typed day's outline is drawn
        // over either.
        if (isToday) {
            painter.setBrush(QColor::fromRgbF(0.86f, 0.36f, 0.33f));
            painter.drawRoundedRect(cell, 6, 6);
        } else if (inSpan) {
            painter.setBrush(WhenLook::primary(this, 0.12));
            painter.drawRoundedRect(cell, 6, 6);
        }
        if (typed) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(accent, 1.5));
            // Moved in by half the pen's width, so the whole stroke stays within the cell.
            painter.drawRoundedRect(cell.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }
        QColor ink = isToday ? QColor(Qt::white) : inMonth ? primary : secondary;
        if (!isToday && !inMonth)
            ink.setAlphaF(ink.alphaF() * 0.6f);
        painter.setPen(ink);
        painter.setFont(isToday ? bold : regular);
        painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
    }
}

void MonthPicker::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (int direction : { -1, 1 }) {
        if (arrowRect(direction).contains(at)) {
            page(direction);
            return;
        }
    }
    const QList<QDateTime> days = gridDays();
    for (int i = 0; i < days.size(); ++i) {
        if (cellRect(i).contains(at)) {
            if (m_pick) {
                // Copied because the callback may lead to update(), which replaces m_pick, or to
                // the picker's removal while it is still running. The day passed along lives in
                // the local list, so it outlasts both.
                const Pick pick = m_pick;
                pick(days[i]);
            }
            return;
        }
    }
}
