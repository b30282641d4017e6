#include "GridEditSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "WholeLinesSupport.h"
#include "model/grid/EditStateSection.h"

#include "app/panel/CardTitleField.h"
#include "app/panel/EventCard.h"
#include "app/panel/MenuAtPointer.h"
#include "app/panel/PanelIconButton.h"
#include "app/panel/RepeatBox.h"
#include "app/when/CustomRepeat.h"
#include "app/when/DayField.h"
#include "app/when/PhraseField.h"
#include "app/when/PhraseTextView.h"
#include "app/when/RepeatMenu.h"
#include "app/when/TimeField.h"
#include "app/when/ZoneField.h"
#include "base/TimeText.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MarkGlyphs.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

Selection eventCardSelected(const CalendarEvent& event)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, QRectF(10, 20, 30, 40) };
}

QStringList tips(const QWidget* card)
{
    QStringList found;
    for (const InspectorIconButton* button : card->findChildren<InspectorIconButton*>())
        found.append(button->toolTip());
    return found;
}

} // namespace

class TestInspectorCard : public GridEditSuite {
    Q_OBJECT

private:
    void answerDetail(const QString& id, bool canEdit, const QString& zone = {})
    {
        QByteArray body = u"{\"calendarId\":\"work\",\"eventId\":\"%1\",\"title\":\"%2\",\"description\":\"\","
                          u"\"location\":\"Room 2\",\"free\":false,\"visibility\":\"default\",\"allDay\":false,"
                          u"\"start\":\"2026-12-16T08:00:00Z\",\"end\":\"2026-12-16T09:00:00Z\","
                          u"\"recurrence\":[\"RRULE:FREQ=WEEKLY;BYDAY=WE\"],"
                          u"\"reminders\":{\"useDefault\":true,\"overrides\":[]},\"defaultReminders\":[],"
                          u"\"attendees\":[],\"canEdit\":%3}"_s.arg(id, id.toUpper(), canEdit ? u"true"_s : u"false"_s)
                              .toUtf8();
        if (!zone.isEmpty())
            body.insert(body.size() - 1, u",\"timeZone\":\"%1\""_s.arg(zone).toUtf8());
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s, FakeServer::Reply::json(body));
    }

    /// Keeps a picture of the card in both schemes with the other test pictures.
    void keep(InspectorCard& card, const QString& name)
    {
        for (bool dark : { false, true }) {
            ColorScheme::setDark(&card, dark);
            card.refresh();
            card.adjustSize();
            const QString file = u"card-%1-%2.png"_s.arg(name, dark ? u"dark"_s : u"light"_s);
            QVERIFY2(Artefacts::keep(card.grab().toImage(), file), qPrintable(file));
        }
    }

private Q_SLOTS:
    // Every kind of card shows its own header, title form and rows.
    void kinds()
    {
        CalendarModel model;
        const CalendarEvent mine = timed(u"a"_s, 16, 9);
        const CalendarEvent theirs = timed(u"r"_s, 16, 11, u"ro"_s);
        open(model, { mine, theirs });

        answerDetail(u"a"_s, true);
        model.editState().setSelection(eventCardSelected(mine));
        InspectorCard editable(new InspectorView(model, eventCardSelected(mine)));
        QVERIFY(nettest::pumpUntil([&] { return editable.view().detail().has_value(); }));
        ModelEnvironment::settle();
        QCOMPARE(tips(&editable), (QStringList { u"Delete"_s, u"Close"_s }));
        QVERIFY(editable.section(u"title"_s)->inherits("CardTitleField"));
        QVERIFY(editable.section(u"details"_s));
        QVERIFY(editable.findChild<QAbstractButton*>(u"calendar"_s));
        keep(editable, u"editable"_s);

        answerDetail(u"r"_s, false);
        model.editState().setSelection(eventCardSelected(theirs));
        InspectorCard readOnly(new InspectorView(model, eventCardSelected(theirs)));
        QVERIFY(!readOnly.section(u"repeat"_s));
        QVERIFY(nettest::pumpUntil([&] { return readOnly.view().detail().has_value(); }));
        ModelEnvironment::settle();
        QCOMPARE(tips(&readOnly), QStringList { u"Close"_s });
        // Its title can be selected and copied: Ctrl+C, or the Copy of its menu.
        auto* title = qobject_cast<TolvaSelectableLabel*>(readOnly.section(u"title"_s));
        QVERIFY(title);
        QVERIFY(!title->text().isEmpty());
        QGuiApplication::clipboard()->clear();
        title->selectAll();
        QTest::keyClick(title, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), title->text());
        QVERIFY(readOnly.findChild<RepeatBox*>()->isDisabled());
        QVERIFY(!readOnly.findChild<QAbstractButton*>(u"calendar"_s));
        keep(readOnly, u"read-only"_s);

        const Selection slot { u"slot"_s,
            Selection::Structure { std::nullopt, listingOf(at(17, 9), at(17, 10)), std::nullopt }, {} };
        InspectorCard listing(new InspectorView(model, slot));
        QCOMPARE(tips(&listing), QStringList { u"Close"_s });
        QVERIFY(!listing.section(u"details"_s));
        keep(listing, u"listing"_s);

        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorCard drafted(new InspectorView(model, draft));
        ModelEnvironment::settle();
        QCOMPARE(tips(&drafted), QStringList { u"Close"_s });
        QCOMPARE(drafted.section(u"title"_s)->findChild<PhraseField*>()->placeholder(), u"Create New Event\u2026"_s);
        QVERIFY(drafted.section(u"details"_s));
        keep(drafted, u"draft"_s);
        // The draft's typed title with its recognised words marked.
        drafted.view().setTitle(u"Lunch 12:30 at Cafe Luna"_s);
        ModelEnvironment::settle();
        keep(drafted, u"draft-typed"_s);
    }

    // A held poll slot shows its voters and closes the card on confirming.
    void heldSlot()
    {
        CalendarModel model;
        open(model, {});
        Poll poll;
        poll.id = u"p1"_s;
        poll.title = u"Team lunch"_s;
        Poll::Option option;
        option.optionId = u"o1"_s;
        option.start = at(20, 12);
        option.end = at(20, 13);
        option.yes = { u"ann@example.com"_s, u"bo@example.com"_s };
        option.maybe = QStringList { u"cy@example.com"_s };
        poll.options = { option };
        model.polls().setPolls({ poll });
        CalendarEvent hold = eventOf(u"Team lunch"_s, u"hold:p1"_s, option.start, option.end, false, u"o1"_s);
        hold.hold = true;
        model.setEvents({ hold });
        model.editState().setSelection(eventCardSelected(hold));
        InspectorCard card(new InspectorView(model, eventCardSelected(hold)));
        QVERIFY(card.section(u"held"_s));
        QVERIFY(tips(&card).isEmpty());
        // The slot's day in the locale's words and order, then its times.
        QStringList texts;
        for (const QLabel* label : card.findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY2(texts.contains(u"Sunday, December 20, "_s + timeRange(option.start, option.end)),
            qPrintable(texts.join(u'|')));
        // The voters' marks are glyphs the fonts have, the wave of a maybe too.
        const QList<QLabel*> marks = card.findChildren<QLabel*>(u"voteMark"_s);
        QCOMPARE(marks.size(), 3);
        for (const QLabel* mark : marks)
            QVERIFY2(markglyphs::shows(mark->font(), mark->text().toUcs4().value(0)), qPrintable(mark->text()));
        keep(card, u"held"_s);
        // In either scheme each mark reads on the card (3:1); where its own
        // colour does not (on the white card), it is deepened no further.
        for (const bool dark : { false, true }) {
            ColorScheme::setDark(&card, dark);
            ModelEnvironment::settle();
            const QColor ground = TolvaPalette(dark).card();
            const QList<QLabel*> shown = card.findChildren<QLabel*>(u"voteMark"_s);
            QCOMPARE(shown.size(), 3);
            for (const QLabel* mark : shown) {
                const double ratio = TextInk::contrast(mark->palette().color(QPalette::WindowText), ground);
                QVERIFY2(ratio >= TextInk::needed() && (dark || ratio < 3.2),
                    qPrintable(mark->text() + u' ' + QString::number(ratio)));
            }
        }
        auto* confirm = card.findChild<QAbstractButton*>(u"confirm"_s);
        QVERIFY(confirm && confirm->isEnabled());
        confirm->click();
        QVERIFY(!model.editState().selection());
    }

    // Typing a title rebuilds no row; a time change rebuilds only the rows that show times.
    void rebuildsOnlyChanged()
    {
        CalendarModel model;
        const CalendarEvent mine = timed(u"a"_s, 16, 9);
        open(model, { mine });
        answerDetail(u"a"_s, true);
        model.editState().setSelection(eventCardSelected(mine));
        InspectorCard card(new InspectorView(model, eventCardSelected(mine)));
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail().has_value(); }));
        ModelEnvironment::settle();
        // A kept section is the same widget; a rebuilt one is deleted and
        // another stands in its place.
        const QPointer<QWidget> title = card.section(u"title"_s);
        const QPointer<QWidget> when = card.section(u"when"_s);
        const QPointer<QWidget> calendar = card.section(u"calendar"_s);
        QVERIFY(title && when && calendar);
        card.view().setTitle(u"Typed"_s);
        ModelEnvironment::settle();
        QCOMPARE(card.section(u"title"_s), title.data());
        QCOMPARE(card.section(u"when"_s), when.data());
        card.view().setStart(at(16, 14));
        ModelEnvironment::settle();
        QVERIFY(!when || card.section(u"when"_s) != when.data());
        QVERIFY(card.section(u"when"_s));
        QCOMPARE(card.section(u"title"_s), title.data());
        QCOMPARE(card.section(u"calendar"_s), calendar.data());
    }

    // The calendar row names the event's calendar on its drop-down: a name
    // that fits shows whole, a longer one is cut inside the card with the
    // chevron still after it.
    void calendarRowNamesTheCalendar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a short name") << u"Work"_s << true;
        QTest::newRow("a longer name") << u"Team planning"_s << true;
        QTest::newRow("a name wider than the card")
            << u"Quarterly reviews, hiring loops and every offsite of the whole company"_s << false;
    }
    void calendarRowNamesTheCalendar()
    {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        CalendarModel model;
        const CalendarEvent mine = timed(u"a"_s, 16, 9);
        open(model, { mine });
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, true, u"#111111"_s, name),
            calendarOf(u"home"_s, u"writer"_s, false, u"#222222"_s, u"Home"_s) });
        answerDetail(u"a"_s, true);
        model.editState().setSelection(eventCardSelected(mine));
        InspectorCard card(new InspectorView(model, eventCardSelected(mine)));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail().has_value(); }));
        ModelEnvironment::settle();
        auto* button = card.findChild<TolvaDropdown*>(u"calendar"_s);
        QVERIFY(button);
        const TolvaLabel* text = button->face()->textLabel();
        QCOMPARE(text->text(), name);
        const double natural = QFontMetricsF(text->font()).horizontalAdvance(name);
        QCOMPARE(text->width() >= std::ceil(natural), whole);
        QVERIFY(text->width() > 0);
        // The chevron follows the text at least 4 points on, inside the card's padding.
        const QRectF chevron = button->face()->chevronRect();
        const QRect label(text->mapTo(button->face(), QPoint(0, 0)), text->size());
        QVERIFY(chevron.left() >= label.right() + 4);
        const QRect onCard(button->mapTo(&card, QPoint(0, 0)), button->size());
        QVERIFY(onCard.right() <= card.QWidget::width() - 14);
        keep(card, whole ? u"calendar-row"_s : u"calendar-row-cut"_s);

        // A card that may not move the event names its calendar as plain
        // text on one line, as whole as the card's width lets it.
        const CalendarEvent theirs = timed(u"r"_s, 16, 11, u"ro"_s);
        model.calendars().setCalendarInfos({ calendarOf(u"ro"_s, u"reader"_s, false, u"#333333"_s, name) });
        model.setEvents({ mine, theirs });
        answerDetail(u"r"_s, false);
        model.editState().setSelection(eventCardSelected(theirs));
        InspectorCard readOnly(new InspectorView(model, eventCardSelected(theirs)));
        readOnly.show();
        QVERIFY(QTest::qWaitForWindowExposed(&readOnly));
        QVERIFY(nettest::pumpUntil([&] { return readOnly.view().detail().has_value(); }));
        ModelEnvironment::settle();
        QVERIFY(!readOnly.findChild<TolvaDropdown*>(u"calendar"_s));
        auto* plain = readOnly.findChild<TolvaLabel*>(u"calendarName"_s);
        QVERIFY(plain);
        QCOMPARE(plain->text(), name);
        const QFontMetricsF plainMetrics(plain->font());
        QCOMPARE(plain->height(), int(std::ceil(plainMetrics.height())));
        QCOMPARE(plain->width() >= std::ceil(plainMetrics.horizontalAdvance(name)), whole);
        QVERIFY(plain->width() > 0);
        const QRect plainOnCard(plain->mapTo(&readOnly, QPoint(0, 0)), plain->size());
        QVERIFY(plainOnCard.right() <= readOnly.QWidget::width() - 14);
    }

    // The editable title sits in the card's field box, whose fill is the
    // focused one while the text has the focus; it wraps from one line to
    // four as it grows, Return saves without breaking the line, and so does
    // leaving the field.
    void titleFieldBoxAndLines()
    {
        CalendarModel model;
        const CalendarEvent mine = timed(u"a"_s, 16, 9);
        open(model, { mine });
        answerDetail(u"a"_s, true);
        model.editState().setSelection(eventCardSelected(mine));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* card = new InspectorCard(new InspectorView(model, eventCardSelected(mine)));
        layout->addWidget(card);
        auto* elsewhere = new QLineEdit(&window);
        layout->addWidget(elsewhere);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(nettest::pumpUntil([&] { return card->view().detail().has_value(); }));
        ModelEnvironment::settle();
        auto* field = qobject_cast<CardTitleField*>(card->section(u"title"_s));
        QVERIFY(field);
        QPlainTextEdit* editor = field->editor();
        QCOMPARE(editor->toPlainText(), u"A"_s);
        QCOMPARE(field->shownLines(), 1);
        QCOMPARE(field->height(), CardTitleField::minHeight);
        const TolvaPalette palette = TolvaPalette::of(field);
        const auto fill = [field] { return field->grab().toImage().pixelColor(4, field->height() / 2); };
        QCOMPARE(fill(), palette.chip());

        editor->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->focused());
        QCOMPARE(fill(), palette.chipFocused());
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, u" and a much longer title that wraps"_s);
        QCOMPARE(card->view().title(), u"A and a much longer title that wraps"_s);
        QVERIFY(field->shownLines() >= 2);
        const int twoLines = field->height();
        QVERIFY(twoLines > CardTitleField::minHeight);
        QTest::keyClicks(editor, u" onto a third line, a fourth line and then a fifth line and more"_s);
        QCOMPARE(field->shownLines(), CardTitleField::maxLines);
        const int fourLines = field->height();
        QVERIFY(fourLines > twoLines);
        QTest::keyClicks(editor, u" beyond what the field shows"_s);
        QCOMPARE(field->height(), fourLines);
        QVERIFY(card->height() >= fourLines);
        // Scrolled past four lines, the text shows four whole lines.
        wholelines::verifyShown(editor);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editor->height() % QFontMetrics(editor->font()).lineSpacing(), 0);
        // Another window taking over, or a context menu, ends no edit.
        for (const Qt::FocusReason reason : { Qt::ActiveWindowFocusReason, Qt::PopupFocusReason }) {
            QFocusEvent away(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(editor, &away);
            QVERIFY(field->focused());
        }

        // Return saves and never breaks the line.
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->toPlainText().contains(u'\n'));
        QVERIFY(nettest::pumpUntil(
            [&] { return !model.editQueue().queuedEdits().isEmpty() || !sent(u"PATCH"_s).isEmpty(); }));
        QVERIFY(field->focused());

        // Leaving the field takes the box back to its plain fill.
        elsewhere->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!field->focused());
        QCOMPARE(fill(), palette.chip());

        // A field built anew for a long title (the other scheme builds every
        // section again) lays it out at its own width: four lines, not one.
        const QPointer<CardTitleField> before = field;
        ColorScheme::setDark(&window, true);
        QTRY_VERIFY(!before);
        auto* rebuilt = qobject_cast<CardTitleField*>(card->section(u"title"_s));
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->text(), card->view().title());
        QTRY_COMPARE(rebuilt->shownLines(), CardTitleField::maxLines);
        QTRY_COMPARE(rebuilt->height(), fourLines);
    }

    // A title longer than four lines, scrolled to its end as it is typed,
    // is painted as four whole lines where the lines of its start stand:
    // above the first, the box's own fill (no slice of the line scrolled
    // away: its descenders' feet), and the last whole.
    void scrolledTitlePaintsWholeLines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("docked card") << 260 << false;
        QTest::newRow("docked card, dark") << 260 << true;
        QTest::newRow("floating card") << 244 << false;
        QTest::newRow("wide card") << 330 << false;
    }
    void scrolledTitlePaintsWholeLines()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QWidget window;
        ColorScheme::setDark(&window, dark);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* field = new CardTitleField(QString());
        layout->addWidget(field);
        layout->addStretch(1);
        window.resize(width, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit* editor = field->editor();
        editor->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->focused());
        // The caret blinks; it is not what is looked at.
        editor->setCursorWidth(0);
        // Descenders on every line: a slice of a line shows as their feet.
        for (int i = 0; i < 40; ++i)
            QTest::keyClicks(editor, u"jpgy "_s);
        QCOMPARE(field->shownLines(), CardTitleField::maxLines);
        QVERIFY(editor->verticalScrollBar()->value() > 0);

        // How strongly each row of the field is inked across the editor's
        // width, against the box's fill above the text.
        const QPoint at = editor->mapTo(field, QPoint(0, 0));
        const auto rows = [&] {
            const QImage image = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QColor ground = image.pixelColor(at.x() + editor->width() / 2, at.y() - 3);
            QList<int> inked;
            for (int y = 0; y < image.height(); ++y) {
                int most = 0;
                for (int x = at.x(); x < at.x() + editor->width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    most = std::max({ most, std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                        std::abs(c.blue() - ground.blue()) });
                }
                inked.append(most > 60 ? 1 : 0);
            }
            return inked;
        };
        const QList<int> scrolled = rows();
        for (int y = at.y() - 2; y < at.y() + 1; ++y)
            QVERIFY2(!scrolled[y], qPrintable(u"ink in row %1, the editor's top at %2"_s.arg(y).arg(at.y())));
        const int line = QFontMetrics(editor->font()).lineSpacing();
        for (int l = 0; l < CardTitleField::maxLines; ++l)
            QVERIFY2(std::count(scrolled.begin() + at.y() + l * line, scrolled.begin() + at.y() + (l + 1) * line, 1),
                qPrintable(u"line %1 is blank"_s.arg(l)));
        // Back at its start, the text's first four lines stand in the same rows.
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(editor->verticalScrollBar()->value(), 0);
        QCOMPARE(rows(), scrolled);
    }

    // The draft's title is a phrase field: typing reads it, its words are
    // marked, Return with a blank read title makes nothing, Escape drops the draft.
    void draftTitleField()
    {
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* card = new InspectorCard(new InspectorView(model, draft));
        layout->addWidget(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* field = card->findChild<PhraseField*>();
        QVERIFY(field);
        // The field takes the focus by itself.
        QVERIFY(nettest::pumpUntil([&] { return field->view()->hasFocus(); }));
        QTest::keyClicks(field->view(), u"12:30"_s);
        ModelEnvironment::settle();
        QCOMPARE(card->view().title(), u"12:30"_s);
        QCOMPARE(card->view().start(), at(18, 12, 30));
        QCOMPARE(field->view()->marks(), card->view().marks());
        QVERIFY(!field->view()->marks().isEmpty());
        QTest::keyClick(field->view(), Qt::Key_Return);
        QVERIFY(model.editState().selection());
        // The view's title reaches the field; the field is not rebuilt for it.
        const QPointer<QWidget> titleSection = card->section(u"title"_s);
        QVERIFY(titleSection);
        card->view().setTitle(u"Lunch 12:30"_s);
        ModelEnvironment::settle();
        QCOMPARE(field->text(), u"Lunch 12:30"_s);
        QCOMPARE(card->section(u"title"_s), titleSection.data());
        QTest::keyClick(field->view(), Qt::Key_Escape);
        QVERIFY(!model.editState().selection());
    }

    // The repeat box opens the repeat menu: presets, then the custom form.
    void repeatMenu()
    {
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorCard card(new InspectorView(model, draft));
        ModelEnvironment::settle();
        RepeatMenu* menu = card.section(u"repeat"_s)->findChild<RepeatBox*>()->menu();
        QVERIFY(menu && menu->isEnabled());
        QStringList texts;
        for (QAction* action : menu->buildMenu()->actions())
            if (!action->isSeparator())
                texts.append(action->text());
        QCOMPARE(texts.first(), u"Does not repeat"_s);
        QCOMPARE(texts.last(), u"Custom\u2026"_s);
        for (QAction* action : menu->buildMenu()->actions())
            if (action->text() == u"Daily"_s)
                action->trigger();
        ModelEnvironment::settle();
        QCOMPARE(card.view().draftRule(), std::optional(RepeatRule::daily()));
        // The box was built again for the new rule: its menu opens the custom form.
        menu = card.section(u"repeat"_s)->findChild<RepeatBox*>()->menu();
        menu->openCustom();
        QVERIFY(menu->customForm());
        menu->customForm()->intervalField()->setText(u"3"_s);
        menu->customForm()->done();
        ModelEnvironment::settle();
        QVERIFY(card.view().draftRule());
        QCOMPARE(card.view().draftRule()->interval, 3);
        QCOMPARE(card.view().draftRule()->freq, RepeatRule::Freq::daily);
    }

    // The menu at the pointer: shown entries, a separator, "Hidden", the hidden ones.
    void menuSections_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("texts");
        QTest::addRow("both") << QStringList { u"C"_s, u"D"_s } << QStringList { u"A"_s, u"B"_s }
                              << QStringList { u"C"_s, u"D"_s, u"-"_s, u"Hidden"_s, u"A"_s, u"B"_s };
        QTest::addRow("only hidden") << QStringList {} << QStringList { u"A"_s }
                                     << QStringList { u"-"_s, u"Hidden"_s, u"A"_s };
        QTest::addRow("none hidden") << QStringList { u"C"_s } << QStringList {} << QStringList { u"C"_s };
    }
    void menuSections()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, texts);
        int chosen = 0;
        const auto entries = [&](const QStringList& titles) {
            QList<MenuAtPointer::Entry> list;
            for (const QString& title : titles)
                list.append({ title, title == u"C"_s, [&chosen] { ++chosen; } });
            return list;
        };
        QMenu* menu = MenuAtPointer::build(entries(shown), entries(hidden));
        QStringList found;
        for (QAction* action : menu->actions())
            found.append(action->isSeparator() && action->text().isEmpty() ? u"-"_s : action->text());
        QCOMPARE(found, texts);
        for (QAction* action : menu->actions())
            if (action->text() == u"C"_s) {
                QVERIFY(action->isChecked());
                action->trigger();
            }
        QCOMPARE(chosen, shown.contains(u"C"_s) ? 1 : 0);
        delete menu;
    }

    // The sentence of the repeat box.
    void repeatLine_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addRow("none") << QString() << u"Does not repeat"_s << QString();
        QTest::addRow("weekly") << u"RRULE:FREQ=WEEKLY;BYDAY=WE"_s << u"Weekly"_s << QString();
        QTest::addRow("every 3 weeks, 5 times")
            << u"RRULE:FREQ=WEEKLY;INTERVAL=3;COUNT=5;BYDAY=WE"_s << u"Every 3 weeks"_s << u"5 times"_s;
        QTest::addRow("until wins") << u"RRULE:FREQ=WEEKLY;UNTIL=20270305T000000Z;BYDAY=WE"_s << u"Weekly"_s
                                    << u"until Mar 5, 2027"_s;
    }
    void repeatLine()
    {
        QFETCH(QString, rule);
        QFETCH(QString, main);
        QFETCH(QString, second);
        const std::optional<RepeatRule> read = rule.isEmpty() ? std::nullopt : RepeatRule::fromLine(rule);
        const auto [first, next] = RepeatBox::line(read, at(16, 9));
        QCOMPARE(first, main);
        QCOMPARE(next, second);
    }

    // Chips keep the order days were switched on; the last day comes back as the event's own.
    // A screen reader tells the when fields apart by their names: the start
    // and the end of an event are never both read as "Time".
    void whenFieldNames_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("within a day") << timed(u"a"_s, 16, 9) << QStringList { u"Day"_s }
                                      << QStringList { u"Start time"_s, u"End time"_s };
        QTest::newRow("across days") << eventOf(u"A"_s, u"work"_s, at(16, 22), at(17, 2), false, u"a"_s)
                                     << QStringList { u"Start day"_s, u"End day"_s }
                                     << QStringList { u"Start time"_s, u"End time"_s };
        CalendarEvent allDay = eventOf(u"A"_s, u"work"_s, at(16, 0), at(18, 0), false, u"a"_s);
        allDay.allDay = true;
        allDay.startDate = u"2026-12-16"_s;
        allDay.endDate = u"2026-12-18"_s;
        QTest::newRow("all day") << allDay << QStringList { u"Start day"_s, u"End day"_s } << QStringList {};
    }

    void whenFieldNames()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(QStringList, days);
        QFETCH(QStringList, times);
        CalendarModel model;
        open(model, { event });
        answerDetail(u"a"_s, true);
        model.editState().setSelection(eventCardSelected(event));
        InspectorCard card(new InspectorView(model, eventCardSelected(event)));
        ModelEnvironment::settle();
        QWidget* when = card.section(u"when"_s);
        QVERIFY(when);
        QStringList dayNames;
        for (const DayField* field : when->findChildren<DayField*>())
            dayNames.append(field->accessibleName());
        QStringList timeNames;
        for (const TimeField* field : when->findChildren<TimeField*>())
            timeNames.append(field->accessibleName());
        QCOMPARE(dayNames, days);
        QCOMPARE(timeNames, times);
    }

    // The month grid of every day field shades the event's days, from its
    // start to the last second before its end; an all-day event's from its
    // first to its last day.
    void whenDaySpans_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        const CalendarEvent hour = timed(u"a"_s, 16, 9);
        QTest::newRow("within a day") << hour << at(16, 9) << at(16, 10).addSecs(-1);
        // Monday to Wednesday midnight: the shaded days end on Tuesday.
        QTest::newRow("over days to midnight")
            << eventOf(u"A"_s, u"work"_s, at(14, 10), at(16, 0), false, u"a"_s) << at(14, 10) << at(16, 0).addSecs(-1);
        QTest::newRow("over days") << eventOf(u"A"_s, u"work"_s, at(14, 22), at(17, 2), false, u"a"_s) << at(14, 22)
                                   << at(17, 2).addSecs(-1);
        QTest::newRow("no length") << eventOf(u"A"_s, u"work"_s, at(16, 9), at(16, 9), false, u"a"_s) << at(16, 9)
                                   << at(16, 9);
        CalendarEvent allDay = eventOf(u"A"_s, u"work"_s, at(16, 0), at(19, 0), false, u"a"_s);
        allDay.allDay = true;
        allDay.startDate = u"2026-12-16"_s;
        allDay.endDate = u"2026-12-19"_s;
        QTest::newRow("three whole days") << allDay << at(16, 0) << at(18, 0);
    }

    void whenDaySpans()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        CalendarModel model;
        open(model, { event });
        answerDetail(u"a"_s, true);
        model.editState().setSelection(eventCardSelected(event));
        InspectorCard card(new InspectorView(model, eventCardSelected(event)));
        ModelEnvironment::settle();
        const QList<DayField*> fields = card.section(u"when"_s)->findChildren<DayField*>();
        QVERIFY(!fields.isEmpty());
        for (const DayField* field : fields) {
            QCOMPARE(field->days().first, first);
            QCOMPARE(field->days().second, last);
        }
    }

    // A card that may not be edited writes its times as text, in the
    // device's zone: one whole day in full, several days and a stretch over
    // midnight with abbreviated dates, a day's times under its full date. A
    // timed card names its zone below, quieter than the times.
    void readOnlyWhen_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QLocale>("locale");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const auto allDay = [](int first, int end) {
            CalendarEvent event = eventOf(u"A"_s, u"ro"_s, at(first, 0), at(end, 0), false, u"r"_s);
            event.allDay = true;
            event.startDate = u"2026-12-%1"_s.arg(first);
            event.endDate = u"2026-12-%1"_s.arg(end);
            return event;
        };
        QTest::newRow("one whole day") << allDay(16, 17) << u"Wednesday, December 16, 2026"_s << QString() << english;
        QTest::newRow("three whole days")
            << allDay(16, 19) << u"Dec 16, 2026 \u2013 Dec 18, 2026"_s << QString() << english;
        // The C locale's dates are the same English ones, not a mix of forms.
        QTest::newRow("one whole day, C locale")
            << allDay(16, 17) << u"Wednesday, December 16, 2026"_s << QString() << QLocale::c();
        QTest::newRow("three whole days, C locale")
            << allDay(16, 19) << u"Dec 16, 2026 \u2013 Dec 18, 2026"_s << QString() << QLocale::c();
        QTest::newRow("over midnight") << eventOf(u"A"_s, u"ro"_s, at(16, 22), at(17, 1, 30), false, u"r"_s)
                                       << u"Dec 16, 2026, 10:00\u202fPM \u2013 Dec 17, 2026, 1:30\u202fAM"_s
                                       << QString() << english;
        QTest::newRow("within a day") << timed(u"r"_s, 16, 11, u"ro"_s) << u"Wednesday, December 16, 2026"_s
                                      << timeRange(at(16, 11), at(16, 12)) << english;
    }

    void readOnlyWhen()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QLocale, locale);
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        CalendarModel model;
        open(model, { event });
        answerDetail(u"r"_s, false);
        model.editState().setSelection(eventCardSelected(event));
        InspectorCard card(new InspectorView(model, eventCardSelected(event)));
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail().has_value(); }));
        ModelEnvironment::settle();
        QWidget* when = card.section(u"when"_s);
        QVERIFY(when);
        QVERIFY(when->findChildren<DayField*>().isEmpty());
        QCOMPARE(when->findChild<QLabel*>(u"readOnlyWhen"_s)->text(), first);
        auto* times = when->findChild<QLabel*>(u"readOnlyTimes"_s);
        QCOMPARE(times ? times->text() : QString(), second);
        auto* zone = when->findChild<QLabel*>(u"zoneName"_s);
        QCOMPARE(zone != nullptr, !event.allDay);
        if (zone) {
            QCOMPARE(zone->text(), ZoneField::name(card.view().zone()));
            QVERIFY2(zone->styleSheet().contains(TolvaPalette::of(&card).placeholder().name(QColor::HexArgb)),
                qPrintable(zone->styleSheet()));
        }
    }

    // A time picked from the start's list is taken as the instant it is: on a
    // day whose clock goes back, the hour that comes twice can be picked
    // either time.
    void startPickOnAFallBackDay_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("start"); // the event's start, midnight in its zone
        QTest::addColumn<QDateTime>("picked"); // one of a twice-shown time
        QTest::addColumn<int>("twin"); // rows to the other of the two
        const QTimeZone berlin("Europe/Berlin");
        const QTimeZone newYork("America/New_York");
        const QDateTime berlinDay(QDate(2026, 10, 25), QTime(0, 0), berlin);
        const QDateTime newYorkDay(QDate(2026, 11, 1), QTime(0, 0), newYork);
        // 03:00 summer time goes back to 02:00: 02:30 comes in summer, then in winter time.
        QTest::newRow("Berlin, first 02:30")
            << u"Europe/Berlin"_s << berlinDay << QDateTime(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc()) << 4;
        QTest::newRow("Berlin, second 02:30")
            << u"Europe/Berlin"_s << berlinDay << QDateTime(QDate(2026, 10, 25), QTime(1, 30), QTimeZone::utc()) << -4;
        // 02:00 summer time goes back to 01:00: 01:30 comes twice.
        QTest::newRow("New York, first 01:30") << u"America/New_York"_s << newYorkDay
                                               << QDateTime(QDate(2026, 11, 1), QTime(5, 30), QTimeZone::utc()) << 4;
        QTest::newRow("New York, second 01:30") << u"America/New_York"_s << newYorkDay
                                                << QDateTime(QDate(2026, 11, 1), QTime(6, 30), QTimeZone::utc()) << -4;
    }

    void startPickOnAFallBackDay()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, picked);
        QFETCH(int, twin);
        const CalendarEvent event = eventOf(u"A"_s, u"work"_s, start, start.addSecs(1800), false, u"a"_s);
        CalendarModel model;
        open(model, { event });
        answerDetail(u"a"_s, true, zone);
        model.editState().setSelection(eventCardSelected(event));
        InspectorCard card(new InspectorView(model, eventCardSelected(event)));
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail().has_value(); }));
        ModelEnvironment::settle();
        QCOMPARE(card.view().zone().id(), zone.toUtf8());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        TimeField* field = nullptr;
        for (TimeField* each : card.section(u"when"_s)->findChildren<TimeField*>())
            if (each->accessibleName() == u"Start time"_s)
                field = each;
        QVERIFY(field);
        field->editor()->setFocus();
        QTRY_VERIFY(field->open());
        auto* list = qobject_cast<TimeList*>(field->anchor()->content());
        QVERIFY(list);
        const qsizetype row = list->options().indexOf(picked);
        QVERIFY(row > 0);
        // The list shows the same clock time an hour apart.
        const QTimeZone here(zone.toUtf8());
        QCOMPARE(list->options().at(row + twin).toTimeZone(here).time(), picked.toTimeZone(here).time());
        list->verticalScrollBar()->setValue(int(row) * DropRowList::rowHeight);
        QVERIFY(list->viewport()->rect().contains(QPoint(20, list->rowTop(row) + 5)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->rowTop(row) + 5));
        QCOMPARE(card.view().start(), picked);
        QCOMPARE(card.view().end(), picked.addSecs(1800));
    }

    void chips()
    {
        RepeatRule rule = *RepeatRule::fromLine(u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s);
        rule = RepeatBox::toggled(rule, 5, at(16, 9));
        rule = RepeatBox::toggled(rule, 2, at(16, 9));
        QCOMPARE(rule.byDay, (QStringList { u"MO"_s, u"FR"_s, u"TU"_s }));
        RepeatRule single = *RepeatRule::fromLine(u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s);
        single = RepeatBox::toggled(single, 1, at(16, 9));
        QCOMPARE(single.byDay, QStringList { u"WE"_s });
    }
};

TOLVA_TEST_MAIN(TestInspectorCard)
#include "tst_EventCard.moc"
