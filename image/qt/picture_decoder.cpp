#include "image/qt/picture_decoder.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/fault_ahead.h"
#include "image/picture_signature.h"
#include "image/pixel_buffer.h"

namespace {

// The bytes as Qt sees them, without a copy; `file` must outlive the result.
QByteArray Raw(std::span<const BYTE> file) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

bool SideAllowed(long long side) { return side >= 0 && side <= kMaxDibSide; }

// Transparent parts over white paper: a colour of `alpha` 0..255 blended with white.
BYTE OverWhite(int channel, int alpha) {
  return static_cast<BYTE>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

RgbColor ColorOverWhite(QRgb c) {
  const int a = qAlpha(c);
  return {OverWhite(qRed(c), a), OverWhite(qGreen(c), a), OverWhite(qBlue(c), a)};
}

// A 1-bit image of two colours, its rows copied as they are: the block's 1-bit rows have the same
// order of bits, and no 8-bit copy of the picture is made on the way.
DibResult FromMono(const QImage& image) {
  const QImage mono = image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
  if (mono.isNull()) return DibResult::Fail(ReadFault::kNoMemory);
  const std::vector<RgbColor> palette = {ColorOverWhite(mono.color(0)), ColorOverWhite(mono.color(1))};
  DibResult picture = EmptyIndexedBlockFor(mono.width(), mono.height(), palette);
  if (!picture.dib) return picture;
  const auto bytes = static_cast<std::size_t>((mono.width() + 7) / 8);
  // The bits beyond the last pixel are left zero, as the block's packing leaves them.
  const auto last = static_cast<BYTE>(0xFF00u >> (mono.width() % 8 == 0 ? 8 : mono.width() % 8));
  for (int y = 0; y < mono.height() && bytes > 0; ++y) {
    BYTE* out = BlockRowFromTop(picture.dib, y);
    std::memcpy(out, mono.constScanLine(y), bytes);
    out[bytes - 1] &= last;
  }
  return picture;
}

DibResult FromIndexed(const QImage& image) {
  const QImage indexed =
      image.format() == QImage::Format_Indexed8 ? image : image.convertToFormat(QImage::Format_Indexed8);
  if (indexed.isNull()) return DibResult::Fail(ReadFault::kNoMemory);
  std::vector<RgbColor> palette;
  const QList<QRgb> table = indexed.colorTable();
  for (const QRgb c : table) palette.push_back(ColorOverWhite(c));
  if (palette.size() > 256) palette.resize(256);
  const PixelBuffer buffer{PixelFormat::kIndexed8,
                           indexed.width(),
                           indexed.height(),
                           static_cast<std::size_t>(indexed.bytesPerLine()),
                           std::span<const BYTE>(indexed.constBits(), static_cast<std::size_t>(indexed.sizeInBytes())),
                           std::move(palette)};
  return BlockFromPixels(buffer);
}

DibResult FromGrey(const QImage& image) {
  const QImage grey =
      image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
  if (grey.isNull()) return DibResult::Fail(ReadFault::kNoMemory);
  const PixelBuffer buffer{PixelFormat::kGrey8,
                           grey.width(),
                           grey.height(),
                           static_cast<std::size_t>(grey.bytesPerLine()),
                           std::span<const BYTE>(grey.constBits(), static_cast<std::size_t>(grey.sizeInBytes())),
                           {}};
  return BlockFromPixels(buffer);
}

// `image` is taken whole: when it is the only one of its pixels and already of 32 bits, its
// transparent parts are laid on white where they are, not in a copy.
DibResult FromTrueColor(QImage image) {
  // 32-bit pixels go into the block as they are, with one copy; transparent parts are first laid
  // on white, by hand (painting needs no display, but this needs nothing at all).
  const bool alpha = image.hasAlphaChannel();
  const QImage::Format plain = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  QImage pixels = image.format() == plain ? std::move(image) : image.convertToFormat(plain);
  image = QImage();
  if (pixels.isNull()) return DibResult::Fail(ReadFault::kNoMemory);
  if (alpha) {
    for (int y = 0; y < pixels.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
      for (int x = 0; x < pixels.width(); ++x) {
        const RgbColor c = ColorOverWhite(row[x]);
        row[x] = qRgb(c.red, c.green, c.blue);
      }
    }
  }
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as blue, green, red, unused");
  const PixelBuffer buffer{PixelFormat::kBgrx32,
                           pixels.width(),
                           pixels.height(),
                           static_cast<std::size_t>(pixels.bytesPerLine()),
                           std::span<const BYTE>(pixels.constBits(), static_cast<std::size_t>(pixels.sizeInBytes())),
                           {}};
  return BlockFromPixels(buffer);
}

// The block of a decoded image: its colour table kept, grey as grey, the rest true colour.
DibResult FromImage(QImage image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      if (image.colorCount() == 2) return FromMono(image);
      return FromIndexed(image);
    case QImage::Format_Indexed8:
      return FromIndexed(image);
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
      return FromGrey(image);
    default:
      return FromTrueColor(std::move(image));
  }
}

const char* QtFormatName(DecodedFormat format) {
  switch (format) {
    case DecodedFormat::kPng:
      return "png";
    case DecodedFormat::kJpeg:
      return "jpeg";
    case DecodedFormat::kGif:
      return "gif";
    case DecodedFormat::kTiff:
      return "tiff";
    case DecodedFormat::kWebp:
      return "webp";
    case DecodedFormat::kPdf:
      break;
  }
  return "";
}

DibResult FromReadImage(bool read, QImage image) {
  if (!read || image.isNull()) return DibResult::Fail(ReadFault::kUndecodable);
  if (!SideAllowed(image.width()) || !SideAllowed(image.height())) return DibResult::Fail(ReadFault::kTooLarge);
  return FromImage(std::move(image));
}

// Whether the reader's picture is one of 32-bit colour that it will decode, unturned, into an
// image it is given of its size and format: that image can then live in the block itself.
bool ReadsInPlace(QImageReader& reader, QSize size) {
  if (size.isEmpty()) return false;
  const QImage::Format format = reader.imageFormat();
  if (format == QImage::Format_Invalid || QImage::toPixelFormat(format).bitsPerPixel() != 32) return false;
  return reader.transformation() == QImageIOHandler::TransformationNone;
}

// One row of 32-bit pixels of the image's own format as FromTrueColor packs it: into 24 bits of
// blue, green, red, transparent parts laid on white; `out` may start at or before `in`.
void PackRowInPlace(const BYTE* in, QImage::Format format, int width, BYTE* out) {
  const QImage row(in, width, 1, 4 * static_cast<qsizetype>(width), format);
  const bool alpha = row.hasAlphaChannel();
  const QImage::Format plain = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  QImage converted;
  if (format != plain) {
    // Qt's own conversion, a row at a time: a pixel converts the same whatever its neighbours.
    converted = row.convertToFormat(plain);
    in = converted.constBits();
  }
  const auto* pixels = reinterpret_cast<const QRgb*>(in);
  for (int x = 0; x < width; ++x, out += 3) {
    const QRgb pixel = pixels[x];
    const RgbColor c = alpha ? ColorOverWhite(pixel)
                             : RgbColor{static_cast<BYTE>(qRed(pixel)), static_cast<BYTE>(qGreen(pixel)),
                                        static_cast<BYTE>(qBlue(pixel))};
    out[0] = c.blue;
    out[1] = c.green;
    out[2] = c.red;
  }
}

// The picture decoded straight into the rows of its 24-bit block, at 4 bytes a pixel, then packed
// there: the peak is that one image and the file, not the image and the block beside it. A reader
// that makes an image of its own after all gives it to FromImage.
DibResult ReadInPlace(QImageReader& reader, QSize size) {
  const QImage::Format format = reader.imageFormat();
  const int width = size.width();
  const int height = size.height();
  const std::size_t wide = 4 * static_cast<std::size_t>(width);
  DibResult picture = EmptyRgbBlockWithRoom(width, height, wide * static_cast<std::size_t>(height));
  if (!picture.dib) return picture;
  BYTE* rows = picture.dib.data() + kInfoHeaderSize;
  QImage image(rows, width, height, static_cast<qsizetype>(wide), format);
  const bool read = reader.read(&image);
  // An image of the reader's own no longer needs the block; one still over it keeps it until read.
  if (image.constBits() != rows) picture.dib.Free();
  if (!read || image.constBits() != rows || image.size() != size || image.format() != format) {
    return FromReadImage(read, std::move(image));
  }
  // Top down, each row packed at its place in rows of 24 bits: that place never lies past the
  // row's own 32-bit pixels, so nothing is overwritten before it is read; then the rows turned
  // bottom up.
  const std::size_t stride = DibRowBytes(width, 24);
  const std::size_t packed = 3 * static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    BYTE* out = rows + static_cast<std::size_t>(y) * stride;
    PackRowInPlace(rows + static_cast<std::size_t>(y) * wide, format, width, out);
    std::fill(out + packed, out + stride, BYTE{0});
  }
  std::vector<BYTE> swap(stride);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    BYTE* a = rows + static_cast<std::size_t>(top) * stride;
    BYTE* b = rows + static_cast<std::size_t>(bottom) * stride;
    std::memcpy(swap.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, swap.data(), stride);
  }
  picture.dib.Shrink(kInfoHeaderSize + stride * static_cast<std::size_t>(height));
  return picture;
}

DibResult DecodeImage(std::span<const BYTE> file, DecodedFormat format) {
  QByteArray raw = Raw(file);
  QBuffer device(&raw);
  if (!device.open(QIODevice::ReadOnly)) return DibResult::Fail(ReadFault::kReadError);
  QImageReader reader(&device, QtFormatName(format));
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(true);  // a photo of a page stands the way it was taken
  if (!reader.canRead()) return DibResult::Fail(ReadFault::kUndecodable);
  // The header's claim is judged before the decoder allocates anything of its size.
  const QSize claimed = reader.size();
  if (claimed.isValid() && (!SideAllowed(claimed.width()) || !SideAllowed(claimed.height()))) {
    return DibResult::Fail(ReadFault::kTooLarge);
  }
  if (ReadsInPlace(reader, claimed)) return ReadInPlace(reader, claimed);
  QImage image;
  const bool read = reader.read(&image);
  return FromReadImage(read, std::move(image));
}

struct OpenedPdf {
  std::unique_ptr<Poppler::Document> document;
  ReadFault fault = ReadFault::kNone;
};

OpenedPdf OpenPdf(const QByteArray& raw) {
  OpenedPdf pdf;
  pdf.document = Poppler::Document::loadFromData(raw);
  if (!pdf.document) {
    pdf.fault = ReadFault::kUndecodable;
  } else if (pdf.document->isLocked()) {
    pdf.fault = ReadFault::kLocked;
    pdf.document.reset();
  } else if (pdf.document->numPages() <= 0) {
    pdf.fault = ReadFault::kUndecodable;
    pdf.document.reset();
  }
  return pdf;
}

// Poppler's own rule for the size of a rendered page: the points at dpi / 72, to the nearest
// pixel (a page of 154 x 116 points is 642 x 483 pixels at 300 dpi).
PageSize PixelsOf(const Poppler::Page& page, int dpi) {
  const QSizeF points = page.pageSizeF();
  const auto side = [dpi](double pt) { return std::llround(std::max(pt, 0.0) * dpi / 72.0); };
  return {side(points.width()), side(points.height())};
}

// Writes the rows of `band`, rendered for rows `top` onwards, into the 24-bit `dib`; transparent
// parts on white, as FromTrueColor lays them.
void PutBand(const QImage& rendered, int top, GlobalBlock& dib) {
  const bool alpha = rendered.hasAlphaChannel();
  const QImage band = rendered.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const int width = band.width();
  const int height = band.height();
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    BYTE* out = BlockRowFromTop(dib, top + y);
    for (int x = 0; x < width; ++x, out += 3) {
      const RgbColor c = alpha ? ColorOverWhite(in[x])
                               : RgbColor{static_cast<BYTE>(qRed(in[x])), static_cast<BYTE>(qGreen(in[x])),
                                          static_cast<BYTE>(qBlue(in[x]))};
      out[0] = c.blue;
      out[1] = c.green;
      out[2] = c.red;
    }
  }
}

}  // namespace

DibResult DecodePdfPageInBands(std::span<const BYTE> file, const PdfPageChoice& choice, std::size_t bandBytes) {
  if (choice.dpi < kMinPdfDpi || choice.dpi > kMaxPdfDpi) return DibResult::Fail(ReadFault::kBadHeader);
  const QByteArray raw = Raw(file);
  OpenedPdf pdf = OpenPdf(raw);
  if (!pdf.document) return DibResult::Fail(pdf.fault);
  if (choice.page < 1 || choice.page > pdf.document->numPages()) return DibResult::Fail(ReadFault::kNoSuchPage);
  const std::unique_ptr<Poppler::Page> page = pdf.document->page(choice.page - 1);
  if (!page) return DibResult::Fail(ReadFault::kUndecodable);
  const PageSize size = PixelsOf(*page, choice.dpi);
  if (!SideAllowed(size.width) || !SideAllowed(size.height)) return DibResult::Fail(ReadFault::kTooLarge);
  const auto width = static_cast<int>(size.width);
  const auto height = static_cast<int>(size.height);
  // Antialiased, as a screenshot of the plot would be: the colour map's tolerance takes the light
  // fringe away, and the ink left is centred on the line where the vector drawing has it; thin
  // lines are kept solid rather than faded below that tolerance.
  pdf.document->setRenderHint(Poppler::Document::Antialiasing, true);
  pdf.document->setRenderHint(Poppler::Document::TextAntialiasing, true);
  pdf.document->setRenderHint(Poppler::Document::ThinLineSolid, true);
  DibResult picture = EmptyBlockFor(PixelFormat::kRgb24, width, height);
  if (!picture.dib || width == 0 || height == 0) return picture;
  FaultAhead ahead;
  ahead.Start(picture.dib);
  // The page is rendered in bands of rows into the block: Poppler refuses a bitmap of 2 GB or
  // more (a page above about 23170 pixels a side), and a band costs a fraction of the block: an
  // eighth at most, but no less than 16 MB of 32-bit pixels, below which a page is rendered whole.
  if (bandBytes == 0) bandBytes = std::max<std::size_t>(std::size_t{16} << 20, picture.dib.size() / 8);
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
  const int bandRows =
      static_cast<int>(std::clamp<std::size_t>(bandBytes / rowBytes, 1, static_cast<std::size_t>(height)));
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    const QImage band = page->renderToImage(choice.dpi, choice.dpi, 0, top, width, rows);
    // What Poppler could not make comes back empty or of another size: never a picture.
    if (band.isNull()) return DibResult::Fail(ReadFault::kNoMemory);
    if (band.width() != width || band.height() != rows) return DibResult::Fail(ReadFault::kTooLarge);
    PutBand(band, top, picture.dib);
  }
  return picture;
}

PdfInfo InspectPdf(std::span<const BYTE> file) {
  const QByteArray raw = Raw(file);
  const OpenedPdf pdf = OpenPdf(raw);
  if (!pdf.document) return {0, pdf.fault};
  return {pdf.document->numPages(), ReadFault::kNone};
}

PageSize PdfPagePixels(std::span<const BYTE> file, int page, int dpi) {
  const QByteArray raw = Raw(file);
  const OpenedPdf pdf = OpenPdf(raw);
  if (!pdf.document || page < 1 || page > pdf.document->numPages()) return {};
  const std::unique_ptr<Poppler::Page> p = pdf.document->page(page - 1);
  return p ? PixelsOf(*p, dpi) : PageSize{};
}

DibResult DecodePicture(std::span<const BYTE> file, const PdfPageChoice& choice) {
  const std::optional<DecodedFormat> format = SniffDecodedFormat(file.first(std::min(file.size(), kSignatureBytes)));
  if (!format) return DibResult::Fail(ReadFault::kUndecodable);
  if (*format == DecodedFormat::kPdf) return DecodePdfPageInBands(file, choice, 0);
  if (*format == DecodedFormat::kGif) return DecodeGif(file);
  return DecodeImage(file, *format);
}

void PrepareQtPictureDecoding() {
  // Qt's own allocation guard (256 MB) would refuse pictures that the block holds; ours is the side
  // limit checked before decoding, so Qt's is set, once (it is global, and batches decode on
  // several threads), to what the largest picture needs at 4 bytes a pixel.
  QImageReader::setAllocationLimit(static_cast<int>(std::int64_t{kMaxDibSide} * kMaxDibSide * 4 / (1024 * 1024) + 1));
  // Poppler's complaints about a broken file would reach standard error; the loader's message
  // says what the user needs to know.
  Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
}

IPictureDecoder& PreparedQtPictureDecoder() {
  PrepareQtPictureDecoding();
  static QtPictureDecoder decoder;
  return decoder;
}
