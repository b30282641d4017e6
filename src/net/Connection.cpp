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
    if (std::optional<Connection> fixed = debugConnection(); fixed && fixed->origin == origin)
        return fixed;
    const std::optional<QString> stored = readKey(origin.toString());
    if (!stored)
        return std::nullopt;
    if (stored->startsWith(kSessionPrefix))
        return Connection { origin, stored->mid(kSessionPrefix.size()), true };
    return Connection { origin, *stored, false };
}

bool Connection::save() const
{
    Defaults& defaults = AppProfile::defaults();
    const QString text = origin.toString();
    // The key first: a current server without its key would sign the user
    // out at the next launch.
    if (!KeyStore::current().write(text, session ? kSessionPrefix + key : key))
        return false;
    defaults.set(kServerURL, text);
    QStringList servers = storedServers(defaults);
    if (!servers.contains(text)) {
        servers.append(text);
        defaults.set(kServers, servers);
    }
    return true;
}

void Connection::choose() const
{
    AppProfile::defaults().set(kServerURL, origin.toString());
}

void Connection::forget(const std::optional<QUrl>& origin)
{
    Defaults& defaults = AppProfile::defaults();
    const std::optional<QString> current = defaults.string(kServerURL);
    const std::optional<QString> target = origin ? std::optional<QString>(origin->toString()) : current;
    if (!target)
        return;
    KeyStore::current().remove(*target);
    QStringList servers = storedServers(defaults);
    if (servers.removeAll(*target) > 0)
        defaults.set(kServers, servers);
    if (current == target)
        defaults.remove(kServerURL);
}

std::optional<QString> Connection::readKey(const QString& account)
{
    return KeyStore::current().read(account);
}

void Connection::startedOnMainServer()
{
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
