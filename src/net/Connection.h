#pragma once

#include "base/Defaults.h"
#include "net/AdminAPI.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

/// One server the user has connected to, with the key that authenticates
/// the application to it. Which server is current ("serverURL") and which
/// are known ("servers") live in the profile's settings; the keys live in
/// the key store (`KeyStore::current()`).
struct Connection {
    /// Scheme, host and optional port, nothing else (as `originFrom` makes it).
    QUrl origin;
    /// The admin key, or the browser-session cookie's value when `session`.
    QString key;
    bool session = false;

    bool operator==(const Connection&) const = default;

    /// A client for this connection that no server scope gates: for the
    /// scope itself (`ServerScope::api`), the sign-in screens and tests.
    /// Everything else reaches a server through a scope, so nothing begun on
    /// one server or account is sent to another (a check of the suites,
    /// `ServerClients.cmake`, keeps it so).
    AdminAPI unscopedClient() const;

    /// The server the sign-in screens start from when nothing else is known.
    static QUrl defaultServer();
    /// "OVServer" of the standard settings as an origin, else `defaultServer()`.
    static QUrl startingServer();
    /// The origin of a typed address, or none when it has no usable host.
    /// Without a scheme, a loopback host gets "http://", any other "https://".
    static std::optional<QUrl> originFrom(const QString& text);
    /// The host, or host + ":" + port; the URL's text when it has no host.
    static QString label(const QUrl& url);

    /// The known servers: the saved ones in order, then the current one when
    /// the list lacks it; the override first.
    static QList<QUrl> known();
    /// The connection to open at launch: the override, else the current
    /// server's saved connection.
    static std::optional<Connection> saved();
    /// The connection fixed by "OVServer" and "OVAdminKey" in the standard
    /// settings, read afresh on every call.
    static std::optional<Connection> debugConnection();
    /// The saved connection of `origin`, or none when it has no key.
    static std::optional<Connection> load(const QUrl& origin);
    /// `load`, for a change of connection: the caller's turn ends while the
    /// key store answers (see `KeyStore`).
    static QCoro::Task<std::optional<Connection>> loadLater(QUrl origin);

    /// Stores the key, then makes this connection current and adds it to the
    /// known servers. False, with the settings untouched, when the key store
    /// refused the key.
    bool save() const;
    /// Stores the key of `connection` alone, the caller's turn ending while
    /// the key store answers; false when it refused the key. The settings
    /// stay as they are: `remember()` and `choose()` follow a stored key.
    static QCoro::Task<bool> storeKey(Connection connection);
    /// What the key store holds for `origin` now (the key, or "session:"
    /// and a browser-session key), none when it holds nothing; the caller's
    /// turn ends while the store answers.
    static QCoro::Task<std::optional<QString>> storedKey(QUrl origin);
    /// Puts back what `storedKey` answered before a key was stored over it:
    /// that text, or no key at all. The settings stay as they are. False
    /// when the key store refused.
    static QCoro::Task<bool> restoreKey(QUrl origin, std::optional<QString> stored);
    /// Adds this connection's server to the known servers.
    void remember() const;
    /// Makes this connection's server the current one.
    void choose() const;
    /// Forgets `origin`, or the current server when none is given. False
    /// when its key could not be removed from the key store.
    static bool forget(const std::optional<QUrl>& origin = std::nullopt);
    /// `forget`, for a change of connection: the settings forget the server
    /// at once, then the caller's turn ends while its key is removed.
    static QCoro::Task<bool> forgetLater(std::optional<QUrl> origin);

    /// The process-wide settings domain, where the overrides live.
    static Defaults standardDefaults();

    /// Lets the experimental carry-over run again, as in a new process.
    /// Tests only.
    static void resetForTesting();

private:
    static bool isLoopbackHost(const QUrl& url);
    static std::optional<Connection> fromStored(const QUrl& origin, const std::optional<QString>& stored);
    static std::optional<QString> forgetServer(const std::optional<QUrl>& origin);
    static void startedOnMainServer();
};
