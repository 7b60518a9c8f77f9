#include "stats/TwoAc.h"

#include <cmath>
#include <limits>
#include <string>

#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/ProfileLikelihood.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRoot2 = 1.4142135623730950488;

struct Cells {
  double logA, logM, logB;
};

Cells LogCells(double tau, double dprime) {
  const double lower = (-tau - dprime) / kRoot2, upper = (tau - dprime) / kRoot2;
  return {LogCdf(lower), LogCdfDifference(upper, lower), LogSf(upper)};
}

void CheckTwoAcCounts(const TwoAcCounts& c) {
  for (const auto& [count, what] : {std::pair{c.preferA, "preferring A"},
                                    std::pair{c.noPreference, "with no preference"},
                                    std::pair{c.preferB, "preferring B"}})
    if (count < 0)
      throw Error(ErrorKind::OutOfRange, std::string("The number of answers ") + what + " is " +
                       std::to_string(count) + "; it cannot be negative.",
                  "answers_negative", {{"what", what}, {"count", std::to_string(count)}});
  const std::int64_t n = c.preferA + c.noPreference + c.preferB;
  if (n < 1) throw Error(ErrorKind::OutOfRange, "There are no answers; the 2-AC design needs at least one.",
                        "no_answers");
  if (n > kMaxTrialCount)
    throw Error(ErrorKind::LimitReached, "The number of trials " + std::to_string(n) + " is above 10^7 = " +
                     std::to_string(kMaxTrialCount) + ", the largest number of trials handled.",
                "trials_above", {{"trials", std::to_string(n)}, {"max", std::to_string(kMaxTrialCount)}});
}

void CheckNull(double dprime0) {
  if (!std::isfinite(dprime0))
    throw Error(ErrorKind::OutOfRange, "d'0 = " + ShortestText(dprime0) + " is not a finite number.",
                "dprime0_not_finite", {{"value", ShortestText(dprime0)}});
}

struct Likelihood {
  double a, m, b;
  explicit Likelihood(const TwoAcCounts& c)
      : a(static_cast<double>(c.preferA)),
        m(static_cast<double>(c.noPreference)),
        b(static_cast<double>(c.preferB)) {}
  double operator()(double tau, double dprime) const {
    const Cells cells = LogCells(tau, dprime);
    return CountTimesLog(a, cells.logA) + CountTimesLog(m, cells.logM) +
           CountTimesLog(b, cells.logB);
  }
  double Saturated() const { return SaturatedLogLikelihood({a, m, b}); }
  // max over τ ≥ 0 of ℓ(τ, δ); at δ = 0 the outer cells are equal and the
  // maximum is theirs pooled.
  double ProfileAt(double dprime, double tauStart) const {
    if (dprime == 0.0) {
      const double n = a + m + b;
      return CountTimesLog(a + b, std::log((a + b) / (2 * n))) + CountTimesLog(m, std::log(m / n));
    }
    return MaximiseUnimodal([&](double tau) { return (*this)(tau, dprime); }, tauStart, 0.0, kInf,
                            0.5)
        .value;
  }
};

double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

double PValueOf(double statistic, Alternative alternative) {
  if (std::isnan(statistic)) return kNaN;
  switch (alternative) {
    case Alternative::Greater:
      return NormalAbove(statistic);
    case Alternative::Less:
      return NormalAbove(-statistic);
    case Alternative::TwoSided:
      break;
  }
  return std::fmin(1.0, 2.0 * NormalAbove(std::fabs(statistic)));
}

struct Fit {
  double tau, dprime, tauSe, dprimeSe;
};

Fit FitCounts(const Likelihood& l) {
  const double n = l.a + l.m + l.b;
  const double z1 = kRoot2 * Probit(l.a / n, (l.m + l.b) / n);
  const double z2 = kRoot2 * Probit((l.a + l.m) / n, l.b / n);
  Fit fit{(z2 - z1) / 2, -(z1 + z2) / 2, kNaN, kNaN};
  // No "no preference" answer: the two thresholds meet, τ̂ = 0 exactly.
  if (l.m == 0 && !std::isnan(fit.tau)) fit.tau = 0.0;
  if (std::isfinite(z1) && std::isfinite(z2) && l.m > 0) {
    // Var(z_i) = 2γ_i(1 − γ_i)/(N φ_i²), Cov = 2γ₁(1 − γ₂)/(N φ₁ φ₂) for the
    // cumulative proportions γ₁ = a/N, γ₂ = (a + m)/N.
    const double g1 = l.a / n, g2 = (l.a + l.m) / n, h1 = 1 - g1, h2 = l.b / n;
    const auto density = [](double z) { return std::exp(-z * z / 4) / std::sqrt(2 * M_PI); };
    const double f1 = density(z1), f2 = density(z2);
    const double v11 = 2 * g1 * h1 / (n * f1 * f1), v22 = 2 * g2 * h2 / (n * f2 * f2);
    const double v12 = 2 * g1 * h2 / (n * f1 * f2);
    fit.tauSe = std::sqrt((v11 - 2 * v12 + v22) / 4);
    fit.dprimeSe = std::sqrt((v11 + 2 * v12 + v22) / 4);
  }
  return fit;
}

double Statistic(const Likelihood& l, const Fit& fit, const TwoAcOptions& options) {
  if (options.statistic == TwoAcStatistic::Wald)
    return (fit.dprime - options.dprime0) / fit.dprimeSe;
  if (std::isnan(fit.dprime)) return 0.0;
  const double tauStart = std::isfinite(fit.tau) ? fit.tau : 1.0;
  const double deviance =
      std::fmax(0.0, 2.0 * (l.Saturated() - l.ProfileAt(options.dprime0, tauStart)));
  return Sign(fit.dprime - options.dprime0) * std::sqrt(deviance);
}

}  // namespace

const Choice<TwoAcStatistic>& TwoAcStatisticChoice() {
  static const Choice<TwoAcStatistic> choice(
      "2-AC statistic", {{"likelihood", TwoAcStatistic::Likelihood, "the signed likelihood root"},
                    {"wald", TwoAcStatistic::Wald, "the Wald statistic (d' - d'0)/se"}});
  return choice;
}

const Choice<Alternative>& AlternativeChoice() {
  static const Choice<Alternative> choice(
      "alternative", {{"two-sided", Alternative::TwoSided, "d' differs from d'0 (preference)"},
                      {"greater", Alternative::Greater, "d' above d'0 (difference)"},
                      {"less", Alternative::Less, "d' below d'0 (similarity)"}});
  return choice;
}

TwoAcEstimate EstimateTwoAc(const TwoAcCounts& counts, const TwoAcOptions& options) {
  CheckTwoAcCounts(counts);
  CheckLevel(options.level);
  CheckNull(options.dprime0);
  const Likelihood l(counts);
  const Fit fit = FitCounts(l);
  TwoAcEstimate e{};
  e.preferA = counts.preferA;
  e.noPreference = counts.noPreference;
  e.preferB = counts.preferB;
  e.tau = fit.tau;
  e.dprime = fit.dprime;
  e.tauSe = fit.tauSe;
  e.dprimeSe = fit.dprimeSe;
  e.logLikelihood = l.Saturated();

  const double limit = ChiSquaredLimit(options.level);
  const double tauStart = std::isfinite(fit.tau) ? fit.tau : 1.0;
  const double dprimeStart = std::isfinite(fit.dprime) ? fit.dprime : 0.0;
  const auto dprimeDeviance = [&](double d) {
    return std::fmax(0.0, 2.0 * (e.logLikelihood - l.ProfileAt(d, tauStart)));
  };
  const auto tauDeviance = [&](double tau) {
    const Maximum m =
        MaximiseUnimodal([&](double d) { return l(tau, d); }, dprimeStart, -kInf, kInf, 0.5);
    return std::fmax(0.0, 2.0 * (e.logLikelihood - m.value));
  };
  const ProfileBounds d = ProfileInterval(dprimeDeviance, fit.dprime, limit, -kInf, kInf);
  const ProfileBounds t = ProfileInterval(tauDeviance, fit.tau, limit, 0.0, kInf);
  e.dprimeLower = d.lower;
  e.dprimeUpper = d.upper;
  e.tauLower = t.lower;
  e.tauUpper = t.upper;
  e.statistic = Statistic(l, fit, options);
  e.pValue = PValueOf(e.statistic, options.alternative);
  return e;
}

TwoAcPower PowerForTwoAc(double tau, double dprime, std::int64_t trials, double alpha,
                         const TwoAcOptions& test) {
  if (!(tau >= 0.0 && std::isfinite(tau)))
    throw Error(ErrorKind::OutOfRange, "tau = " + ShortestText(tau) + " is not a finite number of at least 0.",
                "tau_outside", {{"value", ShortestText(tau)}});
  if (!std::isfinite(dprime)) throw Error(ErrorKind::OutOfRange, "d' = " + ShortestText(dprime) + " is not finite.",
                                         "dprime_not_finite", {{"value", ShortestText(dprime)}});
  CheckAlpha(alpha);
  CheckNull(test.dprime0);
  if (trials < 1 || trials > kMaxTwoAcPowerTrials)
    throw Error(ErrorKind::LimitReached, "The number of trials " + std::to_string(trials) +
                     " is outside 1 to " + std::to_string(kMaxTwoAcPowerTrials) +
                     ", the numbers of trials whose outcomes the power enumerates.",
                "two_ac_power_trials",
                {{"trials", std::to_string(trials)}, {"max", std::to_string(kMaxTwoAcPowerTrials)}});
  const Cells cells = LogCells(tau, dprime);
  const double n = static_cast<double>(trials);
  const double logFactorialN = std::lgamma(n + 1);
  double power = 0.0;
  for (std::int64_t a = 0; a <= trials; ++a) {
    for (std::int64_t b = 0; a + b <= trials; ++b) {
      const std::int64_t m = trials - a - b;
      const Likelihood l({a, m, b});
      const Fit fit = FitCounts(l);
      if (!(PValueOf(Statistic(l, fit, test), test.alternative) <= alpha)) continue;
      const double da = static_cast<double>(a), db = static_cast<double>(b),
                   dm = static_cast<double>(m);
      power += std::exp(logFactorialN - std::lgamma(da + 1) - std::lgamma(dm + 1) -
                        std::lgamma(db + 1) + CountTimesLog(da, cells.logA) +
                        CountTimesLog(dm, cells.logM) + CountTimesLog(db, cells.logB));
    }
  }
  return {tau,
          dprime,
          trials,
          alpha,
          std::exp(cells.logA),
          std::exp(cells.logM),
          std::exp(cells.logB),
          std::fmin(power, 1.0)};
}

}  // namespace mafc::stats
