#include "cli/PowerCommand.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/Choice.h"
#include "cli/Conversion.h"
#include "cli/DecimalRange.h"
#include "cli/ProgressBar.h"
#include "cli/RecordCells.h"
#include "cli/RowOptions.h"
#include "cli/TestOptions.h"
#include "cli/ExitStatus.h"
#include "stats/Checks.h"
#include "records/PowerRecord.h"
#include "stats/Power.h"
#include "tasks/TaskList.h"

namespace MafcCli {
namespace {

namespace stats = mafc::stats;

std::string PowerFooter() {
  return std::string(
    "The test is the exact one-sided binomial test that the listener guesses\n"
    "(Pc = 1/K) at level alpha: it is significant from the critical count c*,\n"
    "the smallest c with P(X >= c | N, 1/K) <= alpha, and its power is\n"
    "P(X >= c* | N, Pc(K, d')).  A critical count of N + 1 means that not even\n"
    "N correct out of N would be significant; the power is then 0.  With\n"
    "--test and --dprime0 or --pd0, 1/K becomes Pc0; a similarity test rejects\n"
    "for at most c* correct (the largest c with P(X <= c | N, Pc0) <= alpha,\n"
    "-1 if none) and needs d' below d'0 (usually 0: no difference).\n"
    "\n") + kTestHelp + "\n"
    "With --trials N:   k dprime trials alpha pc critical_count power\n"
    "With --power P:    k dprime alpha target_power trials stable_trials power\n"
    "                   stable_power\n"
    "\n"
    "Exact power is not monotone in N: it drops each time c* steps up, so a\n"
    "few more trials can give less power.  trials is the smallest N whose power\n"
    "reaches the target (power is the power there); stable_trials is the\n"
    "smallest N from which every N up to 10 times it reaches the target too\n"
    "(stable_power is the power there).\n"
    "Numbers of trials up to 10^7 are searched.\n"
    "\n"
    "--statistic normal and cont.normal are the conventions of published tables\n"
    "(and of sensR's discrimPwr and discrimSS): z the upper alpha quantile,\n"
    "s0 = sqrt(Pc0 (1 - Pc0)), sA = sqrt(Pc (1 - Pc)), c = 0 or 1/2 (the\n"
    "continuity correction); c* is the smallest C with (C - c - N Pc0)/(s0\n"
    "sqrt(N)) >= z, the power Phi((N (Pc - Pc0) - z s0 sqrt(N) - c)/(sA sqrt(N))),\n"
    "and trials the N where that power reaches the target, rounded to the\n"
    "nearest (so stable_trials is the same).  The default stays exact: the\n"
    "approximations can promise a power the test does not have.\n"
    "\n"
    "--dprime takes values and ranges start:stop:step, comma-separated, and may\n"
    "be repeated; each d' gives one row.\n"
    "\n"
    "Examples:\n"
    "  mafc power -k 4 --dprime 1 --trials 50\n"
    "  mafc power -k 2 --dprime 0.5:2:0.5 --power 0.8\n"
    "  mafc power -k 3 --dprime 1 --power 0.9 --alpha 0.01 --format csv\n"
    "  mafc power --task triangle --test similarity --pd0 0.3 --dprime 0 --power 0.8\n"
    "  mafc power --task triangle --dprime 1 --power 0.8 --statistic cont.normal";
}

struct PowerArguments {
  std::string k;
  std::vector<std::string> dprime;
  std::string trials;
  std::string power;
  std::string alpha = "0.05";
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  TestArguments test;
  mafc::stats::PowerStatistic statistic = mafc::stats::PowerStatistic::Exact;
};

using mafc::records::kPowerRecord;
using mafc::records::kSampleSizeRecord;

// K and d' lead each row as they were given; the rest are the description's.
constexpr std::size_t kEchoed = 2;

std::int64_t ReadCountOption(const std::string& text, const char* what) {
  try {
    return ReadCount(text, what);
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.Message());
  }
}

}  // namespace

int RunPower(const PowerSettings& settings, std::ostream& out, std::ostream& err) {
  const mafc::tasks::Task& task = settings.task ? *settings.task : mafc::tasks::MafcTask();
  const std::optional<std::int64_t> k = ReadTaskK(task, settings.kText);
  const double alpha = ReadOption(settings.alphaText, "significance level alpha", stats::CheckAlpha);
  if (settings.trialsText.has_value() == settings.powerText.has_value()) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Give either --trials (the power for N trials) or --power (the trials "
                     "for a target power).");
  }
  std::int64_t trials = 0;
  double target = 0;
  if (settings.trialsText) {
    trials = ReadCountOption(*settings.trialsText, "the number of trials");
    try {
      stats::CheckTrials(trials);
    } catch (const mafc::Error& e) {
      throw mafc::Error(mafc::ErrorKind::Usage, e.what());
    }
  } else {
    target = ReadOption(*settings.powerText, "target power", stats::CheckTargetPower);
  }
  if (settings.dprimeLists.empty()) throw mafc::Error(mafc::ErrorKind::Usage, "Give the d' values with --dprime.");
  std::vector<ListedValue> dprimes;
  for (const std::string& list : settings.dprimeLists) {
    const auto values = ExpandValueList(list, "--dprime", [](const std::string& text) {
      return static_cast<Extended>(ReadDouble(text, "d' value"));
    });
    dprimes.insert(dprimes.end(), values.begin(), values.end());
  }

  const int digits = settings.digits;
  // The task's name leads when --task was given; k only for a task with K.
  Row lead;
  Row header;
  if (settings.taskColumn) {
    lead.emplace_back(task.Name());
    header.emplace_back("task");
  }
  if (k) {
    lead.push_back(std::to_string(*k));
    header.emplace_back("k");
  }
  header.emplace_back("dprime");
  const Row columns = settings.trialsText ? RecordColumns(kPowerRecord, {}, kEchoed)
                                          : RecordColumns(kSampleSizeRecord, {}, kEchoed);
  header.insert(header.end(), columns.begin(), columns.end());
  std::vector<Row> rows;
  int status = kExitOk;
  // A search for a small d' or a small target can take seconds per value.
  ProgressBar bar(err, dprimes.size(), "d' values", settings.showProgress);
  for (const ListedValue& listed : dprimes) {
    bar.Update(rows.size());
    const double dprime = ReadDouble(listed.text, "d' value");
    Row row = lead;
    row.push_back(listed.text);
    try {
      if (settings.trialsText) {
        const stats::PowerResult r =
            stats::PowerForTrials(task, k, dprime, trials, alpha, settings.test, settings.statistic);
        const Row cells = RecordCells(kPowerRecord, r, {}, kEchoed, digits);
        row.insert(row.end(), cells.begin(), cells.end());
      } else {
        const stats::SampleSizeResult r =
            stats::TrialsForPower(task, k, dprime, target, alpha, settings.test, {},
                                  settings.statistic);
        const Row cells = RecordCells(kSampleSizeRecord, r, {}, kEchoed, digits);
        row.insert(row.end(), cells.begin(), cells.end());
      }
    } catch (const mafc::Error& e) {
      status = kExitSomeFailed;
      bar.Clear();
      err << "mafc: " << e.what() << '\n';
    } catch (const std::exception& e) {
      status = kExitSomeFailed;
      bar.Clear();
      err << "mafc: the power for d' = " << listed.text << " cannot be computed: " << e.what()
          << ".\n";
    }
    rows.push_back(std::move(row));
  }
  bar.Finish();
  WriteRows(out, settings.format, header, rows);
  return status;
}

namespace {

int RunPowerCommand(const CLI::App& command, const PowerArguments& args, const Io& io) {
  PowerSettings settings;
  settings.kText = GivenK(command, args.k);
  const TaskTest taskTest = ReadTestOptions(command, args.test);
  settings.task = taskTest.task;
  settings.taskColumn = taskTest.taskGiven;
  settings.test = taskTest.test;
  settings.statistic = args.statistic;
  settings.dprimeLists = args.dprime;
  if (command.count("--trials") > 0) settings.trialsText = args.trials;
  if (command.count("--power") > 0) settings.powerText = args.power;
  settings.alphaText = args.alpha;
  settings.format = args.format;
  settings.digits = args.digits;
  settings.showProgress = io.stderrIsTerminal;
  return RunPower(settings, io.out, io.err);
}

}  // namespace

RegisteredCommand AddPowerCommand(CLI::App& app) {
  auto args = std::make_shared<PowerArguments>();
  CLI::App* command = app.add_subcommand(
      "power", "Power of the exact test against guessing or a given d'0 or Pd0 for N trials, "
               "or the trials for a target power, on any task");
  AddKOption(command, args->k);
  command->add_option("--dprime", args->dprime,
                      "d' values and ranges start:stop:step, comma-separated; may be repeated")
      ->required()
      ->type_name("LIST");
  auto* trials = command->add_option("--trials", args->trials, "Number of trials N")->type_name("N");
  auto* power = command->add_option("--power", args->power, "Target power, in (0, 1)")->type_name("P");
  trials->excludes(power);
  command->add_option("--alpha", args->alpha, "Significance level of the test, in (0, 1)")
      ->type_name("A")
      ->capture_default_str();
  AddRowFormatOptions(command, args->format, args->digits);
  AddTestOptions(command, args->test, false);
  AddChoiceOption(*command, "--statistic", args->statistic,
                  "The test's convention: the exact binomial test, or the normal approximation "
                  "without or with the continuity correction, as published tables use them",
                  stats::PowerStatisticChoice());
  command->footer(PowerFooter());
  return {command, [command, args](const Io& io) { return RunPowerCommand(*command, *args, io); }};
}

}  // namespace MafcCli
