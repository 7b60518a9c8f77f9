// The trapezoid integration of log-concave integrands on shapes with known
// integrals, on the two integrands of the model against each other, and the
// mode search where it starts on the mode itself.
#include <gtest/gtest.h>

#include <cmath>

#include "precise/Integrands.h"
#include "precise/LogConcaveQuadrature.h"
#include "precise/LogEvaluation.h"

namespace mafc::precise {
namespace {

// exp(−(x − mean)²/(2 width²) + offset), weighted by x − centre:
//   ∫ f = width √(2π) e^offset,  ∫ f w = (mean − centre) ∫ f.
struct Gaussian {
  double mean, width, offset, centre;

  LogLocal At(double x) const {
    const double z = (x - mean) / width;
    return {-0.5 * z * z + offset, -z / width, -1.0 / (width * width)};
  }
  double Scaled(double x, double peak) const { return std::exp(At(x).value - peak); }
  double Weight(double x) const { return x - centre; }
};

TEST(PreciseQuadrature, GaussiansOfEveryWidthAndHeight) {
  const double logSqrt2Pi = 0.91893853320467274178;
  for (const Gaussian g : {Gaussian{0.0, 1.0, 0.0, -1.0}, Gaussian{3.7, 0.05, 0.0, 3.0},
                           Gaussian{-12.0, 0.3, -700.0, -15.0},
                           Gaussian{25.0, 1e-3, 650.0, 20.0}}) {
    SCOPED_TRACE(::testing::Message() << "mean " << g.mean << ", width " << g.width);
    const LogIntegrals r = IntegrateLogConcave(g, g.mean + 2 * g.width, g.mean);
    const double logIntegral = std::log(g.width) + logSqrt2Pi + g.offset;
    // The logarithm is held to 1e−15 of its size, or absolutely where it
    // is near 0.
    EXPECT_NEAR(r.logIntegral, logIntegral, 1e-15 * std::max(1.0, std::fabs(logIntegral)));
    const double logWeighted = logIntegral + std::log(g.mean - g.centre);
    EXPECT_NEAR(r.logWeightedIntegral, logWeighted,
                1e-15 * std::max(1.0, std::fabs(logWeighted)));
  }
}

// Where Pc and 1 − Pc are both between 0.1 and 0.9, the correct-answer and
// the error integrands are two independent integrals of one quantity: their
// sum must be 1 and their slopes equal.  A step accepted too early anywhere
// on this dense grid (K up to 2^31 − 1, d' across the noises' median, where
// the integrands change shape fastest) shows here.
TEST(PreciseQuadrature, CorrectAndErrorIntegralsAgreeAcrossTheMidRange) {
  int points = 0;
  for (double n : {2.0, 4.0, 9.0, 29.0, 99.0, 999.0, 1e4, 1e5, 1e6 - 1, 1e7, 1e8, 1e9,
                   2147483646.0}) {
    const double median = MedianOfMaxNoise(n);
    for (double d = median - 3.0; d <= median + 3.0; d += 0.0625) {
      const LogIntegrals correct =
          IntegrateLogConcave(CorrectIntegrand(n, d), std::max(d, median), median);
      const LogIntegrals error =
          IntegrateLogConcave(ErrorIntegrand(n, d), std::min(d, median), median);
      const double pc = std::exp(correct.logIntegral);
      if (pc < 0.1 || pc > 0.9) continue;
      ++points;
      SCOPED_TRACE(::testing::Message() << "n = " << n << ", d' = " << d);
      EXPECT_NEAR(pc + std::exp(error.logIntegral), 1.0, 2e-15);
      EXPECT_NEAR(correct.logWeightedIntegral, error.logWeightedIntegral, 2e-14);
    }
  }
  EXPECT_GT(points, 300);  // the grid reaches the mid-range for every n
}

// At K = 2^31 − 1 and d' = 27.9013 the correct-answer integrand starts its
// search on its own mode to within rounding: the slope there, 8e−161, is
// a step that rounds to nothing.  The search must stay there, not run off
// towards the unbounded side of its bracket.
TEST(PreciseQuadrature, ModeSearchStartingOnTheMode) {
  const double d = 27.901295822565615;
  const CorrectIntegrand f(2147483646.0, d);
  LogLocal atMode;
  const double mode = quadrature::FindMode(f, d, &atMode);
  EXPECT_EQ(mode, d);
  EXPECT_NEAR(atMode.value, -0.91893853320467274, 1e-15);  // log φ(0)
}

// A step that jumps up threefold at x = 0.3: not log-concave and not smooth,
// so the trapezoid sums settle only like the step h, far too slowly.
struct Step {
  LogLocal At(double x) const {
    return {-0.5 * x * x + (x < 0.3 ? 0.0 : std::log(3.0)), -x, -1.0};
  }
  double Scaled(double x, double peak) const { return std::exp(At(x).value - peak); }
  double Weight(double x) const { return x; }
};

// Running out of halvings is an error with a sentence, never the last sum:
// the smooth Gaussian given a single halving, the jump given the usual
// budget.
TEST(PreciseQuadrature, SumsThatHaveNotSettledThrow) {
  const Gaussian g{0.0, 1.0, 0.0, -1.0};
  EXPECT_NO_THROW(IntegrateLogConcave(g, 0.5, 0.0));
  try {
    IntegrateLogConcave(g, 0.5, 0.0, 1);
    ADD_FAILURE() << "one halving was accepted";
  } catch (const mafc::Error& e) {
    EXPECT_STREQ(e.what(), "the quadrature did not converge in 1 halvings of its step.");
  }
  EXPECT_THROW(IntegrateLogConcave(Step{}, 0.0, 0.0), mafc::Error);
}

// log f = −|x − 0.5|: a kink where the slope jumps from +1 to −1 and is
// never 0, so every Newton step is a whole unit and the bracket shrinks to
// two neighbouring doubles without the search ever ending.
struct Kink {
  LogLocal At(double x) const { return {-std::fabs(x - 0.5), x < 0.5 ? 1.0 : -1.0, 0.0}; }
  double Scaled(double x, double peak) const { return std::exp(At(x).value - peak); }
  double Weight(double x) const { return x; }
};

TEST(PreciseQuadrature, AModeSearchThatDoesNotEndThrows) {
  LogLocal atMode{};
  try {
    quadrature::FindMode(Kink{}, 0.0, &atMode);
    ADD_FAILURE() << "the kink was taken for a mode";
  } catch (const mafc::Error& e) {
    EXPECT_STREQ(e.what(), "the search for the integrand's mode did not converge in 200 steps.");
  }
}

}  // namespace
}  // namespace mafc::precise
