#pragma once

// Running the client's coroutines from QtTest: a test starts a call, drives
// the event loop (and the fake clock) and then reads how the call ended.

#include "base/Json.h"
#include "net/APIError.h"
#include "net/NetworkError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace nettest {

/// How one call ended: its value, or the failure it threw.
template <typename T> struct Outcome {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;

    /// A short text for comparisons: "value", "api:<kind>:<message>",
    /// "net:<code>", "decode:<path>:<description>".
    QString failure() const
    {
        if (!error)
            return QStringLiteral("value");
        try {
            std::rethrow_exception(error);
        } catch (const APIError& e) {
            static const char* kinds[]
                = { "server", "unauthorized", "notOrvanta", "unreachable", "googleLapsed", "outsideCommand" };
            return QStringLiteral("api:") + QString::fromLatin1(kinds[int(e.kind())]) + u':' + e.message();
        } catch (const NetworkError& e) {
            return QStringLiteral("net:") + toString(e.code());
        } catch (const json::DecodeError& e) {
            return QStringLiteral("decode:") + e.pathText() + u':' + e.description();
        } catch (const std::exception& e) {
            return QStringLiteral("other:") + QString::fromUtf8(e.what());
        }
    }
};

template <typename T> struct Call {
    std::shared_ptr<Outcome<T>> outcome = std::make_shared<Outcome<T>>();
    std::optional<QCoro::Task<>> runner;
};

/// Drives the event loop until `ready` holds (at most a few seconds, so a
/// broken test fails instead of hanging).
inline bool pumpUntil(const std::function<bool()>& ready, int limitMs = 10'000)
{
    QDeadlineTimer deadline(limitMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

inline QCoro::Task<> captureVoid(QCoro::Task<void> task, std::shared_ptr<Outcome<std::monostate>> outcome)
{
    try {
        co_await std::move(task);
        outcome->value = std::monostate {};
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

/// Starts a call; it runs as the event loop turns.
template <typename T> std::shared_ptr<Call<T>> start(QCoro::Task<T> task)
{
    auto call = std::make_shared<Call<T>>();
    call->runner.emplace(capture<T>(std::move(task), call->outcome));
    return call;
}

inline std::shared_ptr<Call<std::monostate>> startVoid(QCoro::Task<void> task)
{
    auto call = std::make_shared<Call<std::monostate>>();
    call->runner.emplace(captureVoid(std::move(task), call->outcome));
    return call;
}

/// Runs a call to its end.
template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    auto call = start<T>(std::move(task));
    pumpUntil([&] { return call->outcome->done; });
    return *call->outcome;
}

inline Outcome<std::monostate> runVoid(QCoro::Task<void> task)
{
    auto call = startVoid(std::move(task));
    pumpUntil([&] { return call->outcome->done; });
    return *call->outcome;
}

} // namespace nettest
