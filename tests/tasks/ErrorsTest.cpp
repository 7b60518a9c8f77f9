// Bad input: a sentence naming the value, for every task alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tasks/Quadrature.h"
#include "tasks/Rates.h"
#include "tasks/SymmetricTask.h"
#include "tasks/Task.h"

namespace mafc::tasks {
namespace {

std::string MessageOf(auto call) {
  try {
    call();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

ErrorKind KindOf(auto call) {
  try {
    call();
  } catch (const Error& e) {
    return e.Kind();
  }
  ADD_FAILURE() << "no error";
  return ErrorKind::Usage;
}

TEST(TasksErrors, UnknownNameListsTheTasks) {
  EXPECT_EQ(KindOf([] { FindTask("triangel"); }), ErrorKind::BadInput);
  EXPECT_EQ(MessageOf([] { FindTask("x\x1b]0;t\x07"); }),
            "Unknown task \"x\\x1b]0;t\\x07\"; the tasks are " + TaskNames() + ".");
  const std::string m = MessageOf([] { FindTask("triangel"); });
  EXPECT_NE(m.find("\"triangel\""), std::string::npos) << m;
  for (const Task* task : AllTasks())
    EXPECT_NE(m.find(std::string(task->Name())), std::string::npos) << m;
}

TEST(TasksErrors, KIsRequiredRefusedOrRanged) {
  EXPECT_EQ(MessageOf([] { FindTask("mafc").Pc(1.0); }),
            "The task mafc needs K (an integer from 2 to 2147483647).");
  EXPECT_EQ(MessageOf([] { FindTask("triangle").Pc(1.0, 3); }),
            "The task triangle takes no K; got K = 3.");
  EXPECT_EQ(MessageOf([] { FindTask("match-to-sample").Pc(1.0, 1); }),
            "K must be an integer from 2 to 500 for the task match-to-sample; got 1.");
  // A double protocol checks K in its own name, with its single task's range.
  EXPECT_EQ(MessageOf([] { FindTask("double-mafc").Pc(1.0); }),
            "The task double-mafc needs K (an integer from 2 to 2147483647).");
  EXPECT_EQ(MessageOf([] { FindTask("double-tetrad").ExcessOverGuessing(1.0, 2); }),
            "The task double-tetrad takes no K; got K = 2.");
}

TEST(TasksErrors, ProbabilitiesOutsideTheOpenInterval) {
  for (const Task* task : AllTasks()) {
    const KOption k = task->TakesK() ? KOption(3) : std::nullopt;
    for (double bad : {0.0, 1.0, -0.5, 2.0, std::nan("")}) {
      EXPECT_THROW(task->DPrime(bad, k), mafc::Error) << task->Name() << " " << bad;
      EXPECT_THROW(task->DPrimeFromErrorRate(bad, k), mafc::Error) << task->Name();
    }
    EXPECT_THROW(task->Pc(std::nan(""), k), mafc::Error) << task->Name();
  }
  EXPECT_EQ(MessageOf([] { FindTask("abx").DPrime(1.5); }),
            "Pc 1.5 is not strictly between 0 and 1.");
  EXPECT_EQ(MessageOf([] { FindTask("tetrad").DPrime(0.25); }),
            "Pc 0.25 is at or below the guessing rate 1/3 of the task tetrad and has no "
            "positive d'.");
  EXPECT_EQ(MessageOf([] { FindTask("double-triangle").DPrime(0.1); }),
            "Pc 0.1 is at or below the guessing rate 1/9 of the task double-triangle and has "
            "no positive d'.");
  EXPECT_EQ(MessageOf([] { FindTask("double-duo-trio").DPrimeFromErrorRate(0.8); }),
            "The error rate 0.8 is at or above 1 minus the guessing rate 1/4 of the task "
            "double-duo-trio and has no positive d'.");
  EXPECT_EQ(MessageOf([] { FindTask("triangle").DPrimeFromExcess(0.7); }),
            "The excess over guessing 0.7 of the task triangle is not between 0 and 1 minus its "
            "guessing rate 1/3.");
}

TEST(TasksErrors, NamesAndKRanges) {
  for (const Task* task : AllTasks()) {
    EXPECT_EQ(&FindTask(task->Name()), task);
    EXPECT_EQ(task->TakesK(), task->Name() == "mafc" || task->Name() == "match-to-sample" ||
                                  task->Name() == "double-mafc");
  }
}

// Every iterative path of the tasks reports running out of its budget
// (iterations, Newton steps, halvings) with a sentence, never a last value:
// each is given a budget of 1 here, and succeeds with the library's own.
struct Budgeted {
  const char* path;
  std::function<void(int budget)> run;
  int production;
  std::string sentence;  // with a budget of 1
};

const SymmetricTask& Triangle() {
  return dynamic_cast<const SymmetricTask&>(FindTask("triangle"));
}

TEST(TasksErrors, RunningOutOfStepsSaysSo) {
  const auto rates = [](const char* model) {
    return [model](int budget) { FindRatesModel(model).fromRates(0.8, 0.2, budget); };
  };
  // A peak 0.1 wide on an interval of 8: one 31-point rule cannot resolve it.
  const auto peak = [](double x) { return std::exp(-50 * (x - 1) * (x - 1)); };
  const Budgeted cases[] = {
      {"same-different root", rates("same-different"), kMaxRatesIterations,
       "The same-different d' for the hit rate 0.8 and the false-alarm rate 0.2 did not "
       "converge in 1 iterations."},
      {"abx nested roots", rates("abx"), kMaxRatesIterations,
       "The abx d' for the hit rate 0.8 and the false-alarm rate 0.2 did not converge "
       "in 1 iterations."},
      {"inverse on the error rate", [](int budget) { Triangle().DPrime(0.875, {}, budget); },
       kMaxInverseSteps, "The inverse of the task triangle did not converge for the error rate "
       "0.125."},
      {"inverse on the excess", [](int budget) { Triangle().DPrime(0.4, {}, budget); },
       kMaxInverseSteps, "The inverse of the task triangle did not converge for the excess "
       "over guessing 0.0666666666666667."},
      {"quadrature",
       [&](int budget) { Integrate(peak, 0.0, 8.0, "a narrow peak", budget); },
       static_cast<int>(kQuadratureMaxDepth), "The integral of a narrow peak did not converge "
       "(error estimate 0.18106518078474415 against 0.2515809425121499)."},
  };
  for (const Budgeted& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_NO_THROW(c.run(c.production));
    EXPECT_EQ(MessageOf([&] { c.run(1); }), c.sentence);
    // One kind for running out of steps, whichever task or model it is, so
    // that every surface treats it alike.
    EXPECT_EQ(KindOf([&] { c.run(1); }), ErrorKind::NoConvergence);
  }
}

}  // namespace
}  // namespace mafc::tasks
