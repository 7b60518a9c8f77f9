// Integer entry (StrToInt): accepted forms, values and rejections.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/Errors.h"
#include "tests/text/TextTestSupport.h"
#include "text/UNumText.h"

namespace {

using UNumText::StrToInt;

struct IntCase {
  std::string text;
  // Hexadecimal texts give a 32-bit pattern, read as signed: $FFFFFFFF is -1.
  std::int32_t value;
};

// Leading blanks are skipped, and leading zeros do not count towards the size limit in either
// base. Decimal texts must fit the signed range, whereas hexadecimal ones may use all 32 bits.
TEST(IntEntry, AcceptedTextsGiveTheirValue) {
  // The expected values must themselves fit std::int32_t. 0xABCDEF01 is 2882400001, so 4294967296
  // is subtracted to give -1412567295.
  const IntCase cases[] = {
      {"12", 12},
      {" 12", 12},
      {"   12", 12},
      {"+12", 12},
      {"-12", -12},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {"$1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"x1F", 31},
      {"X1f", 31},
      {" $1F", 31},
      {"  0x1f", 31},
      {"$A", 10},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"$7fffffff", 2147483647},
      {"$0000000001", 1},
      {"0x00000000000000ABCDEF01", 0xABCDEF01 - 4294967296LL},
      {"$0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"+2147483647", 2147483647},
      {"000000000000000000002147483647", 2147483647},
      {"-000000000000000000002147483648", -2147483647 - 1},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

// Trailing blanks are rejected although leading ones are accepted, and a sign cannot precede a
// hexadecimal prefix. Overflow must be detected, not truncated: 4294967296 is 2^32, whose low 32
// bits are 0.
TEST(IntEntry, RejectedTextsRaiseConvertErrorNamingTheWholeText) {
  const std::string cases[] = {
      "",
      " ",
      "   ",
      "12 ",
      " 12 ",
      "- 12",
      "+ 12",
      "+",
      "-",
      "$",
      "x",
      "X",
      "0x",
      "0X",
      "-$10",
      "+0x10",
      "-0x10",
      "+$10",
      "$ 1F",
      "$1F ",
      "0x-1",
      "00x1F",
      "$100000000",
      "$123456789",
      "0xFG",
      "2147483648",
      "-2147483649",
      "4294967296",
      "99999999999999999999999",
      "18446744073709551617",   // 2^64 + 1: must not wrap to 1
      "-18446744073709551616",  // -2^64: must not wrap to 0
      "$10000000000000001",
      "1.0",
      "1e3",
      "2.5",
      "1,5",
      "\t5",
      "5\t",
      "--5",
      "+-5",
      "1 2",
      std::string("12\0", 3),
      "1\x80",
      "\xEF\xBC\x91",  // a full-width 1 in UTF-8
      "\x82\x50",      // a full-width 1 in Shift-JIS
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("text: [" + text + "]");
    try {
      const std::int32_t value = StrToInt(text);
      // Reached only when StrToInt returns; the value it gave helps to explain the wrong
      // acceptance.
      ADD_FAILURE() << "accepted as " << value;
    } catch (const EConvertError& e) {
      // The message must quote the text as entered, blanks included, not a trimmed copy.
      EXPECT_EQ(std::string(e.what()),
                text_test::IntegerMessage(text));
    }
  }
}

// Neither separator may make a fraction acceptable, even the one currently in force.
TEST(IntEntry, IgnoresTheDecimalSeparator) {
  const text_test::SeparatorRestorer restorer;
  UNumText::SetDecimalSeparator(',');
  EXPECT_THROW(StrToInt("1,5"), EConvertError);
  EXPECT_THROW(StrToInt("1.5"), EConvertError);
}

}  // namespace
