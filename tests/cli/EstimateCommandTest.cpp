// mafc estimate as a script runs it: counts on the command line, lists on
// standard input, CSV/TSV tables with good and bad rows, usage errors.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

TEST(Estimate, PrintsOneAlignedRowPerCountPairUnderTheNamedColumns) {
  const MafcRun run = RunMafc({"estimate", "-k", "4", "73/100", "12/20", "0/10", "10/10"});
  EXPECT_EQ(run.out,
            "k  correct  trials    pc  dprime       se  ci_lower  ci_upper    p_chance\n"
            "4       73     100  0.73  1.6045  0.16907    1.2582    1.9575  1.0349E-23\n"
            "4       12      20   0.6  1.1532  0.35489   0.39287    1.9335  0.00093539\n"
            "4        0      10     0    -inf               -inf   0.21557           1\n"
            "4       10      10     1     inf             1.4627       inf   9.5367E-7\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(Estimate, OptionsChangeTheIntervalThePointEstimateAndTheDigits) {
  struct Case {
    std::vector<std::string> args;
    std::string row;
  };
  const Case cases[] = {
      {{"--format", "csv", "--digits", "5"}, "2,40,50,0.8,1.1902,0.28575,0.5942,1.81,1.1931E-5,"},
      {{"--format", "csv", "--digits", "5", "--ci", "lr", "--level", "0.9"},
       "2,40,50,0.8,1.1902,0.28575,0.73046,1.6722,1.1931E-5,"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"estimate", "-k", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("40/50");
    const MafcRun run = RunMafc(args);
    SCOPED_TRACE(CommandText(args));
    EXPECT_EQ(run.out, "k,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error\n" + c.row + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
  }
  // A correction moves pc, dprime and se; the interval and p-value stay.
  const MafcRun corrected =
      RunMafc({"estimate", "--digits", "5", "-k", "2", "--format", "tsv", "--correction", "loglinear", "20/20"});
  EXPECT_EQ(corrected.out,
            "k\tcorrect\ttrials\tpc\tdprime\tse\tci_lower\tci_upper\tp_chance\terror\n"
            "2\t20\t20\t0.97619\t2.8012\t0.85938\t1.3582\tinf\t9.5367E-7\t\n");
}

TEST(Estimate, SeventeenDigitsAgreeWithTheIndependentValues) {
  // K = 2, 73/100 from tests/stats/make_reference.py (mpmath): d', se and the
  // exact interval's ends.
  const MafcRun run =
      RunMafc({"estimate", "-k", "2", "--format", "csv", "--digits", "17", "73/100"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The statistics, without the (empty) error cell that ends the row.
  std::string row = run.out.substr(run.out.find('\n') + 1);
  ASSERT_TRUE(row.ends_with(",\n")) << run.out;
  row.erase(row.size() - 2);
  row += '\n';
  std::vector<double> cells;
  for (std::size_t start = 0; start < row.size();) {
    const std::size_t comma = std::min(row.find(',', start), row.size() - 1);
    cells.push_back(std::stod(row.substr(start, comma - start)));
    start = comma + 1;
  }
  ASSERT_EQ(cells.size(), 9u) << run.out;
  EXPECT_EQ(row.substr(0, 29), "2,73,100,0.72999999999999998,");
  EXPECT_NEAR(cells[4], 0.86664844309413588, 1e-12);
  EXPECT_NEAR(cells[5], 0.18988718982027475, 1e-11);
  EXPECT_NEAR(cells[6], 0.4767482233443452, 1e-12);
  EXPECT_NEAR(cells[7], 1.2621648785603647, 1e-12);
}

TEST(Estimate, BadCountsKeepTheirRowAndSayWhyOnStderr) {
  const MafcRun run = RunMafc({"estimate", "--digits", "5", "-k", "2", "--format", "csv", "12/10", "3/4", "7.5/10", "abc"});
  EXPECT_EQ(run.out,
            "k,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error\n"
            "2,12,10,,,,,,,12 correct answers out of 10 trials: the number correct cannot "
            "exceed the number of trials.\n"
            "2,3,4,0.75,0.95387,0.96353,-1.2202,3.5275,0.3125,\n"
            "2,7.5,10,,,,,,,The number of correct answers '7.5' is not a whole number.\n"
            "2,abc,,,,,,,,\"Counts 'abc' are not of the form correct/trials, such as 73/100.\"\n");
  EXPECT_EQ(run.err,
            "mafc: 12 correct answers out of 10 trials: the number correct cannot exceed the "
            "number of trials.\n"
            "mafc: The number of correct answers '7.5' is not a whole number.\n"
            "mafc: Counts 'abc' are not of the form correct/trials, such as 73/100.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(Estimate, CsvBatchKeepsEveryRowAndColumnWithErrorsInTheirRows) {
  const std::string csv =
      "subject,K,correct,trials\n"
      "s1,2,40,50\n"
      "s2,4,\"12\",20\n"
      "s3,4,21,20\n"
      "\n"
      "s4,1,1,2\n"
      "s5,10,0,30\n"
      "s6,3\n";
  const MafcRun run = RunMafc({"estimate", "--digits", "5", "--input", WriteTempFile("counts.csv", csv)});
  EXPECT_EQ(run.out,
            "subject,K,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error\n"
            "s1,2,40,50,0.8,1.1902,0.28575,0.5942,1.81,1.1931E-5,\n"
            "s2,4,\"12\",20,0.6,1.1532,0.35489,0.39287,1.9335,0.00093539,\n"
            "s3,4,21,20,,,,,,,21 correct answers out of 20 trials: the number correct cannot "
            "exceed the number of trials.\n"
            "\n"
            "s4,1,1,2,,,,,,,K = 1 is below 2; the number of alternatives K must be at least 2.\n"
            "s5,10,0,30,0,-inf,,-inf,0.096778,1,\n"
            "s6,3,,,,,,,,,The row has 2 fields and lacks the correct column.\n");
  EXPECT_NE(run.err.find("mafc: 3 of 6 rows of "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 4: 21 correct answers"), std::string::npos) << run.err;
  EXPECT_EQ(run.status, 1);
}

TEST(Estimate, TsvFromStandardInputWithKFromTheOption) {
  const MafcRun run = RunMafc({"estimate", "--digits", "5", "-k", "2", "--jobs", "2"},
                              "correct\ttrials\n73\t100\n12\t20\n");
  EXPECT_EQ(run.out,
            "correct\ttrials\tpc\tdprime\tse\tci_lower\tci_upper\tp_chance\terror\n"
            "73\t100\t0.73\t0.86665\t0.18989\t0.47675\t1.2622\t2.3462E-6\t\n"
            "12\t20\t0.6\t0.35829\t0.40099\t-0.50489\t1.2353\t0.25172\t\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(Estimate, ListOfCountsOnStandardInput) {
  const MafcRun run = RunMafc({"estimate", "--digits", "5", "-k", "2", "--format", "csv"}, "73/100\n\n12/20\n");
  EXPECT_EQ(run.out,
            "k,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error\n"
            "2,73,100,0.73,0.86665,0.18989,0.47675,1.2622,2.3462E-6,\n"
            "2,12,20,0.6,0.35829,0.40099,-0.50489,1.2353,0.25172,\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// A list's failures are reported like a table's: by line, in the error
// column; "-0" is the count 0, not a negative one.
TEST(Estimate, ListErrorsNameTheirLineAndFillTheErrorColumn) {
  const MafcRun run =
      RunMafc({"estimate", "--digits", "5", "-k", "2", "--format", "csv"}, "7/10\n\n11/10\n-0/10\n");
  EXPECT_EQ(run.out,
            "k,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error\n"
            "2,7,10,0.7,0.74161,0.58943,-0.5543,2.1221,0.17188,\n"
            "2,11,10,,,,,,,11 correct answers out of 10 trials: the number correct cannot "
            "exceed the number of trials.\n"
            "2,0,10,0,-inf,,-inf,-0.70727,1,\n");
  EXPECT_EQ(run.err,
            "mafc: standard input, line 3: 11 correct answers out of 10 trials: the number "
            "correct cannot exceed the number of trials.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(Estimate, UsageErrorsStopBeforeAnyOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {{"estimate", "73/100"}, "", "mafc: K is missing: give the number of alternatives with -k.\n"},
      {{"estimate", "-k", "1", "73/100"}, "",
       "mafc: K = 1 is below 2; the number of alternatives K must be at least 2.\n"},
      {{"estimate", "-k", "2", "--level", "1.5", "1/2"}, "",
       "mafc: The confidence level 1.5 is not strictly between 0 and 1.\n"},
      {{"estimate", "-k", "2", "--level", "0,9", "1/2"}, "",
       "mafc: The confidence level '0,9' is not a number; use '.' as the decimal separator.\n"},
      {{"estimate", "-k", "2"}, "k,correct,trials\n2,1,2\n",
       "mafc: standard input has a k column and -k was given as well; give K only one way.\n"},
      {{"estimate", "--format", "text"}, "k,correct,trials\n2,1,2\n",
       "mafc: A table from --input is written back as CSV or TSV; --format text is for counts "
       "given as correct/trials.\n"},
      {{"estimate"}, "k,hits,n\n2,1,2\n",
       "mafc: standard input: the first line has several comma-separated columns but names none "
       "of correct, "
       "trials; a table needs a header row naming its columns, a list holds one correct/trials "
       "per line.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CommandText(c.args));
    const MafcRun run = RunMafc(c.args, c.input);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.status, 2);
  }
  const MafcRun badChoice = RunMafc({"estimate", "-k", "2", "--ci", "wilson", "1/2"});
  EXPECT_EQ(badChoice.status, 2);
  EXPECT_NE(badChoice.err.find("--ci"), std::string::npos) << badChoice.err;
}

}  // namespace
