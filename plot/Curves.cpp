#include "plot/Curves.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "precise/Precise.h"
#include "tasks/Task.h"

namespace mafc::plot {

tasks::KOption CurveK(const CurveSpec& curve) {
  return curve.k == 0 ? tasks::KOption() : tasks::KOption(curve.k);
}

std::vector<CurvePoint> SampleCurve(const CurveSpec& curve, Range dprime, Range pc,
                                    int count) {
  const tasks::Task& task = tasks::FindTask(curve.task);
  const tasks::KOption k = CurveK(curve);
  // Pc rises with d' (from d' = 0 for an even task, whose inverse gives the
  // d' ≥ 0), so the visible stretch is the d' interval between the d' of the
  // Pc range's ends.  Pc never falls below `bottom` on that stretch.
  double lo = dprime.lo;
  double hi = dprime.hi;
  double bottom = 0;
  // A task even in d' is drawn over d' >= 0, above its guessing rate.
  if (task.Support() == tasks::DPrimeSupport::NonNegative) {
    lo = std::max(lo, 0.0);
    bottom = task.GuessingRate(k);
  }
  if (pc.lo > bottom && pc.lo < 1) lo = std::max(lo, task.DPrime(pc.lo, k));
  if (pc.hi > bottom && pc.hi < 1) hi = std::min(hi, task.DPrime(pc.hi, k));
  if (pc.hi <= bottom || pc.lo >= 1 || !(lo < hi)) return {};
  // Both ends computed directly, not by accumulating steps.
  const auto at = [&](int i) { return i == count - 1 ? hi : lo + (hi - lo) * i / (count - 1); };
  std::vector<CurvePoint> points;
  points.reserve(count);
  if (count <= kExactCurveSamples) {
    for (int i = 0; i < count; ++i) {
      const double d = at(i);
      points.push_back({d, std::clamp(task.Pc(d, k), pc.lo, pc.hi)});
    }
    return points;
  }
  // Pc and its slope exactly at every kCurveNodeStep-th point and at the
  // last, and between them the cubic that matches both at its two ends.
  // Between nodes h apart that cubic is within h^4/384 max|d^4 Pc/dd'^4| of
  // Pc; with 100 intervals or more over the plotted d' range this is far
  // below a pixel (the tests hold the steepest curves to it), and a task
  // whose Pc is a slow integral draws in an eighth of the time.
  tasks::PcValue left = task.Evaluate(at(0), k);
  for (int first = 0; first < count - 1;) {
    const int last = std::min(first + kCurveNodeStep, count - 1);
    const tasks::PcValue right = task.Evaluate(at(last), k);
    const double d0 = at(first);
    const double h = at(last) - d0;
    for (int i = first; i < last; ++i) {
      const double t = (at(i) - d0) / h;
      const double p = i == first ? left.pc
                                  : (2 * t * t * t - 3 * t * t + 1) * left.pc +
                                        (t * t * t - 2 * t * t + t) * h * left.slope +
                                        (-2 * t * t * t + 3 * t * t) * right.pc +
                                        (t * t * t - t * t) * h * right.slope;
      points.push_back({at(i), std::clamp(p, pc.lo, pc.hi)});
    }
    left = right;
    first = last;
  }
  points.push_back({hi, std::clamp(left.pc, pc.lo, pc.hi)});
  return points;
}

bool AllMafc(const FigureSpec& spec) {
  return std::all_of(spec.curves.begin(), spec.curves.end(), [](const CurveSpec& c) {
    return &tasks::FindTask(c.task) == &tasks::DefaultTask();
  });
}

std::string CurveName(const FigureSpec& spec, std::size_t i) {
  const CurveSpec& c = spec.curves[i];
  const std::string k = "K = " + std::to_string(c.k);
  if (AllMafc(spec)) return k;
  return c.k == 0 ? c.task : c.task + ", " + k;
}

namespace {

// The fewest decimals (up to 6) that show `value` to within a millionth of
// the step it sits between.
int DecimalsFor(double value, int atLeast) {
  for (int d = atLeast; d < 6; ++d) {
    const double scale = std::pow(10.0, d);
    if (std::fabs(std::round(value * scale) - value * scale) < 1e-6) return d;
  }
  return std::max(atLeast, 6);
}

}  // namespace

Ticks NiceTicks(Range range, int target) {
  Ticks ticks;
  const double span = range.hi - range.lo;
  if (!std::isfinite(range.lo) || !std::isfinite(range.hi) || !std::isfinite(span) ||
      !(span > 0)) {
    return ticks;
  }
  target = std::clamp(target, 2, 20);
  // Scores: a limit off the ticks costs more than a count away from the
  // target, the low one most (a reader looks for where the axis starts).
  const double eps = 1e-9;
  const int top = static_cast<int>(std::floor(std::log10(span)));
  double bestScore = HUGE_VAL;
  double firstTick = 0;
  double lastTick = 0;
  for (int e = top - 3; e <= top; ++e) {
    for (double m : {5.0, 2.0, 1.0}) {
      const double step = m * std::pow(10.0, e);
      const double lo = range.lo / step;
      const double hi = range.hi / step;
      // Far beyond what a long long or a label holds: not a usable step.
      if (!(std::fabs(lo) < 1e15 && std::fabs(hi) < 1e15)) continue;
      const double first = std::ceil(lo - eps);
      const double last = std::floor(hi + eps);
      const double count = last - first + 1;
      if (count < 2 || count > 2 * target) continue;
      const bool loOn = std::fabs(lo - std::round(lo)) < eps;
      const bool hiOn = std::fabs(hi - std::round(hi)) < eps;
      // Three ticks or fewer leave an axis hard to read; on a tie the
      // larger step (met first) wins.
      const double score = (loOn ? 0 : 2) + (hiOn ? 0 : 1) +
                           std::fabs(count - (target + 1)) / (target + 1) + (count <= 3 ? 0.5 : 0);
      if (score < bestScore - 1e-12) {
        bestScore = score;
        ticks.step = step;
        ticks.decimals = std::max(0, -e);
        firstTick = first;
        lastTick = last;
      }
    }
  }
  if (ticks.step > 0) {
    // Each tick an integer multiple of the step, computed afresh, so that no
    // drift from repeated addition reaches a label.
    for (double n = firstTick; n <= lastTick; n += 1) ticks.values.push_back(n * ticks.step);
  }
  // The limits labelled too; a tick within half a step of one makes way.
  const double room = ticks.step > 0 ? 0.5 * ticks.step : 0;
  auto near = [&](double a, double b) { return std::fabs(a - b) < room * (1 - eps); };
  auto onTick = [&](double v) {
    return std::any_of(ticks.values.begin(), ticks.values.end(),
                       [&](double t) { return std::fabs(t - v) <= eps * ticks.step; });
  };
  const bool addLo = !onTick(range.lo);
  const bool addHi = !onTick(range.hi);
  std::erase_if(ticks.values, [&](double t) {
    return (addLo && near(t, range.lo)) || (addHi && near(t, range.hi));
  });
  std::vector<int> decimals(ticks.values.size(), ticks.decimals);
  if (addLo) {
    ticks.values.insert(ticks.values.begin(), range.lo);
    decimals.insert(decimals.begin(), DecimalsFor(range.lo, ticks.decimals));
  }
  if (addHi) {
    ticks.values.push_back(range.hi);
    decimals.push_back(DecimalsFor(range.hi, ticks.decimals));
  }
  for (std::size_t i = 0; i < ticks.values.size(); ++i) {
    ticks.labels.push_back(TickLabel(ticks.values[i], decimals[i]));
  }
  return ticks;
}

namespace {

// "10⁻⁶", "2×10⁶": a power-of-ten multiple in superscripts.
std::string PowerLabel(int mantissa, int exponent) {
  static const char* const kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string power;
  for (const char c : std::to_string(std::abs(exponent))) power += kDigits[c - '0'];
  if (exponent < 0) power = "\u207b" + power;
  return (mantissa == 1 ? std::string() : std::to_string(mantissa) + "\u00d7") + "10" + power;
}

std::string StimulusLabel(int mantissa, int exponent) {
  // Plain decimals from 0.001 to 99999, powers beyond.
  if (exponent >= -3 && exponent <= 4) {
    return TickLabel(mantissa * std::pow(10.0, exponent), std::max(0, -exponent));
  }
  return PowerLabel(mantissa, exponent);
}

}  // namespace

Ticks LogTicks(Range range, int target) {
  Ticks ticks;
  if (!(range.lo > 0) || !(range.hi > range.lo) || !std::isfinite(range.hi)) return ticks;
  const double lo = std::log10(range.lo);
  const double hi = std::log10(range.hi);
  const double eps = 1e-9;
  const int first = static_cast<int>(std::ceil(lo - eps));
  const int last = static_cast<int>(std::floor(hi + eps));
  const int decades = last - first + 1;
  const auto add = [&](int mantissa, int exponent) {
    const double at = std::log10(static_cast<double>(mantissa)) + exponent;
    if (at < lo - eps || at > hi + eps) return;
    ticks.values.push_back(at);
    ticks.labels.push_back(StimulusLabel(mantissa, exponent));
  };
  if (decades >= 3) {
    // Every n-th power, on multiples of n, so that 1 stays among them.
    const int every = std::max(1, (decades + target - 1) / target);
    const int start = static_cast<int>(std::ceil(static_cast<double>(first) / every)) * every;
    for (int e = start; e <= last; e += every) add(1, e);
    return ticks;
  }
  for (const std::vector<int>& mantissas :
       {std::vector<int>{1, 2, 5}, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
    ticks.values.clear();
    ticks.labels.clear();
    for (int e = first - 1; e <= last; ++e) {
      for (const int m : mantissas) add(m, e);
    }
    if (ticks.values.size() >= 3) return ticks;
  }
  // Narrower than a step of 1 to 2: the ends, with the digits they need.
  ticks.values = {lo, hi};
  ticks.labels.clear();
  for (const double v : {range.lo, range.hi}) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                         std::chars_format::general, 4);
    ticks.labels.emplace_back(buffer.data(), ec == std::errc() ? end : buffer.data());
  }
  return ticks;
}

Ticks CategoryTicks(const std::vector<std::string>& labels, std::size_t room) {
  Ticks ticks;
  const std::size_t n = labels.size();
  if (n == 0) return ticks;
  room = std::max<std::size_t>(room, 2);
  // A step of 1, 2 or 5 times a power of ten: the first, then every
  // multiple of the step, as one counts assessors.
  std::size_t step = 1;
  for (std::size_t scale = 1; (n + step - 1) / step > room; scale *= 10) {
    for (const std::size_t m : {1, 2, 5}) {
      step = m * scale;
      if ((n + step - 1) / step <= room) break;
    }
  }
  const auto add = [&](std::size_t i) {
    ticks.values.push_back(static_cast<double>(i));
    ticks.labels.push_back(labels[i - 1]);
  };
  add(1);
  for (std::size_t i = step; i <= n; i += step) {
    if (i > 1 && (step == 1 || i >= 1 + step / 2)) add(i);
  }
  // The last one too, unless it is within half a step of a shown one.
  if (ticks.values.back() != static_cast<double>(n) &&
      static_cast<double>(n) - ticks.values.back() >= static_cast<double>(step) / 2) {
    add(n);
  }
  return ticks;
}

std::string TickLabel(double value, int decimals) {
  // to_chars, unlike printf, never takes the decimal comma of a locale.
  std::array<char, 400> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::fabs(value), std::chars_format::fixed,
                                       std::clamp(decimals, 0, 17));
  std::string text = ec == std::errc() ? std::string(buffer.data(), end) : std::string("?");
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
  placed.edge = placed.outY != 0         ? placed.outY
                : placed.y == yr.hi       ? 1
                : placed.y == yr.lo       ? -1
                                          : 0;
  return placed;
}

}  // namespace mafc::plot
