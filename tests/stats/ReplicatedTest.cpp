// The replicated analysis against mpmath (make_replicated_reference.py: the
// likelihood from Euler's beta function, maximised and profiled at 40
// digits), sensR's published fit, the binomial results of `estimate` when γ
// is held at 0, the sentences for bad counts, and the power against 40-digit
// convolutions.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "precise/Precise.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/Replicated.h"
#include "stats/ReplicatedPower.h"
#include "tasks/Task.h"

namespace {

using mafc::stats::AssessorCounts;
using mafc::stats::BetaBinomialLikelihood;
using mafc::stats::ReplicatedModel;
using mafc::stats::ReplicatedOptions;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct FitCase {
  const char* name;
  int alternatives;  // 1/p_g; 0 for the beta-binomial
  std::vector<AssessorCounts> counts;
  double mu, gamma, logLikelihood, lower, upper;
};

const FitCase kFitCases[] = {
#include "ReplicatedReference.inc"
};

struct PowerCase {
  const char* name;
  int alternatives;
  bool corrected;
  double mu, gamma;
  std::int64_t assessors, replications;
  double alpha;
  std::int64_t critical;
  double power;
};

const PowerCase kPowerCases[] = {
#define REPLICATED_POWER_CASES
#include "ReplicatedReference.inc"
};

BetaBinomialLikelihood LikelihoodOf(const FitCase& c) {
  const long double m = c.alternatives;
  return c.alternatives ? BetaBinomialLikelihood(c.counts, 1.0L / m, (m - 1.0L) / m)
                        : BetaBinomialLikelihood(c.counts, 0.0L, 1.0L);
}

// Relative error, with values that must be exactly 0 or 1 held to that.
void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
  if (expected == 0.0 || expected == 1.0) {
    EXPECT_EQ(actual, expected) << what;
  } else {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
  }
}

TEST(Replicated, FitAndProfileBoundsMatchMpmathIncludingEveryEdge) {
  double worst = 0.0;
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    const BetaBinomialLikelihood likelihood = LikelihoodOf(c);
    const auto fit = mafc::stats::FitReplicated(likelihood);
    const auto interval = mafc::stats::ProfileInterval(likelihood, fit, 0.95);
    ExpectRelative(fit.mu, c.mu, 1e-8, "mu");
    // γ has no effect where μ is 0 or 1; both sides report 0 there.
    ExpectRelative(fit.gamma, c.gamma, 1e-8, "gamma");
    ExpectRelative(fit.logLikelihood, c.logLikelihood, 1e-12, "log-likelihood");
    ExpectRelative(interval.lower, c.lower, 1e-8, "lower");
    ExpectRelative(interval.upper, c.upper, 1e-8, "upper");
    for (auto [a, e] : {std::pair{fit.mu, c.mu}, {fit.gamma, c.gamma}, {interval.lower, c.lower},
                        {interval.upper, c.upper}}) {
      if (e != 0.0) worst = std::max(worst, std::fabs(a - e) / e);
    }
  }
  std::printf("worst relative error of estimates and bounds against mpmath: %.2g\n", worst);
}

TEST(Replicated, LikelihoodDerivativesAgreeWithDifferences) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    const BetaBinomialLikelihood likelihood = LikelihoodOf(c);
    for (double gamma : {0.0, 0.05, 0.6}) {
      const double mu = 0.37, h = 1e-6;
      const auto d = likelihood.Derivatives(mu, gamma);
      const auto at = [&](double m, double g) { return likelihood.LogLikelihood(m, g); };
      EXPECT_NEAR(d.value, at(mu, gamma), 1e-12 * std::fabs(d.value));
      EXPECT_NEAR(d.dMu, (at(mu + h, gamma) - at(mu - h, gamma)) / (2 * h),
                  1e-5 * (1 + std::fabs(d.dMu)));
      const double g0 = std::max(gamma, h);  // one-sided at γ = 0
      EXPECT_NEAR(likelihood.Derivatives(mu, g0).dGamma,
                  (at(mu, g0 + h) - at(mu, g0 - h)) / (2 * h), 1e-4 * (1 + std::fabs(d.dGamma)));
      const auto up = likelihood.Derivatives(mu + h, gamma), down = likelihood.Derivatives(mu - h, gamma);
      EXPECT_NEAR(d.dMuMu, (up.dMu - down.dMu) / (2 * h), 1e-4 * (1 + std::fabs(d.dMuMu)));
      EXPECT_NEAR(d.dMuGamma, (up.dGamma - down.dGamma) / (2 * h), 1e-4 * (1 + std::fabs(d.dMuGamma)));
    }
  }
}

std::vector<AssessorCounts> Panel(std::initializer_list<int> correct, int trials) {
  std::vector<AssessorCounts> panel;
  for (int x : correct) panel.push_back({x, trials});
  return panel;
}

// sensR's own check of betabin() on Brockhoff's (2003) first data set: 24
// assessors, 12 triangle tests each, chance-corrected.
TEST(Replicated, SensRHunterDataSetOne) {
  const auto panel = Panel({0, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 9, 9}, 12);
  const auto e = mafc::stats::EstimateReplicated(mafc::tasks::FindTask("triangle"), std::nullopt, panel);
  EXPECT_NEAR(e.mu, 0.1175015, 1e-6);
  EXPECT_NEAR(e.gamma, 0.2146566, 1e-6);
  EXPECT_EQ(e.assessors, 24);
  EXPECT_EQ(e.correct, 117);
  EXPECT_EQ(e.trials, 288);
  // Pc = 1/3 + 2/3 μ, Pd = μ, and d' of that Pc.
  EXPECT_NEAR(e.pc, 1.0 / 3 + 2.0 / 3 * e.mu, 1e-15);
  EXPECT_EQ(e.pd, e.mu);
  EXPECT_NEAR(mafc::tasks::FindTask("triangle").Pc(e.dprime), e.pc, 1e-14);
  EXPECT_NEAR(e.sePc, 2.0 / 3 * e.seMu, 1e-16);
  EXPECT_LT(e.dprimeLower, e.dprime);
  EXPECT_GT(e.dprimeUpper, e.dprime);
  // The over-dispersion test on the boundary: half the chi-squared(1) tail.
  EXPECT_NEAR(e.overdispersionP, 0.5 * std::erfc(std::sqrt(e.overdispersionG2 / 2)), 1e-14);
}

// With γ held at 0 the model is the binomial on the pooled answers, and the
// numbers are those of `estimate` with the likelihood-ratio interval.
TEST(Replicated, GammaHeldAtZeroReducesToTheBinomialEstimate) {
  struct Case {
    const char* task;
    std::optional<std::int64_t> k;
    ReplicatedModel model;
    std::vector<AssessorCounts> panel;
  };
  const Case cases[] = {
      {"triangle", std::nullopt, ReplicatedModel::ChanceCorrected, Panel({2, 3, 4, 1, 4, 3}, 4)},
      {"mafc", 4, ReplicatedModel::BetaBinomial, {{3, 5}, {7, 10}, {1, 20}}},
      {"tetrad", std::nullopt, ReplicatedModel::ChanceCorrected, Panel({9, 10, 8}, 10)},
      {"duo-trio", std::nullopt, ReplicatedModel::BetaBinomial, Panel({5, 6, 7, 8}, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    const auto& task = mafc::tasks::FindTask(c.task);
    ReplicatedOptions options;
    options.model = c.model;
    options.noOverdispersion = true;
    options.level = 0.9;
    mafc::stats::EstimateOptions binomial;
    binomial.interval = mafc::stats::IntervalMethod::LikelihoodRatio;
    binomial.level = 0.9;
    for (double d0 : {0.0, 0.5}) {
      options.test.null.value = binomial.test.null.value = d0;
      binomial.test.statistic = d0 == 0.0 ? mafc::stats::TestStatistic::Exact
                                          : mafc::stats::TestStatistic::Likelihood;
      const auto r = mafc::stats::EstimateReplicated(task, c.k, c.panel, options);
      const auto e = mafc::stats::EstimateFromCounts(task, c.k, r.correct, r.trials, binomial);
      EXPECT_EQ(r.gamma, 0.0);
      EXPECT_NEAR(r.pc, e.pc, 1e-15);
      EXPECT_NEAR(r.dprime, e.dprime, 1e-12 * std::fabs(e.dprime));
      EXPECT_NEAR(r.seDprime, e.se, 1e-8 * e.se);
      EXPECT_NEAR(r.dprimeLower, e.ciLower, 1e-9 * (1 + std::fabs(e.ciLower)));
      EXPECT_NEAR(r.dprimeUpper, e.ciUpper, 1e-9 * e.ciUpper);
      EXPECT_NEAR(r.pd, e.pd, 1e-14);
      EXPECT_EQ(r.pChance, e.pChance);
      if (d0 == 0.0) {
        EXPECT_EQ(r.pValue, e.pValue);
      } else {
        EXPECT_NEAR(r.testStatistic, e.testStatistic, 1e-7);
        EXPECT_NEAR(r.pValue, e.pValue, 1e-8);
      }
      EXPECT_TRUE(std::isnan(r.overdispersionG2));
    }
  }
}

std::string SentenceOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const mafc::Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Replicated, BadCountsGetTheSentencesOfEstimate) {
  const auto& task = mafc::tasks::FindTask("triangle");
  const auto replicated = [&](std::vector<AssessorCounts> panel) {
    return [=, &task] { mafc::stats::EstimateReplicated(task, std::nullopt, panel); };
  };
  const auto estimate = [&](std::int64_t c, std::int64_t n) {
    return [=, &task] { mafc::stats::EstimateFromCounts(task, std::nullopt, c, n); };
  };
  EXPECT_EQ(SentenceOf(replicated({{3, 4}, {-1, 4}})), SentenceOf(estimate(-1, 4)));
  EXPECT_EQ(SentenceOf(replicated({{5, 4}})), SentenceOf(estimate(5, 4)));
  EXPECT_EQ(SentenceOf(replicated({{0, 0}})), SentenceOf(estimate(0, 0)));
  EXPECT_EQ(SentenceOf(replicated({})),
            "No assessors were given; the replicated analysis needs the counts of at least one "
            "assessor.");
  try {
    mafc::stats::ReplicatedModelChoice().Named("beta");
    ADD_FAILURE() << "no error";
  } catch (const mafc::Error& e) {
    EXPECT_EQ(e.Message(), "Unknown replicated model \"beta\"; the choices are chance-corrected and beta-binomial.");
    EXPECT_EQ(e.Kind(), mafc::ErrorKind::BadInput);
  }
}

TEST(Replicated, TestsOnTheBoundaryAndAgainstANullWithRoomForAssessorsToDiffer) {
  const auto& task = mafc::tasks::FindTask("triangle");
  // Under-dispersed counts: γ̂ = 0, G² = 0, p = 1 (the χ²₀ half of the mixture).
  const auto even = mafc::stats::EstimateReplicated(task, std::nullopt, Panel({2, 2, 2, 2, 2}, 4));
  EXPECT_EQ(even.gamma, 0.0);
  EXPECT_EQ(even.overdispersionG2, 0.0);
  EXPECT_EQ(even.overdispersionP, 1.0);
  EXPECT_TRUE(std::isnan(even.seGamma));
  EXPECT_GT(even.seMu, 0.0);
  // Against Pd0 = 0.5 the statistic is the signed root of the profile
  // likelihood ratio, and the two tests' p-values are complements.
  const auto panel = Panel({4, 4, 1, 1, 0, 1, 2, 1, 1, 0, 4, 1}, 4);
  ReplicatedOptions options;
  options.test.null = {mafc::stats::NullValue::Scale::Pd, 0.5};
  const auto difference = mafc::stats::EstimateReplicated(task, std::nullopt, panel, options);
  options.test.kind = mafc::stats::TestKind::Similarity;
  const auto similarity = mafc::stats::EstimateReplicated(task, std::nullopt, panel, options);
  EXPECT_LT(difference.testStatistic, 0.0);
  EXPECT_EQ(difference.testStatistic, similarity.testStatistic);
  EXPECT_NEAR(difference.pValue + similarity.pValue, 1.0, 1e-15);
  const auto fit = mafc::stats::FitReplicated(mafc::stats::ReplicatedLikelihood(
      task, std::nullopt, ReplicatedModel::ChanceCorrected, panel));
  const auto atNull = mafc::stats::ProfileAt(
      mafc::stats::ReplicatedLikelihood(task, std::nullopt, ReplicatedModel::ChanceCorrected, panel), 0.5);
  EXPECT_NEAR(difference.testStatistic * difference.testStatistic,
              2 * (fit.logLikelihood - atNull.logLikelihood), 1e-12);
  // The interval reaches Pd = 1 only when every assessor is perfect.
  const auto perfect = mafc::stats::EstimateReplicated(task, std::nullopt, Panel({4, 4, 4}, 4));
  EXPECT_EQ(perfect.mu, 1.0);
  EXPECT_EQ(perfect.muUpper, 1.0);
  EXPECT_EQ(perfect.dprime, kInf);
  EXPECT_TRUE(std::isnan(perfect.seMu));
}

TEST(Replicated, ExactPowerMatchesMpmathConvolutions) {
  double worst = 0.0;
  for (const PowerCase& c : kPowerCases) {
    SCOPED_TRACE(c.name);
    const long double m = c.alternatives;
    const auto p = mafc::stats::PooledTestPower(1.0L / m, (m - 1.0L) / m, c.corrected, c.mu, c.gamma,
                                                c.assessors, c.replications, c.alpha);
    EXPECT_EQ(p.criticalCount, c.critical);
    EXPECT_NEAR(p.power, c.power, 1e-10 * c.power);
    worst = std::max(worst, std::fabs(p.power - c.power) / c.power);
  }
  std::printf("worst relative error of exact power against mpmath: %.2g\n", worst);
}

TEST(Replicated, PowerOnEveryScaleAndTheNumberOfAssessors) {
  const auto& task = mafc::tasks::FindTask("triangle");
  mafc::stats::ReplicatedPowerOptions options;
  const mafc::stats::NullValue pd{mafc::stats::NullValue::Scale::Pd, 0.3};
  const auto r = mafc::stats::ReplicatedPower(task, std::nullopt, pd, 0.2, 12, 4, options);
  const auto direct = mafc::stats::PooledTestPower(1.0L / 3, 2.0L / 3, true, 0.3, 0.2, 12, 4, 0.05);
  EXPECT_EQ(r.power, direct.power);
  EXPECT_EQ(r.draws, 0);
  // The same truth as a d'.
  const mafc::stats::NullValue dprime{mafc::stats::NullValue::Scale::DPrime, r.dprime};
  EXPECT_NEAR(mafc::stats::ReplicatedPower(task, std::nullopt, dprime, 0.2, 12, 4, options).power,
              r.power, 1e-12);
  // Over-dispersion costs power at the same mean.
  EXPECT_LT(r.power, mafc::stats::ReplicatedPower(task, std::nullopt, pd, 0.0, 12, 4, options).power);

  const auto n = mafc::stats::AssessorsForPower(task, std::nullopt, pd, 0.2, 4, 0.9, options);
  EXPECT_GE(n.power, 0.9);
  EXPECT_EQ(n.power, mafc::stats::ReplicatedPower(task, std::nullopt, pd, 0.2, n.assessors, 4,
                                                  options).power);
  EXPECT_LT(mafc::stats::ReplicatedPower(task, std::nullopt, pd, 0.2, n.assessors - 1, 4,
                                         options).power, 0.9);
  EXPECT_GE(n.stableAssessors, n.assessors);
  for (std::int64_t j = n.stableAssessors; j <= 10 * n.assessors; j += 7) {
    EXPECT_GE(mafc::stats::ReplicatedPower(task, std::nullopt, pd, 0.2, j, 4, options).power, 0.9);
  }
}

// The simulated power is reproducible from its seed, and at the null its
// rejection rate is near alpha (within Monte Carlo error and the normal
// approximation).
TEST(Replicated, SimulatedPowerIsSeededAndHoldsItsLevel) {
  const auto& task = mafc::tasks::FindTask("duo-trio");
  mafc::stats::ReplicatedPowerOptions options;
  options.test.kind = mafc::stats::TestKind::Similarity;
  options.test.null = {mafc::stats::NullValue::Scale::Pd, 0.4};
  options.draws = 2000;
  options.seed = 7;
  const mafc::stats::NullValue atNull{mafc::stats::NullValue::Scale::Pd, 0.4};
  const auto a = mafc::stats::ReplicatedPower(task, std::nullopt, atNull, 0.1, 30, 6, options);
  const auto b = mafc::stats::ReplicatedPower(task, std::nullopt, atNull, 0.1, 30, 6, options);
  EXPECT_EQ(a.power, b.power);
  EXPECT_EQ(a.draws, 2000);
  EXPECT_NEAR(a.monteCarloError, std::sqrt(a.power * (1 - a.power) / 2000), 1e-15);
  EXPECT_NEAR(a.power, 0.05, 0.025);
  const mafc::stats::NullValue below{mafc::stats::NullValue::Scale::Pd, 0.1};
  EXPECT_GT(mafc::stats::ReplicatedPower(task, std::nullopt, below, 0.1, 30, 6, options).power, 0.9);
}

// The simulated power of a panel small enough to enumerate: every vector of
// counts, weighted by its probability under the model and analysed by
// EstimateReplicated (the fit users run, not the simulation's own code), gives
// the exact power of the likelihood-root test; the simulation must agree
// within its Monte Carlo error.  This checks the count draws (inversion of
// each assessor's distribution) and the test applied to each panel.
TEST(Replicated, SimulatedPowerAgreesWithTheEnumeratedPowerOfSmallPanels) {
  namespace stats = mafc::stats;
  const auto& task = mafc::tasks::FindTask("triangle");
  struct Case {
    stats::TestKind kind;
    double null, truth, gamma;
    std::int64_t assessors, replications;
  };
  const Case cases[] = {{stats::TestKind::Similarity, 0.5, 0.1, 0.3, 4, 3},
                        {stats::TestKind::Difference, 0.1, 0.6, 0.2, 3, 4},
                        {stats::TestKind::Similarity, 0.6, 0.2, 0.0, 5, 2}};
  for (const Case& c : cases) {
    stats::ReplicatedPowerOptions options;
    options.test.kind = c.kind;
    options.test.null = {stats::NullValue::Scale::Pd, c.null};
    options.draws = 10000;
    options.seed = 3;
    const stats::NullValue truth{stats::NullValue::Scale::Pd, c.truth};
    const auto simulated = stats::ReplicatedPower(task, std::nullopt, truth, c.gamma, c.assessors,
                                                  c.replications, options);
    const std::vector<double> one =
        stats::AssessorCountDistribution(c.replications, 1.0L / 3, 2.0L / 3, c.truth, c.gamma);
    stats::ReplicatedOptions analysis;
    analysis.test = options.test;
    std::vector<AssessorCounts> panel(static_cast<std::size_t>(c.assessors), {0, c.replications});
    double exact = 0.0;
    for (;;) {
      double probability = 1.0;
      for (const AssessorCounts& a : panel) probability *= one[static_cast<std::size_t>(a.correct)];
      if (stats::EstimateReplicated(task, std::nullopt, panel, analysis).pValue <= options.alpha)
        exact += probability;
      std::size_t j = 0;
      while (j < panel.size() && panel[j].correct == c.replications) panel[j++].correct = 0;
      if (j == panel.size()) break;
      ++panel[j].correct;
    }
    const double se = std::sqrt(exact * (1 - exact) / 10000.0);
    EXPECT_NEAR(simulated.power, exact, 4 * se + 1e-12) << c.assessors << " x " << c.replications;
    EXPECT_GT(exact, 0.02);
  }
}

// The number of assessors for a simulated test: the answer crosses the target
// on the panels every number shares (its power and one fewer's are those of
// ReplicatedPower on the same seed), it is reproducible, another seed moves
// it by no more than the Monte Carlo error allows, and a mean on the wrong
// side of the null or a target out of reach gets a sentence.
TEST(Replicated, SimulatedNumberOfAssessorsCrossesTheTargetOnCommonPanels) {
  namespace stats = mafc::stats;
  const auto& task = mafc::tasks::FindTask("triangle");
  stats::ReplicatedPowerOptions options;
  options.test.kind = stats::TestKind::Similarity;
  options.test.null = {stats::NullValue::Scale::Pd, 0.3};
  options.draws = 1000;
  options.seed = 11;
  const stats::NullValue truth{stats::NullValue::Scale::Pd, 0.1};
  std::int64_t told = 0;
  const auto n = stats::AssessorsForPower(task, std::nullopt, truth, 0.1, 4, 0.8, options, {},
                                          [&](std::int64_t done, std::int64_t) { told = done; });
  EXPECT_GT(told, options.draws);
  EXPECT_GE(n.power, 0.8);
  EXPECT_LT(n.powerBelow, 0.8);
  EXPECT_EQ(n.power, stats::ReplicatedPower(task, std::nullopt, truth, 0.1, n.assessors, 4, options).power);
  EXPECT_EQ(n.powerBelow,
            stats::ReplicatedPower(task, std::nullopt, truth, 0.1, n.assessors - 1, 4, options).power);
  EXPECT_EQ(n.monteCarloError, std::sqrt(n.power * (1 - n.power) / 1000));
  EXPECT_EQ((std::vector<std::int64_t>{n.draws, n.seed, n.criticalCount, n.stableAssessors}),
            (std::vector<std::int64_t>{1000, 11, -1, -1}));
  EXPECT_TRUE(std::isnan(n.stablePower));
  options.seed = 12;
  EXPECT_NEAR(static_cast<double>(
                  stats::AssessorsForPower(task, std::nullopt, truth, 0.1, 4, 0.8, options).assessors),
              static_cast<double>(n.assessors), 3.0);

  const auto says = [&](const stats::NullValue& t, double target, std::int64_t draws,
                        const std::string& sentence) {
    stats::ReplicatedPowerOptions o = options;
    o.draws = draws;
    try {
      stats::AssessorsForPower(task, std::nullopt, t, 0.1, 4, target, o);
      ADD_FAILURE() << sentence;
    } catch (const mafc::Error& e) {
      EXPECT_NE(e.Message().find(sentence), std::string::npos) << e.Message();
    }
  };
  says({stats::NullValue::Scale::Pd, 0.3}, 0.8, 1000,
       "The true Pd 0.3 is not below Pd0 = 0.3: the similarity test gains power");
  says({stats::NullValue::Scale::Pd, 0.299}, 0.8, 100, "No number of assessors up to 5000 reaches the simulated power 0.8");
  says(truth, 0.8, 0, "simulated panels is 0");
}

// Against guessing the power one assessor below the answer is exact too.
TEST(Replicated, ExactNumberOfAssessorsReportsThePowerBelowIt) {
  const auto& task = mafc::tasks::FindTask("duo-trio");
  const mafc::stats::NullValue truth{mafc::stats::NullValue::Scale::DPrime, 1.2};
  const auto n = mafc::stats::AssessorsForPower(task, std::nullopt, truth, 0.3, 3, 0.8);
  EXPECT_EQ(n.powerBelow,
            mafc::stats::ReplicatedPower(task, std::nullopt, truth, 0.3, n.assessors - 1, 3).power);
  EXPECT_EQ((std::vector<std::int64_t>{n.draws, n.seed}), (std::vector<std::int64_t>{0, 0}));
  EXPECT_EQ(n.monteCarloError, 0.0);
}

}  // namespace
