// WorkspaceServer: the workspace, resource, booking and membership endpoints of the test server.

#include "fakeserver/WorkspaceServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Root shared by the routes below. segments() cuts it off, so index 0 of what remains is the
// collection ("workspaces", "resources", "invites", "members") and index 1 the id.
const QString kAdmin = u"/api/v1/admin/"_s;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// The decoded segments of the path after the admin root, each as sent (an
/// escaped "/" stays inside its segment).
QStringList segments(const FakeServer::Request& request)
{
    // Splitting comes before decoding; the other way round an id holding "%2F" would break into
    // two segments. For ".../resources/r1/bookings/b2" the result is resources, r1, bookings, b2,
    // so handlers read value(1) and value(3). A path outside the admin root gives an empty list,
    // and value() then yields an empty string that is looked up like any other id.
    QStringList result;
    const QString rest = request.rawPath.startsWith(kAdmin) ? request.rawPath.mid(kAdmin.size()) : QString();
    for (const QString& segment : rest.split(u'/', Qt::SkipEmptyParts))
        result.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return result;
}

// Reads a JSON time with or without milliseconds. A missing key or a value that isn't a string
// becomes an empty string and so an invalid QDateTime, which book() relies on to turn down
// incomplete bodies.
QDateTime instant(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Times that the server formats itself go out in UTC at whole seconds: 10:00 at +02:00 becomes
// 08:00:00 with a trailing Z, and milliseconds are dropped.
QString isoUtc(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

QJsonObject span(const QDateTime& start, const QDateTime& end)
{
    return { { u"start"_s, isoUtc(start) }, { u"end"_s, isoUtc(end) } };
}

/// The start of a day key in the local zone; invalid for anything else.
QDateTime dayStart(const QString& key)
{
    // An invalid result is no error for the callers: overlaps() takes it as a range that is open
    // on that side, so a query without "from" or "to" isn't limited there.
    const QDate day = QDate::fromString(key, Qt::ISODate);
    return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
}

// Both spans are half-open: something that ends exactly at `from` or starts exactly at `to` is
// outside. With from = 1 May and to = 2 May just 1 May counts, since both are midnights. An
// invalid bound is skipped.
bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from, const QDateTime& to)
{
    return !((from.isValid() && end <= from) || (to.isValid() && start >= to));
}

// Wraps the value under one key, the shape most handlers reply with, such as {"booking": {...}}.
FakeServer::Reply answer(const QString& key, const QJsonValue& value)
{
    return FakeServer::Reply::json(json(QJsonObject { { key, value } }));
}

FakeServer::Reply refused()
{
    return FakeServer::Reply::error(403, u"Only an owner can change this."_s);
}

// `what` is the bare noun: missing("resource") answers 404 with "No such resource."
FakeServer::Reply missing(const QString& what)
{
    return FakeServer::Reply::error(404, u"No such "_s + what + u'.');
}

QJsonArray array(const QList<QJsonObject>& objects)
{
    QJsonArray list;
    for (const QJsonObject& object : objects)
        list.append(object);
    return list;
}

/// What a route answers after its test peer went away.
FakeServer::Reply workspaceServerGone()
{
    return FakeServer::Reply::error(404, u"Not served any more."_s);
}

} // namespace

// Registers a handler per method and path. A request then runs through segments() for its ids, a
// lookup such as workspaceAt() or resourceAt(), an ownership check where one applies, and a change
// to the lists held here, so later requests see what earlier ones wrote. The set-up methods fill
// the same lists directly, without those checks.
WorkspaceServer::WorkspaceServer(FakeServer& server, QObject* parent)
    : QObject(parent)
    , m_server(server)
{
    // The routes outlive this object on the server: once it is gone they
    // answer "not found" instead of reaching a dead object.
    const QPointer<WorkspaceServer> self(this);
    // `member` is auto so that const and non-const handlers both fit. The outer lambda uses `this`
    // just while the constructor runs; the stored inner one must capture `self` alone, or the
    // guard against a dead object would be lost. data() is needed because QPointer has no ->*
    // operator.
    const auto route = [this, self](const QString& method, const QString& path, auto member) {
        m_server.onAdmin(method, path, [self, member](const Request& request) {
            return self ? (self.data()->*member)(request) : workspaceServerGone();
        });
    };
    // Written out instead of using route() because the listing has no handler method of its own
    // and depends on who asks.
    m_server.onAdmin(u"GET"_s, u"workspaces"_s, [self](const Request& request) {
        if (!self)
            return workspaceServerGone();
        // With m_listedTo empty everyone sees the workspaces. Otherwise the authorization header
        // has to be exactly "Bearer " plus that key; any other caller gets an empty list with a
        // normal reply, not an error.
        const bool listed
            = self->m_listedTo.isEmpty() || request.header("authorization") == "Bearer " + self->m_listedTo.toUtf8();
        return answer(u"workspaces"_s, array(listed ? self->m_workspaces : QList<QJsonObject> {}));
    });
    route(u"POST"_s, u"workspaces"_s, &WorkspaceServer::createWorkspace);
    route(u"POST"_s, u"workspaces/join"_s, &WorkspaceServer::join);
    route(u"PATCH"_s, u"workspaces/{id}"_s, &WorkspaceServer::patchWorkspace);
    route(u"DELETE"_s, u"workspaces/{id}"_s, &WorkspaceServer::deleteWorkspace);
    route(u"POST"_s, u"workspaces/{id}/resources"_s, &WorkspaceServer::createResource);
    // listMembers() also serves the "resources/{id}/members" route below and tells the two apart
    // by the first path segment.
    route(u"GET"_s, u"workspaces/{id}/members"_s, &WorkspaceServer::listMembers);
    route(u"POST"_s, u"workspaces/{id}/members"_s, &WorkspaceServer::addMemberByLogin);
    route(u"GET"_s, u"workspaces/{id}/invites"_s, &WorkspaceServer::listInvites);
    route(u"POST"_s, u"workspaces/{id}/invites"_s, &WorkspaceServer::invite);
    route(u"PATCH"_s, u"resources/{id}"_s, &WorkspaceServer::patchResource);
    route(u"DELETE"_s, u"resources/{id}"_s, &WorkspaceServer::deleteResource);
    route(u"PUT"_s, u"resources/{id}/share-code"_s, &WorkspaceServer::setShareCode);
    route(u"DELETE"_s, u"resources/{id}/share-code"_s, &WorkspaceServer::removeShareCode);
    route(u"GET"_s, u"resources/{id}/availability"_s, &WorkspaceServer::availability);
    route(u"GET"_s, u"resources/{id}/bookings"_s, &WorkspaceServer::listBookings);
    route(u"POST"_s, u"resources/{id}/bookings"_s, &WorkspaceServer::book);
    route(u"PATCH"_s, u"resources/{id}/bookings/{id}"_s, &WorkspaceServer::patchBooking);
    route(u"DELETE"_s, u"resources/{id}/bookings/{id}"_s, &WorkspaceServer::deleteBooking);
    route(u"GET"_s, u"resources/{id}/members"_s, &WorkspaceServer::listMembers);
    route(u"DELETE"_s, u"invites/{id}"_s, &WorkspaceServer::cancelInvite);
    route(u"PATCH"_s, u"members/{id}"_s, &WorkspaceServer::patchMember);
    route(u"DELETE"_s, u"members/{id}"_s, &WorkspaceServer::removeMember);
}

// ---- Set-up ----

void WorkspaceServer::addWorkspace(QJsonObject workspace)
{
    // QJsonArray and QJsonObject are values, so each resource is copied out, stamped with the id
    // of its workspace and put back; without replace() and the insert after the loop the stamp
    // would be lost. A "workspaceId" that the caller gave is overwritten.
    QJsonArray resources = workspace.value(u"resources"_s).toArray();
    for (qsizetype i = 0; i < resources.size(); ++i) {
        QJsonObject resource = resources.at(i).toObject();
        resource.insert(u"workspaceId"_s, workspace.value(u"id"_s));
        resources.replace(i, resource);
    }
    workspace.insert(u"resources"_s, resources);
    m_workspaces.append(workspace);
}

// The set holds the exceptions, by id. Handlers ask owned() with workspace ids and with resource
// ids, so marking a workspace and marking one of its resources are separate entries.
void WorkspaceServer::setOwned(const QString& id, bool owned)
{
    if (owned)
        m_notOwned.remove(id);
    else
        m_notOwned.insert(id);
}

// Windows are kept in the order they were added and aren't merged. availability() works through
// them one by one, so two windows that overlap are reported separately.
void WorkspaceServer::addWindow(const QString& resourceId, const QDateTime& start, const QDateTime& end)
{
    m_windows[resourceId].append({ start, end });
}

// Returns the booking as stored, with the id and "workspaceId" filled in, which is what book()
// sends back. An id given by the caller is kept.
QJsonObject WorkspaceServer::addBooking(const QString& resourceId, QJsonObject booking)
{
    if (!booking.contains(u"id"_s))
        booking.insert(u"id"_s, newId(u"b"_s));
    booking.insert(u"resourceId"_s, resourceId);
    // A resource that no workspace holds gives w = -1; the booking is still stored under that id,
    // but without a "workspaceId".
    const auto [w, r] = resourceAt(resourceId);
    if (w >= 0)
        booking.insert(u"workspaceId"_s, m_workspaces[w].value(u"id"_s));
    m_bookings[resourceId].append(booking);
    return booking;
}

// Drops each booking of the resource with this id; an id that isn't there changes nothing.
void WorkspaceServer::removeBooking(const QString& resourceId, const QString& id)
{
    m_bookings[resourceId].removeIf(
        [&](const QJsonObject& booking) { return booking.value(u"id"_s).toString() == id; });
}

void WorkspaceServer::addMember(QJsonObject member)
{
    if (!member.contains(u"id"_s))
        member.insert(u"id"_s, newId(u"m"_s));
    m_members.append(member);
}

void WorkspaceServer::addInvite(QJsonObject invite)
{
    if (!invite.contains(u"id"_s))
        invite.insert(u"id"_s, newId(u"i"_s));
    // The link ends in the invite's id, and join() compares the code it is sent with that same id.
    // The id must therefore be settled before this step.
    if (!invite.contains(u"url"_s))
        invite.insert(u"url"_s, QString(m_server.origin().toString() + u"/join/"_s + invite.value(u"id"_s).toString()));
    m_invites.append(invite);
}

// Returns a copy, or an empty object when no workspace holds the id; handlers use isEmpty() as
// their "not found" test. Changes to the copy count only after storeResource().
QJsonObject WorkspaceServer::resource(const QString& id) const
{
    const auto [w, r] = resourceAt(id);
    if (w < 0)
        return {};
    return m_workspaces[w].value(u"resources"_s).toArray().at(r).toObject();
}

qsizetype WorkspaceServer::workspaceAt(const QString& id) const
{
    for (qsizetype i = 0; i < m_workspaces.size(); ++i)
        if (m_workspaces[i].value(u"id"_s).toString() == id)
            return i;
    return -1;
}

// Gives the workspace's index and the resource's index inside it, or {-1, -1}. The pair holds just
// until a list changes: removing a workspace or reordering resources makes it point elsewhere, so
// look it up afresh after such a step.
std::pair<qsizetype, qsizetype> WorkspaceServer::resourceAt(const QString& id) const
{
    for (qsizetype w = 0; w < m_workspaces.size(); ++w) {
        const QJsonArray resources = m_workspaces[w].value(u"resources"_s).toArray();
        for (qsizetype r = 0; r < resources.size(); ++r)
            if (resources.at(r).toObject().value(u"id"_s).toString() == id)
                return { w, r };
    }
    return { -1, -1 };
}

// Merges top-level fields only: a nested object such as "public" is replaced whole, unlike in
// patchResource(). `fields` should not carry another "id", because storeResource() finds the place
// to write by the id inside the object. An unknown resource is left alone.
void WorkspaceServer::changeResource(const QString& id, const QJsonObject& fields)
{
    QJsonObject changed = resource(id);
    if (changed.isEmpty())
        return;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        changed.insert(it.key(), it.value());
    storeResource(changed);
}

// The write-back half of resource(). The array lives by value inside the workspace object, so the
// changed array has to be inserted again. A resource whose id is no longer found is dropped
// silently.
void WorkspaceServer::storeResource(const QJsonObject& resource)
{
    const auto [w, r] = resourceAt(resource.value(u"id"_s).toString());
    if (w < 0)
        return;
    QJsonArray resources = m_workspaces[w].value(u"resources"_s).toArray();
    resources.replace(r, resource);
    m_workspaces[w].insert(u"resources"_s, resources);
}

// One counter serves all prefixes, so numbers don't restart per kind: a workspace "w-new1" may be
// followed by a resource "r-new2". Tests that expect exact ids depend on the order in which things
// are made.
QString WorkspaceServer::newId(const QString& prefix)
{
    return prefix + u"-new"_s + QString::number(++m_made);
}

// ---- Workspaces and resources ----

WorkspaceServer::Reply WorkspaceServer::createWorkspace(const Request& request)
{
    const QJsonObject body = bodyOf(request);
    // Trimmed first, so a name of blanks is refused like a missing one. This check comes before
    // newId(), and a refused request uses up no number.
    const QString name = body.value(u"name"_s).toString().trimmed();
    if (name.isEmpty())
        return Reply::error(400, u"A workspace needs a name."_s);
    QJsonObject workspace { { u"id"_s, newId(u"w"_s) }, { u"name"_s, name }, { u"resources"_s, QJsonArray() },
        { u"role"_s, u"owner"_s } };
    // Optional fields are taken over only when they are strings; null or a number leaves the key
    // out instead of failing the request.
    for (const QString& key : { u"address"_s, u"color"_s })
        if (body.value(key).isString())
            workspace.insert(key, body.value(key));
    // With the flag the calendar ids are derived from the new workspace id, "w-new1" giving
    // "w-new1-avail" and "w-new1-bookings", and any ids in the body are ignored. Without it the
    // body's own calendar ids are used. Only a JSON true counts; toBool() reads the string "true"
    // as false.
    if (body.value(u"createCalendars"_s).toBool()) {
        workspace.insert(u"availabilityCalendarId"_s, QString(workspace.value(u"id"_s).toString() + u"-avail"_s));
        workspace.insert(u"bookingsCalendarId"_s, QString(workspace.value(u"id"_s).toString() + u"-bookings"_s));
    } else {
        for (const QString& key : { u"availabilityCalendarId"_s, u"bookingsCalendarId"_s })
            if (body.value(key).isString())
                workspace.insert(key, body.value(key));
    }
    m_workspaces.append(workspace);
    return answer(u"workspace"_s, workspace);
}

WorkspaceServer::Reply WorkspaceServer::patchWorkspace(const Request& request)
{
    const QString id = segments(request).value(1);
    const qsizetype at = workspaceAt(id);
    // Existence is tested before ownership, here and in the other owner-only handlers: an unknown
    // id answers 404 even if it was marked as not owned.
    if (at < 0)
        return missing(u"workspace"_s);
    if (!owned(id))
        return refused();
    const QJsonObject body = bodyOf(request);
    // A reference into the list, so the inserts below change the stored workspace directly. It
    // stays valid because the loop adds and removes no workspaces.
    QJsonObject& workspace = m_workspaces[at];
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == u"resourceOrder"_s) {
            const QJsonArray order = it.value().toArray();
            QJsonArray resources = workspace.value(u"resources"_s).toArray();
            QList<QJsonObject> sorted;
            for (const QJsonValue& resource : resources)
                sorted.append(resource.toObject());
            // Resources that the order doesn't name all get position order.size(), behind the
            // named ones. With order [r2] and resources r1, r2, r3 the positions are 1, 0, 1,
            // which gives r2, r1, r3.
            const auto position = [&](const QJsonObject& resource) {
                const qsizetype found = order.toVariantList().indexOf(resource.value(u"id"_s).toString());
                return found < 0 ? order.size() : found;
            };
            // The sort has to be stable: unnamed resources share one position and keep their
            // previous order among themselves only that way. Ids in the order that match no
            // resource have no effect.
            std::stable_sort(sorted.begin(), sorted.end(),
                [&](const QJsonObject& a, const QJsonObject& b) { return position(a) < position(b); });
            workspace.insert(u"resources"_s, array(sorted));
        } else if (it.key() == u"referencePrefix"_s) {
            // null clears just the "set" flag and leaves the stored prefix text as it was. Any
            // other value is stored in upper case, so "ab" reads back as "AB".
            if (it.value().isNull()) {
                workspace.insert(u"referencePrefixSet"_s, false);
            } else {
                workspace.insert(u"referencePrefix"_s, it.value().toString().toUpper());
                workspace.insert(u"referencePrefixSet"_s, true);
            }
        } else if (it.key() != u"id"_s && it.key() != u"resources"_s) {
            // Other keys are stored as sent, null included. "id" and "resources" in the body are
            // skipped, so a patch can neither rename a workspace nor replace its resources.
            workspace.insert(it.key(), it.value());
        }
    }
    return Reply::empty(204);
}

WorkspaceServer::Reply WorkspaceServer::deleteWorkspace(const Request& request)
{
    const QString id = segments(request).value(1);
    const qsizetype at = workspaceAt(id);
    if (at < 0)
        return missing(u"workspace"_s);
    if (!owned(id))
        return refused();
    // The resources sit inside the workspace object and go with it; resourceAt() no longer finds
    // them afterwards.
    m_workspaces.removeAt(at);
    return Reply::empty(204);
}

WorkspaceServer::Reply WorkspaceServer::createResource(const Request& request)
{
    const QString workspaceId = segments(request).value(1);
    const qsizetype at = workspaceAt(workspaceId);
    if (at < 0)
        return missing(u"workspace"_s);
    if (!owned(workspaceId))
        return refused();
    const QJsonObject body = bodyOf(request);
    const QString name = body.value(u"name"_s).toString().trimmed();
    if (name.isEmpty())
        return Reply::error(400, u"A resource needs a name."_s);
    // "eventName" falls back to the trimmed name unless the body has a string for it; an empty
    // string counts as given and is kept.
    QJsonObject resource { { u"id"_s, newId(u"r"_s) }, { u"workspaceId"_s, workspaceId }, { u"name"_s, name },
        { u"eventName"_s, body.value(u"eventName"_s).isString() ? body.value(u"eventName"_s).toString() : name },
        { u"role"_s, u"owner"_s } };
    if (body.value(u"color"_s).isString())
        resource.insert(u"color"_s, body.value(u"color"_s));
    // Copy, append, insert back: appending to the copy alone would leave the workspace unchanged.
    QJsonArray resources = m_workspaces[at].value(u"resources"_s).toArray();
    resources.append(resource);
    m_workspaces[at].insert(u"resources"_s, resources);
    return answer(u"resource"_s, resource);
}

WorkspaceServer::Reply WorkspaceServer::patchResource(const Request& request)
{
    const QString id = segments(request).value(1);
    QJsonObject resource = this->resource(id);
    if (resource.isEmpty())
        return missing(u"resource"_s);
    if (!owned(id))
        return refused();
    const QJsonObject body = bodyOf(request);
    // The changes gather in a copy and reach the store in one step after the loop. "id" and
    // "workspaceId" are passed over because storeResource() needs the original id to find the
    // resource again.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == u"id"_s || it.key() == u"workspaceId"_s)
            continue;
        // Only an object is merged into the page. Any other value, such as null, takes the last
        // branch and replaces "public", after which the resource has no page for later merges.
        if (it.key() == u"public"_s && it.value().isObject()) {
            // The page's own fields change one by one; a resource without a page gets none.
            if (!resource.value(u"public"_s).isObject())
                continue;
            QJsonObject page = resource.value(u"public"_s).toObject();
            const QJsonObject change = it.value().toObject();
            for (auto field = change.begin(); field != change.end(); ++field)
                page.insert(field.key(), field.value());
            resource.insert(u"public"_s, page);
        } else {
            resource.insert(it.key(), it.value());
        }
    }
    storeResource(resource);
    return answer(u"resource"_s, resource);
}

WorkspaceServer::Reply WorkspaceServer::deleteResource(const Request& request)
{
    const QString id = segments(request).value(1);
    const auto [w, r] = resourceAt(id);
    if (w < 0)
        return missing(u"resource"_s);
    if (!owned(id))
        return refused();
    // The bookings and windows are keyed by resource id in maps of their own, so they have to be
    // removed separately; a resource added later under the same id then starts without them.
    QJsonArray resources = m_workspaces[w].value(u"resources"_s).toArray();
    resources.removeAt(r);
    m_workspaces[w].insert(u"resources"_s, resources);
    m_bookings.remove(id);
    m_windows.remove(id);
    return Reply::empty(204);
}

WorkspaceServer::Reply WorkspaceServer::setShareCode(const Request& request)
{
    const QString id = segments(request).value(1);
    QJsonObject resource = this->resource(id);
    if (resource.isEmpty())
        return missing(u"resource"_s);
    if (!owned(id))
        return refused();
    const QJsonObject body = bodyOf(request);
    const QString role = body.value(u"role"_s).toString();
    if (role != u"owner"_s && role != u"editor"_s && role != u"visitor"_s)
        return Reply::error(400, u"Unknown role."_s);
    // An absent share code reads as an empty object, which is how the first call is recognised.
    // After that the code text stays the same unless "regenerate" is true: a PUT with "visitor"
    // and then one with "editor" change the role, while links with the old code keep matching.
    QJsonObject code = resource.value(u"shareCode"_s).toObject();
    if (code.isEmpty() || body.value(u"regenerate"_s).toBool())
        code.insert(u"code"_s, newId(u"code"_s).toUpper());
    code.insert(u"role"_s, role);
    // The default is set only once, so a "seeBookings" that is already there survives a change of
    // role or a new code.
    if (!code.contains(u"seeBookings"_s))
        code.insert(u"seeBookings"_s, false);
    resource.insert(u"shareCode"_s, code);
    storeResource(resource);
    return answer(u"resource"_s, resource);
}

WorkspaceServer::Reply WorkspaceServer::removeShareCode(const Request& request)
{
    const QString id = segments(request).value(1);
    QJsonObject resource = this->resource(id);
    if (resource.isEmpty())
        return missing(u"resource"_s);
    if (!owned(id))
        return refused();
    // Removing a key that isn't there does nothing, so a repeated DELETE answers the same. The
    // next setShareCode() starts from an empty object and makes a new code.
    resource.remove(u"shareCode"_s);
    storeResource(resource);
    return answer(u"resource"_s, resource);
}

// ---- Availability and bookings ----

WorkspaceServer::Reply WorkspaceServer::availability(const Request& request) const
{
    const QString id = segments(request).value(1);
    const QJsonObject resource = this->resource(id);
    if (resource.isEmpty())
        return missing(u"resource"_s);
    const QMap<QString, QString> query = request.query();
    const QDateTime from = dayStart(query.value(u"from"_s));
    const QDateTime to = dayStart(query.value(u"to"_s));

    // Bookings of any state that touch the range; the list serves both the free time below and the
    // "bookings" of the reply.
    QList<QJsonObject> bookings;
    for (const QJsonObject& booking : m_bookings.value(id))
        if (overlaps(instant(booking.value(u"start"_s)), instant(booking.value(u"end"_s)), from, to))
            bookings.append(booking);
    QJsonArray windows;
    QJsonArray free;
    for (const auto& [start, end] : m_windows.value(id)) {
        // A window that lies partly in the range is reported whole, not cut at `from` and `to`.
        if (!overlaps(start, end, from, to))
            continue;
        windows.append(span(start, end));
        // The window less its confirmed bookings.
        QList<QPair<QDateTime, QDateTime>> taken;
        // Only "confirmed" takes time away. A booking in another state is still listed but leaves
        // its time free.
        for (const QJsonObject& booking : std::as_const(bookings))
            if (booking.value(u"state"_s).toString() == u"confirmed"_s)
                taken.append({ instant(booking.value(u"start"_s)), instant(booking.value(u"end"_s)) });
        // The walk below moves forward only and needs the bookings by start time. `at` is the end
        // of what has been dealt with so far. For a window 9–17 with bookings 10–11 and 10:30–12:
        // free 9–10, at = 11, then no gap and at = 12, and at the end free 12–17.
        std::sort(taken.begin(), taken.end());
        QDateTime at = start;
        for (const auto& [bookedFrom, bookedTo] : std::as_const(taken)) {
            // Skips bookings that end before the current point or start after the window; without
            // this a booking past the window's end would stretch the free span beyond it.
            if (bookedTo <= at || bookedFrom >= end)
                continue;
            if (bookedFrom > at)
                free.append(span(at, bookedFrom));
            // max() keeps the point from moving back when a short booking lies inside a longer
            // one.
            at = std::max(at, bookedTo);
        }
        // False when bookings fill the window to its end; an empty span would be reported
        // otherwise.
        if (at < end)
            free.append(span(at, end));
    }
    QJsonObject answer { { u"resourceId"_s, id }, { u"windows"_s, windows }, { u"free"_s, free } };
    // Bookings come along only for those who may see them.
    const bool visitor = resource.value(u"role"_s).toString() == u"visitor"_s;
    // A visitor without "seeBookings" gets no "bookings" key at all, not an empty list. The
    // windows and the free time are sent either way.
    if (!visitor || resource.value(u"seeBookings"_s).toBool())
        answer.insert(u"bookings"_s, array(bookings));
    return Reply::json(json(answer));
}

WorkspaceServer::Reply WorkspaceServer::listBookings(const Request& request) const
{
    const QString id = segments(request).value(1);
    if (resource(id).isEmpty())
        return missing(u"resource"_s);
    const QMap<QString, QString> query = request.query();
    const QDateTime from = dayStart(query.value(u"from"_s));
    const QDateTime to = dayStart(query.value(u"to"_s));
    // Same range rule as in availability(): bookings that reach into the range count, and a
    // missing or unreadable day leaves that side open.
    QList<QJsonObject> listed;
    for (const QJsonObject& booking : m_bookings.value(id))
        if (overlaps(instant(booking.value(u"start"_s)), instant(booking.value(u"end"_s)), from, to))
            listed.append(booking);
    return answer(u"bookings"_s, array(listed));
}

WorkspaceServer::Reply WorkspaceServer::book(const Request& request)
{
    const QString id = segments(request).value(1);
    const QJsonObject resource = this->resource(id);
    if (resource.isEmpty())
        return missing(u"resource"_s);
    // Goes by the "role" stored on the resource itself, not by owned(): an editor may book without
    // owning it.
    if (resource.value(u"role"_s).toString() == u"visitor"_s)
        return Reply::error(403, u"Visitors cannot book this resource."_s);
    const QJsonObject body = bodyOf(request);
    const QDateTime start = instant(body.value(u"start"_s));
    const QDateTime end = instant(body.value(u"end"_s));
    if (!start.isValid() || !end.isValid() || end <= start)
        return Reply::error(400, u"A booking needs a start before its end."_s);
    // The times are written again from the parsed values, so the stored booking is in UTC whatever
    // offset the body used. "mine" matters later: patchBooking() and deleteBooking() let the user
    // change such a booking on a resource they don't own.
    QJsonObject booking { { u"start"_s, isoUtc(start) }, { u"end"_s, isoUtc(end) },
        { u"state"_s, body.value(u"state"_s).isString() ? body.value(u"state"_s).toString() : u"confirmed"_s },
        { u"mine"_s, true } };
    for (const QString& key : { u"who"_s, u"notes"_s })
        if (body.value(key).isString())
            booking.insert(key, body.value(key));
    return answer(u"booking"_s, addBooking(id, booking));
}

// Goes through the workspaces and their resources, not the map, so the order follows the listing.
// Bookings kept under an id that no workspace lists are left out.
QList<QJsonObject> WorkspaceServer::allBookings() const
{
    QList<QJsonObject> all;
    for (const QJsonObject& workspace : m_workspaces)
        for (const QJsonValue& resource : workspace.value(u"resources"_s).toArray())
            all.append(m_bookings.value(resource[u"id"_s].toString()));
    return all;
}

QJsonObject WorkspaceServer::booking(const QString& resourceId, const QString& id) const
{
    for (const QJsonObject& booking : m_bookings.value(resourceId))
        if (booking.value(u"id"_s).toString() == id)
            return booking;
    return {};
}

WorkspaceServer::Reply WorkspaceServer::patchBooking(const Request& request)
{
    const QStringList path = segments(request);
    // Has to be a reference, as the loop changes the booking in place. For
    // "resources/r1/bookings/b2" this is the list of r1; an unknown resource gets an empty list,
    // and the request ends in the 404 below.
    QList<QJsonObject>& bookings = m_bookings[path.value(1)];
    for (QJsonObject& booking : bookings) {
        if (booking.value(u"id"_s).toString() != path.value(3))
            continue;
        // Someone else's booking of a resource the user does not own is not theirs to change.
        if (!owned(path.value(1)) && !booking.value(u"mine"_s).toBool())
            return refused();
        const QJsonObject body = bodyOf(request);
        QStringList changed;
        // Only these five keys can change; others in the body are ignored without an error.
        // `changed` collects them in this fixed order, not the body's, for the "detail" of the
        // history entry, for example "state, notes".
        for (const QString& key : { u"state"_s, u"notes"_s, u"start"_s, u"end"_s, u"who"_s })
            if (body.contains(key)) {
                booking.insert(key, body.value(key));
                changed.append(key);
            }
        QJsonArray history = booking.value(u"history"_s).toArray();
        // A state wins over a new time: a body with "state" and "start" is logged under the
        // state's name, one with "start" and "end" as "moved", and one with only "end" or "notes"
        // as "changed".
        const QString action = body.contains(u"state"_s) ? body.value(u"state"_s).toString()
            : body.contains(u"start"_s)                  ? u"moved"_s
                                                         : u"changed"_s;
        // Entries are added at the end, oldest first. The time comes from FakeServer::now(), the
        // test server's own clock function, not straight from QDateTime.
        history.append(QJsonObject { { u"at"_s, isoUtc(FakeServer::now()) }, { u"action"_s, action },
            { u"by"_s, u"Demo"_s }, { u"detail"_s, changed.join(u", "_s) } });
        booking.insert(u"history"_s, history);
        return answer(u"booking"_s, booking);
    }
    return missing(u"booking"_s);
}

WorkspaceServer::Reply WorkspaceServer::deleteBooking(const Request& request)
{
    const QStringList path = segments(request);
    QList<QJsonObject>& bookings = m_bookings[path.value(1)];
    for (qsizetype i = 0; i < bookings.size(); ++i) {
        if (bookings[i].value(u"id"_s).toString() == path.value(3)) {
            // Same permission rule as in patchBooking(): the owner may delete any booking, others
            // only those marked "mine".
            if (!owned(path.value(1)) && !bookings[i].value(u"mine"_s).toBool())
                return refused();
            // The function returns right after the removal, so the shifted indexes are never used.
            bookings.removeAt(i);
            return Reply::empty(204);
        }
    }
    return missing(u"booking"_s);
}

// ---- Members and invites ----

WorkspaceServer::Reply WorkspaceServer::listMembers(const Request& request) const
{
    const QStringList path = segments(request);
    const bool ofResource = path.value(0) == u"resources"_s;
    // A resource lists the members of its whole workspace first (they reach
    // every resource of it, without a "resourceId"), then its own.
    QString workspaceId = path.value(1);
    if (ofResource) {
        const auto [w, r] = resourceAt(path.value(1));
        workspaceId = w < 0 ? QString() : m_workspaces[w].value(u"id"_s).toString();
    }
    QList<QJsonObject> listed;
    // isUndefined() is true only for an absent key; a member stored with "resourceId": null
    // doesn't count as one of the whole workspace.
    for (const QJsonObject& member : m_members)
        if (member.value(u"workspaceId"_s).toString() == workspaceId && member.value(u"resourceId"_s).isUndefined())
            listed.append(member);
    if (ofResource)
        for (const QJsonObject& member : m_members)
            if (member.value(u"resourceId"_s).toString() == path.value(1))
                listed.append(member);
    return answer(u"members"_s, array(listed));
}

WorkspaceServer::Reply WorkspaceServer::listInvites(const Request& request) const
{
    const QString workspaceId = segments(request).value(1);
    QList<QJsonObject> listed;
    for (const QJsonObject& invite : m_invites)
        if (invite.value(u"workspaceId"_s).toString() == workspaceId)
            listed.append(invite);
    return answer(u"invites"_s, array(listed));
}

WorkspaceServer::Reply WorkspaceServer::invite(const Request& request)
{
    const QString workspaceId = segments(request).value(1);
    // Needs an existing workspace but, unlike the handlers that change workspaces and resources,
    // doesn't ask owned().
    if (workspaceAt(workspaceId) < 0)
        return missing(u"workspace"_s);
    const QJsonObject body = bodyOf(request);
    QJsonObject made { { u"workspaceId"_s, workspaceId }, { u"role"_s, body.value(u"role"_s) }, { u"uses"_s, 0 } };
    for (const QString& key : { u"resourceId"_s, u"email"_s })
        if (body.value(key).isString())
            made.insert(key, body.value(key));
    // addInvite() supplies the id and the link, so the reply is read back from the list; `made`
    // itself has neither.
    addInvite(made);
    return answer(u"invite"_s, m_invites.last());
}

WorkspaceServer::Reply WorkspaceServer::addMemberByLogin(const Request& request)
{
    const QString workspaceId = segments(request).value(1);
    if (workspaceAt(workspaceId) < 0)
        return missing(u"workspace"_s);
    const QJsonObject body = bodyOf(request);
    const QString login = body.value(u"login"_s).toString().trimmed();
    if (login.isEmpty())
        return Reply::error(400, u"No such account."_s);
    // The login doubles as the displayed name. With a "resourceId" the member belongs to that one
    // resource, and listMembers() leaves them out of the workspace's own list.
    QJsonObject member { { u"workspaceId"_s, workspaceId }, { u"name"_s, login },
        { u"role"_s, body.value(u"role"_s) } };
    if (body.value(u"resourceId"_s).isString())
        member.insert(u"resourceId"_s, body.value(u"resourceId"_s));
    addMember(member);
    return answer(u"member"_s, m_members.last());
}

WorkspaceServer::Reply WorkspaceServer::join(const Request& request)
{
    const QString code = bodyOf(request).value(u"invite"_s).toString();
    for (QJsonObject& invite : m_invites) {
        if (invite.value(u"id"_s).toString() != code)
            continue;
        const qsizetype at = workspaceAt(invite.value(u"workspaceId"_s).toString());
        // The invite outlived its workspace. Leaving the loop leads to the same 404 as an unknown
        // code, and "uses" isn't counted up.
        if (at < 0)
            break;
        // Counts each accepted join, also one by an account that already belongs to the workspace.
        invite.insert(u"uses"_s, invite.value(u"uses"_s).toInt() + 1);
        const QString workspaceId = m_workspaces[at].value(u"id"_s).toString();
        const QJsonObject workspace { { u"id"_s, workspaceId }, { u"name"_s, m_workspaces[at].value(u"name"_s) } };
        // The account belongs to the workspace from its first join on.
        const bool already = m_joined.contains(workspaceId);
        // Must follow the lookup above; the other way round "alreadyMember" would be true on the
        // very first join.
        m_joined.insert(workspaceId);
        return Reply::json(json(QJsonObject { { u"workspace"_s, workspace }, { u"alreadyMember"_s, already } }));
    }
    return Reply::error(404, u"This invitation is no longer valid."_s);
}

WorkspaceServer::Reply WorkspaceServer::cancelInvite(const Request& request)
{
    const QString id = segments(request).value(1);
    for (qsizetype i = 0; i < m_invites.size(); ++i) {
        if (m_invites[i].value(u"id"_s).toString() == id) {
            m_invites.removeAt(i);
            return Reply::empty(204);
        }
    }
    return missing(u"invite"_s);
}

WorkspaceServer::Reply WorkspaceServer::patchMember(const Request& request)
{
    const QString id = segments(request).value(1);
    for (QJsonObject& member : m_members) {
        if (member.value(u"id"_s).toString() != id)
            continue;
        const QJsonObject body = bodyOf(request);
        // Name, workspace and resource of a member can't be changed here; such keys are ignored
        // and the answer is still 204.
        for (const QString& key : { u"role"_s, u"permissions"_s })
            if (body.contains(key))
                member.insert(key, body.value(key));
        return Reply::empty(204);
    }
    return missing(u"member"_s);
}

WorkspaceServer::Reply WorkspaceServer::removeMember(const Request& request)
{
    const QString id = segments(request).value(1);
    // Removes the entry by member id alone, whether it covers a whole workspace or one resource. A
    // second DELETE for the same id answers 404.
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (m_members[i].value(u"id"_s).toString() == id) {
            m_members.removeAt(i);
            return Reply::empty(204);
        }
    }
    return missing(u"member"_s);
}
