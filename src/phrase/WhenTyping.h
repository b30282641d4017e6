#pragma once

#include "base/Calendar.h"
#include "base/Clock.h"
#include "phrase/EventPhrase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

/// Reading what is typed into the day, time and zone fields of an event, and writing lengths.
/// Text is read as an event phrase first (with a word in front where the phrase reader needs one),
/// and by the fields' own forms second. "now" and the calendar are arguments; nothing is kept.
namespace WhenTyping {

struct TypedClock {
    EventPhrase::Clock clock;
    std::optional<QTimeZone> zone;
};

struct TypedStart {
    QDateTime start;
    std::optional<QTimeZone> zone;
};

/// The start of the typed day in `calendar`. A day typed without a year is never in the past.
std::optional<QDateTime> day(const QString& text, const QDateTime& now, const Calendar& calendar);

/// The typed clock time and the zone typed with it; "930pm" reads as 21:30.
std::optional<TypedClock> clock(
    const QString& text, const Calendar& calendar, const QDateTime& now = ::Clock::shared().now());

/// The typed start on the date of `day`; a typed zone places the time of day in that zone.
std::optional<TypedStart> start(const QString& text, const QDateTime& day, const Calendar& calendar,
    const QDateTime& now = ::Clock::shared().now());

/// The instant `minutes` after the start of `day`'s date (taken in `from`), the time placed in `in`;
/// 1440 and more reach into the following days.
QDateTime at(int minutes, const QDateTime& day, const Calendar& from, const Calendar& in);

/// The typed end of an event starting at `start`: a length, or a clock time, which rolls to the next
/// day when it is not after the start.
std::optional<QDateTime> end(const QString& text, const QDateTime& start, const Calendar& calendar,
    const QDateTime& now = ::Clock::shared().now());

/// The typed zone: an identifier as typed, a zone the phrase reader knows, or the best search result.
std::optional<QTimeZone> zone(const QString& text, const Calendar& calendar = Calendar::current(),
    const QDateTime& now = ::Clock::shared().now());

/// The zones to offer for a search text, best first, at most `limit`.
QList<QTimeZone> zones(const QString& text, int limit = 30, const Calendar& calendar = Calendar::current(),
    const QDateTime& now = ::Clock::shared().now());

/// The user's zone and the zones most asked for, each once.
QList<QTimeZone> common(const Calendar& calendar = Calendar::current());

/// An event length for display: "45min", "1h", "1h 30min".
QString length(double seconds);

} // namespace WhenTyping
