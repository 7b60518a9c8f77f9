// Power and sample size of the one-sided exact binomial test at level alpha,
// when the true sensitivity is d': against guessing (H0: Pc = 1/K) for m-AFC,
// and the difference and similarity tests of stats/Hypothesis.h for every
// task (a two-sided test is refused).
//
// Beside the exact test, the two normal conventions of the published tables
// (and of sensR's discrimPwr and discrimSS), with σ0² = Pc0(1 − Pc0),
// σA² = PcA(1 − PcA), z the upper alpha quantile of the standard normal and
// c = 0 ("normal") or 1/2 ("cont.normal", the continuity correction):
//
//   critical count: the smallest C with (C − c − N Pc0)/(σ0 √N) ≥ z;
//   power:          Φ((N (PcA − Pc0) − z σ0 √N − c) / (σA √N));
//   trials:         x² rounded to the nearest whole number (at least 1),
//                   x the positive root of Δ x² − (z σ0 + z_β σA) x − c = 0,
//                   Δ = PcA − Pc0 and z_β the target power's quantile.
//
// For a similarity test the same on the errors (Pc ↦ 1 − Pc), as for the
// exact test.  The power is the approximation's, not the exact power at the
// critical count, and the trials are rounded, not raised, as the tables do;
// "cont.normal" is Fleiss's continuity-corrected sample size.  The trials
// need alpha < 1/2 and a target above 1/2 (a BadInput error otherwise: below,
// the equation's root is not the N that reaches the target).  Approximate
// power rises with N, so the smallest and the stable trials are one number.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

#include <mafc/stats/Checks.h>
#include <mafc/stats/Estimate.h>
#include <mafc/stats/Hypothesis.h>

namespace mafc::stats {

// The largest number of trials the searches answer with: the largest number
// of trials handled at all.
inline constexpr std::int64_t kMaxTrials = kMaxTrialCount;

// power --statistic: each value once, with its name on every surface and its
// help (errors/Choice.h).
#define MAFC_POWER_STATISTICS(X)                                                      \
  X(PowerStatistic, Exact, "exact", "the exact binomial test")                       \
  X(PowerStatistic, Normal, "normal", "the normal approximation")                    \
  X(PowerStatistic, ContinuityNormal, "cont.normal",                                 \
    "the normal approximation with the continuity correction")

enum class PowerStatistic { MAFC_POWER_STATISTICS(MAFC_CHOICE_ENUM) };
const Choice<PowerStatistic>& PowerStatisticChoice();

// One row of `mafc power --trials`.
struct PowerResult {
  std::int64_t k;  // 0 for a task without K
  double dprime;
  std::int64_t trials;
  double alpha;
  double pc;                   // Pc(K, d')
  // Difference: the smallest c with P(X >= c | N, Pc0) <= alpha (Pc0 = 1/K
  // against guessing), N + 1 if none; similarity: the largest c with
  // P(X <= c | N, Pc0) <= alpha, −1 if none.
  std::int64_t criticalCount;
  double power;  // P(X >= c* | N, Pc) or P(X <= c* | N, Pc)
};

PowerResult PowerForTrials(std::int64_t k, double dprime, std::int64_t trials,
                           double alpha = 0.05);
PowerResult PowerForTrials(const Task& task, KOption k, double dprime,
                           std::int64_t trials, double alpha = 0.05,
                           const TestOptions& test = {},
                           PowerStatistic statistic = PowerStatistic::Exact);

// One row of `mafc power --power`.  Exact power is not monotone in N:
// `trials` is the smallest N whose power reaches the target, `stableTrials`
// the smallest N from which every larger N up to 10 N reaches it.
struct SampleSizeResult {
  std::int64_t k;  // 0 for a task without K
  double dprime;
  double alpha;
  double targetPower;
  std::int64_t trials;
  std::int64_t stableTrials;
  double power;        // at `trials`
  double stablePower;  // at `stableTrials`
};

// Asked between the steps of a sample-size search, at least every
// millisecond or so; returning true abandons the search with SearchCancelled.
// Whatever it throws passes through the search unchanged (the Python module
// raises the KeyboardInterrupt of a Ctrl-C from here).
using StopRequested = std::function<bool()>;

// Told how much of a long search is done: (done, total), total 0 when it is
// not known in advance.
using SearchProgress = std::function<void(std::int64_t done, std::int64_t total)>;

class SearchCancelled : public std::runtime_error {
 public:
  SearchCancelled() : std::runtime_error("The sample-size search was cancelled.") {}
};

// Answers in milliseconds for alpha down to 1e-12 and N up to kMaxTrials.
SampleSizeResult TrialsForPower(std::int64_t k, double dprime,
                                double targetPower, double alpha = 0.05,
                                const StopRequested& stopRequested = {});
// Any task and either test.  Throws a BadInput error unless d' lies beyond d'0 on
// the side the test rejects towards (above for difference, below for
// similarity).
SampleSizeResult TrialsForPower(const Task& task, KOption k, double dprime,
                                double targetPower, double alpha = 0.05,
                                const TestOptions& test = {},
                                const StopRequested& stopRequested = {},
                                PowerStatistic statistic = PowerStatistic::Exact);

}  // namespace mafc::stats
