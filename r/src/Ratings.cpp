// ratings(): the ratings design (stats/Ratings.h) from the A and not-A rows
// of a 2 x J table, as data frames with the command line's columns: the fits
// and the thresholds led by the model's name, the ROC points, and the test of
// equal variances.  Counts arrive as doubles and are read with the
// statistics' count reader, so that a fraction or a negative count gets the
// command line's sentence.
#include <Rcpp.h>

#include <string>
#include <vector>

#include "Records.h"
#include "records/RatingsRecord.h"
#include "stats/Checks.h"
#include "stats/Ratings.h"

namespace {

namespace stats = mafc::stats;
namespace rec = mafc::records;

std::vector<std::int64_t> Row(const Rcpp::NumericVector& counts, const char* row) {
  std::vector<std::int64_t> values;
  for (R_xlen_t j = 0; j < counts.size(); ++j)
    values.push_back(stats::CountFromReal(counts[j], "the count of category " + std::to_string(j + 1) +
                                                         " in the " + row + " row"));
  return values;
}

}  // namespace

// [[Rcpp::export(name = ".ratings")]]
Rcpp::List Ratings(Rcpp::NumericVector signal, Rcpp::NumericVector noise, double level) {
  try {
    stats::RatingsOptions options;
    options.level = level;
    const stats::RatingsEstimate e = stats::EstimateRatings({Row(signal, "A"), Row(noise, "not-A")}, options);
    const std::vector<stats::RatingsModelFit> fits{e.equal, e.unequal};
    std::vector<stats::RatingsThreshold> thresholds = e.equal.thresholds;
    thresholds.insert(thresholds.end(), e.unequal.thresholds.begin(), e.unequal.thresholds.end());
    std::vector<std::string> thresholdModels(e.equal.thresholds.size(), "equal");
    thresholdModels.resize(thresholds.size(), "unequal");
    return Rcpp::List::create(
        Rcpp::Named("fits") = mafc_r::Frame(rec::kRatingsFitRecord, fits,
                                            Rcpp::List::create(Rcpp::Named("model") =
                                                                   std::vector<std::string>{"equal", "unequal"})),
        Rcpp::Named("thresholds") = mafc_r::Frame(rec::kRatingsThresholdRecord, thresholds,
                                                  Rcpp::List::create(Rcpp::Named("model") = thresholdModels)),
        Rcpp::Named("points") = mafc_r::Frame(rec::kRocPointRecord, e.points, Rcpp::List()),
        Rcpp::Named("summary") = mafc_r::Frame(rec::kRatingsRecord, std::vector<stats::RatingsEstimate>{e},
                                               Rcpp::List()),
        Rcpp::Named("note") = e.unequalNote);
  } catch (const mafc::Error& e) {
    return mafc_r::Failure(e);
  }
}

// [[Rcpp::export(name = ".fitted_hit_rate")]]
Rcpp::NumericVector FittedHitRates(double mu, double sigma, Rcpp::NumericVector falseAlarmRates) {
  stats::RatingsModelFit fit{};
  fit.mu = mu;
  fit.sigma = sigma;
  Rcpp::NumericVector out(falseAlarmRates.size());
  for (R_xlen_t i = 0; i < out.size(); ++i) out[i] = stats::FittedHitRate(fit, falseAlarmRates[i]);
  return out;
}
