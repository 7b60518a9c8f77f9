// Rates with bias against cases computed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tasks/Rates.h"
#include "tasks/Task.h"
#include "tests/tasks/Reference.h"

namespace mafc::tasks {
namespace {

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

struct Case {
  const char* model;
  double hits, falseAlarms, dprime, criterion;
};

// z(0.8413447460685429) = 1 and z(0.3085375387259869) = −0.5 (Φ(1), Φ(−½));
// same-different: k = 1 gives F = 2Φ(−1/√2), and d' = 2 gives
// H = Φ(1/√2) + Φ(−3/√2); same-different-io: d' = 2, c = 0.5 gives
// pA = Φ(−1.5), pB = Φ(0.5).
TEST(Rates, HandComputedCases) {
  const double pA = Phi(-1.5), pB = Phi(0.5);
  const Case cases[] = {
      {"yes-no", 0.8413447460685429, 0.3085375387259869, 1.5, -0.25},
      {"2afc", 0.8413447460685429, 0.3085375387259869, 1.5 / std::sqrt(2.0), -0.25},
      {"same-different", Phi(1 / std::sqrt(2.0)) + Phi(-3 / std::sqrt(2.0)),
       2 * Phi(-1 / std::sqrt(2.0)), 2.0, 1.0},
      {"same-different-io", (1 - pA) * pB + pA * (1 - pB), pA * (1 - pA) + pB * (1 - pB), 2.0,
       0.5},
  };
  for (const Case& c : cases) {
    const RatesResult r = FindRatesModel(c.model).fromRates(c.hits, c.falseAlarms);
    SCOPED_TRACE(c.model);
    EXPECT_NEAR(r.dprime, c.dprime, 1e-12 * c.dprime);
    EXPECT_NEAR(r.criterion, c.criterion, 1e-12);
  }
}

// Unbiased same-different-io rates give the task's own d'.
TEST(Rates, UnbiasedIndependentObservationMatchesTheTask) {
  for (double d : {0.5, 1.5, 3.0}) {
    const double p = Phi(d / 2), q = Phi(-d / 2);
    const RatesResult r = FindRatesModel("same-different-io").fromRates(p * p + q * q, 2 * p * q);
    EXPECT_NEAR(r.dprime / d, 1.0, 1e-12);
    EXPECT_NEAR(r.criterion, 0.0, 1e-7);
    EXPECT_NEAR(FindTask("same-different-io").DPrime(p * p + q * q) / d, 1.0, 1e-12);
  }
}

// ABX with bias: d' and the criterion solved in mpmath from the same rates;
// the Pc_max models: the unbiased task's Pc inverted in mpmath at
// Φ((z(H) − z(F))/2).
TEST(Rates, BiasedModelsAgainstTheReference) {
  for (const auto& row : testing::kRates) {
    SCOPED_TRACE(::testing::Message() << row.model << " H = " << row.hits << " F = " << row.falseAlarms);
    const RatesResult r = FindRatesModel(row.model).fromRates(row.hits, row.falseAlarms);
    EXPECT_LE(testing::RelativeError(r.dprime, row.dprime), 1e-12);
    EXPECT_NEAR(r.criterion, static_cast<double>(row.criterion),
                1e-12 * std::max(1.0, std::fabs(static_cast<double>(row.criterion))));
  }
}

// psyphy's dprime.SD (method "IO") and dprime.ABX (method "diff"), as
// printed.
TEST(Rates, PcMaxReproducesPsyphy) {
  EXPECT_NEAR(FindRatesModel("same-different-io-pcmax").fromRates(0.75, 0.3).dprime, 1.955, 5e-4);
  EXPECT_NEAR(FindRatesModel("abx-pcmax").fromRates(0.8, 0.3).dprime, 2.0371, 5e-5);
  // The models of the observer's own decision rule read the same rates
  // differently: ABX's bias on "X = A" gives 2.0399.
  EXPECT_NEAR(FindRatesModel("abx").fromRates(0.8, 0.3).dprime, 2.0399, 5e-5);
}

// Rates at the ends of the double range: two tiny rates, two within an ulp
// or two of 1, and the same-different criterion from F/2 below the smallest
// normal double.  The references are mpmath at 60 digits, solved on log H and
// log F (after mirroring H + F > 1) with the doubles as given.  Before, the
// ABX models matched a miss rate that rounds to 1 and returned the end of
// their range (d' = 35) or d' 0.72 for 0.63, and same-different failed on
// a quantile of 0.
TEST(Rates, RatesAtTheEndsOfTheDoubleRange) {
  struct Extreme {
    const char* model;
    double hits, falseAlarms, dprime, criterion;
  };
  const Extreme cases[] = {
      {"abx", 1e-320, 5e-324, 4.6584479143491870063, 49.199123156377892821},
      {"abx-io", 1e-320, 5e-324, 4.6584479143491870063, 40.598336401751251759},
      {"abx", 0.9999999999999999, 0.9999999999999998, 0.62659987932319191817,
       -10.207005821126366176},
      {"abx-io", 0.9999999999999999, 0.9999999999999998, 0.61607362820879530983,
       -8.3852543305267090733},
      {"abx", 0.9999999999999998, 0.9999999999999997, 0.40770663221132459793,
       -10.028166453162973178},
      {"abx", 0.3, 0.1, 1.4518400512245450971, 1.2183960505845731936},
      {"abx-io", 0.45, 0.05, 2.0780734256283318116, 1.0816023232375564768},
      {"same-different", 1e-320, 5e-324, 0.305870339202460992, 54.426586421625897631},
      {"same-different", 1e-300, 1e-310, 0.89710708563082146534, 53.289613118729529564},
      {"same-different", 0.3, 0.1, 1.5726663840415665255, 2.3261743073533481354},
  };
  for (const Extreme& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.model << " H = " << c.hits << " F = " << c.falseAlarms);
    const RatesResult r = FindRatesModel(c.model).fromRates(c.hits, c.falseAlarms);
    EXPECT_LE(std::fabs(r.dprime - c.dprime), 1e-13 * c.dprime);
    EXPECT_LE(std::fabs(r.criterion - c.criterion), 1e-13 * std::fabs(c.criterion));
  }
}

// Unbiased rates, H = Pc and F = 1 − Pc, give the task's own d' and c = 0.
TEST(Rates, UnbiasedAbxMatchesTheTask) {
  for (const char* name : {"abx", "abx-io"}) {
    for (double d : {0.3, 1.5, 5.0}) {
      const PcValue v = FindTask(name).Evaluate(d);
      const RatesResult r = FindRatesModel(name).fromRates(v.pc, v.errorRate);
      SCOPED_TRACE(::testing::Message() << name << " d' = " << d);
      EXPECT_NEAR(r.dprime / d, 1.0, 1e-12);
      EXPECT_NEAR(r.criterion, 0.0, 1e-12);
    }
  }
}

TEST(Rates, ZeroOrOneNamesTheRate) {
  for (const RatesModel& m : AllRatesModels()) {
    try {
      m.fromRates(1.0, 0.2);
      ADD_FAILURE() << m.name;
    } catch (const mafc::Error& e) {
      EXPECT_EQ(std::string(e.what()), "The hit rate 1 is not strictly between 0 and 1.");
    }
    try {
      m.fromRates(0.7, 0.0);
      ADD_FAILURE() << m.name;
    } catch (const mafc::Error& e) {
      EXPECT_EQ(std::string(e.what()), "The false-alarm rate 0 is not strictly between 0 and 1.");
    }
  }
  EXPECT_THROW(FindRatesModel("same-different").fromRates(0.3, 0.4), mafc::Error);
  EXPECT_THROW(FindRatesModel("same-different-io").fromRates(0.7, 0.4), mafc::Error);
  for (const char* abx : {"abx", "abx-io", "abx-pcmax", "abx-io-pcmax", "same-different-io-pcmax"}) {
    EXPECT_THROW(FindRatesModel(abx).fromRates(0.4, 0.4), mafc::Error) << abx;
    EXPECT_THROW(FindRatesModel(abx).fromRates(0.2, 0.7), mafc::Error) << abx;
  }
  EXPECT_THROW(FindRatesModel("maybe"), Error);
}

}  // namespace
}  // namespace mafc::tasks
