#pragma once

#include "app/AppDelegate.h"
#include "app/CalendarCommands.h"
#include "app/ConnectionTasks.h"
#include "app/KeyMonitor.h"
#include "app/LaunchOptions.h"
#include "app/MainWindow.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>

class CalendarModel;
class QWidget;

/// The application: the one model, the keyboard monitor, the delegate and the
/// one window "main" with its menus, and the jobs tied to the window's content. Made once per process, after
/// the single-instance check.
class OVCalendarApp : public QObject {
    Q_OBJECT

public:
    /// Makes the window's content for the model; the window owns what it returns.
    using ContentMaker = std::function<QWidget*(CalendarModel& model, QWidget* parent)>;
    /// Runs on the main window before it is first shown (and may run again):
    /// window chrome, width animation, inspector and the like attach here.
    using WindowHook = std::function<void(MainWindow& window, CalendarModel& model)>;

    explicit OVCalendarApp(const LaunchOptions& options, QObject* parent = nullptr);
    ~OVCalendarApp() override;

    /// Replaces the plain content of the window. Call before `showWindow`.
    static void setContentMaker(ContentMaker maker);
    /// Adds a step to the window hook.
    static void addWindowHook(WindowHook hook);

    CalendarModel& model() { return *m_model; }
    KeyMonitor& keys() { return m_keys; }
    AppDelegate& delegate() { return m_delegate; }
    CalendarCommands& commands() { return *m_commands; }
    MainWindow& window() { return *m_window; }
    ConnectionTasks& connectionTasks() { return m_connectionTasks; }

    /// Shows the window (the hook runs before its first showing) and raises it.
    void showWindow();
    /// Links and files handed over by another launch (with its launcher's
    /// `token`, which the window is brought forward with), or given at this
    /// launch.
    void open(const QList<QUrl>& items, const LaunchToken& token = {});

private:
    void runWindowHook();
    void contentAppeared();

    std::unique_ptr<CalendarModel> m_model;
    KeyMonitor m_keys;
    AppDelegate m_delegate;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<CalendarCommands> m_commands;
    ConnectionTasks m_connectionTasks;
    // Since the window's content first appeared; whether the application has been active since the start.
    QElapsedTimer m_contentShown;
    bool m_seenActive = false;
};
