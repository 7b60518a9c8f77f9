// The input of a batch: a file named on the command line, or standard input
// ("-"), with the name that messages give it.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "cli/CommandLine.h"
#include "cli/FileStreams.h"

namespace MafcCli {

struct BatchInput {
  std::unique_ptr<FdInputBuffer> file;
  std::unique_ptr<std::istream> fileStream;
  std::istream* in = nullptr;
  std::string name;  // "standard input", or the path as messages show it
};

// Opens `path`; an unreadable path or a directory is a Usage error naming it.
// Reading standard input from a terminal first writes `terminalHint` (a
// line saying what to type and how to end) to io.err.
BatchInput OpenInput(const std::string& path, const Io& io, const char* terminalHint);

}  // namespace MafcCli
