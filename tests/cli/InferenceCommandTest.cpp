// --task and the difference and similarity tests of mafc estimate and mafc
// power, and mafc compare: the rows a sensory scientist reads, and the
// sentences for what cannot be done.  The numbers themselves are checked
// against published examples and mpmath in tests/stats.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

TEST(TaskEstimate, ATriangleTestGivesDPrimePdAndTheTestAsked) {
  const MafcRun run = RunMafc({"estimate", "--digits", "5", "--task", "triangle", "--test", "similarity", "--pd0",
                               "0.3", "36/80", "20/75", "--format", "csv"});
  EXPECT_EQ(run.out,
            "task,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,pd,pd_lower,pd_upper,"
            "p_value,error\n"
            "triangle,36,80,0.45,1.1932,0.31982,0.23737,1.8004,0.0197,0.175,0.0077296,0.34799,"
            "0.083636,\n"
            // Below guessing: d' and Pd stop at 0 and the se is undefined.
            "triangle,20,75,0.26667,0,,0,0.73949,0.91318,0,0,0.072059,2.4972E-6,\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(TaskEstimate, ATableTakesTheTaskFromTheOptionAndKeepsItsRows) {
  const MafcRun run = RunMafc({"estimate", "--task", "duo-trio", "--input", "-", "--digits", "3"},
                              "panel,correct,trials\nA,10,15\nB,16,15\n");
  EXPECT_EQ(run.out,
            "panel,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,pd,pd_lower,pd_upper,"
            "p_value,error\n"
            "A,10,15,0.667,1.52,0.716,0,3.06,0.151,0.333,0,0.764,0.151,\n"
            "B,16,15,,,,,,,,,,,16 correct answers out of 15 trials: the number correct cannot "
            "exceed the number of trials.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(TaskPower, SimilarityPlanningAndTheDuoTrioExampleOfTheSensRVignette) {
  // Christensen's sensR vignette: duo-trio, pd0 = 1/3, 100 assessors: x_c = 58.
  const MafcRun run = RunMafc({"power", "--digits", "5", "--task", "duo-trio", "--test", "similarity", "--pd0",
                               "0.33333333333333333", "--dprime", "0", "--trials", "100"});
  EXPECT_EQ(run.out,
            "    task  dprime  trials  alpha   pc  critical_count    power\n"
            "duo-trio       0     100   0.05  0.5              58  0.95569\n");
  const MafcRun plan = RunMafc({"power", "--digits", "5", "--task", "triangle", "--test", "similarity", "--pd0",
                                "0.3", "--dprime", "0,0.5", "--power", "0.8", "--format", "csv"});
  EXPECT_EQ(plan.out,
            "task,dprime,alpha,target_power,trials,stable_trials,power,stable_power\n"
            "triangle,0,0.05,0.8,39,46,0.80353,0.8392\n"
            "triangle,0.5,0.05,0.8,52,56,0.80819,0.84078\n");
  EXPECT_EQ(plan.status, 0) << plan.err;
}

TEST(Compare, GroupsThenTheCommonDPrimeAndTheLikelihoodRatioTest) {
  const MafcRun run = RunMafc({"compare", "--digits", "5", "--task", "triangle", "--input", "-", "--format", "csv"},
                              "group,correct,trials\nA,25,40\nB,20,40\nC,30,40\n");
  EXPECT_EQ(run.out,
            "group,correct,trials,pc,dprime,se,ci_lower,ci_upper,pd,pd_lower,pd_upper,p_value,"
            "chi_square,df,p_same,pearson,p_pearson,wald,p_wald,weighted_dprime,weighted_se,error\n"
            "A,25,40,0.625,2.1032,0.39366,1.2388,2.9423,0.4375,0.18702,0.65911,0.00015016,,,,,,,,,,\n"
            "B,20,40,0.5,1.4663,0.41465,0.22627,2.2964,0.25,0.0070267,0.49297,0.021441,,,,,,,,,,\n"
            "C,30,40,0.75,2.7974,0.42379,1.915,3.736,0.625,0.38206,0.80963,8.4749E-8,,,,,,,,,,\n"
            "all,75,120,0.625,2.1032,0.22728,1.6315,2.5699,0.4375,0.29798,0.56753,6.2328E-11,5.4115,2,"
            "0.066819,5.3333,0.069483,5.0418,0.080389,2.1122,0.23678,\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// sensR 1.5.3's dprime_compare / dprime_test example (triangle 60/100,
// duo-trio 45/100, 2-AFC 55/100; see tests/stats/InferenceTest.cpp) from a
// table with a task column, -k for the 2-AFC row.  The common d' and the
// one-sided p against d' = 0 are checked against mpmath's maximisation
// (1e-12) and sensR (its optimiser leaves d' 5e-8 off, p 1.4e-8).  G² is
// ours, 28.500285: duo-trio's 45/100 lies below guessing and counts at 1/2,
// where sensR keeps 45/100 and prints 29.501958.
TEST(Compare, GroupsOfDifferentTasksReproduceSensRsExample) {
  const MafcRun run = RunMafc({"compare", "-k", "2", "--input", "-", "--format", "csv", "--digits", "17"},
                              "group,task,correct,trials\nA,triangle,60,100\nB,duo-trio,45,100\n"
                              "C,mafc,55,100\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string all = run.out.substr(run.out.find("\nall,") + 1);
  std::vector<std::string> cells;
  for (std::size_t at = 0, next; at <= all.size(); at = next + 1) {
    next = std::min(all.find_first_of(",\n", at), all.size());
    cells.push_back(all.substr(at, next - at));
  }
  // all,task,k,correct,trials,pc,dprime,se,ci_lower,ci_upper,pd,pd_lower,pd_upper,p_value,
  // chi_square,df,p_same,pearson,...
  ASSERT_GE(cells.size(), 17u) << run.out;
  EXPECT_EQ(cells[1] + cells[2] + cells[5] + cells[10], "");  // no task, K, Pc or Pd for the whole
  EXPECT_NEAR(std::stod(cells[6]), 0.35844862937976987, 1e-12);
  EXPECT_NEAR(std::stod(cells[6]), 0.35844864684, 2e-8);
  // The common d''s se from the summed likelihood's observed information.
  EXPECT_NEAR(std::stod(cells[7]), 0.22234233272336397, 1e-10 * 0.22);
  EXPECT_EQ(cells[8], "0");
  EXPECT_NEAR(std::stod(cells[9]), 0.74676968632518418, 1e-12);
  // P(Z >= 1.4730032803268195), the likelihood root.
  EXPECT_NEAR(std::stod(cells[13]), 0.070375075631684159, 1e-12 * 0.07);
  EXPECT_NEAR(std::stod(cells[13]), 0.070375074654, 2e-8 * 0.07);
  EXPECT_NEAR(std::stod(cells[14]), 28.500284592392823, 1e-10 * 28.5);
  EXPECT_EQ(cells[15], "2");
  // Without -k the m-AFC row has no K: its row says so and the others stand.
  const MafcRun noK = RunMafc({"compare", "--input", "-"}, "task,correct,trials\ntriangle,60,100\nmafc,55,100\n");
  EXPECT_EQ(noK.err,
            "mafc: group 2: K is missing: the task mafc needs the number of alternatives, in the k "
            "column or with -k.\nmafc: Not computed: every group's counts are needed.\n");
  EXPECT_EQ(noK.status, 1);
}

TEST(Compare, ABadGroupIsNamedAndTheOthersAreStillEstimated) {
  const MafcRun run =
      RunMafc({"compare", "--digits", "5", "--task", "triangle", "--format", "csv"}, "25/40\n0/0\n30/40\n");
  EXPECT_EQ(run.out,
            "group,correct,trials,pc,dprime,se,ci_lower,ci_upper,pd,pd_lower,pd_upper,p_value,"
            "chi_square,df,p_same,pearson,p_pearson,wald,p_wald,weighted_dprime,weighted_se,error\n"
            "1,25,40,0.625,2.1032,0.39366,1.2388,2.9423,0.4375,0.18702,0.65911,0.00015016,,,,,,,,,,\n"
            "2,0,0,,,,,,,,,,,,,,,,,,,The number of trials is 0; it must be at least 1.\n"
            "3,30,40,0.75,2.7974,0.42379,1.915,3.736,0.625,0.38206,0.80963,8.4749E-8,,,,,,,,,,\n"
            "all,,,,,,,,,,,,,,,,,,,,,Not computed: every group's counts are needed.\n");
  EXPECT_EQ(run.status, 1);
}

// Names from a table in the aligned text: an escape sequence, a quoted
// newline, a C1 control and a right-to-left override are escaped, and CJK
// names are padded by the columns they take on a terminal, so that every
// row's cells end in the same column.  CSV keeps the names as given.
TEST(Compare, TextTableEscapesNamesAndAlignsWideCharacters) {
  const std::string table =
      "group,correct,trials\n\"a\x1b[2Jb\",5,10\n\"line\nbreak\",6,10\n味覚,7,10\n"
      "\"\xc2\x9b\xe2\x80\xae" "evil\",3,10\n";
  const MafcRun run = RunMafc({"compare", "-k", "2", "--input", "-"}, table);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(run.out.find("\xe2\x80\xae"), std::string::npos);
  EXPECT_NE(run.out.find("a\\x1b[2Jb"), std::string::npos);
  EXPECT_NE(run.out.find("line\\nbreak"), std::string::npos);
  EXPECT_NE(run.out.find("\\u009b\\u202eevil"), std::string::npos);
  // A header and six rows; each row's correct column ends where the header's does.
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = run.out.find('\n', start);
    lines.push_back(run.out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 6u);
  const auto columnsBefore = [](const std::string& line, std::size_t bytes) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      const auto b = static_cast<unsigned char>(line[i]);
      if ((b & 0xC0) == 0x80) continue;
      columns += b >= 0xE3 && b <= 0xE9 ? 2 : 1;  // the CJK ideographs here
    }
    return columns;
  };
  // The end of the second cell (correct): past blanks, the name, blanks, the count.
  const auto secondCellEnd = [](const std::string& line) {
    std::size_t i = 0;
    for (int cell = 0; cell < 2; ++cell) {
      while (line[i] == ' ') ++i;
      while (i < line.size() && line[i] != ' ') ++i;
    }
    return i;
  };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(columnsBefore(lines[i], secondCellEnd(lines[i])), secondCellEnd(lines[0]));
  }
  const MafcRun csv = RunMafc({"compare", "-k", "2", "--input", "-", "--format", "csv"}, table);
  EXPECT_NE(csv.out.find("\"line\nbreak\""), std::string::npos);
  EXPECT_NE(csv.out.find("味覚,7,10"), std::string::npos);
}

// Each group within the limit of 10^7 trials, their total above it: the
// sentence names the groups' total, not a number of trials the user gave.
TEST(Compare, PooledTotalAboveTheLimitIsSaidToBeTheGroupsTotal) {
  const MafcRun run =
      RunMafc({"compare", "-k", "2", "--input", "-"}, "correct,trials\n5000001,10000000\n1,2\n");
  EXPECT_EQ(run.err,
            "mafc: The groups hold 10000002 trials together, above 10^7 = 10000000, the largest "
            "number of trials handled: their pooled counts cannot be analysed.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(InferenceOptions, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"estimate", "--task", "triangle", "-k", "3", "5/10"},
       "mafc: The task triangle takes no K; leave out -k.\n"},
      {{"estimate", "--task", "triangle", "--pd0", "1", "5/10"},
       "mafc: Pd0 = 1 is outside [0, 1); the proportion of discriminators under the null "
       "hypothesis is at least 0 and below 1.\n"},
      {{"estimate", "--task", "triangle", "--dprime0", "-1", "5/10"},
       "mafc: d'0 = -1 is below 0; the null hypothesis is a d' of at least 0.\n"},
      {{"power", "--dprime", "1", "--trials", "10"},
       "mafc: K is missing: give the number of alternatives with -k.\n"},
      {{"compare", "--task", "tetrad", "5/10"}, "mafc: A comparison needs at least two groups; got 1.\n"},
  };
  for (const Case& c : cases) {
    const MafcRun run = RunMafc(c.args);
    EXPECT_EQ(run.err, c.message) << CommandText(c.args);
    EXPECT_EQ(run.status, 2) << CommandText(c.args);
  }
}

}  // namespace
