#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/CalendarCommands.h"
#include "app/KeyMonitor.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/ProfileLauncher.h"
#include "app/UndoItems.h"
#include "app/modal/WindowModal.h"
#include "model/undo/UndoSection.h"
#include "platform/WindowActivation.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Answers every question with its first button and remembers it.
class RecordingQuestions : public Questions {
public:
    QStringList asked;
    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString>, std::optional<QString> message, bool,
        QList<ModalButton> buttons) override
    {
        QStringList titles;
        for (const ModalButton& button : buttons)
            titles << button.title;
        asked << title + u": "_s + message.value_or(QString()) + u" ["_s + titles.join(u',') + u']';
        co_return buttons.isEmpty() ? std::nullopt : std::optional<int>(0);
    }
};

UndoStep step(const QString& name)
{
    return UndoStep { name, nullptr };
}

} // namespace

class TestAppShell : public ModelSuite {
    Q_OBJECT

private:
    std::unique_ptr<OVCalendarApp> m_app;
    QLineEdit* m_field = nullptr;
    int m_calendarUndos = 0;
    int m_calendarRedos = 0;

    void setUpTest() override
    {
        m_field = nullptr;
        OVCalendarApp::setContentMaker([this](CalendarModel&, QWidget* parent) {
            auto* content = new QWidget(parent);
            auto* layout = new QVBoxLayout(content);
            m_field = new QLineEdit(content);
            layout->addWidget(m_field);
            return content;
        });
        LaunchOptions options;
        m_app = std::make_unique<OVCalendarApp>(options);
        m_calendarUndos = m_calendarRedos = 0;
        m_app->commands().targets().undo = [this] { ++m_calendarUndos; };
        m_app->commands().targets().redo = [this] { ++m_calendarRedos; };
        m_app->commands().refresh();
        m_app->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->window()));
        m_app->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_app->window()));
    }

private Q_SLOTS:
    void cleanup()
    {
        // The modal lives on the window that goes with the application.
        WindowModal::resetShared();
        m_app.reset();
    }

    void windowIsMain()
    {
        MainWindow& window = m_app->window();
        QCOMPARE(window.objectName(), u"main"_s);
        QCOMPARE(window.windowTitle(), u"Tolva"_s);
        QCOMPARE(MainWindow::find(), &window);
        QCOMPARE(window.minimumSize(), QSize(340, 560));
        QVERIFY(m_field);
        // Closing only hides the window; the process and the model stay
        // (here before the launch has settled whether a tray is there).
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(!m_app->connectionTasks().running());
        m_app->showWindow();
        QVERIFY(window.isVisible());
        QVERIFY(m_app->connectionTasks().running());
    }

    // A launch handed over brings the window forward with its launcher's
    // tokens, even from the taskbar; a window shown for anything else
    // activates as before, without a token left over.
    void handedLaunchActivatesWithItsToken()
    {
        QList<std::pair<QWindow*, LaunchToken>> calls;
        WindowActivation::setHook([&calls](QWindow* window, const LaunchToken& token) {
            calls.append({ window, token });
        });
        const auto restore = qScopeGuard([] { WindowActivation::setHook({}); });
        MainWindow& window = m_app->window();
        window.showMinimized();
        const LaunchToken token { "launcher-9_TIME77", "wl-3" };
        m_app->open({}, token);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().first, window.windowHandle());
        QCOMPARE(calls.first().second, token);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        m_app->open({});
        m_app->showWindow();
        QCOMPARE(calls.size(), 1);
    }

    // A launch handed over with a link, or with nothing, brings the window
    // forward once, with its token: no activation without the token comes
    // first (the platform's activation is the hook here, so the window stays
    // behind the one in front unless activated without the token).
    void handedLinkActivatesOnceWithItsToken_data()
    {
        QTest::addColumn<QList<QUrl>>("items");
        QTest::newRow("a link") << QList<QUrl> { QUrl(u"tolva://day/1767182400"_s) };
        QTest::newRow("nothing") << QList<QUrl> {};
    }
    void handedLinkActivatesOnceWithItsToken()
    {
        QFETCH(QList<QUrl>, items);
        QList<LaunchToken> tokens;
        WindowActivation::setHook([&tokens](QWindow*, const LaunchToken& token) { tokens.append(token); });
        const auto restore = qScopeGuard([] { WindowActivation::setHook({}); });
        MainWindow& window = m_app->window();
        QVERIFY(m_app->delegate().model());
        QWidget front;
        front.resize(200, 200);
        front.show();
        front.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&front));
        QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);

        const LaunchToken token { "launcher-9_TIME78", "wl-4" };
        m_app->open(items, token);
        QCOMPARE(tokens, QList<LaunchToken> { token });
        QVERIFY(m_app->delegate().waiting().isEmpty());
        QTest::qWait(100);
        QCOMPARE(focus.size(), 0);
        QCOMPARE(QGuiApplication::focusWindow(), front.windowHandle());
        QVERIFY(window.isVisible());
    }

    // Where no tray icon can bring the window back (this platform has no
    // tray), closing it quits through the one quit path.
    void closingWithoutATrayQuits()
    {
        MainWindow& window = m_app->window();
        AppDelegate& delegate = m_app->delegate();
        int exits = 0;
        delegate.exitProgram = [&exits] { ++exits; };
        delegate.launchFinished();
        if (delegate.hasTray())
            QSKIP("this platform shows a tray icon");
        QVERIFY(delegate.quitsOnClose());
        window.close();
        QVERIFY(!window.isVisible());
        QTRY_COMPARE(exits, 1);
        QVERIFY(delegate.quitting());
        delegate.exitProgram = nullptr;
    }

    // The first window takes its default size cut to the screen's available
    // area (here the offscreen screen's, smaller than the default 1400 by
    // 900), its frame included, and stands inside it: none of its buttons lies off screen.
    void firstWindowFitsTheScreen()
    {
        MainWindow& window = m_app->window();
        QVERIFY(window.isVisible());
        const QRect area = window.screen()->availableGeometry();
        QVERIFY2(area.width() < 1400 && area.height() < 900, "the screen holds the default size");
        const QRect frame = window.frameGeometry();
        QVERIFY2(area.contains(frame),
            qPrintable(u"%1,%2 %3x%4"_s.arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(window.width() >= area.width() - 8 || window.width() == 1400);
        QVERIFY(window.height() >= area.height() - 8 || window.height() == 900);
    }

    // The key of every command, Ctrl standing for Command; all work with the
    // menus hidden because the window holds them too.
    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("key");
        const auto row
            = [](const char* name, QKeySequence key) { QTest::newRow(name) << QString::fromUtf8(name) << key; };
        row("Settings", QKeySequence(Qt::CTRL | Qt::Key_Comma));
        row("Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
        row("New Event", QKeySequence(Qt::CTRL | Qt::Key_N));
        row("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
        row("Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        row("Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
        row("Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
        row("Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
        row("Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D));
        row("Select All", QKeySequence(Qt::CTRL | Qt::Key_A));
        row("Setup", QKeySequence(Qt::CTRL | Qt::Key_E));
        row("Availability", QKeySequence(Qt::CTRL | Qt::Key_S));
        row("Sidebar", QKeySequence(Qt::CTRL | Qt::Key_1));
        row("Links", QKeySequence(Qt::CTRL | Qt::Key_2));
        row("Bookings", QKeySequence(Qt::CTRL | Qt::Key_3));
        row("Availability Layer", QKeySequence(Qt::CTRL | Qt::Key_4));
        row("Sharing", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        row("Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Equal));
        row("Zoom In (plus)", QKeySequence(Qt::CTRL | Qt::Key_Plus));
        row("Zoom Out", QKeySequence(Qt::CTRL | Qt::Key_Minus));
        row("Reset Zoom", QKeySequence(Qt::CTRL | Qt::Key_0));
        row("Refresh", QKeySequence(Qt::CTRL | Qt::Key_R));
        row("Minimise", QKeySequence(Qt::CTRL | Qt::Key_M));
        row("Full Screen", QKeySequence(Qt::Key_F11));
        row("Menu", QKeySequence(Qt::Key_F10));
    }
    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QKeySequence, key);
        name.remove(u" (plus)"_s);
        QAction* action = name == u"Menu"_s ? nullptr : m_app->commands().action(name);
        if (!action) {
            for (QAction* held : m_app->window().actions())
                if (held->objectName() == name)
                    action = held;
        }
        QVERIFY2(action, qPrintable(name));
        QVERIFY(action->shortcuts().contains(key));
        QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
        QVERIFY(m_app->window().actions().contains(action));
    }

    // Ctrl+S reaches "Availability" by the keyboard, with the menu bar hidden.
    void shortcutByKey()
    {
        QVERIFY(!m_app->window().menuBar()->isVisible() || m_app->window().menuBar()->isNativeMenuBar());
        m_app->window().setFocus();
        QVERIFY(!m_app->model().structureListShown());
        QTest::keyClick(m_app->window().windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_app->model().structureListShown());
        QCOMPARE(m_app->model().hourHeight(), 48.0);
        QTest::keyClick(m_app->window().windowHandle(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(m_app->model().hourHeight(), 48.0 * 1.2);
    }

    void menuTitles()
    {
        QStringList titles;
        for (QAction* menu : m_app->window().menuBar()->actions())
            titles << menu->text();
        QCOMPARE(
            titles, (QStringList { u"Tolva"_s, u"File"_s, u"Edit"_s, u"View"_s, u"Calendar"_s, u"Go"_s, u"Window"_s }));
        CalendarModel& model = m_app->model();
        CalendarCommands& commands = m_app->commands();
        QCOMPARE(commands.action(u"Sidebar"_s)->text(), u"Hide Sidebar"_s);
        QCOMPARE(commands.action(u"Availability Layer"_s)->text(), u"Show Availability Layer"_s);
        model.setSidebarShown(false);
        model.overlay().setOverlayHeld(true);
        ModelEnvironment::settle();
        QCOMPARE(commands.action(u"Sidebar"_s)->text(), u"Show Sidebar"_s);
        QCOMPARE(commands.action(u"Availability Layer"_s)->text(), u"Hide Availability Layer"_s);
        // A day count the menu does not list shows no check mark.
        QVERIFY(commands.action(u"Days 7"_s)->isChecked());
        model.setDayCount(14);
        ModelEnvironment::settle();
        for (int count = 1; count <= CalendarModel::menuDays; ++count)
            QVERIFY(!commands.action(u"Days "_s + QString::number(count))->isChecked());
        commands.action(u"Days 3"_s)->trigger();
        QCOMPARE(model.dayCount(), 3);
    }

    // Without a connection the server-bound items are off and Paste goes to
    // the focused widget; with one, only an open sheet keeps the calendar
    // from pasting.
    void pasteGate()
    {
        CalendarModel& model = m_app->model();
        CalendarCommands& commands = m_app->commands();
        int pastes = 0;
        bool something = true;
        commands.targets().paste = [&] {
            ++pastes;
            return something;
        };
        commands.targets().newEvent = [](const QRectF&) {};
        commands.targets().toggleSharing = [] {};
        commands.refresh();
        QVERIFY(!commands.action(u"New Event"_s)->isEnabled());
        QVERIFY(!commands.action(u"Sharing"_s)->isEnabled());
        QVERIFY(!commands.action(u"Import"_s)->isEnabled());

        m_app->window().setFocus();
        commands.paste();
        QCOMPARE(pastes, 0);

        model.setConnection(Connection { QUrl(u"https://a.example"_s), u"k"_s });
        ModelEnvironment::settle();
        QVERIFY(commands.action(u"New Event"_s)->isEnabled());
        QVERIFY(commands.action(u"Sharing"_s)->isEnabled());
        commands.paste();
        QCOMPARE(pastes, 1);
        model.setSheet(Sheet::Settings);
        commands.paste();
        QCOMPARE(pastes, 1);
        model.setSheet(std::nullopt);
        // Typing: the text field pastes.
        m_field->setFocus();
        QTRY_VERIFY(CalendarCommands::typing());
        QGuiApplication::clipboard()->setText(u"pasted"_s);
        commands.paste();
        QCOMPARE(pastes, 1);
        QCOMPARE(m_field->text(), u"pasted"_s);
        // Nothing to paste in the calendar: the focused widget gets it.
        m_app->window().setFocus();
        something = false;
        commands.paste();
        QCOMPARE(pastes, 2);
    }

    void duplicateWhileTyping()
    {
        int duplicates = 0;
        m_app->commands().targets().duplicateSelection = [&] { ++duplicates; };
        m_app->model().editState().setSelection(
            Selection::draft(ModelEnvironment::start(), ModelEnvironment::start().addSecs(3600), {}));
        m_field->setFocus();
        QTRY_VERIFY(CalendarCommands::typing());
        m_app->commands().duplicate();
        QCOMPARE(duplicates, 0);
        m_app->window().setFocus();
        QTRY_VERIFY(!CalendarCommands::typing());
        m_app->commands().duplicate();
        QCOMPARE(duplicates, 1);
    }

    void undoTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("move") << u"Move"_s << u"Move Event"_s;
        QTest::newRow("paste") << u"Paste"_s << u"Paste Event"_s;
        QTest::newRow("all-day") << u"All-Day"_s << u"All-Day Change"_s;
        QTest::newRow("repeat") << u"Repeat"_s << u"Repeat Change"_s;
        QTest::newRow("other") << u"Colour"_s << u"Colour"_s;
    }
    void undoTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(UndoItems::stepTitle(name), title);
    }

    void undoItems()
    {
        CalendarCommands& commands = m_app->commands();
        QAction* undo = commands.action(u"Undo"_s);
        QAction* redo = commands.action(u"Redo"_s);
        m_app->window().setFocus();
        QTRY_VERIFY(!CalendarCommands::typing());
        commands.refresh();
        QCOMPARE(undo->text(), u"Undo"_s);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        m_app->model().undoHistory().setUndoStack({ step(u"Delete"_s), step(u"Move"_s) });
        m_app->model().undoHistory().setRedoStack({ step(u"All-Day"_s) });
        ModelEnvironment::settle();
        QCOMPARE(undo->text(), u"Undo Move Event"_s);
        QCOMPARE(redo->text(), u"Redo All-Day Change"_s);
        QVERIFY(undo->isEnabled());
        m_app->model().undoHistory().setUndoStack({});
        m_app->model().undoHistory().setRedoStack({});
        ModelEnvironment::settle();
        QVERIFY(!undo->isEnabled());
        // A focused text field enables both, whatever the stacks hold.
        m_field->setFocus();
        QTRY_VERIFY(undo->isEnabled());
        QVERIFY(redo->isEnabled());
    }

    // Ctrl+Z in a focused field: a field with its own history keeps the key
    // (even when it can only redo); one without lets the menu's Undo reach
    // the calendar.
    void fieldUndo_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("calendarUndos");
        QTest::addColumn<int>("calendarRedos");
        QTest::newRow("undo only") << u"undo"_s << false << QString() << 0 << 0;
        QTest::newRow("redo only") << u"redo"_s << false << QString() << 0 << 0;
        QTest::newRow("redo only, shift") << u"redo"_s << true << u"abc"_s << 0 << 0;
        QTest::newRow("none") << u"none"_s << false << u"set"_s << 1 << 0;
        QTest::newRow("none, shift") << u"none"_s << true << u"set"_s << 0 << 1;
    }
    void fieldUndo()
    {
        QFETCH(QString, history);
        QFETCH(bool, shift);
        QFETCH(QString, text);
        QFETCH(int, calendarUndos);
        QFETCH(int, calendarRedos);
        m_field->setFocus();
        QTRY_VERIFY(m_field->hasFocus());
        if (history == u"none"_s) {
            m_field->setText(u"set"_s);
        } else {
            QTest::keyClicks(m_field, u"abc"_s);
            QCOMPARE(m_field->text(), u"abc"_s);
            if (history == u"redo"_s)
                m_field->undo();
        }
        const QString before = m_field->text();
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
        if (shift)
            modifiers |= Qt::ShiftModifier;
        QTest::keyClick(m_app->window().windowHandle(), Qt::Key_Z, modifiers);
        if (history == u"undo"_s)
            QCOMPARE_NE(m_field->text(), before);
        QCOMPARE(m_field->text(), text);
        QCOMPARE(m_calendarUndos, calendarUndos);
        QCOMPARE(m_calendarRedos, calendarRedos);
    }

    // Ctrl held alone shows the shortcuts; a key with it spends the hold
    // until Ctrl is released. The events go to the window as the platform
    // sends them: a modifier's own press without its bit, its release with it.
    void commandHeld()
    {
        CalendarModel& model = m_app->model();
        QWindow* window = m_app->window().windowHandle();
        const auto send = [window](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
            QKeyEvent event(type, key, modifiers);
            QCoreApplication::sendEvent(window, &event);
        };
        const auto press
            = [&](int key, Qt::KeyboardModifiers modifiers = {}) { send(QEvent::KeyPress, key, modifiers); };
        const auto release
            = [&](int key, Qt::KeyboardModifiers modifiers) { send(QEvent::KeyRelease, key, modifiers); };
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        m_app->window().setFocus();
        QTRY_VERIFY(!CalendarCommands::typing());

        press(Qt::Key_Control);
        QVERIFY(model.overlay().commandHeld());
        release(Qt::Key_Control, ctrl);
        QVERIFY(!model.overlay().commandHeld());

        // A key with Ctrl spends the hold, also across another modifier.
        press(Qt::Key_Control);
        press(Qt::Key_Right, ctrl);
        QVERIFY(!model.overlay().commandHeld());
        press(Qt::Key_Shift, ctrl);
        release(Qt::Key_Shift, ctrl | Qt::ShiftModifier);
        QVERIFY(!model.overlay().commandHeld());
        release(Qt::Key_Control, ctrl);
        press(Qt::Key_Control);
        QVERIFY(model.overlay().commandHeld());

        // Ctrl then Shift clears it; releasing Shift sets it again.
        press(Qt::Key_Shift, ctrl);
        QVERIFY(!model.overlay().commandHeld());
        release(Qt::Key_Shift, ctrl | Qt::ShiftModifier);
        QVERIFY(model.overlay().commandHeld());
        // Deactivating the application clears it.
        release(Qt::Key_Control, ctrl);

        // Not while typing.
        m_field->setFocus();
        QTRY_VERIFY(CalendarCommands::typing());
        press(Qt::Key_Control);
        QVERIFY(!model.overlay().commandHeld());
        release(Qt::Key_Control, ctrl);
    }

    // A Shift-click on the canvas while the overlay shows latches it; a
    // click elsewhere does not. A Ctrl-click spends the Ctrl hold.
    void clicks()
    {
        CalendarModel& model = m_app->model();
        QWindow* window = m_app->window().windowHandle();
        QList<QPointF> asked;
        m_app->keys().targets().canvasAt = [&](QWindow* at, const QPointF& point) {
            asked << point;
            return at == window && point.x() > 100;
        };
        model.overlay().setOverlayHeld(true);
        QVERIFY(model.overlay().focusOverlay());
        QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
        QVERIFY(!model.overlay().overlayLatched());
        QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 50));
        QVERIFY(model.overlay().overlayLatched());
        QCOMPARE(asked.size(), 2);
        // Without Shift nothing is asked.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
        QCOMPARE(asked.size(), 2);

        m_app->window().setFocus();
        QTRY_VERIFY(!CalendarCommands::typing());
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &ctrl);
        QVERIFY(model.overlay().commandHeld());
        QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
        QVERIFY(!model.overlay().commandHeld());
        QVERIFY(m_app->keys().spent());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
    }

    // Plain keys reach the model through the monitor and still go on.
    void calendarKeys()
    {
        CalendarModel& model = m_app->model();
        QWindow* window = m_app->window().windowHandle();
        m_app->window().setFocus();
        QTRY_VERIFY(!CalendarCommands::typing());
        // Signed out, the calendar keys go on untouched.
        QTest::keyClick(window, Qt::Key_3);
        QCOMPARE(model.dayCount(), 7);
        model.setConnection(Connection { QUrl(u"https://a.example"_s), u"k"_s });
        QTest::keyClick(window, Qt::Key_3);
        QCOMPARE(model.dayCount(), 3);
        QTest::keyClick(window, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(model.dayCount(), 4);
        QTest::keyClick(window, Qt::Key_M);
        QVERIFY(model.month());
        // Typing in a field: "t" goes to the field.
        m_field->setFocus();
        QTRY_VERIFY(CalendarCommands::typing());
        QTest::keyClick(window, Qt::Key_W, Qt::NoModifier);
        QVERIFY(model.month());
        QCOMPARE(m_field->text(), u"w"_s);
    }

    // Escape in full screen stays in full screen.
    void escapeKeepsFullScreen()
    {
        MainWindow& window = m_app->window();
        m_app->model().setConnection(Connection { QUrl(u"https://a.example"_s), u"k"_s });
        window.showFullScreen();
        QTRY_VERIFY(window.isFullScreen());
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        QVERIFY(window.isFullScreen());
        m_app->commands().action(u"Full Screen"_s)->trigger();
        QTRY_VERIFY(!window.isFullScreen());
    }

    void profileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("blank dropped") << u"Work Calendar"_s << QStringList { u"-profile"_s, u"WorkCalendar"_s };
        QTest::newRow("non-ASCII dropped") << u"B\u00fcro-2"_s << QStringList { u"-profile"_s, u"Bro-2"_s };
        QTest::newRow("cut to 40") << QString(50, u'a') << QStringList { u"-profile"_s, QString(40, u'a') };
        QTest::newRow("nothing left") << u"  !? "_s << QStringList {};
        QTest::newRow("default") << u"DEFAULT"_s << QStringList {};
        QTest::newRow("underscore") << u"a_b"_s << QStringList { u"-profile"_s, u"a_b"_s };
    }
    void profileNames()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, arguments);
        QString program;
        QStringList given;
        ProfileLauncher::setStarter([&](const QString& p, const QStringList& a, QString*) {
            program = p;
            given = a;
            return true;
        });
        RecordingQuestions questions;
        ProfileLauncher::open(typed, &questions);
        ProfileLauncher::setStarter(nullptr);
        QCOMPARE(program, QCoreApplication::applicationFilePath());
        QCOMPARE(given, arguments);
        QVERIFY(questions.asked.isEmpty());
    }

    void profileStartFails()
    {
        ProfileLauncher::setStarter([](const QString&, const QStringList&, QString* error) {
            *error = u"No such program"_s;
            return false;
        });
        RecordingQuestions questions;
        ProfileLauncher::open(u"work"_s, &questions);
        ProfileLauncher::setStarter(nullptr);
        QCOMPARE(questions.asked, QStringList { u"Couldn\u2019t Open the Profile: No such program [OK]"_s });
    }

    // "Open Profile…" asks for the name in the window's modal, its field
    // holding the keys; Open or Return start the profile, Cancel and Escape
    // start nothing.
    void profileModal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("started");
        const QStringList work { u"-profile"_s, u"WorkCalendar"_s };
        QTest::newRow("return") << u"return"_s << work;
        QTest::newRow("open") << u"Open"_s << work;
        QTest::newRow("cancel") << u"Cancel"_s << QStringList {};
        QTest::newRow("escape") << u"escape"_s << QStringList {};
    }
    void profileModal()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, started);
        QStringList given;
        bool starts = false;
        ProfileLauncher::setStarter([&](const QString&, const QStringList& arguments, QString*) {
            starts = true;
            given = arguments;
            return true;
        });
        m_app->commands().action(u"Open Profile"_s)->trigger();
        QTRY_VERIFY(WindowModal::shared().isUp());
        // No dialog window of its own: the question is the window's modal.
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.begin(), tops.end(), [](const QWidget* w) { return w->isVisible(); }), 1);
        QWidget* card = WindowModal::shared().content();
        auto* field = card->findChild<TolvaTextField*>();
        QVERIFY(field);
        QCOMPARE(field->editor()->placeholderText(), u"Profile name"_s);
        QTRY_VERIFY(field->editor()->hasFocus());
        QTest::keyClicks(field->editor(), u"Work Calendar"_s);
        if (how == u"return"_s) {
            QTest::keyClick(field->editor(), Qt::Key_Return);
        } else if (how == u"escape"_s) {
            QTest::keyClick(field->editor(), Qt::Key_Escape);
        } else {
            const QList<TolvaButton*> buttons = card->findChildren<TolvaButton*>();
            const auto button
                = std::find_if(buttons.begin(), buttons.end(), [&](const TolvaButton* b) { return b->text() == how; });
            QVERIFY(button != buttons.end());
            QTest::mouseClick(*button, Qt::LeftButton, {}, (*button)->rect().center());
        }
        QTRY_VERIFY(!WindowModal::shared().isUp());
        // The answer reaches the command from the event loop.
        if (started.isEmpty())
            QTest::qWait(50);
        QTRY_COMPARE(starts, !started.isEmpty());
        ProfileLauncher::setStarter(nullptr);
        QCOMPARE(given, started);
    }

    // The menus open as a popup on F10 where there is no global menu.
    void menuPopup()
    {
        QTest::keyClick(m_app->window().windowHandle(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->actions().size(), 7);
        popup->close();
    }

    // "Create Poll" needs the server: off while offline, back once it answers.
    // Out of step with Google it stays on; the command itself says why it refuses.
    void createPollFollowsOffline()
    {
        CalendarCommands& commands = m_app->commands();
        commands.targets().askPoll = [] {};
        commands.refresh();
        QAction* create = commands.action(u"Create Poll"_s);
        QVERIFY(create->isEnabled());
        ServerReach::shared().unreachable();
        ModelEnvironment::settle();
        QVERIFY(!create->isEnabled());
        ServerReach::shared().answered();
        ModelEnvironment::settle();
        QVERIFY(create->isEnabled());
        ServerReach::shared().google(GoogleLapse { u"Token gone"_s, std::nullopt });
        ModelEnvironment::settle();
        QVERIFY(create->isEnabled());
    }
};

TOLVA_TEST_MAIN(TestAppShell)
#include "tst_AppShell.moc"
