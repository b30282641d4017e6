// The import controller: which links and files it takes, how it reads them
// and in what order they come up, the calendar it preselects, and the desktop
// helpers it runs (fake ones on PATH record their arguments).

#include "ImportTestSupport.h"
#include "TestMain.h"
#include "app/import/Imports.h"
#include "platform/DesktopFileChooser.h"
#include "shared/AppProfile.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Drives the shared Imports controller through its public calls and polls the event loop for
// results, since files are read on a worker thread and the desktop helpers run as separate
// processes. Before each test, init() resets that controller, clears the stored calendar choice
// and puts an emptied helper folder first on PATH. Tests that need a helper write a shell script
// there, steer it by environment variables and read back the arguments it logged. Tests that open
// files write them to a temporary home and wait for an item to come up; closing that item lets the
// next one in the queue follow.
Q_DECLARE_METATYPE(Imports::UrlKind)

namespace {

// defaultCalendar() also builds an account with this origin and another second field, to show that
// the remembered calendar belongs to the whole account and not to the server.
const Account kAccount { QUrl(u"https://cal.example"_s), u"u:1"_s };

// The second field is the id in upper case, so code that returned it in place of the id would fail
// ("B" against "b"). Leaving out `primary` gives no value, which is distinct from an explicit
// false.
CalendarInfo calendar(const QString& id, std::optional<bool> primary = std::nullopt)
{
    return CalendarInfo { id, id.toUpper(), u"owner"_s, primary, std::nullopt };
}

// Collects the links QDesktopServices is asked to open.
class Opener : public QObject {
    Q_OBJECT

public:
    // Kept in call order; mailWithoutHelper() compares the whole list, so the order of the opened
    // links counts.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this slot by the string "open" given to setUrlHandler(), so a rename
    // here would not be caught at compile time.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each plain test. m_home keeps
// its files from one test to the next, whereas m_bin is emptied every time.
class TestImports : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Holds the fake helpers and their logs side by side, so emptying it clears both.
    QTemporaryDir m_bin;
    // PATH as it was before the first test; cleanup() puts it back.
    QByteArray m_path;

    QString record(const QString& name) const { return m_bin.filePath(name + u".log"_s); }

    // A fake helper that appends its arguments (one per line, then a line
    // "--") to <name>.log; when the environment names an argument in
    // <NAME>_FAIL, it fails on it; `query` prints <NAME>_ANSWER_<n>.
    void writeFake(const QString& name)
    {
        // A shell variable name can't hold a hyphen: "xdg-mime" becomes XDG_MIME, which gives
        // XDG_MIME_FAIL and the two answer variables.
        const QString upper = name.toUpper().replace(u'-', u'_');
        // The arguments are logged before the failure check, so a refused call is recorded too.
        // For `query default text/calendar`, $3 is the type and selects the answer; an unset
        // answer prints an empty line.
        const QString script = uR"(#!/bin/sh
for a in "$@"; do printf '%s\n' "$a" >> "LOG"; done
echo -- >> "LOG"
for a in "$@"; do
  if [ -n "$UPPER_FAIL" ] && [ "$a" = "$UPPER_FAIL" ]; then exit 3; fi
done
if [ "$1" = query ]; then
  case "$3" in
    text/calendar) printf '%s\n' "$UPPER_ANSWER_FILES" ;;
    *) printf '%s\n' "$UPPER_ANSWER_LINKS" ;;
  esac
fi
exit 0
)"_s.replace(u"LOG"_s, record(name))
                                   .replace(u"UPPER"_s, upper);
        QFile file(m_bin.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        // Linux refuses to run a file that is still open for writing, so the script is closed
        // before anything can start it.
        file.close();
        // Without the execute bit the PATH search would pass over the fake and could reach an
        // installed helper further along.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The recorded calls of a fake helper, each a list of its arguments.
    QList<QStringList> calls(const QString& name) const
    {
        QFile file(record(name));
        // No log means no call so far, which lets callers poll calls() before the helper has
        // started.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // There is always one open call at the end of the list: lines go into it, and a "--" opens
        // the next. "query", "default", "--" gives {query, default} and a trailing empty list.
        QList<QStringList> all { {} };
        // Skipping empty parts drops the piece after the final newline; an empty argument leaves
        // no trace either.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line == u"--"_s)
                all.append(QStringList());
            else
                all.last().append(line);
        }
        // Drops the open call at the end. If a helper is still writing its arguments this removes
        // the partial call, so only finished calls are counted.
        all.removeLast();
        return all;
    }

    // The file is closed when the function returns, before the caller can open the URL. A name
    // used before is overwritten.
    QUrl writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_home.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    // Waits for an item to come up (a file is read on a worker thread).
    static std::optional<Opened> settled()
    {
        Imports& imports = Imports::shared();
        // At most 500 waits of 10 ms, about five seconds. qWait() runs the event loop, which a
        // plain sleep would block. An item that is already up is returned at once, so close it
        // before waiting for the next.
        for (int i = 0; i < 500 && !imports.opened(); ++i)
            QTest::qWait(10);
        // Holds no value when the time ran out, so callers check it before reading the item.
        return imports.opened();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_bin.isValid());
        // Set before init() first touches the profile and the controller, so whatever follows the
        // XDG folders stays inside the temporary home.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
        m_path = qgetenv("PATH");
        // Matches the entry name "org.tolva.calendar.desktop" that makeDefault() and isDefault()
        // expect.
        QGuiApplication::setDesktopFileName(u"org.tolva.calendar"_s);
    }

    void init()
    {
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        AppProfile::defaults().remove(u"importCalendar"_s);
        // A value stored by one row must not reach the next: "nothing remembered" expects an empty
        // store right after a row that stored "zz".
        AppProfile::defaults().remove(SavedState::key(SavedState::Setting::ImportCalendar, kAccount));
        // settled() returns whatever item is up, so one left by an earlier test would be taken for
        // this test's own.
        Imports::shared().resetForTesting();
        // The fakes append to their logs, so an old log would add its calls to the next test's
        // count.
        QDir(m_bin.path()).removeRecursively();
        QDir().mkpath(m_bin.path());
        // The helper folder comes first, so a fake wins over an installed helper of the same name.
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
        // Rows set these with qputenv() and don't take them back; a refusal set for one row would
        // otherwise carry over into the next.
        for (const char* name : { "XDG_MIME_FAIL", "XDG_MIME_ANSWER_FILES", "XDG_MIME_ANSWER_LINKS" })
            qunsetenv(name);
    }

    // Runs after a failed test too, and undoes the narrowed PATH of mailWithoutHelper().
    void cleanup() { qputenv("PATH", m_path); }

    // The chooser is the platform's unless the portal's theme has no portal
    // to show it (its dialog would never open): then Qt's own.
    void chooserFallsBackToQt()
    {
        // A failing QVERIFY returns from the test early; the guard still takes back the portal
        // preference then.
        const auto reset = qScopeGuard([] { DesktopFileChooser::resetForTesting(); });
        QPointer<QFileDialog> chosen = Imports::shared().chooseFile();
        QVERIFY(chosen);
        QVERIFY(!chosen->testOption(QFileDialog::DontUseNativeDialog));
        chosen->close();
        // The QPointer turns null when the dialog is destroyed, so this shows that closing the
        // dialog also deletes it.
        QTRY_VERIFY(!chosen);

        DesktopFileChooser::preferPortal();
        // A QDBusConnection made from a name that was never registered is not connected, so no
        // portal can be found through it.
        DesktopFileChooser::settle(QDBusConnection(u"no-bus"_s));
        QPointer<QFileDialog> fallback = Imports::shared().chooseFile();
        QVERIFY(fallback);
        QVERIFY(fallback->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(fallback->windowTitle(), u"Import"_s);
        fallback->close();
        QTRY_VERIFY(!fallback);
    }

    void classification_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<Imports::UrlKind>("kind");

        using K = Imports::UrlKind;
        QTest::newRow("webcal") << QUrl(u"webcal://x.org/feed"_s) << K::Link;
        QTest::newRow("WEBCAL") << QUrl(u"WEBCAL://x.org/a.ics"_s) << K::Link;
        QTest::newRow("Webcals") << QUrl(u"Webcals://x.org/a"_s) << K::Link;
        // QUrl lowers the case of scheme and host but not of the path, so the match on the ending
        // has to ignore case itself.
        QTest::newRow("https .ICS") << QUrl(u"https://x.org/cal/Team.ICS"_s) << K::Link;
        QTest::newRow(".ics?x") << QUrl(u"https://x.org/a.ics?x=1#f"_s) << K::Link;
        QTest::newRow("http .ics") << QUrl(u"http://x.org/a.ics"_s) << K::Link;
        QTest::newRow("http page") << QUrl(u"https://x.org/calendar"_s) << K::Ignored;
        // The path here is "/get"; the ending is looked for in the path and not in the whole link.
        QTest::newRow(".ics in the query only") << QUrl(u"https://x.org/get?f=a.ics"_s) << K::Ignored;
        QTest::newRow("mailto") << QUrl(u"mailto:a@x.org"_s) << K::Ignored;
        QTest::newRow("ftp .ics") << QUrl(u"ftp://x.org/a.ics"_s) << K::Ignored;
        // A local file needs no .ics ending, unlike an https link.
        QTest::newRow("file .txt") << QUrl::fromLocalFile(u"/tmp/notes.txt"_s) << K::File;
        QTest::newRow("file .ics") << QUrl::fromLocalFile(u"/tmp/a.ics"_s) << K::File;
        // A bare name is a relative URL without a scheme and is not taken for a local path.
        QTest::newRow("no scheme") << QUrl(u"a.ics"_s) << K::Ignored;
        // A link that doesn't read strictly, or names no host, is not opened.
        QTest::newRow("webcal, space in the host") << QUrl(u"webcal://x .org/a.ics"_s) << K::Ignored;
        QTest::newRow("https .ics, override in the host") << QUrl(u"https://exa\u202Elpmoc.org/a.ics"_s) << K::Ignored;
        QTest::newRow("webcal without a host") << QUrl(u"webcal:///a.ics"_s) << K::Ignored;
        // U+043E is the Cyrillic small o. It is a valid letter in an international host name, so
        // the link is taken, unlike the override character above.
        QTest::newRow("webcal, look-alike host") << QUrl(u"webcal://\u043Ervanta.de/a.ics"_s) << K::Link;
    }

    void classification()
    {
        QFETCH(QUrl, url);
        QFETCH(Imports::UrlKind, kind);
        QCOMPARE(Imports::classify(url), kind);
    }

    // A link is kept as received, letter case included; an ignored one changes nothing.
    void linksAsReceived()
    {
        Imports& imports = Imports::shared();
        QSignalSpy changes(&imports, &Imports::changed);
        imports.open(QUrl(u"mailto:a@x.org"_s));
        imports.open(QUrl(u"https://x.org/page"_s));
        QVERIFY(!imports.opened());
        QCOMPARE(changes.size(), 0);
        imports.open(QUrl(u"WEBCAL://Feeds.X.org/Team%20A.ics?K=1"_s));
        // A link needs no reading, so it is up as soon as open() returns, without the event loop.
        QVERIFY(imports.opened());
        // The path and query as they came; scheme and host are the URL's own
        // (case-insensitive, and read in lower case by the platform).
        const QString link = std::get<Opened::Link>(imports.opened()->kind).url;
        QVERIFY2(link.compare(u"webcal://feeds.x.org/Team%20A.ics?K=1"_s, Qt::CaseInsensitive) == 0, qPrintable(link));
        QVERIFY2(link.endsWith(u"/Team%20A.ics?K=1"_s), qPrintable(link));
        QCOMPARE(changes.size(), 1);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        QTest::newRow("calendar") << u"Team Calendar.ics"_s << QByteArray("BEGIN:VCALENDAR") << u"Team Calendar"_s
                                  << u"BEGIN:VCALENDAR"_s;
        // Only the last extension is cut: "backup.2024.ics" gives "backup.2024".
        QTest::newRow("two dots") << u"backup.2024.ics"_s << QByteArray("x") << u"backup.2024"_s << u"x"_s;
        QTest::newRow("plain text") << u"notes.txt"_s << QByteArray("hi") << u"notes"_s << u"hi"_s;
        // An empty file still comes up as an item, with empty text.
        QTest::newRow("empty") << u"empty.ics"_s << QByteArray() << u"empty"_s << QString();
        // The lone byte E9 is not valid UTF-8 and becomes one U+FFFD; decoding goes on after it,
        // so the later pairs C3 A9 still read as é.
        QTest::newRow("invalid byte") << u"bad.ics"_s << QByteArray("SUMMARY:Caf\xe9 \xc3\xa9t\xc3\xa9") << u"bad"_s
                                      << u"SUMMARY:Caf\uFFFD \u00e9t\u00e9"_s;
        QTest::newRow("no extension") << u"README"_s << QByteArray("r") << u"README"_s << u"r"_s;
    }

    void reading()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Imports::shared().open(writeFile(name, bytes));
        // Read on a worker thread: nothing is there before the event loop runs.
        QVERIFY(!Imports::shared().opened());
        const std::optional<Opened> item = settled();
        QVERIFY(item);
        const auto* file = std::get_if<Opened::File>(&item->kind);
        QVERIFY(file);
        QCOMPARE(file->name, title);
        QCOMPARE(file->text, text);
    }

    void unreadableFileIsDropped()
    {
        Imports& imports = Imports::shared();
        imports.open(QUrl::fromLocalFile(m_home.filePath(u"missing.ics"_s)));
        // Polled because the read ends on a worker thread and its outcome arrives through the
        // event loop.
        QTRY_COMPARE(imports.waiting(), 0);
        QVERIFY(!imports.opened());
    }

    // Hostile files: only regular files are read, never waiting on a pipe,
    // and past the bound an item says it is too large. Each is followed by a
    // good file, which still comes up.
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("tooLarge"); // false: dropped
        QTest::newRow("a pipe") << u"pipe"_s << false;
        QTest::newRow("an endless device") << u"/dev/zero"_s << false;
        QTest::newRow("a folder") << u"folder"_s << false;
        QTest::newRow("one byte past the bound") << u"large"_s << true;
    }
    void hostileFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, tooLarge);
        Imports& imports = Imports::shared();
        // A kind that starts with a slash is an existing path of the system. It is neither created
        // here nor removed at the end.
        const bool made = !kind.startsWith(u'/');
        const QString path = made ? m_home.filePath(kind + u".ics"_s) : kind;
        if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"large"_s) {
            // The inner scope closes the file before it is opened for import. Only its length
            // matters: the smallest one that has to be turned down.
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(Imports::maxFileBytes + 1)); // sparse
        }
        imports.open(QUrl::fromLocalFile(path));
        imports.open(writeFile(u"after.ics"_s, "BEGIN:VCALENDAR"));
        std::optional<Opened> item = settled();
        QVERIFY(item);
        if (tooLarge) {
            const Opened::File file = std::get<Opened::File>(item->kind);
            QVERIFY(file.tooLarge);
            QVERIFY(file.text.isEmpty());
            // The item that is too large holds the front of the queue until it is closed; a
            // dropped one never takes it.
            imports.close(item->id);
            item = settled();
            QVERIFY(item);
        }
        // Only name and text are given, so the comparison expects tooLarge at its default.
        QCOMPARE(std::get<Opened::File>(item->kind), (Opened::File { u"after"_s, u"BEGIN:VCALENDAR"_s }));
        imports.close(item->id);
        if (made) {
            // One of the two calls fits each kind: remove() takes the pipe or the large file,
            // removeRecursively() the folder.
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }

    // A file whose reading does not end does not hold the items behind it.
    void aHungReadIsPassedOver()
    {
        Imports& imports = Imports::shared();
        // Shared with the reader because the worker may still be looping when the test has
        // returned, and atomic because two threads use it.
        auto release = std::make_shared<std::atomic<bool>>(false);
        imports.setReaderForTesting(
            [release](const QUrl& url) -> std::optional<Opened::File> {
                // Only this name blocks; other files go straight to the real reader. The limit of
                // 200 ms is far below the time settled() waits, so the next file comes up in time.
                if (url.fileName() == u"hung.ics"_s)
                    while (!*release)
                        QThread::msleep(5);
                return Imports::readFile(url);
            },
            std::chrono::milliseconds(200));
        imports.open(writeFile(u"hung.ics"_s, "x"));
        imports.open(writeFile(u"next.ics"_s, "y"));
        const std::optional<Opened> item = settled();
        QVERIFY(item);
        QCOMPARE(std::get<Opened::File>(item->kind).name, u"next"_s);
        *release = true;
        // With nothing left up, a late answer that was wrongly accepted would show as an opened
        // item.
        imports.close(item->id);
        // The late answer of the passed-over read changes nothing.
        QTest::qWait(100);
        QVERIFY(!imports.opened());
        QCOMPARE(imports.waiting(), 0);
    }

    // Items opened together come up one after another, in the order they
    // were opened, each with its own id; a link waits behind a file being read.
    void itemsWaitTheirTurn()
    {
        Imports& imports = Imports::shared();
        // 4 << 20 is 4,194,304 bytes against the single byte of the second file, so the first
        // takes longer to read and must still come up first.
        const QUrl first = writeFile(u"first.ics"_s, QByteArray(4 << 20, 'a'));
        const QUrl second = writeFile(u"second.ics"_s, "b");
        imports.open(first);
        imports.open(second);
        imports.open(QUrl(u"webcal://x.org/c"_s));
        // The same file again is not merged with the earlier request: it gets a turn and an id of
        // its own.
        imports.open(second);
        std::optional<Opened> shown = settled();
        QVERIFY(shown);
        QCOMPARE(std::get<Opened::File>(shown->kind).name, u"first"_s);
        // The item being shown is not counted: second, link and second are waiting.
        QCOMPARE(imports.waiting(), 3);
        imports.close(QUuid::createUuid()); // another sheet's id closes nothing
        QCOMPARE(imports.opened()->id, shown->id);
        QStringList order;
        QList<QUuid> ids { shown->id };
        imports.close(shown->id);
        for (int n = 0; n < 3; ++n) {
            const std::optional<Opened> next = settled();
            QVERIFY(next);
            order.append(
                std::holds_alternative<Opened::Link>(next->kind) ? u"link"_s : std::get<Opened::File>(next->kind).name);
            QVERIFY(!ids.contains(next->id));
            ids.append(next->id);
            imports.close(next->id);
        }
        QVERIFY(!imports.opened());
        QCOMPARE(imports.waiting(), 0);
        QCOMPARE(order, (QStringList { u"second"_s, u"link"_s, u"second"_s }));
    }

    void defaultCalendar_data()
    {
        QTest::addColumn<QList<CalendarInfo>>("calendars");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("chosen");

        // Two primaries tell the first from the last, and "c" is neither the first calendar nor
        // the first primary, so only the remembered choice can select it.
        const QList<CalendarInfo> plain { calendar(u"a"_s), calendar(u"b"_s, true), calendar(u"c"_s, true) };
        QTest::newRow("remembered") << plain << u"c"_s << u"c"_s;
        QTest::newRow("remembered gone: first primary") << plain << u"zz"_s << u"b"_s;
        QTest::newRow("nothing remembered") << plain << QString() << u"b"_s;
        // An explicit false and a missing value both count as not primary, so the first calendar
        // is taken.
        QTest::newRow("no primary: first")
            << QList<CalendarInfo> { calendar(u"a"_s, false), calendar(u"b"_s) } << u"zz"_s << u"a"_s;
        QTest::newRow("empty") << QList<CalendarInfo> {} << u"a"_s << QString();
    }

    void defaultCalendar()
    {
        QFETCH(QList<CalendarInfo>, calendars);
        QFETCH(QString, remembered);
        QFETCH(QString, chosen);
        // A null string stands for a row in which nothing was ever remembered.
        if (!remembered.isNull())
            Imports::remember(kAccount, remembered);
        QCOMPARE(Imports::defaultCalendar(kAccount, calendars).value_or(QString()), chosen);
        // Choosing a fallback must not rewrite the store: with "zz" remembered the result is "b",
        // yet "zz" stays stored.
        QCOMPARE(AppProfile::defaults()
                     .string(SavedState::key(SavedState::Setting::ImportCalendar, kAccount))
                     .value_or(QString()),
            remembered);
        // Another account of the server has a target of its own; none is
        // remembered without one.
        QCOMPARE(Imports::defaultCalendar(Account { kAccount.origin, u"u:2"_s }, calendars),
            Imports::defaultCalendar(std::nullopt, calendars));
    }

    void makeDefault_data()
    {
        QTest::addColumn<QByteArray>("fail");
        QTest::addColumn<int>("registrations");
        QTest::addColumn<bool>("failed");

        QTest::newRow("both") << QByteArray() << 2 << false;
        // One call is logged because the links are never tried; in the row below both are logged,
        // as the fake records a call before refusing it.
        QTest::newRow("files refused") << QByteArray("text/calendar") << 1 << true;
        QTest::newRow("links refused") << QByteArray("x-scheme-handler/webcal") << 2 << true;
    }

    // Files first, then "webcal" links; the first failure stops the rest, and
    // the completion runs once.
    void makeDefault()
    {
        QFETCH(QByteArray, fail);
        QFETCH(int, registrations);
        QFETCH(bool, failed);
        writeFake(u"xdg-mime"_s);
        if (!fail.isEmpty())
            qputenv("XDG_MIME_FAIL", fail);
        QList<std::optional<QString>> completions;
        Imports::makeDefault([&](std::optional<QString> error) { completions.append(error); });
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.first().has_value(), failed);
        // Cuts off calls after the registrations, since queries for the current default may follow
        // them.
        const QList<QStringList> made = calls(u"xdg-mime"_s).mid(0, registrations);
        const QList<QStringList> expected {
            { u"default"_s, u"org.tolva.calendar.desktop"_s, u"text/calendar"_s },
            { u"default"_s, u"org.tolva.calendar.desktop"_s, u"x-scheme-handler/webcal"_s },
        };
        QCOMPARE(made, expected.mid(0, registrations));
        // Gives a second completion time to arrive before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(completions.size(), 1);
        // Any call beyond the expected registrations has to be a query, so a link registration
        // after a refused file type fails here.
        for (const QStringList& call : calls(u"xdg-mime"_s))
            QVERIFY2(call.first() == u"query"_s || made.contains(call), qPrintable(call.join(u' ')));
    }

    void isDefault_data()
    {
        QTest::addColumn<QByteArray>("files");
        QTest::addColumn<QByteArray>("links");
        QTest::addColumn<bool>("answer");

        const QByteArray ours("org.tolva.calendar.desktop");
        QTest::newRow("both ours") << ours << ours << true;
        // Given to the entry under its former name: Tolva's still.
        QTest::newRow("both to the former name") << QByteArray("tolva.desktop") << QByteArray("tolva.desktop") << true;
        QTest::newRow("files to the former name") << QByteArray("tolva.desktop") << ours << true;
        QTest::newRow("links elsewhere") << ours << QByteArray("other.desktop") << false;
        QTest::newRow("files elsewhere") << QByteArray("other.desktop") << ours << false;
        // Sharing the start of the name is not enough; the entry has to match as a whole.
        QTest::newRow("another org.tolva entry") << QByteArray("org.tolva.calendar.notifier.desktop") << ours << false;
        QTest::newRow("no answer") << QByteArray() << ours << false;
    }

    void isDefault()
    {
        QFETCH(QByteArray, files);
        QFETCH(QByteArray, links);
        QFETCH(bool, answer);
        writeFake(u"xdg-mime"_s);
        qputenv("XDG_MIME_ANSWER_FILES", files);
        qputenv("XDG_MIME_ANSWER_LINKS", links);
        Imports& imports = Imports::shared();
        QSignalSpy changed(&imports, &Imports::defaultChanged);
        imports.refreshDefault();
        // Both types are asked about in every row, even when the answer for files already settles
        // the result.
        QTRY_COMPARE(calls(u"xdg-mime"_s).size(), 2);
        // The fake logs its arguments before it prints and exits, so the answer may still be on
        // its way when the log is complete.
        QTest::qWait(50);
        QCOMPARE(imports.isDefault(), answer);
        // The state starts out as false after the reset, so only a change to true is signalled.
        QCOMPARE(changed.size(), answer ? 1 : 0);
        QCOMPARE(calls(u"xdg-mime"_s).at(1), (QStringList { u"query"_s, u"default"_s, u"x-scheme-handler/webcal"_s }));
    }

    void mailRecipients_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("link");

        QTest::newRow("plain") << u"olga@x.org"_s << u"mailto:olga@x.org"_s;
        // Behind "mailto:" the argument no longer begins with a hyphen and can't be read as an
        // option. "=" becomes %3D and the space %20, while "@" stays.
        QTest::newRow("an option") << u"-oProxyCommand=touch x@evil.org"_s
                                   << u"mailto:-oProxyCommand%3Dtouch%20x@evil.org"_s;
        // Encoding "," as %2C and "?" as %3F keeps the text one recipient; left plain, they would
        // start a second address and a header field.
        QTest::newRow("a second recipient")
            << u"a@x.org,b@y.org?attach=/etc/passwd"_s << u"mailto:a@x.org%2Cb@y.org%3Fattach%3D%2Fetc%2Fpasswd"_s;
    }

    // The server's address goes only inside the percent-encoded mail link,
    // the last argument; a program, never a shell, reads it.
    void mailRecipients()
    {
        QFETCH(QString, to);
        QFETCH(QString, link);
        writeFake(u"xdg-email"_s);
        // The subject looks like an option on purpose: it has to arrive as the single argument
        // after --subject.
        Imports::mailReply(to, u"BEGIN:VCALENDAR\r\nMETHOD:REPLY\r\nEND:VCALENDAR\r\n"_s, u"--attach /etc/passwd"_s);
        QTRY_COMPARE(calls(u"xdg-email"_s).size(), 1);
        const QString file = QDir(Imports::replyFolder()).filePath(u"reply.ics"_s);
        QCOMPARE(calls(u"xdg-email"_s).first(),
            (QStringList { u"--subject"_s, u"--attach /etc/passwd"_s, u"--attach"_s, file, link }));
        // A folder of the user's own, not the shared temporary one.
        QVERIFY(QFileInfo(file).absolutePath() != QDir::tempPath());
        // Mode 0700 leaves nothing under this mask, whereas 0750 would leave ReadGroup and fail.
        QCOMPARE(
            QFile(Imports::replyFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    // Each reply replaces the last one's file.
    void repliesReplaceEachOther()
    {
        writeFake(u"xdg-email"_s);
        Imports::mailReply(u"a@x.org"_s, u"FIRST"_s, u"One"_s);
        Imports::mailReply(u"a@x.org"_s, u"SECOND"_s, u"Two"_s);
        QTRY_COMPARE(calls(u"xdg-email"_s).size(), 2);
        QFile file(QDir(Imports::replyFolder()).filePath(u"reply.ics"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("SECOND"));
        QCOMPARE(QDir(Imports::replyFolder()).entryList(QDir::Files), QStringList { u"reply.ics"_s });
    }

    // Without the mail helper: the mail link and the reply's folder are opened.
    void mailWithoutHelper()
    {
        // Only the helper folder is left, and init() emptied it, so an installed mail helper can't
        // be found.
        qputenv("PATH", m_bin.path().toUtf8());
        Opener opener;
        QDesktopServices::setUrlHandler(u"mailto"_s, &opener, "open");
        QDesktopServices::setUrlHandler(u"file"_s, &opener, "open");
        Imports::mailReply(u"-x@y.org"_s, u"R"_s, u"S"_s);
        // Removed before the comparison, which may return early, and before `opener` goes out of
        // scope. Both links must therefore have been opened by the time mailReply() returns.
        QDesktopServices::unsetUrlHandler(u"mailto"_s);
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QCOMPARE(
            opener.opened, (QList<QUrl> { QUrl(u"mailto:-x@y.org"_s), QUrl::fromLocalFile(Imports::replyFolder()) }));
    }
};

// The moc output is included below because the Q_OBJECT classes are defined in this source file
// and not in a header.
TOLVA_TEST_MAIN(TestImports)
#include "tst_Imports.moc"
