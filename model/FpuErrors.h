// Arithmetic faults without hardware traps.
//
// The model runs with every floating-point exception masked (the default on
// x86-64), so an invalid operation, a division by zero or an overflow leaves a
// sticky flag and an infinity or NaN behind instead of stopping the program.
// The model calls CheckFpuErrors() at defined points (after every integrand
// evaluation and every solver step) and turns a raised flag into the matching
// error class.  Underflow, denormal operands and inexact results stay silent.
#pragma once

#include <cfenv>
#include <cstdint>

#include "model/Errors.h"

constexpr int kFpuErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Forget the flags of earlier computations; called when a model entry point
// starts and after an error has been raised.
inline void ClearFpuErrors() noexcept { std::feclearexcept(FE_ALL_EXCEPT); }

// Raises the error for the flags set since the last clear.  Several flags can
// be set by one fault (an overflow to infinity followed by inf - inf); the
// first fault is the one reported: an overflow or a division by zero yields an
// infinity whose later use may be invalid, while a NaN never overflows or
// divides by zero, so overflow > division by zero > invalid.
[[noreturn]] void RaiseFpuError(int flags);

inline void CheckFpuErrors() {
  const int flags = std::fetestexcept(kFpuErrorFlags);
  if (flags != 0) RaiseFpuError(flags);
}

// K - 1 and other 32-bit integer steps are overflow-checked.
inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}
