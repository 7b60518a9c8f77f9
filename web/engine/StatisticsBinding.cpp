// The web page's door into the statistics: the estimate from trial counts,
// the power for a number of trials and the number of trials for a power, as
// Binding.cpp's calls are made (Binding.h).  Linked with Binding.cpp into the
// full module, which the page loads after its first results and hands to the
// worker that searches for the number of trials.
#include <cstdint>

#include <emscripten/emscripten.h>

#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/Hypothesis.h"
#include "stats/Power.h"
#include "tasks/Task.h"
#include "web/engine/Binding.h"

using namespace web;

namespace {

// The test and its null: `kind` 0 difference, 1 similarity; the null given
// on the d' scale (`nullScale` 0) or as Pd0 (1); `statistic` 0 exact, 1
// likelihood root, 2 score, 3 Wald.
mafc::stats::TestOptions ReadTest(int kind, int nullScale, const char* nullText, int statistic) {
  mafc::stats::TestOptions test;
  test.kind = kind == 1 ? mafc::stats::TestKind::Similarity : mafc::stats::TestKind::Difference;
  test.statistic = statistic == 1   ? mafc::stats::TestStatistic::Likelihood
                   : statistic == 2 ? mafc::stats::TestStatistic::Score
                   : statistic == 3 ? mafc::stats::TestStatistic::Wald
                                    : mafc::stats::TestStatistic::Exact;
  const bool pd = nullScale == 1;
  test.null.scale = pd ? mafc::stats::NullValue::Scale::Pd : mafc::stats::NullValue::Scale::DPrime;
  test.null.value = ReadReal("null", nullText, pd ? "Pd0" : "d'0");
  mafc::stats::CheckNull(test.null);
  return test;
}

}  // namespace

extern "C" {

// pc, dprime, se, ci lower, ci upper, p against guessing, Pd, its interval,
// the test's p-value.  `method` 0 exact, 1 likelihood ratio; `correction` 0
// none, 1 log-linear, 2 half.
EMSCRIPTEN_KEEPALIVE int mafc_estimate(int task, const char* kText, const char* correctText,
                                       const char* trialsText, const char* levelText,
                                       int method, int correction, int testKind, int nullScale,
                                       const char* nullText, int statistic) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskAt(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const std::int64_t correct = ReadCount("correct", correctText, "the number of correct answers");
    const std::int64_t trials = ReadCount("trials", trialsText, "the number of trials");
    mafc::stats::EstimateOptions options;
    options.level = ReadReal("level", levelText, "confidence level");
    mafc::stats::CheckLevel(options.level);
    options.interval = method == 1 ? mafc::stats::IntervalMethod::LikelihoodRatio
                                   : mafc::stats::IntervalMethod::Exact;
    options.correction = correction == 1   ? mafc::stats::Correction::LogLinear
                         : correction == 2 ? mafc::stats::Correction::Half
                                           : mafc::stats::Correction::None;
    options.test = ReadTest(testKind, nullScale, nullText, statistic);
    // No trials is the trials' fault; more correct than trials, the count's.
    Reading("trials");
    mafc::stats::CheckTrials(trials);
    Reading("correct");
    mafc::stats::CheckCounts(correct, trials);
    // A null that the task cannot test against (a d'0 whose Pc is 1) is the
    // null's.
    Reading("null");
    const mafc::stats::Estimate e = mafc::stats::EstimateFromCounts(t, k, correct, trials, options);
    values = {e.pc, e.dprime, e.se, e.ciLower, e.ciUpper, e.pChance,
              e.pd, e.pdLower, e.pdUpper, e.pValue};
  });
}

// pc, critical count, power.
EMSCRIPTEN_KEEPALIVE int mafc_power(int task, const char* kText, const char* dprimeText,
                                    const char* trialsText, const char* alphaText, int testKind,
                                    int nullScale, const char* nullText) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskAt(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const double d = ReadReal("dprime", dprimeText, "d' value");
    const std::int64_t trials = ReadCount("trials", trialsText, "the number of trials");
    const double alpha = ReadReal("alpha", alphaText, "significance level alpha");
    mafc::stats::CheckAlpha(alpha);
    const mafc::stats::TestOptions test = ReadTest(testKind, nullScale, nullText, 0);
    Reading("dprime");
    mafc::stats::CheckDPrime(d);
    Reading("trials");
    mafc::stats::CheckTrials(trials);
    Reading("null");
    const mafc::stats::PowerResult r = mafc::stats::PowerForTrials(t, k, d, trials, alpha, test);
    values = {r.pc, static_cast<double>(r.criticalCount), r.power};
  });
}

// trials, stable trials, power at trials.  The search's sentences (no
// number of trials reaches the target, d' on the wrong side of d'0) are
// about the d'.
EMSCRIPTEN_KEEPALIVE int mafc_trials(int task, const char* kText, const char* dprimeText,
                                     const char* targetText, const char* alphaText, int testKind,
                                     int nullScale, const char* nullText) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskAt(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const double d = ReadReal("dprime", dprimeText, "d' value");
    const double target = ReadReal("target", targetText, "target power");
    mafc::stats::CheckTargetPower(target);
    const double alpha = ReadReal("alpha", alphaText, "significance level alpha");
    mafc::stats::CheckAlpha(alpha);
    const mafc::stats::TestOptions test = ReadTest(testKind, nullScale, nullText, 0);
    Reading("dprime");
    const mafc::stats::SampleSizeResult r =
        mafc::stats::TrialsForPower(t, k, d, target, alpha, test);
    values = {static_cast<double>(r.trials), static_cast<double>(r.stableTrials), r.power};
  });
}

}  // extern "C"
