// CalendarModel: the selection observer and the new-event draft's fate when the selection moves on.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/OverlaySection.h"

#include "base/Perf.h"
#include "model/ServerScope.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

/// Whether two selections name different items; no selection differs from every key.
bool keyChanged(const std::optional<Selection>& a, const std::optional<Selection>& b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && a->key != b->key;
}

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

QCoro::Task<void> createDraft(
    QPointer<CalendarModel> model, CalendarModel::GridEdit::Create create, std::optional<Resource> resource)
{
    const ServerScope begun = ServerScope::of(model);
    // A repeating event books its resource through its own series, unasked.
    if (resource && !create.recurrence) {
        const QDateTime start = create.start;
        const QDateTime end = create.end;
        const bool booked = co_await model->askToBook(*resource, start, end);
        if (begun.ended())
            co_return;
        if (!booked) {
            create.props.remove(u"resource"_s);
            create.props.remove(u"location"_s);
        }
    }
    const CalendarModel::GridEdit edit(std::move(create));
    co_await model->commit(edit, true, true);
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

    const std::optional<EditState> edit = model->edit();
    const bool editorOpen = edit && edit->view == EditView::Structure && edit->structureId == structureId;
    if (answer == SaveAnswer::Cancel && editorOpen && !model->drafting()) {
        // Back to the draft at its place; the observer ties it to the editor again.
        model->setDraftStartsAllDay(draft.allDay);
        model->setDraftFallbackTitle(fallbackTitle);
        model->setDraftStructure(draftStructure);
        model->setSelection(Selection::draft(draft.start, draft.end, left.rect));
        model->setDraftPreview(draft);
        co_return;
    }

    // Make the old draft, keeping a draft the user may have started meanwhile.
    const std::optional<DraftPreview> keptPreview = model->draftPreview();
    const std::optional<QString> keptFallback = model->draftFallbackTitle();
    const std::optional<QString> keptStructure = model->draftStructure();
    model->setDraftPreview(draft);
    model->setDraftFallbackTitle(fallbackTitle);
    model->setDraftStructure(draftStructure ? draftStructure : std::optional(structureId));
    model->makeDraft();
    model->setDraftPreview(keptPreview);
    model->setDraftFallbackTitle(keptFallback);
    model->setDraftStructure(keptStructure);
}

} // namespace

// Runs on every assignment of `selection`, also of the same value.
void CalendarModel::selectionChanged(const std::optional<Selection>& old)
{
    if (!m_selection && !m_picked.isEmpty())
        setPicked({});
    if (m_selection && m_editCursor)
        setEditCursor(std::nullopt);
    if (m_selection)
        m_pasteAt.reset();
    if (m_selection && editRange())
        setEditRange(std::nullopt);
    if (!m_selection && overlay().overlayLatched())
        overlay().setOverlayLatched(false);

    const bool wasDraft = old && old->isDraft();
    if (m_selection && m_selection->isDraft()) {
        const auto& draft = std::get<Selection::Draft>(m_selection->item);
        preview(WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, draft.start, draft.end, {} });
    } else if (wasDraft) {
        preview(std::nullopt);
    }

    if (!keyChanged(old, m_selection))
        return;
    if (wasDraft) {
        if (m_draftInEditor)
            leaveEditorDraft(*old, *m_draftInEditor);
        else
            makeDraft();
    }
    // A draft selected while an availability's editor is open belongs to that
    // editor. Read from the selection as it is now: leaving the old draft may
    // already have selected it again.
    if (m_selection && m_selection->isDraft() && m_edit && m_edit->view == EditView::Structure)
        m_draftInEditor = m_edit->structureId;
    else
        m_draftInEditor.reset();
}

void CalendarModel::closeSelection()
{
    // An ordinary draft is thrown away unmade; an editor's draft is asked about.
    if (m_selection && m_selection->isDraft() && !m_draftInEditor) {
        setDraftPreview(std::nullopt);
        m_draftFallbackTitle.reset();
    }
    setDraftUnplaced(false);
    setSelection(std::nullopt);
}

void CalendarModel::makeDraft()
{
    if (!m_draftPreview)
        return;
    const DraftPreview draft = *m_draftPreview;
    setDraftPreview(std::nullopt);

    QString title = draft.title.trimmed();
    const std::optional<Structure> availability = structure(m_draftStructure);
    setDraftStructure(std::nullopt);
    if (availability && title.isEmpty())
        title = availability->eventName;
    if (title.isEmpty() && m_draftFallbackTitle)
        title = *m_draftFallbackTitle;
    m_draftFallbackTitle.reset();
    // Drafts are cheap to make and to drop: an untitled one is dropped.
    if (title.isEmpty())
        return;

    QJsonObject props = draftProps(draft);
    const std::optional<Resource> resource = m_workspaces.resourceForLocation(draft.location);
    if (resource)
        props.insert(u"resource"_s, resource->id);
    // The place is the user's own: it stays out of the default log.
    if (!draft.location.isEmpty())
        qCDebug(lcPerf).noquote() << u"location made: “"_s + draft.location + u"” resource "_s
                + (resource ? resource->id : u"-"_s);

    const std::optional<QString> calendarId
        = availability ? calendars().availabilityCalendar(*availability) : draft.calendarId;
    const std::optional<Resource> toBook = m_workspaces.resource(resource ? std::optional(resource->id) : std::nullopt);
    std::optional<QStringList> recurrence;
    if (draft.rule)
        recurrence = QStringList { *draft.rule };
    // Should the server refuse it, all of it comes back as the draft, under
    // the title and in the calendar it was sent with.
    DraftPreview kept = draft;
    kept.title = title;
    kept.calendarId = calendarId;
    createDraft(this, GridEdit::Create { draft.start, draft.end, title, calendarId, recurrence, props, kept }, toBook);
}

void CalendarModel::leaveEditorDraft(const Selection& left, const QString& structureId)
{
    if (!m_draftPreview)
        return;
    const DraftPreview draft = *m_draftPreview;
    const std::optional<QString> fallbackTitle = std::exchange(m_draftFallbackTitle, std::nullopt);
    const std::optional<QString> draftStructure = m_draftStructure;
    setDraftPreview(std::nullopt);
    setDraftStructure(std::nullopt);
    askSaveDraft(this, left, structureId, draft, fallbackTitle, draftStructure);
}
