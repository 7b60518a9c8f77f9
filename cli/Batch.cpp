#include "cli/Batch.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "cli/FileStreams.h"
#include "input/Missing.h"
#include "cli/ProgressBar.h"
#include "cli/RowTally.h"
#include "table/Table.h"
#include "cli/ExitStatus.h"
#include "parallel/Parallel.h"
#include "parallel/RowPipeline.h"
#include "tasks/TaskTable.h"

namespace MafcCli {
namespace {

using mafc::parallel::RowPipeline;
using mafc::parallel::RunRowPipeline;

// What a row turns into; a blank line passes through unconverted.
struct RowResult {
  Converted converted;
  bool passThrough = false;
};

const mafc::tasks::Task& SettingsTask(const ConvertSettings& settings) {
  return mafc::tasks::TaskOrDefault(settings.task);
}

// A -k that is wrong spoils every row: reject the request as a whole, and
// so does a -k missing for a task with K or given to one without.
std::string CheckedK(const ConvertSettings& settings) {
  const mafc::tasks::Task& task = SettingsTask(settings);
  if (!task.TakesK()) {
    if (settings.kText) {
      throw mafc::Error(mafc::ErrorKind::Usage, "The task " + std::string(task.Name()) + " takes no K; leave out -k.");
    }
    return {};
  }
  if (!settings.kText) {
    throw mafc::Error(mafc::ErrorKind::Usage, settings.task ? "K is missing: the task " + std::string(task.Name()) +
                                         " needs the number of alternatives, given with -k."
                                   : "K is missing: give the number of alternatives with -k.");
  }
  try {
    if (settings.model == Model::Precise) {
      ReadTaskK(task, *settings.kText);
    } else {
      ReadModelK(settings.model, *settings.kText);
    }
  } catch (const ConversionError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.Message());
  }
  return *settings.kText;
}

ConversionOptions Options(const ConvertSettings& settings) {
  ConversionOptions options{settings.direction, settings.model, settings.errorRate,
                            settings.digits, settings.task};
  options.tables = settings.tables;
  return options;
}

Converted ConvertText(const ConvertSettings& settings, const std::string& kText,
                      const std::string& valueText) {
  return Convert(Options(settings), kText, valueText);
}

// A row of a table, whose cells may be missing (input/Missing.h).
Converted ConvertCells(const ConvertSettings& settings, const std::string& kText,
                       const std::string& valueText) {
  ConversionOptions options = Options(settings);
  options.missingCells = true;
  return Convert(options, kText, valueText);
}

// A row of a table with a task column: the task named in it.
Converted ConvertTaskRow(const ConvertSettings& settings, const std::string& taskText,
                         const std::string& kText, const std::string& valueText) {
  ConversionOptions options = Options(settings);
  options.missingCells = true;
  try {
    // A blank task cell takes --task, or the default task.
    options.task = &ReadRowTask(taskText, mafc::tasks::TaskOrDefault(settings.task));
  } catch (const ConversionError& e) {
    return {{}, e.Message(), e.Failure()};
  }
  return Convert(options, kText, valueText);
}

// The progress bar of a streamed batch: rows written, and the part of the
// input file read when its size is known.
struct StreamProgress {
  StreamProgress(const ConvertSettings& settings, std::ostream& err,
                 const LineReader* lines, std::uint64_t inputSize)
      : bar(err, 0, "rows", settings.showProgress), lines_(lines), size_(inputSize) {}

  void operator()(std::size_t written) {
    const double fraction =
        lines_ && size_ > 0 ? static_cast<double>(lines_->BytesRead()) / static_cast<double>(size_)
                            : -1.0;
    bar.Update(written, fraction);
  }

  ProgressBar bar;

 private:
  const LineReader* lines_;
  std::uint64_t size_;
};

// A list: one value per record, one result per line.  `where` names the
// source in messages (empty for command-line values, whose sentence already
// names them); blank lines of a file are echoed.
int ConvertList(const ConvertSettings& settings, unsigned jobs,
                const std::function<bool(Record&)>& read,
                const std::function<bool()>& ready, const std::string& where,
                StreamProgress& progress, std::ostream& out, std::ostream& err) {
  const std::string& kText = CheckedK(settings);
  const bool fromFile = !where.empty();
  int status = kExitOk;
  RowPipeline<Record, RowResult> pipeline;
  pipeline.read = read;
  pipeline.readyWithoutWaiting = ready;
  pipeline.convert = [&](const Record& row, RowResult& result) {
    result.passThrough = fromFile && row.raw.empty();
    result.converted = result.passThrough ? Converted{} : ConvertText(settings, kText, row.raw);
  };
  // CSV and TSV rows: the task (when --task is given) and K lead, as in
  // `mafc estimate`; a blank line of a file stays blank.
  const OutputFormat format = settings.format.value_or(OutputFormat::Text);
  std::optional<RowWriter> rows;
  Row lead;
  if (format != OutputFormat::Text) {
    const ConversionOptions options = Options(settings);
    Row header;
    if (settings.task) {
      header.emplace_back("task");
      lead.emplace_back(settings.task->Name());
    }
    if (SettingsTask(settings).TakesK()) {
      header.emplace_back("k");
      lead.push_back(kText);
    }
    header.insert(header.end(), {InputColumn(options), ResultColumn(options), kErrorColumn});
    rows.emplace(out, format, header);
  }
  pipeline.write = [&](const Record& row, RowResult& result) {
    const Converted& c = result.converted;
    if (!rows) {
      out << c.result << '\n';
    } else if (result.passThrough) {
      out << '\n';
    } else {
      Row cells = lead;
      cells.insert(cells.end(), {row.raw, c.result, c.error});
      rows->Write(std::move(cells));
    }
    if (!c.Ok()) {
      status = kExitSomeFailed;
      progress.bar.Clear();
      err << "mafc: ";
      if (fromFile) err << where << ", line " << row.line << ": ";
      err << c.error << '\n';
    }
    return static_cast<bool>(out);
  };
  pipeline.flush = [&] { out.flush(); };
  pipeline.progress = std::ref(progress);
  RunRowPipeline(pipeline, {.jobs = jobs});
  if (rows) rows->Finish();
  progress.bar.Finish();
  return status;
}

// The conversion's columns: the task and K (unless --task and -k give them)
// and the value in, the result and its error out.
TableColumns Columns(const ConvertSettings& settings) {
  const ConversionOptions options = Options(settings);
  return {.needed = {InputColumn(options)},
          .ifPresent = {"task", "k"},
          .loose = {},
          .added = {ResultColumn(options), kErrorColumn}};
}

// A table: the header row and every data row echoed with the result and error
// columns appended.
int ConvertTable(const ConvertSettings& settings, LineReader& lines, char delimiter,
                 const std::string& source, StreamProgress& progress,
                 std::ostream& out, std::ostream& err) {
  if (settings.format == OutputFormat::Text) {
    throw mafc::Error(mafc::ErrorKind::Usage, "A table from --input is written back as CSV or TSV; "
                     "--format text is for values, given or listed one per line.");
  }
  const char written = settings.format == OutputFormat::Csv   ? ','
                       : settings.format == OutputFormat::Tsv ? '\t'
                                                              : delimiter;
  ConvertSettings tableSettings = settings;
  tableSettings.digits = settings.tableDigits;
  const TableColumns columns = Columns(settings);
  const TableLayout layout(lines, delimiter, source, columns);
  const auto valueColumn = layout.Find(columns.needed.front());
  const auto kColumn = layout.Find("k");
  const auto taskColumn = layout.Find("task");
  if (kColumn && settings.kText) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + " has a k column and -k was given as well; "
                     "give K only one way.");
  }
  // With a task column each row says whether it takes K; -k (if given) is
  // then every row's K, and --task the task of a row with a blank cell.
  const std::string fixedK =
      kColumn ? std::string() : taskColumn ? settings.kText.value_or("") : CheckedK(settings);

  WriteHeader(out, layout, columns, written);
  RowTally tally;
  RowPipeline<Record, RowResult> pipeline;
  pipeline.read = [&](Record& row) { return ReadRecord(lines, delimiter, row); };
  pipeline.readyWithoutWaiting = [&] { return lines.Buffered(); };
  pipeline.convert = [&](const Record& row, RowResult& result) {
    const RowShape shape(layout, row);
    result = RowResult{};
    result.passThrough = shape.blank;
    if (shape.blank) return;
    result.converted.error = shape.error;
    if (shape.error.empty()) {
      const std::string& kText = kColumn ? shape.Cell(kColumn) : fixedK;
      result.converted =
          taskColumn ? ConvertTaskRow(tableSettings, shape.Cell(taskColumn), kText,
                                      shape.Cell(valueColumn))
                     : ConvertCells(tableSettings, kText, shape.Cell(valueColumn));
    }
  };
  pipeline.write = [&](const Record& row, RowResult& result) {
    const RowShape shape(layout, row);
    const Converted& c = result.converted;
    WriteRow(out, layout, shape, {c.result}, 1, c.error, written);
    if (!shape.blank) tally.Count(row.line, c.error);
    return static_cast<bool>(out);
  };
  pipeline.flush = [&] { out.flush(); };
  pipeline.progress = std::ref(progress);
  RunRowPipeline(pipeline, {.jobs = settings.jobs});
  progress.bar.Finish();
  return tally.Finish(err, source);
}

int ConvertStream(const ConvertSettings& settings, const std::string& sourceName,
                  std::istream& in, std::ostream& out, std::ostream& err) {
  LineReader lines(in);
  StreamProgress progress(settings, err, &lines, InputSizeHint(in));
  const Sniffed sniffed =
      Sniff(lines, {"k", "pc", "dprime", "error_rate", "task"}, sourceName, "one value");
  if (sniffed.table) {
    return ConvertTable(settings, lines, sniffed.delimiter, sourceName, progress, out, err);
  }
  return ConvertList(
      settings, settings.jobs, [&](Record& row) { return ReadLineRecord(lines, row); },
      [&] { return lines.Buffered(); }, sourceName, progress, out, err);
}

}  // namespace

int ConvertValues(const ConvertSettings& settings,
                  const std::vector<std::string>& values, std::ostream& out,
                  std::ostream& err) {
  std::size_t next = 0;
  StreamProgress progress(settings, err, nullptr, 0);
  // A few values (`mafc pc -k 2 1`) are converted before threads would
  // have started: threads only for more than a block of them.
  constexpr std::size_t kValuesPerThread = 256;
  ConvertSettings listed = settings;
  listed.tables = !settings.exact && values.size() >= mafc::tasks::kTableFrom;
  return ConvertList(
      listed, mafc::parallel::ThreadsFor(values.size(), settings.jobs, kValuesPerThread),
      [&](Record& row) {
        if (next == values.size()) return false;
        row.raw = values[next++];
        return true;
      },
      {}, {}, progress, out, err);
}

int ConvertBatch(const ConvertSettings& settings, const std::string& sourceName,
                 std::istream& in, std::ostream& out, std::ostream& err) {
  ConvertSettings batch = settings;
  batch.tables = !settings.exact;
  try {
    return ConvertStream(batch, sourceName, in, out, err);
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + sourceName + ": " + e.what() + ".");
  }
}

}  // namespace MafcCli
