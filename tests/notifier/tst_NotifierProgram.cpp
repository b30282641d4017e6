// The notifier program as it runs at login: on a private session bus with a
// stand-in for the desktop's notification service, against the test server.
#include "FakeNotificationService.h"
#include "TestMain.h"
#include "base/Defaults.h"
#include "fakeserver/FakeServer.h"
#include "net/KeysFile.h"
#include "platform/NotifierBus.h"
#include "platform/NotifierControl.h"
#include "shared/AppProfile.h"
#include "shared/TolvaNotify.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

// The arguments of a desktop entry's Exec line, as a launcher reads them: the
// value's escapes first, then double-quoted arguments in which a backslash
// takes the next character literally, and "%%" for a percent sign.
QStringList programExecArguments(const QString& value)
{
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            line += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            line += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == u'\\' && i + 1 < line.size()) {
            current += line[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            started = true;
        } else if (c == u'%' && i + 1 < line.size() && line[i + 1] == u'%') {
            current += u'%';
            ++i;
            started = true;
        } else if (!quoted && c.isSpace()) {
            if (started)
                arguments.append(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments.append(current);
    return arguments;
}

// The value of the Exec key of the entry at `path`.
QString programExecValue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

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
        helper.set(SavedState::key(SavedState::Setting::NotifiedUpTo, Account::of(QUrl(origin), u"k3y"_s, app)),
            QDateTime::currentDateTimeUtc().addSecs(-3600));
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
        m_environment.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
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
        // The link names the server and the account the notification was posted for.
        const QByteArray whose = "?server=" + QUrl::toPercentEncoding(m_server.origin().toString())
            + "&account=" + QUrl::toPercentEncoding(Account::keyIdentity(u"k3y"_s));
        QCOMPARE(opened.readAll().trimmed(), "tolva://notification/n1" + whose);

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
    // Its help speaks the desktop's words and writes the options in the one
    // form its manual page and Tolva's help use; "-help" and "-h" answer too.
    void helpText_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << u"--help"_s;
        QTest::newRow("-help") << u"-help"_s;
        QTest::newRow("-h") << u"-h"_s;
    }

    void helpText()
    {
        QFETCH(QString, option);
        QProcess helper;
        helper.setProcessEnvironment(m_environment);
        helper.start(m_program, { option });
        QVERIFY(helper.waitForFinished(10'000));
        QCOMPARE(helper.exitCode(), 0);
        const QString text = QString::fromUtf8(helper.readAllStandardOutput());
        QVERIFY2(text.startsWith(u"Usage: tolva-notifier [-profile <name>]\n"_s), qPrintable(text));
        QVERIFY2(text.contains(u"\n  -profile <name>   "_s), qPrintable(text));
        QVERIFY2(!text.contains(u"--profile"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"login item"_s, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(text.contains(u"autostart"_s), qPrintable(text));
    }

    // Asked to quit as soon as it holds its name, while it still starts, the
    // helper quits all the same.
    void quitWhileStarting()
    {
        const QString name = NotifierBus::serviceName();
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        QVERIFY(!bus->isServiceRegistered(name).value());
        QProcess helper;
        startHelper(helper);
        QVERIFY(QTest::qWaitFor([&] { return bus->isServiceRegistered(name).value(); }, 10'000));
        NotifierBus::askToQuit();
        const bool quit = helper.waitForFinished(10'000);
        if (!quit)
            stop(helper);
        QVERIFY(quit);
        QCOMPARE(helper.exitCode(), 0);
    }

    // Switched on, the application writes the login entry and starts the
    // helper at once; the entry's command, run as the session runs it at
    // login, shows a fresh booking request; switched off, the entry goes
    // and the running helper quits.
    void loginEntryRunsTheHelper()
    {
        // The helper lies beside the running program, as beside Tolva.
        const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(u"tolva-notifier"_s);
        QFile::remove(beside);
        QVERIFY(QFile::copy(QStringLiteral(TOLVA_NOTIFIER_PROGRAM), beside));
        const auto removeCopy = qScopeGuard([&] { QFile::remove(beside); });
        // This process is the session: its folders are the suite's.
        const QByteArray saved[] = { qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("HOME") };
        const bool had[] = { qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qEnvironmentVariableIsSet("XDG_DATA_HOME"),
            qEnvironmentVariableIsSet("HOME") };
        const char* names[] = { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME" };
        const auto restore = qScopeGuard([&] {
            for (int i = 0; i < 3; ++i) {
                if (had[i])
                    qputenv(names[i], saved[i]);
                else
                    qunsetenv(names[i]);
            }
        });
        qputenv("XDG_CONFIG_HOME", path(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", path(u"data"_s).toUtf8());
        qputenv("HOME", m_dir.path().toUtf8());

        const QString entry = path(u"config/autostart/"_s + AppProfile::appBundleId() + u".notifier.desktop"_s);
        const QString name = NotifierBus::serviceName();
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        QVERIFY(!bus->isServiceRegistered(name).value());
        const QString feedPath = u"/api/v1/admin/notifications"_s;
        const qsizetype feedReads = m_server.requestsTo(feedPath).size();
        NotifierControl::set(true);
        QVERIFY(QFile::exists(entry));
        QVERIFY(NotifierControl::on());

        // The helper started at once holds its name; asked to, it leaves
        // again, so that the entry's command starts the only one.
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(name).value(), 10'000);
        const uint started = bus->servicePid(name).value();
        QVERIFY(started > 0);
        // It reads the saved server's feed.
        const bool reading = QTest::qWaitFor([&] { return m_server.requestsTo(feedPath).size() > feedReads; }, 20'000);
        if (!reading)
            ::kill(pid_t(started), SIGKILL);
        QVERIFY(reading);
        NotifierBus::askToQuit();
        const bool left = QTest::qWaitFor([&] { return !bus->isServiceRegistered(name).value(); }, 10'000);
        if (!left)
            ::kill(pid_t(started), SIGKILL);
        QVERIFY(left);

        const QString exec = programExecValue(entry);
        const QStringList command = programExecArguments(exec);
        QCOMPARE(command, QStringList { beside });

        // A request made since the helper last looked.
        const QJsonObject fresh { { u"id"_s, u"n2"_s }, { u"kind"_s, u"booking.requested"_s },
            { u"title"_s, u"Bo asks for the Studio"_s }, { u"body"_s, u"Friday, 14:00 to 15:00"_s },
            { u"resourceId"_s, u"r1"_s }, { u"bookingId"_s, u"b8"_s },
            { u"createdAt"_s, QDateTime::currentDateTimeUtc().addSecs(-5).toString(Qt::ISODateWithMs) } };
        const QJsonObject feed { { u"notifications"_s, QJsonArray { fresh } } };
        m_server.onAdmin(
            u"GET"_s, u"notifications"_s, FakeServer::Reply::json(QJsonDocument(feed).toJson(QJsonDocument::Compact)));
        const qsizetype before = m_service.shown.size();

        QProcess helper;
        helper.setProcessEnvironment(m_environment);
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(command.first(), command.mid(1));
        QVERIFY(helper.waitForStarted());
        const bool shown = QTest::qWaitFor(
            [&] {
                return std::any_of(m_service.shown.cbegin() + before, m_service.shown.cend(),
                    [](const FakeNotificationService::Shown& s) { return s.summary == u"Bo asks for the Studio"_s; });
            },
            20'000);
        if (!shown)
            stop(helper);
        QVERIFY(shown);
        QCOMPARE(m_service.shown.last().body, u"Friday, 14:00 to 15:00"_s);
        // The helper's notifications are the application's on the desktop.
        QCOMPARE(m_service.shown.last().hints.value(u"desktop-entry"_s), QVariant(u"org.tolva.calendar"_s));
        QCOMPARE(m_service.shown.last().icon, u"tolva"_s);
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(name).value(), 10'000);
        QCOMPARE(bus->servicePid(name).value(), uint(helper.processId()));

        NotifierControl::set(false);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!NotifierControl::on());
        const bool quit = helper.waitForFinished(10'000);
        if (!quit)
            stop(helper);
        QVERIFY(quit);
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNotifierProgram)
#include "tst_NotifierProgram.moc"
