// The factors of the model's integrands that depend on θ alone: tan θ,
// Φ(tan θ) and cos²θ.  They are the costly part of an evaluation (argument
// reduction of the tangent and cosine, the series of Φ), and the integrator
// evaluates the same nodes again and again: every integral over (−π/2, π/2)
// starts with the same subintervals, whatever K and d' are, and a conversion
// from Pc to d' integrates some sixty times.  A small direct-mapped cache per
// thread keeps the factors of recently used nodes, keyed by the exact bits of
// θ, so a hit returns exactly what a fresh evaluation would.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "model/ElementaryFunctions.h"
#include "model/Extended.h"
#include "model/NormalFunctions.h"

namespace UCalcPc {

class ThetaFactors {
 public:
  Extended Tangent() const { return t_; }

  // Φ(tan θ), evaluated on first use.
  Extended Cdf() {
    if (std::isnan(c_)) c_ = NormalCdf(t_);
    return c_;
  }

  // (cos θ)·(cos θ), the rounded square, evaluated on first use.
  Extended CosSquared() {
    if (std::isnan(k2_)) {
      const Extended k = Cos(theta_);
      k2_ = k * k;
    }
    return k2_;
  }

 private:
  friend class ThetaCache;
  Extended theta_ = std::numeric_limits<Extended>::quiet_NaN();
  Extended t_ = 0.0L;
  Extended c_ = 0.0L;
  Extended k2_ = 0.0L;
};

class ThetaCache {
 public:
  // The factors of θ; valid until the next Lookup on this thread.
  static ThetaFactors& Lookup(Extended theta) {
    ThetaCache& cache = ForThisThread();
    ThetaFactors& slot = cache.slots_[Index(theta)];
    if (!SameBits(slot.theta_, theta)) {
      slot.theta_ = theta;
      slot.t_ = Tan(theta);
      slot.c_ = std::numeric_limits<Extended>::quiet_NaN();
      slot.k2_ = std::numeric_limits<Extended>::quiet_NaN();
    }
    return slot;
  }

  // Forgets every entry of this thread (for measuring cold evaluations).
  static void Clear() {
    for (ThetaFactors& slot : ForThisThread().slots_) slot = ThetaFactors{};
  }

 private:
  static constexpr int kIndexBits = 12;

  static ThetaCache& ForThisThread() {
    thread_local std::unique_ptr<ThetaCache> cache;
    if (!cache) cache = std::make_unique<ThetaCache>();
    return *cache;
  }

  // Significand and sign/exponent words of the 80-bit format.
  static void Words(Extended x, std::uint64_t& mantissa, std::uint16_t& top) {
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &x, sizeof bytes);
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
  }

  static bool SameBits(Extended a, Extended b) {
    std::uint64_t ma, mb;
    std::uint16_t ta, tb;
    Words(a, ma, ta);
    Words(b, mb, tb);
    return ma == mb && ta == tb;
  }

  static std::size_t Index(Extended x) {
    std::uint64_t m;
    std::uint16_t top;
    Words(x, m, top);
    const std::uint64_t h =
        (m ^ (static_cast<std::uint64_t>(top) << 47)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> (64 - kIndexBits));
  }

  ThetaFactors slots_[std::size_t{1} << kIndexBits];
};

}  // namespace UCalcPc
