// The phrase reader's clock times and durations.
#include "phrase/Reader.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The groups are the hour, the minutes and the half of the day. The anchors make the whole word
// match, so 9, 9.30, 9:30pm and 9p fit but 9:3 does not.
const QRegularExpression& clockPattern()
{
    static const QRegularExpression pattern(u"^(\\d{1,2})(?:[:.](\\d{2}))?(am|pm|a\\.m\\.|p\\.m\\.|a|p)?$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isRangeWord(const QString& w)
{
    return w == u"-"_s || w == u"\u2013"_s || w == u"to"_s || w == u"till"_s || w == u"til"_s || w == u"until"_s
        || w == u"through"_s || w == u"thru"_s;
}

bool isStartWord(const QString& w)
{
    return w == u"at"_s || w == u"@"_s || w == u"from"_s || w == u"starting"_s || w == u"starts"_s || w == u"start"_s;
}

bool isHalfOfDayWord(const QString& w)
{
    return w == u"am"_s || w == u"pm"_s || w == u"a.m."_s || w == u"p.m."_s;
}

bool allLetters(const QString& text)
{
    for (QChar c : text)
        if (!c.isLetter())
            return false;
    return true;
}

} // namespace

std::optional<Reader::ClockReading> Reader::clockAt(int i) const
{
    using Clock = EventPhrase::Clock;
    const QString& s = lower(i);
    if (s == u"noon"_s || s == u"midday"_s)
        return ClockReading { Clock { 12, 0, true }, 1, false };
    if (s == u"midnight"_s)
        return ClockReading { Clock { 0, 0, true }, 1, false };

    const auto g = startsWithDigit(s) ? groups(clockPattern(), s) : std::nullopt;
    if (!g)
        return std::nullopt;
    bool ok = false;
    const int h = g->at(0).toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Without minutes, ok still holds the hour's result and the minutes are 0. A word such as 9:75
    // is no clock time.
    const int m = g->at(1).isEmpty() ? 0 : g->at(1).toInt(&ok);
    if (!ok || m >= 60)
        return std::nullopt;

    QChar letter;
    int count = 1;
    if (!g->at(2).isEmpty()) {
        letter = g->at(2).front();
    } else if (isHalfOfDayWord(lower(i + 1))) {
        letter = lower(i + 1).front();
        count = 2;
    }
    if (!letter.isNull()) {
        // A marked hour must be 1 to 12, so 13pm is refused outright and not read as 13:00.
        if (h < 1 || h > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12am gives 0, 12pm
        // gives 12 and 3pm gives 15.
        const int hour = letter == u'p' ? h % 12 + 12 : h % 12;
        return ClockReading { Clock { hour, m, true }, count, false };
    }
    if (h > 23)
        return std::nullopt;
    // An hour of 13 or more, an hour of 0 or a leading zero points to the 24-hour clock: 09 and 17
    // set this, 9 does not.
    const bool fixed = h >= 13 || h == 0 || g->at(0).startsWith(u'0');
    return ClockReading { Clock { h, m, fixed }, 1, g->at(1).isEmpty() };
}

// Tells a quantity from an hour, so that the 3 in 3 days, 3 march or 3 people is not taken for
// three o'clock.
bool Reader::countsSomething(int i) const
{
    const QString& w = lower(i);
    return unit(w).has_value() || months().contains(w) || w == u"times"_s || w == u"before"_s || w == u"people"_s
        || w == u"x"_s;
}

std::optional<Reader::Match> Reader::time(int i) const
{
    const QString& s = lower(i);
    int j = i;
    bool introduced = false;
    bool endOnly = false;
    if (isStartWord(s)) {
        j = i + 1;
        introduced = true;
    } else if (isRangeWord(s)) {
        // A range word before the first clock time makes that time the end: until 5 sets no start.
        j = i + 1;
        introduced = true;
        endOnly = true;
    }

    const std::optional<ClockReading> first = clockAt(j);
    if (!first)
        return std::nullopt;
    if (first->bare && countsSomething(j + first->count))
        return std::nullopt;

    int end = j + first->count;
    std::optional<EventPhrase::Clock> second;
    if (!endOnly) {
        // The second time gets the same quantity test as the first. In at 9 to 5 people the match
        // stops after 9 and leaves the rest unread.
        const auto counted = [this](const ClockReading& c, int at) { return c.bare && countsSomething(at + c.count); };
        if (isRangeWord(lower(end))) {
            if (const auto c = clockAt(end + 1); c && !counted(*c, end + 1)) {
                second = c->clock;
                end = end + 1 + c->count;
            }
        } else if (const auto c = clockAt(end); c && !counted(*c, end) && (first->bare || !c->bare)) {
            // Two times side by side also make a range, but a plain hour may not follow a fuller
            // time: 9:30 10:15 pairs up, while 9:30 10 leaves the 10 alone.
            second = c->clock;
            end = end + c->count;
        }
    }

    // A lone hour number needs a lead word or a partner; otherwise every stray 9 in a title would
    // become a time.
    if (first->bare && !introduced && !second)
        return std::nullopt;
    // The word to also introduces things that are not times. The number is given up when a plain
    // word follows that starts no match of its own.
    if (first->bare && s == u"to"_s) {
        if (const Word* next = word(end); next && allLetters(next->lower) && !starts(end))
            return std::nullopt;
    }

    std::optional<QTimeZone> zone;
    if (const std::optional<ZoneReading> z = zoneAt(end)) {
        zone = z->zone;
        end += z->count;
    }

    // Only the values that were read are set, so at 9 and a later until 5 can fill the two ends
    // from separate matches.
    std::optional<EventPhrase::Clock> startClock = endOnly ? std::nullopt : std::optional(first->clock);
    std::optional<EventPhrase::Clock> endClock = endOnly ? std::optional(first->clock) : second;
    return Match { end - i, EventPhrase::Kind::time, false, {}, [startClock, endClock, zone](EventPhrase& p) {
                      if (startClock)
                          p.from = startClock;
                      if (endClock)
                          p.to = endClock;
                      if (zone)
                          p.timeZone = zone;
                  } };
}

std::optional<Reader::Match> Reader::duration(int i) const
{
    int j = i;
    const bool forRead = lower(i) == u"for"_s;
    if (forRead)
        j = i + 1;
    // Articles count as amounts after for, or when the first word is an or half; a bare a is not
    // tried as a duration.
    const bool articles = forRead || lower(j) == u"an"_s || lower(j) == u"half"_s;
    const std::optional<Amount> q = quantity(j, articles);
    if (!q || (q->unit != Unit::minute && q->unit != Unit::hour))
        return std::nullopt;

    const int k = j + q->count;
    double total = q->unit == Unit::hour ? q->amount * 60 : q->amount;
    int end = k;
    if (q->unit == Unit::hour) {
        // The minutes may follow directly or after and: 1 hour and 30 minutes gives 60 + 30 = 90.
        const int m = lower(k) == u"and"_s ? k + 1 : k;
        const std::optional<Amount> extra = quantity(m, false);
        if (extra && extra->unit == Unit::minute) {
            total += extra->amount;
            end = m + extra->count;
        } else if (const std::optional<double> minutes = number(lower(m), false); minutes && *minutes < 60 && m == k
                   && !countsSomething(m + 1) && (!clockAt(m) || lower(m + 1).isEmpty())) {
            // Minutes without a unit: 1 hour 30 gives 90, as 30 cannot be an hour of the day. A
            // number that could be a clock time, such as 15, is taken only when no ordinary word
            // follows it.
            total += *minutes;
            end = m + 1;
        }
    }
    const double seconds = total * 60;
    // The limit applies to the sum of hours and minutes. The finite test is needed as well, since
    // a NaN would pass the comparison.
    if (!std::isfinite(seconds) || std::abs(seconds) > EventPhrase::longestDuration)
        return std::nullopt;
    return Match { end - i, EventPhrase::Kind::duration, false, {},
        [seconds](EventPhrase& p) { p.duration = seconds; } };
}
