// d', its standard error and interval from counts, compared with mpmath (K = 2
// through the closed form d' = √2·Φ⁻¹(p), K = 4 and 10 through the Pc
// integral), and what the corrections change.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Reference.h"
#include "stats/Estimate.h"
#include "stats/Proportion.h"

namespace {

using mafc::stats::Correction;
using mafc::stats::EstimateFromCounts;
using mafc::stats::EstimateOptions;
using mafc::stats::IntervalMethod;

// Infinite and undefined values must be exactly that; finite ones agree to
// what the precise engine promises after the inverse.
void ExpectSame(double actual, double expected, double tolerance = 1e-10) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected);
  } else {
    EXPECT_NEAR(actual, expected, tolerance * std::fmax(1.0, std::fabs(expected)));
  }
}

TEST(Estimate, MatchesIndependentValuesForK2To10IncludingTheEdges) {
  for (const auto& c : reference::kEstimateCases) {
    SCOPED_TRACE("K = " + std::to_string(c.k) + ", " + std::to_string(c.correct) + "/" +
                 std::to_string(c.trials));
    const auto e = EstimateFromCounts(c.k, c.correct, c.trials);
    EXPECT_EQ(e.k, c.k);
    EXPECT_EQ(e.correct, c.correct);
    EXPECT_EQ(e.trials, c.trials);
    EXPECT_EQ(e.pc, c.pc);
    ExpectSame(e.dprime, c.dprime);
    ExpectSame(e.se, c.se, 1e-9);
    ExpectSame(e.ciLower, c.ciLower);
    ExpectSame(e.ciUpper, c.ciUpper);
  }
}

TEST(Estimate, BelowChanceGivesNegativeDPrimeAndAPValueNearOne) {
  const auto e = EstimateFromCounts(4, 2, 40);  // 5 % correct where guessing gives 25 %
  EXPECT_LT(e.dprime, 0.0);
  EXPECT_LT(e.ciUpper, 0.0);
  EXPECT_GT(e.pChance, 0.999);
}

// K = 2 reads d' back as a proportion through the closed form
// Pc = Φ(d'/√2) = erfc(−d'/2)/2.
double PcForK2(double dprime) { return 0.5 * std::erfc(-dprime / 2.0); }

TEST(Estimate, LikelihoodRatioOptionMapsTheLrIntervalAtTheLevelAsked) {
  for (const auto& c : reference::kIntervalCases) {
    SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.trials));
    EstimateOptions options;
    options.interval = IntervalMethod::LikelihoodRatio;
    options.level = c.level;
    const auto e = EstimateFromCounts(2, c.correct, c.trials, options);
    if (c.lrLower == 0.0) {
      EXPECT_EQ(e.ciLower, -reference::kInf);
    } else {
      EXPECT_NEAR(PcForK2(e.ciLower), c.lrLower, 1e-11 * c.lrLower);
    }
    if (c.lrUpper == 1.0) {
      EXPECT_EQ(e.ciUpper, reference::kInf);
    } else {
      EXPECT_NEAR(PcForK2(e.ciUpper), c.lrUpper, 1e-11);
    }
  }
}

TEST(Estimate, CorrectionsChangeOnlyThePointEstimate) {
  struct Case {
    Correction correction;
    std::int64_t correct, trials;
    double pc;
  };
  const Case cases[] = {
      {Correction::LogLinear, 0, 10, 0.5 / 11},
      {Correction::LogLinear, 10, 10, 10.5 / 11},
      {Correction::LogLinear, 7, 10, 7.5 / 11},
      {Correction::Half, 0, 10, 0.05},
      {Correction::Half, 10, 10, 0.95},
      {Correction::Half, 7, 10, 0.7},  // only the edges move
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.trials));
    EstimateOptions options;
    options.correction = c.correction;
    const auto corrected = EstimateFromCounts(2, c.correct, c.trials, options);
    const auto raw = EstimateFromCounts(2, c.correct, c.trials);
    EXPECT_DOUBLE_EQ(corrected.pc, c.pc);
    EXPECT_NEAR(PcForK2(corrected.dprime), c.pc, 1e-14);
    EXPECT_TRUE(std::isfinite(corrected.se));
    EXPECT_EQ(corrected.ciLower, raw.ciLower);
    EXPECT_EQ(corrected.ciUpper, raw.ciUpper);
    EXPECT_EQ(corrected.pChance, raw.pChance);
  }
}

TEST(Estimate, BoundsNearOneKeepTheirDigitsThroughTheErrorRate) {
  // 999999/1000000: the upper exact bound is 1 − 2.5e-8-ish; forming it as
  // 1 − p would leave about 8 digits.  d' is read back through Φ (K = 2).
  const auto e = EstimateFromCounts(2, 999999, 1000000);
  const auto interval = mafc::stats::ExactInterval(999999, 1000000, 0.95);
  EXPECT_NEAR(0.5 * std::erfc(e.ciUpper / 2.0), interval.upperErrorRate,
              1e-12 * interval.upperErrorRate);
  EXPECT_NEAR(0.5 * std::erfc(e.dprime / 2.0), 1e-6, 1e-17);
}

}  // namespace

namespace {

// Over a grid of K, N and every C: the point estimate lies inside its
// interval, both ends and the p-value move the right way as C grows, and
// the likelihood-ratio interval lies inside the exact one.
TEST(Estimate, OrderedInsideItsIntervalAndMonotoneInTheCount) {
  for (std::int64_t k : {2, 3, 10, 1000}) {
    for (std::int64_t n : {1, 2, 5, 37, 400}) {
      mafc::stats::Estimate previous{};
      for (std::int64_t c = 0; c <= n; c += (n > 40 ? 7 : 1)) {
        SCOPED_TRACE("K = " + std::to_string(k) + ", " + std::to_string(c) + "/" +
                     std::to_string(n));
        const auto e = EstimateFromCounts(k, c, n);
        EstimateOptions lrOptions;
        lrOptions.interval = IntervalMethod::LikelihoodRatio;
        const auto lr = EstimateFromCounts(k, c, n, lrOptions);
        EXPECT_LE(e.ciLower, e.dprime);
        EXPECT_GE(e.ciUpper, e.dprime);
        EXPECT_LE(e.ciLower, lr.ciLower);
        EXPECT_GE(e.ciUpper, lr.ciUpper);
        EXPECT_EQ(std::isfinite(e.dprime), std::isfinite(e.se));
        if (std::isfinite(e.se)) {
          EXPECT_GT(e.se, 0.0);
        }
        EXPECT_GE(e.pChance, 0.0);
        EXPECT_LE(e.pChance, 1.0);
        if (c > 0) {
          EXPECT_GT(e.dprime, previous.dprime);
          EXPECT_GT(e.ciLower, previous.ciLower);
          EXPECT_GE(e.ciUpper, previous.ciUpper);
          // Not strictly: far in the tails the p-value rounds to 1 or
          // underflows to 0 (0.1^392 at K = 10).
          EXPECT_LE(e.pChance, previous.pChance);
        }
        previous = e;
      }
    }
  }
}

}  // namespace
