#include "tasks/DoubleTask.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "precise/Checks.h"
#include "tasks/SymmetricTask.h"
#include "tasks/TaskList.h"

namespace mafc::tasks {

std::int64_t DoubleTask::Alternatives(std::int64_t k) const {
  const std::int64_t m = single_.GuessingFraction(SingleK(k)).denominator;
  return m * m;
}

std::int64_t DoubleTask::GuessingNumerator() const {
  // The numerator does not depend on K: ask at the smallest.
  const KOption k = TakesK() ? KOption(KValues()->min) : std::nullopt;
  const std::int64_t n = single_.GuessingFraction(k).numerator;
  return n * n;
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
  CheckK(kOption);
  precise::CheckProbability("Pc", pc);
  // From 1/2 on, 1 − Pc is exact and the smaller: the single task's error
  // rate from it.
  if (pc >= 0.5) return single_.DPrimeFromErrorRate((1.0 - pc) / (1.0 + std::sqrt(pc)), kOption);
  if (!Symmetric()) return single_.DPrime(std::sqrt(pc), kOption);
  const Fraction g = GuessingFraction(kOption);  // small: m² and n² are exact
  const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
  // Pc − n/m with one rounding: m·Pc − n is formed exactly by the fma.  The
  // double nearest p_g counts as the guessing rate, as for the single tasks.
  const double excess = std::fma(pc, m, -n) / m;
  if (!(excess > 0) || pc == GuessingRate(kOption)) throw PcAtOrBelowGuessing(Name(), pc, g);
  return single_.DPrimeFromExcess(excess / (std::sqrt(pc) + single_.GuessingRate(kOption)),
                                  kOption);
}

double DoubleTask::DPrimeFromErrorRate(double errorRate, KOption kOption) const {
  CheckK(kOption);
  precise::CheckProbability("The error rate", errorRate);
  if (Symmetric()) {
    const Fraction g = GuessingFraction(kOption);
    const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
    // (m − n)/m − E = ((m − n) − m E)/m with one rounding in the fma.
    const double excess = std::fma(-errorRate, m, m - n) / m;
    if (!(excess > 0)) throw ErrorRateAtOrAboveGuessing(Name(), errorRate, g);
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
  const Fraction g = GuessingFraction(kOption);
  const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
  const double errorRate = std::fma(-excess, m, m - n) / m;
  if (!(excess > 0 && errorRate > 0)) throw ExcessOutsideItsRange(Name(), excess, g);
  if (errorRate <= excess) return DPrimeFromErrorRate(errorRate, kOption);
  const double once = single_.GuessingRate(kOption);
  return single_.DPrimeFromExcess(excess / (std::sqrt(once * once + excess) + once), kOption);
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
