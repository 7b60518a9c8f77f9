// mafc power: the power for N trials, the trials for a target power, lists and
// ranges of d', and the sentences for what cannot be done.
#include <string>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

TEST(Power, ForTrialsPrintsCriticalCountAndPower) {
  const MafcRun run = RunMafc({"power", "-k", "4", "--dprime", "1", "--trials", "50"});
  EXPECT_EQ(run.out,
            "k  dprime  trials  alpha       pc  critical_count    power\n"
            "4       1      50   0.05  0.55203              19  0.99513\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// stable_power is the power at stable_trials (mpmath: 0.82864996 at N = 89,
// 0.85099052 at N = 26).
TEST(Power, ForATargetPrintsSmallestAndStableTrialsForEachDPrimeOfARange) {
  const MafcRun run =
      RunMafc({"power", "--digits", "5", "-k", "2", "--dprime", "0.5:1:0.5", "--dprime", "2", "--power", "0.8",
               "--format", "csv"});
  EXPECT_EQ(run.out,
            "k,dprime,alpha,target_power,trials,stable_trials,power,stable_power\n"
            "2,0.5,0.05,0.8,82,89,0.8112,0.82865\n"
            "2,1,0.05,0.8,23,26,0.83511,0.85099\n"
            "2,2,0.05,0.8,8,8,0.87389,0.87389\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(Power, ATargetNoTrialCountReachesFailsOnlyItsRow) {
  const MafcRun run =
      RunMafc({"power", "--digits", "5", "-k", "2", "--dprime", "0.0005,1", "--power", "0.8", "--format", "csv"});
  EXPECT_EQ(run.out,
            "k,dprime,alpha,target_power,trials,stable_trials,power,stable_power\n"
            "2,0.0005,,,,,,\n"
            "2,1,0.05,0.8,23,26,0.83511,0.85099\n");
  EXPECT_EQ(run.err,
            "mafc: No number of trials up to 10000000 reaches power 0.8 for K = 2 and d' = 0.0005 "
            "at alpha = 0.05.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(Power, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"power", "-k", "2", "--dprime", "1"},
       "mafc: Give either --trials (the power for N trials) or --power (the trials for a target "
       "power).\n"},
      {{"power", "-k", "2", "--dprime", "1", "--trials", "0"},
       "mafc: The number of trials is 0; it must be at least 1.\n"},
      {{"power", "-k", "2", "--dprime", "1", "--trials", "2.5"},
       "mafc: The number of trials '2.5' is not a whole number.\n"},
      {{"power", "-k", "2", "--dprime", "1", "--trials", "10", "--alpha", "1"},
       "mafc: The significance level alpha 1 is not strictly between 0 and 1.\n"},
      {{"power", "-k", "2", "--dprime", "1", "--power", "0"},
       "mafc: The target power 0 is not strictly between 0 and 1.\n"},
      {{"power", "-k", "2", "--dprime", "x", "--power", "0.8"},
       "mafc: --dprime: The d' value 'x' is not a number.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CommandText(c.args));
    const MafcRun run = RunMafc(c.args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.status, 2);
  }
}

}  // namespace
