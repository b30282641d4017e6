/*
 * Checks both directions of a notification's life: server items becoming desktop requests, and
 * answers to them becoming server calls. Qt Test runs init() before each test function and data
 * row, so each starts with an empty settings file, a manual clock at noon and an empty in-memory
 * center. The show() tests share one path: a mark, the newest creation time already dealt with, is
 * stored or left out, the coroutine is run to its end, then the mark and the center's record are
 * compared. Steps within such a test build on the state left by earlier ones, so their order
 * matters.
 */
#include "TestMain.h"
#include "base/Defaults.h"
#include "shared/MemoryNotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using TolvaNotify::Item;

namespace {

// The exact text matters, trailing slash included: it is compared with the server entry of a
// payload built for kAccount, and the server-wide mark key is spelled with it.
const QString kServer = u"https://cal.example.org/"_s;
// Stands for a missing id inside a QStringList, which can't hold an optional. An empty id is a
// different case with its own row.
const QString kAbsent = u"-"_s;

// Turns a table cell into an argument: "-" becomes nullopt and "b1" an optional holding "b1". An
// empty cell stays a present id.
std::optional<QString> given(const QString& text)
{
    return text == kAbsent ? std::nullopt : std::optional<QString>(text);
}

// Flattens a call to one comparable line, "METHOD path body". QJsonObject keeps its keys sorted,
// so expected texts must list them alphabetically (calendarId, eventId, notify, props, scope), and
// a call without content ends in {}.
QString describe(const std::optional<TolvaNotify::ServerCall>& call)
{
    if (!call)
        return u"none"_s;
    return call->method + u' ' + call->path + u' '
        + QString::fromUtf8(QJsonDocument(call->body).toJson(QJsonDocument::Compact));
}

// A moment in May 2024. The clock starts at utc(3, 12, 0), so utc(2, 12, 0) lies exactly 24 hours
// before it.
QDateTime utc(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second), Qt::UTC);
}

// Fills only the required fields, leaving the item unread, unanswered and without ids. A test then
// sets just the optionals it is about.
Item item(const QString& id, const QDateTime& createdAt)
{
    Item item;
    item.id = id;
    item.kind = u"booking.requested"_s;
    item.title = u"Request "_s + id;
    item.createdAt = createdAt;
    return item;
}

// Keeps the order of the requests, so comparing the result also checks the order of posting.
QStringList identifiers(const QList<NotificationRequest>& requests)
{
    QStringList result;
    for (const NotificationRequest& request : requests)
        result << request.identifier;
    return result;
}

} // namespace

class TestTolvaNotify : public QObject {
    Q_OBJECT

private:
    // Lives for the whole run. Members are destroyed in reverse order, so the settings object goes
    // before the directory holding its file.
    QTemporaryDir m_dir;
    std::unique_ptr<Defaults> m_defaults;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<MemoryNotificationCenter> m_center;
    // Numbers the settings files. With one shared name, a mark left by an earlier test would be
    // found by tests that rely on there being none.
    int m_run = 0;

    // Blocks until the coroutine has finished and returns how many items were posted. It is tied
    // to kAccount and the manual clock; tests of another account or of the default clock call
    // TolvaNotify::show() directly.
    int show(const QList<Item>& items)
    {
        return QCoro::waitFor(TolvaNotify::show(items, kAccount, *m_defaults, *m_center, *m_clock));
    }

    // Identified as a named user, "u:1", not by Account::keyIdentity(). The postedFor tests turn
    // on that difference.
    const Account kAccount { QUrl(kServer), u"u:1"_s };
    QString markKey() const { return SavedState::key(SavedState::Setting::NotifiedUpTo, kAccount); }
    // Read from the settings on each call, so a comparison sees what was really stored.
    std::optional<QDateTime> mark() const { return m_defaults->date(markKey()); }

private Q_SLOTS:
    // Besides Qt Test, firstCallOnlyMarks() calls this by hand to start over halfway through.
    void init()
    {
        m_defaults = std::make_unique<Defaults>(Defaults::atPath(m_dir.filePath(u"run%1.conf"_s.arg(++m_run))));
        m_clock = std::make_unique<ManualClock>(utc(3, 12, 0));
        m_center = std::make_unique<MemoryNotificationCenter>();
    }

    // ---- Answers

    // The answer table: the first matching row decides; missing ids give no call.
    void answerCall_data()
    {
        // Column names and types here must match the QFETCH lines of answerCall(), which look them
        // up by name at run time.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("ids"); // resource, booking, calendar, event; "-" absent
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("call");

        // With every id present, a row that expects "none" can only owe it to its kind and answer.
        const QStringList all { u"r1"_s, u"b1"_s, u"c1"_s, u"e1"_s };
        QTest::newRow("approve") << u"booking.requested"_s << u"approve"_s << all << false
                                 << u"PATCH resources/r1/bookings/b1 {\"state\":\"confirmed\"}"_s;
        QTest::newRow("decline request") << u"booking.requested"_s << u"decline"_s << all << false
                                         << u"DELETE resources/r1/bookings/b1 {}"_s;
        // The resource id alone isn't enough, since the path names both the resource and the
        // booking.
        QTest::newRow("approve without booking")
            << u"booking.requested"_s << u"approve"_s << QStringList { u"r1"_s, kAbsent, u"c1"_s, u"e1"_s } << false
            << u"none"_s;
        // Answers belong to a kind: "confirm" is valid for booking.pending but means nothing for
        // booking.requested, and the next row checks the reverse with "approve".
        QTest::newRow("request answered confirm")
            << u"booking.requested"_s << u"confirm"_s << all << false << u"none"_s;
        QTest::newRow("pending answered approve") << u"booking.pending"_s << u"approve"_s << all << false << u"none"_s;
        // A pending booking is addressed without its resource, so the booking id is the only one
        // needed.
        QTest::newRow("confirm") << u"booking.pending"_s << u"confirm"_s
                                 << QStringList { kAbsent, u"b1"_s, kAbsent, kAbsent } << false
                                 << u"POST bookings/b1/confirm {}"_s;
        QTest::newRow("decline pending") << u"booking.pending"_s << u"decline"_s
                                         << QStringList { kAbsent, u"b1"_s, kAbsent, kAbsent } << false
                                         << u"POST bookings/b1/cancel {}"_s;
        // The answer is translated for the server: "maybe" becomes "tentative", "yes" becomes
        // "accepted" and "no" becomes "declined".
        QTest::newRow("maybe") << u"event.invited"_s << u"maybe"_s << all << false
                               << u"PATCH calendar-events {\"calendarId\":\"c1\",\"eventId\":\"e1\",\"notify\":true,"
                                  "\"props\":{\"response\":\"tentative\"}}"_s;
        // A series adds "scope":"all". For a single event the key is left out altogether, not sent
        // with another value.
        QTest::newRow("yes to a series")
            << u"event.invited"_s << u"yes"_s << all << true
            << u"PATCH calendar-events {\"calendarId\":\"c1\",\"eventId\":\"e1\","
               "\"notify\":true,\"props\":{\"response\":\"accepted\"},\"scope\":\"all\"}"_s;
        QTest::newRow("no") << u"event.invited"_s << u"no"_s << all << false
                            << u"PATCH calendar-events {\"calendarId\":\"c1\",\"eventId\":\"e1\",\"notify\":true,"
                               "\"props\":{\"response\":\"declined\"}}"_s;
        QTest::newRow("invited without event")
            << u"event.invited"_s << u"yes"_s << QStringList { u"r1"_s, u"b1"_s, u"c1"_s, kAbsent } << false
            << u"none"_s;
        QTest::newRow("invited answered approve") << u"event.invited"_s << u"approve"_s << all << false << u"none"_s;
        QTest::newRow("other kind") << u"poll.voted"_s << u"yes"_s << all << false << u"none"_s;
        // The id is present but empty, and must give no call just as an absent one does; otherwise
        // the path would have an empty segment.
        QTest::newRow("empty id") << u"booking.pending"_s << u"confirm"_s
                                  << QStringList { kAbsent, QString(), kAbsent, kAbsent } << false << u"none"_s;
        // Characters with a meaning in URLs are percent-encoded, so an id can't add a segment, a
        // query or a fragment: "r/1" becomes r%2F1, and "b?1 #%" becomes b%3F1%20%23%25, the
        // percent sign itself included.
        QTest::newRow("ids are one path segment")
            << u"booking.requested"_s << u"approve"_s << QStringList { u"r/1"_s, u"b?1 #%"_s, kAbsent, kAbsent }
            << false << u"PATCH resources/r%2F1/bookings/b%3F1%20%23%25 {\"state\":\"confirmed\"}"_s;
        // No escape keeps "." or ".." from naming another resource once sent.
        QTest::newRow("dot dot id") << u"booking.pending"_s << u"decline"_s
                                    << QStringList { kAbsent, u".."_s, kAbsent, kAbsent } << false << u"none"_s;
        // The same rule for the resource id, with a valid booking id beside it: one bad segment is
        // enough to drop the call.
        QTest::newRow("dot id") << u"booking.requested"_s << u"approve"_s
                                << QStringList { u"."_s, u"b1"_s, kAbsent, kAbsent } << false << u"none"_s;
        // Only an id that is exactly "." or ".." is refused. Three dots have no special meaning in
        // a path and pass unchanged.
        QTest::newRow("dots within an id")
            << u"booking.pending"_s << u"confirm"_s << QStringList { kAbsent, u"..."_s, kAbsent, kAbsent } << false
            << u"POST bookings/.../confirm {}"_s;
    }

    void answerCall()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(QStringList, ids);
        QFETCH(bool, series);
        QFETCH(QString, call);
        // The positions follow the order given at the "ids" column. Each row must supply four
        // entries, because they are indexed without a check.
        QCOMPARE(describe(TolvaNotify::answerCall(
                     kind, answer, given(ids[0]), given(ids[1]), given(ids[2]), given(ids[3]), series)),
            call);
    }

    // From a payload: "kind" must be a text, ids texts, "series" a flag.
    void answerCallFromPayload_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("call");

        // The valid base payload. The maps below are copies that each change one entry, so a
        // different result can be traced to that entry.
        const QVariantMap invited { { u"kind"_s, u"event.invited"_s }, { u"calendarId"_s, u"c1"_s },
            { u"eventId"_s, u"e1"_s } };
        // QVariant would convert the text "true" to the flag true, so this row fails if the type
        // isn't checked before the value is used. The expected call is the one without a scope.
        QVariantMap textSeries = invited;
        textSeries.insert(u"series"_s, u"true"_s);
        QVariantMap flagSeries = invited;
        flagSeries.insert(u"series"_s, true);
        QVariantMap noKind = invited;
        noKind.remove(u"kind"_s);
        // A number would likewise convert to the text "5"; it has to count as a missing event id
        // instead.
        QVariantMap numberId = invited;
        numberId.insert(u"eventId"_s, 5);

        const QString plain = u"PATCH calendar-events {\"calendarId\":\"c1\",\"eventId\":\"e1\",\"notify\":true,"
                              "\"props\":{\"response\":\"accepted\"}}"_s;
        QTest::newRow("plain") << u"yes"_s << invited << plain;
        QTest::newRow("series as text") << u"yes"_s << textSeries << plain;
        QTest::newRow("series as flag")
            << u"yes"_s << flagSeries
            << u"PATCH calendar-events {\"calendarId\":\"c1\",\"eventId\":\"e1\",\"notify\":true,"
               "\"props\":{\"response\":\"accepted\"},\"scope\":\"all\"}"_s;
        QTest::newRow("no kind") << u"yes"_s << noKind << u"none"_s;
        QTest::newRow("id not a text") << u"yes"_s << numberId << u"none"_s;
        // Clicking the notification itself arrives as an action too, but it is no answer, so it
        // must not change anything on the server.
        QTest::newRow("click on the notification") << NotificationCenter::defaultAction << invited << u"none"_s;
        // The payload comes from userInfo() and not from a literal map, which ties the key names
        // written there to the ones answerCall() reads. Renaming a key on one side only breaks
        // this row.
        QTest::newRow("payload of a shown item") << u"approve"_s
                                                 << TolvaNotify::userInfo(
                                                        [] {
                                                            Item i = item(u"n1"_s, utc(3, 9, 0));
                                                            i.resourceId = u"r1"_s;
                                                            i.bookingId = u"b1"_s;
                                                            return i;
                                                        }(),
                                                        kAccount)
                                                 << u"PATCH resources/r1/bookings/b1 {\"state\":\"confirmed\"}"_s;
    }

    void answerCallFromPayload()
    {
        QFETCH(QString, action);
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, call);
        QCOMPARE(describe(TolvaNotify::answerCall(action, userInfo)), call);
    }

    // Registering twice leaves exactly the four categories, in order, with their actions.
    void categories()
    {
        TolvaNotify::registerCategories(*m_center);
        // The second call must replace the first set; appending would give eight categories.
        TolvaNotify::registerCategories(*m_center);
        const QList<NotificationCategory> categories = m_center->categories();
        QCOMPARE(categories.size(), 4);
        QCOMPARE(categories[0].identifier, u"OV_APPROVE"_s);
        QCOMPARE(categories[0].actions,
            (QList<NotificationAction> { { u"approve"_s, u"Approve"_s, false, true, false },
                { u"decline"_s, u"Decline"_s, true, true, false } }));
        QCOMPARE(categories[1].identifier, u"OV_CONFIRM"_s);
        QCOMPARE(categories[1].actions.at(0).identifier, u"confirm"_s);
        QCOMPARE(categories[2].identifier, u"OV_RSVP"_s);
        QCOMPARE(categories[2].actions.size(), 3);
        QCOMPARE(categories[2].actions.at(1).title, u"Maybe"_s);
        QCOMPARE(categories[3].identifier, u"OV_REMINDER"_s);
        QVERIFY(categories[3].actions.isEmpty());
        // An unknown kind has no category, and its request is then posted without one, as
        // requestOfAnItem() checks.
        QCOMPARE(TolvaNotify::category(u"booking.pending"_s), std::optional<QString>(u"OV_CONFIRM"_s));
        QCOMPARE(TolvaNotify::category(u"poll.voted"_s), std::nullopt);
    }

    void authorize()
    {
        // A new memory center grants permission, so the first answer is true until
        // setAuthorized(false) turns it round.
        QVERIFY(QCoro::waitFor(TolvaNotify::authorize(*m_center)));
        m_center->setAuthorized(false);
        QVERIFY(!QCoro::waitFor(TolvaNotify::authorize(*m_center)));
    }

    // ---- Decoding

    // Dates: with a fraction (zone optional), or without (zone required).
    void decodeDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date"); // invalid: fails

        // An invalid date marks the rows that must fail; decodeDate() chooses its branch by
        // isValid().
        const QDateTime fails;
        QTest::newRow("fraction") << u"2024-05-03T09:30:00.250Z"_s
                                  << QDateTime(QDate(2024, 5, 3), QTime(9, 30, 0, 250), Qt::UTC);
        QTest::newRow("whole seconds") << u"2024-05-03T09:30:00Z"_s << utc(3, 9, 30);
        // QDateTime compares moments, not their written form: 11:30 at +02:00 equals 09:30 UTC.
        QTest::newRow("offset") << u"2024-05-03T11:30:00+02:00"_s << utc(3, 9, 30);
        // The fraction counts as a part of a second, so .5 is 500 ms, not 5; 04:30 at -05:00 is
        // 09:30 UTC.
        QTest::newRow("fraction and offset")
            << u"2024-05-03T04:30:00.5-05:00"_s << QDateTime(QDate(2024, 5, 3), QTime(9, 30, 0, 500), Qt::UTC);
        // A missing zone is accepted only together with a fraction, and is then read as UTC rather
        // than local time. The next row has the same time without the fraction and fails.
        QTest::newRow("fraction without zone is UTC") << u"2024-05-03T09:30:00.000"_s << utc(3, 9, 30);
        QTest::newRow("no fraction, no zone") << u"2024-05-03T09:30:00"_s << fails;
        QTest::newRow("day first") << u"03/05/2024"_s << fails;
        QTest::newRow("no such day") << u"2024-02-30T09:30:00Z"_s << fails;
        QTest::newRow("date only") << u"2024-05-03"_s << fails;
    }

    void decodeDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        // The date is wrapped in an object because it is read as a member, which also gives the
        // error a key path, "x", to report.
        const QJsonObject object { { u"x"_s, text } };
        // Decoding happens when the lambda is called, so the failing rows can run it inside the
        // try block.
        const auto read = [&] {
            return json::Object(json::Document::fromQt(object).root()).required<TolvaNotify::Date>("x"_L1).value;
        };
        if (date.isValid()) {
            QCOMPARE(read(), date);
            return;
        }
        try {
            read();
            // Reached only if nothing was thrown. QFAIL returns from the test function, so the
            // handler is not entered afterwards.
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.description(), u"Not an ISO date: "_s + text);
            QCOMPARE(error.pathText(), u"x"_s);
        }
    }

    // A whole list decodes; absent and null optionals are absent; a bad value
    // anywhere fails the whole answer with its key path.
    void decodeItemList()
    {
        // Covers the tolerated variations in one answer: a null body, optionals left out, dates
        // with and without a fraction, and an unknown key, "extra", which is ignored.
        const QByteArray good = R"({"notifications": [
            {"id": "n1", "kind": "booking.requested", "title": "T", "createdAt": "2024-05-03T09:30:00Z",
             "body": null, "bookingId": "b1", "start": "2024-05-04T10:00:00.000Z", "extra": [1]},
            {"id": "n2", "kind": "event.invited", "title": "U", "createdAt": "2024-05-03T09:31:00Z",
             "readAt": "2024-05-03T09:40:00Z"}]})";
        const TolvaNotify::ItemList list = json::decode<TolvaNotify::ItemList>(good);
        QCOMPARE(list.notifications.size(), 2);
        QCOMPARE(list.notifications[0].body, std::nullopt);
        QCOMPARE(list.notifications[0].bookingId, std::optional<QString>(u"b1"_s));
        QCOMPARE(list.notifications[0].start, std::optional<QDateTime>(utc(4, 10, 0)));
        QCOMPARE(list.notifications[1].readAt, std::optional<QDateTime>(utc(3, 9, 40)));

        // Pairs a document with the key path its error must name; list positions appear in
        // brackets. A missing required key is reported under its own name, a null title fails
        // where a null body was accepted, and a number is never converted to text, not even for
        // the optional eventId.
        const QList<std::pair<QByteArray, QString>> bad {
            { R"({"notifications": [{"id": "n1", "kind": "k", "title": "T"}]})", u"notifications[0].createdAt"_s },
            { R"({"notifications": [{"id": "n1", "kind": "k", "title": null, "createdAt": "2024-05-03T09:30:00Z"}]})",
                u"notifications[0].title"_s },
            { R"({"notifications": [{"id": 1, "kind": "k", "title": "T", "createdAt": "2024-05-03T09:30:00Z"}]})",
                u"notifications[0].id"_s },
            { R"({"notifications": [{"id": "n", "kind": "k", "title": "T", "createdAt": "2024-05-03T09:30:00Z",
                "eventId": 7}]})",
                u"notifications[0].eventId"_s },
            { R"({"items": []})", u"notifications"_s },
            { R"([])", QString() },
        };
        for (const auto& [json, path] : bad) {
            try {
                json::decode<TolvaNotify::ItemList>(json);
                // Names the document that was wrongly accepted, since the cases share one loop and
                // have no row names.
                QFAIL(json.constData());
            } catch (const json::DecodeError& error) {
                QCOMPARE(error.pathText(), path);
            }
        }
    }

    // ---- The request of an item

    void requestOfAnItem()
    {
        Item bare = item(u"n1"_s, utc(3, 9, 0));
        bare.kind = u"poll.voted"_s;
        const NotificationRequest plain = TolvaNotify::request(bare, kAccount);
        // The "ov." prefix plus the item's id is the identifier under which show() later withdraws
        // a notification, so it must depend on nothing else.
        QCOMPARE(plain.identifier, u"ov.n1"_s);
        QCOMPARE(plain.title, u"Request n1"_s);
        QCOMPARE(plain.body, std::nullopt);
        QCOMPARE(plain.threadIdentifier, std::nullopt);
        QCOMPARE(plain.categoryIdentifier, std::nullopt);
        QCOMPARE(plain.trigger, std::nullopt);
        // The whole map is compared, so an absent optional must add no key at all, not even one
        // with an empty value.
        QCOMPARE(plain.userInfo,
            (QVariantMap { { u"ovNotification"_s, u"n1"_s }, { u"kind"_s, u"poll.voted"_s }, { u"server"_s, kServer },
                { u"account"_s, u"u:1"_s } }));

        Item full = item(u"n2"_s, utc(3, 9, 0));
        full.body = u"Body"_s;
        full.bookingId = u"b1"_s;
        full.eventId = u"e1"_s;
        // Not carried over under its own name: its presence becomes the flag "series", the one
        // answerCall() reads to widen an answer to the whole series.
        full.recurringEventId = u"r1"_s;
        // The half second shows that fractions survive. The payload holds seconds since the epoch
        // as a double, here 1714816800.5.
        full.start = QDateTime(QDate(2024, 5, 4), QTime(10, 0, 0, 500), Qt::UTC);
        const NotificationRequest rich = TolvaNotify::request(full, kAccount);
        QCOMPARE(rich.body, std::optional<QString>(u"Body"_s));
        QCOMPARE(rich.categoryIdentifier, std::optional<QString>(u"OV_APPROVE"_s));
        // The booking id groups the notification even though an event id is set too. Adding a poll
        // id below takes precedence over both.
        QCOMPARE(rich.threadIdentifier, std::optional<QString>(u"b1"_s));
        QCOMPARE(rich.userInfo.value(u"series"_s), QVariant(true));
        QVERIFY(!rich.userInfo.contains(u"recurringEventId"_s));
        QCOMPARE(rich.userInfo.value(u"start"_s).typeId(), QMetaType::Double);
        QCOMPARE(rich.userInfo.value(u"start"_s).toDouble(), full.start->toMSecsSinceEpoch() / 1000.0);
        full.pollId = u"p1"_s;
        QCOMPARE(TolvaNotify::request(full, kAccount).threadIdentifier, std::optional<QString>(u"p1"_s));
    }

    // A notification is answered only for the account it was posted for:
    // the same server, and the same user or the key it was posted under
    // before the server named the user. One posted before notifications
    // named their account is no account's: it could be another's of its
    // server, also while the key it was posted under is signed in.
    void postedFor_data()
    {
        // QVariant columns let a row leave an entry out or give it a wrong type, which a QString
        // column could not express.
        QTest::addColumn<QVariant>("server"); // invalid: missing
        QTest::addColumn<QVariant>("posted"); // invalid: missing
        QTest::addColumn<QString>("current"); // the account of "key1" now
        QTest::addColumn<bool>("answered");
        // The identity an account has while only its key is known. It is made from "key1", the
        // same key postedFor() is given for each row.
        const QString byKey = Account::keyIdentity(u"key1"_s);
        const QVariant server(kServer);
        QTest::newRow("the same user") << server << QVariant(u"u:1"_s) << u"u:1"_s << true;
        QTest::newRow("the same key, not named yet") << server << QVariant(byKey) << byKey << true;
        // The payload names the key while the account is now "u:1". It still matches, because the
        // key signed in now is the one it was posted under.
        QTest::newRow("the key, named since") << server << QVariant(byKey) << u"u:1"_s << true;
        QTest::newRow("another user signed in there") << server << QVariant(u"u:2"_s) << u"u:1"_s << false;
        QTest::newRow("another key, not named yet")
            << server << QVariant(Account::keyIdentity(u"key2"_s)) << byKey << false;
        // The reverse can't be matched: while only the key is known, nothing shows that it belongs
        // to "u:1".
        QTest::newRow("the user, before the key is named") << server << QVariant(u"u:1"_s) << byKey << false;
        QTest::newRow("posted before accounts") << server << QVariant() << u"u:2"_s << false;
        QTest::newRow("posted before accounts, the key's user") << server << QVariant() << u"u:1"_s << false;
        QTest::newRow("posted before accounts, the key") << server << QVariant() << byKey << false;
        QTest::newRow("an account not a text") << server << QVariant(1) << u"u:1"_s << false;
        QTest::newRow("another server") << QVariant(u"https://other.example.org/"_s) << QVariant(u"u:1"_s) << u"u:1"_s
                                        << false;
        QTest::newRow("no server") << QVariant() << QVariant() << u"u:1"_s << false;
    }
    void postedFor()
    {
        QFETCH(QVariant, server);
        QFETCH(QVariant, posted);
        QFETCH(QString, current);
        QFETCH(bool, answered);
        QVariantMap info { { u"ovNotification"_s, u"n1"_s }, { u"kind"_s, u"booking.requested"_s } };
        // Inserted only when valid, so a missing entry is a missing key and not a key with an
        // invalid value.
        if (server.isValid())
            info.insert(u"server"_s, server);
        if (posted.isValid())
            info.insert(u"account"_s, posted);
        QCOMPARE(TolvaNotify::postedFor(info, Account { QUrl(kServer), current }, u"key1"_s), answered);
    }

    // What a shown item carries is read back as its account's.
    void payloadNamesItsAccount()
    {
        const Account byKey { QUrl(kServer), Account::keyIdentity(u"key1"_s) };
        const QVariantMap info = TolvaNotify::userInfo(item(u"n1"_s, utc(3, 9, 0)), byKey);
        QVERIFY(TolvaNotify::postedFor(info, byKey, u"key1"_s));
        // The same payload seen after the server has named the user: "u:1" isn't in it, but the
        // identity of "key1" is. With "key2" neither matches, so the next check must fail.
        QVERIFY(TolvaNotify::postedFor(info, kAccount, u"key1"_s));
        QVERIFY(!TolvaNotify::postedFor(info, kAccount, u"key2"_s));
    }

    // ---- show()

    // The first call only sets the mark (newest item, or now for an empty list).
    void firstCallOnlyMarks()
    {
        const QList<Item> items { item(u"a"_s, utc(3, 10, 0)), item(u"b"_s, utc(3, 11, 0)) };
        // Without a mark nothing is posted, so a new account isn't flooded with old items. The
        // mark moves to 11:00, and the repeated call finds nothing later than that.
        QCOMPARE(show(items), 0);
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 11, 0)));
        QCOMPARE(show(items), 0);
        QVERIFY(m_center->delivered().isEmpty());

        // Starts over with a new settings file, so the empty list also meets a missing mark. The
        // clock then supplies it: noon.
        init();
        QCOMPARE(show({}), 0);
        QCOMPARE(mark(), std::optional<QDateTime>(m_clock->now()));
    }

    // A stored value that is not a date counts as no mark.
    void markNotADate()
    {
        // The text can't be read as a date, so the call below acts like a first one: it posts
        // nothing and overwrites the value with a real mark.
        m_defaults->set(markKey(), u"yesterday"_s);
        QCOMPARE(show({ item(u"a"_s, utc(3, 11, 0)) }), 0);
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 11, 0)));
    }

    // The mark of the server from before marks were kept per account is the
    // first account's to show its items: moved to it, and no other's.
    void serverMarkTakenByTheAccount()
    {
        // The older key is spelled out here because it names the server alone, without an account.
        m_defaults->set(u"notifiedUpTo."_s + kServer, utc(3, 9, 0));
        // The result shows that the old mark was used: the item of 10:00 is after 9:00 and is
        // posted, the one of 8:00 is not. Had the mark been ignored, this would be a first call
        // returning 0.
        QCOMPARE(show({ item(u"a"_s, utc(3, 10, 0)), item(u"old"_s, utc(3, 8, 0)) }), 1);
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 10, 0)));
        // Removing the old key is what stops the next account from taking it over; with the mark
        // of 9:00 it would post the item of 11:00 instead of returning 0.
        QVERIFY(!m_defaults->contains(u"notifiedUpTo."_s + kServer));

        // Another account of the server starts from its own first look.
        const Account other { QUrl(kServer), u"u:2"_s };
        QCOMPARE(
            QCoro::waitFor(TolvaNotify::show({ item(u"b"_s, utc(3, 11, 0)) }, other, *m_defaults, *m_center, *m_clock)),
            0);
        QCOMPARE(m_defaults->date(SavedState::key(SavedState::Setting::NotifiedUpTo, other)),
            std::optional<QDateTime>(utc(3, 11, 0)));
    }

    // Ten fresh items: the 8 newest, oldest first; the 2 oldest never later.
    void eightNewest()
    {
        // Sets a mark at 12:00 so that the call below is not a first one, which would post
        // nothing.
        TolvaNotify::markShown(kAccount, *m_defaults, *m_clock);
        m_clock->advance(std::chrono::hours(1));
        QList<Item> items;
        // With the clock at 13:00 the items run from n0 at 12:10 to n9 at 12:19, one minute apart,
        // all after the mark.
        for (int i = 9; i >= 0; --i) // newest first, as the server lists them
            items << item(u"n%1"_s.arg(i), m_clock->now().addSecs(-3000 + i * 60));
        QCOMPARE(show(items), 8);
        QCOMPARE(identifiers(m_center->delivered()),
            (QStringList {
                u"ov.n2"_s, u"ov.n3"_s, u"ov.n4"_s, u"ov.n5"_s, u"ov.n6"_s, u"ov.n7"_s, u"ov.n8"_s, u"ov.n9"_s }));
        // The mark moves past n0 and n1 although they were not posted, which is why the repeated
        // call returns 0 and they never appear.
        QCOMPARE(mark(), std::optional<QDateTime>(items.first().createdAt));
        QCOMPARE(show(items), 0);
        QCOMPARE(m_center->delivered().size(), 8);
    }

    // Strictly after the mark, unread, unanswered and within 24 hours.
    void whichAreFresh()
    {
        // The mark is deliberately older than the 24-hour window, which begins on day 2 at 12:00.
        // That leaves a gap in which an item is after the mark yet too old.
        m_defaults->set(markKey(), utc(2, 11, 0));
        Item atMark = item(u"atMark"_s, utc(2, 11, 0));
        Item oldButNew = item(u"old"_s, utc(2, 11, 30)); // after the mark, but more than 24 h ago
        Item answered = item(u"answered"_s, utc(3, 11, 0));
        answered.actedAt = utc(3, 11, 5);
        Item read = item(u"read"_s, utc(3, 11, 1));
        read.readAt = utc(3, 11, 6);
        Item edge = item(u"edge"_s, utc(2, 12, 0, 1)); // one second inside 24 h
        QCOMPARE(show({ atMark, oldButNew, answered, read, edge }), 1);
        QCOMPARE(identifiers(m_center->delivered()), QStringList { u"ov.edge"_s });
        // Items read or answered are withdrawn before anything is posted, in one call and in list
        // order, whether or not they were ever shown.
        QCOMPARE(m_center->calls().first(), u"removeDelivered ov.answered,ov.read"_s);
        // The mark follows the newest item of the list, here the read one of 11:01, and not the
        // newest one posted.
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 11, 1)));

        // Items since read are withdrawn also when nothing new comes.
        edge.readAt = utc(3, 12, 0);
        // Drops the first run's record, so the comparison below sees only what the second run did.
        m_center->clearCalls();
        QCOMPARE(show({ edge }), 0);
        QCOMPARE(m_center->calls(), QStringList { u"removeDelivered ov.edge"_s });
        QVERIFY(m_center->delivered().isEmpty());
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 11, 1))); // never moved back
    }

    // A mark later than every item (just set by markShown) posts nothing.
    void markShownHoldsBack()
    {
        TolvaNotify::markShown(kAccount, *m_defaults, *m_clock);
        QCOMPARE(show({ item(u"a"_s, utc(3, 11, 59)) }), 0);
        QCOMPARE(mark(), std::optional<QDateTime>(m_clock->now()));
        // The mark is 12:00:00, so an item one second later is posted. It doesn't matter that the
        // clock still stands at the mark.
        QCOMPARE(show({ item(u"a"_s, utc(3, 11, 59)), item(u"b"_s, utc(3, 12, 0, 1)) }), 1);
    }

    // Without a clock of their own, the mark and the freshness of items go by
    // the application's clock, not the system's.
    void applicationClockByDefault()
    {
        Clock::install(m_clock.get());
        // QCOMPARE leaves the function early on failure, and the guard uninstalls the clock even
        // then. The next init() destroys that clock, and the installed pointer would dangle.
        const auto uninstall = qScopeGuard([] { Clock::install(nullptr); });
        TolvaNotify::markShown(kAccount, *m_defaults);
        QCOMPARE(mark(), std::optional<QDateTime>(m_clock->now()));
        // Created a minute after the mark by the application's clock: fresh.
        const QList<Item> items { item(u"a"_s, m_clock->now().addSecs(60)) };
        // Brings the time to 12:02, after the item's 12:01. By the system's clock an item from May
        // 2024 would be far older than 24 hours, and the count would be 0.
        m_clock->advance(std::chrono::minutes(2));
        QCOMPARE(QCoro::waitFor(TolvaNotify::show(items, kAccount, *m_defaults, *m_center)), 1);
    }

    // A refused item is not counted, and the mark stays below it so that it
    // is tried again; nothing newer is posted out of order.
    void refusedIsTriedAgain()
    {
        m_defaults->set(markKey(), utc(3, 9, 0));
        const QList<Item> items { item(u"c"_s, utc(3, 10, 2)), item(u"b"_s, utc(3, 10, 1)),
            item(u"a"_s, utc(3, 10, 0)) };
        // Posting runs from oldest to newest: a is accepted, b is refused, and c is held back
        // although the center would take it.
        m_center->refuse({ u"ov.b"_s });
        QCOMPARE(show(items), 1);
        QCOMPARE(identifiers(m_center->delivered()), QStringList { u"ov.a"_s });
        // One millisecond below b, at 10:00:59.999. Fresh means strictly after the mark, so b and
        // c qualify again, while a, from 10:00:00, is not posted twice.
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 10, 1).addMSecs(-1)));

        m_center->refuse({});
        QCOMPARE(show(items), 2);
        QCOMPARE(identifiers(m_center->delivered()), (QStringList { u"ov.a"_s, u"ov.b"_s, u"ov.c"_s }));
        QCOMPARE(mark(), std::optional<QDateTime>(utc(3, 10, 2)));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TOLVA_TEST_GUILESS_MAIN(TestTolvaNotify)
#include "tst_TolvaNotify.moc"
