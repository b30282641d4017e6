/*
 * Reads JSON text into a flat array of nodes and hands out typed values from it. Parsing fills the
 * array in one pass, with children linked by index and texts kept as ranges of the source or of a
 * side buffer for unescaped ones. Values and objects are light views that point into the document,
 * so it has to outlive them. Qt values are written out as text and parsed again, which puts them
 * under the same rules. Malformed text and values of the wrong kind both end in a `DecodeError`,
 * the latter with the path to the value.
 */
#include "base/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

using namespace Qt::StringLiterals;

namespace json {

using detail::Node;

namespace {

    QStringList pathOf(const PathStep* step)
    {
        QStringList path;
        // Steps link from the innermost outwards, hence the prepending. An index of 0 or more
        // marks a list element; otherwise the step is a key, held in one of two forms.
        for (; step; step = step->parent) {
            if (step->index >= 0)
                path.prepend(u"[%1]"_s.arg(step->index));
            else if (!step->textKey.isNull())
                path.prepend(step->textKey.toString());
            else
                path.prepend(QString(step->key));
        }
        return path;
    }

    QString describe(DecodeError::Kind kind)
    {
        switch (kind) {
        case DecodeError::Kind::KeyNotFound:
            return u"missing key"_s;
        case DecodeError::Kind::ValueNotFound:
            return u"missing value"_s;
        case DecodeError::Kind::TypeMismatch:
            return u"wrong type"_s;
        case DecodeError::Kind::DataCorrupted:
            return u"corrupted data"_s;
        }
        return {};
    }

    // Bounds the recursion of the parser, and with it that of `toQt` over the finished nodes. The
    // outermost container has depth 1, so 512 nested containers pass and the 513th fails.
    constexpr int kMaxDepth = 512;

    void writeText(QByteArray& out, const QString& text)
    {
        out += '"';
        for (const char byte : text.toUtf8()) {
            // Taken as unsigned, so that the bytes of a multi-byte character aren't mistaken for
            // control characters and go out unchanged.
            const auto code = uchar(byte);
            if (byte == '"' || byte == '\\') {
                out += '\\';
                out += byte;
            } else if (code < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(code));
                out += escaped;
            } else {
                out += byte;
            }
        }
        out += '"';
    }

    // Qt's own writer gives a double that holds a whole number as digits
    // alone ("77777777777777780" for 77777777777777776.0), which reads back
    // as another integer: a double is written so that it reads as one.
    void writeNumber(QByteArray& out, const QJsonValue& value)
    {
        // The variant tells whether Qt holds the number as a 64-bit integer, which `value.type()`
        // doesn't: it says `Double` for both.
        const QVariant held = value.toVariant();
        if (held.typeId() == QMetaType::LongLong) {
            out += QByteArray::number(held.toLongLong());
            return;
        }
        const double number = value.toDouble();
        // JSON has no way to write infinity or NaN.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        char text[64];
        // Gives the shortest digits that read back as the same double, whatever the locale.
        const auto result = std::to_chars(text, text + sizeof text, number);
        const QByteArray written(text, result.ptr - text);
        out += written;
        // 3.0 comes out as "3" and gets ".0", so the parser makes a `Double` node of it. "1e+22"
        // already has an exponent and is left alone.
        if (!written.contains('.') && !written.contains('e'))
            out += ".0";
    }

    void writeQt(QByteArray& out, const QJsonValue& value)
    {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            out += "null";
            return;
        case QJsonValue::Bool:
            out += value.toBool() ? "true" : "false";
            return;
        case QJsonValue::Double:
            writeNumber(out, value);
            return;
        case QJsonValue::String:
            writeText(out, value.toString());
            return;
        case QJsonValue::Array: {
            out += '[';
            bool first = true;
            for (const QJsonValue& item : value.toArray()) {
                // `first` turns false on the first pass, so a comma goes before each item but the
                // first.
                if (!std::exchange(first, false))
                    out += ',';
                writeQt(out, item);
            }
            out += ']';
            return;
        }
        case QJsonValue::Object: {
            out += '{';
            const QJsonObject object = value.toObject();
            bool first = true;
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (!std::exchange(first, false))
                    out += ',';
                writeText(out, it.key());
                out += ':';
                writeQt(out, it.value());
            }
            out += '}';
            return;
        }
        }
    }

} // namespace

// The keys of an object being parsed, to find a repeated one: a walk along
// the members while the object is small, a hash of them once it grows.
class KeyIndex {
public:
    KeyIndex(const Document& document, quint32 object)
        : m_document(document)
        , m_object(object)
    {
    }

    /// The earlier key node with the text of `key`, or 0; `count` keys came
    /// before it. Remembers `key` when it is new.
    quint32 find(quint32 key, quint32 count)
    {
        if (count < kWalkLimit) {
            // Most objects repeat no key: a bit per key's length and ends
            // rules nearly all of them out without a walk.
            const QByteArrayView text = m_document.textBytes(key);
            const quint64 bit = quint64(1) << fingerprint(text);
            const bool seen = m_fingerprints & bit;
            m_fingerprints |= bit;
            if (!seen)
                return 0;
            // A key's `next` is its value and the value's `next` is the following key, so two hops
            // lead from key to key. Index 0 ends the walk. The key being looked up isn't linked
            // yet and can't find itself.
            for (quint32 earlier = m_document.node(m_object).children.first; earlier;
                 earlier = m_document.node(m_document.node(earlier).next).next) {
                if (m_document.textBytes(earlier) == text)
                    return earlier;
            }
            return 0;
        }
        // Reached first when 16 different keys are linked; those are put in now, and later keys
        // join one by one below. `count` doesn't shrink, so the walk isn't used again for this
        // object.
        if (!m_hashed) {
            m_hashed.emplace(0, Hash { m_document }, Equal { m_document });
            for (quint32 earlier = m_document.node(m_object).children.first; earlier;
                 earlier = m_document.node(m_document.node(earlier).next).next)
                m_hashed->insert(earlier);
        }
        // When the text is already there, the set keeps its first node, and that is the one the
        // caller's list still holds.
        const auto [at, inserted] = m_hashed->insert(key);
        return inserted ? 0 : *at;
    }

private:
    static constexpr quint32 kWalkLimit = 16;

    static quint32 fingerprint(QByteArrayView text)
    {
        if (text.isEmpty())
            return 0;
        const quint32 mixed = quint32(text.size()) * 0x9e3779b1u ^ quint8(text.front()) * 0x85ebca6bu
            ^ quint8(text.back()) * 0xc2b2ae35u;
        // The top six bits give 0 to 63, one for each bit of `m_fingerprints`. Two different keys
        // may share a bit; that costs a walk, not a wrong answer.
        return mixed >> 26;
    }

    // Key nodes hashed by their text; texts are looked up on each use, since
    // the buffer of unescaped texts may move while the object is parsed.
    struct Hash {
        const Document& document;
        size_t operator()(quint32 node) const { return qHash(document.textBytes(node)); }
    };
    struct Equal {
        const Document& document;
        bool operator()(quint32 a, quint32 b) const { return document.textBytes(a) == document.textBytes(b); }
    };

    // Held by reference and read through indexes, because the node array grows while nested values
    // are parsed.
    const Document& m_document;
    quint32 m_object;
    quint64 m_fingerprints = 0;
    std::optional<std::unordered_set<quint32, Hash, Equal>> m_hashed;
};

// Strict recursive-descent JSON reader that fills a Document's node array.
class Parser {
public:
    Parser(Document& document)
        : m_doc(document)
        , m_data(document.m_source.constData())
        , m_size(quint32(document.m_source.size()))
    {
    }

    void run()
    {
        // Positions and lengths are 32-bit. A longer source was cut by the cast in the
        // constructor, which shows here as a difference.
        if (qsizetype(m_size) != m_doc.m_source.size())
            fail("the data is too large");
        // A guess of one node per 12 bytes, to spare most regrowth; the array still grows when
        // there are more.
        m_doc.m_nodes.reserve(m_size / 12 + 8);
        // Taking index 0 here means no parsed value can have it, so 0 in `next` or
        // `children.first` can stand for none.
        m_doc.m_nodes.push_back(Node {}); // the shared null node
        skipSpace();
        m_doc.m_root = parseValue(0);
        skipSpace();
        if (m_pos != m_size)
            fail("unexpected text after the value");
    }

private:
    [[noreturn]] void fail(const char* what) const
    {
        // The path is empty because the text is refused before anything is decoded. The offset is
        // where the reader stands, which may be a little past the fault.
        throw DecodeError(DecodeError::Kind::DataCorrupted, {},
            u"The given data was not valid JSON (%1 at offset %2)."_s.arg(QLatin1StringView(what)).arg(m_pos));
    }

    void skipSpace()
    {
        while (m_pos < m_size) {
            const char c = m_data[m_pos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return;
            ++m_pos;
        }
    }

    // Returns an index, since a pointer or reference to a node would dangle once a later
    // `push_back` moves the array.
    quint32 add(Node node)
    {
        m_doc.m_nodes.push_back(node);
        return quint32(m_doc.m_nodes.size() - 1);
    }

    bool literal(const char* word, quint32 length)
    {
        // The position moves on a match alone. What follows the word isn't looked at here: in
        // "trueX" the caller stumbles over the "X".
        if (m_size - m_pos < length || std::memcmp(m_data + m_pos, word, length) != 0)
            return false;
        m_pos += length;
        return true;
    }

    // `depth` is the number of containers already open around the value. Callers skip white space
    // first, as none is skipped here.
    quint32 parseValue(int depth)
    {
        if (m_pos >= m_size)
            fail("unexpected end of data");
        switch (m_data[m_pos]) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"':
            return parseString();
        case 't':
            if (literal("true", 4))
                return add(Node { Node::True });
            break;
        case 'f':
            if (literal("false", 5))
                return add(Node { Node::False });
            break;
        case 'n':
            if (literal("null", 4))
                return add(Node { Node::Null });
            break;
        default:
            // Any other character lands here too; `parseNumber` refuses what can't start a number.
            return parseNumber();
        }
        fail("invalid value");
    }

    // Steps over a container's opening bracket; true when `close` follows
    // at once (an empty container, read whole).
    bool closesAtOnce(char close)
    {
        ++m_pos;
        skipSpace();
        if (m_pos < m_size && m_data[m_pos] == close) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // After a member or an element: true when `close` ends the container,
    // false when a comma announces another; anything else fails.
    bool closesAfterMember(char close, const char* expected)
    {
        skipSpace();
        if (m_pos < m_size) {
            if (m_data[m_pos] == ',') {
                ++m_pos;
                // Another member must follow the comma, so "[1,]" fails in `parseValue` and a
                // trailing comma in an object fails for want of a key.
                return false;
            }
            if (m_data[m_pos] == close) {
                ++m_pos;
                return true;
            }
        }
        fail(expected);
    }

    // Links a container's next child (the run of nodes from `first` to
    // `end`) after `last`, the end of the child before it.
    void appendChild(quint32 self, quint32& last, quint32 first, quint32 end)
    {
        // A `last` of 0 means the container has no child yet. For a list, `first` and `end` are
        // the same node; for an object they are a key and its value, which the caller has linked
        // already.
        if (last)
            m_doc.m_nodes[last].next = first;
        else
            m_doc.m_nodes[self].children.first = first;
        last = end;
    }

    quint32 parseObject(int depth)
    {
        if (depth > kMaxDepth)
            fail("too deeply nested");
        // Added before its children, so it has a lower index than they do. It is reached by index
        // from here on, as parsing them may move the array.
        const quint32 self = add(Node { Node::Object });
        if (closesAtOnce('}'))
            return self;
        quint32 last = 0;
        quint32 count = 0;
        KeyIndex keys(m_doc, self);
        while (true) {
            skipSpace();
            if (m_pos >= m_size || m_data[m_pos] != '"')
                fail("expected a key");
            const quint32 key = parseString();
            skipSpace();
            if (m_pos >= m_size || m_data[m_pos] != ':')
                fail("expected “:”");
            ++m_pos;
            skipSpace();
            const quint32 value = parseValue(depth);
            // `count` holds different keys only. The lookup waits until the value is parsed,
            // because a repeated key needs that value to put in place of the old one.
            if (const quint32 earlier = keys.find(key, count)) {
                // A repeated key keeps its first place and takes the last
                // value, as Qt's reader and most others do, so every way of
                // reading the object sees the same one value.
                const quint32 replaced = m_doc.m_nodes[earlier].next;
                // In {"a":1,"b":2,"a":3} the nodes are 2 and 3 for the first "a", 4 and 5 for "b",
                // 6 and 7 for the second "a". Node 7 takes over the link from 3 to 4, and node 2
                // then points to 7. Nodes 3 and 6 stay in the array with nothing leading to them.
                m_doc.m_nodes[value].next = m_doc.m_nodes[replaced].next;
                m_doc.m_nodes[earlier].next = value;
                // In {"a":1,"a":2,"b":3} the replaced value was the end of the list. Without this
                // step "b" would be linked to the dropped node and lost.
                if (last == replaced)
                    last = value;
            } else {
                m_doc.m_nodes[key].next = value;
                appendChild(self, last, key, value);
                ++count;
            }
            if (closesAfterMember('}', "expected “,” or “}”"))
                break;
        }
        m_doc.m_nodes[self].children.count = count;
        return self;
    }

    quint32 parseArray(int depth)
    {
        if (depth > kMaxDepth)
            fail("too deeply nested");
        const quint32 self = add(Node { Node::Array });
        if (closesAtOnce(']'))
            return self;
        quint32 last = 0;
        quint32 count = 0;
        while (true) {
            skipSpace();
            const quint32 value = parseValue(depth);
            // Each element is a run of one node, so `next` leads straight from element to element.
            appendChild(self, last, value, value);
            ++count;
            if (closesAfterMember(']', "expected “,” or “]”"))
                break;
        }
        m_doc.m_nodes[self].children.count = count;
        return self;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    char32_t readHex4()
    {
        // The difference can't wrap, since the position doesn't pass the size. The position moves
        // on once all four digits are good.
        if (m_size - m_pos < 4)
            fail("invalid escape");
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_data[m_pos + i]);
            if (digit < 0)
                fail("invalid escape");
            value = value * 16 + char32_t(digit);
        }
        m_pos += 4;
        return value;
    }

    // Surrogates and values above 0x10ffff don't reach this, as `readEscape` is the one caller and
    // refuses or joins them. U+00E9 becomes the two bytes c3 a9.
    void appendUtf8(QByteArray& out, char32_t c)
    {
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xc0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.append(char(0xe0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3f)));
            out.append(char(0x80 | (c & 0x3f)));
        } else {
            out.append(char(0xf0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3f)));
            out.append(char(0x80 | ((c >> 6) & 0x3f)));
            out.append(char(0x80 | (c & 0x3f)));
        }
    }

    // One escape after the backslash, written as UTF-8.
    void readEscape(QByteArray& out)
    {
        if (m_pos >= m_size)
            fail("unexpected end of data");
        const char c = m_data[m_pos++];
        switch (c) {
        case '"':
            out.append('"');
            return;
        case '\\':
            out.append('\\');
            return;
        case '/':
            out.append('/');
            return;
        case 'b':
            out.append('\b');
            return;
        case 'f':
            out.append('\f');
            return;
        case 'n':
            out.append('\n');
            return;
        case 'r':
            out.append('\r');
            return;
        case 't':
            out.append('\t');
            return;
        case 'u':
            break;
        default:
            fail("invalid escape");
        }
        // The escape is one UTF-16 unit. A high surrogate needs a low one escaped right after it,
        // and a low one alone is refused, so what is written is valid UTF-8.
        char32_t unit = readHex4();
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (!literal("\\u", 2))
                fail("unpaired surrogate");
            const char32_t low = readHex4();
            if (low < 0xdc00 || low > 0xdfff)
                fail("unpaired surrogate");
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
        } else if (unit >= 0xdc00 && unit <= 0xdfff) {
            fail("unpaired surrogate");
        }
        appendUtf8(out, unit);
    }

    // The usual road: a text without escapes is left in the source and the node notes where it
    // lies, so nothing is copied.
    quint32 parseString()
    {
        ++m_pos; // the opening quote
        const quint32 begin = m_pos;
        bool ascii = true;
        while (m_pos < m_size) {
            const unsigned char c = static_cast<unsigned char>(m_data[m_pos]);
            if (c == '"') {
                Node node { Node::String };
                // The flag lets `Document::text` take the bytes as Latin-1. It is also why the
                // UTF-8 check below is skipped for such a text.
                node.flags = ascii ? Node::Ascii : 0;
                node.text = { begin, m_pos - begin };
                ++m_pos;
                if (!ascii)
                    checkUtf8(begin, node.text.length);
                return add(node);
            }
            // The position is still on the backslash; the other function copies what was read
            // before it and carries on from there.
            if (c == '\\')
                return parseEscapedString(begin, ascii);
            if (c < 0x20)
                fail("control character in a text");
            ascii = ascii && c < 0x80;
            ++m_pos;
        }
        fail("unterminated text");
    }

    // The slow road for texts with escapes: unescaped into the side buffer.
    quint32 parseEscapedString(quint32 begin, bool ascii)
    {
        // One buffer serves all texts with escapes, each as a range of its own. The node keeps an
        // offset and not a pointer, since appending may move the buffer.
        QByteArray& out = m_doc.m_unescaped;
        const quint32 offset = quint32(out.size());
        out.append(m_data + begin, m_pos - begin);
        while (m_pos < m_size) {
            const unsigned char c = static_cast<unsigned char>(m_data[m_pos]);
            if (c == '"') {
                ++m_pos;
                Node node { Node::String };
                node.text = { offset, quint32(out.size()) - offset };
                bool allAscii = ascii;
                for (quint32 i = offset; allAscii && i < quint32(out.size()); ++i)
                    allAscii = static_cast<unsigned char>(out[i]) < 0x80;
                node.flags = Node::Unescaped | (allAscii ? Node::Ascii : 0);
                // Escapes are written as valid UTF-8, so a check is needed just when raw bytes
                // above 0x7f came in.
                if (!ascii)
                    checkUtf8Bytes(QByteArrayView(out.constData() + offset, node.text.length));
                return add(node);
            }
            if (c == '\\') {
                ++m_pos;
                readEscape(out);
                continue;
            }
            if (c < 0x20)
                fail("control character in a text");
            ascii = ascii && c < 0x80;
            out.append(char(c));
            ++m_pos;
        }
        fail("unterminated text");
    }

    void checkUtf8(quint32 begin, quint32 length) { checkUtf8Bytes(QByteArrayView(m_data + begin, length)); }

    void checkUtf8Bytes(QByteArrayView bytes)
    {
        qsizetype i = 0;
        while (i < bytes.size()) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            // The number of bytes that must follow the lead byte, whose remaining bits start the
            // value.
            int extra = 0;
            char32_t value = 0;
            if (c < 0x80) {
                ++i;
                continue;
            } else if ((c & 0xe0) == 0xc0) {
                extra = 1;
                value = c & 0x1f;
            } else if ((c & 0xf0) == 0xe0) {
                extra = 2;
                value = c & 0x0f;
            } else if ((c & 0xf8) == 0xf0) {
                extra = 3;
                value = c & 0x07;
            } else {
                // A continuation byte with no lead, or a lead byte from 0xf8 up.
                fail("invalid UTF-8 in a text");
            }
            // The sequence needs `extra` + 1 bytes counted from `i`; this keeps the loop below
            // inside the text.
            if (bytes.size() - i <= extra)
                fail("invalid UTF-8 in a text");
            for (int k = 1; k <= extra; ++k) {
                const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
                if ((next & 0xc0) != 0x80)
                    fail("invalid UTF-8 in a text");
                value = (value << 6) | (next & 0x3f);
            }
            // The least value that needs each length, indexed by `extra`. It refuses overlong
            // forms: c0 af gives 0x2f, below 0x80, and would be a second spelling of "/".
            static constexpr char32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
            if (value < smallest[extra] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                fail("invalid UTF-8 in a text");
            i += extra + 1;
        }
    }

    quint32 parseNumber()
    {
        // The JSON grammar is walked by hand before any conversion, because `std::from_chars` also
        // accepts forms JSON lacks, such as "1." and "inf".
        const quint32 begin = m_pos;
        bool integral = true;
        if (m_pos < m_size && m_data[m_pos] == '-')
            ++m_pos;
        if (m_pos >= m_size)
            fail("invalid number");
        if (m_data[m_pos] == '0') {
            // A leading zero stands alone: for "01" the number ends here and the caller fails on
            // the "1".
            ++m_pos;
        } else if (m_data[m_pos] >= '1' && m_data[m_pos] <= '9') {
            while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9')
                ++m_pos;
        } else {
            fail("invalid value");
        }
        if (m_pos < m_size && m_data[m_pos] == '.') {
            integral = false;
            ++m_pos;
            if (!digitsFollow())
                fail("invalid number");
        }
        if (m_pos < m_size && (m_data[m_pos] == 'e' || m_data[m_pos] == 'E')) {
            integral = false;
            ++m_pos;
            if (m_pos < m_size && (m_data[m_pos] == '+' || m_data[m_pos] == '-'))
                ++m_pos;
            if (!digitsFollow())
                fail("invalid number");
        }
        Node node;
        if (integral) {
            qint64 value = 0;
            // An integer past 64 bits fails here and goes on as a double: 9223372036854775808
            // becomes a `Double` node, which `toInt64` refuses as out of range.
            const auto result = std::from_chars(m_data + begin, m_data + m_pos, value);
            if (result.ec == std::errc()) {
                node.kind = Node::Integer;
                node.integer = value;
                return add(node);
            }
        }
        double value = 0;
        const auto result = std::from_chars(m_data + begin, m_data + m_pos, value);
        // A number too large for a double, such as 1e400, is refused and not turned into infinity.
        if (result.ec != std::errc() || !std::isfinite(value))
            fail("number out of range");
        node.kind = Node::Double;
        node.number = value;
        return add(node);
    }

    bool digitsFollow()
    {
        const quint32 begin = m_pos;
        while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9')
            ++m_pos;
        return m_pos > begin;
    }

    Document& m_doc;
    const char* m_data;
    quint32 m_size;
    quint32 m_pos = 0;
};

// `message()` reads the kind, the path and the description, so `m_what` has to be initialized
// after them. The order of declaration in the class decides that, not the order of this list.
DecodeError::DecodeError(Kind kind, QStringList codingPath, QString description)
    : m_kind(kind)
    , m_codingPath(std::move(codingPath))
    , m_description(std::move(description))
    , m_what(message().toUtf8())
{
}

QString DecodeError::pathText() const
{
    QString text;
    for (const QString& step : m_codingPath) {
        // An index joins its list without a dot: "events", "[2]", "title" gives "events[2].title".
        if (!text.isEmpty() && !step.startsWith(u'['))
            text += u'.';
        text += step;
    }
    return text;
}

QString DecodeError::message() const
{
    const QString where = pathText();
    // All the texts go to one `arg` call, which fills the places in a single pass, so a "%1"
    // inside a key or a description stays as it is.
    if (where.isEmpty())
        return u"The data couldn’t be read (%1): %2"_s.arg(describe(m_kind), m_description);
    return u"The data couldn’t be read (%1 at “%2”): %3"_s.arg(describe(m_kind), where, m_description);
}

// The names carry their article because they complete sentences such as "Expected a number but
// found a text."
QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return u"null"_s;
    case QJsonValue::Bool:
        return u"a Boolean"_s;
    case QJsonValue::Double:
        return u"a number"_s;
    case QJsonValue::String:
        return u"a text"_s;
    case QJsonValue::Array:
        return u"a list"_s;
    case QJsonValue::Object:
        return u"an object"_s;
    }
    return {};
}

Document::Document(const QByteArray& bytes)
    : m_source(bytes)
{
    // Throws on malformed data, so no half-read document comes to be.
    Parser(*this).run();
}

// Goes through text, so the value gets the parser's checks and depth limit. Whole doubles stay
// doubles thanks to `writeNumber`.
Document Document::fromQt(const QJsonValue& value)
{
    QByteArray text;
    writeQt(text, value);
    return Document(text);
}

QString Document::text(quint32 index) const
{
    const QByteArrayView bytes = textBytes(index);
    // For ASCII both conversions give the same text, and the Latin-1 one has nothing to decode.
    if (m_nodes[index].flags & Node::Ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    return QString::fromUtf8(bytes);
}

QJsonValue Document::toQt(quint32 index) const
{
    const Node& n = m_nodes[index];
    switch (n.kind) {
    case Node::Null:
        return QJsonValue::Null;
    case Node::False:
        return false;
    case Node::True:
        return true;
    case Node::Integer:
        // Kept as a 64-bit integer; as a double it could lose digits beyond 2^53.
        return n.integer;
    case Node::Double:
        return n.number;
    case Node::String:
        return text(index);
    case Node::Array: {
        QJsonArray array;
        forEachChild(index, [&](quint32 child) { array.append(toQt(child)); });
        return array;
    }
    case Node::Object: {
        QJsonObject object;
        // Repeated keys were merged while parsing, so each insert adds a new member.
        for (quint32 key = n.children.first; key; key = m_nodes[m_nodes[key].next].next)
            object.insert(text(key), toQt(m_nodes[key].next));
        return object;
    }
    }
    return {};
}

// Builds a Qt copy of the whole subtree on each call, so it costs more than the typed readers.
QJsonValue Value::raw() const
{
    return m_document->toQt(m_node);
}

// The path is turned into texts just here, so successful decoding pays nothing for it. The steps
// are reached by pointer and must still exist at this point.
void Value::fail(DecodeError::Kind kind, const QString& description) const
{
    throw DecodeError(kind, pathOf(m_path), description);
}

void Value::failType(const char* expected) const
{
    // A null is told apart from a wrong type, so a caller can treat a missing value differently.
    if (isNull())
        fail(DecodeError::Kind::ValueNotFound, u"Expected %1 but found null."_s.arg(QLatin1StringView(expected)));
    fail(DecodeError::Kind::TypeMismatch,
        u"Expected %1 but found %2."_s.arg(QLatin1StringView(expected), typeName(type())));
}

// Nothing is converted: 0, 1 and the text "true" all fail.
bool Value::toBool() const
{
    const Node::Kind kind = m_document->node(m_node).kind;
    if (kind != Node::True && kind != Node::False)
        failType("a Boolean");
    return kind == Node::True;
}

QString Value::toString() const
{
    if (m_document->node(m_node).kind != Node::String)
        failType("a text");
    return m_document->text(m_node);
}

qint64 Value::toInt64() const
{
    const Node& n = m_document->node(m_node);
    // The common case, exact over the whole 64-bit range. Below, 1e2 is accepted as 100, while 1.5
    // is refused as corrupted data.
    if (n.kind == Node::Integer)
        return n.integer;
    if (n.kind != Node::Double)
        failType("an integer");
    // Written with a fraction or an exponent: an integer only when integral
    // and inside 64 bits (2^63 itself is out of range).
    if (n.number == std::trunc(n.number) && n.number >= -9223372036854775808.0 && n.number < 9223372036854775808.0)
        return qint64(n.number);
    fail(
        DecodeError::Kind::DataCorrupted, u"Parsed JSON number <%1> does not fit in a 64-bit integer."_s.arg(n.number));
}

double Value::toDouble() const
{
    const Node& n = m_document->node(m_node);
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (n.kind == Node::Integer)
        return double(n.integer);
    if (n.kind != Node::Double)
        failType("a number");
    return n.number;
}

QDateTime Value::toInstant() const
{
    if (m_document->node(m_node).kind != Node::String)
        failType("a text");
    // Parsed from the bytes in place; a `QString` is made just for the error.
    const QByteArrayView bytes = m_document->textBytes(m_node);
    if (std::optional<QDateTime> instant = parseIsoInstant(bytes))
        return *instant;
    fail(DecodeError::Kind::DataCorrupted, u"Not an ISO date: "_s + m_document->text(m_node));
}

QJsonObject Value::toObject() const
{
    if (!isObject())
        failType("an object");
    return raw().toObject();
}

QJsonArray Value::toArray() const
{
    if (!isArray())
        failType("a list");
    return raw().toArray();
}

qsizetype Value::elementCount() const
{
    if (!isArray())
        failType("a list");
    // Counted while parsing, so no walk along the elements is needed.
    return m_document->node(m_node).children.count;
}

int Decoding<int>::decode(const Value& value)
{
    // Read wide first, so that 3000000000 is reported as out of range and not cut to another
    // number.
    const qint64 wide = value.toInt64();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        value.fail(
            DecodeError::Kind::DataCorrupted, u"Parsed JSON number <%1> does not fit in a 32-bit integer."_s.arg(wide));
    return int(wide);
}

Object::Object(const Value& value)
    : m_document(&value.document())
    , m_node(value.node())
    , m_path(value.path())
    , m_hint(0)
{
    if (!value.isObject())
        value.failType("an object");
    // Read after the type check, because `children` has a meaning for containers alone. It is 0
    // for an empty object.
    m_hint = m_document->node(m_node).children.first;
}

// Compares the bytes of a Latin-1 key with UTF-8 text, so keys have to be ASCII to match. It moves
// `m_hint` although it is const, so threads may not share one object without a lock.
quint32 Object::find(QLatin1StringView key) const
{
    const quint32 first = m_document->node(m_node).children.first;
    const auto nextKey = [&](quint32 keyNode) {
        const quint32 next = m_document->node(m_document->node(keyNode).next).next;
        // After the last key the search goes on at the first, so a round from any start meets each
        // key once.
        return next ? next : first;
    };
    // Start at the key after the last one found and wrap around: where the
    // server writes keys in the order they are read, each lookup is one
    // comparison.
    const quint32 start = m_hint ? m_hint : first;
    if (!start)
        return kNoNode;
    quint32 keyNode = start;
    do {
        const QByteArrayView bytes = m_document->textBytes(keyNode);
        if (bytes.size() == key.size() && std::memcmp(bytes.data(), key.data(), size_t(key.size())) == 0) {
            // Moved on a hit alone: a lookup of an absent key goes once round all keys and leaves
            // the place for the next one.
            m_hint = nextKey(keyNode);
            return m_document->node(keyNode).next;
        }
        keyNode = nextKey(keyNode);
    } while (keyNode != start);
    return kNoNode;
}

QJsonObject Object::raw() const
{
    return m_document->toQt(m_node).toObject();
}

// The step for the absent key is passed in, so the reported path ends with that key and not with
// the object that lacks it.
void Object::failMissing(const PathStep& step)
{
    const QString key = step.textKey.isNull() ? QString(step.key) : step.textKey.toString();
    throw DecodeError(DecodeError::Kind::KeyNotFound, pathOf(&step), u"No value for key “%1”."_s.arg(key));
}

} // namespace json
