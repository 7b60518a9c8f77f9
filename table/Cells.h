// The whole-number cells every command reads, in a table, a list or an
// option: K and counts, by the one grammar of whole numbers
// (input::SplitWhole, which the statistics' own readers of counts use).
// (The window reads K with its own integer entry rule, which takes "$A";
// only `--model window` follows it.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors/Error.h"

namespace mafc::table {

// The number of alternatives: 2 to 2147483647.  Throws a BadInput error with a
// sentence naming the text.
std::int32_t ReadK(std::string_view text);

// A count of at least 0 and at most 2^53 (what a double holds exactly), for
// `what` ("the number of correct answers", "the number of trials").  Throws
// a BadInput error.
std::int64_t ReadCount(std::string_view text, std::string_view what);

// "73/100": the correct answers and the trials, checked against each other.
struct Counts {
  std::int64_t correct = 0;
  std::int64_t trials = 0;
};
Counts ReadCounts(std::string_view text);

// "2,4,8": K separated by commas, in the order given (repeats kept).  A bad
// item, or an empty list, throws a BadInput error with the item's sentence.
std::vector<std::int32_t> ReadKList(std::string_view list);

}  // namespace mafc::table
