// Web pages without the web engine's plugin: where it is looked for, and what
// a page asked for gets when it is missing (a clear failure, no view, nothing
// lost). The loaded plugin is exercised by the Google window's suite.

#include "TestMain.h"
#include "app/signin/GoogleSignIn.h"
#include "app/web/WebViews.h"

#include "net/NetTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWebViews : public QObject {
    Q_OBJECT

    QTemporaryDir m_empty;

private Q_SLOTS:
    // This process finds no plugin: the named folder is empty, and none lies
    // beside the suite or in the folders a release or an install has.
    void initTestCase()
    {
        QVERIFY(m_empty.isValid());
        qputenv("TOLVA_PLUGIN_DIR", m_empty.path().toUtf8());
        for (const QString& folder : WebViews::searchPath())
            QVERIFY2(!QDir(folder).exists(WebViews::fileName()), qPrintable(folder));
    }

    // The named folder first, then beside the program, the release folder's
    // "lib" and the installed private folder.
    void searchOrder()
    {
        const QStringList folders = WebViews::searchPath();
        const QDir program(QCoreApplication::applicationDirPath());
        QCOMPARE(folders.value(0), m_empty.path());
        QCOMPARE(folders.value(1), program.absolutePath());
        QCOMPARE(folders.value(2), QDir::cleanPath(program.filePath(u"../lib"_s)));
        QVERIFY(folders.value(3).endsWith(u"/tolva"_s));
        QCOMPARE(folders.size(), 4);
    }

    // No plugin: no view, a failure that names the plugin, nothing loaded.
    void missingPlugin()
    {
        QWidget parent;
        QCOMPARE(WebViews::create({}, &parent), nullptr);
        QVERIFY(!WebViews::loaded());
        QVERIFY(WebViews::failure().contains(WebViews::fileName()));
        QVERIFY(parent.children().isEmpty());
        QCOMPARE(WebViews::create({}, &parent), nullptr);
    }

    // The Google window then ends at once as a failure with that text; no
    // window stays open.
    void googleWindowFailsClearly()
    {
        std::optional<GoogleSignIn::Result> result;
        QPointer<GoogleSignIn> signIn = GoogleSignIn::start(
            QUrl(u"https://cal.example"_s), std::nullopt, nullptr, [&](const GoogleSignIn::Result& r) { result = r; });
        QVERIFY(nettest::pumpUntil([&] { return result.has_value(); }, 2'000));
        const auto* failure = std::get_if<GoogleSignIn::Failure>(&*result);
        QVERIFY(failure && !failure->cancelled);
        QCOMPARE(failure->message, WebViews::failure());
        QVERIFY(!signIn || !signIn->window());
        QCOMPARE(GoogleSignIn::current(), nullptr);
    }
};

TOLVA_TEST_MAIN(TestWebViews)
#include "tst_WebViews.moc"
