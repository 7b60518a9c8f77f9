// The verified tables (tasks/TaskTable.h) against the floor of one erfc per
// element, in one run on one thread: 10^6 elements of Pc and of d' for m-AFC
// at K = 2, 4, 32, 1000 and every task (match-to-sample at K = 3, 10, 50),
// with the CPU time the table took to build the pieces those elements fell
// in.  Times are the calling thread's CPU time (steadier than wall time on a
// shared machine); the figures to read are the ratios to erfc, measured in
// the same run:
//
//   build/bench/tables_bench --benchmark_counters_tabular=true
//
// d' runs over −1…5 for m-AFC and 0…5 for the symmetric tasks (Pc from the
// table, then d' back), in random order, so pieces are met as an array
// would meet them.  match-to-sample's pieces are built from its exact
// engine, which takes milliseconds a value at K = 50: its build times are
// seconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "tasks/TaskTable.h"

namespace {

using mafc::tasks::KOption;
using mafc::tasks::Task;

constexpr std::size_t kElements = 1'000'000;

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::vector<double> Dprimes(bool symmetric) {
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(symmetric ? 0.0 : -1.0, 5.0);
  std::vector<double> d(kElements);
  for (double& x : d) x = u(rng);
  return d;
}

template <class F>
double NanosPerElement(const std::vector<double>& in, std::vector<double>& out, F f) {
  const double start = CpuSeconds();
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = f(in[i]);
  benchmark::DoNotOptimize(out.data());
  return (CpuSeconds() - start) * 1e9 / static_cast<double>(in.size());
}

double ErfcNanos() {
  static const double nanos = [] {
    const std::vector<double> d = Dprimes(false);
    std::vector<double> out(d.size());
    double best = 1e9;
    for (int r = 0; r < 3; ++r) best = std::min(best, NanosPerElement(d, out, [](double x) { return std::erfc(x); }));
    return best;
  }();
  return nanos;
}

void BM_Table(benchmark::State& state, const Task* task, KOption k) {
  const bool symmetric = task->Support() == mafc::tasks::DPrimeSupport::NonNegative;
  const std::vector<double> d = Dprimes(symmetric);
  std::vector<double> pc(d.size()), back(d.size());
  for (auto _ : state) {
    const mafc::tasks::TaskTable table(*task, k);
    // The first pass builds the pieces the array meets; the second is the
    // table's speed.
    NanosPerElement(d, pc, [&](double x) { return table.Pc(x); });
    const double pcNanos = NanosPerElement(d, pc, [&](double x) { return table.Pc(x); });
    const double dprimeNanos = NanosPerElement(pc, back, [&](double p) { return table.DPrime(p); });
    const mafc::tasks::TableReport r = table.Report();
    state.counters["pc_ns"] = pcNanos;
    state.counters["dprime_ns"] = dprimeNanos;
    state.counters["pc/erfc"] = pcNanos / ErfcNanos();
    state.counters["dprime/erfc"] = dprimeNanos / ErfcNanos();
    state.counters["build_s"] = r.buildSeconds;
    state.counters["pieces_built"] = static_cast<double>(r.built);
    state.counters["pieces_failed"] = static_cast<double>(r.failed);
  }
}

void BM_Erfc(benchmark::State& state) {
  for (auto _ : state) state.counters["erfc_ns"] = ErfcNanos();
}

const int kRegistered = [] {
  benchmark::RegisterBenchmark("erfc", BM_Erfc)->Iterations(1);
  const auto add = [](const char* name, KOption k) {
    const Task& task = mafc::tasks::FindTask(name);
    const std::string label = std::string(name) + (k ? "/K=" + std::to_string(*k) : "");
    benchmark::RegisterBenchmark(label.c_str(), BM_Table, &task, k)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  };
  for (const std::int64_t k : {2, 4, 32, 1000}) add("mafc", k);
  for (const char* name : {"duo-trio", "triangle", "tetrad", "abx", "abx-io", "same-different-io",
                           "dual-pair", "double-duo-trio", "double-triangle", "double-tetrad"})
    add(name, std::nullopt);
  add("double-mafc", 4);
  for (const std::int64_t k : {3, 10, 50}) add("match-to-sample", k);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
