#include "tasks/Rates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <boost/math/tools/roots.hpp>

#include "precise/Checks.h"
#include "precise/LogEvaluation.h"
#include "precise/NormalTails.h"
#include "precise/Precise.h"
#include "tasks/SymmetricTask.h"
#include "tasks/TaskList.h"

namespace mafc::tasks {
namespace {

using precise::NormalQuantile;

constexpr double kSqrt2 = 1.4142135623730950488;

void CheckRates(double hits, double falseAlarms) {
  precise::CheckProbability("The hit rate", hits);
  precise::CheckProbability("The false-alarm rate", falseAlarms);
}

// The root of g in [lo, hi], bracketed to the last bits of a double, or
// nullopt when TOMS 748 used its whole budget of iterations.
template <class G>
std::optional<double> Root(G g, double lo, double hi, int maxIterations) {
  std::uintmax_t iterations = static_cast<std::uintmax_t>(maxIterations);
  const auto root = boost::math::tools::toms748_solve(
      g, lo, hi, boost::math::tools::eps_tolerance<double>(52), iterations);
  if (iterations >= static_cast<std::uintmax_t>(maxIterations)) return std::nullopt;
  return 0.5 * (root.first + root.second);
}

Error NotConverged(const std::string& what, double h, double f,
                                       int maxIterations) {
  return Error(ErrorKind::NoConvergence, "The " + what + " for the hit rate " + precise::ShortestText(h) +
                   " and the false-alarm rate " + precise::ShortestText(f) +
                   " did not converge in " + std::to_string(maxIterations) + " iterations.",
               "rates_not_converged",
               {{"what", what}, {"hit", precise::ShortestText(h)}, {"fa", precise::ShortestText(f)},
                {"steps", std::to_string(maxIterations)}});
}

RatesResult YesNo(double h, double f, int /*maxIterations*/) {
  CheckRates(h, f);
  const double zh = NormalQuantile(h), zf = NormalQuantile(f);
  return {zh - zf, -(zh + zf) / 2};
}

RatesResult TwoAfc(double h, double f, int maxIterations) {
  const RatesResult r = YesNo(h, f, maxIterations);
  return {r.dprime / kSqrt2, r.criterion};
}

void CheckAbove(double h, double f, const char* task) {
  if (!(h > f))
    throw Error(ErrorKind::OutOfRange, "The hit rate " + precise::ShortestText(h) +
                      " is not above the false-alarm rate " + precise::ShortestText(f) +
                      ": the " + task + " model has no positive d' for them.",
                "rates_below_chance",
                {{"hit", precise::ShortestText(h)}, {"fa", precise::ShortestText(f)}, {"task", task}});
}

// z(p) from log p, for p that a double cannot hold (F/2 below the smallest
// normal double): Newton on log Φ(z) = log p, whose slope φ(z)/Φ(z) is
// about −z there, from the asymptote z ≈ −√(−2 log p).
double NormalQuantileOfLog(double logP) {
  double z = -std::sqrt(-2.0 * logP);
  for (int i = 0; i < 50; ++i) {
    const double logCdf = precise::LogNormalCdf(z);
    const double step = (logCdf - logP) / std::exp(precise::LogNormalPdf(z) - logCdf);
    z -= step;
    if (std::fabs(step) <= 4e-16 * std::fabs(z)) return z;
  }
  throw Error(ErrorKind::NoConvergence, "The normal quantile of e^" + precise::ShortestText(logP) +
                  " did not converge.", "normal_quantile", {{"log", precise::ShortestText(logP)}});
}

// Differencing: k = √2 z(1 − F/2), then H(d') = Φ((d' − k)/√2) + Φ((−d' − k)/√2)
// rises from F at d' = 0 to 1; solved on 1 − H, the smaller side from H ≥ ½ on,
// 1 − H = Φ((k − d')/√2) − Φ((−k − d')/√2), and below ½ on log H, which keeps
// its digits for rates down to the smallest double.
RatesResult SameDifferent(double h, double f, int maxIterations) {
  CheckRates(h, f);
  CheckAbove(h, f, "same-different");
  const double halfF = 0.5 * f;
  const double k = -kSqrt2 * (halfF >= std::numeric_limits<double>::min()
                                  ? NormalQuantile(halfF)
                                  : NormalQuantileOfLog(std::log(f) - std::log(2.0)));
  const auto logHits = [k](double d) {
    return LogAddExp(precise::LogNormalCdf((d - k) / kSqrt2),
                     precise::LogNormalCdf((-d - k) / kSqrt2));
  };
  const auto misses = [k](double d) {
    return 0.5 * std::erfc((d - k) / 2) - 0.5 * std::erfc((d + k) / 2);
  };
  const double logH = std::log(h);
  const auto g = [&](double d) { return h < 0.5 ? logHits(d) - logH : (1.0 - h) - misses(d); };
  const std::optional<double> d = Root(g, 0.0, 2.0 * (k + 40.0), maxIterations);
  if (!d) throw NotConverged("same-different d'", h, f, maxIterations);
  return {*d, k};
}

// Independent observation with a criterion c: pA = Φ(−c − d'/2) and
// pB = Φ(d'/2 − c) are the chances of calling each class "B".  Then
// H − F = (pB − pA)² and F = s − (s² + q²)/2 with s = pA + pB, q = pB − pA,
// so s = 1 − √(1 − H − F) for c ≥ 0 (c → −c mirrors the classes and gives
// the same rates), and d' = z(pB) − z(pA), c = −(z(pA) + z(pB))/2.
RatesResult SameDifferentIo(double h, double f, int /*maxIterations*/) {
  CheckRates(h, f);
  CheckAbove(h, f, "same-different-io");
  // An unbiased observer has H + F = 1 exactly; rates that say so in
  // rounded decimals may exceed it by an ulp or two.
  if (h + f > 1.0 + 4e-16)
    throw Error(ErrorKind::OutOfRange, "The hit rate " + precise::ShortestText(h) + " and the false-alarm rate " +
                      precise::ShortestText(f) +
                      " add up to more than 1: an independent-observation observer says "
                      "\"different\" at most as often as an unbiased one.",
                "rates_above_one", {{"hit", precise::ShortestText(h)}, {"fa", precise::ShortestText(f)}});
  const double q = std::sqrt(h - f);
  const double s = 1.0 - std::sqrt(std::max(0.0, 1.0 - h - f));
  const double pA = 0.5 * (s - q), pB = 0.5 * (s + q);
  if (!(pA > 0.0))
    throw Error(ErrorKind::OutOfRange, "The hit rate " + precise::ShortestText(h) + " and the false-alarm rate " +
                      precise::ShortestText(f) +
                      " put the criterion beyond every observation of one class.",
                "rates_criterion_beyond", {{"hit", precise::ShortestText(h)}, {"fa", precise::ShortestText(f)}});
  const double zA = NormalQuantile(pA), zB = NormalQuantile(pB);
  return {zB - zA, std::fabs(-(zA + zB) / 2)};
}

// ABX with a bias on the answer "X = A".  The observer judges the order of
// the standards from B − A ~ N(±d', 2), right with probability
// q = Φ(d'/√2), and, independently of that judgement, projects X on the
// direction of A's judged class: y = ±(X − (A + B)/2) ~ N(±d'/2, σ²) with
// σ² = 3/2 (differencing: X − (A + B)/2 and B − A are independent), or
// y = ±(X − midpoint) with σ = 1 (independent observation: X classified on
// its own).  The answer is "X = A" when y > c, so with
//   α = Φ((d'/2 − c)/σ),  β = Φ((−d'/2 − c)/σ):
//   H = q α + (1 − q) β,   F = q β + (1 − q) α,
// which at c = 0 gives H = Pc of the task and F = 1 − H.  c → −c maps
// (H, F) to (1 − F, 1 − H), so the rates are mirrored until H + F ≤ 1; then
// F and the miss rate 1 − H = q(1 − α) + (1 − q)(1 − β) are the smaller
// sides, each a sum of positive terms, matched in logarithms (full relative
// accuracy down to the smallest double): for each d', c solves F (F falls
// with c), and d' solves the miss rate (which falls with d' along that
// curve, from 1 − F at d' = 0).
constexpr double kAbxSigma = 1.2247448713915890491;  // √(3/2)
constexpr double kAbxIoSigma = 1.0;

struct AbxLogRates {
  double logHits, logFalseAlarms, logMisses;
};

AbxLogRates AbxLogRatesAt(double d, double c, double sigma) {
  const precise::NormalLogTails q = precise::LogNormalTails(d / kSqrt2);
  const precise::NormalLogTails a = precise::LogNormalTails((d / 2 - c) / sigma);
  const precise::NormalLogTails b = precise::LogNormalTails((-d / 2 - c) / sigma);
  return {LogAddExp(q.logCdf + a.logCdf, q.logSf + b.logCdf),
          LogAddExp(q.logCdf + b.logCdf, q.logSf + a.logCdf),
          LogAddExp(q.logCdf + a.logSf, q.logSf + b.logSf)};
}

RatesResult AbxBiased(double h, double f, double sigma, const char* task, int maxIterations) {
  CheckRates(h, f);
  CheckAbove(h, f, task);
  const bool mirrored = h + f > 1;
  // 1 − H is exact for H ≥ 1/2 and the logarithm of a rate below 1/2
  // otherwise: log1p keeps both.
  const double logF = mirrored ? std::log1p(-h) : std::log(f);
  // The hit rate (after mirroring) is matched on its smaller side: the miss
  // rate from H = 1/2 up, the hit rate itself below.  A miss rate within an
  // ulp of 1 (two tiny rates, or two within 1e−16 of 1) has a logarithm
  // that no longer tells d' apart, while the hit rate keeps every digit.
  const double hits = mirrored ? 1.0 - f : h;
  const bool onHits = hits < 0.5;
  const double logTarget = onHits ? (mirrored ? std::log1p(-f) : std::log(h))
                                  : (mirrored ? std::log(f) : std::log1p(-h));
  // Beyond 40σ on either side F is 1 or below e^−800, under any target;
  // below F = e^−700 the criterion grows like √(−2 log F), so the range
  // follows it.
  const double reach = 40 * sigma + std::sqrt(std::max(0.0, -2 * logF)) * sigma;
  const auto criterion = [&](double d) {
    const std::optional<double> found =
        Root([&](double c) { return AbxLogRatesAt(d, c, sigma).logFalseAlarms - logF; },
             -d / 2 - reach, d / 2 + reach, maxIterations);
    if (!found) throw NotConverged(std::string(task) + " criterion", h, f, maxIterations);
    return *found;
  };
  // At d' = 80 the miss rate is below e^−1600 whatever the criterion.
  const auto matched = [&](double d) {
    const AbxLogRates r = AbxLogRatesAt(d, criterion(d), sigma);
    // The hit rate rises with d' where the miss rate falls: the same sign.
    return onHits ? logTarget - r.logHits : r.logMisses - logTarget;
  };
  const std::optional<double> root = Root(matched, 0.0, 80.0, maxIterations);
  if (!root) throw NotConverged(std::string(task) + " d'", h, f, maxIterations);
  const double d = *root;
  // A root at the end of the range is no solution: the rates need a d'
  // beyond what the model's tails can represent.
  if (d >= 80.0 * (1 - 1e-12))
    throw Error(ErrorKind::OutOfRange, "The hit rate " + precise::ShortestText(h) + " and the false-alarm rate " +
                      precise::ShortestText(f) + " need a " + task +
                      " d' beyond 80, where its rates are no longer represented.",
                "rates_no_dprime",
                {{"hit", precise::ShortestText(h)}, {"fa", precise::ShortestText(f)}, {"task", task}});
  const double c = criterion(d);
  return {d, mirrored ? -c : c};
}

RatesResult Abx(double h, double f, int maxIterations) {
  return AbxBiased(h, f, kAbxSigma, "abx", maxIterations);
}
RatesResult AbxIo(double h, double f, int maxIterations) {
  return AbxBiased(h, f, kAbxIoSigma, "abx-io", maxIterations);
}

// The convention of reading a biased observer's rates through the
// proportion correct an unbiased observer of the same sensitivity would
// reach: Pc_max = Φ((z(H) − z(F))/2), then the unbiased task's inverse of
// Pc_max.  It assumes that the rates lie on the task's ROC where the
// criterion is symmetric in the sense of yes-no, which the task's own
// decision rule need not honour; the criterion reported is the yes-no
// c = −(z(H) + z(F))/2 of the rates.  Pc_max is carried with its complement
// Q((z(H) − z(F))/2), from which the inverse keeps its digits near 1.
RatesResult PcMaxOf(double h, double f, const Task& task) {
  CheckRates(h, f);
  CheckAbove(h, f, (std::string(task.Name()) + "-pcmax").c_str());
  const double zh = NormalQuantile(h), zf = NormalQuantile(f);
  const double errorRate = 0.5 * std::erfc((zh - zf) / 2 / kSqrt2);
  return {task.DPrimeFromErrorRate(errorRate), -(zh + zf) / 2};
}

RatesResult SameDifferentIoPcMax(double h, double f, int /*maxIterations*/) {
  return PcMaxOf(h, f, SameDifferentIoTask());
}
RatesResult AbxPcMax(double h, double f, int /*maxIterations*/) {
  return PcMaxOf(h, f, AbxTask());
}
RatesResult AbxIoPcMax(double h, double f, int /*maxIterations*/) {
  return PcMaxOf(h, f, AbxIoTask());
}

constexpr RatesModel kModels[] = {
    {"yes-no", YesNo},
    {"2afc", TwoAfc},
    {"same-different", SameDifferent},
    {"same-different-io", SameDifferentIo},
    {"abx", Abx},
    {"abx-io", AbxIo},
    {"same-different-io-pcmax", SameDifferentIoPcMax},
    {"abx-pcmax", AbxPcMax},
    {"abx-io-pcmax", AbxIoPcMax},
};

}  // namespace

std::span<const RatesModel> AllRatesModels() { return kModels; }

const Choice<const RatesModel*>& RatesModelChoice() {
  static const Choice<const RatesModel*> choice = [] {
    std::vector<ChoiceValue<const RatesModel*>> values;
    for (const RatesModel& model : kModels) values.push_back({model.name, &model, model.name});
    return Choice<const RatesModel*>("rates model", std::move(values), {"models", false});
  }();
  return choice;
}

const RatesModel& FindRatesModel(std::string_view name) { return *RatesModelChoice().Named(name); }

}  // namespace mafc::tasks
