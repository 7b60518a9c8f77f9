#include "plot/Overlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "plot/Style.h"

namespace mafc::plot {

Overlay::Overlay(FigureDrawing drawing, QRectF bounds) : d_(std::move(drawing)), bounds_(bounds) {
  setZValue(10);  // above the chart
}

void Overlay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(d_.textFont);

  if (!d_.title.isEmpty()) {
    painter->setFont(d_.titleFont);
    painter->setPen(kTextColour);
    for (qsizetype i = 0; i < d_.title.size(); ++i) painter->drawText(d_.titleOrigins[i], d_.title[i]);
  }

  // The legend.
  painter->setFont(d_.legendFont);
  for (const LegendEntry& e : d_.legend) {
    const QPointF a = e.sampleLeft;
    const QPointF b = a + QPointF(d_.sampleLength, 0);
    switch (e.kind) {
      case LegendEntry::Kind::Curve: {
        painter->setPen(d_.curvePens[e.style]);
        painter->drawLine(a, b);
        if (!d_.estimates.empty()) {
          painter->setPen(QPen(Qt::white, 1));
          painter->setBrush(CurveColour(e.style));
          painter->drawPath(MarkerPath(e.style, (a + b) / 2, d_.markerRadius));
        }
        break;
      }
      case LegendEntry::Kind::Chance: {
        QPen pen = ChanceLinePen(0, metrics.height());
        pen.setColor(QColor(0x70, 0x70, 0x70));
        painter->setPen(pen);
        painter->drawLine(a, b);
        break;
      }
      case LegendEntry::Kind::Points: {
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(CurveColour(e.style));
        painter->drawPath(MarkerPath(e.style, (a + b) / 2, d_.markerRadius));
        break;
      }
      case LegendEntry::Kind::Ceiling: {
        painter->setPen(d_.ceilingPen);
        painter->drawLine(a, b);
        break;
      }
      case LegendEntry::Kind::Band: {
        painter->setPen(Qt::NoPen);
        painter->setBrush(d_.bandColour);
        painter->drawRect(QRectF(a + QPointF(0, -d_.tick * 1.4), b + QPointF(0, d_.tick * 1.4)));
        painter->setPen(d_.bandPen);
        painter->drawLine(a, b);
        break;
      }
      case LegendEntry::Kind::Mark: {
        QPen pen(kAxisColour, d_.lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(a, b);
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(kAxisColour);
        painter->drawPath(MarkerPath(d_.markStyle, (a + b) / 2, d_.markerRadius));
        break;
      }
      case LegendEntry::Kind::Interval: {
        QPen pen(kAxisColour, d_.lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(a, b);
        painter->drawLine(a + QPointF(0, -d_.tick), a + QPointF(0, d_.tick));
        painter->drawLine(b + QPointF(0, -d_.tick), b + QPointF(0, d_.tick));
        break;
      }
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(kTextColour);
    painter->drawText(e.textOrigin, e.text);
  }

  // Bars first, then markers over them, then labels over everything.
  for (const DrawnEstimate& e : d_.estimates) {
    if (!e.hasBar) continue;
    const QColor colour = CurveColour(e.style);
    QPen pen(colour, e.barWidth > 0 ? e.barWidth : d_.lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(e.bar);
    // End ticks across the bar, whichever way it runs.
    const QPointF across = e.bar.length() > 0
                               ? QPointF(-e.bar.dy(), e.bar.dx()) * (d_.tick / e.bar.length())
                               : QPointF(0, d_.tick);
    if (e.tickLeft) painter->drawLine(e.bar.p1() - across, e.bar.p1() + across);
    if (e.tickRight) painter->drawLine(e.bar.p2() - across, e.bar.p2() + across);
    if (!e.barArrows.isEmpty()) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(colour);
      painter->drawPath(e.barArrows);
    }
  }
  for (const DrawnEstimate& e : d_.estimates) {
    const QColor colour = CurveColour(e.style);
    painter->setBrush(colour);
    // A white rim sets a marker off from its bar; a tiny one it would hide.
    const bool rim = e.marker.boundingRect().width() >= 6;
    painter->setPen(rim ? QPen(Qt::white, 1) : QPen(Qt::NoPen));
    if (!e.arrows.isEmpty()) painter->drawPath(e.arrows);
    painter->drawPath(e.marker);
  }
  for (const auto& [line, pen] : d_.topLines) {
    painter->setPen(pen);
    painter->drawLine(line);
  }
  painter->setFont(d_.textFont);
  for (const DrawnEstimate& e : d_.estimates) {
    if (e.label.isEmpty()) continue;
    if (e.leader) {
      // From the marker's edge to the nearest point of the label's box.
      const QPointF centre = e.marker.boundingRect().center();
      const QPointF to(std::clamp(centre.x(), e.labelBox.left(), e.labelBox.right()),
                       std::clamp(centre.y(), e.labelBox.top(), e.labelBox.bottom()));
      QLineF line(centre, to);
      const double skip = d_.markerRadius + 1;
      if (line.length() > skip) {
        line.setP1(line.pointAt(skip / line.length()));
        painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 0.8));
        painter->drawLine(line);
      }
    }
    // A white ground keeps a label readable over a curve or a grid line.
    QColor ground(Qt::white);
    ground.setAlphaF(0.8);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ground);
    painter->drawRect(e.labelBox);
    painter->setPen(kTextColour);
    painter->setBrush(Qt::NoBrush);
    painter->drawText(QPointF(e.labelBox.left(), e.labelBox.top() + metrics.ascent()), e.label);
  }

  // The key of numbered labels.
  painter->setFont(d_.keyFont);
  painter->setPen(kTextColour);
  for (const auto& [origin, text] : d_.key) painter->drawText(origin, text);
  painter->restore();
}

}  // namespace mafc::plot
