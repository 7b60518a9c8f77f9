// The statistics on trial counts, vectorised: estimates of d' with intervals
// from counts on any task, and the power and sample size of the difference
// and similarity tests; and the comparison of groups.
// Each returns a NumPy record array whose fields are those of the result's
// description (records/), or one record (a named tuple) for scalar inputs.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace mafc_python {

namespace py = pybind11;

// task: a task's name (tasks::FindTask); test, statistic: the names of
// stats::TestKindNamed and TestStatisticNamed; dprime0, pd0: None or a
// number, at most one of them.  k is None for a task without K.  level and
// alpha are numbers (Inputs.h: RealScalar).
py::object Estimate(py::handle correct, py::handle trials, py::handle k,
                    py::handle level, const std::string& ci,
                    const std::string& correction, const std::string& task,
                    const std::string& test, const py::object& dprime0,
                    const py::object& pd0, const std::string& statistic,
                    const std::string& errors, const py::object& threads);
// statistic: a name of stats::PowerStatisticChoice ("exact", "normal",
// "cont.normal").
py::object Power(py::handle k, py::handle dprime, py::handle trials,
                 py::handle alpha, const std::string& task, const std::string& test,
                 const py::object& dprime0, const py::object& pd0,
                 const std::string& statistic, const std::string& errors,
                 const py::object& threads);
py::object TrialsForPower(py::handle k, py::handle dprime, py::handle power,
                          py::handle alpha, const std::string& task,
                          const std::string& test, const py::object& dprime0,
                          const py::object& pd0, const std::string& statistic,
                          const std::string& errors, const py::object& threads);
// Groups' counts (two 1-D sequences, names optional) on one task: the
// likelihood-ratio test that they share one d', the common d' and its test.
py::object Compare(py::handle correct, py::handle trials, py::handle k,
                   py::handle task, py::handle groups, py::handle level,
                   const std::string& ci, const std::string& test,
                   const py::object& dprime0, const py::object& pd0,
                   const std::string& statistic);
// The groups compared in pairs (every pair, or each against `control`, a
// group's name or index): a record array of mafc.Pair and the groups' compact
// letters (a list, empty against a control).
py::object ComparePairs(py::handle correct, py::handle trials, py::handle k, py::handle task,
                        py::handle groups, py::handle level, const py::object& control,
                        const std::string& adjust, const std::string& test);
// Pc, Pd and d' from the one of pc, pd and dprime given, with se carried by
// the delta method: mafc.Rescaled, or a record array of them.
py::object Rescale(py::handle k, const std::string& task, const py::object& pc,
                   const py::object& pd, const py::object& dprime, const py::object& se,
                   const std::string& errors, const py::object& threads);

// Replicated tests across assessors: the fit of one panel (correct and trials
// one-dimensional, one element per assessor, trials may be one number) as
// one mafc.Replicated; each assessor's own proportion with its exact interval
// as mafc.Assessor records; the power of a design and the assessors for a
// power, broadcast over the truth, gamma and the design.
py::object Replicated(py::handle correct, py::handle trials, py::handle k,
                      const std::string& model, py::handle level, const std::string& task,
                      const std::string& test, const py::object& dprime0, const py::object& pd0,
                      bool noOverdispersion);
py::object Assessors(py::handle correct, py::handle trials, py::handle level,
                     const std::string& errors, const py::object& threads);
py::object ReplicatedPower(py::handle dprime, py::handle gamma, py::handle assessors,
                           py::handle replications, py::handle k, const py::object& pd,
                           const std::string& model, py::handle alpha, const std::string& task,
                           const std::string& test, const py::object& dprime0,
                           const py::object& pd0, py::handle draws, py::handle seed,
                           const std::string& errors, const py::object& threads);
py::object AssessorsForPower(py::handle dprime, py::handle gamma, py::handle replications,
                             py::handle power, py::handle k, const py::object& pd,
                             const std::string& model, py::handle alpha,
                             const std::string& task, const std::string& test,
                             const py::object& dprime0, const py::object& pd0, py::handle draws, py::handle seed,
                             const std::string& errors, const py::object& threads);
// The designs with a response bias from their counts (stats/YesNo.h,
// stats/SameDifferent.h, stats/TwoAc.h), and their exact power: test and
// statistic and alternative by their choice tables' names.  A second
// number of trials of None is the first.
py::object YesNo(py::handle hits, py::handle signalTrials, py::handle falseAlarms,
                 py::handle noiseTrials, py::handle level, const std::string& correction,
                 const std::string& test, py::handle dprime0, const std::string& errors,
                 const py::object& threads);
py::object YesNoPower(py::handle dprime, py::handle criterion, py::handle signalTrials,
                      py::handle noiseTrials, py::handle alpha, const std::string& test,
                      py::handle dprime0, const std::string& errors, const py::object& threads);
py::object YesNoTrials(py::handle dprime, py::handle criterion, py::handle power,
                       py::handle alpha, const std::string& test, py::handle dprime0,
                       const std::string& errors, const py::object& threads);
py::object SameDifferent(py::handle sameSame, py::handle differentSame, py::handle sameDifferent,
                         py::handle differentDifferent, py::handle level,
                         const std::string& test, const std::string& errors,
                         const py::object& threads);
py::object SameDifferentPower(py::handle tau, py::handle dprime, py::handle samePairs,
                              py::handle differentPairs, py::handle alpha,
                              const std::string& test, const std::string& errors,
                              const py::object& threads);
py::object TwoAc(py::handle preferA, py::handle noPreference, py::handle preferB,
                 py::handle level, py::handle dprime0, const std::string& statistic,
                 const std::string& alternative, const std::string& errors,
                 const py::object& threads);
py::object TwoAcPower(py::handle tau, py::handle dprime, py::handle trials, py::handle alpha,
                      py::handle dprime0, const std::string& statistic,
                      const std::string& alternative, const std::string& errors,
                      const py::object& threads);

// A ratings table (two 1-D sequences of counts, A and not-A, one per
// category): the record Ratings and the note on the unequal-variance fit
// (empty when it was fitted).
py::tuple Ratings(py::handle signal, py::handle noise, py::handle level);

}  // namespace mafc_python
