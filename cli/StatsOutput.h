// How the statistics commands (`estimate`, `power`, `rates`, `compare`) show
// a number in a cell of their rows (written by RowWriter): in the one number
// layout of every command, with a given number of significant digits and "."
// whatever the locale; infinities as inf and -inf, an undefined value (NaN)
// as an empty cell.  Also how they read the numbers given to their options.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/Conversion.h"
#include "cli/RowWriter.h"
#include "cli/ExitStatus.h"
#include "stats/Estimate.h"

namespace MafcCli {

// A finite value as FormatDouble lays it out (0.73, 1.0349E-23) with
// `digits` significant digits (1 to 17).
std::string FormatStatistic(double value, int digits);

// A real number given to an option or a list (d', alpha, level, target
// power), read in full with "." as the decimal separator.  Throws
// ConversionError(Input) naming `what`.
double ReadDouble(const std::string& text, const std::string& what);

// The same, then checked by `check` (one of the statistics' checks, which
// throw mafc::Error); either fault becomes a Usage error with the
// sentence that explains it.
template <class Check>
double ReadOption(const std::string& text, const std::string& what, Check check) {
  try {
    const double value = ReadDouble(text, what);
    check(value);
    return value;
  } catch (const ConversionError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.what());
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.what());
  }
}

}  // namespace MafcCli
