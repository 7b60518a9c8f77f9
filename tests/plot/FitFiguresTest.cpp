// The figures of fits: `mafc fit --plot` (Pc against the stimulus) and
// `mafc replicated --plot` (a panel of assessors), read back from their SVG
// and checked against the numbers the same commands print as tables: each
// curve passes through the fitted Pc of every row, each point stands at its
// stimulus and C/N, each bar ends at the exact interval's bounds, the
// threshold's marker at the threshold; the figures' numbers themselves
// (plot/FitFigures.h) and the ticks of log and category axes; and what is
// refused before any work.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "RunPlot.h"
#include "SvgFigure.h"
#include "plot/Curves.h"
#include "plot/FitFigures.h"
#include "plot/Request.h"
#include "stats/Psychometric.h"
#include "tasks/Task.h"

namespace {

using mafc::plot::Range;

const std::string kGrid = "#e3e3e3";
const std::string kBlue = "#0072b2";    // the first series
const std::string kOrange = "#d55e00";  // the second

// 2-AFC and 4-AFC of one observer, with a lapse at the top (the README's).
const std::string kObserver =
    "stimulus,correct,trials,k\n"
    "0.5,42,60,2\n0.8,38,60,2\n1.2,48,60,2\n1.8,53,60,2\n2.7,59,60,2\n4,58,60,2\n"
    "0.5,16,60,4\n0.8,23,60,4\n1.2,31,60,4\n1.8,50,60,4\n2.7,60,60,4\n4,59,60,4\n";

// The cells of a CSV table as written by mafc, by row and column name.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& text) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> header;
  const auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::stringstream s(l);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    if (!l.empty() && l.back() == ',') cells.emplace_back();
    return cells;
  };
  while (std::getline(in, line)) {
    if (header.empty()) {
      header = split(line);
      continue;
    }
    const auto cells = split(line);
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

double Cell(const std::map<std::string, std::string>& row, const std::string& name) {
  return std::stod(row.at(name));
}

// A line's y at figure x, interpolated between its points (sorted by x).
double YAt(const SvgLine& line, double x) {
  const auto& p = line.points;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p[i - 1].x() <= x && x <= p[i].x()) {
      const double t = p[i].x() == p[i - 1].x() ? 0 : (x - p[i - 1].x()) / (p[i].x() - p[i - 1].x());
      return p[i - 1].y() + t * (p[i].y() - p[i - 1].y());
    }
  }
  ADD_FAILURE() << "the line does not reach x = " << x;
  return NAN;
}

// Markers of `colour` inside the plot (the legend's stand above `top`).
std::vector<QPointF> MarkersOf(const SvgFigure& svg, const std::string& colour, double top) {
  std::vector<QPointF> centres;
  for (const auto& [box, fill] : svg.SmallShapes(30)) {
    if (fill == colour && box.center().y() > top) centres.push_back(box.center());
  }
  std::sort(centres.begin(), centres.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
  return centres;
}

// The vertical two-point lines of `colour` (the bars), as (x, top, bottom).
struct Bar {
  double x, top, bottom;
};
std::vector<Bar> BarsOf(const SvgFigure& svg, const std::string& colour) {
  std::vector<Bar> bars;
  for (const SvgLine& l : svg.lines) {
    if (l.stroke != colour || l.points.size() != 2 || !l.dashes.empty()) continue;
    const QPointF a = l.points[0], b = l.points[1];
    if (std::fabs(a.x() - b.x()) < 0.01 && std::fabs(a.y() - b.y()) > 3) {
      bars.push_back({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y())});
    }
  }
  return bars;
}

struct FitRun {
  SvgFigure svg;
  std::vector<std::map<std::string, std::string>> fitted;
  std::vector<std::map<std::string, std::string>> thresholds;
};

FitRun RunFit(const std::string& data, const std::vector<std::string>& options) {
  PlotFolder dir;
  dir.Write("data.csv", data);
  std::vector<std::string> args{"fit", "-i", "data.csv", "--bootstrap", "0", "--format", "csv"};
  args.insert(args.end(), options.begin(), options.end());
  FitRun r;
  std::vector<std::string> plot = args;
  plot.insert(plot.end(), {"--table", "fitted", "--plot", "fit.svg"});
  const PlotRun run = dir.Mafc(plot);
  EXPECT_EQ(run.status, 0) << run.err;
  r.fitted = ReadCsv(run.out);
  r.svg = SvgFigure::Parse(dir.Read("fit.svg"));
  std::vector<std::string> table = args;
  table.insert(table.end(), {"--table", "thresholds"});
  r.thresholds = ReadCsv(dir.Mafc(table).out);
  return r;
}

// The axes from the grid.  The axes of these figures run a little beyond
// their first and last tick, where a grid line marks each end: the second and
// the last but one line stand at the first and last tick; y grows downwards.
AxisMap XAxis(const SvgFigure& svg, double first, double last) {
  const auto xs = svg.VerticalsAt(kGrid);
  EXPECT_GE(xs.size(), 4u);
  return xs.size() < 4 ? AxisMap{0, 0, 1, 1} : AxisMap{first, xs[1], last, xs[xs.size() - 2]};
}
AxisMap YAxis(const SvgFigure& svg) {
  const auto ys = svg.HorizontalsAt(kGrid);
  EXPECT_EQ(ys.size(), 8u);  // the ends, and 0, 0.2, …, 1
  return ys.size() < 4 ? AxisMap{0, 0, 1, 1} : AxisMap{0, ys[ys.size() - 2], 1, ys[1]};
}

TEST(FitFigureTest, CurvesPassThroughTheFittedPcAndPointsStandAtTheirCounts) {
  const FitRun r = RunFit(kObserver, {"--estimate-lapse", "--threshold-pc", "0.75"});
  const SvgFigure& svg = r.svg;
  ASSERT_EQ(r.fitted.size(), 12u);
  // A log axis with ticks at 0.5, 1 and 2; Pc from 0 to 1.
  ASSERT_TRUE(svg.FindText("0.5") && svg.FindText("1") && svg.FindText("2"));
  const AxisMap x = XAxis(svg, std::log10(0.5), std::log10(2.0));
  const AxisMap y = YAxis(svg);
  const double plotTop = y(1.05);

  const auto curves = svg.LongLines(100);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0]->stroke, kBlue);
  EXPECT_EQ(curves[1]->stroke, kOrange);
  const std::vector<QPointF> twoAfc = MarkersOf(svg, kBlue, plotTop);
  const std::vector<QPointF> fourAfc = MarkersOf(svg, kOrange, plotTop);
  // Six points each, and the threshold's triangle among the blue.
  ASSERT_EQ(twoAfc.size(), 7u);
  ASSERT_EQ(fourAfc.size(), 6u);
  std::vector<QPointF> points2;
  for (const QPointF& p : twoAfc) {
    if (p.y() < y(0.0) - 8) points2.push_back(p);  // the threshold sits on the foot
  }
  ASSERT_EQ(points2.size(), 6u);
  // The bars of the points (the threshold's end ticks on the foot aside).
  std::vector<Bar> bars2 = BarsOf(svg, kBlue);
  std::erase_if(bars2, [&](const Bar& b) { return b.bottom > y(0.0) - 8; });
  ASSERT_EQ(bars2.size(), 6u);

  for (std::size_t i = 0; i < r.fitted.size(); ++i) {
    const auto& row = r.fitted[i];
    const double stimulus = Cell(row, "stimulus");
    const bool first = Cell(row, "k") == 2;
    const SvgLine& curve = *curves[first ? 0 : 1];
    const double at = x(std::log10(stimulus));
    EXPECT_NEAR(YAt(curve, at), y(Cell(row, "fitted_pc")), 0.5) << "row " << i;
    // The point: at its stimulus (nudged apart by under a marker's width)
    // and at C/N.
    const std::size_t j = i % 6;
    const QPointF p = first ? points2[j] : fourAfc[j];
    EXPECT_NEAR(p.x(), at, 8) << "row " << i;
    EXPECT_NEAR(p.y(), y(Cell(row, "correct") / Cell(row, "trials")), 0.6) << "row " << i;
  }
  // 2-AFC's bars end at the exact interval: at 59/60, the upper bound
  // (1 − (0.025)^(1/60)) off 1 from below: 1 − 0.94040 on the lower side of
  // 60/60 is checked in the numbers test; here 42/60 [0.56749, 0.81163].
  const auto bar = std::min_element(bars2.begin(), bars2.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
  EXPECT_NEAR(bar->top, y(0.811627), 0.6);
  EXPECT_NEAR(bar->bottom, y(0.567489), 0.6);

  // The threshold's triangle on the foot, at the threshold printed.
  ASSERT_EQ(r.thresholds.size(), 1u);
  const double threshold = Cell(r.thresholds[0], "estimate");
  const QPointF mark = *std::max_element(twoAfc.begin(), twoAfc.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
  EXPECT_NEAR(mark.x(), x(std::log10(threshold)), 0.6);

  // Every mark explained.
  for (const char* text : {"2-AFC", "4-AFC", "C/N, 95 % exact (Clopper\u2013Pearson) interval",
                           "guessing rate", "Stimulus x (logarithmic axis)"}) {
    EXPECT_NE(svg.FindText(text), nullptr) << text;
  }
  bool lapse = false, threshold75 = false;
  for (const SvgText& t : svg.texts) {
    // Qt's SVG writes the Greek letters in runs of their own.
    lapse |= t.text.find("\u03bb = 0.0271") != std::string::npos;
    threshold75 |= t.text == "threshold at Pc = 0.75 (mafc k=2), 95 % profile-likelihood interval";
  }
  EXPECT_TRUE(lapse);
  EXPECT_NE(std::find_if(svg.texts.begin(), svg.texts.end(),
                         [](const SvgText& t) { return t.text.find("upper asymptote") != std::string::npos; }),
            svg.texts.end());
  EXPECT_TRUE(threshold75);
}

TEST(FitFigureTest, LogStimuliGetALinearAxisAndGroupsNameTheirCurves) {
  const std::string data =
      "stimulus,correct,trials,group\n"
      "-0.3,33,50,A\n0,38,50,A\n0.3,45,50,A\n0.6,50,50,A\n"
      "-0.3,30,50,B\n0,33,50,B\n0.3,40,50,B\n0.6,47,50,B\n";
  const FitRun r = RunFit(data, {"-k", "2", "--scale", "log10", "--separate", "alpha"});
  const SvgFigure& svg = r.svg;
  EXPECT_NE(svg.FindText("Stimulus log\u2081\u2080 x"), nullptr);
  EXPECT_NE(svg.FindText("A, 2-AFC"), nullptr);
  EXPECT_NE(svg.FindText("B, 2-AFC"), nullptr);
  // Without a lapse nothing is said of an asymptote.
  for (const SvgText& t : svg.texts) EXPECT_EQ(t.text.find("asymptote"), std::string::npos);
  const auto curves = svg.LongLines(100);
  ASSERT_EQ(curves.size(), 2u);
  // The perfect level's point stands at Pc = 1, inside the frame.
  const AxisMap y = YAxis(svg);
  const auto markers = MarkersOf(svg, kBlue, y(1.05));
  ASSERT_FALSE(markers.empty());
  EXPECT_NEAR(markers.back().y(), y(1.0), 0.6);
}

TEST(FitFigureTest, TheNumbersOfTheFigure) {
  // One 2-AFC observer, all correct at the top level: the figure's numbers
  // straight from the fit, without drawing.
  const mafc::tasks::Task& mafcTask = mafc::tasks::DefaultTask();
  std::vector<mafc::stats::StimulusCounts> rows;
  const std::vector<std::pair<double, int>> levels{{0.5, 33}, {1, 41}, {2, 55}, {4, 60}};
  for (const auto& [x, c] : levels) rows.push_back({x, c, 60, &mafcTask, 2, 0});
  mafc::stats::PsychometricOptions options;
  options.estimateLapse = true;
  const mafc::stats::PsychometricFit fit = mafc::stats::FitPsychometric(rows, {"all"}, options);
  const mafc::plot::FitFigure figure = mafc::plot::PsychometricFigure(fit, options, rows);
  const mafc::plot::DataFigure& d = figure.spec.data;
  ASSERT_EQ(d.series.size(), 1u);
  const mafc::plot::DataSeries& s = d.series[0];
  EXPECT_EQ(s.name, "2-AFC");
  EXPECT_EQ(s.guessing, 0.5);
  EXPECT_DOUBLE_EQ(s.ceiling, 1 - fit.unitValues[0].lapse * 0.5);
  // The axis spans the stimuli with 5 % of their log span either side; the
  // curve covers it and rises from above the guessing rate to below the
  // asymptote.
  EXPECT_TRUE(d.logX);
  EXPECT_NEAR(std::log10(d.x.lo), std::log10(0.5) - 0.05 * std::log10(8.0), 1e-12);
  EXPECT_NEAR(std::log10(d.x.hi), std::log10(4.0) + 0.05 * std::log10(8.0), 1e-12);
  EXPECT_EQ(s.x.front(), d.x.lo);
  EXPECT_EQ(s.x.back(), d.x.hi);
  EXPECT_TRUE(std::is_sorted(s.pc.begin(), s.pc.end()));
  EXPECT_GT(s.pc.front(), 0.5);
  EXPECT_LT(s.pc.back(), s.ceiling);
  // Each row's point at C/N with its Clopper–Pearson bounds: 60/60 has the
  // lower bound 0.025^(1/60) and the upper 1.
  ASSERT_EQ(d.points.size(), 4u);
  EXPECT_EQ(d.points[3].pc, 1.0);
  EXPECT_NEAR(d.points[3].lower, std::pow(0.025, 1.0 / 60), 1e-12);
  EXPECT_EQ(d.points[3].upper, 1.0);
  EXPECT_EQ(d.points[0].x, 0.5);
  EXPECT_DOUBLE_EQ(d.points[0].pc, 33.0 / 60);
  EXPECT_TRUE(d.marks.empty());
  EXPECT_TRUE(figure.notes.empty());
}

TEST(FitFigureTest, TheReplicatedPanelShowsEachAssessorAndTheMean) {
  PlotFolder dir;
  const std::vector<std::string> counts{"4/4", "1/4", "2/4", "3/4", "0/4", "1/4",
                                        "2/4", "4/4", "3/4", "1/4", "2/4", "2/4"};
  std::vector<std::string> args{"replicated", "--task", "triangle", "--format", "csv", "--plot", "panel.svg"};
  args.insert(args.end(), counts.begin(), counts.end());
  const PlotRun run = dir.Mafc(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto fit = ReadCsv(run.out);
  ASSERT_EQ(fit.size(), 1u);
  const SvgFigure svg = SvgFigure::Parse(dir.Read("panel.svg"));
  const AxisMap y = YAxis(svg);
  const auto markers = MarkersOf(svg, kBlue, y(1.05));
  ASSERT_EQ(markers.size(), counts.size());
  // Assessor i at x = i, evenly spaced, at C/N.
  const double step = (markers.back().x() - markers.front().x()) / (counts.size() - 1);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_NEAR(markers[i].x(), markers.front().x() + step * i, 0.6);
    EXPECT_NEAR(markers[i].y(), y(std::stod(counts[i].substr(0, 1)) / 4), 0.6) << "assessor " << i + 1;
  }
  EXPECT_EQ(BarsOf(svg, kBlue).size(), counts.size());
  // The mean as an orange line across the plot at the printed Pc, and the
  // guessing rate of the triangle dashed at 1/3.
  const double mean = y(Cell(fit[0], "pc"));
  bool meanLine = false, guessing = false;
  for (const SvgLine& l : svg.lines) {
    if (l.points.size() != 2 || std::fabs(l.points[0].y() - l.points[1].y()) > 0.01) continue;
    const double span = std::fabs(l.points[1].x() - l.points[0].x());
    if (l.stroke == kOrange && std::fabs(l.points[0].y() - mean) < 0.6 && span > 10 * step) meanLine = true;
    if (!l.dashes.empty() && std::fabs(l.points[0].y() - y(1.0 / 3)) < 0.6 && span > 10 * step) guessing = true;
  }
  EXPECT_TRUE(meanLine);
  EXPECT_TRUE(guessing);
  bool band = false;
  for (const SvgText& t : svg.texts) band |= t.text.rfind("mean Pc 0.516 (chance-corrected), 95 % profile interval 0.359", 0) == 0;
  EXPECT_TRUE(band);
  EXPECT_NE(svg.FindText("Assessor"), nullptr);
  EXPECT_NE(svg.FindText("12"), nullptr);
}

TEST(FitFigureTest, FilesOfEachFormatAreWritten) {
  PlotFolder dir;
  dir.Write("data.csv", kObserver);
  for (const std::string name : {"fit.png", "fit.pdf"}) {
    const PlotRun run = dir.Mafc({"fit", "-i", "data.csv", "--bootstrap", "0", "--table", "summary",
                                  "--plot", name, "--plot-size", "640x480"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("log_likelihood"), std::string::npos);
  }
  QImage png;
  ASSERT_TRUE(png.loadFromData(QByteArray::fromStdString(dir.Read("fit.png")), "PNG"));
  EXPECT_EQ(png.width(), 1280);
  EXPECT_EQ(png.height(), 960);
  EXPECT_EQ(dir.Read("fit.pdf").rfind("%PDF", 0), 0u);
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  const char* sentence;
  int status;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class FitFigureRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(FitFigureRefusalTest, SaysWhyAndWritesNothing) {
  PlotFolder dir;
  dir.Write("data.csv", kObserver);
  dir.Write("one.csv", "stimulus,correct,trials\n1,30,40\n1,31,40\n");
  const PlotRun run = dir.Mafc(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(GetParam().sentence), std::string::npos) << run.err;
  for (const std::string& name : dir.Names()) {
    EXPECT_TRUE(name == "data.csv" || name == "one.csv") << name << " was left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitFigureRefusalTest,
    testing::Values(
        Refusal{"extension", {"fit", "-i", "data.csv", "--plot", "fit.txt"},
                "--plot: 'fit.txt' does not end in .svg, .pdf or .png", 2},
        Refusal{"size", {"fit", "-i", "data.csv", "--bootstrap", "0", "--plot", "fit.png", "--plot-size", "50x50"},
                "The size 50x50 is out of bounds", 2},
        Refusal{"size_text", {"fit", "-i", "data.csv", "--plot", "fit.png", "--plot-size", "big"},
                "--plot-size: 'big' is not a size WIDTHxHEIGHT", 2},
        Refusal{"one_level", {"fit", "-i", "one.csv", "-k", "2", "--plot", "fit.png"},
                "The slope \u03b2 cannot be estimated from one stimulus level", 2},
        Refusal{"folder", {"fit", "-i", "data.csv", "--bootstrap", "0", "--plot", "no/such/fit.png"},
                "fit.png", 3},
        Refusal{"assessors", {"replicated", "--task", "triangle", "--assessors", "--plot", "panel.png", "1/4", "2/4"},
                "--plot draws the fit, with each assessor's proportion in it; leave out --assessors.", 2},
        Refusal{"replicated_extension", {"replicated", "--task", "triangle", "--plot", "panel.jpg", "1/4", "2/4"},
                "--plot: 'panel.jpg' does not end in .svg, .pdf or .png", 2}));

TEST(LogTicksTest, PowersOfTenOrOneTwoFiveAndReadableLabels) {
  struct Case {
    Range range;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases{
      {{0.45, 4.4}, {"0.5", "1", "2"}},
      {{0.0009, 1100}, {"0.001", "0.01", "0.1", "1", "10", "100", "1000"}},
      // Many decades: every third one, through 1, in powers beyond 10⁴.
      {{0.9e-8, 1.1e8}, {"10\u207b\u2076", "0.001", "1", "1000", "10\u2076"}},
      {{3e-7, 8e-6}, {"5\u00d710\u207b\u2077", "10\u207b\u2076", "2\u00d710\u207b\u2076", "5\u00d710\u207b\u2076"}},
      // Narrower than 1 to 2: every digit, then the ends themselves.
      {{1.5, 4.5}, {"2", "3", "4"}},
      {{1.01, 1.02}, {"1.01", "1.02"}},
  };
  for (const Case& c : cases) {
    const mafc::plot::Ticks t = mafc::plot::LogTicks(c.range, 7);
    EXPECT_EQ(t.labels, c.labels) << c.range.lo << " to " << c.range.hi;
    ASSERT_EQ(t.values.size(), t.labels.size());
    for (const double v : t.values) {
      EXPECT_GE(v, std::log10(c.range.lo) - 1e-9);
      EXPECT_LE(v, std::log10(c.range.hi) + 1e-9);
    }
  }
  EXPECT_TRUE(mafc::plot::LogTicks({0, 1}, 7).values.empty());
}

TEST(CategoryTicksTest, AllOrTheFirstAndEveryNiceStep) {
  const auto labels = [](int n) {
    std::vector<std::string> l;
    for (int i = 1; i <= n; ++i) l.push_back(std::to_string(i));
    return l;
  };
  EXPECT_EQ(mafc::plot::CategoryTicks(labels(5), 12).labels,
            (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(mafc::plot::CategoryTicks(labels(300), 12).labels,
            (std::vector<std::string>{"1", "50", "100", "150", "200", "250", "300"}));
  EXPECT_EQ(mafc::plot::CategoryTicks(labels(23), 8).labels,
            (std::vector<std::string>{"1", "5", "10", "15", "20", "23"}));
  EXPECT_EQ(mafc::plot::CategoryTicks(labels(1), 8).labels, (std::vector<std::string>{"1"}));
}

TEST(FitFigureRequestTest, ADataFigureCrossesToTheDrawingProgramBitForBit) {
  mafc::plot::FigureRequest request;
  mafc::plot::FigureSpec& s = request.spec;
  s.kind = mafc::plot::FigureKind::Data;
  s.data.xTitle = "Stimulus x";
  s.data.logX = true;
  s.data.x = {0.1, 10};
  s.data.categories = {"a", "b\nc"};
  s.data.series = {{"2-AFC", {0.1, 1, 10}, {0.5, 0.7, 0.1 + 0.2}, 0.5, 0.99}};
  s.data.points = {{0, 1, 0.75, 0.6, 0.85}};
  s.data.marks = {{0, 2, NAN, HUGE_VAL, "d' = 1"}};
  s.data.bandText = "band";
  s.data.mean = 0.6;
  request.path = "f.svg";
  const mafc::plot::FigureRequest back = mafc::plot::DecodeRequest(mafc::plot::EncodeRequest(request));
  EXPECT_EQ(back.spec.kind, mafc::plot::FigureKind::Data);
  EXPECT_EQ(back.spec.data.categories, s.data.categories);
  EXPECT_EQ(back.spec.data.series[0].pc, s.data.series[0].pc);
  EXPECT_EQ(back.spec.data.series[0].ceiling, 0.99);
  EXPECT_TRUE(std::isnan(back.spec.data.marks[0].lower));
  EXPECT_EQ(back.spec.data.marks[0].upper, HUGE_VAL);
  EXPECT_EQ(back.spec.data.marks[0].label, "d' = 1");
  EXPECT_EQ(back.spec.data.points[0].upper, 0.85);
  EXPECT_EQ(back.spec.data.mean, 0.6);
}

}  // namespace
