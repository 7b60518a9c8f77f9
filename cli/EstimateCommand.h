// `mafc estimate`: d' with its standard error, confidence interval and the
// test against guessing, from counts of correct answers out of trials given
// as C/N on the command line, one per line on standard input, or as a CSV/TSV
// table with the columns k, correct and trials.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/StatsOutput.h"
#include "stats/Estimate.h"

namespace CLI {
class App;
}

namespace MafcCli {

struct EstimateSettings {
  std::optional<std::string> kText;  // -k; a table may bring its own k column
  mafc::stats::EstimateOptions options;
  std::optional<OutputFormat> format;  // default: text, or a table's own dialect
  int digits = 5;
  unsigned jobs = 1;
  bool showProgress = false;
};

// The columns added to every row, in order.
extern const std::vector<std::string> kEstimateColumns;

// Counts "C/N": a header and one row each.  A pair that fails keeps its row
// with the statistics left empty and its sentence goes to `err`.  Returns the
// exit status; throws UsageError for a missing or invalid -k.
int EstimateCounts(const EstimateSettings& settings, const std::vector<std::string>& counts,
                   std::ostream& out, std::ostream& err);

// Input text: a table whose header names the columns correct and trials (and
// k unless -k is given), every row written back with the statistics and an
// error column added; or a list of C/N, one per line.
int EstimateInput(const EstimateSettings& settings, const std::string& sourceName,
                  const std::string& text, std::ostream& out, std::ostream& err);

struct EstimateArguments {
  std::string k;
  std::vector<std::string> counts;
  std::string input;
  std::string level = "0.95";
  std::string ci = "exact";
  std::string correction = "none";
  std::string format;
  int digits = 5;
  unsigned jobs = 1;
};

CLI::App* AddEstimateCommand(CLI::App& app, EstimateArguments& args);
int RunEstimate(const CLI::App& command, const EstimateArguments& args, const Io& io);

}  // namespace MafcCli
