#include "model/EditQueue.h"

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
    return PendingRepeat { EventRef { u"work"_s, eventId }, u"all"_s, std::nullopt, {} };
}

} // namespace

class TestEditQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

QTEST_GUILESS_MAIN(TestEditQueue)
#include "tst_EditQueue.moc"
