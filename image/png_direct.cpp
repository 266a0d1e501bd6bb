#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/fault_ahead.h"
#include "image/pixel_buffer.h"

namespace {

using Outcome = DirectOutcome;

struct PngRead {
  std::span<const BYTE> file;
  std::size_t at = 0;
  bool wholeIndices = false;  // a palette picture's indices kept whole, then judged (see Decode)
  int width = 0;
  int height = 0;
  DibResult picture;
  std::vector<BYTE> row;      // one RGBA row before it is laid on white, one row of indices, or
                              // a row of a kind left alone, read only to find damage
  std::vector<BYTE> indices;  // a palette picture's indices, one byte each, when kept whole
  std::vector<RgbColor> palette;
};

void ReadBytes(png_structp png, png_bytep out, std::size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  // `at` never passes the file's size, so the subtraction can't wrap. png_error does not return,
  // so the copy is skipped when too little is left.
  if (length > read->file.size() - read->at) png_error(png, "cut off");
  std::memcpy(out, read->file.data() + read->at, length);
  read->at += length;
}

// libpng requires that an error handler not return; the jump lands at the setjmp in Decode.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings concern ancillary chunks (a bad checksum there drops the chunk), never the rows.
void OnWarning(png_structp, png_const_charp) {}

// A colour of `alpha` 0..255 over white paper, rounded as the outside decoder's path rounds it.
BYTE OverWhite(unsigned channel, unsigned alpha) {
  // Adding 127 rounds to the nearest level: channel 100 at alpha 128 gives (12800 + 32385 + 127) /
  // 255 = 177. Alpha 0 gives 255 and alpha 255 the channel itself.
  return static_cast<BYTE>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

bool IndicesBelow(const BYTE* row, std::size_t width, std::size_t entries) {
  for (std::size_t x = 0; x < width; ++x)
    if (row[x] >= entries) return false;
  return true;
}

// Everything libpng may jump out of. No object with a destructor lives in this frame: what it
// makes is kept in `read`. An error of libpng is damage (a checksum, the data cut off): the
// outside decoder, libpng too, would find it as well.
Outcome Decode(png_structp png, png_infop info, PngRead& read, FaultAhead& ahead) {
  if (setjmp(png_jmpbuf(png))) return Outcome::kDamaged;
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width > static_cast<png_uint_32>(kMaxDibSide) || height > static_cast<png_uint_32>(kMaxDibSide)) {
    return Outcome::kTooLarge;
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const auto uw = static_cast<std::size_t>(w);
  read.width = w;
  read.height = h;
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  enum class Kind { kRgb, kRgba, kGrey, kPalette, kLeftAlone } kind;
  const bool deep = depth == 16;  // scaled to 8 bits, rounded, as the outside decoder scales them
  const bool greyLow = colorType == PNG_COLOR_TYPE_GRAY && depth < 8 && !transparentColour;
  if (colorType == PNG_COLOR_TYPE_RGB && (depth == 8 || deep) && !transparentColour) {
    kind = Kind::kRgb;
  } else if ((colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) &&
             (depth == 8 || deep) && !interlaced) {
    kind = Kind::kRgba;
  } else if (colorType == PNG_COLOR_TYPE_GRAY && (depth == 8 || deep) && !transparentColour) {
    kind = Kind::kGrey;
  } else if (colorType == PNG_COLOR_TYPE_GRAY && depth == 8) {
    // Grey of 8 bits with a transparent level: the outside decoder's table of every grey level,
    // that one laid on white.
    png_bytep unusedAlphas = nullptr;
    int unusedCount = 0;
    png_color_16p key = nullptr;
    png_get_tRNS(png, info, &unusedAlphas, &unusedCount, &key);
    if (key != nullptr && key->gray <= 255) {
      kind = Kind::kPalette;
      for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<BYTE>(i == key->gray ? 255 : i);
        read.palette.push_back({c, c, c});
      }
    } else {
      kind = Kind::kLeftAlone;
    }
  } else if ((colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_GRAY) && (depth == 8 || deep) &&
             !interlaced) {
    // A transparent colour: its pixels (matched at the file's own depth) made transparent, so white.
    kind = Kind::kRgba;
  } else if ((colorType == PNG_COLOR_TYPE_PALETTE && depth <= 8) || greyLow) {
    kind = Kind::kPalette;
  } else {
    kind = Kind::kLeftAlone;
  }

  if (greyLow) {
    // The outside decoder's grey levels: a 1-bit picture inverted, white first; 2 and 4 bits as
    // a table of evenly spaced greys.
    if (depth == 1) {
      png_set_invert_mono(png);
      read.palette = {{255, 255, 255}, {0, 0, 0}};
    } else {
      const int levels = 1 << depth;
      for (int i = 0; i < levels; ++i) {
        const auto c = static_cast<BYTE>(i * 255 / (levels - 1));
        read.palette.push_back({c, c, c});
      }
    }
  } else if (kind == Kind::kPalette && colorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) == 0 || count <= 0 || count > 256) {
      kind = Kind::kLeftAlone;
    } else if (depth == 1 && count < 2) {
      // The outside decoder gives a 1-bit picture of one colour a second colour of its own.
      kind = Kind::kLeftAlone;
    } else {
      png_bytep alphas = nullptr;
      int alphaCount = 0;
      png_color_16p unused = nullptr;
      if (transparentColour) png_get_tRNS(png, info, &alphas, &alphaCount, &unused);
      read.palette.resize(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) {
        const unsigned a = alphas != nullptr && i < alphaCount ? alphas[i] : 255u;
        read.palette[static_cast<std::size_t>(i)] = {OverWhite(entries[i].red, a), OverWhite(entries[i].green, a),
                                                     OverWhite(entries[i].blue, a)};
      }
    }
  }
  // The block of a palette picture is shaped by its palette alone when every index lies in the
  // table it gives; libpng's packed rows are the block's own when the depths agree, else each row
  // is packed from one byte an index. An interlaced picture of other depths, or an index beyond
  // the table, takes the indices whole (a second read, with wholeIndices).
  const std::size_t tableEntries = IndexedTableEntries(read.palette.size());
  const unsigned blockBits = tableEntries <= 2 ? 1 : tableEntries <= 16 ? 4 : 8;
  const bool packedRows = kind == Kind::kPalette && !read.wholeIndices && static_cast<unsigned>(depth) == blockBits;
  if (kind == Kind::kPalette && !packedRows && !read.wholeIndices && interlaced) return Outcome::kRetry;
  if (kind == Kind::kPalette && !packedRows) png_set_packing(png);
  if (kind == Kind::kRgb || kind == Kind::kRgba) png_set_bgr(png);
  if (kind == Kind::kRgba && transparentColour) png_set_tRNS_to_alpha(png);
  if (kind == Kind::kRgba && (colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (deep) png_set_scale_16(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  if (kind == Kind::kLeftAlone) {
    // Read to the end all the same, a row at a time, so that a damaged one is refused here.
    read.row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < h; ++y) png_read_row(png, read.row.data(), nullptr);
    png_read_end(png, nullptr);
    return Outcome::kLeftAlone;
  }
  if (kind == Kind::kPalette && read.wholeIndices) {
    read.indices.resize(uw * static_cast<std::size_t>(h));
  } else if (kind == Kind::kPalette) {
    read.picture = EmptyIndexedBlockFor(w, h, read.palette);
    if (!read.picture.dib) return Outcome::kNoMemory;
    ahead.Start(read.picture.dib);
    if (!packedRows) read.row.resize(uw);
  } else {
    read.picture = EmptyBlockFor(kind == Kind::kGrey ? PixelFormat::kGrey8 : PixelFormat::kRgb24, w, h);
    if (!read.picture.dib) return Outcome::kNoMemory;
    ahead.Start(read.picture.dib);
    if (kind == Kind::kRgba) read.row.resize(4 * uw);
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      if (kind == Kind::kPalette && read.wholeIndices) {
        png_read_row(png, read.indices.data() + static_cast<std::size_t>(y) * uw, nullptr);
      } else if (kind == Kind::kPalette && !packedRows) {
        png_read_row(png, read.row.data(), nullptr);
        if (!IndicesBelow(read.row.data(), uw, tableEntries)) return Outcome::kRetry;
        PutIndexRow(read.picture.dib, y, read.row.data());
      } else if (kind == Kind::kRgba) {
        png_read_row(png, read.row.data(), nullptr);
        BYTE* out = BlockRowFromTop(read.picture.dib, y);
        const BYTE* in = read.row.data();
        for (int x = 0; x < w; ++x, in += 4, out += 3) {
          out[0] = OverWhite(in[0], in[3]);
          out[1] = OverWhite(in[1], in[3]);
          out[2] = OverWhite(in[2], in[3]);
        }
      } else {
        png_read_row(png, BlockRowFromTop(read.picture.dib, y), nullptr);
      }
    }
  }
  // 8-bit rows read as they are: every index must lie in the table.
  if (packedRows && blockBits == 8) {
    for (int y = 0; y < h; ++y)
      if (!IndicesBelow(BlockRowFromTop(read.picture.dib, y), uw, tableEntries)) return Outcome::kRetry;
  }
  png_read_end(png, nullptr);
  return Outcome::kDone;
}

// One read of the file; kRetry when it should be read again with the indices kept whole.
Outcome ReadOnce(PngRead& read) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
  if (png == nullptr) return Outcome::kNoMemory;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Outcome::kNoMemory;
  }
  png_set_read_fn(png, &read, ReadBytes);
  Outcome outcome = Outcome::kLeftAlone;
  // Stopped before the read is done with, so before its block could be freed.
  FaultAhead ahead;
  try {
    outcome = Decode(png, info, read, ahead);
  } catch (const std::bad_alloc&) {
    outcome = Outcome::kNoMemory;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return outcome;
}

// ---- 8-bit RGB pictures, their whole stream inflated at once ----
//
// zlib's inflate, a row at a time through libpng, is most of the time a big RGB picture takes;
// libdeflate inflates the whole stream several times faster, into the block itself, where the
// rows are then unfiltered, turned to the block's order and stood bottom up. Taken only when the
// file is plainly whole: every chunk's checksum right, the stream ending with the data, nothing
// libpng would judge another way (a transparent colour, an unknown critical chunk, IDAT chunks
// apart). Anything else, and any failure, leaves the file to libpng's reading below, which then
// gives the answer it always gave.

std::uint32_t LoadBigU32(const BYTE* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool IsChunkLetter(BYTE c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct WholeStream {
  int width = 0;
  int height = 0;
  std::vector<std::span<const BYTE>> idat;  // the data of each IDAT chunk, in order
  std::size_t compressed = 0;
};

// The file's chunks, when they are of a plain 8-bit RGB picture that is whole; nullopt otherwise.
std::optional<WholeStream> PlainRgbChunks(std::span<const BYTE> file) {
  static constexpr BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 + 25 || std::memcmp(file.data(), kSignature, 8) != 0) return std::nullopt;
  WholeStream stream;
  std::size_t at = 8;
  bool seenHeader = false;
  bool idatEnded = false;
  for (;;) {
    if (file.size() - at < 12) return std::nullopt;
    const std::uint32_t length = LoadBigU32(file.data() + at);
    const BYTE* type = file.data() + at + 4;
    if (length > 0x7FFFFFFFu || length > file.size() - at - 12) return std::nullopt;
    for (int i = 0; i < 4; ++i)
      if (!IsChunkLetter(type[i])) return std::nullopt;
    const BYTE* data = type + 4;
    const std::uint32_t crc = LoadBigU32(data + length);
    if (libdeflate_crc32(0, type, std::size_t{length} + 4) != crc) return std::nullopt;
    const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
    if (!seenHeader) {
      if (!is("IHDR") || length != 13) return std::nullopt;
      const std::uint32_t w = LoadBigU32(data);
      const std::uint32_t h = LoadBigU32(data + 4);
      // 8 bits, RGB, deflate, adaptive filters, not interlaced.
      if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxDibSide) ||
          h > static_cast<std::uint32_t>(kMaxDibSide) || data[8] != 8 || data[9] != 2 || data[10] != 0 ||
          data[11] != 0 || data[12] != 0) {
        return std::nullopt;
      }
      stream.width = static_cast<int>(w);
      stream.height = static_cast<int>(h);
      seenHeader = true;
    } else if (is("IDAT")) {
      if (idatEnded) return std::nullopt;
      stream.idat.emplace_back(data, length);
      stream.compressed += length;
    } else if (is("IEND")) {
      if (length != 0 || stream.idat.empty()) return std::nullopt;
      return stream;
    } else {
      if (!stream.idat.empty()) idatEnded = true;
      // A transparent colour changes the kind; a palette after the data, an unknown critical
      // chunk or a second header are libpng's to judge. Other ancillary chunks leave the rows alone.
      if (is("tRNS") || is("IHDR") || (is("PLTE") && !stream.idat.empty())) return std::nullopt;
      if ((type[0] & 0x20) == 0 && !is("PLTE")) return std::nullopt;
    }
    at += std::size_t{length} + 12;
  }
}

BYTE Paeth(int a, int b, int c) {
  const int p = b - c;
  const int q = a - c;
  const int pa = std::abs(p);
  const int pb = std::abs(q);
  const int pc = std::abs(p + q);
  return static_cast<BYTE>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Row `in` (after its filter byte) unfiltered into `out`, which lies before it (or at it):
// each byte is written behind the one read. `prev`: the row above, unfiltered. false for a
// filter that does not exist.
bool Unfilter(BYTE filter, const BYTE* in, BYTE* out, const BYTE* prev, std::size_t bytes) {
  constexpr std::size_t kPixel = 3;
  switch (filter) {
    case 0:
      std::memmove(out, in, bytes);
      return true;
    case 1:
      for (std::size_t i = 0; i < kPixel; ++i) out[i] = in[i];
      for (std::size_t i = kPixel; i < bytes; ++i) out[i] = static_cast<BYTE>(in[i] + out[i - kPixel]);
      return true;
    case 2:
      for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(in[i] + prev[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < kPixel; ++i) out[i] = static_cast<BYTE>(in[i] + (prev[i] >> 1));
      for (std::size_t i = kPixel; i < bytes; ++i)
        out[i] = static_cast<BYTE>(in[i] + ((out[i - kPixel] + prev[i]) >> 1));
      return true;
    case 4:
      for (std::size_t i = 0; i < kPixel; ++i) out[i] = static_cast<BYTE>(in[i] + prev[i]);
      for (std::size_t i = kPixel; i < bytes; ++i)
        out[i] = static_cast<BYTE>(in[i] + Paeth(out[i - kPixel], prev[i], prev[i - kPixel]));
      return true;
    default:
      return false;
  }
}

void SwapRedBlue(BYTE* row, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
}

struct DecompressorRelease {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<DibResult> DecodePngWholeStream(std::span<const BYTE> file) {
  const std::optional<WholeStream> stream = PlainRgbChunks(file);
  if (!stream) return std::nullopt;
  const auto w = static_cast<std::size_t>(stream->width);
  const auto h = static_cast<std::size_t>(stream->height);
  const std::size_t rowBytes = 3 * w;
  const std::size_t filtered = (rowBytes + 1) * h;
  const auto stride = static_cast<std::size_t>(DibRowBytes(stream->width, 24));
  // One chunk is inflated where it lies; several are joined first.
  std::vector<BYTE> joined;
  std::span<const BYTE> compressed = stream->idat.front();
  if (stream->idat.size() > 1) {
    joined.reserve(stream->compressed);
    for (const std::span<const BYTE> chunk : stream->idat) joined.insert(joined.end(), chunk.begin(), chunk.end());
    compressed = joined;
  }
  // Refused here (no memory, or beyond the caller's bound with the room added): libpng's
  // reading, with the block alone, gives the answer.
  DibResult picture = EmptyRgbBlockWithRoom(stream->width, stream->height, filtered);
  if (!picture.dib) return std::nullopt;
  FaultAhead ahead;
  ahead.Start(picture.dib);
  BYTE* rows = picture.dib.data() + kInfoHeaderSize;
  const std::unique_ptr<libdeflate_decompressor, DecompressorRelease> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return std::nullopt;
  std::size_t read = 0;
  std::size_t written = 0;
  if (libdeflate_zlib_decompress_ex(inflater.get(), compressed.data(), compressed.size(), rows, filtered, &read,
                                    &written) != LIBDEFLATE_SUCCESS ||
      read != compressed.size() || written != filtered) {
    return std::nullopt;
  }
  joined = std::vector<BYTE>();
  // Top down, each row unfiltered to rows + y * rowBytes; a row's red and blue are swapped once
  // the row below no longer needs it as its row above.
  const std::vector<BYTE> none(rowBytes);
  for (std::size_t y = 0; y < h; ++y) {
    const BYTE* in = rows + y * (rowBytes + 1);
    BYTE* out = rows + y * rowBytes;
    const BYTE* prev = y == 0 ? none.data() : out - rowBytes;
    if (!Unfilter(in[0], in + 1, out, prev, rowBytes)) return std::nullopt;
    if (y > 0) SwapRedBlue(out - rowBytes, w);
  }
  SwapRedBlue(rows + (h - 1) * rowBytes, w);
  // Bottom up, then (from the last row back, so that no row is overwritten before it moves) each
  // row at its stride, its padding zero.
  std::vector<BYTE> swap(rowBytes);
  for (std::size_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    BYTE* a = rows + top * rowBytes;
    BYTE* b = rows + bottom * rowBytes;
    std::memcpy(swap.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, swap.data(), rowBytes);
  }
  if (stride != rowBytes) {
    for (std::size_t y = h; y-- > 0;) {
      std::memmove(rows + y * stride, rows + y * rowBytes, rowBytes);
      std::memset(rows + y * stride + rowBytes, 0, stride - rowBytes);
    }
  }
  ahead.Stop();
  picture.dib.Shrink(kInfoHeaderSize + stride * h);
  return picture;
}

std::optional<DibResult> DecodePngDirectly(std::span<const BYTE> file) {
  try {
    if (std::optional<DibResult> whole = DecodePngWholeStream(file)) return whole;
  } catch (const std::bad_alloc&) {
    // The joined chunks could not be had: libpng reads them as they lie.
  }
  PngRead read;
  read.file = file;
  Outcome outcome = ReadOnce(read);
  if (outcome == Outcome::kRetry) {
    read = PngRead();
    read.file = file;
    read.wholeIndices = true;
    outcome = ReadOnce(read);
  }
  if (outcome != Outcome::kDone || read.picture.dib) return DirectResult(outcome, std::move(read.picture));
  const PixelBuffer indices{
      PixelFormat::kIndexed8, read.width, read.height, static_cast<std::size_t>(read.width), read.indices,
      std::move(read.palette)};
  return BlockFromPixels(indices);
}
