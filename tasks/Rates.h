// d' and a criterion from a hit rate H and a false-alarm rate F, for tasks
// where the observer may be biased:
//
//   yes-no             d' = z(H) − z(F),           c = −(z(H) + z(F))/2
//   2afc               d' = (z(H) − z(F))/√2,      c = −(z(H) + z(F))/2
//                      (H: "first" when the signal was first; F: "first" when
//                      it was second; c is the interval bias)
//   same-different     differencing: "different" when |x₁ − x₂| > k;
//                      F = 2Φ(−k/√2) gives k, then d' solves
//                      H = Φ((d' − k)/√2) + Φ((−d' − k)/√2); criterion k
//   same-different-io  each stimulus classified against a criterion c from
//                      the classes' midpoint, "different" when the classes
//                      differ: with pA = Φ(−c − d'/2), pB = Φ(d'/2 − c),
//                      H − F = (pB − pA)² and F = pA(1 − pA) + pB(1 − pB),
//                      solved in closed form; criterion |c|
//   abx, abx-io        a bias on "X = A": the order of the standards judged
//                      right with q = Φ(d'/√2), X's projection y on A's
//                      judged class ~ N(±d'/2, σ²), "X = A" when y > c, so
//                      H = qα + (1 − q)β, F = qβ + (1 − q)α with
//                      α = Φ((d'/2 − c)/σ), β = Φ((−d'/2 − c)/σ), σ = √(3/2)
//                      (abx) or 1 (abx-io); solved for d' and c by nested
//                      root searches (c = 0 is the unbiased task)
//   same-different-io-pcmax, abx-pcmax, abx-io-pcmax
//                      the convention of reading rates through the
//                      proportion correct of an unbiased observer,
//                      Pc_max = Φ((z(H) − z(F))/2), and the unbiased task's
//                      inverse of Pc_max (psyphy's dprime.SD and dprime.ABX
//                      compute these); criterion: the yes-no c of the rates.
//                      It assumes rates on the task's ROC that a yes-no
//                      criterion shift traces, which the task's own decision
//                      rule with a bias does not: the models above and these
//                      agree for unbiased rates only
//
// (z = Φ⁻¹; H, F: "yes"/"different"/"X = A" rates on signal/different/X = A
// and noise/same/X = B trials.)  A rate of 0 or 1 is an OutOfRange error naming
// the rate; so are rates the model cannot produce (H ≤ F for the
// same–different and ABX models, which have no positive d' there, and
// H + F > 1 for the independent-observation same–different model, whose
// observers say "different" at most as often as an unbiased one).
#pragma once

#include <span>

#include "errors/Choice.h"
#include <string>
#include <string_view>

namespace mafc::tasks {

struct RatesResult {
  double dprime;
  double criterion;
};

// The root searches of the same-different and ABX models stop after this
// many TOMS 748 iterations (they take under twenty) with an OutOfRange error
// saying they did not converge.
inline constexpr int kMaxRatesIterations = 200;

struct RatesModel {
  std::string_view name;
  // The closed-form models ignore `maxIterations`.
  RatesResult (*solve)(double hits, double falseAlarms, int maxIterations);

  // `maxIterations` is there for the tests, which drive the searches out of
  // iterations; every caller takes the default.
  RatesResult fromRates(double hits, double falseAlarms,
                        int maxIterations = kMaxRatesIterations) const {
    return solve(hits, falseAlarms, maxIterations);
  }
};

// The model of that name; an unknown name is an OutOfRange error listing them.
// The rates models as a choice by name (errors/Choice.h); an unknown name is
// an Error of kind BadInput, "Unknown rates model "x"; the models are ...".
const Choice<const RatesModel*>& RatesModelChoice();
const RatesModel& FindRatesModel(std::string_view name);
std::span<const RatesModel> AllRatesModels();

}  // namespace mafc::tasks
