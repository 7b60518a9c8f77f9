// `mafc rates`: d' and the criterion from hit and false-alarm rates of a
// possibly biased observer, by the models of tasks/Rates.h.  The rates come
// as lists (--hits 0.8,0.9 --false-alarms 0.2; a single value pairs with
// every value of the other list) or as a CSV/TSV table with the columns hits
// and false_alarms (and task, to choose each row's model), read by the table
// module, and streamed.  Every pair gives a row `task hits false_alarms
// dprime criterion`; one that fails keeps its row with the results empty and
// its sentence on stderr (and in an error column of CSV/TSV).
#include "cli/RatesCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/RowOptions.h"
#include "cli/StatsOutput.h"
#include "stats/Checks.h"
#include "cli/RecordCells.h"
#include "records/RatesRecord.h"
#include "cli/RowWriter.h"
#include "parallel/Parallel.h"
#include "parallel/RowPipeline.h"
#include "cli/ExitStatus.h"
#include "table/InputText.h"
#include "table/Table.h"
#include "input/Missing.h"
#include "tasks/Rates.h"

namespace MafcCli {
namespace {

struct RatesArguments {
  std::string task;
  std::vector<std::string> hits;
  std::vector<std::string> falseAlarms;
  std::string input;
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
};

// One pair of rates as given, with the model's name.
struct RatesRow {
  std::string task, hits, falseAlarms;
  std::string error;  // a row the table could not read
  std::size_t line = 0;  // of the input, for messages; 0 for the command line
  // The cells written before the results: task, hits and false_alarms from
  // the command line, every field of a table's row (escaped, padded to the
  // header's width) from a table.
  Row echoed;
};

const std::vector<std::string> kRatesInputs{"task", "hits", "false_alarms"};

// d' and the criterion of one row, or its sentence.
Row ComputeRow(const RatesRow& row, int digits, std::string& error) {
  // The cells as given, with control characters escaped and overlong ones
  // cut, as every echoed input is: an aligned table goes to a terminal.
  Row cells = row.echoed;
  error = row.error;
  if (!error.empty()) return cells;
  if (Trimmed(row.task).empty()) {
    error = "The rates model is missing: give it in the task column or with --task.";
    return cells;
  }
  // In a table (line > 0), a missing rate leaves d' and the criterion empty
  // without a failure (input/Missing.h).
  if (row.line > 0 && (mafc::input::IsMissing(row.hits) || mafc::input::IsMissing(row.falseAlarms))) {
    cells.resize(cells.size() + mafc::records::kRatesRecord.fields.size());
    return cells;
  }
  try {
    const mafc::tasks::RatesModel& model = mafc::tasks::FindRatesModel(Trimmed(row.task));
    const double h = ReadDouble(row.hits, "hit rate");
    const double f = ReadDouble(row.falseAlarms, "false-alarm rate");
    const mafc::tasks::RatesResult r = model.fromRates(h, f);
    const Row fields = RecordCells(mafc::records::kRatesRecord, r, {}, 0, digits);
    cells.insert(cells.end(), fields.begin(), fields.end());
  } catch (const std::exception& e) {
    // ConversionError for a text that is no number, the models' OutOfRange errors
    // for a rate they cannot take: both are sentences for the user.
    error = e.what();
  }
  return cells;
}

// One pair's result: its cells and its sentence.
struct RatesResult {
  Row cells;
  std::string error;
};

// Rows of rates as `read` gives them, computed on `jobs` threads and written
// in input order as they are done (aligned text waits only for the block of
// rows that sets its column widths).  `where` names the file the rates come
// from (empty: the command line).
int WriteRates(const std::function<bool(RatesRow&)>& read,
               const std::function<bool()>& readyWithoutWaiting, unsigned jobs,
               const std::string& where, Row header, const RatesArguments& args, const Io& io) {
  const bool errorColumn = args.format != OutputFormat::Text;
  // The inputs as given, then the description's fields.
  const Row results = RecordColumns(mafc::records::kRatesRecord, {}, 0);
  const std::size_t width = header.size() + results.size();
  header.insert(header.end(), results.begin(), results.end());
  if (errorColumn) header.push_back(kErrorColumn);
  RowWriter writer(io.out, args.format, header);
  int status = kExitOk;
  mafc::parallel::RowPipeline<RatesRow, RatesResult> pipeline;
  pipeline.read = read;
  pipeline.readyWithoutWaiting = readyWithoutWaiting;
  pipeline.convert = [&](const RatesRow& row, RatesResult& result) {
    result.cells = ComputeRow(row, args.digits, result.error);
  };
  pipeline.write = [&](const RatesRow& row, RatesResult& result) {
    if (errorColumn) {
      result.cells.resize(width);
      result.cells.push_back(result.error);
    }
    writer.Write(std::move(result.cells));
    if (!result.error.empty()) {
      status = kExitSomeFailed;
      io.err << "mafc: ";
      if (!where.empty()) io.err << where << ", line " << row.line << ": ";
      io.err << result.error << '\n';
    }
    return static_cast<bool>(io.out);
  };
  pipeline.flush = [&] { io.out.flush(); };
  try {
    mafc::parallel::RunRowPipeline(pipeline, {.jobs = jobs});
  } catch (...) {
    // The rows read before an input error are answered all the same.
    writer.Finish();
    throw;
  }
  writer.Finish();
  return status;
}

// The rows of the command line's lists: equal lengths, or one value for all.
// The items of comma-separated lists, in order; an empty item is refused, as
// every list option does, rather than dropped (which would pair the rates
// after it with the wrong partners).
std::vector<std::string> ListItems(const std::vector<std::string>& lists, const std::string& option,
                                   const std::string& what) {
  std::vector<std::string> items;
  for (const std::string& list : lists) {
    for (std::size_t start = 0;;) {
      const std::size_t comma = list.find(',', start);
      std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (Trimmed(item).empty()) throw mafc::Error(mafc::ErrorKind::Usage, option + ": The " + what + " value is empty.");
      items.push_back(std::move(item));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return items;
}

int ListedRates(const RatesArguments& givenArgs, const Io& io) {
  RatesArguments args = givenArgs;
  args.hits = ListItems(givenArgs.hits, "--hits", "hit rate");
  args.falseAlarms = ListItems(givenArgs.falseAlarms, "--false-alarms", "false-alarm rate");
  const std::size_t h = args.hits.size(), f = args.falseAlarms.size();
  if (h == 0 || f == 0) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Give the rates with both --hits and --false-alarms, or a table with --input.");
  }
  if (h != f && h != 1 && f != 1) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--hits has " + std::to_string(h) + " values and --false-alarms " +
                     std::to_string(f) + "; give as many of each, or one of either.");
  }
  std::size_t next = 0;
  const auto read = [&](RatesRow& row) {
    if (next == std::max(h, f)) return false;
    row = {args.task, args.hits[h == 1 ? 0 : next], args.falseAlarms[f == 1 ? 0 : next], {}, 0, {}};
    row.echoed = {Echo(row.task), Echo(row.hits), Echo(row.falseAlarms)};
    ++next;
    return true;
  };
  // Every model is closed form or a root search of at most tens of
  // microseconds: threads only for a long list.
  constexpr std::size_t kPairsPerThread = 64;
  return WriteRates(read, {},
                    mafc::parallel::ThreadsFor(std::max(h, f), mafc::parallel::DefaultJobs(),
                                               kPairsPerThread),
                    {}, kRatesInputs, args, io);
}

// The rows of a table, streamed: hits and false_alarms, and task unless
// --task gives it.  Every column of the table is written back, escaped as
// every echoed cell is, with the results after it.
int TableRates(const std::optional<std::string>& task, std::istream& in,
               const std::string& source, const RatesArguments& args, const Io& io) {
  LineReader lines(in);
  const Sniffed sniffed = Sniff(lines, {"task", "hits", "false_alarms"}, source, "a table");
  const TableColumns columns{
      .needed = {"hits", "false_alarms"}, .ifPresent = {"task"}, .loose = {}, .added = {}};
  const TableLayout layout(lines, sniffed.delimiter, source, columns);
  const auto taskColumn = layout.Find("task");
  // A blank task cell takes --task, as on every command.
  if (!taskColumn && !task) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + " has no task column: give the model with --task.");
  }
  Record record;
  const auto read = [&](RatesRow& row) {
    while (ReadRecord(lines, sniffed.delimiter, record)) {
      const RowShape shape(layout, record);
      if (shape.blank) continue;
      std::string model = taskColumn ? Trimmed(shape.Cell(taskColumn)) : *task;
      if (model.empty() && task) model = *task;
      row = {std::move(model),
             Trimmed(shape.Cell(layout.Find("hits"))),
             Trimmed(shape.Cell(layout.Find("false_alarms"))), shape.error, record.line, {}};
      for (std::size_t i = 0; i < layout.Fields(); ++i)
        row.echoed.push_back(i < record.fields.size() ? Echo(record.fields[i]) : std::string());
      return true;
    }
    return false;
  };
  Row header;
  for (const std::string& name : layout.Header().fields) header.push_back(Echo(name));
  return WriteRates(read, [&] { return lines.Buffered(); }, mafc::parallel::DefaultJobs(), source,
                    std::move(header), args, io);
}

int RunRates(const CLI::App& command, const RatesArguments& args, const Io& io) {
  const std::optional<std::string> task =
      command.count("--task") > 0 ? std::optional<std::string>(args.task) : std::nullopt;
  if (command.count("--input") == 0) {
    if (!task) throw mafc::Error(mafc::ErrorKind::Usage, "Give the model with --task.");
    return ListedRates(args, io);
  }
  if (!args.hits.empty() || !args.falseAlarms.empty()) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Give the rates with --hits and --false-alarms or --input, not both.");
  }
  BatchInput input = OpenInput(args.input, io, "mafc: reading a table of rates from the "
                                               "terminal; end with Ctrl-D.\n");
  try {
    return TableRates(task, *input.in, input.name, args, io);
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + input.name + ": " + e.what() + ".");
  }
}

}  // namespace

RegisteredCommand AddRatesCommand(CLI::App& app) {
  auto args = std::make_shared<RatesArguments>();
  CLI::App* command = app.add_subcommand(
      "rates", "d' and the criterion from hit and false-alarm rates (biased observers)");
  AddChoiceNameOption(*command, "-t,--task", args->task, "The model of the rates",
                      mafc::tasks::RatesModelChoice())
      ->type_name("TASK");
  command->add_option("--hits", args->hits, "Hit rates H, comma-separated, each in (0, 1)")
      ->type_name("LIST");
  command->add_option("--false-alarms", args->falseAlarms,
                      "False-alarm rates F, comma-separated, each in (0, 1)")
      ->type_name("LIST");
  command->add_option("-i,--input", args->input,
                      "Read a CSV/TSV table with the columns hits and false_alarms (and task) "
                      "from FILE ('-' for standard input)")
      ->type_name("FILE");
  AddRowFormatOptions(command, args->format, args->digits);
  command->footer(
      "The models (H: \"yes\" or \"different\" on signal or different trials, F on\n"
      "noise or same trials): yes-no d' = z(H) - z(F), c = -(z(H) + z(F))/2;\n"
      "2afc d' = (z(H) - z(F))/sqrt(2) with the interval bias c; same-different\n"
      "(differencing) with its criterion k; same-different-io (independent\n"
      "observation) with |c|; abx and abx-io (H, F: \"X = A\" when X was A, or B)\n"
      "with the bias c on \"X = A\" (0 for an unbiased observer).  The -pcmax\n"
      "models (same-different-io-pcmax, abx-pcmax, abx-io-pcmax) read the rates\n"
      "through Pc_max = Phi((z(H) - z(F))/2) and the unbiased task's inverse, as\n"
      "psyphy does, with the yes-no c.  A rate of 0 or 1 is an error naming the\n"
      "rate.\n"
      "\n"
      "Examples:\n"
      "  mafc rates --task yes-no --hits 0.8 --false-alarms 0.2\n"
      "  mafc rates --task 2afc --hits 0.9,0.8 --false-alarms 0.3 --digits 17\n"
      "  mafc rates --input rates.csv --format csv   task,hits,false_alarms rows");
  return {command, [=](const Io& io) { return RunRates(*command, *args, io); }};
}

}  // namespace MafcCli
