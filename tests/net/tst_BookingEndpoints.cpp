/*
 * Runs AdminAPI calls against a fake server and checks what each answer becomes: a decoded value,
 * a decode failure naming the field, or a server error passed on. A test either plants an answer
 * with onAdmin() or uses what the fixture answers by itself, then runs the call to its end with
 * nettest::run(). It compares outcome.failure(), which reads "value" when the call succeeded,
 * before it looks into outcome.value. Data rows carry the answer together with the outcome
 * expected of it.
 */
#include "EndpointSupport.h"
#include "TestMain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using nettest::jsonText;
using Reply = FakeServer::Reply;

// What the bookings manager's endpoints make of the server's answers.
class TestBookingEndpoints : public QObject {
    Q_OBJECT

private:
    nettest::EndpointFixture m_fixture;

    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { Clock::install(nullptr); }
    // QTest calls this before each data row too, which reference() needs: it expects exactly one
    // recorded request per row.
    void init() { m_fixture.reset(); }

    void pageDetail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("made");
        const QByteArray booking = "'booking':{'id':'b1','bookingTypeId':'s1','start':'2024-03-05T09:00:00Z','end':'"
                                   "2024-03-05T10:00:00Z','status':'pending','customer':{'name':'Ann'}}";
        const QByteArray history = "'history':[{'at':'2024-03-01T08:00:00.250Z','action':'created','by':'Ann'}]";
        const QByteArray made = "'resourceBookings':[{'id':'rb1','start':'2024-03-05T09:00:00Z','end':'2024-03-05T10:"
                                "00:00Z','state':'confirmed'}]";
        // A missing "resourceBookings" and a null one both decode to an empty list, whereas a
        // missing "history" fails the whole answer.
        QTest::newRow("no resource bookings") << jsonText("{" + booking + "," + history + "}") << u"value"_s << 0;
        QTest::newRow("null resource bookings")
            << jsonText("{" + booking + "," + history + ",'resourceBookings':null}") << u"value"_s << 0;
        QTest::newRow("one made") << jsonText("{" + booking + "," + history + "," + made + "}") << u"value"_s << 1;
        QTest::newRow("no history") << jsonText("{" + booking + "}") << u"decode:history:The data is missing."_s << 0;
        QTest::newRow("a history line without by")
            << jsonText("{" + booking + ",'history':[{'at':'2024-03-01T08:00:00Z','action':'created'}]}")
            << u"decode:history[0].by:The data is missing."_s << 0;
    }

    void pageDetail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, failure);
        QFETCH(int, made);
        server().onAdmin(u"GET"_s, u"bookings/b1"_s, Reply::json(answer));
        const auto outcome = nettest::run(api().bookingDetail(u"b1"_s));
        // Only the kind and the field path are compared, not the wording: "decode:history:The data
        // is missing." is cut to "decode:history". A plain "value" has no colon and stays whole.
        QCOMPARE(outcome.failure().section(u':', 0, 1), failure.section(u':', 0, 1));
        if (!outcome.value)
            return;
        QCOMPARE(outcome.value->booking.id, u"b1"_s);
        QCOMPARE(outcome.value->history.size(), 1);
        // The fraction of a second must survive decoding: 08:00:00.250Z ends in 250 milliseconds
        // here.
        QCOMPARE(outcome.value->history.first().at, QDateTime::fromMSecsSinceEpoch(1709280000250, Qt::UTC));
        QCOMPARE(outcome.value->resourceBookings.size(), made);
    }

    void resourceDetail()
    {
        const auto outcome = nettest::run(api().resourceBookingDetail(u"rb1"_s, u"r1"_s));
        QCOMPARE(outcome.failure(), u"value"_s);
        QCOMPARE(outcome.value->booking.clashes, QStringList { u"rb2"_s });
        QCOMPARE(outcome.value->history.first().detail, u"by the share link"_s);
    }

    void reference_data()
    {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("failure");
        const char* page = "{'kind':'page','booking':{'id':'b1','bookingTypeId':'s1','start':'2024-03-05T09:00:00Z',"
                           "'end':'2024-03-05T10:00:00Z','status':'confirmed','customer':{'name':'Ann'}}}";
        // The %1 is replaced by the kind in each row. The body has no bookingTypeId, status or
        // customer, so it decodes as a resource booking but fails once the kind says "page".
        const char* resource = "{'kind':'%1','booking':{'id':'rb1','start':'2024-03-05T09:00:00Z','end':'2024-03-"
                               "05T10:00:00Z','state':'pencilled'}}";
        QTest::newRow("page") << Reply::json(jsonText(page)) << u"page:b1"_s << u"value"_s;
        QTest::newRow("resource") << Reply::json(jsonText(QByteArray(resource).replace("%1", "resource")))
                                  << u"resource:rb1"_s << u"value"_s;
        // The kind is matched with its case: "Page" is not "page", so the booking is read as a
        // resource booking.
        QTest::newRow("any other kind") << Reply::json(jsonText(QByteArray(resource).replace("%1", "Page")))
                                        << u"resource:rb1"_s << u"value"_s;
        // This succeeds with nothing found. It takes both the 404 and this message; the rows below
        // change one or the other and get an error.
        QTest::newRow("not found") << Reply::error(404, u"No booking has that reference."_s) << u""_s << u"value"_s;
        QTest::newRow("another message") << Reply::error(404, u"No such booking."_s) << u""_s
                                         << u"api:server:No such booking."_s;
        QTest::newRow("the words in another case") << Reply::error(404, u"no booking has that reference"_s) << u""_s
                                                   << u"api:server:no booking has that reference"_s;
        QTest::newRow("unauthorised") << Reply::error(401, u"No booking has that reference"_s) << u""_s
                                      << u"api:unauthorized:"_s;
        QTest::newRow("a page booking without its kind's fields")
            << Reply::json(jsonText(QByteArray(resource).replace("%1", "page"))) << u""_s << u"decode"_s;
    }

    // Only the server's own "not found" is an answer of none; every other failure is passed on.
    void reference()
    {
        QFETCH(Reply, answer);
        QFETCH(QString, found);
        QFETCH(QString, failure);
        server().onAdmin(u"GET"_s, u"references/AB12C"_s, answer);
        // The tab, hyphen and blank are dropped and the letters raised before the path is built,
        // so "\tab-12 c" asks for references/AB12C.
        const auto outcome = nettest::run(api().booking(u"\tab-12 c"_s));
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(server().requests().first().rawPath, FakeServer::adminPath(u"references/AB12C"_s));
        // Which field is reported first is left open here; the row only demands some decode
        // failure.
        if (failure == u"decode"_s) {
            QVERIFY(outcome.failure().startsWith(u"decode:"_s));
            return;
        }
        QCOMPARE(outcome.failure(), failure);
        // There are two layers: the outer value says the call succeeded, the inner one whether a
        // booking was found. None found compares as an empty string.
        if (outcome.value)
            QCOMPARE(outcome.value->has_value() ? (*outcome.value)->id() : QString(), found);
    }

    // Letters and digits of any script stay, upper-cased; nothing left asks nothing.
    void referenceCleaning()
    {
        QCOMPARE(AdminAPI::normalisedReference(u" ab-12 c"_s), u"AB12C"_s);
        // The dash and the middle dot go, while the Arabic digit stays as it is and is not turned
        // into an ASCII one.
        QCOMPARE(AdminAPI::normalisedReference(u"ä–1٣·x"_s), u"Ä1٣X"_s);
        // A reference of only blanks and hyphens cleans to nothing, so the call answers "none
        // found" without reaching the server.
        const auto blank = nettest::run(api().booking(u" - "_s));
        QCOMPARE(blank.failure(), u"value"_s);
        QVERIFY(!blank.value->has_value());
        QVERIFY(server().requests().isEmpty());
    }

    void searchesDecode()
    {
        const auto pages = nettest::run(api().findBookings(BookingFilter()));
        QCOMPARE(pages.value->first().id, u"b1"_s);
        const auto resources = nettest::run(api().findResourceBookings(BookingFilter()));
        QCOMPARE(resources.value->first().reference, u"RM-2J8X"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestBookingEndpoints)
#include "tst_BookingEndpoints.moc"
