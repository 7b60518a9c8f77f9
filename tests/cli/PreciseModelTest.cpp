// The precise model on the command line (the default): results against
// values computed independently at 50 digits, the error rate and its
// inverse, Pc the window's search cannot bracket, and the options that only
// one model has.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

// Computed by tests/cli/precise_references.py with mpmath at 50 significant
// digits: K = 2 by the closed form Pc = Phi(d'/sqrt 2), other K by
// tanh-sinh quadrature of the integral.
struct Reference {
  int k;
  const char* value;     // the input, as typed
  const char* expected;  // 20 significant digits
};

void PrintTo(const Reference& r, std::ostream* os) { *os << "K " << r.k << " value " << r.value; }

const Reference kPc[] = {
    {2, "1", "0.76024993890652326884"},    {2, "-1", "0.23975006109347673116"},
    {2, "0.5", "0.63816319508411846649"},  {2, "3", "0.98305257323765536353"},
    {4, "1", "0.55203143844301628564"},    {10, "2", "0.67364547900693526576"},
    {1000, "3", "0.41159717997086849754"},
};

const Reference kErrorRate[] = {
    {2, "8", "7.7086289501400094261e-9"},
    {2, "20", "1.0442437918812723785e-45"},
    {4, "6", "0.000032795007113174718594"},
    {2, "1", "0.23975006109347673116"},
};

// Pc the window's search refuses (below the Pc at d' = -2.5, above the Pc
// at d' = 9) and two it converts; d' for the double nearest to the Pc typed.
const Reference kDPrime[] = {
    {2, "0.01", "-3.2899527142663740893"},
    {2, "0.038", "-2.5093549624393203623"},
    {2, "0.99999999999", "9.4837488790049906066"},
    {2, "0.76", "0.99886266350732694693"},
};

double Parse(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A double within a few units in the last place of the reference.
void ExpectClose(const std::string& printed, const char* reference, double ulps = 4) {
  const double got = Parse(printed);
  const double want = Parse(reference);
  EXPECT_LE(std::fabs(got - want), ulps * 2.220446049250313e-16 * std::fabs(want))
      << "printed " << printed << ", reference " << reference;
}

std::string Single(const std::vector<std::string>& args) {
  const MafcRun run = RunMafc(args);
  EXPECT_EQ(run.status, 0) << CommandText(args) << ": " << run.err;
  EXPECT_EQ(run.err, "");
  return run.out.substr(0, run.out.find('\n'));
}

class PrecisePc : public testing::TestWithParam<Reference> {};
TEST_P(PrecisePc, MatchesTheReferenceTo17Digits) {
  const auto& r = GetParam();
  ExpectClose(Single({"pc", "-k", std::to_string(r.k), "--digits", "17", r.value}), r.expected);
}
INSTANTIATE_TEST_SUITE_P(References, PrecisePc, testing::ValuesIn(kPc));

class PreciseErrorRate : public testing::TestWithParam<Reference> {};
TEST_P(PreciseErrorRate, KeepsItsRelativeAccuracyFarInTheTail) {
  const auto& r = GetParam();
  ExpectClose(Single({"pc", "-k", std::to_string(r.k), "--error-rate", "--digits", "17", r.value}),
              r.expected);
}
// And back: d' from the error rate printed, to nearly full accuracy (the
// inverse loses what the slope amplifies, a few units at most here).
TEST_P(PreciseErrorRate, RoundTripsThroughFromErrorRate) {
  const auto& r = GetParam();
  const std::string k = std::to_string(r.k);
  const std::string e = Single({"pc", "-k", k, "--error-rate", "--digits", "17", r.value});
  const std::string d = Single({"dprime", "-k", k, "--from-error-rate", "--digits", "17", e});
  EXPECT_NEAR(Parse(d), Parse(r.value), 1e-13 * std::fabs(Parse(r.value))) << e;
}
INSTANTIATE_TEST_SUITE_P(References, PreciseErrorRate, testing::ValuesIn(kErrorRate));

class PreciseDPrime : public testing::TestWithParam<Reference> {};
TEST_P(PreciseDPrime, ConvertsAnyPcStrictlyBetween0And1) {
  const auto& r = GetParam();
  ExpectClose(Single({"dprime", "-k", std::to_string(r.k), "--digits", "17", r.value}),
              r.expected, 8);
}
INSTANTIATE_TEST_SUITE_P(References, PreciseDPrime, testing::ValuesIn(kDPrime));

TEST(PreciseModel, IsTheDefaultAndShowsFiveDigits) {
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "1"}).out, "0.76025\n");
  EXPECT_EQ(RunMafc({"dprime", "-k", "2", "0.01"}).out, "-3.29\n");
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "--error-rate", "20"}).out, "1.0442E-45\n");
}

TEST(PreciseModel, RoundTripsPcAtSeveralK) {
  for (const char* k : {"2", "3", "16", "1000000"}) {
    for (const char* d : {"-2", "0.3", "2.5", "6"}) {
      const std::string pc = Single({"pc", "-k", k, "--digits", "17", d});
      const std::string back = Single({"dprime", "-k", k, "--digits", "17", pc});
      EXPECT_NEAR(Parse(back), Parse(d), 1e-9) << "K " << k << ", d' " << d << ", Pc " << pc;
    }
  }
}

TEST(PreciseModel, ABatchWritesTheErrorRateColumn) {
  const MafcRun run = RunMafc({"pc", "--digits", "5", "--error-rate"}, "k,dprime\n2,8\n4,x\n");
  EXPECT_EQ(run.out,
            "k,dprime,error_rate,error\n2,8,7.7086E-9,\n4,x,,The d' value 'x' is not a number.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(PreciseModel, ABatchReadsTheErrorRateColumn) {
  const MafcRun run = RunMafc({"dprime", "--from-error-rate"}, "k,error_rate\n2,7.7086289501400094e-9\n");
  EXPECT_EQ(run.out, "k,error_rate,dprime,error\n2,7.7086289501400094e-9,8,\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(PreciseModel, AProbabilityADoubleCannotHoldSaysWhatToGiveInstead) {
  const MafcRun pc = RunMafc({"dprime", "-k", "2", "0.99999999999999999", "1e-400"});
  EXPECT_EQ(pc.err,
            "mafc: Pc 0.99999999999999999 rounds to 1 in double precision, which the precise "
            "model computes in; give its error rate 1 - Pc with --from-error-rate instead.\n"
            "mafc: Pc 1e-400 is below the smallest positive double (about 4.9e-324), which "
            "the precise model computes in.\n");
  EXPECT_EQ(pc.status, 1);
  const MafcRun rate = RunMafc({"dprime", "-k", "2", "--from-error-rate", "0.99999999999999999"});
  EXPECT_EQ(rate.err,
            "mafc: Error rate 0.99999999999999999 rounds to 1 in double precision, which the "
            "precise model computes in; give Pc without --from-error-rate instead.\n");
}

TEST(PreciseModel, TablesHaveNoOutOfRangeCells) {
  const MafcRun run = RunMafc({"table", "--digits", "5", "-k", "2,1000", "--pc", "0.01,0.5", "--csv"});
  EXPECT_EQ(run.out, "pc,K=2,K=1000\n0.01,-3.29,0.7948\n0.5,0,3.2363\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

struct OptionMisuse {
  std::vector<std::string> args;
  std::string err;
};

void PrintTo(const OptionMisuse& m, std::ostream* os) { *os << CommandText(m.args); }

class OptionOfTheOtherModel : public testing::TestWithParam<OptionMisuse> {};
TEST_P(OptionOfTheOtherModel, IsAUsageError) {
  const MafcRun run = RunMafc(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().err);
}
INSTANTIATE_TEST_SUITE_P(
    Options, OptionOfTheOtherModel,
    testing::Values(
        OptionMisuse{{"pc", "-k", "2", "--digits", "18", "1"},
                     "mafc: --digits 18 needs --model window: the precise model computes in "
                     "double precision, whose numbers have 17 significant digits at most.\n"},
        OptionMisuse{{"table", "-k", "2", "--pc", "0.5", "--digits", "18"},
                     "mafc: --digits 18 needs --model window: the precise model computes in "
                     "double precision, whose numbers have 17 significant digits at most.\n"},
        OptionMisuse{{"dprime", "-k", "2", "--model", "window", "--digits", "1", "0.9"},
                     "mafc: --digits 1 needs the precise model: the window shows 2 significant "
                     "digits at least. Leave out --model window.\n"},
        OptionMisuse{{"pc", "-k", "2", "--model", "window", "--error-rate", "1"},
                     "mafc: --error-rate needs the precise model; the window's model has no "
                     "error rate. Leave out --model window.\n"},
        OptionMisuse{{"dprime", "-k", "2", "--model", "window", "--from-error-rate", "0.1"},
                     "mafc: --from-error-rate needs the precise model; the window's model has "
                     "no error rate. Leave out --model window.\n"}));

TEST(ModelOption, OnlyNamesAModel) {
  const MafcRun run = RunMafc({"pc", "-k", "2", "--model", "exact", "1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--model"), std::string::npos) << run.err;
}

TEST(ModelOption, WindowStillRefusesWhatItsSearchCannotBracket) {
  const MafcRun run = RunMafc({"dprime", "-k", "2", "--model", "window", "0.01"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("below the Pc at d' = -2.5"), std::string::npos) << run.err;
}

}  // namespace
