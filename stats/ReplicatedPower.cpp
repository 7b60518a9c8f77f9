#include "stats/ReplicatedPower.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "precise/Precise.h"
#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

// The smallest c with P(X ≥ c | total, p_g) ≤ alpha, total + 1 if none.
std::int64_t CriticalPooledCount(std::int64_t total, SuccessProbability guessing, double alpha,
                                 std::int64_t guess) {
  return SmallestWith(0, total + 1, guess, [&](std::int64_t c) {
    return UpperTail(total, guessing, c) <= alpha;
  });
}

// One more assessor: the distribution of S + x from those of S and x.
std::vector<double> Convolve(const std::vector<double>& sum, const std::vector<double>& one) {
  std::vector<double> next(sum.size() + one.size() - 1, 0.0);
  for (std::size_t s = 0; s < sum.size(); ++s) {
    if (sum[s] == 0.0) continue;
    for (std::size_t x = 0; x < one.size(); ++x) next[s + x] += sum[s] * one[x];
  }
  return next;
}

double TailFrom(const std::vector<double>& distribution, std::int64_t c) {
  double tail = 0.0;
  // From the far end, the small terms first.
  for (std::size_t s = distribution.size(); s-- > static_cast<std::size_t>(std::max<std::int64_t>(c, 0));) {
    tail += distribution[s];
  }
  return tail;
}

// The true mean on every scale, and μ on the model's.
struct Truth {
  double dprime;
  double pd;
  SuccessProbability pc;
  double mu;
};

Truth TruthOf(const Task& task, KOption k, const NullValue& truth, ReplicatedModel model) {
  const SuccessProbability guessing = GuessingProbability(task, k);
  Truth t{};
  if (truth.scale == NullValue::Scale::DPrime) {
    CheckDPrime(truth.value);
    if (std::isinf(truth.value)) throw Error(ErrorKind::BadInput, "d' = inf is not a finite d'.", "dprime_infinite");
    precise::PcValue value{};
    try {
      value = task.Evaluate(truth.value, k);
    } catch (const Error& e) {
      if (e.Kind() == ErrorKind::NoConvergence) throw;
      throw e.WithKind(ErrorKind::BadInput);
    }
    t.dprime = truth.value;
    t.pc = {value.pc, value.errorRate};
    // Unclamped, so that a Pc below guessing shows.
    t.pd = static_cast<double>((value.pc - guessing.p) / guessing.q);
  } else {
    if (!(truth.value >= 0.0 && truth.value <= 1.0)) {
      throw Error(ErrorKind::OutOfRange, "Pd = " + ShortestText(truth.value) +
                       " is outside [0, 1]; a proportion of discriminators lies between 0 and 1.",
                  "pd_outside", {{"value", ShortestText(truth.value)}});
    }
    t.pd = truth.value;
    t.pc = {guessing.p + truth.value * guessing.q, (1.0 - truth.value) * guessing.q};
    t.dprime = DPrimeOfProportion(task, k, t.pc, false);
  }
  if (model == ReplicatedModel::ChanceCorrected) {
    if (t.pd < 0.0) {
      throw Error(ErrorKind::OutOfRange, "d' = " + ShortestText(t.dprime) +
                       " gives a Pc below the guessing rate, which the chance-corrected model "
                       "does not allow.", "dprime_below_guessing", {{"dprime", ShortestText(t.dprime)}});
    }
    t.mu = t.pd;
  } else {
    t.mu = static_cast<double>(t.pc.p);
  }
  return t;
}

void CheckGamma(double gamma) {
  if (!(gamma >= 0.0 && gamma <= 1.0)) {
    throw Error(ErrorKind::OutOfRange, "The over-dispersion gamma " + ShortestText(gamma) +
                     " is not between 0 and 1.", "gamma_outside", {{"value", ShortestText(gamma)}});
  }
}

void CheckDesign(std::int64_t assessors, std::int64_t replications) {
  if (assessors < 1) {
    throw Error(ErrorKind::OutOfRange, "The number of assessors is " + std::to_string(assessors) +
                     "; it must be at least 1.", "assessors_below", {{"value", std::to_string(assessors)}});
  }
  if (replications < 1) {
    throw Error(ErrorKind::OutOfRange, "The number of replications is " + std::to_string(replications) +
                     "; it must be at least 1.", "replications_below", {{"value", std::to_string(replications)}});
  }
  if (replications > kMaxAssessorTrials) {
    throw Error(ErrorKind::LimitReached, "The number of replications " + std::to_string(replications) +
                     " is above " + std::to_string(kMaxAssessorTrials) +
                     ", the largest number of trials per assessor handled.",
                "replications_above",
                {{"value", std::to_string(replications)}, {"max", std::to_string(kMaxAssessorTrials)}});
  }
  if (assessors > kMaxTrialCount / replications) {
    throw Error(ErrorKind::LimitReached, "The design's trials add up to more than 10^7 = " +
                     std::to_string(kMaxTrialCount) + ", the largest number of trials handled.",
                "design_total_above", {{"max", std::to_string(kMaxTrialCount)}});
  }
}

bool ExactTest(const TestOptions& test) {
  return test.kind == TestKind::Difference && test.null.value == 0.0;
}

SuccessProbability ModelGuessing(const SuccessProbability& guessing, ReplicatedModel model) {
  return model == ReplicatedModel::ChanceCorrected ? guessing : SuccessProbability{0.0L, 1.0L};
}

}  // namespace

PooledPower PooledTestPower(long double guessing, long double guessingComplement,
                            bool chanceCorrected, double mu, double gamma,
                            std::int64_t assessors, std::int64_t replications, double alpha) {
  const SuccessProbability g{guessing, guessingComplement};
  const SuccessProbability model = chanceCorrected ? g : SuccessProbability{0.0L, 1.0L};
  const std::vector<double> one =
      AssessorCountDistribution(replications, model.p, model.q, mu, gamma);
  std::vector<double> sum{1.0};
  for (std::int64_t j = 0; j < assessors; ++j) sum = Convolve(sum, one);
  const std::int64_t total = assessors * replications;
  const auto guess = static_cast<std::int64_t>(static_cast<double>(total) * static_cast<double>(guessing));
  const std::int64_t c = CriticalPooledCount(total, g, alpha, guess);
  return {c, TailFrom(sum, c)};
}

ReplicatedPowerResult ReplicatedPower(const Task& task, KOption k, const NullValue& truth,
                                      double gamma, std::int64_t assessors,
                                      std::int64_t replications,
                                      const ReplicatedPowerOptions& options,
                                      const StopRequested& stopRequested) {
  CheckAlpha(options.alpha);
  CheckGamma(gamma);
  CheckDesign(assessors, replications);
  CheckNull(options.test.null);
  const SuccessProbability guessing = GuessingProbability(task, k);
  const Truth t = TruthOf(task, k, truth, options.model);
  const bool corrected = options.model == ReplicatedModel::ChanceCorrected;
  ReplicatedPowerResult r{};
  r.k = k.value_or(0);
  r.dprime = t.dprime;
  r.pd = std::max(0.0, t.pd);
  r.gamma = gamma;
  r.assessors = assessors;
  r.replications = replications;
  r.alpha = options.alpha;
  r.pc = static_cast<double>(t.pc.p);
  r.seed = 0;
  if (ExactTest(options.test)) {
    const PooledPower p = PooledTestPower(guessing.p, guessing.q, corrected, t.mu, gamma,
                                          assessors, replications, options.alpha);
    r.criticalCount = p.criticalCount;
    r.power = p.power;
    r.monteCarloError = 0.0;
    r.draws = 0;
    return r;
  }

  if (options.seed < 0) {
    throw Error(ErrorKind::OutOfRange, "The seed " + std::to_string(options.seed) +
                                                " is negative; it is a whole number of at least 0.",
                "seed_negative", {{"value", std::to_string(options.seed)}});
  }
  if (options.draws < 1) {
    throw Error(ErrorKind::OutOfRange, "The number of simulated panels is " + std::to_string(options.draws) +
                     "; it must be at least 1.", "panels_below", {{"value", std::to_string(options.draws)}});
  }
  const SuccessProbability model = ModelGuessing(guessing, options.model);
  const double mu0 = NullMean(task, k, options.model, options.test.null);
  const std::vector<double> one = AssessorCountDistribution(replications, model.p, model.q, t.mu, gamma);
  std::vector<double> cumulative(one.size());
  double running = 0.0;
  for (std::size_t x = 0; x < one.size(); ++x) cumulative[x] = running += one[x];
  std::mt19937_64 engine(static_cast<std::uint64_t>(options.seed));
  std::vector<AssessorCounts> panel(static_cast<std::size_t>(assessors));
  const bool difference = options.test.kind == TestKind::Difference;
  std::int64_t rejections = 0;
  for (std::int64_t draw = 0; draw < options.draws; ++draw) {
    if (stopRequested && stopRequested()) throw SearchCancelled();
    for (AssessorCounts& a : panel) {
      // A uniform in [0, 1) from the top 53 bits, scaled to the total so
      // that rounding in the cumulated probabilities cannot push it past
      // the last count.
      const double u = static_cast<double>(engine() >> 11) * 0x1.0p-53 * running;
      const auto x = std::upper_bound(cumulative.begin(), cumulative.end(), u) - cumulative.begin();
      a = {std::min<std::int64_t>(x, replications), replications};
    }
    const BetaBinomialLikelihood likelihood(panel, model.p, model.q);
    const ReplicatedFit fit = FitReplicated(likelihood);
    const double atNull = ProfileAt(likelihood, mu0).logLikelihood;
    const double root = std::sqrt(std::max(0.0, 2.0 * (fit.logLikelihood - atNull)));
    const double statistic = fit.mu < mu0 ? -root : root;
    const double p = difference ? NormalAbove(statistic) : NormalAbove(-statistic);
    if (p <= options.alpha) ++rejections;
  }
  const double draws = static_cast<double>(options.draws);
  r.criticalCount = -1;
  r.power = static_cast<double>(rejections) / draws;
  r.monteCarloError = std::sqrt(r.power * (1.0 - r.power) / draws);
  r.draws = options.draws;
  r.seed = options.seed;
  return r;
}

AssessorsResult AssessorsForPower(const Task& task, KOption k, const NullValue& truth,
                                  double gamma, std::int64_t replications, double targetPower,
                                  const ReplicatedPowerOptions& options,
                                  const StopRequested& stopRequested) {
  CheckAlpha(options.alpha);
  CheckTargetPower(targetPower);
  CheckGamma(gamma);
  CheckDesign(1, replications);
  CheckNull(options.test.null);
  if (!ExactTest(options.test)) {
    throw Error(ErrorKind::Usage, "The number of assessors is searched for the difference test against "
                     "guessing, whose power is exact; give --assessors for the other tests.",
                "assessors_search_test");
  }
  const SuccessProbability guessing = GuessingProbability(task, k);
  const Truth t = TruthOf(task, k, truth, options.model);
  if (!(t.pc.p > guessing.p)) {
    throw Error(ErrorKind::OutOfRange, "d' = " + ShortestText(t.dprime) +
                     " is not above 0; the test against guessing gains power with more "
                     "assessors only when the mean Pc is above the guessing rate.",
                "assessors_dprime_not_positive", {{"dprime", ShortestText(t.dprime)}});
  }
  const SuccessProbability model = ModelGuessing(guessing, options.model);
  const std::vector<double> one = AssessorCountDistribution(replications, model.p, model.q, t.mu, gamma);
  const std::int64_t limit = std::min(kMaxAssessors, kMaxTrialCount / replications);
  std::vector<double> sum{1.0};
  std::int64_t smallest = 0, lastShort = 0, critical = 0;
  std::vector<double> powers(static_cast<std::size_t>(limit) + 1, 0.0);
  for (std::int64_t j = 1; j <= limit; ++j) {
    if (stopRequested && stopRequested()) throw SearchCancelled();
    sum = Convolve(sum, one);
    critical = CriticalPooledCount(j * replications, guessing, options.alpha, critical);
    const double power = TailFrom(sum, critical);
    powers[static_cast<std::size_t>(j)] = power;
    if (power >= targetPower) {
      if (smallest == 0) smallest = j;
    } else {
      lastShort = j;
    }
    if (smallest > 0 && j >= 10 * smallest) break;
  }
  if (smallest == 0) {
    throw Error(ErrorKind::LimitReached, "No number of assessors up to " + std::to_string(limit) + " reaches power " +
                     ShortestText(targetPower) + " with " + std::to_string(replications) +
                     " replications each.",
                "assessors_unreachable",
                {{"max", std::to_string(limit)}, {"power", ShortestText(targetPower)},
                 {"replications", std::to_string(replications)}});
  }
  const ReplicatedPowerResult at = ReplicatedPower(task, k, truth, gamma, smallest, replications, options);
  AssessorsResult result{};
  result.k = at.k;
  result.dprime = at.dprime;
  result.pd = at.pd;
  result.gamma = gamma;
  result.replications = replications;
  result.alpha = options.alpha;
  result.targetPower = targetPower;
  result.pc = at.pc;
  result.assessors = smallest;
  result.criticalCount = at.criticalCount;
  result.power = at.power;
  result.stableAssessors = std::min(std::max(smallest, lastShort + 1), limit);
  result.stablePower = powers[static_cast<std::size_t>(result.stableAssessors)];
  return result;
}

}  // namespace mafc::stats
