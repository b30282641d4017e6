// The owner's booking form.
#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/grid/EditStateSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/panel/BookingView.h"
#include "app/panel/CardRow.h"
#include "app/panel/PlainTextButton.h"
#include "base/TimeText.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/settings/SESelect.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The month is fixed, so callers vary only day and hour. The 17th of this month is a Thursday,
// which inks() spells out in its expected date text.
QDateTime bookingViewAt(int day, int hour)
{
    return ModelEnvironment::local(2026, 12, day, hour);
}

// A booking made from an event, with a one-hour slot already chosen on the 17th from 9 to 10. The
// event part starts without a name, address, notes or location, so a form built on it cannot be
// confirmed yet. Tests reset `from` to get a booking made from a page and reset `chosen` to get
// one without a slot; each call returns a fresh value to change.
OwnBooking eventBooking()
{
    OwnBooking booking;
    booking.structureId = u"s1"_s;
    booking.page.title = u"Intro call"_s;
    booking.chosen = Span { bookingViewAt(17, 9), bookingViewAt(17, 10) };
    booking.from = FromEvent { EventRef { u"c1"_s, u"e1"_s }, u"Standup"_s };
    return booking;
}

} // namespace

// Tests of the form put an OwnBooking into a model of their own, build a BookingView on it and
// read the child widgets. When a test replaces the booking under an existing form, it calls
// ModelEnvironment::settle() before looking at the form again, because the form catches up later
// and not inside setOwnBooking(). Visibility is asked with isVisibleTo(&form), since most tests
// never show the form and isVisible() would be false for its children whatever their own state.
class TestBookingView : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    void confirming_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("complete") << u"Ada"_s << u"ada@example.com"_s << false << true;
        // Each rejected row spoils one thing in the complete row, so a failure points at a single
        // condition.
        QTest::newRow("no dot") << u"Ada"_s << u"ada@example"_s << false << false;
        QTest::newRow("no at") << u"Ada"_s << u"ada.example.com"_s << false << false;
        // Together with "no dot" this pins how loose the address check is: "ada@example" fails for
        // want of a dot, while "a.da@example" passes although its dot comes before the at sign.
        // Both characters must be there, in either order.
        QTest::newRow("dot before at") << u"Ada"_s << u"a.da@example"_s << false << true;
        // The address is judged without its surrounding spaces, so a pasted address with blanks
        // does not block the button.
        QTest::newRow("spaces around the address") << u"Ada"_s << u"  ada@example.com "_s << false << true;
        // A name made of blanks and a tab counts as no name at all.
        QTest::newRow("name of spaces") << u" \t "_s << u"ada@example.com"_s << false << false;
        // The same input as the complete row: the sending flag alone has to turn confirming off,
        // so one booking cannot be confirmed again while it is under way.
        QTest::newRow("sending") << u"Ada"_s << u"ada@example.com"_s << true << false;
    }
    void confirming()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(bool, sending);
        QFETCH(bool, enabled);
        QCOMPARE(BookingView::canConfirm(name, email, sending), enabled);
    }

    // An in-person place reads as its details when it has them and as "In person" otherwise; a
    // custom one without a usable name reads "Location".
    void placeNames()
    {
        AdminPage::BookTo place;
        place.kind = u"in-person"_s;
        QCOMPARE(BookingView::placeName(place), u"In person"_s);
        place.details = u"Main St 1"_s;
        QCOMPARE(BookingView::placeName(place), u"Main St 1"_s);
        // Starting over drops "Main St 1", so the custom case below cannot borrow the details of
        // the in-person one.
        place = {};
        place.kind = u"custom"_s;
        place.name = u""_s;
        QCOMPARE(BookingView::placeName(place), u"Location"_s);
        // The static function receives the place and no model, so it has nothing to look a
        // resource up in and gives the same text as for no place. The form does that lookup
        // itself, as resourcePlaceAndGrowingNotes() shows.
        place.kind = u"resource"_s;
        QCOMPARE(BookingView::placeName(place), u"Google Meet"_s);
        QCOMPARE(BookingView::placeName(std::nullopt), u"Google Meet"_s);
    }

    // The form in the design system's controls: each field an editor in the
    // field chrome, the two buttons sharing the row at full height, the
    // right one filled in the accent.
    void formInDesignControls()
    {
        CalendarModel model;
        model.editState().setOwnBooking(eventBooking());
        BookingView form(model);
        for (QLineEdit* field : { form.nameField(), form.emailField(), form.phoneField(), form.locationField() }) {
            // The accessor's type is only QLineEdit, so the cast is what proves the control: it
            // gives null for a plain line edit, and the check fails.
            QVERIFY(qobject_cast<TolvaLineEdit*>(field));
            // The box has to be the direct parent; a further widget between field and box would
            // fail here.
            QVERIFY(qobject_cast<TolvaFieldBox*>(field->parentWidget()));
        }
        QCOMPARE(form.nameField()->placeholderText(), u"Name"_s);
        QCOMPARE(form.leftButton()->buttonStyle(), (TolvaButtonStyle { TolvaButtonKind::secondary, false, true }));
        QCOMPARE(form.confirmButton()->buttonStyle(), (TolvaButtonStyle { TolvaButtonKind::primary, false, true }));
        form.resize(320, form.sizeHint().height());
        form.show();
        // The button widths mean something only after the layout has run, which showing the form
        // brings about.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.leftButton()->width(), form.confirmButton()->width());
        // The search goes through the whole subtree and also matches subclasses, so no stock push
        // button may be left at any depth.
        QVERIFY(form.findChildren<QPushButton*>().isEmpty());
    }

    // The event's details fill only what the user has not typed, also when
    // they arrive later; the typed name goes to the booking trimmed.
    void fillsOnlyEmptyFields()
    {
        CalendarModel model;
        model.editState().setOwnBooking(eventBooking());
        BookingView form(model);
        QVERIFY(form.confirmButton()->isVisibleTo(&form));
        // The slot makes the button visible, but name and address are still empty, so it stays
        // disabled.
        QVERIFY(!form.confirmButton()->isEnabled());
        QCOMPARE(form.leftButton()->text(), u"Cancel"_s);

        form.nameField()->setText(u"  Grace \t"_s);
        // Checked without settling: typing reaches the model at once. Only the model's copy is
        // trimmed; the field keeps the spaces, as the later comparison shows, so the cursor's text
        // is not rewritten under the user.
        QCOMPARE(model.editState().ownBooking()->who, u"Grace"_s);

        // Copied after the typing, so it already holds "Grace". setOwnBooking() is given a whole
        // booking, and a copy taken earlier would put one without the typed name into the model.
        OwnBooking read = *model.editState().ownBooking();
        read.from->name = u"Ada"_s;
        read.from->email = u"ada@example.com"_s;
        read.from->notes = u"Agenda"_s;
        read.from->location = u"Room 4"_s;
        model.editState().setOwnBooking(read);
        ModelEnvironment::settle();
        // The event now offers "Ada", but the field was not empty, so it keeps even its odd
        // spacing.
        QCOMPARE(form.nameField()->text(), u"  Grace \t"_s);
        QCOMPARE(form.emailField()->text(), u"ada@example.com"_s);
        QCOMPARE(form.notesField()->toPlainText(), u"Agenda"_s);
        QCOMPARE(form.locationField()->text(), u"Room 4"_s);
        QCOMPARE(form.phoneField()->text(), QString());
        // A typed name and an address filled in from the event are enough together.
        QVERIFY(form.confirmButton()->isEnabled());

        // Cancel ends the booking.
        form.leftButton()->click();
        QVERIFY(!model.editState().ownBooking());
    }

    // A page whose place is a resource shows the resource's dot and where it
    // is; one whose resource is unknown reads "Resource". The notes grow
    // from one line to four.
    void resourcePlaceAndGrowingNotes()
    {
        CalendarModel model;
        model.workspaces().replace(
            workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room 1"_s) }, u"Harbour Street 4"_s));
        OwnBooking booking = eventBooking();
        // Without an event the place comes from the page and is shown as a label; a booking from
        // an event has a location field instead.
        booking.from.reset();
        AdminPage::BookTo place;
        place.kind = u"resource"_s;
        place.resourceId = u"r1"_s;
        booking.page.bookTo = place;
        model.editState().setOwnBooking(booking);
        BookingView form(model);
        // The pointer is used again after the booking changes, so the form must update this label
        // and not replace it.
        auto* shown = form.findChild<QLabel*>(u"place"_s);
        QCOMPARE(shown->text(), model.workspaces().locationText(*model.workspaces().resource(u"r1"_s)));
        // Keeps the comparison above from passing on the fallback text.
        QVERIFY(shown->text() != u"Google Meet"_s);
        QVERIFY(form.findChild<QLabel*>(u"placeDot"_s)->isVisibleTo(&form));
        // No resource of the workspace has this id, so the lookup finds nothing.
        place.resourceId = u"gone"_s;
        booking.page.bookTo = place;
        model.editState().setOwnBooking(booking);
        ModelEnvironment::settle();
        QCOMPARE(shown->text(), u"Resource"_s);

        QPlainTextEdit* notes = form.notesField();
        // The field sets its own height as its text changes, so the heights can be read without
        // showing the form.
        const int one = notes->height();
        notes->setPlainText(u"a\nb\nc"_s);
        QVERIFY(notes->height() > one);
        const int three = notes->height();
        // Six lines are taller than three but already over the limit of four, so this height is
        // the cap. Eight lines below must give the same height.
        notes->setPlainText(u"a\nb\nc\nd\ne\nf"_s);
        QVERIFY(notes->height() > three);
        const int four = notes->height();
        notes->setPlainText(u"a\nb\nc\nd\ne\nf\ng\nh"_s);
        QCOMPARE(notes->height(), four);
    }

    // A place of the user's own naming shows its name, or "Location", and
    // under it its details in the secondary ink; other places have no
    // details line.
    void customPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("shown");
        // An empty value here means that the details line must be hidden.
        QTest::addColumn<QString>("under");
        QTest::newRow("name and details")
            << u"custom"_s << u"Studio"_s << u"Back door, 2nd floor"_s << u"Studio"_s << u"Back door, 2nd floor"_s;
        QTest::newRow("details without a name")
            << u"custom"_s << QString() << u"Back door"_s << u"Location"_s << u"Back door"_s;
        QTest::newRow("name alone") << u"custom"_s << u"Studio"_s << QString() << u"Studio"_s << QString();
        // The details already serve as the main text, so they are not repeated underneath.
        QTest::newRow("in person") << u"in-person"_s << QString() << u"Main St 1"_s << u"Main St 1"_s << QString();
    }
    void customPlace()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, details);
        QFETCH(QString, shown);
        QFETCH(QString, under);
        CalendarModel model;
        OwnBooking booking = eventBooking();
        booking.from.reset();
        AdminPage::BookTo place;
        place.kind = kind;
        // Rows without a name or details leave the member as it was constructed instead of
        // assigning an empty text.
        if (!name.isEmpty())
            place.name = name;
        if (!details.isEmpty())
            place.details = details;
        booking.page.bookTo = place;
        model.editState().setOwnBooking(booking);
        BookingView form(model);
        QCOMPARE(form.findChild<QLabel*>(u"place"_s)->text(), shown);
        auto* line = form.findChild<QLabel*>(u"placeDetails"_s);
        // The label must exist in every row, also where it is not shown: it is hidden, not left
        // out.
        QVERIFY(line);
        QCOMPARE(line->isVisibleTo(&form), !under.isEmpty());
        if (!under.isEmpty()) {
            QCOMPARE(line->text(), under);
            QCOMPARE(line->palette().color(QPalette::WindowText), TolvaPalette::of(&form).caption());
        }
        // A booking made from an event types its place instead.
        booking.from = eventBooking().from;
        model.editState().setOwnBooking(booking);
        ModelEnvironment::settle();
        // This holds for every row, including those whose details were visible a moment ago.
        QVERIFY(!line->isVisibleTo(&form));
    }

    // With neither event nor slot there is nothing to confirm, so the button is hidden and not
    // merely disabled. The left button changes its role too: "Cancel" for a booking from an event,
    // "Add as event" here.
    void pageBookingWithoutASlot()
    {
        CalendarModel model;
        OwnBooking booking = eventBooking();
        booking.from.reset();
        booking.chosen.reset();
        model.editState().setOwnBooking(booking);
        BookingView form(model);
        QVERIFY(!form.confirmButton()->isVisibleTo(&form));
        QVERIFY(!form.locationField()->isVisibleTo(&form));
        QCOMPARE(form.findChild<QLabel*>(u"when"_s)->text(), u"Pick a slot on the calendar"_s);
        QCOMPARE(form.leftButton()->text(), u"Add as event"_s);
    }

    // Time, place, client and notes stand beside their icons, between a rule
    // under the title and, once a slot is chosen, a rule over the buttons.
    void rowsAndRules()
    {
        CalendarModel model;
        OwnBooking booking = eventBooking();
        booking.from.reset();
        booking.chosen.reset();
        model.editState().setOwnBooking(booking);
        BookingView form(model);
        QStringList names;
        for (const InspectorRow* row : form.rows())
            names.append(row->objectName());
        // The order counts as well as the names, because the checks below pick rows by index.
        QCOMPARE(names, (QStringList { u"timeRow"_s, u"placeRow"_s, u"clientRow"_s, u"notesRow"_s }));
        // The fields lie in their rows: a row without its content lays out nothing.
        QVERIFY(form.rows().at(0)->isAncestorOf(form.findChild<QLabel*>(u"when"_s)));
        QVERIFY(form.rows().at(1)->isAncestorOf(form.findChild<QLabel*>(u"place"_s)));
        QVERIFY(form.rows().at(2)->isAncestorOf(form.nameField()));
        QVERIFY(form.rows().at(2)->isAncestorOf(form.phoneField()));
        QVERIFY(form.rows().at(3)->isAncestorOf(form.notesField()));
        // Counts the rules not hidden within the form. Every rule has the same object name, so the
        // count is what tells the two states apart.
        const auto shownRules = [&form] {
            int shown = 0;
            for (const QWidget* rule : form.findChildren<QWidget*>(u"rule"_s))
                shown += rule->isVisibleTo(&form) ? 1 : 0;
            return shown;
        };
        QCOMPARE(shownRules(), 1);
        booking.chosen = Span { bookingViewAt(17, 9), bookingViewAt(17, 10) };
        model.editState().setOwnBooking(booking);
        ModelEnvironment::settle();
        QVERIFY(form.confirmButton()->isVisibleTo(&form));
        QCOMPARE(shownRules(), 2);
    }

    // The availability's name, a lone length and the slot's times are
    // secondary, the word to pick a slot tertiary, in the scheme the form
    // draws in and after a switch of scheme.
    void inks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void inks()
    {
        QFETCH(bool, dark);
        CalendarModel model;
        OwnBooking booking = eventBooking();
        booking.from.reset();
        booking.chosen.reset();
        // One length only, so that the form has the "length" label that check() reads; with
        // several it would offer a choice instead.
        booking.page.lengths = { Length::ofMinutes(45) };
        booking.length = Length::ofMinutes(45);
        model.editState().setOwnBooking(booking);
        QWidget panel;
        // The scheme is set on the parent before the form exists, so the form has to take it from
        // there.
        ColorScheme::setDark(&panel, dark);
        auto* form = new BookingView(model, &panel);
        const auto ink = [form](const QString& name) {
            return form->findChild<QLabel*>(name)->palette().color(QPalette::WindowText);
        };
        // Expected colours come from a palette made from the flag alone, not from the form, so a
        // form that picked the wrong scheme cannot agree with itself.
        const auto check = [&](bool inDark, bool chosen) {
            const TolvaPalette palette(inDark);
            QCOMPARE(ink(u"structure"_s), palette.caption());
            QCOMPARE(ink(u"length"_s), palette.caption());
            QCOMPARE(ink(u"whenRange"_s), palette.caption());
            // Works in both directions: without a slot the colour must be the placeholder's, with
            // one it must be something else.
            QCOMPARE(ink(u"when"_s) == palette.placeholder(), !chosen);
            QCOMPARE(form->findChild<PlainTextButton*>(u"myself"_s)->ink(), palette.caption());
        };
        check(dark, false);
        QVERIFY(!form->findChild<QLabel*>(u"whenRange"_s)->isVisibleTo(form));

        booking.chosen = Span { bookingViewAt(17, 9), bookingViewAt(17, 10) };
        model.editState().setOwnBooking(booking);
        ModelEnvironment::settle();
        check(dark, true);
        QCOMPARE(ink(u"when"_s), form->palette().color(QPalette::WindowText));
        QCOMPARE(form->findChild<QLabel*>(u"when"_s)->text(), u"Thursday, December 17, 2026"_s);
        QCOMPARE(
            form->findChild<QLabel*>(u"whenRange"_s)->text(), timeRange(bookingViewAt(17, 9), bookingViewAt(17, 10)));
        QVERIFY(form->findChild<QLabel*>(u"whenRange"_s)->isVisibleTo(form));

        // No settling follows, so the labels must have their new colours as soon as the scheme is
        // switched.
        ColorScheme::setDark(&panel, !dark);
        check(!dark, true);
        // Going back to no slot after the switch must use the new scheme's placeholder colour, not
        // one remembered from when the form was built.
        booking.chosen.reset();
        model.editState().setOwnBooking(booking);
        ModelEnvironment::settle();
        check(!dark, false);
    }

    // A page with several lengths offers them; the choice goes to the model,
    // which drops the chosen slot. A page with one length shows it as text.
    void lengthChoice()
    {
        CalendarModel model;
        OwnBooking booking = eventBooking();
        booking.from.reset();
        booking.page.lengths = { Length::ofMinutes(30), Length::ofMinutes(90) };
        booking.length = Length::ofMinutes(30);
        model.editState().setOwnBooking(booking);
        BookingView form(model);
        QVERIFY(form.lengthPick());
        QCOMPARE(form.lengthPick()->selected(), std::optional(u"30m"_s));
        // Sends the signal that a user's choice would send. The texts stand for lengths: "30m" is
        // 30 minutes and "1h30" is 90.
        Q_EMIT form.lengthPick()->changed(u"1h30"_s);
        QCOMPARE(model.editState().ownBooking()->length, Length::ofMinutes(90));
        // The slot from 9 to 10 was chosen for the earlier length, so it does not survive the
        // change.
        QVERIFY(!model.editState().ownBooking()->chosen);
        ModelEnvironment::settle();
        QCOMPARE(form.lengthPick()->selected(), std::optional(u"1h30"_s));

        booking.page.lengths = { Length::ofMinutes(45) };
        booking.length = Length::ofMinutes(45);
        model.editState().setOwnBooking(booking);
        ModelEnvironment::settle();
        // The pick is gone once there is a single length, so ask the form for it each time and do
        // not keep the pointer across a change of booking.
        QVERIFY(!form.lengthPick());
        QCOMPARE(form.findChild<QLabel*>(u"length"_s)->text(), u"45m"_s);
    }
};

TOLVA_TEST_MAIN(TestBookingView)
#include "tst_BookingView.moc"
