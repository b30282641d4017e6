// AdminAPI: the change feed and the server's Google health.

#include "net/AdminAPI.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Asks the server what has changed since a cursor and how its Google link is doing, and turns both
// answers into client types. The local structs decode the JSON, and the coroutines then copy only
// what callers need into the public types. A failed sync is caught and sorted: a server without a
// change feed gives an empty optional, and other failures are thrown on. An empty health result
// means the link is fine.
struct Gone {
    EventRef ref;

    static Gone decode(const json::Value& value)
    {
        const json::Object object(value);
        return { { object.required<QString>("calendarId"_L1), object.required<QString>("eventId"_L1) } };
    }
};

struct FeedAnswer {
    QList<CalendarEvent> events;
    QList<Gone> gone;
    qint64 cursor = 0;

    static FeedAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        return { object.required<QList<CalendarEvent>>("events"_L1), object.required<QList<Gone>>("gone"_L1),
            object.required<qint64>("cursor"_L1) };
    }
};

struct Problem {
    QString message;

    static Problem decode(const json::Value& value) { return { json::Object(value).required<QString>("message"_L1) }; }
};

struct HealthAnswer {
    bool ok = false;
    std::optional<double> since;
    QList<Problem> problems;

    static HealthAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        return { object.required<bool>("ok"_L1), object.optional<double>("since"_L1),
            object.required<QList<Problem>>("problems"_L1) };
    }
};

// The two ways a server without a change feed answers.
bool meansNoFeed(const std::exception_ptr& failure)
{
    // Rethrowing is how the type behind an exception_ptr is reached. The match rests on the
    // message text, typographic apostrophe included, so rewording those messages changes which
    // failures count as a missing feed.
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.kind() == APIError::Kind::Server
            && (error.message().contains(u"isn’t answering"_s) || error.message().contains(u"answered 404"_s));
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<std::optional<AdminAPI::ChangeFeed>> AdminAPI::sync(qint64 since, QString from, QString to) const
{
    // The copy lives in the coroutine frame, so the client stays usable after a suspension even if
    // the object this was called on is gone.
    const AdminAPI self = *this;
    const Query query { { u"since"_s, QString::number(since) }, { u"from"_s, from }, { u"to"_s, to } };
    std::exception_ptr failure;
    try {
        QCoro::Task<FeedAnswer> reading = self.get<FeedAnswer>(u"sync"_s, query);
        const FeedAnswer answer = co_await std::move(reading);
        QList<EventRef> gone;
        gone.reserve(answer.gone.size());
        for (const Gone& entry : answer.gone)
            gone.append(entry.ref);
        co_return ChangeFeed { answer.events, gone, answer.cursor };
    } catch (...) {
        failure = std::current_exception();
    }
    if (meansNoFeed(failure))
        co_return std::nullopt;
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<GoogleLapse>> AdminAPI::googleHealth() const
{
    const AdminAPI self = *this;
    QCoro::Task<HealthAnswer> reading = self.get<HealthAnswer>(u"google/health"_s);
    const HealthAnswer answer = co_await std::move(reading);
    if (answer.ok)
        co_return std::nullopt;
    // Only the first problem's message is shown; the fixed text stands in when the list is empty.
    GoogleLapse lapse { answer.problems.isEmpty() ? u"Out of step with Google"_s : answer.problems.first().message,
        std::nullopt };
    // The value is milliseconds since the epoch, read as a double; the cast drops a fraction, so
    // 1500.7 becomes 1500, one and a half seconds after the epoch in UTC.
    if (answer.since)
        lapse.since = QDateTime::fromMSecsSinceEpoch(qint64(*answer.since), Qt::UTC);
    co_return lapse;
}
