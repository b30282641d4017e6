// CommandScope: a command finished on its own server, what it changes landing in its own account.
#include "model/core/CommandScope.h"

#include "model/core/CalendarModel.h"
#include "model/core/ShownAgain.h"

// Ties a command to the scope it began in and routes what it changes or reports: straight to that
// scope while it lasts, afterwards through the model's `shownAgain()` under the command's account.
// `m_owner` must be initialised before `m_running`, which takes its hold from it; without a model
// the hold is a default one.
CommandScope::CommandScope(ServerScope begun)
    : m_begun(std::move(begun))
    , m_owner(m_begun.owner())
    , m_running(m_owner ? m_owner->commands().begin() : RunningCommands::Hold())
{
}

AdminAPI CommandScope::api() const
{
    return m_begun.api().outlivingScope();
}

CalendarModel* CommandScope::owner() const
{
    return m_owner.data();
}

std::optional<ServerScope> CommandScope::shown() const
{
    if (!m_begun.ended())
        return m_begun;
    return m_begun.again();
}

void CommandScope::land(std::function<void(const ServerScope&)> landing) const
{
    if (!landing)
        return;
    if (!m_begun.ended()) {
        landing(m_begun);
        return;
    }
    // The scope has ended here; with the model gone or no account to keep it for, the landing is
    // dropped.
    const std::optional<Account> whose = account();
    if (!m_owner || !whose)
        return;
    m_owner->shownAgain().land(*whose, std::move(landing), shown());
}

void CommandScope::tell(const QString& text) const
{
    if (text.isEmpty())
        return;
    if (!m_begun.ended()) {
        m_begun->setError(text);
        return;
    }
    const std::optional<Account> whose = account();
    if (!m_owner || !whose)
        return;
    m_owner->shownAgain().tell(*whose, text, shown());
}

// `failureText` never returns an empty text, so a failure always gets past the empty check.
void CommandScope::tell(const std::exception_ptr& failure) const
{
    tell(failureText(failure));
}
