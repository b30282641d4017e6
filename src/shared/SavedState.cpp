// SavedState: whose the saved things are, and the names they are saved under.
#include "shared/SavedState.h"

#include "shared/AppProfile.h"

#include <QCryptographicHash>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kUserPrefix = u"u:"_s;
const QString kKeyPrefix = u"k:"_s;
const QString kAccountOf = u"accountOf."_s;

/// The longest server part of a file name kept whole: an outbox's name, with
/// the account, a writer's temporary suffix or the suffix of a file set
/// aside, stays well within the 255 bytes a file name may hold.
constexpr qsizetype kMaxServerName = 128;
/// What a longer one keeps of itself before its digest.
constexpr qsizetype kKeptOfLongName = 90;

/// `text` with every byte of its UTF-8 but an ASCII letter, digit, ".", "-"
/// and "_" as "%XX": no "+", "=", "@", "/" or "%" of its own is left.
QString fileNameEscaped(const QString& text)
{
    const QByteArray escaped = text.toUtf8().toPercentEncoding({}, "~");
    return QString::fromLatin1(escaped);
}

struct SettingName {
    SavedState::Setting setting;
    QString name;
    /// Kept per server before accounts, else once for the profile.
    bool perServer;
};

const std::array<SettingName, 13>& settingNames()
{
    static const std::array<SettingName, 13> names { {
        { SavedState::Setting::YearReadAt, u"yearReadAt"_s, true },
        { SavedState::Setting::NotifiedUpTo, u"notifiedUpTo"_s, true },
        { SavedState::Setting::ActiveCalendar, u"activeCalendar"_s, false },
        { SavedState::Setting::ImportCalendar, u"importCalendar"_s, false },
        { SavedState::Setting::LastStructure, u"lastStructure"_s, false },
        { SavedState::Setting::LastPickedStructure, u"lastPickedStructure"_s, false },
        { SavedState::Setting::DisplayPrefs, u"displayPrefs"_s, false },
        { SavedState::Setting::SyncedAt, u"syncedAt"_s, true },
        { SavedState::Setting::LastBookedPage, u"lastBookedPage"_s, false },
        { SavedState::Setting::KeptTimes, u"keptTimes"_s, false },
        { SavedState::Setting::RangeSlotsPick, u"rangeSlotsPick"_s, false },
        { SavedState::Setting::ShownBookings, u"shownBookings"_s, false },
        { SavedState::Setting::ShownAgain, u"shownAgain"_s, false },
    } };
    return names;
}

const SettingName& nameOf(SavedState::Setting setting)
{
    for (const SettingName& name : settingNames())
        if (name.setting == setting)
            return name;
    return settingNames().front();
}

/// Where the server's answer for a key is remembered.
QString rememberedKey(const QUrl& origin, const QString& keyIdentity)
{
    return kAccountOf + origin.toString() + u'#' + keyIdentity;
}

} // namespace

QString Account::keyIdentity(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return kKeyPrefix + QString::fromLatin1(digest.toHex().left(16));
}

Account Account::of(const QUrl& origin, const QString& key, const Defaults& defaults)
{
    const QString identity = keyIdentity(key);
    const std::optional<QString> user = defaults.string(rememberedKey(origin, identity));
    if (user && user->startsWith(kUserPrefix) && user->size() > kUserPrefix.size())
        return Account { origin, *user };
    return Account { origin, identity };
}

Account Account::of(const QUrl& origin, const QString& key)
{
    return of(origin, key, AppProfile::defaults());
}

Account Account::remember(const QUrl& origin, const QString& key, qint64 userId, Defaults& defaults)
{
    Account account { origin, kUserPrefix + QString::number(userId) };
    defaults.set(rememberedKey(origin, keyIdentity(key)), account.id);
    return account;
}

void Account::forget(const QUrl& origin, const QString& key, Defaults& defaults)
{
    defaults.remove(rememberedKey(origin, keyIdentity(key)));
}

bool Account::byKey() const
{
    return !id.startsWith(kUserPrefix);
}

namespace SavedState {

QString serverName(const QUrl& origin)
{
    const QString host = origin.host(QUrl::FullyEncoded);
    QString name;
    if (host.isEmpty()) {
        name = u'+' + fileNameEscaped(origin.toString(QUrl::FullyEncoded));
    } else {
        const QString scheme = origin.scheme().toLower();
        const int port = origin.port(scheme == u"https"_s ? 443 : 80);
        name = fileNameEscaped(host) + u'+' + fileNameEscaped(scheme) + u'+' + QString::number(port);
    }
    if (name.size() <= kMaxServerName)
        return name;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return name.left(kKeptOfLongName) + u'=' + QString::fromLatin1(digest.toHex().left(32));
}

QString formerServerName(const QUrl& origin)
{
    QString name = origin.host(QUrl::FullyEncoded);
    if (name.isEmpty()) {
        name = origin.toString();
    } else {
        const QString scheme = origin.scheme().toLower();
        const bool defaultHttps = scheme == u"https"_s && (origin.port() == -1 || origin.port() == 443);
        if (!defaultHttps) {
            const int port = origin.port(scheme == u"https"_s ? 443 : 80);
            name += u'-' + scheme + u'-' + QString::number(port);
        }
    }
    name.replace(u'/', u'_');
    return name;
}

QString accountName(const QString& accountId)
{
    QString name = accountId;
    name.replace(u':', u'-');
    name.replace(u'/', u'_');
    return name;
}

QString outboxName(const Account& account)
{
    return u"outbox-"_s + serverName(account.origin) + u'@' + accountName(account.id) + u".json"_s;
}

QString serverOutboxName(const QUrl& origin)
{
    return u"outbox-"_s + formerServerName(origin) + u".json"_s;
}

QStringList formerOutboxNames(const Account& account, const QString& key)
{
    const QString former = formerServerName(account.origin);
    const QString keyAccount = accountName(Account::keyIdentity(key));
    QStringList names { u"outbox-"_s + former + u'@' + accountName(account.id) + u".json"_s,
        serverOutboxName(account.origin) };
    if (!account.byKey()) {
        names.append(u"outbox-"_s + former + u'@' + keyAccount + u".json"_s);
        names.append(outboxName(Account { account.origin, Account::keyIdentity(key) }));
    }
    names.removeAll(outboxName(account));
    names.removeDuplicates();
    return names;
}

QString cachePrefix(const QString& accountId)
{
    return u'@' + accountName(accountId) + u'@';
}

bool namesAnAccount(const QString& cacheFileName)
{
    return cacheFileName.startsWith(u'@');
}

QString accountText(const Account& account)
{
    return account.origin.toString() + u'#' + account.id;
}

QString key(Setting setting, const Account& account)
{
    return nameOf(setting).name + u'.' + accountText(account);
}

QString formerKey(Setting setting, const QUrl& origin)
{
    const SettingName& name = nameOf(setting);
    return name.perServer ? name.name + u'.' + origin.toString() : name.name;
}

QString claim(Setting setting, const Account& account, Defaults& defaults)
{
    const QString own = key(setting, account);
    if (defaults.contains(own))
        return own;
    const QString former = formerKey(setting, account.origin);
    if (defaults.contains(former)) {
        defaults.set(own, defaults.value(former));
        defaults.remove(former);
    }
    return own;
}

void move(const Account& from, const Account& to, Defaults& defaults)
{
    if (from == to)
        return;
    for (const SettingName& name : settingNames()) {
        const QString source = key(name.setting, from);
        if (!defaults.contains(source))
            continue;
        defaults.set(key(name.setting, to), defaults.value(source));
        defaults.remove(source);
    }
}

} // namespace SavedState
