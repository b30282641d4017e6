// The start as a user meets it: this build's real program ("tolva") started
// as a process, on a 1600×1000 X display (Xvfb when it is installed, else
// the offscreen platform), against the test server holding 5,000 events (100
// a week, 25 weeks either side of this one), seven starts of each kind:
//  - cold: a new home every time (nothing kept, no caches of the program;
//    the system's file cache is warm after the first start);
//  - warm: a home that has run once before (the kept copy is shown first).
//
// The program is asked for its one start mark ("com.tolva.start.info=true"),
// written when a canvas has finished its first paint of a loaded week with
// events; nothing else of its logging is turned on.
//
// Counters, medians over the starts:
//  - first_boxes_ms: the process's start to the end of that paint;
//  - rss_boxes_mb: the resident set's high-water mark at that moment;
//  - peak_rss_mb: the high-water mark two seconds later, when the start's
//    reads (the year ahead among them) are done;
//  - requests, week_event_reads: what the start asked the server in those
//    seconds; week_event_days: the days those "week-events" reads covered, a
//    day read twice counting twice;
//  - web_engine: 1 when Qt WebEngine was mapped into the process (it should
//    not be: only the Google window and the page preview load it).
//
// For a profile: TOLVA_BENCH_WRAP runs the program under a tool ("valgrind
// --tool=callgrind", "perf record -g"), TOLVA_BENCH_STARTS sets the starts of
// each kind, TOLVA_BENCH_REQUESTS=1 lists each start's requests with when
// each came (from the process's start) and TOLVA_BENCH_SMAPS=1 its largest
// mappings by resident memory. TOLVA_BENCH_ANSWER_MS makes every answer of
// the server take that long, as a server across a network does: a request
// sent ahead of those the week waits for then costs what it does there.
//
// "bench_wholestart --serve [SECONDS [ANSWER_MS]]" runs only the server, for
// bench/whole-start to time whole starts of two builds against it.
//
// Ended by SIGINT, SIGTERM or SIGHUP, it ends the virtual display and the
// program of the start under way before it goes.
#include "fakeserver/FakeServer.h"

#include "StartEvents.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStarts = 7;
int wholeStarts()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("TOLVA_BENCH_STARTS", &ok);
    return ok && asked > 0 ? asked : kStarts;
}
constexpr int kEvents = 5000;
constexpr int kWeeks = 50;
constexpr int kSettleMs = 2000;
constexpr int kStartLimitMs = 30'000;

// ---- The server's events ----

/// The events, 8:00 to 18:00 on the weekdays, some overlapping, by start.
struct ServedEvents {
    std::vector<std::pair<QDateTime, QJsonObject>> events;

    ServedEvents()
    {
        for (startevents::Week& week : startevents::weeks(kEvents, kWeeks, u"c1"_s, u"c2"_s))
            for (auto& dated : week.events)
                events.push_back(std::move(dated));
    }

    /// The "week-events" answer for the days [from, to), made once per range:
    /// the starts time the program, not the test server writing JSON.
    QByteArray answer(const QString& from, const QString& to) const
    {
        const QString key = from + u' ' + to;
        if (const auto made = answers.constFind(key); made != answers.cend())
            return *made;
        const QDateTime lo = QDate::fromString(from, Qt::ISODate).startOfDay();
        const QDateTime hi = QDate::fromString(to, Qt::ISODate).startOfDay();
        QJsonArray list;
        for (const auto& [start, event] : events)
            if (start >= lo && start < hi)
                list.append(event);
        const QByteArray bytes = QJsonDocument(QJsonObject { { u"events"_s, list } }).toJson(QJsonDocument::Compact);
        answers.insert(key, bytes);
        return bytes;
    }

    mutable QHash<QString, QByteArray> answers;
};

// ---- The processes started, ended with the benchmark ----

// The virtual display and the program of the start under way, for the signal
// handler: a benchmark ended by SIGINT or SIGTERM (Ctrl+C, a timeout, a
// script's kill) runs no destructor, and would leave them running.
std::atomic<pid_t> g_displayPid { 0 };
std::atomic<pid_t> g_programPid { 0 };

extern "C" void endStartedAndDie(int signal)
{
    // Only what is async-signal-safe: kill, signal and raise.
    for (const std::atomic<pid_t>* started : { &g_programPid, &g_displayPid })
        if (const pid_t pid = started->load(); pid > 0)
            kill(pid, SIGTERM);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

/// Ends the processes this benchmark started when it is ended by a signal.
void endStartedOnSignals()
{
    struct sigaction action { };
    action.sa_handler = endStartedAndDie;
    sigemptyset(&action.sa_mask);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(signal, &action, nullptr);
}

// ---- The display ----

/// A virtual X display of 1600×1000 while it lives; none when Xvfb is missing.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty())
            return;
        for (int number = 90 + int(getpid() % 40); number < 200; ++number) {
            const QString socket = u"/tmp/.X11-unix/X%1"_s.arg(number);
            if (QFileInfo::exists(socket) || QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(number)))
                continue;
            m_server.setProgram(xvfb);
            m_server.setArguments(
                { u":%1"_s.arg(number), u"-screen"_s, u"0"_s, u"1600x1000x24"_s, u"-nolisten"_s, u"tcp"_s });
            m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server.start();
            if (!m_server.waitForStarted(5000))
                return;
            g_displayPid = pid_t(m_server.processId());
            for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
                QThread::msleep(50);
            if (QFileInfo::exists(socket))
                m_display = u":%1"_s.arg(number);
            return;
        }
    }
    ~VirtualDisplay()
    {
        g_displayPid = 0;
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
    }

    /// ":<n>" while the display runs, else empty.
    QString name() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// ---- One start ----

/// A home of the program's own: settings with the server's address and key,
/// no session bus (so no keyring), nothing else.
struct StartHome {
    QTemporaryDir dir;

    explicit StartHome(const QUrl& origin)
    {
        for (const char* folder : { "config/Tolva", "data", "cache", "state", "runtime" })
            QDir().mkpath(dir.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile settings(dir.filePath(u"config/Tolva/org.tolva.calendar.conf"_s));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nOVServer=" + origin.toString().toUtf8() + "\nOVAdminKey=bench-key\n");
    }

    QProcessEnvironment environment(const QString& display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = dir.path();
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
        env.insert(u"XDG_CACHE_HOME"_s, home + u"/cache"_s);
        env.insert(u"XDG_STATE_HOME"_s, home + u"/state"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, home + u"/runtime"_s);
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + home + u"/runtime/no-bus"_s);
        env.remove(u"XDG_CONFIG_DIRS"_s);
        env.remove(u"XDG_DATA_DIRS"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"QT_LOGGING_RULES"_s, u"com.tolva.start.info=true"_s);
        if (display.isEmpty()) {
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            env.remove(u"DISPLAY"_s);
        } else {
            env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
            env.insert(u"DISPLAY"_s, display);
        }
        return env;
    }
};

struct StartFigures {
    double firstBoxesMs = 0;
    double rssBoxesMb = 0;
    double peakRssMb = 0;
    int requests = 0;
    int weekEventReads = 0;
    qint64 weekEventDays = 0;
    bool webEngine = false;
};

// A field of /proc/<pid>/status in kB; -1 where the system doesn't tell.
qint64 statusKb(qint64 pid, const QByteArray& field)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

bool mapsWebEngine(qint64 pid)
{
    QFile maps(u"/proc/%1/maps"_s.arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

/// Waits `ms` while the event loop runs (the server answers meanwhile).
void serve(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<StartFigures> startOnce(FakeServer& server, const StartHome& home, const QString& display)
{
    server.clearRequests();
    QElapsedTimer clock;
    // When each request came, from the process's start (for the listing).
    std::vector<double> arrivals;
    const QMetaObject::Connection arrived = QObject::connect(&server, &FakeServer::received, &server,
        [&](const FakeServer::Request&) { arrivals.push_back(double(clock.nsecsElapsed()) / 1e6); });
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(arrived); });
    QProcess program;
    QStringList wrap = qEnvironmentVariable("TOLVA_BENCH_WRAP").split(u' ', Qt::SkipEmptyParts);
    wrap.append(QStringLiteral(TOLVA_PROGRAM));
    program.setProgram(wrap.takeFirst());
    program.setArguments(wrap);
    program.setProcessEnvironment(home.environment(display));
    program.setWorkingDirectory(home.dir.path());
    QByteArray errors;
    std::optional<double> boxesMs;
    qint64 boxesKb = -1;
    QEventLoop loop;
    QObject::connect(&program, &QProcess::readyReadStandardError, &loop, [&] {
        errors += program.readAllStandardError();
        if (!boxesMs && errors.contains("first event boxes:")) {
            boxesMs = double(clock.nsecsElapsed()) / 1e6;
            boxesKb = statusKb(program.processId(), "VmHWM");
            loop.quit();
        }
    });
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    const int limitMs = qEnvironmentVariableIsSet("TOLVA_BENCH_WRAP") ? 20 * kStartLimitMs : kStartLimitMs;
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    clock.start();
    program.start();
    g_programPid = pid_t(program.processId());
    const auto forget = qScopeGuard([] { g_programPid = 0; });
    loop.exec();
    if (!boxesMs) {
        std::fprintf(
            stderr, "no event boxes within %d s; the program wrote:\n%s\n", limitMs / 1000, errors.constData());
        program.kill();
        program.waitForFinished(3000);
        return std::nullopt;
    }
    // Under a tool the start ends at its mark, so the profile is the start's.
    serve(qEnvironmentVariableIsSet("TOLVA_BENCH_WRAP") ? 0 : kSettleMs);
    StartFigures figures;
    figures.firstBoxesMs = *boxesMs;
    figures.rssBoxesMb = double(boxesKb) / 1024;
    figures.peakRssMb = double(statusKb(program.processId(), "VmHWM")) / 1024;
    figures.webEngine = mapsWebEngine(program.processId());
    if (qEnvironmentVariableIsSet("TOLVA_BENCH_SMAPS")) {
        QFile smaps(u"/proc/%1/smaps"_s.arg(program.processId()));
        if (smaps.open(QIODevice::ReadOnly)) {
            QHash<QByteArray, qint64> byName;
            QByteArray name;
            for (const QByteArray& line : smaps.readAll().split('\n')) {
                const QList<QByteArray> parts = line.simplified().split(' ');
                if (parts.size() >= 5 && parts[0].contains('-'))
                    name = parts.size() >= 6 ? parts[5] : QByteArray("[anon]");
                else if (line.startsWith("Rss:"))
                    byName[name] += parts.value(1).toLongLong();
            }
            std::vector<std::pair<qint64, QByteArray>> sorted;
            for (auto it = byName.cbegin(); it != byName.cend(); ++it)
                sorted.emplace_back(it.value(), it.key());
            std::sort(sorted.rbegin(), sorted.rend());
            for (std::size_t i = 0; i < std::min<std::size_t>(25, sorted.size()); ++i)
                std::fprintf(
                    stderr, "  %8lld kB %s\n", static_cast<long long>(sorted[i].first), sorted[i].second.constData());
        }
    }
    figures.requests = int(server.requests().size());
    for (const FakeServer::Request& request : server.requestsTo(FakeServer::adminPath(u"week-events"_s))) {
        ++figures.weekEventReads;
        const QDate from = QDate::fromString(request.query().value(u"from"_s), Qt::ISODate);
        const QDate to = QDate::fromString(request.query().value(u"to"_s), Qt::ISODate);
        figures.weekEventDays += std::max<qint64>(0, from.daysTo(to));
    }
    if (qEnvironmentVariableIsSet("TOLVA_BENCH_REQUESTS")) {
        std::fprintf(stderr, "start: first boxes at %.1f ms\n", *boxesMs);
        const QList<FakeServer::Request>& requests = server.requests();
        for (qsizetype i = 0; i < requests.size(); ++i)
            std::fprintf(stderr, "  %7.1f ms %s %s?%s\n",
                std::size_t(i) < arrivals.size() ? arrivals[std::size_t(i)] : -1.0, qPrintable(requests[i].method),
                qPrintable(requests[i].path), qPrintable(requests[i].rawQuery));
    }
    // Ended as the desktop ends it: the program's quit path on the signal.
    program.terminate();
    QTimer::singleShot(5000, &program, [&program] { program.kill(); });
    if (program.state() != QProcess::NotRunning) {
        QEventLoop ending;
        QObject::connect(&program, &QProcess::finished, &ending, &QEventLoop::quit);
        ending.exec();
    }
    return figures;
}

// ---- The benchmark ----

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long the server takes over each answer (TOLVA_BENCH_ANSWER_MS, or the
// serve mode's second number): none by default; a server across a network
// takes tens of milliseconds, and then a request ahead of the ones the week
// waits for shows as the wait it is.
int answerMs()
{
    return std::clamp(qEnvironmentVariableIntValue("TOLVA_BENCH_ANSWER_MS"), 0, 1000);
}

struct WholeStartScene {
    ServedEvents events;
    FakeServer server;
    VirtualDisplay display;

    explicit WholeStartScene(int answerDelayMs = answerMs())
    {
        server.setAnswerDelay(std::chrono::milliseconds(answerDelayMs));
        server.serveCatalogue();
        // Whose the key is, as a server says it: the first start under the
        // key asks, and the starts after it are the named user's.
        server.onAdmin(u"GET"_s, u"people"_s,
            FakeServer::Reply::json(R"({"people":[],"groups":[],"tags":[],)"
                                    R"("me":{"userId":1,"username":"bench","name":"Bench"}})"));
        server.onAdmin(u"GET"_s, u"week-events"_s, [this](const FakeServer::Request& request) {
            const QMap<QString, QString> query = request.query();
            return FakeServer::Reply::json(events.answer(query.value(u"from"_s), query.value(u"to"_s)));
        });
        server.start();
    }
};

// Made at the first start, and ended in main() while the application still runs.
std::unique_ptr<WholeStartScene> g_wholeStartScene;

WholeStartScene& wholeStartScene()
{
    if (!g_wholeStartScene)
        g_wholeStartScene = std::make_unique<WholeStartScene>();
    return *g_wholeStartScene;
}

void ProcessStart(benchmark::State& state)
{
    const bool warm = state.range(0) == 1;
    WholeStartScene& scene = wholeStartScene();
    std::vector<double> boxes, rssBoxes, peak, requests, reads, days, engine;
    for (auto _ : state) {
        std::unique_ptr<StartHome> home;
        if (warm) {
            home = std::make_unique<StartHome>(scene.server.origin());
            if (!startOnce(scene.server, *home, scene.display.name())) {
                state.SkipWithError("the first start painted no events");
                return;
            }
        }
        for (int i = 0; i < wholeStarts(); ++i) {
            if (!warm)
                home = std::make_unique<StartHome>(scene.server.origin());
            const std::optional<StartFigures> figures = startOnce(scene.server, *home, scene.display.name());
            if (!figures) {
                state.SkipWithError("a start painted no events");
                return;
            }
            boxes.push_back(figures->firstBoxesMs);
            rssBoxes.push_back(figures->rssBoxesMb);
            peak.push_back(figures->peakRssMb);
            requests.push_back(figures->requests);
            reads.push_back(figures->weekEventReads);
            days.push_back(double(figures->weekEventDays));
            engine.push_back(figures->webEngine ? 1 : 0);
        }
    }
    state.counters["first_boxes_ms"] = medianOf(boxes);
    state.counters["rss_boxes_mb"] = medianOf(rssBoxes);
    state.counters["peak_rss_mb"] = medianOf(peak);
    state.counters["requests"] = medianOf(requests);
    state.counters["week_event_reads"] = medianOf(reads);
    state.counters["week_event_days"] = medianOf(days);
    state.counters["web_engine"] = *std::max_element(engine.begin(), engine.end());
    state.counters["xvfb"] = scene.display.name().isEmpty() ? 0 : 1;
    state.SetLabel(warm ? "warm" : "cold");
}
BENCHMARK(ProcessStart)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({ "warm" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    endStartedOnSignals();
    QCoreApplication app(argc, argv);
    // "--serve [SECONDS [ANSWER_MS]]": only the test server with the 5,000
    // events, its address on the first line, for that long (600 s at most,
    // 300 unless told), each answer taking ANSWER_MS (none unless told), so
    // that whole starts of two programs (bench/whole-start) can be timed
    // against one server.
    if (const QStringList arguments = QCoreApplication::arguments();
        arguments.size() >= 2 && arguments.at(1) == u"--serve"_s) {
        const int seconds = std::clamp(arguments.value(2, u"300"_s).toInt(), 1, 600);
        g_wholeStartScene = std::make_unique<WholeStartScene>(std::clamp(arguments.value(3, u"0"_s).toInt(), 0, 1000));
        WholeStartScene& scene = *g_wholeStartScene;
        std::printf("%s\n", qPrintable(scene.server.origin().toString()));
        std::fflush(stdout);
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        const int code = app.exec();
        g_wholeStartScene.reset();
        return code;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_wholeStartScene.reset();
    return 0;
}
