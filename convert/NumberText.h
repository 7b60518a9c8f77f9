// Numbers written as the calculator shows them: correctly rounded to the
// significant digits asked for, in the window's layout.  Plain C++ with no
// other dependency, so that every front end (the command line, the Python
// module, the web page compiled to WebAssembly) writes numbers through this
// one function.
#pragma once

#include <string>

namespace mafc::convert {

// The digits that ask FormatDouble for the fewest significant digits that
// read back as the same double: what CSV and TSV, which programs read, are
// written with unless --digits says otherwise.
inline constexpr int kShortestDigits = 0;

// `value` correctly rounded to `digits` (1 to 17, or kShortestDigits)
// significant digits, laid out as the window shows numbers: plain decimals
// from 1e-4 up to 10^digits, "1.5E-5" outside, "INF", "NAN".  Unlike the
// window's display it shows subnormal values (an error rate of 1E-310 is one
// the engine can give).
std::string FormatDouble(double value, int digits);

}  // namespace mafc::convert
