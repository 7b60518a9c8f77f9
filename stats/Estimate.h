// Statistics on trial counts: from C correct answers out of N trials with K
// alternatives to d' with its standard error, a confidence interval and the
// exact test against guessing.  Built on the precise engine; the binomial,
// beta and chi-squared distributions come from Boost.Math.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace mafc::stats {

// Bad counts, level, alpha or target.  what() is a whole English sentence.
class InputError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class IntervalMethod { Exact, LikelihoodRatio };   // --ci exact|lr
enum class Correction { None, LogLinear, Half };        // --correction

struct EstimateOptions {
  double level = 0.95;
  IntervalMethod interval = IntervalMethod::Exact;
  Correction correction = Correction::None;
};

// One row of `mafc estimate`.  Infinite d' and bounds are ±inf; an undefined
// se is NaN.
struct Estimate {
  std::int64_t k;
  std::int64_t correct;
  std::int64_t trials;
  double pc;
  double dprime;
  double se;
  double ciLower;
  double ciUpper;
  double pChance;
};

Estimate EstimateFromCounts(std::int64_t k, std::int64_t correct,
                            std::int64_t trials,
                            const EstimateOptions& options = {});

}  // namespace mafc::stats
