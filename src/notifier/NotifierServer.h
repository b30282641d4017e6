#pragma once

#include "base/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

class Defaults;
class KeyStore;
class QNetworkAccessManager;

/// The notifier's own small client of the server's admin API, over the
/// connection the application saved. It keeps nothing between calls: every
/// piece of work asks `current()` afresh, so a connection the application
/// saves, changes or forgets takes effect at the next request.
struct NotifierServer {
    /// The server's address exactly as the application saved it.
    QUrl origin;
    /// The admin key, or the value of a browser-session key.
    QString key;
    /// True for a browser-session key (sent as a cookie), false for an admin
    /// key (sent as a bearer token).
    bool session = false;

    /// A failed call: the transport's failure, or an answer that is not the
    /// expected status. The text is for logs at debug level only.
    class Failure : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// One ready request: what `get` and `send` perform.
    struct Request {
        QNetworkRequest request;
        QByteArray method;
        /// The JSON body of a write; none for reads.
        std::optional<QByteArray> body;
    };

    /// The application's saved connection: the server named by "serverURL" in
    /// the application's standard settings, with its key from the keyring or
    /// keys file. None when any piece is missing or unreadable.
    static std::optional<NotifierServer> current();
    /// The same rule over given stores.
    static std::optional<NotifierServer> read(Defaults& settings, KeyStore& keys);
    /// The application's standard settings domain (its default profile's).
    static Defaults& tolvaDefaults();

    /// The request for `method` on `path` (below the admin API root, its
    /// identifiers already escaped as segments), with `query` sorted by name
    /// and, for writes, `body` as compact JSON.
    Request request(const QString& method, const QString& path, const QMap<QString, QString>& query = {},
        const std::optional<QJsonObject>& body = std::nullopt) const;

    /// Reads `path`: the answer decoded as `T`, none when the server answers
    /// JSON null. Throws `Failure` unless the status is exactly 200, and
    /// `json::DecodeError` when the answer does not decode.
    template <typename T> QCoro::Task<std::optional<T>> get(QString path, QMap<QString, QString> query = {}) const
    {
        QCoro::Task<QByteArray> fetching = fetch(std::move(path), std::move(query));
        const QByteArray bytes = co_await std::move(fetching);
        // Decoded outside the co_return: GCC 12 loses an exception thrown
        // while a co_return's operand is being evaluated.
        std::optional<T> answer = decodeAnswer<T>(bytes);
        co_return answer;
    }

    /// An answer's body decoded as `T`; none for JSON null.
    template <typename T> static std::optional<T> decodeAnswer(const QByteArray& bytes)
    {
        const json::Document document(bytes);
        if (document.root().isNull())
            return std::nullopt;
        return document.root().as<T>();
    }

    /// Writes `body` with `method` to `path`; any 2xx answer succeeds and its
    /// body is dropped. Throws `Failure` otherwise.
    QCoro::Task<void> send(QString method, QString path, QJsonObject body) const;

    /// The HTTP client of this thread's calls: no cookie jar, no cache.
    static QNetworkAccessManager& network();

    friend bool operator==(const NotifierServer&, const NotifierServer&) = default;

private:
    QCoro::Task<QByteArray> fetch(QString path, QMap<QString, QString> query) const;
};
