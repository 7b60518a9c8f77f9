// The conversions of `mafc pc` and `mafc dprime`: values from the command
// line, a list of values one per line, or a CSV/TSV table whose header names
// the value column, and may name a k column and a task column (the task of
// each row, with K in the k column for the tasks that take it).  Every input row yields one output row, in
// input order, whatever the number of threads.  Input is read as it streams
// and each row written as soon as it and the rows before it are converted, so
// memory does not grow with the input and the first rows come out at once.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Conversion.h"
#include "cli/RowWriter.h"

namespace MafcCli {

struct ConvertSettings {
  Direction direction = Direction::ToPc;
  Model model = Model::Precise;
  bool errorRate = false;  // see ConversionOptions
  // --task; none: m-AFC, or the task column of a table.
  const mafc::tasks::Task* task = nullptr;
  std::optional<std::string> kText;  // -k; a table may bring its own k column
  // --format; none: text for values and lists, a table's own dialect.
  std::optional<OutputFormat> format;
  int digits = 5;       // of values and lists
  int tableDigits = 5;  // of a table written back
  unsigned jobs = 1;
  bool showProgress = false;  // true only when stderr is a terminal
  // --exact: the exact engine for every value.  Otherwise batches (--input)
  // and lists of at least tasks::kTableFrom values use the verified tables.
  bool exact = false;
  bool tables = false;  // set here, from `exact` and the request's size
};

// Values given as arguments: one result per line, or with --format csv|tsv
// a header and a row each (the task when --task is given, k for a task with
// K, the value, the result and the error).  A value that fails leaves its
// line (or result cell) empty and its sentence goes to `err`.  Returns the exit status;
// throws a Usage error when K is missing or invalid.
int ConvertValues(const ConvertSettings& settings,
                  const std::vector<std::string>& values, std::ostream& out,
                  std::ostream& err);

// Input read from `in`, named `sourceName` in messages.  A first line that
// names the columns (task, k, pc, dprime, error_rate; any case) makes it a table, written back
// row by row with the result and error columns added; otherwise it is a list,
// answered like ConvertValues.  Empty lines are echoed as they are.  Returns
// the exit status; throws a Usage error for a table without the needed columns
// or an input that cannot be read.  Stops early when `out` fails; the caller
// reports that.
int ConvertBatch(const ConvertSettings& settings, const std::string& sourceName,
                 std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace MafcCli
