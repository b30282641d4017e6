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

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Posts Tolva's notifications while it runs as a login item."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(
        { QStringLiteral("profile"), QStringLiteral("Runs for the named launch profile."), QStringLiteral("name") });
    parser.process(app);

    // One helper per profile: a second one leaves at once. The application
    // asks the one holding the name to quit when the user turns it off.
    // A "Quit" may come while the helper still starts: the keyring's waits run
    // the event loop before `exec`, where QCoreApplication::quit does nothing.
    // It is kept, and the helper leaves before its loop begins.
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
