#include "TestMain.h"
#include "net/OfflineCache.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestOfflineCache : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    const QString kAda = u"u:7"_s;
    const QString kBo = u"u:8"_s;

    // The file's mode bits, as ls shows them (-1 for none).
    static int modeOf(const QString& path)
    {
        struct stat info { };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return -1;
        return int(info.st_mode & 07777);
    }

    static QList<QByteArray> sorted(QList<QByteArray> list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }

    void init()
    {
        OfflineCache::resetForTesting();
        QDir(AppProfile::supportFolder()).removeRecursively();
        QDir(AppProfile::cacheFolder()).removeRecursively();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The file of an answer: path with "~", "__", 20 hex digits of the
    // SHA-256 of the sorted, unescaped query.
    void fileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<OfflineCache::Query>("query");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty query") << "week-events" << OfflineCache::Query {}
                                     << "week-events__e3b0c44298fc1c149afb.json";
        QTest::newRow("nested path") << "structures/abc/listings" << OfflineCache::Query {}
                                     << "structures~abc~listings__e3b0c44298fc1c149afb.json";
    }

    void fileName()
    {
        QFETCH(QString, path);
        QFETCH(OfflineCache::Query, query);
        QFETCH(QString, name);
        QCOMPARE(OfflineCache::fileName(path, query), name);
    }

    // Queries that give the same text share a file.
    void queryText()
    {
        const OfflineCache::Query ab { { u"to"_s, u"b"_s }, { u"from"_s, u"a"_s } };
        QCOMPARE(OfflineCache::queryText(ab), u"from=a&to=b"_s);
        QCOMPARE(OfflineCache::fileName(u"e"_s, ab),
            OfflineCache::fileName(u"e"_s, { { u"from"_s, u"a"_s }, { u"to"_s, u"b"_s } }));
        QCOMPARE(OfflineCache::fileName(u"e"_s, { { u"a"_s, u"1"_s }, { u"b"_s, u"2"_s } }),
            OfflineCache::fileName(u"e"_s, { { u"a"_s, u"1&b=2"_s } }));
        QVERIFY(OfflineCache::fileName(u"e"_s, ab) != OfflineCache::fileName(u"e"_s, {}));
        // Code-point order: a character beyond the BMP sorts after U+FFFD.
        QCOMPARE(OfflineCache::queryText({ { u"\U0001F600"_s, u"1"_s }, { u"\uFFFD"_s, u"2"_s } }),
            u"\uFFFD=2&\U0001F600=1"_s);
    }

    // One folder per server: "cache-<host>+<scheme>+<port>"; another scheme
    // or port never shares it, nor a host that ends as another's name did.
    void folderName_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("former");
        QTest::newRow("https") << "https://cal.example.com"
                               << "cache-cal.example.com+https+443"
                               << "cache-cal.example.com";
        QTest::newRow("https 443") << "https://cal.example.com:443"
                                   << "cache-cal.example.com+https+443"
                                   << "cache-cal.example.com";
        QTest::newRow("https port") << "https://cal.example.com:8443"
                                    << "cache-cal.example.com+https+8443"
                                    << "cache-cal.example.com-https-8443";
        QTest::newRow("http 3000") << "http://localhost:3000"
                                   << "cache-localhost+http+3000"
                                   << "cache-localhost-http-3000";
        QTest::newRow("look-alike of http 3000") << "https://localhost-http-3000"
                                                 << "cache-localhost-http-3000+https+443"
                                                 << "cache-localhost-http-3000";
        QTest::newRow("http default") << "http://localhost"
                                      << "cache-localhost+http+80"
                                      << "cache-localhost-http-80";
        QTest::newRow("idn") << "https://bücher.example"
                             << "cache-xn--bcher-kva.example+https+443"
                             << "cache-xn--bcher-kva.example";
        QTest::newRow("ipv6") << "http://[::1]:3000"
                              << "cache-%3A%3A1+http+3000"
                              << "cache-::1-http-3000";
        QTest::newRow("no host") << "file:///a/b"
                                 << "cache-+file%3A%2F%2F%2Fa%2Fb"
                                 << "cache-file:___a_b";
    }

    void folderName()
    {
        QFETCH(QString, origin);
        QFETCH(QString, folder);
        QFETCH(QString, former);
        QCOMPARE(OfflineCache::folderName(QUrl(origin)), folder);
        QCOMPARE(OfflineCache::formerFolderName(QUrl(origin)), former);
    }

    // One instance per origin text, its folder in the profile's cache folder
    // (XDG_CACHE_HOME), not among the data that can't be made again.
    void instances()
    {
        OfflineCache& a = OfflineCache::of(QUrl(u"http://localhost:3000"_s));
        QCOMPARE(&OfflineCache::of(QUrl(u"http://localhost:3000"_s)), &a);
        QVERIFY(&OfflineCache::of(QUrl(u"http://localhost:4000"_s)) != &a);
        QCOMPARE(a.dir(), AppProfile::cacheFolder() + u"/cache-localhost+http+3000"_s);
        QCOMPARE(AppProfile::cacheFolder(), m_home.filePath(u"cache/Tolva"_s));
        QVERIFY(QFileInfo(a.dir()).isDir());
        QVERIFY(!QFileInfo::exists(AppProfile::supportFolder() + u"/cache-localhost+http+3000"_s));
    }

    // A copy kept by an earlier build, under the server's former name in the
    // support folder or in the cache folder, is read on from the cache
    // folder under its name: moved once, whole, and the old folder is gone; a
    // later start finds nothing to move. Answers kept in the new place
    // already win.
    void earlierCopyMovesOnce_data()
    {
        QTest::addColumn<bool>("newerThere");
        QTest::addColumn<bool>("inSupport");
        QTest::newRow("only the earlier copy") << false << true;
        QTest::newRow("answers in both places") << true << true;
        QTest::newRow("former name in the cache folder") << false << false;
        QTest::newRow("former name, answers in both places") << true << false;
    }

    void earlierCopyMovesOnce()
    {
        QFETCH(bool, newerThere);
        QFETCH(bool, inSupport);
        const QUrl origin(inSupport ? u"https://moved.example"_s : u"https://cached.example"_s);
        const QString earlier = (inSupport ? AppProfile::supportFolder() : AppProfile::cacheFolder()) + u'/'
            + OfflineCache::formerFolderName(origin);
        const QString overview = OfflineCache::fileName(u"overview"_s, {});
        const QString week = OfflineCache::fileName(u"week-events"_s, { { u"from"_s, u"1"_s } });
        write(earlier + u'/' + overview, "earlier overview");
        write(earlier + u'/' + week, "earlier week");
        const QString later = AppProfile::cacheFolder() + u'/' + OfflineCache::folderName(origin);
        if (newerThere)
            write(later + u'/' + overview, "newer overview");
        // The outbox beside it stays where it is.
        write(AppProfile::supportFolder() + u"/outbox-moved.example.json"_s, "[]");

        OfflineCache& cache = OfflineCache::of(origin);
        QCOMPARE(cache.dir(), later);
        // Answers of before accounts, moved, are the first account's.
        cache.claimUnnamed(kAda);
        QCOMPARE(cache.kept(kAda, u"overview"_s, {}),
            std::optional<QByteArray>(newerThere ? "newer overview" : "earlier overview"));
        QCOMPARE(
            cache.kept(kAda, u"week-events"_s, { { u"from"_s, u"1"_s } }), std::optional<QByteArray>("earlier week"));
        QCOMPARE(cache.all(kAda, u"week-events"_s), QList<QByteArray> { "earlier week" });
        QVERIFY(!QFileInfo::exists(earlier));
        QVERIFY(QFileInfo::exists(AppProfile::supportFolder() + u"/outbox-moved.example.json"_s));

        // The next start: nothing in the old place, the copy stays.
        OfflineCache::resetForTesting();
        QCOMPARE(OfflineCache::of(origin).kept(kAda, u"week-events"_s, { { u"from"_s, u"1"_s } }),
            std::optional<QByteArray>("earlier week"));
        QVERIFY(!QFileInfo::exists(earlier));
    }

    // A former name another server may have had too (one that ends as
    // "-<scheme>-<port>", which a host may do, or holds a '+') is left where
    // it is, in either place: the copy is the server's to fill again.
    void ambiguousFormerNameLeft_data()
    {
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<bool>("inSupport");
        QTest::newRow("http on a port") << QUrl(u"http://localhost:8080"_s) << false;
        QTest::newRow("http on a port, support folder") << QUrl(u"http://localhost:8080"_s) << true;
        QTest::newRow("a host ending as such a name") << QUrl(u"https://localhost-http-8080"_s) << false;
        QTest::newRow("https on a port") << QUrl(u"https://cal.example:8443"_s) << true;
        QTest::newRow("a '+' in the name") << QUrl(u"file:///a+b"_s) << false;
    }
    void ambiguousFormerNameLeft()
    {
        QFETCH(QUrl, origin);
        QFETCH(bool, inSupport);
        const QString earlier = (inSupport ? AppProfile::supportFolder() : AppProfile::cacheFolder()) + u'/'
            + OfflineCache::formerFolderName(origin);
        const QString overview = OfflineCache::fileName(u"overview"_s, {});
        write(earlier + u'/' + overview, "whose?");
        OfflineCache& cache = OfflineCache::of(origin);
        cache.claimUnnamed(kAda);
        QVERIFY(!cache.kept(kAda, u"overview"_s, {}));
        QVERIFY(QFileInfo::exists(earlier + u'/' + overview));
    }

    // A file that can't be moved keeps the earlier folder, and the file in
    // it; a link in the old place is not followed.
    void earlierCopyKeptWhenAFileStays()
    {
        const QString earlier = m_home.filePath(u"earlier"_s);
        const QString later = m_home.filePath(u"later"_s);
        write(earlier + u"/a.json"_s, "a");
        // The new place can't take files: a file stands there.
        write(later, "in the way");
        QVERIFY(!OfflineCache::moveEarlierCopy(earlier, later));
        QVERIFY(QFileInfo::exists(earlier + u"/a.json"_s));
        QVERIFY(QFileInfo(later).isFile());

        QFile::remove(later);
        write(later + u"/b.json"_s, "b");
        QDir(earlier).removeRecursively();
        QVERIFY(QFile::link(later, earlier));
        const QString elsewhere = m_home.filePath(u"elsewhere"_s);
        QVERIFY(OfflineCache::moveEarlierCopy(earlier, elsewhere));
        QVERIFY(QFileInfo::exists(later + u"/b.json"_s));
        QVERIFY(QFileInfo(earlier).isSymLink());
        QVERIFY(!QFileInfo::exists(elsewhere));
    }

    // Kept answers read back byte for byte, per query.
    void keepAndRead()
    {
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://a.example"_s));
        QVERIFY(!cache.kept(kAda, u"week-events"_s, {}));
        cache.keep(kAda, u"week-events"_s, { { u"from"_s, u"1"_s } }, "one");
        cache.keep(kAda, u"week-events"_s, { { u"from"_s, u"2"_s } }, "two");
        cache.keep(kAda, u"week-events"_s, { { u"from"_s, u"2"_s } }, "two again");
        cache.keep(kAda, u"calendars"_s, {}, QByteArray());
        cache.keep(kAda, u"week-events-old"_s, {}, "other path");
        cache.waitForWrites();
        QCOMPARE(cache.kept(kAda, u"week-events"_s, { { u"from"_s, u"1"_s } }), std::optional<QByteArray>("one"));
        QCOMPARE(cache.kept(kAda, u"week-events"_s, { { u"from"_s, u"2"_s } }), std::optional<QByteArray>("two again"));
        QCOMPARE(cache.kept(kAda, u"calendars"_s, {}), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(sorted(cache.all(kAda, u"week-events"_s)), (QList<QByteArray> { "one", "two again" }));
        QVERIFY(cache.all(kAda, u"polls"_s).isEmpty());
        // The account's prefix, then the answer's name.
        QVERIFY(QFileInfo::exists(cache.dir() + u"/@u-7@"_s + OfflineCache::fileName(u"calendars"_s, {})));
    }

    // Two servers on one host keep apart.
    void portsDoNotMix()
    {
        OfflineCache& three = OfflineCache::of(QUrl(u"http://localhost:3000"_s));
        OfflineCache& four = OfflineCache::of(QUrl(u"http://localhost:4000"_s));
        three.keep(kAda, u"overview"_s, {}, "three");
        three.waitForWrites();
        QVERIFY(!four.kept(kAda, u"overview"_s, {}));
        QVERIFY(four.all(kAda, u"overview"_s).isEmpty());
    }

    // Two accounts of one server read only their own answers, and clearing
    // one leaves the other's.
    void accountsDoNotMix()
    {
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://d.example"_s));
        cache.keep(kAda, u"week-events"_s, {}, "ada's");
        cache.keep(kBo, u"calendars"_s, {}, "bo's");
        cache.waitForWrites();
        QVERIFY(!cache.kept(kBo, u"week-events"_s, {}));
        QVERIFY(cache.all(kBo, u"week-events"_s).isEmpty());
        QCOMPARE(cache.all(kAda, u"week-events"_s), QList<QByteArray> { "ada's" });

        cache.clear(kAda);
        cache.waitForWrites();
        QVERIFY(!cache.kept(kAda, u"week-events"_s, {}));
        QCOMPARE(cache.kept(kBo, u"calendars"_s, {}), std::optional<QByteArray>("bo's"));
    }

    // Clearing drops every answer of the account; a keep after it lands.
    void clearThenKeep()
    {
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://b.example"_s));
        cache.keep(kAda, u"overview"_s, {}, "old");
        cache.keep(kAda, u"calendars"_s, {}, "old");
        cache.clear(kAda);
        cache.keep(kAda, u"overview"_s, {}, "new");
        cache.waitForWrites();
        QCOMPARE(cache.kept(kAda, u"overview"_s, {}), std::optional<QByteArray>("new"));
        QVERIFY(!cache.kept(kAda, u"calendars"_s, {}));
    }

    // The answers kept before accounts are the first claiming account's,
    // and only its: a second claim finds none.
    void unnamedAnswersClaimedOnce()
    {
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://e.example"_s));
        const QString file = cache.dir() + u'/' + OfflineCache::fileName(u"overview"_s, {});
        {
            QFile before(file);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("kept before");
        }
        cache.claimUnnamed(kAda);
        QCOMPARE(cache.kept(kAda, u"overview"_s, {}), std::optional<QByteArray>("kept before"));
        QVERIFY(!QFileInfo::exists(file));
        cache.claimUnnamed(kBo);
        QVERIFY(!cache.kept(kBo, u"overview"_s, {}));
        QCOMPARE(cache.kept(kAda, u"overview"_s, {}), std::optional<QByteArray>("kept before"));
    }

    // A key's answers become its user's once the server named them: newer
    // than the user's of the same request, they replace them.
    void renamedToTheUser()
    {
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://f.example"_s));
        const QString byKey = u"k:0123456789abcdef"_s;
        cache.keep(kAda, u"overview"_s, {}, "ada's older");
        cache.keep(kAda, u"polls"_s, {}, "ada's polls");
        cache.keep(byKey, u"overview"_s, {}, "the key's");
        cache.keep(kBo, u"overview"_s, {}, "bo's");
        cache.rename(byKey, kAda);
        cache.waitForWrites();
        QCOMPARE(cache.kept(kAda, u"overview"_s, {}), std::optional<QByteArray>("the key's"));
        QCOMPARE(cache.kept(kAda, u"polls"_s, {}), std::optional<QByteArray>("ada's polls"));
        QVERIFY(!cache.kept(byKey, u"overview"_s, {}));
        QCOMPARE(cache.kept(kBo, u"overview"_s, {}), std::optional<QByteArray>("bo's"));
    }

    // The generation counts finished writes and clearings of every cache;
    // while one waits on its worker there is none, so nothing made of a read
    // then is taken for the copy on disk.
    void generationCountsWrites()
    {
        OfflineCache& one = OfflineCache::of(QUrl(u"https://g.example"_s));
        OfflineCache& other = OfflineCache::of(QUrl(u"https://h.example"_s));
        one.waitForWrites();
        const std::optional<quint64> before = OfflineCache::generation();
        QVERIFY(before);
        QCOMPARE(OfflineCache::generation(), before);
        one.keep(kAda, u"overview"_s, {}, "a");
        other.clear(kAda);
        one.waitForWrites();
        other.waitForWrites();
        QCOMPARE(OfflineCache::generation(), std::optional<quint64>(*before + 2));
    }

    // The copy is the user's calendar data: written 0600 in folders of 0700,
    // whatever the umask would give; a folder emptied by a clearing too.
    void keptPrivately()
    {
        const mode_t before = ::umask(022);
        const auto restore = qScopeGuard([before] { ::umask(before); });
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://private.example"_s));
        const QString weekFile
            = cache.dir() + u'/' + SavedState::cachePrefix(kAda) + OfflineCache::fileName(u"week-events"_s, {});
        cache.keep(kAda, u"week-events"_s, {}, "one");
        cache.waitForWrites();
        QCOMPARE(modeOf(weekFile), 0600);
        QCOMPARE(modeOf(cache.dir()), 0700);
        QCOMPARE(modeOf(AppProfile::cacheFolder()), 0700);
        // Written again over a file that was wider, the file is the owner's.
        QVERIFY(
            QFile::setPermissions(weekFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        cache.keep(kAda, u"week-events"_s, {}, "two");
        cache.waitForWrites();
        QCOMPARE(modeOf(weekFile), 0600);
        QDir(cache.dir()).removeRecursively();
        cache.clear(kAda);
        cache.waitForWrites();
        QCOMPARE(modeOf(cache.dir()), 0700);
    }

    // What an earlier version kept with the default modes (0644 files in a
    // 0755 folder, hidden ones too, and those moved from the old place) is
    // tightened at the first start; a link in the folder is not followed.
    void earlierFilesTightened()
    {
        const mode_t before = ::umask(022);
        const auto restore = qScopeGuard([before] { ::umask(before); });
        const QUrl origin(u"https://earlier.example"_s);
        const QString dir = AppProfile::cacheFolder() + u'/' + OfflineCache::folderName(origin);
        const QString earlier = AppProfile::supportFolder() + u'/' + OfflineCache::formerFolderName(origin);
        write(dir + u"/a.json"_s, "a");
        write(dir + u"/.hidden.json"_s, "h");
        write(earlier + u"/moved.json"_s, "m");
        const QString outside = m_home.filePath(u"outside.json"_s);
        write(outside, "o");
        QVERIFY(QFile::link(outside, dir + u"/link.json"_s));
        QCOMPARE(modeOf(dir), 0755);
        QCOMPARE(modeOf(dir + u"/a.json"_s), 0644);

        OfflineCache& cache = OfflineCache::of(origin);
        QCOMPARE(cache.dir(), dir);
        QCOMPARE(modeOf(dir), 0700);
        QCOMPARE(modeOf(AppProfile::cacheFolder()), 0700);
        for (const QString& name : { u"a.json"_s, u".hidden.json"_s, u"moved.json"_s })
            QCOMPARE(modeOf(dir + u'/' + name), 0600);
        QCOMPARE(modeOf(outside), 0644);
    }

    // What stands at an answer's place and is no file of the cache's (a link
    // to a file elsewhere or to a device, a pipe) is never read, waited on nor
    // written through: it counts as nothing kept and is left as it is.
    void otherThingsAtAnAnswersPlaceLeft_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file elsewhere") << u"link"_s;
        QTest::newRow("link to a device") << u"device"_s;
        QTest::newRow("pipe") << u"pipe"_s;
    }
    void otherThingsAtAnAnswersPlaceLeft()
    {
        QFETCH(QString, kind);
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://planted.example"_s));
        const QString file
            = cache.dir() + u'/' + SavedState::cachePrefix(kAda) + OfflineCache::fileName(u"week-events"_s, {});
        const QString outside = m_home.filePath(u"theirs.json"_s);
        write(outside, "theirs");
        const int mode = modeOf(outside);
        if (kind == u"link"_s)
            QVERIFY(QFile::link(outside, file));
        else if (kind == u"device"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, file));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        QVERIFY(!cache.kept(kAda, u"week-events"_s, {}));
        QVERIFY(cache.all(kAda, u"week-events"_s).isEmpty());
        cache.keep(kAda, u"week-events"_s, {}, "ours");
        cache.waitForWrites();
        QVERIFY(!cache.kept(kAda, u"week-events"_s, {}));
        QFile theirs(outside);
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), QByteArray("theirs"));
        QCOMPARE(modeOf(outside), mode);
        QVERIFY(QFileInfo(file).isSymLink() == (kind != u"pipe"_s));
        QFile::remove(file);
        QFile::remove(outside);
    }

    // A missing folder lists as empty.
    void missingFolder()
    {
        OfflineCache& cache = OfflineCache::of(QUrl(u"https://c.example"_s));
        QDir(cache.dir()).removeRecursively();
        QVERIFY(cache.all(kAda, u"week-events"_s).isEmpty());
        QVERIFY(!cache.kept(kAda, u"week-events"_s, {}));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestOfflineCache)
#include "tst_OfflineCache.moc"
