// Real entry: StrToFloat.
//
// The text is checked against the entry rule here; the value is then found
// by the C library's correctly rounding conversion, fed with a canonical
// "digits e exponent" string that holds no decimal point, so neither the
// process locale nor the user's separator can change how it is read.
#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Errors.h"
#include "text/HeldFpEnvironment.h"
#include "text/UNumText.h"

namespace UNumText {

namespace {

[[noreturn]] void RejectFloat(const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent is read while it stays below this; "1e4932" is read whole,
// while "1e5000" stops at 500 and leaves a digit that fails the text.
constexpr int kExponentReadLimit = 500;

// Decimal exponents of the leading digit beyond which the outcome is known
// without converting: 10^4933 exceeds the largest Extended (about
// 1.19e4932), and anything below 10^-4951 lies under half of the smallest
// denormal (about 3.65e-4951) and rounds to zero.
constexpr std::int64_t kLeadExponentMax = 4932;
constexpr std::int64_t kLeadExponentMin = -4952;

// Every Extended and every midpoint between two neighbours has fewer than
// 12000 significant decimal digits, so digits beyond this count only matter
// as "something nonzero follows", which one extra "1" records.
constexpr std::int64_t kKeptDigits = 20000;

// The parts of an accepted text.
struct EntryParts {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  int exponent = 0;
};

EntryParts ParseEntry(const std::string& text, char separator) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) RejectFloat(text);
  }
  const std::string_view all(text);
  const std::size_t end = all.size();
  EntryParts parts;
  std::size_t pos = 0;
  while (pos < end && all[pos] == ' ') ++pos;
  if (pos < end && (all[pos] == '+' || all[pos] == '-')) {
    parts.negative = all[pos] == '-';
    ++pos;
  }
  std::size_t start = pos;
  while (pos < end && IsDigit(all[pos])) ++pos;
  parts.integerDigits = all.substr(start, pos - start);

  bool sawSeparator = false;
  if (pos < end && all[pos] == separator) {
    sawSeparator = true;
    ++pos;
    start = pos;
    while (pos < end && IsDigit(all[pos])) ++pos;
    parts.fractionDigits = all.substr(start, pos - start);
  }
  // A lone separator is a number (zero); a sign or nothing at all is not.
  if (parts.integerDigits.empty() && !sawSeparator) RejectFloat(text);

  if (pos < end && (all[pos] == 'E' || all[pos] == 'e')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < end && (all[pos] == '+' || all[pos] == '-')) {
      negativeExponent = all[pos] == '-';
      ++pos;
    }
    // No digits after the letter means exponent 0.
    int exponent = 0;
    while (pos < end && IsDigit(all[pos]) && exponent < kExponentReadLimit) {
      exponent = exponent * 10 + (all[pos] - '0');
      ++pos;
    }
    parts.exponent = negativeExponent ? -exponent : exponent;
  }
  while (pos < end && all[pos] == ' ') ++pos;
  if (pos != end) RejectFloat(text);
  return parts;
}

// The digits of the integer part and the fraction, read as one decimal
// integer M.
class Mantissa {
 public:
  Mantissa(std::string_view integerDigits, std::string_view fractionDigits)
      : integer_(integerDigits), fraction_(fractionDigits) {}
  std::int64_t size() const {
    return static_cast<std::int64_t>(integer_.size() + fraction_.size());
  }
  char operator[](std::int64_t i) const {
    const auto n = static_cast<std::int64_t>(integer_.size());
    return i < n ? integer_[i] : fraction_[i - n];
  }

 private:
  std::string_view integer_;
  std::string_view fraction_;
};

// The C library conversion in the neutral "C" locale; the object is made
// once and kept for the life of the process.
long double ConvertCanonical(const std::string& canonical) {
  static const locale_t cLocale =
      newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const int savedErrno = errno;
  const long double value = cLocale != static_cast<locale_t>(0)
                                ? strtold_l(canonical.c_str(), nullptr, cLocale)
                                : strtold(canonical.c_str(), nullptr);
  errno = savedErrno;
  return value;
}

}  // namespace

Extended StrToFloat(const std::string& text, char decimalSeparator) {
  const EntryParts parts = ParseEntry(text, decimalSeparator);
  const Mantissa digits(parts.integerDigits, parts.fractionDigits);

  std::int64_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  if (first == digits.size()) return parts.negative ? -0.0L : 0.0L;
  std::int64_t last = digits.size() - 1;
  while (digits[last] == '0') --last;

  // The value is digits[first..last] * 10^scale.  Fraction digits can be
  // very many, hence 64-bit arithmetic throughout.
  const std::int64_t significant = last - first + 1;
  std::int64_t scale = parts.exponent -
                       static_cast<std::int64_t>(parts.fractionDigits.size()) +
                       (digits.size() - 1 - last);
  const std::int64_t leadExponent = scale + significant - 1;
  if (leadExponent > kLeadExponentMax) RejectFloat(text);
  if (leadExponent < kLeadExponentMin) return parts.negative ? -0.0L : 0.0L;

  std::string canonical;
  const std::int64_t kept =
      significant > kKeptDigits ? kKeptDigits : significant;
  canonical.reserve(static_cast<std::size_t>(kept) + 16);
  if (parts.negative) canonical.push_back('-');
  for (std::int64_t i = first; i < first + kept; ++i)
    canonical.push_back(digits[i]);
  if (kept < significant) {
    // The dropped digits end in a nonzero one (trailing zeros were cut).
    canonical.push_back('1');
    scale += significant - kept - 1;
  }
  canonical.push_back('e');
  canonical += std::to_string(scale);

  Extended value;
  bool overflow;
  {
    detail::HeldFpEnvironment held;
    value = ConvertCanonical(canonical);
    // Rounding beyond the largest Extended gives an infinity: the text is
    // too large.  Underflow to zero or a denormal is accepted.
    overflow = std::isinf(value);
  }
  if (overflow) RejectFloat(text);
  return value;
}

Extended StrToFloat(const std::string& text) {
  return StrToFloat(text, DecimalSeparator());
}

}  // namespace UNumText
