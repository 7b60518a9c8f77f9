// Results in Python from their descriptions (records/Field.h): one result
// as the package's record type (mafc.Estimate..., a NamedTuple made from the
// description at import), many as a NumPy record array (mafc.RecordArray, a
// np.recarray with to_frame()) of the broadcast shape
// whose fields, in the description's order, are read as attributes too
// (rows.dprime as r.dprime).  Integer fields are int64, the others float64.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "Broadcast.h"
#include "records/Field.h"

namespace mafc_python {

namespace py = pybind11;

// The structured dtype of a description's fields (8 bytes each, packed).
py::dtype RecordDtype(const std::vector<mafc::records::FieldInfo>& fields);

// Every description as the package builds its record types from them:
// a list of (name, meaning, [(field, "int" | "float", meaning, when, when's
// sentence), ...], [(part, record, many, meaning, type), ...]), `when` one of
// "always", "tested", "asymptotic"; a part's record is "" for a value, whose
// Python type is `type`.
py::list RecordDescriptions();

// The results rows[0..n) as a record array of `shape`.
template <class R>
py::object RecordArray(const mafc::records::Description<R>& d, const std::vector<py::ssize_t>& shape,
                       const R* rows) {
  py::array array(RecordDtype(mafc::records::Info(d).fields), shape);
  auto* out = static_cast<unsigned char*>(array.mutable_data());
  const std::size_t n = static_cast<std::size_t>(array.size());
  for (std::size_t i = 0; i < n; ++i) {
    for (const auto& f : d.fields) {
      if (f.type == mafc::records::Type::Integer) {
        const std::int64_t value = f.Integer(rows[i]);
        std::memcpy(out, &value, sizeof value);
      } else {
        const double value = f.Number(rows[i]);
        std::memcpy(out, &value, sizeof value);
      }
      out += 8;
    }
  }
  return array.attr("view")(py::module_::import("mafc").attr("RecordArray"));
}

// One result as the package's record type of the description's name; a
// description with parts takes them made (in order) after its fields.
template <class R>
py::object RecordTuple(const mafc::records::Description<R>& d, const R& result,
                       const std::vector<py::object>& parts = {}) {
  if (parts.size() != d.parts.size()) throw std::logic_error("a record's parts are missing");
  py::tuple values(d.fields.size() + parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) values[d.fields.size() + i] = parts[i];
  for (std::size_t i = 0; i < d.fields.size(); ++i) {
    const auto& f = d.fields[i];
    if (f.type == mafc::records::Type::Integer) {
      values[i] = py::int_(f.Integer(result));
    } else {
      values[i] = py::float_(f.Number(result));
    }
  }
  return py::module_::import("mafc").attr(std::string(d.name).c_str())(*values);
}

// A call's results: the package's record type for scalar inputs, a record
// array of the broadcast shape otherwise.
template <class R>
py::object RecordResults(const mafc::records::Description<R>& d, const Broadcast& b,
                         const std::vector<R>& rows) {
  if (b.Scalar()) return RecordTuple(d, rows.front());
  return RecordArray(d, b.Shape(), rows.data());
}

}  // namespace mafc_python
