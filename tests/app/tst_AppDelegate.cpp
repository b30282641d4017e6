#include "ModelServerSupport.h"
#include "OutboxTestSupport.h"
#include "TestMain.h"

#include "app/AppDelegate.h"
#include "app/AppIcon.h"
#include "app/ConnectionTasks.h"
#include "app/QuitSignals.h"
#include "model/preferences/PreferencesSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/queue/OutboxWriter.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaLineEdit.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <algorithm>
#include <csignal>

namespace {

const QString kPrefsPath = u"/api/v1/admin/display-prefs"_s;

int eventPatches(const FakeServer& server)
{
    int count = 0;
    for (const FakeServer::Request& request : server.requestsTo(u"/api/v1/admin/calendar-events"_s))
        count += request.method == u"PATCH"_s ? 1 : 0;
    return count;
}

int prefsPuts(const FakeServer& server)
{
    int count = 0;
    for (const FakeServer::Request& request : server.requestsTo(kPrefsPath))
        count += request.method == u"PUT"_s ? 1 : 0;
    return count;
}

} // namespace

class TestAppDelegate : public ServerModelSuite {
    Q_OBJECT

private:
    // A delegate whose program end is recorded, not carried out.
    struct Quitting {
        AppDelegate delegate;
        int exits = 0;
        int putsAtExit = -1;
    };
    void watch(Quitting& quitting, const FakeServer& server)
    {
        quitting.delegate.exitProgram = [&quitting, &server] {
            ++quitting.exits;
            quitting.putsAtExit = prefsPuts(server);
        };
    }

    // An edit on the suite's server, which takes no send, whose outbox
    // can't be written: the model's error tells `failure`; the model's
    // questions answer "OK".
    void unwritableEdit(CalendarModel& model, ScriptedQuestions& questions, const FolderInTheWay& inTheWay,
        QString& path, QString& failure)
    {
        m_server.failAll(FakeServer::Reply::drop());
        questions.fallback = u"OK"_s;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        path = *model.editQueue().outboxFile();
        QVERIFY(inTheWay.block());
        model.editQueue().queueChange(
            EventRef { u"work"_s, u"e1"_s }, u"Unsaved"_s, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        failure = *model.error();
        QVERIFY2(failure.endsWith(u"Trying again; quitting now would lose them."_s), qPrintable(failure));
    }

private Q_SLOTS:
    // Nothing waiting: the program ends at once.
    void quitsAtOnce()
    {
        CalendarModel model;
        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        quitting.delegate.requestQuit();
        QTRY_COMPARE(quitting.exits, 1);
        m_env.clock->advance(AppDelegate::userQuitBound);
        QCOMPARE(quitting.exits, 1);
    }

    // A display-preference change still waiting is sent before the end.
    void waitingPrefsAreSentFirst()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setCalendarOrder({ u"c2"_s, u"c1"_s });
        QVERIFY(model.preferences().displayPrefsSending());
        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        quitting.delegate.requestQuit();
        QTRY_COMPARE(quitting.exits, 1);
        QCOMPARE(quitting.putsAtExit, 1);
    }

    // A send that a switch of server or account cut off ends with its
    // answer: it holds no later quit back.
    void sendCutOffBySwitchEnds_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::newRow("another server") << false;
        QTest::newRow("another account") << true;
    }
    void sendCutOffBySwitchEnds()
    {
        QFETCH(bool, sameServer);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setHiddenCalendars({ u"c1"_s });
        model.setConnection(sameServer ? Connection { m_server.origin(), u"k2"_s } : connectionTo(m_other));
        QVERIFY(nettest::pumpUntil([&] { return prefsPuts(m_server) == 1; }));
        settleRequests();
        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        quitting.delegate.requestQuit(AppDelegate::QuitCause::Session);
        QTRY_COMPARE(quitting.exits, 1);
        QCOMPARE(quitting.putsAtExit, 1);
    }

    // A server that never answers holds the quit back for at most the bound
    // of its cause; a second request ends it at once.
    void unansweredSendIsBounded_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("boundMs");
        QTest::newRow("user") << int(AppDelegate::QuitCause::User) << int(AppDelegate::userQuitBound.count());
        QTest::newRow("signal") << int(AppDelegate::QuitCause::Signal) << int(AppDelegate::signalQuitBound.count());
        QTest::newRow("session") << int(AppDelegate::QuitCause::Session) << int(AppDelegate::signalQuitBound.count());
    }
    void unansweredSendIsBounded()
    {
        QFETCH(int, cause);
        QFETCH(int, boundMs);
        m_server.onAdmin(u"PUT"_s, u"display-prefs"_s, FakeServer::Reply::hang());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setHiddenStructures({ u"s1"_s });
        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        const int hanging = m_server.hanging();
        quitting.delegate.requestQuit(AppDelegate::QuitCause(cause));
        QVERIFY(nettest::pumpUntil([&] { return m_server.hanging() == hanging + 1; }));
        m_env.clock->advance(std::chrono::milliseconds(boundMs - 1));
        nettest::pumpUntil([] { return false; }, 100);
        QCOMPARE(quitting.exits, 0);
        m_env.clock->advance(1ms);
        QCOMPARE(quitting.exits, 1);
        // Nothing ends twice.
        quitting.delegate.requestQuit();
        QCOMPARE(quitting.exits, 1);
    }

    void secondRequestEndsAtOnce()
    {
        m_server.onAdmin(u"PUT"_s, u"display-prefs"_s, FakeServer::Reply::hang());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.preferences().setHiddenStructures({ u"s1"_s });
        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        const int hanging = m_server.hanging();
        quitting.delegate.requestQuit(AppDelegate::QuitCause::Signal);
        QVERIFY(nettest::pumpUntil([&] { return m_server.hanging() == hanging + 1; }));
        QCOMPARE(quitting.exits, 0);
        quitting.delegate.requestQuit(AppDelegate::QuitCause::Signal);
        QCOMPARE(quitting.exits, 1);
    }

    // The quit waits for every command under way, in every account: a
    // command of two writes held between them ends the program only once its
    // second write was answered, also after a switch of account or server.
    // A second request, or the quit's bound, ends it before, as they end a
    // wait for the edits.
    void quitWaitsForARunningCommand_data()
    {
        QTest::addColumn<QString>("next"); // what is shown as the quit is asked
        QTest::addColumn<QString>("end"); // "answered", "asked again" or "bound"
        QTest::newRow("the same account") << QString() << u"answered"_s;
        QTest::newRow("another account of the server") << u"account"_s << u"answered"_s;
        QTest::newRow("another server") << u"server"_s << u"answered"_s;
        QTest::newRow("another account, asked again") << u"account"_s << u"asked again"_s;
        QTest::newRow("another account, the bound") << u"account"_s << u"bound"_s;
    }
    void quitWaitsForARunningCommand()
    {
        QFETCH(QString, next);
        QFETCH(QString, end);
        CalendarModel model;
        const auto loaded = [&](const Connection& connection) {
            const int loads = model.generation();
            model.setConnection(connection);
            m_env.clock->advance(1s);
            return nettest::pumpUntil([&] { return model.generation() > loads && !model.loading(); });
        };
        QVERIFY(loaded(connectionTo(m_server)));
        settleRequests();
        // The availability made whole in another order: the order's write, then its own.
        const QString second = FakeServer::adminPath(u"structures/s1"_s);
        m_server.holdNext(second);
        QStringList order = model.structures().order();
        std::reverse(order.begin(), order.end());
        if (order.size() < 2)
            order.append(u"s-new"_s);
        model.structureCommands().switchMode(u"s1"_s, true, order);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(second) == 1; }));
        if (next == u"account"_s)
            QVERIFY(loaded(Connection { m_server.origin(), u"k2"_s }));
        else if (next == u"server"_s)
            QVERIFY(loaded(connectionTo(m_other)));
        settleRequests();

        Quitting quitting;
        int heldAtExit = -1;
        quitting.delegate.exitProgram = [&] {
            ++quitting.exits;
            heldAtExit = m_server.held(second);
        };
        quitting.delegate.setModel(&model);
        quitting.delegate.requestQuit();
        nettest::pumpUntil([&] { return quitting.exits > 0; }, 300);
        QCOMPARE(quitting.exits, 0);
        if (end == u"asked again"_s) {
            quitting.delegate.requestQuit();
            QCOMPARE(quitting.exits, 1);
            QCOMPARE(heldAtExit, 1);
            return;
        }
        if (end == u"bound"_s) {
            m_env.clock->advance(AppDelegate::userQuitBound);
            QCOMPARE(quitting.exits, 1);
            QCOMPARE(heldAtExit, 1);
            return;
        }
        m_server.release(second);
        QTRY_COMPARE(quitting.exits, 1);
        QCOMPARE(heldAtExit, 0);
        QCOMPARE(model.commands().running(), 0);
    }

    // Every way of ending the program lets the queued edits reach the server
    // first: the quit command, and a quit event (the session ending the
    // program, or the platform asking), which on its own would only close
    // the window.
    void quitSendsQueuedEdits_data()
    {
        QTest::addColumn<bool>("event");
        QTest::newRow("quit command") << false;
        QTest::newRow("quit event") << true;
    }
    void quitSendsQueuedEdits()
    {
        QFETCH(bool, event);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.editQueue().queueChange(
            EventRef { u"work"_s, u"e1"_s }, u"Renamed"_s, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(model.editQueue().hasUnsentEdits());
        Quitting quitting;
        int patchesAtExit = -1;
        quitting.delegate.exitProgram = [&] {
            ++quitting.exits;
            patchesAtExit = eventPatches(m_server);
        };
        quitting.delegate.setModel(&model);
        quitting.delegate.launchFinished();
        if (event) {
            QEvent quit(QEvent::Quit);
            QVERIFY(QCoreApplication::sendEvent(qApp, &quit));
        } else {
            quitting.delegate.requestQuit();
        }
        // The send goes out at once; the reload after it runs on the suite's clock.
        QVERIFY(nettest::pumpUntil([&] { return eventPatches(m_server) == 1; }));
        for (int step = 0; step < 60 && quitting.exits == 0; ++step) {
            m_env.clock->advance(250ms);
            nettest::pumpUntil([&] { return quitting.exits > 0; }, 20);
        }
        QCOMPARE(quitting.exits, 1);
        QCOMPARE(patchesAtExit, 1);
        QVERIFY(!model.editQueue().hasUnsentEdits());
    }

    // What is typed in the editor holding the focus is saved before the
    // program ends: the quit ends its edit as the focus moving on would, also
    // while another window has the keys or the window is closed to the tray.
    void quitEndsTheEditInHand_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("active") << u"active"_s;
        QTest::newRow("in the background") << u"background"_s;
        QTest::newRow("closed to the tray") << u"closed"_s;
    }
    void quitEndsTheEditInHand()
    {
        QFETCH(QString, window);
        QWidget top;
        auto* editor = new TolvaLineEdit(u"Title"_s, &top);
        top.show();
        top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        editor->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(editor->hasFocus());
        QSignalSpy ended(editor, &TolvaLineEdit::focusLost);
        QWidget other;
        if (window == u"background"_s) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (window == u"closed"_s) {
            top.hide();
        }
        QCOMPARE(ended.size(), 0); // the edit goes on meanwhile
        QCOMPARE(top.focusWidget(), editor);
        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.requestQuit();
        QCOMPARE(ended.size(), 1);
    }

    // Edits whose outbox can't be written would be lost with the program:
    // the quit tells the user so again, in the failure's own words, in the
    // window's modal as well as its top bar, and waits for them. It ends
    // once the writer has them on disk, or when the user quits again (the
    // quit command, or closing the window where that quits): the user's own
    // quit outlasts its bound. A signal's ends at its bound all the same.
    void unwritableOutboxHoldsTheQuit_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("end");
        const int user = int(AppDelegate::QuitCause::User);
        QTest::newRow("written meanwhile") << user << u"written"_s;
        QTest::newRow("asked again") << user << u"again"_s;
        QTest::newRow("window closed again") << user << u"closed"_s;
        QTest::newRow("the user's bound passes") << user << u"bound"_s;
        QTest::newRow("a signal's bound") << int(AppDelegate::QuitCause::Signal) << u"bound"_s;
    }
    void unwritableOutboxHoldsTheQuit()
    {
        QFETCH(int, cause);
        QFETCH(QString, end);
        CalendarModel model;
        ScriptedQuestions questions;
        const FolderInTheWay inTheWay;
        QString path;
        QString failure;
        unwritableEdit(model, questions, inTheWay, path, failure);
        if (QTest::currentTestFailed())
            return;
        // Something else came since: the quit tells it again.
        model.setError(u"Something else"_s);

        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        if (end == u"closed"_s) {
            quitting.delegate.launchFinished();
            if (!quitting.delegate.quitsOnClose())
                QSKIP("closing the window doesn't quit where a tray icon shows");
        }
        quitting.delegate.requestQuit(AppDelegate::QuitCause(cause));
        QVERIFY(nettest::pumpUntil([&] { return !questions.asked.isEmpty() || quitting.exits > 0; }));
        QCOMPARE(quitting.exits, 0);
        QCOMPARE(model.error(), failure);
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, failure);
        QCOMPARE(questions.asked.first().buttons, QStringList { u"OK"_s });
        if (end == u"written"_s) {
            QVERIFY(inTheWay.clear());
            QVERIFY(nettest::pumpUntil([&] { return quitting.exits > 0; }, 5000));
            QVERIFY(QFile::exists(path));
        } else if (end == u"again"_s) {
            quitting.delegate.requestQuit();
        } else if (end == u"closed"_s) {
            quitting.delegate.windowClosed();
        } else if (cause == int(AppDelegate::QuitCause::User)) {
            m_env.clock->advance(AppDelegate::userQuitBound * 3);
            nettest::pumpUntil([] { return false; }, 100);
            QCOMPARE(quitting.exits, 0);
            QVERIFY(inTheWay.clear());
            QVERIFY(nettest::pumpUntil([&] { return quitting.exits > 0; }, 5000));
            QVERIFY(QFile::exists(path));
        } else {
            m_env.clock->advance(AppDelegate::signalQuitBound);
        }
        QCOMPARE(quitting.exits, 1);
        // Told once.
        QCOMPARE(questions.asked.size(), 1);

        if (!QFile::exists(path))
            QVERIFY(inTheWay.clear());
        QVERIFY(nettest::pumpUntil([&] { return model.editQueue().sendingEdits().isEmpty(); }));
        model.editQueue().changeLists([&] {
            model.editQueue().setQueuedEdits({});
            model.editQueue().setStuckEdits({});
        });
        OutboxWriter::shared().waitForDone();
        QVERIFY(nettest::pumpUntil([&] { return !QFile::exists(path); }, 5000));
        m_server.failAll(std::nullopt);
    }

    // The edits of an account left before the quit (another account on the
    // same server, or another server) wait with the writer while their
    // outbox can't be written: the quit waits for them as for the current
    // account's, and tells why.
    void leftAccountsOutboxHoldsTheQuit_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::newRow("another account") << true;
        QTest::newRow("another server") << false;
    }
    void leftAccountsOutboxHoldsTheQuit()
    {
        QFETCH(bool, sameServer);
        CalendarModel model;
        ScriptedQuestions questions;
        const FolderInTheWay inTheWay;
        QString path;
        QString failure;
        unwritableEdit(model, questions, inTheWay, path, failure);
        if (QTest::currentTestFailed())
            return;
        model.setConnection(sameServer ? Connection { m_server.origin(), u"k2"_s } : connectionTo(m_other));
        QVERIFY(model.editQueue().outboxOnDisk());

        Quitting quitting;
        watch(quitting, m_server);
        quitting.delegate.setModel(&model);
        quitting.delegate.requestQuit();
        QVERIFY(nettest::pumpUntil([&] { return !questions.asked.isEmpty() || quitting.exits > 0; }));
        QCOMPARE(quitting.exits, 0);
        QCOMPARE(questions.asked.first().title, failure);
        QVERIFY(inTheWay.clear());
        QVERIFY(nettest::pumpUntil([&] { return quitting.exits > 0; }, 5000));
        QCOMPARE(quitting.exits, 1);
        // The left account's edit is in its own outbox, for when it is shown again.
        QVERIFY(QFile::exists(path));
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QVERIFY(in.readAll().contains("Unsaved"));
        in.close();
        OutboxWriter::shared().waitForDone();
        QVERIFY(OutboxWriter::shared().unwritten().empty());
        QVERIFY(QFile::remove(path));
        m_server.failAll(std::nullopt);
    }

    // The terminal the program was started from going away asks it to end
    // like SIGTERM does; a launcher that ignores the signal ("nohup") is obeyed.
    void hangupAsksToQuit()
    {
        QuitSignals quitSignals;
        QVERIFY(quitSignals.installed());
        QSignalSpy asked(&quitSignals, &QuitSignals::quitAsked);
        ::raise(SIGHUP);
        QTRY_COMPARE(asked.count(), 1);
    }
    void ignoredHangupStaysIgnored()
    {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction before { };
        ::sigaction(SIGHUP, &ignore, &before);
        {
            QuitSignals quitSignals;
            struct sigaction now { };
            ::sigaction(SIGHUP, nullptr, &now);
            QVERIFY(now.sa_handler == SIG_IGN);
        }
        struct sigaction after { };
        ::sigaction(SIGHUP, nullptr, &after);
        ::sigaction(SIGHUP, &before, nullptr);
        QVERIFY(after.sa_handler == SIG_IGN);
    }

    // The first link or file of each handing-over is passed on, in order;
    // those that come before the model wait for it rather than being
    // dropped; the rest of a handing-over is dropped.
    void opensTheFirstOfEachInOrder()
    {
        AppDelegate delegate;
        QStringList opened;
        connect(
            &delegate, &AppDelegate::linkOpened, this, [&](const QUrl& url) { opened << u"link "_s + url.toString(); });
        connect(&delegate, &AppDelegate::importRequested, this,
            [&](const QUrl& url) { opened << u"import "_s + url.toString(); });

        delegate.open({ QUrl(u"tolva://open/e1"_s), QUrl(u"file:///tmp/a.ics"_s) });
        delegate.open({ QUrl(u"file:///tmp/a.ics"_s) });
        QVERIFY(opened.isEmpty());
        QCOMPARE(delegate.waiting().size(), 2);

        CalendarModel model;
        delegate.setModel(&model);
        delegate.open({ QUrl(u"file:///tmp/b.ics"_s), QUrl(u"webcals://x.example/c"_s) });
        delegate.open({});
        const QStringList expected { u"link tolva://open/e1"_s, u"import file:///tmp/a.ics"_s,
            u"import file:///tmp/b.ics"_s };
        QCOMPARE(opened, expected);
        QVERIFY(delegate.waiting().isEmpty());
    }

    // The poll starts again on any change of the connection; the update
    // checks only when the server differs. Nothing runs while the window is closed.
    void keyedTasks()
    {
        QStringList polls;
        QList<ModelTask> pollTasks;
        QStringList updates;
        ConnectionTasks tasks(
            [&](const std::optional<Connection>& connection, ModelTask task) {
                polls << (connection ? connection->key : u"none"_s);
                pollTasks << task;
            },
            [&](const std::optional<QUrl>& origin) { updates << (origin ? origin->toString() : u"none"_s); });

        const QUrl a(u"https://a.example"_s);
        const QUrl b(u"https://b.example"_s);
        tasks.update(Connection { a, u"k1"_s });
        QVERIFY(polls.isEmpty());
        tasks.start(std::nullopt);
        QCOMPARE(polls, QStringList { u"none"_s });
        QCOMPARE(updates, QStringList { u"none"_s });

        tasks.update(Connection { a, u"k1"_s });
        tasks.update(Connection { a, u"k2"_s });
        tasks.update(Connection { a, u"k2"_s, true });
        tasks.update(Connection { b, u"k2"_s, true });
        QCOMPARE(polls, (QStringList { u"none"_s, u"k1"_s, u"k2"_s, u"k2"_s, u"k2"_s }));
        QCOMPARE(updates, (QStringList { u"none"_s, a.toString(), b.toString() }));
        for (qsizetype i = 0; i + 1 < pollTasks.size(); ++i)
            QVERIFY(pollTasks.at(i).isCancelled());
        QVERIFY(!pollTasks.last().isCancelled());

        tasks.stop();
        QVERIFY(pollTasks.last().isCancelled());
        tasks.update(Connection { a, u"k3"_s });
        QCOMPARE(polls.size(), 5);
        // Shown again: both start again with the connection of that moment.
        tasks.start(Connection { a, u"k3"_s });
        QCOMPARE(polls.last(), u"k3"_s);
        QCOMPARE(updates.last(), a.toString());
    }

    void iconDraws()
    {
        QFile file(u":/tolva/app/tolva.svg"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage image = AppIcon::render(file.readAll(), 64);
        QVERIFY(!image.isNull());
        // The middle of the picture is drawn, a corner outside the rounding is not.
        QVERIFY(qAlpha(image.pixel(32, 40)) > 0);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QVERIFY(AppIcon::render("<svg><rect/></svg>", 16).isNull());
        QVERIFY(AppIcon::render("<svg><path d='M0 0", 16).isNull());
        QVERIFY(!AppIcon::icon().isNull());
    }
};

TOLVA_TEST_MAIN(TestAppDelegate)
#include "tst_AppDelegate.moc"
