#include "base/Defaults.h"

#include "base/DefaultsReports.h"
#include "base/FileRead.h"
#include "base/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcDefaults, "com.tolva.settings", QtInfoMsg)

void writeWaiting(const std::optional<QString>& path = std::nullopt);

/// The absolute form of `file`, once changes other stores of this process
/// still hold for it are in the file, so a new store reads them.
QString readyPath(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    writeWaiting(path);
    return path;
}

/// The absolute form of `file`, made the owner's alone when an earlier
/// version left it wider (a link is left as it is).
QString privatePath(const QString& file)
{
    const QString path = readyPath(file);
    privatefiles::tightenFile(path);
    return path;
}

/// Far more than the settings of every account anyone has.
constexpr qint64 kMaxFileBytes = qint64(32) << 20;
/// A lock holds a process id, a program and a host name.
constexpr qint64 kMaxLockBytes = qint64(64) << 10;

/// Why Qt may not open the settings file at `path` nor its lock, or none.
/// Qt reads the file whole and waits on a pipe in its place, and reads the
/// lock the same way to tell a stale one. The file may be a link the user
/// made to a file of theirs; the lock is only ever the program's.
std::optional<QString> unfitPlace(const QString& path)
{
    if (const std::optional<QString> unfit = FileRead::unfitPlace(path, kMaxFileBytes, FileRead::Links::Follow))
        return unfit;
    if (const std::optional<QString> unfit
        = FileRead::unfitPlace(path + u".lock"_s, kMaxLockBytes, FileRead::Links::Refuse))
        return u"its lock: "_s + *unfit;
    return std::nullopt;
}

/// A store's settings, written only when the store writes them: a QSettings
/// of its own would write its changes at the next turn of its thread's
/// event loop, before the store has looked at what stands at the file.
class StoreSettings : public QSettings {
public:
    explicit StoreSettings(const QString& path)
        : QSettings(path, QSettings::IniFormat)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

/// Settings that hold their values in memory alone: nothing can be made
/// below a device, so their file is never read nor written, nor its lock
/// taken. One path's stay together, as a file's do.
std::unique_ptr<QSettings> heldSettings(const QString& path)
{
    return std::make_unique<StoreSettings>(u"/dev/null"_s + path);
}

struct StoreState {
    explicit StoreState(const QString& file)
        : path(privatePath(file))
        , refusal(unfitPlace(path))
        , settings(refusal ? heldSettings(path) : std::make_unique<StoreSettings>(path))
        , held(refusal.has_value())
        , failing(refusal.has_value())
    {
        if (refusal)
            qCWarning(lcDefaults).noquote()
                << "The settings file" << path
                << u"can't be read ("_s + *refusal + u"); it is left as it is, and the settings start empty."_s;
    }

    ~StoreState()
    {
        // A QSettings writes what it holds unwritten as it goes: where the
        // file can't be opened now, that would wait on a pipe in its place
        // for good. Those changes can't reach the file either way, and the
        // program ends rather than hangs.
        if (!held && unfitPlace(path))
            (void)settings.release();
    }
    StoreState(const StoreState&) = delete;
    StoreState& operator=(const StoreState&) = delete;

    const QString path;
    /// Why the file can't be opened as the store opens (guarded by `mutex`).
    std::optional<QString> refusal;
    mutable QMutex mutex;
    /// Renewed after a write that failed (guarded by `mutex`).
    std::unique_ptr<QSettings> settings;
    /// `settings` hold their values in memory alone: the file was never
    /// read (guarded by `mutex`).
    bool held = false;
    /// Changes made since the file was last written (guarded by `mutex`).
    bool unwritten = false;
    /// The last write failed (guarded by `mutex`).
    bool failing = false;
};

/// What one write of a store's file has to tell, once its lock is let go.
struct WriteReport {
    QString path;
    /// None: nothing to tell; empty: written again after a failure.
    std::optional<QString> failure;
};

/// Writes the store's changes (its lock held), then its folder, so the new
/// file is there after a power loss; a new file gets the owner's mode.
/// Without changes (nor a failed write to try again) only reads the file.
WriteReport writeFile(StoreState& store, bool changes = true)
{
    // What stands at the file and its lock is looked at before Qt opens
    // either: a pipe would hold the store for good, a file past the bound
    // would be read whole. The store keeps its changes meanwhile.
    store.refusal = unfitPlace(store.path);
    if (store.refusal) {
        if (!changes && !store.failing)
            return {};
        const bool told = store.failing;
        store.failing = true;
        if (!told)
            qCWarning(lcDefaults).noquote() << "The settings file" << store.path
                                            << u"couldn't be written ("_s + *store.refusal
                    + u"); it is left as it is and its changes are kept for the next write."_s;
        return { store.path, *store.refusal };
    }
    if (store.held) {
        // The file can be opened now: it is read, and what the store held
        // meanwhile goes over it.
        std::unique_ptr<QSettings> opened = std::make_unique<StoreSettings>(store.path);
        const QStringList keys = store.settings->allKeys();
        for (const QString& key : keys)
            opened->setValue(key, store.settings->value(key));
        store.settings = std::move(opened);
        store.held = false;
        changes = changes || !keys.isEmpty();
    }
    store.settings->sync();
    if (!changes && !store.failing)
        return {};
    if (store.settings->status() != QSettings::NoError) {
        // A QSettings keeps its first error for good: a fresh one on the
        // same file shares its unwritten changes, tries them again as it
        // opens and tells of that write alone.
        std::unique_ptr<QSettings> renewed = std::make_unique<StoreSettings>(store.path);
        store.settings = std::move(renewed);
    }
    if (store.settings->status() != QSettings::NoError) {
        if (!store.failing)
            qCWarning(lcDefaults).noquote()
                << "The settings file" << store.path << "couldn't be written; its changes are kept for the next write.";
        store.failing = true;
        return { store.path, u"the file couldn’t be written"_s };
    }
    privatefiles::tightenFile(store.path);
    privatefiles::syncFolder(QFileInfo(store.path).absolutePath());
    if (!store.failing)
        return {};
    store.failing = false;
    return { store.path, QString() };
}

void tell(const WriteReport& report)
{
    if (report.failure)
        Q_EMIT Defaults::reports().reported(report.path, *report.failure);
}

} // namespace

struct Defaults::Store : StoreState {
    using StoreState::StoreState;
};

// ---- Writing ----
//
// Writing the file takes a lock file, a rewrite and a sync to disk: far too
// slow for every toggle of a list. A change is kept in memory and the file is
// written once at the end of the event-loop turn that made it, however many
// changes the turn made. Before the program ends (quit or the application
// object going away), when a store is dropped, and before another store on the
// same file opens or syncs it, pending changes are written. Without an
// application object there is no turn to wait for, and a change is written at once.

namespace {

struct Pending {
    QMutex mutex;
    std::vector<std::weak_ptr<StoreState>> stores;
    bool hooked = false;
};

Pending& pending()
{
    static Pending* shared = new Pending; // outlives every store, even static ones
    return *shared;
}

void writeOut(const std::shared_ptr<StoreState>& store)
{
    QMutexLocker lock(&store->mutex);
    if (!store->unwritten)
        return;
    store->unwritten = false;
    const WriteReport report = writeFile(*store);
    lock.unlock();
    tell(report);
}

/// Takes the waiting stores (those on `path` only, when given) off the list.
std::vector<std::shared_ptr<StoreState>> takeWaiting(const std::optional<QString>& path)
{
    std::vector<std::shared_ptr<StoreState>> taken;
    Pending& all = pending();
    QMutexLocker lock(&all.mutex);
    for (auto it = all.stores.begin(); it != all.stores.end();) {
        std::shared_ptr<StoreState> store = it->lock();
        if (!store) {
            it = all.stores.erase(it);
            continue;
        }
        if (path && store->path != *path) {
            ++it;
            continue;
        }
        taken.push_back(std::move(store));
        it = all.stores.erase(it);
    }
    return taken;
}

void writeWaiting(const std::optional<QString>& path)
{
    for (const std::shared_ptr<StoreState>& store : takeWaiting(path))
        writeOut(store);
}

/// Marks `store` changed; called with its lock held. What a write done at
/// once has to tell is returned, for the caller to tell once it lets go.
WriteReport changed(const std::shared_ptr<StoreState>& store)
{
    if (store->unwritten)
        return {};
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown())
        return writeFile(*store);
    store->unwritten = true;
    Pending& all = pending();
    QMutexLocker lock(&all.mutex);
    all.stores.push_back(store);
    if (!all.hooked) {
        all.hooked = true;
        // Quit, then the application object's end: nothing waiting is left behind.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { writeWaiting(); });
        qAddPostRoutine([] {
            writeWaiting();
            QMutexLocker again(&pending().mutex);
            pending().hooked = false;
        });
    }
    QMetaObject::invokeMethod(
        app, [] { writeWaiting(); }, Qt::QueuedConnection);
    return {};
}

/// The folder of the named domains, the owner's alone: what an earlier
/// version left there with the desktop's default modes is tightened first.
QString privateFolder()
{
    QString path = Defaults::folder();
    privatefiles::tightenFolder(path);
    privatefiles::makeFolder(path);
    return path;
}

} // namespace

Defaults::Defaults(const QString& domain)
    : Defaults(std::make_shared<Store>(privateFolder() + u'/' + domain + u".conf"_s))
{
}

Defaults::Defaults(std::shared_ptr<Store> store)
    : m_store(std::move(store))
{
}

Defaults Defaults::atPath(const QString& filePath)
{
    return Defaults(std::make_shared<Store>(filePath));
}

DefaultsReports& Defaults::reports()
{
    static DefaultsReports* shared = new DefaultsReports; // outlives every store, even static ones
    return *shared;
}

QString Defaults::folder()
{
    QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (root.isEmpty())
        root = QDir::homePath() + u"/.config"_s;
    return root + u"/Tolva"_s;
}

QString Defaults::fileName() const
{
    return m_store->path;
}

bool Defaults::isWritable() const
{
    QMutexLocker lock(&m_store->mutex);
    return !m_store->refusal && m_store->settings->isWritable() && m_store->settings->status() == QSettings::NoError;
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_store->mutex);
    return m_store->settings->contains(escapedKey(key));
}

QVariant Defaults::value(const QString& key) const
{
    QMutexLocker lock(&m_store->mutex);
    return m_store->settings->value(escapedKey(key));
}

std::optional<QString> Defaults::string(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<QDateTime> Defaults::date(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = stored.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<bool> Defaults::boolean(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    if (text == u"true"_s)
        return true;
    if (text == u"false"_s)
        return false;
    return std::nullopt;
}

std::optional<qint64> Defaults::integer(const QString& key) const
{
    const QVariant stored = value(key);
    bool ok = false;
    qint64 number = 0;
    if (stored.typeId() == QMetaType::QString)
        number = stored.toString().toLongLong(&ok);
    else if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong)
        number = stored.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QStringList Defaults::keys() const
{
    QMutexLocker lock(&m_store->mutex);
    QStringList result;
    const QStringList stored = m_store->settings->allKeys();
    result.reserve(stored.size());
    for (const QString& key : stored)
        result.append(unescapedKey(key));
    return result;
}

void Defaults::set(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_store->mutex);
    m_store->settings->setValue(escapedKey(key), value);
    const WriteReport report = changed(m_store);
    lock.unlock();
    tell(report);
}

void Defaults::remove(const QString& key)
{
    QMutexLocker lock(&m_store->mutex);
    m_store->settings->remove(escapedKey(key));
    const WriteReport report = changed(m_store);
    lock.unlock();
    tell(report);
}

void Defaults::sync()
{
    // What other stores of this process hold for the same file goes first, so the read sees it.
    writeWaiting(m_store->path);
    QMutexLocker lock(&m_store->mutex);
    const bool changes = m_store->unwritten;
    m_store->unwritten = false;
    const WriteReport report = writeFile(*m_store, changes);
    lock.unlock();
    tell(report);
}

// "%" is escaped too, so that escaping can be undone exactly.
QString Defaults::escapedKey(const QString& key)
{
    QString escaped;
    escaped.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            escaped += u"%25"_s;
        else if (c == u'/')
            escaped += u"%2F"_s;
        else if (c == u'\\')
            escaped += u"%5C"_s;
        else
            escaped += c;
    }
    return escaped;
}

QString Defaults::unescapedKey(const QString& key)
{
    QString plain = key;
    plain.replace(u"%2F"_s, u"/"_s).replace(u"%5C"_s, u"\\"_s).replace(u"%25"_s, u"%"_s);
    return plain;
}
