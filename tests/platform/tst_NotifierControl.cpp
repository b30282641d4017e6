// The notifier helper's start with the session, as an XDG autostart entry
// in a temporary configuration folder.
#include "TestMain.h"
#include "platform/NotifierControl.h"

#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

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
