#include "stats/Hypothesis.h"

#include "stats/TaskScales.h"

#include <cmath>
#include <limits>
#include <string>

#include "stats/Checks.h"
#include "stats/Estimate.h"

namespace mafc::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double NormalAbove(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

const Choice<TestKind>& TestKindChoice() {
  static const Choice<TestKind> choice("test", {MAFC_TEST_KINDS(MAFC_CHOICE_VALUE)});
  return choice;
}

const Choice<TestStatistic>& TestStatisticChoice() {
  static const Choice<TestStatistic> choice("statistic",
                                            {MAFC_TEST_STATISTICS(MAFC_CHOICE_VALUE)});
  return choice;
}

const Choice<NullValue::Scale>& NullScaleChoice() {
  static const Choice<NullValue::Scale> choice(
      "null scale", {{"dprime", NullValue::Scale::DPrime, "d'0"},
                     {"pd", NullValue::Scale::Pd, "Pd0, the proportion of discriminators"}});
  return choice;
}

TestKind TestKindNamed(std::string_view name) { return TestKindChoice().Named(name); }

TestStatistic TestStatisticNamed(std::string_view name) {
  return TestStatisticChoice().Named(name);
}

NullValue NullFrom(std::optional<double> dprime0, std::optional<double> pd0) {
  if (dprime0 && pd0) throw Error(ErrorKind::BadInput, "Give the null hypothesis as d'0 or as Pd0, not both.", "null_twice");
  if (pd0) return {NullValue::Scale::Pd, *pd0};
  return {NullValue::Scale::DPrime, dprime0.value_or(0.0)};
}

void CheckNull(const NullValue& null) {
  const double v = null.value;
  if (null.scale == NullValue::Scale::DPrime) {
    if (std::isnan(v)) throw Error(ErrorKind::BadInput, "d'0 is not a number.", "dprime0_nan");
    if (!(v >= 0.0)) {
      throw Error(ErrorKind::BadInput, "d'0 = " + ShortestText(v) +
                       " is below 0; the null hypothesis is a d' of at least 0.",
                  "dprime0_below", {{"value", ShortestText(v)}});
    }
    if (std::isinf(v)) throw Error(ErrorKind::BadInput, "d'0 = inf is not a finite d'.", "dprime0_infinite");
    return;
  }
  if (!(v >= 0.0 && v < 1.0)) {
    throw Error(ErrorKind::BadInput, "Pd0 = " + ShortestText(v) +
                     " is outside [0, 1); the proportion of discriminators under the null "
                     "hypothesis is at least 0 and below 1.",
                "pd0_outside", {{"value", ShortestText(v)}});
  }
}

double NormalPValue(double z, TestKind kind) {
  switch (kind) {
    case TestKind::Difference:
      return NormalAbove(z);
    case TestKind::Similarity:
      return NormalAbove(-z);
    case TestKind::TwoSided:
      break;
  }
  return std::fmin(1.0, 2.0 * NormalAbove(std::fabs(z)));
}

void CheckTwoSided(const Task& task, KOption k, const TestOptions& options) {
  if (options.kind != TestKind::TwoSided || options.null.value != 0.0 ||
      HasDPrimeBelowGuessing(task, k)) {
    return;
  }
  throw Error(ErrorKind::BadInput, "A two-sided test needs a null above d' = 0 on the task " +
                   std::string(task.Name()) +
                   ", whose d' does not go below 0; against guessing, test for a difference.",
              "two_sided_at_zero", {{"task", std::string(task.Name())}});
}

TestResult TestCounts(const Task& task, KOption k, std::int64_t correct, std::int64_t trials,
                      const TestOptions& options) {
  CheckCounts(correct, trials);
  const NullPoint null = ResolveNull(task, k, options.null);
  CheckTwoSided(task, k, options);
  const double c = static_cast<double>(correct);
  const double n = static_cast<double>(trials);
  if (options.statistic == TestStatistic::Exact) {
    // P(X ≤ C | N, p) is P(N − X ≥ N − C) for the failures.
    const auto atLeast = [&] { return UpperTail(trials, null.pc, correct); };
    const auto atMost = [&] { return UpperTail(trials, {null.pc.q, null.pc.p}, trials - correct); };
    switch (options.kind) {
      case TestKind::Difference:
        return {kNaN, atLeast()};
      case TestKind::Similarity:
        return {kNaN, atMost()};
      case TestKind::TwoSided:
        break;
    }
    return {kNaN, std::fmin(1.0, 2.0 * std::fmin(atLeast(), atMost()))};
  }
  double z = 0.0;
  if (options.statistic == TestStatistic::Score) {
    z = (c - n * null.pc.p) / std::sqrt(n * null.pc.p * null.pc.q);
  } else {
    // The estimate in the parameter space, with its complement.
    SuccessProbability hat{c / n, (n - c) / n};
    const SuccessProbability guessing = GuessingProbability(task, k);
    if (hat.p < guessing.p && !HasDPrimeBelowGuessing(task, k)) hat = guessing;
    if (options.statistic == TestStatistic::Wald) {
      z = (hat.p - null.pc.p) / std::sqrt(hat.p * hat.q / n);
    } else {
      const double r = std::sqrt(BinomialDeviance(c, n - c, hat, null.pc));
      z = hat.p < null.pc.p ? -r : r;
    }
  }
  return {z, NormalPValue(z, options.kind)};
}

}  // namespace mafc::stats
