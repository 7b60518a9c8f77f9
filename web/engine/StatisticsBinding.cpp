// The web page's door into the statistics: the estimate from trial counts,
// the power for a number of trials and the number of trials for a power, as
// Binding.cpp's calls are made (Binding.h).  Linked with Binding.cpp into the
// full module, which the page loads after its first results and hands to the
// worker that searches for the number of trials.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

#include "records/EstimateRecord.h"
#include "records/PowerRecord.h"
#include "records/ReplicatedRecord.h"
#include "stats/Checks.h"
#include "stats/Choices.h"
#include "stats/Estimate.h"
#include "stats/Hypothesis.h"
#include "stats/Power.h"
#include "stats/Replicated.h"
#include "table/Cells.h"
#include "tasks/Task.h"
#include "web/engine/Binding.h"

using namespace web;

namespace {

// The test and its null, by the names of the library's choices (test,
// null scale, statistic): an unknown name is the choice's sentence, never a
// default.
mafc::stats::TestOptions ReadTest(const char* kind, const char* nullScale, const char* nullText,
                                  const char* statistic) {
  mafc::stats::TestOptions test;
  Reading("test");
  test.kind = mafc::stats::TestKindChoice().Named(kind);
  test.statistic = mafc::stats::TestStatisticChoice().Named(statistic);
  test.null.scale = mafc::stats::NullScaleChoice().Named(nullScale);
  const bool pd = test.null.scale == mafc::stats::NullValue::Scale::Pd;
  test.null.value = ReadReal("null", nullText, pd ? "Pd0" : "d'0");
  mafc::stats::CheckNull(test.null);
  return test;
}

// The assessors of a list: one correct/trials each, separated by line breaks
// or commas, blank entries skipped, each read as the command line reads one.
std::vector<mafc::stats::AssessorCounts> ReadAssessorList(std::string_view list) {
  Reading("assessors");
  std::vector<mafc::stats::AssessorCounts> assessors;
  while (!list.empty()) {
    const std::size_t end = list.find_first_of(",\n");
    std::string_view entry = list.substr(0, end);
    if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
    if (entry.find_first_not_of(' ') != std::string_view::npos) {
      const mafc::table::Counts c = mafc::table::ReadCounts(entry);
      assessors.push_back({c.correct, c.trials});
    }
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  mafc::stats::CheckAssessors(assessors);
  return assessors;
}

}  // namespace

extern "C" {

// The names of a choice of the library ("interval", "test", ...), separated
// by commas, for the page's selects; "" for no such choice.
EMSCRIPTEN_KEEPALIVE const char* mafc_choice_names(const char* what) {
  static std::string names;
  const mafc::ChoiceNames* choice = mafc::stats::ChoiceCalled(what);
  names.clear();
  if (choice)
    for (std::string_view name : choice->Names()) names += (names.empty() ? "" : ",") + std::string(name);
  return names.c_str();
}

// The estimate's fields (records/EstimateRecord.h), by name.  `interval`,
// `correction`, `testKind`, `nullScale` and `statistic` are names of the
// library's choices.
EMSCRIPTEN_KEEPALIVE int mafc_estimate(const char* task, const char* kText, const char* correctText,
                                       const char* trialsText, const char* levelText,
                                       const char* interval, const char* correction,
                                       const char* testKind, const char* nullScale,
                                       const char* nullText, const char* statistic) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const std::int64_t correct = ReadCount("correct", correctText, "the number of correct answers");
    const std::int64_t trials = ReadCount("trials", trialsText, "the number of trials");
    mafc::stats::EstimateOptions options;
    options.level = ReadReal("level", levelText, "confidence level");
    mafc::stats::CheckLevel(options.level);
    Reading("interval");
    options.interval = mafc::stats::IntervalChoice().Named(interval);
    Reading("correction");
    options.correction = mafc::stats::CorrectionChoice().Named(correction);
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
    Answer(mafc::records::kEstimateRecord, e);
  });
}

// The replicated fit's fields (records/ReplicatedRecord.h), by name, for a
// list of assessors; `model` is a name of the choice "replicated model".
// The test is the difference test against guessing.
EMSCRIPTEN_KEEPALIVE int mafc_replicated(const char* task, const char* kText, const char* list,
                                         const char* levelText, const char* model) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    mafc::stats::ReplicatedOptions options;
    options.level = ReadReal("level", levelText, "confidence level");
    mafc::stats::CheckLevel(options.level);
    Reading("model");
    options.model = mafc::stats::ReplicatedModelChoice().Named(model);
    const std::vector<mafc::stats::AssessorCounts> assessors = ReadAssessorList(list);
    const mafc::stats::ReplicatedEstimate r = mafc::stats::EstimateReplicated(t, k, assessors, options);
    Answer(mafc::records::kReplicatedRecord, r);
  });
}

// Each assessor's own proportion correct with its exact (Clopper–Pearson)
// interval at the level, for the panel's figure: three values per assessor
// (pc, pc_lower, pc_upper), in the order of the list.
EMSCRIPTEN_KEEPALIVE int mafc_assessor_proportions(const char* list, const char* levelText) {
  return Run([&] {
    const double level = ReadReal("level", levelText, "confidence level");
    mafc::stats::CheckLevel(level);
    const std::vector<mafc::stats::AssessorCounts> assessors = ReadAssessorList(list);
    values.reserve(3 * assessors.size());
    for (const mafc::stats::AssessorCounts& a : assessors) {
      const mafc::stats::AssessorProportion p = mafc::stats::ProportionOfAssessor(a, level);
      values.insert(values.end(), {p.pc, p.pcLower, p.pcUpper});
    }
  });
}

// The power's fields (records/PowerRecord.h), by name.
EMSCRIPTEN_KEEPALIVE int mafc_power(const char* task, const char* kText, const char* dprimeText,
                                    const char* trialsText, const char* alphaText,
                                    const char* testKind, const char* nullScale,
                                    const char* nullText) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const double d = ReadReal("dprime", dprimeText, "d' value");
    const std::int64_t trials = ReadCount("trials", trialsText, "the number of trials");
    const double alpha = ReadReal("alpha", alphaText, "significance level alpha");
    mafc::stats::CheckAlpha(alpha);
    const mafc::stats::TestOptions test = ReadTest(testKind, nullScale, nullText, "exact");
    Reading("dprime");
    mafc::stats::CheckDPrime(d);
    Reading("trials");
    mafc::stats::CheckTrials(trials);
    Reading("null");
    const mafc::stats::PowerResult r = mafc::stats::PowerForTrials(t, k, d, trials, alpha, test);
    Answer(mafc::records::kPowerRecord, r);
  });
}

// The sample size's fields (records/PowerRecord.h), by name.  The search's
// sentences (no number of trials reaches the target, d' on the wrong side of
// d'0) are about the d'.
EMSCRIPTEN_KEEPALIVE int mafc_trials(const char* task, const char* kText, const char* dprimeText,
                                     const char* targetText, const char* alphaText,
                                     const char* testKind, const char* nullScale,
                                     const char* nullText) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const double d = ReadReal("dprime", dprimeText, "d' value");
    const double target = ReadReal("target", targetText, "target power");
    mafc::stats::CheckTargetPower(target);
    const double alpha = ReadReal("alpha", alphaText, "significance level alpha");
    mafc::stats::CheckAlpha(alpha);
    const mafc::stats::TestOptions test = ReadTest(testKind, nullScale, nullText, "exact");
    Reading("dprime");
    const mafc::stats::SampleSizeResult r =
        mafc::stats::TrialsForPower(t, k, d, target, alpha, test);
    Answer(mafc::records::kSampleSizeRecord, r);
  });
}

}  // extern "C"
