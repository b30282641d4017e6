// TolvaNotify: event reminders kept in step with the user's upcoming events.
#include "shared/TolvaNotify.h"

#include "shared/AppProfile.h"

#include "base/SkeletonText.h"
#include "base/TimeText.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TolvaNotify {

namespace {

    // A reminder due 1209600 seconds or more after `now` is left out, so it is only scheduled by a
    // call made closer to its time.
    constexpr qint64 kHorizonSeconds = 14 * 86400;

    // One reminder of one event. An event with several lead times yields several of these, each
    // with its own copy of the event, so a request can be built from it alone.
    struct PlannedReminder {
        QString identifier;
        QDateTime fireDate;
        ReminderEvent event;
        qint64 minutes = 0;
    };

    // Works out which reminders should exist from the arguments alone, without asking the
    // notification center. The result is sorted soonest first, holds no identifier twice and has
    // at most `reminderLimit` entries.
    QList<PlannedReminder> plan(const QList<ReminderEvent>& events, const QDateTime& now, const QString& prefix)
    {
        const QDateTime horizon = now.addSecs(kHorizonSeconds);
        QList<PlannedReminder> planned;
        QSet<QString> identifiers;
        for (const ReminderEvent& event : events) {
            if (event.response == u"declined"_s || !event.reminders)
                continue;
            // Kept per event, so a lead time listed twice counts once while other events may still
            // use the same one.
            QSet<qint64> seen;
            for (const qint64 minutes : *event.reminders) {
                if (seen.contains(minutes))
                    continue;
                seen.insert(minutes);
                // Lead times count back from the start: a 10:00 event with 15 minutes fires at
                // 09:45, and with 0 at 10:00 itself.
                const QDateTime fireDate = event.start.addSecs(-minutes * 60);
                // Both ends are excluded: a reminder due exactly at `now` is dropped as past, and
                // one exactly at the horizon as too far off.
                if (fireDate <= now || fireDate >= horizon)
                    continue;
                const QString identifier = reminderIdentifier(prefix, event, minutes);
                // Different events can still produce one identifier, for example two without an
                // event id that share calendar, title and start. The first in the input wins,
                // since the scheduling below tells requests apart by identifier.
                if (identifiers.contains(identifier))
                    continue;
                identifiers.insert(identifier);
                planned.append(PlannedReminder { identifier, fireDate, event, minutes });
            }
        }
        // Sorting has to come before the cut, which would otherwise drop reminders that are due
        // soon. The stable sort keeps input order for equal fire times, so the same input leaves
        // the same reminders after the cut.
        std::stable_sort(planned.begin(), planned.end(),
            [](const PlannedReminder& a, const PlannedReminder& b) { return a.fireDate < b.fireDate; });
        if (planned.size() > reminderLimit)
            planned.resize(reminderLimit);
        return planned;
    }

    // Builds the whole request from the reminder and the account. `scheduleReminders` compares the
    // result with what is pending, so anything put in here that varies between runs for an
    // unchanged event would cause a needless replacement.
    NotificationRequest reminderRequest(const PlannedReminder& reminder, const std::optional<Account>& account)
    {
        NotificationRequest request;
        request.identifier = reminder.identifier;
        request.title = reminder.event.title;
        request.body = reminderBody(reminder.event, reminder.minutes);
        request.defaultSound = true;
        request.categoryIdentifier = reminderCategory;
        request.threadIdentifier = u"reminders"_s;
        // The start is stored as seconds with a fraction, so 1500 ms becomes 1.5. An event without
        // an id stores an empty string, and the key is still present.
        request.userInfo = QVariantMap {
            { u"start"_s, double(reminder.event.start.toMSecsSinceEpoch()) / 1000.0 },
            { u"calendarId"_s, reminder.event.calendarId },
            { u"eventId"_s, reminder.event.eventId.value_or(QString()) },
        };
        // Whose event it is: a click shows it only while that account is signed in.
        if (account) {
            request.userInfo.insert(u"server"_s, account->origin.toString());
            request.userInfo.insert(u"account"_s, account->id);
        }
        // The wall-clock moment in the user's calendar, to the second.
        const QDateTime local = reminder.fireDate.toLocalTime();
        request.trigger = QDateTime(
            local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()), Qt::LocalTime);
        return request;
    }

    // The full weekday, the day and the abbreviated month, ordered and
    // punctuated as the locale does: "Friday, May 3", "Freitag, 3. Mai".
    QString weekdayDayMonth(const QDate& date, const QLocale& locale)
    {
        return skeletonText(date.startOfDay(), "EEEEdMMM", locale);
    }

    // The suffix is plain English: 1 gives "In 1 minute" and 5 gives "In 5 minutes".
    QString plural(qint64 count, const QString& unit)
    {
        return u"In "_s + QString::number(count) + u' ' + unit + (count == 1 ? QString() : u"s"_s);
    }

    // Picks the wording by lead time: 0 gives "Now", 45 "In 45 minutes", 120 "In 2 hours" and 90
    // "In 1h 30m". From 1440 minutes (a full day) on it names the weekday of the start instead.
    QString timedLead(const ReminderEvent& event, qint64 minutes, const QLocale& locale)
    {
        if (minutes == 0)
            return u"Now"_s;
        if (minutes >= 1 && minutes <= 59)
            return plural(minutes, u"minute"_s);
        if (minutes >= 60 && minutes <= 1439) {
            if (minutes % 60 == 0)
                return plural(minutes / 60, u"hour"_s);
            return u"In "_s + QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60) + u'm';
        }
        return locale.dayName(event.start.toLocalTime().date().dayOfWeek(), QLocale::LongFormat);
    }

    // Picks out the identifiers to clear by their beginning, so notifications of another kind are
    // left alone.
    QStringList withPrefix(const QList<NotificationRequest>& requests, const QString& prefix)
    {
        QStringList identifiers;
        for (const NotificationRequest& request : requests) {
            if (request.identifier.startsWith(prefix))
                identifiers.append(request.identifier);
        }
        return identifiers;
    }

} // namespace

// Without a profile the prefix is "ov.reminder."; a profile called "work" gives
// "ov.profile-work.reminder.". Neither form begins with the other, so clearing the reminders of
// the plain prefix leaves those of a profile in place.
QString reminderPrefix(const std::optional<QString>& profile)
{
    if (!profile)
        return u"ov.reminder."_s;
    return u"ov.profile-"_s + *profile + u".reminder."_s;
}

// Computed on the first call and kept for the life of the process, so a profile name that changes
// later has no effect here.
QString reminderPrefix()
{
    static const QString prefix = reminderPrefix(AppProfile::name());
    return prefix;
}

// Joins calendar, event, start and lead time, as in "ov.reminder.c1|e7|1700000000|15". Moving an
// event changes its identifier, so the old reminder turns stale and a new one is added. A new
// title keeps the identifier when the event has an id; without one the title is part of it.
QString reminderIdentifier(const QString& prefix, const ReminderEvent& event, qint64 minutes)
{
    // Whole seconds, truncated toward zero also before 1970.
    const qint64 startSeconds = event.start.toMSecsSinceEpoch() / 1000;
    return prefix + event.calendarId + u'|' + event.eventId.value_or(event.title) + u'|' + QString::number(startSeconds)
        + u'|' + QString::number(minutes);
}

// All-day events are worded by calendar days, timed ones by the lead time followed by the time
// span.
QString reminderBody(const ReminderEvent& event, qint64 minutes)
{
    const QLocale locale;
    if (event.allDay) {
        // Worded from the day the reminder fires, so that one shown the
        // evening before says "Tomorrow".
        const QDate day = event.start.toLocalTime().date();
        // An all-day event on May 3 with 360 minutes fires on May 2 at 18:00, one day ahead, hence
        // "Tomorrow". With 0 minutes it fires on the day itself, and with 2880 it is two days
        // ahead and gets the written date.
        const QDate firesOn = event.start.addSecs(-minutes * 60).toLocalTime().date();
        const qint64 daysAhead = firesOn.daysTo(day);
        if (daysAhead == 0)
            return u"Today"_s;
        if (daysAhead == 1)
            return u"Tomorrow"_s;
        return weekdayDayMonth(day, locale);
    }
    return timedLead(event, minutes, locale) + u" \u00B7 "_s + timeSpanText(event.start, event.end);
}

// Brings the pending requests in line with the plan by removing and adding just the differences.
// The task keeps its own copies of the other arguments but only refers to `center`, which must
// outlive it.
QCoro::Task<int> scheduleReminders(QList<ReminderEvent> events, QDateTime now, NotificationCenter& center,
    QString prefix, std::optional<Account> account)
{
    const QList<PlannedReminder> kept = plan(events, now, prefix);

    QCoro::Task<QList<NotificationRequest>> listing = center.pendingRequests();
    const QList<NotificationRequest> listed = co_await std::move(listing);
    QList<NotificationRequest> ours;
    QHash<QString, NotificationRequest> pending;
    for (const NotificationRequest& request : listed) {
        // Requests with another prefix never reach `ours`, so they can't be removed as stale. If
        // an identifier is listed twice, the first entry is the one compared.
        if (request.identifier.startsWith(prefix) && !pending.contains(request.identifier)) {
            ours.append(request);
            pending.insert(request.identifier, request);
        }
    }

    QList<NotificationRequest> wanted;
    QSet<QString> wantedIds;
    for (const PlannedReminder& reminder : kept) {
        wanted.append(reminderRequest(reminder, account));
        wantedIds.insert(reminder.identifier);
    }

    // Stale: no longer wanted, or wanted with other content (a new title,
    // end or wording under the same identifier), which must be replaced.
    QStringList stale;
    for (const NotificationRequest& request : std::as_const(ours)) {
        if (!wantedIds.contains(request.identifier))
            stale.append(request.identifier);
    }
    QList<NotificationRequest> toAdd;
    for (const NotificationRequest& request : std::as_const(wanted)) {
        // A pending request equal to the wanted one goes into neither list and stays untouched, so
        // a second run with unchanged input removes and adds nothing.
        const auto found = pending.constFind(request.identifier);
        if (found == pending.cend()) {
            toAdd.append(request);
        } else if (!(*found == request)) {
            stale.append(request.identifier);
            toAdd.append(request);
        }
    }
    // The removal is awaited before anything is added. A replaced reminder has the same identifier
    // as its old version, so a removal that ran later could take the new one away.
    if (!stale.isEmpty()) {
        QCoro::Task<> removing = center.removePending(stale);
        co_await std::move(removing);
    }
    for (const NotificationRequest& request : std::as_const(toAdd)) {
        QCoro::Task<bool> adding = center.add(request);
        co_await std::move(adding);
    }
    // Counts the planned reminders, including those that were already pending, not just the ones
    // added now.
    co_return int(kept.size());
}

// Without an account the requests carry no "server" or "account" entry.
QCoro::Task<int> scheduleReminders(
    QList<ReminderEvent> events, QDateTime now, NotificationCenter& center, QString prefix)
{
    // Named: GCC 12 destroys a temporary inside the await twice.
    const std::optional<Account> none;
    QCoro::Task<int> scheduling = scheduleReminders(std::move(events), std::move(now), center, std::move(prefix), none);
    co_return co_await std::move(scheduling);
}

QCoro::Task<int> scheduleReminders(
    QList<ReminderEvent> events, QDateTime now, NotificationCenter& center, Account account)
{
    const std::optional<Account> whose = std::move(account);
    QCoro::Task<int> scheduling = scheduleReminders(std::move(events), std::move(now), center, reminderPrefix(), whose);
    co_return co_await std::move(scheduling);
}

QCoro::Task<int> scheduleReminders(QList<ReminderEvent> events, QDateTime now, NotificationCenter& center)
{
    QCoro::Task<int> scheduling = scheduleReminders(std::move(events), std::move(now), center, reminderPrefix());
    co_return co_await std::move(scheduling);
}

// Lists what is pending first, because removal works by exact identifiers and not by prefix.
QCoro::Task<> clearReminders(NotificationCenter& center, QString prefix)
{
    QCoro::Task<QList<NotificationRequest>> listing = center.pendingRequests();
    const QList<NotificationRequest> listed = co_await std::move(listing);
    const QStringList identifiers = withPrefix(listed, prefix);
    QCoro::Task<> removing = center.removePending(identifiers);
    co_await std::move(removing);
}

QCoro::Task<> clearReminders(NotificationCenter& center)
{
    QCoro::Task<> clearing = clearReminders(center, reminderPrefix());
    co_await std::move(clearing);
}

} // namespace TolvaNotify
