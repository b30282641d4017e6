// The bookings behind calendar events (telling them, deleting a listed page
// booking, opening the booking behind an event) and the own booking made
// from an event for its guest.
#include "BookingQuestionsSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"

#include "base/IsoDate.h"
#include "model/bookings/BookingsSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

using namespace bookingtest;

namespace {

// The event id is written only when one is given, so a booking made without it can be matched to
// an event by its span alone. The showBooking rows depend on that difference.
QJsonObject pageBooking(const QString& id, const QDateTime& start, const QDateTime& end,
    const QString& status = u"confirmed"_s, const QString& eventId = {})
{
    QJsonObject booking { { u"id"_s, id }, { u"bookingTypeId"_s, u"s1"_s }, { u"start"_s, isoText(start) },
        { u"end"_s, isoText(end) }, { u"status"_s, status },
        { u"customer"_s, QJsonObject { { u"name"_s, u"Ann"_s } } } };
    if (!eventId.isEmpty())
        booking.insert(u"calendarEventId"_s, eventId);
    return booking;
}

QByteArray jsonOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The page offers 30 minutes as its one length and its default, so a test that starts from another
// length can see it change to this one. The archived field is touched only for an archived page; a
// live one keeps the field's default.
AdminPage modelBookingEventsPageOf(const QString& id, const QString& slug, const QString& title, bool archived = false)
{
    AdminPage page;
    page.id = id;
    page.slug = slug;
    page.title = title;
    page.lengths = { Length::ofMinutes(30) };
    page.defaultLength = Length::ofMinutes(30);
    if (archived)
        page.archived = true;
    return page;
}

/// "s1" (Intro: one live page "p1"), "s2" (Consult: pages "p2" and "p3", and the archived "p4").
Overview pagesOverview()
{
    Structure intro = structureOf(u"s1"_s, u"Intro"_s);
    intro.pages = { modelBookingEventsPageOf(u"p1"_s, u"intro"_s, u"Intro call"_s) };
    Structure consult = structureOf(u"s2"_s, u"Consult"_s);
    consult.pages = { modelBookingEventsPageOf(u"p2"_s, u"consult"_s, u"Consultation"_s),
        modelBookingEventsPageOf(u"p3"_s, u"priority"_s, u"Priority"_s),
        modelBookingEventsPageOf(u"p4"_s, u"old"_s, u"Old"_s, true) };
    // The calendar "avail" has the same owner role as "c1" in prepare(), so when canBook() refuses
    // it, missing write access is not the reason.
    consult.availabilityCalendarId = u"avail"_s;
    Overview overview;
    overview.sites = { intro, consult };
    return overview;
}

// A name of std::nullopt means the attendee has none, which differs from an empty name: detailOf()
// then leaves the key out of the JSON.
EventDetail::Attendee attendee(const QString& email, const std::optional<QString>& name, bool self = false)
{
    EventDetail::Attendee made;
    made.email = email;
    made.name = name;
    if (self)
        made.isSelf = true;
    return made;
}

// The answer describes event "e1" on calendar "c1", on the 16th from 9 to 10, the same event the
// tests build as "Chat". Description and location appear only here and not in that event, so
// seeing them in a booking proves that the detail was read.
QJsonObject detailOf(const QList<EventDetail::Attendee>& attendees)
{
    QJsonArray list;
    for (const EventDetail::Attendee& a : attendees) {
        QJsonObject item { { u"email"_s, a.email } };
        // Absent values are left out instead of being sent as null or false, so the model has to
        // cope with a missing "name" or "self" key.
        if (a.name)
            item.insert(u"name"_s, *a.name);
        if (a.isSelf)
            item.insert(u"self"_s, *a.isSelf);
        list.append(item);
    }
    return { { u"calendarId"_s, u"c1"_s }, { u"eventId"_s, u"e1"_s }, { u"title"_s, u"Chat"_s },
        { u"description"_s, u"About the plan"_s }, { u"location"_s, u"Cafe"_s }, { u"free"_s, false },
        { u"visibility"_s, u"default"_s }, { u"allDay"_s, false }, { u"start"_s, isoText(at(16, 9)) },
        { u"end"_s, isoText(at(16, 10)) },
        { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray() } } },
        { u"defaultReminders"_s, QJsonArray() }, { u"attendees"_s, list }, { u"canEdit"_s, true } };
}

} // namespace

// Each test builds its own CalendarModel. Where a connection is needed, connectLoaded() runs
// before prepare(), so that the answers to the model's first requests are in before the test's own
// events and structures are set. Answers for the fake server are set up before the call that asks
// for them, and requests are cleared just before the step whose requests are counted.
class TestModelBookingEvents : public ServerModelSuite {
    Q_OBJECT

private:
    const QString m_detailPath = FakeServer::adminPath(u"calendar-events/detail"_s);
    // One path serves two methods: a GET searches the page bookings and a POST makes one. The
    // tests therefore name the method whenever they fail or count a request here.
    const QString m_searchPath = FakeServer::adminPath(u"bookings"_s);

    void connectLoaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        // The answers arrive through the event loop, so the wait has to keep it running instead of
        // blocking.
        QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
        // The end of loading does not rule out follow-up requests. Letting them settle keeps them
        // from arriving in the middle of a test and being counted there.
        quiet();
    }
    /// Waits until the server has heard nothing new for 150 ms, which leaves
    /// room for a request the model sends after an answer on a busy machine too.
    void quiet() { settleRequests(150); }
    /// The workspaces, the calendars, the structures and `events`, over a loaded model.
    void prepare(CalendarModel& model, const QList<CalendarEvent>& events)
    {
        // The order "s1", "s2" set below makes "s1/p1" the first bookable page, which the tests
        // without a layer or a remembered page expect. Layers are emptied, so a test that needs
        // some sets them after this call.
        model.workspaces().setWorkspaces(workspaces());
        model.calendars().setCalendarInfos({ calendarOf(u"c1"_s, u"owner"_s, true), calendarOf(u"ro"_s, u"reader"_s),
            calendarOf(u"avail"_s, u"owner"_s) });
        model.setOverview(pagesOverview());
        model.structures().setOrder({ u"s1"_s, u"s2"_s });
        model.setLayers({});
        model.setEvents(events);
    }
    /// The requests with this method whose raw path ends with `tail`.
    QList<FakeServer::Request> sent(const QString& method, const QString& tail) const
    {
        QList<FakeServer::Request> found;
        // The query is cut off before comparing, and the path stays percent-encoded, so "b%2F1"
        // can be told from two segments. With the tail "admin/bookings" only the searches and the
        // bookings made are found: "admin/bookings/b1" and "resources/room/bookings/rb2" end
        // differently.
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method == method && request.rawPath.section(u'?', 0, 0).endsWith(tail))
                found.append(request);
        return found;
    }
    /// Page-booking searches answered from two lists by status.
    void serveSearches(const QList<QJsonObject>& active, const QList<QJsonObject>& cancelled)
    {
        const auto array = [](const QList<QJsonObject>& list) {
            QJsonArray made;
            for (const QJsonObject& item : list)
                made.append(item);
            return made;
        };
        // Both answers are turned into bytes here and captured by value, because the handler runs
        // long after this function and its arguments are gone.
        const QByteArray activeAnswer = jsonOf({ { u"bookings"_s, array(active) } });
        const QByteArray cancelledAnswer = jsonOf({ { u"bookings"_s, array(cancelled) } });
        // Only status "cancelled" gets the second list; a search with another status, or with
        // none, gets the active one.
        m_server.on(u"GET"_s, m_searchPath, [=](const FakeServer::Request& request) {
            return FakeServer::Reply::json(
                request.query().value(u"status"_s) == u"cancelled"_s ? cancelledAnswer : activeAnswer);
        });
    }

private Q_SLOTS:
    void tellingBookings_data()
    {
        // An event may be neither kind, but no row expects both: a booking on a bookings calendar
        // is told by its event id, a listed page booking by its booking id.
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<bool>("booking");
        QTest::addColumn<bool>("listed");
        const CalendarEvent booked = bookingEvent(u"bk"_s, at(16, 9), at(16, 10));
        QTest::newRow("bookings calendar") << booked << true << false;
        CalendarEvent held = booked;
        held.hold = true;
        QTest::newRow("holding a poll time") << held << false << false;
        // The field is set to false here, not cleared, so the row shows that only a true hold
        // stops the event from counting as a booking.
        held.hold = false;
        QTest::newRow("hold false") << held << true << false;
        CalendarEvent nameless = booked;
        nameless.eventId.reset();
        QTest::newRow("no event id") << nameless << false << false;
        CalendarEvent listed = eventOf(u"Ann"_s, u"bookings"_s, at(16, 9), at(16, 10));
        listed.bookingId = u"b1"_s;
        QTest::newRow("listed page booking") << listed << false << true;
        listed.bookingId.reset();
        QTest::newRow("listed without booking id") << listed << false << false;
        QTest::newRow("own event") << eventOf(u"Plain"_s, u"c1"_s, at(16, 9), at(16, 10)) << false << false;
    }
    void tellingBookings()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(bool, booking);
        QFETCH(bool, listed);
        // No connection is made: both answers come from the event and the workspaces set here.
        CalendarModel model;
        model.workspaces().setWorkspaces(workspaces());
        QCOMPARE(model.bookings().isBookingEvent(event), booking);
        QCOMPARE(model.bookings().isListedBooking(event), listed);
    }

    // Every listed event of the booking goes once the server took the
    // deletion (sent without notice, its id as one path segment), then the
    // model reloads; a refusal keeps them and says why.
    void deleteListedBooking_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void deleteListedBooking()
    {
        QFETCH(bool, refused);
        CalendarModel model;
        connectLoaded(model);
        // "Ann 1" and "Ann 2" get the same booking id on two days, so deleting through the first
        // must take the second along, while "Bo" with "b2" stays. The slash in "b/1" tests the
        // encoding of the id.
        const auto listed = [](const QString& title, const QString& id, int day) {
            CalendarEvent event = eventOf(title, u"bookings"_s, at(day, 9), at(day, 10));
            event.bookingId = id;
            return event;
        };
        prepare(model,
            { listed(u"Ann 1"_s, u"b/1"_s, 16), listed(u"Ann 2"_s, u"b/1"_s, 17), listed(u"Bo"_s, u"b2"_s, 17) });
        // The failure is set for the next DELETE of a booking only, so the other requests of the
        // test are answered as usual.
        if (refused)
            m_server.failNextTo(
                u"DELETE"_s, FakeServer::adminPath(u"bookings/{id}"_s), FakeServer::Reply::error(409, u"Too late."_s));
        const QString eventsPath = FakeServer::adminPath(u"week-events"_s);
        // Holding the reload's answer opens a gap in which the list can be looked at. Without it
        // the reloaded events could replace the list before the test sees what the deletion itself
        // removed.
        m_server.holdNext(eventsPath);
        m_server.clearRequests();
        // The call is started without waiting for its end, since it cannot finish while the
        // reload's answer is held.
        const auto call = nettest::startVoid(model.bookings().deleteListedBooking(model.events().first()));
        // The id "b/1" must go out as "b%2F1". An unescaped slash would make two path segments,
        // and this wait would fail.
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"DELETE"_s, u"bookings/b%2F1"_s).isEmpty(); }));
        QCOMPARE(sent(u"DELETE"_s, u"bookings/b%2F1"_s).first().query().value(u"notify"_s), u"0"_s);
        if (refused) {
            QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
            QCOMPARE(model.toast(), std::optional(u"Too late."_s));
            // All three events are still there, in their order: nothing is taken out of the list
            // before the server has agreed.
            QCOMPARE(titlesOf(model.events()), (QStringList { u"Ann 1"_s, u"Ann 2"_s, u"Bo"_s }));
            // No request for the events was caught, so a refused deletion does not start a reload.
            // The unused hold is then lifted.
            QCOMPARE(m_server.held(eventsPath), 0);
            m_server.stopHolding();
            return;
        }
        // Removed before the reload's answer is in.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(eventsPath) == 1; }));
        QCOMPARE(titlesOf(model.events()), QStringList { u"Bo"_s });
        // The reload is part of the call: with its answer still held, the call is not done, and it
        // ends only after the release.
        QVERIFY(!call->outcome->done);
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
    }

    // The booking behind an event: the listed one, the resource booking by
    // the event's reference or the store, else the day's page bookings.
    void showBooking_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<QList<QJsonObject>>("active");
        QTest::addColumn<QList<QJsonObject>>("cancelled");
        QTest::addColumn<QString>("shown"); ///< the shown booking's own id, or the toast
        QTest::addColumn<QString>("path"); ///< the one detail read, if any
        QTest::addColumn<int>("searches");
        const QList<QJsonObject> none;
        CalendarEvent listed = eventOf(u"Ann"_s, u"bookings"_s, at(16, 9), at(16, 10));
        listed.bookingId = u"b1"_s;
        QTest::newRow("listed") << listed << none << none << u"page:b1"_s << u"bookings/b1"_s << 0;
        // The slash in "rb/1" has to reach the server as "%2F" inside a single segment, as the
        // expected path shows.
        CalendarEvent referenced = bookingEvent(u"rb/1"_s, at(16, 9), at(16, 10), BookingState::Confirmed);
        referenced.title = u"Unreadable"_s;
        QTest::newRow("by reference, id as one segment")
            << referenced << none << none << u"resource:rb/1"_s << u"resources/room/bookings/rb%2F1"_s << 0;
        QTest::newRow("by the store") << bookingEvent(u"rb2"_s, at(16, 9), at(16, 10)) << none << none
                                      << u"resource:rb2"_s << u"resources/room/bookings/rb2"_s << 0;
        // The rows below share this event: id "ev1", the 16th from 9 to 10. It has no booking id
        // and lies on an ordinary calendar, so its booking can be found only by searching the day.
        const CalendarEvent own = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"ev1"_s);
        // "b7" comes first and has exactly the event's span, yet "b8", from 11 to 12, carries
        // "ev1" and is shown. The event id therefore beats an equal span.
        QTest::newRow("by event id") << own
                                     << QList<QJsonObject> { pageBooking(u"b7"_s, at(16, 9), at(16, 10)),
                                            pageBooking(u"b8"_s, at(16, 11), at(16, 12), u"confirmed"_s, u"ev1"_s) }
                                     << none << u"page:b8"_s << QString() << 2;
        // The active "b7" has neither the id nor the span. The match "b9" is found by its id in
        // the cancelled list, although its time, 13 to 14, differs from the event's.
        QTest::newRow("cancelled, by the second search")
            << own << QList<QJsonObject> { pageBooking(u"b7"_s, at(16, 11), at(16, 12)) }
            << QList<QJsonObject> { pageBooking(u"b9"_s, at(16, 13), at(16, 14), u"cancelled"_s, u"ev1"_s) }
            << u"page:b9"_s << QString() << 2;
        // "b7" names no event, so it is taken for its span: start and end both equal the event's,
        // 9 to 10.
        QTest::newRow("by the same span") << own << QList<QJsonObject> { pageBooking(u"b7"_s, at(16, 9), at(16, 10)) }
                                          << none << u"page:b7"_s << QString() << 2;
        // "b7" starts with the event but ends at 11 instead of 10. The same start or an overlap is
        // not enough, so the look-up ends with the toast.
        QTest::newRow("none") << own << QList<QJsonObject> { pageBooking(u"b7"_s, at(16, 9), at(16, 11)) } << none
                              << u"Booking not found"_s << QString() << 2;
    }
    void showBooking()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(QList<QJsonObject>, active);
        QFETCH(QList<QJsonObject>, cancelled);
        QFETCH(QString, shown);
        QFETCH(QString, path);
        QFETCH(int, searches);
        CalendarModel model;
        connectLoaded(model);
        prepare(model, { event });
        serveSearches(active, cancelled);
        // The answer repeats the event's own id and span, so one stub serves each resource booking
        // in the rows. Events without an id get an empty one, since value_or() must not fail on
        // them.
        const QByteArray resourceAnswer
            = jsonOf({ { u"booking"_s,
                           QJsonObject { { u"id"_s, event.eventId.value_or(QString()) }, { u"resourceId"_s, u"room"_s },
                               { u"start"_s, isoText(event.start) }, { u"end"_s, isoText(event.end) },
                               { u"state"_s, u"confirmed"_s } } },
                { u"history"_s, QJsonArray() } });
        m_server.onAdmin(u"GET"_s, u"resources/{id}/bookings/{id}"_s, FakeServer::Reply::json(resourceAnswer));
        m_server.clearRequests();
        model.bookings().showBooking(event);
        // The look-up ends in one of two ways, with a sheet or with a toast, so waiting for either
        // covers found and not found alike.
        QVERIFY(nettest::pumpUntil([&] { return model.sheet() || model.toast(); }));
        // The counts below are exact, so a request sent after the result is shown must have time
        // to arrive and be counted.
        quiet();
        // A colon marks an expected booking, as in "page:b8" or "resource:rb2", where the kind
        // stands before the id. A toast text such as "Booking not found" has none.
        if (shown.contains(u':')) {
            QCOMPARE(model.sheet(), std::optional(Sheet::Bookings));
            QCOMPARE(model.bookingToShow()->id(), shown);
        } else {
            QCOMPARE(model.toast(), std::optional(shown));
            QVERIFY(!model.sheet());
        }
        QCOMPARE(sent(u"GET"_s, u"admin/bookings"_s).size(), searches);
        // Rows settled by a search leave the path empty: there the booking comes from the search's
        // answer.
        if (!path.isEmpty()) {
            QCOMPARE(sent(u"GET"_s, path).size(), 1);
        }
    }

    // The day the event starts on is searched, also when it ends after midnight.
    void showBookingSearchesTheStartDay()
    {
        CalendarModel model;
        connectLoaded(model);
        // The event runs from 23:00 on the 16th to 01:00 on the 17th, so the day of its start and
        // the day of its end differ.
        const CalendarEvent late = eventOf(u"Late"_s, u"c1"_s, at(16, 23), at(17, 1), false, u"ev1"_s);
        prepare(model, { late });
        // Two empty answers make the look-up go through both searches before it gives up, which
        // the count of two below needs.
        serveSearches({}, {});
        m_server.clearRequests();
        model.bookings().showBooking(late);
        QVERIFY(nettest::pumpUntil([&] { return model.toast().has_value(); }));
        const QList<FakeServer::Request> searches = sent(u"GET"_s, u"admin/bookings"_s);
        QCOMPARE(searches.size(), 2);
        // The range runs from the start's day to the day after it, here 2026-12-16 to 2026-12-17.
        // A range taken from the event's end would begin on the 17th.
        QCOMPARE(searches.first().query().value(u"from"_s), u"2026-12-16"_s);
        QCOMPARE(searches.first().query().value(u"to"_s), u"2026-12-17"_s);
        QCOMPARE(searches.last().query().value(u"status"_s), u"cancelled"_s);
    }

    // A failed first search ends the look-up with its message.
    void showBookingFailure()
    {
        CalendarModel model;
        connectLoaded(model);
        const CalendarEvent own = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"ev1"_s);
        prepare(model, { own });
        m_server.failNextTo(u"GET"_s, m_searchPath, FakeServer::Reply::error(500, u"Search is down."_s));
        m_server.clearRequests();
        model.bookings().showBooking(own);
        QVERIFY(nettest::pumpUntil([&] { return model.toast().has_value(); }));
        // The toast may be up before a second search is sent, so the wait gives such a search time
        // to show itself; the count of one then means that the look-up really stopped.
        quiet();
        QCOMPARE(model.toast(), std::optional(u"Search is down."_s));
        QCOMPARE(sent(u"GET"_s, u"admin/bookings"_s).size(), 1);
        QVERIFY(!model.sheet());
    }

    void canBook_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<bool>("pages");
        QTest::addColumn<bool>("bookable");
        // This event is bookable, and each later row changes one thing about it, so a refusal can
        // be put down to that one change. The copy is reset from it between rows, except between
        // the two calendar rows, which replace the same field.
        const CalendarEvent plain = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10));
        QTest::newRow("timed own event") << plain << true << true;
        QTest::newRow("no live page anywhere") << plain << false << false;
        CalendarEvent changed = plain;
        changed.allDay = true;
        QTest::newRow("all-day") << changed << true << false;
        changed = plain;
        changed.hold = true;
        QTest::newRow("poll hold") << changed << true << false;
        changed = plain;
        changed.calendarId = u"ro"_s;
        QTest::newRow("read-only calendar") << changed << true << false;
        changed.calendarId = u"avail"_s;
        QTest::newRow("availability calendar") << changed << true << false;
        changed = plain;
        changed.eventId.reset();
        QTest::newRow("no server id") << changed << true << false;
    }
    void canBook()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(bool, pages);
        QFETCH(bool, bookable);
        CalendarModel model;
        // No connection is made, so the answer must come from the prepared state alone.
        prepare(model, {});
        model.calendars().setGoogle(googleWith(u"avail"_s));
        // Archiving each page leaves the structures in place but with nothing to book. The
        // overview is set again because prepare() has already stored the live one.
        if (!pages) {
            Overview overview = pagesOverview();
            for (Structure& structure : overview.sites)
                for (AdminPage& page : structure.pages)
                    page.archived = true;
            model.setOverview(overview);
        }
        QCOMPARE(model.bookings().canBook(event), bookable);
    }

    // The page: the first layer listed over the span (touching is not
    // enough), the page last booked from an event, the last edited
    // structure, the first bookable one.
    void bookingPage_data()
    {
        QTest::addColumn<QList<StructureLayer>>("layers");
        QTest::addColumn<QString>("lastBooked");
        QTest::addColumn<QString>("lastEdited");
        QTest::addColumn<QString>("page");
        Overview overview = pagesOverview();
        const Structure intro = overview.sites.at(0);
        const Structure consult = overview.sites.at(1);
        // The span asked for is 9 to 10. This listing, 8 to 12, covers it; the next, 9:30 to 9:45,
        // lies inside it; the last, 8 to 9, ends just as it starts and so does not overlap.
        const StructureLayer consultOver { consult, { listingOf(at(16, 8), at(16, 12)) }, {} };
        const StructureLayer introOver { intro, { listingOf(at(16, 9, 30), at(16, 9, 45)) }, {} };
        const StructureLayer introTouching { intro, { listingOf(at(16, 8), at(16, 9)) }, {} };
        const QList<StructureLayer> none;
        // The touching layer is passed over, then the Consult layer wins by its place in the list
        // before Intro. It also beats the remembered "s1/p1", so layers come before the page last
        // booked.
        QTest::newRow("first overlapping layer")
            << QList<StructureLayer> { introTouching, consultOver, introOver } << u"s1/p1"_s << QString() << u"s2/p2"_s;
        QTest::newRow("touching listing: last booked page")
            << QList<StructureLayer> { introTouching } << u"s2/p3"_s << QString() << u"s2/p3"_s;
        // "p4" is archived, but its structure "s2" still exists, so that structure's first live
        // page "p2" is chosen. The last edited "s1" is not reached.
        QTest::newRow("archived remembered page: its structure's first") << none << u"s2/p4"_s << u"s1"_s << u"s2/p2"_s;
        // No structure "s9" exists, so nothing of the remembered value can be used and the last
        // edited "s2" gives its first page, "p2".
        QTest::newRow("gone structure: last edited") << none << u"s9/p1"_s << u"s2"_s << u"s2/p2"_s;
        // "s2" without a slash names no page. It is not read as a structure either, which would
        // give "s2/p2"; the choice falls through to the first bookable page.
        QTest::newRow("malformed: first bookable") << none << u"s2"_s << QString() << u"s1/p1"_s;
    }
    void bookingPage()
    {
        QFETCH(QList<StructureLayer>, layers);
        QFETCH(QString, lastBooked);
        QFETCH(QString, lastEdited);
        QFETCH(QString, page);
        CalendarModel model;
        prepare(model, {});
        // The layers come after prepare(), which empties them.
        model.setLayers(layers);
        // Without a connection there is no account, so the value is read from the plain key.
        model.defaults().set(u"lastBookedPage"_s, lastBooked);
        if (!lastEdited.isEmpty())
            model.editState().setLastStructureId(lastEdited);
        const auto chosen = model.bookings().bookingPage(at(16, 9), at(16, 10));
        QVERIFY(chosen);
        QCOMPARE(chosen->first + u'/' + chosen->second.stableId(), page);
    }

    // The page last booked is the account's: another account of the same
    // server does not start from it; the first account to book takes the
    // page remembered before accounts.
    void lastBookedPageIsTheAccounts()
    {
        CalendarModel model;
        model.defaults().set(u"lastBookedPage"_s, u"s2/p3"_s);
        // The state is prepared anew on each call, after the connection was set, so the account is
        // what differs between the three answers.
        const auto chosen = [&] {
            prepare(model, {});
            const auto page = model.bookings().bookingPage(at(16, 9), at(16, 10));
            return page ? page->first + u'/' + page->second.stableId() : QString();
        };
        model.setConnection(connectionTo(m_server));
        QCOMPARE(chosen(), u"s2/p3"_s);
        // The old value has been moved, not copied: left under the plain key, it would be picked
        // up by the next account too.
        QVERIFY(!model.defaults().contains(u"lastBookedPage"_s));
        // The server's origin is the same and only the key is another, which is enough to count as
        // a different account. With nothing remembered for it, the first bookable page is chosen.
        model.setConnection(Connection { m_server.origin(), u"k2"_s });
        QCOMPARE(chosen(), u"s1/p1"_s);
        // Back on the first account the page is found again, so it was stored for that account and
        // not lost in the switch.
        model.setConnection(connectionTo(m_server));
        QCOMPARE(chosen(), u"s2/p3"_s);
    }

    // The guest comes from the event's detail: the user's own entry is left
    // out, the first other attendee is the customer (a missing name stays
    // empty), the rest are guests named by their address when nameless.
    void bookingFromEvent_data()
    {
        QTest::addColumn<QList<EventDetail::Attendee>>("attendees");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QList<FromEvent::Guest>>("guests");
        const QList<FromEvent::Guest> noGuests;
        QTest::newRow("only the user") << QList<EventDetail::Attendee> { attendee(u"me@x.test"_s, u"Me"_s, true) }
                                       << QString() << QString() << noGuests;
        QTest::newRow("nameless customer, nameless guest")
            << QList<EventDetail::Attendee> { attendee(u"me@x.test"_s, u"Me"_s, true),
                   attendee(u"ann@x.test"_s, std::nullopt), attendee(u"bo@x.test"_s, std::nullopt),
                   attendee(u"cy@x.test"_s, u"Cy"_s) }
            << QString() << u"ann@x.test"_s
            << QList<FromEvent::Guest> { { u"bo@x.test"_s, u"bo@x.test"_s }, { u"Cy"_s, u"cy@x.test"_s } };
    }
    void bookingFromEvent()
    {
        QFETCH(QList<EventDetail::Attendee>, attendees);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QList<FromEvent::Guest>, guests);
        CalendarModel model;
        connectLoaded(model);
        const CalendarEvent chat = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"e1"_s);
        prepare(model, { chat });
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s, FakeServer::Reply::json(jsonOf(detailOf(attendees))));
        model.bookings().startBooking(chat);
        // The booking exists as soon as the call returns. Its event reference, title and span come
        // from the event itself, so nothing has to wait for the server.
        QVERIFY(model.editState().ownBooking());
        // With no layer, no remembered page and no last edited structure, the first bookable page
        // decides, which belongs to "s1".
        QCOMPARE(model.editState().ownBooking()->structureId, u"s1"_s);
        QCOMPARE(model.editState().ownBooking()->from->ref, (EventRef { u"c1"_s, u"e1"_s }));
        QCOMPARE(model.editState().ownBooking()->from->title, u"Chat"_s);
        QCOMPARE(model.editState().ownBooking()->chosen, std::optional(Span { at(16, 9), at(16, 10) }));
        // The location is known only from the detail, so its appearance shows that the detail has
        // been taken in.
        QVERIFY(nettest::pumpUntil([&] { return model.editState().ownBooking()->from->location == u"Cafe"_s; }));
        quiet();
        const FromEvent from = *model.editState().ownBooking()->from;
        QCOMPARE(from.notes, u"About the plan"_s);
        QCOMPARE(from.name, name);
        QCOMPARE(from.email, email);
        QCOMPARE(from.guests, guests);
        // The page's slots answer later and leave the event's span chosen.
        QCOMPARE(model.editState().ownBooking()->chosen, std::optional(Span { at(16, 9), at(16, 10) }));
    }

    // A detail that arrives after the owner went on to another booking changes nothing.
    void lateDetailIsDropped()
    {
        CalendarModel model;
        connectLoaded(model);
        const CalendarEvent chat = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"e1"_s);
        prepare(model, { chat });
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s,
            FakeServer::Reply::json(jsonOf(detailOf({ attendee(u"ann@x.test"_s, u"Ann"_s) }))));
        // The detail is held so that the second booking surely starts before the answer arrives.
        m_server.holdNext(m_detailPath);
        model.bookings().startBooking(chat);
        // The request must have reached the server before the booking changes; otherwise there
        // would be no late answer to drop.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(m_detailPath) == 1; }));
        // This overload books a page directly, without an event, so the new booking has no event
        // data that a late answer could belong to.
        model.bookings().startBooking(modelBookingEventsPageOf(u"p2"_s, u"consult"_s, u"Consultation"_s), u"s2"_s);
        m_server.release();
        // The released answer needs time to reach the model; checking at once would pass even if
        // the answer were applied later.
        quiet();
        QVERIFY(model.editState().ownBooking());
        QVERIFY(!model.editState().ownBooking()->from);
        QCOMPARE(model.editState().ownBooking()->structureId, u"s2"_s);
    }

    // With an unsaved settings draft the question comes first; the booking
    // started after the answer is still the event's, with its span and guest.
    void bookingFromEventAfterDraftQuestion()
    {
        CalendarModel model;
        connectLoaded(model);
        const CalendarEvent chat = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"e1"_s);
        prepare(model, { chat });
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s,
            FakeServer::Reply::json(jsonOf(detailOf({ attendee(u"ann@x.test"_s, u"Ann"_s) }))));
        // The draft makes the model ask before it leaves the settings, so the booking has to wait
        // for the answer.
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"structure:s1"_s, .target = SettingsDraft::Target::structure(u"s1"_s) });
        m_server.clearRequests();
        model.bookings().startBooking(chat);
        // While the question is open nothing has begun: there is no own booking, and the event's
        // detail has not been asked for.
        QVERIFY(model.editState().leaving());
        QVERIFY(!model.editState().ownBooking());
        QVERIFY(m_server.requestsTo(m_detailPath).isEmpty());
        // The waiting booking starts within this call, as the checks right after it show; only the
        // guest's address still has to come from the server.
        model.settingsDrafts().confirmLeave(false);
        QVERIFY(model.editState().ownBooking());
        QCOMPARE(model.editState().ownBooking()->from->ref, (EventRef { u"c1"_s, u"e1"_s }));
        QCOMPARE(model.editState().ownBooking()->chosen, std::optional(Span { at(16, 9), at(16, 10) }));
        QVERIFY(nettest::pumpUntil([&] { return model.editState().ownBooking()->from->email == u"ann@x.test"_s; }));
    }

    // Without a connection the booking has the event's title and span only.
    void bookingFromEventOffline()
    {
        CalendarModel model;
        const CalendarEvent chat = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"e1"_s);
        prepare(model, { chat });
        model.bookings().startBooking(chat);
        QVERIFY(model.editState().ownBooking());
        // The whole value is compared, so notes, location, customer and guests must all still have
        // their defaults.
        QCOMPARE(*model.editState().ownBooking()->from, (FromEvent { EventRef { u"c1"_s, u"e1"_s }, u"Chat"_s }));
    }

    // The slot key uses the start's whole seconds; the first slot with the key is booked.
    void bookingSlotKey()
    {
        CalendarModel model;
        prepare(model, {});
        // The start is 9:00:00.700, while the key is made from 9:00:00. Both the first and the
        // second slot therefore have this key, and the first must win.
        const QDateTime start = at(16, 9).addMSecs(700);
        const QList<Span> slots { { start, at(16, 10) }, { at(16, 9), at(16, 11) }, { at(16, 11), at(16, 12) } };
        model.structures().setPageSlots(slots);
        const QString key = u"slot-"_s + QString::number(at(16, 9).toSecsSinceEpoch());
        // A valid key alone is not enough: the booking takes its page from the one being edited,
        // and there is none yet.
        model.bookings().startBooking(key);
        QVERIFY2(!model.editState().ownBooking(), "no page is being edited");
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        QVERIFY(model.editState().editPage());
        // The slots are set again now that a page is being edited, so the look-up has them
        // whatever the change of page did to the earlier ones.
        model.structures().setPageSlots(slots);
        // 60 minutes differs from the page's default of 30, so the check below shows that the
        // booking takes the length chosen in the edit.
        model.editState().setEditLength(Length::ofMinutes(60));
        // A key that matches no slot starts nothing, even with a page being edited and slots
        // present.
        model.bookings().startBooking(u"slot-1"_s);
        QVERIFY(!model.editState().ownBooking());
        model.bookings().startBooking(key);
        QVERIFY(model.editState().ownBooking());
        QCOMPARE(model.editState().ownBooking()->chosen, std::optional(slots.first()));
        QCOMPARE(model.editState().ownBooking()->slots, slots);
        QCOMPARE(model.editState().ownBooking()->length, Length::ofMinutes(60));
        QVERIFY(!model.editState().ownBooking()->from);
    }

    // The pages offered, and moving the booking to one: span and guest stay,
    // the length becomes the new page's default; an archived page is never chosen.
    void bookingPages()
    {
        CalendarModel model;
        prepare(model, {});
        // "Intro" has one live page and is listed by its structure's title alone; "Consult" has
        // two, so the page's title is added to tell them apart. The archived "p4" is not offered.
        const QList<std::pair<QString, QString>> expected { { u"s1/p1"_s, u"Intro"_s },
            { u"s2/p2"_s, u"Consult — Consultation"_s }, { u"s2/p3"_s, u"Consult — Priority"_s } };
        QCOMPARE(model.bookings().bookingPages(), expected);
        // The length of 45 minutes is not the default of either page, so the later change to 30
        // can only come from moving to the new page.
        OwnBooking booking { u"s1"_s, modelBookingEventsPageOf(u"p1"_s, u"intro"_s, u"Intro call"_s),
            Length::ofMinutes(45), {}, Span { at(16, 9), at(16, 10) },
            FromEvent { EventRef { u"c1"_s, u"e1"_s }, u"Chat"_s }, QString() };
        model.editState().setOwnBooking(booking);
        // The refused values are, in order, an archived page, a value without a page, an unknown
        // structure with a page id that exists elsewhere, and an unknown page in a known
        // structure. Each leaves the booking on "p1".
        for (const QString& refused : { u"s2/p4"_s, u"s2"_s, u"s9/p2"_s, u"s2/p9"_s }) {
            model.bookings().setBookingPage(refused);
            QCOMPARE(model.editState().ownBooking()->page.stableId(), u"p1"_s);
        }
        model.bookings().setBookingPage(u"s2/p3"_s);
        QCOMPARE(model.editState().ownBooking()->structureId, u"s2"_s);
        QCOMPARE(model.editState().ownBooking()->page.slug, u"priority"_s);
        QCOMPARE(model.editState().ownBooking()->length, Length::ofMinutes(30));
        QCOMPARE(model.editState().ownBooking()->chosen, booking.chosen);
        QCOMPARE(model.editState().ownBooking()->from, booking.from);
    }

    // Booking for the event's guest: the customer once (whatever the case of
    // the address), a blank location left out; on success the page is
    // remembered, the own booking ends and the event is deleted; a failure
    // keeps all of it.
    void confirmEventBooking_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("booked") << false;
        QTest::newRow("refused") << true;
    }
    void confirmEventBooking()
    {
        QFETCH(bool, refused);
        CalendarModel model;
        connectLoaded(model);
        const CalendarEvent chat = eventOf(u"Chat"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"e1"_s);
        prepare(model, { chat });
        // The event data already lists Ann as a guest, with her address in capitals, while the
        // call below names her as the customer in small letters.
        FromEvent from { EventRef { u"c1"_s, u"e1"_s }, u"Chat"_s };
        from.guests = { { u"Ann"_s, u"ANN@x.test"_s }, { u"Bo"_s, u"bo@x.test"_s } };
        const OwnBooking booking { u"s2"_s, modelBookingEventsPageOf(u"p3"_s, u"priority"_s, u"Priority"_s),
            Length::ofMinutes(30), {}, Span { at(16, 9), at(16, 10) }, from, QString() };
        model.editState().setOwnBooking(booking);
        // Only the POST is made to fail; searches use the same path with GET and are not affected.
        if (refused)
            m_server.failNextTo(u"POST"_s, m_searchPath, FakeServer::Reply::error(422, u"That time is taken."_s));
        m_server.clearRequests();
        // The last argument, the location, is nothing but white space. It must count as blank, so
        // that the request has no "location" key at all.
        const nettest::Outcome<bool> outcome = nettest::run(
            model.gridEdits().confirmEventBooking(u"Ann"_s, u"ann@x.test"_s, QString(), u"Hi"_s, u" \n\t "_s));
        QCOMPARE(outcome.value, std::optional(!refused));
        const QList<FakeServer::Request> posts = sent(u"POST"_s, u"admin/bookings"_s);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
        QCOMPARE(body.value(u"page"_s).toString(), u"priority"_s);
        QCOMPARE(body.value(u"start"_s).toString(), isoText(at(16, 9)));
        QCOMPARE(body.value(u"end"_s).toString(), isoText(at(16, 10)));
        QCOMPARE(body.value(u"customer"_s).toObject(),
            (QJsonObject { { u"name"_s, u"Ann"_s }, { u"email"_s, u"ann@x.test"_s } }));
        QCOMPARE(body.value(u"attendees"_s).toArray(),
            (QJsonArray { QJsonObject { { u"name"_s, u"Bo"_s }, { u"email"_s, u"bo@x.test"_s } } }));
        QVERIFY(!body.contains(u"location"_s));
        QCOMPARE(body.value(u"notes"_s).toString(), u"Hi"_s);
        if (refused) {
            QCOMPARE(model.error(), std::optional(u"That time is taken."_s));
            QCOMPARE(model.editState().ownBooking()->from, booking.from);
            // The key is the connected account's own. The page is remembered only after a booking
            // succeeds, so a refused one must leave the key unset.
            QVERIFY(!model.defaults().contains(model.savedKey(SavedState::Setting::LastBookedPage)));
            QVERIFY(sent(u"DELETE"_s, u"calendar-events"_s).isEmpty());
            return;
        }
        QVERIFY(!model.editState().ownBooking());
        QCOMPARE(
            model.defaults().string(model.savedKey(SavedState::Setting::LastBookedPage)), std::optional(u"s2/p3"_s));
        // The event's deletion may reach the server only after the booking call has returned, so
        // it is waited for instead of being checked at once.
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"DELETE"_s, u"calendar-events"_s).isEmpty(); }));
        QCOMPARE(model.toast(), std::optional(u"Booked"_s));
        // Nothing to book from: nothing is sent.
        m_server.clearRequests();
        // The own booking ended with the success above, so a second call has nothing to book: it
        // answers false, and no request goes out.
        QCOMPARE(nettest::run(model.gridEdits().confirmEventBooking(u"Ann"_s, u"ann@x.test"_s, {}, {}, {})).value,
            std::optional(false));
        QVERIFY(sent(u"POST"_s, u"admin/bookings"_s).isEmpty());
    }
};

// The suite's class has Q_OBJECT and is declared in a .cpp file, so its moc output has to be
// included here, after the full class.
TOLVA_TEST_GUILESS_MAIN(TestModelBookingEvents)
#include "tst_ModelBookingEvents.moc"
