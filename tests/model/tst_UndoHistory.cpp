#include "TestMain.h"
#include "model/undo/UndoHistory.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

UndoStep step(const QString& name)
{
    return UndoStep { name, {} };
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every assignment of a stack moves the version and tells the owner, also
    // one that leaves the stack as it was.
    void everyAssignmentCounts_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::addColumn<bool>("sameValue");
        QTest::newRow("undo, new steps") << false << false;
        QTest::newRow("undo, its own value") << false << true;
        QTest::newRow("redo, new steps") << true << false;
        QTest::newRow("redo, empty to empty") << true << true;
    }
    void everyAssignmentCounts()
    {
        QFETCH(bool, redo);
        QFETCH(bool, sameValue);
        int heard = 0;
        UndoHistory history([&] { ++heard; });
        const QList<UndoStep> steps
            = sameValue ? (redo ? history.redoStack() : history.undoStack()) : QList { step(u"Move"_s) };
        if (redo)
            history.setRedoStack(steps);
        else
            history.setUndoStack(steps);
        QCOMPARE(history.version(), 1);
        QCOMPARE(heard, 1);
        QCOMPARE((redo ? history.redoStack() : history.undoStack()).size(), steps.size());
        QVERIFY((redo ? history.undoStack() : history.redoStack()).isEmpty());
    }

    // Plain bookkeeping does not move the version.
    void bookkeepingIsSilent()
    {
        int heard = 0;
        UndoHistory history([&] { ++heard; });
        history.setReplaying(true);
        history.setLastRecord(UndoHistory::LastRecord { u"structure:s1"_s, QDateTime::currentDateTimeUtc() });
        history.setGathering(QList { step(u"Delete"_s) });
        history.setRefAlias({ { EventRef { u"c"_s, u"old"_s }, EventRef { u"c"_s, u"new"_s } } });
        QCOMPARE(history.version(), 0);
        QCOMPARE(heard, 0);
    }

    // A connection change forgets the old server's steps and an open
    // gathering; a replay under way finishes as it is, in a new epoch.
    void resetForgetsTheOldServersSteps()
    {
        int heard = 0;
        UndoHistory history([&] { ++heard; });
        history.setUndoStack({ step(u"Move"_s), step(u"Rename"_s) });
        history.setRedoStack({ step(u"Delete"_s) });
        history.setLastRecord(UndoHistory::LastRecord { u"poll:p1"_s, QDateTime::currentDateTimeUtc() });
        history.setRefAlias({ { EventRef { u"c"_s, u"old"_s }, EventRef { u"c"_s, u"new"_s } } });
        history.setReplaying(true);
        history.setGathering(QList { step(u"Paste"_s) });
        const int version = history.version();
        heard = 0;

        history.reset();

        QVERIFY(history.undoStack().isEmpty());
        QVERIFY(history.redoStack().isEmpty());
        QVERIFY(!history.lastRecord());
        QVERIFY(history.refAlias().isEmpty());
        QCOMPARE(history.version(), version + 2);
        QCOMPARE(heard, 2);
        // A replay under way ends with the old server's scope and never says
        // so: the next server's history is free to replay at once.
        QVERIFY(!history.replaying());
        QVERIFY(!history.gathering());
        QCOMPARE(history.epoch(), 1);
    }

    // A history without an owner to tell still counts.
    void worksWithoutListener()
    {
        UndoHistory history;
        history.setUndoStack({ step(u"Move"_s) });
        history.reset();
        QCOMPARE(history.version(), 3);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_UndoHistory.moc"
