/*
 * Decodes a picture file held in memory with QImageReader, flattens any transparency onto white
 * and passes the pixels to BlockFromPixels. A step that fails ends the function with nullopt.
 */
#include "support/qt_reference_block.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstddef>

#include "image/pixel_buffer.h"

std::optional<GlobalBlock> TrueColourBlockThePlainWay(std::span<const BYTE> file) {
  QByteArray raw(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  QBuffer device(&raw);
  if (!device.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray format = QImageReader::imageFormat(&device);
  QImageReader reader(&device, format);
  // The format was already found from the bytes, so the reader keeps to it instead of probing
  // again.
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(true);
  // Asked first, as a loader judges the claimed size before decoding: some readers decode
  // differently once their header has been read.
  if (!reader.canRead() || !reader.size().isValid()) return std::nullopt;
  const QImage image = reader.read();
  // The depth is tested before the conversion below, which would make any image 32 bits deep.
  if (image.isNull() || image.depth() < 24) return std::nullopt;
  QImage pixels = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < pixels.height() && image.hasAlphaChannel(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      const int a = qAlpha(row[x]);
      // Weighs the channel against white, with 127 added to round to nearest: black at alpha 128
      // gives 32512 / 255 = 127, alpha 0 gives 255 and alpha 255 keeps the channel.
      const auto over = [a](int channel) { return (channel * a + 255 * (255 - a) + 127) / 255; };
      row[x] = qRgb(over(qRed(row[x])), over(qGreen(row[x])), over(qBlue(row[x])));
    }
  }
  // The buffer only views the rows of `pixels`, which must stay alive and unchanged until
  // BlockFromPixels returns.
  const PixelBuffer buffer{PixelFormat::kBgrx32,
                           pixels.width(),
                           pixels.height(),
                           static_cast<std::size_t>(pixels.bytesPerLine()),
                           std::span<const BYTE>(pixels.constBits(), static_cast<std::size_t>(pixels.sizeInBytes())),
                           {}};
  DibResult block = BlockFromPixels(buffer);
  if (!block.dib) return std::nullopt;
  return std::move(block.dib);
}
