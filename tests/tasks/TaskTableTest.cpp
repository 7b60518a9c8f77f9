// The verified tables against the exact engine: every task at several K, on
// seeded random d' over the whole range, in both tails (error rates and, for
// m-AFC, Pc down to 1e−300) and near d' = 0; the inverses; the fallback when
// a check fails; one table shared by threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tasks/TaskTable.h"
#include "tests/tasks/Reference.h"

namespace mafc::tasks {
namespace {

// The bound of a value against the exact engine's: 1e−13, or below 1e−44
// nine units of rounding per unit of |log value| (the engine's own bound
// there, three roundings of its logarithm, three times over).
double ValueBound(double exact, double bound) {
  return std::max(bound, 9.0 * std::fabs(std::log(exact)) * 0x1p-53);
}

double Relative(double got, double exact) {
  return got == exact ? 0.0 : std::fabs(got - exact) / std::fabs(exact);
}

bool symmetric(const Task& task) { return task.Support() == DPrimeSupport::NonNegative; }

struct Case {
  const char* task;
  std::int64_t k;  // 0: none
  int points;
};

// match-to-sample's exact engine takes a quarter of a millisecond a value
// and more in its tails: fewer points, over d' up to 4.
const Case kCases[] = {
    {"mafc", 2, 3000},    {"mafc", 3, 2000},     {"mafc", 10, 2000},
    {"mafc", 1000, 2000}, {"mafc", 1000000, 1000}, {"duo-trio", 0, 2000},
    {"triangle", 0, 2000}, {"tetrad", 0, 2000},    {"abx", 0, 2000},
    {"abx-io", 0, 2000},  {"same-different-io", 0, 2000}, {"match-to-sample", 3, 30},
    {"match-to-sample", 50, 20},
    {"dual-pair", 0, 2000}, {"double-mafc", 2, 2000}, {"double-mafc", 3, 2000},
    {"double-mafc", 1000, 1000}, {"double-duo-trio", 0, 2000}, {"double-triangle", 0, 2000},
    {"double-tetrad", 0, 2000},
};

std::string Name(const Case& c) {
  return std::string(c.task) + (c.k ? " K = " + std::to_string(c.k) : std::string());
}

// The d' to check: uniform over the range, the tails between the d' of
// 1e−300 and of 1e−200, and |d'| from 1e−9 to 1e−2.
std::vector<double> Points(const Task& task, KOption k, int count, std::mt19937_64& rng) {
  const bool symmetric = task.Support() == DPrimeSupport::NonNegative;
  const bool slow = task.Name() == "match-to-sample";
  const double hi = slow ? 4.0 : task.DPrimeFromErrorRate(1e-300, k);
  const double lo = symmetric ? 0.0 : task.DPrime(1e-300, k);
  std::vector<double> d;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < count; ++i) d.push_back(lo + (hi - lo) * unit(rng));
  if (!slow) {
    const double upper200 = task.DPrimeFromErrorRate(1e-200, k);
    for (int i = 0; i < count / 10; ++i) d.push_back(upper200 + (hi - upper200) * unit(rng));
    if (!symmetric) {
      const double lower200 = task.DPrime(1e-200, k);
      for (int i = 0; i < count / 10; ++i) d.push_back(lo + (lower200 - lo) * unit(rng));
    }
  }
  for (int i = 0; i < std::max(count / 10, 10); ++i) {
    const double small = std::pow(10.0, -9.0 + 7.0 * unit(rng));
    d.push_back(symmetric || i % 2 ? small : -small);
  }
  return d;
}

TEST(TaskTable, WithinItsBoundsOfTheExactEngineEverywhere) {
  std::mt19937_64 rng(20270104);
  for (const Case& c : kCases) {
    const Task& task = FindTask(c.task);
    const KOption k = c.k ? KOption(c.k) : std::nullopt;
    const TaskTable table(task, k);
    SCOPED_TRACE(Name(c));
    double worstValue = 0, worstSlope = 0, worstDPrime = 0;
    for (const double d : Points(task, k, c.points, rng)) {
      const PcValue e = task.Evaluate(d, k);
      const PcValue v = table.Evaluate(d);
      SCOPED_TRACE(::testing::Message() << "d' = " << d);
      const double pcError = Relative(v.pc, e.pc) / ValueBound(e.pc, kValueBound);
      const double rError = Relative(v.errorRate, e.errorRate) / ValueBound(e.errorRate, kValueBound);
      const double sError = Relative(v.slope, e.slope) / ValueBound(e.slope, kSlopeBound);
      EXPECT_LE(pcError, 1.0);
      EXPECT_LE(rError, 1.0);
      EXPECT_LE(sError, 1.0);
      EXPECT_EQ(table.Pc(d), v.pc);
      EXPECT_EQ(table.ErrorRate(d), v.errorRate);
      EXPECT_EQ(table.PcSlope(d), v.slope);
      worstValue = std::max({worstValue, Relative(v.pc, e.pc), Relative(v.errorRate, e.errorRate)});
      worstSlope = std::max(worstSlope, Relative(v.slope, e.slope));
      // d' back from the smaller of Pc and 1 − Pc, as the exact engine does it.
      if (e.pc <= task.GuessingRate(k) && symmetric(task)) continue;  // no d' > 0
      if (e.pc == 0 || e.errorRate == 0 || e.pc == 1) continue;
      const bool fromError = e.errorRate < 0.5;
      const double exact =
          fromError ? task.DPrimeFromErrorRate(e.errorRate, k) : task.DPrime(e.pc, k);
      const double got = fromError ? table.DPrimeFromErrorRate(e.errorRate) : table.DPrime(e.pc);
      const double dError = std::fabs(got - exact) / std::max(std::fabs(exact), 1.0);
      // Near d' = 0 a Pc holds d' only to its rounding over the slope.
      const double floor = fromError ? 0.0 : 4e-16 * e.pc / std::max(e.slope, 1e-300);
      EXPECT_LE(dError, std::max(1e-12, floor)) << got << " against " << exact;
      worstDPrime = std::max(worstDPrime, dError);
    }
    const TableReport r = table.Report();
    std::printf("%-22s pieces %3zu built %3zu failed %zu  worst Pc/1-Pc %.2g slope %.2g d' %.2g\n",
                Name(c).c_str(), r.pieces, r.built, r.failed, worstValue, worstSlope, worstDPrime);
  }
}

// The tables against the 45-digit references (independent of the engine);
// match-to-sample's far tail, slow to build, is left to the test above.
TEST(TaskTable, AgainstTheReferences) {
  for (const auto& row : testing::kForward) {
    if (std::string(row.task) == "match-to-sample" && row.dprime > 4) continue;
    const Task& task = FindTask(row.task);
    const KOption k = row.k ? KOption(row.k) : std::nullopt;
    const PcValue v = TabledEvaluate(task, k, row.dprime);
    SCOPED_TRACE(::testing::Message() << row.task << " K = " << row.k << " d' = " << row.dprime);
    EXPECT_LE(testing::RelativeError(v.pc, row.pc), 2e-13L);
    EXPECT_LE(testing::RelativeError(v.errorRate, row.errorRate), 2e-13L);
    if (row.dprime != 0) {
      EXPECT_LE(testing::RelativeError(v.slope, row.slope), 1e-12L);
    }
  }
}

// match-to-sample's pieces near d' = 0 (where its rules change with d' and
// its excess is integrated on its own) and at large K (where the panels
// follow the step of the foils' interval test) pass their checks, so arrays
// there use the table.
TEST(TaskTable, MatchToSamplesFirstPiecesAreBuilt) {
  const Task& task = FindTask("match-to-sample");
  for (const std::int64_t k : {3, 11, 500}) {
    SCOPED_TRACE(::testing::Message() << "K = " << k);
    const TaskTable table(task, k);
    for (const double d : {0.2, 0.7, 1.2}) table.Pc(d);
    const TableReport r = table.Report();
    EXPECT_EQ(r.built, 3u);
    EXPECT_EQ(r.failed, 0u);
  }
}

// A table whose every check fails (bounds of 0) builds no piece, and the
// exact engine answers every value bit for bit, errors included.
TEST(TaskTable, AFailedCheckLeavesTheExactEngineToAnswer) {
  for (const char* name : {"mafc", "triangle", "duo-trio"}) {
    const Task& task = FindTask(name);
    const KOption k = task.TakesK() ? KOption(4) : std::nullopt;
    const TaskTable table(task, k, {0.0, 0.0});
    for (const double d : {-2.0, 0.0, 1e-6, 0.7, 3.0, 12.0}) {
      const PcValue e = task.Evaluate(d, k), v = table.Evaluate(d);
      EXPECT_EQ(v.pc, e.pc) << name << " " << d;
      EXPECT_EQ(v.errorRate, e.errorRate) << name << " " << d;
      EXPECT_EQ(v.slope, e.slope) << name << " " << d;
      if (e.pc > task.GuessingRate(k) && e.pc < 1) {
        EXPECT_EQ(table.DPrime(e.pc), task.DPrime(e.pc, k)) << name << " " << d;
      }
    }
    const TableReport r = table.Report();
    EXPECT_EQ(r.built, 0u);
    EXPECT_GT(r.failed, 0u);
    EXPECT_THROW(table.DPrime(1.5), mafc::Error);
    EXPECT_THROW(table.Evaluate(std::nan("")), mafc::Error);
  }
}

// The inputs the engine refuses are refused with its sentences.
TEST(TaskTable, RefusesWhatTheEngineRefuses) {
  const Task& triangle = FindTask("triangle");
  try {
    TabledDPrime(triangle, std::nullopt, 0.2);
    ADD_FAILURE() << "no error";
  } catch (const mafc::Error& e) {
    try {
      triangle.DPrime(0.2);
    } catch (const mafc::Error& exact) {
      EXPECT_STREQ(e.what(), exact.what());
    }
  }
  EXPECT_THROW(TabledPc(FindTask("mafc"), 1, 0.5), mafc::Error);
  EXPECT_THROW(TabledPc(triangle, 3, 0.5), mafc::Error);
  EXPECT_THROW(TabledDPrimeFromErrorRate(triangle, std::nullopt, 0.0), mafc::Error);
}

// Threads building and reading one new table see the values a single
// thread sees, bit for bit.
TEST(TaskTable, SharedBetweenThreads) {
  const Task& mafc = FindTask("mafc");
  const KOption k = 77;
  std::vector<double> d;
  for (int i = 0; i < 4000; ++i) d.push_back(-3.0 + 0.002 * i);
  std::vector<std::vector<double>> seen(4, std::vector<double>(d.size()));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < d.size(); ++i) seen[t][i] = TabledPc(mafc, k, d[(i + 997 * t) % d.size()]);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(SharedTable(mafc, k), SharedTable(mafc, k));
  const TaskTable alone(mafc, k);
  for (std::size_t t = 0; t < seen.size(); ++t)
    for (std::size_t i = 0; i < d.size(); ++i)
      ASSERT_EQ(seen[t][i], alone.Pc(d[(i + 997 * t) % d.size()])) << t << " " << i;
}

}  // namespace
}  // namespace mafc::tasks
