// The real type of the whole model and of number entry and display.
#pragma once

#include <limits>

// x87 80-bit extended precision: 64-bit significand, 15-bit exponent.
// Every constant and intermediate of the model is held in this type, and
// reference values depend on its rounding in their last digits.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format (64 significand bits)");
static_assert(std::numeric_limits<Extended>::radix == 2);

// A function of one Extended argument: every integrand, and the function and
// derivative handed to the root finders.
using RealFunction = Extended (*)(Extended);
