// PollsSection: the polls and a poll's state as a whole: throwing the draft
// away, closing, reopening and opening polls, the running quick polls, and
// what a change of connection drops.
#include "model/polls/PollsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/LoadFanout.h"
#include "model/core/ServerSteps.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/polls/PollListSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Carries out the commands that act on a poll as a whole, and the clean-up around them. The polls
// themselves live in the poll list section, and which poll is being edited lives in the edit state
// section. openPollEditor hands openPoll to leaveEditor as the step to take; closing and reopening
// send a server call together with its opposite, for undo. cancelPollDraft empties the draft, and
// both leaveModes and reset build on it. The constructor only keeps references, so the other
// sections must outlive this one.
PollsSection::PollsSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
    ReachSection& reach, UndoSection& undoHistory, CalendarsSection& calendars, StructuresSection& structures,
    PollListSection& pollList, EditStateSection& editState, GridDraftsSection& gridDrafts)
    : ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_reach(reach)
    , m_undoHistory(undoHistory)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_pollList(pollList)
    , m_editState(editState)
    , m_gridDrafts(gridDrafts)
{
}

QList<Poll> PollsSection::list() const
{
    return m_pollList.list();
}

void PollsSection::setPolls(const QList<Poll>& polls)
{
    m_pollList.setPolls(polls);
}

void PollsSection::replacePoll(const Poll& poll)
{
    m_pollList.replacePoll(poll);
}

QList<Poll> PollsSection::of(const Structure& structure) const
{
    return m_pollList.of(structure);
}

// cancelPollDraft leaves the draft session's mark, runs, changes and outside data alone, so they
// are emptied here. recordDraft reuses a mark it finds, so one left behind would tie a later draft
// to the steps of the old session.
void PollsSection::reset()
{
    cancelPollDraft();
    m_pollDraftRuns = PollDraftRuns();
    m_pollDraftMark.reset();
    m_pollDraftChanges.clear();
    m_pollDraftOutside.clear();
    // A time shown where it was dropped while its move is out is the old
    // account's poll's.
    m_gridDrafts.setDropped({});
}

QList<Poll> PollsSection::activeQuickPolls() const
{
    QList<Poll> result;
    // Every status but "booked" keeps a quick poll in the result, which follows the order of the
    // poll list.
    for (const Poll& poll : m_pollList.list())
        if (poll.isQuick() && poll.status != u"booked"_s)
            result.append(poll);
    return result;
}

void PollsSection::openPollEditor(const Poll& poll)
{
    // The poll is captured by copy, so the callback does not depend on the caller's reference.
    m_editState.leaveEditor(u"poll:"_s + poll.id, [this, poll] { openPoll(poll); });
}

// Leaves every mode that is on, not just the first one found, and tells whether there was any.
bool PollsSection::leaveModes()
{
    bool acted = false;
    if (m_editState.ownBooking()) {
        m_editState.setOwnBooking(std::nullopt);
        acted = true;
    }
    const std::optional<EditState> edit = m_editState.edit();
    if (edit && edit->pollId == EditState::draftPoll()) {
        cancelPollDraft();
        acted = true;
    }
    // Read again rather than taken from `edit`: cancelPollDraft has already cleared an edit of the
    // draft, so what is left here is an edit of something else.
    if (m_editState.edit()) {
        m_editState.setEdit(std::nullopt);
        acted = true;
    }
    return acted;
}

void PollsSection::cancelPollDraft()
{
    m_pollDraftQuick = false;
    m_pollDraftFromSlots = false;
    m_pollDraftSources.clear();
    setPollDraft(std::nullopt);
    storePollDraftWithin(std::nullopt);
    m_pollDraftWindows.clear();
    // Only an editor showing the draft goes away with it; an edit of a created poll stays open.
    if (const std::optional<EditState> edit = m_editState.edit(); edit && edit->pollId == EditState::draftPoll())
        m_editState.assignEdit(std::nullopt);
}

void PollsSection::setPollOpen(const QString& id, bool open)
{
    settingPollOpen(id, open);
}

QCoro::Task<bool> PollsSection::settingPollOpen(QString id, bool open)
{
    if (m_reach.editsRefused())
        co_return false;
    // The two calls undo each other. Whichever one is sent, the other goes to recording() as the
    // way back: closing a poll is recorded with reopenPoll as its reverse.
    const serverSteps::ServerCall close = [id](AdminAPI api) { return api.closePoll(id); };
    const serverSteps::ServerCall reopen = [id](AdminAPI api) { return api.reopenPoll(id); };
    const QString name = open ? u"Reopen Poll"_s : u"Close Poll"_s;
    const serverSteps::ServerCall action = open ? reopen : close;
    const serverSteps::ServerCall back = open ? close : reopen;
    // The new status arrives with the refresh that follows a success.
    QCoro::Task<bool> sending
        = serverSteps::refreshedAfter(core().command(), action, serverSteps::recording(name, action, back));
    co_return co_await std::move(sending);
}

void PollsSection::deletePoll(const ServerScope& begun, const QString& id)
{
    // A question answered after its scope ended sends nothing.
    if (begun.ended())
        return;
    // No recording is passed here, so a deletion comes with no reverse call, unlike closing.
    serverSteps::refreshedAfter(CommandScope(begun), [id](AdminAPI api) { return api.deletePoll(id); });
}

void PollsSection::openPoll(const Poll& poll)
{
    core().setSheet(std::nullopt);
    m_editState.setOwnBooking(std::nullopt);
    // Opening a created poll throws an open draft away.
    if (poll.id != EditState::draftPoll())
        setPollDraft(std::nullopt);
    m_editState.setSelection(std::nullopt);
    m_editCursor.setEditCursor(std::nullopt);
    m_pickedRanges.setEditRange(std::nullopt);
    // The poll names its page by slug, while the edit state wants the stable id. It stays empty
    // when the poll has no page or no live page of the owner has that slug.
    std::optional<QString> pageId;
    if (const std::optional<Structure> owner = m_structures.structure(poll.bookingType.id)) {
        for (const AdminPage& page : owner->livePages())
            if (poll.page && page.slug == *poll.page) {
                pageId = page.stableId();
                break;
            }
    }
    m_editState.assignEdit(EditState { poll.bookingType.id, EditView::Poll, pageId, poll.id });
}
