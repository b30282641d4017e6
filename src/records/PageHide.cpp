/*
 * Reads a slot-hiding rule from JSON, writes it back and hashes it, with absent fields kept apart
 * from empty ones.
 */
#include "records/PageHide.h"

#include "records/Hashing.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

PageHide PageHide::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .on = object.required<bool>("on"_L1),
        .before = object.optional<QString>("before"_L1),
        .after = object.optional<QString>("after"_L1),
        .weekdays = object.optional<QList<qint64>>("weekdays"_L1),
    };
}

QJsonObject PageHide::toJson() const
{
    QJsonObject object { { u"on"_s, on } };
    json::insertIfPresent(object, u"before"_s, before);
    json::insertIfPresent(object, u"after"_s, after);
    // A present but empty list is written as an empty array, while an absent one leaves the key
    // out, so both read back as they were.
    if (weekdays) {
        QJsonArray days;
        for (qint64 day : *weekdays)
            days.append(day);
        object.insert(u"weekdays"_s, days);
    }
    return object;
}

// Covers the same four fields as the defaulted comparison, so equal rules hash alike.
size_t qHash(const PageHide& hide, size_t seed) noexcept
{
    return records::hashFields(seed, hide.on, hide.before, hide.after, hide.weekdays);
}
