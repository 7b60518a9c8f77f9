#include "cli/FitCommand.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchInput.h"
#include "cli/Choice.h"
#include "cli/Conversion.h"
#include "cli/ProgressBar.h"
#include "cli/RecordCells.h"
#include "records/PsychometricRecord.h"
#include "cli/RowOptions.h"
#include "cli/StatsOutput.h"
#include "cli/ExitStatus.h"
#include "convert/Conversion.h"
#include "stats/Checks.h"
#include "stats/Psychometric.h"
#include "stats/PsychometricRequest.h"
#include "stats/PsychometricThreshold.h"
#include "table/Cells.h"
#include "table/InputText.h"
#include "input/Missing.h"
#include "input/TaskK.h"
#include "table/Table.h"
#ifdef MAFC_HAVE_PLOT
#include "cli/FigureHelper.h"
#include "plot/FitFigures.h"
#endif

namespace MafcCli {
namespace {

namespace stats = mafc::stats;
using mafc::table::LineReader;
using mafc::table::ReadError;
using mafc::table::Record;
using mafc::table::RowShape;
using mafc::table::TableColumns;
using mafc::table::TableLayout;

// What --table writes: every table (as text), or one of them.
enum class FitTable { All, Parameters, Thresholds, Summary, Tests, Fitted };
const mafc::Choice<FitTable>& FitTableChoice() {
  static const mafc::Choice<FitTable> choice(
      "table", {{"all", FitTable::All, "every table below, one after the other (text only)"},
                {"parameters", FitTable::Parameters, "alpha, beta and lapse per unit"},
                {"thresholds", FitTable::Thresholds, "the thresholds per criterion and unit"},
                {"summary", FitTable::Summary, "likelihood, deviance, bootstrap"},
                {"tests", FitTable::Tests, "the likelihood-ratio tests asked for"},
                {"fitted", FitTable::Fitted, "the input rows with their fitted values"}});
  return choice;
}

// The fit's request (its names, lists, flags and counts bound directly) and
// the numbers read from their texts.
struct FitArguments {
  std::string input = "-";
  std::string task = "mafc";
  std::string k;
  stats::PsychometricRequest request;
  std::string lapse = "0";
  std::string lapseMax = "0.06";
  std::string level = "0.95";
  std::vector<std::string> thresholdDPrime;
  std::vector<std::string> thresholdPc;
  std::string thresholdK = "2";
  FitTable table = FitTable::All;
  OutputFormat format = OutputFormat::Text;
  int digits = 6;
#ifdef MAFC_HAVE_PLOT
  FigureArguments figure;
#endif
};

// Each table: the names the command writes itself, then a description's fields.
const Row kParameterLead{"parameter", "unit"};
const Row kThresholdLead{"criterion", "unit"};
const Row kTestLead{"test", "null"};
const std::vector<std::string> kFittedLead{"unit"};

template <class R>
std::string FieldHelp(const mafc::records::Description<R>& d) {
  return ColumnHelp(mafc::records::Info(d).fields, 0);
}

std::string FitFooter() {
  return std::string() +
      "The model, for each row (stimulus x, correct C of trials N, a task and K):\n"
      "  Pc = (1 - lapse) Pc_task(d') + lapse p_g,   d' = (x/alpha)^beta\n"
      "(--form linear: d' = x/alpha = g x, beta held at 1), fitted by maximum\n"
      "likelihood over all rows at once: 2-AFC and 4-AFC (or any tasks) of one\n"
      "observer share alpha and beta.  A lapsing trial is a guess; the lapse rate\n"
      "is held at --lapse (default 0) or, with --estimate-lapse, estimated within\n"
      "[0, --lapse-max].  --scale log10 or ln: the stimulus column holds log10 x\n"
      "or ln x, and alpha and the thresholds are given on that scale.\n"
      "\n"
      "Input: a CSV or TSV table (--input FILE, '-' for standard input) whose\n"
      "header names stimulus, correct and trials, and task, k and group where the\n"
      "data have them (an empty task or k cell: --task and -k).  Units (--by):\n"
      "each group, each task and K, or each of both; --separate alpha,beta,lapse\n"
      "gives those parameters one value per unit, the others are shared.  A row\n"
      "whose stimulus, correct or trials is missing (empty, NA or NaN) is left\n"
      "out of the fit and written back by --table fitted with empty results.\n"
      "\n"
      "--table picks what is written (all, as text, by default; CSV and TSV hold one\n"
      "table each): parameters, thresholds, summary, tests or fitted.\n"
      "  parameters  parameter, unit (empty when shared), then\n" + FieldHelp(mafc::records::kFitParameterRecord) +
      "  thresholds  criterion, unit, then\n" + FieldHelp(mafc::records::kThresholdRecord) +
      "  summary     " + std::string(mafc::records::kPsychometricFitRecord.meaning) + "\n" +
      FieldHelp(mafc::records::kPsychometricFitRecord) +
      "  tests       test, null (its distribution), then\n" + FieldHelp(mafc::records::kLikelihoodRatioRecord) +
      "            lr_lapse (--test-lapse): lapse = 0 against estimated;\n"
      "            lr_separate_P (--test-separate P,...): shared against separate\n"
      "  fitted      the input rows, every column as read, then unit and\n" +
      FieldHelp(mafc::records::kFittedRowRecord) + "\n"
#ifdef MAFC_HAVE_PLOT
      "--plot draws Pc against the stimulus (a logarithmic axis for x, a linear one\n"
      "for log10 x or ln x): each row's C/N with its exact (Clopper-Pearson)\n"
      "interval at --level, the fitted curve of each unit, task and K, each task's\n"
      "guessing rate dashed, the upper asymptote a lapse leaves dotted, and the\n"
      "thresholds as triangles along the foot with their profile intervals.\n"
      "\n"
#endif
      "Examples:\n"
      "  mafc fit --input observer.csv --estimate-lapse --threshold-pc 0.75\n"
      "  mafc fit --input lab.csv --separate alpha,beta --estimate-lapse --test-lapse\n"
      "  mafc fit --input lab.csv --by task --test-separate alpha,beta --table tests --format csv"
#ifdef MAFC_HAVE_PLOT
      "\n  mafc fit --input observer.csv --estimate-lapse --threshold-pc 0.75 --plot fit.png"
#endif
      ;
}

struct FitInput {
  std::vector<stats::StimulusCounts> rows;
  std::vector<std::string> groups;
  std::vector<Record> records;  // every data row as read, for --table fitted
  std::vector<int> rowOf;       // its index in `rows`, -1 for a row with a missing value
  std::optional<TableLayout> layout;
};

FitInput ReadFitInput(const FitArguments& args, const std::optional<std::string>& kText,
                      const Io& io) {
  BatchInput input = OpenInput(args.input, io,
                               "mafc: reading a table from the terminal (header stimulus,correct,"
                               "trials,...); end with Ctrl-D.\n");
  const mafc::tasks::Task& defaultTask = ReadTask(args.task);
  FitInput in;
  try {
    LineReader lines(*input.in);
    const mafc::table::Sniffed sniffed =
        mafc::table::Sniff(lines, {"stimulus", "correct", "trials"}, input.name, "a table");
    if (!sniffed.table)
      throw mafc::Error(mafc::ErrorKind::Usage, input.name + " is not a table: its header must name the columns stimulus, "
                                    "correct and trials.");
    TableColumns columns{.needed = {"stimulus", "correct", "trials"},
                         .ifPresent = {"task", "k", "group"}, .loose = {}, .added = {}};
    columns.added = kFittedLead;
    for (const auto& f : mafc::records::kFittedRowRecord.fields) columns.added.emplace_back(f.name);
    columns.added.push_back(mafc::table::kErrorColumn);
    in.layout.emplace(lines, sniffed.delimiter, input.name, columns);
    const TableLayout& layout = *in.layout;
    const auto x = layout.Find("stimulus"), c = layout.Find("correct"), n = layout.Find("trials");
    const auto task = layout.Find("task"), k = layout.Find("k"), group = layout.Find("group");
    std::map<std::string, std::size_t> groupIndex;
    Record row;
    while (mafc::table::ReadRecord(lines, sniffed.delimiter, row)) {
      const RowShape shape(layout, row);
      if (shape.blank) continue;
      const std::string where = input.name + ", line " + std::to_string(row.line) + ": ";
      if (!shape.error.empty()) throw mafc::Error(mafc::ErrorKind::Usage, where + shape.error);
      // A row missing its stimulus or counts holds no observation: it is
      // left out of the fit and written back with empty results.
      if (mafc::input::IsMissing(shape.Cell(x)) || mafc::input::IsMissing(shape.Cell(c)) ||
          mafc::input::IsMissing(shape.Cell(n))) {
        in.records.push_back(row);
        in.rowOf.push_back(-1);
        continue;
      }
      try {
        const std::string taskText = task ? Trimmed(shape.Cell(task)) : "";
        const mafc::tasks::Task& t = taskText.empty() ? defaultTask : ReadTask(taskText);
        std::string kCell = k ? Trimmed(shape.Cell(k)) : "";
        if (kCell.empty() && t.TakesK()) {
          if (!kText)
            throw mafc::Error(mafc::ErrorKind::Usage, where + "K is missing: the task " + std::string(t.Name()) +
                             " needs it, in the k column or with -k.");
          kCell = *kText;
        }
        const mafc::tasks::KOption kk = mafc::convert::ReadTaskK(t, kCell);
        const double stimulus = ReadDouble(shape.Cell(x), "the stimulus");
        const std::int64_t correct = ReadCount(shape.Cell(c), "the number of correct answers");
        const std::int64_t trials = ReadCount(shape.Cell(n), "the number of trials");
        const std::string name = group ? Trimmed(shape.Cell(group)) : "all";
        auto [it, added] = groupIndex.emplace(name, in.groups.size());
        if (added) in.groups.push_back(name);
        in.rows.push_back({stimulus, correct, trials, &t, kk, it->second});
        in.records.push_back(row);
        in.rowOf.push_back(static_cast<int>(in.rows.size()) - 1);
      } catch (const mafc::Error& e) {
        if (e.Kind() == mafc::ErrorKind::Usage) throw;
        throw e.WithKind(mafc::ErrorKind::Usage).Prefixed(where);
      }
    }
  } catch (const ReadError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + input.name + ": " + e.what() + ".");
  }
  if (in.rows.empty()) throw mafc::Error(mafc::ErrorKind::Usage, input.name + " has no rows to fit.");
  const std::size_t missing = in.records.size() - in.rows.size();
  if (missing > 0)
    io.err << "mafc: note: " << missing << (missing == 1 ? " row has" : " rows have")
           << " a missing stimulus, correct or trials (empty, NA or NaN) and "
           << (missing == 1 ? "is" : "are") << " left out of the fit.\n";
  return in;
}

stats::PsychometricPlan ReadFitPlan(const FitArguments& args) {
  stats::PsychometricRequest r = args.request;
  const auto any = [](double) {};
  r.lapse = ReadOption(args.lapse, "the lapse rate", any);
  r.lapseMax = ReadOption(args.lapseMax, "the largest lapse rate", any);
  r.level = ReadOption(args.level, "the level", any);
  for (const std::string& d : args.thresholdDPrime)
    r.thresholdDPrime.push_back(ReadOption(d, "the criterion d'", any));
  for (const std::string& p : args.thresholdPc)
    r.thresholdPc.push_back(ReadOption(p, "the criterion Pc", any));
  try {
    r.thresholdK = mafc::input::ReadK(args.thresholdK);
    return stats::PlanPsychometric(r);
  } catch (const mafc::Error& e) {
    throw e.WithKind(mafc::ErrorKind::Usage);
  }
}

stats::PsychometricFit Fit(const FitInput& in, const stats::PsychometricOptions& o) {
  try {
    return stats::FitPsychometric(in.rows, in.groups, o);
  } catch (const mafc::Error& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, e.Message());
  }
}

int RunFit(const CLI::App& command, const FitArguments& args, const Io& io) {
  const std::optional<std::string> kText = GivenK(command, args.k);
  const stats::PsychometricPlan plan = ReadFitPlan(args);
  stats::PsychometricOptions options = plan.options;
#ifdef MAFC_HAVE_PLOT
  CheckFigureArguments(args.figure);
#endif
  const FitInput in = ReadFitInput(args, kText, io);
  ProgressBar bar(io.err, static_cast<std::size_t>(options.bootstrapDraws), "draws",
                  io.stderrIsTerminal);
  options.progress = [&bar](int done, int) {
    bar.Update(static_cast<std::size_t>(done));
    return true;
  };
  const stats::PsychometricFit fit = Fit(in, options);
  bar.Finish();
  for (const std::string& note : fit.notes) io.err << "mafc: note: " << note << '\n';
  int status = kExitOk;
#ifdef MAFC_HAVE_PLOT
  if (!args.figure.path.empty()) {
    mafc::plot::FitFigure figure = mafc::plot::PsychometricFigure(fit, options, in.rows);
    ApplyFigureArguments(args.figure, figure.spec);
    for (const std::string& note : figure.notes) io.err << "mafc: note: " << note << '\n';
    status = DrawFigure(figure.spec, args.figure.path, io);
  }
#endif
  const FitTable table = args.table;
  if (table == FitTable::All && args.format != OutputFormat::Text)
    throw mafc::Error(mafc::ErrorKind::Usage, "CSV and TSV hold one table: choose it with --table parameters, thresholds, "
                     "summary, tests or fitted.");
  namespace rec = mafc::records;
  const rec::Shown all{true, true};

  if (table == FitTable::Fitted) {
    const TableLayout& layout = *in.layout;
    TableColumns columns{.needed = {}, .ifPresent = {}, .loose = {}, .added = kFittedLead};
    for (const auto& f : rec::kFittedRowRecord.fields) columns.added.emplace_back(f.name);
    columns.added.push_back(mafc::table::kErrorColumn);
    const char d = args.format == OutputFormat::Tsv   ? '\t'
                   : args.format == OutputFormat::Csv ? ','
                                                      : layout.Delimiter();
    mafc::table::WriteHeader(io.out, layout, columns, d);
    const std::vector<stats::FittedRow> fitted = stats::FittedRows(fit, options, in.rows);
    for (std::size_t i = 0; i < in.records.size(); ++i) {
      Row cells;
      if (in.rowOf[i] >= 0) {
        const std::size_t r = static_cast<std::size_t>(in.rowOf[i]);
        cells.push_back(fit.units[fit.rowUnit[r]]);
        const Row values = RecordCells(rec::kFittedRowRecord, fitted[r], all, 0, args.digits);
        cells.insert(cells.end(), values.begin(), values.end());
      }
      mafc::table::WriteRow(io.out, layout, RowShape(layout, in.records[i]), cells,
                            columns.added.size() - 1, "", d);
    }
    return status;
  }

  const auto write = [&](const Row& lead, const auto& description, const std::vector<Row>& rows) {
    Row header = lead;
    const Row fields = RecordColumns(description, all, 0);
    header.insert(header.end(), fields.begin(), fields.end());
    WriteRows(io.out, args.format, header, rows);
  };
  const auto withLead = [&](Row lead, const Row& cells) {
    lead.insert(lead.end(), cells.begin(), cells.end());
    return lead;
  };
  bool first = true;
  const auto section = [&](FitTable t) {
    if (table != FitTable::All && table != t) return false;
    if (!first) io.out << '\n';
    first = false;
    return true;
  };
  if (section(FitTable::Parameters)) {
    std::vector<Row> rows;
    for (const stats::ParameterEstimate& p : fit.parameters)
      rows.push_back(withLead({stats::FitParameterName(p.parameter), p.unit},
                              RecordCells(rec::kFitParameterRecord, p, all, 0, args.digits)));
    write(kParameterLead, rec::kFitParameterRecord, rows);
  }
  if (section(FitTable::Thresholds)) {
    std::vector<Row> rows;
    for (const stats::ThresholdEstimate& t : fit.thresholds)
      rows.push_back(withLead({stats::psychometric::CriterionText(options.thresholds[t.criterion]), t.unit},
                              RecordCells(rec::kThresholdRecord, t, all, 0, args.digits)));
    write(kThresholdLead, rec::kThresholdRecord, rows);
  }
  if (section(FitTable::Summary))
    write({}, rec::kPsychometricFitRecord, {RecordCells(rec::kPsychometricFitRecord, fit, all, 0, args.digits)});
  if (table == FitTable::All || table == FitTable::Tests) {
    std::vector<Row> rows;
    try {
      for (const stats::NamedTest& t : stats::RequestedTests(in.rows, in.groups, options, plan.testLapse, plan.testSeparate))
        rows.push_back(withLead({t.name, t.test.null},
                                RecordCells(rec::kLikelihoodRatioRecord, t.test, all, 0, args.digits)));
    } catch (const mafc::Error& e) {
      throw mafc::Error(mafc::ErrorKind::Usage, e.Message());
    }
    if (table == FitTable::Tests || !rows.empty()) {
      section(FitTable::Tests);
      write(kTestLead, rec::kLikelihoodRatioRecord, rows);
    }
  }
  return status;
}

}  // namespace

RegisteredCommand AddFitCommand(CLI::App& app) {
  auto args = std::make_shared<FitArguments>();
  CLI::App* command = app.add_subcommand(
      "fit", "Psychometric functions on the d' scale: alpha, beta and the lapse rate fitted "
             "across tasks and K by maximum likelihood, thresholds, intervals and tests");
  command->add_option("-i,--input", args->input, "The table, from FILE ('-' for standard input)")
      ->type_name("FILE");
  command->add_option("--task", args->task, "The task of rows without a task cell")
      ->type_name("TASK")
      ->default_str("mafc");
  AddKOption(command, args->k);
  AddChoiceNameOption(*command, "--form", args->request.form, "d' = (x/alpha)^beta, or linear d' = x/alpha",
                      stats::DPrimeFormChoice())
      ->default_str(args->request.form);
  AddChoiceNameOption(*command, "--scale", args->request.scale, "The stimulus column holds x, log10 x or ln x",
                      stats::StimulusScaleChoice())
      ->default_str(args->request.scale);
  AddChoiceNameOption(*command, "--by", args->request.by, "What a unit of separate parameters is",
                      stats::UnitKeyChoice())
      ->default_str(args->request.by);
  command->add_option("--separate", args->request.separate, "Parameters with one value per unit")
      ->type_name("alpha,beta,lapse")
      ->delimiter(',');
  command->add_option("--lapse", args->lapse, "The lapse rate held (without --estimate-lapse)")
      ->type_name("L")
      ->default_str("0");
  command->add_flag("--estimate-lapse", args->request.estimateLapse,
                    "Estimate the lapse rate within [0, --lapse-max]");
  command->add_option("--lapse-max", args->lapseMax, "The largest lapse rate estimated")
      ->type_name("L")
      ->default_str("0.06");
  command->add_option("--level", args->level, "Level of the intervals")
      ->type_name("LEVEL")
      ->default_str("0.95");
  command->add_option("--threshold-dprime", args->thresholdDPrime,
                      "A threshold at this d' (repeatable)")
      ->type_name("D");
  command->add_option("--threshold-pc", args->thresholdPc,
                      "A threshold at this Pc of --threshold-task and --threshold-k (repeatable)")
      ->type_name("PC");
  command->add_option("--threshold-task", args->request.thresholdTask, "The task of --threshold-pc")
      ->type_name("TASK")
      ->default_str("mafc");
  command->add_option("--threshold-k", args->thresholdK, "K of --threshold-pc")
      ->type_name("K")
      ->default_str("2");
  command->add_flag("--threshold-with-lapse", args->request.thresholdWithLapse,
                    "--threshold-pc is the Pc of the observer who lapses");
  command->add_option("--bootstrap", args->request.bootstrap,
                      "Parametric bootstrap draws for the goodness of fit and the thresholds' "
                      "intervals (0: none)")
      ->type_name("B")
      ->default_str("1000");
  command->add_option("--seed", args->request.seed, "Seed of the bootstrap")->type_name("S")->default_str("1");
  command->add_flag("--test-lapse", args->request.testLapse, "Test lapse = 0 against the lapse estimated");
  command->add_option("--test-separate", args->request.testSeparate,
                      "Test shared against separate per unit for these parameters")
      ->type_name("alpha,beta,lapse")
      ->delimiter(',');
  AddChoiceOption(*command, "--table", args->table, "What is written", FitTableChoice());
  AddRowFormatOptions(command, args->format, args->digits);
  args->digits = 6;
#ifdef MAFC_HAVE_PLOT
  AddFigureOptions(*command, args->figure,
                   "Pc against the stimulus: each row's C/N with its exact interval, the fitted "
                   "curves, guessing rates and thresholds");
#endif
  command->footer(FitFooter());
  return {command, [command, args](const Io& io) { return RunFit(*command, *args, io); }};
}

}  // namespace MafcCli
