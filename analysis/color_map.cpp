// The colour map's passes: one per picture depth, converting a row of the picture into a row of
// palette indices, and the background count.

#include "analysis/color_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "image/dib.h"

namespace {

constexpr std::size_t kCompressionOffset = 16;  // of the 40-byte header; 0 = uncompressed rows
constexpr int kBackgroundRowStep = 10;

void FreeRows(BYTE** table, int rows) {
  for (int row = 0; row < rows; ++row) delete[] table[row];
  delete[] table;
}

void ConvertRow8(const BYTE* pRow, BYTE* pMapRow, int width) {
  std::memcpy(pMapRow, pRow, static_cast<std::size_t>(width));
}

void ConvertRow4(const BYTE* pRow, BYTE* pMapRow, int width) {
  const int pairs = width / 2;
  for (int i = 0; i < pairs; ++i) {
    pMapRow[2 * i] = static_cast<BYTE>(pRow[i] >> 4);
    pMapRow[2 * i + 1] = static_cast<BYTE>(pRow[i] & 0x0F);
  }
  if (width % 2 != 0) pMapRow[width - 1] = static_cast<BYTE>(pRow[pairs] >> 4);
}

// The eight map bytes of every byte of a 1-bit row, leftmost pixel (bit 7) first.
using Expansion = std::array<std::array<BYTE, 8>, 256>;
constexpr Expansion MakeExpansion() {
  Expansion table{};
  for (int b = 0; b < 256; ++b) {
    for (int bit = 0; bit < 8; ++bit)
      table[static_cast<std::size_t>(b)][static_cast<std::size_t>(bit)] = (b >> (7 - bit)) & 1;
  }
  return table;
}
constexpr Expansion kExpansion = MakeExpansion();

void ConvertRow1(const BYTE* pRow, BYTE* pMapRow, int width) {
  const int whole = width / 8;
  for (int i = 0; i < whole; ++i) std::memcpy(pMapRow + 8 * i, kExpansion[pRow[i]].data(), 8);
  const int rest = width % 8;
  if (rest != 0) std::memcpy(pMapRow + 8 * whole, kExpansion[pRow[whole]].data(), static_cast<std::size_t>(rest));
}

}  // namespace

std::unique_ptr<CColorMap> CColorMap::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  BYTE** table = new (std::nothrow) BYTE*[static_cast<std::size_t>(height)];
  if (table == nullptr) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(width);
  const std::size_t rows = static_cast<std::size_t>(height);
  GlobalBlock block;
  if (GlobalBlock::MapsLargeBlocks() && rowBytes * rows >= GlobalBlock::kLargeBlock) {
    // Every row is written by the fill before anyone reads it: no zero fill.
    block = GlobalBlock::AllocForWrite(rowBytes * rows);
    if (!block) {
      delete[] table;
      return nullptr;
    }
    for (std::size_t row = 0; row < rows; ++row) table[row] = block.data() + row * rowBytes;
  } else {
    for (int row = 0; row < height; ++row) {
      table[row] = new (std::nothrow) BYTE[rowBytes];
      if (table[row] == nullptr) {
        FreeRows(table, row);
        return nullptr;
      }
    }
  }
  const bool shared = static_cast<bool>(block);
  std::unique_ptr<CColorMap> map(new (std::nothrow) CColorMap(width, height, table, std::move(block)));
  if (map == nullptr) {
    if (shared) {
      delete[] table;
    } else {
      FreeRows(table, height);
    }
  }
  return map;
}

CColorMap::~CColorMap() {
  if (block_) {
    delete[] rows_;  // the rows live in the block, which frees itself
  } else {
    FreeRows(rows_, height_);
  }
}

unsigned ColorMapDepth(const GlobalBlock& dib, CSize size) {
  if (!dib || size.cx <= 0 || size.cy <= 0) return 0;
  const WORD depth = BitCount(dib);
  if (depth != 1 && depth != 4 && depth != 8 && !InkQuantizer::SupportsDepth(depth)) return 0;
  if (IsInfoHeader(dib) && DibDword(dib, kCompressionOffset) != 0) return 0;
  if (!DibFitsBlock(dib) || PixelData(dib) == nullptr) return 0;
  if (ImageWidth(dib) != size.cx || ImageHeight(dib) != size.cy) return 0;
  return depth;
}

int PercentOfRows(int rows, int height) { return (rows * 200 + height) / (2 * height); }

bool FillColorMap(CColorMap& map, const BYTE* bits, unsigned depth, const std::function<bool(int row)>& afterRow,
                  const InkQuantizer* quantizer) {
  void (*const convert)(const BYTE*, BYTE*, int) = depth == 8 ? ConvertRow8 : (depth == 4 ? ConvertRow4 : ConvertRow1);
  const int width = map.Width();
  const int height = map.Height();
  const std::size_t stride = static_cast<std::size_t>(DibRowBytes(width, depth));
  for (int r = 0; r < height; ++r) {
    // DIB rows are stored bottom row first; map row 0 is the top, as in the view.
    const BYTE* row = bits + static_cast<std::size_t>(r) * stride;
    if (quantizer != nullptr) {
      quantizer->ConvertRow(row, map.Row(height - 1 - r), width);
    } else {
      convert(row, map.Row(height - 1 - r), width);
    }
    if (!afterRow(r)) return false;
  }
  return true;
}

BYTE FindBackgroundValue(const CColorMap& map) {
  // Four interleaved tallies, so that a run of equal pixels (most of a picture is background)
  // does not make every increment wait for the previous one. At most 3,277 sampled rows of
  // 32,767 pixels: the counts fit 32 bits.
  std::array<std::array<std::int32_t, 256>, 4> tallies{};
  const int width = map.Width();
  for (int row = 0; row < map.Height(); row += kBackgroundRowStep) {
    const BYTE* line = map.Row(row);
    int col = 0;
    for (; col + 4 <= width; col += 4) {
      ++tallies[0][line[col]];
      ++tallies[1][line[col + 1]];
      ++tallies[2][line[col + 2]];
      ++tallies[3][line[col + 3]];
    }
    for (; col < width; ++col) ++tallies[0][line[col]];
  }
  std::array<std::int32_t, 256> counts{};
  for (const auto& tally : tallies)
    for (std::size_t v = 0; v < counts.size(); ++v) counts[v] += tally[v];
  // Only a strictly greater count wins: a tie goes to the smaller value, no sample at all to 0.
  std::int32_t best = -1;
  BYTE background = 0;
  for (int value = 0; value < 256; ++value) {
    if (counts[static_cast<std::size_t>(value)] > best) {
      best = counts[static_cast<std::size_t>(value)];
      background = static_cast<BYTE>(value);
    }
  }
  return background;
}
