// Records of CSV, TSV and plain one-value-per-line input, and fields written
// back in the same dialect.  A record keeps its original text, so that a batch
// can echo every input row exactly as it came.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace MafcCli {

struct Record {
  std::string raw;                  // the record's text without its line end
  std::vector<std::string> fields;  // field values, quotes removed
  std::size_t line = 0;             // line on which the record starts (1-based)
  bool unterminatedQuote = false;   // a quoted field ran to the end of input
};

// Lines end in "\n" or "\r\n"; a final line end does not start another
// record.  With ',' fields may be quoted in the usual CSV way ("" stands for
// one quote inside quotes, and a quoted field may contain line ends); with
// '\t' quotes are ordinary characters, as in most TSV files.
std::vector<Record> SplitRecords(std::string_view text, char delimiter);

// One record per line, the whole line as its only field.
std::vector<Record> SplitLines(std::string_view text);

// A field as it must be written into a row of that dialect: CSV quotes it when
// needed; TSV, which has no quoting, gets tabs and line ends as blanks.
std::string EncodeField(const std::string& field, char delimiter);

}  // namespace MafcCli
