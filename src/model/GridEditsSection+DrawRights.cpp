// GridEditsSection: whether gestures on empty grid time may draw (a draft, a
// block, a poll time) or pick a time range.
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PollsSection.h"
#include "model/ReachSection.h"

using namespace Qt::StringLiterals;

bool GridEditsSection::canDraw() const
{
    // This comes before the edit state, so no view can allow drawing while edits are off.
    if (core().reach().editsOff())
        return false;
    const std::optional<EditState> edit = core().editState().edit();
    if (!edit)
        return !core().overlay().shiftHeld() && !core().overlay().overlayLatched() && !core().overlay().overlayHeld()
            && !core().editState().ownBooking();
    switch (edit->view) {
    case EditView::Structure:
        // The structure view alone is not enough: the structure being edited must also be found.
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
    // Any edit state or active structure rules out picking a time, even where canDraw() would
    // allow drawing.
    return !core().editState().edit() && !core().editState().activeStructure() && canDraw();
}

bool GridEditsSection::canDrawUnheld() const
{
    // During editing both permissions agree; otherwise edits being off does not matter here,
    // unlike in canDraw().
    return core().editState().edit() ? canDraw() : !core().overlay().overlayHeld();
}
