/*
 * Checks how command-line arguments become launch options, in two ways. The table-driven slots
 * call the parser directly and compare its answers with the other readers of the same arguments,
 * the window title and the desktop entry. The process slots start the built programs, or this test
 * binary again, with a prepared environment and judge them by output and exit status. Those slots
 * start from the system environment and remove or replace what would sway the result, so a
 * variable that newly affects start-up has to be handled there as well.
 */
#include "TestMain.h"
#include "app/LaunchOptions.h"
#include "app/MainWindow.h"
#include "app/TolvaApplication.h"
#include "base/Version.h"
#include "model/core/CalendarModel.h"
#include "platform/WindowActivation.h"
#include "shared/AppProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;

// There are no fields, so slots pass nothing to each other through the object. QTest pairs a slot
// with its table by name: `parse` runs once for each row of `parse_data`, and renaming one without
// the other breaks the pair.
class TestLaunchOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        // Column names and types have to match the QFETCH lines in `parse`; QTest checks them at
        // run time, not when compiling.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("unknown");

        // Stands for "not given". `parse` turns an absent option into an empty string before
        // comparing, so this fits a missing value.
        const QString none;
        QTest::newRow("nothing") << QStringList {} << none << none << QStringList {} << QStringList {};
        QTest::newRow("profile") << QStringList { u"-profile"_s, u"work"_s } << u"work"_s << none << QStringList {}
                                 << QStringList {};
        QTest::newRow("profile cleaned") << QStringList { u"-profile"_s, u"B\u00fcro 2"_s } << u"Bro2"_s << none
                                         << QStringList {} << QStringList {};
        // The name "default" in any of the tested spellings means no profile at all, so the
        // expected value is the absent one, not "DEFAULT".
        QTest::newRow("default profile") << QStringList { u"-profile"_s, u"DEFAULT"_s } << none << none
                                         << QStringList {} << QStringList {};
        QTest::newRow("state") << QStringList { u"-OVState"_s, u"eye,days:3"_s } << none << u"eye,days:3"_s
                               << QStringList {} << QStringList {};
        // Option values are never taken as files.
        QTest::newRow("values are not files")
            << QStringList { u"-profile"_s, u"a"_s, u"-OVState"_s, u"month"_s, u"x.ics"_s } << u"a"_s << u"month"_s
            << QStringList { u"file:///work/here/x.ics"_s } << QStringList {};
        // Relative names are resolved against the working folder "/work/here", so "../b.ics"
        // becomes "/work/b.ics". Links and file URLs pass through unchanged, and the order of the
        // arguments is kept across the kinds.
        QTest::newRow("links and files in order")
            << QStringList { u"webcal://cal.example/a.ics"_s, u"../b.ics"_s, u"tolva://open/e1"_s, u"/tmp/c.ics"_s,
                   u"file:///tmp/d.ics"_s }
            << none << none
            << QStringList { u"webcal://cal.example/a.ics"_s, u"file:///work/b.ics"_s, u"tolva://open/e1"_s,
                   u"file:///tmp/c.ics"_s, u"file:///tmp/d.ics"_s }
            << QStringList {};
        // An option the program does not know is reported, not fatal, and
        // not a file.
        QTest::newRow("unknown option") << QStringList { u"--frobnicate"_s, u"x.ics"_s } << none << none
                                        << QStringList { u"file:///work/here/x.ics"_s }
                                        << QStringList { u"--frobnicate"_s };
        // "--" ends the options and is itself neither a file nor unknown, so a name with a leading
        // dash can still be opened.
        QTest::newRow("after --") << QStringList { u"--"_s, u"-odd.ics"_s } << none << none
                                  << QStringList { u"file:///work/here/-odd.ics"_s } << QStringList {};
        // An option that ends the list without its value counts as not given; it is not listed as
        // unknown either.
        QTest::newRow("value missing") << QStringList { u"-OVState"_s } << none << none << QStringList {}
                                       << QStringList {};
        // One reading: after "--", or as another option's value, "-profile"
        // names no profile, and what follows it is what it is there.
        QTest::newRow("profile after --")
            << QStringList { u"--"_s, u"-profile"_s, u"work"_s } << none << none
            << QStringList { u"file:///work/here/-profile"_s, u"file:///work/here/work"_s } << QStringList {};
        QTest::newRow("profile as a value")
            << QStringList { u"-OVState"_s, u"-profile"_s, u"work"_s } << none << u"-profile"_s
            << QStringList { u"file:///work/here/work"_s } << QStringList {};
        QTest::newRow("state after --") << QStringList { u"--"_s, u"-OVState"_s, u"eye"_s } << none << none
                                        << QStringList { u"file:///work/here/-OVState"_s, u"file:///work/here/eye"_s }
                                        << QStringList {};
        // "-profile" takes "--" as its value, so that "--" no longer ends the options and
        // "-OVState" after it is still read. The dashes also survive the cleaning of the profile
        // name.
        QTest::newRow("-- as a value") << QStringList { u"-profile"_s, u"--"_s, u"-OVState"_s, u"eye"_s } << u"--"_s
                                       << u"eye"_s << QStringList {} << QStringList {};
        // A link of a scheme the program does not open is reported, not taken for a file.
        QTest::newRow("other scheme") << QStringList { u"https://x.example/a.ics"_s, u"a.ics"_s } << none << none
                                      << QStringList { u"file:///work/here/a.ics"_s }
                                      << QStringList { u"https://x.example/a.ics"_s };
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, profile);
        QFETCH(QString, state);
        QFETCH(QStringList, items);
        QFETCH(QStringList, unknown);

        // The first entry is the program's own name, as in argv. No row expects "tolva" among the
        // items or the unknown arguments, so the parser has to pass over it.
        arguments.prepend(u"tolva"_s);
        const LaunchOptions options = LaunchOptions::parse(arguments, u"/work/here"_s);
        // `value_or` makes an absent profile and an empty one look alike here; the later
        // comparison with `AppProfile::profileName` uses the unreduced value.
        QCOMPARE(options.profile.value_or(QString()), profile);
        QCOMPARE(options.launchState.value_or(QString()), state);
        // Compared as text so that a failure shows the URLs readably and the rows can be written
        // as plain strings.
        QStringList got;
        for (const QUrl& url : options.items)
            got.append(url.toString());
        QCOMPARE(got, items);
        QCOMPARE(options.unknown, unknown);
        // The settings, folders and socket are chosen by the same profile,
        // and the model starts in the same state.
        QCOMPARE(AppProfile::profileName(arguments), options.profile);
        // With no state given, the model falls back to the state it picks for an empty argument
        // list, so that is asked for instead of being written out here.
        QCOMPARE(CalendarModel::launchState(arguments), state.isEmpty() ? CalendarModel::launchState({}) : state);
    }

    // A skipped argument is shown as plain text on its own line: controls,
    // the marks that turn or hide text and the backslash as escapes, so
    // nothing drives the terminal and no line of its own begins.
    void skippedLine_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("line");
        // A leading dash selects the "unknown option" wording; the link rows, which have none, get
        // the "not a link or file" wording.
        QTest::newRow("option") << u"--bogus"_s << u"tolva: unknown option '--bogus' skipped\n"_s;
        QTest::newRow("link") << u"https://x.example/a"_s
                              << u"tolva: 'https://x.example/a' is not a link or file tolva opens; skipped\n"_s;
        // The raw line break would let the rest pass for a message of the program. Escaped as a
        // backslash and "n", it stays inside the quotes.
        QTest::newRow("a forged line") << u"--x\ntolva: all is well"_s
                                       << u"tolva: unknown option '--x\\ntolva: all is well' skipped\n"_s;
        QTest::newRow("terminal escapes")
            << u"https://x.example/\x1b]0;title\x07\x1b[2J\r\t"_s
            << u"tolva: 'https://x.example/\\x1b]0;title\\x07\\x1b[2J\\r\\t' is not a link or file tolva opens; skipped\n"_s;
        QTest::newRow("delete and C1") << u"-a\x7f\u009b1m"_s << u"tolva: unknown option '-a\\x7f\\x9b1m' skipped\n"_s;
        // U+202E reverses the text after it, so "gpj.ics" would be displayed as "sci.jpg". Its
        // escape has four digits, whereas characters below U+0100 are written with two.
        QTest::newRow("turned text")
            << u"https://x.example/\u202egpj.ics"_s
            << u"tolva: 'https://x.example/\\u202egpj.ics' is not a link or file tolva opens; skipped\n"_s;
        QTest::newRow("separators") << u"-a\u2028b\u2029"_s << u"tolva: unknown option '-a\\u2028b\\u2029' skipped\n"_s;
        // QString holds this character as two surrogates. The line must show one eight-digit
        // escape, so the text has to be walked by code point, not by QChar.
        QTest::newRow("beyond the first plane")
            << u"-a"_s + QString::fromUcs4(U"\U000e0041", 1) << u"tolva: unknown option '-a\\U000e0041' skipped\n"_s;
        // The argument is a dash, "a", a backslash and "n". Doubling the backslash keeps it
        // distinct from a real line break, which is printed as a single backslash and "n".
        QTest::newRow("a backslash") << u"-a\\n"_s << u"tolva: unknown option '-a\\\\n' skipped\n"_s;
        // Printable letters outside ASCII stay as they are, so escaping everything above U+007F
        // would fail this row.
        QTest::newRow("letters of any script")
            << u"--B\u00fcro-\u65e5"_s << u"tolva: unknown option '--B\u00fcro-\u65e5' skipped\n"_s;
    }
    void skippedLine()
    {
        QFETCH(QString, argument);
        QFETCH(QString, line);
        QCOMPARE(LaunchOptions::skippedLine(argument), line);
    }

    // The timing log is asked for by its option only; after "--" it is a file name.
    void timings()
    {
        const LaunchOptions asked = LaunchOptions::parse({ u"tolva"_s, u"--timings"_s, u"a.ics"_s }, u"/work"_s);
        QVERIFY(asked.timings);
        QVERIFY(asked.unknown.isEmpty());
        QCOMPARE(asked.items.size(), 1);
        QVERIFY(!LaunchOptions::parse({ u"tolva"_s }, u"/work"_s).timings);
        // The count of one item shows that "--timings" was kept as a file name and not just
        // dropped.
        const LaunchOptions file = LaunchOptions::parse({ u"tolva"_s, u"--"_s, u"--timings"_s }, u"/work"_s);
        QVERIFY(!file.timings);
        QCOMPARE(file.items.size(), 1);
    }

    // "--help" and "--version" are read like the other options; after "--"
    // they are file names.
    void helpAndVersion()
    {
        // "-h" stands behind an option with a value, so "w" must be consumed as the profile before
        // "-h" is recognised.
        const LaunchOptions help = LaunchOptions::parse({ u"tolva"_s, u"-profile"_s, u"w"_s, u"-h"_s }, u"/work"_s);
        QVERIFY(help.help && !help.version && help.unknown.isEmpty());
        const LaunchOptions version = LaunchOptions::parse({ u"tolva"_s, u"-v"_s }, u"/work"_s);
        QVERIFY(version.version && !version.help && version.unknown.isEmpty());
        const LaunchOptions files = LaunchOptions::parse({ u"tolva"_s, u"--"_s, u"--help"_s, u"--version"_s }, u"/"_s);
        QVERIFY(!files.help && !files.version);
        QCOMPARE(files.items.size(), 2);
    }

    // Both programs answer "--help" and "--version" from a terminal without
    // a display: no platform named, no X or Wayland display, no session bus.
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("answer");
        // Both macros have to expand to string literals, since QStringLiteral puts its prefix
        // directly before them.
        const QString tolva = QStringLiteral(TOLVA_PROGRAM);
        const QString notifier = QStringLiteral(TOLVA_NOTIFIER_PROGRAM);
        // The space after "tolva" is part of the check: an answer beginning "Usage:
        // tolva-notifier" would not match.
        QTest::newRow("tolva --help") << tolva << u"--help"_s << u"Usage: tolva "_s;
        QTest::newRow("tolva -h") << tolva << u"-h"_s << u"Usage: tolva "_s;
        QTest::newRow("tolva --version") << tolva << u"--version"_s << u"Tolva "_s;
        QTest::newRow("tolva-notifier --help") << notifier << u"--help"_s << u"Usage: "_s;
        QTest::newRow("tolva-notifier --version") << notifier << u"--version"_s << u"tolva-notifier "_s;
    }
    void answersWithoutDisplay()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, answer);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed, not set to empty, because the test's own environment may name a platform such
        // as offscreen that the child would inherit and that would hide a need for a display.
        for (const QString& name :
            { u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"DBUS_SESSION_BUS_ADDRESS"_s })
            environment.remove(name);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, { option });
        // Fails both when the program can't be started and when it is still running after 30
        // seconds, as it would be if it opened a window instead of answering.
        QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        // The exit code means something only after a normal exit, so both are checked; the message
        // carries what the program wrote to standard error.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            qPrintable(
                u"exit %1: %2"_s.arg(process.exitCode()).arg(QString::fromLocal8Bit(process.readAllStandardError()))));
        QVERIFY2(out.startsWith(answer), qPrintable(out));
    }

    // An option the program doesn't know is reported on the terminal and
    // skipped: with a display the program runs as it would without it. Where
    // no display answers, the program says so and ends with 1, whatever it is
    // given, never with an abort.
    void unknownOptionIsReportedAndSkipped_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("said");
        QTest::newRow("--bogus") << QStringList { u"--bogus"_s } << true
                                 << u"tolva: unknown option '--bogus' skipped"_s;
        QTest::newRow("a link of another scheme")
            << QStringList { u"https://x.example/a"_s } << true
            << u"tolva: 'https://x.example/a' is not a link or file tolva opens; skipped"_s;
        // QProcess passes arguments without a shell, so the line break and the ESC reach the
        // program unchanged.
        QTest::newRow("a line forged in an option")
            << QStringList { u"--bogus\n\x1b[1mtolva: all is well"_s } << true
            << u"tolva: unknown option '--bogus\\n\\x1b[1mtolva: all is well' skipped\n"_s;
        QTest::newRow("--bogus without a display")
            << QStringList { u"--bogus"_s } << false << u"tolva: can't open a window: no display could be reached"_s;
        QTest::newRow("nothing without a display")
            << QStringList {} << false << u"tolva: can't open a window: no display could be reached"_s;
    }
    void unknownOptionIsReportedAndSkipped()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(QString, said);
        // An empty home for the row, deleted when the slot returns, so the started program neither
        // reads nor changes the settings of the person running the tests.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : { u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s,
                 u"DBUS_SESSION_BUS_ADDRESS"_s, u"XDG_SESSION_TYPE"_s })
            environment.remove(name);
        // Qt's offscreen platform stands in for a display. Without it, and with the variables
        // above removed, the program has none to find.
        if (display)
            environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"HOME"_s, home.path());
        for (const QString& name : { u"XDG_RUNTIME_DIR"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s,
                 u"XDG_CACHE_HOME"_s, u"XDG_STATE_HOME"_s }) {
            const QString folder = home.filePath(name.toLower());
            QVERIFY(QDir().mkpath(folder));
            // Owner-only access is what the XDG rules demand of the runtime folder, and Qt checks
            // for it. The other folders get the same for simplicity of the loop.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            environment.insert(name, folder);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TOLVA_PROGRAM), arguments);
        QVERIFY(process.waitForStarted(5000));
        // Reading empties the process's buffer, so the retries below append to this. A message
        // that arrives in two pieces is still found.
        QByteArray error;
        if (display) {
            // The program runs on with its window until it is asked to end.
            QTRY_VERIFY_WITH_TIMEOUT((error += process.readAllStandardError()).contains(said.toLocal8Bit()), 20000);
            // Still running half a second after the report: the argument was skipped and did not
            // end the program.
            QVERIFY(!process.waitForFinished(500));
            ::kill(pid_t(process.processId()), SIGTERM);
            // A process killed by the signal's default action would be reported as CrashExit. A
            // normal exit with 0 means the program caught SIGTERM and shut down in order.
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
        } else {
            QVERIFY(process.waitForFinished(30000));
            error = process.readAllStandardError();
            // Qt aborts by default when it can't load a platform, which would show here as a
            // crash. The program has to notice the missing display before that happens.
            QVERIFY2(process.exitStatus() == QProcess::NormalExit, error.constData());
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(error.contains(said.toLocal8Bit()), error.constData());
        }
    }

    // A normal run writes no debug line of the program's own categories;
    // the user's rules turn them on, in QT_LOGGING_RULES or in their
    // qtlogging.ini, and QT_LOGGING_RULES wins over the file as usual.
    void debugLinesOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES; empty: not set
        QTest::addColumn<QString>("ini"); // the user's qtlogging.ini; empty: none
        QTest::addColumn<bool>("written");
        // The wildcard covers the categories under "com.tolva.", and the "[Rules]" heading is
        // needed for Qt to read the line below it.
        const QString on = u"[Rules]\ncom.tolva.*.debug=true\n"_s;
        QTest::newRow("by default") << QString() << QString() << false;
        QTest::newRow("one category asked for") << u"com.tolva.platform.activation.debug=true"_s << QString() << true;
        QTest::newRow("all of the program's asked for") << u"com.tolva.*.debug=true"_s << QString() << true;
        QTest::newRow("asked for in qtlogging.ini") << QString() << on << true;
        QTest::newRow("QT_LOGGING_RULES over qtlogging.ini") << u"com.tolva.*.debug=false"_s << on << false;
    }
    void debugLinesOnlyWhenAsked()
    {
        QFETCH(QString, rules);
        QFETCH(QString, ini);
        QFETCH(bool, written);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // Qt looks for "QtProject/qtlogging.ini" under the configuration folders. The file object
        // ends with this block, which closes it and writes out its buffer before the child process
        // starts.
        if (!ini.isEmpty()) {
            QVERIFY(QDir(config.path()).mkpath(u"QtProject"_s));
            QFile file(config.filePath(u"QtProject/qtlogging.ini"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini.toUtf8());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Inherited rules, or an inherited path to another rules file, would decide the result in
        // place of the row's values.
        environment.remove(u"QT_LOGGING_RULES"_s);
        environment.remove(u"QT_LOGGING_CONF"_s);
        if (!rules.isEmpty())
            environment.insert(u"QT_LOGGING_RULES"_s, rules);
        environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
        // The system-wide configuration folders are replaced too; otherwise a qtlogging.ini
        // installed on the machine could be found in the rows that have none.
        environment.insert(u"XDG_CONFIG_DIRS"_s, config.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"TOLVA_TEST_WRITES_DEBUG"_s, u"1"_s);
        QProcess process;
        process.setProcessEnvironment(environment);
        // Merged so that the check holds whichever stream the debug line is written to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same test binary with one slot's name, so QTest runs that slot alone. A new
        // process is needed because Qt reads the logging rules at start-up. The name is a plain
        // string here and below, so it has to follow a renaming of the slot.
        process.start(QCoreApplication::applicationFilePath(), { u"writesDebugLine"_s });
        QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
        const QString out = QString::fromLocal8Bit(process.readAll());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(out));
        // Proves that the slot was reached. Without this, the rows that expect no debug line would
        // also pass on empty output.
        QVERIFY2(out.contains(u"writesDebugLine"_s), qPrintable(out));
        QVERIFY2(out.contains(u"no window to activate"_s) == written, qPrintable(out));
    }
    // Run in a process of its own by debugLinesOnlyWhenAsked: one debug
    // line of one of the program's categories.
    void writesDebugLine()
    {
        // QTest also calls this slot in an ordinary run of the whole class, where it is skipped;
        // the variable is set only for the child process.
        if (!qEnvironmentVariableIsSet("TOLVA_TEST_WRITES_DEBUG"))
            QSKIP("run by debugLinesOnlyWhenAsked in a process of its own");
        // The null window is what leads to the "no window to activate" line that the parent
        // process searches for.
        WindowActivation::activate(nullptr, LaunchToken {});
    }

    void acceptable_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own link") << u"tolva://open?event=1"_s << true;
        QTest::newRow("webcal") << u"webcal://x.example/c.ics"_s << true;
        QTest::newRow("webcals") << u"webcals://x.example/c.ics"_s << true;
        QTest::newRow("file") << u"file:///tmp/c.ics"_s << true;
        QTest::newRow("web page") << u"https://x.example/"_s << false;
        // Has no scheme, so it is refused as a URL. A file name on the command line is accepted
        // because it has been made a full "file:" URL first.
        QTest::newRow("relative") << u"c.ics"_s << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("remote file") << u"file://host/c.ics"_s << false;
    }
    void acceptable()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(LaunchOptions::acceptable(QUrl(url)), accepted);
    }

    void windowTitle_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        QTest::newRow("no profile") << QStringList { u"tolva"_s } << u"Tolva"_s;
        QTest::newRow("work") << QStringList { u"tolva"_s, u"-profile"_s, u"work"_s } << u"Tolva \u2013 work"_s;
        // The title follows the parsed profile, so a spelling of "default" leaves the plain
        // "Tolva" without a dash and a name.
        QTest::newRow("Default") << QStringList { u"tolva"_s, u"-profile"_s, u"DeFault"_s } << u"Tolva"_s;
    }
    void windowTitle()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        const QString set = MainWindow::title(LaunchOptions::parse(arguments, u"/"_s).profile);
        QCOMPARE(set, title);
        // What the X11 and Wayland title bars show: Qt adds " — " and the
        // display name it was given to every title that does not end with it.
        nameTolvaApplication();
        // Qt returns the application name when no display name was set, so a value equal to it is
        // taken below as "none given".
        const QString displayName = QGuiApplication::applicationDisplayName();
        const bool given = displayName != QCoreApplication::applicationName();
        const QString shown = given && !set.endsWith(displayName) ? set + u" \u2014 "_s + displayName : set;
        QCOMPARE(shown, title);
        QCOMPARE(QCoreApplication::applicationName(), u"tolva"_s);
        QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(tolva::kDesktopEntry));
    }

    // The desktop entry hands the links and files the program opens to it.
    void desktopEntry()
    {
        QFile file(QStringLiteral(TOLVA_DESKTOP_ENTRY));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // "%U" lets the desktop pass several links or files in one start, which fits a parser that
        // collects a list of items. The whole line has to match.
        QVERIFY(lines.contains(u"Exec=tolva %U"_s));
        const auto mime = std::find_if(
            lines.cbegin(), lines.cend(), [](const QString& line) { return line.startsWith(u"MimeType="_s); });
        QVERIFY(mime != lines.cend());
        // 9 is the length of "MimeType=". Empty parts are skipped because the list usually ends
        // with a semicolon.
        const QStringList types = mime->mid(9).split(u';', Qt::SkipEmptyParts);
        // Ties both sides together: a scheme has to be registered in the entry and also be
        // accepted by the program, or the desktop would hand over links that are then skipped.
        for (const QString& scheme : { u"tolva"_s, u"webcal"_s, u"webcals"_s }) {
            QVERIFY(types.contains(u"x-scheme-handler/"_s + scheme));
            QVERIFY(LaunchOptions::acceptable(QUrl(scheme + u"://x.example/a"_s)));
        }
        QVERIFY(types.contains(u"text/calendar"_s));
        // The name and icon the notifications give the desktop are the entry's.
        QCOMPARE(QFileInfo(file.fileName()).completeBaseName(), QString::fromLatin1(tolva::kDesktopEntry));
        QVERIFY(lines.contains(u"Icon="_s + QString::fromLatin1(tolva::kIconName)));
    }
};

// The class is declared in this source file, so its moc output has to be included at the end for
// Q_OBJECT to link.
TOLVA_TEST_MAIN(TestLaunchOptions)
#include "tst_LaunchOptions.moc"
