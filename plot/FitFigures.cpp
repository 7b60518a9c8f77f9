#include "plot/FitFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <tuple>

#include "stats/Proportion.h"
#include "stats/PsychometricThreshold.h"
#include "tasks/Task.h"
#include "errors/ShortestText.h"

namespace mafc::plot {
namespace {

// "2-AFC", "triangle", "tetrad, K = 3": a curve's task as the legend says it.
std::string TaskText(const tasks::Task& task, const tasks::KOption& k) {
  if (!k) return std::string(task.Name());
  if (&task == &tasks::DefaultTask()) return std::to_string(*k) + "-AFC";
  return std::string(task.Name()) + ", K = " + std::to_string(*k);
}

// The level as a percentage with the digits it has: "95 %", "99.9 %".
std::string Percent(double level) {
  return mafc::ShortestText(std::round(level * 100 * 1e9) / 1e9) + " %";
}

// Three significant digits for a legend ("0.0213").
std::string Short(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3g", v);
  return buffer;
}

}  // namespace

FitFigure PsychometricFigure(const stats::PsychometricFit& fit,
                             const stats::PsychometricOptions& options,
                             const std::vector<stats::StimulusCounts>& rows) {
  FitFigure out;
  FigureSpec& spec = out.spec;
  spec.kind = FigureKind::Data;
  DataFigure& d = spec.data;
  d.logX = options.scale == stats::StimulusScale::Linear;
  d.xTitle = options.scale == stats::StimulusScale::Linear  ? "Stimulus x (logarithmic axis)"
             : options.scale == stats::StimulusScale::Log10 ? "Stimulus log\u2081\u2080 x"
                                                            : "Stimulus ln x";
  // The axis in its own coordinate (log10 x on a log axis), and back.
  const auto axis = [&](double x) { return d.logX ? std::log10(x) : x; };
  const auto value = [&](double a) { return d.logX ? std::pow(10.0, a) : a; };

  // One curve per unit, task and K, in the order the rows first give them.
  using Key = std::tuple<std::size_t, const tasks::Task*, std::int64_t>;
  std::vector<Key> keys;
  std::vector<std::size_t> seriesOf(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Key key{fit.rowUnit[i], rows[i].task, rows[i].k.value_or(0)};
    auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) found = keys.insert(keys.end(), key);
    seriesOf[i] = static_cast<std::size_t>(found - keys.begin());
  }

  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (const stats::StimulusCounts& r : rows) {
    lo = std::min(lo, axis(r.stimulus));
    hi = std::max(hi, axis(r.stimulus));
  }
  // Thresholds within reach widen the axis to show them, as far as the
  // stimuli's own span once more on either side.
  const double span = hi - lo;
  const double reach = span > 0 ? span : 1.0;
  std::set<std::size_t> criteria;
  for (const stats::ThresholdEstimate& t : fit.thresholds) {
    if (!std::isfinite(t.estimate) || (d.logX && !(t.estimate > 0))) continue;
    const double a = axis(t.estimate);
    if (a < lo - reach || a > hi + reach) {
      out.notes.push_back("The threshold at " +
                          stats::psychometric::CriterionText(options.thresholds[t.criterion]) +
                          (t.unit.empty() ? "" : " of " + t.unit) +
                          " lies far beyond the stimuli and is not marked in the figure.");
      continue;
    }
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  // A margin of 5 % each side; one level alone gets a span of its own (a
  // factor of 10 either way on a log axis, ±1 on a linear one).  The axis
  // holds stimuli; `shown` is the same in the axis's own coordinate.
  const double width = hi - lo;
  const double margin = width > 0 ? 0.05 * width : 1.0;
  d.x = {value(lo - margin), value(hi + margin)};
  const Range shown{lo - margin, hi + margin};

  const bool manyUnits = fit.units.size() > 1 && options.unitKey != stats::UnitKey::Task;
  std::set<double> lapses;
  for (const Key& key : keys) {
    const auto [unit, task, kk] = key;
    const tasks::KOption k = kk == 0 ? tasks::KOption() : tasks::KOption(kk);
    DataSeries s;
    s.name = TaskText(*task, k);
    if (manyUnits) {
      std::string unitName = fit.units[unit];
      if (options.unitKey == stats::UnitKey::GroupTask) unitName = unitName.substr(0, unitName.find(" / "));
      s.name = unitName + ", " + s.name;
    }
    for (int i = 0; i < kFitCurveSamples; ++i) {
      const double a = i == kFitCurveSamples - 1
                           ? shown.hi
                           : shown.lo + (shown.hi - shown.lo) * i / (kFitCurveSamples - 1);
      const double x = value(a);
      s.x.push_back(x);
      s.pc.push_back(stats::FittedAt(fit, options, unit, x, *task, k).pc);
    }
    s.guessing = task->GuessingRate(k);
    const double lapse = fit.unitValues[unit].lapse;
    s.ceiling = 1 - lapse * (1 - s.guessing);
    if (lapse > 0) lapses.insert(lapse);
    d.series.push_back(std::move(s));
  }
  if (!lapses.empty()) {
    d.ceilingText = lapses.size() == 1
                        ? "upper asymptote 1 \u2212 \u03bb(1 \u2212 p_g), lapse \u03bb = " + Short(*lapses.begin())
                        : "upper asymptote 1 \u2212 \u03bb(1 \u2212 p_g), \u03bb per unit";
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const stats::StimulusCounts& r = rows[i];
    const stats::ProportionInterval ci = stats::ExactInterval(r.correct, r.trials, options.level);
    d.points.push_back({seriesOf[i], r.stimulus,
                        static_cast<double>(r.correct) / static_cast<double>(r.trials), ci.lower,
                        ci.upper});
  }
  d.pointsText = "C/N, " + Percent(options.level) + " exact (Clopper\u2013Pearson) interval";

  std::string criteriaText;
  for (const stats::ThresholdEstimate& t : fit.thresholds) {
    if (!std::isfinite(t.estimate) || (d.logX && !(t.estimate > 0))) continue;
    const double a = axis(t.estimate);
    if (a < shown.lo || a > shown.hi) continue;
    // The threshold in the colour of its unit's first curve.
    std::size_t series = 0;
    for (std::size_t j = 0; j < keys.size(); ++j) {
      if (t.unit.empty() || fit.units[std::get<0>(keys[j])] == t.unit) {
        series = j;
        break;
      }
    }
    d.marks.push_back({series, t.estimate, t.lower, t.upper,
                       stats::psychometric::CriterionText(options.thresholds[t.criterion])});
    if (criteria.insert(t.criterion).second) {
      criteriaText += (criteriaText.empty() ? "" : "; ") +
                      stats::psychometric::CriterionText(options.thresholds[t.criterion]);
    }
  }
  // One criterion needs no label on its marks: the legend names it.
  if (criteria.size() == 1) {
    for (DataMark& mark : d.marks) mark.label.clear();
  }
  if (!d.marks.empty()) {
    d.marksText = (criteria.size() == 1 ? "threshold at " + criteriaText : std::string("thresholds")) +
                  ", " + Percent(options.level) + " profile-likelihood interval";
  }
  return out;
}

FitFigure ReplicatedFigure(const stats::ReplicatedEstimate& estimate,
                           std::span<const stats::AssessorCounts> assessors,
                           const std::vector<std::string>& labels, double guessing,
                           double level, const std::string& modelName) {
  FitFigure out;
  FigureSpec& spec = out.spec;
  spec.kind = FigureKind::Data;
  DataFigure& d = spec.data;
  d.xTitle = "Assessor";
  d.x = {0.5, static_cast<double>(assessors.size()) + 0.5};
  d.categories = labels;
  d.categories.resize(assessors.size());
  for (std::size_t i = 0; i < d.categories.size(); ++i) {
    if (d.categories[i].empty()) d.categories[i] = std::to_string(i + 1);
  }
  DataSeries s;
  s.name = "assessor's C/N";
  s.guessing = guessing;
  d.series.push_back(std::move(s));
  for (std::size_t i = 0; i < assessors.size(); ++i) {
    const stats::AssessorProportion p = stats::ProportionOfAssessor(assessors[i], level);
    d.points.push_back({0, static_cast<double>(i + 1), p.pc, p.pcLower, p.pcUpper});
  }
  d.pointsText = Percent(level) + " exact (Clopper\u2013Pearson) interval";
  d.bandText = "mean Pc " + Short(estimate.pc) + " (" + modelName + "), " + Percent(level) +
               " profile interval " + Short(estimate.pcLower) + "\u2013" + Short(estimate.pcUpper);
  d.mean = estimate.pc;
  d.bandLower = estimate.pcLower;
  d.bandUpper = estimate.pcUpper;
  return out;
}

}  // namespace mafc::plot
