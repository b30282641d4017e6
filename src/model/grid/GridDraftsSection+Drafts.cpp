// The new-event draft's fate when the selection moves on: made, or asked about
// when it was drawn in an availability's editor.
#include "model/grid/GridDraftsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/grid/EditStateSection.h"
#include "model/structures/StructuresSection.h"

#include <QJsonArray>
#include <QPointer>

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

enum class SaveAnswer { Cancel, Discard, Save };

QCoro::Task<void> askSaveDraft(QPointer<CalendarModel> model, Selection left, QString structureId, DraftPreview draft,
    std::optional<QString> fallbackTitle, std::optional<QString> draftStructure)
{
    const ServerScope begun = ServerScope::of(model);
    SaveAnswer answer = SaveAnswer::Cancel;
    if (Questions* questions = model->questions()) {
        const QString title = u"Save new event?"_s;
        QList<ModalButton> buttons;
        buttons.append(ModalButton(u"Cancel"_s));
        buttons.append(ModalButton(u"Discard"_s));
        buttons.append(ModalButton(u"Save"_s, ModalButtonKind::primary, true));
        const std::optional<int> index = co_await questions->ask(title, std::nullopt, std::nullopt, false, buttons);
        const QString chosen = Questions::titleAt(buttons, index);
        if (begun.ended())
            co_return;
        // A dismissed question, or an answer the model doesn't know, is a Cancel.
        if (chosen == u"Discard"_s)
            answer = SaveAnswer::Discard;
        else if (chosen == u"Save"_s)
            answer = SaveAnswer::Save;
    }
    if (answer == SaveAnswer::Discard)
        co_return;

    const std::optional<EditState> edit = model->editState().edit();
    const bool editorOpen = edit && edit->view == EditView::Structure && edit->structureId == structureId;
    if (answer == SaveAnswer::Cancel && editorOpen && !model->gridDrafts().drafting()) {
        // Back to the draft at its place; the observer ties it to the editor again.
        model->gridDrafts().setDraftStartsAllDay(draft.allDay);
        model->gridDrafts().setDraftFallbackTitle(fallbackTitle);
        model->structures().setDraftStructure(draftStructure);
        model->editState().setSelection(Selection::draft(draft.start, draft.end, left.rect));
        model->gridDrafts().setDraftPreview(draft);
        co_return;
    }

    // Make the old draft, keeping a draft the user may have started meanwhile.
    const std::optional<DraftPreview> keptPreview = model->gridDrafts().draftPreview();
    const std::optional<QString> keptFallback = model->gridDrafts().draftFallbackTitle();
    const std::optional<QString> keptStructure = model->structures().draftStructure();
    model->gridDrafts().setDraftPreview(draft);
    model->gridDrafts().setDraftFallbackTitle(fallbackTitle);
    model->structures().setDraftStructure(draftStructure ? draftStructure : std::optional(structureId));
    model->gridDrafts().makeDraft();
    model->gridDrafts().setDraftPreview(keptPreview);
    model->gridDrafts().setDraftFallbackTitle(keptFallback);
    model->structures().setDraftStructure(keptStructure);
}

} // namespace

void GridDraftsSection::makeDraft()
{
    if (!draftPreview())
        return;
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
        return;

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
    if (m_maker)
        m_maker(
            GridEdit::Create { draft.start, draft.end, title, calendarId, recurrence, props, kept }, draft.location);
}

void GridDraftsSection::leaveEditorDraft(const Selection& left, const QString& structureId)
{
    if (!draftPreview())
        return;
    const DraftPreview draft = *draftPreview();
    const std::optional<QString> fallbackTitle = draftFallbackTitle();
    setDraftFallbackTitle(std::nullopt);
    const std::optional<QString> draftStructure = m_structures.draftStructure();
    setDraftPreview(std::nullopt);
    m_structures.setDraftStructure(std::nullopt);
    askSaveDraft(&core(), left, structureId, draft, fallbackTitle, draftStructure);
}
