// Running mafc-plot, the program that draws the figures of `mafc plot`, so
// that mafc itself links no Qt and starts fast.  The program is looked up only
// beside the running mafc (through /proc/self/exe, at the path from the
// installed bindir to <libexecdir>/mafc), never through PATH or a variable a
// user could point elsewhere.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "plot/Figure.h"

namespace CLI {
class App;
}

namespace MafcCli {

struct HelperOutcome {
  int status = 1;        // mafc-plot's exit status: 0, 1, 2 or 3
  std::string sentence;  // what it said on failure
};

// Runs mafc-plot with the encoded request on its standard input and waits
// for it.  Throws std::runtime_error with a sentence when it cannot be
// started or does not exit normally.
HelperOutcome RunFigureHelper(const std::string& request);

// Draws `spec` into `path` through mafc-plot and relays what it says: 0 when
// written, a usage error for a request it cannot draw, otherwise the sentence on
// io.err and the status (3 for a file that cannot be written).
int DrawFigure(const mafc::plot::FigureSpec& spec, const std::string& path, const Io& io);

// "800x600" into width and height; a usage error naming `option` otherwise.
void ReadFigureSize(const std::string& text, const std::string& option, int& width, int& height);

// The figure options of a command that draws its own result: --plot FILE,
// --plot-size WxH and --plot-title TEXT.
struct FigureArguments {
  std::string path;
  std::string size = "800x600";
  std::string title;
};
void AddFigureOptions(CLI::App& command, FigureArguments& args, const std::string& what);
// Checked before any work, so that a mistyped extension or size costs
// nothing: a usage error.
void CheckFigureArguments(const FigureArguments& args);
// The size and title put into a figure made by the command.
void ApplyFigureArguments(const FigureArguments& args, mafc::plot::FigureSpec& spec);

}  // namespace MafcCli
