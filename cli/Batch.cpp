#include "cli/Batch.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "cli/DelimitedText.h"
#include "cli/FileStreams.h"
#include "cli/ProgressBar.h"
#include "cli/RowPipeline.h"
#include "cli/RowTally.h"
#include "cli/TableHeader.h"
#include "cli/UsageError.h"

namespace MafcCli {
namespace {

// What a row turns into.  The row's text is echoed (up to `keep` bytes) in a
// table; a blank line passes through unconverted.
struct RowResult {
  Converted converted;
  bool passThrough = false;
  std::size_t keep = std::string::npos;
  std::size_t padding = 0;  // delimiters added so that the added columns line up
};

// A -k that is wrong spoils every row: reject the request as a whole.
const std::string& CheckedK(const ConvertSettings& settings) {
  if (!settings.kText) {
    throw UsageError("K is missing: give the number of alternatives with -k.");
  }
  try {
    ReadK(*settings.kText);
  } catch (const ConversionError& e) {
    throw UsageError(e.Message());
  }
  return *settings.kText;
}

ConversionOptions Options(const ConvertSettings& settings) {
  return {settings.direction, settings.model, settings.errorRate, settings.digits};
}

Converted ConvertText(const ConvertSettings& settings, const std::string& kText,
                      const std::string& valueText) {
  return Convert(Options(settings), kText, valueText);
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
int ConvertList(const ConvertSettings& settings,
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
  pipeline.write = [&](const Record& row, RowResult& result) {
    const Converted& c = result.converted;
    out << c.result << '\n';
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
  RunRowPipeline(pipeline, {.jobs = settings.jobs});
  progress.bar.Finish();
  return status;
}

bool NamesAColumn(const std::vector<std::string>& header) {
  return std::any_of(header.begin(), header.end(), [](const std::string& f) {
    const std::string name = ColumnName(f);
    return name == "k" || name == "pc" || name == "dprime" || name == "error_rate";
  });
}

// How a table's data rows are read: which fields hold K and the value.
struct TableLayout {
  std::size_t headerFields = 0;
  std::size_t valueColumn = 0;
  std::optional<std::size_t> kColumn;
  std::string fixedK;  // -k, when the table has no k column
  std::string valueName;
};

RowResult ConvertTableRow(const ConvertSettings& settings, const TableLayout& t,
                          const Record& row) {
  RowResult result;
  if (row.raw.empty()) {
    result.passThrough = true;
    return result;
  }
  std::size_t fields = row.fields.size();
  if (!row.unterminatedQuote && fields > t.headerFields) {
    // Empty fields after the header's last column (a trailing delimiter, as
    // spreadsheets write) are dropped; anything else there would push the
    // added columns out from under their names.
    const bool extraEmpty = std::all_of(row.fields.begin() + static_cast<std::ptrdiff_t>(t.headerFields),
                                        row.fields.end(),
                                        [](const std::string& f) { return f.empty(); });
    result.keep = row.starts[t.headerFields] - 1;
    if (!extraEmpty) {
      result.converted.error =
          "The row has " + std::to_string(fields) + " fields and the header only " +
          std::to_string(t.headerFields) +
          ", so its fields beyond the header's are left out here; name every "
          "column in the header.";
      return result;
    }
    fields = t.headerFields;
  }
  const std::size_t needed = std::max(t.valueColumn, t.kColumn.value_or(0)) + 1;
  if (row.unterminatedQuote) {
    result.converted.error = "A quoted field of this row is never closed.";
    return result;
  }
  result.padding = fields < t.headerFields ? t.headerFields - fields : 0;
  if (fields < needed) {
    result.converted.error =
        "The row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
        " and lacks the " +
        (t.kColumn && fields <= *t.kColumn ? std::string("k") : t.valueName) + " column.";
    return result;
  }
  result.converted = ConvertText(settings, t.kColumn ? row.fields[*t.kColumn] : t.fixedK,
                                 row.fields[t.valueColumn]);
  return result;
}

// A table: the header row and every data row echoed with the result and error
// columns appended.
int ConvertTable(const ConvertSettings& settings, LineReader& lines, char delimiter,
                 const std::string& source, StreamProgress& progress,
                 std::ostream& out, std::ostream& err) {
  const TableHeader header = ReadTableHeader(lines, delimiter, source);
  TableLayout layout;
  layout.headerFields = header.record.fields.size();
  layout.valueName = InputColumn(Options(settings));
  const auto valueColumn = header.Find(layout.valueName);
  layout.kColumn = header.Find("k");
  if (!valueColumn) {
    throw UsageError(source + ": the header row has no " + layout.valueName +
                     " column; this conversion reads k and " + layout.valueName + ".");
  }
  if (layout.kColumn && settings.kText) {
    throw UsageError(source + " has a k column and -k was given as well; "
                     "give K only one way.");
  }
  layout.valueColumn = *valueColumn;
  if (!layout.kColumn) layout.fixedK = CheckedK(settings);

  const std::string resultName = ResultColumn(Options(settings));
  out << header.record.raw << delimiter << resultName << delimiter << "error\n";
  RowTally tally;
  RowPipeline<Record, RowResult> pipeline;
  pipeline.read = [&](Record& row) { return ReadRecord(lines, delimiter, row); };
  pipeline.readyWithoutWaiting = [&] { return lines.Buffered(); };
  pipeline.convert = [&](const Record& row, RowResult& result) {
    result = ConvertTableRow(settings, layout, row);
  };
  pipeline.write = [&](const Record& row, RowResult& result) {
    if (result.passThrough) {
      out << row.raw << '\n';
      return static_cast<bool>(out);
    }
    const Converted& c = result.converted;
    out.write(row.raw.data(),
              static_cast<std::streamsize>(std::min(result.keep, row.raw.size())));
    out << std::string(result.padding, delimiter) << delimiter << c.result << delimiter
        << EncodeField(c.error, delimiter) << '\n';
    tally.Count(row.line, c.error);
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
  std::string first;
  if (lines.Next(first)) {
    const char delimiter = first.find('\t') != std::string::npos ? '\t' : ',';
    const std::vector<Record> head = SplitRecords(first, delimiter);
    lines.Unread(std::move(first));
    if (!head.empty() && NamesAColumn(head.front().fields)) {
      return ConvertTable(settings, lines, delimiter, sourceName, progress, out, err);
    }
    if (!head.empty() && head.front().fields.size() > 1) {
      throw UsageError(sourceName + ": the first line has several columns but "
                       "names none of k, pc, dprime, error_rate; a table needs a header row "
                       "naming its columns, a list holds one value per line.");
    }
  }
  return ConvertList(
      settings, [&](Record& row) { return ReadLineRecord(lines, row); },
      [&] { return lines.Buffered(); }, sourceName, progress, out, err);
}

}  // namespace

int ConvertValues(const ConvertSettings& settings,
                  const std::vector<std::string>& values, std::ostream& out,
                  std::ostream& err) {
  std::size_t next = 0;
  StreamProgress progress(settings, err, nullptr, 0);
  return ConvertList(
      settings,
      [&](Record& row) {
        if (next == values.size()) return false;
        row.raw = values[next++];
        return true;
      },
      {}, {}, progress, out, err);
}

int ConvertBatch(const ConvertSettings& settings, const std::string& sourceName,
                 std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    return ConvertStream(settings, sourceName, in, out, err);
  } catch (const ReadError& e) {
    throw UsageError("Cannot read " + sourceName + ": " + e.what() + ".");
  }
}

}  // namespace MafcCli
