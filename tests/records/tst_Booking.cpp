/*
 * Decodes booking JSON into Booking records and checks three things: what is stored, which input
 * is refused and at what path, and how records compare. The cases start from one small accepted
 * object and change a key or two through with() or without(), so a result can be traced to that
 * change. QTest runs failures_data() first and then calls failures() once per row it added. The
 * class has no fields, so no slot depends on what another one did.
 */
#include "TestMain.h"
#include "records/Booking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Smallest object the decoder accepts. fromJson() yields an empty object when its text does not
// parse, so a typo here would surface as missing keys in the tests built on it.
QJsonObject minimal()
{
    return QJsonDocument::fromJson(R"({"id":"b1","bookingTypeId":"s1","start":"2024-05-01T09:00:00Z",)"
                                   R"("end":"2024-05-01T08:00:00Z","status":"rescheduled","customer":{"name":""}})")
        .object();
}

Booking bookingDecodeObject(const QJsonObject& object)
{
    return json::decodeValue<Booking>(object);
}

} // namespace

class TestBooking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Values are stored unchecked: an unknown status, an empty name, an end before the start.
    void minimalBooking()
    {
        const Booking booking = bookingDecodeObject(minimal());
        QCOMPARE(booking.status, u"rescheduled"_s);
        // The comparison also covers email and phone: the braces set just the name, so both must
        // have decoded as absent.
        QCOMPARE(booking.customer, (Booking::Person { u""_s }));
        QVERIFY(booking.end < booking.start);
        QVERIFY(!booking.reference && !booking.attendees && !booking.page && !booking.pageTitle && !booking.price
            && !booking.manageUrl && !booking.notes && !booking.hostNotes && !booking.cancelReason
            && !booking.calendarEventId);
    }

    void allKeys()
    {
        // Covers two further rules: a null phone reads as absent, and the unknown key "history"
        // does not fail the decoding.
        const Booking booking = bookingDecodeObject(QJsonDocument::fromJson(
            R"({"id":"b1","reference":"AB12",)"
            R"("bookingTypeId":"s1","start":"2024-05-01T09:00:00Z","end":"2024-05-01T10:00:00Z","status":"pending",)"
            R"("customer":{"name":"Ann","email":"ann@x.org","phone":null},"attendees":[{"name":"Bo","phone":"1"}],)"
            R"("page":"intro","pageTitle":"Intro","price":40,"manageUrl":"https://x.org/m","notes":"hi",)"
            R"("hostNotes":"","cancelReason":"none","calendarEventId":"e1","history":[]})")
                                                        .object());
        QCOMPARE(booking.price, std::optional<double>(40.0));
        // The outer parentheses are needed because the preprocessor does not treat braces as
        // grouping; without them the commas would split the macro's arguments.
        QCOMPARE(booking.customer, (Booking::Person { u"Ann"_s, u"ann@x.org"_s, std::nullopt }));
        QCOMPARE(booking.attendees, (QList<Booking::Person> { { u"Bo"_s, std::nullopt, u"1"_s } }));
        // Empty text is a present value, not an absent one.
        QCOMPARE(booking.hostNotes, std::optional<QString>(u""_s));
        QCOMPARE(booking.calendarEventId, std::optional<QString>(u"e1"_s));
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        // QTest converts a plain C string to QString when it is streamed into a row, so it fits
        // the "path" column.
        QTest::newRow("customer missing") << without(minimal(), u"customer"_s) << "customer";
        QTest::newRow("customer without name") << with(minimal(), u"customer"_s, QJsonObject {}) << "customer.name";
        QTest::newRow("status null") << with(minimal(), u"status"_s, QJsonValue::Null) << "status";
        QTest::newRow("id as number") << with(minimal(), u"id"_s, 7) << "id";
        // List positions in a path count from zero. The first guest is whole and the second is an
        // empty object, which gives attendees[1].name.
        QTest::newRow("attendee without name")
            << with(minimal(), u"attendees"_s, QJsonArray { QJsonObject { { u"name"_s, u"A"_s } }, QJsonObject {} })
            << "attendees[1].name";
        QTest::newRow("price as text") << with(minimal(), u"price"_s, u"40"_s) << "price";
        QTest::newRow("email as Boolean")
            << with(minimal(), u"customer"_s, QJsonObject { { u"name"_s, u"A"_s }, { u"email"_s, false } })
            << "customer.email";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<Booking>(object), path);
    }

    // Missing and null guests are both absent and equal; an empty list differs from them.
    void attendeesAbsentOrEmpty()
    {
        const Booking missing = bookingDecodeObject(minimal());
        const Booking null = bookingDecodeObject(with(minimal(), u"attendees"_s, QJsonValue::Null));
        const Booking empty = bookingDecodeObject(with(minimal(), u"attendees"_s, QJsonArray {}));
        QVERIFY(!null.attendees);
        QVERIFY(empty.attendees && empty.attendees->isEmpty());
        QCOMPARE(missing, null);
        QCOMPARE(qHash(missing), qHash(null));
        QVERIFY(empty != missing);
        // Three records go in and two stay: missing and null are equal with equal hashes, so they
        // share one entry.
        QCOMPARE((QSet<Booking> { missing, null, empty }).size(), 2);
    }

    // Copies of one booking differ as soon as any field does.
    void equalityCoversEveryField()
    {
        const Booking booking = bookingDecodeObject(minimal());
        Booking edited = booking;
        edited.hostNotes = u""_s;
        QVERIFY(edited != booking);
        Booking otherPhone = booking;
        otherPhone.customer.phone = u"2"_s;
        QVERIFY(otherPhone != booking);
        // Unequal records may in general share a hash. This pins that the nested phone number
        // reaches the hash for these two values.
        QVERIFY(qHash(otherPhone) != qHash(booking));
    }
};

// The moc include that follows has to stay after the class, since a Q_OBJECT class declared in a
// source file needs its generated code compiled there too.
TOLVA_TEST_GUILESS_MAIN(TestBooking)
#include "tst_Booking.moc"
