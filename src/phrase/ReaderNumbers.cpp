// The phrase reader's numbers, unit words, amounts and capture groups.
#include "phrase/Reader.h"

using namespace Qt::StringLiterals;

namespace {

const QHash<QString, double>& numberWords()
{
    // Lookups are exact and the keys are lower case, so callers pass a lower-cased word. Words are
    // not combined: "forty-five" is found as one hyphenated word, while "forty five" gives only 40
    // for its first word.
    static const QHash<QString, double> table {
        { u"a"_s, 1 },
        { u"an"_s, 1 },
        { u"one"_s, 1 },
        { u"two"_s, 2 },
        { u"three"_s, 3 },
        { u"four"_s, 4 },
        { u"five"_s, 5 },
        { u"six"_s, 6 },
        { u"seven"_s, 7 },
        { u"eight"_s, 8 },
        { u"nine"_s, 9 },
        { u"ten"_s, 10 },
        { u"eleven"_s, 11 },
        { u"twelve"_s, 12 },
        { u"fifteen"_s, 15 },
        { u"twenty"_s, 20 },
        { u"thirty"_s, 30 },
        { u"forty"_s, 40 },
        { u"forty-five"_s, 45 },
        { u"fifty"_s, 50 },
        { u"sixty"_s, 60 },
        { u"ninety"_s, 90 },
    };
    return table;
}

const QHash<QString, std::pair<Reader::Unit, double>>& unitWords()
{
    using U = Reader::Unit;
    static const QHash<QString, std::pair<U, double>> table = [] {
        QHash<QString, std::pair<U, double>> t;
        // The factor turns a word into a multiple of its unit, so "fortnight" is stored as 2 weeks
        // and needs no unit of its own. A word added twice would keep the last entry, because
        // insert replaces.
        const auto add = [&t](U unit, double factor, std::initializer_list<const char16_t*> words) {
            for (const char16_t* w : words)
                t.insert(QString::fromUtf16(w), { unit, factor });
        };
        add(U::minute, 1, { u"m", u"min", u"mins", u"minute", u"minutes", u"mn" });
        add(U::hour, 1, { u"h", u"hr", u"hrs", u"hour", u"hours" });
        add(U::day, 1, { u"d", u"day", u"days" });
        add(U::week, 1, { u"w", u"wk", u"wks", u"week", u"weeks" });
        add(U::week, 2, { u"fortnight", u"fortnights" });
        add(U::month, 1, { u"mo", u"mos", u"month", u"months" });
        add(U::year, 1, { u"y", u"yr", u"yrs", u"year", u"years" });
        return t;
    }();
    return table;
}

const QRegularExpression& hoursWithMinutes()
{
    // The minute digits are required, so "2h30" and "2h30m" match but a plain "2h" does not and is
    // left to numberWithUnit().
    static const QRegularExpression pattern(u"^(\\d+)h(\\d{1,2})m?$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& numberWithUnit()
{
    static const QRegularExpression pattern(u"^(\\d+(?:\\.\\d+)?)([a-z]+)$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

std::optional<double> Reader::number(const QString& word, bool articles)
{
    if (!articles && (word == u"a"_s || word == u"an"_s))
        return std::nullopt;
    bool digitsOnly = !word.isEmpty();
    for (QChar c : word)
        if (!((c >= u'0' && c <= u'9') || c == u'.'))
            digitsOnly = false;
    if (digitsOnly) {
        // A word such as "1.2.3" passes the character test but fails here, then falls through to
        // the table and yields nothing.
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (ok)
            return value;
    }
    const auto found = numberWords().constFind(word);
    if (found == numberWords().cend())
        return std::nullopt;
    return *found;
}

std::optional<std::pair<Reader::Unit, double>> Reader::unit(const QString& word)
{
    const auto found = unitWords().constFind(word);
    if (found == unitWords().cend())
        return std::nullopt;
    return *found;
}

std::optional<QStringList> Reader::groups(const QRegularExpression& pattern, const QString& text)
{
    if (!pattern.isValid())
        return std::nullopt;
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QStringList result;
    // Group 0 is the whole match, so counting starts at 1 and at(0) is the first capture. The list
    // has one entry per group in the pattern, with an empty string for an optional group that took
    // no part, so callers can index it without checking its size.
    for (int group = 1; group <= pattern.captureCount(); ++group)
        result.append(m.captured(group));
    return result;
}

std::optional<Reader::Amount> Reader::quantity(int i, bool articles) const
{
    const QString& s = lower(i);
    if (s.isEmpty())
        return std::nullopt;
    // The first member of an Amount is the number of words used. "half" is not in the number
    // table, so its phrases are matched here, before number() is tried.
    if (s == u"half"_s && (lower(i + 1) == u"an"_s || lower(i + 1) == u"a"_s) && lower(i + 2) == u"hour"_s)
        return Amount { 3, 30, Unit::minute };
    if (s == u"half"_s && lower(i + 1) == u"hour"_s)
        return Amount { 2, 30, Unit::minute };
    // A bare "fortnight" carries no number, so it is taken as one word worth 2 weeks.
    if (s == u"fortnight"_s)
        return Amount { 1, 2, Unit::week };
    if (startsWithDigit(s)) {
        if (const auto g = groups(hoursWithMinutes(), s)) {
            bool hoursOk = false;
            // "1h30" gives 1 * 60 + 30 = 90 minutes, counted as one word.
            const double hours = g->at(0).toDouble(&hoursOk);
            if (hoursOk)
                return Amount { 1, hours * 60 + g->at(1).toInt(), Unit::minute };
        }
        if (const auto g = groups(numberWithUnit(), s)) {
            // "90min" gives 90 minutes and "2fortnights" gives 2 * 2 = 4 weeks. Letters that are
            // no unit, as in "3pm", fall through to number(), which refuses the whole word.
            const std::optional<double> value = number(g->at(0), false);
            const auto u = unit(g->at(1));
            if (value && u)
                return Amount { 1, *value * u->second, u->first };
        }
    }
    const std::optional<double> value = number(s, articles);
    if (!value)
        return std::nullopt;
    const auto u = unit(lower(i + 1));
    if (!u)
        return std::nullopt;
    // "an hour and a half" is read as 90 minutes over five words. It must come before the general
    // return, which would stop after "an hour" and leave the rest unread.
    if (u->first == Unit::hour && *value == 1 && lower(i + 2) == u"and"_s && lower(i + 3) == u"a"_s
        && lower(i + 4) == u"half"_s)
        return Amount { 5, 90, Unit::minute };
    return Amount { 2, *value * u->second, u->first };
}
