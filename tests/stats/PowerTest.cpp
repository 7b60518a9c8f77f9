// Critical counts and power against exact sums, and the sample-size search
// against a scan of every N.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Reference.h"
#include "stats/Estimate.h"
#include "stats/Power.h"

namespace {

using mafc::stats::PowerForTrials;
using mafc::stats::TrialsForPower;

TEST(Power, CriticalCountAndPowerMatchDirectSummation) {
  for (const auto& c : reference::kPowerCases) {
    SCOPED_TRACE("K = " + std::to_string(c.k) + ", d' = " + std::to_string(c.dprime) +
                 ", N = " + std::to_string(c.trials));
    const auto r = PowerForTrials(c.k, c.dprime, c.trials, c.alpha);
    EXPECT_EQ(r.criticalCount, c.criticalCount);
    EXPECT_NEAR(r.pc, c.pc, 1e-13);
    EXPECT_NEAR(r.power, c.power, 1e-12 * c.power + 1e-300);
  }
}

TEST(SampleSize, SmallestAndStableTrialsMatchAScanOfEveryN) {
  for (const auto& c : reference::kSampleSizeCases) {
    SCOPED_TRACE("K = " + std::to_string(c.k) + ", d' = " + std::to_string(c.dprime));
    const auto r = TrialsForPower(c.k, c.dprime, c.target, c.alpha);
    EXPECT_EQ(r.trials, c.trials);
    EXPECT_EQ(r.stableTrials, c.stableTrials);
    EXPECT_EQ(r.power, PowerForTrials(c.k, c.dprime, c.trials, c.alpha).power);
    EXPECT_GE(r.power, c.target);
  }
}

// Larger N than the reference scan reaches: the search against power computed
// trial count by trial count with PowerForTrials (its own exact tails), over
// the whole stretch the definitions of the two answers look at.
TEST(SampleSize, SearchAgreesWithExactPowerAtEveryNNearATwoThousandTrialAnswer) {
  const std::int64_t k = 2;
  const double dprime = 0.1, target = 0.8, alpha = 0.05;
  const auto r = TrialsForPower(k, dprime, target, alpha);
  ASSERT_GT(r.trials, 1000);
  const auto reaches = [&](std::int64_t n) {
    return PowerForTrials(k, dprime, n, alpha).power >= target;
  };
  for (std::int64_t n = r.trials / 2; n < r.trials; ++n) ASSERT_FALSE(reaches(n)) << n;
  EXPECT_TRUE(reaches(r.trials));
  for (std::int64_t n = r.stableTrials; n <= 10 * r.stableTrials; ++n) {
    ASSERT_TRUE(reaches(n)) << n;
  }
  // One trial fewer and some N within ten times it falls short.
  bool shortfall = false;
  for (std::int64_t n = r.stableTrials - 1; n <= 10 * (r.stableTrials - 1) && !shortfall; ++n) {
    shortfall = !reaches(n);
  }
  EXPECT_TRUE(shortfall);
}

TEST(SampleSize, ReachesNearTenMillionTrialsAndStopsBeyond) {
  // d' = 0.0015 at K = 2 needs about 8.6 million trials; 0.001 would need
  // about 20 million.
  const auto r = TrialsForPower(2, 0.0015, 0.8);
  EXPECT_GT(r.trials, 5'000'000);
  EXPECT_LE(r.trials, mafc::stats::kMaxTrials);
  EXPECT_GE(PowerForTrials(2, 0.0015, r.trials).power, 0.8);
  EXPECT_LT(PowerForTrials(2, 0.0015, r.trials - 1).power, 0.8);
  EXPECT_THROW(TrialsForPower(2, 0.001, 0.8), mafc::stats::InputError);
}

TEST(SampleSize, LargeKWithItsLongTeeth) {
  // K = 10^6: guessing almost never scores, so one correct answer is
  // significant for millions of trials and the power is 1 − (1 − Pc)^N.
  const auto r = TrialsForPower(1'000'000, 5.0, 0.9);
  const double pc = PowerForTrials(1'000'000, 5.0, 1).pc;
  const double expected = std::ceil(std::log(0.1) / std::log1p(-pc));
  EXPECT_EQ(static_cast<double>(r.trials), expected);
  EXPECT_EQ(r.stableTrials, r.trials);
}

}  // namespace
