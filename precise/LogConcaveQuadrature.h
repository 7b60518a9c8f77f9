// Integrals ∫ f(x) dx and ∫ f(x) w(x) dx of a positive log-concave f over the
// real line, with a weight w linear in x (the slope), returned as logarithms
// so that values far below the smallest double keep their digits.
//
// The integrand supplies log f with its first two derivatives (At), f scaled
// by e^−peak at the quadrature nodes (Scaled) and the weight (Weight).
//
// The rule is the trapezoidal rule on the whole line.  For a smooth integrand
// that dies out on both sides its error falls faster than any power of the
// step h (for a Gaussian of width s it is 2 exp(−2π²s²/h²)), so that a few
// nodes per width reach double precision where Gauss–Legendre panels need
// several times more.
//
//  1. The mode is found by safeguarded Newton steps on (log f)', and on each
//     side the end where f has fallen e^−40 ≈ 4e−18 below its peak.
//  2. The step is predicted from the local width s = 1/√(−(log f)'') where
//     the shape is sampled: at the mode, 30 % of the way to each end and at
//     the `bend`, where the noises' maximum makes the integrand turn sharply.
//     A region δ below the peak asks for h ≤ π√2 · s/√(41 − δ): there a
//     Gaussian of width s would be summed to e^−41 of the peak.
//  3. The sums are taken from twice that step and the step is halved, every
//     node reused, until the changes D of the last two halvings show the
//     error is gone: with ρ = D(last)/D(before) below 1/2, what remains after
//     the last sum is at most about D(last) ρ/(1 − ρ) if the convergence is
//     only geometric, and far less for a Gaussian-like shape.  Both integrals
//     must pass, within kTolerance.  An integral that has not passed after
//     kMaxHalvings halvings throws a NoConvergence error.
//
// Since (log f)'' ≤ −1 for every integrand here, f falls at least as fast as
// a unit Gaussian from its mode, which bounds every search.
//
// Accuracy: against mpmath at 45 digits the integrals are within 1e−14
// relative over K = 2 … 2^31 − 1 and d' = −20 … 40 (tests/precise).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <boost/math/constants/constants.hpp>

#include "precise/Precise.h"

namespace mafc::precise {

// log f and its first two derivatives at one point.
struct LogLocal {
  double value;
  double slope;
  double curvature;  // ≤ −1 for the integrands of this engine
};

struct LogIntegrals {
  double logIntegral;          // log ∫ f
  double logWeightedIntegral;  // log ∫ f w (−inf if that integral is ≤ 0)
};

namespace quadrature {

// The integrand beyond e^−40 of its peak adds less than 1e−17 of the
// integral, with room for the linear weight.
inline constexpr double kDrop = 40.0;
// The error estimate each integral must pass, relative.
inline constexpr double kTolerance = 1e-15;
// Two sums that agree to this, relative, have met at the rounding of the
// sums themselves (a few units in the last place).
inline constexpr double kAgreementAtRounding = 4e-16;
// A halving that still changes the sum by more than this is before the
// asymptotic regime, where the ratio of successive changes means nothing.
inline constexpr double kAsymptoticFrom = 1e-3;
// Beyond this many halvings an integral is given up with a NoConvergence error.
// The engine's evaluations accept after two to four halvings, with under 600
// nodes; reaching this would mean an integrand that is not smooth or not
// log-concave.
inline constexpr int kMaxHalvings = 12;
// Newton steps of the mode search; it takes under twenty.
inline constexpr int kMaxModeSteps = 200;
// A mode step below this fraction of the local width ends the search.
inline constexpr double kModeStepOfWidth = 1e-3;

inline double LocalWidth(const LogLocal& p) {
  return 1.0 / std::sqrt(-std::min(p.curvature, -1.0));
}

// The mode: Newton on the decreasing (log f)', inside the bracket of the
// signs seen so far, bisecting when a step leaves it.  The mode only anchors
// the grid and the scale factor, so a step below 1/1000 of the local width
// ends the search.
template <class F>
double FindMode(const F& f, double start, LogLocal* atMode) {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  double x = start;
  LogLocal p = f.At(x);
  for (int i = 0; i < kMaxModeSteps; ++i) {
    if (p.slope > 0) lo = x;
    else if (p.slope < 0) hi = x;
    else break;
    const double step = -p.slope / std::min(p.curvature, -1.0);
    // A step this short is taken as it is: it may round to nothing, and
    // x + step then equals the bracket's end.
    if (std::fabs(step) <= kModeStepOfWidth * LocalWidth(p)) {
      x += step;
      *atMode = f.At(x);
      return x;
    }
    double next = x + step;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    x = next;
    p = f.At(x);
  }
  if (p.slope != 0)
    throw Error(ErrorKind::NoConvergence, "the search for the integrand's mode did not converge in " +
                    std::to_string(kMaxModeSteps) + " steps.",
                "mode_search_steps", {{"steps", std::to_string(kMaxModeSteps)}});
  *atMode = p;
  return x;
}

// The point on side `direction` (+1 right, −1 left) where log f has fallen
// kDrop below the mode, never inside: starting inside, the first Newton step
// jumps outside (the tangent lies above a concave function), and from
// outside every step stays outside.  (log f)'' ≤ −1 puts it within √(2·kDrop)
// of the mode.
template <class F>
double FindEnd(const F& f, double mode, const LogLocal& atMode, int direction) {
  const double target = atMode.value - kDrop;
  const double reach = std::sqrt(2.0 * kDrop);
  const double bound = mode + direction * reach;
  double x = mode + direction * reach * LocalWidth(atMode);
  for (int i = 0; i < 8; ++i) {
    const LogLocal p = f.At(x);
    const double g = p.value - target;
    double next = p.slope != 0 ? x - g / p.slope : bound;
    if (direction * (next - bound) > 0 || !std::isfinite(next)) next = bound;
    const double moved = std::fabs(next - x);
    x = next;
    // Outside and hardly moving: close enough (extra room costs no accuracy).
    if (g <= 0 && moved <= 0.02 * std::fabs(x - mode)) break;
  }
  return x;
}

// The step a region of the integrand asks for (see above); +inf where it is
// too far below the peak to matter.
inline double StepFor(const LogLocal& p, double peak) {
  constexpr double kPiSqrt2 =
      boost::math::constants::pi<double>() * boost::math::constants::root_two<double>();
  const double depth = peak - p.value;
  if (!(depth < kDrop + 1.0)) return std::numeric_limits<double>::infinity();
  return kPiSqrt2 * LocalWidth(p) / std::sqrt(kDrop + 1.0 - depth);
}

// Whether a sequence of trapezoid sums has converged: `change` is the
// relative change of the last halving, `before` that of the one before.
inline bool Converged(double change, double before) {
  if (!(before <= kAsymptoticFrom)) return false;
  if (change <= kAgreementAtRounding) return true;
  const double ratio = change / before;
  return ratio < 0.5 && change * ratio / (1.0 - ratio) <= kTolerance;
}

}  // namespace quadrature

// ∫ f and ∫ f w as logarithms; the mode search starts at `start`, and `bend`
// is where the integrand may turn sharply (the noises' median).  Throws
// a NoConvergence error when the sums have not settled after `maxHalvings`
// halvings (a parameter so that tests can reach that path).
template <class F>
LogIntegrals IntegrateLogConcave(const F& f, double start, double bend,
                                 int maxHalvings = quadrature::kMaxHalvings) {
  using namespace quadrature;
  LogLocal atMode;
  const double mode = FindMode(f, start, &atMode);
  const double peak = atMode.value;
  const double left = FindEnd(f, mode, atMode, -1);
  const double right = FindEnd(f, mode, atMode, 1);

  double step = StepFor(atMode, peak);
  for (double end : {left, right})
    step = std::min(step, StepFor(f.At(mode + 0.3 * (end - mode)), peak));
  if (bend > left && bend < right) step = std::min(step, StepFor(f.At(bend), peak));
  step *= 2.0;

  // Adds f e^−peak and the same times w over the nodes mode + offset + j·h
  // inside [left, right].
  double sum = 0.0, weightedSum = 0.0;
  const auto addNodes = [&](double h, double offset, double* s, double* ws) {
    const double first = std::ceil((left - mode - offset) / h);
    const double last = std::floor((right - mode - offset) / h);
    for (double j = first; j <= last; ++j) {
      const double x = mode + offset + j * h;
      const double value = f.Scaled(x, peak);
      *s += value;
      *ws += value * f.Weight(x);
    }
  };
  addNodes(step, 0.0, &sum, &weightedSum);
  double integral = sum * step, weighted = weightedSum * step;
  double change = 1.0, weightedChange = 1.0;
  bool converged = false;
  for (int halving = 0; halving < maxHalvings && !converged; ++halving) {
    // The midpoints halve the step.
    double midSum = 0.0, midWeightedSum = 0.0;
    addNodes(step, 0.5 * step, &midSum, &midWeightedSum);
    sum += midSum;
    weightedSum += midWeightedSum;
    step *= 0.5;
    const double nextIntegral = sum * step, nextWeighted = weightedSum * step;
    const double nextChange = std::fabs(nextIntegral - integral) / nextIntegral;
    const double nextWeightedChange =
        std::fabs(nextWeighted - weighted) / std::fabs(nextWeighted);
    integral = nextIntegral;
    weighted = nextWeighted;
    converged = Converged(nextChange, change) && Converged(nextWeightedChange, weightedChange);
    change = nextChange;
    weightedChange = nextWeightedChange;
  }
  if (!converged)
    throw Error(ErrorKind::NoConvergence, "the quadrature did not converge in " + std::to_string(maxHalvings) +
                    " halvings of its step.",
                "quadrature_halvings", {{"halvings", std::to_string(maxHalvings)}});
  return {peak + std::log(integral), peak + std::log(std::max(weighted, 0.0))};
}

}  // namespace mafc::precise
