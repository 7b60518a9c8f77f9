// `mafc plot`: figures of Pc against d' (or d' against Pc) for several K, with
// estimates from a counts file drawn on their curves, written as SVG, PDF or
// PNG by the plot module.  Only this command makes a Qt application; the
// others never touch Qt.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/CommandLine.h"

namespace MafcCli {

class PlotCommand {
 public:
  // Adds the `plot` subcommand and its options to `app`.
  explicit PlotCommand(CLI::App& app);
  ~PlotCommand();

  CLI::App* Subcommand() const { return command_; }

  // Draws and writes the figure.  Returns 0, or 1 when some data rows could
  // not be drawn (they are named on io.err; the others are drawn).  Throws
  // UsageError when nothing could be written.
  int Run(const Io& io) const;

 private:
  struct Options;
  std::unique_ptr<Options> options_;
  CLI::App* command_ = nullptr;
};

}  // namespace MafcCli
