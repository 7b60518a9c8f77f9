// Exit statuses of mafc, and the error for a command line that cannot be
// carried out as given (exit status 2).
#pragma once

#include <stdexcept>

namespace MafcCli {

enum ExitStatus : int {
  kExitOk = 0,          // every conversion succeeded
  kExitSomeFailed = 1,  // at least one value or row failed; the rest is done
  kExitUsage = 2,       // nothing was converted: the request itself is wrong
  kExitOutput = 3,      // the output could not be written (a full disk, a closed stdout)
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace MafcCli
