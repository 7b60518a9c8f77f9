#include "model/NormalFunctions.h"

#include <cmath>

#include "model/ElementaryFunctions.h"

namespace UCalcPc {
namespace {

// Nearest Extended values of the decimal constants.
constexpr Extended kTwoPi = 6.283185307179586476925286766559005768L;
constexpr Extended kTailLimit = 6.8L;
constexpr Extended kTailA = 0.22L;
constexpr Extended kTailB = 0.704L;

thread_local int lastSeriesPasses = 0;

// √(2π) is the square root of the stored 2π, taken on every use in the
// original arithmetic; the square root is correctly rounded, so computing it
// once gives the same Extended.
const Extended kSqrtTwoPi = std::sqrt(kTwoPi);
// 1 / √(2π), rounded after the square root (not the nearest to 1/√(2π)).
const Extended kInvSqrtTwoPi = 1.0L / kSqrtTwoPi;

}  // namespace

Extended NormalDensity(Extended x) {
  const Extended c = kInvSqrtTwoPi;
  const Extended e = Exp((x * x) * -0.5L);
  return e * c;
}

Extended NormalDensitySlope(Extended y) {
  const Extended c = kInvSqrtTwoPi;
  const Extended e = Exp((y * y) * -0.5L);
  return (e * c) * (-y);
}

Extended NormalHalfArea(Extended x) {
  x = std::fabs(x);
  if (x > kTailLimit) {
    // Rational approximation of the upper tail 1 − Φ(x).
    const Extended a = x * x;
    const Extended t = 1.0L / ((kTailA * a) + kTailB);
    const Extended u = (a + 3.0L) - t;
    const Extended v = 1.0L - (1.0L / u);
    const Extended e = Exp(a * -0.5L);
    return 0.5L - ((e * v) / (kSqrtTwoPi * x));
  }
  if (x <= 0.0L) return 0.0L;

  // Series: pass k forms D_k = (C_{k−1} − D_{k−1})·A/(2k), adds D_k/(2k+1)
  // to S and forms C_k = (D_k − C_{k−1})·A/(2k+1), from D_0 = 1, C_0 = A,
  // S = 1, with A = x²/4.  S → e^{x²/8}·(√(2π)/x)·(Φ(x) − 1/2).  It stops
  // when S no longer changes (at most 39 passes on (0, 6.8]).
  const Extended A = (x * x) * 0.25L;
  Extended D = 1.0L;
  Extended C = A;
  Extended S = 1.0L;
  Extended P = 0.0L;
  int i = 2;  // never passes 80: no overflow check needed in practice
  int passes = 0;
  for (;;) {
    ++passes;
    D = ((C - D) * A) / static_cast<Extended>(i);
    ++i;
    S = (D / static_cast<Extended>(i)) + S;
    if (S == P) break;
    C = ((D - C) * A) / static_cast<Extended>(i);
    ++i;
    P = S;
  }
  lastSeriesPasses = passes;
  return ((Exp(A * -0.5L) * x) * S) / kSqrtTwoPi;
}

Extended NormalCdf(Extended x) {
  if (x < 0.0L) {
    const Extended r = 0.5L - NormalHalfArea(std::fabs(x));
    return r < 0.0L ? 0.0L : r;
  }
  if (x <= 0.0L) return 0.5L;
  const Extended r = NormalHalfArea(x) + 0.5L;
  return r > 1.0L ? 1.0L : r;
}

Extended PositivePower(std::int32_t n, Extended x) {
  // ln 1 is exactly 0 and e^0 exactly 1: the common case Φ(t) = 1 needs
  // neither instruction.
  if (x == 1.0L) return 1.0L;
  if (x > 0.0L) return Exp(Ln(x) * static_cast<Extended>(n));
  return 0.0L;
}

int LastSeriesPasses() { return lastSeriesPasses; }

}  // namespace UCalcPc
