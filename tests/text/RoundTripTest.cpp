// Property: a displayed value, read back, is the value rounded to the shown
// number of digits.
//
// The reference rounding is worked out here from 60 significant digits of
// the value (the C library's exact conversion): nearest at 18 digits, then
// half away from zero at P digits.  Values whose 18-digit rounding is a tie,
// or too close to one to tell from 60 digits, are left to the P = 18 bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "model/Errors.h"
#include "tests/text/TextTestSupport.h"
#include "text/UNumText.h"

namespace {

using text_test::BitsOf;
using text_test::MakeExtended;

// |value| = d.ddd... * 10^exponent, the digits exact to the 60th.
struct SixtyDigits {
  std::string digits;
  int exponent;
};

// The test process never changes its locale, so the C library writes and
// reads "." here.
SixtyDigits DigitsOf(Extended value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.59Le", std::fabs(value));
  SixtyDigits result;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  }
  result.exponent = std::atoi(p + 1);
  return result;
}

// Adds one unit at the last digit; a carry out of the first digit gives
// "1" followed by zeros and one more in the exponent.
void RoundUp(std::string& digits, int& exponent) {
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i >= 0) {
    ++digits[i];
  } else {
    digits[0] = '1';
    ++exponent;
  }
}

// The value rounded to P digits as a decimal text, or nothing when the
// 18-digit rounding cannot be told from 60 digits.
std::optional<std::string> RoundedText(Extended value, int precision) {
  const SixtyDigits exact = DigitsOf(value);
  const std::string tail = exact.digits.substr(18);
  if (tail == "5" + std::string(tail.size() - 1, '0') ||
      tail == "4" + std::string(tail.size() - 1, '9')) {
    return std::nullopt;
  }
  std::string digits = exact.digits.substr(0, 18);
  int exponent = exact.exponent;
  if (tail[0] >= '5') RoundUp(digits, exponent);
  const bool roundUp = precision < 18 && digits[precision] >= '5';
  digits.resize(precision);
  if (roundUp) RoundUp(digits, exponent);
  return std::string(std::signbit(value) ? "-" : "") + digits[0] + "." +
         digits.substr(1) + "e" + std::to_string(exponent);
}

// The sample values: random bit patterns over the whole range and over
// moderate magnitudes (where fixed notation is used), patterns next to the
// ends of the range, and short decimals whose digits invite ties and carries.
class SampleValues {
 public:
  explicit SampleValues(std::uint64_t seed) : random_(seed) {}

  Extended Next(int kind) {
    const bool negative = (random_() & 1) != 0;
    const std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
    switch (kind) {
      case 0:
        return MakeExtended(negative, Uniform(1, 0x7FFE), significand);
      case 1:
        return MakeExtended(negative, Uniform(16383 - 70, 16383 + 70),
                            significand);
      case 2: {
        const unsigned field =
            (random_() & 1) != 0 ? Uniform(0x7FFC, 0x7FFE) : Uniform(1, 3);
        // Many ones at the top make carries and overflow on rounding likely.
        const std::uint64_t ones = ~std::uint64_t{0} << Uniform(0, 63);
        return MakeExtended(negative, field, significand | ones);
      }
      default: {
        static const char kDigits[] = "0459";
        std::string text = negative ? "-" : "";
        text.push_back(kDigits[Uniform(1, 3)]);
        text.push_back('.');
        for (unsigned n = Uniform(0, 20); n > 0; --n) {
          text.push_back(kDigits[Uniform(0, 3)]);
        }
        text += "e" + std::to_string(static_cast<int>(Uniform(0, 50)) - 25);
        return std::strtold(text.c_str(), nullptr);
      }
    }
  }

  int Precision() { return static_cast<int>(Uniform(2, 18)); }

 private:
  unsigned Uniform(unsigned low, unsigned high) {
    return std::uniform_int_distribution<unsigned>(low, high)(random_);
  }
  std::mt19937_64 random_;
};

TEST(DisplayRoundTrip, ReadingBackGivesTheValueRoundedToPDigits) {
  SampleValues samples(20240917);
  int failures = 0;
  for (int i = 0; i < 80000 && failures < 20; ++i) {
    const Extended value = samples.Next(i % 4);
    const int precision = samples.Precision();
    const std::string text =
        UNumText::FloatToStrF(value, UNumText::ffGeneral, precision, 3, '.');
    std::ostringstream context;
    context << "value bits " << BitsOf(value) << ", precision " << precision
            << ", text " << text;

    if (text.size() > 26) {
      ADD_FAILURE() << context.str() << ": longer than 26 characters";
      ++failures;
    }
    std::optional<Extended> readBack;
    try {
      readBack = UNumText::StrToFloat(text, '.');
    } catch (const EConvertError&) {
    }

    if (const std::optional<std::string> rounded =
            RoundedText(value, precision)) {
      const Extended expected = std::strtold(rounded->c_str(), nullptr);
      if (std::isinf(expected)) {
        // Rounded up beyond the largest Extended: shown, but not enterable.
        if (readBack) {
          ADD_FAILURE() << context.str() << ": expected an overflow";
          ++failures;
        }
      } else if (!readBack || BitsOf(*readBack) != BitsOf(expected)) {
        ADD_FAILURE() << context.str() << ": expected the value of "
                      << *rounded;
        ++failures;
      }
    }

    if (precision == 18 && readBack) {
      // Within one unit of the 18th significant digit of the value.
      const Extended unit = std::strtold(
          ("1e" + std::to_string(DigitsOf(value).exponent - 17)).c_str(),
          nullptr);
      if (!(std::fabs(*readBack - value) <= unit)) {
        ADD_FAILURE() << context.str() << ": off by more than one unit";
        ++failures;
      }
    }
  }
}

}  // namespace
