#include "stats/SameDifferent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <boost/math/tools/toms748_solve.hpp>

#include "precise/Precise.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/ProfileLikelihood.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRoot2 = 1.4142135623730950488;
constexpr double kLog2 = 0.69314718055994530942;

double LogAddExp(double a, double b) {
  if (a == -kInf) return b;
  if (b == -kInf) return a;
  const double hi = std::max(a, b), lo = std::min(a, b);
  return hi + std::log1p(std::exp(lo - hi));
}

// The four cells' logarithms.
double LogSameOnSame(double tau) { return LogCdfDifference(tau / kRoot2, -tau / kRoot2); }
double LogDifferentOnSame(double tau) { return kLog2 + LogSf(tau / kRoot2); }
double LogSameOnDifferent(double tau, double delta) {
  return LogCdfDifference((tau - delta) / kRoot2, (-tau - delta) / kRoot2);
}
double LogDifferentOnDifferent(double tau, double delta) {
  return LogAddExp(LogSf((tau - delta) / kRoot2), LogCdf((-tau - delta) / kRoot2));
}

double Density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

void CheckPairs(std::int64_t same, std::int64_t different, const char* pairs) {
  for (const auto& [count, answer] : {std::pair{same, "same"}, std::pair{different, "different"}})
    if (count < 0)
      throw Error(ErrorKind::OutOfRange, std::string("The number of \"") + answer + "\" answers on " + pairs +
                       " pairs is " + std::to_string(count) + "; it cannot be negative.",
                  "pairs_count_negative", {{"answer", answer}, {"pairs", pairs}, {"count", std::to_string(count)}});
  if (same + different < 1)
    throw Error(ErrorKind::OutOfRange, std::string("There are no ") + pairs +
                     " pairs; the design needs at least one of each kind.",
                "pairs_none", {{"pairs", pairs}});
  if (same + different > kMaxTrialCount)
    throw Error(ErrorKind::LimitReached, std::string("The number of ") + pairs + " pairs " +
                     std::to_string(same + different) + " is above 10^7 = " +
                     std::to_string(kMaxTrialCount) + ", the largest number of trials handled.",
                "pairs_above",
                {{"pairs", pairs}, {"trials", std::to_string(same + different)}, {"max", std::to_string(kMaxTrialCount)}});
}

struct Likelihood {
  double ss, ds, sd, dd;

  explicit Likelihood(const SameDifferentCounts& c)
      : ss(static_cast<double>(c.sameSame)),
        ds(static_cast<double>(c.differentSame)),
        sd(static_cast<double>(c.sameDifferent)),
        dd(static_cast<double>(c.differentDifferent)) {}

  double operator()(double tau, double delta) const {
    return CountTimesLog(ss, LogSameOnSame(tau)) + CountTimesLog(ds, LogDifferentOnSame(tau)) +
           CountTimesLog(sd, LogSameOnDifferent(tau, delta)) +
           CountTimesLog(dd, LogDifferentOnDifferent(tau, delta));
  }
};

// δ with P(same | different pair) = sd/nd at τ, for sd/nd below P(same |
// same pair) at τ (which is the value at δ = 0), matched in logarithms.
double DeltaForRate(double tau, double logRate) {
  const auto g = [&](double delta) { return LogSameOnDifferent(tau, delta) - logRate; };
  double hi = 1.0;
  while (g(hi) > 0.0) {
    hi *= 2.0;
    if (hi > kFarParameter)
      throw Error(ErrorKind::NoConvergence, "The same-different delta was not bracketed.", "delta_bracket");
  }
  std::uintmax_t iterations = 200;
  const auto root = boost::math::tools::toms748_solve(
      g, 0.0, hi, boost::math::tools::eps_tolerance<double>(52), iterations);
  if (iterations >= 200)
    throw Error(ErrorKind::NoConvergence, "The same-different delta did not converge in 200 iterations.",
                "delta_iterations", {{"iterations", "200"}});
  return 0.5 * (root.first + root.second);
}

void CheckParameters(double tau, double delta) {
  if (!(tau >= 0.0 && std::isfinite(tau)))
    throw Error(ErrorKind::OutOfRange, "tau = " + ShortestText(tau) + " is not a finite number of at least 0.",
                "tau_outside", {{"value", ShortestText(tau)}});
  if (!(delta >= 0.0 && std::isfinite(delta)))
    throw Error(ErrorKind::OutOfRange, "delta = " + ShortestText(delta) + " is not a finite number of at least 0.",
                "delta_outside", {{"value", ShortestText(delta)}});
}

}  // namespace

SameDifferentEstimate EstimateSameDifferent(const SameDifferentCounts& counts,
                                            const SameDifferentOptions& options) {
  CheckPairs(counts.sameSame, counts.differentSame, "same");
  CheckPairs(counts.sameDifferent, counts.differentDifferent, "different");
  CheckLevel(options.level);
  const Likelihood l(counts);
  const std::int64_t samePairs = counts.sameSame + counts.differentSame;
  const std::int64_t differentPairs = counts.sameDifferent + counts.differentDifferent;
  const double ns = static_cast<double>(samePairs), nd = static_cast<double>(differentPairs);

  SameDifferentEstimate e{};
  e.sameSame = counts.sameSame;
  e.differentSame = counts.differentSame;
  e.sameDifferent = counts.sameDifferent;
  e.differentDifferent = counts.differentDifferent;
  e.tauSe = e.deltaSe = kNaN;
  // Whether the same pairs are called "same" more often, in integers.
  const bool separated = counts.sameSame * differentPairs > counts.sameDifferent * samePairs;
  if (separated) {
    // Φ(τ/√2) = (1 + p̂ₛ)/2, with its complement p(different | same)/2.
    e.tau = kRoot2 * Probit((ns + l.ss) / (2 * ns), l.ds / (2 * ns));
    if (l.ds == 0) {
      e.delta = kInf;
    } else if (l.sd == 0) {
      e.delta = kInf;
    } else {
      e.delta = DeltaForRate(e.tau, std::log(l.sd / nd));
      // The inverse information of the two binomials carried to (τ, δ).
      const double ps = l.ss / ns, pd = l.sd / nd;
      const double t = e.tau / kRoot2;
      const double varTau = ps * (1 - ps) / (2 * ns * Density(t) * Density(t));
      const double u = (e.tau - e.delta) / kRoot2, v = (-e.tau - e.delta) / kRoot2;
      const double byTau = (Density(u) + Density(v)) / kRoot2;
      const double byDelta = (Density(v) - Density(u)) / kRoot2;
      e.tauSe = std::sqrt(varTau);
      e.deltaSe = std::sqrt((pd * (1 - pd) / nd + byTau * byTau * varTau) / (byDelta * byDelta));
    }
    e.logLikelihood = SaturatedLogLikelihood({l.ss, l.ds}) + SaturatedLogLikelihood({l.sd, l.dd});
  } else {
    const double same = l.ss + l.sd, different = l.ds + l.dd, n = ns + nd;
    e.tau = kRoot2 * Probit((n + same) / (2 * n), different / (2 * n));
    // No "same" answer (τ̂ = 0) or no "different" one (τ̂ = inf) leaves the
    // likelihood the same for every δ.
    e.delta = same == 0 || different == 0 ? kNaN : 0.0;
    e.logLikelihood = SaturatedLogLikelihood({same, different});
  }

  const double best = e.logLikelihood;
  const double tauStart = std::isfinite(e.tau) ? e.tau : 1.0;
  const double deltaStart = std::isfinite(e.delta) ? e.delta : 1.0;
  const auto deltaDeviance = [&](double delta) {
    const Maximum m = MaximiseUnimodal([&](double tau) { return l(tau, delta); }, tauStart, 0.0,
                                       kInf, 0.5);
    return std::fmax(0.0, 2.0 * (best - m.value));
  };
  const auto tauDeviance = [&](double tau) {
    const Maximum m = MaximiseUnimodal([&](double delta) { return l(tau, delta); }, deltaStart,
                                       0.0, kInf, 0.5);
    return std::fmax(0.0, 2.0 * (best - m.value));
  };
  const double limit = ChiSquaredLimit(options.level);
  const ProfileBounds tau = ProfileInterval(tauDeviance, e.tau, limit, 0.0, kInf);
  const ProfileBounds delta = ProfileInterval(deltaDeviance, e.delta, limit, 0.0, kInf);
  e.tauLower = tau.lower;
  e.tauUpper = tau.upper;
  e.deltaLower = delta.lower;
  e.deltaUpper = delta.upper;

  const TableCounts table{counts.sameSame, samePairs, counts.sameDifferent, differentPairs};
  e.statistic = options.test == TableTest::Likelihood ? TableLikelihoodRoot(table) : kNaN;
  e.pValue = TablePValue(table, options.test);
  return e;
}

SameDifferentPower PowerForSameDifferent(double tau, double delta, std::int64_t samePairs,
                                         std::int64_t differentPairs, double alpha,
                                         TableTest test) {
  CheckParameters(tau, delta);
  CheckAlpha(alpha);
  CheckPairs(samePairs, 0, "same");
  CheckPairs(differentPairs, 0, "different");
  const SuccessProbability sameOnSame{std::exp(LogSameOnSame(tau)),
                                      std::exp(LogDifferentOnSame(tau))};
  const SuccessProbability sameOnDifferent{std::exp(LogSameOnDifferent(tau, delta)),
                                           std::exp(LogDifferentOnDifferent(tau, delta))};
  const double power = PowerOverTable(
      samePairs, sameOnSame, differentPairs, sameOnDifferent, [&](std::int64_t s, std::int64_t d) {
        return TablePValue({s, samePairs, d, differentPairs}, test) <= alpha;
      });
  return {tau,
          delta,
          samePairs,
          differentPairs,
          alpha,
          static_cast<double>(sameOnSame.p),
          static_cast<double>(sameOnDifferent.p),
          power};
}

}  // namespace mafc::stats
