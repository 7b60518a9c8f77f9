// One --format text|csv|tsv on every command that writes rows, and CSV and
// TSV at the fewest digits that read back as the same double unless --digits
// is given.
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

// The cells of every line, split at `delimiter` (no quoted cells here).
std::vector<std::string> Cells(const std::string& text, char delimiter) {
  // All rows run together in one list: "a,b\n1,2\n" gives a, b, 1, 2. A cell is stored when its
  // delimiter or newline is reached, so text after the last newline would be dropped, and an empty
  // line counts as one empty cell.
  std::vector<std::string> cells;
  std::string cell;
  for (const char c : text) {
    if (c == delimiter || c == '\n') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  return cells;
}

// The whole cell as a double, when it is one.
bool Number(const std::string& cell, double& value) {
  if (cell.empty()) return false;
  // from_chars ignores the locale and stops at the first character that doesn't fit, so the end
  // pointer decides whether the whole cell was a number: "2afc" reads as 2, stops at the a and is
  // refused. By then value is already overwritten; use it only after a true result.
  const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return result.ec == std::errc() && result.ptr == cell.data() + cell.size();
}

// Takes args by value, so the caller's base command stays as it was and can be extended again for
// the next run. The additions go to the end, after any positional values.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Runs each command three times: with the default digits, with 17 and with 5. Seventeen
// significant digits are enough to restore any double, so that run is the reference for the
// default one.
TEST(OutputFormat, CsvAndTsvReadBackAsTheDoublesOfSeventeenDigits) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    char delimiter;
  };
  // The delimiter must match the format the command writes. Batches read from input without
  // --format are expected as CSV.
  const Case cases[] = {
      {{"pc", "-k", "2", "--format", "csv", "0.1", "1", "3.3", "-0.7"}, "", ','},
      {{"pc", "--task", "triangle", "--error-rate", "--format", "tsv", "4", "9"}, "", '\t'},
      {{"dprime"}, "k,pc\n2,0.76\n4,0.9\n3,0.3333334\n", ','},
      {{"dprime", "--format", "tsv"}, "k,pc\n2,0.51\n", '\t'},
      {{"table", "-k", "2,4,1000", "--dprime", "0:2:0.5", "--csv"}, "", ','},
      {{"table", "--task", "tetrad", "--pc", "0.4,0.5,0.9", "--format", "tsv"}, "", '\t'},
      {{"estimate", "--input", "-"}, "k,correct,trials\n4,73,100\n2,31,40\n", ','},
      {{"estimate", "-k", "3", "--format", "tsv", "--ci", "lr", "20/30"}, "", '\t'},
      {{"power", "-k", "2", "--dprime", "1", "--trials", "20", "--format", "csv"}, "", ','},
      {{"compare", "-k", "2", "--format", "csv", "90/100", "60/100"}, "", ','},
      {{"rates", "--task", "2afc", "--hits", "0.8", "--false-alarms", "0.3", "--format", "csv"}, "", ','},
      {{"yes-no", "--input", "-"}, "hits,signal_trials,false_alarms,noise_trials\n40,50,10,50\n", ','},
      {{"replicated", "--task", "triangle", "--assessors", "--input", "-"}, "correct,trials\n3,4\n1,4\n", ','},
      {{"rescale", "-k", "4", "--dprime", "1", "--se", "0.3", "--format", "tsv"}, "", '\t'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CommandText(c.args));
    const MafcRun shortest = RunMafc(c.args, c.input);
    const MafcRun full = RunMafc(With(c.args, {"--digits", "17"}), c.input);
    const MafcRun five = RunMafc(With(c.args, {"--digits", "5"}), c.input);
    ASSERT_EQ(shortest.status, 0) << shortest.err;
    const std::vector<std::string> a = Cells(shortest.out, c.delimiter);
    const std::vector<std::string> b = Cells(full.out, c.delimiter);
    // The loop below indexes both lists by the same i, so a difference in length has to end the
    // test here.
    ASSERT_EQ(a.size(), b.size()) << shortest.out << full.out;
    int numbers = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      double x = 0, y = 0;
      // Headers, task names and empty error cells are not numbers; they must be the same text
      // whatever the digits.
      if (!Number(b[i], y)) {
        EXPECT_EQ(a[i], b[i]);
        continue;
      }
      ASSERT_TRUE(Number(a[i], x)) << a[i];
      // Exact equality on purpose: a tolerance would accept a cell that lost its last digits. The
      // length check that follows then makes sure the default writes no more characters than the
      // 17 digits do.
      EXPECT_EQ(x, y) << a[i] << " against " << b[i];
      EXPECT_LE(a[i].size(), b[i].size()) << a[i] << " against " << b[i];
      ++numbers;
    }
    // Without this a case with the wrong delimiter could pass unnoticed, since whole lines would
    // be compared as text and no number would be read.
    EXPECT_GT(numbers, 0);
    // Not the text's 5 digits: some result has more.
    EXPECT_NE(shortest.out, five.out);
  }
}

TEST(OutputFormat, TextKeepsFiveDigitsAndListsStayOneResultPerLine) {
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "1"}).out, "0.76025\n");
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "--format", "text", "1"}).out, "0.76025\n");
  const MafcRun estimate = RunMafc({"estimate", "-k", "2", "40/50"});
  // The blanks on both sides pin the cell to exactly five digits; 1.19023 would not match. The
  // newline after 0.76025 does the same for the table below.
  EXPECT_NE(estimate.out.find(" 1.1902 "), std::string::npos) << estimate.out;
  const MafcRun table = RunMafc({"table", "-k", "2", "--dprime", "1"});
  EXPECT_NE(table.out.find(" 0.76025\n"), std::string::npos) << table.out;
  // The window's numbers are not doubles: its CSV keeps 5 digits.
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "--model", "window", "--format", "csv", "1"}).out,
            "k,dprime,pc,error\n2,1,0.76025,\n");
}

TEST(OutputFormat, ValuesAndListsBecomeRowsWithTheTaskKAndAnErrorColumn) {
  // One bad value in a list doesn't stop the others: its row keeps the input, leaves pc empty and
  // carries the sentence in the error column. The same sentence goes to stderr with the program's
  // prefix, and the exit status becomes 1.
  const MafcRun tsv = RunMafc({"pc", "-k", "2", "--format", "tsv", "1", "x"});
  EXPECT_EQ(tsv.out,
            "k\tdprime\tpc\terror\n"
            "2\t1\t0.7602499389065233\t\n"
            "2\tx\t\tThe d' value 'x' is not a number.\n");
  EXPECT_EQ(tsv.err, "mafc: The d' value 'x' is not a number.\n");
  EXPECT_EQ(tsv.status, 1);
  // With --task the first column is task and holds its name, where -k gives a column k. The next
  // check shows error_rate replacing pc in the same way under --error-rate.
  EXPECT_EQ(RunMafc({"dprime", "--task", "triangle", "--format", "csv", "0.5"}).out,
            "task,pc,dprime,error\ntriangle,0.5,1.4662627800557058,\n");
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "--error-rate", "--format", "csv", "8"}).out,
            "k,dprime,error_rate,error\n2,8,7.70862895014001E-9,\n");
  // A list's blank line stays a blank line.
  EXPECT_EQ(RunMafc({"pc", "-k", "2", "--format", "csv", "--input", "-"}, "1\n\n0\n").out,
            "k,dprime,pc,error\n2,1,0.7602499389065233,\n\n2,0,0.5,\n");
}

TEST(OutputFormat, ATableChangesDialectAndIsNeverAlignedText) {
  // The subject column means nothing to the command and must come back untouched, in its place
  // before the results.
  const std::string table = "subject,k,dprime\ns1,2,1\n";
  EXPECT_EQ(RunMafc({"pc"}, table).out, "subject,k,dprime,pc,error\ns1,2,1,0.7602499389065233,\n");
  // The comma table comes out with tabs in the header as well as the rows. Rounded to 3 digits the
  // result is 0.760, and the trailing zero is not written.
  EXPECT_EQ(RunMafc({"pc", "--format", "tsv", "--digits", "3"}, table).out,
            "subject\tk\tdprime\tpc\terror\ns1\t2\t1\t0.76\t\n");
  const MafcRun text = RunMafc({"pc", "--format", "text"}, table);
  EXPECT_EQ(text.status, 2);
  EXPECT_NE(text.err.find("written back as CSV or TSV"), std::string::npos) << text.err;
}

TEST(OutputFormat, TablesCsvIsTheFormatCsv) {
  const std::vector<std::string> table{"table", "-k", "2,3", "--pc", "0.6,0.9"};
  const MafcRun alias = RunMafc(With(table, {"--csv"}));
  EXPECT_EQ(alias.status, 0);
  EXPECT_EQ(alias.out, RunMafc(With(table, {"--format", "csv"})).out);
  // Giving both options is accepted as long as they agree; only the contradiction with tsv further
  // down is refused.
  EXPECT_EQ(alias.out, RunMafc(With(table, {"--csv", "--format", "csv"})).out);
  const MafcRun tsv = RunMafc(With(table, {"--format", "tsv"}));
  // Only the header line is compared, which shows the tabs and one column per K.
  EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')), "pc\tK=2\tK=3");
  const MafcRun both = RunMafc(With(table, {"--csv", "--format", "tsv"}));
  EXPECT_EQ(both.status, 2);
  // Compares the first line of stderr only, so whatever follows the sentence is left open.
  EXPECT_EQ(both.err.substr(0, both.err.find('\n')), "mafc: --csv is --format csv; give one of them.");
  // Every command that writes rows names the same three formats.
  for (const char* command : {"pc", "dprime", "table", "estimate", "power", "rates", "compare",
                              "rescale", "replicated", "yes-no", "fit"}) {
    const MafcRun help = RunMafc({command, "--help"});
    EXPECT_NE(help.out.find("--format text|csv|tsv"), std::string::npos) << command;
  }
}

}  // namespace
