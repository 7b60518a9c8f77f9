// mafc-calc: the calculator window.
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/UMainForm.h"
#include "ui/VclApplication.h"

#ifndef MAFC_VERSION
#error "MAFC_VERSION must be defined by the build"
#endif

namespace {

// Printed before any window or display is opened, so that it works on a
// terminal without a display; the man page mafc-calc(1) is made from it.
constexpr const char* kHelp =
    "Usage: mafc-calc [OPTION]...\n"
    "Opens the calculator window for the sensitivity d' and the proportion\n"
    "correct Pc of a K-alternative forced-choice task (equal-variance Gaussian\n"
    "model).  The page \"d' ==> Pc\" gives Pc for a d' and K, the page\n"
    "\"Pc ==> d'\" the d' for a Pc and K.  Captions and messages are in\n"
    "Japanese.  The results are those of the command-line tool mafc to the\n"
    "last bit.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME, are accepted as well.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display to open the window on\n"
    "  QT_QPA_PLATFORM           the Qt platform plugin (offscreen: no display)\n"
    "\n"
    "Exit status: 0 once the window is closed, 1 when there is no display to\n"
    "open it on.\n";

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The window icon, drawn from the same SVG file as the icons the desktop
// entry uses.  Rendered here at the usual sizes rather than left to Qt's SVG
// icon plugin, which need not be installed.
QIcon CalculatorIcon() {
  QSvgRenderer svg(QStringLiteral(":/icons/mafc-calc.svg"));
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("mafc-calc " MAFC_VERSION);
      return 0;
    }
  }
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    std::fputs(
        "mafc-calc: no display to open the window on (DISPLAY and "
        "WAYLAND_DISPLAY are unset); run it under a virtual display, e.g. "
        "xvfb-run -a ./run.sh, or set QT_QPA_PLATFORM=offscreen\n",
        stderr);
    return 1;
  }
  // Lets Wayland compositors and docks match the window to mafc-calc.desktop
  // and so to its name and icon in the application menu.
  QGuiApplication::setDesktopFileName(QStringLiteral("mafc-calc"));
  TApplication app(argc, argv);
  QGuiApplication::setWindowIcon(CalculatorIcon());
  app.CreateForm(Form1);
  return app.Run();
}
