// The colour map: one byte per picture pixel, its palette index, rows top to bottom, and the
// background value, the index seen most often. Smart digitizing reads it instead of the picture.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "analysis/progress.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "image/quantize.h"
#include "platform/framework/user_prompt.h"

namespace {

constexpr std::size_t kCompressionOffset = 16;  // of the 40-byte header; 0 = uncompressed rows
constexpr int kBackgroundRowStep = 10;

// rows * 100 / height rounded to nearest, halves up, as MulDiv(rows, 100, height) does.
int PercentOfRows(int rows, int height) { return (rows * 200 + height) / (2 * height); }

// The depth the passes can read from `dib` for a colour map of `size`, or 0 when there is none:
// 1, 4 or 8 bits, uncompressed, every row inside the block, and the size the document shows.
unsigned ColorMapDepth(const GlobalBlock& dib, CSize size) {
  if (!dib || size.cx <= 0 || size.cy <= 0) return 0;
  const WORD depth = BitCount(dib);
  if (depth != 1 && depth != 4 && depth != 8 && !InkQuantizer::SupportsDepth(depth)) return 0;
  if (IsInfoHeader(dib) && DibDword(dib, kCompressionOffset) != 0) return 0;
  if (!DibFitsBlock(dib) || PixelData(dib) == nullptr) return 0;
  if (ImageWidth(dib) != size.cx || ImageHeight(dib) != size.cy) return 0;
  return depth;
}

void FreeRows(BYTE** table, int rows) {
  for (int row = 0; row < rows; ++row) delete[] table[row];
  delete[] table;
}

// The row table and its rows; nullptr when memory runs out, with nothing left allocated.
BYTE** AllocateRows(int width, int height) {
  BYTE** table = new (std::nothrow) BYTE*[static_cast<std::size_t>(height)];
  if (table == nullptr) return nullptr;
  for (int row = 0; row < height; ++row) {
    table[row] = new (std::nothrow) BYTE[static_cast<std::size_t>(width)];
    if (table[row] == nullptr) {
      FreeRows(table, row);
      return nullptr;
    }
  }
  return table;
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

// Clears the building mark however the build ends.
class BuildingMark {
 public:
  explicit BuildingMark(bool& mark) : mark_(mark) { mark_ = true; }
  ~BuildingMark() { mark_ = false; }
  BuildingMark(const BuildingMark&) = delete;
  BuildingMark& operator=(const BuildingMark&) = delete;

 private:
  bool& mark_;
};

}  // namespace

BOOL CLumbraDoc::EnsureColorMap() {
  if (m_bBuildingColorMap) return FALSE;
  if (m_pColorMap == nullptr) BuildColorMap();
  return HasColorMap();
}

void CLumbraDoc::BuildColorMap() {
  // Reached again from inside the pump, a second build would free the map the first is filling.
  if (m_bBuildingColorMap) return;

  std::optional<CWaitCursor> waitCursor(std::in_place);
  const std::unique_ptr<IProgress> progress = CreateProgress();
  FreeColorMap();

  const unsigned depth = ColorMapDepth(m_hDib, m_sizeDib);
  if (depth == 0) return;
  m_pColorMap = AllocateRows(m_sizeDib.cx, m_sizeDib.cy);
  if (m_pColorMap == nullptr) return;
  const BYTE* bits = PixelData(m_hDib);
  // A true-colour picture's colours are learnt first, under the busy cursor; its rows are then
  // converted as the others are, behind the progress display.
  std::optional<InkQuantizer> quantizer;
  if (InkQuantizer::SupportsDepth(depth)) {
    quantizer.emplace(bits, m_sizeDib.cx, m_sizeDib.cy, static_cast<std::size_t>(DibRowBytes(m_sizeDib.cx, depth)),
                      depth);
  }
  waitCursor.reset();  // the progress display takes over

  if (quantizer) {
    {
      const BuildingMark building(m_bBuildingColorMap);
      const InkQuantizer& q = *quantizer;
      FillRows(progress.get(), bits, depth,
               [&q](const BYTE* pRow, BYTE* pMapRow, int width) { q.ConvertRow(pRow, pMapRow, width); });
    }
    if (m_pColorMap != nullptr) {
      m_byBackground = quantizer->Background();
      m_mapColors = quantizer->Colors();
    }
    return;
  }
  {
    const BuildingMark building(m_bBuildingColorMap);
    switch (depth) {
      case 8:
        FillRows8(progress.get(), bits);
        break;
      case 4:
        FillRows4(progress.get(), bits);
        break;
      default:
        FillRows1(progress.get(), bits);
        break;
    }
  }
  if (m_pColorMap != nullptr) FindBackground();
}

void CLumbraDoc::FillRows8(IProgress* pProgress, const BYTE* pBits) { FillRows(pProgress, pBits, 8, ConvertRow8); }
void CLumbraDoc::FillRows4(IProgress* pProgress, const BYTE* pBits) { FillRows(pProgress, pBits, 4, ConvertRow4); }
void CLumbraDoc::FillRows1(IProgress* pProgress, const BYTE* pBits) { FillRows(pProgress, pBits, 1, ConvertRow1); }

void CLumbraDoc::FillRows(IProgress* pProgress, const BYTE* pBits, unsigned depth, const ConvertColorMapRow& convert) {
  BYTE** const table = m_pColorMap;
  const BYTE* const picture = m_hDib.data();
  const int width = m_sizeDib.cx;
  const int height = m_sizeDib.cy;
  const std::size_t stride = static_cast<std::size_t>(DibRowBytes(width, depth));
  // Frees the map by its own height, which the document's size may no longer show.
  const auto discard = [&] {
    FreeRows(table, height);
    m_pColorMap = nullptr;
  };

  for (int r = 0; r < height; ++r) {
    // DIB rows are stored bottom row first; map row 0 is the top, as in the view.
    convert(pBits + static_cast<std::size_t>(r) * stride, table[height - 1 - r], width);
    BOOL abort = FALSE;
    try {
      pProgress->SetPercent(PercentOfRows(r, height));
      abort = PumpMessages(pProgress);
    } catch (...) {
      // A half-built map must not outlive the build as if it were complete.
      if (m_pColorMap == table) discard();
      throw;
    }
    if (m_pColorMap != table) return;  // the document discarded the map during the pump
    // A picture changed under the map (without the map being freed) makes it describe nothing.
    const bool pictureChanged = m_hDib.data() != picture || m_sizeDib.cx != width || m_sizeDib.cy != height;
    if (abort || pictureChanged) {
      discard();
      return;
    }
  }
}

BOOL CLumbraDoc::PumpMessages(IProgress* pProgress) { return pProgress->PumpMessages(); }

void CLumbraDoc::FindBackground() {
  if (m_pColorMap == nullptr) return;
  const CWaitCursor waitCursor;
  // Four interleaved tallies, so that a run of equal pixels (most of a picture is background)
  // does not make every increment wait for the previous one. At most 3,277 sampled rows of
  // 32,767 pixels: the counts fit 32 bits.
  std::array<std::array<std::int32_t, 256>, 4> tallies{};
  const int width = m_sizeDib.cx;
  for (int row = 0; row < m_sizeDib.cy; row += kBackgroundRowStep) {
    const BYTE* line = m_pColorMap[row];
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
  for (int value = 0; value < 256; ++value) {
    if (counts[static_cast<std::size_t>(value)] > best) {
      best = counts[static_cast<std::size_t>(value)];
      m_byBackground = static_cast<BYTE>(value);
    }
  }
}
