#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

/// The copy on disk of one server's answers to cacheable GET requests, kept
/// so the calendar stays readable while the server can't be reached.
///
/// One folder per server in the profile's cache folder (it is made again
/// from the server; a copy under the server's former name, there or in the
/// support folder where it was kept before, is moved there once), one file per answer and account (`Account`): the
/// account's prefix (`SavedState::cachePrefix`), then a name after the
/// request's path and the SHA-256 of its sorted query. An account reads and
/// clears only its own files; the files of before accounts, which have no
/// prefix, are taken by the first account that `claimUnnamed` is called for.
/// Writes and
/// clearing run one at a time, in order, on the cache's own worker thread;
/// every write replaces its file atomically, so a reader sees the old or the
/// new answer, never a part. Files are read as the program's own: a regular
/// file of at most `maxFileBytes`, never through a link, never waiting on a
/// pipe; anything else there is left as it is. The cache is best effort:
/// file-system failures are ignored, and a failed read counts as nothing kept.
class OfflineCache {
public:
    using Query = QMap<QString, QString>;

    /// The cache of `origin`; the same origin text always gives the same
    /// instance. Safe from any thread.
    static OfflineCache& of(const QUrl& origin);

    ~OfflineCache();
    OfflineCache(const OfflineCache&) = delete;
    OfflineCache& operator=(const OfflineCache&) = delete;

    const QString& dir() const { return m_dir; }

    /// The largest answer kept and read back.
    static constexpr qint64 maxFileBytes = qint64(256) << 20;

    /// Stores `bytes` as `account`'s answer of `path` and `query`; returns
    /// at once. `account` is an `Account::id`.
    void keep(const QString& account, const QString& path, const Query& query, const QByteArray& bytes);
    /// The answer last stored for `account`, `path` and `query`. Not ordered
    /// with writes still waiting on the worker.
    std::optional<QByteArray> kept(const QString& account, const QString& path, const Query& query) const;
    /// Every answer of `path` stored for `account`, whatever its query, in no
    /// set order.
    QList<QByteArray> all(const QString& account, const QString& path) const;
    /// Drops every answer stored for `account`; returns at once.
    void clear(const QString& account);
    /// Makes the answers stored before accounts `account`'s, at once: the
    /// first call for a cache takes them, later ones find none.
    void claimUnnamed(const QString& account);
    /// Renames the answers of `from` as `to`'s (a key's identity once the
    /// server named its user), replacing `to`'s of the same request; in
    /// order with the writes, returns at once.
    void rename(const QString& from, const QString& to);

    /// The count of writes and clearings finished so far by every cache of
    /// this process; none while one of them still waits on its worker. Two
    /// equal answers around a read mean no cache changed under it, so
    /// what was made of the read may be reused while the count stays.
    static std::optional<quint64> generation();

    /// Waits until the writes and clearing submitted so far are done
    /// (shutting down, tests).
    void waitForWrites();

    /// The folder name of an origin's cache: "cache-" + `serverName`; two
    /// servers never share one.
    static QString folderName(const QUrl& origin);
    /// Its name before: "cache-" + `SavedState::formerServerName`.
    static QString formerFolderName(const QUrl& origin);
    /// Whether that former name can only have been this server's, so that a
    /// copy under it is taken in: not when it ends as "-<scheme>-<port>" (a
    /// host may end so too) or holds a '+'.
    static bool formerNameIsOwn(const QUrl& origin);
    /// The part of such a name that names the server (`SavedState::serverName`).
    static QString serverName(const QUrl& origin);
    /// The file name of one answer, after the account's prefix: path with "/"
    /// as "~", "__", the first 10 bytes of the SHA-256 of the sorted query
    /// text in hex, ".json".
    static QString fileName(const QString& path, const Query& query);
    /// The query as "k=v" pairs sorted by key in code-point order, joined by
    /// "&", unescaped.
    static QString queryText(const Query& query);

    /// Moves the folder of an earlier copy `from` to `to`: at once when `to`
    /// is not there yet, else every file `to` lacks, the earlier folder
    /// removed once all of them are over. False (and the rest left where it
    /// was) when a file could not be moved.
    static bool moveEarlierCopy(const QString& from, const QString& to);

    /// Waits for every cache's writes and forgets them all. Tests only.
    static void resetForTesting();

private:
    explicit OfflineCache(const QUrl& origin);
    static QString pathPrefix(const QString& path);
    /// The file of `account`'s answer of `path` and `query`.
    QString filePath(const QString& account, const QString& path, const Query& query) const;
    /// Runs a write or a clearing on the worker, counted by `generation`.
    void submit(std::function<void()> work);

    QString m_dir;
    mutable QThreadPool m_queue;
};
