#include "tasks/Task.h"

#include <string>
#include <utility>
#include <vector>

#include "tasks/TaskList.h"

namespace mafc::tasks {

std::int64_t Task::CheckK(KOption k) const {
  const std::optional<KRange> range = KValues();
  const std::string name(Name());
  if (!range) {
    if (k) throw Error(ErrorKind::OutOfRange, "The task " + name + " takes no K; got K = " +
                           std::to_string(*k) + ".",
                       "task_takes_no_k", {{"task", name}, {"text", std::to_string(*k)}});
    return 0;
  }
  const std::string allowed = "an integer from " + std::to_string(range->min) +
                              " to " + std::to_string(range->max);
  if (!k)
    throw Error(ErrorKind::OutOfRange, "The task " + name + " needs K (" + allowed + ").", "task_needs_k",
                {{"task", name}, {"min", std::to_string(range->min)}, {"max", std::to_string(range->max)}});
  const std::string kText = std::to_string(*k);
  // A task that takes every K the engine handles says so in the terms of the
  // number of alternatives; one with a range of its own names it.
  if (range->min == 2 && range->max == precise::kMaxK) {
    if (*k < range->min)
      throw Error(ErrorKind::OutOfRange, "K = " + kText + " is below 2; the number of alternatives K must be at least 2.",
                        "k_below", {{"k", kText}, {"min", "2"}});
    if (*k > range->max)
      throw Error(ErrorKind::OutOfRange, "K = " + kText + " is above " + std::to_string(range->max) +
                            ", the largest number of alternatives handled.",
                        "k_above", {{"k", kText}, {"max", std::to_string(range->max)}});
  }
  if (*k < range->min || *k > range->max)
    throw Error(ErrorKind::OutOfRange, "K must be " + allowed + " for the task " + name + "; got " + kText + ".",
                      "k_outside_task", {{"task", name}, {"k", kText},
                                         {"min", std::to_string(range->min)},
                                         {"max", std::to_string(range->max)}});
  return *k;
}

double Task::GuessingRate(KOption k) const {
  const Fraction f = GuessingFraction(k);
  return static_cast<double>(f.numerator) / static_cast<double>(f.denominator);
}

Task::Fraction Task::GuessingFraction(KOption k) const {
  return {GuessingNumerator(), Alternatives(CheckK(k))};
}

double Task::Pc(double dprime, KOption k) const { return Evaluate(dprime, k).pc; }

double Task::ExcessOverGuessing(double dprime, KOption k) const {
  return Evaluate(dprime, k).pc - GuessingRate(k);
}

double Task::DPrimeFromExcess(double excess, KOption k) const {
  return DPrime(GuessingRate(k) + excess, k);
}

double Task::ErrorRate(double dprime, KOption k) const {
  return Evaluate(dprime, k).errorRate;
}

double Task::PcSlope(double dprime, KOption k) const {
  return Evaluate(dprime, k).slope;
}

std::span<const Task* const> AllTasks() {
  static const Task* const all[] = {
      &MafcTask(),      &DuoTrioTask(), &TriangleTask(),
      &TetradTask(),    &AbxTask(),     &AbxIoTask(),
      &SameDifferentIoTask(), &DualPairTask(), &MatchToSampleTask(),
      &HexadTask(),     &TwoOutOfFiveTask(), &TwoOutOfFiveForgivingTask(),
      &DoubleMafcTask(), &DoubleDuoTrioTask(), &DoubleTriangleTask(),
      &DoubleTetradTask(),
  };
  return all;
}

const Choice<const Task*>& TaskChoice() {
  static const Choice<const Task*> choice = [] {
    std::vector<ChoiceValue<const Task*>> values;
    for (const Task* task : AllTasks()) values.push_back({task->Name(), task, task->Label()});
    return Choice<const Task*>("task", std::move(values), {"tasks", false});
  }();
  return choice;
}

std::string TaskNames() { return TaskChoice().NameList(); }

const Task& FindTask(std::string_view name) { return *TaskChoice().Named(name); }

const Task& DefaultTask() { return MafcTask(); }

}  // namespace mafc::tasks
