#pragma once

#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

/// What came of a call awaited under a scope (`tried`): its answer, or the
/// text the user is told of its failure. Holds exactly one of the two.
template <typename T> class Tried {
public:
    static Tried answered(T value) { return Tried(std::move(value), {}); }
    static Tried failed(QString text) { return Tried(std::nullopt, std::move(text)); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The answer; only when `ok()`.
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    /// The answer, none when the call failed.
    std::optional<T> take() && { return std::move(m_value); }
    /// What the user is told of the failure; empty when `ok()`.
    const QString& failure() const { return m_failure; }

private:
    Tried(std::optional<T> value, QString failure)
        : m_value(std::move(value))
        , m_failure(std::move(failure))
    {
    }
    std::optional<T> m_value;
    QString m_failure;
};

template <> class Tried<void> {
public:
    static Tried answered() { return Tried({}); }
    static Tried failed(QString text) { return Tried(std::move(text)); }

    bool ok() const { return m_failure.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& failure() const { return m_failure; }

private:
    explicit Tried(QString failure)
        : m_failure(std::move(failure))
    {
    }
    QString m_failure;
};

/// Awaits `call`, a request of `begun`'s server or work done for it, and
/// says what came of it. A failure becomes the text the user is told of it
/// (`CalendarModel::failureText`; one that says nothing still says "The
/// request failed."). `ScopeEnded` goes through, and so does a scope that
/// ended while the call was out, answer or failure alike: what follows the
/// await runs only on the server the call began on. A caller that must tidy
/// up when the scope ends (a form's busy state) catches `ScopeEnded` itself.
template <typename T> QCoro::Task<Tried<T>> tried(ServerScope begun, QCoro::Task<T> call)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(call);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        begun.check();
        if (failure) {
            QString text = CalendarModel::failureText(failure);
            co_return Tried<void>::failed(text.isEmpty() ? QStringLiteral("The request failed.") : std::move(text));
        }
        co_return Tried<void>::answered();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(call));
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        begun.check();
        if (failure) {
            QString text = CalendarModel::failureText(failure);
            co_return Tried<T>::failed(text.isEmpty() ? QStringLiteral("The request failed.") : std::move(text));
        }
        co_return Tried<T>::answered(std::move(*value));
    }
}

/// As `tried`, and a failure is shown as the model's error (`setError`).
/// The answer, none when the call failed; for a call with no answer, whether
/// it succeeded.
template <typename T>
QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>> reported(
    ServerScope begun, QCoro::Task<T> call)
{
    Tried<T> outcome = co_await tried(begun, std::move(call));
    if (!outcome)
        begun.model()->setError(outcome.failure());
    if constexpr (std::is_void_v<T>)
        co_return outcome.ok();
    else
        co_return std::move(outcome).take();
}
