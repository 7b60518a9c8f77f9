// Table rows from value lists and ranges: exact decimal steps, each value the
// Extended its decimal text reads as.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Conversion.h"
#include "cli/DecimalRange.h"
#include "cli/ExitStatus.h"
#include "text/UNumText.h"

namespace {

using MafcCli::ExpandValueList;

std::vector<std::string> Texts(const std::string& list) {
  std::vector<std::string> texts;
  for (const auto& v : ExpandValueList(list, "--x", MafcCli::ReadDPrime)) {
    const Extended typed = UNumText::StrToFloat(v.text, '.');
    EXPECT_EQ(std::memcmp(&typed, &v.value, 10), 0) << v.text;
    texts.push_back(v.text);
  }
  return texts;
}

struct ListCase {
  const char* list;
  std::vector<std::string> texts;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.list; }

class ExpandsTo : public testing::TestWithParam<ListCase> {};

TEST_P(ExpandsTo, TheseDecimals) { EXPECT_EQ(Texts(GetParam().list), GetParam().texts); }

INSTANTIATE_TEST_SUITE_P(
    Lists, ExpandsTo,
    testing::Values(
        ListCase{"0:1:0.3", {"0", "0.3", "0.6", "0.9"}},  // stop not reached
        ListCase{"-1:1:0.5", {"-1", "-0.5", "0", "0.5", "1"}},
        ListCase{"0.97:0.99:0.01", {"0.97", "0.98", "0.99"}},  // stop included
        ListCase{"1e-3:3e-3:1e-3", {"0.001", "0.002", "0.003"}},
        ListCase{"2:2:1", {"2"}},
        ListCase{"0.6, 0.7,0.75:0.85:0.05", {"0.6", "0.7", "0.75", "0.8", "0.85"}},
        ListCase{"1e3000", {"1e3000"}},
        ListCase{"0.1:0.30000000000000001:0.1", {"0.1", "0.2", "0.3"}}));

TEST(ExpandValueList, FiftyRowsFromHalfToNinetyNineHundredths) {
  const std::vector<std::string> texts = Texts("0.5:0.99:0.01");
  ASSERT_EQ(texts.size(), 50u);
  EXPECT_EQ(texts[23], "0.73");
  EXPECT_EQ(texts.back(), "0.99");
}

class Rejects : public testing::TestWithParam<const char*> {};

TEST_P(Rejects, WithAUsageErrorNamingTheOption) {
  try {
    ExpandValueList(GetParam(), "--pc", MafcCli::ReadPc);
    ADD_FAILURE() << "accepted " << GetParam();
  } catch (const mafc::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("--pc: ", 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, Rejects,
                         testing::Values("0.9:0.1:0.1",    // stops below its start
                                         "0.1:0.9:0",      // step zero
                                         "0.1:0.9:-0.1",   // negative step
                                         "0.1:0.9",        // no step
                                         "0.1:0.5:0.1:1",  // too many parts
                                         "a:0.9:0.1",      // not a number
                                         "0:1:0.1",        // Pc 0 is no Pc
                                         "0.5,1.5",        // nor is 1.5
                                         "0.5,",           // an empty item
                                         "0.1:0.9:0.0000000000000000000001",  // too many values
                                         "0.1234567890123456789:0.2:0.1"));   // 19 digits

}  // namespace
