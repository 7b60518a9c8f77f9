// Adaptive Gauss–Legendre integration with a fixed 9-point rule.
//
// RefineIntegral compares the estimate S its parent made for [a, b] with the
// sum of the 9-point estimates L and R on the two halves:
//
//   agree       |(S − L) − R| < |L + R|·1e−11
//   negligible  |L + R| + |S| < 1e−11
//
// and accepts L + R when either holds and b − a < 1; otherwise it refines
// both halves, left first.  Intervals of width 1 or more are always split.
//
// Convergence rests on the integrand's rounding noise lying well below the
// relative tolerance: evaluated in 53-bit doubles the same integrals need up
// to hundreds of times the work.  An integrand whose noise reaches 1e−11 (the
// proportion-correct integrand for K beyond about 2·10^8 with the plain power)
// makes the work explode; the model bounds that itself.
#pragma once

#include <cstdint>

#include "model/Extended.h"

// Part of module UCalcPc; UCalcD integrates with it too.
namespace UCalcPc {

// Abscissae and weights of the 9-point rule on [−1, 1], ascending; the
// standard values rounded to 18 decimal places.
extern const Extended GaussNodes[9];
extern const Extended GaussWeights[9];

Extended GaussLegendre9(RealFunction f, Extended a, Extended b);
void RefineIntegral(Extended& S, RealFunction f, Extended a, Extended b);
Extended Integrate(RealFunction f, Extended a, Extended b);

// Work counters of this thread, for tests and diagnostics: GaussLegendre9
// calls and the deepest RefineIntegral level reached (the top call is level
// 0) since the last reset.
struct IntegratorStats {
  std::int64_t gaussCalls = 0;
  int maxDepth = 0;
};
void ResetIntegratorStats();
IntegratorStats CurrentIntegratorStats();

}  // namespace UCalcPc
