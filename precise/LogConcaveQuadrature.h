// Integrals ∫ f(x) dx and ∫ f(x) w(x) dx of a positive log-concave f over the
// real line, with a weight w linear in x (the slope), returned as logarithms
// so that values far below the smallest double keep their digits.
//
// The integrand supplies log f with its first two derivatives (At), f scaled
// by e^−peak at the quadrature nodes (Scaled) and the weight (Weight).  The
// mode of f is found by safeguarded Newton steps on (log f)'; on each side
// the end is where f has fallen e^−46 ≈ 1e−20 below its peak (Newton on
// log f from outside: concavity keeps every step outside).  Between mode and
// end, 20-point Gauss–Legendre panels walk outward, each two local widths
// σ = 1/√(−(log f)'') long, measured where the panel starts and, if the
// integrand narrows outward (the steep edge at large K), where it ends.  A
// panel also stops at the `kink`, where the noises' maximum makes the
// integrand bend sharply (the median of that maximum).  Since (log f)'' ≤ −1
// for every integrand here, f falls at least as fast as a unit Gaussian from
// its mode, which bounds every search.
//
// Accuracy: against mpmath at 45 digits the integrals are within 1e−14
// relative over K = 2 … 2^31 − 1 and d' = −20 … 40 (tests/precise).
#pragma once

#include <algorithm>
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
  double logWeightedIntegral;  // log ∫ f w (−inf if that integral is ≤ 0)
};

namespace quadrature {

// The integrand beyond e^−46 of its peak adds less than 1e−19 of the
// integral, with room for the linear weight.
inline constexpr double kDrop = 46.0;
// Panel length in local widths, and the Gauss–Legendre order: 2 and 20 keep
// the integrals within 1e−14 on the sharpest shapes met (large K near the
// noises' maximum); 2.5 widths already lose that at K = 10^8.
inline constexpr double kWidths = 2.0;
inline constexpr unsigned kOrder = 20;
// A panel starting e^−18 below the peak holds less than 1e−7 of the
// integral; a 10-point rule over four local widths keeps it to 1e−8 of
// itself (a Gaussian from 3σ to 6σ: 6e−12), and saves nodes.
inline constexpr double kFarDrop = 18.0;
inline constexpr double kFarWidths = 4.0;
inline constexpr unsigned kFarOrder = 10;

inline double LocalWidth(const LogLocal& p) {
  return 1.0 / std::sqrt(-std::min(p.curvature, -1.0));
}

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
    const bool done = std::fabs(next - x) <= 1e-3 * LocalWidth(p);
    x = next;
    p = f.At(x);
    if (done) break;
  }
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

// Gauss–Legendre sums over [a, b] of f e^−peak and of the same times w.
template <unsigned Order, class F>
void AddPanel(const F& f, double a, double b, double peak, double* sum,
              double* weightedSum) {
  using Rule = boost::math::quadrature::gauss<double, Order>;
  const auto& t = Rule::abscissa();
  const auto& wt = Rule::weights();
  // Boost stores the non-negative abscissae; for an even order none is 0.
  static_assert(Order % 2 == 0);
  const double half = 0.5 * (b - a);
  const double mid = 0.5 * (a + b);
  for (std::size_t i = 0; i < t.size(); ++i)
    for (double x : {mid - half * t[i], mid + half * t[i]}) {
      const double value = wt[i] * half * f.Scaled(x, peak);
      *sum += value;
      *weightedSum += value * f.Weight(x);
    }
}

}  // namespace quadrature

// ∫ f and ∫ f w as logarithms; the mode search starts at `start`.
template <class F>
LogIntegrals IntegrateLogConcave(const F& f, double start, double kink) {
  using namespace quadrature;
  LogLocal atMode;
  const double mode = FindMode(f, start, &atMode);
  const double peak = atMode.value;
  double sum = 0.0;
  double weightedSum = 0.0;
  for (int direction : {-1, 1}) {
    const double end = FindEnd(f, mode, atMode, direction);
    double x = mode;
    LogLocal atX = atMode;
    double width = LocalWidth(atMode);
    for (int panel = 0; panel < 64; ++panel) {
      // Far out, where a panel needs only 1e−8 of itself, twice as long.
      const bool far = peak - atX.value > kFarDrop;
      const double widths = far ? kFarWidths : kWidths;
      double next = x + direction * widths * width;
      // No sliver of a panel before the end.
      if (direction * (end - next) <= 0.5 * widths * width) next = end;
      if (direction * (kink - x) > 0 && direction * (next - kink) > 0) next = kink;
      LogLocal atNext = f.At(next);
      if (LocalWidth(atNext) < 0.5 * width) {
        // Narrowing outward: the panel takes the width of its far end.
        next = x + direction * widths * LocalWidth(atNext);
        if (direction * (end - next) < 0) next = end;
        atNext = f.At(next);
      }
      const double a = std::min(x, next), b = std::max(x, next);
      if (far)
        AddPanel<kFarOrder>(f, a, b, peak, &sum, &weightedSum);
      else
        AddPanel<kOrder>(f, a, b, peak, &sum, &weightedSum);
      if (next == end) break;
      x = next;
      atX = atNext;
      width = LocalWidth(atNext);
    }
  }
  return {peak + std::log(sum), peak + std::log(std::max(weightedSum, 0.0))};
}

}  // namespace mafc::precise
