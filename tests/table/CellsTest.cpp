// The one grammar of K and count cells: every text each accepts or refuses,
// with the sentence a user sees.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "table/Cells.h"

namespace {

using namespace mafc::table;

struct Refused {
  const char* name;
  std::function<void()> call;
  std::string sentence;
};

TEST(Cells, RefusedTextsGetTheirSentence) {
  const Refused cases[] = {
      {"count not whole", [] { ReadCounts("73.5/100"); },
       "The number of correct answers '73.5' is not a whole number."},
      {"count negative", [] { ReadCounts("73/-100"); },
       "The number of trials '-100' is negative; a count is a whole number of at least 0."},
      {"counts without slash", [] { ReadCounts("73"); },
       "Counts '73' are not of the form correct/trials, such as 73/100."},
      {"correct above trials", [] { ReadCounts(" 101 / 100 "); },
       "101 correct answers out of 100 trials: the number correct cannot exceed the number of "
       "trials."},
      {"count empty", [] { ReadCounts("/100"); }, "The number of correct answers is missing."},
      {"count huge", [] { ReadCount("99999999999999999999", "the number of trials"); },
       "The number of trials '99999999999999999999' is above 2^53 = 9007199254740992, the "
       "largest count handled."},
      {"count hexadecimal", [] { ReadCount("0x10", "the number of trials"); },
       "The number of trials '0x10' is not a whole number."},
      {"count with NUL", [] { ReadCount(std::string("7\0x", 3), "the number of trials"); },
       "The number of trials '7\\0x' is not a whole number."},
      {"count with escape", [] { ReadCount("\x1b]0;PWNED\a", "the number of trials"); },
       "The number of trials '\\x1b]0;PWNED\\x07' is not a whole number."},
      {"count long", [] { ReadCount(std::string(100000, '9'), "the number of trials"); },
       "The number of trials '" + std::string(30, '9') +
           "... (100000 characters)' is above 2^53 = 9007199254740992, the largest count "
           "handled."},
      {"K dollar hex", [] { ReadK("$A"); },
       "K value '$A' is not an integer; the number of alternatives K must be a whole number "
       "of at least 2."},
      {"K exponent", [] { ReadK("4e0"); },
       "K value '4e0' is not an integer; the number of alternatives K must be a whole number "
       "of at least 2."},
      {"K tab", [] { ReadK("4\t"); },
       "K value '4\\t' is not an integer; the number of alternatives K must be a whole number "
       "of at least 2."},
      {"K fullwidth digit", [] { ReadK("\xef\xbc\x94"); },
       "K value '\xef\xbc\x94' is not an integer; the number of alternatives K must be a whole "
       "number of at least 2."},
      {"K empty", [] { ReadK("  "); }, "The K value is empty."},
      {"K one", [] { ReadK("1"); },
       "K = 1 is below 2; the number of alternatives K must be at least 2."},
      {"K minus zero", [] { ReadK("-0"); },
       "K = 0 is below 2; the number of alternatives K must be at least 2."},
      {"K too large", [] { ReadK("2147483648"); },
       "K value '2147483648' is too large; K must be at most 2147483647."},
      {"K list empty", [] { ReadKList(" "); },
       "The list of K is empty; give one or more, such as 2,4,8."},
      {"K list item", [] { ReadKList("2,,4"); }, "The K value is empty."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const mafc::Error& e) {
      EXPECT_EQ(e.Message(), c.sentence);
    }
  }
}

TEST(Cells, AcceptedTexts) {
  EXPECT_EQ(ReadK(" 4 "), 4);
  EXPECT_EQ(ReadK("+4"), 4);
  EXPECT_EQ(ReadK("2147483647"), 2147483647);
  EXPECT_EQ(ReadCount("-0", "the number of correct answers"), 0);
  EXPECT_EQ(ReadCount("+7", "the number of correct answers"), 7);
  EXPECT_EQ(ReadCount("9007199254740992", "the number of trials"), std::int64_t{1} << 53);
  const Counts counts = ReadCounts(" 73 / 100 ");
  EXPECT_EQ(counts.correct, 73);
  EXPECT_EQ(counts.trials, 100);
  EXPECT_EQ(ReadKList("2, 4,2"), (std::vector<std::int32_t>{2, 4, 2}));
}

}  // namespace
