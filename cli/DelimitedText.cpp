#include "cli/DelimitedText.h"

namespace MafcCli {
namespace {

// Drops the CR of a CRLF line end from the record's text and last field.
void DropCarriageReturn(Record& record, std::string& lastField) {
  if (!record.raw.empty() && record.raw.back() == '\r') {
    record.raw.pop_back();
    if (!lastField.empty() && lastField.back() == '\r') lastField.pop_back();
  }
}

}  // namespace

std::vector<Record> SplitRecords(std::string_view text, char delimiter) {
  const bool quoting = delimiter == ',';
  std::vector<Record> records;
  std::size_t pos = 0;
  std::size_t line = 1;
  while (pos < text.size()) {
    Record record;
    record.line = line;
    const std::size_t start = pos;
    std::size_t end = text.size();
    std::string field;
    bool inQuotes = false;
    bool atFieldStart = true;
    while (pos < text.size()) {
      const char c = text[pos++];
      if (inQuotes) {
        if (c == '"' && pos < text.size() && text[pos] == '"') {
          field += '"';
          ++pos;
        } else if (c == '"') {
          inQuotes = false;
        } else {
          if (c == '\n') ++line;
          field += c;
        }
        continue;
      }
      if (c == '\n') {
        end = pos - 1;
        ++line;
        break;
      }
      if (c == delimiter) {
        record.fields.push_back(std::move(field));
        field.clear();
        atFieldStart = true;
        continue;
      }
      if (quoting && c == '"' && atFieldStart) {
        inQuotes = true;
      } else {
        field += c;
      }
      atFieldStart = false;
    }
    record.unterminatedQuote = inQuotes;
    record.raw = std::string(text.substr(start, end - start));
    // An open quote swallowed the final line end; the echoed row must not
    // carry it into the columns added after it.
    if (inQuotes && !record.raw.empty() && record.raw.back() == '\n') record.raw.pop_back();
    DropCarriageReturn(record, field);
    record.fields.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<Record> SplitLines(std::string_view text) {
  std::vector<Record> records;
  std::size_t pos = 0;
  std::size_t line = 1;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    Record record;
    record.line = line++;
    record.raw = std::string(text.substr(pos, end - pos));
    std::string ignored;
    DropCarriageReturn(record, ignored);
    record.fields.push_back(record.raw);
    records.push_back(std::move(record));
    pos = end + 1;
  }
  return records;
}

std::string EncodeField(const std::string& field, char delimiter) {
  if (delimiter != ',') {
    std::string flat = field;
    for (char& c : flat) {
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return flat;
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace MafcCli
