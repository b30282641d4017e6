#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>

/// The threads that decode answers and read the kept copies: a few that stay
/// for the whole session. The allocator keeps the memory a thread used in an
/// arena of that thread's own (the decoded events the model holds live
/// there, among the pages an answer's parse took and gave back), so a pool
/// whose threads come and go, as many as there are cores, left the memory of
/// a decode behind in a new arena every so often: a long session's resident
/// memory rose by some 5-10 MB every 10 minutes with the heap in use flat.
/// Two threads keep it to two arenas and still decode the kept copy and the
/// server's answer side by side at start.
inline constexpr int offThreadCount = 2;
QThreadPool& offThreadPool();

/// Runs `work` on `offThreadPool()`; its result, or its failure, is awaited
/// (`co_await`, with <QCoroFuture>) on the caller's thread.
template <typename T> QFuture<T> offThread(std::function<T()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    offThreadPool().start([promise, work = std::move(work)] {
        try {
            promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
