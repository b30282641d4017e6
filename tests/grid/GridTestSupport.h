/*
 * Makes the inputs for grid tests and runs the snapshot build on them. Times are given as a day
 * offset and a Berlin wall clock through `at`, which turns them into UTC. A test starts from
 * `week()`, adds events, structures or layers made by the helpers, passes the fake to `build` and
 * picks entries out of the result with `find`.
 */
#pragma once

#include "grid/FakeGridInput.h"
#include "grid/SnapshotBuilder.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// A fixed week in Berlin: day 0 is Monday 25 March 2024; the clocks go
// forward on day 6 (Sunday 31 March, 02:00 becomes 03:00).
namespace gridtest {

inline QTimeZone zone()
{
    return QTimeZone("Europe/Berlin");
}

inline Calendar calendar()
{
    Calendar result;
    result.zone = zone();
    result.firstWeekday = 2;
    // Fixed, so that results do not follow the locale of the machine.
    result.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return result;
}

inline QDate firstDate()
{
    return QDate(2024, 3, 25);
}

/// Wall-clock time `hour`:`minute` of day `day` (may be negative), as UTC.
inline QDateTime at(int day, int hour = 0, int minute = 0)
{
    // The date is moved before the zone applies, so each day starts at its own midnight: `at(7)`
    // is 167 hours after `at(0)`, not 168, because of the clock change.
    return QDateTime(firstDate().addDays(day), QTime(hour, minute), zone()).toUTC();
}

inline GridBuildSettings settings()
{
    return GridBuildSettings { calendar(), EventTextSize::Standard, false };
}

/// A fake input showing the fixed week, nothing else.
inline FakeGridInput week()
{
    FakeGridInput fake;
    fake.anchor = at(0);
    for (int day = 0; day < 7; ++day)
        fake.days.append(at(day));
    fake.loadedDays = { 0, 7 };
    fake.pastBefore = at(0);
    fake.now = at(0);
    return fake;
}

inline CalendarEvent makeEvent(const QString& calendarId, const QString& eventId, const QDateTime& start,
    const QDateTime& end, const QString& title = QStringLiteral("Meeting"))
{
    CalendarEvent result;
    result.calendarId = calendarId;
    result.eventId = eventId;
    result.title = title;
    result.start = start;
    result.end = end;
    return result;
}

inline CalendarInfo calendarInfo(const QString& id, const QString& colour, bool writable = true)
{
    CalendarInfo info;
    info.id = id;
    info.summary = id;
    info.backgroundColor = colour;
    // Rights are given as a Google Calendar access role: an owner may write, a reader may not.
    info.accessRole = writable ? QStringLiteral("owner") : QStringLiteral("reader");
    return info;
}

inline Structure structure(const QString& id, const QString& colour = QStringLiteral("#3366cc"))
{
    Structure result;
    result.id = id;
    result.status = QStringLiteral("live");
    result.name = QStringLiteral("Structure ") + id;
    result.eventName = QStringLiteral("Available");
    result.color = colour;
    return result;
}

inline Listings::Listing listing(const QDateTime& start, const QDateTime& end, const QString& eventId = QString())
{
    Listings::Listing result;
    result.start = start;
    result.end = end;
    result.title = QStringLiteral("Slot");
    // Left unset for an empty id, so the listing names no event instead of one with an empty id.
    if (!eventId.isEmpty())
        result.eventId = eventId;
    return result;
}

inline StructureLayer layer(
    const Structure& structure, const QList<Listings::Listing>& listings, const QList<Span>& open = {})
{
    return StructureLayer { structure, listings, open };
}

inline GridSnapshot build(const FakeGridInput& fake, bool dark = false)
{
    return SnapshotBuilder::snapshot(fake.reader(), dark, settings());
}

// Points into `list` at the first match, or is null, so the list must outlive the result.
// `first()` is named only for its type and never called, so an empty list is fine.
template <typename List> auto find(const List& list, const QString& key) -> decltype(&list.first())
{
    for (const auto& entry : list)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

} // namespace gridtest
