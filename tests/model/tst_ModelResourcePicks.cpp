/*
 * Checks how picks of resources and of the user's own availabilities move through a CalendarModel.
 * Calls on the workspaces section change the set of shown structures that the overlay section
 * holds, and may also change the edit state or the hidden structures in the preferences. From that
 * set and the layers handed to the model comes one combined layer, which the calendar draws in
 * place of its parts. Each test builds its own model, and those that need the shared workspaces
 * and availabilities call fill() before anything else.
 */
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PeeksSection.h"
#include "model/PreferencesSection.h"
#include "model/StructuresSection.h"
#include "model/WorkspacesSection.h"

namespace {

// Times all lie on one fixed day, so the spans below differ by clock time alone.
QDateTime modelResourcePicksAt(int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, 17, hour, minute);
}

// Turning the list into a set drops order and duplicates, so a row may list its ids in any order.
QSet<QString> idSet(const QStringList& ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// The overlay reports "nothing picked" as nullopt and not as an empty set, so an empty row has to
// become nullopt both when it is set and when it is compared.
std::optional<QSet<QString>> pickOf(const QStringList& ids)
{
    return ids.isEmpty() ? std::nullopt : std::optional(idSet(ids));
}

// The structure's id is the resource id with a prefix, so "a" gives "resource:a", the form used in
// picks and hidden sets. The resourceId field keeps the bare id.
StructureLayer resourceLayer(const QString& resourceId, const QList<Span>& open = {})
{
    Structure structure = structureOf(u"resource:"_s + resourceId);
    structure.resourceId = resourceId;
    return StructureLayer { structure, {}, open };
}

} // namespace

class TestModelResourcePicks : public ModelSuite {
    Q_OBJECT

private:
    /// Resources a, b, c (Room A, Van, Desk) in workspace w1 and r1 in w2;
    /// own availabilities m and n.
    void fill(CalendarModel& model)
    {
        Resource roomA = workspacetest::resource(u"a"_s, u"Room A"_s);
        // Room A is the one resource given a colour here, which is where "#ff0000" in the combined
        // layer rows comes from.
        roomA.color = u"#ff0000"_s;
        const Resource van = workspacetest::resource(u"b"_s, u"Van"_s);
        const Resource desk = workspacetest::resource(u"c"_s, u"Desk"_s);
        const Resource r1 = workspacetest::resource(u"r1"_s, u"Hall"_s, u"w2"_s);
        model.workspaces().setWorkspaces({ workspacetest::workspace({ roomA, van, desk }),
            workspacetest::workspace({ r1 }, std::nullopt, std::nullopt, u"w2"_s) });
        Overview overview;
        Structure office = structureOf(u"m"_s, u"Office hours"_s);
        office.color = u"#00ff00"_s;
        // The order matters: the combined layer tests read the own structures by index and expect
        // m at 0 and n at 1.
        overview.sites = { office, structureOf(u"n"_s, u"Weekends"_s) };
        model.setOverview(overview);
    }

private Q_SLOTS:
    // Picking resources by their structure ids, with what else was picked and edited.
    void showResources_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("editing"); // "", "structure" (on m) or "poll"
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QStringList>("after"); // empty: nothing picked

        const QString a = u"resource:a"_s, b = u"resource:b"_s, c = u"resource:c"_s;
        const QString overlay = u"bookings:r1"_s;
        QTest::newRow("pick two") << QStringList {} << QString() << QStringList { a, b } << false
                                  << QStringList { a, b };
        // Without adding, the ids replace the picked resources, unless they are exactly what is
        // picked already; then the pick is cleared.
        QTest::newRow("same again clears")
            << QStringList { a, b } << QString() << QStringList { a, b } << false << QStringList {};
        // With adding, an id is toggled: a is already in {a, b}, so it leaves and b stays.
        QTest::newRow("adding a picked one takes it")
            << QStringList { a, b } << QString() << QStringList { a } << true << QStringList { b };
        QTest::newRow("adding another") << QStringList { a, b } << QString() << QStringList { c } << true
                                        << QStringList { a, b, c };
        // A replacing pick swaps resources only among themselves. The own availability m survives
        // it, while the bookings overlay is dropped.
        QTest::newRow("availability stays, overlay goes")
            << QStringList { u"m"_s, overlay } << QString() << QStringList { a } << false << QStringList { a, u"m"_s };
        QTest::newRow("adding keeps the overlay") << QStringList { u"m"_s, overlay } << QString() << QStringList { a }
                                                  << true << QStringList { a, u"m"_s, overlay };
        // One own availability at most stays beside the resources: of m and n, m is kept.
        QTest::newRow("second own availability dropped")
            << QStringList { u"m"_s, u"n"_s } << QString() << QStringList { a } << false << QStringList { a, u"m"_s };
        // m is neither picked before nor among the ids; it comes in because its structure editor
        // is open.
        QTest::newRow("edited availability joins")
            << QStringList {} << u"structure"_s << QStringList { a } << false << QStringList { a, u"m"_s };
        // This edit state names m as well, but its view is the poll, so m must not join the pick.
        QTest::newRow("poll editor adds nothing")
            << QStringList {} << u"poll"_s << QStringList { a } << false << QStringList { a };
        // Toggling off the last resource has to leave nullopt, since pickOf() turns the empty list
        // into that and an empty set would not compare equal.
        QTest::newRow("last one taken") << QStringList { a } << QString() << QStringList { a } << true
                                        << QStringList {};
    }
    void showResources()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, editing);
        QFETCH(QStringList, ids);
        QFETCH(bool, adding);
        QFETCH(QStringList, after);
        CalendarModel model;
        fill(model);
        model.overlay().setShownStructures(pickOf(before));
        if (editing == u"structure"_s)
            model.editState().assignEdit(EditState { u"m"_s });
        else if (editing == u"poll"_s)
            model.editState().assignEdit(EditState { u"m"_s, EditView::Poll, std::nullopt, u"p1"_s });
        model.workspaces().showResources(ids, adding);
        QCOMPARE(model.overlay().shownStructures(), pickOf(after));
        // A structure editor closes; a poll editor stays.
        QCOMPARE(model.editState().edit().has_value(), editing == u"poll"_s);
    }

    // Picking an own availability beside resources, then taking it back.
    void showAvailabilityTwice()
    {
        CalendarModel model;
        fill(model);
        // n is picked beside a resource, so the call below has to replace n with m and leave the
        // resource alone.
        model.overlay().setShownStructures(idSet({ u"resource:a"_s, u"n"_s }));
        model.workspaces().showAvailability(u"m"_s);
        QCOMPARE(model.overlay().shownStructures(), pickOf({ u"resource:a"_s, u"m"_s }));
        // Picking m also makes it the active structure and the last picked one, so three sections
        // have to agree.
        QCOMPARE(model.editState().activeStructure(), std::optional(u"m"_s));
        QCOMPARE(model.overlay().lastPickedStructure(), std::optional(u"m"_s));
        QCOMPARE(model.workspaces().pickedAvailability()->id, u"m"_s);
        // The same call again takes m back. The resource stays, and n does not return.
        model.workspaces().showAvailability(u"m"_s);
        QCOMPARE(model.overlay().shownStructures(), pickOf({ u"resource:a"_s }));
        QCOMPARE(model.editState().activeStructure(), std::nullopt);
        QVERIFY(!model.workspaces().pickedAvailability());
        // Removing the last pick must end in nullopt, not in a set with nothing in it.
        model.workspaces().unpick(u"resource:a"_s);
        QCOMPARE(model.overlay().shownStructures(), std::nullopt);
        QVERIFY(model.workspaces().pickedResources().isEmpty());
    }

    // The combined layer's name, colour and open times.
    void combinedLayer_data()
    {
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QList<Span>>("open");
        // Room A is free 9-11, the Van 10-12; the user m 8-9:30 and 11:30-13, n 12:30-14.
        QTest::newRow("with me") << QStringList { u"resource:a"_s, u"resource:b"_s } << QStringList {}
                                 << u"Room A + Van ∩ Me"_s << u"#ff0000"_s
                                 << QList<Span> { { modelResourcePicksAt(9), modelResourcePicksAt(9, 30) },
                                        { modelResourcePicksAt(11, 30), modelResourcePicksAt(12) } };
        // The Van ends at 12 and n starts at 12:30, so nothing is open, yet the layer still exists
        // with its name. Neither part has a colour, so none is expected.
        QTest::newRow("with a picked availability") << QStringList { u"resource:b"_s, u"n"_s } << QStringList {}
                                                    << u"Van ∩ Weekends"_s << QString() << QList<Span> {};
        // The open times match the first row, but picking m by name puts its name in place of "Me"
        // and its colour ahead of Room A's.
        QTest::newRow("office hours") << QStringList { u"resource:a"_s, u"resource:b"_s, u"m"_s } << QStringList {}
                                      << u"Room A + Van ∩ Office hours"_s << u"#00ff00"_s
                                      << QList<Span> { { modelResourcePicksAt(9), modelResourcePicksAt(9, 30) },
                                             { modelResourcePicksAt(11, 30), modelResourcePicksAt(12) } };
        // With m hidden, n at 12:30-14 is all that is left of the user's time, and it misses 9-12
        // entirely.
        QTest::newRow("hidden own time is not mine")
            << QStringList { u"resource:a"_s, u"resource:b"_s } << QStringList { u"m"_s } << u"Room A + Van ∩ Me"_s
            << u"#ff0000"_s << QList<Span> {};
    }
    void combinedLayer()
    {
        QFETCH(QStringList, picks);
        QFETCH(QStringList, hidden);
        QFETCH(QString, name);
        QFETCH(QString, color);
        QFETCH(QList<Span>, open);
        CalendarModel model;
        fill(model);
        model.workspaces().setLayers({ resourceLayer(u"a"_s, { { modelResourcePicksAt(9), modelResourcePicksAt(11) } }),
            resourceLayer(u"b"_s, { { modelResourcePicksAt(10), modelResourcePicksAt(12) } }) });
        const QList<Structure> own = model.structures().list();
        model.setLayers({ StructureLayer { own[0], {},
                              { { modelResourcePicksAt(8), modelResourcePicksAt(9, 30) },
                                  { modelResourcePicksAt(11, 30), modelResourcePicksAt(13) } } },
            StructureLayer { own[1], {}, { { modelResourcePicksAt(12, 30), modelResourcePicksAt(14) } } } });
        model.preferences().setHiddenStructures(idSet(hidden));
        // Layers alone make no combination; it takes a pick.
        QVERIFY(!model.workspaces().combinedLayer());
        model.overlay().setShownStructures(pickOf(picks));
        const std::optional<StructureLayer> combined = model.workspaces().combinedLayer();
        QVERIFY(combined);
        QCOMPARE(combined->id(), WorkspacesSection::combinedLayerId());
        QCOMPARE(combined->structure.name, name);
        // A missing colour is read as an empty string, which lets the rows state it as QString().
        QCOMPARE(combined->structure.color.value_or(QString()), color);
        QCOMPARE(combined->open, open);
        QVERIFY(model.workspaces().showsCombination());
        // The calendar draws the combined layer in place of what it combines.
        QCOMPARE(idsOf(model.peeks().calendarLayersShown()).last(), WorkspacesSection::combinedLayerId());
        for (const QString& id : picks)
            QVERIFY(!idsOf(model.peeks().calendarLayersShown()).contains(id));
    }

    // A kept answer follows a change of what it is made from.
    void combinedLayerFollowsItsInputs()
    {
        CalendarModel model;
        fill(model);
        model.workspaces().setLayers(
            { resourceLayer(u"a"_s, { { modelResourcePicksAt(9), modelResourcePicksAt(11) } }) });
        model.setLayers({ StructureLayer {
            model.structures().list()[0], {}, { { modelResourcePicksAt(8), modelResourcePicksAt(18) } } } });
        model.overlay().setShownStructures(idSet({ u"resource:a"_s }));
        // 9-11 lies inside m's 8-18 and comes through whole. Reading the answer here, before the
        // inputs change, is what would expose a stale one below.
        QCOMPARE(model.workspaces().combinedLayer()->open,
            (QList<Span> { { modelResourcePicksAt(9), modelResourcePicksAt(11) } }));
        // Only the resource's layer changes; the pick stays as it was. 14-15 is also inside 8-18,
        // so the new span is expected uncut.
        model.workspaces().setLayers(
            { resourceLayer(u"a"_s, { { modelResourcePicksAt(14), modelResourcePicksAt(15) } }) });
        QCOMPARE(model.workspaces().combinedLayer()->open,
            (QList<Span> { { modelResourcePicksAt(14), modelResourcePicksAt(15) } }));
        // m is the only own structure given a layer here, so hiding it leaves no time of the
        // user's. The combined layer remains, with no open spans.
        model.preferences().setHiddenStructures({ u"m"_s });
        QCOMPARE(model.workspaces().combinedLayer()->open, QList<Span> {});
        // Opening the structure editor on m stops the combination from being shown.
        model.editState().assignEdit(EditState { u"m"_s });
        QVERIFY(!model.workspaces().showsCombination());
    }

    // Resource layers: unknown resources dropped, own structures draw theirs.
    void resourceLayers()
    {
        CalendarModel model;
        fill(model);
        // No workspace from fill() has a resource "gone", so its layer is dropped while a and b
        // keep their order.
        model.workspaces().setLayers({ resourceLayer(u"a"_s), resourceLayer(u"gone"_s), resourceLayer(u"b"_s) });
        QCOMPARE(idsOf(model.workspaces().resourceLayers()), (QStringList { u"resource:a"_s, u"resource:b"_s }));
        Overview overview = *model.overview();
        Structure vanHours = structureOf(u"vanHours"_s);
        // This link makes an own structure stand for the Van. The layers are not set again, yet
        // "resource:b" must leave the list and structure() must now answer with vanHours.
        vanHours.resourceId = u"b"_s;
        overview.sites.append(vanHours);
        model.setOverview(overview);
        QCOMPARE(idsOf(model.workspaces().resourceLayers()), (QStringList { u"resource:a"_s }));
        QVERIFY(model.workspaces().resourceStructureIds().contains(u"vanHours"_s));
        QCOMPARE(model.workspaces().structure(*model.workspaces().resource(u"b"_s)).id, u"vanHours"_s);
    }

    // A workspace's resources are hidden together, and shown together once all are hidden.
    void toggleShownWorkspace()
    {
        CalendarModel model;
        fill(model);
        // One of w1's three resources starts hidden, so the first toggle meets a mixed state. r1
        // belongs to w2 and must stay hidden throughout.
        model.preferences().setHiddenStructures({ u"resource:a"_s, u"resource:r1"_s });
        model.workspaces().toggleShownWorkspace(u"w1"_s);
        QCOMPARE(model.preferences().hiddenStructures(),
            idSet({ u"resource:a"_s, u"resource:b"_s, u"resource:c"_s, u"resource:r1"_s }));
        // All of w1 is hidden by now, so the same call shows a, b and c again.
        model.workspaces().toggleShownWorkspace(u"w1"_s);
        QCOMPARE(model.preferences().hiddenStructures(), idSet({ u"resource:r1"_s }));
        model.workspaces().toggleShownResource(u"b"_s);
        QVERIFY(!model.workspaces().isShown(*model.workspaces().resource(u"b"_s)));
        // An id that no workspace knows must leave the hidden set unchanged.
        model.workspaces().toggleShownResource(u"unknown"_s);
        QCOMPARE(model.preferences().hiddenStructures(), idSet({ u"resource:r1"_s, u"resource:b"_s }));
    }

    // Marquee bookings skip all-day and held ones and need no pick; the overlay needs its pick.
    void bookingsOverTheCalendar()
    {
        CalendarModel model;
        const Resource room = workspacetest::resource(u"r1"_s, u"Room"_s);
        // The booked events below carry the same "wsb" id as this workspace. The event "other"
        // carries "work" and has no booking, so it must turn up in neither list.
        model.workspaces().setWorkspaces({ workspacetest::workspace({ room }, std::nullopt, u"wsb"_s) });
        CalendarEvent timed = eventOf(u"timed"_s, u"wsb"_s, modelResourcePicksAt(9), modelResourcePicksAt(10));
        CalendarEvent allDay
            = eventOf(u"allDay"_s, u"wsb"_s, modelResourcePicksAt(0), modelResourcePicksAt(0).addDays(1));
        allDay.allDay = true;
        CalendarEvent held = eventOf(u"held"_s, u"wsb"_s, modelResourcePicksAt(11), modelResourcePicksAt(12));
        workspacetest::book(timed, u"r1"_s);
        workspacetest::book(allDay, u"r1"_s);
        // Booked to the same room as the other two, but with the extra arguments that keep it out
        // of the marquee; the overlay still lists it.
        workspacetest::book(held, u"r1"_s, BookingState::Confirmed, std::nullopt, true);
        model.setEvents(
            { timed, allDay, held, eventOf(u"other"_s, u"work"_s, modelResourcePicksAt(9), modelResourcePicksAt(10)) });
        const auto titles = [](const QList<BookedEvent>& booked) {
            QStringList out;
            for (const BookedEvent& one : booked)
                out.append(one.event.title);
            return out;
        };
        QVERIFY(model.workspaces().marqueeBookings().isEmpty());
        model.preferences().setBookingsAsMarquee(true, u"r1"_s);
        model.workspaces().setShownBookings({ u"r1"_s });
        QCOMPARE(titles(model.workspaces().marqueeBookings()), QStringList { u"timed"_s });
        // The marquee settings don't fill the overlay, which stays empty until the room's bookings
        // id is among the shown structures.
        QVERIFY(model.workspaces().overlayBookings().isEmpty());
        model.overlay().setShownStructures(idSet({ room.bookingsId() }));
        QCOMPARE(titles(model.workspaces().overlayBookings()), (QStringList { u"timed"_s, u"allDay"_s, u"held"_s }));
        // Switching the preference off empties the marquee even though r1 is still among the shown
        // bookings.
        model.preferences().setBookingsAsMarquee(false, u"r1"_s);
        QVERIFY(model.workspaces().marqueeBookings().isEmpty());
    }
};

TOLVA_TEST_MAIN(TestModelResourcePicks)
#include "tst_ModelResourcePicks.moc"
