// mafc yes-no, same-different and 2ac: the library's numbers at 17 digits,
// tables written back with their own columns, power rows, and refusals; and
// mafc rates keeping a table's other columns.
#include <string>

#include <gtest/gtest.h>

#include "RunMafc.h"
#include "cli/StatsOutput.h"
#include "stats/SameDifferent.h"
#include "stats/TwoAc.h"
#include "stats/YesNo.h"
#include "tasks/Rates.h"

namespace {

using MafcCli::FormatStatistic;

std::string F(double x) { return FormatStatistic(x, 17); }

TEST(YesNoCommand, WritesTheLibrarysNumbers) {
  const auto e = mafc::stats::EstimateYesNo({30, 50, 10, 50});
  const MafcRun run = RunMafc({"yes-no", "--format", "csv", "--digits", "17", "30", "50", "10", "50"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "hits,signal_trials,false_alarms,noise_trials,hit_rate,false_alarm_rate,dprime,se,"
            "ci_lower,ci_upper,criterion,criterion_se,criterion_lower,criterion_upper,p_value,"
            "error\n30,50,10,50," + F(e.hitRate) + "," + F(e.falseAlarmRate) + "," + F(e.dprime) +
                "," + F(e.dprimeSe) + "," + F(e.dprimeLower) + "," + F(e.dprimeUpper) + "," +
                F(e.criterion) + "," + F(e.criterionSe) + "," + F(e.criterionLower) + "," +
                F(e.criterionUpper) + "," + F(e.pValue) + ",\n");
}

TEST(YesNoCommand, KeepsATablesColumnsAndNamesItsFailures) {
  const MafcRun run = RunMafc({"yes-no", "--digits", "5", "--input", "-", "--test", "likelihood"},
                              "who;hits;signal_trials;false_alarms;noise_trials;note\n"
                              "a;20;20;0;20;all\nb;21;20;0;20;over\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "who;hits;signal_trials;false_alarms;noise_trials;note;hit_rate;false_alarm_rate;"
            "dprime;se;ci_lower;ci_upper;criterion;criterion_se;criterion_lower;criterion_upper;"
            "p_value;test_statistic;error");
  EXPECT_NE(run.out.find("\na;20;20;0;20;all;1;0;inf;;3.3517;inf;;;-inf;inf;"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nb;21;20;0;20;over;;;;;;;;;;;;;21 hits out of 20 signal trials: "
                         "there cannot be more hits than signal trials.\n"),
            std::string::npos)
      << run.out;
}

TEST(DesignCommands, PowerRowsAreTheLibrarys) {
  const MafcRun yn = RunMafc({"yes-no", "--dprime", "1", "--criterion", "0", "--trials", "20,25",
                              "--format", "csv", "--digits", "17"});
  EXPECT_EQ(yn.out, "dprime,criterion,signal_trials,noise_trials,alpha,hit_rate,false_alarm_rate,"
                    "power\n1,0,20,25,0.050000000000000003," +
                        F(mafc::stats::PowerForYesNo(1, 0, 20, 25).hitRate) + "," +
                        F(mafc::stats::PowerForYesNo(1, 0, 20, 25).falseAlarmRate) + "," +
                        F(mafc::stats::PowerForYesNo(1, 0, 20, 25).power) + "\n");
  const MafcRun sd = RunMafc({"same-different", "--tau", "1", "--dprime", "2", "--trials", "15",
                              "--format", "csv", "--digits", "17"});
  EXPECT_NE(sd.out.find("," + F(mafc::stats::PowerForSameDifferent(1, 2, 15, 15).power) + "\n"),
            std::string::npos)
      << sd.out;
  const MafcRun tac = RunMafc({"2ac", "--tau", "0.5", "--dprime", "0.7", "--trials", "30",
                               "--format", "csv", "--digits", "17"});
  EXPECT_NE(tac.out.find("," + F(mafc::stats::PowerForTwoAc(0.5, 0.7, 30).power) + "\n"),
            std::string::npos)
      << tac.out;
}

TEST(DesignCommands, SameDifferentAnd2acWriteTheLibrarysEstimates) {
  const auto sd = mafc::stats::EstimateSameDifferent({8, 5, 4, 9});
  const MafcRun s = RunMafc({"same-different", "--format", "csv", "--digits", "17", "8", "5", "4", "9"});
  EXPECT_NE(s.out.find("\n8,5,4,9," + F(sd.tau) + "," + F(sd.tauSe) + ","), std::string::npos)
      << s.out;
  const auto tac = mafc::stats::EstimateTwoAc({2, 2, 6});
  const MafcRun t = RunMafc({"2ac", "--format", "csv", "--digits", "17", "2", "2", "6"});
  EXPECT_NE(t.out.find("\n2,2,6," + F(tac.tau) + "," + F(tac.tauSe) + "," + F(tac.tauLower)),
            std::string::npos)
      << t.out;
}

TEST(DesignCommands, RefuseWhatTheyCannotDo) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"yes-no", "1", "2", "3"},
       "mafc: Give the counts in groups of 4 (hits signal_trials false_alarms noise_trials); 3 "
       "were given.\n"},
      {{"yes-no", "--dprime", "1", "--trials", "10"}, "mafc: A power needs --criterion.\n"},
      {{"yes-no", "--dprime", "1", "--criterion", "0", "--trials", "10", "1", "2", "1", "2"},
       "mafc: Give counts, or the true --dprime and --criterion for a power, not both.\n"},
      {{"same-different"}, "mafc: Give the counts, or a table with --input.\n"},
      {{"2ac", "--tau", "1", "--trials", "10"}, "mafc: A power needs --dprime.\n"},
  };
  for (const Case& c : cases) {
    const MafcRun run = RunMafc(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err, c.err);
  }
  const MafcRun bad = RunMafc({"2ac", "1", "x", "3"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "mafc: The count no_preference 'x' is not a whole number.\n");
}

TEST(Rates, KeepsATablesOtherColumns) {
  const MafcRun run = RunMafc({"rates", "--digits", "5", "--task", "yes-no", "--input", "-", "--format", "csv"},
                              "subject,hits,false_alarms,note\nA,0.8,0.2,first\nB,0.7,0.4\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const auto& model = mafc::tasks::FindRatesModel("yes-no");
  const auto a = model.fromRates(0.8, 0.2), b = model.fromRates(0.7, 0.4);
  EXPECT_EQ(run.out, "subject,hits,false_alarms,note,dprime,criterion,error\nA,0.8,0.2,first," +
                         FormatStatistic(a.dprime, 5) + "," + FormatStatistic(a.criterion, 5) +
                         ",\nB,0.7,0.4,," + FormatStatistic(b.dprime, 5) + "," +
                         FormatStatistic(b.criterion, 5) + ",\n");
}

}  // namespace
