// EditQueueSection: the outbox file that keeps the edits not yet accepted across
// quits, crashes and lost connections, one file per server.
#include "model/EditQueueSection.h"

#include "model/CalendarModel.h"
#include "model/OutboxWriter.h"

#include "base/Perf.h"
#include "net/OfflineCache.h"
#include "shared/AppProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcOutbox, "com.tolva.outbox")

QList<QueuedEdit> editsOf(const QJsonValue& value)
{
    QList<QueuedEdit> edits;
    if (!value.isArray())
        return edits;
    const QJsonArray entries = value.toArray();
    // An array with a member that is not an object counts as empty.
    if (!std::all_of(entries.begin(), entries.end(), [](const QJsonValue& entry) { return entry.isObject(); }))
        return edits;
    for (const QJsonValue& entry : entries)
        if (const std::optional<QueuedEdit> edit = QueuedEdit::fromStored(entry.toObject()))
            edits.append(*edit);
    return edits;
}

/// Moves an outbox that cannot be read out of the way, keeping its bytes.
bool setAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = path + u".unreadable-"_s + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + u".unreadable-"_s + stamp + u'-' + QString::number(n);
    if (!QFile::rename(path, aside)) {
        qCWarning(lcOutbox).noquote() << "The outbox" << path << "can't be read and can't be moved aside.";
        return false;
    }
    qCWarning(lcOutbox).noquote() << "The outbox" << path << "couldn't be read; it was kept as" << aside;
    return true;
}

} // namespace

QString EditQueueSection::outboxName(const QUrl& origin)
{
    return u"outbox-"_s + OfflineCache::serverName(origin) + u".json"_s;
}

std::optional<QString> EditQueueSection::outboxFile() const
{
    const std::optional<Connection> connection = core().connection();
    if (!connection)
        return std::nullopt;
    const QString folder = AppProfile::supportFolder();
    QDir().mkpath(folder);
    return folder + u'/' + outboxName(connection->origin);
}

void EditQueueSection::saveOutbox()
{
    if (!outboxRestored())
        return;
    const std::optional<Connection> connection = core().connection();
    if (!connection)
        return;
    // The lists are shared, not copied; the writer makes the folder and the
    // bytes behind the UI thread.
    const QString file = AppProfile::supportFolder() + u'/' + outboxName(connection->origin);
    OutboxWriter::shared().write(file, OutboxWriter::Lists { sendingEdits(), queuedEdits(), stuckEdits() });
}

void EditQueueSection::restoreOutbox()
{
    if (outboxRestored())
        return;
    const std::optional<QString> file = outboxFile();
    if (!file)
        return;
    setOutboxRestored(true);
    // A write to this file asked for before a change of connection lands first.
    OutboxWriter::shared().waitForDone();

    QJsonObject outbox;
    bool read = false;
    if (QFile::exists(*file)) {
        QFile in(*file);
        QJsonParseError parsed {};
        const QJsonDocument document
            = in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll(), &parsed) : QJsonDocument();
        in.close();
        if (!document.isObject()) {
            // Its edits can't be taken, but its bytes are not lost: the file
            // is kept aside, or, when that fails, left for the next load.
            if (!setAside(*file)) {
                setOutboxRestored(false);
                return;
            }
        } else {
            outbox = document.object();
            read = true;
        }
    }
    const QList<QueuedEdit> waiting = editsOf(outbox.value(u"waiting"_s));
    if (read)
        setStuckEdits(editsOf(outbox.value(u"stuck"_s)));
    if (waiting.isEmpty()) {
        saveOutbox();
        return;
    }
    Perf::note(u"outbox: "_s + QString::number(waiting.size()) + u" edits from last time, sending"_s);
    setQueuedEdits(waiting + queuedEdits());
    saveOutbox();
    core().nextTurn([this] { flushEdits(); });
}
