// How every vectorised function of the package walks its arguments: R's
// recycling (the result is as long as the longest argument, or empty when
// one is empty; element i of an argument of length m is its element i mod m),
// NA or NaN in any argument giving NA for that element, and each element's
// failure kept as the sentence of the exception that refused it.  Under
// errors = "raise" the first failure ends the walk and the R side raises it;
// under errors = "na" the element stays NA and the failures are counted.
#pragma once

#include <Rcpp.h>

#include <string_view>

#include "errors/Error.h"
#include "precise/Stop.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>

#include "Tasks.h"

namespace mafc_r {

inline R_xlen_t RecycledLength(std::initializer_list<R_xlen_t> lengths) {
  R_xlen_t n = 0;
  for (R_xlen_t m : lengths) {
    if (m == 0) return 0;
    n = m > n ? m : n;
  }
  return n;
}

// Element i of a recycled vector.
template <class Vector>
auto At(const Vector& v, R_xlen_t i) {
  return v[i % v.size()];
}

// The failures of one call.
class Failures {
 public:
  explicit Failures(bool keepGoing) : keepGoing_(keepGoing) {}

  // Keeps the sentence and kind of the first failure; true when the walk
  // goes on.  Every kind is recorded alike: under errors = "na" an element
  // that failed for any reason is NA, whichever task it was on.
  bool Record(R_xlen_t index, const std::string& message, std::string_view kind) {
    if (count_ == 0) {
      firstIndex_ = index;
      firstMessage_ = message;
      firstKind_ = kind;
    }
    ++count_;
    return keepGoing_;
  }

  // What the R side turns into a condition: list(value, failed, index,
  // message, kind), index counted from 1 as R counts.
  Rcpp::List Result(SEXP value) const {
    return Rcpp::List::create(
        Rcpp::Named("value") = value, Rcpp::Named("failed") = static_cast<double>(count_),
        Rcpp::Named("index") = static_cast<double>(firstIndex_ + 1),
        Rcpp::Named("message") = firstMessage_, Rcpp::Named("kind") = firstKind_);
  }

 private:
  bool keepGoing_;
  R_xlen_t count_ = 0;
  R_xlen_t firstIndex_ = -1;
  std::string firstMessage_;
  std::string firstKind_;
};

// A task name per element.  R keeps one copy of each string, so the name is
// looked up again only when the element is another string than the last.
class TaskColumn {
 public:
  explicit TaskColumn(Rcpp::CharacterVector names) : names_(names) {}
  R_xlen_t size() const { return names_.size(); }
  bool IsNA(R_xlen_t i) const { return Name(i) == NA_STRING; }
  SEXP Name(R_xlen_t i) const { return STRING_ELT(names_, i % names_.size()); }
  const Task& operator[](R_xlen_t i) {
    SEXP name = Name(i);
    if (name != last_ || task_ == nullptr) {
      last_ = name;
      task_ = nullptr;
      task_ = &FindTask(CHAR(name));
    }
    return *task_;
  }

 private:
  Rcpp::CharacterVector names_;
  SEXP last_ = nullptr;
  const Task* task_ = nullptr;
};

// R's interrupt from inside a long computation (precise/Stop.h): Rcpp's
// check throws its own exception, which no library handler catches, and the
// call ends with R's interrupt condition.
class InterruptHook {
 public:
  InterruptHook() : hook_([] {
      Rcpp::checkUserInterrupt();
      return false;
    }) {}

 private:
  mafc::precise::ScopedStopHook hook_;
};

// Runs body(i) for every element, R's interrupt honoured every 50 ms or so:
// elements take from a microsecond to a second (match-to-sample at large K),
// so the check goes by the clock, not by a count of elements.
// body writes its results; an exception leaves them as they were (NA) and
// is recorded with its sentence.
template <class Body>
void ForEachElement(R_xlen_t n, Failures& failures, Body body) {
  using Clock = std::chrono::steady_clock;
  auto checked = Clock::now();
  Rcpp::checkUserInterrupt();
  const InterruptHook interrupt;
  for (R_xlen_t i = 0; i < n; ++i) {
    if (const auto now = Clock::now(); now - checked >= std::chrono::milliseconds(50)) {
      Rcpp::checkUserInterrupt();
      checked = now;
    }
    try {
      body(i);
    } catch (const mafc::Error& e) {
      if (!failures.Record(i, e.Message(), mafc::ErrorKindName(e.Kind()))) return;
    } catch (const std::exception& e) {
      if (!failures.Record(i, e.what(), "internal")) return;
    }
  }
}

}  // namespace mafc_r
