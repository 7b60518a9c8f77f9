/*
 * Fits normal models with equal and with unequal variances to a two-row table of rating counts by
 * maximum likelihood, and derives d_a, the AUC, their intervals and a test of the slope.
 * EstimateRatings checks the table, drops the unused categories and hands a Likelihood to
 * Maximise; the equal-variance optimum then starts the unequal-variance fit. DaInterval maximises
 * again with d_a held, through DaProfile, which maps its shorter parameter vector onto the same
 * Likelihood. Parameter order is shared by all of them: K − 1 increasing thresholds, then μ, then
 * s = log σ if the variances differ. Results begin as NaN, so whatever cannot be estimated stays
 * NaN.
 */
#include "stats/Ratings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>


#include "precise/Precise.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "stats/ProfileLikelihood.h"
#include "stats/TaskScales.h"

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxCategories = 100;
constexpr int kMaxNewtonSteps = 500;
constexpr double kLogRootTwoPi = 0.91893853320467274178;

double LogDensity(double x) { return -0.5 * x * x - kLogRootTwoPi; }

// Later code relies on what passes here: rows of equal length, no negative counts, and at least
// one rating in each row, so that dividing by the row totals is defined.
void CheckTable(const RatingsTable& t) {
  if (t.signal.size() != t.noise.size())
    throw Error(ErrorKind::BadInput, "The A row has " + std::to_string(t.signal.size()) +
                     " categories and the not-A row " + std::to_string(t.noise.size()) +
                     "; both rows need one count for each category.",
                "ratings_rows_differ",
                {{"signal", std::to_string(t.signal.size())}, {"noise", std::to_string(t.noise.size())}});
  if (t.signal.size() < 2)
    throw Error(ErrorKind::BadInput, "A ratings table needs at least 2 categories; it has " +
                     std::to_string(t.signal.size()) + ".",
                "ratings_categories_few", {{"categories", std::to_string(t.signal.size())}});
  if (t.signal.size() > kMaxCategories)
    throw Error(ErrorKind::LimitReached, "A ratings table has at most " + std::to_string(kMaxCategories) +
                     " categories; this one has " + std::to_string(t.signal.size()) + ".",
                "ratings_categories_many",
                {{"max", std::to_string(kMaxCategories)}, {"categories", std::to_string(t.signal.size())}});
  const auto checkRow = [](const std::vector<std::int64_t>& row, const char* name) {
    std::int64_t total = 0;
    for (std::size_t j = 0; j < row.size(); ++j) {
      if (row[j] < 0)
        throw Error(ErrorKind::OutOfRange, std::string("The count of category ") + std::to_string(j + 1) +
                         " in the " + name + " row is " + std::to_string(row[j]) +
                         "; it cannot be negative.",
                    "ratings_count_negative",
                    {{"category", std::to_string(j + 1)}, {"row", name}, {"count", std::to_string(row[j])}});
      total += row[j];
      if (total > kMaxTrialCount)
        throw Error(ErrorKind::LimitReached, std::string("The ") + name + " row has more than 10^7 = " +
                         std::to_string(kMaxTrialCount) + " ratings, the largest number handled.",
                    "ratings_row_above", {{"row", name}, {"max", std::to_string(kMaxTrialCount)}});
    }
    if (total == 0)
      throw Error(ErrorKind::OutOfRange, std::string("The ") + name +
                       " row has no ratings; both rows need at least one.",
                  "ratings_row_empty", {{"row", name}});
  };
  checkRow(t.signal, "A");
  checkRow(t.noise, "not-A");
}

// The log-likelihood of the table (its used categories) at θ_1 … θ_{K−1}, μ
// and s = log σ, with its gradient in that order.
struct Likelihood {
  std::vector<double> m, n;  // A and not-A counts of the used categories
  bool unequal;

  std::size_t K() const { return m.size(); }
  // With K = 4 used categories there are 3 thresholds and μ, so 4 parameters, or 5 when s is
  // added.
  std::size_t Size() const { return K() - 1 + (unequal ? 2 : 1); }

  // Value, and the gradient when `grad` is given; −inf off the parameter space.
  double operator()(const std::vector<double>& p, std::vector<double>* grad) const {
    const std::size_t k = K();
    const double mu = p[k - 1], s = unequal ? p[k] : 0.0, inv = std::exp(-s);
    // Thresholds must increase strictly. This return comes before `grad` is touched, and DaProfile
    // recognises the case by its gradient vector still being empty.
    for (std::size_t j = 1; j + 1 < k; ++j)
      if (!(p[j] > p[j - 1])) return -kInf;
    if (grad) grad->assign(Size(), 0.0);
    double total = 0.0;
    const auto theta = [&](std::size_t j) {  // θ_j for j = 0 … K
      return j == 0 ? -kInf : (j == k ? kInf : p[j - 1]);
    };
    for (std::size_t j = 1; j <= k; ++j) {
      const double hi = theta(j), lo = theta(j - 1);
      // not-A
      if (n[j - 1] > 0) {
        const double logP = LogCdfDifference(hi, lo);
        total += n[j - 1] * logP;
        if (grad) {
          // The derivative of log P in its upper bound is φ(hi)/P. Subtracting logs before the
          // exponential keeps the ratio finite where density and probability would both underflow.
          // The outermost bounds are infinite and have no parameter, hence the tests on j.
          if (j < k) (*grad)[j - 1] += n[j - 1] * std::exp(LogDensity(hi) - logP);
          if (j > 1) (*grad)[j - 2] -= n[j - 1] * std::exp(LogDensity(lo) - logP);
        }
      }
      if (m[j - 1] > 0) {
        const double bHi = j < k ? (hi - mu) * inv : kInf, bLo = j > 1 ? (lo - mu) * inv : -kInf;
        const double logQ = LogCdfDifference(bHi, bLo);
        total += m[j - 1] * logQ;
        if (grad) {
          // One bound's share of the gradient, with b = (θ − μ)/σ: b changes by 1/σ in θ, by −1/σ
          // in μ and by −b in s. `sign` is −1 for the lower bound.
          const auto side = [&](std::size_t index, double b, double sign) {
            const double w = sign * m[j - 1] * std::exp(LogDensity(b) - logQ);
            (*grad)[index] += w * inv;
            (*grad)[k - 1] -= w * inv;
            if (unequal) (*grad)[k] -= w * b;
          };
          if (j < k) side(j - 1, bHi, 1.0);
          if (j > 1) side(j - 2, bLo, -1.0);
        }
      }
      if (!std::isfinite(total)) return -kInf;
    }
    return total;
  }
};

// The likelihood with d_a held at `da`: the parameters are the thresholds
// and, in the unequal-variance model, s = log σ, with μ = d_a·√((1 + σ²)/2).
struct DaProfile {
  // Held by reference, so the full likelihood must outlive the profile.
  const Likelihood& full;
  double da;

  std::size_t Size() const { return full.Size() - 1; }

  double operator()(const std::vector<double>& q, std::vector<double>* grad) const {
    const std::size_t k = full.K();
    std::vector<double> p(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(k - 1));
    double dmuds = 0.0;
    if (full.unequal) {
      // Solves d_a = μ·√(2/(1 + σ²)) for μ: at σ = 1, r = 1 and μ = d_a; at σ = 2, r = √2.5 ≈
      // 1.58. μ therefore moves with s, and dmuds carries that dependence into the gradient.
      const double e2 = std::exp(2.0 * q[k - 1]), r = std::sqrt((1.0 + e2) / 2.0);
      p.push_back(da * r);
      p.push_back(q[k - 1]);
      dmuds = da * e2 / (2.0 * r);
    } else {
      p.push_back(da);
    }
    if (!grad) return full(p, nullptr);
    std::vector<double> g;
    const double value = full(p, &g);
    if (g.size() != full.Size()) return value;  // off the parameter space
    grad->assign(g.begin(), g.begin() + static_cast<std::ptrdiff_t>(k - 1));
    // Chain rule: s acts directly and also through μ, which is tied to it while d_a is held.
    if (full.unequal) grad->push_back(g[k] + g[k - 1] * dmuds);
    return value;
  }
};

struct Fit {
  std::vector<double> p;
  // Empty when no information was asked for or its Hessian could not be formed; readers must test
  // for that before indexing.
  std::vector<double> covariance;  // Size() × Size(), row-major
  double value;
  bool converged;
};

// Solves A x = b (A symmetric) by Gaussian elimination with partial
// pivoting; false when A is singular.
bool Solve(std::vector<double> a, std::vector<double> b, std::size_t d, std::vector<double>& x) {
  // `a` and `b` are copies that the elimination overwrites, so a caller can reuse its matrix for
  // several right-hand sides. Pivoting on the largest entry in the column limits the growth of
  // rounding errors.
  for (std::size_t c = 0; c < d; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < d; ++r)
      if (std::fabs(a[r * d + c]) > std::fabs(a[piv * d + c])) piv = r;
    if (!(std::fabs(a[piv * d + c]) > 0.0)) return false;
    if (piv != c) {
      for (std::size_t k = 0; k < d; ++k) std::swap(a[c * d + k], a[piv * d + k]);
      std::swap(b[c], b[piv]);
    }
    for (std::size_t r = c + 1; r < d; ++r) {
      const double f = a[r * d + c] / a[c * d + c];
      for (std::size_t k = c; k < d; ++k) a[r * d + k] -= f * a[c * d + k];
      b[r] -= f * b[c];
    }
  }
  x.assign(d, 0.0);
  for (std::size_t c = d; c-- > 0;) {
    double v = b[c];
    for (std::size_t k = c + 1; k < d; ++k) v -= a[c * d + k] * x[k];
    x[c] = v / a[c * d + c];
  }
  // Overflow from a nearly singular matrix is reported as failure as well, so a true result means
  // a finite x.
  return std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
}

// The Hessian by central differences of the exact gradient, symmetrised.
template <class L>
std::vector<double> Hessian(const L& l, const std::vector<double>& p, double relativeStep = 1e-5) {
  const std::size_t d = p.size();
  std::vector<double> h(d * d, 0.0), gp, gm;
  for (std::size_t i = 0; i < d; ++i) {
    // The step grows with the parameter but never falls below relativeStep: 1e-5 at p = 0.2, 3e-5
    // at p = 3.
    const double step = relativeStep * std::max(1.0, std::fabs(p[i]));
    std::vector<double> q = p;
    q[i] = p[i] + step;
    const double up = l(q, &gp);
    q[i] = p[i] - step;
    const double down = l(q, &gm);
    // A neighbour off the parameter space, such as two thresholds stepping past each other, has no
    // usable gradient. The empty result tells Maximise that there is no Hessian here.
    if (!std::isfinite(up) || !std::isfinite(down)) return {};
    for (std::size_t k = 0; k < d; ++k) h[k * d + i] = (gp[k] - gm[k]) / (2 * step);
  }
  for (std::size_t i = 0; i < d; ++i)
    for (std::size_t k = i + 1; k < d; ++k) h[i * d + k] = h[k * d + i] = 0.5 * (h[i * d + k] + h[k * d + i]);
  return h;
}

// The maximum by Newton's method from p, with the covariance of the
// estimates when `information` is asked for.
template <class L>
Fit Maximise(const L& l, std::vector<double> p, bool information = true) {
  const std::size_t d = p.size();
  std::vector<double> g, x;
  double value = l(p, &g);
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    std::vector<double> h = Hessian(l, p);
    if (h.empty()) break;
    // Newton's direction on the negated Hessian, shifted until it is a
    // direction of ascent.
    std::vector<double> neg(d * d);
    for (std::size_t i = 0; i < d * d; ++i) neg[i] = -h[i];
    double shift = 0.0;
    bool ok = false;
    // The shift goes 0, 1e-6, 1e-5 and so on. A large shift makes the matrix nearly a multiple of
    // the identity, which turns the step towards the gradient and shortens it.
    for (int tries = 0; tries < 60 && !ok; ++tries) {
      std::vector<double> a = neg;
      for (std::size_t i = 0; i < d; ++i) a[i * d + i] += shift;
      ok = Solve(a, g, d, x);
      if (ok) {
        // An ascent direction, or a step too small to matter at a point
        // where the gradient vanishes (a symmetric table's start).
        double dot = 0.0, size = 0.0;
        for (std::size_t i = 0; i < d; ++i) {
          dot += x[i] * g[i];
          size = std::max(size, std::fabs(x[i]) / (1.0 + std::fabs(p[i])));
        }
        ok = dot > 0.0 || (shift == 0.0 && size < 1e-15);
      }
      if (!ok) shift = shift == 0.0 ? 1e-6 : shift * 10;
    }
    if (!ok) break;
    double scale = 1.0, size = 0.0;
    for (std::size_t i = 0; i < d; ++i) size = std::max(size, std::fabs(x[i]) / (1.0 + std::fabs(p[i])));
    // Limits the largest relative change to 5 in one step: a size of 20 gives scale 0.25. This
    // stops a poor quadratic model far from the maximum from throwing the parameters away.
    if (size > 5.0) scale = 5.0 / size;
    std::vector<double> q(d), gq;
    double next = -kInf;
    for (int half = 0; half < 60; ++half, scale /= 2) {
      for (std::size_t i = 0; i < d; ++i) q[i] = p[i] + scale * x[i];
      next = l(q, &gq);
      // Accepts a loss of up to 1e-12 of the value, since at the maximum rounding alone can make
      // an equally good point look slightly worse. Off the parameter space `next` is −inf, so the
      // step is halved again.
      if (next >= value - 1e-12 * std::fabs(value)) break;
    }
    if (!(next >= value - 1e-12 * std::fabs(value))) break;
    p = q;
    g = gq;
    value = next;
    // Only a full, unshifted Newton step of negligible size counts as convergence; a step made
    // short by halving or by the shift says nothing about being at the maximum.
    if (scale == 1.0 && size < 1e-13 && shift == 0.0) {
      Fit fit{p, {}, value, true};
      if (!information) return fit;
      // The information for the standard errors: Richardson's extrapolation
      // of two differenced Hessians, its error O(step⁴).
      std::vector<double> hh = Hessian(l, p, 2e-4), half = Hessian(l, p, 1e-4), col;
      if (hh.empty() || half.empty()) return fit;
      // Halving the step cuts the leading error by four, so (4·H(h/2) − H(h))/3 cancels it. The
      // minus sign turns the Hessian into the information matrix.
      for (std::size_t i = 0; i < d * d; ++i) hh[i] = -(4.0 * half[i] - hh[i]) / 3.0;
      fit.covariance.assign(d * d, kNaN);
      for (std::size_t c = 0; c < d; ++c) {
        std::vector<double> e(d, 0.0);
        e[c] = 1.0;
        // The covariance is the inverse, solved one unit vector at a time. If that fails, the fit
        // still counts as converged and the columns not reached stay NaN.
        if (!Solve(hh, e, d, col)) return fit;
        for (std::size_t r = 0; r < d; ++r) fit.covariance[r * d + c] = col[r];
      }
      return fit;
    }
  }
  // Reached when no Hessian, direction or acceptable step was found, or the steps ran out. p is
  // the last accepted point and not a maximum to report.
  return {p, {}, value, false};
}

RatingsModelFit NaNFit(std::size_t thresholds) {
  RatingsModelFit f{};
  f.mu = f.muSe = f.sigma = f.sigmaSe = f.da = f.daSe = f.daLower = f.daUpper = kNaN;
  f.slope = f.slopeSe = f.auc = f.aucLower = f.aucUpper = f.logLikelihood = kNaN;
  for (std::size_t k = 0; k < thresholds; ++k)
    f.thresholds.push_back({static_cast<std::int64_t>(k + 1), kNaN, kNaN});
  return f;
}

double Phi(double x) { return std::exp(LogCdf(x)); }

// The AUC and its interval from d_a's, through the monotone Φ(·/√2).
void FillAuc(RatingsModelFit& f) {
  constexpr double kRoot2 = 1.41421356237309504880;
  // For example d_a = 1 gives Φ(0.707) ≈ 0.76. Since Φ increases, the bounds map one to one and
  // keep their order.
  f.auc = Phi(f.da / kRoot2);
  f.aucLower = Phi(f.daLower / kRoot2);
  f.aucUpper = Phi(f.daUpper / kRoot2);
}

// The profile-likelihood interval of d_a at the deviance `limit`: where
// 2(ℓ̂ − max ℓ at d_a held) reaches it, each profile maximised from the last
// one's thresholds (and σ).  NaN bounds when a profile has no maximum.
ProfileBounds DaInterval(const Likelihood& l, const Fit& fit, double da, double limit) {
  const std::size_t k = l.K();
  std::vector<double> start(fit.p.begin(), fit.p.begin() + static_cast<std::ptrdiff_t>(k - 1));
  // A profile has no μ of its own, so p[k − 1] is left out and s, stored behind it, is taken
  // instead.
  if (l.unequal) start.push_back(fit.p[k]);
  std::vector<double> last = start;
  const auto deviance = [&](double held) {
    const DaProfile profile{l, held};
    Fit f = Maximise(profile, last, false);
    // Starting from the last profile is quick while the held values lie close together; after a
    // jump it may fail, and the fit's own parameters give a second chance.
    if (!f.converged) f = Maximise(profile, start, false);
    if (!f.converged)
      throw Error(ErrorKind::NoConvergence, "The profile likelihood of d_a did not converge.",
                  "ratings_fit");
    last = f.p;
    // Rounding can put the profile a hair above the overall maximum; a deviance is not negative.
    return std::max(0.0, 2.0 * (fit.value - f.value));
  };
  try {
    return ProfileInterval(deviance, da, limit, -kInf, kInf);
  } catch (const Error& e) {
    // Failure to converge costs only the interval, and the estimates are kept; other errors go on
    // to the caller.
    if (e.Kind() != ErrorKind::NoConvergence) throw;
    return {kNaN, kNaN};
  }
}

// The fit in the used categories expanded to the J − 1 thresholds of the
// table: the thresholds around an unused category are equal, those below
// the first used category −inf and those above the last inf.
std::vector<double> Expand(const std::vector<double>& used, const std::vector<std::size_t>& categories,
                           std::size_t J) {
  // With J = 5 and used categories 0, 2 and 3, the two fitted thresholds u0, u1 expand to u0, u0,
  // u1, inf: unused category 1 gets zero width, and nothing lies above category 3.
  std::vector<double> all(J - 1);
  std::size_t i = 0;
  for (std::size_t j = 0; j + 1 < J; ++j) {
    while (i + 1 < categories.size() && categories[i + 1] <= j) ++i;
    if (j < categories.front()) all[j] = -kInf;
    else if (j >= categories.back()) all[j] = kInf;
    else all[j] = used[i];
  }
  return all;
}

}  // namespace

const Choice<RatingsModel>& RatingsModelChoice() {
  static const Choice<RatingsModel> choice(
      "ratings model",
      {{"both", RatingsModel::Both, "the equal- and the unequal-variance fit"},
       {"equal", RatingsModel::Equal, "the equal-variance fit (z-ROC slope 1)"},
       {"unequal", RatingsModel::Unequal, "the unequal-variance fit (the slope estimated)"}});
  return choice;
}

// The fitted ROC is a straight line in z: z(H) = (μ + z(F))/σ. With μ = 1, σ = 1 and F = 0.5 the
// hit rate is Φ(1) ≈ 0.84.
double FittedHitRate(const RatingsModelFit& fit, double falseAlarmRate) {
  const double zf = Probit(falseAlarmRate, 1.0 - falseAlarmRate);
  return Phi((fit.mu + zf) / fit.sigma);
}

// Throws when the table is unusable or the equal-variance fit fails. If only the unequal-variance
// model cannot be estimated, it returns normally with the reason in unequalNote.
RatingsEstimate EstimateRatings(const RatingsTable& table, const RatingsOptions& options) {
  CheckTable(table);
  CheckLevel(options.level);
  const std::size_t J = table.signal.size();
  RatingsEstimate e{};
  e.table = table;
  e.level = options.level;

  double signalTotal = 0, noiseTotal = 0;
  for (std::size_t j = 0; j < J; ++j) {
    signalTotal += static_cast<double>(table.signal[j]);
    noiseTotal += static_cast<double>(table.noise[j]);
  }
  double sAbove = signalTotal, nAbove = noiseTotal;
  for (std::size_t k = 0; k + 1 < J; ++k) {
    // Each ROC point counts the ratings above category k + 1: an A row of 1, 2, 7 gives hit rates
    // 0.9 and 0.7. The last category would give 0 and is left out.
    sAbove -= static_cast<double>(table.signal[k]);
    nAbove -= static_cast<double>(table.noise[k]);
    e.points.push_back({static_cast<std::int64_t>(k + 1), nAbove / noiseTotal, sAbove / signalTotal});
  }

  Likelihood l{{}, {}, false};
  std::vector<std::size_t> categories;  // the table's index of each used category
  std::size_t signalLow = J, signalHigh = 0, noiseLow = J, noiseHigh = 0;
  for (std::size_t j = 0; j < J; ++j) {
    // With no count in either row, a category's fitted width would shrink to 0, which the strictly
    // increasing thresholds of Likelihood cannot represent. Expand puts these categories back
    // afterwards.
    if (table.signal[j] == 0 && table.noise[j] == 0) continue;
    const std::size_t used = l.m.size();
    categories.push_back(j);
    l.m.push_back(static_cast<double>(table.signal[j]));
    l.n.push_back(static_cast<double>(table.noise[j]));
    // The ranges are in positions among the used categories, not in table columns. CheckTable's
    // rule of no empty row ensures that the starting values J and 0 are replaced.
    if (table.signal[j] > 0) signalLow = std::min(signalLow, used), signalHigh = used;
    if (table.noise[j] > 0) noiseLow = std::min(noiseLow, used), noiseHigh = used;
  }
  const std::size_t K = l.m.size();
  if (K == 1)
    throw Error(ErrorKind::OutOfRange,
                     "Every rating is in one category; a ratings table needs ratings in at least two "
                     "categories to say anything about d'.", "ratings_one_category");

  const double limit = ChiSquaredLimit(options.level);
  e.equal = NaNFit(J - 1);
  e.unequal = NaNFit(J - 1);
  e.slopeStatistic = e.slopePValue = kNaN;

  // Start: the thresholds from the pooled cumulative proportions, μ from the
  // mean of the empirical d's.
  std::vector<double> start(K, 0.0);
  {
    double sc = 0, nc = 0, dsum = 0;
    int dcount = 0;
    for (std::size_t i = 0; i + 1 < K; ++i) {
      sc += l.m[i];
      nc += l.n[i];
      // The added ½ and 1 keep the proportion off 0 and 1, where the probit is infinite: 0 of 10
      // becomes 0.5/11 ≈ 0.045. The threshold start comes from the not-A row alone, whose
      // distribution is the standard normal.
      start[i] = ProbitOfCounts(nc + 0.5, noiseTotal + 1.0);
      const double d = ProbitOfCounts(nc + 0.5, noiseTotal + 1.0) - ProbitOfCounts(sc + 0.5, signalTotal + 1.0);
      dsum += d;
      ++dcount;
    }
    // A category without not-A ratings repeats the cumulative count and so the threshold; the gap
    // of 1e-3 makes the start admissible for Likelihood.
    for (std::size_t i = 1; i + 1 < K; ++i) start[i] = std::max(start[i], start[i - 1] + 1e-3);
    start[K - 1] = dsum / dcount;
  }

  // Rows that overlap in at most one category: μ → ±inf.
  const bool above = noiseHigh <= signalLow, below = signalHigh <= noiseLow;
  if (above || below) {
    // The likelihood's supremum, reached as μ → ±inf: each row's own
    // proportions.
    double supremum = 0.0;
    for (std::size_t j = 0; j < K; ++j) {
      if (l.m[j] > 0) supremum += l.m[j] * std::log(l.m[j] / signalTotal);
      if (l.n[j] > 0) supremum += l.n[j] * std::log(l.n[j] / noiseTotal);
    }
    // The equal-variance profile still bounds d_a on the finite side; the
    // unequal-variance one need not (σ → 0 puts every A rating in one
    // category at any d_a), so its interval is left undetermined.
    const ProfileBounds bounds =
        DaInterval(l, Fit{start, {}, supremum, true}, above ? kInf : -kInf, limit);
    for (RatingsModelFit* f : {&e.equal, &e.unequal}) {
      f->mu = f->da = above ? kInf : -kInf;
      f->daLower = f == &e.equal ? bounds.lower : kNaN;
      f->daUpper = f == &e.equal ? bounds.upper : kNaN;
      f->logLikelihood = supremum;
      FillAuc(*f);
    }
    e.equal.sigma = e.equal.slope = 1.0;
    e.unequalNote = "The A and not-A ratings overlap in at most one category: the likelihood has "
                    "no finite maximum, and d_a is " + std::string(above ? "inf" : "-inf") + ".";
    return e;
  }

  const auto fill = [&](RatingsModelFit& f, const Fit& fit, const Likelihood& likelihood) {
    const bool unequal = likelihood.unequal;
    const std::size_t d = fit.p.size();
    // A missing covariance gives NaN here, which passes through the square roots into the standard
    // errors while the estimates stay usable.
    const auto cov = [&](std::size_t i, std::size_t k) {
      return fit.covariance.empty() ? kNaN : fit.covariance[i * d + k];
    };
    f.logLikelihood = fit.value;
    f.mu = fit.p[K - 1];
    f.muSe = std::sqrt(cov(K - 1, K - 1));
    std::vector<double> used(fit.p.begin(), fit.p.begin() + static_cast<std::ptrdiff_t>(K - 1));
    std::vector<double> usedSe(K - 1);
    for (std::size_t i = 0; i + 1 < K; ++i) usedSe[i] = std::sqrt(cov(i, i));
    const std::vector<double> thresholds = Expand(used, categories, J);
    const std::vector<double> thresholdSe = Expand(usedSe, categories, J);
    // Expand also fills the standard errors with ±inf outside the used range, so an infinite
    // threshold is given NaN as its error.
    for (std::size_t j = 0; j + 1 < J; ++j)
      f.thresholds[j] = {static_cast<std::int64_t>(j + 1), thresholds[j],
                         std::isinf(thresholds[j]) ? kNaN : thresholdSe[j]};
    if (!unequal) {
      f.sigma = 1.0;
      f.sigmaSe = 0.0;
      f.slope = 1.0;
      f.slopeSe = 0.0;
      f.da = f.mu;
      f.daSe = f.muSe;
    } else {
      const double s = fit.p[K], sigma = std::exp(s), r = 1.0 + sigma * sigma;
      f.sigma = sigma;
      // The fit estimates s = log σ, so by the delta method the standard error of σ is σ·SE(s),
      // and that of the slope 1/σ is SE(s)/σ.
      f.sigmaSe = sigma * std::sqrt(cov(K, K));
      f.slope = 1.0 / sigma;
      f.slopeSe = f.slope * std::sqrt(cov(K, K));
      f.da = f.mu * std::sqrt(2.0 / r);
      // ∂d_a/∂μ and ∂d_a/∂s
      const double a = std::sqrt(2.0 / r), b = -f.mu * std::sqrt(2.0) * sigma * sigma / std::pow(r, 1.5);
      f.daSe = std::sqrt(a * a * cov(K - 1, K - 1) + 2 * a * b * cov(K - 1, K) + b * b * cov(K, K));
    }
    const ProfileBounds bounds = DaInterval(likelihood, fit, f.da, limit);
    f.daLower = bounds.lower;
    f.daUpper = bounds.upper;
    FillAuc(f);
  };

  const Fit equal = Maximise(l, start);
  if (!equal.converged)
    throw Error(ErrorKind::NoConvergence, "The equal-variance fit of the ratings did not converge.",
                "ratings_fit");
  fill(e.equal, equal, l);

  if (K == 2) {
    e.unequalNote = "Only two categories are used: the unequal-variance model (three parameters for "
                    "two proportions) is not identified.";
    return e;
  }
  Likelihood lu = l;
  lu.unequal = true;
  // At s = 0 the larger model is the equal-variance one, so this fit starts from the likelihood
  // already reached.
  std::vector<double> ustart = equal.p;
  ustart.push_back(0.0);
  const Fit unequal = Maximise(lu, ustart);
  // |s| > 20 means σ above about 5e8 or below its inverse. Newton's method can stop on such a flat
  // stretch, so this is treated as running off even if it reports convergence.
  if (!unequal.converged || std::fabs(unequal.p[K]) > 20.0) {
    e.unequalNote = "The unequal-variance model has no finite maximum for this table (the standard "
                    "deviation of A runs to 0 or inf).";
    return e;
  }
  fill(e.unequal, unequal, lu);
  // The models differ by one parameter, so the statistic is referred to χ²₁, whose upper tail is
  // twice the normal tail at its root: 3.84 gives 2·P(Z > 1.96) ≈ 0.05.
  e.slopeStatistic = std::max(0.0, 2.0 * (unequal.value - equal.value));
  e.slopePValue = 2.0 * NormalAbove(std::sqrt(e.slopeStatistic));
  return e;
}

}  // namespace mafc::stats
