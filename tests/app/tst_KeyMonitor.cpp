#include "TestMain.h"
#include "app/KeyMonitor.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Action = KeyMonitor::Action;
using Context = KeyMonitor::Context;

Q_DECLARE_METATYPE(KeyMonitor::Context)
Q_DECLARE_METATYPE(KeyMonitor::Action)

namespace {

// The calendar on screen: connected, in the main window, nothing covering it.
Context calendar()
{
    Context context;
    context.inMainWindow = true;
    context.connected = true;
    return context;
}

Context with(Context context, const std::function<void(Context&)>& change)
{
    change(context);
    return context;
}

} // namespace

class TestKeyMonitor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decide_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Context>("context");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("number");

        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const Context base = calendar();
        const Context typing = with(base, [](Context& c) { c.typing = true; });
        const Context field = with(typing, [](Context& c) {
            c.fieldHasHistory = true;
            c.fieldCanUndo = true;
        });
        const Context redoOnly = with(typing, [](Context& c) {
            c.fieldHasHistory = true;
            c.fieldCanRedo = true;
        });
        const Context range = with(base, [](Context& c) { c.rangePanelShown = true; });

        // The calendar keys.
        QTest::newRow("t") << int(Qt::Key_T) << u"t"_s << none << base << Action::GoToToday << 0;
        QTest::newRow("T with caps lock") << int(Qt::Key_T) << u"T"_s << none << base << Action::GoToToday << 0;
        QTest::newRow("j") << int(Qt::Key_J) << u"j"_s << none << base << Action::Step << 1;
        QTest::newRow("k") << int(Qt::Key_K) << u"k"_s << none << base << Action::Step << -1;
        QTest::newRow("left") << int(Qt::Key_Left) << QString() << none << base << Action::Step << -1;
        QTest::newRow("right") << int(Qt::Key_Right) << QString() << none << base << Action::Step << 1;
        QTest::newRow("d") << int(Qt::Key_D) << u"d"_s << none << base << Action::ToggleDay << 0;
        QTest::newRow("w") << int(Qt::Key_W) << u"w"_s << none << base << Action::ShowWeek << 0;
        QTest::newRow("m") << int(Qt::Key_M) << u"m"_s << none << base << Action::ShowMonth << 0;
        QTest::newRow("3") << int(Qt::Key_3) << u"3"_s << none << base << Action::PressDayKey << 3;
        QTest::newRow("0 is ten") << int(Qt::Key_0) << u"0"_s << none << base << Action::PressDayKey << 10;
        QTest::newRow("escape") << int(Qt::Key_Escape) << u"\x1b"_s << none << base << Action::Escape << 0;
        QTest::newRow("up steps the selection")
            << int(Qt::Key_Up) << QString() << none << base << Action::SelectStep << -1;
        QTest::newRow("up in the month") << int(Qt::Key_Up) << QString() << none
                                         << with(base, [](Context& c) { c.month = true; }) << Action::GoOn << 0;
        QTest::newRow("delete with a selection")
            << int(Qt::Key_Backspace) << QString() << none << with(base, [](Context& c) { c.anySelected = true; })
            << Action::DeleteSelection << 0;
        QTest::newRow("forward delete") << int(Qt::Key_Delete) << QString() << none
                                        << with(base, [](Context& c) { c.anySelected = true; })
                                        << Action::DeleteSelection << 0;
        QTest::newRow("delete without selection")
            << int(Qt::Key_Backspace) << QString() << none << base << Action::Handled << 0;
        QTest::newRow("tab does nothing") << int(Qt::Key_Tab) << u"\t"_s << none << base << Action::Handled << 0;
        QTest::newRow("x does nothing") << int(Qt::Key_X) << u"x"_s << none << base << Action::Handled << 0;
        QTest::newRow("F5 does nothing") << int(Qt::Key_F5) << QString() << none << base << Action::Handled << 0;
        QTest::newRow("keypad 3") << int(Qt::Key_3) << u"3"_s << int(Qt::KeypadModifier) << base << Action::PressDayKey
                                  << 3;

        // Shift.
        QTest::newRow("shift 4 is the eye") << int(Qt::Key_Dollar) << u"$"_s << shift << base << Action::PressEye << 0;
        QTest::newRow("shift t ends") << int(Qt::Key_T) << u"T"_s << shift << base << Action::Handled << 0;

        // Typing, sheets, other windows, no connection.
        QTest::newRow("t while typing") << int(Qt::Key_T) << u"t"_s << none << typing << Action::GoOn << 0;
        QTest::newRow("t in a sheet") << int(Qt::Key_T) << u"t"_s << none
                                      << with(base, [](Context& c) { c.sheet = true; }) << Action::GoOn << 0;
        QTest::newRow("t in another window")
            << int(Qt::Key_T) << u"t"_s << none << with(base, [](Context& c) { c.inMainWindow = false; })
            << Action::GoOn << 0;
        QTest::newRow("t signed out") << int(Qt::Key_T) << u"t"_s << none
                                      << with(base, [](Context& c) { c.connected = false; }) << Action::GoOn << 0;
        QTest::newRow("escape signed out") << int(Qt::Key_Escape) << QString() << none
                                           << with(base, [](Context& c) { c.connected = false; }) << Action::GoOn << 0;
        QTest::newRow("escape covered by a sheet")
            << int(Qt::Key_Escape) << QString() << none << with(base, [](Context& c) { c.covered = true; })
            << Action::CloseSheet << 0;
        QTest::newRow("escape covered by a page") << int(
            Qt::Key_Escape) << QString() << none << with(base, [](Context& c) {
            c.covered = true;
            c.fullScreenPage = true;
        }) << Action::CloseFullScreen << 0;
        QTest::newRow("escape covered while signed out") << int(
            Qt::Key_Escape) << QString() << none << with(base, [](Context& c) {
            c.covered = true;
            c.connected = false;
        }) << Action::CloseSheet << 0;
        QTest::newRow("t covered") << int(Qt::Key_T) << u"t"_s << none
                                   << with(base, [](Context& c) { c.covered = true; }) << Action::GoOn << 0;

        // A picked range.
        QTest::newRow("t over a range") << int(Qt::Key_T) << u"t"_s << none << range << Action::TypeOverRange << 0;
        QTest::newRow("space over a range") << int(Qt::Key_Space) << u" "_s << none << range << Action::Handled << 0;
        // Navigation and function keys never type, whatever text the platform gives them.
        QTest::newRow("home with text over a range")
            << int(Qt::Key_Home) << u"h"_s << none << range << Action::Handled << 0;
        QTest::newRow("F2 with text over a range")
            << int(Qt::Key_F2) << u"x"_s << none << range << Action::Handled << 0;
        QTest::newRow("space to the inspector")
            << int(Qt::Key_Space) << u" "_s << none << with(range, [](Context& c) { c.inspectorTakesTyping = true; })
            << Action::PassTyping << 0;
        QTest::newRow("t with a selection")
            << int(Qt::Key_T) << u"t"_s << none << with(range, [](Context& c) { c.hasSelection = true; })
            << Action::GoToToday << 0;
        QTest::newRow("return over a range")
            << int(Qt::Key_Return) << u"\r"_s << none << range << Action::RunRangeRow << 0;
        QTest::newRow("enter over a range")
            << int(Qt::Key_Enter) << u"\r"_s << int(Qt::KeypadModifier) << range << Action::RunRangeRow << 0;
        QTest::newRow("down over a range")
            << int(Qt::Key_Down) << QString() << none << range << Action::StepRangeRow << 1;
        QTest::newRow("delete to the inspector")
            << int(Qt::Key_Backspace) << QString() << none
            << with(base, [](Context& c) { c.inspectorTakesTyping = true; }) << Action::PassDelete << 0;
        QTest::newRow("range panel window") << int(Qt::Key_T) << u"t"_s << none << with(range, [](Context& c) {
            c.inMainWindow = false;
            c.inRangePanel = true;
        }) << Action::TypeOverRange << 0;

        // Ctrl+Up and Ctrl+Down.
        QTest::newRow("ctrl up") << int(Qt::Key_Up) << QString() << ctrl << base << Action::ShowDays << 8;
        QTest::newRow("ctrl down") << int(Qt::Key_Down) << QString() << ctrl << base << Action::ShowDays << 6;
        QTest::newRow("ctrl up at 21") << int(Qt::Key_Up) << QString() << ctrl
                                       << with(base, [](Context& c) { c.dayCount = 21; }) << Action::ShowDays << 21;
        QTest::newRow("ctrl down at 1") << int(Qt::Key_Down) << QString() << ctrl
                                        << with(base, [](Context& c) { c.dayCount = 1; }) << Action::ShowDays << 1;
        QTest::newRow("ctrl up covered") << int(Qt::Key_Up) << QString() << ctrl
                                         << with(base, [](Context& c) { c.covered = true; }) << Action::GoOn << 0;
        QTest::newRow("ctrl up typing") << int(Qt::Key_Up) << QString() << ctrl << typing << Action::GoOn << 0;
        // Shift is no command: Ctrl+Shift+Up is Ctrl+Up.
        QTest::newRow("ctrl shift up") << int(Qt::Key_Up) << QString() << (ctrl | shift) << base << Action::ShowDays
                                       << 8;
        QTest::newRow("ctrl c goes to the menus") << int(Qt::Key_C) << u"\x03"_s << ctrl << base << Action::GoOn << 0;

        // Ctrl+Z in a text field.
        QTest::newRow("ctrl z, field history")
            << int(Qt::Key_Z) << QString() << ctrl << field << Action::FieldUndo << 0;
        QTest::newRow("ctrl z, redo only") << int(Qt::Key_Z) << QString() << ctrl << redoOnly << Action::FieldKeep << 0;
        QTest::newRow("ctrl shift z, redo only")
            << int(Qt::Key_Z) << QString() << (ctrl | shift) << redoOnly << Action::FieldRedo << 0;
        QTest::newRow("ctrl z, no history") << int(Qt::Key_Z) << QString() << ctrl << typing << Action::GoOn << 0;
        QTest::newRow("ctrl z, not typing") << int(Qt::Key_Z) << QString() << ctrl << base << Action::GoOn << 0;
        QTest::newRow("ctrl alt z") << int(Qt::Key_Z) << QString() << (ctrl | int(Qt::AltModifier)) << field
                                    << Action::GoOn << 0;
    }
    void decide()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(Context, context);
        QFETCH(Action, action);
        QFETCH(int, number);
        const KeyMonitor::Decision decision
            = KeyMonitor::decide({ key, text, Qt::KeyboardModifiers(modifiers) }, context);
        QCOMPARE(int(decision.action), int(action));
        QCOMPARE(decision.number, number);
        QCOMPARE(decision.spendShift, bool(modifiers & Qt::ShiftModifier));
        QCOMPARE(decision.spendCommand, bool(modifiers & Qt::ControlModifier));
        if (action == Action::TypeOverRange || action == Action::PassTyping)
            QCOMPARE(decision.text, text);
        QCOMPARE(decision.consumes(),
            action == Action::FieldUndo || action == Action::FieldRedo || action == Action::FieldKeep);
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("printable");
        QTest::newRow("letter") << u"a"_s << true << true;
        QTest::newRow("space") << u" "_s << true << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("control") << u"\x08"_s << false << false;
        QTest::newRow("function key") << QString(QChar(0xF704)) << false << false;
        QTest::newRow("accented") << u"\u00e9"_s << true << true;
    }
    void typedText()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(bool, printable);
        QCOMPARE(KeyMonitor::typed(text), typed);
        QCOMPARE(KeyMonitor::typed(text) && KeyMonitor::printable(text), typed && printable);
    }

    void commandAlone_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("spent");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<bool>("alone");
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << false << false << true;
        QTest::newRow("ctrl spent") << int(Qt::ControlModifier) << true << false << false;
        QTest::newRow("ctrl typing") << int(Qt::ControlModifier) << false << true << false;
        QTest::newRow("ctrl shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false << false;
        QTest::newRow("ctrl keypad") << int(Qt::ControlModifier | Qt::KeypadModifier) << false << false << true;
        QTest::newRow("nothing") << 0 << false << false << false;
    }
    void commandAlone()
    {
        QFETCH(int, held);
        QFETCH(bool, spent);
        QFETCH(bool, typing);
        QFETCH(bool, alone);
        QCOMPARE(KeyMonitor::commandAlone(Qt::KeyboardModifiers(held), spent, typing), alone);
    }
};

TOLVA_TEST_MAIN(TestKeyMonitor)
#include "tst_KeyMonitor.moc"
