// Adaptive Gauss–Kronrod (Boost, 31 points) for the tasks' integrals over a
// finite interval, with the error estimate checked: an integral whose
// estimate stays above kQuadratureAccepted of ∫|f| throws an OutOfRange error naming
// `what`.
//
// Boost halves an interval until |Kronrod − Gauss| is below kQuadrature-
// Tolerance of the integral.  That difference measures the 15-point Gauss
// sum; the 31-point Kronrod sum returned is far more accurate for the
// analytic integrands here (exact to rounding once the Gauss sum is within
// 1e−12, as the reference tables show).  Much smaller tolerances cannot be
// met on short intervals: the estimate has a floor of 2ε on the scale of
// [−1, 1], and Boost would halve to its depth limit.
#pragma once

#include <cmath>
#include <string>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "precise/Checks.h"
#include "precise/Precise.h"

namespace mafc::tasks {

inline constexpr double kQuadratureTolerance = 1e-12;
// A Gauss sum still off by more than this (relative to ∫|f|) leaves the
// Kronrod sum in doubt: the integral is reported as not converged.
inline constexpr double kQuadratureAccepted = 1e-9;
inline constexpr unsigned kQuadratureMaxDepth = 15;

struct Quadrature {
  double value;
  double error;  // the estimate of |value − ∫f|
  double l1;     // ∫|f|
};

// The integral and its evidence, without judging it (for an inner integral,
// whose error counts only against the outer one).  `maxDepth` is how often
// an interval may be halved (tests lower it to see an integral fail).
template <class F>
Quadrature IntegrateWithError(F f, double lo, double hi,
                              unsigned maxDepth = kQuadratureMaxDepth) {
  Quadrature q{0, 0, 0};
  q.value = boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
      f, lo, hi, maxDepth, kQuadratureTolerance, &q.error, &q.l1);
  // The estimate comes on the scale of [−1, 1].
  q.error *= 0.5 * (hi - lo);
  return q;
}

// Throws unless `error` is within kQuadratureAccepted of `scale`.
inline void CheckConverged(double error, double value, double scale, const char* what) {
  if (!(error <= kQuadratureAccepted * scale))
    throw Error(ErrorKind::NoConvergence,
                std::string("The integral of ") + what + " did not converge (error estimate " +
                    precise::ShortestText(error) + " against " + precise::ShortestText(value) + ").",
                "integral",
                {{"what", what}, {"estimate", precise::ShortestText(error)},
                 {"value", precise::ShortestText(value)}});
}

template <class F>
double Integrate(F f, double lo, double hi, const char* what,
                 unsigned maxDepth = kQuadratureMaxDepth) {
  const Quadrature q = IntegrateWithError(f, lo, hi, maxDepth);
  CheckConverged(q.error, q.value, q.l1, what);
  return q.value;
}

}  // namespace mafc::tasks
