// two-out-of-five and two-out-of-five-forgiving (unspecified): five
// stimuli, two of class A (at 0) and three of class B (at d'); the observer
// puts them into a group of two and a group of three that belong together.
// The Thurstonian model (Ennis, 2013) takes one perceptual dimension: the
// observer sorts the five (y₁ < … < y₅) and the middle one joins the nearer
// of its neighbours, so the pair is {y₁, y₂} when y₃ − y₂ > y₄ − y₃ and
// {y₄, y₅} otherwise (the split of smallest total range).  Two-out-of-five is
// right when the pair is the two A (p_g = 1/10: each of the ten pairs is as
// likely); the forgiving scoring is right when the pair is of one class, the
// two A or two of the B, that is when the two A end up in the same group
// (p_g = 4/10 = 2/5).
//
// With m = y₃ and the upper gap h = y₄ − y₃, the pair is the lower two when
// y₂ < m − h.  Given the labels of the lower pair (l₁, l₂), the middle (M)
// and the upper pair (l₃, l₄), with F, f and S = 1 − F the class's
// distribution, density and survival,
//
//   P = ∫∫_{h ≥ 0} f_M(m) [f₃(m + h) S₄(m + h) + S₃(m + h) f₄(m + h)] F₁(m − h) F₂(m − h) dh dm
//
// (the lower pair below m − h, the upper pair's smaller one at m + h), every
// integrand positive.  Of the 30 ways to put the five stimuli into (lower
// pair, middle, upper pair), with the lower pair chosen:
//
//   U   lower AA, middle B, upper BB   × 3    right
//   Xa  lower AB, middle A, upper BB   × 6    wrong (forgiving too)
//   Xb  lower AB, middle B, upper AB   × 12   wrong (forgiving too)
//   Xc  lower BB, middle A, upper AB   × 6    wrong (forgiven)
//   Xd  lower BB, middle B, upper AA   × 3    wrong (forgiven)
//
// and the upper pair chosen is the same with the classes' means reflected
// (x → d' − x maps it to the lower pair chosen at −d'), so that
//
//   Pc = U(d') + U(−d'),        1 − Pc = X(d') + X(−d'),  X = Xa + Xb + Xc + Xd,
//   Pc_forgiving = W(d') + W(−d'), W = U + Xc + Xd,   1 − Pc_forgiving = Y(d') + Y(−d'), Y = Xa + Xb,
//
// and the slope is minus the derivative of the error's integrals (the B
// factors differentiated under the integral), whose terms are the integrands
// times factors linear in m, h and the inverse Mills ratios.  At d' = 0 each
// of the 30 ways has probability 1/60: U = 3/60, and Pc = 1/10; W = 12/60,
// Pc_forgiving = 2/5.
//
// Below d' = 0.3 the excess Pc − p_g and the slope (which vanish like d'²
// and d') come from the series of Pc in d'² about 0, whose coefficients
// tasks/make_two_out_of_five_series.py computed (the B factors expanded in
// d', integrated by 40-point Gauss–Legendre panels in double precision, to
// about 1e−14); at 0.3 its 8th term is under 1e−15 of the sum.
//
// Above, the integral is a tensor product of Gauss–Kronrod rules (15
// points, the 7 Gauss points inside as the error estimate) over panels of
// width 1: in m over [−12, d' + 12] (the B class at +d'; [−d' − 12, 12] at
// −d'), in h from 0 in widths growing from 1/(2 + d') (where the error's
// integrands fall steeply from h = 0) to 1 up to d' + 17.  Outside that box
// each integrand is below its middle's density beyond 12 standard
// deviations, or the density of the difference of two stimuli beyond 12·√2
// (from f_M(m) f₃(m + h) ≤ φ(m − μ_M) φ(m + h − μ₃)), together under 1e−30
// (e^−72 times the 30 ways): a bound for Pc.  The error rates fall far
// below it (to 1e−14, and 1e−48 forgiving, at d' = 18); for them the box is
// only shown to hold the mass, not proved: each way's peak (see below) lies
// at least 12 of its widths inside, the rates agree with the references out
// to d' = 14 and the far branch's at d' = 18 (tests/tasks).
// A panel whose Gauss sum is under 1e−15 of the whole keeps it and counts
// whole in the error estimate; the others' Kronrod sums are summed, their
// differences from the Gauss sums the estimate, which must stay within
// 1e−9 of the sum of absolute values (it is about 1e−10: the estimate
// measures the 7-point Gauss sums; the Kronrod sums are within 1e−14 of
// 25-digit sums in other variables, tests/tasks, and panels ¾ wide in m
// instead of 1 change them by under 2e−15).
//
// From d' = 18 one or three ways hold all the error to rounding: 1 − Pc is
// Xd at −d', whose mass sits around m = −7d'/11, h = 5d'/11; the forgiving
// error is Xa and Xb at d' and Xb at −d', at h = 0 and m = ±2d'/3.  These
// points and the exponents come from maximising each integrand's logarithm:
// Xd at −d' falls like e^(−d'²/11), the next way like e^(−d'²/4); the
// forgiving ways like e^(−d'²/3), the next like e^(−d'²/2), so that at
// d' = 18 the ways left out are below e^−50 of those kept.  They are
// integrated over ±12 about those points, scaled by their value at the
// centre so that nothing underflows out to d' = 200.
//
// A value takes 13 ms at d' = 1 to 47 ms just below 18 (the box grows with
// d'), 8 to 18 ms above (bench/tasks_bench): over the 10 ms of the other
// tasks' integrals, so arrays use the tables (tasks/TaskTable.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "precise/NormalTails.h"
#include "tasks/Quadrature.h"
#include "tasks/SymmetricTask.h"
#include "tasks/TaskList.h"

namespace mafc::tasks {
namespace {

using precise::LogNormalPdf;
using precise::LogNormalTails;

constexpr double kLog2 = 0.69314718055994530942;
constexpr double kLog3 = 1.0986122886681098;
constexpr double kLog6 = 1.791759469228055;
constexpr double kLog12 = 2.4849066497880004;
constexpr double kAsymptoticFrom = 18.0;
constexpr double kSeriesUpTo = 0.3;

// Pc − p_g = Σ c_k d^(2k), k = 1, …, 8 (tasks/make_two_out_of_five_series.py).
constexpr std::array<double, 8> kSeries = {
    0.11566036051676956,    -0.006806350199085015, 6.0421516423455055e-05,
    3.467437862130571e-05,  -4.798777816792621e-06, 4.282751245545063e-07,
    -3.05450767403224e-08,  1.865770666100597e-09,
};
constexpr std::array<double, 8> kForgivingSeries = {
    0.20525557785104462,    -0.034869180887278806, 0.003903199981380024,
    -0.0003212573965737188, 2.0438485635899228e-05, -1.016907484074954e-06,
    3.788941146728426e-08,  -8.172388621974399e-10,
};
constexpr double kNegligible = 1e-15;
constexpr double kPanelM = 1.0;  // the panels' widths in m and h
constexpr double kPanelH = 1.0;

// The integrands at one node (m, h) for the B class at mean mu, scaled by
// e^shift: the five ways and their derivatives in mu.
struct Ways {
  double u, xa, xb, xc, xd;
  double du, dxa, dxb, dxc, dxd;
};

// Which ways a region adds up (the others are left at 0: far out, one that
// does not count would overflow the scale of those that do).
enum Which : unsigned { kU = 1, kXab = 2, kXcd = 4, kAll = 7 };

struct LogWays {
  double u, xa, xb, xc, xd;           // logarithms of the five integrands
  double du, dxa, dxb, dxc, dxd;      // ∂ log of each in mu
};

LogWays LogAt(double m, double h, double mu) {
  const double t = m + h, s = m - h;
  const precise::NormalLogTails As = LogNormalTails(s), Bs = LogNormalTails(s - mu);
  const precise::NormalLogTails At_ = LogNormalTails(t), Bt = LogNormalTails(t - mu);
  const double lfAm = LogNormalPdf(m), lfBm = LogNormalPdf(m - mu);
  const double lFAs = As.logCdf, lFBs = Bs.logCdf;
  const double lfAt = LogNormalPdf(t), lfBt = LogNormalPdf(t - mu);
  const double lSAt = At_.logSf, lSBt = Bt.logSf;
  const double lfBs = LogNormalPdf(s - mu);
  // D = fA SB + SA fB at t (upper pair one A, one B), and its derivative.
  const double lD1 = lfAt + lSBt, lD2 = lSAt + lfBt;
  const double lD = LogAddExp(lD1, lD2);
  const double dlogD = (std::exp(lfAt + lfBt - lD) + (t - mu) * std::exp(lD2 - lD));
  const double millsS = std::exp(lfBs - lFBs);   // −∂ log FB(s)
  const double millsT = std::exp(lfBt - lSBt);   // ∂ log SB(t)
  const double lBB = kLog2 + lfBt + lSBt;        // upper BB
  const double lAA = kLog2 + lfAt + lSAt;        // upper AA
  // ∂ log of fB(m) is m − mu, of fB(t)SB(t) is (t − mu) + millsT.
  return {kLog3 + lfBm + lBB + 2 * lFAs,     kLog6 + lfAm + lBB + lFAs + lFBs,
          kLog12 + lfBm + lD + lFAs + lFBs,  kLog6 + lfAm + lD + 2 * lFBs,
          kLog3 + lfBm + lAA + 2 * lFBs,
          (m - mu) + (t - mu) + millsT,      (t - mu) + millsT - millsS,
          (m - mu) + dlogD - millsS,         dlogD - 2 * millsS,
          (m - mu) - 2 * millsS};
}

Ways At(double m, double h, double mu, double shift, unsigned which = kAll) {
  const LogWays l = LogAt(m, h, mu);
  Ways w{};
  if (which & kU) w.u = std::exp(shift + l.u);
  if (which & kXab) {
    w.xa = std::exp(shift + l.xa);
    w.xb = std::exp(shift + l.xb);
  }
  if (which & kXcd) {
    w.xc = std::exp(shift + l.xc);
    w.xd = std::exp(shift + l.xd);
  }
  w.du = w.u * l.du;
  w.dxa = w.xa * l.dxa;
  w.dxb = w.xb * l.dxb;
  w.dxc = w.xc * l.dxc;
  w.dxd = w.xd * l.dxd;
  return w;
}

// What a task needs from the integrals, for the B class at +d and −d.
struct Sums {
  // [0]: mu = +d, [1]: mu = −d
  std::array<double, 2> u{}, xab{}, xcd{}, du{}, dxab{}, dxcd{};
  // Per sum (the six above at +d, then at −d): the error estimate and the
  // sum of the panels' absolute values.
  std::array<double, 12> error{}, l1{};
};

struct Rule {
  std::array<double, 15> x{}, wk{}, wg{};  // nodes on [−1, 1], Kronrod and Gauss weights (0 off the Gauss nodes)
};

const Rule& TheRule() {
  static const Rule rule = [] {
    Rule r;
    const auto& ka = boost::math::quadrature::gauss_kronrod<double, 15>::abscissa();
    const auto& kw = boost::math::quadrature::gauss_kronrod<double, 15>::weights();
    const auto& gw = boost::math::quadrature::gauss<double, 7>::weights();
    // Boost lists the non-negative abscissas, 0 first; Gauss nodes at the
    // even positions.
    std::size_t i = 0;
    for (std::size_t j = ka.size(); j-- > 1;) {
      r.x[i] = -ka[j];
      r.wk[i] = kw[j];
      r.wg[i] = j % 2 == 0 ? gw[j / 2] : 0.0;
      ++i;
    }
    for (std::size_t j = 0; j < ka.size(); ++j) {
      r.x[i] = ka[j];
      r.wk[i] = kw[j];
      r.wg[i] = j % 2 == 0 ? gw[j / 2] : 0.0;
      ++i;
    }
    return r;
  }();
  return rule;
}

struct Panel {
  double lo, hi;
};

std::vector<Panel> Uniform(double lo, double hi, double width) {
  const auto n = static_cast<std::size_t>(std::ceil((hi - lo) / width));
  std::vector<Panel> p;
  for (std::size_t i = 0; i < n; ++i)
    p.push_back({lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(n),
                 lo + (hi - lo) * static_cast<double>(i + 1) / static_cast<double>(n)});
  return p;
}

// From 0, widths w0, w0, 2w0, 4w0, … up to 2, then 2 up to hi.
std::vector<Panel> Graded(double hi, double w0) {
  std::vector<Panel> p;
  double at = 0, w = w0;
  while (at < hi) {
    const double next = std::min(hi, at + w);
    p.push_back({at, next});
    at = next;
    if (at >= 2 * w0) w = std::min(kPanelH, 2 * w);
  }
  return p;
}

// Which sums a region adds to.
enum class Signs { kBoth, kPlus, kMinus };

// The tensor rule over the panels, for the signs asked, scaled by e^shift.
void Integrate(const std::vector<Panel>& ms, const std::vector<Panel>& hs, double d,
               Signs signs, double shift, Sums& total, unsigned which = kAll) {
  const Rule& r = TheRule();
  struct PanelSums {
    std::array<double, 12> k{}, g{};
    bool skipped = false;
  };
  std::vector<PanelSums> panels(ms.size() * hs.size());
  const auto add = [](std::array<double, 12>& a, const Ways& w, int side, double weight) {
    const int o = 6 * side;
    a[o + 0] += weight * w.u;
    a[o + 1] += weight * (w.xa + w.xb);
    a[o + 2] += weight * (w.xc + w.xd);
    a[o + 3] += weight * w.du;
    a[o + 4] += weight * (w.dxa + w.dxb);
    a[o + 5] += weight * (w.dxc + w.dxd);
  };
  // The Gauss sums first, then the Kronrod sums where they matter to any
  // of the sums (each against its own size: an error rate of 1e−40 beside
  // a Pc near 1).
  std::array<double, 12> scale{};
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < ms.size(); ++i) {
      for (std::size_t j = 0; j < hs.size(); ++j) {
        PanelSums& p = panels[i * hs.size() + j];
        if (pass == 1) {
          bool negligible = true;
          for (int q = 0; q < 12; ++q) negligible &= std::fabs(p.g[q]) <= kNegligible * scale[q];
          if (negligible) {
            p.k = p.g;
            p.skipped = true;
            continue;
          }
        }
        const double cm = 0.5 * (ms[i].lo + ms[i].hi), rm = 0.5 * (ms[i].hi - ms[i].lo);
        const double ch = 0.5 * (hs[j].lo + hs[j].hi), rh = 0.5 * (hs[j].hi - hs[j].lo);
        for (std::size_t a = 0; a < 15; ++a) {
          if (pass == 0 && r.wg[a] == 0) continue;
          for (std::size_t b = 0; b < 15; ++b) {
            if (pass == 0 && r.wg[b] == 0) continue;
            const double m = cm + rm * r.x[a], h = ch + rh * r.x[b];
            const double area = rm * rh;
            for (int side = 0; side < 2; ++side) {
              if ((side == 0 && signs == Signs::kMinus) || (side == 1 && signs == Signs::kPlus))
                continue;
              const Ways w = At(m, h, side == 0 ? d : -d, shift, which);
              if (pass == 0) add(p.g, w, side, area * r.wg[a] * r.wg[b]);
              else add(p.k, w, side, area * r.wk[a] * r.wk[b]);
            }
          }
        }
      }
    }
    if (pass == 0)
      for (const PanelSums& p : panels)
        for (int q = 0; q < 12; ++q) scale[q] += std::fabs(p.g[q]);
  }
  for (const PanelSums& p : panels) {
    for (int side = 0; side < 2; ++side) {
      const int o = 6 * side;
      total.u[side] += p.k[o + 0];
      total.xab[side] += p.k[o + 1];
      total.xcd[side] += p.k[o + 2];
      total.du[side] += p.k[o + 3];
      total.dxab[side] += p.k[o + 4];
      total.dxcd[side] += p.k[o + 5];
    }
    // A panel left at its Gauss sum counts whole in the estimate.
    for (int q = 0; q < 12; ++q) {
      total.error[q] += p.skipped ? std::fabs(p.g[q]) : std::fabs(p.k[q] - p.g[q]);
      total.l1[q] += std::fabs(p.k[q]);
    }
  }
}

// Each side over the m where its middle's class lies: [−12, d + 12] with
// the B class at d, [−d − 12, 12] at −d.
Sums Full(double d) {
  Sums s;
  const std::vector<Panel> hs = Graded(d + 17, 1.0 / (2.0 + d));
  Integrate(Uniform(-12, d + 12, kPanelM), hs, d, Signs::kPlus, 0.0, s);
  Integrate(Uniform(-d - 12, 12, kPanelM), hs, d, Signs::kMinus, 0.0, s);
  return s;
}

// log of the ways' value at (m, h) with the B class at mu: the scale.
double LogScale(double m, double h, double mu, bool forgiving) {
  const LogWays l = LogAt(m, h, mu);
  return forgiving ? LogAddExp(l.xa, l.xb) : l.xd;
}

class TwoOutOfFive final : public SymmetricTask {
 public:
  explicit TwoOutOfFive(bool forgiving) : forgiving_(forgiving) {}
  std::string_view Name() const override {
    return forgiving_ ? "two-out-of-five-forgiving" : "two-out-of-five";
  }

 protected:
  std::int64_t Alternatives(std::int64_t) const override { return forgiving_ ? 5 : 10; }
  std::int64_t GuessingNumerator() const override { return forgiving_ ? 2 : 1; }

  LogTaskValue EvaluateLog(double d, std::int64_t) const override {
    const double guess = forgiving_ ? 0.4 : 0.1;
    if (d < kSeriesUpTo) {
      const std::array<double, 8>& c = forgiving_ ? kForgivingSeries : kSeries;
      const double x = d * d;
      double excess = 0, slope = 0;  // over d² and over 2d
      for (std::size_t k = c.size(); k-- > 0;) {
        excess = excess * x + c[k];
        slope = slope * x + static_cast<double>(k + 1) * c[k];
      }
      return {2 * std::log(d) + std::log(excess), std::log((1 - guess) - excess * x),
              std::log(2 * d) + std::log(slope)};
    }
    if (d >= kAsymptoticFrom) return Far(d);
    const Sums s = Full(d);
    Check(s);
    double pc, error, slope;
    if (forgiving_) {
      pc = s.u[0] + s.xcd[0] + s.u[1] + s.xcd[1];
      error = s.xab[0] + s.xab[1];
      slope = -(s.dxab[0] - s.dxab[1]);
    } else {
      pc = s.u[0] + s.u[1];
      error = s.xab[0] + s.xcd[0] + s.xab[1] + s.xcd[1];
      slope = -((s.dxab[0] + s.dxcd[0]) - (s.dxab[1] + s.dxcd[1]));
    }
    const double excess = error <= 0.5 ? (1 - guess) - error : pc - guess;
    return {std::log(excess), std::log(error), std::log(slope)};
  }

 private:
  // Every sum within its bound (those a region leaves at 0 trivially).
  void Check(const Sums& s) const {
    for (std::size_t q = 0; q < s.error.size(); ++q)
      CheckConverged(s.error[q], s.l1[q], s.l1[q],
                     forgiving_ ? "two-out-of-five-forgiving's Pc" : "two-out-of-five's Pc");
  }

  LogTaskValue Far(double d) const {
    Sums s;
    double shift;
    if (!forgiving_) {
      const double cm = -7 * d / 11, ch = 5 * d / 11;
      shift = -LogScale(cm, ch, -d, false);
      Integrate(Uniform(cm - 12, cm + 12, kPanelM), Uniform(std::max(0.0, ch - 12), ch + 12, kPanelH), d, Signs::kMinus,
                shift, s, kXcd);
      Check(s);
      const double error = s.xcd[1], slope = s.dxcd[1];
      return {std::log(0.9), std::log(error) - shift, std::log(slope) - shift};
    }
    const double cm = 2 * d / 3;
    shift = -LogScale(cm, 0.0, d, true);
    const std::vector<Panel> hs = Graded(12.0, 1.0 / (2.0 + d));
    Integrate(Uniform(cm - 12, cm + 12, kPanelM), hs, d, Signs::kPlus, shift, s, kXab);
    Integrate(Uniform(-cm - 12, -cm + 12, kPanelM), hs, d, Signs::kMinus, shift, s, kXab);
    Check(s);
    const double error = s.xab[0] + s.xab[1], slope = -(s.dxab[0] - s.dxab[1]);
    return {std::log(0.6), std::log(error) - shift, std::log(slope) - shift};
  }

  bool forgiving_;
};

}  // namespace

const Task& TwoOutOfFiveTask() {
  static const TwoOutOfFive task(false);
  return task;
}

const Task& TwoOutOfFiveForgivingTask() {
  static const TwoOutOfFive task(true);
  return task;
}

}  // namespace mafc::tasks
