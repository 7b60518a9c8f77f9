// A figure's Qt Charts scene: the chart with its curves, chance lines, axes
// and legend, and the estimates drawn over it, laid out at the figure's size.
#pragma once

#include <QGraphicsScene>
#include <memory>

#include "plot/Figure.h"

namespace mafc::plot {

// The scene, laid out at spec.width × spec.height logical pixels from (0, 0),
// ready to be rendered onto any painter.  Needs a QApplication.
std::unique_ptr<QGraphicsScene> BuildScene(const FigureSpec& spec);
// The same for a figure of kind Data (DataChart.cpp).
std::unique_ptr<QGraphicsScene> BuildDataScene(const FigureSpec& spec);

}  // namespace mafc::plot
