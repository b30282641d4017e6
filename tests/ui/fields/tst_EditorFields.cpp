/*
 * Drives the input fields of an editor with key presses, clicks and focus changes, and checks what
 * they report as saved and what they show. Number and list rules are checked as static calls on
 * plain values; the typing tests put a widget into an EditorFieldsStage, whose second line edit
 * takes the focus away, since leaving a field is what commits its text. Most save handlers record
 * the value and set it back into the field, as a real caller would, and that is why a second
 * commit of the same text reports nothing. Handlers write into locals of the test, so those must
 * outlive the last save.
 */
#include "TestMain.h"
#include "TestMetaTypes.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/EditorTextArea.h"
#include "ui/fields/LengthsField.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/PrefixedField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/TimeOfDayField.h"
#include "ui/fields/TolvaBookUpTo.h"
#include "ui/fields/UnitStepper.h"
#include "ui/fields/WeekdayPicker.h"
#include "ui/settings/SEOptionList.h"
#include "ui/settings/SETextField.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using Value = std::optional<double>;
using Outcome = UnitStepper::Outcome;
// QTest columns hold their values by metatype, so both structs are declared as such. The
// declarations have to stand at global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(UnitStepper::Outcome)
Q_DECLARE_METATYPE(UnitStepper::Rules)

namespace {

// A window holding one widget and a line edit to move the focus to.
struct EditorFieldsStage {
    QWidget window;
    // Made without a parent; the layout hands it to the window, which deletes it.
    QLineEdit* elsewhere = new QLineEdit;

    // Takes over the input: the layout makes it a child of the window, so it is deleted with the
    // stage. Pass a widget made with new, and do not delete it in the test.
    explicit EditorFieldsStage(QWidget* input, bool live = false)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        layout->addWidget(elsewhere);
        // Set on the window and not on the input: being live is a property of the host that a
        // field finds itself in.
        SettingsEditor::setSeLive(&window, live);
        window.resize(320, 200);
        window.show();
        window.activateWindow();
        // Focus events reach widgets only in the active window, so nothing about saving on leaving
        // can be tested before this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Starts every test with the focus outside the input, so that a later setFocus on its
        // editor is a real entry and not a repeat.
        leave();
    }
    // Moves the real focus, so the field gets a focus-out at once, with a reason other than the
    // popup one that a context menu gives.
    void leave() { elsewhere->setFocus(Qt::OtherFocusReason); }
};

// The expected result when a text is shown. The save is an optional within an optional: left out,
// nothing is reported, while Value() would mean that the empty value is reported.
Outcome shows(const QString& text, std::optional<Value> save = std::nullopt)
{
    return { text, save };
}

// One of the text inputs that save on leaving, made with the value "10": what
// it saves goes to `saves` and, as its callers do, back into it as its value.
struct TextInput {
    // The whole field, as handed to the stage; `editor` is the widget inside it that takes the
    // focus and the keys.
    QWidget* input = nullptr;
    QWidget* editor = nullptr;
    // Plays a change of the value from outside, not typing.
    std::function<void(const QString&)> set;
    // Reads the text on display, which may differ from the value last set while the field has the
    // focus.
    std::function<QString()> shown;
};

// A template because the field classes are used only through a `saved` signal with a string and a
// `setValue`. The handler keeps a reference to `saves`, so the list must outlive the field;
// declare it before the stage.
template <typename Field>
TextInput textInputOf(Field* field, QWidget* editor, QStringList& saves, std::function<QString()> shown)
{
    // Setting the value back makes the saved text the new baseline: after "105" is saved, leaving
    // again compares "105" with "105" and reports nothing.
    QObject::connect(field, &Field::saved, field, [field, &saves](const QString& v) {
        saves += v;
        field->setValue(v);
    });
    return { field, editor, [field](const QString& t) { field->setValue(t); }, std::move(shown) };
}

// Makes the field for one of the names in textKinds. A name that no branch knows ends up as an
// EditorTextArea, so a new kind needs its own branch before the last lines.
TextInput textInput(const QString& kind, QStringList& saves)
{
    if (kind == u"prefixed") {
        auto* f = new PrefixedField(u"/"_s, u"10"_s);
        return textInputOf(f, f->editor(), saves, [f] { return f->text(); });
    }
    if (kind == u"value") {
        auto* f = new TolvaValueField(QString(), u"10"_s);
        // The value field calls its displayed text draft(), where the other kinds have text().
        return textInputOf(f, f->editor(), saves, [f] { return f->draft(); });
    }
    if (kind == u"settings field") {
        auto* f = new SETextField(QString(), u"10"_s, std::nullopt);
        return textInputOf(f, f->editor(), saves, [f] { return f->text(); });
    }
    if (kind == u"settings area") {
        auto* f = new SETextArea(u"10"_s);
        return textInputOf(f, f->editor(), saves, [f] { return f->text(); });
    }
    auto* f = new EditorTextArea(u"10"_s);
    return textInputOf(f, f->editor(), saves, [f] { return f->text(); });
}

// These names pick the branch in textInput and also start the row names; "area" is the one served
// by its fallthrough.
const QStringList textKinds { u"prefixed"_s, u"value"_s, u"settings field"_s, u"settings area"_s, u"area"_s };

// Mind the order of the two flags: here decimal comes before optional, in Rules optional comes
// first. Both are bool, so a swap would compile.
UnitStepper::Rules rules(double lower, double upper, bool decimal = false, bool optional = true, double by = 1)
{
    return { optional, decimal, { lower, upper }, by };
}

} // namespace

// The slots build their own widgets and share no state, apart from the forced popover mode, which
// lengthsField sets and clears again.
class TestEditorFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Return or focus loss: read, round unless decimal, clamp, report only a change.
    void stepperCommitted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Value>("value");
        QTest::addColumn<UnitStepper::Rules>("rules");
        QTest::addColumn<Outcome>("expected");
        // Whole numbers from -100 to 100, optional; `fractions` differs only in keeping decimals,
        // so a pair of rows shows the rounding alone.
        const auto wide = rules(-100, 100, false);
        const auto fractions = rules(-100, 100, true);
        QTest::newRow("1,5 decimal") << u"1,5"_s << Value(4) << fractions << shows(u"1.5"_s, Value(1.5));
        QTest::newRow("1,5 whole") << u"1,5"_s << Value(4) << wide << shows(u"2"_s, Value(2));
        QTest::newRow("2.5 whole") << u"2.5"_s << Value(4) << wide << shows(u"3"_s, Value(3));
        // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, not -2.
        QTest::newRow("-2.5 whole") << u"-2.5"_s << Value(4) << wide << shows(u"-3"_s, Value(-3));
        // A text that is not a number falls back to the stored value, and nothing is saved.
        QTest::newRow("abc") << u"abc"_s << Value(4) << wide << shows(u"4"_s);
        QTest::newRow("with a unit") << u"12 mins"_s << Value(4) << wide << shows(u"4"_s);
        // With no stored value to fall back to, the field goes back to empty.
        QTest::newRow("abc over none") << u"abc"_s << Value() << wide << shows(u""_s);
        // Common number parsing accepts "inf" and "nan", so they need refusing on their own; a nan
        // would also slip past a clamp, since its comparisons are false.
        QTest::newRow("inf") << u"inf"_s << Value(4) << wide << shows(u"4"_s);
        QTest::newRow("nan") << u"nan"_s << Value(4) << fractions << shows(u"4"_s);
        QTest::newRow("hex") << u"0x10"_s << Value(4) << wide << shows(u"4"_s);
        QTest::newRow("500 in 5-240") << u"500"_s << Value(30) << rules(5, 240) << shows(u"240"_s, Value(240));
        // 500 is clamped to 240, which is already stored: the text is corrected but there is no
        // change to report. In the row above, the same text over 30 does save.
        QTest::newRow("500 at 240") << u"500"_s << Value(240) << rules(5, 240) << shows(u"240"_s);
        QTest::newRow("equal") << u" 4 "_s << Value(4) << wide << shows(u"4"_s);
        // Clearing an optional field is a change: the outer optional is set and holds an empty
        // value. The next row has nothing stored, so its save stays unset.
        QTest::newRow("empty optional") << u""_s << Value(4) << wide << Outcome { std::nullopt, Value() };
        QTest::newRow("empty optional, none") << u"  "_s << Value() << wide << Outcome {};
        // A required field cannot be cleared, so the stored 4 comes back and nothing is saved.
        QTest::newRow("empty required") << u""_s << Value(4) << rules(-100, 100, false, false) << shows(u"4"_s);
        QTest::newRow("over none") << u"7"_s << Value() << wide << shows(u"7"_s, Value(7));
        // The suites run in en_US, which groups thousands with commas: the
        // comma is still the decimal point, and a grouped number is refused.
        QTest::newRow("1,000 is one") << u"1,000"_s << Value(4) << rules(0, 5000, true) << shows(u"1"_s, Value(1));
        // One comma can be a decimal point, two cannot, so the text is refused and 4 comes back.
        QTest::newRow("1,000,000 grouped") << u"1,000,000"_s << Value(4) << rules(0, 5000000, true) << shows(u"4"_s);
        QTest::newRow("no-break space after") << u"5\u00A0"_s << Value(4) << wide << shows(u"5"_s, Value(5));
    }
    void stepperCommitted()
    {
        QFETCH(QString, text);
        QFETCH(Value, value);
        QFETCH(UnitStepper::Rules, rules);
        QFETCH(Outcome, expected);
        // Compares text and save together, so a right number with a wrong report fails as well.
        QCOMPARE(UnitStepper::committed(text, value, rules), expected);
    }

    // Plus and minus work from the caller's value, clamp, and add no binary noise.
    void stepperStepped_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<double>("amount");
        QTest::addColumn<UnitStepper::Rules>("rules");
        QTest::addColumn<Outcome>("expected");
        QTest::newRow("plus on none") << Value() << 5.0 << rules(5, 1440) << shows(u"5"_s, Value(5));
        // There is nothing to take away from no value, so minus neither fills in the lower bound
        // nor reports anything.
        QTest::newRow("minus on none") << Value() << -5.0 << rules(5, 1440) << Outcome {};
        // 241 is clamped back to the stored 240, so no save follows.
        QTest::newRow("plus at the top") << Value(240) << 1.0 << rules(5, 240) << shows(u"240"_s);
        QTest::newRow("minus at the bottom") << Value(5) << -5.0 << rules(5, 240) << shows(u"5"_s);
        // A stored value outside the range is pulled in by a step: 901 becomes 240, which differs
        // from 900 and is saved.
        QTest::newRow("outside, up") << Value(900) << 1.0 << rules(5, 240) << shows(u"240"_s, Value(240));
        QTest::newRow("outside, down") << Value(1) << -1.0 << rules(5, 240) << shows(u"5"_s, Value(5));
        // In binary 0.1 + 0.2 is 0.30000000000000004; both the text and the saved number must be
        // the 0.3 a person expects.
        QTest::newRow("0.1 + 0.2") << Value(0.1) << 0.2 << rules(0, 10, true) << shows(u"0.3"_s, Value(0.3));
        QTest::newRow("0.25 + 0.1") << Value(0.25) << 0.1 << rules(0, 10, true) << shows(u"0.35"_s, Value(0.35));
        QTest::newRow("by 2.5") << Value(1) << 2.5 << rules(0, 10, true) << shows(u"3.5"_s, Value(3.5));
        QTest::newRow("by -2.5") << Value(1) << -2.5 << rules(-10, 10, true) << shows(u"-1.5"_s, Value(-1.5));
        // A step does not round, only the display cuts: 1 + 2.5 is saved as 3.5 while a
        // whole-number field shows 3.
        QTest::newRow("whole field, no rounding") << Value(1) << 2.5 << rules(0, 10) << shows(u"3"_s, Value(3.5));
    }
    void stepperStepped()
    {
        QFETCH(Value, value);
        QFETCH(double, amount);
        QFETCH(UnitStepper::Rules, rules);
        QFETCH(Outcome, expected);
        QCOMPARE(UnitStepper::stepped(value, amount, rules), expected);
    }

    // Shown text: never in exponent form; a whole-number field shows the whole part.
    void stepperFormat()
    {
        // The default number format of Qt would turn this into 1e-05.
        QCOMPARE(UnitStepper::format(0.00001, true), u"0.00001"_s);
        QCOMPARE(UnitStepper::format(1e-7, true), u"0.0000001"_s);
        // Cut toward zero, not rounded: 2.7 shows 2 and -2.7 shows -2. Rounding belongs to
        // committed(), where typed text is read.
        QCOMPARE(UnitStepper::format(2.7, false), u"2"_s);
        QCOMPARE(UnitStepper::format(-2.7, false), u"-2"_s);
        QCOMPARE(UnitStepper::format(1.5, true), u"1.5"_s);
        QCOMPARE(UnitStepper::format(std::nullopt, true), u""_s);
    }

    // Live hosts commit in-range numbers while typing and never rewrite the text.
    void stepperLive_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<double>>("saved");
        // The 3 lies below the lower bound of 5 and is held back, not clamped to 5; only the 30 is
        // saved.
        QTest::newRow("3 then 30") << false << QStringList { u"3"_s, u"0"_s } << QList<double> { 30 };
        // "1" saves 1, "1," still reads as 1 and saves nothing, "1,5" saves 1.5. The handler
        // multiplies by ten, hence 10 and 15.
        QTest::newRow("1 then 1,5") << true << QStringList { u"1"_s, u","_s, u"5"_s } << QList<double> { 10, 15 };
    }
    void stepperLive()
    {
        QFETCH(bool, decimal);
        QFETCH(QStringList, keys);
        QFETCH(QList<double>, saved);
        // Ranges 5-240 and 1-240 (decimal): "1" is in range only for the decimal field.
        auto* stepper
            = new UnitStepper(std::nullopt, u" mins"_s, QString(), true, decimal, { decimal ? 1.0 : 5.0, 240 });
        EditorFieldsStage stage(stepper, true);
        // Declared after the stage and so destroyed before it, which is why the field has to be
        // left while this list still exists.
        QList<double> values;
        // An empty value would be recorded as a negative number, so a wrongly reported clearing
        // shows up in the list.
        connect(stepper, &UnitStepper::saved, stepper, [&](Value v) {
            values.append(v.value_or(-1) * (decimal ? 10 : 1));
            stepper->setValue(v);
        });
        stepper->editor()->setFocus();
        QString typed;
        for (const QString& key : keys) {
            QTest::keyClicks(stepper->editor(), key);
            typed += key;
            // The value set back by the handler must not touch the text: after "1," the field may
            // not be rewritten to "1", or the 5 would make it 15.
            QCOMPARE(stepper->text(), typed);
        }
        QCOMPARE(values, saved);
        stage.leave(); // before `values` goes
    }

    // Without the live flag typing alone saves nothing; Return then leaving saves once; the
    // unit shows only beside a number.
    void stepperTyping()
    {
        auto* stepper = new UnitStepper(std::nullopt, u" mins"_s, { 5, 240 });
        EditorFieldsStage stage(stepper);
        QSignalSpy spy(stepper, &UnitStepper::saved);
        // The stepper is given its value back as a caller would do it. The single save, the value
        // 30 and the step to 31 below all rest on this.
        connect(stepper, &UnitStepper::saved, stepper, &UnitStepper::setValue);
        // No number yet, so the unit is hidden; typing 30 brings it up before anything is saved.
        QVERIFY(!stepper->suffixShown());
        stepper->editor()->setFocus();
        QTest::keyClicks(stepper->editor(), u"30"_s);
        QVERIFY(stepper->suffixShown());
        QCOMPARE(spy.size(), 0);
        QTest::keyClick(stepper->editor(), Qt::Key_Return);
        // Return has already saved 30 and the handler has set it, so leaving finds no change and
        // the count stays at one.
        stage.leave();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(stepper->value(), Value(30));
        QCOMPARE(stepper->width(), UnitStepper::defaultWidth);
        // The glyphs step by `by` from the stored value.
        QTest::mouseClick(stepper->plusGlyph(), Qt::LeftButton);
        QCOMPARE(stepper->value(), Value(31));
    }

    // An outside change while the field has the focus: leaving untouched shows it and saves
    // nothing (the old text went back over it before); typing after it still saves.
    void outsideChangeWhileFocused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("stepper") << u"stepper"_s;
        QTest::newRow("prefixed") << u"prefixed"_s;
        QTest::newRow("value field") << u"value"_s;
        QTest::newRow("text area") << u"area"_s;
        QTest::newRow("settings text field") << u"settings field"_s;
        QTest::newRow("settings text area") << u"settings area"_s;
    }
    void outsideChangeWhileFocused()
    {
        QFETCH(QString, kind);
        QWidget* input = nullptr;
        QWidget* editor = nullptr;
        std::function<void(const QString&)> set;
        std::function<QString()> shown;
        QStringList saves;
        // The handlers in these four branches only record and do not set the value back, so each
        // change of value in those rows comes from `set`.
        if (kind == u"stepper") {
            // The range reaches 1000 so that the 205 typed at the end is not clamped.
            auto* f = new UnitStepper(Value(10), QString(), { 0, 1000 });
            connect(f, &UnitStepper::saved, f, [&](Value v) { saves += QString::number(v.value_or(-1)); });
            set = [f](const QString& t) { f->setValue(t.toDouble()); };
            shown = [f] { return f->text(); };
            input = f, editor = f->editor();
        } else if (kind == u"prefixed") {
            auto* f = new PrefixedField(u"/"_s, u"10"_s);
            connect(f, &PrefixedField::saved, f, [&](const QString& v) { saves += v; });
            set = [f](const QString& t) { f->setValue(t); };
            shown = [f] { return f->text(); };
            input = f, editor = f->editor();
        } else if (kind == u"value") {
            auto* f = new TolvaValueField(QString(), u"10"_s);
            connect(f, &TolvaValueField::saved, f, [&](const QString& v) { saves += v; });
            set = [f](const QString& t) { f->setValue(t); };
            shown = [f] { return f->draft(); };
            input = f, editor = f->editor();
        } else if (kind == u"area") {
            auto* f = new EditorTextArea(u"10"_s);
            connect(f, &EditorTextArea::saved, f, [&](const QString& v) { saves += v; });
            set = [f](const QString& t) { f->setValue(t); };
            shown = [f] { return f->text(); };
            input = f, editor = f->editor();
        } else {
            // Reached by the two settings kinds. Their handler also sets the saved value back,
            // which changes nothing up to the last save.
            const TextInput made = textInput(kind, saves);
            input = made.input, editor = made.editor, set = made.set, shown = made.shown;
        }
        EditorFieldsStage stage(input);
        editor->setFocus(Qt::OtherFocusReason);
        set(u"20"_s);
        QCOMPARE(shown(), u"10"_s); // not while focused
        stage.leave();
        // The old "10" was on display when the field was left, yet it must not be saved over the
        // newer "20".
        QCOMPARE(saves, QStringList());
        QCOMPARE(shown(), u"20"_s);

        // Typed after the change: saved on leaving.
        editor->setFocus(Qt::OtherFocusReason);
        set(u"30"_s);
        // Puts the cursor behind the text on display, so the key appends to it instead of landing
        // in front.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, u"5"_s);
        stage.leave();
        // The field still showed "20" when the 5 was typed, so "205" is saved; the "30" that
        // arrived meanwhile gives way to the typing.
        QCOMPARE(saves, QStringList { u"205"_s });
    }

    // Every text input saves the same way: what was typed once on leaving (and
    // not again when left untouched), nothing for an untouched text, the typing
    // kept across a context menu's moment with the focus, and in live hosts each
    // change as it is typed.
    void textSaves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("shows");
        // Each kind goes through the same four scenarios, so a new name in textKinds is covered
        // without a new row here.
        for (const QString& kind : textKinds) {
            const QByteArray name = kind.toUtf8();
            QTest::newRow(QByteArray(name + " typed").constData())
                << kind << u"typed"_s << QStringList { u"105"_s } << u"105"_s;
            QTest::newRow(QByteArray(name + " untouched").constData())
                << kind << u"untouched"_s << QStringList() << u"10"_s;
            QTest::newRow(QByteArray(name + " menu").constData())
                << kind << u"menu"_s << QStringList { u"105"_s } << u"105"_s;
            // Both keys save as they are typed, and leaving adds no third entry.
            QTest::newRow(QByteArray(name + " live").constData())
                << kind << u"live"_s << QStringList { u"105"_s, u"1056"_s } << u"1056"_s;
        }
    }
    void textSaves()
    {
        QFETCH(QString, kind);
        QFETCH(QString, scenario);
        QStringList saves;
        const TextInput made = textInput(kind, saves);
        EditorFieldsStage stage(made.input, scenario == u"live");
        made.editor->setFocus(Qt::OtherFocusReason);
        if (scenario != u"untouched") {
            // Moves behind the "10", so that typing 5 gives "105".
            QTest::keyClick(made.editor, Qt::Key_End);
            QTest::keyClicks(made.editor, u"5"_s);
        }
        if (scenario == u"menu") {
            // A context menu takes the focus for a moment and gives it back.
            QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
            // Sent straight to the editor: the focus itself does not move, and only the popup
            // reason tells this from a real leaving. A field that took the return for a fresh
            // entry could mistake "105" for its starting text and never save it.
            QCoreApplication::sendEvent(made.editor, &out);
            QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(made.editor, &in);
        }
        // A second key shows that a live field saves each change and not just the first.
        if (scenario == u"live")
            QTest::keyClicks(made.editor, u"6"_s);
        stage.leave();
        // Back and away again untouched: nothing more.
        made.editor->setFocus(Qt::OtherFocusReason);
        // The handler has made the saved text the field's value, so this second leaving must add
        // nothing to `saves`.
        stage.leave();
        QFETCH(QStringList, saved);
        QCOMPARE(saves, saved);
        QTEST(made.shown(), "shows");
    }

    // A menu: the face is the first matching label; re-picking the checked item does nothing.
    void menuField()
    {
        // The id "b" stands in both groups under different labels, to show how the face, the check
        // marks and picking treat a duplicate.
        const QList<MenuField::Group> groups { { u"Video"_s, { { u"a"_s, u"Meet"_s }, { u"b"_s, u"Zoom"_s } } },
            { u"Place"_s, { { u"b"_s, u"Office"_s }, { u"c"_s, u"Cafe"_s } } } };
        MenuField field({}, groups, u"b"_s);
        QCOMPARE(field.faceText(), u"Zoom"_s);
        QSignalSpy spy(&field, &MenuField::changed);
        field.open();
        // open() has to return while the menu is still there, since the actions are read and
        // triggered from here.
        QVERIFY(field.menu());
        const QList<QAction*> actions = field.menu()->actions();
        QStringList sections;
        QStringList checked;
        for (QAction* action : actions) {
            // A section title in a QMenu is a separator action that carries text, so the titles
            // are collected from the separators.
            if (action->isSeparator())
                sections += action->text();
            else if (action->isChecked())
                checked += action->text();
        }
        QCOMPARE(sections, QStringList({ u"Video"_s, u"Place"_s }));
        // Check marks go by id, so both labels of "b" are checked although the face shows only the
        // first.
        QCOMPARE(checked, QStringList({ u"Zoom"_s, u"Office"_s }));
        for (QAction* action : actions)
            if (action->text() == u"Office"_s)
                action->trigger();
        // Office has the chosen id, so picking it is no change even though the face reads Zoom.
        QCOMPARE(spy.size(), 0);
        for (QAction* action : actions)
            if (action->text() == u"Cafe"_s)
                action->trigger();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), u"c"_s);
        field.menu()->close();

        MenuField none({ { u"x"_s, u"X"_s } }, std::nullopt, std::nullopt);
        QCOMPARE(none.faceText(), QString());
        // A stored id that is not among the options leaves the face empty; the id itself is not
        // shown.
        MenuField stale({ { u"x"_s, u"X"_s } }, std::nullopt, u"gone"_s);
        QCOMPARE(stale.faceText(), QString());
        MenuField off({ { u"x"_s, u"X"_s } }, std::nullopt, u"x"_s, true);
        off.open();
        // The last argument disabled the field, so open() made no menu.
        QVERIFY(!off.menu());
    }

    // Lengths: the face sorted; a pick appends or removes; the last length stays; the popover
    // stays open across picks.
    void lengthsField()
    {
        QCOMPARE(LengthsField::faceText({ 60, 15, 30 }), u"15m 30m 1h"_s);
        // 90 minutes are one hour and 30, written without a second unit.
        QCOMPARE(LengthsField::faceText({ 90 }), u"1h30"_s);
        QCOMPARE(LengthsField::faceText({}), QString());
        // A new length goes to the end of the list as stored; only the face is sorted.
        QCOMPARE(LengthsField::picked({ 30, 15 }, u"60"_s), std::optional<QList<int>>({ 30, 15, 60 }));
        // Removing takes out both copies of 30, not just the first.
        QCOMPARE(LengthsField::picked({ 30, 15, 30 }, u"30"_s), std::optional<QList<int>>(QList<int> { 15 }));
        // No result means no change: the only length left cannot be removed. An id that is not a
        // number, as in the next check, gives the same.
        QCOMPARE(LengthsField::picked({ 30 }, u"30"_s), std::nullopt);
        QCOMPARE(LengthsField::picked({ 30 }, u"half"_s), std::nullopt);

        // The mode is static and would carry over into later tests, so it is cleared at the end,
        // after the popover is dismissed.
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        auto* field = new LengthsField({ 15, 30, 60 }, { 30, 45 });
        EditorFieldsStage stage(field);
        QSignalSpy spy(field, &LengthsField::changed);
        // The second pick must start from the result of the first: 30, 45 gains 15, then loses 30,
        // which leaves 45, 15.
        connect(field, &LengthsField::changed, field, &LengthsField::setSelected);
        QTest::mouseClick(field->face(), Qt::LeftButton);
        QVERIFY(field->isOpen());
        // The ids are the minutes as strings, and 45 counts as selected although the list has no
        // such option.
        QCOMPARE(field->list()->selected(), QSet<QString>({ u"30"_s, u"45"_s }));
        Q_EMIT field->list()->picked(u"15"_s);
        Q_EMIT field->list()->picked(u"30"_s);
        QVERIFY(field->isOpen());
        QCOMPARE(spy.size(), 2);
        QCOMPARE(field->selected(), QList<int>({ 45, 15 })); // 45 is not offered but stays
        QCOMPARE(field->faceText(), u"15m 45m"_s);
        QCOMPARE(field->list()->selected(), QSet<QString>({ u"15"_s, u"45"_s }));
        field->popover()->dismiss();
        TolvaPopover::setForcedMode(std::nullopt);
    }

    // A switch row keeps no value: a tap reports the flip; marks dim when off, labels when disabled.
    void switchRow()
    {
        auto* row = new SwitchRow(u"Partly"_s, false, false, SwitchRow::Mark { u"7"_s, Qt::red });
        EditorFieldsStage stage(row);
        QSignalSpy spy(row, &SwitchRow::changed);
        // Red at 35 % reads under 2:1 on the card: the least opacity that reads.
        QCOMPARE(row->markOpacity(), 0.4);
        QCOMPARE(row->labelOpacity(), 1.0);
        // Nobody sets the new state back here, so the row reports `true` and its toggle stays off.
        QTest::mouseClick(row->toggle(), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toBool(), true);
        QVERIFY(!row->toggle()->isOn()); // not stored: still off

        // On and disabled at once: the mark follows the on state and stays full, the label follows
        // the disabled state and dims. The two opacities are independent.
        SwitchRow locked(u"Locked"_s, true, true, SwitchRow::Mark { u"7"_s, Qt::red });
        QCOMPARE(locked.markOpacity(), 1.0);
        QCOMPARE(locked.labelOpacity(), 0.45);
        SwitchRow lockedOff(u"Locked"_s, false, true, std::nullopt);
        // Without a mark there is no colour whose contrast could be measured, so the plain 0.35
        // remains.
        QCOMPARE(lockedOff.markOpacity(), 0.35);
        QVERIFY(!lockedOff.mark());
        QSignalSpy none(&locked, &SwitchRow::changed);
        QTest::mouseClick(locked.toggle(), Qt::LeftButton);
        QCOMPARE(none.size(), 0);
    }

    // The vote rows' marks carry meaning: on, each reads at 3:1 on the card;
    // off, dimmed on purpose, at 2:1, at 35 % where that reads and else at
    // the least opacity that does (a hundredth less would not).
    void switchRowMarks_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("dark");
        for (const bool dark : { false, true }) {
            const char* scheme = dark ? "dark" : "light";
            QTest::addRow("yes, %s", scheme) << QColor(u"#26ff00"_s) << dark;
            QTest::addRow("maybe, %s", scheme) << QColor(u"#febc2e"_s) << dark;
            QTest::addRow("no, %s", scheme) << toColor(Theme::danger()) << dark;
        }
    }
    void switchRowMarks()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, dark);
        auto* on = new SwitchRow(u"Yes"_s, true, false, SwitchRow::Mark { u"x"_s, colour });
        auto* off = new SwitchRow(u"No"_s, false, false, SwitchRow::Mark { u"x"_s, colour });
        QWidget window;
        // The scheme belongs to the window, and the rows read their colours from it, so it is set
        // before their opacities are checked.
        ColorScheme::setDark(&window, dark);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(on);
        layout->addWidget(off);
        const QColor card = TolvaPalette(dark).card();
        // The given colour is first made readable on the card, and the opacity is then applied to
        // that ink. Measuring the raw colour would give other ratios.
        const QColor ink = readableOn(colour, card);
        QVERIFY(TextInk::contrast(ink, card) >= RGB::readableRatio);
        QCOMPARE(on->markOpacity(), 1.0);
        const double alpha = off->markOpacity();
        QVERIFY(alpha >= SwitchRow::offMarkOpacity);
        // The contrast of the faded mark as the eye meets it: the ink at this opacity is laid over
        // the card, and the resulting solid colour is compared with the card.
        const auto shown = [&](double opacity) {
            QColor faded = ink;
            faded.setAlphaF(float(opacity));
            return TextInk::contrast(TextInk::over(card, faded), card);
        };
        QVERIFY2(shown(alpha) >= RGB::dimmedRatio, qPrintable(QString::number(alpha)));
        // Above the usual 35 % the opacity has to be the least that reads, so one step of 0.01
        // less must fall below the ratio.
        if (alpha > SwitchRow::offMarkOpacity)
            QVERIFY(shown(alpha - 0.01) < RGB::dimmedRatio);
    }

    // Groups: 15 between rows; a hairline and 20 above every group but the first.
    void editorGroup()
    {
        EditorGroup first(true);
        EditorGroup later;
        QCOMPARE(first.rows()->contentsMargins().top(), 0);
        QCOMPARE(later.rows()->contentsMargins().top(), 20);
        QCOMPARE(later.rows()->spacing(), 15);
    }

    // Prefixed field: padding alone saves nothing; Return then leaving saves once; in live hosts
    // each letter saves, a trailing space does not.
    void prefixedField()
    {
        auto* field = new PrefixedField(u"/"_s, u"intro"_s);
        EditorFieldsStage stage(field);
        QStringList saves;
        connect(field, &PrefixedField::saved, field, [&](const QString& v) {
            saves += v;
            field->setValue(v);
        });
        field->editor()->setFocus();
        // The spaces go in front of "intro"; trimmed, the text equals the stored value, so leaving
        // saves nothing.
        QTest::keyClick(field->editor(), Qt::Key_Home);
        QTest::keyClicks(field->editor(), u"  "_s);
        stage.leave();
        QCOMPARE(saves, QStringList());
        field->editor()->setFocus();
        // The typed text replaces the old one; " call " is then saved without its spaces.
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), u" call "_s);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        stage.leave();
        QCOMPARE(saves, QStringList({ u"call"_s }));

        // A second field in a second window, since being live is set for a whole stage.
        auto* live = new PrefixedField(u"/"_s, QString());
        EditorFieldsStage liveStage(live, true);
        QStringList liveSaves;
        connect(live, &PrefixedField::saved, live, [&](const QString& v) {
            liveSaves += v;
            live->setValue(v);
        });
        live->editor()->setFocus();
        QTest::keyClicks(live->editor(), u"ab "_s);
        // The third key makes "ab ", which trims to the "ab" already saved, so there is no third
        // entry.
        QCOMPARE(liveSaves, QStringList({ u"a"_s, u"ab"_s }));
        // Only the saved value is trimmed. If the text lost its space while typing, a second word
        // could not be begun.
        QCOMPARE(live->text(), u"ab "_s);
        liveStage.leave(); // before `liveSaves` goes
    }

    // Text area: inner line breaks are saved, the ends trimmed; it grows from 2 to 8 lines.
    void textArea()
    {
        auto* area = new EditorTextArea(QString());
        EditorFieldsStage stage(area);
        QSignalSpy spy(area, &EditorTextArea::saved);
        // An empty text has one line and is raised to the least, 2.
        QCOMPARE(area->shownLines(), 2);
        area->editor()->setFocus();
        // The keys up to the leaving build "\n one\ntwo \n". The breaks and spaces at both ends
        // go, the break in the middle stays.
        QTest::keyClick(area->editor(), Qt::Key_Return);
        QTest::keyClicks(area->editor(), u" one"_s);
        QTest::keyClick(area->editor(), Qt::Key_Return);
        QTest::keyClicks(area->editor(), u"two "_s);
        QTest::keyClick(area->editor(), Qt::Key_Return);
        QCOMPARE(spy.size(), 0); // Return is a new line, not a save
        stage.leave();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), u"one\ntwo"_s);
        area->setValue(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10"_s);
        // Ten lines are held at 8. The field was left before setValue, because a focused field
        // would not show the new text yet.
        QCOMPARE(area->shownLines(), 8);
        QVERIFY(area->height() >= EditorTextArea::minHeight);
    }

    // Times: the half hours, "–" for none, a stored 09:15 in its place.
    void timeOfDay()
    {
        QCOMPARE(TimeOfDayField::halfHours().size(), 48);
        QCOMPARE(TimeOfDayField::halfHours().first(), u"00:00"_s);
        QCOMPARE(TimeOfDayField::halfHours().last(), u"23:30"_s);
        const QList<MenuField::Option> odd = TimeOfDayField::options(u"09:15"_s);
        // 48 half hours, the entry for none, and 09:15, which is not a half hour and gets an entry
        // of its own.
        QCOMPARE(odd.size(), 50);
        QCOMPARE(odd[0].label, u"\u2013"_s);
        // The entry for none takes index 0, so 09:00, the nineteenth half hour, stands at 19;
        // 09:15 follows and moves 09:30 on to 21.
        QCOMPARE(odd[19].id, u"09:00"_s);
        QCOMPARE(odd[20].id, u"09:15"_s);
        QCOMPARE(odd[21].id, u"09:30"_s);
        // 14:00 is already a half hour and is not listed twice: 48 + 1.
        QCOMPARE(TimeOfDayField::options(u"14:00"_s).size(), 49);

        TimeOfDayField none(std::nullopt);
        QCOMPARE(none.menu()->faceText(), u"\u2013"_s);
        TimeOfDayField set(u"14:00"_s);
        QCOMPARE(set.menu()->faceText(), u"14:00"_s);
        QList<std::optional<QString>> saves;
        // Only records: the picks are not set back, so 14:00 stays the field's value throughout.
        connect(&set, &TimeOfDayField::saved, &set, [&](const std::optional<QString>& v) { saves += v; });
        set.menu()->pick(u"07:30"_s);
        // The empty id stands for none and is reported as an empty optional, not as an empty
        // string.
        set.menu()->pick(QString());
        set.menu()->pick(u"14:00"_s); // already chosen
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(saves, (QList<std::optional<QString>> { u"07:30"_s, std::nullopt }));
    }

    // Weekdays: Monday first, taps report the day, a disabled container takes no taps,
    // each cell has its name and selected state.
    void weekdays()
    {
        // The holder stands between window and picker, so that it can be disabled later while the
        // window stays enabled.
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        // Days count from 1 for Monday, so 7 is Sunday and 9 is no weekday.
        auto* picker = new WeekdayPicker({ 1, 7, 9 });
        layout->addWidget(picker);
        EditorFieldsStage stage(holder);
        QSignalSpy spy(picker, &WeekdayPicker::toggled);
        QTest::mouseClick(picker->cell(3), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), 3);
        QCOMPARE(picker->cell(3)->accessibleName(), u"Wednesday"_s);
        // Qt keeps ownership of the accessible interfaces; do not delete them here.
        QAccessibleInterface* monday = QAccessible::queryAccessibleInterface(picker->cell(1));
        QAccessibleInterface* tuesday = QAccessible::queryAccessibleInterface(picker->cell(2));
        QVERIFY(monday && tuesday);
        QVERIFY(monday->state().selected);
        QVERIFY(!tuesday->state().selected);
        QCOMPARE(monday->text(QAccessible::Name), u"Monday"_s);
        QVERIFY(picker->isChosen(7));
        QCOMPARE(picker->chosenFill(), TolvaPalette::of(picker).switchOn());
        // A colour of its own takes the place of the palette's switch colour used so far.
        picker->setColor(QColor(Qt::blue));
        QCOMPARE(picker->chosenFill(), QColor(Qt::blue));

        // Disabling a parent disables its children in Qt, so the picker has to refuse the tap
        // without being told itself.
        holder->setEnabled(false);
        QTest::mouseClick(picker->cell(4), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
    }

    // Book ahead: each unit with its own count and range; the key follows the unit.
    void bookUpTo()
    {
        TolvaBookUpTo::Limits limits;
        limits.maxAdvanceDays = 60;
        QCOMPARE(TolvaBookUpTo::shown(limits), (TolvaBookUpTo::Shown { false, 60, 730, u"days"_s }));
        limits.advanceBy = u"weeks"_s;
        // With weeks the flag is set, the limit becomes 104, and the count is 2 because no number
        // of weeks is stored. The 60 days are not converted.
        QCOMPARE(TolvaBookUpTo::shown(limits), (TolvaBookUpTo::Shown { true, 2, 104, u"weeks"_s }));
        limits.advanceBy = u"months"_s;
        // A unit other than weeks keeps its name but uses the count and the limit of days.
        QCOMPARE(TolvaBookUpTo::shown(limits), (TolvaBookUpTo::Shown { false, 60, 730, u"months"_s }));

        limits.advanceBy = std::nullopt;
        auto* field = new TolvaBookUpTo(limits);
        EditorFieldsStage stage(field);
        QList<std::pair<QString, QJsonValue>> saves;
        // Only records, so the field goes on working with its old limits until setLimits is called
        // below.
        connect(field, &TolvaBookUpTo::saved, field, [&](const QString& k, const QJsonValue& v) { saves += { k, v }; });
        QCOMPARE(field->unit()->faceText(), u"Days"_s);
        field->stepper()->editor()->setFocus();
        field->stepper()->editor()->selectAll();
        // One more than the limit of 730, so 730 is what gets saved.
        QTest::keyClicks(field->stepper()->editor(), u"731"_s);
        QTest::keyClick(field->stepper()->editor(), Qt::Key_Return);
        field->unit()->pick(u"weeks"_s);
        // One save for the count and one for the unit: changing the unit does not write a new
        // count along with it.
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves[0].first, u"maxAdvanceDays"_s);
        QCOMPARE(saves[0].second.toInteger(), 730);
        QCOMPARE(saves[1].first, u"advanceBy"_s);
        QCOMPARE(saves[1].second.toString(), u"weeks"_s);

        // Left before the new limits arrive, since a field with the focus would keep showing its
        // old text.
        stage.leave();
        limits.advanceBy = u"weeks"_s;
        field->setLimits(limits);
        QCOMPARE(field->stepper()->rules().range.upper, 104.0);
        QCOMPARE(field->stepper()->text(), u"2"_s);
        field->stepper()->editor()->setFocus();
        field->stepper()->editor()->selectAll();
        // The same stepper now writes weeks, so the 10 must be saved under the key for weeks and
        // leave the count of days alone.
        QTest::keyClicks(field->stepper()->editor(), u"10"_s);
        QTest::keyClick(field->stepper()->editor(), Qt::Key_Return);
        QCOMPARE(saves.last().first, u"maxAdvanceWeeks"_s);
        QCOMPARE(saves.last().second.toInteger(), 10);
        stage.leave(); // before `saves` goes
    }
};

TOLVA_TEST_MAIN(TestEditorFields)
#include "tst_EditorFields.moc"
