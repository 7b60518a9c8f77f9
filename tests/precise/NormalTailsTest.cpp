// log Φ and log Q against long double erfc, which stays a normal number to
// x ≈ −150 and so also checks the Mills-ratio series beyond |x| = 37.
#include <gtest/gtest.h>

#include <cmath>

#include "precise/NormalTails.h"

namespace mafc::precise {
namespace {

TEST(PreciseNormalTails, BothTailsMatchLongDoubleErfc) {
  const long double invSqrt2 = 0.70710678118654752440084436210484903928L;
  for (double x = -140; x <= 140; x += 0.37) {
    const NormalLogTails t = LogNormalTails(x);
    // The tail beyond |x| and its complement, as log and log1p.
    const long double small = 0.5L * std::erfc(std::fabs(x) * invSqrt2);
    const long double logSmall = std::log(small);
    const long double logLarge = std::log1p(-small);
    const long double logCdf = x < 0 ? logSmall : logLarge;
    const long double logSf = x < 0 ? logLarge : logSmall;
    SCOPED_TRACE(::testing::Message() << "x = " << x);
    // The argument x/√2 is rounded once in double, which moves the small
    // tail by about ε x² relative: its log by ε x² absolute, and the log of
    // the complement, −tail to first order, by ε x² relative.
    const long double moved = 4e-16L * (1 + x * x);
    EXPECT_LE(std::fabs(t.logCdf - logCdf),
              moved * (x < 0 ? 1 : std::fabs(logCdf)) + 1e-300L);
    EXPECT_LE(std::fabs(t.logSf - logSf),
              moved * (x < 0 ? std::fabs(logSf) : 1) + 1e-300L);
  }
}

}  // namespace
}  // namespace mafc::precise
