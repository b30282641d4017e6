// AdminAPI: people, requests, shares, the user's sharing settings, people's
// shared free time, groups, their members and invitation links.

#include "net/AdminAPI.h"

#include "base/IsoDate.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using PersonAnswer = json::Field<Person, "person">;
using GroupAnswer = json::Field<PeopleGroup, "group">;

// Handles the user's connections to other people: requests, shares and tags, sharing settings,
// shared free time, and groups with their members and invitation links. Calls build their paths
// with shared helpers, and answers wrapped in an outer object are unwrapped by local structs
// before they are returned. Free time is the involved part: work and non-work hours can be fetched
// as two simultaneous requests and merged per person, keeping a person without a list apart from
// one whose list is empty.
struct InviteLinkAnswer {
    QString url;

    static InviteLinkAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        object.required<QString>("token"_L1); // required, though only the link is used
        return { object.required<QString>("url"_L1) };
    }
};

// A missing "alreadyMember" reads as false, so the server may leave it out for newcomers.
struct PreviewAnswer {
    PeopleGroupPreview group;
    bool alreadyMember = false;

    static PreviewAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        return {
            object.required<PeopleGroupPreview>("group"_L1),
            object.optional<bool>("alreadyMember"_L1).value_or(false),
        };
    }
};

struct JoinedGroupAnswer {
    QString name;
    bool alreadyMember = false;

    static JoinedGroupAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        // Only the group's name is taken from the nested object. A null group is refused here with
        // a type failure instead of being read as an object.
        const QString name = object.with("group"_L1, [](const json::Value& group) {
            if (group.isNull())
                group.failType("an object");
            return json::Object(group).required<QString>("name"_L1);
        });
        return { name, object.optional<bool>("alreadyMember"_L1).value_or(false) };
    }
};

/// The free-time answer: {"people": {"<user id>": [spans] or null}}.
struct AvailabilityAnswer {
    // An entry without a list comes from a null in the answer and is not the same as an empty
    // list; the merge of work and non-work time relies on the difference.
    AdminAPI::PeopleSpans people;

    static AvailabilityAnswer decode(const json::Value& value);
};

QString personPath(qint64 userId)
{
    return u"people/"_s + QString::number(userId);
}

QString groupPath(const QString& groupId)
{
    return u"groups/"_s + AdminAPI::segment(groupId);
}

/// A whole decimal number with an optional sign; leading zeros allowed, nothing else.
std::optional<qint64> decimalKey(const QString& key)
{
    // Counting digits apart from the sign is what turns away an empty key and a lone "+" or "-".
    qsizetype digits = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (i == 0 && (c == u'+' || c == u'-'))
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    // The characters are already checked, so this catches overflow: "+007" gives 7, while
    // "9223372036854775808" is one past the largest qint64 and gives nothing.
    bool ok = false;
    const qint64 value = key.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

// Ids 3 and 12 become "3,12"; an empty list becomes an empty string.
QString idsText(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

AvailabilityAnswer AvailabilityAnswer::decode(const json::Value& value)
{
    const json::Object object(value);
    AvailabilityAnswer answer;
    object.with("people"_L1, [&](const json::Value& people) {
        if (people.isNull())
            people.failType("an object");
        const json::Document& document = people.document();
        document.forEachMember(people, [&](const QString& key, quint32 node) {
            // The step is handed over by address, so it has to outlive the value read through it;
            // both end with this callback.
            const json::PathStep step { people.path(), {}, -1, key };
            const json::Value spans(document, node, &step);
            // Every value must read, also under a key that is skipped.
            std::optional<QList<Span>> list;
            if (!spans.isNull())
                list = spans.as<QList<Span>>();
            // A key that is no number is skipped without failing the answer. Keys such as "7" and
            // "+7" name the same id, and the later one replaces the earlier.
            if (const std::optional<qint64> id = decimalKey(key))
                answer.people.insert(*id, list);
        });
    });
    return answer;
}

} // namespace

// ---- People ----

QCoro::Task<PeopleList> AdminAPI::people() const
{
    const AdminAPI self = *this;
    QCoro::Task<PeopleList> reading = self.get<PeopleList>(u"people"_s);
    co_return co_await std::move(reading);
}

// Sends the login and returns the person the server answers with, taken out of its "person"
// wrapper.
QCoro::Task<Person> AdminAPI::requestPerson(QString login) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"login"_s, login } };
    QCoro::Task<PersonAnswer> sending = self.send<PersonAnswer>(u"POST"_s, u"people/requests"_s, body);
    const PersonAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<void> AdminAPI::acceptPerson(qint64 userId) const
{
    const AdminAPI self = *this;
    const QString path = personPath(userId) + u"/accept"_s;
    QCoro::Task<void> sending = self.send(u"POST"_s, path, QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::declinePerson(qint64 userId) const
{
    const AdminAPI self = *this;
    const QString path = personPath(userId) + u"/decline"_s;
    QCoro::Task<void> sending = self.send(u"POST"_s, path, QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::removePerson(qint64 userId) const
{
    const AdminAPI self = *this;
    const QString path = personPath(userId);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}

// Sends only the parts that are given, so an absent one is not mentioned to the server at all. An
// empty map or list is still sent, as an empty object or array; with both parts absent the body is
// an empty object.
QCoro::Task<void> AdminAPI::patchPerson(
    qint64 userId, std::optional<QMap<QString, bool>> share, std::optional<QStringList> tags) const
{
    const AdminAPI self = *this;
    QJsonObject body;
    if (share) {
        QJsonObject flags;
        for (auto it = share->cbegin(); it != share->cend(); ++it)
            flags.insert(it.key(), it.value());
        body.insert(u"share"_s, flags);
    }
    if (tags)
        body.insert(u"tags"_s, QJsonArray::fromStringList(*tags));
    const QString path = personPath(userId);
    QCoro::Task<void> sending = self.send(u"PATCH"_s, path, body);
    co_await std::move(sending);
}

// ---- Sharing settings ----

QCoro::Task<PeopleSharing> AdminAPI::peopleSharing() const
{
    const AdminAPI self = *this;
    QCoro::Task<PeopleSharing> reading = self.get<PeopleSharing>(u"people/sharing"_s);
    co_return co_await std::move(reading);
}

// Returns the settings as the server answers them, which callers should prefer to the ones they
// sent.
QCoro::Task<PeopleSharing> AdminAPI::putPeopleSharing(PeopleSharing sharing) const
{
    const AdminAPI self = *this;
    const QJsonObject body = sharing.json();
    QCoro::Task<PeopleSharing> sending = self.send<PeopleSharing>(u"PUT"_s, u"people/sharing"_s, body);
    co_return co_await std::move(sending);
}

// ---- Shared free time ----

AdminAPI::PeopleSpans AdminAPI::peopleSpans(const QByteArray& answer)
{
    // Uses the same decoder as the live request, so stored bytes and fresh answers read alike.
    return json::decode<AvailabilityAnswer>(answer).people;
}

// Joins two answers person by person over the union of their ids, so someone named in only one of
// them still appears in the result.
AdminAPI::PeopleSpans AdminAPI::mergedSpans(const PeopleSpans& work, const PeopleSpans& nonWork)
{
    QSet<qint64> ids;
    for (auto it = work.cbegin(); it != work.cend(); ++it)
        ids.insert(it.key());
    for (auto it = nonWork.cbegin(); it != nonWork.cend(); ++it)
        ids.insert(it.key());
    PeopleSpans merged;
    for (const qint64 id : std::as_const(ids)) {
        // Looking up an id that is not there gives an empty optional, so a person missing from one
        // answer is treated like one whose list is null.
        const std::optional<QList<Span>> a = work.value(id);
        const std::optional<QList<Span>> b = nonWork.value(id);
        // The result lacks a list only when both sides do. With no work list and a non-work list
        // of 18:00 to 20:00, the person gets 18:00 to 20:00; an empty list on one side and none on
        // the other gives an empty list.
        if (!a && !b) {
            merged.insert(id, std::nullopt);
            continue;
        }
        merged.insert(id, Span::merged(a.value_or(QList<Span>()) + b.value_or(QList<Span>())));
    }
    return merged;
}

QCoro::Task<AdminAPI::PeopleSpans> AdminAPI::peopleAvailability(
    QList<qint64> ids, PeopleKind kind, QDateTime from, QDateTime to) const
{
    const AdminAPI self = *this;
    // Asking for both kinds calls this method once for each kind, and those calls take the
    // single-request way below, so the recursion goes one level deep.
    if (kind == PeopleKind::both) {
        // Both requests are under way before the first is awaited.
        QCoro::Task<PeopleSpans> workTask = self.peopleAvailability(ids, PeopleKind::work, from, to);
        QCoro::Task<PeopleSpans> nonWorkTask = self.peopleAvailability(ids, PeopleKind::nonWork, from, to);
        PeopleSpans work;
        std::exception_ptr failure;
        try {
            work = co_await std::move(workTask);
        } catch (...) {
            // A co_await is not allowed inside a catch handler, so the failure is stored and the
            // other request is awaited after the handler has ended.
            failure = std::current_exception();
        }
        if (failure) {
            // The other request finishes before the first failure is thrown.
            try {
                co_await std::move(nonWorkTask);
            } catch (...) {
            }
            std::rethrow_exception(failure);
        }
        // The first request has finished by now, so a failure here can go straight to the caller.
        const PeopleSpans nonWork = co_await std::move(nonWorkTask);
        co_return mergedSpans(work, nonWork);
    }
    const Query query {
        { u"ids"_s, idsText(ids) },
        { u"kind"_s, peopleKind::rawValue(kind) },
        { u"from"_s, isoText(from) },
        { u"to"_s, isoText(to) },
    };
    QCoro::Task<AvailabilityAnswer> reading = self.get<AvailabilityAnswer>(u"people/availability"_s, query);
    const AvailabilityAnswer answer = co_await std::move(reading);
    co_return answer.people;
}

// ---- Groups ----

QCoro::Task<PeopleGroup> AdminAPI::createGroup(QString name, PeopleGroup::Shares shares) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"name"_s, name }, { u"shares"_s, groupShares::rawValue(shares) } };
    QCoro::Task<GroupAnswer> sending = self.send<GroupAnswer>(u"POST"_s, u"groups"_s, body);
    const GroupAnswer answer = co_await std::move(sending);
    co_return answer.value;
}

QCoro::Task<void> AdminAPI::renameGroup(QString groupId, QString name) const
{
    const AdminAPI self = *this;
    const QString path = groupPath(groupId);
    const QJsonObject body { { u"name"_s, name } };
    QCoro::Task<void> sending = self.send(u"PATCH"_s, path, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::addGroupMember(QString groupId, qint64 userId) const
{
    const AdminAPI self = *this;
    const QString path = groupPath(groupId) + u"/members"_s;
    const QJsonObject body { { u"userId"_s, userId } };
    QCoro::Task<void> sending = self.send(u"POST"_s, path, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::removeGroupMember(QString groupId, qint64 userId) const
{
    const AdminAPI self = *this;
    const QString path = groupPath(groupId) + u"/members/"_s + QString::number(userId);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, path, QJsonObject());
    co_await std::move(sending);
}

// Asks for an invitation with a POST and returns only its link; the token must be in the answer
// but is not handed on.
QCoro::Task<QString> AdminAPI::groupInvite(QString groupId) const
{
    const AdminAPI self = *this;
    const QString path = groupPath(groupId) + u"/invites"_s;
    QCoro::Task<InviteLinkAnswer> sending = self.send<InviteLinkAnswer>(u"POST"_s, path, QJsonObject());
    const InviteLinkAnswer answer = co_await std::move(sending);
    co_return answer.url;
}

// Reads what an invitation leads to with a GET and does not join; the token is part of the path
// here, while joining sends it in the body.
QCoro::Task<AdminAPI::GroupPreview> AdminAPI::groupInvitePreview(QString token) const
{
    const AdminAPI self = *this;
    const QString path = u"groups/invites/"_s + AdminAPI::segment(token);
    QCoro::Task<PreviewAnswer> reading = self.get<PreviewAnswer>(path);
    const PreviewAnswer answer = co_await std::move(reading);
    co_return GroupPreview { answer.group, answer.alreadyMember };
}

// Having been a member already is reported in the result rather than thrown, so callers can word
// the two outcomes differently.
QCoro::Task<AdminAPI::GroupJoined> AdminAPI::joinGroup(QString token) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"token"_s, token } };
    QCoro::Task<JoinedGroupAnswer> sending = self.send<JoinedGroupAnswer>(u"POST"_s, u"groups/join"_s, body);
    const JoinedGroupAnswer answer = co_await std::move(sending);
    co_return GroupJoined { answer.name, answer.alreadyMember };
}
