#include "stats/BetaBinomial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace mafc::stats {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Σ_{l=1}^{i−1} log f_l and its derivatives in (μ, γ), f one of u, v, w.
struct Cumulated {
  double value = 0.0;
  double m = 0.0;
  double g = 0.0;
  double mm = 0.0;
  double mg = 0.0;
  double gg = 0.0;
};

// The distinct (correct, trials) pairs, in the order in which they first
// appear, each with its number of assessors.
std::vector<BetaBinomialLikelihood::Group> GroupsOf(std::span<const AssessorCounts> assessors) {
  std::vector<BetaBinomialLikelihood::Group> groups;
  std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> index;
  for (const AssessorCounts& a : assessors) {
    const auto [it, added] = index.emplace(std::make_pair(a.correct, a.trials), groups.size());
    if (added) {
      groups.push_back({a.correct, a.trials, 1.0});
    } else {
      groups[it->second].count += 1.0;
    }
  }
  return groups;
}

}  // namespace

BetaBinomialLikelihood::BetaBinomialLikelihood(std::span<const AssessorCounts> assessors,
                                               long double guessing,
                                               long double guessingComplement)
    : BetaBinomialLikelihood(GroupsOf(assessors), guessing, guessingComplement) {}

BetaBinomialLikelihood::BetaBinomialLikelihood(std::vector<Group> groups, long double guessing,
                                               long double guessingComplement)
    : groups_(std::move(groups)),
      guessing_(guessing),
      guessingComplement_(guessingComplement),
      logGuessing_(guessing > 0.0L ? static_cast<double>(std::log(guessing)) : -kInf),
      logGuessingComplement_(guessing > 0.0L ? static_cast<double>(std::log(guessingComplement))
                                             : 0.0) {
  for (const Group& g : groups_) {
    const auto count = static_cast<std::int64_t>(g.count);
    maxTrials_ = std::max(maxTrials_, g.trials);
    totalCorrect_ += count * g.correct;
    totalTrials_ += count * g.trials;
  }
  logFactorial_.resize(static_cast<std::size_t>(maxTrials_) + 1);
  for (std::size_t k = 0; k < logFactorial_.size(); ++k) {
    logFactorial_[k] = std::lgamma(static_cast<double>(k) + 1.0);
  }
}

double BetaBinomialLikelihood::LogLikelihood(double mu, double gamma) const {
  return Evaluate<false>(mu, gamma, nullptr, nullptr);
}

LogLikelihoodDerivatives BetaBinomialLikelihood::Derivatives(double mu, double gamma) const {
  LogLikelihoodDerivatives d{};
  d.value = Evaluate<true>(mu, gamma, &d, nullptr);
  return d;
}

std::vector<double> BetaBinomialLikelihood::GroupLogProbabilities(double mu, double gamma) const {
  std::vector<double> perGroup;
  perGroup.reserve(groups_.size());
  Evaluate<false>(mu, gamma, nullptr, &perGroup);
  return perGroup;
}

template <bool kDerivatives>
double BetaBinomialLikelihood::Evaluate(double mu, double gamma, LogLikelihoodDerivatives* d,
                                        std::vector<double>* perGroup) const {
  const auto length = static_cast<std::size_t>(maxTrials_);
  // U[i], V[i], W[i] hold the sums over l = 1 … i − 1.
  std::vector<Cumulated> U(length + 1), V(length + 1), W(length + 1);
  const double og = 1.0 - gamma;
  const double om = 1.0 - mu;
  Cumulated u, v, w;
  for (std::size_t i = 1; i <= length; ++i) {
    U[i] = u;
    V[i] = v;
    W[i] = w;
    if (i == length) break;
    const double l = static_cast<double>(i);
    const double ul = mu * og + l * gamma;
    const double vl = om * og + l * gamma;
    const double wl = og + l * gamma;
    u.value += std::log(ul);
    v.value += std::log(vl);
    w.value += std::log(wl);
    if constexpr (kDerivatives) {
      // ∇u = (1 − γ, l − μ), ∂²u/∂μ∂γ = −1; ∇v = (−(1 − γ), l − 1 + μ),
      // ∂²v/∂μ∂γ = 1; ∇w = (0, l − 1).  ∇² log f = ∇²f/f − ∇f ∇fᵀ/f².
      const double um = og / ul, ug = (l - mu) / ul;
      u.m += um;
      u.g += ug;
      u.mm -= um * um;
      u.mg += -1.0 / ul - um * ug;
      u.gg -= ug * ug;
      const double vm = -og / vl, vg = (l - 1.0 + mu) / vl;
      v.m += vm;
      v.g += vg;
      v.mm -= vm * vm;
      v.mg += 1.0 / vl - vm * vg;
      v.gg -= vg * vg;
      const double wg = (l - 1.0) / wl;
      w.g += wg;
      w.gg -= wg * wg;
    }
  }

  const double logMu = std::log(mu);
  const double logOm = std::log1p(-mu);
  const double logOg = std::log1p(-gamma);
  const bool corrected = ChanceCorrected();
  struct Term {
    double log;
    Cumulated derivative;
  };
  std::vector<Term> terms;
  double total = 0.0;
  LogLikelihoodDerivatives sum{};
  for (const Group& group : groups_) {
    const std::int64_t x = group.correct;
    const std::int64_t m = group.trials - x;
    terms.clear();
    double largest = -kInf;
    for (std::int64_t i = corrected ? 0 : x; i <= x; ++i) {
      const auto iu = static_cast<std::size_t>(i);
      const auto mu_ = static_cast<std::size_t>(m);
      Term t{0.0, {}};
      if (corrected) {
        t.log = logFactorial_[x] - logFactorial_[iu] - logFactorial_[x - i] +
                static_cast<double>(i + m) * logGuessingComplement_;
        if (x > i) t.log += static_cast<double>(x - i) * logGuessing_;
      }
      // The l = 0 factors, divided out in closed form.
      Cumulated& f = t.derivative;
      if (i >= 1 && m >= 1) {
        t.log += logMu + logOm + logOg;
        if constexpr (kDerivatives) {
          f.m = 1.0 / mu - 1.0 / om;
          f.g = -1.0 / og;
          f.mm = -1.0 / (mu * mu) - 1.0 / (om * om);
          f.gg = -1.0 / (og * og);
        }
      } else if (i >= 1) {
        t.log += logMu;
        if constexpr (kDerivatives) {
          f.m = 1.0 / mu;
          f.mm = -1.0 / (mu * mu);
        }
      } else if (m >= 1) {
        t.log += logOm;
        if constexpr (kDerivatives) {
          f.m = -1.0 / om;
          f.mm = -1.0 / (om * om);
        }
      }
      const auto add = [&](const Cumulated& c, double sign) {
        t.log += sign * c.value;
        if constexpr (kDerivatives) {
          f.m += sign * c.m;
          f.g += sign * c.g;
          f.mm += sign * c.mm;
          f.mg += sign * c.mg;
          f.gg += sign * c.gg;
        }
      };
      if (i >= 1) add(U[iu], 1.0);
      if (m >= 1) add(V[mu_], 1.0);
      add(W[iu + mu_], -1.0);
      if (t.log == -kInf) continue;
      largest = std::max(largest, t.log);
      terms.push_back(t);
    }
    if (terms.empty()) {
      if (perGroup) {
        perGroup->push_back(-kInf);
        continue;
      }
      return -kInf;
    }
    double scaled = 0.0;
    for (const Term& t : terms) scaled += std::exp(t.log - largest);
    const double logChoose =
        logFactorial_[group.trials] - logFactorial_[x] - logFactorial_[m];
    // A probability, at most 1 whatever the rounding of the sum.
    const double groupLog = std::min(0.0, logChoose + largest + std::log(scaled));
    if (perGroup) perGroup->push_back(groupLog);
    total += group.count * groupLog;
    if constexpr (kDerivatives) {
      // With weights w_i = T_i / Σ T: ∇ log Σ T = Σ w ∇ log T and
      // ∇² log Σ T = Σ w (∇² log T + ∇ log T ∇ log Tᵀ) − ∇ ∇ᵀ.
      double gm = 0.0, gg = 0.0, hmm = 0.0, hmg = 0.0, hgg = 0.0;
      for (const Term& t : terms) {
        const double weight = std::exp(t.log - largest) / scaled;
        const Cumulated& c = t.derivative;
        gm += weight * c.m;
        gg += weight * c.g;
        hmm += weight * (c.mm + c.m * c.m);
        hmg += weight * (c.mg + c.m * c.g);
        hgg += weight * (c.gg + c.g * c.g);
      }
      sum.dMu += group.count * gm;
      sum.dGamma += group.count * gg;
      sum.dMuMu += group.count * (hmm - gm * gm);
      sum.dMuGamma += group.count * (hmg - gm * gg);
      sum.dGammaGamma += group.count * (hgg - gg * gg);
    }
  }
  if constexpr (kDerivatives) *d = sum;
  return total;
}

std::vector<double> AssessorCountDistribution(std::int64_t trials, long double guessing,
                                              long double guessingComplement, double mu,
                                              double gamma) {
  std::vector<AssessorCounts> every;
  for (std::int64_t x = 0; x <= trials; ++x) every.push_back({x, trials});
  const BetaBinomialLikelihood likelihood(every, guessing, guessingComplement);
  std::vector<double> p = likelihood.GroupLogProbabilities(mu, gamma);
  for (double& value : p) value = std::exp(value);
  return p;
}

}  // namespace mafc::stats
