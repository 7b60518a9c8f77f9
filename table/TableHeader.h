// The header row of a table given to a batch (`mafc pc|dprime --input`,
// `mafc estimate --input`, `mafc plot --data`) and the columns it names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/DelimitedText.h"

namespace mafc::table {

// The name a header field gives its column: trimmed and lower-cased, so that
// " K " names the column k.
std::string ColumnName(const std::string& field);

struct TableHeader {
  Record record;
  std::vector<std::string> names;  // ColumnName of each field

  // The first column called `name`, if there is one.
  std::optional<std::size_t> Find(std::string_view name) const;
};

// Reads the header row; a quote in it that is never closed is a Usage error
// naming `source`.
TableHeader ReadTableHeader(LineReader& lines, char delimiter, const std::string& source);

}  // namespace mafc::table
