#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Command.h"
#include "cli/CompareCommand.h"
#include "cli/DesignCommands.h"
#include "cli/RescaleCommand.h"
#include "cli/DPrimeCommand.h"
#include "cli/EstimateCommand.h"
#include "cli/FitCommand.h"
#include "cli/RatingsCommand.h"
#include "cli/FileStreams.h"
#include "cli/HelpTexts.h"
#include "cli/PcCommand.h"
#include "table/InputText.h"
#include "cli/PowerCommand.h"
#ifdef MAFC_HAVE_PLOT
#include "cli/PlotCommand.h"
#endif
#include "cli/RatesCommand.h"
#include "cli/ReplicatedCommand.h"
#include "cli/TableCommand.h"
#include "cli/ExitStatus.h"
#include "errors/Error.h"

#ifndef MAFC_VERSION
#error "MAFC_VERSION must be defined by the build"
#endif

namespace MafcCli {
namespace {

// The commands, in the order --help lists them, by the name each declares.
struct CommandEntry {
  const char* name;
  RegisteredCommand (*add)(CLI::App& app);
};
constexpr CommandEntry kCommands[] = {
    {"pc", AddPcCommand},
    {"dprime", AddDPrimeCommand},
    {"table", AddTableCommand},
    {"rates", AddRatesCommand},
    {"estimate", AddEstimateCommand},
    {"power", AddPowerCommand},
    {"compare", AddCompareCommand},
    {"rescale", AddRescaleCommand},
    {"replicated", AddReplicatedCommand},
    {"replicated-power", AddReplicatedPowerCommand},
    {"fit", AddFitCommand},
    {"yes-no", AddYesNoCommand},
    {"same-different", AddSameDifferentCommand},
    {"2ac", AddTwoAcCommand},
    {"ratings", AddRatingsCommand},
#ifdef MAFC_HAVE_PLOT
    {"plot", AddPlotCommand},
#endif
};

// "pc, dprime and table".
std::string CommandNames() {
  std::string names;
  const std::size_t count = std::size(kCommands);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) names += i + 1 == count ? " and " : ", ";
    names += kCommands[i].name;
  }
  return names;
}

int ParseAndRun(int argc, const char* const* argv, const Io& io) {
  CLI::App app(kProgramDescription, "mafc");
  app.set_version_flag("--version", std::string("mafc ") + MAFC_VERSION);
  app.require_subcommand(1);
  app.footer(kMainFooter);

  // Left to the parser, a mistyped command would only be reported as a
  // missing one.
  const bool named = argc > 1 && argv[1][0] != '-';
  const auto chosen = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandEntry& c) {
    return named && std::string_view(c.name) == argv[1];
  });
  if (named && chosen == std::end(kCommands)) {
    io.err << "mafc: '" << Echo(argv[1]) << "' is not a command; the commands are "
           << CommandNames() << ".\nRun 'mafc --help' for usage.\n";
    return kExitUsage;
  }
  // A command named first is the only one declared: only it can be parsed
  // then (one command per run), and declaring every command's options would
  // cost more than a conversion.  Without one (--help, --version, nothing),
  // all are declared for the listing.
  std::vector<RegisteredCommand> commands;
  for (const CommandEntry& c : kCommands) {
    if (chosen != std::end(kCommands) && &c != &*chosen) continue;
    commands.push_back(c.add(app));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are "errors" with status 0 and go to stdout.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(e, io.out, io.err);
    }
    std::string command = "mafc";
    for (const RegisteredCommand& c : commands) {
      if (c.command->parsed()) command += " " + c.command->get_name();
    }
    // The parser's message may quote an argument of any length; the bound
    // leaves room for our own sentences, whose longest lists every task.
    io.err << "mafc: " << BoundedMessage(e.what(), 600) << "\nRun '" << command
           << " --help' for usage.\n";
    return kExitUsage;
  }

  for (const RegisteredCommand& c : commands) {
    if (c.command->parsed()) return c.run(io);
  }
  return kExitUsage;  // the parser requires a command; not reached
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, const Io& io) {
  int status = kExitUsage;
  try {
    status = ParseAndRun(argc, argv, io);
  } catch (const mafc::Error& e) {
    // A request that cannot be carried out as given; any other failure that
    // reaches here is one no command meant to let through.
    const bool usage = e.Kind() == mafc::ErrorKind::Usage;
    io.err << (usage ? "mafc: " : "mafc: internal error: ") << e.what() << '\n';
    status = usage ? kExitUsage : kExitSomeFailed;
  } catch (const std::bad_alloc&) {
    io.err << "mafc: not enough memory for this request.\n";
    status = kExitSomeFailed;
  } catch (const std::exception& e) {
    io.err << "mafc: internal error: " << e.what() << '\n';
    status = kExitSomeFailed;
  }
  // Every write of every command is checked here, once: a full disk or a
  // closed stdout must not pass for success.
  io.out.flush();
  if (!io.out) {
    const std::string reason = WriteFailure(io.out);
    // A reader that closed the pipe (`| head`) has what it wanted.
    if (!reason.empty()) io.err << "mafc: cannot write the output: " << reason << ".\n";
    return kExitOutput;
  }
  return status;
}

}  // namespace MafcCli
