#pragma once

// A record's JSON keys as one table that its decoding, its encoding and its
// hash all read, for records that are plain groups of keyed values:
//
//     constexpr auto pacingKeys = std::tuple {
//         records::key("gapMinutes"_L1, &Pacing::gapMinutes),
//         records::key("maxPerDay"_L1, &Pacing::maxPerDay),
//     };
//     Pacing Pacing::decode(const json::Value& v) { return records::decodeKeys<Pacing>(v, pacingKeys); }
//
// A member that is a `std::optional` is read as an optional key (missing or
// null is absent) and written only when present, never as null; any other
// member is a required key. A value is written as itself, a list of texts as
// an array, and a record of its own through its `toJson()`. Keys are read
// and hashed in the table's order, so the first missing key is the one an
// error names.

#include "base/Json.h"
#include "records/Hashing.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QStringList>

#include <optional>
#include <tuple>
#include <type_traits>

namespace records {

/// One key of a record: its name in JSON and the member that holds it.
template <typename Record, typename Member> struct Key {
    QLatin1StringView name;
    Member Record::*member;
};

template <typename Record, typename Member>
constexpr Key<Record, Member> key(QLatin1StringView name, Member Record::*member)
{
    return { name, member };
}

namespace detail {

    template <typename T> struct IsOptional : std::false_type {
    };
    template <typename T> struct IsOptional<std::optional<T>> : std::true_type {
    };

    template <typename T> QJsonValue toJsonValue(const T& value)
    {
        if constexpr (requires { value.toJson(); })
            return value.toJson();
        else if constexpr (std::is_same_v<T, QStringList>)
            return QJsonArray::fromStringList(value);
        else
            return QJsonValue(value);
    }

    template <typename Record, typename Member>
    void readKey(const json::Object& object, Record& record, const Key<Record, Member>& key)
    {
        if constexpr (IsOptional<Member>::value)
            record.*key.member = object.optional<typename Member::value_type>(key.name);
        else
            record.*key.member = object.required<Member>(key.name);
    }

    template <typename Record, typename Member>
    void writeKey(QJsonObject& object, const Record& record, const Key<Record, Member>& key)
    {
        const Member& value = record.*key.member;
        if constexpr (IsOptional<Member>::value) {
            if (value)
                object.insert(key.name, toJsonValue(*value));
        } else {
            object.insert(key.name, toJsonValue(value));
        }
    }

} // namespace detail

/// Reads every key of `keys` from the object `value` into a default record.
template <typename Record, typename... Members>
Record decodeKeys(const json::Value& value, const std::tuple<Key<Record, Members>...>& keys)
{
    const json::Object object(value);
    Record record;
    std::apply([&](const auto&... each) { (detail::readKey(object, record, each), ...); }, keys);
    return record;
}

/// Writes the record's keys: required ones always, optional ones when present.
template <typename Record, typename... Members>
QJsonObject encodeKeys(const Record& record, const std::tuple<Key<Record, Members>...>& keys)
{
    QJsonObject object;
    std::apply([&](const auto&... each) { (detail::writeKey(object, record, each), ...); }, keys);
    return object;
}

/// The record's hash: its keys' members combined in the table's order.
template <typename Record, typename... Members>
size_t hashKeys(const Record& record, size_t seed, const std::tuple<Key<Record, Members>...>& keys)
{
    return std::apply([&](const auto&... each) { return hashFields(seed, record.*each.member...); }, keys);
}

} // namespace records
