// The command line of mafc: its subcommands and options, and what each one
// runs.  Kept apart from main() so that the benchmark and the tests can run a
// whole command on streams of their own.
#pragma once

#include <istream>
#include <ostream>

namespace MafcCli {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool stdinIsTerminal = false;   // then a hint says how to end typed input
  bool stderrIsTerminal = false;  // then long runs show a progress bar
};

// Parses the arguments and runs the command; returns the exit status (0 all
// converted, 1 some value or row failed, 2 usage error, 3 the output could
// not be written).  Flushes io.out and checks it at the end, so a failed
// write is reported once, whatever the command.  Never throws.
int RunCommandLine(int argc, const char* const* argv, const Io& io);

}  // namespace MafcCli
