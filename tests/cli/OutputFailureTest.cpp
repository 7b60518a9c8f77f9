// Output that cannot be written: a full disk or a closed stdout is an error
// with its own status, never a silent success; a reader that went away ends
// the run quietly.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

struct Command {
  std::vector<std::string> args;
  std::string input;
};

void PrintTo(const Command& c, std::ostream* os) { *os << CommandText(c.args); }

std::string ManyRows() {
  std::string csv = "k,dprime\n";
  for (int i = 0; i < 2000; ++i) csv += "2," + std::to_string(i % 50 / 10.0) + "\n";
  return csv;
}

const Command kCommands[] = {
    {{"pc", "-k", "2", "1", "2", "3"}, ""},
    {{"table", "-k", "2,4", "--pc", "0.5:0.9:0.1"}, ""},
    {{"table", "-k", "2", "--dprime", "0:1:0.5", "--csv"}, ""},
    {{"pc", "--jobs", "2"}, ManyRows()},
    {{"dprime", "-k", "2"}, "0.6\n0.7\n"},
    {{"--help"}, ""},
    {{"dprime", "--help"}, ""},
    {{"--version"}, ""},
};

class FullDisk : public testing::TestWithParam<Command> {};

TEST_P(FullDisk, ExitsThreeWithOneSentence) {
  const MafcRun run = RunMafcWith(GetParam().args, GetParam().input, {.stdoutPath = "/dev/full"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "mafc: cannot write the output: No space left on device.\n");
}

INSTANTIATE_TEST_SUITE_P(Commands, FullDisk, testing::ValuesIn(kCommands));

TEST(ClosedStdout, ExitsThreeWithTheReason) {
  const MafcRun run = RunMafcWith({"pc", "-k", "2", "1"}, "", {.closeStdout = true});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "mafc: cannot write the output: Bad file descriptor.\n");
}

TEST(ReaderGone, EndsQuietly) {
  const MafcRun run = RunMafcWith({"pc"}, ManyRows(), {.stdoutReaderGone = true});
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.signal == SIGPIPE || run.status == 3)
      << "status " << run.status << ", signal " << run.signal;
}

}  // namespace
