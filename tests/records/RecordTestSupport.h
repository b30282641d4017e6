#pragma once

// Small builders and checks shared by the record suites.

#include "base/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace recordtest {

/// `object` with `key` set to `value`; an undefined value removes the key.
inline QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    object.insert(key, value); // inserting Undefined removes the key
    return object;
}

/// `object` without `key`.
inline QJsonObject without(QJsonObject object, const QString& key)
{
    object.remove(key);
    return object;
}

/// Decodes `value` as `T`, expecting a failure; gives the failing path, or
/// "decoded" when it decoded.
template <typename T> QString failurePath(const QJsonValue& value)
{
    try {
        json::decodeValue<T>(value);
        return QStringLiteral("decoded");
    } catch (const json::DecodeError& error) {
        return error.pathText();
    }
}

/// The same for JSON text.
template <typename T> QString failurePath(const QByteArray& text)
{
    try {
        json::decode<T>(text);
        return QStringLiteral("decoded");
    } catch (const json::DecodeError& error) {
        return error.pathText();
    }
}

} // namespace recordtest
