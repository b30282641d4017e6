#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

/// A "tolva" link as the application reads it. The host names the form, the
/// first path segment is its argument (split off before it is decoded, so
/// "a%2Fb" is the argument "a/b"), and query items are read by name (the
/// first of a name counts); a "server" of a scheme other than http(s) is none:
/// - "tolva://notification/<id>?start=<seconds>": a notification, with the
///   moment to go to when it can't be found;
/// - "tolva://day/<seconds>": a moment to show;
///   the notifier adds "server=<origin>&account=<account>" to both: the
///   server and account the notification was posted for;
/// - "tolva://join/<code>?server=<address>": a workspace invitation;
/// - "tolva://group/<id>?server=<address>": a people group's invitation;
/// - "tolva://invite/<code>?server=<address>": an invitation for the sign-in screens.
/// Seconds count from 1 January 1970 UTC and may have a fraction.
struct AppLink {
    enum class Form { Notification, Day, Join, Group, Invite };

    Form form = Form::Day;
    /// The notification id, code or group id; empty for a day.
    QString argument;
    /// The day's moment, or a notification's "start".
    std::optional<QDateTime> moment;
    /// The origin of the "server" item; none when it is missing or not an address.
    std::optional<QUrl> server;
    /// The "account" item of a notification or day link; none when missing or empty.
    std::optional<QString> account;
    /// Whether a notification or day link carries a "server" or an
    /// "account" item at all, also one empty or unreadable: such a link is
    /// its owner's alone, never taken as one of a notifier from before
    /// links named their owner.
    bool owned = false;

    /// What `url` asks for; none for another scheme, an unknown host, a
    /// missing or empty argument, or a day that isn't a number. Reads only
    /// the text: safe for any input.
    static std::optional<AppLink> read(const QUrl& url);
    /// A number of seconds since 1970 as an instant; none for text that isn't
    /// a finite decimal number or lies beyond the years 1–9999.
    static std::optional<QDateTime> seconds(const QString& text);

    friend bool operator==(const AppLink&, const AppLink&) = default;
};
