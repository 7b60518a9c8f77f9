// Runs the built mafc in a child process, as a script would, and captures what
// it wrote and how it exited.
#pragma once

#include <string>
#include <vector>

struct MafcRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status; -1 if the process did not exit normally
  int signal = 0;   // the signal that ended it, if one did
};

// `input` becomes the child's standard input.
MafcRun RunMafc(const std::vector<std::string>& args, const std::string& input = "");

// Where the child's standard streams go when not to files of the test.
struct MafcStreams {
  std::string stdinPath = {};   // instead of `input` (a directory, say)
  std::string stdoutPath = {};  // say /dev/full; `out` then stays empty
  bool closeStdout = false;
  bool stdoutReaderGone = false;  // a pipe whose reading end is closed
};
MafcRun RunMafcWith(const std::vector<std::string>& args, const std::string& input,
                    const MafcStreams& streams);

// "mafc arg arg ...", to name a parameterised case.
std::string CommandText(const std::vector<std::string>& args);

// A file in the test's temporary directory holding `content`; returns its path.
std::string WriteTempFile(const std::string& name, const std::string& content);
