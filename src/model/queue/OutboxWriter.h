#pragma once

#include "model/queue/QueuedEdit.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QThread;

/// What the outbox writer tells of its writes, from its own thread.
class OutboxReports : public QObject {
    Q_OBJECT

Q_SIGNALS:
    /// The write of `path` failed for `failure` (the file system's words); it
    /// is tried again. After a failure, an empty `failure` once the path's
    /// lists are on disk again.
    void reported(const QString& path, const QString& failure);
};

/// Writes outbox files behind the UI thread. `write` only keeps the lists (a
/// shared copy each) and returns; the writer's own thread turns them into JSON
/// and replaces the file at once (`privatefiles::replace`), so a reader never
/// sees half an outbox and a power loss never brings back older lists; a link
/// or anything but a file at the path is left as it is, and the write fails
/// and is reported. Writes to one file that pile up before the thread takes them
/// collapse into the latest; writes to a file land in the order they were
/// asked for. The models share one (`shared()`), as they share the support
/// folder.
///
/// The caller's part is a map insertion under a lock the thread holds only to
/// take the map, and at most one wake-up of the sleeping thread, at once and
/// after the lock is let go: the lists are on disk within milliseconds,
/// whatever the caller does next (a handler that stays busy, a crash). On
/// Linux the thread is a batch thread: its wake-up does not preempt a thread
/// at work on the same processor, so the caller's frame keeps its processor.
///
/// A write that fails (a full disk, a folder that can't be made) is reported
/// (`reports()`) and tried again `retryWait` later, until it goes through or
/// later lists of the file replace it; the failed lists stay with the writer
/// meanwhile (`takeUnwritten`).
class OutboxWriter {
public:
    /// The three edit lists of one server as its outbox keeps them.
    struct Lists {
        QList<QueuedEdit> sending;
        QList<QueuedEdit> queued;
        QList<QueuedEdit> stuck;
        /// The origin of the server the lists belong to, recorded in the
        /// file as "server" (none when empty).
        QString server;
        bool isEmpty() const { return sending.isEmpty() && queued.isEmpty() && stuck.isEmpty(); }
    };

    /// How long a failed write waits before it is tried again.
    static constexpr std::chrono::milliseconds kRetryWait { 2000 };

    /// The writer every model's outbox goes through.
    static OutboxWriter& shared();

    explicit OutboxWriter(std::chrono::milliseconds retryWait = kRetryWait);
    /// Waits for the writes asked for, then ends the thread.
    ~OutboxWriter();
    OutboxWriter(const OutboxWriter&) = delete;
    OutboxWriter& operator=(const OutboxWriter&) = delete;

    /// Has `path` written with "waiting" (the sending edits, then the queued
    /// ones) and "stuck", or removed when all three are empty.
    void write(const QString& path, Lists lists);
    /// Returns once every write asked for so far is on disk, or has failed
    /// and waits to be tried again.
    void waitForDone();
    /// As `waitForDone`, then takes the lists of `path` whose write failed
    /// and waits to be tried again: they are the caller's to write again.
    std::optional<Lists> takeUnwritten(const QString& path);
    /// As `waitForDone`, then whether the last lists asked for `path` are on
    /// disk (or none were asked for): none wait to be tried again.
    bool isWritten(const QString& path);
    /// As `waitForDone`, then every file whose last lists are not on disk
    /// (their write failed and waits to be tried again), whichever account's
    /// they are, with the file system's words for the last failure.
    std::map<QString, QString> unwritten();
    /// `files` hold lists now joined in those of `path`: their own writes,
    /// pending or waiting to be tried again, are dropped, and the files are
    /// removed once `path` is on disk (at once when it is already, else by
    /// the write of `path` that goes through).
    void removeOnceWritten(const QString& path, const QStringList& files);
    /// The files `removeOnceWritten` keeps until `path` is on disk.
    QStringList awaitingRemoval(const QString& path);
    /// Where failed writes, and the writes that go through after them, are
    /// told; lives in the thread that made the writer.
    OutboxReports& reports() { return m_reports; }

    /// The outbox's bytes for `lists` (a compact JSON object).
    static QByteArray bytesOf(const Lists& lists);
    /// Writes or removes `path` now, on the calling thread; the failure's
    /// text when it could not.
    static std::optional<QString> writeNow(const QString& path, const Lists& lists);

private:
    /// The thread's loop: writes what is pending, sleeps while nothing is.
    void run();

    const std::chrono::milliseconds m_retryWait;
    OutboxReports m_reports;
    QMutex m_mutex;
    std::map<QString, Lists> m_pending; ///< guarded by m_mutex
    /// The lists whose write failed, tried again after `m_retryWait` unless
    /// newer ones of the file come first; guarded by m_mutex.
    std::map<QString, Lists> m_unwritten;
    /// The files removed once the key's file is written; guarded by m_mutex.
    std::map<QString, QStringList> m_removeAfter;
    /// The files whose last write failed; the thread's own.
    std::set<QString> m_failing;
    /// Why the last write of each failing file failed; guarded by m_mutex.
    std::map<QString, QString> m_failures;
    /// Writes are pending or being written; guarded by m_mutex. Set by
    /// `write`, cleared by the thread once nothing is left.
    bool m_busy = false;
    bool m_stopping = false; ///< guarded by m_mutex
    QWaitCondition m_work; ///< woken when writes arrive for an idle thread
    QWaitCondition m_idle; ///< woken when the thread has written everything
    std::unique_ptr<QThread> m_thread; ///< made by the first write; guarded by m_mutex
};
