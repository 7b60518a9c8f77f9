#include "Psychometric.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ParallelRun.h"
#include "Records.h"
#include "records/PsychometricRecord.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/Psychometric.h"
#include "stats/PsychometricRequest.h"
#include "stats/PsychometricLink.h"
#include "stats/PsychometricThreshold.h"
#include "tasks/Task.h"

namespace mafc_python {
namespace {

namespace stats = mafc::stats;
namespace rec = mafc::records;
using namespace pybind11::literals;

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A whole count from a double, by the statistics' own checks.
std::int64_t Count(double v, const std::string& what, std::size_t row) {
  if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9.0e15)
    throw mafc::Error(mafc::ErrorKind::BadInput, "row " + std::to_string(row + 1) + ": " + what +
                                                           " must be a whole number; got " +
                                                           stats::ShortestText(v) + ".");
  return static_cast<std::int64_t>(v);
}

// A per-row value from a scalar or a sequence of n.
py::object Item(const py::object& values, std::size_t i, std::size_t n, const char* name) {
  if (values.is_none() || py::isinstance<py::str>(values)) return values;
  if (py::hasattr(values, "__len__")) {
    if (py::len(values) != n)
      throw mafc::Error(mafc::ErrorKind::Usage, std::string(name) + " must be one value or one per row (" +
                                                          std::to_string(n) + "); got " +
                                                          std::to_string(py::len(values)) + ".");
    return values[py::int_(i)];
  }
  return values;
}

py::object Fit(const Doubles& stimulus, const Doubles& correct, const Doubles& trials,
             const py::object& task, const py::object& k, const py::object& group,
             const std::string& form, const std::string& scale, const std::string& by,
             const std::vector<std::string>& separate, double lapse, bool estimateLapse,
             double lapseMax, double level, const std::vector<double>& thresholdDPrime,
             const std::vector<double>& thresholdPc, const std::string& thresholdTask,
             const py::object& thresholdK, bool thresholdWithLapse, int bootstrap,
             std::int64_t seed, bool testLapse, const std::vector<std::string>& testSeparate) {
  const std::size_t n = static_cast<std::size_t>(stimulus.size());
  if (correct.size() != stimulus.size() || trials.size() != stimulus.size())
    throw mafc::Error(mafc::ErrorKind::Usage, "stimulus, correct and trials must have one value per row each.");
  stats::PsychometricRequest request{.form = form, .scale = scale, .by = by, .separate = separate,
                                     .lapse = lapse, .estimateLapse = estimateLapse,
                                     .lapseMax = lapseMax, .level = level,
                                     .thresholdDPrime = thresholdDPrime, .thresholdPc = thresholdPc,
                                     .thresholdTask = thresholdTask, .thresholdK = {},
                                     .thresholdWithLapse = thresholdWithLapse,
                                     .bootstrap = bootstrap, .seed = seed, .testLapse = testLapse,
                                     .testSeparate = testSeparate};
  if (!thresholdK.is_none()) request.thresholdK = thresholdK.cast<std::int64_t>();
  const stats::PsychometricPlan plan = stats::PlanPsychometric(request);
  const stats::PsychometricOptions& o = plan.options;
  std::vector<stats::StimulusCounts> rows;
  std::vector<std::string> groups;
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < n; ++i) {
    const py::object t = Item(task, i, n, "task");
    const mafc::tasks::Task& tk = mafc::tasks::FindTask(t.cast<std::string>());
    const py::object kk = Item(k, i, n, "k");
    mafc::tasks::KOption ko;
    if (!kk.is_none()) ko = kk.cast<std::int64_t>();
    const py::object g = Item(group, i, n, "group");
    const std::string name = g.is_none() ? "all" : py::str(g).cast<std::string>();
    auto [it, added] = index.emplace(name, groups.size());
    if (added) groups.push_back(name);
    rows.push_back({stimulus.at(i), Count(correct.at(i), "correct", i), Count(trials.at(i), "trials", i),
                    &tk, ko, it->second});
  }

  stats::PsychometricFit fit;
  std::vector<stats::NamedTest> tests;
  std::vector<stats::FittedRow> fitted;
  RunInterruptible([&] {
    fit = stats::FitPsychometric(rows, groups, o);
    tests = stats::RequestedTests(rows, groups, o, plan.testLapse, plan.testSeparate);
    fitted = stats::FittedRows(fit, o, rows);
  });
  py::list parameterNames, thresholdNames, testNames, unitValues;
  for (const auto& p : fit.parameters) parameterNames.append(py::make_tuple(stats::FitParameterName(p.parameter), p.unit));
  for (const auto& t : fit.thresholds)
    thresholdNames.append(py::make_tuple(stats::psychometric::CriterionText(o.thresholds[t.criterion]), t.unit));
  std::vector<stats::LikelihoodRatioTest> testValues;
  for (const auto& t : tests) {
    testNames.append(py::make_tuple(t.name, t.test.null));
    testValues.push_back(t.test);
  }
  for (const auto& v : fit.unitValues) unitValues.append(py::make_tuple(v.alpha, v.beta, v.lapse));
  const auto many = [](const auto& d, const auto& rows) {
    return RecordArray(d, {static_cast<py::ssize_t>(rows.size())}, rows.data());
  };
  // In the order of the description's parts.
  return RecordTuple(rec::kPsychometricFitRecord, fit,
                     {many(rec::kFitParameterRecord, fit.parameters), parameterNames,
                      many(rec::kThresholdRecord, fit.thresholds), thresholdNames,
                      many(rec::kLikelihoodRatioRecord, testValues), testNames,
                      many(rec::kFittedRowRecord, fitted), py::cast(fit.units),
                      py::cast(fit.rowUnit), unitValues, py::cast(fit.notes)});
}

mafc::tasks::KOption KOf(const py::object& k) {
  if (k.is_none()) return std::nullopt;
  return k.cast<std::int64_t>();
}

// μ (inside (0, 1) for a binomial family), 1 − μ and dμ/dη at each η.
py::tuple LinkInverse(const std::string& task, const py::object& k, double lapse, const Doubles& eta) {
  const mafc::tasks::Task& t = mafc::tasks::FindTask(task);
  const mafc::tasks::KOption ko = KOf(k);
  py::array_t<double> mu(eta.request().shape), err(eta.request().shape), slope(eta.request().shape);
  const double* in = eta.data();
  double* m = mu.mutable_data();
  double* e = err.mutable_data();
  double* s = slope.mutable_data();
  for (py::ssize_t i = 0; i < eta.size(); ++i) {
    const stats::LinkValue v = stats::LinkInverse(t, ko, lapse, in[i]);
    m[i] = stats::GlmMean(v);
    e[i] = v.errorRate;
    s[i] = v.muEta;
  }
  return py::make_tuple(mu, err, slope);
}

py::array_t<double> LinkFunction(const std::string& task, const py::object& k, double lapse,
                                 const Doubles& mu) {
  const mafc::tasks::Task& t = mafc::tasks::FindTask(task);
  const mafc::tasks::KOption ko = KOf(k);
  py::array_t<double> eta(mu.request().shape);
  double* out = eta.mutable_data();
  for (py::ssize_t i = 0; i < mu.size(); ++i) out[i] = stats::LinkFunction(t, ko, lapse, mu.data()[i]);
  return eta;
}

}  // namespace

void RegisterPsychometric(py::module_& m) {
  m.def("_fit", &Fit, "stimulus"_a, "correct"_a, "trials"_a, "task"_a, "k"_a, "group"_a, "form"_a,
        "scale"_a, "by"_a, "separate"_a, "lapse"_a, "estimate_lapse"_a, "lapse_max"_a, "level"_a,
        "threshold_dprime"_a, "threshold_pc"_a, "threshold_task"_a, "threshold_k"_a,
        "threshold_with_lapse"_a, "bootstrap"_a, "seed"_a, "test_lapse"_a, "test_separate"_a);
  m.def("_link_inverse", &LinkInverse, "task"_a, "k"_a, "lapse"_a, "eta"_a);
  m.def("_link_function", &LinkFunction, "task"_a, "k"_a, "lapse"_a, "mu"_a);
}

}  // namespace mafc_python
