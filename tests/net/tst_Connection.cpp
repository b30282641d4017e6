/*
 * Checks how server connections are stored, listed, chosen and forgotten, with the settings and
 * the keys kept apart: origins live in AppProfile::defaults(), keys in the current KeyStore. That
 * store is the keys file unless a test installs a MemoryKeyring, whose flags make it fail on
 * demand. Every case starts from wiped folders under one temporary home and a fresh launch(), so
 * the order of cases doesn't matter. Later cases work on KeysFile directly, with damaged files,
 * links, pipes and competing processes in its way.
 */
#include "PipeWaits.h"
#include "TestMain.h"
#include "net/Connection.h"
#include "net/KeyStore.h"
#include "net/KeysFile.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A keyring that keeps keys in memory.
class MemoryKeyring : public KeyStore {
public:
    QMap<QString, QString> items;
    // Makes write() fail and leaves the items untouched; reading and removing still work.
    bool refuse = false;
    // Makes remove() fail with the key still held, as a keyring that won't let go of an entry.
    bool keepOnRemove = false;

    std::optional<QString> read(const QString& account) override
    {
        if (!items.contains(account))
            return std::nullopt;
        return items.value(account);
    }
    bool write(const QString& account, const QString& text) override
    {
        if (refuse)
            return false;
        items.insert(account, text);
        return true;
    }
    // Removing an account that isn't there counts as success; only keepOnRemove makes this fail.
    bool remove(const QString& account) override
    {
        if (keepOnRemove)
            return false;
        items.remove(account);
        return true;
    }
};

// A file that can't be opened and one that holds no JSON object both give an empty object, so an
// empty result alone doesn't prove that the file exists.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    const QUrl m_a { u"https://a.example"_s };
    const QUrl m_b { u"http://localhost:3000"_s };

    static QString keysPath() { return AppProfile::keysFolder() + u"/keys.json"_s; }

    // Stands in for a program start: it resets the static state of AppProfile and Connection, so
    // what a test reads afterwards isn't left over from the case before. A bundle id can be given
    // to start as another build.
    void launch(const QString& bundleId = {})
    {
        AppProfile::resetForTesting({ u"tolva"_s }, bundleId);
        Connection::resetForTesting();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // QTest runs this before the first init(), so the settings and keys folders are already
        // redirected when launch() first sets up the profile. Without it the tests would work on
        // the user's own files.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
    }

    void init()
    {
        // Settings reach their file at the end of the event-loop turn: the
        // last case's are written before the files are wiped, not after.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        QDir(m_home.filePath(u"config"_s)).removeRecursively();
        QDir(m_home.filePath(u"data"_s)).removeRecursively();
        // A failed check returns from its test at once and can leave a MemoryKeyring installed;
        // this brings the keys file back for the next case.
        KeyStore::install(nullptr);
        launch();
    }

    // Typed addresses become origins; only a loopback host goes without TLS.
    void originFrom_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("origin"); // empty: none
        // Blanks around the text and the path after the port are dropped. With no scheme typed, a
        // loopback host gets http and any other host https.
        QTest::newRow("local with path and blanks") << "  localhost:3000/calendar \n"
                                                    << "http://localhost:3000";
        QTest::newRow("loopback address") << "127.0.0.1"
                                          << "http://127.0.0.1";
        QTest::newRow("other loopback address") << "127.0.0.2:8080/x"
                                                << "http://127.0.0.2:8080";
        QTest::newRow("IPv6 loopback") << "[::1]:8080"
                                       << "http://[::1]:8080";
        QTest::newRow("scheme and host case") << "HTTPS://Host:8443/x?y=1"
                                              << "https://host:8443";
        QTest::newRow("bare host") << "cal.example.com"
                                   << "https://cal.example.com";
        // The host has to match as a whole. Taking any name that begins with "localhost" for a
        // local one would send the key to a remote server without TLS.
        QTest::newRow("local-looking prefix") << "localhost.example.net"
                                              << "https://localhost.example.net";
        QTest::newRow("loopback-looking prefix") << "127.0.0.1.example.net"
                                                 << "https://127.0.0.1.example.net";
        // A typed scheme wins over the default, so http stays even for a host that isn't loopback.
        QTest::newRow("typed http kept") << "http://example.com/x"
                                         << "http://example.com";
        QTest::newRow("user and fragment dropped") << "user:pw@host.example/p#f"
                                                   << "https://host.example";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << " \t\n"
                               << "";
        QTest::newRow("scheme alone") << "https://"
                                      << "";
        // Only http and https are schemes of a server.
        QTest::newRow("ftp") << "ftp://x"
                             << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("file, one slash") << "file:/etc/passwd"
                                         << "";
        // With one slash the name is read as a path and the URL has no host, so there is no origin
        // to make.
        QTest::newRow("http, one slash") << "http:/example.com"
                                         << "";
    }

    void originFrom()
    {
        QFETCH(QString, typed);
        QFETCH(QString, origin);
        const std::optional<QUrl> made = Connection::originFrom(typed);
        // No origin is compared as an empty string, which is how the rows write it.
        QCOMPARE(made ? made->toString() : QString(), origin);
    }

    void label()
    {
        QCOMPARE(Connection::label(QUrl(u"http://localhost:3000"_s)), u"localhost:3000"_s);
        QCOMPARE(Connection::label(QUrl(u"https://cal.example.com"_s)), u"cal.example.com"_s);
        QCOMPARE(Connection::label(QUrl(u"file:///x"_s)), u"file:///x"_s);
        // A look-alike host shows in its ASCII form.
        QCOMPARE(Connection::label(QUrl(u"https://%D0%BErvanta.de"_s)), u"xn--rvanta-vqf.de"_s);
    }

    // Saving makes a server current and known; its key goes to the keys file.
    void saveAndRestore()
    {
        Connection { m_a, u"admin-key"_s }.save();
        Connection { m_b, u"cookie"_s, true }.save();
        // The server saved last is the current one, and the session flag comes back with its key.
        QCOMPARE(Connection::saved(), std::optional<Connection>(Connection { m_b, u"cookie"_s, true }));
        QCOMPARE(Connection::load(m_a), std::optional<Connection>(Connection { m_a, u"admin-key"_s }));
        QCOMPARE(Connection::known(), (QList<QUrl> { m_a, m_b }));
        QCOMPARE(AppProfile::defaults().string(u"serverURL"_s), std::optional<QString>(m_b.toString()));

        // Reads the file itself, since a round trip through load() would not show the stored form:
        // an admin key is written bare, a session key with "session:" before it.
        const QJsonObject keys = readJson(keysPath());
        QCOMPARE(keys.value(u"https://a.example"_s).toString(), u"admin-key"_s);
        QCOMPARE(keys.value(u"http://localhost:3000"_s).toString(), u"session:cookie"_s);

        const AdminAPI api = Connection::saved()->unscopedClient();
        QCOMPARE(api, (AdminAPI { m_b, u"cookie"_s, true, false, {} }));
    }

    // A stored "session:" prefix marks a session key; anything else is an admin key.
    void storedForms()
    {
        // Writes to the store directly, so the stored text is exactly what load() has to
        // interpret.
        KeyStore::current().write(m_a.toString(), u"session:k"_s);
        QCOMPARE(Connection::load(m_a), std::optional<Connection>(Connection { m_a, u"k"_s, true }));
        // The colon belongs to the prefix: "sessionk" is an admin key, kept whole.
        KeyStore::current().write(m_a.toString(), u"sessionk"_s);
        QCOMPARE(Connection::load(m_a), std::optional<Connection>(Connection { m_a, u"sessionk"_s, false }));
        QVERIFY(!Connection::load(m_b));
        QVERIFY((Connection { m_a, u"k"_s, true }) != (Connection { m_a, u"k"_s, false }));
    }

    // A key the store refuses is reported, and the current server stays as it was.
    void aRefusedKeyChangesNoSetting()
    {
        // The test keeps its own pointer to the installed store, so it can change how the store
        // behaves between calls.
        auto keyring = std::make_shared<MemoryKeyring>();
        KeyStore::install(keyring);
        QVERIFY((Connection { m_a, u"ka"_s }.save()));
        keyring->refuse = true;
        // The key is stored before the settings change. In the other order, a refused key would
        // leave m_b current with no key to load.
        QVERIFY(!(Connection { m_b, u"kb"_s }.save()));
        QCOMPARE(Connection::saved(), std::optional<Connection>(Connection { m_a, u"ka"_s }));
        QCOMPARE(Connection::known(), QList<QUrl> { m_a });
    }

    // A key the store fails to remove or to store is said so, in both forms;
    // the settings forget the server all the same, and a refused key leaves
    // them as they were.
    void storeFailuresReported_data()
    {
        QTest::addColumn<bool>("awaited");
        QTest::newRow("at once") << false;
        QTest::newRow("awaited") << true;
    }
    void storeFailuresReported()
    {
        QFETCH(bool, awaited);
        auto keyring = std::make_shared<MemoryKeyring>();
        KeyStore::install(keyring);
        QVERIFY((Connection { m_a, u"ka"_s }.save()));
        keyring->refuse = true;
        const Connection refused { m_b, u"kb"_s };
        // storeKey() is the awaited form of the key-writing step alone, while save() also updates
        // the settings; both must report the refusal.
        QVERIFY(!(awaited ? QCoro::waitFor(Connection::storeKey(refused)) : refused.save()));
        QCOMPARE(Connection::known(), QList<QUrl> { m_a });

        keyring->keepOnRemove = true;
        const std::optional<QUrl> leaving = m_a;
        // The result tells of the key, not of the settings: it is false because the key is still
        // in the keyring, yet the server is gone from both the list and "serverURL".
        QVERIFY(!(awaited ? QCoro::waitFor(Connection::forgetLater(leaving)) : Connection::forget(leaving)));
        QVERIFY(Connection::known().isEmpty());
        QVERIFY(!AppProfile::defaults().contains(u"serverURL"_s));

        // Forgetting again works on a server the settings no longer know, so a key left behind by
        // a failed removal can still be removed.
        keyring->keepOnRemove = false;
        QVERIFY(awaited ? QCoro::waitFor(Connection::forgetLater(leaving)) : Connection::forget(leaving));
        QVERIFY(keyring->items.isEmpty());
        KeyStore::install(nullptr);
    }

    // The keys file answers the awaited forms before they return, and a
    // stored key becomes a connection only once remembered and chosen.
    void keysFileAnswersAtOnce()
    {
        QCoro::Task<bool> storing = Connection::storeKey(Connection { m_a, u"ka"_s, true });
        // Ready before anything waits on it: with the keys file the task finishes without going
        // through the event loop.
        QVERIFY(storing.isReady());
        QVERIFY(QCoro::waitFor(std::move(storing)));
        // Storing writes the key and nothing else. The server enters the list with remember() and
        // becomes current with choose(), so a caller can stop in between with the settings
        // unchanged.
        QVERIFY(Connection::known().isEmpty());
        QVERIFY(!Connection::saved());
        // Loading by origin needs only the stored key; m_a isn't in the known list yet.
        QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(m_a);
        QVERIFY(loading.isReady());
        QCOMPARE(QCoro::waitFor(std::move(loading)), std::optional<Connection>(Connection { m_a, u"ka"_s, true }));
        Connection { m_a, u"ka"_s, true }.remember();
        Connection { m_a, u"ka"_s, true }.choose();
        QCOMPARE(Connection::saved(), std::optional<Connection>(Connection { m_a, u"ka"_s, true }));
        QCOMPARE(Connection::known(), QList<QUrl> { m_a });
    }

    // Saving again keeps one entry and rewrites the key's form.
    void saveTwice()
    {
        Connection { m_a, u"k"_s }.save();
        Connection { m_a, u"k"_s, true }.save();
        // Reads the setting itself instead of known(), which adds the current server on its own
        // and so wouldn't prove what was written.
        QCOMPARE(AppProfile::defaults().value(u"servers"_s).toStringList(), QStringList { m_a.toString() });
        QCOMPARE(Connection::saved(), std::optional<Connection>(Connection { m_a, u"k"_s, true }));
    }

    // Choosing switches the current server and nothing else.
    void choose()
    {
        Connection { m_a, u"ka"_s }.save();
        Connection { m_b, u"kb"_s }.save();
        Connection::load(m_a)->choose();
        QCOMPARE(Connection::saved()->origin, m_a);
        QCOMPARE(Connection::known(), (QList<QUrl> { m_a, m_b }));
    }

    // Forgetting removes the key and the entry; "serverURL" only when current.
    void forget()
    {
        // Forgetting with nothing saved must not create a keys file as a side effect.
        Connection::forget();
        QVERIFY(!QFile::exists(keysPath()));

        Connection { m_a, u"ka"_s }.save();
        Connection { m_b, u"kb"_s }.save();
        // m_a isn't the current server here, so only its key and list entry go and m_b stays
        // current.
        Connection::forget(m_a);
        QCOMPARE(Connection::saved()->origin, m_b);
        QVERIFY(!Connection::load(m_a));
        QCOMPARE(Connection::known(), QList<QUrl> { m_b });

        // Without an argument the current server is forgotten. None of the remaining servers takes
        // its place.
        Connection::forget();
        QVERIFY(!Connection::saved());
        QVERIFY(!AppProfile::defaults().contains(u"serverURL"_s));
        QVERIFY(Connection::known().isEmpty());
        QVERIFY(readJson(keysPath()).isEmpty());
    }

    // The current server joins the known list when the list lacks it.
    void knownAddsCurrent()
    {
        // Sets the two settings by hand to get a state save() doesn't leave: a current server that
        // is missing from the list. It is added at the end.
        AppProfile::defaults().set(u"servers"_s, QStringList { m_a.toString() });
        AppProfile::defaults().set(u"serverURL"_s, m_b.toString());
        QCOMPARE(Connection::known(), (QList<QUrl> { m_a, m_b }));
    }

    // "OVServer" with "OVAdminKey" in the standard settings wins over the
    // saved connection and heads the known list.
    void overridePrecedence()
    {
        Connection { m_a, u"ka"_s }.save();
        Defaults standard = Connection::standardDefaults();
        standard.set(u"OVServer"_s, u"localhost:4000"_s);
        // A server without a key makes no override: saved() still answers m_a, and only
        // startingServer() takes up the address.
        QVERIFY(!Connection::debugConnection());
        QCOMPARE(Connection::startingServer(), QUrl(u"http://localhost:4000"_s));
        QCOMPARE(Connection::saved()->origin, m_a);

        standard.set(u"OVAdminKey"_s, u"fixed"_s);
        const Connection fixed { QUrl(u"http://localhost:4000"_s), u"fixed"_s };
        QCOMPARE(Connection::debugConnection(), std::optional<Connection>(fixed));
        QCOMPARE(Connection::saved(), std::optional<Connection>(fixed));
        // The override's key is answered for its own origin although it isn't in the store; other
        // origins still load their stored keys.
        QCOMPARE(Connection::load(fixed.origin), std::optional<Connection>(fixed));
        QCOMPARE(Connection::load(m_a), std::optional<Connection>(Connection { m_a, u"ka"_s }));
        QCOMPARE(Connection::known(), (QList<QUrl> { fixed.origin, m_a }));
        // The override's key is never written anywhere.
        QVERIFY(!readJson(keysPath()).contains(fixed.origin.toString()));

        standard.remove(u"OVServer"_s);
        standard.remove(u"OVAdminKey"_s);
        // With the override gone the default is answered, although m_a is still the saved server:
        // startingServer() doesn't look at the saved connection.
        QCOMPARE(Connection::startingServer(), Connection::defaultServer());
        QCOMPARE(Connection::defaultServer().scheme(), u"https"_s);
    }

    // Keys sit in an owner-only file in an owner-only folder.
    void keysFilePermissions()
    {
        QDir().mkpath(AppProfile::keysFolder());
        // Opens the folder to group and others first (0x7755 in Qt's flags is mode 755), so the
        // save has to tighten a folder that already exists, not just create a private one.
        QFile::setPermissions(AppProfile::keysFolder(), QFileDevice::Permissions(0x7755));
        Connection { m_a, u"ka"_s }.save();
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileInfo file(keysPath());
        // The mask leaves out Qt's separate "user" flags, which describe the current user's access
        // and would upset the comparison. ExeOwner is in the mask, so the file must not be
        // executable either.
        QCOMPARE(file.permissions() & (owner | others | QFileDevice::ExeOwner), owner);
        const QFileInfo folder(AppProfile::keysFolder());
        QCOMPARE(folder.permissions() & others, QFileDevice::Permissions());
        // The owner needs the execute bit to enter the folder; without it the keys file couldn't
        // be opened.
        QVERIFY(folder.permissions() & QFileDevice::ExeOwner);
    }

    // A keys file that can't be read is kept aside, never overwritten.
    void corruptKeysFileKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One case is cut-off JSON, the other valid JSON of the wrong shape; both must be treated
        // as unreadable, not as an empty set of keys.
        QTest::newRow("not JSON") << QByteArray("{\"https://old\": \"k\"");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
    }

    void corruptKeysFileKept()
    {
        QFETCH(QByteArray, bytes);
        QDir().mkpath(AppProfile::keysFolder());
        QFile file(keysPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        KeysFile keys;
        QVERIFY(keys.keys().isEmpty());
        QVERIFY(!keys.read(u"https://old"_s));
        // The write succeeds despite the damaged file: the old bytes are moved to the name
        // lastSetAside() gives, and the new file holds only the new key.
        QVERIFY(keys.write(m_a.toString(), u"ka"_s));

        QVERIFY(keys.lastSetAside());
        QFile aside(*keys.lastSetAside());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        QCOMPARE(readJson(keysPath()), (QJsonObject { { m_a.toString(), u"ka"_s } }));
    }

    // What stands in the keys file's place and is no file of the program's
    // (a link to a file elsewhere, a pipe) is never read through, waited on
    // nor written through: it is moved aside as it is and a new file started.
    void otherThingInTheKeysFilesPlaceKept_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("link to a file elsewhere") << true;
        QTest::newRow("pipe") << false;
    }
    void otherThingInTheKeysFilesPlaceKept()
    {
        QFETCH(bool, link);
        QDir().mkpath(AppProfile::keysFolder());
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"theirs.json"_s);
        // The linked file is a well-formed keys file on purpose: if it were read through the link,
        // keys() below would return its entry and not be empty.
        const QByteArray theirs = QJsonDocument(QJsonObject { { u"https://theirs"_s, u"t"_s } }).toJson();
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(theirs);
        }
        // Kept because setting owner-only permissions on the keys file's path would follow a link
        // and change the other file.
        const QFileDevice::Permissions before = QFileInfo(target).permissions();
        if (link)
            QVERIFY(QFile::link(target, keysPath()));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(keysPath()).constData(), 0600), 0);

        KeysFile keys;
        // Opening a pipe for reading normally blocks until someone opens it for writing, so
        // reading it like a plain file would hang here.
        QVERIFY(keys.keys().isEmpty());
        QVERIFY(keys.write(m_a.toString(), u"ka"_s));
        QVERIFY(keys.lastSetAside());
        // The link itself has to be moved, still pointing at its target, and not a copy of what it
        // points to.
        if (link)
            QCOMPARE(QFileInfo(*keys.lastSetAside()).symLinkTarget(), target);
        QVERIFY(!QFileInfo(keysPath()).isSymLink());
        QCOMPARE(readJson(keysPath()), (QJsonObject { { m_a.toString(), u"ka"_s } }));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), theirs);
        QCOMPARE(QFileInfo(target).permissions(), before);
        QFile::remove(*keys.lastSetAside());
    }

    // A keys file set aside never goes through a link planted at the name it
    // would be kept as: that name is passed over, the link left as it is.
    void keysSetAsideNeverThroughALink()
    {
        QDir().mkpath(AppProfile::keysFolder());
        const QByteArray bytes("{\"https://old\": ");
        {
            QFile file(keysPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QTemporaryDir elsewhere;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QStringList planted;
        // The name a file is set aside under carries the second, so links are planted from two
        // seconds before now to ten after. At 12:00:00 that takes the names from 115958 to 120010,
        // and the write meets a taken name in whichever of those seconds it runs.
        for (int second = -2; second <= 10; ++second) {
            const QString stamp = now.addSecs(second).toString(u"yyyyMMdd-HHmmss"_s);
            planted.append(keysPath() + u".unreadable-"_s + stamp);
            // The links point to files that don't exist; writing through one would create its
            // target, which the check for an empty folder would show.
            QVERIFY(QFile::link(elsewhere.filePath(stamp), planted.last()));
        }

        KeysFile keys;
        QVERIFY(keys.write(m_a.toString(), u"ka"_s));
        QVERIFY(keys.lastSetAside());
        // Another name must be chosen when the stamped one is taken, even if only by a dangling
        // link.
        QVERIFY(!planted.contains(*keys.lastSetAside()));
        QVERIFY(!QFileInfo(*keys.lastSetAside()).isSymLink());
        QFile aside(*keys.lastSetAside());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Asks whether each name is a link, not whether it exists: existence follows the link, and
        // these lead nowhere.
        for (const QString& name : std::as_const(planted))
            QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(readJson(keysPath()), (QJsonObject { { m_a.toString(), u"ka"_s } }));
    }

    // What stands at the keys file's lock and is no lock of the program's (a
    // pipe, which the lock would wait on to tell whether it is stale, a link,
    // a folder) is left as it is: the key is not saved, at once.
    void otherThingAtTheLockRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << u"pipe"_s;
        QTest::newRow("link to a file elsewhere") << u"link"_s;
        QTest::newRow("folder") << u"folder"_s;
    }
    void otherThingAtTheLockRefused()
    {
        QFETCH(QString, kind);
        QDir().mkpath(AppProfile::keysFolder());
        const QString lock = keysPath() + u".lock"_s;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"theirs"_s);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("theirs");
        }
        if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        else if (kind == u"link"_s)
            QVERIFY(QFile::link(target, lock));
        else
            QVERIFY(QDir().mkpath(lock));
        // Uses lstat so that a link is described itself and not the file it leads to.
        struct stat before { };
        QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &before), 0);

        KeysFile keys;
        // Starts as true so that only a write that came back with false passes the check below.
        bool written = true;
        // QTest fails the case if this warning doesn't come, so the refusal has to be logged as
        // well as returned.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The keys file's lock .* can't be taken"_s));
        QVERIFY(pipewaits::returnsUnheld([&] { written = keys.write(m_a.toString(), u"ka"_s); }, { lock }));
        QVERIFY(!written);
        // No lock means no write at all: not even an empty keys file may be left behind.
        QVERIFY(!QFileInfo::exists(keysPath()));
        struct stat after { };
        QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        // Compares the kind of file only, enough to show that the pipe, link or folder wasn't
        // replaced by a lock file.
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("theirs"));
        // The first call removes a pipe or a link, the second a folder; the one that doesn't fit
        // simply fails.
        QFile::remove(lock);
        QDir().rmdir(lock);
    }

    // Two programs writing at once keep each other's keys.
    void twoWriters()
    {
        const QString folder = m_home.filePath(u"race"_s);
        const int count = 40;
        QProcess one;
        QProcess two;
        // Both processes are started before either is waited for, so that their writes can
        // overlap.
        one.start(QStringLiteral(KEYS_WRITER), { folder, u"https://one/"_s, QString::number(count) });
        two.start(QStringLiteral(KEYS_WRITER), { folder, u"https://two/"_s, QString::number(count) });
        QVERIFY(one.waitForFinished(60'000));
        QVERIFY(two.waitForFinished(60'000));
        QCOMPARE(one.exitCode(), 0);
        QCOMPARE(two.exitCode(), 0);
        const QJsonObject keys = KeysFile(folder).keys();
        // The two prefixes never collide, so all 2 * 40 = 80 keys must be there. A writer that
        // saved from an outdated copy of the file would drop some of the other's.
        QCOMPARE(keys.size(), 2 * count);
        QCOMPARE(keys.value(u"https://two/7"_s).toString(), u"key-https://two/7"_s);
    }

    // With a keyring installed, keys go there and not into a file.
    void keyringInstalled()
    {
        auto keyring = std::make_shared<MemoryKeyring>();
        KeyStore::install(keyring);
        Connection { m_a, u"ka"_s }.save();
        // The account name is the origin's text, the same name the keys file uses for its entries.
        QCOMPARE(keyring->items.value(m_a.toString()), u"ka"_s);
        QVERIFY(!QFile::exists(keysPath()));
        QCOMPARE(Connection::saved(), std::optional<Connection>(Connection { m_a, u"ka"_s }));
        Connection::forget();
        QVERIFY(keyring->items.isEmpty());
        KeyStore::install(nullptr);
    }

    // An experimental build starts on the release build's server once.
    void experimentalCarryOver_data()
    {
        QTest::addColumn<bool>("mainHasList");
        QTest::newRow("with list") << true;
        QTest::newRow("without list") << false;
    }

    void experimentalCarryOver()
    {
        QFETCH(bool, mainHasList);
        // Replaces the launch made by init() with one under the experimental bundle id, whose
        // settings are still empty.
        launch(AppProfile::mainBundleId() + u".experimental"_s);
        QVERIFY(AppProfile::experimental());
        // Opens the release build's settings by their suite name, to fill in what the experimental
        // build should find.
        Defaults main(AppProfile::mainDefaultsSuite());
        main.set(u"serverURL"_s, m_b.toString());
        if (mainHasList)
            main.set(u"servers"_s, QStringList { m_a.toString(), m_b.toString() });
        else
            main.remove(u"servers"_s);
        KeyStore::current().write(m_b.toString(), u"kb"_s);

        // The first question asked after the launch already shows the release build's servers.
        // Without a list there, its current server alone makes up the list.
        QCOMPARE(Connection::known(), mainHasList ? (QList<QUrl> { m_a, m_b }) : QList<QUrl> { m_b });
        QCOMPARE(Connection::saved(), std::optional<Connection>(Connection { m_b, u"kb"_s }));
        // The server now stands in the experimental build's own settings and isn't merely read
        // from the other's.
        QCOMPARE(AppProfile::defaults().string(u"serverURL"_s), std::optional<QString>(m_b.toString()));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestConnection)
#include "tst_Connection.moc"
