// The numbers behind a figure: ticks and their labels, curve samples, and
// where estimates land, including infinite ones and ones beyond the axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "plot/Curves.h"
#include "precise/Precise.h"

namespace mafc::plot {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TickCase {
  Range range;
  double step;
  int decimals;
  std::vector<std::string> labels;
};

// Shown by GoogleTest (and so in CTest's test names) instead of the bytes.
void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.range.lo << "to" << c.range.hi;
}

class NiceTicksTest : public testing::TestWithParam<TickCase> {};

TEST_P(NiceTicksTest, StepsOfOneTwoOrFiveAndBothLimitsLabelled) {
  const TickCase& c = GetParam();
  const Ticks ticks = NiceTicks(c.range, 6);
  EXPECT_DOUBLE_EQ(ticks.step, c.step);
  EXPECT_EQ(ticks.decimals, c.decimals);
  EXPECT_EQ(ticks.labels, c.labels);
  ASSERT_EQ(ticks.values.size(), ticks.labels.size());
  EXPECT_EQ(ticks.values.front(), c.range.lo);
  EXPECT_EQ(ticks.values.back(), c.range.hi);
  for (std::size_t i = 1; i < ticks.values.size(); ++i) {
    // In order, and never closer than half a step, so that labels stay apart.
    EXPECT_GE(ticks.values[i] - ticks.values[i - 1], 0.5 * ticks.step * (1 - 1e-9)) << "tick " << i;
  }
}

const std::string kMinus = "\u2212";

INSTANTIATE_TEST_SUITE_P(
    Ranges, NiceTicksTest,
    testing::Values(TickCase{{-1, 5}, 1, 0, {kMinus + "1", "0", "1", "2", "3", "4", "5"}},
                    TickCase{{0, 1}, 0.2, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
                    // A step that starts and ends on the limits beats a
                    // count nearer the target.
                    TickCase{{-3, 6}, 1, 0,
                             {kMinus + "3", kMinus + "2", kMinus + "1", "0", "1", "2", "3", "4", "5", "6"}},
                    TickCase{{0.2, 1}, 0.2, 1, {"0.2", "0.4", "0.6", "0.8", "1.0"}},
                    TickCase{{0, 100}, 20, 0, {"0", "20", "40", "60", "80", "100"}},
                    TickCase{{0.5, 0.52}, 0.005, 3, {"0.500", "0.505", "0.510", "0.515", "0.520"}},
                    // Limits no nice step reaches are labelled themselves;
                    // the tick 4, too near 4.3, makes way.
                    TickCase{{-0.7, 4.3}, 1, 0, {kMinus + "0.7", "0", "1", "2", "3", "4.3"}},
                    TickCase{{-3, 0.6}, 0.5, 1,
                             {kMinus + "3.0", kMinus + "2.5", kMinus + "2.0", kMinus + "1.5", kMinus + "1.0",
                              kMinus + "0.5", "0.0", "0.6"}},
                    TickCase{{-50, 50}, 10, 0,
                             {kMinus + "50", kMinus + "40", kMinus + "30", kMinus + "20", kMinus + "10", "0",
                              "10", "20", "30", "40", "50"}}));

// Ranges no figure accepts still give a bounded answer without undefined
// behaviour (the sanitizer build runs these): nothing for what is not a
// range, a handful of ticks for the rest.
TEST(NiceTicksTest, HostileRangesGiveFewTicksOrNone) {
  constexpr double kMax = std::numeric_limits<double>::max();
  for (const Range r : {Range{-kMax, kMax}, Range{-1e308, 1e308}, Range{0, kInf}, Range{-kInf, 0}, Range{1, 1},
                        Range{2, 1}, Range{NAN, 1}}) {
    EXPECT_TRUE(NiceTicks(r, 6).values.empty()) << r.lo << ":" << r.hi;
  }
  for (const Range r : {Range{-1e300, 1e300}, Range{0, 1e-300}, Range{1e15, 1e15 + 1e-3},
                        Range{5e-324, 1e-323}}) {
    const Ticks ticks = NiceTicks(r, 6);
    EXPECT_LE(ticks.values.size(), 14u) << r.lo << ":" << r.hi;
    EXPECT_EQ(ticks.values.size(), ticks.labels.size());
  }
}

TEST(TickLabelTest, TrueMinusFixedDecimalsAndNoNegativeZero) {
  EXPECT_EQ(TickLabel(-1, 0), "\u22121");
  EXPECT_EQ(TickLabel(-2.5, 1), "\u22122.5");
  EXPECT_EQ(TickLabel(0.30000000000000004, 1), "0.3");
  EXPECT_EQ(TickLabel(-1e-17, 1), "0.0");  // a multiple of 0.1 that missed 0
  EXPECT_EQ(TickLabel(1, 2), "1.00");
}

// A German locale, as QApplication would set it, must not make "0,5".
TEST(TickLabelTest, APointWhateverTheCLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const std::string label = TickLabel(0.5, 1);
  std::setlocale(LC_ALL, before.c_str());
  if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale here; the figure test covers it";
  EXPECT_EQ(label, "0.5");
}

TEST(SampleCurveTest, EndsExactlyAtTheRangeAndFollowsTheEngine) {
  const auto points = SampleCurve({"mafc", 2}, {-1, 5}, {0, 1}, 7);
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points.front().dprime, -1.0);
  EXPECT_EQ(points.back().dprime, 5.0);
  for (const CurvePoint& p : points) {
    EXPECT_EQ(p.pc, precise::Pc(2, p.dprime)) << "d' = " << p.dprime;
  }
  EXPECT_EQ(points[1].dprime, 0.0);
  EXPECT_NEAR(points[1].pc, 0.5, 1e-15);
}

TEST(SampleCurveTest, KeepsToThePartInsideThePcRange) {
  const auto points = SampleCurve({"mafc", 4}, {-1, 5}, {0.6, 0.9}, 50);
  ASSERT_EQ(points.size(), 50u);
  EXPECT_NEAR(points.front().pc, 0.6, 1e-12);
  EXPECT_NEAR(points.back().pc, 0.9, 1e-12);
  EXPECT_NEAR(points.front().dprime, precise::DPrime(4, 0.6), 1e-12);
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_LT(points[i - 1].dprime, points[i].dprime);
    EXPECT_LE(points[i - 1].pc, points[i].pc);
  }
}

TEST(SampleCurveTest, EmptyWhenTheCurveMissesTheWindow) {
  // Pc(2, d') >= 0.5 for d' >= 0: nothing below 0.4 there.
  EXPECT_TRUE(SampleCurve({"mafc", 2}, {0, 5}, {0, 0.4}, 20).empty());
}

TEST(SampleCurveTest, AnEvenTaskFromZeroAndNothingBelowItsGuessingRate) {
  const tasks::Task& triangle = tasks::FindTask("triangle");
  const auto points = SampleCurve({"triangle", 0}, {-1, 5}, {0, 1}, 11);
  ASSERT_EQ(points.size(), 11u);
  EXPECT_EQ(points.front().dprime, 0.0);
  EXPECT_EQ(points.front().pc, 1.0 / 3);
  for (const CurvePoint& p : points) EXPECT_EQ(p.pc, triangle.Pc(p.dprime)) << "d' = " << p.dprime;
  const auto inside = SampleCurve({"match-to-sample", 3}, {-1, 5}, {0.5, 0.9}, 5);
  ASSERT_EQ(inside.size(), 5u);
  EXPECT_NEAR(inside.front().dprime, tasks::FindTask("match-to-sample").DPrime(0.5, 3), 1e-12);
  EXPECT_TRUE(SampleCurve({"tetrad", 0}, {-5, 5}, {0, 1.0 / 3}, 5).empty());
}

// A wide figure's curve is interpolated between exact nodes: it still ends
// exactly at the range, passes through the engine at every node, and stays
// within a hundredth of a pixel of a 4000-pixel-high figure everywhere, on
// the steepest curve the window allows (K = 2^31 - 1), a symmetric task from
// d' = 0 and a curve cut by the Pc range.
TEST(SampleCurveTest, AWideCurveIsInterpolatedWithinAFractionOfAPixel) {
  struct Case {
    CurveSpec curve;
    Range dprime, pc;
  };
  const Case cases[] = {
      {{"mafc", 2147483647}, {-1, 12}, {0, 1}},
      {{"mafc", 2}, {-1, 5}, {0, 1}},
      {{"triangle", 0}, {-1, 6}, {0, 1}},
      {{"hexad", 0}, {0, 8}, {0, 1}},
      {{"mafc", 4}, {-1, 5}, {0.6, 0.9}},
  };
  const int count = 801;
  for (const Case& c : cases) {
    const tasks::Task& task = tasks::FindTask(c.curve.task);
    const tasks::KOption k = CurveK(c.curve);
    const auto points = SampleCurve(c.curve, c.dprime, c.pc, count);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(count)) << c.curve.task;
    EXPECT_EQ(points.back().dprime, SampleCurve(c.curve, c.dprime, c.pc, 2).back().dprime);
    double worst = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double exact = std::clamp(task.Pc(points[i].dprime, k), c.pc.lo, c.pc.hi);
      if (i % kCurveNodeStep == 0 || i + 1 == points.size()) {
        EXPECT_EQ(points[i].pc, exact) << c.curve.task << " node " << i;
      }
      worst = std::max(worst, std::fabs(points[i].pc - exact));
    }
    EXPECT_LT(worst, 0.01 / 4000) << c.curve.task << ", K = " << c.curve.k;
  }
}

struct PlaceCase {
  const char* name;
  bool invert;
  Range pc;
  Estimate estimate;
  PlacedEstimate expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceEstimateTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceEstimateTest, PointAndBarOnTheAxesOrArrowsAtTheEdge) {
  const PlaceCase& c = GetParam();
  FigureSpec spec;
  spec.curves = {{"mafc", c.estimate.k}};
  spec.dprime = {-1, 5};
  spec.pc = c.pc;
  spec.invert = c.invert;
  const PlacedEstimate got = PlaceEstimate(c.estimate, spec);
  const PlacedEstimate& want = c.expected;
  EXPECT_NEAR(got.x, want.x, 1e-12);
  EXPECT_NEAR(got.y, want.y, 1e-12);
  EXPECT_EQ(got.outX, want.outX);
  EXPECT_EQ(got.outY, want.outY);
  ASSERT_EQ(got.hasBar, want.hasBar);
  if (want.hasBar) {
    EXPECT_NEAR(got.barLo, want.barLo, 1e-12);
    EXPECT_NEAR(got.barHi, want.barHi, 1e-12);
    EXPECT_EQ(got.barLoCut, want.barLoCut);
    EXPECT_EQ(got.barHiCut, want.barHiCut);
  }
}

// Estimate: k, label, pc, dprime, ciLower, ciUpper.
// PlacedEstimate: x, y, outX, outY, hasBar, barLo, barHi, barLoCut, barHiCut.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceEstimateTest,
    testing::Values(
        PlaceCase{"Inside", false, {0, 1}, {2, "", 0.8, 1.19, 0.6, 1.8},
                  {1.19, 0.8, 0, 0, true, 0.6, 1.8, false, false}},
        PlaceCase{"AllCorrect", false, {0, 1}, {2, "", 1, kInf, 2.1, kInf},
                  {5, 1, 1, 0, true, 2.1, 5, false, true}},
        PlaceCase{"NoneCorrect", false, {0, 1}, {8, "", 0, -kInf, -kInf, -0.2},
                  {-1, 0, -1, 0, true, -1, -0.2, true, false}},
        PlaceCase{"BeyondTheRight", false, {0, 1}, {2, "", 0.9999, 7, 6, 8},
                  {5, 0.9999, 1, 0, false}},
        PlaceCase{"BelowThePcAxis", false, {0.5, 1}, {2, "", 0.3, -0.74, -1.5, 0.2},
                  {-0.74, 0.5, 0, -1, true, -1, 0.2, true, false}},
        PlaceCase{"InvertedAllCorrect", true, {0, 1}, {2, "", 1, kInf, 2.1, kInf},
                  {1, 5, 0, 1, true, precise::Pc(2, 2.1), 1, false, false}},
        PlaceCase{"InvertedInside", true, {0, 1}, {2, "", 0.8, 1.19, 0.6, 1.8},
                  {0.8, 1.19, 0, 0, true, precise::Pc(2, 0.6), precise::Pc(2, 1.8), false,
                   false}}));

}  // namespace
}  // namespace mafc::plot
