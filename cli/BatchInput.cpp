#include "cli/BatchInput.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "table/InputText.h"
#include "cli/ExitStatus.h"

namespace MafcCli {

using mafc::table::Echo;

BatchInput OpenInput(const std::string& path, const Io& io, const char* terminalHint) {
  BatchInput input;
  if (path == "-") {
    input.name = "standard input";
    input.in = &io.in;
    if (io.stdinIsTerminal) io.err << terminalHint;
    return input;
  }
  input.name = Echo(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read '" + input.name + "': " + std::strerror(errno) + ".");
  }
  input.file = std::make_unique<FdInputBuffer>(fd, /*ownsFd=*/true);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    throw mafc::Error(mafc::ErrorKind::Usage, "Cannot read '" + input.name + "': " + std::strerror(EISDIR) + ".");
  }
  input.fileStream = std::make_unique<std::istream>(input.file.get());
  input.in = input.fileStream.get();
  return input;
}

}  // namespace MafcCli
