/*
 * Binds the section to the others it calls, follows the selection from construction on, and on
 * reset drops the draft waiting to come back together with its watch.
 */
#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/GridDraftsSection.h"

// The sections are held by reference, so they must stay alive as long as this one uses them.
// Members are initialized in the order the header declares them, which this list follows.
GridEditsSection::GridEditsSection(CalendarModel& core, PickedRangesSection& pickedRanges,
    EditCursorSection& editCursor, ReachSection& reach, UndoSection& undoHistory, CalendarsSection& calendars,
    StructuresSection& structures, EditQueueSection& editQueue, EditStateSection& editState,
    WorkbenchSection& workbench, OverlaySection& overlay, WorkspacesSection& workspaces, GridDraftsSection& gridDrafts,
    PollsSection& polls, BookingsSection& bookings)
    : ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_reach(reach)
    , m_undoHistory(undoHistory)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editQueue(editQueue)
    , m_editState(editState)
    , m_workbench(workbench)
    , m_overlay(overlay)
    , m_workspaces(workspaces)
    , m_gridDrafts(gridDrafts)
    , m_polls(polls)
    , m_bookings(bookings)
{
    // What the selection does with the draft it leaves, on every assignment
    // (the drafts' own effects first).
    followMarks(ModelField::Selection, [this](ModelChanges) { selectionChanged(); });
}

void GridEditsSection::reset()
{
    // With no draft waiting this changes nothing, as clearing an empty optional is harmless.
    m_draftToGiveBack.reset();
    QObject::disconnect(m_draftBackWatch);
}
