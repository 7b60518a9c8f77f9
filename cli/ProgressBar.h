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
  // pipe is noise.  `unit` names what is counted ("rows", "cells").
  // `total` is the count at the end, or 0 when it is not known in advance
  // (a batch read as it streams).
  ProgressBar(std::ostream& err, std::size_t total, const char* unit, bool enabled);

  // `done` of the total.
  void Update(std::size_t done);
  // `done` so far, of an unknown total; `fraction` is the part of the work
  // known to be done (say, of the input file read), or negative when even
  // that is unknown.
  void Update(std::size_t done, double fraction);
  // Erases the bar, so that a message line can be written; the next Update
  // draws it again.
  void Clear();
  void Finish();

 private:
  void Draw(std::size_t done, double fraction);

  std::ostream& err_;
  std::size_t total_;
  const char* unit_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawn_;
};

}  // namespace MafcCli
