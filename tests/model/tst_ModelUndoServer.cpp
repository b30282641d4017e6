/*
 * Runs a CalendarModel against a fake HTTP server and checks that undoable edits can be reversed,
 * redone and reversed again. Running a step sends a request and yields the step that reverses it,
 * so the tests follow such chains either through the undo history or by hand. The request log
 * shared by the tests' helpers shows what was really sent, while the model shows what the user
 * would see. Time comes from a test clock that has to be moved on, so the tests connect first,
 * then act, then advance the clock until a condition holds.
 */
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerSteps.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/queue/EditQueueSection.h"

#include "model/undo/UndoSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/polls/PollsSection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Berlin wall time in 2026, handed back in UTC. In December Berlin is one hour ahead, so
// berlin(12, 16, 9) is 08:00 UTC on the 16th.
QDateTime berlin(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), QTimeZone("Europe/Berlin"_ba)).toUTC();
}

// Gives text such as 2026-12-16T08:00:00Z, the form in which the start and end of a request body
// are compared.
QString iso(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

EventDetail fullDetail()
{
    EventDetail detail;
    detail.visibility = u"default"_s;
    detail.location = u"Room 4"_s;
    detail.timeZone = u"Europe/Berlin"_s;
    detail.reminders.useDefault = false;
    detail.reminders.overrides = { EventDetail::Reminder { u"popup"_s, 10 } };
    // The order of the two attendees matters: deleteUndoRedoUndo compares the first one in the
    // request body with ann's email and optional flag.
    EventDetail::Attendee ann;
    ann.email = u"ann@example.com"_s;
    ann.optional = true;
    EventDetail::Attendee me;
    me.email = u"me@example.com"_s;
    me.isSelf = true;
    me.response = u"accepted"_s;
    detail.attendees = { ann, me };
    detail.meet = u"https://meet.example/abc"_s;
    detail.recurrence = QStringList { u"RRULE:FREQ=WEEKLY"_s };
    return detail;
}

} // namespace

// Qt Test runs the private slots as tests. The plain private methods are helpers it does not call,
// and a slot ending in _data supplies the rows for the slot of the same name.
class TestModelUndoServer : public ServerModelSuite {
    Q_OBJECT

private:
    void connectLoaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        // A new connection reloads after a short debounce. Let that load run
        // to its end now: its lists landing in the middle of a test would
        // undo what the test just changed.
        m_env.clock->advance(1s);
        // Both conditions are needed: a model that has not begun its load may also report that it
        // is not loading, so the version must have risen above 0 as well.
        QVERIFY(nettest::pumpUntil([&] { return model.loadVersion() > 0 && !model.loading(); }));
        // What the finished load starts in turn ends before the test begins.
        settleRequests(50);
        // Set after the load so that its lists cannot replace these. One calendar is owned and one
        // merely readable, which copySelection relies on to tell writable events from the rest.
        model.calendars().setCalendarInfos(
            { calendarOf(u"work"_s, u"owner"_s, true), calendarOf(u"shared"_s, u"reader"_s) });
    }
    /// Moves the clock on until `done`, letting the replies in between.
    bool finish(const std::function<bool()>& done)
    {
        // At most 60 rounds of 500ms, so 30 seconds of test time. The condition is tested before
        // each advance, so the clock stays put when it already holds.
        for (int i = 0; i < 60 && !done(); ++i) {
            m_env.clock->advance(500ms);
            nettest::pumpUntil(done, 30);
        }
        return done();
    }
    // Tells that the replay has ended, not that it worked: the refused re-creation passes this
    // too. Callers check the stacks, the error or the requests afterwards.
    bool replayed(CalendarModel& model)
    {
        return finish([&] { return !model.undoHistory().replaying(); });
    }
    QList<FakeServer::Request> made() const
    {
        QList<FakeServer::Request> found;
        // Creating and deleting events go to the same path, so the method has to be checked to
        // pick out the creations. They keep the order in which the server logged them.
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)))
            if (request.method == u"POST"_s)
                found.append(request);
        return found;
    }
    /// New events get the ids "n1", "n2", ... in calendar "work".
    void numberMadeEvents()
    {
        // The handler runs long after this method has returned, so the counter is shared with the
        // lambda rather than kept on the stack. It is raised before use, which makes the first id
        // n1.
        auto count = std::make_shared<int>(0);
        m_server.onAdmin(u"POST"_s, u"calendar-events"_s, [count](const FakeServer::Request&) {
            return FakeServer::Reply::json(
                u"{\"event\":{\"calendarId\":\"work\",\"eventId\":\"n%1\"}}"_s.arg(++*count).toUtf8());
        });
    }
    QStringList optionIdsOf(const CalendarModel& model, const QString& pollId)
    {
        // An unknown poll and a poll without options both give an empty list.
        QStringList ids;
        for (const Poll& poll : model.polls().list())
            if (poll.id == pollId)
                for (const Poll::Option& option : poll.options)
                    ids.append(option.optionId);
        return ids;
    }
    // Runs one step without the undo history and gives back its reverse. The result is empty when
    // the step does not finish in time, when the call ends without a value, and when the step has
    // no reverse.
    std::optional<UndoStep> runStep(CalendarModel& model, const UndoStep& step)
    {
        auto call = nettest::start(step.run(model));
        if (!finish([&] { return call->outcome->done; }))
            return std::nullopt;
        // The outcome holds an optional around the step's own optional result; this folds the two
        // layers into one.
        return call->outcome->value.value_or(std::nullopt);
    }

private Q_SLOTS:
    // Delete, undo, redo, undo: each undo makes the event again under a new
    // reference, with everything its detail held; the first reference leads to the third.
    void deleteUndoRedoUndo()
    {
        numberMadeEvents();
        CalendarModel model;
        connectLoaded(model);
        const EventRef first { u"work"_s, u"e1"_s };
        const CalendarEvent event
            = eventOf(u"Review"_s, u"work"_s, berlin(12, 16, 9), berlin(12, 16, 10), false, u"e1"_s);
        const EventSnapshot snapshot(event, fullDetail(), model.calendar());
        // Does by hand what deleting an event takes: hide it locally, then queue the delete. The
        // history receives the opposite, a step that creates the event from its snapshot, under
        // the name of the action it undoes.
        model.editQueue().applyLocally(first, true);
        model.editQueue().queueDelete(first);
        model.undoHistory().record(model.gridEdits().createStep(snapshot, first, u"Delete"_s));

        model.undoHistory().undo();
        QCOMPARE(model.toast(), std::optional(u"Undo Delete Event"_s));
        QVERIFY(replayed(model));
        QCOMPARE(made().size(), 1);
        const QJsonObject body = bodyOf(made().first());
        QCOMPARE(body.value(u"title"_s).toString(), u"Review"_s);
        QCOMPARE(body.value(u"recurrence"_s).toArray(), QJsonArray { u"RRULE:FREQ=WEEKLY"_s });
        const QJsonObject props = body.value(u"props"_s).toObject();
        QCOMPARE(props.value(u"location"_s).toString(), u"Room 4"_s);
        QCOMPARE(props.value(u"timeZone"_s).toString(), u"Europe/Berlin"_s);
        // The body carries a plain true for the meeting, not the old link from the detail.
        QCOMPARE(props.value(u"meet"_s), QJsonValue(true));
        QVERIFY(!props.contains(u"zoom"_s));
        QCOMPARE(props.value(u"reminders"_s).toArray().size(), 1);
        // Whole objects are compared, so an extra field such as an empty response would fail here.
        QCOMPARE(props.value(u"attendees"_s).toArray().first().toObject(),
            (QJsonObject { { u"email"_s, u"ann@example.com"_s }, { u"optional"_s, true } }));
        // The old reference now leads to the new event: e1 resolves to n1. Older steps that still
        // name e1 depend on this.
        QCOMPARE(model.undoHistory().current(first), (EventRef { u"work"_s, u"n1"_s }));
        QCOMPARE(model.undoHistory().redoStack().last().name, u"Delete"_s);

        model.undoHistory().redo();
        QVERIFY(replayed(model));
        // The redo must delete n1, the event that exists now, and not e1. The request is waited
        // for separately, because the end of the replay is not taken as proof that the delete has
        // been sent.
        QVERIFY(finish([&] {
            const auto deletes = m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s));
            return std::any_of(deletes.cbegin(), deletes.cend(), [](const FakeServer::Request& r) {
                return r.method == u"DELETE"_s && bodyOf(r).value(u"eventId"_s) == u"n1"_s;
            });
        }));
        QVERIFY(model.undoHistory().canUndo());

        model.undoHistory().undo();
        QVERIFY(replayed(model));
        QCOMPARE(made().size(), 2);
        // The chain has grown to e1, n1, n2, and the very first reference still has to reach its
        // end.
        QCOMPARE(model.undoHistory().current(first), (EventRef { u"work"_s, u"n2"_s }));
    }

    // A refused re-creation shows the server's reason and ends the chain.
    void refusedRecreation()
    {
        // Every creation is refused here, not just the next one.
        m_server.onAdmin(u"POST"_s, u"calendar-events"_s, FakeServer::Reply::error(422, u"Calendar is full"_s));
        CalendarModel model;
        connectLoaded(model);
        const EventRef ref { u"work"_s, u"e1"_s };
        model.undoHistory().record(model.gridEdits().createStep(
            EventSnapshot(u"work"_s, u"Review"_s, berlin(12, 16, 9), berlin(12, 16, 10)), ref, u"Delete"_s));
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        QCOMPARE(model.error(), std::optional(u"Calendar is full"_s));
        // The failed step lands on neither stack, so it cannot be tried again through undo or
        // redo. The reference keeps pointing to itself since no new event took its place.
        QVERIFY(!model.undoHistory().canUndo() && !model.undoHistory().canRedo());
        QCOMPARE(model.undoHistory().current(ref), ref);
    }

    // Without a connection a server-backed step does nothing and gives nothing back.
    void noConnectionEndsTheChain()
    {
        // The model is left unconnected on purpose, so connectLoaded must not be called here.
        CalendarModel model;
        const EventRef ref { u"work"_s, u"e1"_s };
        QVERIFY(!runStep(model,
            model.gridEdits().createStep(
                EventSnapshot(u"work"_s, u"R"_s, berlin(12, 16, 9), berlin(12, 16, 10)), ref, u"Delete"_s)));
        QVERIFY(!runStep(model, model.gridEdits().deleteStep(ref, EventSnapshot(), u"Delete"_s)));
        QVERIFY(!runStep(model, model.polls().pollTimeAddStep(u"p1"_s, berlin(12, 16, 9), berlin(12, 16, 10))));
        // The API object is taken by value, so the coroutine frame holds its own copy while the
        // call is suspended.
        const serverSteps::ServerCall call = [](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.restoreStructure(u"s1"_s);
            co_await std::move(sending);
        };
        QVERIFY(!runStep(model, serverSteps::step(u"Archive"_s, call, call)));
        // The create step must not leave a local placeholder behind either.
        QVERIFY(model.events().isEmpty());
    }

    // Pasting at the cursor, the last cursor or the pointer (snapped down to
    // the quarter hour); timed copies keep their offsets, all-day ones move by days.
    void pasteTable_data()
    {
        QTest::addColumn<QList<EventCopy>>("clipboard");
        QTest::addColumn<std::optional<QDateTime>>("cursor");
        QTest::addColumn<std::optional<QDateTime>>("pointer");
        QTest::addColumn<QStringList>("made"); // start/end, or startDate/endDate for all-day
        const EventRef src { u"work"_s, u"src"_s };
        // A starts on the 14th at 9:00 and is pasted at 11:00 on the 16th, a shift of two days and
        // two hours. B moves by the same amount, from 13:00 to 15:00.
        const QList<EventCopy> timed { EventCopy {
                                           u"work"_s, u"A"_s, berlin(12, 14, 9), berlin(12, 14, 10), false, src },
            EventCopy { u"work"_s, u"B"_s, berlin(12, 14, 13), berlin(12, 14, 14), false, std::nullopt } };
        QTest::newRow("timed at the cursor") << timed << std::optional(berlin(12, 16, 11)) << std::optional<QDateTime>()
                                             << QStringList { iso(berlin(12, 16, 11)) + u'/' + iso(berlin(12, 16, 12)),
                                                    iso(berlin(12, 16, 15)) + u'/' + iso(berlin(12, 16, 16)) };
        // Tuesday to Thursday, pasted on the following Monday at 14:30.
        const QList<EventCopy> allDay { EventCopy {
            u"work"_s, u"Trip"_s, berlin(12, 15), berlin(12, 18), true, std::nullopt } };
        // The first day moves from the 15th to the 21st, six days, and the cursor's 14:30 is
        // dropped. End dates are exclusive, so the 18th becomes the 24th and the trip still lasts
        // three days.
        QTest::newRow("all-day by days") << allDay << std::optional(berlin(12, 21, 14, 30))
                                         << std::optional<QDateTime>() << QStringList { u"2026-12-21/2026-12-24"_s };
        const QList<EventCopy> mixed { EventCopy {
                                           u"work"_s, u"Day"_s, berlin(12, 14), berlin(12, 15), true, std::nullopt },
            EventCopy { u"work"_s, u"Call"_s, berlin(12, 14, 9), berlin(12, 14, 10), false, std::nullopt } };
        // The earliest start is the all-day event's midnight on the 14th, so the cursor lies two
        // days and eleven hours later. The call moves by all of that, from 9:00 to 20:00, and the
        // all-day event by the two whole days.
        QTest::newRow("mixed") << mixed << std::optional(berlin(12, 16, 11)) << std::optional<QDateTime>()
                               << QStringList { u"2026-12-16/2026-12-17"_s,
                                      iso(berlin(12, 16, 20)) + u'/' + iso(berlin(12, 16, 21)) };
        const QList<EventCopy> one { timed.first() };
        QTest::newRow("pointer 10:52:30")
            << one << std::optional<QDateTime>() << std::optional(berlin(12, 17, 10, 52, 30))
            << QStringList { iso(berlin(12, 17, 10, 45)) + u'/' + iso(berlin(12, 17, 11, 45)) };
        // Snapping goes down to 23:45 and never up to midnight; the hour-long copy then ends on
        // the next day.
        QTest::newRow("pointer 23:59") << one << std::optional<QDateTime>() << std::optional(berlin(12, 17, 23, 59))
                                       << QStringList { iso(berlin(12, 17, 23, 45)) + u'/'
                                              + iso(berlin(12, 18, 0, 45)) };
        // With neither cursor nor pointer the copy keeps its original times.
        QTest::newRow("no target") << one << std::optional<QDateTime>() << std::optional<QDateTime>()
                                   << QStringList { iso(berlin(12, 14, 9)) + u'/' + iso(berlin(12, 14, 10)) };
    }
    void pasteTable()
    {
        QFETCH(QList<EventCopy>, clipboard);
        QFETCH(std::optional<QDateTime>, cursor);
        QFETCH(std::optional<QDateTime>, pointer);
        QFETCH(QStringList, made);
        numberMadeEvents();
        CalendarModel model;
        connectLoaded(model);
        // Drops what the load requested, so the log holds just what pasting sends. The paste right
        // after it meets an empty clipboard and must report that it did nothing.
        m_server.clearRequests();
        QVERIFY(!model.gridEdits().paste());
        model.editCursor().setClipboard(clipboard);
        model.editCursor().setEditCursor(cursor);
        model.editCursor().setPointerTime(pointer);
        QVERIFY(model.gridEdits().paste());
        // The fetched column hides the method of the same name, hence the explicit this.
        QVERIFY(finish([&] { return this->made().size() == made.size(); }));
        QStringList spans;
        for (const FakeServer::Request& request : this->made()) {
            const QJsonObject body = bodyOf(request);
            const QJsonObject day = body.value(u"props"_s).toObject().value(u"allDay"_s).toObject();
            // All-day copies carry dates under props.allDay, timed ones carry start and end at the
            // top level. A missing allDay object reads as empty, which marks the copy as timed.
            spans.append(day.isEmpty()
                    ? body.value(u"start"_s).toString() + u'/' + body.value(u"end"_s).toString()
                    : day.value(u"startDate"_s).toString() + u'/' + day.value(u"endDate"_s).toString());
        }
        QCOMPARE(spans, made);
        // Pasting must not use up or shift the clipboard, so that the same copies can be pasted
        // again.
        QCOMPARE(model.editCursor().clipboard(), clipboard);
        // The requests being sent is not enough: the step is recorded later, so it needs a wait of
        // its own.
        QVERIFY(finish([&] { return model.undoHistory().canUndo(); }));
        QCOMPARE(model.undoHistory().undoStack().last().title(),
            made.size() == 1 ? u"Paste Event"_s : u"Paste %1 Events"_s.arg(made.size()));
    }

    // One of three copies fails: two are made, one step deletes both, the
    // failure is shown, and the failed copy's placeholder goes at once.
    void makeWithOneFailure()
    {
        auto count = std::make_shared<int>(0);
        // The counter also rises for the refused request, so the two events made are n1 and n3.
        m_server.onAdmin(u"POST"_s, u"calendar-events"_s, [count](const FakeServer::Request&) {
            if (++*count == 2)
                return FakeServer::Reply::error(422, u"No room"_s);
            return FakeServer::Reply::json(
                u"{\"event\":{\"calendarId\":\"work\",\"eventId\":\"n%1\"}}"_s.arg(*count).toUtf8());
        });
        CalendarModel model;
        connectLoaded(model);
        QList<EventCopy> copies;
        for (const QString& title : { u"One"_s, u"Two"_s, u"Three"_s })
            copies.append(EventCopy { u"work"_s, title, berlin(12, 16, 9), berlin(12, 16, 10), false, std::nullopt });
        QStringList errors; // a reload clears the error text afterwards
        model.observe(this, CalendarModel::Field::Error, [&] {
            if (model.error())
                errors.append(*model.error());
        });
        auto call = nettest::startVoid(model.gridEdits().make(copies));
        // Waits just for the third request, not for the whole call, to show that the failed copy
        // is gone from the grid by then.
        QVERIFY(finish([&] { return *count == 3; }));
        QVERIFY(!std::any_of(model.events().cbegin(), model.events().cend(),
            [](const CalendarEvent& e) { return e.title == u"Two"_s; }));
        QVERIFY(finish([&] { return call->outcome->done; }));
        QCOMPARE(errors, QStringList { u"No room"_s });
        QCOMPARE(model.undoHistory().undoStack().size(), 1);
        // The title counts the three copies asked for, although two were made; the undo below
        // deletes just those two.
        QCOMPARE(model.undoHistory().undoStack().last().title(), u"Paste 3 Events"_s);

        model.undoHistory().undo();
        QVERIFY(replayed(model));
        QVERIFY(finish([&] {
            int deletes = 0;
            for (const auto& r : m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)))
                deletes += r.method == u"DELETE"_s ? 1 : 0;
            return deletes == 2;
        }));
    }

    // Copying leaves out what cannot be written; the toast counts the copies.
    void copySelection()
    {
        CalendarModel model;
        connectLoaded(model);
        const CalendarEvent mine = eventOf(u"Mine"_s, u"work"_s, berlin(12, 16, 9), berlin(12, 16, 10));
        const CalendarEvent theirs = eventOf(u"Theirs"_s, u"shared"_s, berlin(12, 16, 9), berlin(12, 16, 10));
        // The selection and the picked ranges are both sources for copying. The event in the
        // reader calendar is left out, so one copy remains and the toast uses the singular.
        model.editState().setSelection(Selection { u"m"_s, Selection::Event { mine }, {} });
        model.pickedRanges().setPicked({ Selection { u"t"_s, Selection::Event { theirs }, {} } });
        QVERIFY(model.gridEdits().copySelection());
        QCOMPARE(model.toast(), std::optional(u"Event Copied"_s));
        QCOMPARE(model.editCursor().clipboard().size(), 1);
        QCOMPARE(model.editCursor().clipboard().first().source, std::optional(EventRef { u"work"_s, u"Mine"_s }));

        // What is left is the picked event that cannot be written. Copying then reports false and
        // must leave the earlier clipboard as it was.
        model.editState().setSelection(std::nullopt);
        QVERIFY(!model.gridEdits().copySelection());
        QCOMPARE(model.editCursor().clipboard().size(), 1);
    }

    // Undoing an added time removes exactly the option the server made; the
    // next add's reverse names the next new option.
    void addTimeReversesTheServersIds()
    {
        CalendarModel model;
        connectLoaded(model);
        std::optional<UndoStep> step = model.polls().pollTimeAddStep(u"p1"_s, berlin(12, 16, 9), berlin(12, 16, 10));
        // Each run replaces the step with its reverse, so the same line alternates between adding
        // and removing.
        step = runStep(model, *step); // adds o1
        QVERIFY(step);
        QCOMPARE(optionIdsOf(model, u"p1"_s), QStringList { u"o1"_s });
        step = runStep(model, *step); // removes o1
        QVERIFY(step);
        QCOMPARE(optionIdsOf(model, u"p1"_s), QStringList {});
        step = runStep(model, *step); // adds o2
        QCOMPARE(optionIdsOf(model, u"p1"_s), QStringList { u"o2"_s });
        step = runStep(model, *step);
        QCOMPARE(optionIdsOf(model, u"p1"_s), QStringList {});
        // The removed id must come from the latest reply. A step that remembered the first run
        // would send o1 here.
        QCOMPARE(bodyOf(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s)).last()),
            (QJsonObject { { u"remove"_s, QJsonArray { u"o2"_s } } }));
        QCOMPARE(step->name, u"Add Time"_s);
    }

    // Undoing a fill removes the filled times and unselects them; the refill
    // asks the server again and the next undo removes only its new times.
    void fillAndRefill()
    {
        CalendarModel model;
        connectLoaded(model);
        const AdminAPI api = connectionTo(m_server).unscopedClient();
        // Fills the poll on the server directly, outside the undo steps, and puts the reply into
        // the model so that both sides start with o1.
        model.polls().replacePoll(
            *nettest::run(api.changePollTimes(u"p1"_s, QJsonObject { { u"populate"_s, true } })).value);
        // The id x belongs to no filled time and has to survive the undo, which unselects o1
        // alone.
        model.editState().setSelectedOptions({ u"o1"_s, u"x"_s });
        // The step made here is the one an already finished fill would leave behind, so its first
        // run removes o1 and its second fills again.
        std::optional<UndoStep> step = runStep(model, model.polls().pollFillStep(u"p1"_s, { u"o1"_s }));
        QVERIFY(step);
        QCOMPARE(step->name, u"Fill Times"_s);
        QCOMPARE(optionIdsOf(model, u"p1"_s), QStringList {});
        QCOMPARE(model.editState().selectedOptions(), QSet<QString> { u"x"_s });
        step = runStep(model, *step);
        QCOMPARE(optionIdsOf(model, u"p1"_s), QStringList { u"o2"_s });
        step = runStep(model, *step);
        QCOMPARE(bodyOf(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s)).last()),
            (QJsonObject { { u"remove"_s, QJsonArray { u"o2"_s } } }));
    }

    // Undoing "Disable Times" enables them; the redo keeps the name.
    void switchKeepsItsName()
    {
        CalendarModel model;
        connectLoaded(model);
        // The step sends enable first and its reverse sends disable. The name follows the last
        // argument, the action the user took, and not the call being sent.
        const std::optional<UndoStep> back
            = runStep(model, model.polls().pollSwitchStep(u"p1"_s, u"enable"_s, { u"o1"_s }, u"disable"_s));
        QVERIFY(back);
        QCOMPARE(back->name, u"Disable Times"_s);
        QCOMPARE(bodyOf(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s)).last()),
            (QJsonObject { { u"enable"_s, QJsonArray { u"o1"_s } } }));
        QVERIFY(runStep(model, *back));
        QCOMPARE(bodyOf(m_server.requestsTo(FakeServer::adminPath(u"polls/p1/options"_s)).last()),
            (QJsonObject { { u"disable"_s, QJsonArray { u"o1"_s } } }));
    }

    // Saved poll settings are recorded only once saved; quick repeats of the
    // same fields keep one step, other fields another.
    void savePollSettingsRecordsOnSuccess()
    {
        CalendarModel model;
        connectLoaded(model);
        // Holds the values from before the change. Each save below gets this same poll, so an undo
        // returns to Lunch even after other titles were saved.
        Poll poll;
        poll.id = u"p1"_s;
        poll.title = u"Lunch"_s;
        const auto save = [&](const QJsonObject& changes) {
            return nettest::start(PollsSection::savePollSettings(model.command(), poll, changes));
        };
        m_server.failNextTo(u"PATCH"_s, FakeServer::adminPath(u"polls/p1"_s), FakeServer::Reply::error(422, u"Nope"_s));
        const auto failed = save(QJsonObject { { u"title"_s, u"Dinner"_s } });
        QVERIFY(finish([&] { return failed->outcome->done; }));
        // A present false means the save ran to its end and was refused; an empty value would mean
        // it gave no result.
        QCOMPARE(failed->outcome->value, std::optional(false));
        QVERIFY(model.error() && model.error()->contains(u"Nope"_s));
        QVERIFY(!model.undoHistory().canUndo());

        auto saved = save(QJsonObject { { u"title"_s, u"Dinner"_s } });
        // Pumps without finish(), which would move the clock by 500ms a round. The two saves must
        // lie just the 1000ms below apart to count as quick repeats.
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        m_env.clock->advance(1000ms);
        auto again = save(QJsonObject { { u"title"_s, u"Supper"_s } });
        // Read before the second reply has been let in, so this is still the first save's time.
        // The clock has moved on since, so a changed time proves that the repeat was recorded.
        const QDateTime first = model.undoHistory().lastRecord()->at;
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().lastRecord()->at != first; }));
        QCOMPARE(model.undoHistory().undoStack().size(), 1);
        QCOMPARE(model.undoHistory().lastRecord()->key, u"poll:p1:title"_s);
        auto other = save(QJsonObject { { u"allowNo"_s, true }, { u"title"_s, u"X"_s } });
        QVERIFY(finish([&] { return other->outcome->done; }));
        QCOMPARE(model.undoHistory().undoStack().size(), 2);
        // The key joins the poll's id and the changed fields in alphabetical order. Title alone
        // and title with allowNo give different keys, so the third save gets a step of its own.
        QCOMPARE(model.undoHistory().lastRecord()->key, u"poll:p1:allowNo,title"_s);

        model.undoHistory().undo();
        QVERIFY(replayed(model));
        // The undo sends the old values of exactly the two fields this save changed.
        QCOMPARE(bodyOf(m_server.requestsTo(FakeServer::adminPath(u"polls/p1"_s)).last()),
            (QJsonObject { { u"allowNo"_s, false }, { u"title"_s, u"Lunch"_s } }));
    }

    // A server command is undoable only once it has happened; its undo
    // sends the opposite call, and its redo the call again.
    void performRecordsOnSuccess()
    {
        CalendarModel model;
        connectLoaded(model);
        const serverSteps::ServerCall archive = [](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.deleteStructure(u"s1"_s);
            co_await std::move(sending);
        };
        const serverSteps::ServerCall restore = [](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.restoreStructure(u"s1"_s);
            co_await std::move(sending);
        };
        // Just the next delete fails, so the same command succeeds when it is repeated below.
        m_server.failNextTo(
            u"DELETE"_s, FakeServer::adminPath(u"structures/s1"_s), FakeServer::Reply::error(500, u"Down"_s));
        serverSteps::refreshedAfter(model.command(), archive, serverSteps::recording(u"Archive"_s, archive, restore));
        QVERIFY(finish([&] { return model.error().has_value(); }));
        QVERIFY(!model.undoHistory().canUndo());

        model.setError(std::nullopt);
        // The last two calls are what to redo and what to undo with: undoing sends restore,
        // redoing sends archive again.
        serverSteps::refreshedAfter(model.command(), archive, serverSteps::recording(u"Archive"_s, archive, restore));
        QVERIFY(finish([&] { return model.undoHistory().canUndo(); }));
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"structures/s1/restore"_s)).size(), 1);
        QCOMPARE(model.undoHistory().redoStack().last().name, u"Archive"_s);
        model.undoHistory().redo();
        QVERIFY(replayed(model));
        // Three deletes in all: the refused one, the repeat and the redo. The restore has its own
        // path and is not counted here.
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"structures/s1"_s)).size(), 3);
    }
};

// The moc include that follows must stay: the Q_OBJECT class is defined in a .cpp file, so its
// generated code has to be compiled in this same unit, after the class.
TOLVA_TEST_GUILESS_MAIN(TestModelUndoServer)
#include "tst_ModelUndoServer.moc"
