// ServerScope: one connection's scope, its gate, questions and end.
#include "model/ServerScope.h"

#include "model/CalendarModel.h"
#include "model/UndoStep.h"

#include <QPointer>

#include <utility>
#include <vector>

/// The model's questions as asked under one scope.
class ServerScope::ScopedQuestions final : public Questions {
public:
    // A plain pointer is enough because the state owns this object as a member; a shared pointer
    // back would keep the state alive forever.
    explicit ScopedQuestions(State* state)
        : m_state(state)
    {
    }

    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString> subtitle, std::optional<QString> message,
        bool centred, QList<ModalButton> buttons) override;

    /// Takes down the questions of this scope that are still up.
    void takeDownPending();

private:
    State* m_state;
    // How many questions of this scope are up. The installed questions belong to the model, so
    // this count tells whether the scope has any to take down.
    int m_pending = 0;
};

// Shared by all copies of a scope, so ending one copy ends them all.
struct ServerScope::State : std::enable_shared_from_this<State> {
    QPointer<CalendarModel> model;
    std::optional<Connection> connection;
    std::shared_ptr<ScopeGate> gate = ScopeGate::make();
    ScopedQuestions questions { this };
    std::vector<std::function<void()>> onEnd;
};

QCoro::Task<std::optional<int>> ServerScope::ScopedQuestions::ask(QString title, std::optional<QString> subtitle,
    std::optional<QString> message, bool centred, QList<ModalButton> buttons)
{
    // The scope stays alive while its question is up, whoever else lets go of it.
    const std::shared_ptr<State> state = m_state->shared_from_this();
    state->gate->check();
    Questions* asked = state->model ? state->model->installedQuestions() : nullptr;
    if (!asked)
        co_return std::nullopt;
    ++m_pending;
    std::optional<int> answer;
    try {
        answer = co_await asked->ask(
            std::move(title), std::move(subtitle), std::move(message), centred, std::move(buttons));
    } catch (...) {
        // Lowered on failure as well; otherwise a later end would take down questions although
        // none of this scope's are up.
        --m_pending;
        throw;
    }
    --m_pending;
    // The scope may have ended while the question was up, so the gate is checked again before the
    // answer is handed on.
    state->gate->check();
    co_return answer;
}

void ServerScope::ScopedQuestions::takeDownPending()
{
    Questions* asked = m_state->model ? m_state->model->installedQuestions() : nullptr;
    if (m_pending > 0 && asked)
        asked->takeDown();
}

ServerScope::ServerScope()
    : m_state(std::make_shared<State>())
{
    // A default scope is born ended: check() throws, model() and questions() give null, and
    // whenEnded runs its action at once.
    m_state->gate->end();
}

ServerScope::ServerScope(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

ServerScope ServerScope::of(const CalendarModel* model)
{
    return model ? model->scope() : ServerScope();
}

ServerScope ServerScope::open(CalendarModel* model, std::optional<Connection> connection)
{
    auto state = std::make_shared<State>();
    state->model = model;
    state->connection = std::move(connection);
    return ServerScope(std::move(state));
}

void ServerScope::end() const
{
    // A second end does nothing, so the end actions run once.
    if (m_state->gate->ended())
        return;
    // The gate ends before anything else, so code run by the takedown or the actions already sees
    // an ended scope, and a whenEnded call from there runs directly.
    m_state->gate->end();
    m_state->questions.takeDownPending();
    // The list is swapped out before it is walked, so it stays fixed whatever the actions do.
    for (const std::function<void()>& action : std::exchange(m_state->onEnd, {}))
        action();
}

bool ServerScope::ended() const
{
    // A destroyed model also counts as the end, even if end() was not called.
    return m_state->gate->ended() || !m_state->model;
}

void ServerScope::check() const
{
    if (ended())
        throw ScopeEnded {};
}

const std::optional<Connection>& ServerScope::connection() const
{
    return m_state->connection;
}

AdminAPI ServerScope::api() const
{
    AdminAPI api = m_state->connection ? m_state->connection->api() : AdminAPI {};
    // Set with or without a connection, so each API handed out shares the gate that end() closes.
    api.gate = m_state->gate;
    return api;
}

CalendarModel* ServerScope::model() const
{
    return ended() ? nullptr : m_state->model.data();
}

Questions* ServerScope::questions() const
{
    // ended() comes first because it also rules out a null model, which the second test
    // dereferences.
    if (ended() || !m_state->model->installedQuestions())
        return nullptr;
    // Points into the shared state, so it is valid only while some copy of the scope is held.
    return &m_state->questions;
}

void ServerScope::record(const UndoStep& step) const
{
    if (CalendarModel* model = this->model())
        model->record(step);
}

void ServerScope::whenEnded(std::function<void()> action) const
{
    // Too late to queue once the list has been run, so the action runs right here.
    if (m_state->gate->ended())
        action();
    else
        m_state->onEnd.push_back(std::move(action));
}
