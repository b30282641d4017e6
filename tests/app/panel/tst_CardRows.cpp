/*
 * The tests put a card for one event or one draft over a fake server and a clock moved by hand,
 * act on the card or on a row widget built from it, and compare the request bodies that go out
 * with the expected JSON. cardFor() loads the detail and then empties the request log, so
 * patches() sees what the test's own action caused. Waiting goes through patches() when a change
 * must arrive and through pass() when none may. Functions that need no card are called directly
 * with details decoded from the same JSON the fake server answers. Models are declared before
 * cards and cards before rows, so that each is destroyed before what it refers to.
 */
#include "GridEditSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/panel/CardView.h"
#include "app/panel/ColourRow.h"
#include "app/panel/DetailSection.h"
#include "app/panel/EventCard.h"
#include "app/panel/GuestRows.h"
#include "app/panel/LineLabel.h"
#include "app/panel/NotificationsRow.h"
#include "app/panel/PanelIconButton.h"
#include "app/panel/VideoRows.h"
#include "net/ServerReach.h"
#include "records/EventColors.h"
#include "ui/style/ColorScheme.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

// cardFor() calls this twice, once for the model's selection and once for the card's. Both carry
// the key computed from the same event, so the two selections name the same thing. The rectangle
// is a fixed one.
Selection cardRowsSelected(const CalendarEvent& event)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, QRectF(10, 20, 30, 40) };
}

/// A detail of event `id` in "work" with `extra` laid over the plain fields.
QByteArray cardRowsDetailJson(const QString& id, const QJsonObject& extra = {}, bool canEdit = true)
{
    // The base is a plain timed event with no guests, no reminders and no link, so a test names
    // just the fields it is about. The title is the id in capitals: event "a" is titled "A".
    QJsonObject detail { { u"calendarId"_s, u"work"_s }, { u"eventId"_s, id }, { u"title"_s, id.toUpper() },
        { u"description"_s, QString() }, { u"location"_s, QString() }, { u"free"_s, false },
        { u"visibility"_s, u"default"_s }, { u"allDay"_s, false }, { u"start"_s, u"2026-12-16T08:00:00Z"_s },
        { u"end"_s, u"2026-12-16T09:00:00Z"_s },
        { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray {} } } },
        { u"defaultReminders"_s, QJsonArray {} }, { u"attendees"_s, QJsonArray {} }, { u"canEdit"_s, canEdit } };
    // insert() replaces the value of a key that is already there, so `extra` wins over the base,
    // "canEdit" included. Nested objects are replaced whole and not merged: a test that passes
    // "reminders" has to give both "useDefault" and "overrides".
    for (auto it = extra.begin(); it != extra.end(); ++it)
        detail.insert(it.key(), it.value());
    return QJsonDocument(detail).toJson(QJsonDocument::Compact);
}

// Passes through the same JSON decoding as a server answer, so functions tested without a card get
// a detail of the shape they meet in use. The event id is fixed to "a".
EventDetail cardRowsDetailOf(const QJsonObject& extra, bool canEdit = true)
{
    return json::decode<EventDetail>(cardRowsDetailJson(u"a"_s, extra, canEdit));
}

// Fields that aren't given are left out of the object altogether, so the decoder meets a missing
// key and not a false or an empty text.
QJsonObject guest(const QString& email, const QJsonObject& more = {})
{
    QJsonObject made { { u"email"_s, email } };
    for (auto it = more.begin(); it != more.end(); ++it)
        made.insert(it.key(), it.value());
    return made;
}

EventDetail::Reminder reminder(const QString& method, qint64 minutes)
{
    EventDetail::Reminder made;
    made.method = method;
    made.minutes = minutes;
    return made;
}

// An item without a title is a divider and becomes "-", so one comparison checks the texts, their
// order and the places of the dividers.
QStringList cardRowsTitles(const QList<InspectorView::MenuItem>& items)
{
    QStringList found;
    for (const InspectorView::MenuItem& item : items)
        found.append(item.title.isEmpty() ? u"-"_s : item.title);
    return found;
}

} // namespace

/// Catches the addresses handed to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by its name, given as the string "open" in videoRow(). It has to
    // stay a slot of that name taking a QUrl; a renamed one would still compile but no longer be
    // reached.
    void open(const QUrl& url) { opened.append(url); }
};

// Qt Test runs the private slots as tests, and a slot named X_data fills the table that X is run
// over, once for each row. The helpers stay outside the slots section so that they aren't run as
// tests. The server, the clock, the question double and sent() are inherited, not declared here.
class TestInspectorRows : public GridEditSuite {
    Q_OBJECT

private:
    /// A card for `event` with the detail the server answers, loaded.
    std::unique_ptr<InspectorView> cardFor(
        CalendarModel& model, const CalendarEvent& event, const QJsonObject& extra = {}, bool canEdit = true)
    {
        // The answer is registered before the card appears, so it is ready when the detail is
        // asked for. An event without an id is answered with an empty one.
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s,
            FakeServer::Reply::json(cardRowsDetailJson(event.eventId.value_or(QString()), extra, canEdit)));
        model.editState().setSelection(cardRowsSelected(event));
        auto card = std::make_unique<InspectorView>(model, cardRowsSelected(event));
        card->appear();
        // The tests dereference card->detail() as soon as they have the card, so the load has to
        // be waited for here.
        nettest::pumpUntil([&] { return card->detail().has_value(); });
        ModelEnvironment::settle();
        // Requests made while loading are dropped after everything has settled. Without this, a
        // later check for "no PATCH" or for the first body could meet a request that the test
        // didn't cause.
        m_server.clearRequests();
        return card;
    }

    /// The bodies of the event changes sent, once `count` have gone out (the clock runs on meanwhile).
    QList<QJsonObject> patches(qsizetype count = 1)
    {
        // At most 40 rounds of 500 ms, so 20 seconds on the fake clock. The loop ends as soon as
        // `count` changes are logged, and a further one that would go out later isn't waited for.
        // If fewer arrive, the shorter list is returned, so the caller sees the lack in its size.
        for (int i = 0; i < 40 && sent(u"PATCH"_s).size() < count; ++i) {
            m_env.clock->advance(500ms);
            nettest::pumpUntil([&] { return sent(u"PATCH"_s).size() >= count; }, 50);
        }
        // The log is read again and every PATCH in it is returned, oldest first, including those
        // from before this call. A test that looks at a second change therefore clears the log in
        // between, as colourClicks() does.
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : sent(u"PATCH"_s))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    /// Lets every started task and the clock run for a while.
    void pass()
    {
        // Six rounds make 3 seconds on the fake clock and about 60 ms of real time. Tests use it
        // where nothing is supposed to happen, since patches() would go through all its rounds in
        // vain.
        for (int i = 0; i < 6; ++i) {
            m_env.clock->advance(500ms);
            ModelEnvironment::settle();
            QTest::qWait(10);
        }
    }

private Q_SLOTS:
    // ---- Participants ----

    // The add field splits at commas and spaces only, and keeps the pieces with an "@".
    void typedAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("addresses");
        QTest::addRow("comma and space") << u"a@x.com, b@y.com"_s << QStringList { u"a@x.com"_s, u"b@y.com"_s };
        QTest::addRow("two commas") << u"a@x.com,,b@y.com"_s << QStringList { u"a@x.com"_s, u"b@y.com"_s };
        QTest::addRow("semicolon stays inside") << u"a@x;b@y"_s << QStringList { u"a@x;b@y"_s };
        QTest::addRow("tab is no separator") << u"a@x\tb@y"_s << QStringList { u"a@x\tb@y"_s };
        QTest::addRow("words without @ dropped") << u"ann and bo@y.com"_s << QStringList { u"bo@y.com"_s };
        QTest::addRow("nothing usable") << u"ann, bo"_s << QStringList {};
    }
    void typedAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, addresses);
        QCOMPARE(InspectorView::typedAddresses(typed), addresses);
    }

    // The new list: known addresses ignore case, the first form typed stays, an
    // empty list starts with the organiser, else the primary calendar's id.
    void withAddresses_data()
    {
        QTest::addColumn<QJsonArray>("attendees");
        QTest::addColumn<QJsonValue>("organizer");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("emails");
        QTest::addRow("case duplicate of a guest")
            << QJsonArray { guest(u"Ann@X.com"_s) } << QJsonValue() << QStringList { u"ann@x.com"_s, u"bo@y.com"_s }
            << QStringList { u"Ann@X.com"_s, u"bo@y.com"_s };
        QTest::addRow("repeated in the typed text")
            << QJsonArray { guest(u"me@x.com"_s) } << QJsonValue() << QStringList { u"Bo@y.com"_s, u"bo@Y.com"_s }
            << QStringList { u"me@x.com"_s, u"Bo@y.com"_s };
        QTest::addRow("organiser first") << QJsonArray {} << QJsonValue(QJsonObject { { u"email"_s, u"org@x.com"_s } })
                                         << QStringList { u"bo@y.com"_s }
                                         << QStringList { u"org@x.com"_s, u"bo@y.com"_s };
        // An organiser object without an "email" counts as no organiser, so the list starts with
        // "work", the same as when the key is missing.
        QTest::addRow("organiser without address")
            << QJsonArray {} << QJsonValue(QJsonObject { { u"name"_s, u"Org"_s } }) << QStringList { u"bo@y.com"_s }
            << QStringList { u"work"_s, u"bo@y.com"_s };
        QTest::addRow("no organiser") << QJsonArray {} << QJsonValue() << QStringList { u"bo@y.com"_s }
                                      << QStringList { u"work"_s, u"bo@y.com"_s };
    }
    void withAddresses()
    {
        QFETCH(QJsonArray, attendees);
        QFETCH(QJsonValue, organizer);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, emails);
        QJsonObject extra { { u"attendees"_s, attendees } };
        // A default QJsonValue is null and not an object, so for those rows the "organizer" key is
        // left out of the detail instead of being sent as null.
        if (organizer.isObject())
            extra.insert(u"organizer"_s, organizer);
        const EventDetail detail = cardRowsDetailOf(extra);
        // The primary calendar is deliberately the second in the list: taking the first calendar
        // would give "home" and fail the rows that expect "work".
        const QList<CalendarInfo> calendars { calendarOf(u"home"_s, u"owner"_s),
            calendarOf(u"work"_s, u"owner"_s, true) };
        QStringList found;
        for (const EventDetail::Attendee& each :
            InspectorView::withAddresses(detail.attendees, detail.organizer, calendars, typed))
            found.append(each.email);
        QCOMPARE(found, emails);
    }

    // "optional" goes only with the guests marked optional; names and answers never go.
    void attendeesValue()
    {
        // The three guests cover optional true, optional false and the key missing. Only the first
        // yields an "optional" key in the value; false is left out and never written.
        const EventDetail detail = cardRowsDetailOf({ { u"attendees"_s,
            QJsonArray { guest(u"a@x.com"_s, { { u"optional"_s, true }, { u"name"_s, u"A"_s } }),
                guest(u"b@x.com"_s, { { u"optional"_s, false }, { u"response"_s, u"accepted"_s } }),
                guest(u"c@x.com"_s) } } });
        // The whole array is compared, so a name or an answer slipping into an object would fail
        // the test just as a missing guest would.
        const QJsonArray expected { QJsonObject { { u"email"_s, u"a@x.com"_s }, { u"optional"_s, true } },
            QJsonObject { { u"email"_s, u"b@x.com"_s } }, QJsonObject { { u"email"_s, u"c@x.com"_s } } };
        QCOMPARE(InspectorView::attendeesValue(detail.attendees), expected);
    }

    // Adding asks "Send invitations?"; the answer decides what is sent and the
    // typed text goes only once the user chose to send or not.
    void addGuestsAnswers_data()
    {
        // `window` says whether the model has somewhere to put the question, and `sends` whether a
        // change goes out at all. `notify` matters only when `sends` is true.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("sends");
        QTest::addColumn<bool>("notify");
        QTest::addRow("Send") << u"Send"_s << true << true << true;
        // The apostrophe is the typographic one, U+2019. The answer has to match the button's text
        // character by character, so a plain ' would not pick it.
        QTest::addRow("Don't send") << u"Don\u2019t send"_s << true << true << false;
        QTest::addRow("Cancel keeps the typed text") << u"Cancel"_s << true << false << false;
        QTest::addRow("dismissed keeps the typed text") << QString() << true << false << false;
        QTest::addRow("no window keeps the typed text") << u"Send"_s << false << false << false;
    }
    void addGuestsAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, window);
        QFETCH(bool, sends);
        QFETCH(bool, notify);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event,
            { { u"attendees"_s,
                QJsonArray { guest(u"me@x.com"_s, { { u"self"_s, true }, { u"organizer"_s, true } }),
                    guest(u"opt@x.com"_s, { { u"optional"_s, true } }) } } });
        // With no question object the queued "Send" is never used. Not being able to ask counts as
        // not having agreed, so nothing goes out and the text stays.
        if (!window)
            model.setQuestions(nullptr);
        m_questions.answers = { answer };
        card->setGuest(u"bo@y.com, OPT@x.com"_s);
        card->addGuests();
        // The question is answered during this wait, so the typed text can be checked afterwards.
        // For the rows that send nothing it also gives a request time to show up in the log.
        pass();
        if (window) {
            QCOMPARE(m_questions.asked.size(), 1);
            QCOMPARE(m_questions.asked.first().title, u"Send invitations?"_s);
            QCOMPARE(m_questions.asked.first().buttons, (QStringList { u"Cancel"_s, u"Don\u2019t send"_s, u"Send"_s }));
        }
        QCOMPARE(card->guest(), sends ? QString() : u"bo@y.com, OPT@x.com"_s);
        if (!sends) {
            QVERIFY(sent(u"PATCH"_s).isEmpty());
            return;
        }
        const QList<QJsonObject> bodies = patches();
        QCOMPARE(bodies.size(), 1);
        const QJsonArray expected { QJsonObject { { u"email"_s, u"me@x.com"_s } },
            QJsonObject { { u"email"_s, u"opt@x.com"_s }, { u"optional"_s, true } },
            QJsonObject { { u"email"_s, u"bo@y.com"_s } } };
        QCOMPARE(bodies.first().value(u"props"_s).toObject().value(u"attendees"_s).toArray(), expected);
        // toBool() turns a missing key into false, so this line tells "Send" from "Don't send"
        // without saying how the latter is written. removeGuest() checks that the key is left out
        // in that case.
        QCOMPARE(bodies.first().value(u"notify"_s).toBool(), notify);
    }

    // Text without any address sends nothing, asks nothing and stays.
    void addGuestsWithoutAddress()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event);
        card->setGuest(u"ann bo"_s);
        card->addGuests();
        // Gives a question the time to be asked before the next line claims that there was none.
        pass();
        QVERIFY(m_questions.asked.isEmpty());
        QCOMPARE(card->guest(), u"ann bo"_s);
    }

    // Removing drops every entry of exactly that address and asks "Send update to guests?".
    void removeGuest()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event,
            { { u"attendees"_s,
                QJsonArray { guest(u"a@x.com"_s), guest(u"b@x.com"_s), guest(u"A@x.com"_s), guest(u"b@x.com"_s) } } });
        m_questions.answers = { u"Don\u2019t send"_s };
        card->removeGuest(u"b@x.com"_s);
        const QList<QJsonObject> bodies = patches();
        // The question comes before the request, so once patches() has returned a body there is an
        // entry to look at.
        QCOMPARE(m_questions.asked.first().title, u"Send update to guests?"_s);
        const QJsonArray expected { QJsonObject { { u"email"_s, u"a@x.com"_s } },
            QJsonObject { { u"email"_s, u"A@x.com"_s } } };
        QCOMPARE(bodies.first().value(u"props"_s).toObject().value(u"attendees"_s).toArray(), expected);
        QVERIFY(!bodies.first().contains(u"notify"_s));
    }

    // The answer line: shown for a guest who is the user but not the organiser;
    // the chip of the exact answer is chosen; a chip always tells the guests.
    void answerLine_data()
    {
        // `chosen` is the index of the marked chip, with -1 for none. Chip 0 stands for "accepted"
        // and chip 2 for "tentative", as the click below shows. "needsAction" shows the chips with
        // none of them marked.
        QTest::addColumn<QJsonObject>("self");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<int>("chosen");
        QTest::addRow("accepted") << guest(u"me@x.com"_s, { { u"self"_s, true }, { u"response"_s, u"accepted"_s } })
                                  << true << 0;
        QTest::addRow("needs action") << guest(
            u"me@x.com"_s, { { u"self"_s, true }, { u"response"_s, u"needsAction"_s } })
                                      << true << -1;
        QTest::addRow("organiser") << guest(u"me@x.com"_s, { { u"self"_s, true }, { u"organizer"_s, true } }) << false
                                   << -1;
        QTest::addRow("not a guest") << guest(u"other@x.com"_s) << false << -1;
    }
    void answerLine()
    {
        QFETCH(QJsonObject, self);
        QFETCH(bool, shows);
        QFETCH(int, chosen);
        CalendarModel model;
        const CalendarEvent event = timed(u"r"_s, 16, 9, u"ro"_s);
        open(model, { event });
        // The organiser comes first, so the user's line has to be found by its "self" flag and not
        // by its place. The last argument makes the card read-only, which takes away the field for
        // adding guests but not the answer.
        auto card = cardFor(model, event, { { u"attendees"_s, QJsonArray { guest(u"org@x.com"_s), self } } }, false);
        GuestRows rows(*card, *card->detail());
        // The count is checked before the loop indexes the chips; QCOMPARE leaves the test when it
        // fails.
        QCOMPARE(rows.chips().size(), shows ? 3 : 0);
        if (!shows)
            return;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows.chips()[i]->chosen(), i == chosen);
        // Read-only, yet the answer goes out, always telling the guests.
        QVERIFY(!rows.addField());
        rows.chips()[2]->click();
        const QList<QJsonObject> bodies = patches();
        // The whole "props" object is compared: the answer goes out alone as "response", without
        // the list of attendees.
        QCOMPARE(bodies.first().value(u"props"_s).toObject(), (QJsonObject { { u"response"_s, u"tentative"_s } }));
        QCOMPARE(bodies.first().value(u"notify"_s).toBool(), true);
    }

    // The guest lines: names and second lines, remove buttons, the empty states and the poll button.
    void guestLines()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        const CalendarEvent theirs = timed(u"r"_s, 16, 11, u"ro"_s);
        open(model, { event, theirs });
        auto card = cardFor(model, event,
            { { u"attendees"_s,
                QJsonArray { guest(u"me@x.com"_s, { { u"self"_s, true }, { u"name"_s, u"Me Myself"_s } }),
                    guest(u"org@x.com"_s, { { u"organizer"_s, true } }),
                    guest(u"opt@x.com"_s, { { u"optional"_s, true }, { u"name"_s, u"Opt"_s } }) } } });
        GuestRows rows(*card, *card->detail());
        QVERIFY(rows.list());
        QCOMPARE(rows.list()->texts(),
            (QStringList { u"Me Myself\nme@x.com"_s, u"org@x.com\nOrganizer"_s, u"Opt\nOptional \u00b7 opt@x.com"_s }));
        // The user's own line has no remove button; a click on another's removes exactly that address.
        QVERIFY(!rows.list()->removeRect(0));
        QVERIFY(rows.list()->removeRect(1) && rows.list()->removeRect(2));
        // The widget is never shown, so nothing gives it a size. Both sizes are set by hand before
        // the remove button's rectangle is read for the click; a rectangle computed for another
        // width could lie elsewhere.
        rows.resize(330, rows.sizeHint().height());
        rows.list()->resize(200, rows.list()->sizeHint().height());
        m_questions.answers = { u"Send"_s };
        QTest::mouseClick(rows.list(), Qt::LeftButton, {}, rows.list()->removeRect(1)->center().toPoint());
        const QList<QJsonObject> bodies = patches();
        QCOMPARE(bodies.first().value(u"props"_s).toObject().value(u"attendees"_s).toArray(),
            (QJsonArray { QJsonObject { { u"email"_s, u"me@x.com"_s } },
                QJsonObject { { u"email"_s, u"opt@x.com"_s }, { u"optional"_s, true } } }));
        QVERIFY(rows.addField());
        QVERIFY(rows.pollButton());
        // All-day cards offer no poll.
        card->setAllDay(true);
        ModelEnvironment::settle();
        // Made from the changed card and its current detail, so the poll button is decided with
        // all-day already set.
        GuestRows allDay(*card, *card->detail());
        QVERIFY(!allDay.pollButton());

        auto empty = cardFor(model, event);
        GuestRows editable(*empty, *empty->detail());
        QVERIFY(editable.addField());
        QVERIFY(!editable.list());
        // findChildren() searches at all depths, so an editable card with no guests shows no label
        // whatever. The sentence "No participants" is kept for the read-only card below.
        QVERIFY(editable.findChildren<QLabel*>().isEmpty());
        auto readOnly = cardFor(model, theirs, {}, false);
        GuestRows none(*readOnly, *readOnly->detail());
        QVERIFY(!none.addField());
        QCOMPARE(none.findChild<QLabel*>()->text(), u"No participants"_s);
    }

    // The participants row is built again when anything of a guest it shows
    // changes, and only then: its key follows every address, name, answer and flag.
    void participantsKeyFollowsTheGuests_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("rebuilt");
        // The unchanged copy is as important as the changes: a key that differed on each call
        // would pass the other rows but have the row built again needlessly.
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("an address") << 1 << true;
        QTest::newRow("a name") << 2 << true;
        QTest::newRow("an answer") << 3 << true;
        QTest::newRow("the user's own line") << 4 << true;
        QTest::newRow("the organiser") << 5 << true;
        QTest::newRow("optional") << 6 << true;
        QTest::newRow("a guest more") << 7 << true;
        // Ann's name goes from the first guest to the second, so the addresses and names taken
        // together are the same as before. Only a key that ties each name to its guest notices
        // this.
        QTest::newRow("a name moved to the next guest") << 8 << true;
    }
    void participantsKeyFollowsTheGuests()
    {
        QFETCH(int, change);
        QFETCH(bool, rebuilt);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event,
            { { u"attendees"_s,
                QJsonArray { guest(u"a@x.com"_s, { { u"name"_s, u"Ann"_s } }),
                    guest(u"b@x.com"_s, { { u"responseStatus"_s, u"accepted"_s } }) } } });
        // Asks for the rows of any detail handed in and gives the key of the participants row, so
        // no change has to be made to the loaded detail itself. An empty text means that the row
        // wasn't there.
        const auto keyOf = [&](const EventDetail& detail) {
            for (const InspectorView::DetailRow& row : card->details(detail))
                if (row.name == u"participants"_s)
                    return row.key;
            return QString();
        };
        const EventDetail before = *card->detail();
        QCOMPARE(before.attendees.size(), 2);
        EventDetail after = before;
        // The copy shares its list with `before` until something writes to it. The non-const []
        // separates the two first, so changes through this reference don't reach `before`.
        EventDetail::Attendee& second = after.attendees[1];
        switch (change) {
        case 1:
            second.email = u"c@x.com"_s;
            break;
        case 2:
            second.name = u"Bea"_s;
            break;
        case 3:
            second.response = u"declined"_s;
            break;
        case 4:
            second.isSelf = true;
            break;
        case 5:
            second.organizer = true;
            break;
        case 6:
            second.optional = true;
            break;
        case 7:
            // Appending can move the list's storage and leave `second` pointing at the old one, so
            // this case doesn't touch the reference afterwards.
            after.attendees.append(EventDetail::Attendee { .email = u"d@x.com"_s });
            break;
        case 8:
            // The name is copied before the first guest's is reset; the other way round it would
            // be lost and not moved.
            second.name = after.attendees[0].name;
            after.attendees[0].name.reset();
            break;
        default:
            break;
        }
        // Two missing rows would both give an empty key and compare equal, which would let the
        // "nothing" case pass without any row to look at.
        QVERIFY(!keyOf(before).isEmpty());
        QCOMPARE(keyOf(after) != keyOf(before), rebuilt);
    }

    // Going offline disables the participants row's poll button.
    void pollButtonOffline()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // release() lets go of the view because InspectorCard is given a raw pointer; a unique_ptr
        // still holding it would delete it at the end of this statement.
        InspectorCard card(cardFor(model, event).release());
        ModelEnvironment::settle();
        // The button is looked up anew each time, because a row may be replaced by another widget
        // when the card refreshes and a pointer kept from before would then dangle.
        const auto poll = [&card] {
            auto* section = qobject_cast<DetailSection*>(card.section(u"details"_s));
            return qobject_cast<GuestRows*>(section->row(u"participants"_s))->pollButton();
        };
        QVERIFY(poll()->isEnabled());
        ServerReach::shared().unreachable();
        ModelEnvironment::settle();
        // The result is stored and the shared reach state is put back before it is checked.
        // QVERIFY leaves the function when it fails, and the tests that follow would otherwise run
        // as if offline.
        const bool disabled = !poll()->isEnabled();
        ServerReach::shared().answered();
        QVERIFY(disabled);
    }

    // ---- Notifications ----

    // The wording: weeks before days before hours; minutes otherwise; e-mail marked.
    void reminderText_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        // A larger unit is used only when it divides the minutes evenly. 10080 is 7 × 1440 and
        // becomes a week, 4320 is 3 × 1440 but no whole week, 120 is 2 × 60. 61 and 90 don't
        // divide by 60 and stay in minutes. 0 has a wording of its own, and 1 of a unit is
        // singular.
        QTest::addRow("0") << u"popup"_s << qint64(0) << u"At time of event"_s;
        QTest::addRow("1") << u"popup"_s << qint64(1) << u"1 minute before"_s;
        QTest::addRow("61") << u"popup"_s << qint64(61) << u"61 minutes before"_s;
        QTest::addRow("90") << u"popup"_s << qint64(90) << u"90 minutes before"_s;
        QTest::addRow("120") << u"popup"_s << qint64(120) << u"2 hours before"_s;
        QTest::addRow("60") << u"popup"_s << qint64(60) << u"1 hour before"_s;
        QTest::addRow("2880") << u"popup"_s << qint64(2880) << u"2 days before"_s;
        QTest::addRow("4320") << u"popup"_s << qint64(4320) << u"3 days before"_s;
        QTest::addRow("10080") << u"popup"_s << qint64(10080) << u"1 week before"_s;
        QTest::addRow("20160") << u"popup"_s << qint64(20160) << u"2 weeks before"_s;
        QTest::addRow("email 0") << u"email"_s << qint64(0) << u"At time of event (email)"_s;
        QTest::addRow("email 30") << u"email"_s << qint64(30) << u"30 minutes before (email)"_s;
    }
    void reminderText()
    {
        QFETCH(QString, method);
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(InspectorView::reminderText(reminder(method, minutes)), text);
    }

    // A one-line label asks its layout for the sizes a plain QLabel of the
    // same text and font asks for, measuring its text once; after a change of
    // text or font it is measured again, and a label it cannot measure as one
    // line (wrapped, mnemonic, tabbed) gets QLabel's own sizes.
    void lineLabelsMeasureAsQLabel_data()
    {
        // With `pixels` at 0 the default font is kept, and `bold` is then ignored as well, since
        // both are set in the same step.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<bool>("wrap");
        QTest::addRow("a reminder") << u"30 minutes before (email)"_s << 0 << false << QMargins() << false;
        QTest::addRow("small and bold") << u"Going?"_s << 10 << true << QMargins() << false;
        QTest::addRow("empty") << QString() << 0 << false << QMargins() << false;
        QTest::addRow("two lines") << u"First line\nsecond, longer line"_s << 13 << false << QMargins() << false;
        QTest::addRow("accents and spaces") << u"  Réunion à l'étage  "_s << 12 << false << QMargins() << false;
        QTest::addRow("margins") << u"1 day before"_s << 0 << false << QMargins(3, 1, 5, 2) << false;
        QTest::addRow("a tab") << u"Left\tright"_s << 0 << false << QMargins() << false;
        QTest::addRow("an ampersand") << u"Tea && cake"_s << 0 << false << QMargins() << false;
        QTest::addRow("wrapped") << u"A longer text that may wrap over lines"_s << 0 << false << QMargins() << true;
    }
    void lineLabelsMeasureAsQLabel()
    {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QMargins, margins);
        QFETCH(bool, wrap);
        QLabel plain(text);
        // By default QLabel guesses whether its text is rich. Fixing the format keeps the
        // reference label to plain text.
        plain.setTextFormat(Qt::PlainText);
        LineLabel line(text);
        // The cast gives both entries the type QLabel*, without which the braces have no common
        // type to loop over. Both labels go through exactly the same steps, so a difference in
        // size can only come from LineLabel.
        for (QLabel* label : { &plain, static_cast<QLabel*>(&line) }) {
            if (pixels > 0) {
                QFont font = label->font();
                font.setPixelSize(pixels);
                font.setBold(bold);
                label->setFont(font);
            }
            label->setContentsMargins(margins);
            label->setWordWrap(wrap);
        }
        // The sizes are asked for here and not only at the end, so that a measure has been taken
        // before the text changes. A remembered size that outlived the change would then show
        // below.
        QCOMPARE(line.sizeHint(), plain.sizeHint());
        QCOMPARE(line.minimumSizeHint(), plain.minimumSizeHint());
        // Another text, then a larger font: measured again.
        for (QLabel* label : { &plain, static_cast<QLabel*>(&line) })
            label->setText(text + u" and some more"_s);
        QCOMPARE(line.sizeHint(), plain.sizeHint());
        QCOMPARE(line.minimumSizeHint(), plain.minimumSizeHint());
        // The text stays and only the font changes, so a measure thrown away on new text alone
        // would be caught here.
        for (QLabel* label : { &plain, static_cast<QLabel*>(&line) }) {
            QFont font = label->font();
            font.setPixelSize(22);
            label->setFont(font);
        }
        QCOMPARE(line.sizeHint(), plain.sizeHint());
        QCOMPARE(line.minimumSizeHint(), plain.minimumSizeHint());
    }

    // The shown list, the add menu with its dividers, and the "reminders" each choice sends.
    void reminders_data()
    {
        // `action` is the text of a menu item, "remove N" for the remove button of line N, or
        // empty when only the list and the menu are compared. `sent` is the value expected under
        // "reminders".
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("offersDefault");
        QTest::addColumn<QJsonValue>("sent");
        // With "useDefault" true the lines shown come from "defaultReminders", although
        // "overrides" is empty.
        const QJsonObject defaults {
            { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray {} } } },
            { u"defaultReminders"_s, QJsonArray { QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 10 } } } }
        };
        const QJsonObject own { { u"reminders"_s,
            QJsonObject { { u"useDefault"_s, false },
                { u"overrides"_s,
                    QJsonArray { QJsonObject { { u"method"_s, u"email"_s }, { u"minutes"_s, 1440 } } } } } } };
        const QJsonObject noneOwn { { u"reminders"_s,
            QJsonObject { { u"useDefault"_s, false }, { u"overrides"_s, QJsonArray {} } } } };
        // The first choice made on a calendar's default turns it into a list of the event's own:
        // the default's 10 minutes are copied and the chosen 10 minutes are added behind. Equal
        // entries aren't merged, so two go out.
        QTest::addRow("defaults: add one more")
            << defaults << u"10 minutes before"_s << QStringList { u"10 minutes before"_s } << false
            << QJsonValue(QJsonArray { QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 10 } },
                   QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 10 } } });
        // An empty array and null mean different things: [] says that the event has no reminders,
        // null in the next row gives the event back to the calendar's default.
        QTest::addRow("own: remove the only one")
            << own << u"remove 0"_s << QStringList { u"1 day before (email)"_s } << true << QJsonValue(QJsonArray {});
        QTest::addRow("own: back to the default")
            << own << u"Use calendar's default"_s << QStringList { u"1 day before (email)"_s } << true
            << QJsonValue(QJsonValue::Null);
        QTest::addRow("own: add an e-mail")
            << own << u"Email, 1 hour before"_s << QStringList { u"1 day before (email)"_s } << true
            << QJsonValue(QJsonArray { QJsonObject { { u"method"_s, u"email"_s }, { u"minutes"_s, 1440 } },
                   QJsonObject { { u"method"_s, u"email"_s }, { u"minutes"_s, 60 } } });
        // This row and the next show the same line, "No notifications", but only an event with a
        // list of its own is offered the way back to the default.
        QTest::addRow("own, empty") << noneOwn << QString() << QStringList { u"No notifications"_s } << true
                                    << QJsonValue();
        QTest::addRow("defaults, empty") << QJsonObject {} << QString() << QStringList { u"No notifications"_s }
                                         << false << QJsonValue();
    }
    void reminders()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, action);
        QFETCH(QStringList, lines);
        QFETCH(bool, offersDefault);
        // This name hides the inherited sent() for the rest of the function, so the requests are
        // reached through patches() here.
        QFETCH(QJsonValue, sent);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event, extra);
        NotificationsRow row(*card, *card->detail());
        QCOMPARE(row.lines(), lines);
        // Nine pop-up times, a divider and three e-mail times make 13 entries. The way back to the
        // default adds a divider and an item, making 15.
        QStringList expected { u"At time of event"_s, u"5 minutes before"_s, u"10 minutes before"_s,
            u"15 minutes before"_s, u"30 minutes before"_s, u"1 hour before"_s, u"2 hours before"_s, u"1 day before"_s,
            u"1 week before"_s, u"-"_s, u"Email, 30 minutes before"_s, u"Email, 1 hour before"_s,
            u"Email, 1 day before"_s };
        if (offersDefault)
            expected << u"-"_s << u"Use calendar's default"_s;
        QCOMPARE(cardRowsTitles(card->reminderMenu(*card->detail())), expected);
        // The test deletes the menu itself, on both ways out of the function. Dividers are actions
        // too, so the number of actions equals the number of titles, "-" included.
        QMenu* menu = row.buildMenu();
        QCOMPARE(menu->actions().size(), expected.size());
        // These rows choose nothing, so no request would come and patches() would wait for
        // nothing.
        if (action.isEmpty()) {
            delete menu;
            return;
        }
        if (action.startsWith(u"remove "_s)) {
            // "remove " has 7 characters, so mid(7) leaves the index: "remove 0" clicks the button
            // of the first line.
            static_cast<QAbstractButton*>(row.removeButtons().value(action.mid(7).toInt()))->click();
        } else {
            for (QAction* each : menu->actions())
                if (each->text() == action)
                    each->trigger();
        }
        delete menu;
        const QList<QJsonObject> bodies = patches();
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(u"props"_s).toObject().value(u"reminders"_s), sent);
        // Nothing is said about telling guests when only reminders change: the key is missing, not
        // false.
        QVERIFY(!bodies.first().contains(u"notify"_s));
    }

    // A card without edits lists the reminders only.
    void remindersReadOnly()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"r"_s, 16, 9, u"ro"_s);
        open(model, { event });
        // The base detail has "useDefault" true, so the one default reminder is what the row
        // lists.
        auto card = cardFor(model, event,
            { { u"defaultReminders"_s,
                QJsonArray { QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 30 } } } } },
            false);
        NotificationsRow row(*card, *card->detail());
        QCOMPARE(row.lines(), QStringList { u"30 minutes before"_s });
        QVERIFY(row.removeButtons().isEmpty());
        QVERIFY(!row.addButton());
    }

    // ---- Colour ----

    // The swatches and their marks, from the colour id, the label colour and the calendar.
    void colourMarks_data()
    {
        // There are 12 swatches: the calendar's colour at 0 and the palette's 11 behind it, so a
        // colour id equals its index. A readable label colour that is in force adds a thirteenth
        // at index 12. `marked` is the index of the chosen swatch, -1 for none.
        QTest::addColumn<QString>("calendarId");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("calendarHex");
        QTest::addRow("calendar's colour") << u"work"_s << QJsonObject {} << 12 << 0 << u"#111111"_s;
        QTest::addRow("colorId") << u"work"_s << QJsonObject { { u"colorId"_s, u"3"_s } } << 12 << 3 << u"#111111"_s;
        QTest::addRow("labelColor") << u"work"_s << QJsonObject { { u"labelColor"_s, u"#abcdef"_s } } << 13 << 12
                                    << u"#111111"_s;
        QTest::addRow("unreadable labelColor")
            << u"work"_s << QJsonObject { { u"labelColor"_s, u"teal"_s } } << 12 << 0 << u"#111111"_s;
        // With a colour id present the label colour isn't shown at all: the count stays at 12 and
        // swatch 11 is marked.
        QTest::addRow("colorId beats labelColor")
            << u"work"_s << QJsonObject { { u"colorId"_s, u"11"_s }, { u"labelColor"_s, u"#abcdef"_s } } << 12 << 11
            << u"#111111"_s;
        // An id outside the palette marks nothing. It doesn't fall back to the calendar's swatch,
        // which would say that the event has no colour of its own.
        QTest::addRow("unknown id") << u"work"_s << QJsonObject { { u"colorId"_s, u"42"_s } } << 12 << -1
                                    << u"#111111"_s;
        QTest::addRow("unlisted calendar") << u"gone"_s << QJsonObject {} << 12 << 0 << RGB::fallback().hex();
    }
    void colourMarks()
    {
        QFETCH(QString, calendarId);
        QFETCH(QJsonObject, extra);
        QFETCH(int, count);
        QFETCH(int, marked);
        QFETCH(QString, calendarHex);
        CalendarModel model;
        open(model, {});
        // The draft merely provides a card to ask; the detail whose colours are read is handed in
        // separately.
        InspectorView card(model, Selection::draft(at(18, 9), at(18, 10), {}));
        // Inserted into `extra`, the calendar replaces the base detail's "work". For "gone" there
        // is no entry in the calendar list, and the fallback colour is expected.
        extra.insert(u"calendarId"_s, calendarId);
        const QList<InspectorView::Swatch> swatches = card.colourSwatches(cardRowsDetailOf(extra));
        // Has to hold before the loops below index the list, as they rely on 12 entries at least.
        QCOMPARE(swatches.size(), count);
        for (int i = 0; i < swatches.size(); ++i)
            QCOMPARE(swatches[i].on, i == marked);
        QCOMPARE(swatches.first().tip, u"Calendar colour"_s);
        QCOMPARE(swatches.first().colour.hex(), calendarHex);
        for (int i = 0; i < EventColors::all().size(); ++i) {
            QCOMPARE(swatches[i + 1].tip, EventColors::all()[i].name);
            QCOMPARE(swatches[i + 1].colour.hex(), EventColors::all()[i].hex);
        }
        if (count == 13) {
            QCOMPARE(swatches.last().tip, u"Set in Google Calendar"_s);
            QCOMPARE(swatches.last().colour.hex(), u"#abcdef"_s);
        }
    }

    // A click saves the colour id and the mark moves at once; the calendar
    // swatch sends null; the label swatch sends nothing.
    void colourClicks()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event, { { u"labelColor"_s, u"#abcdef"_s } });
        QList<InspectorView::Swatch> swatches = card->colourSwatches(*card->detail());
        // The last of the 13 swatches is the label's colour. It is there to be seen, and its
        // action changes nothing.
        swatches.last().action();
        pass();
        QVERIFY(sent(u"PATCH"_s).isEmpty());
        // The mark is checked without any waiting in between, so the card's own detail has to
        // change in the click itself, before the request goes out.
        swatches[5].action();
        QCOMPARE(card->detail()->colorId, std::optional(u"5"_s));
        // A list of swatches is a snapshot. The new mark shows only in one asked for after the
        // click, so the old `swatches` isn't looked at again.
        QVERIFY(card->colourSwatches(*card->detail())[5].on);
        QCOMPARE(patches().first().value(u"props"_s).toObject(), (QJsonObject { { u"colorId"_s, u"5"_s } }));
        // Without this, patches() would find the first change already in the log and return it at
        // once.
        m_server.clearRequests();
        card->colourSwatches(*card->detail()).first().action();
        QCOMPARE(card->detail()->colorId, std::nullopt);
        // The null has to be written out: an object without "colorId" is not equal to this one,
        // and would not say that the colour is to be removed.
        QCOMPARE(patches().first().value(u"props"_s).toObject(),
            (QJsonObject { { u"colorId"_s, QJsonValue(QJsonValue::Null) } }));
    }

    // A colour click builds the colour row again and keeps every other row.
    void colourClickKeepsRows()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto view = cardFor(model, event,
            { { u"attendees"_s, QJsonArray { guest(u"a@x.com"_s), guest(u"b@x.com"_s) } },
                { u"meet"_s, u"https://meet.example/abc"_s } });
        InspectorCard card(view.release());
        ModelEnvironment::settle();
        auto* section = qobject_cast<DetailSection*>(card.section(u"details"_s));
        QVERIFY(section);
        const QStringList names { u"participants"_s, u"video"_s, u"colour"_s, u"notifications"_s };
        // A kept row is the same widget; a rebuilt one is deleted and another
        // stands in its place.
        QHash<QString, QPointer<QWidget>> before;
        // QPointer turns null when its widget is deleted. A raw pointer could match a new row that
        // happened to get the same address, and a rebuilt row would pass for a kept one.
        for (const QString& name : names) {
            before.insert(name, section->row(name));
            QVERIFY2(before.value(name), qPrintable(name));
        }
        card.findChild<ColourRow*>()->swatches()[3].action();
        ModelEnvironment::settle();
        for (const QString& name : names) {
            const QPointer<QWidget> old = before.value(name);
            QVERIFY2(section->row(name), qPrintable(name));
            // Either the old row is gone already, or it still waits for its deletion and a
            // different widget stands in its place. For the other rows the very same widget is
            // required, which also fails if the old one was deleted.
            if (name == u"colour"_s)
                QVERIFY(!old || section->row(name) != old.data());
            else
                QCOMPARE(section->row(name), old.data());
        }
        QVERIFY(card.findChild<ColourRow*>()->swatches()[3].on);
    }

    // One tooltip at a time: moving straight onto a neighbour shows only its tip;
    // leaving the row clears it.
    void colourHover()
    {
        CalendarModel model;
        open(model, {});
        InspectorView card(model, Selection::draft(at(18, 9), at(18, 10), {}));
        card.appear();
        // Declared after the card, so the window and the row it owns are destroyed first, while
        // the card that the row refers to still exists. It is larger than the row, to leave space
        // for the tip above and for the mouse to move off.
        QWidget window;
        window.resize(400, 120);
        auto* row = new ColourRow(card, card.draftSwatches(), &window);
        row->move(20, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseMove(row, row->swatchRect(1).center().toPoint());
        // Hovering is handled in the event loop, so each result is polled for. The card's state
        // and the row's visible tip are checked separately, as either could lag behind.
        QTRY_COMPARE(card.hoveredColour(), std::optional(u"Lavender"_s));
        QTRY_COMPARE(row->shownTip(), u"Lavender"_s);
        QTest::mouseMove(row, row->swatchRect(2).center().toPoint());
        QTRY_COMPARE(card.hoveredColour(), std::optional(u"Sage"_s));
        QTRY_COMPARE(row->shownTip(), u"Sage"_s);
        // The tip stands 24 points above the swatch, centred on it.
        const QPoint swatchTop = row->mapTo(&window, row->swatchRect(2).topLeft().toPoint());
        // The swatch's corner is mapped into the window, so that it can be compared with the tip's
        // position.
        QCOMPARE(row->tip()->y(), swatchTop.y() - 24);
        // 8 is the step from the swatch's left edge to its middle. One pixel is allowed because
        // QRect::center() rounds to whole numbers.
        QVERIFY(std::abs(row->tip()->geometry().center().x() - (swatchTop.x() + 8)) <= 1);
        // The row starts at (20, 60), so this point lies in the window but outside the row.
        QTest::mouseMove(&window, QPoint(5, 5));
        QTRY_COMPARE(card.hoveredColour(), std::nullopt);
        QTRY_VERIFY(row->shownTip().isEmpty());
    }

    // ---- Video call ----

    // The row follows the first link that reads as an address.
    void videoLink_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("kind");
        QTest::addRow("both: Meet wins") << QJsonObject { { u"meet"_s, u"https://meet.example/abc"_s },
            { u"zoom"_s, u"https://zoom.example/j/1"_s } }
                                         << u"meet"_s;
        // A Meet text that can't be read as an address doesn't block the row: the Zoom link behind
        // it is used. Meet wins only when both can be read.
        QTest::addRow("unreadable Meet, Zoom")
            << QJsonObject { { u"meet"_s, u"not a link"_s }, { u"zoom"_s, u"https://zoom.example/j/1"_s } }
            << u"zoom"_s;
        QTest::addRow("none") << QJsonObject {} << QString();
    }
    void videoLink()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, kind);
        const std::optional<InspectorView::VideoLink> link = InspectorView::videoLink(cardRowsDetailOf(extra));
        QCOMPARE(link.has_value(), !kind.isEmpty());
        if (link)
            QCOMPARE(link->kind == InspectorView::VideoKind::meet ? u"meet"_s : u"zoom"_s, kind);
    }

    // Join shows only for https (http on a loopback host); copy and, when editable, remove always.
    void videoRow_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("join");
        QTest::addColumn<QStringList>("tips");
        // The remove button names the service, and the order counts too, since the tips are
        // compared as a list in the order of the buttons.
        const QStringList both { u"Copy link"_s, u"Remove Google Meet"_s };
        QTest::addRow("https") << u"https://meet.example/abc"_s << true << true << both;
        QTest::addRow("read-only") << u"https://meet.example/abc"_s << false << true << QStringList { u"Copy link"_s };
        QTest::addRow("http on loopback") << u"http://127.0.0.1:8080/room"_s << true << true << both;
        QTest::addRow("http elsewhere") << u"http://meet.example/abc"_s << true << false << both;
        QTest::addRow("file") << u"file:///etc/passwd"_s << true << false << both;
        QTest::addRow("custom scheme") << u"zoommtg://zoom.us/join?confno=1"_s << true << false << both;
    }
    void videoRow()
    {
        QFETCH(QString, link);
        QFETCH(bool, editable);
        QFETCH(bool, join);
        QFETCH(QStringList, tips);
        CalendarModel model;
        // A read-only card needs both an event in the "ro" calendar and a detail with "canEdit"
        // false, so the flag picks both.
        const CalendarEvent event = editable ? timed(u"a"_s, 16, 9) : timed(u"r"_s, 16, 9, u"ro"_s);
        open(model, { event });
        auto card = cardFor(model, event, { { u"meet"_s, link } }, editable);
        VideoRows row(*card, *card->detail());
        QVERIFY(!row.isEmpty());
        QCOMPARE(row.joinButton() != nullptr, join);
        QStringList found;
        for (const InspectorIconButton* button : row.findChildren<InspectorIconButton*>())
            found.append(button->toolTip());
        QCOMPARE(found, tips);
        // Even a link that may not be opened is refused by the card itself.
        UrlCatcher catcher;
        // Covers every scheme used in the table. A link that got through by mistake would land in
        // the catcher and not open a program on the machine running the tests.
        for (const QString& scheme : { u"https"_s, u"http"_s, u"file"_s, u"zoommtg"_s })
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
        QCOMPARE(card->join(*InspectorView::videoLink(*card->detail())), join);
        // The return value alone isn't enough: this shows that a refused link was not handed over
        // and that an allowed one was handed over once.
        QCOMPARE(catcher.opened.size(), join ? 1 : 0);
        // The handlers belong to the whole program, while the catcher lives only as long as this
        // call.
        for (const QString& scheme : { u"https"_s, u"http"_s, u"file"_s, u"zoommtg"_s })
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // "Copy link" copies the text as stored; removing sends "meet" false.
    void videoCopyAndRemove()
    {
        QString copied;
        // The text goes into a local variable instead of the system's clipboard, so a run of the
        // tests leaves the user's clipboard alone.
        Pasteboard::install([&copied](const QString& text) { copied = text; });
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // The capitals in the host and the "%20" are the point: taking the text through QUrl would
        // at least make the host lower case, and the copy would no longer equal what was stored.
        const QString stored = u"https://Zoom.Example/j/1?pwd=A%20b"_s;
        auto card = cardFor(model, event, { { u"zoom"_s, stored } });
        VideoRows row(*card, *card->detail());
        InspectorIconButton* copy = nullptr;
        InspectorIconButton* remove = nullptr;
        // Every button that isn't "Copy link" is taken for the remove button. Its tooltip is
        // checked below, so a wrong pick doesn't go unnoticed.
        for (InspectorIconButton* button : row.findChildren<InspectorIconButton*>())
            (button->toolTip() == u"Copy link"_s ? copy : remove) = button;
        QVERIFY(copy && remove);
        QCOMPARE(remove->toolTip(), u"Remove Zoom meeting"_s);
        copy->click();
        // Taken out before the comparison, which may leave the function: the installed function
        // refers to `copied`, which ends with this test.
        Pasteboard::install({});
        QCOMPARE(copied, stored);
        remove->click();
        QCOMPARE(patches().first().value(u"props"_s).toObject(), (QJsonObject { { u"zoom"_s, false } }));
    }

    // No link: the add row on an editable card, nothing on a read-only one.
    void videoAddRow()
    {
        CalendarModel model;
        const CalendarEvent mine = timed(u"a"_s, 16, 9);
        const CalendarEvent theirs = timed(u"r"_s, 16, 11, u"ro"_s);
        open(model, { mine, theirs });
        auto editable = cardFor(model, mine);
        VideoRows add(*editable, *editable->detail());
        QVERIFY(add.addButton());
        QCOMPARE(add.addButton()->width(), 156);
        auto readOnly = cardFor(model, theirs, {}, false);
        VideoRows none(*readOnly, *readOnly->detail());
        QVERIFY(none.isEmpty());
    }

    // The menu's Zoom item follows the status; no item is checked; the status
    // is read again after the menu closes.
    void videoMenu_data()
    {
        QTest::addColumn<int>("status"); // -1 none, 0 neither, 1 configured, 2 connected
        QTest::addColumn<QString>("zoomItem");
        QTest::addRow("no status") << -1 << u"Zoom (not set up on the server)"_s;
        QTest::addRow("not configured") << 0 << u"Zoom (not set up on the server)"_s;
        QTest::addRow("configured") << 1 << u"Connect Zoom\u2026"_s;
        QTest::addRow("connected") << 2 << u"Zoom"_s;
    }
    void videoMenu()
    {
        QFETCH(int, status);
        QFETCH(QString, zoomItem);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        auto card = cardFor(model, event);
        // Turns the number into the status's first two flags: 0 gives false and false, 1 gives
        // true and false, 2 gives true and true. No status at all leads to the same menu text as
        // 0.
        if (status >= 0)
            model.accounts().setVideoCallStatus(AdminAPI::ZoomStatus { status >= 1, status == 2, std::nullopt });
        else
            model.accounts().setVideoCallStatus(std::nullopt);
        const QList<InspectorView::MenuItem> items = card->videoMenu();
        QCOMPARE(cardRowsTitles(items), (QStringList { u"Google Meet"_s, zoomItem }));
        QVERIFY(std::none_of(items.begin(), items.end(), [](const auto& item) { return item.on; }));
        items[1].action();
        // Choosing Zoom while it isn't set up leaves a message in the model and sends nothing.
        // When it is connected, the choice is saved as "zoom" true.
        if (status < 1) {
            QCOMPARE(model.error(),
                std::optional(u"Zoom needs setting up on the server first: a Zoom app's ID and secret."_s));
            pass();
            QVERIFY(sent(u"PATCH"_s).isEmpty());
        } else if (status == 2) {
            QCOMPARE(patches().first().value(u"props"_s).toObject(), (QJsonObject { { u"zoom"_s, true } }));
        }
        // Requests up to here are dropped, so the status request found at the end must come from
        // opening and closing the menu.
        m_server.clearRequests();
        VideoRows row(*card, *card->detail());
        QMenu* menu = row.openMenu();
        QVERIFY(menu);
        menu->hide();
        QVERIFY(nettest::pumpUntil(
            [&] { return !m_server.requestsTo(FakeServer::adminPath(u"zoom/status"_s)).isEmpty(); }));
    }

    // ---- Pictures ----

    // The card of a busy event (guests, a Meet link, a resource booking,
    // reminders), of a read-only event and of a draft, in both schemes.
    void pictures()
    {
        CalendarModel model;
        const CalendarEvent mine = timed(u"a"_s, 16, 9);
        const CalendarEvent theirs = timed(u"r"_s, 16, 11, u"ro"_s);
        CalendarEvent bookedMine = mine;
        workspacetest::book(bookedMine, u"room4"_s, BookingState::Confirmed, u"Ann"_s);
        open(model, { bookedMine, theirs });
        Resource room = workspacetest::resource(u"room4"_s, u"Room 4"_s);
        room.color = u"#e67c73"_s;
        // Its location text: "Room 4, Main Street 1".
        model.workspaces().setWorkspaces({ workspacetest::workspace({ room }, u"Main Street 1"_s) });
        const QJsonObject busy { { u"location"_s, u"Room 4, Main Street 1"_s },
            { u"description"_s, u"Plans for the quarter"_s }, { u"meet"_s, u"https://meet.example/abc-defg-hij"_s },
            { u"colorId"_s, u"7"_s },
            { u"attendees"_s,
                QJsonArray { guest(u"me@x.com"_s, { { u"self"_s, true }, { u"response"_s, u"accepted"_s } }),
                    guest(u"ann@x.com"_s,
                        { { u"name"_s, u"Ann Example"_s }, { u"organizer"_s, true },
                            { u"response"_s, u"accepted"_s } }),
                    guest(u"bo@y.com"_s, { { u"response"_s, u"declined"_s } }),
                    guest(u"cy@y.com"_s, { { u"optional"_s, true }, { u"response"_s, u"tentative"_s } }) } },
            { u"reminders"_s,
                QJsonObject { { u"useDefault"_s, false },
                    { u"overrides"_s,
                        QJsonArray { QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 10 } },
                            QJsonObject { { u"method"_s, u"email"_s }, { u"minutes"_s, 1440 } } } } } } };
        // Takes one picture in the light scheme and one in the dark. QVERIFY and QCOMPARE leave
        // just this function, so a failure is recorded and the next card is still drawn.
        const auto keep = [](InspectorCard& card, const QString& name) {
            for (bool dark : { false, true }) {
                ColorScheme::setDark(&card, dark);
                card.refresh();
                ModelEnvironment::settle();
                // Sized for its width, as inside the panel (a window of its own stops at part of the screen).
                card.resize(InspectorCard::width, card.heightForWidth(InspectorCard::width));
                // The card isn't shown, so the layout is made to place its rows at once; their
                // heights are read right after and the picture is taken from them.
                card.layout()->activate();
                // Every row gets the height it asks for: nothing overlaps.
                for (const QWidget* row : { static_cast<QWidget*>(card.findChild<GuestRows*>()),
                         static_cast<QWidget*>(card.findChild<NotificationsRow*>()) })
                    if (row)
                        QVERIFY(row->height() >= row->sizeHint().height());
                // InspectorCard::width is a constant that hides the method of the same name, so
                // the widget's actual width has to be asked for through QWidget.
                QCOMPARE(card.QWidget::width(), InspectorCard::width);
                QVERIFY(Artefacts::keep(
                    card.grab().toImage(), u"card-rows-%1-%2.png"_s.arg(name, dark ? u"dark"_s : u"light"_s)));
            }
        };
        {
            // Each card lives in a block of its own, so it is gone before the next one changes the
            // model's selection.
            auto view = cardFor(model, mine, busy);
            InspectorCard card(view.release());
            ModelEnvironment::settle();
            QVERIFY(card.findChild<GuestRows*>());
            QVERIFY(card.findChild<VideoRows*>());
            QVERIFY(card.findChild<ColourRow*>());
            QVERIFY(card.findChild<NotificationsRow*>());
            keep(card, u"event"_s);
        }
        {
            QJsonObject theirsDetail = busy;
            theirsDetail.remove(u"colorId"_s);
            auto view = cardFor(model, theirs, theirsDetail, false);
            InspectorCard card(view.release());
            ModelEnvironment::settle();
            // The colour can't be changed on a read-only card, so the row with the swatches isn't
            // there at all.
            QVERIFY(!card.findChild<ColourRow*>());
            keep(card, u"read-only"_s);
        }
        {
            const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
            model.editState().setSelection(draft);
            // A draft has no detail on the server to load, so the view is made directly and not
            // through cardFor().
            InspectorCard card(new InspectorView(model, draft));
            card.view().setTitle(u"Lunch with ann@x.com tomorrow 12:30"_s);
            card.view().setDraftColour(u"2"_s);
            ModelEnvironment::settle();
            QVERIFY(card.findChild<ColourRow*>());
            keep(card, u"draft"_s);
        }
    }

    // ---- The draft ----

    // The draft's swatches: the calendar's colour (grey when unlisted) and the
    // palette; choosing changes only the card.
    void draftColours()
    {
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        ModelEnvironment::settle();
        QList<InspectorView::Swatch> swatches = card.draftSwatches();
        QCOMPARE(swatches.size(), 12);
        QVERIFY(swatches.first().on);
        // As on an event's card, the index is the colour id, because the calendar's swatch comes
        // first at 0. Choosing that one clears the draft's colour again.
        swatches[4].action();
        QCOMPARE(card.draftColour(), std::optional(u"4"_s));
        QVERIFY(card.draftSwatches()[4].on && !card.draftSwatches().first().on);
        card.draftSwatches().first().action();
        QCOMPARE(card.draftColour(), std::nullopt);
        QVERIFY(sent(u"PATCH"_s).isEmpty());
        model.calendars().setCalendarInfos({ calendarOf(u"other"_s, u"owner"_s, true, u"#333333"_s) });
        // The list now holds only "other", so the draft's calendar can't be found and the first
        // swatch takes the fallback colour.
        model.calendars().setDraftCalendar(u"gone"_s);
        ModelEnvironment::settle();
        QCOMPARE(card.draftSwatches().first().colour, RGB::fallback());
    }

    // What the draft's looks become at creation: "free" only when true,
    // "visibility" only when not "default", "colorId" only when chosen.
    void draftCreation_data()
    {
        // An empty `colour` stands for none chosen and becomes nullopt below. `expected` names
        // just the keys that should be sent, out of the three that are checked.
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("visibility");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QJsonObject>("expected");
        QTest::addRow("untouched") << false << u"default"_s << QString() << QJsonObject {};
        QTest::addRow("free") << true << u"default"_s << QString() << QJsonObject { { u"free"_s, true } };
        QTest::addRow("private, coloured")
            << false << u"private"_s << u"7"_s
            << QJsonObject { { u"visibility"_s, u"private"_s }, { u"colorId"_s, u"7"_s } };
    }
    void draftCreation()
    {
        QFETCH(bool, free);
        QFETCH(QString, visibility);
        QFETCH(QString, colour);
        QFETCH(QJsonObject, expected);
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        card.setTitle(u"Plan"_s);
        card.setDraftFree(free);
        card.setDraftVisibility(visibility);
        card.setDraftColour(colour.isEmpty() ? std::nullopt : std::optional(colour));
        ModelEnvironment::settle();
        card.create();
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"POST"_s).isEmpty(); }));
        const QJsonObject body = QJsonDocument::fromJson(sent(u"POST"_s).first().body).object();
        const QJsonObject props = body.value(u"props"_s).toObject();
        // value() gives an undefined value for a key that isn't there, and that equals neither
        // false nor null. The "untouched" row therefore proves that the keys are missing, not
        // merely unset.
        for (const QString& key : { u"free"_s, u"visibility"_s, u"colorId"_s })
            QCOMPARE(props.value(key), expected.value(key));
    }

    // The draft's rows follow its typed title: guests, the video call and
    // reminders show only when read; the people row stays for the poll.
    void draftRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<QStringList>("rows");
        const QStringList rest { u"location"_s, u"divider"_s, u"description"_s, u"lastDivider"_s, u"colour"_s };
        // The people row appears for a timed draft without guests because the poll button sits in
        // it. An all-day draft offers no poll, so the row needs a guest read from the title, as in
        // the third row of the table.
        QTest::addRow("plain, timed") << u"Plan"_s << false << false
                                      << QStringList { u"draftPeople"_s } + rest + QStringList { u"freeBusy"_s };
        QTest::addRow("plain, all-day") << u"Plan"_s << true << false << rest + QStringList { u"freeBusy"_s };
        QTest::addRow("guest, meet, reminder")
            << u"Sync with ann@x.com on google meet remind me 10 minutes before"_s << true << false
            << QStringList { u"draftPeople"_s, u"draftVideo"_s } + rest
                + QStringList { u"draftReminders"_s, u"freeBusy"_s };
        // The guest in the title brings no people row here, and location, colour and the
        // free-or-busy line drop out too. Only the description and its divider are left.
        QTest::addRow("for an availability")
            << u"Sync with ann@x.com"_s << false << true << QStringList { u"divider"_s, u"description"_s };
    }
    void draftRows()
    {
        QFETCH(QString, typed);
        QFETCH(bool, allDay);
        QFETCH(bool, restricted);
        QFETCH(QStringList, rows);
        CalendarModel model;
        open(model, {});
        // Set before the card is made, so the draft belongs to the availability from the start.
        if (restricted)
            model.structures().setDraftStructure(u"s1"_s);
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        card.setTitle(typed);
        if (allDay)
            card.setAllDay(true);
        ModelEnvironment::settle();
        QStringList names;
        for (const InspectorView::DetailRow& row : card.draftDetails())
            names.append(row.name);
        QCOMPARE(names, rows);
        // The people row: the poll button only for a timed draft, disabled while offline.
        for (const InspectorView::DetailRow& row : card.draftDetails())
            if (row.name == u"draftPeople"_s) {
                // build() returns a widget without a parent, so the test has to own it. It is
                // destroyed at the end of the block, while the card is still there.
                std::unique_ptr<QWidget> built(row.build());
                const auto* poll = built->findChild<QAbstractButton*>(u"createPoll"_s);
                QCOMPARE(poll != nullptr, !allDay);
                if (poll)
                    QVERIFY(poll->isEnabled());
            }
    }

    // The draft offers a poll only while timed and while no editor is open.
    void draftOffersPoll()
    {
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        ModelEnvironment::settle();
        QVERIFY(card.draftOffersPoll());
        // No waiting follows, so the answer has to be worked out from the card's state at the time
        // of the call.
        card.setAllDay(true);
        QVERIFY(!card.draftOffersPoll());
    }
};

// The .moc file is included below because the Q_OBJECT classes are defined in this .cpp and not in
// a header. Their meta-object code needs the full definitions, so the include stays at the end.
TOLVA_TEST_MAIN(TestInspectorRows)
#include "tst_CardRows.moc"
