#include "notifier/NotifierServer.h"

#include "base/Defaults.h"
#include "base/SlashText.h"
#include "net/KeyStore.h"
#include "shared/AppProfile.h"
#include "shared/TolvaNotify.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadStorage>
#include <QUrlQuery>

#include <QCoroNetworkReply>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kServerUrlKey = u"serverURL"_s;
const QString kSessionMark = u"session:"_s;
const QString kAdminRoot = u"api/v1/admin"_s;
const QString kLivePath = u"live"_s;

constexpr int kLiveTimeoutMs = 120'000;
constexpr int kCallTimeoutMs = 30'000;

// The origin's text without "/" at either end, as browsers send "Origin".
QString bareOrigin(const QUrl& origin)
{
    return trimmedSlashes(origin.toString());
}

// The address of `path` below the admin API root of `origin`, keeping a path
// the origin has of its own. `path` arrives with its identifiers escaped.
QUrl adminAddress(const QUrl& origin, const QString& path)
{
    QUrl url = origin;
    QString base = url.path(QUrl::FullyEncoded);
    if (!base.endsWith(u'/'))
        base += u'/';
    url.setPath(base + kAdminRoot + u'/' + path, QUrl::TolerantMode);
    return url;
}

} // namespace

Defaults& NotifierServer::tolvaDefaults()
{
    static Defaults defaults(AppProfile::appBundleId());
    return defaults;
}

std::optional<NotifierServer> NotifierServer::current()
{
    return read(tolvaDefaults(), KeyStore::current());
}

std::optional<NotifierServer> NotifierServer::read(Defaults& settings, KeyStore& keys)
{
    // The application writes these from another process: read them again.
    settings.sync();
    const std::optional<QString> text = settings.string(kServerUrlKey);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl origin(*text, QUrl::StrictMode);
    if (!origin.isValid() || origin.scheme().isEmpty() || origin.host().isEmpty())
        return std::nullopt;
    // The key's account is the address exactly as saved: no normalising.
    const std::optional<QString> stored = keys.read(*text);
    if (!stored)
        return std::nullopt;
    if (stored->startsWith(kSessionMark))
        return NotifierServer { origin, stored->mid(kSessionMark.size()), true };
    return NotifierServer { origin, *stored, false };
}

NotifierServer::Request NotifierServer::request(const QString& method, const QString& path,
    const QMap<QString, QString>& query, const std::optional<QJsonObject>& body) const
{
    QUrl url = adminAddress(origin, path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (auto it = query.begin(); it != query.end(); ++it)
            items.addQueryItem(it.key(), it.value());
        url.setQuery(items);
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(path == kLivePath ? kLiveTimeoutMs : kCallTimeoutMs);
    const bool reads = method == u"GET"_s;
    if (session) {
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setRawHeader("Cookie", "ov_admin=" + key.toUtf8());
        if (!reads)
            request.setRawHeader("Origin", bareOrigin(origin).toUtf8());
    } else {
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    }
    request.setRawHeader("Accept", "application/json");
    if (!reads)
        request.setRawHeader("x-ov-client", TolvaNotify::clientId().toUtf8());

    Request result { request, method.toUtf8(), std::nullopt };
    if (body) {
        result.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
        result.request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    }
    return result;
}

QNetworkAccessManager& NotifierServer::network()
{
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData()) {
        auto* manager = new QNetworkAccessManager;
        managers.setLocalData(manager);
    }
    return *managers.localData();
}

QCoro::Task<QByteArray> NotifierServer::fetch(QString path, QMap<QString, QString> query) const
{
    const Request call = request(u"GET"_s, path, query);
    std::unique_ptr<QNetworkReply> reply(network().get(call.request));
    QNetworkReply* const pending = reply.get();
    co_await pending;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError && !status.isValid())
        throw Failure(reply->errorString().toStdString());
    if (status.toInt() != 200)
        throw Failure("bad server response " + std::to_string(status.toInt()));
    co_return reply->readAll();
}

QCoro::Task<void> NotifierServer::send(QString method, QString path, QJsonObject body) const
{
    const Request call = request(method, path, {}, body);
    std::unique_ptr<QNetworkReply> reply(
        network().sendCustomRequest(call.request, call.method, call.body.value_or(QByteArray())));
    QNetworkReply* const pending = reply.get();
    co_await pending;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError && !status.isValid())
        throw Failure(reply->errorString().toStdString());
    const int code = status.toInt();
    if (code < 200 || code > 299)
        throw Failure("bad server response " + std::to_string(code));
}
