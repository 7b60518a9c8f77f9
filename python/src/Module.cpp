// The extension module mafc._mafc: the vectorised functions with their help
// texts.  The package's __init__.py re-exports them and adds the record types
// of the scalar statistics results.
#include <pybind11/pybind11.h>

#include "Conversions.h"
#include "Docstrings.h"
#include "Psychometric.h"
#include "Records.h"
#include "Statistics.h"
#include "Tasks.h"
#include "Vectorise.h"

namespace py = pybind11;
using namespace pybind11::literals;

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

  const auto none = py::none();
  m.def("pc", &mafc_python::Pc, mafc_python::docs::kPc, "k"_a, "dprime"_a,
        "model"_a = "precise", py::kw_only(), "errors"_a = "raise",
        "threads"_a = none, "exact"_a = false);
  m.def("error_rate", &mafc_python::ErrorRate, mafc_python::docs::kErrorRate,
        "k"_a, "dprime"_a, py::kw_only(), "errors"_a = "raise",
        "threads"_a = none, "exact"_a = false);
  m.def("pc_slope", &mafc_python::PcSlope, mafc_python::docs::kPcSlope, "k"_a,
        "dprime"_a, py::kw_only(), "errors"_a = "raise", "threads"_a = none,
        "exact"_a = false);
  m.def("dprime", &mafc_python::DPrime, mafc_python::docs::kDPrime, "k"_a,
        "pc"_a, "model"_a = "precise", py::kw_only(), "errors"_a = "raise",
        "threads"_a = none, "exact"_a = false);
  m.def("dprime_from_error_rate", &mafc_python::DPrimeFromErrorRate,
        mafc_python::docs::kDPrimeFromErrorRate, "k"_a, "q"_a, py::kw_only(),
        "errors"_a = "raise", "threads"_a = none, "exact"_a = false);
  m.def("estimate", &mafc_python::Estimate, mafc_python::docs::kEstimate,
        "correct"_a, "trials"_a, "k"_a = none, "level"_a = 0.95, "ci"_a = "exact",
        "correction"_a = "none", py::kw_only(), "task"_a = "mafc",
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none,
        "statistic"_a = "exact", "errors"_a = "raise", "threads"_a = none);
  m.def("power", &mafc_python::Power, mafc_python::docs::kPower, "k"_a = none,
        "dprime"_a = none, "trials"_a = none, "alpha"_a = 0.05, py::kw_only(),
        "task"_a = "mafc", "test"_a = "difference", "dprime0"_a = none,
        "pd0"_a = none, "statistic"_a = "exact", "errors"_a = "raise", "threads"_a = none);
  // The tasks' functions, called by the package's mafc.task(name) objects.
  m.def("_task_info", &mafc_python::TaskInfo, "name"_a);
  m.def("_task_names", &mafc_python::TaskNames);
  m.def("_task_map", &mafc_python::TaskMap, "name"_a, "what"_a, "k"_a, "x"_a, "errors"_a,
        "threads"_a, "exact"_a);
  m.def("_rates", &mafc_python::Rates, "hits"_a, "false_alarms"_a, "task"_a, "errors"_a,
        "threads"_a);
  m.def("trials_for_power", &mafc_python::TrialsForPower,
        mafc_python::docs::kTrialsForPower, "k"_a = none, "dprime"_a = none,
        "power"_a = none, "alpha"_a = 0.05, py::kw_only(), "task"_a = "mafc",
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none,
        "statistic"_a = "exact", "errors"_a = "raise", "threads"_a = none);
  m.def("replicated", &mafc_python::Replicated, mafc_python::docs::kReplicated, "correct"_a,
        "trials"_a, "k"_a = none, py::kw_only(), "model"_a = "chance-corrected",
        "level"_a = 0.95, "task"_a = "mafc", "test"_a = "difference", "dprime0"_a = none,
        "pd0"_a = none, "no_overdispersion"_a = false);
  m.def("assessors", &mafc_python::Assessors, mafc_python::docs::kAssessors, "correct"_a,
        "trials"_a, "level"_a = 0.95, py::kw_only(), "errors"_a = "raise", "threads"_a = none);
  m.def("replicated_power", &mafc_python::ReplicatedPower, mafc_python::docs::kReplicatedPower,
        "dprime"_a = none, "gamma"_a = none, "assessors"_a = none, "replications"_a = none,
        "k"_a = none, py::kw_only(), "pd"_a = none, "model"_a = "chance-corrected",
        "alpha"_a = 0.05, "task"_a = "mafc", "test"_a = "difference", "dprime0"_a = none,
        "pd0"_a = none, "draws"_a = 10000, "seed"_a = 1, "errors"_a = "raise",
        "threads"_a = none);
  m.def("assessors_for_power", &mafc_python::AssessorsForPower,
        mafc_python::docs::kAssessorsForPower, "dprime"_a = none, "gamma"_a = none,
        "replications"_a = none, "power"_a = none, "k"_a = none, py::kw_only(), "pd"_a = none,
        "model"_a = "chance-corrected", "alpha"_a = 0.05, "task"_a = "mafc",
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none, "draws"_a = 10000,
        "seed"_a = 1, "errors"_a = "raise", "threads"_a = none);
  m.def("yes_no", &mafc_python::YesNo, mafc_python::docs::kYesNo, "hits"_a, "signal_trials"_a,
        "false_alarms"_a, "noise_trials"_a, "level"_a = 0.95, "correction"_a = "none",
        py::kw_only(), "test"_a = "fisher", "dprime0"_a = 0.0, "errors"_a = "raise",
        "threads"_a = none);
  m.def("yes_no_power", &mafc_python::YesNoPower, mafc_python::docs::kYesNoPower, "dprime"_a,
        "criterion"_a, "signal_trials"_a, "noise_trials"_a = none, "alpha"_a = 0.05,
        py::kw_only(), "test"_a = "fisher", "dprime0"_a = 0.0, "errors"_a = "raise",
        "threads"_a = none);
  m.def("yes_no_trials", &mafc_python::YesNoTrials, mafc_python::docs::kYesNoTrials, "dprime"_a,
        "criterion"_a, "power"_a, "alpha"_a = 0.05, py::kw_only(), "test"_a = "fisher",
        "dprime0"_a = 0.0, "errors"_a = "raise", "threads"_a = none);
  m.def("same_different", &mafc_python::SameDifferent, mafc_python::docs::kSameDifferent,
        "same_same"_a, "different_same"_a, "same_different"_a, "different_different"_a,
        "level"_a = 0.95, py::kw_only(), "test"_a = "likelihood", "errors"_a = "raise",
        "threads"_a = none);
  m.def("same_different_power", &mafc_python::SameDifferentPower,
        mafc_python::docs::kSameDifferentPower, "tau"_a, "dprime"_a, "same_pairs"_a,
        "different_pairs"_a = none, "alpha"_a = 0.05, py::kw_only(), "test"_a = "likelihood",
        "errors"_a = "raise", "threads"_a = none);
  m.def("two_ac", &mafc_python::TwoAc, mafc_python::docs::kTwoAc, "prefer_a"_a,
        "no_preference"_a, "prefer_b"_a, "level"_a = 0.95, py::kw_only(), "dprime0"_a = 0.0,
        "statistic"_a = "likelihood", "alternative"_a = "two-sided", "errors"_a = "raise",
        "threads"_a = none);
  m.def("two_ac_power", &mafc_python::TwoAcPower, mafc_python::docs::kTwoAcPower, "tau"_a,
        "dprime"_a, "trials"_a, "alpha"_a = 0.05, py::kw_only(), "dprime0"_a = 0.0,
        "statistic"_a = "likelihood", "alternative"_a = "two-sided", "errors"_a = "raise",
        "threads"_a = none);
  mafc_python::RegisterPsychometric(m);
  m.def("compare", &mafc_python::Compare, mafc_python::docs::kCompare,
        "correct"_a, "trials"_a, "k"_a = none, py::kw_only(), "task"_a = "mafc",
        "groups"_a = none, "level"_a = 0.95, "ci"_a = "exact",
        "test"_a = "difference", "dprime0"_a = none, "pd0"_a = none,
        "statistic"_a = "exact");
  m.def("compare_pairs", &mafc_python::ComparePairs, mafc_python::docs::kComparePairs,
        "correct"_a, "trials"_a, "k"_a = none, py::kw_only(), "task"_a = "mafc",
        "groups"_a = none, "level"_a = 0.95, "control"_a = none, "adjust"_a = "holm",
        "test"_a = "likelihood");
  m.def("rescale", &mafc_python::Rescale, mafc_python::docs::kRescale, "k"_a = none,
        py::kw_only(), "task"_a = "mafc", "pc"_a = none, "pd"_a = none, "dprime"_a = none,
        "se"_a = none, "errors"_a = "raise", "threads"_a = none);
}
