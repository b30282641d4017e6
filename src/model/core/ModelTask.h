#pragma once

#include "base/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// Work the model holds and may cancel: a coroutine checks `isCancelled()`
/// after each await (through a copy it keeps); a clock timer held here is
/// cancelled with it. Copies share one state.
class ModelTask {
public:
    ModelTask()
        : m_state(std::make_shared<State>())
    {
    }
    explicit ModelTask(std::unique_ptr<ClockTimer> timer)
        : ModelTask()
    {
        m_state->timer = std::move(timer);
    }

    void cancel()
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        m_state->timer.reset();
        for (const std::function<void()>& action : std::exchange(m_state->onCancel, {}))
            action();
    }
    bool isCancelled() const { return m_state->cancelled; }
    /// Runs `action` when the task is cancelled (at once when it already is):
    /// the work stops what it started, its requests among them.
    void whenCancelled(std::function<void()> action) const
    {
        if (m_state->cancelled)
            action();
        else
            m_state->onCancel.push_back(std::move(action));
    }

    friend bool operator==(const ModelTask& a, const ModelTask& b) { return a.m_state == b.m_state; }

private:
    struct State {
        bool cancelled = false;
        std::unique_ptr<ClockTimer> timer;
        std::vector<std::function<void()>> onCancel;
    };
    std::shared_ptr<State> m_state;
};

/// Stores `task` in `held`; a different task held before is cancelled first.
inline void replaceTask(std::optional<ModelTask>& held, const std::optional<ModelTask>& task)
{
    if (held && !(task && *task == *held))
        held->cancel();
    held = task;
}

/// Cancels the task in `held`, if any, and clears it.
inline void cancelTask(std::optional<ModelTask>& held)
{
    if (held)
        held->cancel();
    held.reset();
}
