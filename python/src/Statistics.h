// The statistics on trial counts, vectorised: estimates of d' with intervals
// from counts, and the power and sample size of the test against guessing.
// Each returns a NumPy structured array whose fields are the columns of the
// command line's rows, or one record (a named tuple) for scalar inputs.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace mafc_python {

namespace py = pybind11;

// The structured dtypes, registered with NumPy (call once, at import).
void RegisterStatisticsDtypes();

py::object Estimate(py::handle correct, py::handle trials, py::handle k,
                    double level, const std::string& ci,
                    const std::string& correction, const std::string& errors,
                    const py::object& threads);
py::object Power(py::handle k, py::handle dprime, py::handle trials,
                 double alpha, const std::string& errors,
                 const py::object& threads);
py::object TrialsForPower(py::handle k, py::handle dprime, py::handle power,
                          double alpha, const std::string& errors,
                          const py::object& threads);

}  // namespace mafc_python
