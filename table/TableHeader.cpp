#include "table/TableHeader.h"

#include <algorithm>
#include <cctype>

#include "table/InputText.h"
#include "errors/Error.h"

namespace mafc::table {

std::string ColumnName(const std::string& field) {
  std::string name = Trimmed(field);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::optional<std::size_t> TableHeader::Find(std::string_view name) const {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<std::size_t>(it - names.begin());
}

TableHeader ReadTableHeader(LineReader& lines, char delimiter, const std::string& source) {
  TableHeader header;
  ReadRecord(lines, delimiter, header.record);
  if (header.record.unterminatedQuote) {
    throw Error(ErrorKind::Usage, source + ": the header row has a quote that is never closed.",
                "header_quote", {{"source", source}});
  }
  for (const auto& f : header.record.fields) header.names.push_back(ColumnName(f));
  return header;
}

}  // namespace mafc::table
