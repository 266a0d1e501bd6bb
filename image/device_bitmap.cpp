/*
 * Turns 32-bit pixels into a packed 8-bit DIB whose colour table copies the palette in use. The
 * overload for pixels in memory checks its bitmap and wraps it in a row callback; the callback
 * overload does the conversion. That one allocates header, table and rows as one block, then asks
 * for source rows top first and stores them bottom-up. Colours go through NearestEntry, with the
 * last match and a bounded map in front of it.
 */
#include "image/device_bitmap.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "image/byte_order.h"
#include "image/dib.h"

namespace {

constexpr PALETTEENTRY Entry(BYTE r, BYTE g, BYTE b) { return PALETTEENTRY{r, g, b, 0}; }

// Index of the entry nearest to `rgb` (0x??RRGGBB) by squared distance; the first one on a tie.
BYTE NearestEntry(std::span<const PALETTEENTRY> palette, std::uint32_t rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF);
  const int g = static_cast<int>((rgb >> 8) & 0xFF);
  const int b = static_cast<int>(rgb & 0xFF);
  std::size_t best = 0;
  // One more than the largest distance, black to white (195075), so the first entry is always
  // accepted as a start.
  int bestDistance = 3 * 255 * 255 + 1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = r - palette[i].peRed;
    const int dg = g - palette[i].peGreen;
    const int db = b - palette[i].peBlue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return static_cast<BYTE>(best);
}

}  // namespace

const std::array<PALETTEENTRY, kDefaultPaletteEntries>& DefaultPaletteEntries() {
  // The eight dark colours, four pastels, then their mirror: the reserved colours at both ends of
  // every display's palette.
  static constexpr std::array<PALETTEENTRY, kDefaultPaletteEntries> kEntries = {
      Entry(0, 0, 0),       Entry(128, 0, 0),     Entry(0, 128, 0),     Entry(128, 128, 0),   Entry(0, 0, 128),
      Entry(128, 0, 128),   Entry(0, 128, 128),   Entry(192, 192, 192), Entry(192, 220, 192), Entry(166, 202, 240),
      Entry(255, 251, 240), Entry(160, 160, 164), Entry(128, 128, 128), Entry(255, 0, 0),     Entry(0, 255, 0),
      Entry(255, 255, 0),   Entry(0, 0, 255),     Entry(255, 0, 255),   Entry(0, 255, 255),   Entry(255, 255, 255),
  };
  return kEntries;
}

DibResult DeviceBitmapToDib(const DeviceBitmap* pBitmap, const LOGPALETTE* pPalette) {
  // The stride counts pixels, not bytes; one below the width would make neighbouring rows overlap.
  if (pBitmap == nullptr || pBitmap->pixels == nullptr || pBitmap->width <= 0 || pBitmap->height <= 0 ||
      pBitmap->stride < static_cast<std::size_t>(pBitmap->width)) {
    return DibResult::Fail(ReadFault::kBadHeader);
  }
  // The callback refers to this local copy, which lives long enough because rows are asked for
  // only before the conversion returns.
  const DeviceBitmap bitmap = *pBitmap;
  return DeviceBitmapToDib(
      bitmap.width, bitmap.height,
      [&bitmap](int y) { return bitmap.pixels + static_cast<std::size_t>(y) * bitmap.stride; }, pPalette);
}

DibResult DeviceBitmapToDib(int bitmapWidth, int bitmapHeight, const DeviceBitmapRows& rowOf,
                            const LOGPALETTE* pPalette) {
  if (bitmapWidth <= 0 || bitmapHeight <= 0 || !rowOf) return DibResult::Fail(ReadFault::kBadHeader);
  if (bitmapWidth > kMaxDibSide || bitmapHeight > kMaxDibSide) return DibResult::Fail(ReadFault::kTooLarge);

  std::span<const PALETTEENTRY> palette(DefaultPaletteEntries());
  if (pPalette != nullptr && !pPalette->palPalEntry.empty()) {
    // The cap keeps each index within a BYTE: 256 entries use 0 to 255.
    palette = std::span<const PALETTEENTRY>(pPalette->palPalEntry)
                  .first(std::min(pPalette->palPalEntry.size(), kMaxDevicePaletteEntries));
  }
  const std::size_t n = palette.size();
  const auto width = static_cast<std::size_t>(bitmapWidth);
  const auto height = static_cast<std::size_t>(bitmapHeight);
  // At most 32767 x 32768 bytes: well inside 32 bits.
  const auto stride = static_cast<std::size_t>(DibRowBytes(bitmapWidth, 8));
  const std::size_t imageSize = stride * height;

  // For 5 x 3 pixels and the default palette: 40 + 4 * 20 + 8 * 3 = 144 bytes, each 5-byte row
  // being padded to 8.
  GlobalBlock dib = GlobalBlock::Alloc(kInfoHeaderSize + 4 * n + imageSize);
  if (!dib) return DibResult::Fail(ReadFault::kNoMemory);
  BYTE* d = dib.data();
  StoreU32(d, kInfoHeaderSize);
  StoreU32(d + 4, static_cast<DWORD>(bitmapWidth));
  // A positive height declares the rows bottom-up, which the row placement below must match.
  StoreU32(d + 8, static_cast<DWORD>(bitmapHeight));
  StoreU16(d + 12, 1);
  StoreU16(d + 14, 8);
  StoreU32(d + 16, 0);
  StoreU32(d + 20, static_cast<DWORD>(imageSize));
  // Readers locate the rows by this count; 0 would mean a full table of 256 entries.
  StoreU32(d + 32, static_cast<DWORD>(n));
  BYTE* table = d + kInfoHeaderSize;
  for (std::size_t i = 0; i < n; ++i) {
    // DIB colour tables store blue first, the reverse of PALETTEENTRY's order.
    table[4 * i] = palette[i].peBlue;
    table[4 * i + 1] = palette[i].peGreen;
    table[4 * i + 2] = palette[i].peRed;
    table[4 * i + 3] = 0;
  }

  // Screenshots and plots repeat few colours: each distinct colour is matched once. A photograph
  // may hold millions; past kMaxRemembered they are matched afresh each time, in bounded memory.
  constexpr std::size_t kMaxRemembered = std::size_t{1} << 16;
  std::unordered_map<std::uint32_t, BYTE> matched;
  std::uint32_t lastColour = 0;
  // Matching black up front makes `lastIndex` valid even when the first pixel is black and skips
  // the lookup.
  BYTE lastIndex = NearestEntry(palette, lastColour);
  BYTE* rows = table + 4 * n;
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint32_t* source = rowOf(static_cast<int>(y));
    if (source == nullptr) return DibResult::Fail(ReadFault::kNoMemory);
    // With 3 rows of stride 8, source rows 0, 1 and 2 land at offsets 16, 8 and 0.
    BYTE* row = rows + (height - 1 - y) * stride;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t colour = source[x] & 0x00FFFFFFu;
      // A run of one colour costs a single lookup, and this also holds for colours the full map no
      // longer takes in.
      if (colour != lastColour) {
        lastColour = colour;
        const auto found = matched.find(colour);
        if (found != matched.end()) {
          lastIndex = found->second;
        } else {
          lastIndex = NearestEntry(palette, colour);
          if (matched.size() < kMaxRemembered) matched.emplace(colour, lastIndex);
        }
      }
      row[x] = lastIndex;
    }
  }
  return DibResult{std::move(dib), ReadFault::kNone};
}
