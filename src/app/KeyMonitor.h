#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CalendarModel;
class QKeyEvent;
class QMouseEvent;
class QPointF;
class QWindow;

/// The application's one watcher of raw input: a filter on the application
/// that sees every key press, modifier change and mouse press once, as it
/// reaches its window, before the menus' shortcuts and the focused widget.
///
/// It gives the calendar its single-key shortcuts while the main window
/// shows it and no text is being edited, keeps `commandHeld` while Ctrl alone
/// is held, hands Ctrl+Z and Ctrl+Shift+Z to a text field's own history, and
/// clears the held modifiers when the application stops being active. What to
/// do with a key is a pure function of the key and its context (`decide`).
///
/// Only field undo and redo consume a key; every other key goes on to the
/// shortcuts and the widgets, whether the monitor acted on it or not.
class KeyMonitor : public QObject {
    Q_OBJECT

public:
    /// One key press, as the platform gave it.
    struct Key {
        int key = 0;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };

    /// What the decision depends on besides the key.
    struct Context {
        /// The focus is on a text field.
        bool typing = false;
        /// The focused field has its own history that can undo, and that can redo.
        bool fieldCanUndo = false;
        bool fieldCanRedo = false;
        bool fieldHasHistory = false;
        /// The key's window is the main window.
        bool inMainWindow = false;
        /// The key's window is the inspector panel while it shows the range panel.
        bool inRangePanel = false;
        /// The key's window is a sheet, or a sheet or modal overlay covers it.
        bool sheet = false;
        bool connected = false;
        bool covered = false;
        /// A full-screen page is shown (it is what covers the calendar).
        bool fullScreenPage = false;
        int dayCount = 7;
        bool month = false;
        bool rangePanelShown = false;
        bool hasSelection = false;
        bool anySelected = false;
        /// The inspector panel takes typed text (and Delete) into its draft.
        bool inspectorTakesTyping = false;
    };

    enum class Action {
        GoOn, ///< not the monitor's key
        Handled, ///< the monitor's key, with nothing to do
        FieldUndo,
        FieldRedo,
        FieldKeep, ///< consumed: the field has a history but nothing to do
        ShowDays,
        CloseFullScreen,
        CloseSheet,
        TypeOverRange,
        PassTyping,
        PassDelete,
        StepRangeRow,
        RunRangeRow,
        PressEye,
        Escape,
        Step,
        SelectStep,
        DeleteSelection,
        GoToToday,
        ToggleDay,
        ShowWeek,
        ShowMonth,
        PressDayKey,
    };

    struct Decision {
        Action action = Action::GoOn;
        /// The day count, step, row step or digit of the action.
        int number = 0;
        QString text;
        /// Shift was held: a held Shift is spent.
        bool spendShift = false;
        /// Ctrl was held: the Ctrl hold is spent.
        bool spendCommand = false;

        bool consumes() const
        {
            return action == Action::FieldUndo || action == Action::FieldRedo || action == Action::FieldKeep;
        }
        friend bool operator==(const Decision&, const Decision&) = default;
    };

    /// The calendar commands that parts of the window supply; unset ones do nothing.
    struct Targets {
        std::function<void(const QString&)> typeOverRange;
        std::function<void(const QString&)> passTyping;
        std::function<void()> passDelete;
        std::function<void(int)> stepRangeRow;
        std::function<bool()> runRangeRow;
        std::function<bool(int)> selectStep;
        std::function<void()> deleteSelection;
        /// Whether a point of a window (in its coordinates) is on the calendar canvas.
        std::function<bool(QWindow*, const QPointF&)> canvasAt;
        // The inspector panel's side of typing and clicks.
        /// Whether the inspector takes typed text into its draft now.
        std::function<bool()> inspectorTakesTyping;
        /// A left press at a point of a window: ends a field's editing in the
        /// inspector when the press is on the calendar; true consumes the press.
        std::function<bool(QWindow*, const QPointF&)> endTyping;

        /// The names of the members that are unset.
        QStringList unset() const;
    };

    explicit KeyMonitor(QObject* parent = nullptr);
    ~KeyMonitor() override;

    /// Takes the model (weakly); the first call installs the filter.
    void start(CalendarModel* model);
    Targets& targets() { return m_targets; }

    /// Whether a window is a sheet or covered by one; the window's overlays
    /// answer this when they exist. By default: a modal widget is up.
    static void setSheetQuery(std::function<bool(QWindow*)> query);

    /// The decision for a key press.
    static Decision decide(const Key& key, const Context& context);
    /// Whether Ctrl counts as held alone for the held modifiers.
    static bool commandAlone(Qt::KeyboardModifiers held, bool spent, bool typing);
    /// Typed text: not empty, no control character and no function-key character.
    static bool typed(const QString& text);
    /// Typed text with something besides white space.
    static bool printable(const QString& text);
    /// Navigation, editing and function keys, which never type over a range
    /// whatever text the platform gives them.
    static bool navigationKey(int key);

    bool spent() const { return m_spent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Context contextFor(QWindow* window) const;
    void modifiersChanged(QKeyEvent* event, QWindow* window);
    bool keyPressed(QKeyEvent* event, QWindow* window);
    bool shortcutOverride(QKeyEvent* event);
    bool mousePressed(QMouseEvent* event, QWindow* window);
    void apply(const Decision& decision);
    void deactivated();

    QPointer<CalendarModel> m_model;
    Targets m_targets;
    bool m_installed = false;
    bool m_spent = false;
};
