// The fit of stats/Psychometric.h: checks, units and starting values, the
// maximum, standard errors, profile-likelihood intervals and thresholds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/Psychometric.h"
#include "stats/PsychometricBootstrap.h"
#include "stats/PsychometricModel.h"
#include "stats/PsychometricThreshold.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

using psychometric::Constraint;
using psychometric::Layout;
using psychometric::Maximise;
using psychometric::Maximum;
using psychometric::Natural;
using psychometric::Row;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// How far a profile bound is looked for before it is declared absent: e^±40
// of the stimulus's unit around α, β times or over e^8.
constexpr double kMaxLogStep = 40.0;
constexpr double kMaxLogBetaStep = 8.0;

std::string UnitName(const StimulusCounts& r, const std::vector<std::string>& groups,
                     UnitKey key) {
  std::string task(r.task->Name());
  if (r.k) task += " k=" + std::to_string(*r.k);
  switch (key) {
    case UnitKey::Group: return groups[r.group];
    case UnitKey::Task: return task;
    case UnitKey::GroupTask: return groups[r.group] + " / " + task;
  }
  return {};
}


std::vector<Row> MakeRows(const std::vector<StimulusCounts>& in,
                          const std::vector<std::string>& groups, const PsychometricOptions& o,
                          std::vector<std::string>* units, std::vector<std::size_t>* rowUnit) {
  if (in.empty()) throw Error(ErrorKind::BadInput, "There are no rows to fit.", "no_rows");
  std::map<std::string, std::size_t> index;
  std::vector<Row> rows;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const StimulusCounts& r = in[i];
    const std::string where = "row " + std::to_string(i + 1) + ": ";
    if (r.group >= groups.size()) throw Error(ErrorKind::Usage, where + "the group index has no name.",
                                             "row_group", {{"row", std::to_string(i + 1)}});
    if (!std::isfinite(r.stimulus) || (o.scale == StimulusScale::Linear && !(r.stimulus > 0.0)))
      throw Error(ErrorKind::OutOfRange, where + "the stimulus must be " +
                       std::string(o.scale == StimulusScale::Linear
                                       ? "a finite number above 0 (give log stimuli with the log scale)"
                                       : "a finite number") +
                       "; got " + ShortestText(r.stimulus) + ".",
                  o.scale == StimulusScale::Linear ? ErrorReason("row_stimulus_linear") : ErrorReason("row_stimulus"),
                  {{"row", std::to_string(i + 1)}, {"value", ShortestText(r.stimulus)}});
    try {
      CheckCounts(r.correct, r.trials);
      r.task->CheckK(r.k);
    } catch (const Error& e) {
      throw e.Prefixed(where);
    }
    const std::string name = UnitName(r, groups, o.unitKey);
    auto [it, added] = index.emplace(name, units->size());
    if (added) units->push_back(name);
    const SuccessProbability g = GuessingProbability(*r.task, r.k);
    const double c = static_cast<double>(r.correct), n = static_cast<double>(r.trials);
    rows.push_back({psychometric::LnStimulus(r.stimulus, o.scale), c, n - c, r.task, r.k, static_cast<double>(g.p),
                    static_cast<double>(g.q), it->second,
                    std::lgamma(n + 1.0) - std::lgamma(c + 1.0) - std::lgamma(n - c + 1.0)});
    rowUnit->push_back(it->second);
  }
  return rows;
}

// A β needs two stimulus levels among the rows it governs.
void CheckLevels(const std::vector<Row>& rows, const Layout& layout,
                 const std::vector<std::string>& units) {
  std::map<int, std::pair<double, bool>> seen;  // β slot → first ln x, two levels
  for (const Row& r : rows) {
    const int j = layout.slot[1][r.unit];
    if (j < 0) continue;
    auto [it, added] = seen.emplace(j, std::make_pair(r.lnx, false));
    if (!added && r.lnx != it->second.first) it->second.second = true;
  }
  for (const auto& [j, s] : seen) {
    if (s.second) continue;
    std::string who;
    for (std::size_t u = 0; u < layout.units; ++u)
      if (layout.slot[1][u] == j) who = units[u];
    throw Error(ErrorKind::BadInput, "The slope β cannot be estimated from one stimulus level" +
                     (layout.units > 1 ? " (unit " + who + ")" : std::string()) +
                     ": every row it governs has the same stimulus.  Give two or more levels, "
                     "share β across units, or use the linear form, which holds β at 1.",
                layout.units > 1 ? ErrorReason("beta_one_level_unit") : ErrorReason("beta_one_level"),
                {{"unit", who}});
  }
}

std::vector<double> StartingPoint(const std::vector<Row>& rows, const Layout& layout) {
  std::vector<double> theta(layout.size, 0.0);
  const double lapse0 = std::min(0.02, layout.lapseMax / 2.0);
  std::vector<double> lnd(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const double n = r.c + r.f;
    const double lam = layout.slot[2][r.unit] >= 0 ? lapse0 : layout.held[2];
    double p = (r.c + 0.5) / (n + 1.0);
    p = (p - lam * r.pg) / (1.0 - lam);
    p = std::clamp(p, r.pg + 0.05 * r.qg, 1.0 - 0.02 / (n + 1.0));
    double d = 1.0;
    try {
      d = r.task->DPrime(p, r.k);
    } catch (const std::exception&) {
    }
    lnd[i] = std::log(std::max(d, 0.05));
  }
  // β by regression of ln d' on ln x within units, a per unit from it.
  std::map<int, std::pair<double, double>> beta;  // slot → Σ w x y, Σ w x²
  std::vector<double> mx(layout.units, 0.0), my(layout.units, 0.0), w(layout.units, 0.0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double n = rows[i].c + rows[i].f;
    mx[rows[i].unit] += n * rows[i].lnx;
    my[rows[i].unit] += n * lnd[i];
    w[rows[i].unit] += n;
  }
  for (std::size_t u = 0; u < layout.units; ++u) {
    mx[u] /= w[u];
    my[u] /= w[u];
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int j = layout.slot[1][rows[i].unit];
    if (j < 0) continue;
    const double n = rows[i].c + rows[i].f, dx = rows[i].lnx - mx[rows[i].unit];
    beta[j].first += n * dx * (lnd[i] - my[rows[i].unit]);
    beta[j].second += n * dx * dx;
  }
  for (const auto& [j, s] : beta) {
    const double b = s.first / s.second;
    theta[static_cast<std::size_t>(j)] = std::isfinite(b) && b > 0.2 ? std::min(b, 10.0) : 1.0;
  }
  std::map<int, std::pair<double, double>> a;  // slot → Σ w a, Σ w
  for (std::size_t u = 0; u < layout.units; ++u) {
    const int jb = layout.slot[1][u];
    const double b = jb < 0 ? layout.held[1] : theta[static_cast<std::size_t>(jb)];
    auto& s = a[layout.slot[0][u]];
    s.first += w[u] * (mx[u] - my[u] / b);
    s.second += w[u];
  }
  for (const auto& [j, s] : a) theta[static_cast<std::size_t>(j)] = s.first / s.second;
  for (std::size_t j = 0; j < layout.size; ++j)
    if (layout.isLapse[j]) theta[j] = lapse0;
  return theta;
}

// (−H)⁻¹ over the indices not on a bound; NaN rows where it fails.
std::vector<double> Covariance(const psychometric::Evaluation& ev, const Maximum& mx,
                               std::size_t n, bool* ok) {
  std::vector<std::size_t> idx;
  for (std::size_t j = 0; j < n; ++j)
    if (!mx.atBound[j]) idx.push_back(j);
  const std::size_t m = idx.size();
  std::vector<double> cov(n * n, kNaN);
  // Gauss–Jordan on −H restricted to idx.
  std::vector<double> a(m * m), inv(m * m, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    inv[i * m + i] = 1.0;
    for (std::size_t j = 0; j < m; ++j) a[i * m + j] = -ev.hessian[idx[i] * n + idx[j]];
  }
  *ok = true;
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (std::fabs(a[r * m + c]) > std::fabs(a[p * m + c])) p = r;
    if (!(std::fabs(a[p * m + c]) > 0.0)) {
      *ok = false;
      return cov;
    }
    for (std::size_t j = 0; j < m; ++j) {
      std::swap(a[c * m + j], a[p * m + j]);
      std::swap(inv[c * m + j], inv[p * m + j]);
    }
    const double piv = a[c * m + c];
    for (std::size_t j = 0; j < m; ++j) {
      a[c * m + j] /= piv;
      inv[c * m + j] /= piv;
    }
    for (std::size_t r = 0; r < m; ++r) {
      if (r == c) continue;
      const double f = a[r * m + c];
      if (f == 0.0) continue;
      for (std::size_t j = 0; j < m; ++j) {
        a[r * m + j] -= f * a[c * m + j];
        inv[r * m + j] -= f * inv[c * m + j];
      }
    }
  }
  for (std::size_t i = 0; i < m; ++i) {
    if (!(inv[i * m + i] > 0.0)) *ok = false;
    for (std::size_t j = 0; j < m; ++j) cov[idx[i] * n + idx[j]] = inv[i * m + j];
  }
  return cov;
}

// One side of a profile-likelihood interval.  The profiled quantity ψ moves
// away from its estimate along t ≥ 0 (ψ = ψ̂ ± t, or ψ̂·e^±t for β); each
// point is a fit of the others with ψ held, warm-started from the nearest
// point found so far.
class Profile {
 public:
  enum class Coordinate { Additive, Multiplicative, Lapse };

  Profile(const std::vector<Row>& rows, const Layout& layout, const Maximum& best, double level)
      : rows_(rows), layout_(layout), best_(best),
        q_(boost::math::quantile(boost::math::chi_squared_distribution<double, BoostPolicy>(1.0),
                                 level)) {}

  // ψ at one end of the interval; ±inf (or the lapse's bound) when the
  // profile never falls far enough; NaN, with `why`, when a fit fails.
  // `set(θ, ψ)` puts ψ into θ; `constraint` (may be null) makes the held
  // index a function of the others.
  double Bound(int index, double estimate, double step, Coordinate coord, int dir,
               Constraint* constraint, const std::function<void(double)>& setTarget,
               std::string* why) {
    std::vector<std::pair<double, std::vector<double>>> found{{0.0, best_.theta}};
    auto psiAt = [&](double t) {
      switch (coord) {
        case Coordinate::Additive: return estimate + dir * t;
        case Coordinate::Multiplicative: return estimate * std::exp(dir * t);
        case Coordinate::Lapse: return estimate + dir * t;
      }
      return kNaN;
    };
    bool failed = false;
    auto f = [&](double t) {
      const double psi = psiAt(t);
      std::size_t near = 0;
      for (std::size_t i = 1; i < found.size(); ++i)
        if (std::fabs(found[i].first - t) < std::fabs(found[near].first - t)) near = i;
      std::vector<double> theta = found[near].second;
      std::vector<bool> held(layout_.size, false);
      if (constraint) {
        setTarget(psi);
      } else {
        theta[static_cast<std::size_t>(index)] = psi;
        held[static_cast<std::size_t>(index)] = true;
      }
      std::string w;
      const std::optional<Maximum> m = Maximise(rows_, layout_, theta, held, constraint, &w);
      if (!m) {
        failed = true;
        if (why) *why = w;
        return kNaN;
      }
      found.emplace_back(t, m->theta);
      return 2.0 * (best_.logLikelihood - m->logLikelihood) - q_;
    };
    double limit = coord == Coordinate::Multiplicative ? kMaxLogBetaStep : kMaxLogStep;
    if (coord == Coordinate::Lapse) limit = dir > 0 ? layout_.lapseMax - estimate : estimate;
    if (limit <= 0.0) return estimate;
    double lo = 0.0, flo = -q_;
    double t = std::min(step > 0.0 && std::isfinite(step) ? step : 0.1, limit);
    double ft = f(t);
    while (!failed && ft < 0.0) {
      if (t >= limit) {
        if (coord == Coordinate::Lapse) return psiAt(limit);
        return dir > 0 ? kInf : (coord == Coordinate::Multiplicative ? 0.0 : -kInf);
      }
      lo = t;
      flo = ft;
      t = std::min(2.0 * t, limit);
      ft = f(t);
    }
    if (failed || std::isnan(ft)) return kNaN;
    std::uintmax_t iterations = 100;
    const auto r = boost::math::tools::toms748_solve(
        [&](double x) {
          const double v = f(x);
          return std::isnan(v) ? 0.0 : v;
        },
        lo, t, flo, ft, boost::math::tools::eps_tolerance<double>(44),
        iterations);
    if (failed) return kNaN;
    return psiAt(0.5 * (r.first + r.second));
  }

 private:
  const std::vector<Row>& rows_;
  const Layout& layout_;
  const Maximum& best_;
  double q_;
};

}  // namespace

void CheckPsychometricOptions(const PsychometricOptions& o) {
  CheckLevel(o.level);
  if (!(o.lapseMax > 0.0 && o.lapseMax < 1.0))
    throw Error(ErrorKind::OutOfRange, "The largest lapse rate must lie between 0 and 1 (exclusive); got " +
                     ShortestText(o.lapseMax) + ".",
                "lapse_max_outside", {{"value", ShortestText(o.lapseMax)}});
  if (!o.estimateLapse && !(o.lapse >= 0.0 && o.lapse < 1.0))
    throw Error(ErrorKind::OutOfRange, "The lapse rate must lie in [0, 1); got " + ShortestText(o.lapse) + ".",
                "lapse_outside", {{"value", ShortestText(o.lapse)}});
  if (o.bootstrapDraws < 0 || o.bootstrapDraws > 1'000'000)
    throw Error(ErrorKind::OutOfRange, "The number of bootstrap draws must be from 0 to 1000000; got " +
                     std::to_string(o.bootstrapDraws) + ".",
                "bootstrap_draws", {{"value", std::to_string(o.bootstrapDraws)}});
  if (o.seed < 0)
    throw Error(ErrorKind::OutOfRange, "The seed must be a whole number from 0 to 2^63 - 1; got " +
                     std::to_string(o.seed) + ".",
                "seed_outside", {{"value", std::to_string(o.seed)}});
  if (o.form == DPrimeForm::Linear && o.separateBeta)
    throw Error(ErrorKind::Usage, "The linear form holds β at 1: there is no β to separate.",
                "linear_beta");
  if (!o.estimateLapse && o.separateLapse)
    throw Error(ErrorKind::Usage, "A lapse rate held at a value cannot be separate per unit; estimate it.",
                "lapse_held_separate");
  for (const ThresholdCriterion& c : o.thresholds) psychometric::CheckCriterion(c);
}

const Choice<DPrimeForm>& DPrimeFormChoice() {
  static const Choice<DPrimeForm> choice(
      "form", {{"power", DPrimeForm::Power, "d' = (x/alpha)^beta"},
               {"linear", DPrimeForm::Linear, "d' = x/alpha = g x (beta held at 1)"}});
  return choice;
}

const Choice<StimulusScale>& StimulusScaleChoice() {
  static const Choice<StimulusScale> choice(
      "stimulus scale", {{"linear", StimulusScale::Linear, "the stimulus is x (> 0)"},
                         {"log10", StimulusScale::Log10, "the stimulus is log10 x"},
                         {"ln", StimulusScale::Ln, "the stimulus is ln x"}});
  return choice;
}

const Choice<UnitKey>& UnitKeyChoice() {
  static const Choice<UnitKey> choice(
      "unit", {{"group", UnitKey::Group, "each group"},
               {"task", UnitKey::Task, "each task and K"},
               {"group-task", UnitKey::GroupTask, "each task and K of each group"}});
  return choice;
}

const Choice<FitParameter>& FitParameterChoice() {
  static const Choice<FitParameter> choice(
      "parameter", {{"alpha", FitParameter::Alpha, "the stimulus at d' = 1"},
                    {"beta", FitParameter::Beta, "the exponent of d' = (x/alpha)^beta"},
                    {"lapse", FitParameter::Lapse, "the lapse rate"}});
  return choice;
}

const char* FitParameterName(FitParameter p) { return FitParameterChoice().NameOf(p).data(); }

std::vector<FittedRow> FittedRows(const PsychometricFit& fit, const PsychometricOptions& options,
                                  const std::vector<StimulusCounts>& rows) {
  if (rows.size() != fit.fittedPc.size()) throw Error(ErrorKind::Usage, "These are not the fit's rows.", "fit_other_rows");
  std::vector<FittedRow> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StimulusCounts& r = rows[i];
    const FittedPoint p = FittedAt(fit, options, fit.rowUnit[i], r.stimulus, *r.task, r.k);
    out.push_back({p.dprime, fit.fittedPc[i],
                   static_cast<double>(r.correct) / static_cast<double>(r.trials)});
  }
  return out;
}

PsychometricFit FitPsychometric(const std::vector<StimulusCounts>& input,
                                const std::vector<std::string>& groups,
                                const PsychometricOptions& options) {
  CheckPsychometricOptions(options);
  PsychometricFit fit{};
  std::vector<Row> rows = MakeRows(input, groups, options, &fit.units, &fit.rowUnit);
  const Layout layout = psychometric::MakeLayout(fit.units.size(), options);
  CheckLevels(rows, layout, fit.units);

  std::string why;
  const std::optional<Maximum> best =
      Maximise(rows, layout, StartingPoint(rows, layout), std::vector<bool>(layout.size, false),
               nullptr, &why);
  if (!best)
    throw Error(ErrorKind::NoConvergence, "The maximum-likelihood fit did not converge: " + why +
                     ".  The data may not determine the parameters (every level near chance, "
                     "or every level all correct); fix β or λ, or add levels.",
                "fit_not_converged", {{"why", why}});
  const std::size_t n = layout.size;
  const psychometric::Evaluation ev = psychometric::Evaluate(rows, layout, best->theta);
  bool covOk = false;
  const std::vector<double> cov = Covariance(ev, *best, n, &covOk);
  if (!covOk) fit.notes.push_back("The observed information is singular: standard errors are undefined.");

  fit.logLikelihood = best->logLikelihood;
  fit.iterations = best->iterations;
  fit.freeParameters = static_cast<std::int64_t>(n);
  fit.df = static_cast<std::int64_t>(rows.size()) - static_cast<std::int64_t>(n);
  fit.seed = options.seed;
  fit.bootstrapDraws = options.bootstrapDraws;
  fit.bootstrapPValue = kNaN;
  const auto probs = psychometric::RowProbabilities(rows, layout, best->theta);
  fit.deviance = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double N = rows[i].c + rows[i].f;
    fit.deviance += BinomialDeviance(rows[i].c, rows[i].f, {rows[i].c / N, rows[i].f / N},
                                     {probs[i].first, probs[i].second});
    fit.fittedPc.push_back(probs[i].first);
    fit.fittedErrorRate.push_back(probs[i].second);
  }
  for (std::size_t u = 0; u < fit.units.size(); ++u) {
    const Natural nat = psychometric::NaturalOf(layout, best->theta, u);
    fit.unitValues.push_back({psychometric::OnScale(nat.a, options.scale), nat.beta, nat.lapse});
  }

  Profile profile(rows, layout, *best, options.level);
  const FitParameter kinds[3] = {FitParameter::Alpha, FitParameter::Beta, FitParameter::Lapse};
  for (int p = 0; p < 3; ++p) {
    std::vector<int> done;
    for (std::size_t u = 0; u < layout.units; ++u) {
      const int j = layout.slot[p][u];
      const bool shared = j < 0 || layout.slot[p][layout.units - 1] == layout.slot[p][0] ||
                          layout.units == 1;
      if (std::find(done.begin(), done.end(), j) != done.end()) continue;
      done.push_back(j);
      ParameterEstimate e{kinds[p], shared ? "" : fit.units[u], 0, kNaN, kNaN, kNaN, j < 0, false};
      if (j < 0) {
        const double v = layout.held[p];
        e.estimate = p == 0 ? psychometric::OnScale(v, options.scale) : v;
        fit.parameters.push_back(e);
        continue;
      }
      const std::size_t js = static_cast<std::size_t>(j);
      const double v = best->theta[js];
      const double se = std::sqrt(cov[js * n + js]);
      e.atBound = best->atBound[js];
      if (p == 0) {
        e.estimate = psychometric::OnScale(v, options.scale);
        const double scale = options.scale == StimulusScale::Linear ? e.estimate
                             : options.scale == StimulusScale::Log10 ? 1.0 / 2.302585092994045684
                                                                     : 1.0;
        e.se = scale * se;
      } else {
        e.estimate = v;
        e.se = se;
      }
      if (options.profileIntervals) {
        const Profile::Coordinate coord = p == 0   ? Profile::Coordinate::Additive
                                          : p == 1 ? Profile::Coordinate::Multiplicative
                                                   : Profile::Coordinate::Lapse;
        const double step = p == 1 ? se / v : (p == 2 ? std::max(se, 0.005) : se);
        double bounds[2];
        for (int side = 0; side < 2; ++side) {
          std::string w;
          bounds[side] = profile.Bound(j, v, step, coord, side == 0 ? -1 : 1, nullptr, {}, &w);
          if (std::isnan(bounds[side]))
            fit.notes.push_back(std::string("The profile bound of ") + FitParameterName(kinds[p]) +
                                (e.unit.empty() ? "" : " (" + e.unit + ")") +
                                " was not found: " + w + ".");
        }
        e.lower = p == 0 ? psychometric::OnScale(bounds[0], options.scale) : bounds[0];
        e.upper = p == 0 ? psychometric::OnScale(bounds[1], options.scale) : bounds[1];
      }
      fit.parameters.push_back(e);
    }
  }

  // Thresholds per criterion and unit, with profile intervals in ln x.
  for (std::size_t c = 0; c < options.thresholds.size(); ++c) {
    const ThresholdCriterion& crit = options.thresholds[c];
    for (std::size_t u = 0; u < layout.units; ++u) {
      ThresholdEstimate t{c, fit.units[u], kNaN, kNaN, kNaN, kNaN, kNaN};
      const Natural nat = psychometric::NaturalOf(layout, best->theta, u);
      const std::optional<double> lnT = psychometric::LnThreshold(crit, nat);
      if (!lnT) {
        fit.notes.push_back("The threshold at " + psychometric::CriterionText(crit) + " of " +
                            fit.units[u] + " is not reached: the lapse rate caps Pc below it.");
        fit.thresholds.push_back(t);
        continue;
      }
      t.estimate = psychometric::OnScale(*lnT, options.scale);
      if (options.profileIntervals) {
        const int ja = layout.slot[0][u];
        double target = *lnT;
        Constraint constraint = psychometric::ThresholdConstraint(layout, u, crit, &target);
        const double se = std::sqrt(cov[static_cast<std::size_t>(ja) * n + static_cast<std::size_t>(ja)]);
        double bounds[2];
        for (int side = 0; side < 2; ++side) {
          std::string w;
          bounds[side] = profile.Bound(ja, *lnT, std::isfinite(se) ? std::max(se, 1e-3) : 0.1,
                                       Profile::Coordinate::Additive, side == 0 ? -1 : 1,
                                       &constraint, [&](double v) { target = v; }, &w);
          if (std::isnan(bounds[side]))
            fit.notes.push_back("A profile bound of the threshold at " +
                                psychometric::CriterionText(crit) + " of " + fit.units[u] +
                                " was not found: " + w + ".");
        }
        t.lower = psychometric::OnScale(bounds[0], options.scale);
        t.upper = psychometric::OnScale(bounds[1], options.scale);
      }
      fit.thresholds.push_back(t);
    }
  }

  if (options.bootstrapDraws > 0)
    psychometric::Bootstrap(rows, layout, *best, fit.deviance, options, &fit);
  return fit;
}

FittedPoint FittedAt(const PsychometricFit& fit, const PsychometricOptions& options,
                     std::size_t unit, double stimulus, const Task& task, KOption k) {
  if (unit >= fit.unitValues.size()) throw Error(ErrorKind::Usage, "There is no such unit in the fit.", "fit_no_unit");
  const UnitValues& v = fit.unitValues[unit];
  const double a = psychometric::LnStimulus(v.alpha, options.scale);
  const double d = std::exp(v.beta * (psychometric::LnStimulus(stimulus, options.scale) - a));
  const SuccessProbability g = GuessingProbability(task, k);
  const double pt = task.Pc(d, k);
  return {d, (1.0 - v.lapse) * pt + v.lapse * static_cast<double>(g.p)};
}

}  // namespace mafc::stats
