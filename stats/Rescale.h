// Rescaling between the three scales of a task's sensitivity: the proportion
// correct Pc, the proportion of discriminators Pd = (Pc − p_g)/(1 − p_g) and
// d', from any one of them, with a standard error carried to the other two
// by the delta method:
//
//   se(Pd) = se(Pc)/(1 − p_g),   se(d') = se(Pc)/(∂Pc/∂d').
//
// From Pc, a value below guessing is taken as guessing (Pd = 0, d' = 0) on a
// task whose d' stops at 0, and its standard errors are undefined (NaN); on
// m-AFC it keeps its negative d' (and its se(d')), with Pd = 0 and no se(Pd).
// At d' = 0 on a task symmetric in d' the slope is 0: se(d') is undefined,
// and from d' = 0 se(Pc) and se(Pd) are too (the edge of the parameter
// space, as in the estimate).  At Pc = 1 (d' = inf) se(d') is undefined.
// Values are read as the tasks read them: Pc and Pd in [0, 1], d' at least 0
// (any d' on m-AFC); a standard error is at least 0 or absent (NaN).
// Errors are BadInput sentences naming the value.
#pragma once

#include <optional>
#include <string_view>

#include <mafc/stats/Hypothesis.h>

namespace mafc::stats {

enum class Scale { Pc, Pd, DPrime };

struct Rescaled {
  double pc, pd, dprime;
  double sePc, sePd, seDPrime;  // NaN without a standard error or where undefined
};

Rescaled Rescale(const Task& task, KOption k, Scale from, double value,
                 std::optional<double> se = std::nullopt);

}  // namespace mafc::stats
