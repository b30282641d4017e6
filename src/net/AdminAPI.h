#pragma once

// AdminAPI: the client of the server's REST API.
//
//   AdminAPI.cpp          the value, building and sending one request, the
//                         status mapping (`request`)
//   AdminAPIDecoding.cpp  answer decoding and JSON bodies (`get`, `send`)
//   AdminAPIPaths.cpp     path classes (`writesCalendars`, `touchesGoogle`)
//   AdminAPIOffline.cpp   `unreachable`, `kept`
//
// Endpoint methods are added to this record by the endpoint catalogue.

#include "base/Json.h"
#include "net/APIError.h"
#include "net/NetworkError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <optional>

class QNetworkAccessManager;

/// One server and its credential: a plain value, built afresh from the
/// current connection for each use. Calls are coroutines on the main thread;
/// they fail by throwing `APIError`, `NetworkError` or `json::DecodeError`.
struct AdminAPI {
    using Query = QMap<QString, QString>;

    /// The server's address: scheme, host and optional port, no path.
    QUrl origin;
    /// An admin key, or the value of a browser-session cookie.
    QString key;
    /// The key is a browser-session key and travels as a cookie.
    bool session = false;
    /// GETs are answered only from the offline copy; nothing is sent.
    bool keptOnly = false;

    bool operator==(const AdminAPI&) const = default;

    /// A request that stays this long without data fails as timed out.
    static constexpr std::chrono::milliseconds kIdleTimeout { 60'000 };

    // --- Transport (AdminAPI.cpp) ---

    /// Sends one request: `method` unchanged, `path` relative to the API root
    /// ("api/v1/admin", or "api/v1" when `admin` is false), `query` sorted by
    /// key. Escapes already in `path` (from `segment`) are kept; characters
    /// that can't stand in a path are escaped. Returns the answer's bytes. For the endpoint catalogue; everyone
    /// else calls `get` and `send`.
    QCoro::Task<QByteArray> request(const QString& method, const QString& path, const Query& query = {},
        std::optional<QByteArray> body = std::nullopt, bool admin = true) const;

    /// The full URL of a request, or an invalid URL when `origin` and `path`
    /// cannot be joined.
    static QUrl url(const QUrl& origin, const QString& path, const Query& query, bool admin);
    /// An identifier as one path segment: everything but the unreserved
    /// characters percent-encoded, "/" and "%" included. Endpoint methods put
    /// every identifier into a path through this.
    static QString segment(const QString& identifier);
    /// True when `host` is this computer: "localhost", 127.0.0.0/8 or ::1.
    static bool isLoopback(const QString& host);

    /// The network access of the transport (main thread).
    static QNetworkAccessManager& network();

    // --- Answer decoding and JSON bodies (AdminAPIDecoding.cpp) ---

    /// Reads answer bytes as `T` with the server's rules (the shared reader).
    template <typename T> static T decode(const QByteArray& bytes) { return json::decode<T>(bytes); }

    /// GET in the admin space, decoded as `T`. An empty answer fails to decode.
    template <typename T> QCoro::Task<T> get(const QString& path, const Query& query = {}) const
    {
        return getAs<T>(*this, path, query);
    }

    /// Sends `body` as JSON in the admin space and decodes the answer as `T`;
    /// an empty answer reads as "{}".
    template <typename T>
    QCoro::Task<T> send(
        const QString& method, const QString& path, const QJsonObject& body = {}, const Query& query = {}) const
    {
        return sendAs<T>(*this, method, path, body, query);
    }

    /// The same exchange for callers that need only success.
    QCoro::Task<void> send(
        const QString& method, const QString& path, const QJsonObject& body = {}, const Query& query = {}) const;

    /// The JSON bytes of a body: compact, "/" written as "\/".
    static QByteArray bodyBytes(const QJsonObject& body);

    // --- Path classes (AdminAPIPaths.cpp) ---

    /// Whether a write to `path` changes calendar data.
    static bool writesCalendars(const QString& path);
    /// Whether the server talks to Google to answer a request to `path`.
    static bool touchesGoogle(const QString& path, bool admin);

    // --- Offline reading (AdminAPIOffline.cpp) ---

    /// Whether a failure means the server can't be reached.
    static bool unreachable(const std::exception_ptr& failure);
    static bool unreachable(const std::exception& failure);
    /// A copy that answers GETs from the offline copy alone.
    AdminAPI kept() const;

private:
    static QCoro::Task<QByteArray> perform(
        AdminAPI api, QString method, QString path, Query query, std::optional<QByteArray> body, bool admin);
    static QCoro::Task<void> sendVoid(AdminAPI api, QString method, QString path, QJsonObject body, Query query);

    template <typename T> static QCoro::Task<T> getAs(AdminAPI api, QString path, Query query)
    {
        const QByteArray bytes = co_await api.request(QStringLiteral("GET"), path, query, std::nullopt, true);
        co_return decode<T>(bytes);
    }

    template <typename T>
    static QCoro::Task<T> sendAs(AdminAPI api, QString method, QString path, QJsonObject body, Query query)
    {
        const QByteArray bytes = co_await api.request(method, path, query, bodyBytes(body), true);
        co_return decode<T>(bytes.isEmpty() ? QByteArrayLiteral("{}") : bytes);
    }
};
