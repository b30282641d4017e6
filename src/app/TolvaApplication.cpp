#include "app/TolvaApplication.h"

#include "base/Version.h"
#include "platform/SystemKeyring.h"
#include "shared/AppProfile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

#include <cstdio>
#include <cstring>

namespace {

// "--version" must answer without a display, so it is read before the
// application object (which connects to the window system) exists.
bool printVersionIfAsked(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("%s %s\n", tolva::kDisplayName, tolva::kVersion);
            return true;
        }
    }
    return false;
}

} // namespace

int tolvaMain(int argc, char* argv[])
{
    if (printVersionIfAsked(argc, argv))
        return 0;

    AppProfile::setBundleId(AppProfile::mainBundleId());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tolva"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(tolva::kDisplayName));
    QApplication::setApplicationVersion(QString::fromLatin1(tolva::kVersion));
    QApplication::setOrganizationName(QStringLiteral("Tolva"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(tolva::kDisplayName));
    parser.addHelpOption();
    // "-profile <name>" picks a launch profile (read by AppProfile from the
    // arguments); the parser only has to accept it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(
        { QStringLiteral("profile"), QStringLiteral("Runs the named launch profile."), QStringLiteral("name") });
    parser.process(app);

    // Saved keys live in the desktop's keyring when one answers.
    SystemKeyring::installIfAvailable();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolva"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
