#include "TestMain.h"
#include "ui/style/DesktopMotion.h"
#include "ui/style/Motion.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Answers the settings portal's Read for the animation setting.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool enableAnimations = true;

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group == u"org.gnome.desktop.interface"_s && key == u"enable-animations"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(enableAnimations)));
        return QDBusVariant(QVariant(QString()));
    }
};

} // namespace

class TestDesktopMotion : public QObject {
    Q_OBJECT

    QProcess m_bus;
    QTemporaryDir m_config;
    FakePortal m_portal;

private Q_SLOTS:
    // A private session bus, and no desktop files that could decide first.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_bus.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDBusConnection portal = QDBusConnection::connectToBus(QString::fromUtf8(address), u"portal"_s);
        QVERIFY(portal.isConnected());
        QVERIFY(
            portal.registerObject(u"/org/freedesktop/portal/desktop"_s, &m_portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portal.registerService(u"org.freedesktop.portal.Desktop"_s));
        Motion::setReducedOverride(std::nullopt);
    }

    void cleanupTestCase()
    {
        // The portal object goes with the suite, after the connection: no
        // call for it may still wait in the queue when the connection is
        // gone (its events would reach into it as they are dropped).
        QDBusConnection(u"portal"_s).unregisterObject(u"/org/freedesktop/portal/desktop"_s);
        QCoreApplication::sendPostedEvents(&m_portal);
        QCoreApplication::removePostedEvents(&m_portal);
        QDBusConnection::disconnectFromBus(u"portal"_s);
        m_bus.kill();
        m_bus.waitForFinished();
    }

    // The portal's answer arrives without blocking, and its changes are followed.
    void followsThePortal()
    {
        m_portal.enableAnimations = false;
        DesktopMotion::resetForTesting();
        QTRY_VERIFY(Motion::reduced());
        QCOMPARE(Motion::pressScale(), 1.0);

        QDBusMessage changed = QDBusMessage::createSignal(
            u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
        changed << u"org.gnome.desktop.interface"_s << u"enable-animations"_s
                << QVariant::fromValue(QDBusVariant(true));
        QVERIFY(QDBusConnection(u"portal"_s).send(changed));
        QTRY_VERIFY(!Motion::reduced());

        // Other settings change nothing.
        QDBusMessage other = QDBusMessage::createSignal(
            u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
        other << u"org.gnome.desktop.interface"_s << u"font-name"_s << QVariant::fromValue(QDBusVariant(false));
        QVERIFY(QDBusConnection(u"portal"_s).send(other));
        QTest::qWait(0);
        QVERIFY(!Motion::reduced());
    }

    // A portal that enables animations leaves motion full.
    void fullMotion()
    {
        m_portal.enableAnimations = true;
        DesktopMotion::resetForTesting();
        DesktopMotion::shared();
        QTest::qWait(0);
        QVERIFY(!Motion::reduced());
    }
};

TOLVA_TEST_MAIN(TestDesktopMotion)
#include "tst_DesktopMotion.moc"
