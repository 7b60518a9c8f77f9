// The root finders of UCalcD and the solve that uses them.
#include <cmath>

#include "model/FpuErrors.h"
#include "model/UCalcD.h"
#include "text/UNumText.h"

namespace UCalcD {
namespace {

constexpr Extended kTolerance = 1e-9L;      // relative stop test
constexpr Extended kAbsoluteFloor = 1e-9L;  // stop test for a root at zero
constexpr Extended kZeroSnap = 1e-7L;
constexpr std::int32_t kUpdateLimit = 20;

const char kBracketMessage[] =
    "上限と下限の組み合わせが不適切です。";

thread_local SolveStats lastStats;

}  // namespace

void BisectSolve(RealFunction f, Extended& x, Extended direction,
                 Extended target, Extended lower, Extended upper, Extended tol,
                 SolverReporter* reporter) {
  lastStats.bisected = true;
  const Extended a = f(lower) - target;
  const Extended b = f(upper) - target;
  CheckFpuErrors();
  if (b * a > 0.0L) {
    // The search still runs to its end; the caller ends the program later.
    if (reporter) reporter->BracketError(kBracketMessage);
  }
  for (;;) {
    const Extended m = (lower + upper) * 0.5L;
    const Extended fm = f(m) - target;
    CheckFpuErrors();
    if (fm * direction > 0.0L) {
      upper = m;
    } else {
      lower = m;
    }
    if (reporter) {
      reporter->ShowProgress("m = " +
                             UNumText::FloatToStrF(m, UNumText::ffGeneral, 9, 3) +
                             "...I am calculating.");
    }
    if (std::fabs(upper) * tol > std::fabs(upper - lower)) break;
    if (std::fabs(lower) + std::fabs(upper) < kAbsoluteFloor) break;
  }
  x = (lower + upper) * 0.5L;
}

void NewtonSolve(Extended& x, RealFunction f, RealFunction fPrime,
                 Extended target, Extended tol, Extended lower, Extended upper,
                 SolverReporter* reporter) {
  std::int32_t i = 0;
  for (;;) {
    i = CheckedAdd(i, 1);
    if (i > kUpdateLimit) {
      // The Newton iterate is discarded; bisect the bracket as received.
      BisectSolve(f, x, 1.0L, target, lower, upper, tol, reporter);
      return;
    }
    const Extended x0 = x;
    const Extended r = target - f(x0);
    const Extended g = fPrime(x0);
    x = (r / g) + x0;
    CheckFpuErrors();  // a zero derivative divides by zero here
    lastStats.newtonUpdates = i;
    if (lower > x) x = (lower + x0) / 2.0L;
    if (upper < x) x = (upper + x0) / 2.0L;  // reads x as the line above left it
    if (std::fabs(x - x0) < (std::fabs(x0) + std::fabs(x)) * tol) return;
    if (std::fabs(x0) + std::fabs(x) < kAbsoluteFloor) return;
  }
}

Extended DPrimeFromPc(std::int32_t K, Extended targetPc, Extended lower,
                      Extended upper, SolverReporter* reporter) {
  lastStats = SolveStats{};
  SolverK = K;
  Extended x = (lower + upper) * 0.5L;
  NewtonSolve(x, SolverPc, SolverDPc, targetPc, kTolerance, lower, upper,
              reporter);
  if (std::fabs(x) < kZeroSnap) x = 0.0L;
  return x;
}

SolveStats LastSolveStats() { return lastStats; }

}  // namespace UCalcD
