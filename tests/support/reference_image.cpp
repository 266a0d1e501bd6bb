/*
 * Turns PNG, P6 and P5 files and DIB blocks into plain arrays with the top row first, so pictures
 * from different sources compare pixel by pixel. The two netpbm readers share one header parser
 * and then take the samples in a single read. DibColors copies 24-bit rows directly and sends the
 * other depths through DibIndices before looking up the table. Each picture reader answers nullopt
 * when it cannot deliver a picture, so callers test the result before using its sizes.
 */
#include "tests/support/reference_image.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "image/dib.h"

namespace {

// unique_ptr calls its deleter only for a pointer that is not null, so a failed fopen does not
// reach fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// "P5"/"P6" header: magic, width, height, maxval, one blank, then the samples.
bool ReadNetpbmHeader(std::istream& in, const char* magic, int& width, int& height, int& maxval) {
  std::string m;
  in >> m;
  if (m != magic) return false;
  // Skips blanks and whole '#' lines before each number: "P6", "# note", "4 2", "255" on separate
  // lines gives 4, 2 and 255.
  auto next = [&in](int& v) {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    in >> v;
  };
  next(width);
  next(height);
  next(maxval);
  // Takes exactly one byte. Skipping all blanks here would swallow a first sample whose value
  // happens to be 10 or 32.
  in.get();
  // A failed extraction leaves the stream failed, so this one test covers all three numbers and
  // the byte after them.
  return static_cast<bool>(in);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::optional<RgbImage> result;
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rowPointers;
  // libpng reports an error by jumping back here with a nonzero value. The block is then left,
  // result is still empty because it is set last, and the structures are destroyed below.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    png_read_info(png, info);
    // The stored samples as they are: no gamma or colour-space conversion.
    png_set_strip_16(png);
    // These steps bring each colour type to four bytes a pixel: samples under 8 bits widen,
    // palette and grey become RGB, and opaque alpha is added where there is none. The buffer size
    // and the row pointers depend on it.
    png_set_packing(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the transformations and precede the row reads, so that libpng applies them to
    // the rows.
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The pointers are taken after the resize, which may move the buffer.
    for (png_uint_32 y = 0; y < height; ++y)
      rowPointers.push_back(rgba.data() + static_cast<std::size_t>(y) * width * 4);
    png_read_image(png, rowPointers.data());
    RgbImage out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      out.pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
      out.alpha.push_back(rgba[i + 3]);
    }
    result = std::move(out);
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return result;
}

std::optional<RgbImage> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  int width = 0, height = 0, maxval = 0;
  // Samples are copied unscaled, one byte each, hence the fixed maxval.
  if (!ReadNetpbmHeader(in, "P6", width, height, maxval) || maxval != 255) return std::nullopt;
  RgbImage out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(out.pixels.size() * 3));
  if (!in) return std::nullopt;
  return out;
}

std::optional<IndexImage> ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  int width = 0, height = 0, maxval = 0;
  // Up to 255 a sample is one byte. Values stay as stored: with maxval 15 they run from 0 to 15,
  // not stretched to 255.
  if (!ReadNetpbmHeader(in, "P5", width, height, maxval) || maxval > 255) return std::nullopt;
  IndexImage out;
  out.width = width;
  out.height = height;
  out.values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  in.read(reinterpret_cast<char*>(out.values.data()), static_cast<std::streamsize>(out.values.size()));
  if (!in && !out.values.empty()) return std::nullopt;
  return out;
}

std::optional<IndexImage> DibIndices(const GlobalBlock& dib) {
  const unsigned bits = BitCount(dib);
  if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
  if (!DibFitsBlock(dib)) return std::nullopt;
  IndexImage out;
  out.width = ImageWidth(dib);
  out.height = ImageHeight(dib);
  const std::size_t stride = DibRowBytes(out.width, bits);
  const std::uint8_t* rows = PixelData(dib);
  for (int y = 0; y < out.height; ++y) {
    // The block stores the bottom row first: with height 3, y = 0 reads the third stored row.
    const std::uint8_t* row = rows + static_cast<std::size_t>(out.height - 1 - y) * stride;
    for (int x = 0; x < out.width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      std::uint8_t v = 0;
      if (bits == 8) v = row[ux];
      // The left pixel of a pair is in the high half: byte 0x3A gives 3, then 10.
      if (bits == 4) v = static_cast<std::uint8_t>((ux & 1) ? row[ux / 2] & 0x0F : row[ux / 2] >> 4);
      // The leftmost pixel is the top bit: x = 10 reads bit 5 of byte 1.
      if (bits == 1) v = static_cast<std::uint8_t>((row[ux / 8] >> (7 - ux % 8)) & 1);
      out.values.push_back(v);
    }
  }
  return out;
}

std::optional<RgbImage> DibColors(const GlobalBlock& dib) {
  if (!DibFitsBlock(dib)) return std::nullopt;
  const unsigned bits = BitCount(dib);
  RgbImage out;
  out.width = ImageWidth(dib);
  out.height = ImageHeight(dib);
  if (bits == 24) {
    const std::size_t stride = DibRowBytes(out.width, 24);
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* row = PixelData(dib) + static_cast<std::size_t>(out.height - 1 - y) * stride;
      for (int x = 0; x < out.width; ++x, row += 3) out.pixels.push_back({row[2], row[1], row[0]});
    }
    return out;
  }
  std::optional<IndexImage> indices = DibIndices(dib);
  if (!indices) return std::nullopt;
  const std::size_t entries = ColorCount(dib);
  const std::size_t entrySize = IsInfoHeader(dib) ? 4 : 3;
  const std::uint8_t* table = dib.data() + (IsInfoHeader(dib) ? kInfoHeaderSize : kCoreHeaderSize);
  for (std::uint8_t v : indices->values) {
    // Both arrays grow here too, keeping alpha parallel to pixels. The zero alpha tells such a
    // pixel from a real black one.
    if (v >= entries) {
      out.pixels.push_back({0, 0, 0});
      out.alpha.push_back(0);
      continue;
    }
    const std::uint8_t* e = table + v * entrySize;
    out.pixels.push_back({e[2], e[1], e[0]});
    out.alpha.push_back(255);
  }
  return out;
}
