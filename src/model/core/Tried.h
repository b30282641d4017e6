#pragma once

#include "model/core/CommandScope.h"
#include "model/core/FailureText.h"
#include "model/core/ServerScope.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

/// What came of an awaited call (`tried`): its answer, or the text the user
/// is told of its failure and what it threw. Holds exactly one of the two.
template <typename T> class Tried {
public:
    static Tried answered(T value) { return Tried(std::move(value), {}, {}); }
    static Tried failed(QString text, std::exception_ptr cause = {})
    {
        return Tried(std::nullopt, std::move(text), std::move(cause));
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The answer; only when `ok()`.
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    /// The answer, none when the call failed.
    std::optional<T> take() && { return std::move(m_value); }
    /// The answer, or what the call threw thrown on, for a caller that is
    /// handed the failure.
    T orThrow() &&
    {
        if (!m_value)
            std::rethrow_exception(m_cause);
        return std::move(*m_value);
    }
    /// What the user is told of the failure; empty when `ok()`.
    const QString& failure() const { return m_failure; }
    /// What the failed call threw, for a caller that hands it on; none when
    /// `ok()` or when made from a text alone.
    const std::exception_ptr& cause() const { return m_cause; }

private:
    Tried(std::optional<T> value, QString failure, std::exception_ptr cause)
        : m_value(std::move(value))
        , m_failure(std::move(failure))
        , m_cause(std::move(cause))
    {
    }
    std::optional<T> m_value;
    QString m_failure;
    std::exception_ptr m_cause;
};

template <> class Tried<void> {
public:
    static Tried answered() { return Tried({}, {}); }
    static Tried failed(QString text, std::exception_ptr cause = {})
    {
        return Tried(std::move(text), std::move(cause));
    }

    bool ok() const { return m_failure.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& failure() const { return m_failure; }
    const std::exception_ptr& cause() const { return m_cause; }
    /// Nothing, or what the call threw thrown on.
    void orThrow() &&
    {
        if (!ok())
            std::rethrow_exception(m_cause);
    }

private:
    Tried(QString failure, std::exception_ptr cause)
        : m_failure(std::move(failure))
        , m_cause(std::move(cause))
    {
    }
    QString m_failure;
    std::exception_ptr m_cause;
};

/// Awaits `call` and says what came of it. A failure becomes the text the
/// user is told of it (`failureText`). `ScopeEnded` goes through: this is the
/// one place that lets it pass beside a catch-all, so no caller writes its
/// own. Without a scope, for work done before a server has one (signing in);
/// work of a server's goes through `tried(begun, call)`.
template <typename T> QCoro::Task<Tried<T>> tried(QCoro::Task<T> call)
{
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            value.emplace();
        } else {
            value.emplace(co_await std::move(call));
        }
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return Tried<T>::failed(failureText(failure), failure);
    if constexpr (std::is_void_v<T>)
        co_return Tried<void>::answered();
    else
        co_return Tried<T>::answered(std::move(*value));
}

/// Awaits `call`, a request of `begun`'s server or work done for it, and
/// says what came of it, as `tried(call)`. `ScopeEnded` goes through, and so
/// does a scope that ended while the call was out, answer or failure alike:
/// what follows the await runs only on the server the call began on. A
/// caller that must tidy up when the scope ends (a form's busy state) awaits
/// through `tidiedOnEnd`; one that goes on, through `unlessEnded`.
template <typename T> QCoro::Task<Tried<T>> tried(ServerScope begun, QCoro::Task<T> call)
{
    QCoro::Task<Tried<T>> attempt = tried(std::move(call));
    Tried<T> outcome = co_await std::move(attempt);
    begun.check();
    co_return outcome;
}

/// Awaits `call` for a caller to whom the end of the call's scope is an
/// outcome rather than a way out (a question taken down, a send cut off): the
/// answer, none when `ScopeEnded` came; for a call with no answer, whether it
/// ran to its end. Any other failure goes through as thrown. Like `tried`,
/// this is the one place that takes `ScopeEnded`, so no caller writes its own.
template <typename T>
QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>> unlessEnded(QCoro::Task<T> call)
{
    bool ended = false;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            value.emplace();
        } else {
            value.emplace(co_await std::move(call));
        }
    } catch (const ScopeEnded&) {
        ended = true;
    }
    if constexpr (std::is_void_v<T>)
        co_return !ended;
    else
        co_return ended ? std::nullopt : std::move(value);
}

/// Awaits `call`; when the call's scope ended meanwhile, runs `tidy` (a form
/// frees its busy state) before `ScopeEnded` goes on to the caller.
template <typename T> QCoro::Task<T> tidiedOnEnd(QCoro::Task<T> call, std::function<void()> tidy)
{
    if constexpr (std::is_void_v<T>) {
        QCoro::Task<bool> attempt = unlessEnded(std::move(call));
        if (const bool ran = co_await std::move(attempt); !ran) {
            tidy();
            throw ScopeEnded {};
        }
    } else {
        QCoro::Task<std::optional<T>> attempt = unlessEnded(std::move(call));
        std::optional<T> answer = co_await std::move(attempt);
        if (!answer) {
            tidy();
            throw ScopeEnded {};
        }
        co_return std::move(*answer);
    }
}

/// What `read` makes of the `E` that `failure` holds; none when it holds
/// another failure, or none at all. For a failure `tried` kept, which never
/// is `ScopeEnded`; handed one, it throws it on.
template <typename E, typename Read>
std::optional<std::invoke_result_t<Read, const E&>> thrownAs(const std::exception_ptr& failure, Read read)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const E& error) {
        return read(error);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
}

/// Awaits a call whose failure the caller tolerates: its answer, none when it
/// failed. `ScopeEnded` goes through, as with `tried`.
template <typename T> QCoro::Task<std::optional<T>> orNone(QCoro::Task<T> call)
{
    QCoro::Task<Tried<T>> attempt = tried(std::move(call));
    Tried<T> outcome = co_await std::move(attempt);
    co_return std::move(outcome).take();
}

/// Shows `text` as the model's error while `begun` lasts (`setError`).
void showFailure(const ServerScope& begun, const QString& text);

/// As `tried`, and a failure is shown as the model's error (`setError`).
/// For the reads of a view; a command reports its failures itself
/// (`CommandScope::send`).
/// The answer, none when the call failed; for a call with no answer, whether
/// it succeeded.
template <typename T>
QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>> reported(
    ServerScope begun, QCoro::Task<T> call)
{
    QCoro::Task<Tried<T>> attempt = tried(begun, std::move(call));
    Tried<T> outcome = co_await std::move(attempt);
    if (!outcome)
        showFailure(begun, outcome.failure());
    if constexpr (std::is_void_v<T>)
        co_return outcome.ok();
    else
        co_return std::move(outcome).take();
}
