// `mafc plot --data -`: the counts file of a figure (k, correct, trials and
// an optional label column, CSV or TSV) read from a standard input taken from
// the fuzz input, and the figure written as a small SVG.
//
// The first byte sets the options (bit 0: --ci lr; bit 1: --invert; bit 2:
// -k 2,4 besides the data's own K; bits 3-4: --level), the rest is the file.
// Every input is drawn, so the figure is kept tiny (80x60 pixels) and inputs
// of more than kMaxLines lines (each row may add a curve) are skipped.  The
// target runs in an empty directory of its own, where the figure is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t kMaxLines = 32;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  mafc_fuzz::EnterEmptyDirectory("/tmp/mafc-plot-fuzzer-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mafc_fuzz::MoreLinesThan(input, kMaxLines)) return 0;

  static const char* const kLevels[] = {"0.95", "0.5", "0.999", "0.9999999"};
  std::vector<std::string> args{"plot", "--data", "-", "-o", "figure.svg", "--size", "80x60"};
  if ((settings & 1) != 0) args.insert(args.end(), {"--ci", "lr"});
  if ((settings & 2) != 0) args.push_back("--invert");
  if ((settings & 4) != 0) args.insert(args.end(), {"-k", "2,4"});
  args.insert(args.end(), {"--level", kLevels[(settings >> 3) & 3]});

  const auto result = mafc_fuzz::RunMafc(args, input);
  mafc_fuzz::CheckCommandContract(result, input, "plot");
  return 0;
}
