#pragma once

// What the targets that call the client share: a home of their own, and a
// call run to its end.

#include "FuzzSupport.h"

#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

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

/// Points the application's settings and files at a folder of the target's own,
/// gone at exit, so nothing the calls keep reaches the user's folders.
inline void useTemporaryHome()
{
    using namespace Qt::StringLiterals;
    static QTemporaryDir home;
    if (!home.isValid())
        broken("no temporary folder for the application's files");
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    AppProfile::resetForTesting({ u"tolva"_s }, {});
}

} // namespace fuzz
