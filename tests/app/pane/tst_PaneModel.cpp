// The calendar pane's model side: the callback table, selection references
// and deletion, and the commands on a poll's selected times.

#include "ModelServerSupport.h"
#include "PaneTestSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/pane/PaneActions.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace panetest;

namespace {

// Builds the reply body the fake server gives after a change to a poll's options. All options
// share one hour and have an empty "yes" list, and none carries a "disabled" flag, so a model that
// takes over this answer shows them as enabled. The title "Answered" lets a test tell that the
// answer has arrived.
QByteArray pollAnswer(const QString& id, const QStringList& optionIds)
{
    QJsonArray options;
    for (const QString& optionId : optionIds)
        options.append(QJsonObject { { u"optionId"_s, optionId }, { u"start"_s, u"2026-12-17T11:00:00Z"_s },
            { u"end"_s, u"2026-12-17T12:00:00Z"_s }, { u"yes"_s, QJsonArray() } });
    const QJsonObject poll { { u"id"_s, id }, { u"title"_s, u"Answered"_s }, { u"status"_s, u"open"_s },
        { u"bookingType"_s, QJsonObject { { u"id"_s, u"s1"_s } } }, { u"options"_s, options } };
    return QJsonDocument(QJsonObject { { u"poll"_s, poll } }).toJson(QJsonDocument::Compact);
}

} // namespace

class PaneModelTest : public ServerModelSuite {
    Q_OBJECT

private:
    // Shortens a local time in December 2026 to its day and hour.
    QDateTime at(int day, int hour) const { return ModelEnvironment::local(2026, 12, day, hour); }
    /// An event in "own" (writable) and one in "shared" (read-only).
    void loadEvents(CalendarModel& model)
    {
        // The two roles decide what later tests can do: "owner" makes e1 deletable, while "reader"
        // keeps e2 out of the selected references.
        model.calendars().setCalendarInfos({ calendar(u"own"_s, u"owner"_s), calendar(u"shared"_s, u"reader"_s) });
        m_own = calendarEvent(u"own"_s, u"e1"_s, u"Review"_s, at(16, 9), at(16, 10));
        m_shared = calendarEvent(u"shared"_s, u"e2"_s, u"Talk"_s, at(16, 11), at(16, 12));
        m_hold = calendarEvent(u"own"_s, u"h1"_s, u"Held"_s, at(16, 13), at(16, 14));
        // The hold sits in the writable calendar on purpose: when a command leaves it out, the
        // flag must be the reason and not the calendar's role.
        m_hold.hold = true;
        model.setEvents({ m_own, m_shared, m_hold });
    }
    // Opens the poll editor on the given poll. The draft has a reserved id and a place of its own;
    // any other poll becomes the whole list of polls. The poll is stored before the edit names its
    // id, so the editor state never points at a poll the model doesn't have. Tests that need
    // selected times set them after this call.
    void editPoll(CalendarModel& model, const Poll& poll)
    {
        if (poll.id == EditState::draftPoll())
            model.polls().setPollDraft(poll);
        else
            model.polls().setPolls({ poll });
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, poll.id });
    }

    // Filled by loadEvents and used to build selections and grid items. Qt Test runs all the slots
    // on one suite object, so these keep their values from an earlier test; a test that reads them
    // has to call loadEvents first.
    CalendarEvent m_own;
    CalendarEvent m_shared;
    CalendarEvent m_hold;

private Q_SLOTS:
    // ---- the callback table ----
    void selectGuards_data();
    void selectGuards();
    void markSelectStartsABookingOnlyForOnePageSlot_data();
    void markSelectStartsABookingOnlyForOnePageSlot();
    void focusSkipsPeopleLayersAndOpenEditors_data();
    void focusSkipsPeopleLayersAndOpenEditors();
    void pressEndedAndOpenStructureLetGoOfTheLatch();
    void drewOpensADraftAndLeavesTheRangeKey();
    void duplicateNeedsACalendar();
    void gestureEndsWithItsScope_data();
    void gestureEndsWithItsScope();
    void pointerAndHoverReportsChangeNothingObserved();
    void rangesNarrowOnlyThePollDraft();
    void headerAndClearRanges();
    // ---- selection references and deletion ----
    void selectionRefNeedsAWritableCalendar();
    void selectedRefsLeaveOutHoldsAndReadOnlyCalendars();
    void deleteSelectionClosesALoneDraftLocally();
    void deleteSelectionQueuesTheSelectedEvents();
    // ---- poll times ----
    void selectionEnables_data();
    void selectionEnables();
    void changeSelectedOnTheDraft_data();
    void changeSelectedOnTheDraft();
    void changeSelectedNeedsAConnectionEvenForTheDraft();
    void changeSelectedSendsEverySelectedId();
    void removingServerTimesRecordsOneStepOnceAccepted();
    void aRefusedServerChangeRecordsNothing();
    void populateRecordsOnlyTheNewTimes_data();
    void populateRecordsOnlyTheNewTimes();
};

void PaneModelTest::selectGuards_data()
{
    QTest::addColumn<QString>("case_");
    // A click on empty space while a page is edited also clears the slot marks.
    QTest::newRow("empty, page edited") << u"emptyPage"_s;
    // The counterpart of the row above: with a poll edited, the same click keeps the selected
    // times.
    QTest::newRow("empty, poll edited") << u"emptyPoll"_s;
    QTest::newRow("draft box") << u"draft"_s;
    QTest::newRow("mark") << u"mark"_s;
    QTest::newRow("second-day piece") << u"piece"_s;
}

// Seeds a primary selection, one picked event and one selected option, then sends a single select
// call. Each branch checks which of them the call cleared, replaced or left alone.
void PaneModelTest::selectGuards()
{
    QFETCH(QString, case_);
    CalendarModel model;
    loadEvents(model);
    const GridActions actions = paneActions(model);
    const Selection first { u"e:own:e1"_s, Selection::Event { m_own }, QRectF(1, 2, 3, 4) };
    const Selection other { u"e:shared:e2"_s, Selection::Event { m_shared }, {} };
    model.editState().setSelection(first);
    model.pickedRanges().setPicked({ other });
    model.editState().setSelectedOptions({ u"o1"_s });

    if (case_.startsWith(u"empty"_s)) {
        const EditView view = case_ == u"emptyPage"_s ? EditView::Page : EditView::Poll;
        model.editState().assignEdit(EditState { u"s1"_s, view, u"p"_s, u"p1"_s });
        // Set again after the edit is assigned, so the check below depends on select alone and not
        // on what assigning an edit does to the marks.
        model.editState().setSelectedOptions({ u"o1"_s });
        actions.select(std::nullopt, {});
        QVERIFY(!model.editState().selection());
        QVERIFY(model.pickedRanges().picked().isEmpty());
        // For a page the set must be empty and the right side is true; for a poll "o1" must still
        // be there, and both sides are false.
        QCOMPARE(model.editState().selectedOptions().isEmpty(), view == EditView::Page);
    } else if (case_ == u"draft"_s) {
        // The item holds the event e1, but its key is a draft's key for the same hours. The key
        // alone makes it the draft box, and select must then leave both the selection and the
        // picked events as they were.
        GridItem item = eventItem(m_own, Selection::draftKey(at(16, 9), at(16, 10)));
        actions.select(item, {});
        QCOMPARE(model.editState().selection()->key, first.key);
        QCOMPARE(model.pickedRanges().picked().size(), 1);
    } else if (case_ == u"mark"_s) {
        // A mark isn't an event: the primary selection stays, but the picked events are let go.
        actions.select(markItem(u"o1"_s), {});
        QCOMPARE(model.editState().selection()->key, first.key);
        QVERIFY(model.pickedRanges().picked().isEmpty());
    } else {
        // The key with "#1" stands for a later piece of the same event. The selection must store
        // the key of the whole event, "e:shared:e2", or the pieces would count as different
        // selections. The rectangle comes from the second argument, so it is the clicked piece's.
        actions.select(eventItem(m_shared, u"e:shared:e2#1"_s), QRectF(5, 6, 7, 8));
        QCOMPARE(model.editState().selection()->key, u"e:shared:e2"_s);
        QCOMPARE(model.editState().selection()->rect, QRectF(5, 6, 7, 8));
        QVERIFY(model.pickedRanges().picked().isEmpty());
    }
}

void PaneModelTest::markSelectStartsABookingOnlyForOnePageSlot_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("kept");
    QTest::newRow("one slot, page") << int(EditView::Page) << QStringList { u"a"_s } << true;
    QTest::newRow("two slots, page") << int(EditView::Page) << QStringList { u"a"_s, u"b"_s } << false;
    QTest::newRow("one time, poll") << int(EditView::Poll) << QStringList { u"a"_s } << false;
}

// Seen here through the selected options: when a single slot is clicked on a page, the old set
// survives, since the click isn't meant as a selection. With "a" and "b" on a page, or "a" alone
// on a poll, the reported ids replace "old".
void PaneModelTest::markSelectStartsABookingOnlyForOnePageSlot()
{
    QFETCH(int, view);
    QFETCH(QStringList, ids);
    QFETCH(bool, kept);
    CalendarModel model;
    model.editState().assignEdit(EditState { u"s1"_s, EditView(view), u"p"_s, u"p1"_s });
    model.editState().setSelectedOptions({ u"old"_s });
    paneActions(model).markSelect(QSet<QString>(ids.begin(), ids.end()));
    QCOMPARE(
        model.editState().selectedOptions(), kept ? QSet<QString> { u"old"_s } : QSet<QString>(ids.begin(), ids.end()));
}

void PaneModelTest::focusSkipsPeopleLayersAndOpenEditors_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("taken");
    QTest::newRow("own structure") << u"s2"_s << false << true;
    // The "people:" prefix marks a layer of somebody's calendar, not a structure, so it mustn't
    // become the last structure.
    QTest::newRow("people layer") << u"people:ann"_s << false << false;
    QTest::newRow("editor open") << u"s2"_s << true << false;
}

void PaneModelTest::focusSkipsPeopleLayersAndOpenEditors()
{
    QFETCH(QString, id);
    QFETCH(bool, editing);
    QFETCH(bool, taken);
    CalendarModel model;
    if (editing)
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
    // Read after the edit is assigned: if opening the editor changes the last structure itself,
    // that change isn't mistaken for one made by focus.
    const std::optional<QString> before = model.editState().lastStructureId();
    paneActions(model).focus(id);
    QCOMPARE(model.editState().lastStructureId(), taken ? std::optional<QString>(id) : before);
}

void PaneModelTest::pressEndedAndOpenStructureLetGoOfTheLatch()
{
    CalendarModel model;
    loadEvents(model);
    const GridActions actions = paneActions(model);
    model.editState().setSelection(Selection { u"e:own:e1"_s, Selection::Event { m_own }, {} });
    model.overlay().setOverlayLatched(true);
    actions.pressEnded();
    QVERIFY2(model.overlay().overlayLatched(), "a selection keeps the latch");
    model.editState().setSelection(std::nullopt);
    // Latched again, so the next check doesn't rest on whether clearing the selection already
    // released it.
    model.overlay().setOverlayLatched(true);
    actions.pressEnded();
    QVERIFY(!model.overlay().overlayLatched());
    // pressEnded has just released the latch, so it has to be set once more before openStructure
    // can show that it releases it too.
    model.overlay().setOverlayLatched(true);
    actions.openStructure(u"s1"_s);
    QVERIFY(!model.overlay().overlayLatched());
}

void PaneModelTest::drewOpensADraftAndLeavesTheRangeKey()
{
    CalendarModel model;
    model.pickedRanges().setRangeDraftKey(u"kept"_s);
    // The draft's selection key is derived from its start and end, which is why the test can
    // compute the expected key from the same two times. The range key belongs to another kind of
    // draft and has to survive the drawing.
    paneActions(model).drew(at(17, 9), at(17, 10), QRectF(0, 0, 10, 10));
    QVERIFY(model.gridDrafts().drafting());
    QCOMPARE(model.editState().selection()->key, Selection::draftKey(at(17, 9), at(17, 10)));
    QCOMPARE(model.pickedRanges().rangeDraftKey(), std::optional<QString>(u"kept"_s));
}

// A copy needs a calendar to go to. An event item supplies it along with its title; a structure
// block has no event, so its calendar can come only from the item's reference and its title from
// the listing.
void PaneModelTest::duplicateNeedsACalendar()
{
    const CalendarEvent source = calendarEvent(u"own"_s, u"e1"_s, u"Review"_s, at(16, 9), at(16, 10));
    const std::optional<EventCopy> copy = duplicateCopy(eventItem(source, u"e:own:e1"_s), at(18, 9), at(18, 10));
    QVERIFY(copy);
    QCOMPARE(copy->calendarId, u"own"_s);
    QCOMPARE(copy->title, u"Review"_s);
    QVERIFY(!copy->allDay);
    // The copy remembers which event it was made from.
    QCOMPARE(copy->source, source.ref());

    GridItem block;
    block.key = u"b1"_s;
    block.role = GridItem::Role::Structure;
    Listings::Listing listing;
    listing.title = u"Office hours"_s;
    block.source.value = GridItem::Source::Structure { u"s1"_s, listing, std::nullopt };
    QVERIFY2(!duplicateCopy(block, at(18, 9), at(18, 10)), "no reference and no event: nothing");
    // The same block with a reference now yields a copy: calendar "avail" from the reference,
    // title "Office hours" from the listing.
    block.ref = EventRef { u"avail"_s, u"x1"_s };
    QCOMPARE(duplicateCopy(block, at(18, 9), at(18, 10))->title, u"Office hours"_s);
    QCOMPARE(duplicateCopy(block, at(18, 9), at(18, 10))->calendarId, u"avail"_s);
}

void PaneModelTest::gestureEndsWithItsScope_data()
{
    QTest::addColumn<QString>("switched"); // "no", "same server", "other server"
    QTest::addColumn<QString>("gesture"); // "move", "all day", "duplicate"
    // Three kinds of switch times three gestures give nine rows, each named after both.
    for (const QString& switched : { u"no"_s, u"same server"_s, u"other server"_s })
        for (const QString& gesture : { u"move"_s, u"all day"_s, u"duplicate"_s })
            QTest::addRow("%s, switched: %s", qPrintable(gesture), qPrintable(switched)) << switched << gesture;
}

// A gesture pressed on the picture of one account and let go once another
// account (of the same server or another) is signed in does nothing for it,
// even where that account has the same event.
void PaneModelTest::gestureEndsWithItsScope()
{
    QFETCH(QString, switched);
    QFETCH(QString, gesture);
    CalendarModel model;
    model.setConnection(connectionTo(m_server));
    m_env.clock->advance(std::chrono::seconds(1));
    QVERIFY(nettest::pumpUntil([&] { return model.loadVersion() > 0 && !model.loading(); }));
    settleRequests();
    // Loaded only once the first load has settled; otherwise the server's own answer could replace
    // these events.
    loadEvents(model);
    const GridActions actions = paneActions(model);
    // The gesture starts here, under the first account. The same actions object is used again
    // after the switch, as it would be by a press that is still held down.
    actions.touched();

    // "same server" keeps the origin and changes only the key, so a scope compared by address
    // alone would miss that switch. Without a switch, next is the first connection again and
    // supplies the key looked for below.
    const Connection next = switched == u"same server"_s ? Connection { m_server.origin(), u"k2"_s }
        : switched == u"other server"_s                  ? connectionTo(m_other)
                                                         : connectionTo(m_server);
    if (switched != u"no"_s) {
        // Noted before the switch, so that waiting for a higher generation can't be satisfied by
        // the load of the first account.
        const int loads = model.generation();
        model.setConnection(next);
        m_env.clock->advance(std::chrono::seconds(1));
        QVERIFY(nettest::pumpUntil([&] { return model.generation() > loads && !model.loading(); }));
        settleRequests();
        // The next account lists the same event.
        loadEvents(model);
    }
    // Forgets the requests of the loads, so what is counted below comes after the gesture is let
    // go.
    m_server.clearRequests();
    m_other.clearRequests();
    // The three gestures leave through three different callbacks, commit, allDaySpan and
    // duplicate, and each of them has to respect the scope by itself.
    if (gesture == u"move"_s)
        actions.commit(GridEdit::move(*m_own.ref(), at(16, 15), at(16, 16)));
    else if (gesture == u"all day"_s)
        actions.allDaySpan(*m_own.ref(), at(17, 0), at(18, 0));
    else
        actions.duplicate(eventItem(m_own, u"e:own:e1"_s), at(18, 9), at(18, 10));
    // Gives a delayed write the time to leave the queue, so that an empty count means it was
    // dropped and not merely late.
    m_env.clock->advance(std::chrono::seconds(2));
    settleRequests();

    // Counts only requests that aren't GETs and carry the key of the account now signed in. The
    // reads of a reload don't count, and neither does a request under the first account's key.
    FakeServer& target = switched == u"other server"_s ? m_other : m_server;
    qsizetype writes = 0;
    for (const FakeServer::Request& request : target.requests())
        if (request.method != u"GET"_s && request.header("authorization") == "Bearer " + next.key.toUtf8())
            ++writes;
    // The row without a switch keeps the test honest: the gesture must leave a sent write or a
    // queued edit. After a switch there may be neither, since an edit still queued could go out
    // later under the wrong account.
    if (switched == u"no"_s)
        QVERIFY(writes > 0 || !model.editQueue().queuedEdits().isEmpty());
    else
        QVERIFY2(writes == 0 && model.editQueue().queuedEdits().isEmpty(), qPrintable(gesture));
}

void PaneModelTest::pointerAndHoverReportsChangeNothingObserved()
{
    CalendarModel model;
    ModelEnvironment::settle();
    const GridActions actions = paneActions(model);
    // Reported once before the spy exists, so the first hover and the first viewed day may signal
    // a change; the repeats in the loop bring the same values.
    actions.hoverStructure(u"s1"_s);
    actions.viewing(at(14, 0));
    ModelEnvironment::settle();
    QSignalSpy changed(&model, &CalendarModel::changed);
    for (int i = 0; i < 1000; ++i) {
        // This time and the rectangle below differ on each pass, so the model has to store them
        // without announcing them. A signal here would redraw the observers at the rate of pointer
        // movement.
        actions.pointerAt(at(16, 9).addSecs(i * 60));
        actions.rangeRect(QRectF(i, i, 10, 10));
        actions.hoverStructure(u"s1"_s);
        actions.viewing(at(14, 0));
    }
    // Lets signals that wait for the event loop come out before they are counted.
    ModelEnvironment::settle();
    QCOMPARE(changed.count(), 0);
    // Silent doesn't mean lost: the last report, i = 999, is kept. That is 16 h 39 min after nine
    // on the 16th, so 01:39 on the 17th.
    QCOMPARE(model.editCursor().pointerTime(), std::optional<QDateTime>(at(16, 9).addSecs(999 * 60)));
    QCOMPARE(model.pickedRanges().editRangeRect(), std::optional<QRectF>(QRectF(999, 999, 10, 10)));
}

void PaneModelTest::rangesNarrowOnlyThePollDraft()
{
    CalendarModel model;
    editPoll(model, poll(u"p1"_s, {}));
    const GridActions actions = paneActions(model);
    // On a saved poll the range is recorded as an edit range, but it doesn't become the draft's
    // window.
    actions.range(at(17, 9), at(17, 12), false);
    QCOMPARE(model.pickedRanges().editRanges().size(), 1);
    QVERIFY2(!model.polls().pollDraftWithin(), "a saved poll's window stays");

    editPoll(model, poll(EditState::draftPoll(), {}));
    // Drawn upwards, from twelve back to nine. The range has to be put in order, so both the edit
    // range and the draft's window run from nine to twelve.
    actions.range(at(18, 12), at(18, 9), false);
    QCOMPARE(model.pickedRanges().editRanges().value(0).start, at(18, 9));
    QVERIFY(model.polls().pollDraftWithin());
    QCOMPARE(model.polls().pollDraftWithin()->start, at(18, 9));
    QCOMPARE(model.polls().pollDraftWithin()->end, at(18, 12));
}

void PaneModelTest::headerAndClearRanges()
{
    CalendarModel model;
    const GridActions actions = paneActions(model);
    actions.range(at(17, 9), at(17, 12), false);
    // Set before the spy, so the signal it causes isn't blamed on the header click.
    model.editState().setSelectedOptions({ u"o1"_s });
    ModelEnvironment::settle();
    QSignalSpy changed(&model, &CalendarModel::changed);
    actions.header(at(17, 0));
    ModelEnvironment::settle();
    QCOMPARE(changed.count(), 0);
    actions.clearRanges();
    QVERIFY(model.pickedRanges().editRanges().isEmpty());
    // Clearing the ranges is separate from clearing the selected times.
    QCOMPARE(model.editState().selectedOptions(), QSet<QString> { u"o1"_s });
}

// The reference is what editing commands act on, so it exists only for an event in a writable
// calendar. A read-only event yields none, and neither does a draft, which has no event behind it
// yet.
void PaneModelTest::selectionRefNeedsAWritableCalendar()
{
    CalendarModel model;
    loadEvents(model);
    model.editState().setSelection(Selection { u"e:own:e1"_s, Selection::Event { m_own }, {} });
    QCOMPARE(model.editState().selectionRef(), m_own.ref());
    model.editState().setSelection(Selection { u"e:shared:e2"_s, Selection::Event { m_shared }, {} });
    QVERIFY(!model.editState().selectionRef());
    model.editState().setSelection(Selection::draft(at(17, 9), at(17, 10), {}));
    QVERIFY(!model.editState().selectionRef());
}

void PaneModelTest::selectedRefsLeaveOutHoldsAndReadOnlyCalendars()
{
    CalendarModel model;
    loadEvents(model);
    // Not among the loaded events: the picked selection carries the event itself, and its calendar
    // "own" is enough for it to count.
    const CalendarEvent second = calendarEvent(u"own"_s, u"e3"_s, u"Plan"_s, at(17, 9), at(17, 10));
    model.editState().setSelection(Selection { u"e:own:e1"_s, Selection::Event { m_own }, {} });
    // Of the three picked items only e3 passes: e2 is in a read-only calendar and h1 is a hold.
    // With the primary selection added, the result is e3, e1.
    model.pickedRanges().setPicked({ Selection { u"e:own:e3"_s, Selection::Event { second }, {} },
        Selection { u"e:shared:e2"_s, Selection::Event { m_shared }, {} },
        Selection { u"e:own:h1"_s, Selection::Event { m_hold }, {} } });
    // The picked items first, in order, then the primary selection.
    QCOMPARE(model.editState().selectedRefs(), (QList<EventRef> { *second.ref(), *m_own.ref() }));
}

void PaneModelTest::deleteSelectionClosesALoneDraftLocally()
{
    CalendarModel model;
    // Connected, so that a request could really be sent; without a connection the empty request
    // list at the end would prove nothing.
    model.setConnection(connectionTo(m_server));
    model.editState().setSelection(Selection::draft(at(17, 9), at(17, 10), {}));
    model.gridEdits().deleteSelection();
    QVERIFY(!model.editState().selection());
    QVERIFY(!model.gridDrafts().draftPreview());
    // Leaves a wrongly sent request the time to arrive.
    QTest::qWait(50);
    QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)).isEmpty());
}

void PaneModelTest::deleteSelectionQueuesTheSelectedEvents()
{
    CalendarModel model;
    loadEvents(model);
    model.editState().setSelection(Selection { u"e:own:e1"_s, Selection::Event { m_own }, {} });
    // The hold is picked next to a deletable event, to show that one item that can't be deleted
    // doesn't stop the other from going.
    model.pickedRanges().setPicked({ Selection { u"e:own:h1"_s, Selection::Event { m_hold }, {} } });
    model.gridEdits().deleteSelection();
    // The hold stays; the event goes at once, locally.
    QStringList titles;
    for (const CalendarEvent& shown : model.events())
        titles.append(shown.title);
    QCOMPARE(titles, (QStringList { u"Talk"_s, u"Held"_s }));
}

// The answer tells whether the toggle should enable or disable. It is true only if at least one
// selected id is an option of the poll and all such options are off; ids the poll doesn't know are
// ignored. So b, c and "zz" give true, "zz" alone gives false, and a with b gives false because a
// is on.
void PaneModelTest::selectionEnables_data()
{
    QTest::addColumn<bool>("withPoll");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("enables");
    QTest::newRow("no poll") << false << QStringList { u"a"_s } << false;
    QTest::newRow("empty selection") << true << QStringList() << false;
    QTest::newRow("not an option") << true << QStringList { u"zz"_s } << false;
    QTest::newRow("all off") << true << QStringList { u"b"_s, u"c"_s, u"zz"_s } << true;
    QTest::newRow("one on") << true << QStringList { u"a"_s, u"b"_s } << false;
}

void PaneModelTest::selectionEnables()
{
    QFETCH(bool, withPoll);
    QFETCH(QStringList, selected);
    QFETCH(bool, enables);
    CalendarModel model;
    if (withPoll)
        editPoll(model,
            poll(u"p1"_s,
                { option(u"a"_s, at(17, 9)), option(u"b"_s, at(17, 10), true), option(u"c"_s, at(17, 11), true) }));
    model.editState().setSelectedOptions(QSet<QString>(selected.begin(), selected.end()));
    QCOMPARE(model.polls().selectionEnables(), enables);
}

// The draft starts with a on and b and c off, and a and b are selected. Removing leaves only c,
// still off. Enabling changes just b, so c remains off. Disabling changes just a, after which all
// three are off.
void PaneModelTest::changeSelectedOnTheDraft_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<bool>("selectionKept");
    QTest::addColumn<QString>("step");
    QTest::newRow("remove") << u"remove"_s << QStringList { u"c"_s } << QStringList { u"c"_s } << false
                            << u"Remove Times"_s;
    QTest::newRow("enable") << u"enable"_s << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"c"_s } << true
                            << u"Enable Times"_s;
    QTest::newRow("disable") << u"disable"_s << QStringList { u"a"_s, u"b"_s, u"c"_s }
                             << QStringList { u"a"_s, u"b"_s, u"c"_s } << true << u"Disable Times"_s;
}

void PaneModelTest::changeSelectedOnTheDraft()
{
    QFETCH(QString, action);
    QFETCH(QStringList, left);
    QFETCH(QStringList, off);
    QFETCH(bool, selectionKept);
    QFETCH(QString, step);
    CalendarModel model;
    // Needed although the draft stays local: without a connection changeSelected does nothing, as
    // the next test shows.
    model.setConnection(connectionTo(m_server));
    editPoll(model,
        poll(EditState::draftPoll(),
            { option(u"a"_s, at(20, 9)), option(u"b"_s, at(20, 10), true), option(u"c"_s, at(20, 11), true) }));
    model.editState().setSelectedOptions({ u"a"_s, u"b"_s });
    model.polls().changeSelected(action);

    QStringList ids;
    QStringList disabled;
    const std::optional<Poll> draft = model.polls().pollDraft();
    QVERIFY(draft);
    for (const Poll::Option& kept : draft->options) {
        ids.append(kept.optionId);
        if (kept.disabled)
            disabled.append(kept.optionId);
        // The flag is optional, and the check above asks only whether it is there. A stored false
        // would therefore be listed as off, so enabling has to remove the flag and not set it to
        // false.
        QVERIFY2(kept.disabled != std::optional<bool>(false), "enabled options have the flag absent");
    }
    QCOMPARE(ids, left);
    QCOMPARE(disabled, off);
    // Removed times can't stay selected, as their ids no longer name an option; after enabling or
    // disabling the same times remain selected.
    QCOMPARE(model.editState().selectedOptions().isEmpty(), !selectionKept);
    // One command on two times makes one undo step.
    QCOMPARE(undoNames(model), QStringList { step });
    QTest::qWait(50);
    QVERIFY2(m_server.requestsTo(FakeServer::adminPath(u"polls/draft/options"_s)).isEmpty(), "a draft stays local");
}

// No connection is set here. The command must leave the draft's only time in place and record no
// step.
void PaneModelTest::changeSelectedNeedsAConnectionEvenForTheDraft()
{
    CalendarModel model;
    editPoll(model, poll(EditState::draftPoll(), { option(u"a"_s, at(20, 9)) }));
    model.editState().setSelectedOptions({ u"a"_s });
    model.polls().changeSelected(u"remove"_s);
    QCOMPARE(model.polls().pollDraft()->options.size(), 1);
    QVERIFY(undoNames(model).isEmpty());
}

void PaneModelTest::changeSelectedSendsEverySelectedId()
{
    CalendarModel model;
    model.setConnection(connectionTo(m_server));
    // Both times are already off, so disabling them changes nothing in the model.
    editPoll(model, poll(u"p1"_s, { option(u"a"_s, at(20, 9), true), option(u"b"_s, at(20, 10), true) }));
    m_server.onAdmin(
        u"POST"_s, u"polls/p1/options"_s, FakeServer::Reply::json(pollAnswer(u"p1"_s, { u"a"_s, u"b"_s })));
    model.editState().setSelectedOptions({ u"a"_s, u"b"_s });
    // Every selected time is already off: nothing to undo, but the request still goes.
    model.polls().changeSelected(u"disable"_s);
    // The request leaves through the event loop, so the test waits for it before reading its body.
    QTRY_COMPARE(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s)).size(), 1);
    const QJsonObject body
        = QJsonDocument::fromJson(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s))[0].body).object();
    QCOMPARE(body.keys(), QStringList { u"disable"_s });
    QStringList sent;
    for (const QJsonValue& id : body.value(u"disable"_s).toArray())
        sent.append(id.toString());
    // The ids come from a set, which has no fixed order.
    sent.sort();
    QCOMPARE(sent, (QStringList { u"a"_s, u"b"_s }));
    // The canned answer has no flags although the request asked to disable. Seeing the flag vanish
    // shows that the server's poll replaced the local one.
    QTRY_VERIFY(!model.polls().list().value(0).options.value(0).disabled);
    QVERIFY(undoNames(model).isEmpty());
    QCOMPARE(model.editState().selectedOptions().size(), 2);
}

void PaneModelTest::removingServerTimesRecordsOneStepOnceAccepted()
{
    CalendarModel model;
    model.setConnection(connectionTo(m_server));
    editPoll(model,
        poll(u"p1"_s,
            { option(u"a"_s, at(20, 9)), option(u"b"_s, at(20, 10)), option(u"c"_s, at(20, 11)),
                option(u"d"_s, at(20, 12)) }));
    m_server.onAdmin(u"POST"_s, u"polls/p1/options"_s, FakeServer::Reply::json(pollAnswer(u"p1"_s, { u"d"_s })));
    // Holds the reply back, so the state between sending and acceptance can be looked at.
    m_server.holdNext(FakeServer::adminPath(u"polls/p1/options"_s));
    model.editState().setSelectedOptions({ u"a"_s, u"b"_s, u"c"_s });
    model.polls().changeSelected(u"remove"_s);
    QTRY_COMPARE(m_server.held(), 1);
    QVERIFY2(undoNames(model).isEmpty(), "nothing to undo before the server accepted");
    // Until the server accepts, the three times stay selected, so a refusal would leave the user's
    // selection intact.
    QCOMPARE(model.editState().selectedOptions().size(), 3);
    m_server.release();
    // The answer lists only d, so the poll goes from four options to one. The three lost times
    // make one step, and the selection is emptied with them.
    QTRY_COMPARE(model.polls().list().value(0).options.size(), 1);
    QCOMPARE(undoNames(model), QStringList { u"Remove Times"_s });
    QVERIFY(model.editState().selectedOptions().isEmpty());
}

void PaneModelTest::aRefusedServerChangeRecordsNothing()
{
    CalendarModel model;
    model.setConnection(connectionTo(m_server));
    editPoll(model, poll(u"p1"_s, { option(u"a"_s, at(20, 9)), option(u"b"_s, at(20, 10)) }));
    m_server.onAdmin(u"POST"_s, u"polls/p1/options"_s, FakeServer::Reply::error(422, u"That time is booked."_s));
    model.editState().setSelectedOptions({ u"a"_s });
    model.polls().changeSelected(u"remove"_s);
    QTRY_VERIFY(model.error());
    // Looks for the server's message within the error text, so words around it don't matter.
    QVERIFY(model.error()->contains(u"That time is booked."_s));
    // Undoing it would add a time that still exists.
    QVERIFY(undoNames(model).isEmpty());
    // A refusal leaves the selection and both options as they were, ready for another try.
    QCOMPARE(model.editState().selectedOptions(), QSet<QString> { u"a"_s });
    QCOMPARE(model.polls().list().value(0).options.size(), 2);
}

// The poll starts with a. An answer of a, n1, n2 brings two new times and makes one step; an
// answer of just a brings none, and an empty undo step mustn't appear.
void PaneModelTest::populateRecordsOnlyTheNewTimes_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("two new") << QStringList { u"a"_s, u"n1"_s, u"n2"_s } << QStringList { u"Fill Times"_s };
    QTest::newRow("none new") << QStringList { u"a"_s } << QStringList();
}

void PaneModelTest::populateRecordsOnlyTheNewTimes()
{
    QFETCH(QStringList, answer);
    QFETCH(QStringList, steps);
    CalendarModel model;
    model.setConnection(connectionTo(m_server));
    editPoll(model, poll(u"p1"_s, { option(u"a"_s, at(20, 9)) }));
    m_server.onAdmin(u"POST"_s, u"polls/p1/options"_s, FakeServer::Reply::json(pollAnswer(u"p1"_s, answer)));
    model.polls().populatePoll();
    // Waits for the title, because in the second row the number of options is one both before and
    // after the answer.
    QTRY_COMPARE(model.polls().list().value(0).title, u"Answered"_s);
    QCOMPARE(model.polls().list().value(0).options.size(), answer.size());
    const QJsonObject body
        = QJsonDocument::fromJson(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s))[0].body).object();
    QCOMPARE(body, (QJsonObject { { u"populate"_s, true } }));
    QCOMPARE(undoNames(model), steps);
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included below it;
// without that the suite wouldn't link.
TOLVA_TEST_MAIN(PaneModelTest)
#include "tst_PaneModel.moc"
