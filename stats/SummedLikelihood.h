// One d' shared by groups of different tasks (a triangle panel, a duo-trio
// panel and a 2-AFC panel): the log-likelihood summed over the groups,
//
//   ℓ(d') = Σ Cᵢ log Pcᵢ(d') + Fᵢ log(1 − Pcᵢ(d')),
//
// its maximum (the common d'), the observed-information standard error, the
// likelihood-ratio interval and the likelihood root of a null d'0.  Each
// group's term rises up to its own d' and falls after it, so the maximum lies
// between the smallest and the largest of the groups' own d'; it is found as
// the root of the score ∂ℓ/∂d' there (Boost's TOMS 748), to a few units in
// the last place, and checked against the ends of that bracket.  When any
// group's task has no d' below guessing (every task but m-AFC) d' is held at
// 0 or above; groups all of m-AFC may share a negative d'.  Likelihoods are
// handled as deviances from each group's own C/N (stats/TaskScales.h), which
// keep their relative accuracy when the groups nearly agree.  The second
// derivative of Pc in the information is an eighth-order finite difference
// of the task's slope (about 1e-11 relative, from the slope's 1e-13).
// Non-convergence is a BadInput error sentence, so that it lands in the row it
// spoils.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/Hypothesis.h"

namespace mafc::stats {

struct TaskCounts {
  const Task* task;
  KOption k;
  std::int64_t correct;
  std::int64_t trials;
};

struct CommonDPrime {
  double dprime;
  double se;  // NaN at the edge d' = 0 and at an infinite d'
  double ciLower;
  double ciUpper;
  double deviance;  // Σ 2[ℓᵢ(Cᵢ/Nᵢ) − ℓᵢ(Pcᵢ(d'))] at the common d'
  TestResult test;  // the likelihood root, or Wald's (d̂ − d'0)/se (NaN with the se)
};

// Groups with checked counts and K; `test` with its null on the d' scale.
// A two-sided test against d'0 = 0 is a BadInput error unless every group is
// of m-AFC.
CommonDPrime MaximiseSummedLikelihood(const std::vector<TaskCounts>& groups, double level,
                                      const TestOptions& test);

}  // namespace mafc::stats
