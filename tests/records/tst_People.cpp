/*
 * Decodes short JSON texts into people and sharing records, then checks the fields, the fallbacks
 * and the path of the key that makes decoding fail. Qt Test fills a table from a slot ending in
 * _data, then calls the slot of the same name once per row, where QFETCH and QTEST find the
 * columns by name. Texts that test strictness go through failurePath and are compared by path. The
 * later tests cover PeopleSharing, checking its decoding fallbacks, default values and written
 * form against each other. The tests share no state, so their order doesn't matter.
 */
#include "RecordTestSupport.h"
#include "TestMain.h"

#include "records/People.h"
#include "records/PeopleSharing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using recordtest::failurePath;

namespace {

// Lets the tests write JSON with single quotes, which need no escaping in a C++ literal. Every
// apostrophe is replaced, so a value can't contain one: 'O'Neil' would turn into broken JSON.
QByteArray jsonOf(const char* text)
{
    QByteArray bytes(text);
    bytes.replace('\'', '"');
    return bytes;
}

} // namespace

class TestPeopleRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only "userId" is required of a person; everything else has its fallback.
    void smallestPerson()
    {
        const Person person = json::decode<Person>(jsonOf("{'userId':12}"));
        QCOMPARE(person.userId, 12);
        QVERIFY(person.username.isEmpty());
        // These three are optionals and stay empty when their keys are missing, while username is
        // a plain string that falls back to empty text.
        QVERIFY(!person.name && !person.email && !person.timezone);
        QCOMPARE(person.state, Person::State::other);
        QCOMPARE(person.iShare, PeopleShares());
        QCOMPARE(person.theyShare, PeopleShares());
        QVERIFY(person.tags.isEmpty() && person.groupIds.isEmpty());
        // With neither a name nor a username the display name is empty; no placeholder is made up.
        QVERIFY(person.displayName().isEmpty());
    }

    void personFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("displayName");
        // The state is held as an int, so the rows and personFields both cast the enum. QTEST
        // needs the column type to be exactly the type of the value it compares.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("shareWork");
        QTest::addColumn<bool>("shareNonWork");
        // A name that is present but empty counts as no name, so the display name falls back to
        // the username "ana", as it does for null in the next row.
        QTest::newRow("empty name") << jsonOf("{'userId':1,'username':'ana','name':''}") << u"ana"_s
                                    << int(Person::State::other) << false << false;
        QTest::newRow("null name") << jsonOf("{'userId':1,'username':'ana','name':null}") << u"ana"_s
                                   << int(Person::State::other) << false << false;
        QTest::newRow("name") << jsonOf("{'userId':1,'username':'ana','name':'Ana Lima'}") << u"Ana Lima"_s
                              << int(Person::State::other) << false << false;
        // An unknown state becomes `other` instead of failing, so a state this program doesn't
        // know can't cost the whole listing.
        QTest::newRow("unknown state") << jsonOf("{'userId':1,'state':'blocked'}") << QString()
                                       << int(Person::State::other) << false << false;
        QTest::newRow("null state") << jsonOf("{'userId':1,'state':null}") << QString() << int(Person::State::other)
                                    << false << false;
        QTest::newRow("incoming") << jsonOf("{'userId':1,'state':'incoming'}") << QString()
                                  << int(Person::State::incoming) << false << false;
        // A flag missing inside iShare is false: {'work':true} gives work true and nonWork false.
        QTest::newRow("one flag") << jsonOf("{'userId':1,'iShare':{'work':true}}") << QString()
                                  << int(Person::State::other) << true << false;
        QTest::newRow("null shares") << jsonOf("{'userId':1,'iShare':null}") << QString() << int(Person::State::other)
                                     << false << false;
    }
    void personFields()
    {
        QFETCH(QByteArray, json);
        // The local variable json doesn't hide the namespace here, because a name before :: is
        // looked up only among namespaces, types and templates.
        const Person person = json::decode<Person>(json);
        QTEST(person.displayName(), "displayName");
        QTEST(int(person.state), "state");
        QTEST(person.iShare.work, "shareWork");
        QTEST(person.iShare.nonWork, "shareNonWork");
    }

    // A present value of the wrong type fails the record, and with it the whole listing.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A path joins keys with dots and counts list entries from zero, so the first member of
        // the first group is groups[0].members[0].
        QTest::addColumn<QString>("path");
        QTest::newRow("no user id") << jsonOf("{'people':[{'username':'ana'}]}") << u"people[0].userId"_s;
        QTest::newRow("text in a list") << jsonOf("{'people':[{'userId':1,'tags':'work'}]}") << u"people[0].tags"_s;
        QTest::newRow("number as text") << jsonOf("{'people':[{'userId':1,'username':5}]}") << u"people[0].username"_s;
        // A number doesn't stand in for a Boolean: 1 is refused where true would be read.
        QTest::newRow("number in shares")
            << jsonOf("{'people':[{'userId':1,'theyShare':{'work':1}}]}") << u"people[0].theyShare.work"_s;
        // Unlike a person's state, a group's shares value has no fallback, so an unknown word
        // fails.
        QTest::newRow("unknown group shares")
            << jsonOf("{'groups':[{'id':'g1','name':'Band','shares':'all','members':[]}]}") << u"groups[0].shares"_s;
        // Group members are stricter than listed people: smallestPerson decodes without a
        // username, but a member or `me` without one fails.
        QTest::newRow("member without username")
            << jsonOf("{'groups':[{'id':'g1','name':'Band','shares':'work','members':[{'userId':3}]}]}")
            << u"groups[0].members[0].username"_s;
        QTest::newRow("me without username") << jsonOf("{'me':{'userId':3}}") << u"me.username"_s;
    }
    void failures()
    {
        QFETCH(QByteArray, json);
        QTEST(failurePath<PeopleList>(json), "path");
    }

    void emptyListing()
    {
        const PeopleList list = json::decode<PeopleList>("{}");
        QVERIFY(!list.me);
        QVERIFY(list.people.isEmpty() && list.groups.isEmpty() && list.tags.isEmpty());
    }

    void groupAndPreview()
    {
        const PeopleGroup group = json::decode<PeopleGroup>(
            jsonOf("{'id':'g1','name':'Band','shares':'both','members':[{'userId':3,'username':'lee','name':''}]}"));
        QCOMPARE(group.shares, PeopleGroup::Shares::both);
        // The member's name is empty, so this shows that members use the same fallback to the
        // username as people do.
        QCOMPARE(group.members.first().displayName(), u"lee"_s);
        QCOMPARE(groupShares::title(group.shares), u"Work and non-work"_s);
        const PeopleGroupPreview preview
            = json::decode<PeopleGroupPreview>(jsonOf("{'id':'g1','name':'Band','shares':'nonWork'}"));
        // A missing count stays empty instead of reading as 0, which would claim that the group
        // has no members.
        QVERIFY(!preview.memberCount);
        QCOMPARE(preview.shares, PeopleGroup::Shares::nonWork);
    }

    // Reading by kind: both is either flag. Writing by kind: both sets both, one kind leaves the other.
    void sharesByKind()
    {
        // The braces give work first, then nonWork, so { false, true } shares non-work alone, and
        // that one flag is enough for `both`. The inner parentheses keep the macro from splitting
        // its argument at the comma.
        QVERIFY((PeopleShares { false, true })[PeopleKind::both]);
        QVERIFY(!(PeopleShares { false, true })[PeopleKind::work]);
        PeopleShares both { true, true };
        both.set(PeopleKind::both, false);
        QCOMPARE(both, (PeopleShares { false, false }));
        PeopleShares work { false, true };
        work.set(PeopleKind::work, true);
        QCOMPARE(work, (PeopleShares { true, true }));
        // False flags are written out too, not left for the reader to fill in.
        QCOMPARE(PeopleShares().toJson(), (QJsonObject { { u"work"_s, false }, { u"nonWork"_s, false } }));
    }

    void kindColours()
    {
        QCOMPARE(peopleKind::rgb(PeopleKind::both, true).hex(), u"#868e96"_s);
        QCOMPARE(peopleKind::rgb(PeopleKind::both, false).hex(), u"#ffffff"_s);
        // The tick has to stand out from its fill. For `both` the fill is white when the flag is
        // false, so the tick is black there; with the flag true the fill is grey and the tick
        // white.
        QCOMPARE(peopleKind::tick(PeopleKind::both, false), RGB::black());
        QCOMPARE(peopleKind::tick(PeopleKind::both, true), RGB::white());
        for (const bool light : { true, false }) {
            QCOMPARE(peopleKind::tick(PeopleKind::work, light), RGB::white());
            QCOMPARE(peopleKind::tick(PeopleKind::nonWork, light), RGB::white());
        }
        QCOMPARE(peopleKind::rgb(PeopleKind::nonWork, true).hex(), u"#f0b400"_s);
        // Raw values are matched by exact case: "Work" gives nothing, while "nonWork" is found.
        QVERIFY(!peopleKind::fromRawValue(u"Work"));
        QCOMPARE(peopleKind::fromRawValue(u"nonWork"), PeopleKind::nonWork);
    }

    // ---- Sharing settings ----

    // An empty object is a new record, except that it carries its own busy calendars.
    void sharingFromEmpty()
    {
        PeopleSharing expected;
        // A default-constructed record has busyOwn false, as writtenForm shows, but decoding a
        // missing key gives true. Without this line the comparison would fail.
        expected.busyOwn = true;
        QCOMPARE(json::decode<PeopleSharing>("{}"), expected);
    }

    void busyCalendars_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("missing") << jsonOf("{}") << true << QStringList();
        QTest::newRow("null") << jsonOf("{'busyCalendars':null}") << true << QStringList();
        QTest::newRow("all") << jsonOf("{'busyCalendars':'all'}") << true << QStringList();
        QTest::newRow("other text") << jsonOf("{'busyCalendars':'some'}") << true << QStringList();
        QTest::newRow("number") << jsonOf("{'busyCalendars':3}") << true << QStringList();
        // One entry that isn't text discards the whole list, so the result is all calendars and
        // not just "a".
        QTest::newRow("list with a number") << jsonOf("{'busyCalendars':['a',3]}") << true << QStringList();
        // An empty list is a real choice and not a missing one: it turns busyAll off and names no
        // calendar.
        QTest::newRow("empty list") << jsonOf("{'busyCalendars':[]}") << false << QStringList();
        QTest::newRow("list") << jsonOf("{'busyCalendars':['a','b']}") << false << QStringList { u"a"_s, u"b"_s };
    }
    void busyCalendars()
    {
        QFETCH(QByteArray, json);
        const PeopleSharing sharing = json::decode<PeopleSharing>(json);
        QTEST(sharing.busyAll, "all");
        QTEST(sharing.busyIds, "ids");
    }

    void forgivingAndStrictKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        // "decoded" is the path expected when nothing fails. A nonWork or work value of the wrong
        // shape is ignored, but once nonWork is an object, a dayStart of the wrong type inside it
        // fails.
        QTest::newRow("non-work as text") << jsonOf("{'nonWork':'evenings'}") << u"decoded"_s;
        QTest::newRow("work as list") << jsonOf("{'work':[1]}") << u"decoded"_s;
        QTest::newRow("unknown mode") << jsonOf("{'nonWork':{'mode':'weekends','dayEnd':'20:00'}}") << u"decoded"_s;
        QTest::newRow("number as day start") << jsonOf("{'nonWork':{'dayStart':8}}") << u"nonWork.dayStart"_s;
        QTest::newRow("text as horizon") << jsonOf("{'horizonDays':'long'}") << u"horizonDays"_s;
        QTest::newRow("text as busy own") << jsonOf("{'busyOwn':'yes'}") << u"busyOwn"_s;
    }
    void forgivingAndStrictKeys()
    {
        QFETCH(QByteArray, json);
        QTEST(failurePath<PeopleSharing>(json), "path");
    }

    void sharingFallbacks()
    {
        const PeopleSharing odd = json::decode<PeopleSharing>(
            jsonOf("{'nonWork':{'mode':'weekends','dayEnd':'20:00'},'horizonDays':null}"));
        // The unknown mode falls back on its own: the dayEnd beside it is kept, the missing
        // dayStart becomes 08:00 and the null horizon becomes 182.
        QCOMPARE(odd.nonWorkMode, PeopleSharing::NonWorkMode::availabilities);
        QCOMPARE(odd.dayEnd, u"20:00"_s);
        QCOMPARE(odd.dayStart, u"08:00"_s);
        QCOMPARE(odd.horizonDays, 182);
    }

    // Every key is written, so anything read back equals what was written
    // (except "all" with ids, which writes no ids).
    void writtenForm()
    {
        const QJsonObject fresh = PeopleSharing().json();
        QCOMPARE(fresh,
            QJsonDocument::fromJson(
                jsonOf("{'work':{'structureIds':[]},'nonWork':{'mode':'availabilities','structureIds':[],"
                       "'dayStart':'08:00','dayEnd':'22:00','subtractWork':true},'busyOwn':false,"
                       "'busyCalendars':'all','horizonDays':182,'discoverable':true}"))
                .object());

        PeopleSharing edited;
        edited.workIds = { u"s1"_s };
        edited.nonWorkMode = PeopleSharing::NonWorkMode::outsideWork;
        edited.busyOwn = true;
        // With no ids set, this must be written as an empty list. Leaving the key out would read
        // back as all calendars, and the round trip would fail.
        edited.busyAll = false;
        edited.horizonDays = 30;
        edited.discoverable = false;
        QCOMPARE(json::decodeValue<PeopleSharing>(edited.json()), edited);

        PeopleSharing allWithIds;
        // busyAll is still true by default, so json() writes "all" and the id "c1" is lost on the
        // way back.
        allWithIds.busyIds = { u"c1"_s };
        const PeopleSharing readBack = json::decodeValue<PeopleSharing>(allWithIds.json());
        QVERIFY(readBack.busyIds.isEmpty());
        QVERIFY(!(readBack == allWithIds));
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it for the
// Q_OBJECT code to be compiled.
TOLVA_TEST_GUILESS_MAIN(TestPeopleRecords)
#include "tst_People.moc"
