// Tables with a task column, as pc, dprime, estimate and compare read them:
// a task cell per row (blank: --task), with k, a value or counts.
//
// The first byte sets the command (bits 0-1: pc, dprime, estimate,
// compare), --task (bits 2-4: none or one of six tasks), -k 3 (bit 5) and
// --format (bits 6-7: the table's own, csv, tsv, text); the rest is the
// standard input.  Inputs naming match-to-sample, whose large K takes
// seconds per row, and of more than kMaxLines lines are skipped.  Beyond the
// contract of every command, aligned text and messages stay safe for a
// terminal whatever the cells held.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {
constexpr std::size_t kMaxLines = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mafc_fuzz::MoreLinesThan(input, kMaxLines) || input.find("match") != std::string::npos) return 0;

  static const char* const kCommands[] = {"pc", "dprime", "estimate", "compare"};
  static const char* const kTasks[] = {nullptr, "mafc",   "triangle", "duo-trio",
                                       "tetrad", "abx-io", "same-different-io", "double-mafc"};
  static const char* const kFormats[] = {nullptr, "csv", "tsv", "text"};
  const std::string command = kCommands[settings & 3];
  std::vector<std::string> args{command, "--input", "-"};
  if (command != "compare") args.insert(args.end(), {"--jobs", "1"});
  if (const char* task = kTasks[(settings >> 2) & 7]) args.insert(args.end(), {"--task", task});
  if ((settings & 32) != 0) args.insert(args.end(), {"-k", "3"});
  if (const char* format = kFormats[settings >> 6]) args.insert(args.end(), {"--format", format});

  const auto result = mafc_fuzz::RunMafc(args, input);
  mafc_fuzz::CheckCommandContract(result, input, command);
  mafc_fuzz::CheckTerminalSafe(result.err, command + " messages");
  if (kFormats[settings >> 6] != nullptr && std::string(kFormats[settings >> 6]) == "text") {
    mafc_fuzz::CheckTerminalSafe(result.out, command + " aligned text");
  }
  return 0;
}
