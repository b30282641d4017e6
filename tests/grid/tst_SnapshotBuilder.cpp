/*
 * Checks the picture that SnapshotBuilder makes of a calendar grid by filling a fake input,
 * building a GridSnapshot and comparing its plain values, so nothing is painted. A test starts
 * from week(), sets the few fields it is about, calls build (whose second argument picks the dark
 * scheme) and looks items up by their string key or position. Days are indexes from the snapshot's
 * first day and times are minutes from midnight, so at(1, 9) appears as day 1, minute 540. Tests
 * share no state and may run in any order. Several change one input step by step and build again,
 * and there the order of the steps matters.
 */
#include "GridTestSupport.h"
#include "TestMain.h"

#include "base/TimeText.h"
#include "ui/style/Theme.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace gridtest;

// Qt Test finds the private slots through the meta-object and runs them as tests, so a new test
// needs a declaration here as well as a body. The class has no fields: what a test needs lives in
// its own locals.
class SnapshotBuilderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Frame
    void topLevelFields();
    void pickedRangesBecomeGridRanges();
    void linkSpansAndCursor();
    void drawColourChain();
    void peekedStructureLightsStripes();
    void rangePanelDarkens();
    void greyedWhileGoogleLapses();
    // Stripes
    void noStripesWhileBlocksShown();
    void stripeLanesPerDay();
    void editedStructureSubLanes();
    // Timed events
    void eventPiecesAndKeys();
    void sameEventTwiceGetsStartSuffix();
    void itemsKeepTheirEventsAfterTheInputChanges();
    void selectedPastEventNotDimmed();
    void pastEventRecedes();
    void holdsAndCopying();
    void resourceBookingLooks();
    void draftBesideStripesWithEditor();
    void draftCascadesWithoutEditor();
    // Structures
    void blocksAndTheirKeys();
    void stripeEditBlocks();
    void lightColoursRead();
    void containersAndMarquees();
    void resourceMarqueesDimOthers();
    // Marks
    void marksTuckUnder();
    void pageSlotMarks();
    // Qt Test pairs this with pollMarks by the _data suffix and calls it first to fill the table
    // of rows. The two must be renamed together, or pollMarks runs without data and its QFETCH
    // calls fail.
    void pollMarks_data();
    void pollMarks();
    void quickDraftPollLooksLikeEvents();
    // Last phase
    void allDayLanes();
    void allDayDraftLiesAbove();
    void editedPollCards();
    void peekedPageWithRanges();
    void peekPillsHidden();
    void ownBookingRuns();
    void pollPeekHolds();
    void bookingItems();
    void fitRuns();
    // Keys
    void keysStayUnique();
    void longEventShowsOnEveryDay();
};

void SnapshotBuilderTest::topLevelFields()
{
    // The numbers are all different, so a value copied into the wrong snapshot field shows up as a
    // mismatch.
    FakeGridInput in = week();
    in.loadVersion = 12;
    in.undoVersion = 3;
    in.overlayWeekTurns = 2;
    in.hourHeight = 60;
    in.reveal = GridReveal { 540, 600, 4 };
    in.selection = Selection { u"e:c:1"_s, Selection::Event { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)) }, {} };
    // The edit is in the Poll view but names neither a page nor a poll. That is enough to switch
    // on the inert and range flags checked at the end, while blocksShown stays false because no
    // overlay is on.
    in.edit = EditState { u"s1"_s, EditView::Poll, std::nullopt, std::nullopt };
    const GridSnapshot shot = build(in, true);
    QCOMPARE(shot.first, at(0));
    QCOMPARE(shot.dayCount, 7);
    QCOMPARE(shot.loaded, (DayRange { 0, 7 }));
    QCOMPARE(shot.version, 12);
    QCOMPARE(shot.editStamp, 3);
    QCOMPARE(shot.overlayWeekTurns, 2);
    QCOMPARE(shot.hourHeight, 60.0);
    QVERIFY(shot.dark);
    QCOMPARE(*shot.reveal, (GridReveal { 540, 600, 4 }));
    QCOMPARE(*shot.selectedKey, u"e:c:1"_s);
    QVERIFY(shot.canRange && shot.blocksInert && shot.othersSharp && shot.othersInert && !shot.blocksShown);
    QVERIFY(shot.regularStripes);
}

void SnapshotBuilderTest::pickedRangesBecomeGridRanges()
{
    FakeGridInput in = week();
    // The first range covers whole days and ends at midnight of day 2, an end that is exclusive.
    // The grid form names the last day covered instead, so it becomes day 1 at minute 1440, not
    // day 2 at minute 0. The second keeps its times: 9:00 is 540 and 10:30 is 630.
    in.editRanges = { PickedRange { at(0), at(2), true }, PickedRange { at(2, 9), at(2, 10, 30), false } };
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.ranges.size(), 2);
    QCOMPARE(shot.ranges[0], (GridRange { 0, 0, 1, 1440, true }));
    QCOMPARE(shot.ranges[1], (GridRange { 2, 540, 2, 630, false }));
}

void SnapshotBuilderTest::linkSpansAndCursor()
{
    FakeGridInput in = week();
    PrivateLink link;
    link.token = u"tok"_s;
    link.structureId = u"s1"_s;
    // The link runs from 22:00 to 01:00 and so crosses midnight. It must be cut into one span per
    // day: the second lies on day 2 and ends at minute 60, and the pieces keep the link's token.
    link.from = at(1, 22);
    link.to = at(2, 1);
    in.privateLinks = { link };
    // 10:15 is 10 × 60 + 15, so the cursor is expected at minute 615.
    in.editCursor = at(3, 10, 15);
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.linkSpans.size(), 2);
    QCOMPARE(shot.linkSpans[1].day, 2);
    QCOMPARE(shot.linkSpans[1].to, 60.0);
    QCOMPARE(shot.linkSpans[0].token, u"tok"_s);
    QCOMPARE(shot.cursor->day, 3);
    QCOMPARE(shot.cursor->minute, 615.0);
}

void SnapshotBuilderTest::drawColourChain()
{
    // Sources of the draw colour are added from weakest to strongest and none is taken away again.
    // Each build therefore shows that the newest source wins over those already set: the theme
    // default, then the default calendar's colour, then the edited structure's.
    FakeGridInput in = week();
    QCOMPARE(build(in).drawColor, Theme::structureDefault());
    in.calendarInfos = { calendarInfo(u"cal"_s, u"#112233"_s) };
    in.defaultCalendar = u"cal"_s;
    QCOMPARE(build(in).drawColor, *RGB::fromHex(QStringView(u"#112233")));
    in.editStructure = structure(u"s1"_s, u"#445566"_s);
    QCOMPARE(build(in).drawColor, *RGB::fromHex(QStringView(u"#445566")));
}

void SnapshotBuilderTest::peekedStructureLightsStripes()
{
    FakeGridInput in = week();
    in.structures = { structure(u"s1"_s) };
    // A peek lights the stripes and keeps them on screen, yet regularStripes stays false: the
    // stripes are there for the peek and not as the grid's usual display.
    in.peekStructure = u"s1"_s;
    GridSnapshot shot = build(in);
    QCOMPARE(*shot.litStripes, u"s1"_s);
    QVERIFY(shot.stripesKept);
    QVERIFY(!shot.regularStripes);
    // This id is in none of the structures, as when the peeked one has been removed. The peek must
    // then have no effect, rather than dimming the grid for something that cannot be drawn.
    in.peekStructure = u"gone"_s;
    shot = build(in);
    QVERIFY(!shot.litStripes && !shot.stripesKept);
}

void SnapshotBuilderTest::rangePanelDarkens()
{
    FakeGridInput in = week();
    in.rangePanelShown = true;
    // The light scheme passes this opacity through as it is, while the dark scheme lowers 0.35 to
    // 0.28.
    in.othersOpacity = 0.35;
    QCOMPARE(build(in, true).othersAlpha, 0.28);
    const GridSnapshot light = build(in, false);
    QCOMPARE(light.othersAlpha, 0.35);
    QVERIFY(light.rangeLit && light.rangesHold);
    // The panel is still shown here; a draft selection alone is enough to turn the range light
    // off.
    in.selection = Selection::draft(at(1, 9), at(1, 10), {});
    QVERIFY(!build(in, true).rangeLit);
}

void SnapshotBuilderTest::greyedWhileGoogleLapses()
{
    FakeGridInput in = week();
    in.calendarInfos = { calendarInfo(u"c"_s, u"#ff0000"_s) };
    in.events = { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)) };
    // The fill is taken from a first build and not written as a number, so the comparison isolates
    // the lapse: the same event, built again, must have exactly the grey of its former colour.
    const RGB fill = build(in).events.first().fill;
    in.googleLapse = true;
    QCOMPARE(build(in).events.first().fill, fill.grey());
}

void SnapshotBuilderTest::noStripesWhileBlocksShown()
{
    FakeGridInput in = week();
    const StructureLayer a = layer(structure(u"a"_s), { listing(at(1, 9), at(1, 10)) });
    in.layers = in.shownLayers = { a };
    // With the overlay on, structures are drawn as blocks, and this wins over the default display
    // of stripes set on the next line. The lanes must be empty too, or the days would count lanes
    // for stripes that are not there.
    in.overlayOn = true;
    in.defaultDisplay = StructureDisplay::Stripes;
    const GridSnapshot shot = build(in);
    QVERIFY(shot.stripes.isEmpty());
    QVERIFY(shot.lanes.isEmpty());
}

void SnapshotBuilderTest::stripeLanesPerDay()
{
    FakeGridInput in = week();
    Structure sa = structure(u"a"_s);
    // Layer a has two overlapping listings on day 1 and open spans on days 1 and 3. Layer b has
    // listings on days 1 and 2. Day 1 thus needs two lanes and day 2 one.
    const StructureLayer a = layer(sa, { listing(at(1, 9), at(1, 10)), listing(at(1, 9, 30), at(1, 11)) },
        { Span { at(1, 9), at(1, 10) }, Span { at(3, 9), at(3, 10) } });
    const StructureLayer b = layer(structure(u"b"_s), { listing(at(1, 12), at(1, 13)), listing(at(2, 9), at(2, 10)) });
    in.layers = in.shownLayers = { a, b };
    in.defaultDisplay = StructureDisplay::Stripes;
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.lanes.value(1), 2);
    QCOMPARE(shot.lanes.value(2), 1);
    // Lanes are handed out per day and not per layer. On day 1 b sits beside a in lane 1, but on
    // day 2, where a has no listing, b moves up to lane 0 and leaves no gap.
    for (const GridStripe& stripe : shot.stripes) {
        if (stripe.day == 1)
            QCOMPARE(stripe.lane, stripe.structureId == u"a"_s ? 0 : 1);
        if (stripe.day == 2)
            QCOMPARE(stripe.lane, 0);
    }
    // Overlapping listings of one structure share its lane; an open span on a day without listings makes no stripe.
    QCOMPARE(std::count_if(shot.stripes.cbegin(), shot.stripes.cend(),
                 [](const GridStripe& s) { return s.structureId == u"a"_s && !s.solid; }),
        2);
    QVERIFY(std::none_of(shot.stripes.cbegin(), shot.stripes.cend(), [](const GridStripe& s) { return s.day == 3; }));
    // A stripe's key holds the structure, o for an open span or l for a listing, the start in
    // seconds and the day. The letter is needed here because the open span and the first listing
    // both start at 9:00 on day 1.
    const QString key = u"t:a:o:"_s + Selection::secondsText(at(1, 9).toMSecsSinceEpoch() / 1000.0) + u":1"_s;
    const GridStripe* open = find(shot.stripes, key);
    QVERIFY(open);
    QVERIFY(open->solid);
    // Open spans carry no texts. The time range is on the listing's stripe, which the next lookup
    // finds.
    QCOMPARE(open->title, QString());
    QCOMPARE(open->time, QString());
    QCOMPARE(
        find(shot.stripes, u"t:a:l:"_s + Selection::secondsText(at(1, 9).toMSecsSinceEpoch() / 1000.0) + u":1"_s)->time,
        timeRange(at(1, 9), at(1, 10)));
    // A light scheme draws the vivid colour.
    QCOMPARE(open->color, sa.rgb()->vivid());
    QCOMPARE(build(in, true).stripes.first().color, *sa.rgb());
}

void SnapshotBuilderTest::editedStructureSubLanes()
{
    FakeGridInput in = week();
    // Lanes are given out in order of start. The 9–12 listing takes lane 0 and 10–11 overlaps it,
    // so it takes lane 1. The 11–13 listing finds lane 0 busy until 12 but lane 1 free from 11,
    // since an end that only touches a start is no overlap. The result is 0, 1, 1, with two lanes
    // on the day.
    const StructureLayer edited = layer(structure(u"s1"_s),
        { listing(at(1, 9), at(1, 12)), listing(at(1, 10), at(1, 11)), listing(at(1, 11), at(1, 13)) },
        { Span { at(1, 10, 30), at(1, 11, 30) } });
    // The edited layer is put in layers alone and not in shownLayers: being edited is enough for
    // its stripes to be drawn.
    in.layers = { edited };
    in.edit = EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt };
    in.displays.insert(u"s1"_s, StructureDisplay::Stripes);
    in.editStructure = edited.structure;
    const GridSnapshot shot = build(in);
    QList<int> listingLanes;
    // Starting at -1, which is no lane, makes the test fail if no open stripe is built at all.
    int openLane = -1;
    // The assignment goes to whichever side the condition picks. Only for a listing does
    // emplaceBack run and grow the list, so an open stripe adds no stray entry.
    for (const GridStripe& stripe : shot.stripes)
        (stripe.solid ? openLane : listingLanes.emplaceBack()) = stripe.lane;
    QCOMPARE(listingLanes, (QList<int> { 0, 1, 1 }));
    QCOMPARE(openLane, 0);
    QCOMPARE(shot.lanes.value(1), 2);
    QVERIFY(shot.regularStripes && shot.stripesKept);
}

void SnapshotBuilderTest::eventPiecesAndKeys()
{
    FakeGridInput in = week();
    // This event crosses midnight and gives two items, one per day. The all-day event belongs to
    // the band above, and the availability event is not drawn as an event, so two is the full
    // count.
    in.events = { makeEvent(u"c"_s, u"night"_s, at(1, 22), at(2, 2)) };
    CalendarEvent allDay = makeEvent(u"c"_s, u"ad"_s, at(1), at(2));
    allDay.allDay = true;
    CalendarEvent availability = makeEvent(u"c"_s, u"av"_s, at(1, 9), at(1, 10));
    availability.availability = true;
    in.events << allDay << availability;
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.events.size(), 2);
    const GridItem* first = find(shot.events, u"e:c:night"_s);
    // The number after # counts days from the day the event starts on, and the first piece goes
    // without it. Both pieces keep the whole event's start, end and time text, so either one can
    // stand for the event.
    const GridItem* second = find(shot.events, u"e:c:night#1"_s);
    QVERIFY(first && second);
    QCOMPARE(second->start, at(1, 22));
    QCOMPARE(second->end, at(2, 2));
    QCOMPARE(second->time, first->time);
    QCOMPARE(first->radius, GridLayout::eventRadius);
}

void SnapshotBuilderTest::sameEventTwiceGetsStartSuffix()
{
    FakeGridInput in = week();
    in.events = { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)), makeEvent(u"c"_s, u"1"_s, at(2, 9), at(2, 10)) };
    const GridSnapshot shot = build(in);
    QVERIFY(find(shot.events, u"e:c:1"_s));
    // Two events with the same calendar and id, as occurrences of a series may have, would collide
    // on one key. The first keeps the plain key and the later one gets its start in seconds, which
    // tells them apart.
    QVERIFY(find(shot.events, u"e:c:1:"_s + Selection::secondsText(at(2, 9).toMSecsSinceEpoch() / 1000.0)));
}

void SnapshotBuilderTest::itemsKeepTheirEventsAfterTheInputChanges()
{
    // Items share the events they stand for with the input's list; the
    // picture outlives that list and what is done to it.
    FakeGridInput in = week();
    CalendarEvent availability = makeEvent(u"c"_s, u"av"_s, at(2, 9), at(2, 10));
    availability.availability = true;
    in.events = { makeEvent(u"c"_s, u"night"_s, at(1, 22), at(2, 2)), availability };
    in.overlayOn = true; // availability events drawn as blocks
    const GridSnapshot shot = build(in);
    // The input is first changed in place and then emptied, because the items must survive both.
    // Writing through the index must not reach the events held by the snapshot.
    in.events[0].title = u"Changed"_s;
    in.events[1].start = at(3, 9);
    in.events.clear();
    // QList::clear may keep its buffer for reuse. Squeezing gives the memory back, so an item that
    // merely pointed into the old list could not pass by luck.
    in.events.squeeze();
    for (const QString& key : { u"e:c:night"_s, u"e:c:night#1"_s }) {
        const GridItem* item = find(shot.events, key);
        QVERIFY(item);
        QVERIFY(item->source.event());
        QCOMPARE(item->source.event()->title, u"Meeting"_s);
        QCOMPARE(item->source.event()->end, at(2, 2));
    }
    // Drawn as a block, an availability event has a key starting with a: and a structure as its
    // source, with the event held inside that. The original start on day 2 shows that the later
    // move to day 3 did not get through.
    const GridItem* block = find(shot.blocks, u"a:c:av"_s);
    QVERIFY(block);
    QVERIFY(block->source.structure() && block->source.structure()->event);
    QCOMPARE(block->source.structure()->event->start, at(2, 9));
}

void SnapshotBuilderTest::selectedPastEventNotDimmed()
{
    FakeGridInput in = week();
    // Events before day 3 count as past, so both events of day 1 do. They share calendar and
    // colour and differ only in that the first is selected.
    in.pastBefore = at(3);
    in.calendarInfos = { calendarInfo(u"c"_s, u"#3366cc"_s) };
    in.events = { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)), makeEvent(u"c"_s, u"2"_s, at(1, 11), at(1, 12)) };
    // The selection is matched by key, so this text must equal the key the builder makes from
    // calendar and event id.
    in.selection = Selection { u"e:c:1"_s, Selection::Event { in.events[0] }, {} };
    const GridSnapshot shot = build(in, true);
    const GridItem* selected = find(shot.events, u"e:c:1"_s);
    // Its colour itself, which its white texts read on (5.5:1).
    QCOMPARE(selected->fill, *RGB::fromHex(QStringView(u"#3366cc")));
    QCOMPARE(selected->text, RGB::white());
    QVERIFY(selected->selected);
    // A past event in the dark scheme mixes its fill with black, its text and bar with the surface.
    const RGB colour = *RGB::fromHex(QStringView(u"#3366cc"));
    const RGB surface = gridlooks::surface(true, false);
    // The expected colours come from the same look helpers the grid uses, so the test pins how the
    // past look is derived and not fixed colour numbers.
    const gridlooks::EventLook look = gridlooks::eventLook(colour, colour, true, surface);
    const GridItem* past = find(shot.events, u"e:c:2"_s);
    QCOMPARE(past->fill, look.fill.mixed(0.55, RGB::black()));
    // The order counts: the text is first faded towards the surface and then made readable on the
    // fill as already mixed with black. Checked against the unmixed fill, it could end up too
    // faint on the one that is drawn.
    QCOMPARE(past->text, look.text.mixed(0.55, surface).readableOn(past->fill, RGB::dimmedRatio));
    QCOMPARE(*past->bar, look.bar.mixed(0.5, surface));
    // Nothing else fades the event here, so its texts need no lower limit on their opacity.
    QCOMPARE(past->inkFloor, 0.0);
}

// Receding behind an edit, a past event takes the stronger of the two fades:
// behind the focus's 0.28 its own look, faded with the others, its texts
// drawn no fainter than keeps them at 2:1.
void SnapshotBuilderTest::pastEventRecedes()
{
    FakeGridInput in = week();
    in.pastBefore = at(3);
    in.calendarInfos = { calendarInfo(u"c"_s, u"#3366cc"_s) };
    in.events = { makeEvent(u"c"_s, u"2"_s, at(1, 11), at(1, 12)) };
    // This flag alone brings the others down to 0.28, with no edit in the input. That is stronger
    // than the fade for past events, so the fill and text below must be the plain look: mixing
    // them as well would fade the event twice.
    in.focusOverlay = true;
    const GridSnapshot shot = build(in, false);
    QCOMPARE(shot.othersAlpha, 0.28);
    const RGB colour = *RGB::fromHex(QStringView(u"#3366cc"));
    const gridlooks::EventLook look = gridlooks::eventLook(colour, colour, false, RGB::white());
    const GridItem* past = find(shot.events, u"e:c:2"_s);
    QVERIFY(past && past->past);
    QCOMPARE(past->fill, look.fill);
    QCOMPARE(past->text, look.text);
    QVERIFY(past->inkFloor > 0.28);
}

void SnapshotBuilderTest::holdsAndCopying()
{
    FakeGridInput in = week();
    in.calendarInfos = { calendarInfo(u"c"_s, u"#3366cc"_s), calendarInfo(u"hold:p1"_s, u"#3366cc"_s) };
    CalendarEvent local = makeEvent(u"c"_s, QString(), at(1, 9), at(1, 10));
    // Without an event id the event can be copied but not edited.
    local.eventId.reset();
    // The hold is tied to its poll through both ids: the calendar id is hold: followed by the
    // poll's id, and the event id is that of the option. If either failed to match, no votes could
    // be found for it.
    CalendarEvent hold = makeEvent(u"hold:p1"_s, u"o1"_s, at(2, 9), at(2, 10), u"Held: Team lunch"_s);
    hold.hold = true;
    Poll poll;
    poll.id = u"p1"_s;
    Poll::Option option;
    option.optionId = u"o1"_s;
    option.start = at(2, 9);
    option.end = at(2, 10);
    // Two yes votes and one maybe must come out as Votes { 2, 1 }.
    option.yes = { u"a"_s, u"b"_s };
    option.maybe = QStringList { u"c"_s };
    poll.options = { option };
    in.polls = { poll };
    in.events = { local, hold };
    const GridSnapshot shot = build(in);
    // The items are told apart by day and not by position or key, as their order is not what is
    // tested and the first event has no id to look up.
    const GridItem& copy = shot.events[0].day == 1 ? shot.events[0] : shot.events[1];
    const GridItem& held = shot.events[0].day == 2 ? shot.events[0] : shot.events[1];
    QVERIFY(copy.copyable);
    QVERIFY(!copy.editable);
    QVERIFY(!held.copyable);
    // The prefix "Held: " is cut from the title, because the look already says it. The fill is a
    // fixed grey, not the calendar's blue.
    QCOMPARE(held.title, u"Team lunch"_s);
    QCOMPARE(held.fill, *RGB::fromHex(QStringView(u"#ececec")));
    QCOMPARE(held.fillAlpha, 1.0);
    QCOMPARE(*held.unconfirmed, (GridItem::Votes { 2, 1 }));
}

void SnapshotBuilderTest::resourceBookingLooks()
{
    FakeGridInput in = week();
    in.bookingsCalendarIds = { u"book"_s };
    Resource room;
    room.id = u"r1"_s;
    room.name = u"Room"_s;
    room.color = u"#3366cc"_s;
    in.events
        = { makeEvent(u"book"_s, u"b1"_s, at(1, 9), at(1, 10)), makeEvent(u"book"_s, u"b2"_s, at(2, 9), at(2, 10)) };
    // Bookings are found by the event's item key, including its e: prefix. The calendar must also
    // be among bookingsCalendarIds, set above.
    in.bookings.insert(u"e:book:b1"_s, EventBooking { room, std::nullopt, BookingState::Confirmed, false });
    in.bookings.insert(u"e:book:b2"_s, EventBooking { room, u"Ann"_s, BookingState::Confirmed, true });
    in.selection = Selection { u"e:book:b1"_s, Selection::Event { in.events[0] }, {} };
    const GridSnapshot shot = build(in);
    const GridItem* confirmed = find(shot.events, u"e:book:b1"_s);
    QCOMPARE(confirmed->title, u"Room"_s);
    // The selected booking is filled with 78 % of the room's colour, the rest being black. Its
    // title is the room's name alone, since no person is given; with one, as for b2, the person
    // comes first.
    QCOMPARE(confirmed->fill, room.rgb()->mixed(0.78, RGB::black()));
    const GridItem* held = find(shot.events, u"e:book:b2"_s);
    QCOMPARE(held->title, u"Ann · Room"_s);
    QCOMPARE(held->fill, RGB::white());
    // Both bookings have the state Confirmed. The last flag of EventBooking is what sets b2 apart
    // and gives it the white fill and dashed frame.
    QVERIFY(held->dashed);
}

void SnapshotBuilderTest::draftBesideStripesWithEditor()
{
    FakeGridInput in = week();
    in.events = { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)) };
    // The draft covers exactly the event's time. If it took part in the cascade the two would
    // share the width, which is what happens without an editor in draftCascadesWithoutEditor.
    in.selection = Selection::draft(at(1, 9), at(1, 10), {});
    in.edit = EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt };
    in.editStructure = structure(u"s1"_s, u"#884422"_s);
    const GridSnapshot shot = build(in);
    const GridItem* draft = find(shot.events, in.selection->key);
    QVERIFY(draft);
    QCOMPARE(draft->z, 50);
    QCOMPARE(draft->rightPts, -GridLayout::chipGap);
    QCOMPARE(draft->title, u"Available"_s);
    QCOMPARE(draft->fill, *RGB::fromHex(QStringView(u"#884422")));
    // The draft stands first in the list as well as at z 50, so code that takes the first item
    // while an editor is open gets the draft.
    QCOMPARE(shot.events.first().key, in.selection->key);
    // The event keeps its full width: the draft takes no part in the cascade.
    QCOMPARE(find(shot.events, u"e:c:1"_s)->right, 1.0);
}

void SnapshotBuilderTest::draftCascadesWithoutEditor()
{
    FakeGridInput in = week();
    in.events = { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)) };
    in.selection = Selection::draft(at(1, 9), at(1, 10), {});
    GridSnapshot shot = build(in);
    const GridItem* draft = find(shot.events, in.selection->key);
    QCOMPARE(draft->title, u"(No title)"_s);
    // The draft and the event overlap fully, so each column is half the day wide.
    QCOMPARE(draft->right - draft->left, 0.5);
    in.draftUnplaced = true;
    QVERIFY(!find(build(in).events, in.selection->key));
    // The flag is cleared before the next step because it would hide the draft by itself. What
    // follows then shows the effect of the all-day flag alone: the draft leaves the timed items
    // and turns up in the all-day band, though its times are still 9:00 to 10:00.
    in.draftUnplaced = false;
    in.draftStartsAllDay = true;
    shot = build(in);
    QVERIFY(!find(shot.events, in.selection->key));
    QVERIFY(find(shot.allDay, in.selection->key));
}

void SnapshotBuilderTest::blocksAndTheirKeys()
{
    FakeGridInput in = week();
    const Structure st = structure(u"st"_s, u"#3366cc"_s);
    // The first listing crosses midnight and gives two blocks. Their keys share the listing's
    // start, and the second adds #1, as for events.
    const StructureLayer l
        = layer(st, { listing(at(1, 22), at(2, 2), u"e1"_s), listing(at(3, 9), at(3, 10), u"e2"_s) });
    in.layers = in.shownLayers = { l };
    in.structures = { st };
    in.overlayOn = true;
    const QString firstKey = u"s:st:e1:"_s + Selection::secondsText(at(1, 22).toMSecsSinceEpoch() / 1000.0);
    const QString secondKey = u"s:st:e2:"_s + Selection::secondsText(at(3, 9).toMSecsSinceEpoch() / 1000.0);
    // The event inside the selection is left empty: the key alone decides which block counts as
    // selected.
    in.selection = Selection { secondKey, Selection::Event {}, {} };
    const GridSnapshot shot = build(in);
    QVERIFY(shot.blocksShown);
    QVERIFY(find(shot.blocks, firstKey));
    QVERIFY(find(shot.blocks, firstKey + u"#1"_s));
    const GridItem* plain = find(shot.blocks, firstKey);
    QCOMPARE(plain->z, 10);
    // White reads on this blue, so the fill is the structure's colour unchanged; lightColoursRead
    // covers a colour where it is not. The bar keeps 75 % of the colour and is darkened with black
    // to stand out from the fill.
    QCOMPARE(plain->fill, *st.rgb());
    QCOMPARE(plain->text, RGB::white());
    QCOMPARE(*plain->bar, st.rgb()->mixed(0.75, RGB::black()));
    const GridItem* selected = find(shot.blocks, secondKey);
    // A selected block lies one step above its neighbours and drops the bar.
    QCOMPARE(selected->z, 11);
    QVERIFY(!selected->bar);
}

void SnapshotBuilderTest::stripeEditBlocks()
{
    FakeGridInput in = week();
    const Structure st = structure(u"s1"_s);
    // The second listing lies within the first, so the two need a sub-lane each, as in
    // editedStructureSubLanes.
    const StructureLayer l = layer(st, { listing(at(1, 9), at(1, 12)), listing(at(1, 10), at(1, 11)) });
    in.layers = in.shownLayers = { l };
    in.edit = EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt };
    in.editStructure = st;
    in.displays.insert(u"s1"_s, StructureDisplay::Stripes);
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.blocks.size(), 2);
    for (const GridItem& block : shot.blocks) {
        QVERIFY(block.stripEdit);
        // The block itself has no fill, and the strip along its side shows the structure's colour
        // in full strength.
        QCOMPARE(block.fillAlpha, 0.0);
        QCOMPARE(*block.bar, *st.rgb());
        QCOMPARE(block.left, 0.0);
        QCOMPARE(block.right, 1.0);
    }
    // Blocks keep the full width of the day and are set apart by their left offset in points. The
    // first leaves room for one lane and the overlapping one for two, and the latter also lies
    // higher.
    QCOMPARE(shot.blocks[0].leftPts, GridLayout::lead(1, true));
    QCOMPARE(shot.blocks[1].leftPts, GridLayout::lead(2, true));
    QCOMPARE(shot.blocks[1].z, 12);
    QVERIFY(shot.containers.isEmpty() && shot.outlines.isEmpty());
}

// A yellow white would not read on (1.9:1): a block's fill of it, a selected
// block's and a draft's are deepened until it does, the bar kept as for the
// colour itself; an edited block's label on its open span is the colour,
// deepened only as far as it takes to read there.
void SnapshotBuilderTest::lightColoursRead()
{
    const RGB yellow = *RGB::fromHex(QStringView(u"#eab308"));
    // Guards the test's own premise. Were the colour or the ratio changed so that white did read
    // on it, the checks below would no longer show any deepening.
    QVERIFY(RGB::contrast(RGB::white(), yellow) < RGB::readableRatio);
    const RGB deep = gridlooks::selectedFill(yellow);
    QVERIFY(RGB::contrast(RGB::white(), deep) >= RGB::readableRatio);
    FakeGridInput in = week();
    const Structure st = structure(u"st"_s, u"#eab308"_s);
    in.layers = in.shownLayers
        = { layer(st, { listing(at(1, 9), at(1, 10), u"e1"_s), listing(at(2, 9), at(2, 10), u"e2"_s) }) };
    in.structures = { st };
    in.overlayOn = true;
    const QString second = u"s:st:e2:"_s + Selection::secondsText(at(2, 9).toMSecsSinceEpoch() / 1000.0);
    in.selection = Selection { second, Selection::Event {}, {} };
    GridSnapshot shot = build(in);
    const GridItem* plain
        = find(shot.blocks, u"s:st:e1:"_s + Selection::secondsText(at(1, 9).toMSecsSinceEpoch() / 1000.0));
    QVERIFY(plain);
    QCOMPARE(plain->fill, deep);
    QCOMPARE(plain->text, RGB::white());
    QCOMPARE(*plain->bar, yellow.mixed(0.75, RGB::black()));
    QCOMPARE(find(shot.blocks, second)->fill, deep);

    // The same structure now goes from being shown to being edited. The draft has no colour of its
    // own and takes the structure's, so it needs the same deepening for its white text.
    in.selection = Selection::draft(at(3, 9), at(3, 10), {});
    in.edit = EditState { u"st"_s, EditView::Structure, std::nullopt, std::nullopt };
    in.editStructure = st;
    shot = build(in);
    const GridItem* draft = find(shot.events, in.selection->key);
    QVERIFY(draft);
    QCOMPARE(draft->fill, deep);
    QCOMPARE(draft->text, RGB::white());
    // The edited block: white would not read on its span (the colour at 72 %).
    const RGB span = yellow.mixed(0.72, RGB::white());
    const GridItem& edited = shot.blocks.first();
    QVERIFY(edited.labelAbove);
    QCOMPARE(edited.text, yellow.readableOn(span, RGB::readableRatio));
    QVERIFY(RGB::contrast(edited.text, span) >= RGB::readableRatio);
    // The upper bound matters as much as the lower: a label turned black would read too, but would
    // no longer show the structure's colour.
    QVERIFY(RGB::contrast(edited.text, span) < RGB::readableRatio + 0.1);

    in.draftStartsAllDay = true;
    in.selection = Selection::draft(at(3), at(4), {});
    const AllDayItem* allDay = find(build(in).allDay, in.selection->key);
    QVERIFY(allDay);
    QCOMPARE(allDay->fill, deep);
}

void SnapshotBuilderTest::containersAndMarquees()
{
    FakeGridInput in = week();
    Structure marquee = structure(u"m"_s);
    marquee.status = u"paused"_s;
    // One listing from 9 to 12 with two open spans inside gives one container and two outlines.
    // The paused status is what makes those outlines marquees.
    const StructureLayer m = layer(
        marquee, { listing(at(1, 9), at(1, 12)) }, { Span { at(1, 9), at(1, 10) }, Span { at(1, 11), at(1, 12) } });
    const StructureLayer s = layer(structure(u"s"_s), { listing(at(1, 9), at(1, 12)) });
    Structure people = structure(u"people:both"_s, u"#ff0000"_s);
    const StructureLayer p = layer(people, { listing(at(2, 9), at(2, 10)) }, { Span { at(2, 9), at(2, 10) } });
    in.layers = in.shownLayers = { m, s, p };
    // A structure displayed as stripes must make no container. This also leaves m alone on day 1,
    // so its container can have the full width from 0 to 1.
    in.displays.insert(u"s"_s, StructureDisplay::Stripes);
    const GridSnapshot shot = build(in);
    QVERIFY(!shot.blocksShown);
    const QString start = Selection::secondsText(at(1, 9).toMSecsSinceEpoch() / 1000.0);
    const QString end = Selection::secondsText(at(1, 12).toMSecsSinceEpoch() / 1000.0);
    // The key holds the structure, the start and end of the listing and the day. The end is part
    // of it so that two listings starting together stay apart, which keysStayUnique checks.
    const GridContainer* container = find(shot.containers, u"c:m:"_s + start + u':' + end + u":1"_s);
    QVERIFY(container);
    QVERIFY(std::none_of(shot.containers.cbegin(), shot.containers.cend(),
        [](const GridContainer& c) { return c.structureId == u"s"_s; }));
    QList<const GridOutline*> outlines;
    for (const GridOutline& outline : shot.outlines)
        if (outline.structureId == u"m"_s)
            outlines.append(&outline);
    QCOMPARE(outlines.size(), 2);
    for (const GridOutline* outline : outlines) {
        QVERIFY(outline->marquee);
        QCOMPARE(outline->alpha, 0.5);
        QCOMPARE(outline->rightPts, -GridLayout::chipGap);
    }
    QCOMPARE(container->left, 0.0);
    QCOMPARE(container->right, 1.0);
    // In the light scheme the people layer draws its frames in the scale's grey.
    QCOMPARE(find(shot.outlines,
                 u"o:people:both:"_s + Selection::secondsText(at(2, 9).toMSecsSinceEpoch() / 1000.0) + u':'
                     + Selection::secondsText(at(2, 10).toMSecsSinceEpoch() / 1000.0) + u":2"_s)
                 ->color,
        Theme::gray()[6]);
    // Marquees on the grid are enough to dim the other items to 0.65, without an edit or a peek.
    QCOMPARE(shot.othersAlpha, 0.65);
}

void SnapshotBuilderTest::resourceMarqueesDimOthers()
{
    FakeGridInput in = week();
    in.events = { makeEvent(u"c"_s, u"1"_s, at(1, 9), at(1, 10)), makeEvent(u"c"_s, u"2"_s, at(1, 10), at(1, 11)),
        makeEvent(u"c"_s, u"3"_s, at(2, 9), at(2, 10)) };
    Resource room;
    room.id = u"r1"_s;
    // The booking runs from 9:30 to 10:00. It overlaps the 9–10 event, which gets a border to
    // stand out behind the marquee; the one starting at 10:00 merely touches it and the third is
    // on another day.
    in.marqueeBookings = { BookedEvent { makeEvent(u"book"_s, u"b1"_s, at(1, 9, 30), at(1, 10)),
        EventBooking { room, std::nullopt, BookingState::Confirmed, false } } };
    GridSnapshot shot = build(in);
    const GridOutline* marquee = find(shot.outlines, u"bm:book:b1:1"_s);
    QVERIFY(marquee);
    // The room has no colour set, so the default one for structures is used.
    QCOMPARE(marquee->color, Theme::structureDefault());
    QCOMPARE(marquee->alpha, 0.6);
    QCOMPARE(marquee->structureId, u"bookings:r1"_s);
    QCOMPARE(shot.othersAlpha, 0.65);
    QVERIFY(find(shot.events, u"e:c:1"_s)->border);
    QVERIFY(!find(shot.events, u"e:c:2"_s)->border); // touches the marquee's end only
    QVERIFY(!find(shot.events, u"e:c:3"_s)->border);
    // An opacity set lower than the marquees' own 0.65 comes through unchanged.
    in.othersOpacity = 0.28;
    shot = build(in);
    QCOMPARE(shot.othersAlpha, 0.28);
}

void SnapshotBuilderTest::marksTuckUnder()
{
    const FakeGridInput in = week();
    const auto reader = in.reader();
    // The layout is called directly, without a snapshot, so that overlapping marks can be tried
    // without setting up a page or poll.
    SnapshotBuilder builder(reader, false, settings());
    using Mark = SnapshotBuilder::Mark;
    QList<GridItem> items
        = builder.layoutMarks({ Mark { u"a"_s, at(1, 9), at(1, 12) }, Mark { u"b"_s, at(1, 9, 30), at(1, 10) },
                                  Mark { u"c"_s, at(1, 11), at(1, 11, 30) } },
            RGB { 0, 0, 1 }, false, false);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].z, 1);
    // A mark's tuckUnder is the minute at which the next one starts to cover it: 9:30, or 570. The
    // under value of the later marks is their distance from the start of the first: 30 minutes for
    // b and 120 for c, which is measured from a although b lies between them.
    QCOMPARE(*items[0].tuckUnder, 570.0);
    QCOMPARE(items[1].under, 30.0);
    QCOMPARE(items[2].under, 120.0);
    QCOMPARE(items[0].title, clock(at(1, 9)) + u" – "_s + clock(at(1, 12)));
    QCOMPARE(items[0].time, QString());
    QVERIFY(!items[0].radio);

    items = builder.layoutMarks(
        { Mark { u"a"_s, at(1, 9), at(1, 10) }, Mark { u"b"_s, at(1, 10), at(1, 11), false, true } }, RGB { 0, 0, 1 },
        true, false);
    // Marks that only touch are stacked as well: a ends where b starts, at 600, and b still lies
    // 60 minutes under a's start. This differs from listings and event borders, where touching is
    // no overlap.
    QCOMPARE(*items[0].tuckUnder, 600.0);
    QCOMPARE(items[1].under, 60.0);
    QCOMPARE(*items[0].radio, false);
    // With the first flag of the call set, marks get a radio button, and its state follows the
    // last field of the Mark. Without that flag, as in the first call, radio holds no value at
    // all.
    QCOMPARE(*items[1].radio, true);
}

void SnapshotBuilderTest::pageSlotMarks()
{
    FakeGridInput in = week();
    const Structure st = structure(u"s1"_s);
    in.edit = EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt };
    in.editStructure = st;
    AdminPage page;
    page.off = true;
    in.editPage = page;
    // The first slot starts 750 ms after 9:00. Keys use whole seconds, cut off and not rounded, so
    // the mark still has the key made from 9:00 and is found as selected.
    in.pageSlots = { Span { at(1, 9).addMSecs(750), at(1, 10) }, Span { at(1, 11), at(1, 12) } };
    const QString key = u"slot-"_s + QString::number(at(1, 9).toSecsSinceEpoch());
    in.selectedOptions = { key };
    GridSnapshot shot = build(in);
    QCOMPARE(shot.marks.size(), 2);
    const GridItem* selected = find(shot.marks, key);
    QVERIFY(selected);
    QCOMPARE(selected->fillAlpha, 1.0);
    QCOMPARE(selected->cardStyle->stripAlpha, 0.3); // an off page gives cards that are not on
    // No stripes lie on that day, so the lead is for zero lanes and the card starts just after it,
    // one card gap in.
    QCOMPARE(selected->leftPts, GridLayout::cardGap + GridLayout::lead(0, true));
    // The slots stay in the input throughout. They are drawn only for a page that is open: leaving
    // out the page id hides them, and so does moving to the Structure view afterwards.
    in.edit->pageId.reset();
    QVERIFY(build(in).marks.isEmpty());
    in.edit->view = EditView::Structure;
    QVERIFY(build(in).marks.isEmpty());
}

void SnapshotBuilderTest::pollMarks_data()
{
    // The column types must match those named in QFETCH exactly, optionals included, as Qt Test
    // compares them when the test runs and not at compile time.
    QTest::addColumn<QString>("status");
    QTest::addColumn<std::optional<QString>>("lengthMode");
    QTest::addColumn<std::optional<Length>>("length");
    QTest::addColumn<std::optional<qint64>>("custom");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("free");
    QTest::addColumn<int>("minutes");
    const std::optional<QString> none;
    QTest::newRow("open, 30 minutes") << u"open"_s << none << std::optional(Length::ofMinutes(30))
                                      << std::optional<qint64>() << true << false << 30;
    // A whole length has no minutes of its own and takes those of the option: 9:00 to 10:00 gives
    // 60.
    QTest::newRow("whole length") << u"open"_s << std::optional(u"page"_s) << std::optional(Length::whole())
                                  << std::optional<qint64>() << true << false << 60;
    // In free mode the length comes from the custom minutes, as no length is set. The row also
    // uses the status booked, for which the marks may no longer be edited.
    QTest::newRow("free") << u"booked"_s << std::optional(u"free"_s) << std::optional<Length>()
                          << std::optional<qint64>(45) << false << true << 45;
}

void SnapshotBuilderTest::pollMarks()
{
    QFETCH(QString, status);
    QFETCH(std::optional<QString>, lengthMode);
    QFETCH(std::optional<Length>, length);
    QFETCH(std::optional<qint64>, custom);
    QFETCH(bool, editable);
    QFETCH(bool, free);
    QFETCH(int, minutes);
    FakeGridInput in = week();
    // Noon of day 1 lies between the two options, so o1 is past and o2 still to come. A past
    // option gets the weaker strip even while the poll is open.
    in.now = at(1, 12);
    Poll poll;
    poll.id = u"p1"_s;
    poll.status = status;
    poll.lengthMode = lengthMode;
    poll.length = length;
    poll.customMinutes = custom;
    // The fields are filled by position: id, start and end, with the rest left empty. A field
    // added or moved in Poll::Option must be followed here.
    Poll::Option past { u"o1"_s, at(1, 9), at(1, 10), {}, {}, {}, {}, {}, {}, {} };
    Poll::Option later { u"o2"_s, at(2, 9), at(2, 10), {}, {}, {}, {}, {}, {}, {} };
    poll.options = { past, later };
    in.edit = EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s };
    in.editStructure = structure(u"s1"_s);
    in.editPoll = poll;
    // The option itself still says day 2. The dropped span takes its place in the picture, so the
    // mark stays where it was dragged although the poll has not changed.
    in.dropped.insert(u"o2"_s, Span { at(3, 9), at(3, 10) });
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.marksEditable, editable);
    QCOMPARE(shot.marksClickable, editable);
    QCOMPARE(shot.markFreeLength, free);
    QCOMPARE(shot.markMinutes, minutes);
    QVERIFY(!shot.selecting);
    QCOMPARE(shot.marks.size(), 2);
    QCOMPARE(find(shot.marks, u"o1"_s)->cardStyle->stripAlpha, 0.3); // past: not on
    QCOMPARE(find(shot.marks, u"o2"_s)->day, 3); // shown where it was dragged
    QCOMPARE(find(shot.marks, u"o2"_s)->resizable, editable);
}

void SnapshotBuilderTest::quickDraftPollLooksLikeEvents()
{
    FakeGridInput in = week();
    Poll poll;
    poll.id = u"draft"_s;
    poll.kind = u"quick"_s;
    poll.status = u"draft"_s;
    poll.options = { Poll::Option { u"o1"_s, at(1, 9), at(1, 10), {}, {}, {}, {}, {}, {}, {} } };
    in.edit = EditState { u"s1"_s, EditView::Poll, std::nullopt, u"draft"_s };
    in.editPoll = poll;
    in.pollDraftQuick = true;
    // The poll has no title yet, so its marks show the name it is about to get. The colour is
    // looked up by the poll's id, which is the word draft here.
    in.nextPollName = u"Poll 3"_s;
    in.quickPollColors.insert(u"draft"_s, RGB { 0, 0.5, 0 });
    const GridSnapshot shot = build(in);
    QVERIFY(shot.quickPoll && shot.marksEditable);
    QCOMPARE(shot.marks.size(), 1);
    const GridItem& mark = shot.marks.first();
    // The marks can be edited but not resized, unlike those of the open polls in pollMarks.
    QVERIFY(mark.eventLook && !mark.card && !mark.resizable);
    QCOMPARE(mark.title, u"Poll 3"_s);
    QCOMPARE(mark.fill, gridlooks::eventLook(RGB { 0, 0.5, 0 }, std::nullopt, false, RGB::white()).fill);
}

void SnapshotBuilderTest::allDayLanes()
{
    FakeGridInput in = week();
    // The days are given as first and last, both included, while an event's end is exclusive.
    // Hence the end at midnight of the day after the last.
    auto allDay = [](const QString& id, int first, int last) {
        CalendarEvent result = makeEvent(u"c"_s, id, at(first), at(last + 1));
        result.allDay = true;
        return result;
    };
    CalendarEvent before = allDay(u"x"_s, -3, 0);
    // The events are listed out of order on purpose. Bars are placed by start and, among equal
    // starts, longest first: x from day -3 takes lane 0, a takes 1 and b takes 2. On day 3 x is
    // long over, so c gets lane 0 again.
    in.events = { allDay(u"c"_s, 3, 3), allDay(u"b"_s, 0, 0), allDay(u"a"_s, 0, 2), before };
    // The kept length is in seconds, so 5400 gives 90 minutes when the bar is made a timed event.
    // Without an entry, as for b, it is 60.
    in.keptLengths.insert(u"a"_s, 5400);
    const GridSnapshot shot = build(in);
    QCOMPARE(find(shot.allDay, u"d:c:x"_s)->lane, 0);
    // The bar keeps its true first day although that lies before the week; it is not cut at day 0.
    QCOMPARE(find(shot.allDay, u"d:c:x"_s)->first, -3);
    QCOMPARE(find(shot.allDay, u"d:c:a"_s)->lane, 1);
    QCOMPARE(find(shot.allDay, u"d:c:b"_s)->lane, 2);
    QCOMPARE(find(shot.allDay, u"d:c:c"_s)->lane, 0);
    QCOMPARE(find(shot.allDay, u"d:c:a"_s)->timedMinutes, 90.0);
    QCOMPARE(find(shot.allDay, u"d:c:b"_s)->timedMinutes, 60.0);
    // The count for a day is its highest lane plus one, not its number of bars. Day 1 has just a,
    // but in lane 1, so it needs room for two. Days outside the week have no entry.
    QCOMPARE(shot.allDayDayLanes, (QHash<int, int> { { 0, 3 }, { 1, 2 }, { 2, 2 }, { 3, 1 } }));
    QVERIFY(shot.events.isEmpty());

    // A bar starting on the day the lane's last bar ends takes the next lane.
    in.events = { allDay(u"a"_s, 0, 2), allDay(u"b"_s, 2, 3) };
    QCOMPARE(find(build(in).allDay, u"d:c:b"_s)->lane, 1);
}

void SnapshotBuilderTest::allDayDraftLiesAbove()
{
    FakeGridInput in = week();
    auto allDay = [](const QString& id, int first, int last) {
        CalendarEvent result = makeEvent(u"c"_s, id, at(first), at(last + 1));
        result.allDay = true;
        return result;
    };
    in.events = { allDay(u"a"_s, 1, 2), allDay(u"b"_s, 1, 1) };
    // The draft covers days 1 and 2. By length it would come before the one-day b and push that up
    // a lane; instead it is placed after the events, in lane 2, so that they do not move while it
    // is drawn.
    in.selection = Selection::draft(at(1), at(3), {});
    in.draftStartsAllDay = true;
    const GridSnapshot shot = build(in);
    const AllDayItem* draft = find(shot.allDay, in.selection->key);
    QVERIFY(draft);
    QCOMPARE(draft->lane, 2);
    QCOMPARE(draft->first, 1);
    QCOMPARE(draft->last, 2);
    QCOMPARE(draft->event.title, u"(No title)"_s);
    QCOMPARE(shot.allDayDayLanes.value(1), 3);
    // On day 2 there are two bars, a in lane 0 and the draft in lane 2. The empty lane between
    // them counts, which makes three.
    QCOMPARE(shot.allDayDayLanes.value(2), 3);
}

void SnapshotBuilderTest::editedPollCards()
{
    FakeGridInput in = week();
    const Structure st = structure(u"s1"_s, u"#3366cc"_s);
    Poll poll;
    poll.id = u"p1"_s;
    poll.status = u"open"_s;
    poll.options = { Poll::Option { u"o1"_s, at(1, 9), at(1, 10), {}, {}, {}, {}, {}, {}, {} } };
    in.edit = EditState { u"s1"_s, EditView::Poll, std::nullopt, u"p1"_s };
    in.editStructure = st;
    in.editPoll = poll;
    in.selectedOptions = { u"o1"_s };
    // Both a range and a cursor are set here, yet neither may show in the snapshot: a poll open
    // for editing takes their place.
    in.editRanges = { PickedRange { at(1, 9), at(1, 10), false } };
    in.editCursor = at(1, 9);
    const GridSnapshot shot = build(in);
    QVERIFY(shot.blurOthers && shot.othersInert);
    QCOMPARE(shot.othersAlpha, 0.28);
    QVERIFY(shot.ranges.isEmpty() && !shot.cursor);
    QCOMPARE(shot.marks.size(), 1);
    QCOMPARE(*shot.marks[0].radio, true);
    QCOMPARE(shot.marks[0].fill, gridlooks::card(*st.rgb(), false, true, true, RGB::white()).fill);
    // The run comes from the poll's option, with 9:00 as minute 540.
    QCOMPARE(shot.fitRuns.size(), 1);
    QCOMPARE(shot.fitRuns[0].from, 540.0);
}

void SnapshotBuilderTest::peekedPageWithRanges()
{
    FakeGridInput in = week();
    Structure manual = structure(u"s1"_s);
    manual.mode = u"manual"_s;
    manual.status = u"paused"_s;
    in.structures = { manual };
    const StructureLayer own = layer(manual, { listing(at(1, 8), at(1, 13)) }, { Span { at(1, 8), at(1, 9) } });
    const StructureLayer other
        = layer(structure(u"s2"_s), { listing(at(1, 8), at(1, 13)) }, { Span { at(1, 8), at(1, 9) } });
    in.layers = in.shownLayers = { own, other };
    // Of the three slots, the first two lie within the picked range of 9:00 to 11:00 and the one
    // at 14:00 does not. While the range panel is shown, marks outside the ranges are left out.
    in.peekPreview = PeekPreview::page(u"s1"_s, u"meet"_s,
        { Span { at(1, 9), at(1, 9, 30) }, Span { at(1, 10), at(1, 10, 30) }, Span { at(1, 14), at(1, 14, 30) } });
    in.rangePanelShown = true;
    in.editRanges = { PickedRange { at(1, 9), at(1, 11), false } };
    const GridSnapshot shot = build(in);
    QVERIFY(shot.rangeTimeHidden);
    QCOMPARE(shot.marks.size(), 2);
    QCOMPARE(shot.marks[0].key, u"peek-0"_s);
    QCOMPARE(shot.ranges.size(), 1);
    // The peek leaves only its own structure on the grid, so s2 gives no outlines, and those of s1
    // may use the full width. A loop over nothing would pass as well, which is why the list is
    // checked to be non-empty afterwards.
    for (const GridOutline& outline : shot.outlines) {
        QCOMPARE(outline.structureId, u"s1"_s);
        QCOMPARE(outline.alpha, 1.0); // 0.5 made stronger
        QCOMPARE(outline.leftPts, 0.0);
        QCOMPARE(outline.right, 1.0);
    }
    QVERIFY(!shot.outlines.isEmpty());

    // With the panel gone the ranges no longer count, even though they are still in the input, and
    // the slot at 14:00 comes back.
    in.rangePanelShown = false;
    const GridSnapshot hidden = build(in);
    QVERIFY(hidden.ranges.isEmpty());
    QCOMPARE(hidden.marks.size(), 3);
}

void SnapshotBuilderTest::peekPillsHidden()
{
    FakeGridInput in = week();
    in.structures = { structure(u"s1"_s) };
    in.peekPreview = PeekPreview::page(u"s1"_s, u"meet"_s, { Span { at(1, 9), at(1, 9, 30) } });
    // A peek like this one gives marks in peekedPageWithRanges, so their absence here comes from
    // this flag.
    in.peekPillsHidden = true;
    QVERIFY(build(in).marks.isEmpty());
}

void SnapshotBuilderTest::ownBookingRuns()
{
    FakeGridInput in = week();
    const Structure st = structure(u"s1"_s);
    in.structures = { st };
    const StructureLayer l = layer(st, { listing(at(1, 9), at(1, 12)) });
    const StructureLayer other = layer(structure(u"s2"_s), { listing(at(1, 9), at(1, 12)) });
    in.layers = in.shownLayers = { l, other };
    in.defaultDisplay = StructureDisplay::Stripes;
    OwnBooking own;
    own.structureId = u"s1"_s;
    // On day 1 the first two slots adjoin and join into one run from 540 to 600, while the one at
    // 11:00 stands apart. On day 2 the slots overlap and give a single run from 540 to 660. A run
    // keeps the start of each of its slots, doubles included, and the length of one slot.
    own.slots = { Span { at(1, 9), at(1, 9, 30) }, Span { at(1, 9, 30), at(1, 10) }, Span { at(1, 11), at(1, 11, 30) },
        Span { at(2, 9), at(2, 10) }, Span { at(2, 9, 30), at(2, 10, 30) }, Span { at(2, 10), at(2, 11) },
        Span { at(2, 10), at(2, 11) } };
    own.chosen = Span { at(2, 9, 30), at(2, 10, 30) };
    in.ownBooking = own;
    const GridSnapshot shot = build(in);
    QVERIFY(shot.booking && shot.blurOthers && shot.othersInert);
    QCOMPARE(shot.othersAlpha, 0.28);
    QVERIFY(std::all_of(
        shot.stripes.cbegin(), shot.stripes.cend(), [](const GridStripe& s) { return s.structureId == u"s1"_s; }));
    // The check before this one also holds for an empty list, so the stripes of s1 must be shown
    // to exist.
    QVERIFY(!shot.stripes.isEmpty());
    QCOMPARE(shot.bookingRuns.size(), 3);
    QCOMPARE(shot.bookingRuns[0].from, 540.0);
    QCOMPARE(shot.bookingRuns[0].to, 600.0);
    QCOMPARE(shot.bookingRuns[0].starts, (QList<double> { 540, 570 }));
    QCOMPARE(shot.bookingRuns[0].length, 30.0);
    QCOMPARE(shot.bookingRuns[1].starts, QList<double> { 660 });
    QCOMPARE(shot.bookingRuns[2].from, 540.0);
    QCOMPARE(shot.bookingRuns[2].to, 660.0);
    QCOMPARE(shot.bookingRuns[2].starts, (QList<double> { 540, 570, 600, 600 }));
    QCOMPARE(shot.bookingRuns[2].length, 60.0);
    QCOMPARE(shot.bookingPick->day, 2);
    QCOMPARE(shot.bookingPick->from, 570.0);
    // A mark's key is made of the day and the start minute. Equal slots therefore share a key and
    // must give one mark: two on day 1's first run, one at 11:00 and three on day 2.
    QVERIFY(find(shot.marks, u"book:2:540"_s));
    QCOMPARE(shot.marks.size(), 6); // the two slots at 10:00 on day 2 give one mark
    QVERIFY(shot.fitRuns.isEmpty());
}

void SnapshotBuilderTest::pollPeekHolds()
{
    FakeGridInput in = week();
    // At noon of day 1 the second option is over and is drawn at 0.45, while the one starting at
    // 22:00 the same day keeps full strength.
    in.now = at(1, 12);
    Poll poll;
    poll.id = u"p1"_s;
    poll.title = u"Sync"_s;
    // No structure has this id. The holds must still be drawn, since a poll can be peeked at
    // without its booking type being there.
    poll.bookingType.id = u"gone"_s;
    poll.options = { Poll::Option { u"o1"_s, at(1, 22), at(2, 1), {}, {}, {}, {}, {}, {}, {} },
        Poll::Option { u"o2"_s, at(1, 9), at(1, 10), {}, {}, {}, {}, {}, {}, {} } };
    in.polls = { poll };
    in.peekPreview = PeekPreview::poll(u"p1"_s);
    const GridSnapshot shot = build(in);
    QVERIFY(find(shot.marks, u"peek-hold:o1"_s));
    QVERIFY(find(shot.marks, u"peek-hold:o1#1"_s));
    QCOMPARE(find(shot.marks, u"peek-hold:o2"_s)->alpha, 0.45);
    QCOMPARE(find(shot.marks, u"peek-hold:o1"_s)->alpha, 1.0);
    // Peeked holds lie one step above the overlay's bookings, which have z 40.
    QCOMPARE(find(shot.marks, u"peek-hold:o2"_s)->z, 41);
    QCOMPARE(shot.othersAlpha, 0.28);
}

void SnapshotBuilderTest::bookingItems()
{
    FakeGridInput in = week();
    Resource room;
    room.id = u"r1"_s;
    room.name = u"Room"_s;
    Resource van;
    van.id = u"r2"_s;
    CalendarEvent allDay = makeEvent(u"book"_s, u"b3"_s, at(1), at(2));
    allDay.allDay = true;
    // Of three bookings only b1 gives marks, one for each side of midnight. The van's is asked for
    // as a marquee and the all-day one has no place among the hours.
    in.overlayBookings = { BookedEvent { makeEvent(u"book"_s, u"b1"_s, at(1, 22), at(2, 1)), { room } },
        BookedEvent { makeEvent(u"book"_s, u"b2"_s, at(1, 9), at(1, 10)), { van } }, BookedEvent { allDay, { room } } };
    in.bookingsAsMarquee = { u"r2"_s };
    in.selection = Selection { u"bk:book:b1"_s, Selection::Event {}, {} };
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.marks.size(), 2);
    QVERIFY(find(shot.marks, u"bk:book:b1"_s)->selected);
    // Selection goes by booking and not by piece: the selection names the plain key, and the part
    // after midnight must be lit with it.
    QVERIFY(find(shot.marks, u"bk:book:b1#1"_s)->selected);
    QCOMPARE(find(shot.marks, u"bk:book:b1"_s)->z, 40);
    QCOMPARE(find(shot.marks, u"bk:book:b1"_s)->title, u"Room"_s);
}

void SnapshotBuilderTest::fitRuns()
{
    FakeGridInput in = week();
    QVERIFY(build(in).fitRuns.isEmpty());
    // The second listing crosses midnight, so two listings give three runs, the last one on day 3.
    const StructureLayer l = layer(structure(u"s1"_s), { listing(at(1, 9), at(1, 10)), listing(at(2, 22), at(3, 1)) });
    in.layers = { l };
    in.overlayStructures = QSet<QString> { u"s1"_s };
    const GridSnapshot shot = build(in);
    QCOMPARE(shot.fitRuns.size(), 3);
    QCOMPARE(shot.fitRuns[2].day, 3);
    // These runs only say where something may fit. Unlike the runs of a booking, they have no
    // fixed starts and no slot length.
    QVERIFY(shot.fitRuns[0].starts.isEmpty());
    QCOMPARE(shot.fitRuns[0].length, 0.0);
}

void SnapshotBuilderTest::keysStayUnique()
{
    FakeGridInput in = week();
    // With the epoch as day 0, the seconds in the keys are small enough to be written out below.
    in.anchor = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    in.loadedDays = { 0, 7 };
    in.overlayOn = true;
    // "e1" at 86400 s and "e18" at 6400 s once made the same block key.
    const StructureLayer st = layer(structure(u"st"_s),
        { listing(
              QDateTime::fromSecsSinceEpoch(86400, Qt::UTC), QDateTime::fromSecsSinceEpoch(90000, Qt::UTC), u"e1"_s),
            listing(QDateTime::fromSecsSinceEpoch(6400, Qt::UTC), QDateTime::fromSecsSinceEpoch(8000, Qt::UTC),
                u"e18"_s) });
    in.layers = in.shownLayers = { st };
    GridSnapshot shot = SnapshotBuilder::snapshot(in.reader(), false, settings());
    // Joined without a separator, e1 with 86400 and e18 with 6400 both read e186400. The colon
    // between id and start keeps them apart.
    QVERIFY(find(shot.blocks, u"s:st:e1:86400.0"_s));
    QVERIFY(find(shot.blocks, u"s:st:e18:6400.0"_s));

    // Two listings starting together give containers and outlines of their own.
    in = week();
    Structure paused = structure(u"m"_s);
    paused.status = u"paused"_s;
    // Both listings start at 9:00 and end at different times, so it is the end within the key that
    // tells them apart.
    in.layers = in.shownLayers = { layer(paused, { listing(at(1, 9), at(1, 10)), listing(at(1, 9), at(1, 11)) }) };
    shot = build(in);
    QCOMPARE(shot.containers.size(), 2);
    QVERIFY(shot.containers[0].key != shot.containers[1].key);
    QCOMPARE(shot.outlines.size(), 2);
    QVERIFY(shot.outlines[0].key != shot.outlines[1].key);

    // An all-day event listed twice gets an occurrence suffix on its second bar.
    in = week();
    CalendarEvent allDay = makeEvent(u"c"_s, u"1"_s, at(1), at(2));
    allDay.allDay = true;
    // The two events are the same down to their start, so a start suffix like that of timed events
    // could not separate them. The second bar is numbered instead, counting from ~2.
    in.events = { allDay, allDay };
    shot = build(in);
    QCOMPARE(shot.allDay.size(), 2);
    QCOMPARE(shot.allDay[0].key, u"d:c:1"_s);
    QCOMPARE(shot.allDay[1].key, u"d:c:1~2"_s);
}

void SnapshotBuilderTest::longEventShowsOnEveryDay()
{
    FakeGridInput in = week();
    // The start lies far outside the loaded week. The event must still be found and cut into
    // pieces for the days 0 to 3 it reaches.
    in.events = { makeEvent(u"c"_s, u"long"_s, at(-70, 9), at(3, 12)) };
    const GridSnapshot shot = build(in);
    QList<int> days;
    // Pieces before the week are left out of the list, and the rest is sorted because the order of
    // the items is not what is tested.
    for (const GridItem& item : shot.events)
        if (item.day >= 0)
            days.append(item.day);
    std::sort(days.begin(), days.end());
    QCOMPARE(days, (QList<int> { 0, 1, 2, 3 }));
    // The suffix counts from the event's own first day and not from the week's: day 0 is 70 days
    // after day -70, and day 3 is 73. A piece thus keeps its key whichever week is shown.
    QVERIFY(find(shot.events, u"e:c:long#70"_s));
    QVERIFY(find(shot.events, u"e:c:long#73"_s));
}

// The class with Q_OBJECT is declared in this source and not in a header, so the code moc makes
// for it has to be included below, after the class is complete. Without it the meta-object would
// be missing when linking.
TOLVA_TEST_GUILESS_MAIN(SnapshotBuilderTest)
#include "tst_SnapshotBuilder.moc"
