// KeptForAccount: what an account's commands keep for it, as it is saved.
#include "model/core/KeptForAccount.h"

#include "base/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

// Writes an account's drafts and failure texts as one compact JSON object and reads them back; two
// empty lists give `{"drafts":[],"failures":[]}`. `fromJson` asks for the same two keys, so a key
// renamed on one side must be renamed on the other.
QByteArray KeptForAccount::toJson() const
{
    QJsonArray kept;
    for (const QJsonObject& draft : drafts)
        kept.append(draft);
    const QJsonObject object { { u"drafts"_s, kept }, { u"failures"_s, QJsonArray::fromStringList(failures) } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<KeptForAccount> KeptForAccount::fromJson(const QByteArray& data)
{
    try {
        const json::Document document(data);
        const json::Object object(document.root());
        KeptForAccount kept;
        kept.drafts = object.required<QList<QJsonObject>>("drafts"_L1);
        // A throw here also discards the drafts already read, so the caller gets both lists or
        // nothing.
        kept.failures = object.required<QList<QString>>("failures"_L1);
        return kept;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
