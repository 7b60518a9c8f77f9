// Cost of one whole Pc → d' conversion as the calculator makes it: the lower
// and upper bracket scans and the Newton solve.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "model/DPrimeSearch.h"
#include "model/ThetaCache.h"

namespace {

const std::int32_t kGridK[] = {2, 4, 10, 1000};
const Extended kGridPc[] = {0.3L, 0.5L, 0.76L, 0.9L, 0.999L, 0.9999999999L};

void BM_PcToDPrime(benchmark::State& state) {
  const std::int32_t K = kGridK[state.range(0)];
  const Extended pc = kGridPc[state.range(1)];
  for (auto _ : state)
    benchmark::DoNotOptimize(DPrimeSearch::DPrimeFromPcByScan(K, pc));
  state.SetLabel("K=" + std::to_string(K) +
                 " Pc=" + std::to_string(static_cast<double>(pc)));
}
BENCHMARK(BM_PcToDPrime)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);

// The grid, per conversion; the Cold variant empties the node cache before
// each conversion, as for the first conversion after start-up.
template <bool cold>
void BM_PcToDPrimeGridMean(benchmark::State& state) {
  for (auto _ : state)
    for (std::int32_t K : kGridK)
      for (Extended pc : kGridPc) {
        if (cold) {
          state.PauseTiming();
          UCalcPc::ThetaCache::Clear();
          state.ResumeTiming();
        }
        benchmark::DoNotOptimize(DPrimeSearch::DPrimeFromPcByScan(K, pc));
      }
  state.counters["per_conversion_ms"] = benchmark::Counter(
      24.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_PcToDPrimeGridMean, false)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PcToDPrimeGridMean, true)->Unit(benchmark::kMillisecond);

// The largest K the pages accept, over the range of targets.
void BM_PcToDPrimeLargestK(benchmark::State& state) {
  const Extended pc = static_cast<Extended>(state.range(0)) / 1000.0L;
  for (auto _ : state) {
    UCalcPc::ThetaCache::Clear();
    benchmark::DoNotOptimize(DPrimeSearch::DPrimeFromPcByScan(2147483647, pc));
  }
}
BENCHMARK(BM_PcToDPrimeLargestK)
    ->Arg(1)->Arg(100)->Arg(500)->Arg(900)->Arg(990)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
