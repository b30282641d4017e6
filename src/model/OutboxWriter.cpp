// OutboxWriter: the outbox files written on a worker thread, the latest lists
// of each file winning over those not yet written.
#include "model/OutboxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcOutboxWriter, "com.tolva.outbox")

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

OutboxWriter::OutboxWriter()
{
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(u"tolva.outbox"_s);
    // An idle worker is let go soon; the next write starts one again.
    m_pool.setExpiryTimeout(2000);
}

OutboxWriter::~OutboxWriter()
{
    waitForDone();
    m_pool.waitForDone();
}

void OutboxWriter::write(const QString& path, Lists lists)
{
    QMutexLocker lock(&m_mutex);
    m_pending.insert_or_assign(path, std::move(lists));
    if (m_draining)
        return;
    m_draining = true;
    m_pool.start([this] { drain(); });
}

void OutboxWriter::waitForDone()
{
    // Not the pool's own wait, which lets its thread go: the next write would
    // start one again.
    QMutexLocker lock(&m_mutex);
    while (m_draining)
        m_idle.wait(&m_mutex);
}

void OutboxWriter::drain()
{
    for (;;) {
        std::map<QString, Lists> batch;
        {
            QMutexLocker lock(&m_mutex);
            if (m_pending.empty()) {
                m_draining = false;
                m_idle.wakeAll();
                return;
            }
            batch.swap(m_pending);
        }
        for (const auto& [path, lists] : batch)
            writeNow(path, lists);
    }
}

QByteArray OutboxWriter::bytesOf(const Lists& lists)
{
    QJsonArray waiting;
    appendStored(waiting, lists.sending);
    appendStored(waiting, lists.queued);
    QJsonArray stuck;
    appendStored(stuck, lists.stuck);
    return QJsonDocument(QJsonObject { { u"waiting"_s, waiting }, { u"stuck"_s, stuck } })
        .toJson(QJsonDocument::Compact);
}

void OutboxWriter::writeNow(const QString& path, const Lists& lists)
{
    if (lists.isEmpty()) {
        QFile::remove(path);
        return;
    }
    const QByteArray bytes = bytesOf(lists);
    QDir().mkpath(QFileInfo(path).path());
    // A reader never sees half an outbox: the new bytes replace the file at once.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        qCWarning(lcOutboxWriter).noquote() << "The outbox" << path << "couldn't be written:" << out.errorString();
}
