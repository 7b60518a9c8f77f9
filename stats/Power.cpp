#include "stats/Power.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <boost/math/distributions/normal.hpp>

#include "precise/Precise.h"
#include "stats/Binomial.h"
#include "stats/Checks.h"
#include "stats/TaskScales.h"
#include "tasks/TaskList.h"

namespace mafc::stats {
namespace {

// The walk over the power's teeth settles ordinary requests in a few
// thousand steps (d' 0.05 at a target just above alpha: 55,000); a target at
// or next to alpha with a d' near 0 keeps falling short for millions of N.
// The walk stops with a sentence after this many steps (about a second).
constexpr std::int64_t kMaxWalkSteps = 250'000;

// The searches may look past kMaxTrials: the trials that follow the smallest
// N can lie beyond it, and the stable N with them, though never far.
constexpr std::int64_t kSearchLimit = 1000 * kMaxTrials;

double NormalQuantileAbove(double tail) {
  const boost::math::normal_distribution<double, BoostPolicy> normal;
  return quantile(complement(normal, tail));
}

// The smallest c with P(X ≥ c | n, chance) ≤ size; n + 1 when even n correct
// out of n is more likely than that under guessing.  Starts from the normal
// approximation, so only a few exact tails are evaluated.
std::int64_t CriticalCountFor(std::int64_t n, SuccessProbability chance, double size,
                              Accuracy accuracy) {
  const double nd = static_cast<double>(n);
  const double guess = nd * chance.p + NormalQuantileAbove(size) * std::sqrt(nd * chance.p * chance.q);
  const auto start = static_cast<std::int64_t>(std::ceil(std::clamp(guess, 0.0, nd + 1.0)));
  return SmallestWith(0, n + 1, start,
                      [&](std::int64_t c) { return UpperTail(n, chance, c, accuracy) <= size; });
}

// The power of the randomised most powerful test of size `size` (rejecting
// with probability γ at the critical count − 1).  It bounds the exact power
// from above at that size, and for an alternative above chance it cannot fall
// as n grows (n + 1 trials can always ignore one), so it can be searched by
// bisection.
double RandomisedPower(std::int64_t n, SuccessProbability chance, SuccessProbability alternative,
                       double size) {
  if (size <= 0.0) return 0.0;
  constexpr Accuracy kSearch = Accuracy::Search;
  const std::int64_t c = CriticalCountFor(n, chance, size, kSearch);
  const double exactSize = UpperTail(n, chance, c, kSearch);
  const double atBoundary = PointProbability(n, chance, c - 1, kSearch);
  const double gamma = atBoundary > 0.0 ? (size - exactSize) / atBoundary : 0.0;
  return UpperTail(n, alternative, c, kSearch) +
         gamma * PointProbability(n, alternative, c - 1, kSearch);
}

// power ≥ target, where a power within a few units in the last place of the
// target (the search's tails are that much less accurate) is decided by the
// reported tail: a power that is the target exactly (odd N when Pc is 1/2)
// reaches it, for the stable number of trials as for the smallest.
template <class Reported>
bool AtLeast(double searchPower, double target, const Reported& reported) {
  if (std::fabs(searchPower - target) > 1e-12 * target) return searchPower >= target;
  return reported() >= target;
}

// The normal-approximation sample size, a starting point for the searches.
std::int64_t ApproximateTrials(SuccessProbability chance, SuccessProbability alternative,
                               double alpha, double target) {
  const double zAlpha = NormalQuantileAbove(alpha);
  // z(target) directly: 1 − target rounds to 1 for a target below 1e−16.
  const boost::math::normal_distribution<double, BoostPolicy> normal;
  const double zBeta = quantile(normal, target);
  const double difference = alternative.p - chance.p;
  const double root = (zAlpha * std::sqrt(chance.p * chance.q) +
                       zBeta * std::sqrt(alternative.p * alternative.q)) / difference;
  const double n = root * root;
  return n < 1.0 ? 1 : (n > static_cast<double>(kSearchLimit) ? kSearchLimit
                                                              : static_cast<std::int64_t>(n));
}

// The test as one against an upper tail: for a similarity test, which
// rejects for few correct answers, the counts are those of the errors, whose
// probability under the null (1 − Pc0) lies below the alternative's.  The
// searches below then serve both tests unchanged; `chance` is the null's
// success probability (1/K for the test against guessing).
struct Alternative {
  SuccessProbability chance;
  SuccessProbability alternative;
  double pc;
};

Alternative AlternativeFor(const Task& task, KOption k, double dprime, const TestOptions& test) {
  const NullPoint null = ResolveNull(task, k, test.null);
  const precise::PcValue value = task.Evaluate(dprime, k);
  if (test.kind == TestKind::Similarity) {
    return {{null.pc.q, null.pc.p}, {value.errorRate, value.pc}, value.pc};
  }
  return {null.pc, {value.pc, value.errorRate}, value.pc};
}

// The one-sided tests only: power and sample size are of a test with one
// rejection region.
void CheckOneSided(const TestOptions& test) {
  if (test.kind == TestKind::TwoSided) {
    throw Error(ErrorKind::BadInput, 
        "Power and sample size are for a one-sided test: choose the difference or the "
        "similarity test.", "power_two_sided");
  }
}

// The normal conventions on the test as one against an upper tail
// (Alternative): c = 0 or 1/2, the continuity correction.
double ContinuityOf(PowerStatistic statistic) {
  return statistic == PowerStatistic::ContinuityNormal ? 0.5 : 0.0;
}

// The smallest C with (C − c − N p0)/(σ0 √N) ≥ z; N + 1 when none is.
std::int64_t NormalCriticalCount(std::int64_t trials, SuccessProbability chance, double z,
                                 double c) {
  const long double n = static_cast<long double>(trials);
  const long double bound = n * chance.p + c + z * std::sqrt(n * chance.p * chance.q);
  const long double critical = std::ceil(bound);
  if (critical > n) return trials + 1;
  return critical < 0.0L ? 0 : static_cast<std::int64_t>(critical);
}

// Φ((N (pA − p0) − z σ0 √N − c) / (σA √N)), with pA − p0 formed from the
// side where the two are small.
double NormalPower(std::int64_t trials, const Alternative& a, double z, double c) {
  const long double n = static_cast<long double>(trials);
  const long double difference = a.alternative.p <= 0.5L ? a.alternative.p - a.chance.p
                                                         : a.chance.q - a.alternative.q;
  const long double lambda = (n * difference - z * std::sqrt(n * a.chance.p * a.chance.q) - c) /
                             std::sqrt(n * a.alternative.p * a.alternative.q);
  return NormalAbove(-static_cast<double>(lambda));
}

// The sample size of a normal convention: the positive root x of
// Δ x² − (z σ0 + z_β σA) x − c = 0, x² rounded to the nearest whole number.
template <class Unreachable>
SampleSizeResult NormalTrials(const Alternative& a, std::int64_t k, double dprime, double target,
                              double alpha, double c, Unreachable unreachable) {
  const long double z = NormalQuantileAbove(alpha);
  const long double zBeta = NormalQuantileAbove(1.0 - target);
  const long double difference = a.alternative.p <= 0.5L ? a.alternative.p - a.chance.p
                                                         : a.chance.q - a.alternative.q;
  const long double b = z * std::sqrt(a.chance.p * a.chance.q) +
                        zBeta * std::sqrt(a.alternative.p * a.alternative.q);
  // The root without cancellation: for b < 0, 2c / (√(b² + 4Δc) − b).
  const long double d = std::sqrt(b * b + 4.0L * difference * c);
  const long double x = b >= 0.0L ? (b + d) / (2.0L * difference)
                                  : (d - b > 0.0L ? 2.0L * c / (d - b) : 0.0L);
  const long double n = std::fmax(1.0L, std::round(x * x));
  if (!(n <= static_cast<long double>(kMaxTrials))) throw unreachable();
  const auto trials = static_cast<std::int64_t>(n);
  const double power = NormalPower(trials, a, static_cast<double>(z), c);
  return {k, dprime, alpha, target, trials, trials, power, power};
}

// "K = 4 and d' = 1 at alpha = 0.05" for m-AFC, "the task triangle and …"
// for another.
std::string Describe(const Task& task, KOption k, double dprime, double alpha) {
  std::string what;
  if (&task != &tasks::MafcTask()) what = "the task " + std::string(task.Name()) + (k ? " with " : "");
  if (k) what += "K = " + std::to_string(*k);
  return what + " and d' = " + ShortestText(dprime) + " at alpha = " + ShortestText(alpha);
}

// Describe's values as an error's fields: task is empty for m-AFC, k for a
// task without K.
std::vector<ErrorField> Described(const Task& task, KOption k, double dprime, double alpha) {
  return {{"task", &task != &tasks::MafcTask() ? std::string(task.Name()) : ""},
          {"k", k ? std::to_string(*k) : ""},
          {"dprime", ShortestText(dprime)},
          {"alpha", ShortestText(alpha)}};
}

}  // namespace

const Choice<PowerStatistic>& PowerStatisticChoice() {
  static const Choice<PowerStatistic> choice("power statistic",
                                             {MAFC_POWER_STATISTICS(MAFC_CHOICE_VALUE)});
  return choice;
}

PowerResult PowerForTrials(std::int64_t k, double dprime, std::int64_t trials, double alpha) {
  CheckK(k);
  return PowerForTrials(tasks::MafcTask(), k, dprime, trials, alpha);
}

PowerResult PowerForTrials(const Task& task, KOption k, double dprime, std::int64_t trials,
                           double alpha, const TestOptions& test, PowerStatistic statistic) {
  CheckDPrime(dprime);
  CheckTrials(trials);
  CheckAlpha(alpha);
  CheckOneSided(test);
  const Alternative a = AlternativeFor(task, k, dprime, test);
  PowerResult result{k.value_or(0), dprime, trials, alpha, a.pc, 0, 0.0};
  std::int64_t critical = 0;
  if (statistic == PowerStatistic::Exact) {
    critical = CriticalCountFor(trials, a.chance, alpha, Accuracy::Reported);
    result.power = UpperTail(trials, a.alternative, critical);
  } else {
    const double z = NormalQuantileAbove(alpha);
    const double c = ContinuityOf(statistic);
    critical = NormalCriticalCount(trials, a.chance, z, c);
    result.power = NormalPower(trials, a, z, c);
  }
  // A similarity test rejects for at most N − c* correct (−1: never).
  result.criticalCount = test.kind == TestKind::Similarity ? trials - critical : critical;
  return result;
}

// Exact power is a sawtooth in N: for a fixed critical count c it rises with
// N, and it drops where c* steps up by one (c* never grows by more than one
// per trial).  Smooth curves bound it:
//   upper(N) = randomised power at size alpha, nondecreasing in N;
//   lower(N) = randomised power at size alpha − h(N), h(N) the largest point
//              probability of Binomial(N, 1/K), also nondecreasing (h falls
//              with N because adding a trial smooths the distribution).
// The exact test at N is the randomised one at its own size, which exceeds
// alpha − P(X = c* − 1) ≥ alpha − h(N); power rises with size, so the exact
// power lies between the two.  No N below the first N where upper reaches the
// target can reach it, and every N from the first N where lower reaches it
// does.
//
// lower(N) is of no use while h(N) is above alpha (below alpha = 10^−4 that is
// N < 10^8 for K = 2), so stretches of N are also settled as blocks: for N in
// [a, b], c*(N) ≤ c*(b) and P(X ≥ c | N) grows with N, so the exact size at N
// is at least P(X ≥ c*(b) | a), and the exact power at least the randomised
// power at a with that size.  Where that reaches the target, the whole block
// does.  Blocks double while they pass; where one fails, the teeth are walked
// one by one: at each tooth's first N the exact power is checked, and a tooth
// that starts below the target is bisected for the N where it crosses.  The
// walk ends where lower reaches the target, or where no shortfall can change
// the stable N any more: beyond ten times it.
SampleSizeResult TrialsForPower(std::int64_t k, double dprime, double targetPower, double alpha,
                                const StopRequested& stopRequested) {
  CheckK(k);
  return TrialsForPower(tasks::MafcTask(), k, dprime, targetPower, alpha, {}, stopRequested);
}

SampleSizeResult TrialsForPower(const Task& task, KOption k, double dprime, double targetPower,
                                double alpha, const TestOptions& test,
                                const StopRequested& stopRequested, PowerStatistic statistic) {
  CheckDPrime(dprime);
  CheckTargetPower(targetPower);
  CheckAlpha(alpha);
  CheckOneSided(test);
  const NullPoint null = ResolveNull(task, k, test.null);
  // Power grows with N only when the alternative lies on the side the test
  // rejects towards (for a symmetric task, |d'| is what counts).
  const double size = HasDPrimeBelowGuessing(task, k) ? dprime : std::fabs(dprime);
  if (test.kind == TestKind::Difference && null.dprime == 0.0 && !(size > 0.0)) {
    throw Error(ErrorKind::BadInput, "d' = " + ShortestText(dprime) +
                     " is not above 0; the test against guessing gains power with more "
                     "trials only when d' is positive.",
                "power_dprime_not_positive", {{"dprime", ShortestText(dprime)}});
  }
  if (test.kind == TestKind::Difference && !(size > null.dprime)) {
    throw Error(ErrorKind::BadInput, "d' = " + ShortestText(dprime) + " is not above d'0 = " +
                     ShortestText(null.dprime) +
                     "; a difference test gains power with more trials only when d' is above d'0.",
                "power_not_above_null",
                {{"dprime", ShortestText(dprime)}, {"dprime0", ShortestText(null.dprime)}});
  }
  if (test.kind == TestKind::Similarity && !(size < null.dprime)) {
    throw Error(ErrorKind::BadInput, "d' = " + ShortestText(dprime) + " is not below d'0 = " +
                     ShortestText(null.dprime) +
                     "; a similarity test gains power with more trials only when d' is below d'0.",
                "power_not_below_null",
                {{"dprime", ShortestText(dprime)}, {"dprime0", ShortestText(null.dprime)}});
  }
  const auto unreachable = [&] {
    std::vector<ErrorField> fields = Described(task, k, dprime, alpha);
    fields.push_back({"max", std::to_string(kMaxTrials)});
    fields.push_back({"power", ShortestText(targetPower)});
    return Error(ErrorKind::BadInput, "No number of trials up to " + std::to_string(kMaxTrials) +
                     " reaches power " + ShortestText(targetPower) + " for " +
                     Describe(task, k, dprime, alpha) + ".",
                 "trials_unreachable", std::move(fields));
  };
  const auto poll = [&] {
    if (stopRequested && stopRequested()) throw SearchCancelled();
  };
  const Alternative a = AlternativeFor(task, k, dprime, test);
  if (statistic != PowerStatistic::Exact) {
    if (!(alpha < 0.5 && targetPower > 0.5)) {
      throw Error(ErrorKind::BadInput, "The normal conventions' number of trials needs alpha below 0.5 and a "
                       "target power above 0.5; alpha = " + ShortestText(alpha) +
                       " and the target " + ShortestText(targetPower) + " are not.",
                  "power_normal_bounds", {{"alpha", ShortestText(alpha)}, {"power", ShortestText(targetPower)}});
    }
    return NormalTrials(a, k.value_or(0), dprime, targetPower, alpha, ContinuityOf(statistic),
                        [&] { return unreachable(); });
  }
  constexpr Accuracy kSearch = Accuracy::Search;
  const auto unsettled = [&](std::int64_t upTo, std::int64_t smallestFound) {
    const std::string first =
        smallestFound > 0 ? " (it first reaches it at " + std::to_string(smallestFound) + " trials)"
                          : "";
    return Error(ErrorKind::LimitReached,
                      "The power for " + Describe(task, k, dprime, alpha) +
                      " does not stay at or above the target " + ShortestText(targetPower) +
                      " up to " + std::to_string(upTo) + " trials" + first +
                      ", so the stable number of trials is not settled; a target power further "
                      "above alpha or a larger d' settles it.",
                 "trials_unsettled", [&] {
                   std::vector<ErrorField> fields = Described(task, k, dprime, alpha);
                   fields.push_back({"power", ShortestText(targetPower)});
                   fields.push_back({"upto", std::to_string(upTo)});
                   fields.push_back({"smallest", smallestFound > 0 ? std::to_string(smallestFound) : ""});
                   return fields;
                 }());
  };
  const auto upperReaches = [&](std::int64_t n) {
    return RandomisedPower(n, a.chance, a.alternative, alpha) >= targetPower;
  };
  const auto lowerReaches = [&](std::int64_t n) {
    const double size = alpha - LargestPointProbability(n, a.chance, kSearch);
    return RandomisedPower(n, a.chance, a.alternative, size) >= targetPower;
  };
  const auto blockReaches = [&](std::int64_t from, std::int64_t to) {
    const std::int64_t c = CriticalCountFor(to, a.chance, alpha, kSearch);
    const double size = UpperTail(from, a.chance, c, kSearch);
    return RandomisedPower(from, a.chance, a.alternative, size) >= targetPower;
  };
  const std::int64_t guess = ApproximateTrials(a.chance, a.alternative, alpha, targetPower);
  const std::int64_t first = SmallestWith(1, kMaxTrials, guess, upperReaches);
  if (first > kMaxTrials) throw unreachable();
  poll();
  // Searched only where it can succeed: h(N) below alpha somewhere in range.
  std::int64_t last = kSearchLimit + 1;
  if (LargestPointProbability(kSearchLimit, a.chance, kSearch) < alpha) {
    last = SmallestWith(first, kSearchLimit, std::max(first, guess), lowerReaches);
  }
  poll();

  // Walk [first, last), keeping the smallest N that reaches the target and
  // the stable N implied by the runs of shortfall found so far (everything
  // below `first` falls short).  A run that starts within ten times the
  // stable N moves it past the run's end.
  const auto toothLength = static_cast<std::int64_t>(std::ceil(1.0 / a.chance.p));
  std::int64_t smallest = last;
  bool found = false;
  std::int64_t stable = first;
  std::int64_t span = 2 * toothLength;  // the next block tried
  std::int64_t n = first;
  std::int64_t c = -1;  // c*(n) when known: after a tooth it is one more
  std::int64_t steps = 0;
  while (n < last && n <= 10 * stable) {
    poll();
    if (++steps > kMaxWalkSteps) throw unsettled(n, found ? smallest : 0);
    if (!found && n > kMaxTrials) throw unreachable();
    if (span > toothLength) {
      const std::int64_t to = std::min(last - 1, n + span - 1);
      if (blockReaches(n, to)) {
        if (!found) {
          smallest = n;
          found = true;
        }
        n = to + 1;
        c = -1;
        span *= 2;
      } else {
        span /= 2;
      }
      continue;
    }
    // One tooth: the critical count c holds from n until the size under
    // guessing passes alpha.
    if (c < 0) c = CriticalCountFor(n, a.chance, alpha, kSearch);
    const std::int64_t end = SmallestWith(n + 1, last, n + toothLength, [&](std::int64_t m) {
      return UpperTail(m, a.chance, c, kSearch) > alpha;
    });
    const auto reaches = [&](std::int64_t m) {
      return AtLeast(UpperTail(m, a.alternative, c, kSearch), targetPower,
                     [&] { return UpperTail(m, a.alternative, c, Accuracy::Reported); });
    };
    const std::int64_t crossing = reaches(n) ? n : SmallestWith(n + 1, end - 1, n + 1, reaches);
    if (crossing > n) stable = std::max(stable, crossing);
    if (!found && crossing < end) {
      smallest = crossing;
      found = true;
    }
    // After a shortfall the next tooth is walked too; after a tooth that
    // reached the target, blocks are tried again.
    span = crossing > n ? toothLength : 2 * toothLength;
    n = end;
    ++c;
  }
  if (smallest > kMaxTrials) throw unreachable();

  SampleSizeResult result{k.value_or(0), dprime, alpha, targetPower, smallest, stable, 0.0, 0.0};
  const auto exactPower = [&](std::int64_t trials) {
    return UpperTail(trials, a.alternative,
                     CriticalCountFor(trials, a.chance, alpha, Accuracy::Reported));
  };
  result.power = exactPower(smallest);
  result.stablePower = stable == smallest ? result.power : exactPower(stable);
  return result;
}

}  // namespace mafc::stats
