// Whether file dialogs are the desktop's chooser or Qt's own: the theme Qt is
// asked for, and the portal's answer over a private session bus.

#include "TestMain.h"
#include "platform/DesktopFileChooser.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kChooserPortal = u"org.freedesktop.portal.Desktop"_s;
const QString kChooserPortalPath = u"/org/freedesktop/portal/desktop"_s;

// The portal's file chooser as far as it is asked here: its version.
class ChooserPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)

public:
    uint version() const { return 3; }
};

// A portal that has other interfaces, but no chooser.
class OtherPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
    Q_PROPERTY(uint version READ version)

public:
    uint version() const { return 1; }
};

} // namespace

class TestDesktopFileChooser : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    QTemporaryDir m_dir;
    ChooserPortal m_chooser;
    OtherPortal m_other;

    QDBusConnection portalBus() const { return QDBusConnection(u"chooser-portal"_s); }
    QDBusConnection appBus() const { return QDBusConnection(u"chooser-app"_s); }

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
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(QDBusConnection::connectToBus(address, u"chooser-portal"_s).isConnected());
        QVERIFY(QDBusConnection::connectToBus(address, u"chooser-app"_s).isConnected());
    }

    void cleanupTestCase()
    {
        DesktopFileChooser::resetForTesting();
        QDBusConnection::disconnectFromBus(u"chooser-portal"_s);
        QDBusConnection::disconnectFromBus(u"chooser-app"_s);
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    void init()
    {
        DesktopFileChooser::resetForTesting();
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }

    void cleanup()
    {
        portalBus().unregisterService(kChooserPortal);
        portalBus().unregisterObject(kChooserPortalPath);
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }

    // The portal's theme unless the user named one; a dialog is the
    // platform's once the portal says it has a chooser, with another theme
    // always.
    void platformDialogs_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("portal");
        QTest::addColumn<bool>("portalTheme");
        QTest::addColumn<bool>("platform");
        QTest::newRow("no theme named, a chooser") << QString() << u"chooser"_s << true << true;
        QTest::newRow("no theme named, no portal") << QString() << u"none"_s << true << false;
        QTest::newRow("no theme named, a portal without a chooser") << QString() << u"other"_s << true << false;
        QTest::newRow("the portal's named, a chooser") << u"xdgdesktopportal"_s << u"chooser"_s << true << true;
        QTest::newRow("the portal's named first, no portal")
            << u"xdgdesktopportal:gtk3"_s << u"none"_s << true << false;
        QTest::newRow("another theme named, no portal") << u"gtk3"_s << u"none"_s << false << true;
    }

    void platformDialogs()
    {
        QFETCH(QString, named);
        QFETCH(QString, portal);
        QFETCH(bool, portalTheme);
        QFETCH(bool, platform);
        if (portal == u"chooser"_s)
            QVERIFY(portalBus().registerObject(kChooserPortalPath, &m_chooser, QDBusConnection::ExportAllProperties));
        else if (portal == u"other"_s)
            QVERIFY(portalBus().registerObject(kChooserPortalPath, &m_other, QDBusConnection::ExportAllProperties));
        if (portal != u"none"_s)
            QVERIFY(portalBus().registerService(kChooserPortal));
        if (!named.isEmpty())
            qputenv("QT_QPA_PLATFORMTHEME", named.toUtf8());

        DesktopFileChooser::preferPortal();
        // Qt reads the theme's name when the application object is made.
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), named.isEmpty() ? u"xdgdesktopportal"_s : named);
        DesktopFileChooser::settle(appBus());
        // Taken back only where this program put it; the user's stays.
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), named);
        QCOMPARE(DesktopFileChooser::portalTheme(), portalTheme);
        if (portalTheme) {
            // Qt's own until the portal has answered.
            QVERIFY(!DesktopFileChooser::platformDialogs());
            QTRY_VERIFY(DesktopFileChooser::portalChooser().has_value());
            QCOMPARE(*DesktopFileChooser::portalChooser(), platform);
        }
        QCOMPARE(DesktopFileChooser::platformDialogs(), platform);
    }

    // Without a session bus, or without asking, the portal's theme draws
    // nothing: Qt's own dialog.
    void withoutBus()
    {
        DesktopFileChooser::preferPortal();
        QVERIFY(!DesktopFileChooser::platformDialogs());
        DesktopFileChooser::settle(QDBusConnection(u"no-such-bus"_s));
        QCOMPARE(DesktopFileChooser::portalChooser(), std::optional<bool>(false));
        QVERIFY(!DesktopFileChooser::platformDialogs());
        // A program that never asked for a theme keeps Qt's choice.
        DesktopFileChooser::resetForTesting();
        QVERIFY(!DesktopFileChooser::portalTheme());
        QVERIFY(DesktopFileChooser::platformDialogs());
    }

    // An answer to an earlier round does not count for a later one.
    void staleAnswer()
    {
        QVERIFY(portalBus().registerObject(kChooserPortalPath, &m_chooser, QDBusConnection::ExportAllProperties));
        QVERIFY(portalBus().registerService(kChooserPortal));
        DesktopFileChooser::preferPortal();
        DesktopFileChooser::settle(appBus());
        DesktopFileChooser::resetForTesting();
        DesktopFileChooser::preferPortal();
        QTest::qWait(200);
        QVERIFY(!DesktopFileChooser::portalChooser());
        QVERIFY(!DesktopFileChooser::platformDialogs());
    }
};

TOLVA_TEST_MAIN(TestDesktopFileChooser)
#include "tst_DesktopFileChooser.moc"
