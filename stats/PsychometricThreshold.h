// Thresholds of a psychometric fit: the stimulus x_c at which d'(x_c) = d'_c,
// a criterion d' given directly or as the d' of a criterion Pc on a task and
// K, with or without the lapse:
//
//   ln x_c = a + ln(d'_c)/β,   d'_c = d'_task(Pt),  Pt = Pc (without lapse)
//                                          or (Pc − λ p_g)/(1 − λ) (with it),
//
// the latter only while Pt lies in (p_g, 1) (the lapse caps Pc at
// 1 − λ(1 − p_g)).  For a profile interval the threshold is held at a value
// and a becomes a function of β and λ (a Constraint on its θ index).
#pragma once

#include <optional>
#include <string>

#include "stats/PsychometricModel.h"

namespace mafc::stats::psychometric {

// a BadInput error unless the criterion is a d' > 0, or a Pc above the task's
// guessing rate and below 1 on a task with a suitable K.
void CheckCriterion(const ThresholdCriterion& c);
// "d' = 1", "Pc = 0.75 (mafc k=4, with lapse)".
std::string CriterionText(const ThresholdCriterion& c);

// ln x_c for a unit's parameters; nullopt when the criterion is out of reach.
std::optional<double> LnThreshold(const ThresholdCriterion& c, const Natural& n);

// The constraint a = *target − ln d'_c(λ)/β on the a slot of `unit`.
Constraint ThresholdConstraint(const Layout& layout, std::size_t unit,
                               const ThresholdCriterion& c, const double* target);

}  // namespace mafc::stats::psychometric
