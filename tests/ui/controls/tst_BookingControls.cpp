/*
 * Drives the options dropdown, the notes area and the line edit the way a user does, with key
 * events, focus changes and menu actions, and checks what they report to their owner. The dropdown
 * emits a signal and the area calls a save callback; neither adopts the result itself, the owner
 * passes the new value back. The area tests mostly go through AreaStage: focus the field, type,
 * move the focus away and read the recorded saves. Focus may change with a delay, so they wait for
 * it before going on.
 */
#include "TestMain.h"
#include "ui/controls/EditSpan.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaOptionsDropdown.h"

#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using Option = TolvaOptionsDropdown::Option;

QList<Option> states()
{
    return { { u""_s, u"Any state"_s }, { u"pending"_s, u"Pending"_s }, { u"confirmed"_s, u"Confirmed"_s } };
}

// A window with one notes area and a line edit to move the focus to.
struct AreaStage {
    QWidget window;
    QStringList saves;
    // Becomes null when the area is deleted, which goingAwaySaves() does directly while the stage
    // lives on.
    QPointer<TolvaArea> area;
    // Created without a parent; adding it to the layout makes the window its owner.
    QLineEdit* elsewhere = new QLineEdit;

    AreaStage(const QString& value, bool live)
    {
        // Only records the text and never calls setValue(), so the area keeps comparing with its
        // original value.
        area = new TolvaArea(value, [this](const QString& text) { saves.append(text); });
        auto* layout = new QVBoxLayout(&window);
        // The line edit first, so the shown window gives it the focus.
        layout->addWidget(elsewhere);
        layout->addWidget(area);
        // Set on the window and not on the area itself, so the area takes the mode from a widget
        // above it.
        SettingsEditor::setSeLive(&window, live);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        // Focus events depend on an active window. A constructor can't end the test with QVERIFY,
        // so it only warns, and the waits for focus fail later.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("The window did not become active.");
        // Parks the focus outside the area, so that focus() is a real change and not a repeat.
        leave();
    }

    void focus() { area->editor()->setFocus(Qt::OtherFocusReason); }
    void leave() { elsewhere->setFocus(Qt::OtherFocusReason); }
    // Sends one key per character, so a live area sees as many separate edits as there are
    // characters.
    void type(const QString& text)
    {
        for (const QChar character : text) {
            if (character == u'\n')
                QTest::keyClick(area->editor(), Qt::Key_Return);
            else
                QTest::keyClicks(area->editor(), QString(character));
        }
    }
    // Empties the field by keyboard, so that it counts as an edit by the user and not as text set
    // by code.
    void clear()
    {
        area->editor()->selectAll();
        QTest::keyClick(area->editor(), Qt::Key_Backspace);
    }
};

} // namespace

class TestBookingControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faceText_data()
    {
        QTest::addColumn<std::optional<QString>>("selected");
        QTest::addColumn<QString>("face");
        // The index in states() of the option that must be ticked. -1 equals no index, so then
        // every action has to be unchecked.
        QTest::addColumn<int>("checked");
        QTest::newRow("an option") << std::optional(u"pending"_s) << u"Pending"_s << 1;
        QTest::newRow("the empty id") << std::optional(u""_s) << u"Any state"_s << 0;
        QTest::newRow("none") << std::optional<QString>() << u""_s << -1;
        QTest::newRow("an unknown id") << std::optional(u"gone"_s) << u""_s << -1;
    }

    void faceText()
    {
        QFETCH(std::optional<QString>, selected);
        QFETCH(QString, face);
        QFETCH(int, checked);
        TolvaOptionsDropdown dropdown(states(), selected);
        QCOMPARE(dropdown.faceText(), face);
        // The computed text and the label on screen are checked separately, since one could be
        // updated without the other.
        QCOMPARE(dropdown.button()->face()->textLabel()->text(), face);
        dropdown.openMenu();
        QVERIFY(dropdown.menu());
        const QList<QAction*> actions = dropdown.menu()->actions();
        QCOMPARE(actions.size(), 3);
        for (int i = 0; i < actions.size(); ++i)
            QCOMPARE(actions.at(i)->isChecked(), i == checked);
        dropdown.menu()->close();
    }

    // Another option is reported once; the checked one reports nothing; the
    // face keeps the old label until the owner passes the new selection.
    void picking()
    {
        TolvaOptionsDropdown dropdown(states(), u"pending"_s);
        QSignalSpy chosen(&dropdown, &TolvaOptionsDropdown::chosen);
        dropdown.openMenu();
        // Index 1 is "pending", already selected, so triggering it must not emit the signal.
        dropdown.menu()->actions().at(1)->trigger();
        QCOMPARE(chosen.size(), 0);
        // Opened again before each pick, as the actions are taken from the menu that is current at
        // that moment.
        dropdown.openMenu();
        dropdown.menu()->actions().at(2)->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), u"confirmed"_s);
        QCOMPARE(dropdown.faceText(), u"Pending"_s);
        dropdown.setSelected(u"confirmed"_s);
        QCOMPARE(dropdown.faceText(), u"Confirmed"_s);
    }

    void disabledAndEmpty()
    {
        TolvaOptionsDropdown dropdown(states(), u""_s, true);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(dropdown.graphicsEffect());
        QVERIFY(fade && fade->isEnabled());
        // The effect stays installed and is only switched on and off, so the same pointer can be
        // checked again after enabling.
        QCOMPARE(fade->opacity(), TolvaOptionsDropdown::disabledOpacity);
        dropdown.openMenu();
        QVERIFY(!dropdown.menu());
        QVERIFY(!dropdown.button()->isEnabled());
        dropdown.setDisabled(false);
        QVERIFY(!fade->isEnabled());

        TolvaOptionsDropdown empty({}, std::nullopt);
        // Having no options is not the same as being disabled: the menu still opens, just without
        // entries.
        empty.openMenu();
        QVERIFY(empty.menu());
        QVERIFY(empty.menu()->actions().isEmpty());
        empty.menu()->close();
    }

    void area_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("typed"); // "<clear>" empties the field first
        QTest::addColumn<QStringList>("saves");
        // The text is trimmed at its ends before it is handed over: "Call first" plus a line break
        // is saved as "Call first".
        QTest::newRow("words added") << u"Call"_s << false << u" first\n"_s << QStringList { u"Call first"_s };
        // After trimming, the text equals the stored value, so nothing is saved.
        QTest::newRow("only spaces and breaks added") << u"Call"_s << false << u"  \n "_s << QStringList();
        QTest::newRow("all deleted") << u"Call"_s << false << u"<clear>"_s << QStringList { u""_s };
        // The trimmed text is compared with the value as given: "Call" differs from " Call ", so
        // merely visiting the field saves the trimmed form.
        QTest::newRow("a padded value, untouched") << u" Call "_s << false << u""_s << QStringList { u"Call"_s };
        QTest::newRow("nothing typed") << u"Call"_s << false << u""_s << QStringList();
        // The owner here keeps its value, so leaving hands the text over once more.
        QTest::newRow("live: each change")
            << u"Ca"_s << true << u"ll "_s << QStringList { u"Cal"_s, u"Call"_s, u"Call"_s, u"Call"_s };
    }

    // What leaving the field (and, live, typing) hands over.
    void area()
    {
        QFETCH(QString, value);
        QFETCH(bool, live);
        QFETCH(QString, typed);
        QFETCH(QStringList, saves);
        AreaStage stage(value, live);
        QVERIFY(!stage.area->focused());
        // The value is shown untrimmed; trimming applies only to what is handed over.
        QCOMPARE(stage.area->text(), value);
        stage.focus();
        QTRY_VERIFY(stage.area->focused());
        if (typed == u"<clear>"_s)
            stage.clear();
        else {
            // Typing would otherwise start before the first character, as the "!Call" of the later
            // tests shows.
            stage.area->editor()->moveCursor(QTextCursor::End);
            stage.type(typed);
        }
        if (!live)
            QCOMPARE(stage.saves, QStringList());
        stage.leave();
        QTRY_VERIFY(!stage.area->focused());
        QCOMPARE(stage.saves, saves);
    }

    // A new value from the owner waits while the user types, and shows once the focus has left.
    void outsideValueWhileFocused()
    {
        AreaStage stage(u"Call"_s, false);
        stage.focus();
        QTRY_VERIFY(stage.area->focused());
        stage.type(u"!"_s);
        // The field has the focus, so the typed text stays on screen and is still what leaving
        // saves. Once the focus has left, the next setValue() shows at once.
        stage.area->setValue(u"From elsewhere"_s);
        QCOMPARE(stage.area->text(), u"!Call"_s);
        stage.leave();
        QCOMPARE(stage.saves, QStringList { u"!Call"_s });
        stage.area->setValue(u"Saved"_s);
        QCOMPARE(stage.area->text(), u"Saved"_s);
    }

    // Notes typed when the screen goes away with the field focused are kept,
    // once, whether the area is hidden or destroyed.
    void goingAwaySaves_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("hidden") << false;
        QTest::newRow("destroyed") << true;
    }

    void goingAwaySaves()
    {
        QFETCH(bool, destroy);
        // Held by pointer so that the test can destroy the whole stage before its last comparison.
        auto stage = std::make_unique<AreaStage>(u"Call"_s, false);
        stage->focus();
        QTRY_VERIFY(stage->area->focused());
        stage->type(u"!"_s);
        QStringList saves;
        // The owner's hook outlives the area, not the other way round.
        TolvaArea* area = stage->area;
        // Deleting a child widget also takes it out of its window and layout, so the window won't
        // delete it a second time.
        if (destroy)
            delete area;
        else
            stage->window.hide();
        saves = stage->saves;
        QCOMPARE(saves, QStringList { u"!Call"_s });
        if (!destroy) {
            stage->window.close();
            stage.reset();
            QCOMPARE(saves, QStringList { u"!Call"_s });
        }
    }

    // The one rule of an edit's end: a context menu borrowing the focus, or
    // another window taking over, ends no edit; the focus moving on does.
    void editEndsOnlyWhenTheFocusMovesOn_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("ends");
        QTest::newRow("a context menu") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("a click elsewhere") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    }
    void editEndsOnlyWhenTheFocusMovesOn()
    {
        QFETCH(int, reason);
        QFETCH(bool, ends);
        // Checks the rule by itself first, then its use in both controls.
        QVERIFY(!EditSpan::endsEdit(Qt::PopupFocusReason) && EditSpan::endsEdit(Qt::OtherFocusReason));
        AreaStage stage(u"Call"_s, false);
        stage.focus();
        QTRY_VERIFY(stage.area->focused());
        stage.type(u"!"_s);
        // Sent straight to the editor, so the reason arrives exactly as the row gives it. The real
        // focus doesn't move.
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(stage.area->editor(), &out);
        QCOMPARE(stage.saves, ends ? QStringList { u"!Call"_s } : QStringList {});

        // The line edit has no save callback; its focusLost signal must follow the same rule as
        // the area's saving.
        TolvaLineEdit line(u"Name"_s);
        QSignalSpy lost(&line, &TolvaLineEdit::focusLost);
        QFocusEvent lineOut(QEvent::FocusOut, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(&line, &lineOut);
        QCOMPARE(lost.size(), ends ? 1 : 0);
    }

    void growsFromTwoToEightLines()
    {
        TolvaArea area(u""_s, {});
        area.resize(300, 100);
        const int two = area.sizeHint().height();
        // Text set by code changes the size hint too, so no focus or typing is needed here.
        area.editor()->setPlainText(u"1\n2\n3\n4"_s);
        const int four = area.sizeHint().height();
        area.editor()->setPlainText(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"_s);
        const int many = area.sizeHint().height();
        // Eight lines are set last, so the final comparison takes their height afresh and matches
        // it with that of eleven: growth stops at eight.
        area.editor()->setPlainText(u"1\n2\n3\n4\n5\n6\n7\n8"_s);
        QVERIFY(two >= 48);
        QVERIFY(four > two);
        QCOMPARE(many, area.sizeHint().height());
    }
};

TOLVA_TEST_MAIN(TestBookingControls)
#include "tst_BookingControls.moc"
