// mafc: the command-line converter between d' and Pc.
#include <unistd.h>

#include <iostream>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const MafcCli::Io io{std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1,
                       isatty(STDERR_FILENO) == 1};
  const int status = MafcCli::RunCommandLine(argc, argv, io);
  std::cout.flush();
  return status;
}
