// The application's desktop notifications, on an in-memory notification
// centre: what a feed load posts, what a click opens, and where an action
// button's answer goes.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "model/notifications/DeviceNotifications.h"
#include "model/notifications/LinksSection.h"
#include "model/notifications/NotificationsSection.h"
#include "shared/MemoryNotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCoroTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

AppNotification bookingRequest(const QString& id, const QDateTime& created)
{
    AppNotification notification;
    notification.id = id;
    notification.kind = u"booking.requested"_s;
    notification.title = u"Room booking %1"_s.arg(id);
    notification.resourceId = u"room1"_s;
    notification.bookingId = u"b-"_s + id;
    notification.createdAt = created;
    return notification;
}

/// A notification centre whose posting waits while `holding`, as one on the
/// session bus waits for the bus's answer.
class HeldNotificationCenter final : public MemoryNotificationCenter {
public:
    bool holding = false;
    int waiting = 0;

    QCoro::Task<bool> add(NotificationRequest request) override
    {
        ++waiting;
        while (holding) {
            const std::chrono::milliseconds pause(5);
            QCoro::Task<void> sleeping = QCoro::sleepFor(pause);
            co_await std::move(sleeping);
        }
        --waiting;
        QCoro::Task<bool> adding = MemoryNotificationCenter::add(std::move(request));
        co_return co_await std::move(adding);
    }
};

QJsonObject listed(const AppNotification& notification)
{
    QJsonObject object { { u"id"_s, notification.id }, { u"kind"_s, notification.kind },
        { u"title"_s, notification.title }, { u"createdAt"_s, notification.createdAt.toString(Qt::ISODateWithMs) } };
    if (notification.start)
        object.insert(u"start"_s, notification.start->toString(Qt::ISODateWithMs));
    return object;
}

/// The link the notifier opens for a click on a notification with this
/// payload: its id or day, its start, and the server and account it names.
QUrl notifierLink(const QVariantMap& userInfo)
{
    const QVariant id = userInfo.value(u"ovNotification"_s);
    const qint64 start = qint64(userInfo.value(u"start"_s).toDouble());
    QStringList query;
    QString text;
    if (id.isValid()) {
        text = u"tolva://notification/"_s + id.toString();
        query << u"start=%1"_s.arg(start);
    } else {
        text = u"tolva://day/%1"_s.arg(start);
    }
    for (const QString& name : { u"server"_s, u"account"_s })
        if (userInfo.contains(name))
            query << name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(userInfo.value(name).toString()));
    return QUrl(query.isEmpty() ? text : text + u'?' + query.join(u'&'));
}

} // namespace

class TestDeviceNotifications : public ServerModelSuite {
    Q_OBJECT

private:
    std::unique_ptr<HeldNotificationCenter> m_center;
    std::unique_ptr<CalendarModel> m_model;
    int m_raised = 0;

    QString server() const { return m_server.origin().toString(); }
    /// The account of the model's connection to `origin`.
    static Account accountOn(const QString& origin, const QString& key = u"k1"_s)
    {
        return Account::of(QUrl(origin), key);
    }
    static QString markOf(const QString& origin, const QString& key = u"k1"_s)
    {
        return SavedState::key(SavedState::Setting::NotifiedUpTo, accountOn(origin, key));
    }
    QDateTime now() const { return QDateTime::currentDateTimeUtc(); }
    // Posts `notification` as a fresh item of the feed of `key`'s account on `from`.
    void post(const AppNotification& notification, const QString& from, const QString& key = u"k1"_s)
    {
        AppProfile::defaults().set(markOf(from, key), notification.createdAt.addSecs(-60));
        nettest::runVoid(DeviceNotifications::shared().feedRead({ notification }, accountOn(from, key)));
        QVERIFY(m_center->delivered().size() >= 1);
    }
    QStringList deliveredIds() const
    {
        QStringList ids;
        for (const NotificationRequest& request : m_center->delivered())
            ids.append(request.identifier);
        return ids;
    }

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_model.reset();
        NotificationCenter::setCurrent(nullptr);
        m_center = std::make_unique<HeldNotificationCenter>();
        NotificationCenter::setCurrent(m_center.get());
        m_model = std::make_unique<CalendarModel>();
        m_model->setConnection(connectionTo(m_server));
        m_raised = 0;
        DeviceNotifications::shared().setRaiser([this] { ++m_raised; });
        DeviceNotifications::shared().start(m_model.get());
    }
    void tearDownTest() override { m_model.reset(); }
    // Moves the model to another account of the same server, to the other
    // server, or nowhere ("nothing"), and forgets the requests so far; gives
    // the connection it names.
    Connection switchAway(const QString& since)
    {
        const Connection next = since == u"same server"_s ? Connection { m_server.origin(), u"k2"_s }
            : since == u"other server"_s                  ? connectionTo(m_other)
                                                          : connectionTo(m_server);
        if (since != u"nothing"_s)
            m_model->setConnection(next);
        QTest::qWait(20);
        m_server.clearRequests();
        m_other.clearRequests();
        return next;
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        m_model.reset();
        NotificationCenter::setCurrent(nullptr);
    }

    // The first load for a server only sets its mark; the next posts what
    // came since, the newest eight of them.
    void firstLoadOnlyMarks()
    {
        QList<AppNotification> items;
        items.append(bookingRequest(u"old"_s, now().addSecs(-600)));
        nettest::runVoid(DeviceNotifications::shared().feedRead(items, accountOn(server())));
        QVERIFY(m_center->delivered().isEmpty());
        QCOMPARE(AppProfile::defaults().date(markOf(server())), items.first().createdAt);
        for (int i = 0; i < 10; ++i)
            items.append(bookingRequest(u"n%1"_s.arg(i), now().addSecs(-500 + i)));
        nettest::runVoid(DeviceNotifications::shared().feedRead(items, accountOn(server())));
        QCOMPARE(deliveredIds(),
            QStringList(
                { u"ov.n2"_s, u"ov.n3"_s, u"ov.n4"_s, u"ov.n5"_s, u"ov.n6"_s, u"ov.n7"_s, u"ov.n8"_s, u"ov.n9"_s }));
    }

    // With the helper on, a feed load posts and removes nothing.
    void helperOnPostsNothing()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(folder + u"/autostart"_s);
        QFile entry(folder + u"/autostart/"_s + AppProfile::appBundleId() + u".notifier.desktop"_s);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=true\n");
        entry.close();
        QVERIFY(!DeviceNotifications::shared().showsHere());
        AppProfile::defaults().set(markOf(server()), now().addSecs(-3600));
        nettest::runVoid(
            DeviceNotifications::shared().feedRead({ bookingRequest(u"n1"_s, now()) }, accountOn(server())));
        QVERIFY(m_center->calls().isEmpty() || !m_center->calls().join(u' ').contains(u"add"_s));
        entry.remove();
    }

    // A click on a notification raises the window and opens it; a reminder
    // (no notification id) of the signed-in account goes to its start.
    void clickOpens()
    {
        const QDateTime start = ModelEnvironment::local(2027, 3, 3, 9);
        QVariantMap reminder { { u"start"_s, double(start.toSecsSinceEpoch()) }, { u"server"_s, server() },
            { u"account"_s, accountOn(server()).id } };
        nettest::runVoid(DeviceNotifications::shared().answered(NotificationCenter::defaultAction, reminder));
        QCOMPARE(m_raised, 1);
        const QList<QDateTime> days = m_model->days();
        QVERIFY(std::any_of(days.cbegin(), days.cend(),
            [&](const QDateTime& day) { return day.toLocalTime().date() == start.toLocalTime().date(); }));
    }

    // A click on a notification of one account shows nothing of it to
    // another: with another account of the same server, or another server,
    // signed in since, the window comes up but its calendar stays where it
    // is and its feed is not read for it. The same holds for an event's
    // reminder; one scheduled before reminders named their account only
    // brings the window up.
    //
    // The notifier's link of a click (the helper shows the notifications)
    // acts the same way; a notification link that names no account (from a
    // notifier of before links named theirs) only brings the window up, and
    // such a day link, which that notifier checked itself, goes to its day.
    void clickOnlyForItsAccount_data()
    {
        QTest::addColumn<QString>("via"); // "click" or "link"
        // "feed", "reminder", "old ..." (no server or account), "unnamed feed" (no account),
        // "unreadable reminder" / "emptied reminder" (a server of another scheme / an empty one, no account)
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("since"); // "nothing", "same server", "other server"
        QTest::addColumn<bool>("shown");
        for (const QString& via : { u"click"_s, u"link"_s }) {
            const auto row = [&via](const char* name, const QString& posted, const QString& since, bool shown) {
                QTest::addRow("%s%s", via == u"link"_s ? "link: " : "", name) << via << posted << since << shown;
            };
            row("the same account", u"feed"_s, u"nothing"_s, true);
            row("same server, other account", u"feed"_s, u"same server"_s, false);
            row("other server", u"feed"_s, u"other server"_s, false);
            row("reminder, the same account", u"reminder"_s, u"nothing"_s, true);
            row("reminder, same server, other account", u"reminder"_s, u"same server"_s, false);
            row("reminder, other server", u"reminder"_s, u"other server"_s, false);
        }
        QTest::newRow("reminder from before") << u"click"_s << u"old reminder"_s << u"nothing"_s << false;
        QTest::newRow("feed naming its server only") << u"click"_s << u"unnamed feed"_s << u"nothing"_s << false;
        QTest::newRow("link: feed naming its server only") << u"link"_s << u"unnamed feed"_s << u"nothing"_s << false;
        QTest::newRow("link: feed from an older notifier") << u"link"_s << u"old feed"_s << u"nothing"_s << false;
        QTest::newRow("link: reminder from an older notifier")
            << u"link"_s << u"old reminder"_s << u"nothing"_s << true;
        // Naming a server at all, one that can't be read too, makes a link its owner's.
        QTest::newRow("link: reminder naming a server it can't read")
            << u"link"_s << u"unreadable reminder"_s << u"nothing"_s << false;
        QTest::newRow("link: reminder naming an empty server")
            << u"link"_s << u"emptied reminder"_s << u"nothing"_s << false;
    }
    void clickOnlyForItsAccount()
    {
        QFETCH(QString, via);
        QFETCH(QString, posted);
        QFETCH(QString, since);
        QFETCH(bool, shown);
        const QDateTime start = ModelEnvironment::local(2027, 3, 3, 9);
        QVariantMap reminder;
        if (posted.endsWith(u"feed"_s)) {
            AppNotification notification = bookingRequest(u"c1"_s, now().addSecs(-30));
            notification.start = start;
            post(notification, server());
            reminder = m_center->delivered().last().userInfo;
            if (posted == u"old feed"_s)
                reminder.remove(u"server"_s);
            if (posted != u"feed"_s)
                reminder.remove(u"account"_s);
        } else {
            // Scheduled as the model schedules its account's reminders.
            TolvaNotify::ReminderEvent event;
            event.calendarId = u"c"_s;
            event.eventId = u"e1"_s;
            event.title = u"Standup"_s;
            event.start = start;
            event.end = start.addSecs(900);
            event.reminders = QList<qint64> { 10 };
            QCOMPARE(QCoro::waitFor(TolvaNotify::scheduleReminders(
                         { event }, start.addSecs(-3600), *m_center, accountOn(server()))),
                1);
            QCOMPARE(m_center->pending().size(), 1);
            reminder = m_center->pending().first().userInfo;
            QCOMPARE(reminder.value(u"server"_s), QVariant(server()));
            QCOMPARE(reminder.value(u"account"_s), QVariant(accountOn(server()).id));
            if (posted == u"old reminder"_s) {
                reminder.remove(u"server"_s);
                reminder.remove(u"account"_s);
            }
            if (posted == u"unreadable reminder"_s || posted == u"emptied reminder"_s) {
                reminder.insert(u"server"_s, posted == u"emptied reminder"_s ? QString() : u"ftp://x.example"_s);
                reminder.remove(u"account"_s);
            }
        }
        const Connection next = switchAway(since);
        const int raised = m_raised;

        if (via == u"link"_s) {
            // The window comes up for every link (the delegate's part).
            m_model->links().open(notifierLink(reminder));
        } else {
            // A feed notification of the account left is withdrawn: clicked
            // as it goes, or where the desktop keeps it.
            if (posted == u"feed"_s && since == u"nothing"_s)
                m_center->answer(u"ov.c1"_s, NotificationCenter::defaultAction);
            else
                Q_EMIT m_center->answered(NotificationCenter::defaultAction, reminder);
            QTRY_COMPARE(m_raised, raised + 1);
        }
        const auto showsStart = [&] {
            const QList<QDateTime> days = m_model->days();
            return std::any_of(days.cbegin(), days.cend(),
                [&](const QDateTime& day) { return day.toLocalTime().date() == start.toLocalTime().date(); });
        };
        if (shown) {
            QTRY_VERIFY(showsStart());
            return;
        }
        QTest::qWait(50);
        QVERIFY(!showsStart());
        FakeServer& target = since == u"other server"_s ? m_other : m_server;
        for (const FakeServer::Request& request : target.requestsTo(FakeServer::adminPath(u"notifications"_s)))
            QVERIFY(request.header("authorization") != "Bearer " + next.key.toUtf8());
    }

    // A click on a notification the feed doesn't list yet loads the list
    // first. With another account of the same server, or another server,
    // signed in while it loads (the list's answer, or the desktop posting of
    // what it brought), the click ends there: the calendar stays where it is
    // and nothing of the click is asked of the next account. The same holds
    // for a notification link. Left alone, the click goes to the day and
    // marks the notification read.
    void clickEndsWithItsAccount_data()
    {
        QTest::addColumn<QString>("via"); // "click" or "link"
        QTest::addColumn<QString>("wait"); // "list" or "post"
        QTest::addColumn<QString>("since"); // "nothing", "same server", "other server"
        for (const QString& via : { u"click"_s, u"link"_s })
            for (const QString& wait : { u"list"_s, u"post"_s })
                for (const QString& since : { u"nothing"_s, u"same server"_s, u"other server"_s })
                    QTest::addRow("%s, waiting on the %s, %s", qPrintable(via), qPrintable(wait), qPrintable(since))
                        << via << wait << since;
    }
    void clickEndsWithItsAccount()
    {
        QFETCH(QString, via);
        QFETCH(QString, wait);
        QFETCH(QString, since);
        const QDateTime start = ModelEnvironment::local(2027, 3, 3, 9);
        AppNotification clicked = bookingRequest(u"c1"_s, now().addSecs(-30));
        clicked.start = start;
        post(clicked, server());
        // The feed reads through the model's scope; nothing is listed yet.
        ModelTask polling;
        polling.cancel();
        nettest::runVoid(m_model->notifications().poll(m_model->scope().api(), polling));
        QVERIFY(m_model->notifications().items().isEmpty());
        // The list brings the clicked one and a fresh one to post.
        const AppNotification fresh = bookingRequest(u"f1"_s, now().addSecs(-5));
        const QJsonArray list { listed(fresh), listed(clicked) };
        m_server.onAdmin(u"GET"_s, u"notifications"_s,
            FakeServer::Reply::json(
                QJsonDocument(QJsonObject { { u"notifications"_s, list }, { u"unread"_s, 2 } }).toJson()));
        const QString path = FakeServer::adminPath(u"notifications"_s);
        if (wait == u"list"_s)
            m_server.holdNext(path);
        else
            m_center->holding = true;

        if (via == u"click"_s)
            m_center->answer(u"ov.c1"_s, NotificationCenter::defaultAction);
        else
            m_model->links().open(notifierLink(m_center->delivered().first().userInfo));
        if (wait == u"list"_s)
            QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        else
            QVERIFY(nettest::pumpUntil([&] { return m_center->waiting == 1; }));

        const Connection next = switchAway(since);
        if (wait == u"list"_s)
            m_server.release(path);
        else
            m_center->holding = false;

        const auto showsStart = [&] {
            const QList<QDateTime> days = m_model->days();
            return std::any_of(days.cbegin(), days.cend(),
                [&](const QDateTime& day) { return day.toLocalTime().date() == start.toLocalTime().date(); });
        };
        if (since == u"nothing"_s) {
            QTRY_VERIFY(showsStart());
            // Opened, it is marked read on its server.
            QTRY_COMPARE(m_server.requestsTo(FakeServer::adminPath(u"notifications/c1/read"_s)).size(), 1);
            return;
        }
        QTest::qWait(100);
        QVERIFY(!showsStart());
        FakeServer& target = since == u"other server"_s ? m_other : m_server;
        for (const FakeServer::Request& request : target.requests())
            QVERIFY2(!request.path.contains(u"notifications"_s)
                    || request.header("authorization") != "Bearer " + next.key.toUtf8(),
                qPrintable(request.path));
    }

    // An action button answers on the server that sent the notification,
    // with that server's key, whatever server the window shows; one with no
    // saved key gets the failure notice and nothing is sent.
    void answerGoesToItsServer_data()
    {
        QTest::addColumn<QString>("from"); // "this", "other", "unknown"
        QTest::addColumn<bool>("sent");
        QTest::newRow("the current server") << u"this"_s << true;
        QTest::newRow("another saved server") << u"other"_s << true;
        QTest::newRow("a server without a saved key") << u"unknown"_s << false;
    }
    void answerGoesToItsServer()
    {
        QFETCH(QString, from);
        QFETCH(bool, sent);
        QVERIFY(connectionTo(m_server).save());
        const Connection other { m_other.origin(), u"k2"_s };
        QVERIFY(other.save());
        connectionTo(m_server).choose();
        const QString origin = from == u"this"_s ? server()
            : from == u"other"_s                 ? m_other.origin().toString()
                                                 : u"https://unknown.example.org"_s;
        // Posted for the account of the key saved there.
        post(bookingRequest(u"r1"_s, now().addSecs(-30)), origin, from == u"other"_s ? u"k2"_s : u"k1"_s);
        m_server.clearRequests();
        m_other.clearRequests();
        m_center->answer(u"ov.r1"_s, u"approve"_s);
        const QString path = FakeServer::adminPath(u"resources/room1/bookings/b-r1"_s);
        FakeServer& target = from == u"other"_s ? m_other : m_server;
        if (sent) {
            QTRY_COMPARE(target.requestsTo(path).size(), 1);
            const FakeServer::Request request = target.requestsTo(path).first();
            QCOMPARE(request.method, u"PATCH"_s);
            QCOMPARE(request.header("authorization"),
                from == u"other"_s ? QByteArray("Bearer k2") : QByteArray("Bearer k1"));
        } else {
            QTRY_VERIFY(deliveredIds().contains(u"ov.failed.r1"_s));
        }
        QTest::qWait(50);
        FakeServer& elsewhere = from == u"other"_s ? m_server : m_other;
        QCOMPARE(elsewhere.requestsTo(path).size(), 0);
        if (!sent)
            QCOMPARE(m_server.requestsTo(path).size(), 0);
    }

    // An answer is its notification's account's command: with another
    // account of the same server, or another server, signed in while it is
    // out, it is still marked read on its server with its key, or its
    // refusal still posts the failure notice; nothing is sent for the next.
    void answerFinishedAfterASwitch_data()
    {
        QTest::addColumn<QString>("since"); // "same server" or "other server"
        QTest::addColumn<bool>("refused");
        for (const QString& since : { u"same server"_s, u"other server"_s }) {
            QTest::addRow("taken, %s", qPrintable(since)) << since << false;
            QTest::addRow("refused, %s", qPrintable(since)) << since << true;
        }
    }
    void answerFinishedAfterASwitch()
    {
        QFETCH(QString, since);
        QFETCH(bool, refused);
        QVERIFY(connectionTo(m_server).save());
        post(bookingRequest(u"r5"_s, now().addSecs(-30)), server());
        const QString path = FakeServer::adminPath(u"resources/room1/bookings/b-r5"_s);
        m_server.onAdmin(u"PATCH"_s, u"resources/room1/bookings/b-r5"_s, FakeServer::Reply::json("{}"));
        if (refused)
            m_server.failNextTo(u"PATCH"_s, path, FakeServer::Reply::error(409, u"Taken."_s));
        m_server.holdNext(path);
        m_center->answer(u"ov.r5"_s, u"approve"_s);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));

        const Connection next = switchAway(since);
        m_server.release(path);
        const QString read = FakeServer::adminPath(u"notifications/read"_s);
        if (refused) {
            QTRY_VERIFY(deliveredIds().contains(u"ov.failed.r5"_s));
        } else {
            QTRY_COMPARE(m_server.requestsTo(read).size(), 1);
            const FakeServer::Request mark = m_server.requestsTo(read).first();
            QCOMPARE(mark.header("authorization"), QByteArray("Bearer k1"));
            QCOMPARE(QJsonDocument::fromJson(mark.body).object().value(u"ids"_s).toArray(), QJsonArray { u"r5"_s });
        }
        QTest::qWait(50);
        if (refused)
            QCOMPARE(m_server.requestsTo(read).size(), 0);
        else
            QVERIFY(!deliveredIds().contains(u"ov.failed.r5"_s));
        FakeServer& nextServer = since == u"other server"_s ? m_other : m_server;
        for (const FakeServer::Request& request : nextServer.requests())
            QVERIFY2(request.method == u"GET"_s || request.header("authorization") != "Bearer " + next.key.toUtf8(),
                qPrintable(request.path));
    }

    // A notification of an account that has ended on its server (another
    // account signed in there since) is not answered with the key saved now:
    // the failure notice tells the user to answer it in the window. One whose
    // key the server named since is still its account's, and so is one of
    // the same user signed in with another key.
    void answerOnlyForItsAccount_data()
    {
        QTest::addColumn<QString>("posted"); // "key" or "user" (k1 named 7)
        QTest::addColumn<int>("namedSince"); // the user named for k1 after posting, 0: none
        QTest::addColumn<QString>("answerWith"); // the key saved when answering
        QTest::addColumn<int>("secondUser"); // the user named for k2, 0: none
        QTest::addColumn<bool>("sent");
        QTest::newRow("another account signed in since") << u"key"_s << 0 << u"k2"_s << 0 << false;
        QTest::newRow("another user signed in since") << u"user"_s << 0 << u"k2"_s << 8 << false;
        QTest::newRow("the same user with another key") << u"user"_s << 0 << u"k2"_s << 7 << true;
        QTest::newRow("the key's user named since") << u"key"_s << 7 << u"k1"_s << 0 << true;
    }
    void answerOnlyForItsAccount()
    {
        QFETCH(QString, posted);
        QFETCH(int, namedSince);
        QFETCH(QString, answerWith);
        QFETCH(int, secondUser);
        QFETCH(bool, sent);
        const QUrl origin = m_server.origin();
        Account::forget(origin, u"k1"_s, AppProfile::defaults());
        Account::forget(origin, u"k2"_s, AppProfile::defaults());
        QVERIFY(connectionTo(m_server).save());
        if (posted == u"user"_s)
            Account::remember(origin, u"k1"_s, 7, AppProfile::defaults());
        NotificationRequest request = TolvaNotify::request(
            DeviceNotifications::item(bookingRequest(u"r3"_s, now())), Account::of(origin, u"k1"_s));
        QVERIFY(QCoro::waitFor(m_center->add(request)));
        if (namedSince)
            Account::remember(origin, u"k1"_s, namedSince, AppProfile::defaults());
        if (secondUser)
            Account::remember(origin, u"k2"_s, secondUser, AppProfile::defaults());
        const Connection next { origin, answerWith };
        QVERIFY(next.save());
        m_model->setConnection(next);
        m_server.clearRequests();
        m_server.onAdmin(u"PATCH"_s, u"resources/room1/bookings/b-r3"_s, FakeServer::Reply::json("{}"));

        m_center->answer(u"ov.r3"_s, u"approve"_s);
        const QString path = FakeServer::adminPath(u"resources/room1/bookings/b-r3"_s);
        if (sent) {
            QTRY_COMPARE(m_server.requestsTo(path).size(), 1);
            QCOMPARE(
                m_server.requestsTo(path).first().header("authorization"), QByteArray("Bearer " + answerWith.toUtf8()));
            QTest::qWait(50);
            QVERIFY(!deliveredIds().contains(u"ov.failed.r3"_s));
        } else {
            QTRY_VERIFY(deliveredIds().contains(u"ov.failed.r3"_s));
            const NotificationRequest& notice = m_center->delivered().last();
            QCOMPARE(notice.title, u"Couldn\u2019t send your answer"_s);
            QCOMPARE(notice.body, std::optional(u"Open Tolva to answer it there."_s));
            QTest::qWait(50);
            QCOMPARE(m_server.requestsTo(path).size(), 0);
        }
    }

    // A notification that names no account (posted before notifications
    // named theirs) could be any account's of its server: a button only
    // brings the window up, as its link does. Nothing is sent and no failure
    // is told, also while the key it was posted under is the one signed in.
    void answerNamingNoAccountOnlyRaises_data()
    {
        QTest::addColumn<QString>("answerWith"); // the key saved when answering
        QTest::newRow("the key it was posted under") << u"k1"_s;
        QTest::newRow("another key signed in since") << u"k2"_s;
    }
    void answerNamingNoAccountOnlyRaises()
    {
        QFETCH(QString, answerWith);
        const QUrl origin = m_server.origin();
        NotificationRequest request = TolvaNotify::request(
            DeviceNotifications::item(bookingRequest(u"r4"_s, now())), Account::of(origin, u"k1"_s));
        request.userInfo.remove(u"account"_s);
        QVERIFY(QCoro::waitFor(m_center->add(request)));
        const Connection next { origin, answerWith };
        QVERIFY(next.save());
        m_model->setConnection(next);
        m_server.clearRequests();
        m_server.onAdmin(u"PATCH"_s, u"resources/room1/bookings/b-r4"_s, FakeServer::Reply::json("{}"));
        const int raised = m_raised;

        m_center->answer(u"ov.r4"_s, u"approve"_s);
        QTRY_COMPARE(m_raised, raised + 1);
        QTest::qWait(50);
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"resources/room1/bookings/b-r4"_s)).size(), 0);
        QVERIFY(!deliveredIds().contains(u"ov.failed.r4"_s));
    }

    // The feed notifications posted here for an account go when it is left
    // (another account of the same server, another server, or signing out),
    // also those a load was still posting when it was left; they stay while
    // the account does.
    void leftAccountsNotificationsGo_data()
    {
        QTest::addColumn<QString>("since"); // "nothing", "same server", "other server", "signed out"
        QTest::addColumn<bool>("posting"); // left while the centre takes them
        for (const bool posting : { false, true })
            for (const QString& since : { u"nothing"_s, u"same server"_s, u"other server"_s, u"signed out"_s })
                QTest::addRow("%s%s", posting ? "while posting, " : "", qPrintable(since)) << since << posting;
    }
    void leftAccountsNotificationsGo()
    {
        QFETCH(QString, since);
        QFETCH(bool, posting);
        const AppNotification notification = bookingRequest(u"w1"_s, now().addSecs(-30));
        std::shared_ptr<nettest::Call<std::monostate>> feed;
        if (posting) {
            AppProfile::defaults().set(markOf(server()), notification.createdAt.addSecs(-60));
            m_center->holding = true;
            feed = nettest::startVoid(DeviceNotifications::shared().feedRead({ notification }, accountOn(server())));
            QTRY_COMPARE(m_center->waiting, 1);
        } else {
            post(notification, server());
            QVERIFY(deliveredIds().contains(u"ov.w1"_s));
        }
        if (since == u"signed out"_s)
            m_model->setConnection(std::nullopt);
        else
            switchAway(since);
        if (posting) {
            m_center->holding = false;
            QVERIFY(nettest::pumpUntil([&] { return feed->outcome->done; }));
        }
        QCOMPARE(deliveredIds().contains(u"ov.w1"_s), since == u"nothing"_s);
    }

    // A failed answer posts the failure notice and neither marks the
    // notification read nor reloads the feed.
    void failedAnswerPostsTheNotice()
    {
        QVERIFY(connectionTo(m_server).save());
        post(bookingRequest(u"r2"_s, now().addSecs(-30)), server());
        m_server.failNextTo(u"PATCH"_s, FakeServer::adminPath(u"resources/room1/bookings/b-r2"_s),
            FakeServer::Reply::error(409, u"Taken."_s));
        m_server.clearRequests();
        m_center->answer(u"ov.r2"_s, u"approve"_s);
        QTRY_VERIFY(deliveredIds().contains(u"ov.failed.r2"_s));
        const NotificationRequest& notice = m_center->delivered().last();
        QCOMPARE(notice.title, u"Couldn\u2019t send your answer"_s);
        QCOMPARE(notice.body, std::optional(u"Open Tolva to answer it there."_s));
        QVERIFY(!notice.categoryIdentifier);
        QTest::qWait(50);
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"notifications/read"_s)).size(), 0);
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"notifications"_s)).size(), 0);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestDeviceNotifications)
#include "tst_DeviceNotifications.moc"
