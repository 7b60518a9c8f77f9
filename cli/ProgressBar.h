// A one-line progress bar for long batches and tables.  It stays invisible for
// the first second, so that quick runs (nearly all of them) print nothing on
// stderr, and it erases itself when the work is done.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

namespace MafcCli {

class ProgressBar {
 public:
  // `enabled` is false unless stderr is a terminal: a bar in a log file or a
  // pipe is noise.
  // `unit` names what is counted ("rows", "cells").
  ProgressBar(std::ostream& err, std::size_t total, const char* unit, bool enabled);

  void Update(std::size_t done);
  void Finish();

 private:
  std::ostream& err_;
  std::size_t total_;
  const char* unit_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace MafcCli
