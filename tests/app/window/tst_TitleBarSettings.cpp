// The desktop's title-bar settings: the button layout read from GNOME's text,
// the double-click action, and both followed through the settings portal.

#include "TestMain.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/WindowButtonLayout.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Button = WindowButtonLayout::Button;

namespace {

// Checks the title-bar settings in two ways: tables of input go straight through the static
// parsers, and the live object is driven over a real D-Bus daemon started for the run. A fake
// portal answers reads from two fields that the tests rewrite, and change signals go out on that
// same portal connection. The live tests set the environment and portal fields first, then reset
// the settings, then call shared(), and mostly wait for a value that must arrive before checking
// what must not have changed. Environment and portal fields outlive each test, so the order of the
// tests matters.
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalInterface = u"org.freedesktop.portal.Settings"_s;
const QString kWmGroup = u"org.gnome.desktop.wm.preferences"_s;

// Answers the settings portal's Read for the two title-bar settings.
class TitleBarPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // A QVariant rather than a QString, so that unreadableAnswer() can serve a number.
    // followsThePortal() relies on this starting value and must stay ahead of the tests that
    // overwrite it; Qt Test runs slots in the order declared.
    QVariant buttonLayout = u"close,minimize:"_s;
    QString doubleClick = u"minimize"_s;

public Q_SLOTS:
    // Called over D-Bus, so name and signature have to match the portal's method. The value is
    // wrapped in a variant twice, as the portal's Read does: the outer one is the return type, the
    // inner one the value. The change signal carries a single wrapping.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group == kWmGroup && key == u"button-layout"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(buttonLayout)));
        if (group == kWmGroup && key == u"action-double-click-titlebar"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(doubleClick)));
        // Any other setting gets empty text, wrapped once, instead of a D-Bus error.
        return QDBusVariant(QVariant(QString()));
    }
};

// Builds the portal's change signal without sending it. The path and interface are those the fake
// portal answers on; the caller sends it on the "titlebarportal" connection.
QDBusMessage titleBarChange(const QString& group, const QString& key, const QVariant& value)
{
    QDBusMessage changed = QDBusMessage::createSignal(kPortalPath, kPortalInterface, u"SettingChanged"_s);
    // The explicit QDBusVariant makes the third argument a D-Bus variant. Passed bare, a string or
    // number would go out under its own type and the signature would no longer be the signal's two
    // strings and a variant.
    changed << group << key << QVariant::fromValue(QDBusVariant(value));
    return changed;
}

} // namespace

// Lets layouts travel through the test tables. It has to stand outside the anonymous namespace and
// before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(WindowButtonLayout)

class TestTitleBarSettings : public QObject {
    Q_OBJECT

    QProcess m_bus;
    // The user's config folder for the whole run. It holds no kwinrc until followsKwin() writes
    // one, which that test removes again.
    QTemporaryDir m_config;
    TitleBarPortal m_portal;

private Q_SLOTS:
    // A private session bus with the fake portal on it.
    void initTestCase()
    {
        // Keeps the kwinrc of whoever runs the tests out of the results.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // GNOME's key is heard on GNOME's desktops only (see desktops()).
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        // --nofork keeps the daemon as this very child process, so that killing m_bus ends it;
        // --print-address writes the address to its standard output, read below.
        m_bus.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(m_bus.waitForReadyRead(10000));
        // The line ends in a newline, which would otherwise become part of the address.
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Has to be set before anything in the process asks for the session bus: Qt opens that
        // connection once and keeps it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // A named connection of its own, apart from the shared session one, so calls and signals
        // really cross the daemon. Later tests fetch it again by this name.
        QDBusConnection portal = QDBusConnection::connectToBus(QString::fromUtf8(address), u"titlebarportal"_s);
        QVERIFY(portal.isConnected());
        // The object goes up before the service name is claimed, so whoever finds the name also
        // finds something to answer. Read is exported because it is a slot.
        QVERIFY(portal.registerObject(kPortalPath, &m_portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portal.registerService(u"org.freedesktop.portal.Desktop"_s));
    }

    void cleanupTestCase()
    {
        // Lets go of the settings while the bus is still running; the daemon goes last.
        TitleBarSettings::resetForTesting();
        QDBusConnection::disconnectFromBus(u"titlebarportal"_s);
        m_bus.kill();
        // Reaps the daemon, as a QProcess must not be destroyed while its process runs.
        m_bus.waitForFinished();
    }

    // GNOME's text: the leading side before the colon, the trailing after it.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<WindowButtonLayout>("layout");
        const QList<Button> all { Button::Minimise, Button::Zoom, Button::Close };
        QTest::newRow("right (GNOME's own)") << u"appmenu:minimize,maximize,close"_s << WindowButtonLayout { {}, all };
        QTest::newRow("left") << u"close,minimize,maximize:"_s
                              << WindowButtonLayout { { Button::Close, Button::Minimise, Button::Zoom }, {} };
        QTest::newRow("both sides") << u"close:minimize,maximize"_s
                                    << WindowButtonLayout { { Button::Close }, { Button::Minimise, Button::Zoom } };
        QTest::newRow("close only") << u"appmenu:close"_s << WindowButtonLayout { {}, { Button::Close } };
        // Empty text is a valid wish for no buttons, so the result is an empty layout and not the
        // fallback. The same goes for text holding only known pieces that are not buttons, as in
        // the next row.
        QTest::newRow("none") << u""_s << WindowButtonLayout {};
        QTest::newRow("none, only other pieces") << u"icon,appmenu:spacer,menu"_s << WindowButtonLayout {};
        QTest::newRow("no colon is all leading")
            << u"close,maximize"_s << WindowButtonLayout { { Button::Close, Button::Zoom }, {} };
        QTest::newRow("spaces") << u" close , minimize : maximize "_s
                                << WindowButtonLayout { { Button::Close, Button::Minimise }, { Button::Zoom } };
        // One button has one place in the whole layout: the trailing close is dropped because the
        // leading side has it, then the second maximize because of the first.
        QTest::newRow("twice counts once")
            << u"close:close,maximize,maximize"_s << WindowButtonLayout { { Button::Close }, { Button::Zoom } };
        // Only the first colon divides. The trailing side is then the single name
        // "maximize:minimize", which is unknown and dropped, leaving close alone.
        QTest::newRow("a second colon spoils the name")
            << u"close:maximize:minimize"_s << WindowButtonLayout { { Button::Close }, {} };
        QTest::newRow("unknown beside buttons") << u"close,sparkle:"_s << WindowButtonLayout { { Button::Close }, {} };
        // With no colon or comma this is one unknown name. Text in which nothing at all is known
        // gives the fallback, while one known name, as in the row above, is enough to be taken at
        // its word.
        QTest::newRow("junk") << u"close;minimize;maximize"_s << WindowButtonLayout::fallback();
        QTest::newRow("junk, capitals") << u"CLOSE:MAXIMIZE"_s << WindowButtonLayout::fallback();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(WindowButtonLayout, layout);
        QCOMPARE(WindowButtonLayout::parse(text), layout);
    }

    // KWin's letters: I, A and X are the three buttons; its others and the
    // spacer take no place.
    void parseKwin_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<WindowButtonLayout>("layout");
        QTest::newRow("KWin's own") << u"MS"_s << u"HIAX"_s
                                    << WindowButtonLayout { {}, { Button::Minimise, Button::Zoom, Button::Close } };
        QTest::newRow("left, in its order")
            << u"XAI"_s << u""_s << WindowButtonLayout { { Button::Close, Button::Zoom, Button::Minimise }, {} };
        QTest::newRow("both sides") << u"X_"_s << u"N_IA"_s
                                    << WindowButtonLayout { { Button::Close }, { Button::Minimise, Button::Zoom } };
        QTest::newRow("only other buttons") << u"MSH"_s << u"FBLN"_s << WindowButtonLayout {};
        QTest::newRow("none") << u""_s << u""_s << WindowButtonLayout {};
        // The left side is read first and takes X. Of "XAAX" on the right both X are then dropped
        // and the second A too, which leaves Zoom.
        QTest::newRow("twice counts once, the left first")
            << u"X"_s << u"XAAX"_s << WindowButtonLayout { { Button::Close }, { Button::Zoom } };
        QTest::newRow("unknown beside buttons") << u"?X"_s << u"Q"_s << WindowButtonLayout { { Button::Close }, {} };
        // Letters count in upper case only, so none of these is known and the fallback applies.
        QTest::newRow("junk") << u"close"_s << u"minimize"_s << WindowButtonLayout::fallback();
        QTest::newRow("junk, lower case letters") << u""_s << u"iax"_s << WindowButtonLayout::fallback();
    }

    void parseKwin()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(WindowButtonLayout, layout);
        QCOMPARE(WindowButtonLayout::parseKwin(left, right), layout);
    }

    // KWin's files: the two keys of the decoration's group, the user's file
    // over the system's key by key, KWin's defaults where none says.
    void fromKwinrc_data()
    {
        // The files run from the weakest to the strongest: for each key the last file that has it
        // wins.
        QTest::addColumn<QByteArrayList>("files");
        QTest::addColumn<WindowButtonLayout>("layout");
        const QByteArray group = "[org.kde.kdecoration2]\n";
        const WindowButtonLayout kwinDefaults { {}, { Button::Minimise, Button::Zoom, Button::Close } };
        QTest::newRow("no file: KWin's defaults") << QByteArrayList {} << kwinDefaults;
        // A key that is present but empty means no buttons on that side; only a missing key brings
        // KWin's default, as the next row shows.
        QTest::newRow("both keys") << QByteArrayList { group + "ButtonsOnLeft=XIA\nButtonsOnRight=\n" }
                                   << WindowButtonLayout { { Button::Close, Button::Minimise, Button::Zoom }, {} };
        QTest::newRow("one key, the other KWin's")
            << QByteArrayList { group + "ButtonsOnLeft=X\n" }
            << WindowButtonLayout { { Button::Close }, { Button::Minimise, Button::Zoom } };
        // The keys count inside the decoration's group alone, so the X under Windows and the IAX
        // under Plugins are passed over. Spaces around key and value are trimmed, and the left
        // side, never set there, takes KWin's default, which has none of the three buttons.
        QTest::newRow("other groups and keys")
            << QByteArrayList { "# kwinrc\n[Windows]\nButtonsOnLeft=X\n\n[org.kde.kdecoration2]\nlibrary=breeze\n"
                                " ButtonsOnRight = X \n[Plugins]\nButtonsOnRight=IAX\n" }
            << WindowButtonLayout { {}, { Button::Close } };
        // The left X comes from the first file, as the second has no such key; the right A
        // replaces I. The carriage return is not part of the value.
        QTest::newRow("the user's over the system's") << QByteArrayList { group + "ButtonsOnLeft=X\nButtonsOnRight=I\n",
            group + "ButtonsOnRight=A\r\n" } << WindowButtonLayout { { Button::Close }, { Button::Zoom } };
        QTest::newRow("immutable marks") << QByteArrayList { "[org.kde.kdecoration2][$i]\nButtonsOnRight[$i]=X\n" }
                                         << WindowButtonLayout { {}, { Button::Close } };
        QTest::newRow("a translation is not the key")
            << QByteArrayList { group + "ButtonsOnRight[de]=X\n" } << kwinDefaults;
        // The length is given because the text begins with a zero byte, where a plain C string
        // would end.
        QTest::newRow("not a settings file") << QByteArrayList { QByteArray("\0\xff[\n=\n", 6) } << kwinDefaults;
    }

    void fromKwinrc()
    {
        QFETCH(QByteArrayList, files);
        QFETCH(WindowButtonLayout, layout);
        QCOMPARE(WindowButtonLayout::fromKwinrc(files), layout);
    }

    // The room of a side and the buttons' places in it.
    void geometry()
    {
        // An empty side takes no room; otherwise it is 16 plus 30 for each button: 46 for one, 76
        // for two, 106 for three.
        QCOMPARE(WindowButtonLayout::room(0), 0.0);
        QCOMPARE(WindowButtonLayout::room(1), 46.0);
        QCOMPARE(WindowButtonLayout::room(3), 106.0);
        const WindowButtonLayout both = WindowButtonLayout::parse(u"close:minimize,maximize"_s);
        QCOMPARE(both.x(Button::Close, 1000), 11);
        // The trailing side starts at the width less its room, then 11 in: 1000 - 76 + 11 = 935,
        // and the next button stands 30 further on at 965.
        QCOMPARE(both.x(Button::Minimise, 1000), 1000 - 76 + 11);
        QCOMPARE(both.x(Button::Zoom, 1000), 1000 - 76 + 11 + 30);
        // A button the layout lacks is reported as -1.
        QCOMPARE(WindowButtonLayout::parse(u":close"_s).x(Button::Zoom, 1000), -1);
    }

    void doubleClickFrom_data()
    {
        QTest::addColumn<QString>("action");
        // The enum is carried as an int, so it needs no metatype declaration.
        QTest::addColumn<int>("result");
        using Action = TitleBarSettings::DoubleClick;
        QTest::newRow("toggle-maximize") << u"toggle-maximize"_s << int(Action::ToggleMaximised);
        QTest::newRow("horizontally") << u"toggle-maximize-horizontally"_s << int(Action::ToggleMaximised);
        QTest::newRow("minimize") << u"minimize"_s << int(Action::Minimise);
        QTest::newRow("lower") << u"lower"_s << int(Action::Lower);
        QTest::newRow("menu") << u"menu"_s << int(Action::Menu);
        QTest::newRow("none") << u"none"_s << int(Action::None);
        QTest::newRow("shade has no meaning here") << u"toggle-shade"_s << int(Action::ToggleMaximised);
        QTest::newRow("empty") << QString() << int(Action::ToggleMaximised);
    }

    void doubleClickFrom()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        QCOMPARE(int(TitleBarSettings::doubleClickFrom(action)), result);
    }

    // Both answers arrive without blocking and their changes are followed;
    // other groups, keys and answers that are not text change nothing.
    void followsThePortal()
    {
        TitleBarSettings::resetForTesting();
        TitleBarSettings& settings = TitleBarSettings::shared();
        // No event loop has run since shared(), so no answer can have been handled yet: the
        // fallback must show at once.
        QCOMPARE(settings.layout(), WindowButtonLayout::fallback());
        QTRY_COMPARE(settings.layout(), WindowButtonLayout::parse(u"close,minimize:"_s));
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::Minimise);

        // Created only after both first answers are in, so the counts below hold later changes
        // alone.
        QSignalSpy changed(&settings, &TitleBarSettings::changed);
        QDBusConnection bus(u"titlebarportal"_s);
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"button-layout"_s, u":close"_s)));
        QTRY_COMPARE(settings.layout(), WindowButtonLayout::parse(u":close"_s));
        QCOMPARE(changed.size(), 1);
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"action-double-click-titlebar"_s, u"none"_s)));
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::None);

        QVERIFY(bus.send(titleBarChange(u"org.gnome.desktop.interface"_s, u"button-layout"_s, u"close:"_s)));
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"button-layout"_s, 42)));
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"theme"_s, u"Adwaita"_s)));
        // A last change that counts shows the ones before it were heard.
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"action-double-click-titlebar"_s, u"menu"_s)));
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::Menu);
        QCOMPARE(settings.layout(), WindowButtonLayout::parse(u":close"_s));
        // The layout, None and Menu make three; the three ignored signals between them must not
        // have notified.
        QCOMPARE(changed.size(), 3);
    }

    // An answer that is not text keeps the fallback.
    void unreadableAnswer()
    {
        m_portal.buttonLayout = 7;
        m_portal.doubleClick = u"lower"_s;
        TitleBarSettings::resetForTesting();
        TitleBarSettings& settings = TitleBarSettings::shared();
        // The readable answer is the one to wait for, since a layout that stays put gives nothing
        // to wait on.
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::Lower);
        QCOMPARE(settings.layout(), WindowButtonLayout::fallback());
    }

    // On KDE the layout is KWin's, read again when KWin is told to reload;
    // GNOME's key is not heard there, its double click still is.
    void followsKwin()
    {
        QTemporaryDir system;
        QVERIFY(system.isValid());
        qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        // Runs on every way out, also when a failed QVERIFY returns early, so the tests after this
        // one find GNOME and no kwinrc again.
        const auto restore = qScopeGuard([] {
            qputenv("XDG_CURRENT_DESKTOP", "GNOME");
            qunsetenv("XDG_CONFIG_DIRS");
            QFile::remove(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"kwinrc"_s));
        });
        // True only if the whole text was written. The file closes on return, so its content is on
        // disk before the reload signal is sent.
        const auto write = [](const QString& folder, const QByteArray& text) {
            QFile file(QDir(folder).filePath(u"kwinrc"_s));
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
        };
        QVERIFY(write(system.path(), "[org.kde.kdecoration2]\nButtonsOnLeft=XA\nButtonsOnRight=\n"));
        m_portal.buttonLayout = u":close"_s;
        m_portal.doubleClick = u"lower"_s;
        TitleBarSettings::resetForTesting();
        TitleBarSettings& settings = TitleBarSettings::shared();
        // Unlike the portal's answer, the layout from kwinrc is there without waiting. It is
        // compared again once the double click has arrived, to show that the portal's ":close" did
        // not replace it.
        QCOMPARE(settings.layout(), WindowButtonLayout::parseKwin(u"XA", u""));
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::Lower);
        QCOMPARE(settings.layout(), WindowButtonLayout::parseKwin(u"XA", u""));

        QSignalSpy changed(&settings, &TitleBarSettings::changed);
        // Written before the signal, since the reload reads it. M takes no place, so the system
        // file's XA must give way to an empty left side, with Minimise and Close on the right.
        QVERIFY(write(m_config.path(), "[org.kde.kdecoration2]\nButtonsOnLeft=M\nButtonsOnRight=IX\n"));
        QDBusConnection bus(u"titlebarportal"_s);
        QVERIFY(bus.send(QDBusMessage::createSignal(u"/KWin"_s, u"org.kde.KWin"_s, u"reloadConfig"_s)));
        QTRY_COMPARE(settings.layout(), WindowButtonLayout::parseKwin(u"M", u"IX"));
        // Both sides changed, yet one reload notifies once.
        QCOMPARE(changed.size(), 1);
        // GNOME's key changes nothing here; a change that counts shows it was heard.
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"button-layout"_s, u"close:"_s)));
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"action-double-click-titlebar"_s, u"none"_s)));
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::None);
        QCOMPARE(settings.layout(), WindowButtonLayout::parseKwin(u"M", u"IX"));
        TitleBarSettings::resetForTesting();
    }

    // Which desktop's layout the title row follows, by XDG_CURRENT_DESKTOP.
    void desktopFrom_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("desktop");
        using Desktop = TitleBarSettings::Desktop;
        QTest::newRow("GNOME") << u"GNOME"_s << int(Desktop::Gnome);
        QTest::newRow("Ubuntu's GNOME") << u"ubuntu:GNOME"_s << int(Desktop::Gnome);
        QTest::newRow("GNOME Flashback") << u"GNOME-Flashback:GNOME"_s << int(Desktop::Gnome);
        QTest::newRow("GNOME Classic") << u"GNOME-Classic:GNOME"_s << int(Desktop::Gnome);
        // No part of this value says GNOME; Unity is recognised by its own name.
        QTest::newRow("Unity") << u"Unity:Unity7:ubuntu"_s << int(Desktop::Gnome);
        QTest::newRow("Budgie") << u"Budgie:GNOME"_s << int(Desktop::Gnome);
        QTest::newRow("Pantheon") << u"Pantheon"_s << int(Desktop::Gnome);
        QTest::newRow("Cinnamon") << u"X-Cinnamon"_s << int(Desktop::Gnome);
        QTest::newRow("lower case") << u"gnome"_s << int(Desktop::Gnome);
        QTest::newRow("KDE") << u"KDE"_s << int(Desktop::Kde);
        // The first recognised name decides, so KDE wins here, whereas in "ubuntu:GNOME" the
        // unrecognised first part is passed over.
        QTest::newRow("KDE first of two") << u"KDE:GNOME"_s << int(Desktop::Kde);
        QTest::newRow("XFCE") << u"XFCE"_s << int(Desktop::Other);
        QTest::newRow("LXQt") << u"LXQt"_s << int(Desktop::Other);
        QTest::newRow("MATE") << u"MATE"_s << int(Desktop::Other);
        // Names are compared whole between the colons, though without regard to case.
        QTest::newRow("a name inside another") << u"GNOMEish:NotKDE"_s << int(Desktop::Other);
        QTest::newRow("none") << QString() << int(Desktop::Other);
        QTest::newRow("only colons") << u"::"_s << int(Desktop::Other);
    }

    void desktopFrom()
    {
        QFETCH(QString, current);
        QFETCH(int, desktop);
        QCOMPARE(int(TitleBarSettings::desktopFrom(current)), desktop);
    }

    // Off GNOME's family the portal's layout (GNOME's default there) is not
    // taken: the three buttons keep their own order; the double click is heard.
    void otherDesktopsKeepTheButtons_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::newRow("XFCE") << QByteArray("XFCE");
        // Empty stands for the variable not being set at all; the test then unsets it.
        QTest::newRow("none") << QByteArray();
    }

    void otherDesktopsKeepTheButtons()
    {
        QFETCH(QByteArray, current);
        if (current.isEmpty())
            qunsetenv("XDG_CURRENT_DESKTOP");
        else
            qputenv("XDG_CURRENT_DESKTOP", current);
        const auto restore = qScopeGuard([] { qputenv("XDG_CURRENT_DESKTOP", "GNOME"); });
        m_portal.buttonLayout = u"appmenu:close"_s;
        m_portal.doubleClick = u"lower"_s;
        TitleBarSettings::resetForTesting();
        TitleBarSettings& settings = TitleBarSettings::shared();
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::Lower);
        QCOMPARE(settings.layout(), WindowButtonLayout::fallback());
        // Spells the fallback out, so a change to its order fails here even though the comparison
        // above would still hold.
        QCOMPARE(settings.layout().leading, (QList<Button> { Button::Close, Button::Minimise, Button::Zoom }));
        QDBusConnection bus(u"titlebarportal"_s);
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"button-layout"_s, u"close:"_s)));
        QVERIFY(bus.send(titleBarChange(kWmGroup, u"action-double-click-titlebar"_s, u"none"_s)));
        QTRY_COMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::None);
        QCOMPARE(settings.layout(), WindowButtonLayout::fallback());
        TitleBarSettings::resetForTesting();
    }

    // Fixed settings win over the portal until they are lifted.
    void override()
    {
        TitleBarSettings::resetForTesting();
        // Fixed before shared() is called, so the settings start out with these values.
        TitleBarSettings::setOverride(u"close:"_s, u"none"_s);
        TitleBarSettings& settings = TitleBarSettings::shared();
        QVERIFY(
            QDBusConnection(u"titlebarportal"_s).send(titleBarChange(kWmGroup, u"button-layout"_s, u":minimize"_s)));
        // Nothing observable should happen, so there is no value to wait for; the pause gives the
        // signal time to arrive.
        QTest::qWait(50);
        QCOMPARE(settings.layout(), WindowButtonLayout::parse(u"close:"_s));
        QCOMPARE(settings.doubleClick(), TitleBarSettings::DoubleClick::None);
        TitleBarSettings::setOverride(std::nullopt, std::nullopt);
        // Lifting brings back the fallback: the ":minimize" sent in the meantime is not taken up
        // afterwards.
        QCOMPARE(settings.layout(), WindowButtonLayout::fallback());
    }
};

TOLVA_TEST_MAIN(TestTitleBarSettings)
#include "tst_TitleBarSettings.moc"
