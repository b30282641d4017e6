#include "app/OVCalendarApp.h"

#include "app/AppLinks.h"
#include "app/editor/AvailabilityModals.h"
#include "app/import/Imports.h"
#include "app/panel/EventPanel.h"
#include "app/people/PeopleView.h"
#include "app/poll/PollSettings.h"
#include "app/update/AppUpdater.h"
#include "app/window/ContentView.h"
#include "canvas/CalendarCanvas.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/core/ServerScope.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/live/LiveSection.h"
#include "model/notifications/DeviceNotifications.h"
#include "model/notifications/NotificationsSection.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/OfflineStartSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/AppProfile.h"
#include "ui/controls/PlainLabels.h"
#include "ui/controls/PlainToolTips.h"
#include "ui/controls/TolvaPopover.h"

#include <QApplication>
#include <QWidget>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

OVCalendarApp::ContentMaker& contentMaker()
{
    static OVCalendarApp::ContentMaker maker;
    return maker;
}

std::vector<OVCalendarApp::WindowHook>& windowHooks()
{
    static std::vector<OVCalendarApp::WindowHook> hooks;
    return hooks;
}

// The calendar canvas under a point of `window`'s own platform window, if any.
CalendarCanvas* canvasAt(QWidget* window, QWindow* handle, const QPointF& at)
{
    if (!window || window->windowHandle() != handle)
        return nullptr;
    for (QWidget* w = window->childAt(at.toPoint()); w; w = w->parentWidget())
        if (auto* canvas = qobject_cast<CalendarCanvas*>(w))
            return canvas;
    return nullptr;
}

// Menus and popovers show a server's things and act on them: when the
// window leaves that server, every one still open closes, so none of its
// items can act on the next server.
void closeServerPopups()
{
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    TolvaPopover::dismissAll();
}

} // namespace

OVCalendarApp::OVCalendarApp(const LaunchOptions& options, QObject* parent)
    : QObject(parent)
    , m_model(std::make_unique<CalendarModel>())
    , m_window(std::make_unique<MainWindow>())
    , m_connectionTasks(
          // The notification feed is polled per connection while the window is open.
          [this](const std::optional<Connection>& connection, ModelTask task) {
              m_model->notifications().pollConnection(connection, std::move(task));
          },
          [](const std::optional<QUrl>& origin) { AppUpdater::shared().start(origin); })
{
    // Names and messages from outside reach labels and tooltips: shown as
    // text only.
    PlainLabels::install();
    PlainToolTips::install();
    m_window->setWindowTitle(MainWindow::title(options.profile));
    m_delegate.setWindow(m_window.get());
    // An installed update ends the program through the one quit path, which
    // may wait for unsent edits; past that bound the update gives up.
    AppUpdater::Environment& updates = AppUpdater::shared().environment();
    updates.requestQuit = [delegate = QPointer<AppDelegate>(&m_delegate)] {
        if (delegate)
            delegate->requestQuit(AppDelegate::QuitCause::User);
    };
    updates.quitBound = AppDelegate::userQuitBound + std::chrono::seconds(5);
    // The window's content asks the model's questions (in its in-window prompt).
    m_commands = std::make_unique<CalendarCommands>(*m_model, m_delegate, *m_window);
    // The calendar's own Copy, Paste, Duplicate, Undo and Redo.
    CalendarCommands::Targets& targets = m_commands->targets();
    targets.copySelection = [this] { return m_model->gridEdits().copySelection(); };
    targets.paste = [this] { return m_model->gridEdits().paste(); };
    targets.duplicateSelection = [this] { m_model->gridEdits().duplicateSelection(); };
    targets.undo = [this] { m_model->undoHistory().undo(); };
    targets.redo = [this] { m_model->undoHistory().redo(); };
    // New Event opens quick entry: a draft with its card beside the middle of the window.
    targets.newEvent = [this](const QRectF& at) { m_model->gridDrafts().newEvent(at); };
    targets.refresh = [this] { m_model->refresh(); };
    // Setup opens the editor on the last edited availability, or closes it.
    targets.toggleEdit = [this] { m_model->editState().toggleEdit(); };
    // Create Poll asks for the new poll's name and length first, in the window's modal.
    m_model->polls().setNewPollQuestion(new NewPollModal::Question(*m_model));
    m_model->structureCommands().setAvailabilityDialogs(new AvailabilityModals(*m_model));
    targets.askPoll = [this] { m_model->polls().askPoll(); };
    // New Workspace and New Resource ask the workspace store for their forms;
    // the window's content shows them.
    targets.newWorkspace = [this] { m_model->workspaces().setFlow(WorkspaceStore::Flow::newWorkspace()); };
    targets.newResource = [this] { m_model->workspaces().setFlow(WorkspaceStore::Flow::newResource(std::nullopt)); };
    // Sharing shows or hides the people panel in the main window.
    targets.toggleSharing = [this] { PeopleWindow::shared().toggle(*m_model); };
    // Notifications opens or closes the notification list, at the bell or the top bar.
    targets.toggleNotifications = [this] {
        NotificationFeed& feed = m_model->notifications();
        feed.setShown(!feed.shown());
    };
    // A people or group notification opens the sharing panel.
    m_model->notifications().setSharingShower([this] { PeopleWindow::shared().show(*m_model); });
    // Coming to the front reads the notifications again while the window's
    // content is up; not on the activation that comes with the start (the
    // first, within a minute of the content's appearing), as the poll has
    // just read them.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        const bool startActivation
            = !std::exchange(m_seenActive, true) && m_contentShown.isValid() && m_contentShown.elapsed() < 60'000;
        if (m_connectionTasks.running() && !startActivation)
            m_model->notifications().load(false);
    });
    // A sheet is an overlay of the window's content, or a modal widget.
    KeyMonitor::setSheetQuery(
        [](QWindow* window) { return ContentView::coveredAt(window) || QApplication::activeModalWidget() != nullptr; });

    connect(m_window.get(), &MainWindow::contentAppeared, this, &OVCalendarApp::contentAppeared);
    connect(m_window.get(), &MainWindow::contentClosed, this, [this] {
        m_connectionTasks.stop();
        m_delegate.windowClosed();
    });
    // No occlusion report here: a hidden or minimised window counts as covered.
    connect(m_window.get(), &MainWindow::onScreenChanged, this, [this](bool onScreen) {
        if (onScreen)
            m_model->liveUpdates().startLive();
        else
            m_model->liveUpdates().stopLive(false);
    });
    m_model->scope().whenEnded(closeServerPopups);
    m_model->observe(this, CalendarModel::Field::Connection, [this] {
        m_connectionTasks.update(m_model->connection());
        m_model->scope().whenEnded(closeServerPopups);
    });
    // Delete and Backspace over the calendar delete what is selected.
    m_keys.targets().deleteSelection = [this] { m_model->gridEdits().deleteSelection(); };
    // The inspector panel: typing into a new draft, and clicks on the calendar ending a field's editing.
    m_keys.targets().inspectorTakesTyping
        = [this] { return Inspector::shared().pinned() && m_model->gridDrafts().drafting(); };
    m_keys.targets().passTyping = [](const QString& text) { Inspector::shared().passTyping(text); };
    m_keys.targets().passDelete = [] { Inspector::shared().passTyping(std::nullopt); };
    // The range panel: typing over the picked range, stepping and running its rows.
    m_keys.targets().typeOverRange = [this](const QString& text) { m_model->rangePanel().typeOverRange(text); };
    m_keys.targets().stepRangeRow = [this](int step) { m_model->rangePanel().stepRangeRow(step); };
    m_keys.targets().runRangeRow = [this] { return m_model->rangePanel().runRangeRow(); };
    m_keys.targets().endTyping = [this](QWindow* window, const QPointF& at) {
        return canvasAt(m_window.get(), window, at) && Inspector::shared().endTyping();
    };
    // A Shift-click on the calendar latches the overlay.
    m_keys.targets().canvasAt
        = [this](QWindow* window, const QPointF& at) { return canvasAt(m_window.get(), window, at) != nullptr; };
    // Up and Down step the selection through the events of the canvas on screen.
    m_keys.targets().selectStep = [](int direction) {
        CalendarCanvas* canvas = CalendarCanvas::shown();
        return canvas && canvas->isVisible() && canvas->selectStep(direction);
    };
    // "tolva" links, from this launch, another one or the desktop.
    connect(&m_delegate, &AppDelegate::linkOpened, this, [this](const QUrl& link) { applinks::open(*m_model, link); });
    // Calendar files and subscription links, in the order they came; an
    // invitation's reply goes to the desktop's mail program.
    MailProgram::install(&Imports::mailReply);
    connect(&m_delegate, &AppDelegate::importRequested, this, [](const QUrl& url) { Imports::shared().open(url); });
    targets.importFile = [this] { Imports::shared().chooseFile(m_window.get()); };
    targets.subscriptions = [] { Imports::shared().setSubscriptionsShown(true); };
    targets.isDefault = [] { return Imports::shared().isDefault(); };
    targets.makeDefault = [this] {
        const QPointer<CalendarModel> model = m_model.get();
        Imports::makeDefault([model](std::optional<QString> error) {
            if (model)
                model->showToast(error ? u"Couldn’t Make Tolva the Default"_s : u"Tolva Is the Default Calendar App"_s);
        });
    };
    connect(&Imports::shared(), &Imports::defaultChanged, m_commands.get(), &CalendarCommands::refresh);
    Imports::shared().refreshDefault();
    // The menus' items read their targets again now that every one is set.
    m_commands->refresh();
}

OVCalendarApp::~OVCalendarApp()
{
    m_connectionTasks.stop();
    m_model->preferences().setDisplayHost(nullptr);
    m_commands.reset();
    m_window->setQuitting(true);
    m_window.reset();
}

void OVCalendarApp::setContentMaker(ContentMaker maker)
{
    contentMaker() = std::move(maker);
}

void OVCalendarApp::addWindowHook(WindowHook hook)
{
    windowHooks().push_back(std::move(hook));
}

void OVCalendarApp::showWindow()
{
    if (!m_window->centralWidget()) {
        QWidget* content = contentMaker() ? contentMaker()(*m_model, m_window.get()) : nullptr;
        m_window->setCentralWidget(content ? content : new QWidget(m_window.get()));
    }
    runWindowHook();
    // The kept events read while the window was built go in before its first frame.
    m_model->offlineStart().settleKeptAhead();
    m_delegate.showWindow();
}

void OVCalendarApp::open(const QList<QUrl>& items, const LaunchToken& token)
{
    m_delegate.open(items, token);
}

void OVCalendarApp::runWindowHook()
{
    m_window->setObjectName(u"main"_s);
    for (const WindowHook& hook : windowHooks())
        hook(*m_window, *m_model);
}

void OVCalendarApp::contentAppeared()
{
    if (!m_contentShown.isValid())
        m_contentShown.start();
    m_connectionTasks.start(m_model->connection());
    m_keys.start(m_model.get());
    m_delegate.setModel(m_model.get());
    // Desktop notifications: set up the first time, then only the model changes.
    DeviceNotifications::shared().setRaiser([this] { m_delegate.showWindow(); });
    DeviceNotifications::shared().start(m_model.get());
}
