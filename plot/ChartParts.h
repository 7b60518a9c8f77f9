// The parts the figures' scenes share: sizes that follow the text size, the
// axes with our own tick labels, the legend's rows, the title's lines, and
// arrows.  Qt, below Chart.cpp and DataChart.cpp.
#pragma once

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <optional>
#include <vector>

#include "plot/Curves.h"
#include "plot/Figure.h"
#include "plot/LabelPlacement.h"
#include "plot/Overlay.h"

namespace mafc::plot {

inline Box BoxOf(const QRectF& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
inline QRectF RectOf(const Box& b) { return {b.left, b.top, b.Width(), b.Height()}; }

// Sizes that follow the text size.
struct Metrics {
  double font;       // pixels
  double margin;
  double radius;     // marker
  double arrow;
  double lineWidth;
  double tick;
  double lane;       // distance between lanes
  double rowHeight;  // legend and key rows
  double sample;     // legend sample length
};
Metrics MetricsFor(double fontPixels, const QFontMetricsF& text);

// A chart added to `scene`: white, no animation, no margins of its own, and
// Qt's legend hidden (ours shows markers, chance lines and bars).
QChart* AddChart(QGraphicsScene& scene);

// A category axis carries our own labels (true minus signs, no "−0", a point
// whatever the locale), one at each tick (`ticks`, or NiceTicks of the
// range), with a grid line at each.
QCategoryAxis* MakeAxis(Range range, const std::optional<Ticks>& ticks, const QString& title,
                        double fontPixels, bool grid);

// A filled triangle with its tip at `tip`, pointing along (dx, dy) in screen
// directions (y down).
QPainterPath Arrow(QPointF tip, double dx, double dy, double size);

// The legend's entries flowed into centred rows across `width`; returns the
// height used.
double LayOutLegend(std::vector<LegendEntry>& entries, const QFontMetricsF& text, const Metrics& m,
                    double left, double top, double width);

// A title wider than the figure wraps, to at most three lines, its font
// shrinking (down to `smallestPixels`) while it needs more.
QStringList FitTitle(const QString& title, QFont& font, double width, double smallestPixels);

}  // namespace mafc::plot
