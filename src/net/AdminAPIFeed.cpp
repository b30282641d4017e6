// AdminAPI: the change feed and the server's Google health.

#include "net/AdminAPI.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

struct FeedAnswer {
    QList<CalendarEvent> events;
    QList<EventRef> gone;
    qint64 cursor = 0;

    static EventRef decodeGone(const json::Value& value)
    {
        const json::Object object(value);
        return { object.required<QString>("calendarId"_L1), object.required<QString>("eventId"_L1) };
    }

    static FeedAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        FeedAnswer answer;
        answer.events = object.required<QList<CalendarEvent>>("events"_L1);
        object.with("gone"_L1, [&](const json::Value& gone) {
            if (gone.isNull())
                gone.failType("a list");
            gone.forEachElement([&](const json::Value& entry) { answer.gone.append(decodeGone(entry)); });
        });
        answer.cursor = object.required<qint64>("cursor"_L1);
        return answer;
    }
};

struct HealthAnswer {
    bool ok = false;
    std::optional<double> since;
    std::optional<QString> firstProblem;

    static HealthAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        HealthAnswer answer;
        answer.ok = object.required<bool>("ok"_L1);
        answer.since = object.optional<double>("since"_L1);
        object.with("problems"_L1, [&](const json::Value& problems) {
            if (problems.isNull())
                problems.failType("a list");
            problems.forEachElement([&](const json::Value& problem) {
                const QString message = json::Object(problem).required<QString>("message"_L1);
                if (!answer.firstProblem)
                    answer.firstProblem = message;
            });
        });
        return answer;
    }
};

// The two ways a server without a change feed answers.
bool meansNoFeed(const std::exception_ptr& failure)
{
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
    const AdminAPI self = *this;
    const Query query { { u"since"_s, QString::number(since) }, { u"from"_s, from }, { u"to"_s, to } };
    std::exception_ptr failure;
    try {
        const FeedAnswer answer = co_await self.get<FeedAnswer>(u"sync"_s, query);
        co_return ChangeFeed { answer.events, answer.gone, answer.cursor };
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
    const HealthAnswer answer = co_await self.get<HealthAnswer>(u"google/health"_s);
    if (answer.ok)
        co_return std::nullopt;
    GoogleLapse lapse { answer.firstProblem.value_or(u"Out of step with Google"_s), std::nullopt };
    if (answer.since)
        lapse.since = QDateTime::fromMSecsSinceEpoch(qint64(*answer.since), Qt::UTC);
    co_return lapse;
}
