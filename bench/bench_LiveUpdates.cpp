// The model's live updates and offline launch on the main thread:
// - LiveNoticeBurst: 100 notices a second for 5 s handed to the model in
//   process; the time each notice takes, and how many reads follow (one per
//   0.4 s gathering).
// - ShowKeptLaunch: an offline launch that shows 50 kept "week-events"
//   answers of a year (10,000 events); the longest stall of the event loop
//   while it runs.

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/live/LiveSection.h"
#include "model/reach/OfflineStartSection.h"
#include "net/OfflineCache.h"
#include "net/ServerReach.h"
#include "shared/AppProfile.h"

#include "BenchStats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Points the config and data folders at a temporary home before the profile is reset, so a run
// neither reads nor writes the user's own settings. The home is a member, so it exists before the
// constructor's body uses it and is removed when the benchmark returns.
struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

const QDateTime kStart(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

// Each round hands over 500 notices 10 ms apart on a manual clock, which makes 5 s of model time
// without waiting for it. The inner block destroys the model before the clock it was made under is
// uninstalled.
void LiveNoticeBurst(benchmark::State& state)
{
    const Environment environment;
    std::vector<double> micros;
    double reads = 0;
    for (auto _ : state) {
        ManualClock clock(kStart);
        Clock::install(&clock);
        {
            CalendarModel model;
            const QStringList topics { u"events"_s, u"polls"_s, u"notifications"_s, u"bookings"_s };
            int count = 0;
            bool gathering = false;
            for (int i = 0; i < 500; ++i) {
                // The topics take turns: notice 0 is about events, 1 about polls, 4 about events
                // again.
                const LiveNotice notice { { topics[i % topics.size()] }, u"another client"_s };
                QElapsedTimer timer;
                timer.start();
                model.liveUpdates().heard(notice);
                // Only heard() is inside the measured time; the clock's step and the event loop's
                // turn come after it. Nanoseconds become microseconds here.
                micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
                gathering = true;
                clock.advance(10ms);
                QCoreApplication::processEvents();
                // No live work left after this turn means that the gathering has ended, which
                // counts as one read. If work is still pending, the flag stays set for the check
                // after the loop.
                if (gathering && !model.liveUpdates().liveWork()) {
                    ++count;
                    gathering = false;
                }
            }
            // The last notices may still be gathering when the loop ends, so the clock moves one
            // full gathering on and their read is counted too.
            clock.advance(LiveSection::liveGather);
            QCoreApplication::processEvents();
            if (gathering && !model.liveUpdates().liveWork())
                ++count;
            reads = count;
        }
        Clock::install(nullptr);
    }
    benchstats::report(state, micros);
    state.counters["reads"] = reads;
}

QJsonObject keptEvent(int i)
{
    // Spreads the events over a year, with starts on the hour from 9:00 to 17:00 UTC. Event 400
    // falls on day 35 (400 % 365) at hour 4 (400 % 9), so it starts on 2026-02-09 at 13:00 and
    // ends at 13:30.
    const QDateTime start = kStart.addDays(i % 365).addSecs(3600 * (i % 9));
    return QJsonObject {
        { u"calendarId"_s, u"calendar-%1@group.example.com"_s.arg(i % 6) },
        { u"calendar"_s, u"Calendar %1"_s.arg(i % 6) },
        { u"title"_s, u"Kept event %1 with a title of ordinary length"_s.arg(i) },
        { u"start"_s, start.toString(Qt::ISODate) },
        { u"end"_s, start.addSecs(1800).toString(Qt::ISODate) },
        { u"allDay"_s, false },
        { u"eventId"_s, u"kept%1"_s.arg(i) },
    };
}

// Fills the offline cache once, then has a new model show it in each round while a heartbeat timer
// measures how long the event loop was held up.
void ShowKeptLaunch(benchmark::State& state)
{
    const Environment environment;
    const QUrl origin(u"https://kept.example.com"_s);
    OfflineCache& cache = OfflineCache::of(origin);
    // The account id comes from the same origin and key as the model's connection below. With
    // another key the answers would be kept under a different account than the one the model
    // connects as.
    const QString account = Account::of(origin, u"k"_s).id;
    QFile overview(QStringLiteral(TOLVA_FIXTURES) + u"/overview.json"_s);
    if (!overview.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no overview fixture");
        return;
    }
    cache.keep(account, u"overview"_s, {}, overview.readAll());
    for (int file = 0; file < 50; ++file) {
        QJsonArray events;
        // Each answer holds its own 200 events: file 3 has 600 to 799, and the 50 files together
        // make 10,000 with no id used twice.
        for (int i = file * 200; i < (file + 1) * 200; ++i)
            events.append(keptEvent(i));
        // 50 answers of different windows, as 50 loads keep them.
        const AdminAPI::Query query { { u"from"_s, kStart.date().addDays(file).toString(Qt::ISODate) },
            { u"to"_s, kStart.date().addDays(file + 365).toString(Qt::ISODate) }, { u"all"_s, u"1"_s } };
        cache.keep(account, u"week-events"_s, query,
            QJsonDocument(QJsonObject { { u"events"_s, events } }).toJson(QJsonDocument::Compact));
    }
    // The writes must be finished before the first round, or they would run alongside the launch
    // being measured.
    cache.waitForWrites();

    std::vector<double> stalls;
    double shown = 0;
    // A clock that stands still: the model's own scheduled loads never start.
    ManualClock clock(kStart);
    Clock::install(&clock);
    for (auto _ : state) {
        CalendarModel model;
        model.setConnection(Connection { origin, u"k"_s });
        const std::optional<std::pair<QString, QString>> window = std::pair { u"2026-01-01"_s, u"2027-01-31"_s };
        // The event loop's heartbeat: the longest gap between two turns.
        QElapsedTimer beat;
        beat.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer heart;
        // An interval of zero makes the timer fire once per turn of the event loop, so the time
        // between two beats is the length of a turn.
        heart.setInterval(0);
        QObject::connect(&heart, &QTimer::timeout, [&] {
            const qint64 now = beat.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        heart.start();
        bool done = false;
        // The lambda captures nothing and takes what it needs as parameters: these live in the
        // coroutine's frame, while the lambda object itself is gone once this statement ends. The
        // references stay valid because the loop below does not leave the round before done is
        // set.
        [](CalendarModel& model, std::pair<QString, QString> range, bool& done) -> QCoro::Task<void> {
            QCoro::Task<void> showing = model.offlineStart().showKept(range);
            co_await std::move(showing);
            done = true;
        }(model, *window, done);
        while (!done)
            QCoreApplication::processEvents();
        // Counts the stretch after the last beat as well. With beats at 2 and 5 ms and the end at
        // 14 ms, the longest stall is 9 ms, which the timer alone would not have seen.
        longest = std::max(longest, beat.nsecsElapsed() - last);
        heart.stop();
        stalls.push_back(double(longest) / 1000.0);
        shown = double(model.events().size());
    }
    Clock::install(nullptr);
    benchstats::report(state, stalls);
    // The worst round, not the average; the stalls are in microseconds, so 1000 of them make one
    // millisecond.
    state.counters["longest_stall_ms"] = *std::max_element(stalls.begin(), stalls.end()) / 1000.0;
    state.counters["events"] = shown;
}

// Initialising this constant registers the benchmark before main runs, so it is known by the time
// the benchmarks are started.
const auto* const burst = benchmark::RegisterBenchmark("LiveNoticeBurst", LiveNoticeBurst) -> Iterations(3)
                              -> Unit(benchmark::kMillisecond);
const auto* const kept
    = benchmark::RegisterBenchmark("ShowKeptLaunch", ShowKeptLaunch) -> Iterations(5) -> Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
