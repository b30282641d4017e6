/*
 * Turns RRULE text into a rule with a few editable fields and back into text, and puts such a rule
 * into English words. Reading splits the line into key and value pieces, fills the fields that
 * have a place for them, and stores the rest in `kept` with a snapshot of the frequency and the
 * end. Writing, comparing and wording hold the present fields against that snapshot through
 * `keptParts` and `keptUntil`, so a changed frequency or end drops what no longer applies. The
 * presets built for a day also serve as the titles that `label` looks for first.
 */
#include "phrase/RepeatRule.h"
#include "base/SkeletonText.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The characters are checked before `toInt` because `toInt` alone would also take surrounding
// spaces. "+5" gives 5 and "-1" gives -1; "", "+" and " 5" give nothing, and so does a number too
// large for an int, through `ok`.
std::optional<int> decimal(const QString& text)
{
    // An optional sign, then digits only.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

const QString& untilFormat()
{
    static const QString format = u"yyyyMMdd'T'HHmmss'Z'"_s;
    return format;
}

// Reads `count` digits at `from`; -1 when one is not a digit.
int digits(const QString& text, qsizetype from, int count)
{
    int value = 0;
    // There is no bounds check, so the caller must know that `from + count` lies within the text.
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The two usual forms, "yyyyMMdd" and "yyyyMMddTHHmmssZ", read directly: the
// general parser goes through the C library's local time, which re-reads the
// zone file, on each call, and a repeat is read on every keystroke.
std::optional<QDateTime> readUsualUntil(const QString& value)
{
    // The size is tested first so that positions 8 and 15 are looked at only in a text of 16
    // characters.
    if (value.size() != 8 && !(value.size() == 16 && value[8] == u'T' && value[15] == u'Z'))
        return std::nullopt;
    const QDate date(digits(value, 0, 4), digits(value, 4, 2), digits(value, 6, 2));
    // The eight digits are checked as a whole, since a valid date does not prove them: "abcd0101"
    // gives the year -1, which QDate accepts.
    if (digits(value, 0, 8) < 0 || !date.isValid())
        return std::nullopt;
    if (value.size() == 8)
        return date.startOfDay(QTimeZone::utc());
    const int hour = digits(value, 9, 2);
    const int minute = digits(value, 11, 2);
    const int second = digits(value, 13, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second), QTimeZone::utc());
}

// Tries the quick reader first and leaves only what it refuses to the general parser, which treats
// up to eight characters as a date and anything longer as a date with a time.
std::optional<QDateTime> readUntil(const QString& value)
{
    if (const std::optional<QDateTime> usual = readUsualUntil(value))
        return usual;
    QDateTime read;
    if (value.size() <= 8) {
        const QDate date = QDate::fromString(value, u"yyyyMMdd");
        if (date.isValid())
            read = date.startOfDay(QTimeZone::utc());
    } else {
        read = QDateTime::fromString(value, untilFormat());
        // The quoted Z in the format is plain text to the parser, so the result comes back as
        // local time. Building it again from the same date and clock reading marks it as UTC
        // without shifting the hour.
        if (read.isValid())
            read = QDateTime(read.date(), read.time(), QTimeZone::utc());
    }
    if (!read.isValid())
        return std::nullopt;
    return read;
}

// Writes the last second of the end's day in the calendar, whatever time `until` holds, so that an
// occurrence late on that day still falls inside the series. For 10 March 2025 in a zone two hours
// ahead of UTC this is 20250310T215959Z. If the calendar has no such time, `until` itself is
// written.
QString writeUntil(const QDateTime& until, const Calendar& calendar)
{
    const std::optional<QDateTime> last = calendar.at(calendar.dateOf(until), QTime(23, 59, 59));
    return last.value_or(until).toUTC().toString(untilFormat());
}

QString ordinalWord(int nth)
{
    switch (nth) {
    case 1:
        return u"first"_s;
    case 2:
        return u"second"_s;
    case 3:
        return u"third"_s;
    case 4:
        return u"fourth"_s;
    // Takes the -1 that `nth` returns from the 29th on.
    default:
        return u"last"_s;
    }
}

} // namespace

QString RepeatRule::toString(Freq freq)
{
    switch (freq) {
    case Freq::daily:
        return u"DAILY"_s;
    case Freq::weekly:
        return u"WEEKLY"_s;
    case Freq::monthly:
        return u"MONTHLY"_s;
    case Freq::yearly:
        return u"YEARLY"_s;
    }
    return {};
}

// Searches by the spellings in `toString`, so reading and writing cannot drift apart. The match is
// exact: "weekly" is not a frequency, although keys are accepted in either case.
std::optional<RepeatRule::Freq> RepeatRule::fromString(const QString& raw)
{
    for (Freq freq : allFreqs())
        if (toString(freq) == raw)
            return freq;
    return std::nullopt;
}

const QList<RepeatRule::Freq>& RepeatRule::allFreqs()
{
    // `fromString` finds only what is listed here, so a new frequency must be added to this list
    // to be readable.
    static const QList<Freq> all { Freq::daily, Freq::weekly, Freq::monthly, Freq::yearly };
    return all;
}

QString RepeatRule::unit(Freq freq, int count)
{
    const bool one = count == 1;
    switch (freq) {
    case Freq::daily:
        return one ? u"day"_s : u"days"_s;
    case Freq::weekly:
        return one ? u"week"_s : u"weeks"_s;
    case Freq::monthly:
        return one ? u"month"_s : u"months"_s;
    case Freq::yearly:
        return one ? u"year"_s : u"years"_s;
    }
    return {};
}

std::optional<RepeatRule> RepeatRule::fromLine(const std::optional<QString>& rrule)
{
    if (!rrule || !rrule->startsWith(u"RRULE:"))
        return std::nullopt;

    // Pieces in order, a repeated key keeping its last value at its first place.
    QList<Part> pieces;
    // The 6 is the length of "RRULE:". The pieces are views into `rrule`, hence the copies made
    // with `toString` before they are stored.
    for (QStringView piece : QStringView(*rrule).sliced(6).split(u';', Qt::SkipEmptyParts)) {
        while (piece.startsWith(u'='))
            piece = piece.sliced(1);
        const qsizetype equals = piece.indexOf(u'=', 1);
        // A piece without a value ("COUNT" or "COUNT=") is skipped, not treated as an error. Only
        // the first equals sign splits, so a value may contain others.
        if (equals < 1 || equals + 1 >= piece.size())
            continue;
        Part part { piece.first(equals).toString().toUpper(), piece.sliced(equals + 1).toString() };
        auto same = std::find_if(pieces.begin(), pieces.end(), [&](const Part& p) { return p.key == part.key; });
        if (same != pieces.end())
            same->value = part.value;
        else
            pieces.append(part);
    }

    RepeatRule rule;
    // Needed because `freq` starts as daily: without the flag a line lacking FREQ would read as a
    // daily rule.
    bool hasFreq = false;
    for (const Part& part : std::as_const(pieces)) {
        if (part.key == u"FREQ"_s) {
            const std::optional<Freq> freq = fromString(part.value);
            if (!freq)
                return std::nullopt;
            rule.freq = *freq;
            hasFreq = true;
        } else if (part.key == u"INTERVAL"_s) {
            rule.interval = decimal(part.value).value_or(1);
        } else if (part.key == u"BYDAY"_s) {
            rule.byDay = part.value.split(u',', Qt::SkipEmptyParts);
        } else if (part.key == u"COUNT"_s) {
            rule.count = decimal(part.value);
        } else if (part.key == u"UNTIL"_s) {
            rule.until = readUntil(part.value);
            // Stored even when `readUntil` gave nothing; this text is then the only sign that the
            // series has an end.
            rule.kept.untilText = part.value;
        } else {
            rule.kept.parts.append(part);
        }
    }
    if (!hasFreq)
        return std::nullopt;
    // The snapshot is taken after the loop because FREQ, UNTIL and COUNT may stand in any order in
    // the line.
    rule.kept.freq = rule.freq;
    rule.kept.until = rule.until;
    rule.kept.count = rule.count;
    return rule;
}

// The modelled parts come in a fixed order whatever order they were read in, followed by the kept
// parts in theirs. An interval of 1 is left out, being what a rule means without one. At most one
// end is written, tried in the order kept text, last day, count.
QString RepeatRule::line(const Calendar& calendar) const
{
    QStringList parts { u"FREQ="_s + toString(freq) };
    if (interval > 1)
        parts.append(u"INTERVAL="_s + QString::number(interval));
    if (!byDay.isEmpty())
        parts.append(u"BYDAY="_s + byDay.join(u','));

    // An end left as it was read is written as it was read: its time of day stays, and one we could
    // not read is not lost (which would make the series endless).
    if (const std::optional<QString> keptEnd = keptUntil())
        parts.append(u"UNTIL="_s + *keptEnd);
    else if (until)
        parts.append(u"UNTIL="_s + writeUntil(*until, calendar));
    else if (count)
        parts.append(u"COUNT="_s + QString::number(*count));

    for (const Part& part : keptParts())
        parts.append(part.key + u'=' + part.value);
    return u"RRULE:"_s + parts.join(u';');
}

// The stored parts are hidden, not erased: a monthly rule switched to weekly and back to monthly
// has them again.
QList<RepeatRule::Part> RepeatRule::keptParts() const
{
    return kept.freq == freq ? kept.parts : QList<Part>();
}

void RepeatRule::setEnd(const std::optional<QDateTime>& last, std::optional<int> times)
{
    until = last;
    count = times;
    // Needed for an end that could not be read. There `until` is already empty, so choosing "no
    // end" may change neither field, and `keptUntil` would go on returning the old text.
    kept.untilText.reset();
}

std::optional<QString> RepeatRule::keptUntil() const
{
    // With a readable last day only that day must be unchanged. Without one, the count must be
    // unchanged too, so that setting `count` to 5 directly also replaces an unreadable end.
    if (kept.untilText && until == kept.until && (until || count == kept.count))
        return kept.untilText;
    return std::nullopt;
}

// Compares what the kept data amounts to, not `kept` itself. A rule read from "RRULE:FREQ=DAILY"
// has a frequency in its snapshot and `daily()` has none, yet they must be equal for `label` to
// find the preset title.
bool operator==(const RepeatRule& a, const RepeatRule& b)
{
    return a.freq == b.freq && a.interval == b.interval && a.byDay == b.byDay && a.until == b.until
        && a.count == b.count && a.keptParts() == b.keptParts() && a.keptUntil() == b.keptUntil();
}

const QStringList& RepeatRule::codes()
{
    static const QStringList table { u"SU"_s, u"MO"_s, u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s, u"SA"_s };
    return table;
}

const QStringList& RepeatRule::weekdays()
{
    static const QStringList table { u"MO"_s, u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s };
    return table;
}

QString RepeatRule::code(const QDateTime& day, const Calendar& calendar)
{
    // Weekday numbers start at 1 for Sunday and the table at 0, so Tuesday, number 3, takes index
    // 2.
    return codes().at(calendar.weekday(day) - 1);
}

int RepeatRule::nth(const QDateTime& day, const Calendar& calendar)
{
    // Days 1 to 7 give k = 0, and the 15th gives 14 / 7 = 2, the third. Days 29 to 31 give 4, a
    // fifth occurrence that many months lack, so it counts as the last. A 25th stays the fourth
    // even when no later one follows.
    const int k = (calendar.dateOf(day).day() - 1) / 7;
    return k == 4 ? -1 : k + 1;
}

RepeatRule RepeatRule::daily()
{
    // The values follow the order in which the struct declares its fields, here and in the other
    // makers; the final empty braces mean nothing was kept from reading.
    return RepeatRule { Freq::daily, 1, {}, std::nullopt, std::nullopt, {} };
}

RepeatRule RepeatRule::weekly(const QDateTime& day, const Calendar& calendar)
{
    return RepeatRule { Freq::weekly, 1, { code(day, calendar) }, std::nullopt, std::nullopt, {} };
}

RepeatRule RepeatRule::monthly(const QDateTime& day, const Calendar& calendar)
{
    // Joins count and code in the RRULE manner, such as "2TU" or "-1FR".
    const QString nthCode = QString::number(nth(day, calendar)) + code(day, calendar);
    return RepeatRule { Freq::monthly, 1, { nthCode }, std::nullopt, std::nullopt, {} };
}

RepeatRule RepeatRule::yearly()
{
    return RepeatRule { Freq::yearly, 1, {}, std::nullopt, std::nullopt, {} };
}

RepeatRule RepeatRule::everyWeekday()
{
    return RepeatRule { Freq::weekly, 1, weekdays(), std::nullopt, std::nullopt, {} };
}

// For Tuesday 11 March 2025 the monthly entry is "Monthly on the second Tuesday" with the code
// "2TU". Weekday and month names come from the locale, the other words are English.
QList<std::pair<QString, RepeatRule>> RepeatRule::presets(const QDateTime& day, const Calendar& calendar)
{
    const QDate date = calendar.dateOf(day);
    const QString weekday = calendar.locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    // The month in full with the day number, ordered as the locale orders them.
    const QString monthDay = skeletonText(day, "MMMMd", calendar.locale, calendar.zone);
    return {
        { u"Daily"_s, daily() },
        { u"Weekly on "_s + weekday, weekly(day, calendar) },
        { u"Monthly on the "_s + ordinalWord(nth(day, calendar)) + u' ' + weekday, monthly(day, calendar) },
        { u"Annually on "_s + monthDay, yearly() },
        { u"Every weekday (Monday to Friday)"_s, everyWeekday() },
    };
}

// A rule equal to a preset gets its title; adding an end or a kept part breaks that equality, and
// the words are then put together piece by piece. A weekly rule with interval 2, MO and a count of
// 5 reads "Every 2 weeks on Mon, 5 times" in an English locale.
QString RepeatRule::label(const QDateTime& day, bool wrapped, const Calendar& calendar) const
{
    for (const auto& [title, rule] : presets(day, calendar))
        if (rule == *this)
            return title;

    const QString s = wrapped ? u"\n"_s : u" "_s;
    QString text = u"Every "_s;
    text += interval == 1 ? unit(freq, 1) : QString::number(interval) + u' ' + unit(freq, interval);
    QStringList names;
    for (const QString& code : byDay) {
        // The last two letters are the weekday, so "-1FR" is looked up as "FR". A code that is not
        // in the table is left out of the words.
        const qsizetype index = codes().indexOf(code.right(2));
        if (index >= 0)
            names.append(calendar.locale.dayName(Calendar::qtDayOfWeek(int(index) + 1), QLocale::ShortFormat));
    }
    if (!names.isEmpty())
        text += u" on"_s + s + names.join(u", "_s);
    if (until)
        text += u","_s + s + u"until "_s + skeletonText(*until, "yMMMd", calendar.locale, calendar.zone);
    else if (count)
        text += u","_s + s + QString::number(*count) + (*count == 1 ? u" time"_s : u" times"_s);
    if (saysLess(day, calendar))
        text += u","_s + s + u"custom"_s;
    return text;
}

bool RepeatRule::saysLess(const QDateTime& day, const Calendar& calendar) const
{
    // An end kept as written that could not be read: the series ends, but the words cannot say when.
    if (keptUntil() && !until)
        return true;
    // A weekday with a count before it ("2TU", "-1FR") is named without the count.
    for (const QString& code : byDay)
        if (code.size() > 2)
            return true;
    // Parts beyond the model: a month day or month that only repeats the event's own date says
    // nothing new, and neither does the week start; any other part changes the days.
    const QDate date = calendar.dateOf(day);
    // True when each listed number equals the event's own. On the 15th, "15" passes while "15,20"
    // and "-1" do not. The empty test is needed because `all_of` is true for an empty list.
    const auto only = [](const QString& value, int number) {
        const QStringList values = value.split(u',', Qt::SkipEmptyParts);
        return !values.isEmpty()
            && std::all_of(values.cbegin(), values.cend(), [&](const QString& v) { return decimal(v) == number; });
    };
    for (const Part& part : keptParts()) {
        if (part.key == u"WKST"_s)
            continue;
        if (part.key == u"BYMONTHDAY"_s && only(part.value, date.day()))
            continue;
        if (part.key == u"BYMONTH"_s && only(part.value, date.month()))
            continue;
        return true;
    }
    return false;
}
