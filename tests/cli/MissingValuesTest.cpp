// Missing values in a batch (NA, NaN, an empty cell): the row keeps its
// inputs, its results are empty, it is no failure and leaves the exit status
// as it is; a malformed number in the same table stays an error.  R's
// write.csv writes NA, pandas an empty cell or NaN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunMafc.h"

namespace {

struct MissingCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  int status;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingValues : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingValues, LeaveTheirRowEmptyWithoutAFailure) {
  const MissingCase& c = GetParam();
  const MafcRun run = RunMafc(c.args, c.input);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.status, c.status) << run.err;
  if (c.status == 0) {
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Batches, MissingValues,
    testing::Values(
        MissingCase{"PcNaAndEmpty", {"pc", "--digits", "5"}, "k,dprime\n2,NA\n2,\n2,1\n",
                    "k,dprime,pc,error\n2,NA,,\n2,,,\n2,1,0.76025,\n", 0},
        MissingCase{"DPrimeNaNAndMissingK", {"dprime"}, "k,pc\n2,NaN\nNA,0.76\n2,nan\n",
                    "k,pc,dprime,error\n2,NaN,,\nNA,0.76,,\n2,nan,,\n", 0},
        MissingCase{"TaskColumn", {"pc"}, "task,k,dprime\ntriangle,,NA\nmafc,,1\n,NA,1\n",
                    "task,k,dprime,pc,error\ntriangle,,NA,,\nmafc,,1,,\n,NA,1,,\n", 0},
        MissingCase{"MalformedStaysAnError", {"pc"}, "k,dprime\n2,NA\n2,1..2\n",
                    "k,dprime,pc,error\n2,NA,,\n2,1..2,,The d' value '1..2' is not a number.\n", 1},
        MissingCase{"EstimateCounts", {"estimate", "--input", "-"},
                    "k,correct,trials\n3,NA,20\n3,,20\nNA,10,20\n",
                    "k,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error\n"
                    "3,NA,20,,,,,,,\n3,,20,,,,,,,\nNA,10,20,,,,,,,\n", 0},
        MissingCase{"Rates", {"rates", "--input", "-", "--format", "csv"},
                    "task,hits,false_alarms\nyes-no,NA,0.2\nyes-no,0.8,\n",
                    "task,hits,false_alarms,dprime,criterion,error\nyes-no,NA,0.2,,,\nyes-no,0.8,,,,\n",
                    0}));

}  // namespace
