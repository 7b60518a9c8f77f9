// Critical counts and power against exact sums, and the sample-size search
// against a scan of every N.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Reference.h"
#include "stats/Estimate.h"
#include "stats/Power.h"
#include "tasks/Task.h"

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
    EXPECT_EQ(r.stablePower, PowerForTrials(c.k, c.dprime, c.stableTrials, c.alpha).power);
  }
}

// Below alpha = 10^-4 the smooth lower bound on the power is of no use until
// N is in the hundreds of millions, so the stretch beyond the answer is
// settled in blocks.  Each answer against exact power at every N up to ten
// times the stable one.
TEST(SampleSize, SmallAlphaMatchesExactPowerAtEveryN) {
  struct Case {
    std::int64_t k;
    double dprime, target, alpha;
  };
  for (const Case c : {Case{2, 1.0, 0.8, 1e-4}, Case{2, 1.0, 0.8, 1e-12},
                       Case{3, 0.5, 0.9, 1e-8}, Case{10, 1.0, 0.95, 1e-6}}) {
    SCOPED_TRACE("K = " + std::to_string(c.k) + ", alpha = " + std::to_string(c.alpha));
    const auto r = TrialsForPower(c.k, c.dprime, c.target, c.alpha);
    std::vector<bool> reaches(10 * r.stableTrials + 1);
    for (std::int64_t n = 1; n <= 10 * r.stableTrials; ++n) {
      reaches[n] = PowerForTrials(c.k, c.dprime, n, c.alpha).power >= c.target;
    }
    const auto from = [&](std::int64_t n) {
      return static_cast<std::int64_t>(std::find(reaches.begin() + 1, reaches.end(), true) -
                                       reaches.begin()) == n;
    };
    EXPECT_TRUE(from(r.trials));
    const auto allReach = [&](std::int64_t s) {
      return std::all_of(reaches.begin() + s, reaches.begin() + 10 * s + 1, [](bool b) { return b; });
    };
    EXPECT_TRUE(allReach(r.stableTrials));
    if (r.stableTrials > r.trials) {
      EXPECT_FALSE(allReach(r.stableTrials - 1));
    }
    EXPECT_EQ(r.stablePower, PowerForTrials(c.k, c.dprime, r.stableTrials, c.alpha).power);
  }
}

// The stop hook is asked throughout a long search and ends it when it says
// so; what the hook throws comes through as it is.
TEST(SampleSize, StopHookCancelsTheSearch) {
  int asked = 0;
  const auto r = TrialsForPower(2, 0.01, 0.8, 1e-6, [&] { return ++asked < 0; });
  EXPECT_GT(asked, 100);
  EXPECT_EQ(r.trials, 983477);  // as without the hook
  int before = 0;
  EXPECT_THROW(TrialsForPower(2, 0.01, 0.8, 1e-6, [&] { return ++before == 20; }),
               mafc::stats::SearchCancelled);
  EXPECT_EQ(before, 20);
  struct Interrupt {};
  EXPECT_THROW(TrialsForPower(2, 0.01, 0.8, 1e-6, [] () -> bool { throw Interrupt{}; }),
               Interrupt);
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
  EXPECT_THROW(TrialsForPower(2, 0.001, 0.8), mafc::Error);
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

// At d' = 0 ABX's Pc is 1/2, so the similarity test of Pd0 = 0.4 at
// alpha = 0.1 has power exactly 0.5 at every odd N from 9 to 17 (and more at
// even N from 14): power equal to the target reaches it, for the stable N as
// for the smallest, so the stable N is 13, where every N reaches 0.5.
TEST(SampleSize, PowerEqualToTheTargetReachesItForBothAnswers) {
  const auto& abx = mafc::tasks::FindTask("abx");
  mafc::stats::TestOptions test;
  test.kind = mafc::stats::TestKind::Similarity;
  test.null = {mafc::stats::NullValue::Scale::Pd, 0.4};
  const auto r = TrialsForPower(abx, std::nullopt, 0.0, 0.5, 0.1, test);
  EXPECT_EQ(r.trials, 9);
  EXPECT_EQ(r.stableTrials, 13);
  for (std::int64_t n = 9; n <= 130; ++n) {
    const double power = PowerForTrials(abx, std::nullopt, 0.0, n, 0.1, test).power;
    if (n >= 13) {
      EXPECT_GE(power, 0.5) << n;
    }
    if (n % 2 == 1 && n <= 17) {
      EXPECT_EQ(power, 0.5) << n;
    }
  }
  EXPECT_LT(PowerForTrials(abx, std::nullopt, 0.0, 12, 0.1, test).power, 0.5);
}

// A target power below 1e−16 (1 − target rounds to 1) still has a normal
// quantile for the search's first guess; the answer is the first N whose
// test can reject at all.
TEST(SampleSize, TinyTargetPower) {
  const auto r = TrialsForPower(3, 1.0, 1e-17, 0.05);
  EXPECT_EQ(r.trials, 3);
  EXPECT_EQ(r.stableTrials, 3);
}

// A target at alpha with d' near 0: the power keeps dipping below the target
// for millions of N, and the search ends with a sentence instead of walking
// them all (it took from a minute to hours).
TEST(SampleSize, UnsettledStableSearchEndsWithASentence) {
  struct Case {
    const char* task;
    double dprime, target, alpha;
  };
  for (const Case c : {Case{"mafc", 1e-6, 0.05, 0.05}, Case{"triangle", 1e-4, 0.8, 0.8}}) {
    SCOPED_TRACE(c.task);
    const auto& task = mafc::tasks::FindTask(c.task);
    const mafc::tasks::KOption k =
        std::string(c.task) == "mafc" ? mafc::tasks::KOption{2} : std::nullopt;
    try {
      TrialsForPower(task, k, c.dprime, c.target, c.alpha);
      ADD_FAILURE() << "no error";
    } catch (const mafc::Error& e) {
      EXPECT_NE(std::string(e.what()).find("the stable number of trials is not settled"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
