/*
 * Turns a text size into the sizes a figure is drawn with, and uses them to build the chart, its
 * axes, arrows, legend rows and title lines. MetricsFor comes first, since LayOutLegend spaces its
 * entries by the Metrics it is handed and needs the same font metrics the legend is drawn with.
 * LayOutLegend and FitTitle write into their arguments (entry positions, the title font's size),
 * so BuildScene reads those back afterwards and stacks the plot below the heights they give.
 */
#include "plot/ChartParts.h"

#include <algorithm>
#include <cmath>
#include <QGraphicsLayout>
#include <QLegend>

#include "plot/Style.h"

namespace mafc::plot {
namespace {

// A target for shrinking, not a cut: at the smallest font FitTitle returns however many lines
// there are.
constexpr qsizetype kTitleLines = 3;

// The title in lines of at most `width`, broken between words (inside a
// word only when it is wider than a line alone).
QStringList WrapTitle(const QString& title, const QFontMetricsF& metrics, double width) {
  QStringList lines;
  QString line;
  const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
  for (const QString& word : title.split(u' ', Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + u' ' + word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    // The word starts a new line and is added letter by letter; if it fits whole, it stays in
    // `line` and the next word may still join it.
    if (!line.isEmpty()) lines.push_back(line);
    line.clear();
    for (const QChar c : word) {
      // A letter wider than `width` still gets a line of its own, and no empty line is stored.
      if (!line.isEmpty() && !fits(line + c)) {
        lines.push_back(line);
        line.clear();
      }
      line += c;
    }
  }
  if (!line.isEmpty()) lines.push_back(line);
  return lines;
}

}  // namespace

Metrics MetricsFor(double fontPixels, const QFontMetricsF& text) {
  Metrics m;
  m.font = fontPixels;
  m.margin = std::round(fontPixels * 0.6);
  // The floors keep small figures legible: at 20 px the radius is 6, at 8 px it is 2.5 rather than
  // 2.4.
  m.radius = std::max(2.5, fontPixels * 0.3);
  m.arrow = m.radius * 2.2;
  m.lineWidth = std::max(1.25, fontPixels / 10);
  m.tick = m.radius * 1.1;
  // A lane holds a label beside its bar without touching the next lane's.
  m.lane = std::max(2 * m.radius + 4, text.height()) + 2;
  m.rowHeight = text.height() * 1.25;
  m.sample = text.height() * 2.2;
  return m;
}

QChart* AddChart(QGraphicsScene& scene) {
  auto* chart = new QChart;
  scene.addItem(chart);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setBackgroundBrush(Qt::white);
  chart->setBackgroundPen(Qt::NoPen);
  chart->setDropShadowEnabled(false);
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->legend()->hide();
  return chart;
}

QCategoryAxis* MakeAxis(Range range, const std::optional<Ticks>& given, const QString& title,
                        double fontPixels, bool grid) {
  auto* axis = new QCategoryAxis;
  axis->setRange(range.lo, range.hi);
  axis->setStartValue(range.lo);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const Ticks ticks = given ? *given : NiceTicks(range, 6);
  for (std::size_t i = 0; i < ticks.values.size(); ++i) {
    // A category ends at its tick, which is where its label stands. Qt ignores a repeated label or
    // a value not above the last, so ticks must rise and their labels differ.
    axis->append(QString::fromStdString(ticks.labels[i]), ticks.values[i]);
  }
  axis->setTitleText(title);
  axis->setTitleFont(FigureFont(fontPixels));
  axis->setTitleBrush(kTextColour);
  axis->setLabelsFont(FigureFont(fontPixels * 0.9));
  axis->setLabelsBrush(kTextColour);
  axis->setLinePen(QPen(kAxisColour, 1));
  axis->setGridLinePen(QPen(kGridColour, 1));
  axis->setGridLineVisible(grid);
  axis->setMinorGridLineVisible(false);
  return axis;
}

QPainterPath Arrow(QPointF tip, double dx, double dy, double size) {
  // Only the direction of (dx, dy) counts, and it must not be zero. Tip (100, 50), direction (1,
  // 0) and size 10 give base corners (90, 55) and (90, 45).
  const double length = std::hypot(dx, dy);
  const QPointF along(dx / length, dy / length);
  const QPointF across(-along.y(), along.x());
  const QPointF base = tip - along * size;
  QPainterPath path;
  path.moveTo(tip);
  path.lineTo(base + across * (size * 0.5));
  path.lineTo(base - across * (size * 0.5));
  path.closeSubpath();
  return path;
}

double LayOutLegend(std::vector<LegendEntry>& entries, const QFontMetricsF& text, const Metrics& m,
                    double left, double top, double width) {
  const double spacing = text.height();
  const double gap = text.height() * 0.35;
  // Rows point into `entries`, which must not be resized while they are in use.
  std::vector<std::vector<LegendEntry*>> rows(1);
  std::vector<double> rowWidths(1, 0);
  for (LegendEntry& e : entries) {
    const double w = m.sample + gap + text.horizontalAdvance(e.text);
    // An entry wider than `width` still gets a row to itself. With width 300, spacing 20 and
    // entries of 120, two fit (260) and the third wraps.
    if (!rows.back().empty() && rowWidths.back() + spacing + w > width) {
      rows.emplace_back();
      rowWidths.push_back(0);
    }
    rowWidths.back() += (rows.back().empty() ? 0 : spacing) + w;
    rows.back().push_back(&e);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A row too wide to centre starts at `left` instead of running off that side.
    double x = left + std::max(0.0, (width - rowWidths[r]) / 2);
    const double middle = top + m.rowHeight * (r + 0.5);
    for (LegendEntry* e : rows[r]) {
      e->sampleLeft = QPointF(x, middle);
      e->textOrigin = QPointF(x + m.sample + gap, middle - text.height() / 2 + text.ascent());
      x += m.sample + gap + text.horizontalAdvance(e->text) + spacing;
    }
  }
  // `rows` starts with one empty row, so no entries must be answered separately with 0.
  return entries.empty() ? 0 : m.rowHeight * rows.size();
}

QStringList FitTitle(const QString& title, QFont& font, double width, double smallestPixels) {
  for (;;) {
    QStringList lines = WrapTitle(title, QFontMetricsF(font), width);
    // Truncation makes each step smaller by at least a pixel: from 24 with a floor of 18, the
    // sizes tried are 24, 21 and 18. `smallestPixels` must be above zero for the loop to be sure
    // to end.
    const int smaller = static_cast<int>(font.pixelSize() * 0.9);
    if (lines.size() <= kTitleLines || smaller < smallestPixels) return lines;
    font.setPixelSize(smaller);
  }
}


}  // namespace mafc::plot
