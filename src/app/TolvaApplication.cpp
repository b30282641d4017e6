#include "app/TolvaApplication.h"
#include "canvas/CanvasAccessible.h"
#include "ui/controls/ControlAccessibility.h"

#include "app/FirstWeekMark.h"
#include "app/LaunchOptions.h"
#include "app/MainContent.h"
#include "app/OVCalendarApp.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/WindowShot.h"
#include "base/AllocatorBounds.h"
#include "base/Perf.h"
#include "base/Version.h"
#include "canvas/CanvasAccessible.h"
#include "model/core/ModelHosts.h"
#include "platform/DesktopFileChooser.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/LaunchToken.h"
#include "platform/NotifierControl.h"
#include "platform/SystemKeyring.h"
#include "shared/AppProfile.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/icons/Phosphor.h"
#include "ui/style/TolvaFont.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler previousHandler = nullptr;

// Takes Qt's messages while the application object connects to the window
// system. Qt ends the program with an abort when no platform starts (no
// display answers, say), which leaves a core dump for what is no crash: the
// reason is printed and the program ends with 1, as desktop programs do when
// they find no display. Every other message goes on as before.
void platformStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    if (previousHandler)
        previousHandler(QtCriticalMsg, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fputs("tolva: can't open a window: no display could be reached\n", stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing is written yet that an exit handler would have to finish.
    std::_Exit(1);
}

} // namespace

void nameTolvaApplication()
{
    QApplication::setApplicationName(u"tolva"_s);
    QApplication::setApplicationVersion(QString::fromLatin1(tolva::kVersion));
    QApplication::setOrganizationName(u"Tolva"_s);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tolva::kDesktopEntry));
}

int tolvaMain(int argc, char* argv[])
{
    // Before any thread has allocated: what the allocator keeps of freed
    // memory is bounded the same in every thread's arena.
    allocatorbounds::install();
    // "--help" and "--version" answer without a display, so they are read
    // before the application object (which connects to the window system)
    // exists; Qt's own options are still in the arguments here, which
    // changes neither answer.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        const LaunchOptions asked = LaunchOptions::parse(arguments, QDir::currentPath());
        if (asked.version) {
            std::printf("%s %s\n", tolva::kDisplayName, tolva::kVersion);
            return 0;
        }
        if (asked.help) {
            std::fputs(LaunchOptions::helpText().toLocal8Bit().constData(), stdout);
            return 0;
        }
    }

    AppProfile::setBundleId(AppProfile::mainBundleId());
    // No shared OpenGL context: the page preview and the Google window load
    // the web engine's plugin when they open (app/web/WebViews.h), and a start
    // of the calendar alone never brings up the OpenGL stack.
    // The file chooser is the desktop's where a portal offers one.
    DesktopFileChooser::preferPortal();
    // The launcher's tokens, handed to a running instance: read before the
    // application object takes the startup id out of the environment.
    const LaunchToken launchToken = LaunchToken::fromEnvironment();
    previousHandler = qInstallMessageHandler(platformStartHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    DesktopFileChooser::settle(QDBusConnection::sessionBus());
    // Screen readers find the painted controls from the first window on.
    controlaccessibility::ensureInstalled();
    canvasaccessible::ensureInstalled();
    nameTolvaApplication();

    // Read again without Qt's own options, which the application object
    // took out of the arguments: what is left that the launch doesn't take
    // is reported on the terminal and skipped.
    const LaunchOptions options = LaunchOptions::parse(QCoreApplication::arguments(), QDir::currentPath());
    for (const QString& unknown : options.unknown)
        std::fputs(LaunchOptions::skippedLine(unknown).toLocal8Bit().constData(), stderr);
    if (options.timings)
        Perf::enable();

    // One instance per profile, settled before any of the profile's files is opened.
    SingleInstance instance(SingleInstance::runtimeFolder(), SingleInstance::profileSocketName());
    if (instance.claim(options.items, launchToken) == SingleInstance::Role::Handed)
        return 0;

    // Saved keys live in the desktop's keyring when one answers.
    SystemKeyring::installIfAvailable();
    // The feed's fresh items and the reminders go to the desktop's notifications.
    // Its triggers are judged on the clock the reminders are planned on.
    FreedesktopNotificationCenter notificationCenter(
        QDBusConnection::sessionBus(), FreedesktopNotificationCenter::defaultPendingFile(), Clock::shared());
    NotificationCenter::setCurrent(&notificationCenter);
    const auto uninstallCenter = qScopeGuard([] { NotificationCenter::setCurrent(nullptr); });
    // A start-up entry of the notifier that an earlier version wrote gets
    // this version's keys (TryExec among them).
    NotifierControl::renew();
    Pasteboard::install([](const QString& text) { QGuiApplication::clipboard()->setText(text); });

    // Closing the window never ends the program by itself: it runs on where a
    // tray icon shows it again, and quits through the quit path where there
    // is none (AppDelegate::windowClosed).
    QApplication::setQuitOnLastWindowClosed(false);

    maincontent::install();
    OVCalendarApp calendarApp(options);
    // The fonts are listed and the named icons decoded on the thread pool
    // while the window is made, which needs both; behind the kept events'
    // read, which the model has begun and the window's first frame needs too.
    TolvaFont::readAhead();
    Phosphor::readAhead();
    AppDelegate& delegate = calendarApp.delegate();
    QObject::connect(&instance, &SingleInstance::received, &calendarApp, &OVCalendarApp::open);

    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitAsked, &delegate,
        [&delegate] { delegate.requestQuit(AppDelegate::QuitCause::Signal); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate,
        [&delegate](QSessionManager&) { delegate.requestQuit(AppDelegate::QuitCause::Session); });
    delegate.exitProgram = [&calendarApp] {
        calendarApp.window().setQuitting(true);
        QCoreApplication::exit(0);
    };

    delegate.launchFinished();
    FirstWeekMark::installIfAsked();
    calendarApp.showWindow();
    if (const QString shot = qEnvironmentVariable("TOLVA_SCREENSHOT"); !shot.isEmpty())
        saveWindowShot(calendarApp.window(), calendarApp.model(), shot);
    calendarApp.open(options.items);
    return app.exec();
}
