// The resource booking behind an own event, whether a booking goes through
// at once, and the questions asked before edits that touch resource bookings.
#include "BookingQuestionsSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/WorkspacesSection.h"

#include "model/BookingsSection.h"
#include "model/CalendarsSection.h"

using namespace bookingtest;

namespace {

using Kinds = QList<ModalButtonKind>;

} // namespace

// Each test function builds its own model. Apart from askedButtons and askWhen, they fill it
// through prepare, and the tests about wording compare the question asked word for word. Markers
// in the expected messages ("@", "WHEN", "NEW", "OLD") are replaced with askWhen's own text, so
// the rows don't depend on the locale of the machine.
class TestModelBookingQuestions : public ServerModelSuite {
    Q_OBJECT

private:
    // The path for "room" alone. A check for another resource, as in the laser row of
    // booksDirectly, has to be counted on that resource's path.
    const QString m_availabilityPath = FakeServer::adminPath(u"resources/room/availability"_s);

    /// A model with the workspaces and `events` loaded, connected to the test
    /// server unless `connected` is false, asking `questions`.
    void prepare(
        CalendarModel& model, ButtonQuestions& questions, const QList<CalendarEvent>& events, bool connected = true)
    {
        // The load is awaited before the lists below are set by hand, as one still running could
        // put its own data over them.
        if (connected) {
            model.setConnection(connectionTo(m_server));
            QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
        }
        model.setQuestions(&questions);
        model.workspaces().setWorkspaces(workspaces());
        model.setEvents(events);
        // The names matter to askToMoveCalendar, whose titles name the target: "c2" becomes
        // "Home", while an id missing here, such as "c9", becomes "this calendar".
        model.calendars().setCalendarInfos({ calendarOf(u"c1"_s, u"owner"_s, true, std::nullopt, u"Work"_s),
            calendarOf(u"c2"_s, u"owner"_s, false, std::nullopt, u"Home"_s) });
    }
    // Registering another reply for the same path afterwards takes the place of this one, which
    // booksDirectly uses to turn a good answer into a failure.
    void serveFree(const QList<Span>& free)
    {
        m_server.on(u"GET"_s, m_availabilityPath, FakeServer::Reply::json(freeAnswer(free)));
    }
    // Runs a task to its end. One that ends without a value gives T(), which is false for bool, so
    // a check that expects true also shows that the task finished with a value.
    template <typename T> static T ran(QCoro::Task<T> task)
    {
        const nettest::Outcome<T> outcome = nettest::run(std::move(task));
        return outcome.value.value_or(T());
    }

private Q_SLOTS:
    // The link splits at the first "/" after a non-empty piece; the booking
    // event (of a bookings calendar only) gives state and times.
    void linkedBookingSplits_data()
    {
        // Empty expected strings mean that no booking is found at all.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("booking");
        QTest::newRow("no slash") << u"room"_s << QString() << QString();
        // The slash leaves nothing behind it to serve as a booking id, so this counts as no link,
        // like the row without a slash.
        QTest::newRow("slash last") << u"room/"_s << QString() << QString();
        QTest::newRow("slash alone") << u"/"_s << QString() << QString();
        // No text stands before the first slash, so it doesn't split; the one after "room" does,
        // giving "room" and "bk1".
        QTest::newRow("leading slash") << u"/room/bk1"_s << u"room"_s << u"bk1"_s;
        QTest::newRow("further slash in the booking") << u"room/bk/2"_s << u"room"_s << u"bk/2"_s;
        // The link is well formed, but "desk" is not a resource of the loaded workspaces, so the
        // look-up answers nothing rather than half a result.
        QTest::newRow("unknown resource") << u"desk/bk1"_s << QString() << QString();
    }
    void linkedBookingSplits()
    {
        QFETCH(QString, link);
        QFETCH(QString, resource);
        QFETCH(QString, booking);
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, { linkedEvent(u"e1"_s, link, at(16, 9), at(16, 10)) }, false);
        const std::optional<LinkedBooking> found = model.bookings().linkedBooking(EventRef { u"c1"_s, u"e1"_s });
        // A missing result becomes an empty string, so one pair of comparisons serves rows with
        // and without a booking.
        QCOMPARE(found ? found->resource.id : QString(), resource);
        QCOMPARE(found ? found->bookingId : QString(), booking);
    }

    void linkedBookingFacts()
    {
        CalendarModel model;
        ButtonQuestions questions;
        // Carries the linked booking's id but sits in "c2", which is no bookings calendar. Its
        // state and times, disputable from 8 to 9, differ from those expected below, so taking it
        // for the booking would show.
        CalendarEvent elsewhere = bookingEvent(u"bk1"_s, at(16, 8), at(16, 9), BookingState::Disputable);
        elsewhere.calendarId = u"c2"_s;
        // The order counts: the test later changes the fourth event, "bk2", by its index.
        prepare(model, questions,
            { linkedEvent(u"own"_s, u"room/bk1"_s, at(16, 9), at(16, 10)), elsewhere,
                linkedEvent(u"other"_s, u"room/bk2"_s, at(17, 9), at(17, 10)),
                bookingEvent(u"bk2"_s, at(17, 11), at(17, 12), BookingState::Pencilled) },
            false);
        // Not loaded in a bookings calendar: confirmed, the event's own times.
        std::optional<LinkedBooking> found = model.bookings().linkedBooking(EventRef { u"c1"_s, u"own"_s });
        QVERIFY(found);
        QVERIFY(found->state == BookingState::Confirmed);
        QCOMPARE(found->start, at(16, 9));
        QCOMPARE(found->end, at(16, 10));
        // "bk2" is in a bookings calendar, so its own 11 to 12 wins over the 9 to 10 of the event
        // that links to it.
        found = model.bookings().linkedBooking(EventRef { u"c1"_s, u"other"_s });
        QVERIFY(found->state == BookingState::Pencilled);
        QCOMPARE(found->start, at(17, 11));
        QCOMPARE(found->end, at(17, 12));
        // "own" exists in "c1", not in "c2": an event is found by calendar and id together.
        QVERIFY(!model.bookings().linkedBooking(EventRef { u"c2"_s, u"own"_s }));
        // The look-up follows changes of the events.
        QList<CalendarEvent> events = model.events();
        // Index 3 is "bk2". Moving the booking but not the event that links to it shows that the
        // times are read anew from the booking: 13 instead of the earlier 11.
        events[3].start = at(17, 13);
        events[3].end = at(17, 14);
        model.setEvents(events);
        QCOMPARE(model.bookings().linkedBooking(EventRef { u"c1"_s, u"other"_s })->start, at(17, 13));
    }

    // Whether the span is covered by the free spans and the kept span; a
    // visitor, no connection and a failed check all answer false.
    void booksDirectly_data()
    {
        // `kept` is a span to count as free even if the server doesn't list it. `failure` is 0 for
        // a normal answer, 200 for a good status with an unreadable body, and otherwise the error
        // status to send. `requests` is how many checks must reach the server, which separates
        // "asked and refused" from "not asked".
        QTest::addColumn<QList<Span>>("free");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<std::optional<Span>>("kept");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<int>("requests");
        const std::optional<Span> none;
        const QList<Span> chain { { at(16, 9), at(16, 10) }, { at(16, 10), at(16, 11) } };
        // 9:30 to 10:30 fits in neither span alone; the two meet at 10:00 and count as one from 9
        // to 11.
        QTest::newRow("touching spans chain")
            << chain << at(16, 9, 30) << at(16, 10, 30) << none << u"room"_s << true << 0 << true << 1;
        // The quarter of an hour from 10:00 to 10:15 lies within the asked span and isn't free, so
        // one hole is enough to fail.
        QTest::newRow("a gap") << QList<Span> { { at(16, 9), at(16, 10) }, { at(16, 10, 15), at(16, 11) } }
                               << at(16, 9, 30) << at(16, 10, 30) << none << u"room"_s << true << 0 << false << 1;
        QTest::newRow("free from the start") << QList<Span> { { at(16, 9), at(16, 11) } } << at(16, 9) << at(16, 10)
                                             << none << u"room"_s << true << 0 << true << 1;
        // A free span ending at 9:00 touches the asked one but covers no part of it.
        QTest::newRow("free up to the start only") << QList<Span> { { at(16, 8), at(16, 9) } } << at(16, 9)
                                                   << at(16, 10) << none << u"room"_s << true << 0 << false << 1;
        // The server lists 10 to 11 and the kept span adds 9 to 10, so together they cover 9:30 to
        // 10:30. The next row leaves the kept span out and fails on 9:30 to 10:00.
        QTest::newRow("kept span counts as free")
            << QList<Span> { { at(16, 10), at(16, 11) } } << at(16, 9, 30) << at(16, 10, 30)
            << std::optional(Span { at(16, 9), at(16, 10) }) << u"room"_s << true << 0 << true << 1;
        QTest::newRow("without the kept span") << QList<Span> { { at(16, 10), at(16, 11) } } << at(16, 9, 30)
                                               << at(16, 10, 30) << none << u"room"_s << true << 0 << false << 1;
        // The free list would cover the span, but a visitor's booking can't go through at once, so
        // no request is spent on it.
        QTest::newRow("visitor: not asked")
            << chain << at(16, 9) << at(16, 10) << none << u"laser"_s << true << 0 << false << 0;
        QTest::newRow("no connection") << chain << at(16, 9) << at(16, 10) << none << u"room"_s << false << 0 << false
                                       << 0;
        QTest::newRow("refused check is no promise")
            << chain << at(16, 9) << at(16, 10) << none << u"room"_s << true << 500 << false << 1;
        // The status is a success, yet "free" holds a string where a list belongs, and that must
        // not be read as free time.
        QTest::newRow("unreadable check is no promise")
            << chain << at(16, 9) << at(16, 10) << none << u"room"_s << true << 200 << false << 1;
    }
    void booksDirectly()
    {
        QFETCH(QList<Span>, free);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(std::optional<Span>, kept);
        QFETCH(QString, resource);
        QFETCH(bool, connected);
        QFETCH(int, failure);
        QFETCH(bool, direct);
        QFETCH(int, requests);
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, {}, connected);
        serveFree(free);
        // Replaces the reply from serveFree, so these rows fail on the answer even though the
        // spans would cover 9 to 10.
        if (failure == 200)
            m_server.on(u"GET"_s, m_availabilityPath, FakeServer::Reply::json(R"({"free":"soon"})"));
        else if (failure)
            m_server.on(u"GET"_s, m_availabilityPath, FakeServer::Reply::error(failure, u"Down."_s));
        // Drops what loading sent, so that the count below is that of the check alone.
        m_server.clearRequests();
        const Resource chosen = *model.workspaces().resource(resource);
        QCOMPARE(ran(model.bookings().booksDirectly(chosen, start, end, kept)), direct);
        const QString laserPath = FakeServer::adminPath(u"resources/laser/availability"_s);
        // The laser row would ask on its own path. Counting the room's path alone would give 0
        // even if a visitor's check were sent.
        QCOMPARE(m_server.requestsTo(m_availabilityPath).size() + m_server.requestsTo(laserPath).size(), requests);
        // first() needs a request to be there, so rows that expect none skip this. For a span
        // within the 16th the query runs from the key of the 16th to that of the 17th.
        if (requests) {
            // The day of the start to the day after the end's.
            const QMap<QString, QString> query = m_server.requestsTo(m_availabilityPath).first().query();
            QCOMPARE(query.value(u"from"_s), CalendarModel::dayKey(start));
            QCOMPARE(query.value(u"to"_s), CalendarModel::dayKey(end.addDays(1)));
        }
    }

    // The buttons: "Cancel" first; the action is the default, destructive
    // when it begins with "Delete". Only the action answers true.
    void askedButtons_data()
    {
        // `answer` is the title pressed, empty for a question closed without pressing a button.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<ModalButtonKind>("kind");
        QTest::addColumn<bool>("going");
        QTest::newRow("Delete") << u"Delete"_s << u"Delete"_s << ModalButtonKind::destructive << true;
        QTest::newRow("Delete and cancel")
            << u"Delete and cancel"_s << u"Delete and cancel"_s << ModalButtonKind::destructive << true;
        // The answer is matched on the whole title: "Cancel booking" is the action here and goes
        // ahead, although it begins like the "Cancel" button.
        QTest::newRow("Cancel booking") << u"Cancel booking"_s << u"Cancel booking"_s << ModalButtonKind::primary
                                        << true;
        QTest::newRow("Cancel pressed") << u"Book"_s << u"Cancel"_s << ModalButtonKind::primary << false;
        QTest::newRow("dismissed") << u"Book"_s << QString() << ModalButtonKind::primary << false;
    }
    void askedButtons()
    {
        QFETCH(QString, action);
        QFETCH(QString, answer);
        QFETCH(ModalButtonKind, kind);
        QFETCH(bool, going);
        CalendarModel model;
        ButtonQuestions questions;
        questions.answers = { answer };
        model.setQuestions(&questions);
        QCOMPARE(ran(confirm(model.scope(), Ask { u"Go?"_s, std::nullopt, action })), going);
        QCOMPARE(questions.asked.size(), 1);
        // The true marks the action as the default; "Cancel" is built without it. Comparing the
        // whole list fixes order, titles and kinds at once.
        const QList<ModalButton> expected { ModalButton(u"Cancel"_s), ModalButton(action, kind, true) };
        QCOMPARE(questions.asked.first().buttons, expected);
        QVERIFY(!questions.asked.first().message);
        // No one to ask: nothing goes ahead.
        CalendarModel alone;
        // This model never got setQuestions, so the answer is false for every row, also for those
        // whose action was pressed above.
        QVERIFY(!ran(confirm(alone.scope(), Ask { u"Go?"_s, std::nullopt, action })));
    }

    // The day and the two times; the end's day is never named.
    void askWhen()
    {
        CalendarModel model;
        // Remembers the default locale, which holds for the whole process. It is put back before
        // the checks, since a failing QVERIFY2 returns from the test and would leave the British
        // locale to later ones.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const QString evening = model.bookings().askWhen(at(16, 23), at(17, 1));
        const QString morning = model.bookings().askWhen(at(16, 9), at(16, 10, 30));
        QLocale::setDefault(before);
        QVERIFY2(evening.endsWith(u", 23:00–01:00"_s), qPrintable(evening));
        QVERIFY2(
            evening.contains(u"Wed"_s) && evening.contains(u"16"_s) && evening.contains(u"Dec"_s), qPrintable(evening));
        // Neither the times nor the first day contain "17" or "Thu", so finding either would mean
        // that the end's day slipped in.
        QVERIFY2(!evening.contains(u"17"_s) && !evening.contains(u"Thu"_s), qPrintable(evening));
        QVERIFY2(morning.endsWith(u", 09:00–10:30"_s), qPrintable(morning));
    }

    // Booking a resource: a booking when it goes through at once, else a request to the approver.
    void askToBook_data()
    {
        // "@" in a message stands for askWhen's text for the asked times.
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        QTest::newRow("free") << u"room"_s << true << u"Book Room 4?"_s << u"@"_s << u"Book"_s;
        // An empty free list makes the check fail, which turns the same room from a booking into a
        // request.
        QTest::newRow("taken") << u"room"_s << false << u"Request Room 4?"_s
                               << u"@. Harbour will be asked to approve it. It shows as requested until then."_s
                               << u"Submit booking request"_s;
        // Without its workspace the approver goes by the resource's own name, Press, where the
        // loaded room gives Harbour. The free spans don't help a visitor.
        QTest::newRow("visitor, workspace not loaded")
            << u"press"_s << true << u"Request Press?"_s
            << u"@. Press will be asked to approve it. It shows as requested until then."_s
            << u"Submit booking request"_s;
    }
    void askToBook()
    {
        QFETCH(QString, resource);
        QFETCH(bool, free);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, {});
        // 8 to 12 covers the asked 9 to 10. In the other case the list is empty, not missing, so
        // the check itself still succeeds.
        serveFree(free ? QList<Span> { { at(16, 8), at(16, 12) } } : QList<Span>());
        // No answer is scripted, so ButtonQuestions presses the action and the question counts as
        // agreed to.
        QVERIFY(ran(model.bookings().askToBook(*model.workspaces().resource(resource), at(16, 9), at(16, 10))));
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, title);
        QCOMPARE(questions.asked.first().message.value_or(QString()),
            QString(message).replace(u"@"_s, model.bookings().askWhen(at(16, 9), at(16, 10))));
        QCOMPARE(questions.asked.first().buttons.last(), ModalButton(action, ModalButtonKind::primary, true));
    }

    // Moving: a member's booking names its booker; an own linked event is
    // worded by whether the new time goes through at once.
    void askToMoveBooking_data()
    {
        // `moved` is the event to move and `others` are loaded beside it. "NEW" and "OLD" in a
        // message stand for askWhen's text for the new and the old times.
        QTest::addColumn<CalendarEvent>("moved");
        QTest::addColumn<QList<CalendarEvent>>("others");
        QTest::addColumn<QList<Span>>("free");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        const QList<CalendarEvent> none;
        const QList<Span> open { { at(16, 8), at(16, 18) } };
        const QList<Span> taken;
        const CalendarEvent own = linkedEvent(u"own"_s, u"room/bk1"_s, at(16, 9), at(16, 10), u"Review"_s);
        // Nothing is free here, and still the text says nothing of approval: a member's booking is
        // worded by who will be notified.
        QTest::newRow("member's booking")
            << memberBooking(u"m1"_s, at(16, 9), at(16, 10), BookingState::Confirmed, u"Ana"_s, u"u2"_s) << none
            << taken << u"Change Ana’s booking?"_s << u"Room 4 moves to NEW. Ana will be notified."_s
            << u"Change booking"_s;
        // An empty name counts as no name, so "The booker" stands in, both in the title and in the
        // message.
        QTest::newRow("member without a name")
            << memberBooking(u"m1"_s, at(16, 9), at(16, 10), BookingState::Confirmed, u""_s, u"u2"_s) << none << taken
            << u"Change The booker’s booking?"_s << u"Room 4 moves to NEW. The booker will be notified."_s
            << u"Change booking"_s;
        QTest::newRow("own, goes through")
            << own << none << open << u"Change the Room 4 booking?"_s << u"Moves to NEW."_s << u"Update booking"_s;
        // "bk1" isn't loaded, so it counts as confirmed at the event's own times, which gives
        // "Confirmed for OLD".
        QTest::newRow("own confirmed, needs approval")
            << own << none << taken << u"Change your Room 4 booking?"_s
            << u"Confirmed for OLD. Harbour will be asked to approve the new time, NEW."_s
            << u"Submit updated request"_s;
        // Now "bk1" is loaded and pencilled, so there is an open request for the new one to
        // replace.
        QTest::newRow("own pencilled, needs approval")
            << own << QList<CalendarEvent> { bookingEvent(u"bk1"_s, at(16, 9), at(16, 10), BookingState::Pencilled) }
            << taken << u"Change your Room 4 booking?"_s
            << u"Your request for OLD is still waiting for approval. This replaces it with NEW."_s
            << u"Submit updated request"_s;
    }
    void askToMoveBooking()
    {
        QFETCH(CalendarEvent, moved);
        QFETCH(QList<CalendarEvent>, others);
        QFETCH(QList<Span>, free);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, QList<CalendarEvent> { moved } + others);
        serveFree(free);
        const EventRef ref = *moved.ref();
        // Loading may have sent requests; clearing them lets the next checks prove that unchanged
        // times send none.
        m_server.clearRequests();
        // Unchanged times: nothing asked, nothing fetched.
        QVERIFY(ran(model.bookings().askToMoveBooking(ref, moved.start, moved.end)));
        QVERIFY(questions.asked.isEmpty());
        QVERIFY(m_server.requestsTo(m_availabilityPath).isEmpty());

        // One empty answer dismisses the first question. The list is then used up, so the same
        // move at the end of the test gets the action pressed and answers true.
        questions.answers = { QString() };
        QVERIFY(!ran(model.bookings().askToMoveBooking(ref, at(16, 11), at(16, 12))));
        QCOMPARE(questions.asked.size(), 1);
        const ButtonQuestions::Asked asked = questions.asked.first();
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.message.value_or(QString()),
            QString(message)
                .replace(u"NEW"_s, model.bookings().askWhen(at(16, 11), at(16, 12)))
                .replace(u"OLD"_s, model.bookings().askWhen(at(16, 9), at(16, 10))));
        QCOMPARE(asked.buttons.last().title, action);
        QVERIFY(ran(model.bookings().askToMoveBooking(ref, at(16, 11), at(16, 12))));
    }

    // A booking without a member goes on to the linked booking: none, so nothing is asked.
    void askToMoveBookingWithoutMember()
    {
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, { bookingEvent(u"bk1"_s, at(16, 9), at(16, 10), BookingState::Confirmed) });
        // The times do change here, so it is the missing member and link, not the shortcut for
        // unchanged times, that keeps the question away.
        QVERIFY(ran(model.bookings().askToMoveBooking(EventRef { u"wb"_s, u"bk1"_s }, at(16, 11), at(16, 12))));
        QVERIFY(questions.asked.isEmpty());
    }

    void askToRemove_data()
    {
        // The first event is the one removed. A second one is its booking, loaded to supply the
        // state; without it a linked booking counts as confirmed.
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        QTest::addColumn<ModalButtonKind>("kind");
        const QDateTime s = at(16, 9);
        const QDateTime e = at(16, 10);
        QTest::newRow("member, confirmed")
            << QList<CalendarEvent> { memberBooking(u"x"_s, s, e, BookingState::Confirmed, u"Ana"_s, u"u2"_s) }
            << u"Cancel Ana’s booking?"_s << u"Room 4, WHEN. Ana will be notified."_s << u"Cancel booking"_s
            << ModalButtonKind::primary;
        // A pencilled booking is still a request, so it is declined rather than cancelled.
        QTest::newRow("member, pencilled")
            << QList<CalendarEvent> { memberBooking(u"x"_s, s, e, BookingState::Pencilled, std::nullopt, u"u2"_s) }
            << u"Decline The booker’s request?"_s << u"Room 4, WHEN. The booker will be notified."_s
            << u"Decline request"_s << ModalButtonKind::primary;
        // With nobody to notify, the message is the time alone.
        QTest::newRow("no booker") << QList<CalendarEvent> { bookingEvent(u"x"_s, s, e, BookingState::Confirmed) }
                                   << u"Delete this Room 4 booking?"_s << u"WHEN"_s << u"Delete"_s
                                   << ModalButtonKind::destructive;
        QTest::newRow("own, may book") << QList<CalendarEvent> { linkedEvent(u"x"_s, u"room/bk1"_s, s, e, u"Review"_s) }
                                       << u"Delete “Review” and its Room 4 booking?"_s << u"WHEN"_s << u"Delete"_s
                                       << ModalButtonKind::destructive;
        // Without a title the event is called "this event", and as its booking isn't loaded it is
        // worded as confirmed.
        QTest::newRow("own untitled, visitor, confirmed")
            << QList<CalendarEvent> { linkedEvent(u"x"_s, u"laser/bk1"_s, s, e) }
            << u"Delete this event and cancel your Laser booking?"_s << u"Confirmed for WHEN. Harbour will be told."_s
            << u"Delete and cancel"_s << ModalButtonKind::destructive;
        // A disputable booking is worded as a request still waiting for approval, the same as a
        // pencilled one.
        QTest::newRow("own, visitor, pencilled")
            << QList<CalendarEvent> { linkedEvent(u"x"_s, u"press/bk1"_s, s, e, u"Cut"_s),
                   bookingEvent(u"bk1"_s, s, e, BookingState::Disputable, u"press"_s) }
            << u"Delete “Cut” and withdraw your Press request?"_s
            << u"Your request for WHEN is still waiting for approval."_s << u"Delete and withdraw"_s
            << ModalButtonKind::destructive;
    }
    void askToRemove()
    {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        QFETCH(ModalButtonKind, kind);
        CalendarModel model;
        ButtonQuestions questions;
        // The wording comes from the loaded events and workspaces, so the model can stay
        // unconnected.
        prepare(model, questions, events, false);
        questions.answers = { action };
        QVERIFY(ran(model.bookings().askToRemove(*events.first().ref())));
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, title);
        QCOMPARE(questions.asked.first().message.value_or(QString()),
            QString(message).replace(u"WHEN"_s, model.bookings().askWhen(at(16, 9), at(16, 10))));
        QCOMPARE(questions.asked.first().buttons.last(), ModalButton(action, kind, true));
        // Not loaded, or no booking at all: nothing to ask.
        QVERIFY(ran(model.bookings().askToRemove(EventRef { u"c1"_s, u"gone"_s })));
        // Still the one question from above: an unknown event goes through without asking.
        QCOMPARE(questions.asked.size(), 1);
    }

    void askToUnbook_data()
    {
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        // Runs past midnight, so the messages also cover an end on another day.
        const QDateTime s = at(16, 23);
        const QDateTime e = at(17, 1);
        // The titles name the booking and not the event. No action in this table begins with
        // "Delete", so the button is primary in every row.
        QTest::newRow("may book") << QList<CalendarEvent> { linkedEvent(u"x"_s, u"room/bk1"_s, s, e) }
                                  << u"Remove the Room 4 booking?"_s << u"WHEN"_s << u"Remove booking"_s;
        QTest::newRow("visitor, confirmed")
            << QList<CalendarEvent> { linkedEvent(u"x"_s, u"press/bk1"_s, s, e) } << u"Cancel your Press booking?"_s
            << u"Confirmed for WHEN. Press will be told."_s << u"Cancel booking"_s;
        // With the pencilled "bk1" loaded, the same call withdraws a request instead of cancelling
        // a booking.
        QTest::newRow("visitor, pencilled")
            << QList<CalendarEvent> { linkedEvent(u"x"_s, u"laser/bk1"_s, s, e),
                   bookingEvent(u"bk1"_s, s, e, BookingState::Pencilled, u"laser"_s) }
            << u"Withdraw your Laser request?"_s << u"Your request for WHEN is still waiting for approval."_s
            << u"Withdraw request"_s;
    }
    void askToUnbook()
    {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, events, false);
        // Presses the other button, so every row must give false while the question itself is
        // still checked in full.
        questions.answers = { u"Cancel"_s };
        QVERIFY(!ran(model.bookings().askToUnbook(*events.first().ref())));
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, title);
        QCOMPARE(questions.asked.first().message.value_or(QString()),
            QString(message).replace(u"WHEN"_s, model.bookings().askWhen(at(16, 23), at(17, 1))));
        QCOMPARE(questions.asked.first().buttons.last(), ModalButton(action, ModalButtonKind::primary, true));
    }

    void askToRestate_data()
    {
        // An empty title means that nothing is asked.
        QTest::addColumn<std::optional<QString>>("member");
        QTest::addColumn<BookingState>("from");
        QTest::addColumn<BookingState>("to");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        const std::optional<QString> member = u"u2"_s;
        QTest::newRow("confirm") << member << BookingState::Pencilled << BookingState::Confirmed
                                 << u"Confirm Ana’s booking?"_s << u"Confirm"_s;
        QTest::newRow("mark disputable") << member << BookingState::Confirmed << BookingState::Disputable
                                         << u"Mark Ana’s booking as disputable?"_s << u"Change booking"_s;
        // Setting the state the booking already has changes nothing, so it goes through unasked.
        QTest::newRow("same state") << member << BookingState::Confirmed << BookingState::Confirmed << QString()
                                    << QString();
        // The name Ana is set on this booking too, but without a member there is no one to notify
        // and so no question.
        QTest::newRow("no booker") << std::optional<QString>() << BookingState::Pencilled << BookingState::Confirmed
                                   << QString() << QString();
    }
    void askToRestate()
    {
        QFETCH(std::optional<QString>, member);
        QFETCH(BookingState, from);
        QFETCH(BookingState, to);
        QFETCH(QString, title);
        QFETCH(QString, action);
        CalendarModel model;
        ButtonQuestions questions;
        const CalendarEvent event = memberBooking(u"x"_s, at(16, 9), at(16, 10), from, u"Ana"_s, member);
        prepare(model, questions, { event }, false);
        // Dereferenced at once, so the event has to count as a booking in every row, also in the
        // one without a member.
        const EventBooking booking = *model.workspaces().booking(event);
        // True in every row: a question agreed to and no question at all both let the change go
        // ahead.
        QVERIFY(ran(model.bookings().askToRestate(booking, event, to)));
        QCOMPARE(questions.asked.size(), title.isEmpty() ? 0 : 1);
        // No question was recorded, so first() below would have nothing to return.
        if (title.isEmpty())
            return;
        QCOMPARE(questions.asked.first().title, title);
        QCOMPARE(questions.asked.first().message.value_or(QString()),
            u"Room 4, "_s + model.bookings().askWhen(at(16, 9), at(16, 10)) + u". Ana will be notified."_s);
        QCOMPARE(questions.asked.first().buttons.last().title, action);
    }

    // Always asked, with or without bookings.
    void askToMoveCalendar_data()
    {
        QTest::addColumn<QList<EventRef>>("refs");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        const EventRef plain { u"c1"_s, u"plain"_s };
        QTest::newRow("one") << QList<EventRef> { plain } << u"c2"_s << u"Move “Plain” to Home?"_s;
        // The event can't be looked up, so the word "event" takes the place of its title; the
        // question is asked all the same.
        QTest::newRow("one not loaded") << QList<EventRef> { EventRef { u"c1"_s, u"gone"_s } } << u"c2"_s
                                        << u"Move “event” to Home?"_s;
        // With two events the number replaces the titles, so it doesn't matter that one of them
        // isn't loaded.
        QTest::newRow("two, unknown calendar") << QList<EventRef> { plain, EventRef { u"c1"_s, u"gone"_s } } << u"c9"_s
                                               << u"Move 2 events to this calendar?"_s;
    }
    void askToMoveCalendar()
    {
        QFETCH(QList<EventRef>, refs);
        QFETCH(QString, target);
        QFETCH(QString, title);
        CalendarModel model;
        ButtonQuestions questions;
        prepare(model, questions, { eventOf(u"Plain"_s, u"c1"_s, at(16, 9), at(16, 10), false, u"plain"_s) }, false);
        // Keeps ButtonQuestions from pressing the action when no answer is scripted, so the move
        // is turned down.
        questions.pressAction = false;
        QVERIFY(!ran(model.bookings().askToMoveCalendar(refs, target)));
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, title);
        QVERIFY(!questions.asked.first().message);
        QCOMPARE(questions.asked.first().buttons.last(), ModalButton(u"Move"_s, ModalButtonKind::primary, true));
    }
};

// The Q_OBJECT class is declared in this source file and not in a header, so moc's output is
// included right below; without it the meta-object would be missing when linking.
TOLVA_TEST_GUILESS_MAIN(TestModelBookingQuestions)
#include "tst_ModelBookingQuestions.moc"
