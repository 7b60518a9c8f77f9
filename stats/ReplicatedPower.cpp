#include "stats/ReplicatedPower.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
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

// SplitMix64: its increment and output mixer.
constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The simulated panels of a design and the test applied to each: panel d's
// assessor j is drawn from its own point of a SplitMix64 stream (the header
// gives the formula), so that panels are nested in J and in the number of
// draws.
class SimulatedPanels {
 public:
  SimulatedPanels(const SuccessProbability& model, double mu, double gamma, std::int64_t replications,
                  double mu0, bool difference, double alpha, std::int64_t seed)
      : model_(model), replications_(replications), mu0_(mu0), difference_(difference),
        alpha_(alpha), start_(Mix(static_cast<std::uint64_t>(seed))) {
    const std::vector<double> one = AssessorCountDistribution(replications, model.p, model.q, mu, gamma);
    cumulative_.resize(one.size());
    double running = 0.0;
    for (std::size_t x = 0; x < one.size(); ++x) cumulative_[x] = running += one[x];
    total_ = running;
  }

  // Whether panel `panel` of `assessors` rejects at alpha.
  bool Rejects(std::int64_t panel, std::int64_t assessors) {
    std::vector<std::int64_t> histogram(static_cast<std::size_t>(replications_) + 1, 0);
    const std::uint64_t state = Mix(start_ + static_cast<std::uint64_t>(panel + 1) * kGolden);
    for (std::int64_t j = 0; j < assessors; ++j) {
      const std::uint64_t bits = Mix(state + static_cast<std::uint64_t>(j + 1) * kGolden);
      // A uniform in [0, 1) from the top 53 bits, scaled to the total so
      // that rounding in the cumulated probabilities cannot push it past
      // the last count.
      const double u = static_cast<double>(bits >> 11) * 0x1.0p-53 * total_;
      const auto x = std::upper_bound(cumulative_.begin(), cumulative_.end(), u) - cumulative_.begin();
      ++histogram[static_cast<std::size_t>(std::min<std::int64_t>(x, replications_))];
    }
    // Panels of few counts repeat: each distinct one is analysed once.
    const bool remember = histogram.size() <= kRememberedCounts;
    std::vector<std::int32_t> key;
    if (remember) {
      key.assign(histogram.begin(), histogram.end());
      if (const auto it = analysed_.find(key); it != analysed_.end()) return it->second;
    }
    std::vector<BetaBinomialLikelihood::Group> groups;
    for (std::size_t x = 0; x < histogram.size(); ++x) {
      if (histogram[x] > 0)
        groups.push_back({static_cast<std::int64_t>(x), replications_, static_cast<double>(histogram[x])});
    }
    const BetaBinomialLikelihood likelihood(std::move(groups), model_.p, model_.q);
    const ReplicatedFit fit = FitReplicated(likelihood);
    const double atNull = ProfileAt(likelihood, mu0_).logLikelihood;
    const double root = std::sqrt(std::max(0.0, 2.0 * (fit.logLikelihood - atNull)));
    const double statistic = fit.mu < mu0_ ? -root : root;
    const double p = difference_ ? NormalAbove(statistic) : NormalAbove(-statistic);
    const bool rejects = p <= alpha_;
    if (remember && analysed_.size() < kRememberedPanels) analysed_.emplace(std::move(key), rejects);
    return rejects;
  }

  // The rejections among the first `draws` panels of `assessors`.
  std::int64_t Rejections(std::int64_t assessors, std::int64_t draws, const StopRequested& stop,
                          const std::function<void()>& onePanel) {
    std::int64_t rejections = 0;
    for (std::int64_t d = 0; d < draws; ++d) {
      if (stop && stop()) throw SearchCancelled();
      if (Rejects(d, assessors)) ++rejections;
      if (onePanel) onePanel();
    }
    return rejections;
  }

 private:
  SuccessProbability model_;
  std::int64_t replications_;
  double mu0_;
  bool difference_;
  double alpha_;
  std::uint64_t start_;
  std::vector<double> cumulative_;
  double total_ = 0.0;
  // The outcome of each distinct panel analysed, for up to 21 counts (20
  // replications) and 200,000 panels.
  static constexpr std::size_t kRememberedCounts = 21;
  static constexpr std::size_t kRememberedPanels = 200'000;
  std::map<std::vector<std::int32_t>, bool> analysed_;
};

void CheckSimulation(const ReplicatedPowerOptions& options) {
  if (options.seed < 0) {
    throw Error(ErrorKind::OutOfRange, "The seed " + std::to_string(options.seed) +
                                           " is negative; it is a whole number of at least 0.",
                "seed_negative", {{"value", std::to_string(options.seed)}});
  }
  if (options.draws < 1) {
    throw Error(ErrorKind::OutOfRange, "The number of simulated panels is " + std::to_string(options.draws) +
                     "; it must be at least 1.", "panels_below", {{"value", std::to_string(options.draws)}});
  }
}

SimulatedPanels PanelsFor(const Task& task, KOption k, const Truth& t, double gamma,
                          std::int64_t replications, const ReplicatedPowerOptions& options) {
  const SuccessProbability model = ModelGuessing(GuessingProbability(task, k), options.model);
  const double mu0 = NullMean(task, k, options.model, options.test.null);
  return SimulatedPanels(model, t.mu, gamma, replications, mu0,
                         options.test.kind == TestKind::Difference, options.alpha, options.seed);
}

double MonteCarloError(double power, std::int64_t draws) {
  return std::sqrt(power * (1.0 - power) / static_cast<double>(draws));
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
                                      const StopRequested& stopRequested,
                                      const SearchProgress& progress) {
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

  CheckSimulation(options);
  SimulatedPanels panels = PanelsFor(task, k, t, gamma, replications, options);
  std::int64_t done = 0;
  const std::int64_t rejections = panels.Rejections(assessors, options.draws, stopRequested, [&] {
    if (progress) progress(++done, options.draws);
  });
  r.criticalCount = -1;
  r.power = static_cast<double>(rejections) / static_cast<double>(options.draws);
  r.monteCarloError = MonteCarloError(r.power, options.draws);
  r.draws = options.draws;
  r.seed = options.seed;
  return r;
}

namespace {

// The smallest J whose simulated power reaches the target, on the panels'
// common random numbers (the header describes the search).
AssessorsResult SimulatedAssessors(SimulatedPanels panels, std::int64_t limit,
                                   double target, std::int64_t draws,
                                   const StopRequested& stop, const SearchProgress& progress) {
  std::int64_t simulated = 0;
  const auto onePanel = [&] {
    if (progress) progress(++simulated, 0);
  };
  const std::int64_t coarse = std::min<std::int64_t>(draws, 1000);
  std::map<std::int64_t, double> coarsePower, finePower;
  const auto power = [&](std::int64_t j, bool fine) {
    if (j < 1) return 0.0;
    // With draws ≤ 1000 the coarse panels are all the panels.
    std::map<std::int64_t, double>& known = fine || coarse == draws ? finePower : coarsePower;
    if (const auto it = known.find(j); it != known.end()) return it->second;
    const std::int64_t n = fine ? draws : coarse;
    const double p = static_cast<double>(panels.Rejections(j, n, stop, onePanel)) / static_cast<double>(n);
    known.emplace(j, p);
    return p;
  };
  const auto bisect = [&](std::int64_t lo, std::int64_t hi, bool fine) {
    // power(lo) < target ≤ power(hi)
    while (hi - lo > 1) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      (power(mid, fine) >= target ? hi : lo) = mid;
    }
    return hi;
  };
  const auto unreached = [&] {
    const std::string max = std::to_string(limit), at = ShortestText(power(limit, true));
    return Error(ErrorKind::LimitReached,
                 "No number of assessors up to " + max + " reaches the simulated power " +
                     ShortestText(target) + " (at " + max + ": " + at + " from " +
                     std::to_string(draws) + " panels).",
                 "assessors_simulated_unreachable",
                 {{"max", max}, {"power", ShortestText(target)}, {"at", at},
                  {"draws", std::to_string(draws)}});
  };

  // The coarse crossing: J doubled from 1, then bisected.
  std::int64_t hi = 1;
  while (hi < limit && power(hi, false) < target) hi = std::min(2 * hi, limit);
  std::int64_t guess = power(hi, false) >= target ? bisect(hi / 2, hi, false) : limit;

  // On every panel: a bracket around the guess, widened until it holds.
  std::int64_t lo;
  if (power(guess, true) >= target) {
    hi = guess;
    std::int64_t step = 1;
    lo = std::max<std::int64_t>(hi - step, 0);
    while (lo > 0 && power(lo, true) >= target) {
      hi = lo;
      step *= 2;
      lo = std::max<std::int64_t>(hi - step, 0);
    }
  } else {
    if (guess >= limit) throw unreached();
    lo = guess;
    std::int64_t step = 1;
    hi = std::min(lo + step, limit);
    while (power(hi, true) < target) {
      if (hi >= limit) throw unreached();
      lo = hi;
      step *= 2;
      hi = std::min(lo + step, limit);
    }
  }
  AssessorsResult r{};
  r.assessors = bisect(lo, hi, true);
  r.power = power(r.assessors, true);
  r.monteCarloError = MonteCarloError(r.power, draws);
  r.powerBelow = power(r.assessors - 1, true);
  r.criticalCount = -1;
  r.stableAssessors = -1;
  r.stablePower = std::numeric_limits<double>::quiet_NaN();
  r.draws = draws;
  return r;
}

}  // namespace

AssessorsResult AssessorsForPower(const Task& task, KOption k, const NullValue& truth,
                                  double gamma, std::int64_t replications, double targetPower,
                                  const ReplicatedPowerOptions& options,
                                  const StopRequested& stopRequested,
                                  const SearchProgress& progress) {
  CheckAlpha(options.alpha);
  CheckTargetPower(targetPower);
  CheckGamma(gamma);
  CheckDesign(1, replications);
  CheckNull(options.test.null);
  const SuccessProbability guessing = GuessingProbability(task, k);
  const Truth t = TruthOf(task, k, truth, options.model);
  const std::int64_t limit = std::min(kMaxAssessors, kMaxTrialCount / replications);
  AssessorsResult result{};
  if (ExactTest(options.test)) {
    if (!(t.pc.p > guessing.p)) {
      throw Error(ErrorKind::OutOfRange, "d' = " + ShortestText(t.dprime) +
                       " is not above 0; the test against guessing gains power with more "
                       "assessors only when the mean Pc is above the guessing rate.",
                  "assessors_dprime_not_positive", {{"dprime", ShortestText(t.dprime)}});
    }
    const SuccessProbability model = ModelGuessing(guessing, options.model);
    const std::vector<double> one = AssessorCountDistribution(replications, model.p, model.q, t.mu, gamma);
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
    result.assessors = smallest;
    result.criticalCount = at.criticalCount;
    result.power = at.power;
    result.powerBelow = powers[static_cast<std::size_t>(smallest - 1)];
    result.stableAssessors = std::min(std::max(smallest, lastShort + 1), limit);
    result.stablePower = powers[static_cast<std::size_t>(result.stableAssessors)];
  } else {
    CheckSimulation(options);
    const double mu0 = NullMean(task, k, options.model, options.test.null);
    const bool difference = options.test.kind == TestKind::Difference;
    if (difference ? !(t.mu > mu0) : !(t.mu < mu0)) {
      const bool onPd = options.test.null.scale == NullValue::Scale::Pd;
      const std::string scale = onPd ? "Pd" : "d'";
      const std::string value = ShortestText(onPd ? std::max(0.0, t.pd) : t.dprime);
      const std::string null = ShortestText(options.test.null.value);
      const std::string sentence =
          "The true " + scale + " " + value + " is not " + (difference ? "above " : "below ") +
          scale + "0 = " + null + ": the " + (difference ? "difference" : "similarity") +
          " test gains power with more assessors only when the true mean is " +
          (difference ? "above" : "below") + " the null.";
      const std::vector<ErrorField> fields{{"scale", scale}, {"value", value}, {"null", null}};
      if (difference) throw Error(ErrorKind::OutOfRange, sentence, "assessors_difference_not_above", fields);
      throw Error(ErrorKind::OutOfRange, sentence, "assessors_similarity_not_below", fields);
    }
    result = SimulatedAssessors(PanelsFor(task, k, t, gamma, replications, options), limit,
                                targetPower, options.draws, stopRequested, progress);
    result.seed = options.seed;
  }
  result.k = k.value_or(0);
  result.dprime = t.dprime;
  result.pd = std::max(0.0, t.pd);
  result.gamma = gamma;
  result.replications = replications;
  result.alpha = options.alpha;
  result.targetPower = targetPower;
  result.pc = static_cast<double>(t.pc.p);
  return result;
}

}  // namespace mafc::stats
