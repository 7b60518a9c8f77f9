// R's columns of a result from its description (records/Field.h): one
// numeric column per field (integers too: counts go beyond R's integers),
// NA until a row is set, named as on every other surface.  The first
// `echoed` fields are left to the caller, which echoes them as given.
#pragma once

#include <Rcpp.h>

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "errors/Error.h"
#include "records/Field.h"

namespace mafc_r {

// Columns by name, in the order of the rows' columns.
using NamedColumns = std::vector<std::pair<const char*, SEXP>>;

inline Rcpp::List ListOf(const NamedColumns& columns) {
  Rcpp::List list;
  for (const auto& [name, column] : columns) list.push_back(column, name);
  return list;
}

template <class R>
class RecordColumns {
 public:
  using Field = mafc::records::Field<R>;

  RecordColumns(const mafc::records::Description<R>& d, R_xlen_t n, std::size_t echoed)
      : fields_(d.fields.subspan(echoed)) {
    for (std::size_t i = 0; i < fields_.size(); ++i) columns_.push_back(Rcpp::NumericVector(n, NA_REAL));
  }

  void Set(R_xlen_t i, const R& result) {
    for (std::size_t j = 0; j < fields_.size(); ++j) columns_[j][i] = fields_[j].Number(result);
  }

  // The columns of the fields `keep` accepts (all of them by default).
  template <class Keep>
  NamedColumns Named(Keep keep) const {
    NamedColumns named;
    for (std::size_t j = 0; j < fields_.size(); ++j) {
      if (keep(fields_[j])) named.push_back({fields_[j].name.data(), columns_[j]});
    }
    return named;
  }
  NamedColumns Named() const {
    return Named([](const Field&) { return true; });
  }

 private:
  std::span<const Field> fields_;
  std::vector<Rcpp::NumericVector> columns_;
};

// A library failure as list(error, kind), for the R side to raise as the
// package's condition.
inline Rcpp::List Failure(const mafc::Error& e) {
  return Rcpp::List::create(Rcpp::Named("error") = e.Message(),
                            Rcpp::Named("kind") = std::string(mafc::ErrorKindName(e.Kind())));
}

// Results as a data frame: the columns of `lead` (names the caller writes
// itself), then one per field of the description.
template <class R>
Rcpp::DataFrame Frame(const mafc::records::Description<R>& d, const std::vector<R>& rows,
                      Rcpp::List lead) {
  RecordColumns<R> columns(d, static_cast<R_xlen_t>(rows.size()), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) columns.Set(static_cast<R_xlen_t>(i), rows[i]);
  for (const auto& [name, column] : columns.Named()) lead[name] = column;
  lead.attr("class") = "data.frame";
  lead.attr("row.names") = Rcpp::seq_len(static_cast<R_xlen_t>(rows.size()));
  return Rcpp::DataFrame(lead);
}

}  // namespace mafc_r
