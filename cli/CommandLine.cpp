#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/Batch.h"
#include "cli/HelpTexts.h"
#include "cli/ParallelFor.h"
#ifdef MAFC_HAVE_PLOT
#include "cli/PlotCommand.h"
#endif
#include "cli/Table.h"
#include "cli/UsageError.h"

#ifndef MAFC_VERSION
#error "MAFC_VERSION must be defined by the build"
#endif

namespace MafcCli {
namespace {

// What the options of one subcommand are parsed into.
struct Arguments {
  std::string k;
  std::vector<std::string> values;
  std::string input;
  int digits = 5;
  unsigned jobs = DefaultJobs();
  std::string pcList;
  std::string dprimeList;
  bool csv = false;
};

void AddOutputOptions(CLI::App& command, Arguments& args) {
  command.add_option("-d,--digits", args.digits, "Significant digits shown (2 to 18)")
      ->type_name("N")
      ->check(CLI::Range(2, 18).description(""))
      ->capture_default_str();
  command.add_option("-j,--jobs", args.jobs, "Threads to convert on (default: number of cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
}

CLI::App* AddConversionCommand(CLI::App& app, Direction direction,
                               Arguments& args) {
  const bool toPc = direction == Direction::ToPc;
  CLI::App* command = app.add_subcommand(
      toPc ? "pc" : "dprime",
      toPc ? "Pc for each d'" : "d' for each Pc");
  command->add_option("-k,--k", args.k, "Number of alternatives K (an integer of at least 2)")
      ->type_name("K");
  command->add_option("values", args.values,
                      toPc ? "d' values; none: read them from --input or standard input"
                           : "Pc values (0 < Pc < 1); none: read them from --input or standard input")
      ->type_name(toPc ? "DPRIME" : "PC");
  command->add_option("-i,--input", args.input,
                      "Read values or a CSV/TSV table from FILE ('-' for standard input)")
      ->type_name("FILE");
  AddOutputOptions(*command, args);
  command->footer(toPc ? kPcFooter : kDPrimeFooter);
  return command;
}

CLI::App* AddTableCommand(CLI::App& app, Arguments& args) {
  CLI::App* command = app.add_subcommand("table", "A table of d' (from --pc) or of Pc (from --dprime) for several K");
  command->add_option("-k,--k", args.k, "Comma-separated K values, one column each")
      ->required()
      ->type_name("LIST");
  auto* pc = command->add_option("--pc", args.pcList,
                                 "Pc rows: values and ranges start:stop:step, comma-separated")
                 ->type_name("LIST");
  auto* dprime = command->add_option("--dprime", args.dprimeList,
                                     "d' rows: values and ranges start:stop:step, comma-separated")
                     ->type_name("LIST");
  pc->excludes(dprime);
  command->add_flag("--csv", args.csv, "Write CSV instead of aligned text");
  AddOutputOptions(*command, args);
  command->footer(kTableFooter);
  return command;
}

std::string ReadAll(const std::string& path, const Io& io, std::string& name) {
  if (path == "-") {
    name = "standard input";
    if (io.stdinIsTerminal) {
      io.err << "mafc: reading values from the terminal, one per line; end "
                "with Ctrl-D.\n";
    }
    return {std::istreambuf_iterator<char>(io.in), {}};
  }
  name = path;
  std::ifstream file(path, std::ios::binary);
  if (!file) throw UsageError("Cannot read '" + path + "': " + std::strerror(errno) + ".");
  return {std::istreambuf_iterator<char>(file), {}};
}

int RunConversion(Direction direction, const CLI::App& command,
                  const Arguments& args, const Io& io) {
  ConvertSettings settings;
  settings.direction = direction;
  if (command.count("-k") > 0) settings.kText = args.k;
  settings.digits = args.digits;
  settings.jobs = args.jobs;
  settings.showProgress = io.stderrIsTerminal;
  const bool hasInput = command.count("--input") > 0;
  if (!args.values.empty()) {
    if (hasInput) throw UsageError("Give values or --input, not both.");
    return ConvertValues(settings, args.values, io.out, io.err);
  }
  std::string name;
  const std::string text = ReadAll(hasInput ? args.input : "-", io, name);
  return ConvertBatch(settings, name, text, io.out, io.err);
}

int RunTable(const CLI::App& command, const Arguments& args, const Io& io) {
  const bool fromPc = command.count("--pc") > 0;
  if (!fromPc && command.count("--dprime") == 0) {
    throw UsageError("Give the rows with --pc (a table of d') or --dprime (a table of Pc).");
  }
  TableSettings settings;
  settings.direction = fromPc ? Direction::ToDPrime : Direction::ToPc;
  settings.kList = args.k;
  settings.valueList = fromPc ? args.pcList : args.dprimeList;
  settings.csv = args.csv;
  settings.digits = args.digits;
  settings.jobs = args.jobs;
  settings.showProgress = io.stderrIsTerminal;
  return PrintTable(settings, io.out, io.err);
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, const Io& io) {
  CLI::App app(kProgramDescription, "mafc");
  app.set_version_flag("--version", std::string("mafc ") + MAFC_VERSION);
  app.require_subcommand(1);
  app.footer(kMainFooter);
  Arguments args;
  CLI::App* pc = AddConversionCommand(app, Direction::ToPc, args);
  CLI::App* dprime = AddConversionCommand(app, Direction::ToDPrime, args);
  CLI::App* table = AddTableCommand(app, args);
#ifdef MAFC_HAVE_PLOT
  const PlotCommand plot(app);
#endif

  // Left to the parser, a mistyped command would only be reported as a
  // missing one.
  std::vector<CLI::App*> commands{pc, dprime, table};
#ifdef MAFC_HAVE_PLOT
  commands.push_back(plot.Subcommand());
#endif
  if (argc > 1 && argv[1][0] != '-' &&
      std::none_of(commands.begin(), commands.end(),
                   [&](const CLI::App* sub) { return sub->get_name() == argv[1]; })) {
    std::string names;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ") + commands[i]->get_name();
    }
    io.err << "mafc: '" << argv[1] << "' is not a command; the commands are " << names
           << ".\nRun 'mafc --help' for usage.\n";
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are "errors" with status 0 and go to stdout.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(e, io.out, io.err);
    }
    std::string command = "mafc";
    for (const CLI::App* sub : commands) {
      if (sub->parsed()) command += " " + sub->get_name();
    }
    io.err << "mafc: " << e.what() << "\nRun '" << command
           << " --help' for usage.\n";
    return kExitUsage;
  }

  try {
    if (pc->parsed()) return RunConversion(Direction::ToPc, *pc, args, io);
    if (dprime->parsed()) return RunConversion(Direction::ToDPrime, *dprime, args, io);
#ifdef MAFC_HAVE_PLOT
    if (plot.Subcommand()->parsed()) return plot.Run(io);
#endif
    return RunTable(*table, args, io);
  } catch (const UsageError& e) {
    io.err << "mafc: " << e.what() << '\n';
    return kExitUsage;
  } catch (const std::exception& e) {
    io.err << "mafc: internal error: " << e.what() << '\n';
    return kExitSomeFailed;
  }
}

}  // namespace MafcCli
