#include "base/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

using namespace Qt::StringLiterals;

namespace json {

namespace {

QStringList pathOf(const PathStep* step)
{
    QStringList path;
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

} // namespace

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
        if (!text.isEmpty() && !step.startsWith(u'['))
            text += u'.';
        text += step;
    }
    return text;
}

QString DecodeError::message() const
{
    const QString where = pathText();
    if (where.isEmpty())
        return u"The data couldn’t be read (%1): %2"_s.arg(describe(m_kind), m_description);
    return u"The data couldn’t be read (%1 at “%2”): %3"_s.arg(describe(m_kind), where, m_description);
}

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

void Value::fail(DecodeError::Kind kind, const QString& description) const
{
    throw DecodeError(kind, pathOf(m_path), description);
}

void Value::failType(const char* expected) const
{
    if (isNull())
        fail(DecodeError::Kind::ValueNotFound, u"Expected %1 but found null."_s.arg(QLatin1StringView(expected)));
    fail(DecodeError::Kind::TypeMismatch,
        u"Expected %1 but found %2."_s.arg(QLatin1StringView(expected), typeName(m_value.type())));
}

bool Value::toBool() const
{
    if (!m_value.isBool())
        failType("a Boolean");
    return m_value.toBool();
}

QString Value::toString() const
{
    if (!m_value.isString())
        failType("a text");
    return m_value.toString();
}

qint64 Value::toInt64() const
{
    if (!m_value.isDouble())
        failType("an integer");
    // toInteger gives its fallback for fractions and numbers beyond 64 bits;
    // two fallbacks tell that apart from a real value equal to one of them.
    const qint64 value = m_value.toInteger(0);
    if (value == 0 && m_value.toInteger(1) != 0)
        fail(DecodeError::Kind::DataCorrupted,
            u"Parsed JSON number <%1> does not fit in a 64-bit integer."_s.arg(m_value.toDouble()));
    return value;
}

double Value::toDouble() const
{
    if (!m_value.isDouble())
        failType("a number");
    return m_value.toDouble();
}

QDateTime Value::toInstant() const
{
    if (!m_value.isString())
        failType("a text");
    const QString text = m_value.toString();
    if (std::optional<QDateTime> instant = parseIsoInstant(text))
        return *instant;
    fail(DecodeError::Kind::DataCorrupted, u"Not an ISO date: "_s + text);
}

QJsonObject Value::toObject() const
{
    if (!m_value.isObject())
        failType("an object");
    return m_value.toObject();
}

QJsonArray Value::toArray() const
{
    if (!m_value.isArray())
        failType("a list");
    return m_value.toArray();
}

int Decoding<int>::decode(const Value& value)
{
    const qint64 wide = value.toInt64();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        value.fail(DecodeError::Kind::DataCorrupted,
            u"Parsed JSON number <%1> does not fit in a 32-bit integer."_s.arg(wide));
    return int(wide);
}

void Object::failMissing(const PathStep& step)
{
    QString key = step.textKey.isNull() ? QString(step.key) : step.textKey.toString();
    throw DecodeError(DecodeError::Kind::KeyNotFound, pathOf(&step), u"No value for key “%1”."_s.arg(key));
}

QJsonValue parse(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(DecodeError::Kind::DataCorrupted, {},
            u"The given data was not valid JSON (%1 at offset %2)."_s.arg(error.errorString()).arg(error.offset));
    if (document.isArray())
        return document.array();
    return document.object();
}

} // namespace json
