#include "base/Calendar.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

/// One piece of a month-and-year pattern: a month or year field with the words that belong to
/// it ("年" after the year in Japanese, " de " after the month in Spanish), or the separator
/// that stands before it.
struct MonthYearPart {
    QChar field; ///< 'M' or 'y'
    int width = 0; ///< the field's letter count
    QString suffix;
    QString separator;
};

/// The month and year fields of `locale`'s long date format, in its order, with the day and
/// weekday fields and their words left out. Empty when the format names no month or no year.
QList<MonthYearPart> monthYearParts(const QLocale& locale)
{
    struct Token {
        QChar field; ///< null for literal text
        int width = 0;
        QString text;
    };
    const QString format = locale.dateFormat(QLocale::LongFormat);
    QList<Token> tokens;
    const auto literal = [&](const QString& text) {
        if (!tokens.isEmpty() && tokens.last().field.isNull())
            tokens.last().text += text;
        else
            tokens.append(Token { QChar(), 0, text });
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text up to the next single quote; two quotes stand for one, also outside text.
            QString text;
            qsizetype j = i + 1;
            if (j < format.size() && format.at(j) == u'\'') {
                literal(u"'"_s);
                i = j + 1;
                continue;
            }
            while (j < format.size()) {
                if (format.at(j) == u'\'' && j + 1 < format.size() && format.at(j + 1) == u'\'') {
                    text += u'\'';
                    j += 2;
                } else if (format.at(j) == u'\'') {
                    break;
                } else {
                    text += format.at(j++);
                }
            }
            literal(text);
            i = j + 1;
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype j = i;
            while (j < format.size() && format.at(j) == c)
                ++j;
            tokens.append(Token { c, int(j - i), QString() });
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    }

    // Words right after a field belong to it; other text between fields separates them.
    QList<MonthYearPart> parts;
    QString separator;
    bool dropped = false;
    bool afterKept = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.field.isNull()) {
            if (afterKept && separator.isEmpty())
                separator = token.text;
            continue;
        }
        QString suffix;
        if (i + 1 < tokens.size() && tokens.at(i + 1).field.isNull()
            && std::any_of(
                tokens.at(i + 1).text.cbegin(), tokens.at(i + 1).text.cend(), [](QChar ch) { return ch.isLetter(); })) {
            suffix = tokens.at(++i).text;
        }
        if (token.field == u'd') {
            dropped = true;
            afterKept = false;
            continue;
        }
        if (separator.isEmpty() && dropped && !parts.isEmpty() && !parts.last().suffix.endsWith(u' '))
            separator = u" "_s;
        parts.append(MonthYearPart { token.field, token.width, suffix, parts.isEmpty() ? QString() : separator });
        separator.clear();
        dropped = false;
        afterKept = true;
    }
    const auto has = [&](QChar field) {
        return std::count_if(parts.cbegin(), parts.cend(), [&](const MonthYearPart& p) { return p.field == field; })
            == 1;
    };
    if (parts.size() != 2 || !has(u'M') || !has(u'y'))
        return {};
    return parts;
}

/// The text of one month or year part for `date`. A month written in figures keeps them only
/// where words follow it ("12月"); otherwise the month is named.
QString partText(const MonthYearPart& part, QDate date, const QLocale& locale, QLocale::FormatType width)
{
    if (part.field == u'y')
        return locale.toString(date, part.width == 2 ? u"yy"_s : u"yyyy"_s) + part.suffix;
    if (part.width <= 2 && !part.suffix.isEmpty())
        return locale.toString(date, part.width == 2 ? u"MM"_s : u"M"_s) + part.suffix;
    // Without a day the month stands alone: the nominative form where a language has one.
    return locale.standaloneMonthName(date.month(), width) + part.suffix;
}

/// The user's first weekday, 0 while none is held; read from any thread.
std::atomic<int>& heldFirstWeekday()
{
    static std::atomic<int> value { 0 };
    return value;
}

} // namespace

Calendar Calendar::current()
{
    return Calendar { QTimeZone::systemTimeZone(), userFirstWeekday(), QLocale() };
}

int Calendar::userFirstWeekday()
{
    const int held = heldFirstWeekday().load();
    return held == 0 ? defaultFirstWeekday : held;
}

bool Calendar::hasUserFirstWeekday()
{
    return heldFirstWeekday().load() != 0;
}

void Calendar::setUserFirstWeekday(std::optional<int> weekday)
{
    heldFirstWeekday().store(weekday && isWeekday(*weekday) ? *weekday : 0);
}

bool Calendar::isWeekday(qint64 number)
{
    return number >= 1 && number <= 7;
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
    // Reading a phrase asks for the same few day starts on every keystroke,
    // and the views for the days of their items; each is worked out from the
    // zone's rules, so the day starts are kept, one place per day number (a
    // year's days each have their own).
    struct Start {
        QTimeZone zone;
        qint64 day = 0;
        QDateTime start;
    };
    constexpr std::size_t kept = 512;
    thread_local std::array<Start, kept> starts;
    const qint64 day = date.toJulianDay();
    Start& place = starts[std::size_t(day) % kept];
    if (place.day == day && place.start.isValid() && place.zone == zone)
        return place.start;
    const QDateTime start = date.startOfDay(zone).toUTC();
    if (start.isValid() && zone.isValid())
        place = { zone, day, start };
    return start;
}

QDate Calendar::weekStart(QDate date) const
{
    const int first = isWeekday(firstWeekday) ? firstWeekday : defaultFirstWeekday;
    return date.addDays(-((weekday(date) - first + 7) % 7));
}

QDateTime Calendar::weekStart(const QDateTime& instant) const
{
    return startOfDay(weekStart(dateOf(instant)));
}

QDateTime Calendar::monthStart(const QDateTime& instant) const
{
    const QDate day = dateOf(instant);
    return startOfDay(QDate(day.year(), day.month(), 1));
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

std::optional<QDateTime> Calendar::atOrNext(QDate date, QTime time) const
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime made(date, time, zone);
    if (!made.isValid()) {
        // Skipped: the zone's change on that day ends the gap.
        const QTimeZone::OffsetData change = zone.nextTransition(QDateTime(date.addDays(-1), QTime(12, 0), zone));
        if (change.atUtc.isValid() && dateOf(change.atUtc) == date && timeOf(change.atUtc) > time)
            return change.atUtc.toUTC();
        return at(date, time);
    }
    // Qt may give the second of two instants with this wall-clock time; that
    // needs a change to a smaller offset within the hours before it.
    constexpr int repeatWindow = 3 * 3600;
    if (zone.offsetFromUtc(made.addSecs(-repeatWindow)) <= made.offsetFromUtc())
        return made.toUTC();
    const QTimeZone::OffsetData change = zone.previousTransition(made);
    if (change.atUtc.isValid()) {
        const int before = zone.offsetFromUtc(change.atUtc.addSecs(-1));
        const int after = change.offsetFromUtc;
        if (before > after) {
            const QDateTime earlier = made.addSecs(-(before - after));
            const QDateTime local = earlier.toTimeZone(zone);
            if (local.date() == date && local.time() == time)
                return earlier.toUTC();
        }
    }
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

QString Calendar::monthYear(QDate date, QLocale::FormatType width) const
{
    const QList<MonthYearPart> parts = monthYearParts(locale);
    if (parts.isEmpty())
        return locale.standaloneMonthName(date.month(), width) + u' ' + locale.toString(date, u"yyyy"_s);
    QString text;
    for (const MonthYearPart& part : parts)
        text += part.separator + partText(part, date, locale, width);
    return text.trimmed();
}

QString Calendar::month(QDate date, QLocale::FormatType width) const
{
    const QList<MonthYearPart> parts = monthYearParts(locale);
    for (MonthYearPart part : parts) {
        if (part.field != u'M')
            continue;
        // Words set apart by a space join the month to the year (" de "); those written on to it
        // are the month's own ("月").
        if (part.suffix.startsWith(u' '))
            part.suffix.clear();
        return partText(part, date, locale, width).trimmed();
    }
    return locale.standaloneMonthName(date.month(), width);
}
