// EditQueueSection: the outbox file that keeps the edits not yet accepted across
// quits, crashes and lost connections, one file per account of a server.
#include "base/Clock.h"
#include "model/queue/EditQueueSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/queue/OutboxWriter.h"
#include "model/queue/StoredOutbox.h"

#include "base/Perf.h"
#include "base/PrivateFiles.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcOutbox, "com.tolva.outbox", QtInfoMsg)

/// Moves an outbox that can't be taken out of the way, keeping its bytes, as
/// "<path>.<why>-<stamp>" (a name of its own: nothing there is replaced or
/// written through).
std::optional<QString> setAside(const QString& path, const QString& why)
{
    const privatefiles::SetAside set = privatefiles::setAside(path, why, Clock::system().now());
    if (!set.aside) {
        qCWarning(lcOutbox).noquote() << "The outbox" << path << u"can't be taken ("_s + why + u')'
                                      << "and can't be moved aside:" << set.failure;
        return std::nullopt;
    }
    qCWarning(lcOutbox).noquote() << "The outbox" << path << u"couldn't be taken ("_s + why + u");"_s
                                  << "it was kept as" << *set.aside;
    return set.aside;
}

/// Whether the outbox at `path` records a server other than `origin`'s.
bool recordedElsewhere(const QString& path, const QUrl& origin)
{
    const FileRead in = StoredOutbox::readFile(path);
    if (!in.read())
        return false;
    const std::optional<StoredOutbox> stored = StoredOutbox::read(in.bytes);
    return stored && stored->recordsAnother(origin);
}

/// One outbox file as taken.
struct TakenOutbox {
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
    /// The server the file records.
    std::optional<QString> server;
    /// Where a file that records another server, or couldn't be read, was moved.
    QString aside;
    /// Why the file moved aside couldn't be read; empty when it records another server.
    QString failure;
};

/// The outbox at `path` as `server` takes it: its lists whose write failed
/// and wait with the writer (newer than the file), else the file's. A file
/// that records another server is not this one's, whatever its name: it is
/// moved aside with its bytes.
TakenOutbox readOutbox(const QString& path, const QUrl& origin)
{
    if (std::optional<OutboxWriter::Lists> unwritten = OutboxWriter::shared().takeUnwritten(path))
        return { TakenOutbox::Outcome::Read, unwritten->sending + unwritten->queued, unwritten->stuck,
            unwritten->server };
    // Read as the imports read a file: never waiting on a pipe, nor reading
    // a device or a file too large, nor through a link.
    const FileRead in = StoredOutbox::readFile(path);
    // A link to nothing holds no edits: left as it is, and the writer says
    // so as it refuses to write through it.
    if (in.outcome == FileRead::Outcome::Missing || (in.outcome == FileRead::Outcome::Link && !QFileInfo::exists(path)))
        return {};
    const std::optional<StoredOutbox> stored = in.read() ? StoredOutbox::read(in.bytes) : std::nullopt;
    // Its edits can't be taken, but what is there is not lost: moved aside
    // as it is (a link stays a link, never followed).
    if (!stored) {
        const QString failure = in.read() ? u"it isn’t an outbox"_s : in.failure();
        const std::optional<QString> aside = setAside(path, u"unreadable"_s);
        return { aside ? TakenOutbox::Outcome::SetAside : TakenOutbox::Outcome::Unreadable, {}, {}, std::nullopt,
            aside.value_or(QString()), failure };
    }
    if (stored->recordsAnother(origin)) {
        const std::optional<QString> aside = setAside(path, u"another-server"_s);
        return { aside ? TakenOutbox::Outcome::SetAside : TakenOutbox::Outcome::Unreadable, {}, {}, stored->server,
            aside.value_or(QString()) };
    }
    return { TakenOutbox::Outcome::Read, stored->waiting, stored->stuck, stored->server };
}

/// Removes outboxes whose edits joined the lists once the lists are on disk
/// in `own`: while its write fails and waits to be tried again, they keep the
/// edits. Their own writes waiting with the writer are dropped first, so that
/// none brings them back.
void dropTaken(const QStringList& taken, const QString& own)
{
    if (taken.isEmpty())
        return;
    OutboxWriter::shared().removeOnceWritten(own, taken);
}

} // namespace

QString EditQueueSection::outboxFailureText(const QString& failure)
{
    return u"Changes not yet sent couldn’t be saved on this computer ("_s + failure
        + u"). Trying again; quitting now would lose them."_s;
}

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

void EditQueueSection::queueFor(const CommandScope& command, const QueuedEdit& edit)
{
    const std::optional<ServerScope> shown = command.shown();
    if (shown && (*shown)->editQueue().outboxRestored()) {
        (*shown)->editQueue().queueEdit(edit);
        return;
    }
    const std::optional<Account> account = command.account();
    if (!account)
        return;
    // The account's lists are in its file (a change of connection leaves them
    // there, and its load reads them back): the edit joins them there.
    const QString folder = AppProfile::supportFolder();
    QDir().mkpath(folder);
    const QString path = folder + u'/' + outboxName(*account);
    OutboxWriter::shared().waitForDone();
    const TakenOutbox own = readOutbox(path, account->origin);
    if (own.outcome == TakenOutbox::Outcome::Unreadable) {
        command.land([edit](const ServerScope& now) { now->editQueue().queueEdit(edit); });
        return;
    }
    if (!own.aside.isEmpty())
        command.tell(setAsideText(own.aside, own.failure));
    OutboxWriter::shared().write(path,
        OutboxWriter::Lists { {}, own.waiting + QList<QueuedEdit> { edit }, own.stuck, account->origin.toString() });
}

void EditQueueSection::saveOutbox()
{
    // Only the file the lists were read from is written, and only once they
    // are in: lists of another connection, or lists the file's own have not
    // joined yet, never replace it, nor remove it as empty.
    const std::optional<OutboxHome>& home = outboxHome();
    if (!outboxRestored() || !home)
        return;
    // The lists are shared, not copied; the writer makes the folder and the
    // bytes behind the UI thread.
    OutboxWriter::shared().write(
        home->path, OutboxWriter::Lists { sendingEdits(), queuedEdits(), stuckEdits(), home->server });
}

void EditQueueSection::outboxWriteReported(const QString& path, const QString& failure)
{
    // Another account's file (the one before a change of connection, still
    // tried by the writer) is not this model's to report on.
    const std::optional<Account> account = core().scope().account();
    if (!account || path != AppProfile::supportFolder() + u'/' + outboxName(*account))
        return;
    if (failure.isEmpty()) {
        // On disk again: the failure's error goes, unless another replaced it.
        if (m_outboxFailure && core().error() == m_outboxFailure)
            core().setError(std::nullopt);
        m_outboxFailure.reset();
        return;
    }
    m_outboxFailure = outboxFailureText(failure);
    core().setError(m_outboxFailure);
}

bool EditQueueSection::outboxOnDisk()
{
    const std::optional<OutboxHome>& home = outboxHome();
    return !home || OutboxWriter::shared().isWritten(home->path);
}

QString EditQueueSection::retellOutboxFailure()
{
    // The writer's report may still be on its way: its words, else the
    // writer's own for a write that failed.
    if (!m_outboxFailure)
        m_outboxFailure = outboxFailureText(u"the file couldn’t be written"_s);
    core().setError(m_outboxFailure);
    return *m_outboxFailure;
}

void EditQueueSection::resetOutboxFailure()
{
    if (m_outboxFailure && core().error() == m_outboxFailure)
        core().setError(std::nullopt);
    m_outboxFailure.reset();
}

QString EditQueueSection::setAsideText(const QString& aside, const QString& failure)
{
    if (!failure.isEmpty())
        return u"Changes not yet sent that were kept on this computer couldn’t be read ("_s + failure
            + u"). They were kept as “"_s + QDir::toNativeSeparators(aside) + u"”."_s;
    return u"Changes not yet sent that were kept on this computer belong to another server and weren’t sent. "
           u"They were kept as “"_s
        + QDir::toNativeSeparators(aside) + u"”."_s;
}

void EditQueueSection::reportSetAside(const QString& aside, const QString& failure)
{
    core().setError(setAsideText(aside, failure));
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
    const Account account = *core().scope().account();
    const QUrl& origin = account.origin;

    // The account's outboxes under its former names are its own: renamed
    // when it has none under its name, else read after it. A former name may
    // have been another server's too: a file recorded as another's stays.
    // A former file whose newer lists wait with the writer is read, not
    // renamed, so that they are taken.
    // Those whose edits joined the account's lists before, kept until its
    // file is on disk, are in the lists the writer holds for it: not read again.
    QStringList others;
    const QString folder = AppProfile::supportFolder() + u'/';
    const QStringList joined = OutboxWriter::shared().awaitingRemoval(*file);
    for (const QString& name : SavedState::formerOutboxNames(account, core().connection()->key)) {
        const QString former = folder + name;
        if (!QFile::exists(former) || former == *file || joined.contains(former) || recordedElsewhere(former, origin))
            continue;
        // Moved only to a name where nothing stands: a link to nothing there
        // would take the edits out of the folder.
        if (!QFile::exists(*file) && OutboxWriter::shared().isWritten(former) && !privatefiles::move(former, *file))
            continue;
        others.append(former);
    }

    const TakenOutbox own = readOutbox(*file, origin);
    if (own.outcome == TakenOutbox::Outcome::Unreadable) {
        // Left for the next load.
        setOutboxRestored(false);
        return;
    }
    if (!own.aside.isEmpty())
        reportSetAside(own.aside, own.failure);
    bool read = own.outcome == TakenOutbox::Outcome::Read;
    QList<QueuedEdit> waiting = own.waiting;
    QList<QueuedEdit> stuck = own.stuck;
    QStringList taken;
    for (const QString& other : std::as_const(others)) {
        const TakenOutbox more = readOutbox(other, origin);
        if (!more.aside.isEmpty())
            reportSetAside(more.aside, more.failure);
        if (more.outcome != TakenOutbox::Outcome::Read)
            continue;
        waiting += more.waiting;
        stuck += more.stuck;
        read = true;
        taken.append(other);
    }
    // The file's lists are in: from here on the lists are written to it.
    setOutboxHome(OutboxHome { *file, origin.toString() });
    // Taken in one change: a write of the stuck edits alone would leave the
    // waiting ones off the disk, or remove the file, until the next.
    changeLists([&] {
        if (read)
            setStuckEdits(stuck);
        if (!waiting.isEmpty()) {
            Perf::note(u"outbox: "_s + QString::number(waiting.size()) + u" edits from last time, sending"_s);
            setQueuedEdits(waiting + queuedEdits());
        }
    });
    saveOutbox();
    dropTaken(taken, *file);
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
    const QUrl& origin = core().scope().account()->origin;
    const TakenOutbox own = readOutbox(*file, origin);
    if (own.outcome == TakenOutbox::Outcome::Unreadable) {
        // The lists stay in the former file, which the next restore reads.
        setOutboxRestored(false);
        setOutboxHome(std::nullopt);
        return;
    }
    // The user's lists are in: the lists move to the user's file.
    setOutboxHome(OutboxHome { *file, origin.toString() });
    if (!own.aside.isEmpty())
        reportSetAside(own.aside, own.failure);
    if (own.outcome == TakenOutbox::Outcome::Read) {
        changeLists([&] {
            if (!own.stuck.isEmpty())
                setStuckEdits(own.stuck + stuckEdits());
            if (!own.waiting.isEmpty()) {
                Perf::note(u"outbox: "_s + QString::number(own.waiting.size()) + u" edits from last time, sending"_s);
                setQueuedEdits(own.waiting + queuedEdits());
            }
        });
    }
    // A failed write of the former file is no longer this account's: the
    // user's file reports its own.
    resetOutboxFailure();
    saveOutbox();
    // The former file's failed writes hold the lists now written to the
    // user's file: dropped with it.
    dropTaken({ former }, *file);
    if (!own.waiting.isEmpty())
        core().nextTurn([this] { flushEdits(); });
}
