// The options `estimate`, `power` and `compare` share to name a task and a
// difference or similarity test: --task, --test, --dprime0 / --pd0 and (for
// the commands that report a p-value) --statistic, read into the task and
// stats::TestOptions once, before any row.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "stats/Hypothesis.h"
#include "tasks/Task.h"

namespace MafcCli {

struct TestArguments {
  std::string task = "mafc";
  std::string test = "difference";
  std::string dprime0;
  std::string pd0;
  std::string statistic = "exact";
};

// Adds --task alone, for a command that takes a task but no test.
void AddTaskNameOption(CLI::App* command, TestArguments& args);

// Adds the options to `command`; --statistic only when `withStatistic`.
void AddTestOptions(CLI::App* command, TestArguments& args, bool withStatistic);

struct TaskTest {
  const mafc::tasks::Task* task;
  bool taskGiven;  // --task was given: rows name their task
  bool asked;      // any of the options was given
  mafc::stats::TestOptions test;
};

// The options as given; throws a Usage error for an unknown task or a null
// outside every task's range.
TaskTest ReadTestOptions(const CLI::App& command, const TestArguments& args);

// K for the task from -k: required (and read) for a task with K, refused for
// one without.  Throws a Usage error.
std::optional<std::int64_t> ReadTaskK(const mafc::tasks::Task& task,
                                      const std::optional<std::string>& kText);

// "The test: difference against d'0 = 0 ..." lines for the help footers.
extern const char* const kTestHelp;

}  // namespace MafcCli
