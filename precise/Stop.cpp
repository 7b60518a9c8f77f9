#include "precise/Stop.h"

#include <utility>

namespace mafc::precise {
namespace {

using Clock = std::chrono::steady_clock;

struct ThreadStop {
  const StopHook* hook = nullptr;
  Clock::time_point asked{};
};

thread_local ThreadStop current;

}  // namespace

ScopedStopHook::ScopedStopHook(StopHook hook)
    : hook_(std::move(hook)), previous_(current.hook), previousAsked_(current.asked) {
  current.hook = &hook_;
  current.asked = Clock::now();
}

ScopedStopHook::~ScopedStopHook() {
  current.hook = previous_;
  current.asked = previousAsked_;
}

void PollStop() {
  if (!current.hook) return;
  const auto now = Clock::now();
  if (now - current.asked < kStopInterval) return;
  current.asked = now;
  if ((*current.hook)()) throw Stopped{};
}

}  // namespace mafc::precise
