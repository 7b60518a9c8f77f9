// Cost of one proportion-correct value, PcFromDPrime(K, d').
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/ThetaCache.h"
#include "model/UCalcPc.h"

namespace {

const std::int32_t kGridK[] = {2, 10, 1000};
const Extended kGridDPrime[] = {-2.5L, 0.0L, 1.0L, 3.0L, 9.0L};

void BM_PcFromDPrime(benchmark::State& state) {
  const std::int32_t K = kGridK[state.range(0)];
  const Extended d = kGridDPrime[state.range(1)];
  for (auto _ : state) benchmark::DoNotOptimize(UCalcPc::PcFromDPrime(K, d));
  state.SetLabel("K=" + std::to_string(K) +
                 " d'=" + std::to_string(static_cast<double>(d)));
}
BENCHMARK(BM_PcFromDPrime)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

// The whole grid, reported per call: the figure to compare against.
void BM_PcFromDPrimeGridMean(benchmark::State& state) {
  for (auto _ : state) {
    for (std::int32_t K : kGridK)
      for (Extended d : kGridDPrime)
        benchmark::DoNotOptimize(UCalcPc::PcFromDPrime(K, d));
  }
  state.counters["per_call_us"] = benchmark::Counter(
      15.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PcFromDPrimeGridMean)->Unit(benchmark::kMillisecond);

// The same grid with the node cache emptied before every call: the cost of a
// first evaluation, when no earlier integral has visited the same nodes.
void BM_PcFromDPrimeGridMeanCold(benchmark::State& state) {
  for (auto _ : state) {
    for (std::int32_t K : kGridK)
      for (Extended d : kGridDPrime) {
        state.PauseTiming();
        UCalcPc::ThetaCache::Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(UCalcPc::PcFromDPrime(K, d));
      }
  }
  state.counters["per_call_us"] = benchmark::Counter(
      15.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PcFromDPrimeGridMeanCold)->Unit(benchmark::kMillisecond);

// The slowest calls found for the largest K and for K at the limit of the
// plain power evaluation (2·10^8), where the integrand is noisiest.
void BM_PcFromDPrimeLargeK(benchmark::State& state) {
  const std::int32_t K = static_cast<std::int32_t>(state.range(0));
  const Extended d = static_cast<Extended>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(UCalcPc::PcFromDPrime(K, d));
}
BENCHMARK(BM_PcFromDPrimeLargeK)
    ->Args({200000000, 1})
    ->Args({200000000, 3})
    ->Args({2147483647, 7})
    ->Args({2147483647, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
