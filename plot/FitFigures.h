// The figures of fits, as numbers: a psychometric fit's Pc against the
// stimulus (each row's C/N with its exact interval, the fitted curve of each
// unit, task and K, the guessing rates, the upper asymptotes a lapse leaves,
// the thresholds with their profile intervals), and a replicated fit's panel
// (each assessor's C/N with its exact interval, the fitted mean Pc with its
// interval as a band, the guessing rate).  Every curve sample is computed
// here from the fit, so that the drawing program only draws.  Qt-free.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "plot/Figure.h"
#include "stats/Psychometric.h"
#include "stats/Replicated.h"

namespace mafc::plot {

// Enough samples for a smooth curve at the largest figure.
inline constexpr int kFitCurveSamples = 401;

struct FitFigure {
  FigureSpec spec;                 // kind Data, size and fonts at their defaults
  std::vector<std::string> notes;  // what the figure could not show, in sentences
};

// A stimulus given as x (the linear scale) is drawn on a logarithmic axis, on
// which the power law d' = (x/α)^β is a straight line in log d'; a stimulus
// given as log10 x or ln x on a linear axis of those values.  The axis spans
// the stimuli (and the thresholds found) with a margin.
FitFigure PsychometricFigure(const stats::PsychometricFit& fit,
                             const stats::PsychometricOptions& options,
                             const std::vector<stats::StimulusCounts>& rows);

// `labels` name the assessors along the axis (their order in the input), one
// each; `modelName` says which model was fitted.
FitFigure ReplicatedFigure(const stats::ReplicatedEstimate& estimate,
                           std::span<const stats::AssessorCounts> assessors,
                           const std::vector<std::string>& labels, double guessing,
                           double level, const std::string& modelName);

}  // namespace mafc::plot
