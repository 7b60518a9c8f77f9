// d' from Pc or from 1 − Pc: safeguarded Newton on the logarithm of the
// smaller of the two.  Pc(d') is the distribution function of (largest noise
// − noise of the signal interval), whose density is log-concave, so log Pc is
// concave and increasing in d' and log(1 − Pc) concave and decreasing: after
// at most one step Newton approaches the root from one side only, and the
// bracket [−kFarDPrime, kFarDPrime] catches any step that would leave it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <boost/math/constants/constants.hpp>

#include "precise/Checks.h"
#include "precise/LogEvaluation.h"
#include "precise/Precise.h"
#include "precise/SafeguardedNewton.h"

namespace mafc::precise {
namespace {

// The starting point's target is clamped above the smallest normal double
// (e^−690 ≈ 3e−300), where the quantile still has its digits.
constexpr double kLogSmallestTarget = -690.0;

// A starting point: (largest noise − noise) taken as a normal variable with
// the maximum's median and a spread that is exactly √2 for K = 2 and shrinks
// like the maximum's (π/√6)/√(2 ln n) for large K:
// spread² = (π²/6)/(2 ln n + π²/6).
double StartingPoint(double n, double logTarget, bool onErrorRate) {
  constexpr double kPiSquaredOver6 = boost::math::constants::pi_sqr_div_six<double>();
  const double spread = std::sqrt(kPiSquaredOver6 / (2.0 * std::log(n) + kPiSquaredOver6));
  const double scale = std::sqrt(1.0 + spread * spread);
  const double target = std::exp(std::max(logTarget, kLogSmallestTarget));
  const double z = NormalQuantile(target);
  return MedianOfMaxNoise(n) + (onErrorRate ? -z : z) * scale;
}

}  // namespace

double SolveForDPrime(std::int64_t k, double logTarget, bool onErrorRate, int maxSteps) {
  const double n = static_cast<double>(k - 1);
  const double start = std::clamp(StartingPoint(n, logTarget, onErrorRate), -kFarDPrime, kFarDPrime);
  // g rises with d' for Pc and falls for the error rate.
  const auto at = [&](double d) {
    const LogPcValue v = EvaluateLog(k, d);
    const double logValue = onErrorRate ? v.logErrorRate : v.logPc;
    const double dg = std::exp(v.logSlope - logValue);  // |d log value / dd'|
    return NewtonPoint{logValue - logTarget, onErrorRate ? -dg : dg};
  };
  const std::optional<double> root =
      SafeguardedNewton(at, start, -kFarDPrime, kFarDPrime, !onErrorRate, maxSteps);
  if (root) return *root;
  const char* of = onErrorRate ? "an error rate" : "a Pc";
  throw Error(ErrorKind::NoConvergence, "d' for K = " + std::to_string(k) + " and " + of + " of e^" +
                  ShortestText(logTarget) + " did not converge in " + std::to_string(maxSteps) +
                  " Newton steps.",
              "inverse_newton",
              {{"k", std::to_string(k)}, {"of", of}, {"log", ShortestText(logTarget)},
               {"steps", std::to_string(maxSteps)}});
}

double DPrime(std::int64_t k, double pc) {
  CheckK(k);
  CheckProbability("Pc", pc);
  // For Pc ≥ 1/2, 1 − Pc is exact in double.
  if (pc < 0.5) return SolveForDPrime(k, std::log(pc), false);
  return SolveForDPrime(k, std::log(1.0 - pc), true);
}

double DPrimeFromErrorRate(std::int64_t k, double errorRate) {
  CheckK(k);
  CheckProbability("The error rate", errorRate);
  if (errorRate < 0.5) return SolveForDPrime(k, std::log(errorRate), true);
  return SolveForDPrime(k, std::log(1.0 - errorRate), false);
}

}  // namespace mafc::precise
