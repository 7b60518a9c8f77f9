// One table of hostile K cells, each run through every command that reads a
// table of rows: `pc --input`, `dprime --input`, `estimate --input` and
// `plot --data`.  Each cell gets the same verdict in all four (one grammar of
// K, table/Cells.h), and a refused cell the same sentence, naming its line.
// The same kind of table of number cells, run through `pc --input` as a d'
// and `dprime --input` as a Pc, and given to `power --dprime`: one grammar of
// real numbers (stats/RealText.h), one verdict and one sentence.
// Then hostile correct/trials entries of a list, which `estimate` and
// `compare` must show alike: the same two cells and the same sentence.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "table/Cells.h"
#include "table/DelimitedText.h"
#include "input/Counts.h"
#include "input/Reals.h"

namespace {

struct HostileCell {
  const char* name;
  std::string field;  // the k field as it stands in the CSV text
  bool accepted;
  std::string start = {};       // bytes before the header (a byte order mark)
  std::string lineEnd = "\n";
  // A missing value in a table (input/Missing.h): the row's results are
  // empty without a failure, though the text is no number.
  bool missing = false;
};

void PrintTo(const HostileCell& c, std::ostream* os) { *os << c.name; }

// The field's value, its CSV quoting removed.
std::string Value(const HostileCell& c) {
  std::string value = c.field;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
    for (std::size_t at = value.find("\"\""); at != std::string::npos; at = value.find("\"\"", at + 1)) {
      value.erase(at, 1);
    }
  }
  return value;
}

// The sentence ReadK gives for the field's value.
std::string Sentence(const HostileCell& c) {
  try {
    mafc::table::ReadK(Value(c));
  } catch (const mafc::Error& e) {
    return e.Message();
  }
  return {};
}

struct Command {
  std::vector<std::string> args;
  std::string columns;  // header after k
  std::string values;   // row after the k field
};

const Command kCommands[] = {
    {{"pc", "--input", "-"}, ",dprime", ",1"},
    {{"dprime", "--input", "-"}, ",pc", ",0.76"},
    {{"estimate", "--input", "-"}, ",correct,trials", ",7,10"},
    // A curve of its own, so that a figure is drawn when the row fails.
    {{"plot", "-k", "2", "--data", "-"}, ",correct,trials", ",7,10"},
};

// A table run with one hostile cell: accepted without a word (no sentence),
// or refused with status 1, the sentence naming line 2 and, in a table
// written back, standing in the row's error column.
void ExpectVerdict(const MafcRun& run, const std::string& sentence, bool writesTable) {
  if (sentence.empty()) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return;
  }
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("line 2: " + sentence + "\n"), std::string::npos) << run.err;
  if (writesTable) {
    EXPECT_NE(run.out.find("," + mafc::table::EncodeField(sentence, ',') + "\n"), std::string::npos)
        << run.out;
  }
}

class HostileCells : public testing::TestWithParam<HostileCell> {};

TEST_P(HostileCells, SameVerdictInEveryCommand) {
  const HostileCell& c = GetParam();
  const std::string sentence = Sentence(c);
  ASSERT_EQ(sentence.empty(), c.accepted) << sentence;
  const std::string verdict = c.missing ? std::string() : sentence;
  for (const Command& command : kCommands) {
    std::vector<std::string> args = command.args;
    if (args.front() == "plot") {
      args.insert(args.end(), {"-o", testing::TempDir() + "hostile.svg"});
    }
    SCOPED_TRACE(CommandText(args));
    const std::string table = c.start + "k" + command.columns + c.lineEnd + c.field +
                              command.values + c.lineEnd;
    ExpectVerdict(RunMafc(args, table), verdict, args.front() != "plot");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, HostileCells,
    testing::Values(
        HostileCell{"Plain", "4", true},
        HostileCell{"Hexadecimal", "0x10", false},
        HostileCell{"DollarHex", "$A", false},
        HostileCell{"Blanks", "  4 ", true},
        HostileCell{"Plus", "+4", true},
        HostileCell{"Exponent", "4e0", false},
        HostileCell{"DecimalPoint", "4.0", false},
        HostileCell{"Nul", std::string("4\0", 2), false},
        HostileCell{"Escape", "\x1b]0;PWNED\x07", false},
        HostileCell{"Quoted", "\"4\"", true},
        HostileCell{"QuoteInside", "\"4\"\"\"", false},
        HostileCell{"ByteOrderMarkOfTheFile", "4", true, "\xEF\xBB\xBF"},
        HostileCell{"ByteOrderMarkInACell", "\xEF\xBB\xBF" "4", false},
        HostileCell{"Crlf", "4", true, "", "\r\n"},
        HostileCell{"FullwidthDigit", "\xEF\xBC\x94", false},
        HostileCell{"ArabicIndicDigit", "\xD9\xA4", false},
        HostileCell{"Empty", "", false, "", "\n", true},
        HostileCell{"NotAvailable", "NA", false, "", "\n", true},
        HostileCell{"MinusZero", "-0", false},
        HostileCell{"HundredThousandCharacters", std::string(100000, '4'), false}));

struct NumberCommand {
  std::vector<std::string> args;
  std::string column;
  std::string what;  // the value's name in the sentences
};

const NumberCommand kNumberCommands[] = {
    {{"pc", "--input", "-"}, "dprime", "d' value"},
    {{"dprime", "--input", "-"}, "pc", "Pc value"},
};

// The sentence of the one reader of real numbers for the field's value.
std::string NumberSentence(const HostileCell& c, const std::string& what) {
  try {
    mafc::input::ParseReal(Value(c), what);
  } catch (const mafc::Error& e) {
    return e.what();
  }
  return {};
}

class HostileNumbers : public testing::TestWithParam<HostileCell> {};

TEST_P(HostileNumbers, SameVerdictInEveryCommand) {
  const HostileCell& c = GetParam();
  for (const NumberCommand& command : kNumberCommands) {
    SCOPED_TRACE(CommandText(command.args));
    const std::string sentence = NumberSentence(c, command.what);
    ASSERT_EQ(sentence.empty(), c.accepted) << sentence;
    const std::string table =
        c.start + "k," + command.column + c.lineEnd + "2," + c.field + c.lineEnd;
    ExpectVerdict(RunMafc(command.args, table), c.missing ? std::string() : sentence, true);
  }
  // An option's value is the cell's value (no NUL can be an argument, and a
  // comma separates the items of power's list).
  const std::string value = Value(c);
  if (value.find_first_of(std::string(",\0", 2)) != std::string::npos) return;
  const MafcRun run = RunMafc({"power", "-k", "2", "--trials", "10", "--dprime", value});
  EXPECT_EQ(run.status, c.accepted ? 0 : 2) << run.err;
  EXPECT_EQ(run.err, c.accepted ? "" : "mafc: --dprime: " + NumberSentence(c, "d' value") + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cells, HostileNumbers,
    testing::Values(
        HostileCell{"Plain", "0.5", true},
        HostileCell{"Hexadecimal", "0x0.8p0", false},
        HostileCell{"DollarHex", "$A", false},
        HostileCell{"Blanks", "  0.5 ", true},
        HostileCell{"Tab", "0.5\t", false},
        HostileCell{"Plus", "+0.5", true},
        HostileCell{"TwoSigns", "+-0.5", false},
        HostileCell{"Exponent", "5e-1", true},
        HostileCell{"ExponentWithoutDigits", "0.5e", false},
        HostileCell{"PointAlone", ".", false},
        HostileCell{"NotANumber", "nan", false, "", "\n", true},
        HostileCell{"NotANumberCapitals", "NaN", false, "", "\n", true},
        HostileCell{"NotAvailable", "NA", false, "", "\n", true},
        HostileCell{"NotAvailableSlash", "N/A", false},
        HostileCell{"DecimalComma", "\"0,5\"", false},
        HostileCell{"Nul", std::string("0.5\0", 4), false},
        HostileCell{"Escape", "\x1b]0;PWNED\x07", false},
        HostileCell{"Quoted", "\"0.5\"", true},
        HostileCell{"QuoteInside", "\"0.5\"\"\"", false},
        HostileCell{"ByteOrderMarkOfTheFile", "0.5", true, "\xEF\xBB\xBF"},
        HostileCell{"ByteOrderMarkInACell", "\xEF\xBB\xBF" "0.5", false},
        HostileCell{"Crlf", "0.5", true, "", "\r\n"},
        HostileCell{"FullwidthDigits", "\xEF\xBC\x90.\xEF\xBC\x95", false},
        HostileCell{"ArabicIndicDigits", "\xD9\xA0.\xD9\xA5", false},
        HostileCell{"Empty", "", false, "", "\n", true},
        // A decimal of any length is a number: its double is the nearest one.
        HostileCell{"HundredThousandCharacters", "0." + std::string(99998, '5'), true}));

// The second row's correct and trials cells and its error, from CSV output.
std::vector<std::string> SecondRow(const std::string& csv) {
  const auto records = mafc::table::SplitRecords(csv, ',');
  if (records.size() < 3) return {"(no second row)", csv};
  const auto& fields = records[2].fields;
  return {fields[1], fields[2], fields.back()};
}

TEST(HostileCounts, EstimateAndCompareShowAnEntryAlikeFromArgumentsAndLines) {
  const std::string entries[] = {
      "7/10",  " 7 / 10 ", "7.5/10",  "abc",   "12/10",       "7/0",   "-1/10",
      "7/",    "/10",      "7/10/20", "7/1e1", "\x1b[2J/10", "7\t/10", std::string(100, '7') + "/10",
  };
  for (const std::string& entry : entries) {
    SCOPED_TRACE(testing::PrintToString(entry));
    std::vector<std::vector<std::string>> seen;
    for (const char* command : {"estimate", "compare"}) {
      const std::vector<std::string> options{command, "--task", "triangle", "--format", "csv"};
      std::vector<std::string> args = options;
      args.insert(args.end(), {"5/10", entry});
      seen.push_back(SecondRow(RunMafc(args).out));
      seen.push_back(SecondRow(RunMafc(options, "5/10\n" + entry + "\n").out));
    }
    for (const auto& row : seen) EXPECT_EQ(row, seen.front());
    // The entry's row says what was wrong, or was computed.
    EXPECT_EQ(seen.front().back().empty(), entry == "7/10" || entry == " 7 / 10 ");
  }
}

}  // namespace
