// The phrase reader's words, matching loop, title and accessors.
#include "phrase/Reader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

char32_t firstCodePoint(const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

bool opensQuote(QChar c)
{
    return c == u'"' || c == u'\u201C';
}

bool closesQuote(QChar c)
{
    return c == u'"' || c == u'\u201D';
}

bool strippedAtStart(QChar c)
{
    return c == u'(' || c == u'"' || c == u'\u201C' || c == u'\'';
}

bool strippedAtEnd(QChar c)
{
    return c == u',' || c == u';' || c == u'!' || c == u'?' || c == u')' || c == u'"' || c == u'\u201D' || c == u'\''
        || c == u'\u2019';
}

// A stop ends a word unless the word ends in "m." (*p.m.*, *3pm.*).
bool stopStripped(QStringView piece)
{
    if (piece.size() <= 1 || piece.back() != u'.')
        return false;
    const QChar m = piece[piece.size() - 2];
    return m != u'm' && m != u'M';
}

const QRegularExpression& rangeWord()
{
    static const QRegularExpression pattern(
        u"^(\\d{1,2}(?:[:.]\\d{2})?(?:am|pm|a|p)?)?([-\u2013])(\\d{1,2}(?:[:.]\\d{2})?(?:am|pm|a|p)?)$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

struct TitleRule {
    QRegularExpression pattern;
    QString replacement;
};

const std::vector<TitleRule>& titleRules()
{
    static const auto options = QRegularExpression::UseUnicodePropertiesOption;
    static const std::vector<TitleRule> rules {
        { QRegularExpression(u"\\s+"_s, options), u" "_s },
        { QRegularExpression(u"\\s+([,;])"_s, options), u"\\1"_s },
        { QRegularExpression(u"([,;])(\\s*[,;])+"_s, options), u"\\1"_s },
        { QRegularExpression(u"\\(\\s*\\)"_s, options), QString() },
    };
    return rules;
}

// Whether `text` is ASCII whose only blanks are single spaces: the first
// title rule would leave it as it is.
bool plainSpaced(const QString& text)
{
    bool afterSpace = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 || (c.unicode() < 0x20) || c.unicode() == 0x7f)
            return false;
        const bool space = c == u' ';
        if (space && afterSpace)
            return false;
        afterSpace = space;
    }
    return true;
}

bool trimmedFromTitle(QChar c)
{
    return c.isSpace() || c == u',' || c == u';' || c == u'-' || c == u'\u2013' || c == u'@';
}

const QString& emptyText()
{
    static const QString empty;
    return empty;
}

} // namespace

bool Reader::Word::capitalised() const
{
    const char32_t first = firstCodePoint(text);
    return first != 0 && QChar::isUpper(first);
}

Reader::Reader(const QString& text, const QDateTime& now, const Calendar& cal, const QStringList& places,
    const QHash<QString, QString>& people)
    : m_text(text)
    , m_now(now)
    , m_cal(cal)
    , m_people(people)
    , m_words(words(text))
{
    QStringList names;
    for (const QString& name : places)
        if (!name.trimmed().isEmpty())
            names.append(name);
    std::stable_sort(
        names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    m_placeNames = names;
    for (const QString& name : std::as_const(m_placeNames)) {
        static const QRegularExpression space(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
        m_places.append(name.toLower().split(space, Qt::SkipEmptyParts));
    }
    m_today = m_cal.startOfDay(m_now);
    m_starts.assign(std::size_t(m_words.size()), -1);
}

QList<Reader::Word> Reader::words(const QString& text)
{
    QList<Word> result;
    bool quoted = false;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        while (at < size && text[at].isSpace())
            ++at;
        if (at == size)
            break;
        qsizetype stop = at;
        while (stop < size && !text[stop].isSpace())
            ++stop;
        const QStringView piece = QStringView(text).sliced(at, stop - at);
        const qsizetype pieceAt = at;
        at = stop;

        const bool opens = opensQuote(piece.front());
        if (opens)
            quoted = true;
        const bool closes = closesQuote(piece.back()) && !(piece.size() == 1 && opens);

        qsizetype begin = 0;
        qsizetype end = piece.size();
        while (begin < end && strippedAtStart(piece[begin]))
            ++begin;
        while (end > begin && (strippedAtEnd(piece[end - 1]) || stopStripped(piece.sliced(begin, end - begin))))
            --end;

        if (end > begin) {
            const QStringView kept = piece.sliced(begin, end - begin);
            const TextRange range { pieceAt + begin, end - begin };
            if (quoted) {
                result.append(Word { kept.toString(), kept.toString().toLower(), range, true });
            } else if (const QRegularExpressionMatch m = (kept.contains(u'-') || kept.contains(u'\u2013'))
                           ? rangeWord().match(kept.toString())
                           : QRegularExpressionMatch();
                       m.hasMatch()) {
                for (int group = 1; group <= 3; ++group) {
                    if (m.capturedStart(group) < 0)
                        continue;
                    const QString part = m.captured(group);
                    result.append(
                        Word { part, part.toLower(), { range.location + m.capturedStart(group), part.size() } });
                }
            } else {
                QString lower = kept.toString().toLower();
                lower.replace(u'\u2019', u'\'');
                result.append(Word { kept.toString(), lower, range });
            }
        }
        if (closes)
            quoted = false;
    }
    return result;
}

const QString& Reader::lower(int i) const
{
    if (i < 0 || i >= n() || m_words[i].quoted)
        return emptyText();
    return m_words[i].lower;
}

const Reader::Word* Reader::word(int i) const
{
    if (i < 0 || i >= n() || m_words[i].quoted)
        return nullptr;
    return &m_words[i];
}

bool Reader::starts(int i) const
{
    if (i < 0 || i >= n())
        return match(i, false).has_value();
    signed char& known = m_starts[std::size_t(i)];
    if (known < 0)
        known = match(i, false).has_value() ? 1 : 0;
    return known == 1;
}

std::optional<Reader::Match> Reader::match(int i, bool all) const
{
    if (auto m = allDay(i))
        return m;
    if (auto m = reminder(i))
        return m;
    if (auto m = repeating(i))
        return m;
    if (auto end = repeatEnd(i))
        return Match { end->count, EventPhrase::Kind::repeating, false, end->end, [](EventPhrase&) {} };
    if (auto m = exclusion(i))
        return m;
    if (auto m = video(i))
        return m;
    if (auto m = dateRange(i))
        return m;
    if (auto m = date(i))
        return m;
    if (auto m = time(i))
        return m;
    if (auto m = duration(i))
        return m;
    if (auto m = email(i))
        return m;
    if (all) {
        if (auto m = people(i))
            return m;
        if (auto m = location(i))
            return m;
    }
    return place(i);
}

EventPhrase Reader::read()
{
    EventPhrase phrase;
    phrase.text = m_text;
    phrase.title = m_text;

    std::optional<std::pair<qsizetype, End>> pendingEnd;
    QList<std::pair<qsizetype, End>> exclusions;
    int i = 0;
    while (i < n()) {
        if (m_words[i].quoted) {
            ++i;
            continue;
        }
        const std::optional<Match> m = match(i, true);
        if (!m) {
            ++i;
            continue;
        }
        Q_ASSERT(m->count >= 1 && i + m->count <= n());
        const int count = std::clamp(m->count, 1, n() - i);
        const TextRange first = m_words[i].range;
        const TextRange last = m_words[i + count - 1].range;
        phrase.tokens.append(EventPhrase::Token { { first.location, last.end() - first.location }, m->kind, m->kept });
        m->apply(phrase);
        if (m->ends)
            pendingEnd = std::make_pair(phrase.tokens.size() - 1, m->ends);
        if (m->excludes)
            exclusions.append(std::make_pair(phrase.tokens.size() - 1, m->excludes));
        i += count;
    }

    // Ends and exclusions act on the phrase's repeat wherever they stand; without one their words
    // stay in the title.
    QList<qsizetype> unused;
    for (const auto& [token, excludes] : std::as_const(exclusions)) {
        if (phrase.repeating)
            excludes(*phrase.repeating);
        else
            unused.append(token);
    }
    if (pendingEnd) {
        if (phrase.repeating)
            pendingEnd->second(*phrase.repeating);
        else
            unused.append(pendingEnd->first);
    }
    std::sort(unused.begin(), unused.end(), std::greater<>());
    for (qsizetype token : std::as_const(unused))
        phrase.tokens.removeAt(token);
    phrase.title = title(phrase.tokens);
    return phrase;
}

QString Reader::title(const QList<EventPhrase::Token>& tokens) const
{
    QList<TextRange> removed;
    for (const EventPhrase::Token& token : tokens)
        if (!token.kept)
            removed.append(token.range);
    std::sort(
        removed.begin(), removed.end(), [](const TextRange& a, const TextRange& b) { return a.location > b.location; });

    QString text = m_text;
    for (const TextRange& range : std::as_const(removed))
        text.remove(range.location, range.length);
    // The rules are regular expressions, slow next to a look at the text:
    // each runs only when the text holds what it could change.
    const std::vector<TitleRule>& rules = titleRules();
    if (!plainSpaced(text))
        text.replace(rules[0].pattern, rules[0].replacement);
    if (text.contains(u',') || text.contains(u';')) {
        text.replace(rules[1].pattern, rules[1].replacement);
        text.replace(rules[2].pattern, rules[2].replacement);
    }
    if (text.contains(u'('))
        text.replace(rules[3].pattern, rules[3].replacement);

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmedFromTitle(text[begin]))
        ++begin;
    while (end > begin && trimmedFromTitle(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}
