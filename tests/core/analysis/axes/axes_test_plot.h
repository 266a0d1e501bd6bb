#pragma once
// A plot drawn in code for the Find Axes tests: white paper, a frame of dark lines, ticks on the
// bottom and left axes, and a block of "text" for each label (a label reader in the tests reads
// a label by where it stands, not by its shapes).

#include <cstdint>
#include <vector>

#include "analysis/axes/axes_frame.h"

struct TestPlot {
  GreyPicture picture;
  void Fill(int x0, int y0, int x1, int y1, std::uint8_t grey) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) {
          picture.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                       static_cast<std::size_t>(x)] = grey;
        }
      }
    }
  }
};

enum class TestTicks { kOutside, kInside, kGrid };

// 400 x 300: frame from (50, 30) to (350, 250) with lines 2 pixels thick (columns 50-51, rows
// 249-250); ticks every 100 pixels along X at 50, 150, 250, 350 and every 70 along Y at 250, 180,
// 110, 40; a label block of 5 x 7 pixels per character, three characters, centred on each tick.
inline TestPlot DrawTestPlot(TestTicks ticks) {
  TestPlot p;
  p.picture = {400, 300, std::vector<std::uint8_t>(400 * 300, 255)};
  p.Fill(50, 249, 350, 250, 0);
  p.Fill(50, 30, 51, 250, 0);
  p.Fill(50, 30, 350, 31, 0);
  p.Fill(349, 30, 350, 250, 0);
  for (int x : {50, 150, 250, 350}) {
    if (ticks == TestTicks::kOutside) p.Fill(x, 251, x, 256, 0);
    if (ticks == TestTicks::kInside) p.Fill(x, 243, x, 248, 0);
    if (ticks == TestTicks::kGrid) p.Fill(x, 32, x, 248, 215);
    // Three characters 5 wide with 2 between: 19 pixels, centred on x.
    for (int c = 0; c < 3; ++c) p.Fill(x - 9 + 7 * c, 262, x - 9 + 7 * c + 4, 268, 0);
  }
  for (int y : {250, 180, 110, 40}) {
    if (ticks == TestTicks::kOutside) p.Fill(44, y, 49, y, 0);
    if (ticks == TestTicks::kInside) p.Fill(52, y, 57, y, 0);
    if (ticks == TestTicks::kGrid) p.Fill(52, y, 348, y, 215);
    for (int c = 0; c < 3; ++c) p.Fill(18 + 7 * c, y - 3, 22 + 7 * c, y + 3, 0);
  }
  return p;
}
