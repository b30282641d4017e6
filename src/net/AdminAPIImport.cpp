// AdminAPI: calendar files (preview, import), invitation answers and the
// server's calendar subscriptions. The server reads the files; the client
// sends their text and identifiers and decodes what comes back. None of these
// paths writes calendars in the transport's sense: they go through while the
// Google link has lapsed, as the server's contract has it.

#include "net/AdminAPI.h"

#include "net/OffThread.h"

#include <QCoroFuture>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A POST whose body holds a whole calendar file (megabytes, for a large one):
// the body is written and the answer read away from the UI thread, which
// only waits.
template <typename T> QCoro::Task<T> postLarge(AdminAPI api, QString path, QJsonObject body)
{
    QFuture<QByteArray> written = offThread<QByteArray>([body] { return AdminAPI::bodyBytes(body); });
    const QByteArray bytes = co_await written;
    const QString post = u"POST"_s;
    const AdminAPI::Query none;
    QCoro::Task<QByteArray> sending = api.request(post, path, none, bytes, true);
    const QByteArray answer = co_await std::move(sending);
    // An empty answer reads as the empty object, as every sent request's does.
    QFuture<T> read
        = offThread<T>([answer] { return AdminAPI::decode<T>(answer.isEmpty() ? QByteArrayLiteral("{}") : answer); });
    co_return co_await read;
}

using SubscriptionList = json::Field<QList<CalendarSubscription>, "subscriptions">;

const QString kSubscriptions = u"calendar-subscriptions"_s;

} // namespace

AdminAPI::InvitationReply AdminAPI::InvitationReply::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .to = object.required<QString>("to"_L1),
        .ics = object.required<QString>("ics"_L1),
    };
}

AdminAPI::InvitationAnswer AdminAPI::InvitationAnswer::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .answered = object.required<QString>("answered"_L1),
        .reply = object.optional<InvitationReply>("reply"_L1),
    };
}

QCoro::Task<IcsPreview> AdminAPI::readIcs(QString ics) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"ics"_s, ics } };
    QCoro::Task<IcsPreview> sending = postLarge<IcsPreview>(self, u"calendar-import/read"_s, body);
    co_return co_await std::move(sending);
}

QCoro::Task<ImportResult> AdminAPI::importIcs(QString ics, QString calendarId) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"ics"_s, ics }, { u"calendarId"_s, calendarId } };
    QCoro::Task<ImportResult> sending = postLarge<ImportResult>(self, u"calendar-import"_s, body);
    co_return co_await std::move(sending);
}

QCoro::Task<AdminAPI::InvitationAnswer> AdminAPI::answerInvite(
    QString ics, QString response, std::optional<QString> calendarId) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"ics"_s, ics }, { u"response"_s, response } };
    json::insertIfPresent(body, u"calendarId"_s, calendarId);
    QCoro::Task<InvitationAnswer> sending = postLarge<InvitationAnswer>(self, u"calendar-import/invite"_s, body);
    co_return co_await std::move(sending);
}

QCoro::Task<QList<CalendarSubscription>> AdminAPI::subscriptions() const
{
    const AdminAPI self = *this;
    QCoro::Task<SubscriptionList> reading = self.get<SubscriptionList>(kSubscriptions);
    const SubscriptionList list = co_await std::move(reading);
    co_return list.value;
}

QCoro::Task<void> AdminAPI::subscribe(QString url, QString calendarId) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"url"_s, url }, { u"calendarId"_s, calendarId } };
    QCoro::Task<void> sending = self.send(u"POST"_s, kSubscriptions, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::moveSubscription(QString id, QString calendarId) const
{
    const AdminAPI self = *this;
    const QString path = kSubscriptions + u'/' + segment(id);
    const QJsonObject body { { u"calendarId"_s, calendarId } };
    QCoro::Task<void> sending = self.send(u"PATCH"_s, path, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::refreshSubscription(QString id) const
{
    const AdminAPI self = *this;
    const QString path = kSubscriptions + u'/' + segment(id) + u"/refresh"_s;
    QCoro::Task<void> sending = self.send(u"POST"_s, path, QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::unsubscribe(QString id) const
{
    const AdminAPI self = *this;
    const QString path = kSubscriptions + u'/' + segment(id);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}
