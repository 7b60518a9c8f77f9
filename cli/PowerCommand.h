// `mafc power`: the power of the exact one-sided binomial test (against
// guessing, or the difference or similarity test against d'0 or Pd0) on any
// task for a given number of trials, or the number of trials that reaches a
// target power, for one or several d'.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/StatsOutput.h"
#include "stats/Hypothesis.h"
#include "stats/Power.h"
#include "tasks/Task.h"

namespace MafcCli {

struct PowerSettings {
  std::optional<std::string> kText;          // -k, for a task with K
  const mafc::tasks::Task* task = nullptr;   // --task; nullptr: m-AFC
  bool taskColumn = false;                   // rows start with the task's name
  mafc::stats::TestOptions test;
  mafc::stats::PowerStatistic statistic = mafc::stats::PowerStatistic::Exact;
  std::vector<std::string> dprimeLists;  // each a list of values and ranges
  std::optional<std::string> trialsText;  // --trials, or else
  std::optional<std::string> powerText;   // --power
  std::string alphaText = "0.05";
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  bool showProgress = false;  // a bar over the d' values (stderr is a terminal)
};

// One row per d'.  A d' whose row fails (a target no N up to 10^7 reaches)
// keeps its row with the results left empty and its sentence goes to `err`.
// Returns the exit status; throws a Usage error for a request that cannot be
// carried out as given (K, alpha, trials, target, a malformed d' list).
int RunPower(const PowerSettings& settings, std::ostream& out, std::ostream& err);

// The subcommand `power` with its options.
RegisteredCommand AddPowerCommand(CLI::App& app);

}  // namespace MafcCli
