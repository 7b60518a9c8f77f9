/*
 * Turns a criterion, given as d' or as Pc on a task, into ln d'_c, and from that the log threshold
 * of one unit or the constraint that holds the threshold fixed. CriterionAt does the conversion
 * both for LnThreshold and for the two closures of ThresholdConstraint, so value and gradient rest
 * on the same numbers. It follows the task pointer without a test and answers an unreachable
 * criterion with nullopt; CheckCriterion is the step that throws, and must come first for a Pc
 * criterion.
 */
#include "stats/PsychometricThreshold.h"

#include <cmath>

#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/TaskScales.h"

namespace mafc::stats::psychometric {
namespace {

struct Criterion {
  double lnd;   // ln d'_c
  double dlnd;  // ∂ ln d'_c / ∂λ
};

std::optional<Criterion> CriterionAt(const ThresholdCriterion& c, double lapse) {
  if (c.kind == ThresholdCriterion::Kind::DPrime) return Criterion{std::log(c.value), 0.0};
  const SuccessProbability g = GuessingProbability(*c.task, c.k);
  const double pg = static_cast<double>(g.p), qg = static_cast<double>(g.q);
  const double lam = c.withLapse ? lapse : 0.0;
  // Pt and 1 − Pt each formed from the criterion's own side.
  const double pt = (c.value - lam * pg) / (1.0 - lam);
  const double et = ((1.0 - c.value) - lam * qg) / (1.0 - lam);
  // With p_g = 0.5 and λ = 0.06, Pc = 0.98 gives et = (0.02 − 0.03)/0.94 < 0: the lapse keeps the
  // curve below that Pc. The negated tests also turn NaN into nullopt.
  if (!(pt > pg) || !(et > 0.0)) return std::nullopt;
  double d;
  try {
    // Above ½ the inversion starts from the error rate, which keeps its digits when pt is close to
    // 1.
    d = pt > 0.5 ? c.task->DPrimeFromErrorRate(et, c.k) : c.task->DPrime(pt, c.k);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!(d > 0.0) || !std::isfinite(d)) return std::nullopt;
  double dl = 0.0;
  if (c.withLapse) {
    // ∂Pt/∂λ = (Pc − p_g)/(1 − λ)², and ∂d'/∂Pt = 1/slope.
    const double dpt = (c.value - pg) / ((1.0 - lam) * (1.0 - lam));
    dl = dpt / (c.task->PcSlope(d, c.k) * d);
  }
  return Criterion{std::log(d), dl};
}

}  // namespace

void CheckCriterion(const ThresholdCriterion& c) {
  if (c.kind == ThresholdCriterion::Kind::DPrime) {
    if (!(c.value > 0.0) || !std::isfinite(c.value))
      throw Error(ErrorKind::OutOfRange, "A threshold's criterion d' must be a finite number above 0; got " +
                       ShortestText(c.value) + ".",
                  "criterion_dprime", {{"value", ShortestText(c.value)}});
    return;
  }
  if (!c.task) throw Error(ErrorKind::Usage, "A threshold's criterion Pc needs a task.", "criterion_task");
  try {
    c.task->CheckK(c.k);
  } catch (const Error& e) {
    throw e.Prefixed("The threshold's criterion: ");  // the same reason: a K refused
  }
  const double pg = static_cast<double>(GuessingProbability(*c.task, c.k).p);
  // Written as a negation so that a NaN value is refused too.
  if (!(c.value > pg && c.value < 1.0))
    throw Error(ErrorKind::OutOfRange, "A threshold's criterion Pc must lie between the guessing rate " +
                     ShortestText(pg) + " and 1 (exclusive) for " + CriterionText(c) +
                     "; got " + ShortestText(c.value) + ".",
                "criterion_pc",
                {{"guess", ShortestText(pg)}, {"for", CriterionText(c)}, {"value", ShortestText(c.value)}});
}

std::string CriterionText(const ThresholdCriterion& c) {
  if (c.kind == ThresholdCriterion::Kind::DPrime) return "d' = " + ShortestText(c.value);
  std::string task(c.task ? c.task->Name() : "?");
  if (c.k) task += " k=" + std::to_string(*c.k);
  return "Pc = " + ShortestText(c.value) + " (" + task +
         (c.withLapse ? ", with lapse)" : ")");
}

std::optional<double> LnThreshold(const ThresholdCriterion& c, const Natural& n) {
  const std::optional<Criterion> k = CriterionAt(c, n.lapse);
  if (!k) return std::nullopt;
  return n.a + k->lnd / n.beta;
}

// The closures keep a reference to `layout` and the pointer `target`, so both must outlive the
// constraint. *target is read at each evaluation, which lets a caller move the held threshold
// without building a new constraint.
Constraint ThresholdConstraint(const Layout& layout, std::size_t unit,
                               const ThresholdCriterion& c, const double* target) {
  Constraint out;
  out.index = layout.slot[0][unit];
  const int jb = layout.slot[1][unit], jl = layout.slot[2][unit];
  out.value = [&layout, unit, c, target](const std::vector<double>& th) -> std::optional<double> {
    const Natural n = NaturalOf(layout, th, unit);
    const std::optional<Criterion> k = CriterionAt(c, n.lapse);
    if (!k || !(n.beta > 0.0)) return std::nullopt;
    return *target - k->lnd / n.beta;
  };
  out.gradient = [&layout, unit, c, jb, jl](const std::vector<double>& th) {
    std::vector<double> g(th.size(), 0.0);
    const Natural n = NaturalOf(layout, th, unit);
    const std::optional<Criterion> k = CriterionAt(c, n.lapse);
    if (!k) return g;
    // The derivative of −ln d'_c/β in β; a negative slot marks a parameter without an entry in θ,
    // which is skipped. The entry for a itself stays 0, since a is the dependent value.
    if (jb >= 0) g[static_cast<std::size_t>(jb)] += k->lnd / (n.beta * n.beta);
    if (jl >= 0) g[static_cast<std::size_t>(jl)] += -k->dlnd / n.beta;
    return g;
  };
  return out;
}

}  // namespace mafc::stats::psychometric
