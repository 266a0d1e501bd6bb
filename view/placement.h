#pragma once
// Where a small window goes so that it leaves a point on the screen in sight: the magnifier beside
// the cursor, a calibration step's dialog beside the point just clicked and the label next to it.

#include "platform/framework/types.h"

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Intersects(const ScreenRect& o) const {
    return left < o.Right() && o.left < Right() && top < o.Bottom() && o.top < Bottom();
  }
  bool Contains(const ScreenRect& o) const {
    return o.left >= left && o.top >= top && o.Right() <= Right() && o.Bottom() <= Bottom();
  }
  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The place of a window `width` x `height` beside `avoid`, `gap` pixels away, inside `screen`:
// to the right, vertically centred on `avoid` as far as the screen allows; to the left when the
// right side has no room; below, then above, when neither side has. The window never overlaps
// `avoid` when one of the four fits; otherwise it is pressed against the screen's right edge.
ScreenRect PlaceBeside(const ScreenRect& avoid, int width, int height, const ScreenRect& screen, int gap);
// `rect` moved the least distance that puts it inside `screen` (its top-left corner when it is
// larger).
ScreenRect KeepInside(const ScreenRect& rect, const ScreenRect& screen);
