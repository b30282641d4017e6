// RunningCommands: which commands are still under way, for the quit to wait on.
#include "model/core/RunningCommands.h"

#include <QCoroSignal>
#include <QPointer>

struct RunningCommands::Count {
    int running = 0;
    QPointer<RunningCommands> registry;
};

RunningCommands::RunningCommands()
    : m_count(std::make_shared<Count>())
{
    m_count->registry = this;
}

RunningCommands::~RunningCommands()
{
    m_count->registry = nullptr;
}

RunningCommands::Hold RunningCommands::begin()
{
    ++m_count->running;
    // The count is shared with the hold, so a command that outlives the
    // model ends without reaching it.
    return Hold(nullptr, [count = m_count](void*) {
        if (--count->running == 0 && count->registry)
            Q_EMIT count->registry->finished();
    });
}

int RunningCommands::running() const
{
    return m_count->running;
}

QCoro::Task<void> RunningCommands::allFinished()
{
    const QPointer<RunningCommands> self(this);
    while (self && self->running() > 0) {
        // The timed form, which also ends when the registry goes.
        auto ended = qCoro(self.data(), &RunningCommands::finished, std::chrono::milliseconds(-1));
        co_await std::move(ended);
    }
}
