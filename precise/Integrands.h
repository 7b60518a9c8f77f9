// The two integrands of one evaluation, n = K − 1 noises against the signal
// at distance d:
//
//   correct  p(x) = φ(x − d) Φ(x)^n           ∫ p = Pc
//   error    e(x) = φ(x − d) (1 − Φ(x)^n)     ∫ e = 1 − Pc
//
// and the weight w of each with ∫ p w = ∫ e w = ∂Pc/∂d (integration by parts
// moves the derivative onto Φ^n, so both slope integrands are positive):
//
//   correct  w = n φ(x)/Φ(x)
//   error    w = n φ(x) Φ(x)^(n−1) / (1 − Φ(x)^n)
//
// Both are log-concave with (log f)'' ≤ −1.  The correct form keeps full
// relative accuracy where Pc is small, the error form where 1 − Pc is small:
// 1 − Φ^n is −expm1(n log Φ), and n Q(x) where Q(x) is below 1e−300.
#pragma once

#include <cmath>

#include "precise/LogConcaveQuadrature.h"
#include "precise/NormalTails.h"

namespace mafc::precise {

class CorrectIntegrand {
 public:
  CorrectIntegrand(double n, double d) : n_(n), logN_(std::log(n)), d_(d) {}

  LogLocal At(double x) const {
    const NormalLogTails t = LogNormalTails(x);
    const double r = std::exp(LogNormalPdf(x) - t.logCdf);  // φ/Φ
    return {LogNormalPdf(x - d_) + n_ * t.logCdf, -(x - d_) + n_ * r,
            -1.0 - n_ * r * (x + r)};
  }

  void Node(double x, double* logF, double* logW) const {
    const NormalLogTails t = LogNormalTails(x);
    *logF = LogNormalPdf(x - d_) + n_ * t.logCdf;
    *logW = logN_ + LogNormalPdf(x) - t.logCdf;
  }

 private:
  double n_, logN_, d_;
};

class ErrorIntegrand {
 public:
  ErrorIntegrand(double n, double d) : n_(n), logN_(std::log(n)), d_(d) {}

  LogLocal At(double x) const {
    const NormalLogTails t = LogNormalTails(x);
    const double logP = n_ * t.logCdf;
    const double logS = LogOneMinusPower(t, logP);
    const double logR = LogNormalPdf(x) - t.logCdf;
    const double r = std::exp(logR);
    const double w = std::exp(logN_ + logR + logP - logS);  // −(log S)'
    const double u = std::exp(logN_ + logR - logS);         // n r / S
    // (log S)'' = −w (n r/S − x − r)
    return {LogNormalPdf(x - d_) + logS, -(x - d_) - w,
            -1.0 - w * (u - x - r)};
  }

  void Node(double x, double* logF, double* logW) const {
    const NormalLogTails t = LogNormalTails(x);
    const double logP = n_ * t.logCdf;
    const double logS = LogOneMinusPower(t, logP);
    *logF = LogNormalPdf(x - d_) + logS;
    *logW = logN_ + LogNormalPdf(x) - t.logCdf + logP - logS;
  }

 private:
  // log(1 − Φ^n) given log Φ^n.
  double LogOneMinusPower(const NormalLogTails& t, double logP) const {
    if (logP < -0.69314718055994531) return std::log1p(-std::exp(logP));
    // Φ^n ≥ 1/2: n log Φ = n log1p(−Q) is exact to rounding while Q is a
    // normal double, and −expm1 keeps it.
    if (t.logSf > -690.0) return std::log(-std::expm1(logP));
    // Q < 1e−300: 1 − (1 − Q)^n = nQ (1 + O(nQ)) to the last bit.
    return logN_ + t.logSf;
  }

  double n_, logN_, d_;
};

}  // namespace mafc::precise
