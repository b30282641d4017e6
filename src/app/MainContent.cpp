#include "app/MainContent.h"

#include "app/OVCalendarApp.h"
#include "app/window/ContentView.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowDisplayHost.h"
#include "model/CalendarModel.h"

#include <memory>

namespace maincontent {

void install()
{
    OVCalendarApp::setContentMaker([](CalendarModel& model, QWidget* parent) -> QWidget* {
        auto* view = new ContentView(model, parent);
        // The calendar pane goes in here: view->setCalendarPane(new CalendarPane(model, view));
        return view;
    });
    OVCalendarApp::addWindowHook([](MainWindow& window, CalendarModel& model) {
        WindowChrome::shared().attach(&window);
        static std::unique_ptr<WindowDisplayHost> host;
        static CalendarModel* hosted = nullptr;
        if (hosted == &model)
            return;
        hosted = &model;
        host = std::make_unique<WindowDisplayHost>(&window);
        // The host starts from the model's settings; later changes come through it.
        host->setBlackDark(model.blackDark());
        host->setTranslucent(model.translucentSidebar());
        host->setExtraRounded(model.extraRoundedCorners());
        host->applyAppearance(int(appAppearance::effective(model.appearance())));
        model.setDisplayHost(host.get());
        host->placeAll();
    });
}

} // namespace maincontent
