#include "cli/DesignCommands.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/ProgressBar.h"
#include "cli/RecordCells.h"
#include "cli/RowOptions.h"
#include "cli/RowTally.h"
#include "cli/RowWriter.h"
#include "cli/StatsOutput.h"
#include "cli/ExitStatus.h"
#include "records/SameDifferentRecord.h"
#include "records/TwoAcRecord.h"
#include "records/YesNoRecord.h"
#include "stats/Checks.h"
#include "table/Cells.h"
#include "table/InputText.h"
#include "table/Table.h"

namespace MafcCli {
namespace {

namespace stats = mafc::stats;
namespace records = mafc::records;

// A design's counts and what is computed from them: the input columns are
// the description's first fields (its inputs), the rest its results.
struct CountsDesign {
  std::vector<std::string> inputs;
  std::vector<std::string> added;
  std::function<Row(const std::vector<std::int64_t>&, int digits)> compute;
};

template <class R>
CountsDesign DesignOf(const records::Description<R>& d, Shown shown,
                      std::function<R(const std::vector<std::int64_t>&)> compute) {
  CountsDesign design;
  std::size_t inputs = 0;
  while (inputs < d.fields.size() && d.fields[inputs].role == records::Role::Input) {
    design.inputs.emplace_back(d.fields[inputs].name);
    ++inputs;
  }
  design.added = RecordColumns(d, shown, inputs);
  design.compute = [&d, shown, compute, inputs](const std::vector<std::int64_t>& counts,
                                                int digits) {
    return RecordCells(d, compute(counts), shown, inputs, digits);
  };
  return design;
}

struct RowResult {
  Row cells;
  std::string error;
};

RowResult ComputeRow(const CountsDesign& design, const std::vector<std::string>& texts,
                     int digits) {
  RowResult result;
  try {
    std::vector<std::int64_t> counts;
    for (std::size_t i = 0; i < texts.size(); ++i)
      counts.push_back(mafc::table::ReadCount(Trimmed(texts[i]), "the count " + design.inputs[i]));
    result.cells = design.compute(counts, digits);
  } catch (const mafc::Error& e) {
    result.error = e.Kind() == mafc::ErrorKind::NoConvergence
                       ? "The statistics for these counts cannot be computed: " + e.Message() + "."
                       : e.Message();
  }
  return result;
}

// Counts from the command line, as many designs as there are groups of
// them: a header and a row each.
int CountsFromArguments(const CountsDesign& design, const std::vector<std::string>& counts,
                        OutputFormat format, int digits, const Io& io) {
  const std::size_t n = design.inputs.size();
  if (counts.size() % n != 0) {
    std::string names;
    for (const std::string& name : design.inputs) names += (names.empty() ? "" : " ") + name;
    throw mafc::Error(mafc::ErrorKind::Usage, "Give the counts in groups of " + std::to_string(n) + " (" + names +
                     "); " + std::to_string(counts.size()) + " were given.");
  }
  const bool errorColumn = format != OutputFormat::Text;
  Row header(design.inputs.begin(), design.inputs.end());
  header.insert(header.end(), design.added.begin(), design.added.end());
  if (errorColumn) header.push_back(kErrorColumn);
  RowWriter writer(io.out, format, header);
  int status = kExitOk;
  for (std::size_t first = 0; first < counts.size(); first += n) {
    const std::vector<std::string> texts(counts.begin() + static_cast<std::ptrdiff_t>(first),
                                         counts.begin() + static_cast<std::ptrdiff_t>(first + n));
    RowResult result = ComputeRow(design, texts, digits);
    Row row;
    for (const std::string& t : texts) row.push_back(Echo(t));
    row.insert(row.end(), result.cells.begin(), result.cells.end());
    if (errorColumn) {
      row.resize(n + design.added.size());
      row.push_back(result.error);
    }
    writer.Write(std::move(row));
    if (!result.error.empty()) {
      status = kExitSomeFailed;
      io.err << "mafc: " << result.error << '\n';
    }
  }
  writer.Finish();
  return status;
}

// A table whose header names the design's count columns, written back with
// its own columns and the results added.
int CountsFromTable(const CountsDesign& design, const std::string& path,
                    std::optional<OutputFormat> format, int digits, const Io& io) {
  BatchInput input = OpenInput(path, io, "mafc: reading a table of counts from the terminal; "
                                         "end with Ctrl-D.\n");
  try {
    LineReader lines(*input.in);
    const Sniffed sniffed = Sniff(lines, design.inputs, input.name, "a table");
    if (!sniffed.table) {
      throw mafc::Error(mafc::ErrorKind::Usage, input.name + " is not a table: its first line names none of the columns " +
                       [&] {
                         std::string names;
                         for (const std::string& n : design.inputs)
                           names += (names.empty() ? "" : ", ") + n;
                         return names;
                       }() +
                       ".");
    }
    if (format == OutputFormat::Text) {
      throw mafc::Error(mafc::ErrorKind::Usage, "A table from --input is written back as CSV or TSV; "
                       "--format text is for counts given on the command line.");
    }
    TableColumns columns{.needed = design.inputs, .ifPresent = {}, .loose = {}, .added = {}};
    columns.added = design.added;
    columns.added.push_back(kErrorColumn);
    const TableLayout layout(lines, sniffed.delimiter, input.name, columns);
    const char d = format == OutputFormat::Csv   ? ','
                   : format == OutputFormat::Tsv ? '\t'
                                                 : sniffed.delimiter;
    WriteHeader(io.out, layout, columns, d);
    RowTally tally;
    Record record;
    while (ReadRecord(lines, sniffed.delimiter, record)) {
      const RowShape shape(layout, record);
      RowResult result{{}, shape.error};
      if (!shape.blank && shape.error.empty()) {
        std::vector<std::string> texts;
        for (const std::string& name : design.inputs) texts.push_back(shape.Cell(layout.Find(name)));
        result = ComputeRow(design, texts, digits);
      }
      WriteRow(io.out, layout, shape, result.cells, design.added.size(), result.error, d);
      if (!shape.blank) tally.Count(record.line, result.error);
    }
    return tally.Finish(io.err, input.name);
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + input.name + ": " + e.what() + ".");
  }
}

// One result of a power computation as a one-row table of all its fields.
template <class R>
int WriteOne(const records::Description<R>& d, const R& result, OutputFormat format, int digits,
             const Io& io) {
  Row header;
  for (const auto& f : d.fields) header.emplace_back(f.name);
  RowWriter writer(io.out, format, header);
  writer.Write(RecordCells(d, result, Shown{true, true}, 0, digits));
  writer.Finish();
  return kExitOk;
}

double RealOption(const std::string& text, const std::string& what) {
  return ReadOption(text, what, [](double) {});
}

// "20" or "20,30": the numbers of trials of the two kinds (the first for
// both when one is given).
std::pair<std::int64_t, std::int64_t> TrialsOption(const std::string& text, const char* what) {
  try {
    const auto comma = text.find(',');
    const std::int64_t first = mafc::table::ReadCount(Trimmed(text.substr(0, comma)), what);
    if (comma == std::string::npos) return {first, first};
    return {first, mafc::table::ReadCount(Trimmed(text.substr(comma + 1)), what)};
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.Message());
  }
}

// The options every design command has.
struct CommonArguments {
  std::vector<std::string> counts;
  std::string input;
  std::string level = "0.95";
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  // Power: the true parameters and the numbers of trials.
  std::string dprime, bias, trials, alpha = "0.05", targetPower;
};

void AddCommonOptions(CLI::App* command, CommonArguments& args, const char* countsHelp,
                      const char* biasFlag, const char* biasHelp, const char* trialsHelp) {
  command->add_option("counts", args.counts, countsHelp)->type_name("COUNT");
  command->add_option("-i,--input", args.input,
                      "Read a CSV/TSV table with the count columns from FILE ('-' for standard "
                      "input)")
      ->type_name("FILE");
  command->add_option("--level", args.level, "Confidence level of the intervals")
      ->type_name("LEVEL")
      ->default_str("0.95");
  command->add_option("--dprime", args.dprime, "Power: the true d'")->type_name("D");
  command->add_option(biasFlag, args.bias, biasHelp)->type_name("X");
  command->add_option("--trials", args.trials, trialsHelp)->type_name("N[,M]");
  command->add_option("--alpha", args.alpha, "Power: the significance level")
      ->type_name("ALPHA")
      ->default_str("0.05");
  AddRowFormatOptions(command, args.format, args.digits, FormatDefault::AsRead);
}

bool Given(const CLI::App& command, const char* flag) {
  const CLI::Option* option = command.get_option_no_throw(flag);
  return option != nullptr && option->count() > 0;
}

bool PowerAsked(const CLI::App& command, const char* biasFlag) {
  return Given(command, "--dprime") || Given(command, biasFlag) || Given(command, "--trials") ||
         Given(command, "--target-power");
}

// Counts or a table, whichever was given.
int RunCounts(const CLI::App& command, const CommonArguments& args, const CountsDesign& design,
              const Io& io) {
  const std::optional<OutputFormat> format =
      command.count("--format") > 0 ? std::optional<OutputFormat>(args.format) : std::nullopt;
  if (command.count("--input") > 0) {
    if (!args.counts.empty()) throw mafc::Error(mafc::ErrorKind::Usage, "Give counts or --input, not both.");
    return CountsFromTable(design, args.input, format, DelimitedDigits(command, args.digits), io);
  }
  if (args.counts.empty()) throw mafc::Error(mafc::ErrorKind::Usage, "Give the counts, or a table with --input.");
  return CountsFromArguments(design, args.counts, format.value_or(OutputFormat::Text), args.digits,
                             io);
}

void NeedOptions(const CLI::App& command, std::initializer_list<const char*> flags,
                 const char* what) {
  for (const char* flag : flags)
    if (command.count(flag) == 0)
      throw mafc::Error(mafc::ErrorKind::Usage, std::string(what) + " needs " + flag + ".");
}

double LevelOf(const CommonArguments& args) {
  return ReadOption(args.level, "confidence level", stats::CheckLevel);
}

// ------------------------------------------------------------------ yes-no

struct YesNoArguments {
  CommonArguments common;
  stats::Correction correction = stats::Correction::None;
  stats::TableTest test = stats::TableTest::Fisher;
  std::string dprime0 = "0";
};

int RunYesNo(const CLI::App& command, const YesNoArguments& args, const Io& io) {
  const CommonArguments& c = args.common;
  const double dprime0 = RealOption(args.dprime0, "d'0");
  if (PowerAsked(command, "--criterion")) {
    if (!c.counts.empty() || command.count("--input") > 0)
      throw mafc::Error(mafc::ErrorKind::Usage, "Give counts, or the true --dprime and --criterion for a power, not both.");
    NeedOptions(command, {"--dprime", "--criterion"}, "A power");
    const double d = RealOption(c.dprime, "d'"), crit = RealOption(c.bias, "criterion");
    const double alpha = ReadOption(c.alpha, "significance level alpha", stats::CheckAlpha);
    const OutputFormat format = c.format;
    try {
      if (command.count("--target-power") > 0) {
        if (command.count("--trials") > 0)
          throw mafc::Error(mafc::ErrorKind::Usage, "Give --trials for a power or --target-power for a number of trials, "
                           "not both.");
        const double target =
            ReadOption(c.targetPower, "target power", stats::CheckTargetPower);
        // A search that ends near a thousand trials takes seconds: the bar
        // counts the numbers of trials tried (it shows after a second).
        ProgressBar bar(io.err, stats::kMaxYesNoTrials, "numbers of trials", io.stderrIsTerminal);
        const stats::YesNoSampleSize found = stats::TrialsForYesNo(
            d, crit, target, alpha, args.test, dprime0, {},
            [&bar](std::int64_t done, std::int64_t) { bar.Update(static_cast<std::size_t>(done)); });
        bar.Finish();
        return WriteOne(records::kYesNoSampleSizeRecord, found, format, c.digits, io);
      }
      NeedOptions(command, {"--trials"}, "A power");
      const auto [signal, noise] = TrialsOption(c.trials, "the number of trials");
      return WriteOne(records::kYesNoPowerRecord,
                      stats::PowerForYesNo(d, crit, signal, noise, alpha, args.test, dprime0),
                      format, c.digits, io);
    } catch (const mafc::Error& e) {
      if (e.Kind() == mafc::ErrorKind::Usage) throw;
      io.err << "mafc: " << e.Message() << '\n';
      return kExitSomeFailed;
    }
  }
  stats::YesNoOptions options;
  options.level = LevelOf(c);
  options.correction = args.correction;
  options.test = args.test;
  options.dprime0 = dprime0;
  const Shown shown{.tested = true, .asymptotic = args.test == stats::TableTest::Likelihood};
  const CountsDesign design = DesignOf<stats::YesNoEstimate>(
      records::kYesNoRecord, shown,
      [options](const std::vector<std::int64_t>& n) {
        return stats::EstimateYesNo({n[0], n[1], n[2], n[3]}, options);
      });
  return RunCounts(command, c, design, io);
}

// -------------------------------------------------------- same-different

struct SameDifferentArguments {
  CommonArguments common;
  stats::TableTest test = stats::TableTest::Likelihood;
};

int RunSameDifferent(const CLI::App& command, const SameDifferentArguments& args, const Io& io) {
  const CommonArguments& c = args.common;
  if (PowerAsked(command, "--tau")) {
    if (!c.counts.empty() || command.count("--input") > 0)
      throw mafc::Error(mafc::ErrorKind::Usage, "Give counts, or the true --tau and --dprime for a power, not both.");
    NeedOptions(command, {"--tau", "--dprime", "--trials"}, "A power");
    const double tau = RealOption(c.bias, "tau"), d = RealOption(c.dprime, "d'");
    const double alpha = ReadOption(c.alpha, "significance level alpha", stats::CheckAlpha);
    const auto [same, different] = TrialsOption(c.trials, "the number of pairs");
    try {
      return WriteOne(records::kSameDifferentPowerRecord,
                      stats::PowerForSameDifferent(tau, d, same, different, alpha, args.test),
                      c.format, c.digits, io);
    } catch (const mafc::Error& e) {
      io.err << "mafc: " << e.Message() << '\n';
      return kExitSomeFailed;
    }
  }
  stats::SameDifferentOptions options;
  options.level = LevelOf(c);
  options.test = args.test;
  const Shown shown{.tested = true, .asymptotic = args.test == stats::TableTest::Likelihood};
  const CountsDesign design = DesignOf<stats::SameDifferentEstimate>(
      records::kSameDifferentRecord, shown,
      [options](const std::vector<std::int64_t>& n) {
        return stats::EstimateSameDifferent({n[0], n[1], n[2], n[3]}, options);
      });
  return RunCounts(command, c, design, io);
}

// -------------------------------------------------------------------- 2-AC

struct TwoAcArguments {
  CommonArguments common;
  stats::TwoAcStatistic statistic = stats::TwoAcStatistic::Likelihood;
  stats::Alternative alternative = stats::Alternative::TwoSided;
  std::string dprime0 = "0";
};

int RunTwoAc(const CLI::App& command, const TwoAcArguments& args, const Io& io) {
  const CommonArguments& c = args.common;
  stats::TwoAcOptions options;
  options.dprime0 = RealOption(args.dprime0, "d'0");
  options.statistic = args.statistic;
  options.alternative = args.alternative;
  if (PowerAsked(command, "--tau")) {
    if (!c.counts.empty() || command.count("--input") > 0)
      throw mafc::Error(mafc::ErrorKind::Usage, "Give counts, or the true --tau and --dprime for a power, not both.");
    NeedOptions(command, {"--tau", "--dprime", "--trials"}, "A power");
    const double tau = RealOption(c.bias, "tau"), d = RealOption(c.dprime, "d'");
    const double alpha = ReadOption(c.alpha, "significance level alpha", stats::CheckAlpha);
    const auto [trials, unused] = TrialsOption(c.trials, "the number of trials");
    (void)unused;
    try {
      return WriteOne(records::kTwoAcPowerRecord,
                      stats::PowerForTwoAc(tau, d, trials, alpha, options), c.format, c.digits,
                      io);
    } catch (const mafc::Error& e) {
      io.err << "mafc: " << e.Message() << '\n';
      return kExitSomeFailed;
    }
  }
  options.level = LevelOf(c);
  const CountsDesign design = DesignOf<stats::TwoAcEstimate>(
      records::kTwoAcRecord, Shown{true, true},
      [options](const std::vector<std::int64_t>& n) {
        return stats::EstimateTwoAc({n[0], n[1], n[2]}, options);
      });
  return RunCounts(command, c, design, io);
}

template <class R>
std::string Columns(const records::Description<R>& d) {
  return "Columns (an empty cell is an undefined value):\n" + ColumnHelp(d, 0);
}

}  // namespace

RegisteredCommand AddYesNoCommand(CLI::App& app) {
  auto args = std::make_shared<YesNoArguments>();
  CLI::App* command = app.add_subcommand(
      "yes-no", "A-not-A / yes-no from counts: d' and the criterion with standard errors, "
                "profile-likelihood intervals, Fisher's or the likelihood test, exact power");
  AddCommonOptions(command, args->common,
                   "Counts: hits signal_trials false_alarms noise_trials (several designs one "
                   "after another)",
                   "--criterion", "Power: the true criterion c",
                   "Power: the numbers of signal and noise trials (one number for both)");
  command->add_option("--target-power", args->common.targetPower,
                      "The number of trials of each kind for this power (with --dprime and "
                      "--criterion)")
      ->type_name("P");
  AddChoiceOption(*command, "--correction", args->correction,
                  "For finite point estimates at rates of 0 or 1: none, loglinear or half",
                  stats::CorrectionChoice());
  AddChoiceOption(*command, "--test", args->test, "The one-sided difference test",
                  stats::TableTestChoice());
  command->add_option("--dprime0", args->dprime0, "The likelihood test's null d'0")
      ->type_name("D0")
      ->default_str("0");
  command->footer(
      "The model: H = Phi(d'/2 - c), F = Phi(-d'/2 - c); c > 0 is an observer who\n"
      "holds back from answering \"A\".  A count of 0 or n gives an infinite\n"
      "estimate and an interval bounded on the side the counts bound; a\n"
      "correction moves only the point estimates and their standard errors.\n\n" +
      Columns(mafc::records::kYesNoRecord) +
      "\nPower (--dprime, --criterion, --trials): " +
      "the exact power of the test, summed over both\nbinomials; with --target-power "
      "the smallest equal numbers of trials reaching it.\n\n"
      "Examples:\n"
      "  mafc yes-no 30 50 10 50\n"
      "  mafc yes-no --test likelihood 20 20 0 20\n"
      "  mafc yes-no --input sessions.csv --format csv\n"
      "  mafc yes-no --dprime 1 --criterion 0 --trials 20\n"
      "  mafc yes-no --dprime 1 --criterion 0 --target-power 0.8");
  return {command, [command, args](const Io& io) { return RunYesNo(*command, *args, io); }};
}

RegisteredCommand AddSameDifferentCommand(CLI::App& app) {
  auto args = std::make_shared<SameDifferentArguments>();
  CLI::App* command = app.add_subcommand(
      "same-different", "Same-different from four counts: tau and d' by maximum likelihood "
                        "with profile-likelihood intervals, the difference test, exact power");
  AddCommonOptions(command, args->common,
                   "Counts: same_same different_same same_different different_different",
                   "--tau", "Power: the true tau",
                   "Power: the numbers of same and different pairs (one number for both)");
  AddChoiceOption(*command, "--test", args->test, "The one-sided difference test (d' = 0)",
                  stats::TableTestChoice());
  command->footer(
      "The differencing model: \"same\" when the two sensations differ by less than\n"
      "tau; P(same | same) = 2 Phi(tau/sqrt 2) - 1, P(same | different) =\n"
      "Phi((tau - d')/sqrt 2) - Phi((-tau - d')/sqrt 2).\n\n" +
      Columns(mafc::records::kSameDifferentRecord) +
      "\nExamples:\n"
      "  mafc same-different 8 5 4 9\n"
      "  mafc same-different --tau 1 --dprime 2 --trials 15");
  return {command,
          [command, args](const Io& io) { return RunSameDifferent(*command, *args, io); }};
}

RegisteredCommand AddTwoAcCommand(CLI::App& app) {
  auto args = std::make_shared<TwoAcArguments>();
  CLI::App* command = app.add_subcommand(
      "2ac", "2-AC (paired preference with \"no preference\") from three counts: tau and d' "
             "with profile-likelihood intervals, likelihood and Wald tests, exact power");
  AddCommonOptions(command, args->common, "Counts: prefer_a no_preference prefer_b", "--tau",
                   "Power: the true tau", "Power: the number of trials");
  AddChoiceOption(*command, "--statistic", args->statistic, "The test's statistic",
                  stats::TwoAcStatisticChoice());
  AddChoiceOption(*command, "--alternative", args->alternative,
                  "two-sided (preference), greater (difference) or less (similarity)",
                  stats::AlternativeChoice());
  command->add_option("--dprime0", args->dprime0, "The null d'0")
      ->type_name("D0")
      ->default_str("0");
  command->footer(
      "The model: P(prefer A) = Phi((-tau - d')/sqrt 2), P(prefer B) =\n"
      "1 - Phi((tau - d')/sqrt 2), no preference between; d' > 0 when B is\n"
      "preferred.\n\n" +
      Columns(mafc::records::kTwoAcRecord) +
      "\nExamples:\n"
      "  mafc 2ac 2 2 6\n"
      "  mafc 2ac --alternative less --dprime0 1 15 40 12\n"
      "  mafc 2ac --tau 0.5 --dprime 0.7 --trials 30");
  return {command, [command, args](const Io& io) { return RunTwoAc(*command, *args, io); }};
}

}  // namespace MafcCli
