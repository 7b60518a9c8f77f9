// mafc compare --pairs, mafc power --statistic normal|cont.normal, mafc
// rescale and the score and Wald intervals of mafc estimate: the rows a user
// reads, against the mpmath references of tests/stats (PosthocReference.inc)
// and the published sample sizes, and the sentences of requests that cannot
// be carried out.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"

namespace {

// The cells of a CSV line.
std::vector<std::string> Cells(const std::string& line) {
  // Splits one line without its newline. A trailing comma yields a last empty cell, so "a,b,"
  // gives three cells and an index stays tied to its column even when results are missing. Quoted
  // cells are not understood: a comma inside quotes would split them.
  std::vector<std::string> cells;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = line.find(',', at);
    cells.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) return cells;
    at = comma + 1;
  }
}

// The final newline adds no empty line, but a blank line between others is kept: "a\n\nb\n" gives
// a, an empty string and b. For a last line without a newline, end is npos and substr cuts the
// length to what is left.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The tolerance scales with the expected value: 0.25912 at 1e-9 allows about 2.6e-10. An expected
// value of 0 would allow no deviation at all. An empty cell reads as 0 through strtod, so it fails
// against the references used here.
void ExpectNear(const std::string& cell, double expected, double relative) {
  EXPECT_NEAR(std::strtod(cell.c_str(), nullptr), expected, relative * std::abs(expected)) << cell;
}

// Four triangle groups, the last at 40/40: every pair with the likelihood
// ratio and Holm's adjustment (the default).  The group at all correct has
// an infinite d' and no se: its pairs have no interval, but a p-value.
TEST(ComparePairs, EveryPairWithItsDifferenceIntervalAndAdjustedP) {
  const MafcRun run = RunMafc({"compare", "--task", "triangle", "--pairs", "--format", "csv",
                               "--digits", "17", "25/40", "20/40", "30/40", "40/40"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  // Four groups make 4 * 3 / 2 = 6 pairs, plus the header. The test then relies on their order:
  // 1-2, 1-3, 1-4, 2-3, 2-4, 3-4.
  ASSERT_EQ(lines.size(), 7u) << run.out;
  EXPECT_EQ(lines[0], "group,versus,difference,se,ci_lower,ci_upper,statistic,p_value,p_adjusted");
  const auto first = Cells(lines[1]);
  EXPECT_EQ(first[0] + "-" + first[1], "1-2");
  // The difference is the first group's d' minus the second's: 2.1032 - 1.4663 = 0.6369, from the
  // values in the letters table below.
  ExpectNear(first[2], 0.63695067620250522, 1e-11);
  ExpectNear(first[3], 0.57175365857070403, 1e-10);
  // The bounds are the difference plus and minus 1.95996 standard errors: 0.63695 - 1.95996 *
  // 0.57175 = -0.48367, and with plus 1.75757.
  ExpectNear(first[4], -0.48366590262508557, 1e-10);
  ExpectNear(first[5], 1.757567255030096, 1e-10);
  // The statistic is on the scale of a standard normal value, not of chi-square: the two-sided
  // p-value of 1.12847 is the 0.25912 checked next.
  ExpectNear(first[6], 1.1284678403920657, 1e-10);
  ExpectNear(first[7], 0.25912239121788759, 1e-9);
  const auto allCorrect = Cells(lines[3]);
  EXPECT_EQ(allCorrect[0] + "-" + allCorrect[1], "1-4");
  // A finite d' minus the infinite one of group 4. The three cells joined below are empty together
  // only if each of them is empty.
  EXPECT_EQ(allCorrect[2], "-inf");
  EXPECT_EQ(allCorrect[3] + allCorrect[4] + allCorrect[5], "");
  ExpectNear(allCorrect[7], 8.2982191246106859e-7, 1e-9);
  // Holm: the smallest of six times 6.
  const auto smallest = Cells(lines[5]);
  ExpectNear(smallest[8], 6 * 4.2149350758805716e-9, 1e-9);
}

TEST(ComparePairs, EachAgainstAControlByWaldAndTheLetters) {
  const MafcRun control =
      RunMafc({"compare", "--task", "triangle", "--pairs", "--control", "2", "--pair-test", "wald",
               "--adjust", "none", "--format", "csv", "--digits", "17", "25/40", "20/40", "30/40"});
  ASSERT_EQ(control.status, 0) << control.err;
  const auto lines = Lines(control.out);
  // With a control each other group gets one row, and the control stands second: 1-2 and 3-2, plus
  // the header.
  ASSERT_EQ(lines.size(), 3u) << control.out;
  const auto third = Cells(lines[2]);
  EXPECT_EQ(third[0] + "-" + third[1], "3-2");
  // Wald's statistic is the difference of the two d' over its standard error. It is positive
  // because group 3, at 2.7974, lies above the control's 1.4663.
  ExpectNear(third[6], 2.2452042205131752, 1e-10);
  ExpectNear(third[7], 0.024755025291106306, 1e-10);
  EXPECT_EQ(third[7], third[8]);  // none
  // Groups that share a letter are not told apart. Groups 2 and 3 share b although their p-value
  // above is 0.024755, because this run uses the defaults, the likelihood ratio with Holm's
  // adjustment, instead of Wald without one.
  const MafcRun letters = RunMafc({"compare", "--task", "triangle", "--pairs", "--letters",
                                   "25/40", "20/40", "30/40", "40/40"});
  EXPECT_EQ(letters.out,
            "group  dprime  letters\n"
            "    1  2.1032        b\n"
            "    2  1.4663        b\n"
            "    3  2.7974        b\n"
            "    4     inf        a\n");
}

TEST(ComparePairs, RequestsThatCannotBeCarriedOutAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string sentence;
  };
  // Each case is refused as a whole, before any row is written, hence the empty output and status
  // 2. Groups given without names are numbered from 1, which is why the sentence about the control
  // lists (1, 2).
  const std::vector<Case> cases{
      {{"compare", "--task", "triangle", "--letters", "25/40", "20/40"},
       "mafc: --control, --adjust, --pair-test and --letters are for --pairs.\n"},
      {{"compare", "--task", "triangle", "--pairs", "--letters", "--control", "1", "25/40", "20/40"},
       "mafc: --letters is for all pairs, not for each group against a control.\n"},
      {{"compare", "--task", "triangle", "--pairs", "--control", "x", "25/40", "20/40"},
       "mafc: The control 'x' is none of the groups (1, 2).\n"},
      {{"compare", "--task", "triangle", "--pairs", "25/40"},
       "mafc: A comparison needs at least two groups; got 1.\n"},
  };
  for (const Case& c : cases) {
    const MafcRun run = RunMafc(c.args);
    SCOPED_TRACE(CommandText(c.args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.sentence);
  }
  // The counts and the task are valid here, so the adjustment's name is the only thing to refuse.
  const MafcRun unknown = RunMafc({"compare", "--pairs", "--adjust", "fdr", "-k", "2", "1/2", "1/2"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("Unknown adjustment \"fdr\"; the choices are holm, bonferroni, "
                             "hochberg, BH and none."),
            std::string::npos)
      << unknown.err;
}

// The published figures for a triangle test at d' = 1, power 0.8: 197 trials
// by the normal approximation, 209 with the continuity correction, 202 exact.
TEST(PowerConventions, PublishedTriangleSampleSizesAndCriticalCounts) {
  for (const auto& [statistic, trials] :
       std::vector<std::pair<std::string, std::string>>{{"exact", "202"}, {"normal", "197"},
                                                        {"cont.normal", "209"}}) {
    const MafcRun run = RunMafc({"power", "--task", "triangle", "--dprime", "1", "--power", "0.8",
                                 "--statistic", statistic, "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With a target power the columns are task, dprime, alpha, target_power, trials, so the number
    // of trials is cell 4.
    EXPECT_EQ(Cells(Lines(run.out)[1])[4], trials) << statistic;
  }
  // Critical counts and power at N = 100 (mpmath: 42 and 0.51757972308705103).
  const MafcRun power = RunMafc({"power", "--task", "triangle", "--dprime", "1", "--trials", "100",
                                 "--statistic", "cont.normal", "--format", "csv", "--digits", "17"});
  const auto cells = Cells(Lines(power.out)[1]);
  // With --trials given the columns differ: trials moves to cell 2, followed by alpha and pc,
  // which puts critical_count at 5 and power at 6.
  EXPECT_EQ(cells[5], "42");
  ExpectNear(cells[6], 0.51757972308705103, 1e-10);
  const MafcRun twoSided = RunMafc({"power", "--task", "triangle", "--dprime", "1", "--trials", "100",
                                    "--test", "two-sided", "--dprime0", "0.5"});
  // Status 1, not the 2 of a malformed request.
  EXPECT_EQ(twoSided.status, 1);
  EXPECT_EQ(twoSided.err,
            "mafc: Power and sample size are for a one-sided test: choose the difference or the "
            "similarity test.\n");
}

// Converts one given scale into the other two. For the K = 4 rows chance is 1/4: (0.55203 - 0.25)
// / 0.75 = 0.40271, while 0.13997 lies below chance, so Pd stops at 0 and d' stays negative.
TEST(Rescale, EveryScaleWithItsStandardErrors) {
  const MafcRun run = RunMafc({"rescale", "--task", "triangle", "--pc", "0.6", "--se", "0.049",
                               "--format", "csv", "--digits", "17"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  EXPECT_EQ(lines[0], "task,pc,pd,dprime,se_pc,se_pd,se_dprime");
  const auto cells = Cells(lines[1]);
  ExpectNear(cells[3], 1.9755851505780593, 1e-11);
  // Cell 6 is se_dprime: the 0.049 given for Pc is converted to the d' scale, where it becomes
  // 0.24863.
  ExpectNear(cells[6], 0.24863476352419893, 1e-11);
  // m-AFC keeps a negative d' below chance, with Pd 0; no --se, no errors.
  EXPECT_EQ(RunMafc({"rescale", "--digits", "5", "-k", "4", "--dprime", "1,-0.5", "--format", "csv"}).out,
            "k,pc,pd,dprime,se_pc,se_pd,se_dprime\n"
            "4,0.55203,0.40271,1,,,\n"
            "4,0.13997,0,-0.5,,,\n");
  const MafcRun both = RunMafc({"rescale", "--pc", "0.5", "--pd", "0.2", "-k", "2"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "mafc: Give one of --pc, --pd and --dprime.\n");
  // Two standard errors fit neither rule, one for all or one per value, so nothing is paired up by
  // guesswork.
  const MafcRun counts = RunMafc({"rescale", "-k", "2", "--pc", "0.6,0.7,0.8", "--se", "0.1,0.2"});
  EXPECT_EQ(counts.status, 2);
  EXPECT_EQ(counts.err,
            "mafc: --se gives 2 standard errors for 3 values; give one for all or one per value.\n");
  // A value out of range fails only its own row with status 1: the output still has the header,
  // the empty row and the row for 0.5.
  const MafcRun bad = RunMafc({"rescale", "--task", "triangle", "--pc", "1.5,0.5"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "mafc: --pc 1.5: Pc = 1.5 is not between 0 and 1.\n");
  EXPECT_EQ(Lines(bad.out).size(), 3u);  // the row stays, empty
}

// Wilson's score interval through mafc estimate (mpmath: Pc 0.4703243913730
// to 0.7577702083277 for 25/40 at 95%).
TEST(Intervals, ScoreAndWaldThroughEstimate) {
  const MafcRun run = RunMafc({"estimate", "--task", "triangle", "--ci", "score", "--format", "csv",
                               "--digits", "17", "25/40"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto header = Cells(Lines(run.out)[0]);
  const auto cells = Cells(Lines(run.out)[1]);
  // Fixes the column order before cells 10 and 11 are read by index; if a column were inserted,
  // the test would stop here instead of comparing the wrong numbers.
  ASSERT_EQ(header[10], "pd_lower");
  // Pd of the bounds: (Pc - 1/3)/(2/3).
  ExpectNear(cells[10], (0.47032439137301106 - 1.0 / 3) * 1.5, 1e-12);
  // The upper bound worked out: (0.75777 - 0.33333) * 1.5 = 0.63666.
  ExpectNear(cells[11], (0.75777020832766728 - 1.0 / 3) * 1.5, 1e-12);
  // At 40/40 d' is infinite, so this is the edge case for an interval built on a standard error.
  // Only the exit status is checked.
  const MafcRun wald = RunMafc({"estimate", "-k", "2", "--ci", "wald", "--format", "csv", "40/40"});
  EXPECT_EQ(wald.status, 0) << wald.err;
}

}  // namespace
