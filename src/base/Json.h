#pragma once

// Strict decoding of server JSON into value records.
//
// The rules every record follows:
// - a required key must be present, not null and of the field's JSON type;
// - an optional key may be missing or null (both leave the field absent), but
//   a present value of another JSON type fails, as in a required key;
// - nothing converts between JSON types (a number is never a text or a
//   Boolean); integers must be integral and fit in 64 bits;
// - keys a record does not read are ignored;
// - a key written more than once has its last value, whatever order the
//   keys are read in;
// - keys are read in declaration order and the first failure is the error.
//
// A record makes itself decodable by a static `T decode(const json::Value&)`.
// Errors carry the path of the failing value ("events[3].start").

#include "base/IsoDate.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace json {

/// Why a value could not be decoded.
class DecodeError : public std::exception {
public:
    enum class Kind {
        KeyNotFound, ///< a required key is missing
        ValueNotFound, ///< a required value is null
        TypeMismatch, ///< a value of another JSON type
        DataCorrupted, ///< the right type, but unreadable (a bad date, invalid JSON)
    };

    DecodeError(Kind kind, QStringList codingPath, QString description);

    Kind kind() const { return m_kind; }
    /// Keys and "[index]" steps from the document's root to the failing value.
    const QStringList& codingPath() const { return m_codingPath; }
    /// What went wrong, without the path ("Not an ISO date: tomorrow").
    const QString& description() const { return m_description; }
    /// The path joined for reading: "events[3].start"; empty at the root.
    QString pathText() const;
    /// A sentence for the user: the description and where it happened.
    QString message() const;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QStringList m_codingPath;
    QString m_description;
    QByteArray m_what;
};

/// One step of the path from the root to a value, kept on the stack while a
/// value is decoded, so no path is built unless something fails.
struct PathStep {
    const PathStep* parent = nullptr;
    QLatin1StringView key; ///< a key the code names
    qsizetype index = -1; ///< a list position, when not -1
    QStringView textKey = {}; ///< a key read from the document (maps)
};

/// The JSON type names used in messages: "a text", "a number", ...
QString typeName(QJsonValue::Type type);

class Document;

/// A JSON value at a known place in a parsed document.
class Value {
public:
    Value(const Document& document, quint32 node, const PathStep* path)
        : m_document(&document)
        , m_node(node)
        , m_path(path)
    {
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    QJsonValue::Type type() const;
    bool isNull() const { return type() == QJsonValue::Null; }
    bool isBool() const { return type() == QJsonValue::Bool; }
    bool isNumber() const { return type() == QJsonValue::Double; }
    bool isString() const { return type() == QJsonValue::String; }
    bool isArray() const { return type() == QJsonValue::Array; }
    bool isObject() const { return type() == QJsonValue::Object; }

    /// The value as a Qt JSON value (a copy: for values kept whole, not for
    /// reading fields).
    QJsonValue raw() const;

    /// Fails with this value's path.
    [[noreturn]] void fail(DecodeError::Kind kind, const QString& description) const;
    /// Fails as a type mismatch (or a missing value, for null) naming `expected`.
    [[noreturn]] void failType(const char* expected) const;

    bool toBool() const;
    QString toString() const;
    qint64 toInt64() const;
    double toDouble() const;
    QDateTime toInstant() const;
    QJsonObject toObject() const;
    QJsonArray toArray() const;

    /// Calls `read(element)` for each element of a list, in order; fails
    /// unless this is a list.
    template <typename Read> void forEachElement(Read&& read) const;
    /// The number of elements of a list; fails unless this is a list.
    qsizetype elementCount() const;

    /// Decodes this value as `T` by the rules above.
    template <typename T> T as() const;

    const PathStep* path() const { return m_path; }
    const Document& document() const { return *m_document; }
    quint32 node() const { return m_node; }

private:
    const Document* m_document;
    quint32 m_node;
    const PathStep* m_path;
};

/// A JSON object being read key by key.
class Object {
public:
    /// Fails unless `value` is an object.
    explicit Object(const Value& value);

    /// A key that must be present and not null.
    template <typename T> T required(QLatin1StringView key) const
    {
        const PathStep step { m_path, key };
        const quint32 node = find(key);
        if (node == kNoNode)
            failMissing(step);
        return Value(*m_document, node, &step).as<T>();
    }

    /// A key that may be missing or null; any other value must decode.
    template <typename T> std::optional<T> optional(QLatin1StringView key) const
    {
        const quint32 node = find(key);
        if (node == kNoNode || isNullNode(node))
            return std::nullopt;
        const PathStep step { m_path, key };
        return Value(*m_document, node, &step).as<T>();
    }

    /// Calls `read` with the value of a key, present or not (a missing key
    /// reads as null), for values with rules of their own.
    template <typename Read> auto with(QLatin1StringView key, Read&& read) const
    {
        const PathStep step { m_path, key };
        return read(Value(*m_document, valueOrNull(find(key)), &step));
    }

    bool contains(QLatin1StringView key) const { return find(key) != kNoNode; }
    /// The whole object as a Qt JSON object (a copy).
    QJsonObject raw() const;

private:
    static constexpr quint32 kNoNode = 0xffffffffu;

    /// The value node of `key`, or kNoNode.
    quint32 find(QLatin1StringView key) const;
    bool isNullNode(quint32 node) const;
    static quint32 valueOrNull(quint32 node) { return node == kNoNode ? 0 : node; }
    [[noreturn]] static void failMissing(const PathStep& step);

    const Document* m_document;
    quint32 m_node;
    const PathStep* m_path;
    mutable quint32 m_hint; // the key after the last one found: keys usually come in the order they are read
};

namespace detail {

    /// One parsed value. Texts point into the source (or, when they held escapes,
    /// into the document's buffer of unescaped texts); containers link their
    /// children through `next`.
    struct Node {
        enum Kind : quint8 { Null, False, True, Integer, Double, String, Array, Object };
        enum Flags : quint8 { Ascii = 1, Unescaped = 2 };

        Kind kind = Null;
        quint8 flags = 0;
        quint32 next = 0; ///< the next sibling (for objects: key, value, key, ...); 0 ends
        union {
            struct {
                quint32 offset;
                quint32 length;
            } text;
            struct {
                quint32 first; ///< 0 when empty
                quint32 count; ///< elements, or members of an object
            } children;
            qint64 integer;
            double number;
        };
    };

} // namespace detail

/// A parsed JSON text: its values as nodes in one array, texts kept as slices
/// of the source bytes, so reading records out of it copies each text once.
class Document {
public:
    /// Parses strict JSON (RFC 8259, UTF-8). Invalid JSON fails as corrupted
    /// data, saying what and where.
    explicit Document(const QByteArray& bytes);

    /// A document holding an already built Qt JSON value.
    static Document fromQt(const QJsonValue& value);

    /// The top-level value.
    Value root() const { return Value(*this, m_root, nullptr); }

    const detail::Node& node(quint32 index) const { return m_nodes[index]; }
    /// The node that stands for a missing value (null).
    static constexpr quint32 kNullNode = 0;

    QByteArrayView textBytes(quint32 index) const
    {
        const detail::Node& n = m_nodes[index];
        const QByteArray& buffer = n.flags & detail::Node::Unescaped ? m_unescaped : m_source;
        return QByteArrayView(buffer.constData() + n.text.offset, n.text.length);
    }
    QString text(quint32 index) const;
    QJsonValue toQt(quint32 index) const;

    template <typename Call> void forEachChild(quint32 container, Call&& call) const
    {
        for (quint32 child = m_nodes[container].children.first; child; child = m_nodes[child].next)
            call(child);
    }

    template <typename Call> void forEachMember(const Value& object, Call&& call) const;

private:
    friend class Parser;
    Document() = default;

    QByteArray m_source;
    QByteArray m_unescaped;
    std::vector<detail::Node> m_nodes;
    quint32 m_root = 0;
};

inline QJsonValue::Type Value::type() const
{
    switch (m_document->node(m_node).kind) {
    case detail::Node::Null:
        return QJsonValue::Null;
    case detail::Node::False:
    case detail::Node::True:
        return QJsonValue::Bool;
    case detail::Node::Integer:
    case detail::Node::Double:
        return QJsonValue::Double;
    case detail::Node::String:
        return QJsonValue::String;
    case detail::Node::Array:
        return QJsonValue::Array;
    case detail::Node::Object:
        return QJsonValue::Object;
    }
    return QJsonValue::Undefined;
}

inline bool Object::isNullNode(quint32 node) const
{
    return m_document->node(node).kind == detail::Node::Null;
}

template <typename Read> void Value::forEachElement(Read&& read) const
{
    if (!isArray())
        failType("a list");
    qsizetype index = 0;
    m_document->forEachChild(m_node, [&](quint32 child) {
        const PathStep step { m_path, {}, index++ };
        read(Value(*m_document, child, &step));
    });
}

template <typename Call> void Document::forEachMember(const Value& object, Call&& call) const
{
    if (!object.isObject())
        object.failType("an object");
    for (quint32 key = m_nodes[object.node()].children.first; key; key = m_nodes[m_nodes[key].next].next)
        call(text(key), m_nodes[key].next);
}

/// How a type is read from a value; specialised below for the JSON kinds
/// and for any type with a static `decode(const json::Value&)`.
template <typename T> struct Decoding;

template <typename T>
concept SelfDecoding = requires(const Value& value)
{
    {
        T::decode(value)
        } -> std::same_as<T>;
};

template <SelfDecoding T> struct Decoding<T> {
    static T decode(const Value& value) { return T::decode(value); }
};

template <> struct Decoding<bool> {
    static bool decode(const Value& value) { return value.toBool(); }
};

template <> struct Decoding<QString> {
    static QString decode(const Value& value) { return value.toString(); }
};

template <> struct Decoding<qint64> {
    static qint64 decode(const Value& value) { return value.toInt64(); }
};

template <> struct Decoding<int> {
    static int decode(const Value& value);
};

template <> struct Decoding<double> {
    static double decode(const Value& value) { return value.toDouble(); }
};

template <> struct Decoding<QDateTime> {
    static QDateTime decode(const Value& value) { return value.toInstant(); }
};

template <> struct Decoding<QJsonObject> {
    static QJsonObject decode(const Value& value) { return value.toObject(); }
};

template <> struct Decoding<QJsonValue> {
    static QJsonValue decode(const Value& value) { return value.raw(); }
};

template <typename T> struct Decoding<QList<T>> {
    static QList<T> decode(const Value& value)
    {
        QList<T> result;
        result.reserve(value.elementCount());
        value.forEachElement([&](const Value& element) { result.append(element.as<T>()); });
        return result;
    }
};

template <typename Map> struct MapDecoding {
    static Map decode(const Value& value)
    {
        Map result;
        value.document().forEachMember(value, [&](const QString& key, quint32 node) {
            const PathStep step { value.path(), {}, -1, key };
            result.insert(key, Value(value.document(), node, &step).as<typename Map::mapped_type>());
        });
        return result;
    }
};

template <typename T> struct Decoding<QMap<QString, T>> : MapDecoding<QMap<QString, T>> {
};
template <typename T> struct Decoding<QHash<QString, T>> : MapDecoding<QHash<QString, T>> {
};

template <typename T> T Value::as() const
{
    return Decoding<T>::decode(*this);
}

template <typename T> T decode(const QByteArray& bytes)
{
    const Document document(bytes);
    return document.root().as<T>();
}

/// Decodes an already built Qt JSON value as `T` (values the application
/// made itself, such as an edited copy of a server object).
template <typename T> T decodeValue(const QJsonValue& value)
{
    const Document document = Document::fromQt(value);
    return document.root().as<T>();
}

/// A key name usable as a template argument: `Field<QList<Booking>, "bookings">`.
template <std::size_t N> struct KeyName {
    char text[N];
    constexpr KeyName(const char (&name)[N]) { std::copy_n(name, N, text); }
    QLatin1StringView view() const { return QLatin1StringView(text, qsizetype(N - 1)); }
};

/// An answer that is an object whose one required key holds a `T`, as many
/// server answers are ({"events": [...]}).
template <typename T, KeyName key> struct Field {
    T value;
    static Field decode(const Value& value) { return { Object(value).required<T>(key.view()) }; }
};

/// Writes an optional into an object only when present, never as null.
template <typename T> void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace json
