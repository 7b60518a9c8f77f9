#include "stats/PsychometricLink.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kMaxEta = 30.0;

void CheckLapse(double lapse) {
  if (!(lapse >= 0.0 && lapse < 1.0))
    throw Error(ErrorKind::OutOfRange, "The lapse rate must lie in [0, 1); got " + ShortestText(lapse) + ".",
                "lapse_outside", {{"value", ShortestText(lapse)}});
}

}  // namespace

LinkValue LinkInverse(const Task& task, KOption k, double lapse, double eta) {
  CheckLapse(lapse);
  const SuccessProbability g = GuessingProbability(task, k);
  const double pg = static_cast<double>(g.p), qg = static_cast<double>(g.q);
  if (std::isnan(eta)) return {eta, eta, eta};
  const double d = std::exp(std::min(eta, kMaxEta));
  const precise::PcValue v = task.Evaluate(d, k);
  const double q = 1.0 - lapse;
  return {q * v.pc + lapse * pg, q * v.errorRate + lapse * qg, q * v.slope * d};
}

double GlmMean(const LinkValue& v) {
  return v.mu < 1.0 ? v.mu : std::nextafter(1.0, 0.0);
}

double LinkFunction(const Task& task, KOption k, double lapse, double mu) {
  CheckLapse(lapse);
  if (std::isnan(mu)) return mu;
  const SuccessProbability g = GuessingProbability(task, k);
  const double pg = static_cast<double>(g.p), qg = static_cast<double>(g.q);
  // Pc_task and its error rate, each from its own side of μ.
  double pt = (mu - lapse * pg) / (1.0 - lapse);
  double et = ((1.0 - mu) - lapse * qg) / (1.0 - lapse);
  if (!(pt > pg)) {
    pt = pg + 0.01 * qg;
    et = 1.0 - pt;
  }
  if (!(et > 0.0)) {
    et = 1e-10;
    pt = 1.0 - et;
  }
  const double d = pt > 0.5 ? task.DPrimeFromErrorRate(et, k) : task.DPrime(pt, k);
  return std::log(d);
}

}  // namespace mafc::stats
