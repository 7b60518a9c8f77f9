// The ratings design: against make_ratings_reference.py (mpmath at 40
// digits), against the yes-no design when two categories are used, and the
// edges: unused categories, rows that do not overlap, bad input.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BiasReference.h"
#include "stats/Ratings.h"
#include "stats/YesNo.h"

namespace {

namespace stats = mafc::stats;
using bias_reference::ExpectClose;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTolerance = 1e-8;

struct ModelCase {
  double mu, muSe, sigma, sigmaSe, da, daSe, daLower, daUpper, slope, slopeSe, auc, aucLower, aucUpper;
  double logLikelihood;
  std::vector<double> thresholds, thresholdSe;
};

struct RatingsCase {
  std::vector<std::int64_t> signal, noise;
  ModelCase equal, unequal;
  double slopeStatistic, slopePValue;
};

struct NonOverlappingCase {
  std::vector<std::int64_t> signal, noise;
  double bound;  // the finite bound of the equal-variance profile interval of d_a
};

#include "RatingsReference.inc"

void ExpectModel(const stats::RatingsModelFit& f, const ModelCase& r) {
  ExpectClose(f.mu, r.mu, kTolerance, "mu");
  ExpectClose(f.muSe, r.muSe, kTolerance, "se(mu)");
  ExpectClose(f.sigma, r.sigma, kTolerance, "sigma");
  ExpectClose(f.sigmaSe, r.sigmaSe, kTolerance, "se(sigma)");
  ExpectClose(f.da, r.da, kTolerance, "d_a");
  ExpectClose(f.daSe, r.daSe, kTolerance, "se(d_a)");
  ExpectClose(f.daLower, r.daLower, kTolerance, "d_a lower");
  ExpectClose(f.daUpper, r.daUpper, kTolerance, "d_a upper");
  ExpectClose(f.slope, r.slope, kTolerance, "slope");
  ExpectClose(f.slopeSe, r.slopeSe, kTolerance, "se(slope)");
  ExpectClose(f.auc, r.auc, kTolerance, "AUC");
  ExpectClose(f.aucLower, r.aucLower, kTolerance, "AUC lower");
  ExpectClose(f.aucUpper, r.aucUpper, kTolerance, "AUC upper");
  ExpectClose(f.logLikelihood, r.logLikelihood, kTolerance, "log-likelihood");
  if (r.thresholds.empty()) return;
  ASSERT_EQ(f.thresholds.size(), r.thresholds.size());
  for (std::size_t j = 0; j < r.thresholds.size(); ++j) {
    SCOPED_TRACE("threshold " + std::to_string(j + 1));
    EXPECT_EQ(f.thresholds[j].boundary, static_cast<std::int64_t>(j + 1));
    ExpectClose(f.thresholds[j].estimate, r.thresholds[j], kTolerance, "threshold");
    ExpectClose(f.thresholds[j].se, r.thresholdSe[j], kTolerance, "se(threshold)");
  }
}

TEST(Ratings, MatchesTheReference) {
  for (const RatingsCase& r : kRatingsCases) {
    SCOPED_TRACE("table with " + std::to_string(r.signal.size()) + " categories, A row starting " +
                 std::to_string(r.signal[0]));
    const stats::RatingsEstimate e = stats::EstimateRatings({r.signal, r.noise});
    {
      SCOPED_TRACE("equal variances");
      ExpectModel(e.equal, r.equal);
    }
    {
      SCOPED_TRACE("unequal variances");
      ExpectModel(e.unequal, r.unequal);
    }
    ExpectClose(e.slopeStatistic, r.slopeStatistic, kTolerance, "likelihood-ratio statistic");
    ExpectClose(e.slopePValue, r.slopePValue, kTolerance, "p of equal variances");
    EXPECT_EQ(e.unequalNote.empty(), !std::isnan(r.unequal.mu));
  }
}

// The ROC points are the cumulative proportions from the surest "A" down,
// and the fitted curve passes through the model's cells.
TEST(Ratings, RocPointsAndFittedCurve) {
  const stats::RatingsEstimate e = stats::EstimateRatings({{10, 20, 70}, {50, 30, 20}});
  ASSERT_EQ(e.points.size(), 2u);
  EXPECT_DOUBLE_EQ(e.points[0].falseAlarmRate, 0.5);
  EXPECT_DOUBLE_EQ(e.points[0].hitRate, 0.9);
  EXPECT_DOUBLE_EQ(e.points[1].falseAlarmRate, 0.2);
  EXPECT_DOUBLE_EQ(e.points[1].hitRate, 0.7);
  // Three categories and four parameters: the unequal-variance fit is
  // saturated, its curve goes through both points.
  for (const stats::RocPoint& p : e.points)
    EXPECT_NEAR(stats::FittedHitRate(e.unequal, p.falseAlarmRate), p.hitRate, 1e-12);
  EXPECT_DOUBLE_EQ(stats::FittedHitRate(e.equal, 0.5), std::erfc(-e.equal.mu / std::sqrt(2.0)) / 2);
}

// Two categories are a yes-no table: the same d', and its criterion is
// the threshold less d'/2.
TEST(Ratings, TwoCategoriesAreTheYesNoDesign) {
  const stats::RatingsEstimate e = stats::EstimateRatings({{12, 38}, {35, 15}});
  const stats::YesNoEstimate y = stats::EstimateYesNo({38, 50, 15, 50});
  EXPECT_NEAR(e.equal.mu, y.dprime, 1e-13);
  EXPECT_NEAR(e.equal.muSe, y.dprimeSe, 1e-8);
  EXPECT_NEAR(e.equal.thresholds[0].estimate - e.equal.mu / 2, y.criterion, 1e-13);
  EXPECT_TRUE(std::isnan(e.unequal.da));
  EXPECT_NE(e.unequalNote.find("not identified"), std::string::npos);
}

// Rows that overlap in at most one category have no finite maximum.
TEST(Ratings, RowsThatDoNotOverlap) {
  struct Case {
    stats::RatingsTable table;
    double da, auc;
  };
  const Case cases[] = {
      {{{0, 0, 5, 9}, {7, 3, 2, 0}}, kInf, 1.0},
      {{{0, 0, 5, 9}, {7, 3, 0, 0}}, kInf, 1.0},
      {{{6, 2, 0, 0}, {0, 4, 5, 1}}, -kInf, 0.0},
  };
  for (const Case& c : cases) {
    const stats::RatingsEstimate e = stats::EstimateRatings(c.table);
    EXPECT_EQ(e.equal.da, c.da);
    EXPECT_EQ(e.unequal.da, c.da);
    EXPECT_EQ(e.equal.auc, c.auc);
    EXPECT_TRUE(std::isnan(e.equal.daSe));
    EXPECT_TRUE(std::isnan(e.equal.thresholds[0].estimate));
    EXPECT_NE(e.unequalNote.find("no finite maximum"), std::string::npos);
    // The interval reaches the infinite estimate; the unequal-variance one
    // is not determined.
    EXPECT_EQ(c.da > 0 ? e.equal.daUpper : e.equal.daLower, c.da);
    EXPECT_EQ(c.da > 0 ? e.equal.aucUpper : e.equal.aucLower, c.auc);
    EXPECT_TRUE(std::isnan(e.unequal.daLower) && std::isnan(e.unequal.aucUpper));
  }
  // Its finite side comes from the equal-variance profile.
  for (const NonOverlappingCase& r : kNonOverlappingCases) {
    const stats::RatingsEstimate e = stats::EstimateRatings({r.signal, r.noise});
    const double bound = r.bound > 0 ? e.equal.daLower : e.equal.daUpper;
    ExpectClose(bound, r.bound, kTolerance, "the finite bound of d_a");
    ExpectClose(r.bound > 0 ? e.equal.aucLower : e.equal.aucUpper,
                std::erfc(-r.bound / 2) / 2, kTolerance, "the AUC's bound");
  }
}

// Two categories are a yes-no table: d_a's profile interval is d''s, also
// at counts of 0 or n and for a symmetric table (whose profiles start at
// their maximum).
TEST(Ratings, TwoCategoriesHaveTheYesNoProfileInterval) {
  struct Case {
    stats::RatingsTable table;
    stats::YesNoCounts counts;
  };
  const Case cases[] = {
      {{{12, 38}, {35, 15}}, {38, 50, 15, 50}},
      {{{1, 5}, {5, 1}}, {5, 6, 1, 6}},
      {{{0, 9}, {7, 0}}, {9, 9, 0, 7}},
      {{{4, 0}, {1, 8}}, {0, 4, 8, 9}},
  };
  for (const Case& c : cases) {
    const stats::RatingsEstimate e = stats::EstimateRatings(c.table);
    const stats::YesNoEstimate y = stats::EstimateYesNo(c.counts);
    for (const auto& [ours, theirs] : {std::pair{e.equal.daLower, y.dprimeLower},
                                       std::pair{e.equal.daUpper, y.dprimeUpper}}) {
      if (std::isinf(theirs)) EXPECT_EQ(ours, theirs);
      else EXPECT_NEAR(ours, theirs, 1e-12 * std::fabs(theirs));
    }
  }
}

TEST(Ratings, BadInputIsRefusedWithASentence) {
  struct Case {
    stats::RatingsTable table;
    const char* words;
  };
  const Case cases[] = {
      {{{1, 2, 3}, {1, 2}}, "both rows need one count for each category"},
      {{{5}, {4}}, "at least 2 categories"},
      {{{1, -2, 3}, {1, 2, 3}}, "category 2 in the A row is -2; it cannot be negative"},
      {{{0, 0, 0}, {1, 2, 3}}, "The A row has no ratings"},
      {{{0, 9, 0}, {0, 4, 0}}, "Every rating is in one category"},
      {{{1, 10'000'000}, {1, 1}}, "more than 10^7"},
      {{std::vector<std::int64_t>(101, 1), std::vector<std::int64_t>(101, 1)}, "at most 100 categories"},
  };
  for (const Case& c : cases) {
    try {
      stats::EstimateRatings(c.table);
      ADD_FAILURE() << "accepted: " << c.words;
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(stats::EstimateRatings({{1, 2, 3}, {3, 2, 1}}, {1.5}), std::exception);
}

}  // namespace
