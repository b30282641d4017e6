// PeopleServer: the people, sharing and group endpoints of the test server.

#include "fakeserver/PeopleServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kPeopleAdmin = u"/api/v1/admin/"_s;

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject requestBody(const FakeServer::Request& request)
{
    // Anything but a JSON object reads as an empty object, so a handler sees missing keys, not a
    // parse failure.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

/// The decoded segments after the admin root, each as sent.
QStringList pathSegments(const FakeServer::Request& request)
{
    QStringList result;
    const QString rest
        = request.rawPath.startsWith(kPeopleAdmin) ? request.rawPath.mid(kPeopleAdmin.size()) : QString();
    // Splitting comes before decoding, so an encoded slash can't shift the positions handlers rely
    // on: "groups/g4/members/7" has the group at index 1 and the user at index 3.
    for (const QString& segment : rest.split(u'/', Qt::SkipEmptyParts))
        result.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return result;
}

FakeServer::Reply ok()
{
    return FakeServer::Reply::json("{}");
}

FakeServer::Reply noSuch(const QString& what)
{
    return FakeServer::Reply::error(404, u"No such "_s + what + u'.');
}

QJsonArray arrayOf(const QList<QJsonObject>& objects)
{
    QJsonArray list;
    for (const QJsonObject& object : objects)
        list.append(object);
    return list;
}

// Kind and user share one map key, such as "work:7". Both addFree() and availability() build it
// here, so the two must keep agreeing on its form.
QString freeKey(const QString& kind, qint64 userId)
{
    return kind + u':' + QString::number(userId);
}

/// What a route answers after its test peer went away.
FakeServer::Reply peopleServerGone()
{
    return FakeServer::Reply::error(404, u"Not served any more."_s);
}

} // namespace

PeopleServer::PeopleServer(FakeServer& server, QObject* parent)
    : QObject(parent)
    , m_server(server)
{
    // The settings a client reads until its first PUT. The adjacent literals join into one JSON
    // text before parsing, so a break between them must not split the syntax.
    m_sharing = QJsonDocument::fromJson(
        R"({"work":{"structureIds":[]},"nonWork":{"mode":"availabilities","structureIds":[],"dayStart":"08:00",)"
        R"("dayEnd":"22:00","subtractWork":true},"busyOwn":false,"busyCalendars":"all","horizonDays":182,)"
        R"("discoverable":true})")
                    .object();
    // The routes outlive this object on the server: once it is gone they
    // answer "not found" instead of reaching a dead object.
    const QPointer<PeopleServer> self(this);
    // Takes a pointer to a member function and calls it through the guarded pointer, which turns
    // null when this object is destroyed. The guard is copied into each handler, so it outlives
    // the constructor.
    const auto route = [this, self](const QString& method, const QString& path, auto member) {
        m_server.onAdmin(method, path, [self, member](const Request& request) {
            return self ? (self.data()->*member)(request) : peopleServerGone();
        });
    };
    m_server.onAdmin(u"GET"_s, u"people"_s,
        [self](const Request& request) { return self ? self->list(request) : peopleServerGone(); });
    route(u"POST"_s, u"people/requests"_s, &PeopleServer::request);
    route(u"POST"_s, u"people/{id}/accept"_s, &PeopleServer::accept);
    route(u"POST"_s, u"people/{id}/decline"_s, &PeopleServer::decline);
    route(u"DELETE"_s, u"people/{id}"_s, &PeopleServer::remove);
    route(u"PATCH"_s, u"people/{id}"_s, &PeopleServer::patch);
    m_server.onAdmin(u"GET"_s, u"people/sharing"_s, [self](const Request&) {
        return self ? FakeServer::Reply::json(compact(self->m_sharing)) : peopleServerGone();
    });
    route(u"PUT"_s, u"people/sharing"_s, &PeopleServer::putSharing);
    route(u"GET"_s, u"people/availability"_s, &PeopleServer::availability);
    route(u"POST"_s, u"groups"_s, &PeopleServer::createGroup);
    route(u"PATCH"_s, u"groups/{id}"_s, &PeopleServer::renameGroup);
    route(u"POST"_s, u"groups/{id}/members"_s, &PeopleServer::addMember);
    route(u"DELETE"_s, u"groups/{id}/members/{id}"_s, &PeopleServer::removeMember);
    route(u"POST"_s, u"groups/{id}/invites"_s, &PeopleServer::invite);
    route(u"GET"_s, u"groups/invites/{id}"_s, &PeopleServer::preview);
    route(u"POST"_s, u"groups/join"_s, &PeopleServer::join);
}

// ---- Set-up ----

void PeopleServer::setMe(qint64 userId, const QString& username, const QString& name)
{
    m_me = { { u"userId"_s, userId }, { u"username"_s, username }, { u"name"_s, name } };
}

void PeopleServer::setMeFor(const QString& key, qint64 userId, const QString& username, const QString& name)
{
    // Only list() looks people up by key. The group handlers go on using m_me, so this changes who
    // "me" is in the listing but not who joins or leaves a group.
    m_meByKey.insert(key, { { u"userId"_s, userId }, { u"username"_s, username }, { u"name"_s, name } });
}

void PeopleServer::addPerson(const QJsonObject& person)
{
    m_people.append(person);
    // Recomputed here and in addGroup(), so people and groups can be added in either order. A
    // "groupIds" already in the given object is overwritten.
    setGroupIds();
}

// Users are those who can be asked but aren't listed yet; request() moves them into the people
// list.
void PeopleServer::addUser(const QJsonObject& user)
{
    m_users.append(user);
}

void PeopleServer::addGroup(const QJsonObject& group)
{
    m_groups.append(group);
    setGroupIds();
}

void PeopleServer::addFree(qint64 userId, const QString& kind, const QDateTime& start, const QDateTime& end)
{
    // Times are stored as UTC text, so spans given in different zones compare as instants later:
    // 10:00 at +02:00 is kept as 08:00 with a "Z".
    m_free[freeKey(kind, userId)].append(QJsonObject {
        { u"start"_s, start.toUTC().toString(Qt::ISODate) }, { u"end"_s, end.toUTC().toString(Qt::ISODate) } });
}

void PeopleServer::addInvite(const QString& token, const QString& groupId)
{
    // The group isn't checked here. preview() and join() look it up when the token is used, so it
    // may be added after the invitation.
    m_invites.insert(token, groupId);
}

QJsonObject PeopleServer::person(qint64 userId) const
{
    const qsizetype at = personAt(userId);
    return at < 0 ? QJsonObject() : m_people[at];
}

QJsonObject PeopleServer::group(const QString& id) const
{
    const qsizetype at = groupAt(id);
    return at < 0 ? QJsonObject() : m_groups[at];
}

// Returns an index so that handlers can change the stored object in place, or -1 when nobody
// matches. An index is good only until the list is next changed.
qsizetype PeopleServer::personAt(qint64 userId) const
{
    for (qsizetype i = 0; i < m_people.size(); ++i)
        if (m_people[i].value(u"userId"_s).toInteger() == userId)
            return i;
    return -1;
}

qsizetype PeopleServer::groupAt(const QString& id) const
{
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].value(u"id"_s).toString() == id)
            return i;
    return -1;
}

QJsonObject PeopleServer::memberOf(qint64 userId) const
{
    // The user is checked first, because m_me is kept apart from m_people and need not appear
    // there.
    if (m_me.value(u"userId"_s).toInteger() == userId)
        return { { u"userId"_s, userId }, { u"username"_s, m_me.value(u"username"_s) },
            { u"name"_s, m_me.value(u"name"_s) } };
    const QJsonObject found = person(userId);
    // Somebody unknown still becomes a member entry: the username turns into an empty string, and
    // the undefined name is left out of the object.
    return { { u"userId"_s, userId }, { u"username"_s, found.value(u"username"_s).toString() },
        { u"name"_s, found.value(u"name"_s) } };
}

/// Each person's "groupIds" follow the groups' members.
void PeopleServer::setGroupIds()
{
    for (QJsonObject& person : m_people) {
        // Built afresh on each call instead of adjusted, so an id disappears once its group or
        // membership is gone. Somebody in no group gets an empty array.
        QJsonArray ids;
        const qint64 userId = person.value(u"userId"_s).toInteger();
        for (const QJsonObject& group : std::as_const(m_groups))
            for (const QJsonValue member : group.value(u"members"_s).toArray())
                if (member.toObject().value(u"userId"_s).toInteger() == userId)
                    ids.append(group.value(u"id"_s));
        person.insert(u"groupIds"_s, ids);
    }
}

// ---- People ----

FakeServer::Reply PeopleServer::list(const Request& request) const
{
    // The key as the client sends it: a bearer token, or a session's cookie.
    QString key = QString::fromUtf8(request.header("authorization"));
    // 7 is the length of "Bearer " with its space. Any other scheme leaves the key empty, which
    // lets the cookie be tried.
    key = key.startsWith(u"Bearer "_s) ? key.mid(7) : QString();
    const QString cookie = QString::fromUtf8(request.header("cookie"));
    // A bearer token wins over the cookie. 9 is the length of "ov_admin=", and the rest of the
    // header is taken as the key.
    if (key.isEmpty() && cookie.startsWith(u"ov_admin="_s))
        key = cookie.mid(9);
    // An unknown or empty key falls back to the user given to setMe().
    const QJsonObject me = m_meByKey.value(key, m_me);
    QStringList tags;
    for (const QJsonObject& person : m_people)
        for (const QJsonValue tag : person.value(u"tags"_s).toArray())
            if (!tags.contains(tag.toString()))
                tags.append(tag.toString());
    QJsonObject answer { { u"people"_s, arrayOf(m_people) }, { u"groups"_s, arrayOf(m_groups) },
        { u"tags"_s, QJsonArray::fromStringList(tags) } };
    // Without a set user the key is left out altogether, not sent as an empty object.
    if (!me.isEmpty())
        answer.insert(u"me"_s, me);
    return FakeServer::Reply::json(compact(answer));
}

FakeServer::Reply PeopleServer::request(const Request& request)
{
    const QString login = requestBody(request).value(u"login"_s).toString();
    for (qsizetype i = 0; i < m_users.size(); ++i) {
        const QJsonObject& user = m_users[i];
        // The login may be a username or an email address, and must match exactly, including case.
        if (user.value(u"username"_s).toString() != login && user.value(u"email"_s).toString() != login)
            continue;
        // The copy has to come before the removal, because "user" refers to an element of m_users
        // that removeAt() destroys.
        QJsonObject person = user;
        person.insert(u"state"_s, u"outgoing"_s);
        // The user moves from one list to the other, so asking for the same login again finds
        // nobody and gets the 404.
        m_users.removeAt(i);
        m_people.append(person);
        return FakeServer::Reply::json(compact({ { u"person"_s, person } }));
    }
    return FakeServer::Reply::error(404, u"Nobody here goes by “%1”."_s.arg(login));
}

FakeServer::Reply PeopleServer::accept(const Request& request)
{
    // Segment 1 is the user id in "people/7/accept". Text that isn't a number converts to 0 and is
    // looked up as that id.
    const qsizetype at = personAt(pathSegments(request).value(1).toLongLong());
    if (at < 0)
        return noSuch(u"person"_s);
    m_people[at].insert(u"state"_s, u"accepted"_s);
    return ok();
}

FakeServer::Reply PeopleServer::decline(const Request& request)
{
    const qsizetype at = personAt(pathSegments(request).value(1).toLongLong());
    if (at < 0)
        return noSuch(u"person"_s);
    // The person is dropped, not marked as declined, so a later accept for the same id answers
    // 404. Group member lists keep their entry.
    m_people.removeAt(at);
    return ok();
}

FakeServer::Reply PeopleServer::remove(const Request& request)
{
    // Works because "people/{id}" and "people/{id}/decline" both carry the id at segment 1.
    return decline(request);
}

FakeServer::Reply PeopleServer::patch(const Request& request)
{
    const qsizetype at = personAt(pathSegments(request).value(1).toLongLong());
    if (at < 0)
        return noSuch(u"person"_s);
    const QJsonObject body = requestBody(request);
    QJsonObject& person = m_people[at];
    if (body.contains(u"share"_s)) {
        // Shares are merged key by key: with two shares stored, a body naming one changes that one
        // and keeps the other. The nested object is a copy, so it must be written back.
        QJsonObject shares = person.value(u"iShare"_s).toObject();
        const QJsonObject changes = body.value(u"share"_s).toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            shares.insert(it.key(), it.value());
        person.insert(u"iShare"_s, shares);
    }
    // Tags are replaced as a whole, unlike shares. A body without the key leaves them alone, and
    // an empty array clears them.
    if (body.contains(u"tags"_s))
        person.insert(u"tags"_s, body.value(u"tags"_s));
    return ok();
}

FakeServer::Reply PeopleServer::putSharing(const Request& request)
{
    // The body replaces all the settings with no merging, so a key the client leaves out is gone
    // from the next GET.
    m_sharing = requestBody(request);
    return FakeServer::Reply::json(compact(m_sharing));
}

FakeServer::Reply PeopleServer::availability(const Request& request) const
{
    const QMap<QString, QString> query = request.query();
    const QString kind = query.value(u"kind"_s);
    if (kind != u"work"_s && kind != u"nonWork"_s)
        return FakeServer::Reply::error(400, u"Unknown kind."_s);
    const QDateTime from = QDateTime::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDateTime to = QDateTime::fromString(query.value(u"to"_s), Qt::ISODate);
    QJsonObject people;
    for (const QString& id : query.value(u"ids"_s).split(u',', Qt::SkipEmptyParts)) {
        QJsonArray spans;
        for (const QJsonObject& span : m_free.value(freeKey(kind, id.toLongLong()))) {
            const QDateTime start = QDateTime::fromString(span.value(u"start"_s).toString(), Qt::ISODate);
            const QDateTime end = QDateTime::fromString(span.value(u"end"_s).toString(), Qt::ISODate);
            // Touching ends don't overlap: for a window from 10:00, a span of 09:00–10:00 is left
            // out and one of 09:00–10:01 is listed. A listed span is returned whole, not cut to
            // the window.
            if (end > from && start < to)
                spans.append(span);
        }
        // Each id asked for gets an entry under the text it was sent as, with an empty array when
        // no span falls in the window.
        people.insert(id, spans);
    }
    return FakeServer::Reply::json(compact({ { u"people"_s, people } }));
}

// ---- Groups ----

FakeServer::Reply PeopleServer::createGroup(const Request& request)
{
    const QJsonObject body = requestBody(request);
    // Trimmed before the check, so a name of blanks alone is refused too.
    const QString name = body.value(u"name"_s).toString().trimmed();
    if (name.isEmpty())
        return FakeServer::Reply::error(400, u"A group needs a name."_s);
    QJsonArray members;
    // The creator becomes the first member. When no user is set, the group starts with no members.
    if (!m_me.isEmpty())
        members.append(memberOf(m_me.value(u"userId"_s).toInteger()));
    // One counter numbers both groups and invitation tokens, so a group "g4" may be followed by a
    // token "t5". "shares" falls back to "work" when it is missing or not a string.
    const QJsonObject group { { u"id"_s, u"g%1"_s.arg(m_nextId++) }, { u"name"_s, name },
        { u"shares"_s, body.value(u"shares"_s).toString(u"work"_s) }, { u"members"_s, members } };
    m_groups.append(group);
    return FakeServer::Reply::json(compact({ { u"group"_s, group } }));
}

FakeServer::Reply PeopleServer::renameGroup(const Request& request)
{
    const qsizetype at = groupAt(pathSegments(request).value(1));
    if (at < 0)
        return noSuch(u"group"_s);
    m_groups[at].insert(u"name"_s, requestBody(request).value(u"name"_s).toString());
    return ok();
}

FakeServer::Reply PeopleServer::addMember(const Request& request)
{
    const qsizetype at = groupAt(pathSegments(request).value(1));
    if (at < 0)
        return noSuch(u"group"_s);
    const qint64 userId = requestBody(request).value(u"userId"_s).toInteger();
    // Reading the array out of the object gives a copy, so the extended list has to be inserted
    // again to take effect.
    QJsonArray members = m_groups[at].value(u"members"_s).toArray();
    members.append(memberOf(userId));
    m_groups[at].insert(u"members"_s, members);
    // The person's own "groupIds" are derived from the member lists and would be stale without
    // this.
    setGroupIds();
    return ok();
}

FakeServer::Reply PeopleServer::removeMember(const Request& request)
{
    const QStringList segments = pathSegments(request);
    const qsizetype at = groupAt(segments.value(1));
    if (at < 0)
        return noSuch(u"group"_s);
    const qint64 userId = segments.value(3).toLongLong();
    // The list is rebuilt without the user. Removing somebody who isn't a member leaves it as it
    // was and still answers ok.
    QJsonArray kept;
    for (const QJsonValue member : m_groups[at].value(u"members"_s).toArray())
        if (member.toObject().value(u"userId"_s).toInteger() != userId)
            kept.append(member);
    // After the removal "at" no longer points to this group, so nothing below may use it.
    // Invitations to the group stay in m_invites, but their lookup now fails.
    if (userId == m_me.value(u"userId"_s).toInteger())
        m_groups.removeAt(at); // leaving: the group is no longer the user's
    else
        m_groups[at].insert(u"members"_s, kept);
    setGroupIds();
    return ok();
}

FakeServer::Reply PeopleServer::invite(const Request& request)
{
    const QString groupId = pathSegments(request).value(1);
    if (groupAt(groupId) < 0)
        return noSuch(u"group"_s);
    const QString token = u"t%1"_s.arg(m_nextId++);
    m_invites.insert(token, groupId);
    // The origin is percent-encoded because it sits inside a query value; its ":" becomes "%3A"
    // and its "/" becomes "%2F".
    const QString url = u"tolva://group/"_s + token + u"?server="_s
        + QString::fromUtf8(QUrl::toPercentEncoding(m_server.origin().toString()));
    return FakeServer::Reply::json(compact({ { u"token"_s, token }, { u"url"_s, url } }));
}

FakeServer::Reply PeopleServer::preview(const Request& request) const
{
    // The token is at index 2 here, as the path is "groups/invites/<token>".
    const QString token = pathSegments(request).value(2);
    const qsizetype at = groupAt(m_invites.value(token));
    // Two ways to fail, one answer: the token was never given out, or its group has gone since.
    // The first test matters because an unknown token yields an empty group id.
    if (!m_invites.contains(token) || at < 0)
        return noSuch(u"invitation"_s);
    const QJsonObject& group = m_groups[at];
    const qint64 me = m_me.value(u"userId"_s).toInteger();
    bool member = false;
    for (const QJsonValue value : group.value(u"members"_s).toArray())
        member = member || value.toObject().value(u"userId"_s).toInteger() == me;
    // Someone looking at an invitation gets the number of members, not who they are. Nothing is
    // stored, so previewing doesn't join.
    const QJsonObject preview { { u"id"_s, group.value(u"id"_s) }, { u"name"_s, group.value(u"name"_s) },
        { u"shares"_s, group.value(u"shares"_s) }, { u"memberCount"_s, group.value(u"members"_s).toArray().size() } };
    return FakeServer::Reply::json(compact({ { u"group"_s, preview }, { u"alreadyMember"_s, member } }));
}

FakeServer::Reply PeopleServer::join(const Request& request)
{
    const QString token = requestBody(request).value(u"token"_s).toString();
    // The token comes from the body here, not the path. It isn't used up by joining, so the same
    // link works again.
    const qsizetype at = groupAt(m_invites.value(token));
    if (!m_invites.contains(token) || at < 0)
        return noSuch(u"invitation"_s);
    const qint64 me = m_me.value(u"userId"_s).toInteger();
    QJsonArray members = m_groups[at].value(u"members"_s).toArray();
    bool already = false;
    for (const QJsonValue value : std::as_const(members))
        already = already || value.toObject().value(u"userId"_s).toInteger() == me;
    // Joining twice adds no second entry; the answer then reports "alreadyMember" as true.
    if (!already) {
        members.append(memberOf(me));
        m_groups[at].insert(u"members"_s, members);
    }
    return FakeServer::Reply::json(
        compact({ { u"group"_s, QJsonObject { { u"name"_s, m_groups[at].value(u"name"_s) } } },
            { u"alreadyMember"_s, already } }));
}
