#include "model/Integrator.h"

#include <cmath>

#include "model/FpuErrors.h"

namespace UCalcPc {

// Roots of the Legendre polynomial P9 and the weights 2/((1 − x²)·P9′(x)²),
// each rounded to 18 decimal places and read as the nearest Extended.  The
// tables are exactly symmetric and the middle node is exactly 0; the weights
// sum to 2 − 1.0·10^−18.
const Extended GaussNodes[9] = {
    -0.968160239507626090L, -0.836031107326635794L, -0.613371432700590397L,
    -0.324253423403808929L, 0.0L,                   0.324253423403808929L,
    0.613371432700590397L,  0.836031107326635794L,  0.968160239507626090L,
};
const Extended GaussWeights[9] = {
    0.081274388361574412L, 0.180648160694857404L, 0.260610696402935462L,
    0.312347077040002840L, 0.330239355001259763L, 0.312347077040002840L,
    0.260610696402935462L, 0.180648160694857404L, 0.081274388361574412L,
};

namespace {

constexpr Extended kTolerance = 1e-11L;

thread_local IntegratorStats stats;

// An integrand that overflowed, divided by zero or was invalid must end the
// integration at once: an infinity or NaN would never pass the convergence
// test and the recursion would not end.  A non-finite value with no flag
// raised (a NaN handed in as an argument) is treated as invalid.
inline Extended Evaluate(RealFunction f, Extended x) {
  const Extended y = f(x);
  CheckFpuErrors();
  if (!std::isfinite(y)) throw EInvalidOp();
  return y;
}

void Refine(Extended& S, RealFunction f, Extended a, Extended b, int depth) {
  if (depth > stats.maxDepth) stats.maxDepth = depth;
  const Extended m = (a + b) * 0.5L;
  Extended L = GaussLegendre9(f, a, m);
  Extended R = GaussLegendre9(f, m, b);

  const bool agree = std::fabs((S - L) - R) < std::fabs(L + R) * kTolerance;
  const bool negligible =
      !agree && (std::fabs(L + R) + std::fabs(S)) < kTolerance;
  if ((agree || negligible) && std::fabs(b - a) < 1.0L) {
    S = L + R;
    return;
  }
  // Each half is compared against the estimate made for it here; the left
  // half is refined completely before the right.
  Refine(L, f, a, m, depth + 1);
  Refine(R, f, m, b, depth + 1);
  S = L + R;
}

}  // namespace

Extended GaussLegendre9(RealFunction f, Extended a, Extended b) {
  ++stats.gaussCalls;
  const Extended W = b - a;
  const Extended half = W * 0.5L;
  const Extended mid = (a + b) * 0.5L;
  Extended sum = 0.0L;
  for (int i = 0; i < 9; ++i) {
    const Extended x = (half * GaussNodes[i]) + mid;
    sum = (Evaluate(f, x) * GaussWeights[i]) + sum;
  }
  return half * sum;
}

void RefineIntegral(Extended& S, RealFunction f, Extended a, Extended b) {
  Refine(S, f, a, b, 0);
}

Extended Integrate(RealFunction f, Extended a, Extended b) {
  Extended S = 0.0L;
  RefineIntegral(S, f, a, b);
  return S;
}

void ResetIntegratorStats() { stats = IntegratorStats{}; }
IntegratorStats CurrentIntegratorStats() { return stats; }

}  // namespace UCalcPc
