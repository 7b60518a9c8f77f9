#include "cli/Batch.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "cli/DelimitedText.h"
#include "cli/ParallelFor.h"
#include "cli/ProgressBar.h"
#include "cli/UsageError.h"

namespace MafcCli {
namespace {

// One conversion to make.  A row already known to be broken (too few fields,
// an open quote) carries its sentence instead and is not converted.
struct RowRequest {
  std::string kText;
  std::string valueText;
  std::string brokenRow;
};

std::vector<Converted> ConvertRows(const ConvertSettings& settings,
                                   const std::vector<RowRequest>& rows,
                                   std::ostream& err) {
  std::vector<Converted> results(rows.size());
  ProgressBar progress(err, rows.size(), "rows", settings.showProgress);
  ParallelFor(
      rows.size(), settings.jobs,
      [&](std::size_t i) {
        const RowRequest& row = rows[i];
        results[i] = row.brokenRow.empty()
                         ? Convert(settings.direction, row.kText, row.valueText,
                                   settings.digits)
                         : Converted{{}, row.brokenRow, FailureKind::Input};
      },
      &progress);
  return results;
}

// A -k that is wrong spoils every row: reject the request as a whole.
const std::string& CheckedK(const ConvertSettings& settings) {
  if (!settings.kText) {
    throw UsageError("K is missing: give the number of alternatives with -k.");
  }
  try {
    ReadK(*settings.kText);
  } catch (const ConversionError& e) {
    throw UsageError(e.what());
  }
  return *settings.kText;
}

// A list: one value per record, one result per line.  `where` names the
// source in messages (empty for command-line values, whose sentence already
// names them); blank lines of a file are echoed.
int ConvertList(const ConvertSettings& settings,
                const std::vector<Record>& records, const std::string& where,
                std::ostream& out, std::ostream& err) {
  const std::string& kText = CheckedK(settings);
  const bool fromFile = !where.empty();
  std::vector<RowRequest> rows;
  std::vector<std::size_t> rowOf(records.size(), SIZE_MAX);
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (fromFile && records[r].raw.empty()) continue;
    rowOf[r] = rows.size();
    rows.push_back({kText, records[r].raw, {}});
  }
  const std::vector<Converted> results = ConvertRows(settings, rows, err);

  int status = kExitOk;
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (rowOf[r] == SIZE_MAX) {
      out << '\n';
      continue;
    }
    const Converted& c = results[rowOf[r]];
    out << c.result << '\n';
    if (!c.Ok()) {
      status = kExitSomeFailed;
      err << "mafc: ";
      if (fromFile) err << where << ", line " << records[r].line << ": ";
      err << c.error << '\n';
    }
  }
  return status;
}

std::string ColumnName(const std::string& field) {
  std::string name = Trimmed(field);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::optional<std::size_t> FindColumn(const std::vector<std::string>& names,
                                      const std::string& wanted) {
  const auto it = std::find(names.begin(), names.end(), wanted);
  if (it == names.end()) return std::nullopt;
  return static_cast<std::size_t>(it - names.begin());
}

bool NamesAColumn(const std::vector<std::string>& header) {
  return std::any_of(header.begin(), header.end(), [](const std::string& f) {
    const std::string name = ColumnName(f);
    return name == "k" || name == "pc" || name == "dprime";
  });
}

// A table: the header row and every data row echoed with the result and error
// columns appended.
int ConvertTable(const ConvertSettings& settings,
                 const std::vector<Record>& records, char delimiter,
                 const std::string& source, std::ostream& out,
                 std::ostream& err) {
  const Record& header = records.front();
  if (header.unterminatedQuote) {
    throw UsageError(source + ": the header row has a quote that is never closed.");
  }
  std::vector<std::string> names;
  for (const auto& f : header.fields) names.push_back(ColumnName(f));
  const std::string valueName = InputColumn(settings.direction);
  const auto valueColumn = FindColumn(names, valueName);
  const auto kColumn = FindColumn(names, "k");
  if (!valueColumn) {
    throw UsageError(source + ": the header row has no " + valueName +
                     " column; this conversion reads k and " + valueName + ".");
  }
  if (kColumn && settings.kText) {
    throw UsageError(source + " has a k column and -k was given as well; "
                     "give K only one way.");
  }
  const std::string fixedK = kColumn ? std::string() : CheckedK(settings);
  const std::size_t needed = std::max(*valueColumn, kColumn.value_or(0)) + 1;

  std::vector<RowRequest> rows;
  std::vector<std::size_t> recordOf;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const Record& rec = records[r];
    if (rec.raw.empty()) continue;
    RowRequest row;
    if (rec.unterminatedQuote) {
      row.brokenRow = "A quoted field of this row is never closed.";
    } else if (rec.fields.size() < needed) {
      row.brokenRow = "The row has " + std::to_string(rec.fields.size()) +
                      " fields and lacks the " +
                      (kColumn && rec.fields.size() <= *kColumn ? "k" : valueName) +
                      " column.";
    } else {
      row.kText = kColumn ? rec.fields[*kColumn] : fixedK;
      row.valueText = rec.fields[*valueColumn];
    }
    rows.push_back(std::move(row));
    recordOf.push_back(r);
  }
  const std::vector<Converted> results = ConvertRows(settings, rows, err);

  const std::string resultName = ResultColumn(settings.direction);
  out << header.raw << delimiter << resultName << delimiter << "error\n";
  std::size_t failed = 0;
  std::string firstFailure;
  std::size_t next = 0;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const Record& rec = records[r];
    if (next >= recordOf.size() || recordOf[next] != r) {
      out << rec.raw << '\n';
      continue;
    }
    const Converted& c = results[next++];
    // Short rows are padded so that the added columns line up with the header.
    const std::size_t padding =
        rec.fields.size() < header.fields.size() && !rec.unterminatedQuote
            ? header.fields.size() - rec.fields.size()
            : 0;
    out << rec.raw << std::string(padding, delimiter) << delimiter << c.result
        << delimiter << EncodeField(c.error, delimiter) << '\n';
    if (!c.Ok() && failed++ == 0) {
      firstFailure = "line " + std::to_string(rec.line) + ": " + c.error;
    }
  }
  if (failed == 0) return kExitOk;
  err << "mafc: " << failed << " of " << rows.size() << " rows of " << source
      << " failed (see the error column); the first, " << firstFailure << '\n';
  return kExitSomeFailed;
}

}  // namespace

int ConvertValues(const ConvertSettings& settings,
                  const std::vector<std::string>& values, std::ostream& out,
                  std::ostream& err) {
  std::vector<Record> records;
  for (const auto& value : values) records.push_back({value, {value}, 0, false});
  return ConvertList(settings, records, {}, out, err);
}

int ConvertBatch(const ConvertSettings& settings, const std::string& sourceName,
                 const std::string& input, std::ostream& out,
                 std::ostream& err) {
  // Spreadsheets often start a CSV export with a UTF-8 byte order mark.
  std::string_view text = input;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  const std::string_view firstLine = text.substr(0, text.find('\n'));
  const char delimiter = firstLine.find('\t') != std::string_view::npos ? '\t' : ',';
  const std::vector<Record> head = SplitRecords(firstLine, delimiter);
  if (!head.empty() && NamesAColumn(head.front().fields)) {
    return ConvertTable(settings, SplitRecords(text, delimiter), delimiter,
                        sourceName, out, err);
  }
  if (!head.empty() && head.front().fields.size() > 1) {
    throw UsageError(sourceName + ": the first line has several columns but "
                     "names none of k, pc, dprime; a table needs a header row "
                     "naming its columns, a list holds one value per line.");
  }
  return ConvertList(settings, SplitLines(text), sourceName, out, err);
}

}  // namespace MafcCli
