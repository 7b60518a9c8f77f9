#include "RunMafc.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Temporary files rather than pipes: no reader has to keep up with the child,
// so a long output cannot deadlock the test.
std::string TempPath(const std::string& name) {
  static int counter = 0;
  std::ostringstream path;
  path << testing::TempDir() << "mafc_" << getpid() << "_" << ++counter << "_" << name;
  return path.str();
}

}  // namespace

std::string WriteTempFile(const std::string& name, const std::string& content) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string CommandText(const std::vector<std::string>& args) {
  std::string text = "mafc";
  for (const auto& a : args) text += " " + a;
  return text;
}

MafcRun RunMafc(const std::vector<std::string>& args, const std::string& input) {
  return RunMafcWith(args, input, {});
}

MafcRun RunMafcWith(const std::vector<std::string>& args, const std::string& input,
                    const MafcStreams& streams) {
  const std::string inPath =
      streams.stdinPath.empty() ? WriteTempFile("stdin", input) : streams.stdinPath;
  const std::string outPath = streams.stdoutPath.empty() ? TempPath("stdout") : streams.stdoutPath;
  const std::string errPath = TempPath("stderr");

  int pipeEnds[2] = {-1, -1};
  if (streams.stdoutReaderGone) {
    if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    close(pipeEnds[0]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
  if (streams.closeStdout) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else if (streams.stdoutReaderGone) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<char*> argv;
  std::string binary = MAFC_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + binary);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);

  MafcRun run;
  const bool ownOut = streams.stdoutPath.empty() && !streams.closeStdout && !streams.stdoutReaderGone;
  if (ownOut) run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  if (streams.stdinPath.empty()) unlink(inPath.c_str());
  if (ownOut) unlink(outPath.c_str());
  unlink(errPath.c_str());
  return run;
}
