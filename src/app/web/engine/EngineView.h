#pragma once

#include "app/web/WebView.h"

class QWebEngineProfile;
class QWebEngineView;

/// A `WebView` made of the engine's view, an off-the-record profile of its own
/// and a page that asks the options' hook about every navigation.
class EngineView : public WebView {
public:
    EngineView(const Options& options, QWidget* parent);
    ~EngineView() override;

    void load(const QUrl& address) override;
    QUrl url() const override;
    void loadAllCookies() override;

private:
    class Page;

    Options m_options;
    QWebEngineProfile* m_profile;
    QWebEngineView* m_view;
};
