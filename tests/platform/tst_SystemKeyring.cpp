#include "TestMain.h"
#include "net/Connection.h"
#include "net/KeyStore.h"
#include "net/KeysFile.h"
#include "platform/SystemKeyring.h"
#include "shared/AppProfile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

/// The keyring path against a real Secret Service: gnome-keyring's daemon,
/// unlocked with a throwaway password, on a private session bus that this
/// test starts and stops. The user's own bus and keyring are never touched:
/// the daemons' home, data and runtime folders are temporary, and only this
/// process is pointed at the private bus.
class TestSystemKeyring : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QByteArray m_savedBusAddress;
    QString m_service;
    std::shared_ptr<KeysFile> m_file;
    const QUrl m_origin { u"https://cal.example.org"_s };

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The keyring alone, without a keys file to fall back on.
    SystemKeyring keyringOnly() const { return SystemKeyring(m_service, nullptr); }

    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5'000)) {
            process.kill();
            process.waitForFinished(5'000);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString busDaemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        const QString keyringDaemon = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
        if (busDaemon.isEmpty() || keyringDaemon.isEmpty())
            QSKIP("dbus-daemon or gnome-keyring-daemon is not installed (scripts/deps installs both)");
        QVERIFY(m_dir.isValid());
        for (const QString& folder : { u"home"_s, u"data"_s, u"config"_s, u"run"_s })
            QVERIFY(QDir().mkpath(path(folder)));
        QVERIFY(QFile::setPermissions(path(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // A session bus of our own. Whatever it might start on demand starts
        // with the temporary folders below, like the keyring daemon.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, path(u"run"_s));
        environment.remove(u"GNOME_KEYRING_CONTROL"_s);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        m_bus.setProcessEnvironment(environment);
        m_bus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_bus.start(busDaemon,
            { u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s,
                u"--address=unix:dir="_s + m_dir.path() });
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());

        // The keyring daemon, unlocked with a password on its standard input.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        m_keyring.setProcessEnvironment(environment);
        // Gone with this test, even when it crashes.
        m_keyring.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_keyring.start(keyringDaemon, { u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s });
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("throwaway");
        m_keyring.closeWriteChannel();

        const QString probe = u"keyring-probe"_s;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(m_address, probe);
            QVERIFY(bus.isConnected());
            QDeadlineTimer deadline(10'000);
            while (!bus.interface()->isServiceRegistered(u"org.freedesktop.secrets"_s).value()) {
                QVERIFY2(!deadline.hasExpired(), "gnome-keyring-daemon didn't take the Secret Service name");
                QVERIFY2(m_keyring.state() == QProcess::Running, "gnome-keyring-daemon stopped");
                QTest::qWait(50);
            }
        }
        QDBusConnection::disconnectFromBus(probe);

        // This process talks to the private bus only; the application's own
        // folders are temporary too.
        m_savedBusAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("KDE_SESSION_VERSION");
        qputenv("XDG_CONFIG_HOME", path(u"app-config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", path(u"app-data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", path(u"app-cache"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Connection::resetForTesting();

        m_service = u"com.tolva.test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_file = std::make_shared<KeysFile>(path(u"keys"_s));
        QVERIFY(SystemKeyring::available());
    }

    void cleanupTestCase()
    {
        KeyStore::install(nullptr);
        // The keyring's connection to the bus closing would end this process.
        SystemKeyring::shutDown();
        stop(m_keyring);
        stop(m_bus);
        if (!m_savedBusAddress.isNull())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedBusAddress);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void init()
    {
        KeyStore::install(std::make_shared<SystemKeyring>(m_service, m_file));
        keyringOnly().remove(m_origin.toString());
        m_file->remove(m_origin.toString());
    }

    // A saved connection's key lands in the keyring, and not in the keys
    // file; forgetting the server takes it out again.
    void savedKeyLandsInKeyring_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("stored");
        QTest::newRow("admin key") << false << u"admin-key-1"_s;
        QTest::newRow("session key") << true << u"session:cookie-1"_s;
    }

    void savedKeyLandsInKeyring()
    {
        QFETCH(bool, session);
        QFETCH(QString, stored);
        const QString key = session ? stored.mid(int(qstrlen("session:"))) : stored;
        Connection { m_origin, key, session }.save();

        QCOMPARE(keyringOnly().read(m_origin.toString()), std::optional<QString>(stored));
        QVERIFY(!m_file->keys().contains(m_origin.toString()));
        QFile file(m_file->path());
        QVERIFY(!file.exists() || (file.open(QIODevice::ReadOnly) && !file.readAll().contains(key.toUtf8())));
        QCOMPARE(Connection::load(m_origin), std::optional<Connection>(Connection { m_origin, key, session }));

        Connection::forget(m_origin);
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::nullopt);
        QCOMPARE(Connection::load(m_origin), std::nullopt);
    }

    // No key call runs this thread's events while the keyring answers: the
    // blocking forms return before a call posted earlier has run, and the
    // awaited ones end the caller's turn, to resume once the keyring answered.
    void keyCallsRunNoEvents()
    {
        bool ran = false;
        QMetaObject::invokeMethod(
            this, [&] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(keyringOnly().write(m_origin.toString(), u"k"_s));
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::optional<QString>(u"k"_s));
        QVERIFY(!ran);

        QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(m_origin);
        QVERIFY(!loading.isReady());
        QVERIFY(!ran);
        QCOMPARE(QCoro::waitFor(std::move(loading)), std::optional<Connection>(Connection { m_origin, u"k"_s }));
        QVERIFY(ran);

        const Connection replaced { m_origin, u"k2"_s, true };
        QVERIFY(QCoro::waitFor(Connection::storeKey(replaced)));
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::optional<QString>(u"session:k2"_s));
        const std::optional<QUrl> leaving = m_origin;
        QVERIFY(QCoro::waitFor(Connection::forgetLater(leaving)));
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::nullopt);
    }

    // The awaited read moves a key found only in the keys file as the
    // blocking one does.
    void fileKeyMovesWhenAwaited()
    {
        QVERIFY(m_file->write(m_origin.toString(), u"filed-key"_s));
        QCOMPARE(QCoro::waitFor(Connection::loadLater(m_origin)),
            std::optional<Connection>(Connection { m_origin, u"filed-key"_s }));
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::optional<QString>(u"filed-key"_s));
        QVERIFY(!m_file->keys().contains(m_origin.toString()));
    }

    // A key found only in the keys file (saved while no keyring answered)
    // moves into the keyring the first time it is read and leaves the file.
    void fileKeyMovesIntoKeyring()
    {
        QVERIFY(m_file->write(m_origin.toString(), u"filed-key"_s));
        QVERIFY(m_file->keys().contains(m_origin.toString()));
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::nullopt);

        QCOMPARE(Connection::load(m_origin), std::optional<Connection>(Connection { m_origin, u"filed-key"_s }));
        QCOMPARE(keyringOnly().read(m_origin.toString()), std::optional<QString>(u"filed-key"_s));
        QVERIFY(!m_file->keys().contains(m_origin.toString()));

        // Read again, from the keyring now.
        QCOMPARE(Connection::load(m_origin), std::optional<Connection>(Connection { m_origin, u"filed-key"_s }));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSystemKeyring)
#include "tst_SystemKeyring.moc"
