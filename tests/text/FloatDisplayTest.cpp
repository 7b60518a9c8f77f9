// General display (FloatToStrF with ffGeneral, FloatToStr).
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/text/TextTestSupport.h"
#include "text/UNumText.h"

namespace {

using text_test::BitsOf;
using text_test::MakeExtended;
using UNumText::ffGeneral;
using UNumText::FloatToStr;
using UNumText::FloatToStrF;

// One table row. The precision is not part of it, because a whole table is checked at one
// precision. Literals need the L suffix: without it 0.1 would first be rounded to double and a
// different Extended would be tested.
struct DisplayCase {
  Extended value;  // a decimal literal is the Extended nearest to it
  std::string text;
};

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
// The sign of a NaN is not displayed, so the tables expect "NAN" for kNaN and -kNaN alike, whereas
// -kInfinity keeps its minus.
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// Walks the half-open range [begin, end), so tables of different lengths share one loop. Each row
// is formatted with digits 3 and again with 0. EXPECT_EQ lets the remaining rows run after a
// mismatch.
void ExpectDisplays(const DisplayCase* begin, const DisplayCase* end,
                    int precision) {
  for (const DisplayCase* c = begin; c != end; ++c) {
    // Failures are reported at lines inside this helper, so the trace is what identifies the row.
    // Bits are used because 0 and -0 would look the same as numbers.
    SCOPED_TRACE("value bits " + BitsOf(c->value) + ", precision " +
                 std::to_string(precision));
    EXPECT_EQ(FloatToStrF(c->value, ffGeneral, precision, 3, '.'), c->text);
    // The digits count has no effect in the general format.
    EXPECT_EQ(FloatToStrF(c->value, ffGeneral, precision, 0, '.'), c->text);
  }
}

TEST(FloatDisplay, PrecisionFiveAsInTheResultLines) {
  const DisplayCase cases[] = {
      {0.76024993890652L, "0.76025"},
      {0.5L, "0.5"},
      {1.0L, "1"},
      {12345.0L, "12345"},
      {99999.4L, "99999"},
      {99999.5L, "1E5"},
      {123456.7L, "1.2346E5"},
      {0.0001L, "0.0001"},
      {0.000099999L, "9.9999E-5"},
      {0.0000999996L, "0.0001"},
      {0.00000123456L, "1.2346E-6"},
      {1.5e-300L, "1.5E-300"},
      {1.03125L, "1.0313"},
      {-1.03125L, "-1.0313"},
      {0.123455L, "0.12346"},
      {0.999995L, "1"},
      {-1.99999L, "-2"},
      {-0.5L, "-0.5"},
      {0.0L, "0"},
      {-0.0L, "0"},
      {LDBL_TRUE_MIN, "0"},
      {-LDBL_MIN / 2, "0"},
      {LDBL_MIN, "3.3621E-4932"},
      {LDBL_MAX, "1.1897E4932"},
      {-LDBL_MAX, "-1.1897E4932"},
      {1e100L, "1E100"},
      {-2.5e-10L, "-2.5E-10"},
      {0.00012345L, "0.00012345"},
      {0.000123456L, "0.00012346"},
      {9999.96L, "10000"},
      {100000.0L, "1E5"},
      {120000.0L, "1.2E5"},
      {kInfinity, "INF"},
      {-kInfinity, "-INF"},
      {kNaN, "NAN"},
      {-kNaN, "NAN"},
  };
  ExpectDisplays(std::begin(cases), std::end(cases), 5);
}

// 0x1p-13 is exactly 0.0001220703125, ten significant digits ending in 5, so at nine digits the
// tie goes up to 0.000122070313. 999999999.5 carries into a tenth integer digit and switches to
// 1E9.
TEST(FloatDisplay, PrecisionNineAsInTheBisectionProgress) {
  const DisplayCase cases[] = {
      {-1.2345678901L, "-1.23456789"},
      {1.875L, "1.875"},
      {5.000000005L, "5.00000001"},
      {0x1p-13L, "0.000122070313"},
      {0.00000123456L, "1.23456E-6"},
      {1234567890.0L, "1.23456789E9"},
      {123456789.0L, "123456789"},
      {999999999.5L, "1E9"},
      {-0.0L, "0"},
  };
  ExpectDisplays(std::begin(cases), std::end(cases), 9);
}

// 999999999999999 has fifteen integer digits and stays fixed; 1e15 has sixteen and takes an
// exponent.
TEST(FloatDisplay, PrecisionFifteenAsFloatToStr) {
  const DisplayCase cases[] = {
      {1.0L, "1"},
      {1.5L, "1.5"},
      {9.0L, "9"},
      {9.5L, "9.5"},
      {100.0L, "100"},
      {0.1L, "0.1"},
      {1.0L / 3.0L, "0.333333333333333"},
      {2.0L / 3.0L, "0.666666666666667"},
      {999999999999999.0L, "999999999999999"},
      {1e15L, "1E15"},
      {123456789012345678.0L, "1.23456789012346E17"},
      {1e-10L, "1E-10"},
      {12000000000.0L, "12000000000"},
      {-3.25e-4L, "-0.000325"},
      {kInfinity, "INF"},
      {-kInfinity, "-INF"},
      {kNaN, "NAN"},
  };
  ExpectDisplays(std::begin(cases), std::end(cases), 15);
  // FloatToStr takes neither precision nor separator, so the same table checks that it agrees with
  // precision 15. These rows need the process separator to be '.', which is why tests that change
  // it must restore it.
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE("value bits " + BitsOf(c.value));
    EXPECT_EQ(FloatToStr(c.value), c.text);
  }
}

// Precisions below 2 act as 2 and those above 18 act as 18. So 95 at precision 1 keeps both
// digits, while 995 at 2 is a tie that rounds up to 1000, too long for two digits, and shows as
// 1E3.
TEST(FloatDisplay, PrecisionIsClampedToTwoThroughEighteen) {
  // The precision varies by row here, so ExpectDisplays, which takes one for the whole table, does
  // not fit.
  struct ClampCase {
    Extended value;
    int precision;
    std::string text;
  };
  const ClampCase cases[] = {
      {1.0L / 3.0L, 1, "0.33"},
      {1.0L / 3.0L, 0, "0.33"},
      {1.0L / 3.0L, -7, "0.33"},
      {1.0L / 3.0L, 2, "0.33"},
      {2.0L / 3.0L, 18, "0.666666666666666667"},
      {2.0L / 3.0L, 19, "0.666666666666666667"},
      {2.0L / 3.0L, 1000, "0.666666666666666667"},
      {123456789012345678.0L, 18, "123456789012345678"},
      {999999999999999999.0L, 18, "999999999999999999"},
      {1e18L, 18, "1E18"},
      {LDBL_MAX, 18, "1.18973149535723177E4932"},
      {-LDBL_MIN, 18, "-3.36210314311209351E-4932"},
      {95.0L, 1, "95"},
      {995.0L, 2, "1E3"},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE("precision " + std::to_string(c.precision));
    EXPECT_EQ(FloatToStrF(c.value, ffGeneral, c.precision, 3, '.'), c.text);
  }
}

TEST(FloatDisplay, CommaSeparator) {
  const DisplayCase cases[] = {
      {0.5L, "0,5"},
      {-1.03125L, "-1,0313"},
      {0.00012345L, "0,00012345"},
      {123456.7L, "1,2346E5"},
      {1.5e-300L, "1,5E-300"},
      {12345.0L, "12345"},
      {1e5L, "1E5"},
  };
  // ExpectDisplays passes '.' explicitly, so the comma rows need their own loop.
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToStrF(c.value, ffGeneral, 5, 3, ','), c.text);
  }
  // Must be constructed before the separator is changed, since it saves the current one. Its
  // destructor restores it however the test ends.
  const text_test::SeparatorRestorer restorer;
  UNumText::SetDecimalSeparator(',');
  EXPECT_EQ(FloatToStr(2.0L / 3.0L), "0,666666666666667");
  EXPECT_EQ(FloatToStrF(0.5L, ffGeneral, 5, 3), "0,5");
  // The explicit separator wins over the process one.
  EXPECT_EQ(FloatToStrF(0.5L, ffGeneral, 5, 3, '.'), "0.5");
}

// Encodings that no arithmetic produces still show something sensible.
TEST(FloatDisplay, EveryBitPatternShowsSomething) {
  // The Extended format stores the leading 1 of the significand explicitly in bit 63. With a
  // nonzero exponent field, a pattern lacking that bit is expected to show as "NAN"; with a zero
  // field the result is "0" whether or not it is set.
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  const DisplayCase cases[] = {
      {MakeExtended(false, 0x7FFF, kIntegerBit | 1), "NAN"},  // signalling
      {MakeExtended(true, 0x7FFF, kIntegerBit | 1), "NAN"},
      {MakeExtended(false, 0x7FFF, 0), "NAN"},     // pseudo-infinity
      {MakeExtended(true, 0x7FFF, 12345), "NAN"},  // pseudo-NaN
      {MakeExtended(false, 16383, 0), "NAN"},      // pseudo-zero
      {MakeExtended(true, 16383, 0x4000000000000000), "NAN"},  // unnormal
      {MakeExtended(false, 0, kIntegerBit), "0"},       // pseudo-denormal
      {MakeExtended(true, 0, ~std::uint64_t{0}), "0"},  // pseudo-denormal
      {MakeExtended(false, 0, 1), "0"},                 // smallest denormal
      {MakeExtended(false, 1, kIntegerBit), "3.3621E-4932"},
  };
  ExpectDisplays(std::begin(cases), std::end(cases), 5);
}

}  // namespace
