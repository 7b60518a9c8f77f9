// `mafc plot`: figures of Pc against d' (or d' against Pc) for several K, with
// estimates from a counts file drawn on their curves, written as SVG, PDF or
// PNG by the plot module.  Only this command makes a Qt application; the
// others never touch Qt.
#pragma once

#include "cli/Command.h"

namespace CLI {
class App;
}

namespace MafcCli {

// Adds the `plot` subcommand and its options to `app`.  Its run draws and
// writes the figure and returns 0, or 1 when some data rows could not be
// drawn (they are named on io.err; the others are drawn); it throws
// a Usage error when nothing could be written.
RegisteredCommand AddPlotCommand(CLI::App& app);

}  // namespace MafcCli
