// Power and number of assessors of a replicated design: J assessors, each
// tested n times, under the beta-binomial or chance-corrected beta-binomial
// of stats/Replicated.h with a true mean (d' or Pd) and over-dispersion γ.
//
// The test against guessing rejects when the pooled count S = Σ x_j reaches
// the critical count of Binomial(Jn, p_g) at alpha (exact under the null,
// where nobody discriminates).  Its power is exact: S is the sum of J
// independent counts, each with the beta-binomial distribution of one
// assessor, whose distribution is convolved assessor by assessor, and
// P(S ≥ c*) is summed from it; every term is positive, so the sum keeps its
// relative accuracy.  The convolution costs O(J² n²): 100 assessors × 10
// replications take well under a millisecond.
//
// The tests against d'0 > 0 or Pd0 > 0 (difference or similarity) use the
// profile-likelihood statistic, a function of every assessor's count, whose
// exact distribution would need a sum over every combination of counts; their
// power is estimated by simulation: `draws` panels drawn from the model, each
// analysed as EstimateReplicated would, with the Monte Carlo standard error
// √(p(1 − p)/draws) reported beside the power.
//
// The panels use common random numbers: assessor j (from 0) of panel d (from
// 0) has the count whose cumulated probability first exceeds the uniform
// u = ⌊m(s_d + (j + 1)γ) / 2^11⌋ / 2^53, where m is SplitMix64's output
// mixer, γ = 0x9e3779b97f4a7c15 its increment and s_d = m(m(seed) + (d + 1)γ)
// the panel's own starting state (SplitMix64 from s_d).  So a panel of J + 1
// assessors is the panel of J with one assessor more, the first D panels of a
// run of 10 D are the same panels, and every platform draws the same counts.
// The simulated power is then a far smoother function of J than independent
// runs would give, which is what makes a search for J over it meaningful.
#pragma once

#include <cstdint>

#include <mafc/stats/Power.h>
#include <mafc/stats/Replicated.h>

namespace mafc::stats {

struct ReplicatedPowerOptions {
  ReplicatedModel model = ReplicatedModel::ChanceCorrected;
  double alpha = 0.05;
  TestOptions test{};
  std::int64_t draws = 10'000;  // for the simulated power
  std::int64_t seed = 1;        // at least 0
};

struct ReplicatedPowerResult {
  std::int64_t k;  // 0 for a task without K
  double dprime;   // the true d' of the mean Pc
  double pd;       // and its Pd
  double gamma;
  std::int64_t assessors;
  std::int64_t replications;
  double alpha;
  double pc;                    // the mean Pc
  std::int64_t criticalCount;   // of the pooled count; −1 for the simulated tests
  double power;
  double monteCarloError;  // 0 when exact
  std::int64_t draws;      // 0 when exact, the number of simulated panels otherwise
  std::int64_t seed;       // of the simulation; 0 when exact
};

// The true mean is given as d' or as Pd (NullValue's scales).  `progress` is
// told the simulated panels done of `draws` (not called for the exact power).
ReplicatedPowerResult ReplicatedPower(const Task& task, KOption k, const NullValue& truth,
                                      double gamma, std::int64_t assessors,
                                      std::int64_t replications,
                                      const ReplicatedPowerOptions& options = {},
                                      const StopRequested& stopRequested = {},
                                      const SearchProgress& progress = {});

// The smallest number of assessors whose power reaches the target.
//
// Against guessing the power is exact: every number is tried in turn, and
// the stable number is the one from which every number up to ten times it
// reaches the target too (the exact power is not monotone).
//
// For the simulated tests the power of J assessors is the rejection rate of
// the common-random-number panels above, so that the estimated power is
// compared across J on the same panels.  The search brackets the crossing on
// the first min(draws, 1000) panels (doubling J, then bisecting), then, on
// all `draws` panels, widens that bracket until it holds (doubling the step)
// and bisects it, down to the J whose estimated power reaches the target and
// whose J − 1's does not.  The answer reports the power at J with its Monte
// Carlo standard error, and the power at J − 1 on the same panels: when the
// target lies within about two standard errors of either, more draws decide.
// Each J tried on all the panels costs `draws` fits; `progress` is told the
// panels simulated so far (of an unknown total, 0), `stopRequested` is asked
// before each panel.  A stable number is not searched (−1, NaN).
inline constexpr std::int64_t kMaxAssessors = 5'000;
struct AssessorsResult {
  std::int64_t k;  // 0 for a task without K
  double dprime;
  double pd;
  double gamma;
  std::int64_t replications;
  double alpha;
  double targetPower;
  double pc;
  std::int64_t assessors;        // the smallest number reaching the target
  std::int64_t stableAssessors;  // from which every number up to ten times it does; −1 simulated
  std::int64_t criticalCount;    // of the pooled count at `assessors`; −1 simulated
  double power;                  // at `assessors`
  double monteCarloError;        // of `power`; 0 when exact
  double powerBelow;             // at assessors − 1 (0 at one assessor)
  double stablePower;            // at `stableAssessors`; NaN simulated
  std::int64_t draws;            // 0 when exact
  std::int64_t seed;             // 0 when exact
};
AssessorsResult AssessorsForPower(const Task& task, KOption k, const NullValue& truth,
                                  double gamma, std::int64_t replications, double targetPower,
                                  const ReplicatedPowerOptions& options = {},
                                  const StopRequested& stopRequested = {},
                                  const SearchProgress& progress = {});

// The exact power itself on the model's scale: μ and γ of the model, p_g with
// its complement (p_g = 0 is not allowed here: the null is Binomial(Jn, p_g)).
struct PooledPower {
  std::int64_t criticalCount;
  double power;
};
PooledPower PooledTestPower(long double guessing, long double guessingComplement,
                            bool chanceCorrected, double mu, double gamma,
                            std::int64_t assessors, std::int64_t replications, double alpha);

}  // namespace mafc::stats
