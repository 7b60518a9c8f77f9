// The ratings design from a 2 x J table of sureness categories
// (stats/Ratings.h): the likelihood-ratio test of equal variances, the two
// fits, each with its thresholds, and the empirical ROC points.  `mafc
// ratings --table NAME` writes the fits (a row per model, led by the model's
// name), the thresholds (led by the model's name), the ROC points or the
// summary; Python's mafc.ratings() returns the record Ratings with the fits
// as the records RatingsFit (their thresholds a record array) and the points
// a record array; R's ratings() the same as a list of data frames.
#pragma once

#include <mafc/records/Field.h>
#include <mafc/stats/Ratings.h>

namespace mafc::records {

using stats::RatingsEstimate;
using stats::RatingsModelFit;
using stats::RatingsThreshold;
using stats::RocPoint;

inline constexpr Field<RatingsThreshold> kRatingsThresholdFields[] = {
    {"boundary", &RatingsThreshold::boundary,
     "k: the threshold between categories k and k + 1 on the not-A scale (not-A ~ N(0, 1))"},
    {"estimate", &RatingsThreshold::estimate,
     "its maximum-likelihood value; -inf or inf below or above every category used, equal to "
     "its neighbour around a category nobody used"},
    {"se", &RatingsThreshold::se, "its standard error; empty where the threshold is on an edge"},
};
inline constexpr Description<RatingsThreshold> kRatingsThresholdRecord{
    "RatingsThreshold", "a threshold between two sureness categories", kRatingsThresholdFields};

inline constexpr Field<RocPoint> kRocPointFields[] = {
    {"boundary", &RocPoint::boundary, "k: \"A\" counted as a rating above category k"},
    {"false_alarm_rate", &RocPoint::falseAlarmRate,
     "the proportion of not-A presentations rated above k"},
    {"hit_rate", &RocPoint::hitRate, "the proportion of A presentations rated above k"},
};
inline constexpr Description<RocPoint> kRocPointRecord{
    "RocPoint", "an empirical ROC point of a ratings table", kRocPointFields};

inline constexpr Field<RatingsModelFit> kRatingsFitFields[] = {
    {"mu", &RatingsModelFit::mu,
     "the mean of A in units of not-A's standard deviation (d' when the variances are equal)"},
    {"mu_se", &RatingsModelFit::muSe, "its standard error"},
    {"sigma", &RatingsModelFit::sigma,
     "the standard deviation of A over not-A's (1 in the equal-variance model)"},
    {"sigma_se", &RatingsModelFit::sigmaSe, "its standard error (0 when held at 1)"},
    {"da", &RatingsModelFit::da,
     "d_a = mu sqrt(2/(1 + sigma^2)): the distance between the means in units of the root mean "
     "square of the two standard deviations"},
    {"da_se", &RatingsModelFit::daSe, "its standard error (the delta method)"},
    {"da_lower", &RatingsModelFit::daLower,
     "the lower bound of the profile-likelihood interval for d_a (the thresholds, and sigma, "
     "maximised at each d_a)"},
    {"da_upper", &RatingsModelFit::daUpper, "the upper bound of that interval"},
    {"slope", &RatingsModelFit::slope, "the slope of the z-ROC, 1/sigma"},
    {"slope_se", &RatingsModelFit::slopeSe, "its standard error"},
    {"auc", &RatingsModelFit::auc, "the area under the fitted ROC, Phi(d_a/sqrt 2)"},
    {"auc_lower", &RatingsModelFit::aucLower, "the lower bound of its profile-likelihood interval, Phi(da_lower/sqrt 2)"},
    {"auc_upper", &RatingsModelFit::aucUpper, "the upper bound, Phi(da_upper/sqrt 2)"},
    {"log_likelihood", &RatingsModelFit::logLikelihood,
     "the log-likelihood at the estimates (multinomial coefficients left out)"},
};
inline constexpr Part kRatingsFitParts[] = {
    {"thresholds", "RatingsThreshold", true, "theta_1 ... theta_(J-1)"},
};
inline constexpr Description<RatingsModelFit> kRatingsFitRecord{
    "RatingsFit", "one cumulative-probit fit of a ratings table", kRatingsFitFields,
    kRatingsFitParts};

inline constexpr Field<RatingsEstimate> kRatingsFields[] = {
    {"lr_statistic", &RatingsEstimate::slopeStatistic,
     "2 (l_unequal - l_equal): the likelihood-ratio statistic of equal variances (z-ROC slope "
     "1)"},
    {"lr_p_value", &RatingsEstimate::slopePValue, "its chi-square(1) p-value"},
};
inline constexpr Part kRatingsParts[] = {
    {"equal", "RatingsFit", false, "the equal-variance fit"},
    {"unequal", "RatingsFit", false,
     "the unequal-variance fit (empty when not identified: two categories, or no finite "
     "maximum)"},
    {"points", "RocPoint", true, "the empirical ROC points, from the surest \"A\" category down"},
};
inline constexpr Description<RatingsEstimate> kRatingsRecord{
    "Ratings", "a 2 x J ratings table fitted by equal- and unequal-variance probit models",
    kRatingsFields, kRatingsParts};

}  // namespace mafc::records
