// Helpers shared by the number entry and display tests.
#pragma once

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/Extended.h"
#include "text/UNumText.h"

namespace text_test {

// An Extended from its raw fields, for patterns that no arithmetic yields.
inline Extended MakeExtended(bool negative, unsigned exponentField,
                             std::uint64_t significand) {
  unsigned char bytes[16] = {};
  std::memcpy(bytes, &significand, 8);
  const std::uint16_t signAndExponent = static_cast<std::uint16_t>(
      (negative ? 0x8000u : 0u) | (exponentField & 0x7FFFu));
  std::memcpy(bytes + 8, &signAndExponent, 2);
  Extended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The 80 meaningful bits as text: equal values of different sign (0 and -0)
// differ, and a mismatch prints readably.
inline std::string BitsOf(Extended value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (int i = 9; i >= 0; --i) {
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 15]);
    if (i == 8) out.push_back(':');
  }
  return out;
}

// The message an EConvertError for `text` carries.  what() is a C string, so
// a text holding a NUL byte appears only up to that byte.
inline std::string IntegerMessage(const std::string& text) {
  return std::string(("'" + text + "' is not a valid integer value").c_str());
}
inline std::string FloatMessage(const std::string& text) {
  return std::string(
      ("'" + text + "' is not a valid floating point value").c_str());
}

// Puts the process decimal separator back when a test ends.
class SeparatorRestorer {
 public:
  SeparatorRestorer() : saved_(UNumText::DecimalSeparator()) {}
  ~SeparatorRestorer() { UNumText::SetDecimalSeparator(saved_); }

 private:
  char saved_;
};

// Puts the floating-point environment back when a test ends.
class FpEnvironmentRestorer {
 public:
  FpEnvironmentRestorer() { std::fegetenv(&saved_); }
  ~FpEnvironmentRestorer() { std::fesetenv(&saved_); }

 private:
  std::fenv_t saved_;
};

}  // namespace text_test
