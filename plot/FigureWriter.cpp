// Checking a request, making the Qt application a command-line process lacks,
// rendering the scene as SVG, PDF or PNG into memory, and handing the bytes
// to FigureFile, which replaces the target whole or not at all.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>

#include "errors/Echo.h"
#include "plot/Chart.h"
#include "plot/Curves.h"
#include "plot/Figure.h"
#include "plot/FigureFile.h"
#include "tasks/Task.h"

namespace mafc::plot {
namespace {

// Bounds that keep a PNG within a few hundred megabytes and text readable.
constexpr int kMinSide = 100;
constexpr int kMaxSide = 10000;
constexpr double kMinFontPoints = 4;
constexpr double kMaxFontPoints = 72;

std::string Number(double v) {
  QString text = QString::number(v, 'g', 12);
  return text.toStdString();
}

// Qt Charts draws through QGraphicsWidget and so needs a QApplication.  It is
// always made on the offscreen platform: a figure needs no display, and a
// display that cannot be opened (a stale DISPLAY, Wayland without a
// compositor) would abort the process.  "-platform" outranks
// QT_QPA_PLATFORM.  QApplication sets the C library's locale from the
// environment; the previous one is put back, so that numbers printed after
// it keep their point.
class ApplicationScope {
 public:
  ApplicationScope() {
    if (QCoreApplication::instance() != nullptr) return;
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string locale = current != nullptr ? current : "C";
    app_ = std::make_unique<QApplication>(argc_, argv_);
    std::setlocale(LC_ALL, locale.c_str());
  }

 private:
  int argc_ = 3;
  char name_[5] = "mafc";
  char platformOption_[10] = "-platform";
  char platform_[10] = "offscreen";
  char* argv_[4] = {name_, platformOption_, platform_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Qt's own notes (a missing runtime directory, font fallbacks) are not the
// user's business on a command line; only its critical messages get through.
class QuietQt {
 public:
  QuietQt() : previous_(qInstallMessageHandler(&Filter)) {}
  ~QuietQt() { qInstallMessageHandler(previous_); }

 private:
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
      fprintf(stderr, "mafc: Qt: %s\n", qPrintable(text));
    }
    (void)context;
  }
  QtMessageHandler previous_;
};

void Render(QGraphicsScene& scene, QPainter& painter, const FigureSpec& spec) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF rect(0, 0, spec.width, spec.height);
  scene.render(&painter, rect, rect);
}

QString Title(const FigureSpec& spec) {
  return spec.title.empty() ? QStringLiteral("Proportion correct and d\u2032")
                            : QString::fromStdString(spec.title);
}

QByteArray Svg(QGraphicsScene& scene, const FigureSpec& spec) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(spec.width, spec.height));
  svg.setViewBox(QRect(0, 0, spec.width, spec.height));
  // At 96 per inch an SVG pixel is a CSS pixel, the unit the sizes are in.
  svg.setResolution(96);
  // The generator writes title and description as they are, markup and all
  // (it escapes only drawn text).
  svg.setTitle(Title(spec).toHtmlEscaped());
  svg.setDescription(QStringLiteral("Made by mafc plot"));
  {
    QPainter painter(&svg);
    Render(scene, painter, spec);
  }
  return buffer.data();
}

QByteArray Pdf(QGraphicsScene& scene, const FigureSpec& spec) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("mafc plot"));
    pdf.setTitle(Title(spec));
    pdf.setResolution(96);
    // 96 logical pixels per inch, 72 points per inch: the page is the figure.
    pdf.setPageSize(QPageSize(QSizeF(spec.width * 0.75, spec.height * 0.75), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    Render(scene, painter, spec);
  }
  return buffer.data();
}

QByteArray Png(QGraphicsScene& scene, const FigureSpec& spec) {
  QImage image(qRound(spec.width * spec.pixelRatio), qRound(spec.height * spec.pixelRatio),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) throw FigureError("There is not enough memory for a PNG of this size.");
  image.setDevicePixelRatio(spec.pixelRatio);
  // Record the density, so that the PNG prints at the figure's size.
  const int dotsPerMeter = qRound(96 * spec.pixelRatio / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    Render(scene, painter, spec);
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw FigureError("The PNG image could not be encoded.");
  return buffer.data();
}

}  // namespace

namespace {

// What a figure of kind Data must hold to be drawn: finite numbers, Pc
// within [0, 1], x within the axis (positive on a log axis), points and
// marks of series that exist, texts a figure can show.
void CheckData(const DataFigure& d) {
  const auto fail = [](const std::string& what) { throw FigureError(what); };
  const auto finite = [](double v) { return std::isfinite(v); };
  const auto isPc = [](double v) { return v >= 0 && v <= 1; };
  if (d.series.empty()) fail("There is no series to draw.");
  if (d.series.size() > kMaxCurves) {
    fail("There are " + std::to_string(d.series.size()) + " series to draw; a figure holds at most " +
         std::to_string(kMaxCurves) + ".");
  }
  if (!finite(d.x.lo) || !finite(d.x.hi) || !(d.x.lo < d.x.hi) || (d.logX && !(d.x.lo > 0))) {
    fail("The x axis " + Number(d.x.lo) + " to " + Number(d.x.hi) + " is empty" +
         (d.logX ? " or not positive (it is logarithmic)." : "."));
  }
  if (d.logX ? d.x.hi / d.x.lo < 1 + 1e-9 : (d.x.hi - d.x.lo) < 1e-300) {
    fail("The x axis " + Number(d.x.lo) + " to " + Number(d.x.hi) + " is too narrow to draw.");
  }
  const auto onAxis = [&](double x) { return finite(x) && x >= d.x.lo && x <= d.x.hi; };
  if (d.points.size() > kMaxDataPoints) {
    fail("There are " + std::to_string(d.points.size()) + " points to draw; a figure holds at most " +
         std::to_string(kMaxDataPoints) + ".");
  }
  for (const DataSeries& s : d.series) {
    CheckText(s.name, "The series name '" + s.name.substr(0, 40) + "'");
    if (s.x.size() != s.pc.size() || s.x.size() > kMaxCurveSamples) fail("A series' curve is damaged.");
    for (std::size_t i = 0; i < s.x.size(); ++i) {
      if (!onAxis(s.x[i]) || !isPc(s.pc[i]) || (i > 0 && !(s.x[i] > s.x[i - 1]))) {
        fail("The curve of " + s.name + " has a point off the axes or out of order.");
      }
    }
    if (!isPc(s.guessing) || !isPc(s.ceiling)) fail("The guessing rate of " + s.name + " is not a Pc.");
  }
  for (const DataPoint& p : d.points) {
    if (p.series >= d.series.size() || !onAxis(p.x) || !isPc(p.pc) || !isPc(p.lower) ||
        !isPc(p.upper) || !(p.lower <= p.pc && p.pc <= p.upper)) {
      fail("A point lies off the axes, or outside its own interval.");
    }
  }
  for (const DataMark& mk : d.marks) {
    if (mk.series >= d.series.size() || !onAxis(mk.x) || (std::isinf(mk.lower) && mk.lower > 0) ||
        (std::isinf(mk.upper) && mk.upper < 0)) {
      fail("A threshold lies off the x axis.");
    }
  }
  if (!d.bandText.empty() &&
      !(isPc(d.mean) && isPc(d.bandLower) && isPc(d.bandUpper) && d.bandLower <= d.mean && d.mean <= d.bandUpper)) {
    fail("The band is not a Pc interval around its mean.");
  }
  for (const std::string* t : {&d.xTitle, &d.pointsText, &d.marksText, &d.bandText, &d.guessingText,
                               &d.ceilingText}) {
    CheckText(*t, "A legend's text");
  }
  for (const std::string& c : d.categories) CheckText(c, "An axis label");
  for (const DataMark& mk : d.marks) CheckText(mk.label, "A threshold's label");
}

}  // namespace

void CheckSpec(const FigureSpec& spec) {
  if (spec.kind == FigureKind::Data) CheckData(spec.data);
  if (spec.kind == FigureKind::Curves && spec.curves.empty()) throw FigureError("There is no curve to draw.");
  if (spec.curves.size() > kMaxCurves) {
    throw FigureError("There are " + std::to_string(spec.curves.size()) +
                      " curves to draw; a figure holds at most " + std::to_string(kMaxCurves) + ".");
  }
  for (const CurveSpec& c : spec.curves) {
    try {
      tasks::FindTask(c.task).CheckK(CurveK(c));
    } catch (const mafc::Error& e) {
      throw FigureError(e.what());
    }
  }
  if (spec.estimates.size() > kMaxEstimates) {
    throw FigureError("There are " + std::to_string(spec.estimates.size()) +
                      " estimates to draw; a figure holds at most " + std::to_string(kMaxEstimates) + ".");
  }
  for (const Estimate& e : spec.estimates) {
    const std::string of = e.k != 0 ? "K = " + std::to_string(e.k) : "the task " + Echo(e.task);
    if (std::find(spec.curves.begin(), spec.curves.end(), CurveSpec{e.task, e.k}) ==
        spec.curves.end()) {
      throw FigureError(e.k != 0 ? "An estimate has K = " + std::to_string(e.k) + ", which has no " +
                                       Echo(e.task) + " curve."
                                 : "An estimate of the task " + Echo(e.task) +
                                       " has no curve of that task.");
    }
    if (!e.label.empty()) CheckText(e.label, "The label of the estimate for " + of);
  }
  auto checkRange = [](Range r, const char* what, double lowest, double highest) {
    if (!std::isfinite(r.lo) || !std::isfinite(r.hi) || !(r.lo < r.hi)) {
      throw FigureError(std::string("The ") + what + " range " + Number(r.lo) + " to " +
                        Number(r.hi) + " is empty; its start must be below its stop.");
    }
    if (r.lo < lowest || r.hi > highest) {
      throw FigureError(std::string("The ") + what + " range " + Number(r.lo) + " to " + Number(r.hi) +
                        " goes beyond " + Number(lowest) + " to " + Number(highest) + ".");
    }
    if (r.hi - r.lo < kMinAxisSpan) {
      throw FigureError(std::string("The ") + what + " range " + Number(r.lo) + " to " + Number(r.hi) +
                        " is narrower than " + Number(kMinAxisSpan) + ".");
    }
  };
  // Beyond ±50 every curve is flat at 1/K or 1 to the last digit.
  checkRange(spec.dprime, "d'", -kMaxAbsDPrime, kMaxAbsDPrime);
  checkRange(spec.pc, "Pc", 0, 1);
  if (spec.width < kMinSide || spec.width > kMaxSide || spec.height < kMinSide ||
      spec.height > kMaxSide) {
    throw FigureError("The size " + std::to_string(spec.width) + "x" +
                      std::to_string(spec.height) + " is out of bounds; width and height must be " +
                      std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels.");
  }
  if (!(spec.fontSize >= kMinFontPoints && spec.fontSize <= kMaxFontPoints)) {
    throw FigureError("The font size " + Number(spec.fontSize) + " is out of bounds; it must be " +
                      Number(kMinFontPoints) + " to " + Number(kMaxFontPoints) + " points.");
  }
  if (!(spec.pixelRatio >= 1 && spec.pixelRatio <= 4)) {
    throw FigureError("The pixel ratio must be 1 to 4.");
  }
  if (!(spec.intervalLevel > 0 && spec.intervalLevel < 1)) {
    throw FigureError("The interval's level " + Number(spec.intervalLevel) + " is not between 0 and 1.");
  }
  CheckText(spec.title, "The title");
  CheckText(spec.intervalMethod, "The interval's method");
}

void WriteFigure(const FigureSpec& spec, const std::string& path) {
  const Format format = FormatForPath(path);
  CheckSpec(spec);
  // The target checked and the temporary file made before drawing, so that an
  // unwritable place is reported at once.
  FigureFile file(path);
  const QuietQt quiet;
  ApplicationScope application;
  const std::unique_ptr<QGraphicsScene> scene =
      spec.kind == FigureKind::Data ? BuildDataScene(spec) : BuildScene(spec);
  QByteArray bytes;
  switch (format) {
    case Format::Svg: bytes = Svg(*scene, spec); break;
    case Format::Pdf: bytes = Pdf(*scene, spec); break;
    case Format::Png: bytes = Png(*scene, spec); break;
  }
  file.Commit(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace mafc::plot
