// The conversions between d' and Pc, vectorised: the precise engine by
// default, the calculator's model and search with model="window".
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace mafc_python {

namespace py = pybind11;

py::object Pc(py::handle k, py::handle dprime, const std::string& model,
              const std::string& errors, const py::object& threads);
py::object ErrorRate(py::handle k, py::handle dprime, const std::string& errors,
                     const py::object& threads);
py::object PcSlope(py::handle k, py::handle dprime, const std::string& errors,
                   const py::object& threads);
py::object DPrime(py::handle k, py::handle pc, const std::string& model,
                  const std::string& errors, const py::object& threads);
py::object DPrimeFromErrorRate(py::handle k, py::handle errorRate,
                               const std::string& errors,
                               const py::object& threads);

}  // namespace mafc_python
