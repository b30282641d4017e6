#pragma once

// The counters every benchmark here reports: percentiles of its timed
// samples, in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace benchstats {

/// The sample at fraction `p` of the sorted samples; 0 without any.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

/// Sets "p50_us" and "p99_us" from `micros`; nothing without samples.
inline void report(benchmark::State& state, const std::vector<double>& micros)
{
    if (micros.empty())
        return;
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

} // namespace benchstats
