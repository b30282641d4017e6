/*
 * Turns typed addresses into origins and keeps the current server and the known list in the
 * profile's settings, with each server's key in the key store. The origin's text links them,
 * serving as settings entry and as key store account alike. saved(), load() and loadLater() try
 * the override of debugConnection() first. save() stores, chooses and remembers in one blocking
 * call; the coroutine route splits this, so choose() and remember() come after storeKey() has
 * succeeded. known() and saved() first run startedOnMainServer(), which may fill the settings.
 */
#include "net/Connection.h"

#include "net/KeyStore.h"
#include "shared/AppProfile.h"

#include <QAtomicInt>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kServerURL = u"serverURL"_s;
const QString kServers = u"servers"_s;
const QString kSessionPrefix = u"session:"_s;
const QString kOverrideServer = u"OVServer"_s;
const QString kOverrideKey = u"OVAdminKey"_s;

QAtomicInt& carriedOver()
{
    static QAtomicInt done;
    return done;
}

QStringList storedServers(Defaults& defaults)
{
    return defaults.value(kServers).toStringList();
}

// Saved text is taken as it stands, with nothing trimmed, prefixed or cut as in originFrom(). An
// entry that strict parsing rejects is left out of known(); as the current server it makes saved()
// answer none.
std::optional<QUrl> parsedServerUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

AdminAPI Connection::unscopedClient() const
{
    return AdminAPI { origin, key, session, false, {} };
}

QUrl Connection::defaultServer()
{
    return QUrl(u"https://orvanta.example"_s);
}

// An override that originFrom() rejects falls through to the default. The key override isn't
// needed here, unlike in debugConnection().
QUrl Connection::startingServer()
{
    if (const std::optional<QString> text = standardDefaults().string(kOverrideServer)) {
        if (const std::optional<QUrl> origin = originFrom(*text))
            return *origin;
    }
    return defaultServer();
}

std::optional<QUrl> Connection::originFrom(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression hasScheme(u"^https?://"_s, QRegularExpression::CaseInsensitiveOption);
    // Another scheme is not a host name to try ("ftp://x", "file:///etc"):
    // "host:port" and "user:password@host" have no slash after the colon.
    static const QRegularExpression otherScheme(u"^[a-z][a-z0-9+.-]*:/"_s, QRegularExpression::CaseInsensitiveOption);
    const bool http = hasScheme.match(text).hasMatch();
    if (!http && otherScheme.match(text).hasMatch())
        return std::nullopt;
    if (!http) {
        // "Local" is the host itself being this computer, never a prefix of
        // the text: "localhost.example.net" is somebody else's machine.
        const QUrl probe(u"http://"_s + text);
        text.prepend(isLoopbackHost(probe) ? u"http://"_s : u"https://"_s);
    }
    const QUrl url(text);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    QUrl origin;
    origin.setScheme(url.scheme().toLower());
    origin.setHost(url.host());
    if (url.port() != -1)
        origin.setPort(url.port());
    if (!origin.isValid())
        return std::nullopt;
    return origin;
}

bool Connection::isLoopbackHost(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && AdminAPI::isLoopback(url.host());
}

QString Connection::label(const QUrl& url)
{
    // The host in its ASCII form: a look-alike letter from another script
    // shows as "xn--…", never as the name it imitates.
    const QString host = url.host(QUrl::EncodeUnicode);
    if (host.isEmpty())
        return url.toString();
    if (url.port() != -1)
        return host + u':' + QString::number(url.port());
    return host;
}

Defaults Connection::standardDefaults()
{
    return Defaults(AppProfile::bundleId());
}

std::optional<Connection> Connection::debugConnection()
{
    Defaults standard = standardDefaults();
    const std::optional<QString> server = standard.string(kOverrideServer);
    const std::optional<QString> key = standard.string(kOverrideKey);
    // Both settings must be there and the server must parse; otherwise there is no override and
    // the callers go on to the saved records.
    if (!server || !key)
        return std::nullopt;
    const std::optional<QUrl> origin = originFrom(*server);
    if (!origin)
        return std::nullopt;
    return Connection { *origin, *key, false };
}

QList<QUrl> Connection::known()
{
    startedOnMainServer();
    Defaults& defaults = AppProfile::defaults();
    QList<QUrl> servers;
    for (const QString& text : storedServers(defaults)) {
        if (const std::optional<QUrl> url = parsedServerUrl(text))
            servers.append(*url);
    }
    if (const std::optional<QString> current = defaults.string(kServerURL)) {
        if (const std::optional<QUrl> url = parsedServerUrl(*current); url && !servers.contains(*url))
            servers.append(*url);
    }
    // An override that is already listed keeps its place; only a new one goes to the front.
    if (const std::optional<Connection> fixed = debugConnection(); fixed && !servers.contains(fixed->origin))
        servers.prepend(fixed->origin);
    return servers;
}

std::optional<Connection> Connection::saved()
{
    if (std::optional<Connection> fixed = debugConnection())
        return fixed;
    startedOnMainServer();
    const std::optional<QString> current = AppProfile::defaults().string(kServerURL);
    if (!current)
        return std::nullopt;
    const std::optional<QUrl> url = parsedServerUrl(*current);
    if (!url)
        return std::nullopt;
    return load(*url);
}

std::optional<Connection> Connection::load(const QUrl& origin)
{
    // The override answers only for its own origin; other servers still get their saved key.
    if (std::optional<Connection> fixed = debugConnection(); fixed && fixed->origin == origin)
        return fixed;
    return fromStored(origin, KeyStore::current().read(origin.toString()));
}

QCoro::Task<std::optional<Connection>> Connection::loadLater(QUrl origin)
{
    if (std::optional<Connection> fixed = debugConnection(); fixed && fixed->origin == origin)
        co_return fixed;
    // The shared pointer lives in the coroutine's frame, so the store outlasts the wait even when
    // install() replaces it meanwhile. The origin is taken by value for a like reason: a reference
    // could dangle across the wait.
    const std::shared_ptr<KeyStore> keys = KeyStore::held();
    const QString account = origin.toString();
    QCoro::Task<std::optional<QString>> reading = keys->readLater(account);
    const std::optional<QString> stored = co_await std::move(reading);
    co_return fromStored(origin, stored);
}

std::optional<Connection> Connection::fromStored(const QUrl& origin, const std::optional<QString>& stored)
{
    if (!stored)
        return std::nullopt;
    // The prefix alone tells the two kinds apart: "session:abc" gives key "abc" with session true,
    // while "abc" gives key "abc" with session false. save() and storeKey() must write the same
    // form.
    if (stored->startsWith(kSessionPrefix))
        return Connection { origin, stored->mid(kSessionPrefix.size()), true };
    return Connection { origin, *stored, false };
}

bool Connection::save() const
{
    // The key first: a current server without its key would sign the user
    // out at the next launch.
    if (!KeyStore::current().write(origin.toString(), session ? kSessionPrefix + key : key))
        return false;
    choose();
    remember();
    return true;
}

QCoro::Task<bool> Connection::storeKey(Connection connection)
{
    const std::shared_ptr<KeyStore> keys = KeyStore::held();
    const QString account = connection.origin.toString();
    const QString text = connection.session ? kSessionPrefix + connection.key : connection.key;
    QCoro::Task<bool> writing = keys->writeLater(account, text);
    co_return co_await std::move(writing);
}

QCoro::Task<std::optional<QString>> Connection::storedKey(QUrl origin)
{
    const std::shared_ptr<KeyStore> keys = KeyStore::held();
    const QString account = origin.toString();
    QCoro::Task<std::optional<QString>> reading = keys->readLater(account);
    co_return co_await std::move(reading);
}

QCoro::Task<bool> Connection::restoreKey(QUrl origin, std::optional<QString> stored)
{
    const std::shared_ptr<KeyStore> keys = KeyStore::held();
    const QString account = origin.toString();
    // The text goes back as storedKey() gave it, prefix included. Only an absent value leads to
    // removal; a present but empty text is written.
    if (stored) {
        const QString text = *stored;
        QCoro::Task<bool> writing = keys->writeLater(account, text);
        co_return co_await std::move(writing);
    }
    QCoro::Task<bool> removing = keys->removeLater(account);
    co_return co_await std::move(removing);
}

void Connection::remember() const
{
    Defaults& defaults = AppProfile::defaults();
    const QString text = origin.toString();
    QStringList servers = storedServers(defaults);
    if (!servers.contains(text)) {
        servers.append(text);
        defaults.set(kServers, servers);
    }
}

void Connection::choose() const
{
    AppProfile::defaults().set(kServerURL, origin.toString());
}

bool Connection::forget(const std::optional<QUrl>& origin)
{
    const std::optional<QString> current = AppProfile::defaults().string(kServerURL);
    // The account is worked out before forgetServer() runs, because that call may clear the
    // current server it came from. The settings entry goes even when removing the key fails.
    const std::optional<QString> target = origin ? std::optional<QString>(origin->toString()) : current;
    if (!target)
        return true;
    const bool removed = KeyStore::current().remove(*target);
    forgetServer(origin);
    return removed;
}

QCoro::Task<bool> Connection::forgetLater(std::optional<QUrl> origin)
{
    // The settings change before the first wait, so code that runs meanwhile no longer finds this
    // server in them. The returned text is kept because the key's removal still needs the account.
    const std::optional<QString> target = forgetServer(origin);
    if (!target)
        co_return true;
    const std::shared_ptr<KeyStore> keys = KeyStore::held();
    const QString account = *target;
    QCoro::Task<bool> removing = keys->removeLater(account);
    co_return co_await std::move(removing);
}

// Takes the server out of the settings; returns its account, none when no
// server is named and none is current.
std::optional<QString> Connection::forgetServer(const std::optional<QUrl>& origin)
{
    Defaults& defaults = AppProfile::defaults();
    const std::optional<QString> current = defaults.string(kServerURL);
    const std::optional<QString> target = origin ? std::optional<QString>(origin->toString()) : current;
    if (!target)
        return std::nullopt;
    QStringList servers = storedServers(defaults);
    if (servers.removeAll(*target) > 0)
        defaults.set(kServers, servers);
    // With no origin given, target is current and this always holds; when another server is
    // forgotten, the current one stays.
    if (current == target)
        defaults.remove(kServerURL);
    return target;
}

void Connection::startedOnMainServer()
{
    // Only the first caller in the process swaps 0 for 1 and goes on; the flag is spent even when
    // the checks below stop the copy.
    if (!carriedOver().testAndSetOrdered(0, 1))
        return;
    if (!AppProfile::experimental())
        return;
    Defaults& defaults = AppProfile::defaults();
    if (defaults.contains(kServerURL))
        return;
    Defaults main(AppProfile::mainDefaultsSuite());
    const std::optional<QString> server = main.string(kServerURL);
    if (!server)
        return;
    defaults.set(kServerURL, *server);
    const QVariant servers = main.value(kServers);
    defaults.set(kServers, servers.isValid() ? servers.toStringList() : QStringList { *server });
}

void Connection::resetForTesting()
{
    carriedOver().storeRelaxed(0);
}
