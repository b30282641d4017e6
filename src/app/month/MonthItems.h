#pragma once

#include "base/Calendar.h"
#include "base/RGB.h"
#include "records/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CalendarModel;

/// What the month view lists in its day cells: one item per shown event, and
/// per week seven day lists of entries. An event over several days is listed
/// in every day it touches (there are no bars across a row).
namespace monthview {

/// The vertical pitch of a cell's entry lines; each is painted 2 points shorter.
inline constexpr double entryHeight = 18;
/// The y of a cell's first entry line, from the top of its row.
inline constexpr double listTop = 24;

/// One shown event and the span of days or time it covers.
struct Item {
    /// "d:<calendar>:<event>" for all-day events, the model's event key otherwise.
    QString key;
    /// The event, in the list the items were made from (`Items::events`).
    const CalendarEvent* event = nullptr;
    bool allDay = false;
    QDateTime lo; ///< inclusive
    QDateTime hi; ///< exclusive
    /// `lo` and `hi` in milliseconds since the epoch, when both are valid.
    std::optional<std::pair<qint64, qint64>> span;
    RGB rgb;
};

/// An item listed in one day: the item itself (the span does not matter there).
struct Entry {
    const Item* item = nullptr;

    const QString& key() const { return item->key; }
    const CalendarEvent& event() const { return *item->event; }
    bool allDay() const { return item->allDay; }
    const RGB& rgb() const { return item->rgb; }
};

using DayLists = std::array<QList<Entry>, 7>;
using DayBounds = std::array<QDateTime, 8>;

/// What a week row's picture shows of one entry: everything its painting
/// reads of the item.
struct EntryLook {
    QString key;
    QString title;
    QString time; ///< a timed entry's start as the clock shows it
    bool allDay = false;
    RGB rgb;

    friend bool operator==(const EntryLook&, const EntryLook&) = default;
};

/// What a week's seven day lists show, compared by value: two lists that
/// look alike paint the same row.
using WeekLook = std::array<std::vector<EntryLook>, 7>;

/// Items and the events they point at: a shared copy of the list they were
/// made from, never changed, so each item's event stays where it is for as
/// long as any copy of the list lives.
struct Items {
    QList<CalendarEvent> events;
    std::vector<Item> list;
};

/// The items of `events` in their order: availability events only while
/// `showStructures`; colours asked of `color` once per (colour text, calendar).
Items buildItems(const QList<CalendarEvent>& events, const Calendar& calendar, bool showStructures,
    const std::function<RGB(const CalendarEvent&)>& color);
/// The items of the model's visible events.
Items buildItems(const CalendarModel& model);

/// How many of `count` entries a cell of `height` lists: all when they fit,
/// else one line fewer than fit, that line going to "n more".
int shownCount(int count, double height);

/// The week arithmetic of the month view and its per-week day lists. Week 0
/// starts at `ref`; weeks are counted in calendar days, so day boundaries stay
/// on local midnights across daylight-saving changes.
class MonthWeeks {
public:
    /// Weeks kept in the day-list cache before it is emptied.
    static constexpr int maxCachedWeeks = 200;

    MonthWeeks(const Calendar& calendar, const QDateTime& ref);

    const Calendar& calendar() const { return m_calendar; }
    const QDateTime& ref() const { return m_ref; }
    /// Starts again from another calendar and week 0; the day lists are dropped.
    void reset(const Calendar& calendar, const QDateTime& ref);

    /// The start of week `week`.
    QDateTime weekStart(qint64 week) const;
    /// The eight day boundaries of a week: its seven days' starts and the next week's.
    DayBounds days(qint64 week) const;
    /// The week that holds `date`.
    qint64 week(const QDateTime& date) const;

    const std::vector<Item>& items() const { return m_items.list; }
    /// New items; every day list made from the old ones is dropped.
    void setItems(Items items);
    /// The seven day lists of a week, in display order: all-day entries by
    /// title (code point order), then timed ones by start; made once per week
    /// from the items that can touch it (see `setItems`), not from all of them.
    const DayLists& entries(qint64 week);
    /// What the week's day lists show, made once per week; shared, so a row
    /// can keep the look it was painted with after the items change.
    const std::shared_ptr<const WeekLook>& look(qint64 week);
    int cachedWeeks() const { return int(m_weeks.size()); }
    /// The same weeks and items without a day list made (a paint from nothing makes its own).
    MonthWeeks withoutLists() const
    {
        MonthWeeks copy = *this;
        copy.m_weeks.clear();
        return copy;
    }

    /// An item reaching over more buckets (weeks of 7 × 24 hours) than this is
    /// checked for every week instead of being filed in each bucket.
    static constexpr qint64 maxBucketsPerItem = 8;

private:
    struct Week {
        DayLists lists;
        std::shared_ptr<const WeekLook> look;
    };
    Week& cached(qint64 week);
    /// Files the items by bucket again (new items or a new `ref`).
    void file();
    /// The bucket (7 × 24 hours from `ref`) holding an instant in milliseconds.
    qint64 bucket(qint64 msecs) const;
    /// The positions of the items that may touch [from, to) (in milliseconds), in item order.
    std::vector<int> candidates(qint64 from, qint64 to) const;

    Calendar m_calendar;
    QDateTime m_ref;
    QDate m_refDate;
    qint64 m_refMsecs = 0;
    Items m_items;
    /// Item positions by the buckets their spans reach, each list in item order.
    std::unordered_map<qint64, std::vector<int>> m_buckets;
    /// Items with a span too long (or an invalid end) to file by bucket.
    std::vector<int> m_unfiled;
    std::unordered_map<qint64, Week> m_weeks;
};

} // namespace monthview
