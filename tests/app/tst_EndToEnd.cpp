// The first use end to end, through the real main window: sign in to the demo
// account of the test server with the mouse and keyboard, see the week, drag
// an event an hour down until the server has it, and slide the sidebar out
// and back. Runs in real time in a home of its own, without a session bus.

#include "EndToEndSupport.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"

#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/pane/CalendarPane.h"
#include "app/signin/ConnectField.h"
#include "app/signin/ConnectView.h"
#include "app/signin/SignInButton.h"
#include "app/window/ContentView.h"
#include "app/window/WindowGeometry.h"
#include "canvas/CalendarCanvas.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "net/KeysFile.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using endtoend::click;
using endtoend::demoDay;
using endtoend::eventFrame;
using endtoend::home;
using endtoend::keepPicture;
using endtoend::missingTitles;
using endtoend::withText;

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { endtoend::useOwnHome(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signsInDragsAnEventAndSlidesTheSidebar();

private:
    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<DemoServer> m_demo;
    std::unique_ptr<OVCalendarApp> m_app;
};

void EndToEndTest::initTestCase()
{
    // Every scene the window shows (the first included) is the same state
    // painted from nothing: checked as it is pictured.
    painttest::turnOn();
    PaintCheck::setEveryFrame(false);
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home().path()));
    maincontent::install();
    m_app = std::make_unique<OVCalendarApp>(LaunchOptions {});

    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    m_server->serveCatalogue();
    // The demo's week is the one the window will show (its Tuesday holds the event to drag).
    m_demo = std::make_unique<DemoServer>(*m_server, demoDay(m_app->model()));
    endtoend::showWindow(*m_app);
}

void EndToEndTest::cleanupTestCase()
{
    m_app.reset();
    m_demo.reset();
    m_server.reset();
}

void EndToEndTest::signsInDragsAnEventAndSlidesTheSidebar()
{
    MainWindow& window = m_app->window();
    CalendarModel& model = m_app->model();
    auto* content = qobject_cast<ContentView*>(window.centralWidget());
    QVERIFY(content);

    // The sign-in screen: "Self-Hosted" brings the server field.
    QVERIFY(content->signInShown());
    ConnectView* connect = content->connectView();
    QVERIFY(connect);
    QTRY_VERIFY(withText(connect->links(), u"Self-Hosted"_s));
    click(withText(connect->links(), u"Self-Hosted"_s));
    ConnectField* serverField = nullptr;
    ConnectField* loginField = nullptr;
    ConnectField* passwordField = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(connect->fields().size() == 3, 5'000);
    for (ConnectField* field : connect->fields()) {
        if (field->placeholderText() == u"calendar.example.com"_s)
            serverField = field;
        else if (field->isSecure())
            passwordField = field;
        else
            loginField = field;
    }
    QVERIFY(serverField && loginField && passwordField);
    QTRY_VERIFY(serverField->isVisible());

    const DemoServer::Account& account = m_demo->account();
    // The field starts with the default server: select it all and type over it.
    click(serverField);
    QTest::keyClick(serverField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(serverField, m_server->origin().toString());
    QCOMPARE(connect->controller().state().address, m_server->origin().toString());
    click(loginField);
    QTest::keyClicks(loginField, account.username);
    click(passwordField);
    QTest::keyClicks(passwordField, account.password);
    QCOMPARE(connect->controller().state().login, account.username);
    QTest::qWait(300);
    {
        const QString fault = keepPicture(window, u"end-to-end-sign-in.png"_s);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Around the card the backdrop shows, not a plain ground painted over it.
        const QImage backdrop = window.grab(QRect(0, window.height() / 2, 60, 60)).toImage();
        QVERIFY(!backdrop.isNull());
        const QColor plain = window.palette().color(QPalette::Window);
        QVERIFY2(QColor(backdrop.pixel(30, 30)) != plain, qPrintable(QColor(backdrop.pixel(30, 30)).name()));
    }

    SignInButton* signIn = withText(connect->buttons(), u"Sign In"_s);
    QVERIFY(signIn);
    QTRY_VERIFY(signIn->isEnabled());
    click(signIn);

    // Connected: the key went to the keys file in the temporary home, and the week loads.
    QTRY_VERIFY_WITH_TIMEOUT(model.connection().has_value(), 20'000);
    QCOMPARE(model.connection()->origin, m_server->origin());
    QVERIFY(KeysFile().path().startsWith(home().path()));
    QVERIFY(KeysFile().read(m_server->origin().toString()).has_value());
    QTRY_VERIFY_WITH_TIMEOUT(!content->signInShown(), 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(model.loadedRange() && !model.loading(), 30'000);
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));

    auto* pane = qobject_cast<CalendarPane*>(content->calendarPane());
    QVERIFY(pane);
    CalendarCanvas* canvas = pane->canvas();
    QVERIFY(canvas && canvas->isVisible());
    const QStringList titles { u"Design review"_s, u"Lunch with Sam"_s, u"Sprint planning"_s, u"Team standup"_s };
    QTRY_VERIFY2_WITH_TIMEOUT(missingTitles(*canvas, titles).isEmpty(),
        qPrintable(u"not drawn: "_s + missingTitles(*canvas, titles).join(u", "_s)), 10'000);

    // Drag the single event one hour down: press, move past the threshold in steps, release.
    const QDateTime start = QDateTime::fromString(m_demo->event(u"review"_s).value(u"start"_s).toString(), Qt::ISODate);
    QVERIFY(start.isValid());
    QVERIFY(eventFrame(*canvas, u"review"_s));
    const int hour = qRound(canvas->y(11 * 60) - canvas->y(10 * 60));
    QVERIFY(hour > 4);
    // Bring the event and the hour under it into the body's middle with the wheel.
    QVERIFY2(endtoend::wheelIntoView(*canvas, u"review"_s, hour), "the event is in view");
    const QPoint from = eventFrame(*canvas, u"review"_s)->center().toPoint();
    // Nothing covers the event: the window delivers a click there to the canvas.
    const QWidget* under = window.childAt(canvas->mapTo(&window, from));
    QVERIFY2(under == canvas || canvas->isAncestorOf(under),
        qPrintable(u"covered by "_s + (under ? QString::fromLatin1(under->metaObject()->className()) : u"nothing"_s)));
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int dy = 2; dy < hour; dy += 2)
        QTest::mouseMove(canvas, from + QPoint(0, dy), 2);
    QTest::mouseMove(canvas, from + QPoint(0, hour), 2);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(0, hour));

    // The change reaches the server with the new times.
    QTRY_VERIFY_WITH_TIMEOUT(!m_demo->changes().isEmpty(), 20'000);
    const QJsonObject change = m_demo->changes().constLast();
    QCOMPARE(change.value(u"eventId"_s).toString(), u"review"_s);
    QCOMPARE(QDateTime::fromString(change.value(u"start"_s).toString(), Qt::ISODate), start.addSecs(3600));
    QTRY_COMPARE_WITH_TIMEOUT(
        QDateTime::fromString(m_demo->event(u"review"_s).value(u"start"_s).toString(), Qt::ISODate),
        start.addSecs(3600), 5'000);
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));
    QTest::qWait(400);
    {
        const QString fault = keepPicture(window, u"end-to-end-week-after-drag.png"_s);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Ctrl+1 slides the sidebar out, and again back in.
    const bool shownAtFirst = model.sidebarShown();
    const QRectF column = content->regions().sidebarColumn;
    const QRect windowFrame = window.geometry();
    const double away = column.width() > 0 ? 0 : windowmetrics::sidebarWidth;
    QTest::keyClick(window.windowHandle(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(model.sidebarShown(), !shownAtFirst);
    QTRY_COMPARE_WITH_TIMEOUT(content->regions().sidebarColumn.width(), away, 10'000);
    QTest::qWait(200);
    {
        const QString fault = keepPicture(window, u"end-to-end-sidebar-slid.png"_s);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QTest::keyClick(window.windowHandle(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(model.sidebarShown(), shownAtFirst);
    QTRY_COMPARE_WITH_TIMEOUT(content->regions().sidebarColumn, column, 10'000);
    QTRY_COMPARE_WITH_TIMEOUT(window.geometry().size(), windowFrame.size(), 10'000);
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));
}

TOLVA_TEST_MAIN(EndToEndTest)
#include "tst_EndToEnd.moc"
