#include "app/web/WebViews.h"

#include "app/web/WebViewFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWebViews, "com.tolva.web", QtInfoMsg)

namespace {

// Qt WebEngine expects to start before the application object and says so
// when a plugin brings it up later, which is how this program means it: the
// two lines are dropped while the engine loads and makes its first view.
QtMessageHandler g_beforeEngine = nullptr;

void dropLateStartNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.startsWith(u"Qt WebEngine seems to be initialized from a plugin."_s)
            || message.startsWith(u"Attribute Qt::AA_ShareOpenGLContexts must be set before"_s)))
        return;
    if (g_beforeEngine)
        g_beforeEngine(type, context, message);
    else
        qt_message_output(type, context, message);
}

/// Drops those two lines while it lives.
class EngineStartNotes {
public:
    EngineStartNotes() { g_beforeEngine = qInstallMessageHandler(dropLateStartNotes); }
    ~EngineStartNotes()
    {
        qInstallMessageHandler(g_beforeEngine);
        g_beforeEngine = nullptr;
    }
    EngineStartNotes(const EngineStartNotes&) = delete;
    EngineStartNotes& operator=(const EngineStartNotes&) = delete;
};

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
    if (loaded())
        return webEngineState().factory->create(options, parent);
    const EngineStartNotes notes;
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
