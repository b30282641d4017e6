#include "app/web/engine/WebEnginePlugin.h"

#include "app/web/engine/EngineView.h"

namespace QtWebEngineCore {
// The engine's own start-up, which a program linking the engine runs before
// its application object exists (through the shared-contexts attribute). A
// plugin loaded later runs it before the first view: without the global
// share context it sets up, the first view's compositor dereferences none.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

WebView* WebEnginePlugin::create(const WebView::Options& options, QWidget* parent)
{
    if (!m_started) {
        QtWebEngineCore::initialize();
        m_started = true;
    }
    return new EngineView(options, parent);
}
