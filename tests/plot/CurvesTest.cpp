// The numbers behind a figure: ticks and their labels, curve samples, and
// where estimates land, including infinite ones and ones beyond the axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/Curves.h"
#include "precise/Precise.h"

namespace mafc::plot {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TickCase {
  Range range;
  double step;
  int decimals;
  std::vector<double> values;
};

class NiceTicksTest : public testing::TestWithParam<TickCase> {};

TEST_P(NiceTicksTest, StepsOfOneTwoOrFiveWithinTheRange) {
  const TickCase& c = GetParam();
  const Ticks ticks = NiceTicks(c.range, 6);
  EXPECT_DOUBLE_EQ(ticks.step, c.step);
  EXPECT_EQ(ticks.decimals, c.decimals);
  ASSERT_EQ(ticks.values.size(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_NEAR(ticks.values[i], c.values[i], 1e-12) << "tick " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, NiceTicksTest,
    testing::Values(TickCase{{-1, 5}, 1, 0, {-1, 0, 1, 2, 3, 4, 5}},
                    TickCase{{0, 1}, 0.2, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
                    TickCase{{-0.7, 4.3}, 1, 0, {0, 1, 2, 3, 4}},
                    TickCase{{0, 100}, 20, 0, {0, 20, 40, 60, 80, 100}},
                    TickCase{{0.5, 0.52}, 0.005, 3, {0.5, 0.505, 0.51, 0.515, 0.52}},
                    TickCase{{-3, 0.6}, 1, 0, {-3, -2, -1, 0}}));

TEST(TickLabelTest, TrueMinusFixedDecimalsAndNoNegativeZero) {
  EXPECT_EQ(TickLabel(-1, 0), "\u22121");
  EXPECT_EQ(TickLabel(-2.5, 1), "\u22122.5");
  EXPECT_EQ(TickLabel(0.30000000000000004, 1), "0.3");
  EXPECT_EQ(TickLabel(-1e-17, 1), "0.0");  // a multiple of 0.1 that missed 0
  EXPECT_EQ(TickLabel(1, 2), "1.00");
}

TEST(SampleCurveTest, EndsExactlyAtTheRangeAndFollowsTheEngine) {
  const auto points = SampleCurve(2, {-1, 5}, {0, 1}, 7);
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
  const auto points = SampleCurve(4, {-1, 5}, {0.6, 0.9}, 50);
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
  EXPECT_TRUE(SampleCurve(2, {0, 5}, {0, 0.4}, 20).empty());
}

struct PlaceCase {
  const char* name;
  bool invert;
  Range pc;
  Estimate estimate;
  PlacedEstimate expected;
};

class PlaceEstimateTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceEstimateTest, PointAndBarOnTheAxesOrArrowsAtTheEdge) {
  const PlaceCase& c = GetParam();
  FigureSpec spec;
  spec.ks = {c.estimate.k};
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
                   false}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mafc::plot
