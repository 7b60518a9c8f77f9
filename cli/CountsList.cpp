#include "cli/CountsList.h"

#include "cli/Conversion.h"

namespace MafcCli {
namespace {

ListedCounts Listed(const std::string& text, std::size_t line) {
  ListedCounts listed;
  listed.line = line;
  try {
    const Counts c = ReadCounts(text);
    listed.correct = std::to_string(c.correct);
    listed.trials = std::to_string(c.trials);
  } catch (const mafc::Error& e) {
    listed.error = e.Message();
    const auto slash = text.find('/');
    listed.correct = Echo(Trimmed(text.substr(0, slash)));
    if (slash != std::string::npos) listed.trials = Echo(Trimmed(text.substr(slash + 1)));
  }
  return listed;
}

}  // namespace

std::vector<ListedCounts> CountsFromArguments(const std::vector<std::string>& texts) {
  std::vector<ListedCounts> counts;
  for (const std::string& text : texts) counts.push_back(Listed(text, 0));
  return counts;
}

bool NextCounts(LineReader& lines, ListedCounts& counts) {
  Record record;
  while (ReadLineRecord(lines, record)) {
    if (Trimmed(record.raw).empty()) continue;
    counts = Listed(record.raw, record.line);
    return true;
  }
  return false;
}

std::vector<ListedCounts> CountsFromLines(LineReader& lines) {
  std::vector<ListedCounts> counts;
  ListedCounts entry;
  while (NextCounts(lines, entry)) counts.push_back(std::move(entry));
  return counts;
}

}  // namespace MafcCli
