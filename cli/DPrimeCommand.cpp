#include "cli/DPrimeCommand.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/ConversionArguments.h"
#include "cli/HelpTexts.h"

namespace MafcCli {

RegisteredCommand AddDPrimeCommand(CLI::App& app) {
  auto args = std::make_shared<ConversionArguments>();
  CLI::App* command = app.add_subcommand("dprime", "d' for each Pc");
  command->add_option("-k,--k", args->k,
                      "K: the number of alternatives (an integer of at least 2) for the "
                      "tasks that take it")
      ->type_name("K");
  command->add_option("values", args->values,
                      "Pc values (0 < Pc < 1); none: read them from --input or standard input")
      ->type_name("PC");
  command->add_option("-i,--input", args->input,
                      "Read values or a CSV/TSV table from FILE ('-' for standard input)")
      ->type_name("FILE");
  AddTaskOption(*command, args->task, "a table may name one per row in a task column");
  command->add_flag("--from-error-rate", args->errorRate,
                    "The values are error rates 1 - Pc (a table's error_rate column), "
                    "for Pc too close to 1 to be written as such");
  AddOutputOptions(*command, *args, kConversionFormatHelp);
  command->footer(kDPrimeFooter);
  return {command,
          [=](const Io& io) { return RunConversion(Direction::ToDPrime, *command, *args, io); }};
}

}  // namespace MafcCli
