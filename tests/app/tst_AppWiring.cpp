// Every command the application offers reaches what it commands: the menu
// items and key monitor targets of the real application are all set, but for
// the ones whose feature is still to come (one list), and the keys, links and
// clicks wired in the application work through the real main window against
// the demo account of the test server. Runs in real time in a home of its own.

#include "EndToEndSupport.h"
#include "TestMain.h"

#include "app/AppLinks.h"
#include "app/CalendarCommands.h"
#include "app/KeyMonitor.h"
#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/WaitingFeatures.h"
#include "app/modal/WindowModal.h"
#include "app/pages/FullScreenHost.h"
#include "app/pane/CalendarPane.h"
#include "app/panel/CanvasMenu.h"
#include "app/panel/EventPanel.h"
#include "app/signin/ConnectView.h"
#include "app/window/ContentView.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowSheets.h"
#include "base/Clock.h"
#include "canvas/CalendarCanvas.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/notifications/InviteInbox.h"
#include "model/overlay/OverlaySection.h"
#include "model/queue/EditQueueSection.h"
#include "model/undo/UndoSection.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using endtoend::home;

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

int requestsEndingWith(const FakeServer& server, const QString& tail)
{
    const QList<FakeServer::Request>& requests = server.requests();
    return int(std::count_if(
        requests.begin(), requests.end(), [&](const FakeServer::Request& r) { return r.path.endsWith(tail); }));
}

// The selected event's key, or none.
std::optional<QString> selectedEvent(const CalendarModel& model)
{
    const std::optional<Selection> selection = model.editState().selection();
    if (!selection || !std::holds_alternative<Selection::Event>(selection->item))
        return std::nullopt;
    return selection->key;
}

} // namespace

class AppWiringTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { endtoend::useOwnHome(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void everyCommandHasItsTarget();
    void newEventOpensQuickEntry();
    void refreshReadsTheServerAgain();
    void arrowsStepTheSelection();
    void shiftClickLatchesTheOverlay();
    void inviteLinkOpensTheConnectSheet();
    void waitingLinksChangeNothing_data();
    void waitingLinksChangeNothing();
    void dragAreaClickClosesThePageInItsSlide();
    void renameFromTheEventMenu();
    void leavingTheApplicationSendsQueuedEdits();

private:
    ContentView* content() { return qobject_cast<ContentView*>(m_app->window().centralWidget()); }
    CalendarCanvas* canvas();
    /// A loaded timed event of a calendar the account writes.
    std::optional<CalendarEvent> writableEvent(const QString& title);
    /// The keys go to the calendar: the window has them and no field is edited.
    void focusCalendar();

    // Outlives the application: timers of the model may still hold it.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<DemoServer> m_demo;
    std::unique_ptr<OVCalendarApp> m_app;
};

void AppWiringTest::initTestCase()
{
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home().path()));
    maincontent::install();
    m_app = std::make_unique<OVCalendarApp>(LaunchOptions {});
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    m_server->serveCatalogue();
    m_demo = std::make_unique<DemoServer>(*m_server, endtoend::demoDay(m_app->model()));
    endtoend::showWindow(*m_app);
    endtoend::signIn(*content(), m_app->model(), *m_server, *m_demo);
}

void AppWiringTest::init()
{
    // Each case starts from the calendar with nothing selected or open.
    CalendarModel& model = m_app->model();
    WindowModal::shared().hide();
    model.setConnectShown(false);
    model.setSheet(std::nullopt);
    model.editState().setSelection(std::nullopt);
    QTRY_VERIFY(!model.calendarCovered());
    QTRY_VERIFY(!WindowModal::shared().isUp());
}

void AppWiringTest::cleanupTestCase()
{
    m_app.reset();
    m_demo.reset();
    m_server.reset();
    Clock::install(nullptr);
    m_clock.reset();
}

CalendarCanvas* AppWiringTest::canvas()
{
    auto* pane = qobject_cast<CalendarPane*>(content()->calendarPane());
    return pane ? pane->canvas() : nullptr;
}

std::optional<CalendarEvent> AppWiringTest::writableEvent(const QString& title)
{
    for (const CalendarEvent& event : m_app->model().events())
        if (event.title == title && event.ref() && m_app->model().calendars().writable(event.ref()->calendarId))
            return event;
    return std::nullopt;
}

void AppWiringTest::focusCalendar()
{
    m_app->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_app->window()));
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QTRY_VERIFY(!CalendarCommands::typing());
}

// The application made as the program makes it sets every target but the
// waiting ones; their items show disabled.
void AppWiringTest::everyCommandHasItsTarget()
{
    CalendarCommands& commands = m_app->commands();
    QCOMPARE(sorted(commands.targets().unsetItems()), sorted(waiting::menuItems()));
    for (const QString& name : waiting::menuItems()) {
        QAction* item = commands.action(name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY2(!item->isEnabled(), qPrintable(name));
    }
    QCOMPARE(sorted(m_app->keys().targets().unset()), sorted(waiting::keyTargets()));
}

// Ctrl+N opens quick entry: a new draft with its card beside it.
void AppWiringTest::newEventOpensQuickEntry()
{
    CalendarModel& model = m_app->model();
    focusCalendar();
    QVERIFY(m_app->commands().action(u"New Event"_s)->isEnabled());
    QTest::keyClick(m_app->window().windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(model.gridDrafts().drafting());
    // The draft's card shows in the inspector panel.
    QTRY_COMPARE(Inspector::shared().shownKey(), std::optional<QString>(model.editState().selection()->key));
    model.navigation().escape();
    QTRY_VERIFY(!model.gridDrafts().drafting());
}

// Ctrl+R reads the server again, from its caches inward.
void AppWiringTest::refreshReadsTheServerAgain()
{
    focusCalendar();
    const int before = requestsEndingWith(*m_server, u"cache/invalidate"_s);
    QTest::keyClick(m_app->window().windowHandle(), Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(requestsEndingWith(*m_server, u"cache/invalidate"_s), before + 1, 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_app->model().refreshing(), 10'000);
}

// Down and Up step the selection from event to event through the grid.
void AppWiringTest::arrowsStepTheSelection()
{
    CalendarModel& model = m_app->model();
    QVERIFY(canvas() && canvas()->isVisible());
    QTRY_VERIFY(!canvas()->snapshot().events.isEmpty());
    focusCalendar();
    QWindow* window = m_app->window().windowHandle();
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_VERIFY(selectedEvent(model));
    const QString first = *selectedEvent(model);
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_VERIFY(selectedEvent(model) && *selectedEvent(model) != first);
    QTest::keyClick(window, Qt::Key_Up);
    QTRY_COMPARE(selectedEvent(model), std::optional<QString>(first));
}

// A Shift-press into the calendar while the overlay shows latches it (the
// canvas lets go again at the release when the press selected nothing); one
// on the top bar does not.
void AppWiringTest::shiftClickLatchesTheOverlay()
{
    CalendarModel& model = m_app->model();
    MainWindow& window = m_app->window();
    model.overlay().setOverlayHeld(true);
    QVERIFY(model.overlay().focusOverlay());
    QVERIFY(!model.overlay().overlayLatched());
    const QPoint inCanvas = canvas()->mapTo(&window, QPoint(canvas()->width() / 2, canvas()->height() - 30));
    const QWidget* under = window.childAt(inCanvas);
    QVERIFY(under == canvas() || canvas()->isAncestorOf(under));
    const QPoint inTopBar(inCanvas.x(), 20);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, inTopBar);
    QVERIFY(!model.overlay().overlayLatched());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, inTopBar);
    QVERIFY(model.overlay().focusOverlay());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, inCanvas);
    QVERIFY(model.overlay().overlayLatched());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, inCanvas);
    model.overlay().setOverlayLatched(false);
    model.overlay().setOverlayHeld(false);
}

// An invitation link, while connected, opens the sign-in sheet over the
// calendar on the sign-up step with the code filled in.
void AppWiringTest::inviteLinkOpensTheConnectSheet()
{
    CalendarModel& model = m_app->model();
    QUrl link(u"tolva://invite/WELCOME7"_s);
    link.setQuery(u"server="_s + m_server->origin().toString());
    m_app->open({ link });
    QTRY_VERIFY(model.connectShown());
    QTRY_VERIFY(content()->sheets().isUp(ContentView::connectSheet()));
    QWidget* sheet = content()->sheets().content(ContentView::connectSheet());
    QVERIFY(sheet);
    auto* connect = sheet->findChild<ConnectView*>();
    QVERIFY(connect && connect->inSheet());
    QTRY_COMPARE(connect->controller().state().invite, u"WELCOME7"_s);
    QVERIFY(std::holds_alternative<connectstep::SignUp>(connect->controller().state().step));
    QVERIFY(!InviteInbox::shared().pending());
    model.setConnectShown(false);
    QTRY_VERIFY(!content()->sheets().isUp(ContentView::connectSheet()));
}

// The links that don't read (another host, no argument, no number) are
// dropped: nothing on screen changes.
void AppWiringTest::waitingLinksChangeNothing_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("outcome");
    const int ignored = int(applinks::Outcome::Ignored);
    QTest::newRow("day that is no number") << u"tolva://day/tomorrow"_s << ignored;
    QTest::newRow("join without a code") << u"tolva://join/"_s << ignored;
    QTest::newRow("other host") << u"tolva://elsewhere/x"_s << ignored;
    QTest::newRow("invite without a code") << u"tolva://invite/"_s << ignored;
}
void AppWiringTest::waitingLinksChangeNothing()
{
    QFETCH(QString, link);
    QFETCH(int, outcome);
    CalendarModel& model = m_app->model();
    const QDateTime anchor = model.anchor();
    m_app->open({ QUrl(link) });
    QTest::qWait(50);
    QVERIFY(!model.connectShown());
    QVERIFY(!model.calendarCovered());
    QCOMPARE(model.anchor(), anchor);
    QVERIFY(!InviteInbox::shared().pending());
    QCOMPARE(int(applinks::open(model, QUrl(link))), outcome);
}

// A click on a drag area while a page is open closes the page with its slide.
void AppWiringTest::dragAreaClickClosesThePageInItsSlide()
{
    CalendarModel& model = m_app->model();
    model.navigation().toggle(Sheet::Settings);
    QTRY_VERIFY(model.fullScreen());
    QList<bool> slid;
    QObject watcher;
    model.observe(
        &watcher, CalendarModel::Field::Sheet, [&slid] { slid.append(FullScreenHost::pendingSlide().has_value()); });
    const QList<WindowDragArea*> areas = m_app->window().findChildren<WindowDragArea*>();
    const auto area = std::find_if(areas.begin(), areas.end(), [](WindowDragArea* a) { return a->clicks(); });
    QVERIFY(area != areas.end());
    const QPointF at((*area)->width() / 2.0, (*area)->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, (*area)->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(*area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, (*area)->mapToGlobal(at), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(*area, &release);
    QTRY_VERIFY(!model.fullScreen());
    QTRY_COMPARE(slid, QList<bool> { true });
}

// "Rename…" on an event's menu asks for the title in the window's modal and
// renames the event: at once on screen, as one undo step, and on the server.
void AppWiringTest::renameFromTheEventMenu()
{
    CalendarModel& model = m_app->model();
    const std::optional<CalendarEvent> event = writableEvent(u"Design review"_s);
    QVERIFY(event);
    GridItem item;
    item.key = event->key();
    item.source.value = GridItem::Source::Event { *event };
    const std::unique_ptr<QMenu> menu = CanvasMenu::menu(model, CanvasHit { CanvasHit::Item { item, std::nullopt } });
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    const auto rename
        = std::find_if(actions.begin(), actions.end(), [](const QAction* a) { return a->text() == u"Rename\u2026"_s; });
    QVERIFY(rename != actions.end());
    (*rename)->trigger();

    QTRY_VERIFY(WindowModal::shared().isUp());
    auto* field = WindowModal::shared().content()->findChild<TolvaTextField*>();
    QVERIFY(field);
    QCOMPARE(field->text(), u"Design review"_s);
    QTRY_VERIFY(field->editor()->hasFocus());
    // The old title is selected: typing replaces it.
    QTest::keyClicks(field->editor(), u"Design sign-off"_s);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTRY_VERIFY(!WindowModal::shared().isUp());

    const auto renamed = [&] {
        const QList<CalendarEvent> events = model.events();
        return std::any_of(events.begin(), events.end(),
            [&](const CalendarEvent& e) { return e.ref() == event->ref() && e.title == u"Design sign-off"_s; });
    };
    QTRY_VERIFY(renamed());
    QCOMPARE(model.undoHistory().undoStack().last().name, u"Rename"_s);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->event(event->ref()->eventId).value(u"title"_s).toString(), u"Design sign-off"_s, 10'000);
}

// Leaving the application for another sends what waits in the queue without
// waiting for the edit wait (here on a clock that never moves by itself).
void AppWiringTest::leavingTheApplicationSendsQueuedEdits()
{
    CalendarModel& model = m_app->model();
    const std::optional<CalendarEvent> event = writableEvent(u"Lunch with Sam"_s);
    QVERIFY(event);
    m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
    Clock::install(m_clock.get());
    model.gridEdits().rename(*event->ref(), u"Lunch with Alex"_s);
    QTRY_VERIFY(model.editQueue().hasUnsentEdits());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->event(event->ref()->eventId).value(u"title"_s).toString(), u"Lunch with Alex"_s, 10'000);
    QVERIFY(!model.editQueue().hasUnsentEdits());
}

TOLVA_TEST_MAIN(AppWiringTest)
#include "tst_AppWiring.moc"
