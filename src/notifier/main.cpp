#include "base/Version.h"
#include "platform/SystemKeyring.h"
#include "shared/AppProfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // The helper's own identifier decides its profile's names; set before
    // anything reads a setting.
    AppProfile::setBundleId(AppProfile::mainBundleId() + QStringLiteral(".notifier"));

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolva-notifier"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tolva::kVersion));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolva"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Posts Tolva's notifications while it runs as a login item."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(
        { QStringLiteral("profile"), QStringLiteral("Runs for the named launch profile."), QStringLiteral("name") });
    parser.process(app);

    // Keys are read the same way as the application reads them.
    SystemKeyring::installIfAvailable();

    return app.exec();
}
