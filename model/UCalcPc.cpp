#include "model/UCalcPc.h"

#include <cmath>

#include "model/PcIntegrandCore.h"

namespace UCalcPc {

thread_local Extended ModelDPrime = 0.0L;
thread_local std::int32_t ModelK = 0;

namespace Core {

Extended LargePowerOfCdf(std::int32_t n, Extended t) {
  constexpr Extended kSqrtHalf = 0.707106781186547524400844362104849039L;
  Extended lnCdf;
  if (t > 0.0L) {
    const Extended q = 0.5L * erfcl(t * kSqrtHalf);
    lnCdf = log1pl(-q);
  } else {
    const Extended c = 0.5L * erfcl(-t * kSqrtHalf);
    if (c <= 0.0L) return 0.0L;
    lnCdf = logl(c);
  }
  return Exp(lnCdf * static_cast<Extended>(n));
}

Extended PcBeyondCollapse(Extended dPrime) {
  if (std::isinf(dPrime * dPrime)) {
    ClearFpuErrors();
    throw EOverflow();
  }
  return 1.0L;
}

}  // namespace Core

Extended PcIntegrand(Extended theta) {
  return Core::PcIntegrandAt(theta, ModelK, ModelDPrime);
}

Extended PcFromDPrime(std::int32_t K, Extended dPrime) {
  ModelDPrime = dPrime;
  ModelK = K;
  ClearFpuErrors();
  if (dPrime > Core::kCollapseDPrime) return Core::PcBeyondCollapse(dPrime);
  return Integrate(PcIntegrand, -Core::kHalfPi, Core::kHalfPi);
}

}  // namespace UCalcPc
