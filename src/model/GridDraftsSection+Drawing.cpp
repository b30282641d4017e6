// GridDraftsSection: drawing, moving and dropping new-event drafts on the grid.
#include "model/GridDraftsSection.h"

#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"
#include "model/GridEditsSection.h"
#include "model/OverlaySection.h"
#include "model/ReachSection.h"
#include "model/StructuresSection.h"
#include "model/WorkbenchSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Both parameters are taken by value, so the coroutine frame keeps its own copy of the edit after
// the caller's temporary is gone. The callers drop the returned task, which doesn't stop the
// commit.
QCoro::Task<void> commitCreation(QPointer<CalendarModel> model, GridEdit edit)
{
    if (!model)
        co_return;
    co_await model->gridEdits().commit(edit, true, true);
}

} // namespace

void GridDraftsSection::draw(const QDateTime& start, const QDateTime& end, const QRectF& rect)
{
    // Over a picked availability with a calendar, the span is a block at once.
    if (const std::optional<Structure> picked = core().structures().structure(core().editState().activeStructure())) {
        // A picked availability without a calendar falls through to the ordinary draft below.
        if (const std::optional<QString> calendar = core().calendars().availabilityCalendar(*picked)) {
            core().overlay().holdStructure();
            core().editState().setSelection(std::nullopt);
            commitCreation(&core(), GridEdit::Create { start, end, picked->eventName, calendar, std::nullopt, {} });
            return;
        }
    }
    setDraftStartsAllDay(false);
    setDraftUnplaced(false);
    core().calendars().setDraftCalendar(std::nullopt);
    core().structures().setDraftStructure(core().editState().activeStructure());
    if (core().editState().activeStructure() || core().overlay().shownStructures())
        core().overlay().holdStructure();
    // Selecting the draft also previews its span in the workbench and clears the edit cursor and
    // the picked edit range, through selectionChanged().
    core().editState().setSelection(Selection::draft(start, end, rect));
}

void GridDraftsSection::drawAllDay(const QDateTime& first, const std::optional<QDateTime>& through, const QRectF& rect)
{
    const Calendar days = core().calendar();
    const QDateTime start = days.startOfDay(first);
    const QDateTime last = days.startOfDay(through.value_or(first));
    // The end is exclusive: the start of the day after the last one. A first of 5 May 14:00 with
    // no through gives 5 May 00:00 to 6 May 00:00; a through of 7 May ends it at 8 May 00:00.
    const QDateTime end = days.addDays(last, 1).value_or(last.addDays(1));
    setDraftStartsAllDay(true);
    core().calendars().setDraftCalendar(std::nullopt);
    core().editState().setSelection(Selection::draft(start, end, rect));
}

void GridDraftsSection::moveDraft(const QDateTime& start, const QDateTime& end)
{
    // A preview already shown keeps its other fields and only its times change; a new one takes
    // just the all-day flag from how the draft began.
    DraftPreview draft;
    if (const std::optional<DraftPreview> shown = draftPreview())
        draft = *shown;
    else
        draft.allDay = draftStartsAllDay();
    draft.start = start;
    draft.end = end;
    setDraftPreview(draft);
    core().workbench().preview(WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, start, end, {} });
    // The count tells two moves to the same times apart.
    const std::optional<DraftMove> moving = draftMove();
    setDraftMove(DraftMove { start, end, (moving ? moving->count : 0) + 1 });
}

void GridDraftsSection::drop(const QString& title, const QDateTime& start, const QDateTime& end, bool allDay)
{
    // Both refusals come before the selection is touched, so a drop that can't be made leaves an
    // open draft as it was.
    if (core().reach().editsRefused())
        return;
    const std::optional<QString> calendar = core().calendars().defaultCalendar();
    if (!calendar)
        return;
    // Clearing the selection first settles a draft still selected, through makeDraft() or
    // leaveEditorDraft(), before the dropped event is committed.
    core().editState().setSelection(std::nullopt);
    QJsonObject props;
    if (allDay)
        props.insert(u"allDay"_s,
            QJsonObject {
                { u"startDate"_s, CalendarModel::dayKey(start) }, { u"endDate"_s, CalendarModel::dayKey(end) } });
    commitCreation(&core(), GridEdit::Create { start, end, title, calendar, std::nullopt, props });
}
