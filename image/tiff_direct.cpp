#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "image/direct_decoders.h"
#include "image/fault_ahead.h"
#include "image/pixel_buffer.h"
#include "image/turned_rows.h"

namespace {

using Outcome = DirectOutcome;

// The file's bytes as libtiff reads them: every read and seek is bounded by the buffer.
struct TiffSource {
  std::span<const BYTE> file;
  toff_t at = 0;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t size) {
  auto* source = static_cast<TiffSource*>(handle);
  if (size < 0 || source->at > source->file.size()) return -1;
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(size), source->file.size() - source->at));
  // An empty file's span has no data to copy from, and a copy of nothing needs none.
  if (count == 0) return 0;
  std::memcpy(out, source->file.data() + source->at, count);
  source->at += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<TiffSource*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = source->at;
  if (whence == SEEK_END) base = source->file.size();
  // An offset is unsigned here; one that wraps or lands past the end is refused.
  if (offset > source->file.size() || base + offset > source->file.size()) return static_cast<toff_t>(-1);
  source->at = base + offset;
  return source->at;
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<TiffSource*>(handle)->file.size(); }

// libtiff reads strips straight from the buffer, without a copy of the file; it only writes into
// a strip of its own (a copy made when bits must be reversed).
int MapProc(thandle_t handle, void** base, toff_t* size) {
  auto* source = static_cast<TiffSource*>(handle);
  *base = const_cast<BYTE*>(source->file.data());
  *size = source->file.size();
  return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages would reach standard error; the loader's message says what the user needs.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The kinds read here, each as the outside decoder lays it out before it becomes a block.
// Of 16 bits: grey and RGB as Qt keeps them, 16 bits a sample, each scaled to 8 as Qt does,
// (v + 128) / 257; RGB with alpha of its own laid on white after that; grey taken by libtiff's
// RGBA reading (inverted, or with alpha), which keeps each sample's high byte and drops alpha.
enum class Kind { kMono, kGrey, kIndexed, kRgb, kGrey16, kRgb16, kRgba16, kGreyHigh16, kLeftAlone };

struct TiffLayout {
  Kind kind = Kind::kLeftAlone;
  std::vector<RgbColor> palette;  // kMono and kIndexed
  bool inverted = false;          // kGreyHigh16: 0 is white
  int orientation = 1;            // how the stored rows are turned to be shown: 1 to 8
};

// Qt's rule for a 16-bit sample in 8 bits.
BYTE Scaled(std::uint16_t v) { return static_cast<BYTE>((unsigned{v} + 128) / 257); }

BYTE OverWhite(unsigned channel, unsigned alpha) {
  return static_cast<BYTE>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// One row of 16-bit samples of the file's, `samples` a pixel, into the block's row.
void PutDeepRow(const TiffLayout& layout, const std::uint16_t* in, std::size_t width, std::size_t samples, BYTE* out) {
  for (std::size_t x = 0; x < width; ++x, in += samples) {
    switch (layout.kind) {
      case Kind::kGrey16:
        out[x] = Scaled(in[0]);
        break;
      case Kind::kRgb16:
        out[3 * x] = Scaled(in[2]);
        out[3 * x + 1] = Scaled(in[1]);
        out[3 * x + 2] = Scaled(in[0]);
        break;
      case Kind::kRgba16: {
        const unsigned a = Scaled(in[3]);
        out[3 * x] = OverWhite(Scaled(in[2]), a);
        out[3 * x + 1] = OverWhite(Scaled(in[1]), a);
        out[3 * x + 2] = OverWhite(Scaled(in[0]), a);
        break;
      }
      default: {
        const auto high = static_cast<BYTE>(in[0] >> 8);
        const auto c = static_cast<BYTE>(layout.inverted ? 255 - high : high);
        out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = c;
        break;
      }
    }
  }
}

TiffLayout LayoutOf(TIFF* tiff) {
  TiffLayout layout;
  std::uint16_t photometric = 0;
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return layout;
  std::uint16_t bits = 1;
  std::uint16_t samples = 1;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  std::uint16_t format = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  // Tiles and separate planes stay the outside decoder's. libtiff takes no orientation but 1 to 8.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) return layout;
  layout.orientation = orientation;
  if (TIFFIsTiled(tiff) || planar != PLANARCONFIG_CONTIG) return layout;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  const RgbColor black{0, 0, 0};
  const RgbColor white{255, 255, 255};
  if (grey && bits == 1 && samples == 1) {
    layout.kind = Kind::kMono;
    layout.palette = photometric == PHOTOMETRIC_MINISBLACK ? std::vector{black, white} : std::vector{white, black};
  } else if (photometric == PHOTOMETRIC_MINISBLACK && bits == 8 && samples == 1) {
    layout.kind = Kind::kGrey;
  } else if (photometric == PHOTOMETRIC_MINISWHITE && bits == 8 && samples == 1) {
    layout.kind = Kind::kIndexed;
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<BYTE>(255 - i);
      layout.palette.push_back({c, c, c});
    }
  } else if (photometric == PHOTOMETRIC_PALETTE && bits == 8 && samples == 1) {
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return layout;
    layout.kind = Kind::kIndexed;
    // Each colour's high byte, as the outside decoder takes it.
    for (int i = 0; i < 256; ++i) {
      layout.palette.push_back(
          {static_cast<BYTE>(red[i] >> 8), static_cast<BYTE>(green[i] >> 8), static_cast<BYTE>(blue[i] >> 8)});
    }
  } else if (photometric == PHOTOMETRIC_RGB && bits == 8 && samples == 3 && format == SAMPLEFORMAT_UINT) {
    // The outside decoder takes these through libtiff's RGBA reading, which copies them as they are.
    layout.kind = Kind::kRgb;
  } else if (bits == 16 && format == SAMPLEFORMAT_UINT) {
    std::uint16_t count = 0;
    std::uint16_t* extra = nullptr;
    const bool associated = TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &extra) && count > 0 && extra != nullptr &&
                            extra[0] == EXTRASAMPLE_ASSOCALPHA;
    if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1) {
      layout.kind = Kind::kGrey16;
    } else if (photometric == PHOTOMETRIC_RGB && samples == 3) {
      layout.kind = Kind::kRgb16;
    } else if (photometric == PHOTOMETRIC_RGB && samples == 4 && !associated) {
      layout.kind = Kind::kRgba16;
    } else if (grey && (samples == 1 || samples == 2)) {
      layout.kind = Kind::kGreyHigh16;
      layout.inverted = photometric == PHOTOMETRIC_MINISWHITE;
    }
  }
  return layout;
}

Outcome Decode(TIFF* tiff, DibResult& picture, FaultAhead& ahead) {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height)) {
    return Outcome::kLeftAlone;
  }
  if (width > static_cast<std::uint32_t>(kMaxDibSide) || height > static_cast<std::uint32_t>(kMaxDibSide)) {
    return Outcome::kTooLarge;
  }
  if (width == 0 || height == 0) return Outcome::kLeftAlone;
  const TiffLayout layout = LayoutOf(tiff);
  if (layout.kind == Kind::kLeftAlone) return Outcome::kLeftAlone;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const auto uw = static_cast<std::size_t>(w);
  // The block is of the picture as shown: a picture whose rows are laid as columns has its sides
  // swapped.
  const bool transposed = OrientationTransposes(layout.orientation);
  const int tw = transposed ? h : w;
  const int th = transposed ? w : h;
  std::size_t rowBytes = 0;     // a stored row as libtiff gives it
  std::size_t blockBytes = 0;   // and as the block packs it
  std::size_t deepSamples = 0;  // 16-bit kinds: samples a pixel, read into a row of their own
  unsigned bits = 24;
  switch (layout.kind) {
    case Kind::kMono:
      picture = EmptyIndexedBlockFor(tw, th, layout.palette);
      rowBytes = blockBytes = (uw + 7) / 8;
      bits = 1;
      break;
    case Kind::kIndexed:
      picture = EmptyIndexedBlockFor(tw, th, layout.palette);
      rowBytes = blockBytes = uw;
      bits = 8;
      break;
    case Kind::kGrey:
      picture = EmptyBlockFor(PixelFormat::kGrey8, tw, th);
      rowBytes = blockBytes = uw;
      bits = 8;
      break;
    case Kind::kGrey16:
      picture = EmptyBlockFor(PixelFormat::kGrey8, tw, th);
      deepSamples = 1;
      blockBytes = uw;
      bits = 8;
      break;
    case Kind::kRgb16:
    case Kind::kRgba16:
    case Kind::kGreyHigh16: {
      picture = EmptyBlockFor(PixelFormat::kRgb24, tw, th);
      std::uint16_t samples = 1;
      TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
      deepSamples = samples;
      blockBytes = 3 * uw;
      break;
    }
    default:
      picture = EmptyBlockFor(PixelFormat::kRgb24, tw, th);
      rowBytes = blockBytes = 3 * uw;
      break;
  }
  if (!picture.dib) return picture.fault == ReadFault::kTooLarge ? Outcome::kTooLarge : Outcome::kNoMemory;
  ahead.Start(picture.dib);
  std::vector<std::uint16_t> deep(deepSamples * uw);
  if (deepSamples > 0) rowBytes = 2 * deep.size();
  // libtiff writes a whole scanline of the file's; the row it is given must hold it.
  if (TIFFScanlineSize64(tiff) != rowBytes) return Outcome::kLeftAlone;
  // A turned picture's rows go through one row of their own to their places in the block.
  const bool turned = layout.orientation != 1;
  std::vector<BYTE> stored(turned ? blockBytes : 0);
  TurnedRows turn(picture.dib, layout.orientation, w, h, bits);
  for (int y = 0; y < h; ++y) {
    BYTE* row = turned ? stored.data() : BlockRowFromTop(picture.dib, y);
    if (deepSamples > 0) {
      if (TIFFReadScanline(tiff, deep.data(), static_cast<std::uint32_t>(y), 0) < 0) return Outcome::kDamaged;
      PutDeepRow(layout, deep.data(), uw, deepSamples, row);
    } else {
      if (TIFFReadScanline(tiff, row, static_cast<std::uint32_t>(y), 0) < 0) return Outcome::kDamaged;
      if (layout.kind == Kind::kRgb) {
        for (std::size_t x = 0; x < uw; ++x) std::swap(row[3 * x], row[3 * x + 2]);
      } else if (layout.kind == Kind::kMono && uw % 8 != 0) {
        // The bits beyond the last pixel are left zero, as the block's packing leaves them.
        row[rowBytes - 1] &= static_cast<BYTE>(0xFF00u >> (uw % 8));
      }
    }
    if (turned) turn.Put(y, row);
  }
  return Outcome::kDone;
}

}  // namespace

std::optional<DibResult> DecodeTiffDirectly(std::span<const BYTE> file) {
  TiffSource source{file, 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return DibResult::Fail(ReadFault::kNoMemory);
  TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
  TIFF* tiff = TIFFClientOpenExt("picture", "r", &source, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                 UnmapProc, options);
  TIFFOpenOptionsFree(options);
  // A file libtiff cannot open is the outside decoder's to judge (it opens it the same way).
  if (tiff == nullptr) return std::nullopt;
  DibResult picture;
  Outcome outcome = Outcome::kLeftAlone;
  try {
    // Within the picture's life: its thread is stopped before the block could be freed.
    FaultAhead ahead;
    outcome = Decode(tiff, picture, ahead);
  } catch (const std::bad_alloc&) {
    outcome = Outcome::kNoMemory;
  }
  TIFFClose(tiff);
  return DirectResult(outcome, std::move(picture));
}
