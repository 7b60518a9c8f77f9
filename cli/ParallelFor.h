// Runs independent pieces of work on several threads.  The model keeps its
// state per thread, so each worker computes on its own; the body stores its
// result by index, so the output cannot depend on which thread finished first.
#pragma once

#include <cstddef>
#include <functional>

namespace MafcCli {

class ProgressBar;

// Calls body(i) for every i in [0, count) on min(jobs, count) threads and
// returns when all are done, updating `progress` (may be null) meanwhile.  An
// exception escaping the body stops the remaining work and is rethrown here.
void ParallelFor(std::size_t count, unsigned jobs,
                 const std::function<void(std::size_t)>& body,
                 ProgressBar* progress);

// The default for --jobs: the number of cores, at least 1.
unsigned DefaultJobs();

}  // namespace MafcCli
