/*
 * Turns rows of colour letters into bitmaps of palette indices. Each letter is mapped to its place
 * in one fixed colour table, and the finished bitmap refers to that same table, so letters and
 * colours must stay in step.
 */
#include "platform/framework/resource_types.h"

namespace {

// The order is fixed by the numbers IndexOfLetter returns. Bitmaps keep only a span over this
// array, which stays valid because the array lives as long as the program.
constexpr COLORREF kVga16[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

// Lower case the bright colours, upper case the dark ones; '.' is the light grey of the button
// face, 'd' the dark grey.
BYTE IndexOfLetter(char letter) {
  switch (letter) {
    case 'k':
      return 0;
    case 'R':
      return 1;
    case 'G':
      return 2;
    case 'Y':
      return 3;
    case 'B':
      return 4;
    case 'M':
      return 5;
    case 'C':
      return 6;
    case 'd':
      return 8;
    case 'r':
      return 9;
    case 'g':
      return 10;
    case 'y':
      return 11;
    case 'b':
      return 12;
    case 'm':
      return 13;
    case 'c':
      return 14;
    case 'w':
      return 15;
    default:
      // '.' arrives here as well, as index 7.
      return kButtonFaceIndex;
  }
}

}  // namespace

std::span<const COLORREF> StandardPalette16() { return kVga16; }

IndexedBitmap BitmapFromArt(std::span<const std::string_view> rows) {
  IndexedBitmap bitmap;
  bitmap.palette = kVga16;
  bitmap.height = static_cast<int>(rows.size());
  bitmap.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  bitmap.indices.reserve(static_cast<std::size_t>(bitmap.width) * rows.size());
  for (std::string_view row : rows) {
    for (int x = 0; x < bitmap.width; ++x) {
      // The first row sets the width: shorter rows are filled up with button face, longer ones
      // cut. "kr." above "w" gives 0 9 7, 15 7 7.
      bitmap.indices.push_back(x < static_cast<int>(row.size()) ? IndexOfLetter(row[static_cast<std::size_t>(x)])
                                                                : kButtonFaceIndex);
    }
  }
  return bitmap;
}
