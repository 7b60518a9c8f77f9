// Input that is long, malformed or not a file at all: every case ends with a
// sentence that names the problem, a bounded message, and the rest of the
// batch converted.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

using namespace std::string_literals;

// Long enough that a matcher recursing once per character overflows the
// stack (about 26,000 characters did).
const std::string kLongDigits(30000, '1');

struct LongInput {
  std::string name;
  std::vector<std::string> args;
  std::string input;
  int status;
};

void PrintTo(const LongInput& c, std::ostream* os) { *os << c.name; }

class LongRejectedValue : public testing::TestWithParam<LongInput> {};

TEST_P(LongRejectedValue, IsReportedWithAShortPrefixOfIt) {
  const MafcRun run = RunMafc(GetParam().args, GetParam().input);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, GetParam().status) << run.err.substr(0, 300);
  EXPECT_NE(run.err.find("characters)"), std::string::npos) << run.err.substr(0, 300);
  // One sentence per failure, not the value again.
  EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, LongRejectedValue,
    testing::Values(
        LongInput{"ListValue", {"pc", "-k", "2"}, kLongDigits + "\n", 1},
        LongInput{"Argument", {"dprime", "-k", "2", "0." + kLongDigits + "x"}, "", 1},
        LongInput{"OptionK", {"pc", "-k", kLongDigits, "1"}, "", 2},
        LongInput{"TableK", {"table", "-k", kLongDigits, "--pc", "0.5"}, "", 2},
        LongInput{"TablePc", {"table", "-k", "2", "--pc", kLongDigits}, "", 2},
        LongInput{"TableRange", {"table", "-k", "2", "--pc", "0.1:0." + kLongDigits + ":0.1"}, "", 2},
        LongInput{"CsvK", {"pc"}, "k,dprime\n" + kLongDigits + ",1\n", 1},
        LongInput{"CsvValue", {"pc"}, "k,dprime\n2," + kLongDigits + "\n", 1},
        LongInput{"Megabyte", {"pc", "-k", "2"}, std::string(1 << 20, 'x') + "\n", 1}));

TEST(LongRejectedValue, CsvErrorCellIsBoundedToo) {
  const MafcRun run = RunMafc({"pc"}, "k,dprime\n2," + kLongDigits + "\n");
  // The row itself is echoed whole; the error cell after it is short.
  const std::size_t errorCell = run.out.find(",,The d' value '111");
  ASSERT_NE(errorCell, std::string::npos);
  EXPECT_LT(run.out.size() - errorCell, 250u);
}

TEST(ControlCharacters, AreShownEscapedAndTheMessageKeepsItsEnd) {
  const MafcRun run = RunMafc({"pc", "-k", "2"}, "1\0\n2\t3\n\x01\n"s);
  EXPECT_EQ(run.out, "\n\n\n");
  EXPECT_EQ(run.err,
            "mafc: standard input, line 1: The d' value '1\\0' is not a number.\n"
            "mafc: standard input, line 2: The d' value '2\\t3' is not a number.\n"
            "mafc: standard input, line 3: The d' value '\\x01' is not a number.\n");
}

TEST(ControlCharacters, CsvErrorCellHoldsTheWholeSentence) {
  const MafcRun run = RunMafc({"pc"}, "k,dprime\n2,1\0\n"s);
  EXPECT_EQ(run.out, "k,dprime,pc,error\n2,1\0,,The d' value '1\\0' is not a number.\n"s);
}

struct WideRow {
  std::string name;
  std::string input;
  std::string out;
};

void PrintTo(const WideRow& c, std::ostream* os) { *os << c.name; }

class RowWiderThanHeader : public testing::TestWithParam<WideRow> {};

// The result and error columns must stay under their names for a reader
// that goes by the header.
TEST_P(RowWiderThanHeader, NeverPutsAResultUnderAnotherColumn) {
  const MafcRun run = RunMafc({"pc", "--digits", "5"}, GetParam().input);
  EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowWiderThanHeader,
    testing::Values(
        WideRow{"TrailingEmptyFieldsDropped", "k,dprime\n2,1,\n2,1,,\"\"\n",
                "k,dprime,pc,error\n2,1,0.76025,\n2,1,0.76025,\n"},
        WideRow{"ExtraDataIsARowError", "k,dprime\n2,1,x\n2,1\n",
                "k,dprime,pc,error\n"
                "2,1,,\"The row has 3 fields and the header only 2, so its fields beyond the "
                "header's are left out here; name every column in the header.\"\n"
                "2,1,0.76025,\n"},
        WideRow{"Tsv", "k\tdprime\n2\t1\t\n2\t1\tx\n",
                "k\tdprime\tpc\terror\n2\t1\t0.76025\t\n"
                "2\t1\t\tThe row has 3 fields and the header only 2, so its fields beyond the "
                "header's are left out here; name every column in the header.\n"}));

TEST(RowWiderThanHeader, IsCountedAsAFailedRow) {
  const MafcRun run = RunMafc({"pc"}, "k,dprime\n2,1,x\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("1 of 1 rows of standard input failed"), std::string::npos) << run.err;
}

TEST(DirectoryAsInput, IsAUsageErrorNamingIt) {
  const std::string dir = testing::TempDir();
  const MafcRun named = RunMafc({"pc", "-k", "2", "--input", dir});
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(named.err, "mafc: Cannot read '" + dir + "': Is a directory.\n");
  EXPECT_EQ(named.out, "");

  const MafcRun redirected = RunMafcWith({"dprime"}, "", {.stdinPath = dir});
  EXPECT_EQ(redirected.status, 2);
  EXPECT_EQ(redirected.err, "mafc: Cannot read standard input: Is a directory.\n");
}

// A line of a megabyte and more is no row of values: every reader stops at
// it with the line's number, in bounded memory, after the rows before it.
TEST(OverlongLine, EndsTheRunNamingTheLine) {
  const std::string huge(3 << 20, '9');
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string firstOutput;  // a piece of the row written before the long line, if any
    std::string line;
  };
  const Case cases[] = {
      {{"pc", "-k", "2"}, "1\n" + huge + "\n1\n", "0.76025", "line 2 "},
      {{"estimate", "-k", "2"}, "7/10\n" + huge + "\n", "0.74161", "line 2 "},
      {{"estimate", "-k", "2", "--input", "-"}, "correct,trials\n7,10\n" + huge, "0.74161",
       "line 3 "},
      {{"rates", "--task", "yes-no", "--input", "-"}, "hits,false_alarms\n0.8,0.2\n" + huge,
       "1.6832", "line 3 "},
      {{"plot", "-k", "2", "--data", "-", "-o", testing::TempDir() + "overlong.svg"}, "correct,trials\n7,10\n" + huge, "",
       "line 3 "},
  };
  for (const Case& c : cases) {
    const MafcRun run = RunMafc(c.args, c.input);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_NE(run.out.find(c.firstOutput), std::string::npos) << c.args[0] << run.out;
    EXPECT_EQ(run.err, "mafc: Cannot read standard input: " + c.line +
                           "is longer than 1048576 bytes, the most a line of input may hold.\n")
        << c.args[0];
  }
}

TEST(TableTooLarge, IsRefusedBeforeAnythingIsConverted) {
  std::string ks = "2";
  for (int i = 0; i < 19999; ++i) ks += ",3";
  const MafcRun run = RunMafc({"table", "-k", ks, "--pc", "0.5:0.99:0.0001"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "mafc: The table would have 4901 rows of 20000 K, 98020000 cells; at most 1000000 "
            "cells fit in one table: split the K or the value list.\n");
}

}  // namespace
