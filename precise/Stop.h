// A cooperative stop for long computations on one thread: the engines ask
// PollStop() in their long loops (match-to-sample's integrals, the searches
// of the statistics), and a surface that can be interrupted installs, for
// the length of a call, a hook on the thread that runs it (Python's
// signal check, R's interrupt check, a parallel run's cancel flag).
//
// PollStop calls the hook at most every kStopInterval; when the hook returns
// true it throws Stopped, which is not a std::exception, so that no handler
// of library errors (catch (const std::exception&)) mistakes it for a failed
// value and carries on; a hook may also throw an exception of its own (R's
// interrupt), which passes through unchanged.  Without a hook PollStop costs
// a thread-local read.
#pragma once

#include <chrono>
#include <functional>

namespace mafc::precise {

struct Stopped {};

inline constexpr std::chrono::milliseconds kStopInterval{20};

using StopHook = std::function<bool()>;

// Installs `hook` on this thread until destroyed (the one before comes back).
class ScopedStopHook {
 public:
  explicit ScopedStopHook(StopHook hook);
  ~ScopedStopHook();
  ScopedStopHook(const ScopedStopHook&) = delete;
  ScopedStopHook& operator=(const ScopedStopHook&) = delete;

 private:
  StopHook hook_;
  const StopHook* previous_;
  std::chrono::steady_clock::time_point previousAsked_;
};

void PollStop();

}  // namespace mafc::precise
