#include "stats/Proportion.h"

#include <cmath>
#include <limits>
#include <string>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/log1p.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "precise/Precise.h"
#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"

namespace mafc::stats {
namespace {

// log(1 + e^x) without overflow for large x or loss for very negative x.
double Softplus(double x) {
  return x > 30.0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
}

// The likelihood-ratio bounds are solved for in the log-odds u = ln(p/(1−p)):
// both p and 1 − p follow from u with full relative accuracy, so a bound near
// 0 and one near 1 are found equally well.
struct LogOdds {
  static double P(double u) { return u < 0 ? std::exp(u) / (1 + std::exp(u)) : 1 / (1 + std::exp(-u)); }
  static double Q(double u) { return P(-u); }
  static double LogP(double u) { return -Softplus(-u); }
  static double LogQ(double u) { return -Softplus(u); }
};

// The deviance 2[ℓ(p̂) − ℓ(p)] of Binomial(N, p) at C successes, in terms of
// the log-odds of p.  A count of zero contributes nothing (0 · log 0 = 0).
// Near p̂ the two logarithms cancel: there, with x = p/p̂ − 1 and
// y = (1 − p)/(1 − p̂) − 1, C·x + (N − C)·y = 0, so
//   deviance = −2[C·(log(1 + x) − x) + (N − C)·(log(1 + y) − y)],
// a sum of two positive terms each with its relative accuracy: the small
// deviances of a low confidence level (1e−5 and below) keep their digits.
class Deviance {
 public:
  Deviance(std::int64_t correct, std::int64_t trials)
      : c_(static_cast<double>(correct)),
        f_(static_cast<double>(trials - correct)),
        pHat_(c_ / static_cast<double>(trials)),
        qHat_(f_ / static_cast<double>(trials)),
        logPHat_(correct > 0 ? std::log(pHat_) : 0.0),
        logQHat_(correct < trials ? std::log(qHat_) : 0.0) {}

  double operator()(double u) const {
    if (c_ > 0 && f_ > 0) {
      const double x = LogOdds::P(u) / pHat_ - 1, y = LogOdds::Q(u) / qHat_ - 1;
      if (std::fabs(x) < 0.5 && std::fabs(y) < 0.5) {
        return -2.0 * (c_ * boost::math::log1pmx(x, BoostPolicy()) +
                       f_ * boost::math::log1pmx(y, BoostPolicy()));
      }
    }
    double d = 0.0;
    if (c_ > 0) d += c_ * (logPHat_ - LogOdds::LogP(u));
    if (f_ > 0) d += f_ * (logQHat_ - LogOdds::LogQ(u));
    return 2.0 * d;
  }

 private:
  double c_, f_, pHat_, qHat_, logPHat_, logQHat_;
};

// The root of deviance(u) = limit between `inside` (deviance below the limit,
// the maximum-likelihood point) and the first point `direction` steps out
// where it is above.  Stopping: the two ends of the bracket agree to a few
// units in the last place of u, or of 1 where u is near 0 (there an absolute
// step of 2^-51 is already a relative step of about 10^-15 in p and 1 − p).
double DevianceRoot(const Deviance& deviance, double limit, double inside, double direction,
                    std::uintmax_t maxIterations) {
  auto f = [&](double u) { return deviance(u) - limit; };
  // A limit below what the deviance resolves at its minimum (a level so
  // small that the quantile underflows): the bound is the estimate itself.
  if (!(f(inside) < 0.0)) return inside;
  double near = inside;
  double step = 1.0;
  double far = inside + direction * step;
  while (f(far) < 0.0) {
    near = far;
    step *= 2.0;
    far = inside + direction * step;
  }
  double a = std::fmin(near, far);
  double b = std::fmax(near, far);
  auto tolerance = [](double x, double y) {
    return std::fabs(x - y) <= 4 * std::numeric_limits<double>::epsilon() *
                                    std::fmax(1.0, std::fmin(std::fabs(x), std::fabs(y)));
  };
  std::uintmax_t iterations = maxIterations;
  const auto root = boost::math::tools::toms748_solve(f, a, b, tolerance, iterations, BoostPolicy());
  // The count comes back as the steps taken: all of them means the bracket
  // was still wider than the tolerance.
  if (iterations >= maxIterations) {
    const char* side = direction < 0 ? "lower" : "upper";
    throw Error(ErrorKind::NoConvergence,
                std::string("The likelihood-ratio ") + side + " bound did not converge in " +
                    std::to_string(maxIterations) + " iterations.",
                "lr_bound", {{"side", side}, {"iterations", std::to_string(maxIterations)}});
  }
  return (root.first + root.second) / 2;
}

}  // namespace

ProportionInterval ExactInterval(std::int64_t correct, std::int64_t trials, double level) {
  CheckCounts(correct, trials);
  CheckLevel(level);
  const double tail = (1.0 - level) / 2.0;
  const double c = static_cast<double>(correct);
  const double n = static_cast<double>(trials);
  ProportionInterval interval{0.0, 1.0, 1.0, 0.0};
  // The bounds are the beta quantiles of the Clopper–Pearson construction,
  //   lower = I⁻¹(tail; C, N − C + 1),   1 − upper = I⁻¹(tail; N − C, C + 1),
  // (by I_x(a, b) = 1 − I_{1−x}(b, a) the second is the first for the
  // failures).  The inversion's main result is accurate to the last digits
  // even when tiny, its complement only in absolute terms, so each bound is
  // inverted on the side where it is expected to be small: above p̂ = 1/2,
  // 1 − lower = I_c⁻¹(tail; N − C + 1, C) is inverted instead.
  using boost::math::ibeta_inv;
  using boost::math::ibetac_inv;
  const bool mostlyCorrect = 2 * correct > trials;
  if (correct > 0) {
    if (mostlyCorrect) {
      interval.lowerErrorRate = ibetac_inv(n - c + 1, c, tail, &interval.lower, BoostPolicy());
    } else {
      interval.lower = ibeta_inv(c, n - c + 1, tail, &interval.lowerErrorRate, BoostPolicy());
    }
  }
  if (correct < trials) {
    if (mostlyCorrect) {
      interval.upperErrorRate = ibeta_inv(n - c, c + 1, tail, &interval.upper, BoostPolicy());
    } else {
      interval.upper = ibetac_inv(c + 1, n - c, tail, &interval.upperErrorRate, BoostPolicy());
    }
  }
  return interval;
}

ProportionInterval LikelihoodRatioInterval(std::int64_t correct, std::int64_t trials,
                                           double level, std::uintmax_t maxIterations) {
  CheckCounts(correct, trials);
  CheckLevel(level);
  // 1 − level is exact for a level of 1/2 or more, and the complement keeps
  // the quantile's digits for levels near 1.
  const boost::math::chi_squared_distribution<double, BoostPolicy> chiSquared(1.0);
  const double limit = quantile(complement(chiSquared, 1.0 - level));
  const double n = static_cast<double>(trials);
  ProportionInterval interval{0.0, 1.0, 1.0, 0.0};
  if (correct == 0) {
    // Deviance 2N·(−ln(1 − p)) = limit.
    interval.upperErrorRate = std::exp(-limit / (2 * n));
    interval.upper = -std::expm1(-limit / (2 * n));
    return interval;
  }
  if (correct == trials) {
    interval.lower = std::exp(-limit / (2 * n));
    interval.lowerErrorRate = -std::expm1(-limit / (2 * n));
    return interval;
  }
  const Deviance deviance(correct, trials);
  const double uHat = std::log(static_cast<double>(correct)) -
                      std::log(static_cast<double>(trials - correct));
  const double uLower = DevianceRoot(deviance, limit, uHat, -1.0, maxIterations);
  const double uUpper = DevianceRoot(deviance, limit, uHat, +1.0, maxIterations);
  interval.lower = LogOdds::P(uLower);
  interval.lowerErrorRate = LogOdds::Q(uLower);
  interval.upper = LogOdds::P(uUpper);
  interval.upperErrorRate = LogOdds::Q(uUpper);
  return interval;
}

namespace {

// The normal quantile z at (1 + level)/2, from the upper tail (1 − level)/2.
double TwoSidedQuantile(double level) {
  const boost::math::normal_distribution<double, BoostPolicy> normal;
  return quantile(complement(normal, (1.0 - level) / 2.0));
}

// Wilson's upper bound for s successes of n, with t = z²/n:
// (p̂ + t/2 + z √(p̂ q̂/n + t/(4n))) / (1 + t).
long double WilsonUpper(long double s, long double f, long double n, long double z) {
  const long double t = z * z / n;
  const long double p = s / n, q = f / n;
  return (p + t / 2 + z * std::sqrt(p * q / n + t / (4 * n))) / (1 + t);
}

}  // namespace

ProportionInterval ScoreInterval(std::int64_t correct, std::int64_t trials, double level) {
  CheckCounts(correct, trials);
  CheckLevel(level);
  const long double z = TwoSidedQuantile(level);
  const long double n = static_cast<long double>(trials);
  const long double s = static_cast<long double>(correct);
  const long double f = n - s;
  const long double t = z * z / n;
  // The failures' upper bound is 1 − lower; the product of the roots gives
  // each lower bound from its upper one.
  const long double upper = WilsonUpper(s, f, n, z);
  const long double upperOfFailures = WilsonUpper(f, s, n, z);
  const long double p = s / n, q = f / n;
  const long double lower = p * p / ((1 + t) * upper);
  const long double lowerOfFailures = q * q / ((1 + t) * upperOfFailures);
  return {static_cast<double>(lower), static_cast<double>(upper),
          static_cast<double>(upperOfFailures), static_cast<double>(lowerOfFailures)};
}

ProportionInterval WaldInterval(std::int64_t correct, std::int64_t trials, double level) {
  CheckCounts(correct, trials);
  CheckLevel(level);
  const long double z = TwoSidedQuantile(level);
  const long double n = static_cast<long double>(trials);
  const long double p = static_cast<long double>(correct) / n;
  const long double q = static_cast<long double>(trials - correct) / n;
  const long double half = z * std::sqrt(p * q / n);
  const auto cut = [](long double x) { return static_cast<double>(std::fmin(1.0L, std::fmax(0.0L, x))); };
  return {cut(p - half), cut(p + half), cut(q + half), cut(q - half)};
}

double ChancePValue(std::int64_t k, std::int64_t correct, std::int64_t trials) {
  CheckK(k);
  CheckCounts(correct, trials);
  return UpperTail(trials, ChanceProbability(k), correct);
}

}  // namespace mafc::stats
