// The colour plot with a grey grid, as today's sources hold it: a clean 8-bit BMP and a 24-bit BMP
// drawn pixel by pixel, and an antialiased PNG screenshot, a JPEG (quality 75) of it and a PDF page
// of the plot as vector graphics, 640 x 480 pixels at 300 dpi. The plot is described once, as
// shapes in pixel coordinates, and drawn by both painters, so that every file shows the same
// plot; the sample test checks that each digitizes as the 8-bit BMP does.

#include "colour_plot.h"

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QString>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum Ink : std::uint8_t { kPaper = 0, kBlack = 1, kBlue = 2, kRed = 3, kGrid = 4 };
const QRgb kInkColours[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 200), qRgb(200, 0, 0), qRgb(190, 190, 190)};

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDpi = 300;

// A straight piece of a line `thickness` pixels wide, from pixel to pixel, or a filled disc.
struct Shape {
  enum Kind { kLine, kDisc, kBox } kind;
  double x0, y0, x1, y1;  // line ends; disc centre (x0, y0) and radius x1; box corners
  int thickness;
  Ink ink;
};

// The plot: X 0..10 and Y 0..100 on a frame from (80, 420) to (600, 40), a grey grid at every
// labelled tick, y = 9 + x^2 in blue from x = 1 to 9 (its ends halfway between grid lines, well clear
// of other ink, so that Auto Line stops there) and five red dots.
std::vector<Shape> PlotShapes() {
  std::vector<Shape> s;
  const double left = 80, right = 600, top = 40, bottom = 420;
  const auto px = [&](double x) { return left + x / 10.0 * (right - left); };
  const auto py = [&](double y) { return bottom - y / 100.0 * (bottom - top); };
  const auto digits = [&](double x, double y, const std::string& text) {
    static const char* const kGlyphs[] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                          "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                          "111101111101111", "111101111001111"};
    for (const char c : text) {
      const char* glyph = kGlyphs[c - '0'];
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph[row * 3 + col] == '1')
            s.push_back({Shape::kBox, x + col * 2, y + row * 2, x + col * 2 + 2, y + row * 2 + 2, 0, kBlack});
      x += 8;
    }
  };
  for (int i = 0; i <= 10; i += 2) {
    const double x = px(i);
    s.push_back({Shape::kLine, x, top, x, bottom, 1, kGrid});
    s.push_back({Shape::kLine, x, bottom, x, bottom + 8, 2, kBlack});
    digits(x - static_cast<double>(std::to_string(i).size()) * 4, bottom + 14, std::to_string(i));
  }
  for (int i = 0; i <= 100; i += 20) {
    const double y = py(i);
    s.push_back({Shape::kLine, left, y, right, y, 1, kGrid});
    s.push_back({Shape::kLine, left - 8, y, left, y, 2, kBlack});
    digits(left - 14 - static_cast<double>(std::to_string(i).size()) * 8, y - 5, std::to_string(i));
  }
  s.push_back({Shape::kLine, left, bottom, right, bottom, 2, kBlack});
  s.push_back({Shape::kLine, left, bottom, left, top, 2, kBlack});
  const int steps = 200;
  const auto f = [](double x) { return 9.0 + x * x; };
  for (int i = 0; i < steps; ++i) {
    const double a = 1.0 + 8.0 * i / steps;
    const double b = 1.0 + 8.0 * (i + 1) / steps;
    s.push_back({Shape::kLine, px(a), py(f(a)), px(b), py(f(b)), 2, kBlue});
  }
  for (const double x : {1.0, 3.0, 5.0, 7.0, 9.0}) {
    s.push_back({Shape::kDisc, std::round(px(x)), std::round(py(80.0 - 5.0 * x)), 4, 0, 0, kRed});
  }
  return s;
}

// Pixel by pixel, as a paint program draws without antialiasing: a line is a run of squares
// `thickness` wide along its path, a disc the pixels within its radius.
QImage RasterPlot() {
  QImage image(kWidth, kHeight, QImage::Format_Indexed8);
  QList<QRgb> table(kInkColours, kInkColours + 5);
  image.setColorTable(table);
  image.fill(kPaper);
  const auto set = [&](int x, int y, Ink ink) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) image.setPixel(x, y, ink);
  };
  for (const Shape& shape : PlotShapes()) {
    switch (shape.kind) {
      case Shape::kLine: {
        const int n = static_cast<int>(std::max(std::abs(shape.x1 - shape.x0), std::abs(shape.y1 - shape.y0))) + 1;
        for (int i = 0; i <= n; ++i) {
          const double t = static_cast<double>(i) / n;
          const int cx = static_cast<int>(std::lround(shape.x0 + t * (shape.x1 - shape.x0)));
          const int cy = static_cast<int>(std::lround(shape.y0 + t * (shape.y1 - shape.y0)));
          for (int dy = 0; dy < shape.thickness; ++dy)
            for (int dx = 0; dx < shape.thickness; ++dx) set(cx + dx, cy + dy, shape.ink);
        }
        break;
      }
      case Shape::kDisc: {
        const int r = static_cast<int>(shape.x1);
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r)
              set(static_cast<int>(shape.x0) + dx, static_cast<int>(shape.y0) + dy, shape.ink);
        break;
      }
      case Shape::kBox:
        for (int y = static_cast<int>(shape.y0); y < static_cast<int>(shape.y1); ++y)
          for (int x = static_cast<int>(shape.x0); x < static_cast<int>(shape.x1); ++x) set(x, y, shape.ink);
        break;
    }
  }
  return image;
}

// The same shapes as vector graphics, antialiased. A raster pixel (x, y) covers the square from
// (x, y) to (x + 1, y + 1), so a raster line of thickness t at pixel p is centred on p + t / 2.
void PaintPlot(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(QRectF(0, 0, kWidth, kHeight), QColor(kInkColours[kPaper]));
  for (const Shape& shape : PlotShapes()) {
    const QColor colour(kInkColours[shape.ink]);
    switch (shape.kind) {
      case Shape::kLine: {
        const double c = shape.thickness / 2.0;
        QPen pen(colour, shape.thickness, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawLine(QPointF(shape.x0 + c, shape.y0 + c), QPointF(shape.x1 + c, shape.y1 + c));
        break;
      }
      case Shape::kDisc:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(shape.x0 + 0.5, shape.y0 + 0.5), shape.x1 + 0.5, shape.x1 + 0.5);
        break;
      case Shape::kBox:
        painter.fillRect(QRectF(shape.x0, shape.y0, shape.x1 - shape.x0, shape.y1 - shape.y0), colour);
        break;
    }
  }
}

bool Save(const QImage& image, const std::string& path, const char* format, int quality = -1) {
  QImageWriter writer(QString::fromStdString(path), format);
  if (quality >= 0) writer.setQuality(quality);
  return writer.write(image);
}

// 8 bits a pixel with the full 256-entry table, as the other samples' BMPs (Qt would write 4).
bool WriteBmp8(const QImage& image, const std::string& path) {
  std::vector<std::uint8_t> out;
  const auto put16 = [&](unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const auto stride = static_cast<std::uint32_t>((image.width() + 3) / 4 * 4);
  const std::uint32_t offset = 14 + 40 + 4 * 256;
  out.push_back('B');
  out.push_back('M');
  put32(offset + stride * static_cast<std::uint32_t>(image.height()));
  put32(0);
  put32(offset);
  put32(40);
  put32(static_cast<std::uint32_t>(image.width()));
  put32(static_cast<std::uint32_t>(image.height()));
  put16(1);
  put16(8);
  for (int i = 0; i < 6; ++i) put32(0);  // compression, size, resolutions, colours used/important
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0);
    out.insert(out.end(), {static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                           static_cast<std::uint8_t>(qRed(c)), 0});
  }
  for (int y = image.height() - 1; y >= 0; --y) {
    const uchar* row = image.constScanLine(y);
    out.insert(out.end(), row, row + image.width());
    out.resize(out.size() + (stride - static_cast<std::uint32_t>(image.width())), 0);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

bool WritePdf(const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(kDpi);
  // Whole points, as PDF page sizes are kept: the page is a little larger than the plot, which
  // keeps its pixel positions.
  writer.setPageSize(
      QPageSize(QSizeF(std::ceil(kWidth * 72.0 / kDpi), std::ceil(kHeight * 72.0 / kDpi)), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setCreator("scrivel-make-samples");
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  PaintPlot(painter);
  return painter.end();
}

}  // namespace

bool WriteColourPlotSamples(const std::string& dir) {
  bool ok = true;
  const QImage raster = RasterPlot();
  ok &= WriteBmp8(raster, dir + "colour.bmp");
  ok &= Save(raster.convertToFormat(QImage::Format_RGB888), dir + "colour24.bmp", "bmp");

  QImage screenshot(kWidth, kHeight, QImage::Format_RGB32);
  {
    QPainter painter(&screenshot);
    PaintPlot(painter);
  }
  ok &= Save(screenshot, dir + "colour.png", "png");
  ok &= Save(screenshot, dir + "colour.jpg", "jpeg", 75);
  {
    // 8-bit RGB, LZW-coded (Qt's compression 1).
    QImageWriter tiff(QString::fromStdString(dir + "colour.tif"), "tiff");
    tiff.setCompression(1);
    ok &= tiff.write(screenshot.convertToFormat(QImage::Format_RGB888));
  }
  ok &= Save(screenshot, dir + "colour.webp", "webp", 90);
  ok &= WritePdf(dir + "colour.pdf");

  std::ofstream notes(dir + "colour.txt", std::ios::binary);
  notes << "colour.bmp (8-bit BMP), colour24.bmp (24-bit BMP), colour.png (an antialiased screenshot),\n"
           "colour.jpg (the screenshot as a JPEG of quality 75), colour.tif (as an LZW-coded RGB TIFF),\n"
           "colour.webp (as a lossy WebP of quality 90) and colour.pdf (the plot as vector\n"
           "graphics: load it at 300 dpi), all 640 x 480 (the PDF page 642 x 483). Both axes are linear,\n"
           "with a grey grid.\n"
           "  Origin:  pixel (80, 420), value X = 0, Y = 0\n"
           "  X limit: pixel (600, 420), value 10\n"
           "  Y limit: pixel (80, 40), value 100\n"
           "The blue curve is y = 9 + x^2 for x from 1 to 9 (try Auto Line on it); the red dots\n"
           "are the points (1, 75), (3, 65), (5, 55), (7, 45), (9, 35) (try Centroid on them).\n";
  ok &= static_cast<bool>(notes);
  return ok;
}
