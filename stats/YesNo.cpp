#include "stats/YesNo.h"

#include <cmath>
#include <limits>
#include <string>

#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/ProfileLikelihood.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void CheckYesNoCounts(const YesNoCounts& c) {
  const auto check = [](std::int64_t count, std::int64_t trials, const char* what,
                        const char* trialsWhat) {
    if (trials < 1)
      throw Error(ErrorKind::OutOfRange, std::string("The number of ") + trialsWhat + " is " +
                       std::to_string(trials) + "; it must be at least 1.",
                  "design_trials_below", {{"what", trialsWhat}, {"trials", std::to_string(trials)}});
    if (trials > kMaxTrialCount)
      throw Error(ErrorKind::LimitReached, std::string("The number of ") + trialsWhat + " " +
                       std::to_string(trials) + " is above 10^7 = " +
                       std::to_string(kMaxTrialCount) + ", the largest number of trials handled.",
                  "design_trials_above",
                  {{"what", trialsWhat}, {"trials", std::to_string(trials)}, {"max", std::to_string(kMaxTrialCount)}});
    if (count < 0)
      throw Error(ErrorKind::OutOfRange, std::string("The number of ") + what + " is " + std::to_string(count) +
                       "; it cannot be negative.",
                  "design_count_negative", {{"what", what}, {"count", std::to_string(count)}});
    if (count > trials)
      throw Error(ErrorKind::OutOfRange, std::to_string(count) + " " + what + " out of " + std::to_string(trials) +
                       " " + trialsWhat + ": there cannot be more " + what + " than " +
                       trialsWhat + ".",
                  "design_count_above",
                  {{"what", what}, {"count", std::to_string(count)}, {"trials", std::to_string(trials)},
                   {"of", trialsWhat}});
  };
  check(c.hits, c.signalTrials, "hits", "signal trials");
  check(c.falseAlarms, c.noiseTrials, "false alarms", "noise trials");
}

void CheckNullDPrime(double dprime0) {
  if (!std::isfinite(dprime0))
    throw Error(ErrorKind::OutOfRange, "d'0 = " + ShortestText(dprime0) + " is not a finite number.",
                "dprime0_not_finite", {{"value", ShortestText(dprime0)}});
}

// The log-likelihood of the counts at (d', c), and its value at the
// saturated fit (the rates themselves), which every (H, F) reaches.
struct Likelihood {
  double h, m, f, r;  // hits, misses, false alarms, correct rejections

  explicit Likelihood(const YesNoCounts& c)
      : h(static_cast<double>(c.hits)),
        m(static_cast<double>(c.signalTrials - c.hits)),
        f(static_cast<double>(c.falseAlarms)),
        r(static_cast<double>(c.noiseTrials - c.falseAlarms)) {}

  double operator()(double dprime, double criterion) const {
    const double a = dprime / 2 - criterion, b = -dprime / 2 - criterion;
    return CountTimesLog(h, LogCdf(a)) + CountTimesLog(m, LogSf(a)) +
           CountTimesLog(f, LogCdf(b)) + CountTimesLog(r, LogSf(b));
  }
  double Saturated() const {
    return SaturatedLogLikelihood({h, m}) + SaturatedLogLikelihood({f, r});
  }
  // 2[ℓ̂ − max_c ℓ(d', c)].
  double DPrimeDeviance(double dprime) const {
    const Maximum best = MaximiseUnimodal([&](double c) { return (*this)(dprime, c); }, -0.0,
                                          -kInf, kInf);
    return std::fmax(0.0, 2.0 * (Saturated() - best.value));
  }
  double CriterionDeviance(double criterion) const {
    const Maximum best = MaximiseUnimodal([&](double d) { return (*this)(d, criterion); }, 0.0,
                                          -kInf, kInf);
    return std::fmax(0.0, 2.0 * (Saturated() - best.value));
  }
};

double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

double LikelihoodRoot(const YesNoCounts& counts, double dprime0) {
  if (dprime0 == 0.0)
    return TableLikelihoodRoot(
        {counts.hits, counts.signalTrials, counts.falseAlarms, counts.noiseTrials});
  const Likelihood l(counts);
  const double dHat =
      ProbitOfCounts(l.h, l.h + l.m) - ProbitOfCounts(l.f, l.f + l.r);
  // d̂' undetermined (all or no answers "A"): the counts say nothing.
  if (std::isnan(dHat)) return 0.0;
  return Sign(dHat - dprime0) * std::sqrt(l.DPrimeDeviance(dprime0));
}

double CorrectedRate(std::int64_t count, std::int64_t trials, Correction correction) {
  return CorrectedProportion(count, trials, correction);
}

// Φ⁻¹ of a rate given by counts, the complement formed from the counts.
double ProbitOfRate(std::int64_t count, std::int64_t trials, Correction correction) {
  double c = static_cast<double>(count), n = static_cast<double>(trials);
  if (correction == Correction::LogLinear) {
    c += 0.5;
    n += 1.0;
  } else if (correction == Correction::Half) {
    if (count == 0) c = 0.5;
    if (count == trials) c = n - 0.5;
  }
  return ProbitOfCounts(c, n);
}

// Var(z(p̂)) = p(1 − p)/(n φ(z)²) on the raw number of trials.
double ProbitVariance(double z, double p, std::int64_t trials) {
  const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * M_PI);
  return p * (1.0 - p) / (static_cast<double>(trials) * density * density);
}

}  // namespace

double YesNoPValue(const YesNoCounts& counts, YesNoTest test, double dprime0) {
  CheckYesNoCounts(counts);
  CheckNullDPrime(dprime0);
  if (test == YesNoTest::Fisher) {
    if (dprime0 != 0.0)
      throw Error(ErrorKind::Usage, "Fisher's exact test is of d'0 = 0 only; d'0 = " + ShortestText(dprime0) +
                       " needs the likelihood test.",
                  "fisher_null", {{"value", ShortestText(dprime0)}});
    return FisherPValue({counts.hits, counts.signalTrials, counts.falseAlarms, counts.noiseTrials});
  }
  return NormalAbove(LikelihoodRoot(counts, dprime0));
}

YesNoEstimate EstimateYesNo(const YesNoCounts& counts, const YesNoOptions& options) {
  CheckYesNoCounts(counts);
  CheckLevel(options.level);
  YesNoEstimate e{};
  e.hits = counts.hits;
  e.signalTrials = counts.signalTrials;
  e.falseAlarms = counts.falseAlarms;
  e.noiseTrials = counts.noiseTrials;
  e.hitRate = CorrectedRate(counts.hits, counts.signalTrials, options.correction);
  e.falseAlarmRate = CorrectedRate(counts.falseAlarms, counts.noiseTrials, options.correction);
  const double zh = ProbitOfRate(counts.hits, counts.signalTrials, options.correction);
  const double zf = ProbitOfRate(counts.falseAlarms, counts.noiseTrials, options.correction);
  e.dprime = zh - zf;
  e.criterion = -(zh + zf) / 2;
  e.dprimeSe = e.criterionSe = kNaN;
  if (std::isfinite(zh) && std::isfinite(zf)) {
    e.dprimeSe = std::sqrt(ProbitVariance(zh, e.hitRate, counts.signalTrials) +
                           ProbitVariance(zf, e.falseAlarmRate, counts.noiseTrials));
    e.criterionSe = e.dprimeSe / 2;
  }

  // The intervals belong to the counts, whatever the correction.
  const Likelihood l(counts);
  const double rawZh = ProbitOfCounts(l.h, l.h + l.m), rawZf = ProbitOfCounts(l.f, l.f + l.r);
  const double limit = ChiSquaredLimit(options.level);
  const ProfileBounds d = ProfileInterval([&](double x) { return l.DPrimeDeviance(x); },
                                          rawZh - rawZf, limit, -kInf, kInf);
  const ProfileBounds c = ProfileInterval([&](double x) { return l.CriterionDeviance(x); },
                                          -(rawZh + rawZf) / 2, limit, -kInf, kInf);
  e.dprimeLower = d.lower;
  e.dprimeUpper = d.upper;
  e.criterionLower = c.lower;
  e.criterionUpper = c.upper;

  CheckNullDPrime(options.dprime0);
  e.statistic = kNaN;
  if (options.test == YesNoTest::Likelihood) {
    e.statistic = LikelihoodRoot(counts, options.dprime0);
    e.pValue = NormalAbove(e.statistic);
  } else {
    e.pValue = YesNoPValue(counts, YesNoTest::Fisher, options.dprime0);
  }
  return e;
}

namespace {

void CheckPowerArguments(double dprime, double criterion, double alpha, double dprime0) {
  CheckDPrime(dprime);
  if (!std::isfinite(dprime)) throw Error(ErrorKind::OutOfRange, "d' = " + ShortestText(dprime) + " is not finite.",
                                         "dprime_not_finite", {{"value", ShortestText(dprime)}});
  if (!std::isfinite(criterion))
    throw Error(ErrorKind::OutOfRange, "The criterion c = " + ShortestText(criterion) + " is not a finite number.",
                "criterion_not_finite", {{"value", ShortestText(criterion)}});
  CheckAlpha(alpha);
  CheckNullDPrime(dprime0);
}

struct AnswerProbabilities {
  SuccessProbability hit, falseAlarm;
};

AnswerProbabilities ProbabilitiesOf(double dprime, double criterion) {
  const double a = dprime / 2 - criterion, b = -dprime / 2 - criterion;
  return {{std::exp(LogCdf(a)), std::exp(LogSf(a))}, {std::exp(LogCdf(b)), std::exp(LogSf(b))}};
}

}  // namespace

YesNoPower PowerForYesNo(double dprime, double criterion, std::int64_t signalTrials,
                         std::int64_t noiseTrials, double alpha, YesNoTest test,
                         double dprime0) {
  CheckPowerArguments(dprime, criterion, alpha, dprime0);
  CheckYesNoCounts({0, signalTrials, 0, noiseTrials});
  if (test == YesNoTest::Fisher && dprime0 != 0.0) YesNoPValue({0, 1, 0, 1}, test, dprime0);

  const AnswerProbabilities p = ProbabilitiesOf(dprime, criterion);
  const double power = PowerOverTable(signalTrials, p.hit, noiseTrials, p.falseAlarm,
                                      [&](std::int64_t h, std::int64_t f) {
    return YesNoPValue({h, signalTrials, f, noiseTrials}, test, dprime0) <= alpha;
  });
  return {dprime, criterion, signalTrials, noiseTrials, alpha, static_cast<double>(p.hit.p),
          static_cast<double>(p.falseAlarm.p), power};
}

YesNoSampleSize TrialsForYesNo(double dprime, double criterion, double targetPower, double alpha,
                               YesNoTest test, double dprime0,
                               const StopRequested& stopRequested,
                               const SearchProgress& progress) {
  CheckTargetPower(targetPower);
  CheckNullDPrime(dprime0);
  if (!(dprime > dprime0))
    throw Error(ErrorKind::OutOfRange, "d' = " + ShortestText(dprime) + " is not above d'0 = " +
                     ShortestText(dprime0) +
                     "; the test gains power with more trials only when d' is above d'0.",
                "power_not_above_null",
                {{"dprime", ShortestText(dprime)}, {"dprime0", ShortestText(dprime0)}});
  CheckPowerArguments(dprime, criterion, alpha, dprime0);
  if (test == YesNoTest::Fisher && dprime0 != 0.0) YesNoPValue({0, 1, 0, 1}, test, dprime0);
  const AnswerProbabilities p = ProbabilitiesOf(dprime, criterion);
  // Each number of trials is decided as soon as its partial sum settles it:
  // the sum so far at or above the target (plus a margin for rounding), or
  // the sum so far with all the probability still unseen below it.  The sum
  // runs from the fewest hits up, where the test rejects least, so that a
  // number far from enough is given up after a small part of its counts.
  // Numbers close to the target are summed whole, as PowerForYesNo sums.
  constexpr double kMargin = 1e-12;
  for (std::int64_t n = 1; n <= kMaxYesNoTrials; ++n) {
    if (stopRequested && stopRequested()) throw SearchCancelled();
    if (progress) progress(n - 1, kMaxYesNoTrials);
    std::int64_t sinceAsked = 0;
    const double partial = RejectedMass(
        n, p.hit, n, p.falseAlarm,
        [&](std::int64_t h, std::int64_t f) {
          return YesNoPValue({h, n, f, n}, test, dprime0) <= alpha;
        },
        [&](double sum, double seen) {
          if (++sinceAsked == 64) {
            sinceAsked = 0;
            if (stopRequested && stopRequested()) throw SearchCancelled();
          }
          return sum >= targetPower + kMargin || sum + (1.0 - seen) < targetPower - kMargin;
        });
    if (partial + kMargin < targetPower) continue;
    const YesNoPower whole = PowerForYesNo(dprime, criterion, n, n, alpha, test, dprime0);
    if (whole.power >= targetPower) return {dprime, criterion, alpha, targetPower, n, whole.power};
  }
  throw Error(ErrorKind::LimitReached, "No number of trials of each kind up to " + std::to_string(kMaxYesNoTrials) +
                   " reaches power " + ShortestText(targetPower) + " for d' = " +
                   ShortestText(dprime) + ", c = " + ShortestText(criterion) + " at alpha " +
                   ShortestText(alpha) + ".",
              "yes_no_trials_unreachable",
              {{"max", std::to_string(kMaxYesNoTrials)}, {"power", ShortestText(targetPower)},
               {"dprime", ShortestText(dprime)}, {"criterion", ShortestText(criterion)},
               {"alpha", ShortestText(alpha)}});
}

}  // namespace mafc::stats
