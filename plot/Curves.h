// The numbers behind a figure, apart from any drawing: curve samples from the
// task library, curve names, tick positions, and where an estimate lands on
// the axes.
// Qt-free, so that the tests can check them directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/Figure.h"
#include "tasks/Task.h"

namespace mafc::plot {

struct CurvePoint {
  double dprime;
  double pc;
};

// The curve's K for the task library: absent when 0.
tasks::KOption CurveK(const CurveSpec& curve);

// Pc of the curve's task at `count` d' spaced evenly over the part of the d'
// range whose Pc lies within the Pc range, both ends included, so that the
// curve meets the edge of the plot exactly where it leaves it; for a task
// whose Pc is even in d', over d' ≥ 0 only.  Empty when the curve does not
// pass through the plotted window.  The curve must have passed CheckSpec.
// Up to kExactCurveSamples points each Pc is the engine's; beyond, the
// engine's at every kCurveNodeStep-th point and interpolated in between
// (within a small fraction of a pixel).
inline constexpr int kExactCurveSamples = 101;
inline constexpr int kCurveNodeStep = 8;
std::vector<CurvePoint> SampleCurve(const CurveSpec& curve, Range dprime, Range pc,
                                    int count);

// The legend's name of curve `i`: "K = 4" when every curve is of m-AFC, else
// the task's name with its K ("triangle", "mafc, K = 4").
std::string CurveName(const FigureSpec& spec, std::size_t i);
// Whether every curve is of m-AFC, whose chance lines are all at 1/K.
bool AllMafc(const FigureSpec& spec);

// Major ticks, about `target` of them: multiples of `step` (1, 2 or 5 times a
// power of ten), the step chosen so that the range starts and ends on a tick
// where one such step allows it.  A limit that is still no multiple is
// labelled as well, with the decimals it needs (up to 6), and a tick closer
// to it than half a step is left out, so that no two labels crowd.  `values`
// are in order, each with its label in `labels`; `decimals` is the step's.
// A range that is empty, reversed or not finite gets no ticks.
struct Ticks {
  double step = 0;
  int decimals = 0;
  std::vector<double> values;
  std::vector<std::string> labels;
};
Ticks NiceTicks(Range range, int target);

// Ticks of a logarithmic axis over the stimuli `range` (both > 0), at their
// log10 (the axis's own coordinate): powers of ten, those of every n-th
// exponent (multiples of n) when the range spans many, or 1, 2 and 5 times a power of ten (then every digit)
// when it spans few; at least two ticks, the ends labelled where nothing
// nicer falls inside.  Labels "0.01", "20", "10⁶", "2×10⁻⁶".
Ticks LogTicks(Range range, int target);

// The labels of categories at 1, 2, …, n, at most about `room` of them: all,
// or the first and every multiple of a step of 1, 2 or 5 times a power of
// ten, and the last where it stands at least half a step from those.
Ticks CategoryTicks(const std::vector<std::string>& labels, std::size_t room);

// A tick value as a label: fixed decimals, a true minus sign (U+2212), a
// point whatever the locale, and never "−0".
std::string TickLabel(double value, int decimals);

// Where one estimate is drawn, in axis units (x across, y up), after the
// choice of orientation.  A coordinate beyond its axis, infinite or not, is
// put on the edge and its `out` is −1 or +1 for the low or high edge; the
// interval bar is likewise cut at the edges, and left out when it lies wholly
// beyond one of them.  The bar is horizontal: the d' interval in
// Pc-against-d' figures, the same interval as Pc (through the curve) in
// inverted ones.  `edge` is +1 or −1 when the point lies on or beyond the top
// or bottom of the plot (all or no answers correct): such estimates are drawn
// in lanes of their own there, since their bars would lie on the frame.
struct PlacedEstimate {
  double x = 0, y = 0;
  int outX = 0, outY = 0;
  bool hasBar = false;
  double barLo = 0, barHi = 0;
  bool barLoCut = false, barHiCut = false;
  int edge = 0;
};
PlacedEstimate PlaceEstimate(const Estimate& estimate, const FigureSpec& spec);

}  // namespace mafc::plot
