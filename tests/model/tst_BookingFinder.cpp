/*
 * Drives a BookingFinder against a local fake server and checks which searches it sends, which
 * bookings it ends up holding, and how failures, ended scopes and overlapping loads affect it.
 * Before each test, init puts back two stock answers, one page booking and one resource booking; a
 * test then swaps answers, fails a request or holds a reply back. Coroutines are either run to
 * their end with finish, or started and left waiting while the test changes something around them.
 * Loads and lookups get their connection from a ServerScope, so ending that scope is how a test
 * cuts them off.
 */
#include "TestMain.h"

#include "model/BookingFinder.h"
#include "model/CalendarModel.h"

#include "net/EndpointSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using nettest::jsonText;
using Reply = FakeServer::Reply;

namespace {

// Full paths, as the calls that hold, fail, release or count requests take them; onAdmin takes
// only the last part, such as "bookings".
const QString kPages = FakeServer::adminPath(u"bookings"_s);
const QString kResources = FakeServer::adminPath(u"resource-bookings"_s);

// Builds a page search answer with one booking. %2 is used twice, so start and end are equal; the
// tests here use only the id and the start, which decides the order in the list.
QByteArray pageList(const QString& id, const QString& start)
{
    return jsonText(QStringLiteral("{'bookings':[{'id':'%1','bookingTypeId':'s1','start':'%2','end':'%2',"
                                   "'status':'confirmed','customer':{'name':'Ann'}}]}")
                        .arg(id, start)
                        .toUtf8());
}

// The resource counterpart: its status word is under 'state' rather than 'status', and there is no
// customer.
QByteArray resourceList(const QString& id, const QString& start)
{
    return jsonText(QStringLiteral("{'bookings':[{'id':'%1','start':'%2','end':'%2','state':'pencilled'}]}")
                        .arg(id, start)
                        .toUtf8());
}

// The finder's ids carry their kind as a prefix: "b1" from the page answer reads "page:b1" here.
// Comparing these lists therefore checks kind, id and order at once.
QStringList bookingFinderIds(const QList<ManagedBooking>& bookings)
{
    QStringList list;
    for (const ManagedBooking& booking : bookings)
        list.append(booking.id());
    return list;
}

// Runs a coroutine of the finder to its end.
template <typename T> T finish(QCoro::Task<T> task)
{
    // Precondition: the coroutine ends with a value, because the next line dereferences it without
    // asking.
    const auto outcome = nettest::run(std::move(task));
    return *outcome.value;
}

// Overload for coroutines without a result; being no template, it is preferred over the one above
// for Task<void>.
void finish(QCoro::Task<void> task)
{
    nettest::runVoid(std::move(task));
}

} // namespace

class TestBookingFinder : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class, so whatever a test changes on the server has to be undone
    // in init.
    nettest::EndpointFixture m_fixture;
    /// The model the scopes are of; it stays signed out.
    std::unique_ptr<CalendarModel> m_model;

    /// A scope of the test server, as the view takes it when the user acts.
    ServerScope api() const
    {
        // Each call opens another scope over the same model, origin and key, so a test can end one
        // while the others go on.
        return ServerScope::open(m_model.get(), Connection { m_fixture.server.origin(), u"k1"_s });
    }
    FakeServer& server() { return m_fixture.server; }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so none of them runs without a
        // server or a model.
        QVERIFY(m_fixture.setUp());
        m_model = std::make_unique<CalendarModel>();
    }
    void cleanupTestCase()
    {
        // The model goes first, so it is destroyed while the installed clock is still in place.
        m_model.reset();
        Clock::install(nullptr);
    }
    // Qt Test calls this before every data row as well as every plain test, so an answer replaced
    // in one row does not reach the next.
    void init()
    {
        m_fixture.reset();
        // The page booking starts at 09:00 and the resource booking at 08:00, so a load of both
        // lists resource:r1 before page:b1, although pages are asked first.
        server().onAdmin(u"GET"_s, u"bookings"_s, Reply::json(pageList(u"b1"_s, u"2024-03-06T09:00:00Z"_s)));
        server().onAdmin(
            u"GET"_s, u"resource-bookings"_s, Reply::json(resourceList(u"r1"_s, u"2024-03-06T08:00:00Z"_s)));
    }

    // The two flags say which search the filter must lead to. Pending and cancelled go to pages
    // only, pencilled and disputable to resources only.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("pages");
        QTest::addColumn<bool>("resources");
        QTest::newRow("all, any") << u"all"_s << u""_s << true << true;
        QTest::newRow("all, confirmed") << u"all"_s << u"confirmed"_s << true << true;
        // A word the finder does not know narrows nothing: both searches are made, as with an
        // empty state.
        QTest::newRow("all, another word") << u"all"_s << u"odd"_s << true << true;
        QTest::newRow("all, pending") << u"all"_s << u"pending"_s << true << false;
        QTest::newRow("all, cancelled") << u"all"_s << u"cancelled"_s << true << false;
        QTest::newRow("all, pencilled") << u"all"_s << u"pencilled"_s << false << true;
        QTest::newRow("all, disputable") << u"all"_s << u"disputable"_s << false << true;
        // The kind leaves only pages and the state only resources, so nothing remains to ask.
        QTest::newRow("pages, pencilled") << u"pages"_s << u"pencilled"_s << false << false;
        QTest::newRow("pages, any") << u"pages"_s << u""_s << true << false;
        QTest::newRow("resources, pending") << u"resources"_s << u"pending"_s << false << false;
        QTest::newRow("resources, confirmed") << u"resources"_s << u"confirmed"_s << false << true;
    }

    // Which searches a load makes, one after the other, pages first; with
    // none, the list empties without an error.
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, pages);
        QFETCH(bool, resources);
        BookingFinder finder;
        BookingFilter filter;
        // The conversion gives an optional that is dereferenced at once, so rows may only use
        // words it knows.
        filter.kind = *bookingFilterKindFromString(kind);
        filter.state = state;
        finder.setFilter(filter);
        finish(finder.load(api()));
        QCOMPARE(server().requestsTo(kPages).size(), pages ? 1 : 0);
        QCOMPARE(server().requestsTo(kResources).size(), resources ? 1 : 0);
        // Built in order of start, not of request. The fake server gives the same answer for any
        // state, so in the "confirmed" rows the pencilled r1 is still expected: the finder does
        // not sift the answers again.
        QStringList expected;
        if (resources)
            expected.append(u"resource:r1"_s);
        if (pages)
            expected.append(u"page:b1"_s);
        QCOMPARE(bookingFinderIds(finder.found()), expected);
        QVERIFY(!finder.loading());
        QVERIFY(!finder.error());
        // The final list cannot show the order of the searches, so the request log is asked for
        // its first entry.
        if (pages && resources)
            QCOMPARE(server().requests().first().path, kPages);
    }

    // A scope without a connection, or one that ended, asks nothing.
    void withoutClient()
    {
        BookingFinder finder;
        int changes = 0;
        // Counts every emission, so even a loading flag going on and off again would show up as a
        // change.
        connect(&finder, &BookingFinder::changed, this, [&] { ++changes; });
        const ServerScope signedOut = ServerScope::open(m_model.get(), std::nullopt);
        finish(finder.load(signedOut));
        QVERIFY(!finish(finder.open(u"AB-12CD"_s, signedOut)));
        const ServerScope ended = api();
        // Ended before use, unlike in scopeEndsWhileWaiting, where the end comes while a request
        // is out.
        ended.end();
        finish(finder.load(ended));
        QVERIFY(!finish(finder.open(u"AB-12CD"_s, ended)));
        QCOMPARE(changes, 0);
        QVERIFY(server().requests().isEmpty());
    }

    // A load or lookup whose scope ends while it waits writes nothing of its
    // answer, asks nothing more, and the load stops loading.
    void scopeEndsWhileWaiting_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("pages") << kPages;
        QTest::newRow("resources") << kResources;
    }
    void scopeEndsWhileWaiting()
    {
        QFETCH(QString, held);
        BookingFinder finder;
        // A first complete load gives the list contents that the cut-off load could wrongly
        // replace.
        finish(finder.load(api()));
        const QStringList before = bookingFinderIds(finder.found());
        // New ids and dates, so that anything written from the second load would differ from the
        // list kept in before.
        server().onAdmin(u"GET"_s, u"bookings"_s, Reply::json(pageList(u"b2"_s, u"2024-03-07T09:00:00Z"_s)));
        server().onAdmin(
            u"GET"_s, u"resource-bookings"_s, Reply::json(resourceList(u"r2"_s, u"2024-03-07T08:00:00Z"_s)));
        // Forgets the first load's requests; otherwise its resource search would break the check
        // for an empty log below.
        server().clearRequests();
        const ServerScope begun = api();
        // The hold must be set before the load starts, or the reply could get away. Waiting until
        // held is 1 makes sure the load really hangs on this request when its scope ends.
        server().holdNext(held);
        const auto load = nettest::startVoid(finder.load(begun));
        QVERIFY(nettest::pumpUntil([&] { return server().held(held) == 1; }));
        QVERIFY(finder.loading());
        begun.end();
        server().release(held);
        QVERIFY(nettest::pumpUntil([&] { return load->outcome->done; }));
        QCOMPARE(bookingFinderIds(finder.found()), before);
        QVERIFY(!finder.loading());
        QVERIFY(!finder.error());
        // Checked only when the page search was held: in the other row the resource request has
        // already reached the server by the time the scope ends.
        if (held == kPages)
            QVERIFY(server().requestsTo(kResources).isEmpty());

        // The path the lookup must ask for: the text "ab-12cd" typed below is sent in capitals and
        // without its hyphen.
        const QString reference = FakeServer::adminPath(u"references/AB12CD"_s);
        server().onAdmin(u"GET"_s, u"references/{id}"_s,
            Reply::json(jsonText("{'kind':'resource','booking':{'id':'r9','start':'2024-03-"
                                 "05T09:00:00Z','end':'2024-03-05T10:00:00Z','state':'confirmed'}}")));
        const ServerScope looking = api();
        server().holdNext(reference);
        const auto lookup = nettest::start(finder.open(u"ab-12cd"_s, looking));
        QVERIFY(nettest::pumpUntil([&] { return server().held(reference) == 1; }));
        looking.end();
        server().release(reference);
        QVERIFY(nettest::pumpUntil([&] { return lookup->outcome->done; }));
        QVERIFY(!finder.opened());
        QVERIFY(!finder.error());
    }

    // What was found and opened belongs to the scope it was found in: when
    // that scope ends (another server or account) none of it stays on show;
    // the end of another scope leaves it.
    void listGoesWithItsScope()
    {
        BookingFinder finder;
        const ServerScope found = api();
        finish(finder.load(found));
        QVERIFY(!finder.found().isEmpty());
        // Same server and key as the first scope, yet its end must leave the list: what counts is
        // the scope itself, not the connection in it.
        const ServerScope other = api();
        other.end();
        QVERIFY(!finder.found().isEmpty());
        finder.setOpened(finder.found().first());
        // Created after setOpened so that only the end of the scope is counted: list and opened
        // booking go together in one signal.
        QSignalSpy changed(&finder, &BookingFinder::changed);
        found.end();
        QVERIFY(finder.found().isEmpty());
        QVERIFY(!finder.opened());
        QCOMPARE(changed.size(), 1);
    }

    // A failed search keeps the last list; the page search failing asks no
    // resource search; the resource search failing drops the fresh pages; the
    // next good load clears the error.
    void failures()
    {
        BookingFinder finder;
        finish(finder.load(api()));
        QCOMPARE(finder.found().size(), 2);

        // Fails one request only; later ones to this path get the usual answer again.
        server().failNextTo(u"GET"_s, kPages, Reply::error(500, u"Search is down."_s));
        server().clearRequests();
        finish(finder.load(api()));
        QCOMPARE(finder.error(), u"Search is down."_s);
        QCOMPARE(server().requestsTo(kResources).size(), 0);
        QCOMPARE(finder.found().size(), 2);

        server().onAdmin(u"GET"_s, u"bookings"_s, Reply::json(pageList(u"b2"_s, u"2024-03-06T09:00:00Z"_s)));
        server().failNextTo(u"GET"_s, kResources, Reply::error(500, u"Resources are down."_s));
        finish(finder.load(api()));
        QCOMPARE(finder.error(), u"Resources are down."_s);
        // The page search had already brought b2, but b1 is still listed: a load replaces the list
        // only once all its searches have succeeded.
        QCOMPARE(bookingFinderIds(finder.found()), (QStringList { u"resource:r1"_s, u"page:b1"_s }));
        QVERIFY(!finder.loading());

        finish(finder.load(api()));
        QVERIFY(!finder.error());
        QCOMPARE(bookingFinderIds(finder.found()), (QStringList { u"resource:r1"_s, u"page:b2"_s }));
    }

    // Moves r1 from 08:00 to 09:00, the start of b1. With equal starts the page booking comes
    // first, the reverse of the usual order here.
    void sameStartPageFirst()
    {
        server().onAdmin(
            u"GET"_s, u"resource-bookings"_s, Reply::json(resourceList(u"r1"_s, u"2024-03-06T09:00:00Z"_s)));
        BookingFinder finder;
        finish(finder.load(api()));
        QCOMPARE(bookingFinderIds(finder.found()), (QStringList { u"page:b1"_s, u"resource:r1"_s }));
    }

    // An older load ending while a newer one still waits changes nothing and
    // leaves loading on; the newer one ends it.
    void overlappingLoads()
    {
        BookingFinder finder;
        // With pages only, the older load has a single request to wait for and ends as soon as
        // that is released.
        BookingFilter pagesOnly;
        pagesOnly.kind = BookingFilter::Kind::pages;
        finder.setFilter(pagesOnly);
        server().holdNext(kPages);
        const auto older = nettest::startVoid(finder.load(api()));
        QVERIFY(nettest::pumpUntil([&] { return server().held(kPages) == 1; }));

        finder.setFilter(BookingFilter());
        server().onAdmin(u"GET"_s, u"bookings"_s, Reply::json(pageList(u"b2"_s, u"2024-03-07T09:00:00Z"_s)));
        // The hold on pages was used up by the older load, so the newer one gets through its page
        // search and stops at resources.
        server().holdNext(kResources);
        const auto newer = nettest::startVoid(finder.load(api()));
        QVERIFY(nettest::pumpUntil([&] { return server().held(kResources) == 1; }));

        server().release(kPages);
        QVERIFY(nettest::pumpUntil([&] { return older->outcome->done; }));
        // Still empty: the older load is outdated, and the newer one has its pages but does not
        // show them before the resources arrive.
        QVERIFY(finder.found().isEmpty());
        QVERIFY(finder.loading());

        server().release(kResources);
        QVERIFY(nettest::pumpUntil([&] { return newer->outcome->done; }));
        QCOMPARE(bookingFinderIds(finder.found()), (QStringList { u"resource:r1"_s, u"page:b2"_s }));
        QVERIFY(!finder.loading());
    }

    // The older load's answer comes last: it is dropped.
    void staleAnswerDropped()
    {
        BookingFinder finder;
        BookingFilter pagesOnly;
        pagesOnly.kind = BookingFilter::Kind::pages;
        finder.setFilter(pagesOnly);
        server().holdNext(kPages);
        const auto older = nettest::startVoid(finder.load(api()));
        QVERIFY(nettest::pumpUntil([&] { return server().held(kPages) == 1; }));

        // Only the older request is held, so this load runs to its end and its list is in place
        // before the older answer arrives.
        server().onAdmin(u"GET"_s, u"bookings"_s, Reply::json(pageList(u"b2"_s, u"2024-03-07T09:00:00Z"_s)));
        const auto newer = nettest::startVoid(finder.load(api()));
        QVERIFY(nettest::pumpUntil([&] { return newer->outcome->done; }));
        QCOMPARE(bookingFinderIds(finder.found()), QStringList { u"page:b2"_s });
        QVERIFY(!finder.loading());

        server().release(kPages);
        QVERIFY(nettest::pumpUntil([&] { return older->outcome->done; }));
        QCOMPARE(bookingFinderIds(finder.found()), QStringList { u"page:b2"_s });
        QVERIFY(!finder.loading());
    }

    // The opened and error columns give the state after the lookup. open starts each row with
    // page:b0 opened and the error "earlier", so those two values mean "left as it was".
    void open_data()
    {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("error");
        QTest::newRow("found") << Reply::json(
            jsonText("{'kind':'resource','booking':{'id':'r9','start':'2024-03-"
                     "05T09:00:00Z','end':'2024-03-05T10:00:00Z','state':'confirmed'}}"))
                               << true << u"resource:r9"_s << u"earlier"_s;
        // A 404 returns false and leaves the old error, while the 500 in the next row puts its own
        // text in place.
        QTest::newRow("unknown") << Reply::error(404, u"No booking has that reference"_s) << false << u"page:b0"_s
                                 << u"earlier"_s;
        QTest::newRow("failed") << Reply::error(500, u"Lookup is down."_s) << false << u"page:b0"_s
                                << u"Lookup is down."_s;
    }

    // A lookup neither sets loading nor clears an error; an unknown reference is no failure.
    void open()
    {
        QFETCH(Reply, answer);
        QFETCH(bool, found);
        QFETCH(QString, opened);
        QFETCH(QString, error);
        BookingFinder finder;
        Booking earlier;
        earlier.id = u"b0"_s;
        finder.setOpened(ManagedBooking(earlier));
        // Hits the next request whatever its path, here the page search, so the load ends with the
        // error "earlier" that the lookup must not clear.
        server().failNext(Reply::error(500, u"earlier"_s));
        finish(finder.load(api()));
        server().onAdmin(u"GET"_s, u"references/{id}"_s, answer);
        QCOMPARE(finish(finder.open(u"ab-12cd"_s, api())), found);
        QCOMPARE(finder.opened()->id(), opened);
        QCOMPARE(finder.error(), error);
        QVERIFY(!finder.loading());
    }

    // Only the shape of the text is judged, so an ordinary word such as "meeting" passes too.
    void referenceForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reference");
        QTest::newRow("hyphen") << u"AB-12CD"_s << true;
        QTest::newRow("one space") << u"AB 12CD"_s << true;
        QTest::newRow("no separator") << u"ABCD1234"_s << true;
        QTest::newRow("en dash") << u"AB–12CD"_s << true;
        // Several separators in a row count like one.
        QTest::newRow("em dash and hyphens") << u"AB—-12CD"_s << true;
        QTest::newRow("spaces around") << u"  AB-12CD  "_s << true;
        QTest::newRow("tab and no-break space around") << u"\tAB-12CD\u00a0"_s << true;
        QTest::newRow("a word") << u"meeting"_s << true;
        QTest::newRow("four characters") << u"AB12"_s << false;
        QTest::newRow("begins with a digit") << u"1AB-CD34"_s << false;
        // The letters before the separator are too many here; in the next row the characters after
        // it are too few.
        QTest::newRow("prefix of seven") << u"ABCDEFG-1234"_s << false;
        QTest::newRow("three at the end") << u"AB-12C"_s << false;
        // Tabs and no-break spaces at the ends are ignored, but a line break is not.
        QTest::newRow("line break before") << u"\nAB-12CD"_s << false;
        QTest::newRow("letters beyond ASCII") << u"ÄB-12CD"_s << false;
        QTest::newRow("empty") << u""_s << false;
    }

    void referenceForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, reference);
        QCOMPARE(looksLikeReference(text), reference);
    }
};

// The class is declared in this source file, so moc's output for its Q_OBJECT is included after
// it.
TOLVA_TEST_GUILESS_MAIN(TestBookingFinder)
#include "tst_BookingFinder.moc"
