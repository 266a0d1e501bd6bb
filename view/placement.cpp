/*
 * Chooses where a window goes by testing four candidate rectangles in a fixed order, and pushes
 * the window into the screen when none of them passes. It is plain integer arithmetic with no
 * state.
 */
#include "view/placement.h"

#include <algorithm>

namespace {

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

ScreenRect KeepInside(const ScreenRect& rect, const ScreenRect& screen) {
  ScreenRect r = rect;
  // The inner min pulls in the right edge, then the outer max has the last word, so a rectangle
  // wider than the screen keeps its left edge visible.
  r.left = std::max(screen.left, std::min(r.left, screen.Right() - r.width));
  r.top = std::max(screen.top, std::min(r.top, screen.Bottom() - r.height));
  return r;
}

ScreenRect PlaceBeside(const ScreenRect& avoid, int width, int height, const ScreenRect& screen, int gap) {
  const int centredTop = Clamp(avoid.top + avoid.height / 2 - height / 2, screen.top, screen.Bottom() - height);
  const int centredLeft = Clamp(avoid.left + avoid.width / 2 - width / 2, screen.left, screen.Right() - width);
  const ScreenRect candidates[] = {
      {avoid.Right() + gap, centredTop, width, height},        // right
      {avoid.left - gap - width, centredTop, width, height},   // left
      {centredLeft, avoid.Bottom() + gap, width, height},      // below
      {centredLeft, avoid.top - gap - height, width, height},  // above
  };
  for (const ScreenRect& c : candidates) {
    // On a screen 1000 wide, with `avoid` spanning 900 to 964, a width of 100 and a gap of 8, the
    // right candidate would end at 1072, so the left one at 792 is tried next.
    if (screen.Contains(c) && !c.Intersects(avoid)) return c;
  }
  return KeepInside({screen.Right() - width, centredTop, width, height}, screen);
}
