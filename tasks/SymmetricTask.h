// The shared half of every task whose Pc is symmetric in d' (all but m-AFC):
// the |d'| convention, the choice of Pc from the excess over guessing or
// from the error rate, and the inverse.  A task supplies its values at
// d' ≥ 0 as logarithms,
//
//   log(Pc − p_g),  log(1 − Pc),  log ∂Pc/∂d',
//
// each with full relative accuracy: the excess keeps its digits near d' = 0
// (where the inverse from a Pc just above p_g needs them), the error rate in
// the far tail, below the smallest double.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tasks/Task.h"

namespace mafc::tasks {

struct LogTaskValue {
  double logExcess;     // log(Pc − p_g)
  double logErrorRate;  // log(1 − Pc)
  double logSlope;      // log ∂Pc/∂d'
};

// The same three, not in logarithms.
struct TaskValue {
  double excess;
  double errorRate;
  double slope;
};

// Beyond this d' every task's error rate is below e^−800, far under the
// smallest double: the limits are returned without evaluating.
inline constexpr double kFarDPrime = 200.0;
// Newton steps of the inverse before it reports that it did not converge
// (it takes under ten).
inline constexpr int kMaxInverseSteps = 100;

class SymmetricTask : public Task {
 public:
  DPrimeSupport Support() const final { return DPrimeSupport::NonNegative; }
  PcValue Evaluate(double dprime, KOption k = std::nullopt) const final;
  double ExcessOverGuessing(double dprime, KOption k = std::nullopt) const final;
  double DPrime(double pc, KOption k = std::nullopt) const final;
  double DPrimeFromErrorRate(double errorRate,
                             KOption k = std::nullopt) const final;
  double DPrimeFromExcess(double excess, KOption k = std::nullopt) const final;
  // DPrime with the inverse's budget of Newton steps, which the overload
  // above sets to kMaxInverseSteps: tests give it 1 to see it run out.
  double DPrime(double pc, KOption k, int maxSteps) const;

 protected:
  // 0 ≤ d ≤ kFarDPrime, k checked (0 for a task without K).
  virtual LogTaskValue EvaluateLog(double d, std::int64_t k) const = 0;
  // The values themselves, for a task that can give them at d without
  // logarithms (and as accurately); nullopt sends Evaluate to EvaluateLog.
  virtual std::optional<TaskValue> EvaluateValue(double, std::int64_t) const {
    return std::nullopt;
  }

 private:
  // d' whose error rate (`onErrorRate`) or excess over guessing is `target`.
  double Solve(double target, bool onErrorRate, std::int64_t k, int maxSteps) const;
};

// The sentences of a Pc at or below the guessing rate of a symmetric task,
// and of an error rate at or above 1 minus it: neither has a positive d'.
Error PcAtOrBelowGuessing(std::string_view task, double pc, Task::Fraction guessing);
Error ErrorRateAtOrAboveGuessing(std::string_view task, double errorRate,
                                 Task::Fraction guessing);
// An excess over guessing outside (0, 1 − p_g).
Error ExcessOutsideItsRange(std::string_view task, double excess, Task::Fraction guessing);

// log(e^a + e^b) without overflow; −inf when both are −inf.
double LogAddExp(double a, double b);
// log erf(x) for x ≥ 0 (−inf at 0), with full relative accuracy near 0 and
// near 1.
double LogErf(double x);

}  // namespace mafc::tasks
