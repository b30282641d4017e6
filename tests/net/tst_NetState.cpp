/*
 * Checks which request paths count as calendar writes or as touching Google, and how
 * GoogleActivity and ServerReach change state over time. Both are shared instances that init
 * resets before each test, while saved settings and the manual clock carry over. Tests therefore
 * compare times with m_clock.now() and clear stored entries that would disturb them. ServerReach
 * needs use() to name a server and key before it can load or save a last answer; answered(),
 * unreachable() and google() then change the state held for that account.
 */
#include "TestMain.h"
#include "base/Clock.h"
#include "net/AdminAPI.h"
#include "net/GoogleActivity.h"

#include "net/ServerReach.h"
#include "shared/AppProfile.h"
#include <QTimeZone>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestNetState : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    // Moves only when a test calls advance, which lets the 600 ms settle delay be tested to the
    // millisecond.
    ManualClock m_clock { QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC) };

    const QUrl m_one { u"http://localhost:3000"_s };
    const QUrl m_two { u"https://two.example"_s };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The variables have to be set before AppProfile is reset, so that settings are kept under
        // the temporary directory and not in the user's own folders.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Clock::install(&m_clock);
    }

    // m_clock is a member of this object, so the installed pointer must be cleared before the
    // object goes away.
    void cleanupTestCase() { Clock::install(nullptr); }

    void init()
    {
        ServerReach::resetForTesting();
        GoogleActivity::resetForTesting();
    }

    // Calendar writes: the first non-empty segment whole, or "google/calendars…".
    void writesCalendars_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("writes");
        QTest::newRow("calendar-events") << "calendar-events" << true;
        QTest::newRow("calendar-events/repeat") << "calendar-events/repeat" << true;
        QTest::newRow("calendar-events/detail") << "calendar-events/detail" << true;
        // A plain prefix test would take this for calendar-events.
        QTest::newRow("segment must match whole") << "calendar-eventsx/a" << false;
        QTest::newRow("leading slash") << "/polls" << true;
        // Empty segments are skipped, so this path reads as bookings, b1 and matches on the first
        // of them.
        QTest::newRow("doubled slashes") << "//bookings//b1" << true;
        QTest::newRow("structures page") << "structures/s1/pages/p1" << true;
        for (const char* first : { "resources", "workspaces", "zoom" })
            QTest::newRow(first) << QString::fromLatin1(first) << true;
        // Under google the second segment decides: calendars counts, settings does not. The bare
        // "calendars" below is no write either, although touchesGoogle accepts it in admin.
        QTest::newRow("google/calendars") << "google/calendars" << true;
        QTest::newRow("google/calendars/x/y") << "google/calendars/x/y" << true;
        QTest::newRow("google/settings") << "google/settings" << false;
        QTest::newRow("calendars") << "calendars" << false;
        QTest::newRow("overview") << "overview" << false;
        QTest::newRow("cache/invalidate") << "cache/invalidate" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slashes only") << "//" << false;
    }

    void writesCalendars()
    {
        QFETCH(QString, path);
        QFETCH(bool, writes);
        QCOMPARE(AdminAPI::writesCalendars(path), writes);
    }

    // Google-touching requests: the whole public space, fragments in admin.
    void touchesGoogle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("touches");
        // The same path can go either way: "overview" touches Google in the public space but not
        // in admin.
        QTest::newRow("public overview") << "overview" << false << true;
        QTest::newRow("public script") << "workbench.js" << false << true;
        QTest::newRow("calendar-events") << "calendar-events" << true << true;
        QTest::newRow("week-events") << "week-events" << true << true;
        QTest::newRow("listings") << "structures/s1/listings" << true << true;
        QTest::newRow("slots") << "structures/s1/pages/p/slots" << true << true;
        QTest::newRow("google/settings") << "google/settings" << true << true;
        QTest::newRow("calendars") << "calendars" << true << true;
        QTest::newRow("cache/invalidate") << "cache/invalidate" << true << true;
        // Matching part of the path is not enough: structures/workbench counts, while structures
        // alone and structures/workbench.js do not.
        QTest::newRow("structures/workbench") << "structures/workbench" << true << true;
        QTest::newRow("structures") << "structures" << true << false;
        QTest::newRow("overview") << "overview" << true << false;
        QTest::newRow("polls") << "polls" << true << false;
        QTest::newRow("google/health") << "google/health" << true << false;
        QTest::newRow("script") << "structures/workbench.js" << true << false;
    }

    void touchesGoogle()
    {
        QFETCH(QString, path);
        QFETCH(bool, admin);
        QFETCH(bool, touches);
        QCOMPARE(AdminAPI::touchesGoogle(path, admin), touches);
    }

    // Overlapping requests keep the indicator on until 600 ms after the last end.
    void activityOverlaps()
    {
        GoogleActivity& activity = GoogleActivity::shared();
        QSignalSpy activeSpy(&activity, &GoogleActivity::activeChanged);
        activity.begin();
        // The count is now 2, so the first end only brings it down to 1 and must not start the
        // delay. If it did, the 1000 ms that follow would switch the indicator off during the
        // second request.
        activity.begin();
        QVERIFY(activity.active());
        activity.end();
        m_clock.advance(1000ms);
        QVERIFY(activity.active());
        QCOMPARE(activity.count(), 1);
        activity.end();
        m_clock.advance(599ms);
        QVERIFY(activity.active());
        m_clock.advance(1ms);
        QVERIFY(!activity.active());
        // One signal for on and one for off; the second begin and the first end must stay silent.
        QCOMPARE(activeSpy.count(), 2);
    }

    // A begin inside the settle delay keeps the indicator on without a gap.
    void activityBeginDuringSettle()
    {
        GoogleActivity& activity = GoogleActivity::shared();
        QSignalSpy activeSpy(&activity, &GoogleActivity::activeChanged);
        activity.begin();
        activity.end();
        m_clock.advance(300ms);
        // At 300 ms the delay started by end is still running, and this begin has to cancel it.
        // Otherwise it would run out 300 ms into the next advance and switch the indicator off
        // with a request still open.
        activity.begin();
        m_clock.advance(2000ms);
        QVERIFY(activity.active());
        QCOMPARE(activeSpy.count(), 1);
        activity.end();
        m_clock.advance(600ms);
        QVERIFY(!activity.active());
    }

    // An extra end keeps the count at 0 and still starts the settle delay.
    void activityExtraEnd()
    {
        GoogleActivity& activity = GoogleActivity::shared();
        // If the count went to -1 here, the next begin would bring it only to 0 and its request
        // would go unnoticed.
        activity.end();
        QCOMPARE(activity.count(), 0);
        QCOMPARE(m_clock.pending(), 1);
        m_clock.advance(600ms);
        QVERIFY(!activity.active());
    }

    // Pointing at the same server again changes nothing.
    void useSameOriginKeepsState()
    {
        ServerReach& reach = ServerReach::shared();
        reach.use(m_one, u"k1"_s);
        reach.unreachable();
        reach.google(GoogleLapse { u"lapse"_s, std::nullopt });
        // The spy starts after unreachable, so it counts only what the second use emits. The URL
        // is built anew there to show that an equal value is enough.
        QSignalSpy offlineSpy(&reach, &ServerReach::offlineChanged);
        reach.use(QUrl(u"http://localhost:3000"_s), u"k1"_s);
        QVERIFY(reach.offline());
        QVERIFY(reach.googleLapse());
        QCOMPARE(offlineSpy.count(), 0);
    }

    // Another server: online, in step, and its own last answer time.
    void useOtherOriginResets_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("restored");
        QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 4, 1), QTime(9, 0), QTimeZone::utc())) << true;
        // Text is not taken as a time, even in a readable form, so nothing is restored. The entry
        // still moves to the account's key, as the last check of the test requires.
        QTest::newRow("text") << QVariant(u"2024-04-01T09:00:00Z"_s) << false;
        QTest::newRow("missing") << QVariant() << false;
    }

    void useOtherOriginResets()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, restored);
        // Kept per server before accounts: the account signed in takes it.
        const QString key = u"syncedAt.https://two.example"_s;
        // The defaults outlive each row, and the "date" row leaves its value under the account's
        // key. Without this removal a later row could restore that time instead of its own.
        AppProfile::defaults().remove(SavedState::key(SavedState::Setting::SyncedAt, Account::of(m_two, u"k1"_s)));
        if (stored.isValid())
            AppProfile::defaults().set(key, stored);
        else
            AppProfile::defaults().remove(key);

        ServerReach& reach = ServerReach::shared();
        // Gives the first server an answer, an outage and a lapse, so that there is state to lose
        // when m_two comes into use.
        reach.use(m_one, u"k1"_s);
        reach.answered();
        reach.unreachable();
        reach.google(GoogleLapse { u"lapse"_s, std::nullopt });
        reach.use(m_two, u"k1"_s);
        QVERIFY(!reach.offline());
        QVERIFY(!reach.googleLapse());
        QCOMPARE(reach.syncedAt().has_value(), restored);
        if (restored)
            QCOMPARE(*reach.syncedAt(), stored.toDateTime());
        QVERIFY(!AppProfile::defaults().contains(key));
        // The new key exists exactly when there was an old value: use() alone must not write a
        // time.
        QCOMPARE(
            AppProfile::defaults().contains(ServerReach::syncedAtKey(Account::of(m_two, u"k1"_s))), stored.isValid());
    }

    // Another key on the same server is perhaps another account: it shows
    // its own last answer, never the last one's, and each answer is kept as
    // the account's it is when it comes, the user's once the server named
    // them.
    void anotherAccountHasItsOwnLastAnswer()
    {
        ServerReach& reach = ServerReach::shared();
        reach.use(m_one, u"k1"_s);
        reach.answered();
        const QDateTime first = m_clock.now();
        reach.unreachable();
        reach.use(m_one, u"k2"_s);
        QVERIFY(!reach.syncedAt());
        QVERIFY(!reach.offline());

        // Sets the second answer apart from the first by 5 seconds; otherwise the final check
        // could not tell whose time was loaded.
        m_clock.advance(5000ms);
        // The user is named only after use() was called with k2, so the storage key has to be
        // worked out when the answer arrives. The time must land under "u:8", with nothing under
        // the identity made from the key.
        Account::remember(m_one, u"k2"_s, 8, AppProfile::defaults());
        reach.answered();
        QCOMPARE(AppProfile::defaults().date(ServerReach::syncedAtKey(Account { m_one, u"u:8"_s })),
            std::optional(m_clock.now()));
        QVERIFY(!AppProfile::defaults().contains(
            ServerReach::syncedAtKey(Account { m_one, Account::keyIdentity(u"k2"_s) })));

        reach.use(m_one, u"k1"_s);
        QCOMPARE(reach.syncedAt(), std::optional(first));
    }

    // The reach and the Google lapse are the account's: another account of
    // the same server starts reachable and in step, so the last one's lapse
    // holds none of its writes; the same user signed in with another key
    // keeps them, as does the same key signed in again.
    void reachIsTheAccounts_data()
    {
        QTest::addColumn<QString>("next"); // the key signed in next
        QTest::addColumn<int>("firstUser"); // whose k1 is, 0: not named
        QTest::addColumn<int>("nextUser"); // whose k2 is, 0: not named
        QTest::addColumn<bool>("kept");
        QTest::newRow("another account") << u"k2"_s << 0 << 0 << false;
        QTest::newRow("another user") << u"k2"_s << 7 << 8 << false;
        // Two keys that resolve to user 7 are one account, so the outage and the lapse stay. With
        // 7 and 8, or with two unnamed keys, they are separate accounts and both are dropped.
        QTest::newRow("the same user with another key") << u"k2"_s << 7 << 7 << true;
        QTest::newRow("the same key again") << u"k1"_s << 0 << 0 << true;
    }
    void reachIsTheAccounts()
    {
        QFETCH(QString, next);
        QFETCH(int, firstUser);
        QFETCH(int, nextUser);
        QFETCH(bool, kept);
        // anotherAccountHasItsOwnLastAnswer leaves k2 remembered as user 8, which would contradict
        // the rows where 0 says that the key is not named.
        Account::forget(m_one, u"k1"_s, AppProfile::defaults());
        Account::forget(m_one, u"k2"_s, AppProfile::defaults());
        if (firstUser)
            Account::remember(m_one, u"k1"_s, firstUser, AppProfile::defaults());
        if (nextUser)
            Account::remember(m_one, u"k2"_s, nextUser, AppProfile::defaults());
        ServerReach& reach = ServerReach::shared();
        reach.use(m_one, u"k1"_s);
        reach.unreachable();
        reach.google(GoogleLapse { u"lapse"_s, std::nullopt });
        reach.use(m_one, next);
        QCOMPARE(reach.offline(), kept);
        QCOMPARE(reach.googleLapse().has_value(), kept);
        // The origin is the same in every row, so it cannot be what decides whether the state is
        // kept.
        QCOMPARE(reach.origin(), std::optional(m_one.toString()));
        Account::forget(m_one, u"k1"_s, AppProfile::defaults());
        Account::forget(m_one, u"k2"_s, AppProfile::defaults());
    }

    // Without a server, an answer is noted but not remembered.
    void answeredWithoutOrigin()
    {
        ServerReach& reach = ServerReach::shared();
        // init has left no server in use. Comparing the whole key list shows that answered() adds
        // no entry under any name.
        const QStringList before = AppProfile::defaults().keys();
        reach.unreachable();
        reach.answered();
        QVERIFY(!reach.offline());
        QCOMPARE(reach.syncedAt(), std::optional<QDateTime>(m_clock.now()));
        QCOMPARE(AppProfile::defaults().keys(), before);
    }

    // The last answer survives a relaunch; being unreachable keeps it.
    void syncedAtSurvivesRelaunch()
    {
        // shared() is called anew on each line, so no reference is held across the reset that
        // plays the relaunch.
        ServerReach::shared().use(m_one, u"k1"_s);
        ServerReach::shared().answered();
        const QDateTime answeredAt = m_clock.now();
        m_clock.advance(5000ms);
        ServerReach::shared().unreachable();
        QCOMPARE(ServerReach::shared().syncedAt(), std::optional<QDateTime>(answeredAt));

        ServerReach::resetForTesting();
        // A saved time is not loaded until use() says whose it is.
        QVERIFY(!ServerReach::shared().syncedAt());
        ServerReach::shared().use(m_one, u"k1"_s);
        QCOMPARE(ServerReach::shared().syncedAt(), std::optional<QDateTime>(answeredAt));
    }

    // Every assignment notifies, also of an equal value.
    void answeredAlwaysNotifies()
    {
        ServerReach& reach = ServerReach::shared();
        QSignalSpy offlineSpy(&reach, &ServerReach::offlineChanged);
        // Both calls leave offline at false and still signal, so a listener also hears of an
        // answer that changes only the time.
        reach.answered();
        reach.answered();
        QCOMPARE(offlineSpy.count(), 2);
    }

    // A lapse replaces another only when it differs.
    void googleLapse()
    {
        ServerReach& reach = ServerReach::shared();
        QSignalSpy spy(&reach, &ServerReach::googleLapseChanged);
        // Nothing over nothing is no change, and the two equal lapses below count once. The since
        // time is part of the comparison: adding it to the same message gives the second signal,
        // and clearing the lapse gives the third.
        reach.google(std::nullopt);
        QCOMPARE(spy.count(), 0);
        reach.google(GoogleLapse { u"m"_s, std::nullopt });
        reach.google(GoogleLapse { u"m"_s, std::nullopt });
        QCOMPARE(spy.count(), 1);
        const QDateTime since(QDate(2024, 5, 1), QTime(7, 0), QTimeZone::utc());
        reach.google(GoogleLapse { u"m"_s, since });
        QCOMPARE(spy.count(), 2);
        QCOMPARE(reach.googleLapse()->since, std::optional<QDateTime>(since));
        reach.google(std::nullopt);
        QCOMPARE(spy.count(), 3);
        QVERIFY(!reach.googleLapse());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNetState)
#include "tst_NetState.moc"
