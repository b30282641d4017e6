// GridEditsSection: whether gestures on empty grid time may draw (a draft, a
// block, a poll time) or pick a time range.
#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"

using namespace Qt::StringLiterals;

bool GridEditsSection::canDraw() const
{
    if (core().reach().editsOff())
        return false;
    const std::optional<EditState> edit = core().editState().edit();
    if (!edit)
        return !core().overlay().shiftHeld() && !core().overlay().overlayLatched() && !core().overlay().overlayHeld()
            && !core().editState().ownBooking();
    switch (edit->view) {
    case EditView::Structure:
        return core().editState().editStructure().has_value();
    case EditView::Page:
        return false;
    case EditView::Poll: {
        const std::optional<Poll> poll = core().polls().editPoll();
        return poll && (poll->status == u"open"_s || poll->id == EditState::draftPoll());
    }
    }
    return false;
}

bool GridEditsSection::clickPicksTime() const
{
    return !core().editState().edit() && !core().editState().activeStructure() && canDraw();
}

bool GridEditsSection::canDrawUnheld() const
{
    return core().editState().edit() ? canDraw() : !core().overlay().overlayHeld();
}
