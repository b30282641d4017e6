// KeptForAccount: what an account's commands keep for it, as it is saved.
#include "model/core/KeptForAccount.h"

#include "base/IsoDate.h"
#include "base/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonValue orNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonObject draftJson(const DraftPreview& draft)
{
    QJsonArray reminders;
    for (const qint64 minutes : draft.reminders)
        reminders.append(minutes);
    return QJsonObject { { u"title"_s, draft.title }, { u"start"_s, isoText(draft.start) },
        { u"end"_s, isoText(draft.end) }, { u"calendarId"_s, orNull(draft.calendarId) }, { u"allDay"_s, draft.allDay },
        { u"location"_s, draft.location }, { u"notes"_s, draft.notes }, { u"rule"_s, orNull(draft.rule) },
        { u"colorId"_s, orNull(draft.colorId) }, { u"free"_s, draft.free }, { u"visibility"_s, draft.visibility },
        { u"timeZone"_s, orNull(draft.timeZone) }, { u"guests"_s, QJsonArray::fromStringList(draft.guests) },
        { u"meet"_s, draft.meet }, { u"reminders"_s, reminders } };
}

/// A kept draft as the list of drafts reads it.
struct KeptDraft {
    DraftPreview draft;
    static KeptDraft decode(const json::Value& value);
};

KeptDraft KeptDraft::decode(const json::Value& value)
{
    const json::Object object(value);
    DraftPreview draft;
    draft.title = object.required<QString>("title"_L1);
    draft.start = object.required<QDateTime>("start"_L1);
    draft.end = object.required<QDateTime>("end"_L1);
    draft.calendarId = object.optional<QString>("calendarId"_L1);
    draft.allDay = object.required<bool>("allDay"_L1);
    draft.location = object.required<QString>("location"_L1);
    draft.notes = object.required<QString>("notes"_L1);
    draft.rule = object.optional<QString>("rule"_L1);
    draft.colorId = object.optional<QString>("colorId"_L1);
    draft.free = object.required<bool>("free"_L1);
    draft.visibility = object.required<QString>("visibility"_L1);
    draft.timeZone = object.optional<QString>("timeZone"_L1);
    draft.guests = object.required<QList<QString>>("guests"_L1);
    draft.meet = object.required<bool>("meet"_L1);
    draft.reminders = object.required<QList<qint64>>("reminders"_L1);
    return KeptDraft { draft };
}

} // namespace

QByteArray KeptForAccount::toJson() const
{
    QJsonArray kept;
    for (const DraftPreview& draft : drafts)
        kept.append(draftJson(draft));
    const QJsonObject object { { u"drafts"_s, kept }, { u"failures"_s, QJsonArray::fromStringList(failures) } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<KeptForAccount> KeptForAccount::fromJson(const QByteArray& data)
{
    try {
        const json::Document document(data);
        const json::Object object(document.root());
        KeptForAccount kept;
        for (const KeptDraft& draft : object.required<QList<KeptDraft>>("drafts"_L1))
            kept.drafts.append(draft.draft);
        kept.failures = object.required<QList<QString>>("failures"_L1);
        return kept;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
