#include "app/AppDelegate.h"

#include "app/AppIcon.h"
#include "base/Clock.h"
#include "base/Version.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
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
    // The window a quit held for the outbox brought back, closed again where
    // closing quits, is the user quitting again.
    if (!m_quitsOnClose || (m_quitting && !m_outboxWritten))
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
        if (m_outboxWritten && !m_finished)
            qCWarning(lcDelegate) << "quitting again with the outbox not written; its edits are lost";
        finishQuit();
        return;
    }
    m_quitting = true;
    m_cause = cause;
    endEditInHand();
    const std::chrono::milliseconds bound = cause == QuitCause::User ? userQuitBound : signalQuitBound;
    m_quitBound = Clock::shared().schedule(bound, [this] { boundReached(); });
    quitAfterSettling(this, m_model);
}

void AppDelegate::boundReached()
{
    // The user's own quit loses no edit to its bound: while one is not on
    // disk, the window stays and says so.
    if (m_cause == QuitCause::User && holdForOutbox())
        return;
    if (m_outboxWritten || !OutboxWriter::shared().unwritten().empty())
        qCWarning(lcDelegate) << "quitting with the outbox not written; its edits are lost";
    else
        qCWarning(lcDelegate) << "quitting before the server answered; unsent edits stay in the outbox";
    finishQuit();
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
    // Every command under way, in every account, finishes on its server
    // first: what it leaves to send joins the edits flushed below.
    if (model) {
        QCoro::Task<void> running = model->commands().allFinished();
        co_await std::move(running);
    }
    if (model && model->editQueue().hasUnsentEdits()) {
        QCoro::Task<void> flushing = model->editQueue().flushForQuit();
        co_await std::move(flushing);
    }
    // A send already under way finishes on its own; wait for it too.
    while (model && model->preferences().displayPrefsSending()) {
        QCoro::Task<void> flushing = model->preferences().flushDisplayPrefs();
        co_await std::move(flushing);
        if (model && model->preferences().displayPrefsSending()) {
            QCoro::Task<void> pausing = QCoro::sleepFor(50ms);
            co_await std::move(pausing);
        }
    }
}

QCoro::Task<void> AppDelegate::quitAfterSettling(QPointer<AppDelegate> self, QPointer<CalendarModel> model)
{
    QCoro::Task<void> settling = settle(model);
    co_await std::move(settling);
    if (self && !self->holdForOutbox())
        self->finishQuit();
}

bool AppDelegate::holdForOutbox()
{
    if (m_finished)
        return false;
    if (m_outboxWritten)
        return true;
    // The writer tries again meanwhile; the write that brings the last
    // outbox to disk ends the quit, as a second request (or the bound of a
    // signal or the session) does before it. Listened to before the writer
    // is asked, so that no such write goes by unheard.
    m_outboxWritten = connect(&OutboxWriter::shared().reports(), &OutboxReports::reported, this,
        [this](const QString&, const QString& failure) {
            if (failure.isEmpty() && OutboxWriter::shared().unwritten().empty())
                finishQuit();
        });
    // Every account's: the lists of one left before the quit wait with the
    // writer as the current one's do.
    const std::map<QString, QString> unwritten = OutboxWriter::shared().unwritten();
    if (unwritten.empty()) {
        disconnect(std::exchange(m_outboxWritten, {}));
        return false;
    }
    qCWarning(lcDelegate) << "the outbox can't be written; the quit waits for it";
    // The current account's in its top bar too, where it was already.
    QString text = EditQueueSection::outboxFailureText(unwritten.begin()->second);
    if (m_model && !m_model->editQueue().outboxOnDisk())
        text = m_model->editQueue().retellOutboxFailure();
    showWindow();
    // Read without a pointer, over whatever the window shows, as the app
    // tells other failures that want an answer.
    if (m_model && m_model->installedQuestions())
        tellHeld(this, m_model->installedQuestions(), text);
    return true;
}

QCoro::Task<void> AppDelegate::tellHeld(QPointer<AppDelegate> self, Questions* questions, QString text)
{
    self->m_telling = questions;
    const std::optional<QString> message;
    QCoro::Task<void> telling = questions->tell(text, message);
    co_await std::move(telling);
    if (self && self->m_telling == questions)
        self->m_telling = nullptr;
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
    // The held quit's message goes with it.
    if (Questions* telling = std::exchange(m_telling, nullptr))
        telling->takeDown();
    if (exitProgram)
        exitProgram();
}
