// `mafc power` with the values of its options taken from the fuzz input.
//
// The first byte picks --trials or --power (bit 0), --format (bits 1-2) and
// --digits (bits 3-5); the rest holds, separated by NUL bytes, the texts of
// -k, --dprime, --trials or --power, and --alpha (missing ones are left out).
// Each d' is a search of up to 10^7 trials, so texts with ranges (the
// value_list target covers those) or more than kMaxCommas commas are skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {
constexpr std::size_t kMaxCommas = 4;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t commas = 0;
  for (char c : text) {
    if (c == ':') return 0;
    if (c == ',' && ++commas > kMaxCommas) return 0;
  }
  std::vector<std::string> fields;
  for (std::size_t start = 0; start <= text.size() && fields.size() < 4;) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  static const char* const kFormats[] = {"text", "csv", "tsv", "text"};
  static const char* const kDigits[] = {"2", "3", "5", "8", "12", "15", "17", "5"};
  const char* const options[] = {"-k", "--dprime",
                                 (settings & 1) != 0 ? "--power" : "--trials", "--alpha"};
  std::vector<std::string> args{"power"};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    args.push_back(options[i]);
    args.push_back(fields[i]);
  }
  args.insert(args.end(), {"--format", kFormats[(settings >> 1) & 3]});
  args.insert(args.end(), {"--digits", kDigits[(settings >> 3) & 7]});

  const auto result = mafc_fuzz::RunMafc(args, "");
  mafc_fuzz::CheckCommandContract(result, text, "power");
  return 0;
}
