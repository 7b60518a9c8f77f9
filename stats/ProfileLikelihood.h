// The pieces the designs with a response bias (yes–no, same–different, 2-AC)
// share: probits of observed proportions, logarithms of normal cell
// probabilities, the one-dimensional maximisation that profiles a nuisance
// parameter out of a log-likelihood, and the search for the bounds of a
// profile-likelihood interval.
//
// Every cell probability is handled in logarithms (precise::LogNormalTails),
// so a cell near 0 or 1 keeps its relative accuracy and a count of 0 or n
// puts an estimate at ±inf rather than at a rounded edge.  The maximiser
// brackets a unimodal function by doubling steps and refines the bracket by
// Brent's method to half the digits of the location, which leaves the
// maximum's value correct to the last digits (the error is quadratic in the
// location's).  The interval bounds are roots of the profile deviance
// D(θ) = 2[ℓ̂ − max_η ℓ(θ, η)] at the chi-squared quantile, by TOMS 748 to a
// few units in the last place.  A search that runs out of steps throws
// a NoConvergence error.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace mafc::stats {

// Φ⁻¹ of the proportion c/n, taken on the side where it is small so that a
// proportion near 1 keeps its digits: −inf at 0, inf at n.  n > 0.
double ProbitOfCounts(double c, double n);

// Φ⁻¹(p) for a probability given with its complement q = 1 − p.
double Probit(double p, double q);

// log Φ(x), log Q(x) = log Φ(−x) and log(Φ(u) − Φ(v)) for u ≥ v (−inf for
// u = v), each with the relative accuracy of the probability, also where it
// underflows a double.
double LogCdf(double x);
double LogSf(double x);
double LogCdfDifference(double u, double v);

// c·log p for a count c with log p given: 0 when c = 0 whatever p (so that a
// cell of probability 0 with no observations costs nothing).
inline double CountTimesLog(double c, double logP) { return c > 0.0 ? c * logP : 0.0; }

// c·log(c/n) summed over the cells of one multinomial (or binomial) of
// total n: its log-likelihood at the saturated fit.
double SaturatedLogLikelihood(std::initializer_list<double> counts);

struct Maximum {
  double at;
  double value;
};

// The maximum of f, unimodal on [lo, hi] (either may be infinite), searched
// from `start` in [lo, hi].  Steps double from `step` until f falls on both
// sides or the search reaches lo or hi, or |x| passes kFarParameter, where
// the supremum is taken as reached (every probability of the designs is
// within e^−10^6 of its limit there).
inline constexpr double kFarParameter = 1.0e6;
Maximum MaximiseUnimodal(const std::function<double(double)>& f, double start, double lo,
                         double hi, double step = 1.0);

struct ProfileBounds {
  double lower;
  double upper;
};

// {θ in [lo, hi] : deviance(θ) ≤ limit} for a deviance that is 0 at the
// estimate and rises on either side of it.  An infinite estimate gives an
// infinite bound on its side and a finite one on the other when the
// deviance gets there; an estimate that is NaN (the parameter is not
// identified by the counts) gives [lo, hi].  A bound is lo or hi when the
// deviance stays under the limit up to there, and ±inf beyond
// kFarParameter.
ProfileBounds ProfileInterval(const std::function<double(double)>& deviance, double estimate,
                              double limit, double lo, double hi);

// The chi-squared quantile with one degree of freedom at `level`.
double ChiSquaredLimit(double level);

}  // namespace mafc::stats
