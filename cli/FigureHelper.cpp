#include "cli/FigureHelper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <CLI/CLI.hpp>
#include <charconv>
#include <stdexcept>
#include <string>

#include "cli/ExitStatus.h"
#include "errors/Error.h"
#include "plot/Request.h"
#include "table/InputText.h"

extern char** environ;

namespace MafcCli {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// <folder of the running mafc>/<bindir to libexecdir>/mafc-plot.
std::string HelperPath() {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= self.size()) {
    throw std::runtime_error("cannot find the running mafc to find mafc-plot beside it: " +
                             SystemReason(errno) + ".");
  }
  self.resize(static_cast<std::size_t>(n));
  return self.substr(0, self.find_last_of('/')) + "/" MAFC_HELPER_FROM_BINDIR "/mafc-plot";
}

// The request lives in an anonymous memory file that becomes the helper's
// standard input: written whole before the helper starts, so that neither
// side can block on a full pipe nor mafc die of SIGPIPE if the helper ends
// early, and nothing is left on disk.
int RequestFile(const std::string& request) {
  const int fd = ::memfd_create("mafc-plot-request", MFD_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error("cannot pass the figure to mafc-plot: " + SystemReason(errno) + ".");
  }
  std::size_t done = 0;
  while (done < request.size()) {
    const ssize_t n = ::write(fd, request.data() + done, request.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      throw std::runtime_error("cannot pass the figure to mafc-plot: " + SystemReason(error) + ".");
    }
    done += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

HelperOutcome RunFigureHelper(const std::string& request) {
  const std::string path = HelperPath();
  const Fd input(RequestFile(request));
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot start mafc-plot: " + SystemReason(errno) + ".");
  }
  const Fd readEnd(ends[0]);
  Fd writeEnd(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
  char name[] = "mafc-plot";
  char* const argv[] = {name, nullptr};
  pid_t child = 0;
  // posix_spawn, not a shell: nothing in the request is ever interpreted.
  const int spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error("cannot run the figure program '" + path + "': " +
                             SystemReason(spawned) + "; 'mafc plot' needs it installed beside mafc.");
  }
  writeEnd.Close();

  // One sentence is expected; more is read and dropped, so the helper can
  // never block on a full pipe.
  HelperOutcome outcome;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(readEnd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (outcome.sentence.size() < 65536) outcome.sentence.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("lost the figure program: " + SystemReason(errno) + ".");
    }
  }
  if (WIFSIGNALED(status)) {
    throw std::runtime_error("the figure program mafc-plot ended by signal " +
                             std::to_string(WTERMSIG(status)) + " (" +
                             strsignal(WTERMSIG(status)) + "); no figure was written.");
  }
  outcome.status = WEXITSTATUS(status);
  return outcome;
}

int DrawFigure(const mafc::plot::FigureSpec& spec, const std::string& path, const Io& io) {
  // Drawn by mafc-plot, the one part of mafc that loads Qt; its statuses are
  // mafc's own: 2 for a request that cannot be drawn, 3 for a file that
  // cannot be written.
  HelperOutcome drawn;
  try {
    drawn = RunFigureHelper(mafc::plot::EncodeRequest({spec, path}));
  } catch (const std::runtime_error& e) {
    io.err << "mafc: " << e.what() << '\n';
    return kExitSomeFailed;
  }
  switch (drawn.status) {
    case 0: return kExitOk;
    case kExitUsage: throw mafc::Error(mafc::ErrorKind::Usage, drawn.sentence);
    case kExitOutput:
      io.err << "mafc: " << drawn.sentence << '\n';
      return kExitOutput;
    default:
      io.err << "mafc: "
             << (drawn.sentence.empty()
                     ? "the figure program mafc-plot failed (exit status " +
                           std::to_string(drawn.status) + "); no figure was written."
                     : drawn.sentence)
             << '\n';
      return kExitSomeFailed;
  }
}

void ReadFigureSize(const std::string& text, const std::string& option, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  int w = 0;
  int h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (x != std::string::npos) {
    const auto a = std::from_chars(begin, begin + x, w);
    const auto b = std::from_chars(begin + x + 1, end, h);
    if (x > 0 && a.ec == std::errc() && a.ptr == begin + x && b.ec == std::errc() && b.ptr == end &&
        x + 1 < text.size()) {
      width = w;
      height = h;
      return;
    }
  }
  throw mafc::Error(mafc::ErrorKind::Usage, option + ": '" + mafc::table::Echo(text) +
                   "' is not a size WIDTHxHEIGHT in pixels such as 800x600.");
}

void AddFigureOptions(CLI::App& command, FigureArguments& args, const std::string& what) {
  command.add_option("--plot", args.path, "Also draw " + what + " into FILE: .svg, .pdf or .png")
      ->type_name("FILE");
  command.add_option("--plot-size", args.size, "The figure's width and height in pixels")
      ->type_name("WxH")
      ->capture_default_str();
  command.add_option("--plot-title", args.title, "A title above the figure")->type_name("TEXT");
}

void CheckFigureArguments(const FigureArguments& args) {
  if (args.path.empty()) return;
  try {
    mafc::plot::FormatForPath(args.path);
    mafc::plot::CheckText(args.title, "The title");
  } catch (const mafc::plot::FigureError& e) {
    throw mafc::Error(mafc::ErrorKind::Usage, std::string("--plot: ") + e.what());
  }
  int w = 0, h = 0;
  ReadFigureSize(args.size, "--plot-size", w, h);
}

void ApplyFigureArguments(const FigureArguments& args, mafc::plot::FigureSpec& spec) {
  ReadFigureSize(args.size, "--plot-size", spec.width, spec.height);
  spec.title = args.title;
}

}  // namespace MafcCli
