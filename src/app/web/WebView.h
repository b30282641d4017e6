#pragma once

#include <QColor>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

/// A web page in a widget: the web engine's view, made by the engine's plugin
/// when a window first needs one (`WebViews::create`), so a start of the
/// application loads no web engine at all. The page keeps nothing on disk:
/// its profile is off the record, shared with nothing.
///
/// Deliberately no QObject macro: the plugin implements it against the
/// application's header alone, so the two share no meta-object.
class WebView : public QWidget {
public:
    /// How the page is set up and what it tells its owner. Every hook is optional.
    struct Options {
        /// The user agent the pages see; the engine's own when empty.
        QString userAgent;
        /// The page's ground before and under its content.
        QColor background;
        /// Asked about every navigation, redirects included; false refuses it.
        std::function<bool(const QUrl&)> navigation;
        /// A cookie the page's store took.
        std::function<void(const QNetworkCookie&)> cookieAdded;
        /// A page asked for a window of its own, to show this address.
        std::function<void(const QUrl&)> newWindow;
        /// A load failed, with the engine's message. Refused navigations
        /// (aborted loads) and HTTP error pages are not failures.
        std::function<void(const QString&)> loadFailed;
    };

    using QWidget::QWidget;
    ~WebView() override = default;

    virtual void load(const QUrl& address) = 0;
    /// The address the page shows now.
    virtual QUrl url() const = 0;
    /// Asks the store for every cookie it has: each arrives at `cookieAdded`.
    virtual void loadAllCookies() = 0;
};
