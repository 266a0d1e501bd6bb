#include "analysis/centroid.h"

#include <algorithm>

namespace {

// The snapping window is the square of offsets -15..+15 around the position: 961 pixels. With
// |offset| <= 15 the sums stay within 15 * 961, well inside 16 bits.
constexpr int kSnapHalf = 15;

}  // namespace

int SnapToCentroid(const CColorMap& map, CPoint* pPoint) {
  const int x0 = pPoint->x;
  const int y0 = pPoint->y;
  // The window clipped to the picture; empty when the position lies more than 15 pixels outside.
  const int top = std::max(y0 - kSnapHalf, 0);
  const int bottom = std::min(y0 + kSnapHalf, map.Height() - 1);
  const int left = std::max(x0 - kSnapHalf, 0);
  const int right = std::min(x0 + kSnapHalf, map.Width() - 1);
  const BYTE background = map.Background();

  int sumDx = 0;
  int sumDy = 0;
  int n = 0;
  for (int row = top; row <= bottom; ++row) {
    const BYTE* line = map.Row(row);
    int rowCount = 0;
    for (int col = left; col <= right; ++col) {
      if (line[col] != background) {
        sumDx += col - x0;
        ++rowCount;
      }
    }
    sumDy += rowCount * (row - y0);
    n += rowCount;
  }
  if (n > 0) {
    // C++ division truncates toward zero: offsets -4 and -3 move by -7 / 2 = -3. The mean lies
    // among the ink pixels, so the new position is inside the picture.
    pPoint->x = Int16(x0 + sumDx / n);
    pPoint->y = Int16(y0 + sumDy / n);
  }
  return n;
}
