// Stands for a running Tolva in the packaged update test: from the install
// folder it is told it runs in, it checks the test server, installs the
// offered build and quits, as the application does when its pill is clicked.
//
//   tolva-selfupdate-runner ORIGIN INSTALL_FOLDER PUBLIC_KEY

#include "app/update/AppUpdater.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tolva-selfupdate-runner ORIGIN INSTALL_FOLDER PUBLIC_KEY\n");
        return 2;
    }
    AppUpdater updater;
    AppUpdater::Environment& env = updater.environment();
    env.installRoot = arguments[2];
    env.publicKey = arguments[3];
    env.requestQuit = [] { QCoreApplication::quit(); };
    env.openUrl = [](const QUrl&) { QCoreApplication::exit(3); };
    QObject::connect(&updater, &AppUpdater::latestChanged, &updater, [&updater] {
        if (updater.updateAvailable())
            updater.install();
    });
    QObject::connect(&updater, &AppUpdater::stateChanged, &updater, [&updater] {
        if (updater.state().kind == AppUpdater::State::Kind::Failed) {
            std::fprintf(stderr, "%s\n", qPrintable(updater.state().message));
            QCoreApplication::exit(1);
        }
    });
    updater.start(QUrl(arguments[1]));
    QTimer::singleShot(60'000, [] { QCoreApplication::exit(4); });
    return app.exec();
}
