/*
 * Compares JSON values by recursion, where the first difference ends the walk, and turns a draft's
 * edited record into a structure. That structure is cached under a revision counter, so the
 * decoder runs again only after the counter has moved on.
 */
#include "model/settings/SettingsDraft.h"

#include "net/AdminAPI.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace jsonequal {

namespace {

    /// Whether the number is stored as a whole number (Qt keeps integers apart
    /// from doubles) rather than as a double.
    bool storedWhole(const QJsonValue& value)
    {
        return value.toVariant().typeId() == QMetaType::LongLong;
    }

    bool equalNumbers(const QJsonValue& a, const QJsonValue& b)
    {
        // Two whole numbers compare exactly, also beyond what a double holds.
        if (storedWhole(a) && storedWhole(b))
            return a.toInteger() == b.toInteger();
        return a.toDouble() == b.toDouble();
    }

    bool equalArrays(const QJsonArray& a, const QJsonArray& b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!equal(a.at(i), b.at(i)))
                return false;
        return true;
    }

} // namespace

bool equal(const QJsonValue& a, const QJsonValue& b)
{
    // From here one type stands for both sides; the number 1 and the string "1" end here as
    // different.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return true;
    case QJsonValue::Bool:
        return a.toBool() == b.toBool();
    case QJsonValue::Double:
        return equalNumbers(a, b);
    case QJsonValue::String:
        return a.toString() == b.toString();
    case QJsonValue::Array:
        return equalArrays(a.toArray(), b.toArray());
    case QJsonValue::Object:
        return equal(a.toObject(), b.toObject());
    }
    return false;
}

bool equal(const QJsonObject& a, const QJsonObject& b)
{
    if (a.size() != b.size())
        return false;
    // Keys are unique and the counts match, so finding each key of a in b also proves that b has
    // no extra one.
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.constEnd() || !equal(it.value(), other.value()))
            return false;
    }
    return true;
}

} // namespace jsonequal

std::optional<Structure> DraftedStructures::readBack(const SettingsDraft& draft) const
{
    // The draft itself is not compared: after a change to it, renew must come before this call, or
    // the old structure is returned.
    if (m_kept && m_kept->revision == m_revision)
        return m_kept->structure;
    std::optional<Structure> structure;
    try {
        structure = AdminAPI::decode<Structure>(QJsonDocument(draft.raw).toJson(QJsonDocument::Compact));
    } catch (const json::DecodeError&) {
        // Shown as saved until the record reads again.
    }
    // A failed read is kept as well, so a record that does not decode is tried once per revision.
    m_kept = Kept { m_revision, structure };
    return structure;
}
