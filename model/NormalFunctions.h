// The standard normal functions of the model.  Each is one fixed sequence of
// Extended operations; the last digits of the model's results follow from
// that order, so do not "simplify" the arithmetic.
#pragma once

#include <cstdint>

#include "model/Extended.h"

// Part of module UCalcPc; UCalcD uses the same functions.
namespace UCalcPc {

// φ(x) = exp(−x²/2) / √(2π).
Extended NormalDensity(Extended x);
// Φ(|x|) − 1/2: a series on (0, 6.8], a rational tail formula above 6.8.
Extended NormalHalfArea(Extended x);
// Φ(x), from NormalHalfArea; the lower tail has absolute accuracy only.
Extended NormalCdf(Extended x);
// dφ/dy = −y φ(y).
Extended NormalDensitySlope(Extended y);
// x^n for x > 0 (as exp(n ln x)); exactly 0 for x ≤ 0.
Extended PositivePower(std::int32_t n, Extended x);

// Series passes of the last NormalHalfArea call on this thread that used the
// series (for tests).
int LastSeriesPasses();

}  // namespace UCalcPc
