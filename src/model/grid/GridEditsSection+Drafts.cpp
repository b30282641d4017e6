// GridEditsSection: what becomes of the new-event draft the selection leaves
// (made into an event, or asked about when it was drawn in an availability's
// editor), and the events made at once: a block drawn over a picked
// availability, a title dropped on the grid.
#include "model/grid/GridEditsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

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
        QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, std::nullopt, false, buttons);
        const std::optional<int> index = co_await std::move(asking);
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
    model->gridEdits().makeDraft();
    model->gridDrafts().setDraftPreview(keptPreview);
    model->gridDrafts().setDraftFallbackTitle(keptFallback);
    model->structures().setDraftStructure(keptStructure);
}

} // namespace

// Follows every assignment of the selection, also of the same value, after
// the edit state's own effects: the drafts' effects, then the draft left
// behind made or asked about, then the new selection tied to an open editor.
void GridEditsSection::selectionChanged()
{
    const std::optional<GridDraftsSection::SelectionMove> moved = m_gridDrafts.followSelection();
    if (!moved)
        return;
    if (const std::optional<Selection>& left = moved->leftDraft) {
        if (const std::optional<QString> inEditor = m_gridDrafts.draftInEditor())
            leaveEditorDraft(*left, *inEditor);
        else
            makeDraft();
    }
    m_gridDrafts.tieDraftToEditor();
}

void GridEditsSection::makeDraft()
{
    if (std::optional<GridDraftsSection::MadeDraft> made = m_gridDrafts.takeDraft())
        makeDrafted(std::move(made->create), made->place);
}

void GridEditsSection::leaveEditorDraft(const Selection& left, const QString& structureId)
{
    if (!m_gridDrafts.draftPreview())
        return;
    const DraftPreview draft = *m_gridDrafts.draftPreview();
    const std::optional<QString> fallbackTitle = m_gridDrafts.draftFallbackTitle();
    m_gridDrafts.setDraftFallbackTitle(std::nullopt);
    const std::optional<QString> draftStructure = m_structures.draftStructure();
    m_gridDrafts.setDraftPreview(std::nullopt);
    m_structures.setDraftStructure(std::nullopt);
    askSaveDraft(&core(), left, structureId, draft, fallbackTitle, draftStructure);
}

void GridEditsSection::draw(const QDateTime& start, const QDateTime& end, const QRectF& rect)
{
    // Over a picked availability with a calendar, the span is a block at once.
    if (const std::optional<Structure> picked = m_structures.structure(m_editState.activeStructure())) {
        if (const std::optional<QString> calendar = m_calendars.availabilityCalendar(*picked)) {
            m_overlay.holdStructure();
            m_editState.setSelection(std::nullopt);
            makeDrafted(GridEdit::Create { start, end, picked->eventName, calendar, std::nullopt, {} }, std::nullopt);
            return;
        }
    }
    m_gridDrafts.drawDraft(start, end, rect);
}

void GridEditsSection::drop(const QString& title, const QDateTime& start, const QDateTime& end, bool allDay)
{
    if (m_reach.editsRefused())
        return;
    const std::optional<QString> calendar = m_calendars.defaultCalendar();
    if (!calendar)
        return;
    m_editState.setSelection(std::nullopt);
    QJsonObject props;
    if (allDay)
        props.insert(u"allDay"_s,
            QJsonObject {
                { u"startDate"_s, CalendarModel::dayKey(start) }, { u"endDate"_s, CalendarModel::dayKey(end) } });
    makeDrafted(GridEdit::Create { start, end, title, calendar, std::nullopt, props }, std::nullopt);
}
