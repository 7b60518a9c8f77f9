// The numbers behind a figure, apart from any drawing: curve samples from the
// precise engine, tick positions, and where an estimate lands on the axes.
// Qt-free, so that the tests can check them directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/Figure.h"

namespace mafc::plot {

struct CurvePoint {
  double dprime;
  double pc;
};

// Pc(K, d') at `count` d' spaced evenly over the part of the d' range whose Pc
// lies within the Pc range, both ends included, so that the curve meets the
// edge of the plot exactly where it leaves it.  Empty when the curve does not
// pass through the plotted window.
std::vector<CurvePoint> SampleCurve(std::int64_t k, Range dprime, Range pc,
                                    int count);

// Major ticks: multiples of `step` (1, 2 or 5 times a power of ten) from
// `first` to the end of the range, about `target` of them; `decimals` shows
// every tick exactly.
struct Ticks {
  double first;
  double step;
  int decimals;
  std::vector<double> values;
};
Ticks NiceTicks(Range range, int target);

// A tick value as a label: fixed decimals, a true minus sign (U+2212), and
// never "−0".
std::string TickLabel(double value, int decimals);

// Where one estimate is drawn, in axis units (x across, y up), after the
// choice of orientation.  A coordinate beyond its axis, infinite or not, is
// put on the edge and its `out` is −1 or +1 for the low or high edge; the
// interval bar is likewise cut at the edges, and left out when it lies wholly
// beyond one of them.  The bar is horizontal: the d' interval in
// Pc-against-d' figures, the same interval as Pc (through the curve) in
// inverted ones.
struct PlacedEstimate {
  double x = 0, y = 0;
  int outX = 0, outY = 0;
  bool hasBar = false;
  double barLo = 0, barHi = 0;
  bool barLoCut = false, barHiCut = false;
};
PlacedEstimate PlaceEstimate(const Estimate& estimate, const FigureSpec& spec);

}  // namespace mafc::plot
