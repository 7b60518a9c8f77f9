// The inverses: round trips and the guessing-rate edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "tasks/Task.h"
#include "tests/tasks/Reference.h"

namespace mafc::tasks {
namespace {

using testing::kForward;
using testing::RelativeError;

// Round trips through the reference grid: d' back from the error rate
// wherever it is below 1/2 (well conditioned there), from Pc elsewhere.
TEST(TasksInverse, RoundTripsOnTheGrid) {
  for (const auto& row : kForward) {
    if (row.dprime < 0.1) continue;
    const Task& task = FindTask(row.task);
    const KOption k = row.k ? KOption(row.k) : std::nullopt;
    const PcValue v = task.Evaluate(row.dprime, k);
    SCOPED_TRACE(::testing::Message() << row.task << " K = " << row.k << " d' = " << row.dprime);
    if (v.errorRate < 0.5) {
      EXPECT_NEAR(task.DPrimeFromErrorRate(v.errorRate, k) / row.dprime, 1.0, 1e-12);
    } else {
      EXPECT_NEAR(task.DPrime(v.pc, k) / row.dprime, 1.0, 1e-12);
    }
  }
}

// The d' of Pc just above guessing, of Pc near 1 and of error rates down to
// 1e−300, against roots found in mpmath.
TEST(TasksInverse, AgainstTheReference) {
  std::map<std::string, long double> worst;
  for (const auto& row : testing::kInverse) {
    const Task& task = FindTask(row.task);
    const char* from = row.fromErrorRate ? " from 1 - Pc" : " from Pc";
    SCOPED_TRACE(::testing::Message() << row.task << from << " = " << row.target);
    const double got = row.fromErrorRate ? task.DPrimeFromErrorRate(row.target)
                                         : task.DPrime(row.target);
    EXPECT_LE(RelativeError(got, row.dprime), 1e-12);
    long double& w = worst[std::string(row.task) + from];
    w = std::max(w, RelativeError(got, row.dprime));
  }
  for (const auto& [what, e] : worst)
    std::printf("worst relative error of d' %-30s %.2Lg\n", what.c_str(), e);
}

// At the largest K the foils' test is a sharp step in the distance to the
// sample (it once stopped the quadrature): Pc converges, stays between
// guessing and the Pc of one foil fewer, and comes back to its d'.
TEST(TasksInverse, MatchToSampleAtTheLargestK) {
  const Task& task = FindTask("match-to-sample");
  const std::int64_t kMax = task.KValues()->max;
  for (double d : {0.1, 1.0, 3.0}) {
    SCOPED_TRACE(::testing::Message() << "d' = " << d);
    const PcValue v = task.Evaluate(d, kMax);
    EXPECT_NEAR(v.pc + v.errorRate, 1.0, 2e-16);
    EXPECT_GT(v.pc, task.GuessingRate(kMax));
    EXPECT_LT(v.pc, task.Pc(d, kMax - 1));
    EXPECT_GT(v.slope, 0.0);
    EXPECT_NEAR(task.DPrime(v.pc, kMax) / d, 1.0, 1e-9);
  }
}

// Pc and error rates at or beyond guessing have no positive d'.
TEST(TasksInverse, AtOrBelowGuessingIsAnError) {
  for (const Task* task : AllTasks()) {
    if (task->Support() == DPrimeSupport::AllReals) continue;  // d' < 0 below chance
    const KOption k = task->TakesK() ? KOption(4) : std::nullopt;
    const double pg = task->GuessingRate(k);
    SCOPED_TRACE(std::string(task->Name()));
    EXPECT_THROW(task->DPrime(pg, k), mafc::Error);
    EXPECT_THROW(task->DPrime(pg * 0.9, k), mafc::Error);
    // 1 − p_g as rounded may lie just below the true one (1 − 1/9 does),
    // where a d' > 0 exists; the next double up is beyond it.
    const Task::Fraction g = task->GuessingFraction(k);
    if (1 - pg >= 1 - static_cast<long double>(g.numerator) / g.denominator) {
      EXPECT_THROW(task->DPrimeFromErrorRate(1 - pg, k), mafc::Error);
    }
    EXPECT_THROW(task->DPrimeFromErrorRate(std::nextafter(1 - pg, 1.0), k), mafc::Error);
    // Just above guessing (match-to-sample's excess is a difference of
    // rounded values there, see its header).
    if (task->Name() != "match-to-sample") {
      EXPECT_GT(task->DPrime(std::nextafter(pg, 1.0), k), 0.0);
    }
    try {
      task->DPrime(pg, k);
    } catch (const mafc::Error& e) {
      EXPECT_NE(std::string(e.what()).find("has no positive d'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace mafc::tasks
