// What a command of mafc brings to the command line: its subcommand with its
// options, declared on the program's parser, and what runs it once the
// arguments are parsed.  A new command is a function returning one of these
// (in files of its own) and one line in the list of RunCommandLine.
#pragma once

#include <functional>

#include "cli/CommandLine.h"

namespace CLI {
class App;
}

namespace MafcCli {

struct RegisteredCommand {
  CLI::App* command = nullptr;  // owned by the program's CLI::App
  // Runs the command after a successful parse.  Returns the exit status;
  // may throw a Usage error (reported as "mafc: <sentence>", status 2).  Writes
  // go to io.out unchecked: RunCommandLine flushes it and reports a failed
  // write once for every command.
  std::function<int(const Io& io)> run;
};

}  // namespace MafcCli
