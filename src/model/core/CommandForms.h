/*
 * Passes a request, or a function that makes one, to `CommandScope::send` and awaits it there. The
 * forms differ in who hears of a failure, whether a scope switch ends the await, and what the
 * caller gets back.
 */
#pragma once

// The former ways of awaiting a command's request, each now a form of
// `CommandScope::send`; call sites move to `send` itself.

#include "model/core/CommandScope.h"

template <typename T> QCoro::Task<Tried<T>> tried(CommandScope command, QCoro::Task<T> call)
{
    // Ignores the client it is given, since `call` is already made, and moves it out, so it can
    // run only once. The reference stays valid because this frame holds `call` until the send is
    // done.
    auto made = [&call](const AdminAPI&) { return std::move(call); };
    QCoro::Task<Tried<T>> sending = command.send(made, { OnFailure::Hand, OnSwitch::GoOn });
    co_return co_await std::move(sending);
}

template <typename T>
QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>> reported(
    CommandScope command, QCoro::Task<T> call)
{
    auto made = [&call](const AdminAPI&) { return std::move(call); };
    QCoro::Task<Tried<T>> sending = command.send(made);
    Tried<T> outcome = co_await std::move(sending);
    if constexpr (std::is_void_v<T>)
        co_return outcome.ok();
    else
        co_return std::move(outcome).take();
}

template <typename T> QCoro::Task<T> finished(CommandScope command, QCoro::Task<T> call)
{
    auto made = [&call](const AdminAPI&) { return std::move(call); };
    // With `Stop`, an ended scope throws `ScopeEnded` from the await, so `orThrow` below runs only
    // for a scope that lasted.
    QCoro::Task<Tried<T>> sending = command.send(made, { OnFailure::Hand, OnSwitch::Stop });
    Tried<T> outcome = co_await std::move(sending);
    if constexpr (std::is_void_v<T>)
        std::move(outcome).orThrow();
    else
        co_return std::move(outcome).orThrow();
}

template <typename Make>
auto triedForSheet(ServerScope begun, Make make)
    -> QCoro::Task<Tried<typename std::invoke_result_t<Make, const AdminAPI&>::value_type>>
{
    using T = typename std::invoke_result_t<Make, const AdminAPI&>::value_type;
    // `send` checks the scope before it runs `make`, so no request is built for a scope already
    // ended.
    const CommandScope command(begun);
    QCoro::Task<Tried<T>> sending = command.send(std::move(make), { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}
