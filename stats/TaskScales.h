// The scales of a task the statistics move between: Pc with its complement,
// the proportion of discriminators Pd = (Pc − p_g)/(1 − p_g) and d', and the
// null hypothesis's point on all three.  Probabilities travel with their
// complements (stats/Binomial.h) so that a Pc near 1 keeps its digits.
#pragma once

#include "stats/Binomial.h"
#include "stats/Hypothesis.h"

namespace mafc::stats {

// The null resolved on a task: d'0, Pd0 and Pc0 with its complement.
struct NullPoint {
  double dprime;
  double pd;
  SuccessProbability pc;
};

// p_g and 1 − p_g of the task, each a single rounding of 1/m and (m − 1)/m.
// Throws a BadInput error when K does not suit the task.
SuccessProbability GuessingProbability(const Task& task, KOption k);

// Whether the task's Pc keeps falling below d' = 0, so that a Pc under
// guessing has a (negative) d': m-AFC.  The tasks whose Pc is symmetric in
// d' have no d' there, and their estimates stop at d' = 0.
bool HasDPrimeBelowGuessing(const Task& task, KOption k);

// d' of a proportion given with its complement: −inf at 0, inf at 1, 0 at or
// below p_g for a task without d' there.  Converts the task's OutOfRange error
// (non-convergence) into a BadInput error.
double DPrimeOfProportion(const Task& task, KOption k, SuccessProbability p,
                          bool signedBelowGuessing);

// Pd = (Pc − p_g)/(1 − p_g), 0 at or below p_g.
double ProportionOfDiscriminators(double pc, SuccessProbability guessing);

NullPoint ResolveNull(const Task& task, KOption k, const NullValue& null);

// P(Z ≥ z) for a standard normal Z: the one-sided p-value of a normal
// statistic; 0 and 1 at ±inf.
double NormalAbove(double z);

// 2[ℓ(a) − ℓ(b)] for c successes and f failures, ℓ the binomial
// log-likelihood, a and b each given with their complements.  A zero count
// contributes nothing.
double BinomialDeviance(double c, double f, SuccessProbability a, SuccessProbability b);

}  // namespace mafc::stats
