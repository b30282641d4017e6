// EditQueueSection: the outbox file that keeps the edits not yet accepted across
// quits, crashes and lost connections, one file per account of a server.
#include "base/Clock.h"
#include "model/queue/EditQueueSection.h"

#include "model/core/CalendarModel.h"
#include "model/queue/OutboxWriter.h"

#include "base/Perf.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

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
    const QString stamp = Clock::system().now().toString(u"yyyyMMdd-HHmmss"_s);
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

/// One outbox file as read back.
struct StoredOutbox {
    enum class Outcome {
        /// No file.
        Missing,
        Read,
        /// The file couldn't be read and was moved aside.
        SetAside,
        /// The file couldn't be read, nor moved aside: it is left in place.
        Unreadable,
    };
    Outcome outcome = Outcome::Missing;
    QList<QueuedEdit> waiting;
    QList<QueuedEdit> stuck;
};

StoredOutbox readOutbox(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    QFile in(path);
    QJsonParseError parsed {};
    const QJsonDocument document
        = in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll(), &parsed) : QJsonDocument();
    in.close();
    // Its edits can't be taken, but its bytes are not lost.
    if (!document.isObject())
        return { setAside(path) ? StoredOutbox::Outcome::SetAside : StoredOutbox::Outcome::Unreadable, {}, {} };
    const QJsonObject outbox = document.object();
    return { StoredOutbox::Outcome::Read, editsOf(outbox.value(u"waiting"_s)), editsOf(outbox.value(u"stuck"_s)) };
}

/// Removes outboxes whose edits joined the lists, once the lists are on disk
/// in `own` (or there is nothing left to keep).
void dropTaken(const QStringList& taken, const QString& own, bool listsEmpty)
{
    if (taken.isEmpty())
        return;
    OutboxWriter::shared().waitForDone();
    if (!listsEmpty && !QFile::exists(own))
        return;
    for (const QString& path : taken)
        QFile::remove(path);
}

} // namespace

QString EditQueueSection::outboxName(const Account& account)
{
    return SavedState::outboxName(account);
}

std::optional<QString> EditQueueSection::outboxFile() const
{
    const std::optional<Account> account = core().scope().account();
    if (!account)
        return std::nullopt;
    const QString folder = AppProfile::supportFolder();
    QDir().mkpath(folder);
    return folder + u'/' + outboxName(*account);
}

void EditQueueSection::saveOutbox()
{
    if (!outboxRestored())
        return;
    const std::optional<Account> account = core().scope().account();
    if (!account)
        return;
    // The lists are shared, not copied; the writer makes the folder and the
    // bytes behind the UI thread.
    const QString file = AppProfile::supportFolder() + u'/' + outboxName(*account);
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

    // The account's outboxes under its former names are its own: renamed
    // when it has none under its name, else read after it.
    QStringList others;
    const QString folder = AppProfile::supportFolder() + u'/';
    for (const QString& name : SavedState::formerOutboxNames(*core().scope().account(), core().connection()->key)) {
        const QString former = folder + name;
        if (!QFile::exists(former) || former == *file)
            continue;
        if (!QFile::exists(*file) && QFile::rename(former, *file))
            continue;
        others.append(former);
    }

    const StoredOutbox own = readOutbox(*file);
    if (own.outcome == StoredOutbox::Outcome::Unreadable) {
        // Left for the next load.
        setOutboxRestored(false);
        return;
    }
    bool read = own.outcome == StoredOutbox::Outcome::Read;
    QList<QueuedEdit> waiting = own.waiting;
    QList<QueuedEdit> stuck = own.stuck;
    QStringList taken;
    for (const QString& other : std::as_const(others)) {
        const StoredOutbox more = readOutbox(other);
        if (more.outcome != StoredOutbox::Outcome::Read)
            continue;
        waiting += more.waiting;
        stuck += more.stuck;
        read = true;
        taken.append(other);
    }
    if (read)
        setStuckEdits(stuck);
    if (!waiting.isEmpty()) {
        Perf::note(u"outbox: "_s + QString::number(waiting.size()) + u" edits from last time, sending"_s);
        setQueuedEdits(waiting + queuedEdits());
    }
    saveOutbox();
    dropTaken(taken, *file, sendingEdits().isEmpty() && queuedEdits().isEmpty() && stuckEdits().isEmpty());
    if (!waiting.isEmpty())
        core().nextTurn([this] { flushEdits(); });
}

void EditQueueSection::outboxRenamed(const QString& former)
{
    // Not read back yet: the restore reads the former file with the account's.
    if (!outboxRestored())
        return;
    OutboxWriter::shared().waitForDone();
    const std::optional<QString> file = outboxFile();
    if (!file || *file == former)
        return;
    const StoredOutbox own = readOutbox(*file);
    if (own.outcome == StoredOutbox::Outcome::Unreadable) {
        // The lists stay in the former file, which the next restore reads.
        setOutboxRestored(false);
        return;
    }
    if (own.outcome == StoredOutbox::Outcome::Read) {
        if (!own.stuck.isEmpty())
            setStuckEdits(own.stuck + stuckEdits());
        if (!own.waiting.isEmpty()) {
            Perf::note(u"outbox: "_s + QString::number(own.waiting.size()) + u" edits from last time, sending"_s);
            setQueuedEdits(own.waiting + queuedEdits());
        }
    }
    saveOutbox();
    dropTaken({ former }, *file, sendingEdits().isEmpty() && queuedEdits().isEmpty() && stuckEdits().isEmpty());
    if (!own.waiting.isEmpty())
        core().nextTurn([this] { flushEdits(); });
}
