// The one grammar of real numbers, for every number a user types or a table
// holds (d', Pc, an error rate, alpha, a level, a power):
//
//   blanks* [+|-] digits [. digits] [(e|E) [+|-] digits] blanks*
//   blanks* [+|-] (inf | infinity)  blanks*      (any case)
//
// with digits on at least one side of the point, "." as the decimal
// separator whatever the locale, and blanks meaning spaces only (a tab is a
// delimiter, a stray one a mistake to show).  Nothing else: no hexadecimal,
// no "nan", no exponent without digits, no digits of other scripts.  It is
// std::from_chars's decimal form, so the value is the nearest one of `Real`
// to the decimal text.  ParseReal is its double; a caller that must
// tell a decimal just below 1 from 1 itself reads it again as a long double
// (the WebAssembly build has no long double reader and never does).  Part of
// the input grammar (input/: numbers, counts, K, missing values), below the
// statistics and the table reader, which both read with it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include <mafc/errors/Echo.h>
#include <mafc/errors/Error.h>

namespace mafc::input {

// Whether a decimal text that from_chars found out of range is so close to
// 0 that it underflows, rather than so large that it overflows: the power of
// ten of its first significant digit, with its exponent, is negative.
inline bool UnderflowsToZero(std::string_view text) {
  std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  long long integerDigits = 0, leadingFractionZeros = 0;
  bool point = false, significant = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (!point && (significant || c != '0')) ++integerDigits;
      if (point && !significant && c == '0') ++leadingFractionZeros;
      significant = significant || c != '0';
    } else {
      break;
    }
  }
  const long long lead = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Saturated: an exponent of any length decides the same way.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000LL);
    if (negative) exponent = -exponent;
  }
  return lead + exponent < 0;
}

// The number, or an Error of kind BadInput naming `what` and the text
// (reason "empty", "not_a_number", "decimal_comma", "out_of_range" or
// "underflow", fields what and text): empty, not a number ("use '.'" when a
// decimal comma would have made one), beyond `Real`'s range, or so close to 0
// that it would be read as 0.
template <class Real>
Real ParseRealAs(std::string_view text, std::string_view what) {
  // Only blanks are trimmed: a tab makes the text invalid and stays visible
  // in the sentence.
  const auto first = text.find_first_not_of(' ');
  const std::string_view shown =
      first == std::string_view::npos ? std::string_view()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
  // The sentences are built only when one is needed: a batch reads every
  // cell through here.
  const auto refuse = [&](std::string_view why, ErrorReason reason) {
    return Error(ErrorKind::BadInput,
                 "The " + std::string(what) + " '" + Echo(shown) + "' " + std::string(why), reason,
                 {{"what", std::string(what)}, {"text", Echo(shown)}});
  };
  if (shown.empty()) {
    throw Error(ErrorKind::BadInput, "The " + std::string(what) + " is empty.", "empty",
                {{"what", std::string(what)}});
  }
  const char* begin = shown.data();
  const char* end = shown.data() + shown.size();
  // from_chars takes no '+'; one is skipped, but not before a second sign.
  if (*begin == '+' && begin + 1 != end && begin[1] != '-') ++begin;
  Real value = 0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    if (UnderflowsToZero(std::string_view(begin, end - begin))) {
      throw refuse("is closer to 0 than the smallest positive double (about 4.9e-324).",
                   "underflow");
    }
    throw refuse("is outside the range of double numbers.", "out_of_range");
  }
  if (result.ec != std::errc() || result.ptr != end || std::isnan(value)) {
    // "0,05" is most likely a decimal comma: say so.
    std::string withPoints(shown);
    std::replace(withPoints.begin(), withPoints.end(), ',', '.');
    Real ignored = 0;
    const auto again =
        std::from_chars(withPoints.data(), withPoints.data() + withPoints.size(), ignored);
    const bool commaForPoint = withPoints != shown && again.ec == std::errc() &&
                               again.ptr == withPoints.data() + withPoints.size();
    if (commaForPoint) throw refuse("is not a number; use '.' as the decimal separator.", "decimal_comma");
    throw refuse("is not a number.", "not_a_number");
  }
  return value;
}

inline double ParseReal(std::string_view text, std::string_view what) {
  return ParseRealAs<double>(text, what);
}

}  // namespace mafc::input
