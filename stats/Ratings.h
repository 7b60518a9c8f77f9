// The ratings design: a 2 × J table of counts of sureness categories, one row
// for the presentations of A and one for those of not-A, the categories
// ordered from the surest "not A" (category 1) to the surest "A" (J).
//
// The model is the Gaussian one with J − 1 ordered thresholds θ_1 < … <
// θ_{J−1} on the observer's decision axis: not-A ~ N(0, 1), A ~ N(μ, σ²),
// and a rating of category j when the observation falls in (θ_{j−1}, θ_j]
// (θ_0 = −inf, θ_J = inf).  So
//
//   P(j | not-A) = Φ(θ_j) − Φ(θ_{j−1}),
//   P(j | A)     = Φ((θ_j − μ)/σ) − Φ((θ_{j−1} − μ)/σ),
//
// a cumulative-probit model.  The equal-variance model has σ = 1 and d' = μ;
// the unequal-variance model frees σ.  Its z-ROC, z(H) = (μ + z(F))/σ, has
// slope s = 1/σ, and its sensitivity is reported as
//
//   d_a = μ·√(2/(1 + σ²)),
//
// the distance between the means in units of the root-mean-square standard
// deviation (d_a = d' when σ = 1).  The area under the fitted ROC is
// AUC = Φ(d_a/√2) in either model.
//
// Both models are fitted by maximum likelihood (Newton's method with the
// exact gradient, the Hessian by central differences of it, step halving to
// keep the thresholds ordered and the likelihood rising) to a few units in
// the last place.  Standard errors come from the inverse observed
// information; d_a's and the slope's by the delta method.  d_a's interval
// is the profile-likelihood one: the d_a where 2(ℓ̂ − ℓ_p(d_a)) reaches the
// χ²₁ quantile, ℓ_p(d_a) the maximum over the thresholds (and σ, with
// μ = d_a·√((1 + σ²)/2)) at d_a held; its bounds are NaN when a profile has
// no maximum.  The AUC interval is Φ(bound/√2) at d_a's bounds (Φ(·/√2) is
// monotone, so it is the AUC's own profile interval).  The two models are compared by the likelihood-ratio
// statistic 2(ℓ_unequal − ℓ_equal) on one degree of freedom.
//
// The ROC points are the cumulative proportions from the surest "A" down:
// for k = 1 … J − 1, F_k = P(rating > k | not-A) and H_k = P(rating > k | A).
//
// Edges: a category neither row used is merged away (its two thresholds are
// equal, at the boundary of the parameter space, where the likelihood is
// largest).  When the rows do not overlap in two or more categories (every
// not-A rating at or below every A rating, or the reverse), the likelihood
// grows without bound as μ → ±inf: d' and d_a are ±inf, the AUC 1 or 0, the
// thresholds and standard errors NaN.  With two categories used the
// unequal-variance model is not identified (three parameters, two
// proportions): its values are NaN and `unequalNote` says why; the same
// when its likelihood has no finite maximum (σ → 0 or inf).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <mafc/errors/Choice.h>

namespace mafc::stats {

struct RatingsTable {
  std::vector<std::int64_t> signal;  // A presentations, by category 1 … J
  std::vector<std::int64_t> noise;   // not-A presentations, by category
};

struct RatingsOptions {
  double level = 0.95;
};

// ROC point k (k = 1 … J − 1): "A" taken as a rating above category k.
struct RocPoint {
  std::int64_t boundary;  // k
  double falseAlarmRate;
  double hitRate;
};

// θ_k, the threshold between categories k and k + 1, with its standard error.
struct RatingsThreshold {
  std::int64_t boundary;  // k
  double estimate, se;
};

struct RatingsModelFit {
  double mu, muSe;        // the mean of A (d' in the equal-variance model)
  double sigma, sigmaSe;  // the standard deviation of A (1 in the equal-variance model)
  double da, daSe, daLower, daUpper;  // d_a and its profile-likelihood interval
  double slope, slopeSe;  // 1/σ
  double auc, aucLower, aucUpper;
  std::vector<RatingsThreshold> thresholds;  // θ_1 … θ_{J−1}
  double logLikelihood;
};

struct RatingsEstimate {
  RatingsTable table;
  double level;
  std::vector<RocPoint> points;  // J − 1 points, from the surest "A" category down
  RatingsModelFit equal;
  RatingsModelFit unequal;
  std::string unequalNote;  // empty when the unequal-variance model was fitted
  double slopeStatistic;    // 2(ℓ_unequal − ℓ_equal)
  double slopePValue;       // P(χ²₁ ≥ statistic): the test of equal variances
};

// Which fits a surface shows: both, or the one named ("ratings model":
// "both", "equal", "unequal").
enum class RatingsModel { Both, Equal, Unequal };
const Choice<RatingsModel>& RatingsModelChoice();

RatingsEstimate EstimateRatings(const RatingsTable& table, const RatingsOptions& options = {});

// The fitted ROC at a false-alarm rate: H = Φ((μ + z(F))/σ).
double FittedHitRate(const RatingsModelFit& fit, double falseAlarmRate);

}  // namespace mafc::stats
