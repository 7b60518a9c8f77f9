#include "plot/EstimateItem.h"

#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "plot/Curves.h"
#include "plot/Style.h"

namespace mafc::plot {
namespace {

// A filled triangle with its tip at `tip`, pointing along (dx, dy) in screen
// directions (y down).
void DrawArrow(QPainter& painter, QPointF tip, double dx, double dy, double size) {
  const double length = std::hypot(dx, dy);
  const QPointF along(dx / length, dy / length);
  const QPointF across(-along.y(), along.x());
  const QPointF base = tip - along * size;
  QPainterPath path;
  path.moveTo(tip);
  path.lineTo(base + across * (size * 0.5));
  path.lineTo(base - across * (size * 0.5));
  path.closeSubpath();
  painter.drawPath(path);
}

}  // namespace

EstimateItem::EstimateItem(QChart* chart, QAbstractSeries* anchor,
                           const FigureSpec& spec,
                           std::map<std::int64_t, std::size_t> curveOf,
                           double fontPixels)
    : chart_(chart),
      anchor_(anchor),
      spec_(spec),
      curveOf_(std::move(curveOf)),
      fontPixels_(fontPixels) {
  setZValue(10);  // above the chart
}

QRectF EstimateItem::boundingRect() const { return chart_->geometry(); }

void EstimateItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*,
                         QWidget*) {
  if (anchor_ == nullptr) return;
  const QRectF area = chart_->plotArea();
  const double radius = std::max(2.5, fontPixels_ * 0.3);
  const double tick = radius * 1.3;
  const double arrow = radius * 2.6;
  const double lineWidth = std::max(1.25, fontPixels_ / 10);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  auto at = [&](double x, double y) { return chart_->mapToPosition(QPointF(x, y), anchor_); };

  for (const Estimate& e : spec_.estimates) {
    const auto found = curveOf_.find(e.k);
    const QColor colour = CurveColour(found == curveOf_.end() ? 0 : found->second);
    const PlacedEstimate placed = PlaceEstimate(e, spec_);
    const QPointF point = at(placed.x, placed.y);

    if (placed.hasBar) {
      QPen pen(colour, lineWidth);
      pen.setCapStyle(Qt::FlatCap);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      const QPointF lo = at(placed.barLo, placed.y);
      const QPointF hi = at(placed.barHi, placed.y);
      painter->drawLine(lo, hi);
      // An end inside the axes gets a tick; an end cut at the edge an arrow.
      painter->setBrush(colour);
      painter->setPen(Qt::NoPen);
      for (const auto& [end, cut, direction] :
           {std::tuple{lo, placed.barLoCut, -1.0}, std::tuple{hi, placed.barHiCut, 1.0}}) {
        if (cut) {
          DrawArrow(*painter, end, direction, 0, arrow * 0.8);
        } else {
          painter->setPen(pen);
          painter->drawLine(end + QPointF(0, -tick), end + QPointF(0, tick));
          painter->setPen(Qt::NoPen);
        }
      }
    }

    // A point beyond an edge is an arrow pointing out across it, its tip on
    // the edge; a point within the axes is a dot with a white rim.
    painter->setBrush(colour);
    if (placed.outX != 0 || placed.outY != 0) {
      painter->setPen(QPen(Qt::white, 1));
      DrawArrow(*painter, point, placed.outX, -placed.outY, arrow);
    } else {
      painter->setPen(QPen(Qt::white, 1));
      painter->drawEllipse(point, radius, radius);
    }

    if (!e.label.empty()) {
      const QFont font = FigureFont(fontPixels_ * 0.75);
      painter->setFont(font);
      painter->setPen(kTextColour);
      const QString text = QString::fromStdString(e.label);
      const QFontMetricsF metrics(font);
      const double gap = radius + 2;
      QPointF origin(point.x() + gap, point.y() - gap);
      // Kept inside the plot: left of the point near the right edge, below
      // it near the top.
      if (origin.x() + metrics.horizontalAdvance(text) > area.right()) {
        origin.setX(point.x() - gap - metrics.horizontalAdvance(text));
      }
      if (origin.y() - metrics.ascent() < area.top()) {
        origin.setY(point.y() + gap + metrics.ascent());
      }
      painter->drawText(origin, text);
    }
  }
  painter->restore();
}

}  // namespace mafc::plot
