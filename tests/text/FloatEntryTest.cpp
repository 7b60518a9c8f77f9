// Real entry (StrToFloat): the grammar, correct rounding, and the bounds of
// the Extended range.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "model/Errors.h"
#include "tests/text/TextTestSupport.h"
#include "text/UNumText.h"

namespace {

using text_test::BitsOf;
using UNumText::StrToFloat;

struct FloatCase {
  std::string text;
  Extended value;  // compared bit for bit, so -0 is not 0
};

// The compiler rounds long double literals correctly, so each literal is the
// Extended nearest to its decimal value.
TEST(FloatEntry, AcceptedTextsGiveTheNearestExtended) {
  const FloatCase cases[] = {
      {"0.75", 0.75L},
      {"  -0.25  ", -0.25L},
      {" 5", 5.0L},
      {"5 ", 5.0L},
      {"+.5", 0.5L},
      {"1.", 1.0L},
      {".", 0.0L},
      {"-.", -0.0L},
      {"-0", -0.0L},
      {"+0.000", 0.0L},
      {"-.5e1", -5.0L},
      {"1.5E+3", 1500.0L},
      {"1.5e-3", 1.5e-3L},
      {"1e", 1.0L},
      {"1e+", 1.0L},
      {"1E-", 1.0L},
      {"1e+ ", 1.0L},
      {".e5", 0.0L},
      {"00012", 12.0L},
      {"0.1", 0.1L},
      {"1e-0000000000000000027", 1e-27L},
      {"12345678901234567890123456789", 12345678901234567890123456789.0L},
      {"0.000000000000000000000000000000000000123456789",
       0.000000000000000000000000000000000000123456789L},
      {"1e0500", 1e500L},
      {"1e4932", 1e4932L},
      {"-1e4932", -1e4932L},
      {"4999e-499", 4.999e-496L},
      // The largest Extended, and a text just below the midpoint above it.
      {"1.18973149535723176502e4932", LDBL_MAX},
      {"1.18973149535723176505e4932", LDBL_MAX},
      // Underflow: denormals round to nearest, below half the smallest
      // denormal the result is a zero of the given sign.
      {"3.6451995318824746025e-4951", LDBL_TRUE_MIN},
      {"1.9e-4951", LDBL_TRUE_MIN},
      {"1.8e-4951", 0.0L},
      {"-1.8e-4951", -0.0L},
      {"1e-4999", 0.0L},
      {"-1e-4999", -0.0L},
      {"1e-4932", 1e-4932L},
      // Exact midpoints between neighbours round to the even significand;
      // the smallest excess rounds up.
      {"1.0000000000000000000542101086242752217003726400434970855712890625",
       1.0L},
      {"1.00000000000000000005421010862427522170037264004349708557128906250001",
       1.0L + 0x1p-63L},
      {"1.0000000000000000001626303258728256651011179201304912567138671875",
       1.0L + 0x1p-62L},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(BitsOf(StrToFloat(c.text, '.')), BitsOf(c.value));
  }
}

TEST(FloatEntry, RejectedTextsRaiseConvertErrorNamingTheWholeText) {
  const std::string cases[] = {
      "",
      "   ",
      "e5",
      "E5",
      "+",
      "-",
      "+e5",
      "1,5",
      " 1,5 ",
      "1 000",
      "- 5",
      "5 e3",
      "5e 3",
      "1.2.3",
      "..",
      "0x10",
      "$10",
      "2.5\t",
      "\t2.5",
      "1e4933",
      "1e5000",
      "1e-5000",
      "1e4999",
      "1e00000000000000000000004933",
      "1.18973149535723176506e4932",
      "0.1e4934",
      "1e+-5",
      "1e5x",
      "1x",
      "--1",
      "+-1",
      "inf",
      "nan",
      "INF",
      "1d5",
      std::string("1\0", 2),
      "0.5\xC2\xA0",    // a no-break space
      "\xEF\xBC\x91",   // a full-width 1 in UTF-8
      "\x82\x50",       // a full-width 1 in Shift-JIS
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("text: [" + text + "]");
    try {
      const Extended value = StrToFloat(text, '.');
      ADD_FAILURE() << "accepted as " << BitsOf(value);
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                text_test::FloatMessage(text));
    }
  }
}

TEST(FloatEntry, CommaSeparatorReplacesThePoint) {
  const FloatCase accepted[] = {
      {"0,5", 0.5L}, {" -1,25e2 ", -125.0L}, {",", 0.0L}, {"3,", 3.0L}};
  for (const FloatCase& c : accepted) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(BitsOf(StrToFloat(c.text, ',')), BitsOf(c.value));
  }
  for (const std::string text : {"0.5", "1,000,5", "."}) {
    SCOPED_TRACE("text: [" + text + "]");
    EXPECT_THROW(StrToFloat(text, ','), EConvertError);
  }
}

// Digit strings far longer than any Extended needs: the exponent scale and
// the rounding must still come out right.
TEST(FloatEntry, VeryLongDigitStrings) {
  const std::string zeros(25000, '0');
  EXPECT_EQ(BitsOf(StrToFloat("0." + std::string(4000, '0') + "1e4001", '.')),
            BitsOf(1.0L));
  EXPECT_EQ(BitsOf(StrToFloat("-105" + std::string(4997, '0') + "e-4998", '.')),
            BitsOf(-10.5L));
  EXPECT_EQ(BitsOf(StrToFloat("1." + zeros, '.')), BitsOf(1.0L));
  // A leading digit far below the range is zero; far above, an overflow.
  EXPECT_EQ(BitsOf(StrToFloat("-." + zeros + "1e4999", '.')), BitsOf(-0.0L));
  EXPECT_THROW(StrToFloat("1" + zeros, '.'), EConvertError);

  // A tie stays a tie however many zeros follow, and becomes an excess as
  // soon as a nonzero digit comes, however far out; a digit short of the tie
  // stays below it whatever follows.
  const std::string tie =
      "1.0000000000000000000542101086242752217003726400434970855712890625";
  const std::string belowTie =
      "1.0000000000000000000542101086242752217003726400434970855712890624";
  EXPECT_EQ(BitsOf(StrToFloat(tie + zeros, '.')), BitsOf(1.0L));
  EXPECT_EQ(BitsOf(StrToFloat(tie + zeros + "1", '.')),
            BitsOf(1.0L + 0x1p-63L));
  EXPECT_EQ(BitsOf(StrToFloat(tie + zeros + zeros + "3e0", '.')),
            BitsOf(1.0L + 0x1p-63L));
  EXPECT_EQ(BitsOf(StrToFloat(belowTie + std::string(30000, '9'), '.')),
            BitsOf(1.0L));
}

TEST(FloatEntry, UsesTheProcessSeparatorByDefault) {
  const text_test::SeparatorRestorer restorer;
  UNumText::SetDecimalSeparator(',');
  EXPECT_EQ(BitsOf(StrToFloat("0,5")), BitsOf(0.5L));
  EXPECT_THROW(StrToFloat("0.5"), EConvertError);
  // The explicit separator wins over the process one.
  EXPECT_EQ(BitsOf(StrToFloat("0.5", '.')), BitsOf(0.5L));
  UNumText::SetDecimalSeparator('.');
  EXPECT_EQ(BitsOf(StrToFloat("0.5")), BitsOf(0.5L));
  EXPECT_THROW(StrToFloat("0,5"), EConvertError);
}

}  // namespace
