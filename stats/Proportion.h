// Inference on a binomial proportion from C successes in N trials: the exact
// (Clopper–Pearson) and likelihood-ratio intervals, and the exact one-sided
// p-value of the test against guessing.  The numbers come from Boost.Math's
// incomplete beta functions (Clopper–Pearson bounds and binomial tails, full
// double relative accuracy) and chi-squared quantile; the likelihood-ratio
// bounds are roots found to a few units in the last place.
#pragma once

#include <cstdint>

namespace mafc::stats {

// A two-sided interval for the success probability.  Each bound also comes
// as its complement 1 − bound, computed directly rather than by subtraction,
// so that a bound near 1 keeps its digits when it is turned into d' through
// the error rate.
struct ProportionInterval {
  double lower;
  double upper;
  double lowerErrorRate;  // 1 − lower
  double upperErrorRate;  // 1 − upper
};

// Clopper–Pearson: each tail holds at most (1 − level)/2.  C = 0 gives a lower
// bound of 0, C = N an upper bound of 1.  Throws a BadInput error for bad counts or
// a level outside (0, 1).
ProportionInterval ExactInterval(std::int64_t correct, std::int64_t trials,
                                 double level);

// {p : 2[ℓ(p̂) − ℓ(p)] ≤ χ²₁ quantile at level}, ℓ the binomial
// log-likelihood.  Same bounds at C = 0 and C = N as the exact interval.
// Each bound is a root search of at most `maxIterations` TOMS 748 steps (it
// takes under twenty); one that runs out throws a NoConvergence error.
inline constexpr std::uintmax_t kMaxRootIterations = 200;
ProportionInterval LikelihoodRatioInterval(std::int64_t correct,
                                           std::int64_t trials, double level,
                                           std::uintmax_t maxIterations = kMaxRootIterations);

// Wilson's score interval {p : (p̂ − p)² ≤ z² p(1 − p)/N}, z the normal
// quantile at (1 + level)/2: the upper bound from the quadratic's larger
// root, the lower one as p̂²/((1 + z²/N)·upper) (the product of the roots),
// so that neither is a difference of near-equal numbers; each complement is
// the bound of the failures' interval.  C = 0 gives a lower bound of 0, C =
// N an upper bound of 1.
ProportionInterval ScoreInterval(std::int64_t correct, std::int64_t trials,
                                 double level);

// Wald's p̂ ± z √(p̂(1 − p̂)/N), cut to [0, 1].  At C = 0 and C = N it has no
// width (its known failure there: the estimated variance is 0).
ProportionInterval WaldInterval(std::int64_t correct, std::int64_t trials,
                                double level);

// P(X ≥ C | N, 1/K): the exact one-sided p-value of the test that the
// listener is guessing.
double ChancePValue(std::int64_t k, std::int64_t correct, std::int64_t trials);

}  // namespace mafc::stats
