// The double protocols: a task run twice on the same pair of stimuli, the
// answer counted right only when both runs are (double duo-trio, double
// triangle, double tetrad, double m-AFC).  The runs are independent, so for
// the single task's Pc = p, 1 − Pc = e, ∂Pc/∂d' = p' and guessing rate g:
//
//   Pc = p²,   1 − Pc = e (1 + p),   ∂Pc/∂d' = 2 p p',   p_g = g²,
//   Pc − p_g = (p − g)(p + g),
//
// each a product of positive factors (or, below m-AFC's chance, of two of
// one sign), so every value keeps the single task's relative accuracy.  The
// inverse is the single task's: from Pc = P its p = √P; from the error rate
// E its e = 1 − √(1 − E) = E/(1 + √(1 − E)), formed without cancellation;
// near guessing its excess p − g = (P − g²)/(√P + g) from P − g² taken
// exactly, so that a Pc one unit of rounding above g² still has a d' > 0.
// Support, K and its range are the single task's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tasks/Task.h"

namespace mafc::tasks {

class DoubleTask final : public Task {
 public:
  DoubleTask(std::string_view name, std::string_view label, const Task& single)
      : name_(name), label_(label), single_(single) {}

  std::string_view Name() const override { return name_; }
  std::string_view Label() const override { return label_; }
  DPrimeSupport Support() const override { return single_.Support(); }
  std::optional<KRange> KValues() const override { return single_.KValues(); }
  // The task run twice.
  const Task& Single() const { return single_; }

  PcValue Evaluate(double dprime, KOption k = std::nullopt) const override;
  double ExcessOverGuessing(double dprime, KOption k = std::nullopt) const override;
  double DPrime(double pc, KOption k = std::nullopt) const override;
  double DPrimeFromErrorRate(double errorRate, KOption k = std::nullopt) const override;
  double DPrimeFromExcess(double excess, KOption k = std::nullopt) const override;

 protected:
  // The single task's guessing fraction n/m, squared: n²/m² (m² at most
  // (2³¹ − 1)²).
  std::int64_t Alternatives(std::int64_t k) const override;
  std::int64_t GuessingNumerator() const override;

 private:
  bool Symmetric() const { return Support() == DPrimeSupport::NonNegative; }
  KOption SingleK(std::int64_t k) const { return TakesK() ? KOption(k) : std::nullopt; }

  std::string_view name_, label_;
  const Task& single_;
};

}  // namespace mafc::tasks
