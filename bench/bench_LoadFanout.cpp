// A light load run over real HTTP with 30 live structures, every answer held
// back 50 ms by the test server. The requests run together: goal at most
// 400 ms (one after another they would take 1.5 s).
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

// Builds the overview answer with the given number of structures, s0, s1 and so on, each live and
// without pages. The count decides how many layers the benchmark expects at its end.
QByteArray overviewOf(int structures)
{
    QJsonArray sites;
    for (int i = 0; i < structures; ++i)
        sites.append(QJsonObject { { u"id"_s, u"s%1"_s.arg(i) }, { u"status"_s, u"live"_s },
            { u"name"_s, u"S%1"_s.arg(i) }, { u"eventName"_s, u"S"_s }, { u"pages"_s, QJsonArray() } });
    const QJsonObject body { { u"timezone"_s, u"Europe/Berlin"_s }, { u"siteUrl"_s, u"http://127.0.0.1"_s },
        { u"brand"_s, QJsonObject { { u"name"_s, u"Bench"_s } } }, { u"sites"_s, sites } };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Turns the event loop until the task has finished, so that a coroutine can be run from plain
// code. The watcher takes the task and the flag as parameters instead of capturing them, and
// running keeps it in hand until the flag is set.
void runToEnd(QCoro::Task<void> task)
{
    bool done = false;
    auto watcher = [](QCoro::Task<void> work, bool& flag) -> QCoro::Task<void> {
        co_await std::move(work);
        flag = true;
    };
    auto running = watcher(std::move(task), done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The first load is neither timed nor delayed: it brings in the overview and the structures. Only
// then are the slow answers put in place, so the timed rounds measure the light run alone.
void LoadFanout(benchmark::State& state)
{
    Environment environment;
    FakeServer server;
    if (!server.start()) {
        state.SkipWithError("the test server did not start");
        return;
    }
    server.serveCatalogue();
    server.onAdmin(u"GET"_s, u"overview"_s, FakeServer::Reply::json(overviewOf(30)));
    CalendarModel model;
    model.setConnection(Connection { server.origin(), u"k1"_s, false });
    runToEnd(model.load());
    // From here on every answer of a light run comes 50 ms late.
    server.onAdmin(
        u"GET"_s, u"week-events"_s, FakeServer::Reply::json(QByteArrayLiteral("{\"events\":[]}")).after(50ms));
    // One pattern answers for every structure's listings, each request with its own 50 ms delay.
    server.onAdmin(u"GET"_s, u"structures/{id}/listings"_s,
        FakeServer::Reply::json(QByteArrayLiteral("{\"listings\":[]}")).after(50ms));
    QElapsedTimer timer;
    for (auto _ : state) {
        // Forgets the range the last round loaded, so that each round starts from the same state.
        // This happens before the timer starts and is not measured.
        model.setLoadedRange(std::nullopt);
        timer.start();
        runToEnd(model.load());
        // The benchmark uses manual time, so each round has to report its own duration, in
        // seconds: 62,000,000 ns is given as 0.062.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    // Guards against a fast but empty result: a run that failed or lost layers is reported as an
    // error and not as a good time. The 30 must match the number given to overviewOf above.
    if (model.layers().size() != 30 || model.error())
        state.SkipWithError("the light run did not apply its 30 layers");
}
BENCHMARK(LoadFanout)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
