// Evaluation at |d'| and the inverse of the symmetric tasks.
//
// The inverse is safeguarded Newton on the logarithm of the smaller of the
// excess Pc − p_g and the error rate, the one given with full relative
// accuracy:
//   - on the excess in u = log d': near 0 the excess grows like d'², so
//     log(Pc − p_g) is close to linear in u and Newton needs a few steps
//     from u = 0 down to the d' ≈ 1e−9 of a Pc one ulp above p_g;
//   - on the error rate in v = d'²: log(1 − Pc) falls like −d'²/c plus a
//     term in log d', close to linear in v from d' = 1 out to the underflow
//     and convex there, so Newton from v = 1 approaches the root from below
//     without overshooting it, in four or five evaluations for every task
//     (in d' itself the tangent at d' = 1 is flat and the first step
//     landed far beyond the root, which cost two or three more).
// A bracket of the signs seen catches a step that would leave it (the loop
// shared with m-AFC's inverse, precise/SafeguardedNewton.h).
#include "tasks/SymmetricTask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "precise/Checks.h"
#include "precise/SafeguardedNewton.h"

namespace mafc::tasks {
namespace {

using precise::ShortestText;

constexpr double kInf = std::numeric_limits<double>::infinity();

std::string GuessingRateText(Task::Fraction f) {
  return std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

}  // namespace

Error PcAtOrBelowGuessing(std::string_view task, double pc, Task::Fraction guessing) {
  const std::string guess = GuessingRateText(guessing);
  return Error(ErrorKind::OutOfRange,
               "Pc " + ShortestText(pc) + " is at or below the guessing rate " + guess +
                   " of the task " + std::string(task) + " and has no positive d'.",
               "pc_at_guessing",
               {{"pc", ShortestText(pc)}, {"guess", guess}, {"task", std::string(task)}});
}

Error ErrorRateAtOrAboveGuessing(std::string_view task, double errorRate,
                                 Task::Fraction guessing) {
  const std::string guess = GuessingRateText(guessing);
  return Error(ErrorKind::OutOfRange,
               "The error rate " + ShortestText(errorRate) +
                   " is at or above 1 minus the guessing rate " + guess + " of the task " +
                   std::string(task) + " and has no positive d'.",
               "error_rate_at_guessing",
               {{"rate", ShortestText(errorRate)}, {"guess", guess}, {"task", std::string(task)}});
}

Error ExcessOutsideItsRange(std::string_view task, double excess, Task::Fraction guessing) {
  const std::string guess = GuessingRateText(guessing);
  return Error(ErrorKind::OutOfRange,
               "The excess over guessing " + ShortestText(excess) + " of the task " +
                   std::string(task) + " is not between 0 and 1 minus its guessing rate " +
                   guess + ".",
               "excess_outside",
               {{"value", ShortestText(excess)}, {"guess", guess}, {"task", std::string(task)}});
}

double LogAddExp(double a, double b) {
  const double hi = std::max(a, b), lo = std::min(a, b);
  if (hi == -kInf) return -kInf;
  return hi + std::log1p(std::exp(lo - hi));
}

double LogErf(double x) {
  // Below 1/2, erf keeps its relative accuracy; above, 1 − erfc loses
  // nothing and log1p keeps the digits of the small complement.
  if (x < 0.5) return std::log(std::erf(x));
  return std::log1p(-std::erfc(x));
}

PcValue SymmetricTask::Evaluate(double dprime, KOption kOption) const {
  const std::int64_t k = CheckK(kOption);
  precise::CheckDPrime(dprime);
  const double d = std::fabs(dprime);
  if (d > kFarDPrime) return {1.0, 0.0, 0.0};
  const double guess = GuessingRate(kOption);
  if (const std::optional<TaskValue> w = EvaluateValue(d, k)) {
    const double pc = w->errorRate <= 0.5 ? 1.0 - w->errorRate : guess + w->excess;
    return {pc, w->errorRate, dprime < 0 ? -w->slope : w->slope};
  }
  const LogTaskValue v = EvaluateLog(d, k);
  const double errorRate = std::exp(v.logErrorRate);
  // Pc from whichever of 1 − R and p_g + E carries less rounding: 1 − R
  // once R is at most 1/2.
  const double pc = errorRate <= 0.5 ? 1.0 - errorRate : guess + std::exp(v.logExcess);
  const double slope = std::exp(v.logSlope);
  return {pc, errorRate, dprime < 0 ? -slope : slope};
}

double SymmetricTask::ExcessOverGuessing(double dprime, KOption kOption) const {
  const std::int64_t k = CheckK(kOption);
  precise::CheckDPrime(dprime);
  const double d = std::fabs(dprime);
  if (d > kFarDPrime) return 1.0 - GuessingRate(kOption);
  if (const std::optional<TaskValue> w = EvaluateValue(d, k)) return w->excess;
  return std::exp(EvaluateLog(d, k).logExcess);
}

double SymmetricTask::DPrime(double pc, KOption kOption) const {
  return DPrime(pc, kOption, kMaxInverseSteps);
}

double SymmetricTask::DPrime(double pc, KOption kOption, int maxSteps) const {
  const std::int64_t k = CheckK(kOption);
  precise::CheckProbability("Pc", pc);
  const Fraction g = GuessingFraction(kOption);
  const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
  // Pc − n/m with one rounding: m·Pc − n is formed exactly by the fma.
  const double excess = std::fma(pc, m, -n) / m;
  // The double nearest p_g is the guessing rate as written (0.1 lies
  // 5.6e−18 above 1/10).
  if (!(excess > 0) || pc == GuessingRate(kOption)) throw PcAtOrBelowGuessing(Name(), pc, g);
  // 1 − Pc is exact once Pc ≥ 1/2, which holds whenever it is the smaller.
  const double errorRate = 1.0 - pc;
  if (pc >= 0.5 && errorRate < excess) return Solve(errorRate, true, k, maxSteps);
  return Solve(excess, false, k, maxSteps);
}

double SymmetricTask::DPrimeFromErrorRate(double errorRate, KOption kOption) const {
  const std::int64_t k = CheckK(kOption);
  precise::CheckProbability("The error rate", errorRate);
  const Fraction g = GuessingFraction(kOption);
  const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
  // (m − n)/m − R = ((m − n) − m R)/m with one rounding in the fma.
  const double excess = std::fma(-errorRate, m, m - n) / m;
  // As for Pc: the double nearest 1 − p_g is 1 − p_g as written.
  if (!(excess > 0) || errorRate == 1.0 - GuessingRate(kOption))
    throw ErrorRateAtOrAboveGuessing(Name(), errorRate, g);
  if (errorRate < excess) return Solve(errorRate, true, k, kMaxInverseSteps);
  return Solve(excess, false, k, kMaxInverseSteps);
}

double SymmetricTask::DPrimeFromExcess(double excess, KOption kOption) const {
  const std::int64_t k = CheckK(kOption);
  const Fraction g = GuessingFraction(kOption);
  const auto m = static_cast<double>(g.denominator), n = static_cast<double>(g.numerator);
  // 1 − Pc = (m − n)/m − E = ((m − n) − m E)/m with one rounding in the fma.
  const double errorRate = std::fma(-excess, m, m - n) / m;
  if (!(excess > 0 && errorRate > 0)) throw ExcessOutsideItsRange(Name(), excess, g);
  if (errorRate < excess) return Solve(errorRate, true, k, kMaxInverseSteps);
  return Solve(excess, false, k, kMaxInverseSteps);
}

double SymmetricTask::Solve(double target, bool onErrorRate, std::int64_t k,
                            int maxSteps) const {
  const double logTarget = std::log(target);
  // x is log d' on the excess, d'² on the error rate; the excess rises with
  // d', the error rate falls.
  const auto at = [&](double x) {
    const double d = onErrorRate ? std::sqrt(x) : std::exp(x);
    const LogTaskValue v = EvaluateLog(d, k);
    const double logValue = onErrorRate ? v.logErrorRate : v.logExcess;
    // d log(value)/dx: slope/E · d on the excess (dd'/du = d'),
    // −slope/R / 2d' on the error rate (dd'/dv = 1/2d').
    const double dg = onErrorRate ? -std::exp(v.logSlope - logValue) / (2 * d)
                                  : std::exp(v.logSlope - logValue) * d;
    return precise::NewtonPoint{logValue - logTarget, dg};
  };
  const std::optional<double> root =
      onErrorRate ? precise::SafeguardedNewton(at, 1.0, 0.0, kFarDPrime * kFarDPrime, false,
                                               maxSteps)
                  : precise::SafeguardedNewton(at, 0.0, std::log(1e-300), std::log(kFarDPrime),
                                               true, maxSteps);
  if (root) return onErrorRate ? std::sqrt(*root) : std::exp(*root);
  const char* of = onErrorRate ? "the error rate" : "the excess over guessing";
  throw Error(ErrorKind::NoConvergence, "The inverse of the task " + std::string(Name()) +
                  " did not converge for " + of + " " + ShortestText(target) + ".",
              "task_inverse", {{"task", std::string(Name())}, {"of", of}, {"value", ShortestText(target)}});
}

}  // namespace mafc::tasks
