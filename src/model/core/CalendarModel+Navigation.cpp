// CalendarModel: navigation state, the commands that move the calendar, the title and the text keys.
#include "model/core/CalendarModel.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/OverlaySection.h"

#include "shared/AppProfile.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

/// The system's calendar; first weekday plays no part where it is used.
Calendar systemCalendar()
{
    return Calendar::current();
}

QDate localDate(const QDateTime& instant)
{
    return systemCalendar().dateOf(instant);
}

} // namespace

// ---- The calendar ----

int CalendarModel::tolvaFirstWeekday()
{
    // The setting is read only while no first weekday is held for the process. Later calls return
    // the held value without touching the settings, so a change has to go through
    // setTolvaFirstWeekday to be seen here.
    if (!Calendar::hasUserFirstWeekday()) {
        const auto stored = AppProfile::defaults().integer(u"firstWeekday"_s);
        // Only a weekday counts; anything else falls back to Monday.
        Calendar::setUserFirstWeekday(
            stored && Calendar::isWeekday(*stored) ? int(*stored) : Calendar::defaultFirstWeekday);
    }
    return Calendar::userFirstWeekday();
}

void CalendarModel::setTolvaFirstWeekday(int weekday)
{
    Calendar::setUserFirstWeekday(weekday);
}

void CalendarModel::resetFirstWeekdayForTesting()
{
    // With nothing held, the next tolvaFirstWeekday reads the stored setting again.
    Calendar::setUserFirstWeekday(std::nullopt);
}

// Week and month arithmetic that depends on where a week begins has to use this calendar. The
// static helpers take the plain system one, since days and months come out the same whatever the
// first weekday.
Calendar CalendarModel::calendar() const
{
    Calendar result = systemCalendar();
    result.firstWeekday = m_firstWeekday;
    return result;
}

QDateTime CalendarModel::startOfDay(const QDateTime& instant)
{
    return systemCalendar().startOfDay(instant);
}

QDateTime CalendarModel::addDays(const QDateTime& instant, qint64 days)
{
    // A date the calendar cannot compute comes back as an invalid QDateTime rather than as an
    // empty optional, here and in addMonths.
    return systemCalendar().addDays(instant, days).value_or(QDateTime());
}

QDateTime CalendarModel::addMonths(const QDateTime& instant, qint64 months)
{
    return systemCalendar().addMonths(instant, months).value_or(QDateTime());
}

QDateTime CalendarModel::weekStart(const QDateTime& instant) const
{
    return calendar().weekStart(instant);
}

QDateTime CalendarModel::monthStart(const QDateTime& instant) const
{
    return calendar().monthStart(instant);
}

// The day the user is working on, the most specific source first: the selection, then the edit
// cursor, then the picked range. Without any of them the caller chooses, as dayCountChanged does
// with the current time.
std::optional<QDateTime> CalendarModel::editFocusDay() const
{
    if (const std::optional<Selection> selection = editState().selection())
        return selection->start();
    if (const std::optional<QDateTime> cursor = editCursor().editCursor())
        return cursor;
    if (const auto range = pickedRanges().editRange())
        return range->start;
    return std::nullopt;
}

// ---- State and change effects ----

void CalendarModel::setDayCount(int count)
{
    const int old = store(m_dayCount, count, Field::DayCount);
    dayCountChanged(old);
}

// Unlike monthChanged, this does not stop when the value is the same: setting the present count
// again still writes the settings and schedules a reload.
void CalendarModel::dayCountChanged(int old)
{
    if (m_dayCount < 1 || m_dayCount > maxDays) {
        // The clamped value runs these steps itself, with the out-of-range
        // value as its previous one.
        setDayCount(std::clamp(m_dayCount, 1, maxDays));
        return;
    }
    // While the overlay week is on show the settings keep the user's own view.
    if (!overlay().beforeOverlayWeek()) {
        m_defaults.set(u"dayCount"_s, m_dayCount);
        // A single day leaves weekDays alone, so the last multi-day count survives it: going from
        // 5 to 1 stores dayCount 1 and keeps weekDays 5.
        if (m_dayCount > 1)
            m_defaults.set(u"weekDays"_s, m_dayCount);
    }
    // Leaving the month moves the anchor, so it comes before the two steps below, which adjust the
    // anchor for the new count.
    if (m_month)
        setMonth(false);
    if (m_dayCount == 7)
        setAnchor(weekStart(m_anchor));
    // Only the change to one day jumps to the focus day. Asking for one day while one is already
    // shown keeps that day.
    if (m_dayCount == 1 && old != 1)
        setAnchor(startOfDay(editFocusDay().value_or(Clock::shared().now())));
    reloadSoon();
}

void CalendarModel::setMonth(bool month)
{
    const bool old = store(m_month, month, Field::Month);
    monthChanged(old);
}

void CalendarModel::monthChanged(bool old)
{
    if (old == m_month)
        return;
    if (!overlay().beforeOverlayWeek())
        m_defaults.set(u"monthView"_s, m_month);
    if (m_month) {
        // Kept before the anchor moves to the first of the month, otherwise the way back to the
        // user's days would be lost.
        m_weekAnchor = m_anchor;
        setAnchor(monthStart(m_anchor));
    } else {
        const QDate shown = localDate(m_anchor);
        const QDateTime today = startOfDay(Clock::shared().now());
        const auto inShownMonth = [&](const QDateTime& instant) {
            const QDate day = localDate(instant);
            return day.year() == shown.year() && day.month() == shown.month();
        };
        // The former days return if their first or last day lies in the month now shown. Seven
        // days from 29 September end on 5 October, so they return from either month. Otherwise
        // today's days are used if today is in that month, and failing that those at the start of
        // the month.
        if (m_weekAnchor && (inShownMonth(*m_weekAnchor) || inShownMonth(addDays(*m_weekAnchor, m_dayCount - 1)))) {
            setAnchor(*m_weekAnchor);
        } else if (inShownMonth(today)) {
            setAnchor(m_dayCount == 7 ? weekStart(today) : today);
        } else {
            setAnchor(m_dayCount == 7 ? weekStart(m_anchor) : m_anchor);
        }
    }
    reloadSoon();
}

void CalendarModel::setAnchor(const QDateTime& anchor)
{
    const QDateTime old = store(m_anchor, anchor, Field::Anchor);
    anchorChanged(old);
}

void CalendarModel::anchorChanged(const QDateTime& old)
{
    // Moving the anchor does not reload by itself. The callers here schedule that once their last
    // anchor change is made.
    if (old != m_anchor)
        overlay().keepPicks();
}

void CalendarModel::setViewingFirst(const std::optional<QDateTime>& first)
{
    store(m_viewingFirst, first, Field::ViewingFirst);
}

void CalendarModel::setHourHeight(double height)
{
    const double old = store(m_hourHeight, height, Field::HourHeight);
    hourHeightChanged(old);
}

void CalendarModel::hourHeightChanged(double)
{
    m_defaults.set(u"hourHeight"_s, m_hourHeight);
    overlay().keepPicks();
}

void CalendarModel::setScrollKey(int key)
{
    store(m_scrollKey, key, Field::ScrollKey);
}

void CalendarModel::setFirstWeekday(int weekday)
{
    const int old = store(m_firstWeekday, weekday, Field::FirstWeekday);
    firstWeekdayChanged(old);
}

void CalendarModel::firstWeekdayChanged(int old)
{
    if (old == m_firstWeekday)
        return;
    m_defaults.set(u"firstWeekday"_s, m_firstWeekday);
    setTolvaFirstWeekday(m_firstWeekday);
    // Seven days always start on the first weekday, so the anchor moves with it. Other day counts
    // may start on any day and stay put.
    if (!m_month && m_dayCount == 7)
        setAnchor(weekStart(m_anchor));
    reloadSoon();
}

// ---- Shown days and title ----

QList<QDateTime> CalendarModel::days() const
{
    const Calendar cal = calendar();
    QList<QDateTime> result;
    // A day that cannot be computed is left out, so the list can be shorter than m_dayCount, or
    // empty; title allows for that.
    for (int i = 0; i < m_dayCount; ++i)
        if (const std::optional<QDateTime> day = cal.addDays(m_anchor, i))
            result.append(*day);
    return result;
}

QList<QDateTime> CalendarModel::monthDays() const
{
    const Calendar cal = calendar();
    const QDateTime first = cal.weekStart(m_anchor);
    QList<QDateTime> result;
    // Six full weeks hold any month: at most 6 days precede the first, and 6 + 31 = 37 fits in 42.
    for (int i = 0; i < 42; ++i)
        if (const std::optional<QDateTime> day = cal.addDays(first, i))
            result.append(*day);
    return result;
}

QString CalendarModel::title() const
{
    const Calendar cal = calendar();
    const QDate first = cal.dateOf(m_anchor);
    if (m_month)
        return cal.monthYear(first);
    const QList<QDateTime> shown = days();
    const QDate last = shown.isEmpty() ? first : cal.dateOf(shown.last());
    const QString firstText = cal.monthYear(first);
    if (firstText == cal.monthYear(last))
        return firstText;
    const QString dash = u" – "_s;
    // Within one year the year is written once, after the second month. A span from 29 December to
    // 4 January names both years.
    if (first.year() == last.year())
        return cal.month(first, QLocale::ShortFormat) + dash + cal.monthYear(last, QLocale::ShortFormat);
    return cal.monthYear(first, QLocale::ShortFormat) + dash + cal.monthYear(last, QLocale::ShortFormat);
}

// ---- Commands ----

void CalendarModel::go(const QDateTime& date)
{
    const QDateTime day = startOfDay(date);
    if (m_month)
        setAnchor(monthStart(day));
    else if (m_dayCount == 7)
        setAnchor(weekStart(day));
    else if (!days().contains(day))
        setAnchor(day);
    reloadSoon();
}

void CalendarModel::showDays(int count)
{
    // Done while m_dayCount is still the old count, because monthChanged uses it to work out where
    // the days kept in m_weekAnchor end.
    if (m_month)
        setMonth(false);
    const std::optional<int> forced = forcedDays(m_widthClass);
    // With 3 days forced, asking for 7 widens the window, while asking for 2 is applied directly.
    if (forced && *forced < count) {
        // The narrow window cannot show that many days: widen it first and
        // set the count once it has room. Without a window there is nothing
        // to widen, and the count is what was asked for.
        if (!m_window) {
            setDayCount(count);
            return;
        }
        QPointer<CalendarModel> self(this);
        m_window->widen(m_wideWindowWidth, [self, count](double width) {
            // The model may be gone by the time the window answers.
            if (!self)
                return;
            self->m_daysBeforeSmall.reset();
            self->calendarWidthChanged(self->m_lastCalendarWidth, true);
            self->setDayCount(count);
            self->windowWidthChanged(width, true);
        });
        return;
    }
    setDayCount(count);
}

// The key names the local day, so all instants of one day share it, for example 2025-03-09.
QString CalendarModel::dayKey(const QDateTime& instant)
{
    // Fixed digits and the Gregorian calendar whatever the user's locale.
    return localDate(instant).toString(Qt::ISODate);
}

QString CalendarModel::eventKey(const CalendarEvent& event)
{
    return event.key();
}
