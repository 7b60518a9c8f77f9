#include "stats/Rescale.h"

#include <cmath>
#include <limits>
#include <string>

#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

precise::PcValue At(const Task& task, KOption k, double dprime) {
  try {
    return task.Evaluate(dprime, k);
  } catch (const Error& e) {
    if (e.Kind() == ErrorKind::NoConvergence) throw;
    throw e.WithKind(ErrorKind::BadInput);
  }
}

void CheckProportion(double value, const char* what) {
  if (!(value >= 0.0 && value <= 1.0)) {
    throw Error(ErrorKind::BadInput, std::string(what) + " = " + ShortestText(value) + " is not between 0 and 1.",
                "proportion_outside", {{"what", what}, {"value", ShortestText(value)}});
  }
}

}  // namespace

Rescaled Rescale(const Task& task, KOption k, Scale from, double value, std::optional<double> se) {
  const SuccessProbability guessing = GuessingProbability(task, k);
  const bool signedBelow = HasDPrimeBelowGuessing(task, k);
  const double given = se.value_or(kNaN);
  if (se && !(given >= 0.0 || std::isnan(given))) {
    throw Error(ErrorKind::BadInput, "The standard error " + ShortestText(given) + " is below 0.",
                "se_negative", {{"value", ShortestText(given)}});
  }
  if (se && std::isinf(given)) throw Error(ErrorKind::BadInput, "The standard error inf is not finite.", "se_infinite");
  Rescaled r{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  // Pc with its complement, and se(Pc).
  SuccessProbability pc{};
  double sePc = kNaN;
  bool belowGuessing = false;
  switch (from) {
    case Scale::Pc: {
      CheckProportion(value, "Pc");
      pc = {value, 1.0L - static_cast<long double>(value)};
      belowGuessing = pc.p < guessing.p;
      if (belowGuessing && !signedBelow) pc = guessing;
      sePc = belowGuessing && !signedBelow ? kNaN : given;
      break;
    }
    case Scale::Pd: {
      CheckProportion(value, "Pd");
      // Pc = p_g + Pd (1 − p_g), 1 − Pc = (1 − Pd)(1 − p_g).
      pc = {guessing.p + value * guessing.q, (1.0L - value) * guessing.q};
      sePc = given * static_cast<double>(guessing.q);
      break;
    }
    case Scale::DPrime: {
      if (std::isnan(value)) throw Error(ErrorKind::BadInput, "d' is not a number.", "dprime_not_number");
      if (!signedBelow && value < 0.0) {
        throw Error(ErrorKind::BadInput, "d' = " + ShortestText(value) + " is below 0; on the task " +
                         std::string(task.Name()) + " d' is at least 0.",
                    "dprime_below_zero", {{"value", ShortestText(value)}, {"task", std::string(task.Name())}});
      }
      r.dprime = value;
      if (std::isinf(value)) {
        pc = value > 0 ? SuccessProbability{1.0L, 0.0L} : SuccessProbability{0.0L, 1.0L};
      } else {
        const precise::PcValue v = At(task, k, value);
        pc = {v.pc, v.errorRate};
        // At d' = 0 of a symmetric task the slope is 0: the edge.
        const bool edge = !signedBelow && value == 0.0;
        sePc = edge ? kNaN : given * v.slope;
      }
      if (std::isinf(value)) sePc = kNaN;
      belowGuessing = pc.p < guessing.p;
      break;
    }
  }
  r.pc = static_cast<double>(pc.p);
  r.pd = ProportionOfDiscriminators(r.pc, guessing);
  if (from == Scale::Pd) r.pd = value;
  r.sePc = sePc;
  r.sePd = belowGuessing ? kNaN : sePc / static_cast<double>(guessing.q);
  if (from != Scale::DPrime) r.dprime = DPrimeOfProportion(task, k, pc, signedBelow);
  if (from == Scale::DPrime) {
    r.seDPrime = std::isfinite(value) ? given : kNaN;
    if (!signedBelow && value == 0.0) r.seDPrime = kNaN;
  } else if (std::isfinite(r.dprime) && !(r.dprime == 0.0 && !signedBelow)) {
    r.seDPrime = sePc / task.PcSlope(r.dprime, k);
  }
  if (from == Scale::Pd && se) r.sePd = given;
  return r;
}

}  // namespace mafc::stats
