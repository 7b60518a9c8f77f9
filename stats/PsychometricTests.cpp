// Likelihood-ratio tests between psychometric fits of the same rows.
#include <cmath>
#include <string>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/special_functions/binomial.hpp>

#include "stats/Binomial.h"
#include "stats/Estimate.h"
#include "stats/Psychometric.h"

namespace mafc::stats {
namespace {

double ChiSquaredAbove(double x, std::int64_t df) {
  if (df == 0) return x > 0.0 ? 0.0 : 1.0;  // χ²₀: all its mass at 0
  if (!(x > 0.0)) return 1.0;
  return boost::math::cdf(
      boost::math::complement(boost::math::chi_squared_distribution<double, BoostPolicy>(static_cast<double>(df)), x));
}

// 2(ℓ₁ − ℓ₀), with the rounding of two maxima of nested models (which can
// leave ℓ₁ a hair above or below ℓ₀ when both are the same point, a lapse
// rate estimated at 0) taken as 0: below 1e-9 |ℓ| the difference is that
// rounding, and on the boundary χ²₀'s mass at 0 makes it matter.
double Statistic(const PsychometricFit& restricted, const PsychometricFit& general) {
  const double g = 2.0 * (general.logLikelihood - restricted.logLikelihood);
  const double floor = 1e-9 * std::max(1.0, std::fabs(general.logLikelihood));
  if (g < -floor)
    throw Error(ErrorKind::Usage, "The more general fit has the lower likelihood (by " +
                     std::to_string(-g / 2) + "): the fits are not nested.",
                "fits_not_nested", {{"by", std::to_string(-g / 2)}});
  return g > floor ? g : 0.0;
}

}  // namespace

LikelihoodRatioTest CompareFits(const PsychometricFit& restricted,
                                const PsychometricFit& general) {
  if (restricted.fittedPc.size() != general.fittedPc.size())
    throw Error(ErrorKind::Usage, "The fits compared are not of the same rows.", "fits_other_rows");
  const std::int64_t df = general.freeParameters - restricted.freeParameters;
  if (df <= 0)
    throw Error(ErrorKind::Usage, "The general fit must have more free parameters than the restricted one; it has " +
                     std::to_string(general.freeParameters) + " against " +
                     std::to_string(restricted.freeParameters) + ".",
                "fits_parameters",
                {{"general", std::to_string(general.freeParameters)},
                 {"restricted", std::to_string(restricted.freeParameters)}});
  LikelihoodRatioTest t;
  t.statistic = Statistic(restricted, general);
  t.df = df;
  t.pValue = ChiSquaredAbove(t.statistic, df);
  t.null = "chi-squared with " + std::to_string(df) + " df";
  return t;
}

LikelihoodRatioTest TestLapse(const PsychometricFit& withoutLapse,
                              const PsychometricFit& withLapse, int lapseParameters) {
  if (lapseParameters < 1 || withLapse.freeParameters - withoutLapse.freeParameters != lapseParameters)
    throw Error(ErrorKind::Usage, "The lapse test needs the same fit with and without its " +
                     std::to_string(lapseParameters) + " lapse parameter(s).",
                "lapse_test_fits", {{"parameters", std::to_string(lapseParameters)}});
  LikelihoodRatioTest t;
  t.statistic = Statistic(withoutLapse, withLapse);
  t.df = lapseParameters;
  // Each λ = 0 lies on the edge of [0, λ_max]: under the null each estimate
  // is 0 with probability ½ and otherwise contributes χ²₁, so G² is the
  // binomial mixture of χ²_j (exact for independent units, the usual
  // approximation when they share α or β).
  double p = 0.0;
  const int m = lapseParameters;
  for (int j = 0; j <= m; ++j)
    p += boost::math::binomial_coefficient<double>(static_cast<unsigned>(m), static_cast<unsigned>(j)) *
         std::ldexp(1.0, -m) * ChiSquaredAbove(t.statistic, j);
  t.pValue = p;
  t.null = m == 1 ? "0.5 chi-squared(0) + 0.5 chi-squared(1)"
                  : "binomial(" + std::to_string(m) + ", 1/2) mixture of chi-squared(0.." +
                        std::to_string(m) + ")";
  return t;
}

std::vector<NamedTest> RequestedTests(const std::vector<StimulusCounts>& rows,
                                      const std::vector<std::string>& groups,
                                      const PsychometricOptions& options, bool lapse,
                                      const std::vector<FitParameter>& separate) {
  PsychometricOptions bare = options;
  bare.profileIntervals = false;
  bare.bootstrapDraws = 0;
  bare.thresholds.clear();
  bare.progress = nullptr;
  std::vector<NamedTest> out;
  if (lapse) {
    if (!options.estimateLapse)
      throw Error(ErrorKind::Usage, "The test of lapse = 0 needs the lapse rate estimated.",
                  "lapse_test_held");
    PsychometricOptions none = bare;
    none.estimateLapse = false;
    none.separateLapse = false;
    none.lapse = 0.0;
    const PsychometricFit f0 = FitPsychometric(rows, groups, none);
    const PsychometricFit f1 = FitPsychometric(rows, groups, bare);
    out.push_back({"lr_lapse", TestLapse(f0, f1, static_cast<int>(f1.freeParameters - f0.freeParameters))});
  }
  if (!separate.empty()) {
    PsychometricOptions general = bare;
    std::string name = "lr_separate";
    for (FitParameter p : separate) {
      name += std::string("_") + FitParameterName(p);
      if (p == FitParameter::Alpha) general.separateAlpha = true;
      if (p == FitParameter::Beta) general.separateBeta = true;
      if (p == FitParameter::Lapse) general.separateLapse = true;
    }
    const PsychometricFit f0 = FitPsychometric(rows, groups, bare);
    const PsychometricFit f1 = FitPsychometric(rows, groups, general);
    out.push_back({name, CompareFits(f0, f1)});
  }
  return out;
}

}  // namespace mafc::stats
