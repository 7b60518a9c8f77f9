// Every task's Pc with slope (Evaluate) and its inverse (from Pc, or from
// the error rate where that is the smaller), beside m-AFC at K = 4, on one
// grid of d'; and every rates model on a set of hit and false-alarm rates.  Each point is timed on its own in CPU time of the calling
// thread; the figures are the median and the slowest point, per call, and
// the ratios to m-AFC at K = 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tasks/OwensT.h"
#include "tasks/Rates.h"
#include "tasks/Task.h"

namespace {

using mafc::tasks::KOption;
using mafc::tasks::Task;

const double kGrid[] = {0.25, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0};

double ThreadCpuMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

struct Figures {
  double median, slowest;
};
std::map<std::string, Figures> gFigures;

template <class Call>
void TimeGrid(benchmark::State& state, const std::string& key, int repeat, Call call) {
  std::vector<double> total(std::size(kGrid), 0.0);
  for (auto _ : state)
    for (std::size_t i = 0; i < std::size(kGrid); ++i) {
      const double start = ThreadCpuMicroseconds();
      for (int r = 0; r < repeat; ++r) call(kGrid[i]);
      total[i] += (ThreadCpuMicroseconds() - start) / repeat;
    }
  for (double& t : total) t /= static_cast<double>(state.iterations());
  std::sort(total.begin(), total.end());
  const double median = 0.5 * (total[total.size() / 2 - 1] + total[total.size() / 2]);
  state.counters["median_us"] = median;
  state.counters["max_us"] = total.back();
  gFigures[key] = {median, total.back()};
}

KOption KFor(const Task& task) { return task.TakesK() ? KOption(4) : std::nullopt; }

// The tasks of two-dimensional integrals, timed once per point.
bool Slow(const Task& task) {
  return task.Name() == "match-to-sample" || task.Name().starts_with("two-out-of-five");
}

void BM_Evaluate(benchmark::State& state, const Task* task) {
  const int repeat = Slow(*task) ? 1 : 16;
  TimeGrid(state, std::string(task->Name()) + " pc", repeat, [task](double d) {
    benchmark::DoNotOptimize(task->Evaluate(d, KFor(*task)));
  });
}

void BM_Inverse(benchmark::State& state, const Task* task) {
  std::vector<mafc::precise::PcValue> values;
  for (double d : kGrid) values.push_back(task->Evaluate(d, KFor(*task)));
  const int repeat = Slow(*task) ? 1 : 8;
  std::size_t i = 0;
  TimeGrid(state, std::string(task->Name()) + " inverse", repeat, [&](double) {
    const auto& v = values[i++ % values.size()];
    benchmark::DoNotOptimize(v.errorRate < 0.5 ? task->DPrimeFromErrorRate(v.errorRate, KFor(*task))
                                               : task->DPrime(v.pc, KFor(*task)));
  });
}

// Triangle and tetrad's Pc as the bare formula 1 − c T(σ d', a) on the same
// Owen's T, the floor the task's Pc (which adds 1 − Pc, the excess and the
// slope) is measured against in the ratios.
void BM_OwensTFormula(benchmark::State& state, double c, double sigma, double a,
                      const char* key) {
  TimeGrid(state, key, 16, [=](double d) {
    benchmark::DoNotOptimize(1.0 - c * mafc::tasks::OwensT(sigma * d, a));
  });
}

// d' and the criterion from biased rates (the root searches of abx and
// abx-io; the others are closed forms or one search), over pairs from
// nearly unbiased to far in the tails.
void BM_Rates(benchmark::State& state, const mafc::tasks::RatesModel* model) {
  static const double kPairs[][2] = {{0.55, 0.24}, {0.76, 0.45}, {0.65, 0.031}, {0.98, 0.0021},
                                     {0.44, 0.43}, {0.9, 0.1},   {0.7, 0.3},    {0.999, 1e-6}};
  // Not every pair is possible under every model (an independent-observation
  // observer never says "different" more often than an unbiased one): the
  // model's own refusals leave a pair out.
  std::vector<std::array<double, 2>> pairs;
  for (const auto& pair : kPairs) {
    try {
      model->fromRates(pair[0], pair[1]);
      pairs.push_back({pair[0], pair[1]});
    } catch (const mafc::Error&) {
    }
  }
  std::size_t i = 0;
  TimeGrid(state, std::string(model->name) + " rates", 4, [&](double) {
    const auto& pair = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(model->fromRates(pair[0], pair[1]));
  });
}

// Match-to-sample's exact engine across K, on its own grid of d' from near 0
// (where the excess is integrated on its own) to 15 (past the rotated rules):
// the median and slowest Pc with slope, in milliseconds.  The integration
// changes method with K (rotated rules up to 12, panels that follow the
// foils' step beyond), which is what this row shows.
void BM_MatchToSampleByK(benchmark::State& state) {
  const Task& task = mafc::tasks::FindTask("match-to-sample");
  const std::int64_t k = state.range(0);
  const double grid[] = {0.05, 0.3, 0.7, 1.5, 3.0, 6.0, 10.0, 15.0};
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (double d : grid) {
      const double start = ThreadCpuMicroseconds();
      benchmark::DoNotOptimize(task.Evaluate(d, k));
      ms.push_back((ThreadCpuMicroseconds() - start) * 1e-3);
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = 0.5 * (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]);
  state.counters["max_ms"] = ms.back();
}

// The table: each task against m-AFC at K = 4.
void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  const Figures pc = gFigures["mafc pc"], inverse = gFigures["mafc inverse"];
  for (const auto& [key, f] : gFigures) {
    if (key.ends_with(" rates") || key.ends_with(" formula")) continue;
    const bool isPc = key.ends_with(" pc");
    state.counters[key + " median/mafc"] = f.median / (isPc ? pc.median : inverse.median);
  }
  for (const char* task : {"triangle", "tetrad"}) {
    const std::string name(task);
    state.counters[name + " pc median/formula"] =
        gFigures[name + " pc"].median / gFigures[name + " formula"].median;
  }
}

const int kRegistered = [] {
  for (const Task* task : mafc::tasks::AllTasks()) {
    const std::string name(task->Name());
    auto* evaluate = benchmark::RegisterBenchmark(("Evaluate/" + name).c_str(), BM_Evaluate, task);
    auto* inverse = benchmark::RegisterBenchmark(("Inverse/" + name).c_str(), BM_Inverse, task);
    evaluate->Unit(benchmark::kMillisecond);
    inverse->Unit(benchmark::kMillisecond);
    if (Slow(*task)) {
      evaluate->Iterations(2);
      inverse->Iterations(1);
    }
  }
  benchmark::RegisterBenchmark("Formula/triangle", BM_OwensTFormula, 4.0, 0.40824829046386301637,
                               1.7320508075688772935, "triangle formula");
  benchmark::RegisterBenchmark("Formula/tetrad", BM_OwensTFormula, 8.0, 0.70710678118654752440,
                               0.57735026918962576451, "tetrad formula");
  for (const auto& model : mafc::tasks::AllRatesModels())
    benchmark::RegisterBenchmark(("Rates/" + std::string(model.name)).c_str(), BM_Rates, &model)
        ->Unit(benchmark::kMicrosecond);
  auto* byK = benchmark::RegisterBenchmark("MatchToSampleByK", BM_MatchToSampleByK);
  for (const int k : {3, 10, 11, 20, 50, 100, 500}) byK->Arg(k);
  byK->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Ratios", BM_Ratios)->Iterations(1);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
