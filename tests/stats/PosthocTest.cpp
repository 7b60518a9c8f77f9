// Comparing many groups (Pearson's and Wald's statistics, the weighted
// average, the common d''s se, two-sided tests, pairwise comparisons with
// their adjustments and letters), the normal conventions of power and
// sample size, the score and Wald intervals and the rescaling helpers:
// against mpmath (make_posthoc_reference.py writes PosthocReference.inc),
// against R's p.adjust (make_adjust_reference.R writes AdjustReference.inc)
// and against published figures.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "stats/Compare.h"
#include "stats/Estimate.h"
#include "stats/Multiplicity.h"
#include "stats/Pairwise.h"
#include "stats/Power.h"
#include "stats/Proportion.h"
#include "stats/Rescale.h"
#include "tasks/Task.h"

namespace {

namespace stats = mafc::stats;
using mafc::tasks::FindTask;
using mafc::tasks::KOption;
using stats::NullValue;
using stats::TestKind;
using stats::TestStatistic;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// "mafc3" is m-AFC with K = 3; other names are the tasks'.
const mafc::tasks::Task& TaskOf(const std::string& name) {
  return FindTask(name.rfind("mafc", 0) == 0 ? "mafc" : name);
}
KOption KOf(const std::string& name) {
  if (name.rfind("mafc", 0) == 0) return std::stoll(name.substr(4));
  return std::nullopt;
}

// Within `tolerance` relative; NaN and infinities exactly.
void ExpectRelative(double actual, double expected, double tolerance) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else if (std::isinf(expected) || expected == 0.0) {
    EXPECT_EQ(actual, expected);
  } else {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected));
  }
}

void ExpectError(const std::function<void()>& f, const std::string& sentence) {
  try {
    f();
    ADD_FAILURE() << "no error; expected: " << sentence;
  } catch (const mafc::Error& e) {
    EXPECT_EQ(std::string(e.what()), sentence);
  }
}

struct Group {
  const char* task;  // nullptr: unused
  std::int64_t correct, trials;
};

std::vector<stats::GroupCounts> Groups(const Group (&groups)[4]) {
  std::vector<stats::GroupCounts> result;
  for (const Group& g : groups) {
    if (g.task == nullptr) break;
    result.push_back({std::to_string(result.size() + 1), g.correct, g.trials, &TaskOf(g.task),
                      KOf(g.task)});
  }
  return result;
}

// The rows of PosthocReference.inc.
struct ManyCase {
  Group groups[4];
  double common, se, pearson, wald, weighted, weightedSe;
};
struct PairRow {
  std::int64_t first, second;
  double difference, se, lower, upper, root, rootP, waldZ, waldP;
};
struct PairCase {
  Group groups[4];
  int control;
  PairRow pairs[6];
};
struct NormalCase {
  const char* task;
  int kind;
  double dprime0, dprime, alpha;
  std::int64_t trials;
  double target;
  std::int64_t critical;
  double power;
  std::int64_t sampleSize, criticalCorrected;
  double powerCorrected;
  std::int64_t sampleSizeCorrected;
};
struct ProportionCase {
  std::int64_t correct, trials;
  double level;
  double scoreLower, scoreUpper, scoreLowerQ, scoreUpperQ;
  double waldLower, waldUpper, waldLowerQ, waldUpperQ;
};
struct RescaleCase {
  const char* task;
  int from;
  double value, se, pc, pd, dprime, sePc, sePd, seDPrime;
};
struct AdjustCase {
  std::vector<double> p;
  std::vector<std::vector<double>> adjusted;  // in the order of kAdjustmentNames
};

#include "AdjustReference.inc"
#include "PosthocReference.inc"

// --- The comparison of all groups -----------------------------------------

// Pearson's X², Wald's W, the weighted average and the common d''s se
// against mpmath, on one task and across tasks.  The common se is the
// summed likelihood's observed information (on one task, the pooled
// estimate's delta-method se, the same number).  W and the weighted average
// are undefined with a group below guessing (duo-trio 45/100) or at C = N.
TEST(ManyGroups, PearsonWaldWeightedAverageAndCommonSeMatchMpmath) {
  for (const ManyCase& c : kManyCases) {
    const auto groups = Groups(c.groups);
    SCOPED_TRACE(std::string(c.groups[0].task) + " " + std::to_string(c.groups[0].correct) + " ...");
    const auto r = stats::CompareGroups(FindTask("mafc"), 2, groups);
    ExpectRelative(r.common.dprime, c.common, 1e-11);
    ExpectRelative(r.common.se, c.se, 1e-10);
    ExpectRelative(r.pearson, c.pearson, 1e-10);
    ExpectRelative(r.wald, c.wald, 1e-10);
    ExpectRelative(r.weightedDPrime, c.weighted, 1e-11);
    ExpectRelative(r.weightedSe, c.weightedSe, 1e-11);
    EXPECT_EQ(std::isnan(r.waldPValue), std::isnan(c.wald));
    EXPECT_GT(r.pearsonPValue, 0.0);
  }
  // The ML common d' of one task is the pooled one; the weighted average is
  // not (2.1122 against 2.1032 for the first case).
  EXPECT_GT(std::fabs(kManyCases[0].weighted - kManyCases[0].common), 0.005);
}

TEST(ManyGroups, TwoSidedAndOneSidedTestsOfTheCommonDPrime) {
  const std::vector<stats::GroupCounts> mixed{{"A", 60, 100, &FindTask("triangle"), std::nullopt},
                                              {"B", 70, 100, &FindTask("duo-trio"), std::nullopt},
                                              {"C", 75, 100, &FindTask("mafc"), 2}};
  stats::EstimateOptions options;
  options.test.null = {NullValue::Scale::DPrime, 1.5};
  options.test.statistic = TestStatistic::Likelihood;
  double p[3] = {};
  for (TestKind kind : {TestKind::Difference, TestKind::Similarity, TestKind::TwoSided}) {
    options.test.kind = kind;
    p[static_cast<int>(kind)] = stats::CompareGroups(FindTask("mafc"), 2, mixed, options).common.pValue;
  }
  // The common d' (about 1.18) is below 1.5: similarity is the small side.
  EXPECT_NEAR(p[0] + p[1], 1.0, 1e-15);
  EXPECT_LT(p[1], 0.5);
  EXPECT_DOUBLE_EQ(p[2], 2.0 * p[1]);
  // Wald's (d̂ − d'0)/se across tasks, with the se of the summed likelihood.
  options.test.statistic = TestStatistic::Wald;
  options.test.kind = TestKind::TwoSided;
  const auto w = stats::CompareGroups(FindTask("mafc"), 2, mixed, options);
  EXPECT_NEAR(w.common.testStatistic, (w.common.dprime - 1.5) / w.common.se, 1e-15);
  // On one task the exact two-sided p is twice the smaller tail.
  const std::vector<stats::GroupCounts> one{{"A", 12, 40}, {"B", 10, 35}};
  options.test = {TestKind::TwoSided, {NullValue::Scale::DPrime, 1.0}, TestStatistic::Exact};
  const double two = stats::CompareGroups(FindTask("triangle"), std::nullopt, one, options).common.pValue;
  options.test.kind = TestKind::Similarity;
  const double less = stats::CompareGroups(FindTask("triangle"), std::nullopt, one, options).common.pValue;
  EXPECT_EQ(two, 2.0 * less);
  // Against guessing a two-sided test has one side on tasks whose d' stops at 0.
  options.test = {TestKind::TwoSided, {}, TestStatistic::Exact};
  ExpectError([&] { stats::CompareGroups(FindTask("triangle"), std::nullopt, one, options); },
              "A two-sided test needs a null above d' = 0 on the task triangle, whose d' does not go "
              "below 0; against guessing, test for a difference.");
  options.test.statistic = TestStatistic::Likelihood;
  ExpectError([&] { stats::CompareGroups(FindTask("mafc"), 2, mixed, options); },
              "A two-sided test needs a null above d' = 0 for groups whose common d' does not go "
              "below 0; against guessing, test for a difference.");
  // m-AFC has d' on both sides of 0.
  EXPECT_NO_THROW(stats::CompareGroups(FindTask("mafc"), 3, one, options));
}

TEST(ManyGroups, OneGroupIsAnErrorWithASentence) {
  const std::vector<stats::GroupCounts> one{{"A", 30, 40}};
  ExpectError([&] { stats::CompareGroups(FindTask("triangle"), std::nullopt, one); },
              "A comparison needs at least two groups; got 1.");
  ExpectError([&] { stats::ComparePairs(FindTask("triangle"), std::nullopt, one); },
              "A comparison needs at least two groups; got 1.");
}

// --- Pairwise comparisons ---------------------------------------------------

// Every pair and each against a control, with a group at all correct (40/40:
// d' infinite, no se, so no Wald statistic or interval, while the
// likelihood-ratio test stands), and pairs across tasks.
TEST(Pairwise, DifferencesSeIntervalsAndBothTestsMatchMpmath) {
  for (const PairCase& c : kPairCases) {
    const auto groups = Groups(c.groups);
    SCOPED_TRACE("control " + std::to_string(c.control) + ", " + c.groups[1].task);
    for (stats::PairStatistic statistic : {stats::PairStatistic::Likelihood, stats::PairStatistic::Wald}) {
      stats::PairwiseOptions options;
      options.statistic = statistic;
      if (c.control >= 0) options.control = static_cast<std::size_t>(c.control);
      const auto r = stats::ComparePairs(FindTask("mafc"), 2, groups, options);
      const std::size_t n = groups.size();
      ASSERT_EQ(r.pairs.size(), c.control >= 0 ? n - 1 : n * (n - 1) / 2);
      EXPECT_EQ(r.letters.size(), c.control >= 0 ? 0u : n);
      std::vector<double> p;
      for (std::size_t i = 0; i < r.pairs.size(); ++i) {
        const auto& got = r.pairs[i];
        const PairRow& want = c.pairs[i];
        SCOPED_TRACE(std::to_string(want.first) + " - " + std::to_string(want.second));
        EXPECT_EQ(got.first, want.first);
        EXPECT_EQ(got.second, want.second);
        ExpectRelative(got.difference, want.difference, 1e-11);
        ExpectRelative(got.se, want.se, 1e-10);
        ExpectRelative(got.ciLower, want.lower, 1e-10);
        ExpectRelative(got.ciUpper, want.upper, 1e-10);
        if (statistic == stats::PairStatistic::Wald) {
          ExpectRelative(got.statistic, want.waldZ, 1e-10);
          ExpectRelative(got.pValue, want.waldP, 1e-10);
        } else {
          EXPECT_NEAR(got.statistic, want.root, 1e-10 * std::fmax(1.0, std::fabs(want.root)));
          ExpectRelative(got.pValue, want.rootP, 1e-9);
        }
        p.push_back(got.pValue);
      }
      // Holm by default, over the family's p-values.
      const auto adjusted = stats::AdjustPValues(p, stats::Adjustment::Holm);
      for (std::size_t i = 0; i < r.pairs.size(); ++i) {
        if (std::isnan(adjusted[i])) {
          EXPECT_TRUE(std::isnan(r.pairs[i].adjustedPValue)) << i;
        } else {
          EXPECT_EQ(r.pairs[i].adjustedPValue, adjusted[i]) << i;
        }
      }
    }
  }
}

// The letters: groups sharing a letter are not significantly different
// after adjustment, and every significant pair shares none; 'a' goes to the
// largest d'.
TEST(Pairwise, LettersSeparateExactlyTheSignificantPairs) {
  const std::vector<stats::GroupCounts> groups{{"A", 14, 40}, {"B", 20, 40}, {"C", 30, 40},
                                               {"D", 40, 40}, {"E", 28, 40}};
  stats::PairwiseOptions options;
  options.adjustment = stats::Adjustment::None;
  const auto r = stats::ComparePairs(FindTask("triangle"), std::nullopt, groups, options);
  const auto share = [&](std::int64_t i, std::int64_t j) {
    for (char ch : r.letters[static_cast<std::size_t>(i)]) {
      if (r.letters[static_cast<std::size_t>(j)].find(ch) != std::string::npos) return true;
    }
    return false;
  };
  for (const auto& c : r.pairs) {
    EXPECT_EQ(share(c.first, c.second), !(c.adjustedPValue < 0.05))
        << c.first << "-" << c.second << " p " << c.adjustedPValue;
  }
  EXPECT_EQ(r.letters[3].front(), 'a');  // 40/40, the largest d'
}

TEST(Multiplicity, LettersOfKnownConfigurations) {
  using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  EXPECT_EQ(stats::CompactLetters(3, Pairs{}), (std::vector<std::string>{"a", "a", "a"}));
  // 0 ≠ 2 only: {0, 1} and {1, 2}.
  EXPECT_EQ(stats::CompactLetters(3, Pairs{{0, 2}}), (std::vector<std::string>{"a", "ab", "b"}));
  // All differ.
  EXPECT_EQ(stats::CompactLetters(3, Pairs{{0, 1}, {0, 2}, {1, 2}}),
            (std::vector<std::string>{"a", "b", "c"}));
  // Piepho's chain of four: 0 ≠ 2, 0 ≠ 3, 1 ≠ 3.
  EXPECT_EQ(stats::CompactLetters(4, Pairs{{0, 2}, {0, 3}, {1, 3}}),
            (std::vector<std::string>{"a", "ab", "bc", "c"}));
}

// R's p.adjust to the bit, ties and an NA (which does not count in n)
// included.
TEST(Multiplicity, AdjustmentsAgreeWithRsPAdjustExactly) {
  for (const AdjustCase& c : kAdjustCases) {
    const auto& methods = stats::AdjustmentChoice().Values();
    for (std::size_t m = 0; m < methods.size(); ++m) {
      SCOPED_TRACE(std::string(methods[m].name) + " of " + std::to_string(c.p.size()));
      const auto adjusted = stats::AdjustPValues(c.p, methods[m].value);
      ASSERT_EQ(adjusted.size(), c.adjusted[m].size());
      for (std::size_t i = 0; i < adjusted.size(); ++i) {
        if (std::isnan(c.adjusted[m][i])) {
          EXPECT_TRUE(std::isnan(adjusted[i]));
        } else {
          EXPECT_EQ(adjusted[i], c.adjusted[m][i]) << i;
        }
      }
    }
  }
  EXPECT_EQ(stats::AdjustmentChoice().Named("BH"), stats::Adjustment::BH);
  try {
    stats::AdjustmentChoice().Named("fdr");
    ADD_FAILURE();
  } catch (const mafc::Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Unknown adjustment \"fdr\"; the choices are holm, bonferroni, hochberg, BH and none.");
  }
}

TEST(Pairwise, AControlThatIsNotAGroupIsRefused) {
  const std::vector<stats::GroupCounts> groups{{"A", 14, 40}, {"B", 20, 40}};
  stats::PairwiseOptions options;
  options.control = 2;
  ExpectError([&] { stats::ComparePairs(FindTask("triangle"), std::nullopt, groups, options); },
              "The control is group 3 of 2, which is not one of them.");
}

// --- Normal conventions of power and sample size ------------------------------

// The published figures: a triangle test at d' = 1, power 0.8, alpha 0.05
// needs 197 trials by the normal approximation, 209 with the continuity
// correction, and 202 by the exact test.
TEST(NormalConventions, PublishedTriangleSampleSizes) {
  const auto& triangle = FindTask("triangle");
  const auto size = [&](stats::PowerStatistic s) {
    return stats::TrialsForPower(triangle, std::nullopt, 1.0, 0.8, 0.05, {}, {}, s).trials;
  };
  EXPECT_EQ(size(stats::PowerStatistic::Normal), 197);
  EXPECT_EQ(size(stats::PowerStatistic::ContinuityNormal), 209);
  EXPECT_EQ(size(stats::PowerStatistic::Exact), 202);
}

TEST(NormalConventions, CriticalCountsPowerAndTrialsMatchMpmath) {
  for (const NormalCase& c : kNormalCases) {
    SCOPED_TRACE(std::string(c.task) + " d' " + std::to_string(c.dprime));
    const stats::TestOptions test{c.kind == 1 ? TestKind::Similarity : TestKind::Difference,
                                  {NullValue::Scale::DPrime, c.dprime0},
                                  TestStatistic::Exact};
    int row = 0;
    for (stats::PowerStatistic s : {stats::PowerStatistic::Normal, stats::PowerStatistic::ContinuityNormal}) {
      const auto p = stats::PowerForTrials(TaskOf(c.task), KOf(c.task), c.dprime, c.trials, c.alpha, test, s);
      EXPECT_EQ(p.criticalCount, row == 0 ? c.critical : c.criticalCorrected);
      ExpectRelative(p.power, row == 0 ? c.power : c.powerCorrected, 1e-10);
      const auto n = stats::TrialsForPower(TaskOf(c.task), KOf(c.task), c.dprime, c.target, c.alpha,
                                           test, {}, s);
      EXPECT_EQ(n.trials, row == 0 ? c.sampleSize : c.sampleSizeCorrected);
      EXPECT_EQ(n.stableTrials, n.trials);
      ++row;
    }
  }
}

TEST(NormalConventions, NamesAndTheTwoSidedTestRefused) {
  EXPECT_EQ(stats::PowerStatisticChoice().Named("cont.normal"), stats::PowerStatistic::ContinuityNormal);
  const stats::TestOptions twoSided{TestKind::TwoSided, {NullValue::Scale::DPrime, 1.0}, TestStatistic::Exact};
  const std::string sentence =
      "Power and sample size are for a one-sided test: choose the difference or the similarity test.";
  ExpectError([&] { stats::PowerForTrials(FindTask("triangle"), std::nullopt, 2.0, 50, 0.05, twoSided); },
              sentence);
  ExpectError([&] { stats::TrialsForPower(FindTask("triangle"), std::nullopt, 2.0, 0.8, 0.05, twoSided); },
              sentence);
  // Below a target of 1/2 (or from alpha = 1/2) the approximation's root is
  // no number of trials that reaches the target.
  ExpectError([&] {
    stats::TrialsForPower(FindTask("triangle"), std::nullopt, 1.0, 0.3, 0.6, {}, {},
                          stats::PowerStatistic::ContinuityNormal);
  }, "The normal conventions' number of trials needs alpha below 0.5 and a target power above "
     "0.5; alpha = 0.6 and the target 0.3 are not.");
}

// --- Score and Wald intervals ------------------------------------------------

TEST(Intervals, ScoreAndWaldBoundsAndComplementsMatchMpmath) {
  for (const ProportionCase& c : kProportionCases) {
    SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.trials));
    const auto s = stats::ScoreInterval(c.correct, c.trials, c.level);
    ExpectRelative(s.lower, c.scoreLower, 1e-13);
    ExpectRelative(s.upper, c.scoreUpper, 1e-13);
    ExpectRelative(s.lowerErrorRate, c.scoreLowerQ, 1e-13);
    ExpectRelative(s.upperErrorRate, c.scoreUpperQ, 1e-13);
    const auto w = stats::WaldInterval(c.correct, c.trials, c.level);
    // A Wald bound is a difference p̂ − z·se: relative to the larger term.
    EXPECT_NEAR(w.lower, c.waldLower, 1e-15);
    EXPECT_NEAR(w.upper, c.waldUpper, 1e-15);
    EXPECT_NEAR(w.lowerErrorRate, c.waldLowerQ, 1e-15);
    EXPECT_NEAR(w.upperErrorRate, c.waldUpperQ, 1e-15);
  }
  // Through the estimate: the d' bounds are those of the proportion bounds.
  stats::EstimateOptions options;
  options.interval = stats::IntervalMethod::Score;
  const auto e = stats::EstimateFromCounts(FindTask("triangle"), std::nullopt, 25, 40, options);
  const auto s = stats::ScoreInterval(25, 40, 0.95);
  EXPECT_NEAR(FindTask("triangle").Pc(e.ciLower), s.lower, 1e-13);
  EXPECT_NEAR(FindTask("triangle").Pc(e.ciUpper), s.upper, 1e-13);
}

// --- Rescaling ----------------------------------------------------------------

TEST(Rescale, EveryScaleWithDeltaMethodErrorsMatchesMpmath) {
  for (const RescaleCase& c : kRescaleCases) {
    SCOPED_TRACE(std::string(c.task) + " from " + std::to_string(c.from) + " " + std::to_string(c.value));
    const auto r = stats::Rescale(TaskOf(c.task), KOf(c.task), static_cast<stats::Scale>(c.from), c.value, c.se);
    ExpectRelative(r.pc, c.pc, 1e-13);
    ExpectRelative(r.pd, c.pd, 1e-12);
    ExpectRelative(r.dprime, c.dprime, 1e-11);
    ExpectRelative(r.sePc, c.sePc, 1e-12);
    ExpectRelative(r.sePd, c.sePd, 1e-12);
    ExpectRelative(r.seDPrime, c.seDPrime, 1e-11);
  }
}

// sensR's rescale figures (as printed, four digits, aigorahub/sensR
// tests/fixtures/golden_sensr.json): triangle Pc 0.6 -> Pd 0.4, d' 1.9756;
// Pd 0.5 -> Pc 0.6667, d' 2.3214; d' 1.5 -> Pc 0.5065, Pd 0.2597; 2-AFC
// Pc 0.7 -> d' 0.7416, d' 2 -> Pc 0.9214, Pd 0.8427.
TEST(Rescale, SensRsFigures) {
  const auto& triangle = FindTask("triangle");
  const auto& mafc = FindTask("mafc");
  EXPECT_NEAR(stats::Rescale(triangle, std::nullopt, stats::Scale::Pc, 0.6).dprime, 1.9756, 5e-5);
  EXPECT_NEAR(stats::Rescale(triangle, std::nullopt, stats::Scale::Pc, 0.6).pd, 0.4, 1e-15);
  const auto fromPd = stats::Rescale(triangle, std::nullopt, stats::Scale::Pd, 0.5);
  EXPECT_NEAR(fromPd.pc, 0.6667, 5e-5);
  EXPECT_NEAR(fromPd.dprime, 2.3214, 5e-5);
  const auto fromD = stats::Rescale(triangle, std::nullopt, stats::Scale::DPrime, 1.5);
  EXPECT_NEAR(fromD.pc, 0.5065, 5e-5);
  EXPECT_NEAR(fromD.pd, 0.2597, 5e-5);
  EXPECT_NEAR(stats::Rescale(mafc, 2, stats::Scale::Pc, 0.7).dprime, 0.7416, 5e-5);
  const auto two = stats::Rescale(mafc, 2, stats::Scale::DPrime, 2.0);
  EXPECT_NEAR(two.pc, 0.9214, 5e-5);
  EXPECT_NEAR(two.pd, 0.8427, 5e-5);
}

TEST(Rescale, BadValuesAreNamed) {
  const auto& triangle = FindTask("triangle");
  ExpectError([&] { stats::Rescale(triangle, std::nullopt, stats::Scale::Pc, 1.2); },
              "Pc = 1.2 is not between 0 and 1.");
  ExpectError([&] { stats::Rescale(triangle, std::nullopt, stats::Scale::Pd, -0.1); },
              "Pd = -0.1 is not between 0 and 1.");
  ExpectError([&] { stats::Rescale(triangle, std::nullopt, stats::Scale::DPrime, -1.0); },
              "d' = -1 is below 0; on the task triangle d' is at least 0.");
  ExpectError([&] { stats::Rescale(triangle, std::nullopt, stats::Scale::Pc, 0.5, -0.1); },
              "The standard error -0.1 is below 0.");
  // Pc = 1: d' infinite, no se(d').
  const auto one = stats::Rescale(triangle, std::nullopt, stats::Scale::Pc, 1.0, 0.01);
  EXPECT_EQ(one.dprime, kInf);
  EXPECT_TRUE(std::isnan(one.seDPrime));
}

}  // namespace
