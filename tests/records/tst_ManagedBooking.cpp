/*
 * Checks how a page booking and a resource booking look through ManagedBooking, how history
 * entries decode, and which defaults a BookingFilter takes from the clock. The helpers build
 * bookings with fixed UTC times, so two calls with the same id give equal values and a test
 * changes just the field it is about. filterDefaults() swaps the process-wide Clock for a manual
 * one and has to take it out again before the slot ends. The history rows expect either the
 * failing path or the word "decoded".
 */
#include "TestMain.h"
#include "base/Clock.h"
#include "records/ManagedBooking.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <QTimeZone>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

Booking pageBooking(const QString& id)
{
    Booking booking;
    booking.id = id;
    booking.bookingTypeId = u"s1"_s;
    booking.start = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    booking.end = booking.start.addSecs(3600);
    booking.status = u"rescheduled"_s;
    booking.customer.name = u"Ann"_s;
    return booking;
}

// No customer is set here, which is why derivedValues() expects an empty who() for this kind.
ResourceBooking resourceBooking(const QString& id)
{
    ResourceBooking booking;
    booking.id = id;
    booking.start = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    booking.end = booking.start.addSecs(3600);
    booking.state = BookingState::Disputable;
    return booking;
}

} // namespace

class TestManagedBooking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both kinds behind one identity: prefixed ids, the booker, the state text.
    void derivedValues()
    {
        // Both bookings share the raw id 42, so only the "page:" and "resource:" prefixes keep
        // their ids apart.
        const ManagedBooking page(pageBooking(u"42"_s));
        const ManagedBooking resource(resourceBooking(u"42"_s));
        QCOMPARE(page.id(), u"page:42"_s);
        QCOMPARE(resource.id(), u"resource:42"_s);
        QVERIFY(page != resource);
        QCOMPARE(page.who(), u"Ann"_s);
        QCOMPARE(resource.who(), u""_s);
        QCOMPARE(page.state(), u"rescheduled"_s);
        QCOMPARE(resource.state(), u"disputable"_s);
        QVERIFY(!page.reference());
    }

    // Two copies of one booking that differ only in the host notes keep the id
    // and are not equal; a set keeps both.
    void identityAndEquality()
    {
        Booking noted = pageBooking(u"b1"_s);
        noted.hostNotes = u"Call first"_s;
        const ManagedBooking plain(pageBooking(u"b1"_s));
        const ManagedBooking changed(noted);
        QCOMPARE(plain.id(), changed.id());
        QVERIFY(plain != changed);
        // The third element equals plain and is dropped as a duplicate; changed shares its id but
        // differs in value, so two of the three remain.
        QCOMPARE(QSet<ManagedBooking>({ plain, changed, ManagedBooking(pageBooking(u"b1"_s)) }).size(), 2);
    }

    void historyEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Holds the path of the expected failure, or "decoded" for rows that must succeed.
        // hasDetail matters only for the latter.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("hasDetail");
        // Also covers fractional seconds in "at", which must be accepted like whole ones.
        QTest::newRow("detail null") << QByteArray(
            R"({"at":"2024-03-01T08:00:00.5Z","action":"a","by":"b","detail":null})")
                                     << u"decoded"_s << false;
        QTest::newRow("no detail") << QByteArray(R"({"at":"2024-03-01T08:00:00Z","action":"a","by":"b","x":1})")
                                   << u"decoded"_s << false;
        QTest::newRow("detail") << QByteArray(R"({"at":"2024-03-01T08:00:00Z","action":"a","by":"b","detail":"d"})")
                                << u"decoded"_s << true;
        QTest::newRow("no by") << QByteArray(R"({"at":"2024-03-01T08:00:00Z","action":"a"})") << u"by"_s << false;
        QTest::newRow("at not a date") << QByteArray(R"({"at":"yesterday","action":"a","by":"b"})") << u"at"_s << false;
        QTest::newRow("null action") << QByteArray(R"({"at":"2024-03-01T08:00:00Z","action":null,"by":"b"})")
                                     << u"action"_s << false;
    }

    void historyEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        QFETCH(bool, hasDetail);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QCOMPARE(failurePath<BookingHistoryEntry>(object), failure);
        // Rows expected to fail are kept out, because decodeValue() would throw on them.
        if (failure == u"decoded"_s)
            QCOMPARE(json::decodeValue<BookingHistoryEntry>(object).detail.has_value(), hasDetail);
    }

    // The range defaults are taken when a filter is made: a minute before and
    // a minute after midnight give different days, 120 calendar days apart
    // across the change to summer time.
    void filterDefaults()
    {
        // The system zone is used because the expected bounds come from startOfDay(), which works
        // in local time.
        const QDateTime beforeMidnight(QDate(2024, 3, 4), QTime(23, 59), QTimeZone::systemTimeZone());
        ManualClock clock(beforeMidnight);
        Clock::install(&clock);
        const BookingFilter late;
        // 23:59 on 4 March plus 120 seconds is 00:01 on 5 March, so the second filter sees the
        // next day.
        clock.setNow(beforeMidnight.addSecs(120));
        const BookingFilter early;
        // Taken out before the first check: a failing QCOMPARE returns from the slot at once,
        // which would leave the installed pointer referring to a destroyed local.
        Clock::install(nullptr);

        QCOMPARE(late.from, QDate(2024, 3, 4).startOfDay());
        // Counting 120 days from 4 March: 27 reach 31 March, 57 reach 30 April, 88 reach 31 May,
        // 118 reach 30 June, and two more give 2 July.
        QCOMPARE(late.to, QDate(2024, 7, 2).startOfDay());
        // Adding 120 times 24 hours instead of calendar days would land on 01:00 in a zone that
        // moved its clocks forward in between.
        QCOMPARE(late.to.time(), QTime(0, 0));
        QCOMPARE(early.from, QDate(2024, 3, 5).startOfDay());
        QVERIFY(late != early);
        // Only the range is given, so equality also shows that the remaining members have the same
        // defaults in both filters.
        const BookingFilter same { .from = early.from, .to = early.to };
        QVERIFY(early == same);
    }

    void kindRawValues()
    {
        QVERIFY(bookingFilterKindFromString(u"pages") == BookingFilter::Kind::pages);
        // Matching is case-sensitive, and text that names no kind gives an empty result rather
        // than a fallback kind.
        QVERIFY(!bookingFilterKindFromString(u"Pages"));
        QVERIFY(!bookingFilterKindFromString(u""));
        QStringList raw;
        for (const BookingFilter::Kind kind : bookingFilterKinds())
            raw.append(toString(kind));
        // Comparing lists fixes the order of bookingFilterKinds() as well as its contents.
        QCOMPARE(raw, (QStringList { u"all"_s, u"pages"_s, u"resources"_s }));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestManagedBooking)
#include "tst_ManagedBooking.moc"
