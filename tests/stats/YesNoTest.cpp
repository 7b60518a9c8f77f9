// The yes-no design from counts: against make_bias_reference.py (mpmath and
// exact integers), against the rates conversion at equal numbers of trials,
// and the edges: counts of 0 and n, undetermined parameters, bad input.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BiasReference.h"
#include "stats/Estimate.h"
#include "stats/YesNo.h"
#include "tasks/Rates.h"

namespace {

namespace stats = mafc::stats;
using bias_reference::ExpectClose;
using stats::YesNoCounts;
using stats::YesNoOptions;
using stats::YesNoTest;

// Bounds the estimates, limits, p-values and power against the reference; the hit and false-alarm
// rates and the rates conversion use much smaller bounds.
constexpr double kTolerance = 1e-8;

TEST(YesNo, MatchesTheReference) {
  for (const auto& r : bias_reference::kYesNoCases) {
    SCOPED_TRACE(std::to_string(r.hits) + "/" + std::to_string(r.signalTrials) + ", " +
                 std::to_string(r.falseAlarms) + "/" + std::to_string(r.noiseTrials));
    // Each count is followed by its own number of trials: hits, signal trials, false alarms, noise
    // trials.
    const YesNoCounts counts{r.hits, r.signalTrials, r.falseAlarms, r.noiseTrials};
    const stats::YesNoEstimate e = stats::EstimateYesNo(counts);
    ExpectClose(e.dprime, r.dprime, kTolerance, "d'");
    ExpectClose(e.dprimeSe, r.dprimeSe, kTolerance, "se(d')");
    ExpectClose(e.dprimeLower, r.dprimeLower, kTolerance, "d' lower");
    ExpectClose(e.dprimeUpper, r.dprimeUpper, kTolerance, "d' upper");
    ExpectClose(e.criterion, r.criterion, kTolerance, "c");
    ExpectClose(e.criterionSe, r.criterionSe, kTolerance, "se(c)");
    ExpectClose(e.criterionLower, r.criterionLower, kTolerance, "c lower");
    ExpectClose(e.criterionUpper, r.criterionUpper, kTolerance, "c upper");
    // The counts were passed without options, so this p-value comes from the default, Fisher's
    // exact test; the likelihood test needs the second call below.
    ExpectClose(e.pValue, r.fisher, kTolerance, "Fisher p");
    YesNoOptions likelihood;
    likelihood.test = YesNoTest::Likelihood;
    const stats::YesNoEstimate l = stats::EstimateYesNo(counts, likelihood);
    ExpectClose(l.statistic, r.root, kTolerance, "likelihood root");
    ExpectClose(l.pValue, r.rootP, kTolerance, "likelihood p");
  }
}

TEST(YesNo, PowerMatchesTheReference) {
  for (const auto& r : bias_reference::kYesNoPowerCases) {
    SCOPED_TRACE(std::string(r.test) + " d' " + std::to_string(r.dprime));
    const YesNoTest test = std::string(r.test) == "fisher" ? YesNoTest::Fisher : YesNoTest::Likelihood;
    const stats::YesNoPower p =
        stats::PowerForYesNo(r.dprime, r.criterion, r.signalTrials, r.noiseTrials, r.alpha, test);
    // H and F follow from d' and c before any trials are counted, so they are held almost to the
    // rounding of a double.
    ExpectClose(p.hitRate, r.hitRate, 1e-15, "H");
    ExpectClose(p.falseAlarmRate, r.falseAlarmRate, 1e-15, "F");
    ExpectClose(p.power, r.power, kTolerance, "power");
  }
}

// With as many signal as noise trials, the estimate from counts is the
// rates conversion of the proportions.
TEST(YesNo, AgreesWithTheRatesConversion) {
  const auto& model = mafc::tasks::FindRatesModel("yes-no");
  // The first element names the tuple type and the other braces convert to it. No count is 0 or n,
  // so d' and c stay finite; {1, 99, 100} gives a d' of about -4.65 and {500, 499, 1000} one close
  // to 0.
  for (const auto& [h, f, n] : {std::tuple{30, 10, 50}, {1, 99, 100}, {77, 3, 80}, {500, 499, 1000}}) {
    const stats::YesNoEstimate e = stats::EstimateYesNo({h, n, f, n});
    // The casts keep the division from being done in integers, where 30 / 50 would be 0.
    const mafc::tasks::RatesResult r = model.fromRates(double(h) / n, double(f) / n);
    // The bound is relative when the value exceeds 1 in size and absolute below that. A d' of
    // -4.65 is allowed 4.65e-13, while one of about 0.0025 still gets 1e-13 and not a bound too
    // small for rounding.
    EXPECT_NEAR(e.dprime, r.dprime, 1e-13 * std::fmax(1.0, std::fabs(r.dprime)));
    EXPECT_NEAR(e.criterion, r.criterion, 1e-13 * std::fmax(1.0, std::fabs(r.criterion)));
  }
}

// A correction moves the point estimate to finite values; the interval
// stays that of the counts.
TEST(YesNo, CorrectionsMoveOnlyThePointEstimate) {
  YesNoOptions options;
  options.correction = stats::Correction::LogLinear;
  // Hits on all 20 signal trials and no false alarms put both proportions at the ends of their
  // range, where the uncorrected d' is infinite.
  const stats::YesNoEstimate raw = stats::EstimateYesNo({20, 20, 0, 20});
  const stats::YesNoEstimate corrected = stats::EstimateYesNo({20, 20, 0, 20}, options);
  EXPECT_TRUE(std::isinf(raw.dprime));
  EXPECT_TRUE(std::isfinite(corrected.dprime));
  EXPECT_TRUE(std::isfinite(corrected.dprimeSe));
  // Log-linear adds 0.5 to the count and 1 to the trials: (20 + 0.5) / (20 + 1).
  EXPECT_DOUBLE_EQ(corrected.hitRate, 20.5 / 21);
  // Exact equality is meant: the limits have to come from the same uncorrected counts. It also
  // holds for two equal infinities, where a difference would be NaN.
  EXPECT_EQ(corrected.dprimeLower, raw.dprimeLower);
  EXPECT_EQ(corrected.dprimeUpper, raw.dprimeUpper);
  options.correction = stats::Correction::Half;
  const stats::YesNoEstimate half = stats::EstimateYesNo({20, 20, 0, 20}, options);
  // Half replaces only a count at an end: 20 becomes 19.5 and 0 becomes 0.5, out of an unchanged
  // 20. The rates 0.975 and 0.025 mirror each other, so d' is twice the normal quantile at 0.975,
  // about 3.92.
  EXPECT_DOUBLE_EQ(half.hitRate, 19.5 / 20);
  EXPECT_DOUBLE_EQ(half.falseAlarmRate, 0.5 / 20);
  EXPECT_NEAR(half.dprime, 2 * 1.9599639845400542, 1e-12);
}

TEST(YesNo, SampleSizeIsTheFirstReachingTheTarget) {
  const stats::YesNoSampleSize s = stats::TrialsForYesNo(1.0, 0.0, 0.8, 0.05);
  EXPECT_GE(s.power, 0.8);
  // Alpha and the test are left to their defaults here, so the comparison relies on these matching
  // what the search used.
  EXPECT_DOUBLE_EQ(s.power, stats::PowerForYesNo(1.0, 0.0, s.trialsEach, s.trialsEach).power);
  // Every smaller number is tried, not just the one before, since the power can fall as trials are
  // added and an earlier number might already reach the target.
  for (std::int64_t n = 1; n < s.trialsEach; ++n)
    EXPECT_LT(stats::PowerForYesNo(1.0, 0.0, n, n).power, 0.8) << n;
}

// The search gives up a number of trials part-way through its sum: its
// answer is still the first number whose whole power reaches the target,
// for either test, a biased observer and a null d'0 above 0, and a target
// the power curve's saw teeth cross more than once.
TEST(YesNo, SampleSizeSearchAgreesWithWholePowers) {
  struct Case {
    double dprime, criterion, target, alpha;
    YesNoTest test;
    double dprime0;
  };
  const Case cases[] = {
      {0.8, 0.0, 0.9, 0.05, YesNoTest::Fisher, 0.0},
      {0.7, 0.6, 0.5, 0.05, YesNoTest::Fisher, 0.0},
      {1.2, -0.4, 0.95, 0.01, YesNoTest::Likelihood, 0.0},
      {1.5, 0.3, 0.8, 0.05, YesNoTest::Likelihood, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("d' " + std::to_string(c.dprime) + " c " + std::to_string(c.criterion));
    // Zero means not found yet and keeps the loop below running. That loop has no upper limit, so
    // a new case must have a target that can be reached.
    std::int64_t expected = 0;
    double expectedPower = 0.0;
    for (std::int64_t n = 1; expected == 0; ++n) {
      const double p =
          stats::PowerForYesNo(c.dprime, c.criterion, n, n, c.alpha, c.test, c.dprime0).power;
      // The comma joins both assignments under the one if, so the number and its power are stored
      // together.
      if (p >= c.target) expected = n, expectedPower = p;
    }
    // Starts at -1 so that the first report has to be 0.
    std::int64_t lastTold = -1;
    // The empty braces stand in the place of the stop function, so nothing interrupts this search;
    // the lambda after them receives the progress.
    const stats::YesNoSampleSize s = stats::TrialsForYesNo(
        c.dprime, c.criterion, c.target, c.alpha, c.test, c.dprime0, {},
        [&](std::int64_t done, std::int64_t total) {
          // Reports must rise by exactly one, with none skipped or repeated, while the total stays
          // at the search limit. For an answer of 40 they would run from 0 to 39, as the last
          // check of the loop requires.
          EXPECT_EQ(done, lastTold + 1);
          EXPECT_EQ(total, stats::kMaxYesNoTrials);
          lastTold = done;
        });
    EXPECT_EQ(s.trialsEach, expected);
    // Compared without a tolerance: the search must return the complete power of the number it
    // settles on, summed to the same double as a direct call.
    EXPECT_EQ(s.power, expectedPower);
    EXPECT_EQ(lastTold, expected - 1);
  }
}

TEST(YesNo, SampleSizeSearchStopsWhenAsked) {
  int asked = 0;
  // Answers false three times and true on the fourth call. The small d' and the high target keep
  // the search from finishing before that.
  EXPECT_THROW(stats::TrialsForYesNo(0.2, 0.0, 0.99, 0.05, YesNoTest::Fisher, 0.0,
                                     [&asked] { return ++asked > 3; }),
               stats::SearchCancelled);
  // Exactly 4 shows that the search does not ask again once it has been told to stop.
  EXPECT_EQ(asked, 4);
}

TEST(YesNo, RefusesBadInputWithASentence) {
  // Catches only mafc::Error, so an input refused with another type of exception fails the test
  // instead of passing for a proper message.
  const auto message = [](auto f) {
    try {
      f();
    } catch (const mafc::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { stats::EstimateYesNo({21, 20, 0, 20}); }),
            "21 hits out of 20 signal trials: there cannot be more hits than signal trials.");
  EXPECT_EQ(message([] { stats::EstimateYesNo({0, 20, -1, 20}); }),
            "The number of false alarms is -1; it cannot be negative.");
  // Zero hits out of zero trials are not more hits than trials, so the case gets past that rule
  // and has to be caught by the minimum of 1.
  EXPECT_EQ(message([] { stats::EstimateYesNo({0, 0, 0, 20}); }),
            "The number of signal trials is 0; it must be at least 1.");
  EXPECT_EQ(message([] {
              YesNoOptions o;
              // Only d'0 is changed, so the test stays at its default, Fisher's, which the message
              // then names.
              o.dprime0 = 0.5;
              stats::EstimateYesNo({10, 20, 5, 20}, o);
            }),
            "Fisher's exact test is of d'0 = 0 only; d'0 = 0.5 needs the likelihood test.");
  // Equality is the boundary case: d' has to be strictly above d'0, which is 0 by default.
  EXPECT_EQ(message([] { stats::TrialsForYesNo(0.0, 0.0, 0.8); }),
            "d' = 0 is not above d'0 = 0; the test gains power with more trials only when d' is "
            "above d'0.");
}

}  // namespace
