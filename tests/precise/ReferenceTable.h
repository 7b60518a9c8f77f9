// High-precision values of Pc, 1 − Pc and ∂Pc/∂d' computed offline by
// reference/make_reference.py (mpmath at 45 digits, tanh-sinh over pieces
// split at the integrand's mode, from integrands other than the engine's).
#pragma once

#include <cstdint>

namespace mafc::precise::testing {

struct ReferenceRow {
  std::int64_t k;
  double dprime;
  long double pc;
  long double errorRate;
  long double slope;
};

inline constexpr ReferenceRow kReference[] = {
#include "reference/pc_reference.inc"
};

// The accuracy promised for a value of this size: relative 1e−14 down to
// 1e−20, 1e−12 down to 1e−300; below that the value may underflow, so only
// its absolute size is held to it.
inline bool WithinPromise(double got, long double want) {
  const long double error = got > want ? got - want : want - got;
  if (want >= 1e-20L) return error <= 1e-14L * want;
  if (want >= 1e-300L) return error <= 1e-12L * want;
  return error <= 1e-12L * want + 1e-320L;
}

}  // namespace mafc::precise::testing
