// Whole batches: `mafc pc` or `mafc dprime` run in-process on a standard
// input taken from the fuzz input (a list of values or a CSV/TSV table).
//
// The first two bytes set the command line (first byte, bit 0: dprime
// instead of pc; bit 1: two threads; bit 2: no -k; bits 3-4: K; bits 5-7:
// --digits; second byte, bit 0: --model window; bit 1: --error-rate or
// --from-error-rate), the rest is the input.  Conversions by the model take up to milliseconds each, so an
// input of more than kMaxLines lines is skipped: long lines, long fields and
// long quoted fields still reach the reader at full length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {
constexpr std::size_t kMaxLines = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t settings = data[0];
  const std::uint8_t model = data[1];
  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (mafc_fuzz::MoreLinesThan(input, kMaxLines)) return 0;

  static const char* const kK[] = {"2", "3", "10", "1000"};
  static const char* const kDigits[] = {"2", "3", "5", "8", "12", "15", "17", "18"};
  std::vector<std::string> args{(settings & 1) != 0 ? "dprime" : "pc"};
  args.insert(args.end(), {"--jobs", (settings & 2) != 0 ? "2" : "1"});
  if ((settings & 4) == 0) args.insert(args.end(), {"-k", kK[(settings >> 3) & 3]});
  args.insert(args.end(), {"--digits", kDigits[settings >> 5]});
  if ((model & 1) != 0) args.insert(args.end(), {"--model", "window"});
  if ((model & 2) != 0) args.push_back((settings & 1) != 0 ? "--from-error-rate" : "--error-rate");

  const auto result = mafc_fuzz::RunMafc(args, input);
  mafc_fuzz::CheckCommandContract(result, input, "batch");
  return 0;
}
