#include "model/DPrimeSearch.h"

#include "model/UCalcPc.h"
#include "text/UNumText.h"

namespace DPrimeSearch {
namespace {

// Candidates are formed by repeated Extended subtraction and addition: the
// lower step is the Extended nearest to 0.3 (0.3 + 1.08·10^−20), so the tenth
// lower candidate is −2.5 + 2^−62, which still passes the limit test, and the
// eleventh (about −2.8) fails it.
constexpr Extended kStart = 0.5L;
constexpr Extended kLowerStep = 0.3L;
constexpr Extended kUpperStep = 0.5L;
constexpr Extended kLowerLimit = -2.5L;
constexpr Extended kUpperLimit = 9.0L;

}  // namespace

Result DPrimeFromPcByScan(std::int32_t K, Extended pc,
                          UCalcD::SolverReporter* reporter) {
  Result result;

  // Downward from 0.2 until the model falls below the target.  A NaN from the
  // model counts as not below it.
  Extended lo = kStart;
  Extended lastPassingPc = 0.0L;
  Extended lastPassing = kStart;
  for (;;) {
    lo = lo - kLowerStep;
    const Extended q = UCalcPc::PcFromDPrime(K, lo);
    if (pc > q) break;
    if (lo >= kLowerLimit) {
      lastPassing = lo;
      lastPassingPc = q;
    } else {
      break;
    }
  }
  if (!(lo >= kLowerLimit)) {
    result.outcome = Outcome::PcTooSmall;
    result.limitDPrime = lastPassing;
    result.limitPc = lastPassingPc;
    return result;
  }

  // Upward from 1.0, wherever the lower scan stopped, until the model rises
  // above the target.  A NaN counts as above it.
  Extended hi = kStart;
  Extended lastPc = 0.0L;
  for (;;) {
    hi = hi + kUpperStep;
    if (reporter) reporter->ShowProgress("U_b = " + UNumText::FloatToStr(hi));
    const Extended q = UCalcPc::PcFromDPrime(K, hi);
    if (!(pc >= q)) break;
    if (hi <= kUpperLimit) {
      lastPc = q;
    } else {
      break;
    }
  }
  if (!(hi <= kUpperLimit)) {
    result.outcome = Outcome::PcTooLarge;
    result.limitDPrime = kUpperLimit;
    result.limitPc = lastPc;
    return result;
  }

  result.lower = lo;
  result.upper = hi;
  result.dPrime = UCalcD::DPrimeFromPc(K, pc, lo, hi, reporter);
  return result;
}

}  // namespace DPrimeSearch
