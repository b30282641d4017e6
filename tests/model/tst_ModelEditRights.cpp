/*
 * Checks what a CalendarModel allows: drawing on the grid, picking a time with a click, editing an
 * event or structure, resolving a listing to an event, and picking days or ranges. For the rights
 * tests, a Setup value in the data row is turned into model state by apply(), and the answers of
 * gridDrafts() are compared with the row's expected values. The listing and range tests build
 * their state directly on the model. Every test body constructs its own CalendarModel, so no state
 * carries over between rows or tests.
 */
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/EditCursorSection.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/PickedRangesSection.h"

#include "model/CalendarsSection.h"
#include "model/OverlaySection.h"
#include "model/PollsSection.h"

namespace {

// Fixes the year and month, so tests only vary day and hour. Hour 0 gives the midnight that the
// whole-day range tests expect as a boundary.
QDateTime modelEditRightsAt(int day, int hour)
{
    return ModelEnvironment::local(2026, 12, day, hour);
}

// The booking type id is fixed to s1, the id of the one structure that apply() loads and that its
// poll edits name, so poll, structure and edit state agree. Only id and status vary between rows.
Poll pollOf(const QString& id, const QString& status)
{
    Poll poll;
    poll.id = id;
    poll.status = status;
    poll.bookingType.id = u"s1"_s;
    return poll;
}

Overview overviewWith(const QList<Structure>& sites)
{
    Overview overview;
    overview.sites = sites;
    return overview;
}

/// What a test row sets up around the rights.
enum class Setup {
    Nothing,
    ShiftHeld,
    Latched,
    EyePinned,
    OwnBooking,
    StructureEdited,
    UnknownStructureEdited,
    PageEdited,
    OpenPoll,
    ClosedPoll,
    PollDraft,
    UnknownPoll,
    StructurePicked,
};

// Loads the same base for every setup before changing anything: structure s1, an open poll q1 and
// a booked poll q2. Ids outside this base, such as gone and q9, therefore stand for things the
// model has not loaded.
void apply(CalendarModel& model, Setup setup)
{
    model.setOverview(overviewWith({ structureOf(u"s1"_s) }));
    model.polls().setPolls({ pollOf(u"q1"_s, u"open"_s), pollOf(u"q2"_s, u"booked"_s) });
    // Opens a poll of s1 in the edit column. The page id stays empty because the fourth field
    // carries the poll id; the Page setup fills the third field instead.
    const auto editPoll = [&](const QString& id) {
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, id });
    };
    switch (setup) {
    case Setup::Nothing:
        break;
    case Setup::ShiftHeld:
        model.overlay().setShiftHeld(true);
        break;
    case Setup::Latched:
        model.overlay().setOverlayLatched(true);
        break;
    case Setup::EyePinned:
        // Held is a separate state from the shift key and the latch above. The expected rows tell
        // them apart: canDrawUnheld stays true for those two but is false here.
        model.overlay().setOverlayHeld(true);
        break;
    case Setup::OwnBooking:
        model.editState().setOwnBooking(OwnBooking { u"s1"_s, AdminPage(), Length(), {}, std::nullopt, std::nullopt });
        break;
    case Setup::StructureEdited:
        model.editState().assignEdit(EditState { u"s1"_s });
        break;
    case Setup::UnknownStructureEdited:
        // No loaded structure has this id, so the edit state points at nothing. The rows expect
        // drawing to be refused, unlike for s1.
        model.editState().assignEdit(EditState { u"gone"_s });
        break;
    case Setup::PageEdited:
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt });
        break;
    case Setup::OpenPoll:
        editPoll(u"q1"_s);
        break;
    case Setup::ClosedPoll:
        editPoll(u"q2"_s);
        break;
    case Setup::PollDraft: {
        // The draft is stored apart from the poll list and found by its reserved id. The stored
        // poll and the edit state must both use EditState::draftPoll(), or the edit would name a
        // poll the model does not have, as with q9.
        Poll draft = pollOf(EditState::draftPoll(), u"draft"_s);
        model.polls().setPollDraft(draft);
        editPoll(EditState::draftPoll());
        break;
    }
    case Setup::UnknownPoll:
        editPoll(u"q9"_s);
        break;
    case Setup::StructurePicked:
        // Makes s1 the active structure without opening an edit. Drawing stays allowed, but a
        // click no longer picks a time.
        model.editState().setActiveStructure(u"s1"_s);
        break;
    }
}

} // namespace

// Lets QTest::addColumn and QFETCH carry Setup values through the meta-type system. The macro
// specializes a template, so it has to stand at global scope, after the enum and outside the
// namespace.
Q_DECLARE_METATYPE(Setup)

class TestModelEditRights : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:

    // ---- Drawing rights ----

    // Drawing follows the edit column and the overlay's keys; a click picks a
    // time only with nothing edited and no availability picked.
    void drawingRights_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("canDraw");
        QTest::addColumn<bool>("clickPicksTime");
        // Differs from canDraw in three rows: shift held, overlay latched and own booking. There
        // canDraw is false while this stays true; in the other rows the two agree.
        QTest::addColumn<bool>("canDrawUnheld");
        QTest::newRow("nothing") << Setup::Nothing << true << true << true;
        QTest::newRow("shift held") << Setup::ShiftHeld << false << false << true;
        QTest::newRow("overlay latched") << Setup::Latched << false << false << true;
        QTest::newRow("eye pinned") << Setup::EyePinned << false << false << false;
        QTest::newRow("own booking") << Setup::OwnBooking << false << false << true;
        QTest::newRow("availability edited") << Setup::StructureEdited << true << false << true;
        QTest::newRow("unloaded availability edited") << Setup::UnknownStructureEdited << false << false << false;
        QTest::newRow("booking page edited") << Setup::PageEdited << false << false << false;
        QTest::newRow("open poll") << Setup::OpenPoll << true << false << true;
        QTest::newRow("closed poll") << Setup::ClosedPoll << false << false << false;
        QTest::newRow("unsaved poll draft") << Setup::PollDraft << true << false << true;
        QTest::newRow("unlisted poll") << Setup::UnknownPoll << false << false << false;
        QTest::newRow("availability picked") << Setup::StructurePicked << true << false << true;
    }
    void drawingRights()
    {
        // Qt Test runs the matching _data function first and then this body once per row. QFETCH
        // looks a column up by name, so variable names and types must match the addColumn calls.
        QFETCH(Setup, setup);
        QFETCH(bool, canDraw);
        QFETCH(bool, clickPicksTime);
        QFETCH(bool, canDrawUnheld);
        CalendarModel model;
        apply(model, setup);
        QCOMPARE(model.gridDrafts().canDraw(), canDraw);
        QCOMPARE(model.gridDrafts().clickPicksTime(), clickPicksTime);
        QCOMPARE(model.gridDrafts().canDrawUnheld(), canDrawUnheld);
    }

    // ---- Event references ----

    // A listing names its event through its calendar, the account's
    // availability calendars for the markers, or the loaded availability
    // event over the same span.
    void listingRef_data()
    {
        QTest::addColumn<std::optional<QString>>("calendarId");
        QTest::addColumn<std::optional<QString>>("eventId");
        // Decides whether the account has a manual availability calendar. When true it is M,
        // otherwise it is absent; the automatic calendar is A in all rows.
        QTest::addColumn<bool>("manualKnown");
        QTest::addColumn<std::optional<EventRef>>("expected");
        using Id = std::optional<QString>;
        using Ref = std::optional<EventRef>;
        const Ref none;
        // Without an event id the result is empty, even though an availability event over the same
        // span is loaded. The match by time does not step in here.
        QTest::newRow("no event id") << Id(u"auto"_s) << Id() << true << none;
        QTest::newRow("auto, own prefix") << Id(u"auto"_s) << Id(u"A/x"_s) << true << Ref(EventRef { u"A"_s, u"x"_s });
        QTest::newRow("auto, bare id") << Id(u"auto"_s) << Id(u"x"_s) << true << Ref(EventRef { u"A"_s, u"x"_s });
        // Only the resolved calendar's own prefix is cut off. Here auto resolves to A, and B/x
        // does not start with A/, so the whole string stays the event id.
        QTest::newRow("auto, other prefix")
            << Id(u"auto"_s) << Id(u"B/x"_s) << true << Ref(EventRef { u"A"_s, u"B/x"_s });
        QTest::newRow("manual") << Id(u"manual"_s) << Id(u"M/y"_s) << true << Ref(EventRef { u"M"_s, u"y"_s });
        QTest::newRow("real calendar, prefix")
            << Id(u"C"_s) << Id(u"C/x"_s) << true << Ref(EventRef { u"C"_s, u"x"_s });
        // The prefix must include the slash. CD/x begins with C but not with C/, so nothing is
        // cut; comparing the calendar id alone would mangle the event id.
        QTest::newRow("prefix of a longer id")
            << Id(u"C"_s) << Id(u"CD/x"_s) << true << Ref(EventRef { u"C"_s, u"CD/x"_s });
        // The loaded availability event with the listing's span stands in.
        QTest::newRow("manual unknown: by time")
            << Id(u"manual"_s) << Id(u"y"_s) << false << Ref(EventRef { u"avail"_s, u"held"_s });
        // The manual calendar is known in this row but does not matter, since the listing names no
        // calendar to resolve.
        QTest::newRow("no calendar: by time") << Id() << Id(u"y"_s) << true << Ref(EventRef { u"avail"_s, u"held"_s });
    }
    void listingRef()
    {
        QFETCH(std::optional<QString>, calendarId);
        QFETCH(std::optional<QString>, eventId);
        QFETCH(bool, manualKnown);
        QFETCH(std::optional<EventRef>, expected);
        CalendarModel model;
        model.calendars().setGoogle(googleWith(u"A"_s, manualKnown ? std::optional(u"M"_s) : std::nullopt));
        // An ordinary event over the same span comes first and is passed over.
        model.setEvents({ eventOf(u"Lunch"_s, u"c1"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10)),
            eventOf(u"Open"_s, u"avail"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10), true, u"held"_s) });
        // Uses exactly the span of the two loaded events, 09:00 to 10:00 on the 17th, which is
        // what the match by time relies on.
        Listings::Listing listing
            = listingOf(modelEditRightsAt(17, 9), modelEditRightsAt(17, 10), eventId.value_or(QString()));
        listing.calendarId = calendarId;
        QCOMPARE(model.gridDrafts().ref(listing), expected);
    }

    // Without an availability event over the span, a listing with no
    // calendar names nothing.
    void listingRefWithoutEvent()
    {
        CalendarModel model;
        model.setEvents({ eventOf(u"Lunch"_s, u"c1"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10)) });
        Listings::Listing listing = listingOf(modelEditRightsAt(17, 9), modelEditRightsAt(17, 10), u"y"_s);
        // No Google account is set on this model, so manual resolves to no calendar, and the only
        // event over the span is an ordinary one. Both ways to a reference are closed.
        listing.calendarId = u"manual"_s;
        QCOMPARE(model.gridDrafts().ref(listing), std::optional<EventRef>());
    }

    // ---- Edit rights of events and structures ----

    void eventRights_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("allDayLane");
        QTest::addColumn<bool>("editable");
        // The base case that is editable. The copies below change one field each, so a differing
        // result comes from that field alone.
        const CalendarEvent plain = eventOf(u"Lunch"_s, u"own"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10));
        CalendarEvent hold = plain;
        hold.hold = true;
        CalendarEvent allDay = plain;
        allDay.allDay = true;
        CalendarEvent unsaved = plain;
        unsaved.eventId.reset();
        const CalendarEvent readOnly
            = eventOf(u"Lunch"_s, u"reader"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10));
        const CalendarEvent unknown
            = eventOf(u"Lunch"_s, u"gone"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10));
        // The last argument marks the event as availability. It sits in the same writable calendar
        // as the plain event, so rows using it test the edit state and overlay, not calendar
        // access.
        const CalendarEvent availability
            = eventOf(u"Open"_s, u"own"_s, modelEditRightsAt(17, 9), modelEditRightsAt(17, 10), true);
        QTest::newRow("plain") << plain << Setup::Nothing << false << true;
        QTest::newRow("poll hold") << hold << Setup::Nothing << false << false;
        QTest::newRow("no event id") << unsaved << Setup::Nothing << false << false;
        QTest::newRow("read-only calendar") << readOnly << Setup::Nothing << false << false;
        QTest::newRow("unlisted calendar") << unknown << Setup::Nothing << false << false;
        QTest::newRow("all-day, timed lane") << allDay << Setup::Nothing << false << false;
        // The same event is refused in the timed lane and allowed here: an all-day event can be
        // edited only from the lane that shows it.
        QTest::newRow("all-day, all-day lane") << allDay << Setup::Nothing << true << true;
        QTest::newRow("page edited") << availability << Setup::PageEdited << false << false;
        QTest::newRow("poll edited") << availability << Setup::OpenPoll << false << false;
        QTest::newRow("availability, structure edited") << availability << Setup::StructureEdited << false << true;
        // With the overlay on, the rights swap sides: the ordinary event is locked here, while the
        // availability event in the next row stays editable.
        QTest::newRow("plain, overlay on") << plain << Setup::EyePinned << false << false;
        QTest::newRow("availability, overlay on") << availability << Setup::EyePinned << false << true;
    }
    void eventRights()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(Setup, setup);
        QFETCH(bool, allDayLane);
        QFETCH(bool, editable);
        CalendarModel model;
        // Lists one writer and one reader calendar. The id gone is left out on purpose, so its
        // event belongs to a calendar whose access role is unknown and is refused.
        model.calendars().setCalendarInfos({ calendarOf(u"own"_s, u"writer"_s), calendarOf(u"reader"_s, u"reader"_s) });
        apply(model, setup);
        QCOMPARE(model.gridDrafts().editable(event, allDayLane), editable);
    }

    // A resource's layer is never edited; others while nothing is edited, or
    // only the structure open in its own editor.
    void structureRights_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("editable");
        QTest::newRow("resource, nothing edited") << Setup::Nothing << u"resource:r1"_s << false;
        // s2 is not among the structures apply() loads, yet it is editable: the answer follows
        // from the edit state and the id, not from a lookup.
        QTest::newRow("nothing edited") << Setup::Nothing << u"s2"_s << true;
        QTest::newRow("the edited one") << Setup::StructureEdited << u"s1"_s << true;
        QTest::newRow("another one") << Setup::StructureEdited << u"s2"_s << false;
        // A matching id is not enough. The edit state names s1 but with the Page view, so the
        // structure itself stays locked.
        QTest::newRow("its page edited") << Setup::PageEdited << u"s1"_s << false;
    }
    void structureRights()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, id);
        QFETCH(bool, editable);
        CalendarModel model;
        apply(model, setup);
        QCOMPARE(model.gridDrafts().editable(id), editable);
    }

    // ---- Picked days and ranges ----

    // Days run from the start of the first to the start of the `after` day.
    void pickDaysWholeDays()
    {
        CalendarModel model;
        // The hours are dropped: 15:00 on the 14th becomes 00:00 that day, and 09:00 on the 16th
        // becomes 00:00 on the 16th. The 16th itself is thus outside the range, which covers two
        // days.
        model.pickedRanges().pickDays(modelEditRightsAt(14, 15), modelEditRightsAt(16, 9));
        QCOMPARE(model.pickedRanges().editRanges(),
            (QList<PickedRange> { PickedRange { modelEditRightsAt(14, 0), modelEditRightsAt(16, 0), true } }));
        // A reversed pair is the same span, never an inverted range.
        model.pickedRanges().pickDays(modelEditRightsAt(16, 9), modelEditRightsAt(14, 15));
        QCOMPARE(model.pickedRanges().editRanges(),
            (QList<PickedRange> { PickedRange { modelEditRightsAt(14, 0), modelEditRightsAt(16, 0), true } }));
    }

    // Adding joins touching ranges of one kind; kinds never merge; a pick
    // without adding replaces them all.
    void pickRangeAdding()
    {
        CalendarModel model;
        model.pickedRanges().pickRange(Span { modelEditRightsAt(14, 10), modelEditRightsAt(14, 11) });
        // The second argument marks whole days, the third adds to the existing ranges. 10:00 to
        // 11:00 and 11:00 to 12:00 share only the edge at 11:00, and that is enough to join them
        // into 10:00 to 12:00.
        model.pickedRanges().pickRange(Span { modelEditRightsAt(14, 11), modelEditRightsAt(14, 12) }, false, true);
        QCOMPARE(model.pickedRanges().editRanges(),
            (QList<PickedRange> { PickedRange { modelEditRightsAt(14, 10), modelEditRightsAt(14, 12), false } }));
        // The whole day covers the timed range completely, but the flag differs, so both remain,
        // in the order they were picked.
        model.pickedRanges().pickRange(Span { modelEditRightsAt(14, 0), modelEditRightsAt(15, 0) }, true, true);
        QCOMPARE(model.pickedRanges().editRanges(),
            (QList<PickedRange> { PickedRange { modelEditRightsAt(14, 10), modelEditRightsAt(14, 12), false },
                PickedRange { modelEditRightsAt(14, 0), modelEditRightsAt(15, 0), true } }));
        model.pickedRanges().pickRange(Span { modelEditRightsAt(16, 8), modelEditRightsAt(16, 9) });
        QCOMPARE(model.pickedRanges().editRanges(),
            (QList<PickedRange> { PickedRange { modelEditRightsAt(16, 8), modelEditRightsAt(16, 9), false } }));
    }

    // A pick clears the cursor and the selection.
    void pickClearsCursorAndSelection()
    {
        CalendarModel model;
        model.editCursor().setEditCursor(modelEditRightsAt(14, 9));
        model.pickedRanges().pickRange(Span { modelEditRightsAt(14, 10), modelEditRightsAt(14, 11) });
        QVERIFY(!model.editCursor().editCursor());
        // The exclusion works both ways: setting a selection empties the picked ranges, and the
        // pick that follows drops the selection again. The steps build on each other within one
        // model.
        model.editState().setSelection(Selection::draft(modelEditRightsAt(15, 9), modelEditRightsAt(15, 10), QRectF()));
        QVERIFY(model.pickedRanges().editRanges().isEmpty());
        model.pickedRanges().pickDays(modelEditRightsAt(15, 0), modelEditRightsAt(16, 0));
        QVERIFY(!model.editState().selection());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc has to be included here, after
// the class definition; without it the meta-object code would be missing at link time.
TOLVA_TEST_GUILESS_MAIN(TestModelEditRights)
#include "tst_ModelEditRights.moc"
