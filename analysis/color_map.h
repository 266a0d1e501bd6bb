#pragma once
// The colour map: one byte per picture pixel, its palette index, rows top to bottom, and the
// background value, the index seen most often. Smart digitizing reads it instead of the picture.
//
// Errors in this layer: none are told and none are thrown. A pass that cannot run returns false
// or nullptr, a search that finds nothing returns an empty result, and the caller decides what
// the user hears.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "image/quantize.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class CColorMap {
 public:
  // A map of `height` rows of `width` bytes, uninitialised, background 0; nullptr when memory runs
  // out (nothing is left allocated then) or a side is not positive.
  static std::unique_ptr<CColorMap> Create(int width, int height);
  ~CColorMap();
  CColorMap(const CColorMap&) = delete;
  CColorMap& operator=(const CColorMap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row 0 is the picture's top row.
  BYTE* Row(int row) { return rows_[static_cast<std::size_t>(row)]; }
  const BYTE* Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  BYTE Background() const { return background_; }
  void SetBackground(BYTE value) { background_ = value; }
  // The colour each value stands for, the background's first, when the map is a true-colour
  // picture's (image/quantize.h); empty for a map of palette indices, whose colours are the
  // picture's table.
  const std::vector<RgbColor>& Colors() const { return colors_; }
  void SetColors(std::vector<RgbColor> colors) { colors_ = std::move(colors); }

 private:
  CColorMap(int width, int height, BYTE** rows, GlobalBlock block)
      : width_(width), height_(height), rows_(rows), block_(std::move(block)) {}

  int width_;
  int height_;
  // A large map is one block on huge pages, the table pointing into it; a smaller one (and every
  // map in the sanitizer build, whose checks see each row's end) has every row its own allocation.
  BYTE** rows_;
  GlobalBlock block_;
  BYTE background_ = 0;
  std::vector<RgbColor> colors_;
};

// The depth the passes can read from `dib` for a colour map of `size`, or 0 when there is none:
// 1, 4 or 8 bits, or 16, 24 or 32 bits through the quantizer, uncompressed, every row inside the
// block, and the size the document shows.
unsigned ColorMapDepth(const GlobalBlock& dib, CSize size);

// rows * 100 / height rounded to nearest, halves up, as MulDiv(rows, 100, height) does.
int PercentOfRows(int rows, int height);

// Fills `map` from the picture rows at `bits` (the bottom row first, the others following at the
// padded stride of `depth` bits a pixel), one row at a time. After each row `afterRow(r)` is
// called; when it returns false the fill stops at once and touches `map` no more (it may be gone).
// Returns whether every row was filled. A true-colour depth needs `quantizer`, learnt from the same
// rows, whose values the map gets; 1, 4 and 8 bits give the pixel's palette index.
bool FillColorMap(CColorMap& map, const BYTE* bits, unsigned depth, const std::function<bool(int row)>& afterRow,
                  const InkQuantizer* quantizer = nullptr);

// The value seen most often in every tenth row, the top row first; a tie goes to the smaller value.
BYTE FindBackgroundValue(const CColorMap& map);
