/*
 * Decides what the application's key presses, modifier changes and mouse presses mean for the
 * calendar, through a filter on the application. A key press is handled in three stages:
 * contextFor() takes a snapshot of the window, focus and model, decide() picks one action from the
 * key and that snapshot alone, and apply() carries it out on the model or through the callbacks in
 * the targets. Modifier keys take another path that tracks whether Ctrl is held by itself, and the
 * spent flag shared with key and mouse presses stops that hold from counting again until Ctrl goes
 * up. start() has to run first, since without a model key presses pass through undecided.
 */
#include "app/KeyMonitor.h"

#include "app/CalendarCommands.h"
#include "app/FieldUndo.h"
#include "app/MainWindow.h"
#include "app/modal/WindowModal.h"
#include "app/pages/FullScreenHost.h"
#include "app/pages/FullScreenPage.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/queue/EditQueueSection.h"
#include "model/range/RangePanelSection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Shift is left out on purpose: decide() treats a key with only Shift as no command, so capitals
// still count as typed text and Shift+4 still reaches its rule.
constexpr Qt::KeyboardModifiers kCommandSet = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Returns a reference to one function shared by the whole process, so setSheetQuery() replaces it
// by assigning through it. Until then the window argument is ignored and an active modal widget
// counts as a sheet over every window.
std::function<bool(QWindow*)>& sheetQuery()
{
    static std::function<bool(QWindow*)> query = [](QWindow*) { return QApplication::activeModalWidget() != nullptr; };
    return query;
}

// The modifier bit a modifier key stands for; platforms differ in whether
// its own press and release already carry it.
Qt::KeyboardModifier modifierOf(int key)
{
    switch (key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// Shift is masked out, so Ctrl+Shift+Z matches as well as Ctrl+Z and redo gets the same shortcut
// treatment as undo. Alt or Meta in addition makes it fail.
bool isUndoKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return event->key() == Qt::Key_Z && mods == Qt::ControlModifier;
}

} // namespace

// Lists the callbacks that are still empty, by member name. apply() skips an empty callback
// silently, so this is the way to find one that was not connected. A callback added to the table's
// owner needs its row here too.
QStringList KeyMonitor::Targets::unset() const
{
    const std::pair<bool, QString> members[] = {
        { bool(typeOverRange), u"typeOverRange"_s },
        { bool(passTyping), u"passTyping"_s },
        { bool(passDelete), u"passDelete"_s },
        { bool(stepRangeRow), u"stepRangeRow"_s },
        { bool(runRangeRow), u"runRangeRow"_s },
        { bool(selectStep), u"selectStep"_s },
        { bool(deleteSelection), u"deleteSelection"_s },
        { bool(canvasAt), u"canvasAt"_s },
        { bool(inspectorTakesTyping), u"inspectorTakesTyping"_s },
        { bool(endTyping), u"endTyping"_s },
    };
    QStringList names;
    for (const auto& [set, name] : members)
        if (!set)
            names.append(name);
    return names;
}

KeyMonitor::KeyMonitor(QObject* parent)
    : QObject(parent)
{
}

KeyMonitor::~KeyMonitor()
{
    // qApp is null once the application object is gone, and then there is nothing left to remove
    // the filter from.
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
}

void KeyMonitor::start(CalendarModel* model)
{
    // The model is replaced on every call, while the filter and the state connection below are set
    // up once. A second connection would run deactivated() twice for each change.
    m_model = model;
    FieldUndo::watch();
    if (m_installed)
        return;
    m_installed = true;
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            deactivated();
    });
}

void KeyMonitor::setSheetQuery(std::function<bool(QWindow*)> query)
{
    sheetQuery() = std::move(query);
}

bool KeyMonitor::typed(const QString& text)
{
    return TimeChoice::typed(text);
}

bool KeyMonitor::printable(const QString& text)
{
    return TimeChoice::printable(text);
}

// Tells keys that act from keys that write. Backspace, Tab and Return can carry text of their own,
// so decide() checks this list before it takes a key as typed text. Space is absent and therefore
// counts as text.
bool KeyMonitor::navigationKey(int key)
{
    // Relies on Qt numbering the function keys F1 to F35 without gaps.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Pause:
    case Qt::Key_Print:
    case Qt::Key_SysReq:
    case Qt::Key_Clear:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Menu:
    case Qt::Key_Help:
        return true;
    default:
        return false;
    }
}

bool KeyMonitor::commandAlone(Qt::KeyboardModifiers held, bool spent, bool typing)
{
    // Shift stays in the mask so that Ctrl+Shift does not pass as Ctrl alone, while keypad and
    // other bits are dropped.
    held &= kCommandSet | Qt::ShiftModifier;
    return held == Qt::ControlModifier && !spent && !typing;
}

// Reads only its arguments and changes nothing, so the same key and context always give the same
// decision. The rules run from top to bottom and the first match wins; moving one changes which
// keys the later ones ever see.
KeyMonitor::Decision KeyMonitor::decide(const Key& key, const Context& context)
{
    Decision decision;
    const Qt::KeyboardModifiers mods = key.modifiers & ~Qt::KeypadModifier;
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const Qt::KeyboardModifiers command = mods & kCommandSet;
    // Fills in the action but leaves the spend flags as they are, so a flag set before a rule
    // returns travels with the decision, even with GoOn.
    const auto done = [&decision](Action action, int number = 0, const QString& text = {}) {
        decision.action = action;
        decision.number = number;
        decision.text = text;
        return decision;
    };

    // 1. Shift held: spend it.
    decision.spendShift = shift;

    // 2. Ctrl spends the hold; Ctrl+Z in a field with its own history stays there.
    if (command.testFlag(Qt::ControlModifier)) {
        decision.spendCommand = true;
        // The comparison holds for Ctrl+Shift+Z too, because command never contains Shift; the
        // shift test below then splits redo from undo. With nothing to undo or redo the answer is
        // FieldKeep, for which apply() does nothing, so the key does not turn into a calendar
        // undo.
        if (key.key == Qt::Key_Z && command == Qt::ControlModifier && context.typing) {
            if (!context.fieldHasHistory)
                return done(Action::GoOn);
            if (shift)
                return done(context.fieldCanRedo ? Action::FieldRedo : Action::FieldKeep);
            return done(context.fieldCanUndo ? Action::FieldUndo : Action::FieldKeep);
        }
    }

    // 3. Ctrl+Up and Ctrl+Down: one day more or fewer.
    if (command == Qt::ControlModifier && (key.key == Qt::Key_Up || key.key == Qt::Key_Down) && !context.typing
        && context.connected && !context.covered && context.inMainWindow) {
        const int step = key.key == Qt::Key_Up ? 1 : -1;
        // The clamp keeps the count within 1 and maxDays: with one day shown, Ctrl+Down gives 1 -
        // 1 = 0, which becomes 1 again.
        return done(Action::ShowDays, std::clamp(context.dayCount + step, 1, CalendarModel::maxDays));
    }

    // 4. Other commands and typing are not the calendar's.
    if (command != Qt::NoModifier || context.typing)
        return done(Action::GoOn);
    // 5. Nor keys in a sheet.
    if (context.sheet)
        return done(Action::GoOn);
    // 6. Nor keys in other windows.
    if (!context.inMainWindow && !context.inRangePanel)
        return done(Action::GoOn);

    // 7. Signed out or covered: only Escape closes what covers the calendar.
    if (!context.connected || context.covered) {
        // Signed out with nothing covering the calendar, Escape goes on like any other key. When a
        // full-screen page is open it is closed before a sheet.
        if (key.key == Qt::Key_Escape && context.covered)
            return done(context.fullScreenPage ? Action::CloseFullScreen : Action::CloseSheet);
        return done(Action::GoOn);
    }

    // A selection takes precedence: while there is one, the range panel gets neither text nor
    // arrow keys, even if it is shown.
    const bool rangeOpen = context.rangePanelShown && !context.hasSelection;
    // 8. Typed text: over the picked range, else into the inspector's draft.
    if (typed(key.text) && !navigationKey(key.key)) {
        // This comes before the calendar keys, so with a range open the letter T is typed over the
        // range instead of going to today. Text that neither branch takes falls through to the
        // rules below, where T is a calendar key again.
        if (printable(key.text) && rangeOpen)
            return done(Action::TypeOverRange, 0, key.text);
        if (context.inspectorTakesTyping)
            return done(Action::PassTyping, 0, key.text);
    }
    // 9. Delete in the inspector's draft.
    if (key.key == Qt::Key_Backspace && context.inspectorTakesTyping)
        return done(Action::PassDelete);
    // 10. The range panel's rows.
    if (rangeOpen) {
        // Tested before the Shift rule and the calendar keys, so Up and Down move through the rows
        // with or without Shift. Left and Right are not taken here and still step the calendar.
        if (key.key == Qt::Key_Up)
            return done(Action::StepRangeRow, -1);
        if (key.key == Qt::Key_Down)
            return done(Action::StepRangeRow, 1);
        if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter)
            return done(Action::RunRangeRow);
    }
    // 11. Shift+4 is the eye; every other key with Shift ends here.
    if (shift) {
        // Both codes are needed, as layouts differ in whether Shift+4 arrives as the digit or as
        // the dollar sign.
        if (key.key == Qt::Key_4 || key.key == Qt::Key_Dollar)
            return done(Action::PressEye);
        return done(Action::Handled);
    }

    // 12. The calendar keys.
    switch (key.key) {
    case Qt::Key_Escape:
        return done(Action::Escape);
    case Qt::Key_Left:
        return done(Action::Step, -1);
    case Qt::Key_Right:
        return done(Action::Step, 1);
    case Qt::Key_Up:
        // In the month view Up and Down are left to whatever else handles them.
        return context.month ? done(Action::GoOn) : done(Action::SelectStep, -1);
    case Qt::Key_Down:
        return context.month ? done(Action::GoOn) : done(Action::SelectStep, 1);
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With nothing selected the key is still answered as Handled, not GoOn.
        return done(context.anySelected ? Action::DeleteSelection : Action::Handled);
    case Qt::Key_T:
        return done(Action::GoToToday);
    case Qt::Key_J:
        return done(Action::Step, 1);
    case Qt::Key_K:
        return done(Action::Step, -1);
    case Qt::Key_D:
        return done(Action::ToggleDay);
    case Qt::Key_W:
        return done(Action::ShowWeek);
    case Qt::Key_M:
        return done(Action::ShowMonth);
    case Qt::Key_0:
        return done(Action::PressDayKey, CalendarModel::menuDays);
    default:
        // Qt's digit codes are consecutive, so the difference is the digit itself: Key_7 - Key_0
        // is 7. Zero has its own case above and stands for menuDays.
        if (key.key >= Qt::Key_1 && key.key <= Qt::Key_9)
            return done(Action::PressDayKey, key.key - Qt::Key_0);
        return done(Action::Handled);
    }
}

// Gathers everything decide() may look at, fresh for each key press. Without a model the model's
// fields keep their defaults. A new condition in decide() that depends on live state belongs here,
// so that decide() stays free of side effects.
KeyMonitor::Context KeyMonitor::contextFor(QWindow* window) const
{
    Context context;
    context.typing = CalendarCommands::typing();
    if (context.typing) {
        if (const std::optional<FieldUndo> history = FieldUndo::history(QApplication::focusWidget())) {
            context.fieldHasHistory = true;
            context.fieldCanUndo = history->canUndo();
            context.fieldCanRedo = history->canRedo();
        }
    }
    MainWindow* main = MainWindow::find();
    // If no main window is found, every window counts as the main one.
    context.inMainWindow = main ? (window && main->windowHandle() == window) : true;
    // The query itself is tested first because setSheetQuery() may have stored an empty function,
    // and calling that would throw.
    context.sheet = window && sheetQuery() && sheetQuery()(window);
    if (CalendarModel* model = m_model) {
        context.connected = model->connection().has_value();
        context.covered = model->calendarCovered();
        context.fullScreenPage = model->fullScreen().has_value();
        context.dayCount = model->dayCount();
        context.month = model->month();
        context.hasSelection = model->editState().selection().has_value();
        context.anySelected = !model->editState().allSelected().isEmpty();
        context.rangePanelShown = model->rangePanel().rangePanelShown();
    }
    // The inspector's draft takes typing while it shows over a picked range.
    context.inspectorTakesTyping = m_targets.inspectorTakesTyping && m_targets.inspectorTakesTyping();
    return context;
}

// An application filter sees an event once for each object it is delivered to, so key and mouse
// presses are acted on only at the QWindow. Returning true stops the event there, before any
// widget gets it.
bool KeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Decided wherever it is first seen: the answer is the same everywhere.
        return shortcutOverride(static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress: {
        // Once per event: as it reaches its window, before its widgets.
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            return mousePressed(static_cast<QMouseEvent*>(event), window);
        auto* key = static_cast<QKeyEvent*>(event);
        if (modifierOf(key->key()) != Qt::NoModifier) {
            // Modifier keys are noted but passed on, so widgets and shortcuts still see them.
            modifiersChanged(key, window);
            return false;
        }
        // Releases of ordinary keys are never consumed, even when their press was.
        return event->type() == QEvent::KeyPress && keyPressed(key, window);
    }
    default:
        return false;
    }
}

// Qt asks with this event before it tries shortcuts; accepting it makes the key arrive as an
// ordinary key press, which decide() then turns into the field's undo or redo. Both answers return
// true so that the focused field cannot change them.
bool KeyMonitor::shortcutOverride(QKeyEvent* event)
{
    if (!m_model || !isUndoKey(event) || !CalendarCommands::typing())
        return false;
    if (FieldUndo::history(QApplication::focusWidget())) {
        // The field keeps its own history: no menu shortcut takes the key.
        event->accept();
        return true;
    }
    // A field without a history of its own must not claim the key, so the
    // menu's Undo reaches the calendar.
    event->ignore();
    return true;
}

void KeyMonitor::modifiersChanged(QKeyEvent* event, QWindow*)
{
    CalendarModel* model = m_model;
    if (!model)
        return;
    // Works out the modifiers as they are after this event, whichever way the platform reports
    // them. Pressing Ctrl gives Ctrl whether or not the event already carries it, and releasing it
    // clears the bit in both cases.
    Qt::KeyboardModifiers held = event->modifiers() & (kCommandSet | Qt::ShiftModifier);
    const Qt::KeyboardModifier own = modifierOf(event->key());
    if (event->type() == QEvent::KeyPress)
        held |= own;
    else
        held &= ~Qt::KeyboardModifiers(own);

    // Only letting go of Ctrl makes a new hold possible. After Ctrl+T, pressing and releasing
    // Shift with Ctrl still down leaves Ctrl alone again, but the spent flag keeps the hold off.
    if (!held.testFlag(Qt::ControlModifier))
        m_spent = false;
    const bool alone = held == Qt::ControlModifier && !m_spent && !CalendarCommands::typing();
    if (alone != model->overlay().commandHeld())
        model->overlay().setCommandHeld(alone);
    if (model->overlay().shiftHeld())
        model->overlay().setShiftHeld(false);
}

bool KeyMonitor::keyPressed(QKeyEvent* event, QWindow* window)
{
    if (!m_model)
        return false;
    // The decision is made in full before apply() runs, so changes to the model cannot affect
    // which action is taken or whether the key is consumed.
    const Decision decision = decide({ event->key(), event->text(), event->modifiers() }, contextFor(window));
    apply(decision);
    return decision.consumes();
}

void KeyMonitor::apply(const Decision& decision)
{
    CalendarModel* model = m_model;
    if (!model)
        return;
    // The holds are ended before the action and whatever the action is, so a Ctrl shortcut that
    // goes on to the menu also ends the Ctrl hold.
    if (decision.spendShift && model->overlay().shiftHeld())
        model->overlay().setShiftHeld(false);
    if (decision.spendCommand) {
        if (model->overlay().commandHeld())
            model->overlay().setCommandHeld(false);
        // Set even if the hold was not showing, so that it cannot begin later during the same
        // press of Ctrl.
        m_spent = true;
    }
    // An unset callback is skipped, yet the key stays consumed or not as decided, because
    // keyPressed() asks the decision and not the callback.
    const auto call = [](const auto& target, auto... arguments) {
        if (target)
            target(arguments...);
    };
    switch (decision.action) {
    case Action::GoOn:
    case Action::Handled:
    case Action::FieldKeep:
        break;
    case Action::FieldUndo:
        // Looked up again because the decision carries only an action, a number and a text, not
        // the field.
        if (const std::optional<FieldUndo> history = FieldUndo::history(QApplication::focusWidget()))
            history->undo();
        break;
    case Action::FieldRedo:
        if (const std::optional<FieldUndo> history = FieldUndo::history(QApplication::focusWidget()))
            history->redo();
        break;
    case Action::ShowDays:
        model->showDays(decision.number);
        break;
    case Action::CloseFullScreen:
        FullScreenHost::closeInSlide(model);
        break;
    case Action::CloseSheet:
        model->setSheet(std::nullopt);
        break;
    case Action::TypeOverRange:
        call(m_targets.typeOverRange, decision.text);
        break;
    case Action::PassTyping:
        call(m_targets.passTyping, decision.text);
        break;
    case Action::PassDelete:
        call(m_targets.passDelete);
        break;
    case Action::StepRangeRow:
        call(m_targets.stepRangeRow, decision.number);
        break;
    case Action::RunRangeRow:
        // If no row was run, either because the callback is unset or because it returned false,
        // Return opens the range for typing with no text yet.
        if (!m_targets.runRangeRow || !m_targets.runRangeRow())
            call(m_targets.typeOverRange, QString());
        break;
    case Action::PressEye:
        model->navigation().pressEye();
        break;
    case Action::Escape:
        model->navigation().escape();
        break;
    case Action::Step:
        model->navigation().step(decision.number);
        break;
    case Action::SelectStep:
        call(m_targets.selectStep, decision.number);
        break;
    case Action::DeleteSelection:
        call(m_targets.deleteSelection);
        break;
    case Action::GoToToday:
        model->navigation().goToToday();
        break;
    case Action::ToggleDay:
        model->navigation().toggleDay();
        break;
    case Action::ShowWeek:
        model->navigation().showWeek();
        break;
    case Action::ShowMonth:
        model->setMonth(true);
        break;
    case Action::PressDayKey:
        model->navigation().pressDayKey(decision.number);
        break;
    }
}

bool KeyMonitor::mousePressed(QMouseEvent* event, QWindow* window)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return false;
    // A click on the calendar first ends a field's editing in the inspector.
    if (event->button() == Qt::LeftButton && m_targets.endTyping && m_targets.endTyping(window, event->position()))
        return true;
    // Sheets and pages are overlays inside the window here: their backdrops
    // take the clicks outside them, so the monitor leaves those clicks alone.
    CalendarModel* model = m_model;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods.testFlag(Qt::ShiftModifier) && model) {
        // A Shift-click into the calendar keeps the overlay on; elsewhere it spends Shift.
        if (model->overlay().focusOverlay()) {
            if (m_targets.canvasAt && m_targets.canvasAt(window, event->position()))
                model->overlay().setOverlayLatched(true);
        } else if (model->overlay().shiftHeld()) {
            model->overlay().setShiftHeld(false);
        }
    }
    if (mods.testFlag(Qt::ControlModifier)) {
        // A Ctrl-click uses up the hold just as a Ctrl shortcut does, and this is recorded even
        // without a model.
        m_spent = true;
        if (model && model->overlay().commandHeld())
            model->overlay().setCommandHeld(false);
    }
    // While a page is open, a press on the window's chrome closes it. The
    // modal is a panel of its own: presses on it are its own.
    if (model && model->fullScreen()) {
        // The event names a QWindow, but the modal and page checks need the widget that owns it,
        // so the top-level widgets are searched for the matching handle. With no match, top stays
        // null and the press goes on.
        QWidget* top = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window)
                top = widget;
        if (top && !WindowModal::shared().isUp(top)
            && FullScreenPage::click(event->position().toPoint(), top) == FullScreenPage::Click::chrome) {
            FullScreenHost::closeInSlide(model);
            // Consumed, so that the press which closes the page does not also work the control
            // under it.
            return true;
        }
    }
    return false;
}

// Key releases that happen while another application is active may never arrive here, so the holds
// are cleared now; otherwise Ctrl or Shift could still seem held on return.
void KeyMonitor::deactivated()
{
    m_spent = false;
    CalendarModel* model = m_model;
    if (!model)
        return;
    // Leaving the application for another sends what waits in the queue now,
    // rather than at the end of the edit wait, in case the program ends unseen.
    model->editQueue().flushEdits();
    if (model->overlay().commandHeld())
        model->overlay().setCommandHeld(false);
    if (model->overlay().shiftHeld())
        model->overlay().setShiftHeld(false);
}
