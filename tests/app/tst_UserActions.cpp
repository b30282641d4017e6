// What the user does in the signed-in window, end to end: the application's
// own object graph (model, window, pane, canvas, inspector, menus and key
// monitor) against the demo account of the in-process test server, driven
// with mouse, key and wheel events through the window. Each row of the table
// is one user action and what must follow, on screen, in the model and on
// the servers. A second demo server stands for another server the user has
// signed in to, so a switch of server can be watched from the far side.

#include "OutboxTestSupport.h"
#include "PaintCheckSupport.h"
#include "PaintedTextSupport.h"
#include "TestMain.h"
#include "UserActionsScene.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/PeeksSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"

#include "app/settings/Updates.h"

#include "app/chrome/TopBar.h"
#include "app/chrome/WindowGround.h"
#include "app/panel/CardTitleField.h"
#include "app/panel/PanelGrabStrip.h"
#include "canvas/LayerDump.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/settings/SESegmented.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>

using namespace Qt::StringLiterals;
using namespace useractions;

namespace {

/// What makes the outbox unwritable in the rows that need it.
FolderInTheWay& outboxInTheWay()
{
    static FolderInTheWay inTheWay;
    return inTheWay;
}

} // namespace

// ---- Calendar files, links and subscriptions ----

namespace imports {

/// A calendar file in the program's home.
QUrl writeFile(const QString& name, const QString& text)
{
    const QString path = endtoend::home().filePath(u"files/"_s + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
    return QUrl::fromLocalFile(path);
}

QString utc(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0)).toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

ImportSheets* host(Scene& s)
{
    return ImportSheets::of(&s.content());
}

OpenedView* opened(Scene& s)
{
    return host(s) && s.content().sheets().isUp(ImportSheets::openedSheet()) ? host(s)->openedView() : nullptr;
}

void click(QWidget* widget)
{
    QVERIFY(widget);
    QTRY_VERIFY(widget->isVisible() && widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QStringList texts(QWidget* view, const QString& name = {})
{
    QStringList found;
    for (TolvaLabel* label : view->findChildren<TolvaLabel*>(name))
        if (label->isVisibleTo(view))
            found.append(label->text());
    return found;
}

/// Selects the whole of `label` with the pointer, from its first line's
/// start to its last line's end, through the window, and copies it with
/// Ctrl+C: what the clipboard then holds.
QString dragAndCopy(Scene& s, TolvaSelectableLabel* label)
{
    if (!label)
        return u"(no label)"_s;
    QGuiApplication::clipboard()->clear();
    QWindow* handle = s.window().windowHandle();
    const QPoint from = label->mapTo(&s.window(), QPoint(0, 2));
    const QPoint to = label->mapTo(&s.window(), QPoint(label->width() - 1, label->height() - 2));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, (from + to) / 2);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QTest::keyClick(handle, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

/// Pictures the window dark and light as "import-<name>-dark.png" and "-light.png".
void picture(Scene& s, const QString& name)
{
    MainWindow& window = s.window();
    const std::optional<bool> before = ColorScheme::isDark(&window);
    for (const bool dark : { true, false }) {
        ColorScheme::setDark(&window, dark);
        QTest::qWait(350); // the sheet's entrance is over
        const QString fault = keepPicture(window, u"import-"_s + name + (dark ? u"-dark.png"_s : u"-light.png"_s));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    ColorScheme::setDark(&window, before);
}

/// A folder with a mail helper that records its arguments, first on PATH.
QString fakeMail()
{
    static QTemporaryDir bin;
    const QString log = bin.filePath(u"mail.log"_s);
    QFile::remove(log);
    QFile script(bin.filePath(u"xdg-email"_s));
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + log.toUtf8() + "\"; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!qgetenv("PATH").startsWith(bin.path().toUtf8()))
        qputenv("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));
    return log;
}

} // namespace imports

namespace alldaytitle {

void shownTexts(const LayerDump& layer, QPointF origin, QList<std::pair<QString, QRectF>>& found)
{
    if (layer.hidden || layer.opacity <= 0)
        return;
    const QPointF at = origin + layer.frame.topLeft();
    if (!layer.text.isEmpty())
        found.append({ layer.text, QRectF(at, layer.frame.size()) });
    for (const LayerDump& sub : layer.sublayers)
        shownTexts(sub, at, found);
}

/// Empty when a text holding `title` is drawn inside the canvas, in a shown
/// layer (all its parents shown too) wide enough to read; else what was found.
QString notShown(Scene& s, const QString& title)
{
    QList<std::pair<QString, QRectF>> found;
    shownTexts(s.canvas().rootLayer()->dump(), QPointF(), found);
    QStringList seen;
    for (const auto& [text, rect] : found) {
        if (!text.contains(title))
            continue;
        if (QRectF(s.canvas().rect()).intersects(rect) && rect.width() > 10)
            return {};
        seen.append(u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    }
    const QString where = seen.isEmpty() ? QString() : u" (only at "_s + seen.join(u"; "_s) + u')';
    return title + u" is not drawn in view"_s + where;
}

} // namespace alldaytitle

namespace updates {

/// An install folder to update in place, for the application's updater.
QString installFolder()
{
    static QTemporaryDir folder;
    const QString root = folder.filePath(u"apps/Tolva"_s);
    QDir().mkpath(root + u"/bin"_s);
    QFile identity(root + u"/identity.json"_s);
    identity.open(QIODevice::WriteOnly | QIODevice::Truncate);
    identity.write("{\"id\":\"org.tolva.calendar\",\"version\":\"0.1.0\",\"build\":1}");
    return root;
}

UpdatePill* pill(Scene& s)
{
    return s.window().findChild<UpdatePill*>(u"updatePill"_s);
}

/// Keeps the window dark and light as "update-pill-<name>-dark.png" and "-light.png".
void picture(Scene& s, const QString& name)
{
    s.pictureBothSchemes(u"update-pill-"_s + name);
}

/// The settings' Updates section on screen.
Updates* shownTab(Scene& s)
{
    for (Updates* tab : s.window().findChildren<Updates*>())
        if (tab->isVisible())
            return tab;
    return nullptr;
}

/// Opens the settings at their Updates tab with their key, as wide as their
/// tab column needs, lets `check` look at the section, keeps it dark and
/// light as "settings-updates-<name>", and closes the settings again.
void pictureTab(Scene& s, const QString& name, const std::function<void(Updates&)>& check)
{
    const QSize size = s.window().size();
    SettingsPage::shared().setTab(SettingsTab::updates);
    if (size.width() < 1300)
        s.window().resize(1400, size.height());
    s.key(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(shownTab(s), 5'000);
    QTest::qWait(300); // the page has come in
    check(*shownTab(s));
    if (!QTest::currentTestFailed())
        s.pictureBothSchemes(u"end-to-end-actions-settings-updates-"_s + name);
    s.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!s.model().fullScreen(), 5'000);
    SettingsPage::shared().setTab(SettingsTab::application);
    s.window().resize(size);
    QTest::qWait(100);
}

} // namespace updates

namespace polls {

/// The visible button titled `title` in the window (in the widget named `within` when given).
QAbstractButton* button(Scene& s, const QString& title, const QString& within = {})
{
    QWidget* root = within.isEmpty() ? static_cast<QWidget*>(&s.window()) : s.window().findChild<QWidget*>(within);
    if (!root)
        return nullptr;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->text() == title && button->isVisible())
            return button;
    return nullptr;
}

template <typename T> T* shown(Scene& s)
{
    for (T* widget : s.window().findChildren<T*>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

/// Pictures the window dark and light as "poll-<name>-dark.png" and "-light.png".
void picture(Scene& s, const QString& name)
{
    MainWindow& window = s.window();
    const std::optional<bool> before = ColorScheme::isDark(&window);
    for (const bool dark : { true, false }) {
        ColorScheme::setDark(&window, dark);
        QTest::qWait(350); // entrances are over
        const QString fault = keepPicture(window, u"poll-"_s + name + (dark ? u"-dark.png"_s : u"-light.png"_s));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    ColorScheme::setDark(&window, before);
}

/// "Create Poll" from the menu, named in the new-poll modal.
void askNamed(Scene& s, const QString& name, bool pictured)
{
    s.app->commands().action(u"Create Poll"_s)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(shown<NewPollModal>(s), 5'000);
    NewPollModal* modal = shown<NewPollModal>(s);
    QTRY_VERIFY(modal->nameField()->editor()->hasFocus());
    QTest::keyClicks(modal->nameField()->editor(), name);
    if (pictured)
        picture(s, u"new-modal"_s);
    QTest::keyClick(modal->nameField()->editor(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(s.model().polls().pollDraft() && shown<PollSettings>(s), 5'000);
}

} // namespace polls

// ---- The sharing panel ----

namespace sharing {

QWidget* panel()
{
    QWidget* shown = PeopleWindow::shared().panel();
    return shown && shown->isVisible() ? shown : nullptr;
}

/// The panel's row, pill or button whose accessible name or text is `name`.
QWidget* inPanel(const QString& objectName, const QString& name)
{
    if (!panel())
        return nullptr;
    for (QWidget* widget : panel()->findChildren<QWidget*>(objectName)) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        if (widget->isVisible() && (widget->accessibleName() == name || (button && button->text() == name)))
            return widget;
    }
    return nullptr;
}

void click(QWidget* widget, Qt::KeyboardModifiers modifiers = {}, std::optional<QPoint> at = std::nullopt)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, at.value_or(widget->rect().center()));
}

/// Opens the context menu of `widget` and chooses `text` (in a submenu after "/").
void choose(QWidget* widget, const QString& text)
{
    QVERIFY(widget);
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QMenu* menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
    QAction* item = endtoend::withText(menu->actions(), text);
    QVERIFY2(item, qPrintable(text));
    item->trigger();
    menu->close();
}

/// A visible button of the modal shown over the panel, by its title.
QAbstractButton* modalButton(const QString& title)
{
    QWidget* content = PeopleModal::shared().content();
    if (!content || !content->isVisible())
        return nullptr;
    for (auto* button : content->findChildren<QAbstractButton*>())
        if (button->text() == title && button->isVisible())
            return button;
    return nullptr;
}

/// The popover form open on the panel's add icon, once it shows.
QLineEdit* formField()
{
    for (QWidget* top : QApplication::allWidgets())
        if (top->objectName() == u"peopleFormField"_s && top->isVisible())
            return qobject_cast<QLineEdit*>(top);
    return nullptr;
}

PeopleListView* list()
{
    return panel() ? panel()->findChild<PeopleListView*>() : nullptr;
}

/// Chooses `item` in the panel's add menu and types `text` in the popover
/// form it opens, whose field is then `field`.
void typeInAddForm(const QString& item, const QString& text, QLineEdit*& field)
{
    click(PeopleWindow::shared().panel()->findChild<QWidget*>(u"peopleAdd"_s));
    QMenu* menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
    endtoend::withText(menu->actions(), item)->trigger();
    menu->close();
    QTRY_VERIFY_WITH_TIMEOUT(formField(), 3'000);
    field = formField();
    click(field);
    QTest::keyClicks(field, text);
    QTest::qWait(200);
}

/// Clicks the name of the listed person `userId`.
void clickPerson(qint64 userId, Qt::KeyboardModifiers modifiers = {})
{
    PeopleListView* people = list();
    QVERIFY(people && !people->rowRect(userId).isEmpty());
    const QRect row = people->rowRect(userId);
    QTest::mouseClick(people, Qt::LeftButton, modifiers, QPoint(row.center().x() + 40, row.center().y()));
}

/// Chooses `text` in the menu of the listed person `userId`.
void choosePerson(qint64 userId, const QString& text)
{
    PeopleListView* people = list();
    QVERIFY(people && !people->rowRect(userId).isEmpty());
    const QPoint at = people->rowRect(userId).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, people->mapToGlobal(at));
    QApplication::sendEvent(people, &event);
    QMenu* menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
    QAction* item = endtoend::withText(menu->actions(), text);
    QVERIFY2(item, qPrintable(text));
    item->trigger();
    menu->close();
}

void open(Scene& s)
{
    if (!s.model().people().open())
        s.key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(panel() && s.model().people().me(), 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(list() && !list()->rowRect(2).isEmpty(), 5'000);
}

/// Opens the panel and chooses "Remove…" in the menu of the listed person
/// `userId`, until the panel asks.
void askToRemove(Scene& s, qint64 userId)
{
    open(s);
    if (QTest::currentTestFailed())
        return;
    choosePerson(userId, u"Remove…"_s);
    QTRY_VERIFY_WITH_TIMEOUT(modalButton(u"Remove"_s), 3'000);
}

/// Closes the panel with the close button of its top strip.
void close(Scene& s)
{
    PeopleModal::shared().hide();
    if (panel())
        click(panel()->findChild<QWidget*>(u"peopleClose"_s));
    QTRY_VERIFY(!panel());
    QVERIFY(!s.model().people().open());
}

} // namespace sharing

class UserActionsTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { endtoend::useOwnHome(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void userActions_data();
    void userActions();

private:
    /// Past events and the current hour's badge are drawn the same in every run.
    endtoend::PinnedClock m_clock { QTime(21, 37) };
    Scene m_scene;
};

void UserActionsTest::initTestCase()
{
    // Every scene the window shows (the first included) is the same state
    // painted from nothing: checked as it settles and as it is pictured.
    painttest::turnOn();
    PaintCheck::setEveryFrame(false);
    Clock::install(&m_clock);
    FakeServer::setClock([this] { return m_clock.now(); });
    Scene& s = m_scene;
    // The start fails no request twice either.
    QTest::failOnWarning(QRegularExpression(u"QNetworkReply.*must only be called once"_s));
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(endtoend::home().path()));
    maincontent::install();
    s.app = std::make_unique<OVCalendarApp>(LaunchOptions {});
    s.tuesday = endtoend::demoDay(s.model());

    // Both servers hold the same demo week, each with an account of its own.
    s.server = std::make_unique<FakeServer>();
    s.other = std::make_unique<FakeServer>();
    QVERIFY(s.server->start() && s.other->start());
    s.server->serveCatalogue();
    s.other->serveCatalogue();
    s.demo = std::make_unique<DemoServer>(*s.server, s.tuesday);
    s.otherDemo = std::make_unique<DemoServer>(*s.other, s.tuesday);
    for (FakeServer* server : { s.server.get(), s.other.get() })
        connect(server, &FakeServer::received, this, [this] { m_scene.heard(); });

    endtoend::showWindow(*s.app);
    endtoend::signIn(s.content(), s.model(), *s.server, *s.demo);
    if (QTest::currentTestFailed())
        return;
    // The user signed in to the other server before; this one stays current.
    const Connection other { s.other->origin(), s.otherDemo->account().adminKey };
    QVERIFY(other.save());
    s.model().connection()->choose();
    QCOMPARE(Connection::known().size(), 2);
    s.noteTextsFit();
    s.expectNoTextCut();
}

void UserActionsTest::cleanupTestCase()
{
    m_scene.app.reset();
    m_scene.otherDemo.reset();
    m_scene.demo.reset();
    m_scene.other.reset();
    m_scene.server.reset();
    FakeServer::setClock({});
    Clock::install(nullptr);
}

void UserActionsTest::init()
{
    Scene& s = m_scene;
    // No request of the application is failed twice (Qt warns of it).
    QTest::failOnWarning(QRegularExpression(u"QNetworkReply.*must only be called once"_s));
    QVERIFY(s.app);
    // Back at the start: the first server, online, its demo week drawn, nothing selected.
    if (s.model().gridDrafts().drafting())
        s.model().gridEdits().deleteSelection();
    // A poll draft that a failed row left goes with it.
    if (s.model().polls().pollDraft())
        s.model().polls().cancelPollDraft();
    s.model().editState().setSelection(std::nullopt);
    s.model().pickedRanges().setEditRanges({});
    s.model().editState().setOwnBooking(std::nullopt);
    s.model().peeks().setPeekPreview(std::nullopt);
    if (!s.model().connection() || s.model().connection()->origin != s.server->origin()) {
        s.model().useServer(s.server->origin());
        s.waitForLoad();
    }
    if (s.model().days().value(0).toLocalTime().date() != s.monday()) {
        s.model().go(QDateTime(s.monday(), QTime(12, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), s.monday(), 5'000);
    }
    s.waitForLoad();
    s.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.window()));
    s.settle();
    s.server->clearRequests();
    s.other->clearRequests();
    s.seen.clear();
    s.seenFrom = QRectF();
    s.seenBox.reset();
    s.seenAtPointer = false;
    s.seenObject = nullptr;
    s.textCuts.clear();
}

void UserActionsTest::cleanup()
{
    Scene& s = m_scene;
    if (s.pressedAt)
        s.release(*s.pressedAt);
    s.server->failAll(std::nullopt);
    s.server->stopHolding();
    s.other->stopHolding();
    // A row that failed while the outbox's folder was blocked puts it back.
    (void)outboxInTheWay().clear();
    s.server->setGate({});
    if (ServerReach::shared().offline())
        ServerReach::shared().answered();
    // Whatever the row showed, no label took outside text for markup.
    const QStringList autoText = endtoend::autoTextLabels();
    QVERIFY2(autoText.isEmpty(), qPrintable(autoText.join(u"\n"_s)));
}

namespace bookingsui {

/// The bookings page of the window, once shown.
BookingsView* view(Scene& s)
{
    for (BookingsView* each : s.window().findChildren<BookingsView*>())
        if (each->isVisible())
            return each;
    return nullptr;
}

/// Opens a fresh bookings page with Ctrl+3 and waits for its first list.
BookingsView* open(Scene& s)
{
    if (s.model().sheet() == Sheet::Bookings) {
        s.key(Qt::Key_3, Qt::ControlModifier);
        if (!QTest::qWaitFor([&] { return !view(s); }, 5'000))
            return nullptr;
    }
    s.key(Qt::Key_3, Qt::ControlModifier);
    const bool listed = QTest::qWaitFor(
        [&] {
            BookingsView* page = view(s);
            return page && !page->finder().found().isEmpty() && !page->finder().loading();
        },
        10'000);
    return listed ? view(s) : nullptr;
}

void click(QWidget* widget)
{
    QVERIFY(widget && widget->isVisible());
    QTest::mouseMove(widget, widget->rect().center());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

/// Clicks the row of the booking with the server id `id` in the list.
void openRow(Scene& s, BookingsView* page, const QString& id)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < page->list()->bookings().size(); ++i)
        if (page->list()->bookings().at(i).id().endsWith(u':' + id))
            index = i;
    QVERIFY2(index >= 0, qPrintable(id + u" is not listed"_s));
    BookingsList* list = page->list();
    const QRectF frame = *list->rowRect(index);
    QScrollArea* scroll = nullptr;
    for (QWidget* up = list; up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    if (scroll)
        scroll->ensureVisible(0, list->mapTo(scroll->widget(), frame.center().toPoint()).y(), 0, 60);
    QTest::qWait(50);
    QTest::mouseClick(list, Qt::LeftButton, {}, frame.center().toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(page->detail() && page->detail()->isVisible(), 5'000);
    QTRY_VERIFY_WITH_TIMEOUT(!page->detail()->history().isEmpty(), 5'000);
    Q_UNUSED(s);
}

/// Opens the dropdown with the mouse and picks the item titled `label`.
void pick(TolvaOptionsDropdown* dropdown, const QString& label)
{
    click(dropdown->button());
    QTRY_VERIFY_WITH_TIMEOUT(dropdown->menu() && dropdown->menu()->isVisible(), 3'000);
    QMenu* menu = dropdown->menu();
    for (QAction* action : menu->actions()) {
        if (action->text() == label) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(u"no item "_s + label));
}

/// Answers the window's question with the button titled `title`.
void answer(Scene& s, const QString& title)
{
    QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 3'000);
    QTest::qWait(500); // the card springs in
    for (TolvaButton* button : WindowModal::shared().overlay()->findChildren<TolvaButton*>()) {
        if (button->text() == title && button->isVisible()) {
            click(button);
            return;
        }
    }
    QFAIL(qPrintable(u"no button "_s + title));
}

/// The demo's page booking with the id, as the server holds it now.
QJsonObject page(Scene& s, const QString& id)
{
    return s.demo->bookingServer().booking(id);
}

} // namespace bookingsui

void UserActionsTest::userActions_data()
{
    QTest::addColumn<UserAction>("row");
    const auto row = [](const char* name, Step act, Step expect) {
        QTest::newRow(name) << UserAction { std::move(act), std::move(expect) };
    };

    // The box is drawn under the pointer while the drag goes on, and the
    // release reaches the server with the new times.
    row(
        "drag an event an hour down",
        [](Scene& s) {
            s.before = startOf(s.demo->event(u"review"_s));
            s.dragDown(u"review"_s, s.hour());
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(startOf(s.demo->event(u"review"_s)), s.before.addSecs(3600), 20'000);
            // After the release the box rests an hour lower.
            QTRY_VERIFY_WITH_TIMEOUT(
                s.drawnBox(u"review"_s) && std::abs(s.drawnBox(u"review"_s)->top() - s.seenFrom.top() - s.hour()) < 2,
                5'000);
            QVERIFY2(s.seenAtPointer,
                qPrintable(u"mid-drag the box was drawn from y %1 to %2, the pointer was at y %3"_s
                               .arg(s.seenBox.value_or(QRectF()).top())
                               .arg(s.seenBox.value_or(QRectF()).bottom())
                               .arg(s.seenPointer.y())));
        });

    row(
        "Ctrl+N opens quick entry", [](Scene& s) { s.key(Qt::Key_N, Qt::ControlModifier); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
            // What the user types next goes into the new event's title, read as a phrase.
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField() && s.titleField()->hasFocus(), 3'000);
        });

    row(
        "Ctrl+R refreshes", [](Scene& s) { s.key(Qt::Key_R, Qt::ControlModifier); },
        [](Scene& s) {
            // The server forgets its reads of the calendars, then they are read afresh.
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(kForgetReads).isEmpty(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.readAfter(kForgetReads, kWeekEvents), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().refreshing(), 5'000);
        });

    // On Wednesday: the standup at 9, lunch at 12:30 and the planning at 13.
    row(
        "Up and Down step through the events",
        [](Scene& s) {
            s.clickEvent(u"lunch"_s);
            for (const int key : { Qt::Key_Down, Qt::Key_Up, Qt::Key_Up })
                s.seen.append(s.stepSelection(key));
        },
        [](Scene& s) {
            const QString standup = u"standup_"_s + s.tuesday.addDays(1).toString(u"yyyyMMdd"_s);
            QCOMPARE(s.seen, QStringList({ u"planning"_s, u"lunch"_s, standup }));
        });

    row(
        "a swipe to the next week stays there", [](Scene& s) { s.swipe(7); },
        [](Scene& s) {
            const QDate next = s.monday().addDays(7);
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), next, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.canvas().animations().snapTarget, 5'000);
            QTest::qWait(1'000); // long enough to spring back, if it would
            QCOMPARE(s.shownFirst(), next);
            QCOMPARE(s.model().days().value(0).toLocalTime().date(), next);
            QVERIFY2(std::abs(s.canvas().viewport().offset - std::round(s.canvas().viewport().offset)) < 0.01,
                qPrintable(QString::number(s.canvas().viewport().offset)));
        });

    // A draft whose title the user typed, left by changing server: nothing of it reaches the new server.
    row(
        "server switch during a titled draft",
        [](Scene& s) {
            s.drawDraft(s.tuesday.addDays(1), 15 * 60);
            s.typeTitle(u"Board meeting"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.model().gridDrafts().draftPreview().value_or(DraftPreview {}).title, u"Board meeting"_s, 3'000);
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            s.settle(EditQueueSection::editWait.count() + 1'000);
            for (const FakeServer::Request& request : s.other->requests())
                QVERIFY2(!request.body.contains("Board meeting"), qPrintable(describe({ request })));
            QVERIFY2(s.other->requestsTo(kEventWrites).isEmpty(), qPrintable(describe(writes(*s.other))));
        });

    // A new event saved while earlier edits are still on their way, the
    // server changed before they are answered: the event is made on the
    // server it was drawn on, under its title, and nothing of it reaches the
    // other server or its view.
    row(
        "a new event cut off by a server switch is made on its own server",
        [](Scene& s) {
            s.before = startOf(s.demo->event(u"planning"_s));
            s.clickEvent(u"planning"_s);
            s.settle(); // the inspector's own read of the details
            s.server->holdNext(kEventWrites);
            s.typeStart(u"15:00"_s);
            // The move is on its way; a second waits behind it, and the new
            // event's save waits for both.
            QTRY_COMPARE_WITH_TIMEOUT(s.server->held(kEventWrites), 1, 5'000);
            s.typeStart(u"16:00"_s);
            s.drawDraft(s.tuesday.addDays(2), 17 * 60);
            s.typeTitle(u"Quarterly review"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.model().gridDrafts().draftPreview().value_or(DraftPreview {}).title, u"Quarterly review"_s, 3'000);
            QTest::keyClick(s.titleField(), Qt::Key_Return);
            s.settle(300);
            QVERIFY(s.demo->eventTitled(u"Quarterly review"_s).isEmpty());
            s.switchTo(*s.other);
            s.server->release(kEventWrites);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.demo->eventTitled(u"Quarterly review"_s).isEmpty(), 10'000);
            s.settle(EditQueueSection::editWait.count() + 1'000);
            for (const FakeServer::Request& request : s.other->requests())
                QVERIFY2(!request.body.contains("Quarterly review"), qPrintable(describe({ request })));
            QVERIFY(s.otherDemo->eventTitled(u"Quarterly review"_s).isEmpty());
            for (const CalendarEvent& event : s.model().events())
                QVERIFY(event.title != u"Quarterly review"_s);
            QVERIFY(!s.model().gridDrafts().drafting());
            // Back on the first server, the waiting move goes too; the
            // demo's planning goes back to its time for the rows after.
            s.switchTo(*s.server);
            QTRY_COMPARE_WITH_TIMEOUT(
                startOf(s.demo->event(u"planning"_s)), QDateTime(s.tuesday.addDays(1), QTime(16, 0)), 20'000);
            s.clickEvent(u"planning"_s);
            s.typeStart(s.before.toLocalTime().toString(u"HH:mm"_s));
            QTRY_COMPARE_WITH_TIMEOUT(startOf(s.demo->event(u"planning"_s)), s.before, 10'000);
        });

    // The deletion reads the event's details first; the user changes server while they are on the way.
    row(
        "server switch during a deletion",
        [](Scene& s) {
            s.clickEvent(u"dentist"_s);
            s.settle(); // the inspector's own read of the details
            s.server->holdNext(kDetail);
            s.key(Qt::Key_Delete);
            QTRY_COMPARE_WITH_TIMEOUT(s.server->held(kDetail), 1, 3'000);
            s.switchTo(*s.other);
            s.server->release(kDetail);
        },
        [](Scene& s) {
            s.settle(EditQueueSection::editWait.count() + 1'000);
            QVERIFY2(s.other->requestsTo(kEventWrites).isEmpty(), qPrintable(describe(writes(*s.other))));
            QVERIFY(!s.otherDemo->event(u"dentist"_s).isEmpty());
        });

    // An edit its server has not taken yet waits in its account's outbox:
    // another account signed in on the same server never sends it; it goes,
    // with its own key, once its account is back.
    row(
        "an unsent edit waits for its own account",
        [](Scene& s) {
            s.before = startOf(s.demo->event(u"planning"_s));
            s.demo->allowKey(u"key-of-bo"_s);
            s.demo->peopleServer().setMeFor(u"key-of-bo"_s, 2, u"bo"_s, u"Bo"_s);
            // The server is busy for the send and the send before leaving.
            s.server->failNextTo(u"PATCH"_s, kEventWrites, FakeServer::Reply::error(503, u"Busy"_s), 2);
            s.clickEvent(u"planning"_s);
            s.typeStart(u"15:00"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(kEventWrites).isEmpty(), 5'000);
            QCOMPARE(s.model().scope().account()->id, u"u:1"_s);
            // Signed in as someone else on the same server, as the connection
            // screens do after a sign-in.
            s.model().setConnection(Connection { s.server->origin(), u"key-of-bo"_s });
            s.waitForLoad();
        },
        [](Scene& s) {
            s.settle(EditQueueSection::editWait.count() + 1'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().scope().account()->id, u"u:2"_s, 5'000);
            const auto sentWith = [&s](const QString& key) {
                QList<FakeServer::Request> sent;
                for (const FakeServer::Request& request : s.server->requestsTo(kEventWrites))
                    if (request.header("authorization") == "Bearer " + key.toUtf8()
                        || request.header("cookie") == "ov_admin=" + key.toUtf8())
                        sent.append(request);
                return sent;
            };
            QVERIFY2(sentWith(u"key-of-bo"_s).isEmpty(), qPrintable(describe(sentWith(u"key-of-bo"_s))));
            QVERIFY(s.model().editQueue().queuedEdits().isEmpty());
            QCOMPARE(startOf(s.demo->event(u"planning"_s)), s.before);

            // The first account is back: its edit goes, with its key.
            s.server->clearRequests();
            s.model().setConnection(Connection::load(s.server->origin()));
            s.waitForLoad();
            QTRY_COMPARE_WITH_TIMEOUT(
                startOf(s.demo->event(u"planning"_s)), QDateTime(s.tuesday.addDays(1), QTime(15, 0)), 20'000);
            QVERIFY(!sentWith(s.model().connection()->key).isEmpty());
            QVERIFY(sentWith(u"key-of-bo"_s).isEmpty());

            // The demo's planning as it was.
            s.clickEvent(u"planning"_s);
            s.typeStart(s.before.toLocalTime().toString(u"HH:mm"_s));
            QTRY_COMPARE_WITH_TIMEOUT(startOf(s.demo->event(u"planning"_s)), s.before, 10'000);
        });

    // Ctrl+Q with an edit the server has not taken while its outbox can't be
    // written (a file stands where the folder should be): ending then would
    // lose the edit, so the window stays and says so again, in its modal;
    // the program ends once the edit is on disk, and the modal goes with it.
    row(
        "quitting while the outbox can't be written",
        [](Scene& s) {
            s.before = startOf(s.demo->event(u"planning"_s));
            s.clickEvent(u"planning"_s);
            s.settle(); // the inspector's own read of the details
            // The server is busy for every send meanwhile.
            s.server->setGate([](const FakeServer::Request& request) -> std::optional<FakeServer::Reply> {
                if (request.method == u"PATCH"_s && request.path.startsWith(kEventWrites))
                    return FakeServer::Reply::error(503, u"Busy"_s);
                return std::nullopt;
            });
            QVERIFY(outboxInTheWay().block());
            s.typeStart(u"15:00"_s);
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().error().value_or(QString()).contains(u"couldn’t be saved on this computer"_s), 5'000);
            // The user saw it and went on.
            s.model().setError(std::nullopt);
            s.quits = 0;
            s.app->delegate().exitProgram = [&s] { ++s.quits; };
            s.key(Qt::Key_Q, Qt::ControlModifier);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().error().value_or(QString()).endsWith(u"Trying again; quitting now would lose them."_s),
                5'000);
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
            QCOMPARE(WindowModal::shared().questionTitle(), *s.model().error());
            s.settle();
            QCOMPARE(s.quits, 0);
            QVERIFY(s.window().isVisible());
            QVERIFY(WindowModal::shared().isUp(&s.window()));
            const QString outbox = *s.model().editQueue().outboxFile();
            QVERIFY(outboxInTheWay().clear());
            QTRY_COMPARE_WITH_TIMEOUT(s.quits, 1, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            s.app->delegate().exitProgram = [] { QCoreApplication::exit(0); };
            QVERIFY(QFile::exists(outbox));

            // The edit goes once the server answers, and the demo's planning is put back.
            s.server->setGate({});
            ServerReach::shared().answered();
            s.model().editQueue().flushEdits();
            QTRY_COMPARE_WITH_TIMEOUT(
                startOf(s.demo->event(u"planning"_s)), QDateTime(s.tuesday.addDays(1), QTime(15, 0)), 20'000);
            s.clickEvent(u"planning"_s);
            s.typeStart(s.before.toLocalTime().toString(u"HH:mm"_s));
            QTRY_COMPARE_WITH_TIMEOUT(startOf(s.demo->event(u"planning"_s)), s.before, 10'000);
        });

    // A start typed into the inspector reaches the server; Ctrl+Z puts the old times back there.
    row(
        "undo an inspector time change",
        [](Scene& s) {
            s.before = startOf(s.demo->event(u"planning"_s));
            s.beforeEnd = endOf(s.demo->event(u"planning"_s));
            s.clickEvent(u"planning"_s);
            s.typeStart(u"15:00"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                startOf(s.demo->event(u"planning"_s)), QDateTime(s.tuesday.addDays(1), QTime(15, 0)), 10'000);
            s.server->clearRequests();
            s.key(Qt::Key_Z, Qt::ControlModifier);
        },
        [](Scene& s) {
            QTRY_VERIFY2_WITH_TIMEOUT(startOf(s.demo->event(u"planning"_s)) == s.before,
                qPrintable(u"the server got: "_s + describe(writes(*s.server))), 8'000);
            QCOMPARE(endOf(s.demo->event(u"planning"_s)), s.beforeEnd);
        });

    // The event card's header drags the panel with the pointer; Escape
    // mid-drag closes the card and ends the drag, so the next card is
    // placed beside its event again.
    row(
        "the card's header drags the panel and Escape mid-drag ends the drag",
        [](Scene& s) {
            s.clickEvent(u"planning"_s);
            QTRY_VERIFY_WITH_TIMEOUT(Inspector::shared().panel() && Inspector::shared().panel()->isVisible()
                    && Inspector::shared().panel()->findChild<PanelGrabStrip*>(u"cardGrab"_s),
                5'000);
            s.settle();
            PanelGrabStrip* strip = Inspector::shared().panel()->findChild<PanelGrabStrip*>(u"cardGrab"_s);
            QVERIFY(strip->isVisible());
            const QPoint from = strip->mapTo(&s.window(), QPoint(10, strip->height() / 2));
            const QPoint panelBefore = Inspector::shared().panel()->pos();
            QWindow* window = s.window().windowHandle();
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, from + QPoint(-6 * step, 4 * step), 5);
            QTRY_VERIFY(Inspector::shared().dragging());
            QTRY_VERIFY(Inspector::shared().panel()->pos() != panelBefore);
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().selection(), 3'000);
            QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(-60, 40));
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!Inspector::shared().panel()->isVisible(), 3'000);
            QVERIFY(!Inspector::shared().dragging());
            s.clickEvent(u"lunch"_s);
            QTRY_VERIFY_WITH_TIMEOUT(Inspector::shared().panel()->isVisible(), 5'000);
            QVERIFY(!Inspector::shared().dragging());
            s.key(Qt::Key_Escape);
        });

    // The card's calendar row names the event's calendar on its drop-down,
    // whole, with the chevron after it.
    row(
        "the card's calendar row names the calendar",
        [](Scene& s) {
            s.clickEvent(u"lunch"_s);
            TolvaDropdown* picker = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(Inspector::shared().panel() && Inspector::shared().panel()->isVisible()
                    && (picker = Inspector::shared().panel()->findChild<TolvaDropdown*>(u"calendar"_s))
                    && picker->isVisible(),
                5'000);
            s.settle();
            picker = Inspector::shared().panel()->findChild<TolvaDropdown*>(u"calendar"_s);
            QVERIFY(picker);
            QString home;
            for (const CalendarInfo& info : s.model().calendars().calendarInfos())
                if (info.id == u"home"_s)
                    home = info.summary;
            QVERIFY(!home.isEmpty());
            const TolvaLabel* text = picker->face()->textLabel();
            QCOMPARE(text->text(), home);
            QVERIFY2(text->width() >= std::ceil(QFontMetricsF(text->font()).horizontalAdvance(home)),
                qPrintable(u"%1 shown in %2 points"_s.arg(home).arg(text->width())));
            const QRect label(text->mapTo(picker->face(), QPoint(0, 0)), text->size());
            QVERIFY(picker->face()->chevronRect().left() >= label.right() + 4);
            s.pictureBothSchemes(u"end-to-end-actions-card-calendar-row"_s);
            s.key(Qt::Key_Escape);
        },
        [](Scene& s) { QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().selection(), 5'000); });

    // The card's title sits in its field box, in the focused fill while it is
    // typed in; a long title wraps onto more lines of the box, and Return
    // sends it whole. (Typed back afterwards, for the rows that follow.)
    row(
        "a long title wraps in the card's title box",
        [](Scene& s) {
            s.clickEvent(u"focus"_s);
            QPointer<QPlainTextEdit> title;
            QTRY_VERIFY_WITH_TIMEOUT(Inspector::shared().panel() && Inspector::shared().panel()->isVisible()
                    && (title = Inspector::shared().panel()->findChild<QPlainTextEdit*>(u"title"_s))
                    && title->isVisible() && title->toPlainText() == u"Focus time"_s,
                5'000);
            s.settle();
            auto* box = qobject_cast<CardTitleField*>(title->parentWidget());
            QVERIFY(box);
            // The box's own fill, over the card's ground (the chip colours are see-through).
            const auto fill = [box] { return box->grab().toImage().pixelColor(4, box->height() / 2); };
            const QColor plain = fill();
            QVERIFY(TolvaPalette::of(box).chip() != TolvaPalette::of(box).chipFocused());
            QCOMPARE(box->shownLines(), 1);
            const int oneLine = box->height();
            QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, title->viewport()->rect().center());
            QTRY_VERIFY(title && title->hasFocus());
            QTRY_VERIFY(fill() != plain);
            QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(title, u"Focus time for the quarterly plan and its budget"_s);
            QTRY_VERIFY(box->shownLines() >= 2);
            QVERIFY(box->height() > oneLine);
            s.settle();
            s.pictureBothSchemes(u"end-to-end-actions-card-long-title"_s);
            QTest::keyClick(title, Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.demo->event(u"focus"_s).value(u"title"_s).toString(),
                u"Focus time for the quarterly plan and its budget"_s, 10'000);
            auto* title = Inspector::shared().panel()->findChild<QPlainTextEdit*>(u"title"_s);
            QVERIFY(title);
            QVERIFY(!title->toPlainText().contains(u'\n'));
            if (!title->hasFocus())
                QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, title->viewport()->rect().center());
            QTRY_VERIFY(title->hasFocus());
            QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(title, u"Focus time"_s);
            QTest::keyClick(title, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(s.demo->event(u"focus"_s).value(u"title"_s).toString(), u"Focus time"_s, 10'000);
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().selection(), 5'000);
        });

    // Alt and the wheel zoom the hours; with nothing selected and no time
    // cursor the minute in the middle of the body stays where it was, not
    // the one under the pointer.
    row(
        "a zoom by wheel keeps the middle of the body in place",
        [](Scene& s) {
            s.model().editCursor().setEditCursor(std::nullopt);
            s.settle();
            CalendarCanvas& canvas = s.canvas();
            const double middle
                = (canvas.viewport().scrollY + canvas.bodyHeight() / 2) / canvas.viewport().hourHeight * 60;
            s.seen = QStringList { QString::number(middle), QString::number(canvas.viewport().hourHeight) };
            const QPointF over(canvas.width() / 2.0, canvas.headerHeight() + 30);
            for (const int step : { 1, 1, 1 }) {
                QWindow* handle = s.window().windowHandle();
                const QPointF point = s.inWindow(over);
                QWheelEvent event(point, handle->mapToGlobal(point), QPoint(0, 40 * step), QPoint(0, 120 * step),
                    Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(handle, &event);
                QTest::qWait(20);
            }
        },
        [](Scene& s) {
            CalendarCanvas& canvas = s.canvas();
            QTRY_VERIFY(std::abs(canvas.viewport().hourHeight - s.seen.value(1).toDouble()) > 1);
            const double middle
                = (canvas.viewport().scrollY + canvas.bodyHeight() / 2) / canvas.viewport().hourHeight * 60;
            QVERIFY2(std::abs(middle - s.seen.value(0).toDouble()) < 2,
                qPrintable(u"the middle was %1, now %2"_s.arg(s.seen.value(0)).arg(middle)));
            // Back to the hour height the rows after expect.
            const double was = s.seen.value(1).toDouble();
            for (int tries = 0; tries < 40 && std::abs(canvas.viewport().hourHeight - was) > 0.5; ++tries) {
                const int sign = canvas.viewport().hourHeight > was ? -1 : 1;
                QWindow* handle = s.window().windowHandle();
                const QPointF point = s.inWindow(QPointF(canvas.width() / 2.0, canvas.height() / 2.0));
                const double gap = std::abs(std::log(canvas.viewport().hourHeight / was)) / 0.004;
                const int pixels = std::max(1, int(std::min(gap, 40.0)));
                QWheelEvent event(point, handle->mapToGlobal(point), QPoint(0, sign * pixels), QPoint(0, sign * 120),
                    Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(handle, &event);
                QTest::qWait(20);
            }
            QVERIFY2(std::abs(canvas.viewport().hourHeight - was) <= 0.5,
                qPrintable(QString::number(canvas.viewport().hourHeight)));
            s.settle();
        });

    // The end time's list offers 15 minutes to 24 hours after the start,
    // never a time before it; a picked end reaches the server as it is.
    row(
        "the end time list offers times after the start",
        [](Scene& s) {
            s.before = startOf(s.demo->event(u"planning"_s));
            s.beforeEnd = endOf(s.demo->event(u"planning"_s));
            s.clickEvent(u"planning"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.startField(), 3'000);
            const auto endField = [&s]() -> TimeField* {
                QList<TimeField*> fields = Inspector::shared().panel()->findChildren<TimeField*>();
                fields.removeIf([&s](TimeField* field) {
                    return !field->isVisible() || field == s.startField()
                        || field->mapToGlobal(QPoint()).y() != s.startField()->mapToGlobal(QPoint()).y();
                });
                return fields.isEmpty() ? nullptr : fields.first();
            };
            QTRY_VERIFY_WITH_TIMEOUT(endField(), 3'000);
            TimeField* end = endField();
            QTest::mouseClick(
                s.window().windowHandle(), Qt::LeftButton, {}, end->mapTo(&s.window(), end->rect().center()));
            QTRY_VERIFY_WITH_TIMEOUT(endField() && endField()->anchor()->isOpen(), 3'000);
            auto* list = qobject_cast<TimeList*>(endField()->anchor()->content());
            QVERIFY(list);
            QCOMPARE(list->options().size(), qsizetype(96));
            QCOMPARE(list->options().first(), s.before.addSecs(15 * 60));
            QCOMPARE(list->options().last(), s.before.addSecs(24 * 3600));
            // 45 minutes after the start.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->rowTop(2) + 5));
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(endOf(s.demo->event(u"planning"_s)), s.before.addSecs(45 * 60), 10'000);
            QCOMPARE(startOf(s.demo->event(u"planning"_s)), s.before);
            s.key(Qt::Key_Escape);
            s.key(Qt::Key_Z, Qt::ControlModifier);
            QTRY_COMPARE_WITH_TIMEOUT(endOf(s.demo->event(u"planning"_s)), s.beforeEnd, 8'000);
        });

    // While the docked editor takes the sidebar's place the window's ground
    // shows its faint stripes; they go with the editor.
    row(
        "the window ground is striped while the docked editor replaces the sidebar",
        [](Scene& s) { s.key(Qt::Key_E, Qt::ControlModifier); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().editState().edit(), 5'000);
            auto* ground = qobject_cast<WindowGround*>(s.content().windowGround());
            QVERIFY(ground);
            QVERIFY(ground->isVisible());
            if (s.model().sidebarReplaced()) {
                QTRY_VERIFY_WITH_TIMEOUT(ground->stripeOpacity() >= 1, 3'000);
                s.pictureBothSchemes(u"end-to-end-window-ground-striped"_s);
            } else {
                QVERIFY(!ground->showsStripes());
            }
            s.seen = QStringList { s.model().sidebarReplaced() ? u"replaced"_s : u"beside"_s };
            s.model().editState().setEdit(std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().edit(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(!ground->showsStripes(), 3'000);
            QCOMPARE(s.seen, QStringList { u"replaced"_s });
        });

    // Setup (Ctrl+E) opens the editor on an availability. A colour picked there
    // is a draft; leaving the editor asks about it by the availability's
    // name, and Save sends it before the editor closes.
    row(
        "recolour an availability and save it at the prompt",
        [](Scene& s) {
            s.key(Qt::Key_E, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().editState().edit() && s.structurePane(), 5'000);
            s.seen.append(s.model().editState().edit()->structureId);
            s.seen.append(s.model().editState().editStructure()->name);
            TolvaSwatches* swatches = s.structurePane()->swatches();
            // The first swatch that is not the availability's colour.
            const QString before = s.model().editState().editStructure()->color.value_or(QString());
            QPoint at;
            for (int x = 4; x < swatches->width() && at.isNull(); x += 4) {
                QTest::mouseClick(swatches, Qt::LeftButton, {}, QPoint(x, swatches->height() / 2));
                if (s.model().settingsDrafts().settingsDirty())
                    at = QPoint(x, 0);
            }
            QTRY_VERIFY_WITH_TIMEOUT(s.model().settingsDrafts().settingsDirty(), 3'000);
            s.seen.append(
                s.model().settingsDrafts().drafted(*s.model().editState().editStructure()).color.value_or(QString()));
            QVERIFY(s.seen.last() != before);
            s.key(Qt::Key_E, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 3'000);
            QTest::qWait(500); // the card springs in
            s.pictureBothSchemes(u"end-to-end-actions-unsaved-changes"_s);
            s.seen.append(WindowModal::shared().questionTitle());
            // Return answers with the default button, Save.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && WindowModal::shared().overlay()->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Return);
        },
        [](Scene& s) {
            const QString id = s.seen.value(0);
            QCOMPARE(s.seen.value(3), u"Changes were made to \u201c"_s + s.seen.value(1) + u"\u201d"_s);
            const QString path = u"/api/v1/admin/structures/"_s + id;
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(path).isEmpty(), 5'000);
            const FakeServer::Request sent = s.server->requestsTo(path).first();
            QCOMPARE(sent.method, u"PATCH"_s);
            QCOMPARE(QJsonDocument::fromJson(sent.body).object().value(u"color"_s).toString(), s.seen.value(2));
            QTRY_VERIFY(!s.model().editState().edit());
            QVERIFY(!s.model().settingsDrafts().settingsDraft());
            s.settle();
            QVERIFY2(!s.model().error(), qPrintable(s.model().error().value_or(QString())));
        });

    // The structure's menu previews a page's bookable slots over the week.
    row(
        "preview a page's slots from the sidebar",
        [](Scene& s) {
            QVERIFY(s.wheelToMinute(13 * 60));
            s.chooseInStructureMenu(u"consult"_s, u"Preview “Consultation”"_s);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().peeks().peekPreview() && !s.model().peeks().peekPreview()->slots.isEmpty(), 5'000);
            QCOMPARE(s.model().peeks().peekPreview()->slug, u"consult"_s);
            // Tuesday's open afternoon, in half hours.
            QVERIFY(s.model().peeks().peekPreview()->slots.contains(
                Span { QDateTime(s.tuesday, QTime(13, 0)), QDateTime(s.tuesday, QTime(13, 30)) }));
            s.pictureBothSchemes(u"end-to-end-actions-page-preview"_s);
            s.key(Qt::Key_Escape);
        });

    // The owner books a page for a client: a slot picked on the grid, the
    // client's details typed into the form, the booking confirmed.
    row(
        "book one's own page for a client",
        [](Scene& s) {
            QVERIFY(s.wheelToMinute(13 * 60));
            s.chooseInStructureMenu(u"consult"_s, u"Book “Consultation”…"_s);
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().editState().ownBooking() && !s.model().editState().ownBooking()->slots.isEmpty(), 5'000);
            QTest::qWait(300); // the slots are drawn
            s.click(s.at(s.tuesday, 13 * 60 + 10));
            QTRY_VERIFY_WITH_TIMEOUT(s.model().editState().ownBooking()->chosen, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.bookingForm(), 3'000);
            BookingView* form = s.bookingForm();
            QTest::mouseClick(form->nameField(), Qt::LeftButton);
            QTest::keyClicks(form->nameField(), u"Ann Client"_s);
            QTest::mouseClick(form->emailField(), Qt::LeftButton);
            QTest::keyClicks(form->emailField(), u"ann@example.com"_s);
            QTRY_VERIFY(form->confirmButton()->isEnabled());
            s.pictureBothSchemes(u"end-to-end-actions-own-booking"_s);
            QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.server->requestsTo(kBookings).size(), 1, 5'000);
            const QJsonObject body = QJsonDocument::fromJson(s.server->requestsTo(kBookings).first().body).object();
            QCOMPARE(body.value(u"page"_s).toString(), u"consult"_s);
            QCOMPARE(body.value(u"length"_s).toInt(), 30);
            QCOMPARE(QDateTime::fromString(body.value(u"start"_s).toString(), Qt::ISODate),
                QDateTime(s.tuesday, QTime(13, 0)));
            QCOMPARE(body.value(u"customer"_s).toObject(),
                QJsonObject({ { u"name"_s, u"Ann Client"_s }, { u"email"_s, u"ann@example.com"_s } }));
            QVERIFY(!body.contains(u"notes"_s) && !body.contains(u"end"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().ownBooking(), 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.content().toast()->text(), u"Booked"_s, 3'000);
        });

    // With the server out of reach, a delete only says why it cannot be done.
    row(
        "a command with edits off",
        [](Scene& s) {
            s.clickEvent(u"focus"_s);
            s.settle();
            s.server->failAll(FakeServer::Reply::drop());
            ServerReach::shared().unreachable();
            s.server->clearRequests();
            s.key(Qt::Key_Delete);
        },
        [](Scene& s) {
            Toast* toast = s.content().toast();
            // The note slides into the window.
            QTRY_VERIFY_WITH_TIMEOUT(
                toast->isVisible() && toast->text() == kOfflineNote && s.content().rect().contains(toast->geometry()),
                3'000);
            QVERIFY(keepPicture(s.window(), u"end-to-end-actions-offline-note.png"_s).isEmpty());
            s.settle(EditQueueSection::editWait.count() + 1'000);
            // The inspector may try to read the event's details again; no change goes out.
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));
            QVERIFY(s.model().editQueue().inFlight().isEmpty());
        });
    // A new event typed while the server is out of reach: Return says why it
    // cannot be made, and the draft stays with its title; back online, Return
    // makes it under that title.
    row(
        "a new event typed with edits off keeps its title",
        [](Scene& s) {
            // A note an earlier row showed is gone from over the grid.
            QTRY_VERIFY_WITH_TIMEOUT(!s.content().toast()->isVisible(), 15'000);
            s.drawDraft(s.tuesday.addDays(1), 18 * 60);
            s.typeTitle(u"Board meeting"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.model().gridDrafts().draftPreview().value_or(DraftPreview {}).title, u"Board meeting"_s, 3'000);
            s.server->failAll(FakeServer::Reply::drop());
            ServerReach::shared().unreachable();
            s.server->clearRequests();
            QTest::keyClick(s.titleField(), Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.content().toast()->text(), kOfflineNote, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.titleField() ? s.titleField()->toPlainText() : QString(), u"Board meeting"_s, 3'000);
            QCOMPARE(s.model().gridDrafts().draftPreview().value_or(DraftPreview {}).title, u"Board meeting"_s);
            // What is typed next goes on into the title, not to the shortcuts.
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField() && s.titleField()->hasFocus(), 3'000);
            const int days = s.model().dayCount();
            QTest::keyClicks(s.titleField(), u" review"_s);
            QTRY_COMPARE_WITH_TIMEOUT(s.titleField()->toPlainText(), u"Board meeting review"_s, 3'000);
            QCOMPARE(s.model().dayCount(), days);
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));

            // Back online, Return makes it under that title.
            s.server->failAll(std::nullopt);
            ServerReach::shared().answered();
            QTest::keyClick(s.titleField(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!s.demo->eventTitled(u"Board meeting review"_s).isEmpty(), 10'000);
        });

    // The server goes out of reach unnoticed while a new event is typed: the
    // creation fails, the user is told, and the draft comes back with its title.
    row(
        "a new event whose creation cannot reach the server keeps its title",
        [](Scene& s) {
            s.drawDraft(s.tuesday.addDays(1), 17 * 60);
            s.typeTitle(u"Board meeting"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.model().gridDrafts().draftPreview().value_or(DraftPreview {}).title, u"Board meeting"_s, 3'000);
            s.server->failAll(FakeServer::Reply::drop());
            s.server->clearRequests();
            QTest::keyClick(s.titleField(), Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().gridDrafts().drafting(), 8'000);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.titleField() ? s.titleField()->toPlainText() : QString(), u"Board meeting"_s, 5'000);
            QCOMPARE(s.model().gridDrafts().draftPreview().value_or(DraftPreview {}).title, u"Board meeting"_s);
            // Told why, once the creation's road is over.
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().error().value_or(QString()).isEmpty(), 8'000);
            s.model().setError(std::nullopt);
        });

    // From the File menu: a calendar file is previewed, imported, and what
    // failed is listed; its event joins the calendar.
    row(
        "import a calendar file",
        [](Scene& s) {
            QStringList events { importtest::timedEvent(
                u"imp-1"_s, u"Imported review"_s, imports::utc(s.tuesday, 16), imports::utc(s.tuesday, 17)) };
            for (int n = 1; n <= 7; ++n)
                events.append(importtest::brokenEvent(n));
            const QUrl file = imports::writeFile(
                u"Team Plan.ics"_s, importtest::calendarText(events, u"X-WR-CALNAME:Team plan\r\n"_s));
            s.app->commands().action(u"Import"_s)->trigger();
            const auto findChooser = []() -> QFileDialog* {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                        return dialog;
                return nullptr;
            };
            QTRY_VERIFY(findChooser());
            QFileDialog* chooser = findChooser();
            chooser->selectUrl(file);
            static_cast<QDialog*>(chooser)->accept();
        },
        [](Scene& s) {
            QTRY_VERIFY2_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->preview(),
                qPrintable(u"item %1, sheet %2, error %3"_s.arg(Imports::shared().opened().has_value())
                               .arg(imports::opened(s) != nullptr)
                               .arg(imports::opened(s) ? imports::opened(s)->error().value_or(u"none"_s) : QString())),
                10'000);
            OpenedView* view = imports::opened(s);
            QVERIFY(imports::texts(view).contains(u"Team plan"_s));
            QVERIFY(view->findChild<EventListing*>());
            QCOMPARE(view->findChild<EventListing*>()->rows().first().title, u"Imported review"_s);
            imports::picture(s, u"file-ready"_s);
            imports::click(view->button(u"Import"_s));
            QTRY_VERIFY_WITH_TIMEOUT(view->result() && !view->working(), 10'000);
            QCOMPARE(imports::texts(view, u"summary"_s), QStringList { u"1 added, 7 failed"_s });
            QCOMPARE(imports::texts(view, u"failure"_s).size(), 5);
            QVERIFY(!s.demo->eventTitled(u"Imported review"_s).isEmpty());
            imports::picture(s, u"file-done"_s);
            imports::click(view->button(u"Done"_s));
            QTRY_VERIFY(!imports::opened(s));
            QVERIFY(!Imports::shared().opened());
        });

    // A file handed over by another launch that the server can't read: its
    // reason shows, and "Cancel" closes the sheet.
    row(
        "a calendar file the server can't read",
        [](Scene& s) { s.app->open({ imports::writeFile(u"notes.txt"_s, u"Just some notes"_s) }); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->error(), 10'000);
            OpenedView* view = imports::opened(s);
            QVERIFY(imports::texts(view).contains(u"That file isn’t a calendar."_s));
            imports::picture(s, u"file-unreadable"_s);
            imports::click(view->button(u"Cancel"_s));
            QTRY_VERIFY(!imports::opened(s));
        });

    // A "webcal" link from another launch: the server subscribes to it.
    row(
        "subscribe to a webcal link",
        [](Scene& s) { s.app->open({ QUrl(u"webcal://feeds.example.org/Team%20Holidays.ics"_s) }); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->loaded(), 10'000);
            OpenedView* view = imports::opened(s);
            imports::picture(s, u"link"_s);
            imports::click(view->button(u"Subscribe"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!imports::opened(s), 10'000);
            QTRY_COMPARE(s.model().toast(), std::optional(u"Subscribed"_s));
            QCOMPARE(s.demo->imports().subscriptions().size(), 1);
            QCOMPARE(s.demo->imports().subscriptions().first().value(u"url"_s).toString(),
                u"webcal://feeds.example.org/Team%20Holidays.ics"_s);
        });

    // A change of server closes the sheet opened for the last one: the link
    // comes up afresh for the next server, and subscribing there sends it
    // only there.
    row(
        "a webcal link's sheet ends with a server switch",
        [](Scene& s) {
            s.app->open({ QUrl(u"webcal://feeds.example.org/Moon.ics"_s) });
            QTRY_VERIFY_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->loaded(), 10'000);
            s.seenObject = imports::opened(s);
            s.other->clearRequests();
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.seenObject, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->loaded(), 10'000);
            OpenedView* view = imports::opened(s);
            imports::click(view->button(u"Subscribe"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!imports::opened(s), 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.otherDemo->imports().subscriptions().size(), 1, 5'000);
            for (const QJsonObject& made : s.demo->imports().subscriptions())
                QVERIFY(made.value(u"url"_s).toString() != u"webcal://feeds.example.org/Moon.ics"_s);
        });

    // A click on an all-day bar opens its inspector, the whole card inside
    // the window (each picture checks that a shown inspector does).
    row(
        "an all-day event's inspector stays inside the window",
        [](Scene& s) {
            CalendarCanvas& canvas = s.canvas();
            const auto& bars = canvas.snapshot().allDay;
            const auto offsite = std::find_if(bars.begin(), bars.end(),
                [](const AllDayItem& item) { return item.event.eventId == std::optional(u"offsite"_s); });
            QVERIFY2(offsite != bars.end(), "the offsite is not in the week shown");
            const QRectF bar = canvas.allDayFrame(*offsite);
            const QPointF at(CalendarCanvas::gutter + bar.left() - canvas.viewport().offset * canvas.dayWidth() + 20,
                bar.center().y());
            s.click(at);
            QTRY_VERIFY_WITH_TIMEOUT(Inspector::shared().panel() && Inspector::shared().panel()->isVisible(), 5'000);
            QTest::qWait(500); // the card has come in
            s.pictureBothSchemes(u"end-to-end-actions-all-day-inspector"_s);
            s.key(Qt::Key_Escape);
        },
        [](Scene& s) { QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().selection(), 5'000); });

    // The all-day bar keeps its title wherever the days move to: a week
    // ahead and back to today, and the day view stepped onto its days.
    row(
        "an all-day title stays after the days move",
        [](Scene& s) {
            const QString title = u"Team offsite"_s;
            const auto check = [&](const char* after) {
                s.settle();
                const QString fault = alldaytitle::notShown(s, title);
                QVERIFY2(fault.isEmpty(), qPrintable(QString::fromLatin1(after) + u": "_s + fault));
            };
            check("at first");
            s.key(Qt::Key_Right);
            s.settle();
            s.key(Qt::Key_T);
            check("a week ahead and back to today");
            s.key(Qt::Key_Left);
            s.settle();
            s.key(Qt::Key_Right);
            check("a week back and ahead again");
            s.key(Qt::Key_D);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().dayCount(), 1, 5'000);
            const QDate thursday = s.tuesday.addDays(2);
            for (int step = 0; step < 10 && s.shownFirst() != thursday; ++step) {
                s.key(s.shownFirst() < thursday ? Qt::Key_Right : Qt::Key_Left);
                s.settle();
            }
            QCOMPARE(s.shownFirst(), thursday);
            check("the day view stepped onto its first day");
            s.key(Qt::Key_Right);
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), thursday.addDays(1), 5'000);
            check("the day view stepped onto its last day");
        },
        [](Scene& s) {
            s.key(Qt::Key_W);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().dayCount(), 7, 5'000);
            s.key(Qt::Key_T);
            s.settle();
            QVERIFY(alldaytitle::notShown(s, u"Team offsite"_s).isEmpty());
        });

    // An event's right-click menu is built apart from the canvas, yet takes
    // the window's look in both schemes, as every other menu does.
    row(
        "an event's menu takes the window's look",
        [](Scene& s) {
            CalendarCanvas& canvas = s.canvas();
            QVERIFY2(endtoend::wheelIntoView(canvas, u"review"_s, s.hour()), "the review is not in view");
            const QPoint at = eventFrame(canvas, u"review"_s)->center().toPoint();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas.mapToGlobal(at));
            QApplication::sendEvent(&canvas, &event);
            QMenu* menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY(endtoend::withText(menu->actions(), u"Delete"_s));
            s.seenObject = menu;
            s.pictureWithPopup(menu, u"end-to-end-actions-event-menu"_s);
            QTest::keyClick(menu, Qt::Key_Escape);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.seenObject || !qobject_cast<QWidget*>(s.seenObject)->isVisible(), 3'000);
            QVERIFY(!QApplication::activePopupWidget());
        });

    // An event's menu of one server closes when the window moves to another:
    // none of its items can act on the next server's events.
    row(
        "an event's menu ends with a server switch",
        [](Scene& s) {
            CalendarCanvas& canvas = s.canvas();
            QVERIFY2(endtoend::wheelIntoView(canvas, u"review"_s, s.hour()), "the review is not in view");
            const QPoint at = eventFrame(canvas, u"review"_s)->center().toPoint();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas.mapToGlobal(at));
            QApplication::sendEvent(&canvas, &event);
            QMenu* menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
            QVERIFY(endtoend::withText(menu->actions(), u"Delete"_s));
            s.seenObject = menu;
            s.other->clearRequests();
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.seenObject || !qobject_cast<QWidget*>(s.seenObject)->isVisible(), 5'000);
            QVERIFY(!QApplication::activePopupWidget());
            for (const FakeServer::Request& request : s.other->requests())
                QVERIFY2(request.method == u"GET"_s, qPrintable(request.method + u' ' + request.path));
        });

    // An invitation to the demo account: "Yes" answers it, the reply is offered
    // as an e-mail to the organiser and the event shows in the calendar.
    row(
        "answer an invitation",
        [](Scene& s) {
            s.seen = QStringList { imports::fakeMail() };
            const QString text = importtest::calendarText({ importtest::timedEvent(u"inv-e2e"_s, u"Budget talk"_s,
                                                              imports::utc(s.tuesday, 13), imports::utc(s.tuesday, 14),
                                                              u"ORGANIZER;CN=Olga:mailto:olga@x.org\r\n"
                                                              "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:"_s
                                                                  + s.demo->account().email + u"\r\n"_s) },
                u"METHOD:REQUEST\r\n"_s);
            s.app->open({ imports::writeFile(u"invite.ics"_s, text) });
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->preview(), 10'000);
            OpenedView* view = imports::opened(s);
            QVERIFY(view->preview()->asksForAnswer());
            imports::picture(s, u"invitation"_s);
            imports::click(view->button(u"Yes"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!imports::opened(s), 10'000);
            QVERIFY(!s.demo->eventTitled(u"Budget talk"_s).isEmpty());
            QFile log(s.seen.first());
            QTRY_VERIFY(log.exists());
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains("mailto:olga@x.org"));
        });

    // From the File menu: a subscription added, moved to another calendar and removed.
    row(
        "manage calendar subscriptions",
        [](Scene& s) {
            s.demo->imports().setSubscriptions({});
            s.app->commands().action(u"Calendar Subscriptions"_s)->trigger();
        },
        [](Scene& s) {
            QTRY_VERIFY(s.content().sheets().isUp(ImportSheets::subscriptionsSheet()));
            SubscriptionsView* view = imports::host(s)->subscriptionsView();
            QTRY_COMPARE(view->running(), 0);
            imports::click(view->linkField()->editor());
            QTest::keyClicks(view->linkField()->editor(), u"webcal://feeds.example.org/moon.ics"_s);
            imports::click(view->button(u"Subscribe"_s));
            QTRY_COMPARE_WITH_TIMEOUT(view->subscriptions().size(), 1, 10'000);
            QTRY_COMPARE(view->running(), 0);
            imports::picture(s, u"subscriptions"_s);
            const QString id = view->subscriptions().first().id;
            const QString other = view->subscriptions().first().calendarId == u"home"_s ? u"work"_s : u"home"_s;
            Q_EMIT view->rowSelect(id)->changed(other);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->imports().subscriptions().first().value(u"calendarId"_s).toString(), other, 10'000);
            QTRY_COMPARE(view->running(), 0);
            imports::click(view->rowButton(id, u"Remove"_s));
            QTRY_VERIFY_WITH_TIMEOUT(s.demo->imports().subscriptions().isEmpty(), 10'000);
            QTRY_COMPARE(view->subscriptions().size(), 0);
            imports::click(view->button(u"Done"_s));
            QTRY_VERIFY(!s.content().sheets().isUp(ImportSheets::subscriptionsSheet()));
        });

    // The opened link's text and a subscription's address line are selected
    // with the pointer and copied with Ctrl+C.
    row(
        "copy the opened link and a subscription's address",
        [](Scene& s) { s.app->open({ QUrl(u"webcal://feeds.example.org/Copy%20Me.ics"_s) }); },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(imports::opened(s) && imports::opened(s)->loaded(), 10'000);
            OpenedView* view = imports::opened(s);
            QTest::qWait(350); // the sheet's entrance is over
            QCOMPARE(imports::dragAndCopy(s, view->findChild<TolvaSelectableLabel*>(u"link"_s)),
                u"webcal://feeds.example.org/Copy%20Me.ics"_s);
            imports::click(view->button(u"Cancel"_s));
            QTRY_VERIFY(!imports::opened(s));

            s.demo->imports().setSubscriptions({ QJsonObject { { u"id"_s, u"copied"_s },
                { u"url"_s, u"https://feeds.example.org/team.ics"_s }, { u"calendarId"_s, u"home"_s } } });
            s.app->commands().action(u"Calendar Subscriptions"_s)->trigger();
            QTRY_VERIFY(s.content().sheets().isUp(ImportSheets::subscriptionsSheet()));
            SubscriptionsView* manager = imports::host(s)->subscriptionsView();
            QTRY_COMPARE_WITH_TIMEOUT(manager->subscriptions().size(), 1, 10'000);
            QTRY_COMPARE(manager->running(), 0);
            QTest::qWait(350);
            QCOMPARE(imports::dragAndCopy(s, manager->findChild<TolvaSelectableLabel*>(u"address:copied"_s)),
                u"https://feeds.example.org/team.ics"_s);
            imports::click(manager->button(u"Done"_s));
            QTRY_VERIFY(!s.content().sheets().isUp(ImportSheets::subscriptionsSheet()));
            s.demo->imports().setSubscriptions({});
        });

    // The card of an event the user may not edit shows its title as text
    // that is selected with the pointer and copied with Ctrl+C: the key
    // reaches the title, not the window's Edit > Copy.
    row(
        "copy the read-only title of an event's card",
        [](Scene& s) {
            s.demo->setReadOnly(u"focus"_s, true);
            s.clickEvent(u"focus"_s);
        },
        [](Scene& s) {
            const auto title = [&s]() -> TolvaSelectableLabel* {
                for (TolvaSelectableLabel* label : s.window().findChildren<TolvaSelectableLabel*>())
                    if (label->isVisible() && label->text() == u"Focus time"_s)
                        return label;
                return nullptr;
            };
            QTRY_VERIFY_WITH_TIMEOUT(title(), 5'000);
            QTest::qWait(350); // the card's entrance is over
            QCOMPARE(imports::dragAndCopy(s, title()), u"Focus time"_s);
            s.demo->setReadOnly(u"focus"_s, false);
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!title(), 5'000);
        });

    // A subscription without a name whose address doesn't read as one: its
    // title and its address show escaped, the look-alike letter, the
    // right-to-left override and the line break as their codes.
    row(
        "a subscription's address from outside shows escaped",
        [](Scene& s) {
            s.demo->imports().setSubscriptions({ QJsonObject {
                { u"id"_s, u"nasty"_s },
                { u"url"_s, u"webcal://\u043Ervanta .de/\u202Eslc.ics\nPaid"_s },
                { u"calendarId"_s, u"home"_s },
            } });
            s.app->commands().action(u"Calendar Subscriptions"_s)->trigger();
        },
        [](Scene& s) {
            QTRY_VERIFY(s.content().sheets().isUp(ImportSheets::subscriptionsSheet()));
            SubscriptionsView* view = imports::host(s)->subscriptionsView();
            QTRY_COMPARE_WITH_TIMEOUT(view->subscriptions().size(), 1, 10'000);
            QTRY_COMPARE(view->running(), 0);
            const QString escaped = u"webcal://%D0%BErvanta%20.de/%E2%80%AEslc.ics%0APaid"_s;
            const QStringList shown = imports::texts(view);
            QCOMPARE(shown.count(escaped), 2);
            for (const QString& text : shown)
                QVERIFY2(!text.contains(QChar(0x202E)) && !text.contains(u'\n') && !text.contains(QChar(0x043E)),
                    qPrintable(text));
            imports::click(view->button(u"Done"_s));
            QTRY_VERIFY(!s.content().sheets().isUp(ImportSheets::subscriptionsSheet()));
            s.demo->imports().setSubscriptions({});
        });

    // The server in use offers a newer build: the pill shows in the top bar,
    // a click on it starts the installation ("Updating…", not clickable), and
    // a download that is not the archive the manifest names fails, with the
    // message as the pill's tooltip and the installation offered again. The
    // settings' Updates tab shows each of these states too.
    row(
        "install an offered update",
        [](Scene& s) {
            AppUpdater& updater = AppUpdater::shared();
            updater.environment().installRoot = updates::installFolder();
            updater.environment().publicKey = QString::fromLatin1(QByteArray(32, '\0').toBase64());
            const QJsonObject manifest {
                { u"build"_s, QJsonValue(AppUpdater::currentBuild() + 1) },
                { u"version"_s, u"0.2.0"_s },
                { u"dmg"_s, u"https://example.org/tolva"_s },
                { u"zip"_s, QString(s.server->origin().toString() + u"/release.zip"_s) },
                { u"sha256"_s,
                    QString::fromLatin1(QCryptographicHash::hash("whole", QCryptographicHash::Sha256).toHex()) },
                { u"signature"_s, QString::fromLatin1(QByteArray(64, '\0').toBase64()) },
            };
            s.server->on(
                u"GET"_s, u"/api/v1/updates/linux/latest"_s, FakeServer::Reply::json(QJsonDocument(manifest).toJson()));
            s.server->on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::text(200, "part", "application/zip"));
            s.server->holdNext(u"/release.zip"_s);
            // The window coming to the front checks again.
            updater.check();
            QTRY_VERIFY_WITH_TIMEOUT(updates::pill(s) && updates::pill(s)->isVisible(), 5'000);
            QTest::qWait(300); // the pill has faded in
            QCOMPARE(updates::pill(s)->text(), u"Update available"_s);
            updates::picture(s, u"offered"_s);
            // Editing an availability in a window too narrow for the pills to
            // stand in the bar's middle, they leave the offer in sight (a text
            // they cover shows in the picture's check).
            const QSize wide = s.window().size();
            s.window().resize(1300, wide.height());
            s.chooseInStructureMenu(u"consult"_s, u"Edit availability \u201cConsultations\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.structurePane(), 5'000);
            QTest::qWait(400); // the pills have faded in
            updates::picture(s, u"offered-while-editing"_s);
            {
                TopBar* bar = s.window().findChild<TopBar*>();
                QVERIFY(bar && bar->pillsFrame());
                QVERIFY(bar->pillsFrame()->right() < updates::pill(s)->mapTo(bar, QPoint(0, 0)).x());
            }
            s.model().editState().setEdit(std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(!s.structurePane(), 5'000);
            s.window().resize(wide);
            // The settings' Updates tab offers the same build.
            updates::pictureTab(s, u"offered"_s, [](Updates& tab) {
                QVERIFY(tab.updateAppButton()->isVisible() && tab.updateAppButton()->isEnabled());
                QVERIFY(tab.rows().contains(
                    Updates::Row { u"Latest Tolva"_s, Updates::build(u"0.2.0"_s, AppUpdater::currentBuild() + 1) }));
                QVERIFY(!tab.appProblem());
            });
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(updates::pill(s)->isVisible(), 5'000);
            imports::click(updates::pill(s));
        },
        [](Scene& s) {
            UpdatePill* pill = updates::pill(s);
            QTRY_COMPARE(pill->text(), u"Updating…"_s);
            QVERIFY(!pill->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(s.server->held(u"/release.zip"_s), 1, 5'000);
            updates::picture(s, u"updating"_s);
            updates::pictureTab(s, u"updating"_s, [](Updates& tab) {
                QVERIFY(tab.updateAppButton()->isVisible());
                QVERIFY(!tab.updateAppButton()->isEnabled());
                QVERIFY(!tab.appProblem());
            });
            if (QTest::currentTestFailed())
                return;
            pill = updates::pill(s);
            QVERIFY(pill);
            s.server->release(u"/release.zip"_s);
            QTRY_COMPARE_WITH_TIMEOUT(pill->toolTip(), u"The update didn’t download whole."_s, 5'000);
            QCOMPARE(pill->text(), u"Update available"_s);
            QVERIFY(pill->isEnabled());
            updates::picture(s, u"failed"_s);
            updates::pictureTab(s, u"failed"_s, [](Updates& tab) {
                QCOMPARE(tab.appProblem(), std::optional(u"The update didn’t download whole."_s));
                QVERIFY(tab.message().has_value());
                QVERIFY(tab.updateAppButton()->isVisible() && tab.updateAppButton()->isEnabled());
            });
            if (QTest::currentTestFailed())
                return;
            pill = updates::pill(s);
            QVERIFY(pill);
            // The server stops offering it: the pill goes.
            s.server->on(u"GET"_s, u"/api/v1/updates/linux/latest"_s, FakeServer::Reply::empty(404));
            AppUpdater::shared().check();
            QTRY_VERIFY_WITH_TIMEOUT(!pill->isVisible(), 5'000);
        });

    // An automatic availability's editor from its menu: the checklist of
    // calendars to avoid opens; "Avoid Clashes" switched off is a draft that
    // "Save" sends, with the other settings as they were.
    row(
        "edit an automatic availability's settings and save",
        [](Scene& s) {
            s.chooseInStructureMenu(u"consult"_s, u"Edit availability \u201cConsultations\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.structurePane() && s.structurePane()->awarenessSection(), 5'000);
            StructurePane* pane = s.structurePane();
            QVERIFY(!pane->overlapChoice() && !pane->partlyRow());
            QVERIFY(pane->avoidField()->checklist());
            // A colour picked first: the draft shows "Save" under the card.
            TolvaSwatches* swatches = pane->swatches();
            QTest::mouseClick(swatches, Qt::LeftButton, {}, QPoint(8, swatches->height() / 2));
            QTRY_VERIFY_WITH_TIMEOUT(s.model().settingsDrafts().settingsDirty(), 3'000);
            QTRY_VERIFY(pane->saveButton()->isVisible());
            SECountSelect* select = pane->avoidField()->checklist()->select();
            Scene::click(select);
            QTRY_VERIFY(select->isOpen());
            QCOMPARE(select->text(), u"2 calendars"_s);
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-actions-structure-pane-auto"_s);
            if (QPointer<TolvaPopover> popover = select->popover())
                popover->dismiss();
            QTRY_VERIFY(!select->isOpen());
            Scene::click(pane->awarenessSection()->toggle());
            QTRY_COMPARE(pane->awarenessSection()->isOn(), std::optional<bool>(false));
            Scene::click(pane->saveButton());
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.sentStructure(u"consult"_s).isEmpty(), 5'000);
            // The body carries the settings' groups at its top.
            const QJsonObject calendar = s.sentStructure(u"consult"_s).value(u"calendar"_s).toObject();
            QCOMPARE(calendar.value(u"avoid"_s), QJsonValue(false));
            QCOMPARE(calendar.value(u"minutesBefore"_s), QJsonValue(10));
            QCOMPARE(calendar.value(u"calendarIds"_s), QJsonValue(QJsonArray { u"work"_s, u"home"_s }));
            QTRY_VERIFY(!s.model().settingsDrafts().settingsDraft());
            QTRY_VERIFY(!s.structurePane()->saveButton()->isVisible());
            s.model().editState().setEdit(std::nullopt);
            QTRY_VERIFY(!s.model().editState().edit());
        });

    // A manual availability has the overlap choice and the partly-booked
    // rows; turning partly-booked off hides the minimum time and is saved.
    row(
        "turn off partly booking of a manual availability",
        [](Scene& s) {
            s.chooseInStructureMenu(u"workshop"_s, u"Edit availability \u201cWorkshops\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.structurePane() && s.structurePane()->partlyRow(), 5'000);
            StructurePane* pane = s.structurePane();
            QVERIFY(pane->overlapChoice());
            QCOMPARE(pane->minimumTime()->text(), u"45"_s);
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-actions-structure-pane-manual"_s);
            Scene::click(pane->partlyRow()->toggle());
            QTRY_VERIFY_WITH_TIMEOUT(s.model().settingsDrafts().settingsDirty(), 3'000);
            QTRY_VERIFY(!pane->minimumTime()->isVisible());
            Scene::click(pane->saveButton());
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.sentStructure(u"workshop"_s).isEmpty(), 5'000);
            const QJsonObject limits = s.sentStructure(u"workshop"_s).value(u"limits"_s).toObject();
            QCOMPARE(limits.value(u"partlyBookable"_s), QJsonValue(false));
            QCOMPARE(limits.value(u"partMinMinutes"_s), QJsonValue(45));
            s.model().editState().setEdit(std::nullopt);
            QTRY_VERIFY(!s.model().editState().edit());
        });

    // Without its own list of calendars an availability offers the account's:
    // "Go to Settings" leaves the editor (its unsaved change is saved at the
    // prompt) and opens the settings on "Avoid Clashes".
    row(
        "go to the account's calendars to avoid from an availability",
        [](Scene& s) {
            s.chooseInStructureMenu(u"workshop"_s, u"Edit availability \u201cWorkshops\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.structurePane() && s.structurePane()->avoidField(), 5'000);
            Scene::click(s.structurePane()->avoidField()->overrideSwitch());
            QTRY_VERIFY_WITH_TIMEOUT(s.model().settingsDrafts().settingsDirty(), 3'000);
            QTRY_VERIFY(s.structurePane()->avoidField()->settingsButton());
            SettingsPage::shared().setTab(SettingsTab::application);
            Scene::click(s.structurePane()->avoidField()->settingsButton());
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 3'000);
            QTest::qWait(500); // the card springs in
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && WindowModal::shared().overlay()->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.sentStructure(u"workshop"_s).isEmpty(), 5'000);
            QCOMPARE(s.sentStructure(u"workshop"_s).value(u"calendar"_s).toObject().value(u"ownCalendars"_s),
                QJsonValue(false));
            QTRY_COMPARE_WITH_TIMEOUT(s.model().sheet(), std::optional<Sheet>(Sheet::Settings), 5'000);
            QCOMPARE(SettingsPage::shared().tab(), SettingsTab::avoidOverlap);
            s.model().setSheet(std::nullopt);
            s.model().editState().setEdit(std::nullopt);
            QTRY_VERIFY(!s.model().editState().edit());
        });

    // Consultations avoids busy time; while "Design review" is dragged into
    // its Tuesday afternoon, the workbench cuts the review out of its open
    // times before anything reaches the server.
    row(
        "dragging an event redraws availability at once",
        [](Scene& s) {
            const auto avoid = [](bool on) {
                return [on](QJsonObject& raw) {
                    QJsonObject settings = raw.value(u"settings"_s).toObject();
                    QJsonObject calendar = settings.value(u"calendar"_s).toObject();
                    calendar.insert(u"avoid"_s, on);
                    settings.insert(u"calendar"_s, calendar);
                    raw.insert(u"settings"_s, settings);
                };
            };
            s.model().structureCommands().saveStructure(u"consult"_s, avoid(true));
            s.settle();
            s.waitForLoad();
            QTRY_VERIFY_WITH_TIMEOUT(s.model().workbench().benchReady(), 10'000);
            s.settle();
            s.server->clearRequests();
            QVERIFY2(endtoend::wheelIntoView(s.canvas(), u"review"_s, 4 * s.hour()), "the review is not in view");
            s.before = startOf(s.demo->event(u"review"_s));
            const QRectF frame = *eventFrame(s.canvas(), u"review"_s);
            const QPointF from = frame.center();
            const QPointF to = from + QPointF(0, 4 * s.hour());
            s.press(from);
            for (double step = 4; step < 4 * s.hour(); step += 4)
                s.move(from + QPointF(0, step));
            s.move(to);
            s.seenPointer = to.toPoint();
            s.pendingStep = [avoid](Scene& scene) {
                scene.model().structureCommands().saveStructure(u"consult"_s, avoid(false));
            };
        },
        [](Scene& s) {
            // The open time now closes where the review starts, less the
            // minutes Consultations keeps free before busy time.
            const std::optional<Structure> consult = s.model().structures().structure(u"consult"_s);
            QVERIFY(consult && consult->settings);
            const qint64 before = consult->settings->calendar.minutesBefore;
            const QDateTime dropped = s.before.addSecs(4 * 3600);
            const QDateTime closes = dropped.addSecs(-60 * before);
            const auto cutAtTwo = [&] {
                for (const StructureLayer& layer : s.model().layers())
                    if (layer.id() == u"consult"_s)
                        for (const Span& span : layer.open)
                            if (span.end == closes)
                                return true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(cutAtTwo(), 5'000);
            // Nothing of the move has reached the server yet: the pointer is still down.
            QVERIFY2(s.server->requestsTo(kEventWrites).isEmpty(), qPrintable(describe(writes(*s.server))));
            s.pictureBothSchemes(u"end-to-end-workbench-preview"_s);
            s.release(s.seenPointer);
            QTRY_COMPARE_WITH_TIMEOUT(startOf(s.demo->event(u"review"_s)), dropped, 20'000);
            s.pendingStep(s);
            s.settle();
            s.waitForLoad();
        });

    // Ctrl+S opens the structure list; a row dragged by its grip takes
    // another place in the server's order, and a new name typed in place is saved.
    row(
        "the structure list reorders and renames", [](Scene& s) { s.key(Qt::Key_S, Qt::ControlModifier); },
        [](Scene& s) {
            const auto shownList = []() -> StructureList* {
                for (QWidget* widget : QApplication::allWidgets())
                    if (auto* list = qobject_cast<StructureList*>(widget); list && list->isVisible())
                        return list;
                return nullptr;
            };
            QTRY_VERIFY_WITH_TIMEOUT(shownList(), 3'000);
            StructureList* list = shownList();
            // The demo's three availabilities, then Room 4's own hours.
            QTRY_COMPARE(list->list().size(), 4);
            QStringList ids;
            for (const Structure& structure : list->list())
                ids.append(structure.id);
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-structure-list"_s);

            // The first row's grip, dragged a row and a half down.
            QWidget* grip = list->row(ids.first())->grip();
            const QPointF start = QRectF(grip->rect()).center();
            const QPointF global = grip->mapToGlobal(start);
            const auto send = [&](QEvent::Type type, double by, Qt::MouseButton button, Qt::MouseButtons buttons) {
                QMouseEvent event(
                    type, grip->mapFromGlobal(global + QPointF(0, by)), global + QPointF(0, by), button, buttons, {});
                QApplication::sendEvent(grip, &event);
            };
            send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
            for (int step = 1; step <= 10; ++step) {
                send(QEvent::MouseMove, 5.0 * step, Qt::NoButton, Qt::LeftButton);
                QTest::qWait(10);
            }
            send(QEvent::MouseButtonRelease, 50, Qt::LeftButton, Qt::NoButton);
            const QStringList expected { ids.at(1), ids.at(0), ids.at(2), ids.at(3) };
            // The order written (the order may also be read meanwhile).
            const auto written = [&s] {
                QList<FakeServer::Request> puts = s.server->requestsTo(u"/api/v1/admin/structures-order"_s);
                puts.removeIf([](const FakeServer::Request& r) { return r.method != u"PUT"_s; });
                return puts;
            };
            QTRY_VERIFY_WITH_TIMEOUT(!written().isEmpty(), 5'000);
            const QJsonObject sent = QJsonDocument::fromJson(written().first().body).object();
            QCOMPARE(sent.value(u"order"_s).toVariant().toStringList(), expected);

            // Rename the last one in place.
            QTRY_VERIFY(shownList());
            list = shownList();
            StructureListRow* row = list->row(ids.at(2));
            QVERIFY(row);
            QTest::mouseClick(row->pencil(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(row->renameEdit()->isVisible() && row->renameEdit()->hasFocus(), 3'000);
            row->renameEdit()->selectAll();
            QTest::keyClicks(row->renameEdit(), u"  Workshops and labs "_s);
            QTest::keyClick(row->renameEdit(), Qt::Key_Return);
            const QString path = u"/api/v1/admin/structures/"_s + ids.at(2);
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(path).isEmpty(), 5'000);
            QCOMPARE(
                QJsonDocument::fromJson(s.server->requestsTo(path).first().body).object().value(u"name"_s).toString(),
                u"Workshops and labs"_s);
            // Escape closes the list.
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().structureListShown() && !shownList(), 3'000);
            s.settle();
        });

    // "Create Poll" asks for a name, starts a quick draft with its settings
    // beside the calendar, and "Create poll" makes it on the server and opens it.
    row(
        "create a quick poll from the menu", [](Scene& s) { polls::askNamed(s, u"Coffee round"_s, true); },
        [](Scene& s) {
            QVERIFY(s.model().polls().pollDraftQuick());
            QCOMPARE(s.model().polls().pollDraft()->title, u"Coffee round"_s);
            // A time put on the grid (the canvas's add gesture calls this).
            const QDateTime at(s.tuesday.addDays(7), QTime(10, 0));
            s.model().polls().addPollTime(at, at.addSecs(1800));
            QTRY_COMPARE(s.model().polls().pollDraft()->options.size(), 1);
            polls::picture(s, u"quick-draft"_s);
            // The panel's own button (a press on the panel's footer goes to
            // the panel's drag, so the button is pressed as a key would).
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Closed, 5'000);
            QAbstractButton* create = polls::button(s, u"Create poll"_s, u"editPanel"_s);
            QTRY_VERIFY(create && create->isEnabled());
            create->click();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().polls().pollDraft(), 10'000);
            bool made = false;
            for (const QJsonValue& poll : s.demo->polls())
                made = made || poll[u"title"_s].toString() == u"Coffee round"_s;
            QVERIFY(made);
            QVERIFY(s.model().editState().edit() && s.model().editState().edit()->pollId != EditState::draftPoll());
            QTRY_VERIFY(polls::shown<PollSettings>(s));
            polls::picture(s, u"created"_s);
            s.model().editState().setEdit(std::nullopt);
        });

    // The new poll's length slider moved by an arrow key, with no drag:
    // the length it rests on is the draft's.
    row(
        "the event length slider takes a length set by key",
        [](Scene& s) {
            s.app->commands().action(u"Create Poll"_s)->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(polls::shown<NewPollModal>(s), 5'000);
            NewPollModal* modal = polls::shown<NewPollModal>(s);
            auto* length = modal->findChild<EventLength*>();
            QVERIFY(length);
            QCOMPARE(length->captionText(), u"1 hour"_s);
            QTest::keyClick(length->slider(), Qt::Key_Right);
            QCOMPARE(length->captionText(), u"1 hour 15 mins"_s);
            QTest::keyClicks(modal->nameField()->editor(), u"Tea"_s);
            QTest::keyClick(modal->nameField()->editor(), Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().polls().pollDraft(), 5'000);
            QCOMPARE(s.model().polls().pollDraft()->customMinutes, std::optional<qint64>(75));
            s.model().polls().cancelPollDraft();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().polls().pollDraft(), 3'000);
        });

    // "Show on my calendar" in the poll editor: each of its four labels is
    // painted at a size that reads and keeps room on both sides inside its
    // segment at the editor's width, and the one picked shows as chosen once
    // the draft has taken it.
    row(
        "the poll editor's hold modes keep their padding",
        [](Scene& s) {
            polls::askNamed(s, u"Tea hold"_s, false);
            if (QTest::currentTestFailed())
                return;
            PollSettings* pane = polls::shown<PollSettings>(s);
            QVERIFY(pane);
            TolvaSegmented* modes = pane->holdModes();
            QTRY_VERIFY(modes->isVisible() && modes->width() > 0);
            s.settle();
            const QList<paintedtext::Text> painted = paintedtext::of(modes);
            QCOMPARE(painted.size(), modes->options().size());
            for (int i = 0; i < modes->options().size(); ++i) {
                const QString& label = modes->options()[i].label;
                const paintedtext::Text& text = painted[i];
                QCOMPARE(text.text, label);
                QVERIFY2(text.pixelSize >= 11, qPrintable(u"%1 at %2 px"_s.arg(label).arg(text.pixelSize)));
                const QRectF room = modes->segmentRect(i).adjusted(
                    TolvaSegmented::labelPadding - 0.5, 0, 0.5 - TolvaSegmented::labelPadding, 0);
                QVERIFY2(room.left() <= text.box.left() && text.box.right() <= room.right(),
                    qPrintable(
                        u"%1 in %2 points of %3"_s.arg(label).arg(modes->segmentRect(i).width()).arg(modes->width())));
            }
            QVERIFY(modes->segmentRect(3).right() <= modes->width() - modes->segmentedLook().inset + 0.01);
            QCOMPARE(modes->options().value(3).label, u"All"_s);
            QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(3).center().toPoint());
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.model().polls().pollDraft()->holdMode.value_or(QString()), u"all"_s, 3'000);
            PollSettings* pane = polls::shown<PollSettings>(s);
            QVERIFY(pane);
            QTRY_COMPARE(pane->holdModes()->selectedIndex(), std::optional<int>(3));
            polls::picture(s, u"hold-modes"_s);
            s.model().polls().cancelPollDraft();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().polls().pollDraft(), 3'000);
        });

    // A draft over picked days offers its slots from a booking page: the
    // peek lists the pages, and a draft with times of its own asks first.
    row(
        "fill a drafted poll from a booking page",
        [](Scene& s) {
            const QDate day = s.tuesday.addDays(7);
            s.model().pickedRanges().setEditRanges(
                { PickedRange { QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(17, 0)) } });
            polls::askNamed(s, u"Intro slots"_s, false);
        },
        [](Scene& s) {
            QVERIFY(s.model().polls().pollDraftFromSlots());
            const QDateTime at(s.tuesday.addDays(7), QTime(11, 0));
            s.model().polls().addPollTime(at, at.addSecs(3600));
            QTRY_VERIFY(s.model().polls().pollDraftHasOwnTimes());
            PollSettings* pane = polls::shown<PollSettings>(s);
            QTRY_VERIFY(pane->populateGroup()->isVisible());
            imports::click(pane->populate()->button());
            QTRY_VERIFY_WITH_TIMEOUT(polls::shown<PopulatePeek>(s), 5'000);
            PopulatePeek* peek = polls::shown<PopulatePeek>(s);
            QTRY_VERIFY(!peek->rows().isEmpty());
            polls::picture(s, u"populate-peek"_s);
            imports::click(peek->rows().constFirst());
            QTRY_VERIFY_WITH_TIMEOUT(polls::button(s, u"Reset and Continue"_s), 5'000);
            polls::picture(s, u"populate-question"_s);
            imports::click(polls::button(s, u"Reset and Continue"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().polls().pollDraftQuick() && s.model().polls().pollDraft()->page, 5'000);
            QTRY_VERIFY(polls::shown<PollSettings>(s) && polls::shown<PollSettings>(s)->slotsSection()->isVisible());
            polls::picture(s, u"page-draft"_s);
            s.model().polls().cancelPollDraft();
        });

    // The bookings page (Ctrl+3) lists the demo's bookings by day; a state
    // picked from its dropdown filters them; a typed reference opens its booking.
    row(
        "bookings page lists, filters and opens a reference",
        [](Scene& s) {
            BookingsView* page = bookingsui::open(s);
            QVERIFY2(page, "the bookings page lists nothing");
            s.pictureBothSchemes(u"end-to-end-bookings-list"_s);
            bookingsui::pick(page->stateDropdown(), u"Pending"_s);
        },
        [](Scene& s) {
            BookingsView* page = bookingsui::view(s);
            QVERIFY(page);
            QTRY_COMPARE_WITH_TIMEOUT(page->finder().found().size(), 1, 5'000);
            QCOMPARE(page->finder().found().first().who(), u"Maya Chen"_s);
            QCOMPARE(page->stateDropdown()->faceText(), u"Pending"_s);
            TolvaLineEdit* field = page->searchField()->editor();
            bookingsui::click(field);
            QTest::keyClicks(field, u"co 4f7q"_s);
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(page->detail() && !page->detail()->history().isEmpty(), 5'000);
            QCOMPARE(page->detail()->title(), u"Tom Berg"_s);
            // The client's page the server sent is no web address: no link.
            QVERIFY(!page->detail()->clientLink());
            s.pictureBothSchemes(u"end-to-end-bookings-page-detail"_s);
        });

    // A click on a pending booking's row, then "Confirm": the server confirms it.
    row(
        "confirm a pending booking",
        [](Scene& s) {
            BookingsView* page = bookingsui::open(s);
            QVERIFY2(page, "the bookings page lists nothing");
            bookingsui::openRow(s, page, u"pb-maya"_s);
            if (QTest::currentTestFailed())
                return;
            bookingsui::click(page->detail()->confirmButton());
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(
                bookingsui::page(s, u"pb-maya"_s).value(u"status"_s).toString(), u"confirmed"_s, 5'000);
            BookingsView* page = bookingsui::view(s);
            QTRY_VERIFY_WITH_TIMEOUT(page->detail()->confirmButton()->isHidden(), 5'000);
            QCOMPARE(page->detail()->historyLines().value(2), u"Confirmed · Demo"_s);
        });

    // A resource booking with a clash, restated from its state menu.
    row(
        "restate a resource booking",
        [](Scene& s) {
            BookingsView* page = bookingsui::open(s);
            QVERIFY2(page, "the bookings page lists nothing");
            bookingsui::openRow(s, page, u"rb-kai"_s);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(page->detail()->clashList()->others().size(), 1, 5'000);
            s.pictureBothSchemes(u"end-to-end-bookings-resource-detail"_s);
            bookingsui::pick(page->detail()->stateMenu(), u"Confirmed"_s);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->workspaceServer().booking(u"room4"_s, u"rb-kai"_s).value(u"state"_s).toString(), u"confirmed"_s,
                5'000);
            BookingsView* page = bookingsui::view(s);
            QTRY_COMPARE_WITH_TIMEOUT(page->detail()->booking().state(), u"confirmed"_s, 5'000);
            QCOMPARE(page->detail()->cancelTitle(), u"Cancel booking"_s);
        });

    // A new start typed into the time field, then "Move": the server moves the booking.
    row(
        "move a booking",
        [](Scene& s) {
            BookingsView* page = bookingsui::open(s);
            QVERIFY2(page, "the bookings page lists nothing");
            bookingsui::openRow(s, page, u"pb-ines"_s);
            if (QTest::currentTestFailed())
                return;
            BookingDetailView* detail = page->detail();
            s.seen = QStringList { bookingsui::page(s, u"pb-ines"_s).value(u"start"_s).toString() };
            QVERIFY(!detail->moveButton()->isEnabled());
            QLineEdit* typing = detail->startTimeField()->editor();
            bookingsui::click(typing);
            QTRY_VERIFY(typing->hasFocus());
            QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(typing, u"11:00"_s);
            // Leaving the field reads what was typed.
            QTest::keyClick(typing, Qt::Key_Tab);
            QTRY_VERIFY_WITH_TIMEOUT(detail->moveButton()->isEnabled(), 3'000);
            bookingsui::click(detail->moveButton());
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(
                bookingsui::page(s, u"pb-ines"_s).value(u"start"_s).toString() != s.seen.value(0), 5'000);
            const QDateTime moved
                = QDateTime::fromString(bookingsui::page(s, u"pb-ines"_s).value(u"start"_s).toString(), Qt::ISODate);
            QCOMPARE(moved.toLocalTime().time(), QTime(11, 0));
            QTRY_VERIFY_WITH_TIMEOUT(!bookingsui::view(s)->detail()->moveButton()->isEnabled(), 5'000);
        });

    // "Cancel booking" asks first; the client is told by default.
    row(
        "cancel a booking",
        [](Scene& s) {
            BookingsView* page = bookingsui::open(s);
            QVERIFY2(page, "the bookings page lists nothing");
            bookingsui::openRow(s, page, u"pb-tom"_s);
            if (QTest::currentTestFailed())
                return;
            bookingsui::click(page->detail()->cancelButton());
            bookingsui::answer(s, u"Cancel booking"_s);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(
                bookingsui::page(s, u"pb-tom"_s).value(u"status"_s).toString(), u"cancelled"_s, 5'000);
            const QList<FakeServer::Request> sent = s.server->requestsTo(u"/api/v1/admin/bookings/pb-tom/cancel"_s);
            QCOMPARE(sent.size(), 1);
            QCOMPARE(QJsonDocument::fromJson(sent.first().body).object().value(u"notify"_s), QJsonValue(true));
            QTRY_VERIFY_WITH_TIMEOUT(bookingsui::view(s)->detail()->cancelSection()->isHidden(), 5'000);
        });

    // The trash button asks "Delete Booking?"; "Delete" removes it and the list follows.
    row(
        "delete a booking",
        [](Scene& s) {
            BookingsView* page = bookingsui::open(s);
            QVERIFY2(page, "the bookings page lists nothing");
            bookingsui::openRow(s, page, u"pb-ines"_s);
            if (QTest::currentTestFailed())
                return;
            bookingsui::click(page->detail()->deleteButton());
            bookingsui::answer(s, u"Delete"_s);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(bookingsui::page(s, u"pb-ines"_s).isEmpty(), 5'000);
            BookingsView* page = bookingsui::view(s);
            QTRY_VERIFY_WITH_TIMEOUT(!page->detail(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(std::none_of(page->finder().found().cbegin(), page->finder().found().cend(),
                                         [](const ManagedBooking& b) { return b.id() == u"page:pb-ines"_s; }),
                5'000);
        });

    // Another part of the application asks for a booking: the bookings page opens on it.
    row(
        "show a booking from elsewhere",
        [](Scene& s) {
            if (s.model().sheet() == Sheet::Bookings)
                s.model().setSheet(std::nullopt);
            const QJsonObject held = bookingsui::page(s, u"pb-maya"_s);
            s.model().setBookingToShow(ManagedBooking(json::decodeValue<Booking>(held)));
            s.model().setSheet(Sheet::Bookings);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(bookingsui::view(s) && bookingsui::view(s)->detail(), 5'000);
            QCOMPARE(bookingsui::view(s)->detail()->booking().id(), u"page:pb-maya"_s);
            QVERIFY(!s.model().bookingToShow());
            s.model().setSheet(std::nullopt);
        });

    // Ctrl+Shift+P shows the sharing panel; a click picks a person, Ctrl+click
    // adds another, and their shared free time is drawn with the status line.
    row(
        "pick people in the sharing panel",
        [](Scene& s) {
            sharing::open(s);
            if (QTest::currentTestFailed())
                return;
            s.pictureBothSchemes(u"end-to-end-actions-sharing-panel"_s);
            sharing::clickPerson(2);
            sharing::clickPerson(3, Qt::ControlModifier);
        },
        [](Scene& s) {
            QCOMPARE(s.model().people().picked(), (QSet<qint64> { 2, 3 }));
            QTRY_VERIFY_WITH_TIMEOUT(s.model().people().overlaid(), 10'000);
            QTRY_VERIFY(s.model().people().intersectionStatus());
            QCOMPARE(s.model().people().intersectionStatus()->people, (QStringList { u"Ana Lima"_s, u"Ben Okafor"_s }));
            const QList<StructureLayer> layers = s.model().shownLayers();
            QVERIFY(!layers.isEmpty() && layers.last().id() == u"people:work"_s);
            QVERIFY(!layers.last().open.isEmpty());
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-actions-sharing-overlay-week"_s);
            // A plain click makes Ana the only pick; another clears the picks.
            sharing::clickPerson(2);
            QCOMPARE(s.model().people().picked(), (QSet<qint64> { 2 }));
            sharing::clickPerson(2);
            QVERIFY(s.model().people().picked().isEmpty());
            // Ctrl+Shift+P hides the panel again.
            s.key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
            QTRY_VERIFY(!sharing::panel());
            QVERIFY(!s.model().people().open());
        });

    // The add menu's "Add Person…" popover sends a request by user name.
    row(
        "ask someone to share from the sharing panel",
        [](Scene& s) {
            sharing::open(s);
            if (QTest::currentTestFailed())
                return;
            QLineEdit* field = nullptr;
            sharing::typeInAddForm(u"Add Person…"_s, u"  fay "_s, field);
            if (QTest::currentTestFailed())
                return;
            s.pictureBothSchemes(u"end-to-end-actions-sharing-add-person"_s);
            QTest::keyClick(field, Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.demo->peopleServer().person(7).isEmpty(), 5'000);
            QCOMPARE(s.demo->peopleServer().person(7).value(u"state"_s).toString(), u"outgoing"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!sharing::formField(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().people().person(7), 5'000);
            sharing::close(s);
        });

    // "New Group…" creates a group whose pill shows in the panel.
    row(
        "make a group from the sharing panel",
        [](Scene& s) {
            sharing::open(s);
            if (QTest::currentTestFailed())
                return;
            QLineEdit* field = nullptr;
            sharing::typeInAddForm(u"New Group…"_s, u"Lunch club"_s, field);
            if (QTest::currentTestFailed())
                return;
            s.pictureBothSchemes(u"end-to-end-actions-sharing-new-group"_s);
            QWidget* form = field->parentWidget();
            while (form && !form->findChild<TolvaButton*>())
                form = form->parentWidget();
            QVERIFY(form);
            for (TolvaButton* button : form->findChildren<TolvaButton*>())
                if (button->text() == u"Create"_s)
                    sharing::click(button);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.demo->peopleServer().group(u"g1"_s).isEmpty(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(sharing::inPanel(u"groupPill"_s, u"Lunch club"_s), 5'000);
            sharing::close(s);
        });

    // Picking "Both" in the new-group popover shows "Both" chosen, and the
    // group is made with it.
    row(
        "pick Both in the new-group popover",
        [](Scene& s) {
            sharing::open(s);
            if (QTest::currentTestFailed())
                return;
            QLineEdit* field = nullptr;
            sharing::typeInAddForm(u"New Group…"_s, u"Book club"_s, field);
            if (QTest::currentTestFailed())
                return;
            QWidget* form = field->parentWidget();
            while (form && !form->findChild<SESegmented*>())
                form = form->parentWidget();
            QVERIFY(form);
            auto* shares = form->findChild<SESegmented*>();
            QCOMPARE(shares->options().value(0).label, u"Work"_s);
            QCOMPARE(shares->selectedIndex(), std::optional<int>(0));
            QCOMPARE(shares->options().value(2).label, u"Both"_s);
            sharing::click(shares, {}, shares->segmentRect(2).center().toPoint());
            QCOMPARE(shares->selectedIndex(), std::optional<int>(2));
            QTest::qWait(300); // the indicator has slid over
            // The indicator's fill stands behind "Both", the track's behind "Work".
            const QImage face = shares->grab().toImage();
            const auto colour = [&](int segment) {
                const QRectF at = shares->segmentRect(segment);
                return face.pixelColor(int((at.left() + 3) * face.devicePixelRatio()), face.height() / 2);
            };
            QVERIFY(colour(2) != colour(0));
            QCOMPARE(colour(0), colour(1));
            s.pictureBothSchemes(u"end-to-end-actions-sharing-new-group-both"_s);
            for (TolvaButton* button : form->findChildren<TolvaButton*>())
                if (button->text() == u"Create"_s)
                    sharing::click(button);
        },
        [](Scene& s) {
            const auto made = [&s] {
                for (const QJsonObject& group : s.demo->peopleServer().groups())
                    if (group.value(u"name"_s).toString() == u"Book club"_s)
                        return group;
                return QJsonObject();
            };
            QTRY_VERIFY_WITH_TIMEOUT(!made().isEmpty(), 5'000);
            QCOMPARE(made().value(u"shares"_s).toString(), u"both"_s);
            QTRY_VERIFY_WITH_TIMEOUT(sharing::inPanel(u"groupPill"_s, u"Book club"_s), 5'000);
            sharing::close(s);
        });

    // A group pill's "Rename…" asks for the name in the panel's own modal.
    row(
        "rename a group in the sharing panel",
        [](Scene& s) {
            sharing::open(s);
            if (QTest::currentTestFailed())
                return;
            sharing::choose(sharing::inPanel(u"groupPill"_s, u"Studio"_s), u"Rename…"_s);
            QTRY_VERIFY_WITH_TIMEOUT(sharing::modalButton(u"Rename"_s), 3'000);
            QTest::qWait(400);
            s.pictureBothSchemes(u"end-to-end-actions-sharing-rename-modal"_s);
            auto* field = PeopleModal::shared().content()->findChild<QLineEdit*>();
            QVERIFY(field);
            field->selectAll();
            QTest::keyClicks(field, u"Studio B "_s);
            sharing::click(sharing::modalButton(u"Rename"_s));
        },
        [](Scene& s) {
            QTRY_VERIFY(!PeopleModal::shared().content());
            QCOMPARE(s.model().people().group(u"studio"_s)->name, u"Studio B"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->peopleServer().group(u"studio"_s).value(u"name"_s).toString(), u"Studio B"_s, 5'000);
            sharing::close(s);
        });

    // Escape takes a question over the sharing panel down: the keyboard is
    // the question's once it shows, and nothing is sent. A second Escape,
    // with no question up, leaves the panel as it is.
    row(
        "Escape takes a question in the sharing panel down",
        [](Scene& s) {
            sharing::askToRemove(s, 4);
            if (QTest::currentTestFailed())
                return;
            QTest::qWait(400);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && sharing::panel()->isAncestorOf(focus));
            s.server->clearRequests();
            s.key(Qt::Key_Escape);
        },
        [](Scene& s) {
            QTRY_VERIFY(!PeopleModal::shared().content());
            QVERIFY(!sharing::modalButton(u"Remove"_s));
            QVERIFY(sharing::panel());
            s.key(Qt::Key_Escape);
            s.settle();
            QVERIFY(sharing::panel() && s.model().people().open());
            QVERIFY(!PeopleModal::shared().content());
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));
            QVERIFY(!s.demo->peopleServer().person(4).isEmpty());
            QVERIFY(s.model().people().person(4));
            QVERIFY(sharing::list() && !sharing::list()->rowRect(4).isEmpty());
            sharing::close(s);
        });

    // A question over the sharing panel is its account's: once another
    // account signs in on the same server it is gone, and nothing of it is
    // sent with the next account's key.
    row(
        "a question in the sharing panel goes with its account",
        [](Scene& s) {
            sharing::askToRemove(s, 4);
            if (QTest::currentTestFailed())
                return;
            s.demo->allowKey(u"key-of-bo"_s);
            s.demo->peopleServer().setMeFor(u"key-of-bo"_s, 2, u"bo"_s, u"Bo"_s);
            s.server->clearRequests();
            s.model().setConnection(Connection { s.server->origin(), u"key-of-bo"_s });
            s.waitForLoad();
        },
        [](Scene& s) {
            QTRY_VERIFY(!PeopleModal::shared().content());
            QVERIFY(!sharing::modalButton(u"Remove"_s));
            s.settle();
            QVERIFY2(writes(*s.server).isEmpty(), qPrintable(describe(writes(*s.server))));
            QVERIFY(!s.demo->peopleServer().person(4).isEmpty());
            // The first account is back.
            s.model().setConnection(Connection::load(s.server->origin()));
            s.waitForLoad();
            sharing::close(s);
        });

    // Removing a person asks in the panel first; "Remove" sends it.
    row(
        "remove a person from the sharing panel",
        [](Scene& s) {
            sharing::askToRemove(s, 4);
            if (QTest::currentTestFailed())
                return;
            QTest::qWait(400);
            s.pictureBothSchemes(u"end-to-end-actions-sharing-remove-question"_s);
            sharing::click(sharing::modalButton(u"Remove"_s));
        },
        [](Scene& s) {
            QTRY_VERIFY(!PeopleModal::shared().content());
            QTRY_VERIFY_WITH_TIMEOUT(s.demo->peopleServer().person(4).isEmpty(), 5'000);
            QVERIFY(!s.model().people().person(4));
            sharing::close(s);
        });

    // Two links handed over at once: the first is opened and asks its
    // question; the second is dropped, so no question follows the first.
    row(
        "of links handed over together only the first is opened",
        [](Scene& s) {
            s.app->delegate().open({ QUrl(u"tolva://group/crag-link"_s), QUrl(u"tolva://group/other-link"_s) });
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
            QVERIFY(WindowModal::shared().questionTitle().startsWith(u"Join a group on "_s));
            QTest::qWait(500); // the card springs in
            QWidget* asking = QApplication::focusWidget();
            QVERIFY(asking && WindowModal::shared().overlay()->isAncestorOf(asking));
            QTest::keyClick(asking, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            QTest::qWait(1'500);
            QVERIFY2(!WindowModal::shared().isUp(&s.window()), qPrintable(WindowModal::shared().questionTitle()));
            QVERIFY(s.server->requestsTo(FakeServer::adminPath(u"groups/invites/other-link"_s)).isEmpty());
        });

    // A group link asks in the main window before joining.
    row(
        "join a group from a link", [](Scene& s) { s.app->delegate().open({ QUrl(u"tolva://group/crag-link"_s) }); },
        [](Scene& s) {
            // First the server and the code, before the invitation is read.
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
            QCOMPARE(WindowModal::shared().questionTitle(),
                u"Join a group on %1?"_s.arg(Connection::label(s.model().connection()->origin)));
            QVERIFY(s.server->requestsTo(FakeServer::adminPath(u"groups/invites/crag-link"_s)).isEmpty());
            QTest::qWait(500);
            s.pictureBothSchemes(u"end-to-end-actions-sharing-join-server-question"_s);
            QWidget* asking = QApplication::focusWidget();
            QVERIFY(asking && WindowModal::shared().overlay()->isAncestorOf(asking));
            QTest::keyClick(asking, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().questionTitle(), u"Join group “Crag crew”?"_s, 5'000);
            QTest::qWait(500);
            s.pictureBothSchemes(u"end-to-end-actions-sharing-join-question"_s);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && WindowModal::shared().overlay()->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.demo->peopleServer()
                                         .group(u"crag"_s)
                                         .value(u"members"_s)
                                         .toArray()
                                         .contains(QJsonObject { { u"userId"_s, 1 }, { u"username"_s, u"demo"_s },
                                             { u"name"_s, u"Demo"_s } }),
                5'000);
        });

    // The friends list of the settings sheet's sharing page, pictured on its own.
    row(
        "friends list",
        [](Scene& s) {
            sharing::open(s);
            if (QTest::currentTestFailed())
                return;
            sharing::close(s);
        },
        [](Scene& s) {
            for (const bool dark : { true, false }) {
                QWidget frame;
                frame.setObjectName(u"friendsFrame"_s);
                ColorScheme::setDark(&frame, dark);
                auto* layout = new QVBoxLayout(&frame);
                layout->setContentsMargins(16, 16, 16, 16);
                layout->addWidget(new SharingFriends(s.model(), &frame));
                frame.setAutoFillBackground(true);
                QPalette ground = frame.palette();
                ground.setColor(QPalette::Window, TolvaPalette::of(&frame).card());
                frame.setPalette(ground);
                frame.resize(420, 260);
                frame.show();
                QVERIFY(QTest::qWaitForWindowExposed(&frame));
                QTest::qWait(150);
                const QString fault = keepPicture(
                    frame, u"end-to-end-actions-sharing-friends"_s + (dark ? u"-dark.png"_s : u"-light.png"_s));
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
        });

    // The areas whose rows live in files of their own.
    useractions::addRangePanelRows(row);
    useractions::addBookingQuestionRows(row);
    useractions::addNotificationRows(row);
    useractions::addEditorRows(row);
    useractions::addMonthRows(row);
    useractions::addSettingsRows(row);
    useractions::addLinksRows(row);
    useractions::addLiveRows(row);
    useractions::addWorkspaceRows(row);
    useractions::addWorkspaceCreateRows(row);
    useractions::addWorkspacePageRows(row);
    useractions::addMembersRows(row);
    useractions::addWorkspaceSidebarRows(row);
    useractions::addLocationRows(row);
    useractions::addTitleRowRows(row);
    useractions::addCrowdedRows(row);
    // Last: they launch the application again.
    useractions::addLaunchRows(row);
}

void UserActionsTest::userActions()
{
    QFETCH(UserAction, row);
    row.act(m_scene);
    if (QTest::currentTestFailed())
        return;
    // The scene the action leads to; those on the way were noted as they settled.
    m_scene.noteTextsFit();
    row.expect(m_scene);
    if (QTest::currentTestFailed())
        return;
    // Every text the row showed fitted where its look allows no cut.
    m_scene.expectNoTextCut();
}

TOLVA_TEST_MAIN(UserActionsTest)
#include "tst_UserActions.moc"
