#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

/// The "tolva" links the notifier opens when one of its notifications is
/// clicked, and how it opens them.
namespace notifierlinks {

/// The payload's "start" as seconds since 1970: none when the key is missing
/// or holds anything but a number.
std::optional<double> start(const QVariantMap& userInfo);

/// Seconds as a whole number, cut toward zero; none when not finite or
/// beyond a 64-bit whole number.
std::optional<qint64> wholeSeconds(double seconds);

/// The link a click on a notification opens: "tolva://notification/<id>"
/// (the id escaped as one path segment) with "start=<seconds>" when the
/// payload has a start, else "tolva://day/<seconds>", else none. Both carry
/// the payload's "server" and "account" as query items of those names, when
/// it names them, so that the application opens the link only for them.
std::optional<QUrl> openLink(const QVariantMap& userInfo);

/// The application beside the running helper ("tolva" in its folder), when
/// there is an executable one.
std::optional<QString> applicationBeside(const QString& helperFolder);

/// Opens `link` with the application beside the helper, else with the
/// desktop's handler of "tolva" links. Returns at once; never reports back.
void open(const QUrl& link);

} // namespace notifierlinks
