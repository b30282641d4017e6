// AdminAPI: scheduling polls.

#include "net/AdminAPI.h"

#include "base/IsoDate.h"

using namespace Qt::StringLiterals;

namespace {

// The poll of an answer carries the answer's share address, or none.
struct PollAnswer {
    // Handed out by the methods below as their result, with the share address already moved into
    // it.
    Poll poll;

    // Reads {"poll": {...}, "shareUrl": text}. The address sits beside the poll in the answer, not
    // inside it, so it has to be copied over by hand.
    static PollAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        Poll poll = object.required<Poll>("poll"_L1);
        // Runs after the poll is decoded and overwrites what that left in shareUrl, so an answer
        // without an address clears the field.
        poll.shareUrl = object.optional<QString>("shareUrl"_L1);
        return { std::move(poll) };
    }
};

using PollList = json::Field<QList<Poll>, "polls">;

// The id is escaped as one path segment, but the tail is appended as it stands and has to bring
// its own slash: poll "p1" with "/close" gives "polls/p1/close".
QString pollPath(const QString& poll, const QString& tail = {})
{
    return u"polls/"_s + AdminAPI::segment(poll) + tail;
}

} // namespace

QCoro::Task<QList<Poll>> AdminAPI::polls() const
{
    // A member coroutine keeps only the this pointer, and the caller's AdminAPI may be gone by the
    // time the answer arrives. The copy lives in the coroutine's frame, so the request is made on
    // an object that outlasts the wait.
    const AdminAPI self = *this;
    QCoro::Task<PollList> reading = self.get<PollList>(u"polls"_s);
    const PollList list = co_await std::move(reading);
    co_return list.value;
}

// Works in up to two requests: one makes the poll, and with populate a second fills its times. A
// failure of the first is thrown; a failure of the second is returned inside NewPoll beside the
// poll.
QCoro::Task<AdminAPI::NewPoll> AdminAPI::newPoll(QString title, QString page, std::optional<Length> length,
    bool populate, std::optional<Span> within, std::optional<QList<QDateTime>> options) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"title"_s, title }, { u"page"_s, page } };
    if (length)
        body.insert(u"length"_s, length->json());
    // An absent list leaves the key out, while a list that is present but empty is sent as [].
    if (options) {
        QJsonArray times;
        for (const QDateTime& option : std::as_const(*options))
            times.append(isoText(option));
        body.insert(u"options"_s, times);
    }
    // Depends on the span alone, so suggestions are asked for even when populate is false.
    if (within) {
        body.insert(u"suggest"_s,
            QJsonObject {
                { u"from"_s, isoText(within->start) }, { u"to"_s, isoText(within->end) }, { u"count"_s, 30 } });
    }
    QCoro::Task<PollAnswer> sending = self.send<PollAnswer>(u"POST"_s, u"polls"_s, body);
    const PollAnswer made = co_await std::move(sending);
    if (!populate)
        co_return NewPoll { made.poll, nullptr };

    // The server takes either a span or a plain true here: with a span the times are filled within
    // it, without one the value is just true.
    const QJsonValue fill = within
        ? QJsonValue(QJsonObject { { u"from"_s, isoText(within->start) }, { u"to"_s, isoText(within->end) } })
        : QJsonValue(true);
    std::exception_ptr failure;
    try {
        const QJsonObject body { { u"populate"_s, fill } };
        // The id comes from the first answer, so this request can't be started earlier or
        // alongside it.
        QCoro::Task<Poll> filling = self.changePollTimes(made.poll.id, body);
        const Poll filled = co_await std::move(filling);
        // Leaves the coroutine on success with the poll of the second answer, so the return at the
        // end is reached only after a failure.
        co_return NewPoll { filled, nullptr };
    } catch (...) {
        // The poll exists either way; the caller tells the user its times
        // weren't filled.
        failure = std::current_exception();
    }
    co_return NewPoll { made.poll, failure };
}

// Posts to the same path as newPoll; the quick flag and the start and end pairs under "times" set
// the two apart. An empty list is sent as [].
QCoro::Task<Poll> AdminAPI::newQuickPoll(QString title, QList<Span> times) const
{
    const AdminAPI self = *this;
    QJsonArray list;
    for (const Span& span : std::as_const(times))
        list.append(QJsonObject { { u"start"_s, isoText(span.start) }, { u"end"_s, isoText(span.end) } });
    const QJsonObject body { { u"title"_s, title }, { u"quick"_s, true }, { u"times"_s, list } };
    QCoro::Task<PollAnswer> sending = self.send<PollAnswer>(u"POST"_s, u"polls"_s, body);
    const PollAnswer answer = co_await std::move(sending);
    co_return answer.poll;
}

// The body goes out as given. newPoll uses this with {"populate": ...}, so a change here also
// affects the making of polls.
QCoro::Task<Poll> AdminAPI::changePollTimes(QString poll, QJsonObject body) const
{
    const AdminAPI self = *this;
    QCoro::Task<PollAnswer> sending = self.send<PollAnswer>(u"POST"_s, pollPath(poll, u"/options"_s), body);
    const PollAnswer answer = co_await std::move(sending);
    co_return answer.poll;
}

// Patches the poll itself rather than its options, and returns the poll as the server answers it.
QCoro::Task<Poll> AdminAPI::savePoll(QString poll, QJsonObject body) const
{
    const AdminAPI self = *this;
    QCoro::Task<PollAnswer> sending = self.send<PollAnswer>(u"PATCH"_s, pollPath(poll), body);
    const PollAnswer answer = co_await std::move(sending);
    co_return answer.poll;
}

QCoro::Task<Poll> AdminAPI::finalizePoll(QString poll, QString option) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"optionId"_s, option } };
    QCoro::Task<PollAnswer> sending = self.send<PollAnswer>(u"POST"_s, pollPath(poll, u"/finalize"_s), body);
    const PollAnswer answer = co_await std::move(sending);
    co_return answer.poll;
}

// Sends an empty object and reads no poll back; a caller that shows the poll has to fetch it anew.
QCoro::Task<void> AdminAPI::closePoll(QString poll) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, pollPath(poll, u"/close"_s), QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::reopenPoll(QString poll) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, pollPath(poll, u"/reopen"_s), QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::deletePoll(QString poll) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"DELETE"_s, pollPath(poll), QJsonObject());
    co_await std::move(sending);
}
