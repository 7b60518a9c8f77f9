#include "cli/RatingsCommand.h"

#include <CLI/CLI.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/RecordCells.h"
#include "cli/RowOptions.h"
#include "cli/StatsOutput.h"
#include "cli/ExitStatus.h"
#include "records/RatingsRecord.h"
#include "stats/Checks.h"
#include "stats/Ratings.h"
#include "table/Cells.h"
#include "table/InputText.h"
#include "table/Table.h"

namespace MafcCli {
namespace {

namespace stats = mafc::stats;
namespace rec = mafc::records;
using mafc::table::LineReader;
using mafc::table::ReadError;
using mafc::table::Record;
using mafc::table::RowShape;
using mafc::table::TableColumns;
using mafc::table::TableLayout;

// What --table writes: every table (as text), or one of them.
enum class RatingsTable { All, Fits, Thresholds, Points, Summary };
const mafc::Choice<RatingsTable>& RatingsTableChoice() {
  static const mafc::Choice<RatingsTable> choice(
      "table", {{"all", RatingsTable::All, "every table below, one after the other (text only)"},
                {"fits", RatingsTable::Fits, "d_a, the slope and the AUC of each model"},
                {"thresholds", RatingsTable::Thresholds, "the thresholds of each model"},
                {"points", RatingsTable::Points, "the empirical ROC points"},
                {"summary", RatingsTable::Summary, "the test of equal variances"}});
  return choice;
}

struct RatingsArguments {
  std::vector<std::string> counts;
  std::string input;
  std::string level = "0.95";
  stats::RatingsModel model = stats::RatingsModel::Both;
  RatingsTable table = RatingsTable::All;
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
};

struct NamedTable {
  std::string group;  // empty for counts from the command line
  stats::RatingsTable table;
};

std::vector<std::int64_t> Counts(const std::vector<std::string>& texts, std::size_t from,
                                 std::size_t n, const char* row) {
  std::vector<std::int64_t> counts;
  for (std::size_t j = 0; j < n; ++j) {
    const std::string what = std::string("the count of category ") + std::to_string(j + 1) +
                             " in the " + row + " row";
    try {
      counts.push_back(mafc::table::ReadCount(Trimmed(texts[from + j]), what));
    } catch (const mafc::Error& e) {
      throw e.WithKind(mafc::ErrorKind::Usage);
    }
  }
  return counts;
}

NamedTable FromArguments(const std::vector<std::string>& counts) {
  if (counts.size() % 2 != 0)
    throw mafc::Error(mafc::ErrorKind::Usage, "Give the A row's counts, then the not-A row's, as many for each; " +
                     std::to_string(counts.size()) + " counts were given.");
  const std::size_t J = counts.size() / 2;
  return {"", {Counts(counts, 0, J, "A"), Counts(counts, J, J, "not-A")}};
}

// A table with a row per category (signal, noise), in order from the surest
// "not A" up; a group column splits it into tables, in their first rows'
// order.
std::vector<NamedTable> FromTable(const std::string& path, const Io& io) {
  BatchInput input = OpenInput(path, io, "mafc: reading a ratings table from the terminal "
                                         "(header signal,noise); end with Ctrl-D.\n");
  std::vector<NamedTable> tables;
  try {
    LineReader lines(*input.in);
    const mafc::table::Sniffed sniffed =
        mafc::table::Sniff(lines, {"signal", "noise"}, input.name, "a table");
    if (!sniffed.table)
      throw mafc::Error(mafc::ErrorKind::Usage, input.name + " is not a table: its header must name the columns signal "
                                    "and noise (a row per category).");
    const TableColumns columns{.needed = {"signal", "noise"}, .ifPresent = {"group"},
                               .loose = {}, .added = {}};
    const TableLayout layout(lines, sniffed.delimiter, input.name, columns);
    const auto signal = layout.Find("signal"), noise = layout.Find("noise"),
               group = layout.Find("group");
    std::map<std::string, std::size_t> index;
    Record row;
    while (mafc::table::ReadRecord(lines, sniffed.delimiter, row)) {
      const RowShape shape(layout, row);
      if (shape.blank) continue;
      const std::string where = input.name + ", line " + std::to_string(row.line) + ": ";
      if (!shape.error.empty()) throw mafc::Error(mafc::ErrorKind::Usage, where + shape.error);
      const std::string name = group ? Trimmed(shape.Cell(group)) : "";
      auto [it, added] = index.emplace(name, tables.size());
      if (added) tables.push_back({name, {}});
      stats::RatingsTable& t = tables[it->second].table;
      try {
        t.signal.push_back(mafc::table::ReadCount(Trimmed(shape.Cell(signal)), "the signal count"));
        t.noise.push_back(mafc::table::ReadCount(Trimmed(shape.Cell(noise)), "the noise count"));
      } catch (const mafc::Error& e) {
        throw e.WithKind(mafc::ErrorKind::Usage).Prefixed(where);
      }
    }
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + input.name + ": " + e.what() + ".");
  }
  if (tables.empty()) throw mafc::Error(mafc::ErrorKind::Usage, input.name + " has no categories.");
  return tables;
}

struct Fitted {
  std::string group;
  stats::RatingsEstimate estimate;
};

int RunRatings(const CLI::App& command, const RatingsArguments& args, const Io& io) {
  if (args.table == RatingsTable::All && args.format != OutputFormat::Text)
    throw mafc::Error(mafc::ErrorKind::Usage, "CSV and TSV hold one table: choose it with --table fits, thresholds, "
                     "points or summary.");
  stats::RatingsOptions options;
  options.level = ReadOption(args.level, "confidence level", stats::CheckLevel);
  std::vector<NamedTable> tables;
  if (command.count("--input") > 0) {
    if (!args.counts.empty()) throw mafc::Error(mafc::ErrorKind::Usage, "Give counts or --input, not both.");
    tables = FromTable(args.input, io);
  } else {
    if (args.counts.empty()) throw mafc::Error(mafc::ErrorKind::Usage, "Give the counts, or a table with --input.");
    tables.push_back(FromArguments(args.counts));
  }
  const bool grouped = command.count("--input") > 0 && !(tables.size() == 1 && tables[0].group.empty());
  std::vector<Fitted> fitted;
  int status = kExitOk;
  for (const NamedTable& t : tables) {
    const std::string who = grouped ? "group " + mafc::Echo(t.group) + ": " : "";
    try {
      fitted.push_back({t.group, stats::EstimateRatings(t.table, options)});
    } catch (const mafc::Error& e) {
      io.err << "mafc: " << who << e.Message() << '\n';
      status = kExitSomeFailed;
      continue;
    }
    const stats::RatingsEstimate& e = fitted.back().estimate;
    if (!e.unequalNote.empty() && args.model != stats::RatingsModel::Equal)
      io.err << "mafc: note: " << who << e.unequalNote << '\n';
  }
  if (fitted.empty()) return status;

  const rec::Shown all{true, true};
  const auto lead = [&](const Fitted& f, Row row) {
    if (grouped) row.insert(row.begin(), mafc::Echo(f.group));
    return row;
  };
  const Row groupLead = grouped ? Row{"group"} : Row{};
  const auto write = [&](Row header, const auto& description, const std::vector<Row>& rows) {
    const Row fields = RecordColumns(description, all, 0);
    header.insert(header.begin(), groupLead.begin(), groupLead.end());
    header.insert(header.end(), fields.begin(), fields.end());
    WriteRows(io.out, args.format, header, rows);
  };
  const auto joined = [](Row a, const Row& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Model {
    const char* name;
    stats::RatingsModel which;
    const stats::RatingsModelFit stats::RatingsEstimate::*fit;
  };
  const Model models[] = {{"equal", stats::RatingsModel::Equal, &stats::RatingsEstimate::equal},
                          {"unequal", stats::RatingsModel::Unequal, &stats::RatingsEstimate::unequal}};
  const auto shownModel = [&](const Model& m) {
    return args.model == stats::RatingsModel::Both || args.model == m.which;
  };
  bool first = true;
  const auto section = [&](RatingsTable t) {
    if (args.table != RatingsTable::All && args.table != t) return false;
    if (!first) io.out << '\n';
    first = false;
    return true;
  };
  if (section(RatingsTable::Fits)) {
    std::vector<Row> rows;
    for (const Fitted& f : fitted)
      for (const Model& m : models)
        if (shownModel(m))
          rows.push_back(lead(f, joined({m.name}, RecordCells(rec::kRatingsFitRecord,
                                                              f.estimate.*m.fit, all, 0, args.digits))));
    write({"model"}, rec::kRatingsFitRecord, rows);
  }
  if (section(RatingsTable::Thresholds)) {
    std::vector<Row> rows;
    for (const Fitted& f : fitted)
      for (const Model& m : models)
        if (shownModel(m))
          for (const stats::RatingsThreshold& t : (f.estimate.*m.fit).thresholds)
            rows.push_back(lead(f, joined({m.name}, RecordCells(rec::kRatingsThresholdRecord, t,
                                                                all, 0, args.digits))));
    write({"model"}, rec::kRatingsThresholdRecord, rows);
  }
  if (section(RatingsTable::Points)) {
    std::vector<Row> rows;
    for (const Fitted& f : fitted)
      for (const stats::RocPoint& p : f.estimate.points)
        rows.push_back(lead(f, RecordCells(rec::kRocPointRecord, p, all, 0, args.digits)));
    write({}, rec::kRocPointRecord, rows);
  }
  if (section(RatingsTable::Summary)) {
    std::vector<Row> rows;
    for (const Fitted& f : fitted)
      rows.push_back(lead(f, RecordCells(rec::kRatingsRecord, f.estimate, all, 0, args.digits)));
    write({}, rec::kRatingsRecord, rows);
  }
  return status;
}

template <class R>
std::string FieldHelp(const rec::Description<R>& d) {
  return ColumnHelp(rec::Info(d).fields, 0);
}

std::string RatingsFooter() {
  return std::string() +
         "The model: not-A ~ N(0, 1), A ~ N(mu, sigma^2), and a rating of category j\n"
         "when the observation falls between the thresholds theta_(j-1) and theta_j;\n"
         "the categories run from the surest \"not A\" (1) to the surest \"A\" (J).\n"
         "The equal-variance model holds sigma at 1 (d_a = d' = mu); the unequal-\n"
         "variance one estimates it, and the z-ROC's slope is 1/sigma.  Both are\n"
         "fitted by maximum likelihood; the standard errors come from the observed\n"
         "information.\n"
         "\n"
         "Counts: the A row's J counts, then the not-A row's J counts, each from\n"
         "category 1 to J.  --input: a CSV/TSV table with a row per category, in that\n"
         "order, and the columns signal (A) and noise (not-A); a group column holds\n"
         "several tables.\n"
         "\n"
         "--table picks what is written (all, as text, by default; CSV and TSV hold one\n"
         "table each), each led by group when the input has groups:\n"
         "  fits        model (equal or unequal), then\n" +
         FieldHelp(rec::kRatingsFitRecord) +
         "  thresholds  model, then\n" + FieldHelp(rec::kRatingsThresholdRecord) +
         "  points      " + FieldHelp(rec::kRocPointRecord).substr(2) +
         "  summary     " + FieldHelp(rec::kRatingsRecord).substr(2) +
         "\n"
         "Examples:\n"
         "  mafc ratings 3 7 10 18 25 37 28 25 17 13 10 7\n"
         "  mafc ratings --model unequal --table fits --format csv 3 7 10 18 25 37 28 25 17 13 10 7\n"
         "  mafc ratings --input sessions.csv --table points";
}

}  // namespace

RegisteredCommand AddRatingsCommand(CLI::App& app) {
  auto args = std::make_shared<RatingsArguments>();
  CLI::App* command = app.add_subcommand(
      "ratings", "A-not-A with sureness ratings (a 2 x J table): equal- and unequal-variance "
                 "probit fits, d_a, the z-ROC slope, thresholds, AUC and the ROC");
  command->add_option("counts", args->counts,
                      "Counts: the A row's J counts, then the not-A row's, from the surest "
                      "\"not A\" category to the surest \"A\"")
      ->type_name("COUNT");
  command->add_option("-i,--input", args->input,
                      "Read a CSV/TSV table with the columns signal and noise, a row per "
                      "category, from FILE ('-' for standard input)")
      ->type_name("FILE");
  command->add_option("--level", args->level, "Confidence level of the intervals")
      ->type_name("LEVEL")
      ->default_str("0.95");
  AddChoiceOption(*command, "--model", args->model, "The fits shown", stats::RatingsModelChoice());
  AddChoiceOption(*command, "--table", args->table, "What is written", RatingsTableChoice());
  AddRowFormatOptions(command, args->format, args->digits);
  command->footer(RatingsFooter());
  return {command, [command, args](const Io& io) { return RunRatings(*command, *args, io); }};
}

}  // namespace MafcCli
