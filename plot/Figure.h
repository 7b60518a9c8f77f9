// Figures of the psychometric functions of forced-choice tasks: Pc against d'
// (or d' against Pc) for several tasks and K, one smooth curve each from the
// task library (tasks/Task.h) with a dashed chance line at its guessing rate,
// and optionally estimates of K-alternative forced choice from trial counts as
// points on their K's curve with their confidence intervals as horizontal
// bars.  A task whose Pc is the same at d' and −d' is drawn for d' ≥ 0.  Drawn with Qt Charts and written as SVG, PDF
// or PNG, always offscreen: a figure never needs a display, and a stale
// DISPLAY or a Wayland session without a compositor cannot stop it.
//
// Curves are sampled densely enough to look smooth at any size the tool draws
// (the tasks are accurate to double precision, far below a pixel).
// Each curve has a colour, a dash pattern and a marker shape of its own, so that
// the figure also reads in grey.  Estimates whose Pc lies on or beyond the
// top or bottom of the plot (all or no answers correct) are drawn in lanes of
// their own, above the frame or just inside its bottom, one lane each, so that
// neither they nor their bars hide one another or lie on the frame; estimates
// beyond the sides end in an arrow at the edge.  Labels are placed clear of
// every marker, bar and other label, with a leader line when they must stand
// off, and as a number with a key beside the plot when there is no room.
//
// Limits, checked before anything is drawn: at most kMaxCurves curves and
// kMaxEstimates estimates, a d' axis within ±kMaxAbsDPrime and no axis
// narrower than kMinAxisSpan, texts of at most kMaxTextLength characters
// without control characters.  A figure is written whole or not at all:
// every byte's write is checked, and the file appears under its name only
// once complete, by a rename.  The target must be a regular file or not
// exist; a symbolic link to a regular file has the file it points to
// replaced (the link stays), a link to nothing is refused; a read-only file
// or one with more than one hard link is refused, and the replacement keeps
// the old file's permissions (and its owner and group where the system
// allows; a group that cannot be kept loses its rights).
// This header is Qt-free, so that its callers need no Qt headers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mafc::plot {

// A request that cannot be drawn.  what() is a whole English sentence.
class FigureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A figure that was drawn but could not be written to its file (the target
// is not a regular file, is read-only, the disk is full...).  what() names the
// file and gives the system's reason.
class FigureWriteError : public FigureError {
 public:
  using FigureError::FigureError;
};

enum class Format { Svg, Pdf, Png };

// The format named by the file's extension (.svg, .pdf, .png, in any case);
// throws FigureError for any other.  Qt-free (Request.cpp), as is CheckText
// (FigureText.cpp): mafc runs both itself.
Format FormatForPath(const std::string& path);

inline constexpr std::size_t kMaxCurves = 32;
inline constexpr std::size_t kMaxEstimates = 1000;
inline constexpr double kMaxAbsDPrime = 50;   // Pc is 1/K or 1 to 1e-300 beyond
inline constexpr double kMinAxisSpan = 1e-4;  // ticks need at most 6 decimals
inline constexpr std::size_t kMaxTextLength = 200;  // characters, not bytes
inline constexpr std::size_t kMaxDataPoints = 10000;   // points of a DataFigure
inline constexpr std::size_t kMaxCurveSamples = 10000;  // per DataSeries

struct Range {
  double lo = 0;
  double hi = 1;
};

// One estimate from counts, computed by the caller.  dprime and the interval
// bounds are on the d' scale and may be infinite.
struct Estimate {
  std::int64_t k = 2;  // 0 for a task without K
  std::string label;  // drawn beside the point when not empty
  double pc = 0;
  double dprime = 0;
  double ciLower = 0;
  double ciUpper = 0;
  std::string task = "mafc";  // the task it was estimated on, drawn on its curve
};

// One curve: a task by its name ("mafc", "triangle") and its K, 0 for a task
// without K.
struct CurveSpec {
  std::string task = "mafc";
  std::int64_t k = 0;
  bool operator==(const CurveSpec&) const = default;
};

// What a figure shows: curves of tasks against d' (with estimates on them),
// or Pc against something else, computed by the caller (DataFigure).
enum class FigureKind { Curves, Data };

// Pc against a stimulus (a psychometric fit's curves and data) or against
// assessors (a replicated fit).  The caller has computed every curve sample;
// the drawing only draws.  Every x (the axis's range too) is a stimulus as
// given; with `logX` they are positive and the axis is logarithmic.
struct DataSeries {
  std::string name;        // the legend's text ("2-AFC", "B, triangle")
  std::vector<double> x;   // the fitted curve's samples, in increasing x
  std::vector<double> pc;
  double guessing = 0;     // Pc of the guess: a dashed line
  double ceiling = 1;      // the curve's upper asymptote 1 − λ(1 − p_g): dotted when below 1
};

// A row's own proportion C/N with its interval as a vertical bar.
struct DataPoint {
  std::size_t series = 0;  // drawn in this series' colour and marker
  double x = 0;
  double pc = 0;
  double lower = 0;
  double upper = 0;
};

// A threshold: drawn as a marker on the x axis' line with its interval.
struct DataMark {
  std::size_t series = 0;
  double x = 0;
  double lower = 0;        // NaN where the bound was not found
  double upper = 0;
  std::string label;       // beside it, when several criteria share the figure
};

struct DataFigure {
  std::string xTitle;                  // "Stimulus x"
  bool logX = false;
  Range x;                             // the axis (stimuli when logX)
  std::vector<std::string> categories; // labels at x = 1, 2, … instead of ticks
  std::vector<DataSeries> series;      // in legend order
  std::vector<DataPoint> points;
  std::string pointsText;              // the bars' legend: "95 % exact … interval of C/N"
  std::vector<DataMark> marks;
  std::string marksText;               // "threshold at Pc 0.75 (2-AFC), 95 % profile interval"
  // A horizontal line at `mean` with a band from bandLower to bandUpper
  // (a replicated fit's mean Pc and its interval), when bandText is not empty.
  std::string bandText;
  double mean = 0;
  double bandLower = 0;
  double bandUpper = 0;
  std::string guessingText = "guessing rate";  // the dashed lines' legend
  std::string ceilingText;             // the dotted lines', when any is below 1
};

struct FigureSpec {
  FigureKind kind = FigureKind::Curves;
  DataFigure data;                // the figure when kind is Data
  std::vector<CurveSpec> curves;  // in legend order
  Range dprime{-1, 5};           // the d' axis
  Range pc{0, 1};                // the Pc axis
  bool invert = false;           // d' against Pc instead of Pc against d'
  bool grid = true;              // grid lines at the ticks
  std::vector<Estimate> estimates;  // each K must have a mafc curve
  // What the estimates' bars are, for the legend: "95 % exact
  // (Clopper–Pearson) interval".
  double intervalLevel = 0.95;
  std::string intervalMethod = "exact (Clopper\u2013Pearson)";
  std::string title;             // none when empty
  double fontSize = 16;          // points, at the figure's size
  int width = 800;               // logical pixels (1/96 inch in SVG and PDF)
  int height = 600;
  double pixelRatio = 2;         // PNG pixels per logical pixel
};

// Throws FigureError when `text` cannot be drawn in a figure: not UTF-8, a
// control character (which XML cannot hold or a reader would not see), or
// more than kMaxTextLength characters.  `what` names it in the sentence
// ("The title", "The label 'A'").
void CheckText(const std::string& text, const std::string& what);

// Checks the request without drawing: everything WriteFigure refuses before
// it starts, so that a caller can refuse it before costly work.
void CheckSpec(const FigureSpec& spec);

// Checks the request, draws it and writes it to `path` in the format its
// extension names.  Uses the running QApplication or makes one on the
// offscreen platform for the duration of the call.  Throws FigureError for a
// request CheckSpec refuses and FigureWriteError for a file that cannot be
// written (then nothing is left under `path`, and a file that was there
// before is untouched).
void WriteFigure(const FigureSpec& spec, const std::string& path);

}  // namespace mafc::plot
