// The program's own files: moved without replacing or following anything,
// set aside under names of their own, removed only when they are files, and
// written whole or not at all.
#include "TestMain.h"
#include "base/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void privateWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray privateRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// What stands at `path`, not followed: "file", "link", "pipe", "folder" or "nothing".
QString privateKindAt(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return u"nothing"_s;
    if (S_ISLNK(info.st_mode))
        return u"link"_s;
    if (S_ISFIFO(info.st_mode))
        return u"pipe"_s;
    if (S_ISDIR(info.st_mode))
        return u"folder"_s;
    return S_ISREG(info.st_mode) ? u"file"_s : u"other"_s;
}

/// Makes a thing of `kind` at `path`; a link points at `target`.
void privateMake(const QString& kind, const QString& path, const QString& target, const QByteArray& bytes)
{
    if (kind == u"file"_s)
        privateWrite(path, bytes);
    else if (kind == u"link"_s)
        QVERIFY(QFile::link(target, path));
    else if (kind == u"pipe"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));
}

} // namespace

class TestPrivateFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    /// A fresh folder for the running row.
    QString rowFolder() const
    {
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-'
            + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A move takes what stands at its source as it is (a link stays a link)
    // to a name where nothing stands. Anything there, a link to nothing too,
    // is neither replaced nor written through: the move fails, saying so,
    // and both stay as they were.
    void move_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("a file to a free name") << u"file"_s << u"nothing"_s;
        QTest::newRow("a link to a free name") << u"link"_s << u"nothing"_s;
        QTest::newRow("a pipe to a free name") << u"pipe"_s << u"nothing"_s;
        QTest::newRow("a file onto a file") << u"file"_s << u"file"_s;
        QTest::newRow("a file onto a link to nothing") << u"file"_s << u"link"_s;
        QTest::newRow("a file onto a folder") << u"file"_s << u"folder"_s;
        QTest::newRow("a link onto a link to nothing") << u"link"_s << u"link"_s;
    }
    void move()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        const QString folder = rowFolder();
        const QString from = folder + u"/from"_s;
        const QString to = folder + u"/to"_s;
        // Links lead out of the folder, to a file and to nothing.
        QTemporaryDir elsewhere;
        const QString theirs = elsewhere.filePath(u"theirs"_s);
        privateWrite(theirs, "theirs");
        const QString outside = elsewhere.filePath(u"nothing-yet"_s);
        privateMake(source, from, theirs, "ours");
        privateMake(target, to, outside, "in the way");

        const std::optional<QString> failure = privatefiles::move(from, to);
        const bool free = target == u"nothing"_s;
        QCOMPARE(failure.has_value(), !free);
        if (failure)
            QVERIFY2(failure->contains(u"to"_s), qPrintable(*failure));
        QCOMPARE(privateKindAt(from), free ? u"nothing"_s : source);
        QCOMPARE(privateKindAt(to), free ? source : target);
        if (source == u"file"_s)
            QCOMPARE(privateRead(free ? to : from), QByteArray("ours"));
        if (target == u"file"_s)
            QCOMPARE(privateRead(to), QByteArray("in the way"));
        if (source == u"link"_s && free)
            QCOMPARE(QFileInfo(to).symLinkTarget(), theirs);
        QVERIFY(!QFile::exists(outside));
        QCOMPARE(privateRead(theirs), QByteArray("theirs"));
    }

    // Each file set aside gets a name of its own, also for the same moment;
    // a name where something stands (a link planted there) is passed over,
    // never followed. Where no name beside it can be made, nothing moves and
    // the system's words say why.
    void setAsideNamesOfTheirOwn()
    {
        const QString folder = rowFolder();
        const QString path = folder + u"/kept.json"_s;
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
        const QString first = path + u".damaged-20260304-050607"_s;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(u"planted"_s);
        QVERIFY(QFile::link(outside, first + u"-2"_s));

        QStringList asides;
        for (const QByteArray& bytes : { QByteArray("one"), QByteArray("two"), QByteArray("three") }) {
            privateWrite(path, bytes);
            const privatefiles::SetAside set = privatefiles::setAside(path, u"damaged"_s, at);
            QVERIFY2(set.aside, qPrintable(set.failure));
            QCOMPARE(privateKindAt(path), u"nothing"_s);
            QCOMPARE(privateRead(*set.aside), bytes);
            asides.append(*set.aside);
        }
        QCOMPARE(asides, (QStringList { first, first + u"-3"_s, first + u"-4"_s }));
        QCOMPARE(privateKindAt(first + u"-2"_s), u"link"_s);
        QVERIFY(!QFile::exists(outside));

        // Names past what the file system holds.
        const QString longName = folder + u'/' + QString(240, u'n');
        privateWrite(longName, "long");
        const privatefiles::SetAside refused = privatefiles::setAside(longName, u"damaged"_s, at);
        QVERIFY(!refused.aside);
        QCOMPARE(refused.failure, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        QCOMPARE(privateRead(longName), QByteArray("long"));
    }

    // Only a regular file is removed; a link (and what it points to), a
    // pipe or a folder at the path is no file of the program's and stays.
    void removeFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file") << u"file"_s;
        QTest::newRow("a link to a file elsewhere") << u"link"_s;
        QTest::newRow("a pipe") << u"pipe"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("nothing") << u"nothing"_s;
    }
    void removeFile()
    {
        QFETCH(QString, kind);
        const QString path = rowFolder() + u"/outbox.json"_s;
        QTemporaryDir elsewhere;
        const QString theirs = elsewhere.filePath(u"theirs"_s);
        privateWrite(theirs, "theirs");
        privateMake(kind, path, theirs, "ours");
        QCOMPARE(privatefiles::removeFile(path), std::nullopt);
        QCOMPARE(privateKindAt(path), kind == u"file"_s ? u"nothing"_s : kind);
        QCOMPARE(privateRead(theirs), QByteArray("theirs"));
    }

    // A write the disk can't take (here past the process's file size limit,
    // as on a full disk) replaces nothing, whether its bytes fit the write
    // buffer or not, and says what the system said.
    void writeTheDiskRefuses_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("within a write buffer") << 5000;
        QTest::newRow("past a write buffer") << 100000;
    }
    void writeTheDiskRefuses()
    {
        QFETCH(int, size);
        const QString path = rowFolder() + u"/outbox.json"_s;
        QCOMPARE(privatefiles::replace(path, "the old lists"), std::nullopt);

        const auto before = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit held = limit;
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &held);
            std::signal(SIGXFSZ, before);
        });
        limit.rlim_cur = 1000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const std::optional<QString> failure = privatefiles::replace(path, QByteArray(size, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &held);

        QCOMPARE(failure.value_or(u"(written)"_s), QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(privateRead(path), QByteArray("the old lists"));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { u"outbox.json"_s });
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_PrivateFiles.moc"
