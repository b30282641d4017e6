#include "app/web/engine/WebEnginePlugin.h"

#include "app/web/engine/EngineView.h"

WebView* WebEnginePlugin::create(const WebView::Options& options, QWidget* parent)
{
    return new EngineView(options, parent);
}
