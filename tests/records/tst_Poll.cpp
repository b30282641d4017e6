/*
 * Decodes polls from JSON objects and checks which keys are required, what optional keys become,
 * and the rules for quick polls, past times and votes. Most decoding tests take the small object
 * from pollMinimal and change it through `with` and `without`, so an unexpected result points at
 * the key that was changed. Failures are compared by the path that failurePath returns. Times are
 * judged against the fixed `now`, so no result depends on the clock. The last test covers equality
 * and hashing together, because QSet relies on both.
 */
#include "TestMain.h"
#include "records/Poll.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// The adjacent raw literals join into one JSON text before parsing. Each call returns a new
// object, so a test can change its copy freely. The options list is empty but has to be there, as
// the first row of failures_data shows.
QJsonObject pollMinimal()
{
    return QJsonDocument::fromJson(R"({"id":"p1","title":"Team lunch","status":"open","bookingType":{"id":"s1"},)"
                                   R"("options":[]})")
        .object();
}

// Builds an option with just four keys, leaving maybe, no, past and custom absent. The end is
// fixed at 12:00 UTC on 3 May 2024, so the starts used here, 10:00 and 11:00, come before it.
// `yes` is included even when empty because decoding fails without it.
QJsonObject option(const char* id, const char* start)
{
    return QJsonObject { { u"optionId"_s, QLatin1StringView(id) }, { u"start"_s, QLatin1StringView(start) },
        { u"end"_s, u"2024-05-03T12:00:00Z"_s }, { u"yes"_s, QJsonArray {} } };
}

Poll pollDecodeObject(const QJsonObject& object)
{
    return json::decodeValue<Poll>(object);
}

// isPast takes the current moment as an argument, which lets the rows place an end exactly at,
// before or after this one.
const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

} // namespace

class TestPoll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void minimalPoll()
    {
        const Poll poll = pollDecodeObject(pollMinimal());
        QCOMPARE(poll.bookingType, (Poll::BookingType { u"s1"_s }));
        QVERIFY(poll.options.isEmpty());
        // An absent key must leave its optional empty and not turn into a default, since a poll
        // that says nothing about allowNo differs from one that says false.
        QVERIFY(!poll.kind && !poll.avoid && !poll.description && !poll.deadline && !poll.page && !poll.pageTitle
            && !poll.length && !poll.holdMode && !poll.allowNo && !poll.allowMaybe && !poll.holdMaybe && !poll.holdBusy
            && !poll.customMinutes && !poll.lengthMode && !poll.participants && !poll.shareUrl && !poll.hostUrl);
        QVERIFY(!poll.isQuick());
        QCOMPARE(pollDecodeObject(pollMinimal()), poll);
    }

    void allKeys()
    {
        const Poll poll = pollDecodeObject(QJsonDocument::fromJson(
            R"({"id":"p1","kind":"quick",)"
            R"("avoid":{"minutesBefore":15,"minutesAfter":0},"title":"T","description":"","status":"booked",)"
            R"("deadline":"2024-06-01T00:00:00Z","page":"intro","pageTitle":"Intro","length":"whole",)"
            R"("holdMode":"voted","allowNo":true,"allowMaybe":false,"holdMaybe":true,"holdBusy":false,)"
            R"("customMinutes":45,"lengthMode":"fixed","bookingType":{"id":"quick-poll","name":"Quick"},)"
            R"("options":[{"optionId":"o1","start":"2024-05-03T10:00:00Z","end":"2024-05-03T11:00:00Z","yes":["Ann"],)"
            R"("maybe":[],"no":["Bo"],"past":false,"disabled":true,"available":false,"custom":true}],)"
            R"("participants":[{"id":"u1","name":"Ann"}],"shareUrl":"x.org/p","hostUrl":"x.org/h"})")
                                               .object());
        // The 0 for minutesAfter is a value in its own right and must not be taken for a missing
        // one.
        QCOMPARE(poll.avoid, (Poll::Avoid { 15, 0 }));
        QVERIFY(poll.length == Length::whole());
        QCOMPARE(poll.customMinutes, std::optional<qint64>(45));
        QCOMPARE(poll.deadline, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(poll.participants, (QList<Poll::Participant> { { u"u1"_s, u"Ann"_s } }));
        const Poll::Option& first = poll.options.at(0);
        QCOMPARE(first.id(), u"o1"_s);
        QCOMPARE(first.no, QStringList { u"Bo"_s });
        // `maybe` is an optional list, and an optional equals a plain list only when it holds one.
        // So this also proves that [] in the JSON doesn't become absent.
        QCOMPARE(first.maybe, QStringList {});
        QCOMPARE(first.available, std::optional<bool>(false));
        QCOMPARE(first.custom, std::optional<bool>(true));
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        // A plain literal streamed into a row is stored as a QString, which is why the paths need
        // no _s suffix to match this column.
        QTest::addColumn<QString>("path");

        QTest::newRow("options missing") << without(pollMinimal(), u"options"_s) << "options";
        QTest::newRow("bookingType missing") << without(pollMinimal(), u"bookingType"_s) << "bookingType";
        QTest::newRow("bookingType without id")
            << with(pollMinimal(), u"bookingType"_s, QJsonObject {}) << "bookingType.id";
        // `avoid` may be missing, but once present it needs both numbers. An empty object fails at
        // minutesBefore, the first one read; with that set to 5, the next row fails at
        // minutesAfter.
        QTest::newRow("avoid empty") << with(pollMinimal(), u"avoid"_s, QJsonObject {}) << "avoid.minutesBefore";
        QTest::newRow("avoid without after")
            << with(pollMinimal(), u"avoid"_s, QJsonObject { { u"minutesBefore"_s, 5 } }) << "avoid.minutesAfter";
        // A fraction is refused, not rounded, and the text "45" in the next row isn't parsed as a
        // number.
        QTest::newRow("customMinutes fraction") << with(pollMinimal(), u"customMinutes"_s, 45.5) << "customMinutes";
        QTest::newRow("customMinutes text") << with(pollMinimal(), u"customMinutes"_s, u"45"_s) << "customMinutes";
        QTest::newRow("allowNo number") << with(pollMinimal(), u"allowNo"_s, 1) << "allowNo";
        QTest::newRow("length Boolean") << with(pollMinimal(), u"length"_s, true) << "length";
        // The first option is complete and the second lacks `yes`, so the index 1 shows that the
        // path counts entries and doesn't merely name the list.
        QTest::newRow("option without yes") << with(pollMinimal(), u"options"_s,
            QJsonArray {
                option("o1", "2024-05-03T10:00:00Z"), without(option("o2", "2024-05-03T11:00:00Z"), u"yes"_s) })
                                            << "options[1].yes";
        QTest::newRow("participant without name")
            << with(pollMinimal(), u"participants"_s, QJsonArray { QJsonObject { { u"id"_s, u"u1"_s } } })
            << "participants[0].name";
        // A date without a time is refused; allKeys passes the same day as 2024-06-01T00:00:00Z
        // and gets midnight UTC.
        QTest::newRow("deadline bare date") << with(pollMinimal(), u"deadline"_s, u"2024-06-01"_s) << "deadline";
        // Declaration order: "title" is read before "status".
        QTest::newRow("first failing key")
            << with(without(pollMinimal(), u"status"_s), u"title"_s, QJsonValue::Null) << "title";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<Poll>(object), path);
    }

    // Null optionals are absent, as a missing key is.
    void nullOptionals()
    {
        QJsonObject object = pollMinimal();
        // These are the same keys that minimalPoll expects to be empty. A new optional key belongs
        // in both lists.
        for (const char* key : { "kind", "avoid", "description", "deadline", "page", "pageTitle", "length", "holdMode",
                 "allowNo", "allowMaybe", "holdMaybe", "holdBusy", "customMinutes", "lengthMode", "participants",
                 "shareUrl", "hostUrl" })
            object.insert(QLatin1StringView(key), QJsonValue::Null);
        QCOMPARE(pollDecodeObject(object), pollDecodeObject(pollMinimal()));
    }

    // "quick" as the kind, or "quick-poll" as the booking type, makes a quick poll.
    void isQuick_data()
    {
        // Undefined marks a row whose poll has no kind key at all; isQuick tests for it before
        // inserting.
        QTest::addColumn<QJsonValue>("kind");
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<bool>("quick");

        QTest::newRow("plain") << QJsonValue(QJsonValue::Undefined) << "s1" << false;
        QTest::newRow("kind quick") << QJsonValue(u"quick"_s) << "s1" << true;
        QTest::newRow("kind capitalised") << QJsonValue(u"Quick"_s) << "s1" << false;
        // Either condition is enough, so a kind that doesn't match because of its capital can't
        // undo a matching booking type.
        QTest::newRow("kind capitalised, quick type") << QJsonValue(u"Quick"_s) << "quick-poll" << true;
        QTest::newRow("quick type, no kind") << QJsonValue(QJsonValue::Undefined) << "quick-poll" << true;
        // The two words aren't interchangeable: "quick" counts as a kind but not as a booking type
        // id.
        QTest::newRow("type named like the kind") << QJsonValue(QJsonValue::Undefined) << "quick" << false;
    }

    void isQuick()
    {
        QFETCH(QJsonValue, kind);
        QFETCH(QString, typeId);
        QFETCH(bool, quick);
        QJsonObject object = with(pollMinimal(), u"bookingType"_s, QJsonObject { { u"id"_s, typeId } });
        if (!kind.isUndefined())
            object.insert(u"kind"_s, kind);
        QCOMPARE(pollDecodeObject(object).isQuick(), quick);
        QCOMPARE(Poll::quickType(), u"quick-poll"_s);
    }

    // The server's flag makes a time past; its false never keeps an ended time from being past.
    void isPast_data()
    {
        // The optional gives the flag three states: true, false and not sent.
        QTest::addColumn<std::optional<bool>>("past");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("expected");

        QTest::newRow("flag true, ends tomorrow") << std::optional<bool>(true) << now.addDays(1) << true;
        QTest::newRow("flag false, ended an hour ago") << std::optional<bool>(false) << now.addSecs(-3600) << true;
        // The end itself already counts as past: an end equal to `now` gives true, one second
        // later gives false.
        QTest::newRow("no flag, ends now") << std::optional<bool>() << now << true;
        QTest::newRow("no flag, ends in a second") << std::optional<bool>() << now.addSecs(1) << false;
        QTest::newRow("flag false, ends in a second") << std::optional<bool>(false) << now.addSecs(1) << false;
    }

    void isPast()
    {
        QFETCH(std::optional<bool>, past);
        QFETCH(QDateTime, end);
        QFETCH(bool, expected);
        // The start lies two days back in every row, so the rows that expect false also prove that
        // a time which has begun isn't past until it ends. Designated initialisers have to follow
        // the order in which the members are declared.
        const Poll::Option option { .optionId = u"o"_s, .start = now.addDays(-2), .end = end, .yes = {}, .past = past };
        QCOMPARE(option.isPast(now), expected);
    }

    // Yes or "If need be" answers count as votes; "No" answers do not.
    void voted_data()
    {
        QTest::addColumn<QStringList>("yes");
        QTest::addColumn<std::optional<QStringList>>("maybe");
        QTest::addColumn<std::optional<QStringList>>("no");
        QTest::addColumn<bool>("expected");

        QTest::newRow("nobody") << QStringList {} << std::optional<QStringList>() << std::optional<QStringList>()
                                << false;
        QTest::newRow("yes") << QStringList { u"Ann"_s } << std::optional<QStringList>() << std::optional<QStringList>()
                             << true;
        QTest::newRow("maybe") << QStringList {} << std::optional<QStringList>(QStringList { u"Ann"_s })
                               << std::optional<QStringList>() << true;
        // A list that is present but empty holds no vote, so voted() has to look inside the
        // optional and not just test whether it is set.
        QTest::newRow("empty maybe") << QStringList {} << std::optional<QStringList>(QStringList {})
                                     << std::optional<QStringList>() << false;
        QTest::newRow("only no") << QStringList {} << std::optional<QStringList>()
                                 << std::optional<QStringList>(QStringList { u"Bo"_s }) << false;
    }

    void voted()
    {
        QFETCH(QStringList, yes);
        QFETCH(std::optional<QStringList>, maybe);
        QFETCH(std::optional<QStringList>, no);
        QFETCH(bool, expected);
        // The rows differ only in their names, so one moment serves as both start and end.
        const Poll::Option option {
            .optionId = u"o"_s, .start = now, .end = now, .yes = yes, .maybe = maybe, .no = no
        };
        QCOMPARE(option.voted(), expected);
    }

    // Every field counts: option order, an empty against an absent list.
    void equalityAndHashing()
    {
        const QJsonArray twoOptions { option("o1", "2024-05-03T10:00:00Z"), option("o2", "2024-05-03T11:00:00Z") };
        const QJsonArray reversed { twoOptions.at(1), twoOptions.at(0) };
        const Poll poll = pollDecodeObject(with(pollMinimal(), u"options"_s, twoOptions));
        QCOMPARE(pollDecodeObject(with(pollMinimal(), u"options"_s, twoOptions)), poll);
        // Equal polls must have equal hashes, or a QSet would keep both as separate entries.
        QCOMPARE(qHash(pollDecodeObject(with(pollMinimal(), u"options"_s, twoOptions))), qHash(poll));
        QVERIFY(pollDecodeObject(with(pollMinimal(), u"options"_s, reversed)) != poll);

        const Poll noParticipants = pollDecodeObject(pollMinimal());
        const Poll emptyParticipants = pollDecodeObject(with(pollMinimal(), u"participants"_s, QJsonArray {}));
        QVERIFY(emptyParticipants != noParticipants);
        // Four polls go in and three remain: the last equals noParticipants, while an empty
        // participant list stays distinct from an absent one.
        QCOMPARE((QSet<Poll> { poll, noParticipants, emptyParticipants, pollDecodeObject(pollMinimal()) }).size(), 3);

        Poll::Option custom = poll.options.at(0);
        // The option was built without a custom key, so this changes an empty optional to one
        // holding false, and the two must differ.
        custom.custom = false;
        QVERIFY(custom != poll.options.at(0));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPoll)
#include "tst_Poll.moc"
