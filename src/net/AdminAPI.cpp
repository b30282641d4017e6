// AdminAPI: the value, building and sending one request, the status mapping.

#include "net/AdminAPI.h"

#include "base/Clock.h"
#include "base/Json.h"
#include "base/SlashText.h"
#include "net/GoogleActivity.h"
#include "net/OfflineCache.h"
#include "net/ServerReach.h"
#include "net/SingleSendBody.h"
#include "shared/PathSegment.h"
#include "shared/TolvaNotify.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoroNetworkReply>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcTransport, "com.tolva.net", QtInfoMsg)

const QString kGet = u"GET"_s;

// Characters left as they are in a query name or value besides the
// unreserved ones: what a URL query allows, less "&", "=" and "+" (which
// many servers read as a space).
const QByteArray kQueryKeep = QByteArrayLiteral("!$'()*,;:@/?");

bool codePointLess(const QString& a, const QString& b)
{
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

QString encodedQuery(const AdminAPI::Query& query)
{
    QStringList keys = query.keys();
    std::sort(keys.begin(), keys.end(), codePointLess);
    QStringList pairs;
    pairs.reserve(keys.size());
    for (const QString& key : keys) {
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(key, kQueryKeep)) + u'='
            + QString::fromLatin1(QUrl::toPercentEncoding(query.value(key), kQueryKeep)));
    }
    return pairs.join(u'&');
}

bool isGateway(int status)
{
    return status == 502 || status == 503 || status == 504 || status == 530;
}

// The server's error body {"error": {"message": text}}, read plainly.
std::optional<QString> failureMessage(const QByteArray& bytes)
{
    try {
        const json::Document document(bytes);
        const json::Value root = document.root();
        if (!root.isObject())
            return std::nullopt;
        return json::Object(root).with("error"_L1, [](const json::Value& error) -> std::optional<QString> {
            if (!error.isObject())
                return std::nullopt;
            return json::Object(error).with("message"_L1, [](const json::Value& message) {
                return message.isString() ? std::optional<QString>(message.toString()) : std::nullopt;
            });
        });
    } catch (const json::DecodeError&) {
        // Not JSON: the status speaks for the server.
        return std::nullopt;
    }
}

// The idle time-out of one request: restarted whenever data moves.
struct IdleWatch {
    QPointer<QNetworkReply> reply;
    std::unique_ptr<ClockTimer> timer;
    bool timedOut = false;

    void arm(const std::shared_ptr<IdleWatch>& self)
    {
        std::weak_ptr<IdleWatch> weak = self;
        timer = Clock::shared().schedule(AdminAPI::kIdleTimeout, [weak] {
            const std::shared_ptr<IdleWatch> watch = weak.lock();
            if (!watch || !watch->reply)
                return;
            watch->timedOut = true;
            watch->reply->abort();
        });
    }
};

QNetworkRequest makeRequest(const AdminAPI& api, const QUrl& target, const QString& method, bool hasBody)
{
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The transport keeps its own idle time-out on the injectable clock.
    request.setTransferTimeout(0);
    if (api.session) {
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setRawHeader("Cookie", "ov_admin=" + api.key.toUtf8());
        if (method != kGet)
            request.setRawHeader("Origin", trimmedSlashes(api.origin.toString()).toUtf8());
    } else {
        request.setRawHeader("Authorization", "Bearer " + api.key.toUtf8());
    }
    request.setRawHeader("Accept", "application/json");
    if (method != kGet)
        request.setRawHeader("x-ov-client", TolvaNotify::clientId().toUtf8());
    if (hasBody)
        request.setRawHeader("Content-Type", "application/json");
    return request;
}

// Refuses targets the transport must not send keys to.
void checkTarget(const QUrl& target)
{
    if (!target.isValid() || target.host().isEmpty())
        throw NetworkError(NetworkError::Code::BadURL, target.toString());
    const QString scheme = target.scheme();
    if (scheme == u"https"_s)
        return;
    if (scheme == u"http"_s) {
        if (AdminAPI::isLoopback(target.host()))
            return;
        throw NetworkError(NetworkError::Code::SecureConnectionRequired,
            u"Plain http is only allowed for this computer. Use https for %1, so keys and passwords don’t travel in the clear."_s
                .arg(target.host()));
    }
    throw NetworkError(NetworkError::Code::UnsupportedURL, target.toString());
}

} // namespace

std::optional<QString> AdminAPI::errorMessage(const QByteArray& body)
{
    return failureMessage(body);
}

void AdminAPI::Cancel::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Aborting finishes a reply at once, and its request then leaves the
    // list: walk a copy.
    const QList<QNetworkReply*> replies = std::exchange(m_replies, {});
    for (QNetworkReply* reply : replies) {
        // An answer already on its way (the transport has queued its end)
        // lands first: aborting such a reply would fail it a second time.
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        if (!reply->isFinished())
            reply->abort();
    }
}

void AdminAPI::Cancel::track(QNetworkReply* reply)
{
    m_replies.append(reply);
}

void AdminAPI::Cancel::untrack(QNetworkReply* reply)
{
    m_replies.removeAll(reply);
}

QNetworkAccessManager& AdminAPI::network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setAutoDeleteReplies(false);
    }
    return *manager;
}

QNetworkReply* AdminAPI::sendOnce(
    const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body)
{
    if (method == "GET")
        return body ? network().sendCustomRequest(request, method, *body)
                    : network().sendCustomRequest(request, method);
    auto* device = new SingleSendBody(body.value_or(QByteArray()));
    QNetworkReply* reply = network().sendCustomRequest(request, method, device);
    device->setParent(reply);
    return reply;
}

QString AdminAPI::segment(const QString& identifier)
{
    if (std::optional<QString> segment = pathSegment(identifier))
        return *segment;
    throw APIError::server(u"The server sent “%1” as a name, which can’t stand in an address."_s.arg(identifier));
}

bool AdminAPI::isLoopback(const QString& host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void AdminAPI::requireSafeTarget(const QUrl& target)
{
    checkTarget(target);
}

std::optional<QNetworkRequest> AdminAPI::liveRequest() const
{
    const QUrl target = url(origin, u"live"_s, {}, true);
    try {
        checkTarget(target);
    } catch (const NetworkError&) {
        return std::nullopt;
    }
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(120'000);
    if (session) {
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setRawHeader("Cookie", "ov_admin=" + key.toUtf8());
    } else {
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    }
    return request;
}

QUrl AdminAPI::url(const QUrl& origin, const QString& path, const Query& query, bool admin)
{
    if (!origin.isValid() || origin.scheme().isEmpty())
        return {};
    QUrl result = origin;
    QString joined = trimmedSlashes(origin.path(), SlashEnds::End);
    joined += u'/' + (admin ? u"api/v1/admin"_s : u"api/v1"_s);
    // Qt resolves dot segments (escaped ones too) before sending, so such a
    // path would name another resource.
    for (const QStringView part : QStringView(path).split(u'/')) {
        if (isDotSegment(part))
            return {};
    }
    if (!path.isEmpty())
        joined += u'/' + path;
    // Tolerant: identifiers arrive escaped as one segment each ("a%2Fb")
    // and stay so; a bare "%", a space, "?" or "#" is escaped here.
    result.setPath(joined, QUrl::TolerantMode);
    result.setFragment({});
    if (query.isEmpty())
        result.setQuery(QString());
    else
        result.setQuery(encodedQuery(query), QUrl::TolerantMode);
    return result.isValid() ? result : QUrl();
}

QCoro::Task<QByteArray> AdminAPI::request(
    const QString& method, const QString& path, const Query& query, std::optional<QByteArray> body, bool admin) const
{
    return perform(*this, method, path, query, std::move(body), admin, readsAsJson);
}

bool AdminAPI::readsAsJson(const QByteArray& bytes)
{
    try {
        const json::Document document(bytes);
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

QCoro::Task<QByteArray> AdminAPI::perform(
    AdminAPI api, QString method, QString path, Query query, std::optional<QByteArray> body, bool admin, KeepIf keepIf)
{
    // Nothing is sent for a scope that has ended, but what finishes work
    // begun in it. The shared reach and Google state are then the next
    // server's: such a request neither reads nor changes them.
    const auto ended = [&api] { return api.gate && api.gate->ended(); };
    const bool sentLate = ended();
    if (sentLate && !api.outlivesScope)
        throw ScopeEnded {};
    // A scope's own client only reads: a change to the server is a
    // command's, sent with its client (`CommandScope::send`), so it finishes
    // on its own server and the quit waits for it.
    if (api.gate && !api.outlivesScope && changesServer(method, path, admin)) {
        qCCritical(lcTransport) << "refused" << method << path << "through a client that only reads";
        throw APIError::outsideCommand(method + u' ' + path);
    }

    // A kept-only client never touches the network or the shared state.
    if (api.keptOnly) {
        if (method == kGet && admin) {
            if (std::optional<QByteArray> kept = OfflineCache::of(api.origin).kept(api.account(), path, query))
                co_return *kept;
        }
        throw NetworkError(NetworkError::Code::NotConnectedToInternet, u"Only the offline copy is read."_s);
    }

    if (api.cancel && api.cancel->cancelled())
        throw NetworkError(NetworkError::Code::Cancelled, u"The request was cancelled."_s);

    if (method != kGet && admin && writesCalendars(path) && !sentLate && ServerReach::shared().googleLapse())
        throw APIError::googleLapsed();

    const QUrl target = url(api.origin, path, query, admin);
    checkTarget(target);
    const QNetworkRequest request = makeRequest(api, target, method, body.has_value());
    const bool cacheable
        = method == kGet && admin && !path.endsWith(u".js"_s) && path != u"sync"_s && path != u"google/health"_s;
    // A server-only read still keeps a good answer, but never falls back to one.
    const bool fallBack = cacheable && !api.serverOnly;

    const bool google = touchesGoogle(path, admin) && !sentLate;
    if (google)
        GoogleActivity::shared().begin();

    QNetworkReply* reply = sendOnce(request, method.toLatin1(), body);
    auto watch = std::make_shared<IdleWatch>();
    watch->reply = reply;
    watch->arm(watch);
    const auto rearm = [watch] { watch->arm(watch); };
    const QMetaObject::Connection down = QObject::connect(reply, &QNetworkReply::downloadProgress, reply, rearm);
    const QMetaObject::Connection up = QObject::connect(reply, &QNetworkReply::uploadProgress, reply, rearm);
    // The handle is held here too, so it outlives this request's bookkeeping.
    const std::shared_ptr<Cancel> cancel = api.cancel;
    if (cancel)
        cancel->track(reply);

    co_await reply;

    if (cancel)
        cancel->untrack(reply);
    QObject::disconnect(down);
    QObject::disconnect(up);
    watch->timer.reset();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();

    if (google)
        GoogleActivity::shared().end();

    // An answer for a scope that ended meanwhile is the old server's: it
    // reaches neither the reach, nor the offline copy, nor (unless the copy
    // outlives its scope) its caller.
    const bool late = ended();
    if (late && !api.outlivesScope)
        throw ScopeEnded {};

    // A cancelled request fails as cancelled, whatever answer beat the cancel.
    if (cancel && cancel->cancelled())
        throw NetworkError(NetworkError::Code::Cancelled, errorText);
    if (watch->timedOut || NetworkError::isSendFailure(error, statusAttribute.isValid())) {
        const NetworkError failure = watch->timedOut ? NetworkError(NetworkError::Code::TimedOut, errorText)
                                                     : NetworkError::fromReply(error, errorText);
        qCDebug(lcTransport) << method << path << "failed:" << toString(failure.code()) << errorText;
        if (unreachable(failure) && !late) {
            ServerReach::shared().unreachable();
            if (fallBack) {
                if (std::optional<QByteArray> kept = OfflineCache::of(api.origin).kept(api.account(), path, query))
                    co_return *kept;
            }
        }
        throw failure;
    }

    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (isGateway(status)) {
        if (late)
            throw APIError::unreachable();
        ServerReach::shared().unreachable();
        if (fallBack) {
            if (std::optional<QByteArray> kept = OfflineCache::of(api.origin).kept(api.account(), path, query))
                co_return *kept;
        }
        throw APIError::unreachable();
    }
    if (status >= 200 && status <= 299) {
        if (late)
            co_return bytes;
        ServerReach::shared().answered();
        // A cut-off or garbled answer is still returned (and fails where it
        // is read) but never replaces the copy kept for offline reading.
        if (cacheable && keepIf(bytes))
            OfflineCache::of(api.origin).keep(api.account(), path, query, bytes);
        co_return bytes;
    }
    if (status == 401)
        throw APIError::unauthorized();
    if (status == 404 && path == u"overview"_s)
        throw APIError::notOrvanta();
    if (std::optional<QString> message = failureMessage(bytes))
        throw APIError::server(*message, status);
    throw APIError::server(u"The server answered %1."_s.arg(status), status);
}
