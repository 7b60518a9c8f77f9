// Runs a vectorised call over the elements of its result, with the GIL
// released, on several threads for large arrays.
//
// Elements are independent (the libraries keep no shared mutable state), so
// the result cannot depend on how many threads computed it.  Errors are
// deterministic too: when elements fail, the one reported is the failing
// element with the lowest index, whichever thread met it first.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "errors/Error.h"

namespace mafc_python {

// How an element's failure reaches Python: a library error keeps its kind
// (mafc::ErrorKind); anything else is Internal (none is expected).
enum class FailureKind {
  Library,   // a mafc::Error: ValueError, or RuntimeError for no convergence
  Internal,  // RuntimeError
};

struct Failure {
  std::size_t index;  // flat index of the element in the result
  FailureKind kind;
  std::string message;
  mafc::ErrorKind errorKind = mafc::ErrorKind::BadInput;  // for Library
};

// Computes elements [begin, end) of the result and returns nothing when all
// were computed, or the failure at the lowest index among them (computing
// nothing after it).
using RangeBody =
    std::function<std::optional<Failure>(std::size_t begin, std::size_t end)>;

// Calls `body` over [0, count) in blocks, on the shared parallel helper
// (parallel/Parallel.h).  `threads` = 0 means one per core; small counts stay
// on the calling thread.  Must be called with the GIL held:
// it releases it while the work runs, takes it back briefly every 0.1 s to let
// Python handle a Ctrl-C (which cancels the call: the KeyboardInterrupt
// propagates), and holds it again on return.  Returns the failure at the
// lowest index, if any.
std::optional<Failure> RunParallel(std::size_t count, unsigned threads,
                                   const RangeBody& body);

// Runs one long computation with the GIL released, stopping it from inside
// (precise/Stop.h) when a Ctrl-C reaches Python's main thread: the
// KeyboardInterrupt then propagates.  Must be called with the GIL held.
void RunInterruptible(const std::function<void()>& work);

}  // namespace mafc_python
