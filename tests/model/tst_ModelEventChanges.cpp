/*
 * Runs edits through a CalendarModel's grid edits and checks what each one leaves behind: the
 * event as now shown, the undo steps recorded, the edits queued, the repeat change held back and
 * the requests sent. The usual path is to open a model with a few events, line up the answers in
 * m_questions, await the edit and compare. Answers have to be in place before the edit starts,
 * because it asks while it runs. Two tests take another way: one answers its question from the
 * test body while a second edit runs, and one has no connection at all.
 */
#include "GridEditSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/queue/EditQueueSection.h"

#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "phrase/RepeatRule.h"

#include <QCoroTimer>

namespace {

/// Questions that stay open until the test answers them.
class ModelEventChangesHeldQuestions : public Questions {
public:
    // Goes up when a question is asked and down once it is answered, so a test can pump until it
    // reads 1 and know that the coroutine has reached its question.
    int open = 0;
    // The label of the button to press, or nullopt while the question is unanswered. One value
    // answers one question.
    std::optional<QString> answer;

    // Waits by polling: each 5 ms sleep hands control back to the event loop, which lets the test
    // body go on and set the answer later. The texts of the question are ignored; only the button
    // labels count, since the answer is looked up among them to get the index to return.
    QCoro::Task<std::optional<int>> ask(
        QString, std::optional<QString>, std::optional<QString>, bool, QList<ModalButton> buttons) override
    {
        ++open;
        while (!answer) {
            const std::chrono::milliseconds pause(5);
            QCoro::Task<void> sleeping = QCoro::sleepFor(pause);
            co_await std::move(sleeping);
        }
        --open;
        // The loop ends only when an answer is set, so the dereference has a value. Swapping in
        // nullopt uses the answer up, and a later question waits for its own.
        co_return Questions::indexOf(buttons, *std::exchange(answer, std::nullopt));
    }
};

} // namespace

// Every test builds its own CalendarModel on the stack. The scripted questions and the server are
// not declared here but used as m_questions and m_server.
class TestModelEventChanges : public GridEditSuite {
    Q_OBJECT

private:
    // Three one-hour occurrences of series "s", on the 15th, 16th and 17th at 9. Tests edit the
    // middle one, s_2, so that a scope of this, following or all gives three different results.
    QList<CalendarEvent> series()
    {
        return { timed(u"s_1"_s, 15, 9, u"work"_s, u"s"_s), timed(u"s_2"_s, 16, 9, u"work"_s, u"s"_s),
            timed(u"s_3"_s, 17, 9, u"work"_s, u"s"_s) };
    }

private Q_SLOTS:
    // The step a change records, by what it changes.
    void undoNames_data()
    {
        // "title" and "times" say which arguments the change gets, "props" is the detail change,
        // "withUndoProps" says whether the values to go back to are passed along, and "names"
        // lists the undo steps expected.
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("times");
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<bool>("withUndoProps");
        QTest::addColumn<QStringList>("names");
        const QJsonObject color { { u"colorId"_s, u"11"_s } };
        QTest::addRow("title only") << true << false << QJsonObject {} << false << QStringList { u"Rename"_s };
        QTest::addRow("times") << false << true << QJsonObject {} << false << QStringList { u"Change"_s };
        QTest::addRow("title and props") << true << false << color << true << QStringList { u"Change"_s };
        // With no values to go back to there is nothing to undo to, so no step is expected,
        // although the edit itself is still made and queued.
        QTest::addRow("props without undo") << false << false << color << false << QStringList {};
        // A calendar move needs no undo props to get its step, unlike the colour in the row above.
        QTest::addRow("calendar move") << false << false << QJsonObject { { u"calendarTo"_s, u"home"_s } } << false
                                       << QStringList { u"Calendar Change"_s };
        // The event is already in "work", so the move has no step to record. It still counts as
        // made and still queues one edit.
        QTest::addRow("own calendar") << false << false << QJsonObject { { u"calendarTo"_s, u"work"_s } } << false
                                      << QStringList {};
    }
    void undoNames()
    {
        QFETCH(bool, title);
        QFETCH(bool, times);
        QFETCH(QJsonObject, props);
        QFETCH(bool, withUndoProps);
        QFETCH(QStringList, names);
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        // An argument of nullopt leaves that part of the event alone; this is how a row changes
        // the title without the start, or the reverse.
        const std::optional<QString> newTitle = title ? std::optional(u"New"_s) : std::nullopt;
        const std::optional<QDateTime> start = times ? std::optional(at(16, 12)) : std::nullopt;
        // The undo props use the same key as the change and hold the value to restore, here a JSON
        // null in place of "11".
        const std::optional<QJsonObject> undoProps
            = withUndoProps ? std::optional(QJsonObject { { u"colorId"_s, QJsonValue::Null } }) : std::nullopt;
        bool made = false;
        // The result is carried out through "made", as the awaited task itself is void. The
        // temporary lambda lives until the end of the full expression, so its captures stay valid
        // while await runs.
        await([&]() -> QCoro::Task<void> {
            QCoro::Task<bool> changing
                = model.gridEdits().changeEvent(refOf(u"a"_s), newTitle, start, std::nullopt, props, false, undoProps);
            made = co_await std::move(changing);
        }());
        QVERIFY(made);
        QCOMPARE(stepNames(model), names);
        // Holds for all rows: whether a step is recorded does not decide whether the edit is
        // queued.
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
    }

    // Undoing a rename through its step gives the old title back.
    void renameUndoes()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        await(model.gridEdits().changeEvent(refOf(u"a"_s), u"New"_s));
        QCOMPARE(find(model, u"a"_s)->title, u"New"_s);
        replay(model, model.undoHistory().undoStack().last());
        // The fixture titles this event with its id in upper case, so "a" starts out as "A".
        QCOMPARE(find(model, u"a"_s)->title, u"A"_s);
    }

    // A detail change of a held series is folded in; any other change sends
    // the held change first and is queued as its own.
    void foldOrSendFirst()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        // The new repeat rule is held in pendingRepeat instead of being queued. The rest of the
        // test depends on that held change being there.
        await(model.gridEdits().setRepeat(refOf(u"a"_s), RepeatRule::fromLine(u"RRULE:FREQ=DAILY"_s), {}));
        await(model.gridEdits().changeEvent(
            refOf(u"a"_s), u"Daily"_s, std::nullopt, std::nullopt, QJsonObject { { u"colorId"_s, u"11"_s } }));
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        // Folding writes into two places of the held change: the title goes to its base event and
        // the colour to its props.
        QCOMPARE(model.editQueue().pendingRepeat()->base.title, u"Daily"_s);
        QCOMPARE(model.editQueue().pendingRepeat()->props.value(u"colorId"_s).toString(), u"11"_s);

        // The held change goes first; the event now repeats, so the scope is asked.
        m_questions.answers = { u"All events"_s };
        await(model.gridEdits().changeEvent(
            refOf(u"a"_s), std::nullopt, std::nullopt, std::nullopt, QJsonObject { { u"calendarTo"_s, u"home"_s } }));
        // The single question comes from the calendar move. Setting the repeat and changing the
        // title asked nothing, as the event did not repeat when it was opened.
        QCOMPARE(m_questions.asked.size(), 1);
        QVERIFY(!model.editQueue().pendingRepeat());
        const QList<QueuedEdit> queued = model.editQueue().queuedEdits();
        QCOMPARE(queued.size(), 2);
        // The order counts: the first edit carries the recurrence that was held, the last one the
        // calendar move.
        QVERIFY(queued.first().recurrence.has_value());
        QCOMPARE(queued.last().props.value(u"calendarTo"_s).toString(), u"home"_s);
    }

    // A start change moves the covered occurrences' starts, not their ends.
    void seriesShift_data()
    {
        QTest::addColumn<QString>("answer");
        // The expected start hours of s_1, s_2 and s_3, in that order, after s_2 is moved from 9
        // to 8. "This and following events" leaves s_1 at 9 and gives 9, 8, 8.
        QTest::addColumn<QList<int>>("startHours");
        QTest::addRow("this") << u"This event"_s << QList<int> { 9, 8, 9 };
        QTest::addRow("following") << u"This and following events"_s << QList<int> { 9, 8, 8 };
        QTest::addRow("all") << u"All events"_s << QList<int> { 8, 8, 8 };
    }
    void seriesShift()
    {
        QFETCH(QString, answer);
        QFETCH(QList<int>, startHours);
        CalendarModel model;
        open(model, series());
        m_questions.answers = { answer };
        // Only a start is passed. A covered occurrence therefore grows from one hour, 9 to 10, to
        // two hours, 8 to 10, instead of moving as a block.
        await(model.gridEdits().changeEvent(refOf(u"s_2"_s), std::nullopt, at(16, 8)));
        const QStringList ids { u"s_1"_s, u"s_2"_s, u"s_3"_s };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(find(model, ids[i])->start, at(15 + i, startHours[i]));
            QCOMPARE(find(model, ids[i])->end, at(15 + i, 10));
        }
        // A change with a scope leaves no undo step, though it is queued with the scope that was
        // picked.
        QVERIFY(stepNames(model).isEmpty());
        QCOMPARE(model.editQueue().queuedEdits().first().scope,
            repeatScopeFromString(answer == u"This event"_s ? u"this"_s
                    : answer == u"All events"_s             ? u"all"_s
                                                            : u"following"_s));
    }

    // A selected all-day event moved to another calendar stays selected under
    // "d:<target>:<id>" and takes the target's colour.
    void calendarMoveRekeys()
    {
        CalendarModel model;
        CalendarEvent a = timed(u"a"_s, 16, 0);
        a.allDay = true;
        // An all-day event is described by date strings, and the end date is the day after the
        // last one: a single day on the 16th ends on the 17th.
        a.startDate = u"2026-12-16"_s;
        a.endDate = u"2026-12-17"_s;
        a.color = u"#111111"_s;
        open(model, { a });
        // The selection holds its own copy of the event and a key that contains the calendar id,
        // so a move has to update the key as well. The rectangle is given a distinct value to show
        // that it survives.
        model.editState().setSelection(Selection { u"d:work:a"_s, Selection::Event { a }, QRectF(1, 1, 5, 5) });
        await(model.gridEdits().changeEvent(
            refOf(u"a"_s), std::nullopt, std::nullopt, std::nullopt, QJsonObject { { u"calendarTo"_s, u"home"_s } }));
        const CalendarEvent moved = *find(model, u"a"_s);
        QCOMPARE(moved.calendarId, u"home"_s);
        QCOMPARE(moved.calendar, u"Home"_s);
        QCOMPARE(moved.color, std::optional(u"#222222"_s));
        QCOMPARE(model.editState().selection()->key, u"d:home:a"_s);
        QCOMPARE(model.editState().selection()->rect, QRectF(1, 1, 5, 5));
    }

    // "meet" and "attendees" go out without the queue's wait; others wait.
    void sentAtOnce_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("atOnce");
        QTest::addRow("meet") << u"meet"_s << true;
        QTest::addRow("attendees") << u"attendees"_s << true;
        QTest::addRow("zoom") << u"zoom"_s << false;
    }
    void sentAtOnce()
    {
        QFETCH(QString, key);
        QFETCH(bool, atOnce);
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        // "attendees" takes a list and the other keys take a flag. An empty list is enough,
        // because the key decides how soon the edit is sent.
        const QJsonValue value = key == u"attendees"_s ? QJsonValue(QJsonArray {}) : QJsonValue(true);
        await(model.gridEdits().changeEvent(
            refOf(u"a"_s), std::nullopt, std::nullopt, std::nullopt, QJsonObject { { key, value } }));
        // Read straight after the await with no further pumping, so an edit that is still waiting
        // in the queue counts as 0.
        QCOMPARE(sent(u"PATCH"_s).size(), atOnce ? 1 : 0);
    }

    // Without a connection nothing changes and nothing is recorded.
    void noConnectionChangesNothing()
    {
        CalendarModel model;
        // The events are set directly and no connection is given to the model, in contrast to the
        // tests that call open.
        model.setEvents({ timed(u"a"_s, 16, 9) });
        // Starts as true, so the false checked below can only come from changeEvent's result.
        bool made = true;
        await([&]() -> QCoro::Task<void> {
            QCoro::Task<bool> changing = model.gridEdits().changeEvent(refOf(u"a"_s), u"New"_s);
            made = co_await std::move(changing);
        }());
        QVERIFY(!made);
        QCOMPARE(find(model, u"a"_s)->title, u"A"_s);
        QVERIFY(stepNames(model).isEmpty());
    }

    // At 201 entries the earliest kept start among the others goes, never the
    // entry just written; rewriting a listed event removes nothing.
    void keptTimesLimit()
    {
        CalendarModel model;
        // Fills the store to its limit of 200. An entry is a start and an end in seconds, so "k0"
        // with 1000 is the earliest of them. With no connection set, the plain "keptTimes" key is
        // the one in use.
        QVariantMap kept;
        for (int i = 0; i < 200; ++i)
            kept.insert(u"k%1"_s.arg(i), QVariantList { 1000.0 + i, 2000.0 + i });
        model.defaults().set(u"keptTimes"_s, kept);
        CalendarEvent early = timed(u"early"_s, 16, 9);
        // At 10 seconds this start lies before that of "k0". Dropping simply the earliest entry
        // would throw out the one just written; "k0" has to go instead.
        early.start = QDateTime::fromSecsSinceEpoch(10, Qt::UTC);
        early.end = QDateTime::fromSecsSinceEpoch(20, Qt::UTC);
        model.editQueue().keepTimes(early);
        QVariantMap now = model.defaults().value(u"keptTimes"_s).toMap();
        QCOMPARE(now.size(), 200);
        QVERIFY(now.contains(u"early"_s));
        QVERIFY(!now.contains(u"k0"_s));
        model.editQueue().keepTimes(early);
        QCOMPARE(model.defaults().value(u"keptTimes"_s).toMap().size(), 200);
        // All-day events have no times worth keeping, so keepTimes leaves them out of the store.
        CalendarEvent allDay = timed(u"whole"_s, 16, 9);
        allDay.allDay = true;
        model.editQueue().keepTimes(allDay);
        QVERIFY(!model.defaults().value(u"keptTimes"_s).toMap().contains(u"whole"_s));
    }

    // The times kept are the account's: another account of the same server
    // (another key) keeps its own and reads none of the last one's; the
    // first account to keep times takes the store kept before accounts.
    void keptTimesAreTheAccounts()
    {
        CalendarModel model;
        // A store under the plain key, as it was before accounts. Its entry runs from 100 to 1900
        // seconds, which is the length of 1800 expected below.
        model.defaults().set(u"keptTimes"_s, QVariantMap { { u"before"_s, QVariantList { 100.0, 1900.0 } } });
        model.setConnection(connectionTo(m_server));
        model.editQueue().keepTimes(timed(u"e1"_s, 16, 9));
        QCOMPARE(
            model.editQueue().keptLengths(), (QHash<QString, double> { { u"before"_s, 1800.0 }, { u"e1"_s, 3600.0 } }));
        // The old store is moved, not copied. If the plain key stayed, the next account would take
        // the same entries over as well.
        QVERIFY(!model.defaults().contains(u"keptTimes"_s));

        // The same server with a different key makes a different account, so the origin alone must
        // not decide which store is read.
        model.setConnection(Connection { m_server.origin(), u"k2"_s });
        QVERIFY(model.editQueue().keptLengths().isEmpty());
        QVERIFY(!model.editQueue().keptTimes(u"e1"_s, at(18, 12)));
        model.editQueue().keepTimes(timed(u"e2"_s, 16, 9));
        QCOMPARE(model.editQueue().keptLengths(), (QHash<QString, double> { { u"e2"_s, 3600.0 } }));

        model.setConnection(connectionTo(m_server));
        // Back on the first account, both "before" and "e1" are still there: switching accounts
        // neither clears nor merges the stores.
        QCOMPARE(model.editQueue().keptLengths().keys().size(), 2);
        QVERIFY(model.editQueue().keptTimes(u"e1"_s, at(18, 12)));
        QVERIFY(!model.editQueue().keptTimes(u"e2"_s, at(18, 12)));
    }

    // A kept-times store its readers can't read starts afresh when times are
    // kept: the bad entry goes, and the new entry can be read back.
    void unreadableKeptTimesStartAfresh_data()
    {
        // The map rows pair a readable entry "a" with one that can't be read: text in the list, no
        // list at all, or a flag. The last row is not even a map.
        QTest::addColumn<QVariant>("stored");
        const QVariantList good { 100.0, 1900.0 };
        QTest::addRow("entry of text") << QVariant(
            QVariantMap { { u"a"_s, good }, { u"bad"_s, QVariantList { u"x"_s } } });
        QTest::addRow("entry not a list") << QVariant(QVariantMap { { u"a"_s, good }, { u"bad"_s, u"soon"_s } });
        QTest::addRow("entry of a flag") << QVariant(
            QVariantMap { { u"a"_s, good }, { u"bad"_s, QVariantList { true } } });
        QTest::addRow("not a map") << QVariant(u"keptTimes"_s);
    }
    void unreadableKeptTimesStartAfresh()
    {
        QFETCH(QVariant, stored);
        CalendarModel model;
        model.defaults().set(u"keptTimes"_s, stored);
        const CalendarEvent event = timed(u"e1"_s, 16, 9);
        model.editQueue().keepTimes(event);
        // The readable entry "a" is gone too. One bad entry makes the whole store start over, so
        // only the event just kept remains.
        QCOMPARE(model.defaults().value(u"keptTimes"_s).toMap().keys(), QStringList { u"e1"_s });
        QCOMPARE(model.editQueue().keptLengths(), (QHash<QString, double> { { u"e1"_s, 3600.0 } }));
        // The second argument picks the day, not the hour: times kept on the 16th from 9 to 10
        // come back as 9 to 10 on the 18th, although noon was passed.
        const auto kept = model.editQueue().keptTimes(u"e1"_s, at(18, 12));
        QVERIFY(kept);
        QCOMPARE(kept->first, at(18, 9));
        QCOMPARE(kept->second, at(18, 10));
    }

    // A timed event made all-day keeps its times, shows all-day at once and
    // records "All-Day", whose run makes it timed again.
    void allDayAndBack()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        const QDateTime first = CalendarModel::startOfDay(at(16, 12));
        // The end is exclusive: the start of the 17th closes an all-day event that covers the 16th
        // only, and both the event and the queued props carry 2026-12-17 as the end date.
        const QDateTime after = CalendarModel::startOfDay(at(17, 12));
        await(model.gridEdits().setAllDay(refOf(u"a"_s), first, after));
        const CalendarEvent a = *find(model, u"a"_s);
        QVERIFY(a.allDay);
        QCOMPARE(a.startDate, std::optional(u"2026-12-16"_s));
        QCOMPARE(a.endDate, std::optional(u"2026-12-17"_s));
        // With a connection the store's key depends on the account, so it is asked from savedKey
        // instead of being written out.
        QVERIFY(model.defaults().value(model.savedKey(SavedState::Setting::KeptTimes)).toMap().contains(u"a"_s));
        QCOMPARE(stepNames(model), QStringList { u"All-Day"_s });
        const QJsonObject props = model.editQueue().queuedEdits().first().props;
        QCOMPARE(props.value(u"allDay"_s).toObject().value(u"endDate"_s).toString(), u"2026-12-17"_s);
        replay(model, model.undoHistory().undoStack().last());
        QVERIFY(!find(model, u"a"_s)->allDay);
        QCOMPARE(find(model, u"a"_s)->start, at(16, 9));
        QCOMPARE(find(model, u"a"_s)->end, at(16, 10));
    }

    // A conversion whose scope question is cancelled changes and records
    // nothing; one with a scope changes but records no step.
    void conversionScope_data()
    {
        QTest::addColumn<bool>("toAllDay");
        QTest::addColumn<QString>("answer");
        QTest::addRow("all-day cancelled") << true << u""_s;
        QTest::addRow("all-day this") << true << u"This event"_s;
        QTest::addRow("timed cancelled") << false << u""_s;
        QTest::addRow("timed this") << false << u"This event"_s;
    }
    void conversionScope()
    {
        QFETCH(bool, toAllDay);
        QFETCH(QString, answer);
        CalendarModel model;
        QList<CalendarEvent> events = series();
        // To be made timed, s_2 first has to be all-day, so its flag and dates are set before the
        // model is opened.
        if (!toAllDay) {
            events[1].allDay = true;
            events[1].startDate = u"2026-12-16"_s;
            events[1].endDate = u"2026-12-17"_s;
        }
        open(model, events);
        m_questions.answers = { answer };
        if (toAllDay)
            await(model.gridEdits().setAllDay(
                refOf(u"s_2"_s), CalendarModel::startOfDay(at(16, 12)), CalendarModel::startOfDay(at(17, 12))));
        else
            await(model.gridEdits().setTimed(refOf(u"s_2"_s), at(16, 14), at(16, 15)));
        const bool changed = !answer.isEmpty();
        // An answered row ends in the state asked for, a cancelled one in the state it began with,
        // which is the opposite of toAllDay.
        QCOMPARE(find(model, u"s_2"_s)->allDay, changed ? toAllDay : !toAllDay);
        QVERIFY(stepNames(model).isEmpty());
        QCOMPARE(model.editQueue().queuedEdits().size(), changed ? 1 : 0);
    }

    // A timed event made timed again records nothing and still sends "timed".
    void timedOnTimed()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        await(model.gridEdits().setTimed(refOf(u"a"_s), at(16, 14), at(16, 15)));
        QVERIFY(stepNames(model).isEmpty());
        QVERIFY(model.editQueue().queuedEdits().first().props.contains(u"timed"_s));
        QCOMPARE(find(model, u"a"_s)->start, at(16, 14));
    }

    // Deleting three events records one step; with two declined, the one
    // left keeps its own name, and undoing it makes the event again.
    void deleteSeveral_data()
    {
        // "booked" names the events that hold a room and whose deletion is declined, and "left" is
        // how many events remain. With b and c booked only a is deleted, so the step is a plain
        // "Delete" and 2 are left.
        QTest::addColumn<QStringList>("booked");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("left");
        QTest::addRow("all three") << QStringList {} << QStringList { u"Delete 3 Events"_s } << 0;
        QTest::addRow("two declined") << QStringList { u"b"_s, u"c"_s } << QStringList { u"Delete"_s } << 2;
    }
    void deleteSeveral()
    {
        QFETCH(QStringList, booked);
        QFETCH(QStringList, names);
        QFETCH(int, left);
        CalendarModel model;
        QList<CalendarEvent> events { timed(u"a"_s, 16, 9), timed(u"b"_s, 16, 11), timed(u"c"_s, 16, 13) };
        for (CalendarEvent& event : events) {
            if (!booked.contains(*event.eventId))
                continue;
            // The loop goes by reference, so the booking lands in the list that is opened below.
            // The resource id has to match the one in the workspace set afterwards. One "Cancel"
            // is lined up for each booked event, as each asks its own question.
            workspacetest::book(event, u"room"_s);
            m_questions.answers.append(u"Cancel"_s);
        }
        open(model, events);
        model.workspaces().setWorkspaces(
            { workspacetest::workspace({ workspacetest::resource(u"room"_s, u"Room"_s) }) });
        model.gridEdits().deleteEvents({ refOf(u"a"_s), refOf(u"b"_s), refOf(u"c"_s) });
        // deleteEvents is not awaited, so the recorded step is the sign that the deletions went
        // through. The counts are compared only after the loop has settled.
        QVERIFY(nettest::pumpUntil([&] { return !stepNames(model).isEmpty(); }));
        ModelEnvironment::settle();
        QCOMPARE(stepNames(model), names);
        QCOMPARE(m_questions.asked.size(), booked.size());
        QCOMPARE(model.events().size(), left);
        // One edit is queued per deleted event: 3 in the first row, 1 in the second. Undoing the
        // step sends the same number of POST requests.
        QCOMPARE(model.editQueue().queuedEdits().size(), 3 - left);
        // Undo makes the deleted events again on the server.
        replay(model, model.undoHistory().undoStack().last());
        QCOMPARE(sent(u"POST"_s).size(), 3 - left);
    }

    // Deleting an occurrence asks "Delete recurring event" and records nothing.
    void deleteOccurrence()
    {
        CalendarModel model;
        open(model, series());
        m_questions.answers = { u"This event"_s };
        model.gridEdits().deleteEvent(refOf(u"s_2"_s));
        // The deletion waits for its answer before it removes anything, and the call is not
        // awaited, so the test pumps until the three occurrences are two.
        QVERIFY(nettest::pumpUntil([&] { return model.events().size() == 2; }));
        QCOMPARE(m_questions.asked.first().title, u"Delete recurring event"_s);
        QVERIFY(stepNames(model).isEmpty());
        QCOMPARE(model.editQueue().queuedEdits().first().scope, std::optional(RepeatScope::This));
    }

    // Renaming records "Rename" and queues the title; an availability
    // calendar's event is never renamed; edits off does not apply.
    void renames()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9), timed(u"v"_s, 16, 11, u"avail"_s) });
        GoogleStatus google;
        // The availability calendar is known by its id, which is the one event "v" was put in.
        google.availabilityCalendar = GoogleStatus::Calendar { u"avail"_s, std::nullopt };
        model.calendars().setGoogle(google);
        model.gridEdits().rename(refOf(u"a"_s), u"Renamed"_s);
        model.gridEdits().rename(refOf(u"v"_s, u"avail"_s), u"Nope"_s);
        QCOMPARE(find(model, u"a"_s)->title, u"Renamed"_s);
        QCOMPARE(find(model, u"v"_s)->title, u"V"_s);
        QCOMPARE(stepNames(model), QStringList { u"Rename"_s });
        // The refused rename leaves no trace at all: no new title, no step and no queued edit.
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
    }

    // A held change that another call made while the scope question was open
    // is sent before the new one is held.
    void heldChangeSentFirst()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9), timed(u"s_1"_s, 17, 9, u"work"_s, u"s"_s) });
        ModelEventChangesHeldQuestions questions;
        // Replaces the scripted answers, which would be given at once, with questions that stay
        // open. Only then can a second edit run while the first is waiting for its scope.
        model.setQuestions(&questions);
        const auto weekly = RepeatRule::fromLine(u"RRULE:FREQ=WEEKLY"_s);
        bool bHeld = false;
        // The lambda outlives its coroutine: the coroutine reads its captures through it.
        const auto setB = [&]() -> QCoro::Task<void> {
            QCoro::Task<bool> setting = model.gridEdits().setRepeat(refOf(u"s_1"_s), weekly, {});
            bHeld = co_await std::move(setting);
        };
        auto b = setB();
        // Makes sure the first call is suspended at its question before the second one starts;
        // otherwise the two would not overlap.
        QVERIFY(nettest::pumpUntil([&] { return questions.open == 1; }));
        // Event "a" belongs to no series, so this call asks nothing and finishes while the other
        // still waits. Its change is now the held one.
        await(model.gridEdits().setRepeat(refOf(u"a"_s), weekly, {}));
        QCOMPARE(model.editQueue().pendingRepeat()->ref, refOf(u"a"_s));
        questions.answer = u"All events"_s;
        await(std::move(b));
        QVERIFY(bHeld);
        // The resumed call has to look at the held change again after its answer. It finds the one
        // for "a", sends that to the queue and takes its place, so neither change is lost.
        QCOMPARE(model.editQueue().pendingRepeat()->ref, refOf(u"s_1"_s));
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
        QCOMPARE(model.editQueue().queuedEdits().first().ref, refOf(u"a"_s));
    }

    // Moving the selection to a calendar: events of writable calendars that
    // are not already there, after one confirmation.
    void moveSelectedToCalendar()
    {
        CalendarModel model;
        // One event for each case: "a" can be moved, "b" is already in the target calendar, and
        // "r" lies in a calendar that can't be written.
        open(model, { timed(u"a"_s, 16, 9), timed(u"b"_s, 16, 11, u"home"_s), timed(u"r"_s, 16, 13, u"ro"_s) });
        // Looks the event up anew on each call, so a selection made after a move has the event's
        // current calendar and key.
        const auto selectionOf = [&](const QString& id) {
            const CalendarEvent event = *find(model, id);
            return Selection { event.key(), Selection::Event { event }, QRectF() };
        };
        model.editState().setSelection(selectionOf(u"a"_s));
        // The picked ranges count along with the main selection, so the move has all three events
        // to sort through.
        model.pickedRanges().setPicked({ selectionOf(u"b"_s), selectionOf(u"r"_s) });
        m_questions.answers = { u"Move"_s };
        QVERIFY(model.gridEdits().moveSelectedToCalendar(u"home"_s));
        // The true result only says that there is something to move. The move itself follows once
        // the question is answered, hence the pumping.
        QVERIFY(nettest::pumpUntil([&] { return find(model, u"a"_s)->calendarId == u"home"_s; }));
        QCOMPARE(m_questions.asked.size(), 1);
        QCOMPARE(find(model, u"r"_s)->calendarId, u"ro"_s);
        QVERIFY(!model.gridEdits().moveSelectedToCalendar(u"ro"_s) || model.editState().selection());
        model.editState().setSelection(selectionOf(u"r"_s));
        model.pickedRanges().setPicked({});
        // With the picked ranges cleared, only "r" is selected. Nothing can be moved, so the call
        // returns false.
        QVERIFY(!model.gridEdits().moveSelectedToCalendar(u"home"_s));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, after the class.
TOLVA_TEST_GUILESS_MAIN(TestModelEventChanges)
#include "tst_ModelEventChanges.moc"
