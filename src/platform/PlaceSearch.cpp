#include "platform/PlaceSearch.h"

#include "base/Clock.h"
#include "base/Defaults.h"
#include "base/Json.h"
#include "net/APIError.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoroNetworkReply>
#include <QCoroTimer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPlaceSearch, "tolva.placesearch", QtInfoMsg)

namespace {

PlaceSearch*& installed()
{
    static PlaceSearch* search = nullptr;
    return search;
}

bool local(const QUrl& address)
{
    const QString host = address.host();
    if (host == u"localhost"_s)
        return true;
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

// The moment the last request went out, for the one-a-second rule.
QDateTime& lastRequest()
{
    static QDateTime at;
    return at;
}

} // namespace

PlaceSearch& PlaceSearch::shared()
{
    if (installed())
        return *installed();
    static ServicePlaceSearch service;
    return service;
}

void PlaceSearch::install(PlaceSearch* search)
{
    installed() = search;
}

QString PlaceSearch::describe(const Place& place, const QString& query)
{
    const QString name = place.name && !place.name->isEmpty() ? *place.name : query;
    const QString address = place.address.value_or(QString());
    if (address.isEmpty())
        return name;
    if (address.startsWith(name))
        return address;
    return name + u", "_s + address;
}

ServicePlaceSearch::ServicePlaceSearch(std::optional<QUrl> address)
    : m_address(std::move(address))
{
}

QUrl ServicePlaceSearch::configuredAddress()
{
    return QUrl(AppProfile::defaults().value(QString::fromLatin1(addressKey)).toString().trimmed());
}

QUrl ServicePlaceSearch::requestUrl(const QUrl& address, const QString& query)
{
    if (!address.isValid() || address.host().isEmpty())
        return {};
    // Typed places go out encrypted, unless the service runs on this machine.
    if (address.scheme() != u"https"_s && !(address.scheme() == u"http"_s && local(address)))
        return {};
    if (!address.userInfo().isEmpty() || address.hasFragment())
        return {};
    QUrl url = address;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + u"search"_s);
    url.setQuery(u"q=%1&format=jsonv2&limit=1"_s.arg(QString::fromLatin1(QUrl::toPercentEncoding(query))));
    return url;
}

std::optional<PlaceSearch::Place> ServicePlaceSearch::parse(const QByteArray& answer)
{
    const json::Document document(answer);
    std::optional<Place> first;
    document.root().forEachElement([&](const json::Value& element) {
        if (first)
            return;
        const json::Object object(element);
        Place place;
        place.name = object.optional<QString>("name"_L1);
        place.address = object.optional<QString>("display_name"_L1);
        first = place;
    });
    return first;
}

QCoro::Task<std::optional<PlaceSearch::Place>> ServicePlaceSearch::search(QString query)
{
    const QUrl address = m_address ? *m_address : configuredAddress();
    const QString trimmed = query.trimmed();
    if (address.isEmpty() || trimmed.isEmpty())
        co_return std::nullopt;
    const QUrl url = requestUrl(address, trimmed);
    if (url.isEmpty()) {
        qCWarning(lcPlaceSearch) << "The place search address is not an HTTPS address; no search is made.";
        co_return std::nullopt;
    }

    // At most one request a second.
    const QDateTime now = Clock::shared().now();
    if (lastRequest().isValid()) {
        const qint64 since = lastRequest().msecsTo(now);
        if (since >= 0 && since < 1000) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(int(1000 - since));
            co_await wait;
        }
    }
    lastRequest() = Clock::shared().now();

    static QNetworkAccessManager* network = new QNetworkAccessManager(qApp);
    QNetworkRequest request(url);
    const QString version = QCoreApplication::applicationVersion();
    request.setHeader(
        QNetworkRequest::UserAgentHeader, u"Tolva/%1 (desktop calendar)"_s.arg(version.isEmpty() ? u"1"_s : version));
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(15000);
    qCDebug(lcPlaceSearch) << "searching" << url.toString(QUrl::RemoveQuery);
    QNetworkReply* reply = network->get(request);
    co_await reply;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError)
        throw APIError::unreachable();
    if (status.isValid() && status.toInt() != 200)
        throw APIError::server(u"The place search answered %1."_s.arg(status.toInt()));
    co_return parse(reply->readAll());
}
