#include "GridEditSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/CalendarsSection.h"
#include "model/EditQueueSection.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/GridEditsSection.h"
#include "model/WorkbenchSection.h"

#include "model/UndoSection.h"
#include "model/WorkspacesSection.h"
#include "phrase/RepeatRule.h"
#include "shared/AppProfile.h"

class TestModelGridEdits : public GridEditSuite {
    Q_OBJECT

private:
    static GridEdit moveOf(const QString& id, int day, int hour, int endHour, const QString& calendarId = u"work"_s)
    {
        return GridEdit::move(EventRef { calendarId, id }, at(day, hour), at(day, endHour));
    }

private Q_SLOTS:
    // A move changes the copy at once, stays selected, is queued and records
    // "Move", whose run brings the old span back.
    void moveQueuesAndRecords()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        const CalendarEvent a = *find(model, u"a"_s);
        model.editState().setSelection(Selection { a.key(), Selection::Event { a }, QRectF(1, 2, 3, 4) });
        await(model.gridEdits().commit(moveOf(u"a"_s, 17, 14, 16)));
        QCOMPARE(find(model, u"a"_s)->start, at(17, 14));
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
        QCOMPARE(model.editQueue().queuedEdits().first().end, std::optional(at(17, 16)));
        QCOMPARE(model.editState().selection()->key, a.key());
        QCOMPARE(model.editState().selection()->start(), at(17, 14));
        QCOMPARE(stepNames(model), QStringList { u"Move"_s });
        replay(model, model.undoHistory().undoStack().last());
        QCOMPARE(find(model, u"a"_s)->start, at(16, 9));
        QCOMPARE(find(model, u"a"_s)->end, at(16, 10));
    }

    // A move writes the moved event and its listing, and only those: lists
    // read before it (a view's copies) keep what they held.
    void moveLeavesEarlierCopiesBe()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9), timed(u"b"_s, 16, 11) });
        StructureLayer layer;
        layer.structure.id = u"s"_s;
        for (const QString& id : { u"a"_s, u"b"_s }) {
            Listings::Listing listing;
            listing.start = find(model, id)->start;
            listing.end = find(model, id)->end;
            listing.eventId = id;
            listing.calendarId = u"work"_s;
            layer.listings.append(listing);
        }
        model.setLayers({ layer });
        const QList<CalendarEvent> events = model.events();
        const QList<StructureLayer> layers = model.layers();
        await(model.gridEdits().commit(moveOf(u"a"_s, 17, 14, 16)));
        QCOMPARE(find(model, u"a"_s)->start, at(17, 14));
        QCOMPARE(find(model, u"b"_s)->start, at(16, 11));
        QCOMPARE(model.layers().first().listings.at(0).start, at(17, 14));
        QCOMPARE(model.layers().first().listings.at(0).end, at(17, 16));
        QCOMPARE(model.layers().first().listings.at(1).start, at(16, 11));
        for (const CalendarEvent& event : events)
            QCOMPARE(event.start, event.eventId == u"a"_s ? at(16, 9) : at(16, 11));
        QCOMPARE(layers.first().listings.at(0).start, at(16, 9));
    }

    // Without `recording` nothing is recorded; a move of an event that is
    // neither loaded nor listed records nothing and is still queued.
    void moveWithoutStep()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        await(model.gridEdits().commit(moveOf(u"a"_s, 17, 14, 16), false, true));
        await(model.gridEdits().commit(moveOf(u"ghost"_s, 17, 14, 16), true, true));
        QVERIFY(stepNames(model).isEmpty());
        QCOMPARE(model.editQueue().queuedEdits().size(), 2);
    }

    // A poll's held time goes only to the poll: nothing queued or recorded.
    // Without the poll at hand (no server here) there is nowhere to send the
    // move, so the hold stays where it was rather than show a place never kept.
    void heldPollTime()
    {
        CalendarModel model;
        open(model, { timed(u"h"_s, 16, 9, u"hold:p1"_s) });
        await(model.gridEdits().commit(moveOf(u"h"_s, 16, 11, 12, u"hold:p1"_s)));
        QCOMPARE(find(model, u"h"_s)->start, at(16, 9));
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(stepNames(model).isEmpty());
    }

    // A move of the event whose repeat change is held shifts the held base by
    // the move at each end; nothing is asked, queued or recorded.
    void heldRepeatShiftsBase()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        const RepeatRule weekly = *RepeatRule::fromLine(u"RRULE:FREQ=WEEKLY"_s);
        await(model.gridEdits().setRepeat(EventRef { u"work"_s, u"a"_s }, weekly, {}));
        QVERIFY(model.editQueue().pendingRepeat());
        await(model.gridEdits().commit(GridEdit::move(EventRef { u"work"_s, u"a"_s }, at(16, 9), at(16, 10, 30))));
        const PendingRepeat held = *model.editQueue().pendingRepeat();
        QCOMPARE(held.base.start, at(16, 9));
        QCOMPARE(held.base.end, at(16, 10, 30));
        QVERIFY(m_questions.asked.isEmpty());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(stepNames(model).isEmpty());
    }

    // A repeating event asks its scope; a cancel drops the move and redraws,
    // a scope moves the occurrences it covers and records nothing.
    void repeatingScope_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<int>>("startHours"); // of occurrences on 15, 16, 17 December
        QTest::addRow("cancel") << u""_s << QList<int> { 9, 9, 9 };
        QTest::addRow("this") << u"This event"_s << QList<int> { 9, 11, 9 };
        QTest::addRow("following") << u"This and following events"_s << QList<int> { 9, 11, 11 };
        QTest::addRow("all") << u"All events"_s << QList<int> { 11, 11, 11 };
    }
    void repeatingScope()
    {
        QFETCH(QString, answer);
        QFETCH(QList<int>, startHours);
        CalendarModel model;
        open(model,
            { timed(u"s_1"_s, 15, 9, u"work"_s, u"s"_s), timed(u"s_2"_s, 16, 9, u"work"_s, u"s"_s),
                timed(u"s_3"_s, 17, 9, u"work"_s, u"s"_s) });
        m_questions.answers = { answer };
        const int version = model.loadVersion();
        await(model.gridEdits().commit(moveOf(u"s_2"_s, 16, 11, 12)));
        QCOMPARE(m_questions.asked.size(), 1);
        QCOMPARE(m_questions.asked.first().title, u"Edit recurring event"_s);
        const QStringList ids { u"s_1"_s, u"s_2"_s, u"s_3"_s };
        for (int i = 0; i < 3; ++i)
            QCOMPARE(find(model, ids[i])->start, at(15 + i, startHours[i]));
        QVERIFY(stepNames(model).isEmpty());
        if (answer.isEmpty()) {
            QCOMPARE(model.loadVersion(), version + 1);
            QVERIFY(!model.workbench().lastPreview());
            QVERIFY(model.editQueue().queuedEdits().isEmpty());
        } else {
            QCOMPARE(model.editQueue().queuedEdits().size(), 1);
        }
    }

    // A booking asks before it moves unless `asking` is off; a decline redraws.
    void bookingQuestion_data()
    {
        QTest::addColumn<bool>("asking");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("moved");
        QTest::addRow("declined") << true << u"Cancel"_s << false;
        QTest::addRow("confirmed") << true << u"Change booking"_s << true;
        QTest::addRow("not asked") << false << u"Cancel"_s << true;
    }
    void bookingQuestion()
    {
        QFETCH(bool, asking);
        QFETCH(QString, answer);
        QFETCH(bool, moved);
        CalendarModel model;
        CalendarEvent booked = timed(u"b"_s, 16, 9);
        // A booking a member made: its booker is told of the move.
        workspacetest::book(booked, u"room"_s, BookingState::Confirmed, u"Ann"_s);
        booked.resourceBooking->memberId = u"m1"_s;
        open(model, { booked });
        model.workspaces().setWorkspaces(
            { workspacetest::workspace({ workspacetest::resource(u"room"_s, u"Room"_s) }) });
        m_questions.answers = { answer };
        const int version = model.loadVersion();
        await(model.gridEdits().commit(moveOf(u"b"_s, 16, 13, 14), true, asking));
        QCOMPARE(m_questions.asked.size(), asking ? 1 : 0);
        QCOMPARE(find(model, u"b"_s)->start, moved ? at(16, 13) : at(16, 9));
        QCOMPARE(model.loadVersion(), moved ? version : version + 1);
    }

    // A new event shows a placeholder at once, is made on the server in the
    // default calendar and records "New Event".
    void creationMade()
    {
        CalendarModel model;
        open(model, {});
        QJsonObject props { { u"colorId"_s, u"11"_s }, { u"allDay"_s, QJsonValue::Null } };
        const auto task = model.gridEdits().commit(
            GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, std::nullopt, std::nullopt, props));
        QCOMPARE(model.events().size(), 1);
        QCOMPARE(model.events().first().title, u"Lunch"_s);
        QVERIFY(model.events().first().allDay);
        QVERIFY(model.events().first().color.has_value());
        QVERIFY(model.events().first().color != std::optional(u"#111111"_s));
        QCOMPARE(model.workbench().lastPreview()->start, at(18, 10));
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"POST"_s).isEmpty(); }));
        const QJsonObject body = QJsonDocument::fromJson(sent(u"POST"_s).first().body).object();
        QCOMPARE(body.value(u"calendarId"_s).toString(), u"work"_s);
        QVERIFY(nettest::pumpUntil([&] { return !stepNames(model).isEmpty(); }));
        QCOMPARE(stepNames(model), QStringList { u"New Event"_s });
        QCOMPARE(model.events().first().eventId, std::optional(u"e-new-0123456789"_s));
    }

    // A refused or unreachable creation: the message is shown and kept under
    // "OVLastEditError"; the placeholder and the drawn span end at once and
    // the draft comes back, selected at its times.
    void creationFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addRow("refused") << 400;
        QTest::addRow("unreachable") << 502;
    }
    void creationFails()
    {
        QFETCH(int, status);
        CalendarModel model;
        open(model, {});
        m_server.onAdmin(u"POST"_s, u"calendar-events"_s, FakeServer::Reply::error(status, u"No room"_s));
        GridEdit edit = GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, u"home"_s);
        DraftPreview draft;
        draft.title = u"Lunch"_s;
        draft.start = at(18, 10);
        draft.end = at(18, 11);
        draft.calendarId = u"home"_s;
        draft.location = u"Canteen"_s;
        std::get<GridEdit::Create>(edit.kind).draft = draft;
        auto task = model.gridEdits().commit(edit);
        QVERIFY(nettest::pumpUntil([&] { return model.gridDrafts().draftPreview().has_value(); }));
        // The placeholder is gone. The failure starts a reload of the week,
        // whose server events may already be in, depending on timing.
        for (const CalendarEvent& event : model.events())
            QVERIFY(event.title != u"Lunch"_s);
        // The drawn span ended; what the grid previews now is the draft given back.
        QVERIFY(model.workbench().lastPreview());
        QCOMPARE(model.workbench().lastPreview()->start, at(18, 10));
        QCOMPARE(model.workbench().lastPreview()->end, at(18, 11));
        QCOMPARE(model.gridDrafts().draftPreview(), std::optional(draft));
        QVERIFY(model.editState().selection() && model.editState().selection()->isDraft());
        QCOMPARE(model.editState().selection()->key, Selection::draftKey(at(18, 10), at(18, 11)));
        await(std::move(task));
        QVERIFY(model.error().has_value());
        QCOMPARE(AppProfile::standardDefaults().string(u"OVLastEditError"_s), model.error());
        QVERIFY(stepNames(model).isEmpty());
    }

    // A draft the server refuses to make comes back whole: every field the
    // user filled in returns with it, not only its title and times.
    void refusedDraftComesBackWhole()
    {
        CalendarModel model;
        open(model, {});
        m_server.onAdmin(u"POST"_s, u"calendar-events"_s, FakeServer::Reply::error(400, u"No room"_s));
        DraftPreview draft;
        draft.title = u"Lunch"_s;
        draft.start = at(18, 10);
        draft.end = at(18, 11);
        draft.calendarId = u"home"_s;
        draft.location = u"Canteen"_s;
        draft.notes = u"Bring the plans"_s;
        draft.rule = u"RRULE:FREQ=WEEKLY"_s;
        draft.colorId = u"5"_s;
        draft.free = true;
        draft.visibility = u"private"_s;
        draft.timeZone = u"Europe/Lisbon"_s;
        draft.guests = { u"ana@example.com"_s, u"bo@example.com"_s };
        draft.meet = true;
        draft.reminders = { 10, 60 };
        model.editState().setSelection(Selection::draft(draft.start, draft.end, QRectF()));
        model.gridDrafts().setDraftPreview(draft);

        model.editState().setSelection(std::nullopt); // leaving the draft makes it
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"POST"_s).isEmpty(); }));
        QVERIFY(nettest::pumpUntil([&] { return model.gridDrafts().draftPreview().has_value(); }));
        QCOMPARE(*model.gridDrafts().draftPreview(), draft);
        QVERIFY(model.editState().selection() && model.editState().selection()->isDraft());
        QCOMPARE(model.editState().selection()->key, Selection::draftKey(draft.start, draft.end));
    }

    // While another draft is selected, the failed one comes back once that one is left.
    void failedDraftWaitsForOther()
    {
        CalendarModel model;
        open(model, {});
        m_server.onAdmin(u"POST"_s, u"calendar-events"_s, FakeServer::Reply::error(400, u"No"_s));
        model.editState().setSelection(Selection::draft(at(19, 8), at(19, 9), QRectF()));
        await(model.gridEdits().commit(GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, u"home"_s)));
        QCOMPARE(model.editState().selection()->key, Selection::draftKey(at(19, 8), at(19, 9)));
        model.editState().setSelection(std::nullopt);
        ModelEnvironment::settle();
        QCOMPARE(model.editState().selection()->key, Selection::draftKey(at(18, 10), at(18, 11)));
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Lunch"_s);
    }

    // With no calendar to make it in, nothing is sent; the drawn span ends and
    // the draft comes back, without a message.
    void creationWithoutCalendar()
    {
        CalendarModel model;
        open(model, {});
        model.calendars().setCalendarInfos({});
        await(model.gridEdits().commit(GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, std::nullopt)));
        QVERIFY(sent(u"POST"_s).isEmpty());
        QVERIFY(model.workbench().lastPreview());
        QCOMPARE(model.workbench().lastPreview()->start, at(18, 10));
        QVERIFY(model.editState().selection() && model.editState().selection()->isDraft());
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Lunch"_s);
        QVERIFY(!model.error());
    }

    // A group records one step for its ordinary loaded events: "Move N Events"
    // for several, the single step's own name for one; repeating ones ask
    // their scope and record nothing here.
    void groupSteps_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("questions");
        QTest::addRow("two and a repeating one")
            << QStringList { u"a"_s, u"s_1"_s, u"b"_s } << QStringList { u"Move 2 Events"_s } << 1;
        QTest::addRow("one and a repeating one") << QStringList { u"s_1"_s, u"a"_s } << QStringList { u"Move"_s } << 1;
        QTest::addRow("only repeating") << QStringList { u"s_1"_s } << QStringList {} << 1;
        QTest::addRow("three") << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"Move 3 Events"_s } << 0;
    }
    void groupSteps()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, names);
        QFETCH(int, questions);
        CalendarModel model;
        open(model,
            { timed(u"a"_s, 16, 9), timed(u"b"_s, 16, 11), timed(u"c"_s, 16, 13),
                timed(u"s_1"_s, 17, 9, u"work"_s, u"s"_s) });
        m_questions.fallback = u"This event"_s;
        QList<GridEdit::Move> moves;
        for (const QString& id : ids) {
            const CalendarEvent event = *find(model, id);
            moves.append({ *event.ref(), event.start.addSecs(3600), event.end.addSecs(3600) });
        }
        await(model.gridEdits().commitGroup(moves));
        QCOMPARE(stepNames(model), names);
        QCOMPARE(m_questions.asked.size(), questions);
        QCOMPARE(model.editQueue().queuedEdits().size(), ids.size());
        if (names == QStringList { u"Move 3 Events"_s }) {
            replay(model, model.undoHistory().undoStack().last());
            QCOMPARE(find(model, u"a"_s)->start, at(16, 9));
            QCOMPARE(find(model, u"c"_s)->start, at(16, 13));
        }
    }

    // An empty group, or one whose every booking is declined, only redraws.
    void emptyGroup()
    {
        CalendarModel model;
        open(model, {});
        const int version = model.loadVersion();
        await(model.gridEdits().commitGroup({}));
        QCOMPARE(model.loadVersion(), version + 1);
        QVERIFY(stepNames(model).isEmpty());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelGridEdits)
#include "tst_ModelGridEdits.moc"
