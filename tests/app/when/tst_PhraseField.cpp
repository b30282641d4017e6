/*
 * Drives the phrase field through real key events and compares its text, signals, focus, marks and
 * height with fixed expectations. The field wraps a text view, so keys and focus go to the view
 * while text and marks are set on the field. Marks are read back as the view's extra selections,
 * and their colour is checked against the ground the view paints on. Text set from outside and
 * text typed by the user take different paths: typing emits a signal and can be undone, setting
 * does neither. Taking the focus on show happens in a later turn of the event loop, so that test
 * waits for it.
 */
#include "TestMain.h"
#include "app/when/PhraseField.h"
#include "app/when/PhraseTextView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestPhraseField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
    void marks_data();
    void marks();
    void markColours_data();
    void markColours();
    void sizes();
    void outsideTextHasNoUndo();
    void takesFocusWhenShown();
};

void TestPhraseField::keys_data()
{
    // The rows hold ints and object names, not widgets, because the data function runs before the
    // test function has built its window.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("submits");
    QTest::addColumn<int>("cancels");
    QTest::addColumn<QString>("focused"); // object name of the widget that ends with the focus
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << 1 << 0 << u"phrase"_s;
    QTest::newRow("enter") << int(Qt::Key_Enter) << 0 << 1 << 0 << u"phrase"_s;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 0 << 1 << u"phrase"_s;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << 0 << 0 << u"after"_s;
    // Shift goes with Backtab because that is how the key arrives when a user presses Shift+Tab.
    QTest::newRow("back tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0 << 0 << u"before"_s;
}

void TestPhraseField::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, submits);
    QFETCH(int, cancels);
    QFETCH(QString, focused);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    before->setObjectName(u"before"_s);
    auto* field = new PhraseField(u"Create New Event…"_s);
    field->view()->setObjectName(u"phrase"_s);
    auto* after = new QLineEdit;
    after->setObjectName(u"after"_s);
    layout->addWidget(before);
    layout->addWidget(field);
    layout->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setText(u"lunch"_s);
    field->view()->setFocus();
    QTRY_VERIFY(field->view()->hasFocus());

    // The spies start after setText and the focus change, so the counts below come from the one
    // key press.
    QSignalSpy submitted(field, &PhraseField::submitted);
    QSignalSpy cancelled(field, &PhraseField::cancelled);
    QTest::keyClick(field->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(submitted.count(), submits);
    QCOMPARE(cancelled.count(), cancels);
    QCOMPARE(field->text(), u"lunch"_s); // no line break, no tab character
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

void TestPhraseField::marks_data()
{
    QTest::addColumn<QList<TextRange>>("ranges");
    QTest::addColumn<QList<TextRange>>("coloured");
    // A range is a location and a length. "lunch tomorrow" has 14 characters: { 6, 8 } ends at 14
    // and just fits, { 6, 9 } ends at 15 and is one too long.
    const TextRange lunch { 0, 5 };
    const TextRange tomorrow { 6, 8 };
    const TextRange past { 6, 9 };
    QTest::newRow("all inside") << QList { lunch, tomorrow } << QList { lunch, tomorrow };
    QTest::newRow("ending at the end") << QList { tomorrow } << QList { tomorrow };
    QTest::newRow("past the end skipped, others kept") << QList { past, lunch } << QList { lunch };
    QTest::newRow("none") << QList<TextRange> {} << QList<TextRange> {};
}

void TestPhraseField::marks()
{
    QFETCH(QList<TextRange>, ranges);
    QFETCH(QList<TextRange>, coloured);

    PhraseField field;
    field.setText(u"lunch tomorrow"_s);
    field.setMarks({ { 0, 14 } }); // earlier marks are replaced
    // Clears whatever history the setup left, so an undo step found at the end could come from the
    // second setMarks alone.
    field.view()->document()->clearUndoRedoStacks();
    field.setMarks(ranges);

    // Extra selections are painted over the text and are no part of the document, which is why
    // marks can change without an undo step.
    const QList<QTextEdit::ExtraSelection> selections = field.view()->extraSelections();
    QCOMPARE(selections.size(), coloured.size());
    for (qsizetype i = 0; i < coloured.size(); ++i) {
        QCOMPARE(selections[i].cursor.selectionStart(), coloured[i].location);
        QCOMPARE(selections[i].cursor.selectionEnd(), coloured[i].end());
        QCOMPARE(selections[i].format.foreground().color(), PhraseTextView::markColour(field.view()->ground()));
    }
    // Marks change neither the text nor its history.
    QCOMPARE(field.text(), u"lunch tomorrow"_s);
    QVERIFY(!field.view()->document()->isUndoAvailable());
}

// The marks are the window's red on its wash wherever that reads at 3:1; on
// the light field's chip (2.2:1) the red is deepened no further than it
// takes: a hundredth less would not read. The prompt reads there at 2:1.
void TestPhraseField::markColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("deepened");
    QTest::newRow("light") << false << true;
    QTest::newRow("dark") << true << false;
}

void TestPhraseField::markColours()
{
    QFETCH(bool, dark);
    QFETCH(bool, deepened);
    const TolvaPalette palette(dark);
    // The chip's colour is laid over the card first, because contrast needs the opaque colour that
    // is really seen behind the text.
    const QColor ground(TextInk::over(palette.card(), QColor::fromRgba(palette.chipFocused().rgba())).rgb());
    PhraseField field;
    ColorScheme::setDark(&field, dark);
    QCOMPARE(field.view()->ground(), ground);
    const QColor red = toColor(Theme::red());
    // The wash behind a mark is the same red at 14 % over the ground. Contrast is measured against
    // this mix, not against the bare ground.
    const QColor on = TextInk::over(ground, toColor(Theme::red(), 0.14));
    const QColor ink = PhraseTextView::markColour(ground);
    QVERIFY2(TextInk::contrast(ink, on) >= RGB::readableRatio, qPrintable(ink.name()));
    // Checks the row itself: plain red must fall short on the light field and be enough on the
    // dark one. A theme change that breaks this fails here and not in the search below.
    QCOMPARE(TextInk::contrast(red, on) < RGB::readableRatio, deepened);
    if (deepened) {
        const QColor toward = TextInk::luminance(on) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
        // Finds how many hundredths of black or white were mixed in. If the ink matches at step
        // 30, the mix at 0.29 must still be too weak. Without a match the loop stops at 101 and
        // the next check fails.
        int step = 1;
        while (step <= 100 && mix(red, toward, step / 100.0).rgb() != ink.rgb())
            ++step;
        QVERIFY(step <= 100);
        QVERIFY(TextInk::contrast(mix(red, toward, (step - 1) / 100.0), on) < RGB::readableRatio);
    } else {
        // Where plain red already reads, it must come back untouched.
        QCOMPARE(ink.rgb(), red.rgb());
    }
    field.setText(u"lunch"_s);
    field.setMarks({ { 0, 5 } });
    QCOMPARE(field.view()->extraSelections().first().format.foreground().color(), ink);
    // The prompt is held to the lower ratio for dimmed text, not to the one for marks.
    const QColor prompt = palette.placeholderOn(palette.chipFocused());
    QVERIFY(TextInk::contrast(prompt, ground) >= RGB::dimmedRatio);
}

void TestPhraseField::sizes()
{
    PhraseField field;
    QCOMPARE(field.sizeHint().width(), 330);
    // An empty field is one line high, not zero, so a layout keeps room for it.
    QCOMPARE(field.sizeHint().height(), PhraseField::line());
    field.setText(u"lunch with ann"_s);
    QCOMPARE(field.heightFor(330), PhraseField::line());
    // 30 characters repeated 12 times make 360, far more than four lines of 330 pixels hold at a
    // usual font size. The height stops at four lines.
    field.setText(QString(u"a very long phrase that wraps "_s).repeated(12));
    QCOMPARE(field.heightFor(330), 4 * PhraseField::line());
    QVERIFY(field.heightFor(330) > field.heightFor(3000) || field.heightFor(3000) == PhraseField::line());
}

void TestPhraseField::outsideTextHasNoUndo()
{
    QWidget window;
    auto* field = new PhraseField({}, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy edited(field, &PhraseField::textEdited);
    // Each typed character is an edit of its own, so five letters give five signals. The last one
    // carries the whole text, not just the last letter.
    QTest::keyClicks(field->view(), u"lunch"_s);
    QCOMPARE(edited.count(), 5);
    QCOMPARE(edited.last().first().toString(), u"lunch"_s);
    QVERIFY(field->view()->document()->isUndoAvailable());

    field->setText(u"dinner"_s);
    QCOMPARE(edited.count(), 5); // text from outside is not an edit
    // Setting text drops the history, so undo cannot bring back "lunch" over a value that came
    // from outside.
    QVERIFY(!field->view()->document()->isUndoAvailable());
    field->setText(u"dinner"_s); // the same text changes nothing
    // The cursor is still at the end of "dinner", position 6; a second full replacement must not
    // move it.
    QCOMPARE(field->view()->textCursor().position(), 6);
}

void TestPhraseField::takesFocusWhenShown()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Another widget holds the focus first, so the field has to take it over and cannot get it by
    // being the first candidate.
    other->setFocus();
    auto* field = new PhraseField;
    field->setText(u"lunch"_s);
    QTextCursor cursor = field->view()->textCursor();
    // The cursor is put at the start on purpose. Ending at 5, after "lunch", then proves that
    // taking the focus moves it to the end.
    cursor.setPosition(0);
    field->view()->setTextCursor(cursor);
    layout->addWidget(field);
    field->show();
    QVERIFY(!field->view()->hasFocus()); // a turn later, not at once
    QTRY_VERIFY(field->view()->hasFocus());
    QCOMPARE(field->view()->textCursor().position(), 5);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TOLVA_TEST_MAIN(TestPhraseField)
#include "tst_PhraseField.moc"
