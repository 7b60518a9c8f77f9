#include "stats/ProfileLikelihood.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "precise/NormalTails.h"
#include "precise/Precise.h"
#include "stats/Binomial.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRoot2 = 1.4142135623730950488;
constexpr std::uintmax_t kMaxSteps = 200;

// log(1 − e^t) for t ≤ 0: log(−expm1(t)) near 0, where 1 − e^t is small and
// log1p(−e^t) would lose it, log1p(−e^t) further out.
double Log1mExp(double t) {
  return t > -0.6931471805599453 ? std::log(-std::expm1(t)) : std::log1p(-std::exp(t));
}

}  // namespace

double Probit(double p, double q) {
  if (p <= 0.0) return -kInf;
  if (q <= 0.0) return kInf;
  // Φ⁻¹(p) = −√2 erfc⁻¹(2p), inverted on the smaller of p and q.
  if (p <= q) return -kRoot2 * boost::math::erfc_inv(2.0 * p, BoostPolicy());
  return kRoot2 * boost::math::erfc_inv(2.0 * q, BoostPolicy());
}

double ProbitOfCounts(double c, double n) { return Probit(c / n, (n - c) / n); }

double LogCdf(double x) { return precise::LogNormalCdf(x); }

double LogSf(double x) { return precise::LogNormalCdf(-x); }

double LogCdfDifference(double u, double v) {
  if (!(u > v)) return -kInf;
  if (v >= 0.0) {
    // Both above 0: Q(v) − Q(u), the upper tails small.
    const double a = LogSf(v);
    return a + Log1mExp(LogSf(u) - a);
  }
  if (u <= 0.0) {
    const double a = LogCdf(u);
    return a + Log1mExp(LogCdf(v) - a);
  }
  // v < 0 < u: the two halves Φ(u) − ½ and ½ − Φ(v), both positive.
  constexpr double kHalfRoot2 = 0.70710678118654752440;
  return std::log(0.5 * std::erf(u * kHalfRoot2) + 0.5 * std::erf(-v * kHalfRoot2));
}

double SaturatedLogLikelihood(std::initializer_list<double> counts) {
  double n = 0.0;
  for (const double c : counts) n += c;
  double total = 0.0;
  for (const double c : counts)
    if (c > 0.0) total += c * std::log(c / n);
  return total;
}

Maximum MaximiseUnimodal(const std::function<double(double)>& f, double start, double lo,
                         double hi, double step) {
  const double f0 = f(start);
  double left = std::max(lo, start - step), right = std::min(hi, start + step);
  const double fRight = right > start ? f(right) : -kInf;
  double direction = 0.0;
  double fNear = f0;
  double near = start;
  if (fRight > f0) {
    direction = 1.0;
  } else {
    const double fLeft = left < start ? f(left) : -kInf;
    if (fLeft > f0) direction = -1.0;
    // Neither neighbour is higher: the maximum is within a step of start,
    // or at start when it is an edge.
    if (direction == 0.0 && fRight == -kInf && left == start) return {start, f0};
    if (direction == 0.0 && fLeft == -kInf && right == start) return {start, f0};
  }
  if (direction != 0.0) {
    // Walk uphill with doubling steps until f falls, keeping the point
    // before the last as the bracket's far side.
    double previous = start;
    near = direction > 0 ? right : left;
    fNear = direction > 0 ? fRight : f(left);
    for (double s = 2.0 * step;; s *= 2.0) {
      const double edge = direction > 0 ? hi : lo;
      double next = near + direction * s;
      if (direction > 0 ? next >= edge : next <= edge) next = edge;
      if (!std::isfinite(next) || std::fabs(next) > kFarParameter) {
        const double far = direction * 2.0 * kFarParameter;
        return {direction * kInf, f(far)};
      }
      const double fNext = f(next);
      if (fNext <= fNear) {
        left = std::min(previous, next);
        right = std::max(previous, next);
        break;
      }
      if (next == edge) return {next, fNext};
      previous = near;
      near = next;
      fNear = fNext;
    }
  }
  std::uintmax_t iterations = kMaxSteps;
  const auto found = boost::math::tools::brent_find_minima(
      [&](double x) {
        // A cell of probability 0 with counts in it makes f −inf; Brent's
        // parabolas need finite values.
        return std::fmin(-f(x), std::numeric_limits<double>::max());
      },
      left, right, std::numeric_limits<double>::digits / 2,
      iterations);
  if (iterations >= kMaxSteps)
    throw Error(ErrorKind::NoConvergence, "A profile likelihood's maximisation did not converge in " +
                                    std::to_string(kMaxSteps) + " iterations.",
                "profile_maximum", {{"iterations", std::to_string(kMaxSteps)}});
  Maximum best{found.first, -found.second};
  // Brent stops half the digits short of the location; at an edge of the
  // range, where f is not flat, that would cost digits of the value.
  if (fNear > best.value) best = {near, fNear};
  if (f0 > best.value) best = {start, f0};
  for (const double edge : {lo, hi}) {
    if (std::isfinite(edge) && std::fabs(best.at - edge) < 1e-6 * std::max(1.0, std::fabs(edge))) {
      const double fEdge = f(edge);
      if (fEdge >= best.value) best = {edge, fEdge};
    }
  }
  return best;
}

ProfileBounds ProfileInterval(const std::function<double(double)>& deviance, double estimate,
                              double limit, double lo, double hi) {
  if (std::isnan(estimate)) return {lo, hi};
  const auto bound = [&](double direction) {
    const double edge = direction > 0 ? hi : lo;
    if (estimate == edge) return edge;
    double inside = estimate;
    if (!std::isfinite(estimate)) {
      // The deviance falls to 0 towards the infinite estimate: find a finite
      // point under the limit on the way.
      const double towards = estimate > 0 ? 1.0 : -1.0;
      inside = std::isfinite(-towards > 0 ? hi : lo) ? (-towards > 0 ? hi : lo) : 0.0;
      for (double s = 1.0;; s *= 2.0) {
        const double x = inside + towards * s;
        if (std::fabs(x) > kFarParameter)
          throw Error(ErrorKind::NoConvergence, 
              "A profile likelihood's interval found no parameter value inside it.",
              "profile_empty");
        if (deviance(x) < limit) {
          inside = x;
          break;
        }
      }
    }
    double near = inside;
    for (double s = 1.0;; s *= 2.0) {
      double far = inside + direction * s;
      if (direction > 0 ? far >= edge : far <= edge) far = edge;
      if (std::fabs(far) > kFarParameter) return direction * kInf;
      const double d = deviance(far);
      if (d > limit) {
        std::uintmax_t iterations = kMaxSteps;
        const auto tolerance = [](double x, double y) {
          return std::fabs(x - y) <= 4 * std::numeric_limits<double>::epsilon() *
                                         std::fmax(1.0, std::fmin(std::fabs(x), std::fabs(y)));
        };
        const auto root = boost::math::tools::toms748_solve(
            [&](double x) { return std::fmin(deviance(x), 1e300) - limit; }, std::min(near, far),
            std::max(near, far), tolerance, iterations, BoostPolicy());
        if (iterations >= kMaxSteps)
          throw Error(ErrorKind::NoConvergence,
                      std::string("A profile-likelihood ") + (direction < 0 ? "lower" : "upper") +
                          " bound did not converge in " + std::to_string(kMaxSteps) + " iterations.",
                      "profile_side_bound",
                      {{"side", direction < 0 ? "lower" : "upper"}, {"iterations", std::to_string(kMaxSteps)}});
        return 0.5 * (root.first + root.second);
      }
      if (far == edge) return edge;
      near = far;
    }
  };
  return {bound(-1.0), bound(1.0)};
}

double ChiSquaredLimit(double level) {
  const boost::math::chi_squared_distribution<double, BoostPolicy> chiSquared(1.0);
  return quantile(complement(chiSquared, 1.0 - level));
}

}  // namespace mafc::stats
