#pragma once

#include "base/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// How an event repeats, and its RRULE line (the iCalendar recurrence rule we exchange with the
/// server). The model knows frequency, interval, weekday codes, the last day and the count.
///
/// What a line says beyond that (BYMONTH, BYMONTHDAY, BYSETPOS, WKST, …) and an UNTIL exactly as the
/// server wrote it are kept from reading, so that writing the rule again changes only what was
/// changed: a rule that was read and not touched writes back every part it was read with. The kept
/// parts qualify the frequency they were read with (BYMONTH=3 in a yearly rule), so they are written
/// only while the rule keeps that frequency.
struct RepeatRule {
    enum class Freq { daily, weekly, monthly, yearly };

    /// A part of a line that the model does not hold: key (upper case) and value as written.
    struct Part {
        QString key;
        QString value;
        friend bool operator==(const Part&, const Part&) = default;
    };

    /// What reading found beyond the model, and the end it was read with.
    struct Kept {
        std::optional<Freq> freq; // the frequency the parts were read with
        QList<Part> parts;
        std::optional<QString> untilText; // the UNTIL value as written
        std::optional<QDateTime> until; // the end as it was read (absent when unreadable)
        std::optional<int> count; // the count as it was read
        friend bool operator==(const Kept&, const Kept&) = default;
    };

    Freq freq = Freq::daily;
    int interval = 1;
    QStringList byDay;
    std::optional<QDateTime> until;
    std::optional<int> count;
    Kept kept;

    static QString toString(Freq freq);
    static std::optional<Freq> fromString(const QString& raw);
    static const QList<Freq>& allFreqs();
    /// The singular unit name for 1, the plural otherwise.
    static QString unit(Freq freq, int count);

    /// Reads a line; no rule for absent text, text that does not begin with "RRULE:", or a missing or
    /// unknown frequency.
    static std::optional<RepeatRule> fromLine(const std::optional<QString>& rrule);

    /// The rule as RRULE text.
    QString line(const Calendar& calendar = Calendar::current()) const;

    /// "SU" … "SA", indexed by weekday number − 1 (1 = Sunday).
    static const QStringList& codes();
    /// "MO" … "FR".
    static const QStringList& weekdays();

    static QString code(const QDateTime& day, const Calendar& calendar = Calendar::current());
    /// Which occurrence of its weekday the day is within its month: 1 to 4, or −1 from the 29th on.
    static int nth(const QDateTime& day, const Calendar& calendar = Calendar::current());

    static RepeatRule daily();
    static RepeatRule weekly(const QDateTime& day, const Calendar& calendar = Calendar::current());
    static RepeatRule monthly(const QDateTime& day, const Calendar& calendar = Calendar::current());
    static RepeatRule yearly();
    static RepeatRule everyWeekday();

    /// The rules offered for an event starting on `day`, each with its title.
    static QList<std::pair<QString, RepeatRule>> presets(
        const QDateTime& day, const Calendar& calendar = Calendar::current());

    /// The user's choice of end: a last day, a count, or neither. It replaces the end the rule was
    /// read with, also one kept as written because it could not be read.
    void setEnd(const std::optional<QDateTime>& last, std::optional<int> times);

    /// The rule in words for an event starting on `day`; `wrapped` breaks the line after " on" and ",".
    /// A rule that keeps what the words cannot say (a day counted from the month's end, an nth
    /// weekday, BYSETPOS, an end that could not be read, …) says so with ", custom".
    QString label(const QDateTime& day, bool wrapped = false, const Calendar& calendar = Calendar::current()) const;
    /// Whether the rule holds more than `label` can say for an event starting on `day`.
    bool saysLess(const QDateTime& day, const Calendar& calendar = Calendar::current()) const;

    /// The UNTIL value written as it was read, when the end is untouched since reading.
    std::optional<QString> keptUntil() const;
    /// The parts beyond the model that the line writes.
    QList<Part> keptParts() const;

    /// The five modelled fields, and what the line keeps beyond them: equal rules write equal lines.
    friend bool operator==(const RepeatRule& a, const RepeatRule& b);
};
