/*
 * Decodes calendar event JSON and checks required and optional keys, times with offsets, nested
 * bookings and the paths of refused input. It also covers two kinds of identity: the local id that
 * each decoding creates anew, and the reference built from the calendar and event ids, which is
 * the same for equal texts. The cases build on one object holding just the required keys, changed
 * a key or two at a time.
 */
#include "TestMain.h"
#include "records/CalendarEvent.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// The start has no fraction of a second and the end has one, so tests using this object depend on
// both spellings being readable.
QJsonObject requiredOnly()
{
    return QJsonDocument::fromJson(R"({"calendarId":"c1","calendar":"Work","title":"Standup",)"
                                   R"("start":"2024-05-01T08:00:00Z","end":"2024-05-01T08:15:00.000Z","allDay":false})")
        .object();
}

CalendarEvent decodeObject(const QJsonObject& object)
{
    return json::decodeValue<CalendarEvent>(object);
}

} // namespace

class TestCalendarEvent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every optional key set to null reads as the six required keys alone.
    void nullOptionalsAreAbsent()
    {
        QJsonObject nulls = requiredOnly();
        // Sets thirteen keys to null. A new optional key has to be added to this list by hand to
        // be covered.
        for (const char* key : { "color", "startDate", "endDate", "hold", "availability", "eventId", "recurringEventId",
                 "free", "response", "resourceBooking", "resourceLink", "reminders", "bookingId" })
            nulls.insert(QLatin1StringView(key), QJsonValue::Null);
        const CalendarEvent event = decodeObject(nulls);
        QCOMPARE(event.title, u"Standup"_s);
        QCOMPARE(event.end, QDateTime(QDate(2024, 5, 1), QTime(8, 15), Qt::UTC));
        QVERIFY(!event.color && !event.hold && !event.eventId && !event.resourceBooking && !event.reminders);
        // Without an event id there is nothing to refer to, so ref() is empty although the
        // calendar id is known.
        QVERIFY(!event.ref());
    }

    void allKeys()
    {
        const CalendarEvent event = decodeObject(QJsonDocument::fromJson(
            R"({"calendarId":"c1","calendar":"Work",)"
            R"("color":"#ff0000","title":"Trip","start":"2024-05-01T00:00:00+02:00","end":"2024-05-03T00:00:00+02:00",)"
            R"("allDay":true,"startDate":"2024-05-01","endDate":"2024-05-03","hold":false,"availability":true,)"
            R"("eventId":"e1","recurringEventId":"r1","free":true,"response":"declined",)"
            R"("resourceBooking":{"resourceId":"room","state":"confirmed","held":true},)"
            R"("resourceLink":"room/e9","reminders":[10,10],"bookingId":"b1","location":"ignored"})")
                                                     .object());
        // Midnight on 1 May at +02:00 is 22:00 on 30 April in UTC. QDateTime compares the moment,
        // so the offset it was written with does not matter here.
        QCOMPARE(event.start, QDateTime(QDate(2024, 4, 30), QTime(22, 0), Qt::UTC));
        // Repeated reminders are kept; the list is not reduced to distinct values.
        QCOMPARE(event.reminders, (QList<qint64> { 10, 10 }));
        QVERIFY(event.resourceBooking->state == BookingState::Confirmed);
        QCOMPARE(event.resourceBooking->held, std::optional<bool>(true));
        QVERIFY(!event.resourceBooking->workspaceId);
        QCOMPARE(event.ref(), (EventRef { u"c1"_s, u"e1"_s }));
    }

    // Each decoding is a new local identity; a copy keeps it.
    void identity()
    {
        const CalendarEvent first = decodeObject(requiredOnly());
        const CalendarEvent second = decodeObject(requiredOnly());
        // The input is identical both times, so the id cannot come from the JSON. It must not be
        // used to recognise the same event after a fresh decoding; ref() is stable for that when
        // an event id is present.
        QVERIFY(first.id != second.id);
        QVERIFY(!first.id.isNull());
        QCOMPARE(first.id.version(), QUuid::Random);
        const CalendarEvent copy = first;
        QCOMPARE(copy.id, first.id);
        // Two default-constructed events also differ, so the id is made on construction and not by
        // the decoder alone.
        QVERIFY(CalendarEvent {}.id != CalendarEvent {}.id);
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        QJsonObject noAllDay = requiredOnly();
        noAllDay.remove(u"allDay"_s);
        QTest::newRow("allDay missing") << noAllDay << "allDay";
        QTest::newRow("allDay as 0") << with(requiredOnly(), u"allDay"_s, 0) << "allDay";
        QTest::newRow("allDay as text") << with(requiredOnly(), u"allDay"_s, u"false"_s) << "allDay";
        QTest::newRow("hold as 1") << with(requiredOnly(), u"hold"_s, 1) << "hold";
        // Times must be text; a number is refused and not read as a timestamp.
        QTest::newRow("start as number") << with(requiredOnly(), u"start"_s, 1714550400) << "start";
        QTest::newRow("start not ISO") << with(requiredOnly(), u"start"_s, u"May 1"_s) << "start";
        QTest::newRow("reminder null") << with(requiredOnly(), u"reminders"_s, QJsonArray { 10, QJsonValue::Null })
                                       << "reminders[1]";
        QTest::newRow("reminder text") << with(requiredOnly(), u"reminders"_s, QJsonArray { u"10"_s })
                                       << "reminders[0]";
        // The state is mapped to an enumeration, so text outside the known set fails the whole
        // event instead of being stored as it came.
        QTest::newRow("unknown booking state") << with(requiredOnly(), u"resourceBooking"_s,
            QJsonObject { { u"resourceId"_s, u"r"_s }, { u"state"_s, u"maybe"_s } })
                                               << "resourceBooking.state";
        // The state is valid here, which leaves the missing resource id as the sole reason to
        // fail.
        QTest::newRow("booking without resource")
            << with(requiredOnly(), u"resourceBooking"_s, QJsonObject { { u"state"_s, u"pencilled"_s } })
            << "resourceBooking.resourceId";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<CalendarEvent>(object), path);
    }

    // An empty reminder list stays distinct from none; an empty event id still names a server event.
    void emptyValues()
    {
        const CalendarEvent event
            = decodeObject(with(with(requiredOnly(), u"reminders"_s, QJsonArray {}), u"eventId"_s, u""_s));
        QVERIFY(event.reminders && event.reminders->isEmpty());
        // ref() depends on whether the event id is present, not on whether it has any text.
        QCOMPARE(event.ref(), (EventRef { u"c1"_s, u""_s }));
    }

    // Equal references hash alike; swapping the texts gives another reference.
    void eventRefKeys()
    {
        const EventRef a { u"cal"_s, u"ev"_s };
        const EventRef swapped { u"ev"_s, u"cal"_s };
        QCOMPARE(qHash(a), qHash(EventRef { u"cal"_s, u"ev"_s }));
        QVERIFY(a != swapped);
        // The third reference equals the first, so two of the three remain; the swapped one counts
        // separately because each text belongs to its own field.
        QSet<EventRef> set { a, swapped, EventRef { u"cal"_s, u"ev"_s } };
        QCOMPARE(set.size(), 2);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestCalendarEvent)
#include "tst_CalendarEvent.moc"
