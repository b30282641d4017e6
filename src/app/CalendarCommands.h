#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppDelegate;
class CalendarModel;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;
class UndoItems;

/// The menu bar and its shortcuts (Ctrl where the calendar's design says
/// Command). Every action is an application shortcut that is also added to
/// the window, so the keys work while the menus are hidden. The menus are
/// "Tolva" (with Quit), File, Edit, View, Calendar, Go and Window; where the
/// desktop shows a global menu they go there, otherwise the bar stays hidden
/// and F10 (through `popup`) opens them.
///
/// Titles, check marks and enabled states follow the model. Editing commands
/// go to the text being edited first, then to the calendar.
class CalendarCommands : public QObject {
    Q_OBJECT

public:
    /// Calendar commands that later parts of the program supply; an item
    /// whose target is unset is disabled.
    struct Targets {
        std::function<bool()> copySelection; ///< false when nothing copyable was selected
        std::function<bool()> paste; ///< false when there is nothing to paste
        std::function<void()> duplicateSelection;
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<void(const QRectF&)> newEvent;
        std::function<void()> newWorkspace;
        std::function<void()> newResource;
        std::function<void()> importFile;
        std::function<void()> subscriptions;
        std::function<void()> makeDefault;
        /// Whether this application already opens calendar files and links
        /// (the menu item is off then); unset counts as not.
        std::function<bool()> isDefault;
        std::function<void()> toggleEdit;
        std::function<void()> askPoll;
        std::function<void()> toggleNotifications;
        std::function<void()> toggleSharing;
        std::function<void()> refresh;

        /// The names of the menu items whose target is unset.
        QStringList unsetItems() const;
    };

    CalendarCommands(CalendarModel& model, AppDelegate& delegate, QMainWindow& window, QObject* parent = nullptr);
    ~CalendarCommands() override;

    Targets& targets() { return m_targets; }

    /// Whether the focus is on a text field (`FieldUndo::typing`).
    static bool typing();
    /// Calls the focused widget's `slot` ("cut", "copy", "paste", "selectAll")
    /// when it has one.
    static void send(const char* slot);

    /// The action whose object name is `name` (its English title without "…").
    QAction* action(const QString& name) const;
    QList<QAction*> allActions() const;
    QMenuBar* menuBar() const { return m_menuBar; }
    /// The menus as one popup at a global position.
    void popup(const QPoint& globalPosition);
    /// Brings titles, checks and enabled states up to date with the model.
    void refresh();

    // The editing rules, also reached through their actions.
    void cut();
    void copy();
    void paste();
    void duplicate();
    void selectAll();

private:
    QAction* add(QMenu* menu, const QString& title, const QKeySequence& key, std::function<void()> trigger);
    void buildApplicationMenu();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildCalendarMenu();
    void buildGoMenu();
    void buildWindowMenu();
    void fillServerMenu();
    void fillStructuresMenu();
    void placeMenuBar();

    CalendarModel& m_model;
    AppDelegate& m_delegate;
    QPointer<QMainWindow> m_window;
    Targets m_targets;
    QMenuBar* m_menuBar = nullptr;
    QList<QMenu*> m_menus;
    QMenu* m_serverMenu = nullptr;
    QMenu* m_structuresMenu = nullptr;
    QMenu* m_popup = nullptr;
    QActionGroup* m_days = nullptr;
    QActionGroup* m_textSizes = nullptr;
    QList<QActionGroup*> m_styles;
    std::unique_ptr<UndoItems> m_undoItems;
};
