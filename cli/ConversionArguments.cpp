#include "cli/ConversionArguments.h"

#include <CLI/CLI.hpp>

#include "cli/Batch.h"
#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/RowOptions.h"
#include "cli/ExitStatus.h"

namespace MafcCli {

std::string TaskNameCheck(const std::string& name) {
  return ChoiceCheck(mafc::tasks::TaskChoice())(name);
}

namespace {

// --task, for one task or a list: the names mapped to their index in
// AllTasks(), an unknown name answered with the task library's sentence,
// the one a batch's task column gives.
CLI::Option* ConfigureTaskOption(CLI::Option* option) {
  const auto all = mafc::tasks::AllTasks();
  std::vector<std::pair<std::string, std::string>> mapping;
  for (std::size_t i = 0; i < all.size(); ++i) mapping.emplace_back(all[i]->Name(), std::to_string(i));
  return WithChoices(option->type_name("TASK"), mapping, TaskNameCheck);
}

const std::string kTaskDescription =
    "The forced-choice task (default mafc: K-alternative forced choice); ";

}  // namespace

void AddTaskOption(CLI::App& command, int& task, const std::string& what) {
  ConfigureTaskOption(command.add_option("-t,--task", task, kTaskDescription + what));
}

void AddTaskListOption(CLI::App& command, std::vector<int>& tasks, const std::string& what) {
  ConfigureTaskOption(command.add_option("-t,--task", tasks, kTaskDescription + what))
      ->delimiter(',');
}

void AddOutputOptions(CLI::App& command, ConversionArguments& args, const char* formatHelp) {
  AddChoiceOption(command, "--format", args.format, formatHelp, FormatChoice(), false);
  AddChoiceOption(command, "-m,--model", args.model,
                  "precise (default): double precision, any Pc in (0, 1); "
                  "window: the calculator window's model and search, bit for bit "
                  "(m-AFC only)",
                  mafc::convert::ModelChoice(), false)
      // Shown as MODEL:{precise,window}, which the shell completion offers.
      ->type_name("MODEL");
  command.add_option("-d,--digits", args.digits,
                     std::string(kDigitsHelp) + " (the window's model: 5; up to 18)")
      ->type_name("N")
      ->check(CLI::Range(1, 18).description(""))
      ->capture_default_str();
  command.add_option("-j,--jobs", args.jobs, "Threads to convert on (default: number of cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
  command.add_flag("--exact", args.exact,
                   "The precise model's exact engine for every value (batches and lists of "
                   "512 values or more are otherwise answered from verified tables, within "
                   "1e-13 of it)");
}

const mafc::tasks::Task* GivenTask(const CLI::App& command, const ConversionArguments& args) {
  if (command.count("--task") == 0) return nullptr;
  return mafc::tasks::AllTasks()[static_cast<std::size_t>(args.task)];
}

Model CheckedModel(const CLI::App& command, const ConversionArguments& args,
                   const char* errorRateOption) {
  const Model model = args.model;
  const mafc::tasks::Task* task = GivenTask(command, args);
  // --task mafc is the window's own task.
  if (task == &mafc::tasks::DefaultTask()) task = nullptr;
  if (model == Model::Window && task) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--model window computes the calculator's m-AFC only, not the task " +
                     std::string(task->Name()) + "; leave out --model window.");
  }
  if (model == Model::Window && args.errorRate) {
    throw mafc::Error(mafc::ErrorKind::Usage, std::string(errorRateOption) +
                     " needs the precise model; the window's model has no error rate. "
                     "Leave out --model window.");
  }
  if (model == Model::Precise && args.digits > 17) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--digits " + std::to_string(args.digits) +
                     " needs --model window: the precise model computes in double "
                     "precision, whose numbers have 17 significant digits at most.");
  }
  if (model == Model::Window && command.count("--digits") > 0 && args.digits < 2) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--digits " + std::to_string(args.digits) +
                     " needs the precise model: the window shows 2 significant digits "
                     "at least. Leave out --model window.");
  }
  return model;
}

int ConversionDigits(const CLI::App& command, Model model, bool delimited, int digits) {
  if (!delimited || command.count("--digits") > 0) return digits;
  // The window's numbers are not doubles: its CSV keeps the text's default.
  return model == Model::Window ? 5 : kShortestDigits;
}

int RunConversion(Direction direction, const CLI::App& command,
                  const ConversionArguments& args, const Io& io) {
  ConvertSettings settings;
  settings.direction = direction;
  settings.model = CheckedModel(
      command, args, direction == Direction::ToPc ? "--error-rate" : "--from-error-rate");
  settings.task = GivenTask(command, args);
  settings.errorRate = args.errorRate;
  if (command.count("-k") > 0) settings.kText = args.k;
  if (command.count("--format") > 0) settings.format = args.format;
  settings.digits = ConversionDigits(command, settings.model,
                                     settings.format.value_or(OutputFormat::Text) != OutputFormat::Text,
                                     args.digits);
  settings.tableDigits = ConversionDigits(command, settings.model, true, args.digits);
  settings.jobs = args.jobs;
  settings.exact = args.exact;
  settings.showProgress = io.stderrIsTerminal;
  const bool hasInput = command.count("--input") > 0;
  if (!args.values.empty()) {
    if (hasInput) throw mafc::Error(mafc::ErrorKind::Usage, "Give values or --input, not both.");
    return ConvertValues(settings, args.values, io.out, io.err);
  }
  // What a batch typed at the terminal is told.
  constexpr const char* kValuesHint =
      "mafc: reading values from the terminal, one per line; end "
      "with Ctrl-D.\n";
  BatchInput input = OpenInput(hasInput ? args.input : "-", io, kValuesHint);
  return ConvertBatch(settings, input.name, *input.in, io.out, io.err);
}

}  // namespace MafcCli
