#include "ParallelRun.h"

#include <pybind11/pybind11.h>

#include <mutex>

#include "parallel/Parallel.h"
#include "precise/Stop.h"

namespace py = pybind11;

namespace mafc_python {
namespace {

// Elements per block handed to a thread.  An element costs from a fraction
// of a microsecond (precise Pc) to some tens of microseconds (the window's
// search), so a block is short enough for a Ctrl-C to be seen promptly and
// long enough that handing blocks out costs nothing measurable.
constexpr std::size_t kBlock = 256;

bool IsPythonMainThread() {
  auto threading = py::module_::import("threading");
  return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

}  // namespace

void RunInterruptible(const std::function<void()>& work) {
  const bool main = IsPythonMainThread();
  bool stopped = false;
  {
    py::gil_scoped_release release;
    const mafc::precise::ScopedStopHook hook([main] {
      if (!main) return false;
      py::gil_scoped_acquire gil;
      return PyErr_CheckSignals() != 0;
    });
    try {
      work();
    } catch (const mafc::precise::Stopped&) {
      stopped = true;
    }
  }
  // The KeyboardInterrupt (or whatever the signal handler raised) is pending.
  if (stopped) throw py::error_already_set();
}

std::optional<Failure> RunParallel(std::size_t count, unsigned threads,
                                   const RangeBody& body) {
  if (count == 0) return std::nullopt;
  std::mutex mutex;
  std::optional<Failure> failure;  // the lowest-index one
  mafc::parallel::ForOptions options;
  options.jobs = threads;
  options.block = kBlock;
  // Python runs signal handlers on its main thread only: from there, a
  // Ctrl-C (the handler raising) cancels the call.
  if (IsPythonMainThread()) {
    options.poll = [](std::size_t) {
      py::gil_scoped_acquire gil;
      return PyErr_CheckSignals() != 0;
    };
  }
  mafc::parallel::ForResult result;
  {
    py::gil_scoped_release release;
    result = mafc::parallel::ParallelFor(
        count,
        [&](std::size_t begin, std::size_t end) -> std::optional<std::size_t> {
          std::optional<Failure> f = body(begin, end);
          if (!f) return std::nullopt;
          std::lock_guard lock(mutex);
          const std::size_t index = f->index;
          if (!failure || index < failure->index) failure = std::move(f);
          return index;
        },
        options);
  }
  // The KeyboardInterrupt (or whatever the signal handler raised) is pending.
  if (result.cancelled) throw py::error_already_set();
  return failure;
}

}  // namespace mafc_python
