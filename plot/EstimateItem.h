// Estimates drawn over a laid-out chart: a point on its K's curve, the
// confidence interval as a horizontal bar with end ticks, an arrow at the edge
// for a point or bar end beyond the axes, and the row's label.
#pragma once

#include <QGraphicsItem>
#include <cstdint>
#include <map>

#include "plot/Figure.h"

class QChart;
class QAbstractSeries;

namespace mafc::plot {

class EstimateItem : public QGraphicsItem {
 public:
  // `curveOf` gives each K its curve's index (colour); `anchor` is any series
  // on the chart's axes, through which values are mapped to positions.
  EstimateItem(QChart* chart, QAbstractSeries* anchor, const FigureSpec& spec,
               std::map<std::int64_t, std::size_t> curveOf, double fontPixels);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
             QWidget* widget) override;

 private:
  QChart* chart_;
  QAbstractSeries* anchor_;
  FigureSpec spec_;
  std::map<std::int64_t, std::size_t> curveOf_;
  double fontPixels_;
};

}  // namespace mafc::plot
