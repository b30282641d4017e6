// Calls that must never wait on a pipe the program finds in the place of
// one of its files: each runs on a thread of its own, and where it still
// runs after a while, the pipes are opened from the writing end and closed,
// which lets a reader waiting on one go on (it reads nothing), so that a
// call that does wait fails its test instead of holding the suite. One that
// waits on even so (a lock taken without a timeout waits for the lock to go
// stale) ends the suite with a message.
#pragma once

#include <QFile>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace pipewaits {

/// Whether `call` returned within `wait` with `pipes` where it looks; one
/// still waiting on them is let go, and counts as having waited.
inline bool returnsUnheld(const std::function<void()>& call, const QStringList& pipes,
    std::chrono::milliseconds wait = std::chrono::seconds(5))
{
    std::atomic<bool> done = false;
    std::thread running([&] {
        call();
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done && std::chrono::steady_clock::now() < until)
        QThread::msleep(10);
    const bool unheld = done;
    const auto givenUp = std::chrono::steady_clock::now() + wait;
    while (!done) {
        if (std::chrono::steady_clock::now() > givenUp)
            qFatal("a call still waits on a pipe in the place of a file: %s", qPrintable(pipes.join(u", ")));
        for (const QString& pipe : pipes) {
            const int end = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (end >= 0)
                ::close(end);
        }
        QThread::msleep(10);
    }
    running.join();
    return unheld;
}

} // namespace pipewaits
