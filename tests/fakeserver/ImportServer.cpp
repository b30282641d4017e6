// ImportServer: the calendar-import and subscription endpoints, reading the
// posted calendar text with libical.

#include "fakeserver/ImportServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrl>

#include <libical/ical.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Deleter for the root of a parsed or built calendar. icalcomponent_free releases the whole tree,
// so the raw event and property pointers taken from a Component are valid only while that
// Component lives.
struct FreeComponent {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, FreeComponent>;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The calendar of a posted text, or none when libical finds no calendar in it.
Component parse(const QByteArray& text)
{
    // libical reads a C string, so the text ends at its first NUL byte.
    Component calendar(icalparser_parse_string(text.constData()));
    // libical also parses a lone VEVENT, or several calendars wrapped in one outer component. Both
    // are refused here, and the unique_ptr frees the rejected tree.
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    return calendar;
}

FakeServer::Reply notACalendar()
{
    return FakeServer::Reply::error(422, u"That file isn’t a calendar."_s);
}

// A null pointer gives a null QString and "" gives an empty one that is not null. preview() relies
// on this difference when it tests the calendar name with isNull().
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Strips the scheme in any letter case, so "MAILTO:ann" gives "ann". The case of the address
// itself is kept, which is why attendee() compares without regard to case.
QString address(const char* value)
{
    QString email = text(value);
    if (email.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
        email = email.mid(7);
    return email;
}

// Every time in the answers goes out in UTC, all-day ones included. With a system zone two hours
// ahead, midnight of the 10th is sent as 22:00 on the 9th, and the "allDay" flag tells the client
// how to read it.
QString isoUtc(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

// A span's end of a date-only event: the date as midnight in the local zone
// (libical reads a date as a floating, UTC-counted time).
QDateTime instant(time_t seconds, bool date)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
    if (!date)
        return utc;
    // The day is taken from the UTC reading before the local zone is applied. Converting first
    // would lose a day west of Greenwich: midnight UTC of the 10th is still the 9th at UTC-5.
    return QDateTime(utc.date(), QTime(0, 0), QTimeZone::systemTimeZone());
}

QDateTime instant(icaltimetype time)
{
    // A floating time carries no zone and is counted as UTC, so a plain 14:00 becomes 14:00 UTC
    // whatever the system zone is.
    const icaltimezone* zone = time.zone ? time.zone : icaltimezone_get_utc_timezone();
    return instant(icaltime_as_timet_with_zone(time, zone), time.is_date);
}

// Treats missing and empty text alike, so preview() leaves the key out instead of sending an empty
// string.
std::optional<QString> optionalText(const char* value)
{
    if (!value || !*value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// Maps libical's value to the words that answer() accepts, plus "needsAction". Other states, such
// as delegated, also come out as "needsAction".
QString partstatWord(icalparameter_partstat partstat)
{
    switch (partstat) {
    case ICAL_PARTSTAT_ACCEPTED:
        return u"accepted"_s;
    case ICAL_PARTSTAT_DECLINED:
        return u"declined"_s;
    case ICAL_PARTSTAT_TENTATIVE:
        return u"tentative"_s;
    default:
        return u"needsAction"_s;
    }
}

// Describes an ORGANIZER or ATTENDEE property. The flag has to match the property's kind, because
// it picks the libical getter. "name" and "partstat" are left out when the property has no such
// parameter.
QJsonObject person(icalproperty* property, bool organizer)
{
    QJsonObject object { { u"email"_s,
        address(organizer ? icalproperty_get_organizer(property) : icalproperty_get_attendee(property)) } };
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        object.insert(u"name"_s, text(icalparameter_get_cn(cn)));
    // The parameter prints as "PARTSTAT=ACCEPTED" and the part after the first "=" is kept, giving
    // "ACCEPTED". This is the spelling of the file, not the lower-case word partstatWord() gives.
    if (icalparameter* partstat = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER))
        object.insert(u"partstat"_s, text(icalparameter_as_ical_string(partstat)).section(u'=', 1));
    return object;
}

// The attendee property of `me` in an event, if any.
icalproperty* attendee(icalcomponent* event, const QString& me)
{
    // The first match wins. The returned property still belongs to the event, so a caller that
    // wants it in another component must clone it.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
        if (address(icalproperty_get_attendee(p)).compare(me, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// Collects the calendar's direct VEVENT children in file order. libical keeps its iteration
// position inside the component, so gathering the pointers first lets callers work on the calendar
// without disturbing the walk. The order matters: preview() and answer() take the first event as
// the invitation.
QList<icalcomponent*> events(icalcomponent* calendar)
{
    QList<icalcomponent*> list;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        list.append(e);
    return list;
}

// The _r variant hands over a heap buffer, which is copied and then freed here. The result is
// libical's own rendering, so importFile() does not see a mere difference in line folding as a
// change.
QString componentText(icalcomponent* component)
{
    char* raw = icalcomponent_as_ical_string_r(component);
    const QString out = QString::fromUtf8(raw);
    free(raw);
    return out;
}

// State that preview() passes through libical's void pointer to addOccurrence(). One is made for
// each repeating event, so the count, and with it the cap, is per event; `out` points at the list
// shared by all events.
struct Occurrences {
    QJsonObject base;
    bool date = false;
    QJsonArray* out = nullptr;
    int count = 0;
};

void addOccurrence(icalcomponent*, icaltime_span* span, void* data)
{
    auto* into = static_cast<Occurrences*>(data);
    // The callback has no way to stop libical's walk, so once the cap is reached the remaining
    // calls just return.
    if (into->count >= ImportServer::kMostOccurrences)
        return;
    ++into->count;
    // Each occurrence starts from a copy of the fields common to the series and adds its own start
    // and end.
    QJsonObject entry = into->base;
    entry.insert(u"start"_s, isoUtc(instant(span->start, into->date)));
    entry.insert(u"end"_s, isoUtc(instant(span->end, into->date)));
    entry.insert(u"occurrence"_s, true);
    into->out->append(entry);
}

QString calendarProperty(icalcomponent* calendar, const char* name)
{
    // libical files all X- properties under one kind, so the name has to be compared by hand. The
    // first match wins, and no match gives a null string.
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
            return text(icalproperty_get_x(p));
    return {};
}

} // namespace

ImportServer::ImportServer(FakeServer& server, QString me, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_me(std::move(me))
{
    // The handlers capture `this`, so this object must stay alive for as long as the server can
    // dispatch requests to them.
    m_server.onAdmin(u"POST"_s, u"calendar-import/read"_s, [this](const FakeServer::Request& r) { return read(r); });
    m_server.onAdmin(u"POST"_s, u"calendar-import"_s, [this](const FakeServer::Request& r) { return importFile(r); });
    m_server.onAdmin(
        u"POST"_s, u"calendar-import/invite"_s, [this](const FakeServer::Request& r) { return answer(r); });
    m_server.onAdmin(u"GET"_s, u"calendar-subscriptions"_s, [this](const FakeServer::Request&) {
        QJsonArray list;
        for (const QJsonObject& subscription : std::as_const(m_subscriptions))
            list.append(subscription);
        return FakeServer::Reply::json(json({ { u"subscriptions"_s, list } }));
    });
    m_server.onAdmin(
        u"POST"_s, u"calendar-subscriptions"_s, [this](const FakeServer::Request& r) { return subscribe(r); });
    m_server.onAdmin(u"PATCH"_s, u"calendar-subscriptions/{id}"_s,
        [this](const FakeServer::Request& r) { return changeSubscription(r); });
    m_server.onAdmin(u"POST"_s, u"calendar-subscriptions/{id}/refresh"_s,
        [this](const FakeServer::Request& r) { return refreshSubscription(r); });
    m_server.onAdmin(u"DELETE"_s, u"calendar-subscriptions/{id}"_s,
        [this](const FakeServer::Request& r) { return removeSubscription(r); });
}

// Builds the description of a file from its arguments alone and stores nothing. It returns no
// value only when the text holds no calendar; a calendar without events gives an empty "events"
// list.
std::optional<QJsonObject> ImportServer::preview(
    const QByteArray& ics, const QString& me, const QHash<QString, Stored>& stored)
{
    const Component calendar = parse(ics);
    if (!calendar)
        return std::nullopt;
    QJsonObject answer;
    const icalproperty_method method = icalcomponent_get_method(calendar.get());
    if (method != ICAL_METHOD_NONE)
        answer.insert(u"method"_s, text(icalproperty_method_to_string(method)));
    if (const QString name = calendarProperty(calendar.get(), "X-WR-CALNAME"); !name.isNull())
        answer.insert(u"name"_s, name);

    QJsonArray list;
    const QList<icalcomponent*> all = events(calendar.get());
    for (icalcomponent* event : all) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(start))
            continue; // nothing to show without a start
        // is_date is an int in libical; without the cast "allDay" would be sent as the number 1 or
        // 0 instead of a JSON boolean.
        QJsonObject base { { u"uid"_s, text(icalcomponent_get_uid(event)) },
            { u"title"_s, text(icalcomponent_get_summary(event)) }, { u"allDay"_s, bool(start.is_date) } };
        if (const auto location = optionalText(icalcomponent_get_location(event)))
            base.insert(u"location"_s, *location);
        if (const auto description = optionalText(icalcomponent_get_description(event)))
            base.insert(u"description"_s, *description);
        // A cancelled event is still listed, with its status, whereas importFile() takes it as an
        // order to remove the stored one.
        if (icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY))
            base.insert(u"status"_s, text(icalproperty_get_value_as_string(status)));
        if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
            base.insert(u"organizer"_s, person(organizer, true));
        QJsonArray attendees;
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
            attendees.append(person(p, false));
        base.insert(u"attendees"_s, attendees);
        const bool repeats = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr;
        base.insert(u"repeats"_s, repeats);
        if (!repeats) {
            icaltimetype end = icalcomponent_get_dtend(event);
            QJsonObject entry = base;
            const QDateTime from = instant(start);
            entry.insert(u"start"_s, isoUtc(from));
            // Without an end, an all-day event lasts one day and a timed one has zero length.
            // `from` is local midnight for an all-day event, so addDays(1) lands on the next local
            // midnight even when the clocks change that day.
            entry.insert(
                u"end"_s, isoUtc(icaltime_is_null_time(end) ? (start.is_date ? from.addDays(1) : from) : instant(end)));
            list.append(entry);
            continue;
        }
        Occurrences into { base, bool(start.is_date), &list, 0 };
        // The window is counted from the event's own start, not from today, so an old series is
        // shown from its beginning.
        icaltimetype windowEnd = start;
        icaltime_adjust(&windowEnd, kWindowDays, 0, 0, 0);
        // Calls addOccurrence() before returning, so `into`, a local variable, can be passed by
        // address.
        icalcomponent_foreach_recurrence(event, start, windowEnd, addOccurrence, &into);
    }
    answer.insert(u"events"_s, list);

    // Only a REQUEST whose first event lists `me` as an attendee gets an "invite" object;
    // otherwise the key is missing.
    if (method == ICAL_METHOD_REQUEST && !all.isEmpty()) {
        icalcomponent* first = all.first();
        if (icalproperty* mine = attendee(first, me)) {
            QJsonObject invite { { u"me"_s, address(icalproperty_get_attendee(mine)) } };
            const QString uid = text(icalcomponent_get_uid(first));
            const auto at = stored.constFind(uid);
            if (at != stored.constEnd()) {
                invite.insert(
                    u"found"_s, QJsonObject { { u"calendarId"_s, at->calendarId }, { u"eventId"_s, at->eventId } });
            }
            // An answer stored earlier wins over the file. If the file says NEEDS-ACTION but
            // answer() has recorded "accepted", the response is "accepted". An event stored by
            // import without an answer falls back to the file's PARTSTAT.
            if (at != stored.constEnd() && at->response)
                invite.insert(u"response"_s, *at->response);
            else if (icalparameter* partstat = icalproperty_get_first_parameter(mine, ICAL_PARTSTAT_PARAMETER))
                invite.insert(u"response"_s, partstatWord(icalparameter_get_partstat(partstat)));
            answer.insert(u"invite"_s, invite);
        }
    }
    return answer;
}

FakeServer::Reply ImportServer::read(const FakeServer::Request& request) const
{
    const std::optional<QJsonObject> answer
        = preview(bodyOf(request).value(u"ics"_s).toString().toUtf8(), m_me, m_stored);
    return answer ? FakeServer::Reply::json(json(*answer)) : notACalendar();
}

// Imports event by event, keyed by UID. An event that can't be used is listed in "failed" and the
// rest go on, so the reply is a success even when some or all events failed.
FakeServer::Reply ImportServer::importFile(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString calendarId = body.value(u"calendarId"_s).toString();
    if (calendarId.isEmpty())
        return FakeServer::Reply::error(400, u"Choose a calendar."_s);
    const Component calendar = parse(body.value(u"ics"_s).toString().toUtf8());
    if (!calendar)
        return notACalendar();
    qint64 added = 0, changed = 0, unchanged = 0, removed = 0;
    QJsonArray failed;
    for (icalcomponent* event : events(calendar.get())) {
        const QString uid = text(icalcomponent_get_uid(event));
        const QString title = text(icalcomponent_get_summary(event));
        const icaltimetype start = icalcomponent_get_dtstart(event);
        // When both are missing, the UID message is the one reported.
        if (uid.isEmpty() || icaltime_is_null_time(start)) {
            failed.append(QJsonObject { { u"uid"_s, uid }, { u"title"_s, title },
                { u"message"_s, uid.isEmpty() ? u"The event has no UID."_s : u"The event has no start."_s } });
            continue;
        }
        // Counted as removed only if the UID was stored. A cancelled event that was never imported
        // adds to none of the counts, and onStored is not called for a removal.
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
            removed += m_stored.remove(uid) ? 1 : 0;
            continue;
        }
        const QString componentTextNow = componentText(event);
        // The id is drawn before the lookup, so an unchanged event uses up a number too: with the
        // counter at 4, an unchanged event takes 5 and the next new one becomes "imp6". Ids are
        // unique but not consecutive, and the counter is shared with invitations and
        // subscriptions.
        Stored entry { calendarId, u"imp%1"_s.arg(++m_made), componentTextNow, title, instant(start), {},
            bool(start.is_date), std::nullopt };
        const icaltimetype end = icalcomponent_get_dtend(event);
        // Same fallback as in preview(): one day for an all-day event, zero length for a timed
        // one.
        entry.end = icaltime_is_null_time(end) ? entry.start.addDays(start.is_date ? 1 : 0) : instant(end);
        const auto at = m_stored.find(uid);
        if (at == m_stored.end()) {
            ++added;
        } else if (at->text == componentTextNow && at->calendarId == calendarId) {
            // Both text and calendar must match. The same file imported into another calendar
            // counts as changed and moves its events there.
            ++unchanged;
            continue;
        } else {
            ++changed;
            // Keeps the id and the recorded answer of the stored event, so a changed event remains
            // the same event to clients.
            entry.eventId = at->eventId;
            entry.response = at->response;
        }
        m_stored.insert(uid, entry);
        if (onStored)
            onStored(entry);
    }
    return FakeServer::Reply::json(json({ { u"added"_s, added }, { u"changed"_s, changed },
        { u"unchanged"_s, unchanged }, { u"removed"_s, removed }, { u"failed"_s, failed } }));
}

// Records the user's answer to an invitation and, if there is an organizer, returns the reply to
// send. Every refusal comes before the first write to m_stored, so a rejected request leaves no
// trace.
FakeServer::Reply ImportServer::answer(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString response = body.value(u"response"_s).toString();
    static const QStringList words { u"accepted"_s, u"tentative"_s, u"declined"_s };
    // The match is exact, and "needsAction" is refused: an answer can be changed but not
    // withdrawn.
    if (!words.contains(response))
        return FakeServer::Reply::error(400, u"Unknown answer."_s);
    const Component calendar = parse(body.value(u"ics"_s).toString().toUtf8());
    if (!calendar)
        return notACalendar();
    const QList<icalcomponent*> all = events(calendar.get());
    if (icalcomponent_get_method(calendar.get()) != ICAL_METHOD_REQUEST || all.isEmpty())
        return FakeServer::Reply::error(422, u"That file isn’t an invitation."_s);
    icalcomponent* event = all.first();
    icalproperty* mine = attendee(event, m_me);
    if (!mine)
        return FakeServer::Reply::error(422, u"The invitation isn’t addressed to you."_s);
    const QString uid = text(icalcomponent_get_uid(event));
    auto at = m_stored.find(uid);
    // A calendar is needed only for an invitation not stored yet. If the UID is known, the stored
    // event is updated where it is and any "calendarId" in the body is ignored.
    if (at == m_stored.end()) {
        const QString calendarId = body.value(u"calendarId"_s).toString();
        if (calendarId.isEmpty())
            return FakeServer::Reply::error(400, u"Choose a calendar for this invitation."_s);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        Stored entry { calendarId, u"inv%1"_s.arg(++m_made), componentText(event),
            text(icalcomponent_get_summary(event)), instant(start), instant(end), bool(start.is_date), std::nullopt };
        // Points `at` to the new entry, so the lines below serve both the new and the known event.
        at = m_stored.insert(uid, entry);
    }
    // The answer is kept beside the text, which still holds the file's own PARTSTAT. Importing the
    // same file into the same calendar again therefore counts as unchanged.
    at->response = response;
    if (onStored)
        onStored(*at);

    QJsonObject answer { { u"answered"_s, response } };
    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY)) {
        // Builds the METHOD:REPLY calendar. Adding a property or component hands its ownership to
        // the parent, so freeing `reply` frees everything below it once `answered` is attached.
        Component reply(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(reply.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(reply.get(), icalproperty_new_prodid("-//Tolva//Test server//EN"));
        icalcomponent_add_property(reply.get(), icalproperty_new_method(ICAL_METHOD_REPLY));
        icalcomponent* answered = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_set_uid(answered, uid.toUtf8().constData());
        // SUMMARY is optional in an event and the getter then returns null, so an empty string is
        // passed instead.
        icalcomponent_set_summary(answered, icalcomponent_get_summary(event) ? icalcomponent_get_summary(event) : "");
        icalcomponent_set_dtstamp(
            answered, icaltime_from_timet_with_zone(time(nullptr), 0, icaltimezone_get_utc_timezone()));
        // A libical property has one parent. The organizer and attendee belong to the posted
        // calendar, so the reply takes clones.
        icalcomponent_add_property(answered, icalproperty_new_clone(organizer));
        icalproperty* me = icalproperty_new_clone(mine);
        // The clone still has the PARTSTAT of the invitation; it goes first so that the reply
        // holds just the new one. Other parameters, such as CN, are kept.
        icalproperty_remove_parameter_by_kind(me, ICAL_PARTSTAT_PARAMETER);
        // The last branch can only mean "declined", because other words were refused at the top.
        const icalparameter_partstat partstat = response == u"accepted"_s ? ICAL_PARTSTAT_ACCEPTED
            : response == u"tentative"_s                                  ? ICAL_PARTSTAT_TENTATIVE
                                                                          : ICAL_PARTSTAT_DECLINED;
        icalproperty_add_parameter(me, icalparameter_new_partstat(partstat));
        icalcomponent_add_property(answered, me);
        icalcomponent_add_component(reply.get(), answered);
        answer.insert(u"reply"_s,
            QJsonObject { { u"to"_s, address(icalproperty_get_organizer(organizer)) },
                { u"ics"_s, componentText(reply.get()) } });
    }
    return FakeServer::Reply::json(json(answer));
}

// Finds the index of the subscription named in the path, or -1. The index holds only until the
// list changes, so each handler looks it up anew.
qsizetype ImportServer::subscriptionAt(const FakeServer::Request& request) const
{
    const QString root = FakeServer::adminPath(u"calendar-subscriptions/"_s);
    const QString rest = request.rawPath.mid(root.size());
    // Cuts at the slash before decoding, so "sub3/refresh" gives "sub3" and an encoded slash
    // inside an id would not split it.
    const QString id = QUrl::fromPercentEncoding(rest.section(u'/', 0, 0).toUtf8());
    for (qsizetype i = 0; i < m_subscriptions.size(); ++i)
        if (m_subscriptions[i].value(u"id"_s).toString() == id)
            return i;
    return -1;
}

// Only records the link; nothing is fetched. The same link posted twice gives two subscriptions
// with different ids.
FakeServer::Reply ImportServer::subscribe(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString url = body.value(u"url"_s).toString();
    const QString scheme = QUrl(url).scheme().toLower();
    if (!(scheme == u"webcal"_s || scheme == u"webcals"_s || scheme == u"http"_s || scheme == u"https"_s))
        return FakeServer::Reply::error(422, u"That isn’t a calendar link."_s);
    const QString calendarId = body.value(u"calendarId"_s).toString();
    if (calendarId.isEmpty())
        return FakeServer::Reply::error(400, u"Choose a calendar."_s);
    m_subscriptions.append(
        QJsonObject { { u"id"_s, u"sub%1"_s.arg(++m_made) }, { u"url"_s, url }, { u"calendarId"_s, calendarId } });
    return FakeServer::Reply::json(json({ { u"ok"_s, true } }));
}

FakeServer::Reply ImportServer::changeSubscription(const FakeServer::Request& request)
{
    const qsizetype at = subscriptionAt(request);
    if (at < 0)
        return FakeServer::Reply::error(404, u"No such subscription."_s);
    // Replaces just the calendar; the id, the link and any error stay as they were.
    m_subscriptions[at].insert(u"calendarId"_s, bodyOf(request).value(u"calendarId"_s).toString());
    return FakeServer::Reply::empty(204);
}

FakeServer::Reply ImportServer::refreshSubscription(const FakeServer::Request& request)
{
    const qsizetype at = subscriptionAt(request);
    if (at < 0)
        return FakeServer::Reply::error(404, u"No such subscription."_s);
    // Stands in for a real fetch: a link containing "broken" gets an error, which the subscription
    // list then shows. The refresh itself answers 204 either way.
    if (m_subscriptions[at].value(u"url"_s).toString().contains(u"broken"_s))
        m_subscriptions[at].insert(u"error"_s, u"The feed answered 404."_s);
    return FakeServer::Reply::empty(204);
}

FakeServer::Reply ImportServer::removeSubscription(const FakeServer::Request& request)
{
    const qsizetype at = subscriptionAt(request);
    if (at < 0)
        return FakeServer::Reply::error(404, u"No such subscription."_s);
    // Only the subscription goes; stored events are not touched. Its id is not given out again,
    // since the counter only goes up.
    m_subscriptions.removeAt(at);
    return FakeServer::Reply::empty(204);
}
