// CalendarModel: a poll's state as a whole: throwing the draft away, closing,
// reopening and opening polls, and the running quick polls.
#include "model/CalendarModel.h"
#include "model/UndoSection.h"

using namespace Qt::StringLiterals;

QList<Poll> CalendarModel::activeQuickPolls() const
{
    QList<Poll> result;
    for (const Poll& poll : m_polls)
        if (poll.isQuick() && poll.status != u"booked"_s)
            result.append(poll);
    return result;
}

void CalendarModel::cancelPollDraft()
{
    m_pollDraftQuick = false;
    m_pollDraftFromSlots = false;
    m_pollDraftSources.clear();
    setPollDraft(std::nullopt);
    storePollDraftWithin(std::nullopt);
    m_pollDraftWindows.clear();
    if (m_edit && m_edit->pollId == draftPoll())
        assignEdit(std::nullopt);
}

void CalendarModel::setPollOpen(const QString& id, bool open)
{
    if (editsRefused())
        return;
    const UndoSection::ServerCall close = [id](AdminAPI api) { return api.closePoll(id); };
    const UndoSection::ServerCall reopen = [id](AdminAPI api) { return api.reopenPoll(id); };
    // The new status arrives with the refresh that follows a success.
    if (open)
        undoHistory().perform(u"Reopen Poll"_s, reopen, close);
    else
        undoHistory().perform(u"Close Poll"_s, close, reopen);
}

void CalendarModel::openPoll(const Poll& poll)
{
    setSheet(std::nullopt);
    setOwnBooking(std::nullopt);
    // Opening a created poll throws an open draft away.
    if (poll.id != draftPoll())
        setPollDraft(std::nullopt);
    setSelection(std::nullopt);
    setEditCursor(std::nullopt);
    setEditRange(std::nullopt);
    std::optional<QString> pageId;
    if (const std::optional<Structure> owner = structure(poll.bookingType.id)) {
        for (const AdminPage& page : owner->livePages())
            if (poll.page && page.slug == *poll.page) {
                pageId = page.stableId();
                break;
            }
    }
    assignEdit(EditState { poll.bookingType.id, EditView::Poll, pageId, poll.id });
}
