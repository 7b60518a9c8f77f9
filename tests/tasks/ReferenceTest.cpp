// Pc, 1 − Pc and the slope of every task against the mpmath table: within
// 1e−13 relative for d' from 0 (where the slope of a symmetric task is 0) to
// 40, and below 0 for the double m-AFC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "tasks/Task.h"
#include "tests/precise/ReferenceTable.h"
#include "tests/tasks/Reference.h"

namespace mafc::tasks {
namespace {

using testing::kForward;
using testing::RelativeError;

KOption KOf(const testing::ForwardRow& row) {
  return row.k ? KOption(row.k) : std::nullopt;
}

TEST(TasksReference, PcErrorRateAndSlopeWithin1e13) {
  std::map<std::string, long double> worst;
  for (const auto& row : kForward) {
    const Task& task = FindTask(row.task);
    const PcValue v = task.Evaluate(row.dprime, KOf(row));
    SCOPED_TRACE(::testing::Message() << row.task << " K = " << row.k << " d' = " << row.dprime);
    const long double e = std::max({RelativeError(v.pc, row.pc),
                                    RelativeError(v.errorRate, row.errorRate),
                                    RelativeError(v.slope, row.slope)});
    EXPECT_LE(RelativeError(v.pc, row.pc), 1e-13L) << v.pc;
    EXPECT_LE(RelativeError(v.errorRate, row.errorRate), 1e-13L) << v.errorRate;
    if (row.dprime == 0 && task.Support() == DPrimeSupport::NonNegative) EXPECT_EQ(v.slope, 0.0);
    else EXPECT_LE(RelativeError(v.slope, row.slope), 1e-13L) << v.slope;
    worst[row.task] = std::max(worst[row.task], e);
  }
  for (const auto& [task, e] : worst)
    std::printf("worst relative error %-18s %.2Lg\n", task.c_str(), e);
}

// Near d' = 0 the excess keeps its own digits, where Pc − 1/K from Pc would
// keep only those of 1/K (1e−10 relative at K = 3, d' = 0.001).
TEST(TasksReference, MatchToSampleExcessNearZeroWithin1e13) {
  const Task& task = FindTask("match-to-sample");
  for (const auto& row : testing::kMatchToSampleExcess) {
    SCOPED_TRACE(::testing::Message() << "K = " << row.k << " d' = " << row.dprime);
    EXPECT_LE(RelativeError(task.ExcessOverGuessing(row.dprime, row.k), row.excess), 1e-13L);
  }
}

// The |d'| convention: the same Pc and 1 − Pc at −d', the slope negated.
// Every task the library registers is held against mpmath: its rows in the
// tasks' tables (forward, at several K for a task with K, and inverse), or,
// for the default task, which is the precise engine itself, the engine's
// table evaluated through the task.  A task added without reference rows
// fails here.
TEST(TasksReference, EveryRegisteredTaskHasReferenceRows) {
  for (const Task* task : AllTasks()) {
    SCOPED_TRACE(std::string(task->Name()));
    std::set<std::int64_t> ks;
    std::size_t forward = 0, inverse = 0;
    for (const auto& row : kForward) {
      if (row.task != task->Name()) continue;
      ++forward;
      ks.insert(row.k);
    }
    for (const auto& row : testing::kInverse) inverse += row.task == task->Name();
    if (task == &DefaultTask()) {
      EXPECT_EQ(forward, 0u);
      std::size_t checked = 0;
      for (const auto& row : precise::testing::kReference) {
        const PcValue v = task->Evaluate(row.dprime, row.k);
        EXPECT_TRUE(precise::testing::WithinPromise(v.pc, row.pc)) << row.k << " " << row.dprime;
        EXPECT_TRUE(precise::testing::WithinPromise(v.errorRate, row.errorRate));
        ++checked;
        ks.insert(row.k);
      }
      EXPECT_GT(checked, 200u);
      EXPECT_GE(ks.size(), 3u);
      continue;
    }
    EXPECT_GE(forward, 10u);
    // The inverse table has no K: a task with K has its inverse held to the
    // forward rows' (d', Pc) pairs by TasksInverse.RoundTripsOnTheGrid.
    if (task->TakesK()) {
      EXPECT_GE(ks.size(), 2u) << "rows at several K";
    } else {
      EXPECT_GE(inverse, 2u);
    }
  }
}

TEST(TasksReference, SymmetricInDPrime) {
  for (const auto& row : kForward) {
    const Task& task = FindTask(row.task);
    if (row.dprime == 0 || task.Support() == DPrimeSupport::AllReals) continue;
    const PcValue plus = task.Evaluate(row.dprime, KOf(row));
    const PcValue minus = task.Evaluate(-row.dprime, KOf(row));
    SCOPED_TRACE(::testing::Message() << row.task << " d' = " << row.dprime);
    EXPECT_EQ(minus.pc, plus.pc);
    EXPECT_EQ(minus.errorRate, plus.errorRate);
    EXPECT_EQ(minus.slope, -plus.slope);
  }
}

TEST(TasksReference, GuessingRateAtZero) {
  for (const Task* task : AllTasks()) {
    for (std::int64_t k : {2, 3, 7}) {
      const KOption kk = task->TakesK() ? KOption(k) : std::nullopt;
      const PcValue v = task->Evaluate(0.0, kk);
      SCOPED_TRACE(std::string(task->Name()));
      EXPECT_NEAR(v.pc, task->GuessingRate(kk), 1e-15);
      EXPECT_NEAR(v.errorRate, 1 - task->GuessingRate(kk), 1e-15);
      if (!task->TakesK()) break;
    }
  }
}

TEST(TasksReference, InfiniteDPrimeIsCertain) {
  for (const Task* task : AllTasks()) {
    const KOption k = task->TakesK() ? KOption(3) : std::nullopt;
    const PcValue v = task->Evaluate(std::numeric_limits<double>::infinity(), k);
    EXPECT_EQ(v.pc, 1.0) << task->Name();
    EXPECT_EQ(v.errorRate, 0.0) << task->Name();
  }
}

}  // namespace
}  // namespace mafc::tasks
