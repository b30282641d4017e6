// The notifier program as it runs at login: on a private session bus with a
// stand-in for the desktop's notification service, against the test server.
#include "FakeNotificationService.h"
#include "base/Defaults.h"
#include "fakeserver/FakeServer.h"
#include "net/KeysFile.h"
#include "platform/NotifierBus.h"
#include "shared/TolvaNotify.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

} // namespace

class TestNotifierProgram : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    FakeServer m_server;
    FakeNotificationService m_service;
    QString m_program;
    QProcessEnvironment m_environment;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void startHelper(QProcess& helper)
    {
        helper.setProcessEnvironment(m_environment);
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(m_program, {});
        QVERIFY(helper.waitForStarted());
    }

    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/deps installs it)");
        QVERIFY(m_dir.isValid());
        m_daemon.start(daemon,
            { u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s,
                u"--address=unix:dir="_s + m_dir.path() });
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // This process's own session bus is the private one too.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject(
            kPath, &m_service, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals));
        QVERIFY(bus.registerService(kService));

        // The program runs from a folder of its own, beside a stand-in for
        // the application that writes down the link it was given.
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
        m_program = path(u"bin/tolva-notifier"_s);
        QVERIFY(QFile::copy(QStringLiteral(TOLVA_NOTIFIER_PROGRAM), m_program));
        QFile stub(path(u"bin/tolva"_s));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened.txt\"\n");
        stub.close();
        QVERIFY(stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner));

        // The application's saved connection and the helper's mark of what
        // was shown an hour ago, where both programs keep them.
        QVERIFY(m_server.start());
        const QString origin = m_server.origin().toString();
        const QString config = path(u"config/Tolva"_s);
        const QString data = path(u"data/Tolva"_s);
        QVERIFY(QDir().mkpath(config));
        Defaults app = Defaults::atPath(config + u"/org.tolva.calendar.conf"_s);
        app.set(u"serverURL"_s, origin);
        app.sync();
        Defaults helper = Defaults::atPath(config + u"/org.tolva.calendar.notifier.conf"_s);
        helper.set(TolvaNotify::shownKey(origin), QDateTime::currentDateTimeUtc().addSecs(-3600));
        helper.sync();
        QVERIFY(KeysFile(data).write(origin, u"k3y"_s));

        const QJsonObject item { { u"id"_s, u"n1"_s }, { u"kind"_s, u"booking.requested"_s },
            { u"title"_s, u"Ann asks for Room 4"_s }, { u"resourceId"_s, u"r1"_s }, { u"bookingId"_s, u"b7"_s },
            { u"createdAt"_s, QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs) } };
        const QJsonObject feed { { u"notifications"_s, QJsonArray { item } } };
        m_server.onAdmin(
            u"GET"_s, u"notifications"_s, FakeServer::Reply::json(QJsonDocument(feed).toJson(QJsonDocument::Compact)));
        m_server.onAdmin(u"GET"_s, u"week-events"_s, FakeServer::Reply::json(R"({"events":[]})"_ba));
        m_server.onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::hang());
        m_server.onAdmin(u"PATCH"_s, u"resources/r1/bookings/b7"_s, FakeServer::Reply::json("{}"));
        m_server.onAdmin(u"POST"_s, u"notifications/read"_s, FakeServer::Reply::json("{}"));

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        m_environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        m_environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        m_environment.insert(u"HOME"_s, m_dir.path());
    }

    void cleanupTestCase()
    {
        QDBusConnection::sessionBus().unregisterService(kService);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    // A fresh booking request shows; "Approve" reaches the server with the
    // read mark; a click starts the application with the item's link; a
    // second helper leaves; asked to quit, the helper quits.
    void runsAtLogin()
    {
        QProcess helper;
        startHelper(helper);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.shown.size(), 1, 20'000);
        QCOMPARE(m_service.shown.first().summary, u"Ann asks for Room 4"_s);
        QVERIFY(m_service.shown.first().actions.contains(u"approve"_s));
        const uint id = 101;

        m_service.invoke(id, u"approve"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(u"/api/v1/admin/notifications/read"_s).size(), 1, 10'000);
        const QList<FakeServer::Request> patches = m_server.requestsTo(u"/api/v1/admin/resources/r1/bookings/b7"_s);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().body, R"({"state":"confirmed"})"_ba);
        QCOMPARE(patches.first().header("authorization"), "Bearer k3y"_ba);

        m_service.invoke(id, u"default"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(u"bin/opened.txt"_s)), 10'000);
        QFile opened(path(u"bin/opened.txt"_s));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll().trimmed(), "tolva://notification/n1"_ba);

        QProcess second;
        startHelper(second);
        QVERIFY(second.waitForFinished(10'000));
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(helper.state(), QProcess::Running);

        NotifierBus::askToQuit();
        const bool quit = helper.waitForFinished(10'000);
        if (!quit)
            stop(helper);
        QVERIFY(quit);
        QCOMPARE(helper.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNotifierProgram)
#include "tst_NotifierProgram.moc"
