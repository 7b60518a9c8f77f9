#include "stats/Compare.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/distributions/chi_squared.hpp>

#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "errors/Echo.h"
#include "stats/SummedLikelihood.h"
#include "stats/TaskScales.h"
#include "input/Counts.h"
#include "input/Reals.h"

namespace mafc::stats {
namespace {

// P(χ²_df > x).  Below the mean, P(χ²_df ≤ x) = P(a, x/2) with a = df/2 is at
// most its leading term (x/2)^a e^(−x/2) / Γ(a + 1) times (a + 1)/(a + 1 − x/2);
// where that is below 1e−300 the tail is 1 to the last digit.  Boost's own
// evaluation there overflows Γ(a + 1) from about 1,800 groups on (identical
// groups give a statistic of about 1e−30).
double ChiSquaredAbove(std::int64_t df, double x) {
  if (!(x > 0.0)) return 1.0;
  const double a = 0.5 * static_cast<double>(df), half = 0.5 * x;
  if (half < 0.5 * (a + 1)) {
    const double logLead = a * std::log(half) - half - std::lgamma(a + 1) + std::log(2.0);
    if (logLead < -690.0) return 1.0;
  }
  const boost::math::chi_squared_distribution<double, BoostPolicy> chiSquared(
      static_cast<double>(df));
  return cdf(complement(chiSquared, x));
}

// C/N with its complement, raised to p_g where the task has no d' below it.
SuccessProbability InParameterSpace(std::int64_t correct, std::int64_t trials,
                                    SuccessProbability guessing, bool signedBelow) {
  const double c = static_cast<double>(correct);
  const double n = static_cast<double>(trials);
  const SuccessProbability p{c / n, (n - c) / n};
  return !signedBelow && p.p < guessing.p ? guessing : p;
}

// Pc of the group's task at d', with its complement.
SuccessProbability ProbabilityAt(const TaskCounts& t, double dprime) {
  const precise::PcValue v = t.task->Evaluate(dprime, t.k);
  return {v.pc, v.errorRate};
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// (C − N P)² / (N P (1 − P)), the residual formed from the failures above
// P = 1/2 so that it keeps its digits where P is near 1; 0 where P is 0 or
// 1 and the counts agree with it (an infinite common d').
double PearsonTerm(const TaskCounts& t, SuccessProbability p) {
  const long double n = static_cast<long double>(t.trials);
  const long double residual = p.p <= 0.5L ? static_cast<long double>(t.correct) - n * p.p
                                           : n * p.q - static_cast<long double>(t.trials - t.correct);
  if (residual == 0.0L) return 0.0;
  return static_cast<double>(residual * residual / (n * p.p * p.q));
}

// The common d' of groups of different tasks as an Estimate: d', se,
// interval and test; Pc, Pd and the tail against guessing belong to one task
// and are NaN.
Estimate CommonAcrossTasks(const std::vector<TaskCounts>& groups, std::int64_t correct,
                           std::int64_t trials, const EstimateOptions& options) {
  CheckLevel(options.level);
  CheckNull(options.test.null);
  if (options.test.null.scale == NullValue::Scale::Pd && options.test.null.value != 0.0) {
    throw Error(ErrorKind::BadInput, "Groups of different tasks are tested against a d'0: Pd0 = " +
                     ShortestText(options.test.null.value) + " is a different d' on each task.",
                "tasks_pd0", {{"value", ShortestText(options.test.null.value)}});
  }
  if (options.test.statistic == TestStatistic::Score) {
    throw Error(ErrorKind::BadInput, 
        "Groups of different tasks are tested with the likelihood root or the Wald statistic; "
        "the score statistic is for groups of one task.", "tasks_score");
  }
  const CommonDPrime m = MaximiseSummedLikelihood(groups, options.level, options.test);
  const double nan = kNaN;
  return Estimate{.k = 0,
                  .correct = correct,
                  .trials = trials,
                  .pc = nan,
                  .dprime = m.dprime,
                  .se = m.se,
                  .ciLower = m.ciLower,
                  .ciUpper = m.ciUpper,
                  .pChance = nan,
                  .pd = nan,
                  .pdLower = nan,
                  .pdUpper = nan,
                  .testStatistic = m.test.statistic,
                  .pValue = m.test.pValue};
}

}  // namespace

GroupComparison CompareGroups(const Task& task, KOption k, std::span<const GroupCounts> groups,
                              const EstimateOptions& options) {
  if (groups.size() < 2) {
    throw Error(ErrorKind::BadInput, "A comparison needs at least two groups; got " +
                     std::to_string(groups.size()) + ".",
                "groups_too_few", {{"groups", std::to_string(groups.size())}});
  }
  std::int64_t correct = 0;
  std::int64_t trials = 0;
  std::vector<TaskCounts> resolved;
  bool oneTask = true;
  for (const GroupCounts& g : groups) {
    const TaskCounts t{g.task ? g.task : &task, g.task ? g.k : k, g.correct, g.trials};
    try {
      CheckCounts(g.correct, g.trials);
      GuessingProbability(*t.task, t.k);  // K suits the task
    } catch (const Error& e) {
      throw e.Prefixed("Group " + Echo(g.name) + ": ");
    }
    correct += g.correct;
    trials += g.trials;
    if (trials > input::kMaxCount) {
      throw Error(ErrorKind::BadInput, "The groups hold more than 2^53 = " + std::to_string(input::kMaxCount) +
                       " trials together, the largest count handled.",
                  "groups_count_above", {{"max", std::to_string(input::kMaxCount)}});
    }
    oneTask = oneTask && (resolved.empty() ||
                          (t.task == resolved.front().task && t.k == resolved.front().k));
    resolved.push_back(t);
  }
  GroupComparison result{};
  std::vector<SuccessProbability> common;
  // Each group is within the limit; their pooled counts, which give the
  // common d' of one task, may not be.
  if (oneTask && trials > kMaxTrialCount) {
    throw Error(ErrorKind::LimitReached, "The groups hold " + std::to_string(trials) +
                     " trials together, above 10^7 = " + std::to_string(kMaxTrialCount) +
                     ", the largest number of trials handled: their pooled counts cannot be "
                     "analysed.",
                "groups_trials_above", {{"trials", std::to_string(trials)}, {"max", std::to_string(kMaxTrialCount)}});
  }
  if (oneTask) {
    const Task& shared = *resolved.front().task;
    const KOption sharedK = resolved.front().k;
    result.common = EstimateFromCounts(shared, sharedK, correct, trials, options);
    const SuccessProbability pooled =
        InParameterSpace(correct, trials, GuessingProbability(shared, sharedK),
                         HasDPrimeBelowGuessing(shared, sharedK));
    common.assign(groups.size(), pooled);
  } else {
    result.common = CommonAcrossTasks(resolved, correct, trials, options);
    // An infinite common d' is every group at C = N (or, on m-AFC, at 0).
    const double d = result.common.dprime;
    for (const TaskCounts& t : resolved) {
      common.push_back(std::isfinite(d) ? ProbabilityAt(t, d)
                       : d > 0          ? SuccessProbability{1.0L, 0.0L}
                                        : SuccessProbability{0.0L, 1.0L});
    }
  }
  result.statistic = 0.0;
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    const TaskCounts& t = resolved[i];
    const bool signedBelow = HasDPrimeBelowGuessing(*t.task, t.k);
    const SuccessProbability own =
        InParameterSpace(t.correct, t.trials, GuessingProbability(*t.task, t.k), signedBelow);
    result.statistic += BinomialDeviance(static_cast<double>(t.correct),
                                         static_cast<double>(t.trials - t.correct), own, common[i]);
    result.groupDPrimes.push_back(DPrimeOfProportion(*t.task, t.k, own, signedBelow));
  }
  result.df = static_cast<std::int64_t>(groups.size()) - 1;
  const auto above = [&](double x) { return std::isnan(x) ? kNaN : ChiSquaredAbove(result.df, x); };
  result.pValue = above(result.statistic);
  result.pearson = 0.0;
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    result.pearson += PearsonTerm(resolved[i], common[i]);
  }
  result.pearsonPValue = above(result.pearson);
  // Each group's own estimate and se, then the weighted average and W.
  long double weights = 0.0L, weighted = 0.0L;
  std::vector<Estimate> own;
  for (const TaskCounts& t : resolved) {
    own.push_back(EstimateFromCounts(*t.task, t.k, t.correct, t.trials));
    const long double w = 1.0L / (static_cast<long double>(own.back().se) * own.back().se);
    weights += w;
    weighted += w * static_cast<long double>(own.back().dprime);
  }
  const bool allFinite = std::all_of(own.begin(), own.end(), [](const Estimate& e) {
    return std::isfinite(e.dprime) && std::isfinite(e.se) && e.se > 0.0;
  });
  result.weightedDPrime = allFinite ? static_cast<double>(weighted / weights) : kNaN;
  result.weightedSe = allFinite ? static_cast<double>(1.0L / std::sqrt(weights)) : kNaN;
  result.wald = kNaN;
  if (allFinite) {
    long double w2 = 0.0L;
    for (const Estimate& e : own) {
      const long double z = (static_cast<long double>(e.dprime) - weighted / weights) / e.se;
      w2 += z * z;
    }
    result.wald = static_cast<double>(w2);
  }
  result.waldPValue = above(result.wald);
  return result;
}

}  // namespace mafc::stats
