#include "parallel/Parallel.h"

#include "precise/Stop.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>

namespace mafc::parallel {

unsigned DefaultJobs() {
  // The cores this process may run on (taskset, a container's cpuset), not
  // all the machine has: threads beyond them only take turns.  Read once.
  static const unsigned jobs = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
      return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
  }();
  return jobs;
}

unsigned ThreadsFor(std::size_t count, unsigned jobs, std::size_t block) {
  const std::size_t blocks = (count + std::max<std::size_t>(block, 1) - 1) / std::max<std::size_t>(block, 1);
  const std::size_t wanted = jobs == 0 ? DefaultJobs() : jobs;
  return static_cast<unsigned>(std::clamp<std::size_t>(std::min(wanted, blocks), 1, wanted));
}

std::vector<std::thread> StartThreads(std::size_t count, const std::function<void()>& work) {
  std::vector<std::thread> threads;
  threads.reserve(count);
  try {
    while (threads.size() < count) threads.emplace_back(work);
  } catch (const std::system_error&) {
  }
  return threads;
}

namespace {

// How long the calling thread works alone before judging whether threads
// would pay, and the least work each further thread must get.
constexpr std::chrono::microseconds kProbe{100};
constexpr std::chrono::duration<double> kWorkPerThread{1e-3};
constexpr std::chrono::milliseconds kShortBlock{5};

}  // namespace

ForResult ParallelFor(std::size_t count, const BlockBody& body, const ForOptions& options) {
  ForResult result;
  if (count == 0) return result;
  using Clock = std::chrono::steady_clock;
  const std::size_t block = std::max<std::size_t>(options.block, 1);
  // Never more than the cores: threads beyond them only take turns.
  const unsigned threads = std::min(ThreadsFor(count, options.jobs, block), DefaultJobs());

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  // The lowest failing index found so far; blocks starting after it are not
  // worth computing, those before it must be.
  std::atomic<std::size_t> lowestFailure{count};
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t workersLeft = 0;
  std::exception_ptr failure;
  auto lastPoll = Clock::now();

  // On the calling thread only; true when the poll cancelled the run.
  auto polled = [&](bool force) {
    if (!options.poll) return false;
    const auto now = Clock::now();
    if (!force && now - lastPoll < options.pollInterval) return false;
    lastPoll = now;
    if (!options.poll(done.load())) return false;
    result.cancelled = true;
    stopped = true;
    return true;
  };

  // Blocks start at one item and double while one takes less than
  // kShortBlock, up to options.block: items of a second each (match-to-sample
  // at K = 400) are then handed out one at a time, so that a Ctrl-C is seen
  // after the item under way rather than after 256 of them, and the threads
  // share the work; cheap items reach full blocks within a few steps.
  std::atomic<std::size_t> size{1};
  // One block; false when there is none left to do (or the run stopped).
  auto step = [&](bool caller) {
    if (stopped.load(std::memory_order_relaxed)) return false;
    std::size_t taken = size.load(std::memory_order_relaxed);
    const std::size_t begin = next.fetch_add(taken);
    if (begin >= count || begin > lowestFailure.load()) return false;
    const std::size_t end = std::min(count, begin + taken);
    const auto started = Clock::now();
    try {
      // A long item asks to stop from inside (precise/Stop.h): on the calling
      // thread through the poll, elsewhere from the run's flag.
      const precise::ScopedStopHook hook(caller ? precise::StopHook([&] { return polled(false); })
                                                : precise::StopHook([&] { return stopped.load(); }));
      if (const auto failed = body(begin, end)) {
        std::size_t lowest = lowestFailure.load();
        while (*failed < lowest && !lowestFailure.compare_exchange_weak(lowest, *failed)) {
        }
      }
    } catch (const precise::Stopped&) {
      stopped = true;  // cancelled (the caller's poll said so) or told by the flag
      return false;
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      stopped = true;
      return false;
    }
    if (taken < block && Clock::now() - started < kShortBlock) {
      size.compare_exchange_strong(taken, std::min(block, 2 * taken), std::memory_order_relaxed);
    }
    done.fetch_add(end - begin);
    return !(caller && polled(false));
  };
  auto work = [&](bool caller) {
    while (step(caller)) {
    }
  };

  // The calling thread alone first, for kProbe: a run that ends within it,
  // or whose remaining blocks would give each further thread less than
  // kWorkPerThread, starts none (starting and joining one costs tens of
  // microseconds, more than a small array's whole work).
  std::size_t extra = 0;
  if (threads > 1) {
    const auto start = Clock::now();
    std::size_t probed = 0;
    while (Clock::now() - start < kProbe && !stopped.load() && next.load() < count &&
           next.load() <= lowestFailure.load()) {
      step(true);
      ++probed;
    }
    const std::size_t begun = std::min(next.load(), count);
    if (probed > 0 && begun < count && !stopped.load()) {
      const double perItem =
          std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(begun);
      const std::size_t current = size.load();
      const std::size_t blocksLeft = (count - begun + current - 1) / current;
      const double workLeft = perItem * static_cast<double>(count - begun);
      const auto worth = static_cast<std::size_t>(workLeft / kWorkPerThread.count());
      extra = std::min<std::size_t>({threads - 1u, blocksLeft - 1, worth});
    }
  }
  {
    std::lock_guard lock(mutex);
    workersLeft = extra;
  }
  auto pool = StartThreads(extra, [&] {
    work(false);
    std::lock_guard lock(mutex);
    if (--workersLeft == 0) finished.notify_all();
  });
  {
    std::lock_guard lock(mutex);
    workersLeft -= extra - pool.size();
  }
  work(true);
  // The last blocks may still be running elsewhere: keep polling.
  for (;;) {
    {
      std::unique_lock lock(mutex);
      if (finished.wait_for(lock, options.pollInterval, [&] { return workersLeft == 0; })) break;
    }
    if (!result.cancelled) polled(true);
  }
  for (auto& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
  if (lowestFailure.load() < count) result.failedAt = lowestFailure.load();
  return result;
}

}  // namespace mafc::parallel
