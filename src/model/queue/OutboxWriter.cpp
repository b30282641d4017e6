// OutboxWriter: the outbox files written on a thread of their own, the latest
// lists of each file winning over those not yet written.
#include "model/queue/OutboxWriter.h"

#include "base/PrivateFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>

#if defined(Q_OS_LINUX)
#include <pthread.h>
#include <sched.h>
#endif

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcOutboxWriter, "com.tolva.outbox", QtInfoMsg)

void appendStored(QJsonArray& entries, const QList<QueuedEdit>& edits)
{
    for (const QueuedEdit& edit : edits)
        entries.append(edit.stored());
}

} // namespace

OutboxWriter& OutboxWriter::shared()
{
    static OutboxWriter writer;
    return writer;
}

OutboxWriter::OutboxWriter(std::chrono::milliseconds retryWait)
    : m_retryWait(retryWait)
{
}

OutboxWriter::~OutboxWriter()
{
    std::unique_ptr<QThread> thread;
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        thread = std::move(m_thread);
    }
    if (!thread)
        return;
    // The thread writes what is pending before it ends.
    m_work.wakeOne();
    thread->wait();
}

void OutboxWriter::write(const QString& path, Lists lists)
{
    QThread* starting = nullptr;
    bool wakeNow = false;
    {
        QMutexLocker lock(&m_mutex);
        // Newer lists replace those whose write failed: tried again after
        // these, the older ones would bring back what is gone since.
        m_unwritten.erase(path);
        m_pending.insert_or_assign(path, std::move(lists));
        // A busy thread looks for more before it sleeps: no wake-up.
        const bool asleep = !m_busy;
        m_busy = true;
        if (!m_thread) {
            m_thread.reset(QThread::create([this] { run(); }));
            m_thread->setObjectName(u"tolva.outbox"_s);
            starting = m_thread.get();
        } else {
            wakeNow = asleep;
        }
    }
    // Started and woken once the lock is let go, so the thread never waits
    // for the caller's lock. Woken at once, whatever the caller does next:
    // the lists are on disk within moments, also while the caller stays busy.
    if (starting)
        starting->start();
    else if (wakeNow)
        m_work.wakeOne();
}

void OutboxWriter::waitForDone()
{
    QMutexLocker lock(&m_mutex);
    while (m_busy)
        m_idle.wait(&m_mutex);
}

std::optional<OutboxWriter::Lists> OutboxWriter::takeUnwritten(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    while (m_busy)
        m_idle.wait(&m_mutex);
    // Under the lock the thread takes failed lists with: once taken here,
    // they are never written behind the caller's back.
    const auto found = m_unwritten.find(path);
    if (found == m_unwritten.end())
        return std::nullopt;
    Lists lists = std::move(found->second);
    m_unwritten.erase(found);
    return lists;
}

bool OutboxWriter::isWritten(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    while (m_busy)
        m_idle.wait(&m_mutex);
    return !m_pending.contains(path) && !m_unwritten.contains(path);
}

std::map<QString, QString> OutboxWriter::unwritten()
{
    QMutexLocker lock(&m_mutex);
    while (m_busy)
        m_idle.wait(&m_mutex);
    std::map<QString, QString> files;
    for (const auto& [path, lists] : m_unwritten) {
        const auto failure = m_failures.find(path);
        files.emplace(path, failure == m_failures.end() ? u"the file couldn’t be written"_s : failure->second);
    }
    return files;
}

void OutboxWriter::removeOnceWritten(const QString& path, const QStringList& files)
{
    QMutexLocker lock(&m_mutex);
    while (m_busy)
        m_idle.wait(&m_mutex);
    // Their lists are in those of `path` now: written back after the
    // removal, they would be read, and sent, a second time.
    for (const QString& file : files) {
        m_pending.erase(file);
        m_unwritten.erase(file);
    }
    if (m_pending.contains(path) || m_unwritten.contains(path)) {
        QStringList& later = m_removeAfter[path];
        later += files;
        later.removeDuplicates();
        return;
    }
    for (const QString& file : files)
        privatefiles::removeFile(file);
}

QStringList OutboxWriter::awaitingRemoval(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_removeAfter.find(path);
    return found == m_removeAfter.end() ? QStringList() : found->second;
}

void OutboxWriter::run()
{
#if defined(Q_OS_LINUX)
    // A batch thread is not woken ahead of the thread that woke it: the UI
    // thread asking for a write finishes its frame on a shared processor.
    // Its share of the processor is a normal thread's.
    const sched_param batch {};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    QMutexLocker lock(&m_mutex);
    bool lastTry = false;
    for (;;) {
        if (m_pending.empty()) {
            m_busy = false;
            m_idle.wakeAll();
            if (m_stopping && (lastTry || m_unwritten.empty()))
                return;
            if (m_unwritten.empty()) {
                m_work.wait(&m_mutex);
                continue;
            }
            // Failed writes are tried again after the wait (once more when
            // the writer ends), unless newer lists of their files came.
            if (m_stopping)
                lastTry = true;
            else
                m_work.wait(&m_mutex, QDeadlineTimer(m_retryWait));
            for (auto& [path, lists] : m_unwritten)
                m_pending.try_emplace(path, std::move(lists));
            m_unwritten.clear();
            m_busy = true;
            continue;
        }
        std::map<QString, Lists> batch;
        batch.swap(m_pending);
        lock.unlock();
        std::map<QString, QString> failures;
        std::set<QString> recovered;
        std::set<QString> written;
        for (const auto& [path, lists] : batch) {
            if (const std::optional<QString> failure = writeNow(path, lists)) {
                failures.insert_or_assign(path, *failure);
                m_failing.insert(path);
            } else {
                written.insert(path);
                if (m_failing.erase(path) > 0)
                    recovered.insert(path);
            }
        }
        lock.relock();
        for (const auto& [path, failure] : failures)
            m_failures.insert_or_assign(path, failure);
        // The files whose lists joined a file now on disk go.
        for (const QString& path : written) {
            m_failures.erase(path);
            const auto after = m_removeAfter.find(path);
            if (after == m_removeAfter.end())
                continue;
            for (const QString& file : after->second)
                if (!m_pending.contains(file) && !m_unwritten.contains(file))
                    privatefiles::removeFile(file);
            m_removeAfter.erase(after);
        }
        // Lists that failed stay, unless the caller has replaced them since.
        for (const auto& [path, failure] : failures)
            if (!m_pending.contains(path))
                m_unwritten.insert_or_assign(path, std::move(batch.at(path)));
        lock.unlock();
        for (const auto& [path, failure] : failures)
            Q_EMIT m_reports.reported(path, failure);
        for (const QString& path : recovered)
            Q_EMIT m_reports.reported(path, QString());
        // The lists the caller has since replaced are let go here, off its thread.
        batch.clear();
        lock.relock();
    }
}

QByteArray OutboxWriter::bytesOf(const Lists& lists)
{
    QJsonArray waiting;
    appendStored(waiting, lists.sending);
    appendStored(waiting, lists.queued);
    QJsonArray stuck;
    appendStored(stuck, lists.stuck);
    QJsonObject outbox { { u"waiting"_s, waiting }, { u"stuck"_s, stuck } };
    if (!lists.server.isEmpty())
        outbox.insert(u"server"_s, lists.server);
    return QJsonDocument(outbox).toJson(QJsonDocument::Compact);
}

std::optional<QString> OutboxWriter::writeNow(const QString& path, const Lists& lists)
{
    if (lists.isEmpty()) {
        // Only a file of the outbox's own goes, for good, also after a power
        // loss (the sent edits never come back); a link, a pipe or a folder
        // in its place holds none of them and is left as it is.
        const std::optional<QString> failure = privatefiles::removeFile(path);
        if (failure)
            qCWarning(lcOutboxWriter).noquote() << "The outbox" << path << "couldn't be removed:" << *failure;
        return failure;
    }
    const QByteArray bytes = bytesOf(lists);
    // The unsent edits are the user's data: the owner's alone.
    privatefiles::makeFolder(QFileInfo(path).path());
    // A reader never sees half an outbox: the new bytes replace the file at
    // once, and the folder is synced so a power loss can't bring back older lists.
    const std::optional<QString> failure = privatefiles::replace(path, bytes);
    if (failure)
        qCWarning(lcOutboxWriter).noquote() << "The outbox" << path << "couldn't be written:" << *failure;
    return failure;
}
