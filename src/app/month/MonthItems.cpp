// The month view's items, week arithmetic and day lists.
#include "app/month/MonthItems.h"

#include "base/TimeText.h"
#include "grid/AllDayRange.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"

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
            // A surrogate stands for a character past U+FFFF, so it must sort after U+E000 to
            // U+FFFF although its unit is smaller. For 0xFF21 against 0xD83D, `xs` is false and
            // the result is true: the 0xFF21 text comes first.
            if (xs != ys && (xs ? y : x) >= 0xE000)
                return !xs;
            return x < y;
        }
        // One text begins with the other: the shorter sorts first. Equal texts give false, as the
        // strict ordering of `std::stable_sort` requires.
        return a.size() < b.size();
    }

    /// A bucket's length: seven days of 24 hours.
    constexpr qint64 monthBucketMsecs = 7LL * 24 * 3600 * 1000;

    /// Floor division, for instants before `ref`.
    qint64 monthFloorDiv(qint64 a, qint64 b)
    {
        const qint64 q = a / b;
        // C++ division truncates toward zero, which would put the last millisecond before `ref` in
        // bucket 0. For a = -1 the quotient is 0 with a remainder and differing signs, so the
        // result is -1.
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }

} // namespace

Items buildItems(const QList<CalendarEvent>& events, const Calendar& calendar, bool showStructures,
    const std::function<RGB(const CalendarEvent&)>& color)
{
    // By (colour text, calendar), without making a text of the two per event.
    QHash<std::pair<QString, QString>, RGB> colours;
    Items made { events, {} };
    std::vector<Item>& items = made.list;
    items.reserve(std::size_t(events.size()));
    // Read through const so that the shared list doesn't detach. Each item keeps the address of an
    // event in this buffer, and moving `made` out leaves the buffer where it is.
    for (const CalendarEvent& event : std::as_const(made.events)) {
        if (event.availability.value_or(false) && !showStructures)
            continue;
        // The first event's answer serves all later events with the same pair, so `color` must
        // depend on nothing else in the event.
        const std::pair<QString, QString> colourKey { event.color.value_or(QString()), event.calendarId };
        auto found = colours.constFind(colourKey);
        if (found == colours.constEnd())
            found = colours.insert(colourKey, color(event));
        Item item;
        item.event = &event;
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
        // Without a span an item isn't filed by bucket; its days are then found by comparing the
        // `QDateTime` ends themselves.
        if (item.lo.isValid() && item.hi.isValid())
            item.span = std::pair { item.lo.toMSecsSinceEpoch(), item.hi.toMSecsSinceEpoch() };
        items.push_back(std::move(item));
    }
    return made;
}

Items buildItems(const CalendarModel& model)
{
    return buildItems(model.visibleEvents(), model.calendar(), model.overlay().structureEventsShown(),
        [&model](const CalendarEvent& event) { return model.calendars().color(event); });
}

int shownCount(int count, double height)
{
    // At height 100, (100 - 26) / 18 truncates to 4 lines: 4 entries are all listed, while 5 give
    // 3 lines and "2 more". Below 26 points nothing fits and the result is 0 for any positive
    // count.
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
    // Filing and lookup both measure from this origin, so 0 serves as well as any other value when
    // `ref` is invalid.
    m_refMsecs = ref.isValid() ? ref.toMSecsSinceEpoch() : 0;
    // The items stay, but their buckets and the cached weeks are counted from `ref`, so both must
    // be made again.
    file();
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
        // A day without a valid start takes the week's start. That can itself be invalid when
        // `ref` is, so `cached` checks the bounds before using their milliseconds.
        bounds[std::size_t(i)] = start.isValid() ? start : ws;
    }
    return bounds;
}

qint64 MonthWeeks::week(const QDateTime& date) const
{
    const QDate start = m_calendar.weekStart(m_calendar.dateOf(date));
    if (!start.isValid() || !m_refDate.isValid())
        return 0;
    // With -7 days the result is -(13 / 7) = -1, and with -8 it is -(14 / 7) = -2.
    const qint64 days = m_refDate.daysTo(start);
    // Floor division: weeks before `ref` are negative.
    return days >= 0 ? days / 7 : -((-days + 6) / 7);
}

void MonthWeeks::setItems(Items items)
{
    // Cached entries point into the old item list, so `file` must follow at once to drop them.
    // References from `entries` end here too, while a shared look lives on because it holds
    // copies.
    m_items = std::move(items);
    file();
}

qint64 MonthWeeks::bucket(qint64 msecs) const
{
    return monthFloorDiv(msecs - m_refMsecs, monthBucketMsecs);
}

void MonthWeeks::file()
{
    m_weeks.clear();
    m_buckets.clear();
    m_unfiled.clear();
    for (std::size_t i = 0; i < m_items.list.size(); ++i) {
        const Item& item = m_items.list[i];
        if (!item.span) {
            m_unfiled.push_back(int(i));
            continue;
        }
        // The day test below lists an item on a day that holds both ends even
        // when they are in the wrong order, so both orders are filed.
        const auto [lo, hi] = *item.span;
        const qint64 first = bucket(std::min(lo, hi));
        const qint64 last = bucket(std::max(lo, hi));
        // An item reaching 8 buckets has a difference of 7 and is filed; from 9 buckets on it goes
        // to the unfiled list, which bounds the filing work per item.
        if (last - first >= maxBucketsPerItem) {
            m_unfiled.push_back(int(i));
            continue;
        }
        for (qint64 b = first; b <= last; ++b)
            m_buckets[b].push_back(int(i));
    }
}

std::vector<int> MonthWeeks::candidates(qint64 from, qint64 to) const
{
    std::vector<int> found = m_unfiled;
    const qint64 first = bucket(from);
    // `to` is exclusive: a week of exactly 168 hours from `ref` reads bucket 0 alone, while one of
    // 169 hours, when clocks go back, also reads bucket 1. The result is a superset, which
    // `cached` narrows by the real day bounds.
    const qint64 last = bucket(std::max(from, to - 1));
    for (qint64 b = first; b <= last; ++b) {
        if (const auto it = m_buckets.find(b); it != m_buckets.end())
            found.insert(found.end(), it->second.begin(), it->second.end());
    }
    // Item order, once each: an item can be filed in several of these buckets.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The returned reference holds until the map is cleared, by new items, a reset or a later miss on
// a full cache.
MonthWeeks::Week& MonthWeeks::cached(qint64 week)
{
    if (const auto found = m_weeks.find(week); found != m_weeks.end())
        return found->second;
    const DayBounds d = days(week);
    // The bounds in milliseconds, when all are valid: the same order as the
    // instants', compared without asking each instant for it again.
    std::optional<std::array<qint64, 8>> dm;
    if (std::all_of(d.cbegin(), d.cend(), [](const QDateTime& bound) { return bound.isValid(); })) {
        dm.emplace();
        for (std::size_t i = 0; i < 8; ++i)
            (*dm)[i] = d[i].toMSecsSinceEpoch();
    }
    DayLists lists;
    const auto add = [&](const Item& item) {
        if (item.span && dm) {
            const auto [lo, hi] = *item.span;
            // Both ends are tested as half-open: an event ending at midnight isn't listed in the
            // day that begins there.
            if (!(lo < (*dm)[7] && hi > (*dm)[0]))
                return;
            for (std::size_t i = 0; i < 7; ++i)
                if (lo < (*dm)[i + 1] && hi > (*dm)[i])
                    lists[i].append(Entry { &item });
            return;
        }
        if (!(item.lo < d[7] && item.hi > d[0]))
            return;
        for (std::size_t i = 0; i < 7; ++i)
            if (item.lo < d[i + 1] && item.hi > d[i])
                lists[i].append(Entry { &item });
    };
    if (d[0].isValid() && d[7].isValid()) {
        for (const int i : candidates(d[0].toMSecsSinceEpoch(), d[7].toMSecsSinceEpoch()))
            add(m_items.list[std::size_t(i)]);
    } else {
        for (const Item& item : m_items.list)
            add(item);
    }
    for (QList<Entry>& list : lists) {
        // Each step is stable, so entries with equal titles or equal starts stay in item order,
        // which `candidates` restored by sorting positions.
        const auto timed = std::stable_partition(list.begin(), list.end(), [](const Entry& e) { return e.allDay(); });
        std::stable_sort(list.begin(), timed,
            [](const Entry& a, const Entry& b) { return codePointLess(a.event().title, b.event().title); });
        // A timed item starts at its event's start: the two orders agree.
        std::stable_sort(timed, list.end(), [](const Entry& a, const Entry& b) {
            if (a.item->span && b.item->span)
                return a.item->span->first < b.item->span->first;
            return a.event().start < b.event().start;
        });
    }
    // Tested before the insert, so the map can reach 201 weeks; the next new week then empties it
    // and is stored alone.
    if (int(m_weeks.size()) > maxCachedWeeks)
        m_weeks.clear();
    return m_weeks.emplace(week, Week { std::move(lists), nullptr }).first->second;
}

const DayLists& MonthWeeks::entries(qint64 week)
{
    return cached(week).lists;
}

const std::shared_ptr<const WeekLook>& MonthWeeks::look(qint64 week)
{
    Week& w = cached(week);
    // Made on first request, so weeks asked only for their entries build no texts. All-day entries
    // get no time text, as their painting shows none.
    if (!w.look) {
        auto look = std::make_shared<WeekLook>();
        for (std::size_t i = 0; i < 7; ++i) {
            std::vector<EntryLook>& day = (*look)[i];
            day.reserve(std::size_t(w.lists[i].size()));
            for (const Entry& entry : w.lists[i])
                day.push_back({ entry.key(), entry.event().title,
                    entry.allDay() ? QString() : clock(entry.event().start), entry.allDay(), entry.rgb() });
        }
        w.look = std::move(look);
    }
    return w.look;
}

} // namespace monthview
