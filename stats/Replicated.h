// Replicated forced-choice tests: several assessors, each tested several
// times on one task, analysed with the beta-binomial or the chance-corrected
// beta-binomial of stats/BetaBinomial.h, in the mean μ and over-dispersion γ
// (μ is the mean Pc in the beta-binomial, the mean Pd in the chance-corrected
// model; γ = 0 is the binomial on the pooled answers, γ = 1 assessors who
// always or never discriminate).
//
// The fit is the maximum of the likelihood on the closed square 0 ≤ μ, γ ≤ 1:
// the interior maximum (a grid locates its basin, Newton's method with the
// exact gradient and Hessian polishes it to a few units in the last place)
// is compared with the maximum on each edge, each found exactly: γ = 0 (the
// pooled proportion), γ = 1 (a concave one-dimensional problem), μ = 0 and
// μ = 1.  At μ = 0 or 1 γ has no effect and is reported as 0.  A Newton
// iteration that does not settle throws a NoConvergence error.
//
// Intervals are profile-likelihood intervals for μ, {μ : 2[ℓ̂ − max_γ ℓ(μ, γ)]
// ≤ χ²₁ quantile at the level}, with a bound at 0 or 1 where the profile
// stays above the cutoff there; they map to Pc, Pd and d' through the task,
// which is increasing, so they hold on every scale.  Standard errors come
// from the observed information (the inverse Hessian) where μ̂ is interior:
// the full 2 × 2 one when γ̂ is interior too, the binomial one along γ = 0
// when γ̂ = 0; γ's own only when γ̂ is interior.
//
// Tests:
// - over-dispersion, H0 γ = 0: G² = 2[ℓ̂ − ℓ̂(γ = 0)], on the boundary of the
//   parameter space, so its null distribution is the 50:50 mixture of χ²₀
//   and χ²₁ (p = P(χ²₁ ≥ G²)/2, and 1 at G² = 0);
// - against guessing (difference, d'0 = 0): under the null nobody
//   discriminates, so every answer is a guess and the pooled count is
//   exactly Binomial(N, p_g) whatever the model; the p-value is that exact
//   tail (over-dispersion matters only for the power);
// - against d'0 > 0 or Pd0 > 0, difference or similarity: the null μ0 (Pc0
//   or Pd0) leaves room for assessors to differ, so γ is a nuisance
//   parameter profiled out, and the statistic is the signed root
//   r = sign(μ̂ − μ0) √(2[ℓ̂ − max_γ ℓ(μ0, γ)]) referred to the normal.
//
// Bad counts raise the BadInput sentences of `mafc estimate`
// (stats/Checks.h); no assessors at all is a BadInput error too.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <mafc/errors/Choice.h>
#include <mafc/stats/BetaBinomial.h>
#include <mafc/stats/Hypothesis.h>

namespace mafc::stats {

enum class ReplicatedModel { BetaBinomial, ChanceCorrected };  // --model
// Their names on every surface (errors/Choice.h), the choice "replicated
// model": "chance-corrected", "beta-binomial".
const Choice<ReplicatedModel>& ReplicatedModelChoice();

// An assessor's trials stop here: the likelihood's products run over the
// trials of the largest count, and are held per trial.
inline constexpr std::int64_t kMaxAssessorTrials = 100'000;

struct ReplicatedOptions {
  ReplicatedModel model = ReplicatedModel::ChanceCorrected;
  double level = 0.95;
  TestOptions test{};  // the statistic is fixed by the test (see above)
  // γ held at 0: the binomial model on the pooled answers.
  bool noOverdispersion = false;
};

// The fit alone: μ̂, γ̂ and ℓ̂.
struct ReplicatedFit {
  double mu;
  double gamma;
  double logLikelihood;
};

struct ReplicatedEstimate {
  std::int64_t k;  // 0 for a task without K
  std::int64_t assessors;
  std::int64_t correct;  // pooled
  std::int64_t trials;   // pooled
  double mu;
  double seMu;
  double muLower;
  double muUpper;
  double gamma;
  double seGamma;
  double logLikelihood;
  double pc;  // mean Pc
  double sePc;
  double pcLower;
  double pcUpper;
  double pd;  // Pd of the mean Pc, at least 0
  double sePd;
  double pdLower;
  double pdUpper;
  double dprime;  // d' of the mean Pc
  double seDprime;
  double dprimeLower;
  double dprimeUpper;
  double overdispersionG2;  // NaN when γ is held at 0
  double overdispersionP;
  double pChance;        // P(X ≥ C | N, p_g) on the pooled counts
  double testStatistic;  // r; NaN for the exact test against guessing
  double pValue;
};

// One assessor's own proportion correct with its exact (Clopper-Pearson)
// interval at a level: the points of the panel's figure.
struct AssessorProportion {
  std::int64_t correct;
  std::int64_t trials;
  double pc;
  double pcLower;
  double pcUpper;
};
AssessorProportion ProportionOfAssessor(const AssessorCounts& assessor, double level);

ReplicatedEstimate EstimateReplicated(const Task& task, KOption k,
                                      std::span<const AssessorCounts> assessors,
                                      const ReplicatedOptions& options = {});

// The building blocks, for the power's simulation and the tests.
// a BadInput error for bad counts or an empty list.
void CheckAssessors(std::span<const AssessorCounts> assessors);
BetaBinomialLikelihood ReplicatedLikelihood(const Task& task, KOption k, ReplicatedModel model,
                                            std::span<const AssessorCounts> assessors);
ReplicatedFit FitReplicated(const BetaBinomialLikelihood& likelihood);
// max over γ of ℓ(μ, γ), with the γ it is reached at.
ReplicatedFit ProfileAt(const BetaBinomialLikelihood& likelihood, double mu);

// The profile-likelihood interval for μ at `level` around `fit` (γ
// profiled out, or held at 0).
struct MeanInterval {
  double lower;
  double upper;
};
MeanInterval ProfileInterval(const BetaBinomialLikelihood& likelihood, const ReplicatedFit& fit,
                             double level, bool noOverdispersion = false);

// μ0 of the null on the model's scale (Pc0 or Pd0).
double NullMean(const Task& task, KOption k, ReplicatedModel model, const NullValue& null);

}  // namespace mafc::stats
