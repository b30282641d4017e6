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
/// from the server; a copy in the support folder, where it was kept before,
/// is moved there once), one file per answer named
/// after the request's path and the SHA-256 of its sorted query. Writes and
/// clearing run one at a time, in order, on the cache's own worker thread;
/// every write replaces its file atomically, so a reader sees the old or the
/// new answer, never a part. The cache is best effort: file-system failures
/// are ignored, and a failed read counts as nothing kept.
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

    /// Stores `bytes` as the answer of `path` and `query`; returns at once.
    void keep(const QString& path, const Query& query, const QByteArray& bytes);
    /// The answer last stored for `path` and `query`. Not ordered with
    /// writes still waiting on the worker.
    std::optional<QByteArray> kept(const QString& path, const Query& query) const;
    /// Every stored answer of `path`, whatever its query, in no set order.
    QList<QByteArray> all(const QString& path) const;
    /// Drops every stored answer; returns at once.
    void clear();

    /// The count of writes and clearings finished so far by every cache of
    /// this process; none while one of them still waits on its worker. Two
    /// equal answers around a read mean no cache changed under it, so
    /// what was made of the read may be reused while the count stays.
    static std::optional<quint64> generation();

    /// Waits until the writes and clearing submitted so far are done
    /// (shutting down, tests).
    void waitForWrites();

    /// The folder name of an origin's cache: "cache-" + host for https on
    /// its default port; other schemes and ports get their own folder, so two
    /// servers on one host never share answers.
    static QString folderName(const QUrl& origin);
    /// The part of such a name that names the server: the percent-encoded host,
    /// with "-<scheme>-<port>" unless https on its default port; the URL's text
    /// without a host; every "/" as "_".
    static QString serverName(const QUrl& origin);
    /// The file name of one answer: path with "/" as "~", "__", the first 10
    /// bytes of the SHA-256 of the sorted query text in hex, ".json".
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
    /// Runs a write or a clearing on the worker, counted by `generation`.
    void submit(std::function<void()> work);

    QString m_dir;
    mutable QThreadPool m_queue;
};
