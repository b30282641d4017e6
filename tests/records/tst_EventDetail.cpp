/*
 * Checks how EventDetail is read from JSON, at which key reading fails, and how its nested
 * Attendee, Organizer and Reminder values compare, along with the colour tables of EventColors.
 * Tests of a whole record start from the object made by complete() and then add, replace or drop
 * keys before decoding. Failure cases go through failurePath, and the path it returns is compared
 * as exact text. A slot ending in _data fills a table, and Qt Test runs the slot named without
 * that ending once for each row.
 */
#include "TestMain.h"
#include "records/EventColors.h"
#include "records/EventDetail.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Leaves out optional keys such as colorId, recurrence and organizer. Each call builds a new
// object, so a test can change its copy without affecting another test.
QJsonObject complete()
{
    return QJsonDocument::fromJson(
        R"({"calendarId":"c1","eventId":"e1","title":"Review","description":"",)"
        R"("location":"","free":false,"visibility":"confidential","allDay":false,)"
        R"("start":"2024-05-01T08:00:00Z","end":"2024-05-01T09:00:00Z",)"
        R"("reminders":{"useDefault":true,"overrides":[]},)"
        R"("defaultReminders":[{"method":"popup","minutes":0}],"attendees":[],"canEdit":true})")
        .object();
}

// Wraps the text in brackets because a JSON document is read here as an array, then takes the
// first element. That lets a test write a bare list, object or number. Text that is not valid JSON
// gives an undefined value, since the array is then empty.
QJsonValue parsed(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// A json::DecodeError is not caught here, so callers use this for objects that are expected to
// decode.
EventDetail eventDetailDecodeObject(const QJsonObject& object)
{
    return json::decodeValue<EventDetail>(object);
}

} // namespace

class TestEventDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Empty texts and lists stay empty; values are not checked against their meaning.
    void requiredKeysOnly()
    {
        const EventDetail detail = eventDetailDecodeObject(complete());
        QCOMPARE(detail.description, QString(u""_s));
        QVERIFY(detail.attendees.isEmpty());
        QCOMPARE(detail.visibility, u"confidential"_s);
        QVERIFY(detail.reminders.useDefault && detail.reminders.overrides.isEmpty());
        // A reminder of zero minutes is a normal value and must not be dropped as if it were
        // unset.
        QCOMPARE(detail.defaultReminders, (QList<EventDetail::Reminder> { { u"popup"_s, 0 } }));
        // On an optional, the negation asks whether a value is present at all, not whether it is
        // empty or false.
        QVERIFY(!detail.colorId && !detail.recurrence && !detail.organizer && !detail.timeZone && !detail.link);
        QVERIFY(detail.canEdit);
    }

    void optionalKeys()
    {
        QJsonObject object = complete();
        object.insert(u"colorId"_s, u"5"_s);
        object.insert(u"recurrence"_s, QJsonArray { u"EXDATE:20240508"_s, u"RRULE:FREQ=WEEKLY"_s });
        // An empty object still makes an organizer: it is present, while its email, name and
        // isSelf are absent.
        object.insert(u"organizer"_s, QJsonObject {});
        // Inserting under an existing key replaces the value, so the empty list from complete() is
        // gone.
        object.insert(u"attendees"_s,
            parsed(R"([{"email":"a@x.org"},{"email":"b@x.org","name":"B","response":"tentative","self":true,)"
                   R"("organizer":false,"optional":true}])"));
        // An explicit null on this optional key reads as absent and is not a failure.
        object.insert(u"meet"_s, QJsonValue::Null);
        const EventDetail detail = eventDetailDecodeObject(object);
        QCOMPARE(detail.colorId, std::optional<QString>(u"5"_s));
        QCOMPARE(detail.recurrence->size(), 2);
        QVERIFY(detail.organizer && !detail.organizer->email && !detail.organizer->name && !detail.organizer->isSelf);
        QVERIFY(!detail.meet);
        // The first guest has an email only, so the other members must equal those of a default
        // Attendee.
        QCOMPARE(detail.attendees.at(0), (EventDetail::Attendee { .email = u"a@x.org"_s }));
        // The initialiser is positional: email, name, response, then the flags self, organizer and
        // optional. Reordering the members of Attendee would change what this line compares.
        QCOMPARE(detail.attendees.at(1),
            (EventDetail::Attendee { u"b@x.org"_s, u"B"_s, u"tentative"_s, true, false, true }));
    }

    // The guest's own flag is read from "self" only.
    void attendeeSelfKey()
    {
        const auto attendee = json::decodeValue<EventDetail::Attendee>(parsed(R"({"email":"a@x.org","isSelf":true})"));
        QVERIFY(!attendee.isSelf);
        // Both keys are given with opposite values, so a reader that took "isSelf" would yield
        // false here.
        const auto organizer = json::decodeValue<EventDetail::Organizer>(parsed(R"({"self":true,"isSelf":false})"));
        QCOMPARE(organizer.isSelf, std::optional<bool>(true));
    }

    void failures_data()
    {
        // Each row pairs an object with the path expected in the error. Nested keys are joined
        // with a dot and list items carry a zero-based index, as in "reminders.overrides" and
        // "defaultReminders[0].minutes".
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        QTest::newRow("attendees missing") << without(complete(), u"attendees"_s) << "attendees";
        QTest::newRow("defaultReminders missing") << without(complete(), u"defaultReminders"_s) << "defaultReminders";
        QTest::newRow("canEdit missing") << without(complete(), u"canEdit"_s) << "canEdit";
        QTest::newRow("description null") << with(complete(), u"description"_s, QJsonValue::Null) << "description";
        QTest::newRow("location null") << with(complete(), u"location"_s, QJsonValue::Null) << "location";
        QTest::newRow("overrides missing")
            << with(complete(), u"reminders"_s, QJsonObject { { u"useDefault"_s, true } }) << "reminders.overrides";
        QTest::newRow("reminder minutes as text")
            << with(complete(), u"defaultReminders"_s, parsed(R"([{"method":"popup","minutes":"10"}])"))
            << "defaultReminders[0].minutes";
        // The first reminder is complete and the second lacks its method, so the index in the path
        // has to be 1. This shows that the path names the failing item and not just the list.
        QTest::newRow("reminder without method")
            << with(complete(), u"defaultReminders"_s, parsed(R"([{"method":"email","minutes":5},{"minutes":10}])"))
            << "defaultReminders[1].method";
        // The path uses the JSON key "self", not the member name isSelf.
        QTest::newRow("self as text") << with(complete(), u"attendees"_s, parsed(R"([{"email":"a","self":"yes"}])"))
                                      << "attendees[0].self";
        // An optional key may be missing, but when it holds a value of the wrong type the whole
        // decoding fails.
        QTest::newRow("organizer as text") << with(complete(), u"organizer"_s, u"me"_s) << "organizer";
        QTest::newRow("recurrence holding a number")
            << with(complete(), u"recurrence"_s, QJsonArray { 1 }) << "recurrence[0]";
        // Declaration order: "title" fails before the later "free".
        QTest::newRow("first failing key") << with(without(complete(), u"title"_s), u"free"_s, u"no"_s) << "title";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<EventDetail>(object), path);
    }

    // Guests differing only in an absent against a false flag are different guests.
    void attendeeEquality()
    {
        const EventDetail::Attendee absent { .email = u"a@x.org"_s };
        EventDetail::Attendee isFalse = absent;
        // The flag now holds a value, false, while in the other guest it holds none. This is the
        // single difference between the two.
        isFalse.optional = false;
        QVERIFY(absent != isFalse);
        // Three guests go in and two remain, because the repeated one is merged. This needs
        // equality and qHash to agree.
        QCOMPARE((QSet<EventDetail::Attendee> { absent, isFalse, absent }).size(), 2);
        const EventDetail::Reminder reminder { u"email"_s, 30 };
        QCOMPARE(qHash(reminder), qHash(EventDetail::Reminder { u"email"_s, 30 }));
        QVERIFY(reminder != (EventDetail::Reminder { u"popup"_s, 30 }));
    }

    void reminderEncoding()
    {
        const EventDetail::Reminder reminder { u"popup"_s, 0 };
        // The zero is written out as a number, so a reminder at the start of the event keeps its
        // "minutes" key.
        QCOMPARE(reminder.toJson(), (QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 0 } }));
        QCOMPARE(json::decodeValue<EventDetail::Reminder>(reminder.toJson()), reminder);
    }

    // Identifiers match exactly; unknown and absent ones give no colour.
    void colorLookup_data()
    {
        // Both columns are optionals, so a row can tell an absent identifier from a text that
        // matches nothing.
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<std::optional<QString>>("hex");

        QTest::newRow("1") << std::optional<QString>(u"1"_s) << std::optional<QString>(u"#7986cb"_s);
        QTest::newRow("11") << std::optional<QString>(u"11"_s) << std::optional<QString>(u"#d50000"_s);
        QTest::newRow("unknown") << std::optional<QString>(u"12"_s) << std::optional<QString>();
        QTest::newRow("leading zero") << std::optional<QString>(u"01"_s) << std::optional<QString>();
        QTest::newRow("leading space") << std::optional<QString>(u" 1"_s) << std::optional<QString>();
        QTest::newRow("absent") << std::optional<QString>() << std::optional<QString>();
    }

    void colorLookup()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(std::optional<QString>, hex);
        QCOMPARE(EventColors::hex(id), hex);
    }

    void colorTables()
    {
        QCOMPARE(EventColors::all().size(), 11);
        // Identifiers are the position plus one, written in decimal: index 0 has "1" and index 10
        // has "11". Inserting or reordering an entry breaks this.
        for (qsizetype i = 0; i < EventColors::all().size(); ++i)
            QCOMPARE(EventColors::all().at(i).id, QString::number(i + 1));
        QCOMPARE(EventColors::calendars().size(), 24);
        // The first name and the last hex value pin both ends of the calendar list, so a changed
        // order at either end is noticed.
        QCOMPARE(EventColors::calendars().first().name, u"Radicchio"_s);
        QCOMPARE(EventColors::calendars().last().hex, u"#a79b8e"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestEventDetail)
#include "tst_EventDetail.moc"
