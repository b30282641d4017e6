#pragma once

#include "model/QueuedEdit.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <map>

/// Writes outbox files behind the UI thread. `write` only keeps the lists (a
/// shared copy each) and returns; one worker thread turns them into JSON and
/// replaces the file at once with `QSaveFile`, so a reader never sees half an
/// outbox. Writes to one file that pile up while the worker is busy collapse
/// into the latest; writes to a file land in the order they were asked for.
/// The models share one (`shared()`), as they share the support folder.
class OutboxWriter {
public:
    /// The three edit lists of one server as its outbox keeps them.
    struct Lists {
        QList<QueuedEdit> sending;
        QList<QueuedEdit> queued;
        QList<QueuedEdit> stuck;
        bool isEmpty() const { return sending.isEmpty() && queued.isEmpty() && stuck.isEmpty(); }
    };

    /// The writer every model's outbox goes through.
    static OutboxWriter& shared();

    OutboxWriter();
    /// Waits for the writes asked for.
    ~OutboxWriter();
    OutboxWriter(const OutboxWriter&) = delete;
    OutboxWriter& operator=(const OutboxWriter&) = delete;

    /// Has `path` written with "waiting" (the sending edits, then the queued
    /// ones) and "stuck", or removed when all three are empty.
    void write(const QString& path, Lists lists);
    /// Returns once every write asked for so far is on disk.
    void waitForDone();

    /// The outbox's bytes for `lists` (a compact JSON object).
    static QByteArray bytesOf(const Lists& lists);
    /// Writes or removes `path` now, on the calling thread.
    static void writeNow(const QString& path, const Lists& lists);

private:
    void drain();

    QMutex m_mutex;
    std::map<QString, Lists> m_pending; ///< guarded by m_mutex
    bool m_draining = false; ///< a drain is queued or running; guarded by m_mutex
    QWaitCondition m_idle; ///< woken when a drain ends
    QThreadPool m_pool;
};
