#include "FolderSyncs.h"
#include "TestMain.h"
#include "model/queue/OutboxWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QueuedEdit writerEditOf(const QString& eventId, const QString& title)
{
    QueuedEdit edit;
    edit.ref = EventRef { u"work"_s, eventId };
    edit.title = title;
    return edit;
}

/// The event ids of an outbox list, in order.
QStringList writerIdsOf(const QJsonValue& list)
{
    QStringList ids;
    for (const QJsonValue& entry : list.toArray())
        ids.append(entry[u"eventId"_s].toString());
    return ids;
}

QJsonObject writerRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

class TestOutboxWriter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // "waiting" holds the sending edits, then the queued ones; "stuck" the stuck ones,
    // each in its stored form.
    void writesTheThreeLists()
    {
        const QString path = pathOf(u"lists.json"_s);
        OutboxWriter writer;
        writer.write(path,
            { { writerEditOf(u"s"_s, u"Sending"_s) },
                { writerEditOf(u"q1"_s, u"Q1"_s), writerEditOf(u"q2"_s, u"Q2"_s) },
                { writerEditOf(u"x"_s, u"Stuck"_s) } });
        writer.waitForDone();
        const QJsonObject saved = writerRead(path);
        QCOMPARE(writerIdsOf(saved[u"waiting"_s]), (QStringList { u"s"_s, u"q1"_s, u"q2"_s }));
        QCOMPARE(writerIdsOf(saved[u"stuck"_s]), QStringList { u"x"_s });
        QCOMPARE(saved[u"waiting"_s].toArray().first().toObject(), writerEditOf(u"s"_s, u"Sending"_s).stored());
    }

    // Writes asked for faster than the disk takes them end with the last lists
    // on disk, whatever collapsed on the way; a removal among them counts in order.
    void lastWriteWins_data()
    {
        QTest::addColumn<bool>("endsEmpty");
        QTest::newRow("ends with lists") << false;
        QTest::newRow("ends with a removal") << true;
    }
    void lastWriteWins()
    {
        QFETCH(bool, endsEmpty);
        const QString path = pathOf(u"burst.json"_s);
        OutboxWriter writer;
        QList<QueuedEdit> queued;
        for (int i = 0; i < 200; ++i) {
            queued.append(writerEditOf(u"e%1"_s.arg(i), u"Edit %1"_s.arg(i)));
            writer.write(path, { {}, queued, {} });
            if (i % 50 == 0)
                writer.write(path, {});
        }
        if (endsEmpty)
            writer.write(path, {});
        writer.waitForDone();
        QCOMPARE(QFile::exists(path), !endsEmpty);
        if (!endsEmpty)
            QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]).size(), 200);
    }

    // The lists handed over are the writer's own: the caller changing its
    // lists afterwards does not reach the file.
    void listsAreKeptAsHanded()
    {
        const QString path = pathOf(u"kept.json"_s);
        OutboxWriter writer;
        QList<QueuedEdit> queued { writerEditOf(u"a"_s, u"A"_s) };
        writer.write(path, { {}, queued, {} });
        queued.first().ref.eventId = u"changed"_s;
        queued.append(writerEditOf(u"b"_s, u"B"_s));
        writer.waitForDone();
        QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]), QStringList { u"a"_s });
    }

    // A write that fails is reported and tried again until it goes through,
    // then reported done; lists taken back from the writer are not written
    // behind the taker's back.
    void failedWriteRetried()
    {
        // A file stands where the outbox's folder should be.
        const QString blocker = pathOf(u"blocked"_s);
        QFile in(blocker);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.close();
        const QString path = blocker + u"/outbox.json"_s;
        OutboxWriter writer(std::chrono::milliseconds(20));
        QStringList told;
        QObject::connect(&writer.reports(), &OutboxReports::reported, &writer.reports(),
            [&](const QString& reported, const QString& failure) {
                QCOMPARE(reported, path);
                told.append(failure.isEmpty() ? u"done"_s : u"failed"_s);
            });
        writer.write(path, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        QTRY_VERIFY(told.size() >= 2);
        QCOMPARE(told.first(), u"failed"_s);
        QVERIFY(!told.contains(u"done"_s));

        QVERIFY(QFile::remove(blocker));
        QTRY_VERIFY(told.contains(u"done"_s));
        QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]), QStringList { u"a"_s });

        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().rmdir(blocker));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.close();
        writer.write(path, { {}, { writerEditOf(u"b"_s, u"B"_s) }, {} });
        QTRY_VERIFY(told.last() == u"failed"_s);
        const std::optional<OutboxWriter::Lists> taken = writer.takeUnwritten(path);
        QVERIFY(taken);
        QCOMPARE(taken->queued.size(), 1);
        QVERIFY(!writer.takeUnwritten(path));
        QVERIFY(QFile::remove(blocker));
        QTest::qWait(100);
        QVERIFY(!QFile::exists(path));
    }

    // Files whose lists joined another's go only once that file is on disk:
    // while its write fails they keep the edits. Their own failed writes are
    // dropped, never written back after them.
    void removedOnceWritten()
    {
        const QString blocker = pathOf(u"joined-blocker"_s);
        QFile in(blocker);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.close();
        const QString joined = blocker + u"/outbox.json"_s;
        const QString former = pathOf(u"former.json"_s);
        OutboxWriter writer(std::chrono::milliseconds(20));
        writer.write(former, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        writer.write(joined, { {}, { writerEditOf(u"a"_s, u"A"_s), writerEditOf(u"b"_s, u"B"_s) }, {} });
        writer.waitForDone();
        QVERIFY(QFile::exists(former));
        QVERIFY(!writer.isWritten(joined));
        writer.removeOnceWritten(joined, { former });
        QTest::qWait(100);
        QVERIFY(QFile::exists(former));

        QVERIFY(QFile::remove(blocker));
        QTRY_VERIFY(!QFile::exists(former));
        QVERIFY(writer.isWritten(joined));
        QCOMPARE(writerIdsOf(writerRead(joined)[u"waiting"_s]), (QStringList { u"a"_s, u"b"_s }));

        // The former file's write fails and waits; the file it joined is written.
        const QString formerBlocker = pathOf(u"former-blocker"_s);
        QFile formerIn(formerBlocker);
        QVERIFY(formerIn.open(QIODevice::WriteOnly));
        formerIn.close();
        const QString failing = formerBlocker + u"/outbox.json"_s;
        writer.write(failing, { {}, { writerEditOf(u"c"_s, u"C"_s) }, {} });
        writer.write(joined, { {}, { writerEditOf(u"c"_s, u"C"_s) }, {} });
        writer.waitForDone();
        QVERIFY(!writer.isWritten(failing));
        writer.removeOnceWritten(joined, { failing });
        QVERIFY(writer.isWritten(failing));
        QVERIFY(QFile::remove(formerBlocker));
        QTest::qWait(100);
        QVERIFY(!QFile::exists(failing));
    }

    // The outbox is the user's data: the owner's alone, its folder too.
    void writesTheOwnersAlone()
    {
        const QString folder = pathOf(u"private"_s);
        const QString path = folder + u"/outbox.json"_s;
        OutboxWriter writer;
        writer.write(path, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        writer.waitForDone();
        constexpr QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(path).permissions() & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(folder).permissions() & modeBits,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Each server's file gets its own last lists.
    void filesKeepTheirOwnLists()
    {
        OutboxWriter writer;
        writer.write(pathOf(u"one.json"_s), { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        writer.write(pathOf(u"two.json"_s), { {}, {}, { writerEditOf(u"b"_s, u"B"_s) } });
        writer.write(pathOf(u"one.json"_s), { {}, { writerEditOf(u"c"_s, u"C"_s) }, {} });
        writer.waitForDone();
        QCOMPARE(writerIdsOf(writerRead(pathOf(u"one.json"_s))[u"waiting"_s]), QStringList { u"c"_s });
        QCOMPARE(writerIdsOf(writerRead(pathOf(u"two.json"_s))[u"stuck"_s]), QStringList { u"b"_s });
    }

    // A writer that goes (the model at quit) leaves every write asked for on disk.
    void goingWaitsForTheWrites()
    {
        const QString path = pathOf(u"quit.json"_s);
        {
            OutboxWriter writer;
            QList<QueuedEdit> queued;
            for (int i = 0; i < 1000; ++i)
                queued.append(writerEditOf(u"e%1"_s.arg(i), u"A title of some length %1"_s.arg(i)));
            writer.write(path, { {}, queued, {} });
        }
        QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]).size(), 1000);
    }

    // A write asked for in an event handler lands without anyone waiting for
    // it, and without the handler's thread going back to its loop: the loop
    // goes idle, keeps busy with events, or the handler itself stays busy
    // (a long computation, a hang before a crash). Writes asked for before the
    // thread wakes collapse.
    void handlerWriteLandsUnwaited_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("the loop goes idle") << u"idle"_s;
        QTest::newRow("the loop never waits") << u"events"_s;
        QTest::newRow("the handler stays busy") << u"busy"_s;
    }
    void handlerWriteLandsUnwaited()
    {
        QFETCH(QString, after);
        const QString path = pathOf(after + u".json"_s);
        OutboxWriter writer;
        // The thread is running and asleep before the handler asks.
        writer.write(pathOf(u"first.json"_s), { {}, { writerEditOf(u"f"_s, u"F"_s) }, {} });
        writer.waitForDone();
        QElapsedTimer waited;
        const auto landed = [&] { return QFile::exists(path) || waited.elapsed() > 5000; };
        bool landedBusy = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            writer.write(path, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
            writer.write(path, { {}, { writerEditOf(u"b"_s, u"B"_s) }, {} });
            waited.start();
            // Neither returning to the loop nor handling an event meanwhile.
            if (after == u"busy"_s) {
                while (!landed())
                    QThread::usleep(200);
                landedBusy = QFile::exists(path);
            }
            loop.quit();
        });
        loop.exec();
        if (after == u"busy"_s)
            QVERIFY2(landedBusy, "the write waited for the busy handler to return");
        if (after == u"idle"_s) {
            // An event loop that sleeps between the checks.
            QEventLoop idle;
            QTimer check;
            QObject::connect(&check, &QTimer::timeout, &idle, [&] {
                if (landed())
                    idle.quit();
            });
            check.start(5);
            idle.exec();
        } else {
            while (!landed())
                QCoreApplication::processEvents();
        }
        QVERIFY(QFile::exists(path));
        QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]), QStringList { u"b"_s });
    }

    // The new file's name is on disk with it, and so is the file's removal:
    // a power loss brings back neither older lists nor sent edits.
    void writesSyncTheFolder()
    {
        const QString folder = pathOf(u"synced"_s);
        const QString path = folder + u"/outbox.json"_s;
        OutboxWriter writer;
        writer.write(path, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        writer.waitForDone();
        foldersyncs::take();
        writer.write(path, { {}, { writerEditOf(u"b"_s, u"B"_s) }, {} });
        writer.waitForDone();
        QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]), QStringList { u"b"_s });
        QVERIFY(foldersyncs::take().contains(foldersyncs::canonical(folder)));
        writer.write(path, {});
        writer.waitForDone();
        QVERIFY(!QFile::exists(path));
        QVERIFY(foldersyncs::take().contains(foldersyncs::canonical(folder)));
    }

    // What stands at the outbox's place and is no file of its own (a link to
    // a file elsewhere, a pipe, a folder) is never written through nor
    // replaced: it is left as it is, and the write is reported as failed.
    // Nor is it removed when the lists are empty: it holds none of their
    // edits, and nothing is reported.
    void otherThingsAtThePathKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("empty");
        for (const bool empty : { false, true }) {
            const char* lists = empty ? ", empty lists" : "";
            QTest::addRow("link to a file elsewhere%s", lists) << u"link"_s << empty;
            QTest::addRow("pipe%s", lists) << u"pipe"_s << empty;
            QTest::addRow("folder%s", lists) << u"folder"_s << empty;
        }
    }
    void otherThingsAtThePathKept()
    {
        QFETCH(QString, kind);
        QFETCH(bool, empty);
        const QString folder = pathOf(u"kept-"_s + kind + (empty ? u"-empty"_s : QString()));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/outbox.json"_s;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"theirs.txt"_s);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not the outbox");
        }
        const QFileDevice::Permissions before = QFileInfo(target).permissions();
        if (kind == u"link"_s)
            QVERIFY(QFile::link(target, path));
        else if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(path));

        OutboxWriter writer(std::chrono::hours(1));
        QSignalSpy reported(&writer.reports(), &OutboxReports::reported);
        if (empty) {
            writer.write(path, {});
            writer.waitForDone();
            QTest::qWait(50);
            QVERIFY(reported.isEmpty());
            QVERIFY(writer.isWritten(path));
        } else {
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(u"The outbox .* couldn't be written: .*left as it is"_s));
            writer.write(path, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
            writer.waitForDone();
            QTRY_VERIFY(!reported.isEmpty());
            QCOMPARE(reported.first().at(0).toString(), path);
            QVERIFY(reported.first().at(1).toString().contains(u"left as it is"_s));
            QVERIFY(!writer.isWritten(path));
        }
        struct stat info { };
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        if (kind == u"link"_s)
            QVERIFY(S_ISLNK(info.st_mode));
        else if (kind == u"pipe"_s)
            QVERIFY(S_ISFIFO(info.st_mode));
        else
            QVERIFY(S_ISDIR(info.st_mode));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not the outbox"));
        QCOMPARE(QFileInfo(target).permissions(), before);
    }

    // A missing folder is made first.
    void makesTheFolder()
    {
        const QString path = pathOf(u"new-folder/deeper/outbox.json"_s);
        OutboxWriter writer;
        writer.write(path, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        writer.waitForDone();
        QCOMPARE(writerIdsOf(writerRead(path)[u"waiting"_s]), QStringList { u"a"_s });
    }

    // A file that can't be written (its folder is a file) is reported and
    // leaves the others and the writer working.
    void unwritableIsReported()
    {
        QFile blocker(pathOf(u"blocker"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString bad = pathOf(u"blocker/outbox.json"_s);
        const QString good = pathOf(u"fine.json"_s);
        OutboxWriter writer;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The outbox .*blocker.* couldn't be written"_s));
        writer.write(bad, { {}, { writerEditOf(u"a"_s, u"A"_s) }, {} });
        writer.waitForDone();
        writer.write(good, { {}, { writerEditOf(u"b"_s, u"B"_s) }, {} });
        writer.waitForDone();
        QVERIFY(!QFile::exists(bad));
        QCOMPARE(writerIdsOf(writerRead(good)[u"waiting"_s]), QStringList { u"b"_s });
    }
};

TOLVA_TEST_GUILESS_MAIN(TestOutboxWriter)
#include "tst_OutboxWriter.moc"
