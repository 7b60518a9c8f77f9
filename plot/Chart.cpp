#include "plot/Chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <algorithm>
#include <cmath>
#include <map>

#include "plot/ChartParts.h"
#include "plot/Curves.h"
#include "plot/LabelPlacement.h"
#include "plot/Overlay.h"
#include "plot/Style.h"
#include "tasks/Task.h"

namespace mafc::plot {
namespace {

// Lanes per edge; beyond that, estimates share the outermost one.
constexpr int kMaxLanes = 8;

// Enough samples for a curve to look smooth at twice the figure's width.
int SampleCount(const FigureSpec& spec) { return std::max(400, spec.width); }

QPointF Oriented(const FigureSpec& spec, double dprime, double pc) {
  return spec.invert ? QPointF(pc, dprime) : QPointF(dprime, pc);
}

// "95 % exact (Clopper–Pearson) interval": the level as a percentage with
// the digits it has (99.9 %, not 99.90000000000001 %).
QString IntervalText(const FigureSpec& spec) {
  return QStringLiteral("%1 % %2 interval")
      .arg(QString::number(spec.intervalLevel * 100, 'g', 10),
           QString::fromStdString(spec.intervalMethod));
}

struct Curve {
  QString name;       // "K = 4"
  std::size_t style;  // colour, dashes and marker
};

}  // namespace

std::unique_ptr<QGraphicsScene> BuildScene(const FigureSpec& spec) {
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

  QChart* chart = AddChart(*scene);

  const QString dprimeTitle = QStringLiteral("d\u2032");
  const QString pcTitle = QStringLiteral("Proportion correct");
  QCategoryAxis* xAxis = MakeAxis(spec.invert ? spec.pc : spec.dprime, std::nullopt,
                                  spec.invert ? pcTitle : dprimeTitle, fontPixels, spec.grid);
  QCategoryAxis* yAxis = MakeAxis(spec.invert ? spec.dprime : spec.pc, std::nullopt,
                                  spec.invert ? dprimeTitle : pcTitle, fontPixels, spec.grid);
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);
  auto attach = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
  };

  std::vector<Curve> curves;
  for (std::size_t i = 0; i < spec.curves.size(); ++i) {
    curves.push_back({QString::fromStdString(CurveName(spec, i)), i});
    drawing.curvePens.push_back(CurvePen(i, fontPixels));
  }
  // An estimate is drawn in the style of its own task's curve for its K.
  const auto curveOf = [&](const Estimate& e) -> std::size_t {
    const auto found = std::find(spec.curves.begin(), spec.curves.end(), CurveSpec{e.task, e.k});
    return found == spec.curves.end() ? 0 : static_cast<std::size_t>(found - spec.curves.begin());
  };

  // Chance lines first, so that the curves are drawn over them.
  bool anyChance = false;
  for (std::size_t i = 0; i < spec.curves.size(); ++i) {
    const double chance =
        tasks::FindTask(spec.curves[i].task).GuessingRate(CurveK(spec.curves[i]));
    if (chance < spec.pc.lo || chance > spec.pc.hi) continue;
    auto* line = new QLineSeries;
    line->setPen(ChanceLinePen(i, fontPixels));
    line->append(Oriented(spec, spec.dprime.lo, chance));
    line->append(Oriented(spec, spec.dprime.hi, chance));
    attach(line);
    anyChance = true;
  }
  std::vector<QLineSeries*> curveSeries;
  for (std::size_t i = 0; i < spec.curves.size(); ++i) {
    auto* series = new QLineSeries;
    series->setName(curves[i].name);
    series->setPen(drawing.curvePens[i]);
    QList<QPointF> points;
    for (const CurvePoint& p : SampleCurve(spec.curves[i], spec.dprime, spec.pc, SampleCount(spec))) {
      points.append(Oriented(spec, p.dprime, p.pc));
    }
    series->replace(points);
    attach(series);
    curveSeries.push_back(series);
  }

  // The legend: curves, then what the dashed lines and the bars are.
  for (const Curve& c : curves) {
    drawing.legend.push_back({LegendEntry::Kind::Curve, c.style, c.name, {}, {}});
  }
  if (anyChance) {
    drawing.legend.push_back({LegendEntry::Kind::Chance, 0,
                              AllMafc(spec) ? QStringLiteral("chance, 1/K")
                                            : QStringLiteral("chance (guessing rate)"),
                              {}, {}});
  }
  std::vector<PlacedEstimate> placed;
  for (const Estimate& e : spec.estimates) placed.push_back(PlaceEstimate(e, spec));
  if (!spec.estimates.empty()) {
    drawing.legend.push_back({LegendEntry::Kind::Interval, 0, IntervalText(spec), {}, {}});
  }

  // Lanes: one per estimate on the top or bottom edge, in data order.
  std::vector<int> lane(placed.size(), -1);
  int topLanes = 0;
  int bottomLanes = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (placed[i].edge > 0) lane[i] = std::min(topLanes++, kMaxLanes - 1);
    if (placed[i].edge < 0) lane[i] = std::min(bottomLanes++, kMaxLanes - 1);
  }
  // The lanes above the plot take at most an eighth of the figure's height:
  // estimates beyond them share the last lane.
  const int laneRoom = std::clamp(static_cast<int>(spec.height / 8 / m.lane), 1, kMaxLanes);
  for (int& l : lane) l = std::min(l, laneRoom - 1);
  topLanes = std::min(topLanes, laneRoom);
  bottomLanes = std::min(bottomLanes, laneRoom);

  const double legendWidth = spec.width - 2 * m.margin;
  if (!spec.title.empty()) {
    drawing.title = FitTitle(QString::fromStdString(spec.title), drawing.titleFont, legendWidth,
                             fontPixels * 0.9);
  }
  const QFontMetricsF titleMetrics(drawing.titleFont);
  const double titleHeight =
      spec.title.empty() ? 0
                         : titleMetrics.height() * (static_cast<double>(drawing.title.size()) + 0.3);
  // A legend of many curves (32 K) takes rows off the plot: its font
  // shrinks, down to 60 %, until it takes at most a sixth of the height.
  drawing.legendFont = drawing.textFont;
  double legendHeight = 0;
  for (double scale = 1.0;; scale -= 0.1) {
    drawing.legendFont = FigureFont(fontPixels * 0.9 * scale);
    const QFontMetricsF legendText(drawing.legendFont);
    Metrics lm = MetricsFor(fontPixels * scale, legendText);
    lm.sample = m.sample * scale;
    drawing.sampleLength = lm.sample;
    legendHeight =
        LayOutLegend(drawing.legend, legendText, lm, m.margin, m.margin + titleHeight, legendWidth);
    if (legendHeight <= spec.height / 6.0 || scale <= 0.65) break;
  }
  const double lanesHeight = topLanes * m.lane;
  for (qsizetype i = 0; i < drawing.title.size(); ++i) {
    drawing.titleOrigins.emplace_back(
        std::max(m.margin, (spec.width - titleMetrics.horizontalAdvance(drawing.title[i])) / 2),
        m.margin + titleMetrics.ascent() + titleMetrics.height() * static_cast<double>(i));
  }

  // Lay out, place, and once more with room for a key if labels need one.
  double keyWidth = 0;
  for (int pass = 0; pass < 3; ++pass) {
    drawing.estimates.clear();
    drawing.key.clear();
    const double top = m.margin + titleHeight + legendHeight + lanesHeight + (lanesHeight > 0 ? m.margin * 0.5 : 0);
    chart->setMargins(QMargins(qRound(m.margin), qRound(top), qRound(m.margin * 2 + keyWidth), qRound(m.margin)));
    chart->setGeometry(0, 0, spec.width, spec.height);
    chart->layout()->activate();
    QCoreApplication::processEvents();
    const QRectF area = chart->plotArea();
    QAbstractSeries* anchor = curveSeries.empty() ? nullptr : curveSeries.front();
    if (anchor == nullptr) break;
    auto at = [&](double x, double y) { return chart->mapToPosition(QPointF(x, y), anchor); };

    LabelScene labels;
    // Labels may use the lanes' band above the plot, up to the legend.
    const double regionTop =
        lanesHeight > 0 ? std::max(m.margin + titleHeight + legendHeight,
                                   area.top() - m.margin * 0.5 - lanesHeight - 1)
                        : area.top();
    labels.region = {area.left(), regionTop, area.right(), area.bottom()};
    labels.gap = 2;
    labels.curves = CurveGrid(BoxOf(area), 4);
    for (QLineSeries* s : curveSeries) {
      const QList<QPointF> points = s->points();
      for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF p = at(points[i].x(), points[i].y());
        labels.curves.Mark(p.x(), p.y());
        // Fill the gaps of steep stretches, so that no crossing slips through.
        if (i > 0) {
          const QPointF q = at(points[i - 1].x(), points[i - 1].y());
          const int steps = std::min(200, static_cast<int>(std::hypot(p.x() - q.x(), p.y() - q.y()) / 3));
          for (int k = 1; k < steps; ++k) {
            const QPointF r = q + (p - q) * (double(k) / steps);
            labels.curves.Mark(r.x(), r.y());
          }
        }
      }
    }

    // Markers at the sides beyond the axes stand apart along the edge.
    std::vector<QPointF> centres(placed.size());
    std::vector<DrawnEstimate> drawn(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const PlacedEstimate& p = placed[i];
      DrawnEstimate& d = drawn[i];
      d.style = curveOf(spec.estimates[i]);
      QPointF point = at(p.x, p.y);
      if (lane[i] >= 0) {
        point.setY(p.edge > 0 ? area.top() - m.margin * 0.5 - m.lane * (lane[i] + 0.5)
                              : area.bottom() - m.radius - 3 - m.lane * lane[i]);
      }
      centres[i] = point;
    }
    for (const int side : {-1, 1}) {
      std::vector<std::size_t> edge;
      for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].outX == side && lane[i] < 0) edge.push_back(i);
      }
      std::sort(edge.begin(), edge.end(), [&](auto a, auto b) { return centres[a].y() < centres[b].y(); });
      // Pushed down apart, then back up from the bottom where that ran off
      // the plot; more than the edge holds end up overlapping at its top.
      const double apart = 2 * m.radius + 3;
      for (std::size_t j = 1; j < edge.size(); ++j) {
        const double minY = centres[edge[j - 1]].y() + apart;
        if (centres[edge[j]].y() < minY) centres[edge[j]].setY(minY);
      }
      for (std::size_t j = edge.size(); j-- > 0;) {
        const double maxY = j + 1 < edge.size() ? centres[edge[j + 1]].y() - apart : area.bottom() - m.radius;
        if (centres[edge[j]].y() > maxY) centres[edge[j]].setY(std::max(maxY, area.top() + m.radius));
      }
    }

    std::vector<LabelRequest> requests;
    std::vector<std::size_t> labelled;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const PlacedEstimate& p = placed[i];
      DrawnEstimate& d = drawn[i];
      QPointF centre = centres[i];
      // Beyond a side: an arrow with its tip on the edge, the marker inside.
      if (p.outX != 0) {
        const QPointF tip(p.outX > 0 ? area.right() : area.left(), centre.y());
        d.arrows.addPath(Arrow(tip, p.outX, 0, m.arrow));
        centre = tip - QPointF(p.outX * (m.arrow + m.radius * 0.8), 0);
      }
      if (p.outY != 0) {
        // Beyond the top or bottom (an infinite d' drawn against Pc, a Pc
        // beyond a narrowed axis): an arrow off the marker, that way.
        const QPointF tip = centre + QPointF(0, -p.outY * (m.radius + m.arrow * 0.7));
        d.arrows.addPath(Arrow(tip, 0, -p.outY, m.arrow * 0.7));
      }
      d.marker = MarkerPath(d.style, centre, m.radius);
      if (p.hasBar) {
        d.hasBar = true;
        double left = at(p.barLo, p.y).x();
        double right = at(p.barHi, p.y).x();
        // A bar ending where the marker's own arrow is says no more there.
        if (p.outX < 0 && p.barLoCut) left = centre.x();
        if (p.outX > 0 && p.barHiCut) right = centre.x();
        d.bar = QLineF(left, centre.y(), right, centre.y());
        d.tickLeft = !p.barLoCut;
        d.tickRight = !p.barHiCut;
        if (p.barLoCut && !(p.outX < 0)) d.barArrows.addPath(Arrow({left, centre.y()}, -1, 0, m.arrow * 0.8));
        if (p.barHiCut && !(p.outX > 0)) d.barArrows.addPath(Arrow({right, centre.y()}, 1, 0, m.arrow * 0.8));
      }
      const QRectF markerBox = d.marker.boundingRect().united(d.arrows.isEmpty() ? d.marker.boundingRect() : d.arrows.boundingRect());
      labels.obstacles.push_back(BoxOf(markerBox));
      if (d.hasBar) {
        const double halfHeight = (d.tickLeft || d.tickRight) ? m.tick : m.lineWidth;
        labels.obstacles.push_back({std::min(d.bar.x1(), d.bar.x2()) - 1, centre.y() - halfHeight,
                                    std::max(d.bar.x1(), d.bar.x2()) + 1, centre.y() + halfHeight});
        labels.obstacles.push_back(BoxOf(d.barArrows.boundingRect()));
      }
      const QString label = QString::fromStdString(spec.estimates[i].label);
      if (!label.isEmpty()) {
        LabelRequest r;
        r.marker = BoxOf(markerBox);
        r.width = text.horizontalAdvance(label);
        r.height = text.height();
        r.hasBar = d.hasBar;
        r.barLeft = d.hasBar ? std::min(d.bar.x1(), d.bar.x2()) : 0;
        r.barRight = d.hasBar ? std::max(d.bar.x1(), d.bar.x2()) : 0;
        requests.push_back(r);
        labelled.push_back(i);
        d.label = label;
      }
    }
    // Tags: the widest number any label may get.
    const double tagWidth = text.horizontalAdvance(QString::number(requests.size())) + 2;
    for (LabelRequest& r : requests) r.tagWidth = tagWidth;
    const std::vector<PlacedLabel> spots = PlaceLabels(labels, requests);

    int number = 0;
    std::vector<QString> lines;
    for (std::size_t j = 0; j < spots.size(); ++j) {
      DrawnEstimate& d = drawn[labelled[j]];
      d.labelBox = RectOf(spots[j].box);
      d.leader = spots[j].leader;
      if (spots[j].keyed) {
        lines.push_back(QStringLiteral("%1  %2").arg(++number).arg(d.label));
        d.label = QString::number(number);
      }
    }
    // The key beside the plot, down to the figure's foot, in as many columns
    // as its entries need (never leaving one out), the columns as even as
    // may be.  An entry is cut short with an ellipsis only where the figure
    // is too narrow for the key's room to grow.
    double needed = 0;
    const double widest = spec.width * 0.45;
    if (!lines.empty()) {
      // Its font shrinks, down to two thirds, while its columns are wider
      // than the most room it may take.
      for (double scale = 1.0;; scale -= 0.1) {
        drawing.keyFont = FigureFont(fontPixels * 0.9 * scale);
        const QFontMetricsF keyText(drawing.keyFont);
        const double rowHeight = keyText.height() * 1.25;
        const double keyRoom = spec.height - m.margin - area.top();
        const auto fits = static_cast<std::size_t>(std::max(1.0, std::floor(keyRoom / rowHeight)));
        const std::size_t columns = (lines.size() + fits - 1) / fits;
        double widestLine = 0;
        for (const QString& line : lines) widestLine = std::max(widestLine, keyText.horizontalAdvance(line));
        needed = static_cast<double>(columns) * (widestLine + m.margin);
        if (needed <= widest || scale <= 0.7) {
          const std::size_t rows = (lines.size() + columns - 1) / columns;
          const double columnWidth = std::max(keyWidth, std::min(needed, widest)) / static_cast<double>(columns);
          const double keyLeft = area.right() + m.margin * 1.5;
          for (std::size_t i = 0; i < lines.size(); ++i) {
            const double x = keyLeft + columnWidth * static_cast<double>(i / rows);
            const double y = area.top() + rowHeight * static_cast<double>(i % rows) + keyText.ascent();
            drawing.key.push_back({QPointF(x, y), keyText.elidedText(lines[i], Qt::ElideRight,
                                                                     std::max(columnWidth - m.margin, 1.0))});
          }
          break;
        }
      }
    }
    drawing.estimates = std::move(drawn);
    if (needed <= keyWidth || keyWidth >= widest) break;
    keyWidth = std::min(needed, widest);
  }

  auto* overlay = new Overlay(std::move(drawing), QRectF(0, 0, spec.width, spec.height));
  scene->addItem(overlay);
  return scene;
}

}  // namespace mafc::plot
