// What a table batch counts while it writes: the data rows, the ones that
// failed and the first failure, for the one closing message on stderr.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/ExitStatus.h"

namespace MafcCli {

struct RowTally {
  std::size_t rows = 0;
  std::size_t failed = 0;
  std::string firstFailure;

  // One data row written; `error` is empty when it converted.
  void Count(std::size_t line, const std::string& error) {
    ++rows;
    if (!error.empty() && failed++ == 0) {
      firstFailure = "line " + std::to_string(line) + ": " + error;
    }
  }

  // The exit status, after telling `err` how many rows of `source` failed.
  int Finish(std::ostream& err, const std::string& source) const {
    if (failed == 0) return kExitOk;
    err << "mafc: " << failed << " of " << rows << " rows of " << source
        << " failed (see the error column); the first, " << firstFailure << '\n';
    return kExitSomeFailed;
  }
};

}  // namespace MafcCli
