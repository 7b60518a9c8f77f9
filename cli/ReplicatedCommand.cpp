#include "cli/ReplicatedCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/CountsList.h"
#include "cli/ProgressBar.h"
#include "cli/RecordCells.h"
#include "cli/RowOptions.h"
#include "cli/StatsOutput.h"
#include "cli/TestOptions.h"
#include "cli/ExitStatus.h"
#include "records/ReplicatedRecord.h"
#include "stats/Replicated.h"
#include "stats/ReplicatedPower.h"
#include "table/InputText.h"
#include "table/Table.h"

#ifdef MAFC_HAVE_PLOT
#include "cli/FigureHelper.h"
#include "plot/FitFigures.h"
#endif

namespace MafcCli {
namespace {

namespace stats = mafc::stats;
using mafc::records::kAssessorRecord;
using mafc::records::kAssessorsRecord;
using mafc::records::kReplicatedPowerRecord;
using mafc::records::kReplicatedRecord;

struct ReplicatedArguments {
  std::string k;
  std::vector<std::string> counts;
  std::string input;
  std::string level = "0.95";
  stats::ReplicatedModel model = stats::ReplicatedModel::ChanceCorrected;
  bool noOverdispersion = false;
  bool assessors = false;
  OutputFormat format = OutputFormat::Text;
  bool formatGiven = false;
  int digits = 5;
  int tableDigits = 5;  // those of a table written back (DelimitedDigits)
  TestArguments test;
#ifdef MAFC_HAVE_PLOT
  FigureArguments figure;
#endif
};

// One assessor as read: where it was ("assessor 3" in a list on the
// command line, "line 5" in a file), its cells, and why they cannot be used.
struct AssessorText {
  std::string where, correct, trials, error;
};

// K is the fit's only echoed field; the assessors' rows echo their counts.
constexpr std::size_t kFitEchoed = 1;
constexpr std::size_t kAssessorEchoed = 2;

std::string ReplicatedFooter() {
  return std::string(
             "Each assessor is given as correct/trials (3/4), on the command line or\n"
             "one per line on standard input, or as a row of a CSV or TSV table\n"
             "(--input FILE, '-' for standard input) whose header names the columns\n"
             "correct and trials.  Assessors may have different numbers of trials.\n"
             "\n"
             "--model chance-corrected (default): Pc = p_g + (1 - p_g) pi with pi ~\n"
             "Beta(mu, gamma), so mu is the mean Pd and nobody falls below guessing;\n"
             "--model beta-binomial: Pc ~ Beta(mu, gamma), mu the mean Pc.  gamma =\n"
             "1/(a + b + 1) as in sensR: 0 is the binomial (assessors alike), 1 assessors\n"
             "who always or never discriminate.  --no-overdispersion holds gamma at 0,\n"
             "the binomial on the pooled answers (mafc estimate's numbers with --ci lr).\n"
             "\n"
             "One row:\n") +
         ColumnHelp(kReplicatedRecord, kFitEchoed) +
         "\n"
         "With --assessors instead one row per assessor (a table's rows echoed):\n" +
         ColumnHelp(kAssessorRecord, kAssessorEchoed) +
         "\n"
         "Intervals are profile-likelihood intervals (gamma profiled out) at --level;\n"
         "the difference test against guessing is the exact pooled binomial test,\n"
         "which is exact under that null whatever the model; against d'0 or Pd0 above\n"
         "0, and for the similarity test, assessors may differ under the null and the\n"
         "test is the signed profile likelihood root.\n"
         "\n" +
         kTestHelp +
         "\n"
#ifdef MAFC_HAVE_PLOT
         "--plot draws each assessor's C/N with its exact (Clopper-Pearson) interval\n"
         "at --level, the fitted mean Pc as a line with its profile-likelihood\n"
         "interval as a band, and the task's guessing rate dashed.\n"
         "\n"
#endif
         "Examples:\n"
         "  mafc replicated --task triangle 4/4 1/4 2/4 3/4 0/4 1/4\n"
         "  mafc replicated --task triangle --model beta-binomial --input panel.csv\n"
         "  mafc replicated --task tetrad --test similarity --pd0 0.3 --input panel.csv\n"
         "  mafc replicated --task duo-trio --assessors --input panel.csv --format csv"
#ifdef MAFC_HAVE_PLOT
         "\n  mafc replicated --task triangle --input panel.csv --plot panel.png"
#endif
         ;
}

struct AssessorsRead {
  std::vector<AssessorText> assessors;
  // A table's header and rows, for --assessors to write back.
  std::unique_ptr<TableLayout> layout;
  std::vector<Record> rows;
};

std::vector<AssessorText> FromList(const std::vector<ListedCounts>& counts) {
  std::vector<AssessorText> assessors;
  for (const ListedCounts& c : counts) {
    const std::string where = c.line > 0 ? "line " + std::to_string(c.line)
                                         : "assessor " + std::to_string(assessors.size() + 1);
    assessors.push_back({where, c.correct, c.trials, c.error});
  }
  return assessors;
}

const TableColumns& AssessorColumns() {
  static const TableColumns columns = [] {
    TableColumns c{.needed = {"correct", "trials"}, .ifPresent = {}, .loose = {}, .added = {}};
    c.added = RecordColumns(kAssessorRecord, {}, kAssessorEchoed);
    c.added.push_back(kErrorColumn);
    return c;
  }();
  return columns;
}

void ReadTable(LineReader& lines, char delimiter, const std::string& source, AssessorsRead& read) {
  read.layout = std::make_unique<TableLayout>(lines, delimiter, source, AssessorColumns());
  const TableLayout& layout = *read.layout;
  Record row;
  while (ReadRecord(lines, delimiter, row)) {
    read.rows.push_back(row);
    const RowShape shape(layout, row);
    if (shape.blank) continue;
    AssessorText a{"line " + std::to_string(row.line), {}, {}, shape.error};
    if (a.error.empty()) {
      a.correct = shape.Cell(layout.Find("correct"));
      a.trials = shape.Cell(layout.Find("trials"));
    }
    read.assessors.push_back(std::move(a));
  }
}

AssessorsRead ReadAssessors(const CLI::App& command, const ReplicatedArguments& args, const Io& io) {
  AssessorsRead read;
  const bool hasInput = command.count("--input") > 0;
  if (!args.counts.empty()) {
    if (hasInput) throw mafc::Error(mafc::ErrorKind::Usage, "Give counts or --input, not both.");
    read.assessors = FromList(CountsFromArguments(args.counts));
    return read;
  }
  BatchInput input = OpenInput(hasInput ? args.input : "-", io,
                               "mafc: reading assessors from the terminal, one correct/trials per "
                               "line; end with Ctrl-D.\n");
  try {
    LineReader lines(*input.in);
    const Sniffed sniffed = Sniff(lines, {"correct", "trials"}, input.name, "one correct/trials");
    if (sniffed.table) {
      ReadTable(lines, sniffed.delimiter, input.name, read);
    } else {
      read.assessors = FromList(CountsFromLines(lines));
    }
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + input.name + ": " + e.what() + ".");
  }
  return read;
}

// An assessor's counts, or its sentence in `error`.
std::optional<stats::AssessorCounts> CountsOf(AssessorText& a) {
  if (!a.error.empty()) return std::nullopt;
  try {
    const stats::AssessorCounts counts{ReadCount(a.correct, "the number of correct answers"),
                                       ReadCount(a.trials, "the number of trials")};
    stats::CheckCounts(counts.correct, counts.trials);
    return counts;
  } catch (const mafc::Error& e) {
    a.error = e.what();
  }
  return std::nullopt;
}

int WriteAssessors(AssessorsRead& read, std::vector<std::optional<stats::AssessorCounts>>& counts,
                   double level, const ReplicatedArguments& args, const Io& io) {
  // A table written back gets DelimitedDigits.
  const int digits = read.layout ? args.tableDigits : args.digits;
  const auto cells = [&](std::size_t i) {
    if (!counts[i]) return Row{};
    return RecordCells(kAssessorRecord, stats::ProportionOfAssessor(*counts[i], level), {},
                       kAssessorEchoed, digits);
  };
  int status = kExitOk;
  const auto report = [&](const AssessorText& a) {
    if (a.error.empty()) return;
    status = kExitSomeFailed;
    io.err << "mafc: " << a.where << ": " << a.error << '\n';
  };
  if (!read.layout) {
    const bool errorColumn = args.format != OutputFormat::Text;
    Row header{"assessor", "correct", "trials"};
    std::size_t number = 0;
    const Row added = RecordColumns(kAssessorRecord, {}, kAssessorEchoed);
    header.insert(header.end(), added.begin(), added.end());
    if (errorColumn) header.push_back(kErrorColumn);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < read.assessors.size(); ++i) {
      const AssessorText& a = read.assessors[i];
      Row row{std::to_string(++number), a.correct, a.trials};
      const Row c = cells(i);
      row.insert(row.end(), c.begin(), c.end());
      row.resize(3 + added.size());
      if (errorColumn) row.push_back(a.error);
      report(a);
      rows.push_back(std::move(row));
    }
    WriteRows(io.out, args.format, header, rows);
    return status;
  }
  if (args.formatGiven && args.format == OutputFormat::Text) {
    throw mafc::Error(mafc::ErrorKind::Usage, "A table from --input is written back as CSV or TSV; "
                     "--format text is for counts given as correct/trials.");
  }
  const char d = !args.formatGiven              ? read.layout->Delimiter()
                 : args.format == OutputFormat::Tsv ? '\t'
                                                    : ',';
  WriteHeader(io.out, *read.layout, AssessorColumns(), d);
  std::size_t next = 0;
  for (const Record& row : read.rows) {
    const RowShape shape(*read.layout, row);
    if (shape.blank) {
      WriteRow(io.out, *read.layout, shape, {}, 0, {}, d);
      continue;
    }
    const AssessorText& a = read.assessors[next];
    WriteRow(io.out, *read.layout, shape, cells(next), AssessorColumns().added.size() - 1, a.error, d);
    report(a);
    ++next;
  }
  return status;
}

int RunReplicated(const CLI::App& command, const ReplicatedArguments& args, const Io& io) {
  const TaskTest t = ReadTestOptions(command, args.test);
  const std::optional<std::int64_t> k = ReadTaskK(*t.task, GivenK(command, args.k));
  const double level = ReadOption(args.level, "confidence level", stats::CheckLevel);
#ifdef MAFC_HAVE_PLOT
  CheckFigureArguments(args.figure);
  if (args.assessors && !args.figure.path.empty()) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--plot draws the fit, with each assessor's proportion in it; leave out "
                     "--assessors.");
  }
#endif
  AssessorsRead read = ReadAssessors(command, args, io);
  if (read.assessors.empty()) {
    throw mafc::Error(mafc::ErrorKind::Usage, "No assessors were given; the replicated analysis needs the counts of at "
                     "least one assessor.");
  }
  std::vector<std::optional<stats::AssessorCounts>> counts;
  for (AssessorText& a : read.assessors) counts.push_back(CountsOf(a));
  if (args.assessors) return WriteAssessors(read, counts, level, args, io);

  std::vector<stats::AssessorCounts> panel;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i]) {
      panel.push_back(*counts[i]);
    } else {
      io.err << "mafc: " << read.assessors[i].where << ": " << read.assessors[i].error << '\n';
    }
  }
  if (panel.size() < counts.size()) {
    io.err << "mafc: Not computed: every assessor's counts are needed.\n";
    return kExitSomeFailed;
  }
  stats::ReplicatedOptions options;
  options.model = args.model;
  options.level = level;
  options.test = t.test;
  options.noOverdispersion = args.noOverdispersion;
  stats::ReplicatedEstimate e{};
  try {
    e = stats::EstimateReplicated(*t.task, k, panel, options);
  } catch (const mafc::Error& error) {
    io.err << "mafc: " << error.what() << '\n';
    return kExitSomeFailed;
  }
  const mafc::records::Shown shown{.tested = t.asked, .asymptotic = false};
  Row header, row;
  if (t.taskGiven) {
    header.emplace_back("task");
    row.emplace_back(t.task->Name());
  }
  if (k) {
    header.emplace_back("k");
    row.push_back(std::to_string(*k));
  }
  const Row columns = RecordColumns(kReplicatedRecord, shown, kFitEchoed);
  const Row cells = RecordCells(kReplicatedRecord, e, shown, kFitEchoed, args.digits);
  header.insert(header.end(), columns.begin(), columns.end());
  row.insert(row.end(), cells.begin(), cells.end());
  if (args.format == OutputFormat::Text) {
    // One result: a field per line reads better than a row 30 columns wide.
    std::vector<Row> lines;
    for (std::size_t i = 0; i < header.size(); ++i) lines.push_back({header[i], row[i]});
    WriteRows(io.out, args.format, {"field", "value"}, lines);
  } else {
    WriteRows(io.out, args.format, header, {row});
  }
#ifdef MAFC_HAVE_PLOT
  if (!args.figure.path.empty()) {
    mafc::plot::FitFigure figure = mafc::plot::ReplicatedFigure(
        e, panel, {}, t.task->GuessingRate(k), level,
        std::string(stats::ReplicatedModelChoice().NameOf(args.model)) +
            (args.noOverdispersion ? ", \u03b3 = 0" : ""));
    ApplyFigureArguments(args.figure, figure.spec);
    return DrawFigure(figure.spec, args.figure.path, io);
  }
#endif
  return kExitOk;
}

struct PowerArguments {
  std::string k;
  std::string dprime, pd, gamma, assessors, replications, power;
  std::string alpha = "0.05";
  std::string draws = "10000";
  std::string seed = "1";
  stats::ReplicatedModel model = stats::ReplicatedModel::ChanceCorrected;
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  TestArguments test;
};

std::int64_t CountOption(const std::string& text, const char* what) {
  try {
    return ReadCount(text, what);
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.what());
  }
}

std::string PowerFooter() {
  return std::string(
             "A design of --assessors J, each tested --replications n times, under the\n"
             "model (--model, as in mafc replicated) with the true mean given as --dprime\n"
             "or --pd and the over-dispersion --gamma.  The difference test against\n"
             "guessing (the default) rejects when the pooled count reaches the critical\n"
             "count of Binomial(J n, p_g) at --alpha; its power is exact, from the pooled\n"
             "count's distribution (every assessor's beta-binomial count, convolved).\n"
             "The other tests (--dprime0, --pd0, --test similarity) use the profile\n"
             "likelihood root, whose power is simulated: --draws panels seeded with\n"
             "--seed, with the Monte Carlo error.  The panels share their random numbers\n"
             "across numbers of assessors (a panel of J + 1 is the panel of J with one\n"
             "more), so powers of different designs are compared on the same panels.\n"
             "With --power P instead of --assessors, the smallest number of assessors\n"
             "whose power reaches P: exact against guessing; for the simulated tests\n"
             "the number whose simulated power reaches P while one fewer's does not,\n"
             "with both powers and the Monte Carlo error (each number tried costs\n"
             "--draws fits: seconds; the bar counts the panels).\n"
             "\n"
             "With --assessors:\n") +
         ColumnHelp(kReplicatedPowerRecord, 1) +
         "\n"
         "With --power:\n" +
         ColumnHelp(kAssessorsRecord, 1) +
         "\n"
         "Examples:\n"
         "  mafc replicated-power --task triangle --dprime 1 --gamma 0.2 --assessors 12 "
         "--replications 4\n"
         "  mafc replicated-power --task triangle --pd 0.3 --gamma 0.2 --replications 4 "
         "--power 0.9\n"
         "  mafc replicated-power --task tetrad --test similarity --pd0 0.4 --pd 0.1 --gamma 0.1 "
         "--assessors 30 --replications 6 --draws 2000\n"
         "  mafc replicated-power --task triangle --test similarity --pd0 0.3 --pd 0.1 --gamma 0.1 "
         "--replications 4 --power 0.8";
}

int RunReplicatedPower(const CLI::App& command, const PowerArguments& args, const Io& io) {
  const TaskTest t = ReadTestOptions(command, args.test);
  const std::optional<std::int64_t> k = ReadTaskK(*t.task, GivenK(command, args.k));
  const bool byDPrime = command.count("--dprime") > 0, byPd = command.count("--pd") > 0;
  if (byDPrime == byPd) throw mafc::Error(mafc::ErrorKind::Usage, "Give the true mean as --dprime or as --pd.");
  stats::NullValue truth{byDPrime ? stats::NullValue::Scale::DPrime : stats::NullValue::Scale::Pd,
                         0.0};
  truth.value = byDPrime ? ReadOption(args.dprime, "d' value", stats::CheckDPrime)
                         : ReadOption(args.pd, "Pd", [](double) {});
  const double gamma = ReadOption(args.gamma, "over-dispersion gamma", [](double) {});
  stats::ReplicatedPowerOptions options;
  options.model = args.model;
  options.alpha = ReadOption(args.alpha, "significance level alpha", stats::CheckAlpha);
  options.test = t.test;
  options.draws = CountOption(args.draws, "the number of simulated panels");
  options.seed = CountOption(args.seed, "the seed");
  const std::int64_t replications = CountOption(args.replications, "the number of replications");
  const bool byAssessors = command.count("--assessors") > 0, byPower = command.count("--power") > 0;
  if (byAssessors == byPower) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Give either --assessors (the power of that many) or --power (the assessors "
                     "for a target power).");
  }
  Row header, row;
  if (t.taskGiven) {
    header.emplace_back("task");
    row.emplace_back(t.task->Name());
  }
  if (k) {
    header.emplace_back("k");
    row.push_back(std::to_string(*k));
  }
  try {
    if (byAssessors) {
      const std::int64_t assessors = CountOption(args.assessors, "the number of assessors");
      ProgressBar bar(io.err, static_cast<std::size_t>(options.draws), "panels", io.stderrIsTerminal);
      const auto r = stats::ReplicatedPower(
          *t.task, k, truth, gamma, assessors, replications, options, {},
          [&bar](std::int64_t done, std::int64_t) { bar.Update(static_cast<std::size_t>(done)); });
      bar.Finish();
      const Row columns = RecordColumns(kReplicatedPowerRecord, {}, 1);
      const Row cells = RecordCells(kReplicatedPowerRecord, r, {}, 1, args.digits);
      header.insert(header.end(), columns.begin(), columns.end());
      row.insert(row.end(), cells.begin(), cells.end());
    } else {
      const double target = ReadOption(args.power, "target power", stats::CheckTargetPower);
      ProgressBar bar(io.err, 0, "panels simulated", io.stderrIsTerminal);
      const auto r = stats::AssessorsForPower(
          *t.task, k, truth, gamma, replications, target, options, {},
          [&bar](std::int64_t done, std::int64_t) { bar.Update(static_cast<std::size_t>(done), -1.0); });
      bar.Finish();
      const Row columns = RecordColumns(kAssessorsRecord, {}, 1);
      const Row cells = RecordCells(kAssessorsRecord, r, {}, 1, args.digits);
      header.insert(header.end(), columns.begin(), columns.end());
      row.insert(row.end(), cells.begin(), cells.end());
    }
  } catch (const mafc::Error& e) {
    io.err << "mafc: " << e.what() << '\n';
    return e.Kind() == mafc::ErrorKind::Usage ? kExitUsage : kExitSomeFailed;
  }
  WriteRows(io.out, args.format, header, {row});
  return kExitOk;
}

}  // namespace

RegisteredCommand AddReplicatedCommand(CLI::App& app) {
  auto args = std::make_shared<ReplicatedArguments>();
  CLI::App* command = app.add_subcommand(
      "replicated", "Replicated tests across assessors: the beta-binomial or chance-corrected "
                    "beta-binomial fit, its intervals on Pc, Pd and d', and the tests of "
                    "over-dispersion, against guessing or a given d'0 or Pd0");
  AddKOption(command, args->k);
  command->add_option("counts", args->counts,
                      "Counts correct/trials, one per assessor; none: read them from --input or "
                      "standard input")
      ->type_name("C/N");
  command->add_option("-i,--input", args->input,
                      "Read assessors as C/N lines or a CSV/TSV table from FILE ('-' for "
                      "standard input)")
      ->type_name("FILE");
  command->add_option("--level", args->level, "Confidence level of the intervals, in (0, 1)")
      ->type_name("L")
      ->capture_default_str();
  AddChoiceOption(*command, "--model", args->model, "The model of how assessors differ",
                  stats::ReplicatedModelChoice());
  command->add_flag("--no-overdispersion", args->noOverdispersion,
                    "Hold gamma at 0: the binomial on the pooled answers");
  command->add_flag("--assessors", args->assessors,
                    "Write each assessor's own proportion and exact interval instead of the fit");
  AddRowFormatOptions(command, args->format, args->digits, FormatDefault::AsRead);
  AddTestOptions(command, args->test, false);
#ifdef MAFC_HAVE_PLOT
  AddFigureOptions(*command, args->figure,
                   "each assessor's C/N with its exact interval, the fitted mean Pc with its "
                   "interval as a band, and the guessing rate");
#endif
  command->footer(ReplicatedFooter());
  return {command, [command, args](const Io& io) {
            args->formatGiven = command->count("--format") > 0;
            args->tableDigits = DelimitedDigits(*command, args->digits);
            return RunReplicated(*command, *args, io);
          }};
}

RegisteredCommand AddReplicatedPowerCommand(CLI::App& app) {
  auto args = std::make_shared<PowerArguments>();
  CLI::App* command = app.add_subcommand(
      "replicated-power", "Power of a replicated design (assessors x replications) under the "
                          "beta-binomial models, or the assessors for a target power");
  AddKOption(command, args->k);
  command->add_option("--dprime", args->dprime, "The true d' of the mean Pc")->type_name("D");
  command->add_option("--pd", args->pd, "The true mean Pd, in [0, 1]")->type_name("P");
  command->add_option("--gamma", args->gamma, "The true over-dispersion, in [0, 1]")
      ->required()
      ->type_name("G");
  command->add_option("--replications", args->replications, "Trials per assessor")
      ->required()
      ->type_name("N");
  command->add_option("--assessors", args->assessors, "Number of assessors")->type_name("J");
  command->add_option("--power", args->power, "Target power, in (0, 1)")->type_name("P");
  command->add_option("--alpha", args->alpha, "Significance level of the test, in (0, 1)")
      ->type_name("A")
      ->capture_default_str();
  command->add_option("--draws", args->draws, "Simulated panels for the tests whose power is simulated")
      ->type_name("N")
      ->capture_default_str();
  command->add_option("--seed", args->seed, "Seed of the simulation")
      ->type_name("S")
      ->capture_default_str();
  AddChoiceOption(*command, "--model", args->model, "The model of how assessors differ",
                  stats::ReplicatedModelChoice());
  AddRowFormatOptions(command, args->format, args->digits);
  AddTestOptions(command, args->test, false);
  command->footer(PowerFooter());
  return {command,
          [command, args](const Io& io) { return RunReplicatedPower(*command, *args, io); }};
}

}  // namespace MafcCli
