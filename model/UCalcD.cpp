#include "model/UCalcD.h"

#include "model/Integrator.h"
#include "model/PcIntegrandCore.h"

namespace UCalcD {

thread_local Extended SolverDPrime = 0.0L;
thread_local std::int32_t SolverK = 0;

Extended SolverPcIntegrand(Extended theta) {
  return UCalcPc::Core::PcIntegrandAt(theta, SolverK, SolverDPrime);
}

Extended DerivIntegrand(Extended theta) {
  return UCalcPc::Core::DerivIntegrandAt(theta, SolverK, SolverDPrime);
}

Extended SolverPc(Extended dPrime) {
  SolverDPrime = dPrime;
  ClearFpuErrors();
  if (dPrime > UCalcPc::Core::kCollapseDPrime)
    return UCalcPc::Core::PcBeyondCollapse(dPrime);
  return UCalcPc::Integrate(SolverPcIntegrand, -UCalcPc::Core::kHalfPi,
                            UCalcPc::Core::kHalfPi);
}

Extended SolverDPc(Extended dPrime) {
  SolverDPrime = dPrime;
  ClearFpuErrors();
  return UCalcPc::Integrate(DerivIntegrand, -UCalcPc::Core::kHalfPi,
                            UCalcPc::Core::kHalfPi);
}

}  // namespace UCalcD
