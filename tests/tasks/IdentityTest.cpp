// Tasks that are the same experiment under two names.
#include <gtest/gtest.h>

#include <cmath>

#include "tasks/Rates.h"
#include "tasks/Task.h"

namespace mafc::tasks {
namespace {

// Duo-trio and ABX are both "which of two is closer to a third".
TEST(TasksIdentity, DuoTrioIsAbx) {
  for (double d = 0.0; d <= 40.0; d += 0.37) {
    const PcValue a = FindTask("duo-trio").Evaluate(d), b = FindTask("abx").Evaluate(d);
    EXPECT_EQ(a.pc, b.pc);
    EXPECT_EQ(a.errorRate, b.errorRate);
    EXPECT_EQ(a.slope, b.slope);
  }
}

// Dual-pair (4IAX, differencing) has the Pc of same-different-io: the
// signs of the sum and difference of the pairs' differences.
TEST(TasksIdentity, DualPairIsSameDifferentIo) {
  for (double d = 0.0; d <= 40.0; d += 0.37) {
    const PcValue a = FindTask("dual-pair").Evaluate(d);
    const PcValue b = FindTask("same-different-io").Evaluate(d);
    EXPECT_EQ(a.pc, b.pc);
    EXPECT_EQ(a.errorRate, b.errorRate);
    EXPECT_EQ(a.slope, b.slope);
  }
}

// A double protocol is its single task twice: Pc = p², 1 − Pc = 1 − (1 −
// e)², the slope 2 p p', p_g = g², and its inverses give the single task's
// d' back from p² and from 1 − p² formed as e (2 − e) (a Pc one unit of
// rounding above g² included, which √Pc rounded would put at g).
TEST(TasksIdentity, DoubleProtocolsAreTheSingleTaskTwice) {
  struct Pair {
    const char* twice;
    const char* once;
    KOption k;
  };
  const Pair pairs[] = {{"double-duo-trio", "duo-trio", {}}, {"double-triangle", "triangle", {}},
                        {"double-tetrad", "tetrad", {}},     {"double-mafc", "mafc", 2},
                        {"double-mafc", "mafc", 3},          {"double-mafc", "mafc", 1000000}};
  for (const Pair& p : pairs) {
    const Task& twice = FindTask(p.twice);
    const Task& once = FindTask(p.once);
    SCOPED_TRACE(::testing::Message() << p.twice << " K = " << p.k.value_or(0));
    EXPECT_EQ(twice.Support(), once.Support());
    EXPECT_DOUBLE_EQ(twice.GuessingRate(p.k), once.GuessingRate(p.k) * once.GuessingRate(p.k));
    const double lowest = once.Support() == DPrimeSupport::AllReals ? -6.0 : 0.0;
    for (double d = lowest; d <= 30.0; d += 0.61) {
      const PcValue a = twice.Evaluate(d, p.k), b = once.Evaluate(d, p.k);
      SCOPED_TRACE(::testing::Message() << "d' = " << d);
      EXPECT_NEAR(a.pc / (b.pc * b.pc), 1.0, 3e-16);
      const long double e = b.errorRate, exactError = e * (2 - e);
      EXPECT_NEAR(a.errorRate / exactError, 1.0, 3e-16);
      EXPECT_NEAR(a.slope, 2 * b.pc * b.slope, 3e-16 * std::fabs(a.slope));
      if (std::fabs(d) < 0.1) continue;  // Pc holds d' only to its rounding there
      const double error = static_cast<double>(exactError);
      if (error > 0 && error < 0.5) {
        EXPECT_NEAR(twice.DPrimeFromErrorRate(error, p.k) / d, 1.0, 1e-12);
      }
      // From Pc where it still holds d' (1 − Pc above 1e−3).
      if (a.pc > 0 && a.errorRate > 1e-3) {
        EXPECT_NEAR(twice.DPrime(b.pc * b.pc, p.k) / d, 1.0, 1e-12);
      }
    }
    if (once.Support() == DPrimeSupport::NonNegative) {
      const double above = std::nextafter(twice.GuessingRate(), 1.0);
      EXPECT_GT(twice.DPrime(above), 0.0);
      EXPECT_LT(twice.DPrime(above), 1e-6);
      EXPECT_THROW(twice.DPrime(twice.GuessingRate()), mafc::Error);
    }
  }
}

// Match-to-sample with K = 2 is ABX with X as the sample.
TEST(TasksIdentity, MatchToSampleWithTwoIsAbx) {
  for (double d : {0.0, 0.3, 1.5, 4.0, 12.0, 40.0}) {
    const PcValue a = FindTask("match-to-sample").Evaluate(d, 2);
    const PcValue b = FindTask("abx").Evaluate(d);
    EXPECT_EQ(a.pc, b.pc);
    EXPECT_EQ(a.errorRate, b.errorRate);
  }
}

// An unbiased 2AFC observer (H = Pc, F = 1 − Pc) gives back the m-AFC d'
// with K = 2, and a criterion of 0.
TEST(TasksIdentity, UnbiasedTwoAfcRatesAreMafcWithTwo) {
  for (double d : {0.25, 1.0, 2.5, 5.0}) {
    const PcValue v = FindTask("mafc").Evaluate(d, 2);
    const RatesResult r = FindRatesModel("2afc").fromRates(v.pc, v.errorRate);
    EXPECT_NEAR(r.dprime / d, 1.0, 1e-13) << d;
    EXPECT_NEAR(r.criterion, 0.0, 1e-13) << d;
  }
}

}  // namespace
}  // namespace mafc::tasks
