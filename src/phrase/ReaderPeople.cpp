// The phrase reader's e-mail addresses, known people, known places and locations.
#include "phrase/Reader.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using Kind = EventPhrase::Kind;

const QRegularExpression& emailPattern()
{
    // The domain needs a dot with text on both sides, and neither spaces nor a second "@" are
    // allowed anywhere.
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isJoiner(const QString& w)
{
    return w == u"and"_s || w == u"&"_s;
}

bool isLocationLead(const QString& w)
{
    return w == u"at"_s || w == u"@"_s || w == u"in"_s;
}

// These words never end a location: location() takes one only when a capitalised word follows it,
// as in "Bank of England".
bool isLocationConnector(const QString& w)
{
    return w == u"of"_s || w == u"on"_s || w == u"the"_s || w == u"and"_s || w == u"&"_s || w == u"de"_s
        || w == u"upon"_s || w == u"-"_s;
}

// After one of these words, "at" no longer lets an arbitrary lower-case word open a location, so
// "look at flights" is not a place. A capitalised word still can.
const QSet<QString>& atVerbs()
{
    static const QSet<QString> words {
        u"look"_s,
        u"looks"_s,
        u"looking"_s,
        u"looked"_s,
        u"glance"_s,
        u"stare"_s,
        u"point"_s,
        u"aim"_s,
        u"laugh"_s,
        u"smile"_s,
        u"shout"_s,
        u"yell"_s,
        u"good"_s,
        u"bad"_s,
        u"great"_s,
        u"better"_s,
        u"worse"_s,
        u"best"_s,
        u"worst"_s,
        u"hint"_s,
        u"nibble"_s,
        u"pick"_s,
        u"picking"_s,
    };
    return words;
}

// These stop the same open reading from the other side, by the word that follows: "at least" and
// "at noon" name no place.
const QSet<QString>& notPlaces()
{
    static const QSet<QString> words {
        u"least"_s,
        u"most"_s,
        u"last"_s,
        u"first"_s,
        u"all"_s,
        u"once"_s,
        u"this"_s,
        u"that"_s,
        u"it"_s,
        u"them"_s,
        u"me"_s,
        u"you"_s,
        u"us"_s,
        u"times"_s,
        u"random"_s,
        u"risk"_s,
        u"best"_s,
        u"worst"_s,
        u"ease"_s,
        u"large"_s,
        u"length"_s,
        u"will"_s,
        u"night"_s,
        u"noon"_s,
        u"midnight"_s,
    };
    return words;
}

// These open a location in lower case even after "in", where other lower-case words are refused.
const QSet<QString>& commonPlaces()
{
    static const QSet<QString> words {
        u"home"_s,
        u"work"_s,
        u"office"_s,
        u"school"_s,
        u"gym"_s,
        u"studio"_s,
        u"church"_s,
        u"uni"_s,
        u"college"_s,
        u"pub"_s,
        u"library"_s,
        u"hospital"_s,
    };
    return words;
}

bool startsNumeric(const QString& text)
{
    return !text.isEmpty() && text.front().isNumber();
}

void addGuests(EventPhrase& phrase, const QStringList& addresses)
{
    for (const QString& address : addresses)
        if (!phrase.guests.contains(address))
            phrase.guests.append(address);
}

} // namespace

bool Reader::isEmail(const QString& text)
{
    // The plain search for "@" comes first, so the pattern runs only on words that could match.
    return text.contains(u'@') && emailPattern().match(text).hasMatch();
}

std::optional<Reader::Match> Reader::email(int i) const
{
    // The lead word is optional, but when present it counts towards the match length, j - i.
    int j = i;
    if (lower(i) == u"with"_s || lower(i) == u"invite"_s)
        j = i + 1;
    QStringList addresses;
    while (word(j) && isEmail(lower(j))) {
        addresses.append(lower(j));
        ++j;
        // A joiner is taken only when another address follows, so in "address and lunch" the "and"
        // stays unread. "with", address, "and", address makes a match of four words.
        if (isJoiner(lower(j)) && word(j + 1) && isEmail(lower(j + 1)))
            ++j;
    }
    if (addresses.isEmpty())
        return std::nullopt;
    // The list is captured by value, because the function is applied after this method has
    // returned.
    return Match { j - i, Kind::person, false, {}, [addresses](EventPhrase& p) { addGuests(p, addresses); } };
}

std::optional<Reader::Match> Reader::people(int i) const
{
    if (lower(i) != u"with"_s || m_people.isEmpty())
        return std::nullopt;
    int j = i + 1;
    QStringList addresses;
    const auto nameWord = [this](int at) {
        const Word* w = word(at);
        return w && w->capitalised() && !starts(at);
    };
    while (nameWord(j)) {
        int k = j + 1;
        // The whole run of name words is gathered first, so a full name is looked up before its
        // first word alone. With either result the entire run counts as read.
        while (nameWord(k))
            ++k;
        // Keys in m_people have to be lower case with single spaces between words for this lookup
        // to find them.
        QString name = lower(j);
        for (int at = j + 1; at < k; ++at)
            name += u' ' + lower(at);
        auto found = m_people.constFind(name);
        if (found == m_people.cend())
            found = m_people.constFind(lower(j));
        // An unknown name ends the list but keeps the guests found before it.
        if (found == m_people.cend())
            break;
        addresses.append(*found);
        j = k;
        if (isJoiner(lower(k)) && word(k + 1) && word(k + 1)->capitalised())
            j = k + 1;
    }
    if (addresses.isEmpty())
        return std::nullopt;
    // The loop steps over a joiner before it knows the next name. If that name proves unknown, the
    // joiner is given back: "with", known name, "and", unknown name matches two words, not three.
    int end = j;
    if (isJoiner(lower(end - 1)))
        --end;
    return Match { end - i, Kind::person, true, {}, [addresses](EventPhrase& p) { addGuests(p, addresses); } };
}

std::optional<std::pair<int, QString>> Reader::placeAt(int i) const
{
    // m_places and m_placeNames run in parallel: index k holds the lower-case words of a place in
    // one and the name to show in the other. The first entry that fits wins, so their order
    // decides between places that begin with the same words.
    for (qsizetype k = 0; k < m_places.size(); ++k) {
        const QStringList& parts = m_places[k];
        const int c = int(parts.size());
        if (i < 0 || i + c > n())
            continue;
        bool same = true;
        for (int at = 0; at < c && same; ++at) {
            const Word* w = word(i + at);
            same = w && w->lower == parts[at];
        }
        if (same)
            return std::make_pair(c, m_placeNames[k]);
    }
    return std::nullopt;
}

std::optional<Reader::Match> Reader::place(int i) const
{
    const auto found = placeAt(i);
    if (!found)
        return std::nullopt;
    const QString name = found->second;
    return Match { found->first, Kind::place, false, {}, [name](EventPhrase& p) { p.location = name; } };
}

std::optional<Reader::Match> Reader::location(int i) const
{
    const Word* w0 = word(i);
    if (!w0)
        return std::nullopt;
    // A word such as "@Cafe" holds both the lead and the start of the place. A lone "@" is too
    // short for this and is handled as a lead word like "at".
    const bool direct = w0->lower.startsWith(u'@') && w0->lower.size() >= 2;
    int j = i;
    if (!direct) {
        if (!isLocationLead(w0->lower))
            return std::nullopt;
        j = i + 1;
        // A known place is tried before any guess from capitals, and it supplies the stored name
        // instead of the typed text.
        if (const auto found = placeAt(j)) {
            const QString name = found->second;
            return Match { j + found->first - i, Kind::place, false, {},
                [name](EventPhrase& p) { p.location = name; } };
        }
    }

    // "the" is skipped only for the tests on the first real word. The text is still cut from j, so
    // "at the Ritz" gives "the Ritz".
    int k = j;
    if (!direct && lower(j) == u"the"_s)
        k = j + 1;
    const Word* w1 = word(k);
    if (!w1)
        return std::nullopt;

    const bool atForm = (w0->lower == u"at"_s || w0->lower == u"@"_s) && !atVerbs().contains(lower(i - 1));
    const bool openForm = atForm && !notPlaces().contains(w1->lower);
    // A number may open a place after "at", as a street number does, but not after "in", where "in
    // 5 minutes" is a time.
    const bool begins = direct || w1->capitalised() || commonPlaces().contains(w1->lower)
        || (startsNumeric(w1->text) && w0->lower != u"in"_s) || openForm;
    if (!begins)
        return std::nullopt;
    if (!direct && starts(k))
        return std::nullopt;

    // A lower-case start gives no capitals to follow, so each later word is accepted until "with",
    // a word for which starts() holds, or the end. After a capitalised start, "at Luigi's for
    // dinner" stops before "for".
    const bool loose = openForm && !w1->capitalised();
    int e = k + 1;
    while (e < n()) {
        const Word* we = word(e);
        if (!we || starts(e) || we->lower == u"with"_s)
            break;
        if (we->capitalised() || startsNumeric(we->text) || loose) {
            ++e;
            continue;
        }
        if (isLocationConnector(we->lower) && word(e + 1) && word(e + 1)->capitalised()) {
            ++e;
            continue;
        }
        break;
    }

    // The location is cut from the original text, which keeps its capitals and spacing. For a
    // glued "@" the cut begins one character later, so "@Cafe Roma" gives "Cafe Roma".
    const qsizetype from = m_words[j].range.location + (direct ? 1 : 0);
    const qsizetype to = m_words[e - 1].range.end();
    const QString text = m_text.sliced(from, to - from);
    return Match { e - i, Kind::place, false, {}, [text](EventPhrase& p) { p.location = text; } };
}
