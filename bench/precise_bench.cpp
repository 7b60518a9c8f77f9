// The precise engine against the window's model on the same grid: K in
// {2, 3, 4, 10, 100, 1000, 10^6} times a spread of d' (and the Pc values of
// those points for the inverse).  Each point is timed on its own, warm (the
// window's node cache filled by the earlier iterations), in CPU time of the
// calling thread, so that other work on a shared machine does not count; the
// figure is the median over the points, per call, and the ratio window /
// precise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <vector>

#include "model/DPrimeSearch.h"
#include "model/UCalcPc.h"
#include "precise/Precise.h"

namespace {

struct Point {
  std::int32_t k;
  double dprime;
  double pc;
};

const std::vector<Point>& Grid() {
  static const std::vector<Point> grid = [] {
    std::vector<Point> out;
    for (std::int32_t k : {2, 3, 4, 10, 100, 1000, 1000000})
      for (double d : {-2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0})
        out.push_back({k, d, mafc::precise::Pc(k, d)});
    return out;
  }();
  return grid;
}

double ThreadCpuMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Times call(point) for every point of the grid in each iteration, `repeat`
// calls in a row between two readings of the clock (reading the thread's CPU
// clock is a system call of about a microsecond); a call returning false
// (the window cannot bracket that Pc) leaves its point out.  Reports the
// median over the points of the mean time per call.
template <class Call>
double TimeGrid(benchmark::State& state, int repeat, Call call) {
  const std::vector<Point>& grid = Grid();
  std::vector<double> total(grid.size(), 0.0);
  std::vector<bool> counted(grid.size(), true);
  for (auto _ : state)
    for (std::size_t i = 0; i < grid.size(); ++i) {
      const double start = ThreadCpuMicroseconds();
      bool ok = true;
      for (int r = 0; r < repeat; ++r) ok = call(grid[i]) && ok;
      total[i] += (ThreadCpuMicroseconds() - start) / repeat;
      if (!ok) counted[i] = false;
    }
  std::vector<double> perCall;
  for (std::size_t i = 0; i < grid.size(); ++i)
    if (counted[i]) perCall.push_back(total[i] / static_cast<double>(state.iterations()));
  std::sort(perCall.begin(), perCall.end());
  const std::size_t m = perCall.size();
  const double median =
      m % 2 ? perCall[m / 2] : 0.5 * (perCall[m / 2 - 1] + perCall[m / 2]);
  state.counters["median_us"] = median;
  state.counters["max_us"] = perCall.back();
  state.counters["points"] = static_cast<double>(m);
  return median;
}

double gPreciseEvaluate = 0, gWindowPc = 0, gPreciseDPrime = 0, gWindowDPrime = 0;

void BM_PreciseEvaluate(benchmark::State& state) {
  gPreciseEvaluate = TimeGrid(state, 32, [](const Point& p) {
    benchmark::DoNotOptimize(mafc::precise::Evaluate(p.k, p.dprime));
    return true;
  });
}
BENCHMARK(BM_PreciseEvaluate)->Unit(benchmark::kMillisecond);

void BM_WindowPcFromDPrime(benchmark::State& state) {
  gWindowPc = TimeGrid(state, 4, [](const Point& p) {
    benchmark::DoNotOptimize(UCalcPc::PcFromDPrime(p.k, p.dprime));
    return true;
  });
}
BENCHMARK(BM_WindowPcFromDPrime)->Unit(benchmark::kMillisecond);

void BM_PreciseDPrime(benchmark::State& state) {
  gPreciseDPrime = TimeGrid(state, 8, [](const Point& p) {
    benchmark::DoNotOptimize(mafc::precise::DPrime(p.k, p.pc));
    return true;
  });
}
BENCHMARK(BM_PreciseDPrime)->Unit(benchmark::kMillisecond);

void BM_WindowDPrimeFromPcByScan(benchmark::State& state) {
  gWindowDPrime = TimeGrid(state, 1, [](const Point& p) {
    const auto r = DPrimeSearch::DPrimeFromPcByScan(p.k, p.pc);
    benchmark::DoNotOptimize(r.dPrime);
    return r.outcome == DPrimeSearch::Outcome::Solved;
  });
}
BENCHMARK(BM_WindowDPrimeFromPcByScan)->Unit(benchmark::kMillisecond);

// The figures of the four runs above: how many times faster the engine is.
void BM_Ratio(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.counters["pc_window_over_precise"] = gWindowPc / gPreciseEvaluate;
  state.counters["dprime_window_over_precise"] = gWindowDPrime / gPreciseDPrime;
}
BENCHMARK(BM_Ratio)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
