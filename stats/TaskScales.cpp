#include "stats/TaskScales.h"

#include <cmath>
#include <limits>
#include <string>

#include <boost/math/special_functions/log1p.hpp>

#include "stats/Checks.h"
#include "stats/Estimate.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A call into the task: its errors (a K that does not suit it, an inverse
// that did not converge) pass through with their own kind.
template <class F>
auto OnTask(F&& f) {
  return f();
}

}  // namespace

SuccessProbability GuessingProbability(const Task& task, KOption k) {
  const double pg = OnTask([&] { return task.GuessingRate(k); });
  // 1/p_g is m up to the rounding of 1/m, far below 1/2 for every K held;
  // the binomial's p and q are then formed from m in long double, as for
  // the chance test, not rounded to doubles first (which moved p-values in
  // the far tail by up to 1e−12).
  return ChanceProbability(std::llround(1.0 / pg));
}

bool HasDPrimeBelowGuessing(const Task& task, KOption k) {
  // A task whose Pc is symmetric in d' reports the true slope, negative
  // below 0; m-AFC's keeps rising.
  return OnTask([&] { return task.PcSlope(-1.0, k); }) > 0.0;
}

double DPrimeOfProportion(const Task& task, KOption k, SuccessProbability p,
                          bool signedBelowGuessing) {
  if (p.p <= 0.0) return signedBelowGuessing ? -kInf : 0.0;
  if (p.q <= 0.0) return kInf;
  const SuccessProbability guessing = GuessingProbability(task, k);
  if (!signedBelowGuessing && p.p <= guessing.p) return 0.0;
  // Above 1/2 the error rate holds the small number exactly.
  return OnTask([&] {
    return p.p <= 0.5 ? task.DPrime(p.p, k) : task.DPrimeFromErrorRate(p.q, k);
  });
}

double ProportionOfDiscriminators(double pc, SuccessProbability guessing) {
  // (Pc − 1/m)/(1 − 1/m) = (m Pc − 1)/(m − 1), with m Pc − 1 rounded once.
  const double m = 1.0 / guessing.p;
  const double pd = std::fma(pc, m, -1.0) / (m - 1.0);
  return pd > 0.0 ? pd : 0.0;
}

NullPoint ResolveNull(const Task& task, KOption k, const NullValue& null) {
  const SuccessProbability guessing = GuessingProbability(task, k);
  const double v = null.value;
  CheckNull(null);
  if (v == 0.0) return {0.0, 0.0, guessing};
  if (null.scale == NullValue::Scale::DPrime) {
    const precise::PcValue pc = OnTask([&] { return task.Evaluate(v, k); });
    if (!(pc.errorRate > 0.0)) {
      throw Error(ErrorKind::BadInput, "d'0 = " + ShortestText(v) +
                       " gives Pc = 1 in double precision; no count can be tested against it.",
                  "dprime0_pc_one", {{"value", ShortestText(v)}});
    }
    return {v, ProportionOfDiscriminators(pc.pc, guessing), {pc.pc, pc.errorRate}};
  }
  // Pc0 = p_g + Pd0 (1 − p_g), and 1 − Pc0 = (1 − Pd0)(1 − p_g) on its own.
  const SuccessProbability pc{guessing.p + v * guessing.q, (1.0 - v) * guessing.q};
  return {DPrimeOfProportion(task, k, pc, false), v, pc};
}

double BinomialDeviance(double c, double f, SuccessProbability a, SuccessProbability b) {
  double half = 0.0;
  if (c > 0.0 && f > 0.0) {
    // c log(a/b) + f log((1−a)/(1−b)) with t₁ = (a − b)/b, t₂ = (b − a)/(1 − b):
    // the terms linear in t cancel to (a − b)(c − (c + f) b)/(b(1 − b)),
    // which is formed directly; what is left is log1p(t) − t, each small
    // and of one sign, so nothing cancels when a and b are close.
    const double d = a.p - b.p;
    const double t1 = d / b.p;
    const double t2 = -d / b.q;
    half = d * (c - (c + f) * b.p) / (b.p * b.q) +
           c * boost::math::log1pmx(t1, BoostPolicy()) +
           f * boost::math::log1pmx(t2, BoostPolicy());
  } else if (c > 0.0) {
    half = c * (std::log(a.p) - std::log(b.p));
  } else if (f > 0.0) {
    half = f * (std::log(a.q) - std::log(b.q));
  }
  // Rounding can leave a deviance that is 0 in exact arithmetic a hair
  // below it.
  return half > 0.0 ? 2.0 * half : 0.0;
}

}  // namespace mafc::stats
