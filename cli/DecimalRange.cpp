#include "cli/DecimalRange.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "cli/Conversion.h"
#include "table/InputText.h"
#include "cli/ExitStatus.h"

namespace MafcCli {
namespace {

using Int = __int128;

// Ranges are kept within these bounds so that every value's decimal text is
// one the entry rule reads as the Extended nearest to it (at most 19 digits,
// a power of ten within ±27).
constexpr int kMaxDigits = 18;
constexpr int kMaxExponent = 27;

// coefficient × 10^exponent, exactly.
struct Decimal {
  Int coefficient = 0;
  int exponent = 0;
};

int DigitCount(Int n) {
  if (n < 0) n = -n;
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

Int PowerOfTen(int n) {
  Int p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Trailing zeros moved into the exponent: 1500e-3 becomes 15e-1.
Decimal Normalised(Decimal d) {
  if (d.coefficient == 0) return {0, 0};
  while (d.coefficient % 10 == 0) {
    d.coefficient /= 10;
    ++d.exponent;
  }
  return d;
}

std::optional<Decimal> ParseDecimal(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  const auto parts = SplitNumber(trimmed);
  // At most four exponent digits: a range reaches only a power of ten within
  // kMaxExponent, and a longer exponent would overflow its int.
  if (!parts || (parts->exponent && (parts->exponentDigits.empty() ||
                                     parts->exponentDigits.size() > 4))) {
    return std::nullopt;
  }
  const std::string integer(parts->integer);
  const std::string fraction(parts->fraction);
  if (integer.empty() && fraction.empty()) return std::nullopt;
  std::string digits = integer + fraction;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  int exponent = 0;
  for (char c : parts->exponentDigits) exponent = exponent * 10 + (c - '0');
  if (parts->exponentSign == '-') exponent = -exponent;
  exponent -= static_cast<int>(fraction.size());
  // Trailing zeros first, so that 0.50000000000000000000 is not too long.
  int shift = 0;
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++shift;
  }
  if (static_cast<int>(digits.size()) > kMaxDigits) return std::nullopt;
  Decimal d;
  for (char c : digits) d.coefficient = d.coefficient * 10 + (c - '0');
  if (parts->sign == '-') d.coefficient = -d.coefficient;
  d.exponent = digits.empty() ? 0 : exponent + shift;
  return d;
}

// The text the value is read from: plain decimal notation while its digit
// string stays within the entry rule's exact reading, scientific otherwise.
std::string DecimalText(Decimal d) {
  d = Normalised(d);
  const bool negative = d.coefficient < 0;
  std::string digits;
  for (Int n = negative ? -d.coefficient : d.coefficient; n > 0 || digits.empty(); n /= 10) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
  }
  std::string text = negative ? "-" : "";
  const int length = static_cast<int>(digits.size());
  if (d.exponent >= 0) {
    if (length + d.exponent > 19) return text + digits + "e" + std::to_string(d.exponent);
    return text + digits + std::string(d.exponent, '0');
  }
  const int point = length + d.exponent;
  if (point > 0) return text + digits.substr(0, point) + "." + digits.substr(point);
  if (length > 19) return text + digits + "e" + std::to_string(d.exponent);
  return text + "0." + std::string(-point, '0') + digits;
}

class ListExpander {
 public:
  ListExpander(const std::string& option,
               const std::function<Extended(const std::string&)>& read)
      : option_(option), read_(read) {}

  void AddItem(const std::string& item) {
    if (item.find(':') == std::string::npos) {
      Add(Trimmed(item));
    } else {
      AddRange(item);
    }
  }

  std::vector<ListedValue> Take() { return std::move(values_); }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    throw mafc::Error(mafc::ErrorKind::Usage, option_ + ": " + reason);
  }

  void Add(const std::string& text) {
    if (values_.size() >= kMaxListedValues) {
      Fail("more than " + std::to_string(kMaxListedValues) + " values.");
    }
    try {
      values_.push_back({text, read_(text)});
    } catch (const ConversionError& e) {
      Fail(e.Message());
    }
  }

  Decimal RangePart(const std::string& item, const std::string& part) const {
    const auto d = ParseDecimal(part);
    if (!d) {
      Fail("'" + Echo(Trimmed(part)) + "' in the range '" + Echo(item) +
           "' is not a decimal number of at most 18 significant digits.");
    }
    return Normalised(*d);
  }

  void AddRange(const std::string& item) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = item.find(':', start)) != std::string::npos; start = colon + 1) {
      parts.push_back(item.substr(start, colon - start));
    }
    parts.push_back(item.substr(start));
    if (parts.size() != 3) Fail("'" + Echo(item) + "' is not a range start:stop:step.");

    Decimal first = RangePart(item, parts[0]);
    Decimal last = RangePart(item, parts[1]);
    Decimal step = RangePart(item, parts[2]);
    // One common exponent makes every value an integer multiple of it.
    const int exponent = std::min({first.exponent, last.exponent, step.exponent});
    for (Decimal* d : {&first, &last, &step}) {
      const int shift = d->exponent - exponent;
      if (shift > kMaxDigits) Fail("the range '" + Echo(item) + "' needs too many digits.");
      d->coefficient *= PowerOfTen(shift);
      d->exponent = exponent;
    }
    if (step.coefficient <= 0) Fail("the step of the range '" + Echo(item) + "' is not positive.");
    if (last.coefficient < first.coefficient) {
      Fail("the range '" + Echo(item) + "' stops below its start.");
    }
    const Int count = (last.coefficient - first.coefficient) / step.coefficient + 1;
    if (count > static_cast<Int>(kMaxListedValues)) {
      Fail("more than " + std::to_string(kMaxListedValues) + " values.");
    }
    for (Int i = 0; i < count; ++i) {
      const Decimal value = Normalised({first.coefficient + i * step.coefficient, exponent});
      if (DigitCount(value.coefficient) > kMaxDigits ||
          std::abs(value.exponent) > kMaxExponent) {
        Fail("the range '" + Echo(item) + "' has values needing more than " +
             std::to_string(kMaxDigits) + " significant digits or a power of ten beyond " +
             std::to_string(kMaxExponent) + ".");
      }
      Add(DecimalText(value));
    }
  }

  const std::string& option_;
  const std::function<Extended(const std::string&)>& read_;
  std::vector<ListedValue> values_;
};

}  // namespace

std::vector<ListedValue> ExpandValueList(
    const std::string& list, const std::string& option,
    const std::function<Extended(const std::string&)>& read) {
  ListExpander expander(option, read);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    expander.AddItem(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return expander.Take();
}

}  // namespace MafcCli
