// High-precision values of every task computed offline by make_reference.py
// from the textbook forms in task_formulas.py (mpmath), not from the
// library's reductions.
#pragma once

#include <cmath>
#include <cstdint>

namespace mafc::tasks::testing {

struct ForwardRow {
  const char* task;
  std::int64_t k;  // 0: a task without K
  double dprime;
  long double pc;
  long double errorRate;
  long double slope;
};

inline constexpr ForwardRow kForward[] = {
#include "tests/tasks/reference/tasks_reference.inc"
#include "tests/tasks/reference/match_to_sample_reference.inc"
};

// match-to-sample's Pc − 1/K near d' = 0, where it is integrated on its own.
struct ExcessRow {
  std::int64_t k;
  double dprime;
  long double excess;
};

inline constexpr ExcessRow kMatchToSampleExcess[] = {
#include "tests/tasks/reference/match_to_sample_excess.inc"
};

struct InverseRow {
  const char* task;
  bool fromErrorRate;  // the target is 1 − Pc, else Pc
  double target;
  long double dprime;
};

inline constexpr InverseRow kInverse[] = {
#include "tests/tasks/reference/tasks_inverse.inc"
};

struct RatesRow {
  const char* model;
  double hits, falseAlarms;
  long double dprime, criterion;
};

inline constexpr RatesRow kRates[] = {
#include "tests/tasks/reference/rates_reference.inc"
};

inline long double RelativeError(double got, long double want) {
  if (want == 0) return std::fabs(static_cast<long double>(got));
  return std::fabs((got - want) / want);
}

}  // namespace mafc::tasks::testing
