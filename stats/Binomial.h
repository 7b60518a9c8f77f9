// Binomial tails and point probabilities as the statistics use them, on
// Boost.Math with a policy that throws (mafc::Error, through the handlers of
// precise/LibraryErrors.cpp) instead of returning NaN.  A success
// probability is carried with its complement, each computed directly (1/K and
// (K−1)/K, or Pc and the error rate from the precise engine), and the tail is
// taken on whichever side keeps the small number small: for p above 1/2 the
// count of failures is used, so that Pc = 1 − 10^−12 does not become a
// rounded 1 − p.
//
// Reported values are computed in long double, from 1/K rounded to long
// double: 1/K rounded to a double moves the mean count by N·10^−17, which at
// a million trials already costs the tails 10^−12 of their value.  Against
// mpmath (the incomplete beta integral at 60 digits) the chance tails are
// within 2.3e−13 relative up to 10^7 trials, for K = 2, 3, 10 and 1000 and
// counts from −2 to 30 standard deviations above the mean; beyond that
// Boost's own evaluation loses digits (1.9e−12 at 10^8, 1.5e−8 at 10^12), so
// numbers of trials stop at kMaxTrialCount = 10^7 (stats/Checks.h).
#pragma once

#include <cstdint>

#include <boost/math/policies/policy.hpp>

namespace mafc::stats {

using BoostPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::user_error>,
    boost::math::policies::pole_error<boost::math::policies::user_error>,
    boost::math::policies::overflow_error<boost::math::policies::user_error>,
    boost::math::policies::evaluation_error<boost::math::policies::user_error>>;

// The same without promoting doubles to long double inside Boost: about four
// times faster and a few units in the last place less accurate.  The
// searches, which only compare tails with alpha or a target power, use it;
// every number reported is computed with BoostPolicy.
using SearchPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::user_error>,
    boost::math::policies::pole_error<boost::math::policies::user_error>,
    boost::math::policies::overflow_error<boost::math::policies::user_error>,
    boost::math::policies::evaluation_error<boost::math::policies::user_error>,
    boost::math::policies::promote_double<false>>;

enum class Accuracy { Reported, Search };

struct SuccessProbability {
  long double p;  // success
  long double q;  // failure, 1 − p held on its own
};

inline SuccessProbability ChanceProbability(std::int64_t k) {
  const long double kk = static_cast<long double>(k);
  return {1.0L / kk, (kk - 1.0L) / kk};
}

// P(X ≥ c) for X ~ Binomial(n, p); 1 for c ≤ 0 and 0 for c > n.
double UpperTail(std::int64_t n, SuccessProbability s, std::int64_t c,
                 Accuracy accuracy = Accuracy::Reported);

// P(X = c).
double PointProbability(std::int64_t n, SuccessProbability s, std::int64_t c,
                        Accuracy accuracy = Accuracy::Reported);

// The largest point probability of Binomial(n, p), at its mode.
double LargestPointProbability(std::int64_t n, SuccessProbability s,
                               Accuracy accuracy = Accuracy::Reported);

// The smallest x in [lo, hi] with pred(x), hi + 1 if there is none, for a
// predicate that is false and then true on [lo, hi].  Starts from `guess` and
// steps outwards by doubling before bisecting, so a good guess costs a few
// evaluations whatever the width of the range.
template <class Predicate>
std::int64_t SmallestWith(std::int64_t lo, std::int64_t hi, std::int64_t guess,
                          Predicate pred) {
  if (lo > hi) return hi + 1;
  guess = guess < lo ? lo : (guess > hi ? hi : guess);
  std::int64_t no = lo - 1;   // pred false here (or below the range)
  std::int64_t yes = hi + 1;  // pred true here (or above the range)
  if (pred(guess)) {
    yes = guess;
    for (std::int64_t step = 1;; step *= 2) {
      if (yes - step <= lo - 1) break;
      const std::int64_t x = yes - step;
      if (!pred(x)) {
        no = x;
        break;
      }
      yes = x;
    }
  } else {
    no = guess;
    for (std::int64_t step = 1;; step *= 2) {
      if (no + step >= hi + 1) break;
      const std::int64_t x = no + step;
      if (pred(x)) {
        yes = x;
        break;
      }
      no = x;
    }
  }
  while (yes - no > 1) {
    const std::int64_t mid = no + (yes - no) / 2;
    if (pred(mid)) {
      yes = mid;
    } else {
      no = mid;
    }
  }
  return yes;
}

}  // namespace mafc::stats
