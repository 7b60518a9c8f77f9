// `mafc estimate`: d' with its standard error, confidence interval, Pd, the
// test against guessing and a difference or similarity test on any task, from
// counts of correct answers out of trials given
// as C/N on the command line, one per line on standard input, or as a CSV/TSV
// table with the columns k, correct and trials.  Both stream: each row is
// written as soon as it and the rows before it are done, on --jobs threads,
// in input order (aligned text once its first block of rows has set the
// column widths).
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/StatsOutput.h"
#include "stats/Estimate.h"
#include "tasks/Task.h"

namespace MafcCli {

struct EstimateSettings {
  std::optional<std::string> kText;  // -k; a table may bring its own k column
  const mafc::tasks::Task* task = nullptr;  // --task; nullptr: m-AFC
  bool taskColumn = false;  // a list's rows start with the task's name
  bool testColumns = false;  // the fields shown when a task or a test is asked for are added
  mafc::stats::EstimateOptions options;  // with the test of --test, --dprime0/--pd0
  std::optional<OutputFormat> format;  // default: text, or a table's own dialect
  int digits = 5;
  int tableDigits = kShortestDigits;  // those of a table written back (DelimitedDigits)
  // Rows that set the aligned text's column widths; one for counts typed at
  // a terminal, so that each is answered as its line ends.
  std::size_t alignBlock = kAlignedBlock;
  unsigned jobs = 1;
  bool showProgress = false;
};

// The columns added after K and the counts, in order: those of the
// estimate's description (records/EstimateRecord.h) shown for the request.
std::vector<std::string> EstimateColumns(const EstimateSettings& settings);

// Counts "C/N": a header and one row each.  A pair that fails keeps its row
// with the statistics left empty and its sentence goes to `err`.  Returns the
// exit status; throws a Usage error for a missing or invalid -k.
int EstimateCounts(const EstimateSettings& settings, const std::vector<std::string>& counts,
                   std::ostream& out, std::ostream& err);

// Input read from `in`, named `sourceName` in messages: a table whose header
// names the columns correct and trials (and k unless -k is given), streamed
// back row by row with the statistics and an error column added; or a list
// of C/N, one per line, answered like EstimateCounts as it is read.
// Throws a Usage error for a table without the needed columns or an input that
// cannot be read.
int EstimateInput(const EstimateSettings& settings, const std::string& sourceName,
                  std::istream& in, std::ostream& out, std::ostream& err);

// The subcommand `estimate` with its options.
RegisteredCommand AddEstimateCommand(CLI::App& app);

}  // namespace MafcCli
