/*
 * Checks how notification JSON becomes an AppNotification, and what the record then derives: the
 * answers it offers, its outcome text, icon name and age. Decoding tests start from a JSON object
 * with the required keys, while icon and age tests fill in a record directly. Both ways use the
 * same fixed creation time, and ages are measured against a moment passed in, so the results don't
 * depend on the clock. The default locale is set before the first test, as one age test expects an
 * English month name.
 */
#include "TestMain.h"
#include "records/AppNotification.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

// Lets a list of answers be a column type in answers_data. It has to stand at global scope, before
// the anonymous namespace opens.
Q_DECLARE_METATYPE(QList<NotificationAnswer>)

namespace {

// The same instant as the createdAt text in minimalNotification(). decodesEveryField compares the
// two, so they have to change together.
const QDateTime kCreated(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc());

QJsonObject minimalNotification()
{
    return QJsonObject { { u"id"_s, u"n1"_s }, { u"kind"_s, u"booking.requested"_s }, { u"title"_s, u"Kai asks"_s },
        { u"createdAt"_s, u"2026-03-10T09:00:00Z"_s } };
}

// Lets json::DecodeError through, so it suits records that must decode. The tests of refused
// records use failurePath instead.
AppNotification notificationOf(const QJsonObject& object)
{
    return json::decodeValue<AppNotification>(object);
}

// Fills the four fields that minimalNotification() has and leaves the others at their defaults. No
// decoding is involved, so a failure in a test that uses this comes from the derived value.
AppNotification ofKind(const QString& kind)
{
    AppNotification n;
    n.id = u"n"_s;
    n.kind = kind;
    n.title = u"T"_s;
    n.createdAt = kCreated;
    return n;
}

} // namespace

class TestAppNotification : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots. agoFromSevenDaysIsTheDay looks for Mar, which a
    // system locale in another language could spell differently.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void decodesEveryField()
    {
        QJsonObject object = minimalNotification();
        const QStringList texts { u"body"_s, u"workspaceId"_s, u"resourceId"_s, u"bookingId"_s, u"memberId"_s,
            u"pollId"_s, u"calendarId"_s, u"eventId"_s, u"recurringEventId"_s, u"outcome"_s };
        // Each field gets a value made from its own key, such as body-value, so two fields decoded
        // from each other's keys would show.
        for (const QString& key : texts)
            object.insert(key, QString(key + u"-value"_s));
        for (const QString& key : { u"start"_s, u"end"_s, u"readAt"_s, u"actedAt"_s })
            object.insert(key, u"2026-03-11T10:30:00.250Z"_s);
        // A key the record has no field for must not fail the decode, even when it holds a list.
        object.insert(u"futureField"_s, QJsonArray { 1, 2 });
        const AppNotification n = notificationOf(object);
        QCOMPARE(n.body, u"body-value"_s);
        QCOMPARE(n.memberId, u"memberId-value"_s);
        QCOMPARE(n.recurringEventId, u"recurringEventId-value"_s);
        QCOMPARE(n.outcome, u"outcome-value"_s);
        // The remainder keeps only the milliseconds: 10:30:00.250 gives 250, so the fraction of a
        // second must survive decoding.
        QCOMPARE(n.readAt->toMSecsSinceEpoch() % 1000, 250);
        QCOMPARE(n.createdAt, kCreated);
        // Nulls read as absent; every field takes part in equality and hashing.
        QJsonObject nulled = minimalNotification();
        for (const QString& key : texts)
            nulled.insert(key, QJsonValue::Null);
        const AppNotification bare = notificationOf(nulled);
        QVERIFY(!bare.body && !bare.outcome && !bare.memberId);
        QCOMPARE(bare, notificationOf(minimalNotification()));
        QVERIFY(bare != n);
        // bare and the last record are equal though one came from nulls and the other from missing
        // keys, so three entries leave two.
        QSet<AppNotification> set { bare, n, notificationOf(minimalNotification()) };
        QCOMPARE(set.size(), 2);
        AppNotification changed = bare;
        changed.outcome = u"approved"_s;
        QVERIFY(changed != bare);
        QVERIFY(qHash(changed) != qHash(bare));
    }

    void refusesBadRecords_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");
        QTest::newRow("no createdAt") << without(minimalNotification(), u"createdAt"_s) << u"createdAt"_s;
        // createdAt has to be text that holds a date. A number fails by its type and the word
        // yesterday by its content, both at the same path.
        QTest::newRow("createdAt a number")
            << with(minimalNotification(), u"createdAt"_s, 1700000000) << u"createdAt"_s;
        QTest::newRow("createdAt not a date")
            << with(minimalNotification(), u"createdAt"_s, u"yesterday"_s) << u"createdAt"_s;
        QTest::newRow("null id") << with(minimalNotification(), u"id"_s, QJsonValue::Null) << u"id"_s;
        // Optional fields may be missing or null, but a value of the wrong type still fails the
        // whole record.
        QTest::newRow("numeric body") << with(minimalNotification(), u"body"_s, 3) << u"body"_s;
        QTest::newRow("readAt a number") << with(minimalNotification(), u"readAt"_s, 3) << u"readAt"_s;
    }
    void refusesBadRecords()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        // failurePath gives the word decoded when nothing fails, so a record accepted by mistake
        // shows up as a mismatch with the expected path.
        QCOMPARE(failurePath<AppNotification>(object), path);
    }

    void oneBadRecordFailsTheList()
    {
        const QJsonArray list { minimalNotification(), without(minimalNotification(), u"createdAt"_s) };
        // The first record is good and the second lacks createdAt, hence index 1. The list is
        // refused as a whole; the bad record isn't dropped.
        QCOMPARE(failurePath<QList<AppNotification>>(list), u"[1].createdAt"_s);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("acted");
        QTest::addColumn<QList<NotificationAnswer>>("answers");
        using A = NotificationAnswer;
        const QStringList resourceAndBooking { u"resourceId"_s, u"bookingId"_s };
        const QStringList calendarAndEvent { u"calendarId"_s, u"eventId"_s };
        // A request needs both the resource and the booking id to offer answers, while a pending
        // booking, below, needs the booking id alone. The order in the expected lists matters too,
        // since QCOMPARE compares them element by element.
        QTest::newRow("request") << u"booking.requested"_s << resourceAndBooking << false
                                 << QList<A> { A::Approve, A::Decline };
        QTest::newRow("request without resource")
            << u"booking.requested"_s << QStringList { u"bookingId"_s } << false << QList<A> {};
        QTest::newRow("request acted on") << u"booking.requested"_s << resourceAndBooking << true << QList<A> {};
        QTest::newRow("pending") << u"booking.pending"_s << QStringList { u"bookingId"_s } << false
                                 << QList<A> { A::Confirm, A::Decline };
        QTest::newRow("pending without booking") << u"booking.pending"_s << QStringList {} << false << QList<A> {};
        QTest::newRow("invitation") << u"event.invited"_s << calendarAndEvent << false
                                    << QList<A> { A::Yes, A::Maybe, A::No };
        QTest::newRow("invitation without calendar")
            << u"event.invited"_s << QStringList { u"eventId"_s } << false << QList<A> {};
        QTest::newRow("invitation acted on") << u"event.invited"_s << calendarAndEvent << true << QList<A> {};
        // Kinds are matched with their exact letter case, so this one offers nothing although both
        // ids are there.
        QTest::newRow("other letter case") << u"Booking.Requested"_s << resourceAndBooking << false << QList<A> {};
        QTest::newRow("no answers of its own") << u"booking.created"_s << resourceAndBooking << false << QList<A> {};
    }
    void answers()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, ids);
        QFETCH(bool, acted);
        QFETCH(QList<NotificationAnswer>, answers);
        QJsonObject object = with(minimalNotification(), u"kind"_s, kind);
        // Only the presence of an id counts for the answers, so any text will do.
        for (const QString& key : ids)
            object.insert(key, u"x"_s);
        // Being read takes nothing away.
        object.insert(u"readAt"_s, u"2026-03-10T10:00:00Z"_s);
        // actedAt is what withdraws the answers. readAt is set on every row, and the rows that
        // aren't acted on keep theirs.
        if (acted)
            object.insert(u"actedAt"_s, u"2026-03-10T10:00:00Z"_s);
        const AppNotification n = notificationOf(object);
        QVERIFY(!n.unread());
        QCOMPARE(n.answers(), answers);
    }

    void answerValues()
    {
        using namespace notificationAnswer;
        QStringList raw;
        // Each raw value must convert back to its own answer. The collected list then fixes both
        // the spelling and the order of allCases().
        for (NotificationAnswer answer : allCases()) {
            raw.append(rawValue(answer));
            QCOMPARE(fromRawValue(rawValue(answer)), answer);
        }
        QCOMPARE(raw, (QStringList { u"approve"_s, u"confirm"_s, u"decline"_s, u"yes"_s, u"maybe"_s, u"no"_s }));
        // Reading a raw value is case-sensitive, and an unknown word gives no answer instead of a
        // default one.
        QCOMPARE(fromRawValue(u"Approve"), std::nullopt);
        // Turning down an invitation and declining a booking give the same outcome word.
        QCOMPARE(outcome(NotificationAnswer::No), outcome(NotificationAnswer::Decline));
        QCOMPARE(outcome(NotificationAnswer::Yes), u"accepted"_s);
        QVERIFY(primary(NotificationAnswer::Confirm) && !primary(NotificationAnswer::Maybe));
    }

    void outcomeText_data()
    {
        QTest::addColumn<QJsonValue>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::newRow("approved") << QJsonValue(u"approved"_s) << u"Approved"_s << true;
        QTest::newRow("declined") << QJsonValue(u"declined"_s) << u"Declined"_s << true;
        // accepted and tentative are shown in words of their own, Going and Maybe, not as the
        // capitalised outcome.
        QTest::newRow("accepted") << QJsonValue(u"accepted"_s) << u"Going"_s << true;
        QTest::newRow("tentative") << QJsonValue(u"tentative"_s) << u"Maybe"_s << true;
        QTest::newRow("confirmed") << QJsonValue(u"confirmed"_s) << u"Confirmed"_s << true;
        QTest::newRow("cancelled") << QJsonValue(u"cancelled"_s) << u"Cancelled"_s << true;
        // A word without a text of its own is shown with its first letter capitalised.
        QTest::newRow("other word") << QJsonValue(u"rescheduled"_s) << u"Rescheduled"_s << true;
        // Only the first letter changes: é becomes É, so capitalising has to reach beyond ASCII,
        // and the rest keeps its case.
        QTest::newRow("other letters kept") << QJsonValue(u"éLAN vital"_s) << u"ÉLAN vital"_s << true;
        // An empty outcome is present and gives empty text. A default QJsonValue is null, so the
        // next row stores a null and expects no text at all.
        QTest::newRow("empty") << QJsonValue(u""_s) << QString() << true;
        QTest::newRow("absent") << QJsonValue() << QString() << false;
    }
    void outcomeText()
    {
        QFETCH(QJsonValue, outcome);
        QFETCH(QString, text);
        QFETCH(bool, present);
        const AppNotification n = notificationOf(with(minimalNotification(), u"outcome"_s, outcome));
        QCOMPARE(n.outcomeText().has_value(), present);
        if (present)
            QCOMPARE(*n.outcomeText(), text);
    }

    void iconNames()
    {
        // The last two rows fall back to the bell: one is a known kind in capitals, the other a
        // kind without an icon of its own.
        const QList<std::pair<QString, QString>> table {
            { u"booking.requested"_s, u"hand-waving"_s },
            { u"booking.pending"_s, u"hourglass"_s },
            { u"event.invited"_s, u"envelope-simple"_s },
            { u"invite.accepted"_s, u"user-plus"_s },
            { u"booking.pencilled"_s, u"pencil-simple"_s },
            { u"booking.created"_s, u"calendar-check"_s },
            { u"booking.changed"_s, u"arrows-clockwise"_s },
            { u"booking.cancelled"_s, u"calendar-x"_s },
            { u"BOOKING.CREATED"_s, u"bell"_s },
            { u"people.request"_s, u"bell"_s },
        };
        for (const auto& [kind, icon] : table)
            QCOMPARE(ofKind(kind).iconName(), icon);
    }

    void ago_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        // Ages are cut down to whole units, never rounded up. 59.9 s is still now, and 150 s, two
        // and a half minutes, is 2m.
        QTest::newRow("59.9 s") << qint64(59'900) << u"now"_s;
        QTest::newRow("60 s") << qint64(60'000) << u"1m"_s;
        QTest::newRow("150 s") << qint64(150'000) << u"2m"_s;
        QTest::newRow("an hour less a second") << qint64(3'599'000) << u"59m"_s;
        QTest::newRow("1 h") << qint64(3'600'000) << u"1h"_s;
        QTest::newRow("a day less a second") << qint64(86'399'000) << u"23h"_s;
        QTest::newRow("1 d") << qint64(86'400'000) << u"1d"_s;
        // The last second that is still counted in days: 604,799 s is just under seven days and
        // gives 6d. From seven days on the text is a date.
        QTest::newRow("7 d less a second") << qint64(604'799'000) << u"6d"_s;
        // A creation time later than the given moment reads as now, not as a negative age.
        QTest::newRow("an hour ahead") << qint64(-3'600'000) << u"now"_s;
    }
    void ago()
    {
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        const AppNotification n = ofKind(u"booking.created"_s);
        QCOMPARE(n.ago(kCreated.addMSecs(msecs)), text);
    }

    void agoFromSevenDaysIsTheDay()
    {
        AppNotification n = ofKind(u"booking.created"_s);
        // Noon in the system's own time zone keeps the local day at the 10th wherever this runs.
        // 09:00 UTC would still be the 9th in a zone ten hours behind.
        n.createdAt = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::systemTimeZone());
        // The text names the day of creation, the 10th, and not the day it is read, the 17th.
        const QString text = n.ago(n.createdAt.addDays(7));
        QVERIFY2(text.contains(u"10"_s) && text.contains(u"Mar"_s), qPrintable(text));
        // The year is left out here, where both days fall in 2026.
        QVERIFY(!text.contains(u"2026"_s));
        // Another day, another text; the same day, the same text.
        QCOMPARE(n.ago(n.createdAt.addDays(30)), text);
        AppNotification later = n;
        later.createdAt = n.createdAt.addDays(1);
        // Created on the 11th and read on the 19th, so the text must follow the creation day.
        QVERIFY(later.ago(later.createdAt.addDays(8)).contains(u"11"_s));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestAppNotification)
#include "tst_AppNotification.moc"
