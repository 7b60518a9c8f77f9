#include "stats/SummedLikelihood.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <boost/math/differentiation/finite_difference.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "stats/Binomial.h"
#include "stats/Estimate.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uintmax_t kMaxIterations = 200;
// Steps of a bracket doubled outwards from d' = 1: far beyond any d' whose
// error rate a double holds.
constexpr int kMaxDoublings = 64;

class Summed {
 public:
  explicit Summed(const std::vector<TaskCounts>& groups) : groups_(groups) {
    for (const TaskCounts& g : groups) {
      signedBelow_ = signedBelow_ && HasDPrimeBelowGuessing(*g.task, g.k);
    }
  }

  // Whether d' may go below 0: only when every group is of m-AFC.
  bool SignedBelow() const { return signedBelow_; }

  // The smallest and the largest of the groups' own d' in the parameter space.
  std::pair<double, double> OwnRange() const {
    double lo = kInf, hi = -kInf;
    for (const TaskCounts& g : groups_) {
      const double d = DPrimeOfProportion(*g.task, g.k, Own(g), signedBelow_);
      lo = std::fmin(lo, d);
      hi = std::fmax(hi, d);
    }
    return {lo, hi};
  }

  // Σ 2[ℓᵢ(Cᵢ/Nᵢ) − ℓᵢ(Pcᵢ(d'))]: −2ℓ(d') up to a constant, never negative.
  double Deviance(double d) const {
    double sum = 0.0;
    for (const TaskCounts& g : groups_) {
      const precise::PcValue v = At(g, d);
      const double c = static_cast<double>(g.correct);
      const double f = static_cast<double>(g.trials - g.correct);
      if ((c > 0.0 && v.pc <= 0.0) || (f > 0.0 && v.errorRate <= 0.0)) return kInf;
      sum += BinomialDeviance(c, f, Own(g), {v.pc, v.errorRate});
    }
    return sum;
  }

  // ∂ℓ/∂d' = Σ (Cᵢ/Pᵢ − Fᵢ/Qᵢ) Pᵢ'.
  double Score(double d) const {
    double sum = 0.0;
    for (const TaskCounts& g : groups_) {
      const precise::PcValue v = At(g, d);
      if (v.slope == 0.0) continue;
      const double f = static_cast<double>(g.trials - g.correct);
      if (v.errorRate <= 0.0) return f > 0.0 ? -kInf : kInf;
      if (v.pc <= 0.0) return g.correct > 0 ? kInf : -kInf;
      sum += Residual(g, v) / (v.pc * v.errorRate) * v.slope;
    }
    return sum;
  }

  // −∂²ℓ/∂d'² = Σ (Cᵢ/Pᵢ² + Fᵢ/Qᵢ²) Pᵢ'² − (Cᵢ/Pᵢ − Fᵢ/Qᵢ) Pᵢ''.
  double Information(double d) const {
    double sum = 0.0;
    for (const TaskCounts& g : groups_) {
      const precise::PcValue v = At(g, d);
      const double c = static_cast<double>(g.correct);
      const double f = static_cast<double>(g.trials - g.correct);
      const auto slope = [&](double x) { return At(g, x).slope; };
      const double curvature =
          boost::math::differentiation::finite_difference_derivative<decltype(slope), double, 8>(
              slope, d);
      sum += (c / (v.pc * v.pc) + f / (v.errorRate * v.errorRate)) * v.slope * v.slope -
             Residual(g, v) / (v.pc * v.errorRate) * curvature;
    }
    return sum;
  }

 private:
  static SuccessProbability Own(const TaskCounts& g) {
    const double n = static_cast<double>(g.trials);
    return {static_cast<double>(g.correct) / n, static_cast<double>(g.trials - g.correct) / n};
  }

  static precise::PcValue At(const TaskCounts& g, double d) { return g.task->Evaluate(d, g.k); }

  // C − N·Pc, taken from the failures above Pc = 1/2 so that it keeps its
  // digits where Pc is near 1.
  static double Residual(const TaskCounts& g, const precise::PcValue& v) {
    const double n = static_cast<double>(g.trials);
    return v.pc <= 0.5 ? static_cast<double>(g.correct) - n * v.pc
                       : n * v.errorRate - static_cast<double>(g.trials - g.correct);
  }

  const std::vector<TaskCounts>& groups_;
  bool signedBelow_ = true;
};

// The root of f between a and b (f(a), f(b) of opposite signs), to a few
// units in the last place of d' (of 1 near d' = 0).
template <class F>
double Root(F f, double a, double b, const char* what) {
  const auto tolerance = [](double x, double y) {
    return std::fabs(x - y) <= 4 * std::numeric_limits<double>::epsilon() *
                                    std::fmax(1.0, std::fmin(std::fabs(x), std::fabs(y)));
  };
  std::uintmax_t iterations = kMaxIterations;
  const auto root = boost::math::tools::toms748_solve(f, a, b, tolerance, iterations, BoostPolicy());
  if (iterations >= kMaxIterations) {
    throw Error(ErrorKind::NoConvergence, std::string("The ") + what + " of the groups' summed likelihood did not converge in " +
                     std::to_string(kMaxIterations) + " iterations.",
                "summed_iterations", {{"what", what}, {"iterations", std::to_string(kMaxIterations)}});
  }
  return (root.first + root.second) / 2;
}

// From `from`, steps of 1, 2, 4, ... in `direction` to the first point
// where pred holds.
template <class Predicate>
double StepOut(double from, double direction, Predicate pred, const char* what) {
  double step = 1.0;
  for (int i = 0; i < kMaxDoublings; ++i, step *= 2.0) {
    const double x = from + direction * step;
    if (pred(x)) return x;
  }
  throw Error(ErrorKind::BadInput, std::string("No bracket for the ") + what + " of the groups' summed likelihood was found.",
              "summed_bracket", {{"what", what}});
}

double Maximum(const Summed& s) {
  auto [lo, hi] = s.OwnRange();
  if (lo == hi) return lo;
  const auto score = [&](double d) { return s.Score(d); };
  // A group with C = N (or C = 0) has its own d' at infinity; the sum's
  // maximum is finite as soon as another group is not there too.
  const double start = std::isfinite(hi) ? hi : std::isfinite(lo) ? lo : 0.0;
  if (std::isinf(hi)) hi = StepOut(start, 1.0, [&](double d) { return score(d) < 0.0; }, "maximum");
  if (std::isinf(lo)) lo = StepOut(start, -1.0, [&](double d) { return score(d) > 0.0; }, "maximum");
  const double lowEnd = lo, highEnd = hi;
  // At d' = 0 the tasks symmetric in d' have slope 0 and so a score of 0:
  // look inside for a point where the sum still rises.
  for (int j = 1; score(lo) <= 0.0; ++j) {
    if (j > 60) return lowEnd;
    const double t = lowEnd + (highEnd - lowEnd) * std::ldexp(1.0, -j);
    if (score(t) > 0.0) {
      lo = t;
    } else {
      hi = t;
    }
  }
  if (score(hi) >= 0.0) return hi;
  // The sum of rising-then-falling terms may have more than one stationary
  // point: keep the best of the one found and the bracket's ends.
  double best = Root(score, lo, hi, "maximum");
  for (double end : {lowEnd, highEnd}) {
    if (s.Deviance(end) < s.Deviance(best)) best = end;
  }
  return best;
}

// The d' on the side `direction` of the maximum where the deviance exceeds
// its minimum by `limit`; `edge` bounds d' on that side.
double Bound(const Summed& s, double best, double minimum, double limit, double direction,
             double edge) {
  if (best == edge) return edge;
  const auto f = [&](double d) { return s.Deviance(d) - minimum - limit; };
  // A limit that underflowed to 0 (a level below about 1e−154): the bound is
  // the estimate.
  if (std::isfinite(best) && !(f(best) < 0.0)) return best;
  if (std::isfinite(edge) && f(edge) <= 0.0) return edge;
  double inside = best;
  if (std::isinf(best)) {
    // All groups at C = N (or 0): the deviance falls to 0 towards the infinite
    // maximum; come in from the far side.
    inside = StepOut(0.0, -direction, [&](double d) { return f(d) <= 0.0; }, "interval");
  }
  double outside = StepOut(inside, direction, [&](double d) {
    return f(d) > 0.0 || (std::isfinite(edge) && direction * (d - edge) >= 0.0);
  }, "interval");
  if (std::isfinite(edge) && direction * (outside - edge) >= 0.0) outside = edge;
  return Root(f, std::fmin(inside, outside), std::fmax(inside, outside), "interval");
}

}  // namespace

CommonDPrime MaximiseSummedLikelihood(const std::vector<TaskCounts>& groups, double level,
                                      const TestOptions& test) {
  const Summed s(groups);
  CommonDPrime r{};
  r.dprime = Maximum(s);
  r.deviance = std::isfinite(r.dprime) ? s.Deviance(r.dprime) : 0.0;
  const double lowest = s.SignedBelow() ? -kInf : 0.0;
  r.se = kNaN;
  if (std::isfinite(r.dprime) && r.dprime > lowest) {
    const double information = s.Information(r.dprime);
    if (information > 0.0) r.se = 1.0 / std::sqrt(information);
  }
  const boost::math::chi_squared_distribution<double, BoostPolicy> oneDf(1.0);
  const double limit = quantile(oneDf, level);
  r.ciLower = Bound(s, r.dprime, r.deviance, limit, -1.0, lowest);
  r.ciUpper = Bound(s, r.dprime, r.deviance, limit, 1.0, kInf);
  const double d0 = test.null.value;
  if (test.kind == TestKind::TwoSided && d0 == 0.0 && !s.SignedBelow()) {
    throw Error(ErrorKind::BadInput, 
        "A two-sided test needs a null above d' = 0 for groups whose common d' does not go "
        "below 0; against guessing, test for a difference.", "groups_two_sided_at_zero");
  }
  double z = kNaN;
  if (test.statistic == TestStatistic::Wald) {
    // (d̂ − d'0)/se, undefined where the se is.
    z = (r.dprime - d0) / r.se;
  } else {
    // The likelihood root r = sign(d̂ − d'0)·√(2[ℓ(d̂) − ℓ(d'0)]).
    const double root = std::sqrt(std::fmax(0.0, s.Deviance(d0) - r.deviance));
    z = r.dprime < d0 ? -root : root;
  }
  r.test = {z, std::isnan(z) ? kNaN : NormalPValue(z, test.kind)};
  return r;
}

}  // namespace mafc::stats
