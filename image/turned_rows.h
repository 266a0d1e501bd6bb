#pragma once
// A picture's rows, as its file stores them, put into its block turned the way its orientation
// asks (TIFF's Orientation tag, a JPEG's Exif one: 1 to 8), each as it is decoded: the picture is
// turned without a second image of it. The turns are Qt's for the same values (its image reader's
// automatic transformation): 2 mirrors left to right, 3 turns by 180 degrees, 4 flips top to
// bottom, 5 transposes, 6 turns a quarter clockwise, 7 transposes the other way, 8 turns a quarter
// anticlockwise.

#include <cstddef>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// Whether the orientation lays rows as columns: the block is then the stored height wide.
bool OrientationTransposes(int orientation);

class TurnedRows {
 public:
  // `dib`: the block of the turned picture, its rows zero, of `bits` (1, 8 or 24) a pixel;
  // `width` x `height`: the picture as stored.
  TurnedRows(GlobalBlock& dib, int orientation, int width, int height, unsigned bits);
  // Stored row `y`, counted from the top, packed as the block packs its rows.
  void Put(int y, const BYTE* row);

 private:
  int orientation_;
  int width_;
  int height_;
  unsigned bits_;
  std::size_t stride_;
  BYTE* bottom_;  // the block's rows, its last (bottom) row first
};
