// Values given as arguments on the window's model: what is printed, and the
// sentence for each kind of failure.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

struct Expected {
  std::vector<std::string> args;
  std::string out;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << CommandText(e.args); }

// The arguments with --model window after the command's name.
std::vector<std::string> OnWindow(std::vector<std::string> args) {
  args.insert(args.begin() + 1, {"--model", "window"});
  return args;
}

class PrintsResult : public testing::TestWithParam<Expected> {};

TEST_P(PrintsResult, OnStdoutWithStatusZero) {
  const MafcRun run = RunMafc(OnWindow(GetParam().args));
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

// The values the calculator window shows for the same inputs.
INSTANTIATE_TEST_SUITE_P(
    Values, PrintsResult,
    testing::Values(
        Expected{{"pc", "-k", "2", "1"}, "0.76025\n"},
        Expected{{"pc", "-k", "2", "--digits", "18", "1"}, "0.760249938906523211\n"},
        Expected{{"pc", "-k", "2", "--digits", "2", "1"}, "0.76\n"},
        Expected{{"pc", "-k", "2", "-1"}, "0.23975\n"},  // a negative value as is
        Expected{{"pc", "-k", "2", "--", "-.5"}, "0.36184\n"},
        Expected{{"pc", "--k", "$A", "0"}, "0.1\n"},  // K by the integer entry rule
        Expected{{"pc", "-k", "2", "0", "1", "2"}, "0.5\n0.76025\n0.92135\n"},
        Expected{{"dprime", "-k", "2", "0.76"}, "0.99886\n"},
        Expected{{"dprime", "-k", "2", "0.76025"}, "1\n"},
        Expected{{"dprime", "-k", "4", "0.9"}, "2.4516\n"},
        Expected{{"dprime", "-k", "10", "0.5"}, "1.4748\n"},
        Expected{{"dprime", "-k", "2", "0.999"}, "4.3702\n"},
        Expected{{"dprime", "-k", "2", "0.3"}, "-0.74161\n"},
        Expected{{"dprime", "-k", "2", "0.5"}, "0\n"},
        Expected{{"dprime", "-k", "4", "0.25"}, "0\n"},
        Expected{{"dprime", "-k", "2", "0.039"}, "-2.4924\n"},
        Expected{{"dprime", "-k", "2", "0.9999999999"}, "8.9963\n"},
        Expected{{"dprime", "-k", "2", " +.76 "}, "0.99886\n"}));

struct Failure {
  std::vector<std::string> args;
  std::string err;  // the whole of stderr
};

void PrintTo(const Failure& f, std::ostream* os) { *os << CommandText(f.args); }

class ValueFails : public testing::TestWithParam<Failure> {};

TEST_P(ValueFails, WithItsSentenceAndAnEmptyLine) {
  const MafcRun run = RunMafc(OnWindow(GetParam().args));
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.out, "\n");
  EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, ValueFails,
    testing::Values(
        Failure{{"dprime", "-k", "2", "0.038"},
                "mafc: Pc 0.038 is below the Pc at d' = -2.5 for K = 2 (0.03855); "
                "only a Pc above it can be converted.\n"},
        Failure{{"dprime", "-k", "2", "0.01"},
                "mafc: Pc 0.01 is below the Pc at d' = -2.5 for K = 2 (0.03855); "
                "only a Pc above it can be converted.\n"},
        // The bound gets the digits it needs to differ from the Pc: at five
        // it would read 1.
        Failure{{"dprime", "-k", "2", "0.99999999999"},
                "mafc: Pc 0.99999999999 is above the Pc at d' = 9 for K = 2 "
                "(0.9999999999); only a Pc below it can be converted.\n"},
        Failure{{"dprime", "-k", "2", "1.5"}, "mafc: Pc 1.5 is not strictly between 0 and 1.\n"},
        Failure{{"dprime", "-k", "2", "0"}, "mafc: Pc 0 is not strictly between 0 and 1.\n"},
        Failure{{"dprime", "-k", "2", "1"}, "mafc: Pc 1 is not strictly between 0 and 1.\n"},
        Failure{{"dprime", "-k", "2", "-0.5"}, "mafc: Pc -0.5 is not strictly between 0 and 1.\n"},
        Failure{{"pc", "-k", "2", "abc"}, "mafc: d' value 'abc' is not a number.\n"},
        Failure{{"dprime", "-k", "2", "0,5"},
                "mafc: Pc value '0,5' is not a number; use '.' as the decimal separator.\n"},
        Failure{{"pc", "-k", "2", ""}, "mafc: The d' value is empty.\n"},
        Failure{{"pc", "-k", "2", "1e5000"},
                "mafc: d' value '1e5000' is outside the range of numbers this program "
                "reads (about 1e-4951 to 1.19e4932 in magnitude).\n"},
        Failure{{"pc", "-k", "2", "1e3000"},
                "mafc: Pc for K = 2 and d' = 1e3000 cannot be computed: floating point "
                "overflow.\n"},
        Failure{{"pc", "-k", "2", "-1e3000"},
                "mafc: Pc for K = 2 and d' = -1e3000 cannot be computed: floating point "
                "overflow.\n"}));

TEST(SeveralValues, AFailureLeavesItsLineEmptyAndTheOthersAreConverted) {
  const MafcRun run = RunMafc(OnWindow({"pc", "-k", "2", "0", "abc", "1", "1e3000", "2"}));
  EXPECT_EQ(run.out, "0.5\n\n0.76025\n\n0.92135\n");
  EXPECT_EQ(run.err,
            "mafc: d' value 'abc' is not a number.\n"
            "mafc: Pc for K = 2 and d' = 1e3000 cannot be computed: floating point overflow.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(SeveralValues, TheBoundFollowsDigits) {
  const MafcRun run = RunMafc(OnWindow({"dprime", "-k", "2", "--digits", "8", "0.038"}));
  EXPECT_EQ(run.err,
            "mafc: Pc 0.038 is below the Pc at d' = -2.5 for K = 2 (0.038549936); "
            "only a Pc above it can be converted.\n");
}

}  // namespace
