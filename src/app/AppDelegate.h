#pragma once

#include "model/core/CalendarModel.h"
#include "platform/LaunchToken.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class ClockTimer;
class Questions;
class QSystemTrayIcon;
class QWidget;

/// What the application does around its window: the icon, keeping the
/// process alive while the window is closed where a tray icon can bring it
/// back (and quitting on close where none can), the tray icon, handing links
/// and files to their handlers, and the one way to quit.
///
/// It holds the model weakly: the window's content hands it over each time it
/// is shown. Links and files that arrive before then wait for it.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    /// Why the program is asked to end; signals and the session get less time.
    enum class QuitCause { User, Signal, Session };

    static constexpr std::chrono::milliseconds userQuitBound { 10000 };
    static constexpr std::chrono::milliseconds signalQuitBound { 3000 };

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    void setModel(CalendarModel* model);
    CalendarModel* model() const { return m_model; }
    /// The window that Show raises and a second launch brings forward.
    void setWindow(QWidget* window) { m_window = window; }

    /// The icon and, where the desktop has a tray, the tray icon; from now on
    /// an application quit event (the session ending the program, or anyone
    /// calling `QCoreApplication::quit`) goes through `requestQuit` too.
    void launchFinished();

    /// The window was closed. With a tray icon the program runs on, to be
    /// shown from the tray or by launching it again; without one (a desktop
    /// with no tray, GNOME's by default) nothing would show that it runs, so
    /// closing the window quits through `requestQuit`: the notifier helper
    /// posts the reminders while the program is closed. Before the launch
    /// has finished, and while quitting, nothing happens.
    void windowClosed();
    /// Whether closing the window quits (settled by `launchFinished`).
    bool quitsOnClose() const { return m_quitsOnClose; }
    /// Whether a tray icon is shown.
    bool hasTray() const { return m_tray != nullptr; }

    /// Opens the first of `urls` (the rest of one handing-over is dropped),
    /// in the order handed over: "tolva" links go to the model (once there is
    /// one), everything else to the calendar import. Then shows the window
    /// once, with the launch's `token` when it has one (`showWindow`).
    void open(const QList<QUrl>& urls, const LaunchToken& token = {});
    /// Links and files waiting for the model.
    const QList<QUrl>& waiting() const { return m_waiting; }

    /// Shows the window, raises and activates it; with a launch's `token`
    /// through `WindowActivation`, which also ends the launch's startup.
    void showWindow(const LaunchToken& token = {});

    /// The one way to quit: lets waiting edits and display preferences reach
    /// the server (at most the cause's bound, on the shared clock), then ends
    /// the program. Edits that are not on disk, of any account (their outbox
    /// can't be written; an account left keeps its lists with the writer),
    /// hold the end back: the window comes up and its modal tells the user
    /// so, in the failure's words, and the program ends once they are on
    /// disk. The user's own quit waits for that as long as it takes; a
    /// signal's or the session's ends at its bound all the same. A second
    /// request while one waits ends it at once: the user's choice to lose
    /// them. First, the editor holding the focus ends its edit as the focus
    /// moving on would, so that what is typed there is saved and sent with
    /// the rest.
    void requestQuit(QuitCause cause = QuitCause::User);
    bool quitting() const { return m_quitting; }

    /// How the program ends; tests replace it. Ends the event loop with 0.
    std::function<void()> exitProgram;

Q_SIGNALS:
    /// A "tolva" link for the model.
    void linkOpened(const QUrl& url);
    /// A calendar file or subscription link for the import.
    void importRequested(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void endEditInHand();
    static QCoro::Task<void> settle(QPointer<CalendarModel> model);
    static QCoro::Task<void> quitAfterSettling(QPointer<AppDelegate> self, QPointer<CalendarModel> model);
    /// Whether edits not on disk hold the end back (told again, the window
    /// shown) until the writer has every outbox there; true while it does.
    bool holdForOutbox();
    /// Shows `text` in the window's modal while the quit is held.
    static QCoro::Task<void> tellHeld(QPointer<AppDelegate> self, Questions* questions, QString text);
    /// The quit's bound has passed.
    void boundReached();
    void finishQuit();
    void route(const QUrl& url);

    QPointer<CalendarModel> m_model;
    QPointer<QWidget> m_window;
    QList<QUrl> m_waiting;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_quitting = false;
    bool m_finished = false;
    bool m_takesQuitEvents = false;
    bool m_quitsOnClose = false;
    QuitCause m_cause = QuitCause::User;
    std::unique_ptr<ClockTimer> m_quitBound;
    /// The modal that tells of a held quit, while it is up.
    Questions* m_telling = nullptr;
    /// Ends a quit held for the outbox once its lists are on disk.
    QMetaObject::Connection m_outboxWritten;
};
