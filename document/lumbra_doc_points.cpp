// The document's points: adding a digitized point, snapped onto the ink around it in Centroid mode.

#include "analysis/centroid.h"
#include "document/lumbra_doc.h"

CPoint CLumbraDoc::AddPoint(CPoint point, BOOL bCentroid) {
  // On a vector page a click on a marker takes the marker's own centre.
  if (CPoint stored; bCentroid && AddDrawnMarkerCentre(point, &stored)) return stored;
  // A Centroid click that finds no ink is added where it was made.
  if (bCentroid) SnapToCentroid(&point);
  AppendPoint(point);
  m_nLastAdded = 1;
  SetModifiedFlag(TRUE);
  if (bCentroid) NotePointSource(PointSource::kPixels, 1);
  return point;
}

void CLumbraDoc::AppendPoint(CPoint pixel) {
  double x = 0.0;
  double y = 0.0;
  PixelToPlot(pixel, &x, &y);
  AppendPlotPoint(pixel, x, y);
}

CPoint CLumbraDoc::GetPointPixel(int i) const { return m_pixelPositions.GetAt(i); }

int CLumbraDoc::SnapToCentroid(CPoint* pPoint) const {
  if (!HasColorMap()) return 0;
  return ::SnapToCentroid(*m_pColorMap, pPoint);
}
