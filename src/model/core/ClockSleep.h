#pragma once

#include "base/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <coroutine>
#include <memory>

/// `ClockSleep wait(delay); co_await std::move(wait);`: resumes the coroutine
/// `delay` later on the shared clock, in an event-loop turn of its own (never
/// inside the timer's call, so the timer may go with the coroutine's
/// frame). Nothing cancels it: the code after it checks its own guard.
class ClockSleep {
public:
    explicit ClockSleep(std::chrono::milliseconds delay)
        : m_delay(delay)
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer = Clock::shared().schedule(m_delay, [handle] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() noexcept { }

private:
    std::chrono::milliseconds m_delay;
    std::unique_ptr<ClockTimer> m_timer;
};
