// The root view over a model and the test servers: the sign-in screen or the
// layout, the load keyed by the connection, the in-window prompt as the model's
// questions, the sheets as overlays, the tip and the resize by hand.
#include "TestMain.h"
#include "model/ModelServerSupport.h"
#include "model/grid/EditStateSection.h"
#include "model/settings/SettingsDraftsSection.h"

#include "app/modal/WindowModal.h"
#include "app/signin/ConnectView.h"
#include "app/window/ContentView.h"
#include "app/window/LeavePrompt.h"
#include "app/window/TipOverlay.h"
#include "app/window/Toast.h"
#include "app/window/WindowCorner.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowSheets.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Counts its resizes.
class CountingWidget : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ++resizes;
        QWidget::resizeEvent(event);
    }
};

// Asks and keeps the answer's button title ("" for none), so a test can answer in between.
QCoro::Task<void> askInto(Questions* questions, QString title, QStringList titles, std::shared_ptr<QString> into)
{
    QList<ModalButton> buttons;
    for (const QString& text : titles)
        buttons.append(ModalButton(text, ModalButtonKind::secondary, text == titles.last()));
    QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, std::nullopt, false, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    *into = Questions::titleAt(buttons, answer);
}

QStringList titlesOf(const QList<ModalButton>& buttons)
{
    QStringList titles;
    for (const ModalButton& button : buttons)
        titles.append(button.title);
    return titles;
}

} // namespace

class TestContentView : public ServerModelSuite {
    Q_OBJECT

private:
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<ContentView> m_view;

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        Animator::setAnimationsEnabled(false);
        FrameClock::shared().setManual(true);
        WindowCorner::resetForTesting();
        m_model = std::make_unique<CalendarModel>();
        m_view = std::make_unique<ContentView>(*m_model);
        m_view->setObjectName(u"main"_s);
        m_view->resize(1000, 800);
    }

    void connectTo(const FakeServer& server)
    {
        m_model->setConnection(connectionTo(server));
        ModelEnvironment::settle();
    }

private Q_SLOTS:
    void cleanup()
    {
        ContentView::setWidthHooks({});
        WindowModal::resetShared();
        m_view.reset();
        m_model.reset();
        FrameClock::shared().setManual(false);
    }

    // No connection: the sign-in screen; connected: the layout, and its load starts once.
    void signInUntilConnected()
    {
        QVERIFY(m_view->signInShown());
        QVERIFY(m_view->connectView());
        QVERIFY(!m_view->connectView()->inSheet());
        QCOMPARE(m_model->generation(), 0);
        connectTo(m_server);
        QVERIFY(!m_view->signInShown());
        QVERIFY(m_view->calendarPanel());
        QCOMPARE(m_model->generation(), 1);
        // The same server again starts nothing.
        m_model->setConnection(connectionTo(m_server));
        ModelEnvironment::settle();
        QCOMPARE(m_model->generation(), 1);
        // Another account of it, signed in with another key, loads its own session.
        m_model->setConnection(Connection { m_server.origin(), u"someone else's"_s });
        ModelEnvironment::settle();
        QCOMPARE(m_model->generation(), 2);
        // Signing out shows the sign-in screen afresh.
        m_model->setConnection(std::nullopt);
        ModelEnvironment::settle();
        QVERIFY(m_view->signInShown());
    }

    // The activation that comes with the start reads nothing again (the start's
    // load reads every range); a later one refreshes.
    void startActivationRefreshesNothing()
    {
        connectTo(m_server);
        QTRY_VERIFY(!m_model->loading());
        const auto refreshes
            = [this] { return m_server.requestsTo(FakeServer::adminPath(u"cache/invalidate"_s)).size(); };
        const qsizetype loads = m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).size();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        ModelEnvironment::settle();
        QCOMPARE(refreshes(), 0);
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).size(), loads);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(refreshes(), 1);
    }

    // Another server restarts the load; the earlier run writes nothing once its server is left.
    void serverSwitchRestartsLoad()
    {
        m_server.holdNext(FakeServer::adminPath(u"overview"_s));
        connectTo(m_server);
        QTRY_COMPARE(m_server.held(), 1);
        connectTo(m_other);
        QCOMPARE(m_model->generation(), 2);
        QTRY_VERIFY(!m_other.requestsTo(FakeServer::adminPath(u"overview"_s)).isEmpty());
        m_server.release();
        QTRY_VERIFY(!m_model->loading());
        QCOMPARE(m_model->connection()->origin, m_other.origin());
        QVERIFY(m_model->overview().has_value());
    }

    // The layout's regions land on the widgets: the panel right of the open sidebar.
    void layoutOnWidgets()
    {
        connectTo(m_server);
        auto* pane = new QWidget;
        m_view->setCalendarPane(pane);
        QCOMPARE(m_view->calendarPanel()->geometry(), QRect(272, 46, 722, 748));
        QCOMPARE(pane->geometry(), QRect(0, 0, 722, 748));
        QCOMPARE(m_view->calendarPane(), pane);
        m_model->setSidebarShown(false);
        ModelEnvironment::settle();
        QCOMPARE(m_view->calendarPanel()->geometry(), QRect(6, 46, 988, 748));
        // The panel's bottom trailing corner follows the window's.
        WindowCorner::shared().setRadius(10);
        QCOMPARE(m_view->regions().panelCorner, 4.0);
        WindowCorner::shared().setRadius(0);
        QCOMPARE(m_view->regions().panelCorner, 14.0);
    }

    // The top bar and the status bar draw in the chrome scheme, which
    // follows the window's: a change of the window's scheme reaches them.
    void chromeFollowsTheWindowsScheme()
    {
        connectTo(m_server);
        for (const bool dark : { true, false, true }) {
            ColorScheme::setDark(m_view.get(), dark);
            QCOMPARE(ColorScheme::isDark(m_view->topBar()), dark);
            QCOMPARE(ColorScheme::isDark(m_view->statusBar()), dark);
        }
    }

    // The sidebar is laid out once at its full width; a slide only moves and clips it.
    void sidebarSlidesWithoutRelayout()
    {
        connectTo(m_server);
        auto* sidebar = new CountingWidget;
        m_view->setSidebar(sidebar);
        QCOMPARE(sidebar->width(), 272);
        const int resizes = sidebar->resizes;
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
        m_model->setSidebarShown(false);
        ModelEnvironment::settle();
        FrameClock::shared().advance(0.1);
        const double midway = m_view->regions().sidebarWidth;
        QVERIFY(midway > 0 && midway < 272);
        QCOMPARE(sidebar->width(), 272);
        QCOMPARE(sidebar->mapTo(m_view.get(), QPoint(0, 0)).x(), int(std::lround(midway)) - 272);
        // The panel follows the column.
        QCOMPARE(m_view->calendarPanel()->x(), int(std::floor(midway)));
        FrameClock::shared().advance(1);
        QCOMPARE(m_view->regions().sidebarWidth, 0.0);
        QCOMPARE(m_view->calendarPanel()->x(), 6);
        QCOMPARE(sidebar->resizes, resizes);
        Animator::setAnimationsEnabled(false);
        Motion::setReducedOverride(std::nullopt);
    }

    // The model's questions go to the window's modal; a dismissed one answers nothing.
    void promptAnswers()
    {
        WindowModal& modal = WindowModal::shared();
        QCOMPARE(m_model->installedQuestions(), static_cast<Questions*>(&modal));
        auto answer = std::make_shared<QString>(u"unset"_s);
        askInto(m_model->questions(), u"Use it?"_s, { u"Cancel"_s, u"Continue"_s }, answer);
        QVERIFY(modal.isUp(m_view.get()));
        QVERIFY(m_view->covered());
        QCOMPARE(modal.overlay()->parentWidget(), m_view.get());
        QCOMPARE(modal.questionTitle(), u"Use it?"_s);
        modal.pressButton(1);
        ModelEnvironment::settle();
        QCOMPARE(*answer, u"Continue"_s);
        QVERIFY(!m_view->covered());

        askInto(m_model->questions(), u"Again?"_s, { u"Cancel"_s, u"Continue"_s }, answer);
        modal.goBack();
        ModelEnvironment::settle();
        QCOMPARE(*answer, QString());
        QVERIFY(!modal.isUp());

        // A click on the dim dismisses as well.
        askInto(m_model->questions(), u"Once more?"_s, { u"OK"_s }, answer);
        Q_EMIT modal.backdrop()->back();
        ModelEnvironment::settle();
        QCOMPARE(*answer, QString());
    }

    // Escape dismisses the question on screen; Return takes its default button.
    void promptKeys()
    {
        m_view->show();
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        auto answer = std::make_shared<QString>(u"unset"_s);
        askInto(m_model->questions(), u"Keys?"_s, { u"Cancel"_s, u"Continue"_s }, answer);
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ModelEnvironment::settle();
        QCOMPARE(*answer, QString());
        askInto(m_model->questions(), u"Keys?"_s, { u"Cancel"_s, u"Continue"_s }, answer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ModelEnvironment::settle();
        QCOMPARE(*answer, u"Continue"_s);
    }

    // A second question replaces the first in the same overlay; the first answers nothing.
    void secondAskReplaces()
    {
        WindowModal& modal = WindowModal::shared();
        auto first = std::make_shared<QString>(u"unset"_s);
        auto second = std::make_shared<QString>(u"unset"_s);
        askInto(m_model->questions(), u"First"_s, { u"A"_s, u"B"_s }, first);
        const int version = modal.version();
        askInto(m_model->questions(), u"Second"_s, { u"C"_s }, second);
        QCOMPARE(m_view->findChildren<TolvaModalBackdrop*>().size(), 1);
        QCOMPARE(modal.version(), version + 1);
        ModelEnvironment::settle();
        QCOMPARE(*first, QString());
        QCOMPARE(modal.questionTitle(), u"Second"_s);
        QVERIFY(modal.isUp());
        modal.pressButton(0);
        ModelEnvironment::settle();
        QCOMPARE(*second, u"C"_s);
        QVERIFY(!modal.isUp());
    }

    // Leaving an editor with a draft asks; each way out ends the model's leaving.
    void leavingPrompt()
    {
        WindowModal& modal = WindowModal::shared();
        m_model->settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"page:1"_s, .target = SettingsDraft::Target::structure(u"s1"_s) });
        int left = 0;
        m_model->editState().leaveEditor(std::nullopt, [&left] { ++left; });
        ModelEnvironment::settle();
        QVERIFY(m_model->editState().leaving());
        QCOMPARE(modal.questionTitle(), u"Changes were made to \u201c\u201d"_s);
        QCOMPARE(titlesOf(modal.questionButtons()), QStringList({ u"Cancel"_s, u"Close without saving"_s, u"Save"_s }));
        // Dismissing stays in the editor.
        modal.goBack();
        ModelEnvironment::settle();
        QVERIFY(!m_model->editState().leaving());
        QCOMPARE(left, 0);
        QVERIFY(!modal.isUp());

        m_model->editState().leaveEditor(std::nullopt, [&left] { ++left; });
        ModelEnvironment::settle();
        const int version = modal.version();
        m_model->editState().leaveEditor(std::nullopt, [&left] { ++left; });
        ModelEnvironment::settle();
        // Asked once.
        QCOMPARE(modal.version(), version);
        modal.pressButton(1);
        ModelEnvironment::settle();
        QCOMPARE(left, 1);
        QVERIFY(!m_model->editState().leaving());
        QVERIFY(!m_model->settingsDrafts().settingsDraft());

        // The model answering by itself takes the question away.
        m_model->settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"page:1"_s, .target = SettingsDraft::Target::structure(u"s1"_s) });
        m_model->editState().leaveEditor(std::nullopt, [&left] { ++left; });
        ModelEnvironment::settle();
        QVERIFY(modal.isUp());
        m_model->settingsDrafts().stayInEditor();
        ModelEnvironment::settle();
        QVERIFY(!modal.isUp());
    }

    // The configure sheet and the connect sheet are overlays; links and the like are pages, not sheets.
    void sheetsAsOverlays()
    {
        connectTo(m_server);
        m_model->setSheet(Sheet::Links);
        ModelEnvironment::settle();
        QVERIFY(!m_view->sheets().anyUp());
        m_model->setSheet(Sheet::Configure);
        ModelEnvironment::settle();
        QVERIFY(m_view->sheets().isUp(ContentView::configureSheet()));
        QVERIFY(m_view->covered());
        QVERIFY(ContentView::coveredAt(m_view->window()->windowHandle()) || !m_view->window()->windowHandle());
        // Dismissing it (a click on the dim) clears the sheet.
        Q_EMIT m_view->sheets().backdrop(ContentView::configureSheet())->back();
        QVERIFY(!m_model->sheet());
        ModelEnvironment::settle();
        QVERIFY(!m_view->sheets().anyUp());

        m_model->setConnectShown(true);
        ModelEnvironment::settle();
        QWidget* connect = m_view->sheets().content(ContentView::connectSheet());
        QVERIFY(connect);
        QCOMPARE(connect->width(), 420);
        QVERIFY(connect->findChild<ConnectView*>()->inSheet());
        Q_EMIT m_view->sheets().backdrop(ContentView::connectSheet())->back();
        QVERIFY(!m_model->connectShown());
        ModelEnvironment::settle();
        QVERIFY(!m_view->sheets().isUp(ContentView::connectSheet()));
    }

    // A tip's bubble is centred under its control; covering the calendar clears the tip and the selection.
    void tipAndCover()
    {
        connectTo(m_server);
        m_model->setTip(Tip { u"Today"_s, QRectF(100, 200, 40, 20) });
        ModelEnvironment::settle();
        QCOMPARE(m_view->tipCentre(), std::optional<QPointF>(QPointF(120, 238)));
        m_model->setSheet(Sheet::Settings);
        ModelEnvironment::settle();
        QVERIFY(!m_model->tip());
        ModelEnvironment::settle();
        QVERIFY(!m_view->tipCentre());
        // Uncovering changes nothing.
        m_model->setTip(Tip { u"Today"_s, QRectF(100, 200, 40, 20) });
        m_model->setSheet(std::nullopt);
        ModelEnvironment::settle();
        QVERIFY(m_model->tip());
    }

    // The tip fades in and out over the window on the frame clock; with no
    // tip its layer is hidden.
    void tipFades()
    {
        Animator::setAnimationsEnabled(true);
        connectTo(m_server);
        m_view->show();
        auto* overlay = m_view->findChild<TipOverlay*>();
        QVERIFY(overlay);
        QVERIFY(overlay->isHidden());
        m_model->setTip(Tip { u"Today"_s, QRectF(100, 200, 40, 20) });
        ModelEnvironment::settle();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), m_view->rect());
        FrameClock::shared().advance(0.1);
        QVERIFY(overlay->opacity() > 0 && overlay->opacity() < 1);
        FrameClock::shared().advance(0.4);
        QCOMPARE(overlay->opacity(), 1.0);
        m_model->setTip(std::nullopt);
        ModelEnvironment::settle();
        QVERIFY(!m_view->tipCentre());
        FrameClock::shared().advance(0.1);
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->opacity() > 0 && overlay->opacity() < 1);
        FrameClock::shared().advance(0.4);
        QVERIFY(overlay->isHidden());
        Animator::setAnimationsEnabled(false);
    }

    // Shown, the view installs its hooks: a drag area's click closes a page, else lets go of picks.
    void dragAreaClick()
    {
        connectTo(m_server);
        m_view->show();
        m_model->setSheet(Sheet::Links);
        WindowDragArea::click();
        QVERIFY(!m_model->sheet());
        m_model->setSheet(Sheet::Configure);
        ModelEnvironment::settle();
        // The configure sheet is no page: a click leaves it.
        WindowDragArea::click();
        QCOMPARE(m_model->sheet(), std::optional<Sheet>(Sheet::Configure));
    }

    // What the view asks of the width animation: by hand or not, sidebar slides, the needed width.
    void widthHooks()
    {
        QList<double> seen;
        QList<double> byHand;
        QList<bool> slides;
        QList<std::pair<double, std::optional<double>>> needs;
        bool answer = true;
        ContentView::WidthHooks hooks;
        hooks.byHand = [&](double width) {
            seen << width;
            return answer;
        };
        hooks.resizedByHand = [&](double width) { byHand << width; };
        hooks.slideSidebar = [&](bool open, CalendarModel&) { slides << open; };
        hooks.need = [&](double width, std::optional<double> least, double) { needs.append({ width, least }); };
        hooks.sidebarTarget = [] { return 1200.0; };
        ContentView::setWidthHooks(hooks);
        connectTo(m_server);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->resize(1100, 800);
        QTRY_COMPARE(seen, QList<double>({ 1100 }));
        QCOMPARE(byHand, QList<double>({ 1100 }));
        // A width the animation set is not by hand; the same width again is nothing new.
        answer = false;
        m_view->resize(1150, 800);
        m_view->resize(1150, 800);
        QTRY_COMPARE(seen, QList<double>({ 1100, 1150 }));
        QCOMPARE(byHand, QList<double>({ 1100 }));
        // During a resize by hand every width counts as by hand.
        m_view->startResizeByHand();
        m_view->resize(1160, 800);
        QTRY_COMPARE(byHand, QList<double>({ 1100, 1160 }));

        // Signing in with the sidebar shown asked for the sidebar's target, at least the plain width.
        QCOMPARE(needs.size(), 1);
        QCOMPARE(needs[0].first, 1200.0);
        QCOMPARE(needs[0].second, std::optional<double>(340));
        m_model->setSidebarShown(false);
        ModelEnvironment::settle();
        QCOMPARE(slides, QList<bool>({ false }));
        QCOMPARE(needs.size(), 2);
        QCOMPARE(needs[1].first, 340.0);
        QVERIFY(!needs[1].second);
        m_model->setSidebarShown(true);
        ModelEnvironment::settle();
        QCOMPARE(needs.size(), 3);
        QCOMPARE(needs[2].first, 1200.0);
        // During a reveal the needed width asks for nothing.
        m_model->setSidebarReveal(100);
        m_model->setSidebarShown(false);
        ModelEnvironment::settle();
        QCOMPARE(needs.size(), 3);
    }

    // By hand from the start of a resize until 150 ms after the last one.
    void resizingByHand()
    {
        QSignalSpy ended(m_view.get(), &ContentView::resizeByHandEnded);
        m_view->startResizeByHand();
        QVERIFY(m_view->resizingByHand());
        FrameClock::shared().advance(0.1);
        QVERIFY(m_view->resizingByHand());
        FrameClock::shared().advance(0.1);
        QVERIFY(!m_view->resizingByHand());
        QCOMPARE(ended.size(), 1);
    }

    // The toast overlay follows the model's text.
    void toastFollowsModel()
    {
        connectTo(m_server);
        m_view->show();
        m_model->showToast(u"Link Copied"_s);
        ModelEnvironment::settle();
        QVERIFY(m_view->toast()->isVisible());
        QCOMPARE(m_view->toast()->text(), u"Link Copied"_s);
        const QRect frame = m_view->toast()->geometry();
        QVERIFY(qAbs(frame.center().x() - 500) <= 1);
        m_model->setToast(std::nullopt);
        ModelEnvironment::settle();
        QVERIFY(!m_view->toast()->isVisible());
    }
};

TOLVA_TEST_MAIN(TestContentView)
#include "tst_ContentView.moc"
