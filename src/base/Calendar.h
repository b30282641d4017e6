#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <optional>

/// A calendar period made of days, months and years; a field left unset plays no part.
struct DateComponents {
    std::optional<qint64> year;
    std::optional<qint64> month;
    std::optional<qint64> day;

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

/// The calendar that day arithmetic runs in: a time zone, the first day of the week and the locale
/// that names days and months. Instants go in and out as QDateTime; a "day" is the instant of its
/// midnight in `zone`.
///
/// Weekday numbers here count 1 = Sunday ... 7 = Saturday, as our settings and records do; Qt's
/// Monday-first numbering is converted only in `weekday(QDate)` and `qtDayOfWeek`, for the whole
/// program.
struct Calendar {
    /// Monday: the first weekday wherever none has been chosen.
    static constexpr int defaultFirstWeekday = 2;

    QTimeZone zone = QTimeZone::systemTimeZone();
    int firstWeekday = defaultFirstWeekday;
    QLocale locale;

    /// The user's calendar: the system zone and locale, weeks starting on `userFirstWeekday()`.
    static Calendar current();
    /// The same calendar placed in another zone.
    Calendar inZone(const QTimeZone& other) const;

    /// The first weekday the user chose, held for the whole program (the model reads it from the
    /// settings on first use and writes every change back); `defaultFirstWeekday` until one is set.
    static int userFirstWeekday();
    static bool hasUserFirstWeekday();
    /// Sets the held first weekday; no value, or a number that names no weekday, forgets it.
    static void setUserFirstWeekday(std::optional<int> weekday);

    /// Whether `number` is a weekday number (1 ... 7).
    static bool isWeekday(qint64 number);
    /// 1 = Sunday ... 7 = Saturday.
    static int weekday(QDate date);
    /// Qt's day of the week (1 = Monday ... 7 = Sunday) for a weekday number 1 = Sunday ... 7 = Saturday.
    static int qtDayOfWeek(int weekday);

    QDate dateOf(const QDateTime& instant) const;
    QTime timeOf(const QDateTime& instant) const;
    int weekday(const QDateTime& instant) const;

    QDateTime startOfDay(const QDateTime& instant) const;
    QDateTime startOfDay(QDate date) const;
    /// The first day of the week holding `date`, counted from `firstWeekday`.
    QDate weekStart(QDate date) const;
    /// The start of the week holding `instant`, counted from `firstWeekday`.
    QDateTime weekStart(const QDateTime& instant) const;
    /// The start of the first day of the month holding `instant`.
    QDateTime monthStart(const QDateTime& instant) const;

    /// The instant of a wall-clock time on a date. A time that the zone skips (a daylight-saving gap)
    /// moves forward by the gap, as a clock that was set before the change would show it.
    std::optional<QDateTime> at(QDate date, QTime time) const;

    /// The instant of a wall-clock time on a date, as a clock that is read at that time sees it: a
    /// time that the zone skips gives the first instant after the gap, a time that occurs twice (the
    /// hour a daylight-saving change repeats) its first instant.
    std::optional<QDateTime> atOrNext(QDate date, QTime time) const;

    /// A date from components, leniently: a day or month beyond its range rolls into the following
    /// month or year (31 April is 1 May, month 13 is January of the next year, day 0 the last day of
    /// the month before). Hours, minutes and seconds must lie in their ranges.
    std::optional<QDateTime> make(
        qint64 year, qint64 month, qint64 day, int hour = 0, int minute = 0, int second = 0) const;

    /// Wall-clock arithmetic: the time of day stays, the date moves. Months and years keep the day of
    /// the month where the target month has it and take its last day otherwise.
    std::optional<QDateTime> addDays(const QDateTime& instant, qint64 days) const;
    std::optional<QDateTime> addMonths(const QDateTime& instant, qint64 months) const;
    std::optional<QDateTime> addYears(const QDateTime& instant, qint64 years) const;
    /// Adds each field that is set, largest first.
    std::optional<QDateTime> add(const QDateTime& instant, const DateComponents& period) const;

    /// Whole calendar days from the day of `from` to the day of `to`.
    qint64 daysBetween(const QDateTime& from, const QDateTime& to) const;

    /// The month of `date` with its year, in the order and words of `locale`'s own dates:
    /// "December 2026", "Dezember 2026", "2026年12月". `width` picks the full or the abbreviated
    /// month name.
    QString monthYear(QDate date, QLocale::FormatType width = QLocale::LongFormat) const;
    /// The month of `date` alone, as `monthYear` writes it ("Dec", "12月").
    QString month(QDate date, QLocale::FormatType width = QLocale::LongFormat) const;
};
