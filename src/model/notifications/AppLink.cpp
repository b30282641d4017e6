/*
 * Turns a link's text into an `AppLink`, or into nothing when a required part is missing or
 * unreadable. `read` checks the scheme, takes the first path segment and then branches on the
 * host, while the helpers fetch the query items. Optional items that can't be read leave their
 * field empty and don't reject the link.
 */
#include "model/notifications/AppLink.h"

#include "net/Connection.h"
#include "shared/PathSegment.h"

#include <QTimeZone>
#include <QUrlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace appLinkRead {

// Seconds from 1970 to the first and last instants the reader accepts.
constexpr double earliest = -62135596800.0;
constexpr double latest = 253402300799.0;

std::optional<QString> item(const QUrl& url, const QString& name)
{
    const QUrlQuery query(url);
    if (!query.hasQueryItem(name))
        return std::nullopt;
    const QString value = query.queryItemValue(name, QUrl::FullyDecoded);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QUrl> server(const QUrl& url)
{
    const std::optional<QString> text = item(url, u"server"_s);
    return text ? Connection::originFrom(*text) : std::nullopt;
}

// Asks for presence, not content: "server=" counts here, though `item` gives none for it.
bool owned(const QUrl& url)
{
    const QUrlQuery query(url);
    return query.hasQueryItem(u"server"_s) || query.hasQueryItem(u"account"_s);
}

} // namespace appLinkRead

std::optional<QDateTime> AppLink::seconds(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range is checked before scaling, so the milliseconds fit a qint64. "1.5" becomes 1500
    // ms.
    if (!ok || !std::isfinite(value) || value < appLinkRead::earliest || value > appLinkRead::latest)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value * 1000.0)), QTimeZone::utc());
}

std::optional<AppLink> AppLink::read(const QUrl& url)
{
    if (url.scheme().compare(u"tolva"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringList parts = decodedPathSegments(url);
    // Empty when the path has no segments, which both the day branch and the check after it turn
    // away.
    const QString first = parts.value(0);
    const QString host = url.host().toLower();
    AppLink link;
    link.argument = first;
    if (host == u"day"_s) {
        link.moment = seconds(first);
        if (!link.moment)
            return std::nullopt;
        link.argument.clear();
        link.server = appLinkRead::server(url);
        link.account = appLinkRead::item(url, u"account"_s);
        link.owned = appLinkRead::owned(url);
        return link;
    }
    if (first.isEmpty())
        return std::nullopt;
    if (host == u"notification"_s) {
        link.form = Form::Notification;
        // An unreadable "start" only leaves the moment empty; the notification link still stands.
        if (const std::optional<QString> start = appLinkRead::item(url, u"start"_s))
            link.moment = seconds(*start);
        link.server = appLinkRead::server(url);
        link.account = appLinkRead::item(url, u"account"_s);
        link.owned = appLinkRead::owned(url);
        return link;
    }
    if (host == u"join"_s)
        link.form = Form::Join;
    else if (host == u"group"_s)
        link.form = Form::Group;
    else if (host == u"invite"_s)
        link.form = Form::Invite;
    else
        return std::nullopt;
    // These three forms leave `account` and `owned` at their defaults, even if the link has an
    // "account" item.
    link.server = appLinkRead::server(url);
    return link;
}
