// Row and column values of a table, given as a comma-separated list whose
// items are single numbers or ranges start:stop:step.  A range is stepped in
// exact decimal arithmetic and each value read from its decimal text, so that
// 0.5:0.99:0.01 gives exactly the 50 values a reader expects, each the same
// Extended as typing it would give, with no drift from adding 0.01 in binary.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Extended.h"

namespace MafcCli {

struct ListedValue {
  std::string text;  // the decimal text the value was read from
  Extended value = 0;
};

// Every value, single or from a range, is read by `read` (which throws
// ConversionError for a value it rejects).  Throws a Usage error naming `option`
// for a rejected value, a malformed item, a range whose step is not positive
// or whose stop lies below its start, range values needing more than 18
// significant digits or a decimal exponent beyond 27, or more than
// kMaxListedValues values in all.
std::vector<ListedValue> ExpandValueList(
    const std::string& list, const std::string& option,
    const std::function<Extended(const std::string&)>& read);

inline constexpr std::size_t kMaxListedValues = 100000;

}  // namespace MafcCli
