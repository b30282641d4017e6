/*
 * Tests how a change of an event's repeat rule is shown in the model and then turned into a queued
 * edit. The tests build a PendingRepeat by hand, give it to the edit queue with setPendingRepeat,
 * and then lay it out into the model's events, send it at once, or hold it and let the hold run
 * out. The hold is measured on the clock of the test environment, so tests advance that clock
 * instead of waiting. The last two tests leave pending changes aside and check the start and end
 * times that the queue reads from the defaults under keptTimes.
 */
#include "ModelDataSupport.h"
#include "TestMain.h"

#include "model/queue/EditQueueSection.h"
#include "model/undo/UndoSection.h"
#include "phrase/RepeatRule.h"

#include <QJsonObject>

namespace {

/// A single event at 9:00 on the model's start day.
CalendarEvent single()
{
    // The end is 1800 s after the start, so the event runs from 9:00 to 9:30 on December 16, 2026.
    const QDateTime nine = ModelEnvironment::local(2026, 12, 16, 9);
    return eventOf(u"Standup"_s, u"work"_s, nine, nine.addSecs(1800), false, u"abc"_s);
}

// Gives the state of an event whose only change is its rule: original and base are equal and the
// anchor is the event's start. Tests then alter single fields to add a move, a scope or another
// anchor. A rule of nullopt means that the repeat is removed. The event must have an id, since it
// is dereferenced without a check.
PendingRepeat madeToRepeat(const CalendarEvent& event, std::optional<RepeatRule> rule = RepeatRule::daily())
{
    PendingRepeat change;
    change.ref = refOf(*event.eventId);
    change.rule = rule;
    change.original = event;
    change.base = event;
    change.anchor = event.start;
    return change;
}

QStringList idsOf(const QList<CalendarEvent>& events)
{
    // An event without an id is listed as "-", so the list keeps one entry per event and a failed
    // comparison shows where the id is missing.
    QStringList ids;
    for (const CalendarEvent& event : events)
        ids.append(event.eventId.value_or(u"-"_s));
    return ids;
}

} // namespace

class TestModelPendingRepeat : public ModelSuite {
    Q_OBJECT

private:
    /// A connected model showing the week of the start day.
    void connect(CalendarModel& model) { model.setConnection(Connection { QUrl(u"https://a.example"_s), u"k"_s }); }

private Q_SLOTS:
    // A single event made to repeat daily is shown by one copy per laid-out
    // day from its start on; the one at its start keeps its id.
    void layOutDaily()
    {
        CalendarModel model;
        const CalendarEvent event = single();
        // The second event has the same id, abc, in another calendar. The layout must therefore go
        // by calendar and id together, or it would replace this one as well.
        model.setEvents({ event, eventOf(u"Other"_s, u"home"_s, event.start, event.end, false, u"abc"_s) });
        model.editQueue().setPendingRepeat(madeToRepeat(event));
        model.editQueue().layOutPending();
        const QList<CalendarEvent> events = model.events();
        QCOMPARE(events.first().calendarId, u"home"_s); // another calendar's event stays
        // The number of copies follows from the days that the model lays out, so a lower bound is
        // enough here.
        QVERIFY(events.size() > 10);
        QCOMPARE(events.at(1).eventId, std::optional(u"abc"_s));
        // Index 0 is the other calendar's event and index 1 the copy at the start, so index 2 is
        // the copy of the next day. Its id is the event's own id with a running number added.
        QCOMPARE(events.at(2).eventId, std::optional(u"abc-shown-1"_s));
        QCOMPARE(events.at(2).start, event.start.addDays(1));
        QCOMPARE(events.at(2).recurringEventId, std::optional(u"abc"_s));
        // A second layout replaces the first one's copies.
        const qsizetype count = events.size();
        model.editQueue().layOutPending();
        QCOMPARE(model.events().size(), count);
    }

    // The copy within one second of the base's start takes the event's own id.
    void ownIdWithinOneSecond_data()
    {
        QTest::addColumn<int>("offsetMs");
        QTest::addColumn<QString>("firstId");
        // At 900 ms the copy still counts as the event itself and is called abc. At exactly 1000
        // ms it no longer does, so it gets a numbered id, and the numbers start at 0.
        QTest::newRow("0.9 s") << 900 << u"abc"_s;
        QTest::newRow("1.0 s") << 1000 << u"abc-shown-0"_s;
    }
    void ownIdWithinOneSecond()
    {
        QFETCH(int, offsetMs);
        QFETCH(QString, firstId);
        CalendarModel model;
        PendingRepeat change = madeToRepeat(single());
        change.scope = RepeatScope::All;
        // The base stays at 9:00 while the anchor moves by the offset, which puts the first copy
        // that far from the base's start.
        change.anchor = change.base.start.addMSecs(offsetMs);
        model.editQueue().setPendingRepeat(change);
        model.editQueue().layOutPending();
        QCOMPARE(model.events().first().eventId, std::optional(firstId));
    }

    // Removing the repeat of a series from its anchor on leaves one copy.
    void removedRepeatLeavesOneCopy()
    {
        CalendarModel model;
        QList<CalendarEvent> series;
        for (int day = 0; day < 4; ++day) {
            CalendarEvent occurrence = single();
            // The occurrences s_0 to s_3 start at 9:00 on December 16 to 19 and share the series
            // id s.
            occurrence.eventId = u"s_%1"_s.arg(day);
            occurrence.recurringEventId = u"s"_s;
            occurrence.start = occurrence.start.addDays(day);
            occurrence.end = occurrence.end.addDays(day);
            series.append(occurrence);
        }
        model.setEvents(series);
        // The edited occurrence is the third, s_2, while the anchor below is the start of the
        // second. Of the series, s_0 lies before the anchor and stays; s_1 to s_3 give way to one
        // copy, which takes the id of the edited occurrence.
        PendingRepeat change = madeToRepeat(series.at(2), std::nullopt);
        change.series = u"s"_s;
        change.scope = RepeatScope::All;
        change.anchor = series.at(1).start;
        model.editQueue().setPendingRepeat(change);
        model.editQueue().layOutPending();
        QCOMPARE(idsOf(model.events()), (QStringList { u"s_0"_s, u"s_2"_s }));
        // Without a rule the copy is a single event, so it must not name a series any more.
        QVERIFY(!model.events().last().recurringEventId);
    }

    // What the held change becomes in the queue, and when it is undoable.
    void sendPending_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("scoped");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("withProps");
        QTest::addColumn<bool>("undoable");
        // Taken together the rows say that a new rule can be undone, with or without a move folded
        // into it, but not once a scope, a removed repeat or folded props come in.
        QTest::newRow("new rule only") << false << false << false << false << true;
        QTest::newRow("after a folded move") << true << false << false << false << true;
        QTest::newRow("with a scope") << false << true << false << false << false;
        QTest::newRow("repeat removed") << false << false << true << false << false;
        QTest::newRow("with folded props") << false << false << false << true << false;
    }
    void sendPending()
    {
        QFETCH(bool, moved);
        QFETCH(bool, scoped);
        QFETCH(bool, removed);
        QFETCH(bool, withProps);
        QFETCH(bool, undoable);
        CalendarModel model;
        connect(model);
        // Gives the model a loaded range to lose; without it the last check of this test would
        // pass whatever sendPending does.
        model.setLoadedRange(u"range"_s);
        PendingRepeat change = madeToRepeat(single(), removed ? std::nullopt : std::optional(RepeatRule::daily()));
        change.kept = QStringList { u"EXDATE:20261218T090000Z"_s };
        // Only the end moves, by 15 minutes, yet the queued edit must then carry both the start
        // and the end.
        if (moved)
            change.base.end = change.base.end.addSecs(900);
        if (scoped)
            change.scope = RepeatScope::Following;
        if (withProps)
            change.props = QJsonObject { { u"colorId"_s, u"3"_s } };
        model.editQueue().setPendingRepeat(change);
        // Starts a hold first, so that there is a pending task for sendPending to clear.
        model.editQueue().holdPending();

        model.editQueue().sendPending();

        QVERIFY(!model.editQueue().pendingRepeat());
        QVERIFY(!model.editQueue().pendingTask());
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
        const QueuedEdit edit = model.editQueue().queuedEdits().first();
        QVERIFY(!edit.title);
        QCOMPARE(edit.start.has_value(), moved);
        QCOMPARE(edit.end.has_value(), moved);
        // A removed repeat is queued as an empty list and not as an unset value, so the edit still
        // carries the removal; the kept line goes with it. Otherwise the line of the new rule
        // comes first and the kept line follows.
        QCOMPARE(edit.recurrence,
            std::optional(removed ? QStringList()
                                  : QStringList { RepeatRule::daily().line(model.calendar()), change.kept.first() }));
        QCOMPARE(edit.scope, change.scope);
        QVERIFY(!edit.notify);
        QCOMPARE(model.undoHistory().undoStack().size(), undoable ? 1 : 0);
        if (undoable)
            QCOMPARE(model.undoHistory().undoStack().first().name, u"Repeat"_s);
        // The next load reads the whole window again.
        QVERIFY(!model.loadedRange());
    }

    // Without a connection the held change is dropped when its hold ends.
    void holdWithoutConnection()
    {
        CalendarModel model;
        model.editQueue().setPendingRepeat(madeToRepeat(single()));
        model.editQueue().holdPending();
        // 3.5 s is the whole length of the hold, which holdRestarts measures to the millisecond.
        m_env.clock->advance(3500ms);
        QVERIFY(!model.editQueue().pendingRepeat());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
    }

    // Edits 2 s apart restart the hold: one queued edit 3.5 s after the last.
    void holdRestarts()
    {
        CalendarModel model;
        connect(model);
        model.editQueue().setPendingRepeat(madeToRepeat(single()));
        // The holds begin at 0, 2 and 4 s, and the clock stands at 6 s after the loop. The last
        // hold ends at 7.5 s, so 1499 ms more are too few and one further millisecond queues the
        // edit. A hold that did not restart would have ended at 3.5 s.
        for (int i = 0; i < 3; ++i) {
            model.editQueue().holdPending();
            m_env.clock->advance(2s);
        }
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        m_env.clock->advance(1499ms);
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        m_env.clock->advance(1ms);
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
    }

    // Kept times placed on another day, also on a day whose time the clocks skip.
    void keptTimes_data()
    {
        QTest::addColumn<QDateTime>("keptStart");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("start");
        const QDateTime kept = ModelEnvironment::local(2026, 3, 20, 14, 30);
        QTest::newRow("another day") << kept << ModelEnvironment::local(2026, 6, 2, 12)
                                     << ModelEnvironment::local(2026, 6, 2, 14, 30);
        // On March 29 the clocks skip the hour that holds 2:30. The expected start is 3:00, the
        // first time after the gap, and not 3:30.
        const QDateTime early = ModelEnvironment::local(2026, 3, 20, 2, 30);
        QTest::newRow("in the gap") << early << ModelEnvironment::local(2026, 3, 29, 12)
                                    << ModelEnvironment::local(2026, 3, 29, 3, 0);
    }
    void keptTimes()
    {
        QFETCH(QDateTime, keptStart);
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, start);
        CalendarModel model;
        // The defaults hold each pair as seconds since the epoch, stored as doubles: first the
        // start, then the end.
        const double first = double(keptStart.toSecsSinceEpoch());
        model.defaults().set(u"keptTimes"_s, QVariantMap { { u"e1"_s, QVariantList { first, first + 4500 } } });
        const auto placed = model.editQueue().keptTimes(u"e1"_s, day);
        QVERIFY(placed);
        QCOMPARE(placed->first, start);
        // The end comes from the kept length of 4500 s, which is 75 minutes, and not from the kept
        // end's time of day. In the gap row the result is 3:00 to 4:15, although 3:45 was kept.
        QCOMPARE(placed->second, start.addSecs(4500));
        QVERIFY(!model.editQueue().keptTimes(std::nullopt, day));
        QVERIFY(!model.editQueue().keptTimes(u"e2"_s, day));
    }

    // Entries that are not two numbers are ignored; a store that does not
    // convert as a whole reads as empty.
    void keptLengths()
    {
        CalendarModel model;
        // Only the entry a gives a length: 1900 - 100 = 1800 s. An entry that ends where it starts
        // is left out, and so is one with three numbers.
        model.defaults().set(u"keptTimes"_s,
            QVariantMap { { u"a"_s, QVariantList { 100.0, 1900.0 } }, { u"same"_s, QVariantList { 5.0, 5.0 } },
                { u"three"_s, QVariantList { 1.0, 2.0, 3.0 } } });
        QCOMPARE(model.editQueue().keptLengths(), (QHash<QString, double> { { u"a"_s, 1800.0 } }));
        QVERIFY(!model.editQueue().keptTimes(u"three"_s, ModelEnvironment::start()));
        // The text x can't be read as a number, which empties the whole result, the good entry a
        // included. In the store above every value converts, so an unfit entry is dropped by
        // itself.
        model.defaults().set(u"keptTimes"_s,
            QVariantMap { { u"a"_s, QVariantList { 100.0, 1900.0 } }, { u"bad"_s, QVariantList { u"x"_s } } });
        QVERIFY(model.editQueue().keptLengths().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a source file, so the output of moc has to be included
// after it, or its meta-object code would be missing when linking.
TOLVA_TEST_GUILESS_MAIN(TestModelPendingRepeat)
#include "tst_ModelPendingRepeat.moc"
