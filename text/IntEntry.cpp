// Integer entry: StrToInt.
#include <cstdint>
#include <string>

#include "model/Errors.h"
#include "text/UNumText.h"

namespace UNumText {

namespace {

[[noreturn]] void RejectInteger(const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid integer value");
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Hexadecimal digits from `pos` to the end: a 32-bit pattern, so at most
// eight digits once leading zeros are dropped.
std::int32_t ReadHexadecimal(const std::string& text, std::size_t pos) {
  if (pos == text.size()) RejectInteger(text);
  std::uint32_t pattern = 0;
  int significant = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) RejectInteger(text);
    if (significant > 0 || digit != 0) ++significant;
    if (significant > 8) RejectInteger(text);
    pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
  }
  // Eight "F" digits are -1: the pattern is read as two's complement.
  return static_cast<std::int32_t>(pattern);
}

// Decimal digits from `pos` to the end, negated after a "-"; a value outside
// the 32-bit range is rejected, never wrapped.
std::int32_t ReadDecimal(const std::string& text, std::size_t pos,
                         bool negative) {
  if (pos == text.size()) RejectInteger(text);
  constexpr std::uint64_t kBeyondRange = std::uint64_t{1} << 32;
  std::uint64_t magnitude = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') RejectInteger(text);
    // Any number of digits may come; saturate so that the range test below
    // still sees "too large".
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > kBeyondRange) magnitude = kBeyondRange;
  }
  const std::uint64_t limit =
      negative ? std::uint64_t{2147483648u} : std::uint64_t{2147483647u};
  if (magnitude > limit) RejectInteger(text);
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::int32_t StrToInt(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) RejectInteger(text);
  }
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos == text.size()) RejectInteger(text);

  const char first = text[pos];
  if (first == '$' || first == 'x' || first == 'X') {
    return ReadHexadecimal(text, pos + 1);
  }
  if (first == '0' && pos + 1 < text.size() &&
      (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    return ReadHexadecimal(text, pos + 2);
  }
  bool negative = false;
  if (first == '-' || first == '+') {
    negative = first == '-';
    ++pos;
  }
  return ReadDecimal(text, pos, negative);
}

}  // namespace UNumText
