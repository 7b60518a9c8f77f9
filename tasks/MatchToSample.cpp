// match-to-sample (K ≥ 2): a sample, then K comparisons of which one is from
// the sample's class and K − 1 from the other; the observer chooses the
// comparison closest to the sample (differencing).  With the sample s and
// its match t from class 0 and the n = K − 1 foils F from class d', the
// answer is right when every foil lies outside the interval of radius
// r = |t − s| around s:
//
//   Pc = ∬ φ(s) φ(t) G(s, |t − s|)^n ds dt,   p_g = 1/K,
//   G(s, r) = P(|F − s| > r) = Φ(−(s + r − d')) + Φ(s − r − d').
//
// Each foil's condition depends on both s and r, so no variable can be
// integrated in closed form for n > 1; K = 2 is ABX in closed form
// (tasks/Abx.cpp), which this task uses there.  For K > 2 the integral is
// taken over s and r ≥ 0 (t = s ± r, density φ(s + r) + φ(s − r)), which
// removes the kink of |t − s|:
//
//   Pc      = ∫ φ(s) ∫₀^∞ [φ(s + r) + φ(s − r)] G^n dr ds
//   1 − Pc  = ∫ φ(s) ∫₀^∞ [φ(s + r) + φ(s − r)] (1 − G^n) dr ds
//   ∂Pc/∂d' = ∫ φ(s) ∫₀^∞ [φ(s + r) + φ(s − r)] n G^(n−1)
//                                   [φ(s + r − d') − φ(s − r − d')] dr ds
//
// where φ(s + r − d') − φ(s − r − d') = φ(s + r − d')(1 − e^(2r(s − d'))) has
// the sign of d' − s for every r, so each side of s = d' is one-signed.
//
// with 1 − G = Φ(s + r − d') − Φ(s − r − d') formed from the smaller tails
// and 1 − G^n = −expm1(n log1p(−(1 − G))).  The smaller of Pc and 1 − Pc is
// integrated, the other is 1 minus it.  Where the answer is wrong the mass
// sits near s = d'/3, r = d'/2 (a foil at 5d'/6 and t = −d'/6: exponent
// d'²/12 as for ABX, with curvature 3 in s), so s runs over
// [min(−9, d'/3 − 8), max(9, d'/3 + 8)] and r up to RUpper(s) below; the
// error and slope integrands are scaled by e^(d'²/12) so that their tails do
// not underflow.
//
// Three ways to sum these, the first that passes its check taken:
//   - Gauss–Hermite rules in the rotated frame a = (s + t)/√2,
//     b = (t − s)/√2 (RotatedValues): 0.2 to 1 ms, for K up to 12 and d'
//     up to 10, where G^n is smooth on the scale of the nodes;
//   - panels of Gauss–Legendre rules over the box above: wide panels for
//     small K (2 ms at d' > 10), and beyond K = 12 panels that follow the
//     step of G^n in r and in s (TensorSums): 4 to 6 ms for every K up to
//     kMaxK;
//   - adaptive Gauss–Kronrod where two panel rules disagree.
//
// Near d' = 0 (up to kNearZeroD) the excess Pc − 1/K is integrated on its
// own, as the integral of a second difference in d' formed with its own
// relative accuracy (ExcessNodeSums), and Pc and 1 − Pc come from it; this
// costs about three times the other sums.  Beyond, the excess is the
// difference Pc − 1/K, which loses at most log10(Pc/excess) digits there
// (2 at K = 3, d' = 1/4).  The slope is a sum of terms of both signs that
// cancel to O(d'): below d' ≈ 0.01 it is accurate to about 1e−17/slope
// relative (3e−13 at 0.001).  Checked against 2-D Gauss–Legendre sums in
// mpmath at 20 and 30 digits, at large K with pieces graded to the step
// (tests/tasks), and for K = 2 against ABX.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include <boost/math/quadrature/gauss.hpp>

#include "precise/NormalTails.h"
#include "precise/Stop.h"
#include "tasks/HermiteRules.h"
#include "tasks/Quadrature.h"
#include "tasks/TaskList.h"
#include "tasks/TwoDecisions.h"

namespace mafc::tasks {
namespace {

using precise::LogNormalPdf;
using precise::LogNormalTails;

constexpr double kLn2 = 0.69314718055994530942;

// log(1 − e^x) for x ≤ 0.
double Log1mExp(double x) {
  return x > -kLn2 ? std::log(-std::expm1(x)) : std::log1p(-std::exp(x));
}

// The logarithms of one node's pieces.
struct Node {
  double logDensity;  // log φ(s) + log(φ(s + r) + φ(s − r))
  double logG;        // log G
  double log1mGn;     // log(1 − G^n)
  double logPdfA;     // log φ(s + r − d)
};

Node At(double s, double r, double d, double n) {
  const double a = s + r - d, b = s - r - d;  // a ≥ b
  const precise::NormalLogTails ta = LogNormalTails(a), tb = LogNormalTails(b);
  // log(1 − G) = log(Φ(a) − Φ(b)) from the tails on the far side of 0.
  double logInside;
  if (b >= 0) logInside = tb.logSf + Log1mExp(ta.logSf - tb.logSf);
  else if (a <= 0) logInside = ta.logCdf + Log1mExp(tb.logCdf - ta.logCdf);
  else logInside = Log1mExp(LogAddExp(ta.logSf, tb.logCdf));
  const double logG = logInside < -kLn2 ? std::log1p(-std::exp(logInside))
                                        : LogAddExp(ta.logSf, tb.logCdf);
  return {LogNormalPdf(s) + LogAddExp(LogNormalPdf(s + r), LogNormalPdf(s - r)),
          logG, Log1mExp(n * logG), LogNormalPdf(a)};
}

// The end of the range of r at s.  Every integrand is at most
// φ(s)·(φ(s + r) + φ(s − r)) times factors up to 1 (n·φ for the slope), and
// beyond r = |s| + √(144 + d'²/6 − s²) that bound is below e^−(72 + d'²/12),
// e^−72 of the error's mass, whatever Φ(s + r − d') is (it tends to 1 there).
// A fixed |s| + 12 cut the error where the foil's tail saturates: at d' = 40
// the region beyond it held 3e−9 of 1 − Pc.
double RUpper(double s, double d) {
  return std::fabs(s) + std::sqrt(std::max(144.0, 144.0 + d * d / 6.0 - s * s));
}

enum class Integral { kCorrect, kError, kSlope };

// The integral over s and r, scaled by e^shift.
double Integrate2D(Integral which, double d, double n, double shift) {
  const double sLo = std::min(-9.0, d / 3 - 8.0), sHi = std::max(9.0, d / 3 + 8.0);
  const double logN = std::log(n);
  // An inner integral far from the mass may converge slowly without
  // mattering: its error counts against the whole, at most the worst inner
  // error times the length of the range of s.
  double worstInnerError = 0;
  const auto inner = [=, &worstInnerError](double s) {
    precise::PollStop();
    const auto f = [=](double r) {
      const Node v = At(s, r, d, n);
      switch (which) {
        case Integral::kCorrect:
          return std::exp(v.logDensity + n * v.logG + shift);
        case Integral::kError:
          return std::exp(v.logDensity + v.log1mGn + shift);
        case Integral::kSlope:
          // φ(a) − φ(b) = φ(a)(1 − e^(2r(s − d))): one sign for each s.
          return std::exp(v.logDensity + logN + (n - 1) * v.logG + shift + v.logPdfA) *
                 -std::expm1(2.0 * r * (s - d));
      }
      return 0.0;
    };
    const Quadrature q = IntegrateWithError(f, 0.0, RUpper(s, d));
    worstInnerError = std::max(worstInnerError, q.error);
    return q.value;
  };
  // The slope's inner integrals change sign at s = d': each side is
  // integrated on its own.
  double total = 0, l1 = 0;
  for (const auto& [lo, hi] : which == Integral::kSlope && d > sLo && d < sHi
                                  ? std::vector<std::pair<double, double>>{{sLo, d}, {d, sHi}}
                                  : std::vector<std::pair<double, double>>{{sLo, sHi}}) {
    const Quadrature q = IntegrateWithError(inner, lo, hi);
    CheckConverged(q.error, q.value, q.l1, "match-to-sample over s");
    total += q.value;
    l1 += q.l1;
  }
  CheckConverged(worstInnerError * (sHi - sLo), total, l1, "match-to-sample over r");
  return total;
}

// Gauss–Legendre nodes and weights on [−1, 1], expanded from Boost's
// half-tables (non-negative abscissas; 0 first for an odd count).
struct Rule {
  std::vector<double> x, w;
};

template <unsigned N>
Rule MakeRule() {
  using G = boost::math::quadrature::gauss<double, N>;
  Rule rule;
  const auto& xs = G::abscissa();
  const auto& ws = G::weights();
  for (std::size_t i = 0; i < xs.size(); ++i) {
    rule.x.push_back(xs[i]);
    rule.w.push_back(ws[i]);
    if (xs[i] != 0) {
      rule.x.push_back(-xs[i]);
      rule.w.push_back(ws[i]);
    }
  }
  return rule;
}

// The three integrals of one tensor rule, with the error and slope scaled
// by e^shift.
struct Sums {
  double correct, error, slope;
  // Near d' = 0 only (ExcessNodeSums): Pc − 1/K.
  double excess = 0;
};

// The three integrands at one point, in plain doubles: used only where
// 1 − Pc is far above the underflow (the rotated rules up to d' = 10, the
// panels up to kPlainMaxD).
Sums NodeSums(double s, double r, double d, double n) {
  constexpr double kInvSqrt2 = 0.70710678118654752440;
  constexpr double kInvSqrt2Pi = 0.39894228040143267794;
  const double a = (s + r - d) * kInvSqrt2, b = (s - r - d) * kInvSqrt2;  // a ≥ b
  const double ca = std::erfc(a), cb = std::erfc(-b);
  const double g = 0.5 * (ca + cb);  // Φ(−(s + r − d)) + Φ(s − r − d)
  // 1 − G = Φ(s + r − d) − Φ(s − r − d): 1 − G itself loses at most a bit
  // while G ≤ 1/2; above, from the tails on the far side of 0 (or from erf,
  // a sum, when 0 lies between).
  const double inside = g <= 0.5  ? 1.0 - g
                        : b >= 0  ? 0.5 * (std::erfc(b) - ca)
                        : a <= 0  ? 0.5 * (std::erfc(-a) - cb)
                                  : 0.5 * (std::erf(a) - std::erf(b));
  const double gn1 = std::pow(g, n - 1);
  // φ(s + r − d) − φ(s − r − d) = φ(s + r − d)(1 − e^(2r(s − d))).
  const double pdfDifference =
      kInvSqrt2Pi * std::exp(-a * a) * -std::expm1(2.0 * r * (s - d));
  return {gn1 * g, -std::expm1(n * std::log1p(-inside)), n * gn1 * pdfDifference};
}

// Near d' = 0, Pc − 1/K from Pc keeps only the digits of 1/K (at d' = 0.01
// at K = 3, 1e−11 relative of an excess of 1.1e−5).  Pc(d') = Pc(−d') and
// the weight is even in s, so the excess is the integral of the second
// difference ½(G_d^n + G_−d^n) − G_0^n, formed at each node with its own
// relative accuracy: with x₁ = −s − r and x₂ = s − r,
// G_d = Φ(x₁ + d') + Φ(x₂ − d'), and the changes Φ(x ± h) − Φ(x) =
// φ(x)(±odd + even) from the Taylor series of Φ about x,
//   Φ(x + h) − Φ(x) = φ(x) Σ_{m≥1} (−1)^(m−1) He_(m−1)(x) h^m/m!,
// whose terms for h ≤ kNearZeroD and the |x| that matter (up to 10, where
// φ(x) < 1e−22) fall below 1e−17 of the sum within kTaylorTerms.
constexpr double kNearZeroD = 0.25;
constexpr int kTaylorTerms = 34;

// h^m/m! for m = 1 … kTaylorTerms: the same for every node of one d'.
struct TaylorPowers {
  std::array<double, kTaylorTerms + 1> c{};
  double gauss;  // e^(−h²/2)
  explicit TaylorPowers(double h) : gauss(std::exp(-0.5 * h * h)) {
    c[0] = 1;
    for (int m = 1; m <= kTaylorTerms; ++m) c[m] = c[m - 1] * h / m;
  }
};

struct Shifts {
  double odd, even;
};

Shifts TaylorShifts(double x, const TaylorPowers& p) {
  double odd = 0, even = 0, he = 1, hePrevious = 0;  // He_(m−1), He_(m−2)
  for (int m = 1; m <= kTaylorTerms; m += 2) {
    odd += he * p.c[m];
    double next = x * he - (m - 1) * hePrevious;
    hePrevious = he;
    he = next;
    even -= he * p.c[m + 1];
    next = x * he - m * hePrevious;
    hePrevious = he;
    he = next;
  }
  return {odd, even};
}

// The excess's second difference and the slope at one node (Pc and 1 − Pc
// come from the excess).  With δ± = G_±d − G_0 and A, B = n log(1 + δ±/G_0),
// the second difference is G_0^n (e^S cosh T − 1) = G_0^n (expm1(S) +
// 2e^S sinh²(T/2)), S = (A + B)/2, T = (A − B)/2, where δ₊ + δ₋ (second
// order in d') and δ₊ − δ₋ (first order) come from the even and odd parts
// without cancellation.
Sums ExcessNodeSums(double s, double r, double d, double n, const TaylorPowers& powers) {
  constexpr double kInvSqrt2 = 0.70710678118654752440;
  constexpr double kInvSqrt2Pi = 0.39894228040143267794;
  const double x1 = -s - r, x2 = s - r;
  const double g0 = 0.5 * (std::erfc(-x1 * kInvSqrt2) + std::erfc(-x2 * kInvSqrt2));
  if (!(g0 > 0)) return {};  // every foil inside: nothing left to count
  const double p1 = kInvSqrt2Pi * std::exp(-0.5 * x1 * x1);
  const double p2 = kInvSqrt2Pi * std::exp(-0.5 * x2 * x2);
  const Shifts t1 = TaylorShifts(x1, powers), t2 = TaylorShifts(x2, powers);
  const double plus = p1 * (t1.odd + t1.even) + p2 * (t2.even - t2.odd);
  const double minus = p1 * (t1.even - t1.odd) + p2 * (t2.odd + t2.even);
  const double gd = g0 + plus, gm = g0 + minus;  // G_d, G_−d
  if (!(gd > 0 && gm > 0)) return {};
  // The slope ∂G_d^n/∂d' = nG_d^(n−1)Δ_d, Δ_±d = φ(x₁ ± d') − φ(x₂ ∓ d'), taken
  // as its part odd in d' (the rule is symmetric in s, and the integrand at
  // −s is minus the one at −d'): ∂/∂d' of the second difference,
  // G_0^n e^S (S' cosh T + T' sinh T), where S' = (n/2)(Δ_d G_−d − Δ_−d G_d)/
  // (G_d G_−d) is first order in d' and formed from φ(x + d') − φ(x − d') =
  // −2φ(x)e^(−d'²/2) sinh(xd') without cancellation.
  const double e = powers.gauss;
  const double m1 = -2 * p1 * e * std::sinh(x1 * d), q1 = 2 * p1 * e * std::cosh(x1 * d);
  const double m2 = -2 * p2 * e * std::sinh(x2 * d), q2 = 2 * p2 * e * std::cosh(x2 * d);
  const double deltaPlus = 0.5 * (q1 + m1) - 0.5 * (q2 - m2);
  const double deltaMinus = 0.5 * (q1 - m1) - 0.5 * (q2 + m2);
  const double deltaSum = q1 - q2, deltaDifference = m1 + m2;
  const double sum = 2 * (p1 * t1.even + p2 * t2.even);         // G_d + G_−d − 2G_0
  const double difference = 2 * (p1 * t1.odd - p2 * t2.odd);    // G_d − G_−d
  const double gSum = 2 * g0 + sum;
  const double sMean = 0.5 * n * std::log1p((sum + plus * minus / g0) / g0);
  const double tHalf = 0.25 * n * std::log1p(difference / gm);
  Sums v{};
  if (std::fabs(sMean) + std::fabs(tHalf) < 1) {
    const double g0n = std::pow(g0, n), expS = std::exp(sMean);
    const double sinhT = std::sinh(tHalf);
    v.excess = g0n * (std::expm1(sMean) + 2 * expS * sinhT * sinhT);
    const double product = gd * gm;
    const double sPrime = 0.25 * n * (deltaDifference * gSum - deltaSum * difference) / product;
    const double tPrime = 0.25 * n * (deltaSum * gSum - deltaDifference * difference) / product;
    v.slope = g0n * expS * (sPrime * std::cosh(2 * tHalf) + tPrime * std::sinh(2 * tHalf));
  } else {  // far from d' = 0's values (G_0 small): no digit to lose
    v.excess = 0.5 * (std::pow(gd, n) + std::pow(gm, n)) - std::pow(g0, n);
    v.slope = 0.5 * n * (std::pow(gd, n - 1) * deltaPlus - std::pow(gm, n - 1) * deltaMinus);
  }
  return v;
}

// The panels use plain doubles up to this d', where 1 − Pc is above 1e−90
// and the integrands' parts that matter are far from the underflow, and
// logarithms beyond.
constexpr double kPlainMaxD = 30.0;

// Panels in s and r.  Each integrand is, in each variable, no narrower than
// a Gaussian of width 1/√3 (the error's curvature in s), except where the
// foils' interval test steps, which it does ever more sharply as K grows.
// Up to kRotatedMaxK, panels of 3 in both (kWide); beyond, the panels
// follow the step (kFollowStep, below):
//   - in r, where G^n falls near r = 0 (s near d'), the chance that a foil
//     falls within r of s is about 2r·φ(s − d'), so G^n ≈ e^(−r/h) with
//     h = 1/(2nφ(s − d')), 0.0025 at K = 500: from r = 0 the panels are h,
//     h, 2h, 4h, … while narrower than kStepPanel (on [2^j h, 2^(j+1) h]
//     the integrands change by e^(−2^j) at most);
//   - farther from d' G^n falls where a foil's tail reaches s, over about
//     1/z in r (z the normal quantile of 1/n, 2.9 at K = 500): panels of
//     kStepPanel up to r = |s − d'| + 3, beyond which every foil lies
//     within r of s and G^n is below Φ(−3)^n; then panels of at most 3;
//   - in s, the step moves from r ≈ 0 out to the foils' tail where
//     2nφ(s − d') ≈ 1, at |s − d'| = z = √(2 log(n/√(2π))) (3.3 at
//     K = 500), and the inner integrals change over about 1/z in s there:
//     panels of 0.75 over z ± 1 on both sides of d', 1.5 elsewhere.
// At K = 500 (d' = 0.5, 2, 6) and K = 50 (d' = 2) the 15-point sums on these
// panels are within 2e−15 of 30-point ones, the 10-point sums within 5e−11;
// with panels of 3 or 1.5 in s throughout, the 15-point sum of the slope was
// off by up to 2e−14 and the 10-point one by 2e−9.
struct Layout {
  bool followStep;
  double sPanel;
};
constexpr Layout kWide{false, 3.0}, kFollowStep{true, 1.5};
constexpr double kRPanel = 3.0, kStepPanel = 1.0, kSStepPanel = 0.75, kSStepHalf = 1.0;

// Appends the ends of panels of at most `width` from edges.back() to `to`.
void Fill(std::vector<double>& edges, double to, double width) {
  const double from = edges.back();
  if (!(to > from)) return;
  const int count = static_cast<int>(std::ceil((to - from) / width));
  for (int j = 1; j < count; ++j) edges.push_back(from + (to - from) * j / count);
  edges.push_back(to);
}

void RPanels(const Layout& layout, double s, double d, double n, double rLo, double rHi,
             std::vector<double>& edges) {
  edges.assign(1, rLo);
  if (layout.followStep) {
    if (rLo == 0) {
      // Near d' = 0 the excess holds G at −d' too: the narrower step.
      const double pdf = std::exp(LogNormalPdf(d <= kNearZeroD ? std::fabs(s) - d : s - d));
      double step = 0.5 / (n * pdf);
      for (int j = 0; step < kStepPanel && edges.back() + step < rHi; ++j) {
        edges.push_back(edges.back() + step);
        if (j > 0) step *= 2;
      }
    }
    // Near d' = 0 for both G_d and G_−d (the panels stay symmetric in s).
    const double far = d <= kNearZeroD ? std::fabs(s) + d : std::fabs(s - d);
    Fill(edges, std::min(rHi, far + 3.0), kStepPanel);
  }
  Fill(edges, rHi, kRPanel);
}

std::vector<double> SPanels(const Layout& layout, double d, double n, double sLo, double sHi) {
  std::vector<double> edges{sLo};
  if (layout.followStep && n > 2.5066282746310002) {
    const double z = std::sqrt(2.0 * std::log(n / 2.5066282746310002));
    // Near d' = 0 around the steps of both G_d and G_−d.
    const double c = d <= kNearZeroD ? 0.0 : d, half = kSStepHalf + (d <= kNearZeroD ? d : 0.0);
    std::vector<std::pair<double, double>> fine{{c - z - half, c - z + half},
                                                {c + z - half, c + z + half}};
    if (fine[0].second > fine[1].first) fine = {{fine[0].first, fine[1].second}};
    for (const auto& [lo, hi] : fine) {
      Fill(edges, std::min(lo, sHi), layout.sPanel);
      Fill(edges, std::min(hi, sHi), kSStepPanel);
    }
  }
  Fill(edges, sHi, layout.sPanel);
  return edges;
}

// s over the same range as the adaptive rule; r from |s| − 12, below which
// φ(s − r) < e^−72 and the foil's chance Φ(s + r − d') of falling inside
// keeps the error's integrand below e^−86 of its mass (the largest along
// r = |s| − 12 is e^−(72 + (d' + 12)²/10)), up to RUpper(s).
Sums TensorSums(const Layout& layout, const Rule& rule, double d, double n, double shift) {
  std::vector<double> edges;
  const double sLo = std::min(-9.0, d / 3 - 8.0), sHi = std::max(9.0, d / 3 + 8.0);
  const double logN = std::log(n);
  // In plain doubles while nothing that matters underflows (NodeSums); the
  // sums are scaled as the logarithmic ones are.
  const bool plain = d <= kPlainMaxD;
  const bool nearZero = d <= kNearZeroD;
  const TaylorPowers powers(nearZero ? d : 0.0);
  Sums sums{};
  const std::vector<double> sEdges = SPanels(layout, d, n, sLo, sHi);
  for (std::size_t i = 0; i + 1 < sEdges.size(); ++i) {
    const double sMid = 0.5 * (sEdges[i] + sEdges[i + 1]);
    const double sHalf = 0.5 * (sEdges[i + 1] - sEdges[i]);
    for (std::size_t a = 0; a < rule.x.size(); ++a) {
      precise::PollStop();  // a few hundred per value: a Ctrl-C is seen within one
      const double s = sMid + sHalf * rule.x[a];
      const double rLo = std::max(0.0, std::fabs(s) - 12.0), rHi = RUpper(s, d);
      RPanels(layout, s, d, n, rLo, rHi, edges);
      // φ(s)·(φ(s + r) + φ(s − r)) = e^(−s²/2)(e^(−(s+r)²/2) + e^(−(s−r)²/2))/(2π).
      const double pdfS = std::exp(-0.5 * s * s) / (2 * 3.14159265358979323846);
      Sums inner{};
      for (std::size_t j = 0; j + 1 < edges.size(); ++j) {
        const double rMid = 0.5 * (edges[j] + edges[j + 1]);
        const double rHalf = 0.5 * (edges[j + 1] - edges[j]);
        Sums panel{};
        if (plain) {
          for (std::size_t b = 0; b < rule.x.size(); ++b) {
            const double r = rMid + rHalf * rule.x[b];
            const double w = rule.w[b] * pdfS *
                             (std::exp(-0.5 * (s + r) * (s + r)) + std::exp(-0.5 * (s - r) * (s - r)));
            const Sums v = nearZero ? ExcessNodeSums(s, r, d, n, powers) : NodeSums(s, r, d, n);
            panel.correct += w * v.correct;
            panel.error += w * v.error;
            panel.slope += w * v.slope;
            panel.excess += w * v.excess;
          }
        } else {
          for (std::size_t b = 0; b < rule.x.size(); ++b) {
            const double r = rMid + rHalf * rule.x[b];
            const Node v = At(s, r, d, n);
            const double w = rule.w[b];
            panel.correct += w * std::exp(v.logDensity + n * v.logG);
            panel.error += w * std::exp(v.logDensity + v.log1mGn + shift);
            panel.slope += w * std::exp(v.logDensity + logN + (n - 1) * v.logG + shift +
                                        v.logPdfA) *
                           -std::expm1(2.0 * r * (s - d));
          }
        }
        inner.correct += rHalf * panel.correct;
        inner.error += rHalf * panel.error;
        inner.slope += rHalf * panel.slope;
        inner.excess += rHalf * panel.excess;
      }
      const double w = rule.w[a] * sHalf;
      sums.correct += w * inner.correct;
      sums.error += w * inner.error;
      sums.slope += w * inner.slope;
      sums.excess += w * inner.excess;
    }
  }
  if (plain) {
    const double scale = std::exp(shift);
    sums.error *= scale;
    sums.slope *= scale;  // the excess is not scaled
  }
  return sums;
}

// The rotated rules are kept when two successive ones agree within this,
// relative, on every value used.
constexpr double kTensorAgreement = 1e-12;

bool Agree(double fine, double coarse, double within = kTensorAgreement) {
  return std::fabs(fine - coarse) <= within * std::fabs(fine);
}

// The panels' 15-point sum is kept when the 10-point sum agrees with it
// within this; otherwise the adaptive integration decides.  Five points
// more per panel raise the relative error to about the power 3/2 (the
// error of an n-point rule falls like ρ^(−2n) for an integrand analytic in
// an ellipse ρ): at K = 500 the 10-point sums were off by up to 1.2e−10 (the
// excess near d' = 0) and the 15-point sums within 5e−15 of 20- and 30-point
// ones; a difference of 3e−10 leaves the 15-point sum within about
// (3e−10)^(3/2) = 5e−15.
constexpr double kPanelAgreement = 3e-10;

// Pc and 1 − Pc by the adaptive rule, the smaller one integrated.
void AdaptiveValues(double d, double n, double shift, double& logPc, double& logError) {
  const auto fromCorrect = [&] {
    logPc = std::log(Integrate2D(Integral::kCorrect, d, n, 0.0));
    logError = std::log1p(-std::exp(logPc));
  };
  const auto fromError = [&] {
    logError = std::log(Integrate2D(Integral::kError, d, n, shift)) - shift;
    logPc = std::log1p(-std::exp(logError));
  };
  // Pc passes 1/2 near d' = 2 for small K; the other integral is taken
  // when the first one comes out above 1/2.
  if (d < 2.0) {
    fromCorrect();
    if (logPc > -kLn2) fromError();
  } else {
    fromError();
    if (logError > -kLn2) fromCorrect();
  }
}

// The rotated frame.  With a = (s + t)/√2 and b = (t − s)/√2, independent
// standard normals, the density φ(s)φ(t) is the weight φ(a)φ(b) of Gauss
// rules, and r = √2|b|: folding b < 0 onto b > 0 (s = (a + b)/√2 there),
//
//   Pc = ∫ φ(a) ∫₀^∞ φ(b) [G(s₋, r)^n + G(s₊, r)^n] db da,
//   s∓ = (a ∓ b)/√2,  r = √2 b,
//
// and likewise for 1 − Pc and the slope.  The kink of |t − s| is the end
// b = 0 of the half-line rule, and both weights are exact, so a tensor of
// Gauss–Hermite rules converges fast while G^n is smooth on the scale of
// the nodes: for small K and d' up to 10 (G^n steps down at
// r ≈ 1/(2Kφ(s − d')) for larger K, and the error's mass moves out to
// s = d'/3, r = d'/2 for larger d').
struct TensorRule {
  std::span<const double> ax, aw, bx, bw;
};

// Nodes whose product weight is below this are skipped (about a third of
// each tensor, its corners): each pair of integrands is at most 2 (Pc,
// 1 − Pc) or 0.8n (the slope), so the dropped part is below 1e−18 n.
// Against the smallest 1 − Pc these rules serve (4e−5 at K = 3, d' = 10)
// that bound is 5e−14 relative, and the integrands at the corners lie far
// below it: the sums agree with the panels within 5e−14 up to d' = 10.
constexpr double kNegligibleWeight = 1e-22;

Sums RotatedSums(const TensorRule& rule, double d, double n, bool nearZero) {
  constexpr double kInvSqrt2 = 0.70710678118654752440, kSqrt2 = 1.41421356237309504880;
  const TaylorPowers powers(nearZero ? d : 0.0);
  const auto node = [&](double s, double r) {
    return nearZero ? ExcessNodeSums(s, r, d, n, powers) : NodeSums(s, r, d, n);
  };
  Sums sums{};
  for (std::size_t i = 0; i < rule.ax.size(); ++i) {
    precise::PollStop();
    Sums inner{};
    for (std::size_t j = 0; j < rule.bx.size(); ++j) {
      if (rule.aw[i] * rule.bw[j] < kNegligibleWeight) continue;
      const double r = kSqrt2 * rule.bx[j];
      const Sums minus = node((rule.ax[i] - rule.bx[j]) * kInvSqrt2, r);
      const Sums plus = node((rule.ax[i] + rule.bx[j]) * kInvSqrt2, r);
      inner.correct += rule.bw[j] * (minus.correct + plus.correct);
      inner.error += rule.bw[j] * (minus.error + plus.error);
      inner.slope += rule.bw[j] * (minus.slope + plus.slope);
      inner.excess += rule.bw[j] * (minus.excess + plus.excess);
    }
    sums.correct += rule.aw[i] * inner.correct;
    sums.error += rule.aw[i] * inner.error;
    sums.slope += rule.aw[i] * inner.slope;
    sums.excess += rule.aw[i] * inner.excess;
  }
  return sums;
}

// What a rule gives: the logarithms of Pc, 1 − Pc, the slope and, near
// d' = 0, of the excess from its own integral (NaN elsewhere).
struct Values {
  double logPc, logError, logSlope;
  double logExcess = std::numeric_limits<double>::quiet_NaN();
};

// Pc and 1 − Pc (and near d' = 0 the excess) from two sums of the error and
// slope scaled by e^shift, when they agree within `within` on what is used:
// near d' = 0 the excess, Pc = 1/K + excess and 1 − Pc = (K − 1)/K − excess;
// elsewhere the smaller of Pc and 1 − Pc, the other 1 minus it.
bool SetValues(const Sums& f, const Sums& c, double within, double shift, double n,
               bool nearZero, Values& out) {
  const double m = n + 1;
  if (nearZero) {
    if (!(f.excess > 0 && Agree(f.excess, c.excess, within))) return false;
    out.logExcess = std::log(f.excess);
    out.logPc = std::log(1 / m + f.excess);
    out.logError = std::log(n / m - f.excess);
    return true;
  }
  const bool onError = f.error * std::exp(-shift) < 0.5;
  if (!(onError ? Agree(f.error, c.error, within) : Agree(f.correct, c.correct, within)))
    return false;
  if (onError) {
    out.logError = std::log(f.error) - shift;
    out.logPc = std::log1p(-std::exp(out.logError));
  } else {
    out.logPc = std::log(f.correct);
    out.logError = std::log1p(-f.correct);
  }
  return true;
}

// The excess near d' = 0 converges more slowly on these rules as K grows
// (at K = 10, d' = 0.05 each step of 8 points cuts its error by 8 to 30 only:
// the 56- and 64-point sums agree within 8e−13 and the 64-point one is off
// by 1.1e−13), so it is held to this; where no two rules meet it the panels
// answer.
constexpr double kRotatedExcessAgreement = 2e-14;

// Rules of 32 to 64 points in each variable, each checked by the one
// before it: the first that agrees with its predecessor within
// kTensorAgreement gives the values.  Each step of 8 points cuts the error
// by a factor of 40 to 300 (tried for K from 3 to 10 and d' up to 6), so
// the rule accepted is off by a few 1e−15.  Small K settles at 40 points;
// the step of G^n at larger K needs more, and where even 64 points do not
// agree (K above about 10) the panels take over.
const TensorRule kRotated[] = {{kWhole32X, kWhole32W, kHalf32X, kHalf32W},
                               {kWhole40X, kWhole40W, kHalf40X, kHalf40W},
                               {kWhole48X, kWhole48W, kHalf48X, kHalf48W},
                               {kWhole56X, kWhole56W, kHalf56X, kHalf56W},
                               {kWhole64X, kWhole64W, kHalf64X, kHalf64W}};

// Pc, 1 − Pc (the smaller one integrated, the other 1 minus it) and the
// slope from the rotated frame, when two successive rules agree on them;
// false sends the caller to the panels.
bool RotatedValues(double d, double n, Values& out) {
  // Beyond this the error's mass, near s = d'/3 and r = d'/2, drifts to the
  // outer nodes, where two rules can miss the same part of it and still
  // agree: at d' = 16, K = 8 the 56- and 64-point sums agree within 1e−12 on
  // a 1 − Pc off by 5e−12.  Up to d' = 10 every K tried (3 to 50) agreed
  // with the panels within 5e−14 wherever the check let the sums through.
  constexpr double kRotatedMaxD = 10.0;
  if (d > kRotatedMaxD) return false;
  const bool nearZero = d <= kNearZeroD;
  Sums previous = RotatedSums(kRotated[0], d, n, nearZero);
  for (std::size_t i = 1; i < std::size(kRotated); ++i) {
    const Sums next = RotatedSums(kRotated[i], d, n, nearZero);
    if (Agree(next.slope, previous.slope) && SetValues(next, previous, nearZero ? kRotatedExcessAgreement : kTensorAgreement, 0.0, n,
                  nearZero, out)) {
      out.logSlope = std::log(next.slope);
      return true;
    }
    previous = next;
  }
  return false;
}

// The panels on `layout`: 20 and 15 points on wide panels, within
// kTensorAgreement; 15 and 10 points on panels that follow the step, within
// kPanelAgreement.  Sets the values unless `values` already holds, and the
// slope unless `slope` does, each when its two sums agree.
void PanelValues(const Layout& layout, double d, double n, double shift, bool& values,
                 bool& slope, Values& out) {
  static const Rule r20 = MakeRule<20>(), r15 = MakeRule<15>(), r10 = MakeRule<10>();
  const bool wide = !layout.followStep;
  const Sums f = TensorSums(layout, wide ? r20 : r15, d, n, shift);
  const Sums c = TensorSums(layout, wide ? r15 : r10, d, n, shift);
  const double within = wide ? kTensorAgreement : kPanelAgreement;
  if (!values) values = SetValues(f, c, within, shift, n, d <= kNearZeroD, out);
  if (!slope && Agree(f.slope, c.slope, within)) {
    slope = true;
    out.logSlope = std::log(f.slope) - shift;  // scaled by e^shift as the error
  }
}

class MatchToSample final : public SymmetricTask {
 public:
  std::string_view Name() const override { return "match-to-sample"; }
  std::optional<KRange> KValues() const override { return KRange{2, kMaxK}; }

  // Beyond this K the foils' interval test becomes a step in r too sharp for
  // the adaptive quadrature's depth: at K = 1000 the inner integrals over r
  // end with an error estimate of about 2e−9 of the whole and the task would
  // refuse every d'; at K = 500 it converges (d' = 0.01, 0.1, 1 and 3 tried).
  // The rotated rules leave such K to the panels (their check fails from
  // K ≈ 20 on), and panels split at the step's width 1/(2Kφ(s − d')) made
  // the adaptive rule slower still (minutes at K = 500) without settling it.
  static constexpr std::int64_t kMaxK = 500;
  // Above this K the rotated rules' check fails at most d' (their 64-point
  // sums miss the step of G^n), and trying them would only add their
  // millisecond to the panels'.
  static constexpr std::int64_t kRotatedMaxK = 12;
  // Up to this K wide panels usually agree (at d' > 10, where the rotated
  // rules stop); beyond, only panels that follow the step do.
  static constexpr std::int64_t kWideMaxK = 10;
  static constexpr std::int64_t kRotatedNearZeroMaxK = 6;

 protected:
  std::int64_t Alternatives(std::int64_t k) const override { return k; }

  std::optional<TaskValue> EvaluateValue(double d, std::int64_t k) const override {
    if (k == 2) return TwoDecisionsValue(0.70710678118654752440, 0.40824829046386301637, d);
    return std::nullopt;
  }

  LogTaskValue EvaluateLog(double d, std::int64_t k) const override {
    if (k == 2)  // ABX: σ = 1/√2 and 1/√6
      return TwoDecisionsLog(0.70710678118654752440, 0.40824829046386301637, d);
    const auto n = static_cast<double>(k - 1);
    const auto m = static_cast<double>(k);
    if (d == 0)  // the K comparisons are exchangeable: Pc = 1/K exactly
      return {-std::numeric_limits<double>::infinity(), std::log1p(-1.0 / m),
              -std::numeric_limits<double>::infinity()};
    const double shift = d * d / 12.0;
    Values v{};
    // Near d' = 0 the rotated rules settle the excess only for small K, and
    // wide panels not at all.
    const bool nearZero = d <= kNearZeroD;
    if (k > (nearZero ? kRotatedNearZeroMaxK : kRotatedMaxK) || !RotatedValues(d, n, v)) {
      // Wide panels while the step is mild, then panels that follow it, then
      // the adaptive rule, for each value on its own.
      bool values = false, slope = false;
      for (const Layout* layout : {&kWide, &kFollowStep}) {
        if (layout == &kWide && (k > kWideMaxK || nearZero)) continue;
        PanelValues(*layout, d, n, shift, values, slope, v);
        if (values && slope) break;
      }
      if (!values) {
        v.logExcess = std::numeric_limits<double>::quiet_NaN();
        AdaptiveValues(d, n, shift, v.logPc, v.logError);
      }
      // The slope's integrand is scaled by e^shift as the error's.
      if (!slope) v.logSlope = std::log(Integrate2D(Integral::kSlope, d, n, shift)) - shift;
    }
    if (!std::isnan(v.logExcess)) return {v.logExcess, v.logError, v.logSlope};
    const double pc = std::exp(v.logPc);
    // Pc − 1/K with the fma's single rounding of K·Pc − 1.
    const double excess = std::fma(pc, m, -1.0) / m;
    // Within the rounding of Pc of 1/K the difference may vanish.
    return {excess > 0 ? std::log(excess) : -std::numeric_limits<double>::infinity(),
            v.logError, v.logSlope};
  }
};

}  // namespace

const Task& MatchToSampleTask() {
  static const MatchToSample task;
  return task;
}

}  // namespace mafc::tasks
