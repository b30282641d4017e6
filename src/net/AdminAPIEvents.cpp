// AdminAPI: events of a day range (with the offline merge), one event's
// detail and repeat rule, adding, changing and deleting events.

#include "net/AdminAPI.h"

#include "base/Clock.h"
#include "base/IsoDate.h"
#include "base/Perf.h"
#include "net/OffThread.h"
#include "net/OfflineCache.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kWeekEvents = u"week-events"_s;
const QString kCalendarEvents = u"calendar-events"_s;

using EventList = json::Field<QList<CalendarEvent>, "events">;

struct RepeatAnswer {
    QStringList recurrence;

    static RepeatAnswer decode(const json::Value& value)
    {
        return { json::Object(value).optional<QStringList>("recurrence"_L1).value_or(QStringList()) };
    }
};

struct MadeAnswer {
    std::optional<EventRef> event;

    static MadeAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        return { object.with("event"_L1, [](const json::Value& event) -> std::optional<EventRef> {
            if (event.isNull())
                return std::nullopt;
            const json::Object made(event);
            return EventRef { made.required<QString>("calendarId"_L1), made.required<QString>("eventId"_L1) };
        }) };
    }
};

AdminAPI::Query refQuery(const EventRef& event)
{
    return { { u"calendarId"_s, event.calendarId }, { u"eventId"_s, event.eventId } };
}

// A JSON value as plain text, for the timing log.
QString plainText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

// One event across kept answers: its calendar, its id (or title when it has
// none) and its start. The texts are shared with the event, not copied.
struct EventKey {
    QString calendarId;
    QString idOrTitle;
    qint64 startMs = 0;

    explicit EventKey(const CalendarEvent& event)
        : calendarId(event.calendarId)
        , idOrTitle(event.eventId.value_or(event.title))
        , startMs(event.start.toMSecsSinceEpoch())
    {
    }

    friend bool operator==(const EventKey&, const EventKey&) = default;
    friend size_t qHash(const EventKey& key, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, key.calendarId, key.idOrTitle, key.startMs);
    }
};

// The last merge of the kept answers, reused once while no kept copy has
// changed: a start that can't reach the server merges its window twice, for
// the kept copy it shows first and as its load's fallback.
struct KeptMerge {
    QString dir;
    QString account;
    qint64 fromMs = 0;
    qint64 toMs = 0;
    quint64 generation = 0;
    QList<CalendarEvent> events;
};

QMutex keptMergeMutex;
std::optional<KeptMerge> lastKeptMerge;

void forgetKeptMerge()
{
    const QMutexLocker lock(&keptMergeMutex);
    lastKeptMerge.reset();
}

// Every answer of `origin` kept for `account` merged for [from, to). Safe
// from any thread.
QList<CalendarEvent> mergedKept(const QUrl& origin, const QString& account, const QDateTime& from, const QDateTime& to)
{
    const OfflineCache& cache = OfflineCache::of(origin);
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    const std::optional<quint64> before = OfflineCache::generation();
    {
        const QMutexLocker lock(&keptMergeMutex);
        // Reused once: the pair of reads it is kept for.
        if (before && lastKeptMerge && lastKeptMerge->generation == *before && lastKeptMerge->dir == cache.dir()
            && lastKeptMerge->account == account && lastKeptMerge->fromMs == fromMs && lastKeptMerge->toMs == toMs)
            return std::exchange(lastKeptMerge, std::nullopt)->events;
    }
    QList<CalendarEvent> merged = AdminAPI::mergeEvents(cache.all(account, kWeekEvents), from, to);
    // Kept only when no cache wrote while the answers were read.
    const std::optional<quint64> after = OfflineCache::generation();
    const QMutexLocker lock(&keptMergeMutex);
    if (before && after == before)
        lastKeptMerge = KeptMerge { cache.dir(), account, fromMs, toMs, *before, merged };
    else
        lastKeptMerge.reset();
    return merged;
}

// The events a kept-only client reads for a query: the answer kept for the
// query itself, else (unless the read must hear the server) every kept
// answer merged for the range. Safe from any thread.
QList<CalendarEvent> readKeptEvents(const QUrl& origin, const QString& account, const AdminAPI::Query& query,
    const QDateTime& from, const QDateTime& to, bool serverOnly)
{
    if (const std::optional<QByteArray> kept = OfflineCache::of(origin).kept(account, kWeekEvents, query))
        return AdminAPI::decode<EventList>(*kept).value;
    if (serverOnly)
        throw NetworkError(NetworkError::Code::NotConnectedToInternet, u"Only the offline copy is read."_s);
    return mergedKept(origin, account, from, to);
}

} // namespace

QDateTime AdminAPI::day(const QString& text)
{
    const QDate date = QLocale::c().toDate(text, u"yyyy-MM-dd"_s);
    if (!date.isValid())
        return Clock::shared().now();
    return date.startOfDay(QTimeZone::systemTimeZone()).toUTC();
}

QList<CalendarEvent> AdminAPI::mergeEvents(const QList<QByteArray>& answers, const QDateTime& from, const QDateTime& to)
{
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    QList<CalendarEvent> merged;
    QSet<EventKey> seen;
    for (const QByteArray& bytes : answers) {
        QList<CalendarEvent> events;
        try {
            events = decode<EventList>(bytes).value;
        } catch (const json::DecodeError&) {
            continue; // a damaged kept answer costs only itself
        }
        for (CalendarEvent& event : events) {
            if (event.end.toMSecsSinceEpoch() <= fromMs || event.start.toMSecsSinceEpoch() >= toMs)
                continue;
            const qsizetype before = seen.size();
            seen.insert(EventKey(event));
            if (seen.size() != before)
                merged.append(std::move(event));
        }
    }
    return merged;
}

QCoro::Task<QList<CalendarEvent>> AdminAPI::events(QString from, QString to) const
{
    const AdminAPI self = *this;
    const Query query { { u"from"_s, from }, { u"to"_s, to }, { u"all"_s, u"1"_s } };
    if (self.keptOnly) {
        // The kept copy is read and decoded on the thread pool while this
        // thread goes on.
        if (self.gate)
            self.gate->check();
        QFuture<QList<CalendarEvent>> read = self.keptEvents(from, to);
        QList<CalendarEvent> kept = co_await read;
        if (self.gate)
            self.gate->check();
        co_return kept;
    }
    std::exception_ptr failure;
    try {
        // The answer (thousands of events for a load window) is decoded on
        // the thread pool, and kept once it decodes, as every read's is.
        bool answered = false;
        const KeepIf afterDecoding = [&answered](const QByteArray&) {
            answered = true;
            return false;
        };
        const QString get = u"GET"_s;
        QCoro::Task<QByteArray> reading = perform(self, get, kWeekEvents, query, std::nullopt, true, afterDecoding);
        const QByteArray bytes = co_await std::move(reading);
        QFuture<QList<CalendarEvent>> decoding
            = offThread<QList<CalendarEvent>>([bytes] { return decode<EventList>(bytes).value; });
        QList<CalendarEvent> events = co_await decoding;
        if (self.gate)
            self.gate->check();
        if (answered) {
            OfflineCache::of(self.origin).keep(self.account(), kWeekEvents, query, bytes);
            // The server answered: a merge of the kept copy is of no more use.
            forgetKeptMerge();
        }
        co_return events;
    } catch (...) {
        failure = std::current_exception();
    }
    // A server-only read must hear the server: kept answers never stand in.
    if (!unreachable(failure) || self.serverOnly)
        std::rethrow_exception(failure);
    const QUrl origin = self.origin;
    const QString account = self.account();
    const QDateTime lo = day(from);
    const QDateTime hi = day(to);
    QFuture<QList<CalendarEvent>> merge
        = offThread<QList<CalendarEvent>>([origin, account, lo, hi] { return mergedKept(origin, account, lo, hi); });
    QList<CalendarEvent> merged = co_await merge;
    if (self.gate)
        self.gate->check();
    co_return merged;
}

QFuture<QList<CalendarEvent>> AdminAPI::keptEvents(QString from, QString to) const
{
    const QUrl origin = this->origin;
    const QString account = this->account();
    const Query query { { u"from"_s, from }, { u"to"_s, to }, { u"all"_s, u"1"_s } };
    const QDateTime lo = day(from);
    const QDateTime hi = day(to);
    const bool mustHearServer = serverOnly;
    // Made here, so the worker only finds it.
    OfflineCache::of(origin);
    return offThread<QList<CalendarEvent>>([origin, account, query, lo, hi, mustHearServer] {
        return readKeptEvents(origin, account, query, lo, hi, mustHearServer);
    });
}

QCoro::Task<EventDetail> AdminAPI::eventDetail(EventRef event) const
{
    const AdminAPI self = *this;
    QCoro::Task<EventDetail> reading = self.get<EventDetail>(u"calendar-events/detail"_s, refQuery(event));
    co_return co_await std::move(reading);
}

QCoro::Task<QStringList> AdminAPI::eventRepeat(EventRef event) const
{
    const AdminAPI self = *this;
    QCoro::Task<RepeatAnswer> reading = self.get<RepeatAnswer>(u"calendar-events/repeat"_s, refQuery(event));
    const RepeatAnswer answer = co_await std::move(reading);
    co_return answer.recurrence;
}

QCoro::Task<std::optional<EventRef>> AdminAPI::addEvent(QString calendarId, QString title, QDateTime start,
    QDateTime end, std::optional<QStringList> recurrence, QJsonObject props, bool notify) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"calendarId"_s, calendarId }, { u"title"_s, title }, { u"start"_s, isoText(start) },
        { u"end"_s, isoText(end) } };
    if (recurrence && !recurrence->isEmpty())
        body.insert(u"recurrence"_s, QJsonArray::fromStringList(*recurrence));
    if (!props.isEmpty())
        body.insert(u"props"_s, props);
    if (notify)
        body.insert(u"notify"_s, true);

    // Titles and places are the user's own: they stay out of the default log.
    QStringList names = props.keys();
    std::sort(names.begin(), names.end());
    const QJsonValue resource = props.value(u"resource"_s);
    qCDebug(lcPerf).noquote() << u"event made: “"_s + title + u"” props "_s + names.join(u',') + u" location “"_s
            + plainText(props.value(u"location"_s)) + u"” resource "_s
            + (props.contains(u"resource"_s) ? plainText(resource) : u"-"_s);

    QCoro::Task<QByteArray> sending = self.request(u"POST"_s, kCalendarEvents, {}, bodyBytes(body), true);
    const QByteArray bytes = co_await std::move(sending);
    std::optional<EventRef> made;
    try {
        made = decode<MadeAnswer>(bytes).event;
    } catch (const json::DecodeError&) {
        made = std::nullopt; // the event exists; only its reference is unknown
    }
    Perf::note(u"event made as "_s + (made ? made->eventId.left(8) : u"?"_s));
    co_return made;
}

QCoro::Task<void> AdminAPI::changeEvent(EventRef event, std::optional<QString> title, std::optional<QDateTime> start,
    std::optional<QDateTime> end, std::optional<QStringList> recurrence, QJsonObject props,
    std::optional<RepeatScope> scope, bool notify) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"calendarId"_s, event.calendarId }, { u"eventId"_s, event.eventId } };
    json::insertIfPresent(body, u"title"_s, title);
    if (start)
        body.insert(u"start"_s, isoText(*start));
    if (end)
        body.insert(u"end"_s, isoText(*end));
    if (recurrence)
        body.insert(u"recurrence"_s, QJsonArray::fromStringList(*recurrence));
    if (!props.isEmpty())
        body.insert(u"props"_s, props);
    if (scope)
        body.insert(u"scope"_s, toString(*scope));
    if (notify)
        body.insert(u"notify"_s, true);
    QCoro::Task<void> sending = self.send(u"PATCH"_s, kCalendarEvents, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::deleteEvent(EventRef event, std::optional<RepeatScope> scope) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"calendarId"_s, event.calendarId }, { u"eventId"_s, event.eventId } };
    if (scope)
        body.insert(u"scope"_s, toString(*scope));
    QCoro::Task<void> sending = self.send(u"DELETE"_s, kCalendarEvents, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::forgetCalendarReads() const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"cache/invalidate"_s, QJsonObject());
    co_await std::move(sending);
}
