// Statistics on trial counts: from C correct answers out of N trials of a
// forced-choice task (m-AFC with K alternatives unless another task is named)
// to d' with its standard error, a confidence interval, the proportion of
// discriminators and the difference or similarity test (stats/Hypothesis.h).
// Built on the tasks library; the binomial, beta and chi-squared
// distributions come from Boost.Math.
//
// The estimate of d' is the maximum-likelihood one, the precise inverse of
// C/N (negative below chance, -inf at C = 0 and inf at C = N unless a
// correction is asked for).  Its standard error is the delta-method one,
// √(p(1−p)/N) / (∂Pc/∂d'), undefined (NaN) where d' is infinite.  The
// interval is found on the proportion (exact Clopper–Pearson, the
// likelihood-ratio, Wilson's score or Wald's interval) and mapped through d'(K, ·), which is increasing,
// so its coverage carries over; a bound at proportion 0 or 1 maps to -inf or
// inf.  A task whose Pc is symmetric in d' has no d' at or below its
// guessing rate: there d' and the bounds are 0 (the edge of the parameter
// space) and the standard error is undefined.  m-AFC keeps its negative d'
// below chance.  Pd and its bounds are the same proportions mapped through
// (Pc − p_g)/(1 − p_g), clamped at 0.  Bounds near 1 are carried as error rates 1 − p so that they keep their
// digits.  The distributions raise errors rather than return NaN; everything
// the caller can get wrong throws a BadInput error with a sentence ready for a user.
// Counts are limited to 10^7 trials, where the binomial tails still hold
// 1e−12 relative accuracy.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <mafc/errors/Error.h>

#include <mafc/stats/Hypothesis.h>

namespace mafc::stats {

// Bad counts, level, alpha or target are an Error of kind BadInput
// (OutOfRange for a value outside its range, LimitReached beyond what is
// handled), whose what() is a whole English sentence.

// --ci and --correction: each value once, with its name on every surface
// and its help (errors/Choice.h).
#define MAFC_INTERVAL_METHODS(X)                                       \
  X(IntervalMethod, Exact, "exact", "Clopper-Pearson")                \
  X(IntervalMethod, LikelihoodRatio, "lr", "likelihood ratio")        \
  X(IntervalMethod, Score, "score", "Wilson's score")                 \
  X(IntervalMethod, Wald, "wald", "Wald's")
#define MAFC_CORRECTIONS(X)                                            \
  X(Correction, None, "none", "C/N as it is")                         \
  X(Correction, LogLinear, "loglinear", "(C + 0.5)/(N + 1)")          \
  X(Correction, Half, "half", "0.5 added or taken at 0 and N")

enum class IntervalMethod { MAFC_INTERVAL_METHODS(MAFC_CHOICE_ENUM) };
enum class Correction { MAFC_CORRECTIONS(MAFC_CHOICE_ENUM) };

const Choice<IntervalMethod>& IntervalChoice();
const Choice<Correction>& CorrectionChoice();

struct EstimateOptions {
  double level = 0.95;
  IntervalMethod interval = IntervalMethod::Exact;
  Correction correction = Correction::None;
  TestOptions test{};  // the test whose p-value is reported as pValue
};

// One row of `mafc estimate`.  Infinite d' and bounds are ±inf; an undefined
// se is NaN.  `pc` is the proportion the d' was computed from: C/N, or the
// corrected proportion when a correction is asked for.
struct Estimate {
  std::int64_t k;  // 0 for a task without K
  std::int64_t correct;
  std::int64_t trials;
  double pc;
  double dprime;
  double se;
  double ciLower;
  double ciUpper;
  double pChance;  // P(X ≥ C | N, p_g)
  double pd;       // proportion of discriminators at pc
  double pdLower;
  double pdUpper;
  double testStatistic;  // of options.test; NaN for the exact test
  double pValue;
};

// m-AFC with K alternatives.
Estimate EstimateFromCounts(std::int64_t k, std::int64_t correct,
                            std::int64_t trials,
                            const EstimateOptions& options = {});

Estimate EstimateFromCounts(const Task& task, KOption k, std::int64_t correct,
                            std::int64_t trials,
                            const EstimateOptions& options = {});

// The proportion actually converted under a correction (C/N without one).
double CorrectedProportion(std::int64_t correct, std::int64_t trials,
                           Correction correction);

// Pd = (Pc − 1/K)/(1 − 1/K): under the guessing model, the proportion of
// trials on which the listener discriminates (and so answers correctly),
// guessing on the others.  Negative below chance; -1/(K − 1) at Pc = 0.  Pc may be a
// point estimate or a bound of its interval.
double DiscriminatingProportion(std::int64_t k, double pc);

}  // namespace mafc::stats
