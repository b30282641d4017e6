// AdminAPI: the overview, the Google, iCloud and Zoom connections, access,
// the server's software, the brand and the instance's invitations.

#include "net/AdminAPI.h"

#include "base/SlashText.h"

using namespace Qt::StringLiterals;

namespace {

using CalendarList = json::Field<QList<CalendarInfo>, "calendars">;

using EmailList = json::Field<QList<AccessEmail>, "emails">;

// Both connect requests answer in this shape. The address stays plain text here because the
// callers differ on one that can't be parsed: googleConnectURL throws, zoomConnect returns
// nothing.
struct UrlAnswer {
    QString url;

    static UrlAnswer decode(const json::Value& value) { return { json::Object(value).required<QString>("url"_L1) }; }
};

// An answer without "isAdmin" reads as false, so the right has to be stated by the server to
// count.
struct AdminAnswer {
    bool isAdmin = false;

    static AdminAnswer decode(const json::Value& value)
    {
        return { json::Object(value).optional<bool>("isAdmin"_L1).value_or(false) };
    }
};

using InviteList = json::Field<QList<InviteCode>, "invites">;

using InviteAnswer = json::Field<InviteCode, "invite">;

std::optional<QUrl> parsedUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

// Each structure's object by id, when "sites" is a list of objects.
AdminAPI::RawStructures rawStructures(const QByteArray& bytes)
{
    const json::Document document(bytes);
    AdminAPI::RawStructures raw;
    // An answer of another shape gives an empty map, not an error.
    if (!document.root().isObject())
        return raw;
    const json::Object root(document.root());
    root.with("sites"_L1, [&raw](const json::Value& sites) {
        if (!sites.isArray())
            return;
        // The list is walked twice so that the map is filled for the whole list or not at all:
        // [{"id":"a"}, 3] gives an empty map, not one holding just "a".
        bool allObjects = true;
        sites.forEachElement([&allObjects](const json::Value& site) { allObjects = allObjects && site.isObject(); });
        if (!allObjects)
            return;
        sites.forEachElement([&raw](const json::Value& site) {
            const json::Object object(site);
            // A site whose id isn't text, such as 7, is left out alone; the others still go in.
            if (const std::optional<QString> id = object.with("id"_L1, [](const json::Value& value) {
                    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
                }))
                raw.insert(*id, object.raw());
        });
    });
    return raw;
}

} // namespace

AdminAPI::ZoomStatus AdminAPI::ZoomStatus::decode(const json::Value& value)
{
    const json::Object object(value);
    // Filled by position, so this order must match the order of the struct's fields. Swapping the
    // two bools would still compile.
    return {
        object.required<bool>("configured"_L1),
        object.required<bool>("connected"_L1),
        object.optional<QString>("email"_L1),
    };
}

QCoro::Task<Overview> AdminAPI::overview() const
{
    // The coroutine may resume after the object it was called on is gone. The copy lives in the
    // coroutine's own frame, so what follows a co_await must use `self`, not `this`. The same
    // holds for the other coroutines here.
    const AdminAPI self = *this;
    QCoro::Task<Overview> reading = self.get<Overview>(u"overview"_s);
    co_return co_await std::move(reading);
}

// One request serves both halves: the typed overview and each structure's JSON.
QCoro::Task<AdminAPI::OverviewWithRaw> AdminAPI::overviewWithRaw() const
{
    const AdminAPI self = *this;
    // Kept for offline reading only once it reads as an overview, as `get`.
    QCoro::Task<Read<Overview>> reading = readAs<Overview>(self, u"overview"_s, {});
    Read<Overview> read = co_await std::move(reading);
    // Parsed from the very bytes the overview was decoded from, so the two can't describe
    // different answers.
    RawStructures raw = rawStructures(read.bytes);
    co_return OverviewWithRaw { std::move(read.value), std::move(raw) };
}

QCoro::Task<QList<CalendarInfo>> AdminAPI::calendars() const
{
    const AdminAPI self = *this;
    QCoro::Task<CalendarList> reading = self.get<CalendarList>(u"google/calendars"_s);
    const CalendarList list = co_await std::move(reading);
    co_return list.value;
}

// The texts are taken by value for the same reason `self` is copied: a reference could dangle once
// the coroutine is suspended. The answer has the shape calendars() reads, so the caller gets the
// list without asking again.
QCoro::Task<QList<CalendarInfo>> AdminAPI::changeCalendar(
    QString calendarId, std::optional<QString> name, std::optional<QString> color) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"calendarId"_s, calendarId } };
    json::insertIfPresent(body, u"name"_s, name);
    json::insertIfPresent(body, u"color"_s, color);
    QCoro::Task<CalendarList> sending = self.send<CalendarList>(u"PATCH"_s, u"google/calendars"_s, body);
    const CalendarList list = co_await std::move(sending);
    co_return list.value;
}

QCoro::Task<GoogleStatus> AdminAPI::googleStatus() const
{
    const AdminAPI self = *this;
    QCoro::Task<GoogleStatus> reading = self.get<GoogleStatus>(u"google"_s);
    co_return co_await std::move(reading);
}

// The object goes out as given, with no key added or checked, so the caller is answerable for its
// contents.
QCoro::Task<void> AdminAPI::saveGoogleSettings(QJsonObject settings) const
{
    const AdminAPI self = *this;
    // The untyped send waits for the answer and drops its bytes. Success brings no value; a
    // failure comes out of the co_await as an exception.
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"google/settings"_s, settings);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::setDisabledCalendars(QStringList ids) const
{
    const AdminAPI self = *this;
    // The list is sent whole, not as a difference from an earlier one. No ids still sends the key,
    // as "ids": [].
    const QJsonObject body { { u"ids"_s, QJsonArray::fromStringList(ids) } };
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"google/disabled-calendars"_s, body);
    co_await std::move(sending);
}

QCoro::Task<GoogleStatus> AdminAPI::createGoogleCalendars() const
{
    const AdminAPI self = *this;
    QCoro::Task<GoogleStatus> sending = self.send<GoogleStatus>(u"POST"_s, u"google/create-calendars"_s, QJsonObject());
    co_return co_await std::move(sending);
}

// The caller always gets a parsed address or an exception. An answer that decodes but holds an
// unusable address counts as an error here, unlike in zoomConnect.
QCoro::Task<QUrl> AdminAPI::googleConnectURL() const
{
    const AdminAPI self = *this;
    QCoro::Task<UrlAnswer> sending = self.send<UrlAnswer>(u"POST"_s, u"google/connect"_s, QJsonObject());
    const UrlAnswer answer = co_await std::move(sending);
    const std::optional<QUrl> url = parsedUrl(answer.url);
    if (!url)
        throw APIError::notOrvanta();
    co_return *url;
}

QCoro::Task<ICloudStatus> AdminAPI::icloudStatus() const
{
    const AdminAPI self = *this;
    QCoro::Task<ICloudStatus> reading = self.get<ICloudStatus>(u"icloud"_s);
    co_return co_await std::move(reading);
}

QCoro::Task<ICloudStatus> AdminAPI::connectICloud(QString username, QString password) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"username"_s, username }, { u"password"_s, password } };
    QCoro::Task<ICloudStatus> sending = self.send<ICloudStatus>(u"POST"_s, u"icloud"_s, body);
    co_return co_await std::move(sending);
}

// Unlike the other deletions, this one reads its answer: the status after the change comes back
// with it.
QCoro::Task<ICloudStatus> AdminAPI::disconnectICloud() const
{
    const AdminAPI self = *this;
    QCoro::Task<ICloudStatus> sending = self.send<ICloudStatus>(u"DELETE"_s, u"icloud"_s, QJsonObject());
    co_return co_await std::move(sending);
}

QCoro::Task<AdminAPI::ZoomStatus> AdminAPI::zoomStatus() const
{
    const AdminAPI self = *this;
    QCoro::Task<ZoomStatus> reading = self.get<ZoomStatus>(u"zoom/status"_s);
    co_return co_await std::move(reading);
}

// Empty when the answer's address is blank or malformed, so the caller must check before opening
// it. A missing "url" is still a decoding error.
QCoro::Task<std::optional<QUrl>> AdminAPI::zoomConnect() const
{
    const AdminAPI self = *this;
    QCoro::Task<UrlAnswer> sending = self.send<UrlAnswer>(u"POST"_s, u"zoom/connect"_s, QJsonObject());
    const UrlAnswer answer = co_await std::move(sending);
    co_return parsedUrl(answer.url);
}

QCoro::Task<QList<AccessEmail>> AdminAPI::access() const
{
    const AdminAPI self = *this;
    QCoro::Task<EmailList> reading = self.get<EmailList>(u"access"_s);
    const EmailList list = co_await std::move(reading);
    co_return list.value;
}

// Takes the complete list, since the body holds these addresses and nothing on what to add or
// remove. An empty list goes out as "emails": [].
QCoro::Task<void> AdminAPI::setAccessEmails(QStringList emails) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"emails"_s, QJsonArray::fromStringList(emails) } };
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"access"_s, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::signOutEveryone() const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"access/sign-out-everyone"_s, QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<SystemInfo> AdminAPI::system() const
{
    const AdminAPI self = *this;
    QCoro::Task<SystemInfo> reading = self.get<SystemInfo>(u"system"_s);
    co_return co_await std::move(reading);
}

// Returns once the request is answered, without saying what was found, because the answer's body
// is dropped.
QCoro::Task<void> AdminAPI::checkForUpdate() const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"system/updates/check"_s, QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::installUpdate() const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"system/updates/install"_s, QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::saveBrand(QString name, QString email, QString phone) const
{
    const AdminAPI self = *this;
    // All three keys are in every body; an empty text goes out as "", not as a missing key.
    const QJsonObject body { { u"name"_s, name }, { u"contactEmail"_s, email }, { u"contactPhone"_s, phone } };
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"brand"_s, body);
    co_await std::move(sending);
}

// False covers both a plain no and an answer without the field. A failed request throws, so it is
// not mistaken for a no.
QCoro::Task<bool> AdminAPI::isInstanceAdmin() const
{
    const AdminAPI self = *this;
    QCoro::Task<AdminAnswer> reading = self.get<AdminAnswer>(u"me"_s);
    const AdminAnswer answer = co_await std::move(reading);
    co_return answer.isAdmin;
}

QCoro::Task<QList<InviteCode>> AdminAPI::inviteCodes() const
{
    const AdminAPI self = *this;
    QCoro::Task<InviteList> reading = self.get<InviteList>(u"instance/invites"_s);
    const InviteList list = co_await std::move(reading);
    co_return list.value;
}

QCoro::Task<InviteCode> AdminAPI::createInviteCode(std::optional<QString> note) const
{
    const AdminAPI self = *this;
    // Without a note the key is still sent, as null; an empty note goes out as "".
    const QJsonObject body { { u"note"_s, note ? QJsonValue(*note) : QJsonValue(QJsonValue::Null) } };
    QCoro::Task<InviteAnswer> sending = self.send<InviteAnswer>(u"POST"_s, u"instance/invites"_s, body);
    const InviteAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<void> AdminAPI::revokeInviteCode(QString code) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"DELETE"_s, u"instance/invites/"_s + segment(code), QJsonObject());
    co_await std::move(sending);
}

// Makes no request. A link that came with the invitation wins; otherwise one is built on the
// server's own address.
QString AdminAPI::inviteLink(const InviteCode& invite) const
{
    if (invite.link)
        return *invite.link;
    QUrl address = origin;
    // The end slashes go first because the next part brings its own: "/app/" becomes
    // "/app/invite/…", not "/app//invite/…".
    const QString path = trimmedSlashes(origin.path(), SlashEnds::End);
    // The mode matters for percent escapes. setPath's default would take "%2F" as plain text and
    // write "%252F"; the tolerant mode keeps it as an escape.
    address.setPath(path + u"/invite/"_s + segment(invite.code), QUrl::TolerantMode);
    // Fully encoded, so letters outside ASCII leave as escapes and the link is plain ASCII for
    // pasting anywhere.
    return address.toString(QUrl::FullyEncoded);
}
