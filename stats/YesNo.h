// The yes–no (A-not-A) design from counts: `hits` "A" answers on `signalTrials`
// presentations of A and `falseAlarms` "A" answers on `noiseTrials`
// presentations of not-A.  Under the equal-variance Gaussian model with a
// criterion c measured from the midpoint of the two distributions,
//
//   H = Φ(d'/2 − c),   F = Φ(−d'/2 − c),
//
// so that d' = z(H) − z(F) and c = −(z(H) + z(F))/2 (c > 0: the observer
// holds back from answering "A").  Two binomials and two parameters: the
// maximum-likelihood estimates are those of the observed rates, ±inf at a
// count of 0 or n, and NaN where the counts leave a parameter undetermined
// (every answer "A", or none, for d'; H = 1 with F = 0, or the reverse, for
// c).  Standard errors are the delta-method (inverse information) ones,
// NaN at an infinite estimate.  The intervals are profile-likelihood ones
// on the raw counts, finite on the side the counts bound: at H = 1 the
// lower bound of d' is finite and the upper one infinite, with no
// correction.  A correction (as for forced-choice counts) moves only the
// point estimates and their standard errors.
//
// The difference test is one-sided, H0: d' ≤ d'0 against d' > d'0: Fisher's
// exact test of the 2 × 2 table (d'0 = 0 only; conditional on the total of
// "A" answers, P(X ≥ hits) for the hypergeometric count of hits), or the
// likelihood root r = sign(d̂' − d'0)·√D(d'0) with D the profile deviance,
// p = P(Z ≥ r).  Power sums the probabilities of every pair of counts the
// test rejects, over both binomials, exactly.
#pragma once

#include <cstdint>
#include <functional>

#include <mafc/stats/Estimate.h>
#include <mafc/stats/Power.h>
#include <mafc/stats/TwoByTwo.h>

namespace mafc::stats {

using YesNoTest = TableTest;

struct YesNoCounts {
  std::int64_t hits;
  std::int64_t signalTrials;
  std::int64_t falseAlarms;
  std::int64_t noiseTrials;
};

struct YesNoOptions {
  double level = 0.95;
  Correction correction = Correction::None;
  YesNoTest test = YesNoTest::Fisher;
  double dprime0 = 0.0;  // the likelihood test's null; Fisher's is 0
};

struct YesNoEstimate {
  std::int64_t hits, signalTrials, falseAlarms, noiseTrials;  // as given
  double hitRate;         // the (possibly corrected) rates the estimates are of
  double falseAlarmRate;
  double dprime, dprimeSe, dprimeLower, dprimeUpper;
  double criterion, criterionSe, criterionLower, criterionUpper;
  double statistic;  // the likelihood root; NaN for Fisher's test
  double pValue;
};

YesNoEstimate EstimateYesNo(const YesNoCounts& counts, const YesNoOptions& options = {});

// The p-value of one table, as EstimateYesNo reports it.
double YesNoPValue(const YesNoCounts& counts, YesNoTest test, double dprime0 = 0.0);

struct YesNoPower {
  double dprime;
  double criterion;
  std::int64_t signalTrials;
  std::int64_t noiseTrials;
  double alpha;
  double hitRate;         // Φ(d'/2 − c)
  double falseAlarmRate;  // Φ(−d'/2 − c)
  double power;
};

// Exact power of the one-sided test at level alpha when the observer has
// sensitivity d' and criterion c.
YesNoPower PowerForYesNo(double dprime, double criterion, std::int64_t signalTrials,
                         std::int64_t noiseTrials, double alpha = 0.05,
                         YesNoTest test = YesNoTest::Fisher, double dprime0 = 0.0);

// The smallest number of trials of each kind (signalTrials = noiseTrials)
// whose exact power reaches the target, found by trying every number in
// turn up to kMaxYesNoTrials (power is not monotone in the number of
// trials).  A number is given up as soon as the counts summed so far show
// that its power stays below the target, so that most numbers cost a small
// part of a power; d' = 0.2 at power 0.99 takes seconds.  `progress` is
// told the numbers tried so far of kMaxYesNoTrials; `stopRequested` is asked
// between numbers and within the longer sums.
inline constexpr std::int64_t kMaxYesNoTrials = 2000;
struct YesNoSampleSize {
  double dprime;
  double criterion;
  double alpha;
  double targetPower;
  std::int64_t trialsEach;
  double power;
};
YesNoSampleSize TrialsForYesNo(double dprime, double criterion, double targetPower,
                               double alpha = 0.05, YesNoTest test = YesNoTest::Fisher,
                               double dprime0 = 0.0, const StopRequested& stopRequested = {},
                               const SearchProgress& progress = {});

}  // namespace mafc::stats
