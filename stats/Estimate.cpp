#include "stats/Estimate.h"

#include <cmath>
#include <limits>

#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/TaskScales.h"
#include "stats/Proportion.h"
#include "tasks/TaskList.h"

namespace mafc::stats {
namespace {

// The proportion the point estimate is taken from, and its error rate, each
// a ratio of (possibly corrected) counts so that neither is a rounded
// difference.
struct Proportion {
  double p;
  double errorRate;
};

Proportion Corrected(std::int64_t correct, std::int64_t trials, Correction correction) {
  double successes = static_cast<double>(correct);
  double total = static_cast<double>(trials);
  if (correction == Correction::LogLinear) {
    successes += 0.5;
    total += 1.0;
  } else if (correction == Correction::Half) {
    if (correct == 0) successes = 0.5;
    if (correct == trials) successes = total - 0.5;
  }
  return {successes / total, (total - successes) / total};
}

ProportionInterval IntervalFor(std::int64_t correct, std::int64_t trials,
                               const EstimateOptions& options) {
  switch (options.interval) {
    case IntervalMethod::LikelihoodRatio:
      return LikelihoodRatioInterval(correct, trials, options.level);
    case IntervalMethod::Score:
      return ScoreInterval(correct, trials, options.level);
    case IntervalMethod::Wald:
      return WaldInterval(correct, trials, options.level);
    case IntervalMethod::Exact:
      break;
  }
  return ExactInterval(correct, trials, options.level);
}

}  // namespace

const Choice<IntervalMethod>& IntervalChoice() {
  static const Choice<IntervalMethod> choice("interval",
                                             {MAFC_INTERVAL_METHODS(MAFC_CHOICE_VALUE)});
  return choice;
}

const Choice<Correction>& CorrectionChoice() {
  static const Choice<Correction> choice("correction", {MAFC_CORRECTIONS(MAFC_CHOICE_VALUE)});
  return choice;
}

double CorrectedProportion(std::int64_t correct, std::int64_t trials, Correction correction) {
  CheckCounts(correct, trials);
  return Corrected(correct, trials, correction).p;
}

Estimate EstimateFromCounts(std::int64_t k, std::int64_t correct, std::int64_t trials,
                            const EstimateOptions& options) {
  CheckK(k);
  return EstimateFromCounts(tasks::MafcTask(), k, correct, trials, options);
}

Estimate EstimateFromCounts(const Task& task, KOption k, std::int64_t correct,
                            std::int64_t trials, const EstimateOptions& options) {
  CheckCounts(correct, trials);
  CheckLevel(options.level);
  const SuccessProbability guessing = GuessingProbability(task, k);
  const bool signedBelow = HasDPrimeBelowGuessing(task, k);

  const Proportion point = Corrected(correct, trials, options.correction);
  Estimate e{};
  e.k = k.value_or(0);
  e.correct = correct;
  e.trials = trials;
  e.pc = point.p;
  const double errorRate = point.errorRate;
  e.dprime = DPrimeOfProportion(task, k, {e.pc, errorRate}, signedBelow);

  // Delta method: Var(p̂) = p(1 − p)/N on the raw number of trials, divided
  // by the slope of Pc at the estimate.  At the edge d' = 0 of a task
  // without d' below guessing the slope is 0 and there is no standard error.
  e.se = std::numeric_limits<double>::quiet_NaN();
  const bool atEdge = !signedBelow && e.pc <= guessing.p;
  if (std::isfinite(e.dprime) && !atEdge) {
    const double slope = task.PcSlope(e.dprime, k);
    e.se = std::sqrt(e.pc * errorRate / static_cast<double>(trials)) / slope;
  }

  const ProportionInterval interval = IntervalFor(correct, trials, options);
  e.ciLower = DPrimeOfProportion(task, k, {interval.lower, interval.lowerErrorRate}, signedBelow);
  e.ciUpper = DPrimeOfProportion(task, k, {interval.upper, interval.upperErrorRate}, signedBelow);
  e.pChance = UpperTail(trials, guessing, correct);
  e.pd = ProportionOfDiscriminators(e.pc, guessing);
  e.pdLower = ProportionOfDiscriminators(interval.lower, guessing);
  e.pdUpper = ProportionOfDiscriminators(interval.upper, guessing);
  const TestResult test = TestCounts(task, k, correct, trials, options.test);
  e.testStatistic = test.statistic;
  e.pValue = test.pValue;
  return e;
}

double DiscriminatingProportion(std::int64_t k, double pc) {
  CheckK(k);
  if (!(pc >= 0.0 && pc <= 1.0)) {
    throw Error(ErrorKind::BadInput, "Pc " + ShortestText(pc) + " is not between 0 and 1.", "pc_outside",
                {{"pc", ShortestText(pc)}});
  }
  // (Pc − 1/K)/(1 − 1/K) multiplied through by K: K·Pc − 1 and K − 1 are
  // exact or singly rounded, where 1/K would round first.
  const double kk = static_cast<double>(k);
  return (kk * pc - 1.0) / (kk - 1.0);
}

}  // namespace mafc::stats
