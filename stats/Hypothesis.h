// Difference and similarity tests of d' on any forced-choice task, from C
// correct answers out of N trials.  The null hypothesis is a boundary d'0,
// given on the d' scale or as a proportion of discriminators Pd0, with
//
//   Pc0 = p_g + Pd0 (1 − p_g),        Pd = (Pc − p_g)/(1 − p_g),
//
// p_g the task's guessing rate.  Because Pc rises with d' ≥ 0, a hypothesis
// on d' is one on Pc:
//   difference: H0 d' ≤ d'0 against d' > d'0, p = P(X ≥ C | N, Pc0);
//   similarity: H0 d' ≥ d'0 against d' < d'0, p = P(X ≤ C | N, Pc0);
//   two-sided:  H0 d' = d'0 against d' ≠ d'0, p = twice the smaller of the
//               two (exact), or P(|Z| ≥ |z|) for a normal statistic, at most
//               1.  It needs a d'0 above 0 on a task whose d' stops at 0
//               (every task but m-AFC): there d' = 0 has only one side.
// The exact p-value is the binomial tail (Boost.Math, full double relative
// accuracy, the tail taken on the side where it is small).  The likelihood
// root, score and Wald statistics are the usual normal approximations:
// r = sign(P̃ − Pc0)·√(2[ℓ(P̃) − ℓ(Pc0)]), z = (C/N − Pc0)/√(Pc0 (1 − Pc0)/N) and w = (P̃ − Pc0)/√(P̃(1 − P̃)/N), with P̃ the estimate of Pc
// in the parameter space: C/N, raised to p_g for a task that has no d' below
// guessing (every task but m-AFC, whose d' goes negative).  The deviance
// keeps its relative accuracy when P̃ and Pc0 are close (no difference of
// two logarithms is formed).
//
// Errors are BadInput sentences naming the value: d'0 below 0 or not
// finite, Pd0 outside [0, 1), K that does not suit the task.  The scales
// themselves (Pc, Pd, d' and the null point on them) are in
// stats/TaskScales.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <mafc/errors/Choice.h>
#include <mafc/tasks/Task.h>

namespace mafc::stats {

using tasks::KOption;
using tasks::Task;

// --test and --statistic: each value once, with its name and help
// (errors/Choice.h).
#define MAFC_TEST_KINDS(X)                                                       \
  X(TestKind, Difference, "difference", "H0 d' <= d'0 against d' > d'0")        \
  X(TestKind, Similarity, "similarity", "H0 d' >= d'0 against d' < d'0")        \
  X(TestKind, TwoSided, "two-sided", "H0 d' = d'0 against d' != d'0")
#define MAFC_TEST_STATISTICS(X)                                                  \
  X(TestStatistic, Exact, "exact", "the exact binomial tail")                   \
  X(TestStatistic, Likelihood, "likelihood", "the signed likelihood root")      \
  X(TestStatistic, Score, "score", "the score statistic")                       \
  X(TestStatistic, Wald, "wald", "the Wald statistic")

enum class TestKind { MAFC_TEST_KINDS(MAFC_CHOICE_ENUM) };
enum class TestStatistic { MAFC_TEST_STATISTICS(MAFC_CHOICE_ENUM) };

// The boundary of the null hypothesis as the user gave it.
struct NullValue {
  enum class Scale { DPrime, Pd };
  Scale scale = Scale::DPrime;
  double value = 0.0;
};

struct TestOptions {
  TestKind kind = TestKind::Difference;
  NullValue null;  // default: d'0 = 0, the test against guessing
  TestStatistic statistic = TestStatistic::Exact;
};

// The names every surface uses (errors/Choice.h): "difference",
// "similarity", "two-sided"; "exact", "likelihood", "score", "wald".  Another name is an
// Error of kind BadInput listing them.  A new statistic is one line in
// TestStatisticChoice() (stats/Hypothesis.cpp) once TestCounts computes it.
const Choice<TestKind>& TestKindChoice();
// "dprime", "pd": the scale a null is given on, where a surface offers both.
const Choice<NullValue::Scale>& NullScaleChoice();
const Choice<TestStatistic>& TestStatisticChoice();
TestKind TestKindNamed(std::string_view name);
TestStatistic TestStatisticNamed(std::string_view name);

// The null from d'0 or Pd0, at most one of them (a BadInput error for both);
// neither gives d'0 = 0, the test against guessing.
NullValue NullFrom(std::optional<double> dprime0, std::optional<double> pd0);

// a BadInput error unless the null lies in every task's range: d'0 finite and at
// least 0, or Pd0 in [0, 1).
void CheckNull(const NullValue& null);

struct TestResult {
  double statistic;  // r, z or w; NaN for the exact test
  double pValue;
};

// The p-value of a normal statistic z for the test's direction: P(Z ≥ z),
// P(Z ≤ z) or P(|Z| ≥ |z|).
double NormalPValue(double z, TestKind kind);

// a BadInput error for a two-sided test at d'0 = 0 (or Pd0 = 0) on a task without
// d' below guessing, naming the task.
void CheckTwoSided(const Task& task, KOption k, const TestOptions& options);

// The test of `options` on C of N; counts checked.
TestResult TestCounts(const Task& task, KOption k, std::int64_t correct,
                      std::int64_t trials, const TestOptions& options);

}  // namespace mafc::stats
