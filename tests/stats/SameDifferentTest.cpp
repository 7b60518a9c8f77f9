// The same-different design from four counts: against make_bias_reference.py
// (estimates found there by a direct two-dimensional search, profiles by a
// grid and golden section at 40 digits), its edges, and bad input.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BiasReference.h"
#include "stats/Estimate.h"
#include "stats/SameDifferent.h"

namespace {

namespace stats = mafc::stats;
using bias_reference::ExpectClose;

// Given to ExpectClose for the fitted values, their limits, the p-values and the power; the
// response probabilities in the power test get a tighter bound of their own.
constexpr double kTolerance = 1e-8;

TEST(SameDifferent, MatchesTheReference) {
  for (const auto& r : bias_reference::kSameDifferentCases) {
    SCOPED_TRACE(std::to_string(r.sameSame) + " " + std::to_string(r.differentSame) + " " +
                 std::to_string(r.sameDifferent) + " " + std::to_string(r.differentDifferent));
    // The braces fill the counts by position, the answer named before the pair: "same" then
    // "different" answers on same pairs, then the same two on different pairs. Swapping the middle
    // two would still compile but describe another table.
    const stats::SameDifferentEstimate e = stats::EstimateSameDifferent(
        {r.sameSame, r.differentSame, r.sameDifferent, r.differentDifferent});
    ExpectClose(e.tau, r.tau, kTolerance, "tau");
    ExpectClose(e.tauSe, r.tauSe, kTolerance, "se(tau)");
    ExpectClose(e.tauLower, r.tauLower, kTolerance, "tau lower");
    ExpectClose(e.tauUpper, r.tauUpper, kTolerance, "tau upper");
    ExpectClose(e.delta, r.delta, kTolerance, "delta");
    ExpectClose(e.deltaSe, r.deltaSe, kTolerance, "se(delta)");
    ExpectClose(e.deltaLower, r.deltaLower, kTolerance, "delta lower");
    ExpectClose(e.deltaUpper, r.deltaUpper, kTolerance, "delta upper");
    ExpectClose(e.logLikelihood, r.logLikelihood, kTolerance, "log-likelihood");
    ExpectClose(e.statistic, r.root, kTolerance, "likelihood root");
    ExpectClose(e.pValue, r.rootP, kTolerance, "p");
  }
}

TEST(SameDifferent, PowerMatchesTheReference) {
  for (const auto& r : bias_reference::kSameDifferentPowerCases) {
    // Building a std::string compares the characters and not a pointer. Any text other than
    // "fisher" selects the likelihood test.
    const auto test = std::string(r.test) == "fisher" ? stats::TableTest::Fisher
                                                      : stats::TableTest::Likelihood;
    const stats::SameDifferentPower p =
        stats::PowerForSameDifferent(r.tau, r.delta, r.samePairs, r.differentPairs, r.alpha, test);
    // The two response probabilities are held to 1e-14, far tighter than the power, so an error in
    // the model shows up apart from one in the power built on it.
    ExpectClose(p.sameOnSame, r.sameOnSame, 1e-14, "P(same|same)");
    ExpectClose(p.sameOnDifferent, r.sameOnDifferent, 1e-14, "P(same|different)");
    ExpectClose(p.power, r.power, kTolerance, "power");
  }
}

TEST(SameDifferent, RefusesBadInputWithASentence) {
  // Both returns are std::string so that the lambda has one return type. A call that does not
  // throw yields "no error", which fails the comparison with a readable text; an exception of
  // another type passes through and fails the test.
  const auto message = [](auto f) {
    try {
      f();
    } catch (const mafc::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { stats::EstimateSameDifferent({0, 0, 3, 4}); }),
            "There are no same pairs; the design needs at least one of each kind.");
  // Both kinds of pair still have a positive total, 1 + 2 = 3 and -3 + 4 = 1, so only a check of
  // each count by itself can give this message.
  EXPECT_EQ(message([] { stats::EstimateSameDifferent({1, 2, -3, 4}); }),
            "The number of \"same\" answers on different pairs is -3; it cannot be negative.");
  EXPECT_EQ(message([] { stats::PowerForSameDifferent(-1, 1, 10, 10); }),
            "tau = -1 is not a finite number of at least 0.");
}

}  // namespace
