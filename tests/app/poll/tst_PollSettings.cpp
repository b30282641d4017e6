// The poll settings editor: the pane's controls and the patches they send,
// the title field, the event-length control, the populate block and the
// new-poll modal.

#include "ModelTestSupport.h"
#include "PaintedTextSupport.h"
#include "TestMain.h"
#include "WholeLinesSupport.h"

#include "app/editor/DateTimeField.h"
#include "app/poll/PollFields.h"
#include "app/poll/PollSettings.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"
#include "model/undo/UndoSection.h"
#include "net/ServerReach.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/UnitStepper.h"
#include "ui/style/FrameClock.h"
#include "ui/style/MarkGlyphs.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Times are given in Berlin local time and handed on in UTC. Every date here falls in December,
// when Berlin is one hour ahead, so berlin(20, 10) is 2026-12-20T09:00:00Z, the deadline the
// auto-close row of patch_data() expects.
QDateTime berlin(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone("Europe/Berlin"_ba)).toUTC();
}

// Malformed text yields an empty object rather than a failure, so a typing slip in a literal shows
// up only in the checks that follow the call.
QJsonObject jsonOf(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The rows of patch_data() lean on these values: the page "intro" and the 60 minutes are what the
// "same page" and "length current" rows repeat to get no patch, and the 10 and 5 minutes of avoid
// are what a change to one side must carry along. Changing a value here means changing those rows
// too.
Poll savedPoll()
{
    Poll poll;
    poll.id = u"p1"_s;
    poll.title = u"Lunch"_s;
    poll.status = u"open"_s;
    poll.bookingType.id = u"s1"_s;
    poll.page = u"intro"_s;
    poll.length = Length::ofMinutes(60);
    poll.avoid = Poll::Avoid { 10, 5 };
    return poll;
}

// Only the id differs from the poll passed in, so a test that switches between the two varies
// nothing but whether the poll is a draft.
Poll draftOf(Poll poll)
{
    poll.id = EditState::draftPoll();
    return poll;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. The rules that are plain functions are checked by such rows; the widgets
// are driven through their own signals, keys and setters; the tests with a CalendarModel read the
// outcome back from the model rather than trusting the widget.
class TestPollSettings : public ModelSuite {
    Q_OBJECT

protected:
    // The frame clock and the server's reach are shared objects that outlive a test.
    // autoCloseRefused() makes the server unreachable, for one, and if it stopped halfway the
    // tests after it would otherwise start with edits off.
    void setUpTest() override
    {
        FrameClock::shared().reset();
        // Switched after the reset, so each test starts with the clock in manual mode whatever the
        // one before it did.
        FrameClock::shared().setManual(true);
        ServerReach::shared().answered();
        ServerReach::shared().google(std::nullopt);
    }

private Q_SLOTS:
    // ---- The event-length rules ----

    void words_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("45") << 45 << u"45 mins"_s;
        QTest::newRow("60") << 60 << u"1 hour"_s;
        QTest::newRow("75") << 75 << u"1 hour 15 mins"_s;
        QTest::newRow("120") << 120 << u"2 hours"_s;
        QTest::newRow("300") << 300 << u"5 hours"_s;
        // No minutes give no words, rather than "0 mins".
        QTest::newRow("none") << 0 << QString();
    }
    void words()
    {
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(EventLength::words(minutes), expected);
    }

    // A length maps to the position of the nearest stop. 50 is 5 away from 45 and 10 away from 60,
    // so it rests at position 2; an exact tie goes to the shorter stop, as 150 does to 120.
    void stops_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("position");
        QTest::newRow("between, nearer the shorter") << 50 << 2; // 45
        QTest::newRow("equally near") << 150 << 7; // 120
        QTest::newRow("last stop") << 480 << 13;
        // The last stop, 480 minutes at position 13, is the limit: a single minute more goes to
        // position 14, which is "Other" and one past the end of the stops.
        QTest::newRow("over") << 481 << 14;
        QTest::newRow("short") << 1 << 0;
    }
    void stops()
    {
        QFETCH(int, minutes);
        QFETCH(int, position);
        QCOMPARE(EventLength::stop(minutes), position);
        // Fourteen stops take positions 0 to 13. The number 14 for "Other" throughout these tests
        // follows from this count, so adding a stop shifts them all.
        QCOMPARE(PollSettings::stops().size(), 14);
    }

    // Letting go saves the stop, or 9 hours at "Other"; nothing when it is the length already.
    void released_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("saved"); // -1: nothing
        // The length 50 already rests at position 2, yet letting go there saves 45: what counts is
        // whether the stop's minutes equal the length, not whether the thumb has moved.
        QTest::newRow("stop") << 2 << 50 << 45;
        QTest::newRow("same stop") << 3 << 60 << -1;
        QTest::newRow("other from an hour") << 14 << 60 << 540;
        // 600 minutes already belong at "Other", so letting go there keeps them instead of cutting
        // them to 540.
        QTest::newRow("other over eight hours") << 14 << 600 << -1;
    }
    void released()
    {
        QFETCH(int, position);
        QFETCH(int, value);
        QFETCH(int, saved);
        // The -1 of the rows becomes an empty optional here, since a plain int column can't hold
        // "nothing".
        QCOMPARE(EventLength::released(position, value), saved < 0 ? std::nullopt : std::optional(saved));
    }

    // The slider follows the value; the hours field shows at "Other"; a drag saves only on release, a key at once.
    void eventLengthControl()
    {
        // 510 minutes lie past the last stop of 480, so the control opens at "Other" with the
        // hours field reading 510 / 60 = 8.5.
        EventLength length(510);
        QCOMPARE(length.slider()->value(), 14);
        QCOMPARE(length.captionText(), u"Other"_s);
        // isVisibleTo() asks whether the field would show if the control did. The control itself
        // is not shown in this test, so isVisible() would be false either way.
        QVERIFY(length.hours()->isVisibleTo(&length));
        QCOMPARE(length.hours()->value(), std::optional(8.5));
        QCOMPARE(EventLength::hoursToMinutes(8.25), 495);
        QCOMPARE(EventLength::hoursToMinutes(24), 1440);

        length.setValue(150);
        // The caption names the stop the thumb rests on, not the exact length: 150 minutes read "2
        // hours".
        QCOMPARE(length.captionText(), u"2 hours"_s);
        QVERIFY(!length.hours()->isVisibleTo(&length));
        QSignalSpy saved(&length, &EventLength::saved);
        // Marking the slider as held down stands in for the mouse press of a drag. The caption
        // follows the thumb meanwhile, and the save waits until the slider is let go below.
        length.slider()->setSliderDown(true);
        length.slider()->setValue(3);
        QCOMPARE(length.captionText(), u"1 hour"_s);
        QVERIFY(saved.isEmpty());
        length.slider()->setSliderDown(false);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toInt(), 60);

        // An arrow key, or a click on the groove (a page step), moves the
        // thumb without a drag: the length it rests on is saved at once.
        length.setValue(60);
        // Emptied so that index 0 below is the key's save and not the one from the drag.
        saved.clear();
        QTest::keyClick(length.slider(), Qt::Key_Right);
        QCOMPARE(length.captionText(), u"1 hour 15 mins"_s);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toInt(), 75);
        // Plays the host taking the saved length, so the page step below starts from an accepted
        // 75 minutes.
        length.setValue(75);
        length.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(saved.size(), 2);
        // The list was not emptied after the key press, so the page step's save is the second
        // entry.
        QCOMPARE(saved.at(1).at(0).toInt(), 90);
        // The host's own value written back saves nothing.
        length.setValue(90);
        QCOMPARE(saved.size(), 2);
    }

    // ---- The title field ----

    void titleField()
    {
        QWidget window;
        // The arguments are the title, the placeholder shown when it is empty, and whether the
        // field takes the focus when it opens; the field built with false further down must leave
        // the focus where it is.
        auto* field = new PollTitleField(u"Lunch"_s, u"Poll 2"_s, true, &window);
        auto* other = new QPlainTextEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(field->editor()->hasFocus());
        // The field box's focused fill while it has the focus, the chip's
        // plain one after (not the field grey of the description below it).
        const TolvaPalette palette = TolvaPalette::of(field);
        // Reads a painted pixel near the left edge at half height. ground() only tells which
        // colour the box means to use; this shows that the colour reaches the screen.
        const auto fill = [field] { return field->box()->grab().toImage().pixelColor(4, field->box()->height() / 2); };
        QCOMPARE(field->box()->ground(), palette.chipFocused());
        QCOMPARE(fill(), palette.chipFocused());
        QSignalSpy saved(field, &PollTitleField::saved);
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), u"  Tea "_s);
        // Each keystroke may save, so the last entry is the one to read. The title is saved
        // trimmed while the editor keeps the blanks as typed.
        QCOMPARE(saved.constLast().at(0).toString(), u"Tea"_s);
        field->setValue(u"Tea"_s); // the host took it
        const qsizetype count = saved.size();
        QTest::keyClicks(field->editor(), u" "_s);
        QCOMPARE(saved.size(), count); // a blank around the title is no change

        // The host's title changing while typing leaves the typed text.
        field->setValue(u"Dinner"_s);
        QCOMPARE(field->text(), u"  Tea  "_s);

        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Delete);
        QCOMPARE(saved.constLast().at(0).toString(), QString());
        other->setFocus();
        QTRY_VERIFY(!field->editor()->hasFocus());
        // An emptied field does not stay empty once the focus leaves: it falls back to the host's
        // latest title, the "Dinner" that was held back while the field was being typed in.
        QCOMPARE(field->text(), u"Dinner"_s);
        QCOMPARE(field->box()->ground(), palette.chip());
        QCOMPARE(fill(), palette.chip());
        // Were the two colours the same, the check before this one could not tell the chip's fill
        // from the field grey.
        QVERIFY(palette.chip() != palette.field());
        field->setValue(u"Supper"_s);
        // Without the focus there is no typing to protect, so the host's title shows at once.
        QCOMPARE(field->text(), u"Supper"_s);

        QWidget second;
        auto* typing = new QPlainTextEdit(&second);
        auto* unfocused = new PollTitleField(u"A"_s, QString(), false, &second);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        typing->setFocus();
        // Gives a focus grab that arrives late the time to happen; checked right away, the field
        // could pass before taking the focus.
        QTest::qWait(20);
        QVERIFY(!unfocused->editor()->hasFocus());
    }

    // The title grows a line at a time as it wraps while it is typed, to
    // four lines; longer text scrolls within them.
    void titleFieldGrows()
    {
        QWidget window;
        window.resize(240, 400);
        auto* field = new PollTitleField(QString(), QString(), true, &window);
        // A fixed width keeps the wrapping steady while the height changes.
        field->setFixedWidth(220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(field->editor()->hasFocus());
        const int line = QFontMetrics(field->editor()->font()).lineSpacing();
        QTRY_COMPARE(field->editor()->height(), line);
        // Counts the lines as wrapped, not the paragraphs: the title is a single block however
        // many lines it takes. Asking for the block's rectangle first makes the layout current,
        // because a plain text document lays its blocks out lazily and the line count could be
        // stale.
        const auto wrapped = [field] {
            int lines = 0;
            QTextDocument* document = field->editor()->document();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                document->documentLayout()->blockBoundingRect(block); // laid out at the field's width
                lines += block.layout()->lineCount();
            }
            return lines;
        };
        QTest::keyClicks(field->editor(), u"Lunch"_s);
        int lines = 1;
        // Runs until the text wraps past the limit. The bound of 200 rounds ends the test if the
        // text should never wrap.
        for (int words = 0; lines <= PollTitleField::maxLines && words < 200; ++words) {
            QTest::keyClicks(field->editor(), u" with the team"_s);
            // The height is compared after each addition, so a field that jumped straight to its
            // full height would fail at the first wrap. With two wrapped lines it is two line
            // spacings; with five it stays at four.
            QTRY_COMPARE(field->editor()->height(), std::min(wrapped(), PollTitleField::maxLines) * line);
            lines = wrapped();
        }
        // Proves that the loop ended by passing the limit and not by running out of rounds; the
        // scrolled state checked below depends on it.
        QCOMPARE_GT(lines, PollTitleField::maxLines);
        // Scrolled past four lines, the text shows four whole lines.
        QPlainTextEdit* editor = field->editor();
        QCOMPARE(editor->viewport()->height(), PollTitleField::maxLines * line);
        wholelines::verifyShown(editor);
        // A failed check inside the helper returns from the helper alone, so this test has to stop
        // itself.
        if (QTest::currentTestFailed())
            return;
        // The box is 18 pixels taller than the text it holds, also at the full four lines.
        QCOMPARE(field->box()->height(), PollTitleField::maxLines * line + 2 + 16);
    }

    // ---- Controls to patches ----

    void patch_data()
    {
        using C = PollSettings::Control;
        QTest::addColumn<bool>("draft");
        // The control travels as a plain int and is cast back in patch(), which spares registering
        // the enum as a column type.
        QTest::addColumn<int>("control");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing sent
        QTest::newRow("draft title empty") << true << int(C::Title) << QVariant(QString()) << R"({"title":""})"_ba;
        // A saved poll can't be left without a title, so emptying it sends nothing, while a draft
        // takes the empty title.
        QTest::newRow("saved title empty") << false << int(C::Title) << QVariant(QString()) << QByteArray();
        QTest::newRow("saved title") << false << int(C::Title) << QVariant(u"Tea"_s) << R"({"title":"Tea"})"_ba;
        QTest::newRow("description") << false << int(C::Description) << QVariant(u"x"_s) << R"({"description":"x"})"_ba;
        QTest::newRow("length whole") << true << int(C::DraftLength) << QVariant(u"whole"_s)
                                      << R"({"length":"whole"})"_ba;
        QTest::newRow("length 30") << true << int(C::DraftLength) << QVariant(u"30"_s) << R"({"length":30})"_ba;
        // The draft already lasts 60 minutes, so choosing "60" again is no change and makes no
        // patch.
        QTest::newRow("length current") << true << int(C::DraftLength) << QVariant(u"60"_s) << QByteArray();
        QTest::newRow("quick length") << true << int(C::QuickLength) << QVariant(45) << R"({"customMinutes":45})"_ba;
        QTest::newRow("maybe") << false << int(C::AllowMaybe) << QVariant(true) << R"({"allowMaybe":true})"_ba;
        QTest::newRow("no") << false << int(C::AllowNo) << QVariant(false) << R"({"allowNo":false})"_ba;
        QTest::newRow("auto-close on") << false << int(C::AutoClose) << QVariant(berlin(20, 10))
                                       << R"({"deadline":"2026-12-20T09:00:00Z"})"_ba;
        // An invalid variant means no deadline and is sent as an explicit null. Leaving the key
        // out would say nothing about the deadline at all.
        QTest::newRow("auto-close off") << false << int(C::AutoClose) << QVariant() << R"({"deadline":null})"_ba;
        QTest::newRow("hold mode") << false << int(C::HoldMode) << QVariant(u"voted"_s) << R"({"holdMode":"voted"})"_ba;
        QTest::newRow("busy") << false << int(C::HoldBusy) << QVariant(false) << R"({"holdBusy":false})"_ba;
        QTest::newRow("hold maybe") << false << int(C::HoldMaybe) << QVariant(true) << R"({"holdMaybe":true})"_ba;
        QTest::newRow("page") << false << int(C::Page) << QVariant(u"other"_s) << R"({"page":"other"})"_ba;
        QTest::newRow("same page") << false << int(C::Page) << QVariant(u"intro"_s) << QByteArray();
        // The switch has no key of its own: it writes the length mode, "fixed" when off and "page"
        // when on, the same key the length mode control writes.
        QTest::newRow("slot length off") << false << int(C::SlotLength) << QVariant(false)
                                         << R"({"lengthMode":"fixed"})"_ba;
        QTest::newRow("slot length on") << false << int(C::SlotLength) << QVariant(true)
                                        << R"({"lengthMode":"page"})"_ba;
        QTest::newRow("length mode") << false << int(C::LengthMode) << QVariant(u"free"_s)
                                     << R"({"lengthMode":"free"})"_ba;
        QTest::newRow("custom minutes") << false << int(C::CustomMinutes) << QVariant(90)
                                        << R"({"customMinutes":90})"_ba;
        // Switching on starts both sides at 0, even though this poll carries 10 and 5.
        QTest::newRow("avoid on") << false << int(C::Avoid) << QVariant(true)
                                  << R"({"avoid":{"minutesBefore":0,"minutesAfter":0}})"_ba;
        QTest::newRow("avoid off") << false << int(C::Avoid) << QVariant(false) << R"({"avoid":null})"_ba;
        // Both sides go out together, so the one not edited is filled in from the poll: the 10
        // before stays while the 5 after becomes 15.
        QTest::newRow("avoid after") << false << int(C::AvoidAfter) << QVariant(15)
                                     << R"({"avoid":{"minutesBefore":10,"minutesAfter":15}})"_ba;
        QTest::newRow("avoid before") << false << int(C::AvoidBefore) << QVariant(20)
                                      << R"({"avoid":{"minutesBefore":20,"minutesAfter":5}})"_ba;
    }
    void patch()
    {
        QFETCH(bool, draft);
        QFETCH(int, control);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, expected);
        const Poll poll = draft ? draftOf(savedPoll()) : savedPoll();
        // Compared as parsed objects, so the order of the keys in the expected text does not
        // matter.
        const std::optional<QJsonObject> made = PollSettings::patch(poll, PollSettings::Control(control), value);
        if (expected.isEmpty())
            QCOMPARE(made, std::nullopt);
        else
            QCOMPARE(made, std::optional(QJsonDocument::fromJson(expected).object()));
        // The whole-day length has a word for its key instead of minutes, the same "whole" that
        // the "length whole" row feeds in.
        QCOMPARE(PollSettings::key(Length::whole()), u"whole"_s);
    }

    // ---- The pane ----

    // What shows follows the poll: the kind, the hold mode and the length mode.
    void paneShows()
    {
        CalendarModel model;
        Poll quick = draftOf(savedPoll());
        quick.kind = u"quick"_s;
        quick.bookingType.id = Poll::quickType();
        // The option runs from 10:00 to 10:45, and that span gives the 45 expected of the quick
        // length below, not the poll's own length of 60.
        quick.options = { Poll::Option { u"q0"_s, berlin(17, 10), berlin(17, 10, 45), {}, {}, {}, {}, {}, {}, {} } };
        PollSettings pane(model, quick);
        // isHidden() reports what the pane itself has hidden, so these checks work on a pane that
        // is not shown.
        QVERIFY(!pane.avoidSection()->isHidden());
        QVERIFY(pane.slotsSection()->isHidden());
        QCOMPARE(pane.quickLength()->value(), 45);
        QVERIFY(pane.busyRow()->isDisabled()); // no hold mode reads "none"
        // Disabled, the row still reads as on; the lack of a hold mode greys it without switching
        // it off.
        QVERIFY(pane.busyRow()->isOn());
        QVERIFY(pane.maybeHoldRow()->isHidden());
        QVERIFY(pane.populateGroup()->isHidden());

        Poll held = savedPoll();
        held.holdMode = u"voted"_s;
        held.lengthMode = u"free"_s;
        // The same pane is given another poll rather than built anew, so rows hidden for the quick
        // draft have to come back.
        pane.setPoll(held);
        QVERIFY(pane.avoidSection()->isHidden());
        QVERIFY(!pane.slotsSection()->isHidden());
        QVERIFY(!pane.maybeHoldRow()->isHidden());
        QVERIFY(!pane.busyRow()->isDisabled());
    }

    // At the narrowest the pane gets (the floating editor's 272 points less
    // its padding of 14 on each side), "Show on my calendar" paints every
    // segment's label at a size that reads (11 px at the least), clear of its
    // segment's edges, the chosen one's as well, and all four inside the track.
    void holdModesFitTheNarrowestPane()
    {
        CalendarModel model;
        Poll held = savedPoll();
        held.holdMode = u"voted"_s;
        PollSettings pane(model, held);
        // 272 less twice 14 is 244.
        pane.resize(244, 900);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        TolvaSegmented* modes = pane.holdModes();
        // The hold mode "voted" is the second segment, so the chosen segment's label is among
        // those measured below.
        QCOMPARE(modes->selectedIndex(), std::optional<int>(1));
        QVERIFY(modes->width() < 244);
        const QList<paintedtext::Text> painted = paintedtext::of(modes);
        // One painted text for each option, in the same order; the loop pairs the two lists by
        // index.
        QCOMPARE(painted.size(), modes->options().size());
        for (int i = 0; i < modes->options().size(); ++i) {
            const QString& label = modes->options()[i].label;
            const paintedtext::Text& text = painted[i];
            QCOMPARE(text.text, label);
            QVERIFY2(text.pixelSize >= 11, qPrintable(u"%1 at %2 px"_s.arg(label).arg(text.pixelSize)));
            // The segment is narrowed by the label's padding on both sides, with half a pixel
            // given back for rounding.
            const QRectF room = modes->segmentRect(i).adjusted(
                TolvaSegmented::labelPadding - 0.5, 0, 0.5 - TolvaSegmented::labelPadding, 0);
            QVERIFY2(room.left() <= text.box.left() && text.box.right() <= room.right(), qPrintable(label));
        }
        QVERIFY(modes->segmentRect(3).right() <= modes->width() - modes->segmentedLook().inset + 0.01);
    }

    // Each answer's mark is a glyph the desktop's fonts have, never a
    // missing-glyph box: the wave of "If need be" falls back as the grid's does.
    void answerMarksAreShown()
    {
        CalendarModel model;
        PollSettings pane(model, savedPoll());
        QStringList labels;
        for (const SwitchRow* row : pane.findChildren<SwitchRow*>()) {
            // Rows that are not answers carry no mark.
            if (!row->mark())
                continue;
            labels.append(row->label()->text());
            const QString mark = row->mark()->text();
            // Counts code points, so a mark outside the basic plane, which takes two UTF-16 units,
            // still counts as one.
            QCOMPARE(mark.toUcs4().size(), 1);
            QVERIFY2(markglyphs::shows(SwitchRow::markFont(), mark.toUcs4().first()), qPrintable(mark));
        }
        // Without this the loop would pass just as well if it met no marks, or missed the one that
        // needs the fallback.
        QVERIFY2(labels.contains(u"If need be"_s), qPrintable(labels.join(u'|')));
    }

    // A draft's title goes to the draft at once, undoably; the empty one too.
    void paneSavesDraft()
    {
        CalendarModel model;
        model.polls().startPoll(u"Chat"_s, { Span { berlin(17, 9), berlin(17, 10) } }, {}, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt);
        // The pane gets the draft as it stands now; after each save the model is asked for the
        // draft again, which shows that the change arrived there.
        PollSettings pane(model, *model.polls().pollDraft());
        QVERIFY(pane.save(jsonOf(R"({"allowNo":true})")));
        QCOMPARE(model.polls().pollDraft()->allowNo, true);
        QVERIFY(pane.save(jsonOf(R"({"title":""})")));
        QCOMPARE(model.polls().pollDraft()->title, QString());
        QCOMPARE(model.undoHistory().undoStack().constLast().name, u"Poll Change"_s);
    }

    // Refused while edits are off, the auto-close switch and date go back.
    void autoCloseRefused()
    {
        CalendarModel model;
        model.polls().startPoll(
            u"Chat"_s, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        PollSettings pane(model, *model.polls().pollDraft());
        ServerReach::shared().unreachable();
        QVERIFY(model.reach().editsOff());
        // Emitting the switch's signal stands in for the user's click and reaches the pane's
        // handler directly.
        Q_EMIT pane.autoClose()->toggled(true);
        QVERIFY(!pane.hasDeadline());
        // The switch has to be put back as well as the date, or it would read on for a poll with
        // no deadline.
        QCOMPARE(pane.autoClose()->isOn(), std::optional(false));
        QVERIFY(!model.polls().pollDraft()->deadline);

        ServerReach::shared().answered();
        QVERIFY(!model.reach().editsOff());
        Q_EMIT pane.autoClose()->toggled(true);
        QVERIFY(pane.hasDeadline());
        // The deadline is stored in whole seconds while the pane may hold milliseconds, so these
        // are taken off first: 10:15:30.250 compares as 10:15:30.
        QCOMPARE(model.polls().pollDraft()->deadline, pane.deadline().addMSecs(-pane.deadline().time().msec()));
    }

    // ---- Populating and the window ----

    void windowPicks_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QDateTime>("picked");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        const QDateTime june1 = QDateTime(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("start inside") << true << june1.addDays(2) << june1.addDays(2) << june1.addDays(7);
        // The window runs for seven days from June 1. A start picked on June 10 lies past its end,
        // so the end moves along to June 17 and the length is kept.
        QTest::newRow("start past the end") << true << june1.addDays(9) << june1.addDays(9) << june1.addDays(16);
        QTest::newRow("end inside") << false << june1.addDays(4) << june1 << june1.addDays(4);
        // The mirror case: an end picked on May 28 pulls the start back to May 21, seven days
        // earlier.
        QTest::newRow("end before the start") << false << june1.addDays(-4) << june1.addDays(-11) << june1.addDays(-4);
    }
    void windowPicks()
    {
        QFETCH(bool, start);
        QFETCH(QDateTime, picked);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        const QDateTime lower = QDateTime(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc());
        const QDateTime upper = lower.addDays(7);
        // Both functions return the whole window as a pair, since either pick can move the other
        // end.
        const auto window
            = start ? PopulateSlots::startPicked(lower, upper, picked) : PopulateSlots::endPicked(lower, upper, picked);
        QCOMPARE(window.first, from);
        QCOMPARE(window.second, to);
    }

    // "Within" covers the days on screen; off clears the window and dims the dates.
    void within()
    {
        CalendarModel model;
        model.polls().startPoll(
            std::nullopt, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        PopulateSlots block(model);
        block.setWithin(true);
        const QList<QDateTime> days = model.days();
        QVERIFY(!days.isEmpty());
        // The window ends where the day after the last one on screen begins: seven days from the
        // 1st end at the start of the 8th, so the last day is covered in full.
        QCOMPARE(model.polls().pollDraftWithin(),
            std::optional(Span { days.constFirst(), days.constFirst().addDays(days.size()) }));
        QVERIFY(block.withinRow()->isOn());
        // The dates are dimmed through their parent widget, so it is the parent's enabled state
        // that counts.
        QVERIFY(block.startField()->isVisibleTo(&block) && block.startField()->parentWidget()->isEnabled());
        block.setWithin(false);
        QVERIFY(!model.polls().pollDraftWithin());
        QVERIFY(!block.startField()->parentWidget()->isEnabled());
    }

    // Without a window the dates read the application's clock, not the system's.
    void datesWithoutAWindowFollowTheClock()
    {
        const QDateTime then(QDate(2031, 3, 4), QTime(10, 15), QTimeZone::utc());
        // Set before the model and the block are built, so both start from this time.
        m_env.clock->setNow(then);
        CalendarModel model;
        model.polls().startPoll(
            std::nullopt, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        PopulateSlots block(model);
        QCOMPARE(block.startField()->date(), then);
        QCOMPARE(block.endField()->date(), then);
        // Turned on and off again, later: the dates are the clock's new time.
        block.setWithin(true);
        // With a window the field shows the window's start. If it still read the clock here, the
        // checks after switching off would prove little.
        QVERIFY(block.startField()->date() != then);
        m_env.clock->advance(std::chrono::hours(2));
        block.setWithin(false);
        QCOMPARE(block.startField()->date(), then.addSecs(7200));
        QCOMPARE(block.endField()->date(), then.addSecs(7200));
    }

    // A page picked with no times of the draft's own rebuilds it at once; with
    // them, a dismissed question leaves the draft alone.
    void pickPage()
    {
        CalendarModel model;
        AdminPage page;
        page.id = u"p1"_s;
        page.slug = u"intro"_s;
        page.title = u"Intro call"_s;
        page.defaultLength = Length::ofMinutes(30);
        model.polls().startPoll(u"Chat"_s, { Span { berlin(17, 9), berlin(17, 10) } }, {}, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt);
        PopulateSlots block(model);
        block.pick(page, u"s1"_s, std::nullopt);
        // Lets the event loop run so that a question, and any rebuild following from it, has the
        // chance to happen before the draft is checked.
        QTest::qWait(20);
        QVERIFY(model.polls().pollDraftQuick()); // no window to ask in: taken as dismissed
        QCOMPARE(model.polls().pollDraft()->options.size(), 1);

        // Starts over with a draft that has no times, the case where there is nothing to lose and
        // so nothing to ask.
        model.polls().startPoll(
            u"Chat"_s, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        block.pick(page, u"s1"_s, std::nullopt);
        // The rebuild does not have to be done when pick() returns, so this waits for it.
        QTRY_VERIFY(!model.polls().pollDraftQuick());
        QCOMPARE(model.polls().pollDraft()->page, u"intro"_s);
        // The draft keeps its own title instead of taking "Intro call" from the page.
        QCOMPARE(model.polls().pollDraft()->title, u"Chat"_s);
    }

    // ---- The new-poll modal ----

    void newPollModal()
    {
        QList<std::pair<QString, int>> created;
        // Collects each call, so the tests can tell both what was created and how often.
        const auto create = [&created](QString name, int minutes) { created.append({ name, minutes }); };
        NewPollModal modal(u"Poll 3"_s, u"  Team  lunch \n"_s, 45, create);
        QCOMPARE(modal.nameField()->editor()->placeholderText(), u"Poll 3"_s);
        modal.done();
        // Blanks and the line break are trimmed from the ends only; the double space inside the
        // name stays.
        QCOMPARE(created, (QList<std::pair<QString, int>> { { u"Team  lunch"_s, 45 } }));
        // A second press while the modal fades out creates nothing more.
        modal.done();
        QCOMPARE(created.size(), 1);

        NewPollModal blank(u"Poll 3"_s, QString(), 45, create);
        blank.nameField()->setText(u"   "_s);
        auto* length = blank.findChild<EventLength*>();
        QVERIFY(length);
        // Plays a new length chosen in the modal; 90 has to replace the 45 it was opened with.
        Q_EMIT length->saved(90);
        QTest::keyClick(blank.nameField()->editor(), Qt::Key_Return);
        // A name of blanks is passed on as empty. "Poll 3" is a placeholder and is not put in its
        // place.
        QCOMPARE(created.constLast(), (std::pair { QString(), 90 }));
    }
};

TOLVA_TEST_MAIN(TestPollSettings)
#include "tst_PollSettings.moc"
