/*
 * Expands palette bitmaps into 32-bit images and derives the greyed look of a picture from its
 * alpha and colour. Both functions return new images and leave their input unchanged.
 */
#include "platform/qt/images.h"

QImage ImageFromBitmap(const IndexedBitmap& bitmap, bool faceTransparent) {
  // The index count must match the size exactly, as the loops below rely on it; otherwise the
  // result is a null image.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.indices.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
    return {};
  }
  QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width; ++x) {
      const BYTE index = bitmap.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                                        static_cast<std::size_t>(x)];
      // An index past the end of the palette becomes black.
      const COLORREF colour = index < bitmap.palette.size() ? bitmap.palette[index] : RGB(0, 0, 0);
      const int alpha = faceTransparent && index == kButtonFaceIndex ? 0 : 255;
      line[x] = qRgba(GetRValue(colour), GetGValue(colour), GetBValue(colour), alpha);
    }
  }
  return image;
}

QImage EmbossedImage(const QImage& picture) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage result(source.size(), QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  auto ink = [&source](int x, int y) {
    const QRgb pixel = source.pixel(x, y);
    return qAlpha(pixel) != 0 && (pixel & 0xFFFFFF) != 0xFFFFFF;
  };
  // All white copies go down before any grey. With ink at (0,0) and (1,1), the white from the
  // first lands on (1,1) and the grey pass then covers it.
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (!ink(x, y)) continue;
      if (x + 1 < result.width() && y + 1 < result.height()) result.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
    }
  }
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (ink(x, y)) result.setPixel(x, y, qRgb(128, 128, 128));
    }
  }
  return result;
}
