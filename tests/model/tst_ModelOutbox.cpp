#include "ModelServerSupport.h"
#include "OutboxTestSupport.h"
#include "TestMain.h"
#include "model/queue/EditQueueSection.h"
#include "model/queue/OutboxWriter.h"
#include "model/queue/StoredOutbox.h"

#include "fakeserver/PeopleServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

namespace {

QueuedEdit titled(const QString& eventId, const QString& title)
{
    QueuedEdit edit;
    edit.ref = refOf(eventId);
    edit.title = title;
    return edit;
}

QStringList modelOutboxTitlesOf(const QList<QueuedEdit>& edits)
{
    QStringList titles;
    for (const QueuedEdit& edit : edits)
        titles.append(edit.title.value_or(edit.ref.eventId));
    return titles;
}

QJsonObject entry(const QueuedEdit& edit)
{
    return edit.stored();
}

/// Queues a new title for `eventId`, as an edit of the user's does.
void queueTitle(CalendarModel& model, const QString& eventId, const QString& title)
{
    model.editQueue().queueChange(refOf(eventId), title, std::nullopt, std::nullopt, std::nullopt);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QList<QueuedEdit> editsFrom(const QJsonValue& list)
{
    QList<QueuedEdit> edits;
    for (const QJsonValue& stored : list.toArray())
        if (const std::optional<QueuedEdit> edit = QueuedEdit::fromStored(stored.toObject()))
            edits.append(*edit);
    return edits;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// An outbox file's bytes: its waiting list, and its stuck list and
/// recorded server only when given.
QByteArray outboxOf(const QJsonArray& waiting, const QJsonArray& stuck = {}, const QString& server = {})
{
    QJsonObject outbox { { u"waiting"_s, waiting } };
    if (!stuck.isEmpty())
        outbox.insert(u"stuck"_s, stuck);
    if (!server.isEmpty())
        outbox.insert(u"server"_s, server);
    return QJsonDocument(outbox).toJson();
}

/// The titles of the waiting edits in the outbox file at `path`.
QStringList waitingIn(const QString& path)
{
    const QJsonObject outbox = QJsonDocument::fromJson(readFile(path)).object();
    return modelOutboxTitlesOf(editsFrom(outbox.value(u"waiting"_s)));
}

/// The files that an outbox at `path` was set aside as, named with `kind`
/// (".unreadable", ".another-server"), as full paths.
QStringList setAside(const QString& path, const QString& kind, QDir::Filters filters = QDir::Files)
{
    const QFileInfo info(path);
    QStringList paths;
    for (const QString& name : QDir(info.absolutePath()).entryList({ info.fileName() + kind + u"-*"_s }, filters))
        paths.append(info.absolutePath() + u'/' + name);
    return paths;
}

/// A folder in the support folder that is not there (yet), and the outbox
/// path inside it that a link can point at.
struct MissingFolder {
    explicit MissingFolder(const QString& name)
        : path(AppProfile::supportFolder() + u'/' + name)
        , target(path + u"/outbox.json"_s)
    {
        QDir().mkpath(AppProfile::supportFolder());
        QDir(path).removeRecursively();
    }
    const QString path;
    const QString target;
};

} // namespace

class TestModelOutbox : public ServerModelSuite {
    Q_OBJECT

private:
    /// The titles of the edits the server got, with `key` when given.
    QStringList sentTitles(const QString& key = {}) const
    {
        QStringList titles;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)))
            if (key.isEmpty() || request.header("authorization") == "Bearer " + key.toUtf8())
                titles.append(QJsonDocument::fromJson(request.body).object().value(u"title"_s).toString());
        return titles;
    }
    /// Moves `model` to the test server with `key` and lets its first load end.
    void signInAs(CalendarModel& model, const QString& key)
    {
        model.setConnection(Connection { m_server.origin(), key });
        nettest::runVoid(model.load());
        settleRequests();
    }
    /// Takes `model` off its server once what it sent is answered, and lets
    /// the server answer again.
    void leaveServer(CalendarModel& model)
    {
        model.setConnection(std::nullopt);
        settleRequests();
        m_server.failAll(std::nullopt);
    }
    /// Connects `model` to the test server, which drops every request, puts
    /// a file where the outbox's folder should be and queues an edit: its
    /// write fails; `path` is the outbox's.
    void queueUnwritable(CalendarModel& model, const FolderInTheWay& inTheWay, QString& path)
    {
        m_server.failAll(FakeServer::Reply::drop());
        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        path = *model.editQueue().outboxFile();
        QVERIFY(inTheWay.block());
        queueTitle(model, u"a"_s, u"Unsaved"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
    }
    /// Connects `model` with `key`, whose user the server has not named yet,
    /// and queues the edit "Newer" there; returns the key's outbox.
    QString queueUnderKey(CalendarModel& model, const QString& key)
    {
        model.setConnection(Connection { m_server.origin(), key });
        const QString byKey = *model.editQueue().outboxFile();
        model.editQueue().restoreOutbox();
        queueTitle(model, u"n"_s, u"Newer"_s);
        OutboxWriter::shared().waitForDone();
        return byKey;
    }

    /// Connects `model` to the test server, which drops every request, makes
    /// its outbox a link into `missing`, which the writer never writes
    /// through, so that its writes fail until the link goes (its removal
    /// would not), and queues "Waiting" until the failed write is the model's
    /// error; `path` is the outbox's.
    void queueLinkedUnwritable(CalendarModel& model, const MissingFolder& missing, QString& path)
    {
        m_server.failAll(FakeServer::Reply::drop());
        model.setConnection(connectionTo(m_server));
        path = *model.editQueue().outboxFile();
        // The outbox is taken in, and what that writes is on disk, before the
        // link is made: a file taken in under a former name would replace it.
        model.editQueue().restoreOutbox();
        OutboxWriter::shared().waitForDone();
        QFile::remove(path);
        QVERIFY(QFile::link(missing.target, path));
        queueTitle(model, u"a"_s, u"Waiting"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QVERIFY2(model.error()->contains(u"couldn’t be saved on this computer"_s), qPrintable(*model.error()));
    }

private Q_SLOTS:
    // The keys of an entry: the ids, props, notify and delete always; the
    // rest only when set; instants as seconds since 1970.
    void entryKeys()
    {
        QCOMPARE(entry(titled(u"a"_s, u"T"_s)).keys(),
            (QStringList { u"calendarId"_s, u"delete"_s, u"eventId"_s, u"notify"_s, u"props"_s, u"title"_s }));
        const QJsonObject deletion = entry(QueuedEdit::deletion(refOf(u"a"_s), RepeatScope::Following));
        QCOMPARE(deletion.value(u"delete"_s), QJsonValue(true));
        QCOMPARE(deletion.value(u"scope"_s), QJsonValue(u"following"_s));
        for (const QString& key : { u"title"_s, u"start"_s, u"end"_s, u"recurrence"_s })
            QVERIFY(!deletion.contains(key));
        QueuedEdit timed = titled(u"a"_s, u"T"_s);
        timed.start = QDateTime(QDate(1970, 1, 2), QTime(1, 30), Qt::UTC);
        timed.end = timed.start->addMSecs(1500);
        QCOMPARE(entry(timed).value(u"start"_s), QJsonValue(91800));
        QCOMPARE(entry(timed).value(u"end"_s), QJsonValue(91801.5));
        QCOMPARE(QueuedEdit::fromStored(entry(timed))->end, timed.end);
    }

    // Reading an entry: no edit without both ids; a member of the wrong type
    // counts as missing.
    void tolerantReading_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("what"); // scope, notify and start as read
        const QJsonObject ids { { u"calendarId"_s, u"work"_s }, { u"eventId"_s, u"a"_s } };
        QJsonObject noEvent = ids;
        noEvent.remove(u"eventId"_s);
        QJsonObject numberEvent = ids;
        numberEvent.insert(u"eventId"_s, 7);
        QJsonObject weekly = ids;
        weekly.insert(u"scope"_s, u"weekly"_s);
        QJsonObject all = ids;
        all.insert(u"scope"_s, u"all"_s);
        all.insert(u"notify"_s, true);
        QJsonObject textStart = ids;
        textStart.insert(u"start"_s, u"91800"_s);
        QJsonObject numberStart = ids;
        numberStart.insert(u"start"_s, 91800);
        QJsonObject hugeStart = ids;
        hugeStart.insert(u"start"_s, 1e300);
        QTest::newRow("event id missing") << noEvent << false << QString();
        QTest::newRow("event id a number") << numberEvent << false << QString();
        QTest::newRow("unknown scope") << weekly << true << u"- false -"_s;
        QTest::newRow("scope and notify") << all << true << u"all true -"_s;
        QTest::newRow("start as text") << textStart << true << u"- false -"_s;
        QTest::newRow("start as number") << numberStart << true << u"- false 91800"_s;
        QTest::newRow("start out of range") << hugeStart << true << u"- false -"_s;
    }
    void tolerantReading()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(bool, read);
        QFETCH(QString, what);
        const std::optional<QueuedEdit> edit = QueuedEdit::fromStored(stored);
        QCOMPARE(edit.has_value(), read);
        if (!edit)
            return;
        const QString seen = (edit->scope ? toString(*edit->scope) : u"-"_s) + u' '
            + (edit->notify ? u"true"_s : u"false"_s) + u' '
            + (edit->start ? QString::number(edit->start->toSecsSinceEpoch()) : u"-"_s);
        QCOMPARE(seen, what);
    }

    // The outbox's name: one per account of a server, the server's scheme
    // and port always told apart from its host.
    void outboxName_data()
    {
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        const QString user = u"u:7"_s;
        QTest::newRow("https") << QUrl(u"https://a.example"_s) << user << u"outbox-a.example+https+443@u-7.json"_s;
        QTest::newRow("https on 443") << QUrl(u"https://a.example:443"_s) << user
                                      << u"outbox-a.example+https+443@u-7.json"_s;
        QTest::newRow("https on 8443") << QUrl(u"https://a.example:8443"_s) << user
                                       << u"outbox-a.example+https+8443@u-7.json"_s;
        QTest::newRow("http") << QUrl(u"http://127.0.0.1:1234"_s) << user << u"outbox-127.0.0.1+http+1234@u-7.json"_s;
        QTest::newRow("a host ending as a port did")
            << QUrl(u"https://127.0.0.1-http-1234"_s) << user << u"outbox-127.0.0.1-http-1234+https+443@u-7.json"_s;
        QTest::newRow("no host") << QUrl(u"file:///srv/x"_s) << user << u"outbox-+file%3A%2F%2F%2Fsrv%2Fx@u-7.json"_s;
        QTest::newRow("a key's own") << QUrl(u"https://a.example"_s) << Account::keyIdentity(u"k1"_s)
                                     << u"outbox-a.example+https+443@"_s
                + Account::keyIdentity(u"k1"_s).replace(u':', u'-') + u".json"_s;
    }
    void outboxName()
    {
        QFETCH(QUrl, origin);
        QFETCH(QString, account);
        QFETCH(QString, name);
        QCOMPARE(EditQueueSection::outboxName(Account { origin, account }), name);
    }

    // Two servers on one host keep their own outboxes.
    void twoPortsOneHost()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString first = *model.editQueue().outboxFile();
        model.setConnection(connectionTo(m_other));
        QVERIFY(*model.editQueue().outboxFile() != first);
    }

    // Without a connection nothing is read or written, and a later restore still reads.
    void noConnection()
    {
        CalendarModel model;
        model.editQueue().restoreOutbox();
        QVERIFY(!model.editQueue().outboxRestored());
        QVERIFY(!model.editQueue().outboxFile());
    }

    // Nothing is written before the restore; after it the lists are on disk
    // after every change, and the file goes when they are empty.
    void savedAfterRestore()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        model.editQueue().setQueuedEdits({ titled(u"a"_s, u"A"_s) });
        QVERIFY(!QFile::exists(path));
        model.editQueue().restoreOutbox();
        OutboxWriter::shared().waitForDone();
        const QJsonObject saved = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(saved.value(u"waiting"_s).toArray().size(), 1);
        QCOMPARE(saved.value(u"stuck"_s).toArray().size(), 0);
        model.editQueue().setQueuedEdits({});
        OutboxWriter::shared().waitForDone();
        QVERIFY(!QFile::exists(path));
    }

    // Restored waiting edits go before those already queued and are sent;
    // restored stuck edits replace the stuck list.
    void restoreOrder()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        const QByteArray outbox
            = outboxOf(QJsonArray { entry(titled(u"w1"_s, u"W1"_s)), entry(titled(u"w2"_s, u"W2"_s)),
                           QJsonObject { { u"eventId"_s, u"no calendar"_s } } },
                QJsonArray { entry(titled(u"s1"_s, u"S1"_s)) });
        writeFile(path, outbox);
        queueTitle(model, u"q"_s, u"Q"_s);
        model.editQueue().setStuckEdits({ titled(u"old"_s, u"Old"_s) });

        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().queuedEdits()), (QStringList { u"W1"_s, u"W2"_s, u"Q"_s }));
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().stuckEdits()), QStringList { u"S1"_s });
        QVERIFY(nettest::pumpUntil([&] { return sentTitles().size() == 3; }));
        QCOMPARE(sentTitles(), (QStringList { u"W1"_s, u"W2"_s, u"Q"_s }));

        // A second restore for the same connection does nothing.
        writeFile(path, outbox);
        model.editQueue().restoreOutbox();
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
    }

    // An edit queued before a quit is sent by the next run.
    void editSurvivesRestart()
    {
        {
            CalendarModel model;
            model.setConnection(connectionTo(m_server));
            model.editQueue().restoreOutbox();
            queueTitle(model, u"a"_s, u"Kept"_s);
        }
        QVERIFY(m_server.requests().isEmpty());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        QVERIFY(nettest::pumpUntil([&] { return sentTitles() == QStringList { u"Kept"_s }; }));
        QVERIFY(nettest::pumpUntil([&] { return !QFile::exists(*model.editQueue().outboxFile()); }));
    }

    // An edit the user queues is on disk within moments, also when the UI
    // thread stays busy after the event that queued it and never gets back
    // to its loop: killed then, the program loses nothing it showed queued.
    void editOnDiskWhileTheHandlerStaysBusy()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        const QString path = *model.editQueue().outboxFile();
        // The writer's thread is running and asleep before the edit.
        model.editQueue().setStuckEdits({ titled(u"s"_s, u"Stuck"_s) });
        OutboxWriter::shared().waitForDone();
        QStringList onDisk;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            queueTitle(model, u"a"_s, u"Busy"_s);
            QElapsedTimer busy;
            busy.start();
            while (onDisk.isEmpty() && busy.elapsed() < 3000) {
                QThread::usleep(500);
                onDisk = waitingIn(path);
            }
            loop.quit();
        });
        loop.exec();
        QCOMPARE(onDisk, QStringList { u"Busy"_s });
        model.editQueue().changeLists([&] {
            model.editQueue().setQueuedEdits({});
            model.editQueue().setStuckEdits({});
        });
        OutboxWriter::shared().waitForDone();
        QVERIFY(!QFile::exists(path));
    }

    // An edit left in the outbox under one account of the server is never
    // sent with another account's key, and is sent once its account is back:
    // with the same key, or with a new one once the server names its user.
    void editWaitsForItsAccount_data()
    {
        QTest::addColumn<bool>("named"); // the server says whose the keys are
        QTest::addColumn<QString>("backWith"); // the key the first account comes back with
        QTest::newRow("named, same key") << true << u"key-ada"_s;
        QTest::newRow("named, new key") << true << u"key-ada-again"_s;
        QTest::newRow("not named, same key") << false << u"key-ada"_s;
    }
    void editWaitsForItsAccount()
    {
        QFETCH(bool, named);
        QFETCH(QString, backWith);
        std::optional<PeopleServer> people;
        if (named) {
            people.emplace(m_server);
            people->setMeFor(u"key-ada"_s, 1, u"ada"_s, u"Ada"_s);
            people->setMeFor(u"key-ada-again"_s, 1, u"ada"_s, u"Ada"_s);
            people->setMeFor(u"key-bo"_s, 2, u"bo"_s, u"Bo"_s);
        }
        CalendarModel model;
        signInAs(model, u"key-ada"_s);
        QCOMPARE(model.scope().account()->id, named ? u"u:1"_s : Account::keyIdentity(u"key-ada"_s));
        // The server can't be reached: the edit waits in the outbox.
        m_server.failAll(FakeServer::Reply::drop());
        queueTitle(model, u"a"_s, u"Ada's"_s);
        OutboxWriter::shared().waitForDone();
        QVERIFY(QFile::exists(*model.editQueue().outboxFile()));
        leaveServer(model);
        m_server.clearRequests();

        signInAs(model, u"key-bo"_s);
        m_env.clock->advance(15s);
        settleRequests();
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QCOMPARE(sentTitles(), QStringList());

        signInAs(model, backWith);
        QVERIFY(nettest::pumpUntil([&] { return sentTitles(backWith) == QStringList { u"Ada's"_s }; }));
        QCOMPARE(sentTitles(u"key-bo"_s), QStringList());
    }

    // An outbox of the server from before outboxes were kept per account, or
    // the account's own under the server's former name, is the account's to
    // read: renamed to its name, sent, and the server recorded in it.
    void serverOutboxTakenByTheAccount_data()
    {
        QTest::addColumn<bool>("perAccount");
        QTest::newRow("the server's, from before accounts") << false;
        QTest::newRow("the account's, under the former server name") << true;
    }
    void serverOutboxTakenByTheAccount()
    {
        QFETCH(bool, perAccount);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString account = SavedState::accountName(model.scope().account()->id);
        const QString former = AppProfile::supportFolder() + u'/'
            + (perAccount ? u"outbox-"_s + SavedState::formerServerName(m_server.origin()) + u'@' + account + u".json"_s
                          : SavedState::serverOutboxName(m_server.origin()));
        QDir().mkpath(AppProfile::supportFolder());
        writeFile(former,
            outboxOf(
                QJsonArray { entry(titled(u"w"_s, u"Before"_s)) }, QJsonArray { entry(titled(u"s"_s, u"Refused"_s)) }));
        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().stuckEdits()), QStringList { u"Refused"_s });
        QVERIFY(nettest::pumpUntil([&] { return sentTitles() == QStringList { u"Before"_s }; }));
        OutboxWriter::shared().waitForDone();
        QVERIFY(!QFile::exists(former));
        const QJsonObject own = QJsonDocument::fromJson(readFile(*model.editQueue().outboxFile())).object();
        QCOMPARE(own.value(u"stuck"_s).toArray().size(), 1);
        QCOMPARE(own.value(u"server"_s).toString(), m_server.origin().toString());
    }

    // A server whose host ends as another's former name did keeps apart from
    // it: an edit left for one is never read, nor sent, by the other. An
    // outbox of before, under the name both had, goes to the first of them
    // to open it, never to both.
    void lookAlikeServersKeepApart()
    {
        const QUrl lookAlike(u"https://"_s + SavedState::formerServerName(m_server.origin()));
        QVERIFY(lookAlike.isValid());
        QCOMPARE(SavedState::formerServerName(lookAlike), SavedState::formerServerName(m_server.origin()));
        const QString folder = AppProfile::supportFolder() + u'/';
        QDir().mkpath(folder);
        const QString before = folder + SavedState::serverOutboxName(m_server.origin());
        writeFile(before, outboxOf(QJsonArray { entry(titled(u"b"_s, u"Before"_s)) }));

        m_server.failAll(FakeServer::Reply::drop());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        queueTitle(model, u"a"_s, u"Real"_s);
        OutboxWriter::shared().waitForDone();
        const QString real = *model.editQueue().outboxFile();
        QVERIFY(!QFile::exists(before));

        model.setConnection(Connection { lookAlike, u"k1"_s });
        const QString other = *model.editQueue().outboxFile();
        QVERIFY(other != real);
        model.editQueue().restoreOutbox();
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(model.editQueue().stuckEdits().isEmpty());
        leaveServer(model);

        const QJsonObject kept = QJsonDocument::fromJson(readFile(real)).object();
        QCOMPARE(kept.value(u"server"_s).toString(), m_server.origin().toString());
        QCOMPARE(modelOutboxTitlesOf(editsFrom(kept.value(u"waiting"_s))), (QStringList { u"Before"_s, u"Real"_s }));
        QVERIFY(!QFile::exists(other));
    }

    // An outbox that records another server is not this one's, whatever its
    // name: nothing of it is sent here, and its bytes are kept.
    void recordedForAnotherServer()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        const QByteArray bytes
            = outboxOf(QJsonArray { entry(titled(u"o"_s, u"Other's"_s)) }, {}, m_other.origin().toString());
        writeFile(path, bytes);
        model.editQueue().restoreOutbox();
        QVERIFY(model.editQueue().outboxRestored());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        // Not silently: the model's error tells where the file went.
        QVERIFY(model.error());
        QVERIFY2(model.error()->contains(u"belong to another server"_s), qPrintable(*model.error()));
        settleRequests();
        QCOMPARE(sentTitles(), QStringList());
        const QStringList aside = setAside(path, u".another-server"_s);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(aside.first()), bytes);
        QFile::remove(aside.first());
    }

    // The server recorded in another spelling of its origin (a trailing
    // slash, capitals, the default port written out, a host in its Unicode
    // or its encoded form) is this one: its edits are read, nothing is set
    // aside.
    void recordedServerSpelledOtherwise_data()
    {
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<QString>("recorded");
        const QUrl fake = m_server.origin();
        QTest::newRow("a trailing slash") << fake << fake.toString() + u'/';
        QTest::newRow("capitals") << fake << fake.toString().toUpper();
        QTest::newRow("the default port written out") << QUrl(u"https://cal.example"_s) << u"https://cal.example:443"_s;
        QTest::newRow("the default port left out") << QUrl(u"https://cal.example:443"_s) << u"https://cal.example"_s;
        QTest::newRow("a host in its encoded form")
            << QUrl(u"https://bücher.example"_s) << u"https://xn--bcher-kva.example"_s;
    }
    void recordedServerSpelledOtherwise()
    {
        QFETCH(QUrl, origin);
        QFETCH(QString, recorded);
        CalendarModel model;
        model.setConnection(Connection { origin, u"k1"_s });
        const QString path = *model.editQueue().outboxFile();
        writeFile(path, outboxOf(QJsonArray { entry(titled(u"o"_s, u"Own"_s)) }, {}, recorded));
        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().queuedEdits()), QStringList { u"Own"_s });
        QVERIFY(!model.error());
        QVERIFY(setAside(path, u".another-server"_s, QDir::NoFilter).isEmpty());
        if (origin == m_server.origin())
            QVERIFY(nettest::pumpUntil([&] { return sentTitles() == QStringList { u"Own"_s }; }));
        model.editQueue().setQueuedEdits({});
        OutboxWriter::shared().waitForDone();
        model.setConnection(std::nullopt);
        settleRequests();
    }

    // A host as long as names go (253 characters): its outbox's name stays
    // within a file name's bytes, and an edit queued before a quit is there
    // for the next run.
    void longHostEditSurvivesRestart()
    {
        const QString label = QString(63, u'h');
        const QUrl origin(u"https://"_s + label + u'.' + label + u'.' + label + u'.' + QString(61, u'x'));
        QVERIFY(origin.isValid());
        QCOMPARE(origin.host().size(), 253);
        const Connection far { origin, u"k1"_s };
        {
            CalendarModel model;
            model.setConnection(far);
            model.editQueue().restoreOutbox();
            queueTitle(model, u"a"_s, u"Kept"_s);
            OutboxWriter::shared().waitForDone();
            QVERIFY(QFile::exists(*model.editQueue().outboxFile()));
            QVERIFY(!model.error());
        }
        CalendarModel model;
        model.setConnection(far);
        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().queuedEdits()), QStringList { u"Kept"_s });
        model.editQueue().setQueuedEdits({});
        OutboxWriter::shared().waitForDone();
        model.setConnection(std::nullopt);
    }

    // An outbox that can't be written is the model's error, not a line in a
    // log, and is written once it can be: the edit is on disk then, and the
    // error gone.
    void failedWriteReportedAndRetried()
    {
        CalendarModel model;
        const FolderInTheWay inTheWay;
        QString path;
        queueUnwritable(model, inTheWay, path);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(model.error()->contains(u"couldn’t be saved on this computer"_s), qPrintable(*model.error()));
        QVERIFY(!QFileInfo(path).isFile());

        QVERIFY(inTheWay.clear());
        QVERIFY(nettest::pumpUntil([&] { return !model.error() && QFileInfo(path).isFile(); }));
        QCOMPARE(waitingIn(path), QStringList { u"Unsaved"_s });
        model.editQueue().setQueuedEdits({});
        OutboxWriter::shared().waitForDone();
        leaveServer(model);
    }

    // An account's outbox write that fails after a change of connection is
    // tried again, but its reports are not the next account's: its error is
    // neither shown there nor cleared by it.
    void writeReportsKeepToTheirAccount()
    {
        CalendarModel model;
        const FolderInTheWay inTheWay;
        QString path;
        queueUnwritable(model, inTheWay, path);
        if (QTest::currentTestFailed())
            return;

        model.setConnection(connectionTo(m_other));
        QVERIFY(!model.error());
        // The first account's write is tried again, and fails again, meanwhile.
        QTest::qWait(int(OutboxWriter::kRetryWait.count()) + 500);
        QCoreApplication::processEvents();
        QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));

        QVERIFY(inTheWay.clear());
        QVERIFY(nettest::pumpUntil([&] { return QFileInfo(path).isFile(); }));
        QVERIFY(OutboxWriter::shared().isWritten(path));
        QVERIFY(QFile::remove(path));
        leaveServer(model);
    }

    // The user switches to another server and back while their outbox can't
    // be written (here a link is in the file's place): the
    // edits come back from the writer, and nothing removes the file while
    // they are not on disk; once it can be written they are, and are sent.
    void outboxKeptAwayAndBackWhileItsWriteFails()
    {
        const MissingFolder missing(u"missing-away"_s);
        CalendarModel model;
        QString path;
        queueLinkedUnwritable(model, missing, path);
        if (QTest::currentTestFailed())
            return;

        model.setConnection(connectionTo(m_other));
        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().sendingEdits() + model.editQueue().queuedEdits()),
            QStringList { u"Waiting"_s });
        OutboxWriter::shared().waitForDone();
        QVERIFY2(QFileInfo(path).isSymLink(), "the outbox was removed while its edits were not on disk");
        QVERIFY(!OutboxWriter::shared().isWritten(path));

        // The link is never written through: the edits reach the disk once it is gone.
        QVERIFY(!QFile::exists(missing.target));
        QVERIFY(QFile::remove(path));
        QVERIFY(nettest::pumpUntil([&] { return OutboxWriter::shared().isWritten(path); }));
        QCOMPARE(waitingIn(path), QStringList { u"Waiting"_s });
        // No send of it is on the way when the server answers again.
        QVERIFY(nettest::pumpUntil([&] { return model.editQueue().sendingEdits().isEmpty(); }));
        m_server.clearRequests();
        m_server.failAll(std::nullopt);
        nettest::runVoid(model.editQueue().flushEdits());
        QVERIFY(nettest::pumpUntil([&] {
            return sentTitles() == QStringList { u"Waiting"_s } && model.editQueue().sendingEdits().isEmpty()
                && model.editQueue().queuedEdits().isEmpty();
        }));
        model.setConnection(std::nullopt);
        settleRequests();
        QFile::remove(path);
        QDir(missing.path).removeRecursively();
    }

    // Away and back while the user's outbox can't be written, with what can
    // happen meanwhile: the writer's retries while away, the other server's
    // own outbox written, the lists changed on return before the outbox is
    // read, the queue marked read without its file's lists. The file is never
    // written with lists that miss its edits, nor removed as empty; once it
    // can be written, it holds them all.
    void awayAndBackWhileTheWriteFails_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("nothing") << QString() << QStringList { u"Waiting"_s };
        QTest::newRow("retried while away") << u"retried"_s << QStringList { u"Waiting"_s };
        QTest::newRow("edit on the other server") << u"other edit"_s << QStringList { u"Waiting"_s };
        QTest::newRow("other server's lists changed as it ends") << u"ended away"_s << QStringList { u"Waiting"_s };
        QTest::newRow("edit back before the read") << u"edit back"_s << QStringList { u"Waiting"_s, u"Later"_s };
        QTest::newRow("stuck emptied back before the read") << u"stuck back"_s << QStringList { u"Waiting"_s };
        QTest::newRow("marked read without its lists") << u"marked read"_s << QStringList { u"Waiting"_s };
    }

    void awayAndBackWhileTheWriteFails()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, kept);
        const MissingFolder missing(u"missing-meanwhile"_s);
        CalendarModel model;
        QString path;
        queueLinkedUnwritable(model, missing, path);
        if (QTest::currentTestFailed())
            return;

        model.setConnection(connectionTo(m_other));
        if (meanwhile == u"retried") {
            QTest::qWait(int(OutboxWriter::kRetryWait.count()) + 300);
            QCoreApplication::processEvents();
        } else if (meanwhile == u"other edit") {
            model.editQueue().restoreOutbox();
            queueTitle(model, u"b"_s, u"Elsewhere"_s);
            OutboxWriter::shared().waitForDone();
            model.editQueue().changeLists([&] {
                model.editQueue().setQueuedEdits({});
                model.editQueue().setSendingEdits({});
            });
        } else if (meanwhile == u"ended away") {
            // What the other server's scope ends changes its lists, after the
            // scope is the user's again and before the queue is emptied.
            model.editQueue().restoreOutbox();
            OutboxWriter::shared().waitForDone();
            model.scope().whenEnded([&model] { model.editQueue().setStuckEdits({}); });
        }
        model.setConnection(connectionTo(m_server));
        if (meanwhile == u"edit back") {
            queueTitle(model, u"l"_s, u"Later"_s);
        } else if (meanwhile == u"stuck back") {
            model.editQueue().setStuckEdits({});
        } else if (meanwhile == u"marked read") {
            model.editQueue().setOutboxRestored(true);
            model.editQueue().changeLists([&] {
                model.editQueue().setQueuedEdits({});
                model.editQueue().setSendingEdits({});
            });
            model.editQueue().setOutboxRestored(false);
        }
        OutboxWriter::shared().waitForDone();
        QVERIFY2(QFileInfo(path).isSymLink(), "the outbox was removed before its edits were read back");
        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().sendingEdits() + model.editQueue().queuedEdits()), kept);
        OutboxWriter::shared().waitForDone();
        QVERIFY2(QFileInfo(path).isSymLink(), "the outbox was removed while its edits were not on disk");
        QVERIFY(!OutboxWriter::shared().isWritten(path));

        QVERIFY(!QFile::exists(missing.target));
        QVERIFY(QFile::remove(path));
        QVERIFY(nettest::pumpUntil([&] { return OutboxWriter::shared().isWritten(path); }));
        OutboxWriter::shared().waitForDone();
        QCOMPARE(waitingIn(path), kept);
        leaveServer(model);
        QFile::remove(path);
        QDir(missing.path).removeRecursively();
    }

    // The user's outbox can't be written when the key's edits join it: the
    // key's file keeps them until the user's is on disk, then goes; nothing
    // is written back to it after.
    void keyOutboxKeptUntilTheUsersIsWritten()
    {
        const QString key = u"key-new"_s;
        const Account user { m_server.origin(), u"u:1"_s };
        // A link is in the place of the user's outbox: it can't be written.
        const MissingFolder missing(u"missing"_s);
        QVERIFY(QFile::link(missing.target, AppProfile::supportFolder() + u'/' + SavedState::outboxName(user)));
        m_server.failAll(FakeServer::Reply::drop());
        CalendarModel model;
        const QString byKey = queueUnderKey(model, key);
        QVERIFY(QFile::exists(byKey));

        model.accountNamed(model.scope(), 1);
        QCOMPARE(model.scope().account(), std::optional(user));
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        OutboxWriter::shared().waitForDone();
        QVERIFY(QFile::exists(byKey));
        QCOMPARE(waitingIn(byKey), QStringList { u"Newer"_s });

        // Away and back meanwhile: the key's edits, in the lists the writer
        // holds for the user's file, are not read a second time from the key's,
        // and its file stays while the user's is not on disk.
        model.setConnection(connectionTo(m_other));
        model.setConnection(Connection { m_server.origin(), key });
        QCOMPARE(model.scope().account(), std::optional(user));
        model.editQueue().restoreOutbox();
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().sendingEdits() + model.editQueue().queuedEdits()),
            QStringList { u"Newer"_s });
        OutboxWriter::shared().waitForDone();
        QVERIFY(QFile::exists(byKey));

        const QString users = AppProfile::supportFolder() + u'/' + SavedState::outboxName(user);
        QVERIFY(!QFile::exists(missing.target));
        QVERIFY(QFile::remove(users));
        QVERIFY(nettest::pumpUntil([&] { return OutboxWriter::shared().isWritten(users) && !QFile::exists(byKey); }));
        QVERIFY(nettest::pumpUntil([&] { return !model.error(); }));
        QTest::qWait(int(OutboxWriter::kRetryWait.count()) + 500);
        QVERIFY(!QFile::exists(byKey));
        QCOMPARE(waitingIn(users), QStringList { u"Newer"_s });
        model.editQueue().setQueuedEdits({});
        OutboxWriter::shared().waitForDone();
        leaveServer(model);
        QDir(missing.path).removeRecursively();
    }

    // The server names the user of a key whose outbox holds edits: they join
    // the user's own outbox, whose edits go first, in one file.
    void keyOutboxJoinsTheUsers()
    {
        const QString key = u"key-new"_s;
        const Account user { m_server.origin(), u"u:1"_s };
        const QString folder = AppProfile::supportFolder() + u'/';
        QDir().mkpath(folder);
        writeFile(folder + SavedState::outboxName(user), outboxOf(QJsonArray { entry(titled(u"o"_s, u"Older"_s)) }));
        m_server.failAll(FakeServer::Reply::drop());
        CalendarModel model;
        const QString byKey = queueUnderKey(model, key);
        QVERIFY(QFile::exists(byKey));

        model.accountNamed(model.scope(), 1);
        QCOMPARE(model.scope().account(), std::optional(user));
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().queuedEdits()), (QStringList { u"Older"_s, u"Newer"_s }));
        OutboxWriter::shared().waitForDone();
        QVERIFY(!QFile::exists(byKey));
        QCOMPARE(QJsonDocument::fromJson(readFile(folder + SavedState::outboxName(user)))
                     .object()
                     .value(u"waiting"_s)
                     .toArray()
                     .size(),
            2);
        m_server.failAll(std::nullopt);
    }

    // An outbox under a former name is never moved onto a link to nothing
    // at the account's name, which a copy would follow out of the folder:
    // the former file keeps its bytes until the account's is written, and
    // its edits are taken as any former file's.
    void formerOutboxNeverMovedThroughALink()
    {
        m_server.failAll(FakeServer::Reply::drop());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        const QString former = AppProfile::supportFolder() + u'/' + SavedState::serverOutboxName(m_server.origin());
        const QByteArray bytes = outboxOf(QJsonArray { entry(titled(u"w"_s, u"Before"_s)) });
        writeFile(former, bytes);
        const MissingFolder missing(u"outside"_s);
        QVERIFY(QDir().mkpath(missing.path));
        QVERIFY(QFile::link(missing.target, path));

        model.editQueue().restoreOutbox();
        OutboxWriter::shared().waitForDone();
        QVERIFY(!QFile::exists(missing.target));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFile(former), bytes);
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().sendingEdits() + model.editQueue().queuedEdits()),
            QStringList { u"Before"_s });
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QVERIFY2(model.error()->contains(u"couldn’t be saved on this computer"_s), qPrintable(*model.error()));

        // Once the link goes, the lists reach the account's file.
        QVERIFY(QFile::remove(path));
        QVERIFY(nettest::pumpUntil([&] { return OutboxWriter::shared().isWritten(path); }));
        QVERIFY(waitingIn(path).contains(u"Before"_s));
        model.editQueue().setQueuedEdits({});
        OutboxWriter::shared().waitForDone();
        leaveServer(model);
        QDir(missing.path).removeRecursively();
    }

    // An outbox set aside never goes through a link planted at the name it
    // would be kept as: that name is passed over, the link left as it is.
    void setAsideNeverThroughALink()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        const QByteArray bytes("{\"waiting\": [");
        writeFile(path, bytes);
        // Links at the names of the seconds around the move.
        const MissingFolder missing(u"planted"_s);
        QVERIFY(QDir().mkpath(missing.path));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QStringList planted;
        for (int second = -2; second <= 10; ++second) {
            const QString stamp = now.addSecs(second).toString(u"yyyyMMdd-HHmmss"_s);
            const QString name = path + u".unreadable-"_s + stamp;
            QVERIFY(QFile::link(missing.path + u'/' + stamp, name));
            planted.append(name);
        }
        model.editQueue().restoreOutbox();

        QVERIFY(model.editQueue().outboxRestored());
        QVERIFY(QDir(missing.path).isEmpty());
        for (const QString& name : std::as_const(planted))
            QVERIFY(QFileInfo(name).isSymLink());
        const QStringList aside = setAside(path, u".unreadable"_s, QDir::Files | QDir::NoSymLinks);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(aside.first()), bytes);
        QVERIFY(model.error());
        QVERIFY2(model.error()->contains(aside.first()), qPrintable(*model.error()));
        for (const QString& name : std::as_const(planted))
            QFile::remove(name);
        QFile::remove(aside.first());
        QDir(missing.path).removeRecursively();
    }

    // An outbox that cannot be parsed is moved aside with its bytes, not deleted.
    void unreadableMovedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"waiting\": [");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
    }
    void unreadableMovedAside()
    {
        QFETCH(QByteArray, bytes);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        writeFile(path, bytes);
        model.editQueue().restoreOutbox();

        QVERIFY(model.editQueue().outboxRestored());
        QVERIFY(!QFile::exists(path));
        const QStringList aside = setAside(path, u".unreadable"_s);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(aside.first()), bytes);
        // Not silently: the model's error tells where it went.
        QVERIFY(model.error());
        QVERIFY2(model.error()->contains(aside.first()), qPrintable(*model.error()));
        QFile::remove(aside.first());
    }

    // What stands at the outbox's place, or at a former outbox name, and is
    // no outbox file of the program's (a link to a file elsewhere or to a
    // device, a pipe, a file past the bound) is never read through nor waited
    // on: it is moved aside as it is, the model's error says so, what a link
    // points to is left as it is, and the lists go to a file of their own.
    void otherThingsAtThePathMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("former");
        QTest::newRow("link to an outbox elsewhere") << u"link"_s << false;
        QTest::newRow("link to a device") << u"device"_s << false;
        QTest::newRow("pipe") << u"pipe"_s << false;
        QTest::newRow("pipe under a former name") << u"pipe"_s << true;
        QTest::newRow("past the bound") << u"large"_s << false;
    }
    void otherThingsAtThePathMovedAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, former);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QString path = *model.editQueue().outboxFile();
        const QString at
            = former ? AppProfile::supportFolder() + u'/' + SavedState::serverOutboxName(m_server.origin()) : path;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"outbox.json"_s);
        const QByteArray theirs = outboxOf(QJsonArray { entry(titled(u"o"_s, u"Elsewhere"_s)) });
        writeFile(target, theirs);
        if (kind == u"link"_s) {
            QVERIFY(QFile::link(target, at));
        } else if (kind == u"device"_s) {
            QVERIFY(QFile::link(u"/dev/zero"_s, at));
        } else if (kind == u"pipe"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
        } else {
            // Sparse: no bytes on disk, but past the bound.
            QFile file(at);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(StoredOutbox::maxFileBytes + 1));
        }
        model.editQueue().restoreOutbox();

        QVERIFY(model.editQueue().outboxRestored());
        QCOMPARE(modelOutboxTitlesOf(model.editQueue().queuedEdits()), QStringList());
        QVERIFY(model.error());
        QVERIFY2(model.error()->contains(u"couldn’t be read"_s), qPrintable(*model.error()));
        const QStringList aside = setAside(path, u".unreadable"_s, QDir::AllEntries | QDir::System | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(model.error()->contains(aside.first()), qPrintable(*model.error()));
        struct stat info { };
        QCOMPARE(::lstat(QFile::encodeName(aside.first()).constData(), &info), 0);
        if (kind == u"pipe"_s)
            QVERIFY(S_ISFIFO(info.st_mode));
        else if (kind == u"large"_s)
            QCOMPARE(qint64(info.st_size), StoredOutbox::maxFileBytes + 1);
        else
            QVERIFY(S_ISLNK(info.st_mode));
        QCOMPARE(readFile(target), theirs);

        queueTitle(model, u"a"_s, u"Mine"_s);
        OutboxWriter::shared().waitForDone();
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(waitingIn(path), QStringList { u"Mine"_s });
        QCOMPARE(readFile(target), theirs);
        leaveServer(model);
        QFile::remove(aside.first());
        QFile::remove(path);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelOutbox)
#include "tst_ModelOutbox.moc"
