#include "cli/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/ProgressBar.h"

namespace MafcCli {

void ParallelFor(std::size_t count, unsigned jobs,
                 const std::function<void(std::size_t)>& body,
                 ProgressBar* progress) {
  if (count == 0) return;
  const std::size_t threads = std::clamp<std::size_t>(jobs, 1, count);

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t workersLeft = threads;
  std::exception_ptr failure;

  auto work = [&] {
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      if (i >= count) break;
      try {
        body(i);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        next = count;
      }
      done.fetch_add(1);
    }
    std::lock_guard lock(mutex);
    if (--workersLeft == 0) finished.notify_all();
  };

  // A system that refuses more threads gets the work done on those it gave;
  // one that refuses all gets it done here.
  std::vector<std::thread> pool;
  pool.reserve(threads);
  try {
    while (pool.size() < threads) pool.emplace_back(work);
  } catch (const std::system_error&) {
    std::lock_guard lock(mutex);
    workersLeft -= threads - pool.size();
  }
  if (pool.empty()) {
    workersLeft = 1;
    work();
  }
  // Wakes at the end at once, so short runs pay no polling delay; the bar is
  // drawn without holding the lock the workers need.
  for (;;) {
    {
      std::unique_lock lock(mutex);
      if (finished.wait_for(lock, std::chrono::milliseconds(100),
                            [&] { return workersLeft == 0; })) {
        break;
      }
    }
    if (progress) progress->Update(done.load());
  }
  for (auto& thread : pool) thread.join();
  if (progress) progress->Finish();
  if (failure) std::rethrow_exception(failure);
}

unsigned DefaultJobs() {
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace MafcCli
