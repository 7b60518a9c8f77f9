#include "cli/TestOptions.h"

#include <vector>

#include "cli/Choice.h"
#include "cli/ConversionArguments.h"
#include "cli/StatsOutput.h"
#include "cli/ExitStatus.h"
#include "input/TaskK.h"
#include "table/Cells.h"

namespace MafcCli {

namespace stats = mafc::stats;

const char* const kTestHelp =
    "Tasks: --task names the task the counts come from (default mafc, which\n"
    "needs -k).  On every task but mafc a proportion at or below the guessing\n"
    "rate p_g gives d' = 0.\n"
    "The test: --test difference (default) is H0 d' <= d'0 against d' > d'0,\n"
    "--test similarity is H0 d' >= d'0 against d' < d'0, each the exact\n"
    "one-sided binomial test at Pc0 = Pc(d'0); the null is given as --dprime0 D\n"
    "(d' >= 0) or --pd0 P (a proportion of discriminators in [0, 1),\n"
    "Pc0 = p_g + P (1 - p_g)); neither is the test against guessing.\n"
    "--test two-sided (estimate and compare) is H0 d' = d'0 against d' != d'0;\n"
    "power and sample size are for the one-sided tests.\n";

namespace {

// How often `option` was given; 0 for an option the command does not have
// (--statistic exists on estimate and compare only, rescale has --task only).
std::size_t Given(const CLI::App& command, const char* option) {
  try {
    return command.count(option);
  } catch (const CLI::OptionNotFound&) {
    return 0;
  }
}

std::optional<double> ReadNullOption(const CLI::App& command, const char* option,
                                     const std::string& text, const char* what) {
  if (Given(command, option) == 0) return std::nullopt;
  try {
    return ReadDouble(text, what);
  } catch (const ConversionError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.what());
  }
}

}  // namespace

void AddTaskNameOption(CLI::App* command, TestArguments& args) {
  AddChoiceNameOption(*command, "--task", args.task, "The task: " + mafc::tasks::TaskNames(),
                      mafc::tasks::TaskChoice())
      ->type_name("NAME")
      ->capture_default_str();
}

void AddTestOptions(CLI::App* command, TestArguments& args, bool withStatistic) {
  AddTaskNameOption(command, args);
  AddChoiceNameOption(*command, "--test", args.test,
                      "The test: " + Described(stats::TestKindChoice()),
                      stats::TestKindChoice())
      ->capture_default_str();
  auto* dprime0 = command->add_option("--dprime0", args.dprime0, "The null as d'0 >= 0 (default 0)")
                      ->type_name("D");
  auto* pd0 = command->add_option("--pd0", args.pd0, "The null as a proportion of discriminators in [0, 1)")
                  ->type_name("P");
  dprime0->excludes(pd0);
  if (withStatistic) {
    AddChoiceNameOption(*command, "--statistic", args.statistic,
                        "The p-value's statistic: exact, likelihood, score or wald",
                        stats::TestStatisticChoice())
        ->capture_default_str();
  }
}

TaskTest ReadTestOptions(const CLI::App& command, const TestArguments& args) {
  TaskTest t{};
  t.task = &mafc::tasks::FindTask(args.task);  // checked against the names by CLI11
  t.taskGiven = command.count("--task") > 0;
  t.asked = false;
  for (const char* option : {"--task", "--test", "--dprime0", "--pd0", "--statistic"}) {
    t.asked = t.asked || Given(command, option) > 0;
  }
  try {
    t.test.kind = stats::TestKindNamed(args.test);
    t.test.statistic = stats::TestStatisticNamed(args.statistic);
    t.test.null = stats::NullFrom(ReadNullOption(command, "--dprime0", args.dprime0, "d'0"),
                                  ReadNullOption(command, "--pd0", args.pd0, "Pd0"));
    stats::CheckNull(t.test.null);
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.what());
  }
  return t;
}

std::optional<std::int64_t> ReadTaskK(const mafc::tasks::Task& task,
                                      const std::optional<std::string>& kText) {
  const std::string name(task.Name());
  if (!task.TakesK()) {
    if (kText) throw mafc::Error(mafc::ErrorKind::Usage, "The task " + name + " takes no K; leave out -k.");
    return std::nullopt;
  }
  if (!kText) throw mafc::Error(mafc::ErrorKind::Usage, "K is missing: give the number of alternatives with -k.");
  try {
    return mafc::input::ReadTaskK(task, *kText);
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.Message());
  }
}

}  // namespace MafcCli
