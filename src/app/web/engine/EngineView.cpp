#include "app/web/engine/EngineView.h"

#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

/// The page asks the owner's hook about every navigation, redirects included.
class EngineView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, const Options& options, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_navigation(options.navigation)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return !m_navigation || m_navigation(url);
    }

private:
    std::function<bool(const QUrl&)> m_navigation;
};

EngineView::EngineView(const Options& options, QWidget* parent)
    : WebView(parent)
    , m_options(options)
    // No name: off the record, no cookies or storage shared with anything, none kept.
    , m_profile(new QWebEngineProfile(this))
    , m_view(new QWebEngineView(this))
{
    if (!options.userAgent.isEmpty())
        m_profile->setHttpUserAgent(options.userAgent);
    auto* page = new Page(m_profile, options, m_view);
    if (options.background.isValid())
        page->setBackgroundColor(options.background);
    m_view->setPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    if (options.cookieAdded)
        connect(m_profile->cookieStore(), &QWebEngineCookieStore::cookieAdded, this,
            [hook = options.cookieAdded](const QNetworkCookie& cookie) { hook(cookie); });
    if (options.newWindow)
        connect(page, &QWebEnginePage::newWindowRequested, this,
            [hook = options.newWindow](QWebEngineNewWindowRequest& request) {
                if (request.requestedUrl().isValid())
                    hook(request.requestedUrl());
            });
    if (options.loadFailed)
        connect(page, &QWebEnginePage::loadingChanged, this,
            [hook = options.loadFailed](const QWebEngineLoadingInfo& info) {
                if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
                    return;
                // Refused navigations end as aborted loads, and HTTP error pages
                // are pages: neither is a failure.
                if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain || info.errorCode() == -3)
                    return;
                hook(info.errorString());
            });
}

EngineView::~EngineView()
{
    // The view and its page go before the profile they use.
    delete m_view;
    m_view = nullptr;
}

void EngineView::load(const QUrl& address)
{
    m_view->load(address);
}

QUrl EngineView::url() const
{
    return m_view->url();
}

void EngineView::loadAllCookies()
{
    m_profile->cookieStore()->loadAllCookies();
}
