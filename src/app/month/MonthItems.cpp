// The month view's items, week arithmetic and day lists.
#include "app/month/MonthItems.h"

#include "grid/AllDayRange.h"
#include "model/CalendarModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace monthview {

namespace {

    /// Code point order. UTF-16 units order the same way except that surrogates
    /// (characters past U+FFFF) sort below U+E000...U+FFFF; that one case is turned round.
    bool codePointLess(const QString& a, const QString& b)
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = a.at(i).unicode();
            const char16_t y = b.at(i).unicode();
            if (x == y)
                continue;
            const bool xs = QChar::isSurrogate(x);
            const bool ys = QChar::isSurrogate(y);
            if (xs != ys && (xs ? y : x) >= 0xE000)
                return !xs;
            return x < y;
        }
        return a.size() < b.size();
    }

} // namespace

std::vector<Item> buildItems(const QList<CalendarEvent>& events, const Calendar& calendar, bool showStructures,
    const std::function<RGB(const CalendarEvent&)>& color)
{
    QHash<QString, RGB> colours;
    std::vector<Item> items;
    items.reserve(std::size_t(events.size()));
    for (const CalendarEvent& event : events) {
        if (event.availability.value_or(false) && !showStructures)
            continue;
        const QString colourKey = event.color.value_or(QString()) + u'|' + event.calendarId;
        auto found = colours.constFind(colourKey);
        if (found == colours.constEnd())
            found = colours.insert(colourKey, color(event));
        Item item;
        item.event = event;
        item.rgb = *found;
        if (event.allDay) {
            const auto [first, after] = allDayRange(event, calendar);
            item.allDay = true;
            item.lo = first;
            item.hi = after;
            item.key
                = u"d:"_s + event.calendarId + u':' + event.eventId.value_or(event.id.toString(QUuid::WithoutBraces));
        } else {
            item.lo = event.start;
            item.hi = event.end;
            item.key = CalendarModel::eventKey(event);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Item> buildItems(const CalendarModel& model)
{
    return buildItems(model.visibleEvents(), model.calendar(), model.structureEventsShown(),
        [&model](const CalendarEvent& event) { return model.color(event); });
}

int shownCount(int count, double height)
{
    const int fits = std::max(0, int(std::trunc((height - 26) / entryHeight)));
    if (fits >= count)
        return count;
    return std::max(0, fits - 1);
}

MonthWeeks::MonthWeeks(const Calendar& calendar, const QDateTime& ref)
{
    reset(calendar, ref);
}

void MonthWeeks::reset(const Calendar& calendar, const QDateTime& ref)
{
    m_calendar = calendar;
    m_ref = ref;
    m_refDate = calendar.dateOf(ref);
    m_weeks.clear();
}

QDateTime MonthWeeks::weekStart(qint64 week) const
{
    const QDate date = m_refDate.addDays(7 * week);
    if (!date.isValid())
        return m_ref;
    const QDateTime start = m_calendar.startOfDay(date);
    return start.isValid() ? start : m_ref;
}

DayBounds MonthWeeks::days(qint64 week) const
{
    DayBounds bounds;
    const QDate first = m_refDate.addDays(7 * week);
    const QDateTime ws = weekStart(week);
    for (int i = 0; i < 8; ++i) {
        const QDate date = first.addDays(i);
        const QDateTime start = date.isValid() ? m_calendar.startOfDay(date) : QDateTime();
        bounds[std::size_t(i)] = start.isValid() ? start : ws;
    }
    return bounds;
}

qint64 MonthWeeks::week(const QDateTime& date) const
{
    const QDate start = m_calendar.weekStart(m_calendar.dateOf(date));
    if (!start.isValid() || !m_refDate.isValid())
        return 0;
    const qint64 days = m_refDate.daysTo(start);
    // Floor division: weeks before `ref` are negative.
    return days >= 0 ? days / 7 : -((-days + 6) / 7);
}

void MonthWeeks::setItems(std::vector<Item> items)
{
    m_weeks.clear();
    m_items = std::move(items);
}

const DayLists& MonthWeeks::entries(qint64 week)
{
    if (const auto found = m_weeks.find(week); found != m_weeks.end())
        return found->second;
    const DayBounds d = days(week);
    DayLists lists;
    for (const Item& item : m_items) {
        if (!(item.lo < d[7] && item.hi > d[0]))
            continue;
        for (std::size_t i = 0; i < 7; ++i)
            if (item.lo < d[i + 1] && item.hi > d[i])
                lists[i].append(Entry { &item });
    }
    for (QList<Entry>& list : lists) {
        const auto timed = std::stable_partition(list.begin(), list.end(), [](const Entry& e) { return e.allDay(); });
        std::stable_sort(list.begin(), timed,
            [](const Entry& a, const Entry& b) { return codePointLess(a.event().title, b.event().title); });
        std::stable_sort(
            timed, list.end(), [](const Entry& a, const Entry& b) { return a.event().start < b.event().start; });
    }
    if (int(m_weeks.size()) > maxCachedWeeks)
        m_weeks.clear();
    return m_weeks.emplace(week, std::move(lists)).first->second;
}

} // namespace monthview
