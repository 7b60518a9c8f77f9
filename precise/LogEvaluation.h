// The engine's evaluation in logarithms, shared by the forward functions and
// the inverse: log Pc, log(1 − Pc) and log ∂Pc/∂d' keep their digits where the
// values themselves underflow, which the inverse needs for error rates down
// to the smallest subnormal.
#pragma once

#include <cstdint>

namespace mafc::precise {

struct LogPcValue {
  double logPc;
  double logErrorRate;
  double logSlope;
};

// Beyond |d'| = kFarDPrime every value of the model is far below the
// smallest double (Pc or 1 − Pc below e^−2400 for every K), so the limits
// are returned without integrating.
inline constexpr double kFarDPrime = 100.0;

// K valid and d' finite (the callers check).
LogPcValue EvaluateLog(std::int64_t k, double dprime);

// The median of the largest of n standard normal noises, Φ^−1(2^(−1/n)):
// near it the signal wins half the time, and the noises' maximum sits there.
double MedianOfMaxNoise(double n);

// Φ^−1(p) for 0 < p < 1 (for starting points; not used for results).
double NormalQuantile(double p);

// The inverse: the d' where log Pc (or log(1 − Pc) when `onErrorRate`)
// equals logTarget, by safeguarded Newton steps, at most `maxSteps` of them
// (it takes under ten; the bound is a parameter so that tests can reach the
// a NoConvergence error thrown when it is exhausted).  K valid (the callers check).
inline constexpr int kMaxNewtonSteps = 200;
double SolveForDPrime(std::int64_t k, double logTarget, bool onErrorRate,
                      int maxSteps = kMaxNewtonSteps);

}  // namespace mafc::precise
