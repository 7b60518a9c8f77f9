#include "plot/Curves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "precise/Precise.h"

namespace mafc::plot {

std::vector<CurvePoint> SampleCurve(std::int64_t k, Range dprime, Range pc,
                                    int count) {
  // Pc rises with d', so the visible stretch is the d' interval between the
  // d' of the Pc range's ends.
  double lo = dprime.lo;
  double hi = dprime.hi;
  if (pc.lo > 0 && pc.lo < 1) lo = std::max(lo, precise::DPrime(k, pc.lo));
  if (pc.hi > 0 && pc.hi < 1) hi = std::min(hi, precise::DPrime(k, pc.hi));
  if (pc.hi <= 0 || pc.lo >= 1 || !(lo < hi)) return {};
  std::vector<CurvePoint> points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) {
    // Both ends computed directly, not by accumulating steps.
    const double d = i == count - 1 ? hi : lo + (hi - lo) * i / (count - 1);
    const double p = std::clamp(precise::Pc(k, d), pc.lo, pc.hi);
    points.push_back({d, p});
  }
  return points;
}

Ticks NiceTicks(Range range, int target) {
  const double raw = (range.hi - range.lo) / std::max(target, 1);
  const int exponent = static_cast<int>(std::floor(std::log10(raw)));
  const double unit = std::pow(10.0, exponent);
  double mantissa = 10;
  for (double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * unit * (1 + 1e-9)) {
      mantissa = m;
      break;
    }
  }
  Ticks ticks;
  ticks.step = mantissa * unit;
  // A step of 10^e with e < 0 needs −e decimals; mantissa 10 lifts it.
  ticks.decimals = std::max(0, -(mantissa == 10 ? exponent + 1 : exponent));
  // Each tick is an integer multiple of the step, computed afresh, so that
  // no drift from repeated addition reaches a label.
  const double eps = 1e-9;
  const auto first = static_cast<long long>(std::ceil(range.lo / ticks.step - eps));
  const auto last = static_cast<long long>(std::floor(range.hi / ticks.step + eps));
  for (long long n = first; n <= last; ++n) {
    ticks.values.push_back(static_cast<double>(n) * ticks.step);
  }
  ticks.first = ticks.values.empty() ? range.lo : ticks.values.front();
  return ticks;
}

std::string TickLabel(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
  std::string text = buffer;
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !zero) text = "\u2212" + text;
  return text;
}

namespace {

// `value` put into [range.lo, range.hi]; `out` says which edge it passed.
double Clamped(double value, Range range, int& out) {
  out = value < range.lo ? -1 : value > range.hi ? 1 : 0;
  return std::clamp(value, range.lo, range.hi);
}

}  // namespace

PlacedEstimate PlaceEstimate(const Estimate& e, const FigureSpec& spec) {
  const Range xr = spec.invert ? spec.pc : spec.dprime;
  const Range yr = spec.invert ? spec.dprime : spec.pc;
  PlacedEstimate placed;
  double barLo = e.ciLower;
  double barHi = e.ciUpper;
  if (spec.invert) {
    // The d' bounds as Pc on the same curve: Pc(±inf) is 1 or 0, so the bar
    // always ends inside [0, 1].
    barLo = precise::Pc(e.k, e.ciLower);
    barHi = precise::Pc(e.k, e.ciUpper);
  }
  placed.x = Clamped(spec.invert ? e.pc : e.dprime, xr, placed.outX);
  placed.y = Clamped(spec.invert ? e.dprime : e.pc, yr, placed.outY);
  int loOut = 0;
  int hiOut = 0;
  placed.barLo = Clamped(barLo, xr, loOut);
  placed.barHi = Clamped(barHi, xr, hiOut);
  placed.barLoCut = loOut != 0;
  placed.barHiCut = hiOut != 0;
  // A bar wholly beyond one edge has nothing to show beside the point's
  // arrow.  A point beyond the y axis keeps its bar, drawn along that edge:
  // the interval across is still what the row says.
  placed.hasBar = !(loOut != 0 && loOut == hiOut) && placed.barLo < placed.barHi;
  return placed;
}

}  // namespace mafc::plot
