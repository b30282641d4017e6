// GridEditsSection: whether gestures on empty grid time may draw (a draft, a
// block, a poll time) or pick a time range.
#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"

using namespace Qt::StringLiterals;

// With no editor open, the overlay flags and the user's own booking decide. With one open they are
// not consulted and its view decides alone.
bool GridEditsSection::canDraw() const
{
    if (m_reach.editsOff())
        return false;
    const std::optional<EditState> edit = m_editState.edit();
    if (!edit)
        return !m_overlay.shiftHeld() && !m_overlay.overlayLatched() && !m_overlay.overlayHeld()
            && !m_editState.ownBooking();
    switch (edit->view) {
    case EditView::Structure:
        return m_editState.editStructure().has_value();
    case EditView::Page:
        return false;
    case EditView::Poll: {
        const std::optional<Poll> poll = m_polls.editPoll();
        // A draft poll takes times whatever its status says; another poll must be open.
        return poll && (poll->status == u"open"_s || poll->id == EditState::draftPoll());
    }
    }
    return false;
}

bool GridEditsSection::clickPicksTime() const
{
    return !m_editState.edit() && !m_editState.activeStructure() && canDraw();
}

bool GridEditsSection::canDrawUnheld() const
{
    // Without an editor only a held overlay says no: edits being off, Shift and a latched overlay
    // are left to canDraw(), which this branch does not ask.
    return m_editState.edit() ? canDraw() : !m_overlay.overlayHeld();
}
