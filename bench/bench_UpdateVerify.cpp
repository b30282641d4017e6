// The updater's work on a downloaded release: the digest, the signature
// check and the unpacking of a 150 MB archive (signed with a throwaway key),
// run as the application runs it, on a worker thread. What counts is the
// main thread: the longest gap between the ticks of a 1 ms timer while the
// work runs, reported as "max_ui_stall_ms" (the goal is at most 16 ms), beside
// the same measure with nothing running ("idle_stall_ms").

#include "app/update/UpdateStaging.h"
#include "shared/AppProfile.h"
#include "update/ReleaseKit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct ReleaseOnDisk {
    QTemporaryDir dir;
    releasekit::KeyPair keys;
    AppUpdater::Release release;
    QString archive;
    QString root;

    ReleaseOnDisk()
    {
        std::vector<releasekit::Entry> entries = releasekit::installFolder(u"Tolva"_s, AppProfile::appBundleId(), 2);
        // Incompressible, so the archive itself is 150 MB.
        QByteArray payload(150 << 20, Qt::Uninitialized);
        QRandomGenerator generator(59);
        generator.fillRange(reinterpret_cast<quint32*>(payload.data()), payload.size() / 4);
        entries.push_back(releasekit::Entry::file(u"Tolva/lib/libpayload.so"_s, payload));
        const QByteArray bytes = releasekit::zip(entries);
        archive = dir.path() + u"/release.zip"_s;
        QFile file(archive);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        root = dir.path() + u"/apps/Tolva"_s;
        QDir().mkpath(root);
        release.build = 2;
        release.version = u"9.9"_s;
        release.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        release.signature = keys.sign(bytes);
        release.size = bytes.size();
    }
};

void BM_UpdateVerify(benchmark::State& state)
{
    static ReleaseOnDisk prepared;
    updatestaging::Options options;
    options.installRoot = prepared.root;
    options.publicKey = prepared.keys.publicKey();
    options.appId = AppProfile::appBundleId();
    double worstStall = 0;
    double worstStage = 0;
    for (auto _ : state) {
        QFutureWatcher<std::variant<QString, AppUpdater::UpdateError>> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QElapsedTimer sinceTick;
        double stall = 0;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer whole;
        whole.start();
        sinceTick.start();
        tick.start();
        watcher.setFuture(
            QtConcurrent::run([&] { return updatestaging::stageCaught(prepared.release, prepared.archive, options); }));
        loop.exec();
        stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
        tick.stop();
        worstStage = std::max(worstStage, double(whole.nsecsElapsed()) / 1e6);
        worstStall = std::max(worstStall, stall);
        const auto result = watcher.result();
        if (!std::holds_alternative<QString>(result)) {
            state.SkipWithError("the release did not stage");
            break;
        }
        state.PauseTiming();
        QDir(QFileInfo(std::get<QString>(result)).path()).removeRecursively();
        state.ResumeTiming();
    }
    // The same ticking with no work beside it, for how much of a stall the
    // machine itself (other processes) accounts for.
    double idleStall = 0;
    {
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QElapsedTimer sinceTick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            idleStall = std::max(idleStall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QTimer::singleShot(int(worstStage) + 1, &loop, &QEventLoop::quit);
        sinceTick.start();
        tick.start();
        loop.exec();
    }
    state.counters["max_ui_stall_ms"] = worstStall;
    state.counters["idle_stall_ms"] = idleStall;
    state.counters["stage_ms"] = worstStage;
}

} // namespace

BENCHMARK(BM_UpdateVerify)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
