/*
 * Checks the admin client's calls against a fake HTTP server, in two directions. A table pairs
 * client calls with the request each must produce. requestShapes_data turns the table's indexes
 * into test rows, and requestShapes runs one row at a time and compares the single recorded
 * request piece by piece. answersDecode goes the other way and checks the typed values the client
 * reads from the server's prepared answers. Both tests share one fixture, which is reset before
 * each row, because the request count and lastRequest depend on what the server has recorded so
 * far.
 */
#include "EndpointSupport.h"
#include "TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <functional>

using namespace Qt::StringLiterals;
using nettest::jsonObject;
using nettest::jsonText;
using nettest::Outcome;
using Reply = FakeServer::Reply;

namespace {

// One request as the client must send it. `body` "-" means no body at all;
// `query` "" means no query.
struct Shape {
    // Becomes the row's tag in the Qt Test output, so rows for the same endpoint carry a suffix
    // that tells their cases apart, such as "pageSlots, whole" and "pageSlots, no length".
    const char* name;
    // Starts the request on a given client. It yields no value, so endpoints with different result
    // types fit in one list.
    EndpointCall call;
    const char* method;
    // Without a leading slash the path is relative to the admin base and goes through
    // FakeServer::adminPath. With one it is compared as it stands, from the server's root. It is
    // matched against the raw path, so escapes must be written out: the id "s/1" appears as
    // "structures/s%2F1".
    const char* path;
    // Written percent-encoded but compared after decoding and by key, so the order of the items
    // doesn't matter. A key should appear only once, since the comparison goes through a map.
    const char* query;
    // JSON written with single quotes to keep the C++ literals readable; jsonText turns it into
    // real JSON before parsing. "{}" is not the same as "-": it demands that an empty object is
    // sent, with its content type.
    const char* body;
};

// Adapts an endpoint that returns a value to EndpointCall. T has to be spelled out at each use,
// because the compiler can't deduce it from a lambda passed as a std::function. Endpoints that
// already return nothing skip this and put their lambda in the table directly.
template <typename T> EndpointCall call(std::function<QCoro::Task<T>(const AdminAPI&)> make)
{
    // `make` is captured by copy, since the returned function is stored in the table and runs long
    // after this call's parameter is gone.
    return [make](const AdminAPI& api) { return nettest::discard(make(api)); };
}

// The four times are in UTC, so the expected texts end in "Z" and don't vary with the time zone of
// the machine running the tests.
const QDateTime t0(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);
const QDateTime t1(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
// This pair lies a day after t0 and t1 and lasts 90 minutes instead of 60. Rows that pass both
// ranges put this later one first, so they show whether a call keeps the given order or works out
// the earliest and latest times.
const QDateTime t2(QDate(2024, 3, 6), QTime(9, 0), Qt::UTC);
const QDateTime t3(QDate(2024, 3, 6), QTime(10, 30), Qt::UTC);
const EventRef ref { u"c1"_s, u"e1"_s };

// Builds the table afresh on every call. requestShapes_data stores only positions in it and
// requestShapes looks them up again, so the rows and their order must be the same each time;
// nothing in here may depend on state that changes between calls.
QList<Shape> shapes()
{
    using L = Length;
    using Ids = StructureSettings::CalendarIds;
    // Where an endpoint treats a missing, an empty and a set argument differently, it has a row
    // for each case. A new optional argument needs the same, as the body comparison tells a
    // left-out key from one that is null or empty.
    return {
        // Events.
        { "events",
            call<QList<CalendarEvent>>([](const AdminAPI& a) { return a.events(u"2024-03-05"_s, u"2024-03-07"_s); }),
            "GET", "week-events", "all=1&from=2024-03-05&to=2024-03-07", "-" },
        { "eventDetail", call<EventDetail>([](const AdminAPI& a) { return a.eventDetail(ref); }), "GET",
            "calendar-events/detail", "calendarId=c1&eventId=e1", "-" },
        { "eventRepeat", call<QStringList>([](const AdminAPI& a) { return a.eventRepeat(ref); }), "GET",
            "calendar-events/repeat", "calendarId=c1&eventId=e1", "-" },
        { "addEvent, empty recurrence", call<std::optional<EventRef>>([](const AdminAPI& a) {
             // An empty recurrence list is left out of the body when an event is added, and so is
             // 'notify' when the argument isn't given. Changing an event treats an empty list
             // differently, as the "everything" row below shows.
             return a.addEvent(u"c1"_s, u"Lunch"_s, t0, t1, QStringList(), jsonObject("{'location':'Cafe'}"));
         }),
            "POST", "calendar-events", "",
            "{'calendarId':'c1','title':'Lunch','start':'2024-03-05T09:00:00Z','end':'2024-03-05T10:00:00Z','props':{'"
            "location':'Cafe'}}" },
        { "addEvent, repeating, notify", call<std::optional<EventRef>>([](const AdminAPI& a) {
             // Here the props are the empty ones, so 'props' is missing from the body, while the
             // one rule goes out as an array.
             return a.addEvent(u"c1"_s, u"Lunch"_s, t0, t1, QStringList { u"RRULE:FREQ=DAILY"_s }, {}, true);
         }),
            "POST", "calendar-events", "",
            "{'calendarId':'c1','title':'Lunch','start':'2024-03-05T09:00:00Z','end':'2024-03-05T10:00:00Z','"
            "recurrence':['RRULE:FREQ=DAILY'],'notify':true}" },
        { "changeEvent, only the reference", [](const AdminAPI& a) { return a.changeEvent(ref); }, "PATCH",
            "calendar-events", "", "{'calendarId':'c1','eventId':'e1'}" },
        { "changeEvent, everything",
            [](const AdminAPI& a) {
                // For a change, an empty recurrence list is sent as [], whereas the row above,
                // which passes no list, sends no such key. The two must stay distinct: one states
                // that there are no rules, the other says nothing about them.
                // RepeatScope::Following goes out as 'following'.
                return a.changeEvent(
                    ref, u"T"_s, t0, t1, QStringList(), jsonObject("{'resource':'r1'}"), RepeatScope::Following, true);
            },
            "PATCH", "calendar-events", "",
            "{'calendarId':'c1','eventId':'e1','title':'T','start':'2024-03-05T09:00:00Z','end':'2024-03-05T10:00:00Z',"
            "'recurrence':[],'props':{'resource':'r1'},'scope':'following','notify':true}" },
        { "deleteEvent", [](const AdminAPI& a) { return a.deleteEvent(ref, RepeatScope::All); }, "DELETE",
            "calendar-events", "", "{'calendarId':'c1','eventId':'e1','scope':'all'}" },
        { "deleteEvent, no scope", [](const AdminAPI& a) { return a.deleteEvent(ref); }, "DELETE", "calendar-events",
            "", "{'calendarId':'c1','eventId':'e1'}" },
        { "forgetCalendarReads", [](const AdminAPI& a) { return a.forgetCalendarReads(); }, "POST", "cache/invalidate",
            "", "{}" },
        // Change feed and health.
        { "sync", call<std::optional<AdminAPI::ChangeFeed>>([](const AdminAPI& a) {
             // The first argument goes out as 'since'; the two days bound the range.
             return a.sync(7, u"2024-03-04"_s, u"2024-03-11"_s);
         }),
            "GET", "sync", "from=2024-03-04&since=7&to=2024-03-11", "-" },
        { "googleHealth", call<std::optional<GoogleLapse>>([](const AdminAPI& a) { return a.googleHealth(); }), "GET",
            "google/health", "", "-" },
        // Structures.
        { "structuresOrder", call<QStringList>([](const AdminAPI& a) { return a.structuresOrder(); }), "GET",
            "structures-order", "", "-" },
        { "linksOrder", call<QStringList>([](const AdminAPI& a) { return a.linksOrder(); }), "GET", "links-order", "",
            "-" },
        { "saveStructuresOrder",
            [](const AdminAPI& a) {
                // The ids are out of alphabetical order on purpose of the check: arrays compare
                // element by element, so a call that sorted them would fail here.
                return a.saveStructuresOrder({ u"s2"_s, u"s1"_s });
            },
            "PUT", "structures-order", "", "{'order':['s2','s1']}" },
        { "saveLinksOrder", [](const AdminAPI& a) { return a.saveLinksOrder({}); }, "PUT", "links-order", "",
            "{'order':[]}" },
        { "createStructure",
            call<Structure>([](const AdminAPI& a) { return a.createStructure(u"Calls"_s, std::nullopt); }), "POST",
            "structures", "",
            "{'name':'Calls','eventName':'Calls','color':null,'bookingsCalendarId':null,'mode':'auto','pages':[],"
            "'calendar':{'avoid':true,'ownCalendars':false,'minutesBefore':0,'minutesAfter':0,'excludeTitles':[],'"
            "overlap':'cancel'},"
            "'pacing':{'gapMinutes':0,'maxPerDay':null,'minNoticeHours':1},"
            "'limits':{'slotStepMinutes':null,'maxPerWeek':null,'advanceBy':'days','maxAdvanceDays':182,'"
            "maxAdvanceWeeks':2,'requiresConfirmation':false}}" },
        { "createStructure, manual",
            call<Structure>([](const AdminAPI& a) { return a.createStructure(u"Calls"_s, u""_s, true); }), "POST",
            "structures", "",
            "{'name':'Calls','eventName':'','color':null,'bookingsCalendarId':null,'mode':'manual','pages':[],"
            "'calendar':{'avoid':true,'ownCalendars':false,'minutesBefore':0,'minutesAfter':0,'excludeTitles':[],'"
            "overlap':'cancel'},"
            "'pacing':{'gapMinutes':0,'maxPerDay':null,'minNoticeHours':1},"
            "'limits':{'slotStepMinutes':null,'maxPerWeek':null,'advanceBy':'days','maxAdvanceDays':182,'"
            "maxAdvanceWeeks':2,'requiresConfirmation':false}}" },
        { "patchStructure, id escaped",
            [](const AdminAPI& a) { return a.patchStructure(u"s/1"_s, jsonObject("{'status':'live'}")); }, "PATCH",
            "structures/s%2F1", "", "{'status':'live'}" },
        { "patchStructureRenamingEvents",
            [](const AdminAPI& a) {
                // The caller's own 'renameEvents':false is overwritten with true, so this call
                // renames events whatever the patch says. The other keys pass through unchanged.
                return a.patchStructureRenamingEvents(u"s1"_s, jsonObject("{'name':'X','renameEvents':false}"));
            },
            "PATCH", "structures/s1", "", "{'name':'X','renameEvents':true}" },
        { "patchPage", [](const AdminAPI& a) { return a.patchPage(u"s1"_s, u"pg 1"_s, jsonObject("{'off':true}")); },
            "PATCH", "structures/s1/pages/pg%201", "", "{'off':true}" },
        { "deletePage", [](const AdminAPI& a) { return a.deletePage(u"s1"_s, u"pg1"_s); }, "DELETE",
            "structures/s1/pages/pg1", "", "{}" },
        { "deleteStructure, archive", [](const AdminAPI& a) { return a.deleteStructure(u"s1"_s); }, "DELETE",
            "structures/s1", "", "{}" },
        { "deleteStructure, permanently", [](const AdminAPI& a) { return a.deleteStructure(u"s1"_s, true); }, "DELETE",
            "structures/s1", "permanently=1", "{}" },
        { "restoreStructure", [](const AdminAPI& a) { return a.restoreStructure(u"s?1"_s); }, "POST",
            "structures/s%3F1/restore", "", "{}" },
        // Listings, slots, preferences.
        { "listings of a page", call<Listings>([](const AdminAPI& a) {
             // With a page the query carries 'page' and no 'open'. The next row passes no page and
             // gets 'open=1' in its place, so the two keys never appear together in these rows.
             return a.listings(u"s1"_s, u"2024-03-05"_s, u"2024-03-06"_s, u"pg1"_s);
         }),
            "GET", "structures/s1/listings", "from=2024-03-05&page=pg1&to=2024-03-06", "-" },
        { "listings, open", call<Listings>([](const AdminAPI& a) {
             return a.listings(u"s1"_s, u"2024-03-05"_s, u"2024-03-06"_s, std::nullopt);
         }),
            "GET", "structures/s1/listings", "from=2024-03-05&open=1&to=2024-03-06", "-" },
        { "pageSlots, 45 minutes", call<QList<Span>>([](const AdminAPI& a) {
             // A length takes three forms in the query: ofMinutes(45) gives length=45, whole()
             // gives length=whole, and no length leaves the key out. The next two rows cover the
             // other forms.
             return a.pageSlots(u"s1"_s, u"pg1"_s, u"2024-03-05"_s, u"2024-03-06"_s, L::ofMinutes(45));
         }),
            "GET", "structures/s1/pages/pg1/slots", "from=2024-03-05&length=45&to=2024-03-06", "-" },
        { "pageSlots, whole", call<QList<Span>>([](const AdminAPI& a) {
             return a.pageSlots(u"s1"_s, u"pg1"_s, u"2024-03-05"_s, u"2024-03-06"_s, L::whole());
         }),
            "GET", "structures/s1/pages/pg1/slots", "from=2024-03-05&length=whole&to=2024-03-06", "-" },
        { "pageSlots, no length", call<QList<Span>>([](const AdminAPI& a) {
             return a.pageSlots(u"s1"_s, u"pg1"_s, u"2024-03-05"_s, u"2024-03-06"_s, std::nullopt);
         }),
            "GET", "structures/s1/pages/pg1/slots", "from=2024-03-05&to=2024-03-06", "-" },
        { "avoidOverlap", call<Ids>([](const AdminAPI& a) { return a.avoidOverlap(); }), "GET", "avoid-overlap", "",
            "-" },
        { "saveAvoidOverlap, all", [](const AdminAPI& a) { return a.saveAvoidOverlap(Ids::all()); }, "PUT",
            "avoid-overlap", "", "{'calendarIds':'all'}" },
        { "saveAvoidOverlap, none", [](const AdminAPI& a) { return a.saveAvoidOverlap(Ids::some({})); }, "PUT",
            "avoid-overlap", "", "{'calendarIds':[]}" },
        { "displayPrefs", call<std::optional<DisplayPrefs>>([](const AdminAPI& a) { return a.displayPrefs(); }), "GET",
            "display-prefs", "", "-" },
        { "saveDisplayPrefs",
            [](const AdminAPI& a) {
                // The whole object is sent, not just what was set. Two of the six fields are
                // filled here, and the other four still go out as three empty lists and one empty
                // object. A partly filled DisplayPrefs therefore sends empty values for the rest.
                DisplayPrefs prefs;
                prefs.hiddenCalendars = { u"c3"_s };
                prefs.structureDisplay.insert(u"s1"_s, u"marquee"_s);
                return a.saveDisplayPrefs(prefs);
            },
            "PUT", "display-prefs", "",
            "{'hiddenCalendars':['c3'],'sidebarHidden':[],'hiddenStructures':[],'calendarOrder':[],'structureDisplay':{"
            "'s1':'marquee'},'bookingsMarquee':{}}" },
        { "workbenchScript", call<QString>([](const AdminAPI& a) { return a.workbenchScript(); }), "GET",
            "workbench.js", "", "-" },
        { "workbenchSnapshot",
            call<QByteArray>([](const AdminAPI& a) { return a.workbenchSnapshot(u"2024-03-04"_s, u"2024-03-11"_s); }),
            "GET", "structures/workbench", "from=2024-03-04&to=2024-03-11", "-" },
        // Polls.
        { "polls", call<QList<Poll>>([](const AdminAPI& a) { return a.polls(); }), "GET", "polls", "", "-" },
        { "newQuickPoll, no times", call<Poll>([](const AdminAPI& a) { return a.newQuickPoll(u"Q"_s, {}); }), "POST",
            "polls", "", "{'title':'Q','quick':true,'times':[]}" },
        { "newQuickPoll, two times", call<Poll>([](const AdminAPI& a) {
             // The later range is passed first and must stay first: the times are sent in the
             // order given, not sorted.
             return a.newQuickPoll(u"Q"_s, { Span { t2, t3 }, Span { t0, t1 } });
         }),
            "POST", "polls", "",
            "{'title':'Q','quick':true,'times':[{'start':'2024-03-06T09:00:00Z','end':'2024-03-06T10:30:00Z'},{'start':"
            "'2024-03-05T09:00:00Z','end':'2024-03-05T10:00:00Z'}]}" },
        { "changePollTimes",
            call<Poll>([](const AdminAPI& a) { return a.changePollTimes(u"p1"_s, jsonObject("{'remove':['o1']}")); }),
            "POST", "polls/p1/options", "", "{'remove':['o1']}" },
        { "savePoll",
            call<Poll>([](const AdminAPI& a) { return a.savePoll(u"p/1"_s, jsonObject("{'allowNo':true}")); }), "PATCH",
            "polls/p%2F1", "", "{'allowNo':true}" },
        { "finalizePoll", call<Poll>([](const AdminAPI& a) { return a.finalizePoll(u"p1"_s, u"o1"_s); }), "POST",
            "polls/p1/finalize", "", "{'optionId':'o1'}" },
        { "closePoll", [](const AdminAPI& a) { return a.closePoll(u"p1"_s); }, "POST", "polls/p1/close", "", "{}" },
        { "reopenPoll", [](const AdminAPI& a) { return a.reopenPoll(u"p1"_s); }, "POST", "polls/p1/reopen", "", "{}" },
        { "deletePoll", [](const AdminAPI& a) { return a.deletePoll(u"p1"_s); }, "DELETE", "polls/p1", "", "{}" },
        // Private links and bookings.
        { "createPrivateLink, one range", call<QString>([](const AdminAPI& a) {
             // A single range is fully described by 'from' and 'to', so no 'windows' list is sent.
             // The length goes out as the number 45, not as text.
             return a.createPrivateLink(u"s1"_s, u"pg1"_s, L::ofMinutes(45), { Span { t0, t1 } });
         }),
            "POST", "structures/s1/pages/pg1/private-links", "",
            "{'length':45,'from':'2024-03-05T09:00:00Z','to':'2024-03-05T10:00:00Z'}" },
        { "createPrivateLink, two ranges", call<QString>([](const AdminAPI& a) {
             // With several ranges, 'from' is the earliest start and 'to' the latest end, here t0
             // and t3, while 'windows' keeps the ranges in the order given. As the later range
             // comes first, taking 'from' from the first range would give 6 March 09:00 instead of
             // 5 March 09:00 and fail.
             return a.createPrivateLink(u"s1"_s, u"pg1"_s, L::whole(), { Span { t2, t3 }, Span { t0, t1 } });
         }),
            "POST", "structures/s1/pages/pg1/private-links", "",
            "{'length':'whole','from':'2024-03-05T09:00:00Z','to':'2024-03-06T10:30:00Z','windows':[{'from':'2024-03-"
            "06T09:00:00Z','to':'2024-03-06T10:30:00Z'},{'from':'2024-03-05T09:00:00Z','to':'2024-03-05T10:00:00Z'}]"
            "}" },
        { "privateLinks", call<QList<PrivateLink>>([](const AdminAPI& a) { return a.privateLinks(); }), "GET",
            "private-links", "", "-" },
        { "deletePrivateLink", [](const AdminAPI& a) { return a.deletePrivateLink(u"tok/1"_s); }, "DELETE",
            "private-links/tok%2F1", "", "{}" },
        { "bookableTimes, 30 minutes", call<QList<Span>>([](const AdminAPI& a) {
             // This path starts with a slash, so it is checked from the server's root rather than
             // under the admin base. It still has to carry the key, because only paths under
             // /auth/ are treated as sign-in.
             return a.bookableTimes(u"pg1"_s, u"2024-03-05"_s, u"2025-03-05"_s, L::ofMinutes(30));
         }),
            "GET", "/api/v1/availability", "from=2024-03-05&length=30&page=pg1&to=2025-03-05", "-" },
        { "bookableTimes, no length", call<QList<Span>>([](const AdminAPI& a) {
             return a.bookableTimes(u"pg1"_s, u"2024-03-05"_s, u"2025-03-05"_s, std::nullopt);
         }),
            "GET", "/api/v1/availability", "from=2024-03-05&page=pg1&to=2025-03-05", "-" },
        { "book, the least",
            [](const AdminAPI& a) {
                // An empty name and email are still sent inside 'customer', whereas an empty
                // phone, notes and location are dropped, as are the missing end and attendees.
                return a.book(u"pg1"_s, L::ofMinutes(30), t0, std::nullopt, u""_s, u""_s, u""_s, u""_s, u""_s);
            },
            "POST", "bookings", "",
            "{'page':'pg1','length':30,'start':'2024-03-05T09:00:00Z','customer':{'name':'','email':''}}" },
        { "book, everything",
            [](const AdminAPI& a) {
                // After the two times come name, email, phone, notes and location, all of them
                // plain texts that the compiler can't tell apart. Each has a different value here,
                // so swapping two of them shows up in the body.
                return a.book(u"pg1"_s, L::whole(), t0, t1, u"Ann"_s, u"ann@x.org"_s, u"123"_s, u"Hi"_s, u"Cafe"_s,
                    { AdminAPI::Attendee { u"Bo"_s, u"bo@x.org"_s } });
            },
            "POST", "bookings", "",
            "{'page':'pg1','length':'whole','start':'2024-03-05T09:00:00Z','end':'2024-03-05T10:00:00Z','customer':{'"
            "name':'Ann','email':'ann@x.org','phone':'123'},'notes':'Hi','location':'Cafe','attendees':[{'name':'Bo','"
            "email':'bo@x.org'}]}" },
        { "bookings",
            call<QList<Booking>>([](const AdminAPI& a) { return a.bookings(u"2024-03-01"_s, u"2024-04-01"_s); }), "GET",
            "bookings", "from=2024-03-01&status=confirmed,pending&to=2024-04-01", "-" },
        { "confirmBooking", [](const AdminAPI& a) { return a.confirmBooking(u"b1"_s); }, "POST", "bookings/b1/confirm",
            "", "{}" },
        { "cancelBooking", [](const AdminAPI& a) { return a.cancelBooking(u"b1"_s); }, "POST", "bookings/b1/cancel", "",
            "{}" },
        // The bookings manager. The suite's clock stands at 5 March 2024, so the
        // default range is 5 March to 3 July.
        { "findBookings, default filter",
            call<QList<Booking>>([](const AdminAPI& a) { return a.findBookings(BookingFilter()); }), "GET", "bookings",
            "from=2024-03-05&status=confirmed,pending&to=2024-07-03", "-" },
        { "findBookings, cancelled, page and blank text", call<QList<Booking>>([](const AdminAPI& a) {
             // The text is a single space and must arrive as q=%20, so it is neither trimmed nor
             // taken for empty. The chosen state replaces the default pair confirmed,pending. The
             // dates are still the default range of 120 days, 5 March to 3 July.
             return a.findBookings(BookingFilter { .text = u" "_s, .page = u"intro"_s, .state = u"cancelled"_s });
         }),
            "GET", "bookings", "from=2024-03-05&page=intro&q=%20&status=cancelled&to=2024-07-03", "-" },
        { "findBookings, a resource state", call<QList<Booking>>([](const AdminAPI& a) {
             // One filter type serves both kinds of booking, so it can hold values that don't
             // apply. Here the resource is left out of the query, and the state, which isn't used
             // for page bookings, falls back to confirmed,pending.
             return a.findBookings(BookingFilter { .resource = u"r1"_s, .state = u"pencilled"_s });
         }),
            "GET", "bookings", "from=2024-03-05&status=confirmed,pending&to=2024-07-03", "-" },
        { "findResourceBookings, default filter",
            call<QList<ResourceBooking>>([](const AdminAPI& a) { return a.findResourceBookings(BookingFilter()); }),
            "GET", "resource-bookings", "from=2024-03-05&to=2024-07-03", "-" },
        { "findResourceBookings, a page status", call<QList<ResourceBooking>>([](const AdminAPI& a) {
             // The reverse case: the page is ignored for resource bookings, and 'pending' adds no
             // state to the query. The request ends up the same as for the default filter.
             return a.findResourceBookings(BookingFilter { .page = u"intro"_s, .state = u"pending"_s });
         }),
            "GET", "resource-bookings", "from=2024-03-05&to=2024-07-03", "-" },
        { "findResourceBookings, confirmed, resource and text", call<QList<ResourceBooking>>([](const AdminAPI& a) {
             // The filter's fields get other names in the query: text becomes 'q' and resource
             // becomes 'resourceId'. The state is sent as 'state' here, whereas page bookings use
             // 'status'.
             return a.findResourceBookings(
                 BookingFilter { .text = u"Kai"_s, .resource = u"r 1"_s, .state = u"confirmed"_s });
         }),
            "GET", "resource-bookings", "from=2024-03-05&q=Kai&resourceId=r%201&state=confirmed&to=2024-07-03", "-" },
        { "bookingDetail, id escaped",
            call<AdminAPI::BookingDetail>([](const AdminAPI& a) { return a.bookingDetail(u"b/1"_s); }), "GET",
            "bookings/b%2F1", "", "-" },
        { "setHostNotes", [](const AdminAPI& a) { return a.setHostNotes(u"b1"_s, u"Call first"_s); }, "PATCH",
            "bookings/b1", "", "{'hostNotes':'Call first'}" },
        { "setHostNotes, empty is null", [](const AdminAPI& a) { return a.setHostNotes(u"b1"_s, u""_s); }, "PATCH",
            "bookings/b1", "", "{'hostNotes':null}" },
        { "setHostNotes, spaces kept", [](const AdminAPI& a) { return a.setHostNotes(u"b1"_s, u"  "_s); }, "PATCH",
            "bookings/b1", "", "{'hostNotes':'  '}" },
        { "cancelBooking, told with a reason",
            [](const AdminAPI& a) { return a.cancelBooking(u"b1"_s, true, u"Ill"_s); }, "POST", "bookings/b1/cancel",
            "", "{'notify':true,'reason':'Ill'}" },
        { "cancelBooking, not told, empty reason",
            [](const AdminAPI& a) { return a.cancelBooking(u"b1"_s, false, u""_s); }, "POST", "bookings/b1/cancel", "",
            "{'notify':false}" },
        { "cancelBooking, no reason", [](const AdminAPI& a) { return a.cancelBooking(u"b1"_s, true, std::nullopt); },
            "POST", "bookings/b1/cancel", "", "{'notify':true}" },
        { "deleteBooking, told", [](const AdminAPI& a) { return a.deleteBooking(u"b1"_s, true); }, "DELETE",
            "bookings/b1", "", "{}" },
        { "deleteBooking, not told", [](const AdminAPI& a) { return a.deleteBooking(u"b1"_s, false); }, "DELETE",
            "bookings/b1", "notify=0", "{}" },
        { "rescheduleBooking, the start only", [](const AdminAPI& a) { return a.rescheduleBooking(u"b1"_s, t2); },
            "POST", "bookings/b1/reschedule", "", "{'start':'2024-03-06T09:00:00Z'}" },
        { "resourceBookingDetail", call<AdminAPI::ResourceBookingDetail>([](const AdminAPI& a) {
             // The booking's id comes first in the call but last in the path. Both are plain
             // texts, so swapping them would compile; the differing values, "rb1" and "r/1", make
             // it visible. The slash in the resource's id must be escaped, or it would split the
             // path into another segment.
             return a.resourceBookingDetail(u"rb1"_s, u"r/1"_s);
         }),
            "GET", "resources/r%2F1/bookings/rb1", "", "-" },
        { "cancelResourceBooking, told with a reason",
            [](const AdminAPI& a) { return a.cancelResourceBooking(u"rb1"_s, u"r1"_s, true, u"Closed"_s); }, "DELETE",
            "resources/r1/bookings/rb1", "reason=Closed", "{}" },
        { "cancelResourceBooking, not told, no reason",
            [](const AdminAPI& a) { return a.cancelResourceBooking(u"rb1"_s, u"r1"_s, false, u""_s); }, "DELETE",
            "resources/r1/bookings/rb1", "notify=0", "{}" },
        { "booking by reference, cleaned",
            call<std::optional<ManagedBooking>>([](const AdminAPI& a) { return a.booking(u" ab-12 c"_s); }), "GET",
            "references/AB12C", "", "-" },
        // Account and integrations.
        { "overview", call<Overview>([](const AdminAPI& a) { return a.overview(); }), "GET", "overview", "", "-" },
        { "overviewWithRaw", call<AdminAPI::OverviewWithRaw>([](const AdminAPI& a) { return a.overviewWithRaw(); }),
            "GET", "overview", "", "-" },
        { "calendars", call<QList<CalendarInfo>>([](const AdminAPI& a) { return a.calendars(); }), "GET",
            "google/calendars", "", "-" },
        { "changeCalendar, colour only", call<QList<CalendarInfo>>([](const AdminAPI& a) {
             // A missing name leaves its key out, so only the colour is sent. The next row passes
             // empty texts instead, and those are sent as ''.
             return a.changeCalendar(u"c1"_s, std::nullopt, u"#ff0000"_s);
         }),
            "PATCH", "google/calendars", "", "{'calendarId':'c1','color':'#ff0000'}" },
        { "changeCalendar, empty texts",
            call<QList<CalendarInfo>>([](const AdminAPI& a) { return a.changeCalendar(u"c1"_s, u""_s, u""_s); }),
            "PATCH", "google/calendars", "", "{'calendarId':'c1','name':'','color':''}" },
        { "googleStatus", call<GoogleStatus>([](const AdminAPI& a) { return a.googleStatus(); }), "GET", "google", "",
            "-" },
        { "saveGoogleSettings",
            [](const AdminAPI& a) { return a.saveGoogleSettings(jsonObject("{'inviteClients':true}")); }, "PUT",
            "google/settings", "", "{'inviteClients':true}" },
        { "setDisabledCalendars", [](const AdminAPI& a) { return a.setDisabledCalendars({ u"c2"_s }); }, "PUT",
            "google/disabled-calendars", "", "{'ids':['c2']}" },
        { "createGoogleCalendars", call<GoogleStatus>([](const AdminAPI& a) { return a.createGoogleCalendars(); }),
            "POST", "google/create-calendars", "", "{}" },
        { "googleConnectURL", call<QUrl>([](const AdminAPI& a) { return a.googleConnectURL(); }), "POST",
            "google/connect", "", "{}" },
        { "icloudStatus", call<ICloudStatus>([](const AdminAPI& a) { return a.icloudStatus(); }), "GET", "icloud", "",
            "-" },
        { "connectICloud", call<ICloudStatus>([](const AdminAPI& a) { return a.connectICloud(u"me"_s, u"pw"_s); }),
            "POST", "icloud", "", "{'username':'me','password':'pw'}" },
        { "disconnectICloud", call<ICloudStatus>([](const AdminAPI& a) { return a.disconnectICloud(); }), "DELETE",
            "icloud", "", "{}" },
        { "zoomStatus", call<AdminAPI::ZoomStatus>([](const AdminAPI& a) { return a.zoomStatus(); }), "GET",
            "zoom/status", "", "-" },
        { "zoomConnect", call<std::optional<QUrl>>([](const AdminAPI& a) { return a.zoomConnect(); }), "POST",
            "zoom/connect", "", "{}" },
        { "access", call<QList<AccessEmail>>([](const AdminAPI& a) { return a.access(); }), "GET", "access", "", "-" },
        { "setAccessEmails", [](const AdminAPI& a) { return a.setAccessEmails({ u"a@x.org"_s }); }, "PUT", "access", "",
            "{'emails':['a@x.org']}" },
        { "signOutEveryone", [](const AdminAPI& a) { return a.signOutEveryone(); }, "POST", "access/sign-out-everyone",
            "", "{}" },
        { "system", call<SystemInfo>([](const AdminAPI& a) { return a.system(); }), "GET", "system", "", "-" },
        { "checkForUpdate", [](const AdminAPI& a) { return a.checkForUpdate(); }, "POST", "system/updates/check", "",
            "{}" },
        { "installUpdate", [](const AdminAPI& a) { return a.installUpdate(); }, "POST", "system/updates/install", "",
            "{}" },
        { "saveBrand, empty texts", [](const AdminAPI& a) { return a.saveBrand({}, {}, {}); }, "PUT", "brand", "",
            "{'name':'','contactEmail':'','contactPhone':''}" },
        { "isInstanceAdmin", call<bool>([](const AdminAPI& a) { return a.isInstanceAdmin(); }), "GET", "me", "", "-" },
        { "inviteCodes", call<QList<InviteCode>>([](const AdminAPI& a) { return a.inviteCodes(); }), "GET",
            "instance/invites", "", "-" },
        { "createInviteCode, no note",
            call<InviteCode>([](const AdminAPI& a) { return a.createInviteCode(std::nullopt); }), "POST",
            "instance/invites", "", "{'note':null}" },
        { "createInviteCode, a note", call<InviteCode>([](const AdminAPI& a) { return a.createInviteCode(u"Bo"_s); }),
            "POST", "instance/invites", "", "{'note':'Bo'}" },
        { "revokeInviteCode", [](const AdminAPI& a) { return a.revokeInviteCode(u"a b"_s); }, "DELETE",
            "instance/invites/a%20b", "", "{}" },
        // Sign-in at the root.
        { "logIn", call<QString>([](const AdminAPI& a) { return AdminAPI::logIn(a.origin, u"ann"_s, u"pw"_s); }),
            "POST", "/auth/login", "", "{'login':'ann','password':'pw','app':true}" },
        { "signUp",
            [](const AdminAPI& a) { return AdminAPI::signUp(a.origin, u"inv1"_s, u"ann"_s, u"ann@x.org"_s, u"pw"_s); },
            "POST", "/auth/signup", "", "{'invite':'inv1','username':'ann','email':'ann@x.org','password':'pw'}" },
        { "verify", call<QString>([](const AdminAPI& a) { return AdminAPI::verify(a.origin, u"ann"_s, u"123456"_s); }),
            "POST", "/auth/verify", "", "{'login':'ann','code':'123456','app':true}" },
        { "resendVerification", [](const AdminAPI& a) { return AdminAPI::resendVerification(a.origin, u"ann"_s); },
            "POST", "/auth/resend", "", "{'login':'ann'}" },
        { "googleSignIn", call<std::optional<bool>>([](const AdminAPI& a) { return AdminAPI::googleSignIn(a.origin); }),
            "GET", "/auth/status", "", "-" },
        { "googleSignup", call<AdminAPI::GoogleSignup>([](const AdminAPI& a) {
             // The token holds the two characters that break a query when left bare: '&' would end
             // the value, and many servers read '+' as a space. They must go out as %26 and %2B.
             return AdminAPI::googleSignup(a.origin, u"t+1&x"_s);
         }),
            "GET", "/auth/google/signup", "token=t%2B1%26x", "-" },
        { "finishGoogleSignup",
            call<QString>([](const AdminAPI& a) { return AdminAPI::finishGoogleSignup(a.origin, u"t1"_s, u"ann"_s); }),
            "POST", "/auth/google/signup", "", "{'token':'t1','username':'ann','app':true}" },
        { "endSession", [](const AdminAPI& a) { return a.endSession(); }, "POST", "/auth/logout", "", "-" },
    };
}

} // namespace

// Qt Test finds the private slots by name. It runs initTestCase once, then init before each test
// function and again before each data row, and cleanupTestCase once at the end.
class TestEndpoints : public QObject {
    Q_OBJECT

private:
    // Shared by every test in the class. It holds the fake server, and the clients that api()
    // returns come from it.
    nettest::EndpointFixture m_fixture;

    // Returns a client by value. In the tests it is a temporary that lives until the end of the
    // full expression, so the call must be made and run in one expression, as in
    // run(api().polls()). Keeping the task in a variable and running it later would leave it
    // without its client.
    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }
    // constLast needs a non-empty list, so check that a request has arrived before calling this;
    // requestShapes does so by comparing the count first.
    FakeServer::Request lastRequest() const { return m_fixture.server.requests().constLast(); }

private Q_SLOTS:
    // If this check fails, Qt Test runs none of the test functions, so they can rely on a fixture
    // that is set up.
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    // The clock is installed through a static call and so isn't tied to the fixture's lifetime; it
    // is given up here, after the last test and while m_fixture still exists.
    void cleanupTestCase() { Clock::install(nullptr); }
    // requestShapes expects exactly one recorded request, which holds only if each row starts from
    // a clean record. Without the reset the second row would already count two.
    void init() { m_fixture.reset(); }

    // Every endpoint sends its method, path, query, body and headers, and
    // reads the test server's answer without failing.
    void requestShapes_data()
    {
        // Only the position in the table goes through Qt Test's data; the functions and texts of a
        // row are fetched again from shapes() when the row runs.
        QTest::addColumn<int>("index");
        const QList<Shape> all = shapes();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    void requestShapes()
    {
        QFETCH(int, index);
        // Copied rather than bound to a reference: shapes() returns a temporary list, and a
        // reference into it would dangle once this statement ends.
        const Shape shape = shapes().at(index);
        const Outcome<std::monostate> outcome = nettest::runVoid(shape.call(api()));
        // Comparing the outcome as text instead of testing a flag puts the kind of failure into
        // the test's message. "value" stands for a call that finished normally, which also means
        // the client could read the server's answer.
        QCOMPARE(outcome.failure(), u"value"_s);
        // Exactly one: a call that repeats its request or fetches something else first fails here.
        // It also makes the lastRequest call below valid.
        QCOMPARE(server().requests().size(), 1);
        const FakeServer::Request request = lastRequest();

        const QString path = QString::fromLatin1(shape.path);
        // For example "/auth/login" is compared as written, while "polls" is first expanded by
        // adminPath.
        const bool root = path.startsWith(u'/');
        QCOMPARE(request.method, QString::fromLatin1(shape.method));
        // The raw path keeps its escapes. Once decoded, "structures/s%2F1" would look like two
        // separate segments, and a missing escape would go unnoticed.
        QCOMPARE(request.rawPath, root ? path : FakeServer::adminPath(path));

        const QString query = QString::fromLatin1(shape.query);
        // Checked apart from the items, because an empty map alone can't tell a URL without a
        // query from one that ends in a bare question mark.
        QCOMPARE(request.hasQuery, !query.isEmpty());
        // A map makes the comparison independent of the order in which the client adds its items.
        QMap<QString, QString> expectedQuery;
        // Decoding turns q=%20 into a space and token=t%2B1%26x into "t+1&x". QUrlQuery doesn't
        // read a plus sign as a space, so a plus in the table would stay a plus.
        for (const auto& item : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
            expectedQuery.insert(item.first, item.second);
        QCOMPARE(request.query(), expectedQuery);

        // The text is compared by content; == on two char pointers would compare addresses. A
        // request without a body must not announce a content type either.
        if (qstrcmp(shape.body, "-") == 0) {
            QVERIFY2(request.body.isEmpty(), request.body.constData());
            QVERIFY(!request.hasHeader("content-type"));
        } else {
            QJsonParseError error;
            const QJsonDocument sent = QJsonDocument::fromJson(request.body, &error);
            // fromJson returns a null document on a syntax error. Checking the error first reports
            // bad JSON as such, and keeps two null documents from passing as equal below.
            QCOMPARE(error.error, QJsonParseError::NoError);
            // Comparing parsed documents ignores spacing and the order of keys in an object, but
            // not the order of array elements, nor the difference between a null value and a
            // missing key.
            QCOMPARE(sent, QJsonDocument::fromJson(jsonText(shape.body)));
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        }

        // Sign-in carries no key and no client mark; the API calls carry the
        // key, and the mark on every write.
        const bool signIn = path.startsWith(u"/auth/"_s);
        // The test is on "/auth/", not on the leading slash: /api/v1/availability also starts at
        // the root but must carry the key.
        QCOMPARE(request.hasHeader("authorization"), !signIn);
        QCOMPARE(request.hasHeader("x-ov-client"), !signIn && request.method != u"GET"_s);
        // Logging out is left out of this check because, unlike the other sign-in calls, it ends a
        // session that already exists. The others must not send a cookie along.
        if (signIn && path != u"/auth/logout"_s)
            QVERIFY(!request.hasHeader("cookie"));
    }

    // The catalogue's answers decode into what the fixtures hold.
    void answersDecode()
    {
        // run finishes the call and returns an outcome whose `value` holds the decoded result. The
        // failure is compared before the value is used, since a failed QCOMPARE returns from the
        // test at once.
        const auto events = nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(events.failure(), u"value"_s);
        QCOMPARE(events.value->size(), 2);
        QCOMPARE(events.value->at(1).eventId, u"e2"_s);

        const auto detail = nettest::run(api().eventDetail(ref));
        QCOMPARE(detail.value->location, u"Room 2"_s);
        QCOMPARE(*nettest::run(api().eventRepeat(ref)).value, QStringList { u"RRULE:FREQ=WEEKLY;BYDAY=TU"_s });

        const auto feed = nettest::run(api().sync(0, u"2024-03-04"_s, u"2024-03-11"_s));
        // There are two layers: the outer value says that the call finished, the inner optional
        // that the answer held a feed. Both are checked before the feed is read.
        QVERIFY(feed.value && feed.value->has_value());
        QCOMPARE((*feed.value)->cursor, 42);
        QCOMPARE((*feed.value)->events.size(), 1);
        // The extra parentheses are needed because the preprocessor doesn't treat braces as
        // grouping: the comma inside them would otherwise split the macro's arguments. The lists
        // of two ids below have them for the same reason.
        QCOMPARE((*feed.value)->gone, (QList<EventRef> { { u"c1"_s, u"e9"_s } }));

        // The catalogue's server is in step with Google; its lapse answer is kept aside.
        const auto inStep = nettest::run(api().googleHealth());
        QCOMPARE(inStep.failure(), u"value"_s);
        // An empty optional together with the outcome "value" means that no lapse was reported,
        // which differs from a call that failed.
        QVERIFY(!inStep.value->has_value());
        QFile lapseAnswer(FakeServer::fixturesFolder() + u"/answers/google-lapse.json"_s);
        QVERIFY(lapseAnswer.open(QIODevice::ReadOnly));
        // From here on the server answers this path with the lapse, so the check of the in-step
        // answer has to come first.
        server().onAdmin(u"GET"_s, u"google/health"_s, FakeServer::Reply::json(lapseAnswer.readAll()));
        const auto lapse = nettest::run(api().googleHealth());
        QVERIFY(lapse.value && lapse.value->has_value());
        QCOMPARE((*lapse.value)->message, u"Google refused the token"_s);
        // The number is 5 March 2024, 12:00:00.500 UTC. The half second matters: decoding that
        // rounded to whole seconds would fail here.
        QCOMPARE((*lapse.value)->since, QDateTime::fromMSecsSinceEpoch(1709640000500, Qt::UTC));

        QCOMPARE(*nettest::run(api().structuresOrder()).value, (QStringList { u"s2"_s, u"s1"_s }));
        // The new structure's id comes from the server's answer, not from the name that was passed
        // in.
        QCOMPARE(nettest::run(api().createStructure(u"New"_s, std::nullopt)).value->id, u"s9"_s);

        const auto listings = nettest::run(api().listings(u"s1"_s, u"2024-03-05"_s, u"2024-03-06"_s, std::nullopt));
        QCOMPARE(listings.value->listings.size(), 1);
        // Without a page the client asks for the open times too, and they arrive in an optional
        // member beside the listings.
        QCOMPARE(listings.value->open->size(), 1);
        // "a" and "b" stand where the days go. Only the answer is of interest here; the request
        // rows check how real days are sent. Several calls below use the same shorthand.
        QCOMPARE(nettest::run(api().pageSlots(u"s1"_s, u"p"_s, u"a"_s, u"b"_s, std::nullopt)).value->size(), 2);
        QVERIFY(
            *nettest::run(api().avoidOverlap()).value == StructureSettings::CalendarIds::some({ u"c1"_s, u"c2"_s }));
        // The outer star takes the outcome's value, which is itself an optional; the arrow then
        // reaches into that.
        QCOMPARE((*nettest::run(api().displayPrefs()).value)->calendarOrder, (QStringList { u"c1"_s, u"c2"_s }));
        QVERIFY(nettest::run(api().workbenchScript()).value->startsWith(u"export function"_s));
        // The snapshot is handed on as the bytes received. The trailing newline is part of the
        // comparison, so parsing the JSON and writing it out again would fail.
        QCOMPARE(*nettest::run(api().workbenchSnapshot(u"a"_s, u"b"_s)).value,
            QByteArray("{\"structures\":[],\"events\":[]}\n"));

        QCOMPARE(nettest::run(api().polls()).value->first().id, u"p1"_s);
        QCOMPARE(nettest::run(api().privateLinks()).value->first().token, u"tok1"_s);
        QCOMPARE(nettest::run(api().bookings(u"a"_s, u"b"_s)).value->first().id, u"b1"_s);
        QCOMPARE(nettest::run(api().bookableTimes(u"p"_s, u"a"_s, u"b"_s, std::nullopt)).value->size(), 1);
        QCOMPARE(*nettest::run(api().createPrivateLink(u"s"_s, u"p"_s, Length::whole(), { Span { t0, t1 } })).value,
            u"https://example.org/p/tok2"_s);

        QCOMPARE(nettest::run(api().overview()).value->sites.first().id, u"s1"_s);
        QCOMPARE(nettest::run(api().calendars()).value->size(), 2);
        QCOMPARE(nettest::run(api().googleStatus()).value->upcomingBookings, 3);
        QCOMPARE(nettest::run(api().icloudStatus()).value->calendars->first().name, u"Family"_s);
        QCOMPARE(nettest::run(api().disconnectICloud()).value->connected, false);
        const auto zoom = nettest::run(api().zoomStatus());
        // Zoom can be configured without an account being connected. In that state the email must
        // be absent, not an empty text.
        QVERIFY(zoom.value->configured && !zoom.value->connected && !zoom.value->email);
        // Two stars, because zoomConnect may finish without giving a URL and so returns an
        // optional inside the outcome. googleConnectURL below returns a plain URL and needs one.
        QCOMPARE(**nettest::run(api().zoomConnect()).value, QUrl(u"https://accounts.example/connect"_s));
        QCOMPARE(*nettest::run(api().googleConnectURL()).value, QUrl(u"https://accounts.example/connect"_s));
        QCOMPARE(nettest::run(api().access()).value->first().source, u"owner"_s);
        QCOMPARE(nettest::run(api().system()).value->build.version, u"1.4.2"_s);
        QCOMPARE(*nettest::run(api().isInstanceAdmin()).value, true);
        QCOMPARE(nettest::run(api().inviteCodes()).value->first().note, u"for Bo"_s);
        // The code comes from the answer. The missing note is a valid argument, which the request
        // rows show being sent as null.
        QCOMPARE(nettest::run(api().createInviteCode(std::nullopt)).value->code, u"inv2"_s);
    }
};

// The include that follows brings in moc's output. It is needed because the Q_OBJECT class is
// defined in a source file instead of a header, and it must come after the class so that the
// generated code sees the full definition.
TOLVA_TEST_GUILESS_MAIN(TestEndpoints)
#include "tst_Endpoints.moc"
