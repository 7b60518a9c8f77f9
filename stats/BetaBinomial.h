// The likelihood of replicated forced-choice counts: assessor j gives x_j
// correct answers out of n_j trials, and assessors differ.  Two models, both
// in the mean μ and over-dispersion γ (γ = 1/(a + b + 1), the correlation of
// two answers of one assessor) of a beta distribution Beta(a, b) with
// a = μ(1/γ − 1), b = (1 − μ)(1/γ − 1):
//
//   beta-binomial:     each assessor's Pc ~ Beta, so μ is the mean Pc;
//   chance-corrected:  Pc = p_g + (1 − p_g) π with π ~ Beta, so μ is the
//                      mean proportion of discriminators Pd and no assessor
//                      falls below the guessing rate p_g.
//
// With 1 − Pc = (1 − p_g)(1 − π) and the binomial theorem on Pc^x,
//
//   P(x | n) = C(n, x) Σ_{i=0..x} C(x, i) p_g^(x−i) (1 − p_g)^(i+m) E[π^i (1 − π)^m],
//   E[π^i (1 − π)^m] = Π_{l<i} u_l Π_{l<m} v_l / Π_{l<i+m} w_l,   m = n − x,
//   u_l = μ(1 − γ) + lγ,  v_l = (1 − μ)(1 − γ) + lγ,  w_l = (1 − γ) + lγ,
//
// every term positive, so nothing cancels; the beta-binomial is the single
// term i = x (p_g = 0).  The l = 0 factors are divided out in closed form
// (u_0/w_0 = μ, v_0/w_0 = 1 − μ), so the expression holds on the whole
// closed square 0 ≤ μ, γ ≤ 1: γ = 0 is the binomial, γ = 1 the mixture of
// assessors who always and never discriminate, μ = 0 in the chance-corrected
// model the binomial at p_g.  The log-likelihood includes the binomial
// coefficients, so it is a log-probability.
//
// Identical (x, n) are grouped and the products are cumulated once per
// evaluation over l < max n, so an evaluation costs O(max n + Σ x over the
// distinct pairs), whatever the number of assessors.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mafc::stats {

struct AssessorCounts {
  std::int64_t correct;
  std::int64_t trials;
};

// The log-likelihood with its gradient and Hessian in (μ, γ).
struct LogLikelihoodDerivatives {
  double value;
  double dMu;
  double dGamma;
  double dMuMu;
  double dMuGamma;
  double dGammaGamma;
};

class BetaBinomialLikelihood {
 public:
  struct Group {
    std::int64_t correct;
    std::int64_t trials;
    double count;  // the number of assessors with these counts
  };

  // `guessing` is p_g with its complement for the chance-corrected model;
  // {0, 1} gives the beta-binomial.  Counts are taken as checked.
  BetaBinomialLikelihood(std::span<const AssessorCounts> assessors, long double guessing,
                         long double guessingComplement);
  // The same from the counts already grouped (distinct pairs, count > 0).
  BetaBinomialLikelihood(std::vector<Group> groups, long double guessing,
                         long double guessingComplement);

  // Anywhere on the closed square; −inf where the counts are impossible
  // (μ = 1 with an error made, γ = 1 in the beta-binomial with 0 < x < n).
  double LogLikelihood(double mu, double gamma) const;

  // For 0 < μ < 1 and 0 ≤ γ < 1.
  LogLikelihoodDerivatives Derivatives(double mu, double gamma) const;

  // log P(x | n) of each group, in the order of Groups().
  std::vector<double> GroupLogProbabilities(double mu, double gamma) const;

  const std::vector<Group>& Groups() const { return groups_; }

  bool ChanceCorrected() const { return guessing_ > 0.0L; }
  long double Guessing() const { return guessing_; }
  long double GuessingComplement() const { return guessingComplement_; }
  std::int64_t TotalCorrect() const { return totalCorrect_; }
  std::int64_t TotalTrials() const { return totalTrials_; }

 private:
  template <bool kDerivatives>
  double Evaluate(double mu, double gamma, LogLikelihoodDerivatives* d,
                  std::vector<double>* perGroup) const;

  std::vector<Group> groups_;
  std::int64_t maxTrials_ = 0;
  std::int64_t totalCorrect_ = 0;
  std::int64_t totalTrials_ = 0;
  long double guessing_;
  long double guessingComplement_;
  double logGuessing_;            // log p_g, −inf for the beta-binomial
  double logGuessingComplement_;  // log(1 − p_g)
  std::vector<double> logFactorial_;
};

// P(X = x | n), x = 0..n, of one assessor under the model.
std::vector<double> AssessorCountDistribution(std::int64_t trials, long double guessing,
                                              long double guessingComplement, double mu,
                                              double gamma);

}  // namespace mafc::stats
