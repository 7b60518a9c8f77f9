#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Digits.h"
#include "model/Errors.h"
#include "model/UCalcD.h"
#include "text/UNumText.h"

using UCalcD::DPrimeFromPc;

namespace {

struct Recorder : UCalcD::SolverReporter {
  std::vector<std::string> progress;
  std::vector<std::string> errors;
  void ShowProgress(const std::string& text) override { progress.push_back(text); }
  void BracketError(const std::string& message) override { errors.push_back(message); }
};

TEST(DPrimeFromPc, ReferenceSolves) {
  const struct {
    std::int32_t K;
    Extended pc, lower, upper;
    const char* dPrime;
    int digits;
    int updates;
  } cases[] = {
      {2, 0.76025L, 0.2L, 1.5L, "1.00000027808235", 15, 4},
      {4, 0.9L, 0.2L, 2.5L, "2.45156942610077", 15, 6},
      {10, 0.5L, 0.2L, 1.5L, "1.47482725898148", 15, 5},
      {2, 0.999L, 0.2L, 4.5L, "4.37024843826600", 15, 9},
      // The slow approaches to a root near 9 end on bits that depend on the
      // elementary functions: nine digits are what can be promised.
      {2, 0.999999999L, 0.2L, 8.5L, "8.48218002525847", 9, 19},
      {2, 0.9999999999L, 0.2L, 9.0L, "8.99629457481349", 9, 20},
      // A root just above the bracket: each update is clamped halfway to the
      // upper bound, and the relative test ends it inside, without a message.
      {2, 0.76025L, 0.0L, 1.0L, "0.999999998575740", 15, 20},
  };
  for (const auto& c : cases) {
    Recorder r;
    const Extended d = DPrimeFromPc(c.K, c.pc, c.lower, c.upper, &r);
    const auto stats = UCalcD::LastSolveStats();
    EXPECT_TRUE(AgreesTo(c.digits, d, c.dPrime)) << c.dPrime;
    EXPECT_EQ(stats.newtonUpdates, c.updates) << c.dPrime;
    EXPECT_FALSE(stats.bisected) << c.dPrime;
    EXPECT_TRUE(r.progress.empty() && r.errors.empty()) << c.dPrime;
  }
}

TEST(DPrimeFromPc, ChanceLevelSnapsToZero) {
  const struct {
    std::int32_t K;
    Extended pc;
    int updates;
  } cases[] = {{2, 0.5L, 4}, {4, 0.25L, 5}};
  for (const auto& c : cases) {
    const Extended d = DPrimeFromPc(c.K, c.pc, -0.1L, 1.0L);
    EXPECT_TRUE(SameBits(d, 0.0L)) << c.K;  // positive zero
    EXPECT_EQ(UCalcD::LastSolveStats().newtonUpdates, c.updates) << c.K;
  }
}

TEST(DPrimeFromPc, BracketAboveTheTargetFallsBackToBisection) {
  UNumText::SetDecimalSeparator('.');
  Recorder r;
  const Extended d = DPrimeFromPc(2, 0.5L, 0.2L, 1.5L, &r);
  EXPECT_TRUE(AgreesTo(15, d, "0.200000000075670"));
  EXPECT_EQ(UCalcD::LastSolveStats().newtonUpdates, 20);
  EXPECT_TRUE(UCalcD::LastSolveStats().bisected);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "上限と下限の組み合わせが不適切です。");
  ASSERT_EQ(r.progress.size(), 33u);
  const std::vector<std::string> first = {
      "m = 0.85...I am calculating.", "m = 0.525...I am calculating.",
      "m = 0.3625...I am calculating.", "m = 0.28125...I am calculating."};
  EXPECT_EQ(std::vector<std::string>(r.progress.begin(), r.progress.begin() + 4),
            first);
  EXPECT_EQ(r.progress.back().substr(0, 4), "m = ");
}

TEST(DPrimeFromPc, ReportsNothingWithoutAReporter) {
  EXPECT_TRUE(AgreesTo(15, DPrimeFromPc(2, 0.5L, 0.2L, 1.5L), "0.200000000075670"));
}

// Newton and bisection on plain functions.
Extended Linear(Extended x) { return 2 * x - 1; }
Extended Slope2(Extended) { return 2; }
Extended Flat(Extended) { return 0.25L; }
Extended NoSlope(Extended) { return 0; }

TEST(NewtonSolve, ConvergesInsideTheBracket) {
  Extended x = 0.1L;
  UCalcD::NewtonSolve(x, Linear, Slope2, 0.5L, 1e-9L, 0, 1);
  EXPECT_TRUE(SameBits(x, 0.75L));
}

TEST(NewtonSolve, ZeroDerivativeRaises) {
  Extended x = 0.5L;
  EXPECT_THROW(UCalcD::NewtonSolve(x, Flat, NoSlope, 0.5L, 1e-9L, 0, 1),
               EZeroDivide);
  x = 0.5L;  // 0 / 0
  EXPECT_THROW(UCalcD::NewtonSolve(x, Flat, NoSlope, 0.25L, 1e-9L, 0, 1),
               EInvalidOp);
}

TEST(BisectSolve, RootAtZeroStopsAtTheAbsoluteFloor) {
  Recorder r;
  Extended x = 99;
  UCalcD::BisectSolve(Linear, x, 1.0L, -1.0L, -0.1L, 1.0L, 1e-9L, &r);
  EXPECT_LT(std::fabs(x), 1e-9L);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_GE(r.progress.size(), 25u);
}

}  // namespace
