#include "table/Cells.h"

#include <charconv>
#include <limits>

#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "table/InputText.h"
#include "input/Counts.h"
#include "input/TaskK.h"
#include "input/Reals.h"

namespace mafc::table {
namespace {

std::string_view WithoutBlanks(std::string_view text) { return input::SplitWhole(text).trimmed; }

std::string Quoted(std::string_view text) { return "'" + Echo(text) + "'"; }

}  // namespace

std::int32_t ReadK(std::string_view text) {
  try {
    return input::ReadK(text);
  } catch (const Error& e) {
    throw e;
  }
}

std::int64_t ReadCount(std::string_view text, std::string_view what) {
  try {
    return input::ParseCount(text, what);
  } catch (const mafc::Error& e) {
    throw e;
  }
}

Counts ReadCounts(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos) {
    throw Error(ErrorKind::BadInput, "Counts " + Quoted(WithoutBlanks(text)) +
                    " are not of the form correct/trials, such as 73/100.",
                "counts_form", {{"text", Echo(WithoutBlanks(text))}});
  }
  const Counts counts{ReadCount(text.substr(0, slash), "the number of correct answers"),
                      ReadCount(text.substr(slash + 1), "the number of trials")};
  try {
    stats::CheckCounts(counts.correct, counts.trials);
  } catch (const mafc::Error& e) {
    throw e;
  }
  return counts;
}

std::vector<std::int32_t> ReadKList(std::string_view list) {
  if (WithoutBlanks(list).empty()) {
    throw Error(ErrorKind::BadInput, "The list of K is empty; give one or more, such as 2,4,8.",
                "k_list_empty");
  }
  std::vector<std::int32_t> ks;
  for (;;) {
    const std::size_t comma = list.find(',');
    ks.push_back(ReadK(list.substr(0, comma)));
    if (comma == std::string_view::npos) return ks;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace mafc::table
