// The options that the commands answering with rows of statistics (`estimate`,
// `compare`, `power`, `rates`) register alike: -k for a task with K, the
// level and kind of a confidence interval, and how the rows are written
// (--format, --digits).  Each is registered here once, so that its name,
// check and help read the same on every command.
#pragma once

#include <optional>
#include <string>

#include "cli/StatsOutput.h"
#include "stats/Estimate.h"

namespace CLI {
class App;
}

namespace MafcCli {

// -k,--k K, kept as text for the task to read (ReadTaskK).
void AddKOption(CLI::App* command, std::string& k);

// The text of -k when it was given.
std::optional<std::string> GivenK(const CLI::App& command, const std::string& k);

struct IntervalArguments {
  std::string level = "0.95";
  mafc::stats::IntervalMethod ci = mafc::stats::IntervalMethod::Exact;
};

// --level L and --ci exact|lr.
void AddIntervalOptions(CLI::App* command, IntervalArguments& args);

// The level (checked; a Usage error names a bad one) and the interval into
// `options`.
void ReadIntervalOptions(const IntervalArguments& args, mafc::stats::EstimateOptions& options);

// Whether --format has a default (text) or, for a command that writes a
// table back in its own dialect, none.
enum class FormatDefault { Text, AsRead };

// --format text|csv|tsv and -d,--digits N (1 to 17).  Without --digits,
// aligned text shows `digits` as given here (5 unless the command sets
// another), and CSV and TSV, which programs read, the fewest digits that read
// back as the same double (kShortestDigits): `digits` is set so once --format
// csv or tsv is parsed, and DelimitedDigits gives it for a table written back
// in its own dialect.
void AddRowFormatOptions(CLI::App* command, OutputFormat& format, int& digits,
                         FormatDefault formatDefault = FormatDefault::Text);

// The digits of CSV or TSV rows: those of --digits when it was given, else
// kShortestDigits.
int DelimitedDigits(const CLI::App& command, int digits);

// The help of --digits.
extern const char* const kDigitsHelp;

}  // namespace MafcCli
