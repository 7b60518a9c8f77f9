// Batch throughput of mafc: 1000 rows of mixed K and values through the whole
// streamed batch path (reading the CSV, converting on the worker threads,
// writing the rows back in order), on one and on two threads, on the precise
// engine and on the window's model.  Each batch starts new threads, as a
// run of the tool does, so per-thread caches of the model start empty.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "cli/Batch.h"

namespace {

using MafcCli::Direction;
using MafcCli::Model;

constexpr int kRows = 1000;
const char* const kKs[] = {"2", "3", "4", "8", "10", "100", "1000"};

// d' from -2 to 6 and Pc from 0.05 to 0.99, spread so that neighbouring rows
// differ in K and value; every Pc lies inside the range the search can
// bracket for every K used, so each row is a full conversion.
std::string MixedRows(Direction direction) {
  std::ostringstream csv;
  csv << (direction == Direction::ToPc ? "k,dprime\n" : "k,pc\n");
  for (int i = 0; i < kRows; ++i) {
    const double fraction = ((i * 379) % kRows) / static_cast<double>(kRows);
    const double value = direction == Direction::ToPc ? -2.0 + 8.0 * fraction
                                                      : 0.05 + 0.94 * fraction;
    csv << kKs[i % 7] << ',' << value << '\n';
  }
  return csv.str();
}

void BM_Batch(benchmark::State& state, Direction direction, Model model) {
  const std::string input = MixedRows(direction);
  MafcCli::ConvertSettings settings;
  settings.direction = direction;
  settings.model = model;
  settings.jobs = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = MafcCli::ConvertBatch(settings, "bench", in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().data());
  }
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(kRows) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Batch, pc_precise, Direction::ToPc, Model::Precise)
    ->ArgName("jobs")->Arg(1)->Arg(2)
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch, dprime_precise, Direction::ToDPrime, Model::Precise)
    ->ArgName("jobs")->Arg(1)->Arg(2)
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch, pc_window, Direction::ToPc, Model::Window)
    ->ArgName("jobs")->Arg(1)->Arg(2)
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Batch, dprime_window, Direction::ToDPrime, Model::Window)
    ->ArgName("jobs")->Arg(1)->Arg(2)
    ->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
