// The precise model's display: correctly rounded digits in the window's
// layout, and the values the window's display cannot show.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "cli/Conversion.h"
#include "text/UNumText.h"

namespace {

using MafcCli::FormatDouble;
using MafcCli::kShortestDigits;

struct Shown {
  double value;
  int digits;
  const char* text;
};

TEST(FormatDouble, RoundsCorrectlyInTheWindowsLayout) {
  const Shown cases[] = {
      {0.76024993890652326884, 5, "0.76025"},
      {0.76024993890652326884, 17, "0.76024993890652326"},
      {0.1, 17, "0.10000000000000001"},
      {-2.5, 5, "-2.5"},
      {12345.0, 5, "12345"},
      {123456.0, 5, "1.2346E5"},
      {99999.5, 5, "1E5"},
      {0.0001, 5, "0.0001"},
      {0.00009999, 3, "0.0001"},  // rounds up into the plain range
      {1.5e-5, 5, "1.5E-5"},
      {1e17, 17, "1E17"},
      {0.125, 2, "0.12"},  // an exact tie goes to even
      {-0.0, 5, "0"},
      // Subnormal: shown, where the window's display gives 0.
      {1e-310, 5, "1E-310"},
      {std::numeric_limits<double>::denorm_min(), 17, "4.9406564584124654E-324"},
      {std::numeric_limits<double>::infinity(), 5, "INF"},
      {-std::numeric_limits<double>::infinity(), 5, "-INF"},
      {std::nan(""), 5, "NAN"},
  };
  for (const Shown& c : cases) {
    EXPECT_EQ(FormatDouble(c.value, c.digits), c.text) << c.value << " to " << c.digits;
  }
}

// Away from ties, where the window rounds half away from zero and this
// display to even.
TEST(FormatDouble, LaysOutOrdinaryValuesAsTheWindowDoes) {
  for (const double v : {0.5, 0.76025, 1.0, 3.27, -0.00012, 0.00123, 42.0, 987654.321, 1e-7}) {
    for (const int digits : {2, 5, 10, 15}) {
      EXPECT_EQ(FormatDouble(v, digits),
                UNumText::FloatToStrF(static_cast<Extended>(v), UNumText::ffGeneral, digits, 0, '.'))
          << v << " to " << digits;
    }
  }
}

TEST(FormatDouble, ShortestDigitsAreTheFewestThatReadBack) {
  const Shown cases[] = {
      {0.76024993890652326884, kShortestDigits, "0.7602499389065233"},
      {0.1, kShortestDigits, "0.1"},
      {0.3, kShortestDigits, "0.3"},
      {0.1 + 0.2, kShortestDigits, "0.30000000000000004"},
      {123456.0, kShortestDigits, "123456"},
      {1e22, kShortestDigits, "1E22"},
      {1.5e-5, kShortestDigits, "1.5E-5"},
      {5e-324, kShortestDigits, "5E-324"},
      {-2.5, kShortestDigits, "-2.5"},
      {std::numeric_limits<double>::infinity(), kShortestDigits, "INF"},
      {std::nan(""), kShortestDigits, "NAN"},
  };
  for (const Shown& c : cases) EXPECT_EQ(FormatDouble(c.value, c.digits), c.text) << c.value;

  // Random bit patterns (every exponent, subnormals included): the text
  // reads back as the same double, and one digit fewer, correctly rounded,
  // does not.
  std::mt19937_64 bits(36);
  const auto read = [](const std::string& text) {
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t b = bits();
    double v = 0;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v) || v == 0) continue;
    const std::string text = FormatDouble(v, kShortestDigits);
    ASSERT_EQ(read(text), v) << text;
    int n = 1;
    while (n < 17 && FormatDouble(v, n) != text) ++n;
    ASSERT_EQ(FormatDouble(v, n), text);
    if (n > 1) {
      EXPECT_NE(read(FormatDouble(v, n - 1)), v) << text;
    }
  }
}

}  // namespace
