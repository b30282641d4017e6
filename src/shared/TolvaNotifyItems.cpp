// TolvaNotify: feed items as desktop notifications of their account, and the account's mark of what was shown.
#include "shared/TolvaNotify.h"

#include "base/Defaults.h"
#include "shared/AppProfile.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcItems, "com.tolva.notify.items", QtInfoMsg)

namespace TolvaNotify {

namespace {

    constexpr qsizetype kMostPerCall = 8;
    constexpr qint64 kFreshSeconds = 86400;

    // Made from the item's id alone, so that show can withdraw a notification posted in an earlier
    // run. Posting and withdrawing must both use this.
    QString requestIdentifier(const QString& itemId)
    {
        return u"ov."_s + itemId;
    }

    // An absent value leaves no key at all, which answerCall reads back as a missing id.
    void insertPresent(QVariantMap& map, const QString& key, const std::optional<QString>& value)
    {
        if (value)
            map.insert(key, *value);
    }

} // namespace

// Asking for the key may itself write to the settings, since claim can move a former value.
// Reading the mark without this call could miss one still kept under the former key.
QString shownKey(const Account& account, Defaults& defaults)
{
    return SavedState::claim(SavedState::Setting::NotifiedUpTo, account, defaults);
}

QVariantMap userInfo(const Item& item, const Account& account)
{
    QVariantMap info {
        { u"ovNotification"_s, item.id },
        { u"kind"_s, item.kind },
        { u"server"_s, account.origin.toString() },
        { u"account"_s, account.id },
    };
    insertPresent(info, u"resourceId"_s, item.resourceId);
    insertPresent(info, u"bookingId"_s, item.bookingId);
    insertPresent(info, u"pollId"_s, item.pollId);
    insertPresent(info, u"calendarId"_s, item.calendarId);
    insertPresent(info, u"eventId"_s, item.eventId);
    // Only the fact that the event recurs is passed on, not the series' id; answerCall turns it
    // into the scope "all".
    if (item.recurringEventId)
        info.insert(u"series"_s, true);
    // Seconds since the epoch with the milliseconds as a fraction: 1500 ms is stored as 1.5.
    if (item.start)
        info.insert(u"start"_s, double(item.start->toMSecsSinceEpoch()) / 1000.0);
    return info;
}

NotificationRequest request(const Item& item, const Account& account)
{
    NotificationRequest request;
    request.identifier = requestIdentifier(item.id);
    request.title = item.title;
    request.body = item.body;
    request.defaultSound = true;
    request.userInfo = userInfo(item, account);
    request.categoryIdentifier = category(item.kind);
    // The first id present decides the thread: an item with both a booking and an event is grouped
    // by its booking. With none of the three there is no thread.
    request.threadIdentifier = item.pollId ? item.pollId : item.bookingId ? item.bookingId : item.eventId;
    return request;
}

bool namesAccount(const QVariantMap& userInfo)
{
    return userInfo.value(u"account"_s).typeId() == QMetaType::QString;
}

bool postedFor(const QVariantMap& userInfo, const Account& account, const QString& key)
{
    // Compared as text, in the same form userInfo wrote it.
    const QVariant server = userInfo.value(u"server"_s);
    if (server.typeId() != QMetaType::QString || server.toString() != account.origin.toString())
        return false;
    // One that names no account (posted before notifications named theirs)
    // can't be told apart from another account's of its server.
    const QVariant posted = userInfo.value(u"account"_s);
    if (posted.typeId() != QMetaType::QString)
        return false;
    const QString id = posted.toString();
    // A notification posted as "k:0123456789abcdef" still matches after the account has become
    // "u:7", provided the same key is in use.
    return id == account.id || id == Account::keyIdentity(key);
}

void markShown(const Account& account, Defaults& defaults, Clock& clock)
{
    // Overwrites whatever mark is there, even a later one.
    defaults.set(shownKey(account, defaults), clock.now());
}

void markShown(const Account& account)
{
    markShown(account, AppProfile::defaults());
}

QCoro::Task<int> show(QList<Item> items, Account account)
{
    QCoro::Task<int> showing
        = show(std::move(items), std::move(account), AppProfile::defaults(), NotificationCenter::current());
    co_return co_await std::move(showing);
}

// The list and the account are taken by value so that they outlive each suspension. The settings,
// centre and clock are references and must live until the task is done.
QCoro::Task<int> show(QList<Item> items, Account account, Defaults& defaults, NotificationCenter& center, Clock& clock)
{
    // Taken over the whole list, including items that are read, too old or beyond the limit, so
    // the mark moves past those as well.
    std::optional<QDateTime> newest;
    QStringList settled;
    for (const Item& item : std::as_const(items)) {
        if (!newest || item.createdAt > *newest)
            newest = item.createdAt;
        if (item.readAt || item.actedAt)
            settled.append(requestIdentifier(item.id));
    }
    // Done before the mark is looked at, so settled items are withdrawn even when the account has
    // no mark yet.
    if (!settled.isEmpty()) {
        QCoro::Task<> withdrawing = center.removeDelivered(settled);
        co_await std::move(withdrawing);
    }

    const QString key = shownKey(account, defaults);
    const std::optional<QDateTime> mark = defaults.date(key);
    const QDateTime now = clock.now();
    if (!mark) {
        // The first look at this server: what is there now counts as seen.
        defaults.set(key, newest.value_or(now));
        co_return 0;
    }

    const QDateTime freshSince = now.addSecs(-kFreshSeconds);
    QList<Item> fresh;
    for (const Item& item : std::as_const(items)) {
        // The comparison with the mark is strict: an item created exactly at the mark counts as
        // already shown.
        if (item.createdAt > *mark && !item.readAt && !item.actedAt && item.createdAt > freshSince)
            fresh.append(item);
    }
    // Oldest first, so that the newest are at the end for the cut below and a refusal leaves only
    // items at least as new untried. Items of equal time keep the list's order.
    std::stable_sort(
        fresh.begin(), fresh.end(), [](const Item& a, const Item& b) { return a.createdAt < b.createdAt; });
    // Of 11 fresh items, mid(3) keeps the last 8 and drops the three oldest.
    if (fresh.size() > kMostPerCall)
        fresh = fresh.mid(fresh.size() - kMostPerCall);

    int shown = 0;
    std::optional<QDateTime> refusedAt;
    for (const Item& item : std::as_const(fresh)) {
        QCoro::Task<bool> adding = center.add(request(item, account));
        if (!co_await std::move(adding)) {
            // Stop here, and keep the mark below the refused item so that it
            // and everything newer are tried again next time.
            refusedAt = item.createdAt;
            qCInfo(lcItems) << "Notification refused; trying again on the next reload";
            break;
        }
        ++shown;
    }

    // An item refused at 10:00:00.000 puts the mark at 09:59:59.999, so the strict comparison lets
    // it through next time. An empty list gives none and leaves the mark alone.
    const std::optional<QDateTime> next = refusedAt ? std::optional(refusedAt->addMSecs(-1)) : newest;
    // The mark only moves forward here, so a list whose newest item is older than the mark doesn't
    // bring shown items back.
    if (next && *next > *mark)
        defaults.set(key, *next);
    co_return shown;
}

} // namespace TolvaNotify
