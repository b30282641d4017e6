// BookingsSection: moving the preview of an own booking or an edited poll to another structure.
#include "model/bookings/BookingsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/polls/PollsSection.h"
#include "model/structures/StructuresSection.h"

// An own booking takes precedence over an edited poll, and each falls back to the other kind: a
// booking goes to the structure's first poll when it has no live page, a poll to a booking of its
// first live page when it has no poll.
bool BookingsSection::switchOverlay(const QString& id)
{
    const std::optional<EditState> edit = m_editState.edit();
    const bool pollEdited = edit && edit->view == EditView::Poll;
    if (!m_editState.ownBooking() && !pollEdited)
        return false;
    const std::optional<Structure> found = m_structures.structure(id);
    if (!found)
        return false;
    const QList<AdminPage> pages = found->livePages();
    const std::optional<AdminPage> page = pages.isEmpty() ? std::nullopt : std::optional(pages.first());
    const QList<Poll> open = m_polls.of(*found);
    const std::optional<Poll> poll = open.isEmpty() ? std::nullopt : std::optional(open.first());
    if (m_editState.ownBooking()) {
        if (page)
            startBooking(*page, found->id);
        else if (poll)
            m_polls.openPoll(*poll);
    } else if (poll) {
        m_polls.openPoll(*poll);
    } else if (page) {
        startBooking(*page, found->id);
    }
    // Also reached when the structure has neither page nor poll; the preview then stays as it was.
    return true;
}
