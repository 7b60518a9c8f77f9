// Tables: how every command reads a CSV or TSV table of rows (`mafc pc` and
// `dprime --input`, `estimate --input`, `plot --data`, and the commands to
// come) and writes it back.  The first line decides the dialect (a tab makes
// it TSV) and whether the input is a table at all (a field naming one of the
// command's columns); the header row is matched by ColumnName (trimmed, any
// case), and a header naming a column the command reads, or writes, twice is
// refused.  Each data row is checked against the header's shape: short rows
// are padded, rows wider than the header fail unless the extra fields are
// empty, and a quote never closed fails its row and ends the table.  A row is
// echoed as it was read (its bytes, quoting and all, up to the header's last
// field) with the command's columns and an `error` column after it, so that
// the output is always a well-formed table of the same dialect with one row
// per input row.  Cells are read by the grammars of table/Cells.h (K,
// counts) and of the conversions (Pc, d').  Reading streams: memory does not
// grow with the input.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "table/DelimitedText.h"
#include "errors/Error.h"
#include "table/TableHeader.h"

namespace mafc::table {

// What a command reads and writes.
struct TableColumns {
  std::vector<std::string> needed;     // the header must name them ("correct", "trials")
  std::vector<std::string> ifPresent;  // read when the header names them; then every row needs them ("k", "task")
  std::vector<std::string> loose;      // read when there; a short row may lack them ("label")
  std::vector<std::string> added;      // written after each row's fields ("pc", "error")
};

// The first line of an input: its dialect, and whether it is a table's
// header (a field of it names one of `names`).
struct Sniffed {
  bool table = false;
  char delimiter = ',';
};

// The delimiter of a first line: a tab (TSV); else a semicolon when the line
// has one and no comma, or when only the semicolon splits it into a field
// named in `names` (spreadsheets write ';' where the decimal separator is a
// comma); else a comma.
char HeaderDelimiter(const std::string& first, const std::vector<std::string>& names = {});
// "tab", "semicolon" or "comma": how a sentence names it.
std::string_view DelimiterName(char delimiter);

// The delimiter of the input's first line (HeaderDelimiter), read without
// consuming it; nullopt when the input is empty.
std::optional<char> SniffDelimiter(LineReader& lines);

// Looks at the first line of `lines` without consuming it.  A first line of
// several fields that names none of `names` is a Usage error: a table needs
// a header, a list holds `listItem` ("one value") per line.
Sniffed Sniff(LineReader& lines, const std::vector<std::string>& names, const std::string& source,
              std::string_view listItem);

// The header row and where the command's columns are in it.
class TableLayout {
 public:
  // Reads the header row.  Throws a Usage error (naming `source`) when a
  // needed column is missing, a column of `columns` is named twice, or the
  // header has a quote that is never closed.
  TableLayout(LineReader& lines, char delimiter, const std::string& source,
              const TableColumns& columns);

  std::optional<std::size_t> Find(std::string_view name) const { return header_.Find(name); }
  const Record& Header() const { return header_.record; }
  std::size_t Fields() const { return header_.record.fields.size(); }
  char Delimiter() const { return delimiter_; }

 private:
  friend struct RowShape;
  TableHeader header_;
  char delimiter_;
  std::vector<std::size_t> rowNeeds_;   // columns every row must reach
  std::vector<std::string> rowNames_;  // their names, for the sentence
};

// A data row checked against the header.
struct RowShape {
  RowShape(const TableLayout& layout, const Record& row);

  bool blank = false;   // an empty line: echoed as it is and not counted
  std::string error;    // why the row cannot be read; empty when it can
  std::size_t keep = std::string::npos;  // bytes of the row's text echoed
  std::size_t padding = 0;               // delimiters added so that the added columns line up
  const Record* row = nullptr;

  // The cell of column `column` (empty beyond a short row's end).
  const std::string& Cell(std::optional<std::size_t> column) const;
};

// The header row followed by the command's columns, in `out`'s dialect
// (`delimiter`): as read when the dialect stays, re-encoded otherwise.
void WriteHeader(std::ostream& out, const TableLayout& layout, const TableColumns& columns,
                 char delimiter);

// One data row: its fields as read (padded to the header's), then `cells`
// (the added columns but the last) and `error` as the last.  A blank row is
// written as the empty line it was.
void WriteRow(std::ostream& out, const TableLayout& layout, const RowShape& shape,
              const std::vector<std::string>& cells, std::size_t cellCount,
              const std::string& error, char delimiter);

// The name of the last added column of every table.
inline constexpr const char* kErrorColumn = "error";

}  // namespace mafc::table
