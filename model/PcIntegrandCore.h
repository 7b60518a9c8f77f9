// The proportion-correct integrand and its d'-derivative after x = tan θ,
// shared by UCalcPc and UCalcD so that both evaluate the model with the same
// operations in the same order: the solver's end-point checks rely on
// SolverPc reproducing PcFromDPrime bit for bit.
#pragma once

#include <cstdint>

#include "model/ElementaryFunctions.h"
#include "model/Extended.h"
#include "model/FpuErrors.h"
#include "model/NormalFunctions.h"
#include "model/ThetaCache.h"

namespace UCalcPc::Core {

// The integration limits: ±(the Extended nearest to π/2), which exceeds π/2
// by about 2.5·10^−20.
constexpr Extended kHalfPi = 1.570796326794896619231321691639751442L;

// Above this K the plain power Φ(t)^(K−1) = exp((K−1)·ln Φ(t)) carries
// rounding noise of about (K−1)·2.7·10^−20 relative, which reaches the
// integrator's tolerance 10^−11 and makes its work explode.
constexpr std::int32_t kPlainPowerMaxK = 200000000;

// Φ(t)^n for n beyond the plain-power limit, from the tail probability
// Q = 1 − Φ(t) = erfc(t/√2)/2 held with relative accuracy, so that ln Φ(t)
// = log1p(−Q) is accurate to a few units of 10^−19 relative to Q where the
// power is not negligible (Q < 10^−5).  The noise of the power then stays near
// n·Q·10^−18, far below the tolerance.
Extended LargePowerOfCdf(std::int32_t n, Extended t);

// Φ(t)^n as the model forms it.  Beyond |t| = 10 the tail 1 − Φ(|t|) (about
// 7.6·10^−24) is below half a unit of 0.5 − tail, so NormalHalfArea returns
// exactly 1/2, NormalCdf exactly 1 or 0 and the power exactly 1 or 0: those
// values are returned without evaluating them.
inline Extended PowerOfCdf(std::int32_t n, ThetaFactors& f) {
  const Extended t = f.Tangent();
  if (n >= kPlainPowerMaxK) return LargePowerOfCdf(n, t);  // K > kPlainPowerMaxK
  if (t >= 10.0L) return 1.0L;
  if (t <= -10.0L) return 0.0L;
  return PositivePower(n, f.Cdf());
}

// φ(tan θ − d')·Φ(tan θ)^(K−1) / cos²θ, in the model's order of operations:
// tan θ, Φ(t)^(K−1), φ(t − d'), their product, divided by the rounded square
// of cos θ.  The tangent is evaluated once (the model's second evaluation gives
// the same value), and the factors of θ alone come from ThetaCache.  Where the density or the power is exactly 0 the product
// and the quotient are +0 whatever the other factors are, so the costly
// factors (the series of Φ, the power, the cosine) are skipped there; all
// of them are pure and finite at interior nodes, so nothing else changes.
inline Extended PcIntegrandAt(Extended theta, std::int32_t K, Extended dPrime) {
  ThetaFactors& f = ThetaCache::Lookup(theta);
  const std::int32_t n = CheckedSub(K, 1);
  const Extended y = f.Tangent() - dPrime;
  const Extended e = NormalDensity(y);
  if (e == 0.0L) return 0.0L;
  const Extended p = PowerOfCdf(n, f);
  const Extended q = e * p;
  if (q == 0.0L) return 0.0L;
  return q / f.CosSquared();
}

// (tan θ − d')·φ(tan θ − d')·Φ(tan θ)^(K−1) / cos²θ, the integrand of
// ∂Pc/∂d'; the slope is −y·φ(y), negated once more (exactly) by −1.  A zero
// term is returned as +0: its sign cannot reach the integral, whose sums
// start at +0.
inline Extended DerivIntegrandAt(Extended theta, std::int32_t K,
                                 Extended dPrime) {
  ThetaFactors& f = ThetaCache::Lookup(theta);
  const std::int32_t n = CheckedSub(K, 1);
  const Extended y = f.Tangent() - dPrime;
  const Extended s = NormalDensitySlope(y);
  if (s == 0.0L) return 0.0L;
  const Extended p = PowerOfCdf(n, f);
  Extended q = s * p;
  if (q == 0.0L) return 0.0L;
  q = q * -1.0L;
  return q / f.CosSquared();
}

// Above this d' the integrand's peak sits so close to θ = π/2 that all nine
// nodes of the subinterval holding it fall beside it, the interval passes
// the integrator's absolute test and the integral collapses towards 0 (from
// about d' = 37.4906 on).  The true Pc there is 1 to far beyond Extended
// precision for every K below 2^31 (the error rate is below K·Φ(−26.5)).
constexpr Extended kCollapseDPrime = 37.49L;

// Pc for d' above kCollapseDPrime: 1, after raising the overflow that the
// integration would raise for |d'| beyond about 1.09·10^2466.
Extended PcBeyondCollapse(Extended dPrime);

}  // namespace UCalcPc::Core
