#include "base/Defaults.h"
#include "base/Version.h"
#include "notifier/NotifierDelegate.h"
#include "notifier/NotifierServer.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/NotifierBus.h"
#include "platform/SystemKeyring.h"
#include "shared/AppProfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The helper's own identifier decides its profile's names; set before
    // anything reads a setting.
    AppProfile::setBundleId(AppProfile::mainBundleId() + QStringLiteral(".notifier"));

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolva-notifier"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tolva::kVersion));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolva"));

    // The options in one form, as the manual page and Tolva's own help
    // write them ("-profile"; "--profile" is read too).
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOption(help);
    parser.addVersionOption();
    parser.addOption({ QStringLiteral("profile"), QString(), QStringLiteral("name") });
    parser.process(app);
    if (parser.isSet(help)) {
        std::fputs("Usage: tolva-notifier [-profile <name>]\n"
                   "       tolva-notifier --help | --version\n"
                   "\n"
                   "Posts Tolva's notifications while its window is closed. It starts with the\n"
                   "desktop session when Tolva's setting for it is on: Tolva writes and removes\n"
                   "its autostart entry.\n"
                   "\n"
                   "  -profile <name>   runs for the named launch profile\n"
                   "  -v, --version     prints the version and exits\n"
                   "  -h, --help        prints this text and exits\n",
            stdout);
        return 0;
    }

    // One helper per profile: a second one leaves at once. The application
    // asks the one holding the name to quit when the user turns it off.
    // A "Quit" may come while the helper still starts, before `exec`, where
    // QCoreApplication::quit does nothing. It is kept, and the helper leaves
    // before its loop begins.
    static bool quitAsked = false;
    if (!NotifierBus::claim([] {
            quitAsked = true;
            QCoreApplication::quit();
        })) {
        std::fputs("tolva-notifier: another helper runs for this profile, or there is no session bus.\n", stderr);
        return 1;
    }

    // Keys are read the same way as the application reads them.
    SystemKeyring::installIfAvailable();

    FreedesktopNotificationCenter center(
        QDBusConnection::sessionBus(), FreedesktopNotificationCenter::defaultPendingFile());
    NotificationCenter::setCurrent(&center);

    // The application's marks of what it showed, in its settings of this profile.
    Defaults appDefaults(AppProfile::defaultsDomain(AppProfile::appBundleId(), AppProfile::name()));

    NotifierDelegate::Seams seams;
    seams.center = &center;
    seams.defaults = &AppProfile::defaults();
    seams.appDefaults = &appDefaults;
    seams.watchedFiles = { NotifierServer::tolvaDefaults().fileName(),
        QDir(AppProfile::keysFolder()).filePath(QStringLiteral("keys.json")) };
    NotifierDelegate delegate(seams);
    delegate.start();

    const int code = quitAsked ? 0 : app.exec();
    NotificationCenter::setCurrent(nullptr);
    return code;
}
