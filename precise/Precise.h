// The precise engine: proportion correct of a K-alternative forced-choice task
// under the equal-variance Gaussian model, in double precision, for scripts,
// statistics and other languages.
//
//   Pc(K, d') = ∫ φ(x − d') Φ(x)^(K−1) dx
//
// It is independent of the calculator's model (model/), which reproduces the
// window to the last bit in x87 extended precision: this engine aims instead
// at full double accuracy over the whole range (K from 2 to 2^31 − 1, every
// d'), the error rate 1 − Pc with its own relative accuracy, the slope
// ∂Pc/∂d' from the same evaluation, and an inverse for every Pc in (0, 1).
//
// Every function is pure: no shared mutable state, the same bits on any
// thread.  Invalid input throws an OutOfRange error whose what() is a
// whole English sentence, ready to show a user; nothing returns a silent NaN.  A numerical
// method that runs out of steps (never seen over the whole domain) throws
// a NoConvergence error, never a last iterate as if it were the answer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <mafc/errors/Error.h>

namespace mafc::precise {

// The largest K accepted (the largest 32-bit signed integer).
inline constexpr std::int64_t kMaxK = 2147483647;

// K below 2 or above kMaxK, a NaN d', a Pc or error rate outside (0, 1) are
// an Error of kind OutOfRange; a quadrature or an inverse that runs out of
// steps before its tolerance is one of kind NoConvergence, whatever task or
// statistic raised it.

// One evaluation: Pc, the error rate 1 − Pc computed directly (full relative
// accuracy when Pc is near 1), and the slope ∂Pc/∂d'.  Values below the
// smallest normal double underflow to 0.  d' = +inf gives {1, 0, 0} and
// −inf gives {0, 1, 0}.
struct PcValue {
  double pc;
  double errorRate;
  double slope;
};

PcValue Evaluate(std::int64_t k, double dprime);

double Pc(std::int64_t k, double dprime);
double ErrorRate(std::int64_t k, double dprime);
double PcSlope(std::int64_t k, double dprime);

// The inverse: the d' whose Pc is `pc` (0 < pc < 1; negative below chance),
// and the same from the error rate 1 − Pc (0 < errorRate < 1), which keeps
// its digits when Pc is too close to 1 to be held as a double.
double DPrime(std::int64_t k, double pc);
double DPrimeFromErrorRate(std::int64_t k, double errorRate);

}  // namespace mafc::precise
