// The elementary functions of the model, in x87 extended precision.
//
// Exp and Ln are written with the x87 instructions that define them for this
// model (one rounding each where the instruction rounds once); Tan and Cos come
// from the C library, whose extended-precision versions reduce the argument
// with a long π and stay within about one unit in the last place right up to
// ±π/2, where the integrand is evaluated at tan θ of order 10^19.
#pragma once

#include <cmath>

#include "model/Extended.h"

namespace UCalcPc {

// e^x as 2^(x·log2 e): the product is split into its nearest integer k and a
// remainder |f| ≤ 1/2, 2^f is formed as (2^f − 1) + 1 and scaled by 2^k.
// Arguments far below the range give 0 (an underflow, which is silent);
// arguments above it overflow.
inline Extended Exp(Extended x) {
  if (x == -__builtin_infl()) return 0.0L;  // 2^(−∞) would be ∞ − ∞ inside
  constexpr Extended kLog2E = 1.442695040888963407359924681001892137L;
  const Extended t = x * kLog2E;
  Extended k;
  asm("frndint" : "=t"(k) : "0"(t));
  const Extended f = t - k;  // exact
  Extended m;                // 2^f − 1
  asm("f2xm1" : "=t"(m) : "0"(f));
  const Extended p = m + 1.0L;
  Extended r;
  asm("fscale" : "=t"(r) : "0"(p), "u"(k));
  return r;
}

// ln x as one x87 operation, ln 2 × log2 x, rounded once.
inline Extended Ln(Extended x) {
  constexpr Extended kLn2 = 0.693147180559945309417232121458176568L;
  Extended r;
  asm("fyl2x" : "=t"(r) : "0"(x), "u"(kLn2) : "st(1)");
  return r;
}

inline Extended Tan(Extended x) { return tanl(x); }
inline Extended Cos(Extended x) { return cosl(x); }

}  // namespace UCalcPc
