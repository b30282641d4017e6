#include "app/AppDelegate.h"

#include "app/AppIcon.h"
#include "base/Clock.h"
#include "base/Version.h"
#include "model/core/CalendarModel.h"
#include "model/preferences/PreferencesSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/queue/OutboxWriter.h"
#include "platform/WindowActivation.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <QCoroTimer>

#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcDelegate, "com.tolva.app", QtInfoMsg)

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , exitProgram([] { QCoreApplication::exit(0); })
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::setModel(CalendarModel* model)
{
    m_model = model;
    if (!m_model || m_waiting.isEmpty())
        return;
    const QList<QUrl> waiting = std::exchange(m_waiting, {});
    for (const QUrl& url : waiting)
        route(url);
    showWindow();
}

void AppDelegate::launchFinished()
{
    // Qt's own answer to a quit event is to close every window, which the
    // main window turns into hiding itself: the program would neither end
    // nor send what waits. The quit path takes the event instead.
    if (!m_takesQuitEvents && qApp) {
        m_takesQuitEvents = true;
        qApp->installEventFilter(this);
    }
    const QIcon icon = AppIcon::icon();
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    if (m_tray)
        return;
    m_quitsOnClose = !QSystemTrayIcon::isSystemTrayAvailable();
    if (m_quitsOnClose)
        return;
    m_tray = new QSystemTrayIcon(icon, this);
    // The tray names the profile, as the window title does.
    m_tray->setToolTip(m_window ? m_window->windowTitle() : QString::fromLatin1(tolva::kDisplayName));
    auto* menu = new QMenu();
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    menu->addAction(u"Show"_s, this, [this] { showWindow(); });
    menu->addAction(u"Quit"_s, this, [this] { requestQuit(QuitCause::User); });
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            showWindow();
    });
    m_tray->show();
}

void AppDelegate::windowClosed()
{
    if (!m_quitsOnClose || m_quitting)
        return;
    requestQuit(QuitCause::User);
}

void AppDelegate::open(const QList<QUrl>& urls, const LaunchToken& token)
{
    // Only the first of the links and files handed over together is opened:
    // each may ask a question of its own, and the rest are dropped.
    if (!urls.isEmpty()) {
        const QUrl& url = urls.first();
        // A link waits for the model, and so does every later one, so the
        // order given is the order handled.
        if (!m_model || !m_waiting.isEmpty())
            m_waiting.append(url);
        else
            route(url);
    }
    // The window comes forward once, with the launch's token where it has
    // one: the desktop grants the focus to that activation.
    showWindow(token);
}

void AppDelegate::route(const QUrl& url)
{
    if (url.scheme() == u"tolva"_s)
        Q_EMIT linkOpened(url);
    else
        Q_EMIT importRequested(url);
}

void AppDelegate::showWindow(const LaunchToken& token)
{
    if (!m_window) {
        if (!token.isEmpty())
            WindowActivation::activate(nullptr, token);
        return;
    }
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    if (token.isEmpty())
        m_window->activateWindow();
    else
        WindowActivation::activate(m_window->windowHandle(), token);
}

void AppDelegate::requestQuit(QuitCause cause)
{
    if (m_quitting) {
        // Asked again while waiting: the user means it.
        finishQuit();
        return;
    }
    m_quitting = true;
    endEditInHand();
    const std::chrono::milliseconds bound = cause == QuitCause::User ? userQuitBound : signalQuitBound;
    m_quitBound = Clock::shared().schedule(bound, [this] {
        if (m_outboxWritten)
            qCWarning(lcDelegate) << "quitting with the outbox not written; its edits are lost";
        else
            qCWarning(lcDelegate) << "quitting before the server answered; unsent edits stay in the outbox";
        finishQuit();
    });
    quitAfterSettling(this, m_model);
}

void AppDelegate::endEditInHand()
{
    // Another window taking over ends no edit, and a shortcut or the tray's
    // menu leaves the focus where it is: the edit each window holds ends here,
    // as the focus moving on would end it (its editor saves what was typed),
    // also in a window closed to the tray, which keeps its focus.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const bool popup = top->windowType() == Qt::Popup;
        QWidget* editor = top->isWindow() && !popup ? top->focusWidget() : nullptr;
        if (!editor)
            continue;
        if (editor->hasFocus()) {
            editor->clearFocus();
        } else {
            QFocusEvent leaving(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(editor, &leaving);
        }
    }
}

QCoro::Task<void> AppDelegate::settle(QPointer<CalendarModel> model)
{
    if (model && model->editQueue().hasUnsentEdits())
        co_await model->editQueue().flushForQuit();
    // A send already under way finishes on its own; wait for it too.
    while (model && model->preferences().displayPrefsSending()) {
        co_await model->preferences().flushDisplayPrefs();
        if (model && model->preferences().displayPrefsSending())
            co_await QCoro::sleepFor(50ms);
    }
}

QCoro::Task<void> AppDelegate::quitAfterSettling(QPointer<AppDelegate> self, QPointer<CalendarModel> model)
{
    co_await settle(model);
    if (self && !(model && self->holdForOutbox(*model)))
        self->finishQuit();
}

bool AppDelegate::holdForOutbox(CalendarModel& model)
{
    if (m_finished || model.editQueue().outboxOnDisk())
        return false;
    qCWarning(lcDelegate) << "the outbox can't be written; the quit waits for it";
    model.editQueue().retellOutboxFailure();
    showWindow();
    // The writer tries again meanwhile; the write that goes through ends the
    // quit, as the bound or a second request do before it.
    QPointer<CalendarModel> held(&model);
    m_outboxWritten = connect(&OutboxWriter::shared().reports(), &OutboxReports::reported, this,
        [this, held](const QString&, const QString& failure) {
            if (failure.isEmpty() && (!held || held->editQueue().outboxOnDisk()))
                finishQuit();
        });
    return true;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != qApp || m_finished)
        return false;
    requestQuit(QuitCause::Session);
    return true;
}

void AppDelegate::finishQuit()
{
    if (m_finished)
        return;
    m_finished = true;
    m_quitBound.reset();
    disconnect(m_outboxWritten);
    if (exitProgram)
        exitProgram();
}
