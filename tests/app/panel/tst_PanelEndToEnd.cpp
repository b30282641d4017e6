// The inspector panel end to end, through the real main window against the
// demo account of the test server: select an event, rename it in its card
// until the server has the change, and picture the panel dark and light with
// the card, a new draft, the editor docked and floating (dragged and thrown
// by its header) and the booking form. Runs in real time in a home of its
// own, without a session bus.

#include "EndToEndSupport.h"
#include "TestMain.h"

#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/pane/CalendarPane.h"
#include "app/panel/EditPanel.h"
#include "app/panel/EventCard.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelGrabStrip.h"
#include "app/panel/PanelOverlay.h"
#include "app/window/ContentView.h"
#include "canvas/CalendarCanvas.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using endtoend::click;
using endtoend::demoDay;
using endtoend::home;
using endtoend::varied;
using endtoend::withText;

} // namespace

class InspectorEndToEndTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { endtoend::useOwnHome(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void renamesTheSelectedEventInItsCard();
    void draftShowsItsTitleField();
    void editorDockedAndFloating();
    void bookingForm();

private:
    ContentView* content() { return qobject_cast<ContentView*>(m_app->window().centralWidget()); }
    CalendarCanvas* canvas();
    /// The panel's content when the panel is on screen.
    QWidget* shown() const;
    /// Pictures `area` of the window (window coordinates) in both schemes.
    void pictureBothSchemes(const QString& name, const std::function<QRect()>& area);
    void pictureThePanel(const QString& name);
    /// Brings the demo event with `id` into the canvas's view and gives its frame there.
    std::optional<QRectF> bringIntoView(const QString& id);

    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<DemoServer> m_demo;
    std::unique_ptr<OVCalendarApp> m_app;
};

void InspectorEndToEndTest::initTestCase()
{
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home().path()));
    maincontent::install();
    m_app = std::make_unique<OVCalendarApp>(LaunchOptions {});
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    m_server->serveCatalogue();
    // The demo's week is the one the window shows (its Tuesday holds the event to rename).
    m_demo = std::make_unique<DemoServer>(*m_server, demoDay(m_app->model()));
    endtoend::showWindow(*m_app);
    MainWindow& window = m_app->window();
    if (window.width() < 1200)
        window.resize(1280, std::max(window.height(), 820));

    endtoend::signIn(*content(), m_app->model(), *m_server, *m_demo);
}

void InspectorEndToEndTest::cleanupTestCase()
{
    m_app.reset();
    m_demo.reset();
    m_server.reset();
}

CalendarCanvas* InspectorEndToEndTest::canvas()
{
    auto* pane = qobject_cast<CalendarPane*>(content()->calendarPane());
    return pane ? pane->canvas() : nullptr;
}

QWidget* InspectorEndToEndTest::shown() const
{
    InspectorPanel* panel = Inspector::shared().panel();
    return panel && panel->isVisible() ? panel->content() : nullptr;
}

void InspectorEndToEndTest::pictureBothSchemes(const QString& name, const std::function<QRect()>& area)
{
    MainWindow& window = m_app->window();
    const bool before = ColorScheme::isDark(&window);
    for (const bool dark : { true, false }) {
        ColorScheme::setDark(&window, dark);
        QTest::qWait(400);
        const QRect region = area().intersected(window.rect());
        QVERIFY2(!region.isEmpty(), qPrintable(name));
        const QImage image = window.grab(region).toImage();
        QVERIFY2(!image.isNull() && varied(image), qPrintable(name));
        QVERIFY(Artefacts::keep(image, name + (dark ? u"-dark.png"_s : u"-light.png"_s)));
    }
    ColorScheme::setDark(&window, before);
    QTest::qWait(100);
}

void InspectorEndToEndTest::pictureThePanel(const QString& name)
{
    // The panel with a margin of the calendar around it.
    pictureBothSchemes(name, [] {
        InspectorPanel* panel = Inspector::shared().panel();
        return panel ? panel->geometry().adjusted(-24, -24, 24, 24) : QRect();
    });
}

std::optional<QRectF> InspectorEndToEndTest::bringIntoView(const QString& id)
{
    CalendarCanvas* view = canvas();
    const auto frame = [&]() -> std::optional<QRectF> {
        const auto& events = view->snapshot().events;
        const auto item = std::find_if(events.begin(), events.end(),
            [&](const GridItem& event) { return event.key.startsWith(u"e:work:"_s + id); });
        if (item == events.end())
            return std::nullopt;
        return view->viewRect(view->frameOf(*item));
    };
    if (!frame())
        return std::nullopt;
    const auto placed = [&] {
        const QRectF now = *frame();
        return now.top() > view->height() * 0.2 && now.bottom() < view->height() - 40;
    };
    for (int notch = 0; notch < 120 && !placed(); ++notch) {
        const int towardEarlier = frame()->top() <= view->height() * 0.2 ? 1 : -1;
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * towardEarlier), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QTest::qWait(80);
    }
    if (!placed())
        return std::nullopt;
    QTest::qWait(300);
    return frame();
}

void InspectorEndToEndTest::renamesTheSelectedEventInItsCard()
{
    CalendarModel& model = m_app->model();
    MainWindow& window = m_app->window();
    CalendarCanvas* view = canvas();
    QVERIFY(view && view->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(bringIntoView(u"review"_s).has_value(), 10'000);
    const QRectF frame = *bringIntoView(u"review"_s);

    // A click on the event selects it; the panel follows with its card.
    const QPoint at = frame.center().toPoint();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, view->mapTo(&window, at));
    QTRY_VERIFY_WITH_TIMEOUT(
        model.editState().selection() && model.editState().selection()->key.startsWith(u"e:work:review"_s), 5'000);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InspectorCard*>(shown()), 5'000);
    QCOMPARE(Inspector::shared().shownKey(), model.editState().selection()->key);
    // Placed clear of the event.
    const QRectF event(view->mapTo(&window, frame.topLeft().toPoint()), frame.size());
    QTRY_VERIFY(!Inspector::shared().cardInWindow().intersects(event));
    pictureThePanel(u"inspector-card"_s);

    // Rename it in the card's title: typed, then Return.
    // Held weakly: a card that rebuilds its title row meanwhile fails the row, not the run.
    const QPointer<QPlainTextEdit> title = shown()->findChild<QPlainTextEdit*>(u"title"_s);
    QVERIFY(title);
    QTRY_VERIFY(title && title->toPlainText() == u"Design review"_s);
    QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, title->viewport()->rect().center());
    QTRY_VERIFY(title && title->hasFocus());
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(title, u"Design review, round two"_s);
    QTest::keyClick(title, Qt::Key_Return);

    // The change reaches the server as a PATCH with the new title.
    const auto patched = [&] {
        for (const FakeServer::Request& request : m_server->requests())
            if (request.method == u"PATCH"_s && request.path.endsWith(u"/calendar-events"_s))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(patched(), 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_demo->changes().isEmpty(), 10'000);
    const QJsonObject change = m_demo->changes().constLast();
    QCOMPARE(change.value(u"eventId"_s).toString(), u"review"_s);
    QCOMPARE(change.value(u"title"_s).toString(), u"Design review, round two"_s);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->event(u"review"_s).value(u"title"_s).toString(), u"Design review, round two"_s, 5'000);
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));

    // Escape ends the selection; the panel fades away.
    model.editState().setSelection(std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(), 5'000);
}

void InspectorEndToEndTest::draftShowsItsTitleField()
{
    CalendarModel& model = m_app->model();
    MainWindow& window = m_app->window();
    CalendarCanvas* view = canvas();
    // A new draft an hour long under the review, on the screen where the canvas shows it.
    const QRectF frame = *bringIntoView(u"review"_s);
    const QRectF below = frame.translated(0, frame.height() + 60);
    const QRectF onScreen(view->mapToGlobal(below.topLeft()), below.size());
    const QDateTime start = QDateTime::fromString(m_demo->event(u"review"_s).value(u"end"_s).toString(), Qt::ISODate)
                                .toLocalTime()
                                .addSecs(3600);
    model.editState().setSelection(Selection::draft(start, start.addSecs(3600), onScreen));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InspectorCard*>(shown()), 5'000);
    // The draft's title takes the typing.
    QTRY_VERIFY(QApplication::focusWidget() && shown()->isAncestorOf(QApplication::focusWidget()));
    Q_UNUSED(window)
    pictureThePanel(u"inspector-draft"_s);
    model.editState().setSelection(std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(), 5'000);
}

void InspectorEndToEndTest::editorDockedAndFloating()
{
    CalendarModel& model = m_app->model();
    MainWindow& window = m_app->window();
    const QSize start = window.size();

    // With room, the editor docks in the window's editor column.
    model.navigation().openStructure(u"consult"_s);
    QTRY_VERIFY_WITH_TIMEOUT(model.editorDocked(), 5'000);
    EditPanel* docked = nullptr;
    for (EditPanel* panel : window.findChildren<EditPanel*>())
        if (panel->docked())
            docked = panel;
    QVERIFY(docked);
    QTRY_VERIFY_WITH_TIMEOUT(docked->isVisible() && docked->width() > 200, 5'000);
    QCOMPARE(docked->headerTitle(), u"Consultations"_s);
    QVERIFY(!shown());
    pictureBothSchemes(u"inspector-editor-docked"_s, [docked, &window] {
        return QRect(docked->mapTo(&window, QPoint(0, 0)), docked->size()).adjusted(0, 0, 24, 0);
    });

    // Narrowed until no column fits beside the calendar, it floats in the panel.
    if (model.sidebarShown())
        model.setSidebarShown(false);
    for (int width = window.width() - 80; width > 400 && model.editorDocked(); width -= 80) {
        window.resize(width, window.height());
        QTest::qWait(400);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!model.editorDocked(), 5'000);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<EditPanel*>(shown()), 5'000);
    const QPointer<EditPanel> floating = qobject_cast<EditPanel*>(shown());
    QVERIFY(floating);
    QCOMPARE(floating->headerTitle(), u"Consultations"_s);
    QCOMPARE(Inspector::shared().editorDock(), (Inspector::Dock { Inspector::Side::Left, Inspector::Row::Middle }));
    QTest::qWait(300);
    pictureThePanel(u"inspector-editor-floating"_s);

    // Dragged by its header and let go low on the right, it springs into the
    // right-bottom dock, which is kept.
    QVERIFY(floating);
    const QPointer<PanelGrabStrip> strip = floating->header();
    const QPoint grab(strip->width() / 2, 6);
    QTest::mousePress(strip, Qt::LeftButton, {}, grab);
    // The strip moves with the panel: every move is given where the pointer is on it now.
    const QPoint from = strip->mapTo(&window, grab);
    // Right of the calendar's middle, clear of its right edge: the right side, not outside.
    const QPoint to(int(window.width() * 0.68), window.height() - 80);
    for (int i = 1; i <= 12; ++i) {
        const QPoint at = strip->mapFrom(&window, from + (to - from) * i / 12);
        QMouseEvent move(
            QEvent::MouseMove, QPointF(at), strip->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(strip, &move);
        QTest::qWait(16);
        QVERIFY(strip);
    }
    QVERIFY(Inspector::shared().dragging());
    QTest::qWait(150); // comes to a stop before the release: no throw
    QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFrom(&window, to));
    QTRY_COMPARE(Inspector::shared().editorDock().side, Inspector::Side::Right);
    QCOMPARE(Inspector::shared().editorDock().row, Inspector::Row::Bottom);
    QTRY_VERIFY_WITH_TIMEOUT(!Inspector::shared().springing(), 5'000);
    const QRectF rest = Inspector::shared().cardInWindow();
    QVERIFY2(rest.right() > window.width() / 2.0, qPrintable(QString::number(rest.right())));

    model.editState().setEdit(std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(), 5'000);
    window.resize(start);
    model.setSidebarShown(true);
    QTest::qWait(400);
}

void InspectorEndToEndTest::bookingForm()
{
    CalendarModel& model = m_app->model();
    const Structure consult = *model.structures().structure(u"consult"_s);
    OwnBooking booking;
    booking.structureId = consult.id;
    booking.page = consult.livePages().first();
    booking.length = booking.page.lengths.isEmpty() ? Length {} : booking.page.lengths.first();
    const QList<QDateTime> days = model.days();
    QVERIFY(!days.isEmpty());
    const QDateTime at = days.at(std::min<qsizetype>(2, days.size() - 1)).addSecs(14 * 3600);
    booking.chosen = Span { at, at.addSecs(30 * 60) };
    model.editState().setOwnBooking(booking);
    QTRY_VERIFY_WITH_TIMEOUT(shown() && Inspector::shared().shownKey() == u"booking"_s, 5'000);
    QTest::qWait(300);
    pictureThePanel(u"inspector-booking"_s);
    model.editState().setOwnBooking(std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(), 5'000);
}

TOLVA_TEST_MAIN(InspectorEndToEndTest)
#include "tst_PanelEndToEnd.moc"
