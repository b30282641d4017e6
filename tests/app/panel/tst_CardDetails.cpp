/*
 * Drives an event's detail card, its fields and its buttons against a fake server, and checks
 * which questions are asked and which properties are sent. A typical test opens a model with
 * events, scripts the detail answer, builds a view or a whole card, edits it, then lets the edit
 * queue send and compares the PATCH bodies. The server, the hand-moved clock and the scripted
 * answers are shared with the base suite. The detail answer has to be scripted before a card is
 * built, because the card reads it as soon as it appears.
 */
#include "GridEditSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/grid/EditStateSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/panel/CreatePollButton.h"
#include "app/panel/DescriptionField.h"
#include "app/panel/DetailSection.h"
#include "app/panel/EventCard.h"
#include "app/panel/LocationField.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/style/ColorScheme.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The key comes from the model's own function, so the selection and the model name the event
// alike. No test here reads the rectangle; it only has to be there.
Selection cardDetailsSelected(const CalendarEvent& event)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, QRectF(10, 20, 30, 40) };
}

// Builds the server's detail answer for one event. The title is the id in upper case, so "a" is
// titled "A". With `canEdit` false the card shows its read-only rows and makes no editing fields.
QByteArray cardDetailsDetailJson(const QString& id, const QString& location, const QString& description = u"About"_s,
    bool canEdit = true, const QString& calendarId = u"work"_s)
{
    // The fixed values are starting points for tests: `free` is false so that choosing true is a
    // change, and the visibility is "confidential" so that its face text can be checked. The times
    // are the same whatever event is asked for.
    const QJsonObject detail { { u"calendarId"_s, calendarId }, { u"eventId"_s, id }, { u"title"_s, id.toUpper() },
        { u"description"_s, description }, { u"location"_s, location }, { u"free"_s, false },
        { u"visibility"_s, u"confidential"_s }, { u"allDay"_s, false }, { u"start"_s, u"2026-12-16T08:00:00Z"_s },
        { u"end"_s, u"2026-12-16T09:00:00Z"_s },
        { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray {} } } },
        { u"defaultReminders"_s, QJsonArray {} }, { u"attendees"_s, QJsonArray {} }, { u"canEdit"_s, canEdit } };
    return QJsonDocument(detail).toJson(QJsonDocument::Compact);
}

Resource room(const QString& id, const QString& name, const QString& workspaceId)
{
    Resource resource = workspacetest::resource(id, name, workspaceId);
    resource.color = u"#3366cc"_s;
    return resource;
}

// Keeps the rows' order, so one comparison checks both which rows show and where they stand.
QStringList names(const QList<InspectorView::DetailRow>& rows)
{
    QStringList found;
    for (const InspectorView::DetailRow& row : rows)
        found.append(row.name);
    return found;
}

/// Keeps pictures of the card in the light and the dark scheme.
void keepBoth(InspectorCard& card, const QString& name)
{
    for (const bool dark : { false, true }) {
        // The scheme is set before the refresh so that the rows are drawn with its colours, and
        // the size is adjusted last so that the picture holds the whole card. Dark comes second,
        // so the card is left dark afterwards.
        ColorScheme::setDark(&card, dark);
        card.refresh();
        card.adjustSize();
        // The name "inspector-details-booking" gives "inspector-details-booking-light.png" and
        // "inspector-details-booking-dark.png". A failure here leaves only this helper; the
        // calling test runs on, already marked as failed.
        QVERIFY(Artefacts::keep(card.grab().toImage(), u"%1-%2.png"_s.arg(name, dark ? u"dark"_s : u"light"_s)));
    }
}

// Titles come in the order asked, so a swap of rooms can be checked to ask about the removal
// before the new booking.
QStringList cardDetailsTitles(const QList<ScriptedQuestions::Asked>& asked)
{
    QStringList found;
    for (const ScriptedQuestions::Asked& question : asked)
        found.append(question.title);
    return found;
}

} // namespace

// Each test makes its own model. Tests with a `_data` partner run once per row, and the helpers
// above the slots keep the usual order: open the model, add rooms, script the detail, make the
// card, collect what was sent.
class TestInspectorDetails : public GridEditSuite {
    Q_OBJECT

private:
    /// Two rooms; `booked` (when given) is the resource the event books, in
    /// the model's copy and in `event`.
    void rooms(CalendarModel& model, CalendarEvent& event, const QString& booked = {})
    {
        // Their location texts: "Room 1, Main St" and "Room 2".
        model.workspaces().setWorkspaces({ workspacetest::workspace(
                                               { room(u"r1"_s, u"Room 1"_s, u"w1"_s) }, u"Main St"_s),
            workspacetest::workspace({ room(u"r2"_s, u"Room 2"_s, u"w2"_s) }, std::nullopt, std::nullopt, u"w2"_s) });
        // Both rooms are free all day, so a booking goes through at once.
        for (const QString& id : { u"r1"_s, u"r2"_s })
            m_server.onAdmin(u"GET"_s, u"resources/"_s + id + u"/availability"_s,
                FakeServer::Reply::json(R"({"resourceId":"r","windows":[],"free":[)"
                                        R"({"start":"2026-01-01T00:00:00Z","end":"2028-01-01T00:00:00Z"}]})"));
        // Without a booked room only the workspaces and the availability answers are set up; the
        // event and the model's list stay as they are.
        if (booked.isEmpty())
            return;
        // The event stands for a booking of the room and links to it.
        workspacetest::book(event, booked, BookingState::Pencilled, u"Ann"_s);
        // For room "r1" and event "a" the link is "r1/bk-a".
        event.resourceLink = booked + u"/bk-"_s + event.eventId.value_or(QString());
        // This is a copy of the model's list, so the changes below reach the model only through
        // `setEvents` at the end. Both copies need the booking: tests build the selection from
        // `event`, while the model holds its own.
        QList<CalendarEvent> events = model.events();
        for (CalendarEvent& loaded : events)
            if (loaded.key() == event.key()) {
                loaded.resourceBooking = event.resourceBooking;
                loaded.resourceLink = event.resourceLink;
            }
        model.setEvents(events);
    }

    // Selects the event in the model, shows a view for it and waits until the detail has arrived,
    // then lets the remaining work finish. Call `open` and `answerDetail` first, or there is no
    // detail to wait for. Only the view is made, so tests using it call its setters and save
    // methods directly instead of typing into fields.
    std::unique_ptr<InspectorView> cardFor(CalendarModel& model, const CalendarEvent& event)
    {
        model.editState().setSelection(cardDetailsSelected(event));
        auto card = std::make_unique<InspectorView>(model, cardDetailsSelected(event));
        card->appear();
        nettest::pumpUntil([&] { return card->detail().has_value(); });
        ModelEnvironment::settle();
        return card;
    }

    // The path names no event; the id is only in the answer's body, so it has to match the event
    // under test. The default description "About" is what the description tests treat as unchanged
    // text.
    void answerDetail(const QString& id, const QString& location, const QString& description = u"About"_s,
        bool canEdit = true, const QString& calendarId = u"work"_s)
    {
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s,
            FakeServer::Reply::json(cardDetailsDetailJson(id, location, description, canEdit, calendarId)));
    }

    // Gives one entry per PATCH the server received. A body without "props" yields an empty object
    // but still counts as an entry.
    QList<QJsonObject> patches() const
    {
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : sent(u"PATCH"_s))
            bodies.append(QJsonDocument::fromJson(request.body).object().value(u"props"_s).toObject());
        return bodies;
    }

    /// Lets the queue send and returns the props the server received, once
    /// no edit is queued or on its way (an edit being sent has not always
    /// reached the server yet).
    QList<QJsonObject> sentProps(CalendarModel& model)
    {
        // Lets a just made edit reach the queue first; otherwise the queue could look empty and
        // the clock would not be moved.
        ModelEnvironment::settle();
        // The queue holds edits back for a while on the test clock, so time must pass before they
        // are sent. With nothing queued the clock stays where it is and no other timer is run
        // early.
        if (!model.editQueue().queuedEdits().isEmpty())
            m_env.clock->advance(5s);
        nettest::pumpUntil([&] { return model.editQueue().inFlight().isEmpty(); });
        // The list holds everything sent since the test began, not just what this call let out.
        // Tests that send more than once compare its size with an earlier one.
        return patches();
    }

private Q_SLOTS:
    // The location is saved with its resource after the booking questions
    // that a change of resource asks; a refusal puts the detail's text back.
    void saveLocation_data()
    {
        // An empty `booked` starts from the plain text "Home" with no room, and an empty `chosen`
        // saves with no resource. `answers` are the buttons picked, in the order of the questions
        // in `asked`.
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QJsonValue>("resource"); // undefined: nothing saved
        const QString unbook = u"Remove the Room 1 booking?"_s;
        const QString book = u"Book Room 2?"_s;
        // Undefined and null differ here: undefined expects no PATCH at all, null expects one that
        // sends the resource as null.
        const QJsonValue none(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::addRow("same resource") << u"r1"_s << u"r1"_s << u"Room 1, Main St"_s << QStringList {} << QStringList {}
                                       << QJsonValue(u"r1"_s);
        QTest::addRow("no resource either way")
            << QString() << QString() << u"Cafe"_s << QStringList {} << QStringList {} << null;
        QTest::addRow("add") << QString() << u"r2"_s << u"Room 2"_s << QStringList { u"Book"_s } << QStringList { book }
                             << QJsonValue(u"r2"_s);
        QTest::addRow("add refused") << QString() << u"r2"_s << u"Room 2"_s << QStringList { u"Cancel"_s }
                                     << QStringList { book } << none;
        QTest::addRow("clear") << u"r1"_s << QString() << QString() << QStringList { u"Remove booking"_s }
                               << QStringList { unbook } << null;
        QTest::addRow("clear refused") << u"r1"_s << QString() << QString() << QStringList { u"Cancel"_s }
                                       << QStringList { unbook } << none;
        QTest::addRow("swap") << u"r1"_s << u"r2"_s << u"Room 2"_s << QStringList { u"Remove booking"_s, u"Book"_s }
                              << QStringList { unbook, book } << QJsonValue(u"r2"_s);
        // Refusing the removal ends it: the question about Room 2 is not expected, so `asked`
        // holds one title although the swap could ask two.
        QTest::addRow("swap, first refused")
            << u"r1"_s << u"r2"_s << u"Room 2"_s << QStringList { u"Cancel"_s } << QStringList { unbook } << none;
        // Agreeing to the removal is not enough by itself. When the second question is refused
        // nothing is sent, so the event keeps its old location and resource together.
        QTest::addRow("swap, second refused")
            << u"r1"_s << u"r2"_s << u"Room 2"_s << QStringList { u"Remove booking"_s, u"Cancel"_s }
            << QStringList { unbook, book } << none;
    }
    // Types a text into the view, saves it with the chosen resource and checks the questions, then
    // the single PATCH or its absence.
    void saveLocation()
    {
        QFETCH(QString, booked);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QJsonValue, resource);
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        rooms(model, event, booked);
        // With a booking, the detail starts with the room's own location text, so that text and
        // resource agree before the edit.
        const QString before = booked.isEmpty() ? u"Home"_s : u"Room 1, Main St"_s;
        answerDetail(u"a"_s, before);
        auto card = cardFor(model, event);
        m_questions.answers = answers;
        card->setLocation(typed);
        // An empty `chosen` becomes no id at all rather than an empty one, which is how a place
        // that is no room is saved.
        card->saveLocation(model.workspaces().resource(chosen.isEmpty() ? std::nullopt : std::optional(chosen)));
        // Booking a room asks once its free time is known.
        nettest::pumpUntil([&] { return m_questions.asked.size() >= asked.size(); });
        // Compared before anything is sent. Rows that expect no question do not wait above, as
        // zero questions are enough at once.
        QCOMPARE(cardDetailsTitles(m_questions.asked), asked);
        const QList<QJsonObject> props = sentProps(model);
        // The refused rows end here: no PATCH went out, and the view shows the detail's text again
        // instead of the typed one.
        if (resource.isUndefined()) {
            QVERIFY(props.isEmpty());
            QCOMPARE(card->location(), before);
            return;
        }
        QCOMPARE(props.size(), 1);
        // Location and resource travel in one PATCH. The "swap" row, for example, sends the
        // location "Room 2" with the resource "r2".
        QCOMPARE(props.first(), (QJsonObject { { u"location"_s, typed }, { u"resource"_s, resource } }));
        QCOMPARE(card->location(), typed);
    }

    // No loaded event: nothing is asked or saved and the text stays.
    void saveLocationWithoutEvent()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"Home"_s);
        auto card = cardFor(model, event);
        // The event goes only after the card has read its detail, so the view still has a text to
        // edit while the model has no event to save it to.
        model.setEvents({});
        card->setLocation(u"Cafe"_s);
        card->saveLocation(std::nullopt);
        QVERIFY(sentProps(model).isEmpty());
        QCOMPARE(card->location(), u"Cafe"_s);
    }

    // A location field that goes with a changed text saves it with the
    // resource the text names, surrounding spaces ignored; an unchanged one saves nothing.
    void fieldGoneSaves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("resource");
        QTest::addRow("names a room") << u" Room 2 "_s << QJsonValue(u"r2"_s);
        QTest::addRow("names nothing") << u"Cafe"_s << QJsonValue(QJsonValue::Null);
        QTest::addRow("unchanged") << u"Home"_s << QJsonValue(QJsonValue::Undefined);
    }
    // Uses a whole card with a real field, since the save has to come from the field's going and
    // not from a call by the test.
    void fieldGoneSaves()
    {
        QFETCH(QString, typed);
        QFETCH(QJsonValue, resource);
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        rooms(model, event);
        answerDetail(u"a"_s, u"Home"_s);
        // Answers the booking question whenever it comes, which is after the card has gone.
        m_questions.fallback = u"Book"_s;
        model.editState().setSelection(cardDetailsSelected(event));
        auto card = std::make_unique<InspectorCard>(new InspectorView(model, cardDetailsSelected(event)));
        QVERIFY(nettest::pumpUntil([&] { return card->findChild<LocationField*>() != nullptr; }));
        auto* field = card->findChild<LocationField*>();
        QCOMPARE(field->text(), u"Home"_s);
        // Selecting all first makes the typed keys replace "Home" instead of adding to it.
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), typed);
        // The view follows the field's text exactly, spaces included; nothing has been saved at
        // this point.
        QCOMPARE(card->view().location(), typed);
        // Destroying the card takes the field with it, and that alone must start the save. No
        // Return was pressed and no save method called.
        card.reset();
        // Booking a room asks once its free time is known.
        if (resource.isString())
            QVERIFY(
                nettest::pumpUntil([&] { return !model.editQueue().queuedEdits().isEmpty() || !patches().isEmpty(); }));
        // Whatever was started by the field's going has to finish without the card, through the
        // model alone.
        const QList<QJsonObject> props = sentProps(model);
        if (resource.isUndefined()) {
            QVERIFY(props.isEmpty());
            return;
        }
        // The spaces are ignored only when looking for the room: " Room 2 " finds "r2" but is sent
        // as typed. `value(0)` gives an empty object when nothing was sent, so that case fails the
        // comparison instead of reading past the end.
        QCOMPARE(props.value(0), (QJsonObject { { u"location"_s, typed }, { u"resource"_s, resource } }));
    }

    // A card handed another event first saves the location and description
    // typed for the one it showed.
    void switchingSavesEdits()
    {
        CalendarModel model;
        const CalendarEvent a = timed(u"a"_s, 16, 9);
        const CalendarEvent b = timed(u"b"_s, 16, 11);
        open(model, { a, b });
        answerDetail(u"a"_s, u"Home"_s);
        auto card = cardFor(model, a);
        card->setLocation(u"Cafe"_s);
        card->setNotes(u"Agenda"_s);
        // Neither save method is called; handing over the other event must save both texts by
        // itself, and for "a", although "b" is the selection by then.
        card->setSelection(cardDetailsSelected(b));
        sentProps(model);
        QJsonObject props;
        // The two edits may reach the server in one PATCH or in several, so their properties are
        // merged before comparing. Each request must name event "a"; one sent for "b" would put
        // the text on the wrong event.
        for (const FakeServer::Request& request : sent(u"PATCH"_s)) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            QCOMPARE(body.value(u"eventId"_s).toString(), u"a"_s);
            const QJsonObject part = body.value(u"props"_s).toObject();
            for (auto it = part.begin(); it != part.end(); ++it)
                props.insert(it.key(), it.value());
        }
        // The resource is null because "Cafe" names no room, and it is sent along with the
        // location all the same.
        QCOMPARE(props,
            (QJsonObject { { u"location"_s, u"Cafe"_s }, { u"resource"_s, QJsonValue::Null },
                { u"description"_s, u"Agenda"_s } }));
    }

    // Return commits with the resource the text names; clearing commits
    // nothing until Return, which commits with none.
    void fieldCommits()
    {
        // The typed text and the committed one are told apart through `detail()->location`, which
        // changes on Return and not while typing.
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        rooms(model, event);
        answerDetail(u"a"_s, u"Home"_s);
        m_questions.fallback = u"Book"_s;
        model.editState().setSelection(cardDetailsSelected(event));
        InspectorCard card(new InspectorView(model, cardDetailsSelected(event)));
        QVERIFY(nettest::pumpUntil([&] { return card.findChild<LocationField*>() != nullptr; }));
        auto* field = card.findChild<LocationField*>();
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), u"Room 2"_s);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        // The booking question comes only once the room's availability has been read, so the
        // commit is waited for.
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail()->location == u"Room 2"_s; }));
        QCOMPARE(cardDetailsTitles(m_questions.asked), QStringList { u"Book Room 2?"_s });
        // Serves as the mark for the checks below, since `sentProps` returns every PATCH so far.
        const qsizetype before = sentProps(model).size();
        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Delete);
        // Emptied, nothing is saved yet: another place may be typed next.
        ModelEnvironment::settle();
        // The field is empty now, but the detail still holds the committed "Room 2".
        QCOMPARE(card.view().detail()->location, u"Room 2"_s);
        QCOMPARE(sentProps(model).size(), before);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail()->location.isEmpty(); }));
        // Each try calls `sentProps` again, which moves the clock on if the edit is still queued,
        // so the wait does not depend on when the edit gets into the queue.
        QVERIFY(nettest::pumpUntil([&] { return sentProps(model).size() > before; }));
        const QList<QJsonObject> props = sentProps(model);
        QCOMPARE(props.last().value(u"location"_s).toString(), QString());
    }

    // A reading of the rooms' availability asks only the server of the scope
    // the change of span was made under, as that scope's account: a reading
    // still waiting for its pause when the account changes asks nobody, and
    // an answer on its way when it changes is dropped, also when the next
    // account knows the same rooms.
    void availabilityReadingKeepsItsScope_data()
    {
        QTest::addColumn<bool>("answerOut"); // else still in the pause
        QTest::addRow("in the pause") << false;
        QTest::addRow("answer on its way") << true;
    }
    // Changes the account at one of two moments: before the pause is over, when no request has
    // left, or while the server holds the answer back. In both cases the field must end with no
    // states and no reading under way.
    void availabilityReadingKeepsItsScope()
    {
        QFETCH(bool, answerOut);
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        rooms(model, event);
        QWidget window;
        // The window owns the field, and it is declared after the model, so the field is gone
        // before the model is.
        auto* field = new LocationField(model, QString(), std::nullopt, {}, {}, &window);
        const QString r1 = FakeServer::adminPath(u"resources/r1/availability"_s);
        // The hold has to be in place before the request leaves; otherwise the answer could arrive
        // before the account changes.
        if (answerOut)
            m_server.holdNext(r1);
        // Starts the pause. In the "in the pause" row the clock is not moved until after the
        // account has changed.
        field->setSpan(Span { at(16, 9), at(16, 10) });
        if (answerOut) {
            m_env.clock->advance(LocationField::spanPause);
            // Makes sure that the request is really at the server, as the account must change
            // while its answer is on the way.
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(r1) == 1; }));
        }

        // Another account of the same server, whose store lists the same rooms.
        const Connection next = otherAccountOf(m_server);
        // The change must come before the held answer is let go, so that the answer arrives under
        // the new account.
        model.setConnection(next);
        // With the same room ids listed again, a late answer for "r1" would fit a known room. It
        // must therefore be dropped for its scope, not for an unknown id.
        rooms(model, event);
        ModelEnvironment::settle();
        if (answerOut)
            m_server.release(r1);
        // Gives a pause left over from the old account the time to run out, so that a request it
        // still made would show up below.
        m_env.clock->advance(LocationField::spanPause);
        ModelEnvironment::settle();
        settleRequests(30);

        QVERIFY(field->states().isEmpty());
        QVERIFY(!field->reading());
        // Requests made with the first account's key are allowed; what must not appear is an
        // availability request carrying the new account's key.
        for (const FakeServer::Request& request : m_server.requests())
            QVERIFY2(!(request.path.endsWith(u"/availability"_s)
                         && request.header("authorization") == "Bearer " + next.key.toUtf8()),
                qPrintable(request.path));
    }

    // Which rows show, in order, by the kind of event.
    void order_data()
    {
        // The rows are compared as a whole list. A booking adds its row at the top; without the
        // right to edit, "video", "colour" and "freeBusy" are missing; an availability event keeps
        // just a divider and its description.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("editable") << u"editable"_s
                                  << QStringList { u"participants"_s, u"video"_s, u"location"_s, u"divider"_s,
                                         u"description"_s, u"lastDivider"_s, u"colour"_s, u"notifications"_s,
                                         u"freeBusy"_s };
        QTest::addRow("books a room") << u"booking"_s
                                      << QStringList { u"booking"_s, u"participants"_s, u"video"_s, u"location"_s,
                                             u"divider"_s, u"description"_s, u"lastDivider"_s, u"colour"_s,
                                             u"notifications"_s, u"freeBusy"_s };
        QTest::addRow("read-only") << u"read"_s
                                   << QStringList { u"participants"_s, u"location"_s, u"divider"_s, u"description"_s,
                                          u"lastDivider"_s, u"notifications"_s };
        QTest::addRow("availability") << u"availability"_s << QStringList { u"divider"_s, u"description"_s };
    }
    void order()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        // Set before `open`, so that the model's copy and the selection both hold it.
        if (kind == u"availability"_s)
            event.availability = true;
        open(model, { event });
        rooms(model, event, kind == u"booking"_s ? u"r1"_s : QString());
        // Only the "read" kind gets a detail that may not be edited.
        answerDetail(u"a"_s, u"Home"_s, u"About"_s, kind != u"read"_s);
        auto card = cardFor(model, event);
        QCOMPARE(names(card->details(*card->detail())), rows);
    }

    // Read-only texts; "No location" and "No description" when empty.
    void readOnlyTexts()
    {
        CalendarModel model;
        // The event and its detail both name the calendar "ro", and the detail also says that it
        // cannot be edited.
        const CalendarEvent event = timed(u"r"_s, 16, 11, u"ro"_s);
        open(model, { event });
        answerDetail(u"r"_s, QString(), QString(), false, u"ro"_s);
        model.editState().setSelection(cardDetailsSelected(event));
        InspectorCard card(new InspectorView(model, cardDetailsSelected(event)));
        QVERIFY(nettest::pumpUntil([&] { return card.view().detail().has_value(); }));
        ModelEnvironment::settle();
        auto* section = card.findChild<DetailSection*>();
        QVERIFY(section);
        QStringList shown;
        // The labels are collected row by row, so the location's text comes first in `shown`. An
        // extra label in either row would fail the comparison too.
        for (const QString& name : { u"location"_s, u"description"_s })
            for (const TolvaLabel* label : section->row(name)->findChildren<TolvaLabel*>())
                shown.append(label->text());
        QCOMPARE(shown, (QStringList { u"No location"_s, u"No description"_s }));
        // Read-only rows hold plain labels; the editing fields are not made at all rather than
        // shown disabled.
        QVERIFY(!card.findChild<LocationField*>());
        QVERIFY(!card.findChild<DescriptionField*>());
        keepBoth(card, u"inspector-details-read-only"_s);
    }

    // Free/busy and visibility send their choices; the booking state goes to the booking.
    void choices()
    {
        CalendarModel model;
        CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        rooms(model, event, u"r1"_s);
        answerDetail(u"a"_s, u"Room 1, Main St"_s);
        model.editState().setSelection(cardDetailsSelected(event));
        InspectorCard card(new InspectorView(model, cardDetailsSelected(event)));
        QVERIFY(nettest::pumpUntil([&] { return card.findChild<TolvaSegmented*>(u"freeBusy"_s) != nullptr; }));
        ModelEnvironment::settle();
        auto* section = card.findChild<DetailSection*>();
        // A guarded pointer turns null when its widget is destroyed. A row rebuilt later would
        // thus fail the check below even if it landed at the same address.
        const QPointer<QWidget> location = section->row(u"location"_s);
        QVERIFY(location);
        auto* freeBusy = card.findChild<TolvaSegmented*>(u"freeBusy"_s);
        QCOMPARE(freeBusy->width(), 124);
        // Emitting the signal stands for a click on the control, so the test does not depend on
        // where its parts lie.
        Q_EMIT freeBusy->chosen(true);
        ModelEnvironment::settle();
        QVERIFY(card.view().detail()->free);
        // The control is looked up again because the change of `free` may have rebuilt its row.
        QCOMPARE(card.findChild<TolvaSegmented*>(u"freeBusy"_s)->selection(), QVariant(true));
        // "confidential" shows as "Private".
        QCOMPARE(card.findChild<TolvaDropdown*>(u"visibility"_s)->face()->textLabel()->text(), u"Private"_s);
        auto* state = card.findChild<TolvaSegmented*>(u"bookingState"_s);
        Q_EMIT state->chosen(int(BookingState::Confirmed));
        // Nothing changes here before the server has the new state.
        const QString bookingPath = FakeServer::adminPath(u"resources/r1/bookings/a"_s);
        // The booking has a path of its own, made from the room "r1" and the event id "a", so its
        // state is not an event edit and does not wait in the edit queue here.
        QVERIFY(nettest::pumpUntil([&] { return !m_server.requestsTo(bookingPath).isEmpty(); }));
        QCOMPARE(QJsonDocument::fromJson(m_server.requestsTo(bookingPath).first().body).object(),
            (QJsonObject { { u"state"_s, u"confirmed"_s } }));
        // Rows whose inputs did not change were kept.
        QCOMPARE(section->row(u"location"_s), location.data());
        // The first PATCH holds the free/busy choice and nothing else; the booking state must not
        // be among the event's properties.
        QCOMPARE(sentProps(model).value(0), (QJsonObject { { u"free"_s, true } }));
        keepBoth(card, u"inspector-details-booking"_s);
    }

    // The visibility menu: one item per option, the current one checked;
    // choosing it again sends nothing.
    void visibilityMenu_data()
    {
        // `checked` is the index in the menu: 0 is Default, 1 Public and 2 Private, with -1 for
        // none. An unknown value such as "secret" checks no item and leaves the face empty.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("checked");
        QTest::addRow("private") << u"private"_s << u"Private"_s << 2;
        QTest::addRow("default") << u"default"_s << u"Default"_s << 0;
        QTest::addRow("unknown") << u"secret"_s << QString() << -1;
    }
    // Checks the list of items first and then the closed menu made from the same value.
    void visibilityMenu()
    {
        QFETCH(QString, value);
        QFETCH(QString, face);
        QFETCH(int, checked);
        QStringList chosen;
        const auto onChange = [&chosen](const QString& raw) { chosen.append(raw); };
        const QList<InspectorView::MenuItem> items = InspectorView::visibilityItems(value, onChange);
        QStringList itemTitles;
        int on = -1;
        for (int i = 0; i < items.size(); ++i) {
            itemTitles.append(items[i].title);
            if (items[i].on)
                on = i;
            // Every item is run, the checked one too, to see which of them report a choice.
            items[i].action();
        }
        QCOMPARE(itemTitles, (QStringList { u"Default"_s, u"Public"_s, u"Private"_s }));
        QCOMPARE(on, checked);
        QStringList expected { u"default"_s, u"public"_s, u"private"_s };
        // For "private" the index is 2, so only "default" and "public" are reported. With -1
        // nothing is removed and all three must report.
        if (checked >= 0)
            expected.removeAt(checked);
        QCOMPARE(chosen, expected);
        // The menu is made without a parent, so the test has to delete it itself.
        std::unique_ptr<QWidget> menu(InspectorView::visibilityMenu(value, onChange));
        QCOMPARE(static_cast<TolvaDropdown*>(menu.get())->face()->textLabel()->text(), face);
    }

    // A description is sent when the field loses the focus with a changed text.
    void descriptionSaves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addRow("changed") << u"Agenda"_s << true;
        QTest::addRow("unchanged") << u"About"_s << false;
    }
    void descriptionSaves()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s, u"Home"_s);
        auto card = cardFor(model, event);
        // Setting the text and saving it stand for typing and for leaving the field. "About"
        // equals the loaded description, so that row must send nothing.
        card->setNotes(typed);
        card->saveNotes();
        const QList<QJsonObject> props = sentProps(model);
        QCOMPARE(props.size(), saved ? 1 : 0);
        if (saved)
            QCOMPARE(props.first(), (QJsonObject { { u"description"_s, typed } }));
    }

    // The field grows with its text up to 96; beyond, it scrolls only while
    // focused and fades while not; losing the focus saves once.
    void descriptionField()
    {
        // The second widget in the window exists only to take the focus away from the field.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        int saves = 0;
        QString edited;
        auto* field = new DescriptionField(
            u"One line"_s, [&edited](const QString& text) { edited = text; }, [&saves] { ++saves; });
        auto* other = new QLineEdit();
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus changes need an active window; without one the checks of `hasFocus` below would
        // not come true.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(other->hasFocus());
        // The field may have had the focus when the window appeared, and losing it counts as a
        // save, so counting starts afresh here.
        saves = 0;
        QVERIFY(field->height() < DescriptionField::maxHeight);
        QVERIFY(!field->fading());

        QStringList lines;
        for (int i = 0; i < 20; ++i)
            lines.append(u"Line %1"_s.arg(i));
        // Twenty lines are more than the greatest height holds. Text set from outside is not an
        // edit, so the callback must stay silent; otherwise each refresh would look like typing.
        field->setBoundText(lines.join(u'\n'));
        QVERIFY(edited.isEmpty());
        QCOMPARE(field->height(), int(DescriptionField::maxHeight));
        QVERIFY(field->overflowing());
        QVERIFY(field->fading());
        QCOMPARE(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // One wheel step downwards. Without the focus the field must stay at the top even though
        // its text overflows.
        QWheelEvent wheel(QPointF(10, 10), field->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(field->viewport(), &wheel);
        QCOMPARE(field->verticalScrollBar()->value(), 0);

        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        // Taking the focus saves nothing; only losing it does.
        QCOMPARE(saves, 0);
        QVERIFY(!field->fading());
        QCOMPARE(field->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // Moves the cursor to the end of the text, which scrolls the field and makes the "!" typed
        // next the last character.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(field->verticalScrollBar()->value() > 0);
        QTest::keyClicks(field, u"!"_s);
        QVERIFY(edited.endsWith(u"!"_s));

        other->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(other->hasFocus());
        // One loss of focus gives exactly one save. The field also goes back to its first line and
        // fades again, as it was before it got the focus.
        QCOMPARE(saves, 1);
        QCOMPARE(field->verticalScrollBar()->value(), 0);
        QVERIFY(field->fading());
        Artefacts::keep(window.grab().toImage(), u"description-field-faded.png"_s);
    }

    // The poll button: its focused fill under the pointer only while enabled.
    void pollButton_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addRow("enabled") << false;
        QTest::addRow("disabled") << true;
    }
    // Sends the enter and leave events directly, so the result does not depend on where the real
    // pointer is.
    void pollButton()
    {
        QFETCH(bool, disabled);
        int runs = 0;
        CreatePollButton button(disabled, [&runs] { ++runs; });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QCOMPARE(button.height(), 26);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&button, &enter);
        // A disabled button still knows that the pointer is over it; only the fill and the click
        // are held back.
        QVERIFY(button.hovered());
        QCOMPARE(button.focusedFill(), !disabled);
        QTest::mouseClick(&button, Qt::LeftButton);
        // The click runs the callback once when enabled and not at all when disabled.
        QCOMPARE(runs, disabled ? 0 : 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.focusedFill());
    }
};

// The class has Q_OBJECT in a .cpp file, so its generated moc code is included at the end, after
// the class it needs. The name of that include follows this file's name and has to change with it.
TOLVA_TEST_MAIN(TestInspectorDetails)
#include "tst_CardDetails.moc"
