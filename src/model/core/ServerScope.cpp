// ServerScope: one connection's scope, its gate, questions and end.
#include "model/core/ServerScope.h"

#include "model/core/CalendarModel.h"

#include <QPointer>

#include <utility>
#include <vector>

/// One target's questions as asked under one scope. Callers may keep the
/// pointer past the scope's end: a scope's questions are kept for the rest
/// of the program once it ends (a few bytes a change of server), and ask
/// nothing more.
class ServerScope::ScopedQuestions final : public Questions {
public:
    ScopedQuestions(std::weak_ptr<State> state, Questions* target)
        : m_state(std::move(state))
        , m_target(target)
    {
    }

    Questions* target() const { return m_target; }

    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString> subtitle, std::optional<QString> message,
        bool centred, QList<ModalButton> buttons) override;

    /// Takes down the question of this scope that is still up.
    void takeDownPending()
    {
        // Another scope may have its own question up on the same target, so it is left alone
        // unless an ask of this scope is still waiting.
        if (m_pending > 0)
            m_target->takeDown();
    }

private:
    // Weak because the state owns this object: a shared pointer would keep both alive for good.
    std::weak_ptr<State> m_state;
    Questions* m_target;
    int m_pending = 0;
};

struct ServerScope::State {
    QPointer<CalendarModel> model;
    std::optional<Connection> connection;
    std::shared_ptr<ScopeGate> gate = ScopeGate::make();
    std::vector<std::unique_ptr<ScopedQuestions>> questions;
    std::vector<std::function<void()>> onEnd;
    bool askedWhoseKey = false;
};

namespace {

/// The questions of ended scopes, kept so that a pointer to them stays valid.
template <typename T> std::vector<std::unique_ptr<T>>& retiredQuestions()
{
    static std::vector<std::unique_ptr<T>> retired;
    return retired;
}

} // namespace

QCoro::Task<std::optional<int>> ServerScope::ScopedQuestions::ask(QString title, std::optional<QString> subtitle,
    std::optional<QString> message, bool centred, QList<ModalButton> buttons)
{
    // The scope stays alive while its question is up, whoever else lets go of it.
    const std::shared_ptr<State> state = m_state.lock();
    if (!state)
        throw ScopeEnded {};
    state->gate->check();
    ++m_pending;
    std::optional<int> answer;
    try {
        QCoro::Task<std::optional<int>> asking
            = m_target->ask(std::move(title), std::move(subtitle), std::move(message), centred, std::move(buttons));
        answer = co_await std::move(asking);
    } catch (...) {
        // A failed ask must leave the count too, or a later `takeDownPending` could take down a
        // question that isn't this scope's.
        --m_pending;
        throw;
    }
    --m_pending;
    // The scope may have ended during the wait; this keeps the none that a take-down answers from
    // reaching the caller as an ordinary dismissal.
    state->gate->check();
    co_return answer;
}

ServerScope::ServerScope()
    : m_state(std::make_shared<State>())
{
    // A default scope is born ended: `model()` and `questions()` give null and `whenEnded` runs
    // its action at once.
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
    if (m_state->gate->ended())
        return;
    // Ended before anything below runs, so code called back by the take-down or an action already
    // finds the scope ended, and a nested `end()` returns at once.
    m_state->gate->end();
    std::vector<std::unique_ptr<ScopedQuestions>>& retired = retiredQuestions<ScopedQuestions>();
    // Both lists are emptied before they are walked, so a call back into the scope can't change
    // the one being iterated.
    for (std::unique_ptr<ScopedQuestions>& questions : std::exchange(m_state->questions, {})) {
        questions->takeDownPending();
        retired.push_back(std::move(questions));
    }
    for (const std::function<void()>& action : std::exchange(m_state->onEnd, {}))
        action();
}

bool ServerScope::ended() const
{
    // The gate alone would stay open if the model were destroyed without `end()`, hence the second
    // test.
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

std::optional<Account> ServerScope::account() const
{
    if (!m_state->connection)
        return std::nullopt;
    return Account::of(m_state->connection->origin, m_state->connection->key);
}

std::optional<ServerScope> ServerScope::again() const
{
    const CalendarModel* model = m_state->model.data();
    if (!model || !m_state->connection)
        return std::nullopt;
    const ServerScope now = model->scope();
    // Only another live scope of the same account counts: reconnecting to that account gives the
    // new scope, while a scope still current, or a switch to another account, gives none.
    if (now == *this || now.ended() || !now.connection() || now.account() != account())
        return std::nullopt;
    return now;
}

bool ServerScope::firstAskForKey() const
{
    // The first call swaps false for true and answers true; later ones, through any copy of the
    // scope, answer false.
    return !std::exchange(m_state->askedWhoseKey, true);
}

AdminAPI ServerScope::api() const
{
    AdminAPI api = m_state->connection ? m_state->connection->unscopedClient() : AdminAPI {};
    // The gate is shared, not copied, so `end()` also reaches clients handed out earlier.
    api.gate = m_state->gate;
    return api;
}

CalendarModel* ServerScope::model() const
{
    return ended() ? nullptr : m_state->model.data();
}

CalendarModel* ServerScope::owner() const
{
    // Unlike `model()`, this still answers after the scope has ended, and gives null only once the
    // model is gone.
    return m_state->model.data();
}

Questions* ServerScope::questions() const
{
    return ended() ? nullptr : questionsOn(m_state->model->installedQuestions());
}

Questions* ServerScope::questionsOn(Questions* target) const
{
    if (!target || ended())
        return nullptr;
    for (const std::unique_ptr<ScopedQuestions>& questions : m_state->questions)
        if (questions->target() == target)
            return questions.get();
    // One wrapper per target keeps its pending count in one place; growing the list moves only the
    // owning pointers, so pointers returned before stay valid.
    m_state->questions.push_back(std::make_unique<ScopedQuestions>(m_state, target));
    return m_state->questions.back().get();
}

void ServerScope::whenEnded(std::function<void()> action) const
{
    if (m_state->gate->ended())
        action();
    else
        m_state->onEnd.push_back(std::move(action));
}
