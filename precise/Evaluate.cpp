// Pc, 1 − Pc and ∂Pc/∂d' from one integral: the correct-answer integrand
// where Pc is the smaller of the two, the error integrand where 1 − Pc is,
// and the other value as log1p of minus it.
#include <cmath>
#include <limits>
#include <string>

#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/erf.hpp>

#include "precise/Checks.h"
#include "precise/Integrands.h"
#include "precise/LogEvaluation.h"
#include "precise/Precise.h"

namespace mafc::precise {
namespace {

namespace constants = boost::math::constants;

// The integrals are exact to rounding either way; the choice only decides
// which of Pc and 1 − Pc is taken as log1p of minus the other.  Above 0.9 the
// derived value would lose more than three bits, so the other integrand is
// used instead.
constexpr double kLogRedoAbove = -0.10536051565782630;  // log 0.9

using ErfPolicy = boost::math::policies::policy<
    boost::math::policies::promote_double<false>>;

LogPcValue FromCorrect(double n, double d, double start, double bend) {
  const LogIntegrals r = IntegrateLogConcave(CorrectIntegrand(n, d), start, bend);
  return {r.logIntegral, std::log1p(-std::exp(r.logIntegral)),
          r.logWeightedIntegral};
}

LogPcValue FromError(double n, double d, double start, double bend) {
  const LogIntegrals r = IntegrateLogConcave(ErrorIntegrand(n, d), start, bend);
  return {std::log1p(-std::exp(r.logIntegral)), r.logIntegral,
          r.logWeightedIntegral};
}

// K = 2 in closed form, cheaper than any integral and exact to a few ulps:
// Pc = Φ(d/√2) = ½ erfc(−d/2), where d/2 is exact, and
// ∂Pc/∂d = φ(d/√2)/√2 = exp(−d²/4)/(2√π), where d² is split into its
// rounded value h and the exact remainder l = fma(d, d, −h), so that
// exp(−d²/4) = exp(−h/4)(1 − l/4) loses nothing to the rounding of d².
// Up to |d| = kPairedUpTo every value is a normal double.
constexpr double kPairedUpTo = 52.0;

PcValue Paired(double d) {
  const double small = 0.5 * std::erfc(std::fabs(d) / 2);
  const double large = 1.0 - small;  // within half an ulp: small ≤ 1/2
  const double h = d * d;
  const double l = std::fma(d, d, -h);
  const double slope =
      std::exp(-h / 4) * (1.0 - l / 4) * (0.5 * constants::one_div_root_pi<double>());
  return d < 0 ? PcValue{small, large, slope} : PcValue{large, small, slope};
}

}  // namespace

double NormalQuantile(double p) {
  return -constants::root_two<double>() * boost::math::erfc_inv(2.0 * p, ErfPolicy());
}

double MedianOfMaxNoise(double n) {
  // 1 − 2^(−1/n) without cancellation, then its upper quantile.
  const double tail = -std::expm1(-constants::ln_two<double>() / n);
  return -NormalQuantile(tail);
}

namespace {

LogPcValue Integrate(std::int64_t k, double d) {
  const double inf = std::numeric_limits<double>::infinity();
  if (d > kFarDPrime) return {0.0, -inf, -inf};
  if (d < -kFarDPrime) return {-inf, 0.0, -inf};
  if (k == 2 && std::fabs(d) <= kPairedUpTo) {
    const PcValue v = Paired(d);
    if (d < 0) return {std::log(v.pc), std::log1p(-v.pc), std::log(v.slope)};
    return {std::log1p(-v.errorRate), std::log(v.errorRate), std::log(v.slope)};
  }
  const double n = static_cast<double>(k - 1);
  const double median = MedianOfMaxNoise(n);
  // The correct integrand peaks above both d and the noises' maximum, the
  // error integrand below both: start each search on that side.
  if (d < median) {
    const LogPcValue v = FromCorrect(n, d, std::max(d, median), median);
    if (v.logPc <= kLogRedoAbove) return v;
    return FromError(n, d, std::min(d, median), median);
  }
  const LogPcValue v = FromError(n, d, std::min(d, median), median);
  if (v.logErrorRate <= kLogRedoAbove) return v;
  return FromCorrect(n, d, std::max(d, median), median);
}

}  // namespace

LogPcValue EvaluateLog(std::int64_t k, double d) {
  try {
    return Integrate(k, d);
  } catch (const Error& e) {
    if (e.Kind() != ErrorKind::NoConvergence) throw;
    // The cause's own reason and fields ride along, so that it can be said
    // in another language inside this sentence.
    std::vector<ErrorField> fields = {{"k", std::to_string(k)}, {"dprime", ShortestText(d)},
                                      {"cause", e.Reason()}};
    fields.insert(fields.end(), e.Fields().begin(), e.Fields().end());
    throw Error(ErrorKind::NoConvergence, "Pc for K = " + std::to_string(k) + " and d' = " + ShortestText(d) +
                " could not be computed: " + e.what(), "pc_not_computed", std::move(fields));
  }
}

PcValue Evaluate(std::int64_t k, double dprime) {
  CheckK(k);
  CheckDPrime(dprime);
  if (dprime == std::numeric_limits<double>::infinity()) return {1.0, 0.0, 0.0};
  if (dprime == -std::numeric_limits<double>::infinity()) return {0.0, 1.0, 0.0};
  if (k == 2 && std::fabs(dprime) <= kPairedUpTo) return Paired(dprime);
  const LogPcValue v = EvaluateLog(k, dprime);
  if (dprime == 0) {
    // Chance: 1/K and (K − 1)/K, each one correctly rounded division of
    // exact integers (K ≤ 2^31), where the exponentials of the integrals'
    // logarithms would be a unit or two off.  The slope has no closed form.
    const double kk = static_cast<double>(k);
    return {1.0 / kk, (kk - 1.0) / kk, std::exp(v.logSlope)};
  }
  return {std::exp(v.logPc), std::exp(v.logErrorRate), std::exp(v.logSlope)};
}

double Pc(std::int64_t k, double dprime) { return Evaluate(k, dprime).pc; }

double ErrorRate(std::int64_t k, double dprime) {
  return Evaluate(k, dprime).errorRate;
}

double PcSlope(std::int64_t k, double dprime) {
  return Evaluate(k, dprime).slope;
}

}  // namespace mafc::precise
