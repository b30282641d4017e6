/*
 * Measures what one KeyMonitor::decide call costs. A fixed list of keys and contexts is made once,
 * and each iteration runs through all of it, timing every call by itself. The benchmark's own time
 * is therefore that of a whole pass, clock reads included, while the two counters are per call.
 */
#include "app/KeyMonitor.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the nearest rank: 10,000 values at 0.99 give 9899.01, so index 9899. Needs at least one
// value, which a single pass over the events provides.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

struct Event {
    KeyMonitor::Key key;
    KeyMonitor::Context context;
};

// Ten thousand key presses of every kind the monitor meets: calendar keys,
// typing, commands, Ctrl+Z in fields, sheets and a picked range.
std::vector<Event> events()
{
    const std::vector<KeyMonitor::Key> keys { { Qt::Key_T, u"t"_s, Qt::NoModifier },
        { Qt::Key_3, u"3"_s, Qt::NoModifier }, { Qt::Key_Left, QString(), Qt::NoModifier },
        { Qt::Key_Up, QString(), Qt::ControlModifier }, { Qt::Key_Z, QString(), Qt::ControlModifier },
        { Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier },
        { Qt::Key_Escape, QString(), Qt::NoModifier }, { Qt::Key_Dollar, u"$"_s, Qt::ShiftModifier },
        { Qt::Key_Space, u" "_s, Qt::NoModifier }, { Qt::Key_Return, u"\r"_s, Qt::NoModifier },
        { Qt::Key_C, u"\x03"_s, Qt::ControlModifier }, { Qt::Key_Backspace, QString(), Qt::NoModifier } };
    std::vector<Event> made;
    made.reserve(10000);
    for (int i = 0; made.size() < 10000; ++i) {
        KeyMonitor::Context context;
        // The flags repeat at different intervals, so they meet in changing combinations with the
        // 12 keys. At i = 40 the key is Ctrl+Z, typed in a field with history, in the connected
        // main window with no sheet.
        context.inMainWindow = i % 11 != 0;
        context.connected = i % 13 != 0;
        context.typing = i % 5 == 0;
        context.fieldHasHistory = context.typing && i % 2 == 0;
        context.fieldCanUndo = context.fieldHasHistory;
        context.sheet = i % 17 == 0;
        context.covered = i % 19 == 0;
        context.rangePanelShown = i % 7 == 0;
        context.dayCount = 1 + i % 21;
        made.push_back({ keys[std::size_t(i) % keys.size()], context });
    }
    return made;
}

} // namespace

// The decision runs for every key press of the application.
static void BM_KeyMonitorFilter(benchmark::State& state)
{
    const std::vector<Event> input = events();
    std::vector<double> micros;
    // Room for 16 passes; any later regrowth falls outside the samples, as the elapsed time is
    // read before push_back runs.
    micros.reserve(input.size() * 16);
    QElapsedTimer timer;
    for (auto _ : state) {
        for (const Event& event : input) {
            timer.start();
            benchmark::DoNotOptimize(KeyMonitor::decide(event.key, event.context));
            micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
    }
    state.SetItemsProcessed(qint64(micros.size()));
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_KeyMonitorFilter)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
