// Integrals ∫ f(x) dx and ∫ f(x) w(x) dx of a positive log-concave f over the
// real line, returned as logarithms so that values far below the smallest
// double keep their digits.
//
// The integrand supplies log f with its first two derivatives (At) and, at
// the quadrature nodes, log f and log w (Node).  The mode of f is found by
// safeguarded Newton steps on (log f)', the points on either side where f has
// fallen e^−kLevel below its peak by Newton steps on log f (from outside,
// concavity keeps every step outside), and each side is integrated by
// Gauss–Legendre panels with the peak factored out.  Since (log f)'' ≤ −1 for
// every integrand here, f falls at least as fast as a unit Gaussian from its
// mode, which bounds the search for the ends.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <boost/math/quadrature/gauss.hpp>

namespace mafc::precise {

// log f and its first two derivatives at one point.
struct LogLocal {
  double value;
  double slope;
  double curvature;  // ≤ −1 for the integrands of this engine
};

struct LogIntegrals {
  double logIntegral;          // log ∫ f
  double logWeightedIntegral;  // log ∫ f w
};

namespace quadrature {

// The ends are where f is e^−46 ≈ 1e−20 of its peak: the integrand beyond
// them adds less than 1e−19 of the integral, and a weight w that grows like
// a power of x (the slope integrands) is still covered.
inline constexpr double kLevel = 46.0;
inline constexpr int kPanelsPerSide = 3;
inline constexpr unsigned kGaussOrder = 30;

// The mode: Newton on the decreasing (log f)', inside the bracket of the
// signs seen so far, bisecting when a step leaves it.  The mode only places
// the panels and the scale factor, so a step below 1/1000 of the local width
// ends the search.
template <class F>
double FindMode(const F& f, double start, LogLocal* atMode) {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  double x = start;
  LogLocal p = f.At(x);
  for (int i = 0; i < 200; ++i) {
    if (p.slope > 0) lo = x;
    else if (p.slope < 0) hi = x;
    else break;
    const double curvature = std::min(p.curvature, -1.0);
    double next = x - p.slope / curvature;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const double width = 1.0 / std::sqrt(-curvature);
    const bool done = std::fabs(next - x) <= 1e-3 * width;
    x = next;
    p = f.At(x);
    if (done) break;
  }
  *atMode = p;
  return x;
}

// The point on side `direction` (+1 right, −1 left) of the mode where
// log f = target.  The returned point is never inside: starting inside, the
// first Newton step jumps outside (the tangent lies above a concave
// function), and from outside every step stays outside.  (log f)'' ≤ −1
// puts the crossing within √(2·drop) of the mode.
template <class F>
double FindEnd(const F& f, double mode, const LogLocal& atMode, double drop,
               int direction) {
  const double target = atMode.value - drop;
  const double reach = std::sqrt(2.0 * drop);
  const double sigma = 1.0 / std::sqrt(-std::min(atMode.curvature, -1.0));
  double x = mode + direction * reach * sigma;
  const double bound = mode + direction * reach;
  for (int i = 0; i < 8; ++i) {
    const LogLocal p = f.At(x);
    const double g = p.value - target;
    double next = p.slope != 0 ? x - g / p.slope : bound;
    if (direction * (next - bound) > 0 || !std::isfinite(next)) next = bound;
    const double moved = std::fabs(next - x);
    x = next;
    // Outside and no longer moving much: the end is close enough; extra
    // room only costs accuracy nothing.
    if (g <= 0 && moved <= 0.02 * std::fabs(x - mode)) break;
  }
  return x;
}

// Gauss–Legendre sums over [a, b] of exp(log f − peak) and of the same times
// w, added to the running sums.
template <class F>
void AddPanel(const F& f, double a, double b, double peak, double* sum,
              double* weightedSum) {
  using Rule = boost::math::quadrature::gauss<double, kGaussOrder>;
  const auto& t = Rule::abscissa();
  const auto& wt = Rule::weights();
  const double half = 0.5 * (b - a);
  const double mid = 0.5 * (a + b);
  // Boost stores the non-negative abscissae; for an even order none is 0.
  static_assert(kGaussOrder % 2 == 0);
  for (std::size_t i = 0; i < t.size(); ++i) {
    for (double x : {mid - half * t[i], mid + half * t[i]}) {
      double logF, logW;
      f.Node(x, &logF, &logW);
      const double value = std::exp(logF - peak);
      *sum += wt[i] * half * value;
      *weightedSum += wt[i] * half * std::exp(logF - peak + logW);
    }
  }
}

}  // namespace quadrature

// ∫ f and ∫ f w as logarithms, starting the mode search at `start`.
template <class F>
LogIntegrals IntegrateLogConcave(const F& f, double start) {
  using namespace quadrature;
  LogLocal atMode;
  const double mode = FindMode(f, start, &atMode);
  const double peak = atMode.value;
  const double left = FindEnd(f, mode, atMode, kLevel, -1);
  const double right = FindEnd(f, mode, atMode, kLevel, +1);
  double sum = 0.0;
  double weightedSum = 0.0;
  for (int side = 0; side < 2; ++side) {
    const double from = side == 0 ? left : mode;
    const double to = side == 0 ? mode : right;
    const double step = (to - from) / kPanelsPerSide;
    for (int j = 0; j < kPanelsPerSide; ++j) {
      const double a = from + j * step;
      const double b = j + 1 == kPanelsPerSide ? to : from + (j + 1) * step;
      AddPanel(f, a, b, peak, &sum, &weightedSum);
    }
  }
  return {peak + std::log(sum), peak + std::log(weightedSum)};
}

}  // namespace mafc::precise
