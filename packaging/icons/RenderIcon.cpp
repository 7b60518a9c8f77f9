// Renders the SVG icon to square PNGs at build time, one per size, so that
// the hicolor theme's bitmaps never drift from the drawing:
//
//   mafc-render-icon ICON.svg OUTPUT-PREFIX SIZE...   writes PREFIX-SIZE.png
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: mafc-render-icon ICON.svg OUTPUT-PREFIX SIZE...\n", stderr);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "mafc-render-icon: cannot read the SVG file %s\n", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 4096) {
      std::fprintf(stderr, "mafc-render-icon: bad size %s\n", argv[i]);
      return 2;
    }
    // Premultiplied alpha is what QPainter draws fastest into; the PNG
    // writer converts it back to straight alpha.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    const QString path = QString::fromLocal8Bit(argv[2]) + QLatin1Char('-') +
                         QString::number(size) + QStringLiteral(".png");
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "mafc-render-icon: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
