// Bad input, infinite d', underflow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "precise/Precise.h"

namespace mafc::precise {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct BadCall {
  std::function<void()> call;
  std::string sentence;
};

TEST(PreciseDomain, BadInputRaisesItsSentence) {
  const BadCall cases[] = {
      {[] { DPrime(2, 1.5); }, "Pc 1.5 is not strictly between 0 and 1."},
      {[] { DPrime(2, 0); }, "Pc 0 is not strictly between 0 and 1."},
      {[] { DPrime(4, 1); }, "Pc 1 is not strictly between 0 and 1."},
      {[] { DPrime(4, -0.25); }, "Pc -0.25 is not strictly between 0 and 1."},
      {[] { DPrime(4, kNaN); }, "Pc nan is not strictly between 0 and 1."},
      {[] { DPrimeFromErrorRate(2, 0); },
       "The error rate 0 is not strictly between 0 and 1."},
      {[] { DPrimeFromErrorRate(2, kInf); },
       "The error rate inf is not strictly between 0 and 1."},
      {[] { Evaluate(1, 0); }, "K must be an integer from 2 to 2147483647; got 1."},
      {[] { Pc(-3, 0); }, "K must be an integer from 2 to 2147483647; got -3."},
      {[] { ErrorRate(2147483648, 0); },
       "K must be an integer from 2 to 2147483647; got 2147483648."},
      {[] { DPrime(0, 0.5); }, "K must be an integer from 2 to 2147483647; got 0."},
      {[] { PcSlope(2, kNaN); }, "d' must be a number; got NaN."},
  };
  for (const BadCall& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for: " << c.sentence;
    } catch (const mafc::Error& e) {
      EXPECT_EQ(e.what(), c.sentence);
    }
  }
}

TEST(PreciseDomain, InfiniteAndHugeDPrimeGiveTheLimits) {
  for (std::int64_t k : {2, 5, 2147483647}) {
    for (double d : {kInf, 1e300, 200.0}) {
      const PcValue v = Evaluate(k, d);
      EXPECT_EQ(v.pc, 1.0);
      EXPECT_EQ(v.errorRate, 0.0);
      EXPECT_EQ(v.slope, 0.0);
    }
    for (double d : {-kInf, -1e300, -200.0}) {
      const PcValue v = Evaluate(k, d);
      EXPECT_EQ(v.pc, 0.0);
      EXPECT_EQ(v.errorRate, 1.0);
      EXPECT_EQ(v.slope, 0.0);
    }
  }
}

// Across the whole range and past the point of underflow: no NaN, values in
// [0, 1] that add up to 1, a slope ≥ 0, Pc never decreasing in d'.
TEST(PreciseDomain, SweepStaysFiniteMonotoneAndComplementary) {
  for (std::int64_t k : {2, 3, 7, 100, 65536, 2147483647}) {
    double previous = 0;
    for (double d = -120; d <= 120; d += 0.75) {
      const PcValue v = Evaluate(k, d);
      SCOPED_TRACE(::testing::Message() << "K = " << k << ", d' = " << d);
      ASSERT_TRUE(v.pc >= 0 && v.pc <= 1);
      ASSERT_TRUE(v.errorRate >= 0 && v.errorRate <= 1);
      ASSERT_TRUE(v.slope >= 0 && std::isfinite(v.slope));
      EXPECT_NEAR(v.pc + v.errorRate, 1.0, 2e-16);
      EXPECT_GE(v.pc, previous);
      previous = v.pc;
    }
  }
}

}  // namespace
}  // namespace mafc::precise
