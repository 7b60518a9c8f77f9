// The table reader: the header's columns, each row's shape and its echo, on
// small tables that show each rule.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "table/Table.h"

namespace {

using namespace mafc::table;

const TableColumns kColumns{
    .needed = {"correct", "trials"}, .ifPresent = {"k"}, .loose = {"label"}, .added = {"pc", "error"}};

// The table written back with one added cell "x" per row, or the Usage error's
// sentence.
std::string Echoed(const std::string& text, char outDelimiter = 0) {
  std::istringstream in(text);
  LineReader lines(in);
  try {
    const Sniffed sniffed = Sniff(lines, {"k", "correct", "trials"}, "t.csv", "one count");
    const char d = outDelimiter ? outDelimiter : sniffed.delimiter;
    const TableLayout layout(lines, sniffed.delimiter, "t.csv", kColumns);
    std::ostringstream out;
    WriteHeader(out, layout, kColumns, d);
    Record row;
    while (ReadRecord(lines, sniffed.delimiter, row)) {
      const RowShape shape(layout, row);
      WriteRow(out, layout, shape, {shape.error.empty() ? "x" : ""}, 1, shape.error, d);
    }
    return out.str();
  } catch (const mafc::Error& e) {
    return e.what();
  }
}

TEST(Table, HeaderFaultsStopTheTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"k,correct,trials,correct\n2,7,10,3\n",
       "t.csv: the header row names the column correct 2 times; which one to read is unclear."},
      {"k,correct,trials,pc,error\n2,7,10,0.7,\n",
       "t.csv: the header row already has a column pc, which this command adds; rename or "
       "remove it (is this the output of an earlier run?)."},
      {"k,correct\n2,7\n",
       "t.csv: the header row has no trials column; this command reads correct and trials."},
      {"a,b\n1,2\n",
       "t.csv: the first line has several comma-separated columns but names none of k, correct, "
       "trials; a table needs a header row naming its columns, a list holds one count per line."},
      {"\"k,correct,trials\n",
       "t.csv: the header row has a quote that is never closed."},
  };
  for (const auto& [input, sentence] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Echoed(input), sentence);
  }
}

TEST(Table, RowsAreEchoedAsReadWithTheAddedColumnsInPlace) {
  EXPECT_EQ(Echoed("k,\"correct\",trials\n2,\"7\",10\n\n2,7,10,\n2,7\n2,7,10,x\n"),
            "k,\"correct\",trials,pc,error\n"
            "2,\"7\",10,x,\n"
            "\n"
            "2,7,10,x,\n"
            "2,7,,,The row has 2 fields and lacks the trials column.\n"
            "2,7,10,,\"The row has 4 fields and the header only 3, so its fields beyond the "
            "header's are left out here; name every column in the header.\"\n");
  // A loose column may be missing from a short row.
  EXPECT_EQ(Echoed("k,correct,trials,label\n2,7,10\n"),
            "k,correct,trials,label,pc,error\n2,7,10,,x,\n");
}

TEST(Table, AnUnclosedQuoteFailsItsRowAndKeepsTheOutputWellFormed) {
  EXPECT_EQ(Echoed("k,correct,trials\n2,7,10\n\"2,7,10\n2,8,10\n"),
            "k,correct,trials,pc,error\n"
            "2,7,10,x,\n"
            ",,,,\"A quote opened in this row (line 3) is never closed, so the rest of the input "
            "was read into it; the row is left out.\"\n");
}

TEST(Table, AnotherDialectReEncodesTheFields) {
  EXPECT_EQ(Echoed("k\tcorrect\ttrials\n2\ta,b\t10\n", ','),
            "k,correct,trials,pc,error\n2,\"a,b\",10,x,\n");
}

// Spreadsheets in locales with a decimal comma write ';' between columns.
TEST(Table, SemicolonSeparatedTablesAreReadAndWrittenBackSo) {
  EXPECT_EQ(Echoed("subject;k;correct;trials\n\"s;1\";2;7;10\n"),
            "subject;k;correct;trials;pc;error\n\"s;1\";2;7;10;x;\n");
  // A comma inside a semicolon-separated header (a label "a,b") does not make
  // it a comma-separated one, and the other way round.
  EXPECT_EQ(Echoed("a,b;k;correct;trials\nx;2;7;10\n"), "a,b;k;correct;trials;pc;error\nx;2;7;10;x;\n");
  EXPECT_EQ(Echoed("a;b,k,correct,trials\nx,2,7,10\n"), "a;b,k,correct,trials,pc,error\nx,2,7,10,x,\n");
  EXPECT_EQ(Echoed("a;b\n1;2\n"),
            "t.csv: the first line has several semicolon-separated columns but names none of k, "
            "correct, trials; a table needs a header row naming its columns, a list holds one "
            "count per line.");
}

}  // namespace
