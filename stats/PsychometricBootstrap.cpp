#include "stats/PsychometricBootstrap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "stats/Estimate.h"
#include "stats/PsychometricThreshold.h"
#include "stats/TaskScales.h"

namespace mafc::stats::psychometric {

double Quantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
  const double h = (static_cast<double>(sorted.size()) - 1.0) * p;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

void Bootstrap(const std::vector<Row>& rows, const Layout& layout, const Maximum& best,
               double deviance, const PsychometricOptions& options, PsychometricFit* fit) {
  const auto probs = RowProbabilities(rows, layout, best.theta);
  std::mt19937_64 engine(static_cast<std::uint64_t>(options.seed));
  const std::size_t nt = fit->thresholds.size();
  std::vector<std::vector<double>> thresholds(nt);
  std::vector<Row> draw = rows;
  std::int64_t reached = 0, converged = 0;
  for (int b = 0; b < options.bootstrapDraws; ++b) {
    if (options.progress && !options.progress(b, options.bootstrapDraws))
      throw Error(ErrorKind::Usage, "The bootstrap was stopped after " + std::to_string(b) + " draws.",
                  "bootstrap_stopped", {{"draws", std::to_string(b)}});
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::int64_t n = static_cast<std::int64_t>(rows[i].c + rows[i].f);
      const bool fromErrors = probs[i].second < probs[i].first;
      std::binomial_distribution<std::int64_t> bin(n, fromErrors ? probs[i].second : probs[i].first);
      const std::int64_t x = bin(engine);
      const double c = static_cast<double>(fromErrors ? n - x : x);
      draw[i].c = c;
      draw[i].f = static_cast<double>(n) - c;
      draw[i].logChoose = std::lgamma(static_cast<double>(n) + 1.0) - std::lgamma(c + 1.0) -
                          std::lgamma(static_cast<double>(n) - c + 1.0);
    }
    const std::optional<Maximum> m =
        Maximise(draw, layout, best.theta, std::vector<bool>(layout.size, false), nullptr, nullptr);
    if (!m) continue;
    ++converged;
    const auto p = RowProbabilities(draw, layout, m->theta);
    double d = 0.0;
    for (std::size_t i = 0; i < draw.size(); ++i) {
      const double N = draw[i].c + draw[i].f;
      d += BinomialDeviance(draw[i].c, draw[i].f, {draw[i].c / N, draw[i].f / N},
                            {p[i].first, p[i].second});
    }
    // Deviances that agree to rounding count as reaching the data's.
    if (d >= deviance * (1.0 - 1e-12)) ++reached;
    for (std::size_t t = 0; t < nt; ++t) {
      const ThresholdEstimate& te = fit->thresholds[t];
      std::size_t unit = 0;
      while (fit->units[unit] != te.unit) ++unit;
      const std::optional<double> ln =
          LnThreshold(options.thresholds[te.criterion], NaturalOf(layout, m->theta, unit));
      if (ln) thresholds[t].push_back(*ln);
    }
  }
  fit->bootstrapFailures = options.bootstrapDraws - converged;
  fit->bootstrapPValue = (1.0 + static_cast<double>(reached)) / (1.0 + static_cast<double>(converged));
  const double lo = (1.0 - options.level) / 2.0, hi = 1.0 - lo;
  for (std::size_t t = 0; t < nt; ++t) {
    std::sort(thresholds[t].begin(), thresholds[t].end());
    fit->thresholds[t].bootLower = OnScale(Quantile(thresholds[t], lo), options.scale);
    fit->thresholds[t].bootUpper = OnScale(Quantile(thresholds[t], hi), options.scale);
  }
}

}  // namespace mafc::stats::psychometric
