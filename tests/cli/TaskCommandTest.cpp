// The tasks through the command line: `--task` on pc, dprime and table, the
// task column of a batch, and `mafc rates`.  The printed numbers are the
// task library's own to 17 digits; the rates are checked against values
// worked out by hand (45-digit mpmath on the models' formulas).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunMafc.h"
#include "convert/PreciseConversion.h"
#include "tasks/Rates.h"
#include "tasks/Task.h"

namespace {

using mafc::convert::FormatDouble;
using mafc::tasks::AllTasks;
using mafc::tasks::KOption;
using mafc::tasks::Task;

// A K each task takes (match-to-sample is slow: a small one).
KOption KFor(const Task& task) {
  return task.TakesK() ? KOption(3) : std::nullopt;
}

std::vector<std::string> TaskArgs(const std::string& command, const Task& task) {
  std::vector<std::string> args{command, "--task", std::string(task.Name()), "--digits", "17"};
  if (const KOption k = KFor(task)) args.insert(args.end(), {"-k", std::to_string(*k)});
  return args;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(TaskCommand, EveryTaskPrintsTheLibrarysValuesTo17Digits) {
  const std::vector<double> dprimes{0.25, 1, 2.5, 7};
  const std::vector<std::string> dprimeTexts{"0.25", "1", "2.5", "7"};
  for (const Task* task : AllTasks()) {
    SCOPED_TRACE(std::string(task->Name()));
    const KOption k = KFor(*task);
    std::vector<std::string> pcs, errors, back;
    std::vector<std::string> pcArgs = TaskArgs("pc", *task);
    std::vector<std::string> errorArgs = pcArgs;
    errorArgs.push_back("--error-rate");
    for (std::size_t i = 0; i < dprimes.size(); ++i) {
      pcs.push_back(FormatDouble(task->Pc(dprimes[i], k), 17));
      errors.push_back(FormatDouble(task->ErrorRate(dprimes[i], k), 17));
      pcArgs.push_back(dprimeTexts[i]);
      errorArgs.push_back(dprimeTexts[i]);
    }
    const MafcRun pc = RunMafc(pcArgs);
    EXPECT_EQ(pc.out, Lines(pcs)) << pc.err;
    EXPECT_EQ(pc.status, 0);
    EXPECT_EQ(RunMafc(errorArgs).out, Lines(errors));

    // d' from the printed Pc and from the printed error rate.
    std::vector<std::string> dArgs = TaskArgs("dprime", *task);
    std::vector<std::string> fromErrorArgs = dArgs;
    fromErrorArgs.push_back("--from-error-rate");
    std::vector<std::string> fromPc, fromError;
    for (std::size_t i = 0; i + 1 < dprimes.size(); ++i) {  // Pc at d' = 7 is too near 1
      dArgs.push_back(pcs[i]);
      fromPc.push_back(FormatDouble(task->DPrime(std::strtod(pcs[i].c_str(), nullptr), k), 17));
    }
    for (std::size_t i = 0; i < dprimes.size(); ++i) {
      fromErrorArgs.push_back(errors[i]);
      fromError.push_back(FormatDouble(
          task->DPrimeFromErrorRate(std::strtod(errors[i].c_str(), nullptr), k), 17));
    }
    EXPECT_EQ(RunMafc(dArgs).out, Lines(fromPc));
    EXPECT_EQ(RunMafc(fromErrorArgs).out, Lines(fromError));
  }
}

TEST(TaskCommand, TableOfATaskWithoutKHasOneColumn) {
  const Task& triangle = mafc::tasks::FindTask("triangle");
  const MafcRun run =
      RunMafc({"table", "--task", "triangle", "--dprime", "1,2", "--csv", "--digits", "17"});
  EXPECT_EQ(run.out, "dprime,triangle\n1," + FormatDouble(triangle.Pc(1), 17) + "\n2," +
                         FormatDouble(triangle.Pc(2), 17) + "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const Task& mts = mafc::tasks::FindTask("match-to-sample");
  const MafcRun withK = RunMafc(
      {"table", "--task", "match-to-sample", "-k", "2,3", "--pc", "0.6", "--csv", "--digits", "17"});
  EXPECT_EQ(withK.out, "pc,K=2,K=3\n0.6," + FormatDouble(mts.DPrime(0.6, 2), 17) + "," +
                           FormatDouble(mts.DPrime(0.6, 3), 17) + "\n");
}

// K is required for the tasks that take it and refused for the others; the
// window's model is m-AFC only.  All are usage errors (status 2) with a
// sentence naming what to change.
struct UsageCase {
  std::vector<std::string> args;
  std::string says;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << CommandText(c.args); }

class TaskUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(TaskUsage, IsRefusedWithASentence) {
  const MafcRun run = RunMafc(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskUsage,
    testing::Values(
        UsageCase{{"pc", "--task", "triangle", "-k", "3", "1"}, "The task triangle takes no K"},
        UsageCase{{"dprime", "--task", "tetrad", "-k", "2", "0.5"}, "takes no K"},
        UsageCase{{"table", "--task", "duo-trio", "-k", "2", "--dprime", "1"}, "takes no K"},
        UsageCase{{"pc", "--task", "match-to-sample", "1"}, "K is missing"},
        UsageCase{{"table", "--task", "mafc", "--dprime", "1"}, "K is missing"},
        UsageCase{{"pc", "--task", "match-to-sample", "-k", "501", "1"}, "500"},
        UsageCase{{"pc", "--task", "triangle", "--model", "window", "1"},
                  "--model window computes the calculator's m-AFC only"},
        UsageCase{{"table", "--task", "abx", "--model", "window", "--dprime", "1"},
                  "m-AFC only"},
        UsageCase{{"pc", "--task", "triangles", "1"},
                  "Unknown task \"triangles\"; the tasks are mafc, duo-trio, triangle"},
        UsageCase{{"rates", "--task", "yesno", "--hits", "0.8", "--false-alarms", "0.2"},
                  "Unknown rates model \"yesno\"; the models are yes-no"},
        UsageCase{{"pc", "--model", "windows", "-k", "2", "1"}, "windows"},
        UsageCase{{"rates", "--task", "yes-no", "--hits", "0.8,0.7,0.6", "--false-alarms",
                   "0.2,0.1"},
                  "give as many of each"}));

TEST(TaskCommand, WindowModelStillTakesTaskMafc) {
  const MafcRun run = RunMafc({"pc", "--task", "mafc", "--model", "window", "-k", "2", "1"});
  EXPECT_EQ(run.out, "0.76025\n");
  EXPECT_EQ(run.status, 0);
}

TEST(TaskCommand, BatchRowsNameTheirTask) {
  const std::string input =
      "task,k,dprime\n"
      "triangle,,1\n"
      "mafc,2,1\n"
      "match-to-sample,3,1.5\n"
      "tetrad,3,1\n"
      "triangel,,1\n";
  // --exact: the exact engine's digits (batches otherwise use the tables).
  const MafcRun run = RunMafc({"pc", "--digits", "17", "--exact"}, input);
  const auto& find = mafc::tasks::FindTask;
  EXPECT_EQ(run.out,
            "task,k,dprime,pc,error\n"
            "triangle,,1," + FormatDouble(find("triangle").Pc(1), 17) + ",\n"
            "mafc,2,1," + FormatDouble(find("mafc").Pc(1, 2), 17) + ",\n"
            "match-to-sample,3,1.5," + FormatDouble(find("match-to-sample").Pc(1.5, 3), 17) + ",\n"
            "tetrad,3,1,,The task tetrad takes no K; got K '3'.\n"
            "triangel,,1,,\"Unknown task \"\"triangel\"\"; the tasks are " +
                mafc::tasks::TaskNames() + ".\"\n");
  EXPECT_EQ(run.status, 1);
}

// A blank task cell takes --task (or the default task), on every command
// that reads a task column, as compare always did: it used to be 'Unknown
// task ""', and --task beside the column was refused.  estimate, which
// ignored the column (a duo-trio row analysed as a triangle), reads it.
TEST(TaskCommand, ABlankTaskCellTakesTheTaskOption) {
  const auto& find = mafc::tasks::FindTask;
  const MafcRun pc =
      RunMafc({"pc", "--task", "abx", "--digits", "17", "--exact"}, "task,dprime\n,1\ntriangle,1\n");
  EXPECT_EQ(pc.out, "task,dprime,pc,error\n,1," + FormatDouble(find("abx").Pc(1), 17) + ",\ntriangle,1," +
                        FormatDouble(find("triangle").Pc(1), 17) + ",\n");
  EXPECT_EQ(pc.status, 0) << pc.err;
  const MafcRun noOption =
      RunMafc({"dprime", "-k", "3", "--digits", "17", "--exact"}, "task,pc\n,0.5\n");
  EXPECT_EQ(noOption.out, "task,pc,dprime,error\n,0.5," + FormatDouble(find("mafc").DPrime(0.5, 3), 17) + ",\n");

  const MafcRun rates = RunMafc({"rates", "--digits", "5", "--task", "yes-no", "--input", "-", "--format", "csv"},
                                "task,hits,false_alarms\n,0.8,0.2\n2afc,0.8,0.2\n");
  // The table comes back with its cells as read, the blank one too (as pc's).
  EXPECT_EQ(rates.out,
            "task,hits,false_alarms,dprime,criterion,error\n,0.8,0.2,1.6832,-5.5511E-17,\n"
            "2afc,0.8,0.2,1.1902,-5.5511E-17,\n");
  const MafcRun noModel =
      RunMafc({"rates", "--digits", "5", "--input", "-", "--format", "csv"}, "task,hits,false_alarms\n,0.8,0.2\n");
  EXPECT_NE(noModel.err.find("The rates model is missing: give it in the task column or with --task."),
            std::string::npos) << noModel.err;
  EXPECT_EQ(noModel.status, 1);

  const std::string table = "task,correct,trials\ntriangle,36,80\nduo-trio,36,80\n,36,80\n";
  const MafcRun estimate = RunMafc({"estimate", "--digits", "5", "--task", "triangle", "--input", "-"}, table);
  EXPECT_EQ(estimate.out,
            "task,correct,trials,pc,dprime,se,ci_lower,ci_upper,p_chance,pd,pd_lower,pd_upper,"
            "p_value,error\n"
            "triangle,36,80,0.45,1.1932,0.31982,0.23737,1.8004,0.0197,0.175,0.0077296,0.34799,0.0197,\n"
            "duo-trio,36,80,0.45,0,,0,0.87938,0.84285,0,0,0.13065,0.84285,\n"
            ",36,80,0.45,1.1932,0.31982,0.23737,1.8004,0.0197,0.175,0.0077296,0.34799,0.0197,\n");
  EXPECT_EQ(estimate.status, 0) << estimate.err;
  // Without --task a blank cell is m-AFC, which needs K.
  const MafcRun mafc = RunMafc({"estimate", "--digits", "5", "--input", "-"}, "task,k,correct,trials\n,3,36,80\ntetrad,,36,80\n");
  EXPECT_EQ(mafc.status, 0) << mafc.err;
  EXPECT_NE(mafc.out.find("\n,3,36,80,0.45,0.39388,"), std::string::npos) << mafc.out;
}

// A task cell read from a file is shown escaped in every sentence, never
// raw: an escape sequence must not reach the terminal through stderr.
TEST(TaskCommand, AHostileTaskCellIsShownEscaped) {
  const std::string hostile = "\x1b]0;x\a" + std::string(100, 'y');
  const MafcRun batch = RunMafc({"pc"}, "task,k,dprime\n" + hostile + ",,1\n");
  const MafcRun groups =
      RunMafc({"compare", "--input", "-"},
              "group,task,k,correct,trials\nA,triangle,,60,100\nB," + hostile + ",,45,100\n");
  for (const MafcRun* run : {&batch, &groups}) {
    EXPECT_EQ(run->err.find('\x1b'), std::string::npos) << run->err;
    EXPECT_EQ(run->err.find('\a'), std::string::npos) << run->err;
    EXPECT_NE(run->err.find("Unknown task \"\\x1b]0;x\\x07"), std::string::npos) << run->err;
    EXPECT_NE(run->err.find("(106 characters)"), std::string::npos) << run->err;
    EXPECT_EQ(run->status, 1);
  }
}

// Hand-worked rates: yes-no d' = z(H) − z(F), c = −(z(H) + z(F))/2; 2afc the
// same d' over √2; same-different with k = √2 z(1 − F/2) from F = 0.2 and H
// made at d' = 2 (mpmath, 40 digits).
struct RatesCase {
  std::string task, hits, falseAlarms;
  double dprime, criterion;
};

void PrintTo(const RatesCase& c, std::ostream* os) {
  *os << c.task << " " << c.hits << " " << c.falseAlarms;
}

class RatesHandWorked : public testing::TestWithParam<RatesCase> {};

TEST_P(RatesHandWorked, GivesDPrimeAndCriterion) {
  const RatesCase& c = GetParam();
  const MafcRun run = RunMafc({"rates", "--task", c.task, "--hits", c.hits, "--false-alarms",
                               c.falseAlarms, "--digits", "17", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string header = "task,hits,false_alarms,dprime,criterion,error\n";
  ASSERT_EQ(run.out.substr(0, header.size()), header);
  const std::string prefix = c.task + "," + c.hits + "," + c.falseAlarms + ",";
  const std::string row = run.out.substr(header.size());
  ASSERT_EQ(row.substr(0, prefix.size()), prefix);
  char* end = nullptr;
  const double dprime = std::strtod(row.c_str() + prefix.size(), &end);
  const double criterion = std::strtod(end + 1, nullptr);
  EXPECT_NEAR(dprime, c.dprime, 4e-15 * std::fabs(c.dprime));
  EXPECT_NEAR(criterion, c.criterion, 4e-15 * std::fabs(c.criterion) + 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Models, RatesHandWorked,
    testing::Values(
        RatesCase{"yes-no", "0.8", "0.2", 1.683242467145828410357412242726496201253, 0},
        RatesCase{"yes-no", "0.9", "0.3", 1.805952078252641251003392654473865372945,
                  -0.3785755264182798414634070022118101321472},
        RatesCase{"2afc", "0.9", "0.3", 1.277000961030381149129412180618112005255,
                  -0.3785755264182798414634070022118101321472},
        RatesCase{"same-different", "0.55628100862184322022607110738243658487", "0.2", 2,
                  1.812387604873646440142325406191325733302}));

TEST(Rates, ARateOf0Or1IsAnErrorNamingTheRate) {
  const MafcRun run =
      RunMafc({"rates", "--task", "yes-no", "--hits", "1,0.8", "--false-alarms", "0.2,0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("hit rate"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("false-alarm rate"), std::string::npos) << run.err;
  // Both rows are kept (after the header), their results empty.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
}

// A cell that is no rate comes back escaped, in every format, with the
// sentence: raw escape sequences would reach the terminal.
TEST(Rates, EchoesHostileCellsEscaped) {
  const std::string table = "task,hits,false_alarms\nyes-no,\x1b[31m,0.2\n\x01x,0.8,0.2\n";
  for (const char* format : {"text", "csv"}) {
    const MafcRun run = RunMafc({"rates", "--input", "-", "--format", format}, table);
    EXPECT_EQ(run.status, 1) << format;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << format << run.out;
    EXPECT_EQ(run.out.find('\x01'), std::string::npos) << format << run.out;
    EXPECT_NE(run.out.find("\\x1b[31m"), std::string::npos) << format << run.out;
    EXPECT_NE(run.err.find("The hit rate '\\x1b[31m' is not a number."), std::string::npos)
        << run.err;
  }
}

// An empty item in a list is refused, as --dprime and --pc refuse one:
// dropped, the rates after it paired with the wrong false-alarm rates.
TEST(Rates, AnEmptyListItemIsRefused) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"rates", "--task", "yes-no", "--hits", "0.8,,0.9", "--false-alarms", "0.1,0.2"},
        std::vector<std::string>{"rates", "--task", "yes-no", "--hits", "0.8", "--false-alarms", "0.1,"},
        std::vector<std::string>{"rates", "--task", "yes-no", "--hits", ",0.8", "--false-alarms", "0.1"}}) {
    const MafcRun run = RunMafc(args);
    SCOPED_TRACE(CommandText(args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("value is empty."), std::string::npos) << run.err;
  }
  const MafcRun twice = RunMafc({"rates", "--task", "yes-no", "--hits", "0.8,0.9", "--hits", "0.7",
                                 "--false-alarms", "0.1", "--format", "csv"});
  EXPECT_EQ(twice.status, 0);
  EXPECT_EQ(std::count(twice.out.begin(), twice.out.end(), '\n'), 4);
}

TEST(Rates, ReadsATableWithATaskColumn) {
  const MafcRun run = RunMafc({"rates", "--input", "-", "--format", "tsv", "--digits", "17"},
                              "task\thits\tfalse_alarms\nyes-no\t0.8\t0.2\n2afc\t0.8\t0.2\n");
  std::string expected = "task\thits\tfalse_alarms\tdprime\tcriterion\terror\n";
  for (const char* model : {"yes-no", "2afc"}) {
    const auto r = mafc::tasks::FindRatesModel(model).fromRates(0.8, 0.2);
    expected += std::string(model) + "\t0.8\t0.2\t" + FormatDouble(r.dprime, 17) + "\t" +
                FormatDouble(r.criterion, 17) + "\t\n";
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.status, 0) << run.err;
}

// m-AFC with K = 2 is the unbiased 2afc observer: its Pc and 1 − Pc as hit
// and false-alarm rates give back d' with no interval bias.
TEST(Rates, MafcWithTwoAlternativesIsUnbiased2afc) {
  for (const std::string d : {"0.5", "1", "3"}) {
    const std::string pc = RunMafc({"pc", "-k", "2", "--digits", "17", d}).out;
    const std::string error =
        RunMafc({"pc", "-k", "2", "--digits", "17", "--error-rate", d}).out;
    const MafcRun run = RunMafc({"rates", "--task", "2afc", "--hits", pc.substr(0, pc.size() - 1),
                                 "--false-alarms", error.substr(0, error.size() - 1),
                                 "--digits", "17", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t header = run.out.find('\n') + 1;
    std::vector<std::string> cells;
    std::string cell;
    for (const char c : run.out.substr(header)) {
      if (c == ',' || c == '\n') {
        cells.push_back(cell);
        cell.clear();
      } else {
        cell += c;
      }
    }
    ASSERT_GE(cells.size(), 5u);
    EXPECT_NEAR(std::strtod(cells[3].c_str(), nullptr), std::strtod(d.c_str(), nullptr), 1e-14);
    EXPECT_NEAR(std::strtod(cells[4].c_str(), nullptr), 0, 1e-14);
  }
}

}  // namespace
