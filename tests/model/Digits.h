// Comparing a computed Extended with a reference value given in decimal.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/Extended.h"

inline Extended Decimal(const std::string& text) {
  return std::strtold(text.c_str(), nullptr);
}

// Agreement to `digits` significant digits: |actual − expected| within one
// unit of the last of those digits.
inline ::testing::AssertionResult AgreesTo(int digits, Extended actual,
                                           const std::string& expected) {
  const Extended e = Decimal(expected);
  const Extended tol = std::fabs(e) * std::pow(10.0L, 1 - digits);
  if (std::fabs(actual - e) <= tol) return ::testing::AssertionSuccess();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.20Lg", actual);
  return ::testing::AssertionFailure()
         << buf << " differs from " << expected << " beyond " << digits
         << " significant digits";
}

// Exact bit equality, reported with both values in hexadecimal.
inline ::testing::AssertionResult SameBits(Extended a, Extended b) {
  if (std::memcmp(&a, &b, 10) == 0) return ::testing::AssertionSuccess();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%La vs %La", a, b);
  return ::testing::AssertionFailure() << buf;
}
