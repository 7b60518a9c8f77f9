// d' from Pc or from 1 − Pc: safeguarded Newton on the logarithm of the
// smaller of the two.  Pc(d') is the distribution function of (largest noise
// − noise of the signal interval), whose density is log-concave, so log Pc is
// concave and increasing in d' and log(1 − Pc) concave and decreasing: after
// at most one step Newton approaches the root from one side only, and the
// bracket [−kFarDPrime, kFarDPrime] catches any step that would leave it.
#include <algorithm>
#include <cmath>

#include "precise/Checks.h"
#include "precise/LogEvaluation.h"
#include "precise/Precise.h"

namespace mafc::precise {
namespace {

// A starting point: (largest noise − noise) taken as a normal variable with
// the maximum's median and a spread that is exactly √2 for K = 2 and shrinks
// like the maximum's (π/√6)/√(2 ln n) for large K.
double StartingPoint(double n, double logTarget, bool onErrorRate) {
  const double spread = 1.2825498301618641 / std::sqrt(2.0 * std::log(n) + 1.6449340668482264);
  const double scale = std::sqrt(1.0 + spread * spread);
  const double target = std::exp(std::max(logTarget, -690.0));
  const double z = NormalQuantile(target);
  return MedianOfMaxNoise(n) + (onErrorRate ? -z : z) * scale;
}

double Solve(std::int64_t k, double logTarget, bool onErrorRate) {
  const double n = static_cast<double>(k - 1);
  double lo = -kFarDPrime;
  double hi = kFarDPrime;
  double d = std::clamp(StartingPoint(n, logTarget, onErrorRate), lo, hi);
  for (int i = 0; i < 200; ++i) {
    const LogPcValue v = EvaluateLog(k, d);
    const double logValue = onErrorRate ? v.logErrorRate : v.logPc;
    const double g = logValue - logTarget;
    if (g == 0) return d;
    // g rises with d for Pc and falls for the error rate.
    if ((g < 0) != onErrorRate) lo = d;
    else hi = d;
    const double dg = std::exp(v.logSlope - logValue);  // |d log value / dd'|
    const double step = (onErrorRate ? g : -g) / dg;
    // Newton converges quadratically here: once a step is below 1e−9 of
    // the scale, what remains after it is far below a unit of rounding.
    if (std::fabs(step) <= 1e-9 * std::max(std::fabs(d), 1.0)) return d + step;
    double next = d + step;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (hi - lo <= 4e-16 * std::max(std::fabs(next), 1.0)) return next;
    d = next;
  }
  return d;
}

}  // namespace

double DPrime(std::int64_t k, double pc) {
  CheckK(k);
  CheckProbability("Pc", pc);
  // For Pc ≥ 1/2, 1 − Pc is exact in double.
  if (pc < 0.5) return Solve(k, std::log(pc), false);
  return Solve(k, std::log(1.0 - pc), true);
}

double DPrimeFromErrorRate(std::int64_t k, double errorRate) {
  CheckK(k);
  CheckProbability("The error rate", errorRate);
  if (errorRate < 0.5) return Solve(k, std::log(errorRate), true);
  return Solve(k, std::log(1.0 - errorRate), false);
}

}  // namespace mafc::precise
