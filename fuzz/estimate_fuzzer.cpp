// `mafc estimate` on a standard input taken from the fuzz input: a CSV/TSV
// table with k, correct and trials columns, or a list of C/N, one per line.
//
// The first byte sets the options (bits 0-1: --format; bit 2: --ci lr; bits
// 3-4: --correction; bit 5: -k 4 instead of a k column; bits 6-7: --level),
// the rest is the input.  Inputs of more than kMaxLines lines are skipped to
// keep each run short; lines and fields keep their full length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {
constexpr std::size_t kMaxLines = 256;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mafc_fuzz::MoreLinesThan(input, kMaxLines)) return 0;

  static const char* const kFormats[] = {nullptr, "csv", "tsv", "text"};
  static const char* const kCorrections[] = {"none", "loglinear", "half", "none"};
  static const char* const kLevels[] = {"0.95", "0.5", "0.999", "0.9999999"};
  std::vector<std::string> args{"estimate", "--input", "-", "--jobs", "1"};
  if (const char* format = kFormats[settings & 3]) args.insert(args.end(), {"--format", format});
  if ((settings & 4) != 0) args.insert(args.end(), {"--ci", "lr"});
  args.insert(args.end(), {"--correction", kCorrections[(settings >> 3) & 3]});
  if ((settings & 32) != 0) args.insert(args.end(), {"-k", "4"});
  args.insert(args.end(), {"--level", kLevels[settings >> 6]});

  const auto result = mafc_fuzz::RunMafc(args, input);
  mafc_fuzz::CheckCommandContract(result, input, "estimate");
  return 0;
}
