// The application's desktop notifications as the desktop receives them: the
// feed's poll posts a fresh item through the freedesktop centre on a private
// session bus, to a stand-in for the desktop's notification service, and an
// action button pressed there answers on the server.
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/notifications/NotificationsSection.h"

#include "fakeserver/NotificationServer.h"
#include "model/core/ModelTask.h"
#include "model/notifications/DeviceNotifications.h"
#include "model/notifications/NotificationFeed.h"
#include "platform/FakeNotificationService.h"
#include "platform/FreedesktopNotificationCenter.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kBusService = u"org.freedesktop.Notifications"_s;
const QString kBusPath = u"/org/freedesktop/Notifications"_s;

} // namespace

// Runs one private dbus-daemon for the whole suite, with two named connections to it: one plays
// the desktop, the other the application. Calls and signals between them therefore really cross a
// bus.
class TestDeviceNotificationsBus : public ServerModelSuite {
    Q_OBJECT

private:
    // Holds the daemon's socket and the centre's pending.json. Members are destroyed in reverse
    // order, so the process object goes before the directory is removed.
    QTemporaryDir m_busDir;
    QProcess m_daemon;

    // Looks up a connection by name and does not open one. Both lookups give a connected bus only
    // after setUpSuite() has called connectToBus() with the same names.
    static QDBusConnection serviceBus() { return QDBusConnection(u"notification-service"_s); }
    static QDBusConnection appBus() { return QDBusConnection(u"application"_s); }

protected:
    void setUpSuite() override
    {
        ServerModelSuite::setUpSuite();
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/deps installs it)");
        QVERIFY(m_busDir.isValid());
        // --nofork keeps the daemon as this QProcess's own child, so terminate() reaches it. With
        // unix:dir= the daemon picks the socket name itself, so the full address is known only
        // from the line it prints on standard output.
        m_daemon.start(daemon,
            { u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s,
                u"--address=unix:dir="_s + m_busDir.path() });
        QVERIFY(m_daemon.waitForStarted());
        // A started process need not have printed its address yet, so wait for a whole line before
        // reading.
        QTRY_VERIFY(m_daemon.canReadLine());
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(QDBusConnection::connectToBus(address, u"notification-service"_s).isConnected());
        QVERIFY(QDBusConnection::connectToBus(address, u"application"_s).isConnected());
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        NotificationCenter::setCurrent(nullptr);
        QDBusConnection::disconnectFromBus(u"notification-service"_s);
        QDBusConnection::disconnectFromBus(u"application"_s);
        // Qt Test calls cleanupTestCase() even when set-up was skipped or failed, and then the
        // daemon may never have started.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    // A booking request made since the last look reaches the desktop's
    // service with its title, text and buttons; "Approve" pressed there
    // confirms the booking on the server with the saved key.
    void freshNotificationReachesTheDesktop()
    {
        FakeNotificationService service;
        // The object is exported before the name is claimed, so whoever finds the service on the
        // bus also finds the object behind it.
        QVERIFY(serviceBus().registerObject(
            kBusPath, &service, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals));
        QVERIFY(serviceBus().registerService(kBusService));
        FreedesktopNotificationCenter center(appBus(), m_busDir.filePath(u"pending.json"_s));
        NotificationCenter::setCurrent(&center);
        // Also runs when a check below returns early. Declared after the service and the centre,
        // it is destroyed before them, so the global pointer is cleared while the centre still
        // exists.
        const auto uninstall = qScopeGuard([] {
            NotificationCenter::setCurrent(nullptr);
            serviceBus().unregisterService(kBusService);
            serviceBus().unregisterObject(kBusPath);
        });

        const QDateTime created = QDateTime::currentDateTimeUtc().addSecs(-30);
        NotificationServer feed(m_server);
        feed.add(QJsonObject { { u"id"_s, u"n-fresh"_s }, { u"kind"_s, u"booking.requested"_s },
            { u"title"_s, u"Kai Park asks for Room 4"_s }, { u"body"_s, u"Wednesday, 9:30 to 10:30"_s },
            { u"resourceId"_s, u"room4"_s }, { u"bookingId"_s, u"b-kai"_s },
            { u"createdAt"_s, created.toString(Qt::ISODateWithMs) } });
        // Gives the confirmation a successful reply; the last check of this test relies on the
        // answer not failing.
        m_server.onAdmin(u"PATCH"_s, u"resources/room4/bookings/b-kai"_s, FakeServer::Reply::json("{}"));
        const QString origin = m_server.origin().toString();
        // The mark is kept per server origin. It lies 60 seconds back and the item 30 seconds
        // back, so the item is 30 seconds newer than the mark and counts as fresh.
        AppProfile::defaults().set(u"notifiedUpTo."_s + origin, created.addSecs(-60));
        QVERIFY(connectionTo(m_server).save());

        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        DeviceNotifications::shared().start(&model);
        ModelTask poll;
        model.notifications().poll(connectionTo(m_server).unscopedClient(), poll);
        // Declared last, so it runs first: the poll ends while the model, the centre and the bus
        // objects are still there.
        const auto stopPolling = qScopeGuard([&] {
            poll.cancel();
            ModelEnvironment::settle();
        });

        QTRY_COMPARE_WITH_TIMEOUT(service.shown.size(), 1, 10'000);
        const FakeNotificationService::Shown shown = service.shown.first();
        QCOMPARE(shown.summary, u"Kai Park asks for Room 4"_s);
        QCOMPARE(shown.body, u"Wednesday, 9:30 to 10:30"_s);
        QVERIFY(shown.actions.contains(u"approve"_s));
        QVERIFY(shown.actions.contains(u"default"_s));

        // Forgets the requests made by the polling so far, so that the first recorded request to
        // each path below comes from after the button press.
        m_server.clearRequests();
        service.invoke(101, u"approve"_s);
        const QString booking = FakeServer::adminPath(u"resources/room4/bookings/b-kai"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(booking).size(), 1, 10'000);
        const FakeServer::Request answer = m_server.requestsTo(booking).first();
        QCOMPARE(answer.method, u"PATCH"_s);
        QCOMPARE(answer.body, R"({"state":"confirmed"})"_ba);
        QCOMPARE(answer.header("authorization"), "Bearer k1"_ba);
        // Marking the item as read is a request of its own and may arrive after the PATCH, hence
        // the second wait.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server.requestsTo(FakeServer::adminPath(u"notifications/read"_s)).size(), 1, 10'000);
        QCOMPARE(
            QJsonDocument::fromJson(m_server.requestsTo(FakeServer::adminPath(u"notifications/read"_s)).first().body)
                .object()
                .value(u"ids"_s),
            QJsonValue(QJsonArray { u"n-fresh"_s }));
        // Nothing else came up on the desktop: no notice of a failed answer.
        QCOMPARE(service.shown.size(), 1);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestDeviceNotificationsBus)
#include "tst_DeviceNotificationsBus.moc"
