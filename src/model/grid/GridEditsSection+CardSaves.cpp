// What the event card asks of the model beyond the event commands: a grid
// move that answers whether it went ahead, and the held times of polls.

#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"

#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "net/AdminAPI.h"

using namespace Qt::StringLiterals;

QCoro::Task<bool> GridEditsSection::commitMoveReporting(
    GridEdit::Move move, bool recording, bool asking, std::optional<Times> from)
{
    QCoro::Task<bool> committing
        = commitMoveReporting(core().scope(), std::move(move), recording, asking, std::move(from));
    co_return co_await std::move(committing);
}

QCoro::Task<bool> GridEditsSection::commitMoveReporting(
    ServerScope begun, GridEdit::Move move, bool recording, bool asking, std::optional<Times> from)
{
    if (begun.ended() || begun != core().scope())
        co_return false;
    if (m_reach.editsRefused())
        co_return false;
    if (!core().connection())
        co_return false;
    if (m_overlay.shownStructures())
        m_overlay.holdStructure();
    QCoro::Task<MoveOutcome> moving = commitMove(begun, move, recording, asking, from);
    const MoveOutcome outcome = co_await std::move(moving);
    if (begun.ended() || outcome == MoveOutcome::Dropped)
        co_return false;
    if (outcome == MoveOutcome::Queued) {
        QCoro::Task<void> reloading = core().reloadAfterEdit(true);
        co_await std::move(reloading);
    }
    co_return true;
}

std::optional<std::pair<Poll, Poll::Option>> GridEditsSection::heldTime(const CalendarEvent& event) const
{
    if (!event.hold.value_or(false) || !event.eventId || !event.calendarId.startsWith(u"hold:"_s))
        return std::nullopt;
    const QString pollId = event.calendarId.mid(5);
    const QList<Poll> polls = m_polls.list();
    for (const Poll& poll : polls) {
        if (poll.id != pollId)
            continue;
        for (const Poll::Option& option : poll.options)
            if (option.optionId == *event.eventId)
                return std::pair { poll, option };
    }
    return std::nullopt;
}

void GridEditsSection::pickWinner(const Poll& poll, const QString& optionId)
{
    if (!core().connection())
        return;
    // The server decides who may settle a poll; a refusal shows as the
    // error, told to the poll's account when it comes after a switch. The
    // poll is settled on its server whatever the user does meanwhile.
    [](CommandScope command, QString pollId, QString option) -> QCoro::Task<void> {
        QCoro::Task<Tried<Poll>> settling
            = command.send([pollId, option](const AdminAPI& api) { return api.finalizePoll(pollId, option); });
        const Tried<Poll> settled = co_await std::move(settling);
        if (!settled || !command.current())
            co_return;
        const ServerScope& begun = command.begun();
        begun->polls().replacePoll(*settled);
        const std::optional<EditState> edit = begun->editState().edit();
        if (edit && edit->pollId == pollId)
            begun->editState().assignEdit(std::nullopt);
        QCoro::Task<void> reloading = begun->reload();
        co_await std::move(reloading);
    }(core().command(), poll.id, optionId);
}
