/*
 * Turns a typed place into found places by one HTTP GET to the configured service. Callers take
 * the search from shared(); search and suggest both go through fetch, which checks the address,
 * spaces the requests out and returns the raw body, and then through parseAll. A null body means
 * that no request was made, while failures travel as exceptions through the awaiting coroutines.
 * The installed search and the time of the last request are shared by the whole process.
 */
#include "platform/PlaceSearch.h"

#include <QUrlQuery>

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
    // Checked on every call, so an install or its undoing counts from the next call on. A
    // reference obtained earlier still points to the search it was taken from.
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
    // "Cafe Uno" with "Cafe Uno, Main Street 1" gives the address alone, while "Home" with "Main
    // Street 1" gives "Home, Main Street 1". An empty name is a prefix of everything, so it adds
    // no stray comma.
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

QCoro::Task<QList<PlaceSearch::Place>> PlaceSearch::suggest(QString query, int limit)
{
    QCoro::Task<std::optional<Place>> searching = search(query);
    const std::optional<Place> first = co_await std::move(searching);
    if (!first || limit < 1)
        co_return {};
    co_return QList<Place> { *first };
}

QUrl ServicePlaceSearch::requestUrl(const QUrl& address, const QString& query, int limit)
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
    // Each value escaped whole and set as an item: "," "/" "+" "*" in a
    // typed place go out as themselves, never as markers or spaces.
    QUrlQuery items;
    // "A+B, C" is escaped to "A%2BB%2C%20C", which is pure ASCII, so the Latin-1 conversion loses
    // nothing.
    items.addQueryItem(u"q"_s, QString::fromLatin1(QUrl::toPercentEncoding(query)));
    items.addQueryItem(u"format"_s, u"jsonv2"_s);
    items.addQueryItem(u"limit"_s, QString::number(std::max(1, limit)));
    // Replaces any query the configured address carried.
    url.setQuery(items);
    return url;
}

std::optional<PlaceSearch::Place> ServicePlaceSearch::parse(const QByteArray& answer)
{
    const QList<Place> places = parseAll(answer, 1);
    return places.isEmpty() ? std::nullopt : std::optional(places.first());
}

QList<PlaceSearch::Place> ServicePlaceSearch::parseAll(const QByteArray& answer, int limit)
{
    const json::Document document(answer);
    QList<Place> places;
    document.root().forEachElement([&](const json::Value& element) {
        // This leaves only the callback for the current element; later elements are passed over
        // the same way. A limit of 0 or less gives an empty list.
        if (places.size() >= limit)
            return;
        // One item that isn't a place (not an object, a name that isn't
        // text) is passed over; the others still count.
        try {
            const json::Object object(element);
            Place place;
            place.name = object.optional<QString>("name"_L1);
            place.address = object.optional<QString>("display_name"_L1);
            // Reached only when both fields were read, so an item that fails halfway leaves
            // nothing in the list.
            places.append(place);
        } catch (const json::DecodeError&) {
        }
    });
    return places;
}

QCoro::Task<std::optional<PlaceSearch::Place>> ServicePlaceSearch::search(QString query)
{
    QCoro::Task<QByteArray> fetching = fetch(query, 1);
    const QByteArray answer = co_await std::move(fetching);
    // Tests for null rather than empty: an empty body is not null and goes on to the parser.
    if (answer.isNull())
        co_return std::nullopt;
    co_return parse(answer);
}

QCoro::Task<QList<PlaceSearch::Place>> ServicePlaceSearch::suggest(QString query, int limit)
{
    QCoro::Task<QByteArray> fetching = fetch(query, limit);
    const QByteArray answer = co_await std::move(fetching);
    if (answer.isNull())
        co_return {};
    co_return parseAll(answer, limit);
}

QCoro::Task<QByteArray> ServicePlaceSearch::fetch(QString query, int limit)
{
    // Without a fixed address the settings are read for each request, so a changed one applies to
    // the next search.
    const QUrl address = m_address ? *m_address : configuredAddress();
    const QString trimmed = query.trimmed();
    if (address.isEmpty() || trimmed.isEmpty())
        co_return QByteArray();
    const QUrl url = requestUrl(address, trimmed, limit);
    if (url.isEmpty()) {
        qCWarning(lcPlaceSearch) << "The place search address is not an HTTPS address; no search is made.";
        co_return QByteArray();
    }
    // At most one request a second.
    const QDateTime now = Clock::shared().now();
    if (lastRequest().isValid()) {
        // If the last request went out 300 ms ago, the wait is 700 ms. A negative span means the
        // clock was set back, and then there is no wait. The wait suspends this coroutine while
        // the event loop keeps running.
        const qint64 since = lastRequest().msecsTo(now);
        if (since >= 0 && since < 1000) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(int(1000 - since));
            co_await wait;
        }
    }
    // Read afresh, since "now" is out of date after a wait.
    lastRequest() = Clock::shared().now();

    // Created by the first request to get this far, then used by every client; the application
    // object owns it.
    static QNetworkAccessManager* network = new QNetworkAccessManager(qApp);
    QNetworkRequest request(url);
    const QString version = QCoreApplication::applicationVersion();
    request.setHeader(
        QNetworkRequest::UserAgentHeader, u"Tolva/%1 (desktop calendar)"_s.arg(version.isEmpty() ? u"1"_s : version));
    request.setRawHeader("Accept", "application/json");
    // In milliseconds; a transfer that stalls this long is aborted and ends below as a network
    // error.
    request.setTransferTimeout(15000);
    // The query is cut off because it holds the typed place.
    qCDebug(lcPlaceSearch) << "searching" << url.toString(QUrl::RemoveQuery);
    QNetworkReply* reply = network->get(request);
    co_await reply;
    // Deletion waits for the event loop, so the reply can still be read below, and the throwing
    // paths release it too. A new co_await after this point could let it be deleted before it is
    // read.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports 4xx and 5xx answers as errors too, so those end here; the status check below
    // catches the likes of 204.
    if (reply->error() != QNetworkReply::NoError)
        throw APIError::unreachable();
    if (status.isValid() && status.toInt() != 200)
        throw APIError::server(u"The place search answered %1."_s.arg(status.toInt()));
    QByteArray answer = reply->readAll();
    // An empty body is still an answer (and fails to parse), not "no search".
    if (answer.isNull())
        answer = QByteArray("");
    co_return answer;
}
