// What the event card asks of the model beyond the event commands: a grid
// move that answers whether it went ahead, and the held times of polls.

#include "model/CalendarModel.h"
#include "model/OverlaySection.h"

#include "model/ServerScope.h"
#include "net/AdminAPI.h"

using namespace Qt::StringLiterals;

// Answers false when edits are refused, there is no connection, the move was dropped or the scope
// ended during it; any other outcome is true.
QCoro::Task<bool> CalendarModel::commitMoveReporting(
    GridEdit::Move move, bool recording, bool asking, std::optional<Times> from)
{
    QPointer<CalendarModel> self(this);
    if (editsRefused())
        co_return false;
    if (!m_connection)
        co_return false;
    // Taken before the first await, so that a change of server during the move shows up as an
    // ended scope.
    const ServerScope begun = ServerScope::of(self);
    if (overlay().shownStructures())
        overlay().holdStructure();
    const MoveOutcome outcome = co_await commitMove(move, recording, asking, from);
    if (begun.ended() || outcome == MoveOutcome::Dropped)
        co_return false;
    // Only a queued move reloads, and the answer waits for that reload.
    if (outcome == MoveOutcome::Queued)
        co_await reloadAfterEdit(true);
    co_return true;
}

// Finds the poll and option behind a held event. Its calendar id is "hold:" plus the poll's id,
// and its event id is the option's: "hold:p7" with event "o2" looks for option "o2" of poll "p7".
// None when either is no longer in `m_polls`.
std::optional<std::pair<Poll, Poll::Option>> CalendarModel::heldTime(const CalendarEvent& event) const
{
    if (!event.hold.value_or(false) || !event.eventId || !event.calendarId.startsWith(u"hold:"_s))
        return std::nullopt;
    // 5 is the length of "hold:", the prefix tested above.
    const QString pollId = event.calendarId.mid(5);
    for (const Poll& poll : m_polls) {
        if (poll.id != pollId)
            continue;
        for (const Poll::Option& option : poll.options)
            if (option.optionId == *event.eventId)
                return std::pair { poll, option };
    }
    return std::nullopt;
}

// Returns at once while the request runs on. The lambda captures nothing: the model, API and ids
// are by-value parameters, which the coroutine keeps after this call and its `poll` reference are
// gone.
void CalendarModel::pickWinner(const Poll& poll, const QString& optionId)
{
    if (!m_connection)
        return;
    // The server decides who may settle a poll; a refusal shows as the error.
    [](QPointer<CalendarModel> model, AdminAPI api, QString pollId, QString option) -> QCoro::Task<void> {
        Poll settled;
        try {
            settled = co_await api.finalizePoll(pollId, option);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            if (model)
                model->setError(failureText(std::current_exception()));
            co_return;
        }
        if (!model)
            co_return;
        model->replacePoll(settled);
        // Read after the await, because the user may have opened something else meanwhile; only an
        // editor showing this very poll is closed.
        const std::optional<EditState> edit = model->edit();
        if (edit && edit->pollId == pollId)
            model->assignEdit(std::nullopt);
        co_await model->reload();
    }(this, m_scope.api(), poll.id, optionId);
}
