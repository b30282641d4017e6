// The notifier helper's start with the session, as an XDG autostart entry
// in a temporary configuration folder.
#include "PipeWaits.h"
#include "TestMain.h"
#include "platform/NotifierControl.h"

#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestNotifierControl : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_helper;

    QString folder() const { return m_home.filePath(u"config/autostart"_s); }
    QString entry() const { return folder() + u'/' + AppProfile::appBundleId() + u".notifier.desktop"_s; }
    void write(const QByteArray& text)
    {
        QDir().mkpath(folder());
        QFile file(entry());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString read() const
    {
        QFile file(entry());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        // A stand-in helper beside this program, as the helper is beside Tolva.
        m_helper = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(u"tolva-notifier"_s);
        QFile helper(m_helper);
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.write("#!/bin/sh\nexit 0\n");
        helper.close();
        QVERIFY(helper.setPermissions(helper.permissions() | QFileDevice::ExeOwner));
    }
    void cleanupTestCase() { QFile::remove(m_helper); }
    void init()
    {
        QFile::remove(folder());
        QDir(folder()).removeRecursively();
    }

    // Whether the entry counts as on, by what the desktop wrote in it.
    void on_data()
    {
        QTest::addColumn<QByteArray>("text"); // empty: no entry
        QTest::addColumn<bool>("on");
        QTest::newRow("no entry") << QByteArray() << false;
        QTest::newRow("entry") << QByteArray("[Desktop Entry]\nType=Application\nExec=x\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nHidden=true\n") << false;
        QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        QTest::newRow("disabled by the desktop")
            << QByteArray("[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("hidden in another group only")
            << QByteArray("[Desktop Entry]\nExec=x\n[Desktop Action quit]\nHidden=true\n") << true;
    }
    void on()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, on);
        if (!text.isEmpty())
            write(text);
        QCOMPARE(NotifierControl::on(), on);
    }

    // Turning it on writes an entry that starts the helper beside the
    // program by its quoted absolute path; off removes it.
    void setWritesAndRemovesTheEntry()
    {
        NotifierControl::set(true);
        QVERIFY(NotifierControl::on());
        const QString text = read();
        QVERIFY(text.startsWith(u"[Desktop Entry]\n"_s));
        QVERIFY(text.contains(u"\nType=Application\n"_s));
        QVERIFY2(text.contains(u"\nExec=\""_s + m_helper + u"\"\n"_s), qPrintable(text));
        QVERIFY(text.contains(u"\nNoDisplay=true\n"_s));
        // Turning on what the desktop had disabled makes it start again.
        write("[Desktop Entry]\nHidden=true\n");
        QVERIFY(!NotifierControl::on());
        NotifierControl::set(true);
        QVERIFY(NotifierControl::on());

        NotifierControl::set(false);
        QVERIFY(!QFileInfo::exists(entry()));
        QVERIFY(!NotifierControl::on());
        // Off when already off is no failure.
        NotifierControl::set(false);
    }

    // The entry's keys, one by one: the session starts it only while the
    // helper is there (TryExec, the plain path), hidden from menus, with no
    // terminal; and the desktop's own checker finds nothing to say.
    void entryKeys()
    {
        NotifierControl::set(true);
        QHash<QString, QString> keys;
        QStringList order;
        for (const QString& line : read().split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0) {
                keys.insert(line.left(equals), line.mid(equals + 1));
                order.append(line.left(equals));
            }
        }
        QCOMPARE(order.size(), keys.size());
        QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
        QCOMPARE(keys.value(u"TryExec"_s), m_helper);
        QCOMPARE(keys.value(u"Exec"_s), u'"' + m_helper + u'"');
        QCOMPARE(keys.value(u"NoDisplay"_s), u"true"_s);
        QCOMPARE(keys.value(u"Terminal"_s), u"false"_s);
        QCOMPARE(keys.value(u"X-GNOME-Autostart-enabled"_s), u"true"_s);
        QVERIFY(!keys.value(u"Name"_s).isEmpty());
        const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, { entry() });
        QVERIFY(check.waitForFinished(10'000));
        QVERIFY2(check.exitCode() == 0 && check.readAll().trimmed().isEmpty(), qPrintable(read()));
    }

    // An entry an earlier version wrote (no TryExec) is written again as
    // this version writes it; one that is off, or none, stays as it is.
    void renewWritesAnEarlierEntryAgain()
    {
        QVERIFY(!NotifierControl::renew());
        QVERIFY(!QFileInfo::exists(entry()));
        const QByteArray earlier = "[Desktop Entry]\nType=Application\nName=Tolva Notifier\nExec=\"" + m_helper.toUtf8()
            + "\"\nNoDisplay=true\n";
        write(earlier);
        QVERIFY(NotifierControl::renew());
        QVERIFY2(read().contains(u"\nTryExec="_s + m_helper + u'\n'), qPrintable(read()));
        // Once it reads as this version writes it, nothing more is written.
        QVERIFY(!NotifierControl::renew());
        const QByteArray hidden = earlier + "Hidden=true\n";
        write(hidden);
        QVERIFY(!NotifierControl::renew());
        QCOMPARE(read().toUtf8(), hidden);
    }

    // What stands at the entry and is no entry Qt may read (a pipe, which it
    // would wait on; a file far past any entry, which it would read whole; a
    // folder) is never read: the helper counts as off. Turning it on
    // replaces a file, and leaves anything else as it is with the failure
    // thrown. An entry the user links to a file of theirs is read and
    // written through the link.
    void otherThingsAtTheEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("writes");
        QTest::newRow("a pipe") << u"pipe"_s << false << false;
        QTest::newRow("past the bound") << u"large"_s << false << true;
        QTest::newRow("a folder") << u"folder"_s << false << false;
        QTest::newRow("a link to the user's entry") << u"link"_s << true << true;
    }
    void otherThingsAtTheEntry()
    {
        QFETCH(QString, kind);
        QFETCH(bool, on);
        QFETCH(bool, writes);
        QDir().mkpath(folder());
        const QString theirs = m_home.filePath(u"theirs.desktop"_s);
        if (kind == u"pipe"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(entry()).constData(), 0600), 0);
        } else if (kind == u"large"_s) {
            QFile file(entry());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(64) << 20));
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(entry()));
        } else {
            QFile file(theirs);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Desktop Entry]\nType=Application\nExec=x\n");
            file.close();
            QVERIFY(QFile::link(theirs, entry()));
        }
        struct stat before { };
        QCOMPARE(::lstat(QFile::encodeName(entry()).constData(), &before), 0);

        bool isOn = !on;
        QVERIFY(pipewaits::returnsUnheld([&] { isOn = NotifierControl::on(); }, { entry() }));
        QCOMPARE(isOn, on);
        QString thrown;
        QVERIFY(pipewaits::returnsUnheld(
            [&] {
                try {
                    NotifierControl::set(true);
                } catch (const std::runtime_error& error) {
                    thrown = QString::fromUtf8(error.what());
                }
            },
            { entry() }));
        QCOMPARE(thrown.isEmpty(), writes);
        struct stat after { };
        QCOMPARE(::lstat(QFile::encodeName(entry()).constData(), &after), 0);
        if (!writes) {
            QVERIFY2(thrown.contains(u"it is not a file"_s), qPrintable(thrown));
            QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
            return;
        }
        QVERIFY(NotifierControl::on());
        QCOMPARE(after.st_mode & S_IFMT, kind == u"link"_s ? mode_t(S_IFLNK) : mode_t(S_IFREG));
        QVERIFY(read().contains(u"\nTryExec="_s + m_helper + u'\n'));
        QFile::remove(entry());
        QFile::remove(theirs);
    }

    // A folder that can't be made (a file stands in its place): the
    // failure's text is thrown and nothing is on.
    void unwritableFolderThrows()
    {
        QDir().mkpath(m_home.filePath(u"config"_s));
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString text;
        try {
            NotifierControl::set(true);
        } catch (const std::runtime_error& error) {
            text = QString::fromUtf8(error.what());
        }
        QFile::remove(folder());
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder())), qPrintable(text));
        QVERIFY(!NotifierControl::on());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNotifierControl)
#include "tst_NotifierControl.moc"
