#include "ui/icons/Icon.h"
#include "ui/icons/SVGPath.h"

#include <benchmark/benchmark.h>

// Parsing the catalogue's longest Phosphor outline (the gear) and every
// built-in literal once, as the first paint of a busy screen would.
static void BM_SVGPathGear(benchmark::State& state)
{
    const QByteArrayView gear(Icon::catalogue()[3].pathData);
    for (auto _ : state)
        benchmark::DoNotOptimize(SVGPath::parse(gear));
    state.SetBytesProcessed(int64_t(state.iterations()) * gear.size());
}
BENCHMARK(BM_SVGPathGear);

static void BM_SVGPathCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Icon::Entry& entry : Icon::catalogue())
            benchmark::DoNotOptimize(SVGPath::parse(QByteArrayView(entry.pathData)));
    }
}
BENCHMARK(BM_SVGPathCatalogue);

BENCHMARK_MAIN();
