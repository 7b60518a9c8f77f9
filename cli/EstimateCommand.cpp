#include "cli/EstimateCommand.h"

#include "input/Missing.h"

#include <CLI/CLI.hpp>


#include <algorithm>
#include <functional>

#include "cli/BatchInput.h"
#include "cli/Conversion.h"
#include "cli/CountsList.h"
#include "cli/FileStreams.h"
#include "table/InputText.h"
#include "cli/Choice.h"
#include "cli/ParallelFor.h"
#include "cli/ProgressBar.h"
#include "cli/RecordCells.h"
#include "records/EstimateRecord.h"
#include "cli/RowOptions.h"
#include "parallel/Parallel.h"
#include "parallel/RowPipeline.h"
#include "cli/RowTally.h"
#include "cli/TestOptions.h"
#include "table/Table.h"
#include "cli/ExitStatus.h"
#include "tasks/TaskList.h"

namespace MafcCli {

namespace {

using mafc::records::kEstimateRecord;

// K and the counts lead each row as they were given.
constexpr std::size_t kEchoed = 3;

Shown ShownFor(const EstimateSettings& settings) {
  return {.tested = settings.testColumns,
          .asymptotic = settings.testColumns &&
                        settings.options.test.statistic != mafc::stats::TestStatistic::Exact};
}

}  // namespace

std::vector<std::string> EstimateColumns(const EstimateSettings& settings) {
  return RecordColumns(kEstimateRecord, ShownFor(settings), kEchoed);
}

namespace {

using mafc::parallel::RowPipeline;
using mafc::parallel::RunRowPipeline;

namespace stats = mafc::stats;

// What the options of `estimate` are parsed into.
struct EstimateArguments {
  std::string k;
  std::vector<std::string> counts;
  std::string input;
  IntervalArguments interval;
  stats::Correction correction = stats::Correction::None;
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  unsigned jobs = 1;
  TestArguments test;
};

std::string EstimateFooter() {
  return std::string(
    "Counts are given as correct/trials (73/100), on the command line or one\n"
    "per line on standard input.  A CSV or TSV table (--input FILE, '-' for\n"
    "standard input) whose header names the columns correct and trials, and k\n"
    "unless -k is given (or the task takes none), and task for rows of their\n"
    "own task (a blank cell takes --task), is written back row by row\n"
    "with the columns below and error added.  Rows are written as they are\n"
    "done: CSV and TSV at once, aligned text once the header and the first\n"
    "100 rows have set its column widths (a later, wider cell shifts only its\n"
    "own line), so that a long list streams.\n"
    "\n"
    "Columns (an empty cell is an undefined value):\n" +
    ColumnHelp(kEstimateRecord, kEchoed) +
    "\n"
    "--correction changes only pc, dprime and se: loglinear uses\n"
    "(correct + 0.5)/(trials + 1); half replaces 0 correct by 0.5 and all\n"
    "correct by trials - 0.5.\n"
    "\n") + kTestHelp + "\n"
    "Examples:\n"
    "  mafc estimate -k 4 73/100 12/20\n"
    "  mafc estimate --task triangle 36/80\n"
    "  mafc estimate --task triangle --test similarity --pd0 0.3 36/80\n"
    "  mafc estimate -k 2 --ci lr --level 0.9 40/50\n"
    "  mafc estimate -k 2 --correction loglinear 50/50\n"
    "  mafc estimate --input sessions.csv > estimates.csv";
}

// One row's statistics as cells, or the sentence saying why there are none.
struct RowResult {
  Row cells;
  std::string error;
};

const mafc::tasks::Task& TaskOf(const EstimateSettings& settings) {
  return mafc::tasks::TaskOrDefault(settings.task);
}

// `taskText` is a task cell (blank: --task), or null without a task column;
// `cells`: the texts are a table's cells, which may be missing.
RowResult EstimateRow(const std::string* taskText, const std::string& kText,
                      const std::string& correctText, const std::string& trialsText,
                      const EstimateSettings& settings, bool cells = false) {
  RowResult result;
  try {
    const mafc::tasks::Task& task =
        taskText ? ReadRowTask(*taskText, TaskOf(settings)) : TaskOf(settings);
    // Missing counts (or a missing K of a task with K) leave the row's
    // statistics empty without a failure (input/Missing.h).
    if (cells && (mafc::input::IsMissing(correctText) || mafc::input::IsMissing(trialsText) ||
                  (task.TakesK() && mafc::input::IsMissing(kText)))) {
      return result;
    }
    std::optional<std::int64_t> k;
    if (task.TakesK()) k = ReadK(kText);
    const std::int64_t correct = ReadCount(correctText, "the number of correct answers");
    const std::int64_t trials = ReadCount(trialsText, "the number of trials");
    const stats::Estimate e = stats::EstimateFromCounts(task, k, correct, trials, settings.options);
    result.cells = RecordCells(kEstimateRecord, e, ShownFor(settings), kEchoed, settings.digits);
  } catch (const mafc::Error& e) {
    result.error = e.Kind() == mafc::ErrorKind::NoConvergence
                       ? "The statistics for these counts cannot be computed: " + e.Message() + "."
                       : e.Message();
  } catch (const std::exception& e) {
    result.error = "The statistics for these counts cannot be computed: " + std::string(e.what()) + ".";
  }
  return result;
}

// -k as given, checked for the task; empty for a task without K.
std::string CheckedK(const EstimateSettings& settings) {
  ReadTaskK(TaskOf(settings), settings.kText);
  return settings.kText.value_or("");
}

// Counts listed one per record, streamed: a table of k, correct, trials and
// the statistics, and in CSV or TSV the error column of every table.  Rows
// are written in input order as they are done; aligned text waits only for
// the block of rows that sets its column widths.  `where` names the file
// the counts are read from (empty: the command line); `total` is their
// number when known (0 otherwise), for the progress bar.
int EstimateList(const EstimateSettings& settings, const std::function<bool(ListedCounts&)>& read,
                 const std::function<bool()>& readyWithoutWaiting, std::size_t total,
                 const std::string& where, std::ostream& out, std::ostream& err) {
  const std::string kText = Trimmed(CheckedK(settings));
  const OutputFormat format = settings.format.value_or(OutputFormat::Text);
  const bool errorColumn = format != OutputFormat::Text;
  // The task's name leads when --task was given; k only for a task with K.
  const mafc::tasks::Task& task = TaskOf(settings);
  Row lead;
  if (settings.taskColumn) lead.emplace_back(task.Name());
  if (task.TakesK()) lead.push_back(kText);
  Row header;
  if (settings.taskColumn) header.emplace_back("task");
  if (task.TakesK()) header.emplace_back("k");
  header.insert(header.end(), {"correct", "trials"});
  const std::vector<std::string> added = EstimateColumns(settings);
  header.insert(header.end(), added.begin(), added.end());
  if (errorColumn) header.push_back(kErrorColumn);

  RowWriter writer(out, format, header, settings.alignBlock);
  ProgressBar bar(err, total, "rows", settings.showProgress);
  int status = kExitOk;
  RowPipeline<ListedCounts, RowResult> pipeline;
  pipeline.read = read;
  pipeline.readyWithoutWaiting = readyWithoutWaiting;
  pipeline.convert = [&](const ListedCounts& listed, RowResult& result) {
    result = listed.error.empty() ? EstimateRow(nullptr, kText, listed.correct, listed.trials, settings)
                                  : RowResult{{}, listed.error};
  };
  pipeline.write = [&](const ListedCounts& listed, RowResult& result) {
    Row row = lead;
    row.insert(row.end(), {listed.correct, listed.trials});
    row.insert(row.end(), result.cells.begin(), result.cells.end());
    if (errorColumn) {
      row.resize(lead.size() + 2 + added.size());
      row.push_back(result.error);
    }
    writer.Write(std::move(row));
    if (!result.error.empty()) {
      status = kExitSomeFailed;
      bar.Clear();
      err << "mafc: ";
      if (!where.empty()) err << where << ", line " << listed.line << ": ";
      err << result.error << '\n';
    }
    return static_cast<bool>(out);
  };
  pipeline.flush = [&] { out.flush(); };
  pipeline.progress = [&](std::size_t written) { bar.Update(written); };
  // Counts given on the command line are a known few: threads only for
  // more than a block of them (a count's interval takes tens of
  // microseconds, about what a thread takes to start).
  constexpr std::size_t kCountsPerThread = 8;
  const unsigned jobs = total > 0 ? mafc::parallel::ThreadsFor(total, settings.jobs, kCountsPerThread)
                                  : settings.jobs;
  try {
    RunRowPipeline(pipeline, {.jobs = jobs});
  } catch (...) {
    // The rows read before an input error are answered all the same.
    writer.Finish();
    bar.Finish();
    throw;
  }
  writer.Finish();
  bar.Finish();
  return status;
}

// The columns of an estimate table: K (unless -k gives it) and the counts
// in, the statistics and the error out.
TableColumns EstimateTableColumns(const EstimateSettings& settings) {
  TableColumns columns{.needed = {"correct", "trials"}, .ifPresent = {"k", "task"}, .loose = {}, .added = {}};
  columns.added = EstimateColumns(settings);
  columns.added.push_back(kErrorColumn);
  return columns;
}

// Whether the table's header row names a task column (read, then put back).
bool HeaderNamesTask(LineReader& lines, char delimiter) {
  Record header;
  if (!ReadRecord(lines, delimiter, header)) return false;
  lines.Unread(header.raw);
  return std::any_of(header.fields.begin(), header.fields.end(),
                     [](const std::string& name) { return Trimmed(name) == "task"; });
}

int EstimateTable(const EstimateSettings& givenSettings, LineReader& lines, char delimiter,
                  const std::string& source, std::ostream& out, std::ostream& err) {
  // Rows that name their tasks get the task's columns (Pd and the test's
  // p-value), as --task gives them.
  EstimateSettings settings = givenSettings;
  settings.digits = settings.tableDigits;
  if (HeaderNamesTask(lines, delimiter)) settings.testColumns = true;
  const TableColumns columns = EstimateTableColumns(settings);
  const TableLayout layout(lines, delimiter, source, columns);
  const auto correctColumn = layout.Find("correct");
  const auto trialsColumn = layout.Find("trials");
  const auto kColumn = layout.Find("k");
  const auto taskColumn = layout.Find("task");
  if (kColumn && settings.kText) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + " has a k column and -k was given as well; give K only one way.");
  }
  if (kColumn && !taskColumn && !TaskOf(settings).TakesK()) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + " has a k column and the task " + std::string(TaskOf(settings).Name()) +
                     " takes no K.");
  }
  if (settings.format == OutputFormat::Text) {
    throw mafc::Error(mafc::ErrorKind::Usage, "A table from --input is written back as CSV or TSV; "
                     "--format text is for counts given as correct/trials.");
  }
  // With a task column each row says whether it takes K; -k (if given) is
  // then every row's K.
  const std::string fixedK =
      kColumn ? std::string() : taskColumn ? settings.kText.value_or("") : CheckedK(settings);
  const char d = settings.format == OutputFormat::Csv   ? ','
                 : settings.format == OutputFormat::Tsv ? '\t'
                                                        : delimiter;

  WriteHeader(out, layout, columns, d);
  ProgressBar bar(err, 0, "rows", settings.showProgress);
  RowTally tally;
  RowPipeline<Record, RowResult> pipeline;
  pipeline.read = [&](Record& row) { return ReadRecord(lines, delimiter, row); };
  pipeline.readyWithoutWaiting = [&] { return lines.Buffered(); };
  pipeline.convert = [&](const Record& row, RowResult& result) {
    const RowShape shape(layout, row);
    result = RowResult{{}, shape.error};
    if (!shape.blank && shape.error.empty()) {
      result = EstimateRow(taskColumn ? &shape.Cell(taskColumn) : nullptr,
                           kColumn ? shape.Cell(kColumn) : fixedK, shape.Cell(correctColumn),
                           shape.Cell(trialsColumn), settings, true);
    }
  };
  pipeline.write = [&](const Record& row, RowResult& result) {
    const RowShape shape(layout, row);
    WriteRow(out, layout, shape, result.cells, columns.added.size() - 1, result.error, d);
    if (!shape.blank) tally.Count(row.line, result.error);
    return static_cast<bool>(out);
  };
  pipeline.flush = [&] { out.flush(); };
  pipeline.progress = [&](std::size_t written) { bar.Update(written); };
  RunRowPipeline(pipeline, {.jobs = settings.jobs});
  bar.Finish();
  return tally.Finish(err, source);
}

// What a batch typed at the terminal is told.
constexpr const char* kCountsHint =
    "mafc: reading counts from the terminal, one correct/trials per line; "
    "end with Ctrl-D.\n";

}  // namespace

int EstimateCounts(const EstimateSettings& settings, const std::vector<std::string>& counts,
                   std::ostream& out, std::ostream& err) {
  const std::vector<ListedCounts> listed = CountsFromArguments(counts);
  std::size_t next = 0;
  const auto read = [&](ListedCounts& entry) {
    if (next == listed.size()) return false;
    entry = listed[next++];
    return true;
  };
  return EstimateList(settings, read, {}, listed.size(), {}, out, err);
}

int EstimateInput(const EstimateSettings& settings, const std::string& sourceName,
                  std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    LineReader lines(in);
    const Sniffed sniffed = Sniff(lines, {"correct", "trials"}, sourceName, "one correct/trials");
    if (sniffed.table) return EstimateTable(settings, lines, sniffed.delimiter, sourceName, out, err);
    const auto read = [&](ListedCounts& entry) { return NextCounts(lines, entry); };
    return EstimateList(settings, read, [&] { return lines.Buffered(); }, 0, sourceName, out, err);
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + sourceName + ": " + e.what() + ".");
  }
}

namespace {

int RunEstimate(const CLI::App& command, const EstimateArguments& args, const Io& io) {
  EstimateSettings settings;
  settings.kText = GivenK(command, args.k);
  ReadIntervalOptions(args.interval, settings.options);
  settings.options.correction = args.correction;
  if (command.count("--format") > 0) settings.format = args.format;
  settings.digits = args.digits;
  settings.tableDigits = DelimitedDigits(command, args.digits);
  settings.jobs = args.jobs;
  settings.showProgress = io.stderrIsTerminal;
  const TaskTest taskTest = ReadTestOptions(command, args.test);
  settings.task = taskTest.task;
  settings.taskColumn = taskTest.taskGiven;
  settings.testColumns = taskTest.asked;
  settings.options.test = taskTest.test;
  const bool hasInput = command.count("--input") > 0;
  if (!args.counts.empty()) {
    if (hasInput) throw mafc::Error(mafc::ErrorKind::Usage, "Give counts or --input, not both.");
    return EstimateCounts(settings, args.counts, io.out, io.err);
  }
  BatchInput input = OpenInput(hasInput ? args.input : "-", io, kCountsHint);
  if (input.in == &io.in && io.stdinIsTerminal) settings.alignBlock = 1;
  return EstimateInput(settings, input.name, *input.in, io.out, io.err);
}

}  // namespace

RegisteredCommand AddEstimateCommand(CLI::App& app) {
  auto args = std::make_shared<EstimateArguments>();
  CLI::App* command = app.add_subcommand(
      "estimate", "d' with its standard error, confidence interval, Pd and tests against "
                  "guessing or a given d'0 or Pd0, from counts correct/trials on any task");
  AddKOption(command, args->k);
  command->add_option("counts", args->counts,
                      "Counts correct/trials; none: read them from --input or standard input")
      ->type_name("C/N");
  command->add_option("-i,--input", args->input,
                      "Read counts or a CSV/TSV table from FILE ('-' for standard input)")
      ->type_name("FILE");
  AddIntervalOptions(command, args->interval);
  AddChoiceOption(*command, "--correction", args->correction,
                  "For a finite d' at 0 or all correct: none, loglinear or half",
                  mafc::stats::CorrectionChoice());
  AddRowFormatOptions(command, args->format, args->digits, FormatDefault::AsRead);
  args->jobs = DefaultJobs();
  command->add_option("-j,--jobs", args->jobs, "Threads to compute on (default: number of cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
  AddTestOptions(command, args->test, true);
  command->footer(EstimateFooter());
  return {command, [command, args](const Io& io) { return RunEstimate(*command, *args, io); }};
}

}  // namespace MafcCli
