// d' from the command line must be the window's d' to the last bit: both go
// through the same bracket scans and solver.  Checked in-process (bit for bit)
// and through the binary (all 18 digits it can print).
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "RunMafc.h"
#include "cli/Conversion.h"
#include "model/DPrimeSearch.h"
#include "model/UCalcPc.h"
#include "text/UNumText.h"

namespace {

struct BracketCase {
  std::int32_t k;
  const char* pc;
};

void PrintTo(const BracketCase& c, std::ostream* os) { *os << "K " << c.k << " Pc " << c.pc; }

// Targets whose brackets differ: each lower and upper scan end that matters,
// below chance, and a large K.
const BracketCase kBracketCases[] = {
    {2, "0.76"},          // 0.2 .. 1
    {2, "0.76025"},       // 0.2 .. 1.5
    {4, "0.9"},           // 0.2 .. 2.5
    {2, "0.999"},         // 0.2 .. 4.5
    {2, "0.3"},           // -1 .. 1, below chance
    {3, "0.2"},           // below chance for K = 3
    {2, "0.039"},         // the tenth lower candidate, -2.5 + 2^-62
    {2, "0.9999999999"},  // the last upper candidate, 9
    {1000, "0.999"},      // large K
};

Extended Read(const char* text) { return UNumText::StrToFloat(text, '.'); }

std::string Show18(Extended v) {
  return UNumText::FloatToStrF(v, UNumText::ffGeneral, 18, 0, '.');
}

class DPrimeAgreesWithModel : public testing::TestWithParam<BracketCase> {};

TEST_P(DPrimeAgreesWithModel, BitForBitInProcess) {
  const auto [k, text] = GetParam();
  const DPrimeSearch::Result expected = DPrimeSearch::DPrimeFromPcByScan(k, Read(text));
  ASSERT_EQ(expected.outcome, DPrimeSearch::Outcome::Solved);
  const Extended got = MafcCli::DPrimeFor(k, Read(text), text, 5);
  // The 80 value bits, not a comparison that could hide a sign or a NaN.
  EXPECT_EQ(std::memcmp(&got, &expected.dPrime, 10), 0)
      << Show18(got) << " vs " << Show18(expected.dPrime);
}

TEST_P(DPrimeAgreesWithModel, BinaryPrintsTheModelsValueTo18Digits) {
  const auto [k, text] = GetParam();
  const Extended expected = DPrimeSearch::DPrimeFromPcByScan(k, Read(text)).dPrime;
  const MafcRun run =
      RunMafc({"dprime", "--model", "window", "-k", std::to_string(k), "--digits", "18", text});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Show18(expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Brackets, DPrimeAgreesWithModel, testing::ValuesIn(kBracketCases));

TEST(PcAgreesWithModel, BinaryPrintsTheModelsValueTo18Digits) {
  const char* dPrimes[] = {"1", "-1", "0", "2.5", "-2.5", "7", "0.001"};
  for (const std::int32_t k : {2, 10, 1000}) {
    std::vector<std::string> args{"pc", "--model", "window", "-k", std::to_string(k),
                                  "--digits", "18"};
    std::string expected;
    for (const char* d : dPrimes) {
      args.push_back(d);
      expected += Show18(UCalcPc::PcFromDPrime(k, Read(d))) + "\n";
    }
    const MafcRun run = RunMafc(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << "K = " << k;
  }
}

}  // namespace
