// Runs the built mafc in a child process, as a script would, and captures what
// it wrote and how it exited.
#pragma once

#include <string>
#include <vector>

struct MafcRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status; -1 if the process did not exit normally
};

// `input` becomes the child's standard input.
MafcRun RunMafc(const std::vector<std::string>& args, const std::string& input = "");

// "mafc arg arg ...", to name a parameterised case.
std::string CommandText(const std::vector<std::string>& args);

// A file in the test's temporary directory holding `content`; returns its path.
std::string WriteTempFile(const std::string& name, const std::string& content);
