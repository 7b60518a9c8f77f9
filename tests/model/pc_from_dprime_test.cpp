#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Digits.h"
#include "model/Errors.h"
#include "model/Integrator.h"
#include "model/ThetaCache.h"
#include "model/UCalcD.h"
#include "model/UCalcPc.h"

using UCalcPc::PcFromDPrime;

namespace {

TEST(PcFromDPrime, ReferenceValues) {
  const struct {
    std::int32_t K;
    Extended d;
    const char* pc;  // 18 digits; promised to 16
  } cases[] = {
      {2, 1, "0.760249938906523211"},     {2, -1, "0.239750061093476722"},
      {2, 0, "0.500000000000000078"},     {4, 0, "0.250000000000000069"},
      {10, 0, "0.0999999999999999999"},   {4, 1, "0.552031438443016285"},
      {10, 2, "0.673645479006935265"},    {1000, 3, "0.411597179970868448"},
      {2, 0.2L, "0.556231458009142578"},  {2, -0.1L, "0.471814011101491728"},
      {2, -2.5L, "0.0385499358717708914"}, {2, 8, "0.999999992291371045"},
      {2, 9, "0.999999999901691980"},     {2, 12, "0.999999999999999972"},
      {2, 30, "1.00000000000000002"},     {2, 37.49L, "1"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(AgreesTo(16, PcFromDPrime(c.K, c.d), c.pc))
        << "K = " << c.K << ", d' = " << static_cast<double>(c.d);
}

TEST(PcFromDPrime, QuadratureErrorIsReturnedUnclamped) {
  EXPECT_GT(PcFromDPrime(2, 0), 0.5L);
  EXPECT_LT(PcFromDPrime(10, 0), 0.1L);
  EXPECT_GT(PcFromDPrime(2, 30), 1.0L);
}

TEST(PcFromDPrime, TinyValuesForVeryNegativeSensitivity) {
  EXPECT_TRUE(AgreesTo(3, PcFromDPrime(2, -40), "1.61e-243"));
}

// GaussLegendre9 calls and deepest level for the integrand computed entirely
// in Extended: the integrand's rounding noise lies far below the tolerance.
TEST(PcFromDPrime, IntegratorWork) {
  const std::int32_t ks[] = {2, 4, 10, 100, 1000};
  const Extended ds[] = {-2.5L, 0, 1, 3, 9};
  const int expected[5][5][2] = {
      {{50, 6}, {50, 7}, {58, 7}, {58, 7}, {74, 9}},
      {{38, 5}, {54, 7}, {62, 7}, {54, 7}, {74, 9}},
      {{42, 5}, {54, 7}, {54, 7}, {50, 7}, {74, 9}},
      {{38, 5}, {58, 7}, {62, 7}, {62, 7}, {74, 9}},
      {{46, 6}, {62, 7}, {62, 7}, {58, 7}, {66, 9}},
  };
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      UCalcPc::ResetIntegratorStats();
      PcFromDPrime(ks[i], ds[j]);
      const auto s = UCalcPc::CurrentIntegratorStats();
      EXPECT_EQ(s.gaussCalls, expected[i][j][0])
          << "K = " << ks[i] << ", d' = " << static_cast<double>(ds[j]);
      EXPECT_EQ(s.maxDepth, expected[i][j][1])
          << "K = " << ks[i] << ", d' = " << static_cast<double>(ds[j]);
    }
}

TEST(PcFromDPrime, NodeCacheDoesNotChangeResults) {
  for (std::int32_t K : {2, 7, 1000, 300000000})
    for (Extended d = -3; d <= 10; d += 0.7L) {
      UCalcPc::ThetaCache::Clear();
      const Extended cold = PcFromDPrime(K, d);
      PcFromDPrime(K, d + 0.1L);  // fills the cache with neighbouring nodes
      EXPECT_TRUE(SameBits(PcFromDPrime(K, d), cold));
    }
}

// The derivative integrals are accurate in absolute terms: near d' = 9 the
// result is a small difference of large positive and negative parts.
TEST(SolverDerivative, ReferenceValues) {
  const struct {
    std::int32_t K;
    Extended d;
    const char* dpc;
    Extended absTol;
  } cases[] = {
      {2, 0, "0.282094791773878431", 1e-17L},
      {2, 1, "0.219695644733861023", 1e-17L},
      {2, 9, "4.52826466696549070e-10", 1e-18L},
      {4, 0, "0.257343843250991188", 1e-17L},
      {4, 1, "0.316635333664703539", 1e-17L},
  };
  for (const auto& c : cases) {
    UCalcD::SolverK = c.K;
    EXPECT_NEAR(static_cast<double>(UCalcD::SolverDPc(c.d) - Decimal(c.dpc)), 0,
                static_cast<double>(c.absTol))
        << "K = " << c.K << ", d' = " << static_cast<double>(c.d);
  }
}

TEST(SolverPc, EqualsPcFromDPrimeBitForBit) {
  for (std::int32_t K : {2, 3, 4, 10, 1000, 200000000, 2147483647})
    for (Extended d = -2.5L; d <= 9.5L; d += 0.25L) {
      UCalcD::SolverK = K;
      EXPECT_TRUE(SameBits(UCalcD::SolverPc(d), PcFromDPrime(K, d)))
          << "K = " << K << ", d' = " << static_cast<double>(d);
    }
}

TEST(ModuleState, TheTwoModulesDoNotShareParameters) {
  UCalcD::SolverK = 2;
  const Extended first = UCalcD::SolverPc(1);
  const Extended other = PcFromDPrime(10, 2);
  EXPECT_EQ(UCalcD::SolverK, 2);
  EXPECT_TRUE(SameBits(UCalcD::SolverDPrime, 1.0L));
  EXPECT_TRUE(SameBits(UCalcD::SolverPc(1), first));
  EXPECT_EQ(UCalcPc::ModelK, 10);
  EXPECT_TRUE(SameBits(UCalcPc::ModelDPrime, 2.0L));
  EXPECT_TRUE(SameBits(PcFromDPrime(10, 2), other));
}

TEST(PcFromDPrime, ArithmeticErrors) {
  EXPECT_THROW(PcFromDPrime(2, 1e3000L), EOverflow);
  EXPECT_THROW(PcFromDPrime(2, -1e3000L), EOverflow);
  EXPECT_THROW(PcFromDPrime(std::numeric_limits<std::int32_t>::min(), 1),
               EIntOverflow);
  EXPECT_THROW(PcFromDPrime(2, std::numeric_limits<Extended>::quiet_NaN()),
               EInvalidOp);
  UCalcD::SolverK = 2;
  EXPECT_THROW(UCalcD::SolverDPc(1e3000L), EOverflow);
  // The environment is clean again: the next evaluation is unaffected.
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
  EXPECT_TRUE(AgreesTo(16, PcFromDPrime(2, 1), "0.760249938906523211"));
  // Just inside the range of d'·d' no error arises.
  EXPECT_TRUE(SameBits(PcFromDPrime(2, 1e2466L), 1.0L));
  EXPECT_TRUE(SameBits(PcFromDPrime(2, -1e2466L), 0.0L));
}

// Beyond d' ≈ 37.49 the integrator would lose the peak of the integrand and
// Pc would fall towards 0; it stays at its true value, 1.
TEST(PcFromDPrime, StaysAtOneForLargeSensitivity) {
  for (Extended d : {37.4906L, 37.5L, 38.0L, 40.0L, 50.0L, 1e6L, 1e100L}) {
    EXPECT_TRUE(SameBits(PcFromDPrime(2, d), 1.0L)) << static_cast<double>(d);
    EXPECT_TRUE(SameBits(PcFromDPrime(2147483647, d), 1.0L));
  }
  EXPECT_TRUE(AgreesTo(17, PcFromDPrime(2, 37.49L), "1"));
  EXPECT_LT(PcFromDPrime(2, 37.49L), 1.0L + 1e-15L);
}

// The plain power Φ^(K−1) carries noise of about (K−1)·2.7·10^−20; past
// 2·10^8 the power is formed from the tail probability instead, so the work
// of a call stays bounded for every K.
TEST(PcFromDPrime, BoundedWorkForVeryLargeK) {
  for (std::int32_t K : {200000000, 200000001, 1000000000, 2147483647}) {
    Extended previous = 0;
    for (Extended d = -3; d <= 12; d += 0.5L) {
      UCalcPc::ResetIntegratorStats();
      const Extended pc = PcFromDPrime(K, d);
      EXPECT_LT(UCalcPc::CurrentIntegratorStats().gaussCalls, 400)
          << "K = " << K << ", d' = " << static_cast<double>(d);
      EXPECT_GE(pc, previous) << "K = " << K;  // increasing in d'
      previous = pc;
    }
    // At d' = 0 every alternative is alike: Pc = 1/K.
    EXPECT_NEAR(static_cast<double>(PcFromDPrime(K, 0) * K), 1.0, 1e-9);
  }
}

}  // namespace
