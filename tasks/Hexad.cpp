// hexad (unspecified): six stimuli, three from each class; the observer
// sorts them into two groups of three that belong together, and is right
// when each group holds one class.  The Thurstonian model (Eberhardt, Aubry
// and Robinson, 2008) takes one perceptual dimension, on which the grouping
// with the smallest spread within its groups (the sum of the two ranges, or
// of the squared deviations from each group's mean) is always the sorted
// split: the three lowest and the three highest.  (Two points of different
// groups out of order can be exchanged, which shrinks both ranges or leaves
// them; tests/tasks checks it against all ten splits.)  With the classes A at
// 0 and B at d', the answer is right when all A lie below all B or all above:
//
//   Pc = T(d') + T(−d'),   T(d) = P(max A < min B)
//                               = 3 ∫ φ(x) Φ(x)² Φ(d − x)³ dx,       p_g = 2/20 = 1/10
//
// (x the largest A, with density 3φΦ², and each B above it), and the parts
//
//   1 − Pc   = E(d') − T(−d'),   E(d) = 1 − T(d) = 3 ∫ φ Φ² Φ(x − d)(1 + Φ(d − x) + Φ(d − x)²) dx
//   ∂Pc/∂d'  = T′(d') − T′(−d'),  T′(d) = 9 ∫ φ(x) Φ(x)² Φ(d − x)² φ(d − x) dx,
//
// every integrand positive, the factor 1 − Φ³ written as a product so that
// it keeps its digits where Φ(d − x) is near 1.  E − T(−d) loses nothing
// (T(−d) ≤ 1/20 ≤ E/18), T′(d') − T′(−d') little from d' = ½ up (the second
// is under a quarter of the first there).
//
// Below d' = ½ the difference of T′ and the excess Pc − 1/10 (which vanish
// like d' and d'²) are taken from the series of Pc in d'² about 0 instead,
// Pc = 1/10 + Σ c_k d'^(2k), whose coefficients tasks/make_hexad_series.py
// computed with mpmath at 40 digits (the d² coefficient 0.1735: Pc rises
// quadratically from the guessing rate).  At d' = ½ the 16th term is under
// 1e−30 of the sum.
//
// The integrals are adaptive Gauss–Kronrod (tasks/Quadrature.h), each
// integrand scaled by e^(d'²/4) (E and T′(d')) or e^(3d'²/4) (the
// reflection T(−d'), T′(−d')), the logarithm of its peak, so that nothing
// underflows out to d' = 200 (1 − Pc ≈ e^−10000), over a finite interval
// around the peak: with Φ(−t) ≤ e^(−t²/2)/2 for t ≥ 0, each scaled
// integrand is at most 9/√(2π) e^(−(x − c)²) about its centre c = ±d'/2 (and
// at most 9φ(x) for any d'), so the interval [c − 12, c + 12] widened to
// hold [−12, 12] leaves out less than e^−144 of a scaled integral that is at
// least 1e−15 out to d' = 200; the Kronrod
// sums are within rounding of 40-digit quadrature (tests/tasks).
//
// From d' = 16 the reflections are left out, as below rounding: all B below
// all A needs B_i < A_i for three independent pairs, so T(−d) ≤ Φ(−d/√2)³,
// while E(d) ≥ P(A₁ > B₁) = Φ(−d/√2), a ratio under Φ(−d/√2)² < 1e−55; and
// as Φ(x)Φ(−d − x) ≤ Φ(−d/2) for every x, T′(−d) ≤ (9/2π) √π e^(−d²/4)
// Φ(−d/2)², against T′(d) ≥ (9/2π) e^(−d²/4) ∫ over |x − d/2| < ½ of
// e^(−(x − d/2)²) Φ(½)² ≥ e^(−d²/4)/2: a ratio under 2 Φ(−8)² < 1e−30.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "precise/NormalTails.h"
#include "tasks/Quadrature.h"
#include "tasks/SymmetricTask.h"
#include "tasks/TaskList.h"

namespace mafc::tasks {
namespace {

using precise::LogNormalCdf;
using precise::LogNormalPdf;
using precise::LogNormalTails;

constexpr double kSeriesUpTo = 0.5;
constexpr double kReflectedUpTo = 16.0;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHalfWidth = 12.0;
constexpr double kLog3 = 1.0986122886681098;
constexpr double kLog9 = 2.1972245773362196;

// Pc − 1/10 = Σ c_k d^(2k), k = 1, …, 16 (tasks/make_hexad_series.py).
constexpr std::array<double, 16> kSeries = {
    1.73490540775154189332e-1,  -8.51983596577440644908e-3, -1.41850561012706125245e-3,
    3.41078357284724508013e-4,  -4.08406066361382425655e-5, 3.5728451822719642143e-6,
    -2.54596186465611097641e-7, 1.55677163682644167491e-8,  -8.42254461970950755638e-10,
    4.1134677458220585947e-11,  -1.83897870836236430033e-12, 7.60250892898069087921e-14,
    -2.92869671922136159324e-15, 1.05759995786702528169e-16, -3.59733567145852946177e-18,
    1.15710711133655123434e-19,
};

// log ∫ exp(logF(x) + scale) dx − scale over [centre − 12, centre + 12]
// widened to hold [−12, 12].
template <class LogF>
double LogIntegral(LogF logF, double centre, double scale, const char* what) {
  const double lo = std::min(-kHalfWidth, centre - kHalfWidth);
  const double hi = std::max(kHalfWidth, centre + kHalfWidth);
  const double value =
      Integrate([&](double x) { return std::exp(logF(x) + scale); }, lo, hi, what);
  return std::log(value) - scale;
}

// log T(d) for any real d.
double LogT(double d) {
  return LogIntegral(
      [d](double x) { return kLog3 + LogNormalPdf(x) + 2 * LogNormalCdf(x) + 3 * LogNormalCdf(d - x); },
      d / 2, d < 0 ? 0.75 * d * d : 0.0, "hexad's Pc");
}

// log T′(d) for any real d.
double LogTSlope(double d) {
  return LogIntegral(
      [d](double x) {
        return kLog9 + LogNormalPdf(x) + 2 * LogNormalCdf(x) + 2 * LogNormalCdf(d - x) +
               LogNormalPdf(d - x);
      },
      d / 2, (d < 0 ? 0.75 : 0.25) * d * d, "hexad's slope");
}

// log E(d) = log(1 − T(d)), d ≥ 0.
double LogE(double d) {
  return LogIntegral(
      [d](double x) {
        const precise::NormalLogTails t = LogNormalTails(x - d);  // Φ(x − d), Φ(d − x)
        const double q = std::exp(t.logSf);
        return kLog3 + LogNormalPdf(x) + 2 * LogNormalCdf(x) + t.logCdf + std::log1p(q + q * q);
      },
      d / 2, 0.25 * d * d, "hexad's error rate");
}

class Hexad final : public SymmetricTask {
 public:
  std::string_view Name() const override { return "hexad"; }

 protected:
  std::int64_t Alternatives(std::int64_t) const override { return 10; }

  LogTaskValue EvaluateLog(double d, std::int64_t) const override {
    if (d < kSeriesUpTo) {
      const double x = d * d;
      double excess = 0, slope = 0;  // over d² and over 2d
      for (std::size_t k = kSeries.size(); k-- > 0;) {
        excess = excess * x + kSeries[k];
        slope = slope * x + static_cast<double>(k + 1) * kSeries[k];
      }
      // excess·d² ≤ 0.044: 9/10 minus it loses nothing.
      return {2 * std::log(d) + std::log(excess), std::log(0.9 - excess * x),
              std::log(2 * d) + std::log(slope)};
    }
    const bool reflected = d < kReflectedUpTo;
    const double logE = LogE(d), logReflected = reflected ? LogT(-d) : -kInf;
    const double logError = logE + std::log1p(-std::exp(logReflected - logE));
    const double logSlope = LogTSlope(d);
    const double logSlopeReflected = reflected ? LogTSlope(-d) : -kInf;
    // Pc − 1/10 = 9/10 − (1 − Pc): at d' ≥ ½ the excess is over 0.043 and
    // the subtraction costs under five bits of the error rate's rounding.
    return {std::log(0.9 - std::exp(logError)), logError, logSlope + std::log1p(-std::exp(logSlopeReflected - logSlope))};
  }
};

}  // namespace

const Task& HexadTask() {
  static const Hexad task;
  return task;
}

}  // namespace mafc::tasks
