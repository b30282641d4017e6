/*
 * Checks what a CalendarModel hands out for drawing: the events left after filtering, the layers
 * in their order, the people layer and the state of a peek. The event cases fill a model through
 * fillEvents(), most also through setWorkspace(), then apply one situation or change and compare
 * the titles that come back. The layer cases build their own structures and compare ids. Two cases
 * also count the calls of an observer, and there changes have to be delivered or settled before
 * the count says anything. No model is shared between cases.
 */
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PeeksSection.h"
#include "model/PeopleSection.h"
#include "model/PreferencesSection.h"
#include "model/WorkspacesSection.h"

namespace {

// Builds times on one fixed day, so the expectations do not move with the real date. Seconds are
// added afterwards: at(9, 0, 1) is one second past 9:00, just enough to differ from a listing that
// starts at 9:00.
QDateTime at(int hour, int minute = 0, int second = 0)
{
    return ModelEnvironment::local(2026, 12, 17, hour, minute).addSecs(second);
}

StructureLayer layerOf(
    const Structure& structure, const QList<Listings::Listing>& listings = {}, const QList<Span>& open = {})
{
    return StructureLayer { structure, listings, open };
}

} // namespace

class TestModelLayers : public ModelSuite {
    Q_OBJECT

private:
    /// Events of every kind the rules tell apart, and one layer listing 9:00-10:00.
    void fillEvents(CalendarModel& model)
    {
        model.setLayers({ layerOf(structureOf(u"s1"_s), { listingOf(at(9), at(10)) }) });
        // The times carry the meaning. avail-listed matches the listing of 9:00-10:00 exactly,
        // while avail-shifted starts one second later and so counts as another span. bookings-dup
        // has the hours of plain, 8:00-9:00, and is expected in none of the situations;
        // bookings-own at 13:00 has no twin and is expected in all of them. res-unknown is the one
        // wsb event not passed through booked(), so no booking is attached to it here.
        model.setEvents({
            eventOf(u"plain"_s, u"work"_s, at(8), at(9)),
            eventOf(u"avail-listed"_s, u"avail"_s, at(9), at(10), true),
            eventOf(u"avail-shifted"_s, u"avail"_s, at(9, 0, 1), at(10), true),
            eventOf(u"hidden"_s, u"private"_s, at(11), at(12)),
            eventOf(u"bookings-dup"_s, u"bookings"_s, at(8), at(9)),
            eventOf(u"bookings-own"_s, u"bookings"_s, at(13), at(14)),
            eventOf(u"ws-listed"_s, u"wsa"_s, at(9), at(10)),
            eventOf(u"ws-avail"_s, u"wsa"_s, at(15), at(16)),
            booked(eventOf(u"res-held"_s, u"wsb"_s, at(16), at(17), false, u"rb1"_s), true),
            booked(eventOf(u"res-unheld"_s, u"wsb"_s, at(17), at(18), false, u"rb2"_s), false),
            eventOf(u"res-unknown"_s, u"wsb"_s, at(18), at(19), false, u"rb3"_s),
        });
        // The workspace calendars wsa and wsb are in this set too, yet res-held is still expected
        // in every situation: for those two calendars this set does not decide.
        model.preferences().setHiddenCalendars({ u"private"_s, u"wsb"_s, u"wsa"_s });
    }

    static CalendarEvent booked(CalendarEvent event, bool held)
    {
        workspacetest::book(event, u"r1"_s, BookingState::Confirmed, std::nullopt, held);
        return event;
    }

    /// A workspace with its availability calendar "wsa" and its bookings
    /// calendar "wsb", whose resource "r1" the booked events name.
    static void setWorkspace(CalendarModel& model, bool bookingsShown)
    {
        Workspace workspace
            = workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room"_s) }, std::nullopt, u"wsb"_s);
        workspace.availabilityCalendarId = u"wsa"_s;
        model.workspaces().setWorkspaces({ workspace });
        model.workspaces().setShownBookings(bookingsShown ? QSet<QString> { u"r1"_s } : QSet<QString>());
    }

private Q_SLOTS:

    // Which events are drawn, rule by rule.
    void visibleEvents_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("nothing on") << u"none"_s << QStringList { u"plain"_s, u"bookings-own"_s, u"res-held"_s };
        // The eye brings in availability that no listing covers: avail-shifted and ws-avail
        // appear, while avail-listed and ws-listed stay out because the layer already lists
        // 9:00-10:00.
        QTest::newRow("eye on") << u"eye"_s
                                << QStringList { u"plain"_s, u"avail-shifted"_s, u"bookings-own"_s, u"ws-avail"_s,
                                       u"res-held"_s };
        QTest::newRow("structure set up")
            << u"edit"_s
            << QStringList { u"plain"_s, u"avail-shifted"_s, u"bookings-own"_s, u"ws-avail"_s, u"res-held"_s };
        QTest::newRow("bookings shown") << u"bookings"_s
                                        << QStringList { u"plain"_s, u"bookings-own"_s, u"res-held"_s,
                                               u"res-unheld"_s };
        // Picking the bookings layer brings the same availability as the eye. res-unheld is not
        // expected, although r1 is among the shown bookings just as in the row before.
        QTest::newRow("bookings overlay")
            << u"bookingsOverlay"_s
            << QStringList { u"plain"_s, u"avail-shifted"_s, u"bookings-own"_s, u"ws-avail"_s, u"res-held"_s };
        QTest::newRow("bookings as marquee")
            << u"marquee"_s << QStringList { u"plain"_s, u"bookings-own"_s, u"res-held"_s };
        // Emptying the hidden set adds the private event alone. ws-avail and res-unheld stay out
        // although their calendars are no longer hidden.
        QTest::newRow("nothing hidden") << u"unhidden"_s
                                        << QStringList { u"plain"_s, u"hidden"_s, u"bookings-own"_s, u"res-held"_s };
    }
    void visibleEvents()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, titles);
        CalendarModel model;
        fillEvents(model);
        setWorkspace(
            model, situation == u"bookings"_s || situation == u"bookingsOverlay"_s || situation == u"marquee"_s);
        if (situation == u"eye"_s)
            model.overlay().setOverlayHeld(true);
        else if (situation == u"edit"_s)
            model.editState().assignEdit(EditState { u"s1"_s });
        else if (situation == u"bookingsOverlay"_s)
            model.overlay().showStructures({ u"bookings:r1"_s }, false);
        else if (situation == u"marquee"_s)
            model.preferences().setBookingsAsMarquee(true, u"r1"_s);
        else if (situation == u"unhidden"_s)
            model.preferences().setHiddenCalendars({});
        QCOMPARE(titlesOf(model.visibleEvents()), titles);
    }

    // The kept answer follows every change of what it was made from, and a
    // view observing the answer's inputs is told of each of those changes.
    void visibleEventsFollowChanges()
    {
        CalendarModel model;
        fillEvents(model);
        setWorkspace(model, false);
        QObject view;
        int told = 0;
        model.observe(&view, CalendarModel::visibleEventsInputs, [&] { ++told; });
        // Lets the notices caused by the setup pass first. The counter is reset after that, so the
        // numbers below count the changes of this case alone.
        ModelEnvironment::settle();
        told = 0;
        // Delivers the changes before reading, so told is up to date when the QCOMPARE after it
        // looks. Delivery also gathers: several setters called between two reads count as one
        // notice.
        const auto titles = [&] {
            model.deliverChanges();
            return titlesOf(model.visibleEvents());
        };

        QVERIFY(!titles().contains(u"hidden"_s));
        model.preferences().setHiddenCalendars({ u"wsb"_s });
        QVERIFY(titles().contains(u"hidden"_s));
        QCOMPARE(told, 1);
        // Two setters run inside, one for the workspaces and one for the shown bookings, yet told
        // rises only from 1 to 2.
        setWorkspace(model, true);
        QVERIFY(titles().contains(u"res-unheld"_s));
        QCOMPARE(told, 2);
        model.overlay().setOverlayLatched(true);
        QVERIFY(titles().contains(u"avail-shifted"_s));
        QCOMPARE(told, 3);
        QList<CalendarEvent> events = model.events();
        events.removeFirst();
        model.setEvents(events);
        QVERIFY(!titles().contains(u"plain"_s));
        QCOMPARE(told, 4);
        // The overlay latched above is still on. That is why clearing the listings makes
        // avail-listed appear: nothing lists 9:00-10:00 any more.
        QList<StructureLayer> layers = model.layers();
        layers.first().listings.clear();
        model.setLayers(layers);
        QVERIFY(titles().contains(u"avail-listed"_s));
        QCOMPARE(told, 5);
        model.preferences().setBookingsAsMarquee(true, u"r1"_s);
        QVERIFY(!titles().contains(u"res-unheld"_s));
        QCOMPARE(told, 6);
    }

    // A field the events are not made from neither drops the kept answer nor
    // disturbs a view of it.
    void visibleEventsIgnoreOtherFields()
    {
        CalendarModel model;
        fillEvents(model);
        QObject view;
        int told = 0;
        model.observe(&view, CalendarModel::visibleEventsInputs, [&] { ++told; });
        ModelEnvironment::settle();
        told = 0;
        // Qt lists share their data until one of them is written to. Holding this copy keeps the
        // buffer alive, so equal pointers at the end prove that no new list was built in between.
        const QList<CalendarEvent> before = model.visibleEvents();
        model.setScrollKey(3);
        model.setToast(u"Saved"_s);
        ModelEnvironment::settle();
        QCOMPARE(told, 0);
        // The kept list itself, not one built again.
        QCOMPARE(model.visibleEvents().constData(), before.constData());
    }

    // Which layers are drawn and which single marquee layer stays.
    void layersShown_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("ids");
        // s2 and s3 are both of the manual kind, and one such layer stays at a time. Without any
        // pick it is the first, s2.
        QTest::newRow("all, first marquee") << u"none"_s << QStringList { u"s1"_s, u"s2"_s, u"ra"_s };
        QTest::newRow("picked marquee") << u"active"_s << QStringList { u"s1"_s, u"s3"_s, u"ra"_s };
        QTest::newRow("last picked marquee") << u"lastPicked"_s << QStringList { u"s1"_s, u"s3"_s, u"ra"_s };
        QTest::newRow("peek wins") << u"peek"_s << QStringList { u"s1"_s, u"s3"_s, u"ra"_s };
        QTest::newRow("hidden") << u"hidden"_s << QStringList { u"s2"_s };
        QTest::newRow("hidden but edited") << u"editHidden"_s << QStringList { u"s1"_s, u"s2"_s };
        // A pick also overrides hiding: s3 is in the hidden set here and is still the one layer
        // drawn.
        QTest::newRow("picks narrow") << u"picked"_s << QStringList { u"s3"_s };
        QTest::newRow("picks ignored while edited") << u"pickedEdit"_s << QStringList { u"s1"_s, u"s2"_s, u"ra"_s };
        // The picked resource and availability give way to the combined layer.
        QTest::newRow("combined layer") << u"combined"_s << QStringList { u"combined"_s };
    }
    void layersShown()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, ids);
        CalendarModel model;
        Overview overview;
        overview.sites
            = { structureOf(u"s1"_s), structureOf(u"s2"_s, {}, u"manual"_s), structureOf(u"s3"_s, {}, u"manual"_s) };
        model.setOverview(overview);
        model.setLayers({ layerOf(overview.sites[0]), layerOf(overview.sites[1]), layerOf(overview.sites[2]) });
        Structure ra = structureOf(u"resource:ra"_s);
        ra.resourceId = u"ra"_s;
        model.workspaces().setWorkspaces({ workspacetest::workspace({ workspacetest::resource(u"ra"_s, u"Room"_s) }) });
        model.workspaces().setLayers({ layerOf(ra) });
        // Turns the short id used in the rows into the real one; ids is a fetched copy, so the row
        // itself stays unchanged.
        for (QString& id : ids)
            if (id == u"ra"_s)
                id = u"resource:ra"_s;
        if (situation == u"combined"_s) {
            model.workspaces().showAvailability(u"s1"_s);
            model.workspaces().showResources({ u"resource:ra"_s }, true);
        }
        if (situation == u"active"_s)
            model.editState().setActiveStructure(u"s3"_s);
        else if (situation == u"lastPicked"_s)
            model.overlay().setLastPickedStructure(u"s3"_s);
        else if (situation == u"peek"_s) {
            // s2 is made active as a rival, so s3 can come only from the peek.
            model.editState().setActiveStructure(u"s2"_s);
            model.peeks().setPeekStructure(u"s3"_s);
        } else if (situation == u"hidden"_s)
            model.preferences().setHiddenStructures({ u"s1"_s, u"s3"_s, u"resource:ra"_s });
        else if (situation == u"editHidden"_s) {
            model.preferences().setHiddenStructures({ u"s1"_s, u"s3"_s, u"resource:ra"_s });
            model.editState().assignEdit(EditState { u"s1"_s });
        } else if (situation == u"picked"_s) {
            model.preferences().setHiddenStructures({ u"s3"_s });
            model.overlay().showStructures({ u"s3"_s }, false);
        } else if (situation == u"pickedEdit"_s) {
            model.overlay().showStructures({ u"s3"_s }, false);
            model.editState().assignEdit(EditState { u"s1"_s });
        }
        QCOMPARE(idsOf(model.peeks().calendarLayersShown()), ids);
    }

    // The people layer takes the marquee layer's place, cut to its open times.
    void peopleLayer()
    {
        CalendarModel model;
        const Structure manual = structureOf(u"m"_s, {}, u"manual"_s);
        Overview overview;
        overview.sites = { structureOf(u"s1"_s), manual };
        model.setOverview(overview);
        model.setLayers({ layerOf(overview.sites[0]), layerOf(manual, {}, { Span { at(9), at(12) } }) });
        PeopleList list;
        list.me = PeopleMe { 1, u"me"_s, {}, {} };
        model.people().apply(list);
        model.people().setOpen(true);
        model.people().setPicked({ 1 });
        // The picked person's span is 11:00-14:00. Cut to the open span of the manual layer,
        // 9:00-12:00, it leaves 11:00-12:00. The 1 in the key has to be the id picked above, or
        // the span would belong to nobody shown.
        model.people().setSpans({ { PeopleStore::spanKey(PeopleKind::work, 1), { Span { at(11), at(14) } } } }, {});
        const QList<StructureLayer> shown = model.peeks().shownLayers();
        QCOMPARE(idsOf(shown), (QStringList { u"s1"_s, u"people:work"_s }));
        QCOMPARE(shown.last().open, (QList<Span> { Span { at(11), at(12) } }));
        // Editing gives the marquee place back to m, although the people are still open and a
        // person is still picked.
        model.editState().assignEdit(EditState { u"s1"_s });
        QCOMPARE(idsOf(model.peeks().shownLayers()), (QStringList { u"s1"_s, u"m"_s }));
    }

    // A new page hides no pills kept for the same page; the peek closing ends the preview.
    void peeks()
    {
        CalendarModel model;
        model.peeks().setPeekPreview(PeekPreview::page(u"s1"_s, u"intro"_s));
        model.peeks().setPeekPillsHidden(true);
        // Same structure and same page, but now with a span: spans do not count when deciding
        // whether the page is new.
        model.peeks().setPeekPreview(PeekPreview::page(u"s1"_s, u"intro"_s, { Span { at(9), at(10) } }));
        QVERIFY(model.peeks().peekPillsHidden());
        model.peeks().setPeekPreview(PeekPreview::page(u"s1"_s, u"other"_s));
        QVERIFY(!model.peeks().peekPillsHidden());
        // Moving the peek elsewhere does not close it, so the preview outlasts this step and ends
        // only with std::nullopt.
        model.peeks().setPeekStructure(u"quickPolls"_s);
        QVERIFY(model.peeks().peekPreview());
        model.peeks().setPeekStructure(std::nullopt);
        QVERIFY(!model.peeks().peekPreview());
    }

    // Span keys are equal exactly when both instants are.
    void spanKeys()
    {
        QCOMPARE(PeeksSection::spanKey(at(9), at(10)), PeeksSection::spanKey(at(9), at(10)));
        // The difference is one second here and one millisecond in the next check: a key rounded
        // to whole seconds would pass this one and fail the next.
        QVERIFY(PeeksSection::spanKey(at(9), at(10)) != PeeksSection::spanKey(at(9, 0, 1), at(10)));
        QVERIFY(PeeksSection::spanKey(at(9), at(10)) != PeeksSection::spanKey(at(9), at(10).addMSecs(1)));
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included
// below, after the class is complete; without it the program would not link.
TOLVA_TEST_GUILESS_MAIN(TestModelLayers)
#include "tst_ModelLayers.moc"
