// The row lists of `mafc table` (--pc, --dprime): values and ranges
// start:stop:step expanded in exact decimal arithmetic.
//
// The first byte picks the reader (odd: Pc, which must lie in (0, 1); even:
// d'), the rest is the list.  Besides "no crash" and "nothing but
// a Usage error", it checks the cap on the number of values and that a single
// range gives strictly increasing values, each the Extended its text reads
// as.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/Conversion.h"
#include "cli/DecimalRange.h"
#include "cli/ExitStatus.h"
#include "fuzz/FuzzSupport.h"

using mafc_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool pc = (data[0] & 1) != 0;
  const std::string list(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::function<Extended(const std::string&)> read =
      pc ? MafcCli::ReadPc : MafcCli::ReadDPrime;
  std::vector<MafcCli::ListedValue> values;
  try {
    values = MafcCli::ExpandValueList(list, pc ? "--pc" : "--dprime", read);
  } catch (const mafc::Error&) {
    return 0;
  }
  Check(!values.empty(), "a list accepted with no values");
  Check(values.size() <= MafcCli::kMaxListedValues, "more values than the cap");
  const bool oneRange = list.find(',') == std::string::npos &&
                        list.find(':') != std::string::npos;
  for (std::size_t i = 0; i < values.size(); ++i) {
    Check(read(values[i].text) == values[i].value,
          [&] { return "value " + values[i].text + " is not what its text reads as"; });
    if (oneRange && i > 0) {
      Check(values[i - 1].value < values[i].value,
            [&] { return "range values do not increase at " + values[i].text; });
    }
  }
  return 0;
}
