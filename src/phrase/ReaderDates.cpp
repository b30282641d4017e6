// The phrase reader's dates and date ranges.
#include "phrase/Reader.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// With Unicode properties on, \d also matches digits outside ASCII, so a match does not promise
// that the text converts; callers still check the number.
QRegularExpression caseless(const QString& pattern)
{
    return QRegularExpression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// The suffix is optional, so the 14 in 14 march passes as an ordinal too. Whether the suffix suits
// the number is not checked.
const QRegularExpression& ordinalPattern()
{
    static const QRegularExpression pattern = caseless(u"^(\\d{1,2})(st|nd|rd|th)?$"_s);
    return pattern;
}

// The day comes first: 3/5 is 3 May.
const QRegularExpression& dayMonthPattern()
{
    static const QRegularExpression pattern = caseless(u"^(\\d{1,2})/(\\d{1,2})(?:/(\\d{2,4}))?$"_s);
    return pattern;
}

const QRegularExpression& isoDatePattern()
{
    static const QRegularExpression pattern = caseless(u"^(\\d{4})-(\\d{2})-(\\d{2})$"_s);
    return pattern;
}

bool isToday(const QString& w)
{
    return w == u"today"_s || w == u"tonight"_s || w == u"tdy"_s;
}

bool isTomorrow(const QString& w)
{
    return w == u"tomorrow"_s || w == u"tmrw"_s || w == u"tmr"_s || w == u"tomorow"_s || w == u"tmw"_s
        || w == u"2moro"_s;
}

bool isRangeSeparator(const QString& w)
{
    return w == u"to"_s || w == u"till"_s || w == u"til"_s || w == u"until"_s || w == u"through"_s || w == u"thru"_s
        || w == u"-"_s || w == u"\u2013"_s;
}

// A whole number that fits 64 bits.
std::optional<qint64> whole(double amount)
{
    // The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow. A fraction such
    // as 1.5 is refused, not rounded.
    if (!std::isfinite(amount) || amount != std::round(amount) || std::fabs(amount) >= 9.2e18)
        return std::nullopt;
    return qint64(amount);
}

// Empty text gives none, which is how a capture group that took no part, such as a missing year,
// comes out as no value.
std::optional<int> integer(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// The keys are lower case, so look words up by their lower-case form.
const QHash<QString, int>& Reader::months()
{
    static const QHash<QString, int> table {
        { u"jan"_s, 1 },
        { u"january"_s, 1 },
        { u"feb"_s, 2 },
        { u"february"_s, 2 },
        { u"mar"_s, 3 },
        { u"march"_s, 3 },
        { u"apr"_s, 4 },
        { u"april"_s, 4 },
        { u"may"_s, 5 },
        { u"jun"_s, 6 },
        { u"june"_s, 6 },
        { u"jul"_s, 7 },
        { u"july"_s, 7 },
        { u"aug"_s, 8 },
        { u"august"_s, 8 },
        { u"sep"_s, 9 },
        { u"sept"_s, 9 },
        { u"september"_s, 9 },
        { u"oct"_s, 10 },
        { u"october"_s, 10 },
        { u"nov"_s, 11 },
        { u"november"_s, 11 },
        { u"dec"_s, 12 },
        { u"december"_s, 12 },
    };
    return table;
}

std::optional<std::pair<int, bool>> Reader::weekday(const QString& word)
{
    // Walking the rows in order, a row's names before its plurals: the first entry for a word wins.
    static const QHash<QString, std::pair<int, bool>> table = [] {
        const QList<QStringList> rows {
            { u"sun"_s, u"sunday"_s },
            { u"mon"_s, u"monday"_s },
            { u"tue"_s, u"tues"_s, u"tuesday"_s },
            { u"wed"_s, u"weds"_s, u"wednesday"_s },
            { u"thu"_s, u"thur"_s, u"thurs"_s, u"thursday"_s },
            { u"fri"_s, u"friday"_s },
            { u"sat"_s, u"saturday"_s },
        };
        QHash<QString, std::pair<int, bool>> t;
        for (int row = 0; row < rows.size(); ++row) {
            for (const QString& name : rows[row])
                if (!t.contains(name))
                    t.insert(name, { row + 1, false });
            for (const QString& name : rows[row]) {
                const QString plural = name + u's';
                // The length test keeps suns, mons and sats from being plurals, as they have only
                // four letters. The lookup keeps thurs, already a name, from becoming the plural
                // of thur.
                if (plural.size() > 4 && !t.contains(plural))
                    t.insert(plural, { row + 1, true });
            }
        }
        return t;
    }();
    const auto found = table.constFind(word);
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

QDateTime Reader::today() const
{
    return m_today;
}

// Counts from today when no start is given. If the calendar cannot make the sum, the result is
// today, even when another start was passed.
QDateTime Reader::days(qint64 count, const std::optional<QDateTime>& from) const
{
    return m_cal.addDays(from.value_or(m_today), count).value_or(m_today);
}

// Without nextWeek this is the first such weekday from today on, today included. With it, the day
// lies in the week that begins next Monday, so Sunday is that week's last day.
QDateTime Reader::on(int weekday, bool nextWeek) const
{
    // Numbers run from 1 for Sunday. On a Wednesday (4), Friday (6) is 2 days ahead and Monday (2)
    // is (2 - 4 + 7) % 7 = 5 days ahead.
    const int f = m_cal.weekday(m_today);
    if (!nextWeek)
        return days((weekday - f + 7) % 7);
    // Days since Monday: Qt's day of the week counts from Monday.
    const QDateTime monday = days(7 - (Calendar::qtDayOfWeek(f) - 1));
    // On a Wednesday the next Monday is 7 - 2 = 5 days ahead, and Friday adds 4, so next friday is
    // 9 days ahead.
    return days(Calendar::qtDayOfWeek(weekday) - 1, monday);
}

// Checks 1 to 31 without knowing the month; whether the month has that day is left to the
// calendar.
std::optional<int> Reader::ordinal(const QString& word)
{
    const auto g = startsWithDigit(word) ? groups(ordinalPattern(), word) : std::nullopt;
    if (!g)
        return std::nullopt;
    const std::optional<int> day = integer(g->at(0));
    if (!day || *day < 1 || *day > 31)
        return std::nullopt;
    return day;
}

// Gives the number of words taken, 0 or 1, so that callers can add it unconditionally. The narrow
// range keeps a date from swallowing another number after it, such as the 10 in 5 march 10.
std::pair<int, std::optional<int>> Reader::yearAt(int i) const
{
    const std::optional<int> year = integer(lower(i));
    if (year && *year >= 2000 && *year <= 2100)
        return { 1, year };
    return { 0, std::nullopt };
}

QDateTime Reader::calendarDate(qint64 day, qint64 month, std::optional<qint64> year) const
{
    const qint64 y = year.value_or(m_cal.dateOf(m_today).year());
    const std::optional<QDateTime> made = m_cal.make(y, month, day);
    // A date the calendar cannot make becomes today; the caller still counts its words as read.
    if (!made)
        return m_today;
    // Without a year the date is the next one to come, today included. If next year's date cannot
    // be made, this year's is kept. A typed year is taken as it stands, even in the past.
    if (!year && *made < m_today)
        return m_cal.make(y + 1, month, day).value_or(*made);
    return *made;
}

std::optional<Reader::DateReading> Reader::dateAt(int i) const
{
    const DateLead at = dateLead(i);
    if (const std::optional<DateReading> named = namedDay(at))
        return named;
    if (const std::optional<DateReading> near = thisOrNext(at))
        return near;
    // *weekend* alone: the coming Saturday.
    if (at.w == u"weekend"_s)
        return at.finish(1, on(7, false));
    // Plurals such as fridays are passed over here, as they do not name a single day.
    if (const auto day = weekday(at.w); day && !day->second)
        return weekdayDate(at, day->first);
    // Amounts: *in 3 days*, *2 weeks from now*.
    if (const std::optional<AmountAhead> ahead = amountAhead(at))
        return dayAhead(at, *ahead);
    // Reached only when no amount was read: once there is one, the result of dayAhead is final,
    // even if it is none.
    if (const std::optional<DateReading> dated = ordinalDate(at))
        return dated;
    if (const std::optional<DateReading> dated = monthDate(at))
        return dated;
    return numericDate(at);
}

Reader::DateLead Reader::dateLead(int i) const
{
    int p = i;
    // No bounds check is needed, because lower() gives an empty string past the last word. The
    // order is fixed: on may come before the, not after it.
    if (lower(p) == u"on"_s)
        ++p;
    bool the = false;
    if (lower(p) == u"the"_s) {
        ++p;
        the = true;
    }
    // The two words are held as references, so a DateLead must not outlive the reader's words.
    return DateLead { i, p, the, lower(p), lower(p + 1) };
}

std::optional<Reader::DateReading> Reader::namedDay(const DateLead& at) const
{
    if (!at.the) {
        if (isToday(at.w))
            return at.finish(1, m_today);
        if (isTomorrow(at.w))
            return at.finish(1, days(1));
    }
    // This form is allowed after the. In on the day after tomorrow, finish adds the two lead words
    // to these three and the reading takes five.
    if (at.w == u"day"_s && at.x == u"after"_s && lower(at.p + 2) == u"tomorrow"_s)
        return at.finish(3, days(2));
    return std::nullopt;
}

std::optional<Reader::DateReading> Reader::thisOrNext(const DateLead& at) const
{
    if (at.w != u"next"_s && at.w != u"this"_s)
        return std::nullopt;
    const QString& x = at.x;
    const bool next = at.w == u"next"_s;
    // The plural flag is ignored here. A weekday after this may be today; after next it lies in
    // the week that starts next Monday.
    if (const auto day = weekday(x))
        return at.finish(2, on(day->first, next));
    // Next week stands for its Monday, weekday number 2.
    if (next && x == u"week"_s)
        return at.finish(2, on(2, true));
    // A weekend stands for its Saturday. On a Sunday, this weekend is therefore the Saturday six
    // days ahead.
    if (!next && x == u"weekend"_s)
        return at.finish(2, on(7, false));
    if (next && x == u"weekend"_s)
        return at.finish(2, on(7, true));
    // Going back to the 1st before adding a month avoids short months: from 31 January the result
    // is 1 February.
    if (next && x == u"month"_s) {
        const QDate date = m_cal.dateOf(m_today);
        const QDateTime first = m_cal.make(date.year(), date.month(), 1).value_or(m_today);
        return at.finish(2, m_cal.addMonths(first, 1).value_or(m_today));
    }
    if (next && x == u"year"_s) {
        const QDateTime first = m_cal.make(m_cal.dateOf(m_today).year(), 1, 1).value_or(m_today);
        return at.finish(2, m_cal.addYears(first, 1).value_or(m_today));
    }
    // The words this week, this month and this year end up here without a reading.
    return std::nullopt;
}

Reader::DateReading Reader::weekdayDate(const DateLead& at, int weekday) const
{
    const QString& x = at.x;
    if (x == u"next"_s)
        return at.finish(2, on(weekday, true));
    // When no whole number of weeks follows in, the reading goes on, and friday in paris still
    // gives friday.
    if (x == u"in"_s)
        if (const std::optional<DateReading> later = weekdayInWeeks(at, weekday))
            return *later;
    // On a Wednesday, friday week is 2 + 7 = 9 days ahead. On a Friday, today is passed over
    // first, which gives 7 + 7 = 14.
    if (x == u"week"_s) {
        const QDateTime d = on(weekday, false);
        const QDateTime base = d == m_today ? days(7) : d;
        return at.finish(2, days(7, base));
    }
    // A weekday and a date: *friday 14 march*, *friday 3/5*.
    if (const std::optional<DateReading> r = dateAt(at.p + 1); r && (ordinal(x) || x.contains(u'/')))
        return at.upTo(at.p + 1 + r->count, r->day);
    // A date after the weekday is joined to it only when the next word is an ordinal or holds a
    // slash. In friday march 14 it is neither, so friday is read alone and march 14 is left to a
    // match of its own.
    return at.finish(1, on(weekday, false));
}

std::optional<Reader::DateReading> Reader::weekdayInWeeks(const DateLead& at, int weekday) const
{
    const std::optional<Amount> q = quantity(at.p + 2, true);
    const std::optional<qint64> weeks = q && q->unit == Unit::week ? whole(q->amount) : std::nullopt;
    // Keeps the multiplication by 7 below from overflowing.
    if (!weeks || *weeks >= std::numeric_limits<qint64>::max() / 7 || *weeks <= std::numeric_limits<qint64>::min() / 7)
        return std::nullopt;
    int k = at.p + 2 + q->count;
    if (lower(k) == u"time"_s || lower(k) == u"later"_s)
        ++k;
    // Goes that many weeks ahead, back to the Monday of that week, then on to the weekday. On a
    // Wednesday, friday in 2 weeks is 14 - 2 + 4 = 16 days ahead.
    const QDateTime b = days(7 * *weeks);
    const QDateTime monday = days(-(Calendar::qtDayOfWeek(m_cal.weekday(b)) - 1), b);
    return at.upTo(k, days(Calendar::qtDayOfWeek(weekday) - 1, monday));
}

std::optional<Reader::AmountAhead> Reader::amountAhead(const DateLead& at) const
{
    const bool in = at.w == u"in"_s && !at.the;
    const int j = in ? at.p + 1 : at.p;
    // An article counts as an amount only after in: in a week is a date, a week alone is not.
    const std::optional<Amount> q = quantity(j, in);
    // Minutes and hours do not move the day, so they are no date.
    if (!q || q->unit == Unit::minute || q->unit == Unit::hour)
        return std::nullopt;
    const std::optional<qint64> count = whole(q->amount);
    if (!count)
        return std::nullopt;
    int k = j + q->count;
    // The trailer is optional: 3 days alone also reads as three days ahead.
    if (lower(k) == u"from"_s && (lower(k + 1) == u"now"_s || lower(k + 1) == u"today"_s))
        k += 2;
    else if (lower(k) == u"time"_s || lower(k) == u"later"_s)
        k += 1;
    return AmountAhead { k, q->unit, *count };
}

std::optional<Reader::DateReading> Reader::dayAhead(const DateLead& at, const AmountAhead& ahead) const
{
    const qint64 count = ahead.count;
    std::optional<QDateTime> day;
    switch (ahead.unit) {
    case Unit::day:
        day = m_cal.addDays(m_today, count);
        break;
    case Unit::week:
        // Unlike a failed calendar sum, which becomes today at the end, a week count too large to
        // multiply by 7 gives no reading.
        if (count >= std::numeric_limits<qint64>::max() / 7 || count <= std::numeric_limits<qint64>::min() / 7)
            return std::nullopt;
        day = m_cal.addDays(m_today, 7 * count);
        break;
    case Unit::month:
        day = m_cal.addMonths(m_today, count);
        break;
    case Unit::year:
        day = m_cal.addYears(m_today, count);
        break;
    // Minutes and hours do not get this far, as amountAhead refuses them.
    default:
        break;
    }
    return at.upTo(ahead.end, day.value_or(m_today));
}

std::optional<Reader::DateReading> Reader::ordinalDate(const DateLead& at) const
{
    const std::optional<int> d = ordinal(at.w);
    if (!d)
        return std::nullopt;
    // The word of is counted only if a month follows; otherwise the reading falls back to the
    // number alone, and only after the.
    int k = at.p + 1;
    if (lower(k) == u"of"_s)
        ++k;
    if (const auto month = months().constFind(lower(k)); month != months().cend()) {
        // In 5th of march 2026 the month is two words after the number and the year adds one, so
        // four words are taken.
        const auto [yc, year] = yearAt(k + 1);
        return at.upTo(k + 1 + yc, calendarDate(*d, *month, year));
    }
    // *the 10th*: the 10th of this month, or of the next once it has passed.
    if (at.the) {
        const QDate date = m_cal.dateOf(m_today);
        // If this month has no such day, today stands in. A day already past moves on by one
        // month, while today itself stays.
        QDateTime day = m_cal.make(date.year(), date.month(), *d).value_or(m_today);
        if (day < m_today)
            day = m_cal.addMonths(day, 1).value_or(day);
        return at.finish(1, day);
    }
    return std::nullopt;
}

std::optional<Reader::DateReading> Reader::monthDate(const DateLead& at) const
{
    const auto month = months().constFind(at.w);
    if (month == months().cend())
        return std::nullopt;
    // A month name needs a day after it, so may or march as an ordinary word is not a date.
    const std::optional<int> d = ordinal(at.x);
    if (!d)
        return std::nullopt;
    const auto [yc, year] = yearAt(at.p + 2);
    return at.finish(2 + yc, calendarDate(*d, *month, year));
}

std::optional<Reader::DateReading> Reader::numericDate(const DateLead& at) const
{
    const QString& w = at.w;
    if (!startsWithDigit(w))
        return std::nullopt;
    if (const auto g = w.contains(u'/') ? groups(dayMonthPattern(), w) : std::nullopt) {
        const std::optional<int> a = integer(g->at(0));
        const std::optional<int> b = integer(g->at(1));
        // A second number outside 1 to 12 means this is no day and month, so 3/14 is not read
        // here.
        if (a && b && *b >= 1 && *b <= 12) {
            std::optional<qint64> year = integer(g->at(2));
            // Two-digit years are this century's.
            if (year && *year < 100)
                *year += 2000;
            return at.finish(1, calendarDate(*a, *b, year));
        }
    }
    if (const auto g = w.contains(u'-') ? groups(isoDatePattern(), w) : std::nullopt) {
        const std::optional<int> y = integer(g->at(0));
        const std::optional<int> m = integer(g->at(1));
        const std::optional<int> d = integer(g->at(2));
        // The year is always given in this form, so a past date stays in the past.
        if (y && m && d)
            return at.finish(1, calendarDate(*d, *m, *y));
    }
    return std::nullopt;
}

std::optional<Reader::Match> Reader::date(int i) const
{
    const std::optional<DateReading> r = dateAt(i);
    if (!r)
        return std::nullopt;
    // The day is copied into the function, which may run after this reading is gone.
    const QDateTime day = r->day;
    return Match { r->count, EventPhrase::Kind::date, false, {}, [day](EventPhrase& p) { p.day = day; } };
}

std::optional<Reader::Match> Reader::dateRange(int i) const
{
    // The word from is skipped but still counted, because the match length is measured from i.
    const int j = lower(i) == u"from"_s ? i + 1 : i;
    const std::optional<DateReading> first = dateAt(j);
    if (!first)
        return std::nullopt;
    const int k = j + first->count;
    // Without both a separator and a second date there is no range. In friday to 5pm the first day
    // is then left to the plain date matcher.
    if (!isRangeSeparator(lower(k)))
        return std::nullopt;
    const std::optional<DateReading> second = dateAt(k + 1);
    if (!second)
        return std::nullopt;
    QDateTime end = second->day;
    if (end < first->day) {
        // The first day of the end's weekly series that is not before the start.
        const qint64 weeks = (m_cal.daysBetween(end, first->day) + 6) / 7;
        // The division rounds up to whole weeks. On a Wednesday, next friday to monday reads as
        // days 9 and 5; the gap of 4 gives (4 + 6) / 7 = 1 week, and the end moves to day 12.
        end = m_cal.addDays(end, 7 * weeks).value_or(first->day);
        // Covers a sum that still falls short of the start. A step the calendar cannot make gives
        // the start day itself, which ends the loop.
        while (end < first->day)
            end = m_cal.addDays(end, 7).value_or(first->day);
    }
    const QDateTime start = first->day;
    return Match { k + 1 + second->count - i, EventPhrase::Kind::date, false, {}, [start, end](EventPhrase& p) {
                      p.day = start;
                      p.endDay = end;
                  } };
}
