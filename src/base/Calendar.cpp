#include "base/Calendar.h"

#include <limits>

Calendar Calendar::current()
{
    return Calendar { QTimeZone::systemTimeZone(), 1, QLocale() };
}

Calendar Calendar::inZone(const QTimeZone& other) const
{
    Calendar copy = *this;
    copy.zone = other;
    return copy;
}

int Calendar::weekday(QDate date)
{
    return date.dayOfWeek() % 7 + 1;
}

int Calendar::qtDayOfWeek(int weekday)
{
    return weekday == 1 ? 7 : weekday - 1;
}

QDate Calendar::dateOf(const QDateTime& instant) const
{
    return instant.toTimeZone(zone).date();
}

QTime Calendar::timeOf(const QDateTime& instant) const
{
    return instant.toTimeZone(zone).time();
}

int Calendar::weekday(const QDateTime& instant) const
{
    return weekday(dateOf(instant));
}

QDateTime Calendar::startOfDay(const QDateTime& instant) const
{
    return startOfDay(dateOf(instant));
}

QDateTime Calendar::startOfDay(QDate date) const
{
    return date.startOfDay(zone).toUTC();
}

std::optional<QDateTime> Calendar::at(QDate date, QTime time) const
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (time == QTime(0, 0))
        return startOfDay(date);
    QDateTime made(date, time, zone);
    // Qt gives no instant for a skipped wall-clock time; gaps are at most a few hours.
    for (int hours = 1; !made.isValid() && hours <= 3; ++hours) {
        const QDateTime before(date, time.addSecs(-hours * 3600), zone);
        if (before.isValid())
            made = before.addSecs(hours * 3600);
    }
    if (!made.isValid())
        return std::nullopt;
    return made.toUTC();
}

std::optional<QDateTime> Calendar::make(qint64 year, qint64 month, qint64 day, int hour, int minute, int second) const
{
    constexpr qint64 limit = 1'000'000;
    if (year < -limit || year > limit || month < -limit * 12 || month > limit * 12 || day < -limit * 400
        || day > limit * 400)
        return std::nullopt;
    const qint64 months = year * 12 + (month - 1);
    const qint64 y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const qint64 m = months - y * 12 + 1;
    const QDate first(int(y), int(m), 1);
    if (!first.isValid())
        return std::nullopt;
    const QDate date = first.addDays(day - 1);
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return at(date, QTime(hour, minute, second));
}

std::optional<QDateTime> Calendar::addDays(const QDateTime& instant, qint64 days) const
{
    const QDateTime local = instant.toTimeZone(zone);
    if (days > std::numeric_limits<int>::max() || days < std::numeric_limits<int>::min())
        return std::nullopt;
    const QDate date = local.date().addDays(days);
    if (!date.isValid())
        return std::nullopt;
    return at(date, local.time());
}

std::optional<QDateTime> Calendar::addMonths(const QDateTime& instant, qint64 months) const
{
    const QDateTime local = instant.toTimeZone(zone);
    if (months > std::numeric_limits<int>::max() / 2 || months < std::numeric_limits<int>::min() / 2)
        return std::nullopt;
    const QDate date = local.date().addMonths(int(months));
    if (!date.isValid())
        return std::nullopt;
    return at(date, local.time());
}

std::optional<QDateTime> Calendar::addYears(const QDateTime& instant, qint64 years) const
{
    if (years > std::numeric_limits<int>::max() / 24 || years < std::numeric_limits<int>::min() / 24)
        return std::nullopt;
    return addMonths(instant, years * 12);
}

std::optional<QDateTime> Calendar::add(const QDateTime& instant, const DateComponents& period) const
{
    std::optional<QDateTime> result = instant;
    if (period.year)
        result = addYears(*result, *period.year);
    if (result && period.month)
        result = addMonths(*result, *period.month);
    if (result && period.day)
        result = addDays(*result, *period.day);
    return result;
}

qint64 Calendar::daysBetween(const QDateTime& from, const QDateTime& to) const
{
    return dateOf(from).daysTo(dateOf(to));
}
