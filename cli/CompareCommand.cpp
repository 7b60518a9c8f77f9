#include "cli/CompareCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/Conversion.h"
#include "cli/CountsList.h"
#include "cli/ProgressBar.h"
#include "cli/RecordCells.h"
#include "cli/RowOptions.h"
#include "cli/StatsOutput.h"
#include "cli/TestOptions.h"
#include "cli/ExitStatus.h"
#include "records/CompareRecord.h"
#include "records/PairRecord.h"
#include "stats/Compare.h"
#include "stats/Pairwise.h"
#include "table/InputText.h"
#include "table/Table.h"

namespace MafcCli {
namespace {

namespace stats = mafc::stats;

struct CompareArguments {
  std::string k;
  std::vector<std::string> counts;
  std::string input;
  IntervalArguments interval;
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  TestArguments test;
  bool pairs = false;
  std::string control;
  mafc::stats::Adjustment adjustment = mafc::stats::Adjustment::Holm;
  mafc::stats::PairStatistic pairTest = mafc::stats::PairStatistic::Likelihood;
  bool letters = false;
};

using mafc::records::kComparisonRecord;
using mafc::records::kPairRecord;
using mafc::records::kEstimateRecord;

// The estimate's fields shown for the request, those of a comparison.
Shown ComparedShown(const mafc::stats::TestOptions& test) {
  return {.tested = true, .asymptotic = test.statistic != mafc::stats::TestStatistic::Exact};
}

bool IsCompared(const mafc::records::Field<mafc::stats::Estimate>& f) {
  return mafc::records::Compared(f.name);
}

// The help of the estimate's columns a comparison shows.
std::string EstimateColumnsHelp() {
  std::vector<mafc::records::FieldInfo> fields;
  for (const auto& f : mafc::records::Info(kEstimateRecord).fields) {
    if (mafc::records::Compared(f.name)) fields.push_back(f);
  }
  // A comparison always tests its d's.
  return ColumnHelp(fields, 0, {.tested = true});
}

std::string CompareFooter() {
  return std::string(
      "Groups are given as correct/trials on the command line (named 1, 2, ...)\n"
      "or as a CSV or TSV table (--input FILE, '-' for standard input) whose\n"
      "header names the columns correct and trials, and group for their names.\n"
      "Its columns task and k give each group its own task and K (an empty cell:\n"
      "--task and -k).\n"
      "\n"
      "One row per group with its own estimate, then the row all with the\n"
      "common d' and the test that every group has the same d'.  On one task\n"
      "the common d' is the estimate of the pooled counts; groups of different\n"
      "tasks share a d' but not a Pc: their common d' maximises the summed\n"
      "likelihood, with the likelihood-ratio interval and the likelihood root\n"
      "as its test (for --statistic exact too), and pc and pd of the row all\n"
      "are left empty.  The estimate's columns, as in mafc estimate:\n" +
      EstimateColumnsHelp() +
      "and on the row all:\n" + ColumnHelp(kComparisonRecord, 0) +
      "The se of the row all is that of the common d', from the observed\n"
      "information of the summed likelihood.  A group whose counts cannot be\n"
      "read gets its sentence (in the error column of CSV and TSV) and the row\n"
      "all is then left empty.\n"
      "\n"
      "With --pairs, one row per pair of groups instead (each group against the\n"
      "group --control NAME, if given), after the columns group and versus:\n" +
      ColumnHelp(kPairRecord, 2) +
      "With --letters (all pairs), one row per group instead: group, dprime and\n"
      "letters, the compact letter display: groups that share a letter do not\n"
      "differ at p_adjusted >= 1 - level; 'a' goes to the largest d'.\n"
      "\n") +
         kTestHelp +
         "\n"
         "Examples:\n"
         "  mafc compare --task triangle 25/40 20/40 30/40\n"
         "  mafc compare --task tetrad --input panels.csv --format csv\n"
         "  mafc compare -k 3 --dprime0 1 41/60 35/60\n"
         "  mafc compare --input panels.csv   (columns group,task,correct,trials)\n"
         "  mafc compare --task triangle --pairs --adjust bonferroni 25/40 20/40 30/40\n"
         "  mafc compare --task triangle --pairs --letters 25/40 20/40 30/40 40/40\n"
         "  mafc compare --task triangle --pairs --control 1 25/40 20/40 30/40";
}

// One group as read: its name and cells, or why it cannot be used.
struct GroupText {
  std::string name, correct, trials, error;
  std::string task, k;  // from a table's task and k columns
};

// The groups and whether they name their own task or K.
struct GroupsRead {
  std::vector<GroupText> groups;
  bool ownTask = false;
};

// A list's entries, named 1, 2, ... in their order.
std::vector<GroupText> GroupsFromList(const std::vector<ListedCounts>& counts) {
  std::vector<GroupText> groups;
  for (const ListedCounts& c : counts) {
    groups.push_back({std::to_string(groups.size() + 1), c.correct, c.trials, c.error, {}, {}});
  }
  return groups;
}

GroupsRead GroupsFromTable(LineReader& lines, char delimiter, const std::string& source) {
  const TableColumns columns{.needed = {"correct", "trials"}, .ifPresent = {"group", "task", "k"},
                             .loose = {}, .added = {}};
  const TableLayout layout(lines, delimiter, source, columns);
  const auto groupColumn = layout.Find("group");
  const auto taskColumn = layout.Find("task");
  const auto kColumn = layout.Find("k");
  GroupsRead read;
  read.ownTask = taskColumn || kColumn;
  std::vector<GroupText>& groups = read.groups;
  Record row;
  while (ReadRecord(lines, delimiter, row)) {
    const RowShape shape(layout, row);
    if (shape.blank) continue;
    GroupText g{groupColumn ? shape.Cell(groupColumn) : std::to_string(groups.size() + 1), {}, {},
                shape.error, {}, {}};
    if (g.error.empty()) {
      g.correct = shape.Cell(layout.Find("correct"));
      g.trials = shape.Cell(layout.Find("trials"));
      if (taskColumn) g.task = Trimmed(shape.Cell(taskColumn));
      if (kColumn) g.k = Trimmed(shape.Cell(kColumn));
    }
    if (!g.error.empty()) g.error = "line " + std::to_string(row.line) + ": " + g.error;
    groups.push_back(std::move(g));
  }
  return read;
}

struct GroupTask {
  const mafc::tasks::Task* task;
  mafc::tasks::KOption k;
};

// A group's task and K from its cells, an empty one falling back to --task
// and -k (-k only for a task that takes K).  Throws ConversionError.
GroupTask ReadGroupTask(const GroupText& g, const mafc::tasks::Task& defaultTask,
                        const std::optional<std::string>& kText) {
  const mafc::tasks::Task& task = ReadRowTask(g.task, defaultTask);
  std::string k = g.k;
  if (k.empty() && task.TakesK()) {
    if (!kText) {
      throw ConversionError(FailureKind::Input, "K is missing: the task " + std::string(task.Name()) +
                                                    " needs the number of alternatives, in the k "
                                                    "column or with -k.");
    }
    k = *kText;
  }
  return {&task, mafc::convert::ReadTaskK(task, k)};
}

// The group and its counts, the estimate's fields of a comparison, then the
// comparison's own.
Row CompareColumns(Shown shown) {
  Row columns{"group", "correct", "trials"};
  for (const auto& f : kEstimateRecord.fields) {
    if (IsCompared(f) && shown(f.when)) columns.emplace_back(f.name);
  }
  const Row test = RecordColumns(kComparisonRecord, shown, 0);
  columns.insert(columns.end(), test.begin(), test.end());
  return columns;
}

// The cells of an estimate's fields of a comparison.
Row ComparedCells(const mafc::stats::Estimate& e, Shown shown, int digits) {
  Row cells;
  for (const auto& f : kEstimateRecord.fields) {
    if (IsCompared(f) && shown(f.when)) cells.push_back(FormatStatistic(f.Number(e), digits));
  }
  return cells;
}

// The pairs (or the letters) of groups that were all read.
int WritePairs(const CompareArguments& args, const std::vector<mafc::stats::GroupCounts>& counts,
               const mafc::stats::EstimateOptions& options, const Io& io) {
  mafc::stats::PairwiseOptions pairwise;
  pairwise.level = options.level;
  pairwise.statistic = args.pairTest;
  pairwise.adjustment = args.adjustment;
  if (!args.control.empty()) {
    std::string names;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      if (counts[i].name == args.control) pairwise.control = i;
      names += (i ? ", " : "") + mafc::table::Echo(counts[i].name);
    }
    if (!pairwise.control) {
      throw mafc::Error(mafc::ErrorKind::Usage, "The control '" + mafc::table::Echo(args.control) +
                       "' is none of the groups (" + names + ").");
    }
  }
  const mafc::stats::PairwiseComparison r =
      mafc::stats::ComparePairs(*counts.front().task, counts.front().k, counts, pairwise);
  std::vector<Row> rows;
  if (args.letters) {
    const mafc::stats::GroupComparison all =
        mafc::stats::CompareGroups(*counts.front().task, counts.front().k, counts);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      rows.push_back({counts[i].name, FormatStatistic(all.groupDPrimes[i], args.digits), r.letters[i]});
    }
    WriteRows(io.out, args.format, {"group", "dprime", "letters"}, rows);
    return kExitOk;
  }
  Row header{"group", "versus"};
  const Row fields = RecordColumns(kPairRecord, {}, 2);
  header.insert(header.end(), fields.begin(), fields.end());
  for (const mafc::stats::PairComparison& c : r.pairs) {
    Row row{counts[static_cast<std::size_t>(c.first)].name, counts[static_cast<std::size_t>(c.second)].name};
    const Row cells = RecordCells(kPairRecord, c, {}, 2, args.digits);
    row.insert(row.end(), cells.begin(), cells.end());
    rows.push_back(std::move(row));
  }
  WriteRows(io.out, args.format, header, rows);
  return kExitOk;
}

int RunCompare(const CLI::App& command, const CompareArguments& args, const Io& io) {
  const TaskTest t = ReadTestOptions(command, args.test);
  const std::optional<std::string> kText = GivenK(command, args.k);
  stats::EstimateOptions options;
  ReadIntervalOptions(args.interval, options);
  options.test = t.test;
  const OutputFormat format = args.format;

  GroupsRead read;
  std::vector<GroupText>& groups = read.groups;
  const bool hasInput = command.count("--input") > 0;
  if (!args.counts.empty()) {
    if (hasInput) throw mafc::Error(mafc::ErrorKind::Usage, "Give counts or --input, not both.");
    groups = GroupsFromList(CountsFromArguments(args.counts));
  } else {
    BatchInput input = OpenInput(hasInput ? args.input : "-", io,
                                 "mafc: reading groups from the terminal, one correct/trials per "
                                 "line; end with Ctrl-D.\n");
    try {
      LineReader lines(*input.in);
      const Sniffed sniffed = Sniff(lines, {"correct", "trials"}, input.name, "one correct/trials");
      if (sniffed.table) {
        read = GroupsFromTable(lines, sniffed.delimiter, input.name);
      } else {
        groups = GroupsFromList(CountsFromLines(lines));
      }
    } catch (const ReadError& e) {
      throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + input.name + ": " + e.what() + ".");
    }
  }
  // Without task or k cells every group has the options' task and K, and a
  // bad -k is the request's error.
  std::optional<std::int64_t> k;
  if (!read.ownTask) k = ReadTaskK(*t.task, kText);
  if (groups.size() < 2) {
    throw mafc::Error(mafc::ErrorKind::Usage, "A comparison needs at least two groups; got " + std::to_string(groups.size()) +
                     ".");
  }
  if (!args.pairs && (command.count("--control") > 0 || command.count("--adjust") > 0 ||
                      command.count("--pair-test") > 0 || args.letters)) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--control, --adjust, --pair-test and --letters are for --pairs.");
  }
  if (args.letters && command.count("--control") > 0) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--letters is for all pairs, not for each group against a control.");
  }

  const Shown shown = ComparedShown(options.test);
  const auto estimateCells = [&](const stats::Estimate& e) {
    return ComparedCells(e, shown, args.digits);
  };
  const bool errorColumn = format != OutputFormat::Text;
  Row columns = CompareColumns(shown);
  // The task and K a group was computed with, after the group's name.
  const std::size_t taskCells = read.ownTask ? 2 : 0;
  if (read.ownTask) columns.insert(columns.begin() + 1, {"task", "k"});
  Row header = columns;
  if (errorColumn) header.push_back(kErrorColumn);
  std::vector<Row> rows;
  std::vector<stats::GroupCounts> counts;
  int status = kExitOk;
  // Each group's estimate and then the comparison: match-to-sample at large K
  // takes a fraction of a second for each (the bar shows after a second).
  ProgressBar bar(io.err, groups.size() + 1, "groups", io.stderrIsTerminal);
  for (GroupText& g : groups) {
    bar.Update(rows.size());
    Row row{g.name};
    if (read.ownTask) row.insert(row.end(), {g.task, g.k});
    row.insert(row.end(), {g.correct, g.trials});
    if (g.error.empty()) {
      try {
        const GroupTask own = read.ownTask ? ReadGroupTask(g, *t.task, kText) : GroupTask{t.task, k};
        if (read.ownTask) {
          row[1] = own.task->Name();
          row[2] = own.k ? std::to_string(*own.k) : "";
        }
        const std::int64_t correct = ReadCount(g.correct, "the number of correct answers");
        const std::int64_t trials = ReadCount(g.trials, "the number of trials");
        const stats::Estimate e = stats::EstimateFromCounts(*own.task, own.k, correct, trials, options);
        const Row cells = estimateCells(e);
        row.insert(row.end(), cells.begin(), cells.end());
        counts.push_back({g.name, correct, trials, own.task, own.k});
      } catch (const mafc::Error& e) {
        g.error = e.Message();
      }
    }
    if (!g.error.empty()) {
      status = kExitSomeFailed;
      bar.Clear();
      io.err << "mafc: group " << mafc::table::Echo(g.name) << ": " << g.error << '\n';
    }
    row.resize(columns.size());
    if (errorColumn) row.push_back(g.error);
    rows.push_back(std::move(row));
  }
  if (args.pairs) {
    if (counts.size() != groups.size()) {
      io.err << "mafc: Not computed: every group's counts are needed.\n";
      return kExitSomeFailed;
    }
    return WritePairs(args, counts, options, io);
  }
  Row all{"all"};
  all.resize(1 + taskCells);
  std::string allError;
  bar.Update(groups.size());
  if (counts.size() == groups.size()) {
    try {
      const stats::GroupComparison c =
          stats::CompareGroups(*counts.front().task, counts.front().k, counts, options);
      all.insert(all.end(), {std::to_string(c.common.correct), std::to_string(c.common.trials)});
      const Row cells = estimateCells(c.common);
      all.insert(all.end(), cells.begin(), cells.end());
      const Row test = RecordCells(kComparisonRecord, c, shown, 0, args.digits);
      all.insert(all.end(), test.begin(), test.end());
    } catch (const mafc::Error& e) {
      allError = e.what();
    }
  } else {
    allError = "Not computed: every group's counts are needed.";
  }
  bar.Finish();
  if (!allError.empty()) {
    status = kExitSomeFailed;
    io.err << "mafc: " << allError << '\n';
  }
  all.resize(columns.size());
  if (errorColumn) all.push_back(allError);
  rows.push_back(std::move(all));
  WriteRows(io.out, format, header, rows);
  return status;
}

}  // namespace

RegisteredCommand AddCompareCommand(CLI::App& app) {
  auto args = std::make_shared<CompareArguments>();
  CLI::App* command = app.add_subcommand(
      "compare", "Do several groups share one d'? The likelihood-ratio test, the common d' and "
                 "its test, from counts correct/trials per group");
  AddKOption(command, args->k);
  command->add_option("counts", args->counts,
                      "Counts correct/trials, one per group; none: read them from --input or "
                      "standard input")
      ->type_name("C/N");
  command->add_option("-i,--input", args->input,
                      "Read groups as C/N lines or a CSV/TSV table from FILE ('-' for standard input)")
      ->type_name("FILE");
  AddIntervalOptions(command, args->interval);
  AddRowFormatOptions(command, args->format, args->digits);
  AddTestOptions(command, args->test, true);
  command->add_flag("--pairs", args->pairs,
                    "Compare the groups in pairs: every pair, or each against --control");
  command->add_option("--control", args->control, "With --pairs: each group against this one")
      ->type_name("GROUP");
  AddChoiceOption(*command, "--adjust", args->adjustment,
                  "With --pairs: the adjustment of the p-values for the family of pairs",
                  mafc::stats::AdjustmentChoice());
  AddChoiceOption(*command, "--pair-test", args->pairTest,
                  "With --pairs: the test of each pair, the likelihood ratio or Wald's",
                  mafc::stats::PairStatisticChoice());
  command->add_flag("--letters", args->letters,
                    "With --pairs: one row per group with its compact letter display");
  command->footer(CompareFooter());
  return {command, [command, args](const Io& io) { return RunCompare(*command, *args, io); }};
}

}  // namespace MafcCli
