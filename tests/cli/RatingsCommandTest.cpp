// mafc ratings: the library's numbers at 17 digits in each table, tables
// from a file with groups (one failing alone), and refusals.
#include <string>

#include <gtest/gtest.h>

#include "RunMafc.h"
#include "cli/StatsOutput.h"
#include "stats/Ratings.h"

namespace {

using MafcCli::FormatStatistic;

std::string F(double x) { return FormatStatistic(x, 17); }

const mafc::stats::RatingsTable kTable{{3, 7, 10, 18, 25, 37}, {28, 25, 17, 13, 10, 7}};
const std::vector<std::string> kCounts{"3", "7", "10", "18", "25", "37",
                                       "28", "25", "17", "13", "10", "7"};

std::vector<std::string> Args(std::vector<std::string> options) {
  options.insert(options.begin(), "ratings");
  options.insert(options.end(), kCounts.begin(), kCounts.end());
  return options;
}

std::string FitCells(const mafc::stats::RatingsModelFit& f) {
  std::string cells;
  for (double v : {f.mu, f.muSe, f.sigma, f.sigmaSe, f.da, f.daSe, f.daLower, f.daUpper, f.slope,
                   f.slopeSe, f.auc, f.aucLower, f.aucUpper, f.logLikelihood})
    cells += "," + F(v);
  return cells;
}

TEST(RatingsCommand, WritesTheLibrarysNumbersInEachTable) {
  const auto e = mafc::stats::EstimateRatings(kTable);
  const MafcRun fits = RunMafc(Args({"--table", "fits", "--format", "csv", "--digits", "17"}));
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.out,
            "model,mu,mu_se,sigma,sigma_se,da,da_se,da_lower,da_upper,slope,slope_se,auc,"
            "auc_lower,auc_upper,log_likelihood\nequal" + FitCells(e.equal) + "\nunequal" +
                FitCells(e.unequal) + "\n");
  const MafcRun unequal = RunMafc(
      Args({"--model", "unequal", "--table", "thresholds", "--format", "tsv", "--digits", "17"}));
  std::string expected = "model\tboundary\testimate\tse\n";
  for (const auto& t : e.unequal.thresholds)
    expected += "unequal\t" + std::to_string(t.boundary) + "\t" + F(t.estimate) + "\t" + F(t.se) + "\n";
  EXPECT_EQ(unequal.out, expected);
  const MafcRun points = RunMafc(Args({"--table", "points", "--format", "csv"}));
  EXPECT_EQ(points.out,
            "boundary,false_alarm_rate,hit_rate\n1,0.72,0.97\n2,0.47,0.9\n3,0.3,0.8\n"
            "4,0.17,0.62\n5,0.07,0.37\n");
  const MafcRun summary = RunMafc(Args({"--table", "summary", "--format", "csv", "--digits", "17"}));
  EXPECT_EQ(summary.out, "lr_statistic,lr_p_value\n" + F(e.slopeStatistic) + "," +
                             F(e.slopePValue) + "\n");
  // Text holds every table, one after the other.
  const MafcRun text = RunMafc(Args({}));
  EXPECT_EQ(text.status, 0);
  for (const char* header : {"log_likelihood\n", "boundary  estimate", "false_alarm_rate",
                             "lr_p_value\n"})
    EXPECT_NE(text.out.find(header), std::string::npos) << header;
}

TEST(RatingsCommand, ReadsGroupsFromATableAndReportsAFailingOneAlone) {
  const MafcRun run = RunMafc({"ratings", "--input", "-", "--table", "fits", "--model", "equal",
                               "--format", "csv", "--digits", "17"},
                              "group;signal;noise\na;10;50\nb;0;0\na;20;30\nb;9;4\na;70;20\n"
                              "b;0;0\n");
  EXPECT_EQ(run.status, 1);
  const auto a = mafc::stats::EstimateRatings({{10, 20, 70}, {50, 30, 20}});
  EXPECT_EQ(run.out, "group,model,mu,mu_se,sigma,sigma_se,da,da_se,da_lower,da_upper,slope,"
                     "slope_se,auc,auc_lower,auc_upper,log_likelihood\na,equal" +
                         FitCells(a.equal) + "\n");
  EXPECT_EQ(run.err, "mafc: group b: Every rating is in one category; a ratings table needs "
                     "ratings in at least two categories to say anything about d'.\n");
}

TEST(RatingsCommand, TwoCategoriesSayWhyTheUnequalFitIsEmpty) {
  const MafcRun run = RunMafc({"ratings", "--table", "fits", "--format", "csv", "12", "38", "35", "15"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nunequal,,,,,,,,,,,,,,\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("mafc: note: Only two categories are used"), std::string::npos);
  const MafcRun equal = RunMafc({"ratings", "--model", "equal", "12", "38", "35", "15"});
  EXPECT_EQ(equal.err, "");
}

TEST(RatingsCommand, RefusesBadRequestsWithASentence) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* words;
  };
  const Case cases[] = {
      {{"ratings", "1", "2", "3"}, "", "as many for each; 3 counts were given"},
      {{"ratings"}, "", "Give the counts, or a table with --input."},
      {{"ratings", "1", "x", "3", "4"}, "", "category 2 in the A row"},
      {{"ratings", "--format", "csv", "1", "2", "3", "4"}, "", "choose it with --table"},
      {{"ratings", "--model", "both", "--table", "nope", "1", "2", "3", "4"}, "", "nope"},
      {{"ratings", "--input", "-"}, "signal,count\n1,2\n", "noise"},
      {{"ratings", "--input", "-"}, "signal,noise\n1,-2\n", "line 2"},
      {{"ratings", "--input", "-", "1", "2"}, "signal,noise\n1,2\n", "not both"},
  };
  for (const Case& c : cases) {
    const MafcRun run = RunMafc(c.args, c.input);
    EXPECT_EQ(run.status, 2) << CommandText(c.args);
    EXPECT_NE(run.err.find(c.words), std::string::npos) << CommandText(c.args) << ": " << run.err;
  }
}

}  // namespace
