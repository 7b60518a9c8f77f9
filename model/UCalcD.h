// Sensitivity d' from proportion correct: Newton's method on Pc(K, d') and its
// derivative with respect to d', with a bisection fallback.
#pragma once

#include <cstdint>
#include <string>

#include "model/Extended.h"

namespace UCalcD {

// What the solver has to say while it works.  The window shows the texts in
// its message label and repaints; without a reporter they go nowhere.
class SolverReporter {
 public:
  virtual ~SolverReporter() = default;
  // A progress line; the caller shows it at once (forced repaint).
  virtual void ShowProgress(const std::string& text) = 0;
  // The bracket does not enclose the target: shown as a modal message, after
  // which the caller requests termination.  The search itself goes on.
  virtual void BracketError(const std::string& message) = 0;
};

// Integrand parameters of this module, separate from UCalcPc's.  SolverK is
// set once per solve by DPrimeFromPc; SolverDPrime by every evaluation.
extern thread_local Extended SolverDPrime;
extern thread_local std::int32_t SolverK;

Extended SolverPcIntegrand(Extended theta);
Extended DerivIntegrand(Extended theta);

// Pc(SolverK, d'), bit for bit equal to UCalcPc::PcFromDPrime(SolverK, d').
Extended SolverPc(Extended dPrime);
// ∂Pc/∂d' (SolverK, d').
Extended SolverDPc(Extended dPrime);

// Newton from x; every update that leaves [lower, upper] is pulled back to the
// midpoint between that bound and the previous iterate.  After 20 updates it
// falls back to BisectSolve on [lower, upper].  The result is left in x.
void NewtonSolve(Extended& x, RealFunction f, RealFunction fPrime,
                 Extended target, Extended tol, Extended lower, Extended upper,
                 SolverReporter* reporter = nullptr);

// Bisection of f − target on [lower, upper]; reports every midpoint.
void BisectSolve(RealFunction f, Extended& x, Extended direction,
                 Extended target, Extended lower, Extended upper, Extended tol,
                 SolverReporter* reporter = nullptr);

// d' with Pc(K, d') = targetPc inside [lower, upper].
Extended DPrimeFromPc(std::int32_t K, Extended targetPc, Extended lower,
                      Extended upper, SolverReporter* reporter = nullptr);

// Diagnostics of the last solve on this thread.
struct SolveStats {
  int newtonUpdates = 0;   // Newton updates made (at most 20)
  bool bisected = false;   // whether the bisection fallback ran
};
SolveStats LastSolveStats();

}  // namespace UCalcD
