// The argument parser: `mafc` run in-process with arguments taken from the
// fuzz input (separated by NUL bytes; at most kMaxArguments of them) and a
// short fixed standard input.
//
// Files: the target runs in an empty directory of its own and skips any
// argument holding "/", so that --input can only name files there (none) and
// never a device such as /dev/zero.  Cost: a table is as large as its lists,
// and each cell can take milliseconds, so inputs with ranges ("a:b:c"; the
// value_list target covers those) or more than kMaxCommas commas in all are
// skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t kMaxArguments = 24;
constexpr std::size_t kMaxCommas = 12;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mafc_fuzz::EnterEmptyDirectory("/tmp/mafc-arguments-fuzzer-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t commas = 0;
  for (char c : text) {
    if (c == '/' || c == ':') return 0;
    if (c == ',' && ++commas > kMaxCommas) return 0;
  }
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    if (args.size() > kMaxArguments) return 0;
    start = end + 1;
  }
  if (text.empty()) args.clear();

  const auto result = mafc_fuzz::RunMafc(args, "0.5\n1\n");
  mafc_fuzz::CheckCommandContract(result, text, "arguments");
  return 0;
}
