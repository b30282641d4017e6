#include "ui/style/TolvaPalette.h"

#include <benchmark/benchmark.h>

// What a painted cell asks of the palette: a palette for its scheme and a few tokens.
static void BM_PaletteLookup(benchmark::State& state)
{
    const bool dark = state.range(0) != 0;
    for (auto _ : state) {
        const TolvaPalette palette(dark);
        benchmark::DoNotOptimize(palette.card());
        benchmark::DoNotOptimize(palette.header1());
        benchmark::DoNotOptimize(palette.divider());
        benchmark::DoNotOptimize(palette.primary());
    }
}
BENCHMARK(BM_PaletteLookup)->Arg(0)->Arg(1);

// The ground follows the black-dark flag, read at each lookup.
static void BM_PaletteGround(benchmark::State& state)
{
    const TolvaPalette palette(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(palette.ground());
}
BENCHMARK(BM_PaletteGround);

BENCHMARK_MAIN();
