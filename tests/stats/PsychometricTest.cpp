// Psychometric fits: against maxima and profile bounds computed from the
// model in mpmath (make_psychometric_reference.py writes
// PsychometricReference.inc), recovery of known parameters from seeded
// simulated counts, λ on its bound, levels all correct and at chance, the
// errors of data that cannot determine the parameters, the tests.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stats/Estimate.h"
#include "stats/Psychometric.h"
#include "stats/PsychometricLink.h"
#include "stats/PsychometricRequest.h"
#include "tasks/Task.h"

#include "PsychometricReference.inc"

namespace {

namespace stats = mafc::stats;
using mafc::tasks::FindTask;
using stats::FitParameter;
using stats::PsychometricOptions;
using stats::StimulusCounts;
using stats::ThresholdCriterion;

// Rows and PcCriterion store the address of a task, so this hands on the reference that FindTask
// returns. Returning a copy would leave those pointers dangling by the time the fit reads them.
const mafc::tasks::Task& Mafc() { return FindTask("mafc"); }

// The tolerance scales with |want|, so a reference of exactly 0 demands exact equality, and a NaN
// in got fails because it compares false with any tolerance.
void ExpectRelative(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << what;
}

// Searches by parameter and unit together. A parameter shared by all groups is found under the
// empty unit, one estimated per group only under its group's label, such as "g1". The result
// refers into f.parameters, so the fit must outlive it; a temporary fit must not be passed here.
const stats::ParameterEstimate& Param(const stats::PsychometricFit& f, FitParameter p,
                                      const std::string& unit = "") {
  for (const auto& e : f.parameters)
    if (e.parameter == p && e.unit == unit) return e;
  throw std::runtime_error("no such parameter");
}

// Pairs x[i] with c[i] and gives every row the same n, so c needs at least as many entries as x.
// Rows({1.0, 2.0}, {10, 11}, 20, ...) makes the rows 10/20 at 1.0 and 11/20 at 2.0. The group is
// an index into the labels given to FitPsychometric.
std::vector<StimulusCounts> Rows(const std::vector<double>& x, const std::vector<int>& c, int n,
                                 const char* task, mafc::tasks::KOption k, std::size_t group = 0) {
  std::vector<StimulusCounts> out;
  for (std::size_t i = 0; i < x.size(); ++i) out.push_back({x[i], c[i], n, &FindTask(task), k, group});
  return out;
}

std::vector<StimulusCounts> Join(std::vector<StimulusCounts> a, const std::vector<StimulusCounts>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Builds a threshold defined by a proportion correct in m-AFC with k alternatives. withLapse
// chooses whether that proportion is read on the curve lowered by the lapse rate or on the task's
// own curve, so the same pc can give two different thresholds.
ThresholdCriterion PcCriterion(double pc, std::int64_t k, bool withLapse) {
  ThresholdCriterion c;
  c.kind = ThresholdCriterion::Kind::Pc;
  c.value = pc;
  c.task = &Mafc();
  c.k = k;
  c.withLapse = withLapse;
  return c;
}

// Data A: one observer's 2-AFC and 4-AFC, λ estimated inside its range.
std::vector<StimulusCounts> DataA() {
  const std::vector<double> x{0.5, 1, 1.5, 2, 3};
  return Join(Rows(x, {33, 40, 49, 55, 59}, 60, "mafc", 2), Rows(x, {18, 26, 38, 51, 58}, 60, "mafc", 4));
}

// The tolerance of estimates and profile bounds against the references.
constexpr double kTol = 1e-7;

TEST(PsychometricFit, MatchesTheReferenceWithALapseRate) {
  PsychometricOptions o;
  o.estimateLapse = true;
  o.thresholds = {PcCriterion(0.75, 2, false), PcCriterion(0.75, 2, true)};
  const auto f = stats::FitPsychometric(DataA(), {"obs"}, o);
  // The reference holds natural logs for α, its bounds and the thresholds, hence the std::exp
  // below, but plain values for β and the lapse rate. Slots 0 to 3 are the maximum, 4 to 9 the
  // bounds in pairs, and from 10 on come the thresholds in threes.
  const double* r = kReferenceA;
  // The log-likelihood can be held to a tighter tolerance than the estimates because it is flat at
  // its maximum: a small error in a parameter changes it only to second order.
  ExpectRelative(f.logLikelihood, r[0], 1e-10, "log-likelihood");
  const auto& a = Param(f, FitParameter::Alpha);
  const auto& b = Param(f, FitParameter::Beta);
  const auto& l = Param(f, FitParameter::Lapse);
  ExpectRelative(a.estimate, std::exp(r[1]), kTol, "alpha");
  ExpectRelative(b.estimate, r[2], kTol, "beta");
  ExpectRelative(l.estimate, r[3], kTol, "lapse");
  ExpectRelative(a.lower, std::exp(r[4]), kTol, "alpha lower");
  ExpectRelative(a.upper, std::exp(r[5]), kTol, "alpha upper");
  ExpectRelative(b.lower, r[6], kTol, "beta lower");
  ExpectRelative(b.upper, r[7], kTol, "beta upper");
  if (r[8] == 0.0) {
    EXPECT_EQ(l.lower, 0.0);
  } else {
    ExpectRelative(l.lower, r[8], kTol, "lapse lower");
  }
  // The lapse's interval stops at λ_max.
  ExpectRelative(l.upper, std::fmin(r[9], o.lapseMax), kTol, "lapse upper");
  ASSERT_EQ(f.thresholds.size(), 2u);
  for (int t = 0; t < 2; ++t) {
    // Each threshold takes three slots, in the order estimate, lower, upper: t = 0 reads r[10] to
    // r[12] and t = 1 reads r[13] to r[15], matching the order in which the criteria were put in
    // o.thresholds.
    ExpectRelative(f.thresholds[t].estimate, std::exp(r[10 + 3 * t]), kTol, "threshold");
    ExpectRelative(f.thresholds[t].lower, std::exp(r[11 + 3 * t]), kTol, "threshold lower");
    ExpectRelative(f.thresholds[t].upper, std::exp(r[12 + 3 * t]), kTol, "threshold upper");
  }
  // Five levels in each of two tasks make 10 rows, less the three estimated parameters α, β and λ.
  EXPECT_EQ(f.df, 10 - 3);
  EXPECT_FALSE(l.atBound);
  EXPECT_GT(a.se, 0.0);
  EXPECT_GT(l.se, 0.0);
}

TEST(PsychometricFit, LogStimuliWithLevelsAtChanceAndAllCorrect) {
  // Triangle and 2-AFC on log10 stimuli; the triangle's lowest level is
  // below chance (13 of 40), the 2-AFC's highest all correct.
  const std::vector<double> u{-1, -0.7, -0.4, -0.1, 0.2};
  const auto rows = Join(Rows(u, {13, 15, 22, 31, 38}, 40, "triangle", std::nullopt),
                         Rows(u, {21, 25, 32, 38, 40}, 40, "mafc", 2));
  PsychometricOptions o;
  o.scale = stats::StimulusScale::Log10;
  const auto f = stats::FitPsychometric(rows, {"obs"}, o);
  const double* r = kReferenceB;
  // On the Log10 scale α is reported as log10 α while the reference stores ln α, so the values are
  // divided by ln 10 instead of being exponentiated. With no lapse estimated, the bounds start at
  // slot 3 here.
  const double ln10 = std::log(10.0);
  ExpectRelative(f.logLikelihood, r[0], 1e-10, "log-likelihood");
  const auto& a = Param(f, FitParameter::Alpha);
  const auto& b = Param(f, FitParameter::Beta);
  ExpectRelative(a.estimate, r[1] / ln10, kTol, "log10 alpha");
  ExpectRelative(b.estimate, r[2], kTol, "beta");
  ExpectRelative(a.lower, r[3] / ln10, kTol, "log10 alpha lower");
  ExpectRelative(a.upper, r[4] / ln10, kTol, "log10 alpha upper");
  ExpectRelative(b.lower, r[5], kTol, "beta lower");
  ExpectRelative(b.upper, r[6], kTol, "beta upper");
  EXPECT_TRUE(Param(f, FitParameter::Lapse).fixed);
  // The level with 40 of 40 correct has no errors, which puts a 0·log 0 term in the deviance. It
  // has to count as 0, or the sum would turn into NaN.
  EXPECT_TRUE(std::isfinite(f.deviance));
}

TEST(PsychometricFit, LapseOnItsBoundIsTheFitWithoutIt) {
  const std::vector<double> x{1, 2, 3, 4};
  const auto rows = Join(Rows(x, {30, 41, 50, 50}, 50, "mafc", 2), Rows(x, {20, 38, 50, 50}, 50, "mafc", 4));
  PsychometricOptions o;
  o.estimateLapse = true;
  const auto f = stats::FitPsychometric(rows, {"obs"}, o);
  const double* r = kReferenceC;
  // This guards the premise of the test. If the likelihood rose from λ = 0, the maximum would lie
  // inside the range and the exact zeros expected below would be wrong.
  ASSERT_LT(r[3], 0.0);  // the likelihood falls as λ leaves 0
  const auto& l = Param(f, FitParameter::Lapse);
  EXPECT_EQ(l.estimate, 0.0);
  EXPECT_TRUE(l.atBound);
  // At the bound the standard error is reported as NaN, not 0, and NaN never equals itself, so
  // only isnan can check it.
  EXPECT_TRUE(std::isnan(l.se));
  EXPECT_EQ(l.lower, 0.0);
  ExpectRelative(l.upper, r[4], kTol, "lapse upper");
  ExpectRelative(f.logLikelihood, r[0], 1e-10, "log-likelihood");
  ExpectRelative(Param(f, FitParameter::Alpha).estimate, std::exp(r[1]), kTol, "alpha");
  ExpectRelative(Param(f, FitParameter::Beta).estimate, r[2], kTol, "beta");

  // λ = 0 against λ estimated: G² = 0 on the boundary, p = 1.
  o.estimateLapse = false;
  const auto f0 = stats::FitPsychometric(rows, {"obs"}, o);
  // The fit with λ held at 0 goes first. Both fits reach the same likelihood, and the p-value is 1
  // instead of ½ because the half of the mixture that sits at 0 also counts as at least as large
  // as a statistic of 0.
  const auto t = stats::TestLapse(f0, f, 1);
  EXPECT_EQ(t.statistic, 0.0);
  EXPECT_EQ(t.pValue, 1.0);
}

TEST(PsychometricFit, LinearFormWithAGroupOfOneTask) {
  const std::vector<double> x{0.5, 1, 2};
  const auto rows = Join(Join(Rows(x, {32, 38, 46}, 50, "mafc", 2, 0), Rows(x, {20, 28, 42}, 50, "mafc", 4, 0)),
                         Rows(x, {35, 42, 49}, 50, "mafc", 2, 1));
  PsychometricOptions o;
  o.form = stats::DPrimeForm::Linear;
  o.separateAlpha = true;
  ThresholdCriterion c;
  c.value = 1.5;
  o.thresholds = {c};
  const auto f = stats::FitPsychometric(rows, {"g1", "g2"}, o);
  const double* r = kReferenceD;
  ExpectRelative(f.logLikelihood, r[0], 1e-10, "log-likelihood");
  const auto& a1 = Param(f, FitParameter::Alpha, "g1");
  const auto& a2 = Param(f, FitParameter::Alpha, "g2");
  ExpectRelative(a1.estimate, std::exp(r[1]), kTol, "alpha g1");
  ExpectRelative(a2.estimate, std::exp(r[2]), kTol, "alpha g2");
  ExpectRelative(a1.lower, std::exp(r[3]), kTol, "alpha g1 lower");
  ExpectRelative(a1.upper, std::exp(r[4]), kTol, "alpha g1 upper");
  ExpectRelative(a2.lower, std::exp(r[5]), kTol, "alpha g2 lower");
  ExpectRelative(a2.upper, std::exp(r[6]), kTol, "alpha g2 upper");
  EXPECT_TRUE(Param(f, FitParameter::Beta).fixed);
  // One criterion gives one threshold for each group once α is separate, in the order of the
  // labels, so index 1 belongs to g2.
  ASSERT_EQ(f.thresholds.size(), 2u);
  const auto& t = f.thresholds[1];
  EXPECT_EQ(t.unit, "g2");
  ExpectRelative(t.estimate, std::exp(r[7]), kTol, "threshold g2");
  ExpectRelative(t.lower, std::exp(r[8]), kTol, "threshold g2 lower");
  ExpectRelative(t.upper, std::exp(r[9]), kTol, "threshold g2 upper");

  // Shared against separate α: one degree of freedom.
  o.separateAlpha = false;
  const auto shared = stats::FitPsychometric(rows, {"g1", "g2"}, o);
  // The restricted fit comes first. Both use the same rows and the shared α is a special case of
  // the separate ones, so the larger model cannot have the lower maximum.
  const auto lr = stats::CompareFits(shared, f);
  EXPECT_EQ(lr.df, 1);
  EXPECT_NEAR(lr.statistic, 2 * (f.logLikelihood - shared.logLikelihood), 1e-12);
  EXPECT_GT(lr.statistic, 0.0);
}

// Counts drawn from known parameters: three observers with their own α and
// β, a shared lapse rate, 2-AFC and 4-AFC at six levels, 4000 trials each.
TEST(PsychometricFit, RecoversKnownParametersFromSimulatedCounts) {
  // The engine's sequence is fixed by the C++ standard, but the algorithm of
  // std::binomial_distribution is not, so the counts can differ between standard libraries. The
  // checks below therefore allow for sampling error and compare with no stored estimates.
  std::mt19937_64 engine(20270104);
  const double alpha[3] = {0.8, 1.2, 2.0}, beta[3] = {1.5, 2.0, 2.6}, lapse = 0.03;
  const std::vector<double> x{0.4, 0.7, 1.0, 1.5, 2.2, 3.5};
  std::vector<StimulusCounts> rows;
  for (std::size_t g = 0; g < 3; ++g)
    for (std::int64_t k : {2, 4})
      for (double xi : x) {
        // The model is d' = (x/α)^β, so α cancels at x = xi·α. At xi = 1 every observer has d' =
        // 1, whatever the slope.
        const double d = std::pow(xi, beta[g]);  // at stimulus xi·α
        // A lapse is answered by guessing, correct once in k. With λ = 0.03 and k = 2 the curve
        // runs from 0.5 up to 0.97 + 0.015 = 0.985.
        const double p = (1 - lapse) * Mafc().Pc(d, k) + lapse / static_cast<double>(k);
        std::binomial_distribution<std::int64_t> bin(4000, p);
        rows.push_back({xi * alpha[g], bin(engine), 4000, &Mafc(), k, g});
      }
  PsychometricOptions o;
  o.estimateLapse = true;
  o.separateAlpha = o.separateBeta = true;
  o.profileIntervals = false;
  const auto f = stats::FitPsychometric(rows, {"a", "b", "c"}, o);
  const char* names[3] = {"a", "b", "c"};
  for (int g = 0; g < 3; ++g) {
    const auto& a = Param(f, FitParameter::Alpha, names[g]);
    const auto& b = Param(f, FitParameter::Beta, names[g]);
    EXPECT_NEAR(a.estimate, alpha[g], 4 * a.se) << names[g];
    EXPECT_NEAR(b.estimate, beta[g], 4 * b.se) << names[g];
    // Without a limit on the standard error, the checks within four of them would also pass for a
    // fit that is useless because its errors are huge.
    EXPECT_LT(b.se, 0.1 * beta[g]);
  }
  const auto& l = Param(f, FitParameter::Lapse);
  EXPECT_NEAR(l.estimate, lapse, 4 * l.se);
  // Three observers, two tasks and six levels make 36 rows; three α, three β and one shared λ make
  // 7 parameters.
  EXPECT_EQ(f.df, 36 - 7);
}

TEST(PsychometricFit, BootstrapIsSeededAndCountsItsDraws) {
  PsychometricOptions o;
  o.estimateLapse = true;
  o.profileIntervals = false;
  o.bootstrapDraws = 200;
  o.seed = 42;
  o.thresholds = {PcCriterion(0.75, 2, false)};
  const auto f1 = stats::FitPsychometric(DataA(), {"obs"}, o);
  const auto f2 = stats::FitPsychometric(DataA(), {"obs"}, o);
  EXPECT_EQ(f1.bootstrapPValue, f2.bootstrapPValue);
  EXPECT_EQ(f1.thresholds[0].bootLower, f2.thresholds[0].bootLower);
  EXPECT_GT(f1.bootstrapPValue, 0.0);
  EXPECT_LE(f1.bootstrapPValue, 1.0);
  EXPECT_EQ(f1.bootstrapDraws, 200);
  EXPECT_EQ(f1.seed, 42u);
  EXPECT_LT(f1.thresholds[0].bootLower, f1.thresholds[0].estimate);
  EXPECT_GT(f1.thresholds[0].bootUpper, f1.thresholds[0].estimate);
  o.seed = 43;
  const auto f3 = stats::FitPsychometric(DataA(), {"obs"}, o);
  // A different seed has to move the bound. Otherwise the equalities above would also hold if the
  // seed were ignored.
  EXPECT_NE(f1.thresholds[0].bootLower, f3.thresholds[0].bootLower);
  // Stopped from the progress callback.
  o.progress = [](int done, int) { return done < 10; };
  // The callback returns false from the tenth draw on. The fit must then throw, so that a caller
  // cannot mistake a partial bootstrap for a finished one.
  EXPECT_THROW(stats::FitPsychometric(DataA(), {"obs"}, o), mafc::Error);
}

TEST(PsychometricFit, LapseTestUsesTheBoundaryMixture) {
  PsychometricOptions o;
  o.profileIntervals = false;
  const auto f0 = stats::FitPsychometric(DataA(), {"obs"}, o);
  o.estimateLapse = true;
  const auto f1 = stats::FitPsychometric(DataA(), {"obs"}, o);
  const auto t = stats::TestLapse(f0, f1, 1);
  // The formula below holds only for a positive statistic; at 0 the p-value is 1. A fatal
  // assertion stops the test before it compares the wrong case.
  ASSERT_GT(t.statistic, 0.0);
  // ½ P(χ²₁ ≥ G²) = ½ erfc(√(G²/2)).
  EXPECT_NEAR(t.pValue, 0.5 * std::erfc(std::sqrt(t.statistic / 2)), 1e-14);
}

TEST(PsychometricFit, SaysWhyDataCannotDetermineTheParameters) {
  PsychometricOptions o;
  // Each entry has one defect: a single distinct level, all correct or flat around chance (no
  // finite maximum), a stimulus of 0, more correct than trials, or a missing K. The string is the
  // part of the message that tells them apart.
  struct Case {
    std::vector<StimulusCounts> rows;
    const char* says;
  } cases[] = {
      {Rows({1.0, 1.0}, {30, 35}, 50, "mafc", 2), "one stimulus level"},
      {Rows({1.0, 2.0, 4.0}, {50, 50, 50}, 50, "mafc", 2), "did not converge"},
      {Rows({1.0, 2.0, 4.0}, {10, 11, 9}, 20, "mafc", 2), "did not converge"},
      {Rows({0.0, 2.0}, {10, 11}, 20, "mafc", 2), "above 0"},
      {Rows({1.0, 2.0}, {21, 11}, 20, "mafc", 2), "row 1"},
      {Rows({1.0, 2.0}, {10, 11}, 20, "mafc", std::nullopt), "needs K"},
  };
  for (const Case& c : cases) {
    try {
      stats::FitPsychometric(c.rows, {"obs"}, o);
      ADD_FAILURE() << "no error for " << c.says;
    } catch (const mafc::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // One level is enough for the linear form.
  o.form = stats::DPrimeForm::Linear;
  // This form leaves α as the only free parameter, since β is fixed, so the two rows at one
  // stimulus level determine it.
  EXPECT_NO_THROW(stats::FitPsychometric(Rows({1.0, 1.0}, {30, 35}, 50, "mafc", 2), {"obs"}, o));
}

TEST(PsychometricFit, ThresholdBeyondTheLapseCeilingIsANote) {
  PsychometricOptions o;
  o.estimateLapse = true;
  o.lapse = 0.0;
  o.thresholds = {PcCriterion(0.995, 2, true)};
  const auto f = stats::FitPsychometric(DataA(), {"obs"}, o);
  // With two alternatives the curve cannot rise above 1 − λ/2, so 0.995 is reached only if λ is
  // below 0.01. An unreachable threshold gives NaN and a note, and the rest of the fit stays
  // usable.
  EXPECT_TRUE(std::isnan(f.thresholds[0].estimate));
  ASSERT_FALSE(f.notes.empty());
  EXPECT_NE(f.notes.back().find("not reached"), std::string::npos);
}

}  // namespace

namespace link_reference {
struct Case {
  const char* task;
  std::int64_t k;
  double lapse, eta, mu, errorRate, muEta;
};
// The included rows are plain aggregate initialisers, so their columns must follow the field order
// of Case. A k of 0 marks a task without K and becomes std::nullopt in the test.
const Case kCases[] = {
#include "LinkReference.inc"
};
}  // namespace link_reference

TEST(PsychometricLink, InverseAndSlopeMatchMpmathFromChanceToDPrime20) {
  double worst = 0.0;
  for (const auto& c : link_reference::kCases) {
    const mafc::tasks::KOption k = c.k ? mafc::tasks::KOption(c.k) : std::nullopt;
    const stats::LinkValue v = stats::LinkInverse(FindTask(c.task), k, c.lapse, c.eta);
    const std::string what = std::string(c.task) + " eta " + std::to_string(c.eta) + " lapse " +
                             std::to_string(c.lapse);
    // The error rate has its own reference because 1 − μ loses its digits as μ nears 1. Only the
    // first pair names its type; the others are converted to it.
    for (auto [got, want] : {std::pair{v.mu, c.mu}, {v.errorRate, c.errorRate}, {v.muEta, c.muEta}}) {
      ExpectRelative(got, want, 1e-13, what);
      worst = std::fmax(worst, std::fabs(got - want) / std::fabs(want));
    }
    // Without lapses μ rounds to exactly 1 at large d', and a binomial GLM divides by μ(1 − μ), so
    // the mean handed to it must stay strictly below 1.
    EXPECT_LT(stats::GlmMean(v), 1.0);
    // The inverse gives η back from μ as a double holds it: to 1e-8 while
    // the task's own error rate, (1 − μ − λ(1 − p_g))/(1 − λ), is above 1e-6.
    const double qg = 1.0 - FindTask(c.task).GuessingRate(k);
    // The error rate is (1 − λ)·q + λ·qg, solved here for the task's own q. For 2-AFC with λ =
    // 0.02 and an error rate of 0.206, q = (0.206 − 0.01)/0.98 = 0.2.
    if ((c.errorRate - c.lapse * qg) / (1 - c.lapse) > 1e-6) {
      const double eta = stats::LinkFunction(FindTask(c.task), k, c.lapse, v.mu);
      EXPECT_NEAR(eta, c.eta, 1e-8 * (1 + std::fabs(c.eta))) << what;
    }
  }
  RecordProperty("worst_relative_error", std::to_string(worst));
}

TEST(PsychometricLink, StaysFiniteAtTheEnds) {
  const auto& m = Mafc();
  const stats::LinkValue low = stats::LinkInverse(m, 4, 0.0, -INFINITY);
  EXPECT_EQ(low.mu, 0.25);
  EXPECT_EQ(low.muEta, 0.0);
  const stats::LinkValue high = stats::LinkInverse(m, 2, 0.02, 1e300);
  // Only lapses are left at this end: 0.02 times the ½ chance of guessing wrong. The slope must be
  // exactly 0, not a NaN from infinity times zero.
  EXPECT_EQ(high.errorRate, 0.01);
  EXPECT_EQ(high.muEta, 0.0);
  // Starting values from proportions at or below chance and all correct.
  EXPECT_TRUE(std::isfinite(stats::LinkFunction(m, 4, 0.0, 0.2)));
  EXPECT_TRUE(std::isfinite(stats::LinkFunction(m, 4, 0.0, 1.0)));
  // With λ = 0.05 and two alternatives the ceiling is 1 − 0.025 = 0.975, so no d' produces 0.99,
  // yet a starting value must still be finite.
  EXPECT_TRUE(std::isfinite(stats::LinkFunction(m, 2, 0.05, 0.99)));
}

namespace {

// The request every surface passes: names through the choice tables, K 2 for
// a criterion task that takes K and leaves it out, and the options' checks
// made before any data are read.
TEST(PsychometricRequest, NamesDefaultsAndChecksInOnePlace) {
  stats::PsychometricRequest r;
  r.form = "linear";
  r.by = "group-task";
  r.separate = {"alpha", "lapse"};
  r.estimateLapse = true;
  r.thresholdDPrime = {1.5};
  r.thresholdPc = {0.8};
  r.thresholdTask = "mafc";
  r.testSeparate = {"beta"};
  const stats::PsychometricPlan plan = stats::PlanPsychometric(r);
  EXPECT_EQ(plan.options.form, stats::DPrimeForm::Linear);
  EXPECT_EQ(plan.options.unitKey, stats::UnitKey::GroupTask);
  EXPECT_TRUE(plan.options.separateAlpha && plan.options.separateLapse);
  EXPECT_FALSE(plan.options.separateBeta);
  ASSERT_EQ(plan.options.thresholds.size(), 2u);
  // The d' criteria come before the proportion-correct ones, so index 1 is the 0.8 threshold. The
  // request never set its K, which makes this the check of the default.
  EXPECT_EQ(plan.options.thresholds[1].k, mafc::tasks::KOption(2));
  EXPECT_EQ(plan.testSeparate, std::vector<FitParameter>{FitParameter::Beta});

  const auto fails = [](stats::PsychometricRequest bad, const std::string& says) {
    try {
      stats::PlanPsychometric(bad);
      ADD_FAILURE() << says;
    } catch (const mafc::Error& e) {
      EXPECT_NE(e.Message().find(says), std::string::npos) << e.Message();
    }
  };
  stats::PsychometricRequest bad;
  bad.scale = "log2";
  fails(bad, "Unknown stimulus scale \"log2\"");
  // Resetting to the defaults leaves one fault in each request. A leftover from the case before
  // could be reported first and hide the one under test.
  bad = {};
  bad.testSeparate = {"gamma"};
  fails(bad, "Unknown parameter \"gamma\"; the choices are alpha, beta and lapse.");
  bad = {};
  bad.level = 1.0;
  fails(bad, "confidence level 1");
  bad = {};
  bad.thresholdPc = {0.9};
  bad.thresholdTask = "triangel";
  fails(bad, "Unknown task");
  bad = {};
  bad.thresholdPc = {0.9};
  bad.thresholdK = 1;
  fails(bad, "K");
}

}  // namespace
