#include "plot/Chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <algorithm>
#include <map>

#include "plot/Curves.h"
#include "plot/EstimateItem.h"
#include "plot/Style.h"

namespace mafc::plot {
namespace {

// Enough samples for a curve to look smooth at twice the figure's width.
int SampleCount(const FigureSpec& spec) { return std::max(400, spec.width); }

QPointF Oriented(const FigureSpec& spec, double dprime, double pc) {
  return spec.invert ? QPointF(pc, dprime) : QPointF(dprime, pc);
}

// A category axis carries our own labels (true minus signs, no "−0"), one at
// each tick, with a grid line at each.
QCategoryAxis* MakeAxis(Range range, const QString& title, double fontPixels) {
  auto* axis = new QCategoryAxis;
  axis->setRange(range.lo, range.hi);
  axis->setStartValue(range.lo);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const Ticks ticks = NiceTicks(range, 6);
  for (double v : ticks.values) {
    axis->append(QString::fromStdString(TickLabel(v, ticks.decimals)), v);
  }
  axis->setTitleText(title);
  axis->setTitleFont(FigureFont(fontPixels));
  axis->setTitleBrush(kTextColour);
  axis->setLabelsFont(FigureFont(fontPixels * 0.9));
  axis->setLabelsBrush(kTextColour);
  axis->setLinePen(QPen(kAxisColour, 1));
  axis->setGridLinePen(QPen(kGridColour, 1));
  axis->setMinorGridLineVisible(false);
  return axis;
}

void HideFromLegend(QChart& chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

}  // namespace

std::unique_ptr<QGraphicsScene> BuildScene(const FigureSpec& spec) {
  const double fontPixels = PointsToPixels(spec.fontSize);
  auto scene = std::make_unique<QGraphicsScene>(0, 0, spec.width, spec.height);
  scene->setBackgroundBrush(Qt::white);

  auto* chart = new QChart;
  scene->addItem(chart);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setBackgroundBrush(Qt::white);
  chart->setBackgroundPen(Qt::NoPen);
  chart->setDropShadowEnabled(false);
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  const int margin = qRound(fontPixels * 0.6);
  chart->setMargins(QMargins(margin, margin, margin * 2, margin));
  if (!spec.title.empty()) {
    QFont titleFont = FigureFont(fontPixels * 1.2);
    chart->setTitle(QString::fromStdString(spec.title));
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(kTextColour);
  }

  const QString dprimeTitle = QStringLiteral("d\u2032");
  const QString pcTitle = QStringLiteral("Proportion correct");
  QCategoryAxis* xAxis = MakeAxis(spec.invert ? spec.pc : spec.dprime,
                                  spec.invert ? pcTitle : dprimeTitle, fontPixels);
  QCategoryAxis* yAxis = MakeAxis(spec.invert ? spec.dprime : spec.pc,
                                  spec.invert ? dprimeTitle : pcTitle, fontPixels);
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);

  auto attach = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
  };

  // Chance lines first, so that the curves are drawn over them.
  for (std::size_t i = 0; i < spec.ks.size(); ++i) {
    const double chance = 1.0 / static_cast<double>(spec.ks[i]);
    if (chance < spec.pc.lo || chance > spec.pc.hi) continue;
    auto* line = new QLineSeries;
    line->setPen(ChanceLinePen(i, fontPixels));
    line->append(Oriented(spec, spec.dprime.lo, chance));
    line->append(Oriented(spec, spec.dprime.hi, chance));
    attach(line);
    HideFromLegend(*chart, line);
  }
  std::vector<std::vector<CurvePoint>> curves;
  QAbstractSeries* anchor = nullptr;
  for (std::size_t i = 0; i < spec.ks.size(); ++i) {
    auto* curve = new QLineSeries;
    curve->setName(QStringLiteral("K = %1").arg(spec.ks[i]));
    curve->setPen(CurvePen(i, fontPixels));
    curves.push_back(SampleCurve(spec.ks[i], spec.dprime, spec.pc, SampleCount(spec)));
    QList<QPointF> points;
    for (const CurvePoint& p : curves.back()) points.append(Oriented(spec, p.dprime, p.pc));
    curve->replace(points);
    attach(curve);
    if (anchor == nullptr) anchor = curve;
  }

  QLegend* legend = chart->legend();
  legend->setFont(FigureFont(fontPixels * 0.9));
  legend->setLabelColor(kTextColour);
  legend->setMarkerShape(QLegend::MarkerShapeFromSeries);
  // One row above the plot while the entries fit across; Qt would otherwise
  // elide their texts to nothing, so more K go into a column at the right.
  const QFontMetricsF metrics(legend->font());
  double across = 0;
  for (std::int64_t k : spec.ks) {
    across += metrics.horizontalAdvance(QStringLiteral("K = %1").arg(k)) + 3 * metrics.height();
  }
  legend->setAlignment(across > 0.9 * spec.width ? Qt::AlignRight : Qt::AlignTop);

  chart->setGeometry(0, 0, spec.width, spec.height);
  chart->layout()->activate();
  QCoreApplication::processEvents();

  std::map<std::int64_t, std::size_t> curveOf;
  for (std::size_t i = 0; i < spec.ks.size(); ++i) curveOf.emplace(spec.ks[i], i);
  auto* marks = new EstimateItem(chart, anchor, spec, curveOf, fontPixels);
  scene->addItem(marks);
  return scene;
}

}  // namespace mafc::plot
