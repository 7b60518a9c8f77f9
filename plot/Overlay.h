// What is drawn over the laid-out chart, with every position worked out
// beforehand by BuildScene: the title, the legend, the estimates (markers,
// arrows, bars, labels with their leader lines) and the key of labels shown
// as numbers.  Painting only paints.
#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QStringList>
#include <vector>

namespace mafc::plot {

// One legend entry: a sample (a curve's line with its marker, a chance line,
// an interval bar) and its text.  Curves are entries by name, so that a curve
// may stand for something other than a K.
struct LegendEntry {
  // Curve: its line (with its marker when there are points); Points: the
  // marker alone; Chance: a dashed line; Ceiling: a dotted one; Interval: a
  // bar with end ticks; Band: a tinted band with its line; Mark: a
  // threshold's marker on a bar.
  enum class Kind { Curve, Chance, Interval, Points, Ceiling, Band, Mark } kind = Kind::Curve;
  std::size_t style = 0;  // the curve's colour, dashes and marker
  QString text;
  QPointF sampleLeft;     // the sample's left end, on the text's middle line
  QPointF textOrigin;     // baseline
};

struct DrawnEstimate {
  std::size_t style = 0;
  QPainterPath marker;             // filled in the curve's colour, rimmed white
  QPainterPath arrows;             // filled in the curve's colour
  bool hasBar = false;
  QLineF bar;
  bool tickLeft = false, tickRight = false;  // end ticks where the bar ends inside
  QPainterPath barArrows;          // where it is cut at the edge
  double barWidth = 0;             // the bar's pen; 0 for the drawing's lineWidth
  QString label;                   // the text, or its number when keyed
  QRectF labelBox;
  bool leader = false;
};

struct FigureDrawing {
  QStringList title;                // its lines, wrapped to the figure's width
  QFont titleFont;
  std::vector<QPointF> titleOrigins;  // one per line
  QFont textFont;                  // labels and key
  QFont legendFont;                // the legend: textFont, smaller for a legend of many rows
  QFont keyFont;                   // the key: textFont, smaller for a key of many columns
  double lineWidth = 1.5;          // bars
  double tick = 4;                 // half an end tick
  double sampleLength = 30;        // legend samples
  double markerRadius = 5;
  std::vector<QPen> curvePens;     // by style
  std::vector<LegendEntry> legend;
  std::vector<DrawnEstimate> estimates;
  std::vector<std::pair<QPointF, QString>> key;  // baseline origin, "1  text"
  QColor bandColour;               // the Band entry's sample
  QPen bandPen;
  QPen ceilingPen;                 // the Ceiling entry's sample
  std::size_t markStyle = 2;       // the Mark entry's marker shape
  std::vector<std::pair<QLineF, QPen>> topLines;  // over the points (a mean among many)
};

class Overlay : public QGraphicsItem {
 public:
  Overlay(FigureDrawing drawing, QRectF bounds);
  QRectF boundingRect() const override { return bounds_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  FigureDrawing d_;
  QRectF bounds_;
};

}  // namespace mafc::plot
