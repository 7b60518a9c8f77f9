// The scene of a DataFigure: Pc against a stimulus (a logarithmic, linear or
// category axis), the fitted curves with their guessing rates and upper
// asymptotes, a band with its line, each row's proportion with its interval
// as a vertical bar, and thresholds as markers along the foot of the plot
// with their intervals, each in a lane of its own.  The title and the legend
// are laid out as in the figures of curves.
#include <QAreaSeries>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <algorithm>
#include <cmath>

#include "plot/Chart.h"
#include "plot/ChartParts.h"
#include "plot/Style.h"

namespace mafc::plot {
namespace {

// Lanes of thresholds along the foot of the plot; beyond that they share the
// last.
constexpr int kMaxMarkLanes = 6;

// The thresholds' marker: the triangle of the marker shapes.
constexpr std::size_t kMarkShape = 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::unique_ptr<QGraphicsScene> BuildDataScene(const FigureSpec& spec) {
  const DataFigure& data = spec.data;
  const double fontPixels = PointsToPixels(spec.fontSize);
  auto scene = std::make_unique<QGraphicsScene>(0, 0, spec.width, spec.height);
  scene->setBackgroundBrush(Qt::white);

  FigureDrawing drawing;
  drawing.textFont = FigureFont(fontPixels * 0.9);
  drawing.titleFont = FigureFont(fontPixels * 1.2);
  const QFontMetricsF text(drawing.textFont);
  const Metrics m = MetricsFor(fontPixels, text);
  drawing.lineWidth = m.lineWidth;
  drawing.tick = m.tick;
  drawing.sampleLength = m.sample;
  drawing.markerRadius = m.radius;
  drawing.markStyle = kMarkShape;
  QChart* chart = AddChart(*scene);

  // The x axis in its own coordinate: log10 of the stimulus on a log axis.
  const auto axisX = [&](double x) { return data.logX ? std::log10(x) : x; };
  const Range xShown{axisX(data.x.lo), axisX(data.x.hi)};
  std::optional<Ticks> xTicks;
  if (data.logX) {
    xTicks = LogTicks(data.x, 7);
  } else if (!data.categories.empty()) {
    // As many labels as fit side by side across the plot's likely width.
    double widest = 0;
    for (const std::string& c : data.categories) {
      widest = std::max(widest, QFontMetricsF(FigureFont(fontPixels * 0.9)).horizontalAdvance(Q(c)));
    }
    const double room = spec.width - 6 * m.margin - 4 * fontPixels;
    xTicks = CategoryTicks(data.categories,
                           static_cast<std::size_t>(std::max(1.0, room / (widest + fontPixels))));
  }
  // The Pc axis a little beyond its ends, so that a proportion of 0 or 1
  // and its bar stand clear of the frame.
  const double pcPad = 0.035 * (spec.pc.hi - spec.pc.lo);
  const Range pcShown{spec.pc.lo - pcPad, spec.pc.hi + pcPad};
  QCategoryAxis* xAxis = MakeAxis(xShown, xTicks, Q(data.xTitle), fontPixels, spec.grid);
  QCategoryAxis* yAxis =
      MakeAxis(pcShown, NiceTicks(spec.pc, 6), QStringLiteral("Proportion correct"), fontPixels, spec.grid);
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);
  auto attach = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
  };
  const auto horizontal = [&](double pc, const QPen& pen) {
    auto* line = new QLineSeries;
    line->setPen(pen);
    line->append(xShown.lo, pc);
    line->append(xShown.hi, pc);
    attach(line);
    return line;
  };
  // The anchor that maps values to positions, drawn as nothing.
  QLineSeries* anchor = horizontal(pcShown.lo, Qt::NoPen);

  // The band under everything, then guessing rates and asymptotes, then the
  // curves.
  const std::size_t bandStyle = 1;
  if (!data.bandText.empty()) {
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    upper->append(xShown.lo, data.bandUpper);
    upper->append(xShown.hi, data.bandUpper);
    lower->append(xShown.lo, data.bandLower);
    lower->append(xShown.hi, data.bandLower);
    auto* band = new QAreaSeries(upper, lower);
    // The area series draws its two lines but does not own them.
    upper->setParent(band);
    lower->setParent(band);
    QColor tint = CurveColour(bandStyle);
    tint.setAlphaF(0.18);
    band->setBrush(tint);
    band->setPen(Qt::NoPen);
    attach(band);
    drawing.bandColour = tint;
    QPen pen(CurveColour(bandStyle), m.lineWidth * 1.4);
    pen.setCapStyle(Qt::FlatCap);
    drawing.bandPen = pen;
  }
  bool anyGuessing = false;
  bool anyCeiling = false;
  QPen ceilingPen;
  for (std::size_t i = 0; i < data.series.size(); ++i) {
    const DataSeries& s = data.series[i];
    if (s.guessing >= spec.pc.lo && s.guessing <= spec.pc.hi) {
      horizontal(s.guessing, ChanceLinePen(i, fontPixels));
      anyGuessing = true;
    }
    if (s.ceiling < 1 && s.ceiling >= spec.pc.lo) {
      ceilingPen = QPen(CurveColour(i), std::max(1.0, fontPixels / 14));
      ceilingPen.setDashPattern({1, 2.5});
      ceilingPen.setCapStyle(Qt::FlatCap);
      horizontal(s.ceiling, ceilingPen);
      anyCeiling = true;
    }
    drawing.curvePens.push_back(CurvePen(i, fontPixels));
  }
  drawing.ceilingPen = ceilingPen;
  drawing.ceilingPen.setColor(QColor(0x70, 0x70, 0x70));
  for (std::size_t i = 0; i < data.series.size(); ++i) {
    const DataSeries& s = data.series[i];
    if (s.x.empty()) continue;
    auto* series = new QLineSeries;
    series->setPen(drawing.curvePens[i]);
    QList<QPointF> points;
    for (std::size_t j = 0; j < s.x.size(); ++j) {
      points.append(QPointF(axisX(s.x[j]), std::clamp(s.pc[j], pcShown.lo, pcShown.hi)));
    }
    series->replace(points);
    attach(series);
  }

  // The legend: each series, then what every other mark is.
  for (std::size_t i = 0; i < data.series.size(); ++i) {
    const DataSeries& s = data.series[i];
    drawing.legend.push_back({s.x.empty() ? LegendEntry::Kind::Points : LegendEntry::Kind::Curve, i,
                              Q(s.name), {}, {}});
  }
  if (!data.points.empty() && !data.pointsText.empty()) {
    drawing.legend.push_back({LegendEntry::Kind::Interval, 0, Q(data.pointsText), {}, {}});
  }
  if (!data.bandText.empty()) {
    drawing.legend.push_back({LegendEntry::Kind::Band, bandStyle, Q(data.bandText), {}, {}});
  }
  if (anyGuessing) {
    drawing.legend.push_back({LegendEntry::Kind::Chance, 0, Q(data.guessingText), {}, {}});
  }
  if (anyCeiling && !data.ceilingText.empty()) {
    drawing.legend.push_back({LegendEntry::Kind::Ceiling, 0, Q(data.ceilingText), {}, {}});
  }
  if (!data.marks.empty()) {
    drawing.legend.push_back({LegendEntry::Kind::Mark, 0, Q(data.marksText), {}, {}});
  }

  const double legendWidth = spec.width - 2 * m.margin;
  if (!spec.title.empty()) {
    drawing.title = FitTitle(Q(spec.title), drawing.titleFont, legendWidth, fontPixels * 0.9);
  }
  const QFontMetricsF titleMetrics(drawing.titleFont);
  const double titleHeight =
      spec.title.empty() ? 0
                         : titleMetrics.height() * (static_cast<double>(drawing.title.size()) + 0.3);
  for (qsizetype i = 0; i < drawing.title.size(); ++i) {
    drawing.titleOrigins.emplace_back(
        std::max(m.margin, (spec.width - titleMetrics.horizontalAdvance(drawing.title[i])) / 2),
        m.margin + titleMetrics.ascent() + titleMetrics.height() * static_cast<double>(i));
  }
  // A legend of many series shrinks, down to 60 %, until it takes at most a
  // quarter of the height, and further, down to 40 %, until its widest entry
  // fits across the figure (a small figure's long band text).
  double legendHeight = 0;
  for (double scale = 1.0;; scale -= 0.05) {
    drawing.legendFont = FigureFont(fontPixels * 0.9 * scale);
    const QFontMetricsF legendText(drawing.legendFont);
    Metrics lm = MetricsFor(fontPixels * scale, legendText);
    lm.sample = m.sample * scale;
    drawing.sampleLength = lm.sample;
    legendHeight =
        LayOutLegend(drawing.legend, legendText, lm, m.margin, m.margin + titleHeight, legendWidth);
    double widest = 0;
    for (const LegendEntry& e : drawing.legend) {
      widest = std::max(widest, lm.sample + legendText.height() * 0.35 + legendText.horizontalAdvance(e.text));
    }
    const bool fits = widest <= legendWidth;
    if ((legendHeight <= spec.height / 4.0 || scale <= 0.62) && (fits || scale <= 0.42)) break;
  }

  const double top = m.margin + titleHeight + legendHeight + m.margin * 0.5;
  chart->setMargins(QMargins(qRound(m.margin), qRound(top), qRound(m.margin * 2), qRound(m.margin)));
  chart->setGeometry(0, 0, spec.width, spec.height);
  chart->layout()->activate();
  QCoreApplication::processEvents();
  const QRectF area = chart->plotArea();
  const auto at = [&](double x, double pc) {
    return chart->mapToPosition(QPointF(axisX(x), pc), anchor);
  };

  // Points of several series at one stimulus stand a little apart.
  std::vector<std::size_t> withPoints;
  for (const DataPoint& p : data.points) {
    if (std::find(withPoints.begin(), withPoints.end(), p.series) == withPoints.end()) {
      withPoints.push_back(p.series);
    }
  }
  std::sort(withPoints.begin(), withPoints.end());
  const double step = withPoints.size() > 1 ? std::min(m.radius * 1.6, area.width() * 0.06 / withPoints.size()) : 0;
  // Points closer than their markers' size (a panel of hundreds) shrink,
  // with thinner bars and no end ticks, so that each stays a point.
  double spacing = area.width();
  {
    std::vector<double> xs;
    for (const DataPoint& p : data.points) xs.push_back(at(p.x, 0).x());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    for (std::size_t i = 1; i < xs.size(); ++i) spacing = std::min(spacing, xs[i] - xs[i - 1]);
  }
  const bool crowded = spacing < 3 * m.radius;
  const double radius = crowded ? std::max(1.2, spacing * 0.4) : m.radius;
  for (const DataPoint& p : data.points) {
    const auto rank = static_cast<double>(
        std::find(withPoints.begin(), withPoints.end(), p.series) - withPoints.begin());
    const double nudge = (rank - (static_cast<double>(withPoints.size()) - 1) / 2) * step;
    const QPointF centre = at(p.x, p.pc) + QPointF(nudge, 0);
    DrawnEstimate d;
    d.style = p.series;
    d.marker = MarkerPath(p.series, centre, radius);
    d.hasBar = p.upper > p.lower;
    d.bar = QLineF(QPointF(centre.x(), at(p.x, p.lower).y()), QPointF(centre.x(), at(p.x, p.upper).y()));
    d.tickLeft = d.tickRight = !crowded;
    if (crowded) d.barWidth = std::max(0.5, std::min(m.lineWidth, spacing * 0.3));
    drawing.estimates.push_back(std::move(d));
  }

  // The mean over the points, which would hide it among many.
  if (!data.bandText.empty()) {
    drawing.topLines.push_back({QLineF(at(data.x.lo, data.mean), at(data.x.hi, data.mean)), drawing.bandPen});
  }

  // Thresholds along the foot, one lane each, the first lowest.
  for (std::size_t j = 0; j < data.marks.size(); ++j) {
    const DataMark& mark = data.marks[j];
    const double y = area.bottom() - m.radius - 3 -
                     m.lane * static_cast<double>(std::min<std::size_t>(j, kMaxMarkLanes - 1));
    const QPointF centre(at(mark.x, 0).x(), y);
    DrawnEstimate d;
    d.style = mark.series;
    d.marker = MarkerPath(kMarkShape, centre, m.radius * 1.15);
    const auto end = [&](double bound, bool& tick, bool high) {
      if (std::isnan(bound)) {
        tick = false;
        return centre.x();
      }
      const double edge = high ? area.right() : area.left();
      // A bound at or below 0 lies off a log axis' left end.
      const double x = data.logX && !(bound > 0) ? -HUGE_VAL : at(bound, 0).x();
      const bool cut = high ? x > edge : x < edge;
      tick = !cut;
      if (cut) d.barArrows.addPath(Arrow({edge, y}, high ? 1 : -1, 0, m.arrow * 0.8));
      return cut ? edge : x;
    };
    const double left = end(mark.lower, d.tickLeft, false);
    const double right = end(mark.upper, d.tickRight, true);
    d.hasBar = right > left;
    d.bar = QLineF(left, y, right, y);
    if (!mark.label.empty()) {
      // Beside the bar's right end, or its left one where that runs out.
      d.label = Q(mark.label);
      const double w = text.horizontalAdvance(d.label);
      const double x0 = std::max(right, centre.x() + m.radius * 1.2) + m.radius;
      const double x = x0 + w <= area.right() ? x0 : std::min(left, centre.x() - m.radius * 1.2) - m.radius - w;
      d.labelBox = QRectF(x, y - text.height() / 2, w, text.height());
    }
    drawing.estimates.push_back(std::move(d));
  }

  auto* overlay = new Overlay(std::move(drawing), QRectF(0, 0, spec.width, spec.height));
  scene->addItem(overlay);
  return scene;
}

}  // namespace mafc::plot
