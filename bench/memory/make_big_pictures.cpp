// The big pictures of bench/memory/peak_memory and bench/memory/follow_peak_memory, written into
// the folder given, row by row (so that the writer itself needs little memory):
//   mono30000.png   30000 x 30000, 1-bit palette: a scanned page of lines
//   mono32767.png   32767 x 32767, 1-bit palette, the largest side the block allows
//   rgb12000.png    12000 x 12000, 8-bit RGB
//   photo12000.jpg  12000 x 12000, libjpeg quality 75
//   cut12000.jpg    its first half: damaged, to be refused
//   pal12000.gif    12000 x 12000, 256 colours
//   page.pdf        a page of 1440 x 1440 points with a few lines: 24000 x 24000 pixels at 1200 dpi
//   rgb4000.tif     4000 x 3000, 8-bit RGB, LZW with the horizontal predictor, 64 rows a strip
//   rgb12000.tif    12000 x 12000, the same kind
//   fax20000.tif    20000 x 20000, 1-bit, CCITT group 4 (0 white), one strip: a scanned page
//   photo4000.webp  4000 x 3000, lossy, quality 75
//   deep4000.png    4000 x 3000, 16-bit RGB
//   rgba4000.tif    4000 x 3000, 8-bit RGB with unassociated alpha, as rgb4000.tif otherwise
//   alpha4000.webp  4000 x 3000, lossy with alpha, quality 75
//   anim4000.webp   4000 x 3000, two frames of alpha4000.webp's picture, each copied onto the canvas
//   deep4000.tif    4000 x 3000, 16-bit RGB, as rgb4000.tif otherwise
//   trns4000.png    4000 x 3000, 16-bit RGB with a transparent colour
//   turned4000.tif  4000 x 3000 as stored, 8-bit RGB turned a quarter by its Orientation (6)
//   turned4000.jpg  4000 x 3000 as stored, quality 75, turned a quarter by its Exif orientation (6)
//   plot8000.png    8000 x 6000, 8-bit palette: a blue sine 8000 wide (bench/follow_curve_bench.cpp's)
//                   and 400 red discs, for bench/memory/follow_peak_memory
//   plot8000rgb.png the same plot in 8-bit RGB
//   plot800.png     800 x 600, as plot8000.png: what the process costs beside the picture
//   pal3000.gif     3000 x 2000, 64 colours, written only when named (for bench/peers/run_peers)
// With names after the folder, only those pictures are written.

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// Last: libjpeg needs <cstdio> first.
#include <jpeglib.h>

#include "tests/support/pdf_page.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Draws a white page with black marks one packed row at a time, so memory stays near one row
// whatever the side: 3750 bytes a row at 30000 pixels. Returns false if the file cannot be opened,
// libpng reports an error or the close fails.
bool WriteMonoPng(const std::string& path, int side) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a nonzero value, so it has to be
  // set before the calls that can fail, and a failure in them comes out as false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 1, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Index 0 is white and 1 is black, so a cleared row is blank paper and each set bit is ink.
  png_color palette[2] = {{255, 255, 255}, {0, 0, 0}};
  png_set_PLTE(png, info, palette, 2);
  png_write_info(png, info);
  // Eight pixels a byte, rounded up: a side of 32767 gives 32774 / 8 = 4096 bytes, the last bit
  // being padding.
  Bytes row((static_cast<std::size_t>(side) + 7) / 8);
  for (int y = 0; y < side; ++y) {
    std::fill(row.begin(), row.end(), 0);
    // Rows 0 to 2 of every 100 carry a bar over the middle eight tenths of the width: columns 3000
    // to 26999 for a side of 30000. The leftmost pixel of a byte is its highest bit, so x = 10
    // sets 0x20 in byte 1.
    if (y % 100 < 3) {
      for (int x = side / 10; x < side * 9 / 10; ++x) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    // A slanted stroke 4 pixels wide that moves 7 columns right each row and starts again at the
    // left when it passes the side. The test against side cuts it at the right edge, where the row
    // buffer ends.
    for (int x = (y * 7) % side; x < side && x < (y * 7) % side + 4; ++x)
      row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at the close, so its result counts as part of the
  // writing.
  return std::fclose(f) == 0;
}

// A pale texture that differs by channel, with values from 200 to 255. At x = 10, y = 10 the three
// channels are 200 + 80 % 56 = 224, 200 + 100 % 56 = 244 and 200 + 120 % 56 = 208. The PNG, JPEG,
// TIFF and WebP colour writers share it, so a change here changes all their pictures.
unsigned char Channel(int x, int y, int k) {
  return static_cast<unsigned char>(200 + ((x * (k + 3) + y * (k + 5)) % 56));
}

// Here side is the width alone. The depth is 8 or 16 bits a channel, and it sets both the bytes
// per sample and the form of the transparent colour.
bool WriteRgbPng(const std::string& path, int side, int height, int depth, bool transparentColour = false) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  // Level 1 is zlib's quickest, giving a larger file for less time. It has to be set before the
  // first row is compressed.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(height), depth, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The colour of the top left pixel, and of every pixel like it.
  png_color_16 key{};
  // The key must equal the samples written below, or no pixel is transparent. All three channels
  // are 200 at (0, 0). At 16 bits the loop writes the bytes 200 and 201, high byte first, which is
  // 200 * 257 + 1 = 51401; at 8 bits it is plain 200.
  key.red = key.green = key.blue =
      static_cast<png_uint_16>(depth == 16 ? Channel(0, 0, 0) * 257 + 1 : Channel(0, 0, 0));
  // The transparent colour goes out with the header chunks, ahead of the pixels, so it is set
  // before png_write_info.
  if (transparentColour) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  const std::size_t bytes = static_cast<std::size_t>(depth / 8);
  // Three samples a pixel, each of one or two bytes. The second byte of a 16-bit sample is the
  // channel's value plus one, cut to 8 bits, so 255 is followed by 0.
  Bytes row(3 * bytes * static_cast<std::size_t>(side));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < side; ++x)
      for (int k = 0; k < 3; ++k)
        for (std::size_t b = 0; b < bytes; ++b)
          row[(static_cast<std::size_t>(3 * x + k)) * bytes + b] = static_cast<unsigned char>(Channel(x, y, k) + b);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// A height of 0 means a square picture. The orientation is only recorded in the file: the rows are
// written as stored, and a reader has to do the turning.
bool WriteJpeg(const std::string& path, int side, int height = 0, unsigned char orientation = 1) {
  if (height == 0) height = side;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  // The standard error manager prints a fatal error and ends the process, so false from this
  // function means that the file could not be opened or closed.
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(side);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first, and the quality is set
  // afterwards because the defaults would replace it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 75, TRUE);
  jpeg_start_compress(&c, TRUE);
  // Orientation 1 is the upright case and needs no Exif data. The marker can only be written
  // between jpeg_start_compress and the first scanline.
  if (orientation != 1) {
    // Exif data of one entry: the orientation, big-endian.
    const unsigned char exif[] = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42,          0, 0, 0, 8, 0, 1,
                                  0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, orientation, 0, 0, 0, 0, 0, 0};
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
  }
  Bytes row(3 * static_cast<std::size_t>(side));
  // libjpeg advances next_scanline as it takes each row, which both ends the loop and gives y.
  // jpeg_finish_compress needs all the rows to have been given.
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < side; ++x)
      for (int k = 0; k < 3; ++k) row[static_cast<std::size_t>(3 * x + k)] = Channel(x, y, k);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

// Copies the first size / 2 bytes, dropping the odd one, so the copy keeps the start of the
// picture but lacks its end. The source has to be complete and closed before the call; main writes
// it just before.
bool CopyHalf(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  std::fseek(in, 0, SEEK_END);
  const long size = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  Bytes half(static_cast<std::size_t>(size / 2));
  const bool read = std::fread(half.data(), 1, half.size(), in) == half.size();
  std::fclose(in);
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (out == nullptr || !read) return false;
  const bool ok = std::fwrite(half.data(), 1, half.size(), out) == half.size();
  return std::fclose(out) == 0 && ok;
}

// LZW-coded as a GIF encoder codes it: the string table grows to 4096 codes, then starts again.
// `depth`: bits of the colour table, 2 to 8 (1 << depth colours).
bool WriteGif(const std::string& path, int width, int height, int depth = 8) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // GIF stores its 16-bit numbers low byte first: a width of 3000 is 0x0BB8, written as B8 0B.
  const auto lo = [](int v) { return static_cast<unsigned char>(v & 0xFF); };
  const auto hi = [](int v) { return static_cast<unsigned char>(v >> 8); };
  Bytes head = {'G',
                'I',
                'F',
                '8',
                '9',
                'a',
                lo(width),
                hi(width),
                lo(height),
                hi(height),
                static_cast<unsigned char>(0xF0 | (depth - 1)),
                0,
                0};
  const int colours = 1 << depth;
  // Red rises while green falls over the table, and blue runs seven times as fast, wrapping at
  // 256. With 64 colours, entry 1 has level 255 / 63 = 4 and is (4, 251, 28).
  for (int i = 0; i < colours; ++i) {
    const int level = i * 255 / (colours - 1);
    head.push_back(static_cast<unsigned char>(level));
    head.push_back(static_cast<unsigned char>(255 - level));
    head.push_back(static_cast<unsigned char>((level * 7) & 0xFF));
  }
  // The image descriptor covers the whole canvas and uses the global colour table. The final byte
  // belongs to the image data: it is the LZW minimum code size, which the starting width of depth
  // + 1 bits relies on.
  const unsigned char descriptor[] = {
      0x2C, 0, 0, 0, 0, lo(width), hi(width), lo(height), hi(height), 0, static_cast<unsigned char>(depth)};
  head.insert(head.end(), std::begin(descriptor), std::end(descriptor));
  std::fwrite(head.data(), 1, head.size(), f);
  Bytes block;
  std::uint32_t acc = 0;
  int held = 0;
  // The codes below clear stand for single pixels, clear empties the table and clear + 1 ends the
  // data, so strings start at clear + 2. For 256 colours these are 256, 257 and 258.
  const unsigned clear = 1u << depth;
  const unsigned first = clear + 2;
  int bits = depth + 1;
  // Packs a code at the current width, lowest bits first, and sends out whole bytes in blocks of
  // 255, each after its length. At most 7 bits wait between calls, so with a 12-bit code acc holds
  // 19 and cannot overflow.
  const auto code = [&](unsigned c) {
    acc |= c << held;
    held += bits;
    while (held >= 8) {
      block.push_back(static_cast<unsigned char>(acc & 0xFF));
      acc >>= 8;
      held -= 8;
      if (block.size() == 255) {
        std::fputc(255, f);
        std::fwrite(block.data(), 1, 255, f);
        block.clear();
      }
    }
  };
  std::unordered_map<std::uint32_t, unsigned> table;
  unsigned next = first;
  code(clear);
  // The code of the string matched so far; -1 says that none has begun, which holds only until the
  // first pixel.
  int current = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Squares of 40 x 40 pixels whose colour rises by one to the right and downwards: the pixel
      // at x = 80, y = 40 has index 2 + 1 = 3.
      const auto pixel = static_cast<unsigned>((x / 40 + y / 40) % colours);
      if (current < 0) {
        current = static_cast<int>(pixel);
        continue;
      }
      // A string is known by its prefix's code and its last pixel. The pixel is below 256 and fits
      // the low 8 bits, so two different pairs cannot share a key.
      const std::uint32_t key = (static_cast<std::uint32_t>(current) << 8) | pixel;
      if (const auto found = table.find(key); found != table.end()) {
        current = static_cast<int>(found->second);
        continue;
      }
      // The longer string is not in the table, so the known part is written, the longer one gets
      // the next code, and matching starts again from the pixel that did not fit.
      code(static_cast<unsigned>(current));
      if (next < 4096) {
        table.emplace(key, next++);
        // The width grows only once a code that needs it exists, in step with the decoder. From 9
        // bits, adding code 512 makes next 513, above 512, so the following code has 10 bits. 12
        // bits is the format's limit.
        if (next > (1u << bits) && bits < 12) ++bits;
      } else {
        // The clear code must go out at the old width, since the decoder returns to the short
        // width only after reading it. Resetting bits first would put the two out of step.
        code(clear);
        table.clear();
        next = first;
        bits = depth + 1;
      }
      current = static_cast<int>(pixel);
    }
  // The loop leaves the last matched string unwritten, so it goes out here, followed by the end
  // code.
  code(static_cast<unsigned>(current));
  code(clear + 1);
  // The last bits are padded with zeros to a byte. A full block has already been sent, so at most
  // 254 bytes wait here and the length still fits in one byte.
  if (held > 0) block.push_back(static_cast<unsigned char>(acc));
  if (!block.empty()) {
    std::fputc(static_cast<int>(block.size()), f);
    std::fwrite(block.data(), 1, block.size(), f);
  }
  // An empty block ends the image data, and 0x3B ends the file.
  std::fputc(0, f);
  std::fputc(0x3B, f);
  return std::fclose(f) == 0;
}

bool WritePdf(const std::string& path) {
  // A red diagonal 4 points wide, a blue horizontal line and a filled black square. PDF measures
  // from the bottom left, so the square stands near that corner.
  const std::string content =
      "1 0 0 RG 4 w 20 20 m 1420 1420 l S 0 0 1 RG 100 700 m 1340 700 l S 0 g 50 50 100 100 re f\n";
  const std::string pdf = OnePagePdf(content, 1440, 1440);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
  return std::fclose(f) == 0 && ok;
}

// A band of half-transparent columns every 200, so that the alpha is not all opaque.
unsigned char Alpha(int x) { return x % 200 < 20 ? 128 : 255; }

// Writes interleaved rows in strips of 64, so 3000 rows make 47 strips, the last one shorter. With
// alpha there are four samples a pixel; with 16 bits the 8-bit row is built first and then
// widened.
bool WriteRgbTiff(const std::string& path, int width, int height, bool alpha = false, int bits = 8,
                  std::uint16_t orientation = ORIENTATION_TOPLEFT) {
  const int samples = alpha ? 4 : 3;
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  if (orientation != ORIENTATION_TOPLEFT) TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
  if (alpha) {
    // Samples per pixel already counts the fourth channel; this tag says that it is alpha and that
    // the colours are not multiplied by it.
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // The predictor tag belongs to the LZW codec, so libtiff knows it only after the compression has
  // been set.
  TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64u);
  const auto n = static_cast<std::size_t>(samples);
  Bytes row(n * static_cast<std::size_t>(width));
  // Empty for 8-bit pictures, which makes the widening loop below do nothing.
  std::vector<std::uint16_t> deep(bits == 16 ? row.size() : 0);
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    // The whole row is filled again for each y, even where values repeat: libtiff may alter the
    // buffer it is given, for one when it applies the predictor.
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < 3; ++k) row[n * static_cast<std::size_t>(x) + static_cast<std::size_t>(k)] = Channel(x, y, k);
      if (alpha) row[n * static_cast<std::size_t>(x) + 3] = Alpha(x);
    }
    // 16 bits: each sample spread over the range, with the low byte varying too.
    for (std::size_t i = 0; i < deep.size(); ++i) deep[i] = static_cast<std::uint16_t>(row[i] * 257 + (i % 7));
    void* data = bits == 16 ? static_cast<void*>(deep.data()) : row.data();
    ok = TIFFWriteScanline(tiff, data, static_cast<std::uint32_t>(y), 0) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

// Draws the same kind of page as WriteMonoPng, as a fax. Group 4 codes each row against the one
// above, so with a single strip a row cannot be decoded without all those before it.
bool WriteFaxTiff(const std::string& path, int side) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(side));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(side));
  // Zero is white here, so the cleared row is blank and set bits are black, as with the PNG's
  // palette.
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(side));
  Bytes row((static_cast<std::size_t>(side) + 7) / 8);
  bool ok = true;
  for (int y = 0; y < side && ok; ++y) {
    std::fill(row.begin(), row.end(), 0);
    if (y % 100 < 3) {
      for (int x = side / 10; x < side * 9 / 10; ++x) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    // The stroke is cut at the right edge: for a side of 20000, row 2857 starts at 19999 and gets
    // one pixel instead of four.
    for (int x = (y * 7) % side; x < side && x < (y * 7) % side + 4; ++x)
      row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

// Unlike the row-by-row writers, this one holds the whole picture, because the simple WebP encoder
// takes it in one call: 36,000,000 bytes at 4000 x 3000, or 48,000,000 with alpha.
bool WriteWebp(const std::string& path, int width, int height, bool alpha = false, bool animated = false) {
  const std::size_t n = alpha ? 4 : 3;
  Bytes pixels(n * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * n;
      for (int k = 0; k < 3; ++k) pixels[at + static_cast<std::size_t>(k)] = Channel(x, y, k);
      if (alpha) pixels[at + 3] = Alpha(x);
    }
  }
  std::uint8_t* out = nullptr;
  const int stride = static_cast<int>(n) * width;
  const std::size_t size = alpha ? WebPEncodeRGBA(pixels.data(), width, height, stride, 75.0f, &out)
                                 : WebPEncodeRGB(pixels.data(), width, height, stride, 75.0f, &out);
  // The encoder returns 0 on failure. Otherwise it has allocated out, which this function must
  // release with WebPFree on every later path.
  if (size == 0) return false;
  // Only points at the encoder's buffer; it owns nothing.
  WebPData file{out, size};
  WebPData assembled{};
  if (animated) {
    // The picture twice, each frame copied onto the canvas, not blended.
    WebPMux* mux = WebPMuxNew();
    WebPMuxFrameInfo frame{};
    frame.id = WEBP_CHUNK_ANMF;
    frame.bitstream = file;
    frame.duration = 100;
    frame.blend_method = WEBP_MUX_NO_BLEND;
    const WebPMuxAnimParams params{0xFFFFFFFFu, 0};
    // The 0 passed with each frame tells the mux not to copy the data, so out has to live until
    // the assembly is done. The assembled file has memory of its own.
    const bool made =
        mux != nullptr && WebPMuxPushFrame(mux, &frame, 0) == WEBP_MUX_OK &&
        WebPMuxPushFrame(mux, &frame, 0) == WEBP_MUX_OK && WebPMuxSetAnimationParams(mux, &params) == WEBP_MUX_OK &&
        WebPMuxSetCanvasSize(mux, width, height) == WEBP_MUX_OK && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    // The mux can go whether or not the assembly worked: the frames were only borrowed, so out is
    // still to be freed, and deleting a null mux does nothing.
    WebPMuxDelete(mux);
    if (!made) {
      WebPFree(out);
      return false;
    }
    file = assembled;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f != nullptr && std::fwrite(file.bytes, 1, file.size, f) == file.size;
  // Both buffers are released only after the write, since file points into one of them. For a
  // still picture assembled is empty and clearing it has no effect.
  WebPDataClear(&assembled);
  WebPFree(out);
  return f != nullptr && std::fclose(f) == 0 && ok;
}

// A wave 60 rows either side of the middle, about 251 columns long. At a height of 6000 it runs
// between rows 2940 and 3060. The formula is the one in bench/follow_curve_bench.cpp, and the two
// must stay alike for both to trace the same curve.
int SineRow(int x, int height) { return static_cast<int>(std::lround(height / 2 + 60.0 * std::sin(x / 40.0))); }

// Palette 0 white, 1 blue, 2 red, and unused greys up to 256 entries so that the picture is read as
// 8 bits; or those colours as RGB. The sine's pixels join column to column: each column holds the
// rows from its own to the next column's.
bool WritePlotPng(const std::string& path, int width, int height, bool rgb) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    const auto grey = static_cast<png_byte>(i);
    palette[i] = {grey, grey, grey};
  }
  palette[0] = {255, 255, 255};
  palette[1] = {0, 0, 200};
  palette[2] = {200, 0, 0};
  if (!rgb) png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  Bytes row(static_cast<std::size_t>(width));
  Bytes colours(3 * static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int x = 5; x < width - 6; ++x) {
      // The curve may rise or fall, hence the min and max. At a height of 600, column 5 has a =
      // 307 and b = 309, so it is blue in rows 307 to 309 and meets column 6 without a gap.
      const int a = SineRow(x, height), b = SineRow(x + 1, height);
      if (y >= std::min(a, b) && y <= std::max(a, b)) row[static_cast<std::size_t>(x)] = 1;
    }
    // Discs of radius 4 every 380 pixels across and 280 down, as many as fit up to 20 x 20.
    for (int j = 0; j < 20 && 204 + 280 * j < height; ++j) {
      const int dy = y - (200 + 280 * j);
      if (dy < -4 || dy > 4) continue;
      for (int i = 0; i < 20 && 204 + 380 * i < width; ++i)
        for (int dx = -4; dx <= 4; ++dx)
          if (dx * dx + dy * dy <= 16) row[static_cast<std::size_t>(200 + 380 * i + dx)] = 2;
    }
    // The RGB form is looked up from the same indexed row, which keeps the two kinds of file alike
    // pixel for pixel.
    if (rgb) {
      for (std::size_t x = 0; x < row.size(); ++x) {
        const png_color c = palette[row[x]];
        colours[3 * x] = c.red;
        colours[3 * x + 1] = c.green;
        colours[3 * x + 2] = c.blue;
      }
    }
    png_write_row(png, rgb ? colours.data() : row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    const std::string dir = argv[1];
    // Only the names in this map can be asked for singly, and pal3000.gif is made nowhere else. A
    // picture that the full run also writes must have the same arguments in both places.
    const std::map<std::string, std::function<bool(const std::string&)>> writers = {
        {"plot8000.png", [](const std::string& path) { return WritePlotPng(path, 8000, 6000, false); }},
        {"plot8000rgb.png", [](const std::string& path) { return WritePlotPng(path, 8000, 6000, true); }},
        {"plot800.png", [](const std::string& path) { return WritePlotPng(path, 800, 600, false); }},
        {"pal3000.gif", [](const std::string& path) { return WriteGif(path, 3000, 2000, 6); }},
        {"rgb4000.tif", [](const std::string& path) { return WriteRgbTiff(path, 4000, 3000); }},
        {"photo4000.webp", [](const std::string& path) { return WriteWebp(path, 4000, 3000); }},
        {"page.pdf", WritePdf}};
    for (int i = 2; i < argc; ++i) {
      const auto writer = writers.find(argv[i]);
      // Names are handled in turn, so the pictures before an unknown name are already written when
      // the program stops. Exit code 2 means a wrong argument, 1 a failed write.
      if (writer == writers.end()) {
        std::fprintf(stderr, "no picture is called %s\n", argv[i]);
        return 2;
      }
      if (!writer->second(dir + "/" + argv[i])) {
        std::fprintf(stderr, "cannot write %s into %s\n", argv[i], dir.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER [PICTURE...]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // The chain stops at the first failure and leaves the files written so far. The order matters
  // for cut12000.jpg, which is copied from photo12000.jpg.
  const bool ok =
      WriteMonoPng(dir + "/mono30000.png", 30000) && WriteMonoPng(dir + "/mono32767.png", 32767) &&
      WriteRgbPng(dir + "/rgb12000.png", 12000, 12000, 8) && WriteJpeg(dir + "/photo12000.jpg", 12000) &&
      CopyHalf(dir + "/photo12000.jpg", dir + "/cut12000.jpg") && WriteGif(dir + "/pal12000.gif", 12000, 12000) &&
      WritePdf(dir + "/page.pdf") && WriteRgbTiff(dir + "/rgb4000.tif", 4000, 3000) &&
      WriteRgbTiff(dir + "/rgb12000.tif", 12000, 12000) && WriteRgbPng(dir + "/deep4000.png", 4000, 3000, 16) &&
      WriteFaxTiff(dir + "/fax20000.tif", 20000) && WriteWebp(dir + "/photo4000.webp", 4000, 3000) &&
      WriteRgbTiff(dir + "/rgba4000.tif", 4000, 3000, true) && WriteWebp(dir + "/alpha4000.webp", 4000, 3000, true) &&
      WritePlotPng(dir + "/plot8000.png", 8000, 6000, false) &&
      WritePlotPng(dir + "/plot8000rgb.png", 8000, 6000, true) && WritePlotPng(dir + "/plot800.png", 800, 600, false) &&
      WriteWebp(dir + "/anim4000.webp", 4000, 3000, true, true) &&
      WriteRgbTiff(dir + "/deep4000.tif", 4000, 3000, false, 16) &&
      WriteRgbPng(dir + "/trns4000.png", 4000, 3000, 16, true) &&
      WriteRgbTiff(dir + "/turned4000.tif", 4000, 3000, false, 8, ORIENTATION_RIGHTTOP) &&
      WriteJpeg(dir + "/turned4000.jpg", 4000, 3000, 6);
  if (!ok) std::fprintf(stderr, "cannot write the pictures into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
