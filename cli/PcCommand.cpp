#include "cli/PcCommand.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/ConversionArguments.h"
#include "cli/HelpTexts.h"

namespace MafcCli {

RegisteredCommand AddPcCommand(CLI::App& app) {
  auto args = std::make_shared<ConversionArguments>();
  CLI::App* command = app.add_subcommand("pc", "Pc for each d'");
  command->add_option("-k,--k", args->k,
                      "K: the number of alternatives (an integer of at least 2) for the "
                      "tasks that take it")
      ->type_name("K");
  command->add_option("values", args->values,
                      "d' values; none: read them from --input or standard input")
      ->type_name("DPRIME");
  command->add_option("-i,--input", args->input,
                      "Read values or a CSV/TSV table from FILE ('-' for standard input)")
      ->type_name("FILE");
  AddTaskOption(*command, args->task, "a table may name one per row in a task column");
  command->add_flag("--error-rate", args->errorRate,
                    "Print the error rate 1 - Pc (to full relative accuracy) instead of Pc; "
                    "a table gets an error_rate column");
  AddOutputOptions(*command, *args, kConversionFormatHelp);
  command->footer(kPcFooter);
  return {command, [=](const Io& io) { return RunConversion(Direction::ToPc, *command, *args, io); }};
}

}  // namespace MafcCli
