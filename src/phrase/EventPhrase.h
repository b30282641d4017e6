#pragma once

#include "base/Calendar.h"
#include "base/Clock.h"
#include "phrase/TextRange.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <utility>

/// One line of typed text read as a new event: the title left once the recognised words are taken
/// out, those words as ranges of the text, and every setting the words name.
struct EventPhrase {
    enum class Kind { date, time, duration, allDay, repeating, reminder, video, person, place };

    /// A recognised run of words; its range also covers what lies between them.
    struct Token {
        TextRange range;
        Kind kind = Kind::date;
        bool kept = false; // the run stays in the title

        friend bool operator==(const Token&, const Token&) = default;
    };

    /// A typed clock time. `fixed` is false for an hour of 1 to 12 typed without am or pm, whose half
    /// of the day is settled later by `minutes`.
    struct Clock {
        int hour = 0;
        int minute = 0;
        bool fixed = true;

        int minutes() const { return hour * 60 + minute; }
        friend bool operator==(const Clock&, const Clock&) = default;
    };

    /// A typed repeat, with at most the ends that the words named.
    struct Repeat {
        QString freq; // "DAILY", "WEEKLY", "MONTHLY" or "YEARLY"
        int interval = 1;
        QStringList byDay;
        std::optional<int> count;
        std::optional<DateComponents> lasts;
        std::optional<QDateTime> until; // the last day, as its start

        /// The repeat as RRULE text for a series whose first day is `first`.
        QString line(const QDateTime& first, const Calendar& calendar = Calendar::current()) const;

        friend bool operator==(const Repeat&, const Repeat&) = default;
    };

    /// The times a phrase gives a draft.
    struct Span {
        QDateTime start;
        QDateTime end; // for an all-day span, the start of the day after its last day
        bool allDay = false;
        std::optional<QString> rule;

        friend bool operator==(const Span&, const Span&) = default;
    };

    QString text;
    QString title;
    QList<Token> tokens;
    std::optional<QDateTime> day; // start of the first day named
    std::optional<QDateTime> endDay; // start of the last day of a named range, included
    std::optional<Clock> from;
    std::optional<Clock> to;
    std::optional<double> duration; // seconds, at most `longestDuration`
    bool allDay = false;
    std::optional<QTimeZone> timeZone;
    std::optional<QString> location;
    QStringList guests;
    std::optional<Repeat> repeating;
    QList<int> reminders; // minutes before the start
    bool meet = false;

    /// Reads `text` at `now`: relative days count from `now` in `calendar`. `places` are known place
    /// names as typed; `people` maps a lower-case name to an e-mail address.
    static EventPhrase parse(const QString& text, const QDateTime& now = ::Clock::shared().now(),
        const Calendar& calendar = Calendar::current(), const QStringList& places = {},
        const QHash<QString, QString>& people = {});

    /// "SU" … "SA", indexed by weekday number − 1 (1 = Sunday).
    static const QStringList& codes();

    /// The longest length in seconds a phrase can give (a century): a longer one is no length, as
    /// the reader does not take it and `span` draws its own length instead.
    static constexpr double longestDuration = 100.0 * 366 * 24 * 3600;

    /// The comparison key of the settings (twelve entries; text, title and tokens play no part).
    QStringList settings() const;

    /// The draft drawn from `start` to `end` with the phrase applied to it.
    Span span(const QDateTime& start, const QDateTime& end, bool allDay,
        const Calendar& calendar = Calendar::current()) const;

    /// Start minutes of the day (`otherwise` without a start clock) and end minutes when there is an
    /// end clock, with open halves of the day settled.
    static std::pair<int, std::optional<int>> minutes(
        const std::optional<Clock>& from, const std::optional<Clock>& to, int otherwise);

    friend bool operator==(const EventPhrase&, const EventPhrase&) = default;
};
