#pragma once

#include "app/web/WebView.h"

#include <QtPlugin>

/// What the web engine's plugin offers: the views of `WebView`.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    /// A new view with `options`, a child of `parent`.
    virtual WebView* create(const WebView::Options& options, QWidget* parent) = 0;
};

#define TOLVA_WEB_VIEW_FACTORY_IID "org.tolva.calendar.WebViewFactory/1"
Q_DECLARE_INTERFACE(WebViewFactory, TOLVA_WEB_VIEW_FACTORY_IID)
