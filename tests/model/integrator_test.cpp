#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "Digits.h"
#include "model/Errors.h"
#include "model/Integrator.h"
#include "model/NormalFunctions.h"

using namespace UCalcPc;

namespace {

// Integrands that count their evaluations.
thread_local long evaluations = 0;
Extended Zero(Extended) { ++evaluations; return 0.0L; }
Extended One(Extended) { ++evaluations; return 1.0L; }
Extended Identity(Extended x) { ++evaluations; return x; }
Extended Square(Extended x) { ++evaluations; return x * x; }
Extended Tiny(Extended) { ++evaluations; return 1e-12L; }
Extended Density(Extended x) { ++evaluations; return NormalDensity(x); }
Extended Exponential(Extended x) { ++evaluations; return std::exp(x); }

struct Outcome {
  Extended value;
  long gaussCalls;
  int depth;
  long evaluations;
};

Outcome Integrated(RealFunction f, Extended a, Extended b) {
  evaluations = 0;
  ResetIntegratorStats();
  const Extended v = Integrate(f, a, b);
  const IntegratorStats s = CurrentIntegratorStats();
  return {v, static_cast<long>(s.gaussCalls), s.maxDepth, evaluations};
}

TEST(Integrator, NodeAndWeightTables) {
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(GaussNodes[8 - i], -GaussNodes[i]) << i;
    EXPECT_TRUE(SameBits(GaussWeights[8 - i], GaussWeights[i])) << i;
  }
  EXPECT_TRUE(SameBits(GaussNodes[4], 0.0L));
  Extended sum = 0;
  for (Extended w : GaussWeights) sum = sum + w;
  EXPECT_TRUE(SameBits(sum, 2.0L - 9 * std::ldexp(1.0L, -63)));
}

TEST(Integrator, ExactResults) {
  EXPECT_TRUE(SameBits(GaussLegendre9(One, -1, 1), 2.0L - 9 * std::ldexp(1.0L, -63)));

  const Extended oneMinus = 1.0L - 9 * std::ldexp(1.0L, -64);
  const struct {
    const char* name;
    RealFunction f;
    Extended a, b, value;
    long gaussCalls;
  } cases[] = {
      {"0 on [0, 0.5]", Zero, 0, 0.5L, 0, 2},
      {"0 on [0, 1]", Zero, 0, 1, 0, 6},
      {"0 on [0, 4]", Zero, 0, 4, 0, 30},
      {"0 on [3, 3]", Zero, 3, 3, 0, 2},
      {"1 on [0, 1]", One, 0, 1, oneMinus, 6},
      {"1 on [1, 0]", One, 1, 0, -oneMinus, 6},
      {"x on [-0.5, 0.5]", Identity, -0.5L, 0.5L, 0, 6},
      {"x² on [0, 0.5]", Square, 0, 0.5L,
       std::ldexp(static_cast<Extended>(3074457345618258601ull), -66), 6},
  };
  for (const auto& c : cases) {
    const Outcome r = Integrated(c.f, c.a, c.b);
    EXPECT_TRUE(SameBits(r.value, c.value)) << c.name;
    // Every RefineIntegral call makes two 9-point estimates.
    EXPECT_EQ(r.gaussCalls, c.gaussCalls) << c.name;
    EXPECT_EQ(r.evaluations, 9 * c.gaussCalls) << c.name;
  }
}

TEST(Integrator, WideIntervalsAreAlwaysSplit) {
  // [0, 4]: widths 4, 2 and 1 are split whatever the estimates say; the
  // leaves of width 0.5 are at level 3.
  EXPECT_EQ(Integrated(Zero, 0, 4).depth, 3);
}

TEST(Integrator, AbsoluteEscapeAcceptsTinyIntegrals) {
  const Outcome r = Integrated(Tiny, 0, 0.5L);
  EXPECT_EQ(r.gaussCalls, 2);
  EXPECT_TRUE(AgreesTo(18, r.value, "5e-13"));
}

TEST(Integrator, SmoothIntegrands) {
  const struct {
    const char* name;
    RealFunction f;
    Extended a, b;
    const char* value;
    long gaussCalls;
    int depth;
  } cases[] = {
      {"φ on [-1, 1]", Density, -1, 1, "0.682689492137085897", 14, 2},
      {"φ on [-10, 10]", Density, -10, 10, "1", 126, 5},
      {"exp on [0, 1]", Exponential, 0, 1, "1.71828182845904523", 6, 1},
  };
  for (const auto& c : cases) {
    const Outcome r = Integrated(c.f, c.a, c.b);
    EXPECT_TRUE(AgreesTo(18, r.value, c.value)) << c.name;
    EXPECT_EQ(r.gaussCalls, c.gaussCalls) << c.name;
    EXPECT_EQ(r.depth, c.depth) << c.name;
  }
}

// An integrand that fails must end the integration at once, with the error
// class of its first fault and no flags left behind.
Extended Overflowing(Extended x) {
  ++evaluations;
  return x > 0.25L ? std::numeric_limits<Extended>::max() * (x + 1) : 1.0L;
}
Extended DividingByZero(Extended x) {
  ++evaluations;
  volatile Extended zero = 0.0L;
  return x > 0.25L ? 1.0L / zero : 1.0L;
}
Extended Invalid(Extended x) {
  ++evaluations;
  volatile Extended inf = std::numeric_limits<Extended>::infinity();
  return x > 0.25L ? inf - inf : 1.0L;
}
Extended QuietNaN(Extended) {
  ++evaluations;
  return std::numeric_limits<Extended>::quiet_NaN();
}

template <class E>
void ExpectStopsWith(RealFunction f) {
  evaluations = 0;
  EXPECT_THROW(Integrate(f, 0, 1), E);
  EXPECT_LE(evaluations, 18);  // stopped within the first estimates
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT & ~FE_UNDERFLOW), 0);
}

TEST(Integrator, FaultsEndTheIntegration) {
  ExpectStopsWith<EOverflow>(Overflowing);
  ExpectStopsWith<EZeroDivide>(DividingByZero);
  ExpectStopsWith<EInvalidOp>(Invalid);
  ExpectStopsWith<EInvalidOp>(QuietNaN);
}

}  // namespace
