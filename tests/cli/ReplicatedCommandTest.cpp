// mafc replicated and mafc replicated-power against the library at 17
// digits, the table's rows echoed with --assessors, and the sentences for bad
// assessors.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"
#include "records/ReplicatedRecord.h"
#include "stats/Replicated.h"
#include "stats/ReplicatedPower.h"
#include "tasks/Task.h"

namespace {

std::vector<std::string> Split(const std::string& line, char delimiter = ',') {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, delimiter)) cells.push_back(cell);
  if (!line.empty() && line.back() == delimiter) cells.emplace_back();
  return cells;
}

std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(Split(line));
  return lines;
}

double Cell(const std::string& text) {
  if (text.empty()) return std::nan("");
  return std::stod(text);
}

const std::vector<std::string> kPanel{"4/4", "1/4", "2/4", "3/4", "0/4", "1/4",
                                      "2/4", "1/4", "3/4", "2/4", "1/4", "2/4"};

std::vector<mafc::stats::AssessorCounts> PanelCounts() {
  std::vector<mafc::stats::AssessorCounts> panel;
  for (const std::string& c : kPanel) panel.push_back({std::stoll(c.substr(0, 1)), 4});
  return panel;
}

TEST(ReplicatedCommand, TheFitRowIsTheLibrarysAtSeventeenDigits) {
  std::vector<std::string> args{"replicated", "--task", "triangle", "--pd0", "0.1",
                                "--format", "csv", "-d", "17"};
  args.insert(args.end(), kPanel.begin(), kPanel.end());
  const MafcRun run = RunMafc(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  mafc::stats::ReplicatedOptions options;
  options.test.null = {mafc::stats::NullValue::Scale::Pd, 0.1};
  const auto e = mafc::stats::EstimateReplicated(mafc::tasks::FindTask("triangle"), std::nullopt,
                                                 PanelCounts(), options);
  // task, then every field of the description but k.
  const auto& fields = mafc::records::kReplicatedRecord.fields;
  ASSERT_EQ(lines[0].size(), fields.size());
  EXPECT_EQ(lines[0][0], "task");
  EXPECT_EQ(lines[1][0], "triangle");
  for (std::size_t i = 1; i < fields.size(); ++i) {
    SCOPED_TRACE(lines[0][i]);
    EXPECT_EQ(lines[0][i], fields[i].name);
    const double expected = fields[i].Number(e);
    if (std::isnan(expected)) {
      EXPECT_EQ(lines[1][i], "");
    } else {
      EXPECT_EQ(Cell(lines[1][i]), expected);
    }
  }
}

TEST(ReplicatedCommand, AssessorsEchoTheTableAndNameBadRows) {
  const std::string table = "name,correct,trials\nann,3,4\nbob,-1,4\n\ncy,4,5\n";
  const MafcRun run = RunMafc({"replicated", "--task", "duo-trio", "--assessors", "--input", "-"},
                              table);
  EXPECT_EQ(run.status, 1);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"name", "correct", "trials", "pc", "pc_lower",
                                                "pc_upper", "error"}));
  EXPECT_EQ(lines[1][0], "ann");
  EXPECT_EQ(lines[1][3], "0.75");
  EXPECT_EQ(lines[2][6], "The number of correct answers '-1' is negative; a count is a whole "
                         "number of at least 0.");
  EXPECT_TRUE(lines[3].empty());
  EXPECT_EQ(lines[4][3], "0.8");
  EXPECT_EQ(run.err, "mafc: line 3: The number of correct answers '-1' is negative; a count is "
                     "a whole number of at least 0.\n");
  // The fit needs every assessor.
  const MafcRun fit = RunMafc({"replicated", "--task", "duo-trio", "--input", "-"}, table);
  EXPECT_EQ(fit.status, 1);
  EXPECT_EQ(fit.out, "");
  EXPECT_NE(fit.err.find("Not computed: every assessor's counts are needed."), std::string::npos);
}

TEST(ReplicatedCommand, BadCountsGetEstimatesSentences) {
  const auto sentence = [](const std::vector<std::string>& args) {
    const MafcRun run = RunMafc(args);
    return run.err;
  };
  EXPECT_EQ(sentence({"replicated", "--task", "triangle", "3/4", "5/4"}),
            "mafc: assessor 2: 5 correct answers out of 4 trials: the number correct cannot "
            "exceed the number of trials.\nmafc: Not computed: every assessor's counts are "
            "needed.\n");
  const MafcRun estimate = RunMafc({"estimate", "--task", "triangle", "5/4"});
  EXPECT_NE(estimate.err.find("5 correct answers out of 4 trials: the number correct cannot "
                              "exceed the number of trials."),
            std::string::npos);
  const MafcRun none = RunMafc({"replicated", "--task", "triangle"}, "");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "mafc: No assessors were given; the replicated analysis needs the counts of "
                      "at least one assessor.\n");
  const MafcRun model = RunMafc({"replicated", "--task", "triangle", "--model", "beta", "3/4"});
  EXPECT_EQ(model.status, 2);
  EXPECT_NE(model.err.find("Unknown replicated model \"beta\"; the choices are chance-corrected and "
                           "beta-binomial."),
            std::string::npos);
}

TEST(ReplicatedCommand, PowerAndAssessorsRows) {
  const MafcRun run = RunMafc({"replicated-power", "--task", "triangle", "--pd", "0.3", "--gamma",
                               "0.2", "--assessors", "12", "--replications", "4", "--format",
                               "csv", "-d", "17"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  const auto r = mafc::stats::ReplicatedPower(mafc::tasks::FindTask("triangle"), std::nullopt,
                                              {mafc::stats::NullValue::Scale::Pd, 0.3}, 0.2, 12, 4);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][9], "power");
  EXPECT_EQ(Cell(lines[1][9]), r.power);
  const MafcRun search = RunMafc({"replicated-power", "--task", "triangle", "--pd", "0.3",
                                  "--gamma", "0.2", "--power", "0.9", "--replications", "4",
                                  "--format", "csv"});
  ASSERT_EQ(search.status, 0) << search.err;
  EXPECT_EQ(Lines(search.out)[0][8], "assessors");
  const MafcRun both = RunMafc({"replicated-power", "--task", "triangle", "--pd", "0.3",
                                "--gamma", "0.2", "--replications", "4"});
  EXPECT_EQ(both.status, 2);
  // The simulated search: the library's answer, its power and one fewer's.
  const MafcRun simulated = RunMafc({"replicated-power", "--task", "triangle", "--pd", "0.1",
                                     "--gamma", "0.1", "--power", "0.8", "--replications", "4",
                                     "--test", "similarity", "--pd0", "0.3", "--draws", "500",
                                     "--format", "csv", "-d", "17"});
  ASSERT_EQ(simulated.status, 0) << simulated.err;
  mafc::stats::ReplicatedPowerOptions options;
  options.test.kind = mafc::stats::TestKind::Similarity;
  options.test.null = {mafc::stats::NullValue::Scale::Pd, 0.3};
  options.draws = 500;
  const auto n = mafc::stats::AssessorsForPower(mafc::tasks::FindTask("triangle"), std::nullopt,
                                                {mafc::stats::NullValue::Scale::Pd, 0.1}, 0.1, 4,
                                                0.8, options);
  const auto cells = Lines(simulated.out);
  ASSERT_EQ(cells.size(), 2u);
  const std::vector<std::string> names{"assessors", "power", "mc_error", "power_below"};
  const std::vector<double> values{static_cast<double>(n.assessors), n.power, n.monteCarloError,
                                   n.powerBelow};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto at = std::find(cells[0].begin(), cells[0].end(), names[i]) - cells[0].begin();
    ASSERT_LT(static_cast<std::size_t>(at), cells[0].size()) << names[i];
    EXPECT_EQ(Cell(cells[1][static_cast<std::size_t>(at)]), values[i]) << names[i];
  }
  const MafcRun wrongSide = RunMafc({"replicated-power", "--task", "triangle", "--pd", "0.4",
                                     "--gamma", "0.1", "--power", "0.8", "--replications", "4",
                                     "--test", "similarity", "--pd0", "0.3"});
  EXPECT_EQ(wrongSide.status, 1);
  EXPECT_NE(wrongSide.err.find("The true Pd 0.4 is not below Pd0 = 0.3"), std::string::npos)
      << wrongSide.err;
}

}  // namespace
