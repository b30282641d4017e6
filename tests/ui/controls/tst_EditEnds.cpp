// The ends of an edit of typed text, and what each field does with what the
// user typed at them: saved where the field saves on leaving, kept in the
// field where the edit goes on; a value from outside never replaces it.

#include "TestMain.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/settings/SENumberField.h"
#include "ui/settings/SETextField.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Named: the suites of this folder are built as one unit.
namespace editends {

/// The end of the edit a row plays.
enum class End {
    /// A value from outside while the user types, then the focus moves on.
    OutsideThenLeft,
    /// Another program takes over, a value from outside comes meanwhile
    /// (the live stream, a reload), the user comes back and moves on.
    AwayOutsideThenBack,
    /// Another program takes over, and the field's view is rebuilt meanwhile.
    AwayThenRebuilt,
    /// The window is closed with the edit open.
    WindowClosed,
};

/// A field of one kind, as its owner holds it: what it saves is collected
/// as text, and a value from outside is passed in as its owner would.
struct Input {
    QWidget* widget = nullptr;
    QWidget* editor = nullptr;
    std::function<void(const QString&)> setValue;
    std::function<QString()> shown;
};

Input make(const QString& kind, const QString& value, QStringList& saves)
{
    Input input;
    if (kind == u"notes area"_s) {
        auto* field = new TolvaArea(value, [&saves](const QString& text) { saves.append(text); });
        input = { field, field->editor(), [field](const QString& v) { field->setValue(v); },
            [field] { return field->text(); } };
    } else if (kind == u"value field"_s) {
        auto* field = new TolvaValueField(QString(), value);
        QObject::connect(field, &TolvaValueField::saved, field, [&saves](const QString& text) { saves.append(text); });
        input = { field, field->editor(), [field](const QString& v) { field->setValue(v); },
            [field] { return field->draft(); } };
    } else if (kind == u"settings text field"_s) {
        auto* field = new SETextField(QString(), value, std::nullopt);
        QObject::connect(field, &SETextField::saved, field, [&saves](const QString& text) { saves.append(text); });
        input = { field, field->editor(), [field](const QString& v) { field->setValue(v); },
            [field] { return field->text(); } };
    } else if (kind == u"settings text area"_s) {
        auto* field = new SETextArea(value);
        QObject::connect(field, &SETextArea::saved, field, [&saves](const QString& text) { saves.append(text); });
        input = { field, field->editor(), [field](const QString& v) { field->setValue(v); },
            [field] { return field->text(); } };
    } else if (kind == u"settings number field"_s) {
        auto* field = new SENumberField(value.toDouble(), u"days"_s);
        QObject::connect(field, &SENumberField::saved, field,
            [&saves](std::optional<double> number) { saves.append(number ? QString::number(*number) : u"none"_s); });
        input = { field, field->editor(), [field](const QString& v) { field->setValue(v.toDouble()); },
            [field] { return field->text(); } };
    }
    return input;
}

/// The field in a view of its own inside an active window, a line edit to
/// move the focus to, and another window standing for another program.
struct Stage {
    QWidget window;
    QWidget* view = new QWidget;
    QLineEdit* elsewhere = new QLineEdit;
    QWidget other;

    explicit Stage(QWidget* field)
    {
        auto* inView = new QVBoxLayout(view);
        inView->addWidget(field);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        layout->addWidget(view);
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other.resize(100, 100);
    }

    void goAway()
    {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }

    void comeBack()
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace editends

using editends::End;

Q_DECLARE_METATYPE(End)

class TestEditEnds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedTextIsNeverLost_data()
    {
        QTest::addColumn<End>("end");
        QTest::addColumn<QString>("kind");
        // What the field shows once the row is over, and what it saved.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("saved");
        const QStringList texts
            = { u"value field"_s, u"settings text field"_s, u"settings text area"_s, u"settings number field"_s };
        const auto typed
            = [](const QString& kind) { return kind == u"settings number field"_s ? u"105"_s : u"Call!"_s; };
        // The notes area took the outside value over the typing while the
        // window was in the background.
        QTest::newRow("notes area: away, an outside value, back and left")
            << End::AwayOutsideThenBack << u"notes area"_s << u"Call!"_s << QStringList { u"Call!"_s };
        for (const QString& kind : texts) {
            const QByteArray name = kind.toUtf8();
            QTest::addRow("%s: an outside value, then left", name.constData())
                << End::OutsideThenLeft << kind << typed(kind) << QStringList { typed(kind) };
            QTest::addRow("%s: away, an outside value, back and left", name.constData())
                << End::AwayOutsideThenBack << kind << typed(kind) << QStringList { typed(kind) };
            QTest::addRow("%s: away, the view rebuilt", name.constData())
                << End::AwayThenRebuilt << kind << typed(kind) << QStringList { typed(kind) };
            QTest::addRow("%s: the window closed", name.constData())
                << End::WindowClosed << kind << typed(kind) << QStringList { typed(kind) };
        }
    }
    void typedTextIsNeverLost()
    {
        QFETCH(End, end);
        QFETCH(QString, kind);
        const bool number = kind == u"settings number field"_s;
        QStringList saves;
        const editends::Input input = editends::make(kind, number ? u"10"_s : u"Call"_s, saves);
        QVERIFY(input.widget);
        editends::Stage stage(input.widget);
        if (QTest::currentTestFailed())
            return;
        input.editor->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(input.editor->hasFocus());
        QTest::keyClick(input.editor, Qt::Key_End);
        QTest::keyClicks(input.editor, number ? u"5"_s : u"!"_s);
        const QString typed = input.shown();
        const QString outside = number ? u"20"_s : u"From elsewhere"_s;

        switch (end) {
        case End::OutsideThenLeft:
            input.setValue(outside);
            QCOMPARE(input.shown(), typed);
            stage.elsewhere->setFocus(Qt::TabFocusReason);
            break;
        case End::AwayOutsideThenBack:
            stage.goAway();
            input.setValue(outside);
            // Another program taking over ends no edit: the typing is kept,
            // not saved, and goes on when the user comes back.
            QCOMPARE(input.shown(), typed);
            QCOMPARE(saves, QStringList());
            stage.comeBack();
            QTRY_VERIFY(input.editor->hasFocus());
            stage.elsewhere->setFocus(Qt::TabFocusReason);
            break;
        case End::AwayThenRebuilt:
            stage.goAway();
            stage.view->hide();
            break;
        case End::WindowClosed:
            stage.window.hide();
            break;
        }
        QTEST(input.shown(), "shown");
        QTEST(saves, "saved");
    }
};

TOLVA_TEST_MAIN(TestEditEnds)
#include "tst_EditEnds.moc"
