#pragma once

#include "base/Defaults.h"

#include <QString>
#include <QStringList>
#include <QUrl>

/// One account on one server: whose the things saved on this machine are.
/// Two sign-ins of one user on one server are one account, whatever their
/// keys; two users of one server are two.
struct Account {
    /// The server's origin.
    QUrl origin;
    /// "u:<user id>" once the server has said whose the key is, else the
    /// key's own identity, "k:<the first 16 hex digits of the key's
    /// SHA-256>". The key itself is never stored.
    QString id;

    /// The identity of `key`: "k:" and 16 hex digits.
    static QString keyIdentity(const QString& key);
    /// The account of `key` on `origin`: the user the server named for this
    /// key, as remembered in `defaults` (a profile's settings), else the
    /// key's identity.
    static Account of(const QUrl& origin, const QString& key, const Defaults& defaults);
    /// The same, in the running profile's settings.
    static Account of(const QUrl& origin, const QString& key);
    /// Remembers in `defaults` that `key` on `origin` is user `userId`'s;
    /// returns that account.
    static Account remember(const QUrl& origin, const QString& key, qint64 userId, Defaults& defaults);
    /// Forgets in `defaults` what the server said of `key` on `origin`, once
    /// the key itself is forgotten (signed out, or replaced by another
    /// sign-in on that server). The account's saved things stay: a later
    /// key of the same user is named that user again.
    static void forget(const QUrl& origin, const QString& key, Defaults& defaults);

    /// True while the key's identity stands for the account: the server has
    /// not said (or not yet) whose the key is.
    bool byKey() const;

    bool operator==(const Account&) const = default;
};

/// The names of what is saved per account: the outbox file, the offline
/// copy's files in their server's folder, and the settings kept per account.
/// Before accounts, the outbox, the offline copy and the marks of the year
/// read and of the notifications shown were kept per server, and the picked
/// calendars and structures once for the whole profile; what was kept so is
/// taken as its own by the first account to use it, and renamed. So are the
/// files named after a server's former name (`formerServerName`).
namespace SavedState {

/// The part of a file name that names a server: "<host>+<scheme>+<port>",
/// the host in its ASCII form (an international name as "xn--…"), the port
/// the scheme's own when the origin names none; without a host, "+" and the
/// URL's text. Every byte but an ASCII letter, digit, ".", "-" and "_" is
/// "%XX", so no host holds a "+" of its own and two servers never share a
/// name. A name longer than 128 characters is its first 90, "=" and 32 hex
/// digits of its SHA-256, so the files named after it stay within the
/// 255 bytes of a file name.
QString serverName(const QUrl& origin);
/// The part of a file name that named a server before: the percent-encoded
/// host, with "-<scheme>-<port>" unless https on its default port; the URL's
/// text without a host; every "/" as "_". Two servers could share it
/// ("http://localhost:8080" and "https://localhost-http-8080"); it never
/// equals a `serverName`, which always holds a "+".
QString formerServerName(const QUrl& origin);
/// The part of a file name that names an account of its server: its id with
/// ":" as "-" ("u-7", "k-0123456789abcdef").
QString accountName(const QString& accountId);

/// "outbox-<server>@<account>.json"
QString outboxName(const Account& account);
/// The outbox of a server from before accounts: "outbox-<former server>.json"
/// (`formerServerName`).
QString serverOutboxName(const QUrl& origin);
/// What the outbox of `account`, signed in with `key`, may have been named
/// before, in the order they are taken: the account's under the server's former name,
/// the server's from before accounts, then, once the server has named the
/// user, the key's own under the former and the current server name. A file
/// under a former server name may be another server's that shared it: the
/// outbox records its server, and one recorded for another is not taken.
QStringList formerOutboxNames(const Account& account, const QString& key);

/// The start of the names of an account's files in its server's offline
/// copy: "@<account>@". The files of before accounts have none.
QString cachePrefix(const QString& accountId);
/// Whether a file of the offline copy belongs to some account.
bool namesAnAccount(const QString& cacheFileName);

/// The values a profile keeps per account.
enum class Setting {
    /// When the year ahead was last read (per server before).
    YearReadAt,
    /// How far the notifications were shown (per server before).
    NotifiedUpTo,
    /// The calendar new events go to (once per profile before).
    ActiveCalendar,
    /// The calendar imports go to (once per profile before).
    ImportCalendar,
    /// The structure last opened for editing (once per profile before).
    LastStructure,
    /// The structure last picked for the overlay (once per profile before).
    LastPickedStructure,
    /// The display preferences kept with the server, of an account while
    /// another's are the profile's (the profile's own keys hold the current
    /// account's; before accounts, they held the last server's).
    DisplayPrefs,
    /// When the server last answered (per server before).
    SyncedAt,
    /// The booking page last booked from an event (once per profile before).
    LastBookedPage,
    /// The times kept for events made all-day (once per profile before).
    KeptTimes,
    /// The slots page picked in the range panel (once per profile before).
    RangeSlotsPick,
    /// The resources whose bookings are shown (once per profile before).
    ShownBookings,
    /// What the account's commands kept for it while another was shown: the
    /// drafts of refused creations and the failures it is told when shown.
    ShownAgain,
};

/// The text that names an account in the profile's settings: "<origin>#<account id>".
QString accountText(const Account& account);
/// The key of `setting` for `account`: "<name>." + `accountText`.
QString key(Setting setting, const Account& account);
/// Where `setting` was kept before accounts: "<name>.<origin>" or "<name>".
QString formerKey(Setting setting, const QUrl& origin);
/// `key`, once a value `defaults` kept under the former key is moved there
/// (when the account has none yet): it is taken as this account's.
QString claim(Setting setting, const Account& account, Defaults& defaults);
/// Moves every setting of `from` to `to` (a key's identity once the server
/// named its user): a value of `from` replaces one of `to`.
void move(const Account& from, const Account& to, Defaults& defaults);

} // namespace SavedState
