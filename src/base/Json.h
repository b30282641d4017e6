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

#include <concepts>
#include <exception>
#include <optional>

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

/// A JSON value at a known place in the document.
class Value {
public:
    Value(const QJsonValue& value, const PathStep* path)
        : m_value(value)
        , m_path(path)
    {
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    const QJsonValue& raw() const { return m_value; }
    bool isNull() const { return m_value.isNull() || m_value.isUndefined(); }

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

    /// Decodes this value as `T` by the rules above.
    template<typename T>
    T as() const;

    const PathStep* path() const { return m_path; }

private:
    QJsonValue m_value;
    const PathStep* m_path;
};

/// A JSON object being read key by key.
class Object {
public:
    /// Fails unless `value` is an object.
    explicit Object(const Value& value)
        : m_object(value.toObject())
        , m_path(value.path())
    {
    }

    /// A key that must be present and not null.
    template<typename T>
    T required(QLatin1StringView key) const
    {
        const QJsonValue raw = m_object.value(key);
        const PathStep step{m_path, key};
        const Value value(raw, &step);
        if (raw.isUndefined())
            failMissing(step);
        return value.as<T>();
    }

    /// A key that may be missing or null; any other value must decode.
    template<typename T>
    std::optional<T> optional(QLatin1StringView key) const
    {
        const QJsonValue raw = m_object.value(key);
        if (raw.isNull() || raw.isUndefined())
            return std::nullopt;
        const PathStep step{m_path, key};
        return Value(raw, &step).as<T>();
    }

    /// Calls `read` with the value of a key, present or not (for values with
    /// rules of their own).
    template<typename Read>
    auto with(QLatin1StringView key, Read&& read) const
    {
        const PathStep step{m_path, key};
        return read(Value(m_object.value(key), &step));
    }

    bool contains(QLatin1StringView key) const { return m_object.contains(key); }
    const QJsonObject& raw() const { return m_object; }

private:
    [[noreturn]] static void failMissing(const PathStep& step);

    QJsonObject m_object;
    const PathStep* m_path;
};

/// How a type is read from a value; specialised below for the JSON kinds
/// and for any type with a static `decode(const json::Value&)`.
template<typename T>
struct Decoding;

template<typename T>
concept SelfDecoding = requires(const Value& value) {
    { T::decode(value) } -> std::same_as<T>;
};

template<SelfDecoding T>
struct Decoding<T> {
    static T decode(const Value& value) { return T::decode(value); }
};

template<>
struct Decoding<bool> {
    static bool decode(const Value& value) { return value.toBool(); }
};

template<>
struct Decoding<QString> {
    static QString decode(const Value& value) { return value.toString(); }
};

template<>
struct Decoding<qint64> {
    static qint64 decode(const Value& value) { return value.toInt64(); }
};

template<>
struct Decoding<int> {
    static int decode(const Value& value);
};

template<>
struct Decoding<double> {
    static double decode(const Value& value) { return value.toDouble(); }
};

template<>
struct Decoding<QDateTime> {
    static QDateTime decode(const Value& value) { return value.toInstant(); }
};

template<>
struct Decoding<QJsonObject> {
    static QJsonObject decode(const Value& value) { return value.toObject(); }
};

template<>
struct Decoding<QJsonValue> {
    static QJsonValue decode(const Value& value) { return value.raw(); }
};

template<typename T>
struct Decoding<QList<T>> {
    static QList<T> decode(const Value& value)
    {
        const QJsonArray array = value.toArray();
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const PathStep step{value.path(), {}, i};
            result.append(Value(array.at(i), &step).as<T>());
        }
        return result;
    }
};

template<typename Map>
struct MapDecoding {
    static Map decode(const Value& value)
    {
        const QJsonObject object = value.toObject();
        Map result;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString key = it.key();
            const PathStep step{value.path(), {}, -1, key};
            result.insert(key, Value(it.value(), &step).as<typename Map::mapped_type>());
        }
        return result;
    }
};

template<typename T>
struct Decoding<QMap<QString, T>> : MapDecoding<QMap<QString, T>> { };
template<typename T>
struct Decoding<QHash<QString, T>> : MapDecoding<QHash<QString, T>> { };

template<typename T>
T Value::as() const
{
    return Decoding<T>::decode(*this);
}

/// Parses `bytes` as JSON and decodes the whole document as `T`. Invalid
/// JSON fails as corrupted data.
QJsonValue parse(const QByteArray& bytes);

template<typename T>
T decode(const QByteArray& bytes)
{
    return Value(parse(bytes), nullptr).as<T>();
}

/// Decodes an already parsed value as `T`.
template<typename T>
T decodeValue(const QJsonValue& value)
{
    return Value(value, nullptr).as<T>();
}

/// Writes an optional into an object only when present, never as null.
template<typename T>
void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace json
