#include "TestMain.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TextDraft.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/controls/TolvaStepper.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TolvaLabel::Lines)

namespace {

// A window holding one input and a second field to move the focus to.
template <typename Input> struct Stage {
    QWidget window;
    Input* input;
    QLineEdit* elsewhere = new QLineEdit;

    explicit Stage(Input* made, bool live = false)
        : input(made)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        layout->addWidget(elsewhere);
        SettingsEditor::setSeLive(&window, live);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        leave(); // the window would give the input the focus first
    }

    void focus() { input->editor()->setFocus(Qt::OtherFocusReason); }
    void leave() { elsewhere->setFocus(Qt::OtherFocusReason); }
    void type(const QString& text) { QTest::keyClicks(input->editor(), text); }
    void clear() { input->editor()->selectAll(), QTest::keyClick(input->editor(), Qt::Key_Backspace); }
    void submit() { QTest::keyClick(input->editor(), Qt::Key_Return); }
};

// Collects what a value field or stepper saves.
template <typename T> struct Saves {
    QList<T> values;
    QMetaObject::Connection connection;
    template <typename Input> explicit Saves(Input* input)
    {
        connection = QObject::connect(input, &Input::saved, [this](const T& value) { values.append(value); });
    }
    ~Saves() { QObject::disconnect(connection); }
};

using Number = std::optional<qint64>;

} // namespace

class TestFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The chrome: 28 high on the field ground, the tall variant 26 on the chip ground with 13 px text.
    void fieldBoxMetrics()
    {
        QWidget window;
        ColorScheme::setDark(&window, false);
        auto* layout = new QVBoxLayout(&window);
        auto* standard = tolvaField(new QLabel(u"x"_s));
        auto* tall = tolvaField(new QLabel(u"x"_s), 10, 10, true);
        auto* filled = tolvaField(new QLabel(u"x"_s), 10, 10, true, QColor(u"#123456"_s));
        auto* big = new QLabel(u"x"_s);
        big->setMinimumHeight(60);
        auto* squeezed = tolvaField(big);
        for (QWidget* box : { static_cast<QWidget*>(standard), static_cast<QWidget*>(tall),
                 static_cast<QWidget*>(filled), static_cast<QWidget*>(squeezed) })
            layout->addWidget(box);
        window.resize(240, 300);
        window.show();
        QCOMPARE(standard->height(), 28);
        QCOMPARE(tall->height(), 26);
        QCOMPARE(squeezed->height(), 28);
        QCOMPARE(standard->width(), 240 - layout->contentsMargins().left() - layout->contentsMargins().right());
        const TolvaPalette light(false);
        QCOMPARE(standard->ground(), light.field());
        QCOMPARE(tall->ground(), light.chip());
        QCOMPARE(tall->ink(), light.header1());
        QCOMPARE(tall->font().pixelSize(), 13);
        QCOMPARE(filled->ground(), QColor(u"#123456"_s));
        QCOMPARE(filled->height(), 26);
    }

    // A fill given as a palette token is read in the scheme the face draws in, and follows a
    // switch; the ink stays the variant's, so the text reads on the fill in both schemes.
    void dropdownTokenFill()
    {
        QWidget window;
        ColorScheme::setDark(&window, true);
        auto* layout = new QVBoxLayout(&window);
        auto* face = new TolvaDropdownLabel(u"Filled"_s, false, &TolvaPalette::dayOn);
        auto* fixed = new TolvaDropdownLabel(u"Fixed"_s, false, QColor(u"#123456"_s));
        layout->addWidget(face);
        layout->addWidget(fixed);
        const TolvaPalette dark(true);
        QCOMPARE(face->box()->ground(), dark.dayOn());
        QCOMPARE(face->box()->ink(), dark.fieldText());
        QCOMPARE(fixed->box()->ground(), QColor(u"#123456"_s));
        ColorScheme::setDark(&window, false);
        const TolvaPalette light(false);
        QCOMPARE(face->box()->ground(), light.dayOn());
        QCOMPARE(face->box()->ink(), light.fieldText());
        QCOMPARE(fixed->box()->ground(), QColor(u"#123456"_s));
    }

    // A drop-down face is a button over its whole box, blank space included.
    void dropdownClickAnywhere()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* dropdown = new TolvaDropdown(u"Weekly"_s);
        layout->addWidget(dropdown);
        window.resize(260, 60);
        window.show();
        QSignalSpy clicks(dropdown, &QAbstractButton::clicked);
        const QRectF chevron = dropdown->face()->chevronRect();
        QTest::mouseClick(dropdown, Qt::LeftButton, {}, QPoint(int(chevron.left()) - 30, dropdown->height() / 2));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(dropdown->width() - chevron.right() >= 9.5 && dropdown->width() - chevron.right() <= 10.5);
        QCOMPARE(dropdown->height(), 28);
    }

    // The text field reports every keystroke and shows the caller's string without echoing it.
    void textFieldBinding()
    {
        auto* field = new TolvaTextField(u"Name"_s);
        Stage<TolvaTextField> stage(field);
        QStringList edits;
        connect(field, &TolvaTextField::textEdited, [&](const QString& text) { edits.append(text); });
        stage.focus();
        stage.type(u"ab"_s);
        QCOMPARE(edits, QStringList({ u"a"_s, u"ab"_s }));
        field->setText(u"Other"_s);
        QCOMPARE(edits.size(), 2);
        QCOMPARE(field->editor()->placeholderText(), u"Name"_s);
        QCOMPARE(field->height(), 28);
    }

    // Return commits the trimmed draft only when it differs from the value.
    void valueFieldReturn()
    {
        auto* field = new TolvaValueField(u""_s, u"Word"_s);
        Stage<TolvaValueField> stage(field);
        Saves<QString> saves(field);
        stage.focus();
        field->editor()->end(false);
        stage.type(u"  "_s);
        stage.submit();
        QVERIFY(saves.values.isEmpty());
        stage.type(u"s"_s);
        QVERIFY(saves.values.isEmpty()); // typing alone never commits
        stage.submit();
        QCOMPARE(saves.values, QStringList({ u"Word  s"_s }));
    }

    // Focus loss commits; an emptied field commits the empty string; spaces commit as empty.
    void valueFieldFocusLoss()
    {
        auto* field = new TolvaValueField(u""_s, u"Word"_s);
        Stage<TolvaValueField> stage(field);
        Saves<QString> saves(field);
        stage.focus();
        stage.clear();
        stage.type(u"   "_s);
        stage.leave();
        QCOMPARE(saves.values, QStringList({ QString() }));
        QVERIFY(saves.values.first().isEmpty());
    }

    // Committed with focus loss, the caller's value replaces the padded draft; with Return
    // while focused it does not, and a later focus loss saves nothing.
    void valueFieldOutsideChange()
    {
        auto* field = new TolvaValueField(u""_s, u""_s);
        Stage<TolvaValueField> stage(field);
        Saves<QString> saves(field);
        stage.focus();
        stage.type(u" W "_s);
        stage.leave();
        QCOMPARE(saves.values, QStringList({ u"W"_s }));
        field->setValue(u"W"_s);
        QCOMPARE(field->draft(), u"W"_s);

        stage.focus();
        stage.clear();
        stage.type(u" V "_s);
        stage.submit();
        QCOMPARE(saves.values.last(), u"V"_s);
        field->setValue(u"V"_s);
        QCOMPARE(field->draft(), u" V "_s); // typing is never overwritten
        stage.leave();
        QCOMPARE(saves.values.size(), 2);

        // A value changed while typing: the next commit compares with it.
        stage.focus();
        stage.clear();
        stage.type(u"X"_s);
        field->setValue(u"X"_s);
        QCOMPARE(field->draft(), u"X"_s);
        stage.submit();
        QCOMPARE(saves.values.size(), 2);
    }

    // Live mode commits every change while focused, but never a change made by the caller.
    void valueFieldLive()
    {
        auto* field = new TolvaValueField(u""_s, u""_s);
        Stage<TolvaValueField> stage(field, true);
        Saves<QString> saves(field);
        field->setValue(u"Before"_s);
        QCOMPARE(field->draft(), u"Before"_s);
        QVERIFY(saves.values.isEmpty());
        field->setValue(QString());
        stage.focus();
        stage.type(u"abc"_s);
        QCOMPARE(saves.values, QStringList({ u"a"_s, u"ab"_s, u"abc"_s }));
        field->setValue(u"abc"_s);
        stage.type(u" "_s);
        QCOMPARE(saves.values.size(), 3);
    }

    // Stepper commits: what is typed, how it is read, clamped and saved.
    void stepperTyped_data()
    {
        QTest::addColumn<Number>("value");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QString>("draftAfter");
        QTest::addColumn<QList<Number>>("saved");
        const Number none;
        QTest::newRow("over the range clamps") << none << u"1500"_s << true << u"1000"_s << QList<Number> { 1000 };
        QTest::newRow("negative clamps to none") << Number(7) << u"-5"_s << false << u""_s << QList<Number> { none };
        QTest::newRow("zero is none") << Number(3) << u"0"_s << true << u""_s << QList<Number> { none };
        QTest::newRow("spaces around") << none << u" 12 "_s << true << u"12"_s << QList<Number> { 12 };
        QTest::newRow("plus sign") << none << u"+7"_s << true << u"7"_s << QList<Number> { 7 };
        QTest::newRow("letters revert") << Number(4) << u"abc"_s << true << u"4"_s << QList<Number> {};
        QTest::newRow("decimal reverts") << Number(4) << u"2.5"_s << true << u"4"_s << QList<Number> {};
        QTest::newRow("grouping reverts") << Number(4) << u"1,000"_s << true << u"4"_s << QList<Number> {};
        QTest::newRow("bare sign reverts") << Number(4) << u"-"_s << true << u"4"_s << QList<Number> {};
        QTest::newRow("too big for 64 bits reverts")
            << Number(4) << u"99999999999999999999"_s << true << u"4"_s << QList<Number> {};
        QTest::newRow("emptied saves none") << Number(4) << u""_s << true << u""_s << QList<Number> { none };
        QTest::newRow("empty stays none") << none << u""_s << true << u""_s << QList<Number> {};
        QTest::newRow("same value saves nothing") << Number(9) << u"9"_s << true << u"9"_s << QList<Number> {};
    }

    void stepperTyped()
    {
        QFETCH(Number, value);
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        QFETCH(QString, draftAfter);
        QFETCH(QList<Number>, saved);
        auto* stepper = new TolvaStepper(value);
        Stage<TolvaStepper> stage(stepper);
        Saves<Number> saves(stepper);
        stage.focus();
        stage.clear();
        stage.type(typed);
        byReturn ? stage.submit() : stage.leave();
        QCOMPARE(stepper->draft(), draftAfter);
        QCOMPARE(saves.values, saved);
    }

    // The glyphs step from the committed value, clamped, never reading the draft.
    void stepperGlyphs_data()
    {
        QTest::addColumn<Number>("value");
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QList<Number>>("saved");
        QTest::addColumn<QString>("draftAfter");
        const Number none;
        QTest::newRow("none plus") << none << qint64(0) << qint64(1000) << true << QList<Number> { 1 } << u"1"_s;
        QTest::newRow("none minus") << none << qint64(0) << qint64(1000) << false << QList<Number> {} << u""_s;
        QTest::newRow("one minus") << Number(1) << qint64(0) << qint64(1000) << false << QList<Number> { none }
                                   << u""_s;
        QTest::newRow("top plus") << Number(1000) << qint64(0) << qint64(1000) << true << QList<Number> {} << u"1000"_s;
        QTest::newRow("5 to 60 plus") << none << qint64(5) << qint64(60) << true << QList<Number> { 5 } << u"5"_s;
        QTest::newRow("5 to 60 minus") << none << qint64(5) << qint64(60) << false << QList<Number> { 5 } << u"5"_s;
    }

    void stepperGlyphs()
    {
        QFETCH(Number, value);
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(bool, plus);
        QFETCH(QList<Number>, saved);
        QFETCH(QString, draftAfter);
        auto* stepper = new TolvaStepper(value, TolvaStepper::defaultPlaceholder(), { lower, upper });
        Stage<TolvaStepper> stage(stepper);
        Saves<Number> saves(stepper);
        stage.focus();
        stage.type(u"77"_s); // an uncommitted draft is replaced
        QAbstractButton* glyph = plus ? stepper->plusGlyph() : stepper->minusGlyph();
        QTest::mouseClick(glyph, Qt::LeftButton, {}, QPoint(5, 3));
        QCOMPARE(saves.values, saved);
        QCOMPARE(stepper->draft(), draftAfter);
    }

    // Live mode saves in-range numbers as they are typed; focus loss clamps the rest.
    void stepperLive()
    {
        auto* stepper = new TolvaStepper();
        Stage<TolvaStepper> stage(stepper, true);
        Saves<Number> saves(stepper);
        stage.focus();
        for (const QString& key : { u"1"_s, u"5"_s, u"0"_s, u"0"_s }) {
            stage.type(key);
            if (!saves.values.isEmpty())
                stepper->setValue(saves.values.last());
        }
        QCOMPARE(saves.values, (QList<Number> { 1, 15, 150 }));
        QCOMPARE(stepper->draft(), u"1500"_s);
        stage.leave();
        QCOMPARE(stepper->draft(), u"1000"_s);
        QCOMPARE(saves.values.last(), Number(1000));
        QCOMPARE(saves.values.size(), 4);
    }

    // The caller's value shows as the draft unless the field is focused; none shows the placeholder.
    void stepperOutsideChange()
    {
        auto* stepper = new TolvaStepper(Number(5));
        Stage<TolvaStepper> stage(stepper);
        Saves<Number> saves(stepper);
        QCOMPARE(stepper->draft(), u"5"_s);
        stepper->setValue(std::nullopt);
        QCOMPARE(stepper->draft(), u""_s);
        QCOMPARE(stepper->editor()->placeholderText(), u"No limit"_s);
        stage.focus();
        stage.type(u"8"_s);
        stepper->setValue(Number(8));
        QCOMPARE(stepper->draft(), u"8"_s);
        stage.submit();
        QVERIFY(saves.values.isEmpty());
        QCOMPARE(stepper->width(), 82);
        QCOMPARE(stepper->height(), 28);
    }

    // The selectable label draws as the plain one until something is
    // selected, selects by dragging and copies with Ctrl+C; a cut line's
    // selection reaching the ellipsis copies the whole text.
    void selectableLabel_data()
    {
        QTest::addColumn<TolvaLabel::Lines>("lines");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        const QString link = u"webcal://feeds.example.org/calendars/team-a/events.ics?key=abcdef"_s;
        QTest::newRow("one line") << TolvaLabel::Lines::OneWhole << 0 << u"https://x.org/a.ics"_s;
        QTest::newRow("wrapped") << TolvaLabel::Lines::Wrapped << 120 << u"the link to team A's shared calendar"_s;
        QTest::newRow("cut") << TolvaLabel::Lines::OneCut << 90 << link;
    }
    void selectableLabel()
    {
        QFETCH(TolvaLabel::Lines, lines);
        QFETCH(int, width);
        QFETCH(QString, text);
        const TolvaLabel::Ink ink = [](const TolvaPalette& palette) { return palette.caption(); };
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* plain = new TolvaLabel(text, QApplication::font(), ink, lines);
        auto* selectable = new TolvaSelectableLabel(text, QApplication::font(), ink, lines);
        layout->addWidget(plain);
        layout->addWidget(selectable);
        // The window's own Ctrl+C (an Edit menu's) yields to a selectable label.
        int windowCopies = 0;
        auto* windowCopy = new QAction(&window);
        windowCopy->setShortcut(QKeySequence::Copy);
        connect(windowCopy, &QAction::triggered, &window, [&windowCopies] { ++windowCopies; });
        window.addAction(windowCopy);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize size(width ? width : plain->sizeHint().width(), plain->heightForWidth(width ? width : 400));
        for (TolvaLabel* label : { plain, static_cast<TolvaLabel*>(selectable) })
            label->setFixedSize(lines == TolvaLabel::Lines::Wrapped ? size : QSize(size.width(), plain->height()));
        QCoreApplication::processEvents();
        QCOMPARE(selectable->grab().toImage(), plain->grab().toImage());
        // A reader hears its text.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(selectable);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::StaticText);
        QCOMPARE(read->text(QAccessible::Name), text);

        const auto drag = [](TolvaLabel* label, QPoint from, QPoint to) {
            QTest::mousePress(label, Qt::LeftButton, {}, from);
            QMouseEvent move(
                QEvent::MouseMove, QPointF(to), label->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(label, &move);
            QTest::mouseRelease(label, Qt::LeftButton, {}, to);
        };
        const QPoint start(0, 2);
        const QPoint past(selectable->width() + 10, selectable->height() + 10);
        QGuiApplication::clipboard()->clear();
        drag(plain, start, past);
        QTest::keyClick(plain, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QCOMPARE(windowCopies, 1);

        drag(selectable, start, past);
        QCOMPARE(selectable->selectedText(), text);
        QVERIFY(selectable->grab().toImage() != plain->grab().toImage());
        QTest::keyClick(selectable, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(windowCopies, 1);
        // Part of it: from the start to the middle of the first line.
        drag(selectable, start, QPoint(selectable->width() / 2, 2));
        const QString part = selectable->selectedText();
        QVERIFY(!part.isEmpty() && part.size() < text.size());
        QVERIFY(text.startsWith(part));
        // Ctrl+A takes it all again; a new text drops the selection.
        QTest::keyClick(selectable, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectable->selectedText(), text);
        selectable->setText(text + u"!"_s);
        QCOMPARE(selectable->selectedText(), QString());
    }

    // One rule for a one-line field and a text area: the window losing
    // activation is no focus loss (the typed text waits, the focus comes
    // back to it); a context menu neither; the focus going elsewhere saves.
    void draftFocusLoss_data()
    {
        QTest::addColumn<bool>("area");
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<QStringList>("saved");
        const QStringList none;
        const QStringList typed { u"Lunch"_s };
        for (const bool area : { false, true }) {
            const char* kind = area ? "text area" : "one line";
            QTest::addRow("%s, window deactivated", kind) << area << Qt::ActiveWindowFocusReason << none;
            QTest::addRow("%s, context menu", kind) << area << Qt::PopupFocusReason << none;
            QTest::addRow("%s, focus moved", kind) << area << Qt::TabFocusReason << typed;
            QTest::addRow("%s, clicked elsewhere", kind) << area << Qt::MouseFocusReason << typed;
        }
    }
    void draftFocusLoss()
    {
        QFETCH(bool, area);
        QFETCH(Qt::FocusReason, reason);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* line = new TolvaLineEdit(QString());
        auto* text = new QPlainTextEdit;
        layout->addWidget(area ? static_cast<QWidget*>(text) : line);
        TextDraft* draft = area ? new TextDraft(text, u"Lunc"_s) : new TextDraft(line, u"Lunc"_s);
        QStringList saved;
        connect(draft, &TextDraft::saved, this, [&saved](const QString& value) { saved.append(value); });
        QWidget* editor = area ? static_cast<QWidget*>(text) : line;
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editor, &in);
        if (area)
            text->setPlainText(u"Lunch"_s);
        else
            line->setText(u"Lunch"_s);
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(editor, &out);
        QTEST(saved, "saved");
        QCOMPARE(draft->focused(), saved.isEmpty());
        if (!saved.isEmpty())
            return;
        // Back in the window (or out of the menu), the edit goes on, and
        // leaving the field then saves it.
        QFocusEvent back(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(editor, &back);
        QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(editor, &away);
        QCOMPARE(saved, QStringList { u"Lunch"_s });
    }
};

TOLVA_TEST_MAIN(TestFields)
#include "tst_Fields.moc"
