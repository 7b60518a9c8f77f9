#include "Statistics.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <pybind11/numpy.h>

#include "Records.h"
#include "Vectorise.h"
#include "records/CompareRecord.h"
#include "records/EstimateRecord.h"
#include "records/PairRecord.h"
#include "records/PowerRecord.h"
#include "records/RescaleRecord.h"
#include "records/ReplicatedRecord.h"
#include "records/SameDifferentRecord.h"
#include "records/RatingsRecord.h"
#include "records/TwoAcRecord.h"
#include "records/YesNoRecord.h"
#include "stats/Checks.h"
#include "stats/Compare.h"
#include "errors/Echo.h"
#include "stats/Estimate.h"
#include "stats/Pairwise.h"
#include "stats/Power.h"
#include "stats/Rescale.h"
#include "stats/Replicated.h"
#include "stats/ReplicatedPower.h"
#include "table/Cells.h"
#include "tasks/Task.h"
#include "input/Counts.h"
#include "input/Reals.h"

namespace mafc_python {

namespace {

using mafc::records::kComparisonRecord;
using mafc::records::kEstimateRecord;
using mafc::records::kPowerRecord;
using mafc::records::kSampleSizeRecord;

CallOptions Options(const std::string& errors, const py::object& threads) {
  return {ParseErrors(errors), ParseThreads(threads)};
}


using mafc::stats::Correction;
using mafc::stats::IntervalMethod;

IntervalMethod ParseInterval(const std::string& ci) {
  return mafc::stats::IntervalChoice().Named(ci);
}

Correction ParseCorrection(const std::string& correction) {
  return mafc::stats::CorrectionChoice().Named(correction);
}

// The task and test options shared by estimate, power, trials_for_power and
// compare, checked once per call.
struct TaskTest {
  const mafc::tasks::Task* task;
  mafc::stats::TestOptions test;
};

std::optional<double> OptionalReal(const py::object& value, const char* name) {
  if (value.is_none()) return std::nullopt;
  return RealScalar(value, name, RealReader(name));
}

TaskTest ParseTaskTest(const std::string& task, const std::string& test,
                       const py::object& dprime0, const py::object& pd0,
                       const std::string& statistic) {
  TaskTest t{};
  t.task = &mafc::tasks::FindTask(task);
  t.test.kind = mafc::stats::TestKindNamed(test);
  t.test.statistic = mafc::stats::TestStatisticNamed(statistic);
  t.test.null = mafc::stats::NullFrom(OptionalReal(dprime0, "dprime0"), OptionalReal(pd0, "pd0"));
  return t;
}

// K of one element for the task, checked by the task when it takes K; a
// task without K takes none (k=None).
mafc::tasks::KOption KFor(const TaskTest& t, std::optional<std::int64_t> k) {
  if (k && t.task->TakesK()) t.task->CheckK(*k);
  return k;
}

// K and the counts as Python gives them; CountAt reads their elements.
Operand KOperand(py::handle k) { return IntegerOperand(k, "k", RejectK); }
Operand CountOperand(py::handle counts, const char* name, const char* what) {
  return IntegerOperand(counts, name, CountReader(what));
}
constexpr const char* kCorrect = "the number of correct answers";
constexpr const char* kTrials = "the number of trials";

double Level(py::handle level) {
  const double value = RealScalar(level, "level", RealReader("confidence level"));
  mafc::stats::CheckLevel(value);
  return value;
}

double Alpha(py::handle alpha) {
  const double value = RealScalar(alpha, "alpha", RealReader("significance level alpha"));
  mafc::stats::CheckAlpha(value);
  return value;
}

// A count (or K) as the command line reads it: K by the one reader of K
// cells, counts through the statistics' reader, which has the sentences for
// negative, fractional and too large counts.
std::int64_t CountAt(const Broadcast::Cursor& at, const Operand& operand,
                     std::size_t index, const char* what) {
  if (std::string_view(what) == "K") {
    return mafc::table::ReadK(operand.type == Operand::Type::Integer
                                  ? std::to_string(at.Get<std::int64_t>(index))
                                  : mafc::input::CountText(at.Get<double>(index)));
  }
  if (operand.type == Operand::Type::Integer) {
    return mafc::input::ParseCount(std::to_string(at.Get<std::int64_t>(index)), what);
  }
  return mafc::input::CountFromReal(at.Get<double>(index), what);
}

// The stop hook of a sample-size search.  Python runs its signal handlers only
// on the main thread and with the GIL, so the thread that made the call asks
// every 50 ms (well within the 0.2 s a Ctrl-C may take) and, when the handler
// raised, throws that exception (KeyboardInterrupt) out through the search;
// searches on the other threads stop at their next question.
class InterruptCheck {
 public:
  bool operator()() {
    if (std::this_thread::get_id() != caller_) return interrupted_.load();
    const auto now = std::chrono::steady_clock::now();
    if (now - lastCheck_ < kInterval) return false;
    lastCheck_ = now;
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0) return false;
    interrupted_ = true;
    throw py::error_already_set();
  }

 private:
  static constexpr auto kInterval = std::chrono::milliseconds(50);
  const std::thread::id caller_ = std::this_thread::get_id();
  std::chrono::steady_clock::time_point lastCheck_ = std::chrono::steady_clock::now();
  std::atomic<bool> interrupted_{false};
};

}  // namespace

py::object Estimate(py::handle correct, py::handle trials, py::handle k,
                    py::handle level, const std::string& ci,
                    const std::string& correction, const std::string& task,
                    const std::string& test, const py::object& dprime0,
                    const py::object& pd0, const std::string& statistic,
                    const std::string& errors, const py::object& threads) {
  mafc::stats::EstimateOptions settings;
  settings.level = Level(level);
  settings.interval = ParseInterval(ci);
  settings.correction = ParseCorrection(correction);
  const TaskTest t = ParseTaskTest(task, test, dprime0, pd0, statistic);
  settings.test = t.test;
  const bool hasK = !k.is_none();
  std::vector<Operand> operands{CountOperand(correct, "correct", kCorrect),
                                CountOperand(trials, "trials", kTrials)};
  if (hasK) operands.push_back(KOperand(k));
  const Broadcast b(std::move(operands));
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        std::optional<std::int64_t> kk;
        if (hasK) kk = CountAt(at, b[2], 2, "K");
        const auto c = CountAt(at, b[0], 0, kCorrect);
        const auto n = CountAt(at, b[1], 1, kTrials);
        return mafc::stats::EstimateFromCounts(*t.task, KFor(t, kk), c, n, settings);
      },
      kEstimateRecord.Missing());
  return RecordResults(kEstimateRecord, b, rows);
}

// dprime and the trials or the power are required; k is None for a task
// without K.
static void Require(const py::handle& value, const char* function, const char* name) {
  if (value.is_none()) {
    throw py::type_error(std::string(function) + "() needs " + name + ".");
  }
}

py::object Power(py::handle k, py::handle dprime, py::handle trials,
                 py::handle alphaObject, const std::string& task, const std::string& test,
                 const py::object& dprime0, const py::object& pd0,
                 const std::string& statistic, const std::string& errors,
                 const py::object& threads) {
  const auto convention = mafc::stats::PowerStatisticChoice().Named(statistic);
  Require(dprime, "power", "dprime");
  Require(trials, "power", "trials");
  const double alpha = Alpha(alphaObject);
  const TaskTest t = ParseTaskTest(task, test, dprime0, pd0, "exact");
  const bool hasK = !k.is_none();
  std::vector<Operand> operands{RealOperand(dprime, "dprime", RealReader("d'")),
                                CountOperand(trials, "trials", kTrials)};
  if (hasK) operands.push_back(KOperand(k));
  const Broadcast b(std::move(operands));
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        std::optional<std::int64_t> kk;
        if (hasK) kk = CountAt(at, b[2], 2, "K");
        const auto kOption = KFor(t, kk);
        const auto n = CountAt(at, b[1], 1, kTrials);
        mafc::stats::CheckTrials(n);
        return mafc::stats::PowerForTrials(*t.task, kOption, at.Get<double>(0), n, alpha, t.test,
                                           convention);
      },
      kPowerRecord.Missing());
  return RecordResults(kPowerRecord, b, rows);
}

py::object TrialsForPower(py::handle k, py::handle dprime, py::handle power,
                          py::handle alphaObject, const std::string& task,
                          const std::string& test, const py::object& dprime0,
                          const py::object& pd0, const std::string& statistic,
                          const std::string& errors, const py::object& threads) {
  const auto convention = mafc::stats::PowerStatisticChoice().Named(statistic);
  Require(dprime, "trials_for_power", "dprime");
  Require(power, "trials_for_power", "power");
  const double alpha = Alpha(alphaObject);
  const TaskTest t = ParseTaskTest(task, test, dprime0, pd0, "exact");
  const bool hasK = !k.is_none();
  std::vector<Operand> operands{RealOperand(dprime, "dprime", RealReader("d'")),
                                RealOperand(power, "power", RealReader("target power"))};
  if (hasK) operands.push_back(KOperand(k));
  const Broadcast b(std::move(operands));
  InterruptCheck interrupt;
  const mafc::stats::StopRequested stop = [&interrupt] { return interrupt(); };
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        std::optional<std::int64_t> kk;
        if (hasK) kk = CountAt(at, b[2], 2, "K");
        return mafc::stats::TrialsForPower(*t.task, KFor(t, kk), at.Get<double>(0),
                                           at.Get<double>(1), alpha, t.test, stop, convention);
      },
      kSampleSizeRecord.Missing());
  return RecordResults(kSampleSizeRecord, b, rows);
}

namespace {

// The groups of compare() and compare_pairs(): their counts, names, tasks
// and K, read and checked once.
struct GroupsGiven {
  TaskTest t;
  mafc::tasks::KOption k;
  std::vector<mafc::stats::GroupCounts> rows;
};

GroupsGiven ReadGroups(py::handle correct, py::handle trials, py::handle k, py::handle task,
                       py::handle groups, const std::string& test, const py::object& dprime0,
                       const py::object& pd0, const std::string& statistic) {
  // task and k: one for every group, or a sequence with one per group.
  const bool taskPerGroup = !py::isinstance<py::str>(task);
  // A list or tuple of K, one per group (arrays stay one K, read and refused
  // as every K argument is).
  const bool kPerGroup = py::isinstance<py::list>(k) || py::isinstance<py::tuple>(k);
  const TaskTest t = ParseTaskTest(taskPerGroup ? std::string(mafc::tasks::DefaultTask().Name())
                                                : task.cast<std::string>(),
                                   test,
                                   dprime0, pd0, statistic);
  std::optional<std::int64_t> kk;
  // K read as every K is read; None for a group of a task without K.
  const auto readK = [](py::handle value) -> mafc::tasks::KOption {
    if (value.is_none()) return std::nullopt;
    const Broadcast one({KOperand(value)});
    if (!one.Scalar()) throw py::type_error("k must be one number, or one number per group.");
    return CountAt(Broadcast::Cursor(one, 0), one[0], 0, "K");
  };
  if (!kPerGroup) kk = readK(k);
  std::vector<const mafc::tasks::Task*> tasks;
  if (taskPerGroup) {
    for (const py::handle name : task) {
      tasks.push_back(ParseTaskTest(py::str(name).cast<std::string>(), test, dprime0, pd0, statistic).task);
    }
  }
  std::vector<mafc::tasks::KOption> ks;
  if (kPerGroup) {
    for (const py::handle each : k) ks.push_back(readK(each));
  }
  const Broadcast b({CountOperand(correct, "correct", kCorrect),
                     CountOperand(trials, "trials", kTrials)});
  if (b.Shape().size() != 1) {
    throw py::value_error("correct and trials must be one-dimensional: one count per group.");
  }
  std::vector<std::string> names;
  if (!groups.is_none()) {
    for (const py::handle name : groups) names.push_back(py::str(name).cast<std::string>());
    if (names.size() != b.Size()) {
      throw py::value_error("groups names " + std::to_string(names.size()) + " groups and the counts " +
                            std::to_string(b.Size()) + ".");
    }
  }
  for (const std::size_t given : {taskPerGroup ? tasks.size() : b.Size(), kPerGroup ? ks.size() : b.Size()}) {
    if (given != b.Size()) {
      throw py::value_error("task and k name " + std::to_string(given) + " groups and the counts " +
                            std::to_string(b.Size()) + "; give one for all or one per group.");
    }
  }
  std::vector<mafc::stats::GroupCounts> rows;
  Broadcast::Cursor at(b, 0);
  for (std::size_t i = 0; i < b.Size(); ++i, at.Next()) {
    const std::string name = names.empty() ? std::to_string(i + 1) : names[i];
    try {
      rows.push_back({name, CountAt(at, b[0], 0, kCorrect), CountAt(at, b[1], 1, kTrials),
                      taskPerGroup ? tasks[i] : t.task, kPerGroup ? ks[i] : KFor(t, kk)});
    } catch (const mafc::Error& e) {
      throw e.Prefixed("Group " + mafc::Echo(name) + ": ");
    }
  }
  return {t, KFor(t, kk), std::move(rows)};
}

}  // namespace

py::object Compare(py::handle correct, py::handle trials, py::handle k,
                   py::handle task, py::handle groups, py::handle level,
                   const std::string& ci, const std::string& test,
                   const py::object& dprime0, const py::object& pd0,
                   const std::string& statistic) {
  mafc::stats::EstimateOptions settings;
  settings.level = Level(level);
  settings.interval = ParseInterval(ci);
  const GroupsGiven given = ReadGroups(correct, trials, k, task, groups, test, dprime0, pd0, statistic);
  const TaskTest& t = given.t;
  const auto& rows = given.rows;
  settings.test = t.test;
  mafc::stats::GroupComparison r;
  std::vector<mafc::stats::Estimate> estimates;
  RunInterruptible([&] {
    r = mafc::stats::CompareGroups(*t.task, given.k, rows, settings);
    for (const mafc::stats::GroupCounts& g : rows) {
      estimates.push_back(mafc::stats::EstimateFromCounts(g.task ? *g.task : *t.task, g.k,
                                                          g.correct, g.trials, settings));
    }
  });
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(estimates.size())};
  return RecordTuple(kComparisonRecord, r,
                     {RecordTuple(kEstimateRecord, r.common),
                      RecordArray(kEstimateRecord, shape, estimates.data())});
}

namespace {

mafc::stats::ReplicatedModel ParseReplicatedModel(const std::string& model) {
  return mafc::stats::ReplicatedModelChoice().Named(model);
}

// A panel's counts: one element per assessor.
std::vector<mafc::stats::AssessorCounts> Panel(const Broadcast& b) {
  if (b.Shape().size() > 1) {
    throw py::value_error("correct and trials must be one-dimensional: one count per assessor.");
  }
  std::vector<mafc::stats::AssessorCounts> panel;
  Broadcast::Cursor at(b, 0);
  for (std::size_t i = 0; i < b.Size(); ++i, at.Next()) {
    try {
      panel.push_back({CountAt(at, b[0], 0, kCorrect), CountAt(at, b[1], 1, kTrials)});
    } catch (const mafc::Error& e) {
      throw e.Prefixed("Assessor " + std::to_string(i + 1) + ": ");
    }
  }
  return panel;
}

// The true mean: dprime, or pd when it is given instead.
struct Truth {
  py::handle value;
  mafc::stats::NullValue::Scale scale;
};

Truth TruthOf(py::handle dprime, const py::object& pd, const char* function) {
  if (dprime.is_none() == pd.is_none()) {
    throw py::type_error(std::string(function) + "() needs the true mean as dprime or as pd.");
  }
  if (pd.is_none()) return {dprime, mafc::stats::NullValue::Scale::DPrime};
  return {pd, mafc::stats::NullValue::Scale::Pd};
}

std::int64_t WholeScalar(py::handle value, const char* name, const char* what) {
  const Broadcast one({CountOperand(value, name, what)});
  if (!one.Scalar()) throw py::type_error(std::string(name) + " must be one number.");
  return CountAt(Broadcast::Cursor(one, 0), one[0], 0, what);
}

}  // namespace

py::object Replicated(py::handle correct, py::handle trials, py::handle k,
                      const std::string& model, py::handle level, const std::string& task,
                      const std::string& test, const py::object& dprime0, const py::object& pd0,
                      bool noOverdispersion) {
  mafc::stats::ReplicatedOptions options;
  options.model = ParseReplicatedModel(model);
  options.level = Level(level);
  options.noOverdispersion = noOverdispersion;
  const TaskTest t = ParseTaskTest(task, test, dprime0, pd0, "exact");
  options.test = t.test;
  std::optional<std::int64_t> kk;
  if (!k.is_none()) kk = WholeScalar(k, "k", "K");
  const Broadcast b({CountOperand(correct, "correct", kCorrect),
                     CountOperand(trials, "trials", kTrials)});
  const auto panel = Panel(b);
  mafc::stats::ReplicatedEstimate r;
  RunInterruptible([&] { r = mafc::stats::EstimateReplicated(*t.task, KFor(t, kk), panel, options); });
  return RecordTuple(mafc::records::kReplicatedRecord, r);
}

py::object Assessors(py::handle correct, py::handle trials, py::handle level,
                     const std::string& errors, const py::object& threads) {
  const double l = Level(level);
  const Broadcast b({CountOperand(correct, "correct", kCorrect),
                     CountOperand(trials, "trials", kTrials)});
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        const mafc::stats::AssessorCounts a{CountAt(at, b[0], 0, kCorrect),
                                            CountAt(at, b[1], 1, kTrials)};
        mafc::stats::CheckCounts(a.correct, a.trials);
        return mafc::stats::ProportionOfAssessor(a, l);
      },
      mafc::records::kAssessorRecord.Missing());
  return RecordResults(mafc::records::kAssessorRecord, b, rows);
}

py::object ReplicatedPower(py::handle dprime, py::handle gamma, py::handle assessors,
                           py::handle replications, py::handle k, const py::object& pd,
                           const std::string& model, py::handle alpha, const std::string& task,
                           const std::string& test, const py::object& dprime0,
                           const py::object& pd0, py::handle draws, py::handle seed,
                           const std::string& errors, const py::object& threads) {
  const Truth truth = TruthOf(dprime, pd, "replicated_power");
  Require(gamma, "replicated_power", "gamma");
  Require(assessors, "replicated_power", "assessors");
  Require(replications, "replicated_power", "replications");
  mafc::stats::ReplicatedPowerOptions options;
  options.model = ParseReplicatedModel(model);
  options.alpha = Alpha(alpha);
  const TaskTest t = ParseTaskTest(task, test, dprime0, pd0, "exact");
  options.test = t.test;
  options.draws = WholeScalar(draws, "draws", "the number of simulated panels");
  options.seed = WholeScalar(seed, "seed", "the seed");
  std::optional<std::int64_t> kk;
  if (!k.is_none()) kk = WholeScalar(k, "k", "K");
  const auto kOption = KFor(t, kk);
  const char* truthName = truth.scale == mafc::stats::NullValue::Scale::Pd ? "pd" : "dprime";
  const Broadcast b({RealOperand(truth.value, truthName, RealReader(truthName)),
                     RealOperand(gamma, "gamma", RealReader("gamma")),
                     CountOperand(assessors, "assessors", "the number of assessors"),
                     CountOperand(replications, "replications", "the number of replications")});
  InterruptCheck interrupt;
  const mafc::stats::StopRequested stop = [&interrupt] { return interrupt(); };
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::ReplicatedPower(
            *t.task, kOption, {truth.scale, at.Get<double>(0)}, at.Get<double>(1),
            CountAt(at, b[2], 2, "the number of assessors"),
            CountAt(at, b[3], 3, "the number of replications"), options, stop);
      },
      mafc::records::kReplicatedPowerRecord.Missing());
  return RecordResults(mafc::records::kReplicatedPowerRecord, b, rows);
}

py::object AssessorsForPower(py::handle dprime, py::handle gamma, py::handle replications,
                             py::handle power, py::handle k, const py::object& pd,
                             const std::string& model, py::handle alpha,
                             const std::string& task, const std::string& test,
                             const py::object& dprime0, const py::object& pd0, py::handle draws, py::handle seed,
                             const std::string& errors, const py::object& threads) {
  const Truth truth = TruthOf(dprime, pd, "assessors_for_power");
  Require(gamma, "assessors_for_power", "gamma");
  Require(replications, "assessors_for_power", "replications");
  Require(power, "assessors_for_power", "power");
  mafc::stats::ReplicatedPowerOptions options;
  options.model = ParseReplicatedModel(model);
  options.alpha = Alpha(alpha);
  const TaskTest t = ParseTaskTest(task, test, dprime0, pd0, "exact");
  options.test = t.test;
  options.draws = WholeScalar(draws, "draws", "the number of simulated panels");
  options.seed = WholeScalar(seed, "seed", "the seed");
  std::optional<std::int64_t> kk;
  if (!k.is_none()) kk = WholeScalar(k, "k", "K");
  const auto kOption = KFor(t, kk);
  const char* truthName = truth.scale == mafc::stats::NullValue::Scale::Pd ? "pd" : "dprime";
  const Broadcast b({RealOperand(truth.value, truthName, RealReader(truthName)),
                     RealOperand(gamma, "gamma", RealReader("gamma")),
                     CountOperand(replications, "replications", "the number of replications"),
                     RealOperand(power, "power", RealReader("target power"))});
  InterruptCheck interrupt;
  const mafc::stats::StopRequested stop = [&interrupt] { return interrupt(); };
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::AssessorsForPower(
            *t.task, kOption, {truth.scale, at.Get<double>(0)}, at.Get<double>(1),
            CountAt(at, b[2], 2, "the number of replications"), at.Get<double>(3), options, stop);
      },
      mafc::records::kAssessorsRecord.Missing());
  return RecordResults(mafc::records::kAssessorsRecord, b, rows);
}

}  // namespace mafc_python

// ------------------------------------------- designs with a response bias

namespace mafc_python {

namespace {

// The count operands of a design, named as its description names them.
// `what` as the command line's sentences name the count ("the count hits").
struct CountArgument {
  py::handle value;
  const char* name;
  const char* what;
};

Broadcast CountsBroadcast(std::initializer_list<CountArgument> counts) {
  std::vector<Operand> operands;
  for (const CountArgument& c : counts) operands.push_back(CountOperand(c.value, c.name, c.what));
  return Broadcast(std::move(operands));
}

double RealArgument(py::handle value, const char* name, const char* what) {
  return RealScalar(value, name, RealReader(what));
}

}  // namespace

py::object YesNo(py::handle hits, py::handle signalTrials, py::handle falseAlarms,
                 py::handle noiseTrials, py::handle level, const std::string& correction,
                 const std::string& test, py::handle dprime0, const std::string& errors,
                 const py::object& threads) {
  mafc::stats::YesNoOptions options;
  options.level = Level(level);
  options.correction = ParseCorrection(correction);
  options.test = mafc::stats::TableTestChoice().Named(test);
  options.dprime0 = RealArgument(dprime0, "dprime0", "d'0");
  const Broadcast b = CountsBroadcast({{hits, "hits", "the count hits"},
                                       {signalTrials, "signal_trials", "the count signal_trials"},
                                       {falseAlarms, "false_alarms", "the count false_alarms"},
                                       {noiseTrials, "noise_trials", "the count noise_trials"}});
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::EstimateYesNo(
            {CountAt(at, b[0], 0, "the count hits"), CountAt(at, b[1], 1, "the count signal_trials"),
             CountAt(at, b[2], 2, "the count false_alarms"), CountAt(at, b[3], 3, "the count noise_trials")},
            options);
      },
      mafc::records::kYesNoRecord.Missing());
  return RecordResults(mafc::records::kYesNoRecord, b, rows);
}

py::object YesNoPower(py::handle dprime, py::handle criterion, py::handle signalTrials,
                      py::handle noiseTrials, py::handle alphaObject, const std::string& test,
                      py::handle dprime0, const std::string& errors, const py::object& threads) {
  const double alpha = Alpha(alphaObject);
  const auto tableTest = mafc::stats::TableTestChoice().Named(test);
  const double null = RealArgument(dprime0, "dprime0", "d'0");
  const bool sameTrials = noiseTrials.is_none();
  std::vector<Operand> operands{RealOperand(dprime, "dprime", RealReader("d'")),
                                RealOperand(criterion, "criterion", RealReader("criterion")),
                                CountOperand(signalTrials, "signal_trials", kTrials)};
  if (!sameTrials) operands.push_back(CountOperand(noiseTrials, "noise_trials", kTrials));
  const Broadcast b(std::move(operands));
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        const auto n1 = CountAt(at, b[2], 2, kTrials);
        const auto n2 = sameTrials ? n1 : CountAt(at, b[3], 3, kTrials);
        return mafc::stats::PowerForYesNo(at.Get<double>(0), at.Get<double>(1), n1, n2, alpha,
                                          tableTest, null);
      },
      mafc::records::kYesNoPowerRecord.Missing());
  return RecordResults(mafc::records::kYesNoPowerRecord, b, rows);
}

py::object YesNoTrials(py::handle dprime, py::handle criterion, py::handle power,
                       py::handle alphaObject, const std::string& test, py::handle dprime0,
                       const std::string& errors, const py::object& threads) {
  const double alpha = Alpha(alphaObject);
  const auto tableTest = mafc::stats::TableTestChoice().Named(test);
  const double null = RealArgument(dprime0, "dprime0", "d'0");
  const Broadcast b({RealOperand(dprime, "dprime", RealReader("d'")),
                     RealOperand(criterion, "criterion", RealReader("criterion")),
                     RealOperand(power, "power", RealReader("target power"))});
  InterruptCheck interrupt;
  const mafc::stats::StopRequested stop = [&interrupt] { return interrupt(); };
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::TrialsForYesNo(at.Get<double>(0), at.Get<double>(1),
                                           at.Get<double>(2), alpha, tableTest, null, stop);
      },
      mafc::records::kYesNoSampleSizeRecord.Missing());
  return RecordResults(mafc::records::kYesNoSampleSizeRecord, b, rows);
}

py::object SameDifferent(py::handle sameSame, py::handle differentSame, py::handle sameDifferent,
                         py::handle differentDifferent, py::handle level,
                         const std::string& test, const std::string& errors,
                         const py::object& threads) {
  mafc::stats::SameDifferentOptions options;
  options.level = Level(level);
  options.test = mafc::stats::TableTestChoice().Named(test);
  const Broadcast b = CountsBroadcast({{sameSame, "same_same", "the count same_same"},
                                       {differentSame, "different_same", "the count different_same"},
                                       {sameDifferent, "same_different", "the count same_different"},
                                       {differentDifferent, "different_different", "the count different_different"}});
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::EstimateSameDifferent(
            {CountAt(at, b[0], 0, "the count same_same"), CountAt(at, b[1], 1, "the count different_same"),
             CountAt(at, b[2], 2, "the count same_different"), CountAt(at, b[3], 3, "the count different_different")},
            options);
      },
      mafc::records::kSameDifferentRecord.Missing());
  return RecordResults(mafc::records::kSameDifferentRecord, b, rows);
}

py::object SameDifferentPower(py::handle tau, py::handle dprime, py::handle samePairs,
                              py::handle differentPairs, py::handle alphaObject,
                              const std::string& test, const std::string& errors,
                              const py::object& threads) {
  const double alpha = Alpha(alphaObject);
  const auto tableTest = mafc::stats::TableTestChoice().Named(test);
  const bool samePairsOnly = differentPairs.is_none();
  std::vector<Operand> operands{RealOperand(tau, "tau", RealReader("tau")),
                                RealOperand(dprime, "dprime", RealReader("d'")),
                                CountOperand(samePairs, "same_pairs", "the number of pairs")};
  if (!samePairsOnly)
    operands.push_back(CountOperand(differentPairs, "different_pairs", "the number of pairs"));
  const Broadcast b(std::move(operands));
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        const auto ns = CountAt(at, b[2], 2, "the number of pairs");
        const auto nd = samePairsOnly ? ns : CountAt(at, b[3], 3, "the number of pairs");
        return mafc::stats::PowerForSameDifferent(at.Get<double>(0), at.Get<double>(1), ns, nd,
                                                  alpha, tableTest);
      },
      mafc::records::kSameDifferentPowerRecord.Missing());
  return RecordResults(mafc::records::kSameDifferentPowerRecord, b, rows);
}

namespace {

mafc::stats::TwoAcOptions TwoAcTest(py::handle dprime0, const std::string& statistic,
                                    const std::string& alternative) {
  mafc::stats::TwoAcOptions options;
  options.dprime0 = RealArgument(dprime0, "dprime0", "d'0");
  options.statistic = mafc::stats::TwoAcStatisticChoice().Named(statistic);
  options.alternative = mafc::stats::AlternativeChoice().Named(alternative);
  return options;
}

}  // namespace

py::object TwoAc(py::handle preferA, py::handle noPreference, py::handle preferB,
                 py::handle level, py::handle dprime0, const std::string& statistic,
                 const std::string& alternative, const std::string& errors,
                 const py::object& threads) {
  mafc::stats::TwoAcOptions options = TwoAcTest(dprime0, statistic, alternative);
  options.level = Level(level);
  const Broadcast b = CountsBroadcast(
      {{preferA, "prefer_a", "the count prefer_a"}, {noPreference, "no_preference", "the count no_preference"}, {preferB, "prefer_b", "the count prefer_b"}});
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::EstimateTwoAc({CountAt(at, b[0], 0, "the count prefer_a"),
                                           CountAt(at, b[1], 1, "the count no_preference"),
                                           CountAt(at, b[2], 2, "the count prefer_b")},
                                          options);
      },
      mafc::records::kTwoAcRecord.Missing());
  return RecordResults(mafc::records::kTwoAcRecord, b, rows);
}

py::object TwoAcPower(py::handle tau, py::handle dprime, py::handle trials,
                      py::handle alphaObject, py::handle dprime0, const std::string& statistic,
                      const std::string& alternative, const std::string& errors,
                      const py::object& threads) {
  const double alpha = Alpha(alphaObject);
  const mafc::stats::TwoAcOptions test = TwoAcTest(dprime0, statistic, alternative);
  const Broadcast b({RealOperand(tau, "tau", RealReader("tau")),
                     RealOperand(dprime, "dprime", RealReader("d'")),
                     CountOperand(trials, "trials", kTrials)});
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        return mafc::stats::PowerForTwoAc(at.Get<double>(0), at.Get<double>(1),
                                          CountAt(at, b[2], 2, kTrials), alpha, test);
      },
      mafc::records::kTwoAcPowerRecord.Missing());
  return RecordResults(mafc::records::kTwoAcPowerRecord, b, rows);
}

py::object ComparePairs(py::handle correct, py::handle trials, py::handle k, py::handle task,
                        py::handle groups, py::handle level, const py::object& control,
                        const std::string& adjust, const std::string& test) {
  mafc::stats::PairwiseOptions options;
  options.level = Level(level);
  options.adjustment = mafc::stats::AdjustmentChoice().Named(adjust);
  options.statistic = mafc::stats::PairStatisticChoice().Named(test);
  const GroupsGiven given = ReadGroups(correct, trials, k, task, groups, "difference", py::none(),
                                       py::none(), "exact");
  if (!control.is_none()) {
    // A group's name, or its index among the groups.
    if (py::isinstance<py::str>(control)) {
      const std::string name = control.cast<std::string>();
      for (std::size_t i = 0; i < given.rows.size(); ++i) {
        if (given.rows[i].name == name) options.control = i;
      }
      if (!options.control) {
        throw py::value_error("The control '" + mafc::Echo(name) + "' is none of the groups.");
      }
    } else {
      const auto index = control.cast<std::int64_t>();
      if (index < 0 || static_cast<std::size_t>(index) >= given.rows.size()) {
        throw py::value_error("The control " + std::to_string(index) + " is not the index of a group (0 to " +
                              std::to_string(given.rows.size() - 1) + ").");
      }
      options.control = static_cast<std::size_t>(index);
    }
  }
  mafc::stats::PairwiseComparison r;
  RunInterruptible([&] { r = mafc::stats::ComparePairs(*given.t.task, given.k, given.rows, options); });
  py::list letters;
  for (const std::string& l : r.letters) letters.append(l);
  return py::make_tuple(RecordArray(mafc::records::kPairRecord,
                                    {static_cast<py::ssize_t>(r.pairs.size())}, r.pairs.data()),
                        letters);
}

py::object Rescale(py::handle k, const std::string& task, const py::object& pc,
                   const py::object& pd, const py::object& dprime, const py::object& se,
                   const std::string& errors, const py::object& threads) {
  const int given = (pc.is_none() ? 0 : 1) + (pd.is_none() ? 0 : 1) + (dprime.is_none() ? 0 : 1);
  if (given != 1) throw py::type_error("rescale() needs one of pc, pd and dprime.");
  const TaskTest t = ParseTaskTest(task, "difference", py::none(), py::none(), "exact");
  const mafc::stats::Scale from = !pc.is_none()   ? mafc::stats::Scale::Pc
                                  : !pd.is_none() ? mafc::stats::Scale::Pd
                                                  : mafc::stats::Scale::DPrime;
  const py::object& value = !pc.is_none() ? pc : !pd.is_none() ? pd : dprime;
  const char* name = !pc.is_none() ? "pc" : !pd.is_none() ? "pd" : "dprime";
  std::vector<Operand> operands{RealOperand(value, name, RealReader(name))};
  const bool hasSe = !se.is_none();
  if (hasSe) operands.push_back(RealOperand(se, "se", RealReader("standard error")));
  const bool hasK = !k.is_none();
  if (hasK) operands.push_back(KOperand(k));
  const Broadcast b(std::move(operands));
  const auto rows = VectoriseResults(
      b, Options(errors, threads), [&](const Broadcast::Cursor& at) {
        std::optional<std::int64_t> kk;
        if (hasK) kk = CountAt(at, b[hasSe ? 2 : 1], hasSe ? 2 : 1, "K");
        std::optional<double> error;
        if (hasSe) error = at.Get<double>(1);
        return mafc::stats::Rescale(*t.task, KFor(t, kk), from, at.Get<double>(0), error);
      },
      mafc::records::kRescaleRecord.Missing());
  return RecordResults(mafc::records::kRescaleRecord, b, rows);
}

}  // namespace mafc_python

namespace mafc_python {
namespace {

// One row of a ratings table: a 1-D sequence of counts, one per category.
std::vector<std::int64_t> RatingsRow(py::handle counts, const char* name, const char* row) {
  const Operand operand = IntegerOperand(counts, name, CountReader("a count"));
  const Broadcast b({operand});
  if (b.Shape().size() != 1)
    throw py::value_error(std::string(name) + " must be a one-dimensional sequence of counts, one per "
                          "category.");
  std::vector<std::int64_t> values;
  Broadcast::Cursor at(b, 0);
  for (std::size_t j = 0; j < b.Size(); ++j, at.Next()) {
    const std::string what = "the count of category " + std::to_string(j + 1) + " in the " + row + " row";
    values.push_back(CountAt(at, b[0], 0, what.c_str()));
  }
  return values;
}

py::object RatingsFitTuple(const mafc::stats::RatingsModelFit& f) {
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(f.thresholds.size())};
  return RecordTuple(mafc::records::kRatingsFitRecord, f,
                     {RecordArray(mafc::records::kRatingsThresholdRecord, shape, f.thresholds.data())});
}

}  // namespace

py::tuple Ratings(py::handle signal, py::handle noise, py::handle level) {
  mafc::stats::RatingsOptions options;
  options.level = Level(level);
  const mafc::stats::RatingsTable table{RatingsRow(signal, "signal", "A"),
                                        RatingsRow(noise, "noise", "not-A")};
  mafc::stats::RatingsEstimate e;
  {
    py::gil_scoped_release release;
    e = mafc::stats::EstimateRatings(table, options);
  }
  const std::vector<py::ssize_t> points{static_cast<py::ssize_t>(e.points.size())};
  return py::make_tuple(
      RecordTuple(mafc::records::kRatingsRecord, e,
                  {RatingsFitTuple(e.equal), RatingsFitTuple(e.unequal),
                   RecordArray(mafc::records::kRocPointRecord, points, e.points.data())}),
      e.unequalNote);
}

}  // namespace mafc_python
