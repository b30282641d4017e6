#pragma once

// Running one of the client's calls to its end inside a fuzz target.

#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <QCoroTask>

#include <exception>
#include <memory>

namespace fuzz {

namespace detail {

    /// How one call ended.
    struct CallOutcome {
        bool done = false;
        std::exception_ptr failure;
    };

    inline QCoro::Task<> capture(QCoro::Task<void> task, std::shared_ptr<CallOutcome> outcome)
    {
        try {
            co_await std::move(task);
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        outcome->done = true;
    }

} // namespace detail

/// Runs the call to its end, driving the event loop while it waits, and hands
/// back how it failed (null when it did not). What a target's calls wait on
/// answers at once, so a call still running after a few seconds hangs.
inline std::exception_ptr runToEnd(QCoro::Task<void> task)
{
    const auto outcome = std::make_shared<detail::CallOutcome>();
    QCoro::Task<> runner = detail::capture(std::move(task), outcome);
    QDeadlineTimer deadline(5'000);
    while (!outcome->done) {
        if (deadline.hasExpired())
            broken("an endpoint never finished");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return outcome->failure;
}

} // namespace fuzz
