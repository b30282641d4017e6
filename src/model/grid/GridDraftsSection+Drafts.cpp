// GridDraftsSection: the new-event draft taken to be made into an event, its
// fields keyed as the server's creation takes them.
#include "model/grid/GridDraftsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/structures/StructuresSection.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

/// The fields of a draft keyed as the server's creation takes them, without the resource.
QJsonObject draftProps(const DraftPreview& draft)
{
    QJsonObject props;
    if (!draft.location.isEmpty())
        props.insert(u"location"_s, draft.location);
    if (!draft.notes.isEmpty())
        props.insert(u"description"_s, draft.notes);
    if (draft.allDay)
        props.insert(u"allDay"_s,
            QJsonObject { { u"startDate"_s, CalendarModel::dayKey(draft.start) },
                { u"endDate"_s, CalendarModel::dayKey(draft.end) } });
    if (draft.colorId)
        props.insert(u"colorId"_s, *draft.colorId);
    if (draft.free)
        props.insert(u"free"_s, true);
    if (draft.visibility != u"default"_s)
        props.insert(u"visibility"_s, draft.visibility);
    // An all-day event has days, not times: a zone would only confuse them.
    if (draft.timeZone && !draft.allDay)
        props.insert(u"timeZone"_s, *draft.timeZone);
    if (!draft.guests.isEmpty()) {
        QJsonArray attendees;
        for (const QString& guest : draft.guests)
            attendees.append(QJsonObject { { u"email"_s, guest } });
        props.insert(u"attendees"_s, attendees);
    }
    if (draft.meet)
        props.insert(u"meet"_s, true);
    if (!draft.reminders.isEmpty()) {
        QJsonArray reminders;
        for (qint64 minutes : draft.reminders)
            reminders.append(QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, minutes } });
        props.insert(u"reminders"_s, reminders);
    }
    return props;
}

} // namespace

std::optional<GridDraftsSection::MadeDraft> GridDraftsSection::takeDraft()
{
    if (!draftPreview())
        return std::nullopt;
    const DraftPreview draft = *draftPreview();
    setDraftPreview(std::nullopt);

    QString title = draft.title.trimmed();
    const std::optional<Structure> availability = m_structures.structure(m_structures.draftStructure());
    m_structures.setDraftStructure(std::nullopt);
    if (availability && title.isEmpty())
        title = availability->eventName;
    if (title.isEmpty() && draftFallbackTitle())
        title = *draftFallbackTitle();
    setDraftFallbackTitle(std::nullopt);
    // Drafts are cheap to make and to drop: an untitled one is dropped.
    if (title.isEmpty())
        return std::nullopt;

    const QJsonObject props = draftProps(draft);
    const std::optional<QString> calendarId
        = availability ? m_calendars.availabilityCalendar(*availability) : draft.calendarId;
    std::optional<QStringList> recurrence;
    if (draft.rule)
        recurrence = QStringList { *draft.rule };
    // Should the server refuse it, all of it comes back as the draft, under
    // the title and in the calendar it was sent with.
    DraftPreview kept = draft;
    kept.title = title;
    kept.calendarId = calendarId;
    return MadeDraft { GridEdit::Create { draft.start, draft.end, title, calendarId, recurrence, props, kept },
        draft.location };
}
