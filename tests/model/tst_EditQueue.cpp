#include "TestMain.h"
#include "model/queue/EditQueue.h"

#include <QJsonObject>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

QueuedEdit editOf(const QString& eventId)
{
    QueuedEdit edit;
    edit.ref = EventRef { u"work"_s, eventId };
    return edit;
}

PendingRepeat repeatOf(const QString& eventId)
{
    PendingRepeat change;
    change.ref = EventRef { u"work"_s, eventId };
    change.scope = RepeatScope::All;
    return change;
}

QueuedEdit changeOf(const QString& eventId, const QString& title, std::optional<RepeatScope> scope = std::nullopt,
    const QJsonObject& props = {})
{
    QueuedEdit edit = editOf(eventId);
    edit.title = title;
    edit.scope = scope;
    edit.props = props;
    return edit;
}

QStringList titlesOf(const QList<QueuedEdit>& edits)
{
    QStringList titles;
    for (const QueuedEdit& edit : edits)
        titles.append(edit.remove ? u"delete "_s + edit.ref.eventId : edit.title.value_or(u"-"_s));
    return titles;
}

CalendarEvent eventOf(const QString& eventId, const QString& title, const QDateTime& start)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = eventId;
    event.title = title;
    event.start = start;
    event.end = start.addSecs(3600);
    return event;
}

} // namespace

class TestEditQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Plain changes of one event merge into the last queued edit; anything
    // that stands alone, another event or another scope starts a new one.
    void changesMerge_data()
    {
        QTest::addColumn<QList<QueuedEdit>>("changes");
        QTest::addColumn<QStringList>("titles");

        const QueuedEdit a1 = changeOf(u"a"_s, u"A1"_s);
        const QueuedEdit a2 = changeOf(u"a"_s, u"A2"_s);
        const QueuedEdit b1 = changeOf(u"b"_s, u"B1"_s);
        QTest::newRow("same event") << QList { a1, a2 } << QStringList { u"A2"_s };
        QTest::newRow("another event between") << QList { a1, b1, a2 } << QStringList { u"A1"_s, u"B1"_s, u"A2"_s };
        QTest::newRow("scope all then this")
            << QList { changeOf(u"a"_s, u"A1"_s, RepeatScope::All), changeOf(u"a"_s, u"A2"_s, RepeatScope::This) }
            << QStringList { u"A1"_s, u"A2"_s };
        QTest::newRow("same scope") << QList { changeOf(u"a"_s, u"A1"_s, RepeatScope::All),
            changeOf(u"a"_s, u"A2"_s, RepeatScope::All) }
                                    << QStringList { u"A2"_s };
        for (const QString& key : { u"calendarTo"_s, u"timed"_s, u"allDay"_s }) {
            const QueuedEdit alone = changeOf(u"a"_s, key, std::nullopt, QJsonObject { { key, QJsonValue() } });
            QTest::addRow("after %s", qPrintable(key)) << QList { alone, a1 } << QStringList { key, u"A1"_s };
            QTest::addRow("before %s", qPrintable(key)) << QList { a1, alone } << QStringList { u"A1"_s, key };
        }
        QueuedEdit repeat = changeOf(u"a"_s, u"R"_s);
        repeat.recurrence = QStringList();
        QTest::newRow("recurrence lines") << QList { repeat, a1 } << QStringList { u"R"_s, u"A1"_s };
    }
    void changesMerge()
    {
        QFETCH(QList<QueuedEdit>, changes);
        QFETCH(QStringList, titles);
        EditQueue queue;
        for (const QueuedEdit& change : changes)
            queue.addChange(change);
        QCOMPARE(titlesOf(queue.queuedEdits()), titles);
    }

    // A merged edit takes each field the newer change gives, keeps the rest,
    // merges props key by key and keeps asking to notify once asked.
    void mergedFields()
    {
        const QDateTime start(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
        EditQueue queue;
        QueuedEdit first = changeOf(
            u"a"_s, u"Title"_s, std::nullopt, QJsonObject { { u"location"_s, u"Room 1"_s }, { u"colorId"_s, u"3"_s } });
        first.notify = true;
        QueuedEdit second = editOf(u"a"_s);
        second.start = start;
        second.end = start.addSecs(1800);
        second.props = QJsonObject { { u"colorId"_s, u"5"_s } };
        QueuedEdit third = editOf(u"a"_s);
        third.end = start.addSecs(3600);
        queue.addChange(first);
        queue.addChange(second);
        queue.addChange(third);

        QCOMPARE(queue.queuedEdits().size(), 1);
        const QueuedEdit merged = queue.queuedEdits().constFirst();
        QCOMPARE(merged.title, std::optional(u"Title"_s));
        QCOMPARE(merged.start, std::optional(start));
        QCOMPARE(merged.end, std::optional(start.addSecs(3600)));
        QCOMPARE(merged.props, (QJsonObject { { u"location"_s, u"Room 1"_s }, { u"colorId"_s, u"5"_s } }));
        QVERIFY(merged.notify);
    }

    // A deletion drops the event's queued plain changes but keeps what stands
    // alone (a move to another calendar) and other events' edits, in order.
    void deletionDropsPlainChanges()
    {
        EditQueue queue;
        queue.addChange(changeOf(u"a"_s, u"A1"_s));
        queue.addChange(changeOf(u"b"_s, u"B1"_s));
        queue.addChange(changeOf(u"a"_s, u"Move"_s, std::nullopt, QJsonObject { { u"calendarTo"_s, u"home"_s } }));
        queue.addChange(changeOf(u"a"_s, u"A2"_s));
        queue.setSendingEdits({ changeOf(u"a"_s, u"Sent"_s) });
        queue.addDeletion(EventRef { u"work"_s, u"a"_s }, RepeatScope::Following);

        QCOMPARE(titlesOf(queue.queuedEdits()), (QStringList { u"B1"_s, u"Move"_s, u"delete a"_s }));
        QCOMPARE(queue.queuedEdits().constLast().scope, std::optional(RepeatScope::Following));
        QCOMPARE(titlesOf(queue.sendingEdits()), QStringList { u"Sent"_s });
    }

    // An event waits while an edit of its id is queued or being sent (any
    // calendar) or the held repeat change covers it; a refused edit does not count.
    void waitingFor()
    {
        EditQueue queue;
        QVERIFY(!queue.waitingFor(EventRef { u"work"_s, u"a"_s }));
        queue.setQueuedEdits({ editOf(u"a"_s) });
        QVERIFY(queue.waitingFor(EventRef { u"home"_s, u"a"_s }));
        queue.setQueuedEdits({});
        queue.setSendingEdits({ editOf(u"a"_s) });
        QVERIFY(queue.waitingFor(EventRef { u"work"_s, u"a"_s }));
        queue.setSendingEdits({});
        queue.setStuckEdits({ editOf(u"a"_s) });
        QVERIFY(!queue.waitingFor(EventRef { u"work"_s, u"a"_s }));
        queue.setPendingRepeat(repeatOf(u"r"_s));
        QVERIFY(queue.waitingFor(EventRef { u"work"_s, u"r-shown-2"_s }));
        QVERIFY(!queue.waitingFor(EventRef { u"home"_s, u"r"_s }));
    }

    // Settling copies are dropped when the server agrees on title, start, end
    // and calendar, when a deletion is no longer listed, and at their time.
    void settleAgainst_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<QString>("serverTitle"); // empty: not listed
        QTest::addColumn<QString>("serverCalendar");
        QTest::addColumn<int>("afterSeconds");
        QTest::addColumn<bool>("kept");
        QTest::newRow("server still old") << false << u"Old"_s << u"work"_s << 5 << true;
        QTest::newRow("server agrees") << false << u"New"_s << u"work"_s << 5 << false;
        QTest::newRow("other calendar") << false << u"New"_s << u"home"_s << 5 << true;
        QTest::newRow("not listed yet") << false << QString() << u"work"_s << 5 << true;
        QTest::newRow("time up exactly") << false << u"Old"_s << u"work"_s << 20 << false;
        QTest::newRow("just before the time") << false << u"Old"_s << u"work"_s << 19 << true;
        QTest::newRow("deletion still listed") << true << u"Old"_s << u"work"_s << 5 << true;
        QTest::newRow("deletion gone") << true << QString() << u"work"_s << 5 << false;
    }
    void settleAgainst()
    {
        QFETCH(bool, deletion);
        QFETCH(QString, serverTitle);
        QFETCH(QString, serverCalendar);
        QFETCH(int, afterSeconds);
        QFETCH(bool, kept);
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
        const CalendarEvent mine = eventOf(u"a"_s, u"New"_s, now);
        EditQueue queue;
        queue.settle(u"a"_s, deletion ? std::nullopt : std::optional(mine), now.addSecs(20));
        QList<CalendarEvent> server;
        if (!serverTitle.isEmpty()) {
            CalendarEvent copy = eventOf(u"a"_s, serverTitle, now);
            copy.calendarId = serverCalendar;
            copy.color = u"#123456"_s; // colours play no part
            server.append(copy);
        }
        queue.settleAgainst(server, now.addSecs(afterSeconds));
        QCOMPARE(queue.settling().contains(u"a"_s), kept);
    }

    // Refused edits go back to the front of the queue when retried.
    void retryStuck()
    {
        int stuckHeard = 0;
        EditQueue queue({}, [&] { ++stuckHeard; });
        queue.setQueuedEdits({ changeOf(u"b"_s, u"B"_s) });
        queue.setStuckEdits({ changeOf(u"a"_s, u"A"_s) });
        QCOMPARE(stuckHeard, 1);
        queue.retryStuck();
        QCOMPARE(titlesOf(queue.queuedEdits()), (QStringList { u"A"_s, u"B"_s }));
        QVERIFY(queue.stuckEdits().isEmpty());
        QCOMPARE(stuckHeard, 2);
    }
    // Every assignment of an outbox list tells the owner (who saves the
    // outbox), also one that leaves the list as it was; other state does not.
    void listAssignmentsAreHeard_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("queued") << 0;
        QTest::newRow("sending") << 1;
        QTest::newRow("stuck") << 2;
    }
    void listAssignmentsAreHeard()
    {
        QFETCH(int, list);
        int heard = 0;
        EditQueue queue([&] { ++heard; });
        const auto assign = [&](const QList<QueuedEdit>& edits) {
            if (list == 0)
                queue.setQueuedEdits(edits);
            else if (list == 1)
                queue.setSendingEdits(edits);
            else
                queue.setStuckEdits(edits);
        };
        assign({ editOf(u"e1"_s) });
        assign({});
        assign({});
        QCOMPARE(heard, 3);

        queue.setOutboxRestored(true);
        queue.setSettling({ { u"e1"_s, SettlingEvent {} } });
        queue.setMadeShown({ { QUuid::createUuid(), QDateTime() } });
        queue.setPendingRepeat(repeatOf(u"r1"_s));
        QCOMPARE(heard, 3);
    }

    // Lists changed together are heard once, after the last change: the
    // owner never saves an outbox that misses an edit on its way between two
    // lists (a deletion replacing changes, stuck edits put back, a batch
    // changed inside another).
    void listsChangedTogetherAreHeardOnce()
    {
        EditQueue* self = nullptr;
        QList<QStringList> heard;
        EditQueue queue([&] { heard.append(titlesOf(self->inFlight() + self->stuckEdits())); });
        self = &queue;
        queue.setQueuedEdits({ changeOf(u"b"_s, u"B"_s) });
        queue.setStuckEdits({ changeOf(u"a"_s, u"A"_s) });
        heard.clear();

        queue.retryStuck();
        QCOMPARE(heard, (QList<QStringList> { { u"A"_s, u"B"_s } }));

        heard.clear();
        queue.changeLists([&] {
            queue.setQueuedEdits({});
            queue.changeLists([&] { queue.setSendingEdits({ changeOf(u"a"_s, u"A"_s) }); });
            queue.setSendingEdits(queue.sendingEdits() + QList<QueuedEdit> { changeOf(u"b"_s, u"B"_s) });
        });
        QCOMPARE(heard, (QList<QStringList> { { u"A"_s, u"B"_s } }));

        heard.clear();
        queue.changeLists([] {});
        QVERIFY(heard.isEmpty());
        queue.setQueuedEdits({ changeOf(u"c"_s, u"C"_s) });
        QCOMPARE(heard.size(), 1);
        heard.clear();
        queue.addDeletion(EventRef { u"work"_s, u"c"_s }, std::nullopt);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(queue.queuedEdits().size(), 1);
        QVERIFY(queue.queuedEdits().first().remove);
    }

    // A connection change empties the queue; the outbox is marked unread
    // before the lists go, so the old server's outbox file is left alone.
    void resetEmptiesTheQueue()
    {
        EditQueue* self = nullptr;
        QList<std::tuple<bool, qsizetype, qsizetype, qsizetype>> heard;
        EditQueue queue([&] {
            heard.append({ self->outboxRestored(), self->queuedEdits().size(), self->sendingEdits().size(),
                self->stuckEdits().size() });
        });
        self = &queue;
        queue.setQueuedEdits({ editOf(u"e1"_s) });
        queue.setSendingEdits({ editOf(u"e2"_s) });
        queue.setStuckEdits({ editOf(u"e3"_s) });
        queue.setOutboxRestored(true);
        ModelTask flush;
        ModelTask hold;
        queue.setEditFlush(flush);
        queue.setPendingRepeat(repeatOf(u"r1"_s));
        queue.setPendingTask(hold);
        queue.setSettling({ { u"e1"_s, SettlingEvent {} } });
        queue.setMadeShown({ { QUuid::createUuid(), QDateTime() } });
        heard.clear();

        queue.reset();

        // The lists are emptied in order, each heard, never while the outbox counts as read.
        const QList<std::tuple<bool, qsizetype, qsizetype, qsizetype>> expected { { false, 0, 1, 1 },
            { false, 0, 0, 1 }, { false, 0, 0, 0 } };
        QCOMPARE(heard, expected);
        QVERIFY(!queue.outboxRestored());
        QVERIFY(!queue.editFlush());
        QVERIFY(flush.isCancelled());
        QVERIFY(!queue.pendingRepeat());
        QVERIFY(!queue.pendingTask());
        QVERIFY(hold.isCancelled());
        QVERIFY(queue.settling().isEmpty());
        QVERIFY(queue.madeShown().isEmpty());
    }

    // Taking the held change out cancels its hold; with nothing held the hold is left alone.
    void takePendingRepeat_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("a change held") << true;
        QTest::newRow("nothing held") << false;
    }
    void takePendingRepeat()
    {
        QFETCH(bool, held);
        EditQueue queue;
        ModelTask hold;
        if (held)
            queue.setPendingRepeat(repeatOf(u"r1"_s));
        queue.setPendingTask(hold);

        const std::optional<PendingRepeat> taken = queue.takePendingRepeat();

        QCOMPARE(taken.has_value(), held);
        if (held)
            QCOMPARE(taken->ref.eventId, u"r1"_s);
        QVERIFY(!queue.pendingRepeat());
        QCOMPARE(hold.isCancelled(), held);
        QCOMPARE(queue.pendingTask().has_value(), !held);
        QVERIFY(!queue.takePendingRepeat()); // a second taker finds nothing
    }

    // A replaced wait or hold is cancelled; storing the same one again keeps it.
    void replacedTasksAreCancelled()
    {
        EditQueue queue;
        ModelTask first;
        ModelTask second;
        queue.setEditFlush(first);
        queue.setEditFlush(first);
        QVERIFY(!first.isCancelled());
        queue.setEditFlush(second);
        QVERIFY(first.isCancelled());
        QVERIFY(!second.isCancelled());
        queue.setEditFlush(std::nullopt);
        QVERIFY(second.isCancelled());

        ModelTask hold;
        queue.setPendingTask(hold);
        queue.setPendingTask(ModelTask());
        QVERIFY(hold.isCancelled());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestEditQueue)
#include "tst_EditQueue.moc"
