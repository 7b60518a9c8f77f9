#include "stats/Replicated.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "precise/Precise.h"
#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/Proportion.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Where the searches look first: γ on a grid dense near 0 (where most panels
// are) and near 1; μ likewise near both ends.
constexpr double kStartGammaGrid[] = {0.01, 0.05, 0.15, 0.3, 0.5, 0.7, 0.9, 0.99};
constexpr double kProfileGrid[] = {0.0, 1e-3, 0.01, 0.05, 0.1, 0.2, 0.3,
                                   0.45, 0.6, 0.75, 0.9, 0.97, 1.0};
constexpr double kMuGrid[] = {0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99};
constexpr int kMaxNewtonSteps = 200;

// −ℓ for the minimiser, with the impossible counts (−inf) a large finite
// value so that its parabolic steps stay finite.
double Cost(double logLikelihood) {
  return std::isfinite(logLikelihood) ? -logLikelihood : 1e300;
}

// The maximum along γ = 0: the binomial on the pooled answers, μ̂ the pooled
// proportion (on the model's scale, at least 0 in the chance-corrected one).
ReplicatedFit BinomialEdge(const BetaBinomialLikelihood& likelihood) {
  const long double guessing = likelihood.Guessing();
  const long double guessingComplement = likelihood.GuessingComplement();
  const long double c = static_cast<long double>(likelihood.TotalCorrect());
  const long double n = static_cast<long double>(likelihood.TotalTrials());
  double mu = static_cast<double>(c / n);
  if (likelihood.ChanceCorrected()) {
    const long double excess = c - n * guessing;
    mu = excess > 0.0L ? static_cast<double>(excess / (n * guessingComplement)) : 0.0;
  }
  return {mu, 0.0, likelihood.LogLikelihood(mu, 0.0)};
}

// The maximum along γ = 1, where an assessor's count has probability
// (1 − μ) b + μ δ, b its probability under guessing (0 correct in the
// beta-binomial) and δ = 1 for all correct: concave in μ.
ReplicatedFit MixtureEdge(const BetaBinomialLikelihood& likelihood) {
  const std::vector<double> logGuess = likelihood.GroupLogProbabilities(0.0, 0.0);
  const auto& groups = likelihood.Groups();
  struct Part {
    double b;
    double delta;
    double count;
  };
  std::vector<Part> parts;
  for (std::size_t j = 0; j < groups.size(); ++j) {
    const double b = std::exp(logGuess[j]);
    const double delta = groups[j].correct == groups[j].trials ? 1.0 : 0.0;
    if (b == 0.0 && delta == 0.0) return {0.0, 1.0, -kInf};
    parts.push_back({b, delta, groups[j].count});
  }
  const auto slope = [&](double mu) {
    double s = 0.0;
    for (const Part& p : parts) s += p.count * (p.delta - p.b) / ((1.0 - mu) * p.b + mu * p.delta);
    return s;
  };
  double mu;
  if (!(slope(0.0) > 0.0)) {
    mu = 0.0;
  } else if (!(slope(1.0) < 0.0)) {
    mu = 1.0;
  } else {
    // Inside (0, 1) the slope is finite; bisect until both ends are inside.
    double lo = 0.0, hi = 1.0;
    while (lo == 0.0 || hi == 1.0) {
      const double mid = 0.5 * (lo + hi);
      (slope(mid) > 0.0 ? lo : hi) = mid;
      if (hi - lo < 1e-300) break;
    }
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        slope, lo, hi, boost::math::tools::eps_tolerance<double>(52), iterations);
    mu = 0.5 * (root.first + root.second);
  }
  return {mu, 1.0, likelihood.LogLikelihood(mu, 1.0)};
}

struct InteriorSearch {
  ReplicatedFit fit;
  bool converged;  // to an interior stationary point
};

// Newton's method from the best point of a grid, kept inside the open
// square: a step that would leave it goes half way to the edge, and a search
// that keeps doing so is heading for an edge, whose own maximum the caller
// compares.
InteriorSearch NewtonInside(const BetaBinomialLikelihood& likelihood) {
  double mu = 0.5, gamma = 0.1, best = -kInf;
  for (double m : kMuGrid) {
    for (double g : kStartGammaGrid) {
      const double value = likelihood.LogLikelihood(m, g);
      if (value > best) {
        best = value;
        mu = m;
        gamma = g;
      }
    }
  }
  if (!std::isfinite(best)) return {{mu, gamma, best}, false};
  int towardsEdge = 0;
  double lastRelative = kInf;
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const LogLikelihoodDerivatives d = likelihood.Derivatives(mu, gamma);
    // Where ℓ is not concave the Hessian is shifted down by λ until it is
    // (Levenberg), which turns the step towards the gradient.
    double hmm = d.dMuMu, hgg = d.dGammaGamma;
    const double half = 0.5 * (hmm + hgg);
    const double largestEigen =
        half + std::sqrt(0.25 * (hmm - hgg) * (hmm - hgg) + d.dMuGamma * d.dMuGamma);
    const bool concave = largestEigen < 0.0;
    if (!concave) {
      const double shift = largestEigen + 1e-3 * (std::fabs(hmm) + std::fabs(hgg)) + 1e-8;
      hmm -= shift;
      hgg -= shift;
    }
    const double det = hmm * hgg - d.dMuGamma * d.dMuGamma;
    double sm = -(hgg * d.dMu - d.dMuGamma * d.dGamma) / det;
    double sg = -(hmm * d.dGamma - d.dMuGamma * d.dMu) / det;
    // A step out through γ = 0 far from where μ maximises ℓ at this γ says
    // little about γ: μ is settled first, at this γ, and only then is γ let
    // go towards the edge (whose own maximum the caller compares).
    if (sg < 0.0 && gamma + sg <= 0.0) {
      const double alone = -d.dMu / hmm;
      if (std::fabs(alone) > 1e-10 * std::min(mu, 1.0 - mu)) {
        sm = alone;
        sg = 0.0;
      }
    }
    // The largest t ≤ 1 keeping μ + t sm and γ + t sg inside, halved when the
    // edge is closer than a whole step.
    double t = 1.0;
    const auto limit = [&](double x, double s) {
      if (s < 0.0 && x + s <= 0.0) t = std::min(t, 0.5 * x / -s);
      if (s > 0.0 && x + s >= 1.0) t = std::min(t, 0.5 * (1.0 - x) / s);
    };
    limit(mu, sm);
    limit(gamma, sg);
    towardsEdge = t < 1.0 ? towardsEdge + 1 : 0;
    if (towardsEdge > 60) return {{mu, gamma, d.value}, false};
    const double relative = std::max(std::fabs(sm) / mu, std::fabs(sg) / gamma);
    // Near the maximum the gain a step promises, (g·s)/2, is below the
    // rounding of ℓ itself, and comparing values says nothing: the full
    // Newton step is taken as it is.  It has settled when it is below 1e-13
    // of the point, or when it stops shrinking while already small: the
    // rounding of the gradient then sets its size (a likelihood nearly flat
    // in γ holds γ̂ to about 1e-10).
    const double promised = 0.5 * (d.dMu * sm + d.dGamma * sg);
    const double noise = 1e-12 * (1.0 + std::fabs(d.value));
    if (concave && t == 1.0 && promised <= noise) {
      mu += sm;
      gamma += sg;
      const bool settled = relative <= 1e-13 || (relative <= 1e-8 && relative > 0.5 * lastRelative);
      lastRelative = relative;
      if (settled) return {{mu, gamma, likelihood.LogLikelihood(mu, gamma)}, true};
      continue;
    }
    lastRelative = relative;
    // Backtracking until ℓ does not fall.
    double nm = mu + t * sm, ng = gamma + t * sg, value = likelihood.LogLikelihood(nm, ng);
    int halvings = 0;
    while (!(value >= d.value) && halvings < 60) {
      t *= 0.5;
      nm = mu + t * sm;
      ng = gamma + t * sg;
      value = likelihood.LogLikelihood(nm, ng);
      ++halvings;
    }
    if (!(value >= d.value) || (nm == mu && ng == gamma)) return {{mu, gamma, d.value}, false};
    mu = nm;
    gamma = ng;
  }
  return {{mu, gamma, likelihood.LogLikelihood(mu, gamma)}, false};
}

// The maximum over the closed square, or γ held at 0.
ReplicatedFit Fit(const BetaBinomialLikelihood& likelihood, bool noOverdispersion) {
  const ReplicatedFit binomial = BinomialEdge(likelihood);
  if (noOverdispersion) return binomial;
  // Every assessor perfect (or, in the beta-binomial, every answer wrong):
  // ℓ = 0, the largest a log-probability can be, and γ has no effect.
  if (binomial.logLikelihood == 0.0) return binomial;
  ReplicatedFit best = binomial;
  const ReplicatedFit mixture = MixtureEdge(likelihood);
  if (mixture.logLikelihood > best.logLikelihood) best = mixture;
  const InteriorSearch inside = NewtonInside(likelihood);
  if (inside.converged && inside.fit.logLikelihood >= best.logLikelihood) return inside.fit;
  const double slack = 1e-9 * std::max(1.0, std::fabs(best.logLikelihood));
  if (!inside.converged && inside.fit.logLikelihood > best.logLikelihood + slack) {

    throw Error(ErrorKind::NoConvergence, 
        "The beta-binomial fit did not converge: Newton's method stopped at mu = " +
        ShortestText(inside.fit.mu) + ", gamma = " + ShortestText(inside.fit.gamma) +
        " without settling.",
        "replicated_fit", {{"mu", ShortestText(inside.fit.mu)}, {"gamma", ShortestText(inside.fit.gamma)}});
  }
  if (best.mu == 0.0 || best.mu == 1.0) best.gamma = 0.0;
  return best;
}

SuccessProbability ModelGuessing(const Task& task, KOption k, ReplicatedModel model) {
  if (model == ReplicatedModel::BetaBinomial) {
    GuessingProbability(task, k);  // checks K
    return {0.0L, 1.0L};
  }
  return GuessingProbability(task, k);
}

// The profile of μ: γ profiled out, or held at 0.
double Profile(const BetaBinomialLikelihood& likelihood, double mu, bool noOverdispersion) {
  return noOverdispersion ? likelihood.LogLikelihood(mu, 0.0)
                          : ProfileAt(likelihood, mu).logLikelihood;
}

// max over γ of ℓ(μ, γ) by Newton's method on ∂ℓ/∂γ from `gamma`, for the
// profile's neighbouring points, whose γ moves little; false where it is not
// concave on the way or heads for γ = 1, which ProfileAt's grid then settles.
bool ProfileFrom(const BetaBinomialLikelihood& likelihood, double mu, double gamma,
                 ReplicatedFit& out) {
  double lo = 0.0, hi = 1.0;
  gamma = std::clamp(gamma, 0.0, 0.99);
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const LogLikelihoodDerivatives d = likelihood.Derivatives(mu, gamma);
    if (!(d.dGammaGamma < 0.0)) return false;
    if (gamma == 0.0 && !(d.dGamma > 0.0)) {
      out = {mu, 0.0, d.value};
      return true;
    }
    if (d.dGamma > 0.0) lo = gamma;
    if (d.dGamma < 0.0) hi = gamma;
    double next = gamma - d.dGamma / d.dGammaGamma;
    if (next >= 1.0) return false;
    if (next <= 0.0) next = lo == 0.0 && gamma > 0.0 ? 0.0 : 0.5 * (lo + hi);
    if (!(next >= lo && next <= hi)) next = 0.5 * (lo + hi);
    const bool settled = std::fabs(next - gamma) <= 1e-14 * gamma || d.dGamma == 0.0;
    gamma = next;
    if (settled) {
      out = {mu, gamma, likelihood.LogLikelihood(mu, gamma)};
      return true;
    }
  }
  return false;
}

// The bound of {μ : profile(μ) ≥ cutoff} between the estimate and `edge`
// (0 or 1): the edge itself where the profile stays above the cutoff there,
// otherwise the root, bracketed by halving the distance to the edge.  Each
// profile starts from the γ of the one before; at the root ProfileAt's grid
// checks that no other γ does better, and if one does the search is run
// again with the grid at every point.
double ProfileBound(const BetaBinomialLikelihood& likelihood, const ReplicatedFit& fit,
                    double edge, double cutoff, bool noOverdispersion, bool gridOnly = false) {
  const double estimate = fit.mu;
  if (estimate == edge) return edge;
  double hint = fit.gamma;
  const auto profile = [&](double mu) {
    if (noOverdispersion) return likelihood.LogLikelihood(mu, 0.0);
    ReplicatedFit p{};
    if (gridOnly || mu <= 0.0 || mu >= 1.0 || !ProfileFrom(likelihood, mu, hint, p)) {
      p = ProfileAt(likelihood, mu);
    }
    if (mu > 0.0 && mu < 1.0) hint = p.gamma;
    return p.logLikelihood;
  };
  const auto f = [&](double mu) { return profile(mu) - cutoff; };
  if (f(edge) >= 0.0) return edge;
  hint = fit.gamma;
  double inner = estimate;  // f ≥ 0 here
  double outer = estimate;
  double distance = edge - estimate;
  double bound = 0.0;
  for (;;) {
    distance *= 0.5;
    const double next = edge - distance;
    if (next == edge || next == outer) {
      bound = outer;  // within rounding of the edge
      break;
    }
    outer = next;
    if (f(outer) < 0.0) {
      std::uintmax_t iterations = 200;
      double lo = std::min(inner, outer), hi = std::max(inner, outer);
      const auto root = boost::math::tools::toms748_solve(
          f, lo, hi, boost::math::tools::eps_tolerance<double>(50), iterations);
      if (iterations >= 200) {
        throw Error(ErrorKind::NoConvergence, "The profile-likelihood bound did not converge.",
                    "profile_bound");
      }
      bound = 0.5 * (root.first + root.second);
      break;
    }
    inner = outer;
  }
  if (!noOverdispersion && !gridOnly && bound > 0.0 && bound < 1.0) {
    const double tracked = profile(bound);
    const double checked = ProfileAt(likelihood, bound).logLikelihood;
    if (checked > tracked + 1e-12 * std::max(1.0, std::fabs(checked))) {
      return ProfileBound(likelihood, fit, edge, cutoff, noOverdispersion, true);
    }
  }
  return bound;
}

// A mean μ on the model's scale as Pc with its complement.
SuccessProbability PcOfMean(double mu, ReplicatedModel model, SuccessProbability guessing) {
  if (model == ReplicatedModel::BetaBinomial) return {mu, 1.0L - mu};
  return {guessing.p + guessing.q * mu, guessing.q * (1.0L - mu)};
}

}  // namespace

const Choice<ReplicatedModel>& ReplicatedModelChoice() {
  static const Choice<ReplicatedModel> choice(
      "replicated model", {{"chance-corrected", ReplicatedModel::ChanceCorrected,
                 "Pc = p_g + (1 - p_g) pi with pi ~ Beta: nobody below guessing"},
                {"beta-binomial", ReplicatedModel::BetaBinomial, "Pc ~ Beta"}});
  return choice;
}

void CheckAssessors(std::span<const AssessorCounts> assessors) {
  if (assessors.empty()) {
    throw Error(ErrorKind::BadInput, "No assessors were given; the replicated analysis needs the counts of "
                     "at least one assessor.", "no_assessors");
  }
  std::int64_t total = 0;
  for (const AssessorCounts& a : assessors) {
    CheckCounts(a.correct, a.trials);
    if (a.trials > kMaxAssessorTrials) {
      throw Error(ErrorKind::LimitReached,
                       "The number of trials " + std::to_string(a.trials) + " of one assessor is above " + std::to_string(kMaxAssessorTrials) +
                       ", the largest number of trials per assessor handled.",
                  "assessor_trials_above",
                  {{"trials", std::to_string(a.trials)}, {"max", std::to_string(kMaxAssessorTrials)}});
    }
    total += a.trials;
    if (total > kMaxTrialCount) {
      throw Error(ErrorKind::LimitReached, "The assessors' trials add up to more than 10^7 = " +
                       std::to_string(kMaxTrialCount) + ", the largest number of trials handled.",
                  "assessors_total_above", {{"max", std::to_string(kMaxTrialCount)}});
    }
  }
}

BetaBinomialLikelihood ReplicatedLikelihood(const Task& task, KOption k, ReplicatedModel model,
                                            std::span<const AssessorCounts> assessors) {
  CheckAssessors(assessors);
  const SuccessProbability g = ModelGuessing(task, k, model);
  return BetaBinomialLikelihood(assessors, g.p, g.q);
}

ReplicatedFit ProfileAt(const BetaBinomialLikelihood& likelihood, double mu) {
  if (mu <= 0.0 || mu >= 1.0) return {mu, 0.0, likelihood.LogLikelihood(mu, 0.0)};
  constexpr std::size_t kPoints = std::size(kProfileGrid);
  double values[kPoints];
  std::size_t best = 0;
  for (std::size_t i = 0; i < kPoints; ++i) {
    values[i] = likelihood.LogLikelihood(mu, kProfileGrid[i]);
    if (values[i] > values[best]) best = i;
  }
  ReplicatedFit fit{mu, kProfileGrid[best], values[best]};
  if (best == 0 && !(likelihood.Derivatives(mu, 0.0).dGamma > 0.0)) return fit;
  double lo = kProfileGrid[best == 0 ? 0 : best - 1];
  double hi = kProfileGrid[best + 1 == kPoints ? best : best + 1];
  if (hi == 1.0) {
    // Next to γ = 1, where the derivatives are not formed: Brent's method.
    std::uintmax_t iterations = 200;
    const auto [gamma, cost] = boost::math::tools::brent_find_minima(
        [&](double g) { return Cost(likelihood.LogLikelihood(mu, g)); }, lo, hi,
        std::numeric_limits<double>::digits / 2, iterations);
    if (-cost > fit.logLikelihood) fit = {mu, gamma, -cost};
    return fit;
  }
  // Newton's method on ∂ℓ/∂γ, kept inside the bracket by bisection on the
  // derivative's sign.
  double gamma = kProfileGrid[best];
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const LogLikelihoodDerivatives d = likelihood.Derivatives(mu, gamma);
    if (d.dGamma > 0.0) lo = gamma;
    if (d.dGamma < 0.0) hi = gamma;
    double next = d.dGammaGamma < 0.0 ? gamma - d.dGamma / d.dGammaGamma : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const bool settled = std::fabs(next - gamma) <= 1e-14 * gamma || d.dGamma == 0.0;
    gamma = next;
    if (settled || hi - lo <= 1e-15 * hi) {
      const double value = likelihood.LogLikelihood(mu, gamma);
      if (value > fit.logLikelihood) fit = {mu, gamma, value};
      return fit;
    }
  }
  throw Error(ErrorKind::NoConvergence, "The profile likelihood at mu = " + ShortestText(mu) +
                                  " did not converge in gamma.",
              "replicated_profile", {{"mu", ShortestText(mu)}});
}

ReplicatedFit FitReplicated(const BetaBinomialLikelihood& likelihood) {
  return Fit(likelihood, false);
}

MeanInterval ProfileInterval(const BetaBinomialLikelihood& likelihood, const ReplicatedFit& fit,
                             double level, bool noOverdispersion) {
  CheckLevel(level);
  const double q =
      quantile(boost::math::chi_squared_distribution<double, BoostPolicy>(1.0), level);
  const double cutoff = fit.logLikelihood - 0.5 * q;
  return {ProfileBound(likelihood, fit, 0.0, cutoff, noOverdispersion),
          ProfileBound(likelihood, fit, 1.0, cutoff, noOverdispersion)};
}

AssessorProportion ProportionOfAssessor(const AssessorCounts& assessor, double level) {
  const ProportionInterval interval = ExactInterval(assessor.correct, assessor.trials, level);
  return {assessor.correct, assessor.trials,
          static_cast<double>(assessor.correct) / static_cast<double>(assessor.trials),
          interval.lower, interval.upper};
}

double NullMean(const Task& task, KOption k, ReplicatedModel model, const NullValue& null) {
  const NullPoint point = ResolveNull(task, k, null);
  return model == ReplicatedModel::BetaBinomial ? static_cast<double>(point.pc.p) : point.pd;
}

ReplicatedEstimate EstimateReplicated(const Task& task, KOption k,
                                      std::span<const AssessorCounts> assessors,
                                      const ReplicatedOptions& options) {
  CheckLevel(options.level);
  const SuccessProbability guessing = GuessingProbability(task, k);
  const BetaBinomialLikelihood likelihood = ReplicatedLikelihood(task, k, options.model, assessors);
  const bool fixedGamma = options.noOverdispersion;
  const ReplicatedFit fit = Fit(likelihood, fixedGamma);
  const bool corrected = options.model == ReplicatedModel::ChanceCorrected;
  const bool signedBelow = !corrected && HasDPrimeBelowGuessing(task, k);

  ReplicatedEstimate e{};
  e.k = k.value_or(0);
  e.assessors = static_cast<std::int64_t>(assessors.size());
  e.correct = likelihood.TotalCorrect();
  e.trials = likelihood.TotalTrials();
  e.mu = fit.mu;
  e.gamma = fit.gamma;
  e.logLikelihood = fit.logLikelihood;

  // Standard errors from the observed information where μ̂ is interior.
  e.seMu = e.seGamma = kNaN;
  if (fit.mu > 0.0 && fit.mu < 1.0 && fit.gamma < 1.0) {
    const LogLikelihoodDerivatives d = likelihood.Derivatives(fit.mu, fit.gamma);
    if (fit.gamma > 0.0) {
      const double det = d.dMuMu * d.dGammaGamma - d.dMuGamma * d.dMuGamma;
      if (det > 0.0 && d.dMuMu < 0.0) {
        e.seMu = std::sqrt(-d.dGammaGamma / det);
        e.seGamma = std::sqrt(-d.dMuMu / det);
      }
    } else if (d.dMuMu < 0.0) {
      e.seMu = std::sqrt(-1.0 / d.dMuMu);
    }
  }

  const MeanInterval interval = ProfileInterval(likelihood, fit, options.level, fixedGamma);
  e.muLower = interval.lower;
  e.muUpper = interval.upper;

  // The scales: Pc, Pd and d' of the mean, and the bounds mapped alike.
  const auto pcOf = [&](double mu) { return PcOfMean(mu, options.model, guessing); };
  const auto dprimeOf = [&](double mu) {
    return DPrimeOfProportion(task, k, pcOf(mu), signedBelow);
  };
  const auto pdOf = [&](double mu) {
    return corrected ? mu : ProportionOfDiscriminators(mu, guessing);
  };
  e.pc = static_cast<double>(pcOf(fit.mu).p);
  e.pcLower = static_cast<double>(pcOf(e.muLower).p);
  e.pcUpper = static_cast<double>(pcOf(e.muUpper).p);
  e.pd = pdOf(fit.mu);
  e.pdLower = pdOf(e.muLower);
  e.pdUpper = pdOf(e.muUpper);
  e.dprime = dprimeOf(fit.mu);
  e.dprimeLower = dprimeOf(e.muLower);
  e.dprimeUpper = dprimeOf(e.muUpper);
  const double pcPerMu = corrected ? static_cast<double>(guessing.q) : 1.0;
  e.sePc = e.seMu * pcPerMu;
  e.sePd = e.pd > 0.0 ? e.sePc / static_cast<double>(guessing.q) : kNaN;
  e.seDprime = kNaN;
  const bool atEdge = !signedBelow && e.pc <= guessing.p;
  if (std::isfinite(e.dprime) && !atEdge && std::isfinite(e.sePc)) {
    try {
      e.seDprime = e.sePc / task.PcSlope(e.dprime, k);
    } catch (const Error& error) {
      if (error.Kind() == ErrorKind::NoConvergence) throw;
      throw error.WithKind(ErrorKind::BadInput);
    }
  }

  // Over-dispersion on the boundary γ = 0.
  e.overdispersionG2 = e.overdispersionP = kNaN;
  if (!fixedGamma) {
    const double atZero = BinomialEdge(likelihood).logLikelihood;
    const double g2 = std::max(0.0, 2.0 * (fit.logLikelihood - atZero));
    e.overdispersionG2 = g2;
    e.overdispersionP =
        g2 > 0.0 ? 0.5 * cdf(complement(
                             boost::math::chi_squared_distribution<double, BoostPolicy>(1.0), g2))
                 : 1.0;
  }

  e.pChance = UpperTail(e.trials, guessing, e.correct);
  const TestOptions& test = options.test;
  CheckNull(test.null);
  const bool difference = test.kind == TestKind::Difference;
  if (difference && test.null.value == 0.0) {
    e.testStatistic = kNaN;
    e.pValue = e.pChance;
  } else {
    const double mu0 = NullMean(task, k, options.model, test.null);
    const double atNull = Profile(likelihood, mu0, fixedGamma);
    const double r = std::sqrt(std::max(0.0, 2.0 * (fit.logLikelihood - atNull)));
    e.testStatistic = fit.mu < mu0 ? -r : r;
    e.pValue = difference ? NormalAbove(e.testStatistic) : NormalAbove(-e.testStatistic);
  }
  return e;
}

}  // namespace mafc::stats
