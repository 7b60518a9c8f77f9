// Psychometric functions on the d' scale: counts at several stimulus levels,
// of one or more forced-choice tasks, fitted by maximum likelihood with
//
//   Pc(x) = (1 − λ)·Pc_task(d'(x)) + λ·p_g,     d'(x) = (x/α)^β,
//
// Pc_task the task's exact Pc (tasks/Task.h), p_g its guessing rate and λ the
// lapse rate: on a lapsing trial the observer guesses.  α is the stimulus at
// d' = 1 and β the exponent of the power law; the linear form d' = x/α (g =
// 1/α the sensitivity per unit stimulus) holds β at 1.  The stimulus may be
// given as x, as log10 x or as ln x; α and the thresholds are reported on the
// scale the stimulus was given on.  Because every task is on one d' axis,
// 2-AFC and 4-AFC (or triangle) data of one observer share α and β.
//
// Observations belong to units (the group column, the task and K, or both);
// each of α, β and λ is shared by all units or separate per unit.  λ is held
// at a given value (default 0) or estimated within [0, λ_max].
//
// The maximum is found by Newton's method on the log-likelihood (the observed
// information, with the second derivative of Pc_task a central difference of
// the task's slope), falling back to Fisher scoring where the observed
// information is not positive definite, with a backtracking line search, and
// λ projected onto its bounds (an active set: a λ on a bound whose gradient
// points outwards is held there).  Failures of the error probability are
// avoided by carrying 1 − Pc as the error rate (1 − λ)·E_task + λ(1 − p_g),
// E_task the task's own error rate, so that a level with every answer right
// keeps its digits.  A search that does not converge throws a BadInput error with a
// sentence saying so; it never returns its last point.
//
// Reported: each parameter with its standard error (observed information;
// for α by the delta method; undefined, NaN, for a λ on a bound) and its
// profile-likelihood interval at `level` (the χ²₁ quantile; a λ interval
// stops at its bounds); thresholds at a criterion d' or at a criterion Pc of
// a task and K (with or without the lapse) with profile intervals; the
// log-likelihood, the deviance against the saturated model and its degrees
// of freedom; and, with draws > 0, a parametric bootstrap from the fitted
// model (seeded, std::mt19937_64 and std::binomial_distribution): the
// goodness-of-fit p-value (1 + #{D* ≥ D})/(1 + B) and percentile intervals
// of the thresholds from the same refits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <mafc/errors/Choice.h>
#include <mafc/stats/Hypothesis.h>

namespace mafc::stats {

enum class DPrimeForm { Power, Linear };         // (x/α)^β or x/α
enum class StimulusScale { Linear, Log10, Ln };  // x, log10 x, ln x
enum class UnitKey { Group, Task, GroupTask };   // what separates parameters
enum class FitParameter { Alpha, Beta, Lapse };

// One row of counts.  `stimulus` is on the options' scale; `group` indexes
// the fit's group names.
struct StimulusCounts {
  double stimulus;
  std::int64_t correct;
  std::int64_t trials;
  const Task* task;
  KOption k;
  std::size_t group = 0;
};

struct ThresholdCriterion {
  enum class Kind { DPrime, Pc };
  Kind kind = Kind::DPrime;
  double value = 1.0;          // the criterion d' or Pc
  const Task* task = nullptr;  // for a criterion Pc
  KOption k;
  bool withLapse = false;      // the Pc of the observer who lapses
};

struct PsychometricOptions {
  DPrimeForm form = DPrimeForm::Power;
  StimulusScale scale = StimulusScale::Linear;
  UnitKey unitKey = UnitKey::Group;
  bool separateAlpha = false;
  bool separateBeta = false;
  bool separateLapse = false;
  bool estimateLapse = false;
  double lapse = 0.0;      // the value held when λ is not estimated
  double lapseMax = 0.06;  // the upper bound of an estimated λ
  double level = 0.95;
  std::vector<ThresholdCriterion> thresholds;
  bool profileIntervals = true;
  int bootstrapDraws = 0;
  std::int64_t seed = 1;  // 0 to 2^63 − 1
  // Called before each bootstrap draw with (done, total); returning false
  // stops the fit with a BadInput error (Ctrl-C).
  std::function<bool(int, int)> progress;
};

// A parameter of one unit (or of all: `unit` empty for a shared one).
struct ParameterEstimate {
  FitParameter parameter;
  std::string unit;  // "" when shared by all units
  double estimate;
  double se;         // NaN when fixed or on a bound
  double lower;      // profile-likelihood bounds; NaN if not asked for
  double upper;
  std::int64_t fixed;    // 1: held, not estimated
  std::int64_t atBound;  // 1: λ on 0 or λ_max
};

struct ThresholdEstimate {
  std::size_t criterion;  // index into options.thresholds
  std::string unit;
  double estimate;  // on the stimulus's scale
  double lower;     // profile-likelihood bounds
  double upper;
  double bootLower;  // bootstrap percentile bounds; NaN without draws
  double bootUpper;
};

// The fitted α (on the stimulus's scale), β and λ of one unit.
struct UnitValues {
  double alpha;
  double beta;
  double lapse;
};

struct PsychometricFit {
  std::vector<std::string> units;  // in order of first appearance
  std::vector<UnitValues> unitValues;
  std::vector<std::size_t> rowUnit;  // the unit of each input row
  std::vector<ParameterEstimate> parameters;
  std::vector<ThresholdEstimate> thresholds;
  double logLikelihood;
  double deviance;   // against the saturated model, one Pc per row
  std::int64_t df;   // rows − free parameters
  std::int64_t freeParameters;
  std::int64_t iterations;
  double bootstrapPValue;          // goodness of fit; NaN without draws
  std::int64_t bootstrapDraws;     // asked for
  std::int64_t bootstrapFailures;  // refits that did not converge, left out
  std::int64_t seed;
  std::vector<std::string> notes;  // bounds not found, thresholds not reached
  // The fitted Pc of each input row and its complement.
  std::vector<double> fittedPc;
  std::vector<double> fittedErrorRate;
};

struct LikelihoodRatioTest {
  double statistic;  // G² = 2(ℓ₁ − ℓ₀)
  std::int64_t df;
  double pValue;
  std::string null;  // the null distribution, in words
};

// A BadInput, OutOfRange or Usage error for options no fit takes: a level, λ or λ_max out of range,
// draws or seed out of range, a β separate in the linear form, a held λ
// separate per unit, a threshold's criterion out of reach of its task.
void CheckPsychometricOptions(const PsychometricOptions& options);

// The fit; `groups` names the group indices of the rows.  A BadInput error for bad
// counts or options, parameters the data cannot determine (one stimulus level
// for a β), or a search that does not converge.
PsychometricFit FitPsychometric(const std::vector<StimulusCounts>& rows,
                                const std::vector<std::string>& groups,
                                const PsychometricOptions& options);

// The fitted Pc at stimulus `stimulus` (on the options' scale) for a task
// and K in the unit `unit` of a fit, and its d'.
struct FittedPoint {
  double dprime;
  double pc;
};
FittedPoint FittedAt(const PsychometricFit& fit, const PsychometricOptions& options,
                     std::size_t unit, double stimulus, const Task& task, KOption k);

// Each input row with its fitted d' and Pc and its own proportion C/N.
struct FittedRow {
  double dprime;
  double fittedPc;
  double pc;
};
std::vector<FittedRow> FittedRows(const PsychometricFit& fit, const PsychometricOptions& options,
                                  const std::vector<StimulusCounts>& rows);

// Shared against separate parameters: `general` must separate a superset of
// what `restricted` separates, with the same data and λ settings.  χ² with
// the difference of free parameters.
LikelihoodRatioTest CompareFits(const PsychometricFit& restricted,
                                const PsychometricFit& general);

// λ = 0 against λ estimated (fits with and without it): the statistic's
// null is the mixture Σ_j C(m, j) 2^−m χ²_j over the m lapse parameters
// (½χ²₀ + ½χ²₁ for one shared λ), as λ = 0 is on the edge of its space.
LikelihoodRatioTest TestLapse(const PsychometricFit& withoutLapse,
                              const PsychometricFit& withLapse, int lapseParameters);

// Their names on every surface (errors/Choice.h): "power", "linear"; the
// stimulus scale "linear", "log10", "ln"; the unit "group", "task",
// "group-task"; the parameter "alpha", "beta", "lapse".
const Choice<DPrimeForm>& DPrimeFormChoice();
const Choice<StimulusScale>& StimulusScaleChoice();
const Choice<UnitKey>& UnitKeyChoice();
const Choice<FitParameter>& FitParameterChoice();
const char* FitParameterName(FitParameter p);

// The tests a request asks for, each refitting the rows without intervals
// or bootstrap: "lr_lapse" (with `lapse`: λ = 0 against the options' λ
// estimated) and "lr_separate_<names>" (with `separate` not empty: the
// options' model against the same with those parameters separate too).
struct NamedTest {
  std::string name;
  LikelihoodRatioTest test;
};
std::vector<NamedTest> RequestedTests(const std::vector<StimulusCounts>& rows,
                                      const std::vector<std::string>& groups,
                                      const PsychometricOptions& options, bool lapse,
                                      const std::vector<FitParameter>& separate);

}  // namespace mafc::stats
