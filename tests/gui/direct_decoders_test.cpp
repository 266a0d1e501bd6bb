// The direct PNG, JPEG, TIFF and WebP readers against the Qt decoder on the same files: whatever they read,
// the block is byte for byte the one the Qt decoder gives; the kinds they leave alone are named,
// and the common kinds must be theirs, so that the test cannot pass by leaving everything alone.

#include "image/direct_decoders.h"

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "image/dib.h"
#include "image/picture_signature.h"
#include "image/pixel_buffer.h"
#include "image/qt/picture_decoder.h"
#include "support/qt_reference_block.h"
#include "tests/support/corpus.h"

// Last: libjpeg needs <cstdio> first.
#include <jpeglib.h>

Q_DECLARE_METATYPE(ReadFault)

namespace {

using Bytes = std::vector<BYTE>;

// The length is passed along, so zero bytes inside a picture do not end the array early; an empty
// block gives an empty array, which the row "empty" relies on.
QByteArray ToArray(const Bytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}
Bytes ToBytes(const QByteArray& a) { return Bytes(a.begin(), a.end()); }

// The defaults give a small picture with an odd width, so that rows end in the middle of a byte at
// low depths (37 pixels of 1 bit take 5 bytes with 3 bits to spare) and 24-bit rows of 111 bytes
// are no multiple of four.
struct PngPicture {
  int width = 37;
  int height = 23;
  int colorType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  bool interlaced = false;
  int paletteSize = 0;             // palette pictures: entries, and every index below it is used
  int alphaEntries = 0;            // palette pictures: entries of the tRNS chunk
  bool transparentColour = false;  // grey and RGB pictures: a tRNS colour
};

// libpng hands the file over in pieces, so each call appends to what is there. The pointer it
// gives back is the `&out` that WritePng passed to png_set_write_fn.
void AppendToBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Seeded noise in every sample, so that each value a pixel can hold turns up.
Bytes WritePng(const PngPicture& p) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) qFatal("cannot write the PNG");
  png_set_write_fn(png, &out, AppendToBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), p.depth, p.colorType,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::mt19937 random(static_cast<unsigned>(p.colorType * 100 + p.depth + p.paletteSize));
  std::vector<png_color> palette(static_cast<std::size_t>(p.paletteSize));
  for (png_color& c : palette) c = {BYTE(random()), BYTE(random()), BYTE(random())};
  std::vector<BYTE> alphas(static_cast<std::size_t>(p.alphaEntries));
  for (BYTE& a : alphas) a = BYTE(random());
  if (!alphas.empty()) alphas[0] = 0;
  if (p.paletteSize > 0) png_set_PLTE(png, info, palette.data(), p.paletteSize);
  png_color_16 colour{};
  colour.red = colour.green = colour.blue = colour.gray = 1;
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), p.alphaEntries, nullptr);
  if (p.transparentColour) png_set_tRNS(png, info, nullptr, 0, &colour);
  png_write_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const int samplesPerRow = static_cast<int>(rowBytes * 8 / static_cast<std::size_t>(p.depth));
  const int channels = samplesPerRow / p.width;
  std::vector<Bytes> rows(static_cast<std::size_t>(p.height), Bytes(rowBytes));
  for (Bytes& row : rows) {
    for (int s = 0; s < samplesPerRow; ++s) {
      auto v = static_cast<unsigned>(random() & ((1u << p.depth) - 1));
      if (p.paletteSize > 0) v %= static_cast<unsigned>(p.paletteSize);
      // A third of the pixels of the transparent colour, a third with samples near it.
      const int pixel = s / channels;
      if (p.transparentColour && pixel % 3 == 0) v = 1;
      if (p.transparentColour && pixel % 3 == 1) v &= 3;
      if (p.depth == 16) {
        row[static_cast<std::size_t>(2 * s)] = BYTE(v >> 8);
        row[static_cast<std::size_t>(2 * s + 1)] = BYTE(v);
      } else {
        const int bit = s * p.depth;
        row[static_cast<std::size_t>(bit / 8)] |= BYTE(v << (8 - p.depth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (Bytes& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The CRC-32 that PNG puts after each chunk, worked out bit by bit. `0u - (crc & 1u)` is all ones
// when the low bit is set and 0 otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc(const BYTE* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The PNG with its header claiming `width` x `height`, the header's checksum made right.
Bytes PngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
  // PNG numbers have the high byte first: 60000 is written as 00 00 EA 60.
  const auto put = [&png](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = BYTE(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  // The signature takes bytes 0 to 7 and the chunk length 8 to 11. The checksum covers the chunk's
  // type and its data, 4 + 13 = 17 bytes from offset 12, and so has to be computed after both
  // sizes are written.
  put(29, Crc(png.data() + 12, 17));
  return png;
}

// A plot with a noisy background, in colour or grey.
QImage Plot(QImage::Format format) {
  QImage image(45, 29, QImage::Format_RGB32);
  std::mt19937 random(45);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int n = static_cast<int>(random() % 20);
      image.setPixel(x, y, qRgb(235 + n, 240 + n / 2, 230 + n));
    }
  // The curve is a sawtooth with one dot to a column: x = 4 is at height 28, and x = 5 wraps to 35
  // % 29 = 6. Such hard edges of strong colour on a pale ground give the JPEG coder something to
  // blur.
  for (int x = 0; x < image.width(); ++x) image.setPixel(x, (x * 7) % image.height(), qRgb(200, 10, 30));
  for (int y = 0; y < image.height(); ++y) image.setPixel(20, y, qRgb(0, 0, 160));
  return image.convertToFormat(format);
}

// The plot at 1800 x 1600, whose 24-bit block (8.6 MB) is large enough to be a mapping of its own,
// whose pages are faulted in on another thread while the decoder fills it.
QImage BigPlot(QImage::Format format) { return Plot(format).scaled(1800, 1600); }

Bytes WriteJpeg(const QImage& image, int quality, bool progressive) {
  QByteArray out;
  QBuffer device(&out);
  device.open(QIODevice::WriteOnly);
  QImageWriter writer(&device, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  if (!writer.write(image)) qFatal("cannot write the JPEG");
  return ToBytes(out);
}

// A CMYK JPEG (with the Adobe marker libjpeg writes for one), of seeded noise in every ink.
Bytes WriteCmykJpeg(int width, int height) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::mt19937 random(7);
  std::vector<JSAMPLE> row(4 * static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (JSAMPLE& s : row) s = static_cast<JSAMPLE>(random());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  Bytes bytes(out, out + size);
  std::free(out);
  jpeg_destroy_compress(&c);
  return bytes;
}

// The JPEG with an Exif segment giving the picture's orientation (6: on its side), in the byte
// order of Motorola ('M') or Intel ('I'); orientation 0 leaves the tag out.
Bytes WithExifOrientation(Bytes jpeg, BYTE orientation = 6, char order = 'M') {
  Bytes app1 = {0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M',         0, 42, 0, 0, 0, 8,
                0,    1,    0x01, 0x12, 0,   3,   0,   0,   0, 1, 0,   orientation, 0, 0,  0, 0, 0, 0};
  if (orientation == 0) app1[21] = 0x13;  // another tag in its place
  if (order == 'I') {
    // The same values, least significant byte first.
    app1 = {0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, 'I',         'I', 42, 0, 8, 0, 0, 0,
            1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, orientation, 0,   0,  0, 0, 0, 0, 0};
  }
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

// Finds the first baseline (C0) or progressive (C2) frame header. After the marker come two bytes
// of length and one of precision, then the height and the width, high byte first. Nothing else
// needs changing, as JPEG keeps no checksum of its header.
Bytes JpegClaiming(Bytes jpeg, int width, int height) {
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = BYTE(height >> 8);
      jpeg[i + 6] = BYTE(height);
      jpeg[i + 7] = BYTE(width >> 8);
      jpeg[i + 8] = BYTE(width);
      return jpeg;
    }
  }
  qFatal("no frame header");
}

// The PNG with one byte of its first IDAT chunk's data changed, its checksum left as it was.
Bytes WithBadIdatChecksum(Bytes png) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length =
        (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) | png[at + 3];
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0 && length > 2) {
      png[at + 8 + length / 2] ^= 0x55;
      return png;
    }
    at += 12 + length;
  }
  qFatal("no IDAT chunk");
}

// The PNG's chunks around its image data kept, the data inflated, changed by `change` (the
// filtered rows, a filter byte before each), deflated again as one IDAT chunk of the right
// checksum; `breakAdler` spoils the stream's own checksum at its end.
Bytes WithImageData(const Bytes& png, const std::function<void(Bytes&)>& change, bool breakAdler = false) {
  const auto chunkLength = [&png](std::size_t at) {
    return (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) |
           png[at + 3];
  };
  Bytes before(png.begin(), png.begin() + 8);
  Bytes after;
  Bytes compressed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = chunkLength(at);
    const auto chunk = png.begin() + static_cast<std::ptrdiff_t>(at);
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), chunk + 8, chunk + 8 + static_cast<std::ptrdiff_t>(length));
    } else {
      Bytes& into = compressed.empty() ? before : after;
      into.insert(into.end(), chunk, chunk + 12 + static_cast<std::ptrdiff_t>(length));
    }
    at += 12 + length;
  }
  const std::uint32_t width =
      (std::uint32_t{png[16]} << 24) | (std::uint32_t{png[17]} << 16) | (std::uint32_t{png[18]} << 8) | png[19];
  const std::uint32_t height =
      (std::uint32_t{png[20]} << 24) | (std::uint32_t{png[21]} << 16) | (std::uint32_t{png[22]} << 8) | png[23];
  Bytes rows((3 * std::size_t{width} + 1) * height);
  uLongf rowsSize = static_cast<uLongf>(rows.size());
  if (uncompress(rows.data(), &rowsSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK) {
    qFatal("cannot inflate the PNG's data");
  }
  change(rows);
  Bytes data(compressBound(static_cast<uLong>(rows.size())));
  uLongf dataSize = static_cast<uLongf>(data.size());
  if (compress(data.data(), &dataSize, rows.data(), static_cast<uLong>(rows.size())) != Z_OK) qFatal("cannot deflate");
  data.resize(dataSize);
  if (breakAdler) data.back() ^= 0x01;
  Bytes chunk = {
      BYTE(data.size() >> 24), BYTE(data.size() >> 16), BYTE(data.size() >> 8), BYTE(data.size()), 'I', 'D', 'A', 'T'};
  chunk.insert(chunk.end(), data.begin(), data.end());
  const std::uint32_t crc = Crc(chunk.data() + 4, chunk.size() - 4);
  for (int i = 0; i < 4; ++i) chunk.push_back(BYTE(crc >> (24 - 8 * i)));
  before.insert(before.end(), chunk.begin(), chunk.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// The PNG with a chunk inserted after its header, its checksum spoilt when `badCrc`.
Bytes WithChunkAfterHeader(const Bytes& png, const char* type, const Bytes& data, bool badCrc) {
  Bytes chunk = {BYTE(data.size() >> 24), BYTE(data.size() >> 16), BYTE(data.size() >> 8), BYTE(data.size())};
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  const std::uint32_t crc = Crc(chunk.data() + 4, chunk.size() - 4) ^ (badCrc ? 1u : 0u);
  for (int i = 0; i < 4; ++i) chunk.push_back(BYTE(crc >> (24 - 8 * i)));
  Bytes out(png.begin(), png.begin() + 33);  // the signature and the header chunk
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

struct TiffPicture {
  int width = 37;
  int height = 23;
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  std::uint16_t bits = 8;
  std::uint16_t samples = 3;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t orientation = 0;  // 0: no tag
  std::uint32_t rowsPerStrip = 5;
  bool tiled = false;
  bool associatedAlpha = false;  // four samples: the fourth one's kind
};

// Seeded noise in every sample, written with libtiff into a file of its own and read back.
Bytes WriteTiff(const TiffPicture& p) {
  const QTemporaryDir dir;
  const QByteArray path = dir.filePath(QStringLiteral("p.tif")).toLocal8Bit();
  TIFF* tiff = TIFFOpen(path.constData(), "w");
  if (tiff == nullptr) qFatal("cannot write the TIFF");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(p.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(p.height));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, p.photometric);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, p.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, p.samples);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, p.compression);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, p.planar);
  if (p.orientation != 0) TIFFSetField(tiff, TIFFTAG_ORIENTATION, p.orientation);
  if (p.samples == 4 || (p.samples == 2 && p.photometric != PHOTOMETRIC_PALETTE)) {
    const std::uint16_t extra = p.associatedAlpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  std::mt19937 random(static_cast<unsigned>(p.photometric * 100 + p.bits * 10 + p.samples + p.compression));
  if (p.photometric == PHOTOMETRIC_PALETTE) {
    std::vector<std::uint16_t> red(std::size_t{1} << p.bits), green(red.size()), blue(red.size());
    for (std::size_t i = 0; i < red.size(); ++i) {
      red[i] = static_cast<std::uint16_t>(random());
      green[i] = static_cast<std::uint16_t>(random());
      blue[i] = static_cast<std::uint16_t>(random());
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  const std::size_t planes = p.planar == PLANARCONFIG_SEPARATE ? p.samples : 1;
  const std::size_t rowSamples = static_cast<std::size_t>(p.width) * (planes == 1 ? p.samples : 1);
  const std::size_t rowBytes = (rowSamples * p.bits + 7) / 8;
  // Plotted lines on a white page with noise, for the fax coders; noise in every bit otherwise.
  const auto fill = [&](Bytes& row, int y) {
    for (BYTE& b : row) b = BYTE(random());
    if (p.bits == 1 && y % 3 != 0) std::fill(row.begin(), row.end(), BYTE(0));
  };
  if (p.tiled) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16u);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16u);
    Bytes tile(static_cast<std::size_t>(TIFFTileSize(tiff)));
    for (BYTE& b : tile) b = BYTE(random());
    for (std::uint32_t t = 0; t < TIFFNumberOfTiles(tiff); ++t)
      TIFFWriteEncodedTile(tiff, t, tile.data(), static_cast<tmsize_t>(tile.size()));
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip);
    Bytes row(rowBytes);
    for (std::size_t plane = 0; plane < planes; ++plane) {
      for (int y = 0; y < p.height; ++y) {
        fill(row, y);
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), static_cast<std::uint16_t>(plane)) < 0)
          qFatal("cannot write a TIFF row");
      }
    }
  }
  TIFFClose(tiff);
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the TIFF back");
  return ToBytes(file.readAll());
}

// The noisy plot, its alpha: none, rising from left to right, or seeded noise of every value.
enum class WebpAlpha { kNone, kRamp, kNoise };

QImage WebpPlot(WebpAlpha alpha, int width = 45, int height = 29) {
  const QImage plot = Plot(QImage::Format_RGBA8888).copy(0, 0, width, height);
  QImage image = plot;
  std::mt19937 random(29);
  if (alpha != WebpAlpha::kNone)
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const uint a = alpha == WebpAlpha::kRamp ? uint(x * 5) : uint(random() & 0xFF);
        image.setPixel(x, y, (plot.pixel(x, y) & 0xFFFFFF) | (a << 24));
      }
  return image;
}

// The image coded by libwebp, lossy at `quality` or lossless (quality 0), with its alpha or not.
Bytes EncodeWebp(const QImage& image, int quality, bool alpha) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  std::uint8_t* out = nullptr;
  std::size_t size = 0;
  if (alpha) {
    size = quality == 0 ? WebPEncodeLosslessRGBA(image.constBits(), image.width(), image.height(),
                                                 static_cast<int>(image.bytesPerLine()), &out)
                        : WebPEncodeRGBA(image.constBits(), image.width(), image.height(),
                                         static_cast<int>(image.bytesPerLine()), static_cast<float>(quality), &out);
  } else {
    size = quality == 0 ? WebPEncodeLosslessRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                                static_cast<int>(rgb.bytesPerLine()), &out)
                        : WebPEncodeRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                        static_cast<int>(rgb.bytesPerLine()), static_cast<float>(quality), &out);
  }
  if (size == 0) qFatal("cannot write the WebP");
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// The noisy plot coded by libwebp, lossy at `quality` or lossless (quality 0).
Bytes WriteWebp(int quality, WebpAlpha alpha = WebpAlpha::kNone) {
  return EncodeWebp(WebpPlot(alpha), quality, alpha != WebpAlpha::kNone);
}

struct WebpAnimation {
  bool alpha = true;
  bool blend = false;  // the first frame blended on the canvas, else copied
  int left = 0;        // the first frame's place on the 60 x 40 canvas (even, as the format has it)
  int top = 0;
  int quality = 75;
};

// An animation of two frames, the first as `a` places it, the second the plot turned over.
Bytes WriteAnimatedWebp(const WebpAnimation& a) {
  const int width = 60 - a.left;
  const int height = 40 - a.top;
  const WebpAlpha alpha = a.alpha ? WebpAlpha::kNoise : WebpAlpha::kNone;
  const Bytes first = EncodeWebp(WebpPlot(alpha, std::min(width, 45), std::min(height, 29))
                                     .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                 a.quality, a.alpha);
  const Bytes second = EncodeWebp(WebpPlot(alpha).mirrored(true, true), a.quality, a.alpha);
  WebPMux* mux = WebPMuxNew();
  WebPMuxFrameInfo frame{};
  frame.id = WEBP_CHUNK_ANMF;
  frame.duration = 100;
  frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
  frame.bitstream = {first.data(), first.size()};
  frame.x_offset = a.left;
  frame.y_offset = a.top;
  frame.blend_method = a.blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
  if (WebPMuxPushFrame(mux, &frame, 1) != WEBP_MUX_OK) qFatal("cannot add a WebP frame");
  frame.bitstream = {second.data(), second.size()};
  frame.x_offset = frame.y_offset = 0;
  if (WebPMuxPushFrame(mux, &frame, 1) != WEBP_MUX_OK) qFatal("cannot add a WebP frame");
  const WebPMuxAnimParams params{0xFF00FF00u, 0};
  WebPMuxSetAnimationParams(mux, &params);
  WebPMuxSetCanvasSize(mux, 60, 40);
  WebPData assembled{};
  if (WebPMuxAssemble(mux, &assembled) != WEBP_MUX_OK) qFatal("cannot write the animated WebP");
  Bytes bytes(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return bytes;
}

// The direct reader of the file's format.
std::optional<DibResult> ReadDirectly(const Bytes& bytes) {
  switch (SniffDecodedFormat(std::span(bytes).first(std::min(bytes.size(), kSignatureBytes)))
              .value_or(DecodedFormat::kPdf)) {
    case DecodedFormat::kPng:
      return DecodePngDirectly(bytes);
    case DecodedFormat::kTiff:
      return DecodeTiffDirectly(bytes);
    case DecodedFormat::kWebp:
      return DecodeWebpDirectly(bytes);
    default:
      return DecodeJpegDirectly(bytes);
  }
}

// `keep` must not be more than the size of the file, since the end iterator is not checked.
Bytes Cut(const Bytes& b, std::size_t keep) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(keep)); }

// Two empty blocks count as the same. The size is looked at first, so memcmp never reads past the
// shorter block and is not called for empty ones.
bool SameBlock(const GlobalBlock& a, const GlobalBlock& b) {
  return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

class DirectDecodersTest : public QObject {
  Q_OBJECT

 private slots:
  void sameBlockAsTheQtDecoder_data();
  void sameBlockAsTheQtDecoder();
  void deepTransparentColourByItsRule_data();
  void deepTransparentColourByItsRule();
  void damagedFilesAreRefusedByTheirReader_data();
  void damagedFilesAreRefusedByTheirReader();
  void corpusPicturesAsTheQtDecoderGivesThem();
  void wholeStreamTakesPlainWholeRgbAlone_data();
  void wholeStreamTakesPlainWholeRgbAlone();
};

void DirectDecodersTest::sameBlockAsTheQtDecoder_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("direct");  // the direct reader must give the answer itself
  const auto row = [](const char* name, const Bytes& file, bool direct) {
    QTest::newRow(name) << ToArray(file) << direct;
  };
  const auto png = [](int colorType, int depth, bool interlaced = false, int paletteSize = 0, int alphas = 0,
                      bool transparentColour = false) {
    PngPicture p;
    p.colorType = colorType;
    p.depth = depth;
    p.interlaced = interlaced;
    p.paletteSize = paletteSize;
    p.alphaEntries = alphas;
    p.transparentColour = transparentColour;
    return WritePng(p);
  };
  row("png_rgb", png(PNG_COLOR_TYPE_RGB, 8), true);
  row("png_rgb_interlaced", png(PNG_COLOR_TYPE_RGB, 8, true), true);
  row("png_rgba_laid_on_white", png(PNG_COLOR_TYPE_RGB_ALPHA, 8), true);
  row("png_rgba_interlaced", png(PNG_COLOR_TYPE_RGB_ALPHA, 8, true), false);
  row("png_grey", png(PNG_COLOR_TYPE_GRAY, 8), true);
  row("png_grey_interlaced", png(PNG_COLOR_TYPE_GRAY, 8, true), true);
  row("png_palette_8_bits", png(PNG_COLOR_TYPE_PALETTE, 8, false, 200), true);
  row("png_palette_256_colours", png(PNG_COLOR_TYPE_PALETTE, 8, false, 256), true);
  row("png_palette_with_alphas", png(PNG_COLOR_TYPE_PALETTE, 8, false, 40, 25), true);
  row("png_palette_interlaced", png(PNG_COLOR_TYPE_PALETTE, 8, true, 17), true);
  row("png_palette_4_bits", png(PNG_COLOR_TYPE_PALETTE, 4, false, 16), true);
  row("png_palette_2_bits_3_colours", png(PNG_COLOR_TYPE_PALETTE, 2, false, 3), true);
  row("png_palette_1_bit", png(PNG_COLOR_TYPE_PALETTE, 1, false, 2), true);
  row("png_palette_1_bit_transparent", png(PNG_COLOR_TYPE_PALETTE, 1, false, 2, 1), true);
  // Rows packed from one byte an index, or (interlaced) the indices kept whole first.
  row("png_palette_8_bits_5_colours", png(PNG_COLOR_TYPE_PALETTE, 8, false, 5), true);
  row("png_palette_8_bits_2_colours_interlaced", png(PNG_COLOR_TYPE_PALETTE, 8, true, 2), true);
  row("png_palette_2_bits_interlaced", png(PNG_COLOR_TYPE_PALETTE, 2, true, 4), true);
  row("png_palette_4_bits_2_colours", png(PNG_COLOR_TYPE_PALETTE, 4, false, 2), true);
  row(
      "png_palette_1_bit_wide",
      [] {
        PngPicture p;
        p.width = 1001;
        p.height = 3;
        p.colorType = PNG_COLOR_TYPE_PALETTE;
        p.depth = 1;
        p.paletteSize = 2;
        return WritePng(p);
      }(),
      true);
  // 16 bits scaled to 8, grey of fewer bits, grey with alpha.
  row("png_rgb_16_bits", png(PNG_COLOR_TYPE_RGB, 16), true);
  row("png_rgb_16_bits_interlaced", png(PNG_COLOR_TYPE_RGB, 16, true), true);
  row("png_rgba_16_bits", png(PNG_COLOR_TYPE_RGB_ALPHA, 16), true);
  row("png_grey_16_bits", png(PNG_COLOR_TYPE_GRAY, 16), true);
  row("png_grey_16_bits_interlaced", png(PNG_COLOR_TYPE_GRAY, 16, true), true);
  row(
      "png_grey_16_bits_many_levels",
      [] {
        PngPicture p;
        p.width = 256;
        p.height = 512;
        p.colorType = PNG_COLOR_TYPE_GRAY;
        p.depth = 16;
        return WritePng(p);
      }(),
      true);
  row("png_grey_4_bits", png(PNG_COLOR_TYPE_GRAY, 4), true);
  row("png_grey_4_bits_interlaced", png(PNG_COLOR_TYPE_GRAY, 4, true), true);
  row("png_grey_2_bits", png(PNG_COLOR_TYPE_GRAY, 2), true);
  row("png_grey_2_bits_interlaced", png(PNG_COLOR_TYPE_GRAY, 2, true), true);
  row("png_grey_1_bit", png(PNG_COLOR_TYPE_GRAY, 1), true);
  row("png_grey_1_bit_interlaced", png(PNG_COLOR_TYPE_GRAY, 1, true), true);
  row("png_grey_alpha", png(PNG_COLOR_TYPE_GRAY_ALPHA, 8), true);
  row("png_grey_alpha_16_bits", png(PNG_COLOR_TYPE_GRAY_ALPHA, 16), true);
  // A transparent colour, matched at the file's depth before it is scaled.
  row("png_rgb_transparent_colour", png(PNG_COLOR_TYPE_RGB, 8, false, 0, 0, true), true);
  row("png_grey_transparent_colour", png(PNG_COLOR_TYPE_GRAY, 8, false, 0, 0, true), true);
  row("png_grey_transparent_colour_interlaced", png(PNG_COLOR_TYPE_GRAY, 8, true, 0, 0, true), true);
  row("png_grey_transparent_colour_16_bits", png(PNG_COLOR_TYPE_GRAY, 16, false, 0, 0, true), true);
  // Left to the Qt decoder.
  row("png_palette_1_bit_1_colour", png(PNG_COLOR_TYPE_PALETTE, 1, false, 1), false);
  row("png_grey_alpha_interlaced", png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, true), false);
  row("png_rgb_transparent_colour_interlaced", png(PNG_COLOR_TYPE_RGB, 8, true, 0, 0, true), false);
  // Blocks whose pages are faulted in beside the decoding.
  const auto bigPng = [](int colorType, int width, int height, int paletteSize = 0) {
    PngPicture p;
    p.width = width;
    p.height = height;
    p.colorType = colorType;
    p.paletteSize = paletteSize;
    return WritePng(p);
  };
  row("png_rgb_large_block", bigPng(PNG_COLOR_TYPE_RGB, 1800, 1600), true);
  row("png_rgba_large_block", bigPng(PNG_COLOR_TYPE_RGB_ALPHA, 1800, 1600), true);
  row("png_palette_large_block", bigPng(PNG_COLOR_TYPE_PALETTE, 3000, 3000, 200), true);
  const Bytes rgb = png(PNG_COLOR_TYPE_RGB, 8);
  row("png_claiming_60000_square", PngClaiming(rgb, 60000, 60000), true);
  row("png_claiming_32768_wide", PngClaiming(rgb, 32768, 23), true);

  const Bytes colour = WriteJpeg(Plot(QImage::Format_RGB32), 75, false);
  row("jpeg_colour_quality_75", colour, true);
  row("jpeg_colour_quality_95", WriteJpeg(Plot(QImage::Format_RGB32), 95, false), true);
  row("jpeg_colour_progressive", WriteJpeg(Plot(QImage::Format_RGB32), 75, true), true);
  row("jpeg_grey", WriteJpeg(Plot(QImage::Format_Grayscale8), 75, false), true);
  row("jpeg_claiming_60000_square", JpegClaiming(colour, 60000, 60000), true);
  row("jpeg_colour_large_block", WriteJpeg(BigPlot(QImage::Format_RGB32), 75, false), true);
  row("jpeg_progressive_large_block", WriteJpeg(BigPlot(QImage::Format_RGB32), 75, true), true);
  // Exif data that leaves the picture as it stands.
  row("jpeg_exif_orientation_1", WithExifOrientation(colour, 1), true);
  row("jpeg_exif_orientation_1_intel_order", WithExifOrientation(colour, 1, 'I'), true);
  row("jpeg_exif_without_orientation", WithExifOrientation(colour, 0), true);
  // Turned by their Exif orientation, each of its seven turns, in either byte order; grey too.
  const Bytes grey = WriteJpeg(Plot(QImage::Format_Grayscale8), 75, false);
  for (BYTE orientation = 2; orientation <= 8; ++orientation) {
    const QByteArray n = QByteArray::number(orientation);
    row(("jpeg_exif_orientation_" + n).constData(), WithExifOrientation(colour, orientation), true);
    row(("jpeg_exif_orientation_" + n + "_intel_order").constData(), WithExifOrientation(colour, orientation, 'I'),
        true);
    row(("jpeg_grey_exif_orientation_" + n).constData(), WithExifOrientation(grey, orientation), true);
  }
  // Left to the Qt decoder: an orientation Qt does not turn by; CMYK.
  row("jpeg_exif_orientation_9", WithExifOrientation(colour, 9), false);
  row("jpeg_cmyk", WriteCmykJpeg(37, 23), false);

  const auto tiff = [](std::uint16_t photometric, std::uint16_t bits, std::uint16_t samples,
                       std::uint16_t compression = COMPRESSION_NONE) {
    TiffPicture p;
    p.photometric = photometric;
    p.bits = bits;
    p.samples = samples;
    p.compression = compression;
    return p;
  };
  row("tiff_rgb", WriteTiff(tiff(PHOTOMETRIC_RGB, 8, 3)), true);
  row(
      "tiff_rgb_lzw_large_block",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW);
        p.width = 1800;
        p.height = 1600;
        return WriteTiff(p);
      }(),
      true);
  row("tiff_rgb_lzw", WriteTiff(tiff(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW)), true);
  row("tiff_rgb_deflate", WriteTiff(tiff(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE)), true);
  row("tiff_rgb_packbits", WriteTiff(tiff(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_PACKBITS)), true);
  row("tiff_grey", WriteTiff(tiff(PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_LZW)), true);
  row("tiff_grey_min_is_white", WriteTiff(tiff(PHOTOMETRIC_MINISWHITE, 8, 1)), true);
  row("tiff_palette_8_bits", WriteTiff(tiff(PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW)), true);
  row("tiff_1_bit_min_is_black", WriteTiff(tiff(PHOTOMETRIC_MINISBLACK, 1, 1)), true);
  row("tiff_1_bit_min_is_white", WriteTiff(tiff(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_LZW)), true);
  row("tiff_fax_g3", WriteTiff(tiff(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX3)), true);
  row("tiff_fax_g4", WriteTiff(tiff(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4)), true);
  row(
      "tiff_1_bit_wide",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4);
        p.width = 1001;
        p.height = 9;
        return WriteTiff(p);
      }(),
      true);
  row(
      "tiff_one_strip",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW);
        p.rowsPerStrip = 1000;
        return WriteTiff(p);
      }(),
      true);
  row(
      "tiff_orientation_top_left",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 8, 3);
        p.orientation = ORIENTATION_TOPLEFT;
        return WriteTiff(p);
      }(),
      true);
  // Left to the Qt decoder.
  row("tiff_rgba", WriteTiff(tiff(PHOTOMETRIC_RGB, 8, 4)), false);
  row(
      "tiff_rgba_associated",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 8, 4);
        p.associatedAlpha = true;
        return WriteTiff(p);
      }(),
      false);
  // 16 bits, scaled to 8.
  row("tiff_rgb_16_bits", WriteTiff(tiff(PHOTOMETRIC_RGB, 16, 3)), true);
  row("tiff_rgb_16_bits_lzw", WriteTiff(tiff(PHOTOMETRIC_RGB, 16, 3, COMPRESSION_LZW)), true);
  row("tiff_rgba_16_bits", WriteTiff(tiff(PHOTOMETRIC_RGB, 16, 4)), true);
  row("tiff_grey_16_bits", WriteTiff(tiff(PHOTOMETRIC_MINISBLACK, 16, 1)), true);
  row("tiff_grey_16_bits_min_is_white", WriteTiff(tiff(PHOTOMETRIC_MINISWHITE, 16, 1)), true);
  row("tiff_grey_alpha_16_bits", WriteTiff(tiff(PHOTOMETRIC_MINISBLACK, 16, 2)), true);
  row("tiff_grey_alpha_16_bits_min_is_white", WriteTiff(tiff(PHOTOMETRIC_MINISWHITE, 16, 2)), true);
  row(
      "tiff_rgba_16_bits_associated",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 16, 4);
        p.associatedAlpha = true;
        return WriteTiff(p);
      }(),
      false);
  row("tiff_palette_4_bits", WriteTiff(tiff(PHOTOMETRIC_PALETTE, 4, 1)), false);
  row("tiff_grey_4_bits", WriteTiff(tiff(PHOTOMETRIC_MINISBLACK, 4, 1)), false);
  row(
      "tiff_rgb_tiled",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 8, 3);
        p.tiled = true;
        return WriteTiff(p);
      }(),
      false);
  row(
      "tiff_rgb_separate_planes",
      [&] {
        TiffPicture p = tiff(PHOTOMETRIC_RGB, 8, 3);
        p.planar = PLANARCONFIG_SEPARATE;
        return WriteTiff(p);
      }(),
      false);
  // Turned by their Orientation tag, each of its seven turns, in every kind read directly.
  const TiffPicture turnedKinds[] = {tiff(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW),
                                     tiff(PHOTOMETRIC_MINISBLACK, 8, 1),
                                     tiff(PHOTOMETRIC_PALETTE, 8, 1),
                                     tiff(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4),
                                     tiff(PHOTOMETRIC_RGB, 16, 3),
                                     tiff(PHOTOMETRIC_MINISBLACK, 16, 1)};
  const char* const turnedNames[] = {"rgb", "grey", "palette", "fax", "rgb_16_bits", "grey_16_bits"};
  for (std::size_t k = 0; k < std::size(turnedKinds); ++k) {
    for (std::uint16_t orientation = 2; orientation <= 8; ++orientation) {
      TiffPicture p = turnedKinds[k];
      p.orientation = orientation;
      const QByteArray name = QByteArray("tiff_") + turnedNames[k] + "_orientation_" + QByteArray::number(orientation);
      row(name.constData(), WriteTiff(p), true);
    }
  }

  row("webp_lossy", WriteWebp(75), true);
  row("webp_lossy_large_block", EncodeWebp(BigPlot(QImage::Format_RGBA8888), 75, false), true);
  row(
      "webp_lossy_alpha_large_block",
      [] {
        QImage image = BigPlot(QImage::Format_RGBA8888);
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) | (uint(x % 256) << 24));
        return EncodeWebp(image, 75, true);
      }(),
      true);
  row("webp_lossy_quality_100", WriteWebp(100), true);
  row("webp_lossless", WriteWebp(0), true);
  row("webp_lossy_alpha", WriteWebp(75, WebpAlpha::kRamp), true);
  row("webp_lossless_alpha", WriteWebp(0, WebpAlpha::kRamp), true);
  row("webp_lossy_alpha_of_every_value", WriteWebp(90, WebpAlpha::kNoise), true);
  row("webp_lossless_alpha_of_every_value", WriteWebp(0, WebpAlpha::kNoise), true);
  // An animation's first frame: copied onto a transparent canvas, or covering an opaque one.
  const auto animation = [](bool alpha, bool blend, int left, int top, int quality = 75) {
    return WriteAnimatedWebp({alpha, blend, left, top, quality});
  };
  row("webp_animation_alpha", animation(true, false, 0, 0), true);
  row("webp_animation_alpha_lossless", animation(true, false, 0, 0, 0), true);
  row("webp_animation_alpha_frame_inside", animation(true, false, 6, 10), true);
  row("webp_animation_opaque", animation(false, false, 0, 0), true);
  row("webp_animation_opaque_blended", animation(false, true, 0, 0, 0), true);
  // Left to the Qt decoder: a transparent frame blended; an opaque canvas the frame leaves unset.
  row("webp_animation_alpha_blended", animation(true, true, 0, 0), false);
  row("webp_animation_opaque_frame_inside", animation(false, false, 4, 2), false);
}

void DirectDecodersTest::deepTransparentColourByItsRule_data() {
  QTest::addColumn<int>("colorType");
  QTest::addColumn<bool>("sameAsQt");
  QTest::newRow("grey") << PNG_COLOR_TYPE_GRAY << true;
  QTest::newRow("rgb") << PNG_COLOR_TYPE_RGB << false;
}

// A 16-bit PNG with a transparent colour: a pixel whose every sample is the colour's, at 16 bits,
// is white; the others are each sample v scaled as Qt scales 16 bits to 8, (v + 128) / 257
// rounded down. Grey is held to Qt's decoder as well; RGB cannot be: Qt 6.4 reads its rows as if
// libpng gave 8 bytes a pixel, and shows pixels that are not the file's.
void DirectDecodersTest::deepTransparentColourByItsRule() {
  QFETCH(int, colorType);
  QFETCH(bool, sameAsQt);
  PngPicture p;
  p.colorType = colorType;
  p.depth = 16;
  p.transparentColour = true;
  const Bytes file = WritePng(p);
  // The samples as stored, big-endian, read with no transformation.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) qFatal("cannot read the PNG");
  std::size_t at = 0;
  const auto source = std::make_pair(&file, &at);
  png_set_read_fn(png, const_cast<void*>(static_cast<const void*>(&source)),
                  [](png_structp s, png_bytep out, std::size_t n) {
                    const auto* from = static_cast<const std::pair<const Bytes*, std::size_t*>*>(png_get_io_ptr(s));
                    std::memcpy(out, from->first->data() + *from->second, n);
                    *from->second += n;
                  });
  png_read_info(png, info);
  png_color_16p key = nullptr;
  png_get_tRNS(png, info, nullptr, nullptr, &key);
  QVERIFY(key != nullptr);
  const int channels = png_get_channels(png, info);
  DibResult expected = EmptyBlockFor(PixelFormat::kRgb24, p.width, p.height);
  Bytes row(png_get_rowbytes(png, info));
  int transparent = 0;
  for (int y = 0; y < p.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    BYTE* out = BlockRowFromTop(expected.dib, y);
    for (int x = 0; x < p.width; ++x, out += 3) {
      unsigned v[3];
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = 2 * static_cast<std::size_t>(x * channels + (channels == 1 ? 0 : c));
        v[c] = (unsigned{row[i]} << 8) | row[i + 1];
      }
      const bool clear =
          channels == 1 ? v[0] == key->gray : v[0] == key->red && v[1] == key->green && v[2] == key->blue;
      transparent += clear ? 1 : 0;
      for (int c = 0; c < 3; ++c) out[2 - c] = clear ? BYTE{255} : static_cast<BYTE>((v[c] + 128) / 257);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  QVERIFY(transparent > 0);
  const std::optional<DibResult> read = DecodePngDirectly(file);
  QVERIFY(read.has_value());
  QVERIFY(SameBlock(read->dib, expected.dib));
  if (sameAsQt) QVERIFY(SameBlock(DecodePicture(file).dib, expected.dib));
}

void DirectDecodersTest::damagedFilesAreRefusedByTheirReader_data() {
  QTest::addColumn<QByteArray>("file");
  const auto row = [](const char* name, const Bytes& file) { QTest::newRow(name) << ToArray(file); };
  PngPicture p;
  const Bytes rgb = WritePng(p);
  p.colorType = PNG_COLOR_TYPE_PALETTE;
  p.paletteSize = 7;
  const Bytes palette = WritePng(p);
  p.paletteSize = 0;
  p.colorType = PNG_COLOR_TYPE_RGB;
  p.depth = 16;
  p.transparentColour = true;
  const Bytes deep = WritePng(p);  // a kind left to the Qt decoder when whole
  row("png_cut_in_half", Cut(rgb, rgb.size() / 2));
  row("png_without_its_end", Cut(rgb, rgb.size() - 12));
  row("png_signature_only", Cut(rgb, 8));
  row("png_bad_idat_checksum", WithBadIdatChecksum(rgb));
  row("png_palette_cut_in_half", Cut(palette, palette.size() / 2));
  row("png_16_bits_cut_in_half", Cut(deep, deep.size() / 2));
  row("png_16_bits_bad_idat_checksum", WithBadIdatChecksum(deep));
  const Bytes colour = WriteJpeg(Plot(QImage::Format_RGB32), 75, false);
  const Bytes exif = WithExifOrientation(colour);
  row("jpeg_cut_in_half", Cut(colour, colour.size() / 2));
  row("jpeg_progressive_cut_in_half", [] {
    const Bytes progressive = WriteJpeg(Plot(QImage::Format_RGB32), 75, true);
    return Cut(progressive, progressive.size() / 2);
  }());
  row("jpeg_header_only", Cut(colour, 200));
  row("jpeg_exif_cut_in_half", Cut(exif, exif.size() / 2));
  row("empty_jpeg", Bytes{});
  TiffPicture t;
  t.compression = COMPRESSION_LZW;
  const Bytes lzw = WriteTiff(t);
  t.photometric = PHOTOMETRIC_MINISWHITE;
  t.bits = 1;
  t.samples = 1;
  t.compression = COMPRESSION_CCITTFAX4;
  t.width = 301;
  t.height = 200;
  t.rowsPerStrip = 1000;
  const Bytes fax = WriteTiff(t);
  // Strips written first, the directory last: the rows are spoilt, the header and directory kept.
  row("tiff_lzw_strips_zeroed", [&] {
    Bytes cut = lzw;
    for (std::size_t i = cut.size() / 2; i < cut.size() * 3 / 4; ++i) cut[i] = 0;
    return cut;
  }());
  row("tiff_fax_rows_zeroed", [&] {
    Bytes cut = fax;
    for (std::size_t i = 8; i < cut.size() / 3; ++i) cut[i] = 0;
    return cut;
  }());
  const Bytes webp = WriteWebp(75);
  row("webp_cut_in_half", Cut(webp, webp.size() / 2));
  row("webp_without_its_end", Cut(webp, webp.size() - 10));
  const Bytes lossless = WriteWebp(0);
  row("webp_lossless_cut_in_half", Cut(lossless, lossless.size() / 2));
  const Bytes alpha = WriteWebp(75, WebpAlpha::kNoise);
  row("webp_alpha_cut_in_half", Cut(alpha, alpha.size() / 2));
  const Bytes losslessAlpha = WriteWebp(0, WebpAlpha::kNoise);
  row("webp_lossless_alpha_without_its_end", Cut(losslessAlpha, losslessAlpha.size() - 10));
}

// What libpng or libjpeg finds damaged is refused at once: neither shown with grey or blank rows
// nor handed on to be decoded a second time.
void DirectDecodersTest::damagedFilesAreRefusedByTheirReader() {
  QFETCH(QByteArray, file);
  const Bytes bytes = ToBytes(file);
  const std::optional<DibResult> read = ReadDirectly(bytes);
  QVERIFY(read.has_value());
  QCOMPARE(read->fault, ReadFault::kUndecodable);
  QVERIFY(!read->dib);
}

void DirectDecodersTest::sameBlockAsTheQtDecoder() {
  QFETCH(QByteArray, file);
  QFETCH(bool, direct);
  const Bytes bytes = ToBytes(file);
  std::optional<DibResult> read = ReadDirectly(bytes);
  QCOMPARE(read.has_value(), direct);
  const DibResult qt = DecodePicture(bytes);
  if (!read) {
    // What stays the Qt decoder's: a true-colour picture is the block made the plain way. Not the
    // animation whose first frame leaves part of its opaque canvas unset: Qt leaves that part
    // undefined, so that two plain decodes of it differ.
    if (QByteArrayView(QTest::currentDataTag()) == "webp_animation_opaque_frame_inside") return;
    if (const std::optional<GlobalBlock> plain = TrueColourBlockThePlainWay(bytes)) QVERIFY(SameBlock(qt.dib, *plain));
    return;
  }
  QCOMPARE(read->fault, qt.fault);
  QVERIFY(SameBlock(read->dib, qt.dib));
}

// Pictures of another encoder: whatever of them is read directly is read as the Qt decoder reads it.
void DirectDecodersTest::corpusPicturesAsTheQtDecoderGivesThem() {
  if (const std::string missing = MissingCorpusFile("bmpsuite/ref"); !missing.empty()) QSKIP(missing.c_str());
  const QDir folder(QStringLiteral(SCRIVEL_CORPUS_DIR "/bmpsuite/ref"));
  const QStringList names = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  QVERIFY(names.size() > 20);
  QStringList direct;
  for (const QString& name : names) {
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Bytes bytes = ToBytes(file.readAll());
    const std::optional<DibResult> read = DecodePngDirectly(bytes);
    if (!read) continue;
    direct.append(name);
    const DibResult qt = DecodePicture(bytes);
    QCOMPARE(read->fault, qt.fault);
    QVERIFY2(SameBlock(read->dib, qt.dib), qPrintable(name));
  }
  // 8-bit RGB, RGBA, grey and palette pictures, and palettes of fewer bits, are the direct reader's.
  for (const char* name : {"rgb24.png", "rgba32.png", "pal8gs.png", "pal8.png", "pal4.png", "pal1bg.png"})
    QVERIFY2(direct.contains(QLatin1String(name)), name);
}

void DirectDecodersTest::wholeStreamTakesPlainWholeRgbAlone_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("taken");    // read by the whole stream
  QTest::addColumn<bool>("damaged");  // refused by the direct reader
  const auto row = [](const char* name, const Bytes& file, bool taken, bool damaged) {
    QTest::newRow(name) << ToArray(file) << taken << damaged;
  };
  const auto png = [](int colorType, int width, int height, int depth = 8, bool interlaced = false,
                      bool transparentColour = false) {
    PngPicture p;
    p.colorType = colorType;
    p.width = width;
    p.height = height;
    p.depth = depth;
    p.interlaced = interlaced;
    p.transparentColour = transparentColour;
    return WritePng(p);
  };
  const Bytes rgb = png(PNG_COLOR_TYPE_RGB, 37, 23);
  row("rows_padded_to_their_stride", rgb, true, false);
  row("rows_of_their_stride", png(PNG_COLOR_TYPE_RGB, 40, 9), true, false);
  row("one_pixel", png(PNG_COLOR_TYPE_RGB, 1, 1), true, false);
  // libpng writes its data in chunks of 8 KiB: these are joined.
  row("many_idat_chunks", png(PNG_COLOR_TYPE_RGB, 300, 200), true, false);
  row("every_filter",
      WithImageData(rgb,
                    [](Bytes& rows) {
                      // Each row refiltered with filter y % 5 from the rows as they are decoded (the noise's
                      // own filters are libpng's choice, which may never take some).
                      const std::size_t rowBytes = 3 * 37;
                      Bytes plain(rows.size());
                      Bytes above(rowBytes);
                      for (std::size_t y = 0; y < 23; ++y) {
                        BYTE* in = &rows[y * (rowBytes + 1)];
                        BYTE* out = &plain[y * rowBytes];
                        for (std::size_t i = 0; i < rowBytes; ++i) {
                          const int a = i >= 3 ? out[i - 3] : 0;
                          const int b = above[i];
                          const int c = i >= 3 ? above[i - 3] : 0;
                          int predicted = 0;
                          switch (in[0]) {
                            case 1:
                              predicted = a;
                              break;
                            case 2:
                              predicted = b;
                              break;
                            case 3:
                              predicted = (a + b) / 2;
                              break;
                            case 4: {
                              const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                              predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                              break;
                            }
                            default:
                              break;
                          }
                          out[i] = BYTE(in[1 + i] + predicted);
                        }
                        std::memcpy(above.data(), out, rowBytes);
                      }
                      std::fill(above.begin(), above.end(), BYTE{0});
                      for (std::size_t y = 0; y < 23; ++y) {
                        const BYTE* line = &plain[y * rowBytes];
                        BYTE* out = &rows[y * (rowBytes + 1)];
                        const int filter = static_cast<int>(y % 5);
                        out[0] = BYTE(filter);
                        for (std::size_t i = 0; i < rowBytes; ++i) {
                          const int a = i >= 3 ? line[i - 3] : 0;
                          const int b = above[i];
                          const int c = i >= 3 ? above[i - 3] : 0;
                          const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                          const int predicted = filter == 1   ? a
                                                : filter == 2 ? b
                                                : filter == 3 ? (a + b) / 2
                                                : filter == 4 ? (pa <= pb && pa <= pc ? a
                                                                 : pb <= pc           ? b
                                                                                      : c)
                                                              : 0;
                          out[1 + i] = BYTE(line[i] - predicted);
                        }
                        std::memcpy(above.data(), line, rowBytes);
                      }
                    }),
      true, false);
  const Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'p', 'l', 'o', 't'};
  row("ancillary_chunk", WithChunkAfterHeader(rgb, "tEXt", text, false), true, false);
  // Left to libpng: other kinds, and anything amiss, which libpng judges as it always did.
  row("interlaced", png(PNG_COLOR_TYPE_RGB, 37, 23, 8, true), false, false);
  row("rgb_16_bits", png(PNG_COLOR_TYPE_RGB, 37, 23, 16), false, false);
  row("transparent_colour", png(PNG_COLOR_TYPE_RGB, 37, 23, 8, false, true), false, false);
  row("rgba", png(PNG_COLOR_TYPE_RGB_ALPHA, 37, 23), false, false);
  row("grey", png(PNG_COLOR_TYPE_GRAY, 37, 23), false, false);
  row("ancillary_chunk_bad_checksum", WithChunkAfterHeader(rgb, "tEXt", text, true), false, false);
  row("unknown_critical_chunk", WithChunkAfterHeader(rgb, "CRIT", text, false), false, true);
  row("idat_bad_checksum", WithBadIdatChecksum(rgb), false, true);
  row("stream_bad_checksum",
      WithImageData(
          rgb, [](Bytes&) {}, true),
      false, true);
  row("filter_beyond_paeth", WithImageData(rgb, [](Bytes& rows) { rows[3 * 37 + 1] = 5; }), false, true);
  row("stream_short_of_a_row", WithImageData(rgb, [](Bytes& rows) { rows.resize(rows.size() - 3 * 37 - 1); }), false,
      true);
  row("stream_beyond_the_rows", WithImageData(rgb, [](Bytes& rows) { rows.resize(rows.size() + 40, 0); }), false,
      false);
  row("cut_in_half", Cut(rgb, rgb.size() / 2), false, true);
  row("without_its_end", Cut(rgb, rgb.size() - 12), false, true);
}

// The whole stream reads what it takes as libpng (and the Qt decoder) read it, and leaves the
// rest, damaged files too, to libpng's reading, whose answer stays what it was.
void DirectDecodersTest::wholeStreamTakesPlainWholeRgbAlone() {
  QFETCH(QByteArray, file);
  QFETCH(bool, taken);
  QFETCH(bool, damaged);
  const Bytes bytes = ToBytes(file);
  const std::optional<DibResult> whole = DecodePngWholeStream(bytes);
  QCOMPARE(whole.has_value(), taken);
  const std::optional<DibResult> direct = DecodePngDirectly(bytes);
  QVERIFY(direct.has_value());
  if (damaged) {
    QCOMPARE(direct->fault, ReadFault::kUndecodable);
    return;
  }
  const DibResult qt = DecodePicture(bytes);
  QVERIFY(qt.dib);
  QVERIFY(SameBlock(direct->dib, qt.dib));
  if (whole) QVERIFY(SameBlock(whole->dib, qt.dib));
}

QTEST_MAIN(DirectDecodersTest)
#include "direct_decoders_test.moc"
