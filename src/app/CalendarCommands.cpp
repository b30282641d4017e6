/*
 * Builds the window's menus once and keeps their titles, check marks and enabled states in step
 * with the model. Each item either acts on the model, the delegate or the window directly, or runs
 * a function from the targets, which may be unset. Items are found again by object name, so a name
 * has to stay fixed while the title shown changes. A change to one of the observed model fields
 * runs a full refresh, while the server and structure submenus are rebuilt as they open. Editing
 * commands choose between the calendar and the focused widget at the moment they are triggered.
 */
#include "app/CalendarCommands.h"

#include "app/AppDelegate.h"
#include "app/FieldUndo.h"
#include "app/ProfileLauncher.h"
#include "app/UndoItems.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "net/Connection.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Calling an empty std::function throws, so a target that was not set makes its item do nothing
// instead.
void run(const std::function<void()>& target)
{
    if (target)
        target();
}

// The model fields the menus' titles, checks and enabled states read.
const CalendarModel::Changes kMenuInputs { CalendarModel::Field::Connection, CalendarModel::Field::SidebarShown,
    CalendarModel::Field::OverlayHeld, CalendarModel::Field::DayCount, CalendarModel::Field::EventTextSize,
    CalendarModel::Field::StyleVersion, CalendarModel::Field::UndoVersion, CalendarModel::Field::Offline,
    CalendarModel::Field::Workspaces };

// An action's name: its title without a trailing ellipsis.
QString nameOf(const QString& title)
{
    QString name = title;
    if (name.endsWith(u'\u2026'))
        name.chop(1);
    return name;
}

} // namespace

// The order matters: the popup and the window's action list are made from the finished menus, and
// the closing refresh needs the undo items and the action groups, which the Edit and View builders
// create.
CalendarCommands::CalendarCommands(CalendarModel& model, AppDelegate& delegate, QMainWindow& window, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_delegate(delegate)
    , m_window(&window)
{
    m_menuBar = new QMenuBar(&window);
    buildApplicationMenu();
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildCalendarMenu();
    buildGoMenu();
    buildWindowMenu();
    window.setMenuBar(m_menuBar);

    // The popup holds the same menu objects as the bar, so a state set on an item shows in both
    // and nothing has to be kept in step.
    m_popup = new QMenu(&window);
    for (QMenu* menu : std::as_const(m_menus))
        m_popup->addMenu(menu);
    // This action belongs to no menu, so allActions() doesn't list it and it has to be added to
    // the window on its own for F10 to work.
    auto* menuKey = new QAction(u"Menu"_s, this);
    menuKey->setObjectName(u"Menu"_s);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::ApplicationShortcut);
    connect(menuKey, &QAction::triggered, this, [this] {
        if (m_window)
            popup(m_window->mapToGlobal(QPoint(8, 8)));
    });
    window.addAction(menuKey);

    // Every shortcut works with the menus hidden.
    window.addActions(allActions());

    m_model.observe(this, kMenuInputs, [this] { refresh(); });
    // Moving the focus changes no model field, so the observer above would miss it. Only the undo
    // items are refreshed here, not every menu.
    connect(qApp, &QApplication::focusChanged, this, [this] { m_undoItems->refresh(); });
    placeMenuBar();
    refresh();
}

CalendarCommands::~CalendarCommands() = default;

// Lists the items whose target is still empty, in the order of the table, so a caller can tell
// which ones would do nothing when triggered. An empty list means that each target named here is
// set.
QStringList CalendarCommands::Targets::unsetItems() const
{
    const std::pair<bool, QString> items[] = {
        { bool(copySelection), u"Copy"_s },
        { bool(paste), u"Paste"_s },
        { bool(duplicateSelection), u"Duplicate"_s },
        { bool(undo), u"Undo"_s },
        { bool(redo), u"Redo"_s },
        { bool(newEvent), u"New Event"_s },
        { bool(newWorkspace), u"New Workspace"_s },
        { bool(newResource), u"New Resource"_s },
        { bool(importFile), u"Import"_s },
        { bool(subscriptions), u"Calendar Subscriptions"_s },
        { bool(makeDefault), u"Make Tolva the Default Calendar App"_s },
        { bool(toggleEdit), u"Setup"_s },
        { bool(askPoll), u"Create Poll"_s },
        { bool(toggleNotifications), u"Notifications"_s },
        { bool(toggleSharing), u"Sharing"_s },
        { bool(refresh), u"Refresh"_s },
    };
    QStringList unset;
    for (const auto& [set, name] : items)
        if (!set)
            unset.append(name);
    return unset;
}

bool CalendarCommands::typing()
{
    return FieldUndo::typing();
}

// Calls a slot by name on whichever widget has the focus, so any widget that declares a matching
// slot without arguments can take part, whatever its class. Without a focused widget nothing
// happens.
void CalendarCommands::send(const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The lookup wants the full signature, so "copy" is sought as "copy()". A widget without it is
    // passed over here, since invokeMethod would log a warning for a method it can't find.
    const QByteArray signature = QByteArray(slot) + "()";
    if (focus->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    QMetaObject::invokeMethod(focus, slot);
}

// The object name comes from the title, so a caller whose title changes or collides with another
// sets a name of its own afterwards. An empty key leaves the item without a shortcut, and the
// trigger may be empty too.
QAction* CalendarCommands::add(
    QMenu* menu, const QString& title, const QKeySequence& key, std::function<void()> trigger)
{
    QAction* action = menu->addAction(title);
    action->setObjectName(nameOf(title));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // With application context the key works while another of the program's windows is active,
        // where the default would confine it to the window that holds the action.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(action, &QAction::triggered, this, [trigger = std::move(trigger)] {
        if (trigger)
            trigger();
    });
    return action;
}

// The first match in menu order wins, so two items with one name would hide the later one. The
// result is null for an unknown name, for an entry that opens a submenu and for a structure item,
// which has no name set.
QAction* CalendarCommands::action(const QString& name) const
{
    for (QAction* action : allActions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Walks the menus depth first and returns only the items that do something: separators are
// skipped, and a submenu is replaced by its contents. The list is a snapshot; refilling the server
// or structures menu clears items that an earlier list may still point to.
QList<QAction*> CalendarCommands::allActions() const
{
    QList<QAction*> actions;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                collect(action->menu());
            else
                actions.append(action);
        }
    };
    for (QMenu* menu : m_menus)
        collect(menu);
    return actions;
}

// Returns at once while the menu stays open; the choice arrives later through the triggered item's
// own connection.
void CalendarCommands::popup(const QPoint& globalPosition)
{
    m_popup->popup(globalPosition);
}

// The zero timer puts the check off until the event loop runs again, after the constructor is
// done. With this object as its context, the call is dropped if the object is destroyed first.
void CalendarCommands::placeMenuBar()
{
    // Shown only where the desktop takes it into a global menu; otherwise the
    // window keeps its own title row and F10 opens the menus.
    QTimer::singleShot(0, this, [this] { m_menuBar->setVisible(m_menuBar->isNativeMenuBar()); });
}

// ---- Tolva ----

void CalendarCommands::buildApplicationMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"Tolva"_s);
    m_menus.append(menu);
    add(menu, u"Settings\u2026"_s, QKeySequence(Qt::CTRL | Qt::Key_Comma),
        [this] { m_model.navigation().toggle(Sheet::Settings); });
    add(menu, u"Make Tolva the Default Calendar App"_s, {}, [this] { run(m_targets.makeDefault); });
    m_serverMenu = menu->addMenu(u"Server"_s);
    connect(m_serverMenu, &QMenu::aboutToShow, this, &CalendarCommands::fillServerMenu);
    // Filled now as well as on opening, so that its items already exist when the constructor hands
    // all actions to the window.
    fillServerMenu();
    menu->addSeparator();
    QAction* quit = add(menu, u"Quit Tolva"_s, QKeySequence(Qt::CTRL | Qt::Key_Q),
        [this] { m_delegate.requestQuit(AppDelegate::QuitCause::User); });
    // Replaces the name "Quit Tolva" that add() took from the title, so a lookup has to ask for
    // "Quit".
    quit->setObjectName(u"Quit"_s);
    quit->setMenuRole(QAction::QuitRole);
}

// Starts from an empty menu each time, so a server added or a connection changed since the last
// opening shows up without being tracked. The separator comes only after at least one server, and
// the sign-out item only with a connection.
void CalendarCommands::fillServerMenu()
{
    m_serverMenu->clear();
    const std::optional<Connection> connection = m_model.connection();
    const QList<QUrl> servers = m_model.servers();
    for (const QUrl& server : servers) {
        QAction* item = m_serverMenu->addAction(Connection::label(server));
        item->setCheckable(true);
        const bool current = connection && connection->origin == server;
        item->setChecked(current);
        connect(item, &QAction::triggered, this, [this, server, current] {
            // Triggering a checkable item flips its mark, so choosing the server already in use
            // would leave it unchecked. Refilling the menu puts the mark back without connecting
            // again.
            if (!current)
                m_model.useServer(server);
            else
                fillServerMenu();
        });
    }
    if (!servers.isEmpty())
        m_serverMenu->addSeparator();
    QAction* connect = m_serverMenu->addAction(u"Connect to Another Server\u2026"_s);
    connect->setObjectName(u"Connect to Another Server"_s);
    QObject::connect(connect, &QAction::triggered, this, [this] {
        // An open sheet is closed first, then the connect view is asked for.
        m_model.setSheet(std::nullopt);
        m_model.setConnectShown(true);
    });
    if (connection) {
        QAction* signOut = m_serverMenu->addAction(u"Sign Out of "_s + Connection::label(connection->origin));
        // The title carries the server's label and so varies; the fixed name doesn't.
        signOut->setObjectName(u"Sign Out"_s);
        QObject::connect(signOut, &QAction::triggered, this, [this] { m_model.signOut(); });
    }
}

// ---- File ----

void CalendarCommands::buildFileMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"File"_s);
    m_menus.append(menu);
    add(menu, u"New Event"_s, QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        // This target takes a rectangle, so run() can't call it and the check for an unset one is
        // made here.
        if (!m_targets.newEvent)
            return;
        // A point at the middle of the main window, or at the origin without one.
        QRectF at(0, 0, 1, 1);
        // The frame's centre is in screen coordinates. A frame at (100, 50) measuring 800 by 600
        // gives (499, 349), as QRect counts its right and bottom edges inclusively and halves in
        // whole numbers. A hidden window leaves the point at (0, 0).
        if (m_window && m_window->isVisible())
            at.moveTopLeft(m_window->frameGeometry().center());
        m_targets.newEvent(at);
    });
    menu->addSeparator();
    add(menu, u"New Workspace\u2026"_s, {}, [this] { run(m_targets.newWorkspace); });
    add(menu, u"New Resource\u2026"_s, {}, [this] { run(m_targets.newResource); });
    menu->addSeparator();
    add(menu, u"Import\u2026"_s, {}, [this] { run(m_targets.importFile); });
    add(menu, u"Calendar Subscriptions\u2026"_s, {}, [this] { run(m_targets.subscriptions); });
    menu->addSeparator();
    add(menu, u"Open Profile\u2026"_s, {}, [this] { ProfileLauncher::ask(ServerScope::of(&m_model)); });
}

// ---- Edit ----

void CalendarCommands::buildEditMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"Edit"_s);
    m_menus.append(menu);
    // Has to exist before the constructor connects the focus change and refreshes, as both use it
    // without a check.
    m_undoItems = std::make_unique<UndoItems>(
        m_model, menu, [this] { run(m_targets.undo); }, [this] { run(m_targets.redo); });
    menu->addSeparator();
    // The refresh never disables these five items. Whether one applies depends on the focus and
    // the selection, so each handler decides when it is triggered.
    add(menu, u"Cut"_s, QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    add(menu, u"Copy"_s, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copy(); });
    add(menu, u"Paste"_s, QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
    add(menu, u"Duplicate"_s, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { duplicate(); });
    add(menu, u"Select All"_s, QKeySequence(Qt::CTRL | Qt::Key_A), [this] { selectAll(); });
}

// The calendar has no part in cutting: the command reaches the focused widget or nothing.
void CalendarCommands::cut()
{
    send("cut");
}

// The target reports whether it copied something. If it returns false, or text is being edited,
// the focused widget gets the command instead.
void CalendarCommands::copy()
{
    if (!typing() && m_targets.copySelection && m_targets.copySelection())
        return;
    send("copy");
}

// The target is asked last because asking it performs the paste; the conditions before it must
// already have let it through.
void CalendarCommands::paste()
{
    // The calendar pastes only when no text is edited, a server is
    // connected, no sheet is open and there is something to paste.
    if (!typing() && m_model.connection() && !m_model.sheet() && m_targets.paste && m_targets.paste())
        return;
    send("paste");
}

// There is no fallback to the focused widget here: while text is edited, or with nothing selected,
// the command is simply dropped.
void CalendarCommands::duplicate()
{
    if (typing() || !m_model.editState().selection())
        return;
    if (m_targets.duplicateSelection)
        m_targets.duplicateSelection();
}

void CalendarCommands::selectAll()
{
    send("selectAll");
}

// ---- View ----

void CalendarCommands::buildViewMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"View"_s);
    m_menus.append(menu);

    QMenu* days = menu->addMenu(u"Days"_s);
    m_days = new QActionGroup(this);
    for (int count = 1; count <= CalendarModel::menuDays; ++count) {
        // One day reads "Day", seven read "Week", and any other count is spelled out, such as "3
        // Days". The object name uses the number throughout, so the week is found as "Days 7".
        const QString title = count == 1 ? u"Day"_s : count == 7 ? u"Week"_s : QString::number(count) + u" Days"_s;
        QAction* item = days->addAction(title);
        item->setObjectName(u"Days "_s + QString::number(count));
        item->setCheckable(true);
        // The refresh compares this number with the model's day count to place the check mark.
        item->setData(count);
        m_days->addAction(item);
        connect(item, &QAction::triggered, this, [this, count] { m_model.setDayCount(count); });
    }
    // A count the menu does not list shows no check mark.
    m_days->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    menu->addSeparator();

    QAction* zoomIn
        = add(menu, u"Zoom In"_s, QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { m_model.navigation().zoom(1.2); });
    // Replaces the single shortcut set by add(), so that zooming in works with the equals key as
    // well as with plus. The factor 1.2 and the 1 / 1.2 below cancel out: one step in and one step
    // out multiply to 1.
    zoomIn->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus) });
    add(menu, u"Zoom Out"_s, QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { m_model.navigation().zoom(1 / 1.2); });
    add(menu, u"Reset Zoom"_s, QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_model.navigation().zoom(std::nullopt); });

    QMenu* sizes = menu->addMenu(u"Event Text Size"_s);
    m_textSizes = new QActionGroup(this);
    for (const EventTextSize size : { EventTextSize::Standard, EventTextSize::Large, EventTextSize::Larger }) {
        QAction* item = sizes->addAction(title(size));
        item->setObjectName(u"Event Text Size "_s + title(size));
        item->setCheckable(true);
        item->setData(int(size));
        m_textSizes->addAction(item);
        connect(item, &QAction::triggered, this, [this, size] { m_model.preferences().setEventTextSize(size); });
    }
    menu->addSeparator();

    for (const StyleContext context : { StyleContext::Calendar, StyleContext::Overlay, StyleContext::Pinned }) {
        QMenu* picker = menu->addMenu(u"Event Style "_s + title(context));
        // Each context has a group of its own, so checking a style for one leaves the marks of the
        // other two alone.
        auto* group = new QActionGroup(this);
        for (const EventStyle style :
            { EventStyle::Classic, EventStyle::Soft, EventStyle::White, EventStyle::Filled }) {
            QAction* item = picker->addAction(title(style));
            item->setObjectName(u"Event Style "_s + title(context) + u' ' + title(style));
            item->setCheckable(true);
            item->setData(int(style));
            group->addAction(item);
            connect(item, &QAction::triggered, this,
                [this, style, context] { m_model.preferences().setStyle(style, context); });
        }
        // The group remembers its context as a number, which the refresh turns back into the enum
        // to ask for the right style.
        group->setProperty("context", int(context));
        m_styles.append(group);
    }
    m_structuresMenu = menu->addMenu(u"Structures When Hidden"_s);
    // The list of structures is not among the observed fields, so the menu is brought up to date
    // as it opens and stays empty until the first time.
    connect(m_structuresMenu, &QMenu::aboutToShow, this, &CalendarCommands::fillStructuresMenu);
    // No trigger is passed because add() discards the checked state, which this item needs; the
    // connection below receives it.
    QAction* grid = add(menu, u"Grid Over Events"_s, {}, nullptr);
    grid->setCheckable(true);
    connect(grid, &QAction::triggered, this, [this](bool on) { m_model.preferences().setGridOverEvents(on); });
    menu->addSeparator();
    add(menu, u"Refresh"_s, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { run(m_targets.refresh); });
    menu->addSeparator();
}

// Rebuilds one submenu per structure, with the display now in effect checked. The marks are set
// only here, as the refresh doesn't touch these items.
void CalendarCommands::fillStructuresMenu()
{
    m_structuresMenu->clear();
    for (const Structure& structure : m_model.structures().list()) {
        QMenu* picker = m_structuresMenu->addMenu(structure.name);
        // Owned by its submenu, so the group lasts exactly as long as the items it governs.
        auto* group = new QActionGroup(picker);
        const StructureDisplay shown
            = m_model.preferences().display(structure.id, m_model.structures().structure(structure.id));
        for (const StructureDisplay display : { StructureDisplay::Stripes, StructureDisplay::Marquee }) {
            QAction* item = picker->addAction(title(display));
            item->setCheckable(true);
            item->setChecked(display == shown);
            group->addAction(item);
            // The handler runs long after the loop, so it keeps its own copy of the id instead of
            // a reference to the structure. The marquees are looked up when the item is triggered,
            // not when the menu is filled.
            const QString id = structure.id;
            connect(item, &QAction::triggered, this, [this, display, id] {
                m_model.preferences().setDisplay(display, id, m_model.workspaces().marquees(id));
            });
        }
    }
}

// ---- Calendar ----

void CalendarCommands::buildCalendarMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"Calendar"_s);
    m_menus.append(menu);
    add(menu, u"Setup"_s, QKeySequence(Qt::CTRL | Qt::Key_E), [this] { run(m_targets.toggleEdit); });
    add(menu, u"Availability"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { m_model.setStructureListShown(!m_model.structureListShown()); });
    menu->addSeparator();
    // The title given here is only a starting value that the refresh swaps between hiding and
    // showing. The name "Sidebar" is what keeps the item findable, and the availability layer
    // below works the same way.
    add(menu, u"Hide Sidebar"_s, QKeySequence(Qt::CTRL | Qt::Key_1), [this] {
        m_model.setSidebarShown(!m_model.sidebarShown());
    })->setObjectName(u"Sidebar"_s);
    add(menu, u"Links"_s, QKeySequence(Qt::CTRL | Qt::Key_2), [this] { m_model.navigation().toggle(Sheet::Links); });
    add(menu, u"Bookings"_s, QKeySequence(Qt::CTRL | Qt::Key_3),
        [this] { m_model.navigation().toggle(Sheet::Bookings); });
    add(menu, u"Show Availability Layer"_s, QKeySequence(Qt::CTRL | Qt::Key_4), [this] {
        m_model.navigation().pressEye();
    })->setObjectName(u"Availability Layer"_s);
    menu->addSeparator();
    add(menu, u"Create Poll"_s, {}, [this] { run(m_targets.askPoll); });
    add(menu, u"Notifications"_s, {}, [this] { run(m_targets.toggleNotifications); });
    menu->addSeparator();
    add(menu, u"Back"_s, {}, [this] { m_model.navigation().escape(); });
}

// ---- Go ----

void CalendarCommands::buildGoMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"Go"_s);
    m_menus.append(menu);
    add(menu, u"Today"_s, {}, [this] { m_model.navigation().goToToday(); });
    add(menu, u"Next"_s, {}, [this] { m_model.navigation().step(1); });
    add(menu, u"Previous"_s, {}, [this] { m_model.navigation().step(-1); });
}

// ---- Window ----

void CalendarCommands::buildWindowMenu()
{
    QMenu* menu = m_menuBar->addMenu(u"Window"_s);
    m_menus.append(menu);
    add(menu, u"Minimise"_s, QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
        if (m_window)
            m_window->showMinimized();
    });
    // Named "Zoom Window" to set it apart from the zoom items of the View menu, which act on the
    // calendar instead.
    add(menu, u"Zoom"_s, {}, [this] {
        if (!m_window)
            return;
        if (m_window->isMaximized())
            m_window->showNormal();
        else
            m_window->showMaximized();
    })->setObjectName(u"Zoom Window"_s);
    QAction* fullScreen = add(menu, u"Full Screen"_s, QKeySequence(Qt::Key_F11), [this] {
        if (!m_window)
            return;
        // Flips the full-screen bit alone, so a maximised window is maximised again afterwards: 2
        // ^ 4 gives 6, and 6 ^ 4 gives 2.
        m_window->setWindowState(m_window->windowState() ^ Qt::WindowFullScreen);
    });
    // Keeps the item in this menu on macOS, where Qt may otherwise move an item to the application
    // menu because of its text.
    fullScreen->setMenuRole(QAction::NoRole);
    menu->addSeparator();
    add(menu, u"Sharing"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { run(m_targets.toggleSharing); });
}

// ---- State ----

void CalendarCommands::refresh()
{
    const bool connected = m_model.connection().has_value();
    // A name that matches no item is ignored without a message, so renaming an item without
    // changing its name here leaves its enabled state as it was.
    const auto enable = [this](const QString& name, bool on) {
        if (QAction* item = action(name))
            item->setEnabled(on);
    };
    // The targets are read only while refreshing, so one set later enables its item at the next
    // refresh, not at once.
    const Targets& t = m_targets;
    // When the isDefault function is unset, the program counts as not being the default, and the
    // item stays available.
    enable(u"Make Tolva the Default Calendar App"_s, bool(t.makeDefault) && !(t.isDefault && t.isDefault()));
    enable(u"New Event"_s, connected && t.newEvent);
    // A server without workspaces takes no new one; a resource needs a
    // workspace the user may edit.
    const WorkspaceStore& store = m_model.workspaces();
    // False for an empty list too, so without any workspace a new resource can't be started.
    const bool editable = std::any_of(store.workspaces().cbegin(), store.workspaces().cend(),
        [](const Workspace& workspace) { return workspace.canEdit(); });
    enable(u"New Workspace"_s, connected && store.supported() && t.newWorkspace);
    enable(u"New Resource"_s, connected && editable && t.newResource);
    enable(u"Import"_s, connected && t.importFile);
    enable(u"Calendar Subscriptions"_s, connected && t.subscriptions);
    enable(u"Setup"_s, bool(t.toggleEdit));
    // A poll is withheld while the model is offline, but this check doesn't ask for a connection
    // as most of its neighbours do.
    enable(u"Create Poll"_s, bool(t.askPoll) && !m_model.reach().offline());
    enable(u"Notifications"_s, bool(t.toggleNotifications));
    enable(u"Sharing"_s, connected && t.toggleSharing);
    enable(u"Refresh"_s, bool(t.refresh));

    if (QAction* sidebar = action(u"Sidebar"_s))
        sidebar->setText(m_model.sidebarShown() ? u"Hide Sidebar"_s : u"Show Sidebar"_s);
    if (QAction* layer = action(u"Availability Layer"_s))
        layer->setText(m_model.overlay().overlayHeld() ? u"Hide Availability Layer"_s : u"Show Availability Layer"_s);

    // Setting a mark from code emits toggled but not triggered, and the handlers listen to
    // triggered, so showing the model's values here never writes them back. A day count missing
    // from the menu unchecks all the items.
    for (QAction* item : m_days->actions())
        item->setChecked(item->data().toInt() == m_model.dayCount());
    for (QAction* item : m_textSizes->actions())
        item->setChecked(item->data().toInt() == int(m_model.preferences().eventTextSize()));
    for (QActionGroup* group : std::as_const(m_styles)) {
        const auto context = StyleContext(group->property("context").toInt());
        for (QAction* item : group->actions())
            item->setChecked(item->data().toInt() == int(m_model.preferences().style(context)));
    }
    if (QAction* grid = action(u"Grid Over Events"_s))
        grid->setChecked(m_model.preferences().gridOverEvents());
    // The undo items depend on the model as well as on the focus, so they are refreshed here too.
    m_undoItems->refresh();
}
