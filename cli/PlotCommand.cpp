#include "cli/PlotCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "input/Missing.h"
#include "cli/Choice.h"
#include "cli/BatchInput.h"
#include "cli/Conversion.h"
#include "cli/ConversionArguments.h"
#include "cli/StatsOutput.h"
#include "table/InputText.h"
#include "table/Table.h"
#include "cli/ExitStatus.h"
#include "cli/FigureHelper.h"
#include "plot/Figure.h"
#include "plot/Request.h"
#include "stats/Estimate.h"
#include "tasks/Task.h"

namespace MafcCli {

namespace {

// What the options of `mafc plot` are parsed into.
struct Options {
  std::string k;
  std::vector<int> tasks;  // indices in mafc::tasks::AllTasks()
  std::string dprime = "-1:5";
  std::string pc = "0:1";
  bool invert = false;
  bool noGrid = false;
  std::string output;
  std::string data;
  double level = 0.95;
  mafc::stats::IntervalMethod ci = mafc::stats::IntervalMethod::Exact;
  mafc::stats::Correction correction = mafc::stats::Correction::None;
  std::string title;
  double fontSize = 16;
  std::string size = "800x600";
};

constexpr const char* kPlotFooter =
    "Curves come from the precise engine.  The file's extension chooses the\n"
    "format: .svg, .pdf or .png.  --size is in pixels at 96 per inch (SVG and\n"
    "PDF take it as their physical size); a PNG has twice as many pixels each\n"
    "way, for sharp screens and print.\n"
    "\n"
    "--data reads a CSV or TSV file whose header row names the columns k,\n"
    "correct and trials (and optionally label), the input of 'mafc estimate';\n"
    "without a k column, every row takes the single K of -k.  --level, --ci and\n"
    "--correction work as in 'mafc estimate'.\n"
    "Each row's estimate is drawn on its K's curve, with its K's marker, and its\n"
    "confidence interval as a horizontal bar; a K without a curve gets one.\n"
    "Estimates at Pc 1 or 0 are drawn in lanes above the plot or along its\n"
    "bottom; estimates and bounds beyond the sides end in an arrow at the edge.\n"
    "A bad row is named on stderr and the others are drawn (exit status 1); a\n"
    "figure that cannot be written is exit status 3.\n"
    "\n"
    "--task draws other tasks (repeat it or give a list); a task that takes K\n"
    "has a curve for each K of -k, one without K a single curve.  A task whose\n"
    "Pc is the same at d' and -d' is drawn for d' >= 0.\n"
    "\n"
    "Examples:\n"
    "  mafc plot -k 2,4,8,32 --dprime -1:5 -o curves.svg\n"
    "  mafc plot --task duo-trio,triangle,tetrad --task mafc -k 2 --dprime 0:5 -o tasks.png\n"
    "  mafc plot -k 2,4 --invert --pc 0.2:1 -o dprime.pdf\n"
    "  mafc plot -k 2 --data counts.csv --ci lr -o estimates.png";

// A range's end: any finite number, by the grammar of every real option.
std::optional<double> ReadEnd(const std::string& text) {
  try {
    const double value = ReadDouble(text, "range end");
    if (std::isfinite(value)) return value;
  } catch (const ConversionError&) {
  }
  return std::nullopt;
}

// "start:stop", both finite numbers.
mafc::plot::Range ReadRange(const std::string& text, const std::string& option) {
  const auto colon = text.find(':');
  if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
    const auto lo = ReadEnd(text.substr(0, colon));
    const auto hi = ReadEnd(text.substr(colon + 1));
    if (lo && hi) {
      if (!(*lo < *hi)) {
        throw mafc::Error(mafc::ErrorKind::Usage, option + ": the range '" + Echo(text) +
                         "' is empty; its start must be below its stop.");
      }
      return {*lo, *hi};
    }
  }
  throw mafc::Error(mafc::ErrorKind::Usage, option + ": '" + Echo(text) + "' is not a range start:stop such as " +
                   (option == "--pc" ? "0.2:1." : "-1:5."));
}

// The K of -k, each once, in the order given.
std::vector<std::int64_t> ReadCurveKs(const std::string& list) {
  std::vector<std::int64_t> ks;
  try {
    for (const std::int32_t k : ReadKList(list)) {
      if (std::find(ks.begin(), ks.end(), k) == ks.end()) ks.push_back(k);
    }
  } catch (const mafc::Error& e) {
    // After "--k: " the sentence goes on in lower case.
    std::string message = e.Message();
    if (message.starts_with("The ")) message[0] = 't';
    throw mafc::Error(mafc::ErrorKind::Usage, "--k: " + message);
  }
  return ks;
}

// The rows of a counts table as estimates of `task`, read as they stream; a
// row that cannot be estimated is named on `err` and counted in `failed`.  A
// table without a k column takes the one K of -k (`ks`) for every row; a task
// without K takes a table without one, as 'mafc estimate' does.
std::vector<mafc::plot::Estimate> ReadEstimates(const std::string& source, std::istream& in,
                                                const mafc::tasks::Task& task,
                                                const mafc::stats::EstimateOptions& options,
                                                const std::vector<std::int64_t>& ks,
                                                std::ostream& err, int& failed) {
  LineReader lines(in);
  const std::optional<char> delimiter = SniffDelimiter(lines);
  if (!delimiter) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + " is empty; it needs a header row naming k, correct and trials.");
  }
  const TableColumns columns{
      .needed = {"correct", "trials"}, .ifPresent = {"k"}, .loose = {"label"}, .added = {}};
  const TableLayout layout(lines, *delimiter, source, columns);
  const auto kColumn = layout.Find("k");
  const auto correctColumn = layout.Find("correct");
  const auto trialsColumn = layout.Find("trials");
  const auto labelColumn = layout.Find("label");
  if (!task.TakesK() && kColumn) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + " has a k column and the task " + std::string(task.Name()) +
                     " takes no K.");
  }
  if (task.TakesK() && !kColumn && ks.size() != 1) {
    throw mafc::Error(mafc::ErrorKind::Usage, source + ": the header row has no k column; give one, or a single K "
                     "with -k for every row.");
  }

  std::vector<mafc::plot::Estimate> estimates;
  Record row;
  while (ReadRecord(lines, *delimiter, row)) {
    if (Trimmed(row.raw).empty()) continue;
    const RowShape shape(layout, row);
    // A row with a missing count (or K) has no estimate to draw, and is no
    // failure (input/Missing.h).
    if (shape.error.empty() &&
        (mafc::input::IsMissing(shape.Cell(correctColumn)) ||
         mafc::input::IsMissing(shape.Cell(trialsColumn)) ||
         (task.TakesK() && kColumn && mafc::input::IsMissing(shape.Cell(kColumn))))) {
      continue;
    }
    try {
      if (!shape.error.empty()) throw mafc::Error(mafc::ErrorKind::BadInput, shape.error);
      const std::int64_t k = !task.TakesK() ? 0 : kColumn ? ReadK(shape.Cell(kColumn)) : ks.front();
      const std::int64_t correct = ReadCount(shape.Cell(correctColumn), "the number of correct answers");
      const std::int64_t trials = ReadCount(shape.Cell(trialsColumn), "the number of trials");
      const mafc::tasks::KOption kOption = task.TakesK() ? mafc::tasks::KOption(k) : std::nullopt;
      const mafc::stats::Estimate e =
          mafc::stats::EstimateFromCounts(task, kOption, correct, trials, options);
      mafc::plot::Estimate drawn{k, Trimmed(shape.Cell(labelColumn)), e.pc, e.dprime,
                                 e.ciLower, e.ciUpper, std::string(task.Name())};
      mafc::plot::CheckText(drawn.label, "The label");
      estimates.push_back(std::move(drawn));
    } catch (const mafc::plot::FigureError& e) {
      // A label a figure cannot hold (a control character, not UTF-8).
      err << "mafc: " << source << ", line " << row.line << ": " << e.what() << '\n';
      ++failed;
    } catch (const mafc::Error& e) {
      err << "mafc: " << source << ", line " << row.line << ": " << e.Message() << '\n';
      ++failed;
    }
  }
  return estimates;
}

// The curves of --task and -k: m-AFC for each K without --task; with it,
// each task once, in the order given, with a curve for each K when it takes
// K.  -k for tasks none of which takes K is refused, unless it gives the K
// of a counts table.
// The tasks of --task, each once in the order given; the default task when
// none is given.
std::vector<const mafc::tasks::Task*> TasksOf(const std::vector<int>& taskIndices) {
  const auto all = mafc::tasks::AllTasks();
  std::vector<const mafc::tasks::Task*> tasks;
  for (const int i : taskIndices) {
    const mafc::tasks::Task* task = all[static_cast<std::size_t>(i)];
    if (std::find(tasks.begin(), tasks.end(), task) == tasks.end()) tasks.push_back(task);
  }
  if (tasks.empty()) tasks.push_back(&mafc::tasks::DefaultTask());
  return tasks;
}

// The task the counts of --data are estimated on: the one --task, or the
// default task when none is given.
const mafc::tasks::Task& DataTask(const std::vector<const mafc::tasks::Task*>& tasks) {
  if (tasks.size() > 1) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--data: the counts are of one task; give --task once with --data.");
  }
  return *tasks.front();
}

std::vector<mafc::plot::CurveSpec> CurvesOf(const std::vector<const mafc::tasks::Task*>& tasks,
                                            const std::vector<std::int64_t>& ks, bool hasData) {
  std::vector<mafc::plot::CurveSpec> curves;
  bool anyTakesK = false;
  for (const mafc::tasks::Task* task : tasks) {
    const std::string name(task->Name());
    if (!task->TakesK()) {
      curves.push_back({name, 0});
      continue;
    }
    anyTakesK = true;
    // Without -k, a counts table may still bring the K of its task's curves.
    if (ks.empty() && !hasData) {
      throw mafc::Error(mafc::ErrorKind::Usage, "--task: the task " + name + " needs K; give it with -k.");
    }
    for (const std::int64_t k : ks) {
      try {
        task->CheckK(k);
      } catch (const mafc::Error& e) {
        throw mafc::Error(mafc::ErrorKind::Usage, std::string("--k: ") + e.what());
      }
      curves.push_back({name, k});
    }
  }
  if (!ks.empty() && !anyTakesK && !hasData) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--k: none of the tasks of --task takes K; leave out -k.");
  }
  return curves;
}

// What a table typed at the terminal is told.
constexpr const char* kDataHint =
    "mafc: reading k,correct,trials rows from the terminal, a header row first; end with "
    "Ctrl-D.\n";

int RunPlot(const CLI::App& command, const Options& o, const Io& io);

}  // namespace

RegisteredCommand AddPlotCommand(CLI::App& app) {
  auto options = std::make_shared<Options>();
  Options& o = *options;
  CLI::App* command = app.add_subcommand("plot", "A figure of Pc against d' for several K, with estimates from counts");
  command->add_option("-k,--k", o.k, "Comma-separated K values, one curve each")->type_name("LIST");
  AddTaskListOption(*command, o.tasks, "repeat it or give a list for one curve each");
  command->add_option("-o,--output", o.output, "The figure's file: .svg, .pdf or .png")
      ->required()
      ->type_name("FILE");
  command->add_option("--dprime", o.dprime, "The d' axis, start:stop")
      ->type_name("RANGE")
      ->capture_default_str();
  command->add_option("--pc", o.pc, "The Pc axis, start:stop within 0:1")
      ->type_name("RANGE")
      ->capture_default_str();
  command->add_flag("--invert", o.invert, "Draw d' against Pc instead");
  command->add_flag("--no-grid", o.noGrid, "Leave out the grid lines");
  command->add_option("--data", o.data,
                       "Draw the estimates of a CSV/TSV file of k,correct,trials[,label] ('-' for standard input)")
      ->type_name("FILE");
  command->add_option("--level", o.level, "Confidence level of the intervals")
      ->type_name("LEVEL")
      ->capture_default_str();
  AddChoiceOption(*command, "--ci", o.ci,
                  "Interval: exact (Clopper-Pearson) or lr (likelihood ratio)", mafc::stats::IntervalChoice())
      ->type_name("METHOD");
  AddChoiceOption(*command, "--correction", o.correction,
                  "For a finite d' at 0 or all correct: none, loglinear or half",
                  mafc::stats::CorrectionChoice());
  command->add_option("--title", o.title, "A title above the figure")->type_name("TEXT");
  command->add_option("--font-size", o.fontSize, "Text size in points at the figure's size")
      ->type_name("PT")
      ->capture_default_str();
  command->add_option("--size", o.size, "Width and height in pixels")
      ->type_name("WxH")
      ->capture_default_str();
  command->footer(kPlotFooter);
  return {command, [command, options](const Io& io) { return RunPlot(*command, *options, io); }};
}

namespace {

int RunPlot(const CLI::App& command, const Options& o, const Io& io) {
  mafc::plot::FigureSpec spec;
  const bool hasK = command.count("-k") > 0;
  const bool hasData = command.count("--data") > 0;
  const bool hasTask = command.count("--task") > 0;
  if (!hasK && !hasData && !hasTask) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Give the K of the curves with -k (such as -k 2,4,8), tasks with --task, "
                     "or data with --data.");
  }
  std::vector<std::int64_t> ks;
  if (hasK) ks = ReadCurveKs(o.k);
  const std::vector<const mafc::tasks::Task*> tasks = TasksOf(o.tasks);
  spec.curves = CurvesOf(tasks, ks, hasData);
  spec.dprime = ReadRange(o.dprime, "--dprime");
  spec.pc = ReadRange(o.pc, "--pc");
  if (spec.pc.lo < 0 || spec.pc.hi > 1) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--pc: the range '" + Echo(o.pc) + "' goes beyond 0 to 1.");
  }
  ReadFigureSize(o.size, "--size", spec.width, spec.height);
  spec.invert = o.invert;
  spec.grid = !o.noGrid;
  spec.title = o.title;
  spec.fontSize = o.fontSize;
  // Checked before any data is read, so that a mistyped name costs nothing.
  try {
    mafc::plot::FormatForPath(o.output);
  } catch (const mafc::plot::FigureError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, std::string("--output: ") + e.what());
  }
  if (!(o.level > 0 && o.level < 1)) {
    throw mafc::Error(mafc::ErrorKind::Usage, "--level: the confidence level must lie strictly between 0 and 1; it is " +
                     Trimmed(command.get_option("--level")->as<std::string>()) + ".");
  }

  int failed = 0;
  if (hasData) {
    mafc::stats::EstimateOptions options;
    options.level = o.level;
    options.interval = o.ci;
    spec.intervalLevel = o.level;
    switch (o.ci) {
      case mafc::stats::IntervalMethod::LikelihoodRatio:
        spec.intervalMethod = "likelihood-ratio";
        break;
      case mafc::stats::IntervalMethod::Score:
        spec.intervalMethod = "score (Wilson)";
        break;
      case mafc::stats::IntervalMethod::Wald:
        spec.intervalMethod = "Wald";
        break;
      case mafc::stats::IntervalMethod::Exact:
        spec.intervalMethod = "exact (Clopper\u2013Pearson)";
        break;
    }
    options.correction = o.correction;
    const BatchInput input = OpenInput(o.data, io, kDataHint);
    const std::string& source = input.name;
    try {
      spec.estimates = ReadEstimates(source, *input.in, DataTask(tasks), options, ks, io.err, failed);
    } catch (const ReadError& e) {
      throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read " + source + ": " + e.what() + ".");
    }
    // K of the data without a curve of their own task follow the curves
    // asked for, smallest first.
    std::vector<mafc::plot::CurveSpec>& curves = spec.curves;
    const std::size_t given = curves.size();
    for (const auto& e : spec.estimates) {
      const mafc::plot::CurveSpec curve{e.task, e.k};
      if (std::find(curves.begin(), curves.end(), curve) == curves.end()) curves.push_back(curve);
    }
    std::sort(curves.begin() + static_cast<std::ptrdiff_t>(given), curves.end(),
              [](const auto& a, const auto& b) { return a.k < b.k; });
    if (curves.empty()) {
      throw mafc::Error(mafc::ErrorKind::Usage, source + " has no row that can be drawn, and -k gives no curve; nothing was written.");
    }
  }
  const int status = DrawFigure(spec, o.output, io);
  return status == kExitOk && failed > 0 ? kExitSomeFailed : status;
}

}  // namespace

}  // namespace MafcCli
