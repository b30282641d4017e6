// CalendarModel: navigation state, the commands that move the calendar, the title and the text keys.
#include "model/CalendarModel.h"

#include "shared/AppProfile.h"

#include <QLocale>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

/// Our weekday numbers count 1 = Sunday ... 7 = Saturday; Qt's count
/// 1 = Monday ... 7 = Sunday. The one place that converts.
int qtDayOfWeek(int sundayFirst)
{
    // Sunday, 1, gives 6 % 7 + 1 = 7; Monday, 2, gives 7 % 7 + 1 = 1.
    return (sundayFirst + 5) % 7 + 1;
}

QTimeZone zone()
{
    return QTimeZone::systemTimeZone();
}

QDate localDate(const QDateTime& instant)
{
    return instant.toTimeZone(zone()).date();
}

// Qt gives the first moment that exists on the date, so a zone that skips midnight still gets a
// valid start.
QDateTime startOf(QDate date)
{
    return date.startOfDay(zone()).toUTC();
}

// One value for the whole process, empty until tolvaFirstWeekday first reads the settings or a
// setter fills it.
std::optional<int>& heldFirstWeekday()
{
    static std::optional<int> value;
    return value;
}

} // namespace

// ---- The calendar ----

int CalendarModel::tolvaFirstWeekday()
{
    if (!heldFirstWeekday()) {
        const auto stored = AppProfile::defaults().integer(u"firstWeekday"_s);
        // Only a weekday counts; anything else falls back to Monday.
        heldFirstWeekday() = stored && *stored >= 1 && *stored <= 7 ? int(*stored) : 2;
    }
    return *heldFirstWeekday();
}

void CalendarModel::setTolvaFirstWeekday(int weekday)
{
    // Changes only the held value; firstWeekdayChanged writes the setting itself.
    heldFirstWeekday() = weekday;
}

void CalendarModel::resetFirstWeekdayForTesting()
{
    heldFirstWeekday().reset();
}

QDateTime CalendarModel::startOfDay(const QDateTime& instant)
{
    return startOf(localDate(instant));
}

// Moves the local date and keeps the clock time, so crossing a 23 or 25 hour day does not shift
// the hour as adding 24 hours would.
QDateTime CalendarModel::addDays(const QDateTime& instant, qint64 days)
{
    const QDateTime local = instant.toTimeZone(zone());
    return QDateTime(local.date().addDays(days), local.time(), zone()).toUTC();
}

// Qt shortens the day where the target month lacks it: 31 January plus one month is the last day
// of February.
QDateTime CalendarModel::addMonths(const QDateTime& instant, qint64 months)
{
    const QDateTime local = instant.toTimeZone(zone());
    return QDateTime(local.date().addMonths(int(months)), local.time(), zone()).toUTC();
}

QDateTime CalendarModel::weekStart(const QDateTime& instant) const
{
    const QDate day = localDate(instant);
    // Adding 7 keeps the remainder from going negative. With Sunday first (7 in Qt's count), a
    // Monday gives (1 - 7 + 7) % 7 = 1 day back.
    const int back = (day.dayOfWeek() - qtDayOfWeek(m_firstWeekday) + 7) % 7;
    return startOf(day.addDays(-back));
}

QDateTime CalendarModel::monthStart(const QDateTime& instant) const
{
    const QDate day = localDate(instant);
    return startOf(QDate(day.year(), day.month(), 1));
}

// The selection wins over the cursor, and the cursor over the range; dayCountChanged opens this
// day when the view narrows to one.
std::optional<QDateTime> CalendarModel::editFocusDay() const
{
    if (m_selection)
        return m_selection->start();
    if (m_editCursor)
        return m_editCursor;
    if (const auto range = editRange())
        return range->start;
    return std::nullopt;
}

// ---- State and change effects ----

void CalendarModel::setDayCount(int count)
{
    // The effects run even when the count stays the same, so setting 7 again still aligns the
    // anchor to the week and reloads.
    const int old = store(m_dayCount, count, Field::DayCount);
    dayCountChanged(old);
}

void CalendarModel::dayCountChanged(int old)
{
    if (m_dayCount < 1 || m_dayCount > maxDays) {
        // The clamped value runs these steps itself, with the out-of-range
        // value as its previous one.
        setDayCount(std::clamp(m_dayCount, 1, maxDays));
        return;
    }
    // While the overlay week is on show the settings keep the user's own view.
    if (!m_beforeOverlayWeek) {
        m_defaults.set(u"dayCount"_s, m_dayCount);
        if (m_dayCount > 1)
            m_defaults.set(u"weekDays"_s, m_dayCount);
    }
    // Leaving the month comes first because it picks an anchor of its own, which the steps below
    // may then align or replace.
    if (m_month)
        setMonth(false);
    if (m_dayCount == 7)
        setAnchor(weekStart(m_anchor));
    // Narrowing from several days opens the day being worked on, or today without one. A view
    // already at one day keeps its day.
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
    if (!m_beforeOverlayWeek)
        m_defaults.set(u"monthView"_s, m_month);
    if (m_month) {
        // The month view anchors on the first of the month, so the earlier anchor is kept here for
        // the way back.
        m_weekAnchor = m_anchor;
        setAnchor(monthStart(m_anchor));
    } else {
        const QDate shown = localDate(m_anchor);
        const QDateTime today = startOfDay(Clock::shared().now());
        const auto inShownMonth = [&](const QDateTime& instant) {
            const QDate day = localDate(instant);
            return day.year() == shown.year() && day.month() == shown.month();
        };
        // The remembered days are restored if their first or last day falls in the shown month:
        // seven days from 29 June end on 5 July, so they serve for June and July alike.
        if (m_weekAnchor && (inShownMonth(*m_weekAnchor) || inShownMonth(addDays(*m_weekAnchor, m_dayCount - 1)))) {
            setAnchor(*m_weekAnchor);
        } else if (inShownMonth(today)) {
            setAnchor(m_dayCount == 7 ? weekStart(today) : today);
        } else {
            // Neither the old days nor today belong to this month, so the view opens at its start,
            // aligned to the week for seven days.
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
    // Setting the same anchor again leaves the picks alone.
    if (old != m_anchor)
        keepPicks();
}

void CalendarModel::setViewingFirst(const std::optional<QDateTime>& first)
{
    store(m_viewingFirst, first, Field::ViewingFirst);
}

void CalendarModel::setMiniMonth(const std::optional<QDateTime>& month)
{
    store(m_miniMonth, month, Field::MiniMonth);
}

void CalendarModel::setHourHeight(double height)
{
    const double old = store(m_hourHeight, height, Field::HourHeight);
    hourHeightChanged(old);
}

void CalendarModel::hourHeightChanged(double)
{
    m_defaults.set(u"hourHeight"_s, m_hourHeight);
    keepPicks();
}

void CalendarModel::setScrollKey(int key)
{
    store(m_scrollKey, key, Field::ScrollKey);
}

void CalendarModel::setVideoCallStatus(const std::optional<AdminAPI::ZoomStatus>& status)
{
    store(m_videoCallStatus, status, Field::VideoCallStatus);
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
    // The static functions read the held value, not the member, so both have to change together.
    setTolvaFirstWeekday(m_firstWeekday);
    // The month view needs no new anchor: monthDays works out its first week from the anchor at
    // each call.
    if (!m_month && m_dayCount == 7)
        setAnchor(weekStart(m_anchor));
    reloadSoon();
}

void CalendarModel::zoom(std::optional<double> factor)
{
    // The lowest height lets 24 hours just fill the frame: 960 high gives 40 an hour. Capping it
    // at maxHourHeight keeps the lower bound from passing the upper one.
    const double least
        = m_calendarFrame.height() > 0 ? std::min(m_calendarFrame.height() / 24, maxHourHeight) : minHourHeight;
    // No factor means a reset to 48, or more where the frame needs it: a frame 1440 high gives 60,
    // if maxHourHeight allows.
    if (!factor)
        setHourHeight(std::max(48.0, least));
    else
        setHourHeight(std::min(std::max(m_hourHeight * *factor, least), maxHourHeight));
}

// ---- Shown days and title ----

QList<QDateTime> CalendarModel::days() const
{
    QList<QDateTime> result;
    for (int i = 0; i < m_dayCount; ++i)
        result.append(addDays(m_anchor, i));
    return result;
}

QList<QDateTime> CalendarModel::monthDays() const
{
    QList<QDateTime> result;
    const QDateTime first = weekStart(m_anchor);
    // Six full weeks hold any month: 31 days starting on the last weekday of a row need 6 + 31 =
    // 37 cells, more than five rows have.
    for (int i = 0; i < 42; ++i)
        result.append(addDays(first, i));
    return result;
}

QString CalendarModel::title() const
{
    const QLocale locale;
    const QDate first = localDate(m_anchor);
    const QString monthYear = u"MMMM yyyy"_s;
    if (m_month)
        return locale.toString(first, monthYear);
    const QList<QDateTime> shown = days();
    const QDate last = shown.isEmpty() ? first : localDate(shown.last());
    const QString firstText = locale.toString(first, monthYear);
    // The text depends on the ends of the shown days: "June 2025" within a month, "Jun – Jul 2025"
    // across two, "Dec 2025 – Jan 2026" across a new year (English names).
    if (firstText == locale.toString(last, monthYear))
        return firstText;
    const QString dash = u" – "_s;
    if (first.year() == last.year())
        return locale.toString(first, u"MMM"_s) + dash + locale.toString(last, u"MMM yyyy"_s);
    return locale.toString(first, u"MMM yyyy"_s) + dash + locale.toString(last, u"MMM yyyy"_s);
}

// ---- Commands ----

void CalendarModel::step(int pages)
{
    // A page is one month, or as many days as are shown: -2 pages of a three-day view go back six
    // days.
    setAnchor(m_month ? addMonths(m_anchor, pages) : addDays(m_anchor, qint64(pages) * m_dayCount));
    reloadSoon();
}

void CalendarModel::shift(int days)
{
    setAnchor(addDays(m_anchor, days));
    reloadSoon();
}

void CalendarModel::go(const QDateTime& date)
{
    const QDateTime day = startOfDay(date);
    // Other day counts move only when the day is not yet on show, and then it becomes the first
    // one.
    if (m_month)
        setAnchor(monthStart(day));
    else if (m_dayCount == 7)
        setAnchor(weekStart(day));
    else if (!days().contains(day))
        setAnchor(day);
    reloadSoon();
}

void CalendarModel::goToToday()
{
    letGoOfPicks();
    go(Clock::shared().now());
    // The key rises on every call, so it changes even when today was already shown and the anchor
    // stays put.
    setScrollKey(m_scrollKey + 1);
}

void CalendarModel::showWeek()
{
    // The last count above one that dayCountChanged stored, or 7 when none was.
    const int count = int(m_defaults.integer(u"weekDays"_s).value_or(7));
    if (m_month)
        setMonth(false);
    if (m_dayCount != count)
        showDays(count);
}

void CalendarModel::showDays(int count)
{
    if (m_month)
        setMonth(false);
    const std::optional<int> forced = forcedDays(m_widthClass);
    if (forced && *forced < count) {
        // The narrow window cannot show that many days: widen it first and
        // set the count once it has room.
        if (!m_window)
            return;
        QPointer<CalendarModel> self(this);
        m_window->widen(m_wideWindowWidth, [self, count](double width) {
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

void CalendarModel::toggleDay()
{
    // The remembered view is taken out as it is used, so the next toggle from a single day stores
    // a fresh one.
    if (m_dayCount == 1 && !m_month && m_viewBeforeDay) {
        const ViewBeforeDay before = *std::exchange(m_viewBeforeDay, std::nullopt);
        showDays(before.days);
        if (before.month)
            setMonth(true);
        return;
    }
    m_viewBeforeDay = ViewBeforeDay { m_dayCount, m_month };
    // With a count of one, the month view only has to close to show a single day.
    if (m_dayCount == 1)
        setMonth(false);
    else
        setDayCount(1);
}

void CalendarModel::pressDayKey(int count)
{
    // A repeated key steps on only while the count is still what the last press left; a change
    // made elsewhere starts over.
    if (m_dayKey && m_dayKey->key == count && m_dayKey->count == m_dayCount && !m_month) {
        const int next = std::clamp(m_dayKey->up ? m_dayCount + 1 : m_dayCount - 1, 1, maxDays);
        m_dayKey = DayKeyState { count, m_dayKey->up, next };
        if (next != m_dayCount)
            showDays(next);
        return;
    }
    // The first press shows its own count and fixes the direction. Pressing 3 in a seven-day view
    // gives 3, then 2, then 1; from two days it gives 3, then 4, up to maxDays.
    m_dayKey = DayKeyState { count, count >= m_dayCount, count };
    showDays(count);
}

QString CalendarModel::dayKey(const QDateTime& instant)
{
    // Fixed digits and the Gregorian calendar whatever the user's locale.
    return localDate(instant).toString(Qt::ISODate);
}

QString CalendarModel::eventKey(const CalendarEvent& event)
{
    return event.key();
}
