// The window's modal and full-screen pages end to end, through the real main
// window against the demo account of the test server: a question over the
// week, the settings page wide and narrow, and the dashboard over veiled
// chrome, each pictured dark and light. Runs in real time in a home of its
// own, without a session bus.

#include "EndToEndSupport.h"
#include "TestMain.h"

#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "app/bookings/BookingsView.h"
#include "app/modal/WindowModal.h"
#include "app/pages/ChromeShield.h"
#include "app/pages/FullScreenPage.h"
#include "app/pages/SettingsTab.h"
#include "app/pages/SettingsTabs.h"
#include "app/pages/TabbedColumnView.h"
#include "app/settings/SettingsSheet.h"
#include "app/window/ContentView.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <QCoroTask>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using endtoend::click;
using endtoend::home;
using endtoend::keepPicture;
using endtoend::withText;

constexpr int unanswered = -2;

QCoro::Task<void> pagesEndToEndAskInto(std::shared_ptr<int> into)
{
    const QString title = u"Move the meeting?"_s;
    const QString message = u"The guests will be told of the new time."_s;
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Move"_s, ModalButtonKind::primary, true));
    Questions& questions = WindowModal::shared();
    QCoro::Task<std::optional<int>> asking = questions.ask(title, std::nullopt, message, false, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    *into = answer.value_or(-1);
}

} // namespace

class PagesEndToEndTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { endtoend::useOwnHome(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void questionOverTheWeek();
    void settingsPageWideAndNarrow();
    void dashboardOverVeiledChrome();

private:
    /// Pictures the window in both schemes under `name`-dark.png and -light.png.
    void pictureBothSchemes(const QString& name);
    ContentView* content() { return qobject_cast<ContentView*>(m_app->window().centralWidget()); }
    FullScreenPage* page();

    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<DemoServer> m_demo;
    std::unique_ptr<OVCalendarApp> m_app;
};

void PagesEndToEndTest::initTestCase()
{
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home().path()));
    maincontent::install();
    m_app = std::make_unique<OVCalendarApp>(LaunchOptions {});
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    m_server->serveCatalogue();
    m_demo = std::make_unique<DemoServer>(*m_server, QDate::currentDate());
    endtoend::showWindow(*m_app);

    // Sign in to the demo account through the sign-in screen.
    endtoend::signIn(*content(), m_app->model(), *m_server, *m_demo);
}

void PagesEndToEndTest::cleanupTestCase()
{
    m_app.reset();
    m_demo.reset();
    m_server.reset();
}

FullScreenPage* PagesEndToEndTest::page()
{
    const QList<FullScreenPage*> pages = m_app->window().findChildren<FullScreenPage*>();
    for (FullScreenPage* page : pages)
        if (page->isVisible())
            return page;
    return nullptr;
}

void PagesEndToEndTest::pictureBothSchemes(const QString& name)
{
    // The scheme as the window's display host sets it for an appearance.
    MainWindow& window = m_app->window();
    const std::optional<bool> before = ColorScheme::isDark(&window);
    for (const bool dark : { true, false }) {
        ColorScheme::setDark(&window, dark);
        QTest::qWait(400);
        QCOMPARE(ColorScheme::isDark(content()), dark);
        const QString fault = keepPicture(window, name + (dark ? u"-dark.png"_s : u"-light.png"_s));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    ColorScheme::setDark(&window, before);
    QTest::qWait(100);
}

void PagesEndToEndTest::questionOverTheWeek()
{
    MainWindow& window = m_app->window();
    auto answer = std::make_shared<int>(unanswered);
    QCoro::Task<void> asking = pagesEndToEndAskInto(answer);
    QTRY_VERIFY(WindowModal::shared().isUp(&window));
    QCOMPARE(WindowModal::shared().questionTitle(), u"Move the meeting?"_s);
    QTest::qWait(500); // the card springs in
    pictureBothSchemes(u"pages-question-over-week"_s);
    QCOMPARE(*answer, unanswered);

    // Return presses the default button.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && WindowModal::shared().overlay()->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Return);
    QTRY_COMPARE(*answer, 1);
    QTRY_COMPARE(WindowModal::shared().state(), WindowModal::State::Closed);
}

void PagesEndToEndTest::settingsPageWideAndNarrow()
{
    MainWindow& window = m_app->window();
    CalendarModel& model = m_app->model();
    model.setSheet(Sheet::Settings);
    QTRY_VERIFY(page());
    auto* tabbed = page()->findChild<TabbedColumnView*>();
    QVERIFY(tabbed);
    QTest::qWait(300);

    // Wide: the strip beside the content; choosing a tab shows it.
    const QSize start = window.size();
    if (!tabbed->layout().wide)
        window.resize(1400, start.height());
    QTRY_VERIFY(page()->findChild<TabbedColumnView*>()->layout().wide);
    tabbed = page()->findChild<TabbedColumnView*>();
    QVERIFY(tabbed->strip()->isVisible());
    QTest::mouseClick(tabbed->strip(), Qt::LeftButton, {}, tabbed->strip()->rowRect(2).center());
    QTRY_COMPARE(SettingsPage::shared().tab(), SettingsTab::calendars);
    QTRY_VERIFY(page() && page()->findChild<SettingsSheet*>());
    pictureBothSchemes(u"pages-settings-wide"_s);

    // Narrow: no strip; the tab menu stands at the top of the content.
    for (int width = window.width() - 60; width > 340 && page()->findChild<TabbedColumnView*>()->layout().wide;
         width -= 60) {
        window.resize(width, window.height());
        QTest::qWait(300);
    }
    tabbed = page()->findChild<TabbedColumnView*>();
    QVERIFY2(!tabbed->layout().wide, qPrintable(QString::number(tabbed->width())));
    QVERIFY(!tabbed->strip()->isVisible());
    QVERIFY(tabbed->menu() && tabbed->menu()->isVisible());
    QCOMPARE(tabbed->menu()->current(), int(SettingsTab::calendars));
    pictureBothSchemes(u"pages-settings-narrow"_s);

    // Escape closes the page; the chosen tab stays for the next time.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!model.fullScreen());
    QTRY_VERIFY(!page());
    QCOMPARE(SettingsPage::shared().tab(), SettingsTab::calendars);
    window.resize(start);
    QTest::qWait(300);
}

void PagesEndToEndTest::dashboardOverVeiledChrome()
{
    MainWindow& window = m_app->window();
    CalendarModel& model = m_app->model();
    if (window.width() < 1100)
        window.resize(1200, window.height());
    if (!model.sidebarShown())
        model.setSidebarShown(true);
    QTRY_VERIFY(content()->sidebarColumn()->width() > 0);
    model.setSheet(Sheet::Bookings);
    QTRY_VERIFY(page());
    const QList<ChromeShield*> shields = window.findChildren<ChromeShield*>();
    QVERIFY(shields.size() >= 3);
    for (ChromeShield* shield : shields) {
        QVERIFY(shield->active());
        QTRY_COMPARE(shield->tint(), ChromeShield::tintOpacity);
    }
    QVERIFY(page()->findChild<BookingsView*>());
    pictureBothSchemes(u"pages-dashboard-veiled"_s);

    // A press on the veiled sidebar closes the page in the slide.
    QWidget* sidebar = content()->sidebarColumn();
    QVERIFY(sidebar && sidebar->width() > 0);
    const QPoint inSidebar = sidebar->mapTo(&window, QPoint(sidebar->width() / 2, sidebar->height() / 2));
    QVERIFY(qobject_cast<ChromeShield*>(window.childAt(inSidebar)));
    // Through the window, as the system delivers it, so the key monitor sees it first.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inSidebar);
    QTRY_VERIFY(!model.fullScreen());
    for (ChromeShield* shield : shields)
        QTRY_COMPARE(shield->tint(), 0.0);
    // The chrome takes presses again.
    QVERIFY(!qobject_cast<ChromeShield*>(window.childAt(inSidebar)));
    QVERIFY2(!model.error(), qPrintable(model.error().value_or(QString())));
}

TOLVA_TEST_MAIN(PagesEndToEndTest)
#include "tst_PagesEndToEnd.moc"
