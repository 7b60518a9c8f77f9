#include "plot/Style.h"

#include <QFontDatabase>
#include <array>

namespace mafc::plot {
namespace {

// Okabe–Ito, in an order that keeps neighbouring curves far apart in hue and
// lightness; their yellow is left out, being too faint on white.
constexpr std::array<QRgb, 7> kPalette{
    0x0072B2,  // blue
    0xD55E00,  // vermillion
    0x009E73,  // bluish green
    0xCC79A7,  // reddish purple
    0xE69F00,  // orange
    0x56B4E9,  // sky blue
    0x000000,  // black
};

// Dash patterns in units of the pen width.  The solid line is one dash
// longer than any curve: Qt Charts draws a truly solid series segment by
// segment, which an SVG would hold as hundreds of separate lines with visible
// joints, while any dashed pen makes it draw one path.
QVector<qreal> DashPattern(std::size_t index) {
  switch (index % 4) {
    case 1: return {5, 2};
    case 2: return {1, 1.6};
    case 3: return {6, 2, 1, 2};
    default: return {1e6, 1};
  }
}

}  // namespace

QColor CurveColour(std::size_t index) {
  return QColor::fromRgb(kPalette[index % kPalette.size()]);
}

QPen CurvePen(std::size_t index, double fontPixels) {
  QPen pen(CurveColour(index), std::max(1.5, fontPixels / 8));
  pen.setDashPattern(DashPattern(index));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QPen ChanceLinePen(std::size_t index, double fontPixels) {
  QColor colour = CurveColour(index);
  colour.setAlphaF(0.6);
  QPen pen(colour, std::max(1.0, fontPixels / 16));
  pen.setDashPattern({4, 4});
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QFont FigureFont(double pixels) {
  // DejaVu Sans has both U+2032 and U+2212; IPAGothic has them too.
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"DejaVu Sans", "IPAGothic", "Liberation Sans"}) {
      if (installed.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  QFont font(family);
  font.setPixelSize(std::max(1, qRound(pixels)));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace mafc::plot
