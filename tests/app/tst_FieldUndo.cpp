#include "TestMain.h"
#include "app/FieldUndo.h"
#include "app/when/PhraseField.h"
#include "app/when/PhraseTextView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestFieldUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldUndo();
};

void TestFieldUndo::fieldUndo()
{
    FieldUndo::watch();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    auto* other = new QLineEdit;
    layout->addWidget(line);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);

    // Nothing typed yet: no history of its own.
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    line->setText(u"code"_s);
    QVERIFY(!FieldUndo::history(line));

    // Typed: its own.
    QTest::keyClicks(line, u"ab"_s);
    std::optional<FieldUndo> history = FieldUndo::history(line);
    QVERIFY(history && history->canUndo());
    history->undo();
    QCOMPARE(line->text(), u"code"_s);
    QVERIFY(FieldUndo::history(line)); // stepping back is still its own history

    // Text replaced from code since the last typed change: none, and emptied.
    line->setText(u"set"_s);
    QTest::keyClicks(line, u"x"_s);
    line->setText(u"replaced"_s);
    QVERIFY(!FieldUndo::history(line));

    // Ending the edit empties it.
    QTest::keyClicks(line, u"y"_s);
    QVERIFY(FieldUndo::history(line));
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(!FieldUndo::history(line));
    QVERIFY(!line->isUndoAvailable());

    // The phrase field's own view works the same way.
    auto* field = new PhraseField;
    layout->addWidget(field);
    field->show();
    QTRY_VERIFY(field->view()->hasFocus());
    QTest::keyClicks(field->view(), u"tea"_s);
    QVERIFY(FieldUndo::history(field->view()));
    field->setText(u"lunch"_s);
    QVERIFY(!FieldUndo::history(field->view()));
}

TOLVA_TEST_MAIN(TestFieldUndo)
#include "tst_FieldUndo.moc"
