// Batches stream through the built mafc: a row is answered while the input
// is still open, as when values are typed or piped from a slow producer.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/RowWriter.h"

extern char** environ;

namespace {

// mafc with both ends of its standard streams held by the test.
class PipedMafc {
 public:
  explicit PipedMafc(std::vector<std::string> args) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::string binary = MAFC_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("spawn");
    }
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }

  ~PipedMafc() {
    if (toChild_ >= 0) close(toChild_);
    close(fromChild_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  void Write(const std::string& text) {
    ASSERT_EQ(write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  void CloseInput() {
    close(toChild_);
    toChild_ = -1;
  }

  // The next line of output.  The wait is bounded only so that a mafc that
  // holds its output back fails the test instead of hanging it.
  std::string ReadLine() {
    std::string line;
    for (;;) {
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, 60000) != 1) return line + "<no output>";
      char c = 0;
      if (read(fromChild_, &c, 1) != 1) return line + "<end>";
      if (c == '\n') return line;
      line += c;
    }
  }

 private:
  pid_t pid_ = 0;
  int toChild_ = -1;
  int fromChild_ = -1;
};

TEST(Streaming, AListLineIsAnsweredBeforeTheNextIsTyped) {
  PipedMafc mafc({"pc", "-k", "2"});
  mafc.Write("1\n");
  EXPECT_EQ(mafc.ReadLine(), "0.76025");
  mafc.Write("0\n");
  EXPECT_EQ(mafc.ReadLine(), "0.5");
  mafc.CloseInput();
  EXPECT_EQ(mafc.ReadLine(), "<end>");
}

TEST(Streaming, ATableRowIsAnsweredWhileTheInputStaysOpen) {
  PipedMafc mafc({"dprime", "--model", "window", "--jobs", "2"});
  mafc.Write("k,pc\n2,0.76\n");
  EXPECT_EQ(mafc.ReadLine(), "k,pc,dprime,error");
  EXPECT_EQ(mafc.ReadLine(), "2,0.76,0.99886,");
  mafc.Write("4,0.9\n");
  EXPECT_EQ(mafc.ReadLine(), "4,0.9,2.4516,");
  mafc.CloseInput();
  EXPECT_EQ(mafc.ReadLine(), "<end>");
}

// A list of counts streams too: CSV at once, aligned text as soon as the
// block of rows that sets its widths is in, then row by row, while the
// producer is still running.
TEST(Streaming, AnEstimateListIsAnsweredWhileTheInputStaysOpen) {
  std::string block;
  for (std::size_t i = 0; i < MafcCli::kAlignedBlock; ++i) block += "7/10\n";
  struct Case {
    std::vector<std::string> args;
    std::string first;
    std::string header, row;
    std::string more, moreRow;
  };
  const Case cases[] = {
      {{"estimate", "-k", "2", "--format", "csv", "--digits", "5"}, "7/10\n",
       "k,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,error",
       "2,7,10,0.7,0.74161,0.58943,-0.5543,2.1221,0.17188,", "1/2\n",
       "2,1,2,0.5,0,1.2533,-3.1664,3.1664,0.75,"},
      {{"estimate", "-k", "2"}, block,
       "k  correct  trials   pc   dprime       se  ci_lower  ci_upper  p_chance",
       "2        7      10  0.7  0.74161  0.58943   -0.5543    2.1221   0.17188", "1/2\n",
       "2        1       2  0.5        0   1.2533   -3.1664    3.1664      0.75"},
  };
  for (const Case& c : cases) {
    PipedMafc mafc(c.args);
    mafc.Write(c.first);
    EXPECT_EQ(mafc.ReadLine(), c.header);
    EXPECT_EQ(mafc.ReadLine(), c.row);
    for (std::size_t i = 1; i < c.first.size() / 5; ++i) EXPECT_EQ(mafc.ReadLine(), c.row);
    mafc.Write(c.more);
    EXPECT_EQ(mafc.ReadLine(), c.moreRow);
    mafc.CloseInput();
    EXPECT_EQ(mafc.ReadLine(), "<end>");
  }
}

}  // namespace
