#include "app/MainContent.h"

#include "app/HeaderSwipe.h"
#include "app/OVCalendarApp.h"
#include "app/WindowWidth.h"
#include "app/bookings/BookingsView.h"
#include "app/chrome/Sidebar.h"
#include "app/chrome/TopBar.h"
#include "app/chrome/WindowGround.h"
#include "app/import/ImportSheets.h"
#include "app/pages/FullScreenHost.h"
#include "app/pane/CalendarPane.h"
#include "app/pane/CalendarTitle.h"
#include "app/panel/EditPanel.h"
#include "app/panel/EventPanel.h"
#include "app/settings/SettingsSheet.h"
#include "app/sheets/SheetView.h"
#include "app/window/ContentView.h"
#include "app/window/ViewEnvironment.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowDisplayHost.h"
#include "app/workspaces/ResourcePane.h"
#include "app/workspaces/WorkspaceFlows.h"
#include "app/workspaces/WorkspacePane.h"
#include "model/core/CalendarModel.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/style/TolvaStyle.h"

#include <QPointer>

#include <memory>

namespace maincontent {

void install()
{
    // Qt's own widgets (menus, scroll bars, the file chooser) take the design system's look.
    TolvaStyle::install();
    ContentView::setTopBarMaker([](CalendarModel& model, QWidget* parent) -> QWidget* {
        auto* bar = new TopBar(model, parent);
        bar->setTitleWidget(new CalendarTitle(model, bar));
        return bar;
    });
    // The window's ground, striped while the docked editor takes the sidebar's place.
    ContentView::setGroundMaker([](CalendarModel& model, QWidget* parent) -> QWidget* {
        auto* ground = new WindowGround(false, parent);
        ViewEnvironment::setModel(ground, &model);
        ground->followScheme();
        ground->setObjectName(QStringLiteral("windowGround"));
        return ground;
    });
    // The dashboard's bookings manager.
    FullScreenHost::setBookingsMaker([] { return new BookingsView; });
    // The settings page's sheet.
    FullScreenHost::setSettingsMaker(
        [](CalendarModel& model, SettingsTab tab) -> QWidget* { return new SettingsSheet(model, tab); });
    // The settings pages of a workspace and of a resource.
    FullScreenHost::setWorkspacePaneMaker([](CalendarModel& model, const Workspace& workspace) -> QWidget* {
        return new WorkspacePane(model, workspace);
    });
    FullScreenHost::setResourcePaneMaker(
        [](CalendarModel& model, const Resource& resource) -> QWidget* { return new ResourcePane(model, resource); });
    // The sheet host: the window shows it for the configure sheet; the views it
    // does not hold itself come from here.
    SheetView::setContentMaker([](Sheet sheet, CalendarModel& model) -> QWidget* {
        if (sheet == Sheet::Bookings)
            return new BookingsView;
        if (sheet == Sheet::Settings)
            return new SettingsSheet(model, SettingsTab::application);
        return nullptr;
    });
    ContentView::setConfigureMaker(
        [](CalendarModel& model) -> QWidget* { return new SheetView(Sheet::Configure, model); });
    OVCalendarApp::setContentMaker([](CalendarModel& model, QWidget* parent) -> QWidget* {
        auto* view = new ContentView(model, parent);
        view->setCalendarPane(new CalendarPane(model, view));
        view->setSidebar(new Sidebar(model, view));
        // The editor column beside the calendar while the window has room for it.
        view->setDockedEditor(new EditPanel(model, true, view));
        // The full-screen pages over the content, and the veils over the chrome beside them.
        new FullScreenHost(*view, model);
        // The creation forms of workspaces and resources, when the store asks for one.
        workspaceFlows(view, model);
        // The sheets of opened calendar files and links, and of the subscriptions.
        new ImportSheets(*view, model);
        return view;
    });
    // A click on a drag area closes the full-screen page with its slide, as Escape does.
    ContentView::setFullScreenCloser([](CalendarModel* model) { FullScreenHost::closeInSlide(model); });
    OVCalendarApp::addWindowHook([](MainWindow& window, CalendarModel& model) {
        WindowChrome::shared().attach(&window);
        // The inspector panel follows the model as an overlay of this window.
        Inspector::shared().attach(&window, &model);
        // The window's width: one animator per window, the model's window requests and the root view's hooks.
        // Both belong to the window and go with it.
        static QPointer<WindowWidth> width;
        static QPointer<HeaderSwipe> swipe;
        if (!width) {
            width = new WindowWidth(&window, &window);
            width->install(&model);
            swipe = new HeaderSwipe(width, &window);
            QPointer<WindowWidth> animator = width;
            ContentView::WidthHooks hooks;
            hooks.byHand = [animator](double to) { return !animator || animator->byHand(to); };
            hooks.resizedByHand = [animator](double to) {
                if (animator)
                    animator->resizedByHand(to);
            };
            hooks.slideSidebar = [animator](bool open, CalendarModel& on) {
                if (animator)
                    animator->slideSidebar(open, &on);
            };
            hooks.need = [animator](double to, std::optional<double> least, double duration) {
                if (animator)
                    animator->need(to, least, duration);
            };
            hooks.sidebarTarget = [animator] { return animator ? animator->sidebarTarget() : WindowWidth::sidebar; };
            hooks.setModel = [animator](CalendarModel* on) {
                if (animator)
                    animator->setModel(on);
            };
            ContentView::setWidthHooks(std::move(hooks));
        }
        if (swipe)
            swipe->start(&model);
        static std::unique_ptr<WindowDisplayHost> host;
        static CalendarModel* hosted = nullptr;
        if (hosted == &model)
            return;
        hosted = &model;
        host = std::make_unique<WindowDisplayHost>(&window);
        // The host starts from the model's settings; later changes come through it.
        host->setBlackDark(model.preferences().blackDark());
        host->setTranslucent(model.preferences().translucentSidebar());
        host->setExtraRounded(model.preferences().extraRoundedCorners());
        host->applyAppearance(int(appAppearance::effective(model.preferences().appearance())));
        model.preferences().setDisplayHost(host.get());
        host->placeAll();
    });
}

} // namespace maincontent
