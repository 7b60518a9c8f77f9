// The same bits on every thread.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "precise/Precise.h"

namespace mafc::precise {
namespace {

std::vector<double> Grid() {
  std::vector<double> out;
  for (std::int64_t k : {2, 3, 10, 1000, 2147483647})
    for (double d = -4; d <= 10; d += 0.7) {
      const PcValue v = Evaluate(k, d);
      out.insert(out.end(), {v.pc, v.errorRate, v.slope});
      out.push_back(v.pc < 0.5 ? DPrime(k, v.pc)
                               : DPrimeFromErrorRate(k, v.errorRate));
    }
  return out;
}

TEST(PreciseThreads, EveryThreadGetsTheSameBits) {
  const std::vector<double> expected = Grid();
  std::vector<std::vector<double>> results(4);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back([&r] { r = Grid(); });
  for (auto& t : threads) t.join();
  for (const auto& r : results) {
    ASSERT_EQ(r.size(), expected.size());
    EXPECT_EQ(std::memcmp(r.data(), expected.data(), r.size() * sizeof(double)), 0);
  }
}

}  // namespace
}  // namespace mafc::precise
