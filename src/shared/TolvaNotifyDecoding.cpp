// TolvaNotify: strict decoding of notification items and reminder events, with the server's date rule.
#include "shared/TolvaNotify.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TolvaNotify {

namespace {

QString keyPath(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Bool: return u"a flag"_s;
    case QJsonValue::Double: return u"a number"_s;
    case QJsonValue::String: return u"a text"_s;
    case QJsonValue::Array: return u"a list"_s;
    case QJsonValue::Object: return u"an object"_s;
    case QJsonValue::Undefined: break;
    }
    return u"nothing"_s;
}

[[noreturn]] void wrongType(const QString& path, const QString& expected, const QJsonValue& value)
{
    throw DecodingError(path, u"Expected "_s + expected + u", found "_s + typeName(value));
}

// Reads the key of an object: absent or null gives none.
std::optional<QJsonValue> optionalKey(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QJsonValue requiredKey(const QJsonObject& object, const QString& path, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        throw DecodingError(keyPath(path, key), u"Missing value for \""_s + key + u'"');
    return value;
}

QString textValue(const QJsonValue& value, const QString& path)
{
    if (!value.isString())
        wrongType(path, u"a text"_s, value);
    return value.toString();
}

QString requiredText(const QJsonObject& object, const QString& path, const QString& key)
{
    return textValue(requiredKey(object, path, key), keyPath(path, key));
}

std::optional<QString> optionalText(const QJsonObject& object, const QString& path, const QString& key)
{
    const std::optional<QJsonValue> value = optionalKey(object, key);
    if (!value)
        return std::nullopt;
    return textValue(*value, keyPath(path, key));
}

std::optional<QDateTime> optionalDate(const QJsonObject& object, const QString& path, const QString& key)
{
    const std::optional<QJsonValue> value = optionalKey(object, key);
    if (!value)
        return std::nullopt;
    return decodeDate(*value, keyPath(path, key));
}

QJsonObject objectValue(const QJsonValue& value, const QString& path)
{
    if (!value.isObject())
        wrongType(path.isEmpty() ? u"(root)"_s : path, u"an object"_s, value);
    return value.toObject();
}

// A signed 64-bit whole number written as a JSON number.
qint64 integerValue(const QJsonValue& value, const QString& path)
{
    if (!value.isDouble())
        wrongType(path, u"a whole number"_s, value);
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9007199254740992.0)
        throw DecodingError(path, u"Not a whole number: "_s + QString::number(number));
    return qint64(number);
}

std::optional<QDateTime> readIsoDate(const QString& text)
{
    static const QRegularExpression pattern(
        u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?(Z|[+-]\\d{2}:?\\d{2})?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool hasFraction = match.hasCaptured(7);
    const QString zone = match.captured(8);
    // Without a fraction the zone must be written; with one, its absence means UTC.
    if (!hasFraction && zone.isEmpty())
        return std::nullopt;

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int milliseconds = hasFraction ? match.captured(7).left(3).leftJustified(3, u'0').toInt() : 0;
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    int offsetSeconds = 0;
    if (!zone.isEmpty() && zone != u"Z"_s) {
        const QString digits = QString(zone.mid(1)).remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2, 2).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

} // namespace

DecodingError::DecodingError(QString path, QString description)
    : std::runtime_error(QString(path + u": "_s + description).toStdString())
    , m_path(std::move(path))
    , m_description(std::move(description))
{
}

QDateTime decodeDate(const QJsonValue& value, const QString& path)
{
    const QString text = textValue(value, path);
    if (const std::optional<QDateTime> date = readIsoDate(text))
        return *date;
    throw DecodingError(path, u"Not an ISO date: "_s + text);
}

Item Item::decode(const QJsonValue& value, const QString& path)
{
    const QJsonObject object = objectValue(value, path);
    Item item;
    item.id = requiredText(object, path, u"id"_s);
    item.kind = requiredText(object, path, u"kind"_s);
    item.title = requiredText(object, path, u"title"_s);
    item.body = optionalText(object, path, u"body"_s);
    item.resourceId = optionalText(object, path, u"resourceId"_s);
    item.bookingId = optionalText(object, path, u"bookingId"_s);
    item.pollId = optionalText(object, path, u"pollId"_s);
    item.calendarId = optionalText(object, path, u"calendarId"_s);
    item.eventId = optionalText(object, path, u"eventId"_s);
    item.recurringEventId = optionalText(object, path, u"recurringEventId"_s);
    item.start = optionalDate(object, path, u"start"_s);
    item.createdAt = decodeDate(requiredKey(object, path, u"createdAt"_s), keyPath(path, u"createdAt"_s));
    item.readAt = optionalDate(object, path, u"readAt"_s);
    item.actedAt = optionalDate(object, path, u"actedAt"_s);
    return item;
}

ItemList ItemList::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(u"(root)"_s, u"Not JSON: "_s + error.errorString());
    if (!document.isObject())
        throw DecodingError(u"(root)"_s, u"Expected an object"_s);
    const QJsonObject object = document.object();
    const QString key = u"notifications"_s;
    const QJsonValue list = requiredKey(object, QString(), key);
    if (!list.isArray())
        wrongType(key, u"a list"_s, list);
    ItemList result;
    const QJsonArray array = list.toArray();
    result.notifications.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        result.notifications.append(Item::decode(array.at(i), key + u'[' + QString::number(i) + u']'));
    return result;
}

ReminderEvent ReminderEvent::decode(const QJsonValue& value, const QString& path)
{
    const QJsonObject object = objectValue(value, path);
    ReminderEvent event;
    event.calendarId = requiredText(object, path, u"calendarId"_s);
    event.eventId = optionalText(object, path, u"eventId"_s);
    event.title = requiredText(object, path, u"title"_s);
    event.start = decodeDate(requiredKey(object, path, u"start"_s), keyPath(path, u"start"_s));
    event.end = decodeDate(requiredKey(object, path, u"end"_s), keyPath(path, u"end"_s));
    const QJsonValue allDay = requiredKey(object, path, u"allDay"_s);
    if (!allDay.isBool())
        wrongType(keyPath(path, u"allDay"_s), u"a flag"_s, allDay);
    event.allDay = allDay.toBool();
    if (const std::optional<QJsonValue> reminders = optionalKey(object, u"reminders"_s)) {
        const QString listPath = keyPath(path, u"reminders"_s);
        if (!reminders->isArray())
            wrongType(listPath, u"a list"_s, *reminders);
        QList<qint64> minutes;
        const QJsonArray array = reminders->toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            minutes.append(integerValue(array.at(i), listPath + u'[' + QString::number(i) + u']'));
        event.reminders = minutes;
    }
    event.response = optionalText(object, path, u"response"_s);
    return event;
}

} // namespace TolvaNotify
