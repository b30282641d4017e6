/*
 * Tests the people feature from three sides: a PeopleStore by itself, the model's people section
 * talking to a fake server, and links that lead to a group. Server tests fill a PeopleServer,
 * connect a store or a model to it, and compare both the local state and what the server received.
 * Where the order of answers matters, they hold a request at the server, act in the meantime and
 * then release it. Tests without a server start from smallList, which has the same user, Ana and
 * bo under the same ids. Changes are expected to show locally at once and to be taken back when
 * the server refuses them.
 */
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/notifications/LinksSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/people/PeopleSection.h"
#include "model/reach/ReachSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "fakeserver/PeopleServer.h"
#include "model/people/PeopleStore.h"
#include "model/preferences/PreferencesSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Reply = FakeServer::Reply;

namespace {

// These ids must agree with the numbers written out in the text of smallList: 1 for the user, 2
// for Ana and 3 for bo.
const qint64 kMe = 1;
const qint64 kAna = 2; // shares work time
const qint64 kBo = 3; // shares non-work time
const qint64 kCy = 4; // asks to connect
const qint64 kDee = 5; // asked by the user

// The two flags set what the person shares with the user. What the user shares back is the same
// for everyone, work but not non-work, and sharesSendTheirChange counts on that: for Ana the
// shares { true, false } are no change at all.
QJsonObject personJson(qint64 id, const QString& name, const char* state, bool work, bool nonWork,
    const QStringList& tags = {}, const QString& email = {})
{
    QJsonObject person { { u"userId"_s, id }, { u"username"_s, name.toLower() }, { u"name"_s, name },
        { u"state"_s, QString::fromLatin1(state) },
        { u"theyShare"_s, QJsonObject { { u"work"_s, work }, { u"nonWork"_s, nonWork } } },
        { u"iShare"_s, QJsonObject { { u"work"_s, true }, { u"nonWork"_s, false } } },
        { u"tags"_s, QJsonArray::fromStringList(tags) } };
    // An empty email leaves the field out of the object instead of sending an empty text.
    if (!email.isEmpty())
        person.insert(u"email"_s, email);
    return person;
}

// A member has an identity but no state or shares. Whether a member shares a kind has to be found
// in the people list, by the same id.
QJsonObject memberJson(qint64 id, const QString& name)
{
    return { { u"userId"_s, id }, { u"username"_s, name.toLower() }, { u"name"_s, name } };
}

/// The user, two connected people, a request each way, one group of all three.
void fill(PeopleServer& server)
{
    server.setMe(kMe, u"me"_s, u"Me Myself"_s);
    server.addPerson(personJson(kAna, u"Ana"_s, "accepted", true, false, { u"Work"_s }, u"ana@x.test"_s));
    // The name is in lower case, which makes the two sort orders differ: by locale bo comes
    // between Ana and Eve, by code point it comes after all capitals.
    server.addPerson(personJson(kBo, u"bo"_s, "accepted", false, true, { u"climbing"_s }));
    server.addPerson(personJson(kCy, u"Cy"_s, "incoming", false, false));
    server.addPerson(personJson(kDee, u"Dee"_s, "outgoing", false, false));
    server.addGroup(QJsonObject { { u"id"_s, u"g1"_s }, { u"name"_s, u"Band"_s }, { u"shares"_s, u"both"_s },
        { u"members"_s,
            QJsonArray { memberJson(kMe, u"Me"_s), memberJson(kAna, u"Ana"_s), memberJson(kBo, u"bo"_s) } } });
}

// A full hour of a day in December 2026, the 16th unless told otherwise. hour(0, 17) is thus the
// midnight at which the 16th ends.
QDateTime hour(int h, int day = 16)
{
    return ModelEnvironment::local(2026, 12, day, h);
}

// Turns pairs of hours on December 16 into spans in the order given. Nothing is sorted or merged,
// so tests can pass in unsorted and overlapping input and see what the store makes of it.
QList<Span> spans(std::initializer_list<std::pair<int, int>> hours)
{
    QList<Span> result;
    for (const auto& [from, to] : hours)
        result.append(Span { hour(from), hour(to) });
    return result;
}

// The names are compared in the order of the list, so this checks the sorting too. In smallList bo
// has no name, and the expected "bo" is the username.
QStringList namesOf(const QList<Person>& people)
{
    QStringList names;
    for (const Person& person : people)
        names.append(person.displayName());
    return names;
}

PeopleList modelPeopleListOf(const QByteArray& text)
{
    // Every single quote becomes a double quote, which keeps the JSON in the tests readable but
    // means that no name or value in it can contain an apostrophe.
    QByteArray bytes = text;
    bytes.replace('\'', '"');
    return json::decode<PeopleList>(bytes);
}

/// Me, Ana (work) and bo (non-work), both connected.
PeopleList smallList()
{
    // Flags that are left out count as not shared: Ana has no nonWork and bo no work. The group
    // has no members here, so tests that pick a group must supply their own.
    return modelPeopleListOf("{'me':{'userId':1,'username':'me'},'people':["
                             "{'userId':2,'username':'ana','name':'Ana','state':'accepted','theyShare':{'work':true}},"
                             "{'userId':3,'username':'bo','state':'accepted','theyShare':{'nonWork':true}}],"
                             "'groups':[{'id':'g1','name':'Band','shares':'both','members':[]}],'tags':['Work']}");
}

} // namespace

// Most tests connect to m_server. The second server, m_other, is there for switching accounts and
// for links that lead to another server.
class TestModelPeople : public ServerModelSuite {
    Q_OBJECT

private:
    // Each call makes its own client for m_server, for tests that drive a PeopleStore without a
    // model around it.
    AdminAPI api() const { return connectionTo(m_server).unscopedClient(); }
    Defaults& settings() { return m_env.settings(); }

    /// Lets every request under way be answered: waits until neither server
    /// has heard anything new for 150 ms, which leaves room for a request the
    /// model sends after an answer on a busy machine too.
    void quiet() { settleRequests(150); }

    /// A connected model, loaded, with the people panel open and its people loaded.
    void openPanel(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        quiet();
        // The requests of the connection itself have been answered by now, so they don't mix with
        // those of the panel. The user is known once the people list has been applied; the last
        // wait covers what is still under way, and tests read the sharing settings right after it.
        model.people().peopleWindow(true);
        QVERIFY(nettest::pumpUntil([&] { return model.people().me().has_value(); }));
        quiet();
    }

    // Looks for a part of the path, so requests to anything below /admin/people are found as well
    // as those to the list itself.
    QList<FakeServer::Request> writes(const QString& method) const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method == method && request.path.contains(u"/admin/people"_s))
                found.append(request);
        return found;
    }

private Q_SLOTS:
    // ---- The store ----

    void matching_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<bool>("passes");
        QTest::newRow("nothing") << QString() << QStringList() << true;
        QTest::newRow("spaces only") << u"   "_s << QStringList() << true;
        QTest::newRow("name start") << u"Lim"_s << QStringList() << true;
        // The letters need only come in this order, not side by side: aa is found in Ana by
        // passing over the n.
        QTest::newRow("letters in order") << u"aa"_s << QStringList() << true;
        QTest::newRow("accents aside") << u"lîma"_s << QStringList() << true;
        // Words are split at spaces, however many there are, and each may be found in a different
        // field: ana in the name and studio in the email.
        QTest::newRow("two words in two fields") << u"ana  studio"_s << QStringList() << true;
        QTest::newRow("second word nowhere") << u"ana zed"_s << QStringList() << false;
        // The prefix t: asks for a tag, compared without regard to case, and g: for a group, whose
        // id must match exactly.
        QTest::newRow("tag in another case") << QString() << QStringList { u"t:WORK"_s } << true;
        QTest::newRow("other tag") << QString() << QStringList { u"t:home"_s } << false;
        QTest::newRow("group by exact id") << QString() << QStringList { u"g:g1"_s } << true;
        QTest::newRow("group id in another case") << QString() << QStringList { u"g:G1"_s } << false;
        // The word fits but the person isn't in g2. Words and pills must both be met.
        QTest::newRow("words and pills together") << u"ana"_s << QStringList { u"g:g2"_s } << false;
        // A pill with neither prefix filters nothing, so the person still passes.
        QTest::newRow("pill of no kind") << QString() << QStringList { u"x:1"_s } << true;
    }
    void matching()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, pills);
        PeopleStore store(settings());
        store.setSearch(search);
        store.setPills(QSet<QString>(pills.cbegin(), pills.cend()));
        Person person;
        person.userId = 2;
        person.username = u"ana"_s;
        person.name = u"Ana Lima"_s;
        person.email = u"ana@studio.test"_s;
        person.state = Person::State::accepted;
        person.tags = { u"Work"_s };
        person.groupIds = { u"g1"_s };
        QTEST(store.matches(person), "passes");
        // The panel's list finds the same people through its kept folded texts.
        PeopleList list;
        list.people = { person };
        // The group g2 and the tag home are listed although the person has neither. Their pills
        // then refer to something that exists and must filter the person out.
        list.groups = { PeopleGroup { u"g1"_s, u"Band"_s, PeopleGroup::Shares::work, {} },
            PeopleGroup { u"g2"_s, u"Duo"_s, PeopleGroup::Shares::work, {} } };
        list.tags = { u"Work"_s, u"home"_s };
        store.apply(list);
        // Applying a list can drop pills, as applyingAList shows, so those of the row are set once
        // more before the panel's list is read.
        store.setPills(QSet<QString>(pills.cbegin(), pills.cend()));
        QTEST(store.listed().size() == 1, "passes");
    }

    // Lists are in the locale's name order; a load keeps only picks that
    // still share the kind and pills whose group or tag is still there.
    void applyingAList()
    {
        PeopleStore store(settings());
        // The kind is work by default. bo shares only non-work and 99 isn't in the list, so both
        // go at the load, while the user is kept although no share flags exist for them.
        store.setPicked({ kMe, kAna, kBo, 99 });
        // The pill t:work survives although the list spells the tag Work; the two pills for a
        // group and a tag that are gone don't.
        store.setPills({ u"g:g1"_s, u"g:gone"_s, u"t:work"_s, u"t:gone"_s });
        store.apply(smallList());
        QCOMPARE(store.picked(), (QSet<qint64> { kMe, kAna }));
        QCOMPARE(store.pills(), (QSet<QString> { u"g:g1"_s, u"t:work"_s }));
        QCOMPARE(namesOf(store.accepted()), (QStringList { u"Ana"_s, u"bo"_s }));
        // A change of kind thins out the picks at once, without another load: Ana shares work
        // only.
        store.setKind(PeopleKind::nonWork);
        QCOMPARE(store.picked(), (QSet<qint64> { kMe }));
    }

    // The overlaid kind outlives the store; an unknown saved text is work.
    void kindIsKept()
    {
        {
            // The block ends the first store before the setting is read, so the later store can
            // have the kind only from the settings.
            PeopleStore store(settings());
            QCOMPARE(store.kind(), PeopleKind::work);
            store.setKind(PeopleKind::both);
        }
        QCOMPARE(settings().string(u"peopleKind"_s), u"both"_s);
        QCOMPARE(PeopleStore(settings()).kind(), PeopleKind::both);
        settings().set(u"peopleKind"_s, u"weekends"_s);
        QCOMPARE(PeopleStore(settings()).kind(), PeopleKind::work);
    }

    void overlay_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QList<qint64>>("picked");
        QTest::addColumn<std::optional<QList<Span>>>("within");
        QTest::addColumn<bool>("layer");
        // This is the layer's open time, while the column "open" is the state of the panel. It is
        // read through QTEST, which takes the name as text, so the name may contain a space.
        QTest::addColumn<QList<Span>>("open spans");
        QTest::addColumn<QString>("name");
        using Within = std::optional<QList<Span>>;
        // Ana is free 9-12 and 11-13 (unsorted, overlapping) and 14-15; bo 12-14; Me 8-18.
        QTest::newRow("closed") << false << QList<qint64> { kAna } << Within() << false << QList<Span>() << QString();
        QTest::newRow("nobody") << true << QList<qint64>() << Within() << false << QList<Span>() << QString();
        // 9-12 and 11-13 overlap and become 9-13. 14-15 starts an hour later and stays a span of
        // its own.
        QTest::newRow("one merged") << true << QList<qint64> { kAna } << Within() << true
                                    << spans({ { 9, 13 }, { 14, 15 } }) << u"Ana"_s;
        // 12-14 and 14-16 share no time but meet at 14, and that is enough to join them to 12-16.
        QTest::newRow("touching joined") << true << QList<qint64> { kBo } << Within() << true << spans({ { 12, 16 } })
                                         << u"bo"_s;
        // Person 7 has loaded spans, but none of them hold any time, so the common time is empty
        // and the layer is still there. The id isn't in the list and has no name to add, which
        // leaves Ana's.
        QTest::newRow("never together") << true << QList<qint64> { kAna, 7 } << Within() << true << QList<Span>()
                                        << u"Ana"_s;
        // Ana's 9-13 and 14-15 both lie within the user's 8-18. The bound then cuts them to 10-11
        // and 14-15.
        QTest::newRow("bounded") << true << QList<qint64> { kAna, kMe } << Within(spans({ { 10, 11 }, { 14, 20 } }))
                                 << true << spans({ { 10, 11 }, { 14, 15 } }) << u"Ana, Me"_s;
        // An empty bound differs from an unset one: it leaves no open time, whereas an unset one
        // cuts nothing.
        QTest::newRow("empty bound") << true << QList<qint64> { kAna } << Within(QList<Span>()) << true << QList<Span>()
                                     << u"Ana"_s;
        // Person 8 has spans for non-work but none for work, the kind in use. Missing spans mean
        // "not loaded yet" rather than "never free", so there is no layer at all, unlike with
        // person 7.
        QTest::newRow("spans missing") << true << QList<qint64> { kAna, 8 } << Within() << false << QList<Span>()
                                       << QString();
        // Ana's 9-13 and 14-15 and bo's 12-16 have 12-13 and 14-15 in common, and the user's 8-18
        // cuts nothing off. In the name capitals come before small letters, so bo is last even
        // after Me.
        QTest::newRow("code-point order") << true << QList<qint64> { kBo, kAna, kMe } << Within() << true
                                          << spans({ { 12, 13 }, { 14, 15 } }) << u"Ana, Me, bo"_s;
    }
    void overlay()
    {
        QFETCH(bool, open);
        QFETCH(QList<qint64>, picked);
        QFETCH(std::optional<QList<Span>>, within);
        PeopleStore store(settings());
        store.apply(smallList());
        store.setOpen(open);
        // The picks are taken as given here, even bo, who doesn't share work, and the unlisted 7
        // and 8. Applying a list would thin them out, so this has to come after apply.
        store.setPicked(QSet<qint64>(picked.cbegin(), picked.cend()));
        // Each key is made from a kind and a person, so one map can hold spans of both kinds.
        QHash<QString, QList<Span>> loaded {
            { PeopleStore::spanKey(PeopleKind::work, kAna), spans({ { 11, 13 }, { 9, 12 }, { 14, 15 } }) },
            { PeopleStore::spanKey(PeopleKind::work, kBo), spans({ { 14, 16 }, { 12, 14 } }) },
            { PeopleStore::spanKey(PeopleKind::work, kMe), spans({ { 8, 18 } }) },
            { PeopleStore::spanKey(PeopleKind::work, 7), {} },
            { PeopleStore::spanKey(PeopleKind::nonWork, 8), spans({ { 8, 18 } }) },
        };
        store.setSpans(loaded, std::nullopt);
        const std::optional<StructureLayer> layer = store.overlay(within);
        QTEST(layer.has_value(), "layer");
        QCOMPARE(store.overlaid(), layer.has_value());
        if (!layer)
            return;
        QTEST(layer->open, "open spans");
        QTEST(layer->structure.name, "name");
        // The id depends on the kind and not on who is picked, so it is the same in every row that
        // has a layer.
        QCOMPARE(layer->id(), u"people:work"_s);
        QCOMPARE(layer->structure.color, u"#238be6"_s);
        QVERIFY(layer->listings.isEmpty());
    }

    // Of two loads, only the one started last applies, whatever order the answers come in.
    void reverseOrderAnswers()
    {
        PeopleServer people(m_server);
        fill(people);
        PeopleStore store(settings());
        const QString path = FakeServer::adminPath(u"people"_s);
        // The hold catches just the next request to this path. The second load passes it and is
        // answered first.
        m_server.holdNext(path);
        auto older = nettest::startVoid(store.load(api(), false));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        // Eve is added between the two loads, so a list with Eve can be told from the older one.
        people.addPerson(personJson(9, u"Eve"_s, "accepted", true, true));
        // The text "value" is what a task that ended normally reports in place of an error.
        QVERIFY(nettest::runVoid(store.load(api(), false)).failure() == u"value"_s);
        QCOMPARE(namesOf(store.accepted()), (QStringList { u"Ana"_s, u"bo"_s, u"Eve"_s }));
        m_server.release(path);
        // Without waiting for the older load to end, the second comparison could run before the
        // late answer had a chance to do harm.
        QVERIFY(nettest::pumpUntil([&] { return older->outcome->done; }));
        QCOMPARE(namesOf(store.accepted()), (QStringList { u"Ana"_s, u"bo"_s, u"Eve"_s }));
    }

    // Answers of loads begun before a change of connection never reach the
    // store afterwards, and an older sharing answer never replaces a newer one.
    void lateAnswers_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("reset");
        QTest::newRow("people list after a reset") << u"people"_s << true;
        QTest::newRow("sharing after a reset") << u"people/sharing"_s << true;
        QTest::newRow("older sharing answer") << u"people/sharing"_s << false;
    }
    void lateAnswers()
    {
        QFETCH(QString, held);
        QFETCH(bool, reset);
        PeopleServer people(m_server);
        fill(people);
        people.setSharing(QJsonObject { { u"horizonDays"_s, 10 } });
        PeopleStore store(settings());
        const QString path = FakeServer::adminPath(held);
        m_server.holdNext(path);
        // With true the load reads the sharing settings as well, and two of the three rows hold
        // that request.
        auto older = nettest::startVoid(store.load(api(), true));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        // The horizon is 10 when the first load starts and 20 from here on, so the number tells
        // which answer the store has kept.
        people.setSharing(QJsonObject { { u"horizonDays"_s, 20 } });
        // Either the store is emptied, as on a change of connection, or a second load runs to its
        // end, which makes its sharing answer the newer one.
        if (reset)
            store.reset();
        else
            QCOMPARE(nettest::runVoid(store.load(api(), true)).failure(), u"value"_s);
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return older->outcome->done; }));
        // Whichever request was held, the whole load must be without effect after a reset: no
        // people, no user and no sharing settings.
        if (reset) {
            QVERIFY(store.people().isEmpty());
            QVERIFY(!store.me());
            QVERIFY(!store.sharing());
        } else {
            QVERIFY(store.sharing());
            QCOMPARE(store.sharing()->horizonDays, 20);
        }
    }

    // The same range asks only for picks without spans of the kind; a fresh
    // load or a new range asks for every pick and starts the map again.
    void spanLoads()
    {
        PeopleServer people(m_server);
        fill(people);
        people.addFree(kAna, u"work"_s, hour(9), hour(12));
        PeopleStore store(settings());
        QCOMPARE(nettest::runVoid(store.load(api(), false)).failure(), u"value"_s);
        store.setPicked({ kAna });
        const QString path = FakeServer::adminPath(u"people/availability"_s);
        // The recorded requests are cleared first, so a count after a call belongs to that load
        // alone. The range begins at midnight on December 16 in each call; only its end and the
        // fresh flag vary.
        const auto load = [&](const QDateTime& to, bool fresh) {
            m_server.clearRequests();
            QCOMPARE(nettest::runVoid(store.loadSpans(api(), hour(0), to, fresh)).failure(), u"value"_s);
        };
        load(hour(0, 17), false);
        QCOMPARE(store.spans().value(PeopleStore::spanKey(PeopleKind::work, kAna)), spans({ { 9, 12 } }));
        const std::optional<QString> range = store.spanRange();

        // Range, kind and pick are as before and Ana's spans are there, so the load ends without a
        // request and leaves the range as it was.
        load(hour(0, 17), false);
        QVERIFY(m_server.requestsTo(path).isEmpty());
        QCOMPARE(store.spanRange(), range);

        // Ana's spans are kept from the first load, so the request names only the new pick, the
        // user with id 1.
        store.setPicked({ kAna, kMe });
        load(hour(0, 17), false);
        QCOMPARE(m_server.requestsTo(path).size(), 1);
        QCOMPARE(m_server.requestsTo(path).first().query().value(u"ids"_s), u"1"_s);
        // Someone the server leaves without spans is never free.
        QVERIFY(store.spans().contains(PeopleStore::spanKey(PeopleKind::work, kMe)));

        store.setKind(PeopleKind::nonWork);
        store.setPicked({ kBo });
        // The range now ends a day later, so the map starts again. The work spans of Ana and the
        // user are gone, and the one key left is bo's for non-work, although the server has no
        // free time for bo.
        load(hour(0, 18), false);
        QCOMPARE(store.spans().keys(), QStringList { PeopleStore::spanKey(PeopleKind::nonWork, kBo) });
        // Nothing but the fresh flag differs from the load before, and it alone makes the store
        // ask again.
        load(hour(0, 18), true);
        QCOMPARE(m_server.requestsTo(path).size(), 1);
    }

    // ---- Picks and kind ----

    void picking_data()
    {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QList<qint64>>("after");
        // A pick without adding makes the person the only pick. If that person is the only pick
        // already, the pick is taken away.
        QTest::newRow("only pick again") << QList<qint64> { kAna } << kAna << false << QList<qint64>();
        QTest::newRow("another becomes the only")
            << QList<qint64> { kAna, kMe } << kMe << false << QList<qint64> { kMe };
        // With adding, just the named person is switched on or off and the other picks stay.
        QTest::newRow("adding removes") << QList<qint64> { kAna, kMe } << kAna << true << QList<qint64> { kMe };
        QTest::newRow("adding adds") << QList<qint64> { kAna } << kMe << true << QList<qint64> { kAna, kMe };
        // The kind is work and bo shares only non-work. Such a pick does nothing, so even without
        // adding the earlier pick of Ana remains.
        QTest::newRow("not sharing the kind") << QList<qint64> { kAna } << kBo << false << QList<qint64> { kAna };
        // The column is declared as qint64, so the plain number has to be converted to put the
        // right type into the row.
        QTest::newRow("not listed") << QList<qint64> { kAna } << qint64(77) << true << QList<qint64> { kAna };
    }
    void picking()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(qint64, userId);
        QFETCH(bool, adding);
        QFETCH(QList<qint64>, after);
        CalendarModel model;
        model.people().apply(smallList());
        model.people().setPicked(QSet<qint64>(before.cbegin(), before.cend()));
        model.people().pickPerson(userId, adding);
        QCOMPARE(model.people().picked(), QSet<qint64>(after.cbegin(), after.cend()));
    }

    // A group pick is its members who share the kind, and the user; it never adds to earlier picks.
    void pickingAGroup()
    {
        CalendarModel model;
        PeopleList list = smallList();
        // The user isn't among these members, and 50 is a member who doesn't appear in the people
        // list.
        list.groups = { PeopleGroup { u"g1"_s, u"Band"_s, PeopleGroup::Shares::both,
            { { kAna, u"ana"_s, {} }, { kBo, u"bo"_s, {} }, { 50, u"gone"_s, {} } } } };
        model.people().apply(list);
        model.people().setPicked({ kBo });
        // For work the group gives Ana and the user. bo shares only non-work, 50 isn't known, and
        // the earlier pick of bo is replaced rather than added to.
        model.people().pickGroup(u"g1"_s);
        QCOMPARE(model.people().picked(), (QSet<qint64> { kAna, kMe }));
        // The change of kind takes Ana away but doesn't bring in bo. The group isn't remembered as
        // a pick, so it has to be picked again.
        model.people().setPeopleKind(PeopleKind::nonWork);
        QCOMPARE(model.people().picked(), (QSet<qint64> { kMe }));
        model.people().pickGroup(u"g1"_s);
        QCOMPARE(model.people().picked(), (QSet<qint64> { kBo, kMe }));
    }

    // ---- Actions ----

    // Only the flags that change are sent; the same flags send nothing.
    void sharesSendTheirChange()
    {
        PeopleServer people(m_server);
        fill(people);
        CalendarModel model;
        openPanel(model);
        m_server.clearRequests();
        // The user shares work and not non-work with Ana already, so these flags are the same as
        // before.
        model.people().setShare(PeopleShares { true, false }, kAna);
        quiet();
        QVERIFY(writes(u"PATCH"_s).isEmpty());
        model.people().setShare(PeopleShares { true, true }, kAna);
        // No events have been handled since the call, so the store must have changed before the
        // server could answer.
        QVERIFY(model.people().person(kAna)->iShare.nonWork);
        QTRY_COMPARE_WITH_TIMEOUT(writes(u"PATCH"_s).size(), 1, 5'000);
        // The first PATCH has come in; this leaves time for a second one to show up before the
        // count is checked again.
        quiet();
        QCOMPARE(writes(u"PATCH"_s).size(), 1);
        // Work was shared before and still is, so the body names nonWork alone.
        QCOMPARE(QJsonDocument::fromJson(writes(u"PATCH"_s).first().body).object(),
            (QJsonObject { { u"share"_s, QJsonObject { { u"nonWork"_s, true } } } }));
        QVERIFY(people.person(kAna).value(u"iShare"_s).toObject().value(u"nonWork"_s).toBool());
    }

    // A failed request puts back the action's own change: the reload that
    // would bring back the server's state stops while the server can't be reached.
    void failedActionsPutTheirChangeBack_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("remove") << u"remove"_s;
        QTest::newRow("decline") << u"decline"_s;
        QTest::newRow("tags") << u"tags"_s;
        QTest::newRow("share") << u"share"_s;
        QTest::newRow("rename") << u"rename"_s;
        QTest::newRow("leave") << u"leave"_s;
    }
    void failedActionsPutTheirChangeBack()
    {
        QFETCH(QString, action);
        PeopleServer people(m_server);
        fill(people);
        CalendarModel model;
        openPanel(model);
        // The model's people section can be used as a PeopleStore, so this reference follows the
        // changes that the actions make.
        PeopleStore& store = model.people();
        // The pill is there for the "leave" row: leaving the group takes its pill away too, and a
        // failure has to bring both back.
        store.setPills({ u"g:g1"_s });
        // These are copies, since the actions change the lists in the store at once.
        const QList<Person> before = store.people();
        const QList<PeopleGroup> groups = store.groups();
        // Every request fails from here on, the reload after the action included, and the model
        // goes offline. The server therefore can't restore anything, and what is compared at the
        // end was put back by the action itself.
        m_server.failAll(Reply::empty(503));
        if (action == u"remove"_s)
            model.people().removePerson(kAna);
        else if (action == u"decline"_s)
            model.people().declinePerson(kCy);
        else if (action == u"tags"_s)
            model.people().setTags({ u"new"_s }, kAna);
        else if (action == u"share"_s)
            model.people().setShare(PeopleShares { false, true }, kAna);
        else if (action == u"rename"_s)
            model.people().renameGroup(u"g1"_s, u"Trio"_s);
        else
            model.people().leaveGroup(u"g1"_s);
        // The change must show before any answer comes in. Without this check an action that did
        // nothing would pass the comparisons below. When leaving a group, the missing pill counts
        // as a change as well.
        QVERIFY(store.people() != before || store.groups() != groups || store.pills().isEmpty());
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        quiet();
        QVERIFY(model.reach().offline());
        QCOMPARE(store.people(), before);
        QCOMPARE(store.groups(), groups);
        QCOMPARE(store.pills(), (QSet<QString> { u"g:g1"_s }));
    }

    // An answer to an earlier send never overwrites a later edit.
    void twoQuickSharingEdits()
    {
        PeopleServer people(m_server);
        fill(people);
        CalendarModel model;
        openPanel(model);
        const QString path = FakeServer::adminPath(u"people/sharing"_s);
        // Holds the first save while the second goes through, so the answer for 10 comes in after
        // the one for 20.
        m_server.holdNext(path);
        model.people().setSharing([](PeopleSharing& sharing) { sharing.horizonDays = 10; });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        model.people().setSharing([](PeopleSharing& sharing) { sharing.horizonDays = 20; });
        // Makes sure that the server has handled the second save before the first is released.
        QVERIFY(nettest::pumpUntil([&] { return people.sharing().value(u"horizonDays"_s).toInt() == 20; }));
        m_server.release(path);
        quiet();
        QCOMPARE(model.people().sharing()->horizonDays, 20);
    }

    // A sharing save refused after the model left the account is told to
    // that account's own session once it is shown again, never to another's.
    void sharingRefusedAfterSwitch_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addRow("then back") << true;
        QTest::addRow("away") << false;
    }
    void sharingRefusedAfterSwitch()
    {
        QFETCH(bool, back);
        PeopleServer people(m_server);
        fill(people);
        CalendarModel model;
        openPanel(model);
        // The settings as the server has them. openPanel has loaded them, which the dereference
        // relies on.
        const PeopleSharing before = *model.people().sharing();
        const QString path = FakeServer::adminPath(u"people/sharing"_s);
        // Both the refusal and the hold apply to the same save: it will be refused with 422, but
        // the model hears of it only after the release.
        m_server.failNextTo(u"PUT"_s, path, Reply::error(422, u"Not allowed"_s));
        m_server.holdNext(path);
        model.people().setSharing([](PeopleSharing& sharing) { sharing.horizonDays = 10; });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));

        model.setConnection(connectionTo(m_other));
        // This connects to m_server again, so the account that made the save is the one shown when
        // the refusal arrives.
        if (back)
            openPanel(model);
        m_server.release(path);
        quiet();
        if (!back) {
            // The model now shows the account on m_other, which has nothing to do with the refused
            // save, so no error may appear there.
            QVERIFY(!model.error());
            return;
        }
        QVERIFY(nettest::pumpUntil([&] { return model.error() == u"Not allowed"_s; }));
        quiet();
        // Along with the error the horizon of 10 is taken back.
        QCOMPARE(*model.people().sharing(), before);
    }

    // When both the send and the read after it fail, the settings go back to
    // what they were; without a connection the change stays local.
    void sharingEditThatCannotBeSent()
    {
        PeopleServer people(m_server);
        fill(people);
        CalendarModel model;
        openPanel(model);
        const PeopleSharing before = *model.people().sharing();
        // The save and the read that follows it fail alike, so the old settings can't come from
        // the server and the model must have kept them itself.
        m_server.failAll(Reply::error(500, u"Broken"_s));
        model.people().setSharing([](PeopleSharing& sharing) { sharing.discoverable = false; });
        QVERIFY(!model.people().sharing()->discoverable);
        QVERIFY(nettest::pumpUntil([&] { return model.error() == u"Broken"_s; }));
        quiet();
        QCOMPARE(*model.people().sharing(), before);

        // This model has neither a connection nor loaded settings, and still the edit leaves it
        // with settings that hold the change.
        CalendarModel unconnected;
        unconnected.people().setSharing([](PeopleSharing& sharing) { sharing.horizonDays = 3; });
        QCOMPARE(unconnected.people().sharing()->horizonDays, 3);
    }

    // Availability and bookings calendars leave the chosen busy calendars at the next reload.
    void undodgeableCalendarsDropped()
    {
        PeopleServer people(m_server);
        fill(people);
        people.setSharing(
            QJsonDocument::fromJson(R"({"busyOwn":true,"busyCalendars":["avail","work","mine"]})").object());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        quiet();
        GoogleStatus google = model.calendars().google().value_or(GoogleStatus());
        // From here on the model knows avail as the availability calendar, while the server's
        // settings still list it as a busy one.
        google.availabilityCalendar = GoogleStatus::Calendar { u"avail"_s, u"Availability"_s };
        model.calendars().setGoogle(google);
        model.setOverview(model.overview().value_or(Overview()));
        QCOMPARE(nettest::runVoid(model.people().reloadPeople(true)).failure(), u"value"_s);
        quiet();
        QCOMPARE(model.people().sharing()->busyIds, (QStringList { u"work"_s, u"mine"_s }));
        // The reload doesn't just drop the calendar locally but sends the shortened list back. The
        // other two keep their order.
        QCOMPARE(people.sharing().value(u"busyCalendars"_s).toArray(), (QJsonArray { u"work"_s, u"mine"_s }));
    }

    void copyingAnInvite_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("copied") << false;
        QTest::newRow("failed") << true;
    }
    void copyingAnInvite()
    {
        QFETCH(bool, fails);
        PeopleServer people(m_server);
        fill(people);
        QString clipboard = u"earlier"_s;
        // Copied texts go to the local variable instead of a clipboard. It starts with a text of
        // its own, which a failed invite must leave untouched.
        Pasteboard::install([&](const QString& text) { clipboard = text; });
        CalendarModel model;
        openPanel(model);
        if (fails)
            m_server.failNextTo(u"POST"_s, FakeServer::adminPath(u"groups/{id}/invites"_s), Reply::error(500, u"No"_s));
        model.people().copyGroupInvite(u"g1"_s);
        // Waits for either outcome, an error or a new text, so that both rows end as soon as
        // theirs is there.
        QVERIFY(nettest::pumpUntil([&] { return model.error() || clipboard != u"earlier"_s; }));
        QCOMPARE(clipboard.startsWith(u"tolva://group/"_s), !fails);
        QCOMPARE(model.error().has_value(), fails);
        if (!fails)
            QCOMPARE(model.toast(), u"Invite Link Copied"_s);
    }

    // ---- Joining ----

    void joining_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("error");
        // "{open}" stands for the question before the invitation is read,
        // which names the server and the code.
        const QString question
            = u"{open}/Join group “Choir”?|You and everyone in it will share non-work time with each other."_s;
        // The expected text has the form in which the test joins what was asked: a bar between
        // title and message, a slash between two questions.
        QTest::newRow("join") << u"t-open"_s << u"same"_s << u"Join"_s << question << true << QString();
        QTest::newRow("cancel") << u"t-open"_s << u"same"_s << u"Cancel"_s << question << false << QString();
        // No answer at all counts as a cancel: nothing is sent to join and no error is shown.
        QTest::newRow("dismissed") << u"t-open"_s << u"same"_s << QString() << question << false << QString();
        // This code leads to g1, which has the user as a member. The second message is then a mere
        // notice with an empty text, and answering "Join" has no effect.
        QTest::newRow("already a member")
            << u"t-band"_s << u"same"_s << u"Join"_s << u"{open}/You are already a member of group “Band”|"_s << false
            << QString();
        // For a server that the user isn't signed in to, nothing is asked at all. The error names
        // the host with its port.
        QTest::newRow("unknown server") << u"t-open"_s << u"unknown"_s << u"Join"_s << QString() << false
                                        << u"Not signed in to elsewhere.test:8443"_s;
    }
    void joining()
    {
        QFETCH(QString, token);
        QFETCH(QString, server);
        QFETCH(QString, answer);
        QFETCH(QString, asked);
        QFETCH(bool, joined);
        QFETCH(QString, error);
        PeopleServer people(m_server);
        fill(people);
        // Ana is in the group but the user isn't, so there is something to join. Sharing nonWork
        // gives the words "non-work time" in the expected question.
        people.addGroup(QJsonObject { { u"id"_s, u"g2"_s }, { u"name"_s, u"Choir"_s }, { u"shares"_s, u"nonWork"_s },
            { u"members"_s, QJsonArray { memberJson(kAna, u"Ana"_s) } } });
        people.addInvite(u"t-open"_s, u"g2"_s);
        people.addInvite(u"t-band"_s, u"g1"_s);
        ScriptedQuestions questions;
        // "Continue" answers the first question, whether to send the code, and the row's own
        // answer goes to the second one about the group.
        questions.answers = { u"Continue"_s, answer };
        CalendarModel model;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        quiet();
        m_server.clearRequests();
        const QString label = Connection::label(m_server.origin());
        // Label and code go into a single call of arg, which fills both in one pass, so a percent
        // sign in one can't be taken for a place of the other. A row without {open} stays as it
        // is.
        asked.replace(u"{open}"_s,
            u"Join a group on %1?|The link sends the code “%2” to %1 to show you the group. "
            "You join only after you’ve seen it."_s.arg(label, token));
        const std::optional<QUrl> link = server == u"same"_s ? std::optional(m_server.origin())
                                                             : std::optional(QUrl(u"https://elsewhere.test:8443"_s));
        QCOMPARE(nettest::runVoid(model.links().joinGroup(token, link)).failure(), u"value"_s);
        quiet();
        QStringList seen;
        for (const ScriptedQuestions::Asked& question : questions.asked)
            seen.append(question.title + u'|' + question.message);
        QCOMPARE(seen.join(u'/'), asked);
        // Counts the requests at the server, so a cancelled, dismissed or needless join must not
        // even have been tried.
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"groups/join"_s)).size(), joined ? 1 : 0);
        QCOMPARE(model.error().value_or(QString()), error);
        if (joined)
            QVERIFY(model.people().group(u"g2"_s));
    }

    // A link's code is quoted without line breaks or bidi controls, so it
    // can't add lines to the question or turn its reading order.
    void joinQuestionQuotesTheCodeSafely()
    {
        ScriptedQuestions questions;
        questions.answers = { u"Cancel"_s };
        CalendarModel model;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        quiet();
        m_server.clearRequests();
        // The code contains two line breaks and U+202E, which turns the reading order. In the
        // expected message all three are gone, so "t-open" and "Join" stand side by side.
        const QString token = u"t-open\n\nJoin only if you trust\u202E it"_s;
        // No server is given with the code, and the question then names the one that the model is
        // connected to.
        QCOMPARE(nettest::runVoid(model.links().joinGroup(token, std::nullopt)).failure(), u"value"_s);
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().message,
            u"The link sends the code “t-openJoin only if you trust it” to %1 to show you the group. "
            "You join only after you’ve seen it."_s.arg(Connection::label(m_server.origin())));
        // The first question was cancelled, so the code must not have left the model: no request
        // to read an invitation may be found.
        for (const FakeServer::Request& request : m_server.requests())
            QVERIFY(!request.path.contains(u"groups/invites"_s));
    }

    // A link of another saved server is read there; the model moves only on "Join".
    void joiningOnAnotherServer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << u"Cancel"_s;
        QTest::newRow("join") << u"Join"_s;
    }
    void joiningOnAnotherServer()
    {
        QFETCH(QString, answer);
        PeopleServer here(m_server);
        fill(here);
        PeopleServer there(m_other);
        fill(there);
        // The group g9 exists on m_other alone, so its name in the second question shows which
        // server was read.
        there.addGroup(QJsonObject { { u"id"_s, u"g9"_s }, { u"name"_s, u"Far"_s }, { u"shares"_s, u"work"_s },
            { u"members"_s, QJsonArray {} } });
        there.addInvite(u"t-far"_s, u"g9"_s);
        // Both connections are saved, because a link to a server that isn't signed in to ends in
        // an error, as the "unknown server" row of joining shows.
        QVERIFY(connectionTo(m_other).save());
        QVERIFY(connectionTo(m_server).save());
        ScriptedQuestions questions;
        questions.answers = { u"Continue"_s, answer };
        CalendarModel model;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        quiet();
        QCOMPARE(nettest::runVoid(model.links().joinGroup(u"t-far"_s, m_other.origin())).failure(), u"value"_s);
        quiet();
        // The first question comes before the code is sent to m_other, the second once the group
        // has been read there.
        QCOMPARE(questions.asked.size(), 2);
        QCOMPARE(questions.asked.last().title, u"Join group “Far”?"_s);
        const bool join = answer == u"Join"_s;
        QCOMPARE(model.connection()->origin, join ? m_other.origin() : m_server.origin());
        QCOMPARE(m_other.requestsTo(FakeServer::adminPath(u"groups/join"_s)).size(), join ? 1 : 0);
        // Whatever the answer, the server that the model was on before must not get a request to
        // join.
        QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"groups/join"_s)).isEmpty());
    }

    // ---- Status ----

    void intersectionStatus()
    {
        CalendarModel model;
        model.people().apply(smallList());
        model.people().setOpen(true);
        model.people().setPicked({ kAna });
        model.people().setSpans({ { PeopleStore::spanKey(PeopleKind::work, kAna), spans({ { 9, 12 } }) } }, {});
        // People alone give no status: Ana is picked and has spans, but there is no marquee to
        // intersect them with.
        QVERIFY(!model.people().intersectionStatus());

        Structure marquee;
        marquee.id = u"s1"_s;
        marquee.name = u"Office hours"_s;
        marquee.status = u"live"_s;
        Overview overview;
        overview.sites = { marquee };
        model.setOverview(overview);
        // The marquee is open 8-10 and Ana is free 9-12, so the time they have in common is 9-10.
        model.setLayers({ StructureLayer { marquee, {}, spans({ { 8, 10 } }) } });
        // The structure has to be shown as well as displayed as a marquee before it can bound the
        // people's time.
        model.overlay().showStructures({ u"s1"_s }, false);
        model.preferences().setDisplay(StructureDisplay::Marquee, u"s1"_s, model.workspaces().marquees(u"s1"_s));
        const std::optional<IntersectionStatus> status = model.people().intersectionStatus();
        QVERIFY(status);
        QCOMPARE(status->people, QStringList { u"Ana"_s });
        QCOMPARE(status->availability->name, u"Office hours"_s);
        QCOMPARE(status->availability->rgb.hex(), u"#238be6"_s);
        // The layer of the people comes last among those shown, and its open time is already cut
        // to the marquee's hours.
        QCOMPARE(model.shownLayers().last().open, spans({ { 9, 10 } }));

        // While the marquee is being edited the status goes away, though picks, spans and layers
        // are unchanged.
        model.editState().assignEdit(EditState { u"s1"_s });
        QVERIFY(!model.people().intersectionStatus());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelPeople)
#include "tst_ModelPeople.moc"
