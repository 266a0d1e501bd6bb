/*
 * Decodes the plainer kinds of PNG with libpng straight into a DIB block and leaves the others to
 * the outside decoder. DecodePngDirectly owns the libpng structures, and Decode runs each call
 * that may fail by a long jump, keeping its results in a shared PngRead. Grey and RGB rows are
 * read into the block itself and RGBA rows pass through a row buffer, while palette pictures are
 * collected as indices for BlockFromPixels, since their depth depends on the indices used.
 */
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/pixel_buffer.h"

namespace {

using Outcome = DirectOutcome;

// libpng holds this object's address as both its read and its error pointer, so it must stay in
// place until the read structure is destroyed.
struct PngRead {
  std::span<const BYTE> file;
  std::size_t at = 0;
  bool warned = false;
  int width = 0;
  int height = 0;
  DibResult picture;
  std::vector<BYTE> row;      // one RGBA row, before it is laid on white
  std::vector<BYTE> indices;  // a palette picture's indices, one byte each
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

void OnWarning(png_structp png, png_const_charp) { static_cast<PngRead*>(png_get_error_ptr(png))->warned = true; }

// A colour of `alpha` 0..255 over white paper, rounded as the outside decoder's path rounds it.
BYTE OverWhite(unsigned channel, unsigned alpha) {
  // Adding 127 rounds to the nearest level: channel 100 at alpha 128 gives (12800 + 32385 + 127) /
  // 255 = 177. Alpha 0 gives 255 and alpha 255 the channel itself.
  return static_cast<BYTE>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Everything libpng may jump out of. No object with a destructor lives in this frame: what it
// makes is kept in `read`.
Outcome Decode(png_structp png, png_infop info, PngRead& read) {
  // Must come before the first libpng call that can fail here, as errors jump back to it. Whatever
  // the error, the file is left to the outside decoder.
  if (setjmp(png_jmpbuf(png))) return Outcome::kLeftAlone;
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Compared while still unsigned and before the casts to int, so the sizes below can be
  // multiplied without overflow in 64 bits.
  if (width > static_cast<png_uint_32>(kMaxDibSide) || height > static_cast<png_uint_32>(kMaxDibSide)) {
    return Outcome::kTooLarge;
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  read.width = w;
  read.height = h;
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  enum class Kind { kRgb, kRgba, kGrey, kPalette } kind;
  if (colorType == PNG_COLOR_TYPE_RGB && depth == 8 && !transparentColour) {
    kind = Kind::kRgb;
  } else if (colorType == PNG_COLOR_TYPE_RGB_ALPHA && depth == 8 && !interlaced) {
    // Interlaced files are kept out because `read.row` is reused for each row: a later pass would
    // need the pixels that earlier passes put in the same row.
    kind = Kind::kRgba;
  } else if (colorType == PNG_COLOR_TYPE_GRAY && depth == 8 && !transparentColour) {
    kind = Kind::kGrey;
  } else if (colorType == PNG_COLOR_TYPE_PALETTE && depth <= 8) {
    kind = Kind::kPalette;
  } else {
    return Outcome::kLeftAlone;
  }

  if (kind == Kind::kPalette) {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) == 0 || count <= 0 || count > 256) return Outcome::kLeftAlone;
    // The outside decoder gives a 1-bit picture of one colour a second colour of its own.
    if (depth == 1 && count < 2) return Outcome::kLeftAlone;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p unused = nullptr;
    if (transparentColour) png_get_tRNS(png, info, &alphas, &alphaCount, &unused);
    read.palette.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // The tRNS chunk may list fewer alphas than there are colours; the remaining colours are
      // opaque.
      const unsigned a = alphas != nullptr && i < alphaCount ? alphas[i] : 255u;
      read.palette[static_cast<std::size_t>(i)] = {OverWhite(entries[i].red, a), OverWhite(entries[i].green, a),
                                                   OverWhite(entries[i].blue, a)};
    }
    // Spreads 1-, 2- and 4-bit indices to one byte each without scaling them, so a row fills
    // exactly `w` bytes of `read.indices`.
    png_set_packing(png);
  } else if (kind == Kind::kRgb || kind == Kind::kRgba) {
    png_set_bgr(png);
  }
  // Must be called before png_read_update_info. It gives 7 passes for an interlaced picture and 1
  // otherwise; each pass goes over all rows and adds its pixels to the same memory.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  if (kind == Kind::kPalette) {
    read.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  } else {
    read.picture = EmptyBlockFor(kind == Kind::kGrey ? PixelFormat::kGrey8 : PixelFormat::kRgb24, w, h);
    // The sides were checked above and the format is not indexed, so memory is the one reason left
    // for a missing block.
    if (!read.picture.dib) return Outcome::kNoMemory;
    if (kind == Kind::kRgba) read.row.resize(4 * static_cast<std::size_t>(w));
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      if (kind == Kind::kPalette) {
        png_read_row(png, read.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), nullptr);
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
  // Reads the chunks after the pixels too, so an error or a warning there still counts against the
  // result.
  png_read_end(png, nullptr);
  return Outcome::kDone;
}

}  // namespace

std::optional<DibResult> DecodePngDirectly(std::span<const BYTE> file) {
  PngRead read;
  read.file = file;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  png_set_read_fn(png, &read, ReadBytes);
  Outcome outcome = Outcome::kLeftAlone;
  try {
    // The vectors in Decode can throw. Catching that here lets the libpng structures be destroyed
    // below on every path.
    outcome = Decode(png, info, read);
  } catch (const std::bad_alloc&) {
    outcome = Outcome::kNoMemory;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  // A warning leaves the verdict to the outside decoder.
  if (outcome == Outcome::kDone && read.warned) outcome = Outcome::kLeftAlone;
  // A finished picture without a block is a palette picture, which still has to be packed.
  if (outcome != Outcome::kDone || read.picture.dib) return DirectResult(outcome, std::move(read.picture));
  // The buffer only views `read.indices`, which lives until the return. The indices have no
  // padding, so the stride is the width.
  const PixelBuffer indices{
      PixelFormat::kIndexed8, read.width, read.height, static_cast<std::size_t>(read.width), read.indices,
      std::move(read.palette)};
  return BlockFromPixels(indices);
}
