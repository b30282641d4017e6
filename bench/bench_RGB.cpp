/*
 * Times RGB::fromHex on one six-digit colour, whose string is built before the timed loop.
 */
#include "base/RGB.h"

#include <benchmark/benchmark.h>

static void BM_RGBFromHex(benchmark::State& state)
{
    const QString text = QStringLiteral("#238be6");
    for (auto _ : state)
        benchmark::DoNotOptimize(RGB::fromHex(QStringView(text)));
}
BENCHMARK(BM_RGBFromHex);

BENCHMARK_MAIN();
