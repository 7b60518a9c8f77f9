#include "cli/RowOptions.h"

#include <CLI/CLI.hpp>

#include "cli/Choice.h"
#include "cli/StatsOutput.h"
#include "stats/Checks.h"

namespace MafcCli {

void AddKOption(CLI::App* command, std::string& k) {
  command->add_option("-k,--k", k, "Number of alternatives K (an integer of at least 2), for a task with K")
      ->type_name("K");
}

std::optional<std::string> GivenK(const CLI::App& command, const std::string& k) {
  return command.count("-k") > 0 ? std::optional<std::string>(k) : std::nullopt;
}

void AddIntervalOptions(CLI::App* command, IntervalArguments& args) {
  command->add_option("--level", args.level, "Confidence level of the intervals, in (0, 1)")
      ->type_name("L")
      ->capture_default_str();
  AddChoiceOption(*command, "--ci", args.ci,
                  "Interval: exact (Clopper-Pearson) or lr (likelihood ratio)", mafc::stats::IntervalChoice());
}

void ReadIntervalOptions(const IntervalArguments& args, mafc::stats::EstimateOptions& options) {
  options.level = ReadOption(args.level, "confidence level", mafc::stats::CheckLevel);
  options.interval = args.ci;
}

void AddRowFormatOptions(CLI::App* command, OutputFormat& format, int& digits,
                         FormatDefault formatDefault) {
  AddChoiceOption(*command, "--format", format,
                  formatDefault == FormatDefault::Text
                      ? "Output: text (aligned), csv or tsv"
                      : "Output: text (aligned), csv or tsv (default: text; a table keeps its own)",
                  FormatChoice(), formatDefault == FormatDefault::Text);
  command->add_option("-d,--digits", digits, kDigitsHelp)
      ->type_name("N")
      ->check(CLI::Range(1, 17).description(""))
      ->capture_default_str();
  command->parse_complete_callback([command, &format, &digits] {
    if (command->count("--format") > 0 && format != OutputFormat::Text) {
      digits = DelimitedDigits(*command, digits);
    }
  });
}

int DelimitedDigits(const CLI::App& command, int digits) {
  return command.count("--digits") > 0 ? digits : kShortestDigits;
}

const char* const kDigitsHelp =
    "Significant digits shown (1 to 17); CSV and TSV get by default the fewest that read back "
    "as the same number";

}  // namespace MafcCli
