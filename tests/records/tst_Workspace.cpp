/*
 * Checks the records around a shared workspace: the workspace with its resources, their bookings
 * and availability, members and invites, and the roles, permissions and booking states they use.
 * Small builder functions return a valid JSON object for each record; with() and without() then
 * change one key, and the test either decodes the result or asks failurePath() where decoding
 * stopped. Since the builders start out valid, the changed key is the cause of any failure. The
 * rights that follow from a role are worked out differently for a workspace and for a resource,
 * and each has its own table.
 */
#include "RecordTestSupport.h"
#include "TestMain.h"

#include "records/Member.h"
#include "records/ResourceBooking.h"
#include "records/ResourceBookingRef.h"
#include "records/Workspace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using recordtest::failurePath;
using recordtest::with;
using recordtest::without;

namespace {

// Single quotes become double quotes before parsing, so the literals need no escapes. Each
// apostrophe is replaced, so a value can't contain one. Malformed text gives an empty object,
// which would show up later as a missing key.
QJsonObject object(const char* text)
{
    QByteArray bytes(text);
    bytes.replace('\'', '"');
    return QJsonDocument::fromJson(bytes).object();
}

// None of the optional keys is set here. absentOptionals() relies on that when it compares this
// object with one whose optional keys are null.
QJsonObject resourceJson()
{
    return object("{'id':'r1','workspaceId':'w1','name':'Room 4','eventName':'Room 4'}");
}

QJsonObject workspaceJson()
{
    QJsonObject workspace = object("{'id':'w1','name':'HQ','resources':[]}");
    // Replaces the empty list from the text with one complete resource, so that paths such as
    // "resources[0].eventName" have an element to point to.
    workspace.insert(u"resources"_s, QJsonArray { resourceJson() });
    return workspace;
}

QJsonObject bookingJson()
{
    return object("{'id':'b1','start':'2025-03-14T09:30:00Z','end':'2025-03-14T10:30:00Z','state':'confirmed'}");
}

QJsonObject memberJson()
{
    return object("{'id':'m1','workspaceId':'w1','name':'Ana','role':'editor'}");
}

QJsonObject inviteJson()
{
    return object("{'id':'i1','workspaceId':'w1','role':'visitor','url':'https://x.test/join/i1'}");
}

} // namespace

class TestWorkspaceRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The smallest workspace: every optional field absent, no rights, no colour.
    void smallestWorkspace()
    {
        const Workspace workspace = json::decodeValue<Workspace>(object("{'id':'w1','name':'HQ','resources':[]}"));
        QCOMPARE(workspace.id, u"w1"_s);
        QVERIFY(workspace.resources.isEmpty());
        QVERIFY(!workspace.description && !workspace.address && !workspace.color && !workspace.role);
        QVERIFY(!workspace.permissions && !workspace.referencePrefix && !workspace.referencePrefixSet);
        // Without a role a workspace can't be edited, whereas a resource without a role can, as
        // resourceRights_data() shows. The two defaults are opposite and mustn't be merged into
        // one rule.
        QVERIFY(!workspace.canEdit());
        QVERIFY(!workspace.isOwner());
        QVERIFY(!workspace.rgb());
    }

    // Each failure names the value that failed; a failing resource fails its workspace.
    void decodingFailures_data()
    {
        QTest::addColumn<QJsonObject>("workspace");
        QTest::addColumn<QString>("path");
        QTest::newRow("no resources") << without(workspaceJson(), u"resources"_s) << u"resources"_s;
        QTest::newRow("null resources") << with(workspaceJson(), u"resources"_s, QJsonValue::Null) << u"resources"_s;
        QTest::newRow("null name") << with(workspaceJson(), u"name"_s, QJsonValue::Null) << u"name"_s;
        QTest::newRow("number id") << with(workspaceJson(), u"id"_s, 4) << u"id"_s;
        // Roles are written in lower case in JSON. The capitalised "Owner" is refused and not
        // matched loosely.
        QTest::newRow("role as a title") << with(workspaceJson(), u"role"_s, u"Owner"_s) << u"role"_s;
        // "book" is a known permission, so the path points to the second element. One unknown
        // permission fails the whole workspace and isn't skipped.
        QTest::newRow("unknown permission")
            << with(workspaceJson(), u"permissions"_s, QJsonArray { u"book"_s, u"fly"_s }) << u"permissions[1]"_s;
        QTest::newRow("description of another type")
            << with(workspaceJson(), u"description"_s, true) << u"description"_s;
        // Wraps a resource as the only one of a valid workspace, so the paths in the rows below
        // start with "resources[0]".
        const auto resourceWith = [](const QJsonObject& resource) {
            return with(workspaceJson(), u"resources"_s, QJsonArray { resource });
        };
        QTest::newRow("resource without event name")
            << resourceWith(without(resourceJson(), u"eventName"_s)) << u"resources[0].eventName"_s;
        // The share code is optional as a whole, but its own keys are required once it is there,
        // so a half-filled one fails and isn't treated as absent.
        QTest::newRow("share code without seeBookings")
            << resourceWith(with(resourceJson(), u"shareCode"_s, object("{'code':'X','role':'visitor'}")))
            << u"resources[0].shareCode.seeBookings"_s;
        QTest::newRow("share code with an unknown role") << resourceWith(
            with(resourceJson(), u"shareCode"_s, object("{'code':'X','role':'guest','seeBookings':true}")))
                                                         << u"resources[0].shareCode.role"_s;
        // The JSON key is "public", while the record's field is publicPage, because public is a
        // reserved word in C++. Paths in errors use the JSON key.
        QTest::newRow("public page without url")
            << resourceWith(with(resourceJson(), u"public"_s, object("{'on':true,'slug':'s','lengths':[30]}")))
            << u"resources[0].public.url"_s;
        // The lengths are whole numbers: 1.5 fails with its index and is not rounded.
        QTest::newRow("public lengths not whole") << resourceWith(
            with(resourceJson(), u"public"_s, object("{'on':true,'slug':'s','lengths':[1.5],'url':'u'}")))
                                                  << u"resources[0].public.lengths[0]"_s;
        QTest::newRow("resource role unknown")
            << resourceWith(with(resourceJson(), u"role"_s, u"admin"_s)) << u"resources[0].role"_s;
    }
    void decodingFailures()
    {
        QFETCH(QJsonObject, workspace);
        QFETCH(QString, path);
        QCOMPARE(failurePath<Workspace>(workspace), path);
    }

    // Null and missing optional keys are the same: absent.
    void absentOptionals()
    {
        QJsonObject resource = resourceJson();
        // Nulls are written over keys that resourceJson() leaves out, so the two objects compared
        // below differ only in null against missing.
        for (const QString& key : { u"description"_s, u"shareCode"_s, u"public"_s, u"role"_s, u"permissions"_s })
            resource.insert(key, QJsonValue::Null);
        const Resource decoded = json::decodeValue<Resource>(resource);
        // Whole records are compared, which also covers permissions, a field the next line doesn't
        // name.
        QCOMPARE(decoded, json::decodeValue<Resource>(resourceJson()));
        QVERIFY(!decoded.description && !decoded.shareCode && !decoded.publicPage && !decoded.role);
    }

    // What the user may do with a resource follows its role alone; the server
    // decides the writes.
    void resourceRights_data()
    {
        QTest::addColumn<QJsonValue>("role");
        QTest::addColumn<QJsonValue>("seeBookings");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("canBook");
        QTest::addColumn<bool>("showsBookings");
        // A default QJsonValue is null, so these rows put a null under the key and don't remove
        // it.
        const QJsonValue absent;
        // A resource without a role grants everything, and in the next row seeBookings set to
        // false takes nothing away from that.
        QTest::newRow("no role") << absent << absent << true << true << true;
        QTest::newRow("no role, seeBookings false") << absent << QJsonValue(false) << true << true << true;
        // seeBookings doesn't restrict an owner either. In this table it makes a difference for
        // visitors only.
        QTest::newRow("owner") << QJsonValue(u"owner"_s) << QJsonValue(false) << true << true << true;
        // An editor may book but not edit the resource itself, so canBook() and canEdit() can't
        // stand in for each other.
        QTest::newRow("editor") << QJsonValue(u"editor"_s) << absent << false << true << true;
        QTest::newRow("visitor who sees") << QJsonValue(u"visitor"_s) << QJsonValue(true) << false << false << true;
        QTest::newRow("visitor who doesn't")
            << QJsonValue(u"visitor"_s) << QJsonValue(false) << false << false << false;
        // For a visitor, a seeBookings that isn't given counts as false, so bookings stay hidden
        // unless the value is true.
        QTest::newRow("visitor, not said") << QJsonValue(u"visitor"_s) << absent << false << false << false;
    }
    void resourceRights()
    {
        QFETCH(QJsonValue, role);
        QFETCH(QJsonValue, seeBookings);
        QFETCH(bool, canEdit);
        QFETCH(bool, canBook);
        QFETCH(bool, showsBookings);
        QJsonObject json = with(with(resourceJson(), u"role"_s, role), u"seeBookings"_s, seeBookings);
        // Settings of the resource for its visitors and missing permissions change nothing.
        json.insert(u"visitorsSeeBookings"_s, true);
        // An empty list of permissions takes no right away: an owner still gets true for all
        // three, as the row expects.
        json.insert(u"permissions"_s, QJsonArray());
        const Resource resource = json::decodeValue<Resource>(json);
        QCOMPARE(resource.canEdit(), canEdit);
        QCOMPARE(resource.canBook(), canBook);
        QCOMPARE(resource.showsBookings(), showsBookings);
    }

    void workspaceRights_data()
    {
        QTest::addColumn<QJsonValue>("role");
        QTest::addColumn<bool>("owner");
        // A workspace gives rights to its owner alone. An editor, who may book a resource, can't
        // edit the workspace.
        QTest::newRow("none") << QJsonValue() << false;
        QTest::newRow("owner") << QJsonValue(u"owner"_s) << true;
        QTest::newRow("editor") << QJsonValue(u"editor"_s) << false;
        QTest::newRow("visitor") << QJsonValue(u"visitor"_s) << false;
    }
    void workspaceRights()
    {
        QFETCH(QJsonValue, role);
        QFETCH(bool, owner);
        const Workspace workspace = json::decodeValue<Workspace>(with(workspaceJson(), u"role"_s, role));
        // canEdit() and isOwner() agree for every role in the table, so one expected column serves
        // both.
        QCOMPARE(workspace.canEdit(), owner);
        QCOMPARE(workspace.isOwner(), owner);
    }

    void layerIdsAndColours()
    {
        // The id holds a slash, a space and mixed case, which must go into the derived ids
        // unchanged, with no escaping and no folding of case.
        Resource resource = json::decodeValue<Resource>(with(resourceJson(), u"id"_s, u"a/B c"_s));
        QCOMPARE(resource.layerId(), u"resource:a/B c"_s);
        // The prefix differs from the one above, so the two ids made from the same resource never
        // clash.
        QCOMPARE(resource.bookingsId(), u"bookings:a/B c"_s);
        // A colour may be written in either case, with or without one "#", and with blanks or tabs
        // around it. All three texts must give the same colour.
        for (const QString& hex : { u"#A1b2C3"_s, u"a1b2c3"_s, u" \t#a1b2c3 "_s }) {
            resource.color = hex;
            // The loop has no named rows, so the message prints the text that failed.
            QVERIFY2(resource.rgb() == RGB::fromHex(QStringView(u"#a1b2c3")), qPrintable(hex));
        }
        // A short form of three digits isn't expanded, and only one "#" is accepted. Both give no
        // colour at all, not an error and not a default.
        for (const QString& bad : { u"abc"_s, u"##a1b2c3"_s }) {
            resource.color = bad;
            QVERIFY2(!resource.rgb(), qPrintable(bad));
        }
    }

    // Records are equal over every field, nested ones included.
    void equality()
    {
        QJsonObject withPage = resourceJson();
        withPage.insert(u"public"_s, object("{'on':true,'slug':'s','lengths':[30,60],'url':'https://a'}"));
        const QJsonObject first = with(workspaceJson(), u"resources"_s, QJsonArray { withPage });
        // Only the address of the public page changes, three levels below the workspace. Leaving a
        // nested field out of any equality on the way would make the two workspaces equal.
        withPage.insert(u"public"_s, object("{'on':true,'slug':'s','lengths':[30,60],'url':'https://b'}"));
        const QJsonObject second = with(workspaceJson(), u"resources"_s, QJsonArray { withPage });
        const Workspace a = json::decodeValue<Workspace>(first);
        QVERIFY(a != json::decodeValue<Workspace>(second));
        QCOMPARE(a, json::decodeValue<Workspace>(first));
        // The hash is checked only for equal workspaces. Different ones may share a hash, so
        // nothing is asked of the second one.
        QCOMPARE(qHash(a), qHash(json::decodeValue<Workspace>(first)));
    }

    void rolesAndPermissions()
    {
        // The lists are compared with their order, so moving a case fails the test just as adding
        // or removing one does.
        QVERIFY(memberRole::allCases() == (QList { MemberRole::Owner, MemberRole::Editor, MemberRole::Visitor }));
        QVERIFY(memberPermission::allCases()
            == (QList { MemberPermission::Book, MemberPermission::See, MemberPermission::Decide,
                MemberPermission::Change, MemberPermission::Resources, MemberPermission::Members }));
        QStringList titles;
        for (const MemberPermission permission : memberPermission::allCases())
            titles.append(memberPermission::title(permission));
        // The titles follow the order of allCases(), so a new permission has to be added at the
        // same place here and in the list above.
        QCOMPARE(titles,
            (QStringList { u"Book"_s, u"See bookings"_s, u"Decide bookings"_s, u"Change bookings"_s,
                u"Manage resources"_s, u"Manage members"_s }));
        QCOMPARE(memberRole::title(MemberRole::Visitor), u"Visitor"_s);
        QVERIFY(memberRole::canEdit(MemberRole::Owner) && !memberRole::canEdit(MemberRole::Editor));
        // Raw values are case-sensitive, and the capitalised forms are refused with an empty
        // result, both for roles and for permissions.
        QVERIFY(!memberRole::fromRawValue(u"Owner"));
        QVERIFY(!memberPermission::fromRawValue(u"See"));
    }

    // ---- Resource bookings ----

    void bookingStates()
    {
        QVERIFY(bookingState::allCases()
            == (QList { BookingState::Pencilled, BookingState::Disputable, BookingState::Confirmed }));
        QCOMPARE(bookingState::title(BookingState::Disputable), u"Disputable"_s);
        // Of the three states only Confirmed holds. A new state needs a decision here, and
        // allCases() above has to list it too.
        QVERIFY(bookingState::holds(BookingState::Confirmed));
        QVERIFY(!bookingState::holds(BookingState::Pencilled) && !bookingState::holds(BookingState::Disputable));
        // The spelling with one "l" is refused as well as the capitalised one. The accepted text
        // is "pencilled", as used in references().
        QVERIFY(!bookingStateFromString(u"penciled") && !bookingStateFromString(u"Pencilled"));
    }

    void bookingFailures_data()
    {
        QTest::addColumn<QJsonObject>("booking");
        QTest::addColumn<QString>("path");
        QTest::newRow("penciled") << with(bookingJson(), u"state"_s, u"penciled"_s) << u"state"_s;
        QTest::newRow("state in capitals") << with(bookingJson(), u"state"_s, u"Pencilled"_s) << u"state"_s;
        QTest::newRow("null state") << with(bookingJson(), u"state"_s, QJsonValue::Null) << u"state"_s;
        QTest::newRow("no start") << without(bookingJson(), u"start"_s) << u"start"_s;
        // A text that can't be read as a date fails at its own key, so a booking never gets an
        // invalid end from it.
        QTest::newRow("no date") << with(bookingJson(), u"end"_s, u"soon"_s) << u"end"_s;
        QTest::newRow("mine as text") << with(bookingJson(), u"mine"_s, u"yes"_s) << u"mine"_s;
        // The entries of clashes are texts. The number is reported with its index and not
        // converted.
        QTest::newRow("a clash of another type")
            << with(bookingJson(), u"clashes"_s, QJsonArray { 1 }) << u"clashes[0]"_s;
    }
    void bookingFailures()
    {
        QFETCH(QJsonObject, booking);
        QFETCH(QString, path);
        QCOMPARE(failurePath<ResourceBooking>(booking), path);
    }

    void bookingValues()
    {
        const ResourceBooking plain = json::decodeValue<ResourceBooking>(bookingJson());
        const ResourceBooking fractional
            = json::decodeValue<ResourceBooking>(with(bookingJson(), u"start"_s, u"2025-03-14T09:30:00.000Z"_s));
        // "09:30:00.000Z" and "09:30:00Z" are the same instant, so the fraction in the text must
        // not make the bookings differ.
        QCOMPARE(fractional, plain);
        const ResourceBooking nullMine
            = json::decodeValue<ResourceBooking>(with(bookingJson(), u"mine"_s, QJsonValue::Null));
        QVERIFY(!nullMine.mine);
        const ResourceBooking ab
            = json::decodeValue<ResourceBooking>(with(bookingJson(), u"clashes"_s, QJsonArray { u"a"_s, u"b"_s }));
        const ResourceBooking ba
            = json::decodeValue<ResourceBooking>(with(bookingJson(), u"clashes"_s, QJsonArray { u"b"_s, u"a"_s }));
        // The order of the clashes counts in equality: the same ids in another order make a
        // different booking.
        QVERIFY(ab != ba);
        const ResourceBooking empty
            = json::decodeValue<ResourceBooking>(with(bookingJson(), u"clashes"_s, QJsonArray()));
        // An empty list stays present, so "no clashes" can be told apart from "clashes not given".
        QVERIFY(empty.clashes && empty.clashes->isEmpty());
    }

    void references()
    {
        // A null "who" and a missing "held" both have to decode as absent.
        const QJsonObject ref = object("{'resourceId':'r1','state':'pencilled','who':null}");
        const ResourceBookingRef plain = json::decodeValue<ResourceBookingRef>(ref);
        QVERIFY(!plain.held && !plain.who);
        // An absent "held" isn't the same as false: the two references differ although neither is
        // held.
        QVERIFY(plain != json::decodeValue<ResourceBookingRef>(with(ref, u"held"_s, false)));
        QCOMPARE(failurePath<ResourceBookingRef>(with(ref, u"state"_s, QJsonValue::Null)), u"state"_s);
    }

    void availability()
    {
        // Holds the resource id and two empty lists. The unknown key "extra" must be ignored.
        const QJsonObject minimal = object("{'resourceId':'r1','windows':[],'free':[],'extra':1}");
        const ResourceAvailability decoded = json::decodeValue<ResourceAvailability>(minimal);
        QVERIFY(!decoded.tentative && !decoded.bookings);
        QCOMPARE(failurePath<ResourceAvailability>(without(minimal, u"free"_s)), u"free"_s);
        // The end is missing too, but start is read first, so the unreadable start is what the
        // path names.
        QCOMPARE(failurePath<ResourceAvailability>(with(minimal, u"windows"_s, QJsonArray { object("{'start':'x'}") })),
            u"windows[0].start"_s);
        // A booking inside the availability is decoded by the same rules as one on its own, so its
        // missing id gets the path of the list in front.
        QCOMPARE(failurePath<ResourceAvailability>(
                     with(minimal, u"bookings"_s, QJsonArray { without(bookingJson(), u"id"_s) })),
            u"bookings[0].id"_s);
        // A tentative entry needs a state besides its two times. Both times are given and
        // readable, so the missing state is the one cause of the failure.
        QCOMPARE(failurePath<ResourceAvailability>(with(minimal, u"tentative"_s,
                     QJsonArray { object("{'start':'2025-03-14T09:30:00Z','end':'2025-03-14T09:30:00Z'}") })),
            u"tentative[0].state"_s);
    }

    // ---- Members and invites ----

    void members()
    {
        const Member smallest = json::decodeValue<Member>(memberJson());
        QVERIFY(!smallest.resourceId && !smallest.email && !smallest.seeBookings && !smallest.permissions);
        const Member nullPermissions
            = json::decodeValue<Member>(with(memberJson(), u"permissions"_s, QJsonValue::Null));
        const Member noPermissions = json::decodeValue<Member>(with(memberJson(), u"permissions"_s, QJsonArray()));
        QVERIFY(!nullPermissions.permissions);
        QVERIFY(noPermissions.permissions && noPermissions.permissions->isEmpty());
        // Null means that the permissions weren't given, and an empty list that there are none.
        // Code that treats both alike would lose that difference.
        QVERIFY(nullPermissions != noPermissions);
        QCOMPARE(failurePath<Member>(with(memberJson(), u"role"_s, u"guest"_s)), u"role"_s);
        QCOMPARE(failurePath<Member>(with(memberJson(), u"permissions"_s, QJsonArray { u"book"_s, u"x"_s })),
            u"permissions[1]"_s);
        using Members = json::Field<QList<Member>, "members">;
        // The first member is valid and the second has a capitalised role, so the expected path
        // carries the index 1.
        const QJsonObject list { { u"members"_s,
            QJsonArray { memberJson(), with(memberJson(), u"role"_s, u"Owner"_s) } } };
        QCOMPARE(failurePath<Members>(list), u"members[1].role"_s);
    }

    void invites()
    {
        QCOMPARE(failurePath<Invite>(without(inviteJson(), u"url"_s)), u"url"_s);
        // The address is required, so a null fails just as a missing key does. The email and the
        // uses may be left out.
        QCOMPARE(failurePath<Invite>(with(inviteJson(), u"url"_s, QJsonValue::Null)), u"url"_s);
        const Invite link = json::decodeValue<Invite>(with(inviteJson(), u"other"_s, 1));
        QVERIFY(!link.email && !link.uses);
        QCOMPARE(json::decodeValue<Invite>(with(inviteJson(), u"uses"_s, 3)).uses, 3);
        // A given number of uses must count in equality against an invite that doesn't have one.
        QVERIFY(json::decodeValue<Invite>(with(inviteJson(), u"uses"_s, 3)) != link);
    }

    void membershipKeys()
    {
        // The key joins both ids with a slash, giving "w1/r9". Without a resource it is the
        // workspace id alone, with no trailing slash, so a membership of the whole workspace and
        // one of a single resource get different keys.
        QCOMPARE(Membership::key(u"w1"_s, u"r9"_s), u"w1/r9"_s);
        QCOMPARE(Membership::key(u"w1"_s, std::nullopt), u"w1"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestWorkspaceRecords)
#include "tst_Workspace.moc"
