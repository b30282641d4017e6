/*
 * Drives an InspectorView against a CalendarModel and a scripted server, and checks what the card
 * shows, which edits it queues and what it puts back when a change is refused. A typical test
 * opens the model with an event, scripts the detail answer, builds the card, changes it and then
 * runs the event loop until the queue or the card shows the result. The answer has to be scripted
 * before the card appears, because appearing starts the fetch. Times saves are delayed, so tests
 * either advance the environment's clock or destroy the card to get them sent. Answers to scope
 * questions come from m_questions and are set before the edit that asks.
 */
#include "GridEditSupport.h"
#include "TestMain.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/queue/EditQueueSection.h"

#include "app/panel/CardView.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/undo/UndoSection.h"
#include "phrase/RepeatRule.h"

#include <QJsonDocument>

namespace {

// The key comes from the model's own eventKey, so it has the form the model uses. The rectangle is
// a fixed value that keysAfterMove expects to find again after the key has changed; alter both
// together.
Selection cardViewSelected(const CalendarEvent& event)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, QRectF(10, 20, 30, 40) };
}

// Start and end are fixed whatever times the test's event has. timeEdits opens events at 10:00 and
// at 22:00 on top of this same answer and expects the event's own hours, so the card's times must
// come from the selection and not from the detail.
QByteArray detailJson(const QString& id, const QString& title, const QString& location = {},
    const QStringList& recurrence = {}, const QString& calendarId = u"work"_s, bool canEdit = true,
    const std::optional<QString>& zone = std::nullopt)
{
    QJsonObject detail { { u"calendarId"_s, calendarId }, { u"eventId"_s, id }, { u"title"_s, title },
        { u"description"_s, u"About"_s }, { u"location"_s, location }, { u"free"_s, false },
        { u"visibility"_s, u"default"_s }, { u"allDay"_s, false }, { u"start"_s, u"2026-12-16T08:00:00Z"_s },
        { u"end"_s, u"2026-12-16T09:00:00Z"_s },
        { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray {} } } },
        { u"defaultReminders"_s, QJsonArray {} }, { u"attendees"_s, QJsonArray {} }, { u"canEdit"_s, canEdit } };
    // With no recurrence the key is left out, not sent as an empty array, so tests without a rule
    // exercise a detail that lacks the field. The zone below is treated the same way.
    if (!recurrence.isEmpty())
        detail.insert(u"recurrence"_s, QJsonArray::fromStringList(recurrence));
    if (zone)
        detail.insert(u"timeZone"_s, *zone);
    return QJsonDocument(detail).toJson(QJsonDocument::Compact);
}

} // namespace

// m_server, m_env and m_questions are inherited from GridEditSuite. The tests steer a card through
// them: scripted and held answers, the clock, and the reply given to a scope question.
class TestInspectorView : public GridEditSuite {
    Q_OBJECT

private:
    /// A card for `event`, selected in the model and on screen, its detail loaded.
    std::unique_ptr<InspectorView> cardFor(CalendarModel& model, const CalendarEvent& event, bool load = true)
    {
        // The model and the card are each handed the selection, so both start from the same key.
        model.editState().setSelection(cardViewSelected(event));
        auto card = std::make_unique<InspectorView>(model, cardViewSelected(event));
        card->appear();
        // Pass false for load when the answer is being held back; waiting here would then run
        // until the pump gives up.
        if (load)
            nettest::pumpUntil([&] { return card->detail().has_value(); });
        ModelEnvironment::settle();
        return card;
    }

    // The route carries no event id, so the scripted answer goes to whichever event asks. Calling
    // this again changes what the next fetch gets, which the reload and stale answer tests rely
    // on. The calendar is fixed to "work" and canEdit to true; a test that needs others scripts
    // the route itself.
    void answerDetail(const QString& id, const QString& title, const QString& location = {},
        const QStringList& recurrence = {}, const std::optional<QString>& zone = std::nullopt)
    {
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s,
            FakeServer::Reply::json(detailJson(id, title, location, recurrence, u"work"_s, true, zone)));
    }

    /// Lets the clock run `span` and the event loop catch up.
    void pass(std::chrono::milliseconds span)
    {
        // Advancing the clock makes a delayed save due and settling runs it. The short real wait
        // gives answers and callbacks that need the event loop time to arrive, and the second
        // settle runs what they set off.
        m_env.clock->advance(span);
        ModelEnvironment::settle();
        QTest::qWait(20);
        ModelEnvironment::settle();
    }

    QList<QueuedEdit> queued(CalendarModel& model) { return model.editQueue().queuedEdits(); }

private Q_SLOTS:
    // What a card answers about its selection, by kind.
    void facts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("pollable");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("hasRef");
        QTest::addRow("event") << u"event"_s << true << false << true << true;
        QTest::addRow("hold") << u"hold"_s << false << false << true << true;
        // Restricted and editable are separate answers: an availability item gives true for both.
        QTest::addRow("availability item") << u"availability"_s << true << true << true << true;
        QTest::addRow("read-only calendar") << u"ro"_s << true << false << false << true;
        // A draft can be edited but has no ref, so code that needs a ref must not take editable as
        // proof that there is one.
        QTest::addRow("draft") << u"draft"_s << true << false << true << false;
        QTest::addRow("listing without event") << u"slot"_s << false << true << false << false;
    }
    void facts()
    {
        QFETCH(QString, kind);
        QFETCH(bool, pollable);
        QFETCH(bool, restricted);
        QFETCH(bool, editable);
        QFETCH(bool, hasRef);
        CalendarModel model;
        // The read-only case differs from the plain event by its calendar id alone, so the
        // calendar is what turns editable off.
        CalendarEvent event = timed(u"a"_s, 16, 9, kind == u"ro"_s ? u"ro"_s : u"work"_s);
        if (kind == u"hold"_s)
            event.hold = true;
        if (kind == u"availability"_s)
            event.availability = true;
        open(model, { event });
        Selection selection = cardViewSelected(event);
        if (kind == u"draft"_s)
            selection = Selection::draft(at(16, 9), at(16, 10), {});
        // Only the listing is filled in; with no event in the structure the card has nothing to
        // edit or refer to.
        if (kind == u"slot"_s)
            selection = Selection { u"slot"_s,
                Selection::Structure { std::nullopt, listingOf(at(16, 9), at(16, 10)), std::nullopt }, {} };
        model.editState().setSelection(selection);
        // Built without calling appear, so these answers have to come from the selection and the
        // model, before any detail is fetched.
        InspectorView card(model, selection);
        QCOMPARE(card.pollable(), pollable);
        QCOMPARE(card.restricted(), restricted);
        QCOMPARE(card.editable(), editable);
        QCOMPARE(card.ref().has_value(), hasRef);
        // Nothing is read from the selection before the card shows.
        QVERIFY(card.title().isEmpty());
    }

    // The server's canEdit decides once the detail is in.
    void detailDecidesEditing()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9, u"ro"_s);
        open(model, { event });
        // The answer says canEdit true for an event in the "ro" calendar, which on its own makes
        // the card read-only. The flip from not editable to editable can therefore come only from
        // the detail. answerDetail is not used because it fixes the calendar to "work".
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s,
            FakeServer::Reply::json(detailJson(u"a"_s, u"A"_s, {}, {}, u"ro"_s, true)));
        model.editState().setSelection(cardViewSelected(event));
        InspectorView card(model, cardViewSelected(event));
        QVERIFY(!card.editable());
        QVERIFY(card.repeatDisabled());
        card.appear();
        QVERIFY(nettest::pumpUntil([&] { return card.detail().has_value(); }));
        QVERIFY(card.editable());
        QVERIFY(!card.repeatDisabled());
    }

    // A fetched detail shows the waiting edits over the server's copy; the
    // cache keeps the server's copy.
    void detailLayersQueuedEdits()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"Server"_s, u"Room 1"_s);
        // The title is queued before the card exists, so the fetch finds the edit already waiting.
        // Only the title was edited, hence the location still shows the server's "Room 1", and the
        // cache must go on holding "Server".
        await(model.gridEdits().changeEvent(EventRef { u"work"_s, u"a"_s }, u"Queued"_s));
        auto card = cardFor(model, event);
        QCOMPARE(card->title(), u"Queued"_s);
        QCOMPARE(card->location(), u"Room 1"_s);
        QCOMPARE(model.eventDetails().detailCache().value(EventRef { u"work"_s, u"a"_s }).title, u"Server"_s);
    }

    // A title is sent trimmed, only when it differs from the loaded one.
    void saveTitle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("sent");
        QTest::addRow("changed") << u"  Planning \n"_s << std::optional(u"Planning"_s);
        // Trimming comes before the comparison: " A " becomes "A", equal to the loaded title, so
        // nothing is queued. The blank row differs from "A" after trimming and is still not sent,
        // so an event cannot lose its title this way.
        QTest::addRow("same but spaces") << u" A "_s << std::optional<QString>();
        QTest::addRow("blank") << u"   "_s << std::optional<QString>();
    }
    void saveTitle()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, sent);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        // Focus brackets the typing because the save is expected once the title loses it.
        card->setTitleFocused(true);
        card->setTitle(typed);
        card->setTitleFocused(false);
        // A fixed wait, not pumpUntil, since two of the rows expect that nothing is queued and
        // there is no change to wait for.
        QTest::qWait(30);
        ModelEnvironment::settle();
        const QList<QueuedEdit> edits = queued(model);
        // Where an edit is sent, the field ends up with the trimmed text, "Planning". Where none
        // is, the raw text stays, spaces included.
        QCOMPARE(edits.isEmpty() ? std::optional<QString>() : edits.first().title, sent);
        // The field keeps what was typed.
        QCOMPARE(card->title(), sent ? *sent : typed);
    }

    // The card follows the event moved on the grid, unless typed times wait to be saved.
    void followsGrid()
    {
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        event.start = at(16, 12);
        event.end = at(16, 13);
        // The key is the same as before and only the times differ, so the card has to take new
        // times from a selection it already shows.
        card->setSelection(cardViewSelected(event));
        QCOMPARE(card->start(), at(16, 12));
        // The clock is not advanced after this, so 15:00 is still waiting to be saved when the
        // grid reports 08:00 below. The typed time wins.
        card->setStart(at(16, 15));
        event.start = at(16, 8);
        event.end = at(16, 9);
        card->setSelection(cardViewSelected(event));
        QCOMPARE(card->start(), at(16, 15));
    }

    // What the user is typing or picked stays when a detail arrives.
    void detailKeepsUserEdits()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"Server"_s, u"Room 1"_s, {}, u"Asia/Tokyo"_s);
        auto card = cardFor(model, event);
        QCOMPARE(card->zone().id(), QByteArray("Asia/Tokyo"));

        // Title and location are in focus when the second answer arrives. Notes and zone are
        // changed without any focus, so the card must protect those two on other grounds.
        card->setTitleFocused(true);
        card->setTitle(u"Typing"_s);
        card->setLocationFocused(true);
        card->setLocation(u"Room 9"_s);
        card->setNotes(u"Typed notes"_s);
        card->setZone(QTimeZone("America/New_York"));
        // The second answer differs in title and location, so a field that was overwritten would
        // show it. The zone is still Tokyo, which must not replace the picked New York.
        answerDetail(u"a"_s, u"Server 2"_s, u"Room 2"_s, {}, u"Asia/Tokyo"_s);
        await(card->loadDetail());
        QCOMPARE(card->title(), u"Typing"_s);
        QCOMPARE(card->location(), u"Room 9"_s);
        QCOMPARE(card->notes(), u"Typed notes"_s);
        QCOMPARE(card->zone().id(), QByteArray("America/New_York"));

        // Untouched fields follow the server.
        card->setLocationFocused(false);
        // "Room 1" is what the field showed before the typing; "Room 2" was kept out while the
        // user's text stood. With the old text back and the focus gone, the next load may replace
        // it with "Room 2".
        card->setLocation(u"Room 1"_s);
        card->setTitleFocused(false);
        await(card->loadDetail());
        QCOMPARE(card->location(), u"Room 2"_s);
    }

    // An answer for a selection no longer shown is dropped.
    void staleDetailDropped()
    {
        CalendarModel model;
        const CalendarEvent a = timed(u"a"_s, 16, 9);
        const CalendarEvent b = timed(u"b"_s, 16, 11);
        open(model, { a, b });
        answerDetail(u"a"_s, u"Old answer"_s);
        // The hold is set before the card appears, so it catches the request for the first event
        // and lets the second event's answer arrive ahead of it.
        m_server.holdNext(FakeServer::adminPath(u"calendar-events/detail"_s));
        model.editState().setSelection(cardViewSelected(a));
        InspectorView card(model, cardViewSelected(a));
        card.appear();
        // Waiting for the held request ensures it is the one for "a". Switching the selection
        // earlier could let the request for "b" take the hold instead.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        answerDetail(u"b"_s, u"New answer"_s);
        model.editState().setSelection(cardViewSelected(b));
        card.setSelection(cardViewSelected(b));
        // Until its detail arrives the card shows the title of the event itself, not the one left
        // from the previous selection.
        QCOMPARE(card.title(), u"B"_s);
        QVERIFY(nettest::pumpUntil([&] { return card.title() == u"New answer"_s; }));
        m_server.stopHolding();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 0; }));
        // The title is expected to stay as it is, so there is nothing to pump for. The wait gives
        // the released answer time to arrive and be ignored.
        QTest::qWait(50);
        QCOMPARE(card.title(), u"New answer"_s);
    }

    // A card given a detail takes its texts and zone at once.
    void resetTakesInitialDetail()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // The scripted answer repeats the given title and location but has other notes and no
        // zone.
        answerDetail(u"a"_s, u"Given"_s, u"Hall"_s);
        EventDetail given;
        given.title = u"Given"_s;
        given.location = u"Hall"_s;
        given.description = u"Notes"_s;
        given.timeZone = u"Europe/London"_s;
        InspectorView card(model, cardViewSelected(event), given);
        // The checks follow without running the event loop, so the texts and the zone can only
        // come from the detail passed in. That detail has no times set, and the start is still the
        // event's 09:00.
        card.appear();
        QCOMPARE(card.title(), u"Given"_s);
        QCOMPARE(card.location(), u"Hall"_s);
        QCOMPARE(card.notes(), u"Notes"_s);
        QCOMPARE(card.zone().id(), QByteArray("Europe/London"));
        QCOMPARE(card.start(), at(16, 9));
    }

    // A draft publishes its preview and nothing is fetched.
    void draftPublishesPreview()
    {
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(16, 9), at(16, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        // The preview must exist as soon as appear returns; later changes to it are read after
        // settling.
        QVERIFY(model.gridDrafts().draftPreview());
        QCOMPARE(model.gridDrafts().draftPreview()->start, at(16, 9));
        card.setTitle(u"Lunch"_s);
        // A draft has no calendar to move from, so the second argument is empty. The choice lands
        // in the preview's calendarId.
        card.moveTo(u"home"_s, std::nullopt);
        ModelEnvironment::settle();
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Lunch"_s);
        QCOMPARE(model.gridDrafts().draftPreview()->calendarId, std::optional(u"home"_s));
        QVERIFY(card.titleFocused());
        // Gives a mistaken fetch time to reach the server before the requests are counted.
        QTest::qWait(30);
        QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"calendar-events/detail"_s)).isEmpty());
    }

    // The time edits keep the end after the start and the length where the start moves.
    void timeEdits_data()
    {
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("endHour");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Wednesday 16 December 10:00–11:30 unless said.
        QTest::addRow("day to Friday") << 10 << 11 << u"day"_s << u"18"_s << at(18, 10) << at(18, 11, 30);
        QTest::addRow("same day") << 10 << 11 << u"day"_s << u"16"_s << at(16, 10) << at(16, 11, 30);
        // The 90-minute length is kept across midnight: 23:00 plus 1:30 ends at 00:30 on the 17th.
        QTest::addRow("start 23:00") << 10 << 11 << u"start"_s << u"23"_s << at(16, 23) << at(17, 0, 30);
        // setEnd gets 09:00 on the 16th, before the 10:00 start. The change is dropped and 11:30
        // stays; the end does not roll over to the next day.
        QTest::addRow("end before start") << 10 << 11 << u"end"_s << u"9"_s << at(16, 10) << at(16, 11, 30);
        // Typed text may be a length, counted from the start: 10:00 plus 1h gives 11:00.
        QTest::addRow("typed length") << 10 << 11 << u"typedEnd"_s << u"1h"_s << at(16, 10) << at(16, 11);
        // Typed text may also be a clock time. 9:00 is earlier than the 22:00 start, so it means
        // 09:00 on the following day, unlike the same hour given to setEnd.
        QTest::addRow("typed end after 22:00") << 22 << 23 << u"typedEnd"_s << u"9:00"_s << at(16, 22) << at(17, 9);
        // Typing the start's own time gives a full day, 22:00 to 22:00 on the 17th, and not an
        // empty event.
        QTest::addRow("typed own time") << 22 << 22 << u"typedEnd"_s << u"22:00"_s << at(16, 22) << at(17, 22);
    }
    void timeEdits()
    {
        QFETCH(int, startHour);
        QFETCH(int, endHour);
        QFETCH(QString, edit);
        QFETCH(QString, value);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, startHour);
        // The end hour always gets 30 minutes added, so the columns 10 and 11 mean 10:00–11:30.
        event.end = at(16, endHour, 30);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        if (edit == u"day"_s)
            card->moveDay(at(value.toInt(), 0));
        else if (edit == u"start"_s)
            card->setStart(at(16, value.toInt()));
        else if (edit == u"end"_s)
            card->setEnd(at(16, value.toInt()));
        else
            card->typedEnd(value);
        QCOMPARE(card->start(), start);
        QCOMPARE(card->end(), end);
        // The grid shows a change at once; no change saves nothing.
        const bool changed = start != event.start || end != event.end;
        // The "same day" and "end before start" rows finish with the times they began with and
        // must leave no save waiting. The clock is not advanced, so the model below has to show
        // the new end before anything is saved.
        QCOMPARE(card->timesSaveWaiting(), changed);
        QCOMPARE(find(model, u"a"_s)->end, end);
    }

    // Moving the days of an all-day card of 5–7 March.
    void allDayDays_data()
    {
        // Zero in first or last means that day is not given. The end date is exclusive: 5–7 March
        // is stored as 2027-03-05 to 2027-03-08.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("endDate");
        // Moving the first day inside the range shortens it: the 6th to the 7th, with the
        // exclusive end still the 8th.
        QTest::addRow("first 6") << 6 << 0 << u"2027-03-06"_s << u"2027-03-08"_s;
        // A first day past the last one pulls the end along and leaves a single day: the 9th,
        // ending on the 10th.
        QTest::addRow("first 9") << 9 << 0 << u"2027-03-09"_s << u"2027-03-10"_s;
        QTest::addRow("last 9") << 0 << 9 << u"2027-03-05"_s << u"2027-03-10"_s;
        // A last day before the first does not move the start. The range shrinks to the 5th alone,
        // so the exclusive end is the 6th.
        QTest::addRow("last 3") << 0 << 3 << u"2027-03-05"_s << u"2027-03-06"_s;
    }
    void allDayDays()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, startDate);
        QFETCH(QString, endDate);
        CalendarModel model;
        CalendarEvent event = eventOf(u"Trip"_s, u"work"_s, ModelEnvironment::local(2027, 3, 5),
            ModelEnvironment::local(2027, 3, 8), false, u"t"_s);
        // An all-day event is described twice, by midnight times and by date strings. Both have to
        // say the same range, including the exclusive end.
        event.allDay = true;
        event.startDate = u"2027-03-05"_s;
        event.endDate = u"2027-03-08"_s;
        open(model, { event });
        answerDetail(u"t"_s, u"Trip"_s);
        auto card = cardFor(model, event);
        QVERIFY(card->allDay());
        const auto day = [](int d) { return d ? std::optional(ModelEnvironment::local(2027, 3, d)) : std::nullopt; };
        card->moveAllDay(day(first), day(last));
        QCOMPARE(CalendarModel::dayKey(card->start()), startDate);
        QCOMPARE(CalendarModel::dayKey(card->end()), endDate);
        // No clock advance is needed here, unlike for changed times, whose save waits for a delay.
        QVERIFY(nettest::pumpUntil([&] { return !queued(model).isEmpty(); }));
        const QJsonObject sent = queued(model).last().props.value(u"allDay"_s).toObject();
        QCOMPARE(sent.value(u"startDate"_s).toString(), startDate);
        QCOMPARE(sent.value(u"endDate"_s).toString(), endDate);
    }

    // A refused day move puts the days back.
    void refusedDayMoveGoesBack()
    {
        CalendarModel model;
        CalendarEvent event = eventOf(u"Trip"_s, u"work"_s, ModelEnvironment::local(2027, 3, 5),
            ModelEnvironment::local(2027, 3, 8), false, u"t_1"_s);
        event.allDay = true;
        event.startDate = u"2027-03-05"_s;
        event.endDate = u"2027-03-08"_s;
        // The series id makes this one occurrence of a repeating event, so moving it raises a
        // scope question that can be refused.
        event.recurringEventId = u"t"_s;
        open(model, { event });
        answerDetail(u"t_1"_s, u"Trip"_s);
        auto card = cardFor(model, event);
        // Set before the move, because the question is answered from this fallback as soon as it
        // is asked.
        m_questions.fallback = u"Cancel"_s;
        card->moveAllDay(ModelEnvironment::local(2027, 3, 6), std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return !m_questions.asked.isEmpty(); }));
        // Having been asked is not yet the end: the refusal still has to travel back to the card
        // before its days are checked.
        QTest::qWait(20);
        QCOMPARE(CalendarModel::dayKey(card->start()), u"2027-03-05"_s);
        QCOMPARE(CalendarModel::dayKey(card->end()), u"2027-03-08"_s);
        QVERIFY(queued(model).isEmpty());
    }

    // A burst of changes sends one move, with the last times.
    void burstSendsOnce()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        // The changes are 200 ms apart on the clock. Each one must show in the model at once while
        // the queue stays empty, even 600 ms after the first change.
        for (int hour : { 11, 12, 13 }) {
            card->setStart(at(16, hour));
            QCOMPARE(find(model, u"a"_s)->start, at(16, hour));
            pass(200ms);
        }
        QVERIFY(queued(model).isEmpty());
        // With the 200 ms from the loop this makes 800 ms since the last change, enough for the
        // save to go out.
        pass(600ms);
        QVERIFY(nettest::pumpUntil([&] { return !queued(model).isEmpty(); }));
        // One edit with 13:00 and one "Move" step: the 11:00 and 12:00 in between reach neither
        // the queue nor the undo history.
        QCOMPARE(queued(model).size(), 1);
        QCOMPARE(queued(model).first().start, at(16, 13));
        QVERIFY(!card->timesSaveWaiting());
        QCOMPARE(stepNames(model), QStringList { u"Move"_s });
    }

    // The "Move" step of a times save goes back to where the event was before
    // the burst, not to the times the card showed at once.
    void timesSaveUndoGoesBack()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        // By the time the save runs, the model already shows 14:00. If the step took its old times
        // from the model then, undo would return to a time typed in the burst; it has to return to
        // 09:00–10:00.
        card->setStart(at(16, 13));
        card->setStart(at(16, 14));
        pass(800ms);
        QVERIFY(nettest::pumpUntil([&] { return !queued(model).isEmpty(); }));
        QCOMPARE(stepNames(model), QStringList { u"Move"_s });
        replay(model, model.undoHistory().undoStack().last());
        QCOMPARE(find(model, u"a"_s)->start, at(16, 9));
        QCOMPARE(find(model, u"a"_s)->end, at(16, 10));
    }

    // A times save of the event whose repeat change is held moves the held
    // change by the card's change; the card keeps its times.
    void timesSaveJoinsHeldRepeat()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        bool held = false;
        // The lambda is a temporary that captures by reference, so the coroutine has to finish
        // within this statement, which await sees to. ref and kept are locals of the coroutine and
        // therefore stay alive while setRepeat is suspended.
        await([&]() -> QCoro::Task<void> {
            const EventRef ref { u"work"_s, u"a"_s };
            const QStringList kept;
            QCoro::Task<bool> setting = model.gridEdits().setRepeat(ref, RepeatRule::daily(), kept);
            held = co_await std::move(setting);
        }());
        QVERIFY(held);
        card->setStart(at(16, 14));
        pass(800ms);
        QVERIFY(nettest::pumpUntil([&] { return !card->timesSaveWaiting(); }));
        QTest::qWait(20);
        QVERIFY(model.editQueue().pendingRepeat());
        // The card moved the event from 09:00 to 14:00, so the held change's base shifts by the
        // same five hours and its end goes from 10:00 to 15:00.
        QCOMPARE(model.editQueue().pendingRepeat()->base.start, at(16, 14));
        QCOMPARE(model.editQueue().pendingRepeat()->base.end, at(16, 15));
        QCOMPARE(card->start(), at(16, 14));
        QCOMPARE(find(model, u"a"_s)->start, at(16, 14));
        // The new times went into the held repeat change, so no separate move may be queued beside
        // it.
        QVERIFY(queued(model).isEmpty());
    }

    // Once the zone changed, every times save carries it; clock times stay and lose their seconds.
    void zoneRoad()
    {
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        // Starts the event at 09:00:30, so that the loss of the seconds can be seen after the zone
        // change.
        event.start = event.start.addSecs(30);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        // Picking the zone the card already has must not count as a change, or later saves would
        // carry a zone the user never altered.
        card->setZone(QTimeZone("Europe/Berlin"));
        QVERIFY(!card->zoneChanged());
        const QTimeZone tokyo("Asia/Tokyo");
        card->setZone(tokyo);
        const Calendar inTokyo = Calendar::current().inZone(tokyo);
        // The clock time is kept and the instant moves: 09:00 in Berlin is 08:00 UTC in December,
        // while 09:00 in Tokyo is 00:00 UTC.
        QCOMPARE(inTokyo.timeOf(card->start()), QTime(9, 0));
        QCOMPARE(inTokyo.timeOf(card->end()), QTime(10, 0));
        pass(800ms);
        QVERIFY(nettest::pumpUntil([&] { return !queued(model).isEmpty(); }));
        QCOMPARE(queued(model).last().props.value(u"timeZone"_s).toString(), u"Asia/Tokyo"_s);
        QCOMPARE(queued(model).last().start, card->start());
    }

    // A waiting save goes out when the card goes.
    void cardGoingSends()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        card->setStart(at(16, 14));
        // The clock has not been advanced, so the delay cannot have sent the save; destroying the
        // card must. The edit then has to reach the queue without the card being there.
        card.reset();
        QVERIFY(nettest::pumpUntil([&] { return !queued(model).isEmpty(); }));
        QCOMPARE(queued(model).first().start, at(16, 14));
    }

    // A save waiting before an all-day switch goes first.
    void waitingSaveGoesFirst()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        card->setStart(at(16, 14));
        // Called while the 14:00 start is still waiting, so the switch has to deal with that save
        // before its own change.
        card->setAllDay(true);
        QVERIFY(nettest::pumpUntil([&] { return queued(model).size() >= 1 && !card->timesSaveWaiting(); }));
        QVERIFY(nettest::pumpUntil([&] {
            const QList<QueuedEdit> edits = queued(model);
            return !edits.isEmpty() && edits.last().props.contains(u"allDay"_s);
        }));
        const QList<QueuedEdit> edits = queued(model);
        // The move folds into the same event's plain change or comes before it.
        QVERIFY(edits.first().start.has_value() || edits.first().props.contains(u"allDay"_s));
        // The last edit must not be a move without all-day days. That would mean the old times
        // went out after the switch and could turn it back.
        QVERIFY(!edits.last().start.has_value() || edits.last().props.contains(u"allDay"_s));
    }

    // A cancelled scope question puts the times before the burst back.
    void refusedSaveGoesBack()
    {
        CalendarModel model;
        // The last argument is the series id, which makes "s_1" an occurrence and the times save
        // ask for its scope.
        const CalendarEvent event = timed(u"s_1"_s, 16, 9, u"work"_s, u"s"_s);
        open(model, { event });
        answerDetail(u"s_1"_s, u"S"_s, {}, {});
        auto card = cardFor(model, event);
        m_questions.fallback = u"Cancel"_s;
        card->setStart(at(16, 11));
        card->setStart(at(16, 12));
        QCOMPARE(find(model, u"s_1"_s)->start, at(16, 12));
        pass(800ms);
        // Two changes were made, so the card must return to the 09:00 from before the burst and
        // not to the 11:00 in between.
        QVERIFY(nettest::pumpUntil([&] { return card->start() == at(16, 9); }));
        QCOMPARE(find(model, u"s_1"_s)->start, at(16, 9));
        QCOMPARE(card->end(), at(16, 10));
        QVERIFY(queued(model).isEmpty());
    }

    // The all-day switch: on, then off with what is remembered.
    void allDaySwitch_data()
    {
        QTest::addColumn<QTime>("beforeStart");
        QTest::addColumn<int>("beforeMinutes");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("minutes");
        QTest::addRow("remembered") << QTime(14, 30) << 90 << QTime(14, 30) << 90;
        // A remembered length of 2 minutes comes back as 5, the shortest the switch gives.
        QTest::addRow("five-minute minimum") << QTime(14, 30) << 2 << QTime(14, 30) << 5;
    }
    void allDaySwitch()
    {
        QFETCH(QTime, beforeStart);
        QFETCH(int, beforeMinutes);
        QFETCH(QTime, start);
        QFETCH(int, minutes);
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(20, 0), at(21, 0), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        const QDateTime s = ModelEnvironment::local(2026, 12, 18, beforeStart.hour(), beforeStart.minute());
        card.setStart(s);
        card.setEnd(s.addSecs(beforeMinutes * 60));
        card.setAllDay(true);
        QVERIFY(card.allDay());
        // The day changes while the card is all-day. Switching back puts the remembered clock time
        // and length on the new day: 14:30 for 90 minutes on the 18th becomes 14:30–16:00 on the
        // 22nd.
        card.moveAllDay(at(22, 0), std::nullopt);
        card.setAllDay(false);
        QCOMPARE(card.start(), ModelEnvironment::local(2026, 12, 22, start.hour(), start.minute()));
        QCOMPARE(card.start().secsTo(card.end()), minutes * 60);
    }

    // Nothing remembered anywhere: 09:00–10:00 on the card's day.
    void allDayOffNine()
    {
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(20, 0), at(21, 0), {});
        InspectorView card(model, draft);
        // Set before appear, since the card must be all-day as soon as it has appeared. It thus
        // never had clock times to remember, and switching off falls back to 09:00–10:00.
        model.gridDrafts().setDraftStartsAllDay(true);
        card.appear();
        QVERIFY(card.allDay());
        card.setAllDay(false);
        QCOMPARE(card.start(), at(20, 9));
        QCOMPARE(card.end(), at(20, 10));
    }

    // An event's switch sends the days, and the model's kept times come back first.
    void allDayEvent()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 22);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        card->setAllDay(true);
        // The event of 22:00–23:00 becomes the whole 16th, ending at midnight of the 17th. The
        // dates sent below use the same exclusive end.
        QCOMPARE(card->start(), at(16, 0));
        QCOMPARE(card->end(), at(17, 0));
        QVERIFY(nettest::pumpUntil([&] { return !queued(model).isEmpty(); }));
        const QJsonObject days = queued(model).last().props.value(u"allDay"_s).toObject();
        QCOMPARE(days.value(u"startDate"_s).toString(), u"2026-12-16"_s);
        QCOMPARE(days.value(u"endDate"_s).toString(), u"2026-12-17"_s);
    }

    // A refused all-day switch puts the card back.
    void refusedAllDayGoesBack()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"s_1"_s, 16, 9, u"work"_s, u"s"_s);
        open(model, { event });
        answerDetail(u"s_1"_s, u"S"_s);
        auto card = cardFor(model, event);
        m_questions.fallback = u"Cancel"_s;
        card->setAllDay(true);
        QVERIFY(nettest::pumpUntil([&] { return !card->allDay(); }));
        // One switch may raise only one question; putting the card back must not ask again.
        QCOMPARE(m_questions.asked.size(), 1);
        QCOMPARE(card->start(), at(16, 9));
        QCOMPARE(card->end(), at(16, 10));
        // The refused switch must not leave remembered times behind, as the card is timed again.
        QVERIFY(!card->timedBefore());
    }

    // A new rule keeps the exception lines and parts the model does not hold.
    void setRuleKeepsLines()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // The rule has a BYSETPOS part and the list a second line that is no rule at all. Changing
        // the interval has to leave both in place.
        const QStringList lines { u"RRULE:FREQ=MONTHLY;BYSETPOS=2;BYDAY=TU"_s, u"EXDATE:20261222T080000Z"_s };
        answerDetail(u"a"_s, u"A"_s, {}, lines);
        auto card = cardFor(model, event);
        std::optional<RepeatRule> rule = card->currentRule();
        QVERIFY(rule);
        rule->interval = 2;
        card->setRule(rule);
        // The new lines show in the card's detail while the change is still held, so the wait is
        // on the first line becoming different.
        QVERIFY(nettest::pumpUntil([&] { return card->detail()->recurrence->first() != lines.first(); }));
        const QStringList now = *card->detail()->recurrence;
        QCOMPARE(now.size(), 2);
        QVERIFY(now.first().contains(u"BYSETPOS=2"_s));
        QVERIFY(now.first().contains(u"INTERVAL=2"_s));
        QCOMPARE(now.last(), lines.last());
        QVERIFY(model.editQueue().pendingRepeat());
        // The lines that are not the rule travel with the held change, so the exception date is
        // not lost when it is sent.
        QCOMPARE(model.editQueue().pendingRepeat()->kept, QStringList { lines.last() });
    }

    // Before the detail is in, the repeat row takes no change.
    void ruleWaitsForDetail()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // Held before the card is built, and load is false, so the card stays without a detail for
        // the whole check.
        m_server.holdNext(FakeServer::adminPath(u"calendar-events/detail"_s));
        auto card = cardFor(model, event, false);
        QVERIFY(card->repeatDisabled());
        QVERIFY(!card->currentRule());
        // The call must be ignored outright, not stored until the detail arrives: the existing
        // lines that a new rule has to keep are not known yet.
        card->setRule(RepeatRule::daily());
        QTest::qWait(30);
        QVERIFY(!model.editQueue().pendingRepeat());
        m_server.stopHolding();
    }

    // The calendar menu: writable, ordinary calendars, hidden ones apart.
    void calendarMenu()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        const InspectorView::CalendarRow row = card->calendarRow();
        QCOMPARE(row.name, u"Work"_s);
        QVERIFY(row.canChoose);
        // Hidden after the card was built, so the menu has to read the preference when it is asked
        // for. "Home" then moves to the second list and is still offered.
        model.preferences().setSidebarHidden({ u"home"_s });
        const auto [shown, hidden] = card->calendarMenu();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, u"Work"_s);
        QVERIFY(shown.first().on);
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(hidden.first().title, u"Home"_s);
        QVERIFY(!hidden.first().on);
    }

    // After a move the event is selected under its new key, in the same place.
    void keysAfterMove_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("key");
        // The key holds the calendar id, so a move from "work" to "home" changes it. The prefix
        // tells timed from all-day: "e" or "d".
        QTest::addRow("timed") << false << u"e:home:a"_s;
        QTest::addRow("all-day") << true << u"d:home:a"_s;
    }
    void keysAfterMove()
    {
        QFETCH(bool, allDay);
        QFETCH(QString, key);
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        if (allDay) {
            event.allDay = true;
            event.start = at(16, 0);
            event.end = at(17, 0);
            event.startDate = u"2026-12-16"_s;
            event.endDate = u"2026-12-17"_s;
        }
        open(model, { event });
        answerDetail(u"a"_s, u"A"_s);
        auto card = cardFor(model, event);
        card->moveTo(u"home"_s, u"work"_s);
        // The selection is tested before its key is read, because it may be empty when the pump
        // looks.
        QVERIFY(nettest::pumpUntil(
            [&] { return model.editState().selection() && model.editState().selection()->key == key; }));
        QCOMPARE(model.editState().selection()->rect, QRectF(10, 20, 30, 40));
    }

    // "Confirm time" closes at once; the server's refusal shows as the error.
    void confirmRefused()
    {
        CalendarModel model;
        open(model, {});
        Poll poll;
        poll.id = u"p1"_s;
        poll.title = u"Plan"_s;
        Poll::Option option;
        option.optionId = u"o1"_s;
        option.start = at(20, 9);
        option.end = at(20, 10);
        poll.options = { option };
        model.polls().setPolls({ poll });
        // The hold points to its poll through its ids: the calendar id is "hold:" and the poll's
        // id, and the event id is the option's. The card needs both to find the poll and option
        // that held returns.
        CalendarEvent hold = eventOf(u"Plan"_s, u"hold:p1"_s, option.start, option.end, false, u"o1"_s);
        hold.hold = true;
        model.setEvents({ hold });
        InspectorView card(model, cardViewSelected(hold));
        QVERIFY(card.held());
        QVERIFY(!card.pollable());
        model.editState().setSelection(cardViewSelected(hold));
        m_server.onAdmin(u"POST"_s, u"polls/p1/finalize"_s, FakeServer::Reply::error(403, u"Not yours"_s));
        card.confirmTime(card.held()->first, card.held()->second);
        // Checked before the event loop runs, so the selection has to be cleared without waiting
        // for the server's answer.
        QVERIFY(!model.editState().selection());
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        // After the 403 the poll is still listed, so it can be confirmed again.
        QCOMPARE(model.polls().list().size(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included after the class, under this source file's name.
TOLVA_TEST_GUILESS_MAIN(TestInspectorView)
#include "tst_CardView.moc"
