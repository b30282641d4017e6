// The rows of the questions before edits that touch resource bookings, the
// booking behind an event, deleting a page booking listed as an event, and
// booking one's own page for an event's guest.
#include "../UserActionsScene.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"

#include "app/bookings/BookingsView.h"
#include "app/panel/BookingView.h"
#include "app/panel/CardRow.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelOverlay.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaSegmented.h"

#include <QLabel>

namespace useractions {

namespace bookingquestions {

    // Both are bare event ids: the canvas helpers take them as they are, while the model looks an
    // event up by an EventRef that pairs the id with the calendar "work". kVisit is the event tied
    // to the Room 4 booking, kChat the one with guests that a page booking replaces.
    const QString kVisit = u"client-visit"_s;
    const QString kChat = u"client-chat"_s;

    /// The demo's linked event, its booking and the event with guests, loaded and drawn.
    void stage(Scene& s)
    {
        // This changes the demo's data on the server side only; the model learns of the events
        // through the refresh that the key press below asks for.
        s.demo->addBookingQuestions(s.tuesday);
        // The row that books from an event expects exactly one entry in `made` and reads the
        // first, so bookings left by an earlier row have to go.
        s.demo->bookingServer().made.clear();
        s.key(Qt::Key_R, Qt::ControlModifier);
        // The event is awaited before the end of loading: right after the key press the refresh
        // may not have begun, and "not loading" would then hold with the old week still in the
        // model.
        QTRY_VERIFY_WITH_TIMEOUT(s.model().event(EventRef { u"work"_s, kChat }), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        // Being in the model is not enough for rows that click or drag: the canvas must have a box
        // for the event too.
        QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(s.canvas(), kVisit), 5'000);
        s.settle();
        // Cleared last, so that the reads of the refresh above do not count among the requests a
        // row looks at.
        s.server->clearRequests();
    }

    /// Takes the staged events away again and reads the week afresh.
    void unstage(Scene& s)
    {
        // Counterpart of stage(), run at the end of each staged row's check so that the next row
        // starts from a week without these events. Where a row has already deleted kVisit, the
        // first wait below holds at once.
        s.demo->removeBookingQuestions();
        s.key(Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().event(EventRef { u"work"_s, kVisit }), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
    }

    /// Opens the canvas menu on the event's box and chooses `text` with the mouse.
    void choose(Scene& s, const QString& eventId, const QString& text)
    {
        CalendarCanvas& canvas = s.canvas();
        // Scrolling comes first because the frame read next depends on the scroll position; a
        // point taken before it would miss the box.
        QVERIFY2(endtoend::wheelIntoView(canvas, eventId, s.hour()), qPrintable(eventId));
        const QRectF frame = *endtoend::eventFrame(canvas, eventId);
        // A point near the top left of the box, inside even a very low one. A box 100 wide and 20
        // high is hit 30 from its left and 5 from its top, as 20 / 4 is less than 8; one 60 high
        // is hit 8 from its top.
        const QPoint at
            = QPointF(frame.left() + frame.width() * 0.3, frame.top() + std::min(8.0, frame.height() / 4)).toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas.mapToGlobal(at));
        QApplication::sendEvent(&canvas, &event);
        QMenu* menu = nullptr;
        // The menu is not handed back by anything, so it is found as the application's active
        // popup. The cast gives null for a popup of another kind, and the wait goes on.
        QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The text must match the menu's entry, including the "…" where there is one; a missing
        // entry fails the row with the text looked for.
        QAction* item = endtoend::withText(menu->actions(), text);
        QVERIFY2(item, qPrintable(text));
        // The click goes to the menu widget itself, in whose coordinates actionGeometry() is
        // given.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    /// Notes the question's title and its buttons (title and look), pictures
    /// it in both schemes under `picture` and presses the button `press`.
    void answer(Scene& s, const QString& picture, const QString& press)
    {
        // Fails within 5 seconds if the action raised no question, so a row that calls this also
        // proves that one was asked.
        QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
        QTest::qWait(500); // the card springs in
        // The checks read `seen` by position. With an empty list before the call, 0 is the title,
        // 1 the first button and 2 the second. Anything a row appends earlier shifts these places.
        s.seen.append(WindowModal::shared().questionTitle());
        // A button is noted as its title, a colon, its kind as a number and "*" if it is the
        // default. A default "Delete" thus becomes "Delete:", the number of the destructive kind,
        // then "*".
        for (const ModalButton& button : WindowModal::shared().questionButtons())
            s.seen.append(
                button.title + u':' + QString::number(int(button.kind)) + (button.isDefault ? u"*"_s : u""_s));
        if (!picture.isEmpty())
            s.pictureBothSchemes(picture);
        // The button is found among the overlay's children by its text and must be visible, so a
        // hidden button with the same text is passed over.
        for (TolvaButton* button : WindowModal::shared().overlay()->findChildren<TolvaButton*>())
            if (button->text() == press && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                // Waits until the question has gone, so that what the caller does next reaches the
                // window and not the overlay.
                QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
                return;
            }
        // Reached only if no visible button bears the text; the question is then still up and the
        // row fails.
        QFAIL(qPrintable(u"no button "_s + press));
    }

    /// The requests of the server that change the event `eventId`.
    QList<FakeServer::Request> writesTo(Scene& s, const QString& eventId)
    {
        // Filters the write requests by two tests: the path must match exactly, and the id must
        // occur somewhere in the body. The body is searched as plain text, not parsed, so the id
        // counts in whatever field it stands.
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : writes(*s.server))
            if (request.path == kDetail.chopped(7) && QString::fromUtf8(request.body).contains(eventId))
                found.append(request);
        return found;
    }

    // The kinds in the same form in which answer() notes them, so that the checks can build the
    // expected strings by joining. A change of format there has to be made in both places.
    const QString kPrimary = QString::number(int(ModalButtonKind::primary));
    const QString kDestructive = QString::number(int(ModalButtonKind::destructive));
    const QString kSecondary = QString::number(int(ModalButtonKind::secondary));

} // namespace bookingquestions

// Each row gives a name, a part that acts and a part that checks. The two lambdas capture nothing,
// so what the check needs from the act travels through `s.seen`, the model or the demo's servers.
// The check also clears up, through unstage() or by emptying `made`, because later rows count on a
// clean start.
void addBookingQuestionRows(const Row& row)
{
    using namespace bookingquestions;

    // Dragging one's own event that holds a room booking asks before the
    // booking moves; "Cancel" leaves event and booking where they were.
    row(
        "drag an event linked to a room booking, then decline",
        [](Scene& s) {
            stage(s);
            // A failed check inside stage() returns from stage() alone, not from this lambda.
            // Without this question the row would go on with events that never arrived; the other
            // staged rows ask it for the same reason.
            if (QTest::currentTestFailed())
                return;
            // The distance is half of an hour's height, enough for a real move away from the 10:00
            // start that the check expects to find unchanged.
            s.dragDown(kVisit, s.hour() / 2);
            answer(s, u"end-to-end-actions-booking-move-question"_s, u"Cancel"_s);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"Change the Room 4 booking?"_s);
            QCOMPARE(s.seen.value(1), u"Cancel:"_s + kSecondary);
            // The star matters: "Update booking" is the default button, while "Cancel" above is
            // expected without one.
            QCOMPARE(s.seen.value(2), u"Update booking:"_s + kPrimary + u"*"_s);
            // The next check is that something did not happen, so a late write gets time to arrive
            // before the requests are read.
            s.settle();
            QVERIFY2(writesTo(s, kVisit).isEmpty(), qPrintable(describe(writes(*s.server))));
            // The event stands on the Wednesday, one day after `tuesday`, at 10:00. The server's
            // copy is compared at once, as nothing should have touched it; the model's copy below
            // gets up to 3 seconds to be back at that time.
            QCOMPARE(startOf(s.demo->event(kVisit)), QDateTime(s.tuesday.addDays(1), QTime(10, 0)));
            QTRY_COMPARE_WITH_TIMEOUT(s.model().event(EventRef { u"work"_s, kVisit })->start,
                QDateTime(s.tuesday.addDays(1), QTime(10, 0)), 3'000);
            unstage(s);
        });

    // Deleting it asks about the booking too, with a destructive "Delete".
    row(
        "delete an event linked to a room booking",
        [](Scene& s) {
            stage(s);
            if (QTest::currentTestFailed())
                return;
            // The click selects the event, which the Delete key then acts on.
            s.clickEvent(kVisit);
            s.key(Qt::Key_Delete);
            answer(s, u"end-to-end-actions-booking-delete-question"_s, u"Delete"_s);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"Delete “Client visit” and its Room 4 booking?"_s);
            // Place 2 is the second button, after the title and the first button. "Delete" is both
            // destructive and the default.
            QCOMPARE(s.seen.value(2), u"Delete:"_s + kDestructive + u"*"_s);
            // The server is awaited first and the model after it, so the row proves a deletion
            // that reached the server and not merely a box taken off the calendar.
            QTRY_VERIFY2_WITH_TIMEOUT(s.demo->event(kVisit).isEmpty(),
                qPrintable(u"the server got: "_s + describe(writes(*s.server))), 8'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().event(EventRef { u"work"_s, kVisit }), 3'000);
            unstage(s);
        });

    // "Create Booking…" on an event with guests fills the booking form from
    // the event's detail; confirming books the page for the guest and the
    // booking replaces the event.
    row(
        "book one's own page from an event for its guest",
        [](Scene& s) {
            stage(s);
            if (QTest::currentTestFailed())
                return;
            choose(s, kChat, u"Create Booking…"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.bookingForm(), 3'000);
            BookingView* form = s.bookingForm();
            // The form is shown before the event's detail has filled it. Waiting for the guest's
            // name shows that the detail has arrived, so the address and place can be read
            // straight after.
            QTRY_COMPARE_WITH_TIMEOUT(form->nameField()->text(), u"Noor Haddad"_s, 5'000);
            s.seen.append(form->emailField()->text());
            s.seen.append(form->locationField()->text());
            // The click at the end would do nothing on a disabled button, so the row waits until
            // the form accepts its contents.
            QTRY_VERIFY(form->confirmButton()->isEnabled());
            s.pictureBothSchemes(u"end-to-end-actions-booking-from-event"_s);
            QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"noor@example.com"_s);
            QCOMPARE(s.seen.value(1), u"Studio B"_s);
            // The size is awaited before first() is called, which must not be used on an empty
            // list.
            QTRY_COMPARE_WITH_TIMEOUT(s.demo->bookingServer().made.size(), 1, 5'000);
            const QJsonObject made = s.demo->bookingServer().made.first();
            QCOMPARE(made.value(u"customer"_s).toObject(),
                QJsonObject({ { u"name"_s, u"Noor Haddad"_s }, { u"email"_s, u"noor@example.com"_s } }));
            // The event's other guest comes along as an attendee and not as the customer. Its name
            // is expected to equal its address.
            QCOMPARE(made.value(u"attendees"_s).toArray(),
                QJsonArray(
                    { QJsonObject { { u"name"_s, u"guest@example.com"_s }, { u"email"_s, u"guest@example.com"_s } } }));
            const QDate thursday = s.tuesday.addDays(2);
            // Two QDateTime values are equal if they mean the same instant, whatever offset the
            // text carries. Where local time is two hours ahead of UTC, 09:00Z would match the
            // 11:00 expected here.
            QCOMPARE(QDateTime::fromString(made.value(u"start"_s).toString(), Qt::ISODate),
                QDateTime(thursday, QTime(11, 0)));
            QCOMPARE(
                QDateTime::fromString(made.value(u"end"_s).toString(), Qt::ISODate), QDateTime(thursday, QTime(12, 0)));
            QCOMPARE(made.value(u"location"_s).toString(), u"Studio B"_s);
            // The pending booking leaves the edit state once it is made, which ends the form's
            // work.
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().ownBooking(), 3'000);
            // The booking takes the event's place, so the event has to disappear from the server
            // as well.
            QTRY_VERIFY2_WITH_TIMEOUT(
                s.demo->event(kChat).isEmpty(), qPrintable(u"the server got: "_s + describe(writes(*s.server))), 8'000);
            // Only the presence of a remembered page is checked, not which page it is.
            QVERIFY(s.model().defaults().string(s.model().savedKey(SavedState::Setting::LastBookedPage)).has_value());
            // Unstaging does not empty `made`, so the row does it here.
            s.demo->bookingServer().made.clear();
            unstage(s);
        });

    // "Show Booking" on a room booking opens the bookings manager on it.
    row(
        "show the booking behind a booking event",
        [](Scene& s) {
            stage(s);
            if (QTest::currentTestFailed())
                return;
            const QString id = s.demo->linkedBookingId();
            // The room booking has a box of its own on the canvas, under the booking's id and not
            // under kVisit. stage() waits for kVisit's box only, so this one needs its own wait.
            QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(s.canvas(), id), 5'000);
            // Nothing was noted before, so the check finds the id at place 0.
            s.seen.append(id);
            choose(s, id, u"Show Booking"_s);
        },
        [](Scene& s) {
            const QString id = s.seen.value(0);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().sheet(), std::optional(Sheet::Bookings), 5'000);
            // The request names both the room and the booking, which shows that the manager was
            // opened on this booking and not just on its list.
            QTRY_VERIFY_WITH_TIMEOUT(
                !s.server->requestsTo(u"/api/v1/admin/resources/room4/bookings/"_s + id).isEmpty(), 5'000);
            // The manager takes the booking up.
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().bookingToShow(), 5'000);
            // A toggle closes the sheet only because it is known to be open here, as checked
            // above; on a closed one it would open it.
            s.model().navigation().toggle(Sheet::Bookings);
            QTRY_VERIFY(!s.model().sheet());
            unstage(s);
        });

    // "Delete Booking" on a page booking that the event listing carries asks
    // first, then deletes the booking on the server without telling the
    // client; the event goes and stays gone once the week is read again.
    row(
        "delete a listed page booking from the canvas menu",
        [](Scene& s) {
            stage(s);
            if (QTest::currentTestFailed())
                return;
            const QString id = DemoServer::listedBookingId();
            QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(s.canvas(), id), 5'000);
            choose(s, id, u"Delete Booking"_s);
            // The empty picture name makes answer() skip the pictures and only note and press.
            answer(s, {}, u"Delete"_s);
        },
        [](Scene& s) {
            const QString id = DemoServer::listedBookingId();
            QCOMPARE(s.seen.value(0), u"Delete “Intro call with Rosa Diaz”?"_s);
            // Compared by its beginning, so this row leaves open whether "Delete" is the default
            // button.
            QVERIFY2(s.seen.value(2).startsWith(u"Delete:"_s + kDestructive), qPrintable(s.seen.join(u'|')));
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(kBookings + u'/' + id).isEmpty(), 5'000);
            const QList<FakeServer::Request> asked = s.server->requestsTo(kBookings + u'/' + id);
            // Exactly one request may go to the booking's path; a read of it or a second deletion
            // would fail here.
            QCOMPARE(asked.size(), qsizetype(1));
            QCOMPARE(asked.first().method, u"DELETE"_s);
            // The query carries notify=0, which is how the request asks that the client not be
            // told.
            QCOMPARE(asked.first().query().value(u"notify"_s), u"0"_s);
            QVERIFY(s.demo->bookingServer().booking(id).isEmpty());
            // Only the booking went: no event was written.
            const QList<FakeServer::Request> written = writes(*s.server);
            QVERIFY2(std::none_of(written.cbegin(), written.cend(),
                         [](const FakeServer::Request& r) { return r.path.startsWith(kEventWrites); }),
                qPrintable(describe(written)));
            QTRY_VERIFY_WITH_TIMEOUT(!endtoend::timedEvent(s.canvas(), id), 5'000);
            // The week is read again after the deletion, without it.
            QTRY_VERIFY_WITH_TIMEOUT(s.readAfter(kBookings + u'/' + id, kWeekEvents), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            s.settle();
            // The model is checked besides the canvas, by the booking's id. An event without a
            // booking holds an empty optional, which never equals one that holds an id.
            const QList<CalendarEvent> events = s.model().events();
            QVERIFY(std::none_of(events.cbegin(), events.cend(),
                [&id](const CalendarEvent& event) { return event.bookingId == std::optional(id); }));
            unstage(s);
        });

    // An availability's menu ▸ "Book “Consultation”…": the form asks for a
    // slot; a click on one of the page's slots drawn on the calendar
    // chooses it and brings the buttons; the client's details are typed and
    // "Confirm booking" books the page, with no place of its own.
    row(
        "book a client on one's own page from the form",
        [](Scene& s) {
            // This row works on the demo's own page and does not call stage(), so it empties
            // `made` itself to be able to count one booking later.
            s.demo->bookingServer().made.clear();
            s.chooseInStructureMenu(u"consult"_s, u"Book \u201cConsultation\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.bookingForm(), 3'000);
            BookingView* form = s.bookingForm();
            QCOMPARE(form->findChild<QLabel*>(u"when"_s)->text(), u"Pick a slot on the calendar"_s);
            QCOMPARE(form->findChild<QLabel*>(u"structure"_s)->text(), u"Consultations"_s);
            // The rows for the details are all visible before a slot is chosen; only the confirm
            // button is still missing, as checked below.
            QCOMPARE(form->rows().size(), 4);
            for (const InspectorRow* each : form->rows())
                QVERIFY2(each->isVisible(), qPrintable(each->objectName()));
            QVERIFY(!form->confirmButton()->isVisible());
            // The consultation is open 13:00–17:00 on Tuesdays.
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().editState().ownBooking() && !s.model().editState().ownBooking()->slots.isEmpty(), 5'000);
            QVERIFY(s.wheelToMinute(16 * 60));
            // Ten minutes past 16:00 lies inside the slot that starts at 16:00, away from its
            // edge. The check then expects a start of 16:00 and not 16:10, so the click must take
            // the slot's own start.
            const QPoint at = s.inWindow(s.at(s.tuesday, 16 * 60 + 10));
            // Sent to the window and not to the canvas, so that Qt delivers it to whatever widget
            // lies at that point, as it would a real click.
            QTest::mousePress(s.window().windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(s.window().windowHandle(), Qt::LeftButton, {}, at);
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().editState().ownBooking() && s.model().editState().ownBooking()->chosen, 3'000);
            // The form is fetched again on every try, because the pointer taken before the slot
            // was chosen may no longer be the form on show.
            QTRY_VERIFY_WITH_TIMEOUT((form = s.bookingForm()) && form->confirmButton()->isVisible(), 3'000);
            form->nameField()->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(form->nameField(), u"Ada Lind"_s);
            form->emailField()->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(form->emailField(), u"ada@example.org"_s);
            QTRY_VERIFY(form->confirmButton()->isEnabled());
            s.pictureBothSchemes(u"end-to-end-actions-booking-a-page"_s);
            // Assigned and not appended, so the start is at place 0 whatever was noted before. It
            // has to be read before confirming, since the pending booking is gone from the edit
            // state afterwards.
            s.seen = { s.model().editState().ownBooking()->chosen->start.toString(Qt::ISODate) };
            QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.demo->bookingServer().made.size(), 1, 5'000);
            const QJsonObject made = s.demo->bookingServer().made.first();
            QCOMPARE(made.value(u"page"_s).toString(), u"consult"_s);
            QCOMPARE(made.value(u"customer"_s).toObject(),
                QJsonObject({ { u"name"_s, u"Ada Lind"_s }, { u"email"_s, u"ada@example.org"_s } }));
            // The key itself must be absent; an empty place sent along would fail.
            QVERIFY(!made.contains(u"location"_s));
            // Two comparisons of the start: this one ties the booking to the slot the form had
            // chosen, the next one ties that slot to 16:00 on the Tuesday that was clicked.
            QCOMPARE(QDateTime::fromString(made.value(u"start"_s).toString(), Qt::ISODate),
                QDateTime::fromString(s.seen.value(0), Qt::ISODate));
            QCOMPARE(QDateTime::fromString(made.value(u"start"_s).toString(), Qt::ISODate),
                QDateTime(s.tuesday, QTime(16, 0)));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().editState().ownBooking(), 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().toast(), std::optional<QString>(u"Booked"_s), 3'000);
            s.demo->bookingServer().made.clear();
            s.settle();
        });

    // The canvas menu of a room booking drawn as an event offers its three
    // states, the current one checked; "Pencilled" sends the state alone to
    // the booking under its room, and the week is read again.
    row(
        "set a room booking's state from the canvas menu",
        [](Scene& s) {
            stage(s);
            if (QTest::currentTestFailed())
                return;
            const QString id = s.demo->linkedBookingId();
            // The menu is opened here by hand and not through choose(), which would press an entry
            // at once and leave no moment to read the check marks.
            CalendarCanvas& canvas = s.canvas();
            QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(canvas, id), 5'000);
            QVERIFY2(endtoend::wheelIntoView(canvas, id, s.hour()), qPrintable(id));
            const QRectF frame = *endtoend::eventFrame(canvas, id);
            const QPoint at = QPointF(frame.center().x(), frame.top() + std::min(8.0, frame.height() / 4)).toPoint();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas.mapToGlobal(at));
            QApplication::sendEvent(&canvas, &event);
            QMenu* menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            s.seen.clear();
            // Only checkable entries are noted, which picks the states out of the menu's other
            // actions. The current one gets " *", so a confirmed booking gives "Confirmed *".
            for (const QAction* action : menu->actions())
                if (action->isCheckable())
                    s.seen.append(action->text() + (action->isChecked() ? u" *"_s : QString()));
            QAction* item = endtoend::withText(menu->actions(), u"Pencilled"_s);
            QVERIFY(item);
            // Cleared after the menu is open and just before the choice, so that the first request
            // to the booking's path is the one this click causes.
            s.server->clearRequests();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        },
        [](Scene& s) {
            QCOMPARE(s.seen, (QStringList { u"Pencilled"_s, u"Disputable"_s, u"Confirmed *"_s }));
            const QString path = FakeServer::adminPath(u"resources/room4/bookings/"_s + s.demo->linkedBookingId());
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(path).isEmpty(), 5'000);
            const FakeServer::Request patch = s.server->requestsTo(path).first();
            QCOMPARE(patch.method, u"PATCH"_s);
            // The whole object is compared, so any field sent besides the state fails the row.
            QCOMPARE(QJsonDocument::fromJson(patch.body).object(), (QJsonObject { { u"state"_s, u"pencilled"_s } }));
            // The request shows what was sent; this shows that the demo's server took it over.
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->workspaceServer().booking(u"room4"_s, s.demo->linkedBookingId()).value(u"state"_s).toString(),
                u"pencilled"_s, 5'000);
            QVERIFY(!s.model().error());
            unstage(s);
        });

    // Two bookings of the same room for the user in the same state show the
    // same booking row: after a click on the second, the state chosen in the
    // card goes to the second booking, not the first.
    row(
        "set the booking state in the card of the second of two same-room bookings",
        [](Scene& s) {
            stage(s);
            if (QTest::currentTestFailed())
                return;
            // Added after stage(), so it needs a refresh and waits of its own, in the same order:
            // first the new box, then the end of loading.
            s.demo->addSecondVisit(s.tuesday);
            s.key(Qt::Key_R, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(endtoend::timedEvent(s.canvas(), s.demo->secondBookingId()), 8'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            s.settle();
            // Gives the state control only if the panel, its content and the control itself are
            // all there and visible, and null otherwise. It is called afresh each time because the
            // card's content may be replaced between two clicks.
            const auto stateControl = [&s]() -> TolvaSegmented* {
                InspectorPanel* panel = Inspector::shared().panel();
                if (!panel || !panel->isVisible() || !panel->content())
                    return nullptr;
                auto* state = panel->content()->findChild<TolvaSegmented*>(u"bookingState"_s);
                return state && state->isVisible() ? state : nullptr;
            };
            // The first booking's card must really be up before the second is clicked, as the row
            // is about the change from one card to the other with the same booking row.
            s.clickEvent(s.demo->linkedBookingId());
            QTRY_VERIFY_WITH_TIMEOUT(stateControl(), 5'000);
            s.clickEvent(s.demo->secondBookingId());
            // Waiting for a state control alone would be satisfied by the first booking's card.
            // The key on the content tells whose card it is, and it has to match the new
            // selection.
            QTRY_COMPARE_WITH_TIMEOUT(Inspector::shared().panel()->content()->property("selectionKey").toString(),
                s.model().editState().selection()->key, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(stateControl(), 5'000);
            s.settle();
            // From here on a request to either booking comes from the choice in the card, not from
            // showing the cards.
            s.server->clearRequests();
            TolvaSegmented* state = stateControl();
            // "Pencilled" is the first of the three states.
            QTest::mouseClick(state, Qt::LeftButton, {}, state->segmentRect(0).center().toPoint());
            // A question may or may not follow the choice, so its absence is no failure: the row
            // looks once, waits up to 1.5 seconds, and answers with the last button if one comes
            // up.
            if (WindowModal::shared().isUp(&s.window())
                || QTest::qWaitFor([&] { return WindowModal::shared().isUp(&s.window()); }, 1'500)) {
                s.seen.append(WindowModal::shared().questionTitle());
                const QList<ModalButton> buttons = WindowModal::shared().questionButtons();
                answer(s, QString(), buttons.isEmpty() ? QString() : buttons.last().title);
            }
        },
        [](Scene& s) {
            const QString second = FakeServer::adminPath(u"resources/room4/bookings/"_s + s.demo->secondBookingId());
            const QString first = FakeServer::adminPath(u"resources/room4/bookings/"_s + s.demo->linkedBookingId());
            // The request to the second booking is awaited first. Only then does the absence of
            // one to the first, checked below, say anything.
            QTRY_VERIFY_WITH_TIMEOUT(!s.server->requestsTo(second).isEmpty(), 5'000);
            QCOMPARE(QJsonDocument::fromJson(s.server->requestsTo(second).first().body).object(),
                (QJsonObject { { u"state"_s, u"pencilled"_s } }));
            QVERIFY(s.server->requestsTo(first).isEmpty());
            // The first booking keeps the state it had, which the server's own copy confirms
            // beyond the missing request.
            QCOMPARE(
                s.demo->workspaceServer().booking(u"room4"_s, s.demo->linkedBookingId()).value(u"state"_s).toString(),
                u"confirmed"_s);
            // The selection is dropped before the events are taken away, so that no card stands on
            // a booking that unstage() removes.
            s.model().editState().setSelection(std::nullopt);
            unstage(s);
        });
}

} // namespace useractions
