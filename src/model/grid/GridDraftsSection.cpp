// GridDraftsSection: the new-event draft and grid requests.
#include "model/grid/GridDraftsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"

// Keeps the draft's state and the grid's requests, and passes each tracked change through store
// together with the field it belongs to. The other sections are held by reference, so they must
// outlive this one.
GridDraftsSection::GridDraftsSection(CalendarModel& core, PickedRangesSection& pickedRanges,
    EditCursorSection& editCursor, ReachSection& reach, CalendarsSection& calendars, StructuresSection& structures,
    EditStateSection& editState, WorkbenchSection& workbench, OverlaySection& overlay)
    : ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_reach(reach)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editState(editState)
    , m_workbench(workbench)
    , m_overlay(overlay)
{
}

void GridDraftsSection::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    store(m_draftPreview, preview, Field::DraftPreview);
}

void GridDraftsSection::setDraftStartsAllDay(bool allDay)
{
    store(m_draftStartsAllDay, allDay, Field::DraftStartsAllDay);
}

void GridDraftsSection::setDraftUnplaced(bool unplaced)
{
    store(m_draftUnplaced, unplaced, Field::DraftUnplaced);
}

void GridDraftsSection::setDraftMove(const std::optional<DraftMove>& move)
{
    store(m_draftMove, move, Field::DraftMove);
}

// The text is cleared before it is checked, so empty text is used up too, and a second call
// answers none until new text is set.
std::optional<QString> GridDraftsSection::takeDraftTyped()
{
    const std::optional<QString> typed = std::exchange(m_draftTyped, std::nullopt);
    if (!typed || typed->isEmpty())
        return std::nullopt;
    return typed;
}

// Asking again for the same minutes needs a new count, as followDraft gives it, or the value would
// equal the stored one.
void GridDraftsSection::setReveal(const std::optional<GridReveal>& reveal)
{
    store(m_reveal, reveal, Field::Reveal);
}

// The given hash replaces the stored one whole; entries are not merged.
void GridDraftsSection::setDropped(const QHash<QString, Span>& dropped)
{
    store(m_dropped, dropped, Field::Dropped);
}

bool GridDraftsSection::drafting() const
{
    // Read from the selection and not from the preview, so a draft counts as soon as it is
    // selected, even before it has a preview.
    const std::optional<Selection> selected = m_editState.selection();
    return selected && selected->isDraft();
}
