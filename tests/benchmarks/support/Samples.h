// Order statistics of a benchmark's per-iteration samples: Google Benchmark itself gives
// only the mean of a run, and a click that is usually fast but sometimes slow is what a
// user notices.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace velmora::bench {

// The sample below which `fraction` of the samples lie (nearest rank).
inline double Quantile(std::vector<double> samples, double fraction) {
  if (samples.empty()) {
    return 0;
  }
  std::sort(samples.begin(), samples.end());
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// Median, p99 and worst as counters named with the prefix.
inline void ReportQuantiles(benchmark::State& state, const char* prefix,
                            const std::vector<double>& samples) {
  const std::string name(prefix);
  state.counters[name + "_median"] = Quantile(samples, 0.5);
  state.counters[name + "_p99"] = Quantile(samples, 0.99);
  state.counters[name + "_max"] = Quantile(samples, 1.0);
}

}  // namespace velmora::bench
