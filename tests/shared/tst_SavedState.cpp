#include "TestMain.h"
#include "base/Defaults.h"
#include "shared/SavedState.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QUrl kServer(u"https://cal.example"_s);

} // namespace

Q_DECLARE_METATYPE(SavedState::Setting)

/// Whose the saved things are, and the names they are kept under.
class TestSavedState : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Defaults> m_defaults;
    int m_run = 0;

private Q_SLOTS:
    void init()
    {
        m_defaults = std::make_unique<Defaults>(Defaults::atPath(m_dir.filePath(u"run%1.conf"_s.arg(++m_run))));
    }

    // A key's identity: 16 hex digits of its digest, the same for the same
    // key, and nothing of the key itself.
    void keyIdentity()
    {
        const QString identity = Account::keyIdentity(u"secret-key"_s);
        QCOMPARE(identity.size(), 18);
        QVERIFY(identity.startsWith(u"k:"_s));
        QVERIFY(!identity.contains(u"secret"_s));
        QCOMPARE(Account::keyIdentity(u"secret-key"_s), identity);
        QVERIFY(Account::keyIdentity(u"other-key"_s) != identity);
    }

    // Until the server names the key's user, the key's identity is the
    // account; once it has, every key it named for that user gives one
    // account, and another user's key another; on another server, the key
    // is nobody's yet.
    void accountOfAKey()
    {
        const Account byKey = Account::of(kServer, u"k1"_s, *m_defaults);
        QCOMPARE(byKey, (Account { kServer, Account::keyIdentity(u"k1"_s) }));
        QVERIFY(byKey.byKey());

        QCOMPARE(Account::remember(kServer, u"k1"_s, 7, *m_defaults), (Account { kServer, u"u:7"_s }));
        Account::remember(kServer, u"k2"_s, 7, *m_defaults);
        Account::remember(kServer, u"k3"_s, 8, *m_defaults);
        QCOMPARE(Account::of(kServer, u"k1"_s, *m_defaults).id, u"u:7"_s);
        QVERIFY(!Account::of(kServer, u"k1"_s, *m_defaults).byKey());
        QCOMPARE(Account::of(kServer, u"k2"_s, *m_defaults), Account::of(kServer, u"k1"_s, *m_defaults));
        QCOMPARE(Account::of(kServer, u"k3"_s, *m_defaults).id, u"u:8"_s);
        const QUrl other(u"https://other.example"_s);
        QCOMPARE(Account::of(other, u"k1"_s, *m_defaults).id, Account::keyIdentity(u"k1"_s));
        // The settings hold no key.
        for (const QString& setting : m_defaults->keys())
            QVERIFY2(
                !setting.contains(u"k1"_s) && !m_defaults->string(setting)->contains(u"k1"_s), qPrintable(setting));
    }

    // A value kept before accounts (per server, or once for the profile) is
    // the first account's to claim it; another account of the server, or
    // the same account on another server, starts without.
    void formerValueClaimedOnce_data()
    {
        QTest::addColumn<SavedState::Setting>("setting");
        QTest::addColumn<QString>("former");
        QTest::newRow("year read, per server")
            << SavedState::Setting::YearReadAt << u"yearReadAt.https://cal.example"_s;
        QTest::newRow("notifications, per server")
            << SavedState::Setting::NotifiedUpTo << u"notifiedUpTo.https://cal.example"_s;
        QTest::newRow("active calendar, per profile") << SavedState::Setting::ActiveCalendar << u"activeCalendar"_s;
        QTest::newRow("import calendar, per profile") << SavedState::Setting::ImportCalendar << u"importCalendar"_s;
        QTest::newRow("last structure, per profile") << SavedState::Setting::LastStructure << u"lastStructure"_s;
        QTest::newRow("last picked structure, per profile")
            << SavedState::Setting::LastPickedStructure << u"lastPickedStructure"_s;
        QTest::newRow("last answer, per server") << SavedState::Setting::SyncedAt << u"syncedAt.https://cal.example"_s;
        QTest::newRow("last booked page, per profile") << SavedState::Setting::LastBookedPage << u"lastBookedPage"_s;
        QTest::newRow("kept times, per profile") << SavedState::Setting::KeptTimes << u"keptTimes"_s;
        QTest::newRow("slots pick, per profile") << SavedState::Setting::RangeSlotsPick << u"rangeSlotsPick"_s;
        QTest::newRow("shown bookings, per profile") << SavedState::Setting::ShownBookings << u"shownBookings"_s;
    }
    void formerValueClaimedOnce()
    {
        QFETCH(SavedState::Setting, setting);
        QFETCH(QString, former);
        QCOMPARE(SavedState::formerKey(setting, kServer), former);
        const Account ada { kServer, u"u:7"_s };
        const Account bo { kServer, u"u:8"_s };
        m_defaults->set(former, u"kept before"_s);

        const QString adas = SavedState::claim(setting, ada, *m_defaults);
        QCOMPARE(adas, SavedState::key(setting, ada));
        QCOMPARE(m_defaults->string(adas), std::optional(u"kept before"_s));
        QVERIFY(!m_defaults->contains(former));
        QVERIFY(!m_defaults->contains(SavedState::claim(setting, bo, *m_defaults)));
        // A value of before that comes back later (an older version ran)
        // does not replace the account's own.
        m_defaults->set(former, u"older"_s);
        m_defaults->set(adas, u"own"_s);
        QCOMPARE(m_defaults->string(SavedState::claim(setting, ada, *m_defaults)), std::optional(u"own"_s));
    }

    // When the server names a key's user, the key's values become the
    // user's, replacing theirs; values of others stay.
    void moveToTheUser()
    {
        const Account byKey { kServer, Account::keyIdentity(u"k1"_s) };
        const Account ada { kServer, u"u:7"_s };
        const Account bo { kServer, u"u:8"_s };
        m_defaults->set(SavedState::key(SavedState::Setting::ActiveCalendar, byKey), u"work"_s);
        m_defaults->set(SavedState::key(SavedState::Setting::ActiveCalendar, ada), u"home"_s);
        m_defaults->set(SavedState::key(SavedState::Setting::LastStructure, ada), u"s1"_s);
        m_defaults->set(SavedState::key(SavedState::Setting::LastStructure, bo), u"s2"_s);
        SavedState::move(byKey, ada, *m_defaults);
        QCOMPARE(
            m_defaults->string(SavedState::key(SavedState::Setting::ActiveCalendar, ada)), std::optional(u"work"_s));
        QVERIFY(!m_defaults->contains(SavedState::key(SavedState::Setting::ActiveCalendar, byKey)));
        QCOMPARE(m_defaults->string(SavedState::key(SavedState::Setting::LastStructure, ada)), std::optional(u"s1"_s));
        QCOMPARE(m_defaults->string(SavedState::key(SavedState::Setting::LastStructure, bo)), std::optional(u"s2"_s));
    }

    // A forgotten key's user is forgotten with it, and only its own: the
    // other keys named on that server, and the same key on another server,
    // stay; a later key of the same user gives the same account again.
    void forgottenKey()
    {
        const QUrl other(u"https://other.example"_s);
        Account::remember(kServer, u"k1"_s, 7, *m_defaults);
        Account::remember(kServer, u"k2"_s, 8, *m_defaults);
        Account::remember(other, u"k1"_s, 9, *m_defaults);
        const QStringList before = m_defaults->keys();
        Account::forget(kServer, u"k1"_s, *m_defaults);
        QCOMPARE(m_defaults->keys().size(), before.size() - 1);
        QCOMPARE(Account::of(kServer, u"k1"_s, *m_defaults).id, Account::keyIdentity(u"k1"_s));
        QCOMPARE(Account::of(kServer, u"k2"_s, *m_defaults).id, u"u:8"_s);
        QCOMPARE(Account::of(other, u"k1"_s, *m_defaults).id, u"u:9"_s);
        Account::forget(kServer, u"never-named"_s, *m_defaults);
        QCOMPARE(m_defaults->keys().size(), before.size() - 1);
        QCOMPARE(Account::remember(kServer, u"k3"_s, 7, *m_defaults), (Account { kServer, u"u:7"_s }));
    }

    // The names on disk: the server's part, then the account's; the names
    // the account's outbox had before, its own under the server's former
    // name first.
    void fileNames()
    {
        const Account ada { QUrl(u"http://127.0.0.1:8080"_s), u"u:7"_s };
        const QString byKey = SavedState::accountName(Account::keyIdentity(u"k1"_s));
        QCOMPARE(SavedState::outboxName(ada), u"outbox-127.0.0.1+http+8080@u-7.json"_s);
        QCOMPARE(SavedState::serverOutboxName(ada.origin), u"outbox-127.0.0.1-http-8080.json"_s);
        QCOMPARE(SavedState::formerOutboxNames(ada, u"k1"_s),
            (QStringList { u"outbox-127.0.0.1-http-8080@u-7.json"_s, u"outbox-127.0.0.1-http-8080.json"_s,
                u"outbox-127.0.0.1-http-8080@"_s + byKey + u".json"_s,
                u"outbox-127.0.0.1+http+8080@"_s + byKey + u".json"_s }));
        QCOMPARE(SavedState::formerOutboxNames(Account { ada.origin, Account::keyIdentity(u"k1"_s) }, u"k1"_s),
            (QStringList {
                u"outbox-127.0.0.1-http-8080@"_s + byKey + u".json"_s, u"outbox-127.0.0.1-http-8080.json"_s }));
        QCOMPARE(SavedState::cachePrefix(u"u:7"_s), u"@u-7@"_s);
        QVERIFY(SavedState::namesAnAccount(u"@u-7@overview__e3b0c44298fc1c149afb.json"_s));
        QVERIFY(!SavedState::namesAnAccount(u"overview__e3b0c44298fc1c149afb.json"_s));
    }

    // Servers whose former names were one ("-<scheme>-<port>" after a host
    // that may itself end so) get names of their own, each unlike every
    // former name; a long host's name is cut and told apart by its digest.
    void serversApart_data()
    {
        QTest::addColumn<QUrl>("one");
        QTest::addColumn<QUrl>("other");
        QTest::addColumn<bool>("formerShared");
        const QString label63 = QString(63, u'a');
        const QString longHost = label63 + u'.' + label63 + u'.' + label63 + u'.' + QString(57, u'b');
        QString otherLong = longHost;
        otherLong.back() = u'c';
        QTest::newRow("http on a port, https on a host ending so")
            << QUrl(u"http://localhost:8080"_s) << QUrl(u"https://localhost-http-8080"_s) << true;
        QTest::newRow("https on a port, https on a host ending so")
            << QUrl(u"https://cal.example:8443"_s) << QUrl(u"https://cal.example-https-8443"_s) << true;
        QTest::newRow("the default port named or not")
            << QUrl(u"http://localhost"_s) << QUrl(u"https://localhost-http-80"_s) << true;
        QTest::newRow("a host as another's address") << QUrl(u"http://a-http-1:2"_s) << QUrl(u"http://a:1"_s) << false;
        QTest::newRow("two long hosts, one letter apart")
            << QUrl(u"https://"_s + longHost) << QUrl(u"https://"_s + otherLong) << false;
    }
    void serversApart()
    {
        QFETCH(QUrl, one);
        QFETCH(QUrl, other);
        QFETCH(bool, formerShared);
        QVERIFY(one.isValid() && other.isValid());
        QCOMPARE(SavedState::formerServerName(one) == SavedState::formerServerName(other), formerShared);
        QVERIFY(SavedState::serverName(one) != SavedState::serverName(other));
        const QList<QUrl> both { one, other };
        for (const QUrl& origin : both) {
            const QString name = SavedState::serverName(origin);
            QVERIFY(name.size() <= 128);
            QVERIFY(name != SavedState::formerServerName(one) && name != SavedState::formerServerName(other));
            // The longest account's outbox, its writer's temporary file and
            // a copy set aside stay within a file name's 255 bytes.
            const QString outbox = SavedState::outboxName(Account { origin, u"u:-9223372036854775807"_s });
            QVERIFY2(outbox.toUtf8().size() + 40 <= 255, qPrintable(outbox));
        }
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSavedState)
#include "tst_SavedState.moc"
