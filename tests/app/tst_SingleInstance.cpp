#include "PipeWaits.h"
#include "TestMain.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <QLocalServer>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>

#include <cstring>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A second launch, on a thread of its own like another process: claims the
// same socket and hands its items over.
SingleInstance::Role launchBeside(
    const QString& folder, const QString& name, const QList<QUrl>& items, const LaunchToken& token = {})
{
    std::atomic<SingleInstance::Role> role = SingleInstance::Role::Alone;
    std::atomic<bool> done = false;
    std::thread launch([&] {
        SingleInstance second(folder, name);
        role = second.claim(items, token);
        done = true;
    });
    // The first instance answers from this thread's event loop meanwhile.
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    launch.join();
    return role;
}

QByteArray lengthOf(quint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

// One part of a message: its length, then its bytes.
QByteArray part(const QByteArray& body)
{
    return lengthOf(quint32(body.size())) + body;
}

// Connects `peer` to the first instance and writes `bytes` to it as a later
// launch would; false when either step doesn't finish.
bool sendAsPeer(QLocalSocket& peer, const SingleInstance& first, const QByteArray& bytes)
{
    peer.connectToServer(first.socketPath());
    if (!peer.waitForConnected(2000))
        return false;
    peer.write(bytes);
    return peer.waitForBytesWritten(2000);
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_folder.isValid()); }

    // The second launch's links and files reach the first, in order, and the
    // second is told to end.
    void secondLaunchHandsOver()
    {
        SingleInstance first(m_folder.path(), u"tolva-test"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::received);

        const QList<QUrl> items { QUrl(u"tolva://open/e1"_s), QUrl::fromLocalFile(u"/tmp/a b.ics"_s),
            QUrl(u"webcal://x.example/c.ics"_s) };
        const LaunchToken token { "launcher-42-host_TIME1234", "wl-token:7f3a" };
        QCOMPARE(launchBeside(m_folder.path(), u"tolva-test"_s, items, token), SingleInstance::Role::Handed);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().value<QList<QUrl>>(), items);
        QCOMPARE(received.first().at(1).value<LaunchToken>(), token);
    }

    // The message forms a running instance meets: an earlier version's (the
    // links alone), this version's with and without tokens, and token parts
    // that carry more than tokens. The links always arrive; only what is a
    // token is taken as one.
    void messageForms_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("startupId");
        QTest::addColumn<QByteArray>("activationToken");
        const QByteArray links = part("tolva://open/e1\nfile:///tmp/a.ics");
        QTest::newRow("links alone") << links << QByteArray() << QByteArray();
        QTest::newRow("no tokens") << links + part({}) << QByteArray() << QByteArray();
        QTest::newRow("both") << links + part("startup-id=s-1_TIME5\nactivation-token=w-2\n") << QByteArray("s-1_TIME5")
                              << QByteArray("w-2");
        QTest::newRow("unknown key skipped")
            << links + part("later-field=x\nactivation-token=w-2") << QByteArray() << QByteArray("w-2");
        QTest::newRow("not a line of a key")
            << links + part("junk\n=x\nstartup-id=s") << QByteArray("s") << QByteArray();
        QTest::newRow("token with a space")
            << links + part("startup-id=a b\nactivation-token=ok") << QByteArray() << QByteArray("ok");
        QTest::newRow("token with a quote and a backslash")
            << links + part("startup-id=a\"b\\c") << QByteArray("a\"b\\c") << QByteArray();
        QTest::newRow("token not ASCII") << links + part("activation-token=\xc3\xa9t\xc3\xa9") << QByteArray()
                                         << QByteArray();
        QTest::newRow("token too long") << links + part("activation-token=" + QByteArray(LaunchToken::maxSize + 1, 'a'))
                                        << QByteArray() << QByteArray();
        QTest::newRow("token part too long")
            << links + lengthOf(SingleInstance::maxTokenPart + 1) + QByteArray(64, 'a') << QByteArray() << QByteArray();
    }
    void messageForms()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, startupId);
        QFETCH(QByteArray, activationToken);
        SingleInstance first(m_folder.path(), u"tolva-forms"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::received);

        QLocalSocket peer;
        QVERIFY(sendAsPeer(peer, first, message));
        QTRY_COMPARE(received.size(), 1);
        const QList<QUrl> links { QUrl(u"tolva://open/e1"_s), QUrl(u"file:///tmp/a.ics"_s) };
        QCOMPARE(received.first().first().value<QList<QUrl>>(), links);
        const LaunchToken token = received.first().at(1).value<LaunchToken>();
        QCOMPARE(token.startupId, startupId);
        QCOMPARE(token.activationToken, activationToken);
        // The instance closes once it has the message.
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    }

    // An instance of an earlier version reads a message's first part and
    // closes: that part alone is the links, in the form it knows.
    void earlierVersionReadsTheLinks()
    {
        const QList<QUrl> items { QUrl(u"tolva://day/1700000000"_s) };
        const QByteArray message = SingleInstance::encode(items, { "s-1", "w-2" });
        const quint32 length = qFromBigEndian<quint32>(message.constData());
        QCOMPARE(SingleInstance::decode(message.mid(4, length)), std::optional(items));
        QCOMPARE(message.mid(4, length), QByteArray("tolva://day/1700000000"));
        const QByteArray rest = message.mid(4 + length);
        QCOMPARE(qFromBigEndian<quint32>(rest.constData()), quint32(rest.size() - 4));
        QCOMPARE(SingleInstance::decodeToken(rest.mid(4)), (LaunchToken { "s-1", "w-2" }));
    }

    // The launcher's tokens are taken only as opaque printable tokens; the
    // startup id's time is read where it has one.
    void launchTokens_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<quint32>("time");
        QTest::newRow("startup id") << QByteArray("kwin-1234-host-app-0_TIME98765") << true << quint32(98765);
        QTest::newRow("no time") << QByteArray("0c3f9a2e-wayland") << true << quint32(0);
        QTest::newRow("time not a number") << QByteArray("x_TIMEsoon") << true << quint32(0);
        QTest::newRow("time past 32 bits") << QByteArray("x_TIME99999999999") << true << quint32(0);
        QTest::newRow("empty") << QByteArray() << true << quint32(0);
        QTest::newRow("newline") << QByteArray("a\nremove: ID=b") << false << quint32(0);
        QTest::newRow("control") << QByteArray("a\x01b") << false << quint32(0);
        QTest::newRow("longest") << QByteArray(LaunchToken::maxSize, 'a') << true << quint32(0);
        QTest::newRow("too long") << QByteArray(LaunchToken::maxSize + 1, 'a') << false << quint32(0);
    }
    void launchTokens()
    {
        QFETCH(QByteArray, token);
        QFETCH(bool, kept);
        QFETCH(quint32, time);
        QCOMPARE(LaunchToken::checked(token), kept ? token : QByteArray());
        QCOMPARE(LaunchToken::timestamp(token), time);

        qputenv("DESKTOP_STARTUP_ID", token);
        qputenv("XDG_ACTIVATION_TOKEN", token);
        const LaunchToken read = LaunchToken::fromEnvironment();
        qunsetenv("DESKTOP_STARTUP_ID");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QCOMPARE(read.startupId, kept ? token : QByteArray());
        QCOMPARE(read.activationToken, kept ? token : QByteArray());
    }

    // Another profile's name is another instance.
    void profilesStayApart()
    {
        SingleInstance first(m_folder.path(), u"tolva-a"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        SingleInstance other(m_folder.path(), u"tolva-b"_s);
        QCOMPARE(other.claim({}), SingleInstance::Role::First);
    }

    // A socket file left by an instance that died does not keep the next
    // launch from listening.
    void staleSocketIsReplaced()
    {
        {
            SingleInstance gone(m_folder.path(), u"tolva-stale"_s);
            QCOMPARE(gone.claim({}), SingleInstance::Role::First);
        }
        QFile stale(QDir(m_folder.path()).filePath(u"tolva-stale"_s));
        if (!stale.exists()) {
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.close();
        }
        SingleInstance next(m_folder.path(), u"tolva-stale"_s);
        QCOMPARE(next.claim({}), SingleInstance::Role::First);
    }

    // The socket's folder is the user's alone: a folder itself, the user's,
    // that neither its group nor others can write to.
    void privateFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("owner only") << u"folder"_s << 0700 << false << true;
        QTest::newRow("others read") << u"folder"_s << 0755 << false << true;
        QTest::newRow("group writes") << u"folder"_s << 0770 << false << false;
        QTest::newRow("everyone writes") << u"folder"_s << 0777 << false << false;
        QTest::newRow("shared temporary folder") << u"folder"_s << 01777 << false << false;
        QTest::newRow("another user's") << u"folder"_s << 0700 << true << false;
        QTest::newRow("a link to a private folder") << u"link"_s << 0700 << false << false;
        QTest::newRow("a file") << u"file"_s << 0600 << false << false;
        QTest::newRow("missing") << u"missing"_s << 0700 << false << false;
    }
    void privateFolder()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, otherUser);
        QFETCH(bool, accepted);
        const QString real = m_folder.filePath(u"real"_s);
        QVERIFY(QDir().mkpath(real));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        QString asked = real;
        if (kind == u"link"_s) {
            asked = m_folder.filePath(u"link"_s);
            QVERIFY(QFile::link(real, asked));
        } else if (kind == u"file"_s) {
            asked = m_folder.filePath(u"file"_s);
            QFile file(asked);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == u"missing"_s) {
            asked = m_folder.filePath(u"missing"_s);
        }
        const uid_t user = otherUser ? ::getuid() + 1 : ::getuid();
        QCOMPARE(SingleInstance::privateFolder(asked, user), accepted);
        // A trailing slash doesn't turn a link into its folder.
        QCOMPARE(SingleInstance::privateFolder(asked + u'/', user), accepted);
    }

    // A second launch whose socket folder others can write to hands nothing
    // to whoever listens there: it runs alone and leaves their socket be.
    void sharedFolderIsRefused()
    {
        const QString shared = m_folder.filePath(u"shared"_s);
        QVERIFY(QDir().mkpath(shared));
        // Listening before the folder opened up, like another user in a
        // temporary folder they share.
        SingleInstance listener(shared, u"tolva-shared"_s);
        QCOMPARE(listener.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&listener, &SingleInstance::received);
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);

        const LaunchToken token { "launcher-1_TIME5", "wl-5" };
        QCOMPARE(launchBeside(shared, u"tolva-shared"_s, { QUrl(u"tolva://join/abc"_s) }, token),
            SingleInstance::Role::Alone);
        QTest::qWait(100);
        QCOMPARE(received.size(), 0);
        QVERIFY(QFileInfo::exists(listener.socketPath()));
    }

    // The listener's user, as the system tells it for a connected socket:
    // a launch sends only to a listener of the user it runs as.
    void peerIsTheUser()
    {
        QLocalServer server;
        QVERIFY(server.listen(m_folder.filePath(u"tolva-peer-user"_s)));
        QLocalSocket client;
        client.connectToServer(server.fullServerName());
        QVERIFY(client.waitForConnected(2000));
        QVERIFY(server.waitForNewConnection(2000));
        QLocalSocket* accepted = server.nextPendingConnection();
        QVERIFY(accepted);
        QVERIFY(SingleInstance::peerIsUser(client.socketDescriptor(), ::getuid()));
        QVERIFY(SingleInstance::peerIsUser(accepted->socketDescriptor(), ::getuid()));
        QVERIFY(!SingleInstance::peerIsUser(client.socketDescriptor(), ::getuid() + 1));
        QVERIFY(!SingleInstance::peerIsUser(-1, ::getuid()));
        QLocalSocket unconnected;
        QVERIFY(!SingleInstance::peerIsUser(unconnected.socketDescriptor(), ::getuid()));
    }

    // A listener of another user on the socket's name (here a child process
    // that listens after giving up root; a user can't become another) gets
    // nothing of a second launch, which runs alone and leaves the socket be.
    void anotherUsersListenerGetsNothing()
    {
        if (::getuid() != 0)
            QSKIP("listening as another user needs root");
        const QString path = m_folder.filePath(u"tolva-taken"_s);
        const QByteArray encoded = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(encoded.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only calls that are safe after a fork: the listener's user is
            // the one it has when it starts to listen.
            ::close(report[0]);
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
                || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0
                || ::listen(server, 4) != 0)
                ::_exit(2);
            long got = 0;
            if (::write(report[1], &got, sizeof(got)) != sizeof(got))
                ::_exit(3);
            pollfd waiting { server, POLLIN, 0 };
            if (::poll(&waiting, 1, 5000) == 1) {
                const int peer = ::accept(server, nullptr, nullptr);
                char buffer[4096];
                pollfd reading { peer, POLLIN, 0 };
                while (peer >= 0 && ::poll(&reading, 1, 2000) == 1) {
                    const ssize_t read = ::read(peer, buffer, sizeof(buffer));
                    if (read <= 0)
                        break;
                    got += long(read);
                }
            }
            ::write(report[1], &got, sizeof(got));
            ::_exit(0);
        }
        ::close(report[1]);
        const auto reap = qScopeGuard([&] {
            ::close(report[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
        });
        long got = -1;
        // The child listens.
        QCOMPARE(::read(report[0], &got, sizeof(got)), ssize_t(sizeof(got)));

        SingleInstance second(m_folder.path(), u"tolva-taken"_s);
        const LaunchToken token { "launcher-2_TIME6", "wl-6" };
        QCOMPARE(second.claim({ QUrl(u"tolva://join/abc"_s) }, token), SingleInstance::Role::Alone);
        QCOMPARE(::read(report[0], &got, sizeof(got)), ssize_t(sizeof(got)));
        QCOMPARE(got, 0L);
        QVERIFY(QFileInfo(path).exists());
    }

    // Where the session gives no runtime folder and Qt's own under the
    // temporary folder can't be used (here others can write to it), the
    // socket goes to a folder made for it in the user's cache folder, for
    // the user alone, never to the temporary folder itself.
    void runtimeFolderIsTheUsersAlone_data()
    {
        QTest::addColumn<bool>("runtimeSet");
        QTest::addColumn<int>("fallbackMode");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("cacheName");
        QTest::newRow("the session's runtime folder") << true << 0700 << false << u"cache"_s;
        QTest::newRow("Qt's folder under the temporary folder") << false << 0700 << false << u"cache"_s;
        QTest::newRow("Qt's folder others can write to") << false << 0777 << true << u"cache"_s;
        // Still one listener, which a later launch hands its items to.
        QTest::newRow("a cache folder longer than a socket's address") << false << 0777 << true << QString(120, u'c');
    }
    void runtimeFolderIsTheUsersAlone()
    {
        QFETCH(bool, runtimeSet);
        QFETCH(int, fallbackMode);
        QFETCH(bool, cached);
        QFETCH(QString, cacheName);
        const QByteArray names[] = { "XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME" };
        QList<std::optional<QByteArray>> before;
        for (const QByteArray& name : names)
            before.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        const auto restore = qScopeGuard([&] {
            for (qsizetype i = 0; i < before.size(); ++i) {
                if (before.at(i))
                    qputenv(names[i], *before.at(i));
                else
                    qunsetenv(names[i]);
            }
        });

        const QString temporary = m_folder.filePath(u"tmp"_s);
        const QString session = m_folder.filePath(u"session"_s);
        const QString cache = m_folder.filePath(cacheName);
        QVERIFY(QDir().mkpath(session));
        QCOMPARE(::chmod(QFile::encodeName(session).constData(), 0700), 0);
        const passwd* account = ::getpwuid(::getuid());
        QVERIFY(account);
        const QString qtFolder = temporary + u"/runtime-"_s + QString::fromLocal8Bit(account->pw_name);
        QVERIFY(QDir().mkpath(qtFolder));
        QCOMPARE(::chmod(QFile::encodeName(qtFolder).constData(), mode_t(fallbackMode)), 0);
        if (runtimeSet)
            qputenv("XDG_RUNTIME_DIR", session.toLocal8Bit());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temporary.toLocal8Bit());
        qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());

        const QString folder = SingleInstance::runtimeFolder();
        QCOMPARE(QDir::cleanPath(folder), cached ? cache + u"/tolva-runtime"_s : runtimeSet ? session : qtFolder);
        QVERIFY(SingleInstance::privateFolder(folder, ::getuid()));
        if (cached) {
            struct stat info { };
            QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
            // And it holds the socket.
            SingleInstance instance(folder, u"tolva-cached"_s);
            QCOMPARE(instance.claim({}), SingleInstance::Role::First);
            QVERIFY(instance.socketPath().startsWith(cache + u'/'));
            QSignalSpy received(&instance, &SingleInstance::received);
            QCOMPARE(
                launchBeside(folder, u"tolva-cached"_s, { QUrl(u"tolva://open/e2"_s) }), SingleInstance::Role::Handed);
            QTRY_COMPARE(received.size(), 1);
        }
    }

    // What a peer sends is only ever a list of links and files: anything
    // else is dropped whole.
    void peerInput_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("accepted");
        const QByteArray good = "tolva://open/e1\nfile:///tmp/a.ics";
        QTest::newRow("good") << lengthOf(quint32(good.size())) + good << true;
        QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x05\xff\xfe\x01\x02\x03", 9) << false;
        QTest::newRow("option") << lengthOf(8) + "-profile" << false;
        QTest::newRow("state option") << lengthOf(19) + "tolva://x\n-OVState" << false;
        QTest::newRow("web link") << lengthOf(18) + "https://x.example/" << false;
        QTest::newRow("relative path") << lengthOf(5) + "a.ics" << false;
        QTest::newRow("oversize") << lengthOf(SingleInstance::maxMessage + 1) + QByteArray(1024, 'a') << false;
        QTest::newRow("short") << lengthOf(100) + "tolva://x" << false;
    }
    void peerInput()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, accepted);
        SingleInstance first(m_folder.path(), u"tolva-peer"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::received);

        QLocalSocket peer;
        QVERIFY(sendAsPeer(peer, first, message));
        if (accepted) {
            QTRY_COMPARE(received.size(), 1);
        } else {
            QTest::qWait(200);
            QCOMPARE(received.size(), 0);
        }
        // The instance still takes a good message afterwards.
        QCOMPARE(
            launchBeside(m_folder.path(), u"tolva-peer"_s, { QUrl(u"tolva://after"_s) }), SingleInstance::Role::Handed);
        QTRY_COMPARE(received.size(), accepted ? 2 : 1);
        QCOMPARE(received.last().first().value<QList<QUrl>>(), QList<QUrl> { QUrl(u"tolva://after"_s) });
    }

    // A message that goes on past its length is rejected before it is read
    // whole; the socket is closed at once.
    void oversizeClosesAtOnce()
    {
        SingleInstance first(m_folder.path(), u"tolva-big"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QLocalSocket peer;
        QVERIFY(sendAsPeer(peer, first, lengthOf(0x7fffffff)));
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    }

    // More items than one message holds go over in several messages and
    // reach the first instance as the one list a first launch opens: whole,
    // in order, with the launch's token, at once. A single item past the
    // bound is left out.
    void manyItemsGoInSeveralMessages()
    {
        SingleInstance first(m_folder.path(), u"tolva-many"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::received);
        QList<QUrl> items;
        for (int i = 0; i < 3000; ++i)
            items.append(QUrl::fromLocalFile(u"/tmp/an imported calendar number %1.ics"_s.arg(i)));
        QVERIFY(SingleInstance::batches(items).size() >= 2);
        const QUrl huge(u"tolva://notification/"_s + QString(SingleInstance::maxMessage, u'x'));
        QList<QUrl> sent = items;
        sent.insert(10, huge);
        const LaunchToken token { "launcher-9_TIME9", "wl-9" };
        QCOMPARE(launchBeside(m_folder.path(), u"tolva-many"_s, sent, token), SingleInstance::Role::Handed);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().value<QList<QUrl>>(), items);
        QCOMPARE(received.first().at(1).value<LaunchToken>(), token);
        QTest::qWait(100);
        QCOMPARE(received.size(), 1);
    }

    // Batches that belong to no hand-over under way are not taken as a
    // launch's list (whose first item would open); a hand-over whose rest
    // never comes goes on with what came; a new launch's list hands on the
    // one before it.
    void batchesOfNoHandOver()
    {
        SingleInstance first(m_folder.path(), u"tolva-batches"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::received);
        const auto message = [](const char* link, SingleInstance::Batch batch) {
            return SingleInstance::encode({ QUrl(QString::fromLatin1(link)) }, {}, batch);
        };
        const auto sendMessage = [&](const QByteArray& bytes) {
            QLocalSocket peer;
            QVERIFY(sendAsPeer(peer, first, bytes));
            QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        };

        sendMessage(message("tolva://stray", { 2, 3 }));
        QTest::qWait(100);
        QCOMPARE(received.size(), 0);

        // The first of two, then another launch's whole list.
        sendMessage(message("tolva://a1", { 1, 2 }));
        sendMessage(message("tolva://b", {}));
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(0).first().value<QList<QUrl>>(), QList<QUrl> { QUrl(u"tolva://a1"_s) });
        QCOMPARE(received.at(1).first().value<QList<QUrl>>(), QList<QUrl> { QUrl(u"tolva://b"_s) });

        // Out of order: the second of three after the first, then the third
        // of another count; what came goes on after the wait.
        sendMessage(message("tolva://c1", { 1, 3 }));
        sendMessage(message("tolva://c2", { 2, 3 }));
        sendMessage(message("tolva://d3", { 3, 4 }));
        QTest::qWait(200);
        QCOMPARE(received.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 10000);
        QCOMPARE(received.at(2).first().value<QList<QUrl>>(),
            (QList<QUrl> { QUrl(u"tolva://c1"_s), QUrl(u"tolva://c2"_s) }));
    }

    // A long hand-over whose batches keep coming goes on for as long as
    // they do: the wait for the rest starts again at each batch, so the
    // launch's items still arrive as one list past the time one peer gets.
    void slowHandOverWaitsForEachBatch()
    {
        SingleInstance first(m_folder.path(), u"tolva-slow"_s);
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::received);
        const auto sendBatch = [&](const char* link, SingleInstance::Batch batch) {
            QLocalSocket peer;
            QVERIFY(sendAsPeer(peer, first, SingleInstance::encode({ QUrl(QString::fromLatin1(link)) }, {}, batch)));
            QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        };
        sendBatch("tolva://s1", { 1, 3 });
        QTest::qWait(3500);
        sendBatch("tolva://s2", { 2, 3 });
        QTest::qWait(3500);
        QCOMPARE(received.size(), 0);
        sendBatch("tolva://s3", { 3, 3 });
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().value<QList<QUrl>>(),
            (QList<QUrl> { QUrl(u"tolva://s1"_s), QUrl(u"tolva://s2"_s), QUrl(u"tolva://s3"_s) }));
    }

    // What stands at the socket's lock and is no lock (a pipe, which the
    // lock would wait on to tell whether it is stale; a link, here to a
    // pipe elsewhere) is left as it is, and the launch goes on at once
    // without the lock.
    void otherThingAtTheLockPassedOver_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a pipe") << false;
        QTest::newRow("a link") << true;
    }
    void otherThingAtTheLockPassedOver()
    {
        QFETCH(bool, link);
        const QString name = link ? u"tolva-locked-link"_s : u"tolva-locked-pipe"_s;
        const QString lock = QDir(m_folder.path()).filePath(name) + u".lock"_s;
        const QString pipe = link ? m_folder.filePath(name + u"-elsewhere"_s) : lock;
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (link)
            QVERIFY(QFile::link(pipe, lock));
        SingleInstance::Role role = SingleInstance::Role::Alone;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not lock .*going on"_s));
        QVERIFY(pipewaits::returnsUnheld(
            [&] {
                SingleInstance first(m_folder.path(), name);
                role = first.claim({});
            },
            { pipe }));
        QCOMPARE(role, SingleInstance::Role::First);
        struct stat info { };
        QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &info), 0);
        QVERIFY(link ? S_ISLNK(info.st_mode) : S_ISFIFO(info.st_mode));
        QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QFile::remove(lock);
        QFile::remove(pipe);
    }

    // What a token part says of its batch: only what a hand-over writes.
    void decodeBatch_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QByteArray() << 1 << 1;
        QTest::newRow("second of three") << QByteArray("batch=2/3\n") << 2 << 3;
        QTest::newRow("behind the tokens") << QByteArray("startup-id=a_TIME1\nbatch=3/3") << 3 << 3;
        QTest::newRow("the most") << QByteArray("batch=256/256") << 256 << 256;
        QTest::newRow("more than the most") << QByteArray("batch=1/257") << 1 << 1;
        QTest::newRow("past its count") << QByteArray("batch=4/3") << 1 << 1;
        QTest::newRow("zero") << QByteArray("batch=0/3") << 1 << 1;
        QTest::newRow("leading zero") << QByteArray("batch=02/3") << 1 << 1;
        QTest::newRow("signed") << QByteArray("batch=+2/3") << 1 << 1;
        QTest::newRow("spaced") << QByteArray("batch= 2/3") << 1 << 1;
        QTest::newRow("no count") << QByteArray("batch=2") << 1 << 1;
        QTest::newRow("three numbers") << QByteArray("batch=1/2/3") << 1 << 1;
    }
    void decodeBatch()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, index);
        QFETCH(int, count);
        const SingleInstance::Batch batch = SingleInstance::decodeBatch(body);
        QCOMPARE(batch.index, index);
        QCOMPARE(batch.count, count);
        // Written with a token, the batch and the token read back.
        const LaunchToken token { "launcher-3_TIME3", {} };
        const QByteArray written = SingleInstance::encodeToken(token, batch);
        QVERIFY(SingleInstance::decodeBatch(written) == batch);
        QCOMPARE(SingleInstance::decodeToken(written), token);
        // A message that is all of its launch's items reads as an earlier version's.
        if (count == 1)
            QCOMPARE(written, SingleInstance::encodeToken(token));
    }

    // However long the socket's folder's path, the profile has one listener
    // there: a later launch hands its items to it. The listener's socket is
    // in that folder, and goes with it.
    void longFolderHasOneListener_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("a short path") << 60;
        QTest::newRow("the longest path a socket is named by") << 106;
        QTest::newRow("one longer") << 107;
        QTest::newRow("longer than an address") << 140;
        QTest::newRow("far longer") << 900;
    }
    void longFolderHasOneListener()
    {
        QFETCH(int, length);
        const QString name = u"tolva-long"_s;
        QString folder = m_folder.path();
        if (folder.size() + 2 + name.size() > length)
            QSKIP("the temporary folder's path is longer than this case's");
        // Folders of up to 200 characters, until the socket's path is `length` long.
        while (folder.size() + 1 + name.size() < length)
            folder += u'/' + QString(std::min<qsizetype>(200, length - folder.size() - 2 - name.size()), u'f');
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        {
            SingleInstance first(folder, name);
            QCOMPARE(first.claim({}), SingleInstance::Role::First);
            QCOMPARE(first.socketPath().size(), qsizetype(length));
            QVERIFY(QFileInfo(first.socketPath()).exists());
            QSignalSpy received(&first, &SingleInstance::received);
            const QList<QUrl> items { QUrl(u"tolva://open/e1"_s) };
            QCOMPARE(launchBeside(folder, name, items), SingleInstance::Role::Handed);
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received.first().first().value<QList<QUrl>>(), items);
            // Of the user alone.
            struct stat info { };
            QCOMPARE(::lstat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            QCOMPARE(info.st_mode & 0077, mode_t(0));
        }
        // The listener gone, its socket is gone, and the next launch listens.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(name)));
        SingleInstance next(folder, name);
        QCOMPARE(next.claim({}), SingleInstance::Role::First);
    }

    // A long folder others can write to, or a link to one of the user's,
    // holds no socket either.
    void longSharedFolderIsRefused_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("others can write to it") << false;
        QTest::newRow("a link to a private folder") << true;
    }
    void longSharedFolderIsRefused()
    {
        QFETCH(bool, link);
        const QString real = m_folder.filePath(QString(120, u'r'));
        QVERIFY(QDir().mkpath(real));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), link ? 0700 : 0777), 0);
        QString folder = real;
        if (link) {
            folder = m_folder.filePath(QString(120, u'l'));
            QVERIFY(QFile::link(real, folder));
        }
        SingleInstance instance(folder, u"tolva-long-shared"_s);
        QCOMPARE(instance.claim({}), SingleInstance::Role::Alone);
        QVERIFY(QDir(real).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty());
    }

    void encodeDecode()
    {
        const QList<QUrl> items { QUrl(u"tolva://x?a=1&b=%20"_s), QUrl::fromLocalFile(u"/tmp/ü ñ.ics"_s) };
        const QByteArray message = SingleInstance::encode(items);
        // The links, then an empty token part.
        QCOMPARE(qFromBigEndian<quint32>(message.constData()), quint32(message.size() - 8));
        QCOMPARE(message.right(4), lengthOf(0));
        QCOMPARE(SingleInstance::decode(message.mid(4, message.size() - 8)), std::optional(items));
        QCOMPARE(SingleInstance::decode({}), std::optional(QList<QUrl> {}));
    }

    // The program itself: a second launch of the same profile hands its file
    // to the first and ends with 0; the first ends with 0 on SIGTERM. Also
    // where the runtime folder's path is too long for a socket's address.
    void programRunsOncePerProfile_data()
    {
        QTest::addColumn<QString>("runtimeName");
        QTest::newRow("a runtime folder") << QString();
        QTest::newRow("a runtime folder of a long path") << QString(120, u'r');
    }
    void programRunsOncePerProfile()
    {
        QFETCH(QString, runtimeName);
        const QString runtime = runtimeName.isEmpty() ? m_folder.path() : m_folder.filePath(runtimeName);
        QVERIFY(QDir().mkpath(runtime));
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        environment.insert(u"QT_LOGGING_RULES"_s, u"com.tolva.app*=true"_s);
        QFile(m_folder.filePath(u"tolva.conf"_s)).remove();
        QDir(m_folder.path()).mkpath(u"."_s);

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(TOLVA_PROGRAM), { u"-profile"_s, u"socket-test"_s });
        QVERIFY(first.waitForStarted(5000));
        // The first instance listens once its socket appears.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(runtime).entryList({ u"tolva-socket-test-*"_s }, QDir::System).size() >= 1, 10000);

        // The launcher's tokens go along and bring the first one's window
        // forward (here on a platform without a window manager).
        QProcessEnvironment launched = environment;
        launched.insert(u"DESKTOP_STARTUP_ID"_s, u"launcher-1-host_TIME42"_s);
        launched.insert(u"XDG_ACTIVATION_TOKEN"_s, u"wl-1"_s);
        QProcess second;
        second.setProcessEnvironment(launched);
        second.start(QStringLiteral(TOLVA_PROGRAM), { u"-profile"_s, u"socket-test"_s, u"/tmp/x.ics"_s });
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // Another profile is another instance and keeps running.
        QProcess other;
        other.setProcessEnvironment(environment);
        other.start(QStringLiteral(TOLVA_PROGRAM), { u"-profile"_s, u"other"_s });
        QVERIFY(other.waitForStarted(5000));
        QVERIFY(!other.waitForFinished(1000));
        ::kill(pid_t(other.processId()), SIGINT);
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);

        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

private:
    QTemporaryDir m_folder;
};

TOLVA_TEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
