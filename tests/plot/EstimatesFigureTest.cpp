// The estimates figure as a reader meets it, read back from the SVG: on a
// crowded data set (two all-correct rows of different K, three estimates at
// about the same Pc, one with none correct) no label overlaps another label,
// a marker, an arrow or a bar, and no two markers of different K overlap;
// every K has its own marker shape; the legend says what the dashed lines and
// the bars are; estimates at the edges stay visible.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <set>

#include "RunPlot.h"
#include "SvgFigure.h"

namespace {

const std::vector<std::string> kPalette = {"#0072b2", "#d55e00", "#009e73", "#cc79a7"};

const std::string kCrowded =
    "k,correct,trials,label\n"
    "2,50,50,all correct 2AFC\n"
    "4,40,40,all correct 4AFC\n"
    "2,40,50,subject 12 cond A\n"  // Pc 0.80
    "3,36,45,subject 7 cond B\n"   // Pc 0.80
    "4,32,40,subject 3 cond C\n"   // Pc 0.80
    "2,0,40,none correct\n";
const std::vector<std::string> kLabels = {"all correct 2AFC", "all correct 4AFC", "subject 12 cond A",
                                          "subject 7 cond B", "subject 3 cond C", "none correct"};

// The estimates' bars and end ticks: solid two-point lines in a curve colour.
std::vector<QRectF> BarBoxes(const SvgFigure& svg) {
  std::vector<QRectF> boxes;
  for (const SvgLine& l : svg.lines) {
    if (l.points.size() != 2 || !l.dashes.empty() ||
        std::find(kPalette.begin(), kPalette.end(), l.stroke) == kPalette.end()) {
      continue;
    }
    boxes.push_back(QRectF(l.points[0], l.points[1]).normalized().adjusted(-0.5, -0.5, 0.5, 0.5));
  }
  return boxes;
}

// The crowded data set drawn with `extra` options, read back.
SvgFigure PlotCrowded(const std::vector<std::string>& extra) {
  PlotFolder dir;
  dir.Write("crowded.csv", kCrowded);
  std::vector<std::string> args{"plot", "--data", "crowded.csv", "-o", "crowded.svg"};
  args.insert(args.end(), extra.begin(), extra.end());
  const PlotRun run = dir.Mafc(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return SvgFigure::Parse(dir.Read("crowded.svg"));
}

bool Overlap(const QRectF& a, const QRectF& b) {
  // Touching edges are not an overlap; antialiasing blurs half a pixel.
  return a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

struct CrowdedCase {
  const char* name;
  std::vector<std::string> args;
};

// Shown by GoogleTest (and so in CTest's test names) instead of the bytes.
void PrintTo(const CrowdedCase& c, std::ostream* os) { *os << c.name; }

class CrowdedFigureTest : public testing::TestWithParam<CrowdedCase> {};

TEST_P(CrowdedFigureTest, NoLabelOrMarkerOverlapsAnother) {
  const SvgFigure svg = PlotCrowded(GetParam().args);

  // The labels as boxes, and every other text (legend, ticks, axis titles),
  // which a label must not cover either.
  std::vector<std::pair<QRectF, std::string>> texts;
  std::vector<std::pair<QRectF, std::string>> others;
  for (const SvgText& t : svg.texts) {
    const bool label = std::find(kLabels.begin(), kLabels.end(), t.text) != kLabels.end();
    (label ? texts : others).push_back({SvgFigure::TextBox(t), t.text});
  }
  for (const std::string& label : kLabels) {
    EXPECT_NE(svg.FindText(label), nullptr) << "label '" << label << "' is not drawn in full";
  }
  const auto shapes = svg.SmallShapes(30);  // markers and arrows
  const auto bars = BarBoxes(svg);
  ASSERT_GE(shapes.size(), 6u);

  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(Overlap(texts[i].first, texts[j].first))
          << "'" << texts[i].second << "' and '" << texts[j].second << "'";
    }
    for (const auto& [box, text] : others) {
      EXPECT_FALSE(Overlap(texts[i].first, box)) << "'" << texts[i].second << "' and '" << text << "'";
    }
    for (const auto& [box, fill] : shapes) {
      EXPECT_FALSE(Overlap(texts[i].first, box)) << "'" << texts[i].second << "' and a " << fill << " marker";
    }
    for (const QRectF& bar : bars) {
      EXPECT_FALSE(Overlap(texts[i].first, bar)) << "'" << texts[i].second << "' and a bar";
    }
  }
  // A marker may touch its own arrow; markers of different K stay apart.
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      if (shapes[i].second == shapes[j].second) continue;
      EXPECT_FALSE(Overlap(shapes[i].first, shapes[j].first))
          << shapes[i].second << " and " << shapes[j].second << " markers";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CrowdedFigureTest,
    testing::Values(CrowdedCase{"Default", {}},
                    CrowdedCase{"WideDPrime", {"--dprime", "-3:6"}},
                    CrowdedCase{"Inverted", {"--invert"}},
                    CrowdedCase{"Small", {"--size", "400x300", "--font-size", "8"}}));

// With no room for words, labels become numbers beside their markers and
// are listed in a key at the right of the plot, clear of everything else.
TEST(CrowdedFigureTest, LabelsWithoutRoomGoToAKey) {
  PlotFolder dir;
  dir.Write("crowded.csv", kCrowded);
  const PlotRun run = dir.Mafc({"plot", "--data", "crowded.csv", "--size", "360x300", "--font-size", "14",
                                "-o", "c.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SvgFigure svg = SvgFigure::Parse(dir.Read("c.svg"));
  int keyed = 0;
  for (const std::string& label : kLabels) {
    if (svg.FindText(label) != nullptr) continue;
    // "N  label" in the key (cut short with "…" where the figure is too
    // narrow), and the number N alone beside the marker.
    const auto entry = std::find_if(svg.texts.begin(), svg.texts.end(), [&](const SvgText& t) {
      const auto gap = t.text.find("  ");
      if (gap == std::string::npos || gap == 0) return false;
      std::string shown = t.text.substr(gap + 2);
      if (shown.ends_with("\u2026")) shown.resize(shown.size() - std::string("\u2026").size());
      return !shown.empty() && label.starts_with(shown);
    });
    ASSERT_NE(entry, svg.texts.end()) << "label '" << label << "' is neither drawn nor in the key";
    const std::string number = entry->text.substr(0, entry->text.find(' '));
    EXPECT_NE(svg.FindText(number), nullptr) << number;
    ++keyed;
    for (const auto& [box, fill] : svg.SmallShapes(30)) {
      EXPECT_FALSE(Overlap(SvgFigure::TextBox(*entry), box)) << entry->text;
    }
  }
  EXPECT_GT(keyed, 0);
}

// The legend names the curves with their markers, the chance lines, and the
// interval with the level and method actually used.
struct LegendCase {
  std::vector<std::string> args;
  std::string interval;
};

void PrintTo(const LegendCase& c, std::ostream* os) {
  if (c.args.empty()) *os << "Defaults";
  for (const std::string& a : c.args) *os << (a.starts_with("--") ? a.substr(2) : a);
}

class LegendTest : public testing::TestWithParam<LegendCase> {};

TEST_P(LegendTest, SaysWhatTheDashedLinesAndTheBarsAre) {
  const SvgFigure svg = PlotCrowded(GetParam().args);
  for (const char* entry : {"K = 2", "K = 3", "K = 4", "chance, 1/K"}) {
    EXPECT_NE(svg.FindText(entry), nullptr) << entry;
  }
  EXPECT_NE(svg.FindText(GetParam().interval), nullptr) << GetParam().interval;
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, LegendTest,
    testing::Values(LegendCase{{}, "95 % exact (Clopper\u2013Pearson) interval"},
                    LegendCase{{"--ci", "lr", "--level", "0.999"}, "99.9 % likelihood-ratio interval"},
                    LegendCase{{"--level", "0.8"}, "80 % exact (Clopper\u2013Pearson) interval"}));

// Each K's estimates have a marker of their own shape, so that the K of a
// point is known in grey print: the markers of K = 2, 3 and 4, moved to one
// centre, differ in outline.
TEST(MarkerShapeTest, EachKHasItsOwnShape) {
  PlotFolder dir;
  dir.Write("c.csv", "k,correct,trials\n2,30,40\n3,30,40\n4,30,40\n5,30,40\n6,30,40\n8,30,40\n");
  const PlotRun run = dir.Mafc({"plot", "--data", "c.csv", "-o", "c.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SvgFigure svg = SvgFigure::Parse(dir.Read("c.svg"));
  std::set<std::string> outlines;
  std::set<std::string> fills;
  for (const SvgLine& l : svg.lines) {
    if (l.fill == "none" || l.fill == "#ffffff" || l.points.size() < 3) continue;
    QRectF box;
    for (const QPointF& p : l.points) box = box.united(QRectF(p, QSizeF(0.001, 0.001)));
    if (box.width() > 20 || box.height() > 20) continue;
    std::string outline;
    for (const QPointF& p : l.points) {
      outline += std::to_string(std::lround((p.x() - box.center().x()) * 2)) + "," +
                 std::to_string(std::lround((p.y() - box.center().y()) * 2)) + " ";
    }
    outlines.insert(l.fill + " " + outline);
    fills.insert(l.fill);
  }
  // One outline per colour (legend sample and point alike), six colours.
  EXPECT_EQ(fills.size(), 6u);
  std::set<std::string> shapes;
  for (const std::string& o : outlines) shapes.insert(o.substr(o.find(' ') + 1));
  EXPECT_EQ(shapes.size(), 6u);
}

// --dprime -3:6: ticks label both limits; a zero score's bar is visible off
// the frame line; --no-grid leaves out the grid.
TEST(EdgeEstimateTest, AZeroScoreStaysVisibleOnAWideAxis) {
  PlotFolder dir;
  dir.Write("c.csv", "k,correct,trials,label\n2,0,40,none\n");
  const PlotRun run = dir.Mafc({"plot", "--data", "c.csv", "--dprime", "-3:6", "--no-grid", "-o", "c.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SvgFigure svg = SvgFigure::Parse(dir.Read("c.svg"));
  const SvgText* left = svg.FindText("\u22123");
  const SvgText* right = svg.FindText("6");
  const SvgText* zero = svg.FindText("0.0");
  ASSERT_TRUE(left && right && zero);
  EXPECT_TRUE(svg.VerticalsAt("#e3e3e3").empty());
  EXPECT_TRUE(svg.HorizontalsAt("#e3e3e3").empty());
  // The bar: solid, horizontal, in the K = 2 colour, from the left edge to
  // d' of the upper bound (about −1.9), clearly above the axis line (whose
  // height is that of the "0.0" tick label's middle).
  const auto bars = BarBoxes(svg);
  const auto bar = std::find_if(bars.begin(), bars.end(), [](const QRectF& b) { return b.width() > 30; });
  ASSERT_NE(bar, bars.end());
  const double axisY = SvgFigure::TextBox(*zero).center().y();
  EXPECT_LT(bar->center().y(), axisY - 5);
  EXPECT_NE(svg.FindText("none"), nullptr);
}

}  // namespace

namespace {

// A title of 200 characters (the longest taken) wraps: every line's box lies
// within the figure, and the lines read back as the title.
TEST(FigureRoomTest, ALongTitleWrapsWithinTheFigure) {
  std::string title;
  while (title.size() < 200) title += "Sweetness of apple juice across panels ";
  title.resize(200);
  while (title.back() == ' ') title.pop_back();
  PlotFolder dir;
  const PlotRun run = dir.Mafc({"plot", "-k", "2,3", "--title", title, "-o", "t.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SvgFigure svg = SvgFigure::Parse(dir.Read("t.svg"));
  EXPECT_EQ(svg.title, title);
  std::string joined;
  int lines = 0;
  for (const SvgText& t : svg.texts) {
    if (title.find(t.text) == std::string::npos || t.text.size() < 20) continue;
    ++lines;
    joined += (joined.empty() ? "" : " ") + t.text;
    const QRectF box = SvgFigure::TextBox(t);
    EXPECT_GE(box.left(), 0) << t.text;
    EXPECT_LE(box.right(), svg.width) << t.text;
  }
  EXPECT_GE(lines, 2);
  EXPECT_EQ(joined, title);
}

// 1,000 estimates over 32 K, many of them all correct (beyond the axis, in
// lanes above it): the legend's rows and the lanes leave the plot at least
// half the figure's height (it had a quarter).
TEST(FigureRoomTest, ManyEstimatesAndCurvesLeaveThePlotItsRoom) {
  std::string data = "k,correct,trials\n";
  const int ks[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
  for (int i = 0; i < 1000; ++i) {
    const int k = ks[i % 32];
    const int trials = 20 + (i * 37) % 180;
    const int correct = i % 5 == 0 ? trials : trials / k + (i * 13) % (trials - trials / k + 1);
    data += std::to_string(k) + "," + std::to_string(correct) + "," + std::to_string(trials) + "\n";
  }
  PlotFolder dir;
  dir.Write("many.csv", data);
  const PlotRun run = dir.Mafc({"plot", "--data", "many.csv", "-o", "many.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SvgFigure svg = SvgFigure::Parse(dir.Read("many.svg"));
  const SvgText* top = svg.FindText("1.0");
  const SvgText* bottom = svg.FindText("0.0");
  ASSERT_TRUE(top != nullptr && bottom != nullptr);
  EXPECT_GE(bottom->at.y() - top->at.y(), svg.height / 2);
}

// Labels that do not fit beside their points become numbers with a key:
// however many (40 at about the same Pc, at 800x600), every label is in the
// figure whole, beside its point or as "N  label" in the key, whose entries
// neither overlap one another nor leave the figure.
TEST(FigureKeyTest, EveryLabelIsShownWholeHoweverManyAreKeyed) {
  for (const int count : {22, 40}) {
    std::string data = "k,correct,trials,label\n";
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) {
      labels.push_back("observer " + std::to_string(i + 1) + " session " + std::to_string(i % 3 + 1));
      data += std::string(i % 2 ? "2" : "4") + "," + std::to_string(30 + i % 3) + ",40," + labels.back() + "\n";
    }
    PlotFolder dir;
    dir.Write("many.csv", data);
    const PlotRun run = dir.Mafc({"plot", "--data", "many.csv", "-o", "many.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    const SvgFigure svg = SvgFigure::Parse(dir.Read("many.svg"));
    std::vector<QRectF> keyBoxes;
    std::set<std::string> keyed;
    for (const SvgText& t : svg.texts) {
      EXPECT_EQ(t.text.find("more"), std::string::npos) << t.text;
      EXPECT_EQ(t.text.find("\u2026"), std::string::npos) << t.text;
      const auto gap = t.text.find("  ");
      if (gap == std::string::npos || gap == 0) continue;
      keyed.insert(t.text.substr(gap + 2));
      keyBoxes.push_back(SvgFigure::TextBox(t));
    }
    EXPECT_FALSE(keyed.empty());
    for (const std::string& label : labels) {
      EXPECT_TRUE(keyed.count(label) || svg.FindText(label)) << label << " of " << count;
    }
    for (std::size_t i = 0; i < keyBoxes.size(); ++i) {
      EXPECT_TRUE(QRectF(0, 0, svg.width, svg.height).contains(keyBoxes[i])) << i;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(keyBoxes[i], keyBoxes[j])) << i << ", " << j;
    }
  }
}

}  // namespace
