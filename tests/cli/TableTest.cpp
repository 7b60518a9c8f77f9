// Tables of d' and of Pc: layout, out-of-range marks (the window's model),
// exact row values.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

TEST(Table, TextMarksCellsOutOfRangeAndExplainsTheMark) {
  const MafcRun run = RunMafc({"table", "--model", "window", "-k", "2,1000", "--pc", "0.03,0.5,0.9999999999"});
  EXPECT_EQ(run.out,
            "d' for each Pc (rows) and K (columns)\n"
            "          Pc     K=2  K=1000\n"
            "        0.03       -  1.2597\n"
            "         0.5       0  3.2363\n"
            "0.9999999999  8.9963       -\n"
            "\n"
            "-: Pc outside what the search can convert for that K (not above the Pc at "
            "d' = -2.5, or not below the Pc at d' = 9).\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(Table, CsvMarksCellsOutOfRangeAsNA) {
  const MafcRun run =
      RunMafc({"table", "--model", "window", "--k", "2,1000", "--pc", "0.03,0.5,0.9999999999",
               "--csv"});
  EXPECT_EQ(run.out,
            "pc,K=2,K=1000\n"
            "0.03,NA,1.2597\n"
            "0.5,0,3.2363\n"
            "0.9999999999,8.9963,NA\n");
  EXPECT_EQ(run.status, 0);
}

TEST(Table, PcTableFromADPrimeRange) {
  const MafcRun run = RunMafc({"table", "--digits", "5", "-k", "2,4", "--dprime", "-1:1:0.5", "--csv"});
  EXPECT_EQ(run.out,
            "dprime,K=2,K=4\n"
            "-1,0.23975,0.068325\n"
            "-0.5,0.36184,0.13997\n"
            "0,0.5,0.25\n"
            "0.5,0.63816,0.39332\n"
            "1,0.76025,0.55203\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 0.5 + 23 × 0.01 in binary is not the Extended nearest to 0.73; a table
// built that way would show a different d' in its last digits than typing
// 0.73 gives.
TEST(Table, RangeRowsAreTheTypedDecimalsToTheLastDigit) {
  const MafcRun table =
      RunMafc({"table", "-k", "2", "--pc", "0.5:0.99:0.01", "--csv", "--digits", "18", "--model",
               "window"});
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> rows = Lines(table.out);
  ASSERT_EQ(rows.size(), 51u);  // header and 0.5, 0.51, ..., 0.99

  std::vector<std::string> args{"dprime", "-k", "2", "--digits", "18", "--model=window"};
  for (int hundredths = 50; hundredths <= 99; ++hundredths) {
    args.push_back(hundredths % 10 ? "0." + std::to_string(hundredths)
                                   : "0." + std::to_string(hundredths / 10));
  }
  const MafcRun single = RunMafc(args);
  const std::vector<std::string> expected = Lines(single.out);
  ASSERT_EQ(expected.size(), 50u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rows[i + 1], args[6 + i] + "," + expected[i]);
  }
}

TEST(Table, ACellTheModelCannotComputeIsMarkedAndReported) {
  const MafcRun run = RunMafc({"table", "--model", "window", "-k", "2", "--dprime", "0,1e3000"});
  EXPECT_EQ(run.out,
            "Pc for each d' (rows) and K (columns)\n"
            "    d'    K=2\n"
            "     0    0.5\n"
            "1E3000  error\n"
            "\n"
            "error: the model failed for that cell; the reason is on stderr.\n");
  EXPECT_EQ(run.err,
            "mafc: Pc for K = 2 and d' = 1e3000 cannot be computed: floating point "
            "overflow.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(Table, OutputDoesNotDependOnTheNumberOfThreads) {
  const std::vector<std::string> base{"table", "-k", "2,3,4,8,10,100,1000",
                                      "--pc", "0.01:0.99:0.07"};
  std::vector<std::string> one = base, two = base;
  one.insert(one.end(), {"--jobs", "1"});
  two.insert(two.end(), {"--jobs", "2"});
  for (const char* model : {"precise", "window"}) {
    std::vector<std::string> oneOf = one, twoOf = two;
    oneOf.insert(oneOf.end(), {"--model", model});
    twoOf.insert(twoOf.end(), {"--model", model});
    const MafcRun a = RunMafc(oneOf);
    const MafcRun b = RunMafc(twoOf);
    EXPECT_EQ(a.out, b.out) << model;
    EXPECT_EQ(a.status, b.status) << model;
  }
}

}  // namespace
