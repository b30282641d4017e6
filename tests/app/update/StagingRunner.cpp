// Stages an update archive as the user it runs as, for the updater's test of
// what an archive can make a user who is not root do (the test starts it as
// another user when it runs as root):
//
//   tolva-staging-runner ARCHIVE INSTALL_FOLDER PUBLIC_KEY SIGNATURE APP_ID BUILD
//
// Prints "staged <new install folder>" or "failed <message>".

#include "app/update/UpdateStaging.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 7) {
        std::fprintf(stderr, "usage: tolva-staging-runner ARCHIVE INSTALL_FOLDER PUBLIC_KEY SIGNATURE APP_ID BUILD\n");
        return 2;
    }
    QFile archive(arguments[1]);
    if (!archive.open(QIODevice::ReadOnly)) {
        std::printf("failed %s\n", qPrintable(archive.errorString()));
        return 0;
    }
    AppUpdater::Release release;
    release.build = arguments[6].toLongLong();
    release.sha256
        = QString::fromLatin1(QCryptographicHash::hash(archive.readAll(), QCryptographicHash::Sha256).toHex());
    release.signature = arguments[4];
    updatestaging::Options options;
    options.installRoot = arguments[2];
    options.publicKey = arguments[3];
    options.appId = arguments[5];
    options.maxBytes = 1 << 20;
    options.maxEntries = 64;
    const auto result = updatestaging::stageCaught(release, arguments[1], options);
    if (const auto* staged = std::get_if<QString>(&result))
        std::printf("staged %s\n", qPrintable(*staged));
    else
        std::printf("failed %s\n", qPrintable(std::get<AppUpdater::UpdateError>(result).message()));
    return 0;
}
