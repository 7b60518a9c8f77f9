// The 2-AC design from three counts: against make_bias_reference.py, against
// the worked example of Christensen, Lee & Brockhoff's 2-AC paper (as sensR
// prints it), the edges, and bad input.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BiasReference.h"
#include "stats/Estimate.h"
#include "stats/TwoAc.h"

namespace {

namespace stats = mafc::stats;
using bias_reference::ExpectClose;
using stats::Alternative;
using stats::TwoAcOptions;
using stats::TwoAcStatistic;

constexpr double kTolerance = 1e-8;

TEST(TwoAc, MatchesTheReference) {
  for (const auto& r : bias_reference::kTwoAcCases) {
    SCOPED_TRACE(std::to_string(r.preferA) + " " + std::to_string(r.noPreference) + " " +
                 std::to_string(r.preferB));
    // Fresh options for each row, because the code below changes them; a setting left from the row
    // before would alter the next row's test.
    TwoAcOptions options;
    options.dprime0 = r.dprime0;
    const stats::TwoAcCounts counts{r.preferA, r.noPreference, r.preferB};
    const stats::TwoAcEstimate e = stats::EstimateTwoAc(counts, options);
    ExpectClose(e.tau, r.tau, kTolerance, "tau");
    ExpectClose(e.tauSe, r.tauSe, kTolerance, "se(tau)");
    ExpectClose(e.tauLower, r.tauLower, kTolerance, "tau lower");
    ExpectClose(e.tauUpper, r.tauUpper, kTolerance, "tau upper");
    ExpectClose(e.dprime, r.dprime, kTolerance, "d'");
    ExpectClose(e.dprimeSe, r.dprimeSe, kTolerance, "se(d')");
    ExpectClose(e.dprimeLower, r.dprimeLower, kTolerance, "d' lower");
    ExpectClose(e.dprimeUpper, r.dprimeUpper, kTolerance, "d' upper");
    ExpectClose(e.logLikelihood, r.logLikelihood, kTolerance, "log-likelihood");
    ExpectClose(e.statistic, r.root, kTolerance, "likelihood root");
    // Neither the statistic nor the alternative has been set yet, so this also pins the defaults:
    // the likelihood root with a two-sided p-value.
    ExpectClose(e.pValue, r.rootTwoSided, kTolerance, "p two-sided");
    options.alternative = Alternative::Greater;
    ExpectClose(stats::EstimateTwoAc(counts, options).pValue, r.rootGreater, kTolerance, "p greater");
    options.alternative = Alternative::Less;
    ExpectClose(stats::EstimateTwoAc(counts, options).pValue, r.rootLess, kTolerance, "p less");
    // Has to be put back before the Wald call, which would otherwise still carry Less and give a
    // one-sided p-value to hold against the two-sided reference.
    options.alternative = Alternative::TwoSided;
    options.statistic = TwoAcStatistic::Wald;
    const stats::TwoAcEstimate w = stats::EstimateTwoAc(counts, options);
    ExpectClose(w.statistic, r.wald, kTolerance, "Wald statistic");
    ExpectClose(w.pValue, r.waldTwoSided, kTolerance, "Wald p");
  }
}

TEST(TwoAc, PowerMatchesTheReference) {
  for (const auto& r : bias_reference::kTwoAcPowerCases) {
    SCOPED_TRACE(std::string(r.statistic) + " " + r.alternative);
    TwoAcOptions test;
    test.dprime0 = r.dprime0;
    test.statistic =
        std::string(r.statistic) == "wald" ? TwoAcStatistic::Wald : TwoAcStatistic::Likelihood;
    const std::string alternative = r.alternative;
    // Text other than "greater" or "less" falls through to the two-sided test.
    test.alternative = alternative == "greater" ? Alternative::Greater
                       : alternative == "less"  ? Alternative::Less
                                                : Alternative::TwoSided;
    const stats::TwoAcPower p = stats::PowerForTwoAc(r.tau, r.dprime, r.trials, r.alpha, test);
    // The three answer probabilities are checked before the power and more tightly, so a failure
    // tells whether the model or the power calculation has moved.
    ExpectClose(p.preferA, r.preferA, 1e-14, "P(A)");
    ExpectClose(p.noPreference, r.noPreference, 1e-14, "P(no preference)");
    ExpectClose(p.preferB, r.preferB, 1e-14, "P(B)");
    ExpectClose(p.power, r.power, kTolerance, "power");
  }
}

// Christensen, Lee & Brockhoff's first example, n = (2, 2, 6), as printed.
TEST(TwoAc, ReproducesThePublishedExample) {
  // The shares are 0.2, 0.2 and 0.6. The normal quantiles at the cumulative shares 0.2 and 0.4 are
  // -0.8416 and -0.2533; their difference divided by the square root of 2 gives tau = 0.4160, and
  // their negated sum divided by it gives d' = 0.7743.
  const stats::TwoAcEstimate e = stats::EstimateTwoAc({2, 2, 6});
  // Each tolerance in this test is half a unit in the last printed digit: 5e-5 for four decimals,
  // 5e-4 for three.
  EXPECT_NEAR(e.tau, 0.4160, 5e-5);
  EXPECT_NEAR(e.tauSe, 0.2674, 5e-5);
  EXPECT_NEAR(e.dprime, 0.7743, 5e-5);
  EXPECT_NEAR(e.dprimeSe, 0.5417, 5e-5);
  // The limits lie 1.045 below and 1.085 above the estimate, so an interval of d' plus or minus a
  // multiple of its standard error would fail here.
  EXPECT_NEAR(e.dprimeLower, -0.271, 5e-4);
  EXPECT_NEAR(e.dprimeUpper, 1.859, 5e-4);
  // Tells the default likelihood root from the Wald ratio, which would be 0.7743 / 0.5417, about
  // 1.429.
  EXPECT_NEAR(e.statistic, 1.446718, 5e-7);
  EXPECT_NEAR(e.pValue, 0.14798, 5e-6);
}

TEST(TwoAc, RefusesBadInputWithASentence) {
  // Turns the outcome of a call into text: the message of a mafc::Error, or "no error" when
  // nothing is thrown. The whole sentence is then compared, so a change of wording in the library
  // has to be made here too.
  const auto message = [](auto f) {
    try {
      f();
    } catch (const mafc::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { stats::EstimateTwoAc({0, 0, 0}); }),
            "There are no answers; the 2-AC design needs at least one.");
  // The counts still add up to 2, so a check of the total alone would let them through.
  EXPECT_EQ(message([] { stats::EstimateTwoAc({1, -2, 3}); }),
            "The number of answers with no preference is -2; it cannot be negative.");
  // Zero is the first value below the accepted range; tau and d' are valid, so the number of
  // trials is the only thing to refuse.
  EXPECT_EQ(message([] { stats::PowerForTwoAc(0.5, 1.0, 0); }),
            "The number of trials 0 is outside 1 to 2000, the numbers of trials whose outcomes "
            "the power enumerates.");
}

}  // namespace
