#include "table/Table.h"

#include <algorithm>

namespace mafc::table {
namespace {

const std::string kEmpty;

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return list;
}

// Fields of the header beyond `limit` re-encoded for the output dialect, or
// the text as read when the dialect stays.
std::string Fields(const Record& record, std::size_t keep, std::size_t count, char in, char out) {
  if (in == out) return record.raw.substr(0, std::min(keep, record.raw.size()));
  std::string line;
  for (std::size_t i = 0; i < std::min(count, record.fields.size()); ++i) {
    if (i > 0) line += out;
    line += EncodeField(record.fields[i], out);
  }
  return line;
}

}  // namespace

namespace {

bool NamesOneOf(const std::vector<Record>& head, const std::vector<std::string>& names) {
  if (head.empty()) return false;
  const auto& fields = head.front().fields;
  return std::any_of(fields.begin(), fields.end(), [&](const std::string& f) {
    return std::find(names.begin(), names.end(), ColumnName(f)) != names.end();
  });
}

}  // namespace

char HeaderDelimiter(const std::string& first, const std::vector<std::string>& names) {
  if (first.find('\t') != std::string::npos) return '\t';
  if (first.find(';') == std::string::npos) return ',';
  if (first.find(',') == std::string::npos) return ';';
  return !NamesOneOf(SplitRecords(first, ','), names) && NamesOneOf(SplitRecords(first, ';'), names)
             ? ';'
             : ',';
}

std::string_view DelimiterName(char delimiter) {
  return delimiter == '\t' ? "tab" : delimiter == ';' ? "semicolon" : "comma";
}

std::optional<char> SniffDelimiter(LineReader& lines) {
  std::string first;
  if (!lines.Next(first)) return std::nullopt;
  const char delimiter = HeaderDelimiter(first);
  lines.Unread(std::move(first));
  return delimiter;
}

Sniffed Sniff(LineReader& lines, const std::vector<std::string>& names, const std::string& source,
              std::string_view listItem) {
  Sniffed sniffed;
  std::string first;
  if (!lines.Next(first)) return sniffed;
  sniffed.delimiter = HeaderDelimiter(first, names);
  const std::vector<Record> head = SplitRecords(first, sniffed.delimiter);
  lines.Unread(std::move(first));
  if (head.empty()) return sniffed;
  sniffed.table = NamesOneOf(head, names);
  if (!sniffed.table && head.front().fields.size() > 1) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    throw Error(ErrorKind::Usage, source + ": the first line has several " + std::string(DelimiterName(sniffed.delimiter)) +
                     "-separated columns but names none of " + list + "; a table needs a header row naming its columns, " +
                     "a list holds " + std::string(listItem) + " per line.",
                "header_missing",
                {{"source", source}, {"delimiter", std::string(DelimiterName(sniffed.delimiter))},
                 {"names", list}, {"item", std::string(listItem)}});
  }
  return sniffed;
}

TableLayout::TableLayout(LineReader& lines, char delimiter, const std::string& source,
                         const TableColumns& columns)
    : header_(ReadTableHeader(lines, delimiter, source)), delimiter_(delimiter) {
  for (const std::string& name : columns.needed) {
    const auto at = header_.Find(name);
    if (!at) {
      throw Error(ErrorKind::Usage, source + ": the header row has no " + name + " column; this command reads " +
                       NameList(columns.needed) + ".",
                  "column_missing", {{"source", source}, {"column", name}, {"names", NameList(columns.needed)}});
    }
    rowNeeds_.push_back(*at);
    rowNames_.push_back(name);
  }
  // A column read or written twice would leave the reader guessing which
  // one counts.
  std::vector<std::string> all = columns.needed;
  for (const auto* list : {&columns.ifPresent, &columns.loose, &columns.added}) {
    all.insert(all.end(), list->begin(), list->end());
  }
  for (const std::string& name : all) {
    const auto count = std::count(header_.names.begin(), header_.names.end(), name);
    const bool written =
        std::find(columns.added.begin(), columns.added.end(), name) != columns.added.end();
    if (written && count > 0) {
      throw Error(ErrorKind::Usage, source + ": the header row already has a column " + name +
                       ", which this command adds; rename or remove it (is this the output "
                       "of an earlier run?).",
                  "column_added", {{"source", source}, {"column", name}});
    }
    if (count > 1) {
      throw Error(ErrorKind::Usage, source + ": the header row names the column " + name + " " +
                       std::to_string(count) + " times; which one to read is unclear.",
                  "column_twice", {{"source", source}, {"column", name}, {"times", std::to_string(count)}});
    }
  }
  for (const std::string& name : columns.ifPresent) {
    if (const auto at = header_.Find(name)) {
      rowNeeds_.push_back(*at);
      rowNames_.push_back(name);
    }
  }
}

RowShape::RowShape(const TableLayout& t, const Record& record) : row(&record) {
  if (record.raw.empty()) {
    blank = true;
    return;
  }
  const std::size_t headerFields = t.Fields();
  if (record.unterminatedQuote) {
    // Everything after the quote was read into this row: none of its text is
    // echoed, so that the output stays a well-formed table.
    keep = 0;
    padding = headerFields > 0 ? headerFields - 1 : 0;
    error = "A quote opened in this row (line " + std::to_string(record.line) +
            ") is never closed, so the rest of the input was read into it; the row is left out.";
    return;
  }
  std::size_t fields = record.fields.size();
  if (fields > headerFields) {
    // Empty fields after the header's last column (a trailing delimiter, as
    // spreadsheets write) are dropped; anything else there would push the
    // added columns out from under their names.
    keep = record.starts[headerFields] - 1;
    const bool extraEmpty =
        std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(headerFields),
                    record.fields.end(), [](const std::string& f) { return f.empty(); });
    if (!extraEmpty) {
      error = "The row has " + std::to_string(fields) + " fields and the header only " +
              std::to_string(headerFields) +
              ", so its fields beyond the header's are left out here; name every column in "
              "the header.";
      return;
    }
    fields = headerFields;
  }
  padding = headerFields - fields;
  for (std::size_t i = 0; i < t.rowNeeds_.size(); ++i) {
    if (t.rowNeeds_[i] >= fields) {
      error = "The row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
              " and lacks the " + t.rowNames_[i] + " column.";
      return;
    }
  }
}

const std::string& RowShape::Cell(std::optional<std::size_t> column) const {
  if (!column || *column >= row->fields.size()) return kEmpty;
  return row->fields[*column];
}

void WriteHeader(std::ostream& out, const TableLayout& layout, const TableColumns& columns,
                 char delimiter) {
  out << Fields(layout.Header(), std::string::npos, layout.Fields(), layout.Delimiter(), delimiter);
  for (const std::string& name : columns.added) out << delimiter << name;
  out << '\n';
}

void WriteRow(std::ostream& out, const TableLayout& layout, const RowShape& shape,
              const std::vector<std::string>& cells, std::size_t cellCount,
              const std::string& error, char delimiter) {
  if (shape.blank) {
    out << '\n';
    return;
  }
  const std::size_t count = shape.row->unterminatedQuote ? 0 : layout.Fields();
  out << Fields(*shape.row, shape.keep, count, layout.Delimiter(), delimiter)
      << std::string(shape.padding, delimiter);
  for (std::size_t i = 0; i < cellCount; ++i) {
    out << delimiter << (i < cells.size() ? cells[i] : std::string());
  }
  out << delimiter << EncodeField(error, delimiter) << '\n';
}

}  // namespace mafc::table
