#include "convert/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mafc::convert {

namespace {

// The significant digits of the shortest decimal that reads back as `value`
// (finite, not zero): the digits of its shortest scientific form.
int ShortestDigits(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  int digits = 0;
  for (const char* c = buffer; c != result.ptr && *c != 'e'; ++c) digits += *c >= '0' && *c <= '9';
  return digits;
}

}  // namespace

std::string FormatDouble(double value, int digits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  // Correctly rounded to that many digits, the shortest form's digits again.
  digits = digits == kShortestDigits ? ShortestDigits(value) : std::clamp(digits, 1, 17);
  // d.ddd…e±X, correctly rounded (ties to even) from the binary value.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, digits - 1);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  std::string mantissa;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // As 0.d1 d2 … × 10^point, the window's layout rule.
  const int point = std::atoi(text.c_str() + e + 1) + 1;
  const int n = static_cast<int>(mantissa.size());
  std::string out = value < 0 ? "-" : "";
  if (point > digits || point < -3) {
    out += mantissa[0];
    if (n > 1) out += "." + mantissa.substr(1);
    out += "E" + std::to_string(point - 1);
  } else if (point >= 1) {
    if (n <= point) {
      out += mantissa + std::string(static_cast<std::size_t>(point - n), '0');
    } else {
      out += mantissa.substr(0, static_cast<std::size_t>(point)) + "." +
             mantissa.substr(static_cast<std::size_t>(point));
    }
  } else {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + mantissa;
  }
  return out;
}

}  // namespace mafc::convert
