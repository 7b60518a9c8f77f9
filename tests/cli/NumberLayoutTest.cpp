// One layout for every number every command prints: the exponent letter E
// without padding (7.7086E-9), and --digits as significant digits from 1 to
// 17 on every command that takes it.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

TEST(NumberLayout, EveryCommandWritesTheSameExponentAndDigits) {
  struct Case {
    std::vector<std::string> args;
    std::string row;  // the output's last line
  };
  const Case cases[] = {
      {{"pc", "-k", "2", "--error-rate", "8"}, "7.7086E-9"},
      {{"pc", "-k", "2", "--digits", "1", "1"}, "0.8"},
      {{"table", "-k", "2", "--pc", "0.6", "--csv", "--digits", "1"}, "0.6,0.4"},
      {{"estimate", "-k", "4", "--format", "csv", "--digits", "5", "73/100"},
       "4,73,100,0.73,1.6045,0.16907,1.2582,1.9575,1.0349E-23,"},
      {{"estimate", "-k", "4", "--format", "csv", "--digits", "1", "73/100"},
       "4,73,100,0.7,2,0.2,1,2,1E-23,"},
      {{"power", "-k", "2", "--dprime", "1", "--trials", "20", "--alpha", "1e-10", "--format", "csv", "--digits", "5"},
       "2,1,20,1E-10,0.76025,21,0"},
      {{"power", "-k", "2", "--dprime", "1", "--trials", "20", "--format", "csv", "--digits", "1"},
       "2,1,20,0.05,0.8,15,0.7"},
      {{"rates", "--task", "yes-no", "--hits", "0.8", "--false-alarms", "0.2", "--format", "csv", "--digits", "17"},
       "yes-no,0.8,0.2,1.6832424671458286,-5.5511151231257827E-17,"},
      {{"compare", "-k", "2", "--format", "csv", "--digits", "5", "90/100", "10/100"},
       "all,100,200,0.5,0,0.12533,-0.25426,0.25426,0,0,0.14268,0.52817,147.23,1,7.0048E-34,128,"
       "1.1224E-29,112.41,2.9053E-26,0,0.17094,"},
      {{"compare", "-k", "2", "--format", "csv", "--digits", "1", "90/100", "10/100"},
       "all,100,200,0.5,0,0.1,-0.3,0.3,0,0,0.1,0.5,1E2,1,7E-34,1E2,1E-29,1E2,3E-26,0,0.2,"},
  };
  const std::regex lowerExponent("[0-9]e[-+]?[0-9]");
  for (const Case& c : cases) {
    const MafcRun run = RunMafc(c.args);
    SCOPED_TRACE(CommandText(c.args));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string body = run.out.substr(0, run.out.size() - 1);
    EXPECT_EQ(body.substr(body.rfind('\n') + 1), c.row);
    EXPECT_FALSE(std::regex_search(run.out, lowerExponent)) << run.out;
  }
}

TEST(NumberLayout, DigitsOutsideOneToSeventeenAreRefusedEverywhere) {
  for (const char* command : {"pc", "dprime", "table", "estimate", "power", "rates", "compare"}) {
    for (const char* digits : {"0", "19"}) {
      const MafcRun run = RunMafc({command, "--digits", digits});
      EXPECT_EQ(run.status, 2) << command << " --digits " << digits;
      EXPECT_NE(run.err.find("--digits"), std::string::npos) << command << ": " << run.err;
    }
  }
}

}  // namespace
