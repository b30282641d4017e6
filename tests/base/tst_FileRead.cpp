// The bounded read of a whole file: what each thing at a path reads as, and
// what a read holds, whatever the bound.
#include "TestMain.h"
#include "base/FileRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <new>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(FileRead::Outcome)
Q_DECLARE_METATYPE(FileRead::Links)

namespace {

/// The largest bound a caller reads with: the offline copy's.
constexpr qint64 kLargestBound = qint64(256) << 20;

void readerWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// The process's address space in use, in bytes.
qint64 addressSpace()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

} // namespace

class TestFileRead : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // What stands at the path, read and looked at: only a regular file within
    // the bound reads, a link only where links are followed. Looking says
    // the same, in the read's words, without opening anything.
    void things_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileRead::Links>("links");
        QTest::addColumn<FileRead::Outcome>("outcome");
        using O = FileRead::Outcome;
        using L = FileRead::Links;
        QTest::newRow("a file") << u"file"_s << L::Refuse << O::Read;
        QTest::newRow("an empty file") << u"empty"_s << L::Refuse << O::Read;
        QTest::newRow("nothing") << u"nothing"_s << L::Refuse << O::Missing;
        QTest::newRow("past the bound") << u"large"_s << L::Refuse << O::TooLarge;
        QTest::newRow("a pipe") << u"pipe"_s << L::Follow << O::NotAFile;
        QTest::newRow("a folder") << u"folder"_s << L::Follow << O::NotAFile;
        QTest::newRow("a link, refused") << u"link"_s << L::Refuse << O::Link;
        QTest::newRow("a link, followed") << u"link"_s << L::Follow << O::Read;
        QTest::newRow("a link to nothing, followed") << u"dangling"_s << L::Follow << O::Missing;
        QTest::newRow("a link to a device, followed") << u"device"_s << L::Follow << O::NotAFile;
    }
    void things()
    {
        QFETCH(QString, kind);
        QFETCH(FileRead::Links, links);
        QFETCH(FileRead::Outcome, outcome);
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/at"_s;
        const QString target = folder + u"/target"_s;
        const qint64 bound = 16;
        if (kind == u"file"_s || kind == u"link"_s)
            readerWrite(kind == u"file"_s ? path : target, "twelve bytes");
        if (kind == u"empty"_s)
            readerWrite(path, {});
        if (kind == u"large"_s)
            readerWrite(path, QByteArray(bound + 1, 'x'));
        if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(path));
        if (kind == u"link"_s || kind == u"dangling"_s)
            QVERIFY(QFile::link(target, path));
        if (kind == u"device"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, path));

        const FileRead read = FileRead::of(path, bound, links);
        QCOMPARE(read.outcome, outcome);
        if (outcome == FileRead::Outcome::Read)
            QCOMPARE(read.bytes, kind == u"empty"_s ? QByteArray() : QByteArray("twelve bytes"));
        const std::optional<QString> unfit = FileRead::unfitPlace(path, bound, links);
        const bool fits = outcome == FileRead::Outcome::Read || outcome == FileRead::Outcome::Missing;
        QCOMPARE(unfit, fits ? std::nullopt : std::optional(read.failure()));
    }

    // A file whose size says nothing of what it holds (the system's own
    // files say 0) reads whole by growing as it reads, and stops one byte
    // past the bound.
    void readsPastWhatTheSizeSays_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<FileRead::Outcome>("outcome");
        QTest::newRow("within the bound") << kLargestBound << FileRead::Outcome::Read;
        QTest::newRow("past the bound") << qint64(8) << FileRead::Outcome::TooLarge;
    }
    void readsPastWhatTheSizeSays()
    {
        QFETCH(qint64, bound);
        QFETCH(FileRead::Outcome, outcome);
        const QString path = u"/proc/self/status"_s;
        QCOMPARE(QFileInfo(path).size(), 0);
        const FileRead read = FileRead::of(path, bound);
        QCOMPARE(read.outcome, outcome);
        if (outcome != FileRead::Outcome::Read)
            return;
        QVERIFY(read.bytes.startsWith("Name:"));
        QVERIFY(read.bytes.endsWith('\n'));
        QVERIFY(read.bytes.capacity() - read.bytes.size() <= 1);
    }

    // A read holds what the file holds, not its bound: many small files read
    // with the largest bound and kept, as the offline copy keeps its answers,
    // fit in an address space far smaller than the bounds together. Run in a
    // child, so that the limit holds nothing else of the suite.
    void manySmallFilesUnderTheLargestBound()
    {
        const int count = 64;
        const QString folder = m_dir.filePath(u"many"_s);
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < count; ++i)
            readerWrite(folder + u"/answer-%1.json"_s.arg(i), QByteArray("{\"n\":") + QByteArray::number(i) + '}');
        const qint64 inUse = addressSpace();
        QVERIFY(inUse > 0);
        // Room for the reads themselves, and far less than four bounds.
        const qint64 headroom = qint64(512) << 20;

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const rlimit limit { rlim_t(inUse + headroom), rlim_t(inUse + headroom) };
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(2);
            try {
                std::vector<FileRead> kept;
                for (int i = 0; i < count; ++i) {
                    kept.push_back(FileRead::of(folder + u"/answer-%1.json"_s.arg(i), kLargestBound));
                    if (kept.back().bytes != QByteArray("{\"n\":") + QByteArray::number(i) + '}')
                        ::_exit(3);
                }
            } catch (const std::bad_alloc&) {
                ::_exit(4);
            }
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the reading child ended on a signal");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestFileRead)
#include "tst_FileRead.moc"
