// DemoServer: a demo account with a week of events on the test server.

#include "fakeserver/DemoServer.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Both the gate in the constructor and adminSegments depend on this prefix. Its closing slash
// matters: with it cut off, the first segment of an admin path is the route's own first word, so
// ids sit at fixed positions such as 1 and 3.
const QString kAdminRoot = u"/api/v1/admin/"_s;
// One id serves both the booking held by m_bookings and the event in m_events that shows it.
// addBookingQuestions creates the pair and removeBookingQuestions takes both away by this id.
const QString kListedBookingId = u"pb-rosa"_s;

// Each byte becomes two hex digits, so randomHex(6) gives 12 characters and randomHex(16) gives
// 32. The upper bound of bounded() is exclusive, which makes 0 to 255 the possible byte values.
QString randomHex(int bytes)
{
    // The buffer can start uninitialized because the loop below writes all of its bytes before
    // toHex() reads them.
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& byte : raw)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// Times are stored in the JSON records as UTC text with whole seconds, and the handlers read them
// back with the same Qt::ISODate format. Milliseconds are lost on the way, and an invalid instant
// becomes an empty string.
QString isoUtc(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODate);
}

// The minute counts from local midnight, so 9 * 60 + 30 is 570 and means 9:30 on a day without a
// clock change. Zero gives the midnight itself, which the range filters use as the edge of a day.
QDateTime localAt(QDate day, int minute)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::systemTimeZone()).addSecs(qint64(minute) * 60);
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An id that is not listed here falls through to "Work". That covers "work" itself and also
// whatever calendar id a client sends to makeEvent.
QString calendarName(const QString& id)
{
    if (id == u"home"_s)
        return u"Home"_s;
    if (id == u"avail"_s)
        return u"Availability"_s;
    if (id == u"avail-whole"_s)
        return u"Whole Slots"_s;
    if (id == u"birthdays"_s)
        return u"Birthdays"_s;
    if (id == u"harbour-bookings"_s)
        return u"Harbour Studios bookings"_s;
    if (id == u"guild-bookings"_s)
        return u"Makers Guild bookings"_s;
    if (id == u"bookings"_s)
        return u"Bookings"_s;
    return u"Work"_s;
}

/// The decoded segments of a request's path after the admin root.
QStringList adminSegments(const FakeServer::Request& request)
{
    QStringList segments;
    const QString root = kAdminRoot;
    // A path outside the admin root leaves an empty rest and so an empty list. Callers read the
    // list with value(n), which gives an empty string for a position that is not there.
    const QString rest = request.rawPath.startsWith(root) ? request.rawPath.mid(root.size()) : QString();
    // The path is split while still encoded and decoded piece by piece, so an encoded slash inside
    // an id does not create another segment. For "structures/intro/pages/intro-page" the structure
    // id is at position 1 and the page id at position 3.
    for (const QString& segment : rest.split(u'/', Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return segments;
}

// The first entry of lengths becomes the page's default length, so the order of the list has
// meaning: { 30, 60 } gives a page that defaults to 30 minutes. The public address is built from
// the slug, not from the id.
QJsonObject page(
    const QString& id, const QString& slug, const QString& title, const QJsonArray& lengths, const QString& origin)
{
    const QString url = origin + u"/book/"_s + slug;
    QJsonObject page { { u"id"_s, id }, { u"slug"_s, slug }, { u"title"_s, title }, { u"lengths"_s, lengths },
        { u"defaultLength"_s, lengths.first() }, { u"url"_s, url } };
    // A page with a single length gets no lengthUrls key at all. The consultation page with 30 and
    // 60 gets two entries, whose addresses end in /consult/30 and /consult/60.
    if (lengths.size() >= 2) {
        QJsonArray links;
        // A length is either a number of minutes or the string "whole". The two need separate
        // conversions, since toString() on a JSON number gives an empty string and would leave the
        // address without its last part.
        for (const QJsonValue& length : lengths)
            links.append(QJsonObject { { u"length"_s, length },
                { u"url"_s,
                    QString(
                        url + u'/' + (length.isString() ? length.toString() : QString::number(length.toInt()))) } });
        page.insert(u"lengthUrls"_s, links);
    }
    return page;
}

// The sparse counterpart of fullSettingsRecord. Because avoid is false here, avoiding() hands the
// open times of such a structure back uncut, whatever events the calendars hold.
QJsonObject settingsRecord()
{
    return QJsonDocument::fromJson(
        R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
        R"("pacing":{"gapMinutes":0,"minNoticeHours":0},)"
        R"("limits":{"maxAdvanceDays":60,"requiresConfirmation":false}})")
        .object();
}

// Settings with every group filled: what the availability editor shows at its fullest.
QJsonObject fullSettingsRecord(bool manual)
{
    // avoiding() works from avoid, calendarIds, minutesBefore and minutesAfter. With these values
    // a timed event in the work or home calendar blocks the time from 10 minutes before its start
    // to 5 minutes after its end, and events of other calendars block nothing.
    QJsonObject calendar { { u"avoid"_s, true }, { u"calendarIds"_s, QJsonArray { u"work"_s, u"home"_s } },
        { u"ownCalendars"_s, true }, { u"minutesBefore"_s, 10 }, { u"minutesAfter"_s, 5 },
        { u"excludeTitles"_s, QJsonArray { u"Lunch"_s, u"Focus time"_s } } };
    QJsonObject limits { { u"maxPerWeek"_s, 12 }, { u"advanceBy"_s, u"weeks"_s }, { u"maxAdvanceDays"_s, 60 },
        { u"maxAdvanceWeeks"_s, 6 }, { u"requiresConfirmation"_s, false } };
    // These three keys exist just for manual structures. structure() passes the flag from its own
    // mode argument, so the mode and the settings of a new record agree.
    if (manual) {
        calendar.insert(u"overlap"_s, u"shrink"_s);
        limits.insert(u"partlyBookable"_s, true);
        limits.insert(u"partMinMinutes"_s, 45);
    }
    return { { u"calendar"_s, calendar },
        { u"pacing"_s, QJsonObject { { u"gapMinutes"_s, 10 }, { u"maxPerDay"_s, 4 }, { u"minNoticeHours"_s, 2 } } },
        { u"limits"_s, limits } };
}

// The eventName is more than a label: listStructure and pageSlots find a structure's open times by
// comparing it with the titles in m_open. A structure whose eventName differs from the titles
// given to addOpen has no open times. The mode picks the calendar that is searched.
QJsonObject structure(const QString& id, const QString& name, const QString& eventName, const QString& color,
    const QString& mode, const QJsonArray& pages, bool full = false)
{
    return { { u"id"_s, id }, { u"status"_s, u"live"_s }, { u"name"_s, name }, { u"eventName"_s, eventName },
        { u"color"_s, color }, { u"mode"_s, mode }, { u"pages"_s, pages },
        { u"settings"_s, full ? fullSettingsRecord(mode == u"manual"_s) : settingsRecord() } };
}

// The role decides whether changeCalendar accepts a new name or color: "owner" passes, and other
// roles are answered with 403.
QJsonObject calendar(const QString& id, const QString& role, const QString& color)
{
    return { { u"id"_s, id }, { u"summary"_s, calendarName(id) }, { u"accessRole"_s, role },
        { u"backgroundColor"_s, color } };
}

} // namespace

// The order of the calls matters. addAvailability sets the poll list that addLinks extends, and
// serveAvailability then hands it to the server. addWorkspaces creates the m_workspaces that
// addWorkspaceMembers, addManagedBookings and later addVisit use. The handlers registered here
// capture this, so the object must live for as long as the server may call them.
DemoServer::DemoServer(FakeServer& server, QDate today, QObject* parent)
    : QObject(parent)
    , m_server(server)
{
    // The random parts are drawn anew for each DemoServer, so a client has to take the credentials
    // from the account of the running instance and cannot rely on values from an earlier run.
    m_account = Account { u"demo@tolva.test"_s, u"demo"_s, randomHex(6), randomHex(16), randomHex(16) };
    addEvents(today);

    // One check covers all admin routes, which is why none of the handlers below looks at
    // credentials. An empty optional means the gate has no objection; otherwise its 401 is the
    // answer.
    m_server.setGate([this](const FakeServer::Request& request) -> std::optional<FakeServer::Reply> {
        // The login and status routes lie outside the admin root and pass without credentials.
        // They must, since a client has no session token before logIn has answered.
        if (!request.path.startsWith(kAdminRoot) || allowed(request))
            return std::nullopt;
        return FakeServer::Reply::error(401, u"Sign in again."_s);
    });
    m_server.on(u"POST"_s, u"/auth/login"_s, [this](const FakeServer::Request& request) { return logIn(request); });
    m_server.on(u"GET"_s, u"/auth/status"_s, FakeServer::Reply::json(R"({"googleSignIn":false})"));
    m_server.onAdmin(u"GET"_s, u"week-events"_s, [this](const FakeServer::Request& r) { return listEvents(r); });
    m_server.onAdmin(u"PATCH"_s, u"calendar-events"_s, [this](const FakeServer::Request& r) { return changeEvent(r); });
    m_server.onAdmin(u"POST"_s, u"calendar-events"_s, [this](const FakeServer::Request& r) { return makeEvent(r); });
    m_server.onAdmin(
        u"DELETE"_s, u"calendar-events"_s, [this](const FakeServer::Request& r) { return deleteEvent(r); });
    m_server.onAdmin(
        u"GET"_s, u"calendar-events/detail"_s, [this](const FakeServer::Request& r) { return eventDetail(r); });
    // The change feed is empty until another client changes something (putEvent, dropEvent).
    m_server.onAdmin(u"GET"_s, u"sync"_s, [this](const FakeServer::Request& r) { return syncFeed(r); });
    // This call assigns m_polls as a whole, so it has to come before addLinks, which appends to
    // the list. In the other order the polls added there would be lost.
    addAvailability(today);
    addLinks(today);
    serveAvailability();
    m_imports = new ImportServer(m_server, m_account.email, this);
    // An import stores its events through this callback, which puts them in the same list that
    // listEvents answers from. They then behave like the built-in events and can be changed or
    // deleted through the same routes.
    m_imports->onStored = [this](const ImportServer::Stored& stored) {
        // Taking out an event with the same id first turns a repeated import into a replacement.
        // Without this step the second import would leave two entries with one eventId, and
        // lookups by id would find the older one.
        m_events.removeIf([&](const QJsonObject& e) { return e.value(u"eventId"_s).toString() == stored.eventId; });
        // The end day of an all-day event is exclusive, so it must lie at least one day after the
        // start. An import that starts and ends on the 3rd is widened to end on the 4th and covers
        // the 3rd; one that already ends later keeps its end.
        if (stored.allDay) {
            addAllDay(stored.eventId, stored.calendarId, stored.title, stored.start.toLocalTime().date(),
                std::max(stored.end.toLocalTime().date(), stored.start.toLocalTime().date().addDays(1)));
            return;
        }
        QJsonObject event { { u"calendarId"_s, stored.calendarId }, { u"calendar"_s, calendarName(stored.calendarId) },
            { u"title"_s, stored.title }, { u"start"_s, isoUtc(stored.start) }, { u"end"_s, isoUtc(stored.end) },
            { u"allDay"_s, false }, { u"eventId"_s, stored.eventId } };
        // The response key appears only when the import carried an answer, so its absence tells a
        // plain event from one that was replied to.
        if (stored.response)
            event.insert(u"response"_s, *stored.response);
        m_events.append(event);
    };
    // Creates m_workspaces, which the next call fills with members and addManagedBookings passes
    // on to the BookingServer. Neither can run before it.
    addWorkspaces(today);
    addWorkspaceMembers();
    serveAvailabilityEditing();
    // The manager lists from the real today on, whatever week the demo shows.
    addManagedBookings(QDate::currentDate());
    addPeople(today);
    addNotifications();
    addSettings();
}

// Can be called again to return to the starting list: the NotificationServer is created once and
// kept, its list is emptied, and the entries are added anew with ages counted from the current
// time.
void DemoServer::addNotifications()
{
    if (!m_notifications)
        m_notifications = new NotificationServer(m_server, this);
    m_notifications->setNotifications({});
    // The time is read once, so the gaps between the entries are exact however long the calls
    // below take.
    const QDateTime now = FakeServer::now();
    const auto ago = [&now](qint64 minutes) { return isoUtc(now.addSecs(-60 * minutes)); };
    // An entry without a read time gets no readAt key, and that is how unread entries are told
    // apart. The first three calls below leave it out; the later ones give it.
    const auto add = [this](QJsonObject n, const QString& created, const QString& read = {}) {
        n.insert(u"createdAt"_s, created);
        if (!read.isEmpty())
            n.insert(u"readAt"_s, read);
        m_notifications->add(n);
    };
    // A member's request for the room's pencilled booking of next week.
    add(QJsonObject { { u"id"_s, u"n-kai"_s }, { u"kind"_s, u"booking.requested"_s },
            { u"title"_s, u"Kai Park asks for Room 4"_s }, { u"body"_s, u"Next Wednesday, 9:30 to 10:30"_s },
            { u"workspaceId"_s, u"harbour"_s }, { u"resourceId"_s, u"room4"_s }, { u"bookingId"_s, u"rb-kai"_s },
            { u"memberId"_s, u"m-kai"_s } },
        ago(3));
    add(QJsonObject { { u"id"_s, u"n-olu"_s }, { u"kind"_s, u"booking.pending"_s },
            { u"title"_s, u"Olu Ade booked the workshop"_s }, { u"body"_s, u"Waiting for your confirmation"_s },
            { u"bookingId"_s, u"pb-olu"_s } },
        ago(47));
    // The calendar and event ids point at the "Design review" made by addEvents, so the
    // notification leads to an event that exists. The age is given in minutes: 5 * 60 is five
    // hours.
    add(QJsonObject { { u"id"_s, u"n-review"_s }, { u"kind"_s, u"event.invited"_s },
            { u"title"_s, u"Ana Lima invited you"_s }, { u"body"_s, u"Design review"_s },
            { u"calendarId"_s, u"work"_s }, { u"eventId"_s, u"review"_s } },
        ago(5 * 60));
    // Created 26 hours ago and read an hour later. Its bookingId names the booking that
    // addManagedBookings puts on Room 4.
    add(QJsonObject { { u"id"_s, u"n-noor"_s }, { u"kind"_s, u"booking.pencilled"_s },
            { u"title"_s, u"Noor Haddad pencilled Room 4"_s }, { u"workspaceId"_s, u"harbour"_s },
            { u"resourceId"_s, u"room4"_s }, { u"bookingId"_s, u"rb-noor"_s } },
        ago(26 * 60), ago(25 * 60));
    // An entry that has been dealt with: actedAt and outcome come on top of readAt. It was created
    // three days ago, and both the reading and the action are two days old, 2 * 24 * 60 = 2880
    // minutes.
    add(QJsonObject { { u"id"_s, u"n-maya"_s }, { u"kind"_s, u"booking.created"_s },
            { u"title"_s, u"Maya Chen booked the Podcast Booth"_s }, { u"resourceId"_s, u"booth"_s },
            { u"bookingId"_s, u"rb-maya"_s }, { u"actedAt"_s, ago(2 * 24 * 60) }, { u"outcome"_s, u"approved"_s } },
        ago(3 * 24 * 60), ago(2 * 24 * 60));
    add(QJsonObject { { u"id"_s, u"n-lee"_s }, { u"kind"_s, u"invite.accepted"_s },
            { u"title"_s, u"Lee joined Harbour Studios"_s }, { u"workspaceId"_s, u"harbour"_s } },
        ago(4 * 24 * 60), ago(4 * 24 * 60));
    add(QJsonObject { { u"id"_s, u"n-rafa"_s }, { u"kind"_s, u"booking.changed"_s },
            { u"title"_s, u"Rafa moved the printer booking"_s }, { u"actedAt"_s, ago(9 * 24 * 60) },
            { u"outcome"_s, u"rescheduled"_s } },
        ago(10 * 24 * 60), ago(9 * 24 * 60));
    add(QJsonObject { { u"id"_s, u"n-ben"_s }, { u"kind"_s, u"people.request"_s },
            { u"title"_s, u"Ben Okafor shares his free time with you"_s } },
        ago(12 * 24 * 60), ago(12 * 24 * 60));
}

void DemoServer::addPeople(QDate today)
{
    m_people = new PeopleServer(m_server, this);
    // The account itself is user 1. The same number stands for it in the Studio group and in the
    // free time added below.
    m_people->setMe(1, m_account.username, u"Demo"_s);
    const auto person = [](qint64 id, const QString& name, const QString& state, bool work, bool nonWork,
                            const QStringList& tags, bool iWork) {
        return QJsonObject { { u"userId"_s, id }, { u"username"_s, name.section(u' ', 0, 0).toLower() },
            { u"name"_s, name }, { u"email"_s, QString(name.section(u' ', 0, 0).toLower() + u"@tolva.test"_s) },
            { u"timezone"_s, u"Europe/Berlin"_s }, { u"state"_s, state },
            { u"theyShare"_s, QJsonObject { { u"work"_s, work }, { u"nonWork"_s, nonWork } } },
            { u"iShare"_s, QJsonObject { { u"work"_s, iWork }, { u"nonWork"_s, false } } },
            { u"tags"_s, QJsonArray::fromStringList(tags) } };
    };
    m_people->addPerson(person(2, u"Ana Lima"_s, u"accepted"_s, true, true, { u"Design"_s }, true));
    m_people->addPerson(person(3, u"Ben Okafor"_s, u"accepted"_s, true, false, { u"Design"_s, u"Climbing"_s }, true));
    m_people->addPerson(person(4, u"Chloé Martin"_s, u"accepted"_s, false, true, { u"Climbing"_s }, false));
    // The next two people stand for requests that are still open, one in each direction. Nothing
    // is shared yet on either side, so all their share flags are false and no free time is added
    // for them.
    m_people->addPerson(person(5, u"Dara Singh"_s, u"incoming"_s, false, false, {}, false));
    m_people->addPerson(person(6, u"Eli Novak"_s, u"outgoing"_s, false, false, {}, false));
    // This user has no state, no share flags and no tags, unlike the records made by person():
    // someone who exists on the server without a connection to the account.
    m_people->addUser(QJsonObject { { u"userId"_s, 7 }, { u"username"_s, u"fay"_s }, { u"name"_s, u"Fay Ito"_s },
        { u"email"_s, u"fay@tolva.test"_s } });
    const auto member = [](qint64 id, const QString& username, const QString& name) {
        return QJsonObject { { u"userId"_s, id }, { u"username"_s, username }, { u"name"_s, name } };
    };
    m_people->addGroup(QJsonObject { { u"id"_s, u"studio"_s }, { u"name"_s, u"Studio"_s }, { u"shares"_s, u"work"_s },
        { u"members"_s,
            QJsonArray { member(1, m_account.username, u"Demo"_s), member(2, u"ana"_s, u"Ana Lima"_s),
                member(3, u"ben"_s, u"Ben Okafor"_s) } } });
    m_people->addGroup(QJsonObject { { u"id"_s, u"crag"_s }, { u"name"_s, u"Crag crew"_s }, { u"shares"_s, u"both"_s },
        { u"members"_s, QJsonArray { member(4, u"chloé"_s, u"Chloé Martin"_s) } } });
    m_people->addInvite(u"crag-link"_s, u"crag"_s);
    // Shared free time on the days of last, this and next week.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Day 0 is this week's Monday, so -7 to 13 covers 21 days, from the Monday of last week to the
    // Sunday of next week.
    for (int day = -7; day < 14; ++day) {
        const QDate date = monday.addDays(day);
        const bool weekday = date.dayOfWeek() <= 5;
        if (weekday) {
            // The spans are offset on purpose-built edges so that they overlap in part. Demo is
            // free 9:00 to 17:00, Ana 10:00 to 12:30 and 14:00 to 16:00, Ben 9:00 to 11:00 and
            // 15:00 to 17:00, which leaves 10:00 to 11:00 and 15:00 to 16:00 common to the three.
            m_people->addFree(1, u"work"_s, localAt(date, 9 * 60), localAt(date, 17 * 60));
            m_people->addFree(2, u"work"_s, localAt(date, 10 * 60), localAt(date, 12 * 60 + 30));
            m_people->addFree(2, u"work"_s, localAt(date, 14 * 60), localAt(date, 16 * 60));
            m_people->addFree(3, u"work"_s, localAt(date, 9 * 60), localAt(date, 11 * 60));
            m_people->addFree(3, u"work"_s, localAt(date, 15 * 60), localAt(date, 17 * 60));
        }
        // Evening time is added on weekends too. The people here match the theyShare flags above:
        // Ben shares no non-work time and has none, while Chloé has nothing but this. The three
        // evenings have 19:00 to 20:30 in common.
        m_people->addFree(1, u"nonWork"_s, localAt(date, 18 * 60), localAt(date, 22 * 60));
        m_people->addFree(2, u"nonWork"_s, localAt(date, 19 * 60), localAt(date, 21 * 60));
        m_people->addFree(4, u"nonWork"_s, localAt(date, 18 * 60), localAt(date, 20 * 60 + 30));
    }
}

// Needs m_workspaces, both for the BookingServer it creates and for the resource bookings at the
// end. The page bookings are placed relative to the day after the given one, the resource bookings
// relative to the Monday of the following week.
void DemoServer::addManagedBookings(QDate today)
{
    m_bookings = new BookingServer(m_server, m_workspaces, this);
    const QString origin = m_server.origin().toString();
    // The phone key is left out when no number is given, so a customer without a phone has no
    // empty field.
    const auto customer = [](const QString& name, const QString& email, const QString& phone = {}) {
        QJsonObject person { { u"name"_s, name }, { u"email"_s, email } };
        if (!phone.isEmpty())
            person.insert(u"phone"_s, phone);
        return person;
    };
    // Builds a booking made through a public page. The minutes are local time of the given day,
    // and the manage address is derived from the booking's id, so the two stay in step.
    const auto pageBooking = [&](const QString& id, const QString& reference, const QString& structure,
                                 const QString& slug, const QString& title, const QString& status, QDate day,
                                 int fromMinute, int toMinute, const QJsonObject& person) {
        return m_bookings->addBooking(
            QJsonObject { { u"id"_s, id }, { u"reference"_s, reference }, { u"bookingTypeId"_s, structure },
                { u"page"_s, slug }, { u"pageTitle"_s, title }, { u"start"_s, isoUtc(localAt(day, fromMinute)) },
                { u"end"_s, isoUtc(localAt(day, toMinute)) }, { u"status"_s, status }, { u"customer"_s, person },
                { u"manageUrl"_s, QString(origin + u"/manage/"_s + id) } });
    };
    // From tomorrow on, so the manager's default range (today and the next 120 days) lists them.
    const QDate first = today.addDays(1);
    pageBooking(u"pb-maya"_s, u"IN-7K2D"_s, u"intro"_s, u"intro"_s, u"Intro call"_s, u"pending"_s, first, 10 * 60,
        10 * 60 + 30, customer(u"Maya Chen"_s, u"maya@example.org"_s, u"+1 555 0101"_s));
    // Written out instead of going through pageBooking because it also carries attendees, notes
    // and host notes, and a manage address that does not follow from its id.
    m_bookings->addBooking(QJsonObject { { u"id"_s, u"pb-tom"_s }, { u"reference"_s, u"CO-4F7Q"_s },
        { u"bookingTypeId"_s, u"consult"_s }, { u"page"_s, u"consult"_s }, { u"pageTitle"_s, u"Consultation"_s },
        { u"start"_s, isoUtc(localAt(first, 14 * 60)) }, { u"end"_s, isoUtc(localAt(first, 15 * 60)) },
        { u"status"_s, u"confirmed"_s }, { u"customer"_s, customer(u"Tom Berg"_s, u"tom@example.org"_s) },
        { u"attendees"_s, QJsonArray { customer(u"Lina Berg"_s, u"lina@example.org"_s) } },
        { u"notes"_s, u"Bringing the draft contract."_s }, { u"hostNotes"_s, u"Second call this month."_s },
        // The client's page the server sends may be any text; only a web address is offered.
        { u"manageUrl"_s, u"javascript:alert(1)"_s } });
    pageBooking(u"pb-ines"_s, u"CO-9P3L"_s, u"consult"_s, u"priority"_s, u"Priority consultation"_s, u"confirmed"_s,
        first.addDays(1), 9 * 60, 10 * 60, customer(u"Ines Ruiz"_s, u"ines@example.org"_s));
    // A cancelled booking stays in the list with its status. It lies four days after the given
    // day, from 13:00 to 17:00.
    pageBooking(u"pb-olu"_s, u"WS-2H6M"_s, u"workshop"_s, u"workshop"_s, u"Workshop"_s, u"cancelled"_s,
        first.addDays(3), 13 * 60, 17 * 60, customer(u"Olu Ade"_s, u"olu@example.org"_s));

    // Resource bookings of next week with references, two of them clashing.
    const QDate nextMonday = today.addDays(1 - today.dayOfWeek()).addDays(7);
    // Both who and pageBookingId are optional and are omitted when empty. Unlike the bookings made
    // in addWorkspaces, these bring their own ids, because notifications refer to them by id.
    const auto resourceBooking
        = [&](const QString& resourceId, const QString& id, const QString& reference, const QString& who,
              const QString& state, QDate day, int fromMinute, int toMinute, const QString& pageBookingId = {}) {
              QJsonObject booking { { u"id"_s, id }, { u"reference"_s, reference },
                  { u"start"_s, isoUtc(localAt(day, fromMinute)) }, { u"end"_s, isoUtc(localAt(day, toMinute)) },
                  { u"state"_s, state } };
              if (!who.isEmpty())
                  booking.insert(u"who"_s, who);
              if (!pageBookingId.isEmpty())
                  booking.insert(u"pageBookingId"_s, pageBookingId);
              m_workspaces->addBooking(resourceId, booking);
          };
    // This booking and the next share a Wednesday and a room: 9:30 to 10:30 against 10:00 to
    // 11:00. They overlap from 10:00 to 10:30, so moving either by half an hour would remove the
    // clash.
    resourceBooking(u"room4"_s, u"rb-kai"_s, u"RM-2J8X"_s, u"Kai Park"_s, u"pencilled"_s, nextMonday.addDays(2),
        9 * 60 + 30, 10 * 60 + 30);
    resourceBooking(u"room4"_s, u"rb-noor"_s, u"RM-5T1C"_s, u"Noor Haddad"_s, u"disputable"_s, nextMonday.addDays(2),
        10 * 60, 11 * 60);
    // The last argument ties this resource booking to the page booking pb-maya added above, by id.
    resourceBooking(u"booth"_s, u"rb-maya"_s, u"BT-8Q4W"_s, u"Maya Chen"_s, u"confirmed"_s, nextMonday.addDays(3),
        13 * 60, 14 * 60, u"pb-maya"_s);
    resourceBooking(
        u"printer"_s, u"rb-guild"_s, u"PR-3V9N"_s, u"Rafa"_s, u"pencilled"_s, nextMonday.addDays(1), 8 * 60, 9 * 60);
}

void DemoServer::addWorkspaces(QDate today)
{
    m_workspaces = new WorkspaceServer(m_server, this);
    const auto resource = [](const QString& id, const QString& name, const QString& eventName, const QString& color,
                              const QString& role) {
        return QJsonObject { { u"id"_s, id }, { u"name"_s, name }, { u"eventName"_s, eventName }, { u"color"_s, color },
            { u"role"_s, role } };
    };
    // Built on its own because it needs the extra seeBookings key, which the other resource of the
    // guild does not get.
    QJsonObject laser = resource(u"laser"_s, u"Laser Cutter"_s, u"Laser"_s, u"#ef4444"_s, u"visitor"_s);
    laser.insert(u"seeBookings"_s, true);
    // The bookings calendar id has to equal the calendar id given to addBookingEvent below and the
    // one calendarName knows. That is what connects the workspace with the events of its bookings.
    m_workspaces->addWorkspace(QJsonObject { { u"id"_s, u"harbour"_s }, { u"name"_s, u"Harbour Studios"_s },
        { u"address"_s, u"12 Quay Road"_s }, { u"color"_s, u"#14b8a6"_s },
        { u"availabilityCalendarId"_s, u"harbour-avail"_s }, { u"bookingsCalendarId"_s, u"harbour-bookings"_s },
        { u"role"_s, u"owner"_s },
        { u"resources"_s,
            QJsonArray { withRoomSharing(resource(u"room4"_s, u"Room 4"_s, u"Room 4"_s, u"#14b8a6"_s, u"owner"_s)),
                resource(u"booth"_s, u"Podcast Booth"_s, u"Booth"_s, u"#eab308"_s, u"owner"_s) } } });
    m_workspaces->addWorkspace(
        QJsonObject { { u"id"_s, u"guild"_s }, { u"name"_s, u"Makers Guild"_s }, { u"address"_s, u"4 Forge Lane"_s },
            { u"color"_s, u"#a855f7"_s }, { u"bookingsCalendarId"_s, u"guild-bookings"_s }, { u"role"_s, u"visitor"_s },
            { u"resources"_s,
                QJsonArray {
                    laser, resource(u"printer"_s, u"3D Printer"_s, u"Printer"_s, u"#6366f1"_s, u"visitor"_s) } } });
    // A visitor of the guild changes nothing there.
    for (const QString& id : { u"guild"_s, u"laser"_s, u"printer"_s })
        m_workspaces->setOwned(id, false);

    // Open on weekdays of last, this and next week.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Covers the same 21 days as the standups in addEvents, so the neighbouring weeks have opening
    // hours too.
    for (int day = -7; day < 14; ++day) {
        const QDate date = monday.addDays(day);
        const int weekday = date.dayOfWeek();
        if (weekday > 5)
            continue;
        m_workspaces->addWindow(u"room4"_s, localAt(date, 9 * 60), localAt(date, 12 * 60));
        m_workspaces->addWindow(u"printer"_s, localAt(date, 8 * 60), localAt(date, 10 * 60));
        // The booth opens on Tuesdays and Thursdays, 13:00 to 17:00. Its booking below falls on a
        // Thursday and fits inside that window.
        if (weekday == 2 || weekday == 4)
            m_workspaces->addWindow(u"booth"_s, localAt(date, 13 * 60), localAt(date, 17 * 60));
        // Weekends were skipped above, so an odd day number leaves Monday, Wednesday and Friday
        // for the laser cutter.
        if (weekday % 2 == 1)
            m_workspaces->addWindow(u"laser"_s, localAt(date, 14 * 60), localAt(date, 18 * 60));
    }

    // This week's bookings, on the server and as events of the bookings calendars.
    const auto book = [&](const QString& resourceId, const QString& who, const QString& state, QDate day,
                          int fromMinute, int toMinute) {
        // No id is passed here. The booking and its calendar event are two separate records, so
        // each book() call below is paired with an addBookingEvent() call that repeats the same
        // day and minutes; change one and the other must follow.
        return m_workspaces->addBooking(resourceId,
            QJsonObject { { u"start"_s, isoUtc(localAt(day, fromMinute)) },
                { u"end"_s, isoUtc(localAt(day, toMinute)) }, { u"state"_s, state }, { u"who"_s, who } });
    };
    // Ana's event gets no reference object, so the title is all that connects it with the booking.
    // Lee's event below carries one with the resource, workspace and state.
    book(u"room4"_s, u"Ana Lima"_s, u"confirmed"_s, monday.addDays(1), 10 * 60, 11 * 60);
    addBookingEvent(
        u"room4-ana"_s, u"harbour-bookings"_s, u"Room 4 booking - Ana Lima"_s, monday.addDays(1), 10 * 60, 11 * 60);
    // Thursday 9:30 to 10:30, inside the room's window of 9:00 to 12:00. The state "pencilled" is
    // written twice, in the booking and in the event's reference, and the two must agree.
    book(u"room4"_s, u"Lee"_s, u"pencilled"_s, monday.addDays(3), 9 * 60 + 30, 10 * 60 + 30);
    addBookingEvent(u"room4-lee"_s, u"harbour-bookings"_s, u"Lee"_s, monday.addDays(3), 9 * 60 + 30, 10 * 60 + 30,
        QJsonObject { { u"resourceId"_s, u"room4"_s }, { u"workspaceId"_s, u"harbour"_s },
            { u"state"_s, u"pencilled"_s }, { u"who"_s, u"Lee"_s }, { u"held"_s, true } });
    book(u"booth"_s, u"Sam"_s, u"confirmed"_s, monday.addDays(3), 14 * 60, 15 * 60 + 30);
    addBookingEvent(u"booth-sam"_s, u"harbour-bookings"_s, u"Booth booking - Sam - confirmed"_s, monday.addDays(3),
        14 * 60, 15 * 60 + 30);
    // Wednesday 15:00 to 16:00, inside the laser's window of 14:00 to 18:00. The event goes to the
    // guild's bookings calendar, since the laser belongs to that workspace.
    book(u"laser"_s, u"You"_s, u"confirmed"_s, monday.addDays(2), 15 * 60, 16 * 60);
    addBookingEvent(u"laser-you"_s, u"guild-bookings"_s, u"Laser booking"_s, monday.addDays(2), 15 * 60, 16 * 60,
        QJsonObject { { u"resourceId"_s, u"laser"_s }, { u"workspaceId"_s, u"guild"_s }, { u"state"_s, u"confirmed"_s },
            { u"who"_s, u"You"_s } });

    // The account's own membership of Harbour Studios. Its membership of the guild is added in
    // addWorkspaceMembers.
    m_workspaces->addMember(QJsonObject { { u"workspaceId"_s, u"harbour"_s }, { u"name"_s, u"Demo"_s },
        { u"email"_s, m_account.email }, { u"role"_s, u"owner"_s } });
    m_workspaces->addMember(QJsonObject { { u"workspaceId"_s, u"harbour"_s }, { u"name"_s, u"Ana Lima"_s },
        { u"role"_s, u"editor"_s }, { u"permissions"_s, QJsonArray { u"book"_s, u"see"_s } } });
    m_workspaces->addInvite(QJsonObject {
        { u"workspaceId"_s, u"harbour"_s }, { u"role"_s, u"visitor"_s }, { u"email"_s, u"lee@tolva.test"_s } });
}

// Works on its own copy of the room and returns it, so the result has to be used: calling this
// without taking the return value changes nothing.
QJsonObject DemoServer::withRoomSharing(QJsonObject room) const
{
    room.insert(u"description"_s, u"The quiet room on the first floor, with a screen and a whiteboard."_s);
    room.insert(u"shareCode"_s,
        QJsonObject { { u"code"_s, u"ROOM4-7KQ2"_s }, { u"role"_s, u"visitor"_s }, { u"seeBookings"_s, false } });
    room.insert(u"visitorsSeeBookings"_s, true);
    room.insert(u"public"_s,
        QJsonObject { { u"on"_s, true }, { u"slug"_s, u"harbour-room-4"_s }, { u"lengths"_s, QJsonArray { 30, 60 } },
            { u"url"_s,
                QString(m_server.origin().toString() + u"/p/harbour-studios/room-4-quiet-room-first-floor"_s) } });
    return room;
}

void DemoServer::addWorkspaceMembers()
{
    // An empty resource id makes a member of the whole workspace, and the key is then left out. An
    // empty e-mail is omitted in the same way, as for Lee and Mara.
    const auto member = [this](const QString& workspaceId, const QString& resourceId, const QString& name,
                            const QString& email, const QString& role, const QStringList& permissions) {
        QJsonObject made { { u"workspaceId"_s, workspaceId }, { u"name"_s, name }, { u"role"_s, role },
            { u"permissions"_s, QJsonArray::fromStringList(permissions) } };
        if (!resourceId.isEmpty())
            made.insert(u"resourceId"_s, resourceId);
        if (!email.isEmpty())
            made.insert(u"email"_s, email);
        m_workspaces->addMember(made);
    };
    // Harbour Studios: a visitor of the whole workspace, and people of one
    // resource each; the workspace's own people show on every resource too.
    member(u"harbour"_s, {}, u"Noor Haddad"_s, u"noor@tolva.test"_s, u"visitor"_s, { u"book"_s });
    member(u"harbour"_s, u"room4"_s, u"Sam Okafor"_s, u"sam@tolva.test"_s, u"editor"_s,
        { u"book"_s, u"see"_s, u"decide"_s, u"change"_s });
    // A member with no permissions at all still gets the permissions key, holding an empty array.
    member(u"harbour"_s, u"room4"_s, u"Lee"_s, {}, u"visitor"_s, {});
    member(u"harbour"_s, u"booth"_s, u"Ines Moreau"_s, u"ines@tolva.test"_s, u"visitor"_s, { u"book"_s, u"see"_s });
    // Makers Guild, where the account is a visitor: read only.
    member(u"guild"_s, {}, u"Rui Costa"_s, u"rui@tolva.test"_s, u"owner"_s,
        { u"book"_s, u"see"_s, u"decide"_s, u"change"_s, u"resources"_s, u"members"_s });
    member(u"guild"_s, {}, u"Demo"_s, m_account.email, u"visitor"_s, { u"book"_s });
    member(u"guild"_s, u"laser"_s, u"Mara Vogel"_s, {}, u"editor"_s, { u"book"_s, u"decide"_s });

    const auto invite = [this](const QString& workspaceId, const QString& resourceId, const QString& role,
                            const QString& email, const QString& name) {
        QJsonObject made { { u"workspaceId"_s, workspaceId }, { u"role"_s, role }, { u"uses"_s, 0 } };
        // The three optional fields go through one loop that skips empty values. The first invite
        // below therefore has just its workspace, role and use count.
        for (const auto& [key, value] :
            { std::pair(u"resourceId"_s, resourceId), std::pair(u"email"_s, email), std::pair(u"name"_s, name) })
            if (!value.isEmpty())
                made.insert(key, value);
        m_workspaces->addInvite(made);
    };
    invite(u"harbour"_s, {}, u"visitor"_s, {}, {});
    invite(u"harbour"_s, {}, u"editor"_s, {}, u"Front desk"_s);
    // The one invite of this group that names an e-mail address; the others leave the key out.
    invite(u"harbour"_s, u"room4"_s, u"visitor"_s, u"kai@tolva.test"_s, {});
    invite(u"harbour"_s, u"booth"_s, u"visitor"_s, {}, {});
}

// The reference is attached to the last event of the list, which works because addTimed appends.
// Nothing may be added to m_events between the two steps. Without a reference the event gets no
// resourceBooking key.
void DemoServer::addBookingEvent(const QString& id, const QString& calendarId, const QString& title, QDate day,
    int fromMinute, int toMinute, const QJsonObject& reference)
{
    addTimed(id, calendarId, title, day, fromMinute, toMinute);
    if (!reference.isEmpty())
        m_events.last().insert(u"resourceBooking"_s, reference);
}

void DemoServer::addEvents(QDate today)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so this steps back to the Monday of the
    // same week: 0 days on a Monday, 6 on a Sunday. The other methods repeat the formula to land
    // on the same week.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // weekTitles() measures its week from here. The value is set once and does not move when the
    // real date does.
    m_weekStart = monday;
    // A standup every weekday of last, this and next week: one series.
    for (int day = -7; day < 14; ++day) {
        const QDate date = monday.addDays(day);
        // Five weekdays in three weeks make 15 events. Each has its own id, formed from its date,
        // while the series name "standup" is shared and is stored as recurringEventId.
        if (date.dayOfWeek() <= 5)
            addTimed(u"standup_"_s + date.toString(u"yyyyMMdd"_s), u"work"_s, u"Team standup"_s, date, 9 * 60,
                9 * 60 + 15, u"standup"_s);
    }
    addTimed(u"review"_s, u"work"_s, u"Design review"_s, monday.addDays(1), 10 * 60, 11 * 60 + 30);
    // Lunch runs from 12:30 to 13:30 and the planning below starts at 13:00 on the same Wednesday,
    // in another calendar. The half hour they share gives the demo week an overlap.
    addTimed(u"lunch"_s, u"home"_s, u"Lunch with Sam"_s, monday.addDays(2), 12 * 60 + 30, 13 * 60 + 30);
    addTimed(u"planning"_s, u"work"_s, u"Sprint planning"_s, monday.addDays(2), 13 * 60, 14 * 60 + 30);
    addTimed(u"dentist"_s, u"home"_s, u"Dentist"_s, monday.addDays(3), 16 * 60, 17 * 60);
    addTimed(u"focus"_s, u"work"_s, u"Focus time"_s, monday.addDays(4), 14 * 60, 16 * 60);
    // The second day is exclusive: Monday plus 3 to Monday plus 5 covers Thursday and Friday and
    // ends as Saturday begins.
    addAllDay(u"offsite"_s, u"work"_s, u"Team offsite"_s, monday.addDays(3), monday.addDays(5));
    // Three days before Monday is the Friday of last week, and the climbing below is on the
    // Tuesday of next week. Both lie outside the span that weekTitles() reports.
    addTimed(u"retro"_s, u"work"_s, u"Retrospective"_s, monday.addDays(-3), 15 * 60, 16 * 60);
    addTimed(u"climbing"_s, u"home"_s, u"Climbing"_s, monday.addDays(8), 18 * 60, 20 * 60);
}

void DemoServer::addAvailability(QDate today)
{
    const QString origin = m_server.origin().toString();
    // The ids "avail" and "avail-whole" are fixed points: listStructure and pageSlots choose
    // between them by the mode of a structure. Birthdays is the one calendar here with the reader
    // role, so changeCalendar refuses to touch it.
    m_calendars = { calendar(u"work"_s, u"owner"_s, u"#3b82f6"_s), calendar(u"home"_s, u"owner"_s, u"#10b981"_s),
        calendar(u"avail"_s, u"owner"_s, u"#8b5cf6"_s), calendar(u"avail-whole"_s, u"owner"_s, u"#f97316"_s),
        calendar(u"birthdays"_s, u"reader"_s, u"#ec4899"_s) };
    m_calendars.first().insert(u"primary"_s, true);

    // The third argument of each structure must be the title used by addOpen below, "Intro",
    // "Consult" or "Workshop". Consult and Workshop get the full settings, so their open times are
    // cut around events, while Intro's are not.
    m_structures = {
        structure(u"intro"_s, u"Intro calls"_s, u"Intro"_s, u"#8b5cf6"_s, u"auto"_s,
            { page(u"intro-page"_s, u"intro"_s, u"Intro call"_s, { 30 }, origin) }),
        structure(u"consult"_s, u"Consultations"_s, u"Consult"_s, u"#0ea5e9"_s, u"auto"_s,
            { page(u"consult-page"_s, u"consult"_s, u"Consultation"_s, { 30, 60 }, origin),
                page(u"consult-priority"_s, u"priority"_s, u"Priority consultation"_s, { 60 }, origin) },
            true),
        structure(u"workshop"_s, u"Workshops"_s, u"Workshop"_s, u"#f97316"_s, u"manual"_s,
            { page(u"workshop-page"_s, u"workshop"_s, u"Workshop"_s, { u"whole"_s }, origin) }, true),
    };
    m_structureOrder = { u"intro"_s, u"consult"_s, u"workshop"_s };

    // Open times in the availability calendars over the same three weeks as the standups.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    for (int day = -7; day < 14; ++day) {
        const QDate date = monday.addDays(day);
        const int weekday = date.dayOfWeek();
        // Intro is open on Mondays and Wednesdays, 10:00 to 12:00. At 30 minutes a slot, pageSlots
        // makes four slots of one such opening.
        if (weekday == 1 || weekday == 3)
            addOpen(u"avail"_s, u"Intro"_s, date, 10 * 60, 12 * 60);
        if (weekday == 2 || weekday == 5)
            addOpen(u"avail"_s, u"Consult"_s, date, 13 * 60, 17 * 60);
        // The workshop's time goes to the calendar for manual structures. Its page has the length
        // "whole", so the span from 15:00 to 17:30 is offered as a single slot.
        if (weekday == 4)
            addOpen(u"avail-whole"_s, u"Workshop"_s, date, 15 * 60, 17 * 60 + 30);
    }

    // A quick poll of three times next week.
    QJsonArray options;
    const QDate next = monday.addDays(7);
    // The options fall on Monday, Tuesday and Wednesday of next week, at 11:00 to 11:30, with the
    // ids q1 to q3. The second alone has a vote.
    for (int i = 0; i < 3; ++i) {
        const QDate day = next.addDays(i);
        options.append(QJsonObject { { u"optionId"_s, u"q%1"_s.arg(i + 1) },
            { u"start"_s, isoUtc(localAt(day, 11 * 60)) }, { u"end"_s, isoUtc(localAt(day, 11 * 60 + 30)) },
            { u"yes"_s, i == 1 ? QJsonArray { u"Sam"_s } : QJsonArray() } });
    }
    m_polls = { QJsonObject { { u"id"_s, u"coffee"_s }, { u"kind"_s, u"quick"_s }, { u"title"_s, u"Coffee chat"_s },
        { u"status"_s, u"open"_s }, { u"bookingType"_s, QJsonObject { { u"id"_s, u"quick-poll"_s } } },
        { u"options"_s, options }, { u"shareUrl"_s, QString(origin + u"/poll/coffee"_s) } } };

    // The starting preferences. A PUT to display-prefs replaces this object as a whole, so keys a
    // client leaves out are gone afterwards.
    m_prefs = QJsonObject { { u"hiddenCalendars"_s, QJsonArray() },
        { u"sidebarHidden"_s, QJsonArray { u"birthdays"_s } }, { u"hiddenStructures"_s, QJsonArray() },
        { u"calendarOrder"_s, QJsonArray { u"work"_s, u"home"_s, u"birthdays"_s, u"avail"_s, u"avail-whole"_s } },
        { u"structureDisplay"_s, QJsonObject() }, { u"bookingsMarquee"_s, QJsonObject() } };
}

void DemoServer::addLinks(QDate today)
{
    const QString origin = m_server.origin().toString();
    // Weeks ahead, so nothing of them is drawn in the demo's weeks.
    const QDate later = today.addDays(1 - today.dayOfWeek()).addDays(35);
    // The argument shifts both the days and the ids: options(0) gives o0 to o2 and options(5)
    // gives o5 to o7. The ids of the two polls therefore do not collide.
    const auto options = [&](int first) {
        QJsonArray made;
        // The past flag is set by position, on the first option of each poll, and is not worked
        // out from the dates, which are all weeks ahead.
        for (int i = 0; i < 3; ++i) {
            const QDate day = later.addDays(first + i);
            made.append(
                QJsonObject { { u"optionId"_s, u"o%1"_s.arg(first + i) }, { u"start"_s, isoUtc(localAt(day, 14 * 60)) },
                    { u"end"_s, isoUtc(localAt(day, 15 * 60)) }, { u"yes"_s, QJsonArray() }, { u"past"_s, i == 0 } });
        }
        return made;
    };
    m_polls.append(QJsonObject { { u"id"_s, u"kickoff"_s }, { u"title"_s, u"Project kickoff"_s },
        { u"status"_s, u"closed"_s }, { u"length"_s, 60 },
        { u"bookingType"_s, QJsonObject { { u"id"_s, u"consult"_s } } }, { u"options"_s, options(0) },
        { u"participants"_s,
            QJsonArray { QJsonObject { { u"id"_s, u"v1"_s }, { u"name"_s, u"Sam"_s } },
                QJsonObject { { u"id"_s, u"v2"_s }, { u"name"_s, u"Noor"_s } } } },
        { u"deadline"_s, isoUtc(localAt(later, 12 * 60)) }, { u"shareUrl"_s, QString(origin + u"/poll/kickoff"_s) } });
    m_polls.append(QJsonObject { { u"id"_s, u"settled"_s }, { u"title"_s, u"Board meeting"_s },
        { u"status"_s, u"booked"_s }, { u"bookingType"_s, QJsonObject { { u"id"_s, u"consult"_s } } },
        { u"options"_s, options(5) }, { u"shareUrl"_s, QString(origin + u"/poll/settled"_s) } });

    // Each link covers 9:00 to 12:00 of one day, counted from the Monday five weeks ahead. The
    // creation time lies 40 days back for all of them, so no link made through makePrivateLink is
    // older.
    const auto link = [&](const QString& token, const QString& structure, const QString& pageId, const QString& title,
                          const QString& slug, int day, int length) {
        const QDate on = later.addDays(day);
        return QJsonObject { { u"token"_s, token }, { u"structureId"_s, structure }, { u"pageId"_s, pageId },
            { u"pageTitle"_s, title }, { u"pageSlug"_s, slug }, { u"length"_s, length },
            { u"from"_s, isoUtc(localAt(on, 9 * 60)) }, { u"to"_s, isoUtc(localAt(on, 12 * 60)) },
            { u"url"_s, QString(origin + u"/p/"_s + token) },
            { u"createdAt"_s, isoUtc(localAt(today.addDays(-40), 10 * 60)) } };
    };
    m_privateLinks = { link(u"pl-consult"_s, u"consult"_s, u"consult-page"_s, u"Consultation"_s, u"consult"_s, 20, 60),
        link(u"pl-intro"_s, u"intro"_s, u"intro-page"_s, u"Intro call"_s, u"intro"_s, 1, 30) };
    // Enough of them that the page scrolls.
    for (int i = 0; i < 8; ++i)
        m_privateLinks.append(link(u"pl-priority-%1"_s.arg(i + 1), u"consult"_s, u"consult-priority"_s,
            u"Priority consultation"_s, u"priority"_s, 2 + i * 2, 60));
    // An entry joins a kind and an id, "page:" with a page id or "poll:" with a poll id. The list
    // names just two of the items.
    m_linksOrder = { u"page:consult-priority"_s, u"poll:kickoff"_s };

    m_server.onAdmin(u"GET"_s, u"private-links"_s, [this](const FakeServer::Request&) {
        QJsonArray list;
        for (const QJsonObject& each : std::as_const(m_privateLinks))
            list.append(each);
        return FakeServer::Reply::json(json(QJsonObject { { u"links"_s, list } }));
    });
    // The token is at position 1 of the path. The list size before and after the removal tells
    // whether anything matched, which separates the 404 from a successful delete.
    m_server.onAdmin(u"DELETE"_s, u"private-links/{id}"_s, [this](const FakeServer::Request& request) {
        const QString token = adminSegments(request).value(1);
        const qsizetype before = m_privateLinks.size();
        m_privateLinks.removeIf([&](const QJsonObject& each) { return each.value(u"token"_s).toString() == token; });
        if (m_privateLinks.size() == before)
            return FakeServer::Reply::error(404, u"No such link."_s);
        return FakeServer::Reply::json("{}");
    });
    // The path has two ids: the structure's at position 1 and the page's at position 3.
    // makePrivateLink reads both from there.
    m_server.onAdmin(u"POST"_s, u"structures/{id}/pages/{id}/private-links"_s,
        [this](const FakeServer::Request& request) { return makePrivateLink(request); });
    m_server.onAdmin(u"GET"_s, u"links-order"_s, [this](const FakeServer::Request&) {
        return FakeServer::Reply::json(json(QJsonObject { { u"order"_s, QJsonArray::fromStringList(m_linksOrder) } }));
    });
}

// Everything is checked before anything is stored. A request that fails leaves the list of links
// and the token counter as they were.
FakeServer::Reply DemoServer::makePrivateLink(const FakeServer::Request& request)
{
    const QStringList segments = adminSegments(request);
    const auto structure = std::find_if(m_structures.cbegin(), m_structures.cend(),
        [&](const QJsonObject& each) { return each.value(u"id"_s).toString() == segments.value(1); });
    if (structure == m_structures.cend())
        return FakeServer::Reply::error(404, u"No such availability."_s);
    // The page may be named by its id or by its slug. With no match the object stays empty, and
    // that is what leads to the 404 below.
    QJsonObject page;
    for (const QJsonValue& each : structure->value(u"pages"_s).toArray())
        if (each[u"id"_s].toString() == segments.value(3) || each[u"slug"_s].toString() == segments.value(3))
            page = each.toObject();
    if (page.isEmpty())
        return FakeServer::Reply::error(404, u"No such page."_s);
    const QJsonObject body = bodyOf(request);
    const QJsonValue length = body.value(u"length"_s);
    // A length is a positive number of minutes or the word "whole". Zero, a negative number, a
    // missing value and any other text are refused.
    const bool lengthGiven = (length.isDouble() && length.toInt() > 0) || length.toString() == u"whole"_s;
    const auto instant = [](const QJsonValue& value) { return QDateTime::fromString(value.toString(), Qt::ISODate); };
    const QDateTime from = instant(body.value(u"from"_s));
    const QDateTime to = instant(body.value(u"to"_s));
    // A time that cannot be parsed is invalid and refused here, as is a range with no duration,
    // where both ends are equal.
    if (!lengthGiven || !from.isValid() || !to.isValid() || to <= from)
        return FakeServer::Reply::error(400, u"A link needs a length and a time range."_s);
    QJsonArray windows;
    for (const QJsonValue& window : body.value(u"windows"_s).toArray()) {
        const QDateTime start = instant(window[u"from"_s]);
        const QDateTime end = instant(window[u"to"_s]);
        // Windows may touch the edges of the range but not cross them. For a link from 9:00 to
        // 12:00, a window from 9:00 to 10:00 is accepted and one from 11:00 to 13:00 is refused.
        // One bad window turns down the whole request.
        if (!start.isValid() || !end.isValid() || end <= start || start < from || end > to)
            return FakeServer::Reply::error(400, u"A window lies outside the link's range."_s);
        windows.append(QJsonObject { { u"from"_s, isoUtc(start) }, { u"to"_s, isoUtc(end) } });
    }
    // The prefix marks links made by a client, and removeMadePrivateLinks finds them by it. The
    // counter is not reset there, so a token is not used again after its link is gone.
    const QString token = u"pl-made-"_s + QString::number(++m_madeLinks);
    // The times are written out again through isoUtc, so a client may send any offset and the
    // stored link is still in UTC. The length is kept as it was sent, a number or "whole".
    QJsonObject link { { u"token"_s, token }, { u"structureId"_s, segments.value(1) },
        { u"pageId"_s, page.value(u"id"_s).toString() }, { u"pageTitle"_s, page.value(u"title"_s).toString() },
        { u"pageSlug"_s, page.value(u"slug"_s).toString() }, { u"length"_s, length }, { u"from"_s, isoUtc(from) },
        { u"to"_s, isoUtc(to) }, { u"url"_s, QString(m_server.origin().toString() + u"/p/"_s + token) },
        { u"createdAt"_s, isoUtc(FakeServer::now()) } };
    if (!windows.isEmpty())
        link.insert(u"windows"_s, windows);
    m_privateLinks.append(link);
    return FakeServer::Reply::json(json(QJsonObject { { u"link"_s, link } }));
}

// The built-in links have tokens that begin differently, such as "pl-consult", and stay. This
// brings the list back to its starting state unless a built-in link was deleted.
void DemoServer::removeMadePrivateLinks()
{
    m_privateLinks.removeIf(
        [](const QJsonObject& each) { return each.value(u"token"_s).toString().startsWith(u"pl-made-"_s); });
}

// The event id joins the calendar, the title in lower case and the date, for example "avail/intro"
// followed by the eight digits of the day. Two openings of one title on the same day and calendar
// would therefore share an id.
void DemoServer::addOpen(const QString& calendarId, const QString& title, QDate day, int fromMinute, int toMinute)
{
    m_open.append(QJsonObject { { u"calendarId"_s, calendarId }, { u"title"_s, title },
        { u"start"_s, isoUtc(localAt(day, fromMinute)) }, { u"end"_s, isoUtc(localAt(day, toMinute)) },
        { u"eventId"_s, QString(calendarId + u'/' + title.toLower() + day.toString(u"yyyyMMdd"_s)) } });
}

// Runs after addAvailability and addLinks because it passes on a copy of the polls. The other
// handlers read the members at the time of a request, so later changes to structures, calendars or
// preferences show up without further work.
void DemoServer::serveAvailability()
{
    m_server.onAdmin(u"GET"_s, u"overview"_s,
        [this](const FakeServer::Request&) { return FakeServer::Reply::json(json(overview())); });
    m_server.onAdmin(u"GET"_s, u"google"_s,
        [this](const FakeServer::Request&) { return FakeServer::Reply::json(json(googleStatus())); });
    const auto calendars = [this](const FakeServer::Request&) {
        QJsonArray list;
        for (const QJsonObject& calendar : std::as_const(m_calendars))
            list.append(calendar);
        return FakeServer::Reply::json(json(QJsonObject { { u"calendars"_s, list } }));
    };
    m_server.onAdmin(u"GET"_s, u"google/calendars"_s, calendars);
    m_server.onAdmin(u"PATCH"_s, u"google/calendars"_s,
        [this](const FakeServer::Request& request) { return changeCalendar(request); });
    m_server.onAdmin(u"GET"_s, u"structures-order"_s, [this](const FakeServer::Request&) {
        return FakeServer::Reply::json(
            json(QJsonObject { { u"order"_s, QJsonArray::fromStringList(m_structureOrder) } }));
    });
    m_server.onAdmin(u"PUT"_s, u"structures-order"_s, [this](const FakeServer::Request& request) {
        const QJsonValue order = bodyOf(request).value(u"order"_s);
        // A body without an order array is refused before the old order is cleared, so a failed
        // request loses nothing.
        if (!order.isArray())
            return FakeServer::Reply::error(400, u"The order is missing."_s);
        m_structureOrder.clear();
        for (const QJsonValue& id : order.toArray())
            m_structureOrder.append(id.toString());
        return FakeServer::Reply::json("{}");
    });
    m_server.onAdmin(u"GET"_s, u"display-prefs"_s, [this](const FakeServer::Request&) {
        return FakeServer::Reply::json(json(QJsonObject { { u"prefs"_s, m_prefs } }));
    });
    m_server.onAdmin(u"PUT"_s, u"display-prefs"_s, [this](const FakeServer::Request& request) {
        const QJsonObject body = bodyOf(request);
        // An empty object counts as missing, so a client cannot reset the preferences by sending
        // {}. A body with content replaces the old preferences entirely, without merging.
        if (body.isEmpty())
            return FakeServer::Reply::error(400, u"The preferences are missing."_s);
        m_prefs = body;
        return FakeServer::Reply::json("{}");
    });
    // The server keeps the polls: made, changed, closed and settled ones are listed next.
    QJsonArray polls;
    for (const QJsonObject& poll : std::as_const(m_polls))
        polls.append(poll);
    // The array is built once, here. A poll appended to m_polls after this point does not reach
    // it.
    m_server.keepPolls(polls);
    m_server.onAdmin(u"GET"_s, u"structures/{id}/listings"_s,
        [this](const FakeServer::Request& request) { return listStructure(request); });
    // The availability engine as a script for the client's workbench, and
    // the snapshot of a range it reads.
    m_server.onAdmin(u"GET"_s, u"workbench.js"_s, [](const FakeServer::Request&) {
        // The script is opened anew for each request, so an edited file is served without a
        // restart. If it cannot be opened the answer is 404.
        QFile file(FakeServer::fixturesFolder() + u"/demo/workbench.js"_s);
        if (!file.open(QIODevice::ReadOnly))
            return FakeServer::Reply::error(404, u"No workbench."_s);
        return FakeServer::Reply::text(200, file.readAll(), "application/javascript");
    });
    m_server.onAdmin(u"GET"_s, u"structures/workbench"_s,
        [this](const FakeServer::Request& request) { return workbenchSnapshot(request); });
    m_server.onAdmin(u"PATCH"_s, u"structures/{id}/pages/{id}"_s,
        [this](const FakeServer::Request& request) { return changePage(request); });
    m_server.onAdmin(u"PATCH"_s, u"structures/{id}"_s,
        [this](const FakeServer::Request& request) { return saveStructure(request); });
    m_server.onAdmin(u"GET"_s, u"structures/{id}/pages/{id}/slots"_s,
        [this](const FakeServer::Request& request) { return pageSlots(request); });
    m_server.onAdmin(u"DELETE"_s, u"structures/{id}/pages/{id}"_s,
        [this](const FakeServer::Request& request) { return deletePage(request); });
}

// All structures are listed, whatever their status. setStructureStatus just relabels a structure,
// so archived and deleted ones appear here too and the client has to read the status field.
QJsonObject DemoServer::overview() const
{
    QJsonArray sites;
    for (const QJsonObject& structure : m_structures)
        sites.append(structure);
    return { { u"timezone"_s, QString::fromUtf8(QTimeZone::systemTimeZoneId()) },
        { u"siteUrl"_s, m_server.origin().toString() }, { u"brand"_s, QJsonObject { { u"name"_s, u"Tolva Demo"_s } } },
        { u"sites"_s, sites } };
}

// Answers with two views of the same open times: listings holds the events as stored, and open
// holds what is left of them after avoiding() has cut away the busy time.
FakeServer::Reply DemoServer::listStructure(const FakeServer::Request& request) const
{
    const QStringList segments = adminSegments(request);
    const QString id = segments.value(1);
    const auto found = std::find_if(m_structures.begin(), m_structures.end(),
        [&](const QJsonObject& structure) { return structure.value(u"id"_s).toString() == id; });
    if (found == m_structures.end())
        return FakeServer::Reply::error(404, u"No such availability."_s);
    const QString eventName = found->value(u"eventName"_s).toString();
    // A structure has no calendar id of its own. Its mode selects the calendar, and its eventName
    // then picks its events from among those of the other structures in it.
    const QString calendarId = found->value(u"mode"_s).toString() == u"manual"_s ? u"avail-whole"_s : u"avail"_s;
    const QMap<QString, QString> query = request.query();
    const QDate fromDay = QDate::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDate toDay = QDate::fromString(query.value(u"to"_s), Qt::ISODate);
    // A missing or unreadable date leaves that side of the range open. The end day is exclusive:
    // asking from one Monday to the next covers exactly seven days.
    const QDateTime from = fromDay.isValid() ? localAt(fromDay, 0) : QDateTime();
    const QDateTime to = toDay.isValid() ? localAt(toDay, 0) : QDateTime();
    QJsonArray listings;
    QJsonArray open;
    for (const QJsonObject& event : m_open) {
        if (event.value(u"calendarId"_s).toString() != calendarId || event.value(u"title"_s).toString() != eventName)
            continue;
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate);
        // Half-open comparison: an event that ends exactly at the start of the range, or starts
        // exactly at its end, is left out. An event that reaches in from outside is listed whole,
        // not trimmed to the range.
        if ((from.isValid() && end <= from) || (to.isValid() && start >= to))
            continue;
        listings.append(event);
        open.append(QJsonObject { { u"start"_s, event.value(u"start"_s) }, { u"end"_s, event.value(u"end"_s) } });
    }
    QJsonObject answer { { u"listings"_s, listings } };
    // When the query names a page, the open list is not sent, and avoiding() is not run.
    if (!query.contains(u"page"_s))
        answer.insert(u"open"_s, avoiding(*found, open));
    return FakeServer::Reply::json(json(answer));
}

// Subtracts the busy events from the given spans, one event at a time. Example: Consult is open on
// Friday from 13:00 to 17:00 and "Focus time" runs from 14:00 to 16:00. With 10 minutes before and
// 5 after, the event blocks 13:50 to 16:05, which leaves 13:00 to 13:50 and 16:05 to 17:00.
QJsonArray DemoServer::avoiding(const QJsonObject& structure, const QJsonArray& spans) const
{
    const QJsonObject avoid = structure.value(u"settings"_s).toObject().value(u"calendar"_s).toObject();
    if (!avoid.value(u"avoid"_s).toBool())
        return spans;
    const qint64 before = qint64(avoid.value(u"minutesBefore"_s).toDouble()) * 60;
    const qint64 after = qint64(avoid.value(u"minutesAfter"_s).toDouble()) * 60;
    // Either an array of calendar ids or the text "all". Anything that is not an array lets events
    // of all calendars block time.
    const QJsonValue which = avoid.value(u"calendarIds"_s);
    QList<std::pair<QDateTime, QDateTime>> pieces;
    for (const QJsonValue& span : spans)
        pieces.append({ QDateTime::fromString(span[u"start"_s].toString(), Qt::ISODate),
            QDateTime::fromString(span[u"end"_s].toString(), Qt::ISODate) });
    for (const QJsonObject& event : m_events) {
        // All-day events do not block open time. Otherwise the team offsite would wipe out the
        // workshop on Thursday and the consultations on Friday.
        if (event.value(u"allDay"_s).toBool())
            continue;
        if (which.isArray() && !which.toArray().contains(event.value(u"calendarId"_s)))
            continue;
        // The event is widened before the comparison, so the margins also apply to an event that
        // ends shortly before a span begins or starts shortly after it ends.
        const QDateTime from = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate).addSecs(-before);
        const QDateTime to = QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate).addSecs(after);
        QList<std::pair<QDateTime, QDateTime>> next;
        for (const auto& piece : std::as_const(pieces)) {
            // An event that merely touches the edge of a piece leaves it whole.
            if (to <= piece.first || from >= piece.second) {
                next.append(piece);
                continue;
            }
            // Both conditions can hold, and then the event splits the piece in two. If neither
            // holds, the event covers the piece completely and nothing of it is kept.
            if (from > piece.first)
                next.append({ piece.first, from });
            if (to < piece.second)
                next.append({ to, piece.second });
        }
        // The next event is applied to what this one left, so several events can cut the same
        // span. The order of m_events does not change the outcome.
        pieces = next;
    }
    QJsonArray result;
    for (const auto& piece : std::as_const(pieces))
        result.append(QJsonObject { { u"start"_s, isoUtc(piece.first) }, { u"end"_s, isoUtc(piece.second) } });
    return result;
}

// Sends raw material instead of a result: open times and busy events as stored, with no margins
// and no cutting. The settings of the structures play no part here, in contrast to listStructure.
FakeServer::Reply DemoServer::workbenchSnapshot(const FakeServer::Request& request) const
{
    const QMap<QString, QString> query = request.query();
    const QDate fromDay = QDate::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDate toDay = QDate::fromString(query.value(u"to"_s), Qt::ISODate);
    const QDateTime from = fromDay.isValid() ? localAt(fromDay, 0) : QDateTime();
    const QDateTime to = toDay.isValid() ? localAt(toDay, 0) : QDateTime();
    // The same half-open test as in listStructure, used for both lists below. A bound that was not
    // given does not restrict anything.
    const auto within = [&](const QJsonObject& event) {
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate);
        return !(from.isValid() && end <= from) && !(to.isValid() && start >= to);
    };
    QJsonArray listings;
    for (const QJsonObject& event : m_open) {
        if (!within(event))
            continue;
        // The calendar is reported by the kind of structure it serves, "manual" or "auto", and not
        // by its id.
        const bool manual = event.value(u"calendarId"_s).toString() == u"avail-whole"_s;
        listings.append(QJsonObject { { u"eventId"_s, event.value(u"eventId"_s) },
            { u"calendar"_s, manual ? u"manual"_s : u"auto"_s }, { u"title"_s, event.value(u"title"_s) },
            { u"start"_s, event.value(u"start"_s) }, { u"end"_s, event.value(u"end"_s) } });
    }
    QJsonArray busy;
    for (const QJsonObject& event : m_events) {
        // All-day events are kept out of the busy list, in line with avoiding(), so the client's
        // calculation starts from the same events.
        if (event.value(u"allDay"_s).toBool() || !within(event))
            continue;
        busy.append(
            QJsonObject { { u"id"_s, event.value(u"eventId"_s) }, { u"calendarId"_s, event.value(u"calendarId"_s) },
                { u"start"_s, event.value(u"start"_s) }, { u"end"_s, event.value(u"end"_s) } });
    }
    return FakeServer::Reply::json(json(QJsonObject { { u"listings"_s, listings }, { u"busy"_s, busy } }));
}

FakeServer::Reply DemoServer::saveStructure(const FakeServer::Request& request)
{
    const QString id = adminSegments(request).value(1);
    const QJsonObject body = bodyOf(request);
    // The loop takes references to the stored records, so insert() changes the structure in place.
    for (QJsonObject& structure : m_structures) {
        if (structure.value(u"id"_s).toString() != id)
            continue;
        QJsonObject settings = structure.value(u"settings"_s).toObject();
        // The three settings groups go into the settings object and other keys to the top level. A
        // group is replaced as a whole: sending pacing with just gapMinutes drops maxPerDay. The
        // pages key is skipped because the handler in serveAvailabilityEditing has already merged
        // the pages, and storing the raw list would undo that.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() == u"calendar"_s || it.key() == u"pacing"_s || it.key() == u"limits"_s)
                settings.insert(it.key(), it.value());
            else if (it.key() != u"renameEvents"_s && it.key() != u"pages"_s)
                structure.insert(it.key(), it.value());
        }
        // The settings were taken out as a copy, so without this line the changed groups would be
        // lost.
        structure.insert(u"settings"_s, settings);
        return FakeServer::Reply::json("{}");
    }
    return FakeServer::Reply::error(404, u"No such availability."_s);
}

FakeServer::Reply DemoServer::pageSlots(const FakeServer::Request& request) const
{
    // A page's slots are its structure's open times cut into the asked length
    // (the page's default length when none is asked; a whole open time for "whole").
    const QStringList segments = adminSegments(request);
    const auto found = std::find_if(m_structures.begin(), m_structures.end(),
        [&](const QJsonObject& structure) { return structure.value(u"id"_s).toString() == segments.value(1); });
    if (found == m_structures.end())
        return FakeServer::Reply::error(404, u"No such availability."_s);
    QJsonValue length;
    for (const QJsonValue& page : found->value(u"pages"_s).toArray())
        if (page[u"id"_s].toString() == segments.value(3) || page[u"slug"_s].toString() == segments.value(3))
            length = page[u"defaultLength"_s];
    if (length.isUndefined())
        return FakeServer::Reply::error(404, u"No such page."_s);
    const QMap<QString, QString> query = request.query();
    // A length in the query takes the place of the page's default. Text that is neither "whole"
    // nor a number becomes 0, and the loop below then makes no slots.
    if (query.contains(u"length"_s))
        length = query.value(u"length"_s) == u"whole"_s ? QJsonValue(u"whole"_s)
                                                        : QJsonValue(query.value(u"length"_s).toInt());
    const QDate fromDay = QDate::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDate toDay = QDate::fromString(query.value(u"to"_s), Qt::ISODate);
    const QDateTime from = fromDay.isValid() ? localAt(fromDay, 0) : QDateTime();
    const QDateTime to = toDay.isValid() ? localAt(toDay, 0) : QDateTime();
    const QString eventName = found->value(u"eventName"_s).toString();
    const QString calendarId = found->value(u"mode"_s).toString() == u"manual"_s ? u"avail-whole"_s : u"avail"_s;
    QJsonArray slots;
    for (const QJsonObject& event : m_open) {
        if (event.value(u"calendarId"_s).toString() != calendarId || event.value(u"title"_s).toString() != eventName)
            continue;
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate);
        if ((from.isValid() && end <= from) || (to.isValid() && start >= to))
            continue;
        // For "whole" the step is the full span, which gives exactly one slot. For a number it is
        // that many minutes in seconds: 60 becomes 3600.
        const qint64 step = length.isString() ? start.secsTo(end) : qint64(length.toInt()) * 60;
        // Slots follow each other without gaps from the start of the opening, and a rest that is
        // too short is dropped: 120 minutes at a length of 50 gives two slots and leaves 20
        // minutes. The test for a positive step keeps a length of 0 from looping forever. Busy
        // events are not considered here.
        for (QDateTime at = start; step > 0 && at.addSecs(step) <= end; at = at.addSecs(step))
            slots.append(QJsonObject { { u"start"_s, isoUtc(at) }, { u"end"_s, isoUtc(at.addSecs(step)) } });
    }
    return FakeServer::Reply::json(json(QJsonObject { { u"slots"_s, slots } }));
}

// Finds the page by its id alone; a slug is not accepted, unlike in makePrivateLink and pageSlots.
FakeServer::Reply DemoServer::changePage(const FakeServer::Request& request)
{
    const QStringList segments = adminSegments(request);
    const QJsonObject body = bodyOf(request);
    for (QJsonObject& structure : m_structures) {
        if (structure.value(u"id"_s).toString() != segments.value(1))
            continue;
        // Arrays and objects taken from a QJsonObject are copies. The changed page therefore has
        // to go back into the array, and the array back into the structure, before the change
        // counts.
        QJsonArray pages = structure.value(u"pages"_s).toArray();
        for (qsizetype i = 0; i < pages.size(); ++i) {
            QJsonObject page = pages.at(i).toObject();
            if (page.value(u"id"_s).toString() != segments.value(3))
                continue;
            // Only the page's own settings change; its identity and address stay.
            for (auto it = body.begin(); it != body.end(); ++it)
                if (it.key() != u"id"_s && it.key() != u"url"_s)
                    page.insert(it.key(), it.value());
            pages.replace(i, page);
            structure.insert(u"pages"_s, pages);
            return FakeServer::Reply::empty(204);
        }
    }
    return FakeServer::Reply::error(404, u"No such page."_s);
}

FakeServer::Reply DemoServer::deletePage(const FakeServer::Request& request)
{
    const QStringList segments = adminSegments(request);
    for (QJsonObject& structure : m_structures) {
        if (structure.value(u"id"_s).toString() != segments.value(1))
            continue;
        QJsonArray pages = structure.value(u"pages"_s).toArray();
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (pages.at(i).toObject().value(u"id"_s).toString() != segments.value(3))
                continue;
            // The method returns right after the removal, so the shifted positions do not disturb
            // the loop. The shortened copy still has to be stored in the structure.
            pages.removeAt(i);
            structure.insert(u"pages"_s, pages);
            return FakeServer::Reply::empty(204);
        }
    }
    return FakeServer::Reply::error(404, u"No such page."_s);
}

FakeServer::Reply DemoServer::changeCalendar(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString id = body.value(u"calendarId"_s).toString();
    for (QJsonObject& calendar : m_calendars) {
        if (calendar.value(u"id"_s).toString() != id)
            continue;
        if (calendar.value(u"accessRole"_s).toString() != u"owner"_s)
            return FakeServer::Reply::error(403, u"This calendar cannot be changed."_s);
        // A name that is missing or holds nothing but spaces leaves the old one in place, so a
        // client can change the color alone.
        const QString name = body.value(u"name"_s).toString().trimmed();
        if (!name.isEmpty())
            calendar.insert(u"summary"_s, name);
        if (body.value(u"color"_s).isString())
            calendar.insert(u"backgroundColor"_s, body.value(u"color"_s));
        // The answer repeats the full list, like the GET route, so the client sees the change
        // without asking again.
        QJsonArray list;
        for (const QJsonObject& each : std::as_const(m_calendars))
            list.append(each);
        return FakeServer::Reply::json(json(QJsonObject { { u"calendars"_s, list } }));
    }
    return FakeServer::Reply::error(404, u"No such calendar."_s);
}

// The event goes to the end of m_events, and callers rely on that: addBookingEvent, addVisit and
// addBookingQuestions add further keys through last() straight afterwards. A recurringEventId is
// stored just when a series is given.
void DemoServer::addTimed(const QString& id, const QString& calendarId, const QString& title, QDate day, int fromMinute,
    int toMinute, const QString& series)
{
    QJsonObject event { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendarName(calendarId) },
        { u"title"_s, title }, { u"start"_s, isoUtc(localAt(day, fromMinute)) },
        { u"end"_s, isoUtc(localAt(day, toMinute)) }, { u"allDay"_s, false }, { u"eventId"_s, id } };
    if (!series.isEmpty())
        event.insert(u"recurringEventId"_s, series);
    m_events.append(event);
}

// The day called after is the first one the event no longer covers. The record holds the span
// twice, as UTC instants of the local midnights and as plain dates; the plain dates name the right
// day even where the UTC text falls on the one before.
void DemoServer::addAllDay(const QString& id, const QString& calendarId, const QString& title, QDate first, QDate after)
{
    m_events.append(QJsonObject { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendarName(calendarId) },
        { u"title"_s, title }, { u"start"_s, isoUtc(localAt(first, 0)) }, { u"end"_s, isoUtc(localAt(after, 0)) },
        { u"allDay"_s, true }, { u"startDate"_s, first.toString(Qt::ISODate) },
        { u"endDate"_s, after.toString(Qt::ISODate) }, { u"eventId"_s, id } });
}

// Plays the part of another client: the event is added, or replaced completely if its id is known,
// and the change is recorded for syncFeed. Changes made through the HTTP handlers do not go into
// the feed.
void DemoServer::putEvent(const QJsonObject& event)
{
    const QString id = event.value(u"eventId"_s).toString();
    const auto listed = std::find_if(
        m_events.begin(), m_events.end(), [&](const QJsonObject& e) { return e.value(u"eventId"_s).toString() == id; });
    if (listed == m_events.end())
        m_events.append(event);
    else
        *listed = event;
    m_feed.append(event);
}

// The counterpart of putEvent for a removal. Returns false and records nothing when no event has
// this id.
bool DemoServer::dropEvent(const QString& eventId)
{
    const auto listed = std::find_if(m_events.begin(), m_events.end(),
        [&](const QJsonObject& e) { return e.value(u"eventId"_s).toString() == eventId; });
    if (listed == m_events.end())
        return false;
    // The feed entry has to be made before the erase, because it reads the calendar id from the
    // event that is about to go. The gone flag tells it from a changed event.
    m_feed.append(QJsonObject {
        { u"calendarId"_s, listed->value(u"calendarId"_s) }, { u"eventId"_s, eventId }, { u"gone"_s, true } });
    m_events.erase(listed);
    return true;
}

FakeServer::Reply DemoServer::syncFeed(const FakeServer::Request& request)
{
    // Every change since the cursor, whatever days were asked for: an event
    // moved out of them is news too.
    const qint64 since = request.query().value(u"since"_s).toLongLong();
    // m_feedRead counts the entries already dropped from the front, so the difference is how many
    // of the remaining ones the client has seen. With m_feedRead at 3 and a cursor of 6, two are
    // seen. A missing cursor reads as 0, turns negative and is clamped to 0, so nothing is
    // dropped; one that is too high is limited to the size of the feed.
    const qsizetype seen = qsizetype(std::clamp<qint64>(since - 1 - m_feedRead, 0, m_feed.size()));
    // Acknowledged entries are removed for good, and the counter grows by the same number so that
    // later cursors still line up. Entries after the cursor stay and are sent again until a
    // request confirms them.
    m_feed.remove(0, seen);
    m_feedRead += seen;
    QJsonArray events;
    QJsonArray gone;
    for (qsizetype i = 0; i < m_feed.size(); ++i) {
        const QJsonObject& change = m_feed.at(i);
        // A removal is reported by calendar and event id alone, while a change carries the full
        // event. An event changed twice since the cursor appears twice, oldest first.
        if (change.value(u"gone"_s).toBool())
            gone.append(QJsonObject {
                { u"calendarId"_s, change.value(u"calendarId"_s) }, { u"eventId"_s, change.value(u"eventId"_s) } });
        else
            events.append(change);
    }
    return FakeServer::Reply::json(
        json(QJsonObject { { u"events"_s, events }, { u"gone"_s, gone }, { u"cursor"_s, feedCursor() } }));
}

QList<QJsonObject> DemoServer::events() const
{
    return m_events;
}

// An unknown id gives an empty object, which callers such as eventDetail test with isEmpty().
QJsonObject DemoServer::event(const QString& eventId) const
{
    for (const QJsonObject& event : m_events)
        if (event.value(u"eventId"_s).toString() == eventId)
            return event;
    return {};
}

// Returns the first match in list order. For a repeated title such as "Team standup" that is, to
// begin with, the one on the Monday of last week.
QJsonObject DemoServer::eventTitled(const QString& title) const
{
    for (const QJsonObject& event : m_events)
        if (event.value(u"title"_s).toString() == title)
            return event;
    return {};
}

// Counts an event by its start alone, from this Monday up to but not including the next. Each
// title appears once, in list order, so the five standups of the week give one entry.
QStringList DemoServer::weekTitles() const
{
    const QDateTime from = localAt(m_weekStart, 0);
    const QDateTime to = localAt(m_weekStart.addDays(7), 0);
    QStringList titles;
    for (const QJsonObject& event : m_events) {
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QString title = event.value(u"title"_s).toString();
        if (start >= from && start < to && !titles.contains(title))
            titles.append(title);
    }
    return titles;
}

// Three kinds of proof are accepted: the account's admin key or one of the other keys as a bearer
// header, or the session token as a cookie. They are not interchangeable, so the session token in
// a bearer header does not pass.
bool DemoServer::allowed(const FakeServer::Request& request) const
{
    if (request.header("authorization") == "Bearer " + m_account.adminKey.toUtf8())
        return true;
    for (const QString& key : m_otherKeys)
        if (request.header("authorization") == "Bearer " + key.toUtf8())
            return true;
    // A cookie header may hold several pairs divided by a semicolon and a space. Splitting leaves
    // that space at the front of the later pairs, so each is trimmed before it is compared.
    const QList<QByteArray> cookies = request.header("cookie").split(';');
    for (const QByteArray& cookie : cookies)
        if (cookie.trimmed() == "ov_admin=" + m_account.sessionToken.toUtf8())
            return true;
    return false;
}

// The e-mail matches in any case, the username just as written, and spaces around either are
// ignored. The password is compared exactly. The answer is the session token, which allowed()
// expects back in the ov_admin cookie.
FakeServer::Reply DemoServer::logIn(const FakeServer::Request& request) const
{
    const QJsonObject body = bodyOf(request);
    const QString login = body.value(u"login"_s).toString().trimmed();
    const bool known = login.compare(m_account.email, Qt::CaseInsensitive) == 0 || login == m_account.username;
    if (!known || body.value(u"password"_s).toString() != m_account.password)
        return FakeServer::Reply::error(401, u"Wrong e-mail or password."_s);
    return FakeServer::Reply::json(json(QJsonObject { { u"token"_s, m_account.sessionToken } }));
}

FakeServer::Reply DemoServer::listEvents(const FakeServer::Request& request) const
{
    const QMap<QString, QString> query = request.query();
    const QDate fromDay = QDate::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDate toDay = QDate::fromString(query.value(u"to"_s), Qt::ISODate);
    const QDateTime from = fromDay.isValid() ? localAt(fromDay, 0) : QDateTime();
    const QDateTime to = toDay.isValid() ? localAt(toDay, 0) : QDateTime();
    QJsonArray list;
    for (const QJsonObject& event : m_events) {
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate);
        // The range runs from local midnight of the first day up to the midnight that begins the
        // end day. An event that reaches in from before is included.
        if ((from.isValid() && end <= from) || (to.isValid() && start >= to))
            continue;
        // A page booking is listed as long as the booking is there.
        if (event.contains(u"bookingId"_s) && m_bookings->booking(event.value(u"bookingId"_s).toString()).isEmpty())
            continue;
        list.append(event);
    }
    return FakeServer::Reply::json(json(QJsonObject { { u"events"_s, list } }));
}

FakeServer::Reply DemoServer::eventDetail(const FakeServer::Request& request) const
{
    const QMap<QString, QString> query = request.query();
    const QJsonObject event = this->event(query.value(u"eventId"_s));
    // The calendar id must match as well as the event id, so a right event asked for under a wrong
    // calendar is answered like an unknown one.
    if (event.isEmpty() || event.value(u"calendarId"_s).toString() != query.value(u"calendarId"_s))
        return FakeServer::Reply::error(404, u"No such event."_s);
    QJsonObject detail;
    // Keys the event does not have are left out: a timed event gets no startDate, and a single
    // event no recurringEventId.
    for (const QString& key : { u"calendarId"_s, u"eventId"_s, u"title"_s, u"start"_s, u"end"_s, u"allDay"_s,
             u"startDate"_s, u"endDate"_s, u"recurringEventId"_s })
        if (event.contains(key))
            detail.insert(key, event.value(key));
    detail.insert(u"description"_s, QString());
    detail.insert(u"location"_s, u"Studio B"_s);
    detail.insert(u"free"_s, false);
    detail.insert(u"visibility"_s, u"default"_s);
    detail.insert(u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray() } });
    detail.insert(u"defaultReminders"_s, QJsonArray());
    // Attendees are held apart from the events, keyed by event id, and do not appear in
    // listEvents. For an event without an entry the default value is sent.
    detail.insert(u"attendees"_s, m_attendees.value(query.value(u"eventId"_s)));
    detail.insert(u"canEdit"_s, !m_readOnly.contains(query.value(u"eventId"_s)));
    return FakeServer::Reply::json(json(detail));
}

FakeServer::Reply DemoServer::changeEvent(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString id = body.value(u"eventId"_s).toString();
    // Title, start and end are the fields that take effect, and a body may hold any part of them.
    // The times are stored as sent, so they must be ISO text for the range filters to read them.
    for (QJsonObject& event : m_events) {
        if (event.value(u"eventId"_s).toString() != id
            || event.value(u"calendarId"_s).toString() != body.value(u"calendarId"_s).toString())
            continue;
        for (const QString& key : { u"title"_s, u"start"_s, u"end"_s })
            if (body.contains(key))
                event.insert(key, body.value(key));
        // The full body is recorded, including keys that were not applied. The signal comes after
        // the update, so a directly connected slot that asks for the event sees the new values.
        m_changes.append(body);
        Q_EMIT eventChanged(body);
        return FakeServer::Reply::json("{}");
    }
    return FakeServer::Reply::error(404, u"No such event."_s);
}

// Ids count up as made1, made2 and so on. The event is always stored as a timed one, with start
// and end taken over as sent, and the answer holds just the two ids the client needs to refer to
// it.
FakeServer::Reply DemoServer::makeEvent(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString calendarId = body.value(u"calendarId"_s).toString();
    const QString id = u"made"_s + QString::number(++m_made);
    m_events.append(QJsonObject { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendarName(calendarId) },
        { u"title"_s, body.value(u"title"_s).toString() }, { u"start"_s, body.value(u"start"_s) },
        { u"end"_s, body.value(u"end"_s) }, { u"allDay"_s, false }, { u"eventId"_s, id } });
    const QJsonObject made { { u"calendarId"_s, calendarId }, { u"eventId"_s, id } };
    return FakeServer::Reply::json(json(QJsonObject { { u"event"_s, made } }));
}

// Looks for the event id alone, so ids have to be unique across calendars. The method returns
// right after the removal, before the loop could go on with shifted positions.
FakeServer::Reply DemoServer::deleteEvent(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString id = body.value(u"eventId"_s).toString();
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        if (m_events[i].value(u"eventId"_s).toString() == id) {
            m_events.removeAt(i);
            return FakeServer::Reply::json("{}");
        }
    }
    return FakeServer::Reply::error(404, u"No such event."_s);
}

// ---- The availability editor's writes ----

QJsonObject DemoServer::googleStatus() const
{
    // The two availability calendars named here must stay the ones that listStructure and
    // pageSlots search. The same answer serves the route that creates calendars, which changes
    // nothing.
    return { { u"source"_s, u"demo"_s }, { u"connected"_s, true }, { u"accountEmail"_s, m_account.email },
        { u"availabilityCalendar"_s,
            QJsonObject { { u"id"_s, u"avail"_s }, { u"summary"_s, calendarName(u"avail"_s) } } },
        { u"manualCalendar"_s,
            QJsonObject { { u"id"_s, u"avail-whole"_s }, { u"summary"_s, calendarName(u"avail-whole"_s) } } },
        { u"bookingsCalendar"_s, QJsonObject { { u"id"_s, u"work"_s }, { u"summary"_s, u"Work"_s } } },
        { u"bookingsCalendars"_s,
            QJsonArray { QJsonObject { { u"id"_s, u"work"_s }, { u"summary"_s, u"Work"_s } },
                QJsonObject { { u"id"_s, u"home"_s }, { u"summary"_s, calendarName(u"home"_s) } } } },
        { u"upcomingBookings"_s, 0 } };
}

void DemoServer::serveAvailabilityEditing()
{
    // Room 4's own hours: deleting this availability deletes the resource.
    QJsonObject room = structure(u"room4-hours"_s, u"Room 4 hours"_s, u"Room 4"_s, u"#14b8a6"_s, u"auto"_s, {});
    // These two ids tie the availability to the resource in addWorkspaces. setRoomHoursStatus
    // later finds the record by its own id, "room4-hours".
    room.insert(u"resourceId"_s, u"room4"_s);
    room.insert(u"workspaceId"_s, u"harbour"_s);
    m_structures.append(room);

    m_server.onAdmin(u"POST"_s, u"structures"_s, [this](const FakeServer::Request& r) { return createStructure(r); });
    // Deleting has two grades: permanently=1 in the query sets the status to "deleted", anything
    // else to "archived". The record stays in m_structures in both cases.
    m_server.onAdmin(u"DELETE"_s, u"structures/{id}"_s, [this](const FakeServer::Request& r) {
        return setStructureStatus(r, r.query().value(u"permanently"_s) == u"1"_s ? u"deleted"_s : u"archived"_s);
    });
    m_server.onAdmin(u"POST"_s, u"structures/{id}/restore"_s,
        [this](const FakeServer::Request& r) { return setStructureStatus(r, u"live"_s); });
    m_server.onAdmin(u"POST"_s, u"google/create-calendars"_s,
        [this](const FakeServer::Request&) { return FakeServer::Reply::json(json(googleStatus())); });
    // The pages of a saved structure: a known page (by id) keeps its address,
    // a new one gets an id and an address; a page left out is gone.
    m_server.onAdmin(u"PATCH"_s, u"structures/{id}"_s, [this](const FakeServer::Request& request) {
        const QJsonValue sent = bodyOf(request).value(u"pages"_s);
        const QString id = adminSegments(request).value(1);
        for (QJsonObject& structure : m_structures) {
            // Without a pages array, or for another structure, the merge is skipped. The request
            // still reaches saveStructure at the end, which applies the other keys or answers 404.
            if (!sent.isArray() || structure.value(u"id"_s).toString() != id)
                continue;
            // The stored pages are read before the new list is written, since they supply what the
            // client does not send. A sent page starts from its stored version and is changed key
            // by key.
            const QJsonArray held = structure.value(u"pages"_s).toArray();
            QJsonArray pages;
            for (const QJsonValue& value : sent.toArray()) {
                QJsonObject page = value.toObject();
                QJsonObject known;
                for (const QJsonValue& old : held)
                    if (page.contains(u"id"_s) && old.toObject().value(u"id"_s) == page.value(u"id"_s))
                        known = old.toObject();
                // Reached when the page has no id or one the structure does not know. It gets a
                // fresh id and an address from its slug. The number comes from the counter that
                // createStructure also uses, so the page ids may have gaps.
                if (known.isEmpty()) {
                    known.insert(u"id"_s, QString(u"made-page-"_s + QString::number(++m_madeStructures)));
                    known.insert(u"url"_s,
                        QString(m_server.origin().toString() + u"/book/"_s + page.value(u"slug"_s).toString()));
                }
                // A null sent is a value the page no longer has, as the server lists it.
                for (auto it = page.constBegin(); it != page.constEnd(); ++it) {
                    // Neither id nor address can be set by the client. A known page therefore
                    // keeps its old address even when its slug changes.
                    if (it.key() == u"id"_s || it.key() == u"url"_s)
                        continue;
                    if (it.value().isNull())
                        known.remove(it.key());
                    else
                        known.insert(it.key(), it.value());
                }
                pages.append(known);
            }
            // The new list takes the place of the old one in the sent order. An empty array
            // removes all pages of the structure.
            structure.insert(u"pages"_s, pages);
        }
        return saveStructure(request);
    });
    // A page's password is kept as the fact that it has one; its text is never listed.
    m_server.onAdmin(u"PATCH"_s, u"structures/{id}/pages/{id}"_s, [this](const FakeServer::Request& request) {
        QJsonObject body = bodyOf(request);
        // take() removes the text from the body and leaves a yes or no in its place. A null or an
        // empty string means the page has no password any more; a body without the key leaves the
        // flag as it was.
        if (body.contains(u"password"_s)) {
            const QJsonValue password = body.take(u"password"_s);
            body.insert(u"hasPassword"_s, password.isString() && !password.toString().isEmpty());
        }
        // The copy keeps the path of the request, from which changePage reads the structure and
        // page ids, and differs in its body alone.
        FakeServer::Request kept = request;
        kept.body = json(body);
        return changePage(kept);
    });
}

FakeServer::Reply DemoServer::createStructure(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QJsonValue mode = body.value(u"mode"_s);
    // A name of nothing but spaces is refused, and the mode must be one of the two known values
    // because it decides which calendar is searched for open times. The eventName must be a
    // string.
    if (body.value(u"name"_s).toString().trimmed().isEmpty() || !body.value(u"eventName"_s).isString()
        || (mode != u"auto"_s && mode != u"manual"_s))
        return FakeServer::Reply::error(400, u"The new availability is incomplete."_s);
    QJsonObject made = structure(QString(u"made-"_s + QString::number(++m_madeStructures)),
        body.value(u"name"_s).toString(), body.value(u"eventName"_s).toString(), u"#64748b"_s, mode.toString(), {});
    // The server avoids all calendars unless the body names some.
    QJsonObject calendar = body.value(u"calendar"_s).toObject();
    if (!calendar.contains(u"calendarIds"_s))
        calendar.insert(u"calendarIds"_s, u"all"_s);
    // Replaces the default settings that structure() filled in. The new record holds what the
    // client sent, plus the calendarIds added above where they were missing.
    made.insert(u"settings"_s,
        QJsonObject { { u"calendar"_s, calendar }, { u"pacing"_s, body.value(u"pacing"_s) },
            { u"limits"_s, body.value(u"limits"_s) } });
    // The id goes into the order list as well, so the new structure takes the last place there.
    m_structures.append(made);
    m_structureOrder.append(made.value(u"id"_s).toString());
    return FakeServer::Reply::json(json(QJsonObject { { u"structure"_s, made } }));
}

// Serves archiving, deleting and restoring alike, since all three just write a status. Restoring
// works from any status because the record with its pages and settings was never removed.
FakeServer::Reply DemoServer::setStructureStatus(const FakeServer::Request& request, const QString& status)
{
    const QString id = adminSegments(request).value(1);
    for (QJsonObject& structure : m_structures)
        if (structure.value(u"id"_s).toString() == id) {
            structure.insert(u"status"_s, status);
            return FakeServer::Reply::empty(204);
        }
    return FakeServer::Reply::error(404, u"No such availability."_s);
}

// Room 4's own availability would lie over the linked event on the grid, so
// it is archived while these events are staged and live again afterwards.
void DemoServer::setRoomHoursStatus(const QString& status)
{
    for (QJsonObject& structure : m_structures)
        if (structure.value(u"id"_s).toString() == u"room4-hours"_s)
            structure.insert(u"status"_s, status);
}

void DemoServer::addBookingQuestions(QDate today)
{
    // Clearing first lets the method be called again without doubling the events. It has to come
    // before the next line, because the removal ends by setting the room's hours back to "live".
    removeBookingQuestions();
    setRoomHoursStatus(u"archived"_s);
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate wednesday = monday.addDays(2);
    // The id is kept because the server chooses it, and removeBookingQuestions needs it to find
    // both the booking and its event.
    m_linkedBookingId = addVisit(u"client-visit"_s, wednesday);
    addTimed(u"client-chat"_s, u"work"_s, u"Client chat"_s, monday.addDays(3), 11 * 60, 12 * 60);
    // eventDetail looks attendees up by event id, so the key must equal the id used in addTimed
    // above. The last guest has no name, which makes the client fall back on the address.
    m_attendees.insert(u"client-chat"_s,
        QJsonArray { QJsonObject { { u"email"_s, m_account.email }, { u"name"_s, u"Demo"_s }, { u"self"_s, true } },
            QJsonObject { { u"email"_s, u"noor@example.com"_s }, { u"name"_s, u"Noor Haddad"_s } },
            QJsonObject { { u"email"_s, u"guest@example.com"_s } } });
    // A page booking that the event listing carries as an event of its own.
    m_bookings->addBooking(QJsonObject { { u"id"_s, kListedBookingId }, { u"reference"_s, u"IN-3R8S"_s },
        { u"bookingTypeId"_s, u"intro"_s }, { u"page"_s, u"intro"_s }, { u"pageTitle"_s, u"Intro call"_s },
        { u"start"_s, isoUtc(localAt(wednesday, 16 * 60 + 30)) },
        { u"end"_s, isoUtc(localAt(wednesday, 17 * 60 + 30)) }, { u"status"_s, u"confirmed"_s },
        { u"customer"_s, QJsonObject { { u"name"_s, u"Rosa Diaz"_s }, { u"email"_s, u"rosa@example.org"_s } } } });
    // The event takes the booking's id as its own and repeats its times, Wednesday 16:30 to 17:30.
    // The two are separate records and must be kept alike by hand.
    addTimed(kListedBookingId, u"bookings"_s, u"Intro call with Rosa Diaz"_s, wednesday, 16 * 60 + 30, 17 * 60 + 30);
    // This key makes listEvents check that the booking still exists, so the event disappears from
    // the list once the booking is removed.
    m_events.last().insert(u"bookingId"_s, kListedBookingId);
}

QString DemoServer::listedBookingId()
{
    return kListedBookingId;
}

// Adds a visit on Thursday of the same week: 4 minus the day number is 3 on a Monday and -3 on a
// Sunday. Call it after addBookingQuestions, which starts by removing this visit too. A second
// call without a removal in between would overwrite the id that the cleanup needs.
void DemoServer::addSecondVisit(QDate today)
{
    m_secondBookingId = addVisit(u"client-visit-2"_s, today.addDays(4 - today.dayOfWeek()));
}

// One visit is three records for the same hour, 10:00 to 11:00: the room's booking, its event in
// the bookings calendar, and the account's own event in the work calendar. The returned booking id
// is what ties them together.
QString DemoServer::addVisit(const QString& eventId, QDate day)
{
    const QJsonObject booking = m_workspaces->addBooking(u"room4"_s,
        QJsonObject { { u"start"_s, isoUtc(localAt(day, 10 * 60)) }, { u"end"_s, isoUtc(localAt(day, 11 * 60)) },
            { u"state"_s, u"confirmed"_s }, { u"who"_s, u"Demo"_s }, { u"mine"_s, true } });
    // No id was sent, so it is read from the booking that addBooking returns. It becomes the event
    // id of the booking's calendar entry.
    const QString bookingId = booking.value(u"id"_s).toString();
    addBookingEvent(bookingId, u"harbour-bookings"_s, u"Room 4 booking - Demo"_s, day, 10 * 60, 11 * 60,
        QJsonObject { { u"resourceId"_s, u"room4"_s }, { u"workspaceId"_s, u"harbour"_s },
            { u"state"_s, u"confirmed"_s }, { u"who"_s, u"Demo"_s }, { u"held"_s, true } });
    addTimed(eventId, u"work"_s, u"Client visit"_s, day, 10 * 60, 11 * 60);
    // Has to follow addTimed directly, as it changes the last event. The link joins the resource
    // and the booking with a slash, "room4/" and the id.
    m_events.last().insert(u"resourceLink"_s, QString(u"room4/"_s + bookingId));
    return bookingId;
}

namespace {

// Must name all events that addCrowdedWeek adds. One left out here would survive removeCrowdedWeek
// and be doubled by the next call.
const QStringList kCrowdedIds { u"all-hands"_s, u"office-closed"_s, u"budget"_s, u"deep-dive"_s };

} // namespace

void DemoServer::addCrowdedWeek(QDate today)
{
    // Makes repeated calls harmless: the four events are removed by id before they are added
    // again.
    removeCrowdedWeek();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    addAllDay(u"all-hands"_s, u"work"_s, u"Company all-hands and quarterly planning"_s, monday, monday.addDays(1));
    // Ends on Thursday, which is exclusive, so it covers Tuesday and Wednesday. Together with the
    // all-hands on Monday and the offsite on Thursday and Friday, all five weekdays carry an
    // all-day event.
    addAllDay(u"office-closed"_s, u"home"_s, u"Office closed (maintenance of the heating)"_s, monday.addDays(1),
        monday.addDays(3));
    addTimed(u"budget"_s, u"work"_s, u"Quarterly budget review with finance and operations"_s, monday.addDays(3),
        11 * 60, 12 * 60);
    addTimed(u"deep-dive"_s, u"work"_s, u"Deep dive"_s, monday, 10 * 60 + 30, 11 * 60 + 30);
}

void DemoServer::removeCrowdedWeek()
{
    m_events.removeIf(
        [](const QJsonObject& event) { return kCrowdedIds.contains(event.value(u"eventId"_s).toString()); });
}

// Undoes both addBookingQuestions and addSecondVisit, and may be called when neither has run. The
// event ids, the bookings and the attendees are cleared separately because they are held in
// different places.
void DemoServer::removeBookingQuestions()
{
    const QStringList ids { u"client-visit"_s, u"client-chat"_s, m_linkedBookingId, kListedBookingId,
        u"client-visit-2"_s, m_secondBookingId };
    m_events.removeIf([&](const QJsonObject& event) {
        // The two booking ids are empty while nothing is staged, which puts empty strings into the
        // list. The check for an empty id keeps events that have no id from matching those and
        // being removed.
        const QString id = event.value(u"eventId"_s).toString();
        return !id.isEmpty() && ids.contains(id);
    });
    if (!m_linkedBookingId.isEmpty())
        m_workspaces->removeBooking(u"room4"_s, m_linkedBookingId);
    // Cleared after use, so the next call does not ask the server to remove the same booking
    // again.
    m_linkedBookingId.clear();
    if (!m_secondBookingId.isEmpty())
        m_workspaces->removeBooking(u"room4"_s, m_secondBookingId);
    m_secondBookingId.clear();
    m_attendees.remove(u"client-chat"_s);
    m_bookings->removeBooking(kListedBookingId);
    // Brings the room's own hours back after addBookingQuestions archived them. It also runs when
    // nothing was staged, and then sets the room's availability to "live" whatever its status was.
    setRoomHoursStatus(u"live"_s);
}
