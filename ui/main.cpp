// mafc-calc: the calculator window.
#include <cstdio>
#include <cstdlib>

#include "ui/UMainForm.h"
#include "ui/VclApplication.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    std::fputs(
        "mafc-calc: no display to open the window on (DISPLAY and "
        "WAYLAND_DISPLAY are unset); run it under a virtual display, e.g. "
        "xvfb-run -a ./run.sh, or set QT_QPA_PLATFORM=offscreen\n",
        stderr);
    return 1;
  }
  TApplication app(argc, argv);
  app.CreateForm(Form1);
  return app.Run();
}
