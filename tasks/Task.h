// Forced-choice tasks: the proportion correct Pc of an unbiased observer
// under the equal-variance Gaussian model for m-AFC, duo-trio, triangle,
// tetrad, ABX, same–different, dual-pair, match-to-sample and the double
// protocols (tasks/DoubleTask.h), each a value of one
// interface: Pc, the error rate 1 − Pc computed on its own (full relative
// accuracy when Pc is near 1), the slope ∂Pc/∂d', the inverse from Pc and from
// the error rate, the guessing rate and whether the task takes K.  A caller
// holds a `const Task&` found by name and never branches on the task.
//
// Accuracy: Pc, 1 − Pc and the slope within 1e−13 relative of 45-digit
// references for d' from 0 to 40; the inverses within 1e−12 relative (tests/
// tasks).  m-AFC is the precise engine itself (precise/Precise.h) with its
// range of K.
//
// Every task but m-AFC has a Pc symmetric in d' (an observer who cannot tell
// which class is which does as well at d' as at −d'): these tasks take any d'
// and evaluate Pc and 1 − Pc at |d'|, with the slope the true derivative
// (negative below 0), and their inverse returns the d' ≥ 0.  A Pc at or
// below the guessing rate has no positive d' and is an error.  Errors are
// mafc::Error of kind OutOfRange (BadInput for an unknown name) with a
// sentence naming the value; an inverse or a quadrature that does not
// converge is one of kind NoConvergence on every task alike.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <mafc/errors/Choice.h>
#include <mafc/precise/Precise.h>

namespace mafc::tasks {

using precise::PcValue;

// K, for the tasks that take it (absent for the others).
using KOption = std::optional<std::int64_t>;

struct KRange {
  std::int64_t min;
  std::int64_t max;
};

// The d' a task's Pc is drawn and estimated over: every real (m-AFC, whose
// Pc falls below chance for d' < 0), or d' >= 0 (the tasks symmetric in d',
// whose Pc at -d' is the one at d').
enum class DPrimeSupport { AllReals, NonNegative };

class Task {
 public:
  virtual ~Task() = default;

  // The name used on the command line ("triangle", "match-to-sample").
  virtual std::string_view Name() const = 0;
  // The name shown to a reader in figures and pages ("m-AFC", "triangle").
  virtual std::string_view Label() const { return Name(); }
  virtual DPrimeSupport Support() const = 0;
  // The values of K the task takes; nullopt for a task without K.
  virtual std::optional<KRange> KValues() const { return std::nullopt; }
  bool TakesK() const { return KValues().has_value(); }

  // The Pc of an observer who guesses: 1/K, 1/2, 1/3, 1/10 or 2/5.
  double GuessingRate(KOption k = std::nullopt) const;
  // The same as a fraction of small integers, for the exact Pc − p_g.
  struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
  };
  Fraction GuessingFraction(KOption k = std::nullopt) const;

  virtual PcValue Evaluate(double dprime, KOption k = std::nullopt) const = 0;
  double Pc(double dprime, KOption k = std::nullopt) const;
  double ErrorRate(double dprime, KOption k = std::nullopt) const;
  double PcSlope(double dprime, KOption k = std::nullopt) const;
  // Pc − p_g with full relative accuracy near d' = 0, where Pc − p_g from
  // Pc keeps only the digits of p_g (m-AFC: Pc − 1/K as computed).
  virtual double ExcessOverGuessing(double dprime, KOption k = std::nullopt) const;

  // d' from Pc in (0, 1) or from the error rate 1 − Pc in (0, 1).
  virtual double DPrime(double pc, KOption k = std::nullopt) const = 0;
  virtual double DPrimeFromErrorRate(double errorRate,
                                     KOption k = std::nullopt) const = 0;
  // d' from the excess Pc − p_g given on its own, for a task built on this
  // one whose Pc just above guessing a double cannot hold (the double
  // protocols): in (0, 1 − p_g) for the symmetric tasks; here DPrime(p_g +
  // excess), which serves a task whose d' runs below chance.
  virtual double DPrimeFromExcess(double excess, KOption k = std::nullopt) const;

  // Throws an OutOfRange error unless `k` suits the task (present and in range for a
  // task with K, absent for one without); returns K, or 0 without.
  std::int64_t CheckK(KOption k) const;

 protected:
  // The number of equally likely answers of a guess (K, 2, 3, 10); p_g is
  // GuessingNumerator()/Alternatives(k): the answers counted right among
  // them, 1 but for a task that forgives some (two-out-of-five-forgiving: 4
  // of 10, given as 2/5).
  virtual std::int64_t Alternatives(std::int64_t k) const = 0;
  virtual std::int64_t GuessingNumerator() const { return 1; }
};

// The tasks as a choice by name (errors/Choice.h), in the order of the
// command line's help, each with its label as help.  A new task is one line
// in AllTasks() (tasks/Task.cpp).
const Choice<const Task*>& TaskChoice();
// The task of that name; an unknown name is an Error of kind BadInput,
// "Unknown task "x"; the tasks are mafc, duo-trio, ...", the name escaped.
const Task& FindTask(std::string_view name);
// The task of a request that names none: m-AFC.  Every caller that lets the
// task be left out asks this, so that the default is decided here alone.
const Task& DefaultTask();
inline const Task& TaskOrDefault(const Task* task) { return task ? *task : DefaultTask(); }
// Every task, in the order of the command line's help.
std::span<const Task* const> AllTasks();
// "mafc, duo-trio, …": the names for help texts and error sentences.
std::string TaskNames();

}  // namespace mafc::tasks
