/*
 * Decodes a notification and derives what a list shows of it: the answers on offer, the outcome's
 * wording, an icon name and a short age. `decode` stores `kind` and `outcome` as plain text, and
 * the methods interpret them at each call, so unknown words survive decoding and meet a fallback
 * later. Nothing derived is stored in the record: a change to `actedAt` or `outcome` shows at the
 * next call. The only state that changes between calls is the cache of day texts behind `ago`.
 */
#include "records/AppNotification.h"

#include "base/SkeletonText.h"
#include "records/Hashing.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// An id that is present but empty counts as missing, so no answer is offered without something to
// address.
bool notificationIdPresent(const std::optional<QString>& id)
{
    return id && !id->isEmpty();
}

// The day-and-month texts already worded, by instant, for the locale they
// were worded in: a list words the same notifications at every update, and
// finding the local day of an instant costs more than the lookup.
QString notificationDayText(const QDateTime& instant)
{
    struct Kept {
        QLocale locale;
        QHash<qint64, QString> texts;
    };
    // One cache per thread, so lookups and inserts need no lock.
    thread_local Kept kept;
    const QLocale locale;
    // The key holds no locale, so a changed default locale empties the cache. The size limit
    // bounds memory; as it is tested before the insert, at most 4097 texts are held.
    if (!(kept.locale == locale) || kept.texts.size() > 4096)
        kept = Kept { locale, {} };
    // The instant alone is the key: two date-times written with different UTC offsets but meaning
    // the same moment share one entry.
    const qint64 key = instant.toMSecsSinceEpoch();
    if (const auto found = kept.texts.constFind(key); found != kept.texts.constEnd())
        return *found;
    const QString text = skeletonText(instant, "dMMM", locale, QTimeZone::systemTimeZone());
    kept.texts.insert(key, text);
    return text;
}

} // namespace

AppNotification AppNotification::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .kind = object.required<QString>("kind"_L1),
        .title = object.required<QString>("title"_L1),
        .body = object.optional<QString>("body"_L1),
        .workspaceId = object.optional<QString>("workspaceId"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
        .bookingId = object.optional<QString>("bookingId"_L1),
        .memberId = object.optional<QString>("memberId"_L1),
        .pollId = object.optional<QString>("pollId"_L1),
        .calendarId = object.optional<QString>("calendarId"_L1),
        .eventId = object.optional<QString>("eventId"_L1),
        .recurringEventId = object.optional<QString>("recurringEventId"_L1),
        .start = object.optional<QDateTime>("start"_L1),
        .end = object.optional<QDateTime>("end"_L1),
        .createdAt = object.required<QDateTime>("createdAt"_L1),
        .readAt = object.optional<QDateTime>("readAt"_L1),
        .actedAt = object.optional<QDateTime>("actedAt"_L1),
        .outcome = object.optional<QString>("outcome"_L1),
    };
}

QList<NotificationAnswer> AppNotification::answers() const
{
    if (actedAt)
        return {};
    // The same ids the server call of each answer needs, so every answer
    // offered can be sent.
    if (kind == u"booking.requested"_s && notificationIdPresent(resourceId) && notificationIdPresent(bookingId))
        return { NotificationAnswer::Approve, NotificationAnswer::Decline };
    // Needs only `bookingId`: without a `resourceId` this kind still offers Confirm and Decline,
    // where "booking.requested" would offer nothing.
    if (kind == u"booking.pending"_s && notificationIdPresent(bookingId))
        return { NotificationAnswer::Confirm, NotificationAnswer::Decline };
    if (kind == u"event.invited"_s && notificationIdPresent(calendarId) && notificationIdPresent(eventId))
        return { NotificationAnswer::Yes, NotificationAnswer::Maybe, NotificationAnswer::No };
    // Kinds that take no answer and known kinds lacking an id both end here.
    return {};
}

std::optional<QString> AppNotification::outcomeText() const
{
    if (!outcome)
        return std::nullopt;
    static const QHash<QString, QString> words {
        { u"approved"_s, u"Approved"_s },
        { u"declined"_s, u"Declined"_s },
        { u"accepted"_s, u"Going"_s },
        { u"tentative"_s, u"Maybe"_s },
        { u"confirmed"_s, u"Confirmed"_s },
        { u"cancelled"_s, u"Cancelled"_s },
    };
    // The match is exact, case included: "tentative" gives "Maybe", but "Tentative" misses the
    // table and stays "Tentative".
    if (const auto found = words.constFind(*outcome); found != words.constEnd())
        return *found;
    // An empty outcome gives an empty text, not none. It must return before `at(0)` below, which
    // needs at least one character.
    if (outcome->isEmpty())
        return QString();
    QString text = *outcome;
    // A first character outside the basic plane is two code units: both go up together.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

QString AppNotification::iconName() const
{
    static const QHash<QString, QString> icons {
        { u"booking.requested"_s, u"hand-waving"_s },
        { u"booking.pending"_s, u"hourglass"_s },
        { u"event.invited"_s, u"envelope-simple"_s },
        { u"invite.accepted"_s, u"user-plus"_s },
        { u"booking.pencilled"_s, u"pencil-simple"_s },
        { u"booking.created"_s, u"calendar-check"_s },
        { u"booking.changed"_s, u"arrows-clockwise"_s },
        { u"booking.cancelled"_s, u"calendar-x"_s },
    };
    // Any kind not in the table gets the bell, so a kind the server adds later still has an icon.
    return icons.value(kind, u"bell"_s);
}

QString AppNotification::ago(const QDateTime& now) const
{
    const double seconds = double(createdAt.msecsTo(now)) / 1000.0;
    // A `createdAt` later than `now`, as when two clocks disagree, gives a negative age and also
    // reads "now".
    if (seconds < 60)
        return u"now"_s;
    // Units are cut off, not rounded: 3599 s is 59.98 minutes and reads "59m", while 3600 s goes
    // on to "1h".
    if (seconds < 3600)
        return QString::number(qint64(seconds / 60)) + u'm';
    if (seconds < 86400)
        return QString::number(qint64(seconds / 3600)) + u'h';
    if (seconds < 604800)
        return QString::number(qint64(seconds / 86400)) + u'd';
    // Reached from seven full days on: 604799 s still reads "6d", 604800 s gives the date.
    return notificationDayText(createdAt);
}

size_t qHash(const AppNotification& n, size_t seed) noexcept
{
    // `readAt`, `actedAt` and `outcome` count as well, so a copy with one of them changed is a
    // different key from the one stored before.
    return records::hashFields(seed, n.id, n.kind, n.title, n.body, n.workspaceId, n.resourceId, n.bookingId,
        n.memberId, n.pollId, n.calendarId, n.eventId, n.recurringEventId, n.start, n.end, n.createdAt, n.readAt,
        n.actedAt, n.outcome);
}
