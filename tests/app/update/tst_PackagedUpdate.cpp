// A packaged build updates itself: scripts/package makes the installed
// folder and the release archive from this build, the test server offers the
// archive (signed with a throwaway key), a program running from the installed
// folder installs it and quits, and the swap script puts the new folder in
// place and starts its real bin/tolva.

#include "ReleaseKit.h"
#include "TestMain.h"

#include "fakeserver/FakeServer.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The processes whose program is `program`.
QList<qint64> running(const QString& program)
{
    QList<qint64> found;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    for (const QFileInfo& entry : QDir(u"/proc"_s).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.fileName().toLongLong(&number);
        if (number && QFileInfo(entry.filePath() + u"/exe"_s).symLinkTarget() == wanted)
            found.append(pid);
    }
    return found;
}

bool package(const QStringList& arguments)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(TOLVA_SOURCE_DIR "/scripts/package"),
        QStringList { u"--build"_s, QStringLiteral(TOLVA_BUILD_DIR), u"--no-build"_s } + arguments);
    return script.waitForFinished(120'000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

} // namespace

class PackagedUpdateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPackagedBuildUpdatesItself()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString installed = dir.filePath(u"apps/Tolva"_s);
        QVERIFY(package({ installed }));
        QVERIFY(QFileInfo(installed + u"/bin/tolva"_s).isExecutable());
        QVERIFY(QFileInfo(installed + u"/bin/tolva-notifier"_s).isExecutable());
        const QJsonObject identity = QJsonDocument::fromJson(readAll(installed + u"/identity.json"_s)).object();
        QCOMPARE(identity.value(u"id"_s).toString(), u"org.tolva.calendar"_s);
        const qint64 build = identity.value(u"build"_s).toInteger();

        // The release: the same programs as the next build, with a mark of
        // its own, packed as the script packs and signed.
        const QString archivePath = dir.filePath(u"release.zip"_s);
        QVERIFY(package({ dir.filePath(u"release/Tolva"_s) }));
        releasekit::writeFolder(dir.filePath(u"release/Tolva"_s),
            { releasekit::Entry::file(u"lib/mark"_s, "next"),
                releasekit::Entry::file(
                    u"identity.json"_s, releasekit::identity(u"org.tolva.calendar"_s, u"0.2.0"_s, build + 1)) });
        QProcess zip;
        zip.setWorkingDirectory(dir.filePath(u"release"_s));
        zip.start(u"cmake"_s, { u"-E"_s, u"tar"_s, u"cf"_s, archivePath, u"--format=zip"_s, u"Tolva"_s });
        QVERIFY(zip.waitForFinished(120'000) && zip.exitCode() == 0);
        const QByteArray archive = readAll(archivePath);
        QVERIFY(!archive.isEmpty());
        releasekit::KeyPair keys;
        FakeServer server;
        QVERIFY(server.start());
        const QJsonObject manifest {
            { u"build"_s, QJsonValue(build + 1) },
            { u"version"_s, u"0.2.0"_s },
            { u"dmg"_s, u"https://example.org/tolva"_s },
            { u"zip"_s, QString(server.origin().toString() + u"/release.zip"_s) },
            { u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()) },
            { u"signature"_s, keys.sign(archive) },
        };
        server.on(
            u"GET"_s, u"/api/v1/updates/linux/latest"_s, FakeServer::Reply::json(QJsonDocument(manifest).toJson()));
        server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::text(200, archive, "application/zip"));
        QVERIFY(!QFileInfo::exists(installed + u"/lib/mark"_s));

        // The running program: it installs and quits; the server answers
        // from this thread, so the event loop runs while it works.
        QProcess runner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, dir.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, dir.filePath(u"cache"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        runner.setProcessEnvironment(environment);
        runner.setProcessChannelMode(QProcess::ForwardedChannels);
        runner.start(QStringLiteral(TOLVA_RUNNER), { server.origin().toString(), installed, keys.publicKey() });
        QVERIFY(runner.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(runner.state() == QProcess::NotRunning, 60'000);
        QCOMPARE(runner.exitCode(), 0);
        QCOMPARE(server.requestsTo(u"/release.zip"_s).size(), 1);

        // The script swaps once the program has gone and starts the new build.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(installed + u"/lib/mark"_s), QByteArray("next"), 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(!running(installed + u"/bin/tolva"_s).isEmpty(), 20'000);
        const QList<qint64> started = running(installed + u"/bin/tolva"_s);
        for (const qint64 pid : started)
            ::kill(pid_t(pid), SIGTERM);
        QVERIFY(QFileInfo(installed + u"/bin/tolva"_s).isExecutable());
        QCOMPARE(QDir(dir.filePath(u"apps"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { u"Tolva"_s });
        QTRY_VERIFY_WITH_TIMEOUT(running(installed + u"/bin/tolva"_s).isEmpty(), 10'000);
    }
};

TOLVA_TEST_GUILESS_MAIN(PackagedUpdateTest)
#include "tst_PackagedUpdate.moc"
