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

namespace UCalcPc::Core {

// The integration limits: ±(the Extended nearest to π/2), which exceeds π/2
// by about 2.5·10^−20.
constexpr Extended kHalfPi = 1.570796326794896619231321691639751442L;

// Above this K − 1 the plain power Φ(t)^(K−1) = exp((K−1)·ln Φ(t)) carries
// rounding noise of about (K−1)·2.7·10^−20 relative, which reaches the
// integrator's tolerance 10^−11 and makes its work explode.
constexpr std::int32_t kPlainPowerMaxExponent = 200000000;

// Φ(t)^n for n beyond the plain-power limit, from the tail probability
// Q = 1 − Φ(t) = erfc(t/√2)/2 held with relative accuracy, so that ln Φ(t)
// = log1p(−Q) is accurate to a few units of 10^−19 relative to Q where the
// power is not negligible (Q < 10^−5).  The noise of the power then stays near
// n·Q·10^−18, far below the tolerance.
Extended LargePowerOfCdf(std::int32_t n, Extended t);

// Φ(t)^n as the model forms it.
inline Extended PowerOfCdf(std::int32_t n, Extended t) {
  if (n > kPlainPowerMaxExponent) return LargePowerOfCdf(n, t);
  return PositivePower(n, NormalCdf(t));
}

// φ(tan θ − d')·Φ(tan θ)^(K−1) / cos²θ.
inline Extended PcIntegrandAt(Extended theta, std::int32_t K, Extended dPrime) {
  const Extended t = Tan(theta);
  const std::int32_t n = CheckedSub(K, 1);
  const Extended p = PowerOfCdf(n, t);
  const Extended y = t - dPrime;
  const Extended e = NormalDensity(y);
  const Extended q = e * p;
  const Extended k = Cos(theta);
  const Extended k2 = k * k;
  return q / k2;  // the rounded square of the cosine, divided once
}

// (tan θ − d')·φ(tan θ − d')·Φ(tan θ)^(K−1) / cos²θ.
inline Extended DerivIntegrandAt(Extended theta, std::int32_t K,
                                 Extended dPrime) {
  const Extended t = Tan(theta);
  const std::int32_t n = CheckedSub(K, 1);
  const Extended p = PowerOfCdf(n, t);
  const Extended y = t - dPrime;
  const Extended s = NormalDensitySlope(y);
  Extended q = s * p;
  q = q * -1.0L;
  const Extended k = Cos(theta);
  const Extended k2 = k * k;
  return q / k2;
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
