// The whole Pc → d' conversion as the calculator does it: bracket the wanted
// d' by scanning fixed candidates with PcFromDPrime, then solve inside the
// bracket.  The window and the command line both call this, so for the same K
// and Pc they get the same Extended bit for bit.
#pragma once

#include <cstdint>

#include "model/Extended.h"
#include "model/UCalcD.h"

namespace DPrimeSearch {

enum class Outcome {
  Solved,      // dPrime holds the result
  PcTooSmall,  // Pc not above the model at the last lower candidate (≈ −2.5)
  PcTooLarge,  // Pc not below the model at d' = 9
};

struct Result {
  Outcome outcome = Outcome::Solved;
  Extended dPrime = 0;
  Extended lower = 0;      // bracket handed to the solver (when Solved)
  Extended upper = 0;
  Extended limitDPrime = 0;  // PcTooSmall: the last lower candidate that
  Extended limitPc = 0;      // passed (−2.5 + 2^−62); PcTooLarge: 9.  And
                             // the model's Pc there: the attainable bound.
};

// Lower scan from 0.2 down in steps of 0.3 (ten candidates, the last being
// −2.5 + 2^−62), upper scan from 1.0 up in steps of 0.5 to 9, then
// UCalcD::DPrimeFromPc.  Before each upper candidate is evaluated, reporter
// (when given) receives "U_b = " and the candidate; the solver's own progress
// lines go to the same reporter.  K ≥ 2 and 0 < Pc < 1 are the caller's to
// check.  Errors of the model propagate.
Result DPrimeFromPcByScan(std::int32_t K, Extended pc,
                          UCalcD::SolverReporter* reporter = nullptr);

}  // namespace DPrimeSearch
