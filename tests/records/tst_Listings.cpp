/*
 * Decodes literal JSON texts into Listings and checks either the resulting value or the path at
 * which decoding gave up. Every text goes through decodeText(), which reports bad input by
 * throwing json::DecodeError; failures() catches it and the other slots let it escape. Qt Test
 * runs a slot ending in _data first and then calls the slot of the same name once per row, so
 * QFETCH names and types have to match the columns added there.
 */
#include "TestMain.h"
#include "records/Listings.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Listings decodeText(const QByteArray& text)
{
    return json::decode<Listings>(text);
}

} // namespace

class TestListings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "open" missing or null is absent; an empty list stays an empty list.
    void openTimes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("openCount"); // -1 for absent

        QTest::newRow("missing") << QByteArray(R"({"listings":[]})") << -1;
        QTest::newRow("null") << QByteArray(R"({"listings":[],"open":null})") << -1;
        QTest::newRow("empty") << QByteArray(R"({"listings":[],"open":[]})") << 0;
        QTest::newRow("one") << QByteArray(
            R"({"listings":[],"open":[{"start":"2024-05-01T09:00:00Z","end":"2024-05-01T10:00:00Z"}]})")
                             << 1;
    }

    void openTimes()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, openCount);
        const Listings listings = decodeText(json);
        QVERIFY(listings.listings.isEmpty());
        // A count of -1 makes the right side false, so has_value() must be false as well; 0 still
        // demands a list that is present but empty.
        QCOMPARE(listings.open.has_value(), openCount >= 0);
        if (listings.open)
            QCOMPARE(listings.open->size(), openCount);
    }

    void listing()
    {
        // Adjacent literals join into one JSON text. The second listing also carries the unknown
        // key "extra", which must not make decoding fail.
        const Listings listings
            = decodeText(R"({"listings":[)"
                         R"({"start":"2024-05-01T09:00:00Z","end":"2024-05-01T10:00:00Z","title":"Open"},)"
                         R"({"start":"2024-05-01T11:00:00Z","end":"2024-05-01T12:00:00Z","title":"Desk",)"
                         R"("eventId":"cal/ev1","calendarId":"auto","extra":true}]})");
        QCOMPARE(listings.listings.size(), 2);
        const Listings::Listing& bare = listings.listings.at(0);
        QVERIFY(!bare.eventId && !bare.calendarId);
        QCOMPARE(bare.title, u"Open"_s);
        // Values are positional, so they depend on the declaration order of the members: start,
        // end, title, then the two ids.
        const Listings::Listing expected { QDateTime(QDate(2024, 5, 1), QTime(11, 0), Qt::UTC),
            QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC), u"Desk"_s, u"cal/ev1"_s, u"auto"_s };
        QCOMPARE(listings.listings.at(1), expected);
        // Equal values have to hash alike, or lookups in a QSet or QHash would miss them.
        QCOMPARE(qHash(listings.listings.at(1)), qHash(expected));
        Listings::Listing other = expected;
        other.calendarId.reset();
        QVERIFY(other != expected);
    }

    // One bad listing fails the whole answer at its own key.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        QTest::newRow("no listings") << QByteArray(R"({"open":[]})") << "listings";
        QTest::newRow("listing without title")
            << QByteArray(R"({"listings":[{"start":"2024-05-01T09:00:00Z","end":"2024-05-01T10:00:00Z"}]})")
            << "listings[0].title";
        QTest::newRow("eventId as number") << QByteArray(
            R"({"listings":[{"start":"2024-05-01T09:00:00Z","end":"2024-05-01T10:00:00Z","title":"a","eventId":4}]})")
                                           << "listings[0].eventId";
        QTest::newRow("open span without end")
            << QByteArray(R"({"listings":[],"open":[{"start":"2024-05-01T09:00:00Z"}]})") << "open[0].end";
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            decodeText(json);
            // QFAIL leaves the slot, so it is reached only when decodeText() returned without
            // throwing.
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.pathText(), path);
        }
    }
};

TOLVA_TEST_GUILESS_MAIN(TestListings)
#include "tst_Listings.moc"
