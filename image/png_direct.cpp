#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <new>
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
  if (length > read->file.size() - read->at) png_error(png, "cut off");
  std::memcpy(out, read->file.data() + read->at, length);
  read->at += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings concern ancillary chunks (a bad checksum there drops the chunk), never the rows.
void OnWarning(png_structp, png_const_charp) {}

// A colour of `alpha` 0..255 over white paper, rounded as the outside decoder's path rounds it.
BYTE OverWhite(unsigned channel, unsigned alpha) {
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

}  // namespace

std::optional<DibResult> DecodePngDirectly(std::span<const BYTE> file) {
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
