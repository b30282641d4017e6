// AdminAPI: workspaces and resources, a resource's availability and
// bookings, and the members and invites of a workspace or resource.

#include "net/AdminAPI.h"

#include "base/IsoDate.h"

using namespace Qt::StringLiterals;

namespace {

using WorkspaceList = json::Field<QList<Workspace>, "workspaces">;
using WorkspaceAnswer = json::Field<Workspace, "workspace">;
using ResourceAnswer = json::Field<Resource, "resource">;
using BookingList = json::Field<QList<ResourceBooking>, "bookings">;
using BookingAnswer = json::Field<ResourceBooking, "booking">;
using MemberList = json::Field<QList<Member>, "members">;
using InviteList = json::Field<QList<Invite>, "invites">;
using InviteAnswer = json::Field<Invite, "invite">;
using MemberAnswer = json::Field<Member, "member">;

// The answer to joining, {"workspace": {"id": ..., "name": ...}, "alreadyMember": flag}. join
// passes both fields on as its public result.
struct JoinAnswer {
    QString name;
    bool alreadyMember = false;

    static JoinAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        // Reads the nested object in place, so that errors within it are raised while the
        // workspace key is being read.
        const QString name = object.with("workspace"_L1, [](const json::Value& workspace) {
            // A null is refused with a message that says an object was expected, before its fields
            // are asked for.
            if (workspace.isNull())
                workspace.failType("an object");
            const json::Object fields(workspace);
            // The id is read for its check alone and then dropped: a workspace without one isn't
            // accepted as an answer.
            fields.required<QString>("id"_L1);
            return fields.required<QString>("name"_L1);
        });
        // A missing flag means the user is new to the workspace.
        return { name, object.optional<bool>("alreadyMember"_L1).value_or(false) };
    }
};

QString workspacePath(const QString& id)
{
    return u"workspaces/"_s + AdminAPI::segment(id);
}

QString resourcePath(const QString& id)
{
    return u"resources/"_s + AdminAPI::segment(id);
}

// Takes the booking first, though the resource comes first in the path: booking "b1" of resource
// "r1" gives "resources/r1/bookings/b1". Both are plain strings, so the compiler won't notice a
// swap.
QString bookingPath(const QString& booking, const QString& resource)
{
    return resourcePath(resource) + u"/bookings/"_s + AdminAPI::segment(booking);
}

// Leaves the key out when there is no value, which isn't the same as sending null. An empty string
// is a value and is sent.
void insertGiven(QJsonObject& body, const QString& key, const std::optional<QString>& value)
{
    if (value)
        body.insert(key, *value);
}

// The two ends go into the query as given; neither their form nor their order is checked here.
AdminAPI::Query dayRange(const QString& from, const QString& to)
{
    return { { u"from"_s, from }, { u"to"_s, to } };
}

} // namespace

// ---- Workspaces and resources ----

QCoro::Task<QList<Workspace>> AdminAPI::workspaces() const
{
    const AdminAPI self = *this;
    QCoro::Task<WorkspaceList> reading = self.get<WorkspaceList>(u"workspaces"_s);
    const WorkspaceList list = co_await std::move(reading);
    co_return list.value;
}

// Either the server makes the calendars or the caller names them. The address and colour are sent
// only when given.
QCoro::Task<Workspace> AdminAPI::createWorkspace(QString name, std::optional<QString> address,
    std::optional<QString> color, bool makeCalendars, std::optional<QString> availabilityCalendarId,
    std::optional<QString> bookingsCalendarId) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"name"_s, name }, { u"createCalendars"_s, makeCalendars } };
    insertGiven(body, u"address"_s, address);
    insertGiven(body, u"color"_s, color);
    // With makeCalendars set, ids passed in are ignored. Without it both keys are always in the
    // body, so insertGiven, which would leave an absent one out, doesn't fit here.
    if (!makeCalendars) {
        // Named calendars, or null for none: the server is told either way.
        body.insert(u"availabilityCalendarId"_s,
            availabilityCalendarId ? QJsonValue(*availabilityCalendarId) : QJsonValue(QJsonValue::Null));
        body.insert(u"bookingsCalendarId"_s,
            bookingsCalendarId ? QJsonValue(*bookingsCalendarId) : QJsonValue(QJsonValue::Null));
    }
    QCoro::Task<WorkspaceAnswer> sending = self.send<WorkspaceAnswer>(u"POST"_s, u"workspaces"_s, body);
    const WorkspaceAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

// Returns nothing, unlike patchResource: a caller that shows the workspace has to read it again.
QCoro::Task<void> AdminAPI::patchWorkspace(QString id, QJsonObject changes) const
{
    const AdminAPI self = *this;
    const QString path = workspacePath(id);
    QCoro::Task<void> sending = self.send(u"PATCH"_s, path, changes);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::deleteWorkspace(QString id, bool calendars) const
{
    const AdminAPI self = *this;
    const QString path = workspacePath(id);
    // Whether the calendars go too is told in the query, as deleteCalendars=1. For false the
    // parameter is left out.
    const Query query = calendars ? Query { { u"deleteCalendars"_s, u"1"_s } } : Query();
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject(), query);
    co_await std::move(sending);
}

// A resource is made under its workspace, but from then on it is addressed by its own id through
// resourcePath.
QCoro::Task<Resource> AdminAPI::createResource(
    QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color) const
{
    const AdminAPI self = *this;
    const QString path = workspacePath(workspaceId) + u"/resources"_s;
    QJsonObject body { { u"name"_s, name } };
    // An absent event name or colour is left for the server to settle, where createStructure fills
    // in the name itself.
    insertGiven(body, u"eventName"_s, eventName);
    insertGiven(body, u"color"_s, color);
    QCoro::Task<ResourceAnswer> sending = self.send<ResourceAnswer>(u"POST"_s, path, body);
    const ResourceAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

// Gives back the resource from the answer, so the caller can replace its own copy without another
// request.
QCoro::Task<Resource> AdminAPI::patchResource(QString id, QJsonObject changes) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(id);
    QCoro::Task<ResourceAnswer> sending = self.send<ResourceAnswer>(u"PATCH"_s, path, changes);
    const ResourceAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<void> AdminAPI::deleteResource(QString id) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(id);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}

// Both the role and regenerate go out on each call, so a change of role has to say whether the
// code is to be renewed.
QCoro::Task<Resource> AdminAPI::setShareCode(QString resource, MemberRole role, bool regenerate) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(resource) + u"/share-code"_s;
    const QJsonObject body { { u"role"_s, memberRole::rawValue(role) }, { u"regenerate"_s, regenerate } };
    QCoro::Task<ResourceAnswer> sending = self.send<ResourceAnswer>(u"PUT"_s, path, body);
    const ResourceAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<Resource> AdminAPI::removeShareCode(QString resource) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(resource) + u"/share-code"_s;
    // This deletion does read an answer: the resource as it stands without its code.
    QCoro::Task<ResourceAnswer> sending = self.send<ResourceAnswer>(u"DELETE"_s, path, QJsonObject());
    const ResourceAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

// ---- Resource availability and bookings ----

QCoro::Task<ResourceAvailability> AdminAPI::resourceAvailability(QString id, QString from, QString to) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(id) + u"/availability"_s;
    const Query query = dayRange(from, to);
    // The answer is the availability itself with no key around it, so there is no wrapper to
    // unpack as there is for the bookings.
    QCoro::Task<ResourceAvailability> reading = self.get<ResourceAvailability>(path, query);
    co_return co_await std::move(reading);
}

// Covers the same kind of range as resourceAvailability, and is read separately.
QCoro::Task<QList<ResourceBooking>> AdminAPI::resourceBookings(QString id, QString from, QString to) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(id) + u"/bookings"_s;
    const Query query = dayRange(from, to);
    QCoro::Task<BookingList> reading = self.get<BookingList>(path, query);
    const BookingList list = co_await std::move(reading);
    co_return list.value;
}

// The times go out as ISO text. Whether the end follows the start or the span is free isn't
// checked here, so the server's refusal is what a caller has to expect.
QCoro::Task<ResourceBooking> AdminAPI::bookResource(QString id, QDateTime start, QDateTime end,
    std::optional<QString> who, std::optional<BookingState> state, std::optional<QString> notes) const
{
    const AdminAPI self = *this;
    const QString path = resourcePath(id) + u"/bookings"_s;
    QJsonObject body { { u"start"_s, isoText(start) }, { u"end"_s, isoText(end) } };
    insertGiven(body, u"who"_s, who);
    // The state is an enum and is turned into text first, so it can't go through insertGiven.
    if (state)
        body.insert(u"state"_s, toString(*state));
    insertGiven(body, u"notes"_s, notes);
    QCoro::Task<BookingAnswer> sending = self.send<BookingAnswer>(u"POST"_s, path, body);
    const BookingAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<ResourceBooking> AdminAPI::patchResourceBooking(QString id, QString resource, QJsonObject changes) const
{
    const AdminAPI self = *this;
    // The booking's id comes first in this method and in bookingPath alike; deleteResourceBooking
    // keeps the same order.
    const QString path = bookingPath(id, resource);
    QCoro::Task<BookingAnswer> sending = self.send<BookingAnswer>(u"PATCH"_s, path, changes);
    const BookingAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<void> AdminAPI::deleteResourceBooking(QString id, QString resource) const
{
    const AdminAPI self = *this;
    const QString path = bookingPath(id, resource);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}

// ---- Members and invites ----

QCoro::Task<Membership> AdminAPI::membership(QString workspace, std::optional<QString> resource) const
{
    const AdminAPI self = *this;
    // With a resource the members are that resource's own, otherwise the workspace's. The invites
    // have one list for the whole workspace and are narrowed down at the end.
    const QString membersPath
        = resource ? resourcePath(*resource) + u"/members"_s : workspacePath(workspace) + u"/members"_s;
    const QString invitesPath = workspacePath(workspace) + u"/invites"_s;
    // The invite list can be stopped alone when the members fail; a caller's
    // own handle stops both, so it is kept when there is one.
    std::shared_ptr<Cancel> stopInvites = self.cancel ? nullptr : Cancel::make();
    const AdminAPI inviteAPI = stopInvites ? self.cancelledBy(stopInvites) : self;
    // Both requests are under way before either is awaited.
    QCoro::Task<MemberList> members = self.get<MemberList>(membersPath);
    // A QCoro task starts running when it is called, not when it is awaited, so the two requests
    // overlap instead of adding up their waiting times.
    QCoro::Task<InviteList> invites = inviteAPI.get<InviteList>(invitesPath);

    // Stays empty when the members fail; the failure is kept beside it.
    std::optional<MemberList> memberList;
    std::exception_ptr membersFailure;
    try {
        memberList.emplace(co_await std::move(members));
    } catch (...) {
        // C++ allows no co_await inside a catch block, so the failure is stored and the invite
        // request is dealt with further down.
        membersFailure = std::current_exception();
    }
    // Has to come before the invites are awaited, or that wait would last for an answer nobody
    // uses. Under a caller's own handle the invite request runs to its end instead.
    if (membersFailure && stopInvites)
        stopInvites->cancel();
    QList<Invite> inviteList;
    try {
        // Awaited even after a failure of the members, so the request is over before this
        // coroutine ends. Any failure, including the stop above, leaves the list empty.
        inviteList = (co_await std::move(invites)).value;
    } catch (...) {
        // A server without an invite list still has members.
    }
    // Thrown only now that both requests are finished. Past this point memberList is known to hold
    // a value.
    if (membersFailure)
        std::rethrow_exception(membersFailure);

    Membership result { memberList->value, {} };
    // Keeps the invites that belong to what was asked for: for resource "r1" those with the
    // resourceId "r1", and without a resource none that names one.
    for (const Invite& invite : std::as_const(inviteList))
        if (invite.resourceId == resource)
            result.invites.append(invite);
    co_return result;
}

// Posted to the workspace even when it is for a resource, which is then named in the body as
// resourceId. membership filters on the same field.
QCoro::Task<Invite> AdminAPI::invite(
    QString workspace, std::optional<QString> resource, std::optional<QString> email, MemberRole role) const
{
    const AdminAPI self = *this;
    const QString path = workspacePath(workspace) + u"/invites"_s;
    QJsonObject body { { u"role"_s, memberRole::rawValue(role) } };
    insertGiven(body, u"resourceId"_s, resource);
    // An invite can be made without an email; the key is then missing from the body.
    insertGiven(body, u"email"_s, email);
    QCoro::Task<InviteAnswer> sending = self.send<InviteAnswer>(u"POST"_s, path, body);
    const InviteAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

// Like invite, it uses the workspace's path and names a resource in the body, while membership
// reads a resource's members from the resource's own path.
QCoro::Task<Member> AdminAPI::addMember(
    QString workspace, std::optional<QString> resource, QString login, MemberRole role) const
{
    const AdminAPI self = *this;
    const QString path = workspacePath(workspace) + u"/members"_s;
    QJsonObject body { { u"login"_s, login }, { u"role"_s, memberRole::rawValue(role) } };
    insertGiven(body, u"resourceId"_s, resource);
    QCoro::Task<MemberAnswer> sending = self.send<MemberAnswer>(u"POST"_s, path, body);
    const MemberAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

// The invite goes in the body, not in the path, so it isn't escaped as a segment. No workspace id
// is needed: the answer tells which one was joined.
QCoro::Task<AdminAPI::Joined> AdminAPI::join(QString invite) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"invite"_s, invite } };
    QCoro::Task<JoinAnswer> sending = self.send<JoinAnswer>(u"POST"_s, u"workspaces/join"_s, body);
    const JoinAnswer answer = co_await std::move(sending);
    co_return Joined { answer.name, answer.alreadyMember };
}

QCoro::Task<void> AdminAPI::cancelInvite(QString id) const
{
    const AdminAPI self = *this;
    // Invites and members are addressed by their own ids once they exist, without the workspace
    // they were made in.
    const QString path = u"invites/"_s + segment(id);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}

// The role comes before the member's id, the same way round as in setPermissions.
QCoro::Task<void> AdminAPI::setRole(MemberRole role, QString member) const
{
    const AdminAPI self = *this;
    const QString path = u"members/"_s + segment(member);
    const QJsonObject body { { u"role"_s, memberRole::rawValue(role) } };
    QCoro::Task<void> sending = self.send(u"PATCH"_s, path, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::setPermissions(QList<MemberPermission> permissions, QString member) const
{
    const AdminAPI self = *this;
    const QString path = u"members/"_s + segment(member);
    // The whole list is sent, not the differences, so the caller has to include the permissions
    // that are to stay. An empty list is sent as [].
    QJsonArray raw;
    for (MemberPermission permission : std::as_const(permissions))
        raw.append(memberPermission::rawValue(permission));
    const QJsonObject body { { u"permissions"_s, raw } };
    QCoro::Task<void> sending = self.send(u"PATCH"_s, path, body);
    co_await std::move(sending);
}

// One path serves members of workspaces and of resources; the id alone tells the server which
// membership ends.
QCoro::Task<void> AdminAPI::removeMember(QString id) const
{
    const AdminAPI self = *this;
    const QString path = u"members/"_s + segment(id);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}
