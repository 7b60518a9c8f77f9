// Replicated tests: the whole analysis of 1,000 assessors (fit, standard
// errors, profile-likelihood interval, over-dispersion test and the test of
// a Pd0, so two profiles more) on triangle tests, with 10 replications each
// and with 1 to 20 replications drawn per assessor (so about 200 distinct
// counts); the exact power of the test against guessing for 100 assessors ×
// 10 replications; and the number of assessors for power 0.9 at 4
// replications.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tasks/Task.h"
#include "stats/Replicated.h"
#include "stats/ReplicatedPower.h"

namespace {

namespace stats = mafc::stats;

// Counts drawn from the chance-corrected model at Pd = 0.3, γ = 0.2, with
// `trials` replications, or 1 to 20 when `trials` is 0.
std::vector<stats::AssessorCounts> Panel(std::int64_t trials) {
  std::mt19937_64 engine(42);
  std::vector<stats::AssessorCounts> panel;
  for (int j = 0; j < 1000; ++j) {
    const std::int64_t n = trials ? trials : 1 + static_cast<std::int64_t>(engine() % 20);
    const auto p = stats::AssessorCountDistribution(n, 1.0L / 3, 2.0L / 3, 0.3, 0.2);
    double u = static_cast<double>(engine() >> 11) * 0x1.0p-53;
    std::int64_t x = 0;
    while (x < n && (u -= p[static_cast<std::size_t>(x)]) > 0) ++x;
    panel.push_back({x, n});
  }
  return panel;
}

void BM_FitThousandAssessors(benchmark::State& state) {
  const auto panel = Panel(state.range(0));
  const auto& task = mafc::tasks::FindTask("triangle");
  stats::ReplicatedOptions options;
  options.test.null = {stats::NullValue::Scale::Pd, 0.2};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stats::EstimateReplicated(task, std::nullopt, panel, options));
  }
}
BENCHMARK(BM_FitThousandAssessors)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ExactPower100x10(benchmark::State& state) {
  const auto& task = mafc::tasks::FindTask("triangle");
  const stats::NullValue truth{stats::NullValue::Scale::DPrime, 1.0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stats::ReplicatedPower(task, std::nullopt, truth, 0.2, 100, 10));
  }
}
BENCHMARK(BM_ExactPower100x10)->Unit(benchmark::kMillisecond);

void BM_AssessorsForPower(benchmark::State& state) {
  const auto& task = mafc::tasks::FindTask("triangle");
  const stats::NullValue truth{stats::NullValue::Scale::DPrime, 1.0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stats::AssessorsForPower(task, std::nullopt, truth, 0.2, 4, 0.9));
  }
}
BENCHMARK(BM_AssessorsForPower)->Unit(benchmark::kMillisecond);

// The simulated searches: the README's similarity test of triangles with 4
// replications (Pd0 0.3, true Pd 0.1, gamma 0.1, power 0.8: 24 assessors) and
// the test against d'0 = 1 with 10 replications (true d' 1.5, gamma 0.2, power
// 0.9), at the default 10,000 draws.
void BM_SimulatedAssessorsForPower(benchmark::State& state) {
  const auto& task = mafc::tasks::FindTask("triangle");
  const bool similarity = state.range(0) == 0;
  stats::ReplicatedPowerOptions options;
  options.test.kind = similarity ? stats::TestKind::Similarity : stats::TestKind::Difference;
  options.test.null = similarity ? stats::NullValue{stats::NullValue::Scale::Pd, 0.3}
                                 : stats::NullValue{stats::NullValue::Scale::DPrime, 1.0};
  const stats::NullValue truth = similarity ? stats::NullValue{stats::NullValue::Scale::Pd, 0.1}
                                            : stats::NullValue{stats::NullValue::Scale::DPrime, 1.5};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stats::AssessorsForPower(task, std::nullopt, truth,
                                                      similarity ? 0.1 : 0.2, similarity ? 4 : 10,
                                                      similarity ? 0.8 : 0.9, options));
  }
}
BENCHMARK(BM_SimulatedAssessorsForPower)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
