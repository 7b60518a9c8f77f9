// The extension module mafc._mafc: the vectorised functions with their help
// texts.  The package's __init__.py re-exports them and adds the record types
// of the scalar statistics results.
#include <pybind11/pybind11.h>

#include <string>

#include "convert/Conversion.h"
#include "stats/Choices.h"
#include "stats/Psychometric.h"
#include "tasks/Task.h"

#include "Arguments.h"
#include "Conversions.h"
#include "Docstrings.h"
#include "Psychometric.h"
#include "Records.h"
#include "Statistics.h"
#include "Tasks.h"
#include "Vectorise.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

// The help text with @TASK@ replaced by the name of the library's default
// task.
std::string Doc(const char* text, const std::string& task) {
  std::string doc(text);
  for (std::size_t at; (at = doc.find("@TASK@")) != std::string::npos;) doc.replace(at, 6, task);
  return doc;
}

}  // namespace

PYBIND11_MODULE(_mafc, m) {
  // The help texts start with the signature a reader needs (keywords and
  // their defaults); pybind11's own would show every input as "object".
  py::options options;
  options.disable_function_signatures();

  // A library error that leaves a call anywhere is raised by its kind
  // (ValueError or RuntimeError, with .kind), never by its C++ class.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const mafc::Error& e) {
      mafc_python::SetError(e);
    }
  });

  m.doc() = mafc_python::docs::kModule;
  m.attr("__version__") = MAFC_VERSION;
  // The results' descriptions, from which the package makes its record types.
  m.def("_records", &mafc_python::RecordDescriptions);
  // Every choice's names by what it chooses ("test": [...]), from which the
  // type stubs write their Literal types.
  m.def("_choices", [] {
    namespace stats = mafc::stats;
    py::dict names;
    const auto add = [&names](const mafc::ChoiceNames& choice) {
      py::list list;
      for (std::string_view name : choice.Names()) list.append(std::string(name));
      names[py::str(std::string(choice.What()))] = list;
    };
    for (const mafc::ChoiceNames* choice : stats::LibraryChoices()) add(*choice);
    add(mafc::convert::ModelChoice());
    add(mafc_python::ErrorModeChoice());
    add(stats::DPrimeFormChoice());
    add(stats::StimulusScaleChoice());
    add(stats::UnitKeyChoice());
    add(stats::FitParameterChoice());
    return names;
  });

  const auto none = py::none();
  // The task of a call that names none is the library's (tasks::DefaultTask):
  // every "task" keyword's default and the help texts read it from here, and
  // the package's own functions from _DEFAULT_TASK.
  const std::string task(mafc::tasks::DefaultTask().Name());
  m.attr("_DEFAULT_TASK") = task;
  namespace docs = mafc_python::docs;
  const auto doc = [&task](const char* text) { return Doc(text, task); };
  m.def("pc", &mafc_python::Pc, doc(docs::kPc).c_str(), "k"_a, "dprime"_a,
        "model"_a = "precise", py::kw_only(), "errors"_a = "raise",
        "threads"_a = none, "exact"_a = false);
  m.def("error_rate", &mafc_python::ErrorRate, doc(docs::kErrorRate).c_str(),
        "k"_a, "dprime"_a, py::kw_only(), "errors"_a = "raise",
        "threads"_a = none, "exact"_a = false);
  m.def("pc_slope", &mafc_python::PcSlope, doc(docs::kPcSlope).c_str(), "k"_a,
        "dprime"_a, py::kw_only(), "errors"_a = "raise", "threads"_a = none,
        "exact"_a = false);
  m.def("dprime", &mafc_python::DPrime, doc(docs::kDPrime).c_str(), "k"_a,
        "pc"_a, "model"_a = "precise", py::kw_only(), "errors"_a = "raise",
        "threads"_a = none, "exact"_a = false);
  m.def("dprime_from_error_rate", &mafc_python::DPrimeFromErrorRate,
        doc(docs::kDPrimeFromErrorRate).c_str(), "k"_a, "q"_a, py::kw_only(),
        "errors"_a = "raise", "threads"_a = none, "exact"_a = false);
  m.def("estimate", &mafc_python::Estimate, doc(docs::kEstimate).c_str(),
        "correct"_a, "trials"_a, "k"_a = none, "level"_a = 0.95, "ci"_a = "exact",
        "correction"_a = "none", py::kw_only(), "task"_a = task,
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none,
        "statistic"_a = "exact", "errors"_a = "raise", "threads"_a = none);
  m.def("power", &mafc_python::Power, doc(docs::kPower).c_str(), "k"_a = none,
        "dprime"_a = none, "trials"_a = none, "alpha"_a = 0.05, py::kw_only(),
        "task"_a = task, "test"_a = "difference", "dprime0"_a = none,
        "pd0"_a = none, "statistic"_a = "exact", "errors"_a = "raise", "threads"_a = none);
  // The tasks' functions, called by the package's mafc.task(name) objects.
  m.def("_task_info", &mafc_python::TaskInfo, "name"_a);
  m.def("_task_names", &mafc_python::TaskNames);
  m.def("_task_map", &mafc_python::TaskMap, "name"_a, "what"_a, "k"_a, "x"_a, "errors"_a,
        "threads"_a, "exact"_a);
  m.def("_rates", &mafc_python::Rates, "hits"_a, "false_alarms"_a, "task"_a, "errors"_a,
        "threads"_a);
  m.def("trials_for_power", &mafc_python::TrialsForPower,
        doc(docs::kTrialsForPower).c_str(), "k"_a = none, "dprime"_a = none,
        "power"_a = none, "alpha"_a = 0.05, py::kw_only(), "task"_a = task,
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none,
        "statistic"_a = "exact", "errors"_a = "raise", "threads"_a = none);
  m.def("replicated", &mafc_python::Replicated, doc(docs::kReplicated).c_str(), "correct"_a,
        "trials"_a, "k"_a = none, py::kw_only(), "model"_a = "chance-corrected",
        "level"_a = 0.95, "task"_a = task, "test"_a = "difference", "dprime0"_a = none,
        "pd0"_a = none, "no_overdispersion"_a = false);
  m.def("assessors", &mafc_python::Assessors, doc(docs::kAssessors).c_str(), "correct"_a,
        "trials"_a, "level"_a = 0.95, py::kw_only(), "errors"_a = "raise", "threads"_a = none);
  m.def("replicated_power", &mafc_python::ReplicatedPower, doc(docs::kReplicatedPower).c_str(),
        "dprime"_a = none, "gamma"_a = none, "assessors"_a = none, "replications"_a = none,
        "k"_a = none, py::kw_only(), "pd"_a = none, "model"_a = "chance-corrected",
        "alpha"_a = 0.05, "task"_a = task, "test"_a = "difference", "dprime0"_a = none,
        "pd0"_a = none, "draws"_a = 10000, "seed"_a = 1, "errors"_a = "raise",
        "threads"_a = none);
  m.def("assessors_for_power", &mafc_python::AssessorsForPower,
        doc(docs::kAssessorsForPower).c_str(), "dprime"_a = none, "gamma"_a = none,
        "replications"_a = none, "power"_a = none, "k"_a = none, py::kw_only(), "pd"_a = none,
        "model"_a = "chance-corrected", "alpha"_a = 0.05, "task"_a = task,
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none, "draws"_a = 10000,
        "seed"_a = 1, "errors"_a = "raise", "threads"_a = none);
  m.def("yes_no", &mafc_python::YesNo, doc(docs::kYesNo).c_str(), "hits"_a, "signal_trials"_a,
        "false_alarms"_a, "noise_trials"_a, "level"_a = 0.95, "correction"_a = "none",
        py::kw_only(), "test"_a = "fisher", "dprime0"_a = 0.0, "errors"_a = "raise",
        "threads"_a = none);
  m.def("yes_no_power", &mafc_python::YesNoPower, doc(docs::kYesNoPower).c_str(), "dprime"_a,
        "criterion"_a, "signal_trials"_a, "noise_trials"_a = none, "alpha"_a = 0.05,
        py::kw_only(), "test"_a = "fisher", "dprime0"_a = 0.0, "errors"_a = "raise",
        "threads"_a = none);
  m.def("yes_no_trials", &mafc_python::YesNoTrials, doc(docs::kYesNoTrials).c_str(), "dprime"_a,
        "criterion"_a, "power"_a, "alpha"_a = 0.05, py::kw_only(), "test"_a = "fisher",
        "dprime0"_a = 0.0, "errors"_a = "raise", "threads"_a = none);
  m.def("same_different", &mafc_python::SameDifferent, doc(docs::kSameDifferent).c_str(),
        "same_same"_a, "different_same"_a, "same_different"_a, "different_different"_a,
        "level"_a = 0.95, py::kw_only(), "test"_a = "likelihood", "errors"_a = "raise",
        "threads"_a = none);
  m.def("same_different_power", &mafc_python::SameDifferentPower,
        doc(docs::kSameDifferentPower).c_str(), "tau"_a, "dprime"_a, "same_pairs"_a,
        "different_pairs"_a = none, "alpha"_a = 0.05, py::kw_only(), "test"_a = "likelihood",
        "errors"_a = "raise", "threads"_a = none);
  m.def("two_ac", &mafc_python::TwoAc, doc(docs::kTwoAc).c_str(), "prefer_a"_a,
        "no_preference"_a, "prefer_b"_a, "level"_a = 0.95, py::kw_only(), "dprime0"_a = 0.0,
        "statistic"_a = "likelihood", "alternative"_a = "two-sided", "errors"_a = "raise",
        "threads"_a = none);
  m.def("two_ac_power", &mafc_python::TwoAcPower, doc(docs::kTwoAcPower).c_str(), "tau"_a,
        "dprime"_a, "trials"_a, "alpha"_a = 0.05, py::kw_only(), "dprime0"_a = 0.0,
        "statistic"_a = "likelihood", "alternative"_a = "two-sided", "errors"_a = "raise",
        "threads"_a = none);
  m.def("_ratings", &mafc_python::Ratings, "signal"_a, "noise"_a, "level"_a = 0.95);
  mafc_python::RegisterPsychometric(m);
  m.def("compare", &mafc_python::Compare, doc(docs::kCompare).c_str(),
        "correct"_a, "trials"_a, "k"_a = none, py::kw_only(), "task"_a = task,
        "groups"_a = none, "level"_a = 0.95, "ci"_a = "exact",
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none,
        "statistic"_a = "exact");
  m.def("compare_pairs", &mafc_python::ComparePairs, doc(docs::kComparePairs).c_str(),
        "correct"_a, "trials"_a, "k"_a = none, py::kw_only(), "task"_a = task,
        "groups"_a = none, "level"_a = 0.95, "control"_a = none, "adjust"_a = "holm",
        "test"_a = "likelihood");
  m.def("rescale", &mafc_python::Rescale, doc(docs::kRescale).c_str(), "k"_a = none,
        py::kw_only(), "task"_a = task, "pc"_a = none, "pd"_a = none, "dprime"_a = none,
        "se"_a = none, "errors"_a = "raise", "threads"_a = none);
}
