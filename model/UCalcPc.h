// Proportion correct of the K-alternative forced-choice model,
//
//   Pc(K, d') = ∫ φ(x − d') Φ(x)^(K−1) dx   over the real line,
//
// evaluated by adaptive 9-point Gauss–Legendre integration after the
// substitution x = tan θ.  Also home of the integrator and of the normal
// functions that both model modules use.
#pragma once

#include <cstdint>

#include "model/Extended.h"
#include "model/Integrator.h"
#include "model/NormalFunctions.h"

namespace UCalcPc {

// Integrand parameters, written by PcFromDPrime just before it integrates.
// Thread-local: each thread has its own pair, so threads may compute in
// parallel; on one thread they behave as plain module variables (start at
// zero, keep their last value).
extern thread_local Extended ModelDPrime;
extern thread_local std::int32_t ModelK;

// φ(tan θ − ModelDPrime) Φ(tan θ)^(ModelK−1) / cos²θ.
Extended PcIntegrand(Extended theta);

// Pc(K, d').  K ≥ 2 is the caller's responsibility.  Raises EOverflow for
// |d'| above about 1.09e2466 and EIntOverflow for K = INT32_MIN.
Extended PcFromDPrime(std::int32_t K, Extended dPrime);

}  // namespace UCalcPc
