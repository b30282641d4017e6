#include "FolderSyncs.h"
#include "PipeWaits.h"
#include "TestMain.h"
#include "base/Defaults.h"
#include "base/DefaultsReports.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestDefaults : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static constexpr QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    static constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions ownerFolder = ownerFile | QFileDevice::ExeOwner;
    static constexpr QFileDevice::Permissions desktopFile = ownerFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Keys are used as given: separators of the file format stay inside one key.
    void keysWithSeparators_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("url") << u"notifiedUpTo.https://example.org/"_s;
        QTest::newRow("backslash") << u"a\\b"_s;
        QTest::newRow("escape lookalike") << u"a%2Fb"_s;
        QTest::newRow("percent") << u"100%"_s;
        QTest::newRow("non-ascii") << u"zeit.Grüße"_s;
    }

    void keysWithSeparators()
    {
        QFETCH(QString, key);
        const QString file = path(u"keys.conf"_s);
        QFile::remove(file);
        {
            Defaults defaults = Defaults::atPath(file);
            defaults.set(key, u"value"_s);
            defaults.set(u"plain"_s, u"other"_s);
        }
        Defaults reopened = Defaults::atPath(file);
        QCOMPARE(reopened.string(key), std::optional<QString>(u"value"_s));
        QVERIFY(reopened.keys().contains(key));
        QCOMPARE(reopened.keys().size(), 2);
        // "a/b" must not be read back as the escaped-looking "a%2Fb", nor the reverse.
        if (key == u"a%2Fb"_s)
            QVERIFY(!reopened.contains(u"a/b"_s));
        reopened.remove(key);
        QVERIFY(!reopened.contains(key));
        QVERIFY(reopened.contains(u"plain"_s));
    }

    // A date survives the file as a date; other values never read as dates.
    void typedValuesSurviveTheFile()
    {
        const QString file = path(u"typed.conf"_s);
        const QDateTime when(QDate(2024, 5, 3), QTime(9, 30, 0, 250), Qt::UTC);
        {
            Defaults defaults = Defaults::atPath(file);
            defaults.set(u"mark"_s, when);
            defaults.set(u"text"_s, u"2024-05-03T09:30:00Z"_s);
            defaults.set(u"flag"_s, true);
            defaults.set(u"count"_s, 42);
        }
        Defaults reopened = Defaults::atPath(file);
        QCOMPARE(reopened.date(u"mark"_s), std::optional<QDateTime>(when));
        QCOMPARE(reopened.date(u"text"_s), std::nullopt);
        QCOMPARE(reopened.string(u"mark"_s), std::nullopt);
        QCOMPARE(reopened.boolean(u"flag"_s), std::optional<bool>(true));
        QCOMPARE(reopened.integer(u"count"_s), std::optional<qint64>(42));
        QCOMPARE(reopened.integer(u"text"_s), std::nullopt);
        QCOMPARE(reopened.boolean(u"missing"_s), std::nullopt);
        QCOMPARE(reopened.string(u"missing"_s), std::nullopt);
    }

    // Copies share one store; a second store on the same file sees writes.
    void copiesAndOtherStoresAgree()
    {
        const QString file = path(u"shared.conf"_s);
        Defaults first = Defaults::atPath(file);
        Defaults copy = first;
        first.set(u"k"_s, u"1"_s);
        QCOMPARE(copy.string(u"k"_s), std::optional<QString>(u"1"_s));

        Defaults other = Defaults::atPath(file);
        other.sync();
        QCOMPARE(other.string(u"k"_s), std::optional<QString>(u"1"_s));
        QVERIFY(other.isWritable());
    }

    // A change is kept in memory and written once the event-loop turn that
    // made it is over; a store dropped before then writes what it holds.
    void writesReachTheFile()
    {
        const QString file = path(u"later.conf"_s);
        const auto onDisk
            = [&](const QString& key) { return QSettings(file, QSettings::IniFormat).value(key).toString(); };
        {
            Defaults defaults = Defaults::atPath(file);
            defaults.set(u"first"_s, u"1"_s);
            defaults.set(u"second"_s, u"2"_s);
            QCOMPARE(defaults.string(u"second"_s), std::optional<QString>(u"2"_s));
            QTRY_COMPARE(onDisk(u"second"_s), u"2"_s);
            QCOMPARE(onDisk(u"first"_s), u"1"_s);
            defaults.remove(u"first"_s);
            QTRY_COMPARE(onDisk(u"first"_s), QString());

            defaults.set(u"dropped"_s, u"3"_s);
        }
        QCOMPARE(onDisk(u"dropped"_s), u"3"_s);
    }

    // Another store of the process that opens or syncs the same file reads
    // changes still waiting for the end of the turn.
    void otherStoresSeeWaitingChanges()
    {
        const QString file = path(u"waiting.conf"_s);
        Defaults first = Defaults::atPath(file);
        Defaults other = Defaults::atPath(file);
        first.set(u"k"_s, u"1"_s);
        other.sync();
        QCOMPARE(other.string(u"k"_s), std::optional<QString>(u"1"_s));
        first.set(u"k"_s, u"2"_s);
        QCOMPARE(Defaults::atPath(file).string(u"k"_s), std::optional<QString>(u"2"_s));
    }

    // The settings hold the accounts' texts: the file is the owner's alone,
    // and so is its folder, also when an earlier version made them with the
    // desktop's default modes; what they hold is kept.
    void theOwnersAlone_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("new") << false;
        QTest::newRow("made wider before") << true;
    }
    void theOwnersAlone()
    {
        QFETCH(bool, earlier);
        const QString config = m_dir.filePath(earlier ? u"config-earlier"_s : u"config-new"_s);
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        const QString folder = config + u"/Tolva"_s;
        const QString file = folder + u"/org.example.conf"_s;
        if (earlier) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder,
                ownerFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                    | QFileDevice::ExeOther));
            {
                QSettings before(file, QSettings::IniFormat);
                before.setValue(u"kept"_s, u"yes"_s);
            }
            QVERIFY(QFile::setPermissions(file, desktopFile));
        }
        {
            Defaults defaults(u"org.example"_s);
            QCOMPARE(QFileInfo(folder).permissions() & modeBits, ownerFolder);
            if (earlier) {
                QCOMPARE(QFileInfo(file).permissions() & modeBits, ownerFile);
                QCOMPARE(defaults.string(u"kept"_s), std::optional<QString>(u"yes"_s));
            }
            defaults.set(u"new"_s, u"1"_s);
            defaults.sync();
        }
        QCOMPARE(QFileInfo(file).permissions() & modeBits, ownerFile);
        QCOMPARE(QFileInfo(folder).permissions() & modeBits, ownerFolder);
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(u"new"_s).toString(), u"1"_s);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A write reaches the disk with the folder's entry for the new file.
    void writeSyncsTheFolder()
    {
        const QString folder = path(u"synced"_s);
        QVERIFY(QDir().mkpath(folder));
        Defaults defaults = Defaults::atPath(folder + u"/synced.conf"_s);
        foldersyncs::take();
        defaults.set(u"k"_s, u"1"_s);
        QStringList synced;
        QTRY_VERIFY((synced += foldersyncs::take()).contains(foldersyncs::canonical(folder)));
    }

    // A write that fails is told, not dropped; its changes stay and go with
    // the next write, which tells that the file is written again.
    void failedWriteReported()
    {
        const QString file = path(u"blocked.conf"_s);
        QSignalSpy reported(&Defaults::reports(), &DefaultsReports::reported);
        Defaults defaults = Defaults::atPath(file);
        defaults.set(u"first"_s, u"1"_s);
        defaults.sync();
        QVERIFY(reported.isEmpty());
        // A folder in the file's place: the new file can't be put there.
        const QString moved = file + u".moved"_s;
        QVERIFY(QFile::rename(file, moved));
        QVERIFY(QDir().mkpath(file + u"/in-the-way"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The settings file .* couldn't be written"_s));
        defaults.set(u"second"_s, u"2"_s);
        QTRY_COMPARE(reported.size(), 1);
        QCOMPARE(reported.at(0).at(0).toString(), QFileInfo(file).absoluteFilePath());
        QVERIFY(!reported.at(0).at(1).toString().isEmpty());
        QCOMPARE(defaults.string(u"second"_s), std::optional<QString>(u"2"_s));

        QVERIFY(QDir(file).removeRecursively());
        QVERIFY(QFile::rename(moved, file));
        defaults.set(u"third"_s, u"3"_s);
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(reported.at(1).at(1).toString(), QString());
        const QSettings onDisk(file, QSettings::IniFormat);
        QCOMPARE(onDisk.value(u"first"_s).toString(), u"1"_s);
        QCOMPARE(onDisk.value(u"second"_s).toString(), u"2"_s);
        QCOMPARE(onDisk.value(u"third"_s).toString(), u"3"_s);
        // Written since: nothing more to tell.
        defaults.set(u"fourth"_s, u"4"_s);
        defaults.sync();
        QCOMPARE(reported.size(), 2);
    }

    // What stands at the settings file or its lock and is no file Qt may
    // open (a pipe, which it would wait on for good; a file past the bound,
    // which it would read whole; a link at the lock) is looked at first and
    // left as it is: the store starts empty, holds its changes and tells its
    // writes as failed. Once the place is clear, the next write takes the
    // changes to the file. A settings file the user links to a file of
    // theirs is read and written through the link.
    void unfitPlaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atLock");
        QTest::addColumn<bool>("fits");
        QTest::newRow("a pipe") << u"pipe"_s << false << false;
        QTest::newRow("a link to a pipe") << u"link to a pipe"_s << false << false;
        QTest::newRow("past the bound") << u"large"_s << false << false;
        QTest::newRow("a pipe at the lock") << u"pipe"_s << true << false;
        QTest::newRow("a link at the lock") << u"link to a file"_s << true << false;
        QTest::newRow("a link to the user's file") << u"link to a file"_s << false << true;
    }
    void unfitPlaces()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atLock);
        QFETCH(bool, fits);
        const QString folder = path(u"unfit-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + u"/tolva.conf"_s;
        const QString at = atLock ? file + u".lock"_s : file;
        const QString pipe = folder + u"/pipe"_s;
        const QString theirs = folder + u"/theirs.conf"_s;
        {
            QSettings(theirs, QSettings::IniFormat).setValue(u"theirs"_s, u"kept"_s);
        }
        if (kind.endsWith(u"pipe"_s))
            QCOMPARE(::mkfifo(QFile::encodeName(kind == u"pipe"_s ? at : pipe).constData(), 0600), 0);
        if (kind == u"link to a pipe"_s)
            QVERIFY(QFile::link(pipe, at));
        if (kind == u"link to a file"_s)
            QVERIFY(QFile::link(theirs, at));
        if (kind == u"large"_s) {
            QFile large(at);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize(qint64(33) << 20));
        }
        struct stat before { };
        QCOMPARE(::lstat(QFile::encodeName(at).constData(), &before), 0);

        QSignalSpy reported(&Defaults::reports(), &DefaultsReports::reported);
        std::optional<Defaults> defaults;
        if (!fits)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The settings file .* can't be read"_s));
        QVERIFY(pipewaits::returnsUnheld([&] { defaults = Defaults::atPath(file); }, { at, pipe }));
        QCOMPARE(defaults->string(u"theirs"_s), fits ? std::optional(u"kept"_s) : std::nullopt);
        QVERIFY(pipewaits::returnsUnheld(
            [&] {
                defaults->set(u"mine"_s, u"1"_s);
                defaults->sync();
            },
            { at, pipe }));
        QCOMPARE(defaults->string(u"mine"_s), std::optional(u"1"_s));
        QCOMPARE(defaults->isWritable(), fits);
        struct stat after { };
        QCOMPARE(::lstat(QFile::encodeName(at).constData(), &after), 0);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QCOMPARE(after.st_size, before.st_size);
        if (fits) {
            QVERIFY(reported.isEmpty());
            QCOMPARE(QSettings(theirs, QSettings::IniFormat).value(u"mine"_s).toString(), u"1"_s);
            return;
        }
        QVERIFY(!reported.isEmpty());
        QVERIFY2(reported.last().at(1).toString().contains(atLock ? u"its lock"_s : u"it is"_s),
            qPrintable(reported.last().at(1).toString()));
        QCOMPARE(QSettings(theirs, QSettings::IniFormat).allKeys(), QStringList { u"theirs"_s });

        QVERIFY(QFile::remove(at));
        reported.clear();
        defaults->set(u"later"_s, u"2"_s);
        defaults->sync();
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().at(1).toString(), QString());
        const QSettings onDisk(file, QSettings::IniFormat);
        QCOMPARE(onDisk.value(u"mine"_s).toString(), u"1"_s);
        QCOMPARE(onDisk.value(u"later"_s).toString(), u"2"_s);
    }

    // A named domain lives in the user's configuration folder.
    void namedDomainFile()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        const Defaults defaults(u"org.example.profile.work"_s);
        QCOMPARE(defaults.fileName(), m_dir.path() + u"/Tolva/org.example.profile.work.conf"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestDefaults)
#include "tst_Defaults.moc"
