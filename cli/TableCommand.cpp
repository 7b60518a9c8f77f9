#include "cli/TableCommand.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/ConversionArguments.h"
#include "cli/HelpTexts.h"
#include "cli/Table.h"
#include "cli/ExitStatus.h"

namespace MafcCli {
namespace {

int RunTable(const CLI::App& command, const ConversionArguments& args, const Io& io) {
  const bool fromPc = command.count("--pc") > 0;
  if (!fromPc && command.count("--dprime") == 0) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Give the rows with --pc (a table of d') or --dprime (a table of Pc).");
  }
  TableSettings settings;
  settings.direction = fromPc ? Direction::ToDPrime : Direction::ToPc;
  settings.model = CheckedModel(command, args, "");
  const mafc::tasks::Task* task = GivenTask(command, args);
  if (task) settings.task = task;
  if (command.count("-k") > 0) settings.kList = args.k;
  settings.valueList = fromPc ? args.pcList : args.dprimeList;
  if (args.csv && command.count("--format") > 0 && args.format != OutputFormat::Csv) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--csv is --format csv; give one of them.");
  }
  settings.format = args.csv ? OutputFormat::Csv : args.format;
  settings.digits = ConversionDigits(command, settings.model,
                                     settings.format != OutputFormat::Text, args.digits);
  settings.jobs = args.jobs;
  settings.showProgress = io.stderrIsTerminal;
  return PrintTable(settings, io.out, io.err);
}

}  // namespace

RegisteredCommand AddTableCommand(CLI::App& app) {
  auto args = std::make_shared<ConversionArguments>();
  CLI::App* command = app.add_subcommand(
      "table", "A table of d' (from --pc) or of Pc (from --dprime) for several K");
  command->add_option("-k,--k", args->k,
                      "Comma-separated K values, one column each (for the tasks that take K)")
      ->type_name("LIST");
  auto* pc = command->add_option("--pc", args->pcList,
                                 "Pc rows: values and ranges start:stop:step, comma-separated")
                 ->type_name("LIST");
  auto* dprime = command->add_option("--dprime", args->dprimeList,
                                     "d' rows: values and ranges start:stop:step, comma-separated")
                     ->type_name("LIST");
  pc->excludes(dprime);
  AddTaskOption(*command, args->task, "one column for a task without K");
  command->add_flag("--csv", args->csv, "The same as --format csv");
  AddOutputOptions(*command, *args, "Output: text (aligned, default), csv or tsv");
  command->footer(kTableFooter);
  return {command, [=](const Io& io) { return RunTable(*command, *args, io); }};
}

}  // namespace MafcCli
