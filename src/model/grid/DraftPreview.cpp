// DraftPreview: the new event's draft as an account keeps it until it is shown again.
#include "model/grid/DraftPreview.h"

#include "base/IsoDate.h"
#include "base/Json.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// An absent value is written as an explicit JSON null, so its key stays in the object and an empty
// string remains distinct from no value.
QJsonValue orNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

namespace draftpreview {

// The key names are the contract with `fromJson`: a field added or renamed here needs the same
// change there, or the draft comes back incomplete or not at all.
QJsonObject toJson(const DraftPreview& draft)
{
    // The numbers are appended one by one because `fromStringList`, used for the guests below,
    // takes only strings. Order and duplicates are kept.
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

// Reading is all or nothing: a read that throws discards the whole draft, so a partly filled one
// is never returned.
std::optional<DraftPreview> fromJson(const QJsonObject& kept)
{
    try {
        const json::Document document = json::Document::fromQt(kept);
        const json::Object object(document.root());
        DraftPreview draft;
        draft.title = object.required<QString>("title"_L1);
        draft.start = object.required<QDateTime>("start"_L1);
        draft.end = object.required<QDateTime>("end"_L1);
        // The four fields written through `orNull` (calendar, rule, colour, time zone) are read
        // with `optional`, the others with `required`. Keep the two functions paired this way.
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
        return draft;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace draftpreview
