// Batches: lists and CSV/TSV tables from files and standard input.  Every
// input row comes out, in order; a bad row is marked and never stops the rest.
#include <string>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

TEST(CsvBatch, KeepsEveryRowInOrderWithErrorsInTheirRows) {
  const std::string csv =
      "id,k,pc,note\n"
      "1,2,0.76,first\n"
      "2,4,0.9,\"a, quoted\"\n"
      "3,1,0.5,bad k\n"
      "\n"
      "4,2,1.5,bad pc\n"
      "5,2,0.038,too low\n"
      "6,x,0.5\n"
      "7,10\n"
      "8,10,0.5,last\n";
  const MafcRun run =
      RunMafc({"dprime", "--model", "window", "--input", WriteTempFile("rows.csv", csv)});
  EXPECT_EQ(run.out,
            "id,k,pc,note,dprime,error\n"
            "1,2,0.76,first,0.99886,\n"
            "2,4,0.9,\"a, quoted\",2.4516,\n"
            "3,1,0.5,bad k,,K = 1 is below 2; the number of alternatives K must be at least 2.\n"
            "\n"
            "4,2,1.5,bad pc,,Pc 1.5 is not strictly between 0 and 1.\n"
            "5,2,0.038,too low,,Pc 0.038 is below the Pc at d' = -2.5 for K = 2 (0.03855); "
            "only a Pc above it can be converted.\n"
            // Short rows are padded so that the added columns stay in place.
            "6,x,0.5,,,K value 'x' is not an integer; the number of alternatives K must be "
            "a whole number of at least 2.\n"
            "7,10,,,,The row has 2 fields and lacks the pc column.\n"
            "8,10,0.5,last,1.4748,\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("mafc: 5 of 8 rows of "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 4: K = 1 is below 2"), std::string::npos) << run.err;
}

TEST(CsvBatch, AllGoodRowsExitZeroAndSayNothing) {
  const MafcRun run = RunMafc({"pc", "--digits", "5", "--input", "-"}, "K,DPrime\n2,1\n3,-1\n");
  EXPECT_EQ(run.out, "K,DPrime,pc,error\n2,1,0.76025,\n3,-1,0.1132,\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(CsvBatch, ReadsSpreadsheetExportsWithByteOrderMarkAndCrlf) {
  const MafcRun run =
      RunMafc({"dprime", "--digits", "5"}, "\xEF\xBB\xBF\"k\",\"pc\"\r\n2,0.76\r\n\"4\",\"0.9\"\r\n");
  EXPECT_EQ(run.out, "\"k\",\"pc\",dprime,error\n2,0.76,0.99886,\n\"4\",\"0.9\",2.4516,\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CsvBatch, QuotedFieldsMayHoldCommasQuotesAndLineEnds) {
  const MafcRun run =
      RunMafc({"pc", "--digits", "5"}, "note,k,dprime\n\"two\nlines, \"\"quoted\"\"\",2,1\n\"open,2,1\n");
  EXPECT_EQ(run.out,
            "note,k,dprime,pc,error\n"
            "\"two\nlines, \"\"quoted\"\"\",2,1,0.76025,\n"
            // The unclosed quote took the rest of the input: none of it is
            // echoed, so that the output stays well-formed CSV.
            ",,,,\"A quote opened in this row (line 4) is never closed, so the rest of the "
            "input was read into it; the row is left out.\"\n");
  EXPECT_EQ(run.status, 1);
}

TEST(CsvBatch, ErrorsWithCommasOrQuotesAreQuoted) {
  const MafcRun run = RunMafc({"pc"}, "k,dprime\n2,\"1,5\"\n");
  EXPECT_EQ(run.out,
            "k,dprime,pc,error\n"
            "2,\"1,5\",,\"The d' value '1,5' is not a number; use '.' as the decimal separator.\"\n");
}

TEST(CsvBatch, TakesKFromTheOptionWhenTheTableHasNoKColumn) {
  const MafcRun run = RunMafc({"pc", "--digits", "5", "-k", "3"}, "dprime\n0\n1\n");
  EXPECT_EQ(run.out, "dprime,pc,error\n0,0.33333,\n1,0.6337,\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(TsvBatch, KeepsTabsAndDoesNotQuote) {
  const MafcRun run = RunMafc({"dprime", "--digits", "5"}, "k\tpc\tnote\n2\t0.76\t\"x\"\n2\tabc\tn\n");
  EXPECT_EQ(run.out,
            "k\tpc\tnote\tdprime\terror\n"
            "2\t0.76\t\"x\"\t0.99886\t\n"
            "2\tabc\tn\t\tThe Pc value 'abc' is not a number.\n");
  EXPECT_EQ(run.status, 1);
}

// A spreadsheet saved as CSV where the decimal separator is a comma: ';'
// between columns, in every command that reads a table.
TEST(SemicolonBatch, IsReadAsATableByEveryCommandAndAnsweredInKind) {
  EXPECT_EQ(RunMafc({"dprime", "--digits", "5"}, "k;pc\n2;0.76\n").out, "k;pc;dprime;error\n2;0.76;0.99886;\n");
  EXPECT_EQ(RunMafc({"estimate", "--digits", "5", "--input", "-"}, "s;k;correct;trials\na;2;36;50\n").out,
            "s;k;correct;trials;pc;dprime;se;ci_lower;ci_upper;p_chance;error\n"
            "a;2;36;50;0.72;0.82426;0.26677;0.2678;1.393;0.0013011;\n");
  EXPECT_EQ(RunMafc({"rates", "--digits", "5", "--input", "-"}, "task;hits;false_alarms\nyes-no;0.8;0.2\n").status, 0);
  // A decimal comma is not a number here: "." is the one separator.
  const MafcRun comma = RunMafc({"dprime", "--digits", "5"}, "k;pc\n2;0,76\n");
  EXPECT_EQ(comma.status, 1);
  EXPECT_NE(comma.out.find("k;pc;dprime;error\n2;0,76;;"), std::string::npos);
}

TEST(ListBatch, OneResultPerLineWithBadLinesEmptyAndNamedOnStderr) {
  const MafcRun run = RunMafc({"pc", "-k", "2"}, "0\n1\n\n2\nzz\n-1\r\n");
  EXPECT_EQ(run.out, "0.5\n0.76025\n\n0.92135\n\n0.23975\n");
  EXPECT_EQ(run.err, "mafc: standard input, line 5: The d' value 'zz' is not a number.\n");
  EXPECT_EQ(run.status, 1);
}

TEST(ListBatch, ReadsAFileAndALastLineWithoutLineEnd) {
  const std::string path = WriteTempFile("values.txt", "0.76\n0.9");
  const MafcRun run = RunMafc({"dprime", "-k", "4", "--input", path});
  EXPECT_EQ(run.out, "1.7223\n2.4516\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// Rows of every kind, so that threads finish out of order and failures of
// each kind land between good rows.
std::string MixedRows() {
  const char* ks[] = {"2", "3", "4", "8", "10", "100", "1000", "1", "x"};
  const char* pcs[] = {"0.5",  "0.76", "0.9",  "0.99", "0.2",   "0.038",
                       "0.01", "1.5",  "0.75", "abc",  "0.999", "0.9999999999"};
  std::string csv = "k,pc\n";
  for (int i = 0; i < 150; ++i) {
    csv += std::string(ks[(i * 7) % 9]) + "," + pcs[(i * 5) % 12] + "\n";
  }
  return csv;
}

TEST(Jobs, OutputDoesNotDependOnTheNumberOfThreads) {
  const std::string path = WriteTempFile("mixed.csv", MixedRows());
  for (const char* model : {"precise", "window"}) {
    const MafcRun one = RunMafc({"dprime", "--model", model, "--jobs", "1", "--input", path});
    const MafcRun two = RunMafc({"dprime", "--model", model, "--jobs", "2", "--input", path});
    const MafcRun five = RunMafc({"dprime", "--model", model, "-j", "5", "--input", path});
    ASSERT_EQ(one.status, 1) << model;  // the mix holds bad rows
    EXPECT_EQ(one.out, two.out) << model;
    EXPECT_EQ(one.err, two.err) << model;
    EXPECT_EQ(one.status, two.status) << model;
    EXPECT_EQ(one.out, five.out) << model;
    EXPECT_EQ(one.err, five.err) << model;
  }
}

TEST(Jobs, ListOutputDoesNotDependOnTheNumberOfThreads) {
  std::string list;
  for (int i = -30; i <= 90; ++i) list += std::to_string(i / 10.0) + (i % 17 ? "\n" : "x\n");
  const MafcRun one = RunMafc({"pc", "-k", "7", "--jobs", "1"}, list);
  const MafcRun two = RunMafc({"pc", "-k", "7", "--jobs", "2"}, list);
  EXPECT_EQ(one.out, two.out);
  EXPECT_EQ(one.err, two.err);
  EXPECT_EQ(one.status, two.status);
}

}  // namespace
