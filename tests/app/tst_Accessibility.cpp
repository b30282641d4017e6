// What a screen reader finds in the real window: every scene of the signed-in
// application (and the sign-in screen before it) walked through QAccessible,
// from the window down. An interactive item that is shown (a button, a field,
// a check box, a slider, a segment, a focusable widget or one with a press
// action) must have a role of its own and a name.

#include "EndToEndSupport.h"
#include "TestMain.h"

#include "app/CalendarCommands.h"
#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/bookings/BookingDetailView.h"
#include "app/bookings/BookingsView.h"
#include "app/chrome/ViewButtons.h"
#include "app/editor/PagePane.h"
#include "app/editor/StructurePane.h"
#include "app/pages/ChromeShield.h"
#include "app/pane/CalendarTitle.h"
#include "app/poll/PollSettings.h"
#include "app/window/ContentView.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowDragArea.h"
#include "app/workspaces/NewResourceModal.h"
#include "app/workspaces/NewWorkspaceModal.h"
#include "app/workspaces/ResourcePane.h"
#include "app/workspaces/WorkspacePane.h"
#include "canvas/CalendarCanvas.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspaceStore.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/list/ListHeadings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The project's widgets that take the pointer themselves (a class of src/ that
// overrides a mouse press, release or double click): read from the headers,
// so a new painted control is checked without being listed here.
const QSet<QString>& pointerClasses()
{
    // Built once, on first use, as the scan reads every header below src. It goes line by line and
    // relies on the sources' layout: a class head on one line at the left margin, its body ended
    // by a closing brace and semicolon at the margin. An indented nested class does not change the
    // current name, so its handlers count for the class around it.
    static const QSet<QString> classes = [] {
        QSet<QString> found;
        // A head such as "class AccessibilityTest : public QObject {" captures AccessibilityTest.
        // A forward declaration has no base and does not match.
        const QRegularExpression head(u"^class (\\w+) (final )?: public "_s);
        QDirIterator files(
            QStringLiteral(TOLVA_SOURCE_DIR "/src"), { u"*.h"_s }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            // The class whose body the lines are in, empty between classes; a handler declared
            // outside any recognised body is passed over.
            QString current;
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                if (const QRegularExpressionMatch match = head.match(line); match.hasMatch())
                    current = match.captured(1);
                else if (line.startsWith(u"};"_s))
                    current.clear();
                else if (!current.isEmpty()
                    && (line.contains(u"void mousePressEvent("_s) || line.contains(u"void mouseReleaseEvent("_s)
                        || line.contains(u"void mouseDoubleClickEvent("_s)))
                    found.insert(current);
            }
        }
        return found;
    }();
    return classes;
}

// Finds the first descendant of type T that is on screen. isVisible is also false when an ancestor
// is hidden, and the result is null until the widget shows, so callers can poll it inside
// QTRY_VERIFY while a page comes in.
template <typename T> T* shownIn(const QWidget& window)
{
    for (T* widget : window.findChildren<T*>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// Climbs from the object's own class through its bases, so a subclass that inherits its mouse
// handlers from a listed class counts too. The names come from the meta-object, which for a class
// without Q_OBJECT is that of its nearest base that has it.
bool takesThePointer(const QObject* object)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (pointerClasses().contains(QString::fromLatin1(meta->className())))
            return true;
    return false;
}

// These roles promise the reader something to operate, so an item with one needs a name even when
// it is painted and has no widget of its own. Containers such as lists and groups are left out;
// they count just when another test in interactive() finds them operable.
bool interactiveRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::Cell:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// Asks from the surest sign to the weakest: the role, then the widget's type, focus and mouse
// handling, and last the press action. The widget is asked as well as the role because a control
// with a wrong or missing role is exactly what has to be found; going by the role alone would let
// it pass unseen.
bool interactive(QAccessibleInterface* item)
{
    if (interactiveRole(item->role()))
        return true;
    // An item without a QObject gives null here and goes straight on to the question about its
    // actions.
    if (auto* widget = qobject_cast<QWidget*>(item->object())) {
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget))
            return true;
        // A scroll area holds what is read; it is no control of its own.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->inherits("QAbstractScrollArea"))
            return true;
        // A widget that is transparent for the mouse gets no presses, whatever handlers its class
        // declares, so it is left out.
        if (takesThePointer(widget) && !widget->inherits("QAbstractScrollArea")
            && !widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            return true;
    }
    if (QAccessibleActionInterface* actions = item->actionInterface())
        return actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    return false;
}

// Builds a line by which the item can be found in the sources, for example: role 43 QPushButton
// "ok" in QDialog at 10,20. The role is the number of Qt's enum value, 43 being Button; the
// object's name is left out when empty.
QString describe(QAccessibleInterface* item)
{
    QString what = u"role %1"_s.arg(int(item->role()));
    if (QObject* object = item->object()) {
        what += u' ' + QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            what += u" \"" + object->objectName() + u'"';
        // Parents that are no widgets are stepped over, and the nearest widget above is named.
        for (QObject* up = object->parent(); up; up = up->parent()) {
            if (up->isWidgetType()) {
                what += u" in "_s + QString::fromLatin1(up->metaObject()->className());
                break;
            }
        }
    }
    // The position is on the screen, not within the parent, as QAccessibleInterface::rect gives
    // it; it tells apart items of the same class that have no name.
    return what + u" at "_s + QString::number(item->rect().x()) + u',' + QString::number(item->rect().y());
}

// Walks the shown part of the tree and lists what a reader cannot tell.
void walk(QAccessibleInterface* item, QStringList& missing, int& seen, int depth = 0)
{
    // The depth limit ends the walk if an interface should list one of its ancestors as a child.
    if (!item || !item->isValid() || depth > 60)
        return;
    // Returning here drops the whole subtree: a reader does not come to the children of something
    // hidden.
    if (item->state().invisible)
        return;
    // The widget is asked too, so that one which is not shown is passed over even if its interface
    // does not report the invisible state.
    if (auto* widget = qobject_cast<QWidget*>(item->object()); widget && !widget->isVisible())
        return;
    // Counts each shown item, operable or not, so that check() can tell a tree without gaps from a
    // tree that was hardly there.
    ++seen;
    if (interactive(item)) {
        const QAccessible::Role role = item->role();
        // Client is what QAccessibleWidget reports when it is given no role, so for a control it
        // means the same as having none.
        const bool noRole = role == QAccessible::NoRole || role == QAccessible::Client;
        // A group, list or table is named by its items when it has them.
        const bool container = (role == QAccessible::Grouping || role == QAccessible::List || role == QAccessible::Table
                                   || role == QAccessible::PageTabList)
            && item->childCount() > 0;
        // A name of spaces alone counts as no name.
        const bool noName = !container && item->text(QAccessible::Name).trimmed().isEmpty();
        if (noRole || noName)
            missing.append(
                describe(item) + (noRole ? u" has no role"_s : u""_s) + (noName ? u" has no name"_s : u""_s));
    }
    // Children are visited even when the item itself was listed, so one run gathers all the gaps
    // of a scene.
    for (int i = 0; i < item->childCount(); ++i)
        walk(item->child(i), missing, seen, depth + 1);
}

} // namespace

// Drives one signed-in application through all its tests. initTestCase builds it, checks the
// sign-in screen and signs in; the slots then run in the order they are declared, on the same
// window and model. So each scene and test has to put back what it changed: the view switcher test
// begins with the week showing, and the shield test with no page open.
class AccessibilityTest : public QObject {
    Q_OBJECT

public:
    // Runs before the application object exists, so that the paths Qt works out from the
    // environment already lead to the test's own home.
    static void initMain() { endtoend::useOwnHome(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void scenes_data();
    void scenes();
    void viewSwitcherTellsTheCurrentView();
    void pageShieldsOnlyWhileAPageIsOpen();
    void chromeReadsAsItIsSeen();

private:
    CalendarModel& model() { return m_app->model(); }
    // The cast is not checked for null: the window's central widget has to be a ContentView
    // whenever this is called.
    ContentView& content() { return *qobject_cast<ContentView*>(m_app->window().centralWidget()); }
    // A failed QVERIFY in here leaves just this function. The caller goes on, which lets scenes()
    // still run its leave step after a scene with gaps.
    void check(const QString& scene);

    // Members are destroyed from the last to the first, so the application goes before the demo
    // data and the server it talks to, even if cleanupTestCase did not run to its end.
    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<DemoServer> m_demo;
    std::unique_ptr<OVCalendarApp> m_app;
};

void AccessibilityTest::initTestCase()
{
    // Stops before the application is made if the data folder is not inside the test's home, so
    // the run does not touch the user's own data.
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(endtoend::home().path()));
    maincontent::install();
    m_app = std::make_unique<OVCalendarApp>(LaunchOptions {});
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    m_server->serveCatalogue();
    // The demo data is laid out around a day worked out from the application's model, which is why
    // the application is built before it.
    m_demo = std::make_unique<DemoServer>(*m_server, endtoend::demoDay(m_app->model()));
    endtoend::showWindow(*m_app);
    // The sign-in screen exists only before signIn() below, so it is checked here and not as a row
    // of the scenes table.
    QTRY_VERIFY(content().signInShown());
    QTest::qWait(300);
    check(u"sign-in"_s);
    endtoend::signIn(content(), model(), *m_server, *m_demo);
}

void AccessibilityTest::cleanupTestCase()
{
    // The same order as the members' own destruction: first the application, which may still have
    // requests open, then what answers them.
    m_app.reset();
    m_demo.reset();
    m_server.reset();
}

void AccessibilityTest::check(const QString& scene)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&m_app->window());
    QVERIFY(window);
    QStringList missing;
    int seen = 0;
    walk(window, missing, seen);
    // An empty tree has no gaps either and would pass; more than ten shown items are asked for so
    // that a pass means something.
    QVERIFY2(seen > 10, qPrintable(scene + u": the tree is nearly empty"_s));
    // If the source folder could not be read, the set would be empty and painted controls would go
    // unchecked without a word.
    QVERIFY2(pointerClasses().size() > 20, "the sources' painted controls were not found");
    // Two entries are equal only if class, names and position all agree, so a control reached by
    // two ways in the tree is told once.
    missing.removeDuplicates();
    // All gaps are printed before the check fails, as the failure message itself carries just
    // their number.
    for (const QString& line : std::as_const(missing))
        qWarning().noquote() << scene << "-" << line;
    QVERIFY2(missing.isEmpty(),
        qPrintable(u"%1: %2 items a reader cannot tell (listed above)"_s.arg(scene).arg(missing.size())));
}

using SceneStep = std::function<void(QWindow*, CalendarModel&)>;

// Each row is a pair of steps: enter brings the scene up, leave takes the window back for the next
// row. The steps are stored here and run later by scenes(), so they look up widgets when they run
// instead of capturing them. A QVERIFY inside a step ends that step alone; the scene is then still
// checked and left.
void AccessibilityTest::scenes_data()
{
    QTest::addColumn<SceneStep>("enter");
    QTest::addColumn<SceneStep>("leave");
    // Key and modifiers are captured by value, since the step runs long after this call has
    // returned.
    const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return SceneStep(
            [key, modifiers](QWindow* window, CalendarModel&) { QTest::keyClick(window, key, modifiers); });
    };
    // The week is what shows after signing in, so its row has nothing to do either way.
    const SceneStep nothing = [](QWindow*, CalendarModel&) {};
    QTest::newRow("week") << nothing << nothing;
    QTest::newRow("week, sidebar closed") << SceneStep([](QWindow*, CalendarModel& m) { m.setSidebarShown(false); })
                                          << SceneStep([](QWindow*, CalendarModel& m) { m.setSidebarShown(true); });
    QTest::newRow("month") << SceneStep([](QWindow*, CalendarModel& m) { m.setMonth(true); })
                           << SceneStep([](QWindow*, CalendarModel& m) { m.setMonth(false); });
    QTest::newRow("settings") << keys(Qt::Key_Comma, Qt::ControlModifier) << keys(Qt::Key_Escape, {});
    // The shortcut toggles the sheet: the same keys open it and close it. The people and links
    // rows rely on the same.
    QTest::newRow("bookings") << keys(Qt::Key_3, Qt::ControlModifier) << keys(Qt::Key_3, Qt::ControlModifier);
    // Selects through the model the first grid item that has an event behind it and is drawn in
    // the Event role. The selection carries the item's frame on the canvas along with its key and
    // a copy of the event.
    QTest::newRow("an event in the inspector") << SceneStep([](QWindow*, CalendarModel& m) {
        CalendarCanvas* canvas = CalendarCanvas::shown();
        QVERIFY(canvas);
        for (const GridItem& item : canvas->snapshot().events) {
            if (const CalendarEvent* event = item.source.event(); event && item.role == GridItem::Role::Event) {
                m.editState().setSelection(Selection { item.key, Selection::Event { *event }, canvas->frameOf(item) });
                return;
            }
        }
        // Reached when the loop ran out without a match; a find returns before it.
        QFAIL("the week shows no event");
    }) << SceneStep([](QWindow*, CalendarModel& m) { m.editState().setSelection(std::nullopt); });
    QTest::newRow("notifications") << SceneStep([](QWindow* window, CalendarModel&) {
        QWidget* bell = nullptr;
        // Looks through all top-level windows for the bell by its object name and keeps the first
        // one found.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (!bell)
                bell = widget->findChild<QWidget*>(u"notificationsButton"_s);
        QVERIFY(bell && bell->isVisible());
        QTest::mouseClick(bell, Qt::LeftButton, {}, bell->rect().center());
        Q_UNUSED(window)
    }) << keys(Qt::Key_Escape, {});
    QTest::newRow("people") << keys(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier)
                            << keys(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("links") << keys(Qt::Key_2, Qt::ControlModifier) << keys(Qt::Key_2, Qt::ControlModifier);
    // The new-poll modal, then the poll editor it opens.
    QTest::newRow("new poll") << SceneStep([this](QWindow*, CalendarModel&) {
        m_app->commands().action(u"Create Poll"_s)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<NewPollModal>(m_app->window()), 5'000);
    }) << nothing;
    QTest::newRow("poll editor") << SceneStep([this](QWindow*, CalendarModel& m) {
        NewPollModal* modal = shownIn<NewPollModal>(m_app->window());
        QVERIFY(modal);
        // Typing waits until the modal has given its name field the focus, so that a late change
        // of focus does not fall in the middle of the text.
        QTRY_VERIFY(modal->nameField()->editor()->hasFocus());
        QTest::keyClicks(modal->nameField()->editor(), u"Coffee round"_s);
        QTest::keyClick(modal->nameField()->editor(), Qt::Key_Return);
        // Return creates the draft, and the settings pane appears in its own time; both are
        // awaited, or the check could still see the modal.
        QTRY_VERIFY_WITH_TIMEOUT(m.polls().pollDraft() && shownIn<PollSettings>(m_app->window()), 5'000);
    }) << SceneStep([](QWindow*, CalendarModel& m) { m.polls().cancelPollDraft(); });
    // Drops the unsaved settings draft before the page is closed, so that no draft is left over
    // for the next row.
    const SceneStep closePage = [](QWindow*, CalendarModel& m) {
        m.settingsDrafts().discardSettingsDraft();
        m.workspaces().setEditing(std::nullopt);
    };
    QTest::newRow("workspace page") << SceneStep([this](QWindow*, CalendarModel& m) {
        // Workspaces arrive from the server after signing in, so the page can be opened only once
        // this one is in the model.
        QTRY_VERIFY_WITH_TIMEOUT(m.workspaces().workspace(u"harbour"_s), 8'000);
        m.workspaces().openWorkspace(u"harbour"_s);
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<WorkspacePane>(m_app->window()), 5'000);
    }) << closePage;
    QTest::newRow("resource page") << SceneStep([this](QWindow*, CalendarModel& m) {
        QTRY_VERIFY_WITH_TIMEOUT(m.workspaces().resource(u"room4"_s), 8'000);
        m.workspaces().openResource(u"room4"_s);
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<ResourcePane>(m_app->window()), 5'000);
    }) << closePage;
    // The availability editor: an automatic and a manual availability, and
    // a booking page of one.
    const SceneStep closeEditor = [](QWindow*, CalendarModel& m) {
        // The draft goes first here too, then the edit that keeps the editor open.
        m.settingsDrafts().discardSettingsDraft();
        m.editState().setEdit(std::nullopt);
    };
    QTest::newRow("automatic availability editor") << SceneStep([this](QWindow*, CalendarModel& m) {
        m.navigation().openStructure(u"consult"_s);
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<StructurePane>(m_app->window()), 5'000);
    }) << closeEditor;
    QTest::newRow("manual availability editor") << SceneStep([this](QWindow*, CalendarModel& m) {
        m.navigation().openStructure(u"workshop"_s);
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<StructurePane>(m_app->window()), 5'000);
    }) << closeEditor;
    QTest::newRow("booking page editor") << SceneStep([this](QWindow*, CalendarModel& m) {
        // Opens the page together with the availability it belongs to: the first identifier is the
        // page's, the second that of the structure.
        m.navigation().openPage(u"consult-page"_s, u"consult"_s);
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<PagePane>(m_app->window()), 5'000);
    }) << closeEditor;
    // The new-workspace and new-resource modals, left with Escape.
    const SceneStep closeFlow = [](QWindow* window, CalendarModel& m) {
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!m.workspaces().flow());
    };
    QTest::newRow("new workspace") << SceneStep([this](QWindow*, CalendarModel& m) {
        m.workspaces().setFlow(WorkspaceStore::Flow::newWorkspace());
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<NewWorkspaceModal>(m_app->window()), 5'000);
    }) << closeFlow;
    QTest::newRow("new resource") << SceneStep([this](QWindow*, CalendarModel& m) {
        // A new resource is made inside a workspace, so that workspace has to be loaded before its
        // modal can be asked for.
        QTRY_VERIFY_WITH_TIMEOUT(m.workspaces().workspace(u"harbour"_s), 8'000);
        m.workspaces().setFlow(WorkspaceStore::Flow::newResource(u"harbour"_s));
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<NewResourceModal>(m_app->window()), 5'000);
    }) << closeFlow;
    // A booking opened from the bookings sheet.
    QTest::newRow("booking detail") << SceneStep([this](QWindow* window, CalendarModel&) {
        QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
        BookingsView* view = nullptr;
        // The assignment inside the condition keeps the pointer from the try that succeeded, for
        // use in the lines after it.
        QTRY_VERIFY_WITH_TIMEOUT((view = shownIn<BookingsView>(m_app->window())), 5'000);
        // The sheet shows before its bookings have come; without this wait, first() would be
        // called on an empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!view->finder().found().isEmpty(), 8'000);
        view->finder().setOpened(view->finder().found().first());
        QTRY_VERIFY_WITH_TIMEOUT(view->detail() && view->detail()->isVisible(), 5'000);
    }) << SceneStep([this](QWindow* window, CalendarModel&) {
        // Closes the detail before the sheet, so that the sheet is not opened again with a booking
        // still chosen. Without a sheet on screen there is no detail to close.
        if (BookingsView* view = shownIn<BookingsView>(m_app->window()))
            view->finder().setOpened(std::nullopt);
        QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
    });
}

void AccessibilityTest::scenes()
{
    QFETCH(SceneStep, enter);
    QFETCH(SceneStep, leave);
    // Each scene needs the signed-in application; without a connection the row stops before it
    // touches the window.
    QVERIFY(model().connection());
    // Keys are sent to the native window and not to a widget, so they take the way of real key
    // presses, shortcuts included.
    QWindow* window = m_app->window().windowHandle();
    enter(window, model());
    QTest::qWait(1'500); // the scene comes in and loads
    check(QString::fromUtf8(QTest::currentDataTag()));
    leave(window, model());
    // Gives the leaving scene time to fade out, so that its controls are not counted in the next
    // row's tree.
    QTest::qWait(600);
}

namespace {

// What the controls told a reader: each event's object, type and changed states.
struct Told {
    // Compared as an address and not followed, so an entry may outlive its object.
    QObject* object;
    QAccessible::Event type;
    QAccessible::State changed;
};

// The sink is a free function with no test object to write to, so the list lives here for the
// whole run. Each test clears it before the step whose events it wants.
QList<Told>& told()
{
    static QList<Told> events;
    return events;
}

void noteEvent(QAccessibleEvent* event)
{
    // Stays with no flag set for other events. The cast is valid for StateChanged alone, and the
    // flags are copied because the event belongs to the sender and may be gone after the call.
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    told().append({ event->object(), event->type(), changed });
}

// With checked set, the event must list the checked state among those that changed. The flag says
// that it changed, not to which value, so switching on and switching off both match; the new value
// is read from the item's state.
bool toldOf(QObject* object, QAccessible::Event type, bool checked = false)
{
    return std::any_of(told().begin(), told().end(), [&](const Told& event) {
        return event.object == object && event.type == type && (!checked || event.changed.checked);
    });
}

// The shown items of the tree named `name`.
void named(QAccessibleInterface* item, const QString& name, QList<QAccessibleInterface*>& found, int depth = 0)
{
    // The same pruning as in walk(), so a name counts only where a reader could come to it.
    if (!item || !item->isValid() || depth > 60 || item->state().invisible)
        return;
    if (auto* widget = qobject_cast<QWidget*>(item->object()); widget && !widget->isVisible())
        return;
    // The whole name must be equal. Matches are added to what the list already holds, so callers
    // hand in an empty one.
    if (item->text(QAccessible::Name) == name)
        found.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        named(item->child(i), name, found, depth + 1);
}

} // namespace

// The Month / day-count switcher tells a reader which view shows: the lit
// segment is a checked toggle, the other an unchecked one, and a switch is
// told as a change of their checked state.
void AccessibilityTest::viewSwitcherTellsTheCurrentView()
{
    ViewButtons* buttons = shownIn<ViewButtons>(m_app->window());
    QVERIFY(buttons);
    // Both interfaces are fetched once and asked again after each switch; their state is read from
    // the control at the time of asking.
    QAccessibleInterface* month = QAccessible::queryAccessibleInterface(buttons->monthSegment());
    QAccessibleInterface* days = QAccessible::queryAccessibleInterface(buttons->daySegment());
    QVERIFY(month && days);
    // The steps below go from days to month and back, so the test has to begin outside the month
    // view.
    QVERIFY(!model().month());
    QVERIFY(month->state().checkable && days->state().checkable);
    QVERIFY(!month->state().checked);
    QVERIFY(days->state().checked);
    // "Today" is a plain button.
    QVERIFY(!QAccessible::queryAccessibleInterface(buttons->todayButton())->state().checkable);

    told().clear();
    controlaccessibility::setEventSinkForTesting(noteEvent);
    // Takes the sink away on every way out, including a QVERIFY that returns early, so that later
    // tests do not add to the list.
    const auto restore = qScopeGuard([] { controlaccessibility::setEventSinkForTesting(nullptr); });
    QTest::mouseClick(buttons->monthSegment(), Qt::LeftButton, {}, buttons->monthSegment()->rect().center());
    QTRY_VERIFY(model().month());
    QTRY_VERIFY(month->state().checked);
    QVERIFY(!days->state().checked);
    // One switch changes two controls: month goes from unchecked to checked and days the other
    // way, and each has to tell its own change.
    QVERIFY(toldOf(buttons->monthSegment(), QAccessible::StateChanged, true));
    QVERIFY(toldOf(buttons->daySegment(), QAccessible::StateChanged, true));
    // Without this the events of the first switch would satisfy the checks for the second.
    told().clear();
    // This time the view changes through the model, with no click, so the segments have to tell it
    // even when they were not pressed.
    model().setMonth(false);
    QTRY_VERIFY(days->state().checked);
    QVERIFY(!month->state().checked);
    QVERIFY(toldOf(buttons->monthSegment(), QAccessible::StateChanged, true));
    QVERIFY(toldOf(buttons->daySegment(), QAccessible::StateChanged, true));
}

// The veils over the chrome are buttons that close the page while one is
// open; with no page they are nowhere in the tree.
void AccessibilityTest::pageShieldsOnlyWhileAPageIsOpen()
{
    const QString name = u"Close the page"_s;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&m_app->window());
    // A page left open by an earlier test would bring its shields along and spoil the count that
    // follows.
    QVERIFY(!model().fullScreen());
    QList<QAccessibleInterface*> found;
    named(window, name, found);
    QVERIFY2(found.isEmpty(), qPrintable(u"%1 shown while no page is open"_s.arg(found.size())));

    QWindow* handle = m_app->window().windowHandle();
    // Opens the settings, a page that fills the window and sets fullScreen in the model.
    QTest::keyClick(handle, Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(model().fullScreen());
    QTest::qWait(600);
    // The list was found empty above, so after this call it holds just the items of the open page.
    named(window, name, found);
    // One over each piece of chrome the page leaves on screen (the sidebar goes).
    QList<ChromeShield*> acting;
    // A shield stays visible for a while after it stops acting, as its tint fades, so both
    // conditions are needed to pick those that close the page now.
    for (ChromeShield* shield : m_app->window().findChildren<ChromeShield*>())
        if (shield->active() && shield->isVisible())
            acting.append(shield);
    QVERIFY(!acting.isEmpty());
    // Compares the two views of the same thing: if two shields act, the tree must hold exactly two
    // items of that name, none missing and none left from a resting shield.
    QCOMPARE(found.size(), acting.size());
    for (QAccessibleInterface* shield : std::as_const(found))
        QCOMPARE(shield->role(), QAccessible::Button);

    told().clear();
    controlaccessibility::setEventSinkForTesting(noteEvent);
    const auto restore = qScopeGuard([] { controlaccessibility::setEventSinkForTesting(nullptr); });
    QTest::keyClick(handle, Qt::Key_Escape);
    QTRY_VERIFY(!model().fullScreen());
    // Each shield that was acting has to announce its own going; an item that leaves without an
    // event could stay in the reader's picture of the window.
    for (ChromeShield* shield : std::as_const(acting))
        QTRY_VERIFY(toldOf(shield, QAccessible::ObjectHide));
    // Gone for the reader as the page closes, and hidden once the tint has faded.
    QTRY_VERIFY([&] {
        // A fresh list for each try, because named() adds to it and an old match would keep the
        // condition false for good.
        QList<QAccessibleInterface*> left;
        named(window, name, left);
        return left.isEmpty();
    }());
    // Comes after the reader's check because the widgets outlast their items in the tree; it asks
    // for all the shields, not just those that were acting.
    QTRY_VERIFY([&] {
        for (ChromeShield* shield : m_app->window().findChildren<ChromeShield*>())
            if (shield->isVisible())
                return false;
        return true;
    }());
}

namespace {

// Every shown item of the tree, in the reader's order.
void shownItems(QAccessibleInterface* item, QList<QAccessibleInterface*>& found, int depth = 0)
{
    if (!item || !item->isValid() || depth > 60 || item->state().invisible)
        return;
    if (auto* widget = qobject_cast<QWidget*>(item->object()); widget && !widget->isVisible())
        return;
    // The parent is added before its children and siblings in their index order, which is what
    // lets the window buttons be compared as a sequence later.
    found.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        shownItems(item->child(i), found, depth + 1);
}

} // namespace

// The chrome as a reader hears it: the title row a named group (no text
// field, which Qt's title-bar role is on the bus), the range title and the
// sidebar's section titles headings with their text, the sidebar's scroll
// bar named, and the window buttons left to right by the Window menu's names.
void AccessibilityTest::chromeReadsAsItIsSeen()
{
    MainWindow& window = m_app->window();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&window);
    QList<QAccessibleInterface*> items;
    shownItems(tree, items);
    QVERIFY(items.size() > 10);
    int dragAreas = 0;
    for (QAccessibleInterface* item : std::as_const(items)) {
        // Holds for the entire tree, not just the title row, so another widget that took this role
        // would be caught as well.
        QVERIFY2(item->role() != QAccessible::TitleBar, qPrintable(item->text(QAccessible::Name)));
        if (qobject_cast<WindowDragArea*>(item->object())) {
            ++dragAreas;
            QCOMPARE(item->role(), QAccessible::Grouping);
            QCOMPARE(item->text(QAccessible::Name), u"Title bar"_s);
            // Without a text interface a reader has no reason to treat the row as something to
            // type in.
            QVERIFY(!item->textInterface());
        }
    }
    // Like the other counts in this test, it keeps the loop from passing because it met nothing to
    // check.
    QVERIFY(dragAreas > 0);

    TitleText* title = shownIn<TitleText>(window);
    QVERIFY(title);
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(title);
    QCOMPARE(heading->role(), QAccessible::Heading);
    QVERIFY(!heading->text(QAccessible::Name).isEmpty());
    // The title shows the small month's title when there is one and the model's own title
    // otherwise; the heading must follow the same choice.
    QCOMPARE(heading->text(QAccessible::Name), model().monthView().miniMonthTitle().value_or(model().title()));

    int sections = 0;
    for (SectionHeading* section : window.findChildren<SectionHeading*>()) {
        if (!section->isVisible())
            continue;
        ++sections;
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(section);
        QCOMPARE(item->role(), QAccessible::Heading);
        // The heading is compared with the text the widget draws, so a section that is renamed
        // without telling the reader fails here.
        QCOMPARE(item->text(QAccessible::Name), section->text());
    }
    QVERIFY(sections > 0);

    // Every scroll bar of the chrome has a name, shown or not (the sidebar's
    // shows once its list is longer than the window).
    int bars = 0;
    for (QScrollBar* bar : window.findChildren<QScrollBar*>()) {
        // QAbstractScrollArea puts its bars into a container widget, so the area is the bar's
        // grandparent and not its parent.
        auto* area
            = qobject_cast<QAbstractScrollArea*>(bar->parentWidget() ? bar->parentWidget()->parentWidget() : nullptr);
        // Leaves out horizontal bars, bars that belong to no scroll area, and areas whose policy
        // keeps the vertical bar away altogether.
        if (!area || area->verticalScrollBar() != bar || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        // Keeps just the list directly inside the sidebar. The classes are asked for by name,
        // which needs no header of the sidebar here.
        if (!area->inherits("QScrollArea") || area->parentWidget() == nullptr
            || !area->parentWidget()->inherits("Sidebar"))
            continue;
        ++bars;
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name), u"Sidebar"_s);
    }
    QVERIFY(bars > 0);

    QStringList buttons;
    int lastX = -1;
    for (QAccessibleInterface* item : std::as_const(items)) {
        if (!qobject_cast<WindowButton*>(item->object()))
            continue;
        // Each button must lie strictly to the right of the one before it, so the order in the
        // tree is the order on screen. The start at -1 lets the first button sit at 0.
        QVERIFY2(item->rect().x() > lastX, qPrintable(item->text(QAccessible::Name)));
        lastX = item->rect().x();
        buttons.append(item->text(QAccessible::Name));
    }
    QStringList expected;
    // The expected names come from the layout in force, the leading side first and then the
    // trailing one, so this comparison holds wherever the buttons are placed.
    const WindowButtonLayout layout = TitleBarSettings::shared().layout();
    for (const QList<WindowButtonLayout::Button>& side : { layout.leading, layout.trailing })
        for (WindowButtonLayout::Button button : side)
            expected.append(WindowButton::name(button));
    QCOMPARE(buttons, expected);
    // This desktop (none named) lays them out in our own order.
    QCOMPARE(buttons, (QStringList { u"Close"_s, u"Minimise"_s, u"Zoom"_s }));
    // The Window menu says the same.
    QStringList menu;
    // Collects the texts in the order the commands list them, so the comparison below checks that
    // order as well as the wording, and fails if one is missing or there twice.
    for (QAction* action : m_app->commands().allActions())
        if (action->text() == u"Minimise"_s || action->text() == u"Zoom"_s)
            menu.append(action->text());
    QCOMPARE(menu, (QStringList { u"Minimise"_s, u"Zoom"_s }));
}

TOLVA_TEST_MAIN(AccessibilityTest)
#include "tst_Accessibility.moc"
