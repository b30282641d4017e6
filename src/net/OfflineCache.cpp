#include "net/OfflineCache.h"

#include "base/FileRead.h"
#include "base/PrivateFiles.h"
#include "net/OffThread.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Registry {
    QMutex mutex;
    std::map<QString, std::unique_ptr<OfflineCache>> caches;
};

Registry& registry()
{
    static Registry table;
    return table;
}

// The writes and clearings of every cache: asked for, and finished.
std::atomic<quint64> cacheWritesAsked { 0 };
std::atomic<quint64> cacheWritesDone { 0 };

bool keyCodePointLess(const QString& a, const QString& b)
{
    // QString compares UTF-16 units, which puts characters beyond the BMP
    // before U+E000–U+FFFF; keys sort by code point.
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

} // namespace

OfflineCache& OfflineCache::of(const QUrl& origin)
{
    Registry& table = registry();
    QMutexLocker lock(&table.mutex);
    std::unique_ptr<OfflineCache>& cache = table.caches[origin.toString()];
    if (!cache)
        cache.reset(new OfflineCache(origin));
    return *cache;
}

OfflineCache::OfflineCache(const QUrl& origin)
    : m_dir(AppProfile::cacheFolder() + u'/' + folderName(origin))
{
    m_queue.setMaxThreadCount(1);
    m_queue.setObjectName(u"tolva.offline-cache"_s);
    m_queue.setThreadPriority(QThread::LowPriority);
    // The copy under the server's former name, in the cache folder, then in
    // the support folder where it was kept before that (the newer first: a
    // file both hold is taken from it). A former name another server may
    // have had too is left where it is: the copy is rebuilt from the server.
    if (formerNameIsOwn(origin)) {
        moveEarlierCopy(AppProfile::cacheFolder() + u'/' + formerFolderName(origin), m_dir);
        moveEarlierCopy(AppProfile::supportFolder() + u'/' + formerFolderName(origin), m_dir);
    }
    // The copy is the user's calendar data: the owner's alone. What an
    // earlier version wrote with the desktop's default modes is tightened
    // first (once: the folder then says it was).
    privatefiles::makeFolder(AppProfile::cacheFolder());
    privatefiles::tightenFolder(m_dir);
    privatefiles::makeFolder(m_dir);
}

bool OfflineCache::moveEarlierCopy(const QString& from, const QString& to)
{
    // A link there is not the program's own folder: it is left alone.
    const QFileInfo earlier(from);
    if (!earlier.isDir() || earlier.isSymLink())
        return true;
    QDir().mkpath(QFileInfo(to).path());
    if (!QFileInfo::exists(to) && QDir().rename(from, to))
        return true;
    // Another file system, or answers kept here already (which are newer):
    // file by file, and the earlier folder goes only once all of it is over.
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    bool moved = true;
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = to + u'/' + name;
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::rename(source.filePath(name), target))
            moved = false;
        else
            privatefiles::tightenFile(target);
    }
    if (moved)
        QDir(from).removeRecursively();
    return moved;
}

OfflineCache::~OfflineCache()
{
    m_queue.waitForDone();
}

QString OfflineCache::folderName(const QUrl& origin)
{
    return u"cache-"_s + serverName(origin);
}

QString OfflineCache::formerFolderName(const QUrl& origin)
{
    return u"cache-"_s + SavedState::formerServerName(origin);
}

bool OfflineCache::formerNameIsOwn(const QUrl& origin)
{
    // A host may end as "-<scheme>-<port>" itself: such a name could have
    // been another server's. A '+' is no host's.
    static const QRegularExpression schemeAndPort(
        u"-[a-z][a-z0-9.+-]*-[0-9]+$"_s, QRegularExpression::CaseInsensitiveOption);
    const QString former = SavedState::formerServerName(origin);
    return !former.contains(u'+') && !schemeAndPort.match(former).hasMatch();
}

QString OfflineCache::serverName(const QUrl& origin)
{
    return SavedState::serverName(origin);
}

QString OfflineCache::queryText(const Query& query)
{
    QStringList keys = query.keys();
    std::sort(keys.begin(), keys.end(), keyCodePointLess);
    QStringList pairs;
    pairs.reserve(keys.size());
    for (const QString& key : keys)
        pairs.append(key + u'=' + query.value(key));
    return pairs.join(u'&');
}

QString OfflineCache::pathPrefix(const QString& path)
{
    QString prefix = path;
    prefix.replace(u'/', u'~');
    return prefix + u"__"_s;
}

QString OfflineCache::fileName(const QString& path, const Query& query)
{
    const QByteArray digest = QCryptographicHash::hash(queryText(query).toUtf8(), QCryptographicHash::Sha256);
    return pathPrefix(path) + QString::fromLatin1(digest.left(10).toHex()) + u".json"_s;
}

QString OfflineCache::filePath(const QString& account, const QString& path, const Query& query) const
{
    return m_dir + u'/' + SavedState::cachePrefix(account) + fileName(path, query);
}

void OfflineCache::keep(const QString& account, const QString& path, const Query& query, const QByteArray& bytes)
{
    const QString file = filePath(account, path, query);
    // One it would never read back is not kept.
    if (bytes.size() > maxFileBytes)
        return;
    submit([file, bytes] { privatefiles::replace(file, bytes); });
}

void OfflineCache::submit(std::function<void()> work)
{
    cacheWritesAsked.fetch_add(1);
    m_queue.start([work = std::move(work)] {
        work();
        cacheWritesDone.fetch_add(1);
    });
}

std::optional<quint64> OfflineCache::generation()
{
    // Done before asked: a write asked for in between counts as waiting.
    const quint64 done = cacheWritesDone.load();
    const quint64 asked = cacheWritesAsked.load();
    if (asked != done)
        return std::nullopt;
    return done;
}

std::optional<QByteArray> OfflineCache::kept(const QString& account, const QString& path, const Query& query) const
{
    FileRead file = FileRead::of(filePath(account, path, query), maxFileBytes, FileRead::Links::Refuse);
    if (!file.read())
        return std::nullopt;
    return std::move(file.bytes);
}

QList<QByteArray> OfflineCache::all(const QString& account, const QString& path) const
{
    const QString prefix = SavedState::cachePrefix(account) + pathPrefix(path);
    QList<QByteArray> answers;
    const QDir dir(m_dir);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        FileRead file = FileRead::of(dir.filePath(name), maxFileBytes, FileRead::Links::Refuse);
        if (file.read())
            answers.append(std::move(file.bytes));
    }
    return answers;
}

void OfflineCache::clear(const QString& account)
{
    const QString dir = m_dir;
    const QString prefix = SavedState::cachePrefix(account);
    submit([dir, prefix] {
        QDir folder(dir);
        for (const QString& name : folder.entryList({ prefix + u'*' }, QDir::Files | QDir::Hidden))
            if (name.startsWith(prefix))
                folder.remove(name);
        privatefiles::makeFolder(dir);
    });
}

void OfflineCache::claimUnnamed(const QString& account)
{
    // On the calling thread, so that the reads that follow find the files:
    // the worker writes only files of an account, never these.
    QDir folder(m_dir);
    const QString prefix = SavedState::cachePrefix(account);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (SavedState::namesAnAccount(name))
            continue;
        if (!folder.exists(prefix + name))
            folder.rename(name, prefix + name);
    }
}

void OfflineCache::rename(const QString& from, const QString& to)
{
    const QString dir = m_dir;
    const QString source = SavedState::cachePrefix(from);
    const QString target = SavedState::cachePrefix(to);
    if (source == target)
        return;
    submit([dir, source, target] {
        QDir folder(dir);
        for (const QString& name : folder.entryList({ source + u'*' }, QDir::Files | QDir::Hidden)) {
            if (!name.startsWith(source))
                continue;
            const QString renamed = target + name.mid(source.size());
            folder.remove(renamed);
            folder.rename(name, renamed);
        }
    });
}

void OfflineCache::waitForWrites()
{
    m_queue.waitForDone();
}

void OfflineCache::resetForTesting()
{
    // Reads of kept answers off the UI thread finish with the caches they found.
    offThreadPool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    Registry& table = registry();
    QMutexLocker lock(&table.mutex);
    table.caches.clear();
}
