// What `mafc pc`, `mafc dprime` and `mafc table` share: the options that
// choose the task and the model, the output options, and the checks that
// tie them together (the window's model is m-AFC only and has no error rate;
// the precise one shows 17 digits at most).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Conversion.h"
#include "cli/ParallelFor.h"
#include "cli/RowWriter.h"

namespace CLI {
class App;
}

namespace MafcCli {

// What the options of `pc`, `dprime` and `table` are parsed into.
struct ConversionArguments {
  std::string k;
  std::vector<std::string> values;
  std::string input;
  int digits = 5;
  unsigned jobs = DefaultJobs();
  std::string pcList;
  std::string dprimeList;
  bool csv = false;  // table's --csv, the same as --format csv
  OutputFormat format = OutputFormat::Text;
  Model model = Model::Precise;
  int task = 0;            // the index in mafc::tasks::AllTasks()
  bool errorRate = false;  // --error-rate of pc, --from-error-rate of dprime
  bool exact = false;      // --exact
};

// --task NAME, mapped to the task's index; only the tasks' names are taken.
// `what` ends the option's description.
void AddTaskOption(CLI::App& command, int& task, const std::string& what);
// --task NAME, repeatable and a comma-separated list, each name mapped so.
void AddTaskListOption(CLI::App& command, std::vector<int>& tasks, const std::string& what);

// "" for the name of a task, else the task library's sentence for it.
std::string TaskNameCheck(const std::string& name);

// --format (its help `formatHelp`), --model, --digits, --jobs and --exact.
void AddOutputOptions(CLI::App& command, ConversionArguments& args, const char* formatHelp);

// The task of --task; nullptr when it was not given (m-AFC, unless a table
// brings a task column).
const mafc::tasks::Task* GivenTask(const CLI::App& command, const ConversionArguments& args);

// The model asked for, after the checks of the options that only one model
// has: throws a Usage error.  `errorRateOption` names the error-rate flag.
Model CheckedModel(const CLI::App& command, const ConversionArguments& args,
                   const char* errorRateOption);

// The digits of --digits, or when it is not given those of the output:
// kShortestDigits for CSV and TSV (`delimited`) of the precise model, else 5.
int ConversionDigits(const CLI::App& command, Model model, bool delimited, int digits);

// `mafc pc` or `mafc dprime` once parsed: values from the command line, or a
// list or table from --input or standard input.
int RunConversion(Direction direction, const CLI::App& command,
                  const ConversionArguments& args, const Io& io);

}  // namespace MafcCli
