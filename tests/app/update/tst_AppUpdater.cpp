// The self-updater against the test server: the checks, the installation of
// signed archives (and the refusal of hostile ones), the swap script run for
// real, the quit that does not come, and the update pill.

#include "ReleaseKit.h"
#include "TestMain.h"

#include "app/update/AppUpdater.h"
#include "app/update/SwapScript.h"
#include "app/update/UpdatePill.h"
#include "app/update/UpdateStaging.h"
#include "base/Clock.h"
#include "fakeserver/FakeServer.h"
#include "shared/AppProfile.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <QDirIterator>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <new>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using releasekit::Entry;

namespace {

// How many allocations of this thread may still succeed before one fails;
// negative: none fails.
thread_local long t_allocationsBeforeFailure = -1;

} // namespace

// Every allocation of the program passes here, so a test can make the nth
// one of its own thread fail (once) where it wants to see what a failure
// leaves behind.
void* operator new(std::size_t size)
{
    // The counter goes back to -1 before the throw, so what runs while the exception travels can
    // allocate again. Starting from 2, two allocations succeed (2 to 1, 1 to 0), the third throws,
    // and the fourth succeeds.
    if (t_allocationsBeforeFailure == 0) {
        t_allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    // A negative counter is left as it is, so outside a FailingAllocation nothing is counted and
    // nothing fails.
    if (t_allocationsBeforeFailure > 0)
        --t_allocationsBeforeFailure;
    // malloc may answer a request for 0 bytes with null, which would look like a failed allocation
    // here; asking for 1 byte keeps the two apart.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Blocks come from malloc in the operator above, so both forms of delete have to hand them to
// free. The array forms of the standard library forward to these single-object ones, so array
// allocations are counted as well.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

// One above the build that init() installs, which the tests recognise by "build":1 in its identity
// file. Archives and manifests carry this number unless a row changes it.
constexpr qint64 kNewBuild = 2;
// Tests that aim the updater at an origin with a path of its own expect this path appended to it,
// as in "/other" followed by "/api/v1/updates/linux/latest".
const QString kUpdatePath = u"/api/v1/updates/linux/latest"_s;

// Processes whose command line mentions `text`.
int processesMentioning(const QString& text)
{
    // Entries of /proc that are no processes have no readable cmdline holding the text and so
    // don't count. The same goes for a process that ends between the listing and the opening.
    int found = 0;
    for (const QFileInfo& entry : QDir(u"/proc"_s).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The kernel separates the arguments in this file with NUL bytes, so the text is found
        // only when it lies within a single argument, as a folder's path does.
        QFile commandLine(entry.filePath() + u"/cmdline"_s);
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(text.toUtf8()))
            ++found;
    }
    return found;
}

// A missing file and an empty one both give an empty array. Callers look for a given content, so a
// file that isn't there fails their check rather than passing it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every path below `folder` (links not followed), a folder's with "/" and a
// link's with " ->" after it, sorted.
QStringList treeOf(const QString& folder)
{
    QStringList found;
    // Hidden and System are needed for names that start with a dot and for links whose target
    // doesn't exist; without them a leftover of that kind would go unseen in the comparisons
    // before and after an update.
    QDirIterator entries(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        // The folder's path and the slash after it are cut off, so the folder must be given
        // without a trailing slash: below "/t/apps/Tolva", "/t/apps/Tolva/bin" becomes "bin/". The
        // link is tested first because isDir() follows links and would list a link to a folder as
        // a folder.
        found.append(path.mid(folder.size() + 1) + (info.isSymLink() ? u" ->"_s : info.isDir() ? u"/"_s : QString()));
    }
    // The iterator promises no order, so two listings of the same tree can be compared only once
    // sorted.
    found.sort();
    return found;
}

// The descriptors this process holds open.
int openDescriptors()
{
    // Sockets and pipes appear there as links to nothing that exists in the file system, which Qt
    // lists only with QDir::System. Reading the folder takes a descriptor itself, so the number
    // means something only when compared with another one taken the same way.
    return int(QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Makes the allocation after `succeeding` more of this thread fail while it
// lives.
struct FailingAllocation {
    // With 0 the very next allocation fails, with 3 the fourth. The counter belongs to the thread,
    // so other threads of Qt go on unharmed, and work handed to another thread isn't reached
    // either.
    explicit FailingAllocation(long succeeding) { t_allocationsBeforeFailure = succeeding; }
    // When the guarded code made fewer allocations than allowed, the counter is still armed;
    // without this reset the failure would strike in the test's own code later.
    ~FailingAllocation() { t_allocationsBeforeFailure = -1; }
    // The object stands for one setting of the thread's counter. The end of a copy would disarm it
    // while the first object still lives.
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// Gives the tree at `path` (links themselves, not followed) to the user.
void giveTree(const QString& path, uid_t user, gid_t group)
{
    ::lchown(QFile::encodeName(path).constData(), user, group);
    // The iterator lists links but doesn't descend through them, and lchown changes the link
    // rather than its target, so nothing outside the tree changes hands. The top folder is handled
    // on its own because the iterator leaves it out.
    QDirIterator entries(
        path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext())
        ::lchown(QFile::encodeName(entries.next()).constData(), user, group);
}

} // namespace

// One server and one key pair serve all tests, while init() makes the install folder, the clock
// and the updater anew for each data row. The updater's way to the outside is its Environment:
// quits are counted and page addresses collected, so a successful installation leaves the test
// program running. Most tests offer a manifest, call install() and then look at the state, the
// quits and the folder that holds the install.
class AppUpdaterTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Answers are set per path with on(), and a later on() for the same path takes the place of
    // the earlier one. A test should set each answer it relies on, as rows run one after another
    // against the same server.
    FakeServer m_server;
    // Its public half goes into the updater's environment and its private half signs the archives,
    // so a signature of any other pair has to be refused.
    releasekit::KeyPair m_keys;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppUpdater> m_updater;
    QString m_root;
    // Counts requests to quit; no quit follows them. To the swap script the program therefore
    // looks like one that stays.
    int m_quits = 0;
    QList<QUrl> m_opened;

    QString appId() const { return AppProfile::appBundleId(); }
    // The name without a suffix. An installation is expected to stage in a folder called this plus
    // "-" and more, and to leave nothing under the bare name, which some tests occupy beforehand
    // with a stale folder or a link.
    QString staging() const { return updatestaging::stagingFolder(m_root, kNewBuild, false); }
    // The fresh staging folders an installation made beside the install folder.
    QStringList stagedFolders() const
    {
        // The name of staging() serves as the pattern's beginning, so "NAME-*" finds the suffixed
        // folders but not the bare name itself.
        const QFileInfo prefix(staging());
        return QDir(prefix.path()).entryList({ prefix.fileName() + u"-*"_s }, QDir::Dirs | QDir::Hidden);
    }
    QString stagedFolder() const
    {
        const QStringList found = stagedFolders();
        // Anything but exactly one folder gives an empty string. A path built on it then points to
        // the file system's root, where the expected program isn't found, so the caller's check
        // fails.
        return found.size() == 1 ? QFileInfo(staging()).path() + u'/' + found.first() : QString();
    }

    // Digest, size and signature are all taken from the archive given, so the manifest fits it; a
    // test that wants a mismatch changes one field afterwards. The build is independent of what
    // the archive holds, which lets a row offer build 2 with an archive of build 1. The address
    // needs the server's origin, so the server has to be running.
    QJsonObject manifest(const QByteArray& archive, qint64 build = kNewBuild) const
    {
        return {
            { u"build"_s, QJsonValue(build) },
            { u"version"_s, u"9.9"_s },
            { u"notes"_s, u"Faster."_s },
            { u"dmg"_s, u"https://example.org/tolva"_s },
            { u"zip"_s, QString(m_server.origin().toString() + u"/release.zip"_s) },
            { u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()) },
            { u"size"_s, QJsonValue(qint64(archive.size())) },
            { u"signature"_s, m_keys.sign(archive) },
        };
    }

    // Sets the answer without starting a check, for tests that start the updater themselves or
    // want the answer to arrive at a moment of their choosing.
    void serveManifest(const QJsonObject& manifest)
    {
        m_server.on(u"GET"_s, kUpdatePath, FakeServer::Reply::json(QJsonDocument(manifest).toJson()));
    }

    // Offers the manifest and waits for the updater to take it in.
    void offer(const QJsonObject& manifest)
    {
        serveManifest(manifest);
        m_updater->start(m_server.origin());
        // The build is compared too, so a release taken in before this offer can't end the wait.
        // With the release taken in, a test may call install() right away.
        QTRY_VERIFY(m_updater->latest().has_value() && m_updater->latest()->build == manifest[u"build"_s].toInteger());
    }

    std::vector<Entry> goodRelease() const { return releasekit::installFolder(u"Tolva"_s, appId(), kNewBuild); }

    // What stands beside the install folder besides the install folder.
    QStringList besideInstall() const
    {
        // Hidden and broken entries are listed too, so an interrupted staging under a dotted name
        // or a dangling link counts as something left behind.
        QStringList found = QDir(QFileInfo(m_root).path())
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        found.removeAll(QFileInfo(m_root).fileName());
        return found;
    }

    // Signed archives made to change what lies outside their staging folder
    // (or to stay there): each one is refused as one that couldn't be
    // unpacked, and leaves nothing behind.
    struct Crafted {
        const char* name;
        QByteArray archive;
    };
    // Used by two tests: the updater's whole installation, run as whoever runs the suite, and the
    // staging runner under a user who is not root. Both expect the same refusal and an unchanged
    // neighbourhood of the install.
    std::vector<Crafted> craftedArchives() const
    {
        // The staging folder itself named as an entry: a link there would
        // be followed by the clean-up, a file left in its place.
        std::vector<Entry> dotFolder = goodRelease();
        dotFolder.insert(dotFolder.begin(), Entry::folder(u"./"_s));
        // A folder closed to its owner, with links in it that reach out of
        // the install through each other ("a" is the install, "b" the staging
        // folder): a user can't list it to judge them.
        // (A folder that exists before its entry keeps its mode: it comes
        // first.)
        std::vector<Entry> closed = goodRelease();
        // Mode 0111 grants search but not reading: its owner can reach a file inside by name but
        // gets an error on listing the folder.
        Entry lib = Entry::folder(u"Tolva/lib"_s);
        lib.mode = 0111;
        closed.insert(closed.begin(), lib);
        closed.push_back(Entry::link(u"Tolva/lib/a"_s, u".."_s));
        closed.push_back(Entry::link(u"Tolva/lib/b"_s, u"a/.."_s));
        // Followed one by one, "a" leads to Tolva, and "b", being "a/..", to the staging folder.
        // From there "../.." is the folder above the one that holds the install, so this library
        // would be loaded from "outside" up there. Judged by its text alone, "b" would seem to
        // stay in Tolva/lib.
        closed.push_back(Entry::link(u"Tolva/lib/libQt6Core.so.6"_s, u"b/../../outside/libQt6Core.so.6"_s));
        // A release that fails (it holds no install folder) with a folder
        // its owner can't list or empty: the clean-up opens it up.
        Entry shut = Entry::folder(u"Shut"_s);
        shut.mode = 0111;
        // Nothing here is called as an install folder should be, so staging fails after "Shut"
        // exists, and the clean-up meets a folder it can neither list nor empty until its mode is
        // changed.
        const std::vector<Entry> failingShut { shut, Entry::file(u"Shut/kept"_s, "x") };
        std::vector<Entry> deep = goodRelease();
        // 2100 times "d/" makes 4200 characters, more than the 4096 bytes Linux takes in one path,
        // although each single name is short. Code that reaches files by their full path can't get
        // to the bottom of such a tree.
        deep.push_back(Entry::file(u"Tolva/"_s + u"d/"_s.repeated(2100) + u"f"_s, "deep"));
        return {
            { "an entry . linking to .", releasekit::zip({ Entry::link(u"."_s, u"."_s) }) },
            { "an entry . linking to the install", releasekit::zip({ Entry::link(u"."_s, u"Tolva"_s) }) },
            { "a file named .", releasekit::zip({ Entry::file(u"."_s, "in its place") }) },
            { "a folder named ./", releasekit::zip(dotFolder) },
            { "a link ./. after the release", releasekit::zip([&] {
                 // The release comes first here, so the staging folder already has its contents
                 // when the entry that names the folder itself arrives; the rows above try the
                 // same on an empty one.
                 std::vector<Entry> entries = goodRelease();
                 entries.push_back(Entry::link(u"./."_s, u"Tolva"_s));
                 return entries;
             }()) },
            { "links in a folder closed to its owner", releasekit::zip(closed) },
            { "a failing release with a folder closed to its owner", releasekit::zip(failingShut) },
            { "a tree deeper than a path can name", releasekit::zip(deep) },
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The home is moved before the profile is reset, so settings looked up through these
        // variables land in the temporary folder and not in those of whoever runs the suite.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + u"/config"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        // Qt Test calls this slot before any data function, and several of those build manifests
        // with the server's origin in them, so the server has to be up by the end of it.
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->path() + u"/apps/Tolva"_s;
        // The empty name puts the files straight into m_root instead of into a folder below it, as
        // an installed build lies on disk. The build is the running program's own, so "one higher"
        // is an update and "the same" is none.
        releasekit::writeFolder(m_root, releasekit::installFolder({}, appId(), AppUpdater::currentBuild()));
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
        // Installed before the updater is made, so the updater meets no other clock. Its polling
        // and its limit on the quit then move only when a test advances the time.
        Clock::install(m_clock.get());
        m_updater = std::make_unique<AppUpdater>();
        AppUpdater::Environment& env = m_updater->environment();
        env.installRoot = m_root;
        env.publicKey = m_keys.publicKey();
        env.appId = appId();
        env.requestQuit = [this] { ++m_quits; };
        env.openUrl = [this](const QUrl& url) { m_opened.append(url); };
        // 1 MiB, far above the good release and below the 3 MiB of zeros in the "size bomb" row,
        // which shrink to little in the archive and so slip past a check of the download's size
        // alone.
        env.maxBytes = 1 << 20;
        env.maxEntries = 64;
        // This process doesn't quit on request, so a script started by a successful installation
        // waits in vain. One wait lets it give up soon instead of lingering through later tests.
        env.scriptWaits = 1;
        env.relaunchArguments = {};
        m_quits = 0;
        m_opened.clear();
        m_server.failAll(std::nullopt);
        m_server.clearRequests();
    }

    void cleanup()
    {
        // The updater goes first, while the clock it was made under still exists. The clock is
        // then uninstalled before it is destroyed, so no pointer to a dead clock remains in place,
        // and the folder goes last, when the updater no longer works in it.
        m_updater.reset();
        Clock::install(nullptr);
        m_clock.reset();
        m_dir.reset();
    }

    // --- checks ---

    void checkAnswers_data()
    {
        QTest::addColumn<FakeServer::Reply>("reply");
        // "new": the second release; "none": cleared; "kept": the first stays.
        QTest::addColumn<QString>("expected");
        // Build 5 against the 3 that checkAnswers() offers first, so the build alone tells which
        // of the two releases the updater holds afterwards.
        const QJsonObject second = manifest("other", 5);
        QJsonObject plain = second;
        plain[u"notes"_s] = QJsonValue::Null;
        plain.remove(u"size"_s);
        QJsonObject noZip = second;
        noZip.remove(u"zip"_s);
        QJsonObject textBuild = second;
        // The right number in the wrong JSON type: "5" must not be converted, and the whole
        // manifest counts as unreadable.
        textBuild[u"build"_s] = u"5"_s;
        QJsonObject badLink = second;
        badLink[u"zip"_s] = u"not a link"_s;
        const auto json
            = [](const QJsonObject& object) { return FakeServer::Reply::json(QJsonDocument(object).toJson()); };
        QTest::newRow("a new release") << json(second) << u"new"_s;
        QTest::newRow("notes null and no size") << json(plain) << u"new"_s;
        QTest::newRow("404 offers nothing") << FakeServer::Reply::empty(404) << u"none"_s;
        QTest::newRow("500 keeps") << FakeServer::Reply::error(500, u"down"_s) << u"kept"_s;
        QTest::newRow("an HTML page keeps") << FakeServer::Reply::text(200, "<html>hi</html>") << u"kept"_s;
        QTest::newRow("no zip keeps") << json(noZip) << u"kept"_s;
        QTest::newRow("build as text keeps") << json(textBuild) << u"kept"_s;
        QTest::newRow("a link that is none keeps") << json(badLink) << u"kept"_s;
        QTest::newRow("a dropped connection keeps") << FakeServer::Reply::drop() << u"kept"_s;
        QJsonObject huge = second;
        // 3 << 20 is 3,145,728 letters. The manifest is valid in every other way, so its size is
        // the only ground for ignoring it.
        huge[u"notes"_s] = QString(3 << 20, u'x');
        QTest::newRow("a manifest of megabytes keeps") << json(huge) << u"kept"_s;
    }

    void checkAnswers()
    {
        QFETCH(FakeServer::Reply, reply);
        QFETCH(QString, expected);
        offer(manifest("first", 3));
        // A copy, since the check below may replace what latest() holds; comparing with a
        // reference into the updater would compare the release with itself.
        const AppUpdater::Release first = *m_updater->latest();
        m_server.on(u"GET"_s, kUpdatePath, reply);
        // Made after the offer, so the signal of the first release isn't counted.
        QSignalSpy changes(m_updater.get(), &AppUpdater::latestChanged);
        // Runs the event loop until the check has ended, with an answer or an error, so the
        // results can be compared at once without waiting for them.
        QCoro::waitFor(m_updater->check());
        if (expected == u"kept"_s) {
            QCOMPARE(m_updater->latest(), first);
            // Ignoring an answer includes silence: a signal without a change would make listeners
            // act on an offer they already know.
            QCOMPARE(changes.count(), 0);
        } else if (expected == u"none"_s) {
            QVERIFY(!m_updater->latest());
            QVERIFY(!m_updater->updateAvailable());
        } else {
            QCOMPARE(m_updater->latest()->build, 5);
            QCOMPARE(changes.count(), 1);
        }
    }

    void sameReleaseAssignsNothing()
    {
        offer(manifest("first", 3));
        QSignalSpy changes(m_updater.get(), &AppUpdater::latestChanged);
        // The server still gives the same manifest. A listener may start an installation on
        // latestChanged, so a repeated answer must not raise it again every time the updater
        // polls.
        QCoro::waitFor(m_updater->check());
        QCOMPARE(changes.count(), 0);
    }

    void buildDecidesAnUpdate_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("available");
        QTest::newRow("same build") << qint64(0) << false;
        QTest::newRow("one higher") << qint64(1) << true;
        QTest::newRow("lower") << qint64(-1) << false;
    }

    void buildDecidesAnUpdate()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, available);
        serveManifest(manifest("x", AppUpdater::currentBuild() + offset));
        m_updater->start(m_server.origin());
        QTRY_VERIFY(!m_server.requestsTo(kUpdatePath).isEmpty());
        // A release that is no update is still taken in and held in latest(); only
        // updateAvailable() compares it with the running build. That is why the rows with the same
        // and a lower build can wait for it here.
        QTRY_VERIFY(m_updater->latest().has_value());
        QCOMPARE(m_updater->updateAvailable(), available);
    }

    void startClearsOnlyForANewOrigin()
    {
        offer(manifest("first", 3));
        // The same server: what it offered stays, and one check goes at once.
        m_server.clearRequests();
        // No event loop runs between this call and the next line, so a release that start() had
        // cleared would be seen missing, even if the check then brought it back.
        m_updater->start(m_server.origin());
        QVERIFY(m_updater->latest().has_value());
        QTRY_COMPARE(m_server.requestsTo(kUpdatePath).size(), 1);
        // Another server (here: a prefix of the same host): cleared at once.
        QUrl prefixed = m_server.origin();
        prefixed.setPath(u"/orvanta"_s);
        m_server.clearRequests();
        m_updater->start(prefixed);
        // Checked before any answer can arrive: the old server's release is gone from the moment
        // of the call, so nobody can install it under the new origin.
        QVERIFY(!m_updater->latest().has_value());
        QTRY_COMPARE(m_server.requests().size(), 1);
        const FakeServer::Request request = m_server.requests().first();
        // The origin's own path is kept in front: "/orvanta" and the update path together, rather
        // than the update path replacing it.
        QCOMPARE(request.path, u"/orvanta"_s + kUpdatePath);
        QVERIFY(request.rawQuery.startsWith(u"channel=stable&bundle="_s));
        QCOMPARE(request.query().value(u"bundle"_s), AppProfile::bundleId());
        // The check carries nothing that identifies a signed-in user, neither an authorization
        // header nor a cookie.
        QVERIFY(!request.hasHeader("authorization"));
        QVERIFY(!request.hasHeader("cookie"));
    }

    // A check still on its way when the checks are aimed at another server
    // offers and withdraws nothing when its answer comes.
    void aLateAnswerOfTheLastServerIsDropped_data()
    {
        QTest::addColumn<bool>("offering");
        QTest::addRow("late release") << true;
        QTest::addRow("late 404") << false;
    }
    void aLateAnswerOfTheLastServerIsDropped()
    {
        QFETCH(bool, offering);
        // Same host and port, different path. That is enough to count as another server, so one
        // FakeServer can play both and hold back the answer of just one.
        QUrl other = m_server.origin();
        other.setPath(u"/other"_s);
        m_server.on(u"GET"_s, u"/other"_s + kUpdatePath,
            offering ? FakeServer::Reply::empty(404)
                     : FakeServer::Reply::json(QJsonDocument(manifest("other", 5)).toJson()));
        if (offering)
            serveManifest(manifest("first", 3));
        else
            m_server.on(u"GET"_s, kUpdatePath, FakeServer::Reply::empty(404));
        // Holds the first server's answer. The test has to see it held before it aims elsewhere;
        // otherwise the request might not have been sent yet and there would be no late answer to
        // drop.
        m_server.holdNext(kUpdatePath);
        m_updater->start(m_server.origin());
        QTRY_COMPARE(m_server.held(), 1);
        m_updater->start(other);
        QTRY_COMPARE(m_server.requestsTo(u"/other"_s + kUpdatePath).size(), 1);
        // The other server's answer lands first: a release when the first's late
        // answer is a 404, none when it is a release.
        QTRY_COMPARE(m_updater->latest().has_value(), !offering);
        m_server.release();
        // That nothing happens can't be waited for as an event. The released answer gets 200 ms to
        // arrive and do harm before the same condition is checked again.
        QTest::qWait(200);
        QCOMPARE(m_updater->latest().has_value(), !offering);
    }

    void pollingChecksAgainAfterThirtySeconds()
    {
        offer(manifest("first", 3));
        m_server.clearRequests();
        // 29 seconds are short of the interval and one more completes the 30. The short wait in
        // between runs the event loop, so a check sent too early would have reached the server by
        // the time it is counted.
        m_clock->advance(29s);
        QTest::qWait(50);
        QCOMPARE(m_server.requestsTo(kUpdatePath).size(), 0);
        m_clock->advance(1s);
        QTRY_COMPARE(m_server.requestsTo(kUpdatePath).size(), 1);
    }

    void comingToTheFrontChecksAgain()
    {
        offer(manifest("first", 3));
        // No window in front: the application is inactive.
        QTRY_VERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);
        // Cleared once the application is known to be inactive, so the one request counted below
        // can come only from the change to active; the manual clock stands still and polling adds
        // none.
        m_server.clearRequests();
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        QTRY_COMPARE(m_server.requestsTo(kUpdatePath).size(), 1);
    }

    void nothingIsCheckedWhileUpdating()
    {
        const QByteArray archive = releasekit::zip(goodRelease());
        offer(manifest(archive));
        // The download never finishes, which keeps the updater in its updating state for as long
        // as the test needs it.
        m_server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::hang());
        m_updater->install();
        QCOMPARE(m_updater->state(), AppUpdater::State::updating());
        // The first download request must have reached the server before the list is cleared, or
        // it would arrive afterwards and look like the result of the second click.
        QTRY_COMPARE(m_server.hanging(), 1);
        // A second click does nothing either.
        m_server.clearRequests();
        m_updater->install();
        QCoro::waitFor(m_updater->check());
        // The full polling interval passes, so all three triggers have been tried while updating:
        // a second install, a direct check and the timer.
        m_clock->advance(30s);
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo(kUpdatePath).isEmpty());
        QVERIFY(m_server.requestsTo(u"/release.zip"_s).isEmpty());
    }

    void theChannelComesWithTheBuild()
    {
        // A channel stored in the settings has no say: making an updater removes the value, and
        // channel() answers "stable" regardless of it.
        AppProfile::defaults().set(u"updateChannel"_s, u"experimental"_s);
        AppUpdater updater;
        QVERIFY(!AppProfile::defaults().string(u"updateChannel"_s));
        QCOMPARE(AppUpdater::channel(), u"stable"_s);
    }

    // --- installing ---

    void install_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // What the manifest says differently: "upper", "truncated", "unsigned",
        // "wrong key", "http elsewhere", "500".
        QTest::addColumn<QString>("twist");
        // Empty: installed (the quit is asked for); "page": the page opens.
        QTest::addColumn<QString>("message");

        const QString id = appId();
        // The entries are taken by value, so each row adds to a copy of its own. This one returns
        // a finished archive, while "plus" returns the list, for rows that need more than one
        // extra entry.
        const auto with = [&](std::vector<Entry> entries, const Entry& extra) {
            entries.push_back(extra);
            return releasekit::zip(entries);
        };
        const auto plus = [](std::vector<Entry> entries, const Entry& extra) {
            entries.push_back(extra);
            return entries;
        };
        const QByteArray good = releasekit::zip(goodRelease());
        QTest::newRow("signed") << good << QString() << QString();
        QTest::newRow("upper-case digest") << good << u"upper"_s << QString();
        QTest::newRow("truncated") << good << u"truncated"_s << u"The update didn’t download whole."_s;
        QTest::newRow("unsigned opens the page") << good << u"unsigned"_s << u"page"_s;
        QTest::newRow("wrong key") << good << u"wrong key"_s << u"The update isn’t signed by Tolva’s release key."_s;
        QTest::newRow("http elsewhere") << good << u"http elsewhere"_s << u"The update’s address isn’t secure."_s;
        QTest::newRow("download 500") << good << u"500"_s << u"The update couldn’t be downloaded (500)."_s;
        QTest::newRow("app one level down")
            << releasekit::zip(releasekit::installFolder(u"Outer/Tolva"_s, id, kNewBuild)) << QString()
            << u"The update couldn’t be unpacked."_s;
        QTest::newRow("another id") << releasekit::zip(releasekit::installFolder(u"Tolva"_s, u"org.other.app"_s,
            kNewBuild)) << QString() << u"The update isn’t a build of Tolva."_s;
        // The manifest says build 2 and the signature fits, but the identity file inside says 1.
        // Without a look inside, a genuine old release could be passed off as a new one.
        QTest::newRow("an older build offered as newer")
            << releasekit::zip(releasekit::installFolder(u"Tolva"_s, id, kNewBuild - 1)) << QString()
            << u"The update isn’t a build of Tolva."_s;
        QTest::newRow("../x") << with(goodRelease(), Entry::file(u"../x"_s, "out")) << QString()
                              << u"The update couldn’t be unpacked."_s;
        QTest::newRow("Tolva/../../x") << with(goodRelease(), Entry::file(u"Tolva/../../x"_s, "out")) << QString()
                                       << u"The update couldn’t be unpacked."_s;
        QTest::newRow("absolute path") << with(goodRelease(), Entry::file(m_home.path() + u"/planted"_s, "out"))
                                       << QString() << u"The update couldn’t be unpacked."_s;
        // From Tolva/lib the four steps up lead to Tolva, the staging folder, the folder that
        // holds the install and the one above it.
        QTest::newRow("link out") << with(goodRelease(), Entry::link(u"Tolva/lib/escape"_s, u"../../../.."_s))
                                  << QString() << u"The update couldn’t be unpacked."_s;
        QTest::newRow("absolute link") << with(goodRelease(), Entry::link(u"Tolva/lib/etc"_s, u"/etc"_s)) << QString()
                                       << u"The update couldn’t be unpacked."_s;
        QTest::newRow("size bomb") << with(goodRelease(), Entry::file(u"Tolva/lib/zeros"_s, QByteArray(3 << 20, '\0')))
                                   << QString() << u"The update couldn’t be unpacked."_s;
        // Begins with the signature of a zip entry, so a look at the first bytes isn't enough to
        // refuse it; the reading itself has to fail. Digest and signature are correct for these
        // bytes, so it does get as far as unpacking.
        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 broken") << QString()
                                   << u"The update couldn’t be unpacked."_s;
        // Links judged by what they lead through, as the install folder will
        // be after the swap.
        QTest::newRow("link through a link")
            << with(plus(goodRelease(), Entry::link(u"Tolva/s"_s, u"."_s)), Entry::link(u"Tolva/esc"_s, u"s/.."_s))
            << QString() << u"The update couldn’t be unpacked."_s;
        // The link leads to a program that exists in the staging folder, but outside Tolva. Only
        // Tolva is moved into place, so after the swap the link would lead to whatever "Other"
        // stands beside the install, or to nothing.
        QTest::newRow("link to a sibling") << releasekit::zip({ Entry::file(u"Other/bin/tolva"_s, "#!/bin/sh\n", 0755),
            Entry::file(u"Tolva/identity.json"_s, releasekit::identity(id, u"9.9"_s, kNewBuild)),
            Entry::link(u"Tolva/bin"_s, u"../Other/bin"_s) })
                                           << QString() << u"The update couldn’t be unpacked."_s;
        QTest::newRow("a link loop") << with(
            plus(goodRelease(), Entry::link(u"Tolva/a"_s, u"b"_s)), Entry::link(u"Tolva/b"_s, u"a"_s))
                                     << QString() << u"The update couldn’t be unpacked."_s;
        // The path goes up and comes down again, and resolves to Tolva/lib/libtolva.so. Steps up
        // are no ground for refusal as long as the end lies inside the install.
        QTest::newRow("a link inside") << with(
            goodRelease(), Entry::link(u"Tolva/lib/libtolva.so.1"_s, u"../lib/./libtolva.so"_s))
                                       << QString() << QString();
        // Where each link leads is judged with all of them in place, beside
        // the install folder too: "up" leaves the staging folder through "s".
        QTest::newRow("a link out through a link beside the install")
            << with(plus(goodRelease(), Entry::link(u"s"_s, u"."_s)), Entry::link(u"up"_s, u"s/.."_s)) << QString()
            << u"The update couldn’t be unpacked."_s;
        // "x/s" leads to the staging folder, so "x/s/.." is the folder above it, though by its
        // text it would be just "x".
        QTest::newRow("a link out through a link in a folder beside the install") << with(
            plus(plus(goodRelease(), Entry::folder(u"x"_s)), Entry::link(u"x/s"_s, u".."_s)),
            Entry::link(u"up"_s, u"x/s/.."_s)) << QString() << u"The update couldn’t be unpacked."_s;
        // The programs the install starts are plain files in a plain folder.
        const auto programs = [&](const QStringList& dropped, const std::vector<Entry>& extra) {
            std::vector<Entry> entries = goodRelease();
            // Entries are dropped by their exact name. A program has to go before a link of the
            // same name is added, or the archive would hold both.
            std::erase_if(entries, [&](const Entry& e) { return dropped.contains(e.name); });
            entries.insert(entries.end(), extra.begin(), extra.end());
            return releasekit::zip(entries);
        };
        // Answers --version with 9.9, the version in the manifest, and exits with 0. The programs
        // behind the links would therefore start properly, and the rows below are refused for the
        // link and nothing else.
        const QByteArray script = "#!/bin/sh\n[ \"$1\" = --version ] && { echo 9.9; exit 0; }\n";
        QTest::newRow("the program a link") << programs({ u"Tolva/bin/tolva"_s },
            { Entry::file(u"Tolva/bin/real"_s, script, 0755), Entry::link(u"Tolva/bin/tolva"_s, u"real"_s) })
                                            << QString() << u"The update isn’t a build of Tolva."_s;
        QTest::newRow("the program a link to another folder") << programs({ u"Tolva/bin/tolva"_s },
            { Entry::file(u"Tolva/lib/tolva"_s, script, 0755), Entry::link(u"Tolva/bin/tolva"_s, u"../lib/tolva"_s) })
                                                              << QString() << u"The update isn’t a build of Tolva."_s;
        QTest::newRow("the notifier a link")
            << with(goodRelease(), Entry::link(u"Tolva/bin/tolva-notifier"_s, u"tolva"_s)) << QString()
            << u"The update isn’t a build of Tolva."_s;
        // Here the program is a plain file and only the folder leading to it is a link, so
        // checking the last part of the path alone wouldn't notice.
        QTest::newRow("the programs' folder a link") << programs({ u"Tolva/bin"_s, u"Tolva/bin/tolva"_s },
            { Entry::folder(u"Tolva/real"_s), Entry::file(u"Tolva/real/tolva"_s, script, 0755),
                Entry::link(u"Tolva/bin"_s, u"real"_s) })
                                                     << QString() << u"The update isn’t a build of Tolva."_s;
        QTest::newRow("with its notifier")
            << with(goodRelease(), Entry::file(u"Tolva/bin/tolva-notifier"_s, "#!/bin/sh\n", 0755)) << QString()
            << QString();
        // The archive names Tolva/bin/tolva twice, and the row counts on the later entry being the
        // one that is started. It exits with 3, so files of the right shape and identity don't
        // suffice: the program has to run.
        QTest::newRow("a program that doesn’t start") << with(releasekit::installFolder(u"Tolva"_s, id, kNewBuild),
            Entry::file(u"Tolva/bin/tolva"_s, "#!/bin/sh\nexit 3\n", 0755))
                                                      << QString() << u"The update isn’t a build of Tolva."_s;
        std::vector<Entry> crowd = goodRelease();
        // 64 entries added to those of the release pass the limit of 64 that init() sets, while
        // their contents are empty and stay far below the limit on bytes.
        for (int i = 0; i < 64; ++i)
            crowd.push_back(Entry::file(u"Tolva/e/%1"_s.arg(i), {}));
        QTest::newRow("too many entries")
            << releasekit::zip(crowd) << QString() << u"The update couldn’t be unpacked."_s;
        for (const Crafted& crafted : craftedArchives())
            QTest::newRow(crafted.name) << crafted.archive << QString() << u"The update couldn’t be unpacked."_s;
    }

    void install()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, twist);
        QFETCH(QString, message);

        QJsonObject offered = manifest(archive);
        QByteArray served = archive;
        if (twist == u"upper"_s)
            offered[u"sha256"_s] = offered[u"sha256"_s].toString().toUpper();
        // Only the bytes served are cut; the manifest still gives the size and digest of the whole
        // archive.
        if (twist == u"truncated"_s)
            served.chop(100);
        if (twist == u"unsigned"_s)
            offered.remove(u"signature"_s);
        // A new key pair gives a well-formed signature that really fits the archive, so only the
        // question of whose key it is can refuse it.
        if (twist == u"wrong key"_s)
            offered[u"signature"_s] = releasekit::KeyPair().sign(archive);
        if (twist == u"http elsewhere"_s)
            offered[u"zip"_s] = u"http://example.org/release.zip"_s;
        m_server.on(u"GET"_s, u"/release.zip"_s,
            twist == u"500"_s ? FakeServer::Reply::error(500, u"gone"_s)
                              : FakeServer::Reply::text(200, served, "application/zip"));
        // Left over from an earlier attempt: replaced by a fresh one.
        if (message.isEmpty())
            QDir().mkpath(staging() + u"/stale"_s);
        // Taken before the installation for the comparison at the end: staging may not touch the
        // running build, whether it succeeds or not.
        const QStringList installed = treeOf(m_root);
        offer(offered);

        m_updater->install();
        // Opening the page happens within install() itself, so the outcome is compared without
        // waiting, and nothing needs checking in the folders.
        if (message == u"page"_s) {
            QCOMPARE(m_opened, QList<QUrl> { QUrl(u"https://example.org/tolva"_s) });
            QCOMPARE(m_updater->state(), AppUpdater::State::idle());
            return;
        }
        // The state alone can't end the wait, since after a success it stays at Updating until the
        // program quits. The quit request marks the success, any other state the failure.
        QTRY_VERIFY(m_updater->state().kind != AppUpdater::State::Kind::Updating || m_quits > 0);
        if (message.isEmpty()) {
            QCOMPARE(m_quits, 1);
            QCOMPARE(m_updater->state(), AppUpdater::State::updating());
            // The stale folder made above under the bare name is gone; the new build lies under a
            // fresh name instead.
            QVERIFY(!QFileInfo::exists(staging()));
            QVERIFY(QFileInfo(stagedFolder() + u"/Tolva/bin/tolva"_s).isExecutable());
            // The mask keeps reading and writing by others and reading by the group; none of these
            // may be set on the staging folder, so other users can't look into or change an
            // unfinished update.
            QCOMPARE(
                QFileInfo(stagedFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                QFile::Permissions());
        } else {
            QCOMPARE(m_updater->state(), AppUpdater::State::failed(message));
            QCOMPARE(m_quits, 0);
            QVERIFY(stagedFolders().isEmpty());
            // Stricter than the line before: nothing of any name may remain beside the install,
            // not only no staging folder.
            QCOMPARE(besideInstall(), QStringList());
        }
        QVERIFY(!QFileInfo::exists(m_home.path() + u"/planted"_s));
        // Where the escaping entries would have landed: "../x" and "Tolva/../../x" both come out
        // beside the install in "apps", and one step further up would be here.
        QVERIFY(!QFileInfo::exists(m_dir->path() + u"/x"_s));
        QVERIFY(!QFileInfo::exists(m_dir->path() + u"/apps/x"_s));
        // The installed build is untouched while the program runs.
        QVERIFY(readAll(m_root + u"/identity.json"_s).contains("\"build\":1"));
        QCOMPARE(treeOf(m_root), installed);
    }

    // The archives above staged by a user who is not root, for whom a folder
    // can be closed to its owner (root reads any): run as "nobody" when the
    // suite runs as root. Each is refused and changes nothing; a good one is
    // staged.
    void stagingAsAUser_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("staged");
        QTest::newRow("signed") << releasekit::zip(goodRelease()) << true;
        for (const Crafted& crafted : craftedArchives())
            QTest::newRow(crafted.name) << crafted.archive << false;
    }

    void stagingAsAUser()
    {
        QFETCH(QByteArray, archive);
        QFETCH(bool, staged);
        const QString runner = QCoreApplication::applicationDirPath() + u"/tolva-staging-runner"_s;
        QVERIFY2(QFileInfo(runner).isExecutable(), qPrintable(runner));
        const QString file = m_dir->path() + u"/release.zip"_s;
        {
            // The block closes the file, so its last bytes are on disk before the runner opens it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(archive), archive.size());
        }
        QProcess process;
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                QSKIP("no user \"nobody\" to stage as");
            const uid_t user = nobody->pw_uid;
            const gid_t group = nobody->pw_gid;
            // The user reaches the archive and owns the install and its folder.
            QVERIFY(QFile::setPermissions(m_dir->path(),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
            // The temporary folder is closed to other users when made. It is opened for passing
            // through only, the archive for reading, and the folder that holds the install is
            // given away whole, because staging creates its folder there.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            giveTree(QFileInfo(m_root).path(), user, group);
            // Runs in the child between fork and exec. The groups and the group id must go before
            // the user id, since a process that has given up root may no longer change them. If
            // any step fails the child ends with 126 instead of staging as root, and _exit skips
            // the exit handlers inherited from this process.
            process.setChildProcessModifier([user, group] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                    ::_exit(126);
            });
        }
        const QStringList installed = treeOf(m_root);
        process.start(
            runner, { file, m_root, m_keys.publicKey(), m_keys.sign(archive), appId(), QString::number(kNewBuild) });
        QVERIFY(process.waitForFinished(30000));
        // The runner also returns 0 for a refused archive and tells the outcome in its output. Any
        // other code means it didn't get that far, for example 126 from the change of user or 2
        // for wrong arguments.
        QCOMPARE(process.exitCode(), 0);
        const QString said = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (staged) {
            QVERIFY2(said.startsWith(u"staged "_s), qPrintable(said));
            // One entry, the fresh staging folder, and no temporary remains next to it.
            QCOMPARE(besideInstall().size(), 1);
        } else {
            QCOMPARE(said, u"failed The update couldn’t be unpacked."_s);
            QCOMPARE(besideInstall(), QStringList());
        }
        QCOMPARE(treeOf(m_root), installed);
    }

    void noInstallFolderOpensThePage_data()
    {
        QTest::addColumn<QString>("dmg");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org/tolva"_s << true;
        QTest::newRow("http elsewhere") << u"http://example.org/tolva"_s << false;
    }

    void noInstallFolderOpensThePage()
    {
        QFETCH(QString, dmg);
        QFETCH(bool, opens);
        // Stands for a program that doesn't run from a folder it may replace. All that is left is
        // the manifest's page, which is held to the same rule as the download: plain http to
        // another host is refused, and the state then is Failed.
        m_updater->environment().installRoot = std::nullopt;
        QJsonObject offered = manifest(releasekit::zip(goodRelease()));
        offered[u"dmg"_s] = dmg;
        offer(offered);
        m_updater->install();
        QCOMPARE(m_opened.size(), opens ? 1 : 0);
        QCOMPARE(m_updater->state().kind, opens ? AppUpdater::State::Kind::Idle : AppUpdater::State::Kind::Failed);
        QVERIFY(m_server.requestsTo(u"/release.zip"_s).isEmpty());
    }

    // Where the program runs decides whether it may replace itself: only a
    // folder of the release's shape that it may write; a packaged install
    // under /usr (no identity file) or a read-only folder opens the page.
    void whereItRunsDecidesInPlace_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("release folder") << u"apps/Tolva/bin"_s << false << true;
        QTest::newRow("packaged under usr") << u"usr/bin"_s << false << false;
        QTest::newRow("not a bin folder") << u"apps/Tolva/lib"_s << false << false;
        QTest::newRow("read-only release folder") << u"apps/Tolva/bin"_s << true << false;
    }

    void whereItRunsDecidesInPlace()
    {
        QFETCH(QString, programFolder);
        QFETCH(bool, readOnly);
        QFETCH(bool, inPlace);
        if (readOnly && ::geteuid() == 0)
            QSKIP("root may write any folder");
        // A packaged install as the Debian package lays it out.
        const QString usr = m_dir->path() + u"/usr"_s;
        // Empty files suffice: what counts is which names exist where. There is a "bin" holding
        // the program, but no identity file above it.
        for (const QString& file : { u"bin/tolva"_s, u"bin/tolva-notifier"_s, u"lib/tolva/libtolva_app.so"_s,
                 u"share/applications/org.tolva.calendar.desktop"_s }) {
            QVERIFY(QDir().mkpath(QFileInfo(usr + u'/' + file).absolutePath()));
            QFile touch(usr + u'/' + file);
            QVERIFY(touch.open(QIODevice::WriteOnly));
        }
        // Looked up while the folder can still be written, so the read-only row gets a root too.
        // The missing right to write is then something install() has to notice by itself.
        const std::optional<QString> root = AppUpdater::installRootOf(m_dir->path() + u'/' + programFolder);
        QCOMPARE(root.has_value(), programFolder == u"apps/Tolva/bin"_s);
        m_updater->environment().installRoot = root;
        const QString apps = m_dir->path() + u"/apps"_s;
        if (readOnly)
            QVERIFY(QFile::setPermissions(apps, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Gives the right to write back even when a comparison returns early; the temporary folder
        // couldn't be removed otherwise.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(apps, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        const QByteArray archive = releasekit::zip(goodRelease());
        m_server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::text(200, archive, "application/zip"));
        offer(manifest(archive));
        m_updater->install();
        if (inPlace) {
            QCOMPARE(m_updater->state().kind, AppUpdater::State::Kind::Updating);
            QTRY_COMPARE(m_quits, 1);
            QVERIFY(m_opened.isEmpty());
        } else {
            // Compared directly after install(), without waiting: the decision for the page is
            // made before any download starts, as the empty request list confirms.
            QCOMPARE(m_opened, QList<QUrl>({ QUrl(u"https://example.org/tolva"_s) }));
            QCOMPARE(m_updater->state().kind, AppUpdater::State::Kind::Idle);
            QVERIFY(m_server.requestsTo(u"/release.zip"_s).isEmpty());
        }
    }

    void aBuildWithoutAKeyOpensThePage()
    {
        // Without a key no signature can be checked, so the updater doesn't download at all,
        // however well the archive is signed.
        m_updater->environment().publicKey.clear();
        offer(manifest(releasekit::zip(goodRelease())));
        m_updater->install();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_server.requestsTo(u"/release.zip"_s).isEmpty());
    }

    void theQuitThatDoesNotCome()
    {
        // Enough waits that the script is still running when the time limit passes; with the
        // single wait from init() it might have given up by itself, and its end would prove
        // nothing.
        m_updater->environment().scriptWaits = 600;
        m_server.on(u"GET"_s, u"/release.zip"_s,
            FakeServer::Reply::text(200, releasekit::zip(goodRelease()), "application/zip"));
        offer(manifest(releasekit::zip(goodRelease())));
        m_updater->install();
        QTRY_COMPARE(m_quits, 1);
        // Kept as text, because the folder is gone by the time its name is needed to look for the
        // script among the processes.
        const QString staged = stagedFolder();
        QVERIFY(QFileInfo::exists(staged));
        QTRY_COMPARE(processesMentioning(staged), 1); // the waiting script
        m_clock->advance(m_updater->environment().quitBound);
        // The limit is handled within advance(): the failure stands and the folder is gone without
        // the event loop running. Only the script's end is waited for, as another process takes
        // time to stop.
        QCOMPARE(
            m_updater->state(), AppUpdater::State::failed(u"Tolva didn’t quit, so the update wasn’t installed."_s));
        QVERIFY(stagedFolders().isEmpty());
        // The script is stopped, so a later end of the program swaps nothing.
        QTRY_COMPARE(processesMentioning(staged), 0);
        // Offered again, and a new attempt starts from the download.
        m_updater->environment().scriptWaits = 1;
        // Uses the archive still being offered. The failed attempt has removed its staging folder,
        // so a second quit request means the download and the staging were done again.
        m_updater->install();
        QTRY_COMPARE(m_quits, 2);
    }

    // A link planted where the staging folder goes, or a folder others may
    // change: the planted target is never emptied or written into.
    void stagingBesideTheInstall_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("message");
        QTest::newRow("link at the old name") << u"link"_s << QString();
        QTest::newRow("link at a fresh name") << u"fresh link"_s << QString();
        QTest::newRow("folder writable by others") << u"open"_s << u"The folder “%1” can be changed by other users."_s;
    }

    void stagingBesideTheInstall()
    {
        QFETCH(QString, plant);
        QFETCH(QString, message);
        const QString victim = m_dir->path() + u"/victim"_s;
        releasekit::writeFolder(victim, { Entry::file(u"keep"_s, "mine") });
        const QString parent = QFileInfo(m_root).path();
        if (plant == u"link"_s)
            QVERIFY(QFile::link(victim, staging()));
        if (plant == u"fresh link"_s)
            QVERIFY(QFile::link(victim, staging() + u"-AAAAAA"_s));
        // In Qt's hexadecimal permissions each digit stands for one party, so 0x7777 gives
        // everybody all rights on the folder that holds the install.
        if (plant == u"open"_s)
            QVERIFY(QFile::setPermissions(parent, QFile::Permissions(0x7777)));
        m_server.on(u"GET"_s, u"/release.zip"_s,
            FakeServer::Reply::text(200, releasekit::zip(goodRelease()), "application/zip"));
        offer(manifest(releasekit::zip(goodRelease())));
        m_updater->install();
        QTRY_VERIFY(m_updater->state().kind != AppUpdater::State::Kind::Updating || m_quits > 0);
        // Closed again once the outcome stands, ahead of the comparisons that might leave the test
        // early.
        QFile::setPermissions(parent, QFile::Permissions(0x7755));
        if (message.isEmpty())
            QCOMPARE(m_quits, 1);
        else
            QCOMPARE(m_updater->state(), AppUpdater::State::failed(message.arg(parent)));
        // The file survives and no other has joined it, so the link was neither emptied through
        // nor unpacked through.
        QCOMPARE(QDir(victim).entryList(QDir::Files), QStringList { u"keep"_s });
    }

    // Staging and the swap name their folders by path, so another user who
    // may change a folder on the way could put an entry of theirs in the
    // place of one of ours: the folder is named, nothing is staged or
    // changed. On the way, a sticky folder is safe (others can't move our
    // entries); beside the install it is not (the swap leaves the install's
    // name free for a moment). A group that is ours alone is no one else's.
    void stagingOnlyWhereNoOtherUserCanChangeTheWay_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("refused");
        QTest::newRow("beside: writable by a group of others")
            << u"apps"_s << 0775 << QString() << u"other"_s << false << true;
        QTest::newRow("beside: writable by our own group")
            << u"apps"_s << 0775 << QString() << u"own"_s << false << false;
        QTest::newRow("beside: writable by all, sticky")
            << u"apps"_s << 01777 << QString() << QString() << false << true;
        QTest::newRow("beside: another user's") << u"apps"_s << 0755 << u"other"_s << QString() << false << true;
        QTest::newRow("on the way: writable by all") << u"."_s << 0777 << QString() << QString() << false << true;
        QTest::newRow("on the way: writable by a group of others")
            << u"."_s << 0775 << QString() << u"other"_s << false << true;
        QTest::newRow("on the way: writable by all, sticky")
            << u"."_s << 01777 << QString() << QString() << false << false;
        QTest::newRow("on the way: another user's, sticky")
            << u"."_s << 01777 << u"other"_s << QString() << false << true;
        QTest::newRow("through a link in a folder writable by all")
            << u"open"_s << 0777 << QString() << QString() << true << true;
        QTest::newRow("through a link in a folder closed to others")
            << u"open"_s << 0755 << QString() << QString() << true << false;
    }

    void stagingOnlyWhereNoOtherUserCanChangeTheWay()
    {
        QFETCH(QString, folder);
        // Modes are octal, with a leading 1 for the sticky bit, in which only an entry's owner,
        // the folder's owner or root may rename or remove it. QFile's permissions have no flag for
        // it, hence chmod below.
        QFETCH(int, mode);
        QFETCH(QString, owner);
        QFETCH(QString, group);
        QFETCH(bool, throughLink);
        QFETCH(bool, refused);
        const passwd* nobody = ::getpwnam("nobody");
        // Giving a folder away takes root and a second user to give it to; the rows that only
        // change the mode run for anybody.
        if ((!owner.isEmpty() || group == u"other"_s) && (::geteuid() != 0 || !nobody))
            QSKIP("only root gives a folder to another user or group");
        const passwd* self = ::getpwuid(::geteuid());
        const struct group* own = self ? ::getgrgid(self->pw_gid) : nullptr;
        // A group counts as our own when it bears the user's name and lists nobody else: the
        // member list is empty, or holds the user's name and then ends. With a second member a
        // folder writable by the group could be changed by that person.
        if (group == u"own"_s
            && (!own || qstrcmp(own->gr_name, self->pw_name) != 0
                || (own->gr_mem && own->gr_mem[0] && (qstrcmp(own->gr_mem[0], self->pw_name) != 0 || own->gr_mem[1]))))
            QSKIP("no group of our own");
        // Cleaning turns "DIR/." into "DIR", the form in which the updater's message is expected
        // to name the folder.
        const QString path = QDir::cleanPath(m_dir->path() + u'/' + folder);
        QString installRoot = m_root;
        if (throughLink) {
            // The install is reached as "open/link/Tolva", the link leading to
            // "apps".
            QVERIFY(QDir().mkpath(path));
            // The link is relative to the folder it lies in, so "open/link" leads to "apps" beside
            // "open". Whoever may change "open" could aim the link elsewhere, so that folder
            // counts as part of the way too.
            QVERIFY(QFile::link(u"../apps"_s, path + u"/link"_s));
            installRoot = path + u"/link/Tolva"_s;
        }
        const QByteArray native = QFile::encodeName(path);
        struct stat was { };
        QCOMPARE(::lstat(native.constData(), &was), 0);
        // Registered before the first change, with the values read from the folder, so it can be
        // removed afterwards even if a later step fails.
        const auto restore = qScopeGuard([&] {
            ::chmod(native.constData(), was.st_mode & 07777);
            ::lchown(native.constData(), was.st_uid, was.st_gid);
        });
        // An id of -1 tells lchown to leave that owner or group as it is, so rows that name
        // neither change only the mode.
        const uid_t user = owner.isEmpty() ? uid_t(-1) : nobody->pw_uid;
        const gid_t grouped = group == u"other"_s ? nobody->pw_gid : group == u"own"_s ? self->pw_gid : gid_t(-1);
        QCOMPARE(::lchown(native.constData(), user, grouped), 0);
        QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
        m_updater->environment().installRoot = installRoot;
        m_server.on(u"GET"_s, u"/release.zip"_s,
            FakeServer::Reply::text(200, releasekit::zip(goodRelease()), "application/zip"));
        offer(manifest(releasekit::zip(goodRelease())));
        const QStringList installed = treeOf(m_root);
        m_updater->install();
        QTRY_VERIFY(m_updater->state().kind != AppUpdater::State::Kind::Updating || m_quits > 0);
        if (refused) {
            // The message names the folder at fault: for "beside" rows the one holding the
            // install, for "on the way" rows the one above it, and for the link the folder the
            // link lies in, not the one it leads to.
            QCOMPARE(m_updater->state(),
                AppUpdater::State::failed(u"The folder “%1” can be changed by other users."_s.arg(path)));
            QCOMPARE(m_quits, 0);
            // The way is refused before anything is created: not even an empty staging folder
            // remains beside the install.
            QCOMPARE(besideInstall(), QStringList());
        } else {
            QCOMPARE(m_quits, 1);
        }
        QCOMPARE(treeOf(m_root), installed);
    }

    // Whichever allocation fails while a staged tree is judged or removed,
    // every folder opened for it is closed again.
    void descriptorsCloseWhateverFails_data()
    {
        QTest::addColumn<bool>("removing");
        QTest::newRow("judging its links") << false;
        QTest::newRow("removing it") << true;
    }

    void descriptorsCloseWhateverFails()
    {
        QFETCH(bool, removing);
        const QString tree = m_dir->path() + u"/staged"_s;
        std::vector<Entry> entries = goodRelease();
        // Three files in a folder that removal can't empty until it has changed the mode. Together
        // with the link and the deep path below, this makes both functions go through their nested
        // folders with several of them open at once.
        Entry closed = Entry::folder(u"Tolva/lib/closed"_s);
        entries.push_back(closed);
        for (const QString& name : { u"a"_s, u"b"_s, u"c"_s })
            entries.push_back(Entry::file(u"Tolva/lib/closed/"_s + name, "x"));
        entries.push_back(Entry::link(u"Tolva/lib/current"_s, u"libtolva.so"_s));
        entries.push_back(Entry::file(u"Tolva/share/deep/er/still/f"_s, "f"));
        int failures = 0;
        // Each round allows one more allocation than the last: the first fails at once, the second
        // after one success, and so on. The first round without a failure has gone through every
        // allocation, which ends the loop.
        for (long succeeding = 0;; ++succeeding) {
            // Clears what the last round left half removed or merely judged. In the first round
            // there is no tree yet, so a missing folder has to count as removed.
            QVERIFY(updatestaging::removeStaged(tree));
            releasekit::writeFolder(tree, entries);
            // A folder its owner can't change, which removing opens up.
            QFile::setPermissions(tree + u"/Tolva/lib/closed"_s, QFile::ReadOwner | QFile::ExeOwner);
            const int before = openDescriptors();
            bool failed = false;
            try {
                // Lives only for the call under test: it ends before the handler runs, so the
                // counting and comparing that follow can allocate freely.
                const FailingAllocation failing(succeeding);
                if (removing)
                    updatestaging::removeStaged(tree);
                else
                    updatestaging::linksStayInside(tree);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            QCOMPARE(openDescriptors(), before);
            if (!failed)
                break;
            ++failures;
            // An upper bound, so a call that kept failing no matter how much it may allocate ends
            // the test instead of looping for ever.
            QVERIFY(succeeding < 100000);
        }
        // Without a single failure the comparisons above would have tested nothing.
        QVERIFY(failures > 0);
        // The last round ran undisturbed, so removal must have completed there. Judging leaves the
        // tree standing, with its closed folder, for a proper removal.
        if (removing)
            QVERIFY(!QFileInfo::exists(tree));
        else
            QVERIFY(updatestaging::removeStaged(tree));
    }

    // In a C locale, whose character set is ASCII, names that are not ASCII
    // unpack as the archive holds them, and are judged as any other: one
    // that leaves the folder, or a link that leads out, is still refused.
    void namesNotInAsciiInACLocale_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // The paths (below the folder unpacked into) that are there after;
        // none: the archive is refused.
        QTest::addColumn<QStringList>("unpacked");
        QTest::newRow("a folder, a file and a link")
            << releasekit::zip(
                   { Entry::folder(u"Tolva/Données"_s), Entry::file(u"Tolva/Données/Résumé · 日本.ics"_s, "x"),
                       Entry::link(u"Tolva/lien→"_s, u"Données/Résumé · 日本.ics"_s) })
            << QStringList { u"Tolva/Données/Résumé · 日本.ics"_s, u"Tolva/lien→"_s };
        QTest::newRow("../é") << releasekit::zip({ Entry::file(u"../é"_s, "out") }) << QStringList();
        QTest::newRow("Tolva/é/../../é") << releasekit::zip({ Entry::file(u"Tolva/é/../../é"_s, "out") })
                                         << QStringList();
        QTest::newRow("absolute") << releasekit::zip({ Entry::file(m_home.path() + u"/plantéd"_s, "out") })
                                  << QStringList();
        QTest::newRow("a link out") << releasekit::zip({ Entry::link(u"Tolva/é"_s, u"../../é"_s) }) << QStringList();
        QTest::newRow("an absolute link") << releasekit::zip({ Entry::link(u"Tolva/é"_s, u"/étc"_s) }) << QStringList();
    }

    void namesNotInAsciiInACLocale()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QStringList, unpacked);
        // Copied, because setlocale returns a pointer to storage that the next call may overwrite,
        // and the name is needed to put the locale back. The locale belongs to the whole process,
        // so leaving it changed would reach the tests that follow.
        const QByteArray before = std::setlocale(LC_ALL, nullptr);
        const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, before.constData()); });
        QVERIFY(std::setlocale(LC_ALL, "C"));

        const QString file = m_dir->path() + u"/release.zip"_s;
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        QCOMPARE(written.write(archive), archive.size());
        written.close();
        const QString into = m_dir->path() + u"/into"_s;
        QVERIFY(QDir().mkpath(into));
        bool refused = false;
        try {
            // Called directly rather than through the updater, with the limits of init(): 1 MiB
            // and 64 entries. Errors therefore arrive here as exceptions and not as a state.
            updatestaging::unpack(file, into, 1 << 20, 64);
        } catch (const AppUpdater::UpdateError& error) {
            QCOMPARE(error.message(), u"The update couldn’t be unpacked."_s);
            refused = true;
        }
        // An empty list stands for a refusal, so this catches both a hostile archive that was
        // unpacked and a good one that was refused.
        QCOMPARE(refused, unpacked.isEmpty());
        for (const QString& path : unpacked) {
            QFileInfo info(into + u'/' + path);
            // exists() follows links and is false for a dangling one; asking for the link itself
            // as well keeps a missing name and a wrong target apart.
            QVERIFY2(info.exists() || info.isSymLink(), qPrintable(path));
        }
        // The last path listed is the link. Reading "x" through it shows that its target text was
        // kept byte for byte and still matches the name of the file.
        if (!unpacked.isEmpty())
            QCOMPARE(readAll(into + u'/' + unpacked.last()), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(m_home.path() + u"/plantéd"_s));
        // From the folder unpacked into, "../é" would have come out here.
        QVERIFY(!QFileInfo::exists(m_dir->path() + u"/é"_s));
    }

    // A stalled download fails with the download error, and a new attempt
    // starts over.
    void aStalledDownloadTimesOut()
    {
        // A short limit on the silence of the connection. This wait is in real time, unlike the
        // polling, so the manual clock isn't advanced here.
        m_updater->environment().downloadIdle = 300ms;
        m_server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::hang());
        offer(manifest(releasekit::zip(goodRelease())));
        m_updater->install();
        QCOMPARE(m_updater->state(), AppUpdater::State::updating());
        // The 0 stands where a failed answer has its HTTP status, such as the 500 of the "download
        // 500" row: the server never answered, so there is none.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_updater->state(), AppUpdater::State::failed(u"The update couldn’t be downloaded (0)."_s), 10000);
        m_server.on(u"GET"_s, u"/release.zip"_s,
            FakeServer::Reply::text(200, releasekit::zip(goodRelease()), "application/zip"));
        m_updater->install();
        QTRY_COMPARE(m_quits, 1);
    }

    // --- the swap script, run for real ---

    void scriptSwapsOnceTheProgramHasGone()
    {
        QProcess gone;
        gone.start(u"/bin/true"_s);
        QVERIFY(gone.waitForStarted());
        // Read while the process object still knows it, as QProcess gives 0 once the process has
        // finished. Waiting for the end then yields an id whose process is certainly gone, and the
        // script needn't wait.
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString stagingFolder = staging();
        releasekit::writeFolder(stagingFolder, releasekit::installFolder(u"Other name"_s, appId(), kNewBuild));
        // The program to wait for, the new folder, the install to replace, the staging folder to
        // clear, the number of waits and the arguments for the restart. The new folder's name
        // differs from the install's and has a space in it, so the script has to quote its paths
        // and can't rely on the names matching.
        swapscript::Arguments arguments { gonePid, stagingFolder + u"/Other name"_s, m_root, stagingFolder, 5,
            { u"-profile"_s, u"Work"_s } };
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString started = m_dir->path() + u"/started"_s;
        // Inherited by the script and then by the program it starts, which reports its build and
        // arguments in this file.
        environment.insert(u"TOLVA_STARTED"_s, started);
        script.setProcessEnvironment(environment);
        script.start(u"/bin/sh"_s, swapscript::shellArguments(arguments));
        QVERIFY(script.waitForFinished());
        QCOMPARE(script.exitCode(), 0);
        QVERIFY(readAll(m_root + u"/identity.json"_s).contains("\"build\":2"));
        QVERIFY(!QFileInfo::exists(stagingFolder));
        // Waited for, since the script may end before the program it started has written its line.
        // The line shows that the new build runs, with both arguments intact and in order.
        QTRY_COMPARE(readAll(started), QByteArray("build 2 -profile Work\n"));
    }

    // A new install folder called "old" is not where the old build is put.
    void scriptSwapsANewFolderCalledOld()
    {
        QProcess gone;
        gone.start(u"/bin/true"_s);
        QVERIFY(gone.waitForStarted());
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString stagingFolder = staging();
        releasekit::writeFolder(stagingFolder, releasekit::installFolder(u"old"_s, appId(), kNewBuild));
        // The script moves the installed build aside to "old" in the staging folder, the very name
        // the new build has here. Moving a folder onto an existing one puts it inside instead of
        // replacing it, which would leave one build within the other.
        swapscript::Arguments arguments { gonePid, stagingFolder + u"/old"_s, m_root, stagingFolder, 5, {} };
        QProcess script;
        script.start(u"/bin/sh"_s, swapscript::shellArguments(arguments));
        QVERIFY(script.waitForFinished());
        QCOMPARE(script.exitCode(), 0);
        QVERIFY(readAll(m_root + u"/identity.json"_s).contains("\"build\":2"));
        QVERIFY(!QFileInfo::exists(m_root + u"/old"_s));
        QVERIFY(!QFileInfo::exists(stagingFolder));
    }

    void scriptGivesUpOnAProgramThatStays()
    {
        const QString stagingFolder = staging();
        releasekit::writeFolder(stagingFolder, goodRelease());
        // The id of this test program, which certainly outlives the script. After its two waits
        // the script has to clear the staging folder, leave the install alone and report failure
        // with 1.
        swapscript::Arguments arguments { QCoreApplication::applicationPid(), stagingFolder + u"/Tolva"_s, m_root,
            stagingFolder, 2, {} };
        QProcess script;
        script.start(u"/bin/sh"_s, swapscript::shellArguments(arguments));
        QVERIFY(script.waitForFinished());
        QCOMPARE(script.exitCode(), 1);
        QVERIFY(!QFileInfo::exists(stagingFolder));
        QVERIFY(readAll(m_root + u"/identity.json"_s).contains("\"build\":1"));
    }

    void scriptKeepsTheOldBuildWhenBothMovesFail()
    {
        QProcess gone;
        gone.start(u"/bin/true"_s);
        QVERIFY(gone.waitForStarted());
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString stagingFolder = staging();
        releasekit::writeFolder(stagingFolder, goodRelease());
        // A "mv" that moves once (the old build aside) and then fails.
        const QString tools = m_dir->path() + u"/tools"_s;
        // Counts its calls in the file named by MOVES. The first call is handed on to the real mv;
        // each later one fails without moving anything.
        releasekit::writeFolder(tools,
            { Entry::file(u"mv"_s,
                "#!/bin/sh\nn=$(cat \"$MOVES\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$MOVES\"\n"
                "[ \"$n\" -eq 1 ] && exec /bin/mv \"$@\"\nexit 1\n",
                0755) });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tools folder comes first, so the script's "mv" is found there, while everything else
        // it calls still comes from the system.
        environment.insert(u"PATH"_s, tools + u":/usr/bin:/bin"_s);
        environment.insert(u"MOVES"_s, m_dir->path() + u"/moves"_s);
        swapscript::Arguments arguments { gonePid, stagingFolder + u"/Tolva"_s, m_root, stagingFolder, 5, {} };
        QProcess script;
        script.setProcessEnvironment(environment);
        script.start(u"/bin/sh"_s, swapscript::shellArguments(arguments));
        QVERIFY(script.waitForFinished());
        // Three calls: the old build aside (succeeds), the new one into place (fails), the old one
        // back (fails). A 2 here would mean the script never tried to put the old build back.
        QCOMPARE(readAll(m_dir->path() + u"/moves"_s), QByteArray("3\n"));
        QVERIFY(script.exitCode() != 0);
        // The only copy of the installed build is kept where it was moved.
        QVERIFY(readAll(stagingFolder + u"/old/identity.json"_s).contains("\"build\":1"));
    }

    // --- the pill ---

    void pillFollowsTheState()
    {
        offer(manifest(releasekit::zip(goodRelease())));
        UpdatePill pill(*m_updater, nullptr);
        QCOMPARE(pill.text(), u"Update available"_s);
        QVERIFY(pill.isEnabled());
        QVERIFY(pill.toolTip().isEmpty());
        QCOMPARE(pill.sizeHint().height(), 26);

        // Five bytes against the size of the real archive in the manifest, so the download ends
        // quickly in the error whose text the tooltip shows below.
        m_server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::text(200, "short", "application/zip"));
        pill.resize(pill.sizeHint());
        pill.show();
        // A click on the padding, outside the text, installs too.
        QTest::mouseClick(&pill, Qt::LeftButton, {}, QPoint(3, 13));
        // Compared without waiting: the click installs at once, and the pill follows the updater's
        // state within the same call.
        QCOMPARE(pill.text(), u"Updating…"_s);
        QVERIFY(!pill.isEnabled());
        QVERIFY(pill.toolTip().isEmpty());
        // A failure isn't shown in the pill's text: the text returns to the offer, so the pill can
        // be clicked again, and the reason goes into the tooltip.
        QTRY_COMPARE(pill.toolTip(), u"The update didn’t download whole."_s);
        QCOMPARE(pill.text(), u"Update available"_s);
        QVERIFY(pill.isEnabled());
    }

    void pillFillFollowsHoverAndScheme()
    {
        offer(manifest(releasekit::zip(goodRelease())));
        QWidget window;
        // The window owns the pill and is destroyed at the end of the test, before cleanup()
        // destroys the updater the pill refers to.
        auto* pill = new UpdatePill(*m_updater, &window);
        pill->resize(pill->sizeHint());
        window.resize(200, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ColorScheme::setDark(&window, false);
        // Sent first so the starting point is known, even if the real pointer happens to rest over
        // the window when it opens.
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(5, 5));
        QCoreApplication::sendEvent(pill, &leave);
        QCOMPARE(pill->fill(), QColor(u"#b84a3c"_s));
        QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
        QCoreApplication::sendEvent(pill, &enter);
        QCOMPARE(pill->fill(), QColor(u"#c25446"_s));
        // The scheme switches while the pill is shown.
        ColorScheme::setDark(&window, true);
        // The pointer is still over the pill, so this is the hovered fill of the dark scheme. It
        // must follow the switch without any further event being sent to the pill.
        QCOMPARE(pill->fill(), QColor(u"#8f3f35"_s));
        // While installing, hovering leaves the fill alone.
        m_server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::hang());
        m_updater->install();
        QCOMPARE(m_updater->state(), AppUpdater::State::updating());
        // No leave event has been sent, so the pill still counts as hovered, yet it shows the fill
        // for installing instead of the hovered one above.
        QCOMPARE(pill->fill(), QColor(u"#82372e"_s));
    }
};

TOLVA_TEST_MAIN(AppUpdaterTest)
#include "tst_AppUpdater.moc"
