// GridDraftsSection: drawing and moving new-event drafts on the grid.
#include "model/grid/GridDraftsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/structures/StructuresSection.h"

using namespace Qt::StringLiterals;

// Turns gestures on the grid into the new-event draft. Drawing sets the draft's flags and calendar
// first and assigns the selection last, so code that reacts to the selection finds them already
// set. Moving leaves the selection alone and rewrites the preview, the workbench's live drag and
// the move record instead.
void GridDraftsSection::drawDraft(const QDateTime& start, const QDateTime& end, const QRectF& rect)
{
    setDraftStartsAllDay(false);
    setDraftUnplaced(false);
    m_calendars.setDraftCalendar(std::nullopt);
    m_structures.setDraftStructure(m_editState.activeStructure());
    if (m_editState.activeStructure() || m_overlay.shownStructures())
        m_overlay.holdStructure();
    m_editState.setSelection(Selection::draft(start, end, rect));
}

void GridDraftsSection::drawAllDay(const QDateTime& first, const std::optional<QDateTime>& through, const QRectF& rect)
{
    const Calendar days = core().calendar();
    const QDateTime start = days.startOfDay(first);
    const QDateTime last = days.startOfDay(through.value_or(first));
    // The end is exclusive: drawing from Monday through Wednesday ends at the start of Thursday,
    // and a single Monday ends on Tuesday.
    const QDateTime end = days.addDays(last, 1).value_or(last.addDays(1));
    setDraftStartsAllDay(true);
    m_calendars.setDraftCalendar(std::nullopt);
    m_editState.setSelection(Selection::draft(start, end, rect));
}

void GridDraftsSection::moveDraft(const QDateTime& start, const QDateTime& end)
{
    DraftPreview draft;
    // Starting from the shown preview keeps its title and other fields through the drag; only the
    // times are replaced.
    if (const std::optional<DraftPreview> shown = draftPreview())
        draft = *shown;
    else
        draft.allDay = draftStartsAllDay();
    draft.start = start;
    draft.end = end;
    setDraftPreview(draft);
    m_workbench.preview(WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, start, end, {} });
    // The count tells two moves to the same times apart.
    const std::optional<DraftMove> moving = draftMove();
    // draftTimesChanged compares against this record, so a drag does not make the grid scroll to
    // itself.
    setDraftMove(DraftMove { start, end, (moving ? moving->count : 0) + 1 });
}
