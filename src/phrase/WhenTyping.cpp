/*
 * Reads what is typed for a day, a clock time, an end or a time zone, and returns nothing when the
 * text cannot be understood. The readers lean on `EventPhrase::parse`, often with a lead-in such
 * as "on" or "at" put before the text, and add patterns and searches of their own for what it does
 * not take. `start` and `end` build on `clock`: its reading becomes minutes from midnight, which
 * `at` places on a day. The zone search uses lists and caches that are filled on first use and
 * then kept; the lists share one index, and each cache has its own mutex.
 */
#include "phrase/WhenTyping.h"

#include "base/BlankText.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// With Unicode properties on, \d also matches digits of other scripts, which `toInt` does not
// read, so a match does not replace the check of its `ok` flag.
QRegularExpression pattern(const QString& text)
{
    return QRegularExpression(
        text, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

enum class Field { day, month, year, shortYear, weekday, shortMonth, longMonth };

// `fields[k]` says what capture group k + 1 holds, so a form needs as many fields as its pattern
// has groups.
struct DayForm {
    QRegularExpression pattern;
    QList<Field> fields;
    bool hasYear;
};

// The typed-day forms in the order they are tried; all but the ISO form put the day first.
const QList<DayForm>& dayForms()
{
    using F = Field;
    // The patterns are anchored, so a form must account for the whole text. The same pattern
    // stands twice, once for short and once for long month names, which works because a form whose
    // words do not fit gives way to the next.
    static const QList<DayForm> forms {
        { pattern(u"^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"_s), { F::day, F::month, F::year }, true },
        { pattern(u"^(\\d{1,2})/(\\d{1,2})/(\\d{2})$"_s), { F::day, F::month, F::shortYear }, true },
        { pattern(u"^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"_s), { F::day, F::month, F::year }, true },
        { pattern(u"^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"_s), { F::year, F::month, F::day }, true },
        { pattern(u"^(\\S+)\\s+(\\d{1,2})\\s+(\\S+)\\s+(\\d{4})$"_s), { F::weekday, F::day, F::shortMonth, F::year },
            true },
        { pattern(u"^(\\d{1,2})\\s+(\\S+)\\s+(\\d{4})$"_s), { F::day, F::shortMonth, F::year }, true },
        { pattern(u"^(\\d{1,2})\\s+(\\S+)\\s+(\\d{4})$"_s), { F::day, F::longMonth, F::year }, true },
        { pattern(u"^(\\S+)\\s+(\\d{1,2})\\s+(\\S+)$"_s), { F::weekday, F::day, F::shortMonth }, false },
        { pattern(u"^(\\d{1,2})/(\\d{1,2})$"_s), { F::day, F::month }, false },
        { pattern(u"^(\\d{1,2})\\.(\\d{1,2})$"_s), { F::day, F::month }, false },
    };
    return forms;
}

std::optional<int> monthNamed(const QString& word, const QLocale& locale, QLocale::FormatType format)
{
    for (int m = 1; m <= 12; ++m)
        if (locale.monthName(m, format).compare(word, Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

// Only tells whether the word is a short weekday name; whether that weekday fits the date is not
// compared.
bool isWeekdayName(const QString& word, const QLocale& locale)
{
    for (int d = 1; d <= 7; ++d)
        if (locale.dayName(d, QLocale::ShortFormat).compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A two-digit year in the century window around `now`: 80 years back to 20 ahead.
int widenYear(int shortYear, int nowYear)
{
    // With 2025 as the present year, 44 becomes 2044, while 45 reaches the limit of 2045 and
    // becomes 1945. The other branch matters late in a century: in 2090, 05 first gives 2005,
    // which is more than 80 years back, and so becomes 2105.
    int year = nowYear / 100 * 100 + shortYear;
    if (year >= nowYear + 20)
        year -= 100;
    else if (year < nowYear - 80)
        year += 100;
    return year;
}

struct ReadDay {
    QDate date; // year 0 when none was typed
    bool hasYear;
};

std::optional<ReadDay> readDayForm(const QString& text, const QLocale& locale, int nowYear)
{
    for (const DayForm& form : dayForms()) {
        const QRegularExpressionMatch m = form.pattern.match(text);
        if (!m.hasMatch())
            continue;
        int day = 0;
        int month = 0;
        int year = 2000; // a leap year, so 29 February reads without a year
        bool ok = true;
        // The loop must stop at the first field that fails, since the next one would overwrite
        // `ok` and hide the failure.
        for (int k = 0; k < form.fields.size() && ok; ++k) {
            const QString value = m.captured(k + 1);
            switch (form.fields[k]) {
            case Field::day:
                day = value.toInt(&ok);
                break;
            case Field::month:
                month = value.toInt(&ok);
                break;
            case Field::year:
                year = value.toInt(&ok);
                break;
            case Field::shortYear:
                year = widenYear(value.toInt(&ok), nowYear);
                break;
            case Field::weekday:
                ok = isWeekdayName(value, locale);
                break;
            case Field::shortMonth:
            case Field::longMonth: {
                const auto named = monthNamed(
                    value, locale, form.fields[k] == Field::shortMonth ? QLocale::ShortFormat : QLocale::LongFormat);
                ok = named.has_value();
                month = named.value_or(0);
                break;
            }
            }
        }
        // A matching form that gives no real date does not end the search. In an English locale
        // "12 March 2025" matches the short-month form first, fails on the name, and is read by
        // the long-month form after it.
        const QDate date(year, month, day);
        if (ok && date.isValid())
            return ReadDay { date, form.hasYear };
    }
    return std::nullopt;
}

QString cityOf(const QByteArray& id)
{
    const QString text = QString::fromUtf8(id);
    // "America/New_York" becomes "new york". For an identifier without a slash `lastIndexOf` gives
    // -1, so the slice starts at 0 and "UTC" becomes "utc".
    return text.sliced(text.lastIndexOf(u'/') + 1).replace(u'_', u' ').toLower();
}

const QList<QByteArray>& zoneIdList()
{
    // Read once and never changed, which keeps positions here valid in `knownCities` and
    // `knownLowerIds`. Such statics are initialised once even when several threads arrive
    // together, so they need no mutex.
    static const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    return ids;
}

// The city of every known zone, in the order of `zoneIdList`.
const QStringList& knownCities()
{
    static const QStringList cities = [] {
        QStringList made;
        for (const QByteArray& id : zoneIdList())
            made.append(cityOf(id));
        return made;
    }();
    return cities;
}

// Every known identifier in lower case, in the order of `zoneIdList`.
const QStringList& knownLowerIds()
{
    static const QStringList lowered = [] {
        QStringList made;
        for (const QByteArray& id : zoneIdList())
            made.append(QString::fromUtf8(id).toLower());
        return made;
    }();
    return lowered;
}

// Making a zone reads its rules from the system's files: each is made once.
QTimeZone zoneOf(const QByteArray& id)
{
    static QMutex mutex;
    static QHash<QByteArray, QTimeZone> made;
    // Held over both lookup and insert, as the hash changes after its first use. The zone is
    // returned by value, so no caller refers into the hash once the lock is gone.
    const QMutexLocker lock(&mutex);
    const auto found = made.constFind(id);
    if (found != made.cend())
        return *found;
    const QTimeZone zone(id);
    made.insert(id, zone);
    return zone;
}

// The platform's generic zone names are slow to make; they are made once per
// locale (`localeName` is the locale's name, read once per search).
QString genericName(const QByteArray& id, const QLocale& locale, const QString& localeName)
{
    static QMutex mutex;
    static QHash<QString, QHash<QByteArray, QString>> names;
    // This lock is still held while `zoneOf` takes its own. `zoneOf` must therefore never call
    // back into this function, or the two could wait for each other.
    const QMutexLocker lock(&mutex);
    QHash<QByteArray, QString>& forLocale = names[localeName];
    const auto found = forLocale.constFind(id);
    if (found != forLocale.cend())
        return *found;
    // Stored in lower case because `zones` compares it with a lower-case query.
    const QString name = zoneOf(id).displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale).toLower();
    forLocale.insert(id, name);
    return name;
}

} // namespace

namespace WhenTyping {

std::optional<QDateTime> day(const QString& text, const QDateTime& now, const Calendar& calendar)
{
    const QString typed = trimmedBlanks(text);
    if (typed.isEmpty())
        return std::nullopt;
    if (const EventPhrase phrase = EventPhrase::parse(typed, now, calendar); phrase.day)
        return calendar.startOfDay(*phrase.day);
    // A second try with "on" in front, for text the parser takes as a day only after that word.
    if (const EventPhrase phrase = EventPhrase::parse(u"on "_s + typed, now, calendar); phrase.day)
        return calendar.startOfDay(*phrase.day);

    const int nowYear = calendar.dateOf(now).year();
    const std::optional<ReadDay> read = readDayForm(typed, calendar.locale, nowYear);
    if (!read)
        return std::nullopt;
    if (read->hasYear)
        return calendar.startOfDay(read->date);
    const std::optional<QDateTime> thisYear = calendar.make(nowYear, read->date.month(), read->date.day());
    if (!thisYear)
        return std::nullopt;
    // A day typed without a year means the next one to come, today included. On 10 June 2025, 10
    // June stays in 2025 and 9 June moves to 2026.
    if (*thisYear < calendar.startOfDay(now))
        return calendar.make(nowYear + 1, read->date.month(), read->date.day());
    return thisYear;
}

std::optional<TypedClock> clock(const QString& text, const Calendar& calendar, const QDateTime& now)
{
    const QString typed = trimmedBlanks(text).toLower();
    if (typed.isEmpty())
        return std::nullopt;
    const EventPhrase phrase = EventPhrase::parse(u"at "_s + typed, now, calendar);
    if (phrase.from)
        return TypedClock { *phrase.from, phrase.timeZone };
    // The parser may file a single time as an end instead of a start; either one is the clock that
    // was typed.
    if (phrase.to)
        return TypedClock { *phrase.to, phrase.timeZone };

    // Reads three or four digits without a colon. The last two are the minutes, so "930" splits
    // into 9 and 30, and "1745" into 17 and 45.
    static const QRegularExpression digits = pattern(u"^(\\d{1,2})(\\d{2})\\s*(am|pm|a|p)?$"_s);
    const QRegularExpressionMatch m = digits.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = m.captured(1).toInt(&hourOk);
    const int minute = m.captured(2).toInt(&minuteOk);
    if (!hourOk || !minuteOk || minute >= 60)
        return std::nullopt;
    // Tries again as "9:30pm" for "930pm", so the parser settles the half of the day and any
    // suffix. The call goes no deeper than this, because text with a colon does not match the
    // digit pattern.
    if (auto colon = clock(QString::number(hour) + u':' + m.captured(2) + m.captured(3), calendar, now))
        return colon;
    if (hour > 23)
        return std::nullopt;
    // The third value is true for 0 and for 13 to 23, hours that a twelve-hour clock does not
    // show.
    return TypedClock { EventPhrase::Clock { hour, minute, hour > 12 || hour == 0 }, std::nullopt };
}

// Takes the date of `day` as `from` sees it and sets the clock time on that date in `in`. Minutes
// below 0 count as 0, and when the calendar cannot make the time, `day` itself is used.
QDateTime at(int minutes, const QDateTime& day, const Calendar& from, const Calendar& in)
{
    const int m = std::max(minutes, 0);
    const QDate date = from.dateOf(day);
    QDateTime made = in.at(date, QTime(m / 60 % 24, m % 60)).value_or(day);
    // Whole days are added as calendar days after the clock time is set. 1530 minutes are 01:30
    // (25 % 24 = 1, remainder 30) plus one day.
    if (m >= 1440)
        made = in.addDays(made, m / 1440).value_or(made);
    return made;
}

std::optional<TypedStart> start(
    const QString& text, const QDateTime& day, const Calendar& calendar, const QDateTime& now)
{
    const std::optional<TypedClock> typed = clock(text, calendar, now);
    if (!typed)
        return std::nullopt;
    const int minutes = EventPhrase::minutes(typed->clock, std::nullopt, 0).first;
    // The date still comes from the event's calendar; only the clock moves to the typed zone. 9:00
    // typed with the Tokyo zone on 10 March is 9:00 on 10 March in Tokyo.
    const Calendar zoned = typed->zone ? calendar.inZone(*typed->zone) : calendar;
    return TypedStart { at(minutes, day, calendar, zoned), typed->zone };
}

std::optional<QDateTime> end(
    const QString& text, const QDateTime& start, const Calendar& calendar, const QDateTime& now)
{
    const QString typed = trimmedBlanks(text).toLower();
    if (typed.isEmpty())
        return std::nullopt;
    // Durations are in seconds and may have a fraction, so they are rounded to whole milliseconds.
    // They are added as elapsed time, not as a change of clock reading.
    const auto plus = [&start](double seconds) { return start.addMSecs(qint64(std::llround(seconds * 1000))); };
    if (const EventPhrase phrase = EventPhrase::parse(typed, now, calendar);
        phrase.duration && !phrase.from && !phrase.to)
        return plus(*phrase.duration);
    const std::optional<TypedClock> typedClock = clock(typed, calendar, now);
    // The order decides what a bare number means. "930" reads as a clock, so it is an end time
    // even if "for 930" would parse as a duration.
    if (const EventPhrase phrase = EventPhrase::parse(u"for "_s + typed, now, calendar); phrase.duration && !typedClock)
        return plus(*phrase.duration);
    if (!typedClock)
        return std::nullopt;

    const QTime startTime = calendar.timeOf(start);
    const EventPhrase::Clock startClock { startTime.hour(), startTime.minute(), true };
    const std::optional<int> endMinutes
        = EventPhrase::minutes(startClock, typedClock->clock, startClock.minutes()).second;
    if (!endMinutes)
        return std::nullopt;
    // The minutes count from midnight of the start's day, so an end past midnight is 1440 or more
    // and `at` carries it over: 1500 is 01:00 on the next day.
    return at(*endMinutes, calendar.startOfDay(start), calendar, calendar);
}

std::optional<QTimeZone> zone(const QString& text, const Calendar& calendar, const QDateTime& now)
{
    const QString typed = trimmedBlanks(text);
    if (typed.isEmpty())
        return std::nullopt;
    if (zoneIdList().contains(typed.toUtf8()))
        return QTimeZone(typed.toUtf8());
    // The "at 9" gives the parser a clock time for the zone to follow; only the zone is used.
    if (const EventPhrase phrase = EventPhrase::parse(u"at 9 "_s + typed.toLower(), now, calendar); phrase.timeZone)
        return phrase.timeZone;
    const QList<QTimeZone> found = zones(typed, 30, calendar, now);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Results come in order of closeness: the zone the parser recognises, then cities that begin with
// the query, then looser matches. "pari" reaches Europe/Paris in the city pass, while "york" is
// inside a name and has to wait for the last one.
QList<QTimeZone> zones(const QString& text, int limit, const Calendar& calendar, const QDateTime& now)
{
    const QString query = trimmedBlanks(text).toLower();
    if (query.isEmpty())
        return common(calendar).mid(0, std::max(limit, 0));

    // Identifiers first, each kept at its first place, and zones made only for
    // those kept: making a zone is the slow part of a search.
    QList<QTimeZone> result;
    QSet<QByteArray> seen;
    const auto keep = [&](const QByteArray& id, const std::optional<QTimeZone>& zone = std::nullopt) {
        // The limit is tested here as well as in the loops, so a limit of 0 or less keeps nothing,
        // not even the parser's zone.
        if (result.size() >= limit || seen.contains(id))
            return;
        seen.insert(id);
        result.append(zone ? *zone : zoneOf(id));
    };
    if (const EventPhrase phrase = EventPhrase::parse(u"at 9 "_s + query, now, calendar); phrase.timeZone)
        keep(phrase.timeZone->id(), *phrase.timeZone);
    const QList<QByteArray>& ids = zoneIdList();
    const QStringList& cities = knownCities();
    const QStringList& lowerIds = knownLowerIds();
    const QString localeName = calendar.locale.name();
    for (qsizetype i = 0; i < ids.size() && result.size() < limit; ++i)
        if (cities[i].startsWith(query))
            keep(ids[i]);
    for (qsizetype i = 0; i < ids.size() && result.size() < limit; ++i) {
        if (seen.contains(ids[i]))
            continue;
        // The tests run from cheap to slow: the generic name is made only when neither city nor
        // identifier contains the query. The identifier test is what lets "america/" find
        // anything, since cities have lost that part.
        if (cities[i].contains(query) || lowerIds[i].contains(query)
            || genericName(ids[i], calendar.locale, localeName).contains(query))
            keep(ids[i]);
    }
    return result;
}

QList<QTimeZone> common(const Calendar& calendar)
{
    static const QList<QByteArray> wellKnown {
        "Europe/London",
        "Europe/Paris",
        "Europe/Berlin",
        "America/New_York",
        "America/Chicago",
        "America/Denver",
        "America/Los_Angeles",
        "America/Sao_Paulo",
        "Asia/Dubai",
        "Asia/Kolkata",
        "Asia/Singapore",
        "Asia/Tokyo",
        "Australia/Sydney",
        "Pacific/Auckland",
        "UTC",
    };
    QList<QTimeZone> result { calendar.zone };
    // Starts with the calendar's own zone, which heads the list and so must not appear again
    // further down. Identifiers that the system does not know are left out.
    QSet<QByteArray> seen { calendar.zone.id() };
    for (const QByteArray& id : wellKnown) {
        if (seen.contains(id) || !zoneIdList().contains(id))
            continue;
        seen.insert(id);
        result.append(zoneOf(id));
    }
    return result;
}

QString length(double seconds)
{
    // Rounding to minutes comes before the split into hours, so 3599 seconds give "1h" and not
    // "60min". 5400 seconds give "1h 30min", and 20 seconds give "0min".
    const qint64 m = std::llround(seconds / 60);
    if (m >= 60) {
        if (m % 60 == 0)
            return QString::number(m / 60) + u'h';
        return QString::number(m / 60) + u"h "_s + QString::number(m % 60) + u"min"_s;
    }
    return QString::number(m) + u"min"_s;
}

} // namespace WhenTyping
