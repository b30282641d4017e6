#pragma once

#include "app/web/WebView.h"

#include <QString>
#include <QStringList>

/// The web engine, loaded on demand: the plugin "tolva-webengine" is looked
/// for (in this order) in the folder `TOLVA_PLUGIN_DIR` names, beside the
/// program, in the release folder's "lib" and in the installed private
/// library folder. It is loaded once, when the first view is asked for, and
/// stays loaded (the engine cannot be unloaded).
class WebViews {
public:
    WebViews() = delete;

    /// A new view, or null when the engine can't be loaded (`failure()` says why).
    static WebView* create(const WebView::Options& options, QWidget* parent);
    /// Whether the plugin is loaded in this process.
    static bool loaded();
    /// Why the last load failed; empty when it did not.
    static QString failure();
    /// The folders searched, in order.
    static QStringList searchPath();
    /// The plugin's file name.
    static QString fileName();
};
