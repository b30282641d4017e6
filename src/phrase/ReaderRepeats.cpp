// The phrase reader's all-day words, reminders, repeats with their exclusions and ends, and video calls.
#include "phrase/Reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Kind = EventPhrase::Kind;

// The whole part of an amount as an int; none when it does not fit.
std::optional<int> truncated(double amount)
{
    const double whole = std::trunc(amount);
    // The range is tested before the cast, since converting a double that does not fit in an int
    // is undefined. Truncation goes towards zero, so 1.9 becomes 1.
    if (!std::isfinite(whole) || whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(whole);
}

bool isReminderNoun(const QString& w)
{
    return w == u"reminder"_s || w == u"alert"_s || w == u"notification"_s;
}

bool isBeforeWord(const QString& w)
{
    return w == u"before"_s || w == u"beforehand"_s || w == u"earlier"_s || w == u"prior"_s || w == u"ahead"_s;
}

bool isOneWordVideo(const QString& w)
{
    return w == u"gmeet"_s || w == u"g-meet"_s || w == u"googlemeet"_s || w == u"videocall"_s || w == u"videochat"_s
        || w == u"video-call"_s || w == u"video-chat"_s;
}

bool isTwoWordVideo(const QString& a, const QString& b)
{
    return (a == u"google"_s && (b == u"meet"_s || b == u"hangout"_s)) || (a == u"meet"_s && b == u"link"_s)
        || (a == u"video"_s && (b == u"chat"_s || b == u"call"_s || b == u"link"_s));
}

bool isExclusionWord(const QString& w)
{
    return w == u"but"_s || w == u"except"_s || w == u"excluding"_s || w == u"not"_s || w == u"bar"_s;
}

bool isCountWord(const QString& w)
{
    return w == u"times"_s || w == u"occurrences"_s || w == u"sessions"_s || w == u"x"_s;
}

bool isConnector(const QString& w)
{
    return w == u"and"_s || w == u"&"_s || w == u"or"_s;
}

// Zero marks a unit that has no fixed length in minutes, month or year, and reminder() takes it as
// a refusal.
int reminderMinutes(Reader::Unit unit)
{
    switch (unit) {
    case Reader::Unit::minute:
        return 1;
    case Reader::Unit::hour:
        return 60;
    case Reader::Unit::day:
        return 1440;
    case Reader::Unit::week:
        return 10080;
    default:
        return 0;
    }
}

// Minutes and hours have no frequency here. repeating() then goes on to try weekdays and period
// words.
std::optional<QString> frequency(Reader::Unit unit)
{
    switch (unit) {
    case Reader::Unit::day:
        return u"DAILY"_s;
    case Reader::Unit::week:
        return u"WEEKLY"_s;
    case Reader::Unit::month:
        return u"MONTHLY"_s;
    case Reader::Unit::year:
        return u"YEARLY"_s;
    default:
        return std::nullopt;
    }
}

const QStringList& weekendCodes()
{
    static const QStringList codes { u"SA"_s, u"SU"_s };
    return codes;
}

// Covers repeats said in a single word without "every". The second value is the interval, so
// "fortnightly" and "biweekly" are weekly with interval 2.
std::optional<EventPhrase::Repeat> adverb(const QString& w)
{
    using R = EventPhrase::Repeat;
    if (w == u"everyday"_s || w == u"daily"_s)
        return R { u"DAILY"_s };
    if (w == u"weekdays"_s || w == u"workdays"_s)
        return R { u"WEEKLY"_s, 1, Reader::weekdayCodes() };
    if (w == u"weekends"_s)
        return R { u"WEEKLY"_s, 1, weekendCodes() };
    if (w == u"weekly"_s)
        return R { u"WEEKLY"_s };
    if (w == u"fortnightly"_s || w == u"biweekly"_s)
        return R { u"WEEKLY"_s, 2 };
    if (w == u"monthly"_s)
        return R { u"MONTHLY"_s };
    if (w == u"yearly"_s || w == u"annually"_s)
        return R { u"YEARLY"_s };
    return std::nullopt;
}

// Handles the unit word that follows "every" or "every other" without a number. "every other
// weekend" arrives with interval 2 and becomes weekly, interval 2, on SA and SU. Numbered forms
// such as "every 3 days" are read by quantity() before this is reached.
std::optional<EventPhrase::Repeat> period(const QString& w, int interval)
{
    using R = EventPhrase::Repeat;
    if (w == u"day"_s)
        return R { u"DAILY"_s, interval };
    if (w == u"weekday"_s || w == u"weekdays"_s || w == u"workday"_s || w == u"workdays"_s)
        return R { u"WEEKLY"_s, interval, Reader::weekdayCodes() };
    if (w == u"weekend"_s || w == u"weekends"_s)
        return R { u"WEEKLY"_s, interval, weekendCodes() };
    if (w == u"week"_s)
        return R { u"WEEKLY"_s, interval };
    if (w == u"month"_s)
        return R { u"MONTHLY"_s, interval };
    if (w == u"year"_s)
        return R { u"YEARLY"_s, interval };
    return std::nullopt;
}

// The days that a group word after an exclusion names: *except weekends* leaves the weekdays.
std::optional<QStringList> excludedGroup(const QString& w)
{
    if (w == u"weekend"_s || w == u"weekends"_s)
        return weekendCodes();
    if (w == u"weekday"_s || w == u"weekdays"_s || w == u"workday"_s || w == u"workdays"_s)
        return Reader::weekdayCodes();
    return std::nullopt;
}

// The days of `repeat` without `excluded`: a daily or day-listing repeat becomes a weekly one on
// the days left. False, and the repeat unchanged, when it names no days to leave out from.
bool excludeDays(EventPhrase::Repeat& repeat, const QStringList& excluded)
{
    QStringList base = repeat.byDay;
    // A daily repeat lists no days, so all seven stand in for it: "daily except weekends" leaves
    // MO to FR. A plain weekly or monthly repeat has no list to reduce and is refused before
    // anything is changed.
    if (base.isEmpty() && repeat.freq == u"DAILY"_s)
        base = Reader::allCodes();
    if (base.isEmpty())
        return false;
    QStringList left;
    for (const QString& code : std::as_const(base))
        if (!excluded.contains(code))
            left.append(code);
    repeat.freq = u"WEEKLY"_s;
    repeat.byDay = left;
    return true;
}

} // namespace

// The order is Monday first, and excludeDays() keeps the order of the list it starts from.
const QStringList& Reader::weekdayCodes()
{
    static const QStringList codes { u"MO"_s, u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s };
    return codes;
}

const QStringList& Reader::allCodes()
{
    static const QStringList codes { u"MO"_s, u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s, u"SA"_s, u"SU"_s };
    return codes;
}

std::optional<Reader::Match> Reader::allDay(int i) const
{
    // The count is both the result of the test and the number of words used: one for "all-day",
    // two for "all day" or "whole day".
    int count = 0;
    if (lower(i) == u"allday"_s || lower(i) == u"all-day"_s)
        count = 1;
    else if ((lower(i) == u"all"_s || lower(i) == u"whole"_s) && lower(i + 1) == u"day"_s)
        count = 2;
    if (count == 0)
        return std::nullopt;
    return Match { count, Kind::allDay, false, {}, [](EventPhrase& p) { p.allDay = true; } };
}

std::optional<Reader::Match> Reader::reminder(int i) const
{
    // Either an opening, "remind me" or a noun such as "alert", or a closing word such as "before"
    // must mark the amount as a reminder. With neither, "30 minutes" is refused, so that a plain
    // duration is not taken for one.
    int j = i;
    bool introduced = false;
    if ((lower(i) == u"remind"_s || lower(i) == u"notify"_s) && lower(i + 1) == u"me"_s) {
        j = i + 2;
        introduced = true;
    } else if (isReminderNoun(lower(i))) {
        j = i + 1;
        introduced = true;
    }
    const std::optional<Amount> q = quantity(j);
    if (!q)
        return std::nullopt;
    const int k = j + q->count;
    int end = k;
    // The closing word is optional after an opening, but is counted when present. "remind me 2
    // hours before" has j = 2 and k = 4, ends at 5, and gives 120 minutes.
    if (isBeforeWord(lower(k)))
        end = k + 1;
    else if (!introduced)
        return std::nullopt;
    const int factor = reminderMinutes(q->unit);
    if (factor == 0)
        return std::nullopt;
    // Multiplying before truncating keeps fractions of larger units: 1.5 hours is 90 minutes, not
    // 60.
    const std::optional<int> minutes = truncated(q->amount * factor);
    if (!minutes)
        return std::nullopt;
    const int value = *minutes;
    return Match { end - i, Kind::reminder, false, {}, [value](EventPhrase& p) {
                      // The check runs when the match is applied, so it also catches a value added
                      // by an earlier reminder in the same phrase.
                      if (!p.reminders.contains(value))
                          p.reminders.append(value);
                  } };
}

std::optional<Reader::Match> Reader::video(int i) const
{
    const QString& w = lower(i);
    const bool preposition = w == u"on"_s || w == u"via"_s || w == u"over"_s || w == u"by"_s;
    // A preposition is part of the match only if a video phrase follows it. "on google meet"
    // counts 1 + 2 = 3 words.
    const int j = preposition ? i + 1 : i;
    const QString& a = lower(j);
    const QString& b = lower(j + 1);
    const int count = isOneWordVideo(a) ? 1 : isTwoWordVideo(a, b) ? 2 : 0;
    const auto wanted = [](EventPhrase& p) { p.meet = true; };
    if (count > 0)
        return Match { j - i + count, Kind::video, false, {}, wanted };
    // These words are accepted only on their own, without a preposition, and the match sets the
    // third field to true, unlike the explicit forms above.
    if (!preposition && (a == u"call"_s || a == u"chat"_s || a == u"facetime"_s))
        return Match { 1, Kind::video, true, {}, wanted };
    return std::nullopt;
}

std::optional<Reader::Weekdays> Reader::weekdays(int i) const
{
    QStringList codes;
    int k = i;
    // The day number is 1-based, hence the - 1 for the code list. A connector is stepped over only
    // when another day follows: "monday and tuesday" takes three words, "monday and lunch" only
    // one. Days may also follow each other with no connector.
    while (const auto day = weekday(lower(k))) {
        codes.append(EventPhrase::codes().at(day->first - 1));
        ++k;
        if (isConnector(lower(k)) && weekday(lower(k + 1)))
            ++k;
    }
    if (codes.isEmpty())
        return std::nullopt;
    return Weekdays { k - i, codes };
}

std::optional<Reader::Match> Reader::repeating(int i) const
{
    int j = i;
    std::optional<EventPhrase::Repeat> repeat;
    const QString& s = lower(i);

    if (s == u"every"_s || s == u"each"_s) {
        j = i + 1;
        int n = 1;
        if (lower(i + 1) == u"other"_s) {
            n = 2;
            j = i + 2;
        }
        // Articles are turned off, so "a" and "an" do not count as the number 1 after "every".
        // "every fortnight" comes through here too, as 2 weeks in one word.
        const std::optional<Amount> q = quantity(j, false);
        const std::optional<QString> freq = q ? frequency(q->unit) : std::nullopt;
        const std::optional<int> every = q ? truncated(q->amount) : std::nullopt;
        // The division keeps *every * n within an int. "every other 2 weeks" gives 2 * 2 = 4.
        if (freq && every && (*every == 0 || std::abs(*every) <= std::numeric_limits<int>::max() / n)) {
            repeat = EventPhrase::Repeat { *freq, *every * n };
            j += q->count;
        } else if (freq) {
            // The words were clearly an amount with a usable unit, but the number does not fit, so
            // the phrase is refused instead of being tried as days or a period.
            return std::nullopt;
        } else if (const std::optional<Weekdays> days = weekdays(j)) {
            // The interval applies to the weeks, so "every other monday" is weekly with interval 2
            // on MO.
            repeat = EventPhrase::Repeat { u"WEEKLY"_s, n, days->codes };
            j += days->count;
        } else if ((repeat = period(lower(j), n))) {
            j += 1;
        } else {
            return std::nullopt;
        }
    } else {
        // A leading "on" is allowed, as in "on weekdays", and counts as part of the match.
        if (s == u"on"_s)
            j = i + 1;
        if ((repeat = adverb(lower(j)))) {
            j += 1;
        } else if (const std::optional<Weekdays> days = weekdays(j); days && weekday(lower(j))->second) {
            repeat = EventPhrase::Repeat { u"WEEKLY"_s, 1, days->codes };
            j += days->count;
        } else {
            return std::nullopt;
        }
    }

    // Exclusion right after the repeat: *daily except saturday and sunday*, *every day but weekends*.
    if (const std::optional<Weekdays> excluded = excludedAt(j); excluded && excludeDays(*repeat, excluded->codes))
        j += excluded->count;

    // The end is read after any exclusion, so "daily except sunday until" and a date is one match.
    // It changes the local repeat, which must therefore be copied only afterwards.
    if (const std::optional<RepeatEnd> end = repeatEnd(j)) {
        end->end(*repeat);
        j += end->count;
    }
    const EventPhrase::Repeat result = *repeat;
    return Match { j - i, Kind::repeating, false, {}, [result](EventPhrase& p) { p.repeating = result; } };
}

std::optional<Reader::Weekdays> Reader::excludedAt(int i) const
{
    int k = i;
    if (isExclusionWord(lower(i)))
        k = i + 1;
    else if (lower(i) == u"apart"_s && lower(i + 1) == u"from"_s)
        k = i + 2;
    // An unmoved k means there was no exclusion word. Without this return, a plain "monday" would
    // pass as an exclusion.
    if (k == i)
        return std::nullopt;
    if (lower(k) == u"on"_s)
        ++k;
    // The returned count covers the lead words as well: "except on sunday" has k = 2 and one day,
    // so 3 words.
    if (const std::optional<Weekdays> days = weekdays(k))
        return Weekdays { k - i + days->count, days->codes };
    if (const std::optional<QStringList> group = excludedGroup(lower(k)))
        return Weekdays { k - i + 1, *group };
    return std::nullopt;
}

std::optional<Reader::Match> Reader::exclusion(int i) const
{
    const std::optional<Weekdays> excluded = excludedAt(i);
    if (!excluded)
        return std::nullopt;
    // Only beside a repeat that has days to leave out; otherwise the words are read as they would be
    // without the exclusion word (*weekly except mondays* repeats on Mondays).
    if (!m_dayRepeats) {
        // Where a repeat with days to leave out starts; found once per reading.
        m_dayRepeats.emplace();
        // Each word is tried as the start of a repeat. The repeat is applied to a scratch phrase
        // and asked, with an empty exclusion list, whether it has days at all. The list was
        // created before this loop, so an empty result is remembered too and the search does not
        // run again.
        for (int k = 0; k < n(); ++k) {
            if (const std::optional<Match> m = repeating(k)) {
                EventPhrase probe;
                m->apply(probe);
                if (probe.repeating && excludeDays(*probe.repeating, {}))
                    m_dayRepeats->append(k);
            }
        }
    }
    // The repeat must start outside the words of the exclusion itself. In "except mondays" the day
    // name can read as a repeat on its own, and it must not justify the exclusion it belongs to.
    const bool found = std::any_of(
        m_dayRepeats->cbegin(), m_dayRepeats->cend(), [&](int k) { return k < i || k >= i + excluded->count; });
    if (!found)
        return std::nullopt;
    const QStringList codes = excluded->codes;
    // The phrase is left alone by the first function. The days are taken out by the second, which
    // needs the finished repeat, since that repeat may stand before or after the exclusion.
    return Match { excluded->count, Kind::repeating, false, {}, [](EventPhrase&) {},
        [codes](EventPhrase::Repeat& repeat) { excludeDays(repeat, codes); } };
}

std::optional<Reader::RepeatEnd> Reader::repeatEnd(int i) const
{
    const QString& s = lower(i);
    if (s == u"until"_s || s == u"till"_s || s == u"til"_s || s == u"ending"_s) {
        const std::optional<DateReading> r = dateAt(i + 1);
        if (!r)
            return std::nullopt;
        const QDateTime day = r->day;
        // The extra 1 is the lead word, which dateAt() did not see.
        return RepeatEnd { r->count + 1, [day](EventPhrase::Repeat& repeat) { repeat.until = day; } };
    }
    const bool forRead = s == u"for"_s;
    const int k = forRead ? i + 1 : i;
    // "for" is optional before a count, so "10 times" takes two words and "for 10 times" three.
    if (const std::optional<double> n = number(lower(k), false); n && isCountWord(lower(k + 1))) {
        const std::optional<int> count = truncated(*n);
        if (!count)
            return std::nullopt;
        const int value = *count;
        return RepeatEnd { k + 2 - i, [value](EventPhrase::Repeat& repeat) { repeat.count = value; } };
    }
    if (!forRead)
        return std::nullopt;
    const std::optional<Amount> q = quantity(k);
    // Only days and longer units can end a repeat. "for 2 hours" is refused here.
    if (!q || q->unit == Unit::minute || q->unit == Unit::hour)
        return std::nullopt;
    const std::optional<int> a = truncated(q->amount);
    if (!a)
        return std::nullopt;
    DateComponents lasts;
    switch (q->unit) {
    case Unit::day:
        lasts.day = *a;
        break;
    case Unit::week:
        // The product is widened to 64 bits, because seven times a large int would overflow. "for
        // 6 weeks" becomes 42 days.
        lasts.day = 7 * qint64(*a);
        break;
    case Unit::month:
        lasts.month = *a;
        break;
    // Only the year reaches this case, as minutes and hours were refused above.
    default:
        lasts.year = *a;
        break;
    }
    return RepeatEnd { k + q->count - i, [lasts](EventPhrase::Repeat& repeat) { repeat.lasts = lasts; } };
}
