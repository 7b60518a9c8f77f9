// Exit statuses of mafc.  An Error of kind Usage (a command line that cannot
// be carried out as given) exits with kExitUsage.
#pragma once

#include <string>

#include "errors/Error.h"

namespace MafcCli {

enum ExitStatus : int {
  kExitOk = 0,          // every conversion succeeded
  kExitSomeFailed = 1,  // at least one value or row failed; the rest is done
  kExitUsage = 2,       // nothing was converted: the request itself is wrong
  kExitOutput = 3,      // the output could not be written (a full disk, a closed stdout)
};

}  // namespace MafcCli
