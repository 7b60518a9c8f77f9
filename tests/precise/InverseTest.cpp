// d' from Pc and from the error rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "precise/LogEvaluation.h"
#include "precise/Precise.h"
#include "tests/precise/ReferenceTable.h"

namespace mafc::precise {
namespace {

const std::int64_t kKs[] = {2, 3, 4, 10, 100, 1000, 1000000, kMaxK};

// d' to 1e−12 relative, or 1e−14 absolute near 0.
void ExpectDPrime(double got, double want, double slack = 0) {
  const double tolerance =
      std::fabs(want) < 0.01 ? 1e-14 : 1e-12 * std::fabs(want);
  EXPECT_NEAR(got, want, tolerance + slack);
}

// The d' of the high-precision table from its Pc (or its error rate where Pc
// is above 1/2) rounded to a double.  The rounding itself moves the true d'
// by (rounded − exact)/slope, which is added to the tolerance.
TEST(PreciseInverse, RecoversTheReferenceDPrime) {
  for (const auto& row : testing::kReference) {
    SCOPED_TRACE(::testing::Message() << "K = " << row.k << ", d' = " << row.dprime);
    if (row.pc <= 0.5L && row.pc >= 1e-300L) {
      const double pc = static_cast<double>(row.pc);
      const double shift = static_cast<double>(std::fabs(pc - row.pc) / row.slope);
      ExpectDPrime(DPrime(row.k, pc), row.dprime, shift);
    } else if (row.errorRate < 0.5L && row.errorRate >= 1e-300L) {
      const double err = static_cast<double>(row.errorRate);
      const double shift =
          static_cast<double>(std::fabs(err - row.errorRate) / row.slope);
      ExpectDPrime(DPrimeFromErrorRate(row.k, err), row.dprime, shift);
    }
  }
}

TEST(PreciseInverse, RoundTripsThroughPcAndErrorRate) {
  const double ds[] = {-6, -2.5, -1, -0.3, 0.005, 0.7, 1.5, 3, 5, 8, 12, 20, 30};
  for (std::int64_t k : kKs) {
    for (double d : ds) {
      SCOPED_TRACE(::testing::Message() << "K = " << k << ", d' = " << d);
      const PcValue v = Evaluate(k, d);
      // Rounding a probability to a double moves its d' by up to half an
      // ulp over the slope: much more than 1e−12 when Pc or the error rate
      // is close to 1.
      const auto slack = [&](double p) { return 0x1p-53 * p / v.slope; };
      if (v.pc > 0 && v.pc < 1) ExpectDPrime(DPrime(k, v.pc), d, slack(v.pc));
      if (v.errorRate > 0 && v.errorRate < 1)
        ExpectDPrime(DPrimeFromErrorRate(k, v.errorRate), d, slack(v.errorRate));
    }
  }
}

TEST(PreciseInverse, ChanceGivesZero) {
  for (std::int64_t k : kKs) {
    SCOPED_TRACE(::testing::Message() << "K = " << k);
    EXPECT_NEAR(DPrime(k, 1.0 / static_cast<double>(k)), 0.0, 1e-15);
  }
  // Where 1 − 1/K is exact in binary, from the error rate too.
  for (std::int64_t k : {2, 4, 8, 1024, 1048576}) {
    SCOPED_TRACE(::testing::Message() << "K = " << k);
    EXPECT_NEAR(DPrimeFromErrorRate(k, 1.0 - 1.0 / static_cast<double>(k)), 0.0,
                1e-15);
  }
}

// K = 2 values from d' = 2 erf⁻¹(2 Pc − 1) in mpmath at 800 digits, for the
// exact doubles given.
TEST(PreciseInverse, ExtremeProbabilitiesForTwoAlternatives) {
  ExpectDPrime(DPrime(2, 0.9999999999), 8.996294561088624866409785);
  ExpectDPrime(DPrime(2, 1 - 0x1p-53), 11.61003736638690660036252);
  ExpectDPrime(DPrime(2, 1e-300), -52.3925060330987080986799);
  ExpectDPrime(DPrimeFromErrorRate(2, 1e-20), 13.09892697430493907285563);
  ExpectDPrime(DPrimeFromErrorRate(2, 1e-300), 52.3925060330987080986799);
  ExpectDPrime(DPrimeFromErrorRate(2, 5e-324), 54.40112673307251275548592);
}

// Every K reaches a d' for Pc one ulp from 0 or 1 and for the smallest
// error rate, and Pc there gives the probability back.
TEST(PreciseInverse, ExtremeProbabilitiesForEveryK) {
  for (std::int64_t k : kKs) {
    SCOPED_TRACE(::testing::Message() << "K = " << k);
    const double nearOne = DPrime(k, 1 - 0x1p-53);
    EXPECT_NEAR(ErrorRate(k, nearOne) / 0x1p-53, 1.0, 1e-12);
    const double fromTiny = DPrimeFromErrorRate(k, 1e-20);
    EXPECT_NEAR(ErrorRate(k, fromTiny) / 1e-20, 1.0, 1e-12);
    const double tiny = DPrime(k, 1e-300);
    EXPECT_NEAR(Pc(k, tiny) / 1e-300, 1.0, 1e-10);
    EXPECT_LT(tiny, 0.0);
    EXPECT_TRUE(std::isfinite(DPrimeFromErrorRate(k, 5e-324)));
    EXPECT_TRUE(std::isfinite(DPrime(k, 5e-324)));
  }
}

// A Newton iteration that runs out of steps throws with a sentence naming K
// instead of returning its last iterate: K = 10 needs more than one step from
// its starting point, and gets there with the usual budget.
TEST(PreciseInverse, RunningOutOfStepsThrows) {
  const double logPc = std::log(0.3);
  EXPECT_NEAR(SolveForDPrime(10, logPc, false), DPrime(10, 0.3), 1e-15);
  try {
    SolveForDPrime(10, logPc, false, 1);
    ADD_FAILURE() << "one step was accepted";
  } catch (const mafc::Error& e) {
    EXPECT_NE(std::string(e.what()).find("K = 10"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("did not converge in 1 Newton steps."),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace mafc::precise
