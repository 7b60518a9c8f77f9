#include "cli/EstimateCommand.h"

#include <CLI/CLI.hpp>


#include <algorithm>
#include <functional>

#include "cli/BatchInput.h"
#include "cli/Conversion.h"
#include "cli/DelimitedText.h"
#include "cli/FileStreams.h"
#include "cli/InputText.h"
#include "cli/ParallelFor.h"
#include "cli/ProgressBar.h"
#include "cli/RowPipeline.h"
#include "cli/RowTally.h"
#include "cli/TableHeader.h"
#include "cli/UsageError.h"
#include "stats/Checks.h"

namespace MafcCli {

const std::vector<std::string> kEstimateColumns{"pc",       "dprime",   "se",
                                                "ci_lower", "ci_upper", "p_chance"};

namespace {

namespace stats = mafc::stats;

// What the options of `estimate` are parsed into.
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

constexpr const char* kEstimateFooter =
    "Counts are given as correct/trials (73/100), on the command line or one\n"
    "per line on standard input.  A CSV or TSV table (--input FILE, '-' for\n"
    "standard input) whose header names the columns correct and trials, and k\n"
    "unless -k is given, is written back row by row with the columns pc,\n"
    "dprime, se, ci_lower, ci_upper, p_chance and error added.\n"
    "\n"
    "Columns:\n"
    "  pc        the proportion correct d' was computed from: correct/trials,\n"
    "            or the corrected proportion under --correction\n"
    "  dprime    the maximum-likelihood d' (-inf at 0 correct, inf at all)\n"
    "  se        delta-method standard error of d'; empty where d' is infinite\n"
    "  ci_lower, ci_upper\n"
    "            confidence interval for d' at --level: the exact\n"
    "            (Clopper-Pearson) interval for the proportion, or with --ci lr\n"
    "            the likelihood-ratio one, mapped through d'; always from the\n"
    "            raw counts\n"
    "  p_chance  exact one-sided p-value of the test that the listener guesses:\n"
    "            P(X >= correct) for X ~ Binomial(trials, 1/K)\n"
    "\n"
    "--correction changes only pc, dprime and se: loglinear uses\n"
    "(correct + 0.5)/(trials + 1); half replaces 0 correct by 0.5 and all\n"
    "correct by trials - 0.5.\n"
    "\n"
    "Examples:\n"
    "  mafc estimate -k 4 73/100 12/20\n"
    "  mafc estimate -k 2 --ci lr --level 0.9 40/50\n"
    "  mafc estimate -k 2 --correction loglinear 50/50\n"
    "  mafc estimate --input sessions.csv > estimates.csv";

// One row's statistics as cells, or the sentence saying why there are none.
struct RowResult {
  Row cells;
  std::string error;
};

RowResult EstimateRow(const std::string& kText, const std::string& correctText,
                      const std::string& trialsText, const EstimateSettings& settings) {
  RowResult result;
  try {
    const std::int64_t k = stats::ParseCount(kText, "K");
    const std::int64_t correct = stats::ParseCount(correctText, "the number of correct answers");
    const std::int64_t trials = stats::ParseCount(trialsText, "the number of trials");
    const stats::Estimate e = stats::EstimateFromCounts(k, correct, trials, settings.options);
    for (double value : {e.pc, e.dprime, e.se, e.ciLower, e.ciUpper, e.pChance}) {
      result.cells.push_back(FormatStatistic(value, settings.digits));
    }
  } catch (const stats::InputError& e) {
    result.error = e.what();
  } catch (const std::exception& e) {
    result.error = "The statistics for these counts cannot be computed: " + std::string(e.what()) + ".";
  }
  return result;
}

std::vector<RowResult> EstimateRows(const EstimateSettings& settings, std::size_t count,
                                    const std::function<RowResult(std::size_t)>& row,
                                    std::ostream& err) {
  std::vector<RowResult> results(count);
  ProgressBar progress(err, count, "rows", settings.showProgress);
  ParallelFor(count, settings.jobs, [&](std::size_t i) { results[i] = row(i); }, &progress);
  return results;
}

const std::string& CheckedK(const EstimateSettings& settings) {
  if (!settings.kText) {
    throw UsageError("K is missing: give the number of alternatives with -k.");
  }
  try {
    stats::CheckK(stats::ParseCount(*settings.kText, "K"));
  } catch (const stats::InputError& e) {
    throw UsageError(e.what());
  }
  return *settings.kText;
}

// Counts listed one per record: a table of k, correct, trials and the
// statistics.
int EstimateList(const EstimateSettings& settings, const std::vector<std::string>& counts,
                 const std::string& where, std::ostream& out, std::ostream& err) {
  const std::string kText = Trimmed(CheckedK(settings));
  struct Pair {
    std::string correct, trials, error;
  };
  std::vector<Pair> pairs;
  for (const std::string& text : counts) {
    Pair pair;
    try {
      const stats::Counts c = stats::ParseCounts(text);
      pair.correct = std::to_string(c.correct);
      pair.trials = std::to_string(c.trials);
    } catch (const stats::InputError& e) {
      pair.error = e.what();
      const auto slash = text.find('/');
      pair.correct = Trimmed(text.substr(0, slash));
      if (slash != std::string::npos) pair.trials = Trimmed(text.substr(slash + 1));
    }
    pairs.push_back(std::move(pair));
  }
  const std::vector<RowResult> results = EstimateRows(
      settings, pairs.size(),
      [&](std::size_t i) {
        return pairs[i].error.empty() ? EstimateRow(kText, pairs[i].correct, pairs[i].trials, settings)
                                      : RowResult{{}, pairs[i].error};
      },
      err);

  Row header{"k", "correct", "trials"};
  header.insert(header.end(), kEstimateColumns.begin(), kEstimateColumns.end());
  std::vector<Row> rows;
  int status = kExitOk;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Row row{kText, pairs[i].correct, pairs[i].trials};
    row.insert(row.end(), results[i].cells.begin(), results[i].cells.end());
    rows.push_back(std::move(row));
    if (!results[i].error.empty()) {
      status = kExitSomeFailed;
      err << "mafc: " << where << (where.empty() ? "" : ": ") << results[i].error << '\n';
    }
  }
  WriteRows(out, settings.format.value_or(OutputFormat::Text), header, rows);
  return status;
}

// How a table's data rows are read: which fields hold K and the counts.
struct TableLayout {
  std::size_t headerFields = 0;
  std::size_t correctColumn = 0;
  std::size_t trialsColumn = 0;
  std::optional<std::size_t> kColumn;
  std::string fixedK;  // -k, when the table has no k column
  char inDelimiter = ',';
  char outDelimiter = ',';
};

// One data row of a table and what it turns into.  A blank line passes
// through as it is.
struct TableRow {
  RowResult result;
  bool passThrough = false;
  std::size_t padding = 0;  // delimiters added so that the added columns line up
};

TableRow EstimateTableRow(const EstimateSettings& settings, const TableLayout& t,
                          const Record& row) {
  TableRow out;
  if (row.raw.empty()) {
    out.passThrough = true;
    return out;
  }
  const std::size_t needed =
      std::max({t.correctColumn, t.trialsColumn, t.kColumn.value_or(0)}) + 1;
  if (row.unterminatedQuote) {
    out.result.error = "A quoted field of this row is never closed.";
  } else if (row.fields.size() > t.headerFields &&
             !std::all_of(row.fields.begin() + static_cast<std::ptrdiff_t>(t.headerFields),
                          row.fields.end(), [](const std::string& f) { return f.empty(); })) {
    // Anything after the header's last column would push the added columns
    // out from under their names.
    out.result.error = "The row has " + std::to_string(row.fields.size()) +
                       " fields and the header only " + std::to_string(t.headerFields) +
                       "; name every column in the header.";
  } else if (row.fields.size() < needed) {
    out.result.error = "The row has " + std::to_string(row.fields.size()) +
                       " fields and lacks some of the columns k, correct and trials.";
  } else {
    out.result = EstimateRow(t.kColumn ? row.fields[*t.kColumn] : t.fixedK,
                             row.fields[t.correctColumn], row.fields[t.trialsColumn], settings);
  }
  if (!row.unterminatedQuote && row.fields.size() < t.headerFields) {
    out.padding = t.headerFields - row.fields.size();
  }
  return out;
}

// The fields of a row as the output dialect writes them: its own text when
// the dialect stays, re-encoded otherwise; never beyond the header's columns.
std::string EchoRow(const Record& row, const TableLayout& t) {
  if (t.outDelimiter == t.inDelimiter && row.fields.size() <= t.headerFields) return row.raw;
  std::string line;
  const std::size_t count = std::min(row.fields.size(), std::max<std::size_t>(t.headerFields, 1));
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line += t.outDelimiter;
    line += EncodeField(row.fields[i], t.outDelimiter);
  }
  return line;
}

int EstimateTable(const EstimateSettings& settings, LineReader& lines, char delimiter,
                  const std::string& source, std::ostream& out, std::ostream& err) {
  const TableHeader header = ReadTableHeader(lines, delimiter, source);
  const auto correctColumn = header.Find("correct");
  const auto trialsColumn = header.Find("trials");
  TableLayout layout;
  layout.kColumn = header.Find("k");
  if (!correctColumn || !trialsColumn) {
    throw UsageError(source + ": the header row needs the columns correct and trials "
                              "(and k, unless -k is given).");
  }
  if (layout.kColumn && settings.kText) {
    throw UsageError(source + " has a k column and -k was given as well; give K only one way.");
  }
  if (settings.format == OutputFormat::Text) {
    throw UsageError("A table from --input is written back as CSV or TSV; "
                     "--format text is for counts given as correct/trials.");
  }
  layout.headerFields = header.record.fields.size();
  layout.correctColumn = *correctColumn;
  layout.trialsColumn = *trialsColumn;
  if (!layout.kColumn) layout.fixedK = CheckedK(settings);
  layout.inDelimiter = delimiter;
  layout.outDelimiter = settings.format == OutputFormat::Csv   ? ','
                        : settings.format == OutputFormat::Tsv ? '\t'
                                                               : delimiter;
  const char d = layout.outDelimiter;

  out << EchoRow(header.record, layout);
  for (const auto& name : kEstimateColumns) out << d << name;
  out << d << "error\n";

  ProgressBar bar(err, 0, "rows", settings.showProgress);
  RowTally tally;
  RowPipeline<Record, TableRow> pipeline;
  pipeline.read = [&](Record& row) { return ReadRecord(lines, delimiter, row); };
  pipeline.readyWithoutWaiting = [&] { return lines.Buffered(); };
  pipeline.convert = [&](const Record& row, TableRow& result) {
    result = EstimateTableRow(settings, layout, row);
  };
  pipeline.write = [&](const Record& row, TableRow& result) {
    if (result.passThrough) {
      out << row.raw << '\n';
      return static_cast<bool>(out);
    }
    out << EchoRow(row, layout) << std::string(result.padding, d);
    for (std::size_t i = 0; i < kEstimateColumns.size(); ++i) {
      out << d << (i < result.result.cells.size() ? result.result.cells[i] : std::string());
    }
    out << d << EncodeField(result.result.error, d) << '\n';
    tally.Count(row.line, result.result.error);
    return static_cast<bool>(out);
  };
  pipeline.flush = [&] { out.flush(); };
  pipeline.progress = [&](std::size_t written) { bar.Update(written); };
  RunRowPipeline(pipeline, {.jobs = settings.jobs});
  bar.Finish();
  return tally.Finish(err, source);
}

// What a batch typed at the terminal is told.
constexpr const char* kCountsHint =
    "mafc: reading counts from the terminal, one correct/trials per line; "
    "end with Ctrl-D.\n";

}  // namespace

int EstimateCounts(const EstimateSettings& settings, const std::vector<std::string>& counts,
                   std::ostream& out, std::ostream& err) {
  return EstimateList(settings, counts, {}, out, err);
}

int EstimateInput(const EstimateSettings& settings, const std::string& sourceName,
                  std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    LineReader lines(in);
    std::string first;
    if (lines.Next(first)) {
      const char delimiter = first.find('\t') != std::string::npos ? '\t' : ',';
      const std::vector<Record> head = SplitRecords(first, delimiter);
      lines.Unread(std::move(first));
      const bool namesColumns =
          !head.empty() && std::any_of(head.front().fields.begin(), head.front().fields.end(),
                                       [](const std::string& f) {
                                         const std::string name = ColumnName(f);
                                         return name == "correct" || name == "trials";
                                       });
      if (namesColumns) return EstimateTable(settings, lines, delimiter, sourceName, out, err);
      if (!head.empty() && head.front().fields.size() > 1) {
        throw UsageError(sourceName + ": the first line has several columns but names neither "
                                      "correct nor trials; a table needs a header row naming its "
                                      "columns, a list holds one correct/trials per line.");
      }
    }
    // A list is answered as one aligned table, so it is read whole first.
    std::vector<std::string> counts;
    Record record;
    while (ReadLineRecord(lines, record)) {
      if (!Trimmed(record.raw).empty()) counts.push_back(record.raw);
    }
    return EstimateList(settings, counts, sourceName, out, err);
  } catch (const ReadError& e) {
    throw UsageError("Cannot read " + sourceName + ": " + e.what() + ".");
  }
}

namespace {

int RunEstimate(const CLI::App& command, const EstimateArguments& args, const Io& io) {
  EstimateSettings settings;
  if (command.count("-k") > 0) settings.kText = args.k;
  settings.options.level = ReadOption(args.level, "confidence level", stats::CheckLevel);
  settings.options.interval =
      args.ci == "lr" ? stats::IntervalMethod::LikelihoodRatio : stats::IntervalMethod::Exact;
  settings.options.correction = args.correction == "loglinear" ? stats::Correction::LogLinear
                                : args.correction == "half"    ? stats::Correction::Half
                                                               : stats::Correction::None;
  if (command.count("--format") > 0) settings.format = ParseOutputFormat(args.format);
  settings.digits = args.digits;
  settings.jobs = args.jobs;
  settings.showProgress = io.stderrIsTerminal;
  const bool hasInput = command.count("--input") > 0;
  if (!args.counts.empty()) {
    if (hasInput) throw UsageError("Give counts or --input, not both.");
    return EstimateCounts(settings, args.counts, io.out, io.err);
  }
  BatchInput input = OpenInput(hasInput ? args.input : "-", io, kCountsHint);
  return EstimateInput(settings, input.name, *input.in, io.out, io.err);
}

}  // namespace

RegisteredCommand AddEstimateCommand(CLI::App& app) {
  auto args = std::make_shared<EstimateArguments>();
  CLI::App* command = app.add_subcommand(
      "estimate", "d' with its standard error, confidence interval and test against guessing, "
                  "from counts correct/trials");
  command->add_option("-k,--k", args->k, "Number of alternatives K (an integer of at least 2)")
      ->type_name("K");
  command->add_option("counts", args->counts,
                      "Counts correct/trials; none: read them from --input or standard input")
      ->type_name("C/N");
  command->add_option("-i,--input", args->input,
                      "Read counts or a CSV/TSV table from FILE ('-' for standard input)")
      ->type_name("FILE");
  command->add_option("--level", args->level, "Confidence level of the interval, in (0, 1)")
      ->type_name("L")
      ->capture_default_str();
  command->add_option("--ci", args->ci, "Interval: exact (Clopper-Pearson) or lr (likelihood ratio)")
      ->type_name("exact|lr")
      ->check(CLI::IsMember({"exact", "lr"}))
      ->capture_default_str();
  command->add_option("--correction", args->correction,
                      "For a finite d' at 0 or all correct: none, loglinear or half")
      ->type_name("none|loglinear|half")
      ->check(CLI::IsMember({"none", "loglinear", "half"}))
      ->capture_default_str();
  command->add_option("--format", args->format,
                      "Output: text (aligned), csv or tsv (default: text; a table keeps its own)")
      ->type_name("text|csv|tsv")
      ->check(CLI::IsMember({"text", "csv", "tsv"}));
  command->add_option("-d,--digits", args->digits, "Significant digits shown (1 to 17)")
      ->type_name("N")
      ->check(CLI::Range(1, 17).description(""))
      ->capture_default_str();
  args->jobs = DefaultJobs();
  command->add_option("-j,--jobs", args->jobs, "Threads to compute on (default: number of cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
  command->footer(kEstimateFooter);
  return {command, [command, args](const Io& io) { return RunEstimate(*command, *args, io); }};
}

}  // namespace MafcCli
