// Intervals for the proportion and the p-value against guessing, compared with
// mpmath bisection on binomial sums and exact rational tails.
#include <cmath>

#include <gtest/gtest.h>

#include "Reference.h"
#include "precise/Precise.h"
#include "stats/Estimate.h"
#include "stats/Proportion.h"

namespace {

using mafc::stats::ExactInterval;
using mafc::stats::LikelihoodRatioInterval;
using reference::kIntervalCases;

// Relative agreement, with a bound of exactly 0 or 1 required exactly.
void ExpectClose(double actual, double expected, double tolerance) {
  if (expected == 0.0 || expected == 1.0) {
    EXPECT_EQ(actual, expected);
  } else {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected));
  }
}

TEST(ProportionInterval, ClopperPearsonMatchesBinomialSums) {
  for (const auto& c : kIntervalCases) {
    SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.trials));
    const auto interval = ExactInterval(c.correct, c.trials, c.level);
    ExpectClose(interval.lower, c.exactLower, 1e-13);
    ExpectClose(interval.upper, c.exactUpper, 1e-13);
    // 1 − a bound in double is only good in absolute terms.
    EXPECT_NEAR(interval.lowerErrorRate, 1.0 - c.exactLower, 2e-16);
    EXPECT_NEAR(interval.upperErrorRate, 1.0 - c.exactUpper, 2e-16);
  }
}

TEST(ProportionInterval, BoundsNearOneKeepTheirDigitsInTheirComplements) {
  // By symmetry, 1 − upper for 999/1000 is the lower bound for 1/1000
  // (2.5317e-5, from the table), which 1 − 0.99997468… would give to only
  // about 11 digits.
  const double mirrored = kIntervalCases[7].exactLower;
  ASSERT_EQ(kIntervalCases[7].correct, 1);
  ASSERT_EQ(kIntervalCases[7].trials, 1000);
  const auto exact = ExactInterval(999, 1000, 0.95);
  EXPECT_NEAR(exact.upperErrorRate, mirrored, 1e-14 * mirrored);
  const double lrMirrored = kIntervalCases[7].lrLower;
  const auto lr = LikelihoodRatioInterval(999, 1000, 0.95);
  EXPECT_NEAR(lr.upperErrorRate, lrMirrored, 1e-13 * lrMirrored);
}

TEST(ProportionInterval, ClopperPearsonAtTheEdgesHasItsClosedForm) {
  // C = 0: upper = 1 − (tail)^(1/N); C = N: lower = tail^(1/N).
  for (std::int64_t n : {1, 7, 30, 1000}) {
    const double tail = (1.0 - 0.95) / 2;
    const double bound = std::pow(tail, 1.0 / static_cast<double>(n));
    EXPECT_NEAR(ExactInterval(0, n, 0.95).upperErrorRate, bound, 1e-15 * bound);
    EXPECT_NEAR(ExactInterval(n, n, 0.95).lower, bound, 1e-15 * bound);
  }
}

TEST(ProportionInterval, LikelihoodRatioMatchesDevianceRoots) {
  for (const auto& c : kIntervalCases) {
    SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.trials));
    const auto interval = LikelihoodRatioInterval(c.correct, c.trials, c.level);
    ExpectClose(interval.lower, c.lrLower, 1e-12);
    ExpectClose(interval.upper, c.lrUpper, 1e-12);
    EXPECT_NEAR(interval.upperErrorRate, 1.0 - c.lrUpper, 1e-15);
  }
}

// A root search that runs out of iterations throws with a sentence instead
// of returning the middle of a bracket that has not closed: with one TOMS 748
// step allowed, every interior count fails; the usual budget succeeds.
TEST(ProportionInterval, LikelihoodRatioRootThatRunsOutOfStepsThrows) {
  EXPECT_NO_THROW(LikelihoodRatioInterval(73, 100, 0.95));
  try {
    LikelihoodRatioInterval(73, 100, 0.95, 1);
    ADD_FAILURE() << "one iteration was accepted";
  } catch (const mafc::Error& e) {
    EXPECT_STREQ(e.what(), "The likelihood-ratio lower bound did not converge in 1 iterations.");
  }
}

// Small levels put the bounds within 1e−11 of the estimate, where the two
// logarithms of the deviance cancel: their distances from p̂ against mpmath
// roots of the deviance (50 digits); a level whose quantile underflows gives
// the estimate itself.  Before, the root search had no bracket and stopped
// with Boost's message.
TEST(ProportionInterval, LikelihoodRatioAtSmallLevels) {
  struct Case {
    std::int64_t correct, trials;
    double level, lower, upper;
  };
  const Case cases[] = {
      {36, 80, 1e-5, 0.44999930288808475583, 0.45000069711204614387},
      {36, 80, 1e-10, 0.44999999999302888019, 0.45000000000697111981},
      {1, 3, 1e-10, 0.33333333329922244307, 0.3333333333674442236},
      {999, 1000, 1e-8, 0.99899999998747312671, 0.99900000001252687318},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.trials));
    const auto interval = LikelihoodRatioInterval(c.correct, c.trials, c.level);
    const double pHat = static_cast<double>(c.correct) / static_cast<double>(c.trials);
    EXPECT_NEAR(interval.lower - pHat, c.lower - pHat, 1e-4 * (pHat - c.lower));
    EXPECT_NEAR(interval.upper - pHat, c.upper - pHat, 1e-4 * (c.upper - pHat));
  }
  const auto point = LikelihoodRatioInterval(36, 80, 1e-200);
  EXPECT_EQ(point.lower, 0.45);
  EXPECT_EQ(point.upper, 0.45);
}

TEST(ProportionInterval, LikelihoodRatioIsInsideTheExactOneAndNestsWithLevel) {
  for (const auto& c : kIntervalCases) {
    const auto lr = LikelihoodRatioInterval(c.correct, c.trials, c.level);
    const auto exact = ExactInterval(c.correct, c.trials, c.level);
    EXPECT_GE(lr.lower, exact.lower);
    EXPECT_LE(lr.upper, exact.upper);
    const auto wider = LikelihoodRatioInterval(c.correct, c.trials, 0.999);
    EXPECT_LE(wider.lower, lr.lower);
    EXPECT_GE(wider.upper, lr.upper);
  }
}

// Up to the cap of 10^7 trials, from the bulk to 30 standard deviations out
// (values down to 6e-201): 1/K held as a double alone would move these by up
// to 1e-12 from a million trials on, and Boost in double precision by 1e-8
// from a few hundred million.
TEST(ChancePValue, KeepsTwelveDigitsUpToTheCountCap) {
  for (const auto& c : reference::kLargeTrialsPValueCases) {
    SCOPED_TRACE("K = " + std::to_string(c.k) + ", " + std::to_string(c.correct) + "/" +
                 std::to_string(c.trials));
    EXPECT_NEAR(mafc::stats::ChancePValue(c.k, c.correct, c.trials), c.p, 1e-12 * c.p);
    // The estimate's p_chance takes the guessing rate from the task: the same
    // digits (a guessing rate rounded to a double moved these by up to 4e−12).
    EXPECT_NEAR(mafc::stats::EstimateFromCounts(c.k, c.correct, c.trials).pChance, c.p,
                1e-12 * c.p);
  }
}

TEST(ChancePValue, MatchesExactBinomialSums) {
  for (const auto& c : reference::kPValueCases) {
    SCOPED_TRACE("K = " + std::to_string(c.k) + ", " + std::to_string(c.correct) + "/" +
                 std::to_string(c.trials));
    EXPECT_NEAR(mafc::stats::ChancePValue(c.k, c.correct, c.trials), c.p, 1e-13 * c.p);
  }
}

}  // namespace
