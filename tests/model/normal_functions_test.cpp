#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "Digits.h"
#include "model/NormalFunctions.h"

using namespace UCalcPc;

namespace {

struct Case {
  const char* name;
  Extended (*f)(Extended);
  Extended x;
  const char* expected;  // 18 significant digits
};

// Reference values to 18 digits; an exponential and logarithm accurate to
// about one unit in the last place reproduce them to 17.
const Case kCases[] = {
    {"Cdf(1)", NormalCdf, 1, "0.841344746068542949"},
    {"Cdf(-1)", NormalCdf, -1, "0.158655253931457051"},
    {"Cdf(2)", NormalCdf, 2, "0.977249868051820793"},
    {"Cdf(-2)", NormalCdf, -2, "0.0227501319481792072"},
    {"Cdf(6.8)", NormalCdf, 6.8L, "0.999999999994769042"},
    // The tail formula is a rational approximation, not the exact tail.
    {"Cdf(7)", NormalCdf, 7, "0.999999999998720177"},
    {"Density(0)", NormalDensity, 0, "0.398942280401432678"},
    {"Density(1)", NormalDensity, 1, "0.241970724519143350"},
    {"Slope(1)", NormalDensitySlope, 1, "-0.241970724519143350"},
    {"Slope(2)", NormalDensitySlope, 2, "-0.107981933026376104"},
};

TEST(NormalFunctions, ReferenceValues) {
  for (const Case& c : kCases)
    EXPECT_TRUE(AgreesTo(17, c.f(c.x), c.expected)) << c.name;
  // The lower tail is 0.5 − (Φ(7) − 0.5): accurate in absolute terms only.
  EXPECT_TRUE(AgreesTo(9, NormalCdf(-7), "1.27982257e-12"));
}

TEST(NormalFunctions, ExactValues) {
  EXPECT_TRUE(SameBits(NormalCdf(0.0L), 0.5L));
  EXPECT_TRUE(SameBits(NormalCdf(-0.0L), 0.5L));
  EXPECT_TRUE(SameBits(NormalHalfArea(0.0L), 0.0L));
  EXPECT_TRUE(SameBits(NormalCdf(9), 1.0L - std::ldexp(1.0L, -63)));
  EXPECT_TRUE(SameBits(NormalCdf(-9), std::ldexp(1.0L, -63)));
  EXPECT_TRUE(SameBits(NormalCdf(10), 1.0L));
  EXPECT_TRUE(SameBits(NormalCdf(-10), 0.0L));
}

TEST(NormalFunctions, SeriesAndTailMeetAtTheStoredLimit) {
  const Extended limit = 6.8L;
  EXPECT_TRUE(AgreesTo(17, NormalCdf(limit), "0.999999999994769042"));
  EXPECT_EQ(LastSeriesPasses(), 39);
  // One unit above, the tail formula takes over and the value steps down.
  const Extended above = std::nextafter(limit, 10.0L);
  EXPECT_TRUE(AgreesTo(17, NormalCdf(above), "0.999999999994768995"));
  EXPECT_LT(NormalCdf(above), NormalCdf(limit));
}

TEST(NormalFunctions, SeriesPassCounts) {
  const struct {
    Extended x;
    int passes;
  } cases[] = {{1, 12}, {2, 16}, {3, 21}, {5, 30}};
  for (const auto& c : cases) {
    NormalHalfArea(c.x);
    EXPECT_EQ(LastSeriesPasses(), c.passes) << "x = " << static_cast<double>(c.x);
  }
}

TEST(NormalFunctions, HalfAreaIsEven) {
  for (Extended x : {0.1L, 0.7L, 1.0L, 3.3L, 6.8L, 7.0L, 12.0L, 40.0L})
    EXPECT_TRUE(SameBits(NormalHalfArea(-x), NormalHalfArea(x)));
}

TEST(NormalFunctions, LowerTailIsAMultipleOfTwoToTheMinus65) {
  for (Extended x : {-0.7L, -1.5L, -3.0L, -6.0L, -8.5L}) {
    const Extended scaled = std::ldexp(NormalCdf(x), 65);
    EXPECT_EQ(scaled, std::floor(scaled)) << static_cast<double>(x);
  }
}

TEST(NormalFunctions, PositivePower) {
  for (std::int32_t n : {0, 1, 9, 1000, 2147483647}) {
    EXPECT_TRUE(SameBits(PositivePower(n, 1.0L), 1.0L)) << n;
    EXPECT_TRUE(SameBits(PositivePower(n, 0.0L), 0.0L)) << n;
    EXPECT_TRUE(SameBits(PositivePower(n, -0.5L), 0.0L)) << n;
  }
  EXPECT_TRUE(SameBits(PositivePower(0, 0.5L), 1.0L));
  EXPECT_TRUE(AgreesTo(18, PositivePower(9, 0.5L), "0.00195312500000000000"));
}

TEST(NormalFunctions, FarArgumentsUnderflowQuietly) {
  EXPECT_EQ(NormalDensity(151), 0.0L);
  EXPECT_EQ(NormalDensity(1e19L), 0.0L);
  EXPECT_EQ(NormalCdf(1e19L), 1.0L);
  EXPECT_EQ(NormalCdf(-1e19L), 0.0L);
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO), 0);
}

}  // namespace
