#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Digits.h"
#include "model/DPrimeSearch.h"
#include "model/UCalcD.h"
#include "model/UCalcPc.h"
#include "text/UNumText.h"

using DPrimeSearch::DPrimeFromPcByScan;
using DPrimeSearch::Outcome;

namespace {

struct Recorder : UCalcD::SolverReporter {
  std::vector<std::string> progress;
  int errors = 0;
  void ShowProgress(const std::string& text) override { progress.push_back(text); }
  void BracketError(const std::string&) override { ++errors; }
};

std::vector<std::string> UpperLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back("U_b = " + UNumText::FloatToStr(1.0L + 0.5L * i));
  return lines;
}

TEST(DPrimeSearch, BracketsAndSolves) {
  UNumText::SetDecimalSeparator('.');
  const Extended tenthLower = -2.5L + std::ldexp(1.0L, -62);
  const struct {
    std::int32_t K;
    Extended pc;
    Extended lower, upper;
    int upperLines;
    const char* shown;  // at 5 digits
  } cases[] = {
      {2, 0.76L, 0.2L, 1.0L, 1, "0.99886"},
      {2, 0.76025L, 0.2L, 1.5L, 2, "1"},
      {4, 0.9L, 0.2L, 2.5L, 4, "2.4516"},
      {10, 0.5L, 0.2L, 1.5L, 2, "1.4748"},
      {2, 0.999L, 0.2L, 4.5L, 8, "4.3702"},
      {2, 0.3L, -1.0L, 1.0L, 1, "-0.74161"},
      {2, 0.5L, -0.1L, 1.0L, 1, "0"},
      {4, 0.25L, -0.1L, 1.0L, 1, "0"},
      {2, 0.039L, tenthLower, 1.0L, 1, "-2.4924"},
      {2, 0.9999999999L, 0.2L, 9.0L, 17, "8.9963"},
  };
  for (const auto& c : cases) {
    Recorder r;
    const auto result = DPrimeFromPcByScan(c.K, c.pc, &r);
    ASSERT_EQ(result.outcome, Outcome::Solved) << c.shown;
    EXPECT_TRUE(SameBits(result.upper, c.upper)) << c.shown;
    // The lower candidates come from repeated subtraction of the Extended
    // nearest to 0.3, so they are near, not at, the decimal values.
    EXPECT_LT(std::fabs(result.lower - c.lower), 1e-18L) << c.shown;
    EXPECT_EQ(UNumText::FloatToStrF(result.dPrime, UNumText::ffGeneral, 5, 3),
              c.shown);
    EXPECT_EQ(r.progress, UpperLines(c.upperLines)) << c.shown;
    EXPECT_EQ(r.errors, 0);
    // The same solve as the solver itself would make on that bracket.
    EXPECT_TRUE(SameBits(result.dPrime,
                         UCalcD::DPrimeFromPc(c.K, c.pc, result.lower,
                                              result.upper)));
  }
}

TEST(DPrimeSearch, TenthLowerCandidateIsOneUnitAboveMinus2Point5) {
  const auto result = DPrimeFromPcByScan(2, 0.039L);
  EXPECT_TRUE(SameBits(result.lower, -2.5L + std::ldexp(1.0L, -62)));
}

TEST(DPrimeSearch, TargetsOutsideTheScannedRange) {
  for (Extended pc : {0.038L, 0.01L}) {
    Recorder r;
    const auto result = DPrimeFromPcByScan(2, pc, &r);
    EXPECT_EQ(result.outcome, Outcome::PcTooSmall);
    EXPECT_TRUE(r.progress.empty());
    EXPECT_TRUE(SameBits(result.limitDPrime, -2.5L + std::ldexp(1.0L, -62)));
    EXPECT_TRUE(SameBits(result.limitPc,
                         UCalcPc::PcFromDPrime(2, result.limitDPrime)));
  }
  Recorder r;
  const auto result = DPrimeFromPcByScan(2, 0.99999999999L, &r);
  EXPECT_EQ(result.outcome, Outcome::PcTooLarge);
  EXPECT_EQ(r.progress, UpperLines(18));  // the last one is for 9.5
  EXPECT_TRUE(SameBits(result.limitDPrime, 9.0L));
  EXPECT_TRUE(SameBits(result.limitPc, UCalcPc::PcFromDPrime(2, 9)));
}

}  // namespace
