#include "app/web/WebViews.h"

#include "app/web/WebViewFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWebViews, "com.tolva.web")

namespace {

struct WebEngineState {
    WebViewFactory* factory = nullptr;
    QString failure;
};

WebEngineState& webEngineState()
{
    static WebEngineState state;
    return state;
}

WebViewFactory* webViewFactory()
{
    WebEngineState& state = webEngineState();
    // A plugin that failed to load once is not tried again: it would only fail again.
    if (state.factory || !state.failure.isEmpty())
        return state.factory;
    QStringList tried;
    for (const QString& folder : WebViews::searchPath()) {
        const QString path = QDir(folder).filePath(WebViews::fileName());
        if (!QFileInfo::exists(path))
            continue;
        // Kept for the life of the process: the engine never unloads cleanly.
        auto* loader = new QPluginLoader(path, qApp);
        loader->setLoadHints(QLibrary::PreventUnloadHint);
        if (auto* factory = qobject_cast<WebViewFactory*>(loader->instance())) {
            qCDebug(lcWebViews).noquote() << "web engine loaded from" << path;
            state.factory = factory;
            state.failure.clear();
            return factory;
        }
        tried.append(loader->errorString());
        delete loader;
    }
    state.failure = tried.isEmpty() ? u"The web engine’s plugin (%1) is missing."_s.arg(WebViews::fileName())
                                    : u"The web engine couldn’t be loaded: %1"_s.arg(tried.join(u"; "_s));
    qCWarning(lcWebViews).noquote() << state.failure;
    return nullptr;
}

} // namespace

WebView* WebViews::create(const WebView::Options& options, QWidget* parent)
{
    WebViewFactory* factory = webViewFactory();
    return factory ? factory->create(options, parent) : nullptr;
}

bool WebViews::loaded()
{
    return webEngineState().factory != nullptr;
}

QString WebViews::failure()
{
    return webEngineState().failure;
}

QStringList WebViews::searchPath()
{
    QStringList folders;
    if (const QString named = qEnvironmentVariable("TOLVA_PLUGIN_DIR"); !named.isEmpty())
        folders.append(named);
    const QDir program(QCoreApplication::applicationDirPath());
    folders.append(program.absolutePath());
    // A release folder ("bin", "lib") and an installed program ("bin", "lib/<arch>/tolva").
    folders.append(QDir::cleanPath(program.filePath(u"../lib"_s)));
    folders.append(QDir::cleanPath(program.filePath(QStringLiteral(TOLVA_INSTALLED_PLUGIN_DIR))));
    folders.removeDuplicates();
    return folders;
}

QString WebViews::fileName()
{
    return u"libtolva-webengine.so"_s;
}
