#include "tasks/DoubleTask.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "precise/Checks.h"
#include "tasks/SymmetricTask.h"
#include "tasks/TaskList.h"

namespace mafc::tasks {

std::int64_t DoubleTask::Alternatives(std::int64_t k) const {
  // 1/(1/m) rounds back to m exactly for every m up to 2³¹.
  const std::int64_t m = std::llround(1.0 / single_.GuessingRate(SingleK(k)));
  return m * m;
}

PcValue DoubleTask::Evaluate(double dprime, KOption k) const {
  CheckK(k);  // the sentence names this task
  const PcValue v = single_.Evaluate(dprime, k);
  return {v.pc * v.pc, v.errorRate * (1.0 + v.pc), 2.0 * v.pc * v.slope};
}

double DoubleTask::ExcessOverGuessing(double dprime, KOption k) const {
  CheckK(k);
  const double g = single_.GuessingRate(k);
  const double excess = single_.ExcessOverGuessing(dprime, k);
  return excess * (2.0 * g + excess);
}

double DoubleTask::DPrime(double pc, KOption kOption) const {
  const std::int64_t k = CheckK(kOption);
  precise::CheckProbability("Pc", pc);
  // From 1/2 on, 1 − Pc is exact and the smaller: the single task's error
  // rate from it.
  if (pc >= 0.5) return single_.DPrimeFromErrorRate((1.0 - pc) / (1.0 + std::sqrt(pc)), kOption);
  if (!Symmetric()) return single_.DPrime(std::sqrt(pc), kOption);
  const auto n = static_cast<double>(Alternatives(k));  // 1/p_g, 4 or 9: exact
  // Pc − 1/n with one rounding: n·Pc − 1 is formed exactly by the fma.
  const double excess = std::fma(pc, n, -1.0) / n;
  if (!(excess > 0)) throw PcAtOrBelowGuessing(Name(), pc, Alternatives(k));
  return single_.DPrimeFromExcess(excess / (std::sqrt(pc) + single_.GuessingRate(kOption)),
                                  kOption);
}

double DoubleTask::DPrimeFromErrorRate(double errorRate, KOption kOption) const {
  const std::int64_t k = CheckK(kOption);
  precise::CheckProbability("The error rate", errorRate);
  if (Symmetric()) {
    const auto n = static_cast<double>(Alternatives(k));
    // (n − 1)/n − E = ((n − 1) − n E)/n with one rounding in the fma.
    const double excess = std::fma(-errorRate, n, n - 1.0) / n;
    if (!(excess > 0)) throw ErrorRateAtOrAboveGuessing(Name(), errorRate, Alternatives(k));
  }
  // Up to 1/2, e = E/(1 + √(1 − E)); above, Pc = 1 − E is exact.  Below
  // the normal range e carries the subnormal rounding of E/2, as E does its
  // own; the smallest subnormal E, whose half rounds to 0, keeps itself.
  if (errorRate <= 0.5) {
    const double single = errorRate / (1.0 + std::sqrt(1.0 - errorRate));
    return single_.DPrimeFromErrorRate(
        std::max(single, std::numeric_limits<double>::denorm_min()), kOption);
  }
  return DPrime(1.0 - errorRate, kOption);
}

double DoubleTask::DPrimeFromExcess(double excess, KOption kOption) const {
  if (!Symmetric()) return Task::DPrimeFromExcess(excess, kOption);
  const std::int64_t k = CheckK(kOption);
  const auto n = static_cast<double>(Alternatives(k));
  const double errorRate = std::fma(-excess, n, n - 1.0) / n;
  if (!(excess > 0 && errorRate > 0))
    throw ExcessOutsideItsRange(Name(), excess, Alternatives(k));
  if (errorRate <= excess) return DPrimeFromErrorRate(errorRate, kOption);
  const double g = single_.GuessingRate(kOption);
  return single_.DPrimeFromExcess(excess / (std::sqrt(g * g + excess) + g), kOption);
}

const Task& DoubleMafcTask() {
  static const DoubleTask task("double-mafc", "double m-AFC", MafcTask());
  return task;
}

const Task& DoubleDuoTrioTask() {
  static const DoubleTask task("double-duo-trio", "double duo-trio", DuoTrioTask());
  return task;
}

const Task& DoubleTriangleTask() {
  static const DoubleTask task("double-triangle", "double triangle", TriangleTask());
  return task;
}

const Task& DoubleTetradTask() {
  static const DoubleTask task("double-tetrad", "double tetrad", TetradTask());
  return task;
}

}  // namespace mafc::tasks
