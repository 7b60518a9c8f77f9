#include "Records.h"

#include <string>

#include "records/Records.h"

namespace mafc_python {

py::dtype RecordDtype(const std::vector<mafc::records::FieldInfo>& fields) {
  py::list spec;
  for (const auto& f : fields) {
    spec.append(py::make_tuple(std::string(f.name),
                               f.type == mafc::records::Type::Integer ? "<i8" : "<f8"));
  }
  return py::dtype::from_args(spec);
}

py::list RecordDescriptions() {
  py::list records;
  for (const mafc::records::RecordInfo& r : mafc::records::AllRecords()) {
    py::list fields;
    for (const auto& f : r.fields) {
      fields.append(py::make_tuple(std::string(f.name),
                                   f.type == mafc::records::Type::Integer ? "int" : "float",
                                   std::string(f.meaning), std::string(mafc::records::WhenKey(f.when)),
                                   std::string(mafc::records::WhenText(f.when))));
    }
    py::list parts;
    for (const auto& part : r.parts) {
      parts.append(py::make_tuple(std::string(part.name), std::string(part.record), part.many,
                                  std::string(part.meaning), std::string(part.type)));
    }
    records.append(py::make_tuple(std::string(r.name), std::string(r.meaning), fields, parts));
  }
  return records;
}

}  // namespace mafc_python
