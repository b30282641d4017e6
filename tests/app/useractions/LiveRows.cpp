// Staying in step with the server: another client's change arriving through
// a live notice, a day link handed over by a second launch, and the window
// while the server is away or out of step with Google.
#include "UserActionsScene.h"

#include "model/live/LiveSection.h"
#include "model/reach/OfflineStartSection.h"
#include "model/reach/ReachSection.h"
#include "net/AdminAPI.h"
#include "platform/WindowActivation.h"

namespace useractions {

namespace liverows {

    const QString kLive = u"/api/v1/admin/live"_s;
    const LaunchToken kLaunch { "launcher-7-host_TIME4242", "wl-activation-1" };
    // What the window was brought forward with, in order.
    QList<LaunchToken> handedTokens;
    const QString kGoogleNote = u"Out of step with Google \u2014 changes are off until it\u2019s re-synced"_s;

    /// Pictures the window dark and light as "live-<name>-dark.png" and "-light.png".
    void picture(Scene& s, const QString& name)
    {
        MainWindow& window = s.window();
        const std::optional<bool> before = ColorScheme::isDark(&window);
        for (const bool dark : { true, false }) {
            ColorScheme::setDark(&window, dark);
            QTest::qWait(350); // the toast has slid in
            const QString fault = keepPicture(window, u"live-"_s + name + (dark ? u"-dark.png"_s : u"-light.png"_s));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        ColorScheme::setDark(&window, before);
    }

    /// Ends the scene server's event streams and answers "live" as a server without one.
    void endStreams(Scene& s)
    {
        s.model().liveUpdates().stopLive(true);
        s.server->onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::error(404, u"Not found."_s));
        s.server->endStreams();
    }

} // namespace liverows

void addLiveRows(const Row& row)
{
    using namespace liverows;

    // Another client renames an event; the server's live notice brings the
    // new title into the open window without a refresh.
    row(
        "another client's change arrives through a live notice",
        [](Scene& s) {
            s.server->onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::stream());
            s.model().liveUpdates().stopLive(true);
            s.model().liveUpdates().startLive();
            QTRY_COMPARE_WITH_TIMEOUT(s.server->streams(), 1, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().liveUpdates().liveConnected(), 5'000);
            // The other client's edit, straight to the server.
            QJsonObject changed = s.demo->eventTitled(u"Focus time"_s);
            QVERIFY(!changed.isEmpty());
            changed.insert(u"title"_s, u"Focus time (moved by Ana)"_s);
            s.server->onAdmin(u"GET"_s, u"sync"_s,
                FakeServer::Reply::json(QJsonDocument(QJsonObject { { u"events"_s, QJsonArray { changed } },
                                                          { u"gone"_s, QJsonArray() }, { u"cursor"_s, 2 } })
                                            .toJson()));
            // The feed has read before, so its answer is news rather than a first cursor.
            if (!s.model().liveUpdates().feedCursor())
                s.model().liveUpdates().setFeedCursor(1);
            s.model().liveUpdates().setFeedOffUntil(std::nullopt);
            QCOMPARE(s.server->notice({ u"events"_s }, u"another-device"_s, u"17"_s), 1);
        },
        [](Scene& s) {
            const auto titled = [&s] {
                for (const CalendarEvent& event : s.model().events())
                    if (event.title == u"Focus time (moved by Ana)"_s)
                        return true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(titled(), 5'000);
            QVERIFY(!s.server->requestsTo(u"/api/v1/admin/sync"_s).isEmpty());
            // No header names this client on the stream's request.
            const QList<FakeServer::Request> streams = s.server->requestsTo(kLive);
            QVERIFY(!streams.isEmpty() && !streams.last().hasHeader("x-ov-client"));
            s.server->onAdmin(u"GET"_s, u"sync"_s, FakeServer::Reply::json(R"({"events":[],"gone":[],"cursor":1})"));
            endStreams(s);
            s.model().refresh();
        });

    // A title typed on the event's card, another program clicked, and another
    // client's rename of that event arriving meanwhile through a live notice:
    // the typed title stays in the card, not the server's, and leaving it
    // back in the window sends it.
    row(
        "a title typed, another program clicked, another client's rename arrives",
        [](Scene& s) {
            s.server->onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::stream());
            s.model().liveUpdates().stopLive(true);
            s.model().liveUpdates().startLive();
            QTRY_COMPARE_WITH_TIMEOUT(s.server->streams(), 1, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().liveUpdates().liveConnected(), 5'000);
            s.clickEvent(u"focus"_s);
            QPointer<QPlainTextEdit> title;
            QTRY_VERIFY_WITH_TIMEOUT(Inspector::shared().panel() && Inspector::shared().panel()->isVisible()
                    && (title = Inspector::shared().panel()->findChild<QPlainTextEdit*>(u"title"_s))
                    && title->isVisible() && title->toPlainText() == u"Focus time"_s,
                5'000);
            s.settle();
            QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, title->viewport()->rect().center());
            QTRY_VERIFY(title && title->hasFocus());
            QTest::keyClick(title, Qt::Key_End);
            QTest::keyClicks(title, u" with Ana"_s);
            s.anotherProgramTakesOver();
            // The other client's rename, straight to the server.
            QJsonObject changed = s.demo->eventTitled(u"Focus time"_s);
            QVERIFY(!changed.isEmpty());
            changed.insert(u"title"_s, u"Focus time (renamed by Ana)"_s);
            s.server->onAdmin(u"GET"_s, u"sync"_s,
                FakeServer::Reply::json(QJsonDocument(QJsonObject { { u"events"_s, QJsonArray { changed } },
                                                          { u"gone"_s, QJsonArray() }, { u"cursor"_s, 2 } })
                                            .toJson()));
            if (!s.model().liveUpdates().feedCursor())
                s.model().liveUpdates().setFeedCursor(1);
            s.model().liveUpdates().setFeedOffUntil(std::nullopt);
            QCOMPARE(s.server->notice({ u"events"_s }, u"another-device"_s, u"18"_s), 1);
            const auto renamed = [&s] {
                for (const CalendarEvent& event : s.model().events())
                    if (event.title == u"Focus time (renamed by Ana)"_s)
                        return true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(renamed(), 5'000);
            s.settle();
            title = Inspector::shared().panel()->findChild<QPlainTextEdit*>(u"title"_s);
            QVERIFY(title);
            s.seen.append(title->toPlainText());
            s.backFromTheOtherProgram();
            QTRY_VERIFY(title && title->hasFocus());
            QTest::keyClick(title, Qt::Key_Tab);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"Focus time with Ana"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->event(u"focus"_s).value(u"title"_s).toString(), u"Focus time with Ana"_s, 10'000);
            // Put back for the other rows.
            s.server->onAdmin(u"GET"_s, u"sync"_s, FakeServer::Reply::json(R"({"events":[],"gone":[],"cursor":1})"));
            endStreams(s);
            auto* title = Inspector::shared().panel()->findChild<QPlainTextEdit*>(u"title"_s);
            QVERIFY(title);
            title->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(title, u"Focus time"_s);
            QTest::keyClick(title, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(s.demo->event(u"focus"_s).value(u"title"_s).toString(), u"Focus time"_s, 10'000);
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().selection(), 5'000);
        });

    // The notifier helper's day link, handed over by a second launch, moves
    // the calendar to that day; the window comes forward with the launcher's
    // tokens of that launch.
    row(
        "a day link from a second launch moves the view",
        [](Scene& s) {
            liverows::handedTokens.clear();
            WindowActivation::setHook([](QWindow*, const LaunchToken& token) { liverows::handedTokens.append(token); });
            const QDateTime noon(s.tuesday.addDays(21), QTime(12, 0));
            s.app->open({ QUrl(u"tolva://day/%1"_s.arg(noon.toSecsSinceEpoch())) }, liverows::kLaunch);
        },
        [](Scene& s) {
            WindowActivation::setHook({});
            QCOMPARE(liverows::handedTokens, QList<LaunchToken> { liverows::kLaunch });
            const QDate target = s.tuesday.addDays(21);
            const auto shown = [&] {
                for (const QDateTime& day : s.model().days())
                    if (day.toLocalTime().date() == target)
                        return true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(shown(), 5'000);
            s.model().go(QDateTime(s.tuesday, QTime(12, 0)));
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), s.monday(), 5'000);
        });

    // The server stops: Refresh finds it gone, an edit only shows the note;
    // when it answers again the watch reloads by itself.
    row(
        "the server stops and comes back",
        [](Scene& s) {
            s.server->failAll(FakeServer::Reply::error(503, u"Down."_s));
            s.app->commands().action(u"Refresh"_s)->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(s.model().reach().offline(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading(), 5'000);
            s.server->clearRequests();
            s.clickEvent(u"focus"_s);
            s.settle();
            s.key(Qt::Key_Delete);
        },
        [](Scene& s) {
            Toast* toast = s.content().toast();
            QTRY_VERIFY_WITH_TIMEOUT(toast->isVisible() && toast->text() == kOfflineNote, 3'000);
            picture(s, u"offline"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().offlineStart().reachRetry(), 5'000);
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));
            s.server->failAll(std::nullopt);
            s.server->clearRequests();
            // The watch asks every 15 s; its answer reloads in full.
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().offlineStart().reachRetry(), 20'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().reach().offline(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(u"/api/v1/admin/overview"_s).isEmpty(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading(), 5'000);
        });

    // Out of step with Google: an edit shows why it can't be made.
    row(
        "an edit while out of step with Google",
        [](Scene& s) {
            // A load still answering after the row before would report Google
            // as fine again: the lapse is set once the model is quiet.
            s.settle();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            const GoogleLapse lapse { u"Google needs a fresh sign-in."_s, std::nullopt };
            ServerReach::shared().google(lapse);
            s.clickEvent(u"focus"_s);
            s.settle();
            s.server->clearRequests();
            ServerReach::shared().google(lapse);
            s.key(Qt::Key_Delete);
        },
        [](Scene& s) {
            Toast* toast = s.content().toast();
            QTRY_VERIFY_WITH_TIMEOUT(toast->isVisible() && toast->text() == kGoogleNote, 3'000);
            picture(s, u"out-of-step"_s);
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));
            ServerReach::shared().google(std::nullopt);
        });
}

} // namespace useractions
