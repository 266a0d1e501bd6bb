// Adding a digitized point, and centroid snapping: a click moves to the mean position of the ink
// around it, every non-background pixel weighing the same.

#include <algorithm>

#include "document/lumbra_doc.h"

namespace {

// The snapping window is the square of offsets -15..+15 around the position: 961 pixels. With
// |offset| <= 15 the sums stay within 15 * 961, well inside 16 bits.
constexpr int kSnapHalf = 15;

}  // namespace

CPoint CLumbraDoc::AddPoint(CPoint point, BOOL bCentroid) {
  // A Centroid click that finds no ink is added where it was made.
  if (bCentroid) SnapToCentroid(&point);
  AppendPoint(point);
  m_nLastAdded = 1;
  SetModifiedFlag(TRUE);
  return point;
}

void CLumbraDoc::AppendPoint(CPoint pixel) {
  double x = 0.0;
  double y = 0.0;
  PixelToPlot(pixel, &x, &y);
  const int index = m_pixelPositions.Add(pixel);
  try {
    m_xValues.AddValue(x);
    try {
      m_yValues.AddValue(y);
    } catch (...) {
      m_xValues.RemoveAt(index);
      throw;
    }
  } catch (...) {
    m_pixelPositions.RemoveAt(index);
    throw;
  }
}

CPoint CLumbraDoc::GetPointPixel(int i) const { return m_pixelPositions.GetAt(i); }

int CLumbraDoc::SnapToCentroid(CPoint* pPoint) const {
  if (!HasColorMap()) return 0;
  const int x0 = pPoint->x;
  const int y0 = pPoint->y;
  // The window clipped to the picture; empty when the position lies more than 15 pixels outside.
  const int top = std::max(y0 - kSnapHalf, 0);
  const int bottom = std::min(y0 + kSnapHalf, m_sizeDib.cy - 1);
  const int left = std::max(x0 - kSnapHalf, 0);
  const int right = std::min(x0 + kSnapHalf, m_sizeDib.cx - 1);

  int sumDx = 0;
  int sumDy = 0;
  int n = 0;
  for (int row = top; row <= bottom; ++row) {
    const BYTE* line = m_pColorMap[row];
    int rowCount = 0;
    for (int col = left; col <= right; ++col) {
      if (line[col] != m_byBackground) {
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
