#pragma once

// The scene the end-to-end action rows play in: the signed-in application
// against two demo servers, and the steps rows are made of. Rows of one area
// of the app live in a file of their own beside tst_UserActions.cpp and are
// added to the table by a function declared at the end of this header.

#include "EndToEndSupport.h"
#include "import/ImportTestSupport.h"

#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/bookings/BookingDetailView.h"
#include "app/bookings/BookingsList.h"
#include "app/bookings/BookingsView.h"
#include "app/bookings/ClashList.h"
#include "app/chrome/StructureList.h"
#include "app/chrome/StructureListRow.h"
#include "app/chrome/ViewButtons.h"
#include "app/editor/AvoidOverlap.h"
#include "app/editor/StructurePane.h"
#include "app/import/ImportSheets.h"
#include "app/import/ImportViews.h"
#include "app/import/Imports.h"
#include "app/modal/WindowModal.h"
#include "app/pane/CalendarPane.h"
#include "app/panel/BookingView.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelOverlay.h"
#include "app/people/PeopleView.h"
#include "app/poll/PollFields.h"
#include "app/poll/PollSettings.h"
#include "app/settings/SettingsSheet.h"
#include "app/sidebar/PeekRow.h"
#include "app/sidebar/PopulatePeek.h"
#include "app/sidebar/StructureRow.h"
#include "app/update/AppUpdater.h"
#include "app/update/UpdatePill.h"
#include "app/when/PhraseTextView.h"
#include "app/when/TimeField.h"
#include "app/window/ContentView.h"
#include "app/window/Toast.h"
#include "app/window/WindowSheets.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "net/Connection.h"
#include "net/ServerReach.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/UnitStepper.h"
#include "ui/settings/SECountSelect.h"
#include "ui/settings/SESelect.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/TextFit.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

class MonthCanvas;

namespace useractions {

using endtoend::eventFrame;
using endtoend::keepPicture;

using endtoend::eventFrame;
using endtoend::keepPicture;

inline const QString kEventWrites = u"/api/v1/admin/calendar-events"_s;
inline const QString kDetail = u"/api/v1/admin/calendar-events/detail"_s;
inline const QString kWeekEvents = u"/api/v1/admin/week-events"_s;
inline const QString kForgetReads = u"/api/v1/admin/cache/invalidate"_s;
inline const QString kBookings = u"/api/v1/admin/bookings"_s;
inline const QString kOfflineNote = u"Offline \u2014 changes are off until you\u2019re back"_s;

inline QDateTime startOf(const QJsonObject& event)
{
    return QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
}

inline QDateTime endOf(const QJsonObject& event)
{
    return QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate);
}

/// The requests of `server` that change something: every method but GET.
inline QList<FakeServer::Request> writes(const FakeServer& server)
{
    QList<FakeServer::Request> found;
    for (const FakeServer::Request& request : server.requests())
        if (request.method != u"GET"_s)
            found.append(request);
    return found;
}

inline QString describe(const QList<FakeServer::Request>& requests)
{
    QStringList lines;
    for (const FakeServer::Request& request : requests)
        lines.append(request.method + u' ' + request.path + u' ' + QString::fromUtf8(request.body.left(160)));
    return lines.join(u"; "_s);
}

/// The signed-in application with its two servers, and the steps the rows
/// are made of. Pointer and keys go to the window, as the system sends them.
struct Scene {
    std::unique_ptr<FakeServer> server; ///< where the user is signed in
    std::unique_ptr<DemoServer> demo;
    std::unique_ptr<FakeServer> other; ///< another server the user has signed in to
    std::unique_ptr<DemoServer> otherDemo;
    std::unique_ptr<OVCalendarApp> app;
    /// The Tuesday of the demo week.
    QDate tuesday;

    /// What a row saw while its action ran, for its outcome to check.
    QStringList seen;
    QRectF seenFrom; ///< where the dragged box was before the drag
    std::optional<QRectF> seenBox; ///< and where it was drawn mid-drag
    QPoint seenPointer;
    bool seenAtPointer = false;
    /// A widget a row notes in its act, to ask in its check whether it is gone.
    QPointer<QObject> seenObject;
    QDateTime before;
    int quits = 0; ///< the program's ends a row counted
    QDateTime beforeEnd;
    /// Where the button went down and is still held.
    std::optional<QPointF> pressedAt;
    /// What a row still has to put back once it is done.
    std::function<void(Scene&)> pendingStep;

    Scene() { m_lastRequest.start(); }

    MainWindow& window() { return app->window(); }
    CalendarModel& model() { return app->model(); }
    ContentView& content() { return *qobject_cast<ContentView*>(window().centralWidget()); }
    CalendarCanvas& canvas() { return *qobject_cast<CalendarPane*>(content().calendarPane())->canvas(); }
    QDate monday() const { return tuesday.addDays(-1); }
    double hour() { return canvas().y(11 * 60) - canvas().y(10 * 60); }

    QPoint inWindow(QPointF canvasPoint) { return canvas().mapTo(&window(), canvasPoint.toPoint()); }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window().windowHandle(), Qt::Key(key), modifiers);
    }
    void press(QPointF at)
    {
        QTest::mousePress(window().windowHandle(), Qt::LeftButton, {}, inWindow(at));
        pressedAt = at;
    }
    void move(QPointF to) { QTest::mouseMove(window().windowHandle(), inWindow(to), 2); }
    void release(QPointF at)
    {
        QTest::mouseRelease(window().windowHandle(), Qt::LeftButton, {}, inWindow(at));
        pressedAt.reset();
    }
    void click(QPointF at) { QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {}, inWindow(at)); }

    /// Another program's window is clicked: the window loses its activation
    /// and keeps its focus where it was.
    void anotherProgramTakesOver()
    {
        m_otherProgram.resize(200, 100);
        m_otherProgram.show();
        m_otherProgram.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_otherProgram));
    }
    /// The window is clicked again.
    void backFromTheOtherProgram()
    {
        m_otherProgram.hide();
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }

    /// The server's id of the selected event; empty for none or for another kind of item.
    QString selectedId()
    {
        const std::optional<Selection> selection = model().editState().selection();
        const auto* event = selection ? std::get_if<Selection::Event>(&selection->item) : nullptr;
        return event ? event->event.eventId.value_or(QString()) : QString();
    }

    /// The event's box as the canvas draws it now, animations included (canvas coordinates).
    std::optional<QRectF> drawnBox(const QString& eventId)
    {
        CalendarCanvas& grid = canvas();
        const GridItem* item = endtoend::timedEvent(grid, eventId);
        const std::shared_ptr<BoxLayer> box = item ? grid.pools().pool.value(u"e|"_s + item->key) : nullptr;
        if (!box || box->isHidden() || !box->superlayer())
            return std::nullopt;
        return box->presentation().frame.translated(box->superlayer()->originInRoot());
    }

    /// A point of `minute` in the middle of the column of `day` (canvas coordinates).
    QPointF at(QDate day, double minute)
    {
        CalendarCanvas& grid = canvas();
        const int column = grid.dayIndex(QDateTime(day, QTime(12, 0)));
        return grid.viewRect(QRectF(grid.x(column, 0.5, 0), grid.y(minute), 0, 0)).topLeft();
    }

    /// Wheels the hours until that minute and an hour after it lie in the body's middle.
    bool wheelToMinute(double minute)
    {
        const auto placed = [&] {
            const double y = at(tuesday, minute).y();
            return y > canvas().height() * 0.3 && y + hour() < canvas().height() - 20;
        };
        for (int notch = 0; notch < 120 && !placed(); ++notch) {
            const int towardEarlier = at(tuesday, minute).y() <= canvas().height() * 0.3 ? 1 : -1;
            // Over the hours at the canvas's left edge, which no panel covers.
            wheel(QPoint(), QPoint(0, 120 * towardEarlier), Qt::NoScrollPhase, QPointF(4, canvas().height() / 2.0));
            QTest::qWait(60);
        }
        // The scroll settles: the minute stays put for a tenth of a second
        // (on a loaded machine its last frames come later than on a quiet one).
        double seen = at(tuesday, minute).y();
        QElapsedTimer settling;
        settling.start();
        for (QTest::qWait(300); settling.elapsed() < 3'000; QTest::qWait(100)) {
            const double now = at(tuesday, minute).y();
            if (now == seen)
                break;
            seen = now;
        }
        return placed();
    }

    /// A click on the event's box, at its top where no other box covers it;
    /// the event is selected after it.
    void clickEvent(const QString& eventId)
    {
        QVERIFY2(endtoend::wheelIntoView(canvas(), eventId, hour()), qPrintable(eventId + u" is not in view"_s));
        const QRectF frame = *eventFrame(canvas(), eventId);
        click(QPointF(frame.left() + frame.width() * 0.3, frame.top() + std::min(8.0, frame.height() / 4)));
        QTRY_COMPARE_WITH_TIMEOUT(selectedId(), eventId, 5'000);
        // The canvas marks it in a later picture; steps by key start from there.
        QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(canvas(), eventId)->selected, 5'000);
    }

    /// Drags the event `dy` points down in small steps. Before the release it
    /// notes whether the box came to rest under the pointer, `dy` lower, and
    /// keeps a picture of that moment.
    void dragDown(const QString& eventId, double dy)
    {
        QVERIFY2(endtoend::wheelIntoView(canvas(), eventId, dy), qPrintable(eventId + u" is not in view"_s));
        seenFrom = *eventFrame(canvas(), eventId);
        const QPointF from = seenFrom.center();
        const QPointF to = from + QPointF(0, dy);
        press(from);
        for (double step = 2; step < dy; step += 2)
            move(from + QPointF(0, step));
        move(to);
        seenPointer = to.toPoint();
        seenAtPointer = QTest::qWaitFor(
            [&] {
                seenBox = drawnBox(eventId);
                return seenBox && seenBox->contains(to) && std::abs(seenBox->top() - seenFrom.top() - dy) < 2;
            },
            3'000);
        if (seenAtPointer)
            QVERIFY(keepPicture(window(), u"end-to-end-actions-drag-mid-move.png"_s).isEmpty());
        release(to);
    }

    /// Presses an arrow key and answers the event selected after it, once the
    /// canvas has marked it (the next step starts from there). A key that
    /// selects nothing else answers the same event after a while.
    QString stepSelection(int arrow)
    {
        const QString from = selectedId();
        key(arrow);
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const GridItem* item = endtoend::timedEvent(canvas(), selectedId());
                return selectedId() != from && item && item->selected;
            },
            2'000));
        return selectedId();
    }

    /// Whether the server had a request for `then` after its first request for `first`.
    bool readAfter(const QString& first, const QString& then) const
    {
        const QList<FakeServer::Request>& requests = server->requests();
        const auto at = std::find_if(
            requests.begin(), requests.end(), [&](const FakeServer::Request& r) { return r.path == first; });
        return at != requests.end()
            && std::any_of(at, requests.end(), [&](const FakeServer::Request& r) { return r.path == then; });
    }

    /// Opens a draft by a double click on the free half hour at `minute` of `day`.
    void drawDraft(QDate day, double minute)
    {
        QVERIFY(wheelToMinute(minute));
        const QPoint free = inWindow(at(day, minute + 5));
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {}, free);
        QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, {}, free);
        QTRY_VERIFY_WITH_TIMEOUT(model().gridDrafts().drafting(), 3'000);
    }

    /// Clicks the inspector's start time and types `text` over it, then
    /// Return. The inspector may still swap its card while a step waits: each
    /// wait looks the field up again instead of keeping one that may be gone.
    void typeStart(const QString& text)
    {
        QTRY_VERIFY_WITH_TIMEOUT(startField(), 3'000);
        TimeField* start = startField();
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {}, start->mapTo(&window(), start->rect().center()));
        QTRY_VERIFY(startField() && startField()->typing());
        QTest::keyClicks(startField()->editor(), text);
        QTest::keyClick(startField()->editor(), Qt::Key_Return);
    }

    /// The new event's title field in the inspector, once it shows.
    PhraseTextView* titleField()
    {
        InspectorPanel* panel = Inspector::shared().panel();
        PhraseTextView* field = panel && panel->isVisible() ? panel->findChild<PhraseTextView*>() : nullptr;
        return field && field->isVisible() ? field : nullptr;
    }

    /// The inspector's start time field: the first time field shown, in reading order.
    TimeField* startField()
    {
        InspectorPanel* panel = Inspector::shared().panel();
        if (!panel || !panel->isVisible())
            return nullptr;
        QList<TimeField*> fields = panel->findChildren<TimeField*>();
        fields.removeIf([](const TimeField* field) { return !field->isVisible(); });
        const auto place = [](const TimeField* field) {
            const QPoint at = field->mapToGlobal(QPoint());
            return std::pair(at.y(), at.x());
        };
        const auto first = std::min_element(
            fields.begin(), fields.end(), [&](TimeField* a, TimeField* b) { return place(a) < place(b); });
        return first == fields.end() ? nullptr : *first;
    }

    /// Clicks into the draft's title field and types `title`.
    void typeTitle(const QString& title)
    {
        // A new draft's title takes the typing by itself (the field looked up
        // again on each try: the inspector may still swap its card).
        QTRY_VERIFY_WITH_TIMEOUT(titleField() && titleField()->hasFocus(), 8'000);
        PhraseTextView* field = titleField();
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
            field->viewport()->mapTo(&window(), field->viewport()->rect().center()));
        QTRY_VERIFY(titleField() && titleField()->hasFocus());
        QTest::keyClicks(titleField(), title);
    }

    /// The name field of the availability editor, once it shows.
    /// The availability editor on screen.
    StructurePane* structurePane()
    {
        for (StructurePane* pane : window().findChildren<StructurePane*>())
            if (pane->isVisible())
                return pane;
        return nullptr;
    }
    /// A click in the middle of `widget`, as the user makes it.
    static void click(QWidget* widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    /// A click on `widget` through the window, as the pointer makes it: at
    /// `at` in the widget, or in its middle.
    void clickThrough(QWidget* widget, std::optional<QPoint> at = std::nullopt, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(widget);
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, modifiers,
            widget->mapTo(&window(), at.value_or(widget->rect().center())));
    }
    /// The body the server got for the last PATCH of a structure.
    QJsonObject sentStructure(const QString& id)
    {
        const QList<FakeServer::Request> sent = server->requestsTo(u"/api/v1/admin/structures/"_s + id);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }

    /// Keeps a picture of the window in the dark and in the light scheme.
    void pictureBothSchemes(const QString& name)
    {
        const std::optional<bool> before = ColorScheme::isDark(&window());
        for (const bool dark : { true, false }) {
            ColorScheme::setDark(&window(), dark);
            QTest::qWait(400);
            // A scene pictured is a scene shown: its texts are noted in both schemes.
            noteTextsFit();
            const QString fault = keepPicture(window(), name + (dark ? u"-dark.png"_s : u"-light.png"_s));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        ColorScheme::setDark(&window(), before);
        QTest::qWait(100);
    }

    /// Keeps a picture of the window with the open `popup` (a menu) laid over
    /// it where it pops up, in the dark and in the light scheme of the
    /// window, as `name` + "-dark.png" and "-light.png". The popup follows
    /// the window's scheme by itself; the texts of both must read, and the
    /// dark picture shows no ground of Qt's own look, and what the frames
    /// left on screen is the scene painted from nothing.
    void pictureWithPopup(QWidget* popup, const QString& name)
    {
        QWidget& shown = window();
        const std::optional<bool> before = ColorScheme::isDark(&shown);
        for (const bool dark : { true, false }) {
            ColorScheme::setDark(&shown, dark);
            QTest::qWait(400);
            // What the frames left on screen, the popup's included, is the
            // scene painted from nothing (a finding fails the test under the check).
            if (PaintCheck::on())
                PaintCheck::checkWindows();
            const QImage under = shown.grab().toImage();
            const QImage over = popup->grab().toImage();
            QImage picture = under;
            QPainter painter(&picture);
            painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - shown.mapToGlobal(QPoint(0, 0)), over);
            painter.end();
            const QString file = name + (dark ? u"-dark.png"_s : u"-light.png"_s);
            QVERIFY2(Artefacts::keep(picture, file), qPrintable(u"cannot write "_s + file));
            QVERIFY2(endtoend::varied(picture), qPrintable(u"the picture is all one colour: "_s + file));
            const QStringList faults
                = endtoend::pictureFaults(shown, under, dark) + endtoend::pictureFaults(*popup, over, dark);
            QVERIFY2(faults.isEmpty(), qPrintable(file + u":\n  "_s + faults.join(u"\n  "_s)));
        }
        ColorScheme::setDark(&shown, before);
        QTest::qWait(100);
    }

    /// One wheel event at the middle of the canvas, through the window.
    void wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase, std::optional<QPointF> over = std::nullopt)
    {
        QWindow* handle = window().windowHandle();
        const QPointF point = inWindow(over.value_or(QPointF(canvas().width() / 2.0, canvas().height() / 2.0)));
        QWheelEvent event(point, handle->mapToGlobal(point), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        event.setTimestamp(m_wheelTime);
        QApplication::sendEvent(handle, &event);
    }

    /// A two-finger swipe on a touchpad toward later days by `days` columns:
    /// a gesture with phases, 16 ms between events, that rests before the
    /// fingers lift so that it flings no further.
    void swipe(int days)
    {
        const double total = days * canvas().dayWidth();
        const int step = 24;
        double done = 0;
        Qt::ScrollPhase phase = Qt::ScrollBegin;
        while (done < total) {
            const int dx = int(std::min<double>(step, std::round(total - done)));
            if (dx <= 0)
                break;
            m_wheelTime += 16;
            wheel(QPoint(-dx, 0), QPoint(-dx * 4, 0), phase);
            phase = Qt::ScrollUpdate;
            done += dx;
            QTest::qWait(16);
        }
        m_wheelTime += 150;
        QTest::qWait(150);
        wheel(QPoint(), QPoint(), Qt::ScrollEnd);
    }

    /// The first day the canvas shows now.
    QDate shownFirst()
    {
        CalendarCanvas& grid = canvas();
        return grid.date(canvasgeometry::roundedDays(grid.viewport().offset), 0).toLocalTime().date();
    }

    /// Chooses `target` in the application menu's Server list with the mouse.
    void switchTo(const FakeServer& target)
    {
        QMenu* servers = nullptr;
        for (QMenu* menu : app->commands().menuBar()->findChildren<QMenu*>())
            if (menu->title() == u"Server"_s)
                servers = menu;
        QVERIFY(servers);
        servers->popup(window().mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(servers));
        const QString label = Connection::label(target.origin());
        QAction* item = endtoend::withText(servers->actions(), label);
        QVERIFY2(item, qPrintable(label));
        QTest::mouseClick(servers, Qt::LeftButton, {}, servers->actionGeometry(item).center());
        QTRY_VERIFY(!servers->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(model().connection()->origin, target.origin(), 5'000);
        waitForLoad();
    }

    /// Opens the sidebar menu of the structure `id` and chooses the item `text` with the mouse.
    void chooseInStructureMenu(const QString& id, const QString& text)
    {
        StructureRow* row = nullptr;
        for (StructureRow* each : window().findChildren<StructureRow*>())
            if (each->structure().id == id && each->isVisible())
                row = each;
        QVERIFY2(row, qPrintable(id));
        const QPoint at = row->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
        QApplication::sendEvent(row, &event);
        QMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* item = endtoend::withText(menu->actions(), text);
        QVERIFY2(item, qPrintable(text));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    /// Once the window's question is up, keeps its title and its buttons'
    /// titles in `seen`, pictures it under `picture` (none when empty) and
    /// presses the button titled `title`.
    void answerQuestion(const QString& title, const QString& picture = {})
    {
        QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&window()), 5'000);
        QTest::qWait(500); // the card springs in
        seen.append(WindowModal::shared().questionTitle());
        for (const ModalButton& button : WindowModal::shared().questionButtons())
            seen.append(button.title);
        if (!picture.isEmpty())
            pictureBothSchemes(picture);
        const std::optional<int> index = Questions::indexOf(WindowModal::shared().questionButtons(), title);
        QVERIFY2(index, qPrintable(u"no button "_s + title));
        WindowModal::shared().pressButton(*index);
        QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&window()), 5'000);
    }

    /// Makes a resource named `name` in `workspaceId` through the model and
    /// returns its id once the workspaces hold it; empty when they never do.
    QString makeResource(const QString& workspaceId, const QString& name)
    {
        model().workspaces().createResource(workspaceId, name, std::nullopt, std::nullopt);
        QString id;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (const Resource& resource : model().workspaces().resources(workspaceId))
                    if (resource.name == name)
                        id = resource.id;
                return !id.isEmpty();
            },
            5'000);
        return shown ? id : QString();
    }

    /// The owner's booking form, once it shows.
    BookingView* bookingForm()
    {
        InspectorPanel* panel = Inspector::shared().panel();
        BookingView* form = panel && panel->isVisible() ? panel->findChild<BookingView*>() : nullptr;
        return form && form->isVisible() ? form : nullptr;
    }

    /// Pictures the window dark and light under `name`-dark.png and -light.png.
    void waitForLoad()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!content().signInShown(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(model().loadedRange() && !model().loading(), 30'000);
        QVERIFY2(!model().error(), qPrintable(model().error().value_or(QString())));
        const QStringList titles { u"Design review"_s, u"Sprint planning"_s };
        QTRY_VERIFY2_WITH_TIMEOUT(endtoend::missingTitles(canvas(), titles).isEmpty(),
            qPrintable(u"not drawn: "_s + endtoend::missingTitles(canvas(), titles).join(u", "_s)), 10'000);
    }

    /// Notes what the scene on screen now shows cut or covered where its
    /// look allows no cut: each visible window paints once while the
    /// text-drawing controls report (a settled scene, not one mid-animation).
    void noteTextsFit()
    {
        // A scene is what stands once its animations are over.
        if (!FrameClock::shared().isManual())
            static_cast<void>(QTest::qWaitFor([] { return !FrameClock::shared().animating(); }, 1'500));
        // What the frames left on screen is the scene painted from nothing (before the repaint below).
        if (PaintCheck::on())
            PaintCheck::checkWindows();
        TextFit::setWatching(true);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                top->repaint();
        for (const TextFit::Finding& finding : TextFit::take())
            if (!textCuts.contains(finding.describe()))
                textCuts.append(finding.describe());
        TextFit::setWatching(false);
    }

    /// Every settled scene noted since the last check showed its texts whole
    /// where their look allows no cut.
    void expectNoTextCut()
    {
        const QStringList found = std::exchange(textCuts, {});
        QVERIFY2(found.isEmpty(), qPrintable(u"texts cut or covered:\n  "_s + found.join(u"\n  "_s)));
    }

    /// Waits until neither server has had a request for `quiet` milliseconds
    /// (at most `limit`): what a step set going has arrived, or never will.
    /// The settled scene's texts are noted (noteTextsFit).
    void settle(int quiet = 700, int limit = 6'000)
    {
        // A server that never falls quiet is no failure of the step; what follows checks the outcome.
        static_cast<void>(QTest::qWaitFor([&] { return m_lastRequest.elapsed() >= quiet; }, limit));
        noteTextsFit();
    }
    void heard() { m_lastRequest.restart(); }

    /// Texts found cut or covered in the scenes noted since the last check.
    QStringList textCuts;

private:
    ulong m_wheelTime = 1'000'000;
    QElapsedTimer m_lastRequest;
    /// Stands for another program's window.
    QWidget m_otherProgram;
};

/// One user action and what must follow it.
using Step = std::function<void(Scene&)>;
struct UserAction {
    Step act;
    Step expect;
};

/// Adds one row to the table: its name, the action and what must follow.
using Row = std::function<void(const char* name, Step act, Step expect)>;

// The month view's steps (MonthRows.cpp), for the rows of other areas.
namespace month {
    /// Switches to the month view with its button and waits for the rows.
    void open(Scene& s);
    /// Back to the day and week canvas with the switcher's other segment.
    void close(Scene& s);
    /// The month view's canvas while it is shown.
    MonthCanvas* canvas(Scene& s);
} // namespace month

// The rows kept in files of their own, one function per area.
void addMonthRows(const Row& row);
void addRangePanelRows(const Row& row);
void addNotificationRows(const Row& row);
void addEditorRows(const Row& row);
void addBookingQuestionRows(const Row& row);
void addSettingsRows(const Row& row);
void addLinksRows(const Row& row);
void addLiveRows(const Row& row);
void addWorkspaceRows(const Row& row);
void addWorkspaceCreateRows(const Row& row);
void addWorkspacePageRows(const Row& row);
void addMembersRows(const Row& row);
void addWorkspaceSidebarRows(const Row& row);
void addLocationRows(const Row& row);
void addTitleRowRows(const Row& row);
void addCrowdedRows(const Row& row);
void addLaunchRows(const Row& row);

} // namespace useractions

Q_DECLARE_METATYPE(useractions::UserAction)
