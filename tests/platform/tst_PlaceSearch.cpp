/*
 * Checks how a place search builds its request URL, reads the answer and reports failures, first
 * through the static functions on fixed input and then through whole searches against a local
 * FakeServer. The table-driven tests need no server: each row gives an input and the exact result
 * or refusal. The server tests each start their own FakeServer, point a ServicePlaceSearch at its
 * origin, and check both the places returned and the requests the server recorded. Searches are
 * coroutines, so the tests wait for each one before looking at anything it changed.
 */
#include "TestMain.h"
#include "platform/PlaceSearch.h"

#include "base/Json.h"
#include "fakeserver/FakeServer.h"
#include "net/APIError.h"

#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Blocks until the task is done and hands back its result, so a plain test slot can call a
// coroutine. The task is taken by value and moved on, because a QCoro task can't be copied.
template <typename T> T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

using Place = PlaceSearch::Place;

// What a search fails with ("api", "decode"), or "" when it answers: caught
// inside, as an exception must not leave a task that is being waited for.
QCoro::Task<QString> failureOf(PlaceSearch& search, QString query)
{
    // Both the call and the await stand inside the try, so a failure is caught whichever of them
    // raises it. Any other exception type still gets out.
    try {
        QCoro::Task<std::optional<Place>> searching = search.search(query);
        co_await std::move(searching);
        // Also reached when the search finds nothing: that is an answer, not a failure.
        co_return QString();
    } catch (const APIError&) {
        co_return u"api"_s;
    } catch (const json::DecodeError&) {
        co_return u"decode"_s;
    }
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name, or once if there is
// none. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestPlaceSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void requestUrl_data();
    void requestUrl();
    void queryText_data();
    void queryText();
    void againstTheTestServer();
    void suggestionsFromTheTestServer_data();
    void suggestionsFromTheTestServer();
    void noAddressSearchesNothing();
};

void TestPlaceSearch::parse_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<std::optional<Place>>("place");

    QTest::newRow("the first of several") << QByteArray(R"([{"name":"A","display_name":"A, 1 St"},{"name":"B"}])")
                                          << false << std::optional(Place { u"A"_s, u"A, 1 St"_s });
    QTest::newRow("no name") << QByteArray(R"([{"name":null,"display_name":"1 St"}])") << false
                             << std::optional(Place { std::nullopt, u"1 St"_s });
    QTest::newRow("no address") << QByteArray(R"([{"name":"A"}])") << false
                                << std::optional(Place { u"A"_s, std::nullopt });
    // An empty list gives no place and no exception, while JSON that isn't a list, in the next
    // row, throws.
    QTest::newRow("nothing found") << QByteArray("[]") << false << std::optional<Place>();
    QTest::newRow("not a list") << QByteArray(R"({"name":"A"})") << true << std::optional<Place>();
    // A bad item is passed over, the good ones after it still count.
    QTest::newRow("a name of the wrong type") << QByteArray(R"([{"name":3}])") << false << std::optional<Place>();
    // 3 is no object and 7 is no string, so the third item is the first usable one and gives "A".
    QTest::newRow("a bad item first") << QByteArray(R"([3,{"name":7},{"name":"A"}])") << false
                                      << std::optional(Place { u"A"_s, std::nullopt });
    QTest::newRow("not JSON") << QByteArray("<html>") << true << std::optional<Place>();
}

void TestPlaceSearch::parse()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, fails);
    QFETCH(std::optional<Place>, place);
    try {
        QCOMPARE(ServicePlaceSearch::parse(answer), place);
        // Rows that must fail expect an empty place, so an answer wrongly read as "nothing found"
        // would pass the comparison above. This line catches it.
        QVERIFY(!fails);
    } catch (const json::DecodeError&) {
        QVERIFY(fails);
    }
}

void TestPlaceSearch::requestUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url"); // empty: refused

    // In the query, é becomes its UTF-8 bytes C3 A9, and & becomes %26, as a bare & would end the
    // q parameter and start another.
    QTest::newRow("https") << u"https://places.example.org"_s
                           << u"https://places.example.org/search?q=caf%C3%A9%20%26%20bar&format=jsonv2&limit=1"_s;
    // The path is kept, and its trailing slash doesn't lead to a double slash before "search".
    QTest::newRow("https with a path")
        << u"https://example.org/nominatim/"_s
        << u"https://example.org/nominatim/search?q=caf%C3%A9%20%26%20bar&format=jsonv2&limit=1"_s;
    QTest::newRow("plain http elsewhere is refused") << u"http://places.example.org"_s << u""_s;
    QTest::newRow("plain http on this machine")
        << u"http://127.0.0.1:8080"_s
        << u"http://127.0.0.1:8080/search?q=caf%C3%A9%20%26%20bar&format=jsonv2&limit=1"_s;
    QTest::newRow("credentials in the address are refused") << u"https://user:pw@example.org"_s << u""_s;
    QTest::newRow("not an address") << u"places"_s << u""_s;
}

void TestPlaceSearch::requestUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    // A refusal is an empty QUrl, which prints as "". No limit is passed here, so the rows'
    // limit=1 is the default.
    QCOMPARE(ServicePlaceSearch::requestUrl(QUrl(address), u"café & bar"_s).toString(QUrl::FullyEncoded), url);
}

void TestPlaceSearch::queryText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("a comma") << u"12 Rue Bleue, Paris"_s << u"12%20Rue%20Bleue%2C%20Paris"_s;
    // A literal + has to go out as %2B, since many servers read a bare + in a query as a space.
    QTest::newRow("slash, plus, star") << u"a/b+c*d"_s << u"a%2Fb%2Bc%2Ad"_s;
    // Each typed % becomes %25, so "%2C" is sent as "%252C" and isn't mistaken for an encoded
    // comma.
    QTest::newRow("percent markers") << u"%1 %2C"_s << u"%251%20%252C"_s;
}

void TestPlaceSearch::queryText()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    const QUrl url = ServicePlaceSearch::requestUrl(QUrl(u"https://places.example.org"_s), typed, 5);
    QCOMPARE(url.toString(QUrl::FullyEncoded),
        u"https://places.example.org/search?q="_s + sent + u"&format=jsonv2&limit=5"_s);
    // Decoding the parameter must give back exactly what was typed.
    QCOMPARE(QUrlQuery(url).queryItemValue(u"q"_s, QUrl::FullyDecoded), typed);
}

void TestPlaceSearch::againstTheTestServer()
{
    FakeServer server;
    QVERIFY(server.start());
    server.serveCatalogue();
    ServicePlaceSearch search(server.origin());

    const std::optional<Place> luna = run(search.search(u"Cafe Luna"_s));
    QVERIFY(luna);
    QCOMPARE(PlaceSearch::describe(*luna, u"Cafe Luna"_s), u"Cafe Luna, 1 Main Street, Springfield"_s);
    // Taken before the later searches, so the one request listed is the one for "Cafe Luna".
    const QList<FakeServer::Request> asked = server.requestsTo(u"/search"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query().value(u"q"_s), u"Cafe Luna"_s);
    QCOMPARE(asked.first().query().value(u"limit"_s), u"1"_s);
    QVERIFY(asked.first().header("user-agent").startsWith("Tolva/"));

    const std::optional<Place> hall = run(search.search(u"town"_s));
    QVERIFY(hall);
    QCOMPARE(PlaceSearch::describe(*hall, u"town"_s), u"Town Hall, 2 Market Square, Springfield"_s);
    const std::optional<Place> street = run(search.search(u"main"_s));
    QVERIFY(street);
    // No name: the query stands for it.
    QCOMPARE(PlaceSearch::describe(*street, u"main"_s), u"main, Main Street, Springfield"_s);
    QCOMPARE(run(search.search(u"nowhere at all"_s)), std::nullopt);

    // Each prepared failure is set just before the search meant to meet it: status 500 ends in an
    // APIError, a 200 with a body that isn't JSON in a DecodeError.
    server.failNext(FakeServer::Reply::error(500, u"down"_s));
    QCOMPARE(run(failureOf(search, u"cafe"_s)), u"api"_s);
    server.failNext(FakeServer::Reply::text(200, "<html>"));
    QCOMPARE(run(failureOf(search, u"cafe"_s)), u"decode"_s);
}

void TestPlaceSearch::suggestionsFromTheTestServer_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("found"); // names, or addresses where there is none

    const QStringList town { u"Springfield Library"_s, u"Springfield Station"_s, u"Cafe Luna"_s, u"Town Hall"_s,
        u"Main Street, Springfield"_s, u"Cafe Sol"_s, u"Cafe Nord"_s, u"City Park"_s };
    // The request still carries limit=20, as the test checks below, yet only eight places come
    // back.
    QTest::newRow("eight at most") << u"springfield"_s << 20 << town;
    QTest::newRow("the limit asked for") << u"Springfield"_s << 5 << town.mid(0, 5);
    // The spaces around the query don't keep it from matching.
    QTest::newRow("names first, then addresses")
        << u" cafe "_s << 8 << QStringList { u"Cafe Luna"_s, u"Cafe Sol"_s, u"Cafe Nord"_s, u"Riverside Cafe"_s };
    QTest::newRow("one") << u"main"_s << 1 << QStringList { u"Main Street, Springfield"_s };
    QTest::newRow("nothing found") << u"nowhere at all"_s << 8 << QStringList {};
}

void TestPlaceSearch::suggestionsFromTheTestServer()
{
    QFETCH(QString, query);
    QFETCH(int, limit);
    QFETCH(QStringList, found);
    FakeServer server;
    QVERIFY(server.start());
    server.serveCatalogue();
    ServicePlaceSearch search(server.origin());

    QStringList names;
    for (const Place& place : run(search.suggest(query, limit)))
        names.append(place.name.value_or(place.address.value_or(QString())));
    QCOMPARE(names, found);
    const QList<FakeServer::Request> asked = server.requestsTo(u"/search"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query().value(u"limit"_s), QString::number(limit));
    // The server itself keeps to the limit, not only the client's reading.
    const QByteArray answer = FakeServer::placeSearchAnswer(asked.first()).body;
    // The bound of 100 is far above any row's count, so the parser cuts nothing and the size is
    // what the server sent, such as 5 for the row with limit 5.
    QCOMPARE(ServicePlaceSearch::parseAll(answer, 100).size(), found.size());
}

void TestPlaceSearch::noAddressSearchesNothing()
{
    ServicePlaceSearch search { QUrl() };
    // With an empty address the search ends with no place instead of throwing.
    QCOMPARE(run(search.search(u"Cafe Luna"_s)), std::nullopt);
}

TOLVA_TEST_MAIN(TestPlaceSearch)
#include "tst_PlaceSearch.moc"
