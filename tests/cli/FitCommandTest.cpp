// mafc fit: the table read with its own columns echoed, the summary rows, the
// tests, and the sentences for tables that cannot be fitted.  The numbers
// themselves are checked against mpmath in tests/stats.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

// Runs the fit command on small tables held in strings and compares its exit status, output and
// messages. The table here gives five stimulus levels at k=2 and the same five at k=4, with a
// session column that no option mentions, which lets a test see extra columns carried through. One
// helper holds a fixed set of options, so the first test can ask for one table after another from
// the same fit; the other tests spell out their options and mostly turn the bootstrap off. Full
// rows are compared where the numbers matter, and short fragments elsewhere.
const char* const kObserver =
    "stimulus,correct,trials,k,session\n"
    "0.5,33,60,2,a\n1,40,60,2,a\n1.5,49,60,2,a\n2,55,60,2,a\n3,59,60,2,a\n"
    "0.5,18,60,4,b\n1,26,60,4,b\n1.5,38,60,4,b\n2,51,60,4,b\n3,58,60,4,b\n";

// The seed and the 200 draws are fixed here because the summary table prints both back. Extra
// arguments go after the fixed ones.
MafcRun Table(const std::string& table, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"fit", "--estimate-lapse", "--threshold-pc", "0.75", "--test-lapse",
                                "--bootstrap", "200", "--seed", "7", "--format", "csv", "--digits", "6", "--table", table};
  args.insert(args.end(), more.begin(), more.end());
  return RunMafc(args, kObserver);
}

TEST(FitCommand, EachTableWithLapseThresholdBootstrapAndTests) {
  // The values of the mpmath reference of tests/stats (data A), to 6 digits.
  const MafcRun p = Table("parameters");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out,
            "parameter,unit,estimate,se,lower,upper,fixed,at_bound\n"
            "alpha,,1.27897,0.0839169,1.1078,1.43762,0,0\n"
            "beta,,1.78826,0.331817,1.21725,2.54416,0,0\n"
            "lapse,,0.0386793,0.0245633,0,0.06,0,0\n");
  const MafcRun t = Table("thresholds");
  EXPECT_EQ(t.out.substr(0, t.out.find('\n')),
            "criterion,unit,estimate,lower,upper,boot_lower,boot_upper");
  // The fragment stops at the comma before boot_lower, so the bootstrap limits themselves are not
  // pinned.
  EXPECT_NE(t.out.find("\nPc = 0.75 (mafc k=2),all,1.24563,1.07118,1.40795,"), std::string::npos) << t.out;
  const MafcRun s = Table("summary");
  EXPECT_EQ(s.out.substr(0, s.out.find('\n')),
            "log_likelihood,deviance,df,free_parameters,iterations,p_gof,bootstrap_draws,"
            "bootstrap_failed,seed");
  // The last three columns: 200 draws, 0 failed, seed 7.
  EXPECT_NE(s.out.find(",200,0,7\n"), std::string::npos) << s.out;
  const MafcRun l = Table("tests");
  // A lapse of 0 lies on the edge of its range, hence the half-and-half mixture. The p-value is
  // half the chi-squared(1) tail: 2.10384 alone gives about 0.14693, and half of that is
  // 0.0734651.
  EXPECT_EQ(l.out,
            "test,null,statistic,df,p_value\n"
            "lr_lapse,0.5 chi-squared(0) + 0.5 chi-squared(1),2.10384,1,0.0734651\n");
  // Text shows every table; CSV holds one.
  const MafcRun all = RunMafc({"fit", "--digits", "6", "--bootstrap", "0"}, kObserver);
  EXPECT_NE(all.out.find("log_likelihood"), std::string::npos);
  EXPECT_NE(all.out.find("parameter"), std::string::npos);
  const MafcRun csv = RunMafc({"fit", "--digits", "6", "--format", "csv"}, kObserver);
  EXPECT_EQ(csv.status, 2);
  EXPECT_NE(csv.err.find("--table"), std::string::npos);
}

TEST(FitCommand, FittedRowsEchoEveryColumn) {
  // No format is given, yet the fitted table is expected comma separated.
  const MafcRun run = RunMafc({"fit", "--table", "fitted", "--bootstrap", "0"}, kObserver);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "stimulus,correct,trials,k,session,unit,dprime,fitted_pc,pc,error");
  EXPECT_NE(run.out.find("\n3,58,60,4,b,all,"), std::string::npos);
}

TEST(FitCommand, RowsWithAMissingValueAreLeftOutAndWrittenBackEmpty) {
  const std::string table = std::string(kObserver) + "2.5,NA,60,2,c\n,30,60,4,c\n";
  const MafcRun with = RunMafc({"fit", "--table", "fitted", "--bootstrap", "0"}, table);
  ASSERT_EQ(with.status, 0) << with.err;
  // The five empty fields are unit, dprime, fitted_pc, pc and error: a missing value is not
  // reported as a row error, and the status stays 0.
  EXPECT_NE(with.out.find("\n2.5,NA,60,2,c,,,,,\n,30,60,4,c,,,,,\n"), std::string::npos) << with.out;
  EXPECT_NE(with.err.find("2 rows have a missing"), std::string::npos) << with.err;
  // The fit is that of the other rows.
  const MafcRun without = RunMafc({"fit", "--table", "parameters", "--bootstrap", "0", "--format", "csv"}, kObserver);
  const MafcRun again = RunMafc({"fit", "--table", "parameters", "--bootstrap", "0", "--format", "csv"}, table);
  EXPECT_EQ(again.out, without.out);
}

TEST(FitCommand, SeparateParametersPerGroupAndTheirTest) {
  const MafcRun run = RunMafc(
      {"fit", "--form", "linear", "--separate", "alpha", "--threshold-dprime", "1.5", "--bootstrap",
       "0"},
      "stimulus,correct,trials,k,group\n0.5,32,50,2,g1\n1,38,50,2,g1\n2,46,50,2,g1\n"
      "0.5,20,50,4,g1\n1,28,50,4,g1\n2,42,50,4,g1\n0.5,35,50,2,g2\n1,42,50,2,g2\n2,49,50,2,g2\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The spacing is part of the match: two blanks between columns, plus two that pad g1 to the
  // width of the heading "unit".
  EXPECT_NE(run.out.find("alpha    g1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("alpha    g2"), std::string::npos);
  EXPECT_NE(run.out.find("d' = 1.5    g2"), std::string::npos);
  // Two groups with an alpha each, against one shared alpha, leave 2 - 1 = 1 degree of freedom.
  const MafcRun test = RunMafc({"fit", "--form", "linear", "--test-separate", "alpha", "--bootstrap",
                                "0", "--format", "csv", "--table", "tests", "--input", "-"},
                               "stimulus,correct,trials,k,group\n0.5,32,50,2,g1\n1,38,50,2,g1\n"
                               "0.5,35,50,2,g2\n1,42,50,2,g2\n");
  ASSERT_EQ(test.status, 0) << test.err;
  EXPECT_NE(test.out.find("lr_separate_alpha,chi-squared with 1 df,"), std::string::npos) << test.out;
}

TEST(FitCommand, TablesThatCannotBeFittedSayWhy) {
  // The last member is a fragment that the error message must contain, not the whole sentence.
  struct Case {
    std::string input;
    std::vector<std::string> options;
    const char* says;
  } cases[] = {
      {"correct,trials\n1,2\n", {}, "stimulus"},
      {"stimulus,correct,trials,k\n1,30,50,2\n1,35,50,2\n", {}, "one stimulus level"},
      {"stimulus,correct,trials,k\n1,30,50,2\nx,35,50,2\n", {}, "line 3"},
      {"stimulus,correct,trials\n1,30,50\n2,35,50\n", {}, "K is missing"},
      {"stimulus,correct,trials,k\n1,30,50,2\n2,35,50,2\n", {"--separate", "gamma"}, "gamma"},
      {"stimulus,correct,trials,k\n1,50,50,2\n2,50,50,2\n", {}, "did not converge"},
      {"stimulus,correct,trials,k\n", {}, "no rows"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"fit", "--bootstrap", "0"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const MafcRun run = RunMafc(args, c.input);
    EXPECT_EQ(run.status, 2) << c.says << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Even when a single cell is at fault, no partial table may reach standard output.
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
