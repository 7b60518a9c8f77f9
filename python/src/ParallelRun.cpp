#include "ParallelRun.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace mafc_python {
namespace {

// Elements per block handed to a thread.  An element costs from a fraction
// of a microsecond (precise Pc) to some tens of microseconds (the window's
// search), so a block is short enough for a Ctrl-C to be seen promptly and
// long enough that handing blocks out costs nothing measurable.
constexpr std::size_t kBlock = 256;

// How often the calling thread lets Python look at its signals.
constexpr auto kSignalInterval = std::chrono::milliseconds(100);

bool IsPythonMainThread() {
  auto threading = py::module_::import("threading");
  return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

}  // namespace

unsigned DefaultThreads() {
  return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<Failure> RunParallel(std::size_t count, unsigned threads,
                                   const RangeBody& body) {
  if (count == 0) return std::nullopt;
  const std::size_t blocks = (count + kBlock - 1) / kBlock;
  const std::size_t wanted =
      std::min<std::size_t>(threads == 0 ? DefaultThreads() : threads, blocks);
  const bool checkSignals = IsPythonMainThread();

  std::atomic<std::size_t> next{0};
  // The lowest failing index found so far; blocks starting after it are not
  // worth computing, those before it must be (they may hold a lower one).
  std::atomic<std::size_t> lowestFailure{count};
  std::atomic<bool> stopped{false};
  bool interrupted = false;
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t workersLeft = 0;
  std::optional<Failure> failure;
  std::exception_ptr unexpected;
  auto lastCheck = std::chrono::steady_clock::now();

  // With the GIL released; true when Python's signal handler raised (the
  // exception is then pending and the work must stop).
  auto signalled = [&] {
    if (!checkSignals ||
        std::chrono::steady_clock::now() - lastCheck < kSignalInterval) {
      return false;
    }
    py::gil_scoped_acquire gil;
    lastCheck = std::chrono::steady_clock::now();
    return PyErr_CheckSignals() != 0;
  };

  auto work = [&](bool caller) {
    for (;;) {
      if (stopped.load(std::memory_order_relaxed)) return;
      const std::size_t begin = next.fetch_add(kBlock);
      if (begin >= count || begin > lowestFailure.load()) return;
      const std::size_t end = std::min(count, begin + kBlock);
      std::optional<Failure> f;
      try {
        f = body(begin, end);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!unexpected) unexpected = std::current_exception();
        stopped = true;
        return;
      }
      if (f) {
        std::lock_guard lock(mutex);
        if (!failure || f->index < failure->index) {
          lowestFailure = f->index;
          failure = std::move(f);
        }
      }
      if (caller && signalled()) {
        interrupted = true;
        stopped = true;
        return;
      }
    }
  };
  auto worker = [&] {
    work(false);
    std::lock_guard lock(mutex);
    if (--workersLeft == 0) finished.notify_all();
  };

  {
    py::gil_scoped_release release;
    std::vector<std::thread> pool;
    // A system that refuses more threads gets the work done on those it gave
    // and on the calling thread (the threads already running must not be
    // left behind by an exception either).
    try {
      while (pool.size() + 1 < wanted) {
        {
          std::lock_guard lock(mutex);
          ++workersLeft;
        }
        try {
          pool.emplace_back(worker);
        } catch (...) {
          std::lock_guard lock(mutex);
          --workersLeft;
          throw;
        }
      }
    } catch (...) {
    }
    work(true);
    // The last blocks may still be running elsewhere: keep answering Ctrl-C.
    for (;;) {
      {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, kSignalInterval,
                              [&] { return workersLeft == 0; })) {
          break;
        }
      }
      if (!interrupted && signalled()) {
        interrupted = true;
        stopped = true;
      }
    }
    for (auto& thread : pool) thread.join();
  }
  if (unexpected) std::rethrow_exception(unexpected);
  // The KeyboardInterrupt (or whatever the signal handler raised) is pending.
  if (interrupted) throw py::error_already_set();
  return failure;
}

}  // namespace mafc_python
