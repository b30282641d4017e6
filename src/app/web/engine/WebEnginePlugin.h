#pragma once

#include "app/web/WebViewFactory.h"

#include <QObject>

/// The web engine's side of `WebViewFactory`: the only code that links Qt
/// WebEngine, loaded by `WebViews` when a web page is first shown.
class WebEnginePlugin : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TOLVA_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(WebViewFactory)

public:
    WebView* create(const WebView::Options& options, QWidget* parent) override;

private:
    bool m_started = false;
};
